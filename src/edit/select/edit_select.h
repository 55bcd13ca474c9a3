#pragma once
// The edit selection layer: what the editing commands put over the selection lists of
// picking (sel_item.h, sel_list.h) and the object finder (pick.h).
//
// Highlight    bit 7 (0x80) of an object's first flag byte, and of a vertex's flag byte, marks it
//              selected.
// Current      the current editor's SelList of the workspace (Sel_CurrentList).
// Previous     one SelList per editor holding copies of the items of the last finished edit;
//              Add Previous moves them back into the current selection.
// Mode byte    the view's cursorMode: 0x80 group (window) selection, 0x40 multiple, 0x20
//              crossing window, 0x10 outside (clear: inside), 0x02 an Add Previous request, 0x01
//              the plain single selection the command road starts with. The
//              cursor glyph follows these bits, so every change chooses it again.
// Sub-commands of the edit commands: 2 move, 3 copy, 4 delete, 5 rotate, 6 and 7 mirror, 9 move
//              vertex, 10 add vertex, 11 delete vertex, 12 delete segment, 13 move to layer.
// Connected ends  the kind-9 items {net object list, line, vertex} of the lines of a pad's net
//              whose vertices lie exactly on the pad, so that traces stay attached to moved pads.
//
// Every operation accepts null lists and items and then does nothing (or answers 0).
#include <cstdint>

#include "model/sel_item.h"

struct Layer;
struct Padstack;
struct PickFilter;
struct SList;
struct GeomPoint;

constexpr uint8_t kEditHilite = 0x80;

constexpr uint8_t kEditModeGroup = 0x80;
constexpr uint8_t kEditModeMultiple = 0x40;
constexpr uint8_t kEditModeCross = 0x20;
constexpr uint8_t kEditModeOutside = 0x10;
constexpr uint8_t kEditModeAddPrevious = 0x02;
constexpr uint8_t kEditModeSingle = 0x01;

constexpr int kEditSubMove = 2;
constexpr int kEditSubCopy = 3;
constexpr int kEditSubDelete = 4;
constexpr int kEditSubRotate = 5;
constexpr int kEditSubMirrorX = 6;
constexpr int kEditSubMirrorY = 7;
constexpr int kEditSubMoveVertex = 9;
constexpr int kEditSubAddVertex = 10;
constexpr int kEditSubDeleteVertex = 11;
constexpr int kEditSubDeleteSegment = 12;
constexpr int kEditSubMoveToLayer = 13;

// Command ids of the edit commands and the selection-mode commands.
constexpr int32_t kEditCmdMoveVertex = 220;
constexpr int32_t kEditCmdAddVertex = 221;
constexpr int32_t kEditCmdDeleteVertex = 222;
constexpr int32_t kEditCmdDeleteSegment = 226;
constexpr int32_t kEditCmdMove = 302;
constexpr int32_t kEditCmdCopy = 303;
constexpr int32_t kEditCmdDelete = 306;
constexpr int32_t kEditCmdRotate = 307;
constexpr int32_t kEditCmdMirrorX = 308;
constexpr int32_t kEditCmdMirrorY = 309;
constexpr int32_t kEditCmdGroup = 350;
constexpr int32_t kEditCmdMultiple = 351;
constexpr int32_t kEditCmdCross = 352;
constexpr int32_t kEditCmdOutside = 353;
constexpr int32_t kEditCmdInside = 354;

uint8_t Edit_SetHiliteBit(uint8_t flags);
uint8_t Edit_ClearHiliteBit(uint8_t flags);
int Edit_TestHiliteBit(uint8_t flags);

// Marks the object behind the item by its kind (layer objects for 1, 9, 15 to 17; pins 2, 3;
// components and nets 4, 5; nodes 6, 35; vias 7; drill sequences and drills 51, 52; nothing for
// other kinds), then appends the item at the tail of the current selection. 1, or 0 for a null
// item (or no current selection: the item is released).
int EditSel_SelectItem(Workspace* w, SelItem* item);
// Unlinks the item, clears its highlight and releases it; the item that followed it, or null.
// An item not in the list is left alone and null answered.
SelItem* EditSel_DropItem(SelList* list, SelItem* item);
// Releases every item of the current selection (unhighlighting each first when asked); 1, or 0
// when it was empty.
int EditSel_ClearCurrent(Workspace* w, int unhighlight);
// The start of a picking command: object snap switched on (what it was goes to *savedSnap) and a
// new pick filter in place of the old one (freed), which the caller then sets up; null when
// memory is short.
PickFilter* Edit_BeginPicking(Workspace* w, PickFilter* old, int32_t* savedSnap);
// Drops every marked item of the current selection; clears the last-dropped-item word.
void EditSel_DropMarkedCurrent(Workspace* w);
SelItem* Edit_LastDroppedItem(Workspace* w);
void Edit_SetLastDroppedItem(Workspace* w, SelItem* item);

// Kinds 1, 9, 10: the object's aperture index; 6: the node's aperture; 0 otherwise.
int32_t EditSel_ItemAperture(Workspace* w, const SelItem* item);
// Kind 2 and 3: the pin's padstack; 7: the via's; null otherwise.
Padstack* EditSel_ItemPadstack(Workspace* w, const SelItem* item);
// The pad of a component pin (3), node (6) or via (7) on the layer: 0 and the aperture index and
// world location; 1 with -1 and (0, 0) when nothing fits.
int EditSel_PadOnLayer(Workspace* w, const SelItem* item, Layer* layer, int32_t* aperture, GeomPoint* at);

// Empties `previous` and, unless the sub-command is a vertex or segment command (9 to 12),
// appends a copy of every item of `list` to it.
void EditSel_RememberSelection(int subCommand, const SelList* list, SelList* previous);
// The current editor's previous selection; null without a workspace.
SelList* Edit_PreviousList(Workspace* w);
// Add Previous: clears the request bit; without `follow` the vertex and segment items (9, 10, 30,
// 31) are dropped from the previous list; items whose objects are highlighted already are
// dropped; the rest are highlighted and moved to the end of the current selection, and with
// `follow`, for Move, Rotate and the Mirrors, get their connected line ends.
void EditSel_RestorePrevious(Workspace* w, int follow);
// Adds (select 1) or marks for dropping (select 0) the connected line ends of a component (4),
// net node (6) or via (7) item in the list.
void EditSel_AddConnectedEnds(Workspace* w, SelList* list, const SelItem* item, int select);

// Picking for the edit commands: at a point (with object snap), and in a window. `filter` null
// means the workspace's standing pick filter, its layers from the view.
int Edit_PickAtPoint(Workspace* w, int32_t x, int32_t y, PickFilter* filter, int add);
int Edit_SnapToDrawnOutline(Workspace* w, int32_t x, int32_t y, int32_t range);
int Edit_SnapToOtherObject(Workspace* w, int32_t x, int32_t y);
// The same, giving the point snapped to in `at` (left as it is when nothing snapped; may be null).
int Edit_SnapToOtherObjectAt(Workspace* w, int32_t x, int32_t y, GeomPoint* at);
int Edit_PickInWindow(Workspace* w, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, PickFilter* filter,
                      int add);
// The vertex list an Add command is building (null: none); object snap also snaps to it.
void Edit_SetDrawnOutline(Workspace* w, const SList* vertices);
const SList* Edit_DrawnOutline(Workspace* w);

// Selection modes. The On/Off functions do nothing when already in that state; the commands take
// a from-the-menu flag (menu, tool bar, shortcut, macro statement: the cursor is hidden around the
// change and the command finished at once so that the interrupted edit command resumes).
void EditSel_GroupModeOn(Workspace* w);
void EditSel_GroupModeOff(Workspace* w);
void EditSel_MultipleModeOn(Workspace* w);
void EditSel_MultipleModeOff(Workspace* w);
void EditSel_CrossModeOn(Workspace* w);
void EditSel_CrossModeOff(Workspace* w);
void EditSel_ToggleGroup(Workspace* w, int fromMenu);
void EditSel_ToggleMultiple(Workspace* w, int fromMenu);
void EditSel_ToggleCross(Workspace* w, int fromMenu);
void EditSel_SetOutside(Workspace* w, int fromMenu);
void EditSel_SetInside(Workspace* w, int fromMenu);
void EditSel_EndBareGroupMode(Workspace* w);

// Registers the selection-mode commands 350 to 354.
void Edit_RegisterSelectionModes();
