#pragma once
// The agents' programs: the window system chosen (headless with "-headless" or without a display,
// else the Qt desktop, whose library stands beside the program), the agent started in its
// per-user folder, its forms shown until it ends.
//
// A headless run starts the agent (the flag file says "EXIT", the settings are read) and leaves
// the job form by Exit: a batch caller learns whether the agent can start, and nothing else
// changes. Every message box of a headless run is written to standard error.
//
// The exit code: 0, or 1 when the agent ended after a reported file error (its folder, flag file,
// settings or a job file could not be read or written) or the desktop could not be loaded.
#include "agents/agt_session.h"

int Main_RunAgent(AgtKind kind, int argc, char** argv);
