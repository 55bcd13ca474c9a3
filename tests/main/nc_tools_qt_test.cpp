// The NC tool services' dialogs on the desktop backend (Qt's offscreen display): every template
// opens with every control, and an edit of the NC Tool Table dialog made through its Qt controls
// records the same operations as the headless run of the same edit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "nctools/nc_tools.h"
#include "platform/gdi/gdi_dc.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace nc_tools_qt {

// Qt keeps references to argc and argv for the life of its application object, so both live at
// namespace scope and not in SetUp's frame.
int g_argc = 1;
char g_programName[] = "trazel32";
char* g_argv[] = {g_programName, nullptr};

// recordOp fills this list and the tests read it. SetUp empties it after the tools are made, so a
// test sees only the operations of its own edit.
std::vector<std::string> g_ops;

// One line holds the operation number and its five numeric arguments, as in "10738 1 2 0 0 0". The
// text argument is left out of the comparison.
void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, const char*)
{
    g_ops.push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                    std::to_string(a3) + " " + std::to_string(a4) + " " + std::to_string(a5));
}

// The template test needs windows and controls but not the dialogs' own logic, so every message
// gets 0.
UiResult quietProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

// The table operations belong to the NC editor's operations; here they only have to be there, so
// that no stand-in box waits on the desktop.
uint8_t acceptOp(Workspace*, const CmdOpCall&) { return 1; }

class NcToolsOnQt : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt chooses its platform plugin when the application object is made, so this must be set
        // before UiQt_Install.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
        UiClass mainClass {"NcToolsQtMain", Ui_DefWindowProc, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass);
        main_ = Ui_CreateWindow("NcToolsQtMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 900, 600, nullptr, 0,
                                nullptr);
        ASSERT_NE(main_, nullptr);
        Mem_Init();
        Model_Services().resetAll();
        NcData_AddModelServices();
        NcData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeDrill, "Tools");
        // Tool n is 254000 x n wide. The edit test shows 15 mils stored as 190500, or 12700 to the
        // mil, so tool 1 starts at 20 mils and typing 15 is a real change.
        for (int32_t n = 1; n <= 3; ++n) {
            NcTool* t = NcTool_GetOrAddToolByNumber(table, n);
            t->type = kNcTypeDrill;
            t->id = n;
            t->size = 254000 * n;
        }
        // Both ends are included. The range covers the three operations the edit test expects:
        // 10724, 10733 and 10738.
        for (int32_t op = 10722; op <= 10754; ++op)
            Cmd_RegisterOp(op, acceptOp);
        for (const int32_t op : {11109, 11110})
            Cmd_RegisterOp(op, acceptOp);
        g_ops.clear();
        MacJournal journal {};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
    }
    void TearDown() override
    {
        // The journal is detached first, so nothing the rest of the teardown does can reach
        // recordOp.
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Core_Services().panelNcMode = nullptr;
        // googletest runs TearDown even after a failed assertion in SetUp, when the main window
        // may not exist yet.
        if (main_)
            Ui_DestroyWindow(main_);
        UiQt_Uninstall();
        Gdi_Shutdown();
    }

    UiWindow* main_ = nullptr;
    Workspace* w_ = nullptr;
};

TEST_F(NcToolsOnQt, EveryTemplateOpensWithEveryControl)
{
    // The loop stops at the first null template, so a gap in the table would end it early without
    // an error. The count checked at the end catches that.
    int count = 0;
    for (int i = 0; const UiDlgTemplate* t = NcTools_DialogTemplate(i); ++i, ++count) {
        UiWindow* dialog = Ui_CreateDialogFrom(t, main_, quietProc, 0);
        ASSERT_NE(dialog, nullptr) << t->name;
        Ui_ShowWindow(dialog, kSwShow);
        EXPECT_NE(Ui_GetNative(dialog), nullptr) << t->name;
        // Items with id 0 are passed over, because the check finds a control by its id.
        for (int c = 0; c < t->itemCount; ++c)
            if (t->items[c].id != 0) {
                EXPECT_NE(Ui_GetNative(Ui_GetDlgItem(dialog, t->items[c].id)), nullptr)
                    << t->name << " control " << t->items[c].id;
            }
        Ui_DestroyWindow(dialog);
    }
    EXPECT_EQ(count, 34);
}

TEST_F(NcToolsOnQt, ToolTableEditThroughTheQtControlsRecordsTheOperations)
{
    // The dialog is opened modeless, so control comes back here and the test can drive the fields
    // itself.
    UiWindow* dialog = NcTblDlg_CreateModeless(w_, main_, 1);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    // Tool 2 loses its number (deleted); tool 1 gets 15 mils; each field commits on leaving it.
    for (const auto& [id, text] : {std::pair {5201, "0"}, std::pair {5500, "15"}}) {
        UiWindow* field = Ui_GetDlgItem(dialog, id);
        ASSERT_NE(field, nullptr);
        Ui_SetWindowText(field, text);
        // Setting the text does not leave the field, so the loss of focus that commits it is sent
        // by hand.
        Ui_SendMessage(field, kWmKillFocus, 0, 0);
    }
    // Command 5060 ends the dialog, but its window stays until Ui_DestroyWindow below.
    Ui_SendMessage(dialog, kWmCommand, 5060, 0);
    EXPECT_TRUE(Ui_DialogEnded(dialog));
    // The whole list is compared, so an extra, missing or reordered operation fails too. The first
    // line names tool 2, the others tool 1 with 15 x 12700 = 190500.
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10738 1 2 0 0 0", "10724 1 1 190500 0 0", "10733 1 1 190500 0 0"}))
        << "the same lines as the headless dialog records for this edit";
    Ui_DestroyWindow(dialog);
}

} // namespace nc_tools_qt
