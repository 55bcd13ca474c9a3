#pragma once
// The journal kinds of the design model and the replay operations the model registers for them.
// The kind numbers are the selection kinds of the recorded objects; the journal indexes its
// registry by them.
//
// List headers of a component (15, 16, 17, 29, 43) and of a net (25 to 28, 38, 44) are recorded
// with the owning record as container and the header as object: a removal takes the header off
// the owner (its field becomes null), linking puts it back, and a header the journal discards is
// freed with its kind's free operation. Change entries (operation 4) hold a block of saved values
// that the exchange swaps with the record's own.
enum ModelUndoKind : int {
    kUndoKindItem = 1,
    kUndoKindPin = 3,
    kUndoKindComponent = 4,
    kUndoKindNet = 5,
    kUndoKindNode = 6,
    kUndoKindVia = 7,
    kUndoKindLineVertex = 9,
    kUndoKindRefDesTexts = 15,
    kUndoKindDeviceTexts = 16,
    kUndoKindComponentItems = 17,
    kUndoKindItemRef = 20,
    kUndoKindNodeRef = 21,
    kUndoKindListNode = 24,
    kUndoKindNetObjects = 25,
    kUndoKindNetPins = 26,
    kUndoKindNetVias = 27,
    kUndoKindNetNodes = 28,
    kUndoKindComponentPins = 29,
    kUndoKindPolygonVertex = 30,
    kUndoKindVoidVertex = 32,
    // A whole void of a polygon, the container being the polygon's void list: operations 2 and 3
    // take the void out and put it back between its neighbours; operation 4 exchanges its vertex
    // list with the one the entry saved (ModelUndo_RecordVoidOutline), so a moved, turned or mirrored
    // void comes back exactly.
    kUndoKindVoid = 34,
    kUndoKindMarker = 36,
    kUndoKindTestPoint = 37,
    kUndoKindNetTestPoints = 38,
    // A probe (39) or a tool pin (41, in a fixture's tool-pin list), container its list
    // (model/fixture_pin.h); operation 4 saves its definition id. An analysis error deleted in
    // the error control panel (42) belongs to the results store.
    kUndoKindFixturePin = 39,
    kUndoKindToolPin = 41,
    kUndoKindAnalysisError = 42,
    kUndoKindComponentAttrs = 43,
    // The design's whole composite list (container: the design's list header): operation 4 with
    // a copy of the list, exchanged with the design's by undo and redo.
    kUndoKindComposites = 47,
    kUndoKindNetAttrs = 44,
    kUndoKindPadstackSlot = 55,
    kUndoKindItemSpan = 56,
    kUndoKindNodeSpan = 57,
    // A record moved from one list to another (and from one owning net to another): operation 4
    // with a block of both places, so undo and redo move it back and forth and the record is never
    // owned by the entry.
    kUndoKindMoved = 60,
};

// Registers the link, unlink, exchange and free operations of every kind above with the journal.
// Called once at start-up; calling it again changes nothing.
void Model_RegisterUndoKinds();

struct Item;
struct NetNode;
struct Workspace;
struct SList;

// Change entries (operation 4). Each saves the values in a block from the trying allocator and
// records nothing without memory.
// Kind 1: the item's aperture index, fill byte and width (container: the item's list).
void ModelUndo_RecordDrawAttr(Workspace* w, SList* container, Item* item);
// Kind 56: the item's whole layer-span record (span mode, span type, layer, aperture, fill, width).
void ModelUndo_RecordItemSpan(Workspace* w, Item* item);
// Kind 57: the node's span kind, span type and layer.
void ModelUndo_RecordNodeSpan(Workspace* w, NetNode* node);
// Kind 34: a copy of the void's whole vertex list, before an edit moves, turns or mirrors it.
void ModelUndo_RecordVoidOutline(Workspace* w, SList* voids, Item* voidItem);
struct Padstack;
// Kind 55: the whole contents of a padstack table slot (pads, name, drills, flags, attributes),
// before an edit fills or rewrites the slot; the slot's place and index stay.
void ModelUndo_RecordPadstackSlot(Workspace* w, Padstack* slot);
void Pstk_RegisterSlotUndoKind();
// Kind 47: a copy of the design's composites before a change of many at once; 1 when taken.
int Cmpst_RecordUndo(Workspace* w);
void Cmpst_RegisterUndoKind();
