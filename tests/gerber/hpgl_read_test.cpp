// The HP-GL reader: parameter syntax, recognition, pen moves and pen apertures, arcs and circles,
// polygon fills with voids, wedges, scaling, the recentring and scaled second read, the import
// operation, and files refused with the design unchanged.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "apertures/dcode_plain.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/hpgl_read.h"
#include "gerber/internal/hpgl_state.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"

namespace {

std::string hpglPath(const char* name) { return Test_DataPath("/hpgl/") + name; }

// HP-GL has 1016 plotter units to the inch and the expected coordinates use 100,000 file units to
// the inch, so an inch is 100,000 * 127 = 12,700,000 internal units. Every literal coordinate and
// diameter below follows from this ratio.
constexpr int32_t kFileUnit = 127; // internal units

} // namespace

class HpglReadTest : public GbrDesignTest {
protected:
    // The responder is emptied once the base fixture is up and emptied again before it goes down.
    // Tests here compare UiResponder_DefaultCount() with fixed numbers and queue dialog answers,
    // so an answer left over from one test would change the outcome of the next.
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        GbrDesignTest::TearDown();
    }
    // Reads a plot held in memory, so a test can state its whole input in one literal. The length
    // is passed explicitly, and the helper that opened the file also closes it; the reader's
    // result comes back untouched for the caller to compare.
    int readText(const std::string& text)
    {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        int r = Hpgl_ReadSource(w, file, 0, 0);
        GbrFile_Close(file);
        return r;
    }
    HpglProbeResult probeText(const std::string& text)
    {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        // Zeroed first, so a field the probe leaves alone reads as 0 in the comparison.
        HpglProbeResult out{};
        Hpgl_ProbeSource(w, file, &out);
        GbrFile_Close(file);
        return out;
    }
    std::vector<std::string> objects() const { return objectsOn(layer); }
    // Builds the text objectsOn() gives for a stroked path. The aperture appears as its table
    // index, so the D-code goes through dcodeIndex() first. The points string has to begin with a
    // blank, as the results of pt() do.
    std::string line(int dcode, const std::string& points) const
    {
        return "ap" + std::to_string(dcodeIndex(dcode)) + " tag0 LINE" + points;
    }
    // Turns a plotter point into the internal coordinates expected of the reader. The order
    // matters: the value is rounded to a whole file unit first and multiplied by 127 after, so 100
    // plotter units give 9842.52, then 9843, then 1,250,061. Rounding after the multiplication
    // would give 1,250,000 and match nothing.
    static std::string pt(int32_t plotX, int32_t plotY)
    {
        auto conv = [](int32_t v) {
            const double f = v * 100000.0 / 1016.0;
            // The cast truncates toward zero, so a negative value is negated, rounded and negated
            // back. This makes the rounding symmetric: -100 plotter units give -9843, where adding
            // 0.5 directly would give -9842.
            return static_cast<int32_t>(f < 0 ? -static_cast<int64_t>(-f + 0.5) : static_cast<int64_t>(f + 0.5)) *
                   kFileUnit;
        };
        return " " + std::to_string(conv(plotX)) + "," + std::to_string(conv(plotY));
    }
};

// Parameters: what a command's parameter list reads as.
struct ParamCase {
    const char* text;
    std::vector<double> values;
    const char* fault;
};

// Runs on the bare parameter reader, without the design fixture: a Reader with a stream is all
// readParams() is given here.
class HpglParamTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(HpglParamTest, ReadsParameters)
{
    const ParamCase& c = GetParam();
    hpgl::Reader r;
    const std::string text = c.text;
    r.stream = GbrFile_FromMemory(text.data(), text.size());
    hpgl::Params p;
    hpgl::readParams(&r, &p);
    GbrFile_Close(r.stream);
    std::vector<double> got;
    for (const hpgl::Param& q : p)
        got.push_back(q.value);
    // Compares the number of values as well as the values, so a dropped or split number shows up.
    // The clamp limits in the table are 2^30 - 1 and -2^30.
    EXPECT_EQ(got, c.values) << c.fault;
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, HpglParamTest,
    ::testing::Values(ParamCase{"10,10;PD20,20", {10, 10}, "the letter P ends the list"},
                      ParamCase{"1\r\n23", {123}, "control characters inside a number are dropped"},
                      ParamCase{"1-2", {1, -2}, "a sign after digits starts a new number"},
                      ParamCase{"-.5 +3", {-0.5, 3}, "signs and a leading decimal point"},
                      ParamCase{"99999999999,-99999999999", {1073741823, -1073741824}, "numbers are clamped"},
                      ParamCase{"+.,-", {}, "a number text without a digit is dropped"},
                      ParamCase{"\"AB\"7", {1, 7}, "a quoted text reads as 1.0"}));

TEST(HpglParams, LongQuotedTextKeeps159AndReadsOnFrom161)
{
    // 200 characters of digits: 159 kept, the 160th lost, the rest read as one number.
    std::string text = "\"" + std::string(159, 'a') + "x" + std::string(10, '5') + "\"";
    hpgl::Reader r;
    r.stream = GbrFile_FromMemory(text.data(), text.size());
    hpgl::Params p;
    hpgl::readParams(&r, &p);
    GbrFile_Close(r.stream);
    // A lower bound, because the closing quote still follows the digits and the test leaves open
    // what it yields. It has to be an ASSERT, since the lines below index the first two entries.
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0].text, std::string(159, 'a'));
    // The ten fives form 5555555555, well above the limit of 1073741823. A reader that kept the
    // lost character or skipped too far would give another value or no number at all.
    EXPECT_EQ(p[1].value, 1073741823.0) << "the digits after the lost character form a (clamped) number";
}

// Recognition: the probe's kind and flags.
struct ProbeCase {
    const char* text;
    // 0 is a file the reader does not recognise, 1 is HP-GL and 2 is HP-GL/2.
    int kind;
    int needsSheet;
    const char* why;
};

// The fixture already brings in the googletest base class, so the parameter comes through
// WithParamInterface. TestWithParam would add a second Test base and make the class ambiguous. The
// other parameterised fixtures that need a design are built the same way.
class HpglProbeTest : public HpglReadTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(HpglProbeTest, Recognises)
{
    const ProbeCase& c = GetParam();
    const HpglProbeResult r = probeText(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.why;
    EXPECT_EQ(r.needsSheetSize, c.needsSheet) << c.why;
    EXPECT_TRUE(objects().empty()) << "a probe draws nothing";
}

// Rows are best read in pairs that differ in one thing. The first two differ by "PD;" alone, which
// turns kind 0 into kind 1; the two SC rows differ by the IP command, which clears the need for a
// sheet size. Keep that when adding rows, so a failure points at one rule.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HpglProbeTest,
    ::testing::Values(ProbeCase{"IN;PU;PA100,100;", 0, 0, "no pen-down command"},
                      ProbeCase{"IN;PU;PA100,100;PD;", 1, 0, "plain HP-GL"},
                      ProbeCase{"\033%0BIN;PU;PA100,100;PD;", 2, 0, "HP-GL/2 entered from PCL"},
                      ProbeCase{"IN;PU;PA100,100;PD;P5", 0, 0, "a single letter before a digit is foreign"},
                      ProbeCase{"IN;SC0,10,0,10;PU;PA1,1;PD;", 1, 1, "scales without IP"},
                      ProbeCase{"IN;IP0,0,100,100;SC0,10,0,10;PU;PA1,1;PD;", 1, 0, "IP gives the sheet"},
                      ProbeCase{"IN;PU;PA1,1;PD;EA5;", 0, 0, "a rectangle with one parameter is foreign"}));

TEST_F(HpglReadTest, PenMovesDrawOnePathPerPenDownWithPenApertures)
{
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("pen_moves.plt").c_str(), 0, 0), kHpglReadOk);
    // Pen 1 (11 plotter units) lands on D10, pen 2 (12) on D11.
    EXPECT_EQ(Dcode_GetSizeX(table, dcodeIndex(10)), 137541);
    EXPECT_EQ(Dcode_GetSizeX(table, dcodeIndex(11)), 149987);
    const std::vector<std::string> want = {
        line(10, pt(0, 0) + pt(100, 0) + pt(100, 100) + pt(0, 100) + pt(0, 0)),
        line(10, pt(200, 200) + pt(300, 200)),
        line(11, pt(0, 500) + pt(100, 500)),
    };
    std::vector<std::string> sorted = want;
    // objects() gives its strings in sorted order, not in drawing order, so the expected list is
    // sorted the same way before the comparison.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(objects(), sorted);
}

// Sets a photoplotter format of its own before the read and expects the same three values
// afterwards. A read that left its working format behind would change how the next photoplotter
// file is interpreted.
TEST_F(HpglReadTest, PhotoplotterFormatIsRestoredAfterTheRead)
{
    Fmt_SetUnits(w, kMachinePhotoplotter, 1);
    Fmt_SetDigits(w, kMachinePhotoplotter, 3, 3);
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("pen_moves.plt").c_str(), 0, 0), kHpglReadOk);
    EXPECT_EQ(w->settings->machineUnit[0], 1);
    EXPECT_EQ(w->settings->machineIntDigits[0], 3);
    EXPECT_EQ(w->settings->machineDecDigits[0], 3);
}

TEST_F(HpglReadTest, ArcsAndCirclesKeepTheirCentresAndTheCurrentPoint)
{
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("arcs_circles.plt").c_str(), 0, 0), kHpglReadOk);
    const std::vector<std::string> got = objects();
    // AA with 720 degrees is one full circle around (1000, 1100); CI 100 draws a full circle with
    // the pen up around (2000, 2000); AR -90 is a clockwise quarter arc.
    int circles = 0, arcs = 0;
    for (const std::string& s : got) {
        // Each comparison adds 0 or 1. "ARC" does not occur inside "CIRC", so a circle is not
        // counted as an arc as well.
        circles += s.find("CIRC") != std::string::npos;
        arcs += s.find("ARC") != std::string::npos;
    }
    EXPECT_EQ(circles, 2) << ::testing::PrintToString(got);
    EXPECT_EQ(arcs, 1) << ::testing::PrintToString(got);
    bool found1 = false, found2 = false;
    for (const std::string& s : got) {
        // Searches for the centre directly after the word CIRC, because the radius follows it in
        // the string. The two flags are independent of the order in which the circles are listed.
        found1 = found1 || s.find("CIRC" + pt(1000, 1100)) != std::string::npos;
        found2 = found2 || s.find("CIRC" + pt(2000, 2000)) != std::string::npos;
    }
    EXPECT_TRUE(found1) << ::testing::PrintToString(got);
    EXPECT_TRUE(found2) << ::testing::PrintToString(got);
}

TEST_F(HpglReadTest, PolygonInsidePolygonBecomesItsVoid)
{
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("polygon_void.plt").c_str(), 0, 0), kHpglReadOk);
    const std::vector<std::string> got = objects();
    // One object is half of the proof: an inner polygon drawn by itself would make two. The other
    // half is the void count in the text of that object.
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    EXPECT_NE(got[0].find("POLY"), std::string::npos);
    EXPECT_NE(got[0].find("voids1"), std::string::npos) << got[0];
}

struct WedgeCase {
    const char* text;
    const char* kind;
};

class HpglWedgeTest : public HpglReadTest, public ::testing::WithParamInterface<WedgeCase> {};

TEST_P(HpglWedgeTest, WedgeIsFlashedOnlyWhenFull)
{
    ASSERT_EQ(readText(GetParam().text), kHpglReadOk);
    const std::vector<std::string> got = objects();
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    EXPECT_NE(got[0].find(GetParam().kind), std::string::npos) << got[0];
}

// A sweep of 360 degrees closes the disc, so one aperture flash can stand for it; at 359 degrees
// the wedge has to be filled as a polygon. RA and EA take the same corner but differ in result: RA
// fills the rectangle and EA strokes its outline.
INSTANTIATE_TEST_SUITE_P(Shapes, HpglWedgeTest,
                         ::testing::Values(WedgeCase{"IN;SP1;PU1000,1000;WG100,0,360;", "FLASH"},
                                           WedgeCase{"IN;SP1;PU1000,1000;WG100,0,359;", "POLY"},
                                           WedgeCase{"IN;SP1;PU1000,1000;RA1100,1100;", "POLY"},
                                           WedgeCase{"IN;SP1;PU1000,1000;EA1100,1100;", "LINE"}));

TEST_F(HpglReadTest, FullWedgeFlashHasTheWedgeDiameter)
{
    ASSERT_EQ(readText("IN;SP1;PU1016,0;WG1016,0,360;"), kHpglReadOk);
    const std::vector<std::string> got = objects();
    ASSERT_EQ(got.size(), 1u);
    NetNode* n = Node_First(Node_DesignList(w));
    // The design's node list is not limited to the layer under test, so nodes of other layers are
    // stepped over. The loop ends with null if the layer has no flash, which the ASSERT catches
    // before the node is used.
    while (n && n->layer != layer)
        n = Node_Next(n);
    ASSERT_NE(n, nullptr);
    // WG takes a radius: 1016 plotter units are one inch, or 12,700,000 internal units, and the
    // aperture has to be twice that wide.
    EXPECT_EQ(Dcode_GetSizeX(table, n->aperture), 2 * 12700000); // a 2-inch disc
    EXPECT_EQ(n->x, 12700000);
}

TEST_F(HpglReadTest, ScalingMapsUserUnitsOntoP1P2)
{
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("scaled.plt").c_str(), 0, 0), kHpglReadOk);
    // User (10, 10) is plotter (1016, 1016): one inch.
    EXPECT_EQ(objects(), std::vector<std::string>{line(10, " 0,0 12700000,12700000")});
}

TEST_F(HpglReadTest, EncodedPolylineDrawsRelativeSteps)
{
    // 7-bit mode: "a" (97) is a terminator of value 2, an even value: +1. One relative pair (1, 1).
    ASSERT_EQ(readText("IN;SP1;PU0,0;PE7aa;"), kHpglReadOk);
    // One plotter unit is 98.43 file units, so the step is rounded to 98 and lands at 12,446
    // internal units on both axes.
    EXPECT_EQ(objects(), std::vector<std::string>{line(10, pt(0, 0) + pt(1, 1))});
}

TEST_F(HpglReadTest, TruncatedLabelIsRefusedAndTheDesignStaysAsItWas)
{
    // Taken before the read, because refusing a file has to leave the aperture table as it was,
    // not just the layer. An aperture added for a pen before the broken label would raise this
    // value.
    const int32_t highest = table->highestDefined;
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("truncated_label.plt").c_str(), 0, 0), kHpglRefused);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(table->highestDefined, highest) << "no pen aperture was added";
    EXPECT_TRUE(noticed(989, 1));
}

// The fault caught: a file that could not be opened answered "read", so the import that named it
// was taken for done.
TEST_F(HpglReadTest, FileThatCannotBeOpenedIsAnErrorAndReadsNothing)
{
    EXPECT_EQ(Hpgl_ReadFile(w, hpglPath("no_such_file.plt").c_str(), 0, 0), kHpglCannotOpen);
    EXPECT_TRUE(objects().empty());
    // No answer was queued, so the one box shown is counted as answered by default.
    EXPECT_EQ(UiResponder_DefaultCount(), 1) << "the error box";
}

struct TruncatedCase {
    const char* text;
    const char* where;
};

// Each row completes a stroke with PD0,0,10,10 before the text breaks off. The empty layer
// therefore shows that strokes already read are taken back, not merely that reading stopped early.
class HpglTruncatedTest : public HpglReadTest, public ::testing::WithParamInterface<TruncatedCase> {};

TEST_P(HpglTruncatedTest, IsRefused)
{
    EXPECT_EQ(readText(GetParam().text), kHpglRefused) << GetParam().where;
    EXPECT_TRUE(objects().empty()) << GetParam().where;
}

// Every construct here lacks its end: the label its ETX, the quoted text its closing quote. In the
// PE row "?" is code 63, below the 7-bit terminators that start at 95, so the number is still open
// when the text ends.
INSTANTIATE_TEST_SUITE_P(Ends, HpglTruncatedTest,
                         ::testing::Values(TruncatedCase{"IN;PD0,0,10,10;LBabc", "a label"},
                                           TruncatedCase{"IN;PD0,0,10,10;AC\"quoted", "a quoted text"},
                                           TruncatedCase{"IN;PD0,0,10,10;PE7??", "an encoded number"},
                                           TruncatedCase{"IN;PD0,0,10,10;\033%0Abinary", "a PCL block"},
                                           TruncatedCase{"IN;PD0,0,10,10;BEGMF data", "a metafile section"}));

TEST_F(HpglReadTest, AbsurdValuesStayInRangeAndDoNotGrowTheTable)
{
    // Huge pen numbers, tiny windows and clamped numbers: the read ends without overflow.
    EXPECT_NE(readText("IN;SP1073741823;PD5,5;SC0,0.0000001,0,0.0000001;PA99999999,99999999;PD1,1;RO90;"), kHpglRefused);
    // A pen without a width is placed at index pen - 1, so a table that grew to fit pen 1073741823
    // would need over a thousand million entries.
    EXPECT_LT(table->capacity, 20000);
}

TEST_F(HpglReadTest, DrawingBeyondTheRangeIsReadAgainRecentredWithoutAQuestion)
{
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("beyond_range.plt").c_str(), 0, 0), kHpglReadOk);
    // The drawing is 889,764 file units wide, which fits once it is moved; its position alone is
    // out of range. Shifting keeps the size true, so there is nothing to ask the user.
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no scale question";
    const std::vector<std::string> got = objects();
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    // 60960 and 70000 plotter units are 6,000,000 and 6,889,764 file units; centre 6,444,882.
    EXPECT_EQ(got[0], line(10, " " + std::to_string(-444882 * kFileUnit) + ",0 " +
                                    std::to_string(444882 * kFileUnit) + ",0"));
}

TEST_F(HpglReadTest, SecondReadTakesAwayOnlyWhatTheFirstReadDrew)
{
    // The layer already holds a line and a flash: the recentred read replaces only its own draws.
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 1000, 0, 0);
    DrawAttr attr {layer, 0, 0, -1};
    ASSERT_NE(Item_CreateLine(w, Dsn_Items(w), path, &attr, nullptr, 1), nullptr);
    ASSERT_NE(Node_Create(w, Node_DesignList(w), 500, 500, layer, 0, nullptr, 1), nullptr);
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("beyond_range.plt").c_str(), 0, 0), kHpglReadOk);
    const std::vector<std::string> got = objects();
    // Two objects placed beforehand and one from the recentred read. A fourth would mean that the
    // first read's stroke was left behind, and fewer that the cleanup took objects it did not
    // draw.
    ASSERT_EQ(got.size(), 3u) << ::testing::PrintToString(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), line(10, " " + std::to_string(-444882 * kFileUnit) + ",0 " +
                                                              std::to_string(444882 * kFileUnit) + ",0")),
              1)
        << ::testing::PrintToString(got);
    EXPECT_EQ(std::count(got.begin(), got.end(), "ap0 tag0 LINE 0,0 1000,0"), 1) << ::testing::PrintToString(got);
}

TEST_F(HpglReadTest, ProbeLeavesTheUndoJournal)
{
    // Closes the open step, and the call after the deletion closes the next, so the deletion is a
    // step of its own. The probed text contains a stroke: a probe that got rid of its trial
    // drawing by undoing would risk taking this step back.
    Undo_EndStep(w);
    Item_Delete(w, Dsn_Items(w), f.line, 1);
    Undo_EndStep(w);
    ASSERT_EQ(Undo_CanUndo(w), 1);
    EXPECT_EQ(probeText("IN;PU;PA100,100;PD200,200;").kind, 1);
    EXPECT_EQ(Undo_CanUndo(w), 1) << "recognising a file takes nothing back from the journal";
}

TEST_F(HpglReadTest, OversizeDrawingIsScaledByTheAnsweredFactor)
{
    // 200 inches wide: the question proposes 2,814,960.5 / 20,000,000 = 0.140748; OK takes it.
    UiResponder_Press(UiResponder_AnswerDialog("hpglScaleDlg"), 1998);
    ASSERT_EQ(Hpgl_ReadFile(w, hpglPath("oversize.plt").c_str(), 0, 0), kHpglReadOk);
    const std::vector<std::string> got = objects();
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    // The factor is used as rounded to six decimals: 20,000,000 * 0.140748 = 2,814,960, and half
    // of that on either side of the centre is 1,407,480.
    EXPECT_EQ(got[0], line(10, " " + std::to_string(-1407480 * kFileUnit) + ",0 " +
                                    std::to_string(1407480 * kFileUnit) + ",0"));
}

// Cancelling differs from a refusal: the caller gets kHpglCancelled, yet the stroke from the first
// read stays on the layer. Code that treats every result other than kHpglReadOk as "nothing was
// drawn" would be wrong here.
TEST_F(HpglReadTest, DecliningTheScaleKeepsTheFirstReadAndReportsIt)
{
    UiResponder_Press(UiResponder_AnswerDialog("hpglScaleDlg"), 1999);
    EXPECT_EQ(Hpgl_ReadFile(w, hpglPath("oversize.plt").c_str(), 0, 0), kHpglCancelled);
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(HpglReadTest, ImportOperationNamesTheLayerAfterTheFile)
{
    // Registration comes first, because the dispatcher is then asked for the import by its number,
    // 10036. The operation gets the layer's number, not a pointer. The name keeps the file part of
    // the path, while fileName keeps the full path.
    Gbr_RegisterImportOps();
    const std::string path = hpglPath("pen_moves.plt");
    EXPECT_EQ(Cmd_DispatchOp(w, 10036, layer->number, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_STREQ(layer->name, "pen_moves.plt");
    EXPECT_STREQ(layer->fileName, path.c_str());
    EXPECT_EQ(objects().size(), 3u);
}

// The operation reads into the layer it names, whichever layer is current, and leaves the current
// one current.
TEST_F(HpglReadTest, ImportOperationReadsIntoItsLayerAndKeepsTheCurrentOne)
{
    Gbr_RegisterImportOps();
    Layer* other = Layer_GetOrCreate(w->layers, layer->number + 1);
    ASSERT_NE(other, nullptr);
    const std::string path = hpglPath("pen_moves.plt");
    EXPECT_EQ(Cmd_DispatchOp(w, 10036, other->number, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(objectsOn(other).size(), 3u);
    EXPECT_TRUE(objects().empty()) << "nothing on the current layer";
    EXPECT_EQ(w->drawAttr->layer, layer);
    EXPECT_STREQ(other->name, "pen_moves.plt");
    EXPECT_STRNE(layer->name, "pen_moves.plt");
    // Read alone, into a layer given or else the current one, the layer read into is current after.
    EXPECT_EQ(Hpgl_ReadFileInto(w, other, path.c_str(), 0, 0), kHpglReadOk);
    // Three objects from the operation and three from this read: reading into a layer that holds
    // data adds to it and does not replace it.
    EXPECT_EQ(objectsOn(other).size(), 6u);
    EXPECT_EQ(w->drawAttr->layer, other);
    // Without a file nothing is read and the layer keeps its name.
    EXPECT_EQ(Hpgl_ReadIntoCurrentLayer(w, nullptr, 0, 0), 1);
    EXPECT_STREQ(other->name, "pen_moves.plt");
}

// The read into the current layer fills that layer and names it after the file.
TEST_F(HpglReadTest, ReadIntoTheCurrentLayerNamesThatLayerAfterTheFile)
{
    const std::string path = hpglPath("pen_moves.plt");
    EXPECT_EQ(Hpgl_ReadIntoCurrentLayer(w, path.c_str(), 0, 0), 1);
    EXPECT_EQ(w->drawAttr->layer, layer);
    EXPECT_STREQ(layer->name, "pen_moves.plt");
    EXPECT_FALSE(objects().empty());
}

// Scaling and rotation: where a line from the first to the second point lands, in plotter units.
struct ScaleCase {
    const char* text;
    // Expected ends of the line in plotter units after scaling and rotation; pt() converts them,
    // so the rows stay free of internal units.
    int32_t x0, y0, x1, y1;
    const char* rule;
};

class HpglScaleTest : public HpglReadTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(HpglScaleTest, MapsUserUnits)
{
    const ScaleCase& c = GetParam();
    ASSERT_EQ(readText(c.text), kHpglReadOk);
    EXPECT_EQ(objects(), std::vector<std::string>{line(10, pt(c.x0, c.y0) + pt(c.x1, c.y1))}) << c.rule;
}

// In the isotropic row x allows 1000 / 100 = 10 plotter units per user unit and y allows 20. The
// smaller serves both, so y spans 100 user units and the extra 50 are split 25 to each side. In
// the RO row the plot turns about (5334, 0), which takes (x, y) to (5334 - y, x - 5334): (100, 0)
// lands on (5334, -5234).
INSTANTIATE_TEST_SUITE_P(
    Windows, HpglScaleTest,
    ::testing::Values(ScaleCase{"IN;IP0,0,1016,1016;SC0,10,0,10;PU0,0;PD10,10;", 0, 0, 1016, 1016, "anisotropic"},
                      ScaleCase{"IN;IP0,0,1000,1000;SC0,100,0,50,1;PU0,-25;PD100,75;", 0, 0, 1000, 1000,
                                "isotropic: y widened to -25..75"},
                      ScaleCase{"IN;IP0,0,1000,1000;SC0,10,0,10,2;PU0,0;PD10,10;", 0, 0, 100, 100,
                                "point factor: 10 plotter units a user unit"},
                      ScaleCase{"IN;IP0,0,1000,1000;SC0,10,0;PU0,0;PD10,10;", 0, 0, 10, 10,
                                "three parameters turn scaling off"},
                      ScaleCase{"IN;RO90;PU0,0;PD100,0;", 5334, -5334, 5334, -5234,
                                "RO 90 turns about half the plot size"},
                      ScaleCase{"IN;PR;PU10,10;PD5,5;", 10, 10, 15, 15, "relative points"}));

// Pen widths: the diameter of the aperture the first stroke uses.
struct PenCase {
    const char* text;
    int dcode;
    int32_t diameter;
    const char* rule;
};

class HpglPenTest : public HpglReadTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(HpglPenTest, GivesTheAperture)
{
    const PenCase& c = GetParam();
    ASSERT_EQ(readText(c.text), kHpglReadOk);
    const std::vector<std::string> got = objects();
    ASSERT_EQ(got.size(), 1u) << c.rule;
    // rfind() from position 0 tests whether the string starts with the text. The blank after the
    // index is part of it, so that "ap1" does not match "ap16".
    EXPECT_EQ(got[0].rfind("ap" + std::to_string(dcodeIndex(c.dcode)) + " ", 0), 0u) << c.rule << ": " << got[0];
    EXPECT_EQ(Dcode_GetSizeX(table, dcodeIndex(c.dcode)), c.diameter) << c.rule;
}

// Diameters are whole file units times 127. A width of 0.5 mm is 20 plotter units, or 1968.5 file
// units, rounded to 1969; 17 plotter units give 1673 and 0.35 mm, which is 14, gives 1378. Pen 7
// uses D16 because pen 1 starts at D10.
INSTANTIATE_TEST_SUITE_P(
    Widths, HpglPenTest,
    ::testing::Values(PenCase{"IN;PW0.5,1;SP1;PD0,0,10,0;", 10, 1969 * 127, "0.5 mm is 20 plotter units"},
                      PenCase{"IN;PW0,1;SP1;PD0,0,10,0;", 10, 98 * 127, "a width of 0 is 1 plotter unit"},
                      PenCase{"IN;SP7;PD0,0,10,0;", 16, 1673 * 127, "pen 7 keeps its reset width 17"},
                      PenCase{"IN;SP40;PD0,0,10,0;", ApBase_DcodeIndexToNumber(39), 1378 * 127,
                              "a pen without a width takes 0.35 mm, at index pen - 1"}));

TEST_F(HpglReadTest, LabelKeeps158CharactersAndDtRestoresEtx)
{
    const std::string label(200, 'x');
    // DT* makes the asterisk end labels, so the first label stops there although it is longer than
    // what is kept, and the characters beyond 158 are not read as commands. The second label ends
    // with ETX, which works only if the bare DT has put the default terminator back.
    ASSERT_EQ(readText("IN;SP1;PU100,100;DT*;LB" + label + "*DT;;LBok\003SI1,5;"), kHpglReadOk);
    std::vector<std::string> texts;
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer && (it->kind & kItemKindMask) == kItemText)
            texts.push_back(it->text.string);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(158, 'x'));
    EXPECT_EQ(texts[1], "ok");
    // SI caps the height at MaxTextHeight (2.54 cm when the setting is missing): 25.4 mm.
    EXPECT_LE(w->settings->textStyle.height, 12700000);
}

// Instruction rows: what the layer holds after the text.
struct InstructionCase {
    const char* text;
    // Has to be listed in sorted order, as objects() returns it: "ap-1" comes before "ap0", so a
    // polygon stands before the strokes. In these strings c, r, s and e are an arc's centre,
    // radius, start and end. The n of a polygon counts the closing point, so a triangle is n4 and
    // a rectangle n5.
    std::vector<std::string> objects;
    const char* fault;
};

class HpglInstructionTest : public HpglReadTest, public ::testing::WithParamInterface<InstructionCase> {};

// Compares the layer's complete contents with the row, so an extra object fails as surely as a
// missing or misplaced one.
TEST_P(HpglInstructionTest, Draws)
{
    ASSERT_EQ(readText(GetParam().text), kHpglReadOk);
    EXPECT_EQ(objects(), GetParam().objects) << GetParam().fault;
}

// 100 plotter units are 9,843 file units; the plot size of the default sheet is 10,500 plotter
// units (133,350,000 internal units) long.
INSTANTIATE_TEST_SUITE_P(
    Rows, HpglInstructionTest,
    ::testing::Values(
        InstructionCase{"IN;SP1;PU0,0;PD;AA0,100,90;",
                        {"ap0 tag0 ARC c0,1250061 r1250061 s0,0 e1250061,1250061"},
                        "a quarter arc counter-clockwise from the current point"},
        InstructionCase{"IN;SP1;RO180;PU0,0;PD;AA0,100,90;",
                        {"ap0 tag0 ARC c133350000,-1250061 r1250061 s133350000,0 e132099939,-1250061"},
                        "a turned plot keeps the arc's sense: the same quarter, not the other three"},
        InstructionCase{"IN;SP1;PU0,0;PD;AA0,100,720;", {"ap0 tag0 CIRC 0,1250061 r1250061"},
                        "720 degrees is one full circle"},
        InstructionCase{"IN;IP0,0,1016,1016;SC0,1,0,1;SP1;PU1,0;PM0;PD;AA0,0,-90;PD0,0,1,0;PM2;FP;",
                        {"ap-1 tag0 POLY n18 voids0"},
                        "a clockwise arc of a polygon keeps its chords in a window of one user unit"},
        InstructionCase{"IN;IP0,0,1016,1016;SC0,1,0,1;SP1;PU1,0;PM0;PD;AA0,0,90;PD0,0,1,0;PM2;FP;",
                        {"ap-1 tag0 POLY n18 voids0"}, "so does a counter-clockwise one"},
        InstructionCase{"IN;SP1;PU0,0;PM0;PD100,0,100,100,0,0;EA50,50;PM2;FP;",
                        {"ap-1 tag0 POLY n5 voids0", "ap0 tag0 LINE 0,0 0,624967 624967,624967 624967,0 0,0"},
                        "EA drops the triangle of the buffer: FP fills the rectangle EA left there"},
        InstructionCase{"IN;SP1;PU0,0;PE7>css;", {"ap0 tag0 LINE 0,0 31242,31242"},
                        "two fractional bits: 10 is 2.5 plotter units"},
        InstructionCase{"IN;SP1;PU0,0;PM-2;PD100,0;", {"ap0 tag0 LINE 0,0 1250061,0"},
                        "PM -2 is out of range and ignored: no polygon swallows the rest of the plot"},
        InstructionCase{"IN;SP1;PU0,0;PM3;PD100,0;", {"ap0 tag0 LINE 0,0 1250061,0"},
                        "so is PM 3, just above the range"},
        InstructionCase{"IN;SP1;PU0,0;PM0;PD100,0,100,100,0,0;PM-1;PM2;FP;", {"ap-1 tag0 POLY n4 voids0"},
                        "an ignored PM inside a polygon leaves the polygon open until PM 2"}));

TEST_F(HpglReadTest, PmOutOfRangeIsIgnoredWithOneNotice)
{
    ASSERT_EQ(readText("IN;SP1;PU0,0;PM-2;PD100,0;PM7;PD100,100;"), kHpglReadOk);
    // Ignoring PM also leaves the pen state alone: both PD moves join one path, where a polygon
    // opened or a pen lifted in between would change the count.
    EXPECT_EQ(objects().size(), 1u) << "one path past both";
    int notices = 0;
    for (const GbrNotice& n : Gbr_Notices(w))
        notices += n.module == hpgl::kHpglModule && n.number == 3;
    EXPECT_EQ(notices, 1);
}
