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
    // One list for the whole program, filled by fakeFill and read by the tests. It has to be
    // cleared before each import whose blocks are counted, or older blocks would be counted too.
    static std::vector<PolyFillParams> given;
    return given;
}

// Takes the place of the model's polygon filler, so the tests see the exact parameters the import
// asks for without depending on a real fill.
void fakeFill(Workspace* w, SList* items, const PolyFillParams* block)
{
    blocks().push_back(*block);
    for (Item* i = Item_First(items); i; i = i->next) {
        if ((i->kind & kItemKindMask) != kItemPolygon)
            continue;
        PolyParams_CloneFillParams(&i->poly.params, block);
        i->poly.polyType = kPolyFilled;
        // The single line runs along the lower edge of the polygon's box. It goes into the
        // polygon's own fills, not among the net's objects, so pourItem does not take it for a
        // thermal.
        SList* v = Node_NewList();
        Vtx_Append(v, i->box.xmin, i->box.ymin, 0);
        Vtx_Append(v, i->box.xmax, i->box.ymin, 0);
        const DrawAttr attr {i->layer, -1, kFillFilled, 0};
        Item_CreateLine(w, i->poly.fills, v, &attr, nullptr, 0);
    }
}

// The filler is a service shared by the whole program: SetUp puts the fake in after the base is
// ready, and TearDown takes it out again so that it doesn't reach other tests.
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
        // Puts a pour of the given type in place of the demo board's small one. The new pour lies
        // at x = 1000 to 2000 mil, where pourItem looks, and its thermal is 12 wide against the
        // pour's 10, so the two widths can't be confused.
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
        // Layer and place together pick out the test's pour from the net's other items. The
        // thermal starts at 1100 mil, so even with half its width taken off it stays beyond 1000.
        // The result is null if nothing matches.
        for (const Item* i = Item_First(Net_GetObjects(net("VCC"))); i; i = i->next)
            if ((i->kind & kItemKindMask) == kind && i->layer == layer("Bottom") && i->box.xmin >= 1000 * kZascMil)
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
        // The first pass checks the import of the handwritten pour, then exports it and imports
        // the result; the second pass puts that through the same checks. A value lost in the
        // export therefore fails as "read back".
        for (int pass = 0; pass < 2; ++pass) {
            const char* when = pass ? "read back" : "read";
            ASSERT_EQ(blocks().size(), 1u) << row.type << " " << when;
            // This refers into the shared list and is no longer valid after the clear at the end
            // of the pass; the next pass takes it afresh.
            const PolyFillParams& b = blocks()[0];
            EXPECT_EQ(b.word[kPwPattern], kPolyPatternHatched) << row.type;
            EXPECT_EQ(b.word[kPwMethod], kPolyMethodVector) << row.type;
            EXPECT_EQ(b.word[kPwLayer], layer("Bottom")->number) << row.type;
            // The block holds a D-code number, which must be turned into an index before the
            // aperture can be looked up.
            const Aperture* line = aperture(ApBase_DcodeNumberToIndex(b.word[kPwRowDcode]));
            ASSERT_NE(line, nullptr) << row.type;
            EXPECT_EQ(line->GetSizeX(), 10 * kZascMil) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwRowAngle], row.first) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwRowStep], 15 * kZascMil) << row.type << " " << when;
            EXPECT_EQ(b.word[kPwClearance], 10 * kZascMil) << row.type << " " << when;
            // HorizPour and VertPour have one row of lines, so the second row must be switched
            // off, with neither a D-code nor a step.
            if (row.second < 0) {
                EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << row.type << " " << when;
                EXPECT_EQ(b.word[kPwRowStep + 1], 0) << row.type << " " << when;
            } else {
                // Crossed hatches use the same line and spacing in both rows and differ only in
                // angle: Hatch45Pour gives 45 and 135, each with a step of 15 mil.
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
            // Keywords come out in capitals and lengths with four decimals, so the 10.0 that was
            // read is expected as 10.0000.
            EXPECT_NE(text.find(std::string("(POURTYPE ") + row.written + ") (NETNAMEREF \"VCC\") (WIDTH 10.0000) "
                                "(POURSPACING 15.0000) (POURBACKOFF 10.0000)"),
                      std::string::npos)
                << row.type << "\n" << text;
            // Without this the second pass would find two blocks, the first import's and its own.
            blocks().clear();
            ASSERT_EQ(import(path, &log), 1) << log;
        }
    }
}

TEST_F(ZascPour, SolidPourIsNotHatched)
{
    std::string log;
    ASSERT_EQ(import(boardWithPour("SolidPour"), &log), 1) << log;
    // A solid pour must not reach the filler at all; its polygon stays plain, while its thermal
    // still becomes a line as in the hatched types.
    EXPECT_TRUE(blocks().empty());
    const Item* area = pourItem(kItemPolygon);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->poly.polyType, kPolyPlain);
    EXPECT_NE(pourItem(kItemLine), nullptr) << "its thermal";
}

} // namespace
