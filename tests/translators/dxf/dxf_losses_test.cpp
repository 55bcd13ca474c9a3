// What an import loses is said, with the file and the line, as an error (which fails the
// statement of a batch run): entities the conversion does not take while a macro plays, numbers
// beyond what a drawing holds, coordinates beyond the design's range at the scale given.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "dispatch/units_display.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_import.h"

namespace {

std::string lossGroup(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string lossEntities(const std::string& body)
{
    return lossGroup(0, "SECTION") + lossGroup(2, "ENTITIES") + body + lossGroup(0, "ENDSEC") + lossGroup(0, "EOF");
}

std::string lossLine(const std::string& x0, const std::string& x1)
{
    return lossGroup(0, "LINE") + lossGroup(8, "EDGE") + lossGroup(10, x0) + lossGroup(20, "0") + lossGroup(11, x1) + lossGroup(21, "0");
}

class DxfLosses : public DxfImportOpsTest {
protected:
    void SetUp() override
    {
        DxfImportOpsTest::SetUp();
        Units_SetEditorUnit(f_.w, 1);
        f_.w->interactive = 0; // a macro plays
    }
    std::string file(const std::string& text)
    {
        const std::string path = dir_.file("d.dxf");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Imports in mm at the scale n/d (0: the fitted one); the boxes shown.
    std::vector<std::string> import(const std::string& text, int32_t n = 0, int32_t d = 1)
    {
        const std::string path = file(text);
        UiResponder_Clear();
        errorBoxes_ = Ui_ErrorBoxesShown();
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
        Cmd_RunOp(f_.w, kDxfOpImportUnit, 1, 0, 0, 0, 0, nullptr);
        if (n)
            Cmd_RunOp(f_.w, kDxfOpImportScale1, n, d, 0, 0, 0, nullptr);
        EXPECT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
        return UiResponder_Boxes();
    }
    int errorsSince() const { return Ui_ErrorBoxesShown() - errorBoxes_; }
    std::vector<int32_t> lastXs()
    {
        std::vector<int32_t> xs;
        Item* last = Item_Last(Dsn_Items(f_.w));
        for (const Vertex* v = last ? Vtx_First(last->line.vertices) : nullptr; v; v = Vtx_Next(v))
            xs.push_back(v->x);
        return xs;
    }
    TempDir dir_;
    int errorBoxes_ = 0;
};

// The fault: the skipped-objects list was shown on the desktop only; a macro lost the SPLINEs in
// silence and the batch ended with exit code 0.
TEST_F(DxfLosses, EntitiesNotConvertedAreSaidWhileAMacroPlays)
{
    // Lines 6 and 22: the SPLINEs; line 24 the 3DFACE.
    const std::string text = lossEntities(lossGroup(0, "SPLINE") + lossGroup(10, "0") + lossLine("0", "1") + lossGroup(0, "SPLINE") +
                                      lossGroup(0, "3DFACE"));
    const auto boxes = import(text);
    ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0], "[DXF Warning] d.dxf, line 6: SPLINE entities are not converted: 2 of them were left out.");
    EXPECT_EQ(boxes[1], "[DXF Warning] d.dxf, line 24: 3DFACE entities are not converted: 1 of them were left out.");
    EXPECT_EQ(errorsSince(), 2);
    EXPECT_EQ(lastXs(), (std::vector<int32_t> {0, 500000})) << "the line is still converted";
    // Nothing left out: nothing said.
    EXPECT_EQ(import(lossEntities(lossLine("0", "1"))), std::vector<std::string> {});
    EXPECT_EQ(errorsSince(), 0);
}

// On the desktop the skipped-objects report says it, once.
TEST_F(DxfLosses, OnTheDesktopTheSkippedObjectsReportSaysIt)
{
    f_.w->interactive = 1;
    const std::string path = file(lossEntities(lossGroup(0, "SPLINE") + lossLine("0", "1")));
    UiResponder_Press(UiResponder_AnswerDialog("DXF_SKIP_DLG"), 1191);
    errorBoxes_ = Ui_ErrorBoxesShown();
    EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 1), 1);
    EXPECT_EQ(errorsSince(), 0);
}

// The fault: a polyline wider than the range came in drawn by a round aperture of the range's
// size, which the aperture's own check refuses, so the saved design did not open again. The
// widest line is drawn at the widest size an aperture may have, and that is said with the
// coordinates moved to the range's edge (1,430 mm is the limit).
TEST_F(DxfLosses, APolylineWiderThanTheRangeIsDrawnAtTheWidestAperture)
{
    struct Row {
        const char* width; // mm
        int32_t drawn;     // the aperture's size
        bool said;
    };
    for (const Row& row : {Row {"1000", 500000000, false}, Row {"1429.998", 714999000, false},
                           Row {"1430", kGeomLimit - 1, true}, Row {"1e9", kGeomLimit - 1, true}}) {
        SCOPED_TRACE(row.width);
        const std::string polyline = lossGroup(0, "LWPOLYLINE") + lossGroup(8, "EDGE") + lossGroup(90, "2") +
                                     lossGroup(43, row.width) + lossGroup(10, "0") + lossGroup(20, "0") +
                                     lossGroup(10, "1") + lossGroup(20, "0");
        const auto boxes = import(lossEntities(polyline), 1, 1);
        EXPECT_EQ(errorsSince(), row.said ? 1 : 0);
        if (row.said) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("coordinates lie beyond the design's range"), std::string::npos) << boxes[0];
        }
        const Item* last = Item_Last(Dsn_Items(f_.w));
        ASSERT_NE(last, nullptr);
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), last->aperture);
        ASSERT_NE(ap, nullptr);
        EXPECT_EQ(ApBase_GetSizeX(ap), row.drawn) << "the diameter";
        char error[256];
        EXPECT_TRUE(ap->Validate(error, sizeof error)) << error;
    }
}

// The fault: a coordinate beyond the design's range after the user's scale was clamped in
// silence (a 3,000 mm line at scale 1 came in 2,860 mm long). Centred by the fit, a line of L mm
// reaches L/2 on either side; the range ends at 1,430 mm.
TEST_F(DxfLosses, CoordinatesBeyondTheRangeAtTheGivenScaleAreSaid)
{
    struct Row {
        const char* length;
        int beyond; // coordinates moved to the edge
    };
    for (const Row& row : {Row {"2858", 0}, Row {"2860", 0}, Row {"2862", 2}, Row {"3000", 2}}) {
        SCOPED_TRACE(row.length);
        const auto boxes = import(lossEntities(lossLine("0", row.length)), 1, 1);
        EXPECT_EQ(errorsSince(), row.beyond ? 1 : 0);
        if (row.beyond) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], "[DXF Warning] d.dxf, line 6: " + std::to_string(row.beyond) +
                                    " coordinates lie beyond the design's range at this scale and were moved to its "
                                    "edge.");
        }
    }
    // The line said is that of the first object beyond: the second of two lines, when the first
    // lies in range (lines 6 and 18: the fit centres the drawing on 1,500 mm); the first, when
    // both lie beyond.
    struct Pair {
        const char *from, *to; // of the first line; the second runs from 0 to 3,000 mm
        const char* said;
    };
    for (const Pair& p : {Pair {"1500", "1501", "line 18: 2 coordinates"}, Pair {"0", "3000", "line 6: 4 coordinates"}}) {
        SCOPED_TRACE(p.said);
        const auto boxes = import(lossEntities(lossLine(p.from, p.to) + lossLine("0", "3000")), 1, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(p.said), std::string::npos) << boxes[0];
    }
    // At the fitted scale the same drawing fits: nothing is lost.
    import(lossEntities(lossLine("0", "3000")));
    EXPECT_EQ(errorsSince(), 0);
    EXPECT_EQ(lastXs(), (std::vector<int32_t> {-178750000, 178750000}));
}

// The fault: "2.0E+50" was refused as no number (and read as 0). It is a real: read as such; as
// a coordinate beyond what any drawing holds its LINE is left out, said at the value's line
// (where it landed at the range's edge). Beyond what a drawing can hold (1e100, or beyond a
// double) a value is read as 0, and that is said at its line.
TEST_F(DxfLosses, LargeRealsAreReadAndWhatLiesBeyondIsSaid)
{
    auto boxes = import(lossEntities(lossLine("0", "2.0E+50")), 1, 1);
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("d.dxf, line 14: the LINE entity that starts at line 6 holds a coordinate beyond 1e10"),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(errorsSince(), 1);
    for (const char* text : {"1e101", "1e400", "-1e400", "inf", "0x10"}) {
        SCOPED_TRACE(text);
        boxes = import(lossEntities(lossLine("0", "1") + lossLine("0", text)));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].rfind("[DXF Warning] d.dxf, line 26: ", 0), 0u) << boxes[0];
        EXPECT_GE(errorsSince(), 1);
    }
    boxes = import(lossEntities(lossLine("0", "1e100")), 1, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("holds a coordinate beyond"), std::string::npos) << "read, then beyond any drawing";
}

// The fault: blocks inserting blocks that grow to billions of copies ran the memory out, and the
// run ended in an emergency save with exit code 0. The import is refused, said with the file's
// name, and the design it was to join stays as it was.
TEST_F(DxfLosses, ADrawingThatExpandsBeyondTheLimitIsRefused)
{
    std::string blocks = lossGroup(0, "BLOCK") + lossGroup(2, "B0") + lossLine("0", "1") + lossGroup(0, "ENDBLK");
    for (int i = 1; i < 40; ++i) {
        const std::string inner = lossGroup(0, "INSERT") + lossGroup(2, "B" + std::to_string(i - 1));
        blocks += lossGroup(0, "BLOCK") + lossGroup(2, "B" + std::to_string(i)) + inner + inner + lossGroup(0, "ENDBLK");
    }
    const std::string text = lossGroup(0, "SECTION") + lossGroup(2, "BLOCKS") + blocks + lossGroup(0, "ENDSEC") +
                             lossEntities(lossGroup(0, "INSERT") + lossGroup(2, "B39"));
    const std::string path = file(text);
    const Item* last = Item_Last(Dsn_Items(f_.w));
    UiResponder_Clear();
    errorBoxes_ = Ui_ErrorBoxesShown();
    EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 0);
    EXPECT_EQ(Dxf_PendingReader(f_.w), nullptr);
    EXPECT_EQ(Item_Last(Dsn_Items(f_.w)), last) << "the design it was to join is kept";
    EXPECT_EQ(errorsSince(), 1);
    const auto boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "[DXF Warning] d.dxf: its blocks insert each other into more than 10000000 objects and points, more "
                        "than a design can hold: the file is not imported.");
}

// The fault: LINEs whose ends meet and circles of no radius vanished while a macro played, without
// a word. They draw nothing and are left out, as before; that is said, as a warning (CAD plots
// write zero-length LINEs by the thousand, so it does not fail the statement).
TEST_F(DxfLosses, EntitiesOfNoGeometryAreSaidWhileAMacroPlays)
{
    const std::string circle0 = lossGroup(0, "CIRCLE") + lossGroup(8, "EDGE") + lossGroup(10, "5") + lossGroup(20, "5") +
                                lossGroup(40, "0");
    const auto boxes = import(lossEntities(lossLine("1", "2") + lossLine("3", "3") + circle0 + lossLine("0", "1")));
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0], "[DXF Warning] d.dxf, line 18: 2 entities give no geometry (LINEs whose ends meet, circles and arcs "
                        "of no radius) and are left out.");
    EXPECT_EQ(errorsSince(), 0);
    EXPECT_EQ(lastXs(), (std::vector<int32_t> {0, 500000}));
    EXPECT_EQ(import(lossEntities(lossLine("0", "1"))), std::vector<std::string> {});
}

// The fault: the fit scaled a drawing larger than the design's range down while a macro played,
// and nothing said so (the dialog shows it). It is said, as a warning; a scale the macro gave, or
// a drawing that fits, says nothing.
TEST_F(DxfLosses, TheFitScalingADrawingDownIsSaidWhileAMacroPlays)
{
    auto boxes = import(lossEntities(lossLine("0", "3000")));
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0], "[DXF Warning] d.dxf: the drawing is larger than the design's range and is scaled by 0.238333 to fit.");
    EXPECT_EQ(errorsSince(), 0);
    EXPECT_EQ(import(lossEntities(lossLine("0", "1000"))), std::vector<std::string> {});
    EXPECT_EQ(import(lossEntities(lossLine("0", "1430")), 1, 2), std::vector<std::string> {});
}

} // namespace
