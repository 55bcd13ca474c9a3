// The photoplot writers that the apertures call: the Fire aperture descriptions, the RS-274-X
// macros and definitions, the contour blocks, a failed write, and an RS-274-X file with macros
// read back by the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_oblong.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_thermal.h"
#include "apertures/ap_triangle.h"
#include "apertures/ap_write_plain.h"
#include "apertures/ap_write_test_util.h"
#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_write_comment.h"
#include "gerber/gbr_write_contour.h"
#include "gerber/gbr_write_macro.h"
#include "gerber/gbr_write_services.h"
#include "model/aperture_writers.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"

namespace {

using aptest::newShape;
using aptest::Owned;
using aptest::written;

// Prints small apertures through the photoplot writers and compares the captured text with the
// expected text, character for character. Every test here runs on this fixture, which registers
// the aperture writers and selects inches for the workspace w before the test, then puts the
// service table and the message box answers back after it. The table-driven test takes one shape
// through its description, its macro and its definition. Later tests cover failing streams, macro
// names, rotation rounding and contour texts, and the last one feeds written definitions to the
// reader and compares geometry instead of text.
class GbrWriteTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        // The table is saved before the writers are registered, so the restore in TearDown takes
        // the registration away again. Saved after it, the writers would leak into later tests.
        saved_ = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0); // inches
        UiResponder_Clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base class's part last.
        Model_Services().restore(saved_);
        UiResponder_Clear();
        GbrDesignTest::TearDown();
    }

    // The service table as it stood before this test's registration.
    SvcTable::Saved saved_;
};

// One shape at one rotation: its Fire description for D10, then its RS-274-X macro and the text
// of its %AD definition (the kept macro name or the standard template).
struct TextRow {
    // Label shown with a failed comparison; it takes no part in the check.
    const char* what;
    int type;
    // Sizes are in internal units, 12700 to the mil. What y means depends on the type: the height
    // of a rectangle, but the hole of a donut.
    int32_t x;
    int32_t y;
    // Degrees.
    double rotation;
    // Lengths in this text are in 1/100000 inch, so a 50 mil round prints as CIR,5000. A minus
    // sign before an item marks a cleared one, such as the hole of a donut.
    const char* description;
    // Empty for a shape that a standard template (C, R, O or P) can express; no macro may be
    // written for it then.
    const char* macro;
    const char* definition;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class GbrWriteTable : public GbrWriteTest, public ::testing::WithParamInterface<TextRow> {};

TEST_P(GbrWriteTable, WritesTheExactText)
{
    const TextRow& r = GetParam();
    Owned a(newShape(r.type, r.x, r.y, r.rotation));
    ASSERT_NE(a.ap, nullptr);
    // Aperture index 0 is D-code 10, hence the A10 in every expected description.
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(Ap_WriteGerberX(a.ap, w, f, 0), 0); }), r.description) << r.what;
    // A fresh table for each row, so no name kept by an earlier row can suppress a macro or change
    // its name.
    GbrMacroNames* names = Gbr_NewMacroNames();
    int error = 0;
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(Ap_WriteGerberMacro(a.ap, w, f, names, &error), 0); }), r.macro)
        << r.what;
    char text[64];
    // This comes after the macro is written and uses the same table, since the definition has to
    // refer to the name the macro was written under.
    EXPECT_STREQ(Ap_TakeMacroName(a.ap, w, names, text, sizeof text), r.definition) << r.what;
    EXPECT_EQ(error, 0);
    Gbr_FreeMacroNames(names);
}

// 50 mil x 12700 units = 635000; one inch is 12700000 units.
constexpr int32_t k50 = 635000;
constexpr int32_t k60 = 762000;
constexpr int32_t k100 = 1270000;
constexpr int32_t k40 = 508000;

// Where the numbers come from: the 60 mil square turned by 45 degrees has its corners at 60 x
// 0.7071 = 42.43 mil. The 100 x 40 oblong is a 40 mil wide line with ends at (100 - 40) / 2 = 30
// mil. The octagon measures 100 mil across its flats, so 100 / cos 22.5 = 108.24 mil across its
// corners. The thermal's spokes end at (50 + 1) x 0.7071 = 36.06 mil. The rounded rectangle has a
// 2 mil radius, which gives the 96 and 56 mil sides and five outline points per corner.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GbrWriteTable,
    ::testing::Values(
        TextRow{"round", kApTypeRound, k50, k50, 0.0, "G04%A10:CIR,5000,X0,Y0.%*\r\n", "", "C,0.05000"},
        TextRow{"square", kApTypeSquare, k60, k60, 0.0, "G04%A10:SQR,6000,X0,Y0.%*\r\n", "", "R,0.06000X0.06000"},
        TextRow{"square at 90 degrees is a square comment", kApTypeSquare, k60, k60, 90.0,
                "G04%A10:SQR,6000,X0,Y0.%*\r\n", "", "R,0.06000X0.06000"},
        TextRow{"square at 45 degrees is an outline and a macro ending in _45", kApTypeSquare, k60, k60, 45.0,
                "G04%A10:POL,X-4243,Y0,STR,X0,Y4243,STR,X4243,Y0,%*\r\nG04%STR,X0,Y-4243,STR,X-4243,Y0.%*\r\n",
                "%AMs60_45*\r\n4,1,4,-0.04243,0.00000,0.00000,0.04243,0.04243,0.00000,0.00000,-0.04243,-0.04243,"
                "0.00000,0.00000*\r\n%\r\n",
                "s60_45"},
        TextRow{"rectangle", kApTypeRectangle, k100, k40, 0.0, "G04%A10:REC,10000,4000,X0,Y0.%*\r\n", "",
                "R,0.10000X0.04000"},
        TextRow{"rectangle at 90 degrees has its sizes exchanged", kApTypeRectangle, k100, k40, 90.0,
                "G04%A10:REC,4000,10000,X0,Y0.%*\r\n", "", "R,0.04000X0.10000"},
        TextRow{"rectangle at 45 degrees", kApTypeRectangle, k100, k40, 45.0,
                "G04%A10:POL,X-4950,Y-2121,STR,X2121,Y4950,STR,X4950,Y2121,%*\r\nG04%STR,X-2121,Y-4950,STR,"
                "X-4950,Y-2121.%*\r\n",
                "%AMrect100x40_45*\r\n4,1,4,-0.04950,-0.02121,0.02121,0.04950,0.04950,0.02121,-0.02121,-0.04950,"
                "-0.04950,-0.02121,0.00000*\r\n%\r\n",
                "rect100x40_45"},
        TextRow{"oblong", kApTypeOblong, k100, k40, 0.0, "G04%A10:REL,4000,X-3000,Y0,X3000,Y0.%*\r\n", "",
                "O,0.10000X0.04000"},
        TextRow{"oblong at 90 degrees", kApTypeOblong, k100, k40, 90.0, "G04%A10:REL,4000,X0,Y-3000,X0,Y3000.%*\r\n",
                "", "O,0.04000X0.10000"},
        TextRow{"oblong of equal sizes is the circle form", kApTypeOblong, k40, k40, 0.0,
                "G04%A10:CIR,4000,X0,Y0.%*\r\n", "", "O,0.04000X0.04000"},
        TextRow{"donut", kApTypeDonut, k100, k40, 0.0, "G04%A10:CIR,10000,X0,Y0;%*\r\nG04%-CIR,4000,X0,Y0.%*\r\n",
                "", "C,0.10000X0.04000"},
        TextRow{"octagon", kApTypeOctagon, k100, k100, 0.0,
                "G04%A10:POL,X-2071,Y-5000,STR,X-5000,Y-2071,STR,X-5000,Y2071,STR,X-2071,Y5000,STR,X2071,Y5000,%*\r\n"
                "G04%STR,X5000,Y2071,STR,X5000,Y-2071,STR,X2071,Y-5000,STR,X-2071,Y-5000.%*\r\n",
                "", "P,0.10824X8X22.5"},
        TextRow{"target", kApTypeTarget, k100, k100, 0.0,
                "G04%A10:CIR,5000,X0,Y0;%*\r\nG04%-CIR,3333,X0,Y0;%*\r\nG04%LNE,833,X0,Y5000,X0,Y-5000;%*\r\n"
                "G04%LNE,833,X5000,Y0,X-5000,Y0.%*\r\n",
                "%AMTARGET100*\r\n1,1,0.05000,0,0*\r\n1,0,0.03333,0,0*\r\n20,1,0.00833,0,0.050,0,-0.050,0*\r\n"
                "20,1,0.00833,0.050,0,-0.050,0,0*\r\n%\r\n",
                "TARGET100"},
        TextRow{"thermal: spokes 1 mil beyond the ring at the spoke angle", kApTypeThermal, k100, k60, 0.0,
                "G04%A10:CIR,10000,X0,Y0;%*\r\nG04%-CIR,6000,X0,Y0;%*\r\nG04%-LNE,2000,X3606,Y3606,X-3606,Y-3606;%*\r\n"
                "G04%-LNE,2000,X-3606,Y3606,X3606,Y-3606.%*\r\n",
                "%AMths100x60x45x4x20*\r\n7,0,0,0.10000,0.06000,0.02000,45.00*\r\n%\r\n", "ths100x60x45x4x20"},
        TextRow{"rounded rectangle upright: two rectangles and four corner circles; always a macro",
                kApTypeRectRounded, k100, k60, 0.0,
                "G04%A10:REC,10000,5600,X0,Y0;%*\r\nG04%REC,9600,6000,X0,Y0;%*\r\nG04%CIR,400,X-4800,Y-2800;%*\r\n"
                "G04%CIR,400,X-4800,Y2800;%*\r\nG04%CIR,400,X4800,Y2800;%*\r\nG04%CIR,400,X4800,Y-2800.%*\r\n",
                "%AMrect100x60xr2*\r\n4,1,20,-0.05000,0.02800,-0.04985,0.02877,-0.04941,0.02941,-0.04877,0.02985,"
                "-0.04800,0.03000,0.04800,0.03000,0.04877,0.02985,0.04941,0.02941,0.04985,0.02877,0.05000,0.02800,"
                "0.05000,-0.02800,0.04985,-0.02877,0.04941,-0.02941,0.04877,-0.02985,0.04800,-0.03000,-0.04800,"
                "-0.03000,-0.04877,-0.02985,-0.04941,-0.02941,-0.04985,-0.02877,-0.05000,-0.02800,-0.05000,0.02800,"
                "0.00000*\r\n%\r\n",
                "rect100x60xr2"}));

TEST_F(GbrWriteTest, AFailedWriteReportsTheErrorMessageAndAnswersOne)
{
    TempDir dir;
    const std::string path = dir.file("readonly.gbr");
    // Creates the empty file first, because opening with "r" fails on a file that does not exist.
    std::fclose(std::fopen(path.c_str(), "w"));
    FILE* f = std::fopen(path.c_str(), "r"); // every write fails
    ASSERT_NE(f, nullptr);
    // The answer has to be queued before the call, because the writer shows its error box while it
    // runs.
    UiResponder_AnswerBox(Msg_GetText(413, 236), kIdOk);
    Owned a(newShape(kApTypeRound, k50, k50, 0.0));
    EXPECT_EQ(Ap_WriteGerberX(a.ap, w, f, 0), 1);
    EXPECT_EQ(UiResponder_Pending(), 0); // the box of 413/236 was shown
    // The first failure used up its answer, so the second one needs its own.
    UiResponder_AnswerBox(Msg_GetText(413, 236), kIdOk);
    GbrMacroNames* names = Gbr_NewMacroNames();
    int error = 0;
    // Turned by 45 degrees on purpose: an upright square has no macro text, so nothing would be
    // written that could fail.
    Owned turned(newShape(kApTypeSquare, k60, k60, 45.0));
    EXPECT_EQ(Ap_WriteGerberMacro(turned.ap, w, f, names, &error), 1);
    // A failed macro is reported twice, in the return value and in the error flag the caller
    // passed.
    EXPECT_EQ(error, 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    Gbr_FreeMacroNames(names);
    std::fclose(f);
}

TEST_F(GbrWriteTest, MacroNamesAreMadeValidAndUnique)
{
    GbrMacroNames* names = Gbr_NewMacroNames();
    // Writable arrays, since the name is changed in place when it is already taken: the second
    // NAME becomes NAME0 and the third NAME1.
    char a[33] = "NAME", b[33] = "NAME", c[33] = "NAME";
    EXPECT_EQ(Gbr_NoteMacroName(names, a, 33), 0);
    EXPECT_EQ(Gbr_NoteMacroName(names, b, 33), 0);
    EXPECT_EQ(Gbr_NoteMacroName(names, c, 33), 0);
    EXPECT_STREQ(a, "NAME");
    EXPECT_STREQ(b, "NAME0");
    EXPECT_STREQ(c, "NAME1");
    char out[33];
    // R alone is the standard rectangle template in a definition, so a macro of that name gets a
    // letter in front.
    EXPECT_EQ(Gbr_UniqueMacroName("R", out, 33, names), 0);
    EXPECT_STREQ(out, "AR");
    // A name may not begin with a digit, so it also gets the leading A.
    EXPECT_EQ(Gbr_UniqueMacroName("1x2", out, 33, names), 0);
    EXPECT_STREQ(out, "A1x2");
    // The blank and the slash each become an underscore.
    EXPECT_EQ(Gbr_UniqueMacroName("a b/c", out, 33, names), 0);
    EXPECT_STREQ(out, "a_b_c");
    EXPECT_EQ(Gbr_UniqueMacroName("R", out, 33, names), 0); // the same source keeps its name
    EXPECT_STREQ(out, "AR");
    // Three noted names plus AR, A1x2 and a_b_c make six; the repeated R adds none.
    EXPECT_EQ(Gbr_MacroNameCount(names), 6);
    Gbr_FreeMacroNames(names);
}

TEST_F(GbrWriteTest, AMacroIsWrittenOncePerFile)
{
    GbrMacroNames* names = Gbr_NewMacroNames();
    int error = 0;
    // The spoke width is k40 / 2 = 20 mil, printed as 0.02000. Four spokes a quarter turn apart
    // look the same after each 90 degrees, so the angle can be reduced.
    std::string first =
        written([&](FILE* f) { Gbr_WriteThermalMacro(w, f, k100, k60, k40 / 2, 100.0, "TH", names, &error); });
    EXPECT_EQ(first, "%AMTH*\r\n7,0,0,0.10000,0.06000,0.02000,10.00*\r\n%\r\n"); // 100 degrees: 10 in [0, 90)
    // The name alone decides: the angle differs from the first call, yet nothing is written
    // because TH is already in the table.
    EXPECT_EQ(written([&](FILE* f) { Gbr_WriteThermalMacro(w, f, k100, k60, k40 / 2, 0.0, "TH", names, &error); }),
              "");
    Gbr_FreeMacroNames(names);
}

TEST_F(GbrWriteTest, DefinitionTextsOfTheStandardTemplates)
{
    char out[64];
    EXPECT_STREQ(Gbr_RoundApertureText(w, 127000, out, sizeof out), "C,0.01000");
    EXPECT_STREQ(Gbr_DonutApertureText(w, k100, k40, out, sizeof out), "C,0.10000X0.04000");
    EXPECT_STREQ(Gbr_OctagonApertureText(w, k100, out, sizeof out), "P,0.10824X8X22.5");
    EXPECT_STREQ(Gbr_TargetMacroName(w, k100, out, sizeof out), "TARGET100");
    // Switching to millimetres affects every later text made with w, so it comes last; 500000
    // units are 1 mm. SetUp selects inches again for the next test.
    Fmt_SetUnits(w, kMachinePhotoplotter, 1);
    EXPECT_STREQ(Gbr_RoundApertureText(w, 500000, out, sizeof out), "C,1.00000");
}

TEST_F(GbrWriteTest, ContourShapeTexts)
{
    const ContourFormat f{0, 1}; // mil, no decimals unless the length has them
    // Takes over the block: the text is copied into a string before the block is freed, so each
    // check below can pass a new block directly.
    auto text = [](ContourBlock* b) {
        std::string s = Contour_Text(b);
        Contour_Free(b);
        return s;
    };
    EXPECT_EQ(text(Contour_Round(f, k50)), "C,50");
    // A rotation option is followed by a blank, which belongs to the expected text.
    EXPECT_EQ(text(Contour_Square(f, k60, 45.0)), "S,60,R=45 ");
    EXPECT_EQ(text(Contour_Rect(f, k100, k40, 0.0)), "R,100,40");
    // The sizes stay 100,40 and the turn is an option, unlike the RS-274-X definition, which
    // exchanges them. The first R is the corner radius, half of 40; the second is the rotation.
    EXPECT_EQ(text(Contour_Oblong(f, k100, k40, 90.0)), "BO,100,40,R=20,R=90 ");
    EXPECT_EQ(text(Contour_Donut(f, k100, k40)), "D,100,40");
    // The octagon symbol, not the chamfered box of the same outline: it reads back as an octagon.
    EXPECT_EQ(text(Contour_Octagon(f, k100, 0.0)), "O,100");
    EXPECT_EQ(text(Contour_Octagon(f, k100, 30.0)), "O,100,R=30 ");
}

// The rotation option: whole degrees rounded half away from zero, left out up to 0.001 degree.
TEST_F(GbrWriteTest, ContourRotationOptionRounding)
{
    const ContourFormat f{0, 1};
    // The limit is tested before rounding, so 0.0011 still writes R=0. 2.5 gives 3, where rounding
    // half to even would give 2, and 359.6 gives 360, which is not brought back to 0.
    const struct {
        double rotation;
        const char* text;
    } cases[] = {
        {0.0, "S,60"},          {0.001, "S,60"},        {-0.001, "S,60"},       {0.0011, "S,60,R=0 "},
        {0.5, "S,60,R=1 "},     {-0.5, "S,60,R=-1 "},   {2.5, "S,60,R=3 "},     {44.49, "S,60,R=44 "},
        {45.5, "S,60,R=46 "},   {-45.5, "S,60,R=-46 "}, {-90.4, "S,60,R=-90 "}, {359.6, "S,60,R=360 "},
    };
    for (const auto& c : cases) {
        ContourBlock* b = Contour_Square(f, k60, c.rotation);
        EXPECT_EQ(std::string(Contour_Text(b)), c.text) << c.rotation;
        Contour_Free(b);
    }
}

// The shapes of a file's apertures, as the reader makes them from its definitions and macros:
// the same points lie inside (a grid over each shape, points close to either outline left out).
struct RoundTrip {
    const char* what;
    int type;
    // Zero means that the shape is made with the defaults of its type, as in the moire row, and
    // that the other sizes are not used.
    int32_t x;
    int32_t y;
    double rotation;
};

constexpr RoundTrip kRoundTrip[] = {
    {"round", kApTypeRound, k50, k50, 0.0},
    {"square at 45 degrees (macro)", kApTypeSquare, k60, k60, 45.0},
    {"rectangle at 90 degrees", kApTypeRectangle, k100, k40, 90.0},
    {"rectangle at 30 degrees (macro)", kApTypeRectangle, k100, k40, 30.0},
    {"oblong", kApTypeOblong, k100, k40, 0.0},
    {"oblong at 45 degrees (macro of a round-ended line)", kApTypeOblong, k100, k40, 45.0},
    {"donut", kApTypeDonut, k100, k40, 0.0},
    {"square donut (macro with a clear outline)", kApTypeDonutSquare, k100, k40, 0.0},
    {"rounded rectangle (macro)", kApTypeRectRounded, k100, k60, 0.0},
    {"thermal (thermal primitive)", kApTypeThermal, k100, k60, 0.0},
    {"round thermal (macro of its items)", kApTypeThermalRound, k100, k100, 0.0},
    {"target (target macro)", kApTypeTarget, k100, k100, 0.0},
    {"moire (rings and cross hair)", kApTypeMoire, 0, 0, 0.0},
    {"triangle (macro)", kApTypeTriangle, k100, k60, 0.0},
};

// Inside the aperture's geometry (the measure of the base class, so both sides are measured
// alike), with the distance to its outline.
bool inside(const Aperture* ap, int32_t x, int32_t y, int32_t* margin)
{
    // The qualified name calls the base class's measure even if the aperture's own type overrides
    // it. A negative distance means inside; a point exactly on the outline gives 0, which counts
    // as outside with no margin.
    int32_t d = ap->Aperture::DistanceTo(x, y, 0, 0, nullptr);
    *margin = d < 0 ? -d : d;
    return d < 0;
}

TEST_F(GbrWriteTest, AnRs274xFileWithMacrosReadsBackAsTheSameShapes)
{
    // With this start, row 2 of the table has index 102 and D-code 112.
    constexpr int32_t kFirst = 100; // indexes of the fixture's own apertures stay clear
    const int n = static_cast<int>(sizeof kRoundTrip / sizeof kRoundTrip[0]);
    std::vector<Aperture*> originals;
    for (int i = 0; i < n; ++i) {
        const RoundTrip& r = kRoundTrip[i];
        Aperture* a = r.x ? newShape(r.type, r.x, r.y, r.rotation) : Ap_NewOfType(r.type);
        // The clone stays out of the aperture table, so it survives the ClearAll below and can
        // serve as the reference; the test deletes it at the end.
        originals.push_back(Ap_Clone(a));
        ASSERT_TRUE(table->PutAt(kFirst + i, &a)) << r.what;
        table->MarkUsed(kFirst + i);
    }
    // The aperture writer gives only macros and definitions, so the test supplies the header, the
    // flashes and the end code. 25 means two integer and five decimal digits.
    std::string file = "%FSLAX25Y25*%\n%MOIN*%\n";
    file += written([&](FILE* f) { EXPECT_EQ(Gx_WriteApertures(w, f), 0); });
    // One flash for each aperture, half an inch apart: 50000 with five decimals is 0.5 inch.
    for (int i = 0; i < n; ++i)
        file += "D" + std::to_string(ApBase_DcodeIndexToNumber(kFirst + i)) + "*\nX" + std::to_string(i * 50000) +
                "Y0D03*\n";
    file += "M02*\n";
    EXPECT_NE(file.find("%AMs60_45*"), std::string::npos) << file;
    // The rectangle at 90 degrees is row 2: its 100 x 40 mil size is written exchanged.
    EXPECT_NE(file.find("%ADD112R,0.04000X0.10000*%"), std::string::npos) << file;
    EXPECT_EQ(file.find(" "), std::string::npos) << "no blank anywhere in the aperture block";

    // Emptied before reading, so that an aperture found afterwards can only come from the file
    // text.
    table->ClearAll();
    table->ClearUsedAll();
    ASSERT_EQ(readText(file), 0) << file;
    for (int i = 0; i < n; ++i) {
        const RoundTrip& r = kRoundTrip[i];
        // The reader puts D112 back at index 102, which is what pairs each aperture read with its
        // original.
        const Aperture* read = Dcode_GetAperture(table, kFirst + i);
        ASSERT_NE(read, nullptr) << r.what;
        ASSERT_NE(read->GetType(), kApTypeNull) << r.what;
        Box box = originals[i]->GetExtents();
        // The added 1 keeps the step above zero, or the loops would not end. A box of 100 x 40 mil
        // gives 1270000 / 24 + 1 = 52917 units, thus 26 columns of 12 points including the rim
        // outside the box.
        int32_t step = (box.xmax - box.xmin) / 24 + 1;
        int compared = 0;
        for (int32_t x = box.xmin - step; x <= box.xmax + step; x += step)
            for (int32_t y = box.ymin - step; y <= box.ymax + step; y += step) {
                int32_t m1 = 0, m2 = 0;
                bool a = inside(originals[i], x, y, &m1);
                bool b = inside(read, x, y, &m2);
                // 2000 units are about 0.16 mil. Curves read back from macros may be made of
                // chords, and the text has only five decimals, so closer points could differ
                // without a real fault.
                if (m1 < 2000 || m2 < 2000)
                    continue; // on an outline: chords and rounding decide
                EXPECT_EQ(a, b) << r.what << " at " << x << "," << y;
                ++compared;
            }
        // Guards against an empty pass: without a minimum, a shape whose points were all skipped
        // would succeed.
        EXPECT_GT(compared, 100) << r.what;
    }
    for (Aperture* a : originals)
        Ap_Delete(a);
}

} // namespace
