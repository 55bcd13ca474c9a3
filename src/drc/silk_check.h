#pragma once
// The silkscreen and solder-mask checks against the openings of a mask layer: silkscreen within
// the clearance of an opening (kind 7, "checksilk@" 10995) and copper of an electrical layer
// within the clearance of an opening that does not belong to a pad under it (kind 8,
// "checksold2elec@" 10996). Results go on the mask layer with the check identifier of (first
// layer, clearance) in their parameter word; the identifiers are kept with the results store's
// run lists as the design file's "*LYR_LYRCH_ERROR" section text.
//
// Interactive commands 1027 (CHECK_SILK_DLG) and 1028 (CHECK_SOLD_DLG) ask for the layers,
// clearance, D-code filter and remove-old switch, then run the operation.
#include <cstdint>

struct Workspace;

constexpr int32_t kOpCheckSilk = 10995;
constexpr int32_t kOpCheckSolder = 10996;
constexpr int32_t kCmdCheckSilk = 1027;
constexpr int32_t kCmdCheckSolder = 1028;
constexpr int kSilkFilterSize = 80;

// The settings the three silkscreen and solder-mask dialogs share, kept for the run.
struct SilkSettings {
    int32_t silkLayer = 2;
    int32_t maskLayer = 0;
    int32_t electricalLayer = 0;
    int32_t clearance = 0;
    int32_t stubLength = 0;
    char filter[kSilkFilterSize] = {};
    int firstOpening = 1;
    int removeOld = 1;
    // Clear Silkscreen's parameters ("set_silk@", "set_silk1@").
    int32_t clearSilk = 0;
    int32_t clearMask = 0;
    int32_t clearClearance = 0;
    int32_t clearStub = 0;
    char clearFilter[kSilkFilterSize] = {};
};

SilkSettings* Silk_Settings(Workspace* w); // null without a workspace

// The check identifier of (layer, clearance), added when there is none; the layer of an
// identifier, -1 when none.
int32_t Silk_CheckIdFor(Workspace* w, int32_t layer, int32_t clearance);
int32_t Silk_CheckIdLayer(Workspace* w, int32_t id);
void Silk_FreeCheckIds(Workspace* w);

// The checks: the number of results created or revived; -1 when a layer is missing (nothing done).
int Silk_CheckSilkOp(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t removeOld,
                     const char* filter);
int Silk_CheckSolderOp(Workspace* w, int32_t electricalLayer, int32_t maskLayer, int32_t clearance, int32_t removeOld,
                       const char* filter);

// Clear Silkscreen ("clearsilk@" 10325, "clearsilk1@" 10378 with a D-code filter): the silkscreen
// copied flattened onto the work layer "silk.gbr" (type 4), every LINE stroke cut back to keep
// the clearance (plus its half size) from the mask's openings, pieces no longer than the stub
// dropped. Not undoable. 1 done, 0 when a layer is missing or no work layer can be had.
constexpr int32_t kOpSetSilk = 10085;
constexpr int32_t kOpSetSilk1 = 10379;
constexpr int32_t kOpClearSilk = 10325;
constexpr int32_t kOpClearSilk1 = 10378;
int Silk_ClearSilkOp(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t stub,
                     const char* filter);
void Silk_SetClearParams(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t stub,
                         const char* filter);
void Silk_RegisterClearOps();

// The layer types the checks take.
bool Silk_IsSilkType(int32_t type);       // 7, 8, 16, 17
bool Silk_IsMaskType(int32_t type);       // 11, 12
bool Silk_IsElectricalType(int32_t type); // 0, 1, 2, 3, 14

void Silk_Register();
void Silk_RegisterCommands(); // silk_dialogs.cpp
