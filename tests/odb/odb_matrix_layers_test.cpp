/*
 * Checks how design layer types and the rows of a matrix file map onto each other. The first test
 * turns a design layer type into a row's type, polarity and TYPE field. The others build LAYER
 * blocks as text, parse them into a matrix the test owns and check the assignment made from it,
 * which holds its entries in row order. ROW numbers in the text start at 1, but the row numbers
 * inside an assignment are indexes from 0.
 */
#include <gtest/gtest.h>

#include "odb/odb_matrix.h"
#include "odb_test_support.h"

namespace odb_matrix_layers_test {

std::string layer(int row, const char* context, const char* type, const char* polarity = "POSITIVE")
{
    return "LAYER {\n    ROW=" + std::to_string(row) + "\n    CONTEXT=" + context + "\n    TYPE=" + type +
           "\n    NAME=l" + std::to_string(row) + "\n    POLARITY=" + polarity + "\n}\n\n";
}

std::vector<OdbRowAssignment> assign(const std::string& text, OdbMatrixFile& matrix)
{
    Odb_ParseStructuredText(matrix, "matrix", text, nullptr);
    return Odb_AssignTopBottom(matrix);
}

TEST(OdbMatrixRows, LayerTypesBecomeRowTypesAndPolarity)
{
    struct Row {
        int layerType;
        int type;
        bool negative;
    } rows[] = {{0, kOdbTypeSignal, false}, {1, kOdbTypeSignal, false},     {3, kOdbTypeSignal, false},
                {2, kOdbTypePowerGround, true}, {14, kOdbTypePowerGround, false}, {4, kOdbTypeDocument, false},
                {18, kOdbTypeDocument, false}, {7, kOdbTypeSilkScreen, false}, {17, kOdbTypeSilkScreen, false},
                {11, kOdbTypeSolderMask, false}, {12, kOdbTypeSolderMask, false}, {19, kOdbTypeSolderPaste, false},
                {20, kOdbTypeSolderPaste, false}, {21, kOdbTypeRout, false}, {99, kOdbTypeSignal, false}};
    for (const Row& r : rows) {
        // The row starts as a positive document row, so another type or a negative polarity can
        // come only from the call. Types 2 and 14 both give power/ground, but only 2 makes the row
        // negative.
        OdbMatrixLayer row(1, "x", kOdbTypeDocument, false);
        Odb_SetTypeFromLayerType(row, r.layerType);
        EXPECT_EQ(row.type, r.type) << r.layerType;
        EXPECT_EQ(row.negative, r.negative) << r.layerType;
        EXPECT_EQ(*row.Find("TYPE"), Odb_MatrixTypeWord(r.type)) << r.layerType;
    }
    // Starting from a negative row shows that type 14 also resets a polarity left from before, in
    // the stored POLARITY field.
    OdbMatrixLayer negative(1, "x", kOdbTypeDocument, true);
    Odb_SetTypeFromLayerType(negative, 14);
    EXPECT_EQ(*negative.Find("POLARITY"), "POSITIVE");
}

// Silk, mask and paste before the first copper row are top layers, after it bottom layers.
TEST(OdbMatrixRows, ImportTypesFollowTheFirstCopperRow)
{
    OdbMatrixFile matrix;
    auto out = assign(layer(1, "BOARD", "COMPONENT") + layer(2, "BOARD", "SILK_SCREEN") +
                          layer(3, "BOARD", "SOLDER_MASK") + layer(4, "BOARD", "SIGNAL") +
                          layer(5, "BOARD", "POWER_GROUND", "NEGATIVE") + layer(6, "BOARD", "MIXED") +
                          layer(7, "BOARD", "SOLDER_PASTE") + layer(8, "MISC", "SIGNAL") + layer(9, "BOARD", "DRILL") +
                          layer(10, "BOARD", "COMPONENT"),
                      matrix);
    ASSERT_EQ(out.size(), 10u);
    // The first copper row, ROW=4, is index 3 and gets 0; the last, ROW=6, is index 5 and gets 3.
    // A SIGNAL row in the MISC context is no copper and gets 4.
    const int types[] = {-1, 7, 11, 0, 2, 3, 20, 4, 21, -1};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].designType, types[i]) << i;
    // A component row has no design type (-1) and names the copper row it belongs to instead.
    EXPECT_EQ(out[0].onRow, 3);
    EXPECT_EQ(out[9].onRow, 5);
    EXPECT_EQ(out[3].pairedRow, 5);
    EXPECT_EQ(out[5].pairedRow, 3);
    EXPECT_EQ(matrix.Layers()[7]->type, kOdbTypeDocument);
    EXPECT_NE(Odb_StructuredText(matrix).find("TYPE=DOCUMENT"), std::string::npos);
}

TEST(OdbMatrixRows, SingleSignalRowIsTheBottomAndItsOwnPair)
{
    OdbMatrixFile matrix;
    auto out = assign(layer(1, "BOARD", "SIGNAL") + layer(2, "BOARD", "SOLDER_MASK"), matrix);
    EXPECT_EQ(out[0].designType, 3);
    EXPECT_EQ(out[0].pairedRow, 0);
    EXPECT_EQ(out[1].designType, 12);
}

TEST(OdbMatrixRows, NoCopperRowLeavesComponentsUnplaced)
{
    OdbMatrixFile matrix;
    auto out = assign(layer(1, "BOARD", "COMPONENT") + layer(2, "BOARD", "DOCUMENT"), matrix);
    EXPECT_EQ(out[0].onRow, -1);
    EXPECT_EQ(out[1].designType, 4);
    EXPECT_EQ(out[1].pairedRow, -1);
}

} // namespace odb_matrix_layers_test
