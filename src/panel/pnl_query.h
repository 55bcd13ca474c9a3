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
void PnlOps_SaveBlitSetting(const PanelContext* panel);
// And back: "Yes" (any case) turns the flag on, anything else (default "No") off.
void PnlOps_LoadBlitSetting(PanelContext* panel);
uint8_t PnlOps_GetBlitFlag(const PanelContext* panel);
PanelContext* PnlOps_SetFlag2(PanelContext* panel, uint8_t value);
bool PnlOps_HasPlacementNamed(const PanelContext* panel, const char* name); // exact comparison
PanelSymbolPlacement* PnlOps_FindPlacementOfInstance(const PanelContext* panel, const SymbolInst* instance);
// Sets the instance, placed 1 for one, 0 for null.
PanelSymbolPlacement* PnlOps_SetPlacementInstance(PanelSymbolPlacement* placement, SymbolInst* instance);
SList* PnlOps_VentOutline(VentPattern* pattern);
// The layer leaves every vent pattern of the workspace's panel (a layer being deleted).
void PnlOps_RemoveLayerFromVents(Workspace* w, const Layer* layer);
// True when some layer has a pad or object in panel order, else when the panel has an image.
bool PnlOps_HasContent(Workspace* w);
int32_t PnlVent_GetPanelOffset(const VentPattern* pattern);
