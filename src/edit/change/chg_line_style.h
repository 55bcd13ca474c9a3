#pragma once
// The line style Change commands of the custom-aperture editor (Width 331, End Cap 980, Polarity
// 332): the selection frame (chg_frame.h) with layer objects only; the finished selection opens
// LINE_DLG, whose OK sets one property of the workspace's current drawing attribute (10278 the
// width, 10279 round ends, 10280 positive polarity) and then gives that property to every
// selected layer object (10282 with the property, one undo step); Cancel runs 10281, which only
// lets the selection go.
#include <cstdint>

struct Workspace;

constexpr int32_t kChgCmdLineWidth = 331;
constexpr int32_t kChgCmdLineEndCap = 980;
constexpr int32_t kChgCmdLinePolarity = 332;

constexpr int32_t kOpLineWidth = 10278;    // "EdCap_Width@" (width)
constexpr int32_t kOpLineEndCap = 10279;   // "EdCap_EndCap@" (round flag)
constexpr int32_t kOpLinePolarity = 10280; // "EdCap_Polarity@" (positive flag)
constexpr int32_t kOpLineCancel = 10281;   // "EdCap_Cancel@"
constexpr int32_t kOpLineApply = 10282;    // "EdCap_Ok@" (property 1 to 3)

// Property 1 width, 2 round ends, 3 polarity.
// 10278 to 10280: the current drawing attribute's property; 1, or 0 without a workspace.
int Edit_SetCurrentAttrOp(Workspace* w, int property, int32_t value);
// 10282 (property 1 to 3) and 10281 (any other): see above. 1 when objects changed.
int Edit_ApplyAttrToSelectionOp(Workspace* w, int property);

// The interactive handler (kind 1 width, 2 end cap, 3 polarity).
void Chg_LineStyleCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int kind);
// LINE_DLG for the kind: kIdOk after OK (the property's operation has run), 0 after Cancel.
int Chg_LineDialog(Workspace* w, int kind);

// Registers the commands and the operations with the road.
void Chg_RegisterLineStyle();
