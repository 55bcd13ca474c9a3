// Draw To Custom takes a selected pin's pad: the shell's pin service gives the pad's D-code and
// its place on the board.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/ap_services.h"
#include "apertures/capbuild.h"
#include "shell/app_capbuild.h"
#include "shell/app_main.h"
#include "core/msg_catalog.h"
#include "model/sel_item.h"
#include "model/comp.h"
#include "model/pin.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Each test gets a freshly built design and its own service registration, and TearDown undoes
// both, so tests do not depend on one another.
class CapBuildPinTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f);
        App_RegisterApertureFiles();
    }
    void TearDown() override
    {
        Ap_Services().resetAll();
        // The selection items were made with pointers into the fixture's design, so their pool
        // goes while that design still exists.
        SelList_ReleasePool();
        // Needs f.w, so it has to run before Fixture_Destroy.
        App_FreeShellState(f.w);
        Fixture_Destroy(&f);
        Msg_CloseCatalog();
    }
    FixtureDesign f;
};

TEST_F(CapBuildPinTest, PlacedPinGivesItsPadPlacedThroughTheComponent)
{
    // Stops the test here if registration left the service empty, before its function is fetched
    // and called.
    ASSERT_TRUE(Ap_Services().itemFlash.provided());
    auto flash = Ap_Services().itemFlash.function();
    Pin* pin = f.r1->pins->first;
    SelItem* item = SelList_NewItem(kSelPin, f.r1, pin, f.top, nullptr);
    int32_t index = -1;
    GeomPoint at{};
    ASSERT_EQ(flash(f.w, item, &index, &at), 1);
    EXPECT_EQ(index, pin->aperture);
    // Starts as the pin's own coordinates, relative to its component; the next call turns them
    // into board coordinates in place.
    GeomPoint expected{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(f.r1, &expected);
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
    EXPECT_NE(at.x, pin->x) << "the component's place and turn were applied";

    // A net item carries no pin, so the service must answer 0 for it.
    SelItem* net = SelList_NewItem(kSelNet, f.gnd, nullptr, nullptr, nullptr);
    EXPECT_EQ(flash(f.w, net, &index, &at), 0) << "only pins";
    SelList_ReleaseItem(item);
    SelList_ReleaseItem(net);
}

} // namespace
