#pragma once
// Shared inside the transform engine's files.
#include <cstdint>

#include "edit/xform/xf_transform.h"

struct DrawAttr;
struct MarkerPoint;
struct TestPoint;
struct TfPin;
struct PanelImage;
struct SymbolInst;
struct PolyFillParams;
struct SelItem;
struct SelList;

namespace xf_detail {

inline bool turnsOrFlips(int code) { return code == kXfRotate || code == kXfMirror1 || code == kXfMirror2; }

// The mirror type an operation applies to apertures: the edit state's for 5, the code's for 6, 7.
inline int32_t mirrorOf(int code, const XfTransform& t)
{
    return code == kXfMirror1 ? 1 : code == kXfMirror2 ? 2 : t.mirror;
}

// Geometry only (no aperture change, no journal): the replays and the in-place operations share it.
void transformItemGeometry(Workspace* w, Item* item, const XfTransform& t, int code);
// The transformed copy of a layer object drawn with `attr` (its layer included: fill lines, voids
// and the polygon's own fill flashes follow it), appended to the list with an undo insert; null
// when the object cannot be copied (an invalid polygon).
Item* copyItemWith(Workspace* w, SList* list, const Item* item, const XfTransform& t, const DrawAttr& attr);
void transformItemsInPlace(Workspace* w, SList* list, int code);
void transformNodeInPlace(Workspace* w, NetNode* node, const XfTransform& t, int code);
void transformComponentInPlace(Workspace* w, PlacedComp* c, const XfTransform& t, int code);
void refreshTextBox(Item* item);
// Records an item's old geometry for undo (when recording): texts of a component live in its
// coordinates, which no replay of a world transform reaches.
void recordOldItemGeometry(Workspace* w, Item* item);
// Records a panel image's or placed symbol's place and angle for undo (when recording).
void recordOldImagePlace(Workspace* w, PanelImage* image);
void recordOldSymbolPlace(Workspace* w, SymbolInst* inst);
// Records a marker's or test point's place for undo (when recording).
void recordOldPoint(Workspace* w, MarkerPoint* marker);
void recordOldPoint(Workspace* w, TestPoint* point);
// A probe's head (undo rebuilds its holes).
void recordOldPoint(Workspace* w, TfPin* pin);
// A drill-sequence mark (51) or drill hit (52) of the symbol being edited to its transform; the
// copy's selection item for code 3, else null (also for a mark of another symbol).
SelItem* transformSymbolMark(Workspace* w, const SelItem* s, int code);
// A panel image (58) or placed symbol (50) to its transform: its anchor goes through the edit
// transform; a move stores it, a turn stores it and turns the record by the edit angle, a copy
// makes a new record there (a symbol's copy with its own drills on the NC layers the source has
// them on, linked into their drill paths), a delete takes it out; mirrors leave it. All of it is
// journalled. The copy's selection item for code 3, else null.
SelItem* transformPanelImage(Workspace* w, const SelItem* s, int code);
SelItem* transformSymbolInstance(Workspace* w, const SelItem* s, int code);
// Move to layer (13) or Copy to layer (14) of each item of the list onto the edit target layer,
// under the caller's undo step: 0 when there is no target layer (nothing done), else 1.
int editToLayer(Workspace* w, SelList* list, int code);

} // namespace xf_detail
