// The check option forms and Pricora's report choice, driven headless: what OK stores and writes,
// what Cancel keeps, the unit labels by the job's unit, and the menu's check marks.
#include "agents/agt_check_forms.h"
#include "agents/agt_keys.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"
#include "agents/agt_run.h"
#include "agt_fixture.h"

namespace {

// Drives Rulora's check option forms and Pricora's report commands through the functions behind
// the buttons, with no window. A test starts a session on a settings file, edits the held control
// values in s_.checks, then calls OK or Cancel. It compares three places a value can reach: the
// job values, the settings file and the generated script. The report tests queue file names in the
// driver d_ to answer the file dialog, then look at the stored report and the two menu marks.
class CheckFormTest : public AgentTest {
protected:
    void open(const char* button)
    {
        // The assertion leaves only this helper when it fails, and the calling test runs on.
        Agt_OpenCheckForm(s_, button);
        ASSERT_EQ(s_.shown, AgtWindow::CheckForm) << button;
    }
    bool settingsHave(const std::string& line) const
    {
        // The line breaks on both sides make this a whole-line match, so "CopFind=9" is not found
        // in "CopFind=9.5".
        return read(Agt_SettingsPath(s_)).find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

TEST_F(CheckFormTest, EveryButtonOpensItsFormAndEveryKeyHasAControl)
{
    startFull();
    EXPECT_EQ(Agt_CheckForms().size(), 12u);
    for (const AgtCheckRow& row : Agt_CheckRows()) {
        // Rows without a button open no form.
        if (!row.button)
            continue;
        const AgtCheckForm* form = Agt_CheckFormOf(row.button);
        ASSERT_NE(form, nullptr) << row.button;
        for (const AgtCheckControl& c : form->controls)
            EXPECT_NE(Agt_FindKey(c.key, true), nullptr) << c.key;
        // All forms are opened in one session, so each Cancel must bring back the main window
        // before the next one opens.
        open(row.button);
        EXPECT_EQ(s_.checkForm, form->name);
        Agt_CheckFormCancel(s_);
        EXPECT_EQ(s_.shown, AgtWindow::Main);
    }
}

TEST_F(CheckFormTest, FormsShowTheirDesignValuesBeforeAnyIsLoaded)
{
    // A header with nothing after it is not accepted as settings, so no entry reaches the controls
    // and they show what the forms were built with. An option of -1 is a group with nothing
    // chosen.
    writeSettings("[Rulora INI]\r\n");
    start();
    EXPECT_EQ(s_.checks.texts["MaskSlivSize"], "8.0");
    EXPECT_EQ(s_.checks.texts["AcidAngle"], "45.0");
    EXPECT_EQ(s_.checks.options["MaskSlivLay"], 0);
    EXPECT_EQ(s_.checks.options["AcidLay"], -1);
    EXPECT_EQ(s_.checks.texts["Trk2TrkClear"], "Text1");
    EXPECT_EQ(s_.checks.checks["Trk2Trk"], 0);
}

TEST_F(CheckFormTest, OkWithTheSizeEmptiedStoresAndWritesAnEmptyText)
{
    startFull();
    open("MaskSliv");
    s_.checks.texts["MaskSlivSize"] = "";
    Agt_CheckFormOk(s_);
    EXPECT_EQ(s_.shown, AgtWindow::Main);
    EXPECT_EQ(s_.jobValues["MaskFind"], "");
    // Indexing jobValues yields an empty text for a missing key too, so the written line is what
    // proves that the empty value was stored.
    EXPECT_TRUE(settingsHave("MaskFind=")) << read(Agt_SettingsPath(s_));
}

// One choice made on a form: option is the index within the group, stored the text expected under
// key in the job values.
struct ChoiceCase {
    const char* button;
    const char* group;
    int option;
    const char* key;
    const char* stored;
};

TEST_F(CheckFormTest, OptionGroupsStoreTheirNumber)
{
    // NetMethod stores the index itself, while the other groups here store the index plus one:
    // AcidLay option 3 becomes "4". No choice, -1, is stored as an empty text.
    const ChoiceCase cases[] = {
        {"NetCheck", "NetMethod", 1, "NetMethod", "1"},
        {"NetCheck", "NetMethod", 0, "NetMethod", "0"},
        {"SoldBridges", "SolderFix", 1, "SoldRepair", "2"},
        {"SoldBridges", "SolderFix", -1, "SoldRepair", ""},
        {"AcidTraps", "AcidLay", 3, "AcidSrch", "4"},
        {"DRC", "ClearLay", 2, "DRCClearLay", "3"},
        {"DRC", "AnnRingLay", 0, "DRCPadLay", "1"},
    };
    for (const ChoiceCase& c : cases) {
        startFull();
        open(c.button);
        s_.checks.options[c.group] = c.option;
        Agt_CheckFormOk(s_);
        EXPECT_EQ(s_.jobValues[c.key], c.stored) << c.group << " " << c.option;
        // A choice stored as empty may stand in the file as 0 or as nothing.
        EXPECT_TRUE(settingsHave(std::string(c.key) + "=" + (*c.stored ? c.stored : "0")) ||
                    settingsHave(std::string(c.key) + "="))
            << c.key;
    }
}

TEST_F(CheckFormTest, CancelKeepsTheEntriesAndALaterOkStoresTheEdits)
{
    startFull();
    open("CopSliv");
    s_.checks.texts["CopSlivSize"] = "9.5";
    s_.checks.checks["CopRemove"] = 0;
    // Cancel leaves the job values and the file alone but does not undo the controls, which is why
    // 9.5 is still there on reopening.
    Agt_CheckFormCancel(s_);
    EXPECT_EQ(s_.jobValues["CopFind"], "4");
    EXPECT_EQ(s_.jobValues["CopRemOld"], "1");
    EXPECT_TRUE(settingsHave("CopFind=4"));
    open("CopSliv");
    EXPECT_EQ(s_.checks.texts["CopSlivSize"], "9.5");
    Agt_CheckFormOk(s_);
    EXPECT_EQ(s_.jobValues["CopFind"], "9.5");
    // The check box was cleared before the Cancel and not touched again, so its 0 comes from the
    // edit that was kept.
    EXPECT_EQ(s_.jobValues["CopRemOld"], "0");
    EXPECT_TRUE(settingsHave("CopFind=9.5"));
}

// Every one of the DRC form's 33 controls lands under its own key, in the run's script too; a rule
// switched off keeps its value and filter.
TEST_F(CheckFormTest, DrcOkStoresEveryControlUnderItsKey)
{
    startFull();
    open("DRC");
    const AgtCheckForm& form = *Agt_CheckFormNamed("frmDRC");
    ASSERT_EQ(form.controls.size(), 33u);
    // The number counts positions in the form, whatever the kind of control, so both loops must
    // raise it before looking at the kind. Every text gets a value of its own, such as "v2" for
    // the second control, and a value stored under a neighbour's key would show.
    int n = 0;
    for (const AgtCheckControl& c : form.controls) {
        const AgtKeyRow& row = *Agt_FindKey(c.key, true);
        ++n;
        if (row.kind == AgtKeyKind::HeldText)
            s_.checks.texts[row.control] = "v" + std::to_string(n);
        else if (row.kind == AgtKeyKind::HeldCheck)
            s_.checks.checks[row.control] = n % 2;
    }
    // Overrides what the loop gave this box, so its key DRCT2T is left out of the second loop and
    // checked separately. The rule's own value must still be stored as "v2".
    s_.checks.checks["Trk2Trk"] = 0;
    Agt_CheckFormOk(s_);
    n = 0;
    for (const AgtCheckControl& c : form.controls) {
        const AgtKeyRow& row = *Agt_FindKey(c.key, true);
        ++n;
        if (row.kind == AgtKeyKind::HeldText) {
            EXPECT_EQ(s_.jobValues[c.key], "v" + std::to_string(n)) << c.key;
        } else if (row.kind == AgtKeyKind::HeldCheck && std::string(c.key) != "DRCT2T") {
            EXPECT_EQ(s_.jobValues[c.key], n % 2 ? "1" : "0") << c.key;
        }
    }
    EXPECT_EQ(s_.jobValues["DRCT2T"], "0");
    EXPECT_EQ(s_.jobValues["DRCTrk2Trk"], "v2");
    EXPECT_NE(Agt_ScriptText(s_).find("\r\nDRCTrk2TrkAp$ = \"v3\"\r\n"), std::string::npos);
}

struct UnitCase {
    int units;
    const char* button;
    const char* label;
    const char* text;
};

TEST_F(CheckFormTest, ActivateSetsTheUnitLabelsFromTheJobsUnit)
{
    // Units 0, 1 and 2 are mils, inches and millimetres. Areas read "sq inch" for both mils and
    // inches, and the angle label reads "Degrees" even with millimetres.
    const UnitCase cases[] = {
        {2, "CopperArea", "Res", "MMs"},      {2, "CopperArea", "Label5", "MMs"},
        {2, "CopperArea", "Label3", "sq MMs"}, {0, "CopperArea", "Res", "Mils"},
        {0, "CopperArea", "Label3", "sq inch"}, {1, "CopperArea", "Label3", "sq inch"},
        {1, "DRC", "DRCUnit", "(inches)"},    {1, "DRC", "AnnRingLabel", "Annular Ring (inch)"},
        {2, "DRC", "DRCUnit", "(MMs)"},       {0, "DRC", "AnnRingLabel", "Annular Ring (mil)"},
        {1, "DrillCheck", "HoleClear", "Inches"}, {2, "AcidTraps", "TrapLabel", "MMs"},
        {2, "AcidTraps", "AcidAngleLabel", "Degrees"},
    };
    for (const UnitCase& c : cases) {
        startFull();
        // The unit is chosen first because the labels are set when the form is activated.
        Agt_ClickMainOption(s_, "Units", c.units);
        open(c.button);
        EXPECT_EQ(s_.checks.labels[c.label], c.text) << c.button << " " << c.units;
    }
}

TEST_F(CheckFormTest, AUnitIndexOutOfRangeLeavesTheLabels)
{
    startFull();
    open("DRC");
    // The full settings select inches, so opening the form wrote "(inches)". Index 3 has no unit,
    // and activating again must keep that text.
    s_.unitsIndex = 3;
    Agt_ActivateCheckForm(s_, *Agt_CheckFormNamed("frmDRC"));
    EXPECT_EQ(s_.checks.labels["DRCUnit"], "(inches)");
}

TEST_F(CheckFormTest, PricoraHasNoOptionForms)
{
    startFull(AgtKind::Pricora);
    Agt_OpenCheckForm(s_, "DRC");
    EXPECT_EQ(s_.shown, AgtWindow::Main);
}

class ReportTest : public AgentTest {
protected:
    void SetUp() override
    {
        std::string settings = AgtTest_FullSettings();
        // The 12 characters replaced are the length of "[Rulora INI]"; under that header Pricora
        // would not take the file.
        settings.replace(settings.find("[Rulora INI]"), 12, "[Pricora INI]");
        writeSettings(settings, AgtKind::Pricora);
        start(AgtKind::Pricora);
        // A fatal failure in SetUp skips the test body, so every report test begins from
        // "generic".
        ASSERT_EQ(s_.jobValues["Report"], "generic");
    }
};

TEST_F(ReportTest, CustomOpensWithTheCurrentValueAndTakesTheChosenTemplate)
{
    // Cleared so that the flag checked at the end can come only from this command.
    s_.jobModified = false;
    d_.files.push_back("/t/quote.cam");
    Agt_CmdReportCustom(s_);
    ASSERT_EQ(d_.presets.size(), 1u);
    // The dialog is opened with the report value in force before the choice.
    EXPECT_EQ(d_.presets[0], "generic");
    EXPECT_EQ(d_.filters[0], "Report File(*.pcb;*.cam)|*.pcb;*.cam");
    EXPECT_EQ(s_.jobValues["Report"], "/t/quote.cam");
    EXPECT_EQ(s_.main.checks["mnuReportCustom"], 1);
    EXPECT_EQ(s_.main.checks["mnuReportGeneric"], 0);
    EXPECT_TRUE(s_.jobModified);
}

TEST_F(ReportTest, CancelledCustomChangesNothing)
{
    s_.jobModified = false;
    // No file name is queued, which the driver treats as a cancelled dialog.
    Agt_CmdReportCustom(s_);
    EXPECT_EQ(d_.fileDialogs, 1);
    EXPECT_EQ(s_.jobValues["Report"], "generic");
    // Uses count because indexing would create the entry; the mark must never have been set.
    EXPECT_EQ(s_.main.checks.count("mnuReportCustom"), 0u);
    EXPECT_FALSE(s_.jobModified);
}

TEST_F(ReportTest, GenericAfterCustomIsSavedWithTheJob)
{
    d_.files.push_back("/t/quote.pcb");
    Agt_CmdReportCustom(s_);
    Agt_CmdReportGeneric(s_);
    EXPECT_EQ(s_.jobValues["Report"], "generic");
    EXPECT_EQ(s_.main.checks["mnuReportGeneric"], 1);
    EXPECT_EQ(s_.main.checks["mnuReportCustom"], 0);
    const std::string job = folder() + "q.agt";
    // The first queued name answered the report dialog, this one answers Save As.
    d_.files.push_back(job);
    Agt_CmdSaveAs(s_);
    EXPECT_NE(read(job).find("\r\nReport=generic\r\n"), std::string::npos) << read(job);
}

TEST_F(ReportTest, OpeningAJobWithATemplateLeavesTheMarks)
{
    Agt_CmdReportGeneric(s_);
    const std::string job = folder() + "t.agt";
    write(job, "[Pricora]\r\nReport=/t/x.pcb\r\n");
    // With the flag still set, Open would first ask about unsaved changes.
    s_.jobModified = false;
    d_.files.push_back(job);
    Agt_CmdOpen(s_);
    EXPECT_EQ(s_.jobValues["Report"], "/t/x.pcb");
    // Opening the job changes the report value but not the menu marks, so Generic stays marked
    // beside a template path.
    EXPECT_EQ(s_.main.checks["mnuReportGeneric"], 1);
    EXPECT_EQ(s_.main.checks["mnuReportCustom"], 0);
    // The comma operator works from left to right, so the agent has run before the script is read.
    const std::string script = (Agt_SetMainText(s_, "AgentName", "t"), Agt_CmdRun(s_), read(folder() + "currentpricora.scr"));
    EXPECT_NE(script.find("\r\nReport$ = \"/t/x.pcb\"\r\n"), std::string::npos);
}

} // namespace
