// Which writer each aperture's output operations call, with which values: a recording table of
// writers stands in for the photoplot and CAD export modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_oblong.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_thermal.h"
#include "apertures/ap_write_plain.h"
#include "apertures/ap_write_test_util.h"
#include "model/aperture_writers.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/model_services.h"

namespace {

using aptest::newShape;
using aptest::Owned;

// Shared log of the recorded writer calls, in call order. It is global because the recorders are
// plain functions without an object; joined() empties it, so each check sees just the calls made
// since the last one.
std::vector<std::string> g_calls;

// Lets a string literal be a template argument. Each writer name thus gets its own instance of
// record(), which knows its name although a plain function pointer carries no data.
template <size_t N>
struct Lit {
    char s[N];
    constexpr Lit(const char (&t)[N]) { std::copy_n(t, N, s); }
};

// Turns one argument into text, where an empty result means "leave it out". The texts and item
// lists must be tested before the general pointer case, or they would vanish from the record. A
// list shows its item count, as in "items5", and a null list shows as "items-1".
template <class T>
std::string arg(T v)
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return v ? v : "null";
    else if constexpr (std::is_same_v<U, const SList*> || std::is_same_v<U, SList*>)
        return "items" + std::to_string(v ? v->count : -1);
    else if constexpr (std::is_pointer_v<U>)
        return "";
    else if constexpr (std::is_floating_point_v<U>) {
        char t[32];
        std::snprintf(t, sizeof t, "%g", v);
        return t;
    } else
        return std::to_string(v);
}

// Records "Name(values)" (workspace, file and writer pointers left out) and answers 0 (no block
// for the block writers).
template <Lit name, class R, class... A>
R record(A... a)
{
    std::string call = name.s;
    call += "(";
    bool first = true;
    // The braced list evaluates the arguments from left to right, so the values appear in the
    // order of the writer's parameters.
    for (const std::string& s : {arg(a)...}) {
        // A text argument that is really empty is dropped here as well, while a null one shows up
        // as "null".
        if (s.empty())
            continue;
        call += (first ? "" : ",") + s;
        first = false;
    }
    g_calls.push_back(call + ")");
    // The value-initialised result is 0 for a number and null for a pointer, so the operation
    // under test sees a successful writer.
    return R{};
}

// The result and parameter types are deduced from the table entry, so each recorder fits its
// entry's signature and a registration needs only the name.
template <Lit name, class R, class... A>
void set(Service<R(A...)>& entry)
{
    entry = &record<name, R, A...>;
}

void registerRecorder()
{
    // This is a reference to the shared table, so the entries stay replaced for later code until
    // the fixture restores them.
    ModelServices& s = Model_Services();
    set<"RoundComment">(s.gbrRoundComment);
    set<"SquareComment">(s.gbrSquareComment);
    set<"RectComment">(s.gbrRectComment);
    set<"RoundedRectComment">(s.gbrRoundedRectComment);
    set<"OblongComment">(s.gbrOblongComment);
    set<"DonutComment">(s.gbrDonutComment);
    set<"OctagonComment">(s.gbrOctagonComment);
    set<"TargetComment">(s.gbrTargetComment);
    set<"ThermalComment">(s.gbrThermalComment);
    set<"ItemsComment">(s.gbrItemsComment);
    set<"ItemsMacro">(s.gbrItemsMacro);
    set<"ThermalMacro">(s.gbrThermalMacro);
    set<"TargetMacro">(s.gbrTargetMacro);
    set<"MoireMacro">(s.gbrMoireMacro);
    set<"NoteMacroName">(s.gbrNoteMacroName);
    set<"UniqueMacroName">(s.gbrUniqueMacroName);
    // The four text entries fill the caller's buffer instead of logging. Their result therefore
    // shows up after " -> " in the macro column, while the log stays empty for shapes that need no
    // macro.
    s.gbrRoundText = [](Workspace*, int32_t d, char* out, int size) {
        std::snprintf(out, static_cast<size_t>(size), "C%d", d);
        return out;
    };
    s.gbrRectText = [](Workspace*, int32_t x, int32_t y, char* out, int size) {
        std::snprintf(out, static_cast<size_t>(size), "R%dX%d", x, y);
        return out;
    };
    s.gbrOblongText = [](Workspace*, int32_t x, int32_t y, char* out, int size) {
        std::snprintf(out, static_cast<size_t>(size), "O%dX%d", x, y);
        return out;
    };
    // The donut text starts with C like the round one; the second number tells them apart, as in
    // "C1270000X508000" against "C635000".
    s.gbrDonutText = [](Workspace*, int32_t o, int32_t i, char* out, int size) {
        std::snprintf(out, static_cast<size_t>(size), "C%dX%d", o, i);
        return out;
    };
    set<"VtrRoundLimited">(s.vtrRoundPadLimited);
    set<"VtrRound">(s.vtrRoundPad);
    set<"VtrRect">(s.vtrRectPad);
    set<"VtrOblong">(s.vtrOblongPad);
    set<"VtrAnnular">(s.vtrAnnularPad);
    set<"VtrOther">(s.vtrOtherPad);
    set<"VtrOutline">(s.vtrOutlinePad);
    set<"VlxRound">(s.vlxRoundPad);
    set<"VlxSquare">(s.vlxSquarePad);
    set<"VlxOblong">(s.vlxOblongPad);
    set<"VlxFinger">(s.vlxFingerPad);
    set<"VlxCustom">(s.vlxCustomPad);
    set<"ZrnRound">(s.zrnRoundPad);
    set<"ZrnRect">(s.zrnRectPad);
    set<"ZrnOval">(s.zrnOvalPad);
    set<"ZrnTarget">(s.zrnTargetPad);
    set<"ZrnThermal">(s.zrnThermalPad);
    set<"ZrnOutline">(s.zrnOutlinePad);
    set<"GencadRound">(s.gencadRoundPad);
    set<"GencadRect">(s.gencadRectPad);
    set<"GencadAnnular">(s.gencadAnnularPad);
    set<"GencadFinger">(s.gencadFingerPad);
    set<"GencadPolygon">(s.gencadPolygonPad);
    set<"IpcItems">(s.ipcItems);
    set<"IpcRect">(s.ipcRect);
    set<"DxfRect">(s.dxfRectFlash);
    set<"DxfItems">(s.dxfItems);
}

// Returns the logged calls separated by spaces and clears the log. A second call in the same check
// would give an empty text, so call it once for each group of operations.
std::string joined()
{
    std::string s;
    for (const std::string& c : g_calls)
        s += (s.empty() ? "" : " ") + c;
    g_calls.clear();
    return s;
}

class ApWritersTest : public ApDesignTest {
protected:
    void SetUp() override
    {
        ApDesignTest::SetUp();
        // The table has to be saved before the recorder goes in; otherwise the restore would bring
        // the recorder back and it would leak into other tests.
        saved_ = Model_Services().save();
        registerRecorder();
        g_calls.clear();
    }
    void TearDown() override
    {
        // The writer table is put back before the base class takes down the design, the reverse of
        // the order in SetUp.
        forgetRecorder();
        ApDesignTest::TearDown();
    }
    // The table as it was before the recorder: no writer module fills it in this program.
    void forgetRecorder() { Model_Services().restore(saved_); }

    SvcTable::Saved saved_;
};

// What one shape at one rotation asks of the writers.
struct WriterRow {
    const char* what;
    int type;
    int32_t x;
    int32_t y;
    double rotation;
    const char* gerberX;    // WriteGerberX (D-code index 0)
    const char* macro;      // WriteGerberMacro, then TakeMacroName's text after " -> "
    const char* voltrace;   // WriteVoltrace (offset 0, mode 0), then WriteVoltrace2 (angle 0)
    const char* zarnoc;     // WriteZarnoc (kind 178, angle 0)
    const char* gencad;     // WriteGencad ("P", angle 0), then the approximated flag
};

// Joins the recorder fixture with the row parameter, so each row runs as its own test with a fresh
// recorder and design.
class ApWriterTable : public ApWritersTest, public ::testing::WithParamInterface<WriterRow> {};

TEST_P(ApWriterTable, CallsTheWritersOfItsShape)
{
    const WriterRow& r = GetParam();
    Owned a(newShape(r.type, r.x, r.y, r.rotation));
    ASSERT_NE(a.ap, nullptr);
    // Clears whatever building and turning the shape may have logged, so the first check sees only
    // the Gerber X call.
    g_calls.clear();

    EXPECT_EQ(Ap_WriteGerberX(a.ap, f.w, nullptr, 0), 0);
    EXPECT_EQ(joined(), r.gerberX) << r.what;

    int error = 0;
    EXPECT_EQ(Ap_WriteGerberMacro(a.ap, f.w, nullptr, nullptr, &error), 0);
    char text[64];
    // The name must be taken before joined() is read below: the text buffer has no content until
    // then, and any writer the take calls belongs in the same record.
    Ap_TakeMacroName(a.ap, f.w, nullptr, text, sizeof text);
    EXPECT_EQ(joined() + " -> " + text, r.macro) << r.what;
    EXPECT_EQ(a.ap->macroName, nullptr) << r.what;

    // Both Voltrace operations run before the log is read, which is why each expected text in that
    // column holds two calls.
    EXPECT_EQ(Ap_WriteVoltrace(a.ap, nullptr, 0.0, 0, nullptr), 0);
    EXPECT_EQ(Ap_WriteVoltrace2(a.ap, nullptr, 0), 0);
    EXPECT_EQ(joined(), r.voltrace) << r.what;

    EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 0.0), 0);
    EXPECT_EQ(joined(), r.zarnoc) << r.what;

    // The flag starts at 0 and is set to 1 for shapes that go out as a polygon in place of a form
    // of their own, such as the square at 45 degrees.
    int approximated = 0;
    EXPECT_EQ(Ap_WriteGencad(a.ap, nullptr, "P", &approximated, 0.0), 0);
    EXPECT_EQ(joined() + " " + std::to_string(approximated), r.gencad) << r.what;
}

// One mil is 12,700 units, so these are 60, 100 and 40 mil. The macro names carry the mil values:
// a 100 by 40 rectangle at 45 degrees becomes "rect100x40_45".
constexpr int32_t k60 = 762000;
constexpr int32_t k100 = 1270000;
constexpr int32_t k40 = 508000;

// Upright shapes use the writer of their own form, and a quarter turn keeps that form with the
// sizes exchanged. At 45 degrees squares and rectangles fall back to a macro or an outline, and
// Voltrace gets the larger size alone: 1,270,000 for the 100 by 40 rectangle. The donut's GenCAD
// value is (1,270,000 + 508,000) / 2 = 889,000.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ApWriterTable,
    ::testing::Values(
        WriterRow{"round", kApTypeRound, 635000, 635000, 0.0, "RoundComment(635000,0)", " -> C635000",
                  "VtrRoundLimited(635000) VtrRoundLimited(635000)", "ZrnRound(178,635000)", "GencadRound(P,635000) 0"},
        WriterRow{"square upright", kApTypeSquare, k60, k60, 0.0, "SquareComment(762000,0)", " -> R762000X762000",
                  "VtrRect(762000,762000) VtrRect(762000,762000)", "ZrnRect(178,762000,762000)",
                  "GencadRect(P,762000,762000) 0"},
        WriterRow{"square at 90 degrees is a square", kApTypeSquare, k60, k60, 90.0, "SquareComment(762000,0)",
                  " -> R762000X762000", "VtrRect(762000,762000) VtrRect(762000,762000)",
                  "ZrnRect(178,762000,762000)", "GencadRect(P,762000,762000) 0"},
        WriterRow{"square at 45 degrees goes through its draw list and a macro", kApTypeSquare, k60, k60, 45.0,
                  "ItemsComment(items1,0)", "NoteMacroName(s60_45,33) ItemsMacro(items1,null,s60_45) -> s60_45",
                  "VtrOther(762000) VtrOther(762000)", "ZrnOutline(178,items5)", "GencadPolygon(P,items5) 1"},
        WriterRow{"rectangle upright", kApTypeRectangle, k100, k40, 0.0, "RectComment(1270000,508000,0)",
                  " -> R1270000X508000", "VtrRect(1270000,508000) VtrRect(1270000,508000)",
                  "ZrnRect(178,1270000,508000)", "GencadRect(P,1270000,508000) 0"},
        WriterRow{"rectangle at 90 degrees has its sizes exchanged", kApTypeRectangle, k100, k40, 90.0,
                  "RectComment(508000,1270000,0)", " -> R508000X1270000",
                  "VtrRect(508000,1270000) VtrRect(508000,1270000)", "ZrnRect(178,508000,1270000)",
                  "GencadRect(P,508000,1270000) 0"},
        WriterRow{"rectangle at 45 degrees", kApTypeRectangle, k100, k40, 45.0, "ItemsComment(items1,0)",
                  "NoteMacroName(rect100x40_45,33) ItemsMacro(items1,null,rect100x40_45) -> rect100x40_45",
                  "VtrOther(1270000) VtrOther(1270000)", "ZrnOutline(178,items5)", "GencadPolygon(P,items5) 1"},
        WriterRow{"oblong upright", kApTypeOblong, k100, k40, 0.0, "OblongComment(1270000,508000,0)",
                  " -> O1270000X508000", "VtrOblong(1270000,508000) VtrOblong(1270000,508000)",
                  "ZrnOval(178,1270000,508000)", "GencadFinger(P,1270000,508000) 0"},
        WriterRow{"oblong of equal sizes", kApTypeOblong, k40, k40, 0.0, "OblongComment(508000,508000,0)",
                  " -> O508000X508000", "VtrOblong(508000,508000) VtrOblong(508000,508000)",
                  "ZrnOval(178,508000,508000)", "GencadFinger(P,508000,508000) 0"},
        WriterRow{"donut", kApTypeDonut, k100, k40, 0.0, "DonutComment(1270000,508000,0)", " -> C1270000X508000",
                  "VtrAnnular(1270000,508000) VtrAnnular(1270000,508000)", "ZrnTarget(178,1270000)",
                  "GencadAnnular(P,889000) 0" /* the ring's middle */}));

// A rounded rectangle goes to the CAD exports as its outline, GenCAD's of edges and arcs; as the
// rectangle form it came back with square corners. Without a rounded corner it is a rectangle.
std::vector<ApOutlineSegment> g_segments;

TEST_F(ApWritersTest, RoundedRectangleGoesOutAsItsOutlineAndItsArcs)
{
    // The recorder leaves this entry alone, so the test fills it itself; TearDown restores it with
    // the rest. The segments are copied to a global because the checks below read them after the
    // writer has returned.
    Model_Services().gencadSegmentsPad = [](GencadPadOut*, const char* name, const ApOutlineSegment* s, int n) {
        g_segments.assign(s, s + n);
        g_calls.push_back(std::string("GencadSegments(") + name + ")");
        return 0;
    };
    constexpr int32_t r = 127000;
    const int args = 0; // the Voltrace export's own record, passed on unread
    // The pointer only has to be non-null. It points at an int, not at a real record, so nothing
    // may read through it; the recorder drops pointers without looking at them.
    const auto* pad = reinterpret_cast<const VtrPadArgs*>(&args);
    for (const double rotation : {0.0, 90.0, 180.0}) {
        Owned a(Ap_Make<ApRectRounded>(k100, k40, r, 0));
        Ap_SetRotation(a.ap, rotation);
        // At 0 and 180 degrees the wide side lies along x; at 90 the two sizes change places,
        // which the expectations below take from this flag.
        const bool upright = rotation != 90.0;
        const std::string at = " at " + std::to_string(static_cast<int>(rotation));
        g_calls.clear();
        EXPECT_EQ(Ap_WriteVoltrace(a.ap, nullptr, 0.0, 1, pad), 0);
        // Only the start is compared, which leaves the number of outline items open.
        EXPECT_EQ(joined().rfind("VtrOutline(items", 0), 0u) << at;
        EXPECT_EQ(Ap_WriteVoltrace(a.ap, nullptr, 0.0, 0, nullptr), 0); // a flash has no outline form
        EXPECT_EQ(joined(), upright ? "VtrRect(1270000,508000)" : "VtrRect(508000,1270000)") << at;
        EXPECT_EQ(Ap_WriteVorlax(a.ap, nullptr, 1, 4, 0), 0);
        EXPECT_EQ(joined().rfind("VlxCustom(1,4,items", 0), 0u) << at;
        EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 0.0), 0);
        EXPECT_EQ(joined().rfind("ZrnOutline(178,items", 0), 0u) << at;
        int approximated = 0;
        EXPECT_EQ(Ap_WriteGencad(a.ap, nullptr, "P", &approximated, 0.0), 0);
        EXPECT_EQ(joined(), "GencadSegments(P)") << at;
        EXPECT_EQ(approximated, 0) << at << ": the arcs are the pad's own";
        // Four edges and four clockwise quarter arcs of the radius about the corners' centres.
        const int32_t cx = (upright ? k100 : k40) / 2 - r, cy = (upright ? k40 : k100) / 2 - r;
        int arcs = 0;
        for (const ApOutlineSegment& s : g_segments) {
            if (!s.arc)
                continue;
            ++arcs;
            EXPECT_TRUE(s.clockwise) << at;
            // The absolute values fold the four corner centres onto one, so a single pair of
            // numbers covers every arc.
            EXPECT_EQ(std::abs(s.centre.x), cx) << at;
            EXPECT_EQ(std::abs(s.centre.y), cy) << at;
            // The end points are whole units, so the distance to the centre may miss the radius by
            // rounding; one unit is allowed.
            EXPECT_NEAR(std::hypot(s.start.x - s.centre.x, s.start.y - s.centre.y), r, 1) << at;
            EXPECT_NEAR(std::hypot(s.end.x - s.centre.x, s.end.y - s.centre.y), r, 1) << at;
        }
        EXPECT_EQ(arcs, 4) << at;
        // With four arcs counted, a total of eight leaves exactly four straight edges.
        EXPECT_EQ(g_segments.size(), 8u) << at;
    }
    Owned square(Ap_Make<ApRectRounded>(k100, k40, r, 0));
    auto* corners = static_cast<ApRectRounded*>(square.ap);
    // The radius stays 127,000 and only the four corner flags are cleared. Writers that chose by
    // the radius alone would still send an outline here.
    corners->upperLeft = corners->upperRight = corners->lowerLeft = corners->lowerRight = 0;
    g_calls.clear();
    EXPECT_EQ(Ap_WriteVoltrace(square.ap, nullptr, 0.0, 1, pad), 0);
    EXPECT_EQ(Ap_WriteVorlax(square.ap, nullptr, 1, 4, 0), 0);
    EXPECT_EQ(Ap_WriteZarnoc(square.ap, nullptr, 178, 0.0), 0);
    int approximated = 0;
    EXPECT_EQ(Ap_WriteGencad(square.ap, nullptr, "P", &approximated, 0.0), 0);
    // One reading covers all four exports, so the test also fails if any of them makes an extra
    // call or they arrive in another order.
    EXPECT_EQ(joined(), "VtrRect(1270000,508000) VlxOblong(1,4,1270000,508000,0) ZrnRect(178,1270000,508000) "
                        "GencadRect(P,1270000,508000)");
}

TEST_F(ApWritersTest, ViaPadOfARectangleTurnedAgainstTheViaIsTheLargerSize)
{
    Owned a(Ap_NewOfType(kApTypeRectangle));
    Ap_SetSizeX(a.ap, k100);
    Ap_SetSizeY(a.ap, k40);
    EXPECT_EQ(Ap_WriteVoltrace2(a.ap, nullptr, 90), 0); // rotation 0, via at 90: difference -90
    EXPECT_EQ(joined(), "VtrOther(1270000)");
    // Rotation 0 less a via angle of -90 gives +90, which is recognised as a quarter turn, so the
    // rectangle keeps its form with exchanged sizes. The difference of -90 above is not, and gives
    // the larger size.
    EXPECT_EQ(Ap_WriteVoltrace2(a.ap, nullptr, -90), 0);
    EXPECT_EQ(joined(), "VtrRect(508000,1270000)");
}

TEST_F(ApWritersTest, MacroNameIsKeptUntilTakenAndTakenOnce)
{
    // The default square measures 762,000, which is 60 mil, hence "s60_45" once it is turned. At 0
    // degrees no macro would be needed and there would be no name to keep.
    Owned a(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(a.ap, 45.0);
    int error = 0;
    ASSERT_EQ(Ap_WriteGerberMacro(a.ap, f.w, nullptr, nullptr, &error), 0);
    ASSERT_NE(a.ap->macroName, nullptr);
    EXPECT_STREQ(a.ap->macroName, "s60_45");
    char text[64];
    // Taking the name hands out the text and clears the kept pointer, so a second take cannot find
    // it again.
    EXPECT_STREQ(Ap_TakeMacroName(a.ap, f.w, nullptr, text, sizeof text), "s60_45");
    EXPECT_EQ(a.ap->macroName, nullptr); // freed by the take
    // Without a kept name the square's own definition is given.
    EXPECT_STREQ(Ap_TakeMacroName(a.ap, f.w, nullptr, text, sizeof text), "R762000X762000");
}

TEST_F(ApWritersTest, DestroyingAnApertureFreesAnUntakenMacroName)
{
    // Held as a plain pointer because the deletion itself is what is tested here, and it must
    // happen exactly once.
    Aperture* a = Ap_NewOfType(kApTypeRectRounded);
    int error = 0;
    ASSERT_EQ(Ap_WriteGerberMacro(a, f.w, nullptr, nullptr, &error), 0);
    // Without a kept name the deletion below would have nothing to free and the test would prove
    // nothing.
    ASSERT_NE(a->macroName, nullptr);
    Ap_Delete(a); // the sanitizer build reports the name if it were left
}

TEST_F(ApWritersTest, NullApertureAnswers)
{
    char text[8] = "x";
    // A made-up non-null value that is never read through; it lets the test see that the contour
    // call really sets the pointer to null.
    ContourBlock* block = reinterpret_cast<ContourBlock*>(1);
    EXPECT_EQ(Ap_WriteGerberX(nullptr, f.w, nullptr, 0), 0);
    EXPECT_EQ(Ap_WriteGerberMacro(nullptr, f.w, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(Ap_TakeMacroName(nullptr, f.w, nullptr, text, sizeof text), "");
    // A null aperture counts as a failure (1) for the Voltrace, Vorlax, Zarnoc and GenCAD exports,
    // while Gerber, IPC and DXF treat it as nothing to write and answer 0. Callers that test the
    // result depend on this difference.
    EXPECT_EQ(Ap_WriteVoltrace(nullptr, nullptr, 0.0, 0, nullptr), 1);
    EXPECT_EQ(Ap_WriteVoltrace2(nullptr, nullptr, 0), 1);
    EXPECT_EQ(Ap_WriteVorlax(nullptr, nullptr, 1, 4, 0), 1);
    EXPECT_EQ(Ap_WriteZarnoc(nullptr, nullptr, 178, 0.0), 1);
    EXPECT_EQ(Ap_WriteGencad(nullptr, nullptr, "P", nullptr, 0.0), 1);
    EXPECT_EQ(Ap_WriteIpc350(nullptr, f.w, nullptr, 10, 0), 0);
    EXPECT_EQ(Ap_WriteDxf(nullptr, nullptr), 0);
    EXPECT_EQ(Ap_WriteContour(nullptr, &block), nullptr);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(Ap_OutputClass(nullptr), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ApWritersTest, TheSharedNullApertureWritesNothingToGerberAndDxf)
{
    // The methods are called on the object itself, so its own answers are tested and not the null
    // checks of the Ap_ functions. The object is shared, so the test does not take ownership of
    // it.
    Aperture* null = ApBase_NullAperture();
    char text[8] = "x";
    EXPECT_EQ(null->WriteGerberX(f.w, nullptr, 0), 0);
    EXPECT_EQ(null->WriteDxf(nullptr), 0);
    EXPECT_STREQ(null->TakeMacroName(f.w, nullptr, text, sizeof text), "");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ApWritersTest, AMissingWriterIsAFailureNeverASuccess)
{
    // Empties the writer entries in the middle of the test. TearDown later restores the same saved
    // table once more, which changes nothing.
    forgetRecorder();
    Owned a(Ap_NewOfType(kApTypeRound));
    ContourBlock* block = reinterpret_cast<ContourBlock*>(1);
    char text[16] = "x";
    // With the recorder in place the same call answers 0. An entry without a writer has to give 1,
    // or an export would report success with pads missing from its output.
    EXPECT_EQ(Ap_WriteGerberX(a.ap, f.w, nullptr, 0), 1);
    EXPECT_EQ(Ap_WriteVoltrace(a.ap, nullptr, 0.0, 0, nullptr), 1);
    EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 0.0), 1);
    EXPECT_EQ(Ap_WriteContour(a.ap, &block), nullptr);
    EXPECT_EQ(block, nullptr);
    EXPECT_STREQ(Ap_TakeMacroName(a.ap, f.w, nullptr, text, sizeof text), "");
}

// A custom pad goes to the Zarnoc export as its outline when it is one polygon without holes; two
// pieces, or a piece with a hole, as a TARGET of its width: the one outline of a Zarnoc pad would
// join the pieces or fill the hole. As a TARGET, every custom pad came back round.
TEST_F(ApWritersTest, ZarnocCustomPadIsItsOutlineWhenOnePolygonCarriesIt)
{
    struct Rect {
        int32_t x1, y1, x2, y2;
    };
    // The dark rectangles are filled and the clear ones cut out of them. The expected TARGET width
    // is the overall span, gap or hole included: from -500,000 to 500,000 is 1,000,000.
    struct Row {
        const char* name;
        std::vector<Rect> dark, clear;
        const char* zarnoc;
    } const rows[] = {
        {"one rectangle", {{-500000, -300000, 500000, 300000}}, {}, "ZrnOutline(178,items5)"},
        {"two rectangles", {{-500000, -300000, -100000, 300000}, {100000, -300000, 500000, 300000}}, {},
         "ZrnTarget(178,1000000)"},
        {"a ring", {{-500000, -300000, 500000, 300000}}, {{-100000, -100000, 100000, 100000}},
         "ZrnTarget(178,1000000)"},
    };
    for (const Row& r : rows) {
        // Each row adds a definition of its own to the test's design, so the names in the table
        // must differ.
        CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(f.w, 0), r.name);
        ASSERT_NE(def, nullptr);
        DrawAttr dark = {nullptr, 0, kFillFilled, 0};
        DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
        for (const Rect& b : r.dark)
            Item_NewRect(def->items, b.x1, b.y1, b.x2, b.y2, &dark);
        // Clear pieces are added after the dark ones, since they can only cut into what is already
        // drawn.
        for (const Rect& b : r.clear)
            Item_NewRect(def->items, b.x1, b.y1, b.x2, b.y2, &clear);
        // The aperture is made once the definition holds all its items, so its outline and width
        // can take in every piece.
        Owned a(Ap_Make<ApCustom>(def));
        g_calls.clear();
        EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 0.0), 0) << r.name;
        EXPECT_EQ(joined(), r.zarnoc) << r.name;
    }
}

TEST_F(ApWritersTest, ThermalZarnocPadsFollowTheRelativeAngle)
{
    Owned a(Ap_NewOfType(kApTypeThermal));
    int32_t x = ApBase_GetSizeX(a.ap);
    int32_t y = ApBase_GetSizeY(a.ap);
    // The third value is the difference of the two sizes. All three are computed from the shape,
    // so the test does not depend on the default thermal's dimensions.
    std::string sizes = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x - y);
    EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 0.0), 0);
    EXPECT_EQ(joined(), "ZrnThermal(178,137," + sizes + ")");
    EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, -45.0), 0);
    EXPECT_EQ(joined(), "ZrnThermal(178,136," + sizes + ")");
    // The thermal form is used at relative angles of 0 and 45 degrees, each with its own kind
    // number. At 30 degrees neither fits, so the pad goes out as a plain round of the x size.
    EXPECT_EQ(Ap_WriteZarnoc(a.ap, nullptr, 178, 30.0), 0);
    EXPECT_EQ(joined(), "ZrnRound(178," + std::to_string(x) + ")");
}

} // namespace
