// Every dialog template of the framework and of the shell's tool windows on the desktop backend
// (Qt's offscreen display): each opens as a shown Qt window and holds every control of its
// template with its id and text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "autoimp/autoimp_dialogs.h"
#include "shell/app_color_dlg.h"
#include "shell/app_shell_ui.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_panel.h"
#include "dialogs/dlg_template.h"
#include "gerber/hpgl_read.h"
#include "gerber/imp_cam_cmd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"

namespace {

int g_argc = 1;
char g_programName[] = "trazel32";
char* g_argv[] = {g_programName, nullptr};

UiResult quietProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

void expectControls(UiWindow* window, const UiDlgTemplate& t)
{
    for (int i = 0; i < t.itemCount; ++i) {
        const UiDlgItem& item = t.items[i];
        if (item.id == 0)
            continue; // frames and labels without an id cannot be looked up by it
        UiWindow* control = Ui_GetDlgItem(window, item.id);
        ASSERT_NE(control, nullptr) << t.name << " control " << item.id;
        char text[128] = {};
        Ui_GetWindowText(control, text, sizeof text);
        EXPECT_STREQ(text, item.text) << t.name << " control " << item.id;
        EXPECT_NE(Ui_GetNative(control), nullptr) << t.name << " control " << item.id << " has no widget";
    }
}

TEST(DialogsOnQt, EveryTemplateOpensWithEveryControl)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    UiClass mainClass {"DialogsQtMain", Ui_DefWindowProc, 0, 0, 0x000000u};
    Ui_RegisterClass(&mainClass);
    UiWindow* main = Ui_CreateWindow("DialogsQtMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 1100, 700,
                                     nullptr, 0, nullptr);
    ASSERT_NE(main, nullptr);
    int count = 0;
    for (int i = 0; const UiDlgTemplate* t = Ui_FrameworkTemplate(i); ++i, ++count) {
        UiWindow* dialog = Ui_CreateDialogFrom(t, main, quietProc, 0);
        ASSERT_NE(dialog, nullptr) << t->name;
        Ui_ShowWindow(dialog, kSwShow);
        EXPECT_NE(Ui_GetNative(dialog), nullptr) << t->name;
        expectControls(dialog, *t);
        Ui_DestroyWindow(dialog);
    }
    for (int i = 0; const UiDlgTemplate* t = App_ShellTemplate(i); ++i, ++count) {
        bool panel = std::string(t->name) == "STATBAR_DLG" || std::string(t->name) == "TOOLBAR_DLG";
        UiWindow* window = panel ? Ui_CreatePanel(t, main, 21000 + i, quietProc, 0)
                                 : Ui_CreateDialogFrom(t, main, quietProc, 0);
        ASSERT_NE(window, nullptr) << t->name;
        Ui_ShowWindow(window, kSwShow);
        expectControls(window, *t);
        Ui_DestroyWindow(window);
    }
    // The Import CAM Data dialogs and the HPGL reader's questions, which module gerber owns.
    for (const UiDlgTemplate* t : {Imp_CamDialogTemplate(), Imp_LayerMergeTemplate(), Hpgl_ScaleDialogTemplate(),
                                   Hpgl_SheetSizeDialogTemplate(), ColorDlg_Template(), ColorDlg_SimpleTemplate()}) {
        UiWindow* dialog = Ui_CreateDialogFrom(t, main, quietProc, 0);
        ASSERT_NE(dialog, nullptr) << t->name;
        expectControls(dialog, *t);
        Ui_DestroyWindow(dialog);
    }
    // The AutoImport pages, which module autoimp owns.
    for (int i = 0; const UiDlgTemplate* t = AutoImp_DialogTemplate(i); ++i) {
        UiWindow* dialog = Ui_CreateDialogFrom(t, main, quietProc, 0);
        ASSERT_NE(dialog, nullptr) << t->name;
        expectControls(dialog, *t);
        Ui_DestroyWindow(dialog);
    }
    EXPECT_EQ(count, 34);
    UiQt_Uninstall();
    Gdi_Shutdown();
}

int g_playing = 0;
int macroPlaying() { return g_playing; }

// While a macro plays nobody is at the desktop: the questions take the responder's answer (here the
// default, logged) and never open a Qt box or a modal loop, which would wait for ever.
TEST(DialogsOnQt, QuestionsWhileAMacroPlaysTakeTheDefault)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    App_RegisterShellUi();
    EXPECT_EQ(Ui_SetUnattendedCheck(macroPlaying), &App_MacroIsPlaying) << "the shell registers the macro check";
    g_playing = 1;
    UiResponder_Clear();
    EXPECT_EQ(Ui_AskYesNoCancel(nullptr, "Read arcs without centre as lines?", "Arcs"), kUiYes);
    EXPECT_EQ(Ui_OkIgnoreAllCancel(nullptr, "Doubtful arc", "(1, 2)"), kUiOk);
    double factor = 2.5;
    EXPECT_EQ(Hpgl_ScaleDialog(nullptr, &factor), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), 3);
    g_playing = 0;
    Ui_SetUnattendedCheck(nullptr);
    UiResponder_Clear();
    UiQt_Uninstall();
    Gdi_Shutdown();
}

} // namespace
