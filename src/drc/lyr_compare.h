#pragma once
// Layer compare: two layers are drawn onto monochrome rasters tile by tile, their exclusive-or
// taken, differences narrower than the error size opened away (erosion then dilation by a round
// element), and each remaining difference region recorded as a layer-compare result (kind 3) on
// the first layer. Results carry the key of their run (second layer, pixel size) in their
// parameter word; the run list is kept with the results store's run lists as the design file's
// "*LYR_COMPARE_ERROR" section text.
//
// Operations: "set_layercompareparms@" 10629, "set_layercompareparms1@" 10628,
// "layer_compare_window@" 10698, "layer_compare_layer@" 10699; query "comparelayersame!";
// interactive command 1024 ("layer_compare@", dialog LAYER_COMPARE_INIT).
#include <cstdint>

#include "model/geom_types.h"

struct Workspace;

constexpr int32_t kCmdLayerCompare = 1024;
constexpr int32_t kOpLayerCompareParams1 = 10628;
constexpr int32_t kOpLayerCompareParams = 10629;
constexpr int32_t kOpLayerCompareWindow = 10698;
constexpr int32_t kOpLayerCompareLayer = 10699;

// Tiles are at most this many pixels on a side, so one comparison's memory is bounded.
constexpr int32_t kLyrCmpTilePixels = 2048;

// The dialog's controls.
enum LyrCmpControl : int {
    kLyrCmpFirstList = 5001,
    kLyrCmpSecondList = 5002,
    kLyrCmpAccuracyGroup = 5010,
    kLyrCmpAccuracyFirst = 5011, // 5011 to 5016
    kLyrCmpAccuracyLast = 5016,
    kLyrCmpErrorGroup = 5020,
    kLyrCmpErrorFirst = 5021, // 5021 to 5024
    kLyrCmpErrorLast = 5024,
    kLyrCmpWholeLayer = 5030,
    kLyrCmpWindowArea = 5031,
    kLyrCmpDeleteOld = 5032,
    kLyrCmpOk = 5033,
    kLyrCmpCancel = 5034,
    kLyrCmpPanel = 5035,
};

// The comparison settings and the command's state, kept for the run of the program.
struct LyrCmpState {
    int32_t first = 0;
    int32_t second = 0;
    int32_t pixelSize = 0;
    int32_t errorPixels = 2;
    int32_t deleteOld = 0;
    // What the dialog remembers; armed 1 takes the defaults at the next opening.
    int armed = 1;
    int area = kLyrCmpWholeLayer;
    int accuracy = kLyrCmpAccuracyFirst + 1;
    int errorSize = kLyrCmpErrorFirst;
    int deleteOldCheck = 1;
    int32_t dlgFirst = -1;
    int32_t dlgSecond = -1;
    // The command.
    GeomPoint corner1{};
    GeomPoint corner2{};
    int step = 1;
    int layersSame = 1;
    int found = 0;
    uint8_t savedCursorMode = 0;
    char prompt[80] = {};
};

LyrCmpState* LyrCmp_State(Workspace* w); // made on first use; null without a workspace
// A new design: the dialog's defaults re-armed and the layers-same flag back to 1.
void LyrCmp_ResetChecks(Workspace* w);

// Pixel size = accuracy / 2; error size index 0, 1, 2, 3 gives 2, 4, 8, 16 pixels, any other 2.
void LyrCmp_SetParamsOp(Workspace* w, int32_t first, int32_t second, int32_t accuracy, int32_t deleteOld,
                        int32_t errorIndex);
int32_t LyrCmp_ErrorPixels(int32_t errorIndex);

// The run list. RunKey finds the entry of (second layer, pixel size) or adds one with the highest
// key + 1 (1 for an empty list); SecondLayer answers an entry's second layer, -1 when none.
int32_t LyrCmp_RunKey(Workspace* w, int32_t secondLayer, int32_t pixelSize);
int32_t LyrCmp_SecondLayer(Workspace* w, int32_t key);
void LyrCmp_FreeRuns(Workspace* w);

// The area left of the extents inside the window between the two corners (either order).
Box LyrCmp_ClipToWindow(Box extents, GeomPoint a, GeomPoint b);
// Compares the two layers (by number) over the area with the current settings: the results
// added or revived. Results go to the store's current kind.
int LyrCmp_CompareArea(Workspace* w, int32_t first, int32_t second, Box area);
// "layer_compare_layer@" and "layer_compare_window@": the count, -1 when a layer is missing.
int LyrCmp_CompareLayerOp(Workspace* w);
int LyrCmp_CompareWindowOp(Workspace* w);
int LyrCmp_LayersSame(Workspace* w);

// The error-size button labels of an accuracy button (5011 to 5016) in mils (unit 0) or mm.
const char* LyrCmp_ErrorLabel(int accuracyButton, int errorButton, int unit);
const char* LyrCmp_AccuracyLabel(int accuracyButton, int unit);

// Interactive command 1024 (lyr_compare_cmd.cpp).
void LyrCmp_Command(Workspace* w, int32_t x, int32_t y, int32_t event);
void LyrCmp_RegisterCommand();
void LyrCmp_Register();
