// The Board Station import over a hand-written design folder with every file kind and record
// kind: layers, drill and span layers, padstacks, parts, placements, nets, traces, areas, vias,
// drill hits, thermals and a stroke font; a bad record names its file and line.
#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/ap_module.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_file.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "model/aperture_base.h"
#include "model/attr.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/draw_attr.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/headless/ui_responder.h"
#include "polygons/poly_cfg.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/mentor/mentor_import.h"
#include "translators/trx_services.h"

namespace fs = std::filesystem;

namespace mentor_import_test {

constexpr int32_t kMil = 12700;
constexpr int32_t kTn = 5;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MentorImportTest : public testing::Test {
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
        designName().clear();
        Trx_Services().nameDesign = [](Workspace*, const char* name) { designName() = name; };
        Msg_SetReportOwner(nullptr, 1);
        UiResponder_Clear();
        folder_ = testing::TempDir() + "mentor_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const auto& e : fs::directory_iterator(Test_DataPath("/mentor/board")))
            fs::copy_file(e.path(), folder_ + e.path().filename().string());
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        UiResponder_Clear();
        Trx_Services().resetAll();
        Font_FreeAll(f_.w); // the fixture frees no fonts; the import's stroke font is the design's
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
        fs::remove_all(folder_);
    }

    // The folder's file with its first line equal to `from` replaced by `to`; the line's number.
    int replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = readText(folder_ + file);
        const size_t at = text.find(from + "\n");
        EXPECT_NE(at, std::string::npos) << from;
        if (at == std::string::npos)
            return 0;
        text.replace(at, from.size(), to);
        std::ofstream(folder_ + file, std::ios::binary | std::ios::trunc) << text;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }

    int import(std::string* log, int flag = 0)
    {
        testing::internal::CaptureStderr();
        const int result = Mentor_Import(f_.w, flag, folder_.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }

    Layer* layer(const char* name) { return Layer_FindByName(Layer_CurrentList(f_.w), name); }
    Net* net(const char* name) { return Net_FindByName(f_.w, name); }
    PlacedComp* comp(const char* refdes) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), refdes); }
    Padstack* padstack(const char* name)
    {
        for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
            if (std::string(p->name) == name && !Pstk_IsEmpty(p))
                return p;
        return nullptr;
    }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    static int count(const SList* list)
    {
        int n = 0;
        for (const Item* i = Item_First(list); i; i = i->next)
            ++n;
        return n;
    }
    static int countKind(const SList* list, int kind)
    {
        int n = 0;
        for (const Item* i = Item_First(list); i; i = i->next)
            n += (i->kind & kItemKindMask) == kind;
        return n;
    }
    // An empty geometry of the import's first list, as the reader makes one.
    static MentorGeometry* addGeometry(MentorImport* m, const char* name)
    {
        auto g = std::make_unique<MentorGeometry>();
        g->name = name;
        g->items = Node_NewList();
        g->nodes = Node_NewList();
        m->geometries[0].push_back(std::move(g));
        return m->geometries[0].back().get();
    }
    // The geometry placed once at the scale: its items and flashes go to the lists.
    static void placeScaled(MentorImport* m, const char* name, double numerator, double denominator, SList* items,
                            SList* nodes)
    {
        MentorInstance in;
        in.geometry = name;
        in.numerator = numerator;
        in.denominator = denominator;
        Mentor_InstantiateList(m, {in}, items, nodes);
    }
    std::string lastBox()
    {
        const std::vector<std::string> boxes = UiResponder_Boxes();
        return boxes.empty() ? "" : boxes.back();
    }
    int hits(Layer* l, int type)
    {
        int n = 0;
        for (NcElement* e = l && l->ncElements ? static_cast<NcElement*>(l->ncElements->head) : nullptr; e;
             e = e->next)
            if (e->type == type)
                n += e->points ? e->points->count : 0;
        return n;
    }

    // The name the import gave the design.
    static std::string& designName()
    {
        static std::string name;
        return name;
    }

    FixtureDesign f_;
    std::string folder_;
};

// A negative colour number is one of the 16 colours as well (the fault: -14 was kept, and the saved
// design's layer line was refused when it was opened again).
TEST_F(MentorImportTest, ANegativeLayerColourIsOneOfTheSixteen)
{
    ASSERT_EQ(replace("layers_2", "POWER_1 5 x 7", "POWER_1 5 x -14"), 8);
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    ASSERT_NE(layer("POWER_1"), nullptr);
    EXPECT_EQ(layer("POWER_1")->colour, 2);
}

TEST_F(MentorImportTest, TheFolderComesInWithItsLayers)
{
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    for (const std::string& b : UiResponder_Boxes())
        EXPECT_EQ(b.find("not up to date"), std::string::npos) << b;

    // The physical layers are 0, 1 and 2 in the order of their numbers; the first of a physical
    // layer's two Mentor layers names it unless the second is a pad layer.
    ASSERT_NE(layer("PAD_1"), nullptr);
    EXPECT_EQ(layer("PAD_1")->number, 0);
    EXPECT_EQ(layer("PAD_1")->type, 0);
    ASSERT_NE(layer("POWER_1"), nullptr);
    EXPECT_EQ(layer("POWER_1")->number, 1);
    EXPECT_EQ(layer("POWER_1")->type, 2);
    EXPECT_EQ(layer("POWER_1")->colour, 7);
    ASSERT_NE(layer("PAD_2"), nullptr);
    EXPECT_EQ(layer("PAD_2")->number, 2);
    EXPECT_EQ(layer("PAD_2")->type, 3);
    // Then the drill layers from 100 and the span that something drills.
    ASSERT_NE(layer("Unplated"), nullptr);
    EXPECT_EQ(layer("Unplated")->number, 100);
    EXPECT_EQ(layer("Unplated")->type, kLayerTypeNc);
    EXPECT_EQ(layer("Unplated")->colour, 3);
    ASSERT_NE(layer("Plated-ThruHole"), nullptr);
    EXPECT_EQ(layer("Plated-ThruHole")->number, 101);
    ASSERT_NE(layer("Plated-ThruHole")->ncTable, nullptr);
    EXPECT_STREQ(layer("Plated-ThruHole")->ncTable->name, "Mentor_Drills");
    ASSERT_NE(layer("Buried-1-2"), nullptr) << "the via rule's span";
    EXPECT_EQ(layer("Buried-1-2")->number, 102);
    EXPECT_EQ(layer("Buried-1-3"), nullptr) << "no pin drills the pin rule's span: the layer goes";
    LayerSet* span = LSet_FindByName(LSet_DesignList(f_.w), "PhysLyr_1-2");
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->drillLayer, layer("Buried-1-2"));
    EXPECT_EQ(LSet_CountMembers(span), 2);
    EXPECT_NE(LSet_FindByName(LSet_DesignList(f_.w), "PhysLyr_1-3"), nullptr);
    // The other kept layers follow without gaps; unused and dropped ones are gone.
    ASSERT_NE(layer("SILKSCREEN_1"), nullptr);
    ASSERT_NE(layer("BOARD_OUTLINE"), nullptr);
    EXPECT_EQ(layer("BOARD_OUTLINE")->type, 6);
    EXPECT_EQ(layer("SIGNAL"), nullptr);
    EXPECT_EQ(layer("POWER"), nullptr);
    EXPECT_EQ(layer("SILKSCREEN"), nullptr) << "a paired base layer goes";
    EXPECT_EQ(layer("USER_A"), nullptr) << "nothing on it";
    std::vector<int32_t> numbers;
    for (Layer* l = Layer_CurrentList(f_.w)->head; l; l = l->next)
        numbers.push_back(l->number);
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[i - 1] == 2 ? 100 : numbers[i - 1] + 1) << i;
    EXPECT_EQ(layer("SILKSCREEN_1")->paired, layer("SILKSCREEN_2") ? layer("SILKSCREEN_2") : layer("SILKSCREEN_1"));
    EXPECT_EQ(layer("PAD_1")->paired, layer("PAD_2"));
}

// The board's own flashes are in their layers' node references, each knowing its entry: a node
// deleted later takes its entry along, so no layer keeps naming a freed node and File > New
// removes every layer the import made (the fault: the entries were made but not kept, and the
// first such layer, with every layer after it, survived the new design).
TEST_F(MentorImportTest, ANewDesignKeepsNoLayerOfTheImport)
{
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    int onLayers = 0;
    for (NetNode* n = Node_First(Node_DesignList(f_.w)); n; n = Node_Next(n)) {
        if (!n->layer)
            continue;
        ++onLayers;
        ASSERT_NE(n->nodeRef, nullptr) << n->x << " " << n->y;
        EXPECT_EQ(n->nodeRef->node, n);
    }
    EXPECT_GT(onLayers, 0) << "the board folder flashes pads";
    ASSERT_GT(Layer_Count(f_.w->layers), 2);
    ASSERT_EQ(Ws_NewDesign(f_.w), 1);
    EXPECT_EQ(Layer_Count(f_.w->layers), 1) << "a new design has its first layer only";
}

// A new design gives back the padstack records the import made, and the same folder imported
// again makes the same records and saves to the same text.
TEST_F(MentorImportTest, ASecondImportAfterANewDesignMakesTheSameDesign)
{
    Dsn_RegisterServices();
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    const int32_t made = f_.w->padstacksA->made;
    ASSERT_GT(made, 2) << "the board folder makes padstacks";
    DsnOut first;
    ASSERT_EQ(Dsn_Write(f_.w, &first, "first"), 0);
    ASSERT_EQ(Ws_NewDesign(f_.w), 1);
    EXPECT_EQ(f_.w->padstacksA->made, 1) << "only the view's current padstack, made again";
    EXPECT_EQ(f_.w->view->currentPadstack, Pstk_GetByIndex(f_.w->padstacksA, 0));
    Font_FreeAll(f_.w);
    ASSERT_EQ(import(&log), 1) << log;
    EXPECT_EQ(f_.w->padstacksA->made, made);
    DsnOut second;
    ASSERT_EQ(Dsn_Write(f_.w, &second, "first"), 0);
    EXPECT_EQ(second.text, first.text);
}

TEST_F(MentorImportTest, PadstacksPartsAndPlacements)
{
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    // A through-hole pin: its PAD flash goes to the pad layer pair, the POWER flash onto the plane.
    // (R1's pin 1 holds its thermal variant; the plain one went with the unused padstacks.)
    const Pin* first = Comp_GetPins(comp("R1"))->first;
    ASSERT_NE(first, nullptr);
    Padstack* pin60 = first->padstack;
    ASSERT_NE(pin60, nullptr);
    const Aperture* top = aperture(Pstk_PadAperture(pin60, layer("PAD_1")));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetType(), 1);
    EXPECT_EQ(top->GetSizeX(), 60 * kMil);
    EXPECT_GE(Pstk_PadAperture(pin60, layer("POWER_1")), 0);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, pin60), 35 * kMil);
    EXPECT_TRUE(Pstk_IsPlated(pin60));
    // A flash and a line on SIGNAL make one custom pad, copied to both signal layers.
    Padstack* sig = padstack("PINSIG");
    ASSERT_NE(sig, nullptr);
    const Aperture* custom = aperture(Pstk_PadAperture(sig, layer("PAD_1")));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetType(), kApTypeCustom);
    // Its size is its objects' extents: the disc of 50 from -25 to 25 and the line of width 10 to
    // 40 (round end at 45), 50 high.
    EXPECT_EQ(custom->GetSizeX(), 70 * kMil);
    EXPECT_EQ(custom->GetSizeY(), 50 * kMil);
    EXPECT_EQ(Pstk_PadAperture(sig, layer("PAD_1")), Pstk_PadAperture(sig, layer("PAD_2")));
    Padstack* via = padstack("VIA20");
    ASSERT_NE(via, nullptr);
    ASSERT_NE(LSet_FindByName(LSet_DesignList(f_.w), "PhysLyr_1-2"), nullptr);
    EXPECT_EQ(via->layerSpan, LSet_FindByName(LSet_DesignList(f_.w), "PhysLyr_1-2")->number);

    // Parts: the unused one goes.
    DesignData* d = Dsn_Of(f_.w);
    EXPECT_NE(Part_Find(d->partLibs[0], "RES"), nullptr);
    EXPECT_NE(Part_Find(d->partLibs[0], "CHIP"), nullptr);
    EXPECT_EQ(Part_Find(d->partLibs[0], "UNUSED"), nullptr);
    PartDef* res = Part_Find(d->partLibs[0], "RES");
    EXPECT_EQ(Part_Pins(res)->count, 2);
    EXPECT_EQ(count(Part_RefdesItems(res)), 1) << "the ^$ref text";
    EXPECT_STREQ(Item_First(Part_RefdesItems(res))->text.string, "REF");
    // The outline line, the square, the line of the flat polygon, circle, arc, text and the mark's line.
    SList* g = Part_Graphic(res);
    EXPECT_EQ(countKind(g, kItemLine), 3) << "outline, flat polygon, the instanced mark";
    EXPECT_EQ(countKind(g, kItemPolygon), 1);
    EXPECT_EQ(countKind(g, kItemCircle), 1);
    EXPECT_EQ(countKind(g, kItemArc), 1) << "the arc with @Center draws nothing";
    EXPECT_EQ(countKind(g, kItemText), 1);
    const Item* outline = Item_First(g);
    ASSERT_EQ(outline->kind & kItemKindMask, kItemLine);
    EXPECT_EQ(Vtx_ListCount(outline->line.vertices), 4) << "$$initial and $$terminal joined";
    EXPECT_EQ(Vtx_First(outline->line.vertices)->x, -100 * kMil);

    // Placements in TN; the second component on the bottom turned to 270 and mirrored.
    PlacedComp* r1 = comp("R1");
    PlacedComp* r2 = comp("R2");
    PlacedComp* c1 = comp("C1");
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    ASSERT_NE(c1, nullptr) << "the record continued after a lone +";
    EXPECT_EQ(comp("U9"), nullptr) << "x \"(\": not placed";
    EXPECT_EQ(comp("U8"), nullptr) << "no such geometry";
    EXPECT_EQ(r1->x, 2000 * kTn);
    EXPECT_EQ(r1->y, 2000 * kTn);
    EXPECT_EQ(r1->mirror, 0);
    EXPECT_EQ(r2->mirror, 2);
    EXPECT_DOUBLE_EQ(r2->rotation, 270.0);
    EXPECT_EQ(c1->mirror, 0);
    EXPECT_STREQ(r1->refdes, "R1");
    EXPECT_STREQ(r1->devname, "RESVAL");
    // Pin 2 takes the override, pin 1 the default; the surface pin is one pad.
    const Pin* p1 = Comp_GetPins(r1)->first;
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p1->next, nullptr);
    EXPECT_EQ(p1->kind, kPinPadstack);
    EXPECT_STREQ(p1->next->name, "2");
    EXPECT_STREQ(p1->next->padstack->name, "PINSIG");
    const Pin* smd = Comp_GetPins(c1)->first;
    ASSERT_NE(smd, nullptr);
    EXPECT_EQ(smd->kind, kPinSinglePad);
    ASSERT_NE(aperture(smd->aperture), nullptr);
    EXPECT_EQ(aperture(smd->aperture)->GetSizeX(), 40 * kMil);
    // R2's reference text comes from its REFLOC record.
    ASSERT_EQ(count(r2->refdesTexts), 1);
    const Item* ref = Item_First(r2->refdesTexts);
    EXPECT_EQ(ref->text.sx, 6000 * kTn);
    // Right-reading in a component turned to 270: the text turns to 180, and a middle-row text
    // of a Mentor font moves across its baseline by half of what the glyphs leave of its height.
    EXPECT_DOUBLE_EQ(ref->text.style->rotation, 180.0);
    const int32_t height = 200 * kTn * 110 / 100;
    EXPECT_EQ(ref->text.sy, 2500 * kTn + (height - height * 67 / 100) / 2);
    EXPECT_EQ(ref->text.style->justification, 4);
    bool missing = false;
    for (const std::string& b : UiResponder_Boxes())
        missing = missing || b == "[Load Component Placemnt] UDD:U8: Could not find MENTOR Geometry: NOPE";
    EXPECT_TRUE(missing);
}

TEST_F(MentorImportTest, NetsTracesViasAreasAndThermals)
{
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    Net* gnd = net("GND");
    Net* sig = net("SIG");
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(List_Count(Net_GetPinList(gnd)), 3);
    EXPECT_EQ(List_Count(Net_GetPinList(sig)), 2);
    const AttrEntry* type = Attr_FindByKeys(Net_GetAttributes(gnd), "Mentor_In", "NET_TYPE");
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->value, "FAST");
    const AttrEntry* second = Attr_FindFrom(Attr_GetNext(type), "Mentor_In", "NET_TYPE");
    ASSERT_NE(second, nullptr) << "a net rule with few fields is read whole";
    EXPECT_STREQ(second->value, "SHORT") << "the rule's own name";
    EXPECT_EQ(net("COMMENTED"), nullptr);
    // The long name is cut, and the rename is logged in the folder.
    EXPECT_NE(readText(folder_ + "kyvexwasis.net").find("A_NET_NAME_LONGER_THAN_15 : "), std::string::npos);

    // SIG: one line of width 10 through three points, one of width 12 before the via, one after.
    std::vector<const Item*> lines;
    for (const Item* i = Item_First(Net_GetObjects(sig)); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemLine)
            lines.push_back(i);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Vtx_ListCount(lines[0]->line.vertices), 3);
    EXPECT_EQ(Vtx_First(lines[0]->line.vertices)->x, 100 * kTn);
    EXPECT_EQ(aperture(lines[0]->aperture)->GetSizeX(), 10 * kTn);
    EXPECT_EQ(lines[0]->layer, layer("PAD_1"));
    EXPECT_EQ(aperture(lines[1]->aperture)->GetSizeX(), 12 * kTn);
    EXPECT_EQ(Vtx_ListCount(lines[1]->line.vertices), 2) << "(200,200) to the via at (300,200)";
    EXPECT_EQ(lines[2]->layer, layer("PAD_2"));
    EXPECT_EQ(Vtx_ListCount(lines[2]->line.vertices), 3);
    EXPECT_EQ(Net_GetVias(sig)->count, 1) << "the via is placed once at its point";
    const Via* v = static_cast<const Via*>(Net_GetVias(sig)->head);
    EXPECT_EQ(v->x, 300 * kTn);

    // Areas: the solid plane of GND, the hatched one filled solid without the power-layer pass,
    // and the outline area's lines in the design.
    int polygons = 0;
    for (const Item* i = Item_First(Net_GetObjects(gnd)); i; i = i->next)
        polygons += (i->kind & kItemKindMask) == kItemPolygon;
    EXPECT_EQ(polygons, 2);
    int designLines = 0, designPolygons = 0;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
        designLines += (i->kind & kItemKindMask) == kItemLine && i->layer == layer("PAD_1");
        designPolygons += (i->kind & kItemKindMask) == kItemPolygon;
    }
    EXPECT_EQ(designLines, 1) << "the outline area's outline";
    EXPECT_EQ(designPolygons, 0) << "its temporary polygon is gone after the thermals";

    // Drill hits: two plated per RES, the via on its span layer, the board's unplated hole.
    EXPECT_EQ(hits(layer("Plated-ThruHole"), kNcPlatedDrill), 4);
    EXPECT_EQ(hits(layer("Buried-1-2"), kNcPlatedDrill), 1);
    EXPECT_EQ(hits(layer("Unplated"), kNcUnplatedDrill), 1);

    // R1 pin 1 is on GND, whose plane POWER_1 carries GND: its pad there is a thermal.
    const Pin* p1 = Comp_GetPins(comp("R1"))->first;
    ASSERT_NE(p1->padstack, nullptr);
    const Aperture* t = aperture(Pstk_PadAperture(p1->padstack, layer("POWER_1")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), kApTypeThermal);
    EXPECT_EQ(t->GetSizeX(), 70 * kMil);
    EXPECT_EQ(t->GetSizeY(), 70 * kMil * 3 / 4);
    const Pin* p2 = Comp_GetPins(comp("R2"))->first->next;
    EXPECT_NE(aperture(Pstk_PadAperture(p2->padstack, layer("PAD_1")))->GetType(), kApTypeThermal);
}

TEST_F(MentorImportTest, WithThePowerLayersHatchedAreasAreHatched)
{
    struct Row {
        const char* fill;
        int32_t angles[2];
        int32_t step;
    };
    // Hatch values of 20 TN; the pen is 10 TN wide.
    for (const Row& row : {Row {"HATCHED", {0, 90}, 20 * kTn}, Row {"XHATCH", {45, -45}, 141}}) {
        TearDown();
        SetUp();
        replace("traces", "ARE \"GND\" \"SIGNAL_2\" HATCHED 4 10 0 x 20 20 0 0",
                std::string("ARE \"GND\" \"SIGNAL_2\" ") + row.fill + " 4 10 0 x 20 20 0 0");
        PolyCfg_SetClearance(f_.w, 123450);
        std::string log;
        ASSERT_EQ(import(&log, 1), 1) << log;
        const Item* hatched = nullptr;
        for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon && i->layer == layer("PAD_2"))
                hatched = i;
        ASSERT_NE(hatched, nullptr) << row.fill;
        EXPECT_EQ(hatched->poly.polyType, kPolyFilled) << row.fill;
        const PolyFillParams* block = PolyParams_GetParams(hatched);
        ASSERT_NE(block, nullptr) << row.fill;
        EXPECT_EQ(block->word[kPwPattern], kPolyPatternHatched);
        EXPECT_EQ(block->word[kPwMethod], kPolyMethodVector);
        EXPECT_EQ(block->word[kPwRowAngle], row.angles[0]) << row.fill;
        EXPECT_EQ(block->word[kPwRowAngle + 1], row.angles[1]) << row.fill;
        EXPECT_EQ(block->word[kPwRowStep], row.step) << row.fill;
        EXPECT_EQ(block->word[kPwRowStep + 1], row.step) << row.fill;
        EXPECT_EQ(block->word[kPwRowStep + 2], 0);
        EXPECT_EQ(block->word[kPwClearance], 123450) << "the rest comes from the polygon settings";
        EXPECT_EQ(block->word[kPwRowDcode + 1], block->word[kPwRowDcode]) << "one pen for both rows";
        SList* lines = nullptr;
        ASSERT_EQ(PolyParams_GetChildItems(hatched, &lines), kPolyAccessOk) << row.fill;
        EXPECT_GT(count(lines), 100) << row.fill;
        ASSERT_NE(aperture(Item_First(lines)->aperture), nullptr);
        EXPECT_EQ(aperture(Item_First(lines)->aperture)->GetSizeX(), 10 * kTn) << "the area's pen";
        // The outline is brought in by half the pen, so no hatch line's end leaves the area.
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (const Vertex* v = Vtx_First(hatched->poly.outline); v; v = Vtx_Next(v)) {
            lo = std::min(lo, v->x);
            hi = std::max(hi, v->x);
        }
        EXPECT_NEAR(lo, 5 * kTn, 1) << row.fill;
        EXPECT_NEAR(hi, 10000 * kTn - 5 * kTn, 1) << row.fill;
    }
    // An area narrower than its pen holds no hatch line: nothing is made, and nothing is wrong.
    TearDown();
    SetUp();
    replace("traces", "ARE \"GND\" \"SIGNAL_2\" HATCHED 4 10 0 x 20 20 0 0",
            "ARE \"GND\" \"SIGNAL_2\" HATCHED 4 30000 0 x 20 20 0 0");
    {
        std::string log;
        ASSERT_EQ(import(&log, 1), 1) << log;
        for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
            EXPECT_FALSE((i->kind & kItemKindMask) == kItemPolygon && i->layer == layer("PAD_2")) << "too narrow";
    }
    // Hatch rows of more lines than a fill may make: the record that closes the area says so.
    TearDown();
    SetUp();
    const std::string header = "ARE \"GND\" \"SIGNAL_2\" HATCHED 4 10 0 x 20 20 0 0";
    std::string text = readText(folder_ + "traces");
    ASSERT_NE(text.find(header), std::string::npos);
    text.erase(text.find(header));
    text += "ARE \"GND\" \"SIGNAL_2\" HATCHED 4 1 0 x 1 1 0 0\nVER 0 0\nVER 0 100000000\n"
            "VER 100000000 100000000\nVER 100000000 0\n";
    std::ofstream(folder_ + "traces", std::ios::binary | std::ios::trunc) << text;
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::string log;
    EXPECT_EQ(import(&log, 1), 0);
    EXPECT_EQ(lastBox().rfind("[" + folder_ + "traces] Line " + std::to_string(line) +
                                  ": Area fill: its hatch lines cannot be made",
                              0),
              0u)
        << lastBox();
    EXPECT_NE(comp("R1"), nullptr) << "what was read stays";
}

// A solid area loses its collinear vertices as a design opened from a save loses them (the
// fault: the import kept a vertex on the side of the plane, the open dropped it, and the second
// save differed from the first).
TEST_F(MentorImportTest, ASolidAreaIsCleanedAsAnOpenedDesignCleansIt)
{
    replace("traces", "VER 10000 10000", "VER 10000 1\nVER 10000 10000");
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    const Item* plane = nullptr;
    for (const Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemPolygon && i->layer == layer("POWER_1"))
            plane = i;
    ASSERT_NE(plane, nullptr);
    int corners = 0;
    for (const Vertex* v = Vtx_First(plane->poly.outline); v; v = Vtx_Next(v)) {
        EXPECT_FALSE(v->x == 10000 * kTn && v->y == 1 * kTn) << "the vertex on the plane's side";
        ++corners;
    }
    EXPECT_EQ(corners, 4) << "the four corners alone";
}

TEST_F(MentorImportTest, BoardTextsAndTheStrokeFont)
{
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    FontRec* font = Font_FindByName(f_.w, "std");
    ASSERT_NE(font, nullptr);
    Glyph* a = Font_GlyphOf(font, 65);
    ASSERT_NE(a, nullptr);
    int strokes = 0;
    for (FontStroke* s = a->strokes; s; s = s->next)
        ++strokes;
    EXPECT_EQ(strokes, 2) << "one stroke per I line";
    const Vertex* first = Vtx_First(a->strokes->vertices);
    EXPECT_EQ(first->x, 25);
    EXPECT_EQ(first->y, 20);
    EXPECT_EQ(Vtx_ListCount(a->strokes->vertices), 3) << "the I point and its two T points";
    EXPECT_EQ(a->advance, 100);
    ASSERT_NE(Font_GlyphOf(font, 66), nullptr);
    // The board's text and flash are in the design; the board outline is a line.
    int texts = 0, outline = 0;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
        texts += (i->kind & kItemKindMask) == kItemText;
        outline += (i->kind & kItemKindMask) == kItemLine && i->layer == layer("BOARD_OUTLINE");
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(outline, 1);
    EXPECT_EQ(designName(), "BOARD1.pcb") << "the design is named after its board";
    bool donut = false;
    for (NetNode* n = static_cast<NetNode*>(Node_DesignList(f_.w)->head); n; n = n->next)
        if (const Aperture* ap = aperture(n->aperture))
            donut = donut || (ap->GetType() == kApTypeDonut && ap->GetSizeX() == 20 * kMil);
    EXPECT_TRUE(donut) << "$$circle of size 10 with @Radius";
}

TEST_F(MentorImportTest, TheVersionFileNamesTheDataFile)
{
    // The plain "layers" file holds one layer; the version file's last entry is read instead.
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    EXPECT_NE(layer("SILKSCREEN_1"), nullptr);
}

TEST_F(MentorImportTest, AnOlderGeometriesFileIsWarnedOf)
{
    std::ofstream(folder_ + "geoms") << "the source of geoms_ascii\n";
    const auto now = fs::last_write_time(folder_ + "geoms");
    fs::last_write_time(folder_ + "geoms_ascii", now - std::chrono::hours(1));
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    const std::vector<std::string> boxes = UiResponder_Boxes();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "[" + folder_ + "geoms_ascii] 'geoms_ascii' may not be up to date"),
              boxes.end());
    fs::last_write_time(folder_ + "geoms_ascii", now + std::chrono::hours(1));
    UiResponder_Clear();
    ASSERT_EQ(import(&log), 1) << log;
    for (const std::string& b : UiResponder_Boxes())
        EXPECT_EQ(b.find("up to date"), std::string::npos) << "a newer one is not";
}

TEST_F(MentorImportTest, AFolderThatIsNoDesignLeavesTheDesign)
{
    struct Row {
        const char* remove;
        const char* write;
        const char* text;
        const char* box;
    };
    const std::string filler(1200, 'x');
    for (const Row& row : {Row {"geoms_ascii", nullptr, nullptr, "Cannot read Geometry file"},
                           Row {"nets", nullptr, nullptr, "Cannot Find Attr OR Root File"},
                           Row {"layers_2", nullptr, nullptr, "Versioned Data file cannot be read"},
                           Row {nullptr, "layers.Pcb_layers.attr", "nothing here", "Cannot find any versioned file"},
                           Row {nullptr, "tech", "no format", "Data file INVALID"}}) {
        TearDown();
        SetUp();
        if (row.remove)
            fs::remove(folder_ + row.remove);
        if (row.write)
            std::ofstream(folder_ + row.write, std::ios::binary | std::ios::trunc) << row.text;
        Layer* before = Layer_CurrentList(f_.w)->head;
        const int items = count(Dsn_Items(f_.w));
        std::string log;
        EXPECT_EQ(import(&log), 0) << row.box;
        EXPECT_NE(lastBox().find(row.box), std::string::npos) << lastBox();
        EXPECT_EQ(Layer_CurrentList(f_.w)->head, before) << row.box;
        EXPECT_EQ(count(Dsn_Items(f_.w)), items) << row.box;
    }
    TearDown();
    SetUp();
    // The format text must lie in the first 1,000 bytes.
    std::ofstream(folder_ + "nets", std::ios::binary | std::ios::trunc) << filler << "\n# NETS FILE FORMAT\n";
    std::string log;
    EXPECT_EQ(import(&log), 0);
    EXPECT_NE(lastBox().find("Data file INVALID"), std::string::npos) << lastBox();
}

// The format text counts where it lies wholly within the first 1,000 bytes of the file.
TEST_F(MentorImportTest, TheFormatTextCountsWithinTheFirstThousandBytes)
{
    struct Row {
        size_t before; // bytes before "# NETS FILE FORMAT"
        int imported;
    };
    // 981: the text's last byte is the 999th; 990: it reaches past the 1,000th.
    for (const Row& row : {Row {0, 1}, Row {900, 1}, Row {981, 1}, Row {990, 0}}) {
        TearDown();
        SetUp();
        std::string head;
        while (head.size() < row.before) {
            const size_t line = std::min<size_t>(50, row.before - head.size());
            head += std::string(line - 1, '#') + "\n";
        }
        std::ofstream(folder_ + "nets", std::ios::binary | std::ios::trunc) << head << "# NETS FILE FORMAT\n";
        std::string log;
        EXPECT_EQ(import(&log), row.imported) << row.before << " " << log;
        EXPECT_EQ(lastBox().find("Data file INVALID") == std::string::npos, row.imported == 1)
            << row.before << " " << lastBox();
    }
}

// The layers file's lines: name, number and colour; a layer numbered 200 or more names the pair of
// its sides in its 17th and 18th words (between blanks, runs of them counting as one).
TEST_F(MentorImportTest, LayerLinesGiveNamesNumbersColoursAndPairs)
{
    std::ofstream(folder_ + "layers.txt", std::ios::binary | std::ios::trunc)
        << "# LAYER FILE FORMAT\n"
           "  # a comment after blanks\n"
           "\n"
           "SIGNAL_1 3 x 5\n"
           "USER_A 201 x 7 4 5 6 7 8 9 10 11 12 13 14 15  SIDE_ONE   SIDE_TWO extra\n"
           "USER_B 202 x 8 4 5 6 7 8 9 10 11 12 13 14 15 SIDE_ONE\n"
           "USER_C 150 x 9 4 5 6 7 8 9 10 11 12 13 14 15 SIDE_ONE SIDE_TWO\n";
    MentorImport m;
    m.w = f_.w;
    m.layersPath = folder_ + "layers.txt";
    Mentor_ReadLayers(&m);
    ASSERT_EQ(m.layers.size(), 4u);
    struct Row {
        const char* name;
        int32_t number, colour;
        const char* pair1;
        const char* pair2;
    };
    const Row rows[] = {{"SIGNAL_1", 3, 5, "", ""},
                        {"USER_A", 201, 7, "SIDE_ONE", "SIDE_TWO"},
                        {"USER_B", 202, 8, "", ""},  // seventeen words: no pair
                        {"USER_C", 150, 9, "", ""}}; // below 200: no pair
    for (size_t i = 0; i < 4; ++i) {
        const MentorLayer& l = *m.layers[i];
        EXPECT_EQ(l.name, rows[i].name);
        EXPECT_EQ(l.number, rows[i].number) << rows[i].name;
        EXPECT_EQ(l.colour, rows[i].colour) << rows[i].name;
        EXPECT_EQ(l.pairName1, rows[i].pair1) << rows[i].name;
        EXPECT_EQ(l.pairName2, rows[i].pair2) << rows[i].name;
    }
}

// A placement's orientation code outside 1 to 16 turns nothing, however far outside: a code beyond
// the integers' range was converted to one, which the language leaves undefined.
TEST_F(MentorImportTest, OrientationCodesFarOutsideTheTableTurnNothing)
{
    const auto boxes = [&](const std::string& code) {
        TearDown();
        SetUp();
        replace("geoms_ascii", "$$add(\"MARK\", 0, 0, \"\", 6);",
                std::string("$$add(\"MARK\", 0, 0, \"\", ") + code + ");");
        std::string log;
        EXPECT_EQ(import(&log), 1) << code << "\n" << log;
        std::vector<std::array<int32_t, 4>> found;
        for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
            found.push_back({i->box.xmin, i->box.ymin, i->box.xmax, i->box.ymax});
        return found;
    };
    const auto unturned = boxes("17");
    for (const std::string& code : {std::string(121, '2'), "-" + std::string(300, '9'), std::string("4294967297"),
                                    std::string("0.5")})
        EXPECT_EQ(boxes(code), unturned) << code;
}

TEST_F(MentorImportTest, BadRecordsNameTheirFileAndLine)
{
    struct Row {
        const char* file;
        const char* from;
        const char* to;
        const char* text;
    };
    for (const Row& row :
         {Row {"tech", "$$define_physical_layer(2, \"PLANE\", \"POWER_1\");",
               "$$define_physical_layer(2, \"PLANE\", \"POWER_1\", \"A\", \"B\");", "Syntax Error: Unexpected String"},
          Row {"geoms_ascii", "$$circle(\"PAD\", 0, 0, 40);", "$$circle(\"PAD\" 0, 0, 40);",
               "Syntax Error: Expected COMMA"},
          Row {"geoms_ascii", "$$add(\"MARK\", 0, 0, \"\", 6);", "$$add(\"MARK\", 0, 0, \"\", 6, 1, 1, @Radius);",
               "Syntax Error: Unexpected String"},
          Row {"geoms_ascii", "$$path(\"SILKSCREEN\", 5);", "$$path(\"SILKSCREEN\", 5, \"a\", (1, 2), 7);",
               "Syntax Error: Unexpected String"},
          Row {"traces", "SEG 200 100 1 10", "SEG 200 x 1 10", "Syntax Error: Unexpected String"},
          Row {"traces", "XRF 3 POWER_1", "XRF 9 POWER_1", "Syntax Error: Layer index outside the ST table"},
          Row {"traces", "ST 1 2 3 4", "ST 1 2 99999999 4", "Syntax Error: ST table size out of range"},
          Row {"traces", "TTT", "BOGUS", "Syntax Error: Unexpected String"},
          Row {"std.efn", "T 40 60", "T 40", "Syntax Error: Unexpected String"}}) {
        TearDown();
        SetUp();
        const int line = replace(row.file, row.from, row.to);
        std::string log;
        EXPECT_EQ(import(&log), 0) << row.from;
        const std::string expected = "[" + folder_ + row.file + "] Line " + std::to_string(line) + ": " + row.text;
        EXPECT_EQ(lastBox().rfind(expected, 0), 0u) << lastBox() << "\nwanted " << expected;
        // What the files before the bad one built stays: the layers after the technology, the
        // placements after the geometries.
        const std::string file = row.file;
        EXPECT_EQ(layer("PAD_1") != nullptr, file == "geoms_ascii" || file == "traces") << row.to;
        EXPECT_EQ(comp("R1") != nullptr, file == "traces") << row.to;
    }
}

TEST_F(MentorImportTest, ATraceErrorKeepsWhatWasRead)
{
    replace("traces", "TTT", "BOGUS");
    std::string log;
    EXPECT_EQ(import(&log), 0);
    EXPECT_NE(comp("R1"), nullptr) << "the placements stay";
    EXPECT_NE(net("SIG"), nullptr);
    EXPECT_EQ(Net_GetVias(net("SIG"))->count, 1) << "the vias before the bad record stay";
    EXPECT_EQ(designName(), "") << "the board, built after the traces, does not name the design";
}

TEST_F(MentorImportTest, AnOldRenameLogIsNotWrittenOver)
{
    std::ofstream(folder_ + "kyvexwasis.net") << "mine\n";
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    EXPECT_EQ(readText(folder_ + "kyvexwasis.net"), "mine\n");
    EXPECT_NE(readText(folder_ + "kyvexwasis1.net").find("A_NET_NAME_LONGER_THAN_15"), std::string::npos);
}

TEST_F(MentorImportTest, UnitsOfTheComponentsFile)
{
    replace("comps", "UNITS TN", "UNITS MM");
    replace("comps", "R1 x RESVAL RES 2000 2000 1 0", "R1 x RESVAL RES 10 2 1 0");
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    ASSERT_NE(comp("R1"), nullptr);
    EXPECT_EQ(comp("R1")->x, 5000000);
    EXPECT_EQ(comp("R1")->y, 1000000);
}

// A ring as wide as the circle's radius closes over its centre: the flash is the disc (a Donut
// without a hole was saved as a record the design file refused); a circle beyond the coordinate
// range makes no flash and says so; a custom pad reaching across the range makes no aperture
// (its size overflowed).
TEST_F(MentorImportTest, CircleFlashesAndPadsTheDesignFileCanHold)
{
    struct Row {
        const char* circle;
        int type;
        int32_t x, y; // the size, and a donut's hole
        const char* message;
    };
    for (const Row& row : {Row {"$$circle(\"PAD\", 0, 0, 60, 10);", kApTypeDonut, 60 * kMil, 50 * kMil, nullptr},
                           Row {"$$circle(\"PAD\", 0, 0, 60, 60);", 1, 60 * kMil, 60 * kMil, nullptr},
                           Row {"$$circle(\"PAD\", 0, 0, 60, 90);", 1, 60 * kMil, 60 * kMil, nullptr},
                           Row {"$$circle(\"PAD\", 0, 0, 999999999999);", -1, 0, 0, "beyond the coordinate range"}}) {
        TearDown();
        SetUp();
        const int line = replace("geoms_ascii", "$$circle(\"PAD\", 0, 0, 60);", row.circle);
        replace("geoms_ascii", "$$path(\"SIGNAL\", 10, , (0, 0, 40, 0));", "$$path(\"SIGNAL\", 10, , (0, 0, 999999999999, 0));");
        std::string log;
        ASSERT_EQ(import(&log), 1) << row.circle << "\n" << log;
        const Pin* first = Comp_GetPins(comp("R1"))->first;
        ASSERT_NE(first, nullptr);
        const Aperture* pad = first->padstack ? aperture(Pstk_PadAperture(first->padstack, layer("PAD_1"))) : nullptr;
        if (row.type < 0) {
            EXPECT_EQ(pad, nullptr) << row.circle;
            EXPECT_NE(log.find(std::string("geoms_ascii, line ") + std::to_string(line) + ": a $$circle " + row.message),
                      std::string::npos)
                << log;
        } else {
            ASSERT_NE(pad, nullptr) << row.circle;
            EXPECT_EQ(pad->GetType(), row.type) << row.circle;
            EXPECT_EQ(pad->GetSizeX(), row.x) << row.circle;
            if (row.type == kApTypeDonut) {
                EXPECT_EQ(static_cast<const ApDonut*>(pad)->inner, row.y) << row.circle << ": the hole";
            }
        }
        for (int32_t i = 0; i < kDcodeCapacity; ++i)
            if (const Aperture* ap = Dcode_IsDefined(Dcode_TableOf(f_.w), i) ? aperture(i) : nullptr) {
                EXPECT_LE(ap->GetSizeX(), kGeomLimit) << "D-code index " << i;
                EXPECT_LE(ap->GetSizeY(), kGeomLimit) << "D-code index " << i;
            }
    }
}

// A geometry placed inside its own expansion, directly or through another, is left out there at
// once: expanded to the depth limit, one placing itself twice took 2^32 expansions (a hang). A
// chain of distinct geometries still stops at the depth limit.
TEST_F(MentorImportTest, ASelfReferringGeometryStops)
{
    std::string chain;
    for (int i = 0; i < 34; ++i)
        chain += "$$create_drawing(\"D" + std::to_string(i) + "\");\n$$path(\"SILKSCREEN\", 2, , (0, 0, 20, 0));\n" +
                 (i < 33 ? "$$add(\"D" + std::to_string(i + 1) + "\", 1, 0);\n" : "");
    struct Row {
        const char* what;
        const char* adds;     // after MARK's path
        std::string appended; // geometries after the board
        const char* message;
    };
    for (const Row& row :
         {Row {"itself", "$$add(\"MARK\", 1, 0);", "", "Geometry MARK is placed inside its own expansion"},
          Row {"itself twice", "$$add(\"MARK\", 1, 0);\n$$add(\"MARK\", 2, 0);", "",
               "Geometry MARK is placed inside its own expansion"},
          Row {"through another", "$$add(\"LOOP\", 1, 0);",
               "$$create_drawing(\"LOOP\");\n$$path(\"SILKSCREEN\", 2, , (0, 0, 9, 0));\n$$add(\"MARK\", 0, 1);\n$$add(\"MARK\", 0, 2);\n",
               "Geometry MARK is placed inside its own expansion"},
          Row {"a chain of 34", "$$add(\"D0\", 1, 0);", chain, "Geometry D31 is expanded more than 32 levels deep"}}) {
        TearDown();
        SetUp();
        replace("geoms_ascii", "$$path(\"SILKSCREEN\", 2, , (0, 0, 20, 0));",
                std::string("$$path(\"SILKSCREEN\", 2, , (0, 0, 20, 0));\n") + row.adds);
        std::ofstream(folder_ + "geoms_ascii", std::ios::binary | std::ios::app) << row.appended;
        std::string log;
        ASSERT_EQ(import(&log), 1) << row.what << "\n" << log;
        EXPECT_NE(log.find(row.message), std::string::npos) << row.what << "\n" << log;
    }
}

// Geometries each placing the next twice multiply: past the limit of placed objects the import
// stops with the geometry named, instead of growing for hours.
TEST_F(MentorImportTest, AnExpansionPastTheLimitStopsTheImport)
{
    Workspace* w = f_.w;
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w), 0);
    MentorImport m;
    m.w = w;
    Cadx_CustomListReset(&m.custom);
    m.expansionLimit = 1000;
    for (int i = 0; i < 16; ++i) {
        auto g = std::make_unique<MentorGeometry>();
        g->name = "F" + std::to_string(i);
        g->items = Node_NewList();
        g->nodes = Node_NewList();
        Node_Create(w, g->nodes, i * kMil, 0, top, -1, nullptr, 0);
        for (int copy = 0; copy < 2 && i < 15; ++copy) {
            MentorInstance in;
            in.geometry = "F" + std::to_string(i + 1);
            g->instances.push_back(in);
        }
        m.geometries[0].push_back(std::move(g));
    }
    MentorInstance top0;
    top0.geometry = "F0";
    SList* items = Node_NewList();
    SList* nodes = Node_NewList();
    Mentor_InstantiateList(&m, {top0}, items, nodes);
    EXPECT_TRUE(m.error);
    EXPECT_NE(m.errorText.find("geometry F0 and the geometries it places through $$add come to more than 1000 objects"),
              std::string::npos)
        << m.errorText;
    EXPECT_LT(m.expandedObjects, 20000) << "the expansion stopped near the limit, not after 2^16 instances";
    Node_FreeList(w, nodes, 0);
    Item_DeleteList(w, items, 0);
    Mentor_FreeImport(&m);
}

// A pad circle too small for the unit, or a ring whose width fills it, was flashed with an
// aperture of no size or a donut without a hole, which the saved design's open refused: each
// flash is now one the design file holds, and the design saves, opens and saves the same.
struct RingRow {
    const char* name;
    const char* circle;
    int type;
    int32_t outer;
    int32_t inner;
};

class MentorRingTest : public MentorImportTest, public testing::WithParamInterface<RingRow> {};

TEST_P(MentorRingTest, TheFlashIsOneTheSavedDesignOpensWith)
{
    const RingRow& row = GetParam();
    ASSERT_GT(replace("geoms_ascii", "$$circle(\"PAD\", 0, 0, 60);", row.circle), 0);
    std::string log;
    ASSERT_EQ(import(&log), 1) << log;
    const Pin* first = Comp_GetPins(comp("R1"))->first;
    ASSERT_NE(first, nullptr);
    const Aperture* pad = aperture(Pstk_PadAperture(first->padstack, layer("PAD_1")));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetType(), row.type);
    EXPECT_EQ(pad->GetSizeX(), row.outer);
    if (row.type == kApTypeDonut) {
        EXPECT_EQ(pad->GetMinSize2(), row.inner);
    }

    Dsn_RegisterServices();
    const std::string path = folder_ + "saved.cam";
    ASSERT_EQ(Dsn_SaveFile(f_.w, path.c_str()), 1);
    const std::string saved = readText(path);
    ASSERT_EQ(Dsn_OpenFile(f_.w, path.c_str()), 1) << lastBox();
    ASSERT_EQ(Dsn_SaveFile(f_.w, path.c_str()), 1);
    EXPECT_EQ(readText(path), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, MentorRingTest,
    testing::Values(RingRow {"Ring", "$$circle(\"PAD\", 0, 0, 60, 10);", kApTypeDonut, 60 * kMil, 50 * kMil},
                    RingRow {"RingTooSmallForTheUnit", "$$circle(\"PAD\", 0, 0, 0.00001, 0.000004);", kApTypeRound, 1, 0},
                    RingRow {"RingItsWidthFills", "$$circle(\"PAD\", 0, 0, 60, 60);", kApTypeRound, 60 * kMil, 0},
                    RingRow {"RingThinnerThanTheUnit", "$$circle(\"PAD\", 0, 0, 60, 0.00001);", kApTypeDonut, 60 * kMil,
                             60 * kMil - 1},
                    RingRow {"RoundTooSmallForTheUnit", "$$circle(\"PAD\", 0, 0, 0.00001);", kApTypeRound, 1, 0}),
    [](const testing::TestParamInfo<RingRow>& info) { return info.param.name; });

// A geometry placed at a scale flashes scaled apertures: a donut keeps its hole, a rotated
// rectangle its angle, and at a scale too small for the unit every size keeps one unit (a ring too
// small to keep its hole is a round), so that each aperture is one the design file holds.
TEST_F(MentorImportTest, AScaledInstanceKeepsEveryApertureOneTheDesignFileHolds)
{
    Workspace* w = f_.w;
    DcodeTable* t = Dcode_TableOf(w);
    const int32_t made[] = {Dcode_Define(t, kApTypeDonut, 20 * kMil, 10 * kMil, 0.0, nullptr, nullptr),
                            Dcode_Define(t, kApTypeRound, 20 * kMil, 20 * kMil, 0.0, nullptr, nullptr),
                            Dcode_Define(t, kApTypeSquare, 20 * kMil, 20 * kMil, 0.0, nullptr, nullptr),
                            Dcode_Define(t, kApTypeRectangle, 20 * kMil, 10 * kMil, 30.0, nullptr, nullptr),
                            Dcode_Define(t, kApTypeOblong, 20 * kMil, 10 * kMil, 0.0, nullptr, nullptr)};
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w), 0);
    MentorImport m;
    m.w = w;
    Cadx_CustomListReset(&m.custom);
    MentorGeometry* g = addGeometry(&m, "PADS");
    for (int32_t index : made) {
        ASSERT_GE(index, 0);
        Node_Create(w, g->nodes, 0, 0, top, index, nullptr, 0);
    }
    const auto expand = [&](double numerator, double denominator) {
        SList* items = Node_NewList();
        SList* nodes = Node_NewList();
        placeScaled(&m, "PADS", numerator, denominator, items, nodes);
        std::vector<std::string> shapes;
        for (const NetNode* n = static_cast<const NetNode*>(nodes->head); n; n = n->next) {
            const Aperture* ap = aperture(n->aperture);
            char error[256] = "";
            EXPECT_TRUE(ap && ap->Validate(error, sizeof error)) << error;
            shapes.push_back(ap ? std::to_string(ap->GetType()) + " " + std::to_string(ap->GetSizeX()) + "x" +
                                      std::to_string(ap->GetType() == kApTypeDonut ? ap->GetMinSize2() : ap->GetSizeY()) +
                                      " a" + std::to_string(std::lround(ap->GetRotation()))
                                : "none");
        }
        Item_DeleteList(w, items, 0);
        Node_FreeList(w, nodes, 0);
        return shapes;
    };
    const auto mil = [](int32_t n) { return std::to_string(n * kMil); };
    EXPECT_EQ(expand(2, 1), (std::vector<std::string> {"7 " + mil(40) + "x" + mil(20) + " a0",
                                                       "1 " + mil(40) + "x" + mil(40) + " a0",
                                                       "2 " + mil(40) + "x" + mil(40) + " a0",
                                                       "3 " + mil(40) + "x" + mil(20) + " a30",
                                                       "9 " + mil(40) + "x" + mil(20) + " a0"}));
    EXPECT_EQ(expand(1, 1e9), (std::vector<std::string> {"1 1x1 a0", "1 1x1 a0", "2 1x1 a0", "3 1x1 a30", "9 1x1 a0"}));
    Mentor_FreeImport(&m);
}

// Board Station files flash round and donut apertures only, so the custom aperture is made here:
// a geometry flashing it, placed at twice its size, flashes a scaled copy named like every
// definition the import makes; the definition it came from keeps its size.
TEST_F(MentorImportTest, AScaledInstanceScalesItsCustomApertures)
{
    Workspace* w = f_.w;
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    CapDef* shape = Obj_AddCapDef(list, "PADSHAPE");
    ASSERT_NE(shape, nullptr);
    Obj_AddCircleOnActive(w, shape->items, 0, 10 * kMil, 5 * kMil, 0);
    SList* stroke = Node_NewList();
    Vtx_Append(stroke, -10 * kMil, 0, 0);
    Vtx_Append(stroke, 10 * kMil, 0, 0);
    Obj_AddLineOnActive(w, shape->items, 0, stroke, 4 * kMil, 1);
    const int32_t custom = Dcode_Define(Dcode_TableOf(w), kApTypeCustom, 31 * kMil, 21 * kMil, 0.0, "PADSHAPE", list);
    ASSERT_GE(custom, 0);
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w), 0);

    MentorImport m;
    m.w = w;
    Cadx_CustomListReset(&m.custom);
    MentorGeometry* g = addGeometry(&m, "PADG");
    Node_Create(w, g->nodes, 100 * kMil, 0, top, custom, nullptr, 0);
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 0, 50 * kMil, 0);
    DrawAttr drawn {top, custom, 0, -1};
    Item_CreateLine(w, g->items, path, &drawn, nullptr, 0);

    auto expand = [&](double numerator, double denominator, std::vector<int32_t>* apertures) {
        SList* items = Node_NewList();
        SList* nodes = Node_NewList();
        placeScaled(&m, "PADG", numerator, denominator, items, nodes);
        for (const NetNode* n = static_cast<const NetNode*>(nodes->head); n; n = n->next) {
            apertures->push_back(n->aperture);
            const double scale = numerator / denominator;
            EXPECT_EQ(n->x, scale > 0.999998 && scale < 1.000002 ? 100 * kMil : std::lround(100 * kMil * scale));
        }
        for (const Item* i = Item_First(items); i; i = i->next)
            apertures->push_back(i->aperture);
        Item_DeleteList(w, items, 0);
        Node_FreeList(w, nodes, 0);
    };
    const auto definition = [&](int32_t index) -> const CapDef* {
        const Aperture* ap = aperture(index);
        return ap && ap->GetType() == kApTypeCustom ? ap->GetCustomDef() : nullptr;
    };
    const auto items = [](const CapDef* def) {
        std::string out;
        for (const Item* i = Item_First(def->items); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemCircle)
                out += "circle " + std::to_string(i->circle.cx) + "," + std::to_string(i->circle.cy) + " r" +
                       std::to_string(i->circle.radius) + ";";
            else if ((i->kind & kItemKindMask) == kItemLine)
                out += "line w" + std::to_string(i->width) + ";";
        return out;
    };

    std::vector<int32_t> twice;
    expand(2, 1, &twice);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0], twice[1]) << "the flash and the line share one scaled aperture";
    ASSERT_NE(twice[0], custom);
    const CapDef* copy = definition(twice[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "CadxCAP0");
    EXPECT_EQ(items(copy), "circle " + std::to_string(10 * kMil) + ",0 r" + std::to_string(20 * kMil) + ";line w" +
                               std::to_string(8 * kMil) + ";");
    EXPECT_EQ(items(shape), "circle " + std::to_string(5 * kMil) + ",0 r" + std::to_string(10 * kMil) + ";line w" +
                                std::to_string(4 * kMil) + ";")
        << "the definition it came from keeps its size";
    const Box size = ApBase_GetExtents(aperture(twice[0]));
    EXPECT_GE(size.xmax - size.xmin, 54 * kMil) << "the D-code is sized by the scaled shape";

    std::vector<int32_t> again, half, same;
    expand(4, 2, &again);
    EXPECT_EQ(again, twice) << "an equal scaled copy is not made twice";
    expand(1, 2, &half);
    ASSERT_EQ(half.size(), 2u);
    ASSERT_NE(definition(half[0]), nullptr);
    EXPECT_NE(half[0], twice[0]);
    EXPECT_EQ(items(definition(half[0])), "circle " + std::to_string(5 * kMil / 2) + ",0 r" +
                                              std::to_string(5 * kMil) + ";line w" + std::to_string(2 * kMil) + ";");
    expand(1.000001, 1, &same);
    EXPECT_EQ(same, std::vector<int32_t>({custom, custom})) << "a scale within 0.000002 of 1 changes nothing";
    // So small that nothing of the definition is left: the aperture stays, and no empty
    // definition is left behind.
    std::vector<int32_t> tiny;
    expand(1, 100000, &tiny);
    EXPECT_EQ(tiny, std::vector<int32_t>({custom, custom}));
    for (const CapDef* d = list->first; d; d = d->next)
        EXPECT_NE(Item_First(d->items), nullptr) << d->name;
    Mentor_FreeImport(&m);
}

TEST_F(MentorImportTest, AScaledInstanceScalesPolygonVoids)
{
    Workspace* w = f_.w;
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w), 0);
    const auto square = [](int32_t lo, int32_t hi) {
        SList* p = Node_NewList();
        for (GeomPoint v : {GeomPoint {lo, lo}, GeomPoint {hi, lo}, GeomPoint {hi, hi}, GeomPoint {lo, hi},
                            GeomPoint {lo, lo}})
            Vtx_Append(p, v.x, v.y, 0);
        return p;
    };
    MentorImport m;
    m.w = w;
    MentorGeometry* g = addGeometry(&m, "PLANE");
    DrawAttr attr {top, -1, 0, 0};
    Item* plane = Item_CreatePolygon(w, g->items, square(0, 100 * kMil), &attr, 0, kPolyPlain, nullptr, 0);
    ASSERT_NE(plane, nullptr);
    Item_AddPolygon(Item_GetPolyVoids(plane, 1), square(20 * kMil, 40 * kMil), &attr, -1, kPolyPlain);
    // A filled polygon: its fill lines scale with it, widths too.
    Item* filled = Item_CreatePolygon(w, g->items, square(200 * kMil, 300 * kMil), &attr, 0, kPolyFilled, nullptr, 0);
    ASSERT_NE(filled, nullptr);
    SList* stroke = Node_NewList();
    Vtx_Append(stroke, 200 * kMil, 250 * kMil, 0);
    Vtx_Append(stroke, 300 * kMil, 250 * kMil, 0);
    DrawAttr fillAttr {top, -1, 0, 2 * kMil};
    ASSERT_NE(Item_AddLine(Item_GetPolyFills(filled), stroke, &fillAttr), nullptr);
    SList* items = Node_NewList();
    SList* nodes = Node_NewList();
    placeScaled(&m, "PLANE", 3, 1, items, nodes);
    const Item* copy = Item_First(items);
    ASSERT_NE(copy, nullptr);
    const Item* hole = Item_First(Item_GetPolyVoids(copy, 0));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(Vtx_First(copy->poly.outline)->x, 0);
    EXPECT_EQ(Vtx_Next(Vtx_First(copy->poly.outline))->x, 300 * kMil);
    EXPECT_EQ(Vtx_First(hole->poly.outline)->x, 60 * kMil) << "the void is scaled with its polygon";
    EXPECT_EQ(Vtx_Next(Vtx_First(hole->poly.outline))->x, 120 * kMil);
    EXPECT_EQ(hole->box.xmax, 120 * kMil) << "and its extents with it";
    EXPECT_EQ(copy->box.xmax, 300 * kMil) << "the stored box follows the scaled outline";
    EXPECT_EQ(Item_First(Item_GetPolyFills(copy->next))->box.xmax, 900 * kMil);
    ASSERT_NE(copy->next, nullptr);
    const Item* fill = Item_First(Item_GetPolyFills(copy->next));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(Vtx_First(fill->line.vertices)->y, 750 * kMil) << "fill lines are scaled with their polygon";
    EXPECT_EQ(Vtx_Next(Vtx_First(fill->line.vertices))->x, 900 * kMil);
    EXPECT_EQ(fill->width, 6 * kMil);
    Item_DeleteList(w, items, 0);
    Node_FreeList(w, nodes, 0);
    Mentor_FreeImport(&m);
}

// A scale that brings a line's points together leaves the line as the design file reads it back:
// the points that meet are one, and a line scaled down to a point goes (the fault: it was kept
// with its two equal points, saved, and the opened design had lost it).
TEST_F(MentorImportTest, AScaledInstanceKeepsItsLinesAsTheDesignFileReadsThem)
{
    Workspace* w = f_.w;
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w), 0);
    MentorImport m;
    m.w = w;
    MentorGeometry* g = addGeometry(&m, "SMALL");
    DrawAttr attr {top, 2 * kMil, 0, 0};
    const auto line = [&](std::initializer_list<GeomPoint> points) {
        SList* path = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(path, p.x, p.y, 0);
        return Item_CreateLine(w, g->items, path, &attr, nullptr, 0);
    };
    ASSERT_NE(line({{0, 0}, {10, 0}}), nullptr);                        // one point at the scale
    ASSERT_NE(line({{0, 0}, {1, 0}, {40000, 0}, {40000, 30000}}), nullptr); // two of four meet
    SList* items = Node_NewList();
    SList* nodes = Node_NewList();
    placeScaled(&m, "SMALL", 1, 1000, items, nodes);
    ASSERT_EQ(count(items), 1) << "the line scaled down to a point is gone";
    const Item* kept = Item_First(items);
    ASSERT_EQ(kept->line.vertices->count, 3);
    const Vertex* first = Vtx_First(kept->line.vertices);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(Vtx_Next(first)->x, 40);
    EXPECT_EQ(Vtx_Next(Vtx_Next(first))->y, 30);
    EXPECT_LT(kept->box.xmax, 40000) << "the box follows";
    Item_DeleteList(w, items, 0);
    Node_FreeList(w, nodes, 0);
    Mentor_FreeImport(&m);
}

} // namespace mentor_import_test
