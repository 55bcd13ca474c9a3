#pragma once
// The DRC histogram: Analysis > DRC Histogram (command 1021, "util_drchisto@") edits the four
// distance bands in the DRCHISTO_DLG dialog and runs the three spacing checks in histogram mode
// over the whole design, each close pair copied onto its band's result layer ("Histo_1" to
// "Histo_4") and counted. The bands change only through "drchisto_setdata@" and the run is
// "drchisto_run@", so that a recorded macro replays both.
#include <cstdint>

struct Layer;
struct Workspace;

constexpr int32_t kCmdDrcHisto = 1021;
constexpr int32_t kOpDrcHistoSetData = 10147; // band (0-3), enabled, minimum, maximum, colour
constexpr int32_t kOpDrcHistoRun = 10208;

// Sets the band's four fields; a band outside 0-3 is ignored.
void DrcHisto_SetDataOp(Workspace* w, int32_t band, int32_t enabled, int32_t minimum, int32_t maximum,
                        int32_t colour);
// The run: enabled bands' counters zeroed and their old result layers emptied; the checks on every
// qualifying layer with the largest valid maximum as the search distance (nothing when it is 0);
// the result layers of enabled bands shown, the others hidden, and the summary shown (not while a
// macro runs). The run's window becomes the whole design. One unrecorded undo tag.
void DrcHisto_RunOp(Workspace* w);
// A layer the run checks: shown, and copper, plane-free signal or inner type (0, 1, 3, 14), or a
// plain type-4 layer whose name does not begin with the result layers' base word.
bool DrcHisto_LayerQualifies(const Layer* layer);
// The summary the run shows: a heading, then a line per enabled band with its layer name, minimum,
// maximum and count, tab-separated.
void DrcHisto_Summary(Workspace* w, char* out, int size);
// The dialog: 1 after "Run", 0 after "OK" or "Cancel". "OK" and "Run" store each band through
// "drchisto_setdata@".
int DrcHisto_Dialog(Workspace* w);
// Registers the command and the two operations (start-up).
void DrcHisto_Register();
