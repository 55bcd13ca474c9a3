#pragma once
// Run: the job on the main form becomes a script of the workstation (one variable per job value,
// then the exec script included), the flag file says "RUN" and the agent ends. The script that
// started the agent finds both once it has ended.
#include <string>

#include "agents/agt_session.h"

// The generated script's text, lines ending in CR LF.
std::string Agt_ScriptText(const AgtSession& s);

// The scan box area chosen on the copper area form as the side of a square box of that area
// (mils for square inches, millimetres for square millimetres); empty for a text none of the
// known areas.
std::string Agt_ScanBoxSide(const std::string& area);

// The Run button: writes the generated script and the flag file and ends the agent; with no
// agent file named it only says so.
void Agt_CmdRun(AgtSession& s);
