// The five check runs of the section on the engine's small fixtures: each run records one
// analysis object per result on a database layer (the copper layer for bridges) and leaves the
// results in the entry on a composite layer; clean copper records nothing.
#include <cmath>
#include <string>
#include <vector>

#include "chk_section_support.h"

namespace {

constexpr int32_t mil = kChkMil;

struct Shape {
    std::vector<SYS_Point> corners;
    bool isVoid = false;
};

enum class Run { AcidTraps, Slivers, PinHoles, SolderBridges };

struct FindCase {
    const char* name;
    Run run;
    std::vector<Shape> copper, mask;
    int32_t size;
    int expected;
};

// A pad of 100 x 60 mils with a V notch from its top edge down to 20 mils, opening at the angle.
std::vector<SYS_Point> notchedPad(double degrees)
{
    // Half the notch's width at the top edge: 40 mils of depth times the tangent of half the
    // angle, since dividing by 360 rather than 180 halves it. At 30 degrees this is about 10.72
    // mils, so the notch opens from 39.28 to 60.72 mils; at 60 degrees it is about 23.09.
    const double half = 40.0 * std::tan(degrees * 3.141592653589793 / 360.0);
    const int32_t l = int32_t(std::lround((50.0 - half) * mil)), r = int32_t(std::lround((50.0 + half) * mil));
    return {{0, 0}, {100 * mil, 0}, {100 * mil, 60 * mil}, {r, 60 * mil}, {50 * mil, 20 * mil}, {l, 60 * mil}, {0, 60 * mil}};
}

// A pad of 60 x 60 mils with a spur of the width, 40 mils long, on its right side.
std::vector<SYS_Point> spurredPad(int32_t width)
{
    // The spur rises from y = 30 mils, so the width, in database units, must stay under 30 mils or
    // the outline folds back on itself.
    return {{0, 0}, {60 * mil, 0}, {60 * mil, 30 * mil}, {100 * mil, 30 * mil}, {100 * mil, 30 * mil + width},
            {60 * mil, 30 * mil + width}, {60 * mil, 60 * mil}, {0, 60 * mil}};
}

// Two pads of 20 x 20 mils with a gap of g mils.
std::vector<Shape> padPair(int32_t g)
{
    // Here the gap is scaled to mils inside: padPair(2) puts the second pad at x from 22 to 42
    // mils.
    return {{ChkRect(0, 0, 20 * mil, 20 * mil)}, {ChkRect((20 + g) * mil, 0, (40 + g) * mil, 20 * mil)}};
}

const Shape kPad100{ChkRect(0, 0, 100 * mil, 100 * mil)};
const Shape kFourMilVoid{ChkRectCw(20 * mil, 20 * mil, 24 * mil, 24 * mil), true};
const Shape kEightMilVoid{ChkRectCw(50 * mil, 50 * mil, 58 * mil, 58 * mil), true};
const std::vector<Shape> kOneOpening{{ChkRect(-5 * mil, -5 * mil, 60 * mil, 25 * mil)}};
// The mil / 2 terms end the first opening at 20.5 mils and start the second at 21.5, which leaves
// a web inside the 2-mil gap from 20 to 22.
const std::vector<Shape> kTwoOpenings{{ChkRect(-5 * mil, -5 * mil, 20 * mil + mil / 2, 25 * mil)},
                                      {ChkRect(21 * mil + mil / 2, -5 * mil, 60 * mil, 25 * mil)}};

DBD_GeomHdr* listOf(const std::vector<Shape>& shapes)
{
    std::vector<DBD_GeomHdr*> polys;
    // ChkPoly takes the void flag from the shape and not from the winding, so the fixtures give a
    // void both clockwise corners and isVoid.
    for (const Shape& s : shapes) polys.push_back(ChkPoly(s.corners, s.isVoid));
    return ChkList(polys);
}

class FindCases : public ChkSectionTest, public ::testing::WithParamInterface<FindCase> {
protected:
    static constexpr int32_t kMaskLayer = 2;

    int32_t run(int32_t layer)
    {
        const FindCase& c = GetParam();
        section().WriteObjects(layer, 1, listOf(c.copper), 0);
        // The mask goes to a database layer even when the copper is on a composite one, so the
        // bridge cases also cover that mix.
        if (!c.mask.empty()) section().WriteObjects(kMaskLayer, 2, listOf(c.mask), 0);
        switch (c.run) {
        case Run::AcidTraps: return section().FindAcidTraps(layer, everywhere(), c.size, 45 * kChkDeg);
        case Run::Slivers: return section().FindSlivers(layer, everywhere(), c.size);
        case Run::PinHoles: return section().FindPinHoles(layer, everywhere(), c.size);
        case Run::SolderBridges: return section().FindSolderBridges(layer, kMaskLayer, everywhere(), c.size);
        }
        // No case expects -1, so a run without a branch fails its count.
        return -1;
    }

    // These numbers must agree with the type argument of GetFirstGeom and with the handle types in
    // resultLayers, or a test looks in the wrong list.
    int32_t resultType() const
    {
        switch (GetParam().run) {
        case Run::AcidTraps: return 5;
        case Run::Slivers: return 6;
        case Run::SolderBridges: return 7;
        case Run::PinHoles: return 9;
        }
        return 0;
    }

    // The result objects of the run's type, as their layer numbers.
    std::vector<int32_t> resultLayers()
    {
        std::vector<int32_t> out;
        auto collect = [&out](auto handles) {
            for (auto& h : handles) out.push_back(h.GetLayerNumber());
        };
        switch (GetParam().run) {
        case Run::AcidTraps: collect(ChkObjects<ODB_QUARN_AcidTrap>()); break;
        case Run::Slivers: collect(ChkObjects<ODB_QUARN_Sliver>()); break;
        case Run::SolderBridges: collect(ChkObjects<ODB_QUARN_SolderBridge>()); break;
        case Run::PinHoles: collect(ChkObjects<ODB_QUARN_PinHole>()); break;
        }
        return out;
    }
};

TEST_P(FindCases, ADatabaseLayerGetsOneObjectPerResult)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(run(1), c.expected);
    // Parentheses give as many 1s as there are results, {1, 1} for two; braces would make a list
    // of the count and 1.
    EXPECT_EQ(resultLayers(), std::vector<int32_t>(size_t(c.expected), 1)) << "on the copper layer";
    EXPECT_EQ(section().GetFirstGeom(kMaskLayer, resultType()), nullptr) << "nothing on the mask layer";
    EXPECT_EQ(db.section.CopperList, nullptr) << "the inputs are freed";
    EXPECT_EQ(db.section.MaskList, nullptr);
}

TEST_P(FindCases, ACompositeLayerKeepsTheResultsInItsEntry)
{
    const FindCase& c = GetParam();
    int32_t layer = section().CreateCompositeLayer(40);
    EXPECT_EQ(run(layer), c.expected);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(layer, resultType())), c.expected);
    EXPECT_TRUE(resultLayers().empty()) << "no objects";
    EXPECT_EQ(ChkCount(section().GetFirstGeom(layer, 1)), int(c.copper.size())) << "the input list stays";
}

// Each case runs under both tests above. The notch cases lie on either side of the 45 degrees that
// run passes. In the strip case the void from y = 1 to 2 mils leaves 1 mil of copper above and
// below it. The size of 8 is passed raw, not times mil, and both voids are expected with it. The
// names become part of the test names, so they must be unique and use letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FindCases,
    ::testing::Values(
        FindCase{"ThirtyDegreeNotchIsAnAcidTrap", Run::AcidTraps, {{notchedPad(30)}}, {}, 5 * mil, 1},
        FindCase{"SixtyDegreeNotchIsTooShort", Run::AcidTraps, {{notchedPad(60)}}, {}, 5 * mil, 0},
        FindCase{"CleanPadHasNoAcidTrap", Run::AcidTraps, {{ChkRect(0, 0, 100 * mil, 60 * mil)}}, {}, 5 * mil, 0},
        FindCase{"TwoMilSpurIsASliver", Run::Slivers, {{spurredPad(2 * mil)}}, {}, 5 * mil, 1},
        FindCase{"TenMilSpurIsNoSliver", Run::Slivers, {{spurredPad(10 * mil)}}, {}, 5 * mil, 0},
        FindCase{"ThinStripWithAVoidGivesTwoResults", Run::Slivers,
                 {{ChkRect(0, 0, 100 * mil, 3 * mil)}, {ChkRectCw(10 * mil, mil, 20 * mil, 2 * mil), true}}, {}, 5 * mil, 2},
        FindCase{"FourMilVoidIsAPinHole", Run::PinHoles, {kPad100, kFourMilVoid, kEightMilVoid}, {}, 5 * mil, 1},
        FindCase{"SizeEightReportsEveryVoid", Run::PinHoles, {kPad100, kFourMilVoid, kEightMilVoid}, {}, 8, 2},
        FindCase{"SolidPadHasNoPinHole", Run::PinHoles, {kPad100}, {}, 5 * mil, 0},
        FindCase{"TwoMilGapInOneOpeningIsABridge", Run::SolderBridges, padPair(2), kOneOpening, 5 * mil, 1},
        FindCase{"EightMilGapIsWideEnough", Run::SolderBridges, padPair(8), kOneOpening, 5 * mil, 0},
        FindCase{"PadsInSeparateOpeningsCannotBridge", Run::SolderBridges, padPair(2), kTwoOpenings, 5 * mil, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
