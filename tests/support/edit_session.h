#pragma once
// One editing session over the fixture design (design_fixture.h), driven through the command road
// as a user drives the generic edit command: Move, Copy x3, Rotate 90, Rotate 30, Mirror X and Y,
// Delete, a vertex move and a segment move. Each step is one command from its start to its end;
// the canonical dump after each step has its golden file tests/data/edit/session_<n>.txt
// (TRAZEL_UPDATE_GOLDENS=1 writes them anew).
#include <functional>
#include <string>

struct Workspace;

// The registrations the session needs below the shell: selections, selection modes, options, the
// generic command, snap operations and the transform replays (after Fixture_Build, which clears
// the journal's kinds).
void EditSession_Register();
// A deterministic start: object snap off in every editor, free drag constraint, edit options at
// their defaults.
void EditSession_Prepare(Workspace* w);
// Runs the session; after each step `stepDone` gets the step's name. Returns the step count.
int EditSession_Run(Workspace* w, const std::function<void(const char*)>& stepDone);
const char* EditSession_StepName(int step); // 1-based
std::string EditSession_Dump(Workspace* w);
// The golden dump of step n; with TRAZEL_UPDATE_GOLDENS set, `actual` is written as it first.
std::string EditSession_Golden(int step, const std::string& actual);
// The same for the sessions of tests/data/edit/<stem>_<n>.txt.
std::string EditSession_GoldenOf(const std::string& stem, int step, const std::string& actual);
