// The Apertures dialog on the desktop backend (Qt's offscreen display): a size typed into a
// parameter field with more decimals than the dialog shows reaches the D-code table exactly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "apertures/ap_fab_geom.h"
#include "apertures/ap_module.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "model/model_services.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

// Last: Qt defines `slots`, a field name of the model.
#include <QTimer>

namespace {

int g_argc = 1;
char g_programName[] = "trazel32";
char* g_argv[] = {g_programName, nullptr};

struct UserRun {
    int ticks = 0;
    int stage = 0; // 0 waiting, 1 typed and entered, 2 closed
    bool shown = false;
    char fieldText[40] = "";
};
UserRun g_user;

UiWindow* apertureDialog()
{
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d))
        if (std::string(Ui_DialogName(d)) == "IDD_APDIALOG" && !Ui_DialogEnded(d))
            return d;
    return nullptr;
}

void actAsUser()
{
    UiWindow* d = apertureDialog();
    if (!d || ++g_user.ticks < 3 || g_user.stage >= 2)
        return;
    UiWindow* field = Ui_GetDlgItem(d, 1101);
    g_user.shown = Ui_GetNative(d) != nullptr && field && Ui_GetNative(field) != nullptr;
    Ui_SetDlgItemText(d, 1101, "12.3456789");
    Ui_SendMessage(field, kWmKillFocus, 0, 0);
    Ui_GetDlgItemText(d, 1101, g_user.fieldText, sizeof g_user.fieldText);
    Ui_SendMessage(d, kWmCommand, 1606, 0); // Enter
    Ui_SendMessage(d, kWmCommand, 1010, 0); // OK
    g_user.stage = 2;
}

TEST(ApertureTableOnQt, EditsADefinitionWithoutRounding)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    Mem_Init();
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    PolyEng_RegisterApertureServices();
    ApFab_RegisterModelServices();
    Ap_RegisterModule();
    FixtureDesign f;
    Fixture_Build(&f);
    Dcode_RegisterUndoKinds();
    f.w->settings->unit = kUnitsMil;
    f.w->settings->precision = 100; // two decimals shown
    DcodeTable* table = Dcode_TableOf(f.w);
    ASSERT_EQ(Dcode_DefineAt(table, 0, 1, 635017, 0, 0.0, nullptr, nullptr), 0);

    QTimer user;
    QObject::connect(&user, &QTimer::timeout, actAsUser);
    user.start(20);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    user.stop();

    EXPECT_TRUE(g_user.shown) << "the dialog and its fields are Qt widgets";
    // 156,790 internal units, the nearest to what was typed, with every decimal it needs.
    EXPECT_STREQ(g_user.fieldText, "12.3456693") << "the field shows the value as kept, not at two decimals";
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 156790) << "12.3456789 mil, not 12.35 mil";
    Fixture_Destroy(&f);
    Model_Services().resetAll();
    Msg_CloseCatalog();
    UiQt_Uninstall();
    Gdi_Shutdown();
}

} // namespace
