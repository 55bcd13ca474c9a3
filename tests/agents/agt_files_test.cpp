// The settings and job files: round trips, the header test, the reading of each value form, and
// files that an earlier writer or a hostile hand left behind.
#include "agents/agt_files.h"
#include "agents/agt_keys.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"
#include "agt_fixture.h"

namespace {

constexpr const char* kHead = "[Rulora INI]\r\n";

// Pricora's settings: Rulora's up to its design section, under Pricora's header.
std::string pricoraSettings()
{
    std::string text = AgtTest_FullSettings();
    text = text.substr(0, text.find("\r\n[AcidTrap]"));
    text.replace(text.find("[Rulora INI]"), 12, "[Pricora INI]");
    return text;
}

TEST_F(AgentTest, SettingsReadThenWrittenAreByteIdentical)
{
    startFull();
    EXPECT_EQ(Agt_SettingsText(s_), AgtTest_FullSettings());
    Agt_WriteSettings(s_);
    EXPECT_EQ(read(folder() + "Rulora.ini"), AgtTest_FullSettings());
    EXPECT_FALSE(s_.jobModified);
}

TEST_F(AgentTest, PricoraSettingsHoldNoCheckSections)
{
    writeSettings(pricoraSettings(), AgtKind::Pricora);
    start(AgtKind::Pricora);
    ASSERT_FALSE(s_.ended);
    EXPECT_EQ(Agt_SettingsText(s_), pricoraSettings());
}

TEST_F(AgentTest, PricoraIgnoresCheckKeys)
{
    writeSettings(pricoraSettings() + "AcidTrap=1\r\nAcidTraps=5\r\n", AgtKind::Pricora);
    start(AgtKind::Pricora);
    EXPECT_EQ(s_.main.checks.count("AcidTraps2"), 0u);
    EXPECT_EQ(s_.jobValues.count("AcidTraps"), 0u);
}

TEST_F(AgentTest, ReadSetsEveryKindOfControl)
{
    startFull();
    EXPECT_EQ(s_.main.texts["CoName"], "Tolvane");
    EXPECT_EQ(s_.main.options["Units"], 1);
    EXPECT_EQ(s_.unitsIndex, 1);
    EXPECT_EQ(s_.main.labels["BoardUnitsLabel"], "Inches");
    EXPECT_EQ(s_.main.options["Precision"], 3);
    EXPECT_EQ(s_.main.checks["Layers2"], 1);
    EXPECT_EQ(s_.main.options["SaveReport"], 2);
    EXPECT_EQ(s_.main.texts["PanelSizeX"], "24.0");
    EXPECT_EQ(s_.main.combos["ssColor1"].entries, (std::vector<std::string>{"Blue", "green", "White"}));
    EXPECT_EQ(s_.main.combos["ssColor1"].text, "White");
    EXPECT_EQ(s_.main.checks["AcidTraps2"], 1);
    EXPECT_EQ(s_.checks.options["AcidLay"], 3);
    EXPECT_EQ(s_.checks.options["NetMethod"], 1);
    EXPECT_EQ(s_.checks.combos["StarvTies"].text, "2");
    EXPECT_EQ(s_.jobValues["ThermMinClr"], "2");
    EXPECT_EQ(s_.jobValues["Report"], "generic");
    EXPECT_FALSE(s_.jobModified);
}

struct LineCase {
    const char* line;
    const char* control; // main-form text, or option group when `option` >= -1
    const char* expected;
};

// One setting line after the full file: what the control then holds.
TEST_F(AgentTest, SettingLinesApplyAsTheirFormSays)
{
    const LineCase cases[] = {
        {"CompName =  a = b  ", "CoName", "a = b"},     // split at the first "=", both trimmed
        {"CompName=", "CoName", ""},                    // empties the field
        {"compname=x", "CoName", "Tolvane"},            // keys keep their case
        {"NoEqualsHere", "CoName", "Tolvane"},          // names nothing
        {"SilkColor=Yellow", "SSColor", "Yellow"},      // read-only keys
        {"LamType=G10", "LaminateType", "G10"},
        {"BrdThick=0.062", "BoardThickness", "0.062"},
    };
    for (const LineCase& c : cases) {
        startFull();
        ApplySettingLine(s_, c.line);
        EXPECT_EQ(s_.main.texts[c.control], c.expected) << c.line;
    }
}

struct OptionCase {
    const char* line;
    const char* group;
    int expected;
};

TEST_F(AgentTest, ChoicesAreComparedAsNumbersAndNoMatchChangesNothing)
{
    const OptionCase cases[] = {
        {"Unit=MIL", "Units", 0},      {"Unit=mil", "Units", 1},        {"Unit=MM", "Units", 2},
        {"Unit= MM ", "Units", 2},     {"Pres=.1", "Precision", 1},     {"Pres=0.10", "Precision", 1},
        {"Pres=1", "Precision", 0},    {"Pres=0.02", "Precision", 3},   {"Pres=", "Precision", 3},
        {"SaveOK=1", "SaveReport", 0}, {"SaveOK=4.0", "SaveReport", 3}, {"SaveOK=0", "SaveReport", 2},
        {"SaveOK=5", "SaveReport", 2}, {"SaveOK=", "SaveReport", 2},    {"SaveOK=x", "SaveReport", 2},
    };
    for (const OptionCase& c : cases) {
        startFull();
        ApplySettingLine(s_, c.line);
        EXPECT_EQ(s_.main.options[c.group], c.expected) << c.line;
    }
}

// Each option of the main form's groups is written so that reading selects it again, the first
// and the last included.
TEST_F(AgentTest, EveryOptionSurvivesTheRoundTrip)
{
    startFull();
    for (const char* group : {"Units", "Precision", "SaveReport"}) {
        for (int i = 0; i < Agt_OptionGroup(group)->count; ++i) {
            Agt_ClickMainOption(s_, group, i);
            writeSettings(Agt_SettingsText(s_));
            Agt_ClickMainOption(s_, group, i == 0 ? 1 : 0);
            Agt_ReadSettings(s_);
            EXPECT_EQ(s_.main.options[group], i) << group;
        }
    }
}

TEST_F(AgentTest, HeldChoiceKeepsItsValueWhenItNamesNoOption)
{
    startFull();
    ApplySettingLine(s_, "SilkLay=1");
    EXPECT_EQ(s_.checks.options["SilkLay"], 0);
    ApplySettingLine(s_, "SilkLay=0");
    EXPECT_EQ(s_.checks.options["SilkLay"], 0);
    EXPECT_EQ(s_.jobValues["SilkLay"], "0");
}

// Check boxes take 0 and 1; an empty or other value leaves the box (AcidTrap as the rest).
TEST_F(AgentTest, CheckValuesOtherThanZeroOrOneChangeNothing)
{
    const char* values[] = {"", "x", "-", ".", "2", "-1", "yes", "0.5", "1e400"};
    for (const char* value : values) {
        startFull();
        ApplySettingLine(s_, std::string("Bot=") + value);
        ApplySettingLine(s_, std::string("AcidTrap=") + value);
        EXPECT_EQ(s_.main.checks["Layers2"], 1) << value;
        EXPECT_EQ(s_.main.checks["AcidTraps2"], 1) << value;
        EXPECT_FALSE(s_.ended);
    }
    ApplySettingLine(s_, "Bot=0.0");
    EXPECT_EQ(s_.main.checks["Layers2"], 0);
}

// An earlier writer wrote "key=" for an empty check or choice entry, and reading it ended the agent
// at every start. Such a file now starts, and the next write puts 0 there.
TEST_F(AgentTest, EmptyCheckAndChoiceEntriesNoLongerBrickTheSettings)
{
    std::string text = AgtTest_FullSettings();
    text.replace(text.find("AcidProsCop=1"), 13, "AcidProsCop=");
    text.replace(text.find("AcidSrch=4"), 10, "AcidSrch=");
    writeSettings(text);
    start();
    ASSERT_FALSE(s_.ended);
    EXPECT_EQ(s_.shown, AgtWindow::Main);
    EXPECT_TRUE(d_.shown.empty());
    const std::string written = Agt_SettingsText(s_);
    EXPECT_NE(written.find("\r\nAcidProsCop=0\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nAcidSrch=0\r\n"), std::string::npos);
    AgtSession again;
    AgtDriver quiet;
    writeSettings(written);
    StartAgent(again, AgtKind::Rulora, programDir(), folder(), Agt_DriverUi(&quiet));
    EXPECT_FALSE(again.ended);
    EXPECT_EQ(Agt_SettingsText(again), written);
}

TEST_F(AgentTest, ListEntriesAccumulateOnceAndStaySorted)
{
    startFull();
    ApplySettingLine(s_, "PanelX1=32.0");
    ApplySettingLine(s_, "PanelX1=32.0");
    ApplySettingLine(s_, "PanelX1=100");
    EXPECT_EQ(s_.main.combos["PanelSizeX1"].entries, (std::vector<std::string>{"100", "12.0", "24.0", "32.0"}));
    EXPECT_EQ(s_.main.combos["PanelSizeX1"].text, "100");
}

TEST_F(AgentTest, BoardThicknessOfTheCopperAreaFormFollowsTheMainForm)
{
    startFull();
    ApplySettingLine(s_, "CopAThick=1.6");
    EXPECT_EQ(s_.jobValues["CopAThick"], "1.6");
    EXPECT_EQ(s_.checks.texts["CopperThick"], "62");
    ApplySettingLine(s_, "BrdThick=Board Thickness");
    ApplySettingLine(s_, "CopAThick=1.6");
    EXPECT_EQ(s_.checks.texts["CopperThick"], "1.6");
}

struct HeaderCase {
    const char* text;
    bool accepted;
};

TEST_F(AgentTest, HeaderMustBeTheFirstSignificantLineAndBeFollowed)
{
    const HeaderCase cases[] = {
        {"[Rulora INI]\r\nCompName=x\r\n", true},
        {"\r\n'comment\r\n[Rulora INI]\nCompName=x", true},     // LF line ends and no final break
        {"[Rulora INI]\rCompName=x\r", true},                   // CR line ends
        {" [Rulora INI]\r\nCompName=x\r\n", false},             // blanks around it
        {"[Rulora INI] \r\nCompName=x\r\n", false},
        {"[rulora ini]\r\nCompName=x\r\n", false},              // letter case
        {"[Rulora INI]\r\n", false},                            // nothing follows
        {"[Rulora INI]\r\n'only a comment\r\n\r\n", false},
        {"CompName=x\r\n[Rulora INI]\r\nCompName=y\r\n", false}, // the header comes too late
        {"[Rulora]\r\nCompName=x\r\n", false},                  // a job file
        {"", false},
    };
    for (const HeaderCase& c : cases) {
        startFull();
        s_.jobModified = true;
        d_.shown.clear();
        writeSettings(c.text);
        Agt_ReadSettings(s_);
        EXPECT_FALSE(s_.ended) << c.text;
        EXPECT_EQ(s_.main.texts["CoName"], c.accepted ? "x" : "Tolvane") << c.text;
        EXPECT_EQ(s_.jobModified, !c.accepted) << c.text;
        EXPECT_EQ(d_.shown.size(), c.accepted ? 0u : 1u) << c.text;
    }
    EXPECT_EQ(d_.shown.back(), folder() + "Rulora.ini is not an Rulora file.");
}

TEST_F(AgentTest, SectionLinesAreSkippedAndKeysMayStandAnywhere)
{
    writeSettings(std::string(kHead) + "[Report]CompName=nope\r\n[Units]\r\nCompName=here\r\n[x\r\n");
    start();
    EXPECT_EQ(s_.main.texts["CoName"], "here");
}

TEST_F(AgentTest, MissingSettingsFileEndsTheAgentBeforeTheFormShows)
{
    start();
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 1);
    EXPECT_EQ(s_.shown, AgtWindow::None);
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_NE(d_.shown[0].find(folder() + "Rulora.ini"), std::string::npos);
}

TEST_F(AgentTest, OversizedSettingsFileIsRefusedWholeWithoutGrowth)
{
    writeSettings(std::string(kHead) + std::string(kAgtFileMax, 'x'));
    start();
    EXPECT_TRUE(s_.ended);
    EXPECT_TRUE(s_.main.combos.empty());
}

TEST_F(AgentTest, LineBreaksInAValueCannotPlantALine)
{
    startFull();
    Agt_SetMainText(s_, "CoName", "Evil\r\nAcidTrap=0\r\n[Rulora]");
    const std::string text = Agt_SettingsText(s_);
    EXPECT_NE(text.find("CompName=Evil  AcidTrap=0  [Rulora]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\nAcidTrap=0\r\n"), std::string::npos);
}

TEST(AgentKeys, EveryKeyIsListedOnceAndFoundExactly)
{
    for (const AgtKeyRow& row : Agt_KeyRows()) {
        EXPECT_EQ(Agt_FindKey(row.key, true), &row) << row.key;
        EXPECT_EQ(Agt_FindKey(row.key, false) != nullptr, !row.checksOnly) << row.key;
    }
    EXPECT_EQ(Agt_FindKey("unit", true), nullptr);
    // Names before, between and after the keys in their order, prefixes and extensions of keys:
    // none is a key.
    for (const char* name : {"", " ", "A", "Acid", "AcidTrapX", "Agen", "Agent ", " Agent", "CopAScanDefault0",
                             "DRCP2MApX", "Units", "Uni", "zzz", "\x7f", "\xff", "PanelX1Defaul"})
        EXPECT_EQ(Agt_FindKey(name, true), nullptr) << name;
    // The first and last keys in the table's own order and in the names' order.
    EXPECT_EQ(Agt_FindKey("Report", false), &Agt_KeyRows().front());
    EXPECT_EQ(Agt_FindKey("LamType", false), &Agt_KeyRows().back());
    EXPECT_EQ(Agt_FindKey("AcidAngs", true)->control, std::string("AcidAngle"));
    EXPECT_EQ(Agt_FindKey("Unit", false)->kind, AgtKeyKind::Units);
}

} // namespace
