#pragma once
// The close request of the main window and its destruction, in their fixed orders.
struct UiWindow;
struct Workspace;

namespace app_close {

// Stops macro recording; refuses (0) while a macro runs or is suspended or when the user keeps
// the window; 1 when the window may close.
int CloseRequest(Workspace* w);
// The destruction sequence (once per window): placement, recent files, macro keys, printer, tool
// windows, panel context, device context, timer, menus, message-filter hook, help, macro-play
// slot, then the quit request with code 0.
void Destroy(UiWindow* window, Workspace* w);

} // namespace app_close
