#pragma once
// The stop signals: SIGINT and SIGTERM ask the program to end through its normal shut-down.
//
// The handler does only what is safe in a signal handler: it notes the first stop signal in a
// flag and writes a byte into a wake-up pipe, so that a loop blocked waiting for events wakes and
// sees the flag. The program's loops poll Os_StopSignal(). A second stop signal, while the first
// is being honoured, ends the process at once by that signal's default action (the shut-down may
// itself be what hangs). A signal that was ignored when the handlers were installed stays
// ignored (a program started in the background by a shell that ignores SIGINT keeps ignoring it).
#include <csignal>

// Installs the handlers of SIGINT and SIGTERM and forgets any earlier stop; false when a handler
// or the pipe cannot be set up (the signals then keep their earlier handling).
bool Os_InstallStopSignals();
// Puts back the handling the signals had before Os_InstallStopSignals and closes the pipe; the
// noted stop stays readable.
void Os_RemoveStopSignals();
// The number of the first stop signal received since the handlers were installed, 0 when none.
int Os_StopSignal();
// The read end of the wake-up pipe (non-blocking), -1 while no handlers are installed. An event
// loop that waits on descriptors watches it and calls Os_DrainStopSignalPipe when it is readable.
int Os_StopSignalPipe();
void Os_DrainStopSignalPipe();
// Forgets a noted stop signal (tests that raise one).
void Os_ClearStopSignal();
