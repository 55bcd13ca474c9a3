#pragma once
// What the aperture tests share: the catalogue opened (shape names and messages), the engine
// conversions, the shapes' geometry of the analysis module and the analysis caches' services
// registered, and a fixture design whose workspace has the module's D-code table.
#include <gtest/gtest.h>

#include "analysis/ana_ap_geom.h"
#include "core/msg_catalog.h"
#include "apertures/ap_fab_geom.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

inline void ApTest_OpenCatalogue()
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    PolyEng_RegisterApertureServices();
    ApFab_RegisterModelServices();
    Ana_RegisterApertureGeometry();
}

// A fixture design whose workspace owns a 9,990-entry D-code table with its journal kinds.
class ApDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApTest_OpenCatalogue();
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds
        table = Dcode_TableOf(f.w);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { Fixture_Destroy(&f); }

    FixtureDesign f;
    DcodeTable* table = nullptr;
};
