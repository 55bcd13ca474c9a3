// The main form's and the configuration form's logic, headless; the start-up and its flag file.
#include "agents/agt_config.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"
#include "agt_fixture.h"
#include "support/test_paths.h"

#include <cstdlib>

namespace {

// Calls the main and configuration forms' commands directly and checks the session they leave,
// with the driver d_ recording messages and supplying answers. Most tests begin with startFull,
// which writes complete settings and restarts the session s_ but does not clear the driver. The
// configuration form edits its own copies of the lists, which reach the main form and the settings
// file on OK. The later tests cover start-up: the flag file, the first copy of the settings, and
// the shipped settings compared with what a reset writes.
struct WeightCase {
    const char* text;
    const char* after; // the field after it lost the focus
};

TEST_F(AgentTest, CopperWeightOutsideItsRangeBecomesOneOunce)
{
    // The number at the start of the text is what counts: blanks before it and letters after it
    // are accepted, and a valid entry stays as typed. Both limits are included. "oz 2" does not
    // start with a number, and "1e1" is read as 10, so both are replaced.
    const WeightCase cases[] = {
        {"0.1", "0.1"}, {"4", "4"},     {"4.0", "4.0"},   {" 2.5oz", " 2.5oz"}, {"0.09", "1.0"},
        {"4.01", "1.0"}, {"", "1.0"},   {"oz 2", "1.0"},  {"-1", "1.0"},        {"1e1", "1.0"},
    };
    for (const WeightCase& c : cases) {
        startFull();
        // The driver outlives the restart, so messages from the previous case have to be dropped
        // before counting.
        d_.shown.clear();
        Agt_SetMainText(s_, "CopperWeight", c.text);
        Agt_CopperWeightLostFocus(s_);
        EXPECT_EQ(s_.main.texts["CopperWeight"], c.after) << c.text;
        // A message is due exactly when the text was replaced: none for "4.0", one for "4.01".
        EXPECT_EQ(d_.shown.size(), std::string(c.after) == c.text ? 0u : 1u) << c.text;
    }
    EXPECT_EQ(d_.shown.back(), "Copper Weight must be between 0.1 and 4.0 Ounces.");
}

TEST_F(AgentTest, UnitSwitchRelabelsAndConvertsNothing)
{
    startFull();
    Agt_ClickMainOption(s_, "Units", 1);
    EXPECT_EQ(s_.main.labels["PanelUnitsLabel"], "Inches");
    EXPECT_EQ(s_.main.labels["BoardUnitsLabel"], "Inches");
    EXPECT_EQ(s_.main.labels["CoreSizeLabel"], "Inches");
    Agt_ClickMainOption(s_, "Units", 0);
    // Panel sizes have no mil label: with mils chosen they stay in inches while the board and core
    // labels change.
    EXPECT_EQ(s_.main.labels["PanelUnitsLabel"], "Inches");
    EXPECT_EQ(s_.main.labels["BoardUnitsLabel"], "Mils");
    EXPECT_EQ(s_.main.labels["CoreSizeLabel"], "Mils");
    Agt_ClickMainOption(s_, "Units", 2);
    EXPECT_EQ(s_.main.labels["PanelUnitsLabel"], "MMs");
    EXPECT_EQ(s_.unitsIndex, 2);
    // Only the labels follow the unit. The thickness still reads 62 after going from mils to
    // millimetres.
    EXPECT_EQ(s_.main.texts["BoardThickness"], "62");
    EXPECT_TRUE(s_.jobModified);
}

TEST_F(AgentTest, OnlyJobEditsMakeExitAsk)
{
    const char* quiet[] = {"AcidTraps2", "NegTherm", "DRC2"};
    for (const char* box : quiet) {
        // Restarting for each box clears the flag, so a mark can be traced to the box under test.
        startFull();
        Agt_SetMainCheck(s_, box, 0);
        // The agent's name and the panel size are not job edits either.
        Agt_SetMainText(s_, "AgentName", "x");
        Agt_SetMainText(s_, "PanelSizeX", "1");
        EXPECT_FALSE(s_.jobModified) << box;
    }
    const char* marking[] = {"Layers3", "TentedVias", "PrintReport"};
    for (const char* box : marking) {
        startFull();
        Agt_SetMainCheck(s_, box, 1);
        EXPECT_TRUE(s_.jobModified) << box;
    }
    startFull();
    Agt_SetMainComboText(s_, "LaminateType1", "G10");
    EXPECT_TRUE(s_.jobModified);
}

TEST_F(AgentTest, UnsavedChangesQuestionGuardsExitNewAndOpen)
{
    startFull();
    Agt_CmdExit(s_); // nothing changed: no question
    EXPECT_TRUE(s_.ended);
    EXPECT_TRUE(d_.shown.empty());

    // The Exit above ended the session, so a new one is needed for the guarded commands.
    startFull();
    Agt_SetMainText(s_, "CustName", "typed");
    // One Cancel each for Exit, New and Open.
    d_.answers = {AgtAnswer::Cancel, AgtAnswer::Cancel, AgtAnswer::Cancel};
    Agt_CmdExit(s_);
    Agt_CmdNew(s_);
    d_.files.push_back(dir_.file("never.agt"));
    Agt_CmdOpen(s_);
    EXPECT_FALSE(s_.ended);
    EXPECT_EQ(s_.main.texts["CustName"], "typed");
    // Open asks before it shows the file dialog, so a Cancel means that no dialog appears.
    EXPECT_EQ(d_.fileDialogs, 0);
    ASSERT_EQ(d_.shown.size(), 3u);
    EXPECT_EQ(d_.shown[0], "Changed data had not been saved.\rClick 'OK' to continue without saving.");
    Agt_CmdNew(s_); // OK: the settings' defaults come back
    EXPECT_EQ(s_.main.texts["CustName"], "Acme");
    EXPECT_FALSE(s_.jobModified);
}

TEST_F(AgentTest, DeleteWithoutAJobFileSaysSo)
{
    startFull();
    Agt_CmdDelete(s_);
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_EQ(d_.shown[0], "No Agent File Selected.");
}

TEST_F(AgentTest, DeleteOfAVanishedFileEndsTheAgent)
{
    startFull();
    d_.files.push_back(dir_.file("gone.agt"));
    // Save As gives the session a job file, without which Delete would only report that none is
    // selected.
    Agt_CmdSaveAs(s_);
    // Removed behind the agent's back, so its own delete fails and the agent ends with exit code
    // 1.
    Path_Delete(dir_.file("gone.agt").c_str());
    Agt_CmdDelete(s_);
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 1);
}

TEST(AgentList, AddItemIfNewComparesExactly)
{
    AgtCombo combo;
    AddItemIfNew(combo, "Red");
    AddItemIfNew(combo, "blue");
    AddItemIfNew(combo, "Red");
    // The list sorts without regard to case, as byte order would put "Red" before "blue". Adding
    // "Red" again makes no second entry but still selects it.
    EXPECT_EQ(combo.entries, (std::vector<std::string>{"blue", "Red"}));
    EXPECT_EQ(combo.text, "Red");
    AddItemIfNew(combo, "red");
    // The test for duplicates does regard case, so "red" is a new entry.
    EXPECT_EQ(combo.entries, (std::vector<std::string>{"blue", "Red", "red"}));
}

TEST_F(AgentTest, ConfigurationAddRemoveAndNumberTest)
{
    startFull();
    Agt_CmdConfigure(s_);
    EXPECT_EQ(s_.shown, AgtWindow::Config);
    // This is the form's working copy, apart from the main form's list of the same name.
    AgtCombo& x = s_.config.combos["PanelSizeX1"];
    x.text = "24";
    Agt_ConfigAdd(s_, "PanelSizeX1"); // texts, not numbers, are compared
    EXPECT_EQ(x.entries, (std::vector<std::string>{"12.0", "24", "24.0", "32.0"}));
    x.text = "";
    // A size list refuses an empty text with a message, while the colour list below accepts one
    // and sorts it first.
    Agt_ConfigAdd(s_, "PanelSizeX1");
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_EQ(d_.shown[0], "Sorry, we need a number here.");
    s_.config.combos["ssColor1"].text = "";
    Agt_ConfigAdd(s_, "ssColor1");
    EXPECT_EQ(s_.config.combos["ssColor1"].entries.front(), "");

    AgtCombo& lam = s_.config.combos["LaminateType1"];
    lam.text = "FR4";
    // Removing the selected entry selects a remaining one. With two entries, the second call
    // empties the list and the third has nothing left to remove.
    Agt_ConfigRemove(s_, "LaminateType1");
    EXPECT_EQ(lam.text, "Polyimide");
    Agt_ConfigRemove(s_, "LaminateType1");
    EXPECT_TRUE(lam.entries.empty());
    Agt_ConfigRemove(s_, "LaminateType1");
    EXPECT_EQ(d_.shown.back(), "Nothing Selected or list is empty");
    // The main form's lists are untouched until OK.
    EXPECT_EQ(s_.main.combos["LaminateType1"].entries.size(), 2u);
    Agt_ConfigCancel(s_);
    EXPECT_EQ(s_.shown, AgtWindow::Main);
    Agt_CmdConfigure(s_);
    // Opening the form copies the lists afresh from the main form, so the removed entries are
    // back.
    EXPECT_EQ(s_.config.combos["LaminateType1"].entries.size(), 2u);
}

TEST_F(AgentTest, ConfigurationOkWritesTheListsAsTheNextStartsDefaults)
{
    startFull();
    Agt_CmdConfigure(s_);
    // Setting the text alone adds no entry; Agt_ConfigAdd does that. "40.0" therefore becomes an
    // entry, and "Purple" below does not.
    s_.config.combos["PanelSizeY1"].text = "40.0";
    Agt_ConfigAdd(s_, "PanelSizeY1");
    s_.config.combos["ssColor1"].text = "Purple"; // a text among no entries goes over as the text
    Agt_ConfigOk(s_);
    EXPECT_EQ(s_.shown, AgtWindow::Main);
    EXPECT_EQ(s_.main.combos["ssColor1"].text, "Purple");
    EXPECT_EQ(s_.main.combos["ssColor1"].entries.size(), 3u);
    AgtSession next;
    AgtDriver d;
    // A second session on the same folder sees only what OK wrote to the file, not what the first
    // one holds in memory.
    StartAgent(next, AgtKind::Rulora, programDir(), folder(), Agt_DriverUi(&d));
    EXPECT_EQ(next.main.combos["PanelSizeY1"].entries, (std::vector<std::string>{"18.0", "32.0", "40.0"}));
    EXPECT_EQ(next.main.combos["PanelSizeY1"].text, "40.0");
    EXPECT_EQ(next.main.combos["ssColor1"].text, "Purple");
}

TEST_F(AgentTest, RestoreDefaultsResetsTheFormButCancelDropsTheLists)
{
    startFull();
    Agt_CmdConfigure(s_);
    Agt_ConfigRestore(s_);
    EXPECT_EQ(s_.config.combos["ssColor1"].entries, (std::vector<std::string>{"Blue", "Green", "Red", "White"}));
    EXPECT_EQ(s_.config.combos["PanelSizeX1"].text, "24.0");
    // Restore acts on the main form at once, whereas the restored lists wait in the configuration
    // form for OK.
    EXPECT_EQ(s_.main.texts["CoName"], "");
    EXPECT_EQ(s_.main.texts["AgentName"], "");
    EXPECT_EQ(s_.main.options["Precision"], 1);
    EXPECT_EQ(s_.main.checks["Layers0"], 1);
    EXPECT_EQ(s_.main.checks["Layers2"], 1); // the other layers keep their state
    EXPECT_EQ(s_.main.checks["TentedVias"], 1);
    EXPECT_EQ(s_.main.options["SaveReport"], 0);
    Agt_ConfigCancel(s_);
    // The lower-case "green" is the settings file's own spelling, which shows that the restored
    // list with "Green" was dropped.
    EXPECT_EQ(s_.main.combos["ssColor1"].entries, (std::vector<std::string>{"Blue", "green", "White"}));
    // Cancel does not bring back the fields that Restore emptied.
    EXPECT_EQ(s_.main.texts["CustName"], "");
}

TEST_F(AgentTest, ConfigurationShowsTheAgentsFiles)
{
    startFull();
    // The form is never opened here: its file fields are already filled when the agent has
    // started.
    EXPECT_EQ(s_.config.texts["RuloraInitializationFile"], folder() + "Rulora.ini");
    EXPECT_EQ(s_.config.texts["GeneratedScriptFile"], folder() + "currentrulora.scr");
    EXPECT_EQ(s_.config.texts["ExecScriptFile"], folder() + "exectVB1.scr");
    EXPECT_EQ(s_.config.texts["CAMexeFile"], programDir() + "trazel32");
    EXPECT_TRUE(s_.config.disabled["GeneratedScriptFile"]);
    EXPECT_EQ(s_.config.texts["CAMJobFile"], "CAM Job File");
    EXPECT_FALSE(s_.config.disabled["CAMJobFile"]);
}

// Keys a settings file lacks leave the form as its load left it: "Mils" and "0.01".
TEST_F(AgentTest, MissingKeysLeaveTheLoadedChoices)
{
    // One entry follows the header because a header alone would not be accepted as settings.
    writeSettings("[Rulora INI]\r\nCompName=x\r\n");
    start();
    EXPECT_EQ(s_.main.options["Units"], 0);
    EXPECT_EQ(s_.main.options["Precision"], 2);
    // The load makes no choice in this group, so it stays at -1 until a key or a click sets it.
    EXPECT_EQ(s_.main.options["SaveReport"], -1);
    EXPECT_EQ(s_.main.labels["BoardUnitsLabel"], "Mils");
    EXPECT_FALSE(s_.jobModified);
}

// The configuration form's program, job and script fields mark the job; its lists do not.
TEST_F(AgentTest, ConfigurationPathFieldsMarkTheJob)
{
    const char* marking[] = {"GeneratedScriptFile", "ExecScriptFile", "CAMexeFile", "CAMJobFile"};
    for (const char* field : marking) {
        startFull();
        Agt_SetConfigText(s_, field, "/elsewhere");
        EXPECT_TRUE(s_.jobModified) << field;
    }
    startFull();
    // The settings file's own field is a path too, but changing it does not mark the job.
    Agt_SetConfigText(s_, "RuloraInitializationFile", "/elsewhere");
    Agt_SetConfigText(s_, "CAMJobFile", "CAM Job File"); // unchanged text: no change
    EXPECT_FALSE(s_.jobModified);
}

TEST_F(AgentTest, StartResetsTheFlagFileToExit)
{
    Path_MakeDirectories(folder().c_str());
    // Stands for a flag left by an earlier run; if it survived, the file would still say RUN after
    // the start.
    write(folder() + "FlagFile.txt", "RUN\r\n");
    startFull();
    EXPECT_EQ(read(folder() + "FlagFile.txt"), "EXIT\r\n");
    EXPECT_EQ(s_.shown, AgtWindow::Main);
    EXPECT_EQ(s_.main.texts["AgentName"], "Agent Name");
    EXPECT_TRUE(s_.agentFilePath.empty());
}

TEST_F(AgentTest, FirstStartTakesTheShippedSettings)
{
    Path_MakeDirectories(programDir().c_str());
    // The agents folder has no settings yet, so the start copies this file there byte for byte and
    // reads it.
    write(programDir() + "Rulora.ini", AgtTest_FullSettings());
    start();
    ASSERT_FALSE(s_.ended);
    EXPECT_EQ(read(folder() + "FlagFile.txt"), "EXIT\r\n");
    EXPECT_EQ(read(folder() + "Rulora.ini"), AgtTest_FullSettings());
    EXPECT_EQ(s_.main.texts["CoName"], "Tolvane");
}

TEST_F(AgentTest, UnwritableFolderEndsTheAgentBeforeTheForm)
{
    // A plain file occupies the folder's name, so the folder cannot be created, whatever rights
    // the test runs with.
    write(dir_.file("agents"), "a file where the folder should be");
    start();
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.shown, AgtWindow::None);
    EXPECT_EQ(d_.shown.size(), 1u);
}

} // namespace

namespace {

// The settings shipped beside the programs are what Restore Defaults and OK write from a bare
// settings file, so a first start begins where a reset would leave the agent.
class ShippedSettingsTest : public AgentTest, public testing::WithParamInterface<AgtKind> {};

TEST_P(ShippedSettingsTest, AreTheRestoredDefaults)
{
    const AgtProfile& p = Agt_Profile(GetParam());
    // The one entry is there because the header must be followed by something; the rest has to
    // come from Restore Defaults.
    writeSettings(std::string(p.iniHeader) + "\r\nReport=generic\r\n", GetParam());
    start(GetParam());
    ASSERT_FALSE(s_.ended);
    Agt_CmdConfigure(s_);
    // Restore must come before OK, since OK is what writes the restored form and lists to the
    // file.
    Agt_ConfigRestore(s_);
    Agt_ConfigOk(s_);
    const std::string shipped = read(Test_SourcePath(std::string("/resources/agents/") + p.iniFile));
    EXPECT_EQ(read(folder() + p.iniFile), shipped);
    // With the variable set, the freshly written settings go to that folder, from which the
    // shipped file can be renewed. The comparison above does not stop the test when it fails, so
    // this works even when the two differ.
    if (const char* out = std::getenv("AGT_WRITE_SHIPPED"))
        write(std::string(out) + "/" + p.iniFile, read(folder() + p.iniFile));
    // And they start an agent without a word.
    AgtSession fresh;
    AgtDriver d;
    // Without a settings file in the agents folder, the new session has to take the shipped one
    // from the program folder.
    Path_Delete((folder() + p.iniFile).c_str());
    Path_MakeDirectories(programDir().c_str());
    write(programDir() + p.iniFile, shipped);
    StartAgent(fresh, GetParam(), programDir(), folder(), Agt_DriverUi(&d));
    EXPECT_FALSE(fresh.ended);
    EXPECT_TRUE(d.shown.empty());
    EXPECT_EQ(fresh.main.combos["ssColor1"].text, "White");
}

// Each agent has its own header and settings file, so the comparison runs once for each.
INSTANTIATE_TEST_SUITE_P(Agents, ShippedSettingsTest, testing::Values(AgtKind::Rulora, AgtKind::Pricora));

} // namespace
