#pragma once
// The agents' start-up (StartAgent): the flag file reset to "EXIT", the configuration form's
// default paths, the settings file read into the main form, the main form shown.
//
// The agents' files live in the per-user folder of the agents (Pref_AgentDir), since the program
// folder is shared and not the user's to write. A first start copies the settings file shipped
// beside the program into it.
#include <string>

#include "agents/agt_session.h"

// Starts a session of the agent. The session has ended (s.ended, with exit code 1) when the flag
// file could not be written or the settings file could not be read.
void StartAgent(AgtSession& s, AgtKind kind, const std::string& programDir, const std::string& folder, const AgtUi& ui);

// The flag file's words.
inline constexpr const char* kAgtFlagExit = "EXIT";
inline constexpr const char* kAgtFlagRun = "RUN";
// Writes the flag file: the word and a line break. False after a report when it cannot.
bool Agt_WriteFlag(AgtSession& s, const char* word);
