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
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"
#include "translators/trx_services.h"

inline void CadTest_SetUp(FixtureDesign* f)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Ap_RegisterModule();
    Fixture_Build(f);
    Dcode_RegisterUndoKinds();
    NcData_RegisterServices();
    NcData_AddModelServices();
}

// A test around an import of a whole board: the set-up above, the aperture writers, no refresh
// after the import, and the services and the fixture undone afterwards.
template <class Base>
class CadBoardTest : public Base {
protected:
    void SetUp() override
    {
        CadTest_SetUp(&f_);
        if (this->HasFatalFailure())
            return;
        Trx_RegisterApertureWriters();
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    FixtureDesign f_;
};
