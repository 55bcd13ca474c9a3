// The colour set-up command 166: the palette shown in the system colour chooser as its custom
// colours (bright entries in the first row, dark ones in the second) and copied back on OK.
#include <array>
#include <cstdio>
#include <string>

#include "shell/app_color_dlg.h"
#include "shell/app_menus.h"
#include "shell/app_road.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "app_test_support.h"
#include "display/disp_palette.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_menu.h"
#include "support/test_paths.h"

namespace {

using Colors = std::array<uint32_t, kPalColors>;

// The palette entry behind each custom colour of the chooser.
constexpr std::array<int, kPalColors> kEntryOfCustom = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};

Colors palette(Workspace* w)
{
    Colors c {};
    for (int i = 0; i < kPalColors; ++i)
        c[static_cast<size_t>(i)] = Disp_PaletteColor(w, i);
    return c;
}

int g_macroPlaying = 0;
int macroPlaying() { return g_macroPlaying; }

class PalSetupTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram);
        ColorDlg_Register();
        UiResponder_Clear();
        Ui_SetUnattendedCheck(macroPlaying);
        w_->interactive = 1;
    }
    void TearDown() override
    {
        Ui_SetUnattendedCheck(nullptr);
        g_macroPlaying = 0;
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        Cmd_ResetHandlers();
        ShellWindowTest::TearDown();
    }
    // Runs command 166 with the focus elsewhere and the main window freshly painted.
    void run()
    {
        Ui_SetFocus(nullptr);
        pump();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Cmd_Start(w_, kCmdColorSetup), 1);
        log_ = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Ui_GetFocus(), main_) << "the focus goes back to the main window";
    }
    bool mainInvalid()
    {
        UiRect r {};
        return Ui_GetUpdateRect(main_, &r) == 1;
    }
    std::string log_;
};

TEST_F(PalSetupTest, ChooserShowsBrightEntriesFirstAndOpensOnTheActiveLayersColour)
{
    w_->drawAttr->layer->colour = 0;
    for (int i = 0; i < kPalColors; ++i)
        Pal_SetColor(w_, i, 0x010101u * static_cast<uint32_t>(i + 1));
    UiResponder_AnswerColor(kIdCancel, nullptr);
    run();
    uint32_t initial = 0;
    Colors shown {};
    ASSERT_EQ(UiResponder_LastColorRequest(&initial, shown.data()), 1);
    EXPECT_EQ(initial, Disp_PaletteColor(w_, 0));
    for (int i = 0; i < kPalColors; ++i)
        EXPECT_EQ(shown[static_cast<size_t>(i)], Disp_PaletteColor(w_, kEntryOfCustom[static_cast<size_t>(i)])) << i;
}

// OK: custom colour i replaces the entry it was shown for, and every entry reaches the settings.
TEST_F(PalSetupTest, OkCopiesTheCustomColoursBackAndSavesThem)
{
    Colors custom {};
    for (int i = 0; i < kPalColors; ++i)
        custom[static_cast<size_t>(i)] = 0x0A0B00u + static_cast<uint32_t>(i);
    UiResponder_AnswerColor(kIdOk, custom.data());
    run();
    EXPECT_EQ(UiResponder_Pending(), 0);
    Colors expected {};
    for (int i = 0; i < kPalColors; ++i)
        expected[static_cast<size_t>(kEntryOfCustom[static_cast<size_t>(i)])] = custom[static_cast<size_t>(i)];
    EXPECT_EQ(palette(w_), expected);
    EXPECT_EQ(setting("Colors", "Color_01"), "0A0B00");
    EXPECT_EQ(setting("Colors", "Color_02"), "0A0B08") << "entry 1 came from the second row";
    EXPECT_EQ(setting("Colors", "Color_16"), "0A0B0F");
    for (int i = 0; i < kPalColors; ++i)
        Pal_SetColor(w_, i, 0);
    Pal_LoadSettings(w_);
    EXPECT_EQ(palette(w_), expected);
    EXPECT_TRUE(mainInvalid()) << "the view is drawn again in the new colours";
}

// The chooser names the layer whose colour it changes and opens on that colour; a colour picked in
// it replaces only that palette entry (OK took the custom colours alone and dropped the pick).
TEST_F(PalSetupTest, PickedColourReplacesOnlyTheActiveLayersDrawEntry)
{
    Layer* layer = Layer_GetOrCreate(w_->layers, 2);
    ASSERT_NE(layer, nullptr);
    Layer_SetName(layer, "inner");
    layer->colour = 6;
    w_->drawAttr->layer = layer;
    const Colors before = palette(w_);
    const uint32_t picked = 0x13579B;
    UiResponder_AnswerColor(kIdOk, nullptr, &picked);
    run();
    uint32_t initial = 0;
    ASSERT_EQ(UiResponder_LastColorRequest(&initial, nullptr), 1);
    EXPECT_EQ(initial, before[6]) << "the chooser opens on the layer's draw colour";
    EXPECT_EQ(UiResponder_LastColorCaption(), "Draw Color of Layer 3 inner");
    Colors expected = before;
    expected[6] = picked;
    EXPECT_EQ(palette(w_), expected);
    EXPECT_EQ(setting("Colors", "Color_07"), "13579B");
}

// Cancel, no answer at all, and a playing macro (which never sees the chooser) change nothing:
// neither the palette nor the settings, and the view is not drawn again.
struct KeepCase {
    const char* fault;
    int queued;         // 0: nothing queued
    int macroPlaying;
    int asked;          // the chooser was shown
    int pendingAfter;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.fault; }

class PalSetupKeepTest : public PalSetupTest, public testing::WithParamInterface<KeepCase> {};

TEST_P(PalSetupKeepTest, PaletteAndSettingsStayAsTheyWere)
{
    const KeepCase& c = GetParam();
    Pal_SetColor(w_, 5, 0x123456);
    const Colors before = palette(w_);
    Colors offered {};
    offered.fill(0xFFFFFF);
    const uint32_t picked = 0xABCDEF;
    if (c.queued)
        UiResponder_AnswerColor(c.queued, offered.data(), &picked);
    g_macroPlaying = c.macroPlaying;
    run();
    EXPECT_EQ(palette(w_), before) << c.fault;
    EXPECT_EQ(setting("Colors", "Color_01"), "<none>") << c.fault;
    EXPECT_EQ(UiResponder_LastColorRequest(nullptr, nullptr), c.asked) << c.fault;
    EXPECT_EQ(UiResponder_Pending(), c.pendingAfter) << c.fault;
    EXPECT_FALSE(mainInvalid()) << c.fault;
    EXPECT_FALSE(log_.empty() && !c.queued) << c.fault << ": an unanswered chooser is logged";
}

INSTANTIATE_TEST_SUITE_P(Cases, PalSetupKeepTest, testing::Values(
    //      fault                               queued     macro  asked  pending
    KeepCase{"Cancel",                          kIdCancel, 0,     1,     0},
    KeepCase{"no answer: Cancel",               0,         0,     1,     0},
    KeepCase{"macro playing: OK never asked",   kIdOk,     1,     0,     1},
    KeepCase{"macro playing, nothing queued",   0,         1,     0,     0}));

// The item "Colo&rs..." under File > Set&up in the CAM, NC and Panel editors runs command 166.
class PalSetupMenuTest : public PalSetupTest, public testing::WithParamInterface<const char*> {
protected:
    // The label of the item with the command inside File > Setup, "" when it is not there.
    std::string setupItem(UiMenu* bar, int32_t id)
    {
        char text[64] = {};
        UiMenu* file = Ui_GetSubMenu(bar, 0);
        Ui_GetMenuString(bar, 0, text, sizeof text, kMfByPosition);
        if (!file || std::string(text) != "&File")
            return "";
        for (int position = 0; position < Ui_GetMenuItemCount(file); ++position) {
            UiMenu* setup = Ui_GetSubMenu(file, position);
            Ui_GetMenuString(file, static_cast<uint32_t>(position), text, sizeof text, kMfByPosition);
            if (setup && std::string(text) == "Set&up" &&
                Ui_GetMenuString(setup, static_cast<uint32_t>(id), text, sizeof text, kMfByCommand) > 0)
                return text;
        }
        return "";
    }
};

TEST_P(PalSetupMenuTest, FileSetupColorsRunsTheCommand)
{
    App_InstallRoad();
    ColorDlg_Register();
    ASSERT_EQ(App_SetEditorMenu(w_, GetParam()), 1);
    EXPECT_EQ(setupItem(Ui_GetMenu(main_), kCmdColorSetup), "Colo&rs...");
    Colors custom {};
    custom.fill(0x00FF00);
    UiResponder_AnswerColor(kIdOk, custom.data());
    EXPECT_EQ(Ui_InputMenuCommand(main_, kCmdColorSetup), 1);
    pump();
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Disp_PaletteColor(w_, 9), 0x00FF00u);
    Cmd_ResetRoad();
}

INSTANTIATE_TEST_SUITE_P(Editors, PalSetupMenuTest, testing::Values("CAMEdMenu", "NCEdMenu", "PanelEdMenu"));

} // namespace
