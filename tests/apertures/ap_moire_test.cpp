// Moire and target apertures: sizes, the mark's area and draw list, measures, texts, growth and
// the limits that keep a hostile definition from hanging or overflowing.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

using aptest::kMil;
using aptest::Owned;
// Text in this unit carries stored units unscaled, so a definition can name exact integers:
// rw:1000 is 1,000 units, where in mils it would be 12,700,000.
constexpr int kUnits = aptest::kInternal;
using aptest::kMilUnits;

// Moires and targets are built by the factory or by `moireOf`, and the same mark is then checked
// through its sizes, box, draw list, geometry, distances, texts and definitions. The expected
// numbers follow one model: ring i ends at i x (ring width + gap) from the centre, and two
// crossing lines have a length that includes their round ends. The last tests compare boxes worked
// out from the sizes with boxes measured by the engine. They change the engine's chord deviation,
// a setting shared by all geometry, and must put it back.
class ApMarks : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// Takes whichever of the three text functions is wanted, as they share one signature. The text is
// copied into the returned string, so the local buffer may go out of scope.
std::string text(void (*fn)(const Aperture*, char*, int, int, int), const Aperture* ap, int unit = kMil)
{
    char out[200];
    fn(ap, out, sizeof out, unit, 10);
    return out;
}

// Writes the fields directly, without the checks that the setters and the definition parser make.
// Tests rely on this to get marks of no size, without rings or with very thin lines. The rotation
// stays as constructed.
ApMoire moireOf(int32_t rw, int32_t rg, int32_t n, int32_t lw, int32_t ll)
{
    ApMoire m;
    m.ringWidth = rw;
    m.ringGap = rg;
    m.ringCount = n;
    m.lineWidth = lw;
    m.lineLength = ll;
    return m;
}

// A default moire is 10, 20, 4, 10, 250 mil: D = 2 x 4 x 30 mil = 240 mil, below the line length.
TEST_F(ApMarks, DefaultsAndTheSizeOfTheLargerOfDiameterAndCross)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    ASSERT_NE(moire.ap, nullptr);
    ApMoire* m = static_cast<ApMoire*>(moire.ap);
    EXPECT_EQ(m->OuterDiameter(), 240 * kMilUnits);
    EXPECT_EQ(ApBase_GetSizeX(m), 250 * kMilUnits);
    EXPECT_EQ(ApBase_GetSizeY(m), 250 * kMilUnits);
    EXPECT_EQ(Ap_GetMinSize2(m), 250 * kMilUnits);
    EXPECT_EQ(m->GetCornerCount(), 0);
    EXPECT_EQ(m->GetCornerPoints(), nullptr);
    EXPECT_EQ(Ap_OutputClass(m), 1);
    EXPECT_TRUE(Ap_Validate(m));
    // The outer diameter is 2 x 6 x 30 mil = 360 mil, which now exceeds the 250 mil lines, so the
    // size switches from the cross to the rings.
    ApMoire wide = moireOf(127000, 254000, 6, 127000, 3175000);
    EXPECT_EQ(wide.GetSizeX(), 360 * kMilUnits) << "six rings reach past the cross";

    Owned target(Ap_NewOfType(kApTypeTarget));
    ASSERT_NE(target.ap, nullptr);
    EXPECT_EQ(ApBase_GetSizeX(target.ap), 1587500);
    EXPECT_EQ(Ap_OutputClass(target.ap), 4);
    for (const Aperture* ap : {moire.ap, target.ap}) {
        // A quarter turn lays the two bars onto each other; 45 degrees puts them where there were
        // none. The rings look the same at any angle, so the cross alone decides.
        EXPECT_TRUE(ap->IsRotationInvariant(90));
        EXPECT_FALSE(ap->IsRotationInvariant(45));
        EXPECT_EQ(ap->IsRectangularPen(), 0);
        EXPECT_FALSE(ap->IsRoundShape() || ap->IsRectLike() || ap->IsDrawable() || ap->IsCompositeShape());
    }
}

TEST_F(ApMarks, SettingTheSizeScalesEveryPart)
{
    // The four lengths are multiplied by new size / old size. From 250 to 300 mil the factor is
    // 1.2, so a ring width of 127,000 becomes 152,400. The ring count is not a length and stays 4.
    struct Row {
        int32_t value;
        int32_t rw, rg, lw, ll;
    } rows[] = {
        {500 * kMilUnits, 254000, 508000, 254000, 6350000}, // doubled
        {300 * kMilUnits, 152400, 304800, 152400, 3810000}, // times 1.2
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(kApTypeMoire));
        ApMoire* m = static_cast<ApMoire*>(a.ap);
        EXPECT_TRUE(Ap_SetSizeX(m, r.value));
        EXPECT_EQ(m->GetRingThickness(), r.rw);
        EXPECT_EQ(m->GetRingGap(), r.rg);
        EXPECT_EQ(m->GetCrossWidth(), r.lw);
        EXPECT_EQ(m->GetCrossLength(), r.ll);
        EXPECT_EQ(m->GetRingCount(), 4);
    }
    Owned a(Ap_NewOfType(kApTypeMoire));
    // X and Y set the same single size. A value that is too large or negative is refused, and the
    // mark can still be resized afterwards.
    EXPECT_FALSE(Ap_SetSizeY(a.ap, 715000001));
    EXPECT_FALSE(Ap_SetSizeX(a.ap, -1));
    EXPECT_TRUE(Ap_SetSizeY(a.ap, 500 * kMilUnits));
    EXPECT_EQ(static_cast<ApMoire*>(a.ap)->GetCrossLength(), 6350000);
    // A moire of no size has no ratio to scale by: it takes the carried-over proportions.
    ApMoire empty = moireOf(0, 0, 0, 0, 0);
    // The size becomes the line length, the ring gap a tenth of it (200,000) and the line width a
    // twentieth (100,000).
    EXPECT_TRUE(empty.SetSizeX(2000000));
    EXPECT_EQ(empty.GetCrossLength(), 2000000);
    EXPECT_EQ(empty.GetRingGap(), 200000);
    EXPECT_EQ(empty.GetCrossWidth(), 100000);
}

// The cross reaches 125 mil from the centre with its round ends; the rings 120 mil.
TEST_F(ApMarks, ExtentsAndDrawListsOfTheMarks)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    Box e = ApBase_GetExtents(moire.ap);
    EXPECT_EQ(e.xmin, -1587500);
    EXPECT_EQ(e.xmax, 1587500);
    EXPECT_EQ(e.ymax, 1587500);
    SList* items = Ap_GetDrawList(moire.ap);
    ASSERT_EQ(items->count, 2 + 2 * 4) << "two lines and two arcs a ring";
    // The lines come before the arcs in a moire's list, and their ends are round. A target's list
    // starts with its circle instead, as checked below.
    const Item* first = Item_First(items);
    EXPECT_EQ(Item_GetKind(first), kItemLine);
    EXPECT_EQ(first->fill, kFillFilled | kFillRoundEnds);

    ApMoire ringsOnly = moireOf(127000, 254000, 4, 0, 0);
    // The radius is 4 x (127,000 + 254,000) = 1,524,000. The gap counts once per ring because it
    // lies inside that ring, between it and the centre or the next smaller ring.
    Box r = ringsOnly.GetExtents();
    EXPECT_EQ(r.xmax, 1524000) << "four rings of 30 mil";
    ApMoire crossOnly = moireOf(127000, 254000, 0, 127000, 3175000);
    EXPECT_EQ(crossOnly.GetExtents().xmax, 1587500);
    EXPECT_EQ(crossOnly.GetDrawList()->count, 2);

    Owned target(Ap_NewOfType(kApTypeTarget));
    Box t = ApBase_GetExtents(target.ap);
    // Half of 1,587,500 would be 793,750. The axis length and the end radius are each cut to a
    // whole unit before they are added, which loses one unit.
    EXPECT_EQ(t.xmin, -793749) << "bar axis 11 S / 24 = 727,604 and round end S / 24 = 66,145";
    EXPECT_EQ(t.ymax, 793749);
    SList* titems = Ap_GetDrawList(target.ap);
    ASSERT_EQ(titems->count, 4) << "a circle of two arcs and two lines";
    EXPECT_EQ(Item_GetKind(Item_First(titems)), kItemArc);
}

TEST_F(ApMarks, GeometryHasRingVoidsTheCopyAndOutlineDoNot)
{
    Owned target(Ap_NewOfType(kApTypeTarget));
    // This geometry stays with the aperture and is not deleted here. The copy, and the shapes made
    // at a point further down, belong to the caller and are.
    PEGeom g = Ap_GetGeometry(target.ap);
    ASSERT_NE(g, nullptr);
    PEGeom copy = Ap_CopyGeometry(target.ap);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(Poly_HasVoids(copy) && Poly_HasVoids(Poly_FirstGeom(copy)));
    Poly_DeleteGeom(copy);
    EXPECT_GT(target.ap->GetOutlineDrawList()->count, 0);
    // The shape at a point is the ring's outer disc: S / 4 about the point.
    PEGeom disc = target.ap->NewGeometryAt(1000, 2000);
    Box b = {0, 0, 0, 0};
    ASSERT_TRUE(PolyEng_GetBounds(disc, &b));
    // The disc is built about the given point, so its right edge is 1,000 + 1,587,500 / 4 =
    // 397,875.
    EXPECT_EQ(b.xmax, 1000 + 396875);
    Poly_DeleteGeom(disc);
    // With no rings there is no outer disc to stand for the mark, so the shape at a point falls
    // back to the two bars, which reach half the line length.
    ApMoire crossOnly = moireOf(127000, 254000, 0, 127000, 3175000);
    PEGeom mark = crossOnly.NewGeometryAt(0, 0);
    ASSERT_NE(mark, nullptr) << "a moire without rings is its cross";
    ASSERT_TRUE(PolyEng_GetBounds(mark, &b));
    EXPECT_EQ(b.xmax, 1587500);
    Poly_DeleteGeom(mark);
}

// Rings without a gap between them merge into one disc (their union, made as one ring: eight such
// rings of two inches each took the merge minutes); rings with a gap stay apart.
TEST_F(ApMarks, RingsWithoutGapsAreOneDiscAndGappedRingsStaySeparate)
{
    struct Case {
        // The line length is 0 in all four cases, so there are no bars, even with a line width of
        // 127,000,000. The probes on the axes therefore meet rings only.
        int32_t ringWidth, ringGap, lineWidth;
    } cases[] = {{100000, 0, 0}, {25400000, 0, 127000000}, {25400000, 0, 0}, {100000, 50000, 0}};
    for (const Case& c : cases) {
        ApMoire m = moireOf(c.ringWidth, c.ringGap, 8, c.lineWidth, 0);
        PEGeom g = m.GetGeometry();
        ASSERT_NE(g, nullptr) << c.ringWidth << " " << c.ringGap;
        const int32_t pitch = c.ringWidth + c.ringGap;
        Box b = {0, 0, 0, 0};
        ASSERT_TRUE(PolyEng_GetBounds(g, &b));
        EXPECT_EQ(b.xmax, 8 * pitch);
        for (int i = 1; i <= 8; ++i) {
            // For width 100,000 and gap 50,000, ring 1 spans 50,000 to 150,000: `mid` is 100,000
            // and the probe before the ring is at 25,000, in its gap. Without a gap the second
            // probe falls on the centre or on the border between two rings, and must be inside.
            const int32_t mid = i * pitch - c.ringWidth / 2;
            EXPECT_NE(KyvexPE_PtInPolys(g, mid, 0), 0) << "ring " << i;
            EXPECT_EQ(KyvexPE_PtInPolys(g, 0, i * pitch - c.ringWidth - c.ringGap / 2) != 0, c.ringGap == 0)
                << "before ring " << i << " of " << c.ringWidth << " " << c.ringGap;
        }
        if (c.ringGap == 0) {
            // Being covered is not enough: the touching rings must also have become a single
            // polygon in the list.
            EXPECT_EQ(Poly_GetListSize(g), 1) << c.ringWidth;
        }
    }
}

// Inside the bars or a ring is negative; the open centre and the gaps are outside.
TEST_F(ApMarks, DistanceSignsFollowRingsGapsAndBars)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    Owned target(Ap_NewOfType(kApTypeTarget));
    // The nearest edge decides each value. At (100,000, 100,000) the bar's edge at 63,500 is
    // 36,500 away, nearer than the first ring, which starts at radius 254,000. In the target's
    // hole, radius 200,000 is 64,583 short of the ring's inner edge at 264,583. On the target's
    // bar at 700,000 the side (66,145) is nearer than the end (93,749).
    struct Row {
        const Aperture* ap;
        GeomPoint p;
        int32_t expected;
        int32_t tolerance; // curves are measured on chords within the arc deviation
        const char* where;
    } rows[] = {
        {moire.ap, {0, 0}, -89803, 1, "centre: the bars' inner corner at (63,500, 63,500)"},
        {moire.ap, {100000, 100000}, 36500, 1, "open centre, beside the bars"},
        {moire.ap, {0, -1700000}, 112500, 1, "beyond the cross"},
        {moire.ap, {493914, 493914}, -63500, 700, "middle of ring 2 (radius 698,500) at 45 degrees"},
        {target.ap, {141421, 141421}, 64583, 700, "inside the ring's hole"},
        {target.ap, {233861, 233861}, -66146, 700, "middle of the ring (radius 330,729)"},
        {target.ap, {0, 700000}, -66145, 1, "on a bar"},
    };
    // Flash and point are both shifted by 5,000 in x, so the result is right only if the flash
    // position is subtracted.
    for (const Row& r : rows)
        EXPECT_NEAR(Ap_DistanceTo(r.p.x + 5000, r.p.y, r.ap, 5000, 0, nullptr), r.expected, r.tolerance) << r.where;
}

TEST_F(ApMarks, HitTestTouchesRingsAndBarsNotTheGaps)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    Owned target(Ap_NewOfType(kApTypeTarget));
    // The window's outline has to touch the mark's area; a window that encloses the whole mark
    // does not hit. The open-centre window reaches out to radius 240,416, short of ring 1 at
    // 254,000. The window at 400,000 to 460,000 meets ring 2 with its far corner, at radius
    // 650,538 in a ring that starts at 635,000.
    struct Row {
        const Aperture* ap;
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {moire.ap, -2000000, 2000000, 2000000, -2000000, false, "window around the whole mark"},
        {moire.ap, 2000000, 100000, 2100000, 0, false, "window far away"},
        {moire.ap, 120000, 170000, 170000, 120000, false, "window in the open centre off the bars"},
        {moire.ap, 400000, 460000, 460000, 400000, true, "window in ring 2"},
        {moire.ap, -10000, 1000000, 10000, 900000, true, "window in a bar"},
        {moire.ap, 600000, 900000, 1000000, 600000, true, "window edge crossing rings"},
        {target.ap, -1000000, 1000000, 1000000, -1000000, false, "window around the target"},
        {target.ap, 130000, 160000, 160000, 130000, false, "window in the ring's hole"},
        {target.ap, 225000, 240000, 240000, 225000, true, "window in the ring"},
        {target.ap, 500000, 30000, 600000, -30000, true, "window on a bar beyond the ring"},
    };
    // Window and flash move together by (7,000, -3,000), so the rows can be read as if the mark
    // stood at the origin.
    for (const Row& r : rows)
        EXPECT_EQ(Ap_HitTest(r.ap, r.x1 + 7000, r.y1 - 3000, r.x2 + 7000, r.y2 - 3000, 7000, -3000), r.hit) << r.why;
    // The second window lies at radius 537,000 and beyond, outside the ring's 396,875, so a bar
    // turned to 45 degrees is the only part that can be hit there.
    Ap_SetRotation(target.ap, 45.0);
    EXPECT_FALSE(Ap_HitTest(target.ap, 500000, 30000, 600000, -30000, 0, 0)) << "the bars turned away";
    EXPECT_TRUE(Ap_HitTest(target.ap, 380000, 400000, 400000, 380000, 0, 0)) << "the bars turned onto it";
}

TEST_F(ApMarks, NamesAndDefinitionTexts)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    EXPECT_EQ(text(Ap_ShortName, moire.ap), "moire10.0x20.0x4x10.0x250.0x0");
    EXPECT_EQ(text(Ap_LongName, moire.ap), std::string(Ap_TypeLabelText(kApTypeMoire)) + " 10.0:20.0:4:10.0:250.0");
    EXPECT_EQ(text(Ap_DefinitionText, moire.ap), "Moire rw:10.0 rg:20.0 n:4 lw:10.0 le:250.0 a:0.000000");
    // The short name counts the angle the other way round, 360 - 30 = 330, while the long name and
    // the definition keep the angle as stored. The long name leaves out an angle of 0; the other
    // two write it.
    Ap_SetRotation(moire.ap, 30.0);
    EXPECT_EQ(text(Ap_ShortName, moire.ap), "moire10.0x20.0x4x10.0x250.0x330");
    EXPECT_EQ(text(Ap_LongName, moire.ap),
              std::string(Ap_TypeLabelText(kApTypeMoire)) + " 10.0:20.0:4:10.0:250.0 a30.00");

    // A 125 mil target is named as the moire of one ring of its shape.
    Owned target(Ap_NewOfType(kApTypeTarget));
    // With S = 125 mil the ring and the line are S / 12 = 10.4 mil wide and the gap is S / 6 =
    // 20.8 mil.
    EXPECT_EQ(text(Ap_ShortName, target.ap), "moire10.4x20.8x1x10.4x125.0x0");
    Ap_SetRotation(target.ap, 90.0);
    EXPECT_EQ(text(Ap_ShortName, target.ap), "moire10.4x20.8x1x10.4x125.0x270");
    Ap_SetRotation(target.ap, -90.0);
    EXPECT_EQ(text(Ap_ShortName, target.ap), "moire10.4x20.8x1x10.4x125.0x90");
    EXPECT_EQ(text(Ap_LongName, target.ap), std::string(Ap_TypeLabelText(kApTypeTarget)) + " 125.0 a-90.00");
    EXPECT_EQ(text(Ap_DefinitionText, target.ap), "Target d:125.0 a:-90.000000");
}

TEST_F(ApMarks, DefinitionTextParsesBackToAnEqualMark)
{
    // The sizes are whole mils (8, 16, 6 and 200), so the text in mils, which has one decimal,
    // loses nothing and the parsed mark can be equal to the source.
    ApMoire moire = moireOf(101600, 203200, 3, 76200, 2540000);
    moire.rotation = 15.0;
    ApTarget target;
    target.size = 2540000;
    target.rotation = 45.0;
    for (const Aperture* source : {static_cast<const Aperture*>(&moire), static_cast<const Aperture*>(&target)}) {
        for (int unit : {kMil, kUnits}) {
            // The text has to be read back in the unit it was written in, as the numbers in it
            // carry no unit of their own.
            std::string line = text(Ap_DefinitionText, source, unit);
            ApParamSet set;
            ASSERT_TRUE(ApText_ParseInUnit(&set, line.c_str(), unit)) << line;
            Aperture* parsed = nullptr;
            char error[200] = "";
            ASSERT_TRUE(Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error)) << line << ": " << error;
            Owned owned(parsed);
            EXPECT_EQ(parsed->GetType(), source->GetType());
            EXPECT_TRUE(Ap_Equals(parsed, source)) << line;
        }
    }
}

TEST_F(ApMarks, DefinitionDefaultsAndRefusals)
{
    ApParamSet set;
    // With only the line length given, the rest is derived from it: 250 / 20 = 12.5 mil for ring
    // and line, 250 / 10 = 25 mil for the gap. A newly made moire of the same length has 10 and 20
    // mil instead.
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Moire le:250", kMil));
    ApMoire m;
    char error[240] = "";
    ASSERT_TRUE(m.ParseDefinition(nullptr, &set, error, sizeof error)) << error;
    EXPECT_EQ(m.GetRingThickness(), 158750) << "a 20th of the line length";
    EXPECT_EQ(m.GetRingGap(), 317500) << "a 10th";
    EXPECT_EQ(m.GetRingCount(), 4);
    EXPECT_EQ(m.GetCrossWidth(), 158750);

    // Each row names the message expected at the start of the error text, by module and number.
    // The rows cover a size left out, a size of zero and a negative ring count.
    struct Row {
        const char* line;
        int module, number;
    } rows[] = {
        {"Moire rw:10 n:2", 847, 14},
        {"Target a:45", 823, 1},
        {"Target d:0", 823, 3},
        {"Moire rw:10 rg:20 n:-1 lw:10 le:250", 847, 10},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.line, kMil)) << r.line;
        Aperture* parsed = nullptr;
        EXPECT_FALSE(Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error)) << r.line;
        // The output pointer is still null after a refusal, so there is no aperture to free.
        EXPECT_EQ(parsed, nullptr);
        EXPECT_EQ(std::string(error).rfind(Msg_GetText(r.module, r.number), 0), 0u) << r.line << ": " << error;
    }
    Owned target(Ap_NewOfType(kApTypeTarget));
    // A target must not take values from a definition of another type, even one that is valid for
    // a moire.
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Moire le:250", kMil));
    error[0] = '\0';
    EXPECT_FALSE(target.ap->ParseDefinition(nullptr, &set, error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(823, 5));
}

// A ring count or sizes from a file or a macro that would hang the geometry, exhaust memory or
// overflow are refused, and the moire keeps what it had.
TEST_F(ApMarks, HostileMoireDefinitionsAreRefusedAndChangeNothing)
{
    // 33 is the first ring count refused. In the third row a single ring with its gap is
    // 4,000,000,000 units, more than int32_t holds, so the check cannot be done by adding in 32
    // bits.
    struct Row {
        const char* line;
        int number;
    } rows[] = {
        {"Moire rw:1 rg:1 n:2000000000 lw:1 le:100", 17},
        {"Moire rw:1 rg:1 n:33 lw:1 le:100", 17},
        {"Moire rw:2000000000 rg:2000000000 n:30 lw:1 le:100", 18},
        {"Moire rw:1000 rg:1000 n:4 lw:1 le:715000000", 18},
        {"Moire rw:10000000 rg:2000000 n:30 lw:1 le:100", 18}, // D = 720,000,000
    };
    for (const Row& r : rows) {
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.line, kUnits)) << r.line;
        Owned a(Ap_NewOfType(kApTypeMoire));
        // The clone is taken before the attempt. Comparing with it afterwards shows a value that
        // was stored before the refusal.
        Owned before(Ap_Clone(a.ap));
        char error[240] = "";
        EXPECT_FALSE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << r.line;
        EXPECT_EQ(std::string(error).rfind(Msg_GetText(847, r.number), 0), 0u) << r.line << ": " << error;
        EXPECT_NE(std::string(error).find(Msg_GetText(847, 16)), std::string::npos);
        EXPECT_TRUE(Ap_Equals(a.ap, before.ap)) << r.line;
    }
    ApParamSet set;
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Moire rw:1000 rg:1000 n:32 lw:1000 le:100000", kUnits));
    Owned most(Ap_NewOfType(kApTypeMoire));
    char error[240] = "";
    ASSERT_TRUE(most.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << error;
    EXPECT_EQ(Ap_GetDrawList(most.ap)->count, 2 + 2 * 32) << "the most rings there may be";
    // 32 x (1,000 + 1,000) = 64,000; the lines reach only 50,000, so the rings set the box.
    EXPECT_EQ(ApBase_GetExtents(most.ap).xmax, 64000);
}

TEST_F(ApMarks, ParameterTableRefusesWhatValidationWould)
{
    Owned a(Ap_NewOfType(kApTypeMoire));
    ApParamDesc table = {};
    Ap_DescribeParameters(a.ap, &table);
    ASSERT_EQ(ApParamDesc_Count(&table), 5);
    // The order is the table's contract: ring width, ring gap, ring count, line width, line
    // length. Entry 2 is the count, a whole number that takes no unit, and the labels are
    // consecutive messages from number 2.
    const int kinds[5] = {kApParamLength, kApParamLength, kApParamWhole, kApParamLength, kApParamLength};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(ApParamDesc_Label(&table, i), Msg_GetText(847, 2 + i));
        EXPECT_EQ(ApParamDesc_Kind(&table, i), kinds[i]);
    }
    EXPECT_EQ(ApParamDesc_Value(&table, 2), 4);
    EXPECT_EQ(ApParamDesc_HasChoices(&table), 0);
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 1);
    // A table that was described and not edited must be accepted again. The refused count after it
    // leaves the moire at 4 rings.
    EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
    ApParamDesc_SetValue(&table, 2, 1000000000, kApParamWhole);
    EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table)) << "a billion rings";
    EXPECT_EQ(static_cast<ApMoire*>(a.ap)->GetRingCount(), 4);
    ApParamDesc_SetValue(&table, 2, 6, kApParamWhole);
    ApParamDesc_SetRotation(&table, 45.0);
    EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_EQ(static_cast<ApMoire*>(a.ap)->GetRingCount(), 6);
    // The list follows the count just applied: 2 lines and 12 arcs.
    EXPECT_EQ(Ap_GetDrawList(a.ap)->count, 2 + 2 * 6);

    Owned t(Ap_NewOfType(kApTypeTarget));
    // The moire's table is reused on purpose: describing the target must bring the count down from
    // 5 to 1 and leave no old entries counted.
    Ap_DescribeParameters(t.ap, &table);
    EXPECT_EQ(ApParamDesc_Count(&table), 1);
    EXPECT_STREQ(ApParamDesc_Label(&table, 0), Msg_GetText(823, 2));
    ApParamDesc_SetValue(&table, 0, -1, kApParamLength);
    EXPECT_FALSE(Ap_ApplyParameters(t.ap, &table));
    EXPECT_EQ(ApBase_GetSizeX(t.ap), 1587500);
}

TEST_F(ApMarks, GrownMoireScalesOrFallsBackToARound)
{
    Owned moire(Ap_NewOfType(kApTypeMoire));
    Ap_SetRotation(moire.ap, 30.0);
    // The amount is added to the size: 3,175,000 + 3,175,000 is twice the old size, so the lengths
    // double. Ring count and rotation carry over.
    Owned doubled(Ap_NewGrown(moire.ap, 3175000));
    ASSERT_NE(doubled.ap, nullptr);
    ASSERT_EQ(doubled.ap->GetType(), kApTypeMoire);
    ApMoire* d = static_cast<ApMoire*>(doubled.ap);
    EXPECT_EQ(d->GetCrossLength(), 6350000);
    EXPECT_EQ(d->GetRingThickness(), 254000);
    EXPECT_EQ(d->GetRingCount(), 4);
    EXPECT_DOUBLE_EQ(d->GetRotation(), 30.0);

    // 75,000 / 3,175,000 of a 5,000 line width is 118 units: below 127, so a round of 75,000.
    ApMoire thin = moireOf(127000, 254000, 4, 5000, 3175000);
    Owned round(Ap_NewGrown(&thin, 75000 - 3175000));
    ASSERT_NE(round.ap, nullptr);
    EXPECT_EQ(round.ap->GetType(), kApTypeRound);
    EXPECT_EQ(round.ap->GetSizeX(), 75000);
    ApMoire empty = moireOf(0, 0, 0, 0, 0);
    Owned fromNothing(Ap_NewGrown(&empty, -5));
    ASSERT_NE(fromNothing.ap, nullptr) << "no ratio to scale by: a round of the least grown size";
    EXPECT_EQ(fromNothing.ap->GetSizeX(), 12700);

    Owned target(Ap_NewOfType(kApTypeTarget));
    Ap_SetRotation(target.ap, 10.0);
    // 1,587,500 - 2,000,000 is negative, so the size is held at the least grown size of 12,700.
    // The rotation survives that as well.
    Owned grown(Ap_NewGrown(target.ap, -2000000));
    EXPECT_EQ(grown.ap->GetSizeX(), 12700);
    EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 10.0);
}

TEST_F(ApMarks, EqualityCarryOverAndScaling)
{
    ApMoire a = moireOf(127000, 254000, 4, 127000, 3175000);
    ApMoire b = moireOf(127000, 254000, 4, 127000, 3175001);
    EXPECT_FALSE(Ap_Equals(&a, &b)) << "only the line length differs";
    b.lineLength = 3175000;
    // A difference of 0.0005 degrees is within the tolerance for angles, whereas the lengths above
    // had to match to the unit.
    b.rotation = 0.0005;
    EXPECT_TRUE(Ap_Equals(&a, &b));
    ApTarget t;
    EXPECT_FALSE(Ap_Equals(&a, &t));

    ApParamDesc table = {};
    // The carried size is the larger of ring diameter (3,048,000) and line length (3,175,000).
    // Loading 2,000,000 rebuilds the lengths from it as a tenth and a twentieth, but a ring count
    // cannot be told from one size.
    a.StoreCommonSizes(&table);
    EXPECT_EQ(table.carrySizeX, 3175000);
    table.carrySizeX = 2000000;
    a.ringCount = 7;
    a.LoadCommonSizes(&table);
    EXPECT_EQ(a.GetCrossWidth(), 100000);
    EXPECT_EQ(a.GetRingGap(), 200000);
    EXPECT_EQ(a.GetRingCount(), 7) << "the count is kept";
    ApMoire tiny = moireOf(1, 254000, 4, 127000, 3175000);
    // The factor is a percentage. Half of a ring width of 1 comes to 0, which would make the rings
    // vanish, so the lengths are rebuilt from the scaled line length: 1,587,500 / 20 = 79,375.
    tiny.ScaleSizes(nullptr, 50.0);
    EXPECT_EQ(tiny.GetCrossLength(), 1587500);
    EXPECT_EQ(tiny.GetRingThickness(), 79375) << "a ring width scaled to 0 restores the proportions";
    t.ScaleSizes(nullptr, 200.0);
    EXPECT_EQ(t.GetSizeX(), 3175000);
}

TEST_F(ApMarks, ClearanceMeasuresTheMarksArea)
{
    Owned target(Ap_NewOfType(kApTypeTarget));
    Owned round(Ap_NewOfType(kApTypeRound));
    // The round's edge (radius 317,500) faces the end of the target's bar at 793,750.
    int32_t gap = Ap_ClearanceTo(round.ap, target.ap, 2000000, 0, 0, 0, nullptr, nullptr);
    EXPECT_NEAR(gap, 2000000 - 317500 - 793750, 2);
    // At 300,000 the round covers part of the target's bar and ring. Overlap is reported as 0, not
    // as a negative clearance.
    EXPECT_EQ(Ap_ClearanceTo(target.ap, round.ap, 0, 0, 300000, 0, nullptr, nullptr), 0);
}

// One mark for the box comparison: the sizes in the order `moireOf` takes them, then the rotation
// and the chord deviation the engine is to use.
struct MoireCase {
    int32_t rw, rg, n, lw, ll;
    double rotation;
    int32_t deviation;
};

// Writes out all the inputs, so that a failing random case can be repeated as a fixed row.
std::string moireText(const MoireCase& c)
{
    return "rings " + std::to_string(c.n) + " x " + std::to_string(c.rw) + " gap " + std::to_string(c.rg) +
           ", lines " + std::to_string(c.ll) + " x " + std::to_string(c.lw) + " turned " +
           std::to_string(c.rotation) + " deviation " + std::to_string(c.deviation);
}

// True when the moire's box came without the engine; the box is the engine's either way.
bool expectMoireEnginesBox(const MoireCase& c)
{
    // Both boxes have to be made under the same deviation, because it decides where the engine's
    // chords end. The old value is put back before the comparison.
    const int32_t before = KyvexPE_GetDeviation();
    KyvexPE_SetDeviation(c.deviation);
    ApMoire fast = moireOf(c.rw, c.rg, c.n, c.lw, c.ll);
    Ap_SetRotation(&fast, c.rotation);
    const Box got = fast.GetExtents();
    // No stored geometry means the box was worked out from the sizes. The all-zero box is left
    // out, since a mark with nothing in it also has no geometry and would pass for a worked-out
    // box.
    const bool settled = fast.geometry == nullptr && !(got.xmin == 0 && got.xmax == 0 && got.ymin == 0 && got.ymax == 0);
    // A second, equal moire is measured by the engine, so that building its geometry cannot
    // influence the first one.
    ApMoire built = moireOf(c.rw, c.rg, c.n, c.lw, c.ll);
    Ap_SetRotation(&built, c.rotation);
    const Box want = aptest::engineBox(&built);
    KyvexPE_SetDeviation(before);
    EXPECT_TRUE(got.xmin == want.xmin && got.ymax == want.ymax && got.xmax == want.xmax && got.ymin == want.ymin)
        << moireText(c) << ": got " << got.xmin << " " << got.ymin << " " << got.xmax << " " << got.ymax
        << ", the engine " << want.xmin << " " << want.ymin << " " << want.xmax << " " << want.ymax;
    return settled;
}

// Moires over ring counts, widths and gaps (touching and overlapping rings among them), cross
// lines shorter and longer than the rings, thin and wide, at quarter turns, a hair off them and
// odd rotations, with four chord deviations: each box worked out from the sizes is the engine's
// bounds of the merged geometry.
TEST_F(ApMarks, MoireBoxesAreTheEnginesBoxes)
{
    // The seed is fixed, and the draws below avoid the standard distributions, whose results
    // differ between libraries.
    std::mt19937 rng(21);
    auto unit = [&rng] { return rng() / 4294967296.0; };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    // `pick(12)` below indexes this array, so the two must change together. The same holds for the
    // four deviations, where index 0 is the engine's current one.
    const double turns[] = {0.0, 90.0, 180.0, -90.0, 45.0, 0.0005, 89.9995, 90.002, 30.0, -135.0, 1e-9, 270.0};
    const int32_t deviations[4] = {KyvexPE_GetDeviation(), 2540, 1, 16};
    int settled = 0;
    const int rows = 2400;
    for (int n = 0; n < rows; ++n) {
        MoireCase c{};
        // Drawn evenly on a logarithmic scale from 2,000 to 40,000,000, so small marks come up as
        // often as large ones. The other sizes are fractions of it.
        const double scale = std::exp(std::log(2000.0) + unit() * (std::log(4e7) - std::log(2000.0)));
        // One ring width in eight is a thousandth of the scale, as little as 2 units, to reach
        // rings thinner than the chord deviation.
        c.rw = static_cast<int32_t>(scale * (pick(8) == 0 ? 0.001 : 0.02 + unit() * 0.2));
        c.rg = pick(6) == 0 ? 0 : static_cast<int32_t>(scale * unit() * 0.3);
        c.n = pick(5) == 0 ? 0 : 1 + pick(6);
        c.lw = pick(6) == 0 ? 0 : static_cast<int32_t>(scale * (pick(8) == 0 ? 0.0005 : 0.01 + unit() * 0.2));
        // The outer diameter of the rings, calculated in double so that large sizes do not
        // overflow.
        const double reach = 2.0 * c.n * (double(c.rw) + c.rg);
        // Four kinds of length: unrelated up to 2.5 times the rings, exactly as far as the rings,
        // within 4,000 units of them, and by the scale alone. The third can go below zero when
        // there are no rings, hence the clamp to 0.
        const double lengths[] = {unit() * 2.5 * reach, reach, reach + 2.0 * pick(4000) - 4000.0, scale * unit()};
        c.ll = static_cast<int32_t>(std::fmax(0.0, lengths[pick(4)]));
        c.rotation = pick(2) == 0 ? turns[pick(12)] : unit() * 720.0 - 360.0;
        c.deviation = deviations[pick(6) == 0 ? 1 + pick(3) : 0];
        settled += expectMoireEnginesBox(c);
        // Stops at the first mismatch; otherwise one wrong rule could print thousands of rows.
        if (HasFailure())
            return;
    }
    // A lower limit of 800 out of 2,400 catches a shortcut that has stopped being taken, which
    // equal boxes alone would not show.
    EXPECT_GT(settled, rows / 3) << "most boxes come without the engine";
    EXPECT_LT(settled, rows) << "and those near a degenerate case do not";
}

// The edges: rings and lines that reach about as far, thin rings and lines, lines of no length,
// bars whose round ends face the box's direction edge on, and the target's fixed proportions.
TEST_F(ApMarks, MoireBoxEdges)
{
    const int32_t dev = KyvexPE_GetDeviation();
    // The lengths in the rows are diameters, so they vary by twice the margin. For a deviation of
    // 635 the margin is 1,272: 3,048,000 + 2,544 is still left to the engine, and 4 units more is
    // settled from the sizes.
    const int32_t margin = 2 * dev + 2;
    // `settled` tells whether the box must come without the engine. In the last row the 32 rings
    // have a diameter of 2,438,400,000, beyond int32_t, while the radius of 1,219,200,000 still
    // fits; the calculation must hold up there too.
    struct Row {
        MoireCase c;
        bool settled;
        const char* why;
    } rows[] = {
        // The default: 4 rings of 10 mil with 20 mil gaps (reach 120 mil), lines 250 x 10 mil.
        {{127000, 254000, 4, 127000, 3175000, 0.0, dev}, true, "the lines beyond the rings"},
        {{127000, 254000, 4, 127000, 3175000, 90.0, dev}, true, "a quarter turn"},
        {{127000, 254000, 4, 127000, 3175000, 30.0, dev}, true, "turned"},
        {{127000, 254000, 4, 127000, 3175000, 45.0, dev}, true, "turned 45: both lines as far"},
        {{127000, 254000, 4, 127000, 1000000, 30.0, dev}, true, "the lines inside the rings"},
        {{127000, 254000, 4, 127000, 3048000, 0.0, dev}, false, "the lines end on the outer circle"},
        {{127000, 254000, 4, 127000, 3048000 + 2 * margin, 0.0, dev}, false, "just beyond: still the margin"},
        {{127000, 254000, 4, 127000, 3048000 + 2 * margin + 4, 0.0, dev}, true, "past the margin"},
        {{127000, 254000, 4, 127000, 3048000 - 2 * margin - 4, 0.0, dev}, true, "inside past the margin"},
        {{2 * dev - 1, 254000, 4, 127000, 1000000, 0.0, dev}, false, "rings thinner than twice the deviation"},
        {{127000, 254000, 4, 4 * dev - 4, 3175000, 0.0, dev}, false, "lines that thin"},
        {{127000, 254000, 4, 0, 0, 0.0, dev}, true, "rings alone"},
        // Lines 60 x 40 mil turned 45 degrees reach as far each way and their ends overlap, but
        // the rings reach farther: the rings' box.
        {{127000, 254000, 4, 508000, 762000, 45.0, dev}, true, "rings beyond two lines as far"},
        {{127000, 254000, 0, 508000, 762000, 45.0, dev}, false, "those lines alone"},
        {{127000, 0, 4, 0, 0, 0.0, dev}, true, "touching rings: one disc"},
        {{127000, 254000, 0, 127000, 3175000, 17.0, dev}, true, "lines alone"},
        {{127000, 254000, 0, 0, 0, 0.0, dev}, false, "nothing"},
        {{127000, 254000, 0, 127000, 127000, 0.0, dev}, false, "lines as long as wide: the ends meet"},
        // Turned a hair off a quarter, a line's round end faces the box's side edge on.
        {{127000, 254000, 0, 127000, 3175000, 90.0005, dev}, true, "below the engine's quarter test"},
        {{127000, 254000, 0, 127000, 3175000, 89.99, dev}, true, "the end's arc well round"},
        {{12700000, 25400000, 32, 12700000, 700000000, 10.0, dev}, true, "far sizes"},
    };
    for (const Row& r : rows) {
        // Two checks in one: the call itself compares the boxes, and its result is compared with
        // the path expected for the row.
        EXPECT_EQ(expectMoireEnginesBox(r.c), r.settled) << r.why << ": " << moireText(r.c);
    }
    // The target: one ring and a cross past it at every rotation.
    for (double rotation : {0.0, 90.0, 13.0, 45.0, 200.0}) {
        // The bars end near 793,750 and the ring at 396,875, so the cross sets the box at each of
        // these angles and no case falls within the margin.
        ApTarget fast;
        fast.SetSizeX(1587500);
        Ap_SetRotation(&fast, rotation);
        const Box got = fast.GetExtents();
        // Still null after the box was read, so no geometry was built to get it. The engine's box
        // comes from the second target.
        EXPECT_EQ(fast.geometry, nullptr) << rotation;
        ApTarget built;
        built.SetSizeX(1587500);
        Ap_SetRotation(&built, rotation);
        const Box want = aptest::engineBox(&built);
        EXPECT_TRUE(got.xmin == want.xmin && got.ymax == want.ymax && got.xmax == want.xmax && got.ymin == want.ymin)
            << rotation;
    }
}

} // namespace
