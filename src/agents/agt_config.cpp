// The configuration form's events.
#include "agents/agt_config.h"

#include <algorithm>

#include "agents/agt_files.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"

namespace {

// Edits working copies of the main form's lists, and the path fields, in s.config. Activation
// copies the lists in, Add and Remove change just the copies, and OK copies them back before
// writing the settings file. Cancel merely switches windows; the next activation overwrites the
// copies. Field texts go through Agt_SetConfigText, which marks the job as changed for the fields
// in kMarkingFields.
constexpr const char* kInstructions =
    "Setup your desired default values in the four tabs of the main application dialog box.  "
    "For the controls that use combo-boxes (drop down lists), use the Add and Remove buttons to set up the list, "
    "then select the desired default value in the list itseff.  "
    "Click 'OK' to save all values, click 'Cancel' to leave the Configure dailog without making changes. ";

// Fields whose change marks the job as changed.
constexpr const char* kMarkingFields[] = {"GeneratedScriptFile", "ExecScriptFile", "CAMexeFile", "CAMJobFile"};

// Both lists keep their entries sorted, so a copy in order is the copy the sorted list makes.
void copyList(const AgtCombo& from, AgtCombo& to) { to = from; }

void fill(AgtCombo& combo, std::initializer_list<const char*> entries, const char* text)
{
    combo = AgtCombo{};
    for (const char* entry : entries)
        AddItemIfNew(combo, entry);
    // The text is not checked against the entries, so callers pass one that is in the list.
    combo.text = text;
}

void emptyMainTexts(AgtSession& s, std::initializer_list<const char*> controls)
{
    for (const char* control : controls)
        Agt_SetMainText(s, control, "");
}

} // namespace

void Agt_SetConfigText(AgtSession& s, const std::string& control, const std::string& value)
{
    std::string& text = s.config.texts[control];
    // Setting the same value again does not mark the job as changed. A control not seen before
    // starts empty, so its first non-empty value counts as a change.
    if (text == value)
        return;
    text = value;
    if (std::find(std::begin(kMarkingFields), std::end(kMarkingFields), control) != std::end(kMarkingFields))
        s.jobModified = true;
}

void Agt_LoadConfig(AgtSession& s)
{
    s.config = AgtForm{};
    s.config.texts["CAMJobFile"] = "CAM Job File";
    s.config.combos["ssColor1"].text = "ssColor1";
    s.config.combos["LaminateType1"].text = "LaminateType1";
    // File names are appended directly, so programDir and folder must already end with a
    // separator.
    const std::pair<const char*, std::string> paths[] = {
        {"CAMexeFile", s.programDir + "trazel32"},
        {"GeneratedScriptFile", s.folder + s.profile->scriptFile},
        {s.profile->iniField, Agt_SettingsPath(s)},
        {"ExecScriptFile", s.folder + "exectVB1.scr"},
    };
    for (const auto& [field, path] : paths) {
        // The form was just emptied, so these calls set jobModified; a successful settings read
        // clears it again.
        Agt_SetConfigText(s, field, path);
        s.config.disabled[field] = true;
    }
}

void Agt_ActivateConfig(AgtSession& s)
{
    for (const char* list : kAgtMainLists)
        copyList(s.main.combos[list], s.config.combos[list]);
    s.config.labels["Label1"] = kInstructions;
}

void Agt_ConfigAdd(AgtSession& s, const std::string& combo)
{
    AgtCombo& box = s.config.combos[combo];
    double number = 0;
    // Only the two panel sizes must be numeric. The parsed number is dropped: the list is given
    // the text as typed.
    if ((combo == "PanelSizeX1" || combo == "PanelSizeY1") && !Agt_ParseNumber(box.text, &number)) {
        Agt_Ask(s, "Sorry, we need a number here.", AgtButtons::Ok);
        return;
    }
    AddItemIfNew(box, box.text);
}

void Agt_ConfigRemove(AgtSession& s, const std::string& combo)
{
    AgtCombo& box = s.config.combos[combo];
    auto selected = std::find(box.entries.begin(), box.entries.end(), box.text);
    // Reached for an empty list and also for typed text that matches no entry.
    if (selected == box.entries.end()) {
        Agt_Ask(s, "Nothing Selected or list is empty", AgtButtons::Ok);
        return;
    }
    box.entries.erase(selected);
    // Picked after the erase, so the first remaining entry shows: removing 24.0 from 12.0, 24.0
    // and 32.0 leaves 12.0 as the text.
    box.text = box.entries.empty() ? std::string() : box.entries.front();
}

void Agt_ConfigOk(AgtSession& s)
{
    // The settings text is built from s.main, so the lists go back before the write.
    for (const char* list : kAgtMainLists)
        copyList(s.config.combos[list], s.main.combos[list]);
    Agt_WriteSettings(s);
    s.shown = AgtWindow::Main;
}

void Agt_ConfigCancel(AgtSession& s) { s.shown = AgtWindow::Main; }

void Agt_ConfigRestore(AgtSession& s)
{
    // Texts, checks and options are restored straight on the main form, while the four lists below
    // change in the working copies and reach it with OK.
    emptyMainTexts(s, {"AgentName", "CoName", "CoStreetAddress", "CoAddress2ndline", "CoCity", "CoState", "CoZip",
                       "CoCountry", "CoPhone"});
    Agt_ClickMainOption(s, "Units", 0);
    Agt_ClickMainOption(s, "Precision", 1);
    Agt_SetMainCheck(s, Agt_LayerBox(0), 1);
    fill(s.config.combos["PanelSizeX1"], {"12.0", "24.0", "26.5", "32.0"}, "24.0");
    fill(s.config.combos["PanelSizeY1"], {"18.0", "24.0", "32.0"}, "32.0");
    fill(s.config.combos["ssColor1"], {"Red", "White", "Blue", "Green"}, "White");
    emptyMainTexts(s, {"BoardThickness", "CoreSize", "CopperWeight"});
    fill(s.config.combos["LaminateType1"], {"The same old green stuff", "FR4"}, "The same old green stuff");
    emptyMainTexts(s, {"NoAgTopFingers", "NoAgBotFingers", "FingerLength", "FingerWidth", "AgThickness"});
    Agt_SetMainCheck(s, "TentedVias", 1);
    Agt_SetMainCheck(s, "PrintReport", 0);
    Agt_ClickMainOption(s, "SaveReport", 0);
    emptyMainTexts(s, {"OperName", "JobNumber", "JobRevision", "CustName", "CustContact", "CustAddress",
                       "Cust2ndLineAddress", "CustCity", "CustState", "CustZip", "CustCountry", "CustPhone", "CustFax",
                       "CustEmail"});
}
