// The block writers of Gerber output on their own: the digits of a coordinate word in each zero
// form, and the exact text of paths and flashes under each end-of-block, modal and exposure
// setting, written into memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gerber/gbr_export.h"
#include "gerber/gbr_records.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// Checks the writers from the inside out: a table of values goes through the digit formatter
// alone, then whole paths and flashes go through a writer whose output lands in a memory stream.
// Each writer test changes a few fields of the writer before its first write, draws in multiples
// of 1270 internal units so that the expected numbers stay small, and compares everything written
// at once through text(). The expected strings therefore also pin what is left out, such as an
// unchanged axis.
struct DigitsRow {
    int64_t value;
    GbrDigitsForm form;
    int32_t width;
    const char* text;
};

class CoordDigitsTable : public ::testing::TestWithParam<DigitsRow> {};

TEST_P(CoordDigitsTable, WritesTheWordsDigits)
{
    const DigitsRow& row = GetParam();
    char out[kGbrCoordTextMax];
    const int length = Gbr_CoordDigits(row.value, row.form, row.width, out);
    EXPECT_STREQ(out, row.text);
    // The returned length counts the minus sign but not the terminator: -42 padded to 6 gives
    // "-000042" and 7.
    EXPECT_EQ(length, static_cast<int>(std::string(row.text).size()));
}

// Trailing zeros are dropped after padding: 120 at width 6 becomes 000120, then 00012. A value of
// seven digits has outgrown the width and keeps its zeros, and 0 keeps one digit. INT64_MIN is
// here because its magnitude does not fit an int64_t.
INSTANTIATE_TEST_SUITE_P(
    Forms, CoordDigitsTable,
    ::testing::Values(DigitsRow{0, kGbrDigitsPlain, 6, "0"}, DigitsRow{7, kGbrDigitsPlain, 6, "7"},
                      DigitsRow{-7, kGbrDigitsPlain, 6, "-7"}, DigitsRow{99, kGbrDigitsPlain, 6, "99"},
                      DigitsRow{100, kGbrDigitsPlain, 6, "100"}, DigitsRow{123456, kGbrDigitsPlain, 6, "123456"},
                      DigitsRow{-9876543, kGbrDigitsPlain, 6, "-9876543"},
                      DigitsRow{0, kGbrDigitsPadded, 6, "000000"}, DigitsRow{42, kGbrDigitsPadded, 6, "000042"},
                      DigitsRow{-42, kGbrDigitsPadded, 6, "-000042"},
                      // more digits than the width: written whole
                      DigitsRow{1234567, kGbrDigitsPadded, 6, "1234567"},
                      DigitsRow{1200000, kGbrDigitsTrailingOmitted, 6, "1200000"},
                      DigitsRow{120, kGbrDigitsTrailingOmitted, 6, "00012"},
                      DigitsRow{-120, kGbrDigitsTrailingOmitted, 6, "-00012"},
                      DigitsRow{0, kGbrDigitsTrailingOmitted, 6, "0"}, DigitsRow{-0, kGbrDigitsTrailingOmitted, 1, "0"},
                      DigitsRow{100000, kGbrDigitsTrailingOmitted, 6, "1"},
                      // the widest width padded, and one beyond it written plain
                      DigitsRow{5, kGbrDigitsPadded, 22, "0000000000000000000005"},
                      DigitsRow{5, kGbrDigitsPadded, 23, "5"},
                      DigitsRow{INT64_MIN, kGbrDigitsPlain, 6, "-9223372036854775808"},
                      DigitsRow{INT64_MAX, kGbrDigitsPadded, 22, "0009223372036854775807"}));

// A writer without a workspace over a memory file: 2.3 inch, leading zeros omitted; one file unit
// is 1,270 internal units.
class BlockWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stream allocates buffer_ and updates it with size_ only on a flush or close; the
        // caller must free it.
        file_ = open_memstream(&buffer_, &size_);
        ASSERT_NE(file_, nullptr);
        Gbr_StartWriter(&g_, nullptr, file_);
        g_.scale = {false, 10.0};
    }
    void TearDown() override
    {
        // Closing comes before the free because the stream still uses the buffer until then.
        if (file_)
            std::fclose(file_);
        std::free(buffer_);
        for (SList* path : paths_)
            Vtx_FreeList(path, 1);
    }
    std::string text()
    {
        // The order matters: the writer's own pending text goes into the stream first, then fflush
        // makes buffer_ and size_ current.
        Gbr_FlushWriter(&g_);
        std::fflush(file_);
        return std::string(buffer_, size_);
    }
    // Builds a vertex list from file units. The fixture keeps ownership in paths_ and frees the
    // lists in TearDown, so a test can pass the result straight to a writer.
    const SList* path(const std::vector<std::pair<int32_t, int32_t>>& units)
    {
        SList* v = Node_NewList();
        for (auto [x, y] : units)
            Vtx_Append(v, x * 1270, y * 1270, 0);
        paths_.push_back(v);
        return v;
    }

    GbrWriter g_;
    FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::vector<SList*> paths_;
};

TEST_F(BlockWriterTest, ModalPathWithCarriageReturns)
{
    Gbr_WritePath(&g_, path({{1, 2}, {3, 2}, {3, 5}, {4, 5}}), 0);
    // The first point is a D02 move with both axes. After it an axis is written only when it
    // changes, and G01 and D01 only once: from 3,2 to 3,5 just Y5 remains.
    EXPECT_EQ(text(), "G54D10*\r\nX1Y2D02*\r\nG01X3D01*\r\nY5*\r\nX4*\r\n");
}

TEST_F(BlockWriterTest, NonModalPathWritesBothAxesAndD01OnEveryBlock)
{
    g_.modal = false;
    g_.includeCr = false;
    Gbr_WritePath(&g_, path({{1, 2}, {3, 2}, {3, 5}}), 0);
    // D01 and both axes repeat, yet G01 still appears once.
    EXPECT_EQ(text(), "G54D10*X1Y2D02*G01X3Y2D01*X3Y5D01*");
}

TEST_F(BlockWriterTest, ALineFeedEndOfBlockIsStoredWithItsCarriageReturn)
{
    g_.eob = '\n';
    g_.includeCr = false;
    Gbr_WritePath(&g_, path({{-1, 0}, {2, 0}}), 1);
    Gbr_WriteFlash(&g_, 4 * 1270, 4 * 1270, 1);
    // The flash uses the aperture the path already selected, so no second G54 is written.
    EXPECT_EQ(text(), "G54D11\r\nX-1Y0D02\r\nG01X2D01\r\nX4Y4D03\r\n");
}

TEST_F(BlockWriterTest, IncrementalPairsAreDifferencesOfTheWrittenNumbers)
{
    g_.incremental = 1;
    g_.zeros = 2; // none omitted: 5 digits
    Gbr_WriteFlash(&g_, 10 * 1270, 20 * 1270, 0);
    Gbr_WriteFlash(&g_, 7 * 1270, 20 * 1270, 0);
    // The second flash is 7 - 10 = -3 in X, with the sign outside the five digits; its Y
    // difference is 0 and the axis is left out.
    EXPECT_EQ(text(), "G54D10*\r\nX00010Y00020D03*\r\nX-00003D03*\r\n");
}

TEST_F(BlockWriterTest, ExposedFlashesOfOneDcodeEndWithoutD03)
{
    g_.photoExpose = true;
    Gbr_WriteFlash(&g_, 1270, 1270, 0);
    Gbr_WriteFlash(&g_, 2 * 1270, 1270, 0);
    Gbr_WriteFlash(&g_, 2 * 1270, 3 * 1270, 1);
    // A new aperture brings a new G55 and D03 again, but the last position carries over: X is
    // still 2, so only Y3 is written.
    EXPECT_EQ(text(), "G54D10*\r\nG55*\r\nX1Y1D03*\r\nX2*\r\nG54D11*\r\nG55*\r\nY3D03*\r\n");
}

TEST_F(BlockWriterTest, AShiftMovesEveryPair)
{
    g_.shiftX = 100 * 1270;
    g_.shiftY = -1270;
    Gbr_WriteFlash(&g_, 1270, 1270, 0);
    // The shift is in internal units and is added before scaling: 1 + 100 = 101 and 1 - 1 = 0. The
    // zero Y is still written, as this is the first pair.
    EXPECT_EQ(text(), "G54D10*\r\nX101Y0D03*\r\n");
}

TEST_F(BlockWriterTest, NothingIsWrittenAfterAnError)
{
    // Set before the first write, so even the aperture selection must be missing.
    g_.error = 1;
    Gbr_WritePath(&g_, path({{1, 2}, {3, 2}}), 0);
    Gbr_WriteFlash(&g_, 1270, 1270, 0);
    EXPECT_EQ(text(), "");
}

} // namespace
