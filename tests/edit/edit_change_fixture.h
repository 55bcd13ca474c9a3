#pragma once
// The fixture design for the Change commands' tests: the message catalogue open, the current
// selections registered, the transform replays after the model's journal kinds, the workspace
// interactive (boxes are shown to the headless responder, which starts empty). A test rebuilds a
// fresh design with rebuild() to replay what it recorded.
#include <gtest/gtest.h>

#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/xform/xf_transform.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

class EditChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Sel_RegisterSelectionsService();
        rebuild();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        UiResponder_Clear();
        Msg_CloseCatalog();
    }
    void rebuild()
    {
        if (f_.w)
            Fixture_Destroy(&f_);
        Fixture_Build(&f_);
        Edit_RegisterUndoKinds();
        prepare();
        f_.w->interactive = 1;
    }
    // What a test adds to each fresh design (its operations, its apertures).
    virtual void prepare() {}

    FixtureDesign f_;
};
