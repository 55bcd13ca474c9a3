// Paper texts, the paper description of the plot device, its class and its pens.
#include <gtest/gtest.h>

#include <fstream>

#include "core/pref_settings.h"
#include "model/workspace.h"
#include "reports/prt_devmode.h"
#include "reports/prt_paper.h"
#include "reports/prt_settings.h"
#include "support/settings_base.h"

namespace {

TEST(PrtPaperText, InchesInQuartersAndMillimetres)
{
    // Sizes are in tenths of a millimetre, 254 to the inch: 2159 / 254 is 8.5. Units 1 asks for
    // inches, 2 for millimetres with one decimal.
    const struct {
        int32_t size, units;
        const char* text;
    } rows[] = {
        {2057, 1, "8"},     // 8.1 in
        {229, 1, "1"},      // 0.9 in: a rest of 0.875 or more is a whole inch
        {2159, 1, "8 1/2"}, // 8.5 in
        {2096, 1, "8 1/4"}, // 8.25 in
        {2223, 1, "8 3/4"}, // 8.75 in
        {2032, 2, "203.2"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Prt_PaperSizeText(r.size, r.units), r.text) << r.size;
    // The brackets hold the printable size, not the paper's, so the paper's own width and length
    // are not needed here.
    PaperInfo a4;
    std::snprintf(a4.name, sizeof a4.name, "A4, 210 x 297 mm");
    a4.printableWidth = 2032;
    a4.printableHeight = 2710;
    a4.units = 2;
    EXPECT_EQ(Prt_PaperLabel(a4), "A4, 210 x 297 mm [203.2 x 271.0]");
}

TEST(PrtPaperTable, HoldsCodesOneToSixtyEightWithReservedRows)
{
    // Codes outside 1 to 68 give a null row, but a reserved code such as 48 gives a real row with
    // width 0. Code that looks up a paper has to allow for both.
    EXPECT_EQ(Prt_PaperTableSize(), 68);
    EXPECT_EQ(Prt_PaperFromTable(9)->width, 2100);
    EXPECT_EQ(Prt_PaperFromTable(48)->width, 0);
    EXPECT_EQ(Prt_PaperFromTable(69), nullptr);
    EXPECT_EQ(Prt_PaperFromTable(0), nullptr);
}

// Every row in code order; inch papers shown in inches, millimetre papers in millimetres (the
// names say which); the sizes pinned by their sums.
TEST(PrtPaperTable, RowsInCodeOrderWithTheirUnits)
{
    int64_t widths = 0, lengths = 0;
    for (int32_t code = 1; code <= 68; ++code) {
        const PaperRow* row = Prt_PaperFromTable(code);
        // Stops the test before a missing row is dereferenced below.
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->code, code);
        const std::string name = row->name;
        // The expected unit comes from the paper's name: 0 for the reserved codes 48 and 49, 2
        // where the name has " mm", otherwise 1.
        const int32_t unit = code == 48 || code == 49 ? 0 : name.find(" mm") != std::string::npos ? 2 : 1;
        EXPECT_EQ(row->unit, unit) << name;
        widths += row->width;
        lengths += row->length;
    }
    // The sums reveal a changed size without repeating the table; a deliberate change to a row
    // must update them.
    EXPECT_EQ(widths, 156897);
    EXPECT_EQ(lengths, 215899);
}

class PrtPaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        // Empties the file that Pref_GetPath names, so the switch to the test's own settings has
        // to come before it. The stream is a temporary and closes at the end of the statement,
        // before anything reads the file.
        std::ofstream(Pref_GetPath(), std::ios::binary) << "";
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Prt_DefaultPenColors(w_);
        Prt_DefaultPrinterInto(&Prt_PlotDevice(w_)->record);
    }
    void TearDown() override { Ws_Destroy(w_); }
    Workspace* w_ = nullptr;
};

TEST_F(PrtPaper, LetterPortraitAndLandscape)
{
    PaperInfo info;
    Prt_GetPaperInfo(w_, &info);
    EXPECT_STREQ(info.name, "Letter, 8 1/2 x 11 in.");
    EXPECT_EQ(info.paperWidth, 2159);
    EXPECT_EQ(info.paperLength, 2794);
    // 8 inches are 203.2 mm, cut to 203. The label below still says 8, because 2030 / 254 leaves a
    // rest of 0.99, which counts as a whole inch.
    EXPECT_EQ(info.printableWidth, 2030); // 8 in at 300 dpi, whole millimetres
    EXPECT_EQ(Prt_PaperLabel(info), "Letter, 8 1/2 x 11 in. [8 x 10 1/2]");
    // The orientation is only pending here, yet both the paper description and the device page
    // already follow it.
    Prt_PlotDevice(w_)->pendingOrientation = 2;
    PaperInfo wide;
    Prt_GetPaperInfo(w_, &wide);
    EXPECT_EQ(wide.paperWidth, 2794);
    EXPECT_EQ(wide.paperLength, 2159);
    GdiPageFormat f{};
    ASSERT_EQ(Prt_DevicePage(w_, &f), 1);
    EXPECT_EQ(f.width, 3150); // 10.5 in at 300 dpi
    EXPECT_EQ(f.height, 2400);
}

TEST_F(PrtPaper, CustomCodeLeavesTheNameEmpty)
{
    std::vector<uint8_t>& dm = Prt_PlotDevice(w_)->record.block;
    // Paper code 0 stands for no table row, so the size comes from the width and length fields and
    // there is no name to show.
    Prt_DmSet16(dm, kDmPaperSize, 0);
    Prt_DmSet16(dm, kDmPaperWidth, 1000);
    Prt_DmSet16(dm, kDmPaperLength, 1500);
    // The block is sealed after its last field is set.
    Prt_SealDevMode(dm);
    PaperInfo info;
    Prt_GetPaperInfo(w_, &info);
    EXPECT_STREQ(info.name, "");
    // 127 tenths of a millimetre are half an inch, the part of the width that cannot be printed
    // on.
    EXPECT_EQ(info.paperWidth, info.printableWidth + 127);
}

TEST_F(PrtPaper, CheckCorrectsReservedPaperUnlessSwitchedOff)
{
    PrtDevice* d = Prt_PlotDevice(w_);
    // A reserved paper code together with a tray of 7, so that a correction shows in both fields.
    Prt_DmSet16(d->record.block, kDmPaperSize, 48);
    Prt_DmSet16(d->record.block, kDmDefaultSource, 7);
    Pref_WriteString("Plotter", "ValidatePaperSize", "Off");
    Prt_ValidatePaperSize(w_, d);
    EXPECT_EQ(Prt_DmGet16(d->record.block, kDmDefaultSource), 7);
    Pref_WriteString("Plotter", "ValidatePaperSize", "on");
    Prt_ValidatePaperSize(w_, d);
    // The correction falls back to paper code 1, Letter, and also resets the tray to 0.
    EXPECT_EQ(Prt_DmGet16(d->record.block, kDmPaperSize), 1);
    EXPECT_EQ(Prt_DmGet16(d->record.block, kDmDefaultSource), 0);
    EXPECT_EQ(Prt_DevModeIsOurs(d->record.block), 1);
}

TEST_F(PrtPaper, PensOutsideTheTableAreBlackAndIgnored)
{
    EXPECT_EQ(Prt_GetPenColor(w_, 2), Gdi_Rgb(255, 0, 0));
    // The table has pens 0 to 15, so 16 and -1 are the first indexes beyond either end.
    EXPECT_EQ(Prt_GetPenColor(w_, 16), kGdiBlack);
    EXPECT_EQ(Prt_GetPenColor(w_, -1), kGdiBlack);
    // Writing beyond the table must do nothing; the next line shows that a pen inside it does
    // change.
    Prt_SetPenColor(w_, 16, kGdiWhite);
    Prt_SetPenColor(w_, 1, kGdiWhite);
    EXPECT_EQ(Prt_GetPenColor(w_, 1), kGdiWhite);
    Prt_PlotDevice(w_)->deviceClass = 3;
    EXPECT_EQ(Prt_GetPenColor(w_, 5), Gdi_Rgb(255, 0, 192));
}

TEST_F(PrtPaper, DeviceClassFromTheBlock)
{
    PrtDevice* d = Prt_PlotDevice(w_);
    Prt_DetectDeviceClass(w_);
    EXPECT_EQ(d->deviceClass, 1);
    Prt_DmSet16(d->record.block, kDmColor, 1);
    Prt_DetectDeviceClass(w_);
    EXPECT_EQ(d->deviceClass, 2);
    // The colour field still holds 1 from the step before, so a plotter's technology takes
    // precedence over it.
    Prt_DmSet32(d->record.block, kDmTechnology, uint32_t(kDmTechPlotter));
    Prt_DetectDeviceClass(w_);
    EXPECT_EQ(d->deviceClass, 3);
    d->record.device[0] = '\0';
    // The block still describes a plotter, which would give 3; a class that stays 2 proves that
    // the block was not consulted without a device name.
    d->deviceClass = 2;
    Prt_DetectDeviceClass(w_);
    EXPECT_EQ(d->deviceClass, 2); // no device: unchanged
}

} // namespace
