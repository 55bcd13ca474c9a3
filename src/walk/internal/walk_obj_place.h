#pragma once
// Filling an ObjHit from an item and placing hits and points by components, placed symbols and
// step images: what the object walker's states and sub-walks share.
#include "walk/walk_obj.h"

// The hit's drawing attribute, kind, stored box and id, and the fields of its kind.
void Walk_FillHit(Workspace* w, const Item* item, ObjHit* hit);
void Walk_PlaceHitByComp(const PlacedComp* c, ObjHit* hit);
void Walk_PlaceHitBySymbol(const SymbolInst* inst, ObjHit* hit);
void Walk_PlaceHitByImage(Workspace* w, const PanelImage* image, ObjHit* hit);
// A vertex or node position of the current object: by the symbol instance in state 3, by the
// component and then the current step image in state 4, by the current step image elsewhere.
void Walk_PlaceObjPoint(Workspace* w, const ObjWalk* k, GeomPoint* point);
