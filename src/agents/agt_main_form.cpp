// The main job form's events.
#include "agents/agt_main_form.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "agents/agt_config.h"
#include "agents/agt_files.h"
#include "agents/agt_layout.h"
#include "platform/os/os_path.h"

namespace {

constexpr const char* kNoAgentName = "Agent Name";

struct UnitLabels {
    const char* panel;
    const char* board;
    const char* core;
};
// Indexed by the Units option. With Mils, index 0, the panel size is still labelled in inches
// while board and core are in mils.
constexpr UnitLabels kUnitLabels[] = {{"Inches", "Mils", "Mils"}, {"Inches", "Inches", "Inches"}, {"MMs", "MMs", "MMs"}};

// Only space and tab count, so a line break before a number is not skipped.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The length of the decimal number at the start of p (sign, digits, point, exponent); 0 for none.
size_t numberLength(const char* p)
{
    size_t i = 0, digits = 0;
    if (p[i] == '+' || p[i] == '-')
        ++i;
    // Digits are counted apart from the length so that a sign or a point alone is not taken for a
    // number: "+.5" gives 3, "-." gives 0.
    for (; std::isdigit(static_cast<unsigned char>(p[i])); ++i)
        ++digits;
    if (p[i] == '.') {
        for (++i; std::isdigit(static_cast<unsigned char>(p[i])); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (p[i] == 'e' || p[i] == 'E') {
        // The exponent is tried with a second index and taken only if a digit follows. "1.5e3"
        // gives 5, but "1.5e" and "1.5e+" give 3, leaving the rest as trailing text.
        size_t j = i + 1;
        if (p[j] == '+' || p[j] == '-')
            ++j;
        size_t start = j;
        while (std::isdigit(static_cast<unsigned char>(p[j])))
            ++j;
        if (j > start)
            i = j;
    }
    return i;
}

// Copies just the measured characters, because strtod accepts more than numberLength does. From
// "0x10" only "0" is passed on, giving 0 and not 16.
double numberAt(const char* p, size_t length) { return std::strtod(std::string(p, length).c_str(), nullptr); }

} // namespace

double Agt_LeadingNumber(const std::string& text)
{
    const char* p = text.c_str();
    while (isBlank(*p))
        ++p;
    size_t length = numberLength(p);
    // Text after the number is ignored: "12 Mils" gives 12.
    return length ? numberAt(p, length) : 0.0;
}

bool Agt_ParseNumber(const std::string& text, double* value)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // Empty or blank text ends here, before first is used as a position. On each false return
    // *value is left as it was.
    if (first == std::string::npos)
        return false;
    std::string core = text.substr(first, last - first + 1);
    size_t length = numberLength(core.c_str());
    // The number must fill the trimmed text, so " 2.5 " is accepted and "2.5 mm" refused.
    if (length == 0 || length != core.size())
        return false;
    *value = numberAt(core.c_str(), length);
    return true;
}

void Agt_LoadMainForm(AgtSession& s)
{
    // Replaces the whole form, so texts, checks and combo lists from before are dropped.
    // jobModified is not touched.
    s.main = AgtForm{};
    s.main.texts["AgentName"] = kNoAgentName;
    s.main.labels["PanelUnitsLabel"] = "Inches";
    s.main.labels["BoardUnitsLabel"] = "Mils";
    s.main.labels["CoreSizeLabel"] = "Mils";
    s.main.labels["CopperUnitsLabel"] = "Ounces";
    for (const char* label : {"FingerLengthLabel", "FingerWidthLabel", "AgThicknessLabel"})
        s.main.labels[label] = "Mils";
    s.main.options["Units"] = 0;
    s.main.options["Precision"] = 2;
    // -1 stands for no option chosen.
    s.main.options["SaveReport"] = -1;
    s.unitsIndex = 0;
    s.frontTab = 0;
}

void Agt_SetMainText(AgtSession& s, const std::string& control, const std::string& value)
{
    std::string& text = s.main.texts[control];
    // Writing the same text again must not mark the job as modified.
    if (text == value)
        return;
    text = value;
    if (Agt_IsJobField(control))
        s.jobModified = true;
}

void Agt_SetMainCheck(AgtSession& s, const std::string& control, int32_t state)
{
    // Unlike a text, a check is not compared with its old state: setting it to the same value
    // still marks the job.
    s.main.checks[control] = state;
    // The checks tab's boxes choose the run, not the job's data.
    if (control.rfind("Layers", 0) == 0 || control == "TentedVias" || control == "PrintReport")
        s.jobModified = true;
}

void Agt_ClickMainOption(AgtSession& s, const std::string& group, int index)
{
    const AgtOptionGroup* options = Agt_OptionGroup(group.c_str());
    // An unknown group or an index out of range, -1 included, is ignored, so this cannot clear a
    // selection.
    if (!options || index < 0 || index >= options->count)
        return;
    s.main.options[group] = index;
    if (group == "Units") {
        s.main.labels["PanelUnitsLabel"] = kUnitLabels[index].panel;
        s.main.labels["BoardUnitsLabel"] = kUnitLabels[index].board;
        s.main.labels["CoreSizeLabel"] = kUnitLabels[index].core;
        // Kept in step with the Units option, which Agt_LoadMainForm also sets to 0 in both
        // places.
        s.unitsIndex = static_cast<int16_t>(index);
    }
    s.jobModified = true;
}

void Agt_SetMainComboText(AgtSession& s, const std::string& combo, const std::string& value)
{
    AgtCombo& box = s.main.combos[combo];
    if (box.text == value)
        return;
    box.text = value;
    s.jobModified = true;
}

void Agt_AddMainComboItem(AgtSession& s, const std::string& combo, const std::string& value)
{
    AgtCombo& box = s.main.combos[combo];
    // Copied before the call because AddItemIfNew works on the box itself. Only a changed text
    // marks the job; a longer list alone does not.
    std::string before = box.text;
    AddItemIfNew(box, value);
    if (box.text != before)
        s.jobModified = true;
}

void Agt_CopperWeightLostFocus(AgtSession& s)
{
    double weight = Agt_LeadingNumber(s.main.texts["CopperWeight"]);
    // Both limits are allowed. A missing or non-numeric text reads as 0 and is replaced, while "2
    // oz" passes and stays as typed.
    if (weight >= 0.1 && weight <= 4.0)
        return;
    Agt_SetMainText(s, "CopperWeight", "1.0");
    Agt_Ask(s, "Copper Weight must be between 0.1 and 4.0 Ounces.", AgtButtons::Ok);
}

bool Agt_ConfirmDiscard(AgtSession& s)
{
    // Without unsaved changes no question is asked. Otherwise any answer but OK stops the action.
    if (!s.jobModified)
        return true;
    return Agt_Ask(s, "Changed data had not been saved.\rClick 'OK' to continue without saving.", AgtButtons::OkCancel) ==
           AgtAnswer::Ok;
}

void Agt_CmdNew(AgtSession& s)
{
    if (!Agt_ConfirmDiscard(s))
        return;
    // The form no longer holds the current file's job: a Save must ask before it replaces it.
    s.jobFileOwned = false;
    Agt_ReadSettings(s);
}

void Agt_CmdOpen(AgtSession& s)
{
    if (!Agt_ConfirmDiscard(s))
        return;
    Agt_OpenJobFile(s);
}

void Agt_CmdSave(AgtSession& s) { Agt_SaveJobFile(s); }

void Agt_CmdSaveAs(AgtSession& s)
{
    Agt_AskJobFileName(s);
    Agt_SaveJobFile(s);
}

void Agt_CmdDelete(AgtSession& s)
{
    const std::string& name = s.main.texts["AgentName"];
    // Both are needed: the name for the question, the path for the deletion.
    if (name.empty() || s.agentFilePath.empty()) {
        Agt_Ask(s, "No Agent File Selected.", AgtButtons::Ok);
        return;
    }
    if (Agt_Ask(s, "This will delete the Agent file " + name + ". Are you sure?", AgtButtons::YesNo) != AgtAnswer::Yes)
        return;
    // If the deletion fails, the form and jobFileOwned stay as they were.
    if (!Path_Delete(s.agentFilePath.c_str())) {
        Agt_Fail(s, "Cannot delete " + s.agentFilePath + ": " + std::strerror(errno));
        return;
    }
    s.jobFileOwned = false;
    Agt_ReadSettings(s);
}

void Agt_CmdExit(AgtSession& s)
{
    if (!Agt_ConfirmDiscard(s))
        return;
    // Only sets the flag; nothing is closed here.
    s.ended = true;
}

void Agt_CmdConfigure(AgtSession& s)
{
    s.shown = AgtWindow::Config;
    Agt_ActivateConfig(s);
}

namespace {

void markReport(AgtSession& s, const std::string& value, bool generic)
{
    // The job value and the two menu marks change together, so exactly one of the marks is set.
    s.jobValues["Report"] = value;
    s.main.checks["mnuReportGeneric"] = generic ? 1 : 0;
    s.main.checks["mnuReportCustom"] = generic ? 0 : 1;
    s.jobModified = true;
}

} // namespace

void Agt_CmdReportCustom(AgtSession& s)
{
    // A copy, so a cancelled dialog leaves the stored report alone. The present value is handed to
    // the dialog in path.
    std::string path = s.jobValues["Report"];
    // A front end that supplies no file chooser is treated like a cancelled dialog.
    if (!s.ui.chooseFile || !s.ui.chooseFile(s.ui.context, false, kAgtReportFilter, &path))
        return;
    markReport(s, path, false);
}

void Agt_CmdReportGeneric(AgtSession& s) { markReport(s, "generic", true); }
