#pragma once
// The settings file and the job files: their line syntax, the reading of a setting line into the
// forms (ApplySettingLine) and the writers.
//
// A file is plain text; lines end in CR LF when written, and CR LF, LF or CR end them when read.
// Its first line that is neither blank nor a comment ("'") must be the header, and a line that is
// neither must follow it. Section lines ("[") only group lines for people. Every other line is a
// key, "=" and a value, both trimmed of blanks.
//
// A check or choice value that is empty or not a number changes nothing (an earlier writer wrote
// "key=" for an empty entry, and such a file must not stop the agent); a held one is still held.
// Where no option is chosen a choice is written as 0, which selects nothing when read.
#include <string>
#include <string_view>

#include "agents/agt_session.h"

// The most bytes a settings or job file may hold; a longer one is refused as not of this agent.
inline constexpr size_t kAgtFileMax = 1u << 20;

// Applies one setting line to the forms and jobValues.
void ApplySettingLine(AgtSession& s, std::string_view line);

// Reads a file's text: false (nothing applied) when its header is not `header`.
bool Agt_ApplyText(AgtSession& s, const std::string& text, const char* header);

// The texts the writers write.
std::string Agt_SettingsText(const AgtSession& s);
std::string Agt_JobText(const AgtSession& s);

// ReadINIFile: reads the settings file into the forms; refused or failing files are reported.
void Agt_ReadSettings(AgtSession& s);
// SaveAgentFile with "INI": writes the settings file whole.
void Agt_WriteSettings(AgtSession& s);
// OpenAgentFile, AskAgentFileName and SaveAgentFile with "Agent".
void Agt_OpenJobFile(AgtSession& s);
void Agt_AskJobFileName(AgtSession& s);
void Agt_SaveJobFile(AgtSession& s);

// The filter of the job files' dialog.
inline constexpr const char* kAgtJobFilter = "Agent File(*.agt)|*.agt";
