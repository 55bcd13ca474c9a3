// Draw To Custom driven by a macro, as a recorded session replays it: the command picks a window
// of objects, the build operation makes the definition of the selection and the D-code operation
// gives it a D-code; the back event of a running macro builds nothing by itself.
#include <string>

#include "apertures/ap_module.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_dialog.h"
#include "apertures/capbuild.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "shell/app_capbuild.h"
#include "shell/app_macro_fixture.h"
#include "dispatch/cmd_services.h"
#include "edit/select/edit_select.h"
#include "model/capdef.h"
#include "model/model_services.h"

namespace {

class CapBuildMacro : public MacroDesignTest {
protected:
    void registerCommands() override
    {
        Ap_RegisterModule();
        App_RegisterApertureFiles();
    }
    // The aperture module's services go with the test: later tests work without a D-code table.
    void TearDown() override
    {
        MacroDesignTest::TearDown();
        Ap_Services().resetAll();
        Model_Services().resetAll();
        Ws_ClearRegistry();
    }
    const CapDef* definition(const char* name) { return Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), name); }
    SelList* selection() const { return w_->view->selections[0]; }
};

TEST_F(CapBuildMacro, AWindowPickThenTheBuildAndTheDcodeStatements)
{
    line(0);
    line(kInch / 20);
    play("build.mac", "setunit@ 2\r\nbegin_draw2custom@\r\naxy@ -0.0500,-0.0500\r\naxy@ 0.1500,0.1000\r\n"
                      "add_draw2custom1@ 0,\"MACROCAP\"\r\n"
                      "edit_aperture_ex@ 11,6,0.0000,0.0000,0,\"MACROCAP\"\r\nend@\r\n");
    const CapDef* def = definition("MACROCAP");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->items->count, 2) << "both lines, about the centre of their extents";
    const DcodeTable* t = Dcode_TableOf(w_);
    EXPECT_EQ(Dcode_GetCustomDef(t, ApBase_DcodeNumberToIndex(11)), def);
    EXPECT_TRUE(SelList_IsEmpty(selection()));
    EXPECT_EQ(w_->command->commandId, 0);
}

// While a macro runs, Back with a selection opens no dialog and builds nothing: the recorded build
// statement that follows it does. Back with nothing selected then ends the command.
TEST_F(CapBuildMacro, BackInAMacroLeavesTheBuildToTheStatement)
{
    line(0);
    play("back.mac", "setunit@ 2\r\nbegin_draw2custom@\r\naxy@ -0.0500,-0.0500\r\naxy@ 0.1500,0.1000\r\nback@\r\n"
                     "add_draw2custom@ \"LATER\"\r\nback@\r\n");
    const CapDefList* lib = Obj_DesignCapDefs(w_, 0);
    ASSERT_NE(lib->first, nullptr);
    EXPECT_STREQ(lib->first->name, "LATER");
    EXPECT_EQ(lib->first->next, nullptr) << "the first Back built nothing";
    EXPECT_EQ(lib->first->items->count, 1);
    EXPECT_EQ(w_->command->commandId, 0) << "Back with nothing selected ended the command";
}

// The command picks with group selection through the editing module's switch: its menu item is
// checked as the command starts and unchecked as it ends.
TEST_F(CapBuildMacro, GroupSelectionIsOnWhileTheCommandRuns)
{
    static std::string checks;
    checks.clear();
    const SvcTable::Saved saved = Cmd_Services().save();
    Cmd_Services().setMenuCheck = [](Workspace*, int32_t id, int on) {
        if (id == kEditCmdGroup)
            checks += on ? "on " : "off ";
    };
    play("group.mac", "setunit@ 2\r\nbegin_draw2custom@\r\nend@\r\n");
    Cmd_Services().restore(saved);
    EXPECT_EQ(checks, "on off ");
    EXPECT_EQ(w_->view->cursorMode & kEditModeGroup, 0);
}

} // namespace
