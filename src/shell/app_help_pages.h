#pragma once
// The help: HTML pages installed in the program folder's help/ folder (index.html the contents),
// opened with the desktop's handler for web pages (Cmd_DesktopOpener). Help requests (F1, Help >
// Contents, Help > Hot Keys, the help of a suspended command) name a page by a help id; an id the
// pages do not cover has no topic. Headless, when a page is missing, or when the handler cannot be
// started, a message box says where the help pages are instead.
#include <cstdint>

// The page of a help id ("hotkeys.html"), or null when no page covers it.
const char* App_HelpPageOf(int32_t id);

// Fills the command road's help entries: the topic of an id and the viewer.
void App_RegisterHelpPages();
