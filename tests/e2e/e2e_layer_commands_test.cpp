// The layer commands as a recorded session: Set Layer and Kill Layer through their dialogs, a layer
// edited, renamed and paired, the layer order changed and renumbered, the device table edited
// through its apply step. Each step is recorded in a macro of its own and played headless on a
// fresh fixture design: every replay leaves the design (and the device table) of its recording.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "e2e/e2e_macro_session.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "layers/lmap.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_order.h"
#include "layers/lyr_services.h"
#include "model/attr.h"
#include "model/device.h"
#include "model/model_ops.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "shell/app_layer_bar.h"
#include "shell/app_main.h"
#include "shell/app_road.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// The name also makes the macro's file name, name + ".mac", which the recording writes and the
// replay opens, so two steps must not share one.
struct CommandStep {
    const char* name;
    const char* statement; // a statement the step's macro must hold
    std::function<void(Workspace* w, FixtureDesign& d)> run;
};

std::string deviceTableText(Workspace* w) { return Dump_Devices(Dev_DesignList(w)); }

// The order of the steps matters: all of them run on one design, each on what the steps before it
// left, and the replay goes through the same list in the same order.
const std::vector<CommandStep>& commandSteps()
{
    static const std::vector<CommandStep> all = {
        {"set_layer", "setlayer@",
         [](Workspace* w, FixtureDesign&) {
             // The answer is set up before the command runs, since Cmd_RunOp gives the step no
             // chance to fill in the dialog itself.
             const int a = UiResponder_AnswerDialog("SETLAYER_DLG");
             UiResponder_SetText(a, 2920, "2-3");
             UiResponder_Press(a, 1998);
             Cmd_RunOp(w, kOpLayerSet, 0, 0, 0, 0, 0, nullptr);
         }},
        {"kill_layer", "edit_layer@",
         [](Workspace* w, FixtureDesign&) {
             // The macro is searched for edit_layer@, the same statement as in the edit step after
             // it: a kill has none of its own in this table.
             const int a = UiResponder_AnswerDialog("KILLLAYER_DLG");
             UiResponder_SetText(a, 2920, "5,6");
             UiResponder_Press(a, 1998);
             Cmd_RunOp(w, kOpLayerKill, 0, 0, 0, 0, 0, nullptr);
         }},
        {"edit_layer", "edit_layer@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_RunOp(w, kOpEditLayer, 4, 9, 10, 8, 0, "Legend");
             Cmd_RunOp(w, kOpEditLayer, 7, -2, -2, 16, 0, "Paste");
         }},
        {"pairs", "edit_lmapdefaults@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_RunOp(w, kOpEditLmapReset, 0, 0, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpEditLmap, 1, 2, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpEditLmapDefaults, 0, 0, 0, 0, 0, nullptr);
         }},
        {"reorder", "apply_layer_order@",
         [](Workspace* w, FixtureDesign&) {
             // The position changes stand between the start of the reorder and its apply, and the
             // statement looked for is the one of the apply.
             Cmd_RunOp(w, kOpInitLayerReorder, 0, 0, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpChangeLayerPosition, 0, 3, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpChangeLayerPosition, 1, 0, 1, 0, 0, nullptr);
             Cmd_RunOp(w, kOpApplyLayerOrder, 0, 0, 0, 0, 0, nullptr);
         }},
        {"renumber", "layer_renumber@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_RunOp(w, kOpEditLayer, 20, -2, -2, -2, 0, nullptr);
             Cmd_RunOp(w, kOpLayerRenumber, 0, 0, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpSetTopLayer, 2, 0, 0, 0, 0, nullptr);
         }},
        {"devices", "Change_Device_Pin_Func@",
         [](Workspace* w, FixtureDesign&) {
             // The edited devices are built in a list apart from the design's. This step still
             // owns that list after Dev_ApplyEdits and frees it, and the dump is taken after that,
             // so the design's table must not lean on it.
             DeviceList* edited = Dev_NewList();
             Device* r1 = Dev_Add(edited, "R1");
             Dev_SetField(r1, kDevPartName, "RES-0603");
             Dev_SetField(r1, kDevValue, "10k");
             DevicePin* pin = Dev_AddPin(r1, "1");
             Dev_SetPinField(pin, kDevPinFunc, "IN");
             Attr_Add(r1->attrs, "Supply", "Vendor", "Acme");
             Dev_Add(edited, "U1");
             Dev_ApplyEdits(w, edited);
             Dev_FreeList(edited);
         }},
    };
    return all;
}

class LayerCommandSession : public E2eMacroSession {
protected:
};

TEST_F(LayerCommandSession, RecordedLayerCommandsReplayHeadlessToTheSameDesign)
{
    // Room for both designs up front: adding the second one then does not make designs_
    // reallocate, and the reference to the first stays valid. A third design would need a larger
    // number here.
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    first.w->interactive = 1;
    std::vector<std::string> dumps;
    for (const CommandStep& s : commandSteps()) {
        const std::string macro = dir_.file(std::string(s.name) + ".mac");
        ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
        s.run(first.w, first);
        // The recording is closed before the file is read back, so that the text searched is the
        // whole macro of this step and the next step starts its own.
        Mac_CloseRecording(first.w);
        std::string text;
        Os_ReadFile(macro.c_str(), text);
        EXPECT_NE(text.find(s.statement), std::string::npos) << s.name << ":\n" << text;
        // The dumps are cumulative: dumps[2], for example, is the design after set_layer,
        // kill_layer and edit_layer together.
        dumps.push_back(Dump_Design(first.w) + deviceTableText(first.w));
    }
    FixtureDesign& second = newDesign();
    // The replay gets no dialog answers, so the macros must carry the layers chosen in the dialogs
    // as statement arguments.
    second.w->interactive = 0;
    // One second design takes all the macros in turn. A step that goes wrong can therefore make
    // later comparisons fail too; the first name reported is the one to look at.
    for (size_t i = 0; i < commandSteps().size(); ++i) {
        const CommandStep& s = commandSteps()[i];
        Bas_RunMacro(second.w, dir_.file(std::string(s.name) + ".mac").c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(second.w), -1) << s.name;
        const std::string now = Dump_Design(second.w) + deviceTableText(second.w);
        // Comparing inside EXPECT_TRUE keeps a failure to the differing part from Dump_Diff, where
        // EXPECT_EQ would print both dumps.
        EXPECT_TRUE(now == dumps[i]) << s.name << "\n" << Dump_Diff(dumps[i], now);
    }
    // Both scripted dialog answers, for set_layer and kill_layer, must have been used up by the
    // recording.
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace
