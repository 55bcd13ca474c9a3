#pragma once
// Defaults of the workspace's plain-data blocks. Each reset keeps the pointers of the block that
// other modules made (the view's selection lists, pick filter and current padstack) and sets
// every other field to its default.
#include "core/app_workspace.h"

constexpr int32_t kWsMil = 12700;
constexpr int32_t kWsMm = 500000;

// The defaults, then the three preferences of section "Preferences": "ExplodeCustomsMode" (0 when
// its value starts with "0"), "DisplayPinSize" and "DisplaySymDrillSize" (mils, default "50").
// Clears the modified flags. Nothing for a workspace without settings.
void Ws_InitSettings(Workspace* w);
void Ws_ClearModifiedFlags(Workspace* w);
void Ws_InitView(Workspace* w);
void Ws_ResetMouse(Workspace* w);
void Ws_InitCommandState(Workspace* w);
// Window block: the handles and colours given, every other handle null.
void Core_InitWindowBlock(WsWindowBlock* block, UiWindow* mainWindow, void* instance, void* deviceContext,
                        uint32_t background, uint32_t foreground);
