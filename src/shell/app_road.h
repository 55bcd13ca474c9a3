#pragma once
// Puts the command road in place for the running program: the shell's services that the road, the
// editor menus, the title and the editor switches provide (input routing, menus, pop-up state,
// title), the road's hooks into the menus and the status line, and the handlers of the view
// commands and editor switches. Entries another subsystem filled already are kept. Called by the
// program's entry before App_Main.
void App_InstallRoad();
