#pragma once
// The Error Control Panel's logic: walking the analysis results of one kind on one layer or
// composite at a time, deleting and undeleting them until the panel switches layer or closes, and
// repairing a result ("Fix") or taking the repair back ("Delete Fix"). The panel's commands are
// functions here, so that the bar's buttons and a test drive the same code.
//
// The repairs belong to the checks that found the results; each check registers its repair for
// its kind. A kind whose check is not built has a stand-in repair that reports itself and changes
// nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "model/err_store.h"

struct Layer;
struct Workspace;

// A check's repair of one result: 1 repaired (the record's fix object, and for solder bridges its
// fix object kind and extra, set), 0 it cannot be repaired, -1 cancelled (nothing done).
using ErrRepairFn = int (*)(Workspace* w, AnalysisResult* r);
void ErrPanel_RegisterRepair(int kind, ErrRepairFn repair);
void ErrPanel_ResetRepairs(); // tests

// The panel state kept beside the store (ErrPanel, model/err_store.h).
ErrPanel* ErrPanel_Of(Workspace* w);

// Opens the panel on the kind; false (and the no-results message) when no layer holds a live
// result of it, and for a kind out of range. Another kind's open panel is closed first.
bool ErrPanel_Open(Workspace* w, int kind);
// Erases the markers, purges the deleted results and closes.
void ErrPanel_Close(Workspace* w);
// Shows a layer or composite: the error list refilled, whole-layer mode.
void ErrPanel_ShowPlace(Workspace* w, ErrPlace place);
void ErrPanel_First(Workspace* w);
void ErrPanel_Last(Workspace* w);
void ErrPanel_Next(Workspace* w);
void ErrPanel_Prev(Workspace* w);
void ErrPanel_All(Workspace* w);
// The error list entry chosen (0 the whole-layer entry).
void ErrPanel_ChooseEntry(Workspace* w, int index);
void ErrPanel_DeleteCurrent(Workspace* w);
void ErrPanel_DeleteAll(Workspace* w);
void ErrPanel_UndeleteCurrent(Workspace* w);
void ErrPanel_UndeleteAll(Workspace* w);
// Runs the kind's repair on the current result; true when the record changed.
bool ErrPanel_Fix(Workspace* w);
// Takes the current result's repair back (after the confirmation); true when it was reversed.
bool ErrPanel_DeleteFix(Workspace* w);
// Opens the panel on the kind and shows its bar "ErrorControlPanel" (a modeless window owned by
// the main window); the Info > Find commands call it.
bool ErrPanel_OpenWindow(Workspace* w, int kind);
// The bar's template and procedure (tests drive the bar through them).
struct UiDlgTemplate;
const UiDlgTemplate* ErrPanel_Template();
// The current result, null in whole-layer mode.
AnalysisResult* ErrPanel_Current(Workspace* w);

// The view. A layer is shown alone with its paired layer (the layer its results were found
// against, for solder bridges, layer compare and the silkscreen checks; null for the other kinds
// and for a place without live results), which becomes the view's top layer; a composite is shown
// as the current composite.
Layer* ErrPanel_PairedLayer(Workspace* w, ErrPlace place);
// The zoom to one result: its box grown on every side by five times its larger side, but by at
// least 10 mil.
constexpr int32_t kErrZoomMargin = 127000;
ErrBox ErrPanel_ZoomBoxOne(const ErrBox& box);
// The zoom to all live results of a place: the union of their boxes, grown on every side by a
// fifth of its smaller side; one result as ErrPanel_ZoomBoxOne; false (the view stays) for none.
bool ErrPanel_ZoomBoxAll(Workspace* w, int kind, ErrPlace place, ErrBox* out);
// After every repaint of the main window, while the panel is open: the current result's marker,
// or in whole-layer mode the markers of every live result of the place shown (each the result's
// box grown by 5 mil, inverted).
void ErrPanel_RedrawMarkers(Workspace* w);
