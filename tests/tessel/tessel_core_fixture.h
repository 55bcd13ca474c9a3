#pragma once
// The converter's window-less core around the fixture design, for the tests of what the
// converter builds: the catalogue, the aperture module with the workspace's D-code table, the
// fixture, and the console's services; everything undone again afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "platform/os/svc_table.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "tessel/cvt_console.h"
#include "tessel/pi_reader.h"

inline void TesselCore_SetUp(FixtureDesign* f) {
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Ap_RegisterModule();  // before the workspace, so that it gets its D-code table
    Fixture_Build(f);
    Dcode_RegisterUndoKinds();  // the fixture resets the journal's kinds
    Cvt_RegisterServices();
}

inline void TesselCore_TearDown(FixtureDesign* f) {
    Fixture_Destroy(f);
    Svc_ResetAllTables();
    Msg_CloseCatalog();
}

// A new reader over the design text (kept by the caller while the reader lives); the status of
// the open.
inline int32_t TesselCore_OpenDesign(PiReader& r, std::string& text) {
    int32_t s = 0;
    Pi_Init(r, &s);
    FILE* in = fmemopen(text.data(), text.size(), "rb");
    Pi_SetInput(r, in);
    Pi_OpenDesign(r, 0, 0, &s);
    fclose(in);
    return s;
}
