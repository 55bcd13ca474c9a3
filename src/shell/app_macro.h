#pragma once
// Puts the macro player and recorder into the shell: the request slot and the play request of the
// start-up and main window, the recording's stop at close, the function-key assignments for the
// command road's key router, the Macro menu's commands, the script's command dispatch and the
// recorder's version stamp, and the menus' recording and suspension queries. Entries of the shell
// services, hooks and menu queries that someone registered already are kept, so a test may
// register its own first.
void App_RegisterMacroPlayer();
