#pragma once
// The dialog "Polygon Settings" (POLYGONDLGBOX): the add type, the fill method and pattern, the
// island choice, the starting D-code, the target layer and the clearance of the next polygons.
// OK changes the current settings only through the settings' macro operations, so a recorded
// macro replays the choice without the dialog.
struct Workspace;

// Control ids of the dialog.
enum PolyDlgControl : int {
    kPolyDlgDrawBorder = 1000,
    kPolyDlgSelBorder = 1001,
    kPolyDlgAreaFill = 1002,
    kPolyDlgClearanceLabel = 1005,
    kPolyDlgClearance = 1006,
    kPolyDlgDcodeButton = 1008,
    kPolyDlgDcode = 1009,
    kPolyDlgLayer = 1012,
    kPolyDlgActiveLayer = 1013,
    kPolyDlgRaster = 1015,
    kPolyDlgOutline = 1016,
    kPolyDlgVector = 1017,
    kPolyDlgSolid = 1020,
    kPolyDlgHatched = 1021,
    kPolyDlgDcodePattern = 1022,
    kPolyDlgFlood = 1028,
    kPolyDlgPour = 1029,
    kPolyDlgFillToBorder = 1033,
    kPolyDlgOk = 1998,
    kPolyDlgCancel = 1999,
};

// Runs the dialog; nonzero on OK.
int PolyDlg_PolygonSettings(Workspace* w);
