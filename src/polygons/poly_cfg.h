#pragma once
// The current fill settings of the polygon commands: the fill-parameter block they and the
// Polygon Settings dialog start from, the add type, fill-to-border, delete-islands, the fill
// resolution, the active-layer choice and the first-use mark; and the macro operations that set
// them (10095-10103, 10199, 10622, 10721). Kept in the workspace for the whole run, never saved.
#include <cstdint>
#include <string>

#include "core/ws_records.h"
#include "model/item.h"
#include "polygons/covered_data.h"
#include "polygons/over_under.h"

struct Workspace;

constexpr int32_t kPolyAddDrawBorder = 0;
constexpr int32_t kPolyAddSelBorder = 1;
constexpr int32_t kPolyAddAreaFill = 2;

// Fill resolution: -1 from the view, 1 from the clearance, else an entered distance (>= 12,700).
constexpr int32_t kPolyResolutionView = -1;
constexpr int32_t kPolyResolutionClearance = 1;

struct PolyWsState {
    PolyFillParams block{}; // all 0 (SOLID, layer 0, no border, OUTLINE) until the dialog resets it
    int32_t addType = kPolyAddDrawBorder;
    int32_t fillToBorder = 0;
    int32_t deleteIslands = 0;
    int32_t resolution = kPolyResolutionClearance;
    int32_t useActiveLayer = 1;
    int32_t firstUse = 1;
    int32_t cutGap = 0;   // the clearance pour's gap for the next pour
    int32_t cutState = 0; // 9 when the last pour was cancelled or failed
    // The polygon dialogs: the pattern file ("" for none), whether the rows came from it or from
    // Edit Pattern, and the "Fill to Border" check kept while Draw Border is chosen.
    std::string patternPath;
    int32_t patternLoaded = 0;
    int32_t rememberedFillToBorder = 0;
    OverUnderParams overUnder;
    CvdParams covered;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotPolygons{"polygon fill settings"};

// The record, made on first use; null without a workspace.
PolyWsState* PolyCfg_State(Workspace* w);

void PolyCfg_Get(Workspace* w, PolyFillParams* out);
void PolyCfg_Set(Workspace* w, const PolyFillParams* block);
// Texts, case-insensitive; any other text (even one that only adds a word) changes nothing. 1 when
// the text was one of the words.
int PolyCfg_SetPattern(Workspace* w, const char* text); // "SOLID" "HATCHED" "DCODE"
int PolyCfg_SetMethod(Workspace* w, const char* text);  // "OUTLINE" "RASTER" "VECTOR"
int PolyCfg_SetAddType(Workspace* w, const char* text); // "DrawBorder" "SelBorder" "AreaFill"
int32_t PolyCfg_GetAddType(Workspace* w);
void PolyCfg_SetLayer(Workspace* w, int32_t layer);
void PolyCfg_SetBorderDcode(Workspace* w, int32_t dcode);
void PolyCfg_SetClearance(Workspace* w, int32_t distance);
// Row words 6, 9, 12, 15 + row. A row outside 0-2 is ignored (it would write past the block).
void PolyCfg_SetRowDcode(Workspace* w, int32_t row, int32_t value);
void PolyCfg_SetRowAngle(Workspace* w, int32_t row, int32_t value);
void PolyCfg_SetRowOffset(Workspace* w, int32_t row, int32_t value);
void PolyCfg_SetRowStep(Workspace* w, int32_t row, int32_t value);
// 1 for "Yes" (case-insensitive), else 0.
void PolyCfg_SetFillToBorder(Workspace* w, const char* text);
int32_t PolyCfg_GetFillToBorder(Workspace* w);
void PolyCfg_SetDeleteIslands(Workspace* w, const char* text);
int32_t PolyCfg_GetDeleteIslands(Workspace* w);
void PolyCfg_SetResolution(Workspace* w, int32_t value);
int32_t PolyCfg_GetResolution(Workspace* w);

// Registers the macro operations (start-up).
void PolyCfg_RegisterOps();
