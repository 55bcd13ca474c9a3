#pragma once
// The view's selection-filter texts (D-codes, tool references, tab ids) and the shell's services
// of the area-selection mode: the texts' operations, the tool bar's Filter button alone, group
// selection, the status prompt and the selection drawing.
#include <cstdint>

struct Workspace;

constexpr int kFilterTextSize = 80; // 79 characters and the terminator
constexpr int32_t kOpSetDcodeText = 10165;   // "setbydcode@"
constexpr int32_t kOpSetToolRefText = 10880; // "setbytoolref@"
constexpr int32_t kOpSetTabIdText = 10881;   // "setbytabid@"

// The texts of the workspace's view; empty until set. Never null for a workspace.
const char* App_DcodeFilterText(Workspace* w);
void App_ClearDcodeFilterText(Workspace* w);
const char* App_ToolRefFilterText(Workspace* w);
const char* App_TabIdFilterText(Workspace* w);

// Registers the three operations, the tool bar's view of the texts and the area-selection hooks.
void App_RegisterAreaSelect();
