// The tool bar: its control list and layout, the editor sets, refresh requests, the control
// reactions and the selection filter dialog.
#include <cctype>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_table.h"
#include "ncdata/nc_data.h"
#include "shell/app_shell_ui.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "app_toolbar_test_support.h"

namespace {

class ToolBarTest : public ToolBarFixture {
protected:
    UiRect rect(int id)
    {
        UiRect r {};
        Ui_GetCtlRect(bar_, id, &r);
        return r;
    }
    // Three refresh requests are counted and refill the layer chooser once.
    void expectThreeRefreshesRefillOnce()
    {
        int before = Tb_LayerRefillCount(w_);
        Tb_PostRefresh(w_);
        Tb_PostRefresh(w_);
        Tb_PostRefresh(w_);
        EXPECT_EQ(Tb_PendingRefreshes(w_), 3);
        pump();
        EXPECT_EQ(Tb_LayerRefillCount(w_), before + 1);
        EXPECT_EQ(Tb_PendingRefreshes(w_), 0);
    }
};

TEST_F(ToolBarTest, CamEditorSetIsLaidOutAfterTheGridChooser)
{
    EXPECT_EQ(Tb_ListId(w_, 0), kTbSpacer);
    EXPECT_EQ(Tb_ListId(w_, 1), 1105);
    EXPECT_EQ(Tb_ListId(w_, 2), 1104);
    EXPECT_EQ(rect(1105).left, rect(kTbGridChooser).right + 2 + 10);
    EXPECT_EQ(rect(1104).left, rect(1105).right + 2);
    EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1105)));
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1143)));
}

TEST_F(ToolBarTest, ListTakesFiftyEntriesAndRefusesForeignIds)
{
    Tb_Clear(w_);
    EXPECT_EQ(Tb_AddControl(w_, 1099), 0);
    EXPECT_EQ(Tb_AddControl(w_, 1600), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Tb_AddControl(w_, 1104 + i), i);
    EXPECT_EQ(Tb_AddControl(w_, 1160), kTbListSize);
    Tb_Layout(w_);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1160)));
}

TEST_F(ToolBarTest, HalfWidthIndentStartsTheNextControlMidway)
{
    Tb_Clear(w_);
    Tb_AddControl(w_, 1127);
    Tb_AddIndent(w_, 2, 0, 0.5);
    Tb_AddControl(w_, 1128);
    EXPECT_EQ(Tb_AddIndent(w_, 2, 0, 1.0), 0);
    EXPECT_EQ(Tb_AddIndent(w_, 1, 0, 0.0), 0);
    Tb_Layout(w_);
    UiRect client {};
    Ui_GetClientRect(bar_, &client);
    EXPECT_EQ(rect(1128).left, client.right / 2);
}

TEST_F(ToolBarTest, ClearOnAnEmptyListHidesEverythingButTheGridChooser)
{
    Tb_ShowControl(w_, 1190, 1);
    Tb_ResetLists(w_);
    Tb_ShowControl(w_, 1190, 1);
    Tb_Clear(w_);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, 1190)));
    EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(bar_, kTbGridChooser)));
}

TEST_F(ToolBarTest, ThreeRefreshRequestsRefillTheLayerChooserOnce) { expectThreeRefreshesRefillOnce(); }

TEST_F(ToolBarTest, TypedAnglesAndCopiesAreCorrectedBeforeTheirOperations)
{
    struct Row {
        int id;
        const char* typed;
        const char* shown;
        std::string op;
    } rows[] = {
        {1111, "0", "90", "10464 9000"}, {1111, "abc", "90", "10464 9000"}, {1111, "45", "45", "10464 4500"},
        {1112, "0", "1", "10126 1"},     {1112, "3", "3", "10126 3"},
    };
    w_->view->angles[0] = 30.0; // not 90, so that a corrected angle runs its operation
    for (const Row& row : rows) {
        ops().clear();
        Ui_SetDlgItemText(bar_, row.id, row.typed);
        command(row.id, row.id == 1111 ? kCbnKillFocus : kEnKillFocus);
        char shown[32] = {};
        Ui_GetDlgItemText(bar_, row.id, shown, sizeof shown);
        EXPECT_STREQ(shown, row.shown) << row.typed;
        EXPECT_EQ(ops(), std::vector<std::string> {row.op}) << row.typed;
    }
}

TEST_F(ToolBarTest, PinNumberGetsADigitAndAnOverlongOneRunsNothing)
{
    Ui_SetDlgItemText(bar_, 1121, "A");
    command(1121, kEnKillFocus);
    Ui_SetDlgItemText(bar_, 1121, "ABCDEFGH");
    command(1121, kEnKillFocus);
    EXPECT_EQ(ops(), std::vector<std::string> {"10294 0 A0"});
}

TEST_F(ToolBarTest, TextHeightMustBeWholeDigits)
{
    Ui_SetDlgItemText(bar_, 1156, "1.5");
    command(1156, kEnKillFocus);
    EXPECT_TRUE(ops().empty());
    w_->settings->unit = 0;
    Ui_SetDlgItemText(bar_, 1156, "12");
    command(1156, kEnKillFocus);
    ASSERT_EQ(ops().size(), 1u);
    EXPECT_EQ(ops()[0], "10462 " + std::to_string(12 * 12700));
}

TEST_F(ToolBarTest, SelectionChecksPassTheirNewState)
{
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1125), kBmClick, 0, 0);
    Ui_SendMessage(Ui_GetDlgItem(bar_, 1125), kBmClick, 0, 0);
    EXPECT_EQ(ops(), (std::vector<std::string> {"10162 1", "10162 0"}));
}

TEST_F(ToolBarTest, FilterDialogRunsTheTextOperationsThenOnlyChangedBoxesInOrder)
{
    w_->view->optionMasks[0] = 0; // every box opens unchecked
    w_->view->optionMasks[1] = 0;
    int answer = UiResponder_AnswerDialog("SELECTION_FILTER_DLG");
    UiResponder_SetText(answer, 1500, "70, 11:20");
    UiResponder_SetCheck(answer, 1512, 1);
    UiResponder_SetCheck(answer, 1503, 1);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Tb_SelectionFilterDialog(w_), 1);
    EXPECT_EQ(ops(), (std::vector<std::string> {"10165 0 70, 11:20", "10880 0 ", "10881 0 ", "10425 1", "10874 1"}));
    ops().clear();
    answer = UiResponder_AnswerDialog("SELECTION_FILTER_DLG");
    UiResponder_SetCheck(answer, 1501, 1);
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Tb_SelectionFilterDialog(w_), 0);
    EXPECT_TRUE(ops().empty());
}

// At start-up help is on unless the setting holds the "off" word (in any letter case).
TEST_F(ToolBarTest, HelpSettingIsReadAtStartUp)
{
    Pref_InitStartup(kTestProgram);
    Tb_LoadHelpSetting(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 1) << "no setting: help on";
    std::string off = Msg_GetText(553, 11);
    for (char& c : off)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    Pref_WriteString("ViewSettings", Msg_GetText(553, 20), off.c_str());
    Tb_LoadHelpSetting(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 0);
}

TEST_F(ToolBarTest, HelpToggleWritesTheSettingAndShowsHelpOnHover)
{
    Pref_InitStartup(kTestProgram);
    w_->settings->toolBarHelp = 1;
    Tb_ToggleHelp(w_);
    EXPECT_EQ(w_->settings->toolBarHelp, 0);
    EXPECT_EQ(setting("ViewSettings", Msg_GetText(553, 20)), Msg_GetText(553, 11));
    Tb_ToggleHelp(w_);
    EXPECT_EQ(setting("ViewSettings", Msg_GetText(553, 20)), Msg_GetText(553, 12));
    UiWindow* dcode = Ui_GetDlgItem(bar_, 1105);
    Ui_SendMessage(dcode, kWmMouseMove, 0, Ui_MakeParam(5, 5));
    char title[160] = {};
    Ui_GetWindowText(main_, title, sizeof title);
    EXPECT_STREQ(title, "Currently active Dcode. Hot Key = D");
    Ui_SendMessage(dcode, kWmMouseMove, 0, Ui_MakeParam(500, 5));
    Ui_GetWindowText(main_, title, sizeof title);
    EXPECT_STRNE(title, "Currently active Dcode. Hot Key = D");
}

} // namespace

namespace {

// Every control of the bar as a line: shown and where, its size, text, check and a list's entries
// and selection; "-" where the control is missing.
std::string describeBar(UiWindow* bar)
{
    std::string out;
    for (int id = kTbFirstControl; id <= kTbLastControl; ++id) {
        UiWindow* control = Ui_GetDlgItem(bar, id);
        out += std::to_string(id) + ":";
        if (!control) {
            out += "-\n";
            continue;
        }
        UiRect r {};
        Ui_GetCtlRect(bar, id, &r);
        char text[256] = {};
        Ui_GetDlgItemText(bar, id, text, sizeof text);
        // A hidden control's place is whatever an earlier layout left; a layout sets it again
        // before the control shows, from its size.
        const bool shown = Ui_IsWindowVisible(control);
        out += std::string(shown ? " shown at " + std::to_string(r.left) + "," + std::to_string(r.top) : " hidden") +
               " size " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + " \"" + text +
               "\" check " + std::to_string(Ui_IsDlgButtonChecked(bar, id));
        const int count = static_cast<int>(Ui_SendDlgItem(bar, id, kCbGetCount, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[512] = {};
            Ui_SendDlgItem(bar, id, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(entry));
            out += std::string(" [") + entry + "]";
        }
        if (count)
            out += " selected " + std::to_string(Ui_SendDlgItem(bar, id, kCbGetCurSel, 0, 0));
        out += "\n";
    }
    return out;
}

class ToolBarUnseenTest : public ToolBarTest {
protected:
    void TearDown() override
    {
        Ui_SetUnseen(false);
        ToolBarTest::TearDown();
    }
    // The bar closed and opened again, watched or not, and the scene's steps made on it.
    void reopen(bool unseen, void (*steps)(Workspace*))
    {
        Tb_Toggle(w_, 0);
        ASSERT_EQ(Tb_Frame(w_), nullptr);
        Ui_SetUnseen(unseen);
        Tb_Toggle(w_, 0);
        if (steps)
            steps(w_);
        pump();
    }
    void putRound(int32_t index, int32_t diameter)
    {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        Ap_SetSizeX(ap, diameter);
        ASSERT_TRUE(Dcode_TableOf(w_)->PutAt(index, &ap));
    }
};

// A bar nobody watches has its window, its place and its list but no controls until they are
// first needed; then they stand as a watched bar's would after the same steps, in every scene:
// the editor's set, the D-code list over defined apertures with an undefined current one, a
// command's set, refresh requests and the hover help.
TEST_F(ToolBarUnseenTest, ControlsBuiltOnFirstUseStandAsAWatchedBarsWould)
{
    struct Scene {
        const char* name;
        void (*steps)(Workspace*);
    } scenes[] = {
        {"editor set", nullptr},
        {"rebuilt for the editor", [](Workspace* w) { Tb_BuildForEditor(w); }},
        {"a command's set", [](Workspace* w) { Tb_SetupLayerSpec(w); }},
        {"the drill command's set", [](Workspace* w) { Tb_SetupDrillSpec(w); }},
        {"refreshes", [](Workspace* w) {
             Tb_PostRefresh(w);
             Tb_PostRefresh(w);
             Tb_RefreshDcodeList(w);
         }},
        {"help on", [](Workspace* w) {
             w->settings->toolBarHelp = 0;
             Tb_HelpOn(w);
         }},
        {"an NC command's set", [](Workspace* w) { Tb_SetupNcDrilledText(w); }},
        {"the NC editor's set", [](Workspace* w) {
             w->editorMode = kEditorNc;
             Tb_BuildForEditor(w);
         }},
    };
    putRound(0, 100000);
    putRound(2, 200000);
    for (const Scene& scene : scenes) {
        w_->editorMode = 0;
        Dcode_SetCurrent(w_, 1); // undefined and unused: the list's fill moves it
        reopen(false, scene.steps);
        const std::string watched = describeBar(Tb_Window(w_));
        const int32_t watchedCurrent = Dcode_Current(w_);
        std::vector<int> watchedList;
        for (int i = 0; i < kTbListSize; ++i)
            watchedList.push_back(Tb_ListId(w_, i));
        const int watchedHeight = Tb_Height(w_);

        w_->editorMode = 0;
        Dcode_SetCurrent(w_, 1);
        reopen(true, scene.steps);
        UiWindow* frame = Tb_Frame(w_);
        ASSERT_NE(frame, nullptr) << scene.name;
        EXPECT_EQ(Ui_GetDlgItem(frame, 1105), nullptr) << scene.name << ": no controls yet";
        EXPECT_EQ(Tb_Height(w_), watchedHeight) << scene.name;
        EXPECT_EQ(Dcode_Current(w_), watchedCurrent) << scene.name << ": the fill's choice is made at once";
        std::vector<int> list;
        for (int i = 0; i < kTbListSize; ++i)
            list.push_back(Tb_ListId(w_, i));
        EXPECT_EQ(list, watchedList) << scene.name;
        UiWindow* built = Tb_Window(w_);
        ASSERT_EQ(built, frame) << scene.name;
        EXPECT_EQ(describeBar(built), watched) << scene.name;
        EXPECT_EQ(Tb_Window(w_), frame) << scene.name << ": built once";
        Ui_SetUnseen(false);
    }
    w_->editorMode = 0;
}

// The hover help of a bar built on first use answers as a watched bar's does.
TEST_F(ToolBarUnseenTest, HoverHelpOfABarBuiltOnFirstUse)
{
    w_->settings->toolBarHelp = 1;
    reopen(true, nullptr);
    UiWindow* dcode = Ui_GetDlgItem(Tb_Window(w_), 1105);
    ASSERT_NE(dcode, nullptr);
    Ui_SetUnseen(false);
    Ui_SendMessage(dcode, kWmMouseMove, 0, Ui_MakeParam(5, 5));
    char title[160] = {};
    Ui_GetWindowText(main_, title, sizeof title);
    EXPECT_STREQ(title, "Currently active Dcode. Hot Key = D");
}

} // namespace

namespace {

// The NC tool list over a table of tools 3 and 7: the tool the caller wants when the table has
// it, else the first; the list of a watched bar shows the tools (or the no-tools line) with that
// one selected, and a bar nobody watches settles the same tool without building its controls.
TEST_F(ToolBarUnseenTest, NcToolListSettlesTheSameToolWatchedOrNot)
{
    NcState local {};
    if (!Nc_State(w_))
        Core_SetRecord(w_, kWsSlotNcState, &local, nullptr);
    NcToolTable* table = Nc_NewToolTable(w_, 1);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(Nc_AddTool(table, 3, 254000), nullptr);
    ASSERT_NE(Nc_AddTool(table, 7, 508000), nullptr);
    struct Row {
        bool tools;
        int32_t wanted;
        int32_t answer;
        int selected;
    } rows[] = {{true, 7, 7, 1}, {true, 5, 3, 0}, {true, 3, 3, 0}, {false, 4, 4, 0}};
    for (const Row& r : rows) {
        Nc_State(w_)->currentTable = r.tools ? table : nullptr;
        for (bool unseen : {false, true}) {
            reopen(unseen, nullptr);
            EXPECT_EQ(Tb_FillNcTools(w_, r.wanted), r.answer) << r.wanted << (unseen ? " unseen" : " watched");
            EXPECT_EQ(Ui_GetDlgItem(Tb_Frame(w_), 1185) == nullptr, unseen);
            if (unseen)
                continue;
            UiWindow* bar = Tb_Window(w_);
            const int count = static_cast<int>(Ui_SendDlgItem(bar, 1185, kCbGetCount, 0, 0));
            ASSERT_EQ(count, r.tools ? 2 : 1) << r.wanted;
            char first[96] = {};
            Ui_SendDlgItem(bar, 1185, kCbGetLbText, 0, reinterpret_cast<UiLParam>(first));
            if (r.tools)
                EXPECT_EQ(std::string(first).rfind("3  ", 0), 0u) << first;
            else
                EXPECT_STREQ(first, Msg_GetText(553, 37));
            EXPECT_EQ(Ui_SendDlgItem(bar, 1185, kCbGetCurSel, 0, 0), r.selected) << r.wanted;
            char label[96] = {};
            Ui_GetDlgItemText(bar, 1195, label, sizeof label);
            EXPECT_EQ(std::string(label), std::string(Msg_GetText(553, 36)) + (r.tools ? " 1" : " 0"));
        }
        Ui_SetUnseen(false);
    }
    Nc_State(w_)->currentTable = nullptr;
    Nc_FreeToolTables(w_);
    if (Nc_State(w_) == &local)
        Core_TakeRecord(w_, kWsSlotNcState);
}

} // namespace

namespace {

// Refresh requests to a bar whose controls wait are counted and handled as a built bar's are,
// and build nothing.
TEST_F(ToolBarUnseenTest, RefreshRequestsOfAnUnbuiltBarAreCountedAndHandledOnce)
{
    reopen(true, nullptr);
    EXPECT_EQ(Tb_PendingRefreshes(w_), 0);
    expectThreeRefreshesRefillOnce();
    EXPECT_EQ(Ui_GetDlgItem(Tb_Frame(w_), 1104), nullptr) << "a refresh builds nothing";
}

} // namespace
