// The Zarnoc ASCII import and export of copper pours: a hatched pour is filled at its angles,
// spacing and line width, its thermals become lines, and the export writes the hatch back.
#include "model/model_services.h"
#include "model/poly_params.h"
#include "translators/zarnoc/zasc_import_fixture.h"

namespace {

using zasc_test::kZascMil;
using zasc_test::ZascTest_ReadText;

// The blocks the filler was given; each polygon filled takes the block and one fill line.
std::vector<PolyFillParams>& blocks()
{
    static std::vector<PolyFillParams> given;
    return given;
}

void fakeFill(Workspace* w, SList* items, const PolyFillParams* block)
{
    blocks().push_back(*block);
    for (Item* i = Item_First(items); i; i = i->next) {
        if ((i->kind & kItemKindMask) != kItemPolygon)
            continue;
        PolyParams_CloneFillParams(&i->poly.params, block);
        i->poly.polyType = kPolyFilled;
        SList* v = Node_NewList();
        Vtx_Append(v, i->box.xmin, i->box.ymin, 0);
        Vtx_Append(v, i->box.xmax, i->box.ymin, 0);
        const DrawAttr attr {i->layer, -1, kFillFilled, 0};
        Item_CreateLine(w, i->poly.fills, v, &attr, nullptr, 0);
    }
}

class ZascPour : public zasc_test::ZascImport {
protected:
    void SetUp() override
    {
        ZascImport::SetUp();
        blocks().clear();
        Model_Services().fillPolygonList = fakeFill;
    }
    void TearDown() override
    {
        Model_Services().fillPolygonList = nullptr;
        ZascImport::TearDown();
    }
    std::string boardWithPour(const std::string& type)
    {
        return boardWith("(copperPour (pourType Hatch45Pour) (netNameRef \"VCC\") (width 10.0) (pourSpacing 15.0) "
                         "(pourBackoff 10.0)\n      (pourOutline (pt 100 100) (pt 200 100) (pt 200 200)))",
                         "(copperPour (pourType " + type +
                             ") (netNameRef \"VCC\") (width 10.0) (pourSpacing 15.0) (pourBackoff 10.0)"
                             " (thermalWidth 12) (pourOutline (pt 1000 100) (pt 2000 100) (pt 2000 900) (pt 1000 900))"
                             " (fillPoly (pcbPoly (pt 1000 100) (pt 2000 100) (pt 2000 900) (pt 1000 900))"
                             " (thermal (pt 1100 150) (pt 1200 150))))");
    }
    // The net's items on the bottom layer that start at x = 1000 mil or further.
    const Item* pourItem(int kind)
    {
        for (const Item* i = Item_First(Net_GetObjects(net("VCC"))); i; i = i->next)
            if ((i->kind & kItemKindMask) == kind && i->layer == layer("Bottom") && i->box.xmin >= 990 * kZascMil)
                return i;
        return nullptr;
    }
};

TEST_F(ZascPour, HatchedPourIsFilledAtItsAnglesAndWrittenBack)
{
    struct Row {
        const char* type;
        int32_t first, second; // angles; second -1 for one row of lines
        const char* written;
    };
    const Row rows[] = {
        {"Hatch45Pour", 45, 135, "HATCH45POUR"},
        {"Hatch90Pour", 0, 90, "HATCH90POUR"},
        {"HorizPour", 0, -1, "HORIZPOUR"},
        {"VertPour", 90, -1, "VERTPOUR"},
    };
    for (const Row& row : rows) {
        std::string log;
        blocks().clear();
        ASSERT_EQ(import(boardWithPour(row.type), &log), 1) << row.type << log;
        for (int pass = 0; pass < 2; ++pass) {
            const char* when = pass ? "read back" : "read";
            ASSERT_EQ(blocks().size(), 1u) << row.type << " " << when;
            const PolyFillParams& b = blocks()[0];
            EXPECT_EQ(b.word[kPwPattern], kPolyPatternHatched) << row.type;
            EXPECT_EQ(b.word[kPwMethod], kPolyMethodVector) << row.type;
            EXPECT_EQ(b.word[kPwLayer], layer("Bottom")->number) << row.type;
            const Aperture* line = aperture(ApBase_DcodeNumberToIndex(b.word[kPwRowDcode]));
            ASSERT_NE(line, nullptr) << row.type;
            EXPECT_EQ(line->GetSizeX(), 10 * kZascMil) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwRowAngle], row.first) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwRowStep], 15 * kZascMil) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwClearance], 10 * kZascMil) << row.type << " " << when;
            if (row.second < 0) {
                EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << row.type << " " << when;
                EXPECT_EQ(b.word[kPwRowStep + 1], 0) << row.type << " " << when;
            } else {
                EXPECT_EQ(b.word[kPwRowDcode + 1], b.word[kPwRowDcode]) << row.type << " " << when;
                EXPECT_EQ(b.word[kPwRowAngle + 1], row.second) << row.type << " " << when;
                EXPECT_EQ(b.word[kPwRowStep + 1], 15 * kZascMil) << row.type << " " << when;
            }
            EXPECT_EQ(b.word[kPwRowDcode + 2], 0) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwRowOffset], 0) << row.type << " " << when;
            const Item* thermal = pourItem(kItemLine);
            ASSERT_NE(thermal, nullptr) << "the pour's thermal, " << when;
            EXPECT_EQ(aperture(thermal->aperture)->GetSizeX(), 12 * kZascMil) << when;
            if (pass)
                break;
            const std::string path = testing::TempDir() + "zasc_pour_out.pcb";
            written_.push_back(path);
            testing::internal::CaptureStderr();
            ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), 1), 1) << testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStderr();
            const std::string text = ZascTest_ReadText(path);
            EXPECT_NE(text.find(std::string("(POURTYPE ") + row.written + ") (NETNAMEREF \"VCC\") (WIDTH 10.0000) "
                                "(POURSPACING 15.0000) (POURBACKOFF 10.0000)"),
                      std::string::npos)
                << row.type << "\n" << text;
            blocks().clear();
            ASSERT_EQ(import(path, &log), 1) << log;
        }
    }
}

// A fill polygon naming another net is poured on the pour's net, with a warning naming both.
TEST_F(ZascPour, FillPolygonOfAnotherNetIsPouredOnThePoursNet)
{
    std::string text = ZascTest_ReadText(boardWithPour("SolidPour"));
    const std::string from = "(fillPoly (pcbPoly (pt 1000 100) (pt 2000 100) (pt 2000 900) (pt 1000 900))";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(),
                 "(fillPoly (pcbPoly (pt 1000 100) (pt 2000 100) (pt 2000 900) (pt 1000 900) (netNameRef \"GND\"))");
    const std::string board = write(text);
    std::string log;
    ASSERT_EQ(import(board, &log), 1) << log;
    EXPECT_NE(log.find("names net \"GND\", the pour \"VCC\""), std::string::npos) << log;
    EXPECT_NE(pourItem(kItemPolygon), nullptr) << "on the pour's net";
}

TEST_F(ZascPour, SolidPourIsNotHatched)
{
    std::string log;
    ASSERT_EQ(import(boardWithPour("SolidPour"), &log), 1) << log;
    EXPECT_TRUE(blocks().empty());
    const Item* area = pourItem(kItemPolygon);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->poly.polyType, kPolyPlain);
    // Drawn along its outline with its 10 mil lines: the area reaches 5 mil further on every side.
    EXPECT_EQ(area->box.xmin, 995 * kZascMil);
    EXPECT_EQ(area->box.xmax, 2005 * kZascMil);
    EXPECT_EQ(area->box.ymin, 95 * kZascMil);
    EXPECT_EQ(area->box.ymax, 905 * kZascMil);
    EXPECT_NE(pourItem(kItemLine), nullptr) << "its thermal";
}

// The demo board's solid pour with a cutout, drawn with 10 mil lines, reads 5 mil wider and its
// cutout 5 mil narrower; written as a solid pour of 1 mil lines it is shrunk by half a mil, so that
// every trip through the format reads it back the same.
TEST_F(ZascPour, SolidPourWithACutoutReadsBackTheSameEveryTrip)
{
    auto island = [&]() -> const Item* {
        for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon && Item_First(i->poly.voids))
                return i;
        return nullptr;
    };
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    for (int trip = 0; trip < 3; ++trip) {
        const Item* area = island();
        ASSERT_NE(area, nullptr) << "trip " << trip;
        // The export moves the board to its own origin: sizes and the cutout's place in the area.
        const Item* cut = Item_First(area->poly.voids);
        EXPECT_EQ(area->box.xmax - area->box.xmin, 990 * kZascMil) << "trip " << trip;
        EXPECT_EQ(area->box.ymax - area->box.ymin, 990 * kZascMil) << "trip " << trip;
        EXPECT_EQ(cut->box.xmax - cut->box.xmin, 190 * kZascMil) << "trip " << trip;
        EXPECT_EQ(cut->box.ymax - cut->box.ymin, 190 * kZascMil) << "trip " << trip;
        EXPECT_EQ(cut->box.xmin - area->box.xmin, 400 * kZascMil) << "trip " << trip;
        const std::string path = testing::TempDir() + "zasc_pour_trip.pcb";
        written_.push_back(path);
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), 1), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(import(path, &log), 1) << log;
    }
}

} // namespace
