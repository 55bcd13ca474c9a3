// The tool bar's lists and control reactions: which operation each use runs (as the macro
// journal records it), how the D-code, padstack and composite lists are filled, and how typed
// values are refused or corrected.
#include <cstdio>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "app_toolbar_test_support.h"
#include "core/ws_blocks.h"
#include "edit/arcs/arcs.h"
#include "journal/undo_journal.h"
#include "model/net.h"
#include "shell/app_toolbar_edit.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/fixture_rec.h"
#include "model/padstack.h"
#include "model/tf_parts.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "platform/os/svc_table.h"

namespace {

using Ops = TbOps;

class ToolBarCtlTest : public ToolBarFixture {
protected:
    void choose(int id, int index)
    {
        Ui_SendDlgItem(bar_, id, kCbSetCurSel, static_cast<UiWParam>(index), 0);
        command(id, kCbnSelChange);
    }
    std::vector<std::string> entries(int id)
    {
        std::vector<std::string> out;
        int count = static_cast<int>(Ui_SendDlgItem(bar_, id, kCbGetCount, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            Ui_SendDlgItem(bar_, id, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(text));
            out.push_back(text);
        }
        return out;
    }
    int selected(int id) { return static_cast<int>(Ui_SendDlgItem(bar_, id, kCbGetCurSel, 0, 0)); }
    std::string shown(int id)
    {
        char text[256] = {};
        Ui_GetDlgItemText(bar_, id, text, sizeof text);
        return text;
    }
    void defineRound(int32_t index, int32_t size)
    {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        ASSERT_TRUE(ap->SetSizeX(size));
        ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(w_), index, &ap), 1); // the table keeps it
    }
    std::string dcodeEntry(int32_t index)
    {
        char text[160];
        std::snprintf(text, sizeof text, "D%-4d %s", ApBase_DcodeIndexToNumber(index), Dcode_LongNameText(w_, index).c_str());
        return text;
    }
};

// D-code list: the current entry and every used or defined one, in index order, up to the
// highest defined or used index.
TEST_F(ToolBarCtlTest, DcodeListShowsCurrentUsedAndDefinedEntriesInIndexOrder)
{
    defineRound(0, 50800);
    defineRound(2, 127000);
    Dcode_MarkUsed(Dcode_TableOf(w_), 6); // used but undefined
    Dcode_SetCurrent(w_, 2);
    Tb_FillDcodeList(w_);
    EXPECT_EQ(entries(1105), (std::vector<std::string> {dcodeEntry(0), dcodeEntry(2), dcodeEntry(6)}));
    EXPECT_EQ(selected(1105), 1);
    EXPECT_EQ(entries(1105)[0].rfind("D10   ", 0), 0u) << entries(1105)[0];
}

TEST_F(ToolBarCtlTest, DcodeListMovesAnUnusedUndefinedCurrentToTheLowestUndefinedIndex)
{
    defineRound(0, 50800);
    defineRound(1, 76200);
    defineRound(3, 127000);
    Dcode_SetCurrent(w_, 40);
    Tb_FillDcodeList(w_);
    EXPECT_EQ(Dcode_Current(w_), 2);
    EXPECT_EQ(entries(1105), (std::vector<std::string> {dcodeEntry(0), dcodeEntry(1), dcodeEntry(2), dcodeEntry(3)}));
    EXPECT_EQ(selected(1105), 2);
}

TEST_F(ToolBarCtlTest, EmptyDcodeTableListsOnlyTheCurrentEntry)
{
    Dcode_SetCurrent(w_, 4);
    Tb_FillDcodeList(w_);
    EXPECT_EQ(entries(1105), std::vector<std::string> {dcodeEntry(4)});
    EXPECT_EQ(selected(1105), 0);
}

TEST_F(ToolBarCtlTest, ChoosingTheCurrentDcodeRunsNothing)
{
    defineRound(0, 50800);
    defineRound(1, 76200);
    Dcode_SetCurrent(w_, 1);
    Tb_FillDcodeList(w_);
    choose(1105, 1);
    EXPECT_TRUE(ops().empty());
    choose(1105, 0);
    EXPECT_EQ(ops(), Ops {"10000 10"});
}

// Padstack list: unused, empty ones are left out unless current; an empty unnamed one reads
// "[Undefined]"; labels number from 1.
TEST_F(ToolBarCtlTest, PadstackListSkipsUnusedEmptyOnesAndNamesUndefinedOnes)
{
    PadstackList* table = Pstk_Table(w_);
    ASSERT_NE(table, nullptr);
    w_->view->currentPadstack = Pstk_GetByIndex(table, 0);
    Pstk_SetName(Pstk_GetByIndex(table, 3), "VIA20");
    Pstk_SetUsed(Pstk_GetByIndex(table, 3), 1);
    Pstk_SetUsed(Pstk_GetByIndex(table, 5), 1);
    Pstk_SetName(Pstk_GetByIndex(table, 7), "SPARE"); // named, but empty and unused
    Tb_FillPadstackList(w_);
    EXPECT_EQ(entries(1134), (std::vector<std::string> {"1: [Undefined]", "4: VIA20", "6: [Undefined]"}));
    EXPECT_EQ(selected(1134), 0);
    Tb_SelectPadstack(w_, 5);
    EXPECT_EQ(selected(1134), 2);

    choose(1134, 1);
    EXPECT_EQ(ops(), Ops {"10002 3"});
    ops().clear();
    choose(1134, 0); // the current one
    w_->command->commandId = 313;
    choose(1134, 2);
    EXPECT_TRUE(ops().empty());
}

// While the composite display is on, the layer chooser lists composites and choosing one runs the
// composite and layer-bar operations.
TEST_F(ToolBarCtlTest, CompositeDisplayListsCompositesInTheLayerChooser)
{
    CompositeList* list = Cmpst_DesignList(w_);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Cmpst_GetOrCreate(list, 0), nullptr);
    ASSERT_NE(Cmpst_GetOrCreate(list, 2), nullptr);
    w_->settings->compositeView = 1;
    w_->settings->compositeId = 2;
    Tb_RefreshLayerList(w_);
    EXPECT_EQ(entries(1104), (std::vector<std::string> {"C1: Composite_1", "C3: Composite_3"}));
    EXPECT_EQ(selected(1104), 1);
    w_->command->busy = 1; // a macro runs: no redraw command
    choose(1104, 0);
    w_->command->busy = 0;
    EXPECT_EQ(ops(), (Ops {"10038 0", "10060 0"}));
}

struct ButtonCase {
    int id;
    int32_t command; // the running command
    Ops expected;
};

class ToolBarButtonTest : public ToolBarCtlTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ToolBarButtonTest, RunsItsOperation)
{
    const ButtonCase& c = GetParam();
    w_->command->commandId = c.command;
    command(c.id, kBnClicked);
    EXPECT_EQ(ops(), c.expected) << "control " << c.id << " under command " << c.command;
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToolBarButtonTest, testing::Values(
    ButtonCase {1184, 0,   {"10300 1"}},                 // arc type steps from the shown one
    ButtonCase {1132, 0,   {"10304 1"}},                 // pin type
    ButtonCase {1187, 0,   {"10957 1"}},                 // drilled-text orientation
    ButtonCase {1190, 0,   {"10909 1"}},                 // milled-circle side
    ButtonCase {1191, 0,   {"10908 1"}},                 // milled-circle direction
    ButtonCase {1207, 0,   {"10893 0", "10796 0"}},      // "Last" also passes the tangential box
    ButtonCase {1153, 0,   {"10752 0"}},                 // select all outside an editing command
    ButtonCase {1135, 203, {"10364 0"}},                 // turn: Add Part
    ButtonCase {1135, 655, {"10505 0"}},                 //       Build Part
    ButtonCase {1135, 265, {"11081 0"}},                 //       Add Symbol
    ButtonCase {1135, 660, {"10448 0"}},                 //       Quick Part
    ButtonCase {1135, 0,   {}},                          //       no placement runs
    ButtonCase {1137, 203, {"10365 0"}},                 // mirror: Add Part
    ButtonCase {1137, 251, {"10506 1"}},                 //         the mirror switch toggled
    ButtonCase {1137, 265, {}},                          //         symbols have no mirror
    ButtonCase {1124, 655, {"10295 0"}},                 // inline pins: Build Part toggles
    ButtonCase {1124, 0,   {}},
    ButtonCase {1113, 0,   {}},                          // dialogs not built: nothing runs
    ButtonCase {1114, 0,   {}},
    ButtonCase {1146, 0,   {}},
    ButtonCase {1171, 0,   {}}));

// The mirror axis button steps from the axis shown: "Vertical" (2) also when none was ever chosen.
TEST_F(ToolBarCtlTest, MirrorAxisButtonStepsFromTheShownAxis)
{
    for (int32_t axis : {0, 1, 2}) {
        w_->view->editState.mirrorAxis = axis;
        command(1110, kBnClicked);
    }
    EXPECT_EQ(ops(), (Ops {"10127 1", "10127 2", "10127 1"}));
}

TEST_F(ToolBarCtlTest, ShownStatesAreWhatTheButtonsStepFrom)
{
    Tb_ShowArcType(w_, 2);
    Tb_ShowPinType(w_, 1);
    Tb_ShowCircleDir(w_, 1);
    Tb_ShowCircleSide(w_, 1);
    for (int id : {1184, 1132, 1191, 1190})
        command(id, kBnClicked);
    EXPECT_EQ(ops(), (Ops {"10300 0", "10304 2", "10908 0", "10909 0"}));
    EXPECT_EQ(shown(1184), Msg_GetText(553, 29));
    EXPECT_EQ(shown(1191), Msg_GetText(553, 32));
}

TEST_F(ToolBarCtlTest, ServicesThatAnswerRunTheLayerOperations)
{
    AppShellServices& s = App_ShellServices();
    s.layerCopyToDialog = [](Workspace*) { return 1; };
    s.layerListDialog = [](Workspace*, int* choice) {
        *choice = 4;
        return 1;
    };
    s.isPickEditCommand = [](int32_t) { return 1; };
    for (int id : {1113, 1114, 1153})
        command(id, kBnClicked);
    EXPECT_EQ(ops(), (Ops {"10130 0", "10132 3", "10751 0"}));
}

struct ListCase {
    int id;
    std::vector<const char*> texts;
    int choice;
    Ops expected;
};

class ToolBarListTest : public ToolBarCtlTest, public testing::WithParamInterface<ListCase> {};

TEST_P(ToolBarListTest, ChoosingAnEntryRunsItsOperation)
{
    const ListCase& c = GetParam();
    Ui_SendDlgItem(bar_, c.id, kCbResetContent, 0, 0);
    for (const char* t : c.texts)
        Ui_SendDlgItem(bar_, c.id, kCbAddString, 0, reinterpret_cast<UiLParam>(t));
    choose(c.id, c.choice);
    EXPECT_EQ(ops(), c.expected) << "control " << c.id;
}

INSTANTIATE_TEST_SUITE_P(Lists, ToolBarListTest, testing::Values(
    ListCase {1224, {"a", "b", "c", "d"},  2, {"11021 3"}},        // symbol layer choice 1 to 4
    ListCase {1229, {"FID1", "LOGO"},      1, {"11080 0 LOGO"}},   // symbol
    ListCase {1229, {" "},                 0, {}},                 // a blank symbol name runs nothing
    ListCase {1179, {"2", "3"},            1, {"10581 3"}},        // stiffener kind
    ListCase {1179, {""},                  0, {}},                 // an empty entry reads 0
    ListCase {1154, {"R0805", "C0603"},    1, {"10363 0 C0603"}},  // part of part placement
    ListCase {1138, {"R0805"},             0, {"10443 0 R0805"}},  // part pattern of quick part
    ListCase {1122, {"GND", "VCC"},        1, {"10169 0 VCC"}},    // net name
    ListCase {1227, {"1", "2"},            1, {"11079 2"}},        // step image
    ListCase {1185, {"3  0.5", "7  1.2"},  1, {"10888 7"}}));      // NC tool

// The mill tab list: the design's definitions by number and name, the current one selected; its
// choice makes the chosen number current.
TEST_F(ToolBarCtlTest, TabListShowsTheDefinitionsWithTheCurrentSelected)
{
    // The NC editor's state: the workspace's own when the NC module made one, else one for this test.
    NcState local;
    NcState* state = Nc_State(w_);
    const bool lent = state == nullptr;
    if (lent) {
        state = &local;
        Core_SetRecord(w_, kWsSlotNcState, state, nullptr);
    }
    state->currentTab = 2;
    w_->editorMode = kEditorNc;
    for (const char* name : {"Edge", "Slim"})
        MillTab_SetName(MillTab_AddNumbered(w_, MillTab_List(w_)), name);
    Tb_FillTabList(w_, 2);
    EXPECT_EQ(entries(1192), (std::vector<std::string> {"01:Edge", "02:Slim"}));
    EXPECT_EQ(selected(1192), 1);
    choose(1192, 0);
    EXPECT_EQ(ops(), (Ops {"10889 1"}));
    MillTab_ClearList(MillTab_List(w_));
    if (lent)
        Core_TakeRecord(w_, kWsSlotNcState);
}

// The edit commands' fields: Add Wire's net list starts with the new-net entry (without the
// no-net entry of the pour), and the arc type button shows Segments To Arcs' type.
TEST_F(ToolBarCtlTest, EditFieldsFillTheWiresNetListAndShowTheArcType)
{
    Undo_PushTag(w_, 0);
    Net_Create(w_, Net_DesignList(w_), "GND");
    Net_Create(w_, Net_DesignList(w_), "VCC");
    Undo_PopTag(w_);
    Tb_RefreshEditField(w_, 1122);
    EXPECT_EQ(entries(1122), (std::vector<std::string>{Msg_GetText(313, 15), "GND", "VCC"}));
    Tb_FillNetList(w_, 1);
    EXPECT_EQ(entries(1122), (std::vector<std::string>{Msg_GetText(313, 14), Msg_GetText(313, 15), "GND", "VCC"}));
    ASSERT_EQ(Arcs_SetConvTypeOp(w_, 2), 1);
    Tb_RefreshEditField(w_, 1184);
    EXPECT_EQ(shown(1184), Msg_GetText(553, 29));
}

TEST_F(ToolBarCtlTest, TypedNamesWithBlanksAreRefusedAndTheLastOneReturns)
{
    Tb_FillNetList(w_, 0);
    Tb_ShowNetName(w_, "GND");
    EXPECT_EQ(entries(1122), std::vector<std::string> {"GND"});
    Ui_SetDlgItemText(bar_, 1122, "A B");
    command(1122, kCbnKillFocus);
    EXPECT_EQ(shown(1122), "GND");
    Ui_SetDlgItemText(bar_, 1122, "CLK");
    command(1122, kCbnKillFocus);

    w_->command->commandId = 203;
    Tb_ShowRefdes(w_, "U1");
    Ui_SetDlgItemText(bar_, 1140, "");
    command(1140, kEnKillFocus);
    EXPECT_EQ(shown(1140), "U1");
    Ui_SetDlgItemText(bar_, 1140, "U2");
    command(1140, kEnKillFocus);

    Ui_SetDlgItemText(bar_, 1142, "74 HC");
    command(1142, kEnKillFocus);
    EXPECT_EQ(shown(1142), "");
    Ui_SetDlgItemText(bar_, 1142, "74HC00");
    command(1142, kEnKillFocus);
    EXPECT_EQ(ops(), (Ops {"10169 0 CLK", "10123 0 U2", "10122 0 74HC00"}));
}

TEST_F(ToolBarCtlTest, NcTextFieldsRunTheirOperationOnEveryChange)
{
    Ui_SetDlgItemText(bar_, 1189, "A1");
    command(1189, kEnChange);
    Ui_SetDlgItemText(bar_, 1203, "load tool");
    command(1203, kEnChange);
    EXPECT_EQ(ops(), (Ops {"10956 0 A1", "10820 0 load tool"}));
}

TEST_F(ToolBarCtlTest, RefusedTextHeightKeepsTheFocusAndItsText)
{
    Ui_SetDlgItemText(bar_, 1156, "1.5");
    command(1156, kEnKillFocus);
    EXPECT_TRUE(ops().empty());
    EXPECT_EQ(Ui_GetFocus(), Ui_GetDlgItem(bar_, 1156));
    EXPECT_EQ(shown(1156), "1.5");
}

// The angle fields compare with the view's angles: a typed angle equal to the current one runs
// nothing.
TEST_F(ToolBarCtlTest, TypedAngleEqualToTheViewsAngleRunsNothing)
{
    w_->view->angles[0] = 90.0;
    w_->view->angles[1] = 45.0;
    Ui_SetDlgItemText(bar_, 1111, "abc");
    command(1111, kCbnKillFocus);
    Ui_SetDlgItemText(bar_, 1136, "45");
    command(1136, kCbnKillFocus);
    Ui_SetDlgItemText(bar_, 1136, "-30");
    command(1136, kCbnKillFocus);
    EXPECT_EQ(shown(1111), "90");
    EXPECT_EQ(ops(), Ops {"10504 -3000"});
    Tb_ShowRotAngle(w_);
    EXPECT_EQ(shown(1111), "90.00");
}

TEST_F(ToolBarCtlTest, SelectionChecksShowTheViewsEditMask)
{
    w_->view->optionMasks[0] = 0x4 | 0x400;
    Tb_ShowSelectionChecks(w_);
    EXPECT_EQ(Ui_IsDlgButtonChecked(bar_, 1125), 1);
    EXPECT_EQ(Ui_IsDlgButtonChecked(bar_, 1126), 0);
    EXPECT_EQ(Ui_IsDlgButtonChecked(bar_, 1194), 1);
}

TEST_F(ToolBarCtlTest, SymbolLayerChoicesFallBackToAllLayers)
{
    EXPECT_EQ(entries(1224).size(), 4u);
    EXPECT_EQ(Tb_SyncLayerSpec(w_, 0), 4);
    EXPECT_EQ(selected(1224), 3);
    EXPECT_EQ(Tb_SyncLayerSpec(w_, 2), 2);
    EXPECT_EQ(selected(1224), 1);
}

} // namespace

namespace {

TEST_F(ToolBarCtlTest, PinNumberKeepsSevenCharactersInTheSettings)
{
    Tb_ShowPinNumber(w_, "ABCDEFGHIJ");
    EXPECT_STREQ(w_->settings->pinName, "ABCDEFG");
    EXPECT_EQ(shown(1121), "ABCDEFGHIJ");
    Tb_SetPinNumber(w_, "P12");
    EXPECT_STREQ(w_->settings->pinName, "P12");
}

// A control whose provider is built but was not entered says that it was left unregistered rather
// than quietly doing nothing; none of them is a stand-in any more.
TEST_F(ToolBarCtlTest, UnregisteredServicesReportThemselves)
{
    Svc_ForgetReports();
    testing::internal::CaptureStderr();
    for (int id : {1146, 1157, 1159})
        command(id, kBnClicked);
    std::string reports = testing::internal::GetCapturedStderr();
    int count = 0;
    for (size_t at = reports.find("[stand-in] "); at != std::string::npos; at = reports.find("[stand-in] ", at + 1))
        ++count;
    EXPECT_EQ(count, 0) << reports;
    EXPECT_NE(reports.find("[unregistered] shell.renamePatternDialog"), std::string::npos) << reports;
    EXPECT_NE(reports.find("[unregistered] shell.fixtureButton"), std::string::npos) << reports;
    EXPECT_NE(reports.find("[unregistered] shell.probeFilterDialog"), std::string::npos) << reports;
    EXPECT_TRUE(ops().empty());
}

} // namespace

namespace {

// The stiffener list of the Bed of Nails tool bar: the stiffener definitions numbered from 1, up
// to the first missing number, each labelled with its id and shaft; the first one chosen.
TEST_F(ToolBarCtlTest, StiffenerListHoldsTheDefinitionsUpToTheFirstGap)
{
    FixtureConfig* config = w_->design->fixtureConfig;
    ASSERT_NE(config, nullptr);
    for (int32_t id : {1, 2, 4}) {
        TfPinDef* def = Tf_PinDefNew();
        def->id = id;
        def->type = kTfDefTool;
        Tf_PinDefAppend(&config->toolDefs, def);
    }
    const int mode = w_->editorMode;
    w_->editorMode = kEditorBedOfNails;
    Tb_FillStiffeners(w_);
    const std::vector<std::string> got = entries(1179);
    ASSERT_EQ(got.size(), 2u) << "3 is missing: 4 is not listed";
    EXPECT_EQ(got[0].rfind("1 - ", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("2 - ", 0), 0u) << got[1];
    EXPECT_EQ(selected(1179), 0);
    w_->editorMode = mode;
    Tf_PinDefListClear(&config->toolDefs);
}

} // namespace
