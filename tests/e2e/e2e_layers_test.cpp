// The layer operations recorded as macros while they run on the command road (a scaled copy, a
// layer removal, a layer align through its events and question, Sectorize's operation and the
// interactive Sectorize with the angle typed into its dialog, a copy of two objects to two layers,
// the space origin through its click and question, the anchor through its click), each step in a
// macro of its own, then played headless on a fresh fixture design: every replay leaves the design
// of its recording.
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
#include "edit/change/chg_sector.h"
#include "layers/lyr_align.h"
#include "layers/lyr_dialogs.h"
#include "layers/lyr_remove.h"
#include "layers/lyr_scale.h"
#include "edit/xform/org_commands.h"
#include "edit/select/edit_options.h"
#include "edit/xform/xf_move_all.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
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
#include "shell/app_road.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

struct LayerStep {
    const char* name;
    const char* statement; // the statement the step's macro must hold
    std::function<void(Workspace* w, FixtureDesign& d)> run;
    // The selection the step's recording started from, made again before its replay (none: null).
    void (*select)(Workspace* w, FixtureDesign& d) = nullptr;
};

void selectCircleAndArc(Workspace* w, FixtureDesign& d)
{
    SelList_Append(Sel_CurrentList(w), SelList_NewItem(1, Dsn_Items(w), d.circle, nullptr, d.top));
    SelList_Append(Sel_CurrentList(w), SelList_NewItem(1, Dsn_Items(w), d.arc, nullptr, d.top));
}

void selectLineAndRect(Workspace* w, FixtureDesign& d)
{
    SelList_Append(Sel_CurrentList(w), SelList_NewItem(1, Dsn_Items(w), d.line, nullptr, d.top));
    SelList_Append(Sel_CurrentList(w), SelList_NewItem(1, Dsn_Items(w), d.rect, nullptr, d.top));
}

const std::vector<LayerStep>& layerSteps()
{
    static const std::vector<LayerStep> all = {
        {"scale", "edit_scale@", [](Workspace* w, FixtureDesign&) { Cmd_RunOp(w, kOpScaleLayer, 0, 9, 50000000, 50000000, 0, nullptr); }},
        {"remove", "edit_removelyr@", [](Workspace* w, FixtureDesign&) { Cmd_RunOp(w, kOpRemoveLayer, 4, 0, 0, 0, 0, nullptr); }},
        {"align", "layer_alignok@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_Start(w, kCmdLayerAlign);
             Cmd_SendEvent(w, 10000, 10000, kCmdEventPoint);
             Cmd_SendEvent(w, 0, 0, kCmdEventBack);
             Cmd_SendEvent(w, 60000, 0, kCmdEventPoint);
             Cmd_SendEvent(w, 0, 0, kCmdEventBack);
             Cmd_SendEvent(w, 0, 0, kCmdEventBack);
         }},
        {"sectorize", "edit_sectorize@",
         [](Workspace* w, FixtureDesign& d) {
             selectCircleAndArc(w, d);
             Cmd_RunOp(w, kOpSectorize, 0, 0, 0, 0, 0, nullptr);
         },
         selectCircleAndArc},
        {"sectorize_picked", "setsectorize@",
         [](Workspace* w, FixtureDesign& d) {
             const int a = UiResponder_AnswerDialog("SECTORIZE_DLG");
             UiResponder_SetText(a, 1003, "20");
             UiResponder_Press(a, 1998);
             // The circle drawn across layers; the fixture's plain circle went with Sectorize.
             const ItemCircleTail& c = d.spanCircle->circle;
             Cmd_Start(w, kCmdSectorize);
             Cmd_SendEvent(w, c.cx, c.cy + c.radius, kCmdEventPoint);
             Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
         }},
        {"copy_to_layers", "copy_to_layer@",
         [](Workspace* w, FixtureDesign& d) {
             selectLineAndRect(w, d);
             Cmd_RunOp(w, kOpSetCopyLayer, d.inner->number, 1, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpSetCopyLayer, d.bottom->number, 1, 0, 0, 0, nullptr);
             Cmd_RunOp(w, kOpCopyToLayers, 0, 0, 0, 0, 0, nullptr);
         },
         selectLineAndRect},
        {"space_origin", "change_origin@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_Start(w, kCmdSpaceOrigin);
             Cmd_SendEvent(w, 20000, -5000, kCmdEventPoint);
         }},
        {"anchor", "add_anchor@",
         [](Workspace* w, FixtureDesign&) {
             Cmd_Start(w, kCmdAnchor);
             Cmd_SendEvent(w, 7000, 8000, kCmdEventPoint);
             Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
         }},
    };
    return all;
}

class LayerMacroSession : public E2eMacroSession {
protected:
};

TEST_F(LayerMacroSession, RecordedLayerOperationsReplayHeadlessToTheSameDumps)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    first.w->interactive = 1;
    std::vector<std::string> dumps;
    for (const LayerStep& s : layerSteps()) {
        const std::string macro = dir_.file(std::string(s.name) + ".mac");
        ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
        s.run(first.w, first);
        Mac_CloseRecording(first.w);
        std::string text;
        Os_ReadFile(macro.c_str(), text);
        EXPECT_NE(text.find(s.statement), std::string::npos) << s.name << ":\n" << text;
        dumps.push_back(Dump_Design(first.w));
    }
    FixtureDesign& second = newDesign();
    second.w->interactive = 0;
    for (size_t i = 0; i < layerSteps().size(); ++i) {
        const LayerStep& s = layerSteps()[i];
        if (s.select)
            s.select(second.w, second);
        Bas_RunMacro(second.w, dir_.file(std::string(s.name) + ".mac").c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(second.w), -1) << s.name;
        EXPECT_TRUE(Dump_Design(second.w) == dumps[i]) << s.name << "\n" << Dump_Diff(dumps[i], Dump_Design(second.w));
    }
}

} // namespace
