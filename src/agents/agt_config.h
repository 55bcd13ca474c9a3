#pragma once
// The configuration form: the defaults of the main form's four lists and the paths of the
// agent's working files. It edits working copies of the lists; only OK hands them back to the
// main form and writes the settings file.
#include <string>

#include "agents/agt_session.h"

// Load: the path fields set (and disabled), the other fields at their design texts.
void Agt_LoadConfig(AgtSession& s);
// Activate: the lists copied from the main form, the instructions set.
void Agt_ActivateConfig(AgtSession& s);
void Agt_SetConfigText(AgtSession& s, const std::string& control, const std::string& value);
// Add and Remove for one of the four lists (named as on the main form).
void Agt_ConfigAdd(AgtSession& s, const std::string& combo);
void Agt_ConfigRemove(AgtSession& s, const std::string& combo);
void Agt_ConfigOk(AgtSession& s);
void Agt_ConfigCancel(AgtSession& s);
void Agt_ConfigRestore(AgtSession& s);
