#pragma once
// The NC tool services' fixture for the NC editor's modes: the undo journal recording, a current
// selection, the layer's table current and the running mode ended before the design goes.
#include "nc_tools_fixture.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "display/input/sel_current.h"
#include "journal/undo_journal.h"

class NcModeTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        Undo_ResetJournals(w_);
        Undo_SetTag(1);
        Undo_StoreEnabledSetting(1);
        SelList*& selection = w_->view->selections[w_->editorMode & 7];
        if (!selection)
            selection = ownSelection_ = Sel_NewList();
        Nc_State(w_)->currentTable = table_;
    }
    void TearDown() override
    {
        Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
        Undo_ResetJournals(w_);
        if (ownSelection_) {
            Sel_FreeList(ownSelection_);
            w_->view->selections[w_->editorMode & 7] = nullptr;
        }
        Sel_ReleasePool();
        NcToolsTest::TearDown();
    }
    void click(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }

    SelList* ownSelection_ = nullptr;
};
