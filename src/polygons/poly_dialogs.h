#pragma once
// The polygon dialogs over the current fill settings:
//   "Polygon Settings" (POLYGONDLGBOX)  the add type, the fill method and pattern with its pattern
//                                       file, the island choice, the starting D-code, the target
//                                       layer and the clearance of the next polygons;
//   Edit Pattern (EDITPOLYDLGBOX)       the rows of a hatch or D-code pattern and its file;
//   "Area Fill Settings" (AFSETTINGSDLG) the pour options of the area fill.
// Polygon Settings and Area Fill Settings change the current settings only through the settings'
// macro operations, so a recorded macro replays the choice without the dialogs. While Edit Pattern
// is open the hatch rows are widths (typed, not chosen); its OK turns each nonzero width into the
// D-code of a round aperture of that size.
struct PolyFillParams;
struct UiWindow;
struct GdiDC;
struct UiRect;
struct Workspace;

constexpr int kPolyPatternPathSize = 261;

// Control ids of the dialog.
enum PolyDlgControl : int {
    kPolyDlgDrawBorder = 1000,
    kPolyDlgSelBorder = 1001,
    kPolyDlgAreaFill = 1002,
    kPolyDlgClearanceLabel = 1005,
    kPolyDlgClearance = 1006,
    kPolyDlgDcodeButton = 1008,
    kPolyDlgDcode = 1009,
    kPolyDlgLayerButton = 1011,
    kPolyDlgLayer = 1012,
    kPolyDlgActiveLayer = 1013,
    kPolyDlgRaster = 1015,
    kPolyDlgOutline = 1016,
    kPolyDlgVector = 1017,
    kPolyDlgSolid = 1020,
    kPolyDlgHatched = 1021,
    kPolyDlgDcodePattern = 1022,
    kPolyDlgOpenPattern = 1025,
    kPolyDlgPatternName = 1026,
    kPolyDlgEditPattern = 1027,
    kPolyDlgFlood = 1028,
    kPolyDlgPour = 1029,
    kPolyDlgFillToBorder = 1033,
    kPolyDlgOk = 1998,
    kPolyDlgCancel = 1999,
};

// Edit Pattern's controls: the rows' edits are kPatDlgRow1 + 3 x row + column.
enum PolyPatDlgControl : int {
    kPatDlgHatch = 1000,
    kPatDlgDcode = 1001,
    kPatDlgColumn2 = 1005,
    kPatDlgColumn3 = 1006,
    kPatDlgColumn1 = 1008,
    kPatDlgRow1 = 1010,
    kPatDlgOpen = 1021,
    kPatDlgNew = 1022,
    kPatDlgSave = 1023,
    kPatDlgSaveAs = 1024,
    kPatDlgPreview = 1025,
    kPatDlgLine1 = 1030,
    kPatDlgLine2 = 1031,
    kPatDlgLine3 = 1032,
};

// Area Fill Settings' resolution controls (the others share the Polygon Settings ids).
enum PolyAfDlgControl : int {
    kAfDlgByView = 1007,
    kAfDlgByClearance = 1008,
    kAfDlgEntered = 1009,
    kAfDlgResolution = 1010,
};

// Runs the dialog; nonzero on OK.
int PolyDlg_PolygonSettings(Workspace* w);
// Edit Pattern over the block (a hatch or D-code pattern); nonzero on OK. Cancel leaves the block
// and the pattern file as they were.
int PolyDlg_EditPattern(Workspace* w, UiWindow* owner, PolyFillParams* block);
// Edit Pattern's preview of the block inside the frame: a black ground and the pattern in white,
// clipped to the frame. A hatch pattern (its rows' D-code words holding widths, as in the dialog)
// draws each row that has a width as parallel lines at the row's angle and step, as wide as the
// row at the preview's scale; a D-code pattern (both X steps above 0, the Y step and the offsets
// 0 or more) four rows alternating between its rows 1 and 2 a Y step apart, each with four
// flashes at the row's offset and step, squares for square apertures and circles otherwise, 2
// pixels when smaller than 5. The scale fits four times the largest step (for a D-code pattern
// the larger of four Y steps and four X steps of row 1 with its offset) into the frame's width
// less 20 pixels.
void PolyDlg_DrawPatternPreview(Workspace* w, GdiDC* dc, const UiRect& frame, const PolyFillParams& block);
// Area Fill Settings; nonzero on OK.
int PolyDlg_AreaFillSettings(Workspace* w);
// The layer list of the dialogs: the chosen layer's number + 1 (a new layer above the highest for
// the new-layer entry), -2 when cancelled or when no layer can be made.
int PolyDlg_ChooseLayer(Workspace* w, UiWindow* owner);
