#pragma once
// What the test point commands ask of the shell: Add Test Points' information box is the query
// box, and the tool bar's Filter button opens the selection filter dialog.

// Fills the test point commands' services and the shell's Filter button (start-up).
void App_RegisterTestPointServices();
