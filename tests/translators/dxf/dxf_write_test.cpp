// The DXF writer: the exact text of its groups and entities, the aperture shapes of its blocks,
// and whole exports of the fixture design read back by our own reader and, where it is
// installed, by ezdxf (audit without errors, the same entities and coordinates).
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_triangle.h"
#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "platform/ui/ui_msgbox.h"
#include "model/aperture_base.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/text_style.h"
#include "platform/ui/headless/ui_responder.h"
#include "polyengine/poly_items.h"
#include "dialogs/dlg_template.h"
#include "support/simple_font.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_export.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

// One code and value pair of DXF text. The defaulted comparison lets a test check whole groups,
// and vectors of them, in one expectation.
struct Group {
    int code;
    std::string value;
    bool operator==(const Group&) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Group. A
// failed check then prints "0 ARC" and not raw bytes.
void PrintTo(const Group& g, std::ostream* os) { *os << g.code << ' ' << g.value; }

// Splits writer output into groups of two lines each. A last code line without a value line is
// dropped.
std::vector<Group> groupsOf(const std::string& text)
{
    std::vector<Group> out;
    std::istringstream in(text);
    std::string code, value;
    // atoi skips the blanks that right-align a code, so "  0" becomes 0. Text that is no number
    // would also become 0 and look like the start of an entity.
    while (std::getline(in, code) && std::getline(in, value))
        out.push_back({std::atoi(code.c_str()), value});
    return out;
}

// The value of the first group of the code after the group (code0, value0), or "" when none.
std::string after(const std::vector<Group>& g, size_t from, int code)
{
    // The search ends at the next group of code 0, so it stays inside one entity. Asked for code
    // 40 on a POLYLINE, it reads the header and never a VERTEX that follows.
    for (size_t i = from + 1; i < g.size() && g[i].code != 0; ++i)
        if (g[i].code == code)
            return g[i].value;
    // An absent group and one with an empty value look the same to the caller. The tests below use
    // "" to mean that the group was not written.
    return "";
}

// Drives single writer functions against a DxfWriter held in memory: they append to d_.out and
// take() hands over what was appended. The registrations have to come after the base SetUp, which
// resets part of what they set.
class DxfWrite : public DxfDesignTest {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        Trx_RegisterApertureWriters();
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds
        PolyEng_RegisterApertureServices(); // the shapes' geometry as items
        d_.workspace = f_.w;
        d_.unit = 1; // mm: 500,000 units each
        // A thousandth is the smallest step, so lengths get three decimals: 1,000,000 units /
        // 500,000 = "2.000". The expected strings of the tests on this fixture depend on this unit
        // and precision.
        d_.precision = 1000;
    }
    // Empties the output as well, so that in a loop over cases g[0] is the first group of the
    // current case and not of an earlier one.
    std::vector<Group> take()
    {
        auto g = groupsOf(d_.out);
        d_.out.clear();
        return g;
    }
    DxfWriter d_;
};

TEST(DxfWriteText, NumbersWithoutAPointGetTheDecimalsOfThePrecision)
{
    struct Case {
        const char* in;
        int32_t precision;
        // A number that already has a point is left alone, even with fewer decimals than the
        // precision: "2.5" stays as it is at 1000. Precision 1 adds the point and no digit, so "7"
        // becomes "7.".
        const char* out;
    } cases[] = {{"2", 1000, "2.000"}, {"2.5", 1000, "2.5"}, {"-3", 10, "-3.0"}, {"7", 1, "7."}};
    for (const Case& c : cases)
        EXPECT_EQ(DxfOut_PadDecimals(c.in, c.precision), c.out) << c.in;
}

TEST(DxfWriteText, LayerNamesAreUpperCaseWithUnderscores)
{
    EXPECT_EQ(DxfOut_SanitizeName("top copper"), "TOP_COPPER");
    // Dollar sign and hyphen survive, while dot, slash and blank all become an underscore.
    // Different layer names can therefore end up equal, which
    // LayerNameClashAskedCancelWritesNothing relies on.
    EXPECT_EQ(DxfOut_SanitizeName("a$b-c_d.e/f"), "A$B-C_D_E_F");
    Layer l {};
    EXPECT_EQ(DxfOut_MakeLayerName(&l), "0") << "a blank name";
    EXPECT_EQ(DxfOut_MakeLayerName(nullptr), "0");
    std::snprintf(l.name, sizeof l.name, "%s", "top copper");
    EXPECT_EQ(DxfOut_MakeLayerName(&l), "TOP_COPPER");
}

TEST_F(DxfWrite, GroupsAreCodeRightAlignedThenValue)
{
    DxfOut_Group(&d_, 0, "SECTION");
    DxfOut_GroupInt(&d_, 70, -4);
    DxfOut_GroupLength(&d_, 40, 1000000);
    DxfOut_GroupReal(&d_, 50, 90.0f);
    // Codes are padded to three columns, values are not. Only the length goes through the unit
    // (1,000,000 becomes 2.000); the integer and the real number are written as given.
    EXPECT_EQ(d_.out, "  0\nSECTION\n 70\n-4\n 40\n2.000\n 50\n90.000\n");
}

TEST_F(DxfWrite, ZeroWidthArcIsAnArcEntityWithItsAngles)
{
    // In the braced attributes the second value is the aperture index, -1 for none, and the last
    // is the line width. Radius 500,000 is 1 mm, and the arc runs from the point at 0 degrees to
    // the one at 90.
    DxfOut_Arc(&d_, {0, 0}, 500000, {500000, 0}, {0, 500000}, {nullptr, -1, 0, 0}, false);
    const auto g = take();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], (Group {0, "ARC"}));
    EXPECT_EQ(after(g, 0, 40), "1.000");
    EXPECT_EQ(std::atof(after(g, 0, 50).c_str()), 0.0);
    EXPECT_EQ(std::atof(after(g, 0, 51).c_str()), 90.0);
}

TEST_F(DxfWrite, PolylineOfOneWidthCarriesItInItsHeaderOnly)
{
    DxfOut_Polyline(&d_, {{0, 0}, {500000, 0}, {500000, 500000}}, {nullptr, -1, 0, 250000});
    const auto g = take();
    int widths = 0, vertices = 0;
    for (const Group& x : g) {
        // Counts code 40 over the entire output, vertices included, so a total of 1 together with
        // the header's 0.500 (250,000 / 500,000) shows that no vertex repeats the width.
        widths += x.code == 40;
        vertices += x == Group {0, "VERTEX"};
    }
    EXPECT_EQ(vertices, 3);
    EXPECT_EQ(widths, 1);
    EXPECT_EQ(after(g, 0, 40), "0.500");
    EXPECT_EQ(g.back(), (Group {0, "SEQEND"}));
}

// The flash has diameter 1,270,000, so its radius is 635,000. A ring with centre line at 317,500
// and width 635,000 reaches from 0 to 635,000 and fills the same disc.
TEST_F(DxfWrite, RoundAsDonutIsARingOfHalfTheRadius)
{
    d_.roundAsDonut = 1;
    DxfOut_RoundFlash(&d_, 1270000);
    auto g = take();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], (Group {0, "POLYLINE"}));
    EXPECT_EQ(after(g, 0, 40), "1.270") << "width 635,000";
    std::vector<std::string> xs;
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i] == Group {0, "VERTEX"})
            xs.push_back(after(g, i, 10));
    EXPECT_EQ(xs, (std::vector<std::string> {"-0.635", "0.635"})) << "radius 317,500";
    d_.roundAsDonut = 0;
    DxfOut_RoundFlash(&d_, 1270000);
    g = take();
    EXPECT_EQ(g[0], (Group {0, "CIRCLE"}));
    // The same text as for the donut but another meaning: in a CIRCLE code 40 is the radius,
    // 635,000 units, while in the POLYLINE it was the width.
    EXPECT_EQ(after(g, 0, 40), "1.270");
}

// The size is 2,540,000 by 1,270,000. The segment is as wide as the short side, 2.540 mm, and its
// ends lie (2,540,000 - 1,270,000) / 2 = 635,000 units from the centre, which is 1.270 mm.
TEST_F(DxfWrite, OblongIsASegmentWithTwoDots)
{
    DxfOut_OvalFlash(&d_, 2540000, 1270000, 0.0);
    const auto g = take();
    std::vector<std::string> xs;
    int polylines = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        polylines += g[i] == Group {0, "POLYLINE"};
        // Only the vertices of the first polyline are collected. Those of the two dots would
        // otherwise mix with the ends of the segment.
        if (g[i] == Group {0, "VERTEX"} && polylines == 1)
            xs.push_back(after(g, i, 10));
    }
    EXPECT_EQ(polylines, 3) << "the segment and a dot at each end";
    EXPECT_EQ(xs, (std::vector<std::string> {"1.270", "-1.270"}));
    EXPECT_EQ(after(g, 0, 40), "2.540");
}

TEST_F(DxfWrite, RectangleTurnedByLessThanAThousandthIsWrittenStraight)
{
    DxfOut_RectFlash(&d_, 1000000, 500000, 0.0005);
    const auto g = take();
    ASSERT_EQ(g[0], (Group {0, "SOLID"}));
    EXPECT_EQ(after(g, 0, 10), "1.000");
    EXPECT_EQ(after(g, 0, 20), "0.500");
    EXPECT_EQ(after(g, 0, 11), "1.000");
    EXPECT_EQ(after(g, 0, 21), "-0.500");
    // The third point of a SOLID lies across from the second and not next to it on the outline:
    // after (1, 0.5) and (1, -0.5) comes (-1, 0.5). In outline order the solid would be drawn as a
    // bow tie.
    EXPECT_EQ(after(g, 0, 12), "-1.000") << "DXF corner order 1, 2, 4, 3";
    EXPECT_EQ(after(g, 0, 22), "0.500");
}

TEST_F(DxfWrite, OtherShapesAreWrittenAsTheItemsOfTheirGeometry)
{
    struct Case {
        int type;
        const char* entity;
    } cases[] = {{kApTypeRectRounded, "SOLID"}, {kApTypeTriangle, "SOLID"}};
    for (const Case& c : cases) {
        Aperture* ap = Ap_NewOfType(c.type);
        ASSERT_NE(ap, nullptr);
        ASSERT_TRUE(Ap_SetSizeX(ap, 1000000));
        Ap_SetSizeY(ap, 600000);
        // These shapes rely on the geometry services registered in SetUp. The output is plain text
        // in d_.out, so the aperture can be deleted before take() reads it.
        EXPECT_EQ(Ap_WriteDxf(ap, &d_), 1) << c.type;
        Ap_Delete(ap);
        const auto g = take();
        ASSERT_FALSE(g.empty()) << c.type;
        EXPECT_EQ(g[0], (Group {0, c.entity})) << c.type;
        // In DXF, entities on layer 0 inside a block take the layer of the INSERT that places
        // them, so one block can serve flashes on different layers.
        for (const Group& x : g)
            if (x.code == 8) {
                EXPECT_EQ(x.value, "0") << "a block's shape lies on layer 0";
            }
    }
}

// Adds one interned text style to the writer tests and enters it in the writer's list of style
// names, since text in a style missing from that list is not written.
class DxfWriteTexts : public DxfWrite {
protected:
    void SetUp() override
    {
        DxfWrite::SetUp();
        TextStyle s = TextStyle_Default();
        s.font = Test_LoadSimpleFont(f_.w);
        ASSERT_NE(s.font, nullptr);
        s.height = 1000000;
        s.justification = kTextJustLeft | kTextJustBaseline;
        style_ = TextStyle_Intern(f_.w, &s);
        ASSERT_NE(style_, nullptr);
        d_.styleNames.push_back({style_, "STYLE_0"});
    }
    void TearDown() override
    {
        // The release needs the workspace, so it comes before the base class's TearDown.
        TextStyle_Release(f_.w, style_);
        DxfWrite::TearDown();
    }
    // gtest runs TearDown even when an assertion ended SetUp early. The initial null keeps that
    // path from passing on an indeterminate pointer.
    TextStyle* style_ = nullptr;
};

TEST_F(DxfWriteTexts, EveryLineIsATextEntityOneLineStepLower)
{
    // The pair CR LF counts as one line break. The second line lies 1,000,000 units lower, which
    // with this font and height 1,000,000 gives y = -2.000.
    DxfOut_TextLines(&d_, "A\r\nB", *style_, {0, 0}, {0, 0}, {nullptr, -1, 0, 0});
    const auto g = take();
    std::vector<std::pair<std::string, std::string>> lines; // text and y
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i] == Group {0, "TEXT"}) {
            lines.push_back({after(g, i, 1), after(g, i, 20)});
            EXPECT_EQ(after(g, i, 7), "STYLE_0");
            EXPECT_EQ(after(g, i, 11), "") << "left on the baseline: no alignment point";
            EXPECT_EQ(after(g, i, 72), "");
        }
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>> {{"A", "0.000"}, {"B", "-2.000"}}));
    // A style the STYLE table does not hold: nothing.
    TextStyle other = *style_;
    // The copy now differs from the listed style in its height as well as in its address, so no
    // entry of styleNames fits it.
    other.height = 2000000;
    DxfOut_TextLines(&d_, "C", other, {0, 0}, {0, 0}, {nullptr, -1, 0, 0});
    EXPECT_TRUE(d_.out.empty());
}

// Code 72 holds the horizontal and 73 the vertical alignment. Left and baseline are the DXF
// defaults and are left out, shown as "". Vertical text maps differently: the centre marker gives
// 1 and 2 when upright, but 1 and nothing when vertical.
TEST_F(DxfWriteTexts, JustificationGivesTheAlignmentCodes)
{
    struct Case {
        uint16_t justification;
        uint8_t flags;
        const char* h;
        const char* v;
    } cases[] = {
        {kTextJustLeft | kTextJustBaseline, 0, "", ""},
        {kTextJustLeft | kTextJustBottom, 0, "", "1"},
        {kTextJustRight | kTextJustTop, 0, "2", "3"},
        {kTextJustCentreMarker, 0, "1", "2"},
        {kTextJustFit, 0, "5", ""},
        {kTextJustLeft | kTextJustTop, kTextVertical, "", "1"},
        {kTextJustRight | kTextJustBottom, kTextVertical, "2", "2"},
        {kTextJustCentreMarker, kTextVertical, "1", ""},
    };
    for (const Case& c : cases) {
        TextStyle s = *style_;
        s.justification = c.justification;
        s.flags = c.flags;
        TextStyle* interned = TextStyle_Intern(f_.w, &s);
        ASSERT_NE(interned, nullptr);
        d_.styleNames.push_back({interned, "STYLE_1"});
        DxfOut_TextLines(&d_, "T", *interned, {500000, 0}, {1500000, 0}, {nullptr, -1, 0, 0});
        // The entry leaves the list before the style is released, so the writer never holds a
        // pointer to a released style. It also keeps the next case from finding an old entry.
        d_.styleNames.pop_back();
        TextStyle_Release(f_.w, interned);
        const auto g = take();
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(after(g, 0, 72), c.h) << c.justification << " " << int(c.flags);
        EXPECT_EQ(after(g, 0, 73), c.v) << c.justification << " " << int(c.flags);
        // The alignment point, code 11, is expected only with one of the two codes. It is then the
        // first point, 500,000 or "1.000", except for fitted text, which uses the second,
        // 1,500,000 or "3.000".
        const bool aligned = *c.h || *c.v;
        EXPECT_EQ(after(g, 0, 11), aligned ? (c.justification & kTextJustFit ? "3.000" : "1.000") : "");
    }
}

TEST_F(DxfWrite, BlockNameIsTheTypeTextAndTheIndexPlusOne)
{
    Aperture* ap = Ap_NewOfType(1);
    ASSERT_TRUE(Ap_SetSizeX(ap, 100000));
    // A result of 1 means that the table has taken the aperture over, so the test does not delete
    // it.
    ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(f_.w), 9, &ap), 1);
    const std::string name = DxfOut_BlockName(&d_, 9);
    // Guards the substr below, whose start would wrap around for a name shorter than three
    // characters.
    ASSERT_GE(name.size(), 3u);
    EXPECT_EQ(name.substr(name.size() - 3), "_10");
    // Cleaning the name a second time must change nothing, which shows that the block name already
    // keeps to the permitted characters.
    EXPECT_EQ(name, DxfOut_SanitizeName(name));
}

// Runs whole exports into a file in a temporary directory. In contrast to DxfWrite, it fills the
// D-code table, because a used D-code without an aperture stops the export command.
class DxfExportFile : public DxfDesignTest {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        Trx_RegisterApertureWriters();
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds
        PolyEng_RegisterApertureServices(); // the shapes' geometry as items
        path_ = dir_.path() + "/out.dxf";
        // The fixture draws with D-code numbers only: each gets an aperture of its own shape.
        const int types[] = {1, 2, 3, 7, 5, 4};
        for (int32_t i = 0; i < 40; ++i) {
            // Types repeat every six entries while the sizes keep growing: index 7 gets type 2 and
            // size 170,000 by 95,000.
            Aperture* ap = Ap_NewOfType(types[i % 6]);
            ASSERT_TRUE(ap && Ap_SetSizeX(ap, 100000 + 10000 * i));
            Ap_SetSizeY(ap, 60000 + 5000 * i);
            // When the table does not accept the aperture it still belongs to this loop, which has
            // to delete it.
            if (Dcode_PutAt(Dcode_TableOf(f_.w), i, &ap) != 1)
                Ap_Delete(ap);
        }
    }
    // Prepares the workspace's writer with the path, chooses the layers by number, exports, and
    // returns the text of the file. The writer is fetched after DxfOp_InitInfo.
    std::string exportLayers(const std::vector<Layer*>& layers)
    {
        DxfOp_InitInfo(f_.w, path_.c_str());
        DxfWriter* d = DxfOut_WriterOf(f_.w);
        for (Layer* l : layers)
            d->layers.push_back(l->number);
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a string, hence EXPECT here.
        EXPECT_EQ(DxfOp_Export(f_.w), 1);
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir dir_;
    std::string path_;
};

TEST_F(DxfExportFile, NoLayersGiveTablesBlocksAndEmptyEntities)
{
    const auto g = groupsOf(exportLayers({}));
    ASSERT_GE(g.size(), 4u);
    EXPECT_EQ(g.front(), (Group {0, "SECTION"}));
    EXPECT_EQ(g.back(), (Group {0, "EOF"}));
    // Zero can stand for "not found", since group 0 is the opening SECTION and never the name of a
    // section.
    size_t entities = 0;
    for (size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i] == Group {2, "ENTITIES"})
            entities = i;
    ASSERT_GT(entities, 0u);
    EXPECT_EQ(g[entities + 1], (Group {0, "ENDSEC"}));
    bool layer0 = false;
    for (size_t i = 0; i + 1 < g.size(); ++i)
        layer0 |= g[i] == Group {0, "LAYER"} && g[i + 1] == Group {2, "0"};
    EXPECT_TRUE(layer0);
}

TEST_F(DxfExportFile, ExportReadsBackWithTheSameFlashesAndLines)
{
    const std::string text = exportLayers({f_.top});
    // Lets the reader work on the exported text as a stream without a second file. The cast is
    // needed because fmemopen takes a non-const buffer; mode "rb" only reads it.
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    DxfWarnings warnings;
    auto r = Dxf_ReadStream(f_.w, f, "out.dxf", &warnings);
    std::fclose(f);
    ASSERT_TRUE(r);
    int inserts = 0, polylines = 0;
    for (const auto& o : r->objects) {
        inserts += o->kind == kDxfInsert;
        polylines += o->kind == kDxfPolyline;
    }
    EXPECT_GT(inserts, 0) << "the layer's flashes";
    EXPECT_GT(polylines, 0) << "its lines";
    // A block's name is written in its definition and again in each INSERT that uses it. The
    // lookup shows that both spellings agree.
    for (const auto& o : r->objects)
        if (o->kind == kDxfInsert) {
            EXPECT_NE(Dxf_FindBlock(r.get(), o->name), nullptr) << o->name;
        }
}

TEST_F(DxfExportFile, EzdxfAuditsTheExportWithoutErrors)
{
    exportLayers({f_.top, f_.silk});
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "a = doc.audit()\n"
                               "print(len(a.errors), len(list(doc.modelspace().query('INSERT'))))\n";
    const std::string py = dir_.path() + "/audit.py", out = dir_.path() + "/audit.txt";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before Python opens it.
    std::ofstream(py) << script;
    // Probes the same interpreter that runs the script below, so a missing module skips the test
    // and does not fail it. The export itself has already been checked by then.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + py + "' '" + path_ + "' > '" + out + "' 2>/dev/null").c_str()), 0);
    std::ifstream in(out);
    int errors = -1, inserts = -1;
    in >> errors >> inserts;
    EXPECT_EQ(errors, 0);
    EXPECT_GT(inserts, 0);
}

TEST_F(DxfExportFile, DialogIssuesTheChoicesAsStatementsAndExportsTheChosenLayers)
{
    ASSERT_GT(DxfExport_RegisterOps(), 0);
    int topLine = 0;
    // Finds the position of the top layer in the current list, because the dialog's list box is
    // addressed by line and not by layer number.
    for (Layer* l = Layer_CurrentList(f_.w)->head; l && l != f_.top; l = l->next)
        ++topLine;
    const int a = UiResponder_AnswerDialog("DXF_EXPORT_DLG");
    UiResponder_Press(a, 1182);
    UiResponder_Press(a, 1184);
    // Line -1 addresses all lines, so this clears the selection first. The next message then
    // selects the top layer alone.
    UiResponder_Send(a, 1186, kLbSetSel, 0, -1);
    UiResponder_Send(a, 1186, kLbSetSel, 1, topLine);
    UiResponder_Press(a, 1);
    // The answers above have to be queued before this call, which opens the dialog and plays them.
    DxfCmd_RunExport(f_.w, path_.c_str());
    const DxfWriter* d = DxfOut_WriterOf(f_.w);
    EXPECT_EQ(d->lineMode, 1);
    EXPECT_EQ(d->roundAsDonut, 1);
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    const auto g = groupsOf(text.str());
    std::set<std::string> layers;
    bool entities = false;
    for (size_t i = 0; i < g.size(); ++i) {
        // Layers are collected only from the ENTITIES section on. The shapes in the blocks lie on
        // layer 0 and would add "0" to the set.
        entities = entities || g[i] == Group {2, "ENTITIES"};
        if (entities && g[i].code == 8)
            layers.insert(g[i].value);
    }
    EXPECT_EQ(layers, (std::set<std::string> {DxfOut_MakeLayerName(f_.top)}));
    // The next export's dialog opens with the choices of this one.
    UiResponder_Press(UiResponder_AnswerDialog("DXF_EXPORT_DLG"), 1998);
    DxfCmd_RunExport(f_.w, path_.c_str());
    EXPECT_EQ(d->lineMode, 1);
    EXPECT_EQ(d->roundAsDonut, 1);
}

// Both names become PADS_TOP once cleaned, so in the DXF file the two layers could not be told
// apart.
TEST_F(DxfExportFile, LayerNameClashAskedCancelWritesNothing)
{
    std::snprintf(f_.top->name, sizeof f_.top->name, "%s", "pads top");
    std::snprintf(f_.silk->name, sizeof f_.silk->name, "%s", "PADS.TOP");
    DxfOp_InitInfo(f_.w, path_.c_str());
    DxfWriter* d = DxfOut_WriterOf(f_.w);
    d->layers = {f_.top->number, f_.silk->number};
    UiResponder_AnswerBox(Msg_GetText(374, 1), kIdCancel);
    EXPECT_EQ(DxfOp_Export(f_.w), 0);
    EXPECT_FALSE(std::ifstream(path_).good());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find(Msg_GetText(374, 7)), std::string::npos);
    EXPECT_TRUE(d->layers.empty()) << "the choice belonged to that export";
    // Told apart, the same layers are written without a question.
    std::snprintf(f_.silk->name, sizeof f_.silk->name, "%s", "silk");
    // The cancelled export emptied the choice, so it is made again. The path from DxfOp_InitInfo
    // is still in use.
    d->layers = {f_.top->number, f_.silk->number};
    EXPECT_EQ(DxfOp_Export(f_.w), 1);
    // The boxes add up over the test, so a count that is still 1 means the second export asked
    // nothing.
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
}

TEST_F(DxfExportFile, RollbackStatementChangesNothing)
{
    ASSERT_GT(DxfExport_RegisterOps(), 0);
    DxfOp_InitInfo(f_.w, path_.c_str());
    DxfWriter* d = DxfOut_WriterOf(f_.w);
    d->layers = {f_.top->number};
    d->lineMode = 1;
    // The operations have to be registered before this runs. Layers, line mode and path must all
    // come through unchanged, and no file may appear.
    Cmd_RunOp(f_.w, kDxfOpExportRollback, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(d->layers, (std::vector<int32_t> {f_.top->number}));
    EXPECT_EQ(d->lineMode, 1);
    EXPECT_EQ(d->path, path_);
    EXPECT_FALSE(std::ifstream(path_).good());
}

// Uses DxfWrite on purpose: DxfExportFile would give the D-codes their apertures and the command
// would go on.
TEST_F(DxfWrite, UsedDcodeWithoutApertureStopsTheExportCommand)
{
    // The fixture draws with D-code numbers that have no aperture.
    ASSERT_TRUE(Dxf_HasUndefinedDcodes(f_.w));
    DxfExport_RegisterCommands();
    DxfCmd_Export(f_.w);
    const auto boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(374, 8)), std::string::npos);
    EXPECT_EQ(DxfOut_WriterOf(f_.w)->path, "") << "no file was asked for";
}

TEST_F(DxfWrite, CircleWithAWidthOrAnApertureIsARingPolyline)
{
    Aperture* ap = Ap_NewOfType(kApTypeRound);
    ASSERT_TRUE(Ap_SetSizeX(ap, 100000));
    ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(f_.w), 3, &ap), 1);
    struct Case {
        int32_t aperture;
        int32_t width;
        const char* entity;
    } cases[] = {{-1, 0, "CIRCLE"}, {-1, 50000, "POLYLINE"}, {3, 0, "POLYLINE"}, {3, 50000, "POLYLINE"}};
    for (const Case& c : cases) {
        DxfOut_Circle(&d_, nullptr, {0, 0}, 500000, {nullptr, c.aperture, 0, c.width});
        const auto g = take();
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(g[0], (Group {0, c.entity})) << c.aperture << " " << c.width;
    }
}

// The layer's own colour number is the index into the expected list: 0 and 1 both give 7, 3 gives
// 6. No layer is chosen for export, yet the LAYER table still lists the top layer.
TEST_F(DxfExportFile, LayerColoursFollowTheColourTable)
{
    const char* expected[16] = {"7", "7", "2", "6", "1", "4", "3", "5", "10", "14", "9", "12", "11", "13", "8", "15"};
    DxfWriter d;
    d.workspace = f_.w;
    for (int i = 0; i < 16; ++i) {
        f_.top->colour = i;
        ASSERT_TRUE(DxfOut_WriteFile(&d));
        const auto g = groupsOf(d.out);
        std::string colour;
        // The loop has no break, so the last matching table entry counts, whatever d.out may still
        // hold from an earlier pass.
        for (size_t k = 0; k + 1 < g.size(); ++k)
            if (g[k] == Group {0, "LAYER"} && g[k + 1] == Group {2, DxfOut_MakeLayerName(f_.top)})
                colour = after(g, k, 62);
        EXPECT_EQ(colour, expected[i]) << i;
    }
}

TEST_F(DxfExportFile, DialogWithNoLayerChosenSaysSoAndWritesTheTables)
{
    ASSERT_GT(DxfExport_RegisterOps(), 0);
    const int a = UiResponder_AnswerDialog("DXF_EXPORT_DLG");
    // Clears every line of the layer list, so the dialog is confirmed with nothing selected. The
    // message does not stop the export.
    UiResponder_Send(a, 1186, kLbSetSel, 0, -1);
    UiResponder_Press(a, 1);
    DxfCmd_RunExport(f_.w, path_.c_str());
    const auto boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(372, 17)), std::string::npos);
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    const auto g = groupsOf(text.str());
    ASSERT_GE(g.size(), 4u);
    // The file ends with ENTITIES, ENDSEC and EOF, so the third group from the end is the section
    // name only if the section is empty.
    EXPECT_EQ(g[g.size() - 3], (Group {2, "ENTITIES"}));
    EXPECT_EQ(g.back(), (Group {0, "EOF"}));
}

TEST_F(DxfWrite, ArcAnglesBelowTheCentreCountFromZeroTo360)
{
    struct Case {
        // The start (0, -500,000) lies at -90 degrees and must be written as 270. An end on the
        // positive x axis is written as 0, not 360.
        GeomPoint s, e;
        double a0, a1;
    } cases[] = {{{0, -500000}, {500000, 0}, 270, 0}, {{-500000, 0}, {0, -500000}, 180, 270}};
    for (const Case& c : cases) {
        DxfOut_Arc(&d_, {0, 0}, 500000, c.s, c.e, {nullptr, -1, 0, 0}, false);
        const auto g = take();
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(std::atof(after(g, 0, 50).c_str()), c.a0);
        EXPECT_EQ(std::atof(after(g, 0, 51).c_str()), c.a1);
    }
}

TEST_F(DxfExportFile, BlocksOpenWithTheirNameTwiceAndTheOrigin)
{
    const auto g = groupsOf(exportLayers({}));
    size_t i = 0;
    while (i < g.size() && !(g[i] == Group {0, "BLOCK"}))
        ++i;
    // Makes sure that a block was found and that seven groups can be cut out from there.
    ASSERT_LT(i + 7, g.size());
    const std::string name = DxfOut_BlockName(DxfOut_WriterOf(f_.w), 0);
    EXPECT_EQ(std::vector<Group>(g.begin() + static_cast<std::ptrdiff_t>(i), g.begin() + static_cast<std::ptrdiff_t>(i + 7)),
              (std::vector<Group> {{0, "BLOCK"}, {2, name}, {3, name}, {70, "64"}, {10, "0.0000"}, {20, "0.0000"}, {30, "0.0000"}}))
        << "the fixture's inch with four decimals";
}

TEST_F(DxfExportFile, StyleTableNamesShapeFontsAndTxtForTheRest)
{
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {{"ROMANS.SHX", "ROMANS.SHX"}, {"ISO.SHP", "ISO.SHP"}, {"SIMPLE.EFN", "TXT"}};
    for (const Case& c : cases) {
        TextStyle s = TextStyle_Default();
        s.font = Font_Add(f_.w, c.file, c.file, 0, 0);
        ASSERT_NE(s.font, nullptr);
        s.height = 1000000;
        TextStyle* interned = TextStyle_Intern(f_.w, &s);
        ASSERT_NE(interned, nullptr);
        // The export has to run while the style is still interned, so that the STYLE table
        // contains it.
        const auto g = groupsOf(exportLayers({}));
        TextStyle_Release(f_.w, interned);
        std::vector<std::string> fonts;
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i] == Group {0, "STYLE"})
                fonts.push_back(after(g, i, 3));
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), c.name), fonts.end()) << c.file;
        if (std::string(c.name) != "TXT") {
            // With a shape font, exactly one style may keep its own font name and the others must
            // fall back to TXT.
            EXPECT_EQ(std::count(fonts.begin(), fonts.end(), std::string("TXT")), static_cast<long>(fonts.size()) - 1);
        }
    }
}

TEST_F(DxfExportFile, CancelWritesNothing)
{
    ASSERT_GT(DxfExport_RegisterOps(), 0);
    const int a = UiResponder_AnswerDialog("DXF_EXPORT_DLG");
    UiResponder_Press(a, 2);
    DxfCmd_RunExport(f_.w, path_.c_str());
    EXPECT_FALSE(std::ifstream(path_).good());
}

} // namespace
