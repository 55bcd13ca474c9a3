#pragma once
// The state Sort Drill Hits and the order and first/last commands share (one set, as one command
// runs at a time), kept in the NC tools' mode slot while one runs: the kind (2 mill, 3 drill), the
// pick filter, the layer worked on, the held pick (highlighted while held) and the object-snap
// switch to restore. Also the pick, the cleanup and the following of the active layer they share.
#include <cstdint>

struct Layer;
struct PickFilter;
struct SelItem;
struct Workspace;

struct NcOrderState {
    Workspace* w = nullptr;
    int kind = 0;
    PickFilter* filter = nullptr;
    Layer* layer = nullptr;
    SelItem* held = nullptr;
    int32_t savedSnap = 0;
    bool drawsMoves = false; // the order commands show the current tool's machine moves
    bool movesShown = false; // they are drawn (XOR)
    const Layer* movesLayer = nullptr; // what the drawn moves are of, to erase them by drawing again
    int32_t movesTool = 0;
};

// The running command's state; null when none runs.
NcOrderState* NcTools_OrderState(Workspace* w);
// A new state in the mode slot (what was there freed), object snap saved and turned on.
NcOrderState* NcTools_NewOrderState(Workspace* w, int kind);
bool NcTools_MacroPlays(const Workspace* w);

// A filter of drill hits (pick kinds 56, 66, 64, 65); the drill kinds 49 and 50 stay off, and
// with `wholeElements` texts, slots and circles (51 to 53) are picked whole. Null without memory.
PickFilter* NcTools_DrillHitFilter(Workspace* w, bool wholeElements);
// The filter limited to the layer, its search from the start.
void NcTools_FilterToLayer(Workspace* w, PickFilter* f, Layer* layer);
// The object at the point that is not highlighted (highlighted ones are passed over), of the
// required tool unless it is 0 (another tool: the warning, no pick); highlighted. Null for none.
SelItem* NcTools_PickOrderItem(Workspace* w, int32_t x, int32_t y, int32_t range, int32_t requiredTool, PickFilter* f);
// The tool of the item's element; 0 for none.
int32_t NcTools_SelItemTool(const SelItem* item);
// Draws the item normally, unhighlighted, and releases it.
void NcTools_DropPick(Workspace* w, SelItem* item);
void NcTools_DropHeldPick(Workspace* w, NcOrderState* s);
// After a move or a sort: the item unhighlighted, drawn normally where it now lies (a hit in the
// element of the layer that now holds it: its old one may be gone) and released.
void NcTools_DropMovedPick(Workspace* w, const Layer* layer, SelItem* item);
// The current tool's machine moves on the command's layer drawn or erased (XOR: a second call
// erases them).
void NcTools_ToggleOrderMoves(Workspace* w, NcOrderState* s);
// The shared cleanup: done, snap restored, the filter freed, the tool type filter back to 1, the
// editor's tool bar rebuilt; the held pick dropped and the state freed.
void NcTools_EndOrderCommand(Workspace* w);
// On resume: another NC layer is followed (the held pick dropped, the filter limited to it);
// any other layer gets the warning (782, `warning`) and the command's layer is made active again.
void NcTools_FollowLayer(Workspace* w, NcOrderState* s, int warning);
// The catalogue text (782, n) as prompt and as warning, titled (782, title).
void NcTools_OrderPrompt(Workspace* w, int number);
void NcTools_OrderWarning(Workspace* w, int number, int title);

void NcTools_RegisterOrderCommands();
