#pragma once
// What the DXF import's tests over a design share: the catalogue, the scripted responder, the
// fixture design and a D-code table for the apertures the import makes.
#include <gtest/gtest.h>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_import.h"

class DxfDesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        UiResponder_Clear();
        Fixture_Build(&f_);
        // The fixture may draw with no apertures: the import's D-codes then go into a table of
        // the test's own.
        if (!Dcode_TableOf(f_.w)) {
            Core_SetRecord(f_.w, kWsSlotDcodeTable, Dcode_NewTable(), nullptr);
            ownTable_ = true;
        }
        ASSERT_TRUE(Dcode_SetCapacity(Dcode_TableOf(f_.w), 1000));
    }
    void TearDown() override
    {
        if (ownTable_) {
            Dcode_FreeTable(Dcode_TableOf(f_.w));
            Core_TakeRecord(f_.w, kWsSlotDcodeTable);
        }
        Fixture_Destroy(&f_);
        Gdi_Shutdown(); // the fonts that dialog texts loaded
        UiResponder_Clear();
        Msg_CloseCatalog();
    }
    FixtureDesign f_;
    bool ownTable_ = false;
};

// The same with the import's operations registered; no reader stays pending after a test.
class DxfImportOpsTest : public DxfDesignTest {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        Dxf_RegisterOps();
    }
    void TearDown() override
    {
        Dxf_WsState(f_.w)->pending.reset();
        DxfDesignTest::TearDown();
    }
};
