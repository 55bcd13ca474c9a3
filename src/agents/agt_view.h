#pragma once
// The agents' forms as dialogs of the dialog framework, which the window system shows on the
// desktop (or answers headless). The main form and the configuration form take turns, one at a
// time, as the main form hides while the configuration form is up.
#include "agents/agt_session.h"

// Message boxes and file dialogs through the window system.
AgtUi Agt_WindowUi();
// Shows the session's forms until the agent ends.
void Agt_RunView(AgtSession& s);
