#pragma once
// The HP-GL and HP-GL/2 reader (also HP-GL/2 inside PCL with a PJL header): a plot file read command
// by command into the layer of the current drawing attribute through the drawing layer of the
// Gerber reader and the photoplot interpreter. Strokes become draws with round apertures of the
// D-code table (one a pen width), filled polygons area fills, labels text items of the current
// text style. Plotter coordinates are converted into 0.00001 inch file units; slot 0 of the machine
// formats is set to English 2.5 for the read and restored afterwards.
//
// Run without output, the same reader measures the drawing (pre-scan) and recognises HP-GL files
// (probe).
//
// Bad input: a file that ends inside a quoted text, a label, an encoded polyline number, a PCL block
// or a metafile section is refused before anything is drawn (notice 989/1, result kHpglRefused).
#include <cstddef>
#include <cstdint>

struct GbrFile;
struct Layer;
struct UiWindow;
struct Workspace;

enum HpglReadResult : int {
    kHpglReadOk = 0,      // read
    kHpglCancelled = 1,   // cancelled at the meter, or the scale question declined
    kHpglRefused = 2,     // the file is truncated: nothing was read
    kHpglCannotOpen = 3,  // the file cannot be opened: nothing was read (an error report)
};

// Reads the file (or the memory source, which stays open) into the current layer with the range
// check and the scale workflow. The origin (internal units) is the interpreter's absolute offset.
int Hpgl_ReadFile(Workspace* w, const char* path, int32_t originX, int32_t originY);
int Hpgl_ReadSource(Workspace* w, GbrFile* file, int32_t originX, int32_t originY);
// The same into the layer given (the current one when null); the layer read into is current after.
int Hpgl_ReadFileInto(Workspace* w, Layer* layer, const char* path, int32_t originX, int32_t originY);
int Hpgl_ReadSourceInto(Workspace* w, Layer* layer, GbrFile* file, int32_t originX, int32_t originY);

// Reads the file into the current layer and names the layer after it; returns 1.
int Hpgl_ReadIntoCurrentLayer(Workspace* w, const char* path, int32_t originX, int32_t originY);

struct HpglProbeResult {
    int32_t kind;           // 0 not recognised, 1 HP-GL, 2 HP-GL/2 entered from PCL
    int32_t needsSheetSize; // scales with SC but never gives P1 and P2 with IP
    int32_t outOfRange;     // coordinates beyond the internal range
};
// Scans up to 1,001 commands; nonzero when the user cancelled at the meter. The meter stays open
// (message 627/3) for the caller to close.
int Hpgl_Probe(Workspace* w, const char* path, HpglProbeResult* out);
int Hpgl_ProbeSource(Workspace* w, GbrFile* file, HpglProbeResult* out);

// The workspace's default sheet (0 A to 4 E; A until chosen), kept for every later read; other
// values are ignored. P1 and P2 in plotter units.
void Hpgl_SelectSheetSize(Workspace* w, int index);
void Hpgl_DefaultSheet(const Workspace* w, double p1[2], double p2[2]);
// The next Hpgl_ReadFile on the workspace pre-scans, recentres on the origin and offers scaling;
// that read takes the request.
void Hpgl_SetScaleMode(Workspace* w);
int Hpgl_ScaleModeOn(const Workspace* w);

// "Enter Scale": 1 for OK (the factor holds the entered value), 0 for Cancel.
int Hpgl_ScaleDialog(UiWindow* owner, double* factor);
// "Sheet size": the chosen index 0-4, -1 Cancel, -2 Cancel All.
int Hpgl_SheetSizeDialog(UiWindow* owner);
struct UiDlgTemplate;
const UiDlgTemplate* Hpgl_ScaleDialogTemplate();
const UiDlgTemplate* Hpgl_SheetSizeDialogTemplate();

// Registers the operation "hpgl_in@" (10036): a1 the layer number, a2 and a3 the origin in internal
// units, the text the path.
void Hpgl_RegisterOps();
// The result of the last "hpgl_in@" read on the workspace (HpglReadResult; 0 before the first).
int Hpgl_LastImportResult(const Workspace* w);
