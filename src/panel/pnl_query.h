#pragma once
// Small questions and changes other subsystems put to the panel without knowing its layout. All
// null-safe: a null argument gives 0, false or null and changes nothing.
#include <cstdint>

struct Layer;
struct PanelContext;
struct PanelSymbolPlacement;
struct SList;
struct SymbolInst;
struct VentPattern;
struct Workspace;

// The step-image blit flag to the settings file ("ViewSettings"/"BitBlt_StepImages", "Yes"/"No").
void Pnl_SaveBlitSetting(const PanelContext* panel);
// And back: "Yes" (any case) turns the flag on, anything else (default "No") off.
void Pnl_LoadBlitSetting(PanelContext* panel);
uint8_t Pnl_GetBlitFlag(const PanelContext* panel);
PanelContext* Pnl_SetFlag2(PanelContext* panel, uint8_t value);
bool Pnl_HasPlacementNamed(const PanelContext* panel, const char* name); // exact comparison
PanelSymbolPlacement* Pnl_FindPlacementOfInstance(const PanelContext* panel, const SymbolInst* instance);
// Sets the instance, placed 1 for one, 0 for null.
PanelSymbolPlacement* Pnl_SetPlacementInstance(PanelSymbolPlacement* placement, SymbolInst* instance);
SList* Pnl_VentOutline(VentPattern* pattern);
// The layer leaves every vent pattern of the workspace's panel (a layer being deleted).
void Pnl_RemoveLayerFromVents(Workspace* w, const Layer* layer);
// True when some layer has a pad or object in panel order, else when the panel has an image.
bool Pnl_HasContent(Workspace* w);
int32_t Vent_GetPanelOffset(const VentPattern* pattern);
