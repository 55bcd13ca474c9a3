#pragma once
// The measure read-out as the user sees it (the presenter of the measure commands' information
// box): while the box is open, each change puts the distance with its offsets on the status line,
// and a finished measurement also shows them in a small message box. Lengths are in the unit the
// box names (millimetres, else inches).
struct MeasInfoBox;
struct Workspace;

void App_ShowMeasureReadout(Workspace* w, const MeasInfoBox* box);
