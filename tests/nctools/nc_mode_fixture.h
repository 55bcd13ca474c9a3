#pragma once
// The NC tool services' fixture for the NC editor's modes: the undo journal recording, a current
// selection, the layer's table current and the running mode ended before the design goes.
#include "nc_tools_fixture.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "edit/edit_services.h"
#include "picking/sel_current.h"
#include "journal/undo_journal.h"

// The tool bar a mode built last ("s10" a space, "i0.58333" an indent, else the control), and
// " back" once the editor's own bar was asked for again.
inline std::string& ModeBar()
{
    static std::string bar;
    return bar;
}

class NcModeTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        SelList*& selection = w_->view->selections[w_->editorMode & 7];
        if (!selection)
            selection = ownSelection_ = SelList_NewList();
        Nc_State(w_)->currentTable = table_;
        ModeBar().clear();
        Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* entries, int count) {
            std::string& bar = ModeBar();
            bar.clear();
            for (int i = 0; i < count; ++i) {
                const EditToolBarEntry& e = entries[i];
                char item[32];
                if (e.kind == 0)
                    std::snprintf(item, sizeof item, "%d", e.id);
                else if (e.kind == 1)
                    std::snprintf(item, sizeof item, "s%d", e.id);
                else
                    std::snprintf(item, sizeof item, "i%g", e.fraction);
                bar += bar.empty() ? "" : " ";
                bar += item;
            }
        };
        Edit_Services().restoreToolBar = [](Workspace*) { ModeBar() += " back"; };
    }
    void TearDown() override
    {
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        Undo_ResetJournals(w_);
        if (ownSelection_) {
            SelList_FreeList(ownSelection_);
            w_->view->selections[w_->editorMode & 7] = nullptr;
        }
        SelList_ReleasePool();
        Edit_Services().buildToolBar = nullptr;
        Edit_Services().restoreToolBar = nullptr;
        NcToolsTest::TearDown();
    }
    void click(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    // Each command's start shows its bar; its end gives the editor's own back.
    struct BarRow {
        int32_t command;
        const char* bar;
    };
    void expectBars(std::initializer_list<BarRow> rows)
    {
        for (const BarRow& r : rows) {
            Cmd_Start(w_, r.command);
            EXPECT_EQ(ModeBar(), r.bar) << r.command;
            Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
            EXPECT_EQ(w_->command->done, 1) << r.command;
            EXPECT_EQ(ModeBar(), std::string(r.bar) + " back") << r.command;
        }
    }

    SelList* ownSelection_ = nullptr;
};
