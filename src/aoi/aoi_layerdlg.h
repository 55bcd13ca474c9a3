#pragma once
// The layer dialogs of the job set-up: "Setup" (which layer to set up) and the layer set-up
// itself, which edits a work copy of one layer's set-up (orientation, polarity, etch and
// stretches, thickness, alignment) and starts the drawing of its scan areas, exclusion zones and
// registration pin on the design. OK writes the work copy back to the job. Headless each is
// answered by its default button (OK).
#include <cstdint>

#include "aoi/aoi_setup.h"

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiLayerDlgId {
    kAoiChooseList = 402, kAoiChooseOk = 403, kAoiChooseCancel = 401,
    kAoiLayerEtch = 101, kAoiLayerXStretch = 102, kAoiLayerYStretch = 103, kAoiLayerThick = 104,
    kAoiLayerMirror = 105, kAoiLayerRotation = 106, kAoiLayerLearn = 110, kAoiLayerScanArea = 111,
    kAoiLayerZones = 112, kAoiLayerPin = 113, kAoiLayerOk = 114, kAoiLayerReset = 115, kAoiLayerCancel = 116,
    kAoiLayerPositive = 117, kAoiLayerNegative = 118, kAoiLayerScanSeen = 119, kAoiLayerZonesSeen = 120,
    kAoiLayerPinSeen = 121, kAoiLayerAlign = 122, kAoiLayerTop = 124, kAoiLayerBottom = 125,
    kAoiLayerSrZones = 133,
};

// The job's set-up of that layer number edited: the work copy made from it (without shapes when
// its scan area is not defined). False when the job has no such layer.
bool AoiLayer_BeginEdit(AoiCtx* ctx, int32_t number);
// One row "%d -> %s" per set-up of the job (its number and layer label), row 0 current.
void AoiDlg_FillLayerList(Workspace* w, const AoiJob* job, UiWindow* dialog, int control);
// "Setup": 1 with the chosen layer's position stored as the selected layer, 0 on Cancel.
int AoiDlg_ChooseLayer(Workspace* w, UiWindow* owner);
// The layer set-up of the layer number; keepCurrent shows the work copy as it was left (after a
// picking mode). 1 on OK or when a picking mode was chosen (the flow is then interactive).
int AoiDlg_LayerSetup(Workspace* w, UiWindow* owner, int32_t number, int keepCurrent);

const UiDlgTemplate* AoiDlg_ChooseLayerTemplate();
const UiDlgTemplate* AoiDlg_LayerSetupTemplate();
