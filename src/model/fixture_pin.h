#pragma once
// The probe and tool-pin (stiffener) lists of a test fixture: making, appending and deleting pins
// with undo, the holes a pin needs in the plates it passes and the box they span, and the test
// point a probe names. A list is the fixture's head pointer (&fixture->probes or
// &fixture->toolPins), linked through the pins' next.
#include <cstdint>

#include "model/fixture_rec.h"

struct Workspace;
struct TestPoint;

// A zeroed pin with no holes; given back with Tf_PinFree (its holes too). Null for null.
TfPin* Tf_PinNew();
void Tf_PinFree(TfPin* pin);

// The journal kind of a list: 41 for the tool-pin list of the top or bottom fixture, else 39.
int Tf_PinUndoKind(Workspace* w, TfPin* const* list);
// Whether the pin is in its fixture's tool-pin list.
int Tf_PinIsStiffener(const TfPin* pin);

// Links the pin at the tail (an undo insert), marks the test point it probes; the pin.
TfPin* Tf_PinAppend(Workspace* w, TfPin** list, TfPin* pin);
// Unlinks the pin, resets the test point it probes (no probe, probed side 3), records an undo
// removal and frees the pin unless the journal took it; the pin that followed. Null (nothing done)
// when the pin is not in the list.
TfPin* Tf_PinDelete(Workspace* w, TfPin** list, TfPin* pin);
// The journal's link and unlink between the pin before (null: at the head) and the pin after.
void Tf_PinLink(Workspace* w, TfPin** list, TfPin* pin, TfPin* before, TfPin* after);
void Tf_PinUnlink(Workspace* w, TfPin** list, TfPin* pin, TfPin* before, TfPin* after);
// The test point a probe names: the first net of that name (any case), then its test point of
// that id; null when either is missing (always for a stiffener).
TestPoint* Tf_PinTestPoint(Workspace* w, const TfPin* pin);

// The first definition with the id; null when none.
const TfPinDef* Tf_FindById(const TfPinDef* list, int32_t id);
// The pin's holes anew: one for every plate but spacing plates, where the straight axis from the
// tip (height 0) to the head (height: all plates' thickness) crosses the plate's faces; the two
// crossings' midpoint, of diameter the definition's shaft plus their distance. No holes without
// the definition or without any stack height.
void Tf_PinBuildHoles(const TfPinDef* definitions, const TfPlate* plates, TfPin* pin);
// The pin's box: the union of the first and the last hole's squares; all 0 without holes.
void Tf_PinFitBox(TfPin* pin);
// Holes and box from the design's definitions (probe or stiffener ones, by the pin's list) and the
// plates of its fixture, after the pin moved or changed its definition.
void Tf_PinRebuild(Workspace* w, TfPin* pin);
// A fixture drilled before is to be drilled again (state 1) once its pins changed.
void Tf_MarkForRedrill(TestFixture* fixture);

// Change entry (operation 4) of the pin's definition id, exchanged by undo and redo, after which
// the pin's holes are rebuilt; nothing while the journal does not record.
void Tf_RecordPinDef(Workspace* w, TfPin** list, TfPin* pin);
// The journal's kinds 39 and 41 (start-up; with the model's other kinds).
void Tf_RegisterUndoKinds();
