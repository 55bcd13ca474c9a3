#pragma once
// The layer set-up dialog's controls filled from a set-up: its handlers only read them back.
#include <cstdint>
#include <string>
#include <vector>

#include "aoi/aoi_setup.h"

struct UiWindow;
struct Workspace;

// Every control of the form: edits, the orientation, resolution, NC-layer, calibration and
// alignment lists, the learn-type lines, the polarity and view buttons and the scan-geometry
// boxes. The resolution and calibration tables of the set-up are read again from the machine
// description.
void AoiLayerForm_Fill(Workspace* w, AoiCtx* ctx, UiWindow* d, const AoiLayerSetup* l);
// The four number edits only (after one was read back).
void AoiLayerForm_FillNumbers(UiWindow* d, const AoiLayerSetup* l);
void AoiLayerForm_FillLearn(UiWindow* d, const AoiLayerSetup* l);
void AoiLayerForm_SetPolarity(UiWindow* d, int negative);
// The NC-layer list's texts: the design's NC layers and "Not selected", or "None" alone.
std::vector<std::string> AoiLayerForm_NcLayers(Workspace* w);
