#pragma once
// A fixture for model tests that record into the undo journal: a CAM-editor workspace, fresh
// journals with recording on, and the model's kinds registered. Journals are emptied again at the
// end, so every object they held is freed.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/model_undo.h"

class JournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Core_InitSettingsDefaults(&settings_);
        ws_.editorMode = kEditorCam;
        ws_.settings = &settings_;
        Undo_ClearKinds();
        Model_RegisterUndoKinds();
        Undo_ResetJournals(&ws_);
        Undo_SetTag(&ws_, 1);
        Undo_StoreEnabledSetting(&ws_, 1);
        dataBefore_ = Mem_DataTotal();
        fontBefore_ = Mem_FontTotal();
    }
    void TearDown() override
    {
        Undo_ResetJournals(&ws_);
        Undo_SetTag(&ws_, 1);
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), dataBefore_) << "design memory left allocated or freed twice";
        EXPECT_EQ(Mem_FontTotal(), fontBefore_) << "temporary memory left allocated or freed twice";
        Undo_FreeState(&ws_);
    }
    // Records nothing from here on (a journal that is off frees removed records at once).
    void recordingOff() { Undo_SetTag(&ws_, 0); }

    WsSettings settings_ = {};
    Workspace ws_ = {};
    int dataBefore_ = 0;
    int fontBefore_ = 0;
};
