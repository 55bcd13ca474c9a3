#pragma once
// One-line accessors of the workspace's settings block. The getters of a null workspace give the
// documented default; the setters ignore a null workspace.
#include <cstdint>

#include "core/app_workspace.h"

void App_SetModifiedOf(Workspace* w, int editor);
void App_SetModified(Workspace* w);
int App_IsModified(const Workspace* w, int editor);
void App_ClearModified(Workspace* w, int editor);
void App_ClearAllModified(Workspace* w);

void Ws_SetSpacesPerTab(Workspace* w, int n); // values outside 1 to 49 are ignored
int Ws_SpacesPerTab(const Workspace* w);      // default 5
void Ws_SetNcCompView(Workspace* w, int flag);
int Ws_NcCompView(const Workspace* w);
void Ws_SetNcMillAnnotate(Workspace* w, int flag);
int Ws_NcMillAnnotate(const Workspace* w);
void Ws_SetNcDrillAnnotate(Workspace* w, int flag);
int Ws_NcDrillAnnotate(const Workspace* w);
void Ws_SetStepImageId(Workspace* w, int id);
int Ws_StepImageId(const Workspace* w);
void Ws_SetSymbolInstName(Workspace* w, const char* name); // cut to the field
const char* Ws_SymbolInstName(const Workspace* w);         // default null
void Ws_SetPrevEditor(Workspace* w, int mode);
int Ws_PrevEditor(const Workspace* w);
void Ws_SetFireNextEqual(Workspace* w, int flag);
int Ws_FireNextEqual(const Workspace* w); // default 1
void Core_SetFireSwapAxes(Workspace* w, int flag); // stored as 0 or 1
int Core_FireSwapAxes(const Workspace* w);        // default 0
void Ws_SetReportOption(Workspace* w, int value);

// NC export origins: a CAM set and a panel set, per kind (1 drill, 2 mill). The unqualified forms
// choose the panel set when the panel editor is current or the NC editor works on the panel's
// data, else the CAM set. Kinds outside 0 to 2 are ignored and read as unset (0, 0).
struct WsPoint {
    int32_t x;
    int32_t y;
};
void Ws_SetNcOriginCam(Workspace* w, int kind, int32_t x, int32_t y);
void Ws_SetNcOriginPanel(Workspace* w, int kind, int32_t x, int32_t y);
void Ws_SetNcOrigin(Workspace* w, int kind, int32_t x, int32_t y);
WsPoint Ws_NcOriginCam(const Workspace* w, int kind);
WsPoint Ws_NcOriginPanel(const Workspace* w, int kind);
WsPoint Ws_NcOrigin(const Workspace* w, int kind);
// The NC editor works on the panel's set of origins in the panel editor and when the NC data says
// it was entered from the panel (Core_Services().panelNcMode).
void Ws_SetNcOriginFlagCam(Workspace* w, int kind, int flag);
void Ws_SetNcOriginFlagPanel(Workspace* w, int kind, int flag);
void Ws_SetNcOriginFlag(Workspace* w, int kind, int flag);
int Ws_NcOriginFlagCam(const Workspace* w, int kind);
int Ws_NcOriginFlagPanel(const Workspace* w, int kind);
int Ws_NcOriginFlag(const Workspace* w, int kind);

