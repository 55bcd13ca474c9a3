#pragma once
// Registers the shell's side of the design file's settings block: the shown state of the status
// bar, tool bar, layer bar and panner, the File Extensions settings, the default folders, the view
// and the indicators (designfile/dsn_shell.h). Called once at start-up.
void App_RegisterDesignFileShell();
