// The test fixture records: the values a null record reads as, the defaults of new records, the
// points of a probe grid, the name tables and the probing rules, and the configuration's
// defaults and questions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/tf_config.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_probe.h"
#include "model/tf_sizes.h"

namespace {

// Sets fixed expected numbers beside the calls that must produce them, for null, new, copied and
// edited fixture records. Several tests loop over a local table and stream the row's name or
// inputs, so a failure tells which row it was. Getters of different types share one checker by way
// of lambdas that give a double, and a grid's points are compared as one string. Lengths are whole
// numbers in which 12700 make one mil, as the drill test spells out. Records from a New call are
// released by the matching Free, Destroy or list Clear call, while records on the stack have just
// their contents released.
struct ValueRow {
    const char* what;
    std::function<double()> value;
    double expected;
};

// A double holds any 32-bit integer exactly, so the comparison loses nothing. EXPECT rather than
// ASSERT lets the remaining rows run after a failure.
void checkRows(const std::vector<ValueRow>& rows)
{
    for (const ValueRow& r : rows)
        EXPECT_EQ(r.value(), r.expected) << r.what;
}

// Keeps the order of the list, so a grid built row by row instead of column by column gives a
// different string. A grid without points gives an empty one.
std::string points(const TfGrid* g)
{
    std::string out;
    for (const TfGridPoint* p = g->points; p; p = p->next)
        out += "(" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
    return out;
}

} // namespace

// Every accessor of a null record answers its documented value; none reads through the null.
TEST(TfRecords, NullRecordsReadAsTheirDefaults)
{
    // Each row passes null directly. The plates box row joins its four edges with a bitwise or,
    // which is 0 just when every edge is 0, and the net name row measures the length of the
    // returned text.
    checkRows({
        {"fixture side", [] { return Tf_GetSide(nullptr); }, 3},
        {"fixture width", [] { return Tf_GetWidth(nullptr); }, 254000000},
        {"fixture height", [] { return Tf_GetHeight(nullptr); }, 254000000},
        {"fixture drilled", [] { return Tf_IsDrilled(nullptr); }, 0},
        {"set width", [] { return Tf_SetWidth(nullptr, nullptr, 5); }, 0},
        {"set height", [] { return Tf_SetHeight(nullptr, nullptr, 5); }, 0},
        {"has probes", [] { return Tf_HasProbes(nullptr); }, 0},
        {"plates box", [] { Box b = Tf_PlatesBox(nullptr); return double(b.xmin | b.ymax | b.xmax | b.ymin); }, 0},
        {"grid colour", [] { return Tf_ViewGetGridColor(nullptr); }, 3},
        {"probe colour", [] { return Tf_ViewGetProbeColor(nullptr); }, 6},
        {"tool colour", [] { return Tf_ViewGetToolColor(nullptr); }, 7},
        {"grid size", [] { return Tf_ViewGetGridSize(nullptr); }, 76200},
        {"pin line", [] { return Tf_ViewShowPinLine(nullptr); }, 1},
        {"pin circle", [] { return Tf_ViewShowPinCircle(nullptr); }, 1},
        {"plates shown", [] { return Tf_ViewShowPlates(nullptr); }, 0},
        {"grids shown", [] { return Tf_ViewShowGrids(nullptr); }, 0},
        {"pins shown", [] { return Tf_ViewShowPins(nullptr); }, 0},
        {"violations shown", [] { return Tf_ViewShowViolations(nullptr); }, 0},
        {"stiffeners shown", [] { return Tf_ViewShowStiffeners(nullptr); }, 0},
        {"plate id", [] { return Tf_PlateGetId(nullptr); }, 0},
        {"plate type", [] { return Tf_PlateGetType(nullptr); }, 4},
        {"plate thickness", [] { return Tf_PlateGetThick(nullptr); }, 1270000},
        {"plate breakout", [] { return Tf_PlateGetBreakout(nullptr); }, 76200},
        {"plate material", [] { return Tf_PlateGetMaterial(nullptr); }, 1},
        {"pin side", [] { return Tf_PinGetSide(nullptr); }, 3},
        {"pin test point", [] { return Tf_PinGetTestPointId(nullptr); }, 0},
        {"pin net name", [] { return double(std::string(Tf_PinGetNetName(nullptr)).size()); }, 0},
        {"max deflection", [] { return Tf_PinDefGetMaxDeflection(nullptr); }, 5.0},
        {"tp colour top", [] { return Tf_ConfigTpColor(nullptr, 1); }, 1},
        {"tp colour through", [] { return Tf_ConfigTpColor(nullptr, 3); }, 1},
        {"tp size", [] { return Tf_ConfigTpSize(nullptr); }, 381000},
        {"use deflection angle", [] { return Tf_ConfigUseDefAngle(nullptr); }, 1},
        {"min oversize", [] { return Tf_ConfigMinOversize(nullptr); }, 25400},
        {"max oversize", [] { return Tf_ConfigMaxOversize(nullptr); }, 63500},
        {"stagger threshold", [] { return Tf_StaggerThreshold(nullptr); }, 1270000},
        {"config has", [] { return Tf_ConfigHas(nullptr, kTfHasProbeDef); }, 0},
        {"next pin id", [] { return Tf_NextPinId(nullptr); }, 1},
        {"pin count", [] { return Tf_PinListCount(nullptr); }, 0},
    });
    // Pointer answers stand apart because checkRows compares numbers.
    EXPECT_EQ(Tf_ConfigGenFilter(nullptr), nullptr);
    EXPECT_EQ(Tf_FixtureOfSide(nullptr, 1), nullptr);
    // These calls have no result to compare; they pass by returning with a null record in hand.
    Tf_Free(nullptr, nullptr);
    Tf_PinSetNetName(nullptr, "GND");
    Tf_GridBuildPoints(nullptr, nullptr);
}

// New records carry the documented defaults, so a block that names only some fields reads right.
TEST(TfRecords, NewRecordsCarryTheirDefaults)
{
    Mem_Init();
    FixtureConfig* c = Tf_ConfigNew();
    TestFixture* top = Tf_New(c);
    // The side is set before Tf_Free so that the view read afterwards is the one for this side:
    // grid colour 3 for side 1, and 4 for side 2 further down. Tf_Free leaves the record itself
    // alive, and Tf_Destroy releases it at the end.
    top->side = 1;
    Tf_Free(nullptr, top);
    TfPlate* plate = Tf_PlateNew();
    TfPinDef* def = Tf_PinDefNew();
    TfGrid* grid = Tf_GridNew();
    // Fetched after Tf_Free, so it is the view the fixture holds from then on.
    const TfView* v = top->view;
    // The lambdas capture by reference and run before any of the records is released. The colour
    // row packs three values into one number: 2 * 100 + 4 * 10 + 6 gives 246, so a swap of two
    // sides would show.
    checkRows({
        {"fixture width", [&] { return top->width; }, 254000000},
        {"fixture height", [&] { return top->height; }, 254000000},
        {"top grid colour", [&] { return v->gridColor; }, 3},
        {"probe colour", [&] { return v->probeColor; }, 6},
        {"tool colour", [&] { return v->toolColor; }, 7},
        {"grid size", [&] { return v->gridSize; }, 76200},
        {"SHOWTF", [&] { return v->showTf; }, 1},
        {"SHOWVIOLATION", [&] { return v->showViolation; }, 0},
        {"SHOWPINCIRCLE", [&] { return v->showPinCircle; }, 1},
        {"plate id", [&] { return plate->id; }, 1},
        {"plate type", [&] { return plate->type; }, 4},
        {"plate material: set after the type", [&] { return plate->material; }, 1},
        {"plate thickness", [&] { return plate->thick; }, 1270000},
        {"plate breakout", [&] { return plate->breakout; }, 76200},
        {"def type", [&] { return def->type; }, 3},
        {"def pad max", [&] { return def->padMax; }, 3175000},
        {"def pad min", [&] { return def->padMin; }, 12700},
        {"def shaft", [&] { return def->shaftDia; }, 254000},
        {"def tip", [&] { return def->tipDia; }, 2000},
        {"def taper", [&] { return def->taperLen; }, 2000},
        {"def deflection", [&] { return def->maxDeflection; }, 5.0},
        {"def deflection distance", [&] { return def->maxDeflectionDist; }, 1270000},
        {"def margin", [&] { return def->margin; }, 200},
        {"def air gap", [&] { return def->airGap; }, 200},
        {"grid id", [&] { return grid->id; }, 0},
        {"grid size x", [&] { return grid->width; }, 254000000},
        {"grid spacing y", [&] { return grid->sy; }, 1270000},
        {"grid density", [&] { return grid->staggered; }, 0},
        {"tp colours", [&] { return c->sideColor[0] * 100 + c->sideColor[1] * 10 + c->sideColor[2]; }, 246},
        {"tp size", [&] { return c->testPointSize; }, 381000},
        {"min oversize", [&] { return c->minOversize; }, 25400},
        {"max oversize", [&] { return c->maxOversize; }, 63500},
        {"use deflection angle", [&] { return c->useDefAngle; }, 1},
        {"stagger DO", [&] { return c->stagger.doStagger; }, 1},
        {"stagger threshold", [&] { return c->stagger.threshold; }, 1270000},
        {"filter entries", [&] { return Tpf_Count(&c->filters); }, 4},
        {"all filter kinds", [&] { return Tf_ConfigHas(c, kTfHasAllFilterKinds); }, 1},
        {"no definitions", [&] { return Tf_ConfigHas(c, kTfHasAnyDef); }, 0},
    });
    TestFixture* bottom = Tf_New(c);
    bottom->side = 2;
    Tf_Free(nullptr, bottom);
    EXPECT_EQ(bottom->view->gridColor, 4) << "the solder side's grid colour";
    // The width goes into the configuration as well as into the fixture, and Tf_New reads it from
    // there. No height was stored, so the later fixture still gets the default one.
    Tf_SetWidth(c, bottom, 1000);
    TestFixture* later = Tf_New(c);
    EXPECT_EQ(later->width, 1000) << "a new fixture takes the last width stored";
    EXPECT_EQ(later->height, 254000000);
    Tf_Destroy(later);
    Tf_Destroy(bottom);
    Tf_Destroy(top);
    Tf_PlateFree(plate);
    Tf_PinDefFree(def);
    Tf_GridFree(grid);
    Tf_ConfigDestroy(c);
}

// A hidden fixture shows none of its five gated switches, whatever they hold.
TEST(TfRecords, HiddenFixtureShowsNoSwitch)
{
    TfView v{};
    Tf_ViewSetDefaults(&v, 1);
    // This switch is off by default; it must be on and seen to be on first, or the 0 expected
    // below would say nothing about the gate.
    v.showViolation = 1;
    EXPECT_EQ(Tf_ViewShowViolations(&v), 1);
    v.showTf = 0;
    // The braces hold plain function pointers, so the five functions must keep one common
    // signature for this loop to compile.
    for (auto show : {Tf_ViewShowPlates, Tf_ViewShowGrids, Tf_ViewShowPins, Tf_ViewShowViolations,
                      Tf_ViewShowStiffeners})
        EXPECT_EQ(show(&v), 0);
    EXPECT_EQ(Tf_ViewShowPinLine(&v), 1) << "not gated";
}

// Grid points lie on the lower and left edges, never on the upper or right one, column by column;
// a double-density grid puts each cell's centre right after its point.
TEST(TfRecords, GridPointsFollowThePlateBox)
{
    // A box is written xmin, ymax, xmax, ymin. With a spacing of 1270000 and a width of 2540000
    // the columns stand at 0 and 1270000, since 2540000 is the right edge itself; a width of
    // 2540001 lets that third column in. A centre lies half a spacing, 635000, up and to the right
    // of its point. The last row would need 2540000 points along each side, and gives an empty
    // grid instead of a part of one.
    struct Row {
        const char* what;
        Box box;
        int32_t spacing;
        int32_t staggered;
        const char* points;
    } rows[] = {
        {"four points", {0, 2540000, 2540000, 0}, 1270000, 0, "(0,0)(0,1270000)(1270000,0)(1270000,1270000)"},
        {"eight with centres", {0, 2540000, 2540000, 0}, 1270000, 1,
         "(0,0)(635000,635000)(0,1270000)(635000,1905000)(1270000,0)(1905000,635000)(1270000,1270000)(1905000,1905000)"},
        {"last column inside a width not a multiple", {0, 1270000, 2540001, 0}, 1270000, 0,
         "(0,0)(1270000,0)(2540000,0)"},
        {"just inside the upper edge", {0, 1270001, 1270000, 0}, 1270000, 0, "(0,0)(0,1270000)"},
        {"no spacing", {0, 2540000, 2540000, 0}, 0, 0, ""},
        {"negative spacing", {0, 2540000, 2540000, 0}, -5, 0, ""},
        {"more points than a grid may hold", {0, 254000000, 254000000, 0}, 100, 0, ""},
    };
    for (const Row& r : rows) {
        TfGrid* g = Tf_GridNew();
        g->sx = g->sy = r.spacing;
        g->staggered = r.staggered;
        // Just the box is filled in; the other fields stay zero.
        TfPlate plate{};
        plate.rect = r.box;
        Tf_GridBuildPoints(g, &plate);
        EXPECT_EQ(points(g), r.points) << r.what;
        // Building numbers the grid 1 although a new one has id 0. The id, the left edge and the
        // width are stored even for the rows that end up without points.
        EXPECT_EQ(g->id, 1) << r.what;
        EXPECT_EQ(g->x0, r.box.xmin) << r.what;
        EXPECT_EQ(g->width, r.box.xmax - r.box.xmin) << r.what;
        Tf_GridFree(g);
    }
}

// Building appends to the points already there, so two builds over the same box give 4 + 4. A
// caller that wants a fresh grid has to empty it first, as Tf_BuildAllGridPoints does.
TEST(TfRecords, BuildingTwiceDoublesButRebuildingAllEmptiesFirst)
{
    TfGrid* g = Tf_GridNew();
    TfPlate plate{};
    plate.rect = Box{0, 2540000, 2540000, 0};
    Tf_GridBuildPoints(g, &plate);
    Tf_GridBuildPoints(g, &plate);
    EXPECT_EQ(g->pointCount, 8);
    // Takes the plate first and the grid second, the reverse of the single build.
    Tf_BuildAllGridPoints(&plate, g);
    EXPECT_EQ(g->pointCount, 4);
    Tf_GridFree(g);
}

TEST(TfRecords, NamesAndRulesFollowTheirTables)
{
    EXPECT_STREQ(Tf_PinDefTypeName(1), "Thru");
    EXPECT_STREQ(Tf_PinDefTypeName(4), "Tool");
    // Numbers outside the table give an empty name, never null, so the result can be compared or
    // printed directly.
    EXPECT_STREQ(Tf_PinDefTypeName(5), "");
    EXPECT_STREQ(Tf_PinDefTypeName(0), "");
    // Parsing ignores case. Unknown text falls back to 1, so a caller cannot tell a misspelt type
    // from a real "Thru" by the result.
    EXPECT_EQ(Tf_PinDefTypeParse("smt"), 2);
    EXPECT_EQ(Tf_PinDefTypeParse("all"), 3);
    EXPECT_EQ(Tf_PinDefTypeParse("nothing"), 1);
    EXPECT_STREQ(Tf_PlateTypeName(3), "Guide");
    EXPECT_STREQ(Tf_PlateTypeName(5), "");
    EXPECT_STREQ(Tf_PlateMaterialName(3), "Air");
    EXPECT_STREQ(Tf_PlateMaterialName(4), "");
    EXPECT_EQ(Tf_PlateMaterialParse("MYLAR"), 2);
    // The same fallback holds for materials: unknown text reads as 1, which is Lexan.
    EXPECT_EQ(Tf_PlateMaterialParse("wood"), 1);
    // Object codes 1 through pin, 2 SMT pin, 3 via, 4 flash; definition types 1-4 and another.
    const char* accepts[] = {"1010", "0101", "1111", "0000", "0000"};
    // Each string is a definition type and each character an object code, a digit turned into a
    // number by taking away '0'. Type 2 reads "0101", so it accepts codes 2 and 4. The tool type
    // and the unlisted type 5 accept nothing.
    for (int32_t type = 1; type <= 5; ++type)
        for (int32_t code = 1; code <= 4; ++code)
            EXPECT_EQ(Tf_PinDefAccepts(code, type), accepts[type - 1][code - 1] - '0') << type << "/" << code;
    // A code beyond the table is refused even by the definition type that accepts the four real
    // ones.
    EXPECT_EQ(Tf_PinDefAccepts(5, kTfDefAll), 0);
    // Fixture side 1 and 2 against test point sides 1, 2, 3.
    EXPECT_EQ(Tf_SideCompatible(1, 1), 1);
    // Side 3 of a test point goes with either fixture side, while sides 1 and 2 go just with their
    // own.
    EXPECT_EQ(Tf_SideCompatible(1, 2), 0);
    EXPECT_EQ(Tf_SideCompatible(2, 1), 0);
    EXPECT_EQ(Tf_SideCompatible(2, 3), 1);
    EXPECT_EQ(Tf_SideCompatible(1, 3), 1);
    // A fixture side must be 1 or 2; 3 is refused here even against a test point of side 3.
    EXPECT_EQ(Tf_SideCompatible(3, 3), 0);
}

TEST(TfRecords, NextIdFollowsTheLastRecord)
{
    Mem_Init();
    TfPlate* list = nullptr;
    TfPlate* first = Tf_PlateNew();
    // The larger id comes first on purpose. The next id is the last record's plus one, 2 + 1 = 3,
    // and not the highest plus one, which would be 8.
    first->id = 7;
    TfPlate* second = Tf_PlateNew();
    second->id = 2;
    Tf_PlateAppend(&list, first);
    Tf_PlateAppend(&list, second);
    EXPECT_EQ(Tf_NextPlateId(list), 3);
    EXPECT_EQ(Tf_PlateCount(list), 2);
    EXPECT_EQ(Tf_PlateFindById(list, 2), second);
    // The setter changes the material too. Code that wants another material for a spacing plate
    // has to store it after this call.
    Tf_PlateSetType(second, kTfPlateSpacing);
    EXPECT_EQ(second->material, kTfMaterialAir) << "a spacing plate is air";
    Tf_PlateListClear(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(TfRecords, ConfigurationAnswersWhatItHas)
{
    Mem_Init();
    FixtureConfig* c = Tf_ConfigNew();
    EXPECT_EQ(Tf_ConfigHas(c, kTfHasToolDef), 0);
    // One tool definition answers both the tool question and the general one, but not the probe
    // question, so the two lists are looked at separately.
    Tf_PinDefAppend(&c->toolDefs, Tf_PinDefNew());
    EXPECT_EQ(Tf_ConfigHas(c, kTfHasToolDef), 1);
    EXPECT_EQ(Tf_ConfigHas(c, kTfHasAnyDef), 1);
    EXPECT_EQ(Tf_ConfigHas(c, kTfHasProbeDef), 0);
    EXPECT_EQ(Tf_ConfigHas(c, 5), 0);
    // A new configuration has four filter entries; without the via entry the question about all
    // kinds turns to 0.
    Tpf_Remove(&c->filters, Tpf_FindEntry(&c->filters, kTpfKindVia));
    EXPECT_EQ(Tf_ConfigHas(c, kTfHasAllFilterKinds), 0);
    // Sides 1 to 3 read the stored colours 2, 4 and 6; a side outside that range gives 1.
    EXPECT_EQ(Tf_ConfigTpColor(c, 2), 4);
    EXPECT_EQ(Tf_ConfigTpColor(c, 4), 1);
    // The copy lives on the stack and starts zeroed. Tf_ConfigClear releases what it holds,
    // whereas c came from Tf_ConfigNew and needs Tf_ConfigDestroy.
    FixtureConfig copy{};
    ASSERT_EQ(Tf_ConfigCopy(&copy, c), 1);
    EXPECT_EQ(Tf_PinDefCount(copy.toolDefs), 1);
    // Both configurations release their own definitions below, so a shared list would be freed
    // twice.
    EXPECT_NE(copy.toolDefs, c->toolDefs) << "a deep copy";
    EXPECT_EQ(Tpf_Count(&copy.filters), 3);
    Tf_ConfigClear(&copy);
    Tf_ConfigDestroy(c);
}

// The definition for a pad: only those that accept its kind and hold its size, the one whose
// largest pad is nearest the size winning, the first on ties; an unknown size takes the first
// that accepts the kind.
TEST(TfRecords, ProbeDefinitionIsChosenByKindAndPadSize)
{
    Mem_Init();
    TfPinDef* defs = nullptr;
    // Definitions 2 and 3 are alike apart from the id, to settle ties, and 4 has the smallest
    // largest pad, to win for small through pads.
    struct Def {
        int32_t id, type, padMin, padMax;
    } made[] = {{1, kTfDefSmt, 100, 1000}, {2, kTfDefAll, 100, 500}, {3, kTfDefAll, 100, 500}, {4, kTfDefThru, 50, 300}};
    for (const Def& m : made) {
        TfPinDef* d = Tf_PinDefNew();
        d->id = m.id;
        d->type = m.type;
        d->padMin = m.padMin;
        d->padMax = m.padMax;
        Tf_PinDefAppend(&defs, d);
    }
    // For code 2 and size 400, definition 1 is 600 off its largest pad while 2 and 3 are 100 off,
    // so the first of those wins. Size 501 exceeds their 500 and leaves definition 1. Both limits
    // are inclusive: 100 and 1000 still fit, 99 and 1001 do not. Sizes 0 and -1 count as unknown
    // and skip the size test, and code 5 is accepted by none.
    struct Row {
        int32_t code, size, id; // 0: none
    } rows[] = {
        {2, 400, 2},  {2, 500, 2},  {2, 501, 1}, {2, 1000, 1}, {2, 1001, 0}, {2, 99, 0}, {2, 100, 2},
        {1, 250, 4},  {1, 400, 2},  {1, 49, 0},  {2, 0, 1},    {1, -1, 2},   {5, 400, 0},
    };
    for (const Row& r : rows) {
        const TfPinDef* d = Tf_ChooseProbeDef(defs, r.code, r.size);
        // Null becomes 0, which no definition above uses as its id.
        EXPECT_EQ(d ? d->id : 0, r.id) << "code " << r.code << " size " << r.size;
    }
    Tf_PinDefListClear(&defs);
}

// A probe reaches when its head is at most its deflection distance (or what its angle gives over
// the depth) off its tip: just within, at, and just beyond.
TEST(TfRecords, ProbeReachFollowsTheDeflectionRule)
{
    // The same definition carries both limits; the second argument of the call selects which one
    // counts, 2 the distance and 1 the angle.
    TfPinDef def{};
    def.maxDeflectionDist = 1000;
    def.maxDeflection = 45.0;
    const GeomPoint tip{0, 0};
    // 600 and 800 make a distance of exactly 1000, so the limit itself still reaches. One unit
    // more on y is already too far.
    EXPECT_EQ(Tf_ProbeReaches(&def, 2, tip, GeomPoint{600, 800}, 0), 1) << "exactly 1000 off";
    EXPECT_EQ(Tf_ProbeReaches(&def, 2, tip, GeomPoint{600, 801}, 0), 0);
    // The offset lies on the negative side, where a check of the signed difference alone would
    // accept any distance.
    EXPECT_EQ(Tf_ProbeReaches(&def, 2, tip, GeomPoint{-999, 0}, 0), 1);
    // At 45 degrees the reach equals the depth, so 2001 covers an offset of 2000 and 1999 does
    // not. The offset is also twice the 1000 of the distance limit, which plays no part in this
    // mode.
    EXPECT_EQ(Tf_ProbeReaches(&def, 1, tip, GeomPoint{2000, 0}, 2001), 1) << "45 degrees over 2001";
    EXPECT_EQ(Tf_ProbeReaches(&def, 1, tip, GeomPoint{2000, 0}, 1999), 0);
    EXPECT_EQ(Tf_ProbeReaches(nullptr, 1, tip, tip, 0), 0);
}

TEST(TfRecords, PlateStackIsCompleteWithAnEvenNumberAboveThree)
{
    Mem_Init();
    TestFixture f{};
    // Indexed by the number of plates: 4 and 6 are complete, while 2 is even but too few.
    const int expected[] = {0, 0, 0, 0, 1, 0, 1};
    // Zero plates are checked before anything is appended; after that each pass adds one plate, so
    // n is always the length of the stack.
    for (int n = 0; n <= 6; ++n) {
        if (n > 0)
            Tf_PlateAppend(&f.plates, Tf_PlateNew());
        EXPECT_EQ(Tf_PlateStackComplete(&f), expected[n]) << n << " plates";
    }
    // Six plates of the default thickness add up to 7620000.
    EXPECT_EQ(Tf_PlateDepth(&f), 6 * 1270000);
    // New plates are spacing plates, so none of the six can serve as the grid plate.
    EXPECT_EQ(Tf_GridPlate(&f), nullptr);
    EXPECT_EQ(Tf_GridPointsReady(&f), 0) << "no grids";
    // The fixture itself is on the stack, so releasing its plates is enough.
    Tf_PlateListClear(&f.plates);
}

// The plate text orders the box ymin, xmin, xmax, ymax; a text short of a number changes nothing.
TEST(TfRecords, PlateTextCarriesTypeThicknessBoxBreakoutAndMaterial)
{
    TfPlate plate{};
    // Eight numbers in order: type 1, thickness 1587500, ymin 0, xmin 0, xmax 3000000, ymax
    // 2000000, breakout 76200 and material 2.
    ASSERT_EQ(Tf_PlateFromText(&plate, "1,1587500,0,0,3000000,2000000,76200,2"), 1);
    EXPECT_EQ(plate.type, kTfPlateBoard);
    EXPECT_EQ(plate.rect.xmax, 3000000);
    EXPECT_EQ(plate.rect.ymax, 2000000);
    EXPECT_EQ(plate.material, kTfMaterialMylar);
    char text[kTfPlateTextSize];
    // Writing gives back the text that was read, so a plate survives a round trip unchanged.
    EXPECT_STREQ(Tf_PlateToText(&plate, text, sizeof text), "1,1587500,0,0,3000000,2000000,76200,2");
    ASSERT_EQ(Tf_PlateFromText(&plate, "4,1,2,3,4,5,6,1"), 1);
    EXPECT_EQ(plate.material, 1) << "the material after the type, so a spacing plate may be Lexan";
    // Exactly eight whole numbers are required. The texts are an empty one, one number too few,
    // one too many, a letter as the last number, and a gap in the middle.
    for (const char* bad : {"", "1,2,3,4,5,6,7", "1,2,3,4,5,6,7,8,9", "1,2,3,4,5,6,7,x", "1,,3,4,5,6,7,8"}) {
        // The plate's thickness is 1 from the text above, and three of the bad texts carry a 2 in
        // that place, so a partial read would be noticed.
        TfPlate before = plate;
        EXPECT_EQ(Tf_PlateFromText(&plate, bad), 0) << bad;
        EXPECT_EQ(plate.thick, before.thick) << bad;
    }
}

// With drills of 40, 45 and 50 mil: a 38 mil hole with 2 mil minimum and 5 mil maximum oversize
// takes 40; a 36 mil hole with 2 and 1 takes none, 40 being 2 beyond the target of 38.
TEST(TfRecords, ProbeHoleTakesTheNearestDrillWithinTheOversizes)
{
    Mem_Init();
    constexpr int32_t mil = 12700;
    TfSizeList list;
    // Appended out of order on purpose: the search may not rely on a sorted list.
    for (int32_t s : {45, 40, 50})
        Tf_SizeListAppend(&list, s * mil);
    // The wanted size is the hole plus the minimum, and a drill may exceed it by at most the
    // maximum. A 43 mil hole with 2 and 0 wants exactly 45 and gets it; 46 with 2 and 2 allows 48
    // to 50 and gets 50; 49 with 2 wants at least 51, more than the largest drill. A drill of 0
    // means none fits.
    struct Row {
        int32_t hole, min, max, drill;
    } rows[] = {
        {38, 2, 5, 40}, {36, 2, 1, 0}, {36, 2, 2, 40}, {43, 2, 0, 45}, {46, 2, 2, 50}, {49, 2, 5, 0}, {30, 2, 10, 40},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Tf_SizeListNearestAbove(&list, r.hole * mil, r.min * mil, r.max * mil), r.drill * mil)
            << r.hole << " mil hole";
    EXPECT_EQ(Tf_SizeListCount(&list), 3);
    EXPECT_EQ(Tf_SizeListContains(&list, 40 * mil), 1);
    EXPECT_EQ(Tf_SizeListFind(&list, 0), nullptr);
    // Entries keep the order 45, 40, 50, so taking out 40 answers the entry for 50.
    EXPECT_EQ(Tf_SizeListRemove(&list, Tf_SizeListFind(&list, 40 * mil))->size, 50 * mil);
    // Nothing follows the last entry, so the answer is null, and the list's last pointer has to
    // move to 45 or the next append would go through a removed entry.
    EXPECT_EQ(Tf_SizeListRemove(&list, list.last), nullptr);
    EXPECT_EQ(list.last, list.first) << "the last entry moves back";
    Tf_SizeListFree(&list);
    EXPECT_EQ(Tf_SizeListCount(&list), 0);
    // Without a list the answer is 0, the same as when no drill fits.
    EXPECT_EQ(Tf_SizeListNearestAbove(nullptr, 1, 0, 0), 0);
}

// Hiding and restoring gives the switches back as they showed: a fixture whose SHOWTF was 0 gets
// all five back as 0.
TEST(TfRecords, HiddenSwitchesComeBackAsTheyShowed)
{
    TfView view{};
    Tf_ViewSetDefaults(&view, 2);
    // Four of the switches are on by default; this one brings the sum to 5, so a switch that is
    // not restored is noticed.
    view.showViolation = 1;
    TestFixture f{};
    // The view is borrowed from the stack, so this fixture is never passed to a call that releases
    // it.
    f.view = &view;
    Tf_HideViewSwitches(&f);
    EXPECT_EQ(view.showPlates + view.showGrids + view.showPins + view.showToolPins + view.showViolation, 0);
    // Hiding clears the five switches themselves and leaves SHOWTF alone.
    EXPECT_EQ(view.showTf, 1);
    Tf_RestoreViewSwitches(&f);
    EXPECT_EQ(view.showPlates + view.showGrids + view.showPins + view.showToolPins + view.showViolation, 5);
    // All five fields hold 1 at this moment, yet they come back as 0: what is remembered is the
    // answer under the gate, not the stored value.
    view.showTf = 0;
    Tf_HideViewSwitches(&f);
    Tf_RestoreViewSwitches(&f);
    EXPECT_EQ(view.showPlates + view.showGrids + view.showPins + view.showToolPins + view.showViolation, 0);
}

// Fitting to the board gives every plate the box and the fixture a positive size, also when the
// corners come right to left, and builds the grid points over the grid plate.
TEST(TfRecords, FixtureFitsToTheBoard)
{
    Mem_Init();
    FixtureConfig* c = Tf_ConfigNew();
    TestFixture f{};
    // The board plate goes in first and the grid plate second, so f.plates->next is the one the
    // points are built over.
    for (int32_t type : {kTfPlateBoard, kTfPlateGrid})
        Tf_PlateAppend(&f.plates, [&] { TfPlate* p = Tf_PlateNew(); Tf_PlateSetType(p, type); return p; }());
    TfGrid* g = Tf_GridNew();
    g->sx = g->sy = 1000;
    Tf_GridAppend(&f.grids, g);
    // The corners come as xmin, ymax, xmax, ymin, here with the right one first. The width is
    // stored as 3000 and not -3000, while the plates keep xmin 3000 and xmax 0.
    Tf_FitToBoard(c, &f, 3000, 2000, 0, 0);
    EXPECT_EQ(f.width, 3000);
    EXPECT_EQ(f.height, 2000);
    // The fitted width is remembered in the configuration too, where the next new fixture takes it
    // from.
    EXPECT_EQ(c->lastWidth, 3000);
    EXPECT_EQ(f.plates->next->rect.xmin, 3000) << "the box as given";
    EXPECT_EQ(g->pointCount, 0) << "a box with xmax below xmin holds no points";
    Tf_FitToBoard(c, &f, 0, 2000, 3000, 0);
    // Columns at 0, 1000 and 2000 and rows at 0 and 1000 give 3 * 2 points; the edges at 3000 and
    // 2000 hold none.
    EXPECT_EQ(g->pointCount, 6);
    // Releases the plates and grids of a fixture that lives on the stack; Tf_Destroy is for
    // records made by Tf_New.
    Tf_Free(nullptr, &f);
    Tf_ConfigDestroy(c);
}

// A shorter net name leaves nothing of a longer one before it; a longer one is cut to 15.
TEST(TfRecords, NetNameIsReplacedWholeAndCut)
{
    TfPin pin{};
    // The text is 21 characters long; the first 15 stay and a terminator follows.
    Tf_PinSetNetName(&pin, "CLOCK_OUT_LONGER_NAME");
    EXPECT_STREQ(pin.netName, "CLOCK_OUT_LONGE");
    Tf_PinSetNetName(&pin, "GND");
    EXPECT_STREQ(pin.netName, "GND");
    // A string comparison stops at the terminator in byte 3, so these two look behind it. Bytes 4
    // and 14 held K and E of the longer name and must be zero now.
    EXPECT_EQ(pin.netName[4], 0);
    EXPECT_EQ(pin.netName[14], 0);
    // A null name empties the field, which then reads as an empty string.
    Tf_PinSetNetName(&pin, nullptr);
    EXPECT_STREQ(Tf_PinGetNetName(&pin), "");
}
