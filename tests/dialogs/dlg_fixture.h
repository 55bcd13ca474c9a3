#pragma once
// A headless main window with a workspace made of the blocks the dialog framework reads, the
// catalogue, the test clock, and a clean window system afterwards. The main window handles
// command 20000 (the deferred close of modeless windows) as the main loop does.
#include <gtest/gtest.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_init.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_headless.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "support/test_paths.h"

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Clock_SetTest(1700000000, 0);
        UiClass mainClass {"DialogTestMain", mainProc, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass);
        main_ = Ui_CreateWindow("DialogTestMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600, nullptr, 0,
                                nullptr);
        ASSERT_NE(main_, nullptr);
        Core_InitSettingsDefaults(&settings_);
        window_.mainWindow = main_;
        w_.window = &window_;
        w_.settings = &settings_;
        w_.command = &command_;
        w_.drawAsYouGo = 1;
        workspace() = &w_;
        Ui_DialogShell().programWorkspace = [] { return workspace(); };
    }

    void TearDown() override
    {
        Meter_Close();
        Meter_Reset();
        Ui_DialogShell().resetAll();
        Ui_ModelessClear();
        Ui_Shutdown();
        UiResponder_Clear();
        Gdi_Shutdown();
        Msg_CloseCatalog();
        Clock_UseSystem();
        workspace() = nullptr;
    }

    static Workspace*& workspace()
    {
        static Workspace* w = nullptr;
        return w;
    }

    // The main loop's part: command 20000 destroys the modeless window it names.
    static UiResult mainProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
    {
        if (message == kWmCommand && Ui_ParamLow(wParam) == static_cast<uint32_t>(kUiCmdCloseModeless)) {
            Ui_DestroyModeless(workspace(), reinterpret_cast<UiWindow*>(lParam));
            return 0;
        }
        return Ui_DefWindowProc(window, message, wParam, lParam);
    }

    void pump() { Ui_PumpWaiting(&w_); }

    UiWindow* main_ = nullptr;
    Workspace w_ {};
    WsWindowBlock window_ {};
    WsSettings settings_ {};
    WsCommandState command_ {};
};
