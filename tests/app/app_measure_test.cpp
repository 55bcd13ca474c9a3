// Info > Measure driven by macros, as a recorded session replays it: Point-Point's read-out of two
// points and Object-Object's clearance between two picked lines, each ended by the macro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/core/app_workspace.h"
#include "app/core/msg_catalog.h"
#include "app/dispatch/cmd_command.h"
#include "app/dispatch/cmd_registry.h"
#include "display/input/meas_cmd.h"
#include "display/input/sel_list.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "support/temp_dir.h"

namespace {

constexpr int32_t kInch = 12700000;

int answerQuietly(UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); }

// The box as it was last shown open: the macro ends the command, which closes it.
MeasInfoBox g_shown;

const MeasShellHooks kPresenter = [] {
    MeasShellHooks h{};
    h.showInfoBox = [](Workspace*, const MeasInfoBox* box) {
        if (box->open)
            g_shown = *box;
    };
    return h;
}();

class MeasureMacro : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision), 0);
        Ui_SetMessageBoxBackend(answerQuietly);
        App_InstallRoad();
        Mac_RegisterCommands();
        Meas_RegisterCommands();
        Meas_Reset();
        Meas_SetShellHooks(kPresenter);
        g_shown = MeasInfoBox{};
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0x000000u, 0xFFFFFFu);
        Ws_CreateDesignData(w_);
        w_->command->macroSwitch808 = 0;
        w_->settings->precision = 10;
        for (SelList*& list : w_->view->selections)
            if (!list) {
                list = Sel_NewList();
                made_.push_back(&list);
            }
    }
    void TearDown() override
    {
        for (SelList** list : made_) {
            Sel_FreeList(*list);
            *list = nullptr;
        }
        Ws_Destroy(w_);
        Meas_SetShellHooks(MeasShellHooks{});
        Meas_Reset();
        Cmd_ResetHandlers();
        Cmd_ResetRoad();
        Ui_SetMessageBoxBackend(nullptr);
        Sel_ReleasePool();
        Msg_CloseCatalog();
    }
    void play(const char* name, const std::string& statements)
    {
        std::string path = dir_.file(name);
        std::string text = "' Tolvane Technologies Macro Revision: 1.0\r\n" + statements;
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        Bas_RunMacro(w_, path.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(), -1) << name;
    }
    void line(int32_t y)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, 0, y, 0);
        Vtx_Append(v, kInch / 10, y, 0);
        DrawAttr pen = *w_->drawAttr;
        pen.width = kInch / 100;
        ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &pen, nullptr, 1), nullptr);
    }
    std::string value(int line) const { return g_shown.value[line]; }
    TempDir dir_;
    std::vector<SelList**> made_;
    Workspace* w_ = nullptr;
};

TEST_F(MeasureMacro, PointPointReadsTheTwoPoints)
{
    play("points.mac", "setunit@ 2\r\ninfo_measure_pt@\r\naxy@ 0.0000,0.0000\r\naxy@ 0.0300,0.0400\r\nend@\r\n");
    EXPECT_EQ(value(1), "0.0300:0.0400");
    EXPECT_EQ(value(4), "0.0500");
    EXPECT_EQ(value(5), "53.13");
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_FALSE(Meas_InfoBox()->open);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
}

// Two lines 0.05 inch apart, each 0.01 inch wide: 0.04 inch between their edges.
TEST_F(MeasureMacro, ObjectObjectMeasuresTheClearanceOfTwoLines)
{
    line(0);
    line(kInch / 20);
    play("objects.mac", "setunit@ 2\r\ninfo_measure_obj@\r\naxy@ 0.0500,0.0000\r\naxy@ 0.0500,0.0500\r\nend@\r\n");
    MeasResult r = Meas_LastResult();
    EXPECT_EQ(r.measured, 1);
    EXPECT_EQ(r.clearance, kInch / 25);
    EXPECT_EQ(value(4), "0.0400");
    // On the two edges facing each other (parallel lines: any pair across the gap).
    EXPECT_EQ(value(0).substr(value(0).find(':')), ":0.0050");
    EXPECT_EQ(value(1).substr(value(1).find(':')), ":0.0450");
    EXPECT_EQ(value(2), "0.0000");
    EXPECT_EQ(value(3), "0.0400");
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_FALSE(Meas_InfoBox()->open);
    EXPECT_TRUE(Sel_IsEmpty(w_->view->selections[w_->editorMode & 7]));
}

} // namespace
