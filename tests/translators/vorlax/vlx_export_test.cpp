// The Vorlax export of small boards: the file's frame and fixed sections, the layer numbers, the
// library and components, the nets as node-and-segment networks, and Tessel's checks of the file.
#include <cstdlib>
#include <ctime>

#include "core/text_style_rec.h"
#include "model/font_rec.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "apertures/ap_triangle.h"
#include "model/units.h"
#include "translators/vorlax/vlx_syntax.h"
#include "translators/vorlax/vlx_export_support.h"

namespace {

// Checks the file's two ends: a line feed in front of the outermost form and no character after
// its closing parenthesis. The form therefore starts at index 1, and VlxTest_FormEnd, which gives
// the place just past a form, has to return the whole length. The opening compared is 41
// characters, line feeds included.
TEST_F(VlxBoard, FileStartsWithALineFeedAndEndsWithTheLastClosingParenthesis)
{
    buildBoard();
    const std::string text = exportVorlax();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    EXPECT_EQ(text.back(), ')');
    EXPECT_EQ(text.substr(0, 41), "\n(VORLAX\n  (FORMAT VORLAX 4 0)\n  (DESIGN\n");
    EXPECT_EQ(VlxTest_FormEnd(text, 1), text.size()); // one form, closed by the last character
    // exportVorlax leaves the file at path_, so Tessel reads the same output the string checks
    // saw. Both the exit status and an empty error stream are asked for, since a complaint need
    // not change the status.
    const ProgramRun run = tesselCheck(path_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// Copper layers are numbered from 1 in list order, with the bottom last at 4. The other layers
// that are written count from 51. The NC layer and the second layer of type 0 get no row, so eight
// layers made here give six rows.
TEST_F(VlxBoard, LayersTakeTheirNumbersByTypeAndTheDrillPairsSixtyAndSeventy)
{
    Ws_ClearDesign(w());
    makeLayer(0, 0, "TOP");
    makeLayer(1, 7, "SILK");
    Layer* plane = makeLayer(2, 2, "PLANE");
    makeLayer(3, 1, "INNER");
    makeLayer(4, 3, "BOTTOM");
    makeLayer(5, 12, "MASKB");
    makeLayer(6, kLayerTypeNc, "DRILL");
    makeLayer(7, 0, "TOP2");
    DrawAttr copper {plane, -1, 0, 0};
    // Two nets put copper on PLANE, which makes its usage SPLIT_PLANE. With one net there the same
    // layer type is written as POWER_PLANE, as the next test shows. Each net also gets a 10-mil
    // line on the top layer.
    for (const char* name : {"GND", "VCC"}) {
        Net* n = net(name);
        line(n->objects, n, Layer_FindType0(Layer_CurrentList(w())), 10 * kMil, {{0, 0}, {10 * kMil, 0}});
        Item* p = Item_AddPolygon(n->objects, Cadx_RectOutline(0, 100 * kMil, 100 * kMil, 0), &copper, 0, kPolyType2);
        ASSERT_NE(p, nullptr);
        p->layer = plane;
    }
    VlxExport e;
    e.w = w();
    // The numbering is run by itself on an export that has nothing but its workspace set, so the
    // rows can be read from e.layers without taking the file apart. A result of 0 means success
    // here.
    ASSERT_EQ(Vlx_NumberLayers(&e), 0);
    std::vector<std::string> rows;
    for (const VlxLayer& l : e.layers)
        rows.push_back(l.name + " " + std::to_string(l.number) + " " + l.usage);
    EXPECT_EQ(rows, (std::vector<std::string> {"TOP 1 ELECTRICAL", "PLANE 2 SPLIT_PLANE", "INNER 3 ELECTRICAL",
                                               "BOTTOM 4 ELECTRICAL", "SILK 51 SILKSCREEN", "MASKB 52 BOTTOM_RESIST"}));
    EXPECT_EQ(e.drawBase, 60);
    EXPECT_EQ(e.identBase, 70);
    const std::string text = exportVorlax();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("(LAYER L60 (NAME \"Drill Draw 1\") (ID 60)"), std::string::npos);
    EXPECT_NE(text.find("(LAYER L70 (NAME \"Drill Ident 1\") (ID 70)"), std::string::npos);
    // The closing quote is part of the searched text, so this looks for a written name that ends
    // in DRILL.
    EXPECT_EQ(text.find("DRILL\""), std::string::npos); // the NC layer
    EXPECT_EQ(text.find("TOP2"), std::string::npos);     // a second top layer
}

// One net on the plane has to show in three places that agree: the layer names the signal in
// PPSIGNAL, the signal itself is marked POWERSIGNAL, and the PLANE form refers back to it as S1.
TEST_F(VlxBoard, PlaneOfOneNetIsAPowerPlaneNamingItsSignal)
{
    twoPinBoard();
    Layer* plane = makeLayer(2, 2, "GNDPLANE");
    DrawAttr copper {plane, -1, 0, 0};
    Item* p = Item_AddPolygon(net_->objects, Cadx_RectOutline(0, 100 * kMil, 100 * kMil, 0), &copper, 0, kPolyType2);
    ASSERT_NE(p, nullptr);
    p->layer = plane;
    const std::string text = exportVorlax();
    EXPECT_NE(text.find("(LAYERUSAGE POWER_PLANE)"), std::string::npos);
    EXPECT_NE(text.find("(PPSIGNAL \"SIG\")"), std::string::npos);
    EXPECT_NE(text.find("(SIGNAL S1 (NAME \"SIG\")\n        (POWERSIGNAL))"), std::string::npos);
    EXPECT_NE(VlxTest_FormAt(text, "(PLANE NCU").find("(SIGNALREF S1)"), std::string::npos);
    const ProgramRun run = tesselCheck(path_);
    EXPECT_EQ(run.err, "");
}

// The pins sit at -50 and 50 mil, and the line runs exactly from one centre to the other. The
// route can then name the two pins directly, with no via or junction point between them.
TEST_F(VlxBoard, LineBetweenTwoPinCentresIsOneRouteJoiningBothPins)
{
    twoPinBoard();
    line(net_->objects, net_, top_, 10 * kMil, {{-50 * kMil, 0}, {50 * kMil, 0}});
    const std::string text = exportVorlax();
    const std::string n = VlxTest_FormAt(text, "(NET N1");
    EXPECT_EQ(VlxTest_Count(n, "(COMPPINREF"), 4u) << n; // two in the pin list, two in the route
    EXPECT_EQ(VlxTest_Count(n, "(VIA "), 0u);
    EXPECT_EQ(VlxTest_Count(n, "(JUNCPT"), 0u);
    EXPECT_EQ(VlxTest_Count(n, "(ROUTE"), 1u);
    EXPECT_NE(n.find("(JOINS\n          (COMPPINREF T1 (COMPREF C1))\n          (COMPPINREF T2 (COMPREF C1)))"),
              std::string::npos)
        << n;
    EXPECT_EQ(VlxTest_Count(VlxTest_FormAt(n, "(PATH"), "(PT"), 2u); // no end positions: the line ends at the centres
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// The line starts 10 workspace units to the right of the first pin's centre, still on its pad. The
// path must begin at the pin and then go to the real start: 10 units are 2 units of the file, so
// -127000 is followed by -126998.
TEST_F(VlxBoard, LineEndingOffThePinCentreOnItsPadCarriesThePinPosition)
{
    twoPinBoard();
    line(net_->objects, net_, top_, 10 * kMil, {{-50 * kMil + 10, 0}, {50 * kMil, 0}});
    const std::string text = exportVorlax();
    const std::string path = VlxTest_FormAt(VlxTest_FormAt(text, "(NET N1"), "(PATH");
    // VlxTest_Lines returns each match to the end of its text line, so the last entry also holds
    // the closing parentheses and the width. 10 mil at 2540 file units to the mil is 25400.
    EXPECT_EQ(VlxTest_Lines(path, "(PT"), (std::vector<std::string> {"(PT -127000 0)", "(PT -126998 0)", "(PT 127000 0)) (WIDTH 25400))"}))
        << path;
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// The net has two pins and a via at 200 mil in y, but no line. Nothing is routed, so each pin gets
// its own CONNECTION form, and both start from the via.
TEST_F(VlxBoard, ViaNoLineTouchesIsConnectedToTheFirstPinAndThenTheSecond)
{
    twoPinBoard();
    Pstk_AddVia(w(), net_->vias, 0, 200 * kMil, throughVia(), net_);
    const std::string text = exportVorlax();
    const std::string n = VlxTest_FormAt(text, "(NET N1");
    EXPECT_NE(VlxTest_FormAt(n, "(VIA V1").find("(DROPVIA)"), std::string::npos); // on no layer's copper
    EXPECT_EQ(VlxTest_Count(n, "(CONNECTION"), 2u) << n;
    EXPECT_NE(n.find("(CONNECTION\n        (JOINS\n          (VIAREF V1)\n          (COMPPINREF T1 (COMPREF C1))))"),
              std::string::npos)
        << n;
    EXPECT_NE(n.find("(CONNECTION\n        (JOINS\n          (VIAREF V1)\n          (COMPPINREF T2 (COMPREF C1))))"),
              std::string::npos)
        << n;
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// A net of fewer than two pins is not written as a NET. Its via still has to appear, so it becomes
// a component named VIA1, and its line becomes plain COPPER with no signal reference. The log
// names the net this happened to.
TEST_F(VlxBoard, ViaOfANetWithOnePinIsAComponentAndItsCopperHasNoSignal)
{
    PlacedComp* c = twoPinBoard();
    Net* lone = net("LONE");
    Pin* second = Comp_GetPins(c)->last;
    // The second pin is taken from the board's net before it joins LONE. Both nets are then left
    // with one pin, which is why the count of NET forms below is 0 and not 1.
    List_Remove(w(), net_->pins, List_GetTail(net_->pins));
    connect(lone, c, second);
    Pstk_AddVia(w(), lone->vias, 0, 200 * kMil, throughVia(), lone);
    line(lone->objects, lone, top_, 10 * kMil, {{50 * kMil, 0}, {0, 200 * kMil}});
    testing::internal::CaptureStderr();
    const std::string text = exportVorlax();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(VlxTest_Count(text, "(NET "), 0u);
    EXPECT_NE(text.find("(COMPONENT VC2 (NAME \"VIA1\")"), std::string::npos);
    const std::string copper = VlxTest_FormAt(text, "(COPPER NCU");
    EXPECT_NE(copper, "");
    EXPECT_EQ(copper.find("SIGNALREF"), std::string::npos);
    EXPECT_NE(log.find("LONE"), std::string::npos) << log;
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// One row of the orientation table: the rotation in degrees and the mirror code set on the
// component, and the exact LOCATION form expected for them.
struct OrientationCase {
    double rotation;
    int32_t mirror;
    const char* location;
};

TEST_F(VlxBoard, ComponentOrientationFollowsItsMirrorCode)
{
    // Mirror code 1 gives 180 minus the rotation and code 2 gives 360 minus it, so 30 becomes 150
    // or 330. An angle that comes out as 0 has no ORIENTATION form, as with 180 under code 1. A
    // fraction is cut off and not rounded: 270.9 is written as 270.
    const OrientationCase cases[] = {
        {0, 0, "(LOCATION\n        (POSITION (PT 0 0)))"},
        {30, 0, "(LOCATION\n        (ORIENTATION 30)\n        (POSITION (PT 0 0)))"},
        {30, 1, "(LOCATION\n        (MIRRORED)\n        (SIDE BOTTOM)\n        (ORIENTATION 150)\n        (POSITION (PT 0 0)))"},
        {30, 2, "(LOCATION\n        (MIRRORED)\n        (SIDE BOTTOM)\n        (ORIENTATION 330)\n        (POSITION (PT 0 0)))"},
        {180, 1, "(LOCATION\n        (MIRRORED)\n        (SIDE BOTTOM)\n        (POSITION (PT 0 0)))"},
        {270.9, 0, "(LOCATION\n        (ORIENTATION 270)\n        (POSITION (PT 0 0)))"},
    };
    for (const OrientationCase& k : cases) {
        PlacedComp* c = twoPinBoard();
        c->rotation = k.rotation;
        c->mirror = k.mirror;
        const std::string text = exportVorlax();
        EXPECT_EQ(VlxTest_FormAt(VlxTest_FormAt(text, "(COMPONENT C1"), "(LOCATION"), k.location) << k.rotation << " " << k.mirror;
    }
}

// The package comes from the shared part and the PART from the device name, so two components of
// one part with different device names give PAC1 once but PRT1 and PRT2. Both components can use
// the same alternate, ALT1.
TEST_F(VlxBoard, TwoDeviceNamesOfOnePartAreTwoPartsOfOnePackage)
{
    PlacedComp* c = twoPinBoard();
    Comp_SetDevname(c, "10uF");
    PlacedComp* d = Comp_Create(w(), Comp_DesignList(w()), c->part, 500 * kMil, 0, 0.0, 0, nullptr, nullptr);
    // Set in lower case on purpose of the check below: the component is expected under the name
    // C2, in capitals.
    Comp_SetRefdes(d, "c2");
    Comp_SetDevname(d, "1uF");
    Pin_Create(w(), d->pins, nullptr, -50 * kMil, 0, kPinSinglePad, round_, 0, "1");
    Pin_Create(w(), d->pins, nullptr, 50 * kMil, 0, kPinSinglePad, round_, 0, "2");
    const std::string text = exportVorlax();
    EXPECT_EQ(VlxTest_Count(text, "(PACKAGE PAC"), 1u);
    EXPECT_EQ(VlxTest_Lines(text, "(PART PRT"), (std::vector<std::string> {"(PART PRT1 (NAME \"10uF\")", "(PART PRT2 (NAME \"1uF\")"}));
    EXPECT_EQ(VlxTest_Count(text, "(PACKREF PAC1)"), 3u); // both parts and the alternate
    EXPECT_NE(text.find("(COMPONENT C2 (NAME \"C2\")\n      (COMPDEFN (PARTREF PRT2) (PACKALTREF ALT1))"), std::string::npos);
    EXPECT_NE(VlxTest_FormAt(text, "(PACKALT ALT1").find("(SYMDATA)"), std::string::npos); // a part without graphics
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// The file knows one metric and one imperial unit here. Mil and inch settings both have to give
// the inch form; a mil setting has no form of its own.
TEST_F(VlxBoard, UnitNamesMillimetresOnlyInMetric)
{
    twoPinBoard();
    for (int unit : {kUnitsMm, kUnitsMil, kUnitsInch}) {
        w()->settings->unit = unit;
        const std::string text = exportVorlax();
        EXPECT_NE(text.find(unit == kUnitsMm ? "(UNIT UN1 (NAME \"mm\")\n      (UNITTYPE METRIC)"
                                             : "(UNIT UN1 (NAME \"in\")\n      (UNITTYPE IMPERIAL)"),
                  std::string::npos)
            << unit;
    }
}

// A bare quote inside the name would end the string early and upset the parentheses after it. The
// net name A"B must reach the file with a backslash before the quote, and Tessel must accept it.
TEST_F(VlxBoard, NameWithAQuoteIsWrittenWithABackslash)
{
    twoPinBoard();
    Net_SetName(net_, "A\"B");
    const std::string text = exportVorlax();
    EXPECT_NE(text.find("(SIGNAL S1 (NAME \"A\\\"B\"))"), std::string::npos);
    EXPECT_EQ(tesselCheck(path_).err, "");
}

TEST_F(VlxBoard, PadCodesOfOneDrillShareItAndAPadCodeOverEveryCopperLayerIsAdded)
{
    twoPinBoard();
    const std::string text = exportVorlax();
    // The pins' pads are on the top only: one more pad code with the 26-mil drill, on both layers.
    const std::string extra = VlxTest_FormAt(text, "(PADCODE PC2");
    // 26 mil at 2540 file units to the mil is 66040. The two PADASSIGN forms counted below are the
    // same shape, PS1, once for each of the board's two copper layers.
    EXPECT_NE(extra.find("(DRILLSIZE 66040)"), std::string::npos) << extra;
    EXPECT_NE(extra.find("(DRILLLETTER \"A\")"), std::string::npos);
    EXPECT_EQ(VlxTest_Count(extra, "(PADASSIGN PS1"), 2u);
    EXPECT_NE(text.find("(VIAPADCODE PC2)"), std::string::npos);
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// A refused export must leave an existing file as it was, so the target is filled with "old" first
// and read again after both refusals. The first design has layers but no content; the second has
// content but its bottom layer has been given another type.
TEST_F(VlxBoard, EmptyDesignOrOneWithoutABottomLayerWritesNothing)
{
    Ws_ClearDesign(w());
    makeLayer(0, 0, "TOP");
    makeLayer(1, 3, "BOTTOM");
    const std::string target = dir_.file("kept.vlx");
    ASSERT_TRUE(Os_WriteFileAtomic(target.c_str(), "old", 3));
    testing::internal::CaptureStderr();
    // A refusal returns 0 here, while 0 from Vlx_WriteFile and Vlx_NumberLayers stands for success
    // in the other tests. The reason is found on the error stream, compared with the message table
    // so that a reworded message does not break the test.
    EXPECT_EQ(Vorlax_ExportFile(w(), target.c_str()), 0);
    const std::string empty = testing::internal::GetCapturedStderr();
    EXPECT_NE(empty.find(Msg_GetText(kVlxModule, kVlxEmptyDesign)), std::string::npos) << empty;
    twoPinBoard();
    Layer_SetType(bottom_, 7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vorlax_ExportFile(w(), target.c_str()), 0);
    const std::string layers = testing::internal::GetCapturedStderr();
    EXPECT_NE(layers.find(Msg_GetText(kVlxModule, kVlxNoTopBottom)), std::string::npos) << layers;
    std::string kept;
    Os_ReadFile(target.c_str(), kept);
    EXPECT_EQ(kept, "old");
}

} // namespace

namespace {

// The small board of the Voltrace tests written at a fixed time in UTC, against the file kept
// beside the tests (its layers L1, L2 and L51, the drill pair L60 and L70, its nets as routes).
// TRAZEL_VORLAX_GOLDEN=<path> writes the file there instead, to look at a change whole.
TEST_F(VlxBoard, SmallBoardIsWrittenAsTheKeptFile)
{
    buildBoard();
    const char* zone = std::getenv("TZ");
    // The value is copied into a string because setenv may replace the memory that getenv points
    // to. The pointer itself is used later just to tell a zone that was set from one that was not,
    // since an unset TZ must be unset again.
    const std::string saved = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string out = dir_.file("golden.vlx");
    FILE* f = std::fopen(out.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The time is passed in, not read from the clock, and the zone is UTC at this point. Without
    // both, the TIMESTAMP form would differ from run to run or from machine to machine.
    const int result = Vlx_WriteFile(w(), f, 1798761600); // 2027-01-01 00:00:00 UTC
    std::fclose(f);
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps the zone it last read, so it has to read the restored one. This happens
    // before the result is checked, so that a failed write does not leave UTC behind for later
    // tests.
    tzset();
    ASSERT_EQ(result, 0);
    std::string text, kept;
    Os_ReadFile(out.c_str(), text);
    if (const char* to = std::getenv("TRAZEL_VORLAX_GOLDEN")) {
        Os_WriteFileAtomic(to, text.data(), text.size());
        // GTEST_SKIP returns from the test, so a run that writes the file out is reported as
        // skipped and is not compared with the kept file.
        GTEST_SKIP() << "written to " << to;
    }
    ASSERT_TRUE(Os_ReadFile(Test_DataPath("/vorlax/small_board.vlx").c_str(), kept));
    EXPECT_EQ(text, kept);
    EXPECT_NE(text.find("(TIMESTAMP 2027 1 1 0 0 0)"), std::string::npos);
    std::vector<std::string> layers;
    // "(LAYER " is 7 characters, so the search for a space starts at the layer's name and the cut
    // falls just after it: "(LAYER L60 (NAME ..." becomes "(LAYER L60".
    for (const std::string& l : VlxTest_Lines(text, "(LAYER L"))
        layers.push_back(l.substr(0, l.find(' ', 7)));
    EXPECT_EQ(layers, (std::vector<std::string> {"(LAYER L1", "(LAYER L2", "(LAYER L51", "(LAYER L0", "(LAYER L241",
                                                 "(LAYER L60", "(LAYER L70"}));
}

} // namespace

namespace {

// A pad that belongs to no component is still written as one, named PAD1. At 2540 file units to
// the mil, 300 mil is 762000, and the box reaches 50800 units, or 20 mil, to each side of it.
TEST_F(VlxBoard, FreeFlashIsAComponentOfAOnePadMountingHole)
{
    twoPinBoard();
    ASSERT_NE(Node_Create(w(), Node_EditorList(w(), nullptr), 300 * kMil, 0, top_, round_, nullptr, 1), nullptr);
    const std::string text = exportVorlax();
    const std::string pad = VlxTest_FormAt(text, "(COMPONENT PP");
    EXPECT_EQ(pad, "(COMPONENT PP2 (NAME \"PAD1\")\n      (COMPDEFN (PARTREF HP1) (PACKALTREF MTG2))\n"
                   "      (LOCATION\n        (POSITION (PT 762000 0)))\n"
                   "      (BOX (PT 711200 -50800) (PT 812800 50800))\n      (COMPPIN T1 (ID 1)))");
    // Cuts the alternate's name out of the reference: "(PACKALTREF " is 12 characters, so the
    // piece from there to the parenthesis is MTG2. The check below then makes sure that this
    // alternate is really defined in the file.
    const size_t mtg = pad.find("(PACKALTREF MTG");
    ASSERT_NE(mtg, std::string::npos);
    EXPECT_NE(text.find("(PACKALT " + pad.substr(mtg + 12, pad.find(')', mtg) - mtg - 12)), std::string::npos);
    EXPECT_EQ(tesselCheck(path_).err, "");
}

} // namespace

namespace {

// The job name is the file name without its directory and without its last extension alone, so the
// inner dot of "board rev.2.cam" stays. With an empty file name both strings are written empty,
// and the two forms are still there.
TEST_F(VlxBoard, FileInformationNamesTheCamDesignAndItsJob)
{
    twoPinBoard();
    std::snprintf(w()->fileNames[w()->editorMode], sizeof w()->fileNames[0], "%s", "/jobs/board rev.2.cam");
    const std::string info = VlxTest_FormAt(exportVorlax(), "(FILEINFO");
    EXPECT_NE(info.find("(JOBFILE \"/jobs/board rev.2.cam\")\n    (JOBNAME \"board rev.2\")"), std::string::npos) << info;
    w()->fileNames[w()->editorMode][0] = '\0';
    const std::string none = VlxTest_FormAt(exportVorlax(), "(FILEINFO");
    EXPECT_NE(none.find("(JOBFILE \"\")\n    (JOBNAME \"\")"), std::string::npos) << none;
}

} // namespace

namespace {

// Blind and buried sets: their members are numbered set by set, the top's set first and the
// bottom's last, and each set has its drill pair and drill layer.
TEST_F(VlxBoard, BlindSetsNumberTheirMembersTopSetFirstAndBottomSetLast)
{
    twoPinBoard();
    Layer* in1 = makeLayer(2, 1, "IN1");
    Layer* in2 = makeLayer(3, 1, "IN2");
    Layer* in3 = makeLayer(4, 1, "IN3");
    const auto set = [&](int32_t number, std::vector<Layer*> members) {
        LayerSet* s = LSet_GetOrCreate(LSet_DesignList(w()), number);
        s->type = kLSetBlindBuried;
        // Members take their places in a set from 1, not 0.
        for (size_t i = 0; i < members.size(); ++i)
            LSet_SetMember(s, static_cast<int32_t>(i + 1), members[i]);
    };
    set(1, {in3, bottom_}); // the bottom's set, listed first
    set(2, {top_, in2});
    VlxExport e;
    e.w = w();
    ASSERT_EQ(Vlx_NumberLayers(&e), 0);
    std::vector<std::string> rows;
    for (const VlxLayer& l : e.layers)
        rows.push_back(l.name + " " + std::to_string(l.number));
    // Set 2 holds the top layer, so TOP and IN2 come first although set 1 was made first. IN1
    // belongs to no set and gets 4, between IN3 and the bottom, which keeps the last number.
    EXPECT_EQ(rows, (std::vector<std::string> {"TOP 1", "IN2 2", "IN3 3", "IN1 4", "BOTTOM 5"}));
    EXPECT_EQ(e.setCount, 2);
    EXPECT_EQ(e.identBase, 70);
    (void)in1;
    const std::string text = exportVorlax();
    // The pair through the whole board comes first, then one pair for each set in list order, not
    // in layer order. Set 1, IN3 to BOTTOM, is therefore L3 to L5 and stands before set 2, L1 to
    // L2.
    EXPECT_EQ(VlxTest_Lines(VlxTest_FormAt(text, "(DRILLLAYERLIST"), "(DRILLLAYER "),
              (std::vector<std::string> {"(DRILLLAYER (LAYERRANGE L1 L5) (DRAWLAYER L60) (IDENTLAYER L70))",
                                         "(DRILLLAYER (LAYERRANGE L3 L5) (DRAWLAYER L61) (IDENTLAYER L71))",
                                         "(DRILLLAYER (LAYERRANGE L1 L2) (DRAWLAYER L62) (IDENTLAYER L72)))"}));
    EXPECT_NE(text.find("(LAYER L62 (NAME \"Drill Draw 3\") (ID 62)"), std::string::npos);
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// A number of blind or buried sets and the first identification layer expected for it.
struct IdentCase {
    int sets;
    int32_t ident;
};

// There is one drill pair for the whole board and one for each set, and drawing layers count up
// from 60. Nine sets make ten pairs, 60 to 69, so 70 is still free. Ten sets reach 70, and
// identification has to start at 71.
TEST_F(VlxBoard, IdentificationLayersFollowTheDrawingLayersFromNineSets)
{
    for (const IdentCase c : {IdentCase {8, 70}, IdentCase {9, 70}, IdentCase {10, 71}}) {
        twoPinBoard();
        for (int k = 1; k <= c.sets; ++k) {
            LayerSet* s = LSet_GetOrCreate(LSet_DesignList(w()), k);
            s->type = kLSetBlindBuried;
            LSet_SetMember(s, 1, makeLayer(1 + k, 1, ("IN" + std::to_string(k)).c_str()));
        }
        VlxExport e;
        e.w = w();
        ASSERT_EQ(Vlx_NumberLayers(&e), 0);
        EXPECT_EQ(e.drawBase, 60) << c.sets;
        EXPECT_EQ(e.identBase, c.ident) << c.sets;
    }
}

} // namespace

namespace {

// A triangle has no standard pad form, so its outline goes into a PADSYMBOL and the pad shape
// points to it. Replacing the first pin's aperture leaves the other pin round.
TEST_F(VlxBoard, PadOfAnotherShapeIsAPadSymbolOfItsOutlineAndAUserPad)
{
    PlacedComp* c = twoPinBoard();
    Comp_GetPins(c)->first->aperture = aperture(kApTypeTriangle, 40 * kMil, 40 * kMil);
    const std::string text = exportVorlax();
    const std::string symbol = VlxTest_FormAt(text, "(PADSYMBOL PSYM");
    ASSERT_NE(symbol, "") << VlxTest_FormAt(text, "(PADCODELIB");
    EXPECT_NE(symbol.find("(SYMNAME \"Custom "), std::string::npos) << symbol;
    EXPECT_NE(symbol.find("(FILLEDFIGURE"), std::string::npos) << symbol;
    // "(PADSYMBOL PSYM" is 15 characters, so this takes the digits that follow it. The same number
    // ties the symbol, the pad shape PS and the name "Custom" together, which the next checks use.
    const std::string n = symbol.substr(15, symbol.find_first_of("\n ", 15) - 15);
    const std::string shape = VlxTest_FormAt(text, "(PADSHAPE PS" + n);
    EXPECT_NE(shape.find("(PADUSRDEF \"Custom " + n + "\" 101600 0"), std::string::npos) << shape; // 40 mil
    EXPECT_NE(shape.find("(PADSYMREF PSYM" + n + ")"), std::string::npos) << shape;
    EXPECT_EQ(tesselCheck(path_).err, "");
}

// A circle's CIRCLE gives its diameter, which the reader takes (a radius brought it back at half
// its size); a filled circle of no width is a disc, any other a path of its width.
TEST(VlxFigures, CirclesGiveTheirDiameterAndAFilledOneOfNoWidthIsADisc)
{
    struct Row {
        const char* name;
        int fill;
        int32_t width;
        const char* figure;
    } const rows[] = {
        {"a disc", kFillFilled, 0, "\n(FILLEDFIGURE\n  (CIRCLE 50800 (PT 12700 -25400)))"},
        {"a ring of its width", 0, 5 * kMil, "\n(PATHFIGURE\n  (CIRCLE 50800 (PT 12700 -25400)) (WIDTH 12700))"},
        {"a filled ring of a width", kFillFilled, 5 * kMil,
         "\n(PATHFIGURE\n  (CIRCLE 50800 (PT 12700 -25400)) (WIDTH 12700))"},
        {"a path of no width", 0, 0, "\n(PATHFIGURE\n  (CIRCLE 50800 (PT 12700 -25400)) (WIDTH 0))"},
    };
    for (const Row& r : rows) {
        const DrawAttr attr {nullptr, -1, static_cast<uint8_t>(r.fill), r.width};
        // The centre is 5 and -10 mil and the radius 10 mil: 12700 and -25400 in the file, with a
        // diameter of 20 mil written as 50800. The circle is put on no list, so the test frees it
        // itself.
        Item* circle = Item_NewCircle(5 * kMil, -10 * kMil, 10 * kMil, &attr);
        ASSERT_NE(circle, nullptr);
        std::string text;
        VlxForms out(&text);
        EXPECT_TRUE(Vlx_WriteFigure(nullptr, out, circle, 0, 0, 0)) << r.name;
        EXPECT_EQ(text, r.figure) << r.name;
        Item_Free(circle);
    }
}

} // namespace

namespace {

// A filled area of fill lines is a copper hatch of its pitch and angle with its islands; one
// without fill lines is left out, said once.
TEST_F(VlxBoard, FilledAreaIsACopperHatchAndOneWithoutFillLinesIsLeftOut)
{
    // Builds a new board with one filled polygon and one void in it, away from the pins, with or
    // without a fill line. An ASSERT that fails in here ends the lambda, not the test that called
    // it.
    const auto area = [&](bool fills) {
        twoPinBoard();
        DrawAttr copper {top_, -1, 0, 0};
        Item* a = Item_AddPolygon(net_->objects, Cadx_RectOutline(0, 400 * kMil, 400 * kMil, 300 * kMil), &copper, 0,
                                  kPolyFilled);
        ASSERT_NE(a, nullptr);
        a->layer = top_;
        Item_AddPolygon(a->poly.voids, Cadx_RectOutline(100 * kMil, 380 * kMil, 200 * kMil, 320 * kMil), &copper, 0,
                        kPolyPlain);
        if (fills) { // a fill line is the area's own: not entered on the layer
            SList* v = Node_NewList();
            Vtx_Append(v, 0, 350 * kMil, 0);
            Vtx_Append(v, 400 * kMil, 350 * kMil, 0);
            DrawAttr attr {top_, -1, 0, 6 * kMil};
            ASSERT_NE(Item_CreateLine(w(), a->poly.fills, v, &attr, nullptr, 0), nullptr);
        }
    };
    area(true);
    const std::string text = exportVorlax();
    const std::string hatch = VlxTest_FormAt(text, "(COPHATCH NCU");
    EXPECT_NE(hatch.find("(LAYERREF L1)"), std::string::npos) << hatch;
    EXPECT_EQ(VlxTest_Count(hatch, "(ISLAND"), 1u) << hatch;
    // The hatch takes its width from the fill line: 6 mil is 15240. The signal reference comes
    // from the net whose object list holds the area.
    EXPECT_NE(hatch.find("(HATCH)\n        (WIDTH 15240)\n        (SIGNALREF S1))"), std::string::npos) << hatch;
    EXPECT_EQ(tesselCheck(path_).err, "");

    area(false);
    testing::internal::CaptureStderr();
    const std::string without = exportVorlax();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(without.find("(COPHATCH"), std::string::npos);
    EXPECT_NE(log.find(Msg_GetText(kVlxModule, kVlxUnfilledHatch)), std::string::npos) << log;
}

} // namespace

