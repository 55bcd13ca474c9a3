// The unit and scale of an import: a macro that gives them, in either order, gets the design the
// import dialog gives for the same answers, whatever the size of the drawing.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/units_display.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/vertex.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_import.h"

namespace {

struct Statement {
    int32_t op, a, b;
};

struct LineBox {
    int32_t xmin, ymin, xmax, ymax;
    bool operator==(const LineBox&) const = default;
};

std::ostream& operator<<(std::ostream& o, const LineBox& b)
{
    return o << "(" << b.xmin << ", " << b.ymin << ")-(" << b.xmax << ", " << b.ymax << ")";
}

class DxfImportUnit : public DxfImportOpsTest {
protected:
    void SetUp() override
    {
        DxfImportOpsTest::SetUp();
        Units_SetEditorUnit(f_.w, 2); // an inch workspace: the read fits the drawing for inch
    }
    // A LINE from (0, 0) to (w, h) in DXF units.
    std::string drawing(double w, double h)
    {
        const std::string path = dir_.file("line.dxf");
        std::ofstream(path, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n" << w
                                              << "\n21\n" << h << "\n0\nENDSEC\n0\nEOF\n";
        return path;
    }
    // The box of the newest item's vertices.
    LineBox lastItemBox()
    {
        LineBox b {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        Item* last = Item_Last(Dsn_Items(f_.w));
        for (const Vertex* v = last ? Vtx_First(last->line.vertices) : nullptr; v; v = Vtx_Next(v))
            b = {std::min(b.xmin, v->x), std::min(b.ymin, v->y), std::max(b.xmax, v->x), std::max(b.ymax, v->y)};
        return b;
    }
    LineBox byMacro(const std::string& path, const std::vector<Statement>& statements)
    {
        f_.w->interactive = 0;
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
        for (const Statement& s : statements)
            Cmd_RunOp(f_.w, s.op, s.a, s.b, 0, 0, 0, nullptr);
        EXPECT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
        return lastItemBox();
    }
    // The import dialog answered in mm, with the design side of the scale typed when given.
    LineBox byDialog(const std::string& path, const char* scale)
    {
        f_.w->interactive = 1;
        const int d = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
        UiResponder_Press(d, 1214);
        if (scale)
            UiResponder_SetText(d, 1117, scale);
        UiResponder_Press(d, 1998);
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
        EXPECT_EQ(Dxf_PendingReader(f_.w), nullptr) << "converted";
        return lastItemBox();
    }
    TempDir dir_;
};

constexpr int32_t kLineUnitsPerMm = 500000;

// The fault: the read fitted the drawing for inch, and a unit statement then refitted only the
// offsets and kept the inch scale: every drawing above 56 units came in shrunk (100 mm as 28.15
// mm, KiCad's video board outline of 312 x 107 mm as 28.25 x 9.74 mm), without a word.
TEST_F(DxfImportUnit, MacroInMillimetresGivesTheDialogsDesignAtFullSize)
{
    struct Row {
        double w, h;
        std::vector<Statement> statements;
        const char* dialogScale; // what the dialog's user types, null: the scale it shows
        LineBox expected;
    };
    const Statement mm {kDxfOpImportUnit, 1, 0}, one {kDxfOpImportScale1, 1, 1}, two {kDxfOpImportScale1, 2, 1};
    const LineBox hundred {0, 0, 100 * kLineUnitsPerMm, 0};
    for (const Row& row : {
             Row {100, 0, {mm}, nullptr, hundred},
             Row {100, 0, {mm, one}, nullptr, hundred},
             Row {100, 0, {one, mm}, nullptr, hundred}, // the scale before the unit
             Row {100, 0, {mm, two}, "2", {0, 0, 200 * kLineUnitsPerMm, 0}},
             Row {100, 0, {two, mm}, "2", {0, 0, 200 * kLineUnitsPerMm, 0}},
             Row {56, 0, {mm}, nullptr, {0, 0, 56 * kLineUnitsPerMm, 0}},   // below the inch limit of 56.3
             Row {57, 0, {mm}, nullptr, {0, 0, 57 * kLineUnitsPerMm, 0}},   // just above it
             Row {312, 107, {mm}, nullptr, {0, 0, 312 * kLineUnitsPerMm, 107 * kLineUnitsPerMm}},
             Row {1430, 0, {mm}, nullptr, {-178750000, 0, 178750000, 0}}, // at the mm limit: fitted in mm
         }) {
        SCOPED_TRACE(testing::Message() << row.w << " x " << row.h << ", " << row.statements.size() << " statements");
        const std::string path = drawing(row.w, row.h);
        const LineBox macro = byMacro(path, row.statements);
        EXPECT_EQ(macro, row.expected);
        EXPECT_EQ(byDialog(path, row.dialogScale), macro);
    }
}

// In the unit the read fitted for, the fit and a given scale stay as they were.
TEST_F(DxfImportUnit, MacroInTheFittedUnitKeepsTheFitOrTheGivenScale)
{
    const std::string path = drawing(1000, 0); // 1,000 inch: centred and scaled into range
    EXPECT_EQ(byMacro(path, {{kDxfOpImportUnit, 2, 0}}), (LineBox {-178750000, 0, 178750000, 0}));
    EXPECT_EQ(byMacro(path, {{kDxfOpImportScale1, 1, 100}, {kDxfOpImportUnit, 2, 0}}),
              (LineBox {-63500000, 0, 63500000, 0}));
}

} // namespace

namespace {

class DxfImportBoxes : public DxfImportOpsTest {};

// The fault: a wide line the conversion gave an aperture kept the box of its band, so the design's
// extents came out a half width larger than after the design was saved and opened again. Every
// line drawn by an aperture has its points' box, as the design file's read gives it.
TEST_F(DxfImportBoxes, ALineGivenAnApertureHasThePointsBoxTheDesignFileGivesIt)
{
    // KiCad's plot of a board outline: polylines of a width.
    const std::string path = Test_SourcePath("/fuzz/corpus/dxf_import/edge_cuts_plot.dxf");
    f_.w->interactive = 0;
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 1, 1), 1);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    int lines = 0;
    for (const Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next) {
        if (Item_GetKind(it) != kItemLine || it->width >= 0)
            continue;
        ++lines;
        EXPECT_TRUE(Item_LineBoxIsCurrent(it)) << "line " << lines;
    }
    EXPECT_GT(lines, 0) << "the wide line is drawn by an aperture";
}

} // namespace
