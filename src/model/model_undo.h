#pragma once
// The journal kinds of the design model and the replay operations the model registers for them.
// The kind numbers are the selection kinds of the recorded objects; the journal indexes its
// registry by them.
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
    kUndoKindTestPoint = 37,
    kUndoKindNetTestPoints = 38,
    kUndoKindComponentAttrs = 43,
    kUndoKindNetAttrs = 44,
};

// Registers the link, unlink and free operations of the list kinds built so far (ListNode,
// ItemRef, NodeRef and the three vertex kinds) with the journal. Called once at start-up; calling
// it again changes nothing.
void Model_RegisterUndoKinds();
