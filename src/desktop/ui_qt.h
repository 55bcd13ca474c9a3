#pragma once
// The desktop backend: Qt6 Widgets show the window system's windows (ui_backend.h).
//
// Every top-level window becomes a Qt main window whose central widget is its client area; a
// child window becomes a widget inside its parent's client area. A client area shows the window's
// pixel buffer (its class background until something is drawn). Qt's key, mouse, resize, state
// and close events become the window system's input and messages; Qt's own events are processed
// inside the window system's message loops (Ui_PeekMessage, Ui_GetMessage), so modal loops run
// nested on top of them. The program runs on Qt's thread.
//
// Start-up: when Ui_ChooseBackend answers Desktop, main calls UiQt_Install before the first window
// is made; at the end, after the message loop, UiQt_Uninstall.

// Starts Qt (argc and argv as main got them; Qt keeps them for its whole life and takes out its
// own options) and installs the desktop backend. 1 on success, 0 when it was installed already.
// Qt ends the process when it finds no display: call it only when Ui_ChooseBackend chose Desktop.
int UiQt_Install(int* argc, char** argv);

// Ends the window system (Ui_Shutdown: every window is destroyed), closes Qt and puts the headless
// backend back.
void UiQt_Uninstall();

bool UiQt_IsInstalled();
