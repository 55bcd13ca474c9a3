// The DXF export's default for round flashes: filled discs, as the photoplot draws them, from a
// macro and from the dialog alike; zero-width circles only when asked for.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include "dispatch/cmd_command.h"
#include "translators/dxf/dxf_export.h"
#include "translators/dxf/dxf_write.h"

namespace {

class DxfExportDefault : public DxfDesignTest {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        DxfExport_RegisterOps();
    }
    // The first group of the round flash's block shape.
    std::string roundShape(DxfWriter* d)
    {
        d->out.clear();
        DxfOut_RoundFlash(d, 1270001);
        const size_t end = d->out.find('\n', 4);
        return d->out.substr(4, end - 4);
    }
};

// The fault: round flashes went out as zero-width circles unless the option was set, and every
// reader draws those as rings where the photoplot draws discs.
TEST_F(DxfExportDefault, RoundFlashesAreFilledDiscsUnlessCirclesAreAsked)
{
    DxfOp_InitInfo(f_.w, "/tmp/unused.dxf");
    DxfWriter* d = DxfOut_WriterOf(f_.w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->roundAsDonut, 1);
    d->unit = 1;
    d->precision = 1000000;
    EXPECT_EQ(roundShape(d), "POLYLINE");
    // An odd diameter: the ring's outer edge still lies on it (radius 317,500, width 635,001).
    EXPECT_NE(d->out.find(" 40\n1.270002\n"), std::string::npos) << d->out;
    EXPECT_NE(d->out.find(" 10\n-0.635000\n"), std::string::npos) << d->out;
    Cmd_RunOp(f_.w, kDxfOpExportRoundAsDonut, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(roundShape(d), "CIRCLE");
    // The dialog of a workspace's first export offers the discs.
    EXPECT_EQ(DxfWriter {}.dialogRoundAsDonut, 1);
}

} // namespace
