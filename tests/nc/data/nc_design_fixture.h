#pragma once
// A workspace with a design and the NC data's services, for the tests of the design's NC lists;
// every byte of design memory must come back when it goes.
#include <gtest/gtest.h>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"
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
