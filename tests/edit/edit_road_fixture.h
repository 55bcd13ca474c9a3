#pragma once
// The fixture of the tests that drive editing commands through the command road on the fixture
// design: the catalogue open, the edit session's registrations and start (object snap off, the
// view sized), the responder empty; a test adds its own commands in registerCommands().
// rebuild() makes a fresh design with the same registrations, to replay what a test recorded.
#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"

class EditRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        build();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        Edit_Services().resetAll();
        UiResponder_Clear();
        Msg_CloseCatalog();
        Gdi_Shutdown(); // the fonts that the dialogs' texts loaded
    }
    void rebuild()
    {
        Fixture_Destroy(&d_);
        Cmd_ResetHandlers();
        build();
    }
    virtual void registerCommands() {}
    virtual void prepare() {}

    FixtureDesign d_;
    Workspace* w_ = nullptr;

private:
    void build()
    {
        EditSession_Register();
        registerCommands();
        Fixture_Build(&d_);
        w_ = d_.w;
        EditSession_Prepare(w_);
        prepare();
    }
};
