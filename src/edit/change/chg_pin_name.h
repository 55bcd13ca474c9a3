#pragma once
// Pin Number (command 314, "edit_pin@", Part editor): the pins of the part being edited are named
// by clicking them in turn with a running name that counts up from "1". A pin that already
// carries the name takes the picked pin's old one, so names stay unique. The running name shows at
// the cursor and in the tool bar's Pin: field, where the user may type another; no journal entry
// is made, but the part is marked changed.
#include <cstdint>

struct Workspace;

constexpr int32_t kChgCmdPinName = 314;

void Chg_PinNameCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Chg_RegisterPinNameCommand();
