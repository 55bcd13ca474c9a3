#pragma once
// The message a top-level window gets when a section of the system's settings changed (the
// device list among them), kept apart from ui_messages.h so that only its few readers see it.
#include <cstdint>

constexpr uint32_t kWmWinIniChange = 0x001A; // lParam: the changed section's name, or 0
