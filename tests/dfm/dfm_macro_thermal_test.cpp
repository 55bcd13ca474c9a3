// Thermals that arrive as custom apertures, the way a Gerber macro thermal (primitive 7) is read:
// four ring segments as the items of a custom aperture definition. The check takes them for what
// they are; a ring the macro moves off the flash point is checked there and never turned.
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_section.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dfm/dfm_fixture.h"
#include "dfm/dfm_thermal.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/net_node.h"

namespace dfm_macro_thermal {

constexpr int32_t kOpLayer1 = 10960, kOpLayer2 = 10963;
constexpr double kPi = 3.141592653589793;

// The ring segment between the gaps along +x and +y of a thermal of radii ro and ri with gaps of
// width g, turned by quarter turns and moved to c: what the Gerber reader makes of primitive 7.
std::vector<GeomPoint> segment(double ro, double ri, double g, int quarter, GeomPoint c)
{
    const double h = g / 2, ao = std::asin(h / ro), ai = std::asin(h / ri);
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k <= 16; ++k) {
        const double a = ao + (kPi / 2 - 2 * ao) * k / 16;
        pts.emplace_back(ro * std::cos(a), ro * std::sin(a));
    }
    for (int k = 0; k <= 16; ++k) {
        const double a = kPi / 2 - ai - (kPi / 2 - 2 * ai) * k / 16;
        pts.emplace_back(ri * std::cos(a), ri * std::sin(a));
    }
    std::vector<GeomPoint> out;
    for (auto [x, y] : pts) {
        for (int t = 0; t < quarter; ++t)
            x = -std::exchange(y, x);
        out.push_back({c.x + int32_t(std::lround(x)), c.y + int32_t(std::lround(y))});
    }
    out.push_back(out.front());
    return out;
}

class DfmMacroThermal : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        showOnly({plane});
    }
    // A custom aperture of a macro thermal 80/60 mils with 10-mil gaps centred at c.
    int32_t macroThermal(const char* name, GeomPoint c)
    {
        CapDefList* defs = Obj_DesignCapDefs(w, 0);
        CapDef* def = Obj_AddCapDef(defs, name);
        const DrawAttr attr{nullptr, -1, kFillFilled, 0};
        for (int q = 0; q < 4; ++q)
            Item_AddPolygon(def->items, Ana_TestPath(segment(40.0 * M, 30.0 * M, 10.0 * M, q, c)), &attr, 0, kPolyPlain);
        return Dcode_Define(table, 6, 0, 0, 0.0, name, defs);
    }
    std::vector<AnalysisResult> records() { return liveRecords(kErrKindStarvedThermals); }
    const Aperture* apertureOf(int32_t index) { return Dcode_GetAperture(table, index); }
};

TEST_F(DfmMacroThermal, AMacroThermalHasFourTiesAlongItsGaps)
{
    struct Row {
        const char* name;
        GeomPoint centre;
    };
    for (const Row& row : {Row{"MT", {0, 0}}, Row{"MTOFF", {20 * M, 20 * M}}}) {
        ThermalTies ties;
        ASSERT_EQ(Thermal_AnalyzeTies(apertureOf(macroThermal(row.name, row.centre)), &ties), 1) << row.name;
        EXPECT_EQ(ties.count, 4);
        EXPECT_NEAR(ties.centre.x, row.centre.x, 2) << row.name;
        EXPECT_NEAR(ties.centre.y, row.centre.y, 2) << row.name;
        EXPECT_NEAR(std::fmod(ties.direction + 360.0, 90.0), 0.0, 0.5) << "the ties run along the gaps";
        EXPECT_NEAR(std::hypot(ties.start.x, ties.start.y), 30.0 * M, 0.5 * M) << "from the inner edge";
        EXPECT_NEAR(ties.width, 10 * M, M);
        EXPECT_NEAR(ties.length, 10 * M, M);
    }
}

TEST_F(DfmMacroThermal, TheLayerCacheOfAMacroThermalIsItsTemplateAndOfAPlainShapeNone)
{
    const int32_t mt = macroThermal("MT", {0, 0});
    Fab_OpenAnalysisDb(w);
    Fab_DefaultSection()->SetThermalClearance(50);
    EXPECT_EQ(Dcode_LayerCache(table, mt, plane), mt) << "the template is named by the D-code index";
    EXPECT_EQ(Dcode_LayerCache(table, mt, plane), mt) << "and kept";
    EXPECT_EQ(Dcode_LayerCache(table, custom, plane), -1) << "a rectangle is no thermal";
    EXPECT_EQ(Dcode_LayerCache(table, custom, plane), -1);
    Dcode_ReleaseLayerCaches(table);
    Fab_CloseAnalysisDb(w);
}

// A clearance over the +x tie's outer end of a thermal centred at c.
TEST_F(DfmMacroThermal, ACutTieOfAMacroThermalIsFoundAndTheRingOffTheFlashIsNotTurned)
{
    struct Row {
        const char* name;
        GeomPoint centre;
        int fixState;
    };
    for (const Row& row : {Row{"MT", {0, 0}, kErrFixDone}, Row{"MTOFF", {20 * M, 20 * M}, kErrFixNone}}) {
        const int32_t x = 1000 * M * (row.centre.x != 0);
        flash("T", plane, x, 0, macroThermal(row.name, row.centre));
        flash("C", plane, x + row.centre.x + 75 * M, row.centre.y, clearance);
        ASSERT_EQ(op(kOpLayer1, 50, 1, 4, 0), 1);
        ASSERT_EQ(records().size(), 1u) << row.name << ": one starved thermal";
        ASSERT_EQ(op(kOpLayer1, 50, 1, 3, 0), 1);
        EXPECT_TRUE(records().empty()) << row.name << ": three ties are clear";
        ASSERT_EQ(op(kOpLayer2, 50, 1, 4, 0, 1), 1);
        ASSERT_EQ(records().size(), 1u);
        EXPECT_EQ(records()[0].fixState, row.fixState) << row.name;
    }
}

} // namespace dfm_macro_thermal
