#pragma once
// The informational dialogs: the start-up banner, the About box (command 904) and Info Status
// (command 560). They show and change nothing of the design.
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

// The banner "BannerDlg", modal to the main window: closes by itself after 3 seconds, or at once
// with its OK button (1004) or Enter; the keyboard focus then goes back to the main window.
void Banner_Show(UiWindow* mainWindow, void* instance);
constexpr int kBannerSeconds = 3;

// Command 904: status prompt 300/1, the About box "ABOUT_DLG", the command's done flag set.
constexpr int kCmdHelpAbout = 904; // Help > About
void About_Command(Workspace* w);

// Command 560: the Info Status dialog "INFO_DLG" with version, build, design file, unit, memory in
// use and the design's extents.
constexpr int kCmdInfoStatus = 560; // Info > Status
void Info_StatusCommand(Workspace* w);

// A memory size as Info Status shows it: below 1,024 the number; below 1,024,000 kilobytes
// ("%0.0lfK" of bytes / 1,024); below 1,024,000,000 "M" of bytes / 1,024,000; otherwise "G" of
// bytes / 1,024,000,000. The M and G divisors are 1,024,000 and 1,024,000,000, not powers of
// 1,024.
std::string Info_FormatBytes(uint64_t bytes);
