#pragma once
// Test support of the start-up: a probe called with the number of each start-up step as the step
// begins (1 to 32, in the order they run), and the reset of the program-wide state between two
// starts in one process. The product never sets a probe.

using AppStartupProbe = void (*)(int step);
void App_SetStartupProbe(AppStartupProbe probe);

// Frees the workspace that a start made (the program itself never frees it) and forgets the
// program-wide state, the command line and the stand-in notes.
void App_ResetForTests();
