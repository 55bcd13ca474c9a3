#pragma once
// Design objects into analysis objects: each object's geometry becomes temporary database
// geometry that a new copper object (copper flag 1) or mask object (0) takes on the database
// layer of the object's design layer.
//
// Orientation flag: 0 gives outlines the outline orientation and voids the void orientation; 1
// swaps them (the object then cuts copper of its layer in the area operations). For circles it
// is the circle's negative flag; for arcs it flips only the polarity (the arc stays the same arc).
//
// A RECT drawn with a square or rectangular aperture adds the frame the aperture sweeps along its
// edges (the rectangle grown by half the aperture minus the rectangle shrunk by half of it).
//
// A run of vertices that all lie on one point is a dot: the area its pen images standing still.
//
// Everything that cannot be built (out of memory, an aperture without shape, a dot of no width)
// adds nothing; nothing is reported.
#include <cstdint>

#include "model/geom_types.h"

struct DBD_GeomHdr;
struct DcodeTable;
struct Item;
struct Layer;
struct NetNode;
struct ObjHit;
struct ObjWalk;
struct PlacedComp;
struct SList;
struct Vertex;
struct Workspace;

// Stores the geometry (a group, one polygon, or a list: one object per outline with its voids);
// null stores nothing.
void Fab_StoreGeom(DBD_GeomHdr* g, int32_t dbLayer, int copper);

void Fab_AddItem(Workspace* w, const Item* item, const PlacedComp* placement, const DcodeTable* table,
                 int orientation, int copper);
void Fab_AddItemCopper(Workspace* w, const Item* item, const DcodeTable* table, int orientation);
void Fab_AddItemMask(Workspace* w, const Item* item, const DcodeTable* table, int orientation);
void Fab_AddItemListCopper(Workspace* w, const SList* items, const DcodeTable* table);
void Fab_AddItemListMask(Workspace* w, const SList* items, const DcodeTable* table);
void Fab_AddItemTransformed(Workspace* w, const Item* item, const PlacedComp* placement, const DcodeTable* table,
                            int orientation);

// A flash of the aperture at (x, y) on the database layer.
void Fab_AddFlash(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table, int copper);
// The same flash turned about its position by extra degrees (a rotated component's pad).
void Fab_AddFlashTurned(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, double degrees,
                        const DcodeTable* table, int copper);
void Fab_AddFlashCopper(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table);
void Fab_AddFlashMask(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table);
void Fab_AddNode(const NetNode* node, const DcodeTable* table);
void Fab_AddCircleFlash(int32_t dbLayer, int32_t x, int32_t y, int32_t radius, int copper);

// The current object of a layer walk (orientation 0 from every driver).
void Fab_AddWalkObject(Workspace* w, ObjWalk* walker, const ObjHit* hit, int32_t dbLayer, int orientation);
void Fab_AddMaskWalkObject(Workspace* w, ObjWalk* walker, const ObjHit* hit, int32_t dbLayer, int orientation);

// The one point of a path whose vertices all coincide (a draw that never moved), else null.
const Vertex* Fab_PathDot(const SList* vertices);
// The area such a dot covers, as its pen images standing still: the aperture's flash (negative
// width), else a disc of the width (round ends in the fill byte) or a square of it; null for none.
// Orientation 1 gives it as a void.
DBD_GeomHdr* Fab_DotGeom(const Vertex* dot, int32_t aperture, int fill, int32_t width, const DcodeTable* table,
                         int orientation);
// The run of vertices drawn with the drawing values (aperture, fill byte, width) on the layer: a
// dot (Fab_PathDot) is Fab_DotGeom's area.
void Fab_AddLineVertices(const SList* vertices, int32_t aperture, int fill, int32_t width, const DcodeTable* table,
                         int32_t dbLayer, int orientation, int copper);
