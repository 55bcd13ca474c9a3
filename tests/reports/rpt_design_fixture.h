#pragma once
// A design for the report tests: its own settings, the catalogue, a fixed clock, the design file
// "board.cam" and a part library to place from; the report operations registered.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/prt_module.h"
#include "reports/rpt_frame.h"
#include "support/settings_base.h"
#include "support/test_paths.h"

class RptDesignTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(kNow, 0);
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        w_->settings->unit = 0;
        w_->settings->precision = 10;
        std::snprintf(w_->fileNames[w_->editorMode], kWsPathSize, "%s", "/work/boards/board.cam");
        Prt_RegisterModule();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Pnl_Destroy(w_);
        Ws_Destroy(w_);
        Clock_UseSystem();
        Msg_CloseCatalog();
        Gdi_Shutdown(); // the previews' fonts
    }
    PartLib* library() const { return Dsn_Of(w_)->partLibs[0]; }
    static std::string dateLine() { return "Date: " + Rpt_FormatTime(kNow) + "\n"; }
    Workspace* w_ = nullptr;
};
