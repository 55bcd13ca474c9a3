#pragma once
// The layer copy engine: the flashes and objects of a template layer copied onto a target layer,
// scaled by separate factors about the origin and then moved by an offset. A scaled point is
// (ox + round(x * sx), oy + round(y * sy)), each product rounded half away from zero; circles and
// arcs under unequal factors become lines of chords of the settings' sector angle (10 degrees when
// it is below 1). A text keeps its character size: only its two points move.
//
// Copies are not undoable: the current editor's journal is cleared first. Every scaled point is
// computed in 64 bits before anything changes; when one falls outside the coordinate range the
// copy is refused with a catalogue message and the design is left as it was, target layer
// included.
#include <cstdint>

struct SelList;
struct Workspace;

constexpr int32_t kOpScaleLayer = 10104; // "edit_scale@" (template, target, X, Y in percent x 1e6)

// 1 when copied, 0 when refused (same layer, a factor that is not finite, a result outside the
// coordinate range) or when the template layer does not exist.
int Lyr_CopyLayerScaled(Workspace* w, int32_t templateNumber, int32_t targetNumber, double sx, double sy, int32_t ox,
                         int32_t oy);
int Lyr_CopyLayer(Workspace* w, int32_t templateNumber, int32_t targetNumber, int32_t ox, int32_t oy);
// A plain copy (factor 1, no offset) whose new flashes (selection kind 6) and objects (kind 1)
// are appended to `made` when it is given.
int Lyr_CopyLayerToList(Workspace* w, int32_t templateNumber, int32_t targetNumber, SelList* made);

// A plain copy whose circles and arcs on the target then become lines of chords (a circle a full
// turn from its rightmost point, an arc from its start to its end) with the object's drawing
// attribute, and texts become their strokes (lines, arcs and outlines of their font) with the
// text's attribute; the source objects are deleted. A text whose font is not loaded stays a text
// and the font's message says so. Not undoable. 1 when copied.
int Lyr_CopyLayerFlattened(Workspace* w, int32_t templateNumber, int32_t targetNumber);

// Registers operation 10104 (start-up).
void Lyr_RegisterScaleOp();
