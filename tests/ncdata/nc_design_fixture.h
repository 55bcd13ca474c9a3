#pragma once
// A workspace with a design and the NC data's services, for the tests of the design's NC lists;
// every byte of design memory must come back when it goes.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "support/test_paths.h"

class NcDesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        before_ = Mem_DataTotal();
        Model_Services().resetAll();
        NcData_AddModelServices();
        NcData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
    }
    void TearDown() override
    {
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Core_Services().panelNcMode = nullptr;
        Msg_CloseCatalog();
        EXPECT_EQ(Mem_DataTotal(), before_) << "NC records left allocated";
    }

    Workspace* w_ = nullptr;
    int before_ = 0;
};

// The same with the undo journal on, for the tests that undo and redo the NC records: the
// derived fixture builds its records, then startJournal() makes them the journal's starting
// point. `Base` is testing::Test or a parameterised test.
template <class Base = testing::Test> class NcJournalTest : public Base {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        Model_Services().resetAll();
        NcData_AddModelServices();
        Undo_ClearKinds();
        NcData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
    }
    void startJournal()
    {
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
    }
    void TearDown() override
    {
        Undo_ResetJournals(w_);
        freeOwnRecords();
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Core_Services().panelNcMode = nullptr;
        Undo_ClearKinds();
        EXPECT_EQ(Mem_DataTotal(), before_) << "NC data left allocated or freed twice";
    }
    // Records the fixture owns beside the design, freed before it goes.
    virtual void freeOwnRecords() {}

    Workspace* w_ = nullptr;
    int before_ = 0;
};

// An NC layer of the workspace's list with a tool table of its own (number 1) holding the tools
// 1, 2, ... of the sizes given.
inline Layer* NcTest_AddNcLayer(Workspace* w, int32_t number, std::initializer_list<int32_t> sizes)
{
    Layer* layer = Layer_GetOrCreate(w->layers, number);
    Layer_SetType(layer, kLayerTypeNc);
    layer->ncTable = Nc_NewToolTable(w, 1);
    int32_t tool = 1;
    for (int32_t size : sizes)
        Nc_AddTool(layer->ncTable, tool++, size);
    return layer;
}
