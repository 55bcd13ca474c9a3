#pragma once
// A workspace with a design, its first layer and its panel, the panel's operations registered
// and the catalogue open; every byte of design memory given back at the end.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_ops.h"
#include "paneldata/pnl_data.h"
#include "support/test_paths.h"

class PanelWsTest : public testing::Test {
protected:
    // With apertures, the D-code table and the aperture services are the program's own.
    void setUpWorkspace(bool apertures)
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        before_ = Mem_DataTotal();
        Model_Services().resetAll();
        Undo_ClearKinds();
        if (apertures)
            Ap_RegisterModule();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        NcData_RegisterServices();
        PnlData_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        top_ = Layer_GetOrCreate(w_->layers, 0);
        panel_ = Pnl_Of(w_);
        Cmd_ResetHandlers();
        PnlOps_Register();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        Undo_ResetJournals(w_);
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Undo_ClearKinds();
        Msg_CloseCatalog();
        EXPECT_EQ(Mem_DataTotal(), before_) << "panel data left allocated";
    }
    uint8_t run(int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, int32_t a5 = 0,
                const char* text = nullptr)
    {
        return Cmd_DispatchOp(w_, op, a1, a2, a3, a4, a5, text);
    }

    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    PanelContext* panel_ = nullptr;
    int before_ = 0;
};
