// What a CAD import or export needs around it in a test: the message catalogue,
// the aperture module, a fixture design, the D-code undo kinds and the NC data
// services.
#pragma once

#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "ncdata/nc_data.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

inline void CadTest_SetUp(FixtureDesign* f)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Ap_RegisterModule();
    Fixture_Build(f);
    Dcode_RegisterUndoKinds();
    NcData_RegisterServices();
    NcData_AddModelServices();
}
