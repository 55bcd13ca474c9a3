#pragma once
// What the AutoImport tests share: a settings file of the process's own (each test starts with
// an empty AutoImport section), the catalogue, the aperture module and the fixture design.
#include <gtest/gtest.h>

#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/test_paths.h"

class AutoImpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("AutoImport", nullptr, nullptr);
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        // The NC state and its records (the tool tables an NC import makes) go with the design.
        NcData_AddModelServices();
        NcData_RegisterServices();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds(); // the journal frees the table's change records
        w = f.w;
        AutoImp_RememberedChoices(w) = AutoImpChoices{};
    }
    void TearDown() override
    {
        Fixture_Destroy(&f);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Gdi_Shutdown(); // question boxes load the fonts
    }

    std::string jobDir() const { return Test_DataPath("/autoimport/job"); }
    // The job folder listed and recognised with a metric default.
    AutoImpJob recognise(int perFileScan)
    {
        AutoImpJob job;
        job.workspace = w;
        job.directory = jobDir();
        job.perFileScan = perFileScan;
        job.defaultFormat.units = 1;
        EXPECT_EQ(AutoImp_ListFiles(&job), 1);
        EXPECT_EQ(AutoImp_RecogniseAll(&job), 0);
        return job;
    }

    FixtureDesign f;
    Workspace* w = nullptr;
};
