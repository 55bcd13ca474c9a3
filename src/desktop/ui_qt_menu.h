#pragma once
// The desktop backend's menu bars: a window's menu (platform/ui/ui_menu.h) becomes the Qt menu bar
// of its frame. Opening a pop-up sends kWmInitMenuPopup first, so the program greys and checks its
// items; choosing an item posts kWmCommand. Called by main after UiQt_Install.
void UiQt_InstallMenus();
