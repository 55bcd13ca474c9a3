// The position fields of the IPC-D-356 export: digits of the magnitude in tenths of a mil or in
// micrometres, right-aligned after the sign, blank-filled (IPC-D-356) or zero-filled (IPC-D-356A).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/steprpt.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "support/design_fixture.h"
#include "translators/ipc356_lines.h"
#include "translators/ipc356_mask.h"
#include "translators/ipc356_read.h"
#include "translators/ipc356_write.h"
#include "translators/netlist/internal/nl_access.h"

namespace {

struct PositionCase {
    int32_t value;
    bool metric;
    bool zeroFill;
    const char* expected; // null: refused
};

class Ipc356Position : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Ipc356Position, FieldOfSignAndSixDigits)
{
    const PositionCase& c = GetParam();
    char field[8] = "unset";
    bool fits = Ipc356_PositionField(c.value, c.metric, c.zeroFill, field);
    if (!c.expected) {
        EXPECT_FALSE(fits) << c.value;
        return;
    }
    ASSERT_TRUE(fits) << c.value;
    EXPECT_STREQ(field, c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ipc356Position,
    ::testing::Values(PositionCase{1905000, false, false, "+  1500"},  // 150 mil
                      PositionCase{1905000, false, true, "+001500"},
                      PositionCase{-127000, false, false, "-   100"}, // -10 mil
                      PositionCase{0, false, false, "+    00"},
                      PositionCase{1906, false, true, "+000002"},     // just over 0.15 mil rounds up
                      PositionCase{1904, false, true, "+000001"},
                      PositionCase{500000, true, false, "+  1000"},   // 1 mm in micrometres
                      PositionCase{-250, true, true, "-000001"},      // half a micrometre
                      PositionCase{499999500, true, true, "+999999"}, // 999.999 mm
                      PositionCase{500000000, true, true, nullptr},   // 1 m spills into the sign column
                      PositionCase{-500000000, true, false, nullptr},
                      PositionCase{715000000, false, false, "+562992"})); // the coordinate limit, 56.3 in

} // namespace

// The feature records of the fixture design: solder-mask codes from the mask layers' flashes,
// ring pads at their copper, blind and buried vias with their layer span, and the IPC-D-356A
// conductor and outline records; what we write our reader reads back.
namespace {

constexpr int32_t kMaskDcode = 50;
constexpr int32_t kMaskHalf = 500; // the mask flash is a round 1,000 units wide

class Ipc356Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds: its D-code records are freed
        if (!Dcode_TableOf(f_.w)) {
            Core_SetRecord(f_.w, kWsSlotDcodeTable, Dcode_NewTable(), nullptr);
            ownTable_ = true;
        }
        ASSERT_TRUE(Dcode_SetCapacity(Dcode_TableOf(f_.w), 100));
        f_.w->settings->unit = kUnitsMm; // micrometres: 500 units each
        put(10, 1, 254000);              // the via pad, 0.508 mm
        put(kMaskDcode, 1, 2 * kMaskHalf);
    }
    void TearDown() override
    {
        if (ownTable_) {
            Dcode_FreeTable(Dcode_TableOf(f_.w));
            Core_TakeRecord(f_.w, kWsSlotDcodeTable);
        }
        Fixture_Destroy(&f_);
    }
    // The via padstack spans the inner and the plane layer only (layer set 3).
    void buryViaPad()
    {
        LayerSet* set = LSet_GetOrCreate(LSet_DesignList(f_.w), 3);
        set->type = kLSetBlindBuried;
        LSet_SetMember(set, 1, f_.inner);
        LSet_SetMember(set, 2, f_.plane);
        f_.viaPad->layerSpan = 3;
    }
    void put(int32_t index, int type, int32_t size)
    {
        Aperture* ap = Ap_NewOfType(type);
        ASSERT_TRUE(ap && Ap_SetSizeX(ap, size));
        Ap_SetSizeY(ap, size);
        if (Dcode_PutAt(Dcode_TableOf(f_.w), index, &ap) != 1)
            Ap_Delete(ap);
    }
    Layer* layer(int32_t number, int32_t type)
    {
        Layer* l = Layer_GetOrCreate(f_.w->layers, number);
        Layer_SetType(l, type);
        return l;
    }
    void maskFlash(Layer* l, int32_t x, int32_t y) { Node_Create(f_.w, Node_DesignList(f_.w), x, y, l, kMaskDcode, nullptr, 1); }
    std::string exported(int flavour = 2)
    {
        std::string out;
        EXPECT_EQ(Ipc356_ExportNetlist(f_.w, &out, 0, 0, 0, "", flavour), 0);
        return out;
    }
    FixtureDesign f_;
    bool ownTable_ = false;
};

std::vector<std::string> records(const std::string& text, const std::string& code, const std::string& alias = "")
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string r; std::getline(in, r);)
        if (r.compare(0, code.size(), code) == 0 && (alias.empty() || r.compare(3, alias.size(), alias) == 0))
            out.push_back(r);
    return out;
}

// The GND via's record: GND's only through feature.
std::string gndVia(const std::string& text)
{
    const std::vector<std::string> r = records(text, "317", "GND ");
    return r.size() == 1 ? r[0] : std::string();
}

std::string firstFlash(const std::string& text)
{
    for (const std::string& r : records(text, "327", "GND "))
        if (r.compare(20, 3, "VIA") == 0)
            return r;
    return std::string(80, '?');
}

struct MaskCase {
    const char* name;
    bool topLayer;
    int32_t topDx; // the top mask flash's offset from the via; < 0 none
    bool bottomLayer;
    int32_t bottomDx;
    const char* mask;
    int32_t topDy = 0; // the top flash's offset in y, above the via
};

class Ipc356Mask : public Ipc356Records, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Ipc356Mask, SolderMaskCodeComesFromTheMaskLayersOpenings)
{
    const MaskCase& c = GetParam();
    const Via* v = f_.gndVia;
    if (c.topLayer) {
        Layer* top = layer(6, kIpc356TopMaskType);
        if (c.topDx >= 0)
            maskFlash(top, v->x + c.topDx, v->y + c.topDy);
    }
    if (c.bottomLayer) {
        Layer* bottom = layer(7, kIpc356BottomMaskType);
        if (c.bottomDx >= 0)
            maskFlash(bottom, v->x - c.bottomDx, v->y);
    }
    const std::string r = gndVia(exported());
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.substr(72, 2), c.mask) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ipc356Mask,
    ::testing::Values(MaskCase {"NoMaskLayersAllOpen", false, -1, false, -1, "S0"},
                      MaskCase {"TopOpeningOverThePad", true, 0, false, -1, "S0"},
                      MaskCase {"TopOpeningEdgeAtTheCentre", true, kMaskHalf, false, -1, "S0"},
                      MaskCase {"TopOpeningOneUnitShort", true, kMaskHalf + 1, false, -1, "S1"},
                      MaskCase {"OnlyBottomOpen", true, -1, true, 0, "S1"},
                      MaskCase {"OnlyTopOpen", true, 0, true, -1, "S2"},
                      MaskCase {"BothCovered", true, -1, true, -1, "S3"},
                      MaskCase {"BothOpen", true, 0, true, kMaskHalf, "S0"},
                      MaskCase {"TopOpeningLowerEdgeAtTheCentre", true, 0, false, -1, "S0", kMaskHalf},
                      MaskCase {"TopOpeningOneUnitHigh", true, 0, false, -1, "S1", kMaskHalf + 1}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// A flash of a donut is probed on its ring, (outer + inner) / 4 right of its centre: its centre
// has no copper. A round flash stays at its centre.
TEST_F(Ipc356Records, RingPadIsWrittenWhereItHasCopper)
{
    put(8, 7, 1016000); // the donut's default hole is 762,000
    // GND's first flash lies at (0, -10,000): 444,500 units right is 0.889 mm.
    EXPECT_EQ(firstFlash(exported()).substr(41, 16), "X+  0889Y-  0020");
    put(8, 1, 254000);
    EXPECT_EQ(firstFlash(exported()).substr(41, 16), "X+  0000Y-  0020");
}

TEST(Ipc356Shapes, RoundBodiedClassesLeaveTheHeightOut)
{
    for (int type = 1; type < 30; ++type) {
        Aperture* ap = Ap_NewOfType(type);
        if (!ap)
            continue;
        const bool round = type == 1 || type == 5 || type == 6 || type == 7 || type == 14 || type == 17 || type == 24;
        EXPECT_EQ(Ipc356_HasRoundBody(ap), round) << "type " << type;
        Ap_Delete(ap);
    }
    EXPECT_FALSE(Ipc356_HasRoundBody(nullptr));
}

// A square frame turned by 90 degrees has its copper point above its centre.
TEST(Ipc356Shapes, SquareDonutsCopperPointTurnsWithIt)
{
    Aperture* ap = Ap_NewOfType(13);
    ASSERT_NE(ap, nullptr);
    ASSERT_TRUE(Ap_SetSizeX(ap, 1016000)); // the hole stays its default 762,000
    Ap_SetRotation(ap, 90.0);
    const GeomPoint p = Ipc356_CopperPoint(ap, {1000, 2000});
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 2000 + 444500);
    Ap_Delete(ap);
    EXPECT_EQ(Ipc356_CopperPoint(nullptr, {5, 6}).x, 5);
}

struct SpanCase {
    const char* name;
    bool topMember, innerMember, planeMember, bottomMember;
    std::vector<std::string> codes; // the records of the via, in order
    const char* access;
    const char* span; // columns 75-80
};

class Ipc356Span : public Ipc356Records, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(Ipc356Span, ViaSpanGivesThroughBlindOrBuriedRecords)
{
    const SpanCase& c = GetParam();
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(f_.w), 3);
    set->type = kLSetBlindBuried;
    int32_t position = 1;
    for (auto [on, l] : {std::pair {c.topMember, f_.top}, {c.innerMember, f_.inner}, {c.planeMember, f_.plane},
                         {c.bottomMember, f_.bottom}})
        if (on)
            LSet_SetMember(set, position++, l);
    f_.viaPad->layerSpan = 3;
    const std::string text = exported();
    std::vector<std::string> codes;
    std::string first;
    for (const std::string& r : records(text, "", "VIAONLY")) {
        codes.push_back(r.substr(0, 3));
        first = first.empty() ? r : first;
    }
    // The 027 record carries no net name: it follows the 307 record.
    std::istringstream in(text);
    for (std::string r, previous; std::getline(in, r); previous = r)
        if (r.compare(0, 3, "027") == 0 && previous.compare(3, 7, "VIAONLY") == 0) {
            codes.push_back("027");
            EXPECT_EQ(r.substr(3, 17), std::string(17, ' '));
            EXPECT_EQ(r.substr(57, 10), "X0508Y    ") << "the outer pad's size, zero-filled, round: no height";
            EXPECT_EQ(r.substr(41, 16), previous.substr(41, 16));
        }
    EXPECT_EQ(codes, c.codes) << text;
    if (c.codes.empty())
        return;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(38, 3), c.access);
    EXPECT_EQ(first.substr(74, 6), c.span);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ipc356Span,
    ::testing::Values(SpanCase {"Through", true, true, true, true, {"317"}, "A00", "      "},
                      SpanCase {"BlindFromTop", true, true, false, false, {"307", "027"}, "A01", "L01L02"},
                      SpanCase {"BlindFromBottom", false, false, true, true, {"307", "027"}, "A04", "L03L04"},
                      // No outer layer to probe, but a via of the net the tester must know of:
                      // one 307 record naming its first layer as access, and its span.
                      SpanCase {"BuriedInnerOnly", false, true, true, false, {"307"}, "A02", "L02L03"}),
    [](const ::testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// The test-point export writes a pin when a test point was made from a pin at its placed
// position; a test point of another feature's kind at that place does not count.
TEST_F(Ipc356Records, TestPointExportWritesThePinItsTestPointWasMadeFrom)
{
    const GeomPoint p = Nl_PinLocation(f_.r1, f_.r1->pins->first);
    TestPoint* t = Tp_Add(f_.w, f_.gnd->testPoints, p.x, p.y);
    t->objX = p.x;
    t->objY = p.y;
    for (const int32_t code : {kTpObjSmtPin, kTpObjThroughPin, kTpObjVia, kTpObjFlash}) {
        t->objCode = code;
        std::string out;
        ASSERT_EQ(Ipc356_ExportTestPoints(f_.w, &out, 8), 0);
        std::vector<std::string> features = records(out, "3");
        const bool pin = code == kTpObjSmtPin || code == kTpObjThroughPin;
        ASSERT_EQ(features.size(), pin ? 1u : 0u) << code << "\n" << out;
        if (pin) {
            EXPECT_EQ(features[0].substr(0, 31), "327GND              R1    -1   ") << code;
        }
    }
}

// A flash's test point follows the flash's record in IPC-D-356A, with the test point's side and
// probe location; the other flash of the net has none.
TEST_F(Ipc356Records, FlashTestPointRecordFollowsItsFlash)
{
    TestPoint* t = Tp_Add(f_.w, f_.gnd->testPoints, 250, -10000); // half a micrometre off the flash
    t->objCode = kTpObjFlash;
    t->objX = f_.gndNode->x;
    t->objY = f_.gndNode->y;
    t->side = kTpSideTop;
    std::vector<std::string> gnd;
    for (const std::string& r : records(exported(9), "", "GND "))
        gnd.push_back(r.substr(0, 3) + (r.compare(0, 3, "099") == 0 ? r.substr(21, 1) + r.substr(38, 19) : ""));
    const auto at = std::find(gnd.begin(), gnd.end(), "099PT01X+000001Y-000020");
    ASSERT_NE(at, gnd.end()) << testing::PrintToString(gnd);
    EXPECT_EQ(*(at - 1), "327");
    EXPECT_EQ(std::count_if(gnd.begin(), gnd.end(), [](const std::string& r) { return r.rfind("099", 0) == 0; }), 1);
}

// A blind via's test point follows both of its records.
TEST_F(Ipc356Records, BlindViaTestPointFollowsItsPadRecord)
{
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(f_.w), 3);
    set->type = kLSetBlindBuried;
    LSet_SetMember(set, 1, f_.top);
    LSet_SetMember(set, 2, f_.inner);
    f_.viaPad->layerSpan = 3;
    const Via* v = Via_First(f_.viaNet->vias);
    TestPoint* t = Tp_Add(f_.w, f_.viaNet->testPoints, v->x, v->y);
    t->objCode = kTpObjVia;
    std::string out;
    ASSERT_EQ(Ipc356_ExportTestPoints(f_.w, &out, 10), 0);
    std::vector<std::string> codes;
    for (const std::string& r : records(out, "", "VIAONLY"))
        codes.push_back(r.substr(0, 3));
    EXPECT_EQ(codes, (std::vector<std::string> {"307", "099"})) << out;
    std::vector<std::string> all;
    std::istringstream in(out);
    for (std::string r; std::getline(in, r);)
        if (r.compare(0, 3, "307") == 0 || r.compare(0, 3, "027") == 0 || r.compare(0, 3, "099") == 0)
            all.push_back(r.substr(0, 3));
    EXPECT_EQ(all, (std::vector<std::string> {"307", "027", "099"})) << out;
}

// Every buried via of a net is written, not only the first the walk finds.
TEST_F(Ipc356Records, EveryBuriedViaOfANetIsWritten)
{
    buryViaPad();
    Pstk_AddVia(f_.w, f_.viaNet->vias, 55000, -40000, f_.viaPad, f_.viaNet);
    std::vector<std::string> buried;
    for (const std::string& r : records(exported(), "307", "VIAONLY"))
        buried.push_back(r.substr(74, 6));
    EXPECT_EQ(buried, (std::vector<std::string> {"L02L03", "L02L03"}));
}

// Among the objects without a net every via is written: a buried one as a single 307 record that
// names its first layer as access and its span.
TEST_F(Ipc356Records, UnusedBuriedViaIsOneRecordOfItsSpan)
{
    buryViaPad();
    std::string out;
    ASSERT_EQ(Ipc356_ExportNetlist(f_.w, &out, 0, 1, 0, "", 2), 0);
    std::vector<std::string> free;
    for (const std::string& r : records(out, "", "N/C"))
        if (r.compare(20, 3, "VIA") == 0 && r.compare(0, 1, "3") == 0 && r.compare(0, 3, "327") != 0)
            free.push_back(r);
    ASSERT_EQ(free.size(), 1u) << out;
    EXPECT_EQ(free[0].substr(0, 3), "307");
    EXPECT_EQ(free[0].substr(38, 3), "A02");
    EXPECT_EQ(free[0].substr(74, 6), "L02L03");
    EXPECT_EQ(free[0].substr(72, 2), "S3") << "no outer side";
}

TEST_F(Ipc356Records, UnusedViaSpanningNoCopperLayerIsLeftOut)
{
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(f_.w), 3);
    set->type = kLSetBlindBuried;
    LSet_SetMember(set, 1, f_.silk);
    f_.viaPad->layerSpan = 3;
    std::string out;
    ASSERT_EQ(Ipc356_ExportNetlist(f_.w, &out, 0, 1, 0, "", 2), 0);
    for (const std::string& r : records(out, "", "N/C"))
        EXPECT_NE(r.substr(0, 2), "30") << r;
}

// The layer number of a field: the copper layers up to the layer, in at least two digits.
TEST_F(Ipc356Records, LayerNumbersCountCopperLayersInTwoDigitsOrMore)
{
    EXPECT_EQ(Ipc356_LayerNumberText(f_.w, f_.top), "01");
    EXPECT_EQ(Ipc356_LayerNumberText(f_.w, f_.bottom), "04") << "silk and NC layers are no copper";
    Layer* last = nullptr;
    for (int32_t n = 10; n < 16; ++n)
        last = layer(n, 1);
    EXPECT_EQ(Ipc356_LayerNumberText(f_.w, last), "10");
    EXPECT_EQ(Ipc356_LayerNumberText(f_.w, last->previous), "09");
}

TEST_F(Ipc356Records, ViaWithoutOuterPadsIsLeftOut)
{
    Pstk_SetPad(f_.viaPad, f_.top, -1);
    Pstk_SetPad(f_.viaPad, f_.bottom, -1);
    EXPECT_TRUE(records(exported(), "317", "VIAONLY").empty());
}

// IPC-D-356A: a conductor record per line of a net with its layer, width and vertices, continued
// past column 80; the border layer's lines as the board outline. IPC-D-356 writes neither.
TEST_F(Ipc356Records, ConductorsAndOutlineInIpc356A)
{
    put(1, 1, 100000); // the lines' aperture, 200 micrometres
    Layer* border = layer(8, kLayerTypeBorder);
    EXPECT_TRUE(records(exported(9), "389").empty()) << "a border layer without lines has no outline";
    std::vector<GeomPoint> edge;
    for (int i = 0; i < 12; ++i)
        edge.push_back({i * 1000000, (i % 2) * 500000});
    SList* v = Node_NewList();
    for (GeomPoint p : edge)
        Vtx_Append(v, p.x, p.y, 0);
    DrawAttr attr {border, 1, 0, 0};
    ASSERT_NE(Item_CreateLine(f_.w, Dsn_Of(f_.w)->items, v, &attr, nullptr, 1), nullptr);
    EXPECT_TRUE(records(exported(2), "378").empty());
    EXPECT_TRUE(records(exported(2), "389").empty());
    const std::string text = exported(9);
    const std::vector<std::string> gnd = records(text, "378", "GND");
    ASSERT_EQ(gnd.size(), 1u);
    EXPECT_EQ(gnd[0].substr(18, 3), "L01");
    EXPECT_EQ(gnd[0].substr(22, 30), "X200 X+0Y-20 X+40Y-20         ") << gnd[0];
    EXPECT_EQ(gnd[0].size(), 80u);
    const std::vector<std::string> outline = records(text, "389");
    ASSERT_EQ(outline.size(), 1u);
    // The fixture uses step and repeat: its outline is a panel's.
    EXPECT_EQ(outline[0].substr(0, 37), std::string(StepRpt_CountUsed(f_.w) > 0 ? "389PANEL" : "389BOARD") +
                                            "_EDGE X+0Y+0 X+2000Y+1000 X+4") << outline[0];
    const std::vector<std::string> more = records(text, "089");
    ASSERT_FALSE(more.empty()) << "twelve vertices do not fit one record";
    EXPECT_EQ(more[0].substr(3, 2), " X") << "a continuation starts one blank after its code";
    std::vector<std::string> all = more;
    all.push_back(outline[0]);
    size_t vertices = 0;
    for (const std::string& r : all) {
        for (size_t at = r.find('X'); at != std::string::npos; at = r.find('X', at + 1))
            ++vertices;
        EXPECT_EQ(r.size(), 80u);
    }
    EXPECT_EQ(vertices, 12u) << "every vertex once";
}

std::string readBack(const std::string& text)
{
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    EXPECT_EQ(Ipc356_ReadNetlist(nullptr, in, nullptr, out), kIpc356Written);
    std::fclose(in);
    std::string back;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        back += static_cast<char>(c);
    std::fclose(out);
    return back;
}

// Our reader reads what we write: every net under its name, at the probed places, mask layers or
// not, blind vias included.
TEST_F(Ipc356Records, OurReaderReadsTheNetsBack)
{
    maskFlash(layer(6, kIpc356TopMaskType), f_.gndVia->x, f_.gndVia->y);
    const std::string back = readBack(exported(9));
    for (const char* name : {"GND", "SIG", "$Net3", "VIAONLY"})
        EXPECT_NE(back.find(std::string("\n ") + name + " "), std::string::npos) << name << "\n" << back;
    EXPECT_EQ(back.find("\n FLAGGED "), std::string::npos) << "a deleted flash is no test point";
}

struct NetNameCase {
    const char* name;
    const char* readsAs;
    bool aliased = true; // under an NNAME alias, not in the name columns
};

class Ipc356NetName : public Ipc356Records, public ::testing::WithParamInterface<NetNameCase> {};

// A line end or a control character in a net name split the record it stood in.
TEST_P(Ipc356NetName, ControlCharactersKeepEveryRecordOneLine)
{
    Net* sig = nullptr;
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
        if (std::strcmp(n->name, "SIG") == 0)
            sig = n;
    ASSERT_NE(sig, nullptr);
    std::snprintf(sig->name, sizeof sig->name, "%s", GetParam().name);
    for (int flavour : {2, 9}) {
        const std::string text = exported(flavour);
        std::istringstream in(text);
        for (std::string r; std::getline(in, r);) {
            EXPECT_LE(r.size(), 80u) << r;
            for (char c : r)
                EXPECT_TRUE(c == ' ' || std::isgraph(static_cast<unsigned char>(c))) << r;
        }
        const bool aliased = text.find(std::string(" ") + GetParam().readsAs + "\n") != std::string::npos;
        EXPECT_EQ(aliased, GetParam().aliased) << text;
        const std::string back = readBack(text);
        EXPECT_NE(back.find(std::string("\n ") + GetParam().readsAs + " "), std::string::npos) << back;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Ipc356NetName,
                         ::testing::Values(NetNameCase{"S\nIG", "S_IG"}, NetNameCase{"S\r\nIG", "S__IG"},
                                           NetNameCase{"SIG\r", "SIG_"}, NetNameCase{"S\tI\x01G", "S_I_G"},
                                           NetNameCase{"S IG", "S_IG"}, NetNameCase{"ABCDEFGHIJKLM\n", "ABCDEFGHIJKLM_"},
                                           NetNameCase{"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", false}, NetNameCase{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"}));

} // namespace
