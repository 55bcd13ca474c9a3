// The GenCAD import: a hand-written board with every section comes in with its layers, pads,
// padstacks, parts, components, devices, nets, copper, vias, planes and drills; a bad record
// names the file and its line and leaves the design that was open untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "model/aperture_writers.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "translators/gencad/gencad_import.h"
#include "translators/gencad_pads.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/save_open_save.h"
#include "support/test_paths.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/trx_services.h"

namespace {

constexpr int32_t kInch = 12700000; // internal units
constexpr int32_t kMil = 12700;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GencadImport : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        NcData_RegisterServices();
        NcData_AddModelServices();
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Msg_SetReportOwner(nullptr, 1);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        UiResponder_Clear();
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
        for (const std::string& p : written_)
            std::remove(p.c_str());
    }

    // The demo board with the first line equal to `from` replaced by `to` (or left as it is), in a
    // file of the test's own; *line gets the replaced line's number.
    std::string boardWith(const std::string& from, const std::string& to, int* line = nullptr)
    {
        std::string text = readText(Test_DataPath("/gencad/demo_board.cad"));
        if (!from.empty()) {
            std::string needle = "\n" + from + "\n";
            const size_t at = text.find(needle);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) {
                text.replace(at + 1, from.size(), to);
                if (line)
                    *line = 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
            }
        }
        const std::string path = testing::TempDir() + "gencad_" + std::to_string(written_.size()) + ".cad";
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    // The demo board with each pair's first line replaced.
    std::string boardWithAll(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        std::string text = readText(Test_DataPath("/gencad/demo_board.cad"));
        for (const auto& [from, to] : pairs) {
            const size_t at = text.find("\n" + from + "\n");
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at + 1, from.size(), to);
        }
        const std::string path = testing::TempDir() + "gencad_" + std::to_string(written_.size()) + ".cad";
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    // The import's answer; what it reported goes to *log.
    int import(const std::string& path, std::string* log, const GencadImportLimits& limits = {})
    {
        testing::internal::CaptureStderr();
        const int result = Gencad_ImportFile(f_.w, path.c_str(), limits);
        *log = testing::internal::GetCapturedStderr();
        return result;
    }

    Layer* layer(const char* name) { return Layer_FindByName(Layer_CurrentList(f_.w), name); }
    Net* net(const char* name) { return Net_FindByName(f_.w, name); }
    PlacedComp* comp(const char* refdes) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), refdes); }
    Padstack* padstack(const char* name)
    {
        for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
            if (p->used && std::string(p->name) == name)
                return p;
        return nullptr;
    }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    static int count(const Item* first)
    {
        int n = 0;
        for (const Item* i = first; i; i = i->next)
            ++n;
        return n;
    }

    FixtureDesign f_;
    std::vector<std::string> written_;
};

TEST_F(GencadImport, DemoBoardComesInWithItsCounts)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    int comps = 0;
    for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
        ++comps;
    EXPECT_EQ(comps, 7);
    int parts = 0;
    for (PartDef* p = Dsn_Of(f_.w)->partLibs[0]->first; p; p = p->next)
        ++parts;
    EXPECT_EQ(parts, 5) << "the shape no component uses is dropped";
    EXPECT_EQ(Comp_GetPins(comp("U1"))->count, 8);
    EXPECT_EQ(Part_MechPins(comp("J1")->part)->count, 1) << "the FID record";

    int nets = 0;
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
        ++nets;
    EXPECT_EQ(nets, 6);
    struct NetCount {
        const char* name;
        int pins;
        int vias;
    };
    for (NetCount c : {NetCount {"GND", 4, 1}, {"VCC", 5, 1}, {"OUT", 3, 1}, {"UNUSED_NET", 0, 0}}) {
        ASSERT_NE(net(c.name), nullptr) << c.name;
        EXPECT_EQ(List_Count(Net_GetPinList(net(c.name))), c.pins) << c.name;
        EXPECT_EQ(Net_GetVias(net(c.name))->count, c.vias) << c.name;
    }
    // The two long names cut to 15 characters stay two nets, and each route finds its own.
    Net* long1 = net("A_VERY_LONG_SIG");
    ASSERT_NE(long1, nullptr);
    EXPECT_EQ(List_Count(Net_GetPinList(long1)), 3);
    EXPECT_EQ(count(Item_First(Net_GetObjects(long1))), 1) << "three joined LINE records are one line";
    EXPECT_EQ(Dev_Count(Dev_DesignList(f_.w)), 4);
    const Device* timer = Dev_Find(Dev_DesignList(f_.w), "DEV_555");
    ASSERT_NE(timer, nullptr);
    EXPECT_STREQ(Dev_Field(timer, kDevPartName), "NE555");
    EXPECT_STREQ(Dev_Field(timer, kDevValue), "555");
    ASSERT_NE(Dev_FindPin(timer, "8"), nullptr);
    EXPECT_STREQ(Dev_FindPin(timer, "8")->texts[kDevPinFunc], "supply");
    EXPECT_STREQ(Comp_GetDevname(f_.w, comp("U1")), "DEV_555");

    // Lengths are read in the header's unit (inches) in the second pass too.
    EXPECT_EQ(comp("U1")->x, kInch / 2);
    EXPECT_EQ(comp("U1")->y, kInch / 2);
    const PartDef* dip = comp("U1")->part;
    EXPECT_EQ(dip->hasHeight, 1);
    EXPECT_EQ(dip->height, kInch / 5) << "HEIGHT 0.2";
    const Item* title = nullptr;
    const Item* frame = nullptr;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
        if (Item_GetKind(i) == kItemText)
            title = i;
        if (Item_GetKind(i) == kItemLine && i->layer == layer("SILKSCREEN_TOP") && i->line.vertices->count == 5)
            frame = i;
    }
    ASSERT_NE(title, nullptr) << "the board's TEXT";
    EXPECT_STREQ(title->text.string, "DEMO BOARD");
    EXPECT_EQ(title->text.style->justification, 33);
    EXPECT_EQ(title->text.style->height, kInch / 20);
    ASSERT_NE(frame, nullptr) << "the board's RECTANGLE on its ARTWORK layer";
    EXPECT_EQ(frame->box.ymin, 135 * kInch / 100);
    EXPECT_EQ(frame->box.ymax, 145 * kInch / 100);
    EXPECT_EQ(frame->box.xmax, 65 * kInch / 100);
    const AttrList* board = Dsn_Of(f_.w)->boardAttrs;
    ASSERT_NE(Attr_FindByKeys(board, "GENCAD", "REVISION"), nullptr);
    EXPECT_NE(Attr_FindByKeys(board, "board", "maker"), nullptr);
    EXPECT_NE(Attr_FindByKeys(board, "GENCAD", "THICKNESS"), nullptr);
}

TEST_F(GencadImport, LayersPadsAndPadstacks)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    for (const char* name : {"TOP", "INNER1", "INNER2", "BOTTOM", "SILKSCREEN_TOP", "SOLDERMASK_TOP", "GenCAD_Border",
                             "TopPartOutLine", "BotPartOutLine"})
        EXPECT_NE(layer(name), nullptr) << name;
    EXPECT_EQ(Layer_GetType(layer("TOP")), 0);
    EXPECT_EQ(Layer_GetType(layer("BOTTOM")), 3);
    EXPECT_EQ(Layer_GetType(layer("INNER2")), 1);
    EXPECT_EQ(layer("INNER2")->paired, layer("INNER1")) << "the highest INNER pairs with the lowest";
    EXPECT_EQ(layer("TopPartOutLine")->paired, layer("BotPartOutLine"));
    EXPECT_EQ(layer("TOP")->paired, layer("BOTTOM"));
    EXPECT_NE(LSet_Find(LSet_DesignList(f_.w), 2), nullptr);

    Padstack* th = padstack("PS_TH");
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, th), 35 * kMil);
    const Aperture* round = aperture(Pstk_PadAperture(th, layer("INNER2")));
    ASSERT_NE(round, nullptr) << "the INNER list";
    EXPECT_EQ(Ap_GetWidth(round), 60 * kMil);
    // ANNULAR of radius 35: a donut of 80 by 60.
    const Aperture* donut = aperture(Pstk_PadAperture(th, layer("SOLDERMASK_TOP")));
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->GetType(), kApTypeDonut);
    EXPECT_EQ(donut->GetSizeX(), 80 * kMil);
    EXPECT_EQ(donut->GetMinSize2(), 60 * kMil);
    const Aperture* oct = aperture(Pstk_PadAperture(padstack("PS_SQ"), layer("TOP")));
    ASSERT_NE(oct, nullptr);
    EXPECT_EQ(oct->GetType(), 8);
    EXPECT_EQ(Ap_GetWidth(oct), 60 * kMil);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, padstack("PS_SMD")), 0) << "a negative drill is none";
    // The FINGER of 40 mil between the centres of its round ends, 20 mil wide: 60 by 20.
    const Aperture* finger = aperture(Pstk_PadAperture(padstack("PS_EDGE"), layer("TOP")));
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->GetType(), kApTypeOblong);
    EXPECT_EQ(finger->GetSizeX(), 60 * kMil);
    EXPECT_EQ(finger->GetSizeY(), 20 * kMil);

    // The pad via on TOP spans the TOP via list: the top layer and INNER1.
    Via* v = Via_First(Net_GetVias(net("VCC")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 3 * kInch / 10);
    Padstack* vp = v->padstack;
    ASSERT_NE(vp, nullptr);
    EXPECT_GE(Pstk_PadAperture(vp, layer("TOP")), 0);
    EXPECT_GE(Pstk_PadAperture(vp, layer("INNER1")), 0);
    EXPECT_LT(Pstk_PadAperture(vp, layer("INNER2")), 0);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, vp), 10 * kMil);
    // A padstack via with another drill gets a copy with the via's drill.
    Via* v3 = Via_First(Net_GetVias(net("OUT")));
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(v3->padstack, padstack("via3")) << "a copy named by the via's id";
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, v3->padstack), 20 * kMil);
    EXPECT_EQ(Via_First(Net_GetVias(net("GND")))->padstack, padstack("PS_VIA"));
}

TEST_F(GencadImport, ComponentsSidesAndTexts)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    // Mirrored with FLIP: its items stay; MIRRORX without FLIP: not mirrored, items moved to the
    // paired layers.
    EXPECT_NE(comp("R2")->mirror, 0);
    EXPECT_EQ(comp("R3")->mirror, 0);
    const Item* r2Outline = Item_First(Comp_GetItems(comp("R2")));
    const Item* r3Outline = Item_First(Comp_GetItems(comp("R3")));
    ASSERT_NE(r2Outline, nullptr);
    ASSERT_NE(r3Outline, nullptr);
    EXPECT_EQ(r2Outline->layer, layer("TopPartOutLine"));
    EXPECT_EQ(r3Outline->layer, layer("BotPartOutLine"));
    EXPECT_NEAR(comp("R1")->rotation, 90.0, 1e-9);
    // Rotation 180 and no TEXT: one reference text at the part's centre, at 180 degrees.
    const Item* refdes = Item_First(Comp_GetRefdesTexts(comp("R2")));
    ASSERT_NE(refdes, nullptr);
    EXPECT_EQ(refdes->next, nullptr);
    EXPECT_NEAR(refdes->text.style->rotation, 180.0, 1e-9);
    EXPECT_EQ(count(Item_First(Comp_GetRefdesTexts(comp("U1")))), 1) << "its TEXT record";
    EXPECT_NE(Attr_FindByKeys(Comp_GetAttributes(comp("U1")), "GENCAD", "SHEET"), nullptr);
}

// Our mirror negates x ("MIRRORY"); "MIRRORX" negates y, which is our mirror turned half a turn:
// KiCad's bottom parts ("MIRRORX FLIP") came in upside down when read the other way.
TEST(GencadOrientation, MirrorWordsAndRotation)
{
    struct Case {
        const char* word;
        double rotation;
        int mirrored;
        double angle;
    } const cases[] = {
        {"0", 30.0, 0, 30.0},        {"MIRRORY", 30.0, 1, 30.0}, {"MIRRORX", 30.0, 1, 210.0},
        {"MIRRORX", 270.0, 1, 90.0}, {"mirrorx", 0.0, 1, 180.0}, {"FLIP", -90.0, 0, 270.0},
    };
    for (const Case& c : cases) {
        int mirrored = -1;
        EXPECT_NEAR(Gencad_PadOrientation(c.word, c.rotation, &mirrored), c.angle, 1e-9) << c.word << " " << c.rotation;
        EXPECT_EQ(mirrored, c.mirrored) << c.word;
    }
}

// KiCad writes the lines of a pad's outline in either direction: a line drawn the other way joins
// the outline as an arc drawn so does, and the pad is the same.
TEST_F(GencadImport, OutlineLinesMayRunEitherWay)
{
    auto padBox = [&](const std::string& path) {
        std::string log;
        EXPECT_EQ(import(path, &log), 1) << log;
        const PlacedComp* tp = comp("TP1");
        const Pin* pin = tp ? Comp_GetPins(tp)->first : nullptr;
        const Aperture* ap = pin ? aperture(pin->aperture) : nullptr;
        return ap ? ApBase_GetExtents(ap) : Box {0, 0, 0, 0};
    };
    const Box forward = padBox(boardWith("", ""));
    EXPECT_GT(int64_t {forward.ymax} - forward.ymin, 40 * kMil) << "the whole triangle";
    const Box reversed = padBox(boardWith("LINE 0.02 -0.02 0.0 0.03", "LINE 0.0 0.03 0.02 -0.02"));
    EXPECT_EQ(reversed.xmin, forward.xmin);
    EXPECT_EQ(reversed.ymin, forward.ymin);
    EXPECT_EQ(reversed.xmax, forward.xmax);
    EXPECT_EQ(reversed.ymax, forward.ymax);
}

// An ARC runs counter-clockwise from its start to its end, whichever end the outline meets it at
// and when it begins the outline: a 20 mil square with a half circle of 10 mil radius on its
// right edge reaches out to 20 mil, its left edge at -10. Read clockwise, the half circle bent
// into the square (the ends of KiCad's ovals came in so).
TEST_F(GencadImport, PadOutlineArcsRunCounterClockwiseFromStartToEnd)
{
    struct Row {
        const char* name;
        const char* outline;
    } const rows[] = {
        {"met at its start", "LINE -0.01 0.01 -0.01 -0.01\nLINE -0.01 -0.01 0.01 -0.01\n"
                             "ARC 0.01 -0.01 0.01 0.01 0.01 0.0\nLINE 0.01 0.01 -0.01 0.01"},
        {"met at its end", "LINE -0.01 -0.01 -0.01 0.01\nLINE -0.01 0.01 0.01 0.01\n"
                           "ARC 0.01 -0.01 0.01 0.01 0.01 0.0\nLINE 0.01 -0.01 -0.01 -0.01"},
        {"first", "ARC 0.01 -0.01 0.01 0.01 0.01 0.0\nLINE 0.01 0.01 -0.01 0.01\n"
                  "LINE -0.01 0.01 -0.01 -0.01\nLINE -0.01 -0.01 0.01 -0.01"},
    };
    for (const Row& r : rows) {
        std::string log;
        const std::string pad = std::string("PAD P_POLY POLYGON 0\n") + r.outline + "\nPAD P_OLD POLYGON 0";
        ASSERT_EQ(import(boardWith("PAD P_POLY POLYGON 0", pad), &log), 1) << r.name << "\n" << log;
        const PlacedComp* tp = comp("TP1");
        const Pin* pin = tp ? Comp_GetPins(tp)->first : nullptr;
        const Aperture* ap = pin ? aperture(pin->aperture) : nullptr;
        ASSERT_NE(ap, nullptr) << r.name;
        // TP1's pin turns its pad by 45 degrees: the pad's own outline about the pin.
        const CapDef* def = Dcode_GetCustomDef(Dcode_TableOf(f_.w), pin->aperture);
        ASSERT_NE(def, nullptr) << r.name;
        Box box {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        for (const Item* i = Item_First(def->items); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon)
                Vtx_ListExtents(&box, i->poly.outline, nullptr);
        EXPECT_EQ(box.xmin, -10 * kMil) << r.name;
        EXPECT_EQ(box.xmax, 20 * kMil) << r.name;
        EXPECT_EQ(box.ymin, -10 * kMil) << r.name;
        EXPECT_EQ(box.ymax, 10 * kMil) << r.name;
    }
}

// The export's outline of edges and arcs reads back as the shape it was: a 20 mil square with a
// half circle of 10 mil radius on its right edge, drawn clockwise from the arc, and a disc of
// 10 mil radius of two half circles, both counter-clockwise and both clockwise. An ARC record
// always runs counter-clockwise; the reader follows the outline from its first record.
TEST_F(GencadImport, ExportedOutlinesOfEdgesAndArcsReadBackAsTheirShape)
{
    using S = ApOutlineSegment;
    const int32_t a = 10 * kMil;
    struct Row {
        const char* name;
        std::vector<S> segments;
        Box box;
    } const rows[] = {
        {"arc first, clockwise",
         {S {{a, a}, {a, -a}, {a, 0}, true, true}, S {{a, -a}, {-a, -a}}, S {{-a, -a}, {-a, a}}, S {{-a, a}, {a, a}}},
         {-a, a, 2 * a, -a}},
        {"an edge first, then a clockwise arc",
         {S {{-a, a}, {a, a}}, S {{a, a}, {a, -a}, {a, 0}, true, true}, S {{a, -a}, {-a, -a}}, S {{-a, -a}, {-a, a}}},
         {-a, a, 2 * a, -a}},
        {"arcs alone, counter-clockwise",
         {S {{a, 0}, {-a, 0}, {0, 0}, true, false}, S {{-a, 0}, {a, 0}, {0, 0}, true, false}},
         {-a, a, a, -a}},
        {"arcs alone, clockwise", {S {{a, 0}, {-a, 0}, {0, 0}, true, true}, S {{-a, 0}, {a, 0}, {0, 0}, true, true}},
         {-a, a, a, -a}},
    };
    GencadPadOut none;
    none.f = std::tmpfile();
    EXPECT_EQ(Gencad_WriteSegmentsPad(&none, "P", rows[0].segments.data(), 0), 1) << "no outline, no pad";
    EXPECT_EQ(std::ftell(none.f), 0L);
    std::fclose(none.f);
    for (const Row& r : rows) {
        GencadPadOut out;
        out.f = std::tmpfile();
        ASSERT_EQ(Gencad_WriteSegmentsPad(&out, "P_POLY", r.segments.data(), static_cast<int>(r.segments.size())), 0);
        std::rewind(out.f);
        std::string pad;
        for (int c; (c = std::fgetc(out.f)) != EOF;)
            pad += static_cast<char>(c);
        std::fclose(out.f);
        std::string log;
        // The export writes its pads in mils: the board read in them too.
        const std::string board =
            boardWithAll({{"UNITS INCH", "UNITS THOU"}, {"PAD P_POLY POLYGON 0", pad + "PAD P_OLD POLYGON 0"}});
        ASSERT_EQ(import(board, &log), 1) << r.name << "\n" << log;
        const PlacedComp* tp = comp("TP1");
        const Pin* pin = tp ? Comp_GetPins(tp)->first : nullptr;
        const CapDef* def = pin ? Dcode_GetCustomDef(Dcode_TableOf(f_.w), pin->aperture) : nullptr;
        ASSERT_NE(def, nullptr) << r.name << "\n" << pad;
        Box box {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        for (const Item* i = Item_First(def->items); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon)
                Vtx_ListExtents(&box, i->poly.outline, nullptr);
        // The reader's chords lie outside the arc, by a fraction of a percent of its radius.
        EXPECT_NEAR(box.xmin, r.box.xmin, a / 100) << r.name << "\n" << pad;
        EXPECT_NEAR(box.xmax, r.box.xmax, a / 100) << r.name << "\n" << pad;
        EXPECT_NEAR(box.ymin, r.box.ymin, a / 100) << r.name << "\n" << pad;
        EXPECT_NEAR(box.ymax, r.box.ymax, a / 100) << r.name << "\n" << pad;
    }
}

TEST_F(GencadImport, CopperPlanesAndDrills)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    // GND: two route lines (one on each side of its via), the plane with the second as its void.
    int lines = 0, polygons = 0;
    const Item* plane = nullptr;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next) {
        lines += Item_GetKind(i) == kItemLine;
        if (Item_GetKind(i) == kItemPolygon)
            ++polygons, plane = i;
    }
    EXPECT_EQ(lines, 2);
    ASSERT_EQ(polygons, 1);
    EXPECT_EQ(plane->layer, layer("INNER1"));
    EXPECT_EQ(count(Item_First(plane->poly.voids)), 1);
    const Item* route = Item_First(Net_GetObjects(net("GND")));
    EXPECT_EQ(route->aperture, Dcode_FindDefined(Dcode_TableOf(f_.w), 1, 10 * kMil, 10 * kMil, 0, nullptr, nullptr));
    EXPECT_EQ(Net_GetNodes(net("VCC"))->count, 1) << "the test pad";

    Layer* drills = nullptr;
    for (Layer* l = Layer_CurrentList(f_.w)->head; l; l = l->next)
        if (Layer_GetType(l) == kLayerTypeNc)
            drills = l;
    ASSERT_NE(drills, nullptr);
    ASSERT_NE(drills->ncTable, nullptr);
    EXPECT_STREQ(drills->ncTable->name, "GenCAD Drills");
    EXPECT_EQ(drills->ncTable->toolCount, 2);
    int hits = 0, elements = 0;
    for (const NcElement* e = static_cast<const NcElement*>(drills->ncElements->head); e; e = e->next) {
        ++elements;
        hits += e->points->count;
    }
    EXPECT_EQ(elements, 2) << "the three holes of one size share a tool";
    EXPECT_EQ(hits, 4);
    const Item* border = nullptr;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
        if (i->layer == layer("GenCAD_Border") && Item_GetKind(i) == kItemLine)
            border = i;
    ASSERT_NE(border, nullptr) << "the board outline";
}

// A plane outline with a collinear vertex is cleaned as the design file cleans a polygon it
// opens: kept, the vertex was gone after a save and an open, and the second save differed.
TEST_F(GencadImport, PlaneOutlineIsCleanedAsTheDesignFileCleansIt)
{
    std::string log;
    ASSERT_EQ(import(boardWith("LINE 0.05 0.05 1.95 0.05", "LINE 0.05 0.05 1.0 0.05\nLINE 1.0 0.05 1.95 0.05"), &log), 1)
        << log;
    const Item* plane = nullptr;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon)
            plane = i;
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(Vtx_ListCount(plane->poly.outline), 5) << "four corners and the closing one";
}

// A plane drawn with a track was kept as a solid polygon of its outline: it is drawn with lines of
// the track's width (a border and solid rows, kept as the polygon's fill), which leave its void
// open; a plane drawn with the zero-width track stays a plain polygon.
TEST_F(GencadImport, PlaneDrawnWithATrackIsFilledWithLinesOfItsWidth)
{
    struct Row {
        const char* track; // the TRACK record before the plane; "" the file's own T10
        int32_t width;     // 0: a plain polygon
    };
    for (const Row row : {Row {"", 10 * kMil}, Row {"TRACK T20", 20 * kMil}, Row {"TRACK T0", 0}}) {
        std::string log;
        const std::string plane = std::string(row.track) + (row.track[0] ? "\n" : "") + "PLANE gnd_plane";
        ASSERT_EQ(import(boardWith("PLANE gnd_plane", plane), &log), 1) << log;
        const Item* polygon = nullptr;
        for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
            if (Item_GetKind(i) == kItemPolygon)
                polygon = i;
        ASSERT_NE(polygon, nullptr) << row.track;
        EXPECT_EQ(count(Item_First(polygon->poly.voids)), 1) << row.track;
        if (row.width == 0) {
            EXPECT_EQ(polygon->poly.polyType, kPolyPlain) << row.track;
            EXPECT_EQ(Item_First(polygon->poly.fills), nullptr) << row.track;
            continue;
        }
        EXPECT_EQ(polygon->poly.polyType, kPolyFilled) << row.track;
        // The void (0.9, 0.7) to (1.1, 0.9) inch: no fill line runs through its middle.
        const int32_t half = row.width / 2, vx = kInch, vy0 = 7 * kInch / 10 + half, vy1 = 9 * kInch / 10 - half;
        int fills = 0, across = 0;
        for (const Item* f = Item_First(polygon->poly.fills); f; f = f->next, ++fills) {
            const Aperture* ap = aperture(f->aperture);
            ASSERT_NE(ap, nullptr);
            EXPECT_EQ(Ap_GetTypeText(ap), std::string("Round"));
            EXPECT_EQ(Ap_GetWidth(ap), row.width) << row.track;
            const Vertex* a = Item_GetKind(f) == kItemLine ? Vtx_First(f->line.vertices) : nullptr;
            for (const Vertex* b = a ? Vtx_Next(a) : nullptr; b; a = b, b = Vtx_Next(b))
                across += a->y == b->y && a->y > vy0 && a->y < vy1 && std::min(a->x, b->x) < vx &&
                          std::max(a->x, b->x) > vx;
        }
        // 1.4 inch of rows one width less a mil apart, the border lines besides.
        EXPECT_GE(fills, int(14 * kInch / 10 / (row.width - kMil))) << row.track;
        EXPECT_EQ(across, 0) << row.track;
    }
}

// A plane whose outline runs out along an edge and back (no area; a degenerate outline stays as it
// was read) is drawn with a border that the open of a save cleans to nothing: the border is
// cleaned so at the import, and the save opens to the same design.
TEST_F(GencadImport, PlaneOfNoAreaSavesAndOpensToTheSameDesign)
{
    std::string log;
    ASSERT_EQ(import(boardWithAll({{"LINE 0.05 0.05 1.95 0.05", "LINE 0.05 1.0 1.0 0.75"},
                                   {"LINE 1.95 0.05 1.95 1.45", "LINE 1.0 0.75 0.05 0.75"},
                                   {"LINE 1.95 1.45 0.05 1.45", "LINE 0.05 0.75 1.0 0.75"},
                                   {"LINE 0.05 1.45 0.05 0.05", "LINE 1.0 0.75 0.05 1.0"}}),
                     &log),
              1)
        << log;
    const Item* plane = nullptr;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon && Vtx_First(i->poly.outline)->x == kInch / 20 &&
            Vtx_First(i->poly.outline)->y == kInch)
            plane = i;
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(Vtx_ListCount(plane->poly.outline), 5) << "the outline is kept as it was read";
    EXPECT_EQ(plane->poly.polyType, kPolyFilled);
    for (const Item* f = Item_First(plane->poly.fills); f; f = f->next) {
        const Vertex* a = Item_GetKind(f) == kItemLine ? Vtx_First(f->line.vertices) : nullptr;
        const Vertex* z = Item_GetKind(f) == kItemLine ? Vtx_Last(f->line.vertices) : nullptr;
        EXPECT_FALSE(a && z && a != z && a->x == z->x && a->y == z->y) << "no border of no area";
    }
    Dsn_DropUnused(f_.w);
    EXPECT_EQ(Test_SaveOpenSaveDiff(f_.w), "");
}

// A fill that cannot be drawn (far more rows than a fill may make) leaves that plane out with a
// message; the import goes on.
TEST_F(GencadImport, PlaneWhoseFillCannotBeDrawnIsLeftOutWithAMessage)
{
    std::string log;
    ASSERT_EQ(import(boardWithAll({{"TRACK T0 0", "TRACK T0 0\nTRACK TINY 0.000005"},
                                   {"PLANE gnd_plane", "TRACK TINY\nPLANE gnd_plane"}}),
                     &log),
              1)
        << log;
    EXPECT_NE(log.find("plane 1 cannot be drawn"), std::string::npos) << log;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        EXPECT_NE(Item_GetKind(i), kItemPolygon);
    EXPECT_NE(comp("U1"), nullptr) << "the rest of the board is kept";
}

// A pour of 53 inches drawn with a 0.2 mil track would take 265,000 fill lines, each an item of
// the design: it is left out with the message before any is made.
TEST_F(GencadImport, PlaneOfTooManyFillLinesIsLeftOutBeforeItsFill)
{
    std::string log;
    ASSERT_EQ(import(boardWithAll({{"TRACK T0 0", "TRACK T0 0\nTRACK THIN 0.0002"},
                                   {"PLANE gnd_plane", "TRACK THIN\nPLANE gnd_plane"},
                                   {"LINE 1.95 0.05 1.95 1.45", "LINE 1.95 0.05 1.95 53"},
                                   {"LINE 1.95 1.45 0.05 1.45", "LINE 1.95 53 0.05 53"},
                                   {"LINE 0.05 1.45 0.05 0.05", "LINE 0.05 53 0.05 0.05"}}),
                     &log),
              1)
        << log;
    EXPECT_NE(log.find("plane 1 cannot be drawn"), std::string::npos) << log;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        EXPECT_NE(Item_GetKind(i), kItemPolygon);
    EXPECT_NE(comp("U1"), nullptr) << "the rest of the board is kept";
}

// The fill-line limit is the import's own: the caller of one import may set it lower (a fuzzer,
// a service with little memory) and the next import has the default again. The demo board's
// plane, 1.4 inch high and drawn with its 10 mil track, takes 163 lines by the estimate: 141 rows
// for its height, 21 for its 0.2 inch void's and one more for the void.
TEST_F(GencadImport, PlaneFillLimitIsSetForOneImport)
{
    struct Row {
        int64_t limit;
        bool poured;
    };
    for (const Row row : {Row {162, false}, Row {163, true}, Row {GencadImportLimits {}.planeFillLines, true},
                          Row {0, false}}) {
        std::string log;
        GencadImportLimits limits;
        limits.planeFillLines = row.limit;
        ASSERT_EQ(import(Test_DataPath("/gencad/demo_board.cad"), &log, limits), 1) << log;
        int polygons = 0;
        for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
            polygons += Item_GetKind(i) == kItemPolygon;
        EXPECT_EQ(polygons, row.poured ? 1 : 0) << row.limit;
        EXPECT_EQ(log.find("plane 1 cannot be drawn") == std::string::npos, row.poured) << row.limit << log;
        EXPECT_NE(comp("U1"), nullptr) << "the rest of the board is kept";
    }
    // Each import starts from the default.
    std::string log;
    ASSERT_EQ(import(Test_DataPath("/gencad/demo_board.cad"), &log), 1) << log;
    EXPECT_EQ(log.find("cannot be drawn"), std::string::npos) << log;
}

struct FillEstimateCase {
    int32_t height, width;
    std::vector<int32_t> voidHeights;
    int64_t lines;
    const char* fault;
};

// The estimate that decides whether a plane is filled: a row per width of the outline's height
// and of each void's, one more per void; counting stops once past the budget.
TEST_F(GencadImport, PlaneFillEstimateCountsRowsOfTheOutlineAndEachVoid)
{
    const FillEstimateCase rows[] = {
        {1000, 10, {}, 101, "a row per width and the last"},
        {1000, 10, {100}, 113, "a void adds its rows and one"},
        {1000, 10, {100, 50}, 120, "every void counts"},
        {1000, 0, {}, 1001, "a zero-width track steps by one unit"},
        {249999, 1, {100}, 250102, "at the budget the next void still counts"},
        {250000, 1, {100}, 250001, "past it the voids are not counted"},
    };
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(f_.w), 0);
    for (const FillEstimateCase& c : rows) {
        auto box = [](int32_t x, int32_t h) {
            SList* o = Node_NewList();
            for (GeomPoint p : {GeomPoint {x, 0}, GeomPoint {x + 10, 0}, GeomPoint {x + 10, h}, GeomPoint {x, h},
                                GeomPoint {x, 0}})
                Vtx_Append(o, p.x, p.y, 0);
            return o;
        };
        SList items {};
        DrawAttr attr {top, -1, 0, -1};
        Item* plane = Item_CreatePolygon(f_.w, &items, box(0, c.height), &attr, 0, kPolyPlain, nullptr, 0);
        ASSERT_NE(plane, nullptr);
        DrawAttr clear {top, -1, 0, 0};
        for (int32_t h : c.voidHeights)
            Item_AddPolygon(Item_GetPolyVoids(plane, 1), box(2, h), &clear, -1, kPolyPlain);
        EXPECT_EQ(Gencad_PlaneFillEstimate(plane, c.width), c.lines) << c.fault;
        Item_FreeAll(&items);
    }
}

struct BadRecord {
    const char* name;
    const char* from; // the demo board's line
    const char* to;   // what stands there instead
    const char* text; // in the message, after "<file>, line <n>"
    int named = 0;    // the line the message names, from the replaced one
};

class GencadBadRecord : public GencadImport, public testing::WithParamInterface<BadRecord> {};

TEST_P(GencadBadRecord, NamesFileAndLineAndKeepsTheDesign)
{
    const BadRecord& c = GetParam();
    int line = 0;
    const std::string path = boardWith(c.from, c.to, &line);
    const std::string before = Dump_Design(f_.w);
    std::string log;
    EXPECT_EQ(import(path, &log), 0) << c.name;
    const std::string where = "GenCAD file " + path + ", line " + std::to_string(line + c.named);
    EXPECT_NE(log.find(where), std::string::npos) << c.name << ": " << where << "\n" << log;
    EXPECT_NE(log.find(c.text), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(Dump_Design(f_.w), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GencadBadRecord,
    testing::Values(
        BadRecord {"PadKind", "PAD P_SMD RECTANGULAR 0", "PAD P_SMD TRIANGLE 0", "no GenCAD pad kind"},
        BadRecord {"RoundWithoutCircle", "CIRCLE 0.0 0.0 0.030", "RECTANGLE 0 0 1 1", "needs a CIRCLE"},
        BadRecord {"RectangularWithoutRectangle", "RECTANGLE -0.03 -0.02 0.06 0.04", "CIRCLE 0 0 1",
                   "needs a RECTANGLE"},
        // The design file refuses these rectangles: a design holding one did not open again.
        BadRecord {"RectangleWithoutExtent", "RECTANGLE -0.03 -0.02 0.06 0.04", "RECTANGLE -0.03 -0.02 0.0 0",
                   "rectangle has no width"},
        BadRecord {"RectangleWithoutWidth", "RECTANGLE -0.03 -0.02 0.06 0.04", "RECTANGLE -0.03 -0.02 0 0.04",
                   "rectangle has no width"},
        BadRecord {"RectangleAcrossTheRange", "RECTANGLE -0.03 -0.02 0.06 0.04", "RECTANGLE 0 0 60 0.04",
                   "rectangle has no width"},
        // The design file refuses a ring of no size ("Donut od:0 id:0"): a design holding one did
        // not open again; nor does it take a round pad of no size or one wider than the range.
        BadRecord {"AnnularWithoutRadius", "CIRCLE 0.0 0.0 0.035", "CIRCLE 0.0 0.0 0", "ANNULAR pad's circle has no radius"},
        BadRecord {"RoundWithNegativeRadius", "CIRCLE 0.0 0.0 0.030", "CIRCLE 0.0 0.0 -0.030",
                   "ROUND pad's circle has no radius"},
        BadRecord {"RoundAcrossTheRange", "CIRCLE 0.0 0.0 0.030", "CIRCLE 0.0 0.0 30", "ROUND pad's circle has no radius"},
        // An oblong as long as the whole range ("Oblong w:254000 h:715000000") was saved so.
        BadRecord {"FingerAcrossTheRange", "PAD P_FINGER FINGER 0",
                   "PAD P_FINGER FINGER 0\nLINE -0.02 -28.2 0.02 -28.2\nLINE 0.02 -28.2 0.02 28.2\n"
                   "LINE 0.02 28.2 -0.02 28.2\nLINE -0.02 28.2 -0.02 -28.2\nPAD P_FINGER_OLD FINGER 0",
                   "FINGER pad's outline has no extent, or spans"},
        // 56.3 inch is beyond the range (56.29 inch): the part was clamped to its edge.
        // A repeated section grew the design with every copy.
        BadRecord {"RepeatedSection", "$ENDPADS", "$ENDPADS\n$BOARD\nLINE 0 0 1 1\n$ENDBOARD",
                   "section $BOARD comes a second time", 1},
        BadRecord {"PlacementBeyondTheRange", "PLACE 0.5 0.5", "PLACE 56.3 0.5", "placed beyond the coordinate range"},
        BadRecord {"PlacementFarBelowTheRange", "PLACE 1.5 1.0", "PLACE 1.5 -1e30", "component \"R2\" is placed beyond"},
        BadRecord {"RectangleAsHighAsTheRange", "RECTANGLE -0.03 -0.02 0.06 0.04", "RECTANGLE 0 0 0.06 60",
                   "rectangle has no width"},
        BadRecord {"EllipticalPadOutline", "ARC 0.02 -0.01 0.02 0.01 0.02 0.0",
                   "ARC 0.02 -0.01 0.02 0.01 0.02 0.0 0.01 0.02", "outline cannot be read", -2},
        BadRecord {"FlatHexagonNamesItsPadLine", "LINE -0.02 0.0 -0.01 0.017", "LINE -0.02 0.0 0.02 0.0",
                   "HEXAGON pad's outline has no", -1},
        // A track of 56.3 inch or more drew lines the design file refuses ("Round d:715000000"):
        // a design holding one did not open again. 460002 inch is clamped to the range's edge.
        BadRecord {"TrackAsWideAsTheRange", "TRACK T20 0.020", "TRACK T20 56.2993", "track \"T20\" is as wide"},
        BadRecord {"TrackFarBeyondTheRange", "TRACK T20 0.020", "TRACK T20 460002", "track \"T20\" is as wide"},
        BadRecord {"PadstackPad", "PAD P_SMD SOLDERPASTE_TOP 0 0", "PAD P_NOPE SOLDERPASTE_TOP 0 0", "P_NOPE"},
        BadRecord {"PinPad", "PIN 2 P_HEX 0.1 0.0 TOP 0 0", "PIN 2 P_NOPE 0.1 0.0 TOP 0 0",
                   "neither a pad nor a padstack"},
        BadRecord {"NodePin", "NODE R2 2", "NODE R2 99", "component or pin does not exist"},
        BadRecord {"NodeComponent", "NODE J1 4", "NODE J9 4", "NODE J9 4"},
        BadRecord {"RouteNet", "ROUTE OUT", "ROUTE NO_SUCH_NET", "NO_SUCH_NET"},
        BadRecord {"RouteBeforeRoute", "ROUTE GND", "LINE 0.5 0.5 1.0 0.5", "before any ROUTE"},
        BadRecord {"ViaName", "VIA PS_VIA 1.2 0.2 ALL 0.020 via3", "VIA NOPE 1.2 0.2 ALL 0.020 via3",
                   "neither a padstack nor a pad"},
        BadRecord {"MalformedAfterTheScan", "HOLE 1.9 1.4 0.125", "HOLE 1.9 1.4", "malformed"},
        BadRecord {"BadNumberAfterTheScan", "FHOLE 0.1 1.4 0.040", "FHOLE 0.1 one 0.040", "malformed"}),
    [](const testing::TestParamInfo<BadRecord>& i) { return std::string(i.param.name); });

TEST_F(GencadImport, PlacementJustInsideTheRangeIsKept)
{
    std::string log;
    ASSERT_EQ(import(boardWith("PLACE 1.5 1.0", "PLACE 1.5 -56.2"), &log), 1) << log;
    ASSERT_NE(comp("R2"), nullptr);
    EXPECT_EQ(comp("R2")->y, -562LL * kInch / 10);
}

// Just inside the range (56.2992 inch, 714,999,840 units) a track is kept, and the route drawn
// with it.
TEST_F(GencadImport, TrackJustNarrowerThanTheRangeIsKept)
{
    std::string log;
    ASSERT_EQ(import(boardWith("TRACK T20 0.020", "TRACK T20 56.2992"), &log), 1) << log;
    bool drawn = false;
    for (const Item* i = Item_First(Net_GetObjects(net("VCC"))); i; i = i->next)
        if (const Aperture* ap = Item_GetKind(i) == kItemLine ? aperture(i->aperture) : nullptr)
            drawn = drawn || Ap_GetWidth(ap) == 562992LL * kInch / 10000;
    EXPECT_TRUE(drawn) << log;
}

TEST_F(GencadImport, UnknownShapeLeavesOutOnlyItsComponent)
{
    int line = 0;
    const std::string path = boardWith("SHAPE RES0805 MIRRORX 0", "SHAPE NO_SHAPE MIRRORX 0", &line);
    std::string log;
    ASSERT_EQ(import(path, &log), 1) << log;
    EXPECT_NE(log.find("line " + std::to_string(line) + ": shape \"NO_SHAPE\""), std::string::npos) << log;
    EXPECT_EQ(comp("R3"), nullptr);
    EXPECT_NE(comp("C1"), nullptr);
}

TEST_F(GencadImport, LongShapeNamesStayApartInLegalPartNames)
{
    const std::string path = boardWithAll({{"SHAPE CAP_R", "SHAPE CAPACITOR_RADIAL_5MM_A"},
                                           {"SHAPE TESTPT", "SHAPE CAPACITOR_RADIAL_5MM_B"},
                                           {"SHAPE CAP_R 0 0", "SHAPE CAPACITOR_RADIAL_5MM_A 0 0"},
                                           {"SHAPE TESTPT 0 0", "SHAPE CAPACITOR_RADIAL_5MM_B 0 0"}});
    std::string log;
    ASSERT_EQ(import(path, &log), 1) << log;
    const PartDef* a = comp("C1")->part;
    const PartDef* b = comp("TP1")->part;
    EXPECT_NE(a, b);
    EXPECT_EQ(std::string(a->name), "CAPACITOR_RADIA");
    EXPECT_EQ(std::string(b->name).substr(0, 10), "CAPACITOR_");
    EXPECT_NE(std::string(b->name), a->name);
    EXPECT_EQ(Comp_GetPins(comp("C1"))->count, 2);
    EXPECT_EQ(Comp_GetPins(comp("TP1"))->count, 1);
}

TEST_F(GencadImport, RecordsOfNoKnownKindArePassedOver)
{
    // Lengths at the coordinate limit (read lengths are clamped to it) do no harm.
    for (auto [from, to] : {std::pair {"LINE 0.6 1.2 0.4 1.2", "FOO 0.6 1.2"}, {"THICKNESS 0.062", "BAR 1"},
                            {"LAYER TOP", "99999999 TOP"},
                            {"RECTANGLE -0.06 -0.03 0.12 0.06", "RECTANGLE 99999 99999 99999 99999"},
                            {"CIRCLE 0.05 0.0 0.09", "CIRCLE 99999 0.0 99999"}}) {
        std::string log;
        EXPECT_EQ(import(boardWith(from, to), &log), 1) << to << "\n" << log;
        EXPECT_NE(comp("U1"), nullptr) << to;
    }
}

// What the design file keeps: a plane whose outline stops short is closed on its first point,
// and an attribute without a value has an empty one.
TEST_F(GencadImport, OpenPlaneOutlinesCloseAndMissingValuesAreEmpty)
{
    std::string path = boardWith("LINE 0.05 1.45 0.05 0.05", "NAILLOC n0 GND 0.0 0.0 TOP 1 2 3");
    std::string log;
    ASSERT_EQ(import(path, &log), 1) << log;
    const Item* plane = nullptr;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon)
            plane = i;
    ASSERT_NE(plane, nullptr);
    const SList* outline = plane->poly.outline;
    EXPECT_EQ(outline->count, 5);
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(outline)).x, Vtx_GetPoint(Vtx_Last(outline)).x);
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(outline)).y, Vtx_GetPoint(Vtx_Last(outline)).y);
    EXPECT_EQ(count(Item_First(plane->poly.voids)), 1);

    ASSERT_EQ(import(boardWith("ATTRIBUTE board finish \"ENIG\"", "ATTRIBUTE board \"ENIG\""), &log), 1) << log;
    const AttrEntry* a = Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "board", "ENIG");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->value ? a->value : "", "");
}

// An attribute value of blank characters other than a space (a form feed) was kept as it is; the
// design file reads it back as no value, and the second save of the design differed.
TEST_F(GencadImport, BlankAttributeValuesAreNone)
{
    for (const char* value : {"\"\f\"", "\"\f \v\"", "\" \""}) {
        std::string log;
        ASSERT_EQ(import(boardWith("ATTRIBUTE board finish \"ENIG\"", std::string("ATTRIBUTE board finish ") + value),
                         &log),
                  1)
            << log;
        const AttrEntry* a = Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "board", "finish");
        ASSERT_NE(a, nullptr) << value;
        EXPECT_STREQ(a->value ? a->value : "", "") << value;
    }
}

TEST_F(GencadImport, FilesThatAreNoGencadLeaveTheDesign)
{
    const std::string before = Dump_Design(f_.w);
    std::string log;
    EXPECT_EQ(import(testing::TempDir() + "no_such_gencad.cad", &log), 0);
    EXPECT_NE(log.find("cannot be opened"), std::string::npos) << log;
    const std::string other = testing::TempDir() + "not_gencad.cad";
    std::ofstream(other) << "hello\nworld\n";
    written_.push_back(other);
    EXPECT_EQ(import(other, &log), 0);
    EXPECT_NE(log.find("not a GenCAD file"), std::string::npos) << log;
    EXPECT_EQ(Dump_Design(f_.w), before);
}

} // namespace
