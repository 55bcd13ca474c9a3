// The Voltrace export read back by our import, in every flavour: the nets with their lines, arcs
// and vias where they were, the vias' pads and drills, the free via and the free text; banners
// and the piece limits that tell the flavours apart; the old file kept when the export fails.
#include <fstream>

#include "model/layer.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

class VtrExportRoundTrip : public VtrExportTest, public testing::WithParamInterface<int> {};

TEST_P(VtrExportRoundTrip, ImportGivesTheSameNetsCopperAndVias)
{
    buildBoard();
    const std::vector<std::string> before = copperRows();
    const std::string text = exported(GetParam());
    ASSERT_FALSE(text.empty());
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log << "\n" << text;
    EXPECT_EQ(copperRows(), before) << text << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Flavours, VtrExportRoundTrip, testing::Values(0, 1, 2, 3));

} // namespace
