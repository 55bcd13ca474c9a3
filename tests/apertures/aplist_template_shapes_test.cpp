// Template formats of the shapes beyond the eight standard ones: each format keyword gives its
// shape with the parameters the values feed, and values the shape cannot take define nothing.
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/aplist_template.h"
#include "apertures/aplist_test_env.h"
#include "apertures/internal/aplist_template.h"

namespace {

// Checks that a list template can define the less common aperture shapes. One template text,
// kShapes, gives each shape a word and a format; each ShapeCase then sends a single list line for
// D20 through it and compares the text of the aperture that ends up in the design's table. The
// template is parsed anew for each case, read once and freed before the checks, which look at the
// log and the table alone. A refused line must leave D20 undefined, so the cases rely on D20 being
// empty at the start.
const char* kShapes =
    "UNIT MILS\n"
    "S_BULLET BUL\nS_BUTTERFLY BFR\nS_BUTTERFLY_SQUARE BFS\nS_DIAMOND DIA\nS_DONUT_SQUARE DSQ\nS_ELLIPSE ELL\n"
    "S_HEXAGON HEX\nS_HEXAGON_HORIZ HXH\nS_HEXAGON_VERT HXV\nS_MOIRE MOI\nS_OCTAGON_IRR OCI\n"
    "S_RECTANGLE_ROUNDED RRD\nS_RECTANGLE_CHAMFERED RCH\nS_THERMAL_ROUND_SQEND TRS\nS_THERMAL_ROUND_RNDEND TRR\n"
    "S_THERMAL_SQUARE_OPENC TSO\nS_THERMAL_SQUARE_CLOSC TSC\nS_THERMAL_SQ_RND TSR\nS_THERMAL_RECT_OPENC TRO\n"
    "S_THERMAL_RECT_CLOSC TRC\nS_TRIANGLE TRI\n"
    "FMT_BULLET D$DCODE $SHAPE $XSIZE $YSIZE\n"
    "FMT_BUTTERFLY D$DCODE $SHAPE $XSIZE\n"
    "FMT_BUTTERFLY_SQUARE D$DCODE $SHAPE $XSIZE\n"
    "FMT_DIAMOND D$DCODE $SHAPE $XSIZE $YSIZE\n"
    "FMT_DONUT_SQUARE D$DCODE $SHAPE $OD $ID\n"
    "FMT_ELLIPSE D$DCODE $SHAPE $XSIZE $YSIZE $ANGLE\n"
    "FMT_HEXAGON D$DCODE $SHAPE $XSIZE\n"
    "FMT_HEXAGON_HORIZ D$DCODE $SHAPE $XSIZE $YSIZE $CORSIZE\n"
    "FMT_HEXAGON_VERT D$DCODE $SHAPE $XSIZE $YSIZE $CORSIZE\n"
    "FMT_MOIRE D$DCODE $SHAPE $RINGWIDTH $NRINGS $LINEWIDTH $GAPWIDTH $LINELEN\n"
    "FMT_OCTAGON_IRR D$DCODE $SHAPE $XSIZE $YSIZE $CORSIZE\n"
    "FMT_RECTANGLE_ROUNDED D$DCODE $SHAPE $XSIZE $YSIZE $CORSIZE $CORNERS\n"
    "FMT_RECTANGLE_CHAMFERED D$DCODE $SHAPE $XSIZE $YSIZE $CORSIZE $CORNERS\n"
    "FMT_THERMAL_ROUND_SQEND D$DCODE $SHAPE $OD $ID $SPOKEANGLE $NSPOKES $GAPWIDTH\n"
    "FMT_THERMAL_ROUND_RNDEND D$DCODE $SHAPE $OD $ID $SPOKEANGLE $NSPOKES $GAPWIDTH\n"
    "FMT_THERMAL_SQUARE_OPENC D$DCODE $SHAPE $OD $ID $SPOKEANGLE $NSPOKES $GAPWIDTH\n"
    "FMT_THERMAL_SQUARE_CLOSC D$DCODE $SHAPE $OD $ID $SPOKEANGLE $NSPOKES $GAPWIDTH\n"
    "FMT_THERMAL_SQ_RND D$DCODE $SHAPE $OD $ID $SPOKEANGLE $NSPOKES $GAPWIDTH\n"
    "FMT_THERMAL_RECT_OPENC D$DCODE $SHAPE $XSIZE $YSIZE $SPOKEANGLE $NSPOKES $GAPWIDTH $AIRGAP\n"
    "FMT_THERMAL_RECT_CLOSC D$DCODE $SHAPE $XSIZE $YSIZE $SPOKEANGLE $NSPOKES $GAPWIDTH $AIRGAP\n"
    "FMT_TRIANGLE D$DCODE $SHAPE $XSIZE $YSIZE\n";

// For example, "D20 MOI 5 3 4 6 100" is read in the order of the placeholders of FMT_MOIRE: ring
// width 5, 3 rings, line width 4, gap 6, line length 100. In internal units the lengths are 63500,
// 50800, 76200 and 1270000, and the definition prints them in its own order, with the gap ahead of
// the ring count.
struct ShapeCase {
    const char* line;
    const char* definition; // in internal units; "-" when nothing is defined
};

class ApTemplateShapeTest : public ApListTest, public testing::WithParamInterface<ShapeCase> {
protected:
    // Turns the table entry into text, so that one string comparison covers the shape and its
    // parameters. An undefined D-code gives "-", the same mark a ShapeCase uses, which lets
    // refused and accepted lines share the final check.
    std::string Definition(int32_t dcode) const
    {
        // The table is addressed by index, not by D-code number, and no fixed offset joins the
        // two: D70 follows D19 in index order.
        const int32_t index = ApBase_DcodeNumberToIndex(dcode);
        if (!Dcode_IsDefined(table, index))
            return "-";
        char text[300] = "";
        Ap_DefinitionText(Dcode_GetAperture(table, index), text, sizeof text, 3, 3);
        return text;
    }
};

TEST_P(ApTemplateShapeTest, FormatGivesItsShape)
{
    std::vector<std::string> log;
    ApTemplate* t = ApTmpl_Parse(kShapes, 0, &log);
    // A template that does not parse comes back null, so the test has to stop here, before the
    // read uses it.
    ASSERT_NE(t, nullptr) << (log.empty() ? "" : log[0]);
    // The read adds to the log the parser was given, so the count of 0 below also shows that the
    // parser had nothing to say about kShapes.
    ApTmpl_ReadListText(f.w, t, GetParam().line, true, &log);
    ApTmpl_Free(t);
    const bool defines = std::string(GetParam().definition) != "-";
    // A refused definition is logged, and the line then matches no other format.
    EXPECT_EQ(log.size(), defines ? 0u : 2u) << (log.empty() ? "" : log[0]);
    if (!defines) {
        EXPECT_NE(log[0].find("cannot be defined"), std::string::npos) << log[0];
    }
    // For a refused line this shows that nothing was left half defined: the entry must still read
    // as undefined.
    EXPECT_EQ(Definition(20), GetParam().definition) << GetParam().line;
}

// 1 mil is 12,700 internal units; spoke angles are hundredths of a degree; corner digits 1 and 2
// are the upper right and upper left corners, 0 all four.
INSTANTIATE_TEST_SUITE_P(TemplateShapes, ApTemplateShapeTest, testing::Values(
    ShapeCase{"D20 BUL 20 10", "Bullet w:254000 h:127000 a:0.000000"},
    ShapeCase{"D20 BFR 30", "Butterfly Rnd d:381000 a:0.000000"},
    ShapeCase{"D20 BFS 30", "Butterfly Sq s:381000 a:0.000000"},
    ShapeCase{"D20 DIA 20 10", "Diamond w:254000 h:127000 a:0.000000"},
    ShapeCase{"D20 DSQ 40 20", "Donut Sq os:508000 is:254000 a:0.000000"},
    ShapeCase{"D20 ELL 20 10 90", "Ellipse w:254000 h:127000 a:90.000000"},
    ShapeCase{"D20 HEX 30", "Hexagon Reg w:381000 a:0.000000"},
    ShapeCase{"D20 HXH 40 30 5", "Hexagon Horiz w:508000 h:381000 c:63500 a:0.000000"},
    ShapeCase{"D20 HXV 30 40 5", "Hexagon Vert w:381000 h:508000 c:63500 a:0.000000"},
    ShapeCase{"D20 MOI 5 3 4 6 100", "Moire rw:63500 rg:76200 n:3 lw:50800 le:1270000 a:0.000000"},
    ShapeCase{"D20 OCI 40 30 5", "Octagon Irr w:508000 h:381000 c:63500 a:0.000000"},
    ShapeCase{"D20 RRD 40 20 4 12", "Rectangle Rnd w:508000 h:254000 r:50800 ul:1 ur:1 ll:0 lr:0 a:0.000000"},
    ShapeCase{"D20 RCH 40 20 4 0", "Rectangle Cham w:508000 h:254000 c:50800 ul:1 ur:1 ll:1 lr:1 a:0.000000"},
    ShapeCase{"D20 TRS 60 40 4500 4 10", "Thermal Rnd od:762000 id:508000 sa:45 n:4 g:127000 se:1 a:0.000000"},
    ShapeCase{"D20 TRR 60 40 4500 4 10", "Thermal Rnd od:762000 id:508000 sa:45 n:4 g:127000 se:0 a:0.000000"},
    ShapeCase{"D20 TSO 60 40 0 4 10", "Thermal Sq os:762000 is:508000 sa:0 n:4 g:127000 oc:1 a:0"},
    ShapeCase{"D20 TSC 60 40 0 4 10", "Thermal Sq os:762000 is:508000 sa:0 n:4 g:127000 oc:0 a:0"},
    ShapeCase{"D20 TSR 60 40 4500 4 10", "Thermal SqRnd os:762000 id:508000 sa:45 n:4 g:127000 a:0"},
    ShapeCase{"D20 TRO 80 60 0 4 10 8", "Thermal Rect w:1016000 h:762000 sa:0 n:4 g:127000 ag:101600 oc:1 a:0"},
    ShapeCase{"D20 TRC 80 60 0 4 10 8", "Thermal Rect w:1016000 h:762000 sa:0 n:4 g:127000 ag:101600 oc:0 a:0"},
    ShapeCase{"D20 TRI 30 20", "Triangle b:381000 h:254000 a:0.000000"},
    ShapeCase{"D20 DSQ 20 40", "-"}, // the hole larger than the square
    ShapeCase{"D20 TRS 40 60 4500 4 10", "-"}));

} // namespace
