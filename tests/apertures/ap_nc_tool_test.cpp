// The aperture an NC tool's hits are drawn with: its display shape at its display size, its own
// size on a bare tool, round for a custom shape whose definition went, and none for a size the
// apertures refuse.
#include <gtest/gtest.h>

#include "apertures/ap_moire.h"
#include "apertures/ap_nc_tool.h"
#include "apertures/ap_plain.h"
#include "model/aperture_base.h"
#include "ncdata/nc_tool_table.h"

namespace {

TEST(ApNcTool, DisplayShapeAndSizeOfTheTool)
{
    const struct {
        int32_t shape, size, displaySize;
        int type;
        int32_t drawn;
    } rows[] = {
        {kNcShapeRound, 254000, 0, kApTypeRound, 254000},        // bare: the tool's own size
        {kNcShapeRound, 254000, 1, kApTypeRound, 1},             // the smallest display size counts
        {kNcShapeRound, 254000, 508000, kApTypeRound, 508000},
        {kNcShapeTarget, 254000, 762000, kApTypeTarget, 762000},
        {kNcShapeCustom, 254000, 381000, kApTypeRound, 381000},  // no definition left: round
    };
    for (const auto& row : rows) {
        NcTool tool{nullptr, 1, row.size};
        tool.shape = row.shape;
        tool.displaySize = row.displaySize;
        Aperture* ap = Ap_NewOfNcTool(&tool);
        ASSERT_NE(ap, nullptr) << row.shape << " " << row.displaySize;
        EXPECT_EQ(ap->GetType(), row.type) << row.shape << " " << row.displaySize;
        EXPECT_EQ(ap->GetSizeX(), row.drawn) << row.shape << " " << row.displaySize;
        Ap_Delete(ap);
    }
}

TEST(ApNcTool, NoToolOrARefusedSizeGivesNone)
{
    EXPECT_EQ(Ap_NewOfNcTool(nullptr), nullptr);
    NcTool tool{nullptr, 1, 254000};
    tool.shape = kNcShapeRound;
    tool.displaySize = 715000001; // beyond every aperture's size: refused, and nothing kept
    EXPECT_EQ(Ap_NewOfNcTool(&tool), nullptr);
    tool.displaySize = -5;
    tool.size = -5;
    EXPECT_EQ(Ap_NewOfNcTool(&tool), nullptr);
}

} // namespace
