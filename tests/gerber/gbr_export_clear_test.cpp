// Objects of the clear polarity (a clear vent's pattern, a flattened panel's clearing items): in
// RS-274-X each group writes its dark areas first, then its clear objects between %LPC*% and
// %LPD*%, then its dark flashes and draws; RS-274-D, which has no polarity, writes them as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "support/text_file.h"

namespace export_clear_test {

// A tenth of an inch.
constexpr int32_t kTenth = 1270000;

class GbrExportClearTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    DrawAttr attr(uint8_t fill, int32_t width = 0) const { return DrawAttr{layer, -1, fill, width}; }
    SList* box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return Vtx_ListFromBox(Box{x0, y1, x1, y0}); }
    void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t fill)
    {
        SList* path = Node_NewList();
        Vtx_Append(path, x0, y0, 0);
        Vtx_Append(path, x1, y1, 0);
        const DrawAttr a = attr(fill, kTenth / 10);
        ASSERT_NE(Item_AddLine(Dsn_Items(w), path, &a), nullptr);
    }
    // A dark square of an inch, a clear line, a clear disc, a clear square with a void across it
    // and a dark line after them in the list.
    void addObjects()
    {
        const DrawAttr dark = attr(kFillFilled), clear = attr(kFillFilled | kFillClear);
        ASSERT_NE(Item_AddPolygon(Dsn_Items(w), box(0, 0, 10 * kTenth, 10 * kTenth), &dark, 1, kPolyPlain), nullptr);
        addLine(kTenth, kTenth, 9 * kTenth, kTenth, kFillClear);
        ASSERT_NE(Item_AddCircle(Dsn_Items(w), 5 * kTenth, 5 * kTenth, kTenth, &clear), nullptr);
        Item* holed = Item_AddPolygon(Dsn_Items(w), box(kTenth, 7 * kTenth, 4 * kTenth, 9 * kTenth), &clear, 1, kPolyPlain);
        ASSERT_NE(holed, nullptr);
        ASSERT_NE(Item_AddPolygon(holed->poly.voids, box(2 * kTenth, 7 * kTenth, 3 * kTenth, 9 * kTenth), &clear, -1,
                                  kPolyPlain),
                  nullptr);
        addLine(kTenth, 3 * kTenth, 9 * kTenth, 3 * kTenth, 0);
    }
    std::string exported()
    {
        const std::string path = dir_.file("clear.gbr");
        EXPECT_EQ(Gbr_ExportFile(w, path.c_str(), layer->number, -1), 0);
        std::string text = Test_ReadFile(path);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

    TempDir dir_;
    SvcTable::Saved saved_;
};

TEST_F(GbrExportClearTest, ClearObjectsAreWrittenInTheClearPolarityOverTheDarkAreas)
{
    addObjects();
    const std::string text = exported();
    const size_t area = text.find("G36*\nX0Y0D02*"), clear = text.find("%LPC*%"), dark = text.find("%LPD*%", clear);
    ASSERT_NE(area, std::string::npos) << text;
    ASSERT_NE(clear, std::string::npos) << "the clear objects are written dark:\n" << text;
    ASSERT_NE(dark, std::string::npos) << text;
    EXPECT_LT(area, clear) << text;
    EXPECT_EQ(text.find("%LPC*%", dark), std::string::npos) << "one clear block:\n" << text;
    const std::string inClear = text.substr(clear, dark - clear), after = text.substr(dark);
    // The clear line from (0.1, 0.1) to (0.9, 0.1) inch, the disc as an area of one full arc
    // round (0.5, 0.5), the square with its void as areas that leave the void out.
    EXPECT_NE(inClear.find("X100000Y100000D02*\nG01X900000D01*"), std::string::npos) << inClear;
    EXPECT_NE(inClear.find("G36*\nX600000Y500000D02*\nG75*\nG03X600000Y500000I-100000D01*\nG37*"), std::string::npos)
        << inClear;
    EXPECT_EQ(inClear.find("X200000Y700000D02*\nG01X300000D01*\nY900000*\nX200000*"), std::string::npos)
        << "the void is cleared:\n" << inClear;
    EXPECT_NE(inClear.find("X100000Y700000"), std::string::npos) << inClear;
    EXPECT_EQ(inClear.find("Y300000"), std::string::npos) << "the dark line is written clear:\n" << inClear;
    EXPECT_NE(after.find("X100000Y300000D02*\nG01X900000D01*"), std::string::npos) << after;
}

TEST_F(GbrExportClearTest, ALayerWithoutClearObjectsHasNoClearBlock)
{
    const DrawAttr dark = attr(kFillFilled);
    ASSERT_NE(Item_AddPolygon(Dsn_Items(w), box(0, 0, 10 * kTenth, 10 * kTenth), &dark, 1, kPolyPlain), nullptr);
    addLine(kTenth, kTenth, 9 * kTenth, kTenth, 0);
    EXPECT_EQ(exported().find("%LPC*%"), std::string::npos);
}

TEST_F(GbrExportClearTest, Rs274dWritesClearObjectsAsBeforeWithoutPolarity)
{
    addObjects();
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    const std::string text = exported();
    EXPECT_EQ(text.find("%LP"), std::string::npos) << text;
    EXPECT_NE(text.find("X100000Y100000D02*\nG01X900000D01*"), std::string::npos) << text;
}

} // namespace export_clear_test
