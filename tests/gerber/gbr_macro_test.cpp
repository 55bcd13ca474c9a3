// Aperture macros: the store, the AD modifiers, the arithmetic, every primitive as items in
// internal units, hostile macros, and the custom apertures defined from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_macro.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/capdef.h"
#include "model/item_ops.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// One reported warning. The text is copied into a string, so a test can look at it after the call
// that reported it has returned.
struct Warning {
    int number;
    std::string text;
};

// The warning callback of these tests. The context must point to a vector of Warning; it is used
// unchecked, so options that name this callback need their context set before the first call.
void collect(void* context, int number, const char* text)
{
    static_cast<std::vector<Warning>*>(context)->push_back({number, text});
}

// Writes the points as " x,y x,y", with a leading blank so that the text can follow a prefix
// directly. On a ring the next pointer does not end in null, so the count is what stops the walk,
// and a closing point that repeats the first is written too.
std::string pointList(const SList* v)
{
    std::string s;
    const int n = Vtx_ListCount(v); // polygon outlines are rings
    Vertex* p = Vtx_First(v);
    for (int i = 0; i < n && p; ++i, p = p->next)
        s += " " + std::to_string(p->x) + "," + std::to_string(p->y);
    return s;
}

// A polygon with one void whose outline and void are each a ring of chord points at one
// distance (within a unit) from the mean of its outline's points: "RING d cx,cy rOuter/rInner
// nChords". Empty for any other item.
std::string ringLine(const Item* it, const char* pol)
{
    const Item* hole = Item_First(it->poly.voids);
    // The outline's last point repeats its first, so the chords are one fewer than the points: a
    // list of 72 points is "n71".
    const int n = Vtx_ListCount(it->poly.outline) - 1;
    if (it->poly.polyType != kPolyType2 || !hole || hole->next || n < 3)
        return "";
    // The mean leaves the closing point out; counted twice, the first point would pull the centre
    // towards itself.
    double sx = 0, sy = 0;
    Vertex* q = Vtx_First(it->poly.outline);
    for (int i = 0; i < n; ++i, q = q->next) {
        sx += q->x;
        sy += q->y;
    }
    const int64_t cx = std::llround(sx / n), cy = std::llround(sy / n);
    // Takes the distance of the first point as the radius and fails if another lies more than one
    // unit off it, which allows for coordinates rounded to whole units. Here n is the full count,
    // closing point included.
    auto radius = [cx, cy](const SList* ring, int64_t* r) {
        const int n = Vtx_ListCount(ring);
        Vertex* p = Vtx_First(ring);
        *r = std::llround(std::hypot(double(p->x - cx), double(p->y - cy)));
        for (int i = 0; i < n; ++i, p = p->next)
            if (std::fabs(std::hypot(double(p->x - cx), double(p->y - cy)) - double(*r)) > 1.0)
                return false;
        return true;
    };
    int64_t outer = 0, inner = 0;
    // The void must be a ring about the same centre and have as many chords as the outline;
    // otherwise the item is written as a plain polygon.
    if (!radius(it->poly.outline, &outer) || !radius(hole->poly.outline, &inner) ||
        Vtx_ListCount(hole->poly.outline) - 1 != n)
        return "";
    return std::string("RING ") + pol + " " + std::to_string(cx) + "," + std::to_string(cy) + " r" +
           std::to_string(outer) + "/" + std::to_string(inner) + " n" + std::to_string(n);
}

// One line an item: kind, polarity (d dark, c clear), geometry in internal units.
std::string itemLine(const Item* it)
{
    // Polarity is a bit of the fill flags, so the same kinds of item serve dark and clear
    // primitives.
    const char* pol = (it->fill & kFillClear) ? "c" : "d";
    switch (it->kind & kItemKindMask) {
    case kItemCircle:
        return std::string("CIRC ") + pol + " " + std::to_string(it->circle.cx) + "," +
               std::to_string(it->circle.cy) + " r" + std::to_string(it->circle.radius);
    case kItemLine:
        return std::string("LINE ") + pol + " w" + std::to_string(it->width) +
               ((it->fill & kFillRoundEnds) ? " round" : "") + pointList(it->line.vertices);
    // Rings are tried first, since a ring of 71 chords written out point by point would make an
    // unreadable expectation. An empty answer falls back to the outline alone, so a polygon's
    // voids show up in no other way than as a ring.
    case kItemPolygon: {
        const std::string ring = ringLine(it, pol);
        return ring.empty() ? std::string("POLY ") + pol + pointList(it->poly.outline) : ring;
    }
    default: return "kind" + std::to_string(it->kind);
    }
}

std::vector<std::string> itemLines(const SList* items)
{
    std::vector<std::string> out;
    for (const Item* it = Item_First(items); it; it = it->next)
        out.push_back(itemLine(it));
    return out;
}

// A macro of the body instantiated with the AD's modifier text; warnings collected.
struct Instance {
    std::vector<std::string> items;
    std::vector<Warning> warnings;
    // -1 if no list came back, which tells that case from an empty list with its count of 0.
    int itemCount = 0;
};

// Runs a body through a store of its own under the name "M". Everything the tests compare is
// copied out as text and counts before the items and the store are freed, so the result owns all
// it holds.
Instance instantiate(const std::string& body, const char* modifiers, int metric = 0,
                     GbrPointTransform transform = nullptr)
{
    Instance out;
    GbrMacroStore* store = Gbr_NewMacroStore();
    Gbr_StoreMacro(store, "M", body.data(), body.size());
    GbrModifiers mods;
    Gbr_ReadModifiers(modifiers, '*', &mods);
    GbrMacroOptions o{nullptr, metric, transform, collect, &out.warnings, nullptr};
    SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "M"), &mods, &o);
    out.items = itemLines(items);
    out.itemCount = items ? items->count : -1;
    Item_FreeList(items);
    Gbr_FreeMacroStore(store);
    return out;
}

// A macro of the body, without modifiers, as its item lines and the area of its items.
struct Picture {
    explicit Picture(const std::string& body)
    {
        GbrMacroStore* store = Gbr_NewMacroStore();
        Gbr_StoreMacro(store, "M", body.data(), body.size());
        GbrMacroOptions o{nullptr, 0, nullptr, collect, &warnings, nullptr};
        SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "M"), nullptr, &o);
        lines = itemLines(items);
        hasClear = Item_ListHasClear(items) != 0;
        // The area is built while the items still exist, but is kept after they are freed; the
        // destructor deletes it.
        area = ApFab_ItemsToGeom(items);
        Item_FreeList(items);
        Gbr_FreeMacroStore(store);
    }
    ~Picture() { ApFab_DeleteGeom(area); }
    // The area is a raw handle deleted by the destructor, so a copy would delete it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // Takes inches and converts them at 12,700,000 units an inch, cutting off fractions. Without
    // an area every point reads as light, so tests that expect light points check the area for
    // null first.
    bool Dark(double xInch, double yInch) const
    {
        return area && KyvexPE_PtInPolys(area, int32_t(xInch * 12700000), int32_t(yInch * 12700000)) != 0;
    }

    std::vector<std::string> lines;
    std::vector<Warning> warnings;
    bool hasClear = false;
    PEGeom area = nullptr;
};

// Keeps the order in which the warnings came, so the expected lists below fix the sequence as well
// as the kinds.
std::vector<int> numbers(const std::vector<Warning>& warnings)
{
    std::vector<int> n;
    for (const Warning& w : warnings)
        n.push_back(w.number);
    return n;
}

TEST(GbrMacroStore, FirstDefinitionOfANameWinsAndNamesAreCutTo31)
{
    GbrMacroStore* store = Gbr_NewMacroStore();
    const std::string first = "1,1,$1,0,0*1,0,$2,0,0*";
    const std::string second = "1,1,0.5,0,0*";
    EXPECT_EQ(Gbr_StoreMacro(store, "DONUT", first.data(), first.size()), 1);
    EXPECT_EQ(Gbr_StoreMacro(store, "DONUT", second.data(), second.size()), 0);
    // Forty letters are stored as the first 31 of them. The next name differs from it in the 32nd
    // letter, which is cut off, so it counts as a repeat and returns 0.
    const std::string longName(40, 'A');
    EXPECT_EQ(Gbr_StoreMacro(store, longName.c_str(), second.data(), second.size()), 1);
    // Two names that agree in their first 31 characters are the same macro.
    EXPECT_EQ(Gbr_StoreMacro(store, (std::string(31, 'A') + "B").c_str(), first.data(), first.size()), 0);
    // An empty name is refused. With the two repeats this leaves two macros of five attempts.
    EXPECT_EQ(Gbr_StoreMacro(store, "", first.data(), first.size()), 0);
    EXPECT_EQ(Gbr_MacroCount(store), 2);
    EXPECT_STREQ(Gbr_MacroName(Gbr_FindMacro(store, longName.c_str())), std::string(31, 'A').c_str());
    EXPECT_EQ(Gbr_FindMacro(store, "donut"), nullptr); // exact comparison
    EXPECT_EQ(Gbr_FindMacro(nullptr, "DONUT"), nullptr);

    GbrModifiers mods;
    Gbr_ReadModifiers("0.1X0.05", '*', &mods);
    // Zeroed options mean inches, no point transform and no warning callback. The macro's first
    // parameter is a diameter, so 0.1 inch gives a radius of 0.05 x 12,700,000 = 635,000.
    GbrMacroOptions o{};
    SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "DONUT"), &mods, &o);
    EXPECT_EQ(itemLines(items), (std::vector<std::string>{"CIRC d 0,0 r635000", "CIRC c 0,0 r317500"}));
    Item_FreeList(items);
    Gbr_FreeMacroStore(store);
}

TEST(GbrMacroStore, StatementReadFromTheFileUpToItsClosingMarker)
{
    // The parameter reader has taken the block "AMDONUT*"; the body follows in the file.
    const std::string rest = "\n1,1,$1,0,0*\n1,0,$2,0,0*%\n%AMDONUT*1,1,0.5,0,0*%G04 next*";
    GbrFile* file = GbrFile_FromMemory(rest.data(), rest.size());
    GbrMacroStore* store = Gbr_NewMacroStore();
    // The name is passed with its block end here and without it in the second read below; both
    // must give DONUT. The call leaves the file just behind the closing '%'.
    EXPECT_EQ(Gbr_ReadMacroStatement(store, "DONUT*", '*', file), 1);
    EXPECT_EQ(GbrFile_Get(file), '\n'); // the closing '%' was consumed
    EXPECT_EQ(GbrFile_Get(file), '%');
    const std::string again = "AMDONUT";
    // Steps over "AMDONUT" and its '*', eight characters, which puts the file at the body of the
    // second definition as the parameter reader would.
    for (size_t i = 0; i < again.size() + 1; ++i)
        GbrFile_Get(file);
    // A second definition of the name is consumed and ignored.
    EXPECT_EQ(Gbr_ReadMacroStatement(store, "DONUT", '*', file), 0);
    EXPECT_EQ(GbrFile_Get(file), 'G');
    GbrModifiers mods;
    Gbr_ReadModifiers("0.1X0.05", '*', &mods);
    GbrMacroOptions o{};
    SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "DONUT"), &mods, &o);
    EXPECT_EQ(itemLines(items), (std::vector<std::string>{"CIRC d 0,0 r635000", "CIRC c 0,0 r317500"}));
    Item_FreeList(items);
    Gbr_FreeMacroStore(store);
    GbrFile_Close(file);
}

TEST(GbrMacroStore, BodyEndsAtThePercentMarker)
{
    GbrMacroStore* store = Gbr_NewMacroStore();
    // The text goes on past the '%' with another statement. One circle as the result shows that
    // nothing behind the marker was read as a primitive.
    const std::string body = "1,1,0.1,0,0*%ADD10C,0.1*%";
    Gbr_StoreMacro(store, "M", body.data(), body.size());
    GbrMacroOptions o{};
    SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "M"), nullptr, &o);
    EXPECT_EQ(itemLines(items), std::vector<std::string>{"CIRC d 0,0 r635000"});
    Item_FreeList(items);
    Gbr_FreeMacroStore(store);
}

struct ModifierCase {
    const char* text;
    // Their number is also the expected return value.
    std::vector<double> values;
    int dollarSlot; // -1 none
};

class GbrModifierTable : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(GbrModifierTable, Reads)
{
    const ModifierCase& c = GetParam();
    // Filled by the call, including the slots the text does not reach, which are checked below.
    GbrModifiers mods;
    ASSERT_EQ(Gbr_ReadModifiers(c.text, '*', &mods), static_cast<int>(c.values.size()));
    for (size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_DOUBLE_EQ(mods.slot[i].value, c.values[i]) << i;
        // A '$' modifier takes up its slot with the value 0 and is told apart by its kind alone.
        // With a dollarSlot of -1 no index matches, so plain values are expected throughout.
        EXPECT_EQ(mods.slot[i].kind, static_cast<int>(i) == c.dollarSlot ? kGbrModDollar : kGbrModValue) << i;
    }
    // Slots past the text must read as empty, since an empty slot is what makes a variable
    // undefined: with two modifiers given, $3 is warned about.
    for (size_t i = c.values.size(); i < kGbrModifierSlots; ++i)
        EXPECT_EQ(mods.slot[i].kind, kGbrModEmpty);
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, GbrModifierTable,
    ::testing::Values(ModifierCase{"0.1X0.05", {0.1, 0.05}, -1},       //
                      ModifierCase{"0.1x0.05", {0.1, 0.05}, -1},       // lower-case separator
                      ModifierCase{"-1.5X.25X3", {-1.5, 0.25, 3}, -1}, //
                      ModifierCase{"$1X2", {0, 2}, 0},                 // '$' modifier reads as 0
                      ModifierCase{"1X2*3", {1, 2}, -1},               // the block end stops them
                      ModifierCase{"1X2%", {1, 2}, -1},                //
                      ModifierCase{"", {}, -1},                        //
                      ModifierCase{"XX", {0, 0}, -1}));                // modifiers without digits are 0

TEST(GbrModifiers, CappedAtForty)
{
    // 61 modifiers in all, the leading 1 and 60 more. Those beyond the slots are dropped and the
    // return value stays at the number of slots.
    std::string text = "1";
    for (int i = 0; i < 60; ++i)
        text += "X" + std::to_string(i);
    GbrModifiers mods;
    EXPECT_EQ(Gbr_ReadModifiers(text.c_str(), '*', &mods), kGbrModifierSlots);
}

struct ExprCase {
    const char* text;
    // Also checked when the evaluation fails: the result is then 0.
    double value;
    bool ok;
    // The numbers seen here are 2 for an undefined variable, 3 for a malformed expression and 4
    // for a division by zero. Numbers 2 and 4 still give a result: "1+1/0" takes the quotient as 0
    // and yields 1.
    std::vector<int> warnings;
};

class GbrExpressionTable : public ::testing::TestWithParam<ExprCase> {};

TEST_P(GbrExpressionTable, Evaluates)
{
    const ExprCase& c = GetParam();
    GbrModifiers mods;
    Gbr_ReadModifiers("3X0.5", '*', &mods);
    std::vector<Warning> warnings;
    GbrMacroOptions o{nullptr, 0, nullptr, collect, &warnings, nullptr};
    // A value no case expects, so a call that left the result unwritten would show.
    double v = -99.0;
    EXPECT_EQ(Gbr_EvalMacroExpression(c.text, std::strlen(c.text), &mods, "EXPR", &o, &v), c.ok ? 1 : 0);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(numbers(warnings), c.warnings);
}

// $1 = 3, $2 = 0.5, $3 empty.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, GbrExpressionTable,
    ::testing::Values(ExprCase{"2X3+4", 10, true, {}},  // a whole expression, not "6 and then 4"
                      ExprCase{"2x3+4", 10, true, {}},  // lower-case x multiplies
                      ExprCase{"2+3x4", 14, true, {}},  // precedence
                      ExprCase{"(2+3)x4", 20, true, {}},
                      ExprCase{"-3+2", -1, true, {}},   // not -(3+2)
                      ExprCase{"1-2-3", -4, true, {}},  // left to right
                      ExprCase{"8/2/2", 2, true, {}},
                      ExprCase{"--2", 2, true, {}},
                      ExprCase{" 1 +\r\n 1 ", 2, true, {}},
                      ExprCase{"$1^2", 9, true, {}},
                      ExprCase{"2^3", 8, true, {}},
                      ExprCase{"2^0", 1, true, {}},
                      ExprCase{"2^-1", 2, true, {}},    // a negative exponent leaves the base
                      ExprCase{"$1X$2", 1.5, true, {}},
                      ExprCase{"$3+1", 1, true, {2}},   // undefined: 0, warned
                      ExprCase{"$41", 0, true, {2}},    // beyond the slots
                      ExprCase{"1+1/0", 1, true, {4}},  // the quotient reads as 0
                      ExprCase{"2+", 0, false, {3}},
                      ExprCase{"(1", 0, false, {3}},
                      ExprCase{"1 2", 0, false, {3}},
                      ExprCase{"y", 0, false, {3}},
                      ExprCase{"", 0, false, {3}}));

TEST(GbrExpression, HugeExponentAndDeepNestingEndAtOnce)
{
    GbrMacroOptions o{nullptr, 0, nullptr, collect, nullptr, nullptr};
    std::vector<Warning> warnings;
    // Set before the first evaluation, because the callback uses its context unchecked.
    o.warnContext = &warnings;
    double v = 0.0;
    // The exponent must not be worked off one multiplication at a time. Overflow to infinity is a
    // success here; it is turned down later, when a primitive uses it as a size (number 5).
    const std::string power = "2^99999999999999";
    EXPECT_EQ(Gbr_EvalMacroExpression(power.data(), power.size(), nullptr, "P", &o, &v), 1);
    EXPECT_TRUE(std::isinf(v));
    // Nesting this deep has to be refused by a limit; following it by recursion could use up the
    // stack. The row of signs below tests the same for unary minus.
    const std::string nested = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(Gbr_EvalMacroExpression(nested.data(), nested.size(), nullptr, "P", &o, &v), 0);
    const std::string signs = std::string(100000, '-') + "1";
    EXPECT_EQ(Gbr_EvalMacroExpression(signs.data(), signs.size(), nullptr, "P", &o, &v), 0);
    // More digits than a double can hold become infinity without an error, as with the power
    // above.
    const std::string digits(5000, '9');
    EXPECT_EQ(Gbr_EvalMacroExpression(digits.data(), digits.size(), nullptr, "P", &o, &v), 1);
    EXPECT_TRUE(std::isinf(v));
}

// One macro body and the items and warnings it must give, both in order. A primitive whose figures
// are out of range adds no item and gives number 5; a plain size of 0 also adds none, but without
// that warning.
struct PrimCase {
    const char* what;
    const char* body;
    const char* modifiers;
    // 0 reads the body's lengths as inches, 1 as millimetres.
    int metric;
    std::vector<std::string> items;
    std::vector<int> warnings;
};

class GbrPrimitiveTable : public ::testing::TestWithParam<PrimCase> {};

// Rotation turns about the macro's origin, not the primitive's centre: a circle at 0.1,0 turned by
// 90 degrees lands at 0,1270000. A centre line becomes a line item whose width is the rectangle's
// height: 0.2 by 0.1 inch is drawn 1,270,000 wide from -1,270,000 to 1,270,000. In the moire that
// makes the rings that fit, the outer radii go 0.5, 0.3 and 0.1 inch; the third has its inner edge
// at the centre and so is a disc.
TEST_P(GbrPrimitiveTable, MakesItems)
{
    const PrimCase& c = GetParam();
    Instance r = instantiate(c.body, c.modifiers, c.metric);
    EXPECT_EQ(r.items, c.items) << c.what;
    EXPECT_EQ(numbers(r.warnings), c.warnings) << c.what;
}

// Inch: 0.1 = 1,270,000 internal units; mm: 1 = 500,000.
INSTANTIATE_TEST_SUITE_P(
    Primitives, GbrPrimitiveTable,
    ::testing::Values(
        PrimCase{"donut", "1,1,$1,0,0*1,0,$2,0,0*", "0.1X0.05", 0,
                 {"CIRC d 0,0 r635000", "CIRC c 0,0 r317500"}, {}},
        PrimCase{"exposure 0 is clear", "1,0,0.1,0,0*", "", 0, {"CIRC c 0,0 r635000"}, {}},
        PrimCase{"exposure 2 is clear too", "1,2,0.1,0,0*", "", 0, {"CIRC c 0,0 r635000"}, {}},
        PrimCase{"circle rotation is read", "1,1,0.02,0.1,0,90*", "", 0, {"CIRC d 0,1270000 r127000"}, {}},
        PrimCase{"millimetres", "1,1,1,2,0*", "", 1, {"CIRC d 1000000,0 r250000"}, {}},
        PrimCase{"parameter is a whole expression", "1,1,0.1X2+0.1,0,0*", "", 0, {"CIRC d 0,0 r1905000"}, {}},
        PrimCase{"lower-case x in a parameter", "1,1,$1x2,0,0*", "0.05", 0, {"CIRC d 0,0 r635000"}, {}},
        PrimCase{"assignment", "$3=$1/2*1,1,$3,0,0*", "0.2", 0, {"CIRC d 0,0 r635000"}, {}},
        PrimCase{"comment statements", "0 Rounding radius, here*0*1,1,0.1,0,0*", "", 0,
                 {"CIRC d 0,0 r635000"}, {}},
        PrimCase{"vector line", "20,1,0.02,0,0,0.1,0,0*", "", 0, {"LINE d w254000 0,0 1270000,0"}, {}},
        PrimCase{"old vector line 2 reads as 20", "2,0,0.02,0,0,0.1,0*", "", 0,
                 {"LINE c w254000 0,0 1270000,0"}, {}},
        PrimCase{"vector line rotated", "20,1,0.02,0,0,0.1,0,90*", "", 0, {"LINE d w254000 0,0 0,1270000"}, {}},
        PrimCase{"vector line with equal ends", "20,1,0.02,0.1,0.1,0.1,0.1,0*", "", 0,
                 {"CIRC d 1270000,1270000 r127000"}, {}},
        PrimCase{"centre line", "21,1,0.2,0.1,0,0,0*", "", 0, {"LINE d w1270000 -1270000,0 1270000,0"}, {}},
        PrimCase{"centre line rotated", "21,0,0.2,0.1,0.1,0,90*", "", 0,
                 {"LINE c w1270000 0,0 0,2540000"}, {}},
        PrimCase{"lower-left line", "22,1,0.2,0.1,0,0,0*", "", 0, {"LINE d w1270000 0,635000 2540000,635000"}, {}},
        PrimCase{"outline rotated", "4,1,4,0,0,0.1,0,0.1,0.1,0,0.1,0,0,90*", "", 0,
                 {"POLY d 0,0 0,1270000 -1270000,1270000 -1270000,0 0,0"}, {}},
        PrimCase{"outline closed when its last point is not the first", "4,0,3,0,0,0.1,0,0.1,0.1,0,0.1*", "", 0,
                 {"POLY c 0,0 1270000,0 1270000,1270000 0,1270000 0,0"}, {}},
        PrimCase{"regular polygon", "5,1,4,0,0,0.2,0*", "", 0,
                 {"POLY d 1270000,0 0,1270000 -1270000,0 0,-1270000 1270000,0"}, {}},
        PrimCase{"regular polygon turned about the origin", "5,1,4,0.1,0,0.2,90*", "", 0,
                 {"POLY d 0,2540000 -1270000,1270000 0,0 1270000,1270000 0,2540000"}, {}},
        PrimCase{"moire: dark rings and a cross-hair, nothing clear",
                 "6,0,0,0.1,0.01,0.01,2,0.005,0.12,0*", "", 0,
                 {"RING d 0,0 r635000/508000 n71", "RING d 0,0 r381000/254000 n71",
                  "LINE d w63500 -762000,0 762000,0", "LINE d w63500 0,-762000 0,762000"},
                 {}},
        PrimCase{"moire centre moved and turned", "6,0.1,0,0.1,0.01,0.01,1,0,0,90*", "", 0,
                 {"RING d 0,1270000 r635000/508000 n71"}, {}},
        PrimCase{"moire rings without a gap are one ring", "6,0,0,0.1,0.01,0,3,0,0,0*", "", 0,
                 {"RING d 0,0 r635000/254000 n71"}, {}},
        PrimCase{"moire ring reaching the centre is a disc", "6,0,0,0.1,0.05,0,1,0,0,0*", "", 0,
                 {"CIRC d 0,0 r635000"}, {}},
        PrimCase{"moire rings without thickness make nothing", "6,0,0,1,0,0,1000,0.01,0.1,0*", "", 0,
                 {"LINE d w127000 -635000,0 635000,0", "LINE d w127000 0,-635000 0,635000"}, {}},
        PrimCase{"moire of no rings is its cross-hair", "6,0,0,0.1,0.01,0.01,0,0.01,0.1,0*", "", 0,
                 {"LINE d w127000 -635000,0 635000,0", "LINE d w127000 0,-635000 0,635000"}, {}},
        PrimCase{"moire negative ring count", "6,0,0,0.1,0.01,0.01,-1,0,0,0*", "", 0, {}, {5}},
        PrimCase{"thermal without gaps is one annulus", "7,0,0,0.1,0.08,0,0*", "", 0,
                 {"RING d 0,0 r635000/508000 n71"}, {}},
        PrimCase{"thermal without gaps or hole is a disc", "7,0.1,0,0.1,0,0,90*", "", 0,
                 {"CIRC d 0,1270000 r635000"}, {}},
        PrimCase{"thermal inner diameter not below the outer", "7,0,0,0.1,0.1,0.01,0*", "", 0, {}, {5}},
        PrimCase{"thermal gaps that leave nothing of the ring", "7,0,0,0.1,0.05,0.08,0*", "", 0, {}, {5}},
        PrimCase{"undefined variable", "1,1,$3,0,0*1,1,0.1,0,0*", "0.1X0.05", 0, {"CIRC d 0,0 r635000"}, {2}},
        PrimCase{"unsupported primitive", "99,1,2,3*3*1,1,0.1,0,0*", "", 0, {"CIRC d 0,0 r635000"}, {6, 6}},
        PrimCase{"malformed parameter reads as 0", "1,1,0.1,abc,0*", "", 0, {"CIRC d 0,0 r635000"}, {3}},
        PrimCase{"division by zero", "1,1,0.1/0+0.1,0,0*", "", 0, {"CIRC d 0,0 r635000"}, {4}},
        PrimCase{"size beyond the coordinate range", "1,1,99999999,0,0*", "", 0, {}, {5}},
        PrimCase{"huge power", "1,1,10^999999999999,0,0*", "", 0, {}, {5}},
        PrimCase{"negative width", "20,1,-0.01,0,0,1,0,0*", "", 0, {}, {5}},
        PrimCase{"polygon vertex count capped", "5,1,100000000,0,0,1,0*", "", 0, {}, {5}},
        PrimCase{"polygon of two vertices", "5,1,2,0,0,1,0*", "", 0, {}, {5}},
        PrimCase{"outline count capped", "4,1,2000000000,0,0,1,1*", "", 0, {}, {5}},
        PrimCase{"outline takes only the points given", "4,1,1000,0,0,0.1,0,0.1,0.1*", "", 0,
                 {"POLY d 0,0 1270000,0 1270000,1270000 0,0"}, {}},
        PrimCase{"moire makes only the rings that fit", "6,0,0,1,0.1,0.1,1000000000,0,0,0*", "", 0,
                 {"RING d 0,0 r6350000/5080000 n223", "RING d 0,0 r3810000/2540000 n223", "CIRC d 0,0 r1270000"}, {}},
        PrimCase{"warned once per instantiation", "1,1,$9,0,0*1,1,$9,0,0*1,1,$8,0,0*", "", 0, {}, {2, 2}}));

TEST(GbrMacroPrimitives, RoundedRectangleMacroOfCadTools)
{
    // The comments hold commas, '$' and digits, and none of that may be taken for parameters. The
    // line ends between the blocks must be dropped as well.
    const std::string body = "\n0 Rectangle with rounded corners*\n"
                             "0 $1 Rounding radius*\n"
                             "0 $2 $3 $4 $5 $6 $7 $8 $9 X,Y pos of 4 corners*\n"
                             "0 Add a 4 corners polygon primitive as pad body*\n"
                             "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*\n"
                             "0 Add four circle primitives for the rounded corners*\n"
                             "1,1,$1+$1,$2,$3*\n1,1,$1+$1,$4,$5*\n1,1,$1+$1,$6,$7*\n1,1,$1+$1,$8,$9*\n"
                             "0 Add four rect primitives between the rounded corners*\n"
                             "20,1,$1+$1,$2,$3,$4,$5,0*\n20,1,$1+$1,$4,$5,$6,$7,0*\n"
                             "20,1,$1+$1,$6,$7,$8,$9,0*\n20,1,$1+$1,$8,$9,$2,$3,0*";
    // In millimetres: $1 is 0.25, so the diameter $1+$1 is 0.5 and the radius 125,000 units; the
    // corner at -0.45,-0.35 becomes -225000,-175000. The body does not use the tenth modifier,
    // which brings no warning.
    Instance r = instantiate(body, "0.25X-0.45X-0.35X0.45X-0.35X0.45X0.35X-0.45X0.35X0", 1);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.items, (std::vector<std::string>{
                           "POLY d -225000,-175000 225000,-175000 225000,175000 -225000,175000 -225000,-175000",
                           "CIRC d -225000,-175000 r125000", "CIRC d 225000,-175000 r125000",
                           "CIRC d 225000,175000 r125000", "CIRC d -225000,175000 r125000",
                           "LINE d w250000 -225000,-175000 225000,-175000",
                           "LINE d w250000 225000,-175000 225000,175000",
                           "LINE d w250000 225000,175000 -225000,175000",
                           "LINE d w250000 -225000,175000 -225000,-175000"}));
}

TEST(GbrMacroPrimitives, EveryPointPassesTheTransform)
{
    // Changes the point in place and returns 0. It has no captures, so it converts to the plain
    // function pointer the options take.
    auto mirrorX = [](void*, GeomPoint* p) {
        p->x = -p->x;
        return 0;
    };
    Instance r = instantiate("1,1,0.02,0.1,0.05*20,0,0.02,0.1,0,0.2,0,0*", "", 0, mirrorX);
    // Centre and both line ends are mirrored, 0.1 inch to -1,270,000, while radius and width stay
    // as they were. The clear polarity of the line is kept too.
    EXPECT_EQ(r.items, (std::vector<std::string>{"CIRC d -1270000,635000 r127000",
                                                 "LINE c w254000 -1270000,0 -2540000,0"}));
}

// Moires of rings without thickness made 2,000 circles each and so reached the cap; they make
// nothing now, and plain circles reach it instead.
TEST(GbrMacroPrimitives, ItemCountIsCapped)
{
    std::string body;
    // Up to and including the cap, so one circle more than fits. That one is left out and the
    // warning comes once.
    for (int i = 0; i <= kGbrMacroMaxItems; ++i)
        body += "1,1,0.01,0,0*";
    Instance r = instantiate(body, "");
    EXPECT_EQ(r.itemCount, kGbrMacroMaxItems);
    EXPECT_EQ(numbers(r.warnings), std::vector<int>{7});
}

TEST(GbrMacroPrimitives, MoireRingsBeyondTheCapAreCutWithAWarning)
{
    // 2,500 rings of 0.0001 inch fit; the outer 1,000 are made.
    Instance r = instantiate("6,0,0,1,0.0001,0.0001,5000,0,0,0*", "");
    EXPECT_EQ(r.itemCount, kGbrMacroMaxMoireRings);
    EXPECT_EQ(numbers(r.warnings), std::vector<int>{8});
    // A thickness of 0.0001 inch is 1,270 units, so the first ring reaches from 6,350,000 in to
    // 6,348,730. Ring and gap together step inwards by 2,540; after 999 steps the last ring starts
    // at 6,350,000 - 2,537,460 = 3,812,540.
    EXPECT_EQ(r.items.front(), "RING d 0,0 r6350000/6348730 n223");
    EXPECT_EQ(r.items.back(), "RING d 0,0 r3812540/3811270 n223");
    // Asking for exactly the cap cuts nothing, so no warning may come, although more rings would
    // fit.
    Instance exact = instantiate("6,0,0,1,0.0001,0.0001,1000,0,0,0*", "");
    EXPECT_EQ(exact.itemCount, kGbrMacroMaxMoireRings);
    EXPECT_TRUE(exact.warnings.empty());
}

// A moire's rings and gaps are all its own: the gaps leave what earlier primitives of the macro
// made, where the old rings (a dark and a clear circle each) cleared the disc below.
TEST(GbrMacroPrimitives, MoireOverADarkDiscKeepsTheDiscDark)
{
    Picture m("1,1,1,0,0*6,0,0,1,0.1,0.1,3,0,0,0*");
    EXPECT_FALSE(m.hasClear);
    ASSERT_NE(m.area, nullptr);
    // The rings cover the radii 0.5 to 0.4, 0.3 to 0.2 and 0.1 to 0. The samples at 0.15 and 0.35
    // fall into the gaps, where the disc alone makes them dark; a gap built as a clear item would
    // turn them light.
    for (double inch : {0.0, 0.05, 0.15, 0.25, 0.35, 0.45, 0.499})
        EXPECT_TRUE(m.Dark(inch, 0)) << inch;
    EXPECT_FALSE(m.Dark(0.501, 0));
    EXPECT_TRUE(m.warnings.empty());
}

struct ThermalCase {
    const char* what;
    const char* body;
    // These repeat the parameters in the body and must be changed together with it: the expected
    // picture is worked out from them alone. The first two are the centre before the rotation.
    double cx, cy, outer, inner, gap, degrees; // the thermal's own figures, inch
};

class GbrThermalTable : public ::testing::TestWithParam<ThermalCase> {};

// A thermal is four dark ring segments: dark where the ring lies outside both gaps, light in
// the hole, in the gaps and outside, and nothing clear that could erase what lies below.
TEST_P(GbrThermalTable, IsTheRingLessItsGaps)
{
    const ThermalCase& c = GetParam();
    Picture t(c.body);
    // The number of items and their kind fix how the thermal is built; the sampling below then
    // checks its shape, which four polygons alone would not prove.
    ASSERT_EQ(t.lines.size(), 4u) << c.what;
    for (const std::string& line : t.lines)
        EXPECT_EQ(line.rfind("POLY d ", 0), 0u) << c.what << ": " << line;
    ASSERT_NE(t.area, nullptr) << c.what;
    // The margin, 0.002 inch, keeps samples off the edges, where chords in place of arcs and
    // rounded coordinates could decide either way.
    const double turn = c.degrees * kGeomDegToRad, margin = 0.002;
    // The rotation carries the centre with it. For 0.1,0.05 turned by 30 degrees it ends up near
    // 0.0616,0.0933 inch.
    const double ox = c.cx * std::cos(turn) - c.cy * std::sin(turn);
    const double oy = c.cx * std::sin(turn) + c.cy * std::cos(turn);
    const double ro = c.outer / 2.0, ri = c.inner / 2.0, h = c.gap / 2.0;
    // The radius runs to the outer diameter, twice as far as the ring reaches, so the outside is
    // sampled too: 72 directions at each radius, 5 degrees apart.
    for (double r = 0.0; r < c.outer; r += c.outer / 40.0)
        for (int step = 0; step < 72; ++step) {
            const double a = step * 5.0 * kGeomDegToRad;
            // Offsets in the thermal's own frame, before turning. The shape is the same in its
            // four quadrants, so absolute values let one pair of comparisons serve for both gaps.
            const double u = std::fabs(r * std::cos(a)), v = std::fabs(r * std::sin(a));
            // Dark and light cannot both hold; near an edge neither does, and the sample is
            // skipped as undecided. For the first case the ring is sure between 0.042 and 0.048
            // inch, so the steps at 0.0425, 0.045 and 0.0475 test it.
            const bool dark = r > ri + margin && r < ro - margin && u > h + margin && v > h + margin;
            const bool light = r < ri - margin || r > ro + margin || u < h - margin || v < h - margin;
            if (dark != light) {
                // The angle gets the rotation only here, where the sample is placed in the
                // drawing; the expectation above is made without it.
                EXPECT_EQ(t.Dark(ox + r * std::cos(a + turn), oy + r * std::sin(a + turn)), dark)
                    << c.what << " at " << r << " inch, " << step * 5 << " degrees";
            }
        }
    EXPECT_TRUE(t.warnings.empty()) << c.what;
}

// With gaps wider than the hole, the half gap of 0.015 inch exceeds the hole's radius of 0.01, so
// the gaps alone shape the inner ends of the segments. Without a hole the inner radius is 0, and
// near the centre just the gaps can call a sample light.
INSTANTIATE_TEST_SUITE_P(
    Thermals, GbrThermalTable,
    ::testing::Values(ThermalCase{"at the origin", "7,0,0,0.1,0.08,0.01,0*", 0, 0, 0.1, 0.08, 0.01, 0},
                      ThermalCase{"moved and turned about the origin", "7,0.1,0.05,0.1,0.06,0.02,30*", 0.1, 0.05,
                                  0.1, 0.06, 0.02, 30},
                      ThermalCase{"gaps wider than the hole", "7,0,0,0.1,0.02,0.03,0*", 0, 0, 0.1, 0.02, 0.03, 0},
                      ThermalCase{"without a hole", "7,0,0,0.1,0,0.02,45*", 0, 0, 0.1, 0, 0.02, 45}));

// The hole and the gaps of a thermal leave what earlier primitives of the macro made: the old
// thermal (a dark disc, a clear disc and two clear bars) erased the disc below them.
TEST(GbrMacroPrimitives, ThermalOverADarkDiscKeepsTheDiscDark)
{
    Picture t("1,1,0.1,0,0*7,0,0,0.1,0.08,0.01,0*");
    EXPECT_FALSE(t.hasClear);
    ASSERT_NE(t.area, nullptr);
    // 0.0 and 0.02 inch lie in the hole, whose radius is 0.04; 0.045 and 0.049 lie in the ring's
    // width. There the quarter turns meet the gaps and 45 degrees meets a segment, so hole, gap
    // and ring are all tested over the disc.
    for (double inch : {0.0, 0.02, 0.045, 0.049})
        for (double degrees : {0.0, 45.0, 90.0, 180.0, 270.0}) {
            const double a = degrees * kGeomDegToRad;
            EXPECT_TRUE(t.Dark(inch * std::cos(a), inch * std::sin(a))) << inch << " inch, " << degrees << " degrees";
        }
    EXPECT_FALSE(t.Dark(0.051, 0));
    EXPECT_TRUE(t.warnings.empty());
}

// Defines apertures straight from a macro store, without reading a file. Store and warnings live
// as long as one test, so repeated calls of define within a test see the same macros and add to
// the same list of warnings.
class GbrMacroDefineTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        store = Gbr_NewMacroStore();
        // Built after the base set-up, and given the address of the warnings member, which stays
        // put for the life of the fixture.
        options = GbrMacroOptions{w, 0, nullptr, collect, &warnings, nullptr};
    }
    void TearDown() override
    {
        Gbr_FreeMacroStore(store);
        GbrDesignTest::TearDown();
    }
    void store_(const char* name, const std::string& body) { Gbr_StoreMacro(store, name, body.data(), body.size()); }
    // Returns what the definition call returns, 1 when the D-code was defined. The buffer starts
    // zeroed, so the reported name is empty if the call writes none.
    int define(int32_t dcode, const char* name, const char* modifiers, std::string* used = nullptr)
    {
        char out[kCapDefNameSize] = {};
        int r = Gbr_DefineFromMacro(w, store, dcode, name, modifiers, '*', &options, out, sizeof out);
        if (used)
            *used = out;
        return r;
    }
    const Aperture* apertureOf(int32_t dcode) const { return Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(dcode)); }

    GbrMacroStore* store = nullptr;
    std::vector<Warning> warnings;
    GbrMacroOptions options{};
};

TEST_F(GbrMacroDefineTest, DonutWithModifiersIsNamedAfterItsDcode)
{
    store_("DONUT", "1,1,$1,0,0*1,0,$2,0,0*");
    std::string name;
    // With modifiers the items depend on the D-code's own statement, so the definition is named
    // from the macro and the D-code number.
    ASSERT_EQ(define(20, "DONUT", "0.1X0.05", &name), 1);
    EXPECT_EQ(name, "DONUT-D20");
    CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(w, 0), "DONUT-D20");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(itemLines(def->items), (std::vector<std::string>{"CIRC d 0,0 r635000", "CIRC c 0,0 r317500"}));
    const Aperture* ap = apertureOf(20);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeCustom);
    // The aperture refers to the very definition in the design's list, not to a copy of it.
    EXPECT_EQ(ap->GetCustomDef(), def);
    // The size is that of the dark disc, 0.1 inch; the clear disc inside takes nothing from it.
    EXPECT_EQ(ap->GetSizeX(), 1270000);
    EXPECT_EQ(ap->GetSizeY(), 1270000);

    // A second D-code with the same modifiers makes a second definition of its own name.
    ASSERT_EQ(define(21, "DONUT", "0.1X0.05", &name), 1);
    EXPECT_EQ(name, "DONUT-D21");
    EXPECT_NE(apertureOf(21)->GetCustomDef(), def);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GbrMacroDefineTest, MacroWithoutModifiersIsSharedByItsDcodes)
{
    store_("BAR", "21,1,0.2,0.1,0,0,0*");
    std::string a, b;
    ASSERT_EQ(define(30, "BAR", "", &a), 1);
    ASSERT_EQ(define(31, "BAR", "", &b), 1);
    EXPECT_EQ(a, "BAR");
    EXPECT_EQ(b, "BAR");
    // Without modifiers the two D-codes would get equal items, so the second takes the existing
    // definition and its plain name.
    EXPECT_EQ(apertureOf(30)->GetCustomDef(), apertureOf(31)->GetCustomDef());
    EXPECT_EQ(apertureOf(30)->GetSizeX(), 2540000);
    EXPECT_EQ(apertureOf(30)->GetSizeY(), 1270000);
}

TEST_F(GbrMacroDefineTest, SameNameWithOtherItemsTakesACounter)
{
    store_("A", "1,1,0.1,0,0*");
    // A definition "A-D40" of other items exists already.
    CapDef* other = Obj_AddCapDef(Obj_DesignCapDefs(w, 0), "A-D40");
    ASSERT_NE(other, nullptr);
    std::string name;
    // The modifier "1" is not used by the body, but its presence is what brings the D-code into
    // the name. "A-D40" is taken by a definition without items, which differs from the one circle
    // here, so "_1" is added.
    ASSERT_EQ(define(40, "A", "1", &name), 1);
    EXPECT_EQ(name, "A-D40_1");
}

TEST_F(GbrMacroDefineTest, UnknownMacroDefinesNothing)
{
    store_("DONUT", "1,1,$1,0,0*");
    // The list's last element and the aperture are noted first, to show that a failed call changes
    // neither.
    const CapDef* last = Obj_DesignCapDefs(w, 0)->last;
    const Aperture* before = apertureOf(22);
    EXPECT_EQ(define(22, "ROUND", "0.1"), 0);
    EXPECT_EQ(apertureOf(22), before);
    EXPECT_EQ(Obj_DesignCapDefs(w, 0)->last, last);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GbrMacroDefineTest, FirstBodyStaysInForce)
{
    store_("DONUT", "1,1,$1,0,0*1,0,$2,0,0*");
    store_("DONUT", "1,1,0.5,0,0*");
    ASSERT_EQ(define(23, "DONUT", "0.1X0.05"), 1);
    // The first body gives two items, the second would give one, so the count tells which of them
    // was used.
    EXPECT_EQ(itemLines(apertureOf(23)->GetCustomDef()->items).size(), 2u);
}

TEST_F(GbrMacroDefineTest, UndefinedVariableWarnsWithItsNumberAndTheMacroName)
{
    store_("DONUT3", "1,1,$1,0,0*1,0,$3,0,0*");
    // An undefined variable does not stop the definition; the call returns 1 and the problem shows
    // in the warnings alone.
    ASSERT_EQ(define(24, "DONUT3", "0.1X0.05"), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].number, 2);
    EXPECT_NE(warnings[0].text.find("$3"), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find("DONUT3"), std::string::npos) << warnings[0].text;
    // The instantiation went on: the dark circle is there, the clear one of radius 0 is not.
    EXPECT_EQ(itemLines(apertureOf(24)->GetCustomDef()->items), std::vector<std::string>{"CIRC d 0,0 r635000"});
}

TEST_F(GbrMacroDefineTest, WarningBoxIsAnsweredByDefaultWhenHeadless)
{
    store_("DONUT3", "1,0,$3,0,0*");
    UiResponder_Clear();
    // The count is compared with its value before the call, so earlier defaulted answers do not
    // matter.
    const int before = UiResponder_DefaultCount();
    char name[kCapDefNameSize];
    // Null in place of the options leaves no callback to take the warning, so it goes to a message
    // box, which the responder answers by default because no answer was queued. The one circle has
    // a size of 0 and is not made, yet the D-code is defined.
    ASSERT_EQ(Gbr_DefineFromMacro(w, store, 25, "DONUT3", "0.1X0.05", '*', nullptr, name, sizeof name), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), before + 1);
}

class GbrMacroReadTest : public GbrDesignTest {};

TEST_F(GbrMacroReadTest, FileWithMacrosFlashesCustomApertures)
{
    // The second DONUT must be consumed without effect. X10000 with four decimals is 1 inch, so
    // the two flashes lie apart.
    const std::string file = "%FSLAX24Y24*%%MOIN*%\n"
                             "%AMDONUT*1,1,$1,0,0*1,0,$2,0,0*%\n"
                             "%AMDONUT*1,1,0.5,0,0*%\n"
                             "%ADD20DONUT,0.1X0.05*%\n"
                             "%ADD21DONUT,0.1X0.05*%\n"
                             "D20*X0Y0D03*D21*X10000Y0D03*M02*";
    // Held by the test, not by the read, so that the macro store can be looked at once the read is
    // over.
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, file), kGbrReadOk);
    for (int32_t dcode : {20, 21}) {
        const Aperture* ap = Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(dcode));
        ASSERT_NE(ap, nullptr) << dcode;
        ASSERT_EQ(ap->GetType(), kApTypeCustom) << dcode;
        EXPECT_EQ(std::string(Obj_CapDefName(ap->GetCustomDef())), "DONUT-D" + std::to_string(dcode));
        EXPECT_EQ(itemLines(ap->GetCustomDef()->items),
                  (std::vector<std::string>{"CIRC d 0,0 r635000", "CIRC c 0,0 r317500"}));
    }
    EXPECT_EQ(objectsOn(layer).size(), 2u);
    EXPECT_FALSE(Gbr_MacroStoreOpen(&run)) << "freed at the end of the read";
}

// 48 bytes that took minutes: a moire of 999 rings 1/100 mil thick with gaps as thin, each ring
// cut from everything inside it by a clear circle and so re-cut every ring before it.
TEST_F(GbrMacroReadTest, MoireOfNineHundredNinetyNineThinRingsIsBuiltRingByRing)
{
    const std::string file = "%AMM*6,0,0,1,0.00001,0.00001,999,0,0*%\n%ADD10M*%";
    // Keeps the text in step with the size given above.
    ASSERT_EQ(file.size(), 48u);
    ASSERT_EQ(readText(file), kGbrReadOk);
    const Aperture* ap = Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(10));
    ASSERT_NE(ap, nullptr);
    ASSERT_EQ(ap->GetType(), kApTypeCustom);
    const SList* items = ap->GetCustomDef()->items;
    // One item a ring, and 999 stays below the cap on moire rings. The cross-hair has a thickness
    // and a length of 0 and adds no lines.
    ASSERT_EQ(items->count, 999);
    EXPECT_FALSE(Item_ListHasClear(items));
    // 0.00001 inch is 127 units, so the first ring runs from 6,350,000 to 6,349,873. The last lies
    // 998 steps of 254 further in, at 6,350,000 - 253,492 = 6,096,508.
    EXPECT_EQ(itemLine(Item_First(items)), "RING d 0,0 r6350000/6349873 n726");
    EXPECT_EQ(itemLine(Item_Last(items)), "RING d 0,0 r6096508/6096381 n726");
    EXPECT_EQ(ap->GetSizeX(), 12700000);
    PEGeom area = ApFab_ItemsToGeom(items);
    ASSERT_NE(area, nullptr);
    // One polygon for each ring: no two of them were merged, and none was cut into pieces by
    // another.
    EXPECT_EQ(KyvexPE_GetListSize(area), 999);
    // The samples sit about halfway between edges: 6,349,940 within the first ring, 6,349,810
    // within the gap that follows it down to 6,349,746, and 6,096,440 within the last ring, this
    // one along Y.
    EXPECT_NE(KyvexPE_PtInPolys(area, 6349940, 0), 0) << "in the outer ring";
    EXPECT_EQ(KyvexPE_PtInPolys(area, 6349810, 0), 0) << "in the gap inside it";
    EXPECT_NE(KyvexPE_PtInPolys(area, 0, 6096440), 0) << "in the inner ring";
    EXPECT_EQ(KyvexPE_PtInPolys(area, 0, 0), 0) << "inside the rings";
    ApFab_DeleteGeom(area);
}

} // namespace
