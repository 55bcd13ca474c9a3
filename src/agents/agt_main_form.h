#pragma once
// The main job form's events: edits with their reactions, the unit switch, the copper-weight
// check and the commands of its buttons and File menu.
#include <string>

#include "agents/agt_session.h"

// The form as its load leaves it: captions, "Agent Name", "Mils" and "0.01" selected.
void Agt_LoadMainForm(AgtSession& s);

// Edits made by the user or by a file being read: each runs the control's own reaction.
void Agt_SetMainText(AgtSession& s, const std::string& control, const std::string& value);
void Agt_SetMainCheck(AgtSession& s, const std::string& control, int32_t state);
void Agt_ClickMainOption(AgtSession& s, const std::string& group, int index);
void Agt_SetMainComboText(AgtSession& s, const std::string& combo, const std::string& value);
void Agt_AddMainComboItem(AgtSession& s, const std::string& combo, const std::string& value);
// CopperWeight lost the focus: a weight outside 0.1 to 4.0 ounces becomes "1.0", with a message.
void Agt_CopperWeightLostFocus(AgtSession& s);

// The unsaved-changes question: true when the action may go on.
bool Agt_ConfirmDiscard(AgtSession& s);

void Agt_CmdNew(AgtSession& s);
void Agt_CmdOpen(AgtSession& s); // File > Open and Browse
void Agt_CmdSave(AgtSession& s);
void Agt_CmdSaveAs(AgtSession& s);
void Agt_CmdDelete(AgtSession& s);
void Agt_CmdExit(AgtSession& s); // File > Exit, Exit and the window's close box
void Agt_CmdConfigure(AgtSession& s);
// Pricora's Report menu: the job's report is a template the user picks, or the generic one.
void Agt_CmdReportCustom(AgtSession& s);
void Agt_CmdReportGeneric(AgtSession& s);
inline constexpr const char* kAgtReportFilter = "Report File(*.pcb;*.cam)|*.pcb;*.cam";

// The number at the start of a text as the forms read it: blanks skipped, the longest decimal
// number there; 0 when the text does not start with one.
double Agt_LeadingNumber(const std::string& text);
// A text that is a decimal number as a whole (sign, digits, point, exponent); false otherwise.
bool Agt_ParseNumber(const std::string& text, double* value);
