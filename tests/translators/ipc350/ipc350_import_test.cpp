// The IPC-D-350 import: a hand-written file with every record kind comes in with its parameters,
// layers, apertures, definitions, nets, objects, flashes, drill hits, texts and composites; a bad
// record names the file and its line and leaves the design that was open untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "designfile/dsn_file.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/save_open_save.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/trx_services.h"

namespace ipc350_import {

constexpr int32_t kMil = 12700;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Ipc350Import : public testing::Test {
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
        folder_ = testing::TempDir() + "ipc350_import_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(folder_.begin() + static_cast<long>(testing::TempDir().size()), folder_.end(), '/', '_');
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

    // The fixture with its first line that starts with `from` replaced by `to`; *line gets the
    // line's number.
    std::string fileWith(const std::string& from = "", const std::string& to = "", int* line = nullptr,
                         const std::string& name = "board")
    {
        std::string text = readText(Test_DataPath("/ipc350/every_record.ipc"));
        if (!from.empty()) {
            const size_t at = text.find("\n" + from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) {
                const size_t end = text.find('\n', at + 1);
                text.replace(at + 1, end - at - 1, to);
                if (line)
                    *line = 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
            }
        }
        return write(text, name);
    }
    std::string write(const std::string& text, const std::string& name = "board")
    {
        const std::string path = folder_ + "_" + name + ".ipc";
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        written_.push_back(folder_ + "_" + name + ".txt");
        return path;
    }
    int import(const std::string& path, std::string* log)
    {
        testing::internal::CaptureStderr();
        const int result = Ipc350_OpImport(f_.w, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }

    Layer* layer(int32_t number) { return Layer_Find(Layer_CurrentList(f_.w), number); }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    std::vector<const Item*> itemsOn(const SList* list, const Layer* l, int kind)
    {
        std::vector<const Item*> out;
        for (const Item* i = Item_First(list); i; i = i->next)
            if (i->layer == l && Item_GetKind(i) == kind)
                out.push_back(i);
        return out;
    }
    std::vector<const NetNode*> nodesOn(const SList* list, const Layer* l)
    {
        std::vector<const NetNode*> out;
        for (const NetNode* n = Node_First(list); n; n = Node_Next(n))
            if (n->layer == l)
                out.push_back(n);
        return out;
    }

    FixtureDesign f_;
    std::string folder_;
    std::vector<std::string> written_;
};

TEST_F(Ipc350Import, EveryRecordKindComesIn)
{
    std::string log;
    ASSERT_EQ(import(fileWith(), &log), 1) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    const WsSettings* s = f_.w->settings;
    EXPECT_EQ(s->unit, kUnitsMil);
    EXPECT_EQ(s->precision, 10);
    EXPECT_EQ(std::string(s->ipcJob).substr(0, 10), "DEMO BOARD");
    EXPECT_EQ(std::string(s->ipcTexts[0]).substr(0, 12), "EVERY RECORD");
    EXPECT_EQ(std::string(s->ipcTexts[1]).substr(0, 2), "42");
    EXPECT_EQ(std::string(s->ipcTexts[2]).substr(0, 1), "B");
    EXPECT_EQ(s->ipcTolerance[0][1], 2);
    EXPECT_EQ(s->ipcTolerance[1][1], 50);
    EXPECT_EQ(s->ipcTolerance[2][1], 100);
    EXPECT_EQ(s->ipcTolerance[1][8], 0) << "class 9 is ignored";
    EXPECT_EQ(s->ipcDim, 'I');

    // L01: the net's line of three points, the arc, the polygon and two texts.
    Layer* l1 = layer(0);
    ASSERT_NE(l1, nullptr);
    Net* gnd = Net_FindByName(f_.w, "GND_NET_LONG");
    ASSERT_NE(gnd, nullptr) << "the short name 1 took the cross-reference's full name";
    const std::vector<const Item*> lines = itemsOn(Net_GetObjects(gnd), l1, kItemLine);
    ASSERT_EQ(lines.size(), 1u) << "the 000 record extends the same LINE";
    EXPECT_EQ(lines[0]->line.vertices->count, 3);
    EXPECT_EQ(Vtx_Last(lines[0]->line.vertices)->x, 200 * kMil);
    EXPECT_EQ(ApBase_GetSizeX(aperture(lines[0]->aperture)), 10 * kMil);
    EXPECT_EQ(ApBase_GetType(aperture(lines[0]->aperture)), 1);
    const std::vector<const Item*> arcs = itemsOn(Dsn_Items(f_.w), l1, kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->arc.radius, 50 * kMil);
    EXPECT_EQ(arcs[0]->arc.sx, 350 * kMil);
    EXPECT_EQ(arcs[0]->arc.sy, 300 * kMil);
    EXPECT_EQ(arcs[0]->arc.ex, 300 * kMil);
    EXPECT_EQ(arcs[0]->arc.ey, 350 * kMil);
    const std::vector<const Item*> polygons = itemsOn(Dsn_Items(f_.w), l1, kItemPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->poly.outline->count, 4) << "the closed outline ends without reading on";
    const std::vector<const Item*> texts = itemsOn(Dsn_Items(f_.w), l1, kItemText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(Item_TextGetRaw(texts[0]), "HELLO");
    EXPECT_STREQ(Item_TextGetRaw(texts[1]), "WORLD");
    EXPECT_EQ(Item_TextGetStart(texts[0]).x, Item_TextGetStart(texts[1]).x);
    EXPECT_EQ(Item_TextGetStart(texts[0]).y, 400 * kMil + 25 * kMil) << "position plus half the height";
    EXPECT_EQ(Item_TextGetEnd(texts[0]).x, 1000 * kMil);
    EXPECT_EQ(Item_TextGetStyle(texts[0])->height, 50 * kMil);

    // L02: the round pad, the custom pad in the net and the 3 x 2 repeat grid.
    Layer* l2 = layer(1);
    ASSERT_NE(l2, nullptr);
    const std::vector<const NetNode*> free = nodesOn(Node_DesignList(f_.w), l2);
    ASSERT_EQ(free.size(), 7u);
    EXPECT_EQ(free[0]->x, 100 * kMil);
    EXPECT_EQ(free[0]->y, -50 * kMil);
    EXPECT_EQ(ApBase_GetSizeX(aperture(free[0]->aperture)), 12 * kMil);
    EXPECT_EQ(free[1]->x, 1000 * kMil);
    EXPECT_EQ(free[6]->x, 1100 * kMil);
    EXPECT_EQ(free[6]->y, 1030 * kMil);
    const std::vector<const NetNode*> inNet = nodesOn(Net_GetNodes(gnd), l2);
    ASSERT_EQ(inNet.size(), 1u);
    EXPECT_EQ(ApBase_GetType(aperture(inNet[0]->aperture)), 6);
    EXPECT_EQ(free[1]->aperture, inNet[0]->aperture) << "the repeat flashes the same custom aperture";
    const CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "D0005");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->items->count, 2);
    const Item* defLine = Item_First(def->items);
    EXPECT_EQ(Item_GetKind(defLine), kItemLine);
    EXPECT_EQ(defLine->width, 20 * kMil);
    EXPECT_EQ(Item_GetKind(defLine->next), kItemCircle);
    EXPECT_TRUE(defLine->next->fill & kFillClear) << "NEG makes definition items clear";

    // The drill layers, renumbered above the others, plated first.
    const int32_t highest = Layer_MaxNumber(Layer_CurrentList(f_.w));
    Layer* plated = layer(highest - 1);
    Layer* unplated = layer(highest);
    ASSERT_NE(plated, nullptr);
    ASSERT_NE(unplated, nullptr);
    EXPECT_EQ(plated->type, kLayerTypeNc);
    EXPECT_EQ(unplated->type, kLayerTypeNc);
    ASSERT_NE(Nc_FirstElement(plated->ncElements), nullptr);
    EXPECT_EQ(Nc_FirstElement(plated->ncElements)->type, kNcPlatedDrill);
    EXPECT_EQ(Nc_FirstElement(unplated->ncElements)->type, kNcUnplatedDrill);
    EXPECT_EQ(Nc_GetLayerToolSize(plated, Nc_FirstElement(plated->ncElements)->tool), 30 * kMil);
    EXPECT_STREQ(plated->name, Layer_DefaultName(plated->number).text);

    // After "999": the land on the first layer of type 13; then the composite.
    const Layer* surface = Layer_FindOfType(Layer_CurrentList(f_.w), 13);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(nodesOn(Node_DesignList(f_.w), surface).size(), 1u);
    const Composite* c = Cmpst_Find(Cmpst_DesignList(f_.w), 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(c->first->layer, l1);
    EXPECT_EQ(c->last->layer, l2);
    EXPECT_EQ(c->background, kCmpstClear) << "its first entry is dark";
}

TEST_F(Ipc350Import, CommentsGoBesideTheFileWithoutOverwritingOne)
{
    const std::string path = fileWith();
    const std::string txt = folder_ + "_board.txt";
    std::ofstream(txt) << "mine\n";
    written_.push_back(folder_ + "_board_1.txt");
    std::string log;
    ASSERT_EQ(import(path, &log), 1) << log;
    EXPECT_EQ(readText(txt), "mine\n") << "an existing file is never overwritten";
    const std::string copied = readText(folder_ + "_board_1.txt");
    EXPECT_EQ(copied.substr(0, 20), "C  A hand-written bo");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 2) << "both comment records";
    bool shown = false;
    for (const std::string& b : UiResponder_Boxes())
        shown = shown || b.find("_board_1.txt") != std::string::npos;
    EXPECT_TRUE(shown) << "the import says where the comments went";
    EXPECT_EQ(copied.find('\n'), 80u) << "as read: 80 columns";
}

TEST_F(Ipc350Import, UnitRecords)
{
    struct Case {
        const char* record;
        int unit;
        int precision;
    } cases[] = {{"P  UNITS SI", kUnitsMm, 1000},
                 {"P  UNITS CUST 1", kUnitsMm, 1000},
                 {"P  UNITS CUST 2", kUnitsMil, 10},
                 {"P  UNITS CUST", kUnitsMil, 10}};
    int k = 0;
    for (const Case& c : cases) {
        std::string log;
        ASSERT_EQ(import(fileWith("P  UNITS", c.record, nullptr, "units" + std::to_string(k++)), &log), 1)
            << log;
        EXPECT_EQ(f_.w->settings->unit, c.unit) << c.record;
        EXPECT_EQ(f_.w->settings->precision, c.precision) << c.record;
    }
}

TEST_F(Ipc350Import, ScaleMultipliesLaterNumbers)
{
    std::string log;
    ASSERT_EQ(import(fileWith("P  DIM", "P  SCALE 00100000"), &log), 1) << log;
    Net* gnd = Net_FindByName(f_.w, "GND_NET_LONG");
    ASSERT_NE(gnd, nullptr);
    const Item* line = Item_First(Net_GetObjects(gnd));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vtx_First(line->line.vertices)->x, 1000 * kMil);
    EXPECT_EQ(ApBase_GetSizeX(aperture(line->aperture)), 100 * kMil);
}

// A definition line as long as it is wide whose ends are pulled in by half its width each (G2)
// has no length left: it was kept as a line of two equal points, which the design file drops
// when it opens the design (the second save lost it). It is the round dot it draws.
TEST_F(Ipc350Import, DefinitionLineWithoutLengthLeftIsItsDot)
{
    std::string log;
    ASSERT_EQ(import(fileWith("112D0200                 G1", "112D0200                 G2   X-00000100Y 00000000X 00000100Y 00000000"),
                     &log), 1)
        << log;
    const CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "D0005");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->items->count, 2);
    const Item* dot = Item_First(def->items);
    ASSERT_EQ(Item_GetKind(dot), kItemCircle);
    GeomPoint centre {};
    int32_t radius = 0;
    Item_GetCircle(dot, &centre, &radius);
    EXPECT_EQ(radius, 10 * kMil);
}

TEST_F(Ipc350Import, SameSizeAndShapeReuseTheAperture)
{
    const std::string text = "P  UNITS CUST\n"
                             "112D0010L01S  NULL       G1   X 00000000Y 00000000X 00000100Y 00000000\n"
                             "112D0010L01S  NULL       G1   X 00000000Y 00000100X 00000100Y 00000100\n"
                             "999\n";
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    const Item* a = Item_First(Dsn_Items(f_.w));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->aperture, a->next->aperture);
    EXPECT_EQ(ApBase_GetType(aperture(a->aperture)), 2);
    EXPECT_EQ(ApBase_GetSizeX(aperture(a->aperture)), kMil) << "10 tenths of a mil";
}

struct BadRecord {
    const char* name;
    const char* from; // the start of the fixture's line
    const char* to;   // the line put there
    const char* text; // in the message
    bool lineNamed = true;
};

class Ipc350BadRecord : public Ipc350Import, public testing::WithParamInterface<BadRecord> {};

TEST_P(Ipc350BadRecord, NamesFileAndLineAndKeepsTheDesign)
{
    const BadRecord& c = GetParam();
    int line = 0;
    const std::string path = fileWith(c.from, c.to, &line);
    const std::string before = Dump_Design(f_.w);
    const int unit = f_.w->settings->unit;
    std::string log;
    EXPECT_EQ(import(path, &log), 0) << c.name;
    const std::string where = path + ", line " + std::to_string(line);
    EXPECT_NE(log.find(where), std::string::npos) << c.name << ": " << where << "\n" << log;
    EXPECT_NE(log.find(c.text), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(Dump_Design(f_.w), before) << c.name;
    EXPECT_EQ(f_.w->settings->unit, unit);
    EXPECT_FALSE(Path_Exists((folder_ + "_board.txt").c_str())) << "no comment copy is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Ipc350BadRecord,
    testing::Values(
        BadRecord {"BadCode", "332D0000L00       H0200", "612D0000L00", "not an IPC-D-350 file"},
        BadRecord {"TestRecord", "332D0000L00       H0200", "317NET1 R1 -1", "IPC-D-356 test records"},
        BadRecord {"StrayText", "P  DIM", "DIM I", "not an IPC-D-350 file"},
        BadRecord {"TextWithOnePair", "512D0010", "512D0010L01       H0500  G0   X 00000000Y 00004000",
                   "two coordinate pairs"},
        BadRecord {"UndefinedCustom", "322D0005L02S     1", "322D0007L02S     1       G4   X 00005000Y 00005000",
                   "D0007"},
        BadRecord {"UnnamedDefinition", "222D0005", "222                           X 00000000Y 00000000",
                   "definition record has no name"},
        BadRecord {"UnnamedCustomFlash", "322D0005L02S     1", "322     L02S     1       G4   X 00005000Y 00005000",
                   "which the file does not define"},
        BadRecord {"HugeRepeat", "000                           X 00030000", "000                           X 99990000Y 99990000",
                   "more than 100000 features"},
        // Drawn on no layer, a line or outline was saved as an item the design file puts on
        // layer 0 when it opens it: the second save differed from the first.
        BadRecord {"LineBeforeAnyLayer", "112D0100L01S     1",
                   "112D0100   S     1       G0   X 00001000Y 00001000X 00002000Y 00001000", "draws on no layer"},
        // A thermal land (G5) has one size for its outside and its hole: saved, the design did
        // not open again.
        BadRecord {"ThermalLandOfOneSize", "322D0120L02S  NULL       G0", "322D0120L02S  NULL       G5   X 00001000Y-00000500",
                   "aperture cannot be defined"},
        BadRecord {"OutlineBeforeAnyLayer", "112D0100L01S     1",
                   "142D0000   S  NULL       G0   X 00000000Y 00000000X 00001000Y 00000000", "draws on no layer"},
        // A drill of a negative size was saved as a tool the design file refuses to open.
        BadRecord {"NegativeDrillSize", "332D0000L00       H0200", "332D0000L00       H-200", "size is negative"}),
    [](const testing::TestParamInfo<BadRecord>& i) { return std::string(i.param.name); });

struct CutCase {
    const char* name;
    const char* keep; // the fixture is kept up to the end of the first line that starts so
    int cutBack;      // bytes taken off that end (its line end among them)
    const char* text; // in the message; null: the file reads
    bool padTo80 = false; // the last line is blank-filled to a whole record of 80 columns
};

class Ipc350CutShort : public Ipc350Import, public testing::WithParamInterface<CutCase> {};

// A file cut short kept what came before the cut without a word.
TEST_P(Ipc350CutShort, IsRefusedWithFileAndLine)
{
    const CutCase& c = GetParam();
    std::string text = readText(Test_DataPath("/ipc350/every_record.ipc"));
    const size_t at = text.find(std::string("\n") + c.keep);
    ASSERT_NE(at, std::string::npos) << c.keep;
    const size_t end = text.find('\n', at + 1) + 1;
    text.resize(end - static_cast<size_t>(c.cutBack));
    if (c.padTo80)
        text.resize(at + 1 + 80, ' ');
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n'));
    const std::string path = write(text);
    const std::string before = Dump_Design(f_.w);
    std::string log;
    if (!c.text) {
        EXPECT_EQ(import(path, &log), 1) << c.name << "\n" << log;
        return;
    }
    EXPECT_EQ(import(path, &log), 0) << c.name;
    EXPECT_NE(log.find(path + ", line " + std::to_string(line)), std::string::npos) << c.name << "\n" << log;
    EXPECT_NE(log.find(c.text), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(Dump_Design(f_.w), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Ipc350CutShort,
    testing::Values(CutCase {"BeforeTheEndRecord", "000WORLD", 0, "without its end record 999"},
                    CutCase {"InsideAFeature", "322D0005L02S     1", 10, "ends inside a record"},
                    CutCase {"InsideARecordAfterTheEnd", "322D0050L00S", 5, "ends inside a record"},
                    CutCase {"AtTheEndRecordWithoutLineEnd", "999", 1, nullptr},
                    CutCase {"AfterAWholeRecordAfterTheEnd", "322D0050L00S", 0, nullptr},
                    CutCase {"AWholeRecordOf80ColumnsWithoutLineEnd", "322D0050L00S", 1, nullptr, true}),
    [](const testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// The design file drops a polygon's collinear vertex when it opens it: kept by the import, it was
// there in the first save and gone from the second.
TEST_F(Ipc350Import, PolygonsAreCleanedAsTheDesignFileOpensThem)
{
    const std::string text = "P  UNITS CUST\n"
                             "142D0000L01S  NULL       G0   X 00000000Y 00000000X 00001000Y 00000000\n"
                             "000                           X 00002000Y 00000000X 00002000Y 00001000\n"
                             "000                           X 00000000Y 00001000X 00000000Y 00000000\n"
                             "999\n";
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    const std::vector<const Item*> polygons = itemsOn(Dsn_Items(f_.w), layer(0), kItemPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const Vertex* v = Vtx_First(polygons[0]->poly.outline); v; v = Vtx_Next(v))
        corners.emplace_back(v->x / kMil, v->y / kMil);
    const std::vector<std::pair<int32_t, int32_t>> expected {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}};
    EXPECT_EQ(corners, expected) << "the vertex at (100, 0) on the edge goes";
}

// A turned flash of no size and no G field after a drilled hole (whose shape it inherits): the first
// D-code, undefined, was turned into a shape of size 0, which the design file refuses to open.
TEST_F(Ipc350Import, ATurnedFlashOfNoSizeFlashesTheFirstDcodeAsItStands)
{
    const std::string text = "P  UNITS CUST\n"
                             "332D0000L00       H0200P0     X 00000200Y 00000200\n"
                             "322D0000L02S  NULL  090       X 00001000Y 00001000\n"
                             "999\n";
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    const NetNode* flash = Node_First(Node_DesignList(f_.w));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->aperture, ApBase_DcodeNumberToIndex(10));
    EXPECT_EQ(Node_Next(flash), nullptr);
    const DcodeTable* t = Dcode_TableOf(f_.w);
    for (int32_t i = 0; i <= t->highestDefined; ++i)
        if (Dcode_IsDefined(t, i)) {
            EXPECT_TRUE(Ap_Validate(aperture(i))) << "D-code index " << i;
        }
}

TEST_F(Ipc350Import, RecordsAfterTheEndRecordAreRead)
{
    const std::string text = "P  UNITS CUST\n999\n322D0050L01S  NULL       G0   X 00000000Y 00000000\n";
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    EXPECT_EQ(nodesOn(Node_DesignList(f_.w), layer(0)).size(), 1u);
}

TEST_F(Ipc350Import, AFileThatCannotBeOpenedLeavesTheDesign)
{
    const std::string before = Dump_Design(f_.w);
    std::string log;
    EXPECT_EQ(import(folder_ + "_missing.ipc", &log), 0);
    EXPECT_NE(log.find("cannot be opened"), std::string::npos) << log;
    EXPECT_EQ(Dump_Design(f_.w), before);
}

// An outline record on a net, its points in the file's units (a tenth of a mil here), two a line.
std::string outlineRecord(const std::string& net, const std::vector<std::pair<int32_t, int32_t>>& points)
{
    std::string text = "P  UNITS CUST\n";
    for (size_t i = 0; i < points.size(); i += 2) {
        char pairs[64] = {};
        for (size_t k = i; k < i + 2 && k < points.size(); ++k) {
            char one[32];
            std::snprintf(one, sizeof one, "X %08dY %08d", points[k].first, points[k].second);
            std::strcat(pairs, one);
        }
        std::string head = i == 0 ? "142D0000L01S  " + net : "000";
        head.resize(i == 0 ? 25 : 30, ' ');
        text += head + (i == 0 ? "G0   " : "") + pairs + "\n";
    }
    return text + "999\n";
}

struct OutlineRoundTrip {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> points;
    size_t corners; // of the imported polygon, the closing vertex counted
};

class Ipc350OutlineRoundTrip : public Ipc350Import, public testing::WithParamInterface<OutlineRoundTrip> {};

// What the import makes of an outline is what an open of its save gives: the first save opens to
// the same polygons on the same net, and a second save is the first. A polygon whose clean came to
// a spike once kept a vertex on the one before it, which the open drops: the polygon of three
// vertices was refused, and its net, empty, was gone from the second save.
TEST_P(Ipc350OutlineRoundTrip, SaveOpenSaveKeepsTheNetAndItsPolygon)
{
    const OutlineRoundTrip& row = GetParam();
    Dsn_RegisterServices();
    std::string log;
    ASSERT_EQ(import(write(outlineRecord("GND", row.points)), &log), 1) << log;
    Net* net = Net_FindByName(f_.w, "GND");
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(net->objects->count, 1);
    const Item* polygon = Item_First(net->objects);
    ASSERT_EQ(Item_GetKind(polygon), kItemPolygon);
    EXPECT_EQ(static_cast<size_t>(polygon->poly.outline->count), row.corners);
    for (const Vertex* v = Vtx_First(polygon->poly.outline); v && Vtx_Next(v); v = Vtx_Next(v))
        EXPECT_FALSE(Vtx_Next(v)->x == v->x && Vtx_Next(v)->y == v->y) << "a vertex on the one before it";
    Dsn_DropUnused(f_.w);
    DsnOut first;
    ASSERT_EQ(Dsn_Write(f_.w, &first, "board"), 0);
    ASSERT_EQ(Dsn_ReadBuffer(f_.w, first.text.data(), first.text.size(), "board", 1).result, 1);
    net = Net_FindByName(f_.w, "GND");
    ASSERT_NE(net, nullptr) << "the net came back";
    ASSERT_EQ(net->objects->count, 1) << "its polygon came back";
    EXPECT_EQ(static_cast<size_t>(Item_First(net->objects)->poly.outline->count), row.corners);
    DsnOut second;
    ASSERT_EQ(Dsn_Write(f_.w, &second, "board"), 0);
    EXPECT_EQ(Dump_Diff(first.text, second.text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Ipc350OutlineRoundTrip,
    testing::Values(
        // Back and forth along three lines: the clean takes the spikes, then the collinear round
        // leaves a spike of two corners with its tip doubled. No polygon is left to take, so the
        // outline stays as it came.
        OutlineRoundTrip {"ASpikeWhoseCleanDoublesAVertex",
                          {{0, 2000}, {1000, 0}, {0, 2000}, {1000, 0}, {0, 1}, {0, 0}, {0, 2000}, {0, 0}, {0, 1},
                           {1000, 0}, {0, 2000}},
                          11},
        OutlineRoundTrip {"ACollinearVertexGoes",
                          {{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}}, 5},
        OutlineRoundTrip {"ASpikeOffATriangleGoes",
                          {{0, 0}, {2000, 0}, {3000, 0}, {2000, 0}, {1000, 1000}, {0, 0}}, 4},
        OutlineRoundTrip {"ASquareOfTheFilesUnit", {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}, 5},
        OutlineRoundTrip {"ASquareStaysAsItCame", {{1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}}, 5}),
    [](const testing::TestParamInfo<OutlineRoundTrip>& i) { return std::string(i.param.name); });

} // namespace ipc350_import

namespace ipc350_import {

// A definition that takes items after its aperture was made kept the extents of what it held
// then: the first save had the design's extents without them and the open of that save, which
// reads the definitions whole before the flashes, had them. Made again from the whole
// definition, the import's aperture is the one the open makes.
TEST_F(Ipc350Import, ACustomApertureTakesItsDefinitionsLaterItems)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a later block of the same name", "P  UNITS CUST\n"
                                           "222D0005\n"
                                           "299\n"
                                           "322D0005L02S  NULL       G4   X 00001000Y 00001000\n"
                                           "222D0005\n"
                                           "112D0200                 G1   X-00000200Y 00000000X 00000300Y 00000000\n"
                                           "299\n"
                                           "999\n"},
        // The same size again: no aperture after the turned copy, the last in the table.
        {"turned, its block grown after", "P  UNITS CUST\n"
                                          "222D0005\n"
                                          "112D0200                 G1   X-00000200Y 00000000X 00000300Y 00000000\n"
                                          "299\n"
                                          "322D0005L02S  NULL  090  G4   X 00001000Y 00001000\n"
                                          "222D0005\n"
                                          "112D0200                 G1   X 00000000Y 00000000X 00000000Y 00000900\n"
                                          "299\n"
                                          "999\n"},
    };
    Dsn_RegisterServices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        ASSERT_EQ(import(write(c.text), &log), 1) << log;
        EXPECT_EQ(Test_SaveOpenSaveDiff(f_.w), "");
    }
}

} // namespace ipc350_import
