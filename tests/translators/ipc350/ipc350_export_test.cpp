// The IPC-D-350 export: the records' columns as the format fixes them (pads, drill hits, lines,
// circles, texts, definitions, the scale switch), the frame of the file, the line-break setting,
// and the round trip: the design exported and imported again is the same design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/ap_module.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "designfile/dsn_defaults.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_temp.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"
#include "translators/ipc350/ipc350_export.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/ipc350/ipc350_write.h"
#include "translators/trx_services.h"

namespace ipc350_export {

constexpr int32_t kMil = 12700;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        out.push_back(line);
    return out;
}

class Ipc350Export : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Trx_RegisterApertureWriters();
        NcData_RegisterServices();
        NcData_AddModelServices();
        Trx_Services().versionText = [] { return "Trazel 7.5"; };
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Msg_SetReportOwner(nullptr, 1);
        UiResponder_Clear();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        w_->settings->unit = kUnitsMil;
        w_->settings->precision = 1;
        char folder[4096];
        ASSERT_TRUE(Os_MakeTempDir(nullptr, "ipc350-export-", folder, sizeof folder));
        folder_ = folder;
        path_ = folder_ + "/board.ipc";
    }
    // Imports the written file again, without an error; the board file the import leaves beside
    // it is removed.
    testing::AssertionResult importAgain()
    {
        testing::internal::CaptureStderr();
        const int32_t done = Ipc350_OpImport(w_, path_.c_str());
        const std::string log = testing::internal::GetCapturedStderr();
        std::remove((folder_ + "/board.txt").c_str());
        if (done != 1 || log.find("ERROR") != std::string::npos)
            return testing::AssertionFailure() << "the import answered " << done << "\n" << log;
        return testing::AssertionSuccess();
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        UiResponder_Clear();
        Trx_Services().resetAll();
        Ws_Destroy(w_);
        Msg_CloseCatalog();
        Os_RemoveTree(folder_.c_str());
    }
    Layer* layer(int number, int32_t type)
    {
        Layer* l = Layer_GetOrCreate(Layer_CurrentList(w_), number);
        Layer_SetType(l, type);
        return l;
    }
    int32_t aperture(int type, int32_t x, int32_t y, double rotation = 0)
    {
        Aperture* ap = Ap_NewOfType(type);
        ap->SetSizeX(x);
        ap->SetSizeY(y);
        ap->SetRotation(rotation);
        const int32_t index = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        return index;
    }
    int32_t donut(int32_t outer, int32_t inner)
    {
        auto* ap = static_cast<ApDonut*>(Ap_NewOfType(kApTypeDonut));
        ap->SetSizeX(outer);
        ap->SetInner(inner);
        const int32_t index = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        return index;
    }
    std::vector<std::string> exported()
    {
        testing::internal::CaptureStderr();
        const int ok = Ipc350_OpExport(w_, path_.c_str());
        log_ = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, 1) << log_;
        return linesOf(readText(path_));
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static size_t at(const std::vector<std::string>& lines, const std::string& line)
    {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
    SList* path(std::initializer_list<GeomPoint> points)
    {
        SList* list = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(list, p.x, p.y, 0);
        return list;
    }

    // A closed box, its corners in mils.
    SList* box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        return path({{x0 * kMil, y0 * kMil}, {x1 * kMil, y0 * kMil}, {x1 * kMil, y1 * kMil}, {x0 * kMil, y1 * kMil},
                     {x0 * kMil, y0 * kMil}});
    }
    // A new design with one top layer, and a 10 mil round aperture for its polygons: one case of a
    // table each.
    Layer* freshTopLayer(int32_t* round)
    {
        TearDown();
        SetUp();
        *round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
        return layer(0, kLayerTypeTop);
    }
    // A plain polygon of the design on the layer, with the voids.
    Item* voidedPolygon(Layer* l, int32_t ap, SList* outline, std::initializer_list<SList*> voids)
    {
        DrawAttr attr {l, ap, 0, -1};
        Item* p = Item_CreatePolygon(w_, Dsn_Items(w_), outline, &attr, 0, kPolyPlain, nullptr, 1);
        DrawAttr clear {l, -1, 0, 0};
        for (SList* v : voids)
            Item_AddPolygon(Item_GetPolyVoids(p, 1), v, &clear, -1, kPolyPlain);
        return p;
    }

    // The records the definition items of the list write, as the writer writes them.
    std::string definitionRecords(const SList* items)
    {
        char* text = nullptr;
        size_t size = 0;
        FILE* f = ::open_memstream(&text, &size);
        if (!f)
            return "no stream";
        Ipc350Out o = Ipc350_OutFor(w_, f);
        for (const Item* i = Item_First(items); i; i = i->next)
            Ipc350_WriteDefinitionItem(o, i);
        std::fclose(f);
        std::string records(text, size);
        std::free(text);
        return records;
    }

    Workspace* w_ = nullptr;
    std::string folder_, path_, log_;
};

TEST_F(Ipc350Export, PadOfARoundAperture)
{
    Layer* l = layer(2, kLayerTypeTop);
    Node_Create(w_, Node_DesignList(w_), 100 * kMil, -50 * kMil, l, aperture(kApTypeRound, 12 * kMil, 12 * kMil),
                nullptr, 1);
    const std::vector<std::string> lines = exported();
    EXPECT_TRUE(has(lines, "322D0120L03S  NULL       G0   X 00001000Y-00000500")) << readText(path_);
    EXPECT_TRUE(has(lines, "P  UNITS CUST"));
    EXPECT_TRUE(has(lines, "P  IMAGE NCON POS"));
    EXPECT_EQ(lines[0], "C  Trazel 7.5");
    EXPECT_EQ(lines[1], "C  Database: (Untitled)");
    EXPECT_FALSE(has(lines, "C  Trazel NETNAME CROSS REFERENCE")) << "no nets, no cross-reference";
}

// Each layer's features follow the image of its composite entry: polarity from the entry,
// conductive where the entry's word says 1; a layer in no composite paints dark, not conductive.
TEST_F(Ipc350Export, EachLayerGoesOutUnderItsOwnImage)
{
    const int32_t round = aperture(kApTypeRound, 12 * kMil, 12 * kMil);
    Layer* loose = layer(0, kLayerTypeTop);
    Layer* copper = layer(1, kLayerTypeTop);
    Layer* cleared = layer(2, kLayerTypeTop);
    for (Layer* l : {loose, copper, cleared})
        Node_Create(w_, Node_DesignList(w_), 100 * kMil, -50 * kMil, l, round, nullptr, 1);
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w_), 0);
    ASSERT_NE(c, nullptr);
    ASSERT_GE(Cmpst_AppendEntry(c, copper, kCmpstDark, 1), 0);
    ASSERT_GE(Cmpst_AppendEntry(c, cleared, kCmpstClear, 0), 0);
    const std::vector<std::string> lines = exported();
    const std::string text = readText(path_);
    const struct {
        const char* pad;
        const char* image;
    } rows[] = {
        {"322D0120L01S  NULL       G0   X 00001000Y-00000500", "P  IMAGE NCON POS"},
        {"322D0120L02S  NULL       G0   X 00001000Y-00000500", "P  IMAGE COND POS"},
        {"322D0120L03S  NULL       G0   X 00001000Y-00000500", "P  IMAGE NCON NEG"},
    };
    for (const auto& row : rows) {
        const size_t pad = at(lines, row.pad);
        ASSERT_LT(pad, lines.size()) << row.pad << "\n" << text;
        ASSERT_GT(pad, 0u);
        EXPECT_EQ(lines[pad - 1], row.image) << row.pad << "\n" << text;
    }
}

TEST_F(Ipc350Export, BigPadIsWrittenUnderTheScaleSwitch)
{
    Layer* l = layer(0, kLayerTypeTop);
    Node_Create(w_, Node_DesignList(w_), 1000 * kMil, 2000 * kMil, l, aperture(kApTypeRound, 1200 * kMil, 1200 * kMil),
                nullptr, 1);
    const std::vector<std::string> lines = exported();
    const size_t pad = at(lines, "322D1200L01S  NULL       G0   X 00001000Y 00002000");
    ASSERT_LT(pad, lines.size()) << readText(path_);
    EXPECT_EQ(lines[pad - 1], "P  SCALE 00100000");
    EXPECT_EQ(lines[pad + 1], "P  SCALE 00010000");
}

TEST_F(Ipc350Export, DrillHitsCarryTheirPlating)
{
    Layer* nc = layer(3, kLayerTypeNc);
    NcToolTable* table = NcTool_GetOrAddTableByName(w_, NcTool_GetTableList(w_), "Drills");
    Nc_AddTool(table, 1, 30 * kMil);
    Layer_SetNcToolTable(w_, nc, table);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, nc->ncElements, kNcPlatedDrill, 1, 0), kNcHit, 10 * kMil, 20 * kMil);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, nc->ncElements, kNcUnplatedDrill, 1, 0), kNcHit, 30 * kMil, 40 * kMil);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, nc->ncElements, kNcPlatedDrill, 7, 0), kNcHit, 50 * kMil, 60 * kMil);
    const std::vector<std::string> lines = exported();
    EXPECT_TRUE(has(lines, "332D0000L00       H0300P1     X 00000100Y 00000200")) << readText(path_);
    EXPECT_TRUE(has(lines, "332D0000L00       H0300P0     X 00000300Y 00000400")) << readText(path_);
    EXPECT_EQ(readText(path_).find("X 00000500Y 00000600"), std::string::npos) << "a hit without its tool is skipped";
}

TEST_F(Ipc350Export, RectangleApertureDefinitionAndItsPad)
{
    Layer* l = layer(0, kLayerTypeTop);
    // Index 5, as the record's golden columns name it.
    for (int i = 0; i < 5; ++i)
        aperture(kApTypeRound, (i + 1) * kMil, (i + 1) * kMil);
    const int32_t rect = aperture(kApTypeRectangle, 60 * kMil, 20 * kMil);
    ASSERT_EQ(rect, 5);
    const int32_t turned = aperture(kApTypeRectangle, 60 * kMil, 20 * kMil, 90.0);
    Node_Create(w_, Node_DesignList(w_), 0, 0, l, rect, nullptr, 1);
    const std::vector<std::string> lines = exported();
    const size_t def = at(lines, "222D0005                      X     0000Y     0000");
    ASSERT_LT(def, lines.size()) << readText(path_);
    EXPECT_EQ(lines[def + 1], "112D0200          " "       G1   " "X-00000200Y 00000000X 00000200Y 00000000");
    EXPECT_EQ(lines[def + 2], "299");
    const size_t pad = at(lines, "322D0005L01S  NULL       G4   X 00000000Y 00000000");
    EXPECT_LT(def, pad) << "the definition comes before the pad that names it";
    char turnedDef[64];
    std::snprintf(turnedDef, sizeof turnedDef, "222D%04d                      X     0000Y     0000", turned);
    const size_t second = at(lines, turnedDef);
    ASSERT_LT(second, lines.size()) << "the turned rectangle is written from its drawing list";
    EXPECT_NE(lines[second + 1].substr(0, 3), "299");
}

TEST_F(Ipc350Export, LineOfSevenVerticesTakesFourRecords)
{
    Layer* l = layer(0, kLayerTypeTop);
    DrawAttr attr {l, aperture(kApTypeRound, 10 * kMil, 10 * kMil), 0, -1};
    Item_CreateLine(w_, Dsn_Items(w_), path({{0, 0}, {kMil, 0}, {2 * kMil, 0}, {3 * kMil, 0}, {4 * kMil, 0},
                                             {5 * kMil, 0}, {6 * kMil, 0}}),
                    &attr, nullptr, 1);
    const std::vector<std::string> lines = exported();
    const size_t first = at(lines, "112D0100L01S  NULL       G0   X 00000000Y 00000000X 00000010Y 00000000");
    ASSERT_LT(first + 3, lines.size()) << readText(path_);
    EXPECT_EQ(lines[first + 1], "000" + std::string(27, ' ') + "X 00000020Y 00000000X 00000030Y 00000000");
    EXPECT_EQ(lines[first + 3], "000" + std::string(27, ' ') + "X 00000060Y 00000000");
}

TEST_F(Ipc350Export, FullCircle)
{
    Layer* l = layer(0, kLayerTypeTop);
    DrawAttr attr {l, aperture(kApTypeRound, 10 * kMil, 10 * kMil), 0, -1};
    Item_CreateCircle(w_, Dsn_Items(w_), 100 * kMil, 100 * kMil, 25 * kMil, &attr, nullptr, 1);
    const std::vector<std::string> lines = exported();
    const size_t c = at(lines, "122D0100L01S  NULL       G0   X 00001000Y 00001000X 00000000Y 03600000");
    ASSERT_LT(c + 1, lines.size()) << readText(path_);
    EXPECT_EQ(lines[c + 1], "000" + std::string(27, ' ') + "X 00000250Y 00010000");
}

TEST_F(Ipc350Export, TextRunningStraightDown)
{
    Layer* l = layer(0, kLayerTypeTop);
    TextStyle style = w_->settings->textStyle;
    style.prev = style.next = nullptr;
    style.height = 50 * kMil;
    style.justification = static_cast<uint16_t>(style.justification | kTextJustFit);
    DrawAttr attr {l, aperture(kApTypeRound, 5 * kMil, 5 * kMil), 0, -1};
    Item_CreateText(w_, Dsn_Items(w_), "DOWN", 0, 0, 0, -500 * kMil, &style, &attr, nullptr, 1);
    const std::vector<std::string> lines = exported();
    size_t t = 0;
    while (t < lines.size() && lines[t].substr(0, 3) != "512")
        ++t;
    ASSERT_LT(t + 1, lines.size()) << readText(path_);
    EXPECT_EQ(lines[t].substr(0, 30), "512D0050L01       H0500  G8   ");
    EXPECT_EQ(lines[t].substr(60), "Y-00009000");
    EXPECT_EQ(lines[t + 1], "000DOWN");
}

// A text of two lines would split its record: its control characters go out as blanks, and the
// file reads back.
TEST_F(Ipc350Export, ControlCharactersOfATextGoOutAsBlanks)
{
    Layer* l = layer(0, kLayerTypeTop);
    DrawAttr attr {l, aperture(kApTypeRound, 5 * kMil, 5 * kMil), 0, -1};
    Item_CreateText(w_, Dsn_Items(w_), "REV\rA\tB\x7f", 0, 0, 0, 0, &w_->settings->textStyle, &attr, nullptr, 1);
    const std::vector<std::string> lines = exported();
    EXPECT_TRUE(has(lines, "000REV A B ")) << readText(path_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ipc350_OpImport(w_, path_.c_str()), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("not an IPC-D-350 file"), std::string::npos) << log;
    std::remove((folder_ + "/board.txt").c_str());
}

// A flash whose aperture has no definition to name (an undefined D-code, a custom aperture with
// nothing in it) is left out with a warning: its record would make the file unreadable.
TEST_F(Ipc350Export, FlashesWithoutAShapeAreLeftOutAndTheFileReadsBack)
{
    Layer* l = layer(0, kLayerTypeTop);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    Aperture* empty = Ap_NewOfType(kApTypeCustom);
    empty->SetCustomDef(Obj_AddCapDef(Obj_DesignCapDefs(w_, 0), "NOTHING"));
    const int32_t hollow = Dcode_Add(Dcode_TableOf(w_), empty);
    Ap_Delete(empty);
    const int32_t undefined = hollow + 3;
    Node_Create(w_, Node_DesignList(w_), 0, 0, l, round, nullptr, 1);
    Node_Create(w_, Node_DesignList(w_), 100 * kMil, 0, l, hollow, nullptr, 1);
    Node_Create(w_, Node_DesignList(w_), 200 * kMil, 0, l, undefined, nullptr, 1);
    const std::vector<std::string> lines = exported();
    EXPECT_NE(log_.find("2 flashes have apertures that have no shape"), std::string::npos) << log_;
    for (const std::string& line : lines)
        EXPECT_FALSE(line.size() >= 28 && line.substr(0, 3) == "322" && line.substr(26, 2) == "G4") << line;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ipc350_OpImport(w_, path_.c_str()), 1) << readText(path_);
    testing::internal::GetCapturedStderr();
    std::remove((folder_ + "/board.txt").c_str());
}

TEST_F(Ipc350Export, WithoutLineBreaksTheFileIsAStreamOfRecords)
{
    layer(0, kLayerTypeTop);
    Ipc350_SetCr(w_, 0);
    exported();
    const std::string text = readText(path_);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.size() % 80, 0u);
    EXPECT_EQ(text.substr(0, 80), "C  Trazel 7.5" + std::string(67, ' '));
}

TEST_F(Ipc350Export, MillimetreDesignsGoOutInMicrometresAndTheUnitStays)
{
    w_->settings->unit = kUnitsMm;
    w_->settings->precision = 100;
    w_->settings->modified[0] = 0;
    Layer* l = layer(0, kLayerTypeTop);
    Node_Create(w_, Node_DesignList(w_), Units_FromUser(1.5, kUnitsMm), 0, l,
                aperture(kApTypeRound, Units_FromUser(0.5, kUnitsMm), Units_FromUser(0.5, kUnitsMm)), nullptr, 1);
    const std::vector<std::string> lines = exported();
    EXPECT_TRUE(has(lines, "P  UNITS SI"));
    EXPECT_TRUE(has(lines, "322D0500L01S  NULL       G0   X 00001500Y 00000000")) << readText(path_);
    EXPECT_EQ(w_->settings->unit, kUnitsMm);
    EXPECT_EQ(w_->settings->precision, 100) << "the export leaves the workspace's precision";
    EXPECT_EQ(w_->settings->modified[0], 0) << "and does not mark the design modified";
}

TEST_F(Ipc350Export, NetsGetCounterShortNamesAndACrossReference)
{
    Layer* l = layer(0, kLayerTypeTop);
    Net* a = Net_Create(w_, Net_DesignList(w_), "FIRST");
    Net* b = Net_Create(w_, Net_DesignList(w_), "SECOND");
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    Node_Create(w_, Net_GetNodes(b), 0, 0, l, round, b, 1);
    (void)a;
    const std::vector<std::string> lines = exported();
    EXPECT_TRUE(has(lines, "C  Trazel NETNAME CROSS REFERENCE"));
    const size_t second = at(lines, "C  Trazel_NETNAME SECOND                1");
    const size_t first = at(lines, "C  Trazel_NETNAME FIRST                 0");
    ASSERT_LT(first, lines.size()) << readText(path_);
    EXPECT_LT(second, first) << "the map grows at its head";
    const size_t block = at(lines, "C  Trazel NETNAME CROSS REFERENCE");
    EXPECT_LT(at(lines, "P  UNITS CUST"), block) << "the cross-reference follows the parameters";
    EXPECT_LT(first, at(lines, "P  IMAGE NCON POS")) << "and comes before the features";
    EXPECT_TRUE(has(lines, "322D0100L01S     1       G0   X 00000000Y 00000000"));
}

TEST_F(Ipc350Export, CompositesFollowTheEndRecord)
{
    Layer* l0 = layer(0, kLayerTypeTop);
    Layer* l1 = layer(1, kLayerTypeBottom);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    Node_Create(w_, Node_DesignList(w_), 0, 0, l0, round, nullptr, 1);
    Node_Create(w_, Node_DesignList(w_), 0, 0, l1, round, nullptr, 1);
    Cmpst_SetEntry(w_, 0, 0, 0, 1, nullptr);
    Cmpst_SetEntry(w_, 0, 1, 1, -1, nullptr);
    const std::vector<std::string> lines = exported();
    const size_t end = at(lines, "999");
    const size_t comp = at(lines, "P  LAYER 01 COMP 01 02");
    ASSERT_LT(comp, lines.size()) << readText(path_);
    EXPECT_LT(end, comp);
    EXPECT_TRUE(has(lines, "P  IMAGE NCON NEG")) << "the clear layer's image";
}

TEST_F(Ipc350Export, AFileThatCannotBeMadeIsReported)
{
    path_ = folder_ + "/no/such/folder/board.ipc";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ipc350_OpExport(w_, path_.c_str()), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
}

TEST_F(Ipc350Export, RectanglesGoOutAsOneLineAcrossTheirLongerSide)
{
    Layer* l = layer(0, kLayerTypeTop);
    Net* gnd = Net_Create(w_, Net_DesignList(w_), "GND");
    DrawAttr round {l, aperture(kApTypeRound, 10 * kMil, 10 * kMil), 0, -1};
    DrawAttr square {l, aperture(kApTypeSquare, 10 * kMil, 10 * kMil), 0, -1};
    Item_NewRect(Dsn_Items(w_), 0, 0, 60 * kMil, 20 * kMil, &round);
    Item_NewRect(Net_GetObjects(gnd), 100 * kMil, 0, 120 * kMil, -60 * kMil, &square);
    Item_NewRect(Dsn_Items(w_), 0, 100 * kMil, 3000 * kMil, 2100 * kMil, &round);
    Item_NewRect(Dsn_Items(w_), 200 * kMil, 0, 220 * kMil, 20 * kMil, &round); // square: runs upward
    Node_Create(w_, Node_DesignList(w_), 0, 0, l, round.aperture, nullptr, 1);
    const std::vector<std::string> lines = exported();
    const std::string text = readText(path_);
    EXPECT_TRUE(has(lines, "112D0200L01" + std::string(7, ' ') + "       G0   X 00000000Y 00000100X 00000600Y 00000100"))
        << text;
    EXPECT_TRUE(has(lines, "112D0200L01" + std::string(7, ' ') + "       G3   X 00001100Y-00000600X 00001100Y 00000000"))
        << "upright, square ends, and no net even in one\n" << text;
    EXPECT_TRUE(has(lines, "112D0200L01" + std::string(7, ' ') + "       G0   X 00002100Y 00000000X 00002100Y 00000200"))
        << text;
    const size_t big = at(lines, "112D2000L01" + std::string(7, ' ') + "       G0   X 00000000Y 00001100X 00003000Y 00001100");
    ASSERT_LT(big, lines.size()) << "a rectangle wider than the field goes out under the scale switch\n" << text;
    EXPECT_EQ(lines[big - 1], "P  SCALE 00100000");
    EXPECT_EQ(lines[big + 1], "P  SCALE 00010000");
}

// Inside a definition a rectangle's ends come from the item: round G0, else G3; no layer, no net.
TEST_F(Ipc350Export, RectangleItemsOfADefinition)
{
    SList* items = Node_NewList();
    DrawAttr flush {nullptr, 0, 0, 0};
    DrawAttr rounded {nullptr, 0, kFillRoundEnds, 0};
    Item_NewRect(items, -30 * kMil, -10 * kMil, 30 * kMil, 10 * kMil, &flush);
    Item_NewRect(items, -5 * kMil, -40 * kMil, 5 * kMil, 40 * kMil, &rounded);
    EXPECT_EQ(definitionRecords(items),
              "112D0200" + std::string(10, ' ') + "       G3   X-00000300Y 00000000X 00000300Y 00000000\n" +
                  "112D0100" + std::string(10, ' ') + "       G0   X 00000000Y-00000400X 00000000Y 00000400\n");
    Item_FreeList(items);
}

// The dark picture of a composite at the points of a grid: every entry's layer, in stack order,
// darkens or clears where one of its polygons (less its voids) covers the point.
std::string picture(Workspace* w, int32_t composite, Box area, int32_t step)
{
    const Composite* c = Cmpst_Find(Cmpst_DesignList(w), composite);
    if (!c)
        return "no composite";
    std::string out;
    for (int32_t y = area.ymin + step / 2; y < area.ymax; y += step) {
        for (int32_t x = area.xmin + step / 2; x < area.xmax; x += step) {
            bool dark = c->background == kCmpstDark;
            for (const CompositeEntry* e = c->first; e; e = e->next) {
                bool covers = false;
                for (const Item* i = Item_FindOnLayer(Dsn_Items(w), e->layer); i && !covers;
                     i = Item_NextOnLayer(i, e->layer))
                    covers = Item_GetKind(i) == kItemPolygon && Item_PointInPolygonItem(x, y, i);
                if (e->layer && covers)
                    dark = e->polarity == kCmpstDark;
            }
            out += dark ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

// Whether a picture has dark and clear points, as a test of its voids needs.
testing::AssertionResult bothShades(const std::string& picture)
{
    if (picture.find('#') != std::string::npos && picture.find('.') != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "one shade only:\n" << picture;
}

// Voids go out as clear polygons on extra layers entered into the layer's composite before it,
// with the outlines on a dark layer before them; polygons that lie apart share the pair, and an
// island inside a void, having no voids, stays on the layer and is drawn last. Imported again,
// each composite shows the same picture; the design keeps no extra layer.
TEST_F(Ipc350Export, PolygonVoidsRoundTripThroughCompositeLayers)
{
    Layer* top = layer(0, kLayerTypeTop);
    Layer* bottom = layer(1, kLayerTypeBottom);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    const auto polygon = [&](Layer* l, SList* outline, std::initializer_list<SList*> voids) {
        return voidedPolygon(l, round, outline, voids);
    };
    polygon(top, box(0, 0, 1000, 400), {box(100, 100, 300, 300), box(500, 100, 700, 300)});
    polygon(top, box(150, 150, 250, 250), {}); // an island inside the first void
    polygon(top, box(1200, 0, 1600, 400), {box(1300, 100, 1500, 300)});
    polygon(top, box(900, 300, 1100, 600), {box(950, 450, 1050, 550)}); // overlaps the first
    polygon(bottom, box(0, 0, 400, 400), {box(100, 100, 300, 300)});
    Cmpst_SetEntry(w_, 0, 0, 1, kCmpstDark, nullptr); // the bottom layer's composite exists
    const Box area {-50 * kMil, 700 * kMil, 1700 * kMil, -50 * kMil};
    constexpr int32_t kStep = 10 * kMil;

    const std::vector<std::string> lines = exported();
    const std::string text = readText(path_);
    EXPECT_EQ(log_.find("have voids"), std::string::npos) << log_;
    // Extra layers take the numbers after the highest: the top's two sets 3-4 and 5-6, the
    // bottom's 7-8; the top's new composite is the first free one.
    EXPECT_TRUE(has(lines, "P  LAYER 01 COMP 07 08 02")) << text;
    EXPECT_TRUE(has(lines, "P  LAYER 02 COMP 03 04 05 06 01")) << text;
    const size_t voids = at(lines, "142D0000L04S  NULL       G0   X 00001000Y 00001000X 00003000Y 00001000");
    ASSERT_LT(voids, lines.size()) << text;
    EXPECT_EQ(lines[voids - 1], "P  IMAGE NCON NEG");
    EXPECT_TRUE(has(lines, "142D0000L03S  NULL       G0   X 00000000Y 00000000X 00010000Y 00000000")) << text;
    EXPECT_TRUE(has(lines, "142D0000L01S  NULL       G0   X 00001500Y 00001500X 00002500Y 00001500"))
        << "the island stays on its layer\n" << text;
    size_t back = voids;
    while (back < lines.size() && lines[back].rfind("P  IMAGE", 0) != 0)
        ++back;
    ASSERT_LT(back, lines.size());
    EXPECT_EQ(lines[back], "P  IMAGE NCON POS") << "the layer's own image follows its voids";
    int layers = 0;
    for (const Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        ++layers;
    EXPECT_EQ(layers, 2) << "no extra layer is left in the design";
    const Composite* made = Cmpst_Find(Cmpst_DesignList(w_), 1);
    ASSERT_NE(made, nullptr) << "the top layer's composite stays";
    ASSERT_EQ(Cmpst_CountEntries(made), 1);
    EXPECT_EQ(made->first->layer, top);
    EXPECT_EQ(Cmpst_CountEntries(Cmpst_Find(Cmpst_DesignList(w_), 0)), 1);

    const std::string topBefore = picture(w_, 1, area, kStep), bottomBefore = picture(w_, 0, area, kStep);
    ASSERT_NE(topBefore.find('#'), std::string::npos);
    ASSERT_TRUE(importAgain());
    EXPECT_EQ(picture(w_, 1, area, kStep), topBefore) << text;
    EXPECT_EQ(picture(w_, 0, area, kStep), bottomBefore) << text;
}

// Polygons with voids that overlap go out in sets of their own, and the voids of a later set clear
// on top of the polygons of the sets before it. Where such a void lies over an earlier polygon,
// what the earlier ones cover there goes out again after it (with its own holes clear), so that
// the composite shows the layer's picture: on a dark layer and on a clear one, with one polygon's
// void over the other's body, both ways round, and over an earlier polygon's own void.
TEST_F(Ipc350Export, VoidsOfALaterSetLeaveEarlierPolygonsStanding)
{
    struct Case {
        const char* name;
        int32_t polarity;
        std::vector<std::pair<SList*, std::vector<SList*>>> polygons;
        int repaints; // pairs of extra layers written again
    };
    const std::vector<Case> cases = {
        {"the later void over the earlier body",
         kCmpstDark,
         {{box(0, 0, 1000, 400), {box(100, 100, 300, 300)}}, {box(800, 0, 1400, 400), {box(850, 100, 1100, 300)}}},
         1},
        {"each void over the other's body",
         kCmpstDark,
         {{box(0, 0, 1000, 400), {box(700, 100, 950, 300)}}, {box(800, 0, 1400, 400), {box(850, 50, 1100, 350)}}},
         1},
        {"the later void over the earlier void and body, a ring left",
         kCmpstDark,
         {{box(0, 0, 1000, 400), {box(300, 100, 500, 300)}}, {box(0, 0, 1000, 400), {box(200, 50, 600, 350)}}},
         1},
        {"three sets, the third's void over both",
         kCmpstDark,
         {{box(0, 0, 600, 400), {box(50, 50, 150, 150)}},
          {box(500, 0, 1100, 400), {box(1000, 50, 1050, 150)}},
          {box(400, 100, 1300, 300), {box(450, 150, 700, 250)}}},
         1},
        {"a clear layer", kCmpstClear,
         {{box(0, 0, 1000, 400), {box(100, 100, 300, 300)}}, {box(800, 0, 1400, 400), {box(850, 100, 1100, 300)}}},
         1},
        // The void reaches 500 units (0.04 mil) into the earlier polygon: in the file's tenths
        // of a mil the sliver has no width and is left out, where its outline would be refused.
        {"a sliver narrower than the file's unit",
         kCmpstDark,
         {{box(0, 0, 1000, 400), {box(100, 100, 300, 300)}},
          {box(980, 0, 1400, 400),
           {path({{1000 * kMil - 500, 100 * kMil}, {1100 * kMil, 100 * kMil}, {1100 * kMil, 300 * kMil},
                  {1000 * kMil - 500, 300 * kMil}, {1000 * kMil - 500, 100 * kMil}})}}},
         0},
        {"voids clear of the earlier polygon",
         kCmpstDark,
         {{box(0, 0, 1000, 400), {box(100, 100, 300, 300)}}, {box(800, 0, 1400, 400), {box(1100, 100, 1300, 300)}}},
         0},
    };
    const Box area {-50 * kMil, 450 * kMil, 1450 * kMil, -50 * kMil};
    constexpr int32_t kStep = 10 * kMil;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t round = 0;
        Layer* top = freshTopLayer(&round);
        for (const auto& [outline, voids] : c.polygons) {
            Item* p = voidedPolygon(top, round, outline, {});
            DrawAttr clear {top, -1, 0, 0};
            for (SList* v : voids)
                Item_AddPolygon(Item_GetPolyVoids(p, 1), v, &clear, -1, kPolyPlain);
        }
        ASSERT_TRUE(Cmpst_SetEntry(w_, 0, 0, 0, c.polarity, nullptr));
        Cmpst_SetBackgroundOp(w_, 0, c.polarity == kCmpstClear ? kCmpstDark : kCmpstClear);
        const std::string before = picture(w_, 0, area, kStep);
        ASSERT_TRUE(bothShades(before));

        const std::vector<std::string> lines = exported();
        const std::string text = readText(path_);
        EXPECT_EQ(log_.find("have voids"), std::string::npos) << log_;
        const size_t sets = c.polygons.size(); // each overlaps the ones before it
        std::string composite = "P  LAYER 01 COMP";
        for (size_t k = 0; k < 2 * (sets + static_cast<size_t>(c.repaints)); ++k)
            composite += " " + std::string(k + 2 < 10 ? "0" : "") + std::to_string(k + 2);
        EXPECT_TRUE(has(lines, composite + " 01")) << text;

        ASSERT_TRUE(importAgain());
        EXPECT_EQ(picture(w_, 0, area, kStep), before) << text;
    }
}

// A polygon or a void smaller than the file's tenth of a mil has its points fall together in the
// file, where the import would refuse its outline and the whole file with it: the export leaves it
// out and says how many it left out. What stays imports again with the same picture.
TEST_F(Ipc350Export, OutlinesWithNoAreaInTheFilesUnitAreLeftOutAndCounted)
{
    struct Case {
        const char* name;
        int32_t width, height; // the small rectangle's, in the design's units
        bool asVoid;           // a void of a polygon, else a polygon of its own
        int leftOut;
    };
    // A tenth of a mil is 1270 units: a side of 400 units inside one step of the file's grid
    // falls onto one coordinate.
    const std::vector<Case> cases = {
        {"a small polygon", 400, 400, false, 1},
        {"a polygon narrower than the unit", 400, 20 * kMil, false, 1},
        {"a void narrower than the unit", 20 * kMil, 400, true, 1},
        {"a polygon of two file units", 2540, 2540, false, 0},
        {"a void of two file units", 2540, 2540, true, 0},
    };
    const Box area {-50 * kMil, 450 * kMil, 1050 * kMil, -50 * kMil};
    constexpr int32_t kStep = 10 * kMil;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t round = 0;
        Layer* top = freshTopLayer(&round);
        const int32_t x = 500 * kMil + 100, y = 200 * kMil + 100; // off the file's grid
        SList* small = path({{x, y}, {x + c.width, y}, {x + c.width, y + c.height}, {x, y + c.height}, {x, y}});
        if (c.asVoid) {
            voidedPolygon(top, round, box(0, 0, 1000, 400), {box(100, 100, 300, 300), small});
        } else {
            voidedPolygon(top, round, box(0, 0, 400, 400), {box(100, 100, 300, 300)});
            voidedPolygon(top, round, small, {});
        }
        ASSERT_TRUE(Cmpst_SetEntry(w_, 0, 0, 0, kCmpstDark, nullptr));
        Cmpst_SetBackgroundOp(w_, 0, kCmpstClear);
        const std::string before = picture(w_, 0, area, kStep);

        exported();
        const std::string text = readText(path_);
        const std::string said = std::to_string(c.leftOut) + " polygons or voids are smaller than the file's unit";
        EXPECT_EQ(log_.find(said) != std::string::npos, c.leftOut > 0) << log_;
        ASSERT_TRUE(importAgain()) << text;
        EXPECT_EQ(picture(w_, 0, area, kStep), before) << text;
    }
}

// A layer entered clear into its composite clears with its polygons: their outlines go out under
// its own negative image and their voids under the positive one, so that a void leaves the dark
// background standing. Imported again, the composite shows the same picture.
TEST_F(Ipc350Export, VoidsOfAClearLayerGoOutDark)
{
    Layer* plane = layer(0, kLayerTypeTop);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    voidedPolygon(plane, round, box(0, 0, 1000, 400), {box(100, 100, 300, 300), box(500, 100, 700, 300)});
    voidedPolygon(plane, round, box(1200, 0, 1600, 400), {}); // no voids: stays on the layer
    ASSERT_TRUE(Cmpst_SetEntry(w_, 0, 0, 0, kCmpstClear, nullptr));
    Cmpst_SetBackgroundOp(w_, 0, kCmpstDark);
    const Box area {-50 * kMil, 500 * kMil, 1700 * kMil, -50 * kMil};
    constexpr int32_t kStep = 10 * kMil;
    const std::string before = picture(w_, 0, area, kStep);
    ASSERT_TRUE(bothShades(before));

    const std::vector<std::string> lines = exported();
    const std::string text = readText(path_);
    EXPECT_EQ(log_.find("have voids"), std::string::npos) << log_;
    EXPECT_TRUE(has(lines, "P  LAYER 01 COMP 02 03 01")) << text;
    const size_t outlines = at(lines, "142D0000L02S  NULL       G0   X 00000000Y 00000000X 00010000Y 00000000");
    const size_t voids = at(lines, "142D0000L03S  NULL       G0   X 00001000Y 00001000X 00003000Y 00001000");
    ASSERT_LT(voids, lines.size()) << text;
    ASSERT_LT(outlines, voids) << text;
    size_t image = outlines;
    while (image > 0 && lines[image].rfind("P  IMAGE", 0) != 0)
        --image;
    EXPECT_EQ(lines[image], "P  IMAGE NCON NEG") << "the outlines clear, as the layer does\n" << text;
    EXPECT_EQ(lines[voids - 1], "P  IMAGE NCON POS") << "the voids dark\n" << text;
    size_t back = voids;
    while (back < lines.size() && lines[back].rfind("P  IMAGE", 0) != 0)
        ++back;
    ASSERT_LT(back, lines.size());
    EXPECT_EQ(lines[back], "P  IMAGE NCON NEG") << "the layer's own image follows its voids";

    ASSERT_TRUE(importAgain());
    EXPECT_EQ(picture(w_, 0, area, kStep), before) << text;
}

// With no two-digit layer number left the voids cannot be carried: the outlines go out alone, and
// the export says how many polygons lost their voids.
TEST_F(Ipc350Export, VoidsWithoutALayerNumberLeftAreReported)
{
    Layer* l = layer(97, kLayerTypeTop);
    DrawAttr attr {l, aperture(kApTypeRound, 10 * kMil, 10 * kMil), 0, -1};
    Item* p = Item_CreatePolygon(w_, Dsn_Items(w_),
                                 path({{0, 0}, {100 * kMil, 0}, {100 * kMil, 100 * kMil}, {0, 100 * kMil}, {0, 0}}),
                                 &attr, 0, kPolyPlain, nullptr, 1);
    DrawAttr clear {l, -1, 0, 0};
    Item_AddPolygon(Item_GetPolyVoids(p, 1),
                    path({{10 * kMil, 10 * kMil}, {20 * kMil, 10 * kMil}, {20 * kMil, 20 * kMil}, {10 * kMil, 10 * kMil}}),
                    &clear, -1, kPolyPlain);
    const std::vector<std::string> lines = exported();
    EXPECT_NE(log_.find("1 polygons have voids that could not be written"), std::string::npos) << log_;
    EXPECT_TRUE(has(lines, "142D0000L98S  NULL       G0   X 00000000Y 00000000X 00001000Y 00000000")) << readText(path_);
    EXPECT_EQ(readText(path_).find("IMAGE NCON NEG"), std::string::npos);
}

// A surface layer (type 13) and a drill layer go out as layer 0 with no image of their own, but
// their polygons' outlines name the layer's own number + 1. Voids go out as for any layer, through
// a composite made for the surface layer; after each set of voids the dark image comes back, so
// the next set's outlines and the layer's other features are not cleared. Imported again, the
// composite shows the same picture. A polygon drawn as strokes writes its strokes and no outline.
TEST_F(Ipc350Export, SurfaceAndDrillLayerPolygonsAndStrokedPolygons)
{
    Layer* surface = layer(4, 13);
    Layer* top = layer(0, kLayerTypeTop);
    Layer* drills = layer(2, kLayerTypeNc);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    const auto polygon = [&](Layer* l, SList* outline, std::initializer_list<SList*> voids) {
        return voidedPolygon(l, round, outline, voids);
    };
    polygon(surface, box(0, 0, 100, 100), {box(10, 10, 20, 20)});
    polygon(surface, box(50, 50, 150, 150), {box(110, 110, 120, 120)}); // overlaps: a second set
    polygon(surface, box(200, 0, 300, 100), {});
    polygon(drills, box(0, 0, 30, 30), {});
    DrawAttr onSurface {surface, round, 0, -1};
    Item_CreateLine(w_, Dsn_Items(w_), path({{0, 200 * kMil}, {100 * kMil, 200 * kMil}}), &onSurface, nullptr, 1);
    DrawAttr onTop {top, round, 0, -1};
    Item* hatched = Item_CreatePolygon(w_, Dsn_Items(w_),
                                       path({{0, 0}, {50 * kMil, 0}, {50 * kMil, 50 * kMil}, {0, 50 * kMil}, {0, 0}}),
                                       &onTop, 0, kPolyFilled, nullptr, 1);
    Item_AddLine(Item_GetPolyFills(hatched), path({{0, 25 * kMil}, {50 * kMil, 25 * kMil}}), &onTop);
    // Its strokes are drawn around its voids already: they need no composite.
    DrawAttr clear {top, -1, 0, 0};
    Item_AddPolygon(Item_GetPolyVoids(hatched, 0),
                    path({{10 * kMil, 10 * kMil}, {20 * kMil, 10 * kMil}, {20 * kMil, 20 * kMil}, {10 * kMil, 10 * kMil}}),
                    &clear, -1, kPolyPlain);
    const Box area {-5 * kMil, 160 * kMil, 310 * kMil, -5 * kMil};
    constexpr int32_t kStep = 5 * kMil;

    const std::vector<std::string> lines = exported();
    const std::string text = readText(path_);
    EXPECT_EQ(log_.find("have voids"), std::string::npos) << log_;
    EXPECT_TRUE(has(lines, "142D0000L03S  NULL       G0   X 00000000Y 00000000X 00000300Y 00000000")) << text;
    EXPECT_TRUE(has(lines, "142D0000L05S  NULL       G0   X 00002000Y 00000000X 00003000Y 00000000")) << text;
    // Extra layers after the highest (4): 5-6 for the first set, 7-8 for the second.
    EXPECT_TRUE(has(lines, "P  LAYER 01 COMP 06 07 08 09 05")) << text;
    const size_t first = at(lines, "142D0000L06S  NULL       G0   X 00000000Y 00000000X 00001000Y 00000000");
    const size_t second = at(lines, "142D0000L08S  NULL       G0   X 00000500Y 00000500X 00001500Y 00000500");
    const size_t line = at(lines, "112D0100L00S  NULL       G0   X 00000000Y 00002000X 00001000Y 00002000");
    ASSERT_LT(first, second) << text;
    ASSERT_LT(second, line) << text;
    // Each outline and void takes three records.
    EXPECT_EQ(lines[first + 3], "P  IMAGE NCON NEG");
    EXPECT_EQ(lines[first + 4], "142D0000L07S  NULL       G0   X 00000100Y 00000100X 00000200Y 00000100");
    EXPECT_EQ(lines[second - 1], "P  IMAGE NCON POS") << text;
    EXPECT_EQ(lines[second + 3], "P  IMAGE NCON NEG") << text;
    EXPECT_EQ(lines[second + 7], "P  IMAGE NCON POS") << text;
    EXPECT_EQ(lines[second + 8], lines[line]) << text;
    EXPECT_TRUE(has(lines, "112D0100L01S  NULL       G0   X 00000000Y 00000250X 00000500Y 00000250")) << text;
    for (const std::string& l : lines)
        EXPECT_NE(l.substr(0, 11), "142D0000L01") << "a stroked polygon has no outline record";
    const Composite* made = Cmpst_Find(Cmpst_DesignList(w_), 0);
    ASSERT_NE(made, nullptr) << "the surface layer's composite stays";
    ASSERT_EQ(Cmpst_CountEntries(made), 1);
    EXPECT_EQ(made->first->layer, surface);
    int layers = 0;
    for (const Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
        ++layers;
    EXPECT_EQ(layers, 3) << "no extra layer is left in the design";

    const std::string before = picture(w_, 0, area, kStep);
    ASSERT_NE(before.find('#'), std::string::npos);
    ASSERT_TRUE(importAgain());
    EXPECT_EQ(picture(w_, 0, area, kStep), before) << text;
}

// --- The round trip --------------------------------------------------------------------------

std::string apertureText(Workspace* w, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    if (!ap)
        return "none";
    if (ApBase_GetType(ap) == kApTypeCustom)
        return "custom";
    return std::to_string(ApBase_GetType(ap)) + ":" + std::to_string(ApBase_GetSizeX(ap));
}

std::string vertices(const SList* list)
{
    std::string out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out += " " + std::to_string(v->x) + "," + std::to_string(v->y);
    return out;
}

// Every object by layer number, net and geometry; the order within a list kept.
std::vector<std::string> summary(Workspace* w)
{
    std::vector<std::string> out;
    auto items = [&](const SList* list, const char* net) {
        for (const Item* i = Item_First(list); i; i = i->next) {
            std::string s = std::to_string(Layer_GetNumber(i->layer)) + " " + net + " ";
            switch (Item_GetKind(i)) {
            case kItemLine: s += "line " + apertureText(w, i->aperture) + vertices(i->line.vertices); break;
            case kItemPolygon:
                s += "polygon" + vertices(i->poly.outline);
                for (const Item* v = Item_First(Item_GetPolyVoids(i, 0)); v; v = v->next)
                    s += " void" + vertices(v->poly.outline);
                break;
            case kItemCircle:
                s += "circle " + apertureText(w, i->aperture) + " " + std::to_string(i->circle.cx) + "," +
                     std::to_string(i->circle.cy) + " r" + std::to_string(i->circle.radius);
                break;
            case kItemArc:
                // Angles go out in 0.0001 degree: the end points within a unit.
                s += "arc " + apertureText(w, i->aperture) + " " + std::to_string(i->arc.cx) + "," +
                     std::to_string(i->arc.cy) + " r" + std::to_string(i->arc.radius) + " " +
                     std::to_string((i->arc.sx + 5) / 10) + "," + std::to_string((i->arc.sy + 5) / 10) + " " +
                     std::to_string((i->arc.ex + 5) / 10) + "," + std::to_string((i->arc.ey + 5) / 10);
                break;
            case kItemText:
                s += std::string("text ") + Item_TextGetRaw(i) + " " + std::to_string(Item_TextGetStart(i).x) + "," +
                     std::to_string(Item_TextGetStart(i).y) + " " + std::to_string(Item_TextGetEnd(i).x) + "," +
                     std::to_string(Item_TextGetEnd(i).y) + " h" + std::to_string(Item_TextGetStyle(i)->height);
                break;
            default: s += "other"; break;
            }
            out.push_back(s);
        }
    };
    auto nodes = [&](const SList* list, const char* net) {
        for (const NetNode* n = Node_First(list); n; n = Node_Next(n)) {
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), n->aperture);
            std::string shape = apertureText(w, n->aperture);
            if (ap) {
                Box b = ApBase_GetExtents(ap);
                if (ApBase_GetType(ap) == kApTypeCustom)
                    Item_ListExtents(&b, w, 2, Obj_CapDefItems(ap->GetCustomDef()));
                shape += " " + std::to_string(b.xmin) + ".." + std::to_string(b.xmax) + "x" + std::to_string(b.ymin) +
                         ".." + std::to_string(b.ymax);
            }
            // Round and square pads name their size; every other shape comes back as a definition
            // and is compared by its extents.
            if (shape.rfind("1:", 0) != 0 && shape.rfind("2:", 0) != 0)
                shape = shape.substr(shape.find(' ') + 1);
            out.push_back(std::to_string(Layer_GetNumber(n->layer)) + " " + net + " flash " + std::to_string(n->x) +
                          "," + std::to_string(n->y) + " " + shape);
        }
    };
    items(Dsn_Items(w), "-");
    nodes(Node_DesignList(w), "-");
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next) {
        items(Net_GetObjects(n), n->name);
        nodes(Net_GetNodes(n), n->name);
    }
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            for (const NcPoint* p = static_cast<const NcPoint*>(e->points ? e->points->head : nullptr); p; p = p->next)
                out.push_back(std::to_string(l->number) + " nc " + std::to_string(e->type) + " " +
                              std::to_string(Nc_GetLayerToolSize(l, e->tool)) + " " + std::to_string(p->x) + "," +
                              std::to_string(p->y));
    std::sort(out.begin(), out.end());
    return out;
}

// The rows of one summary missing from the other, "-" before and "+" after.
std::string differences(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::string diff;
    for (const std::string& s : before)
        if (std::find(after.begin(), after.end(), s) == after.end())
            diff += "-" + s + "\n";
    for (const std::string& s : after)
        if (std::find(before.begin(), before.end(), s) == before.end())
            diff += "+" + s + "\n";
    return diff;
}

TEST_F(Ipc350Export, RoundTripGivesTheSameDesign)
{
    Layer* top = layer(0, kLayerTypeTop);
    Layer* bottom = layer(1, kLayerTypeBottom);
    Layer* drills = layer(2, kLayerTypeNc);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    const int32_t square = aperture(kApTypeSquare, 20 * kMil, 20 * kMil);
    const int32_t rect = aperture(kApTypeRectangle, 60 * kMil, 20 * kMil);
    const int32_t oblong = aperture(kApTypeOblong, 20 * kMil, 50 * kMil);
    Net* gnd = Net_Create(w_, Net_DesignList(w_), "GND");
    Net* sig = Net_Create(w_, Net_DesignList(w_), "SIGNAL_LONGNAME");
    DrawAttr onTop {top, round, 0, -1};
    DrawAttr squareOnBottom {bottom, square, 0, -1};
    Item_CreateLine(w_, Net_GetObjects(gnd), path({{0, 0}, {100 * kMil, 0}, {100 * kMil, 200 * kMil}}), &onTop, gnd, 1);
    Item_CreateLine(w_, Dsn_Items(w_), path({{0, 300 * kMil}, {500 * kMil, 300 * kMil}}), &squareOnBottom, nullptr, 1);
    Item_CreateArc(w_, Net_GetObjects(sig), 300 * kMil, 300 * kMil, 50 * kMil, 350 * kMil, 300 * kMil, 300 * kMil,
                   350 * kMil, &onTop, sig, 1);
    Item_CreateCircle(w_, Dsn_Items(w_), -100 * kMil, -100 * kMil, 40 * kMil, &onTop, nullptr, 1);
    Item_CreatePolygon(w_, Dsn_Items(w_),
                       path({{0, 0}, {200 * kMil, 0}, {200 * kMil, 100 * kMil}, {0, 100 * kMil}, {0, 0}}), &squareOnBottom,
                       0, kPolyPlain, nullptr, 1);
    TextStyle style = w_->settings->textStyle;
    style.prev = style.next = nullptr;
    style.height = 60 * kMil;
    style.justification = static_cast<uint16_t>(style.justification | kTextJustFit);
    Item_CreateText(w_, Dsn_Items(w_), "TRAZEL", 1000 * kMil, 1000 * kMil, 1400 * kMil, 1000 * kMil, &style, &onTop,
                    nullptr, 1);
    Node_Create(w_, Net_GetNodes(gnd), 50 * kMil, 50 * kMil, top, round, gnd, 1);
    Node_Create(w_, Node_DesignList(w_), 150 * kMil, 50 * kMil, top, square, nullptr, 1);
    Node_Create(w_, Net_GetNodes(sig), 250 * kMil, 50 * kMil, bottom, rect, sig, 1);
    Node_Create(w_, Node_DesignList(w_), 350 * kMil, 50 * kMil, bottom, oblong, nullptr, 1);
    NcToolTable* table = NcTool_GetOrAddTableByName(w_, NcTool_GetTableList(w_), "Drills");
    Nc_AddTool(table, 1, 30 * kMil);
    Nc_AddTool(table, 2, 40 * kMil);
    Layer_SetNcToolTable(w_, drills, table);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, drills->ncElements, kNcPlatedDrill, 1, 0), kNcHit, 50 * kMil, 50 * kMil);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, drills->ncElements, kNcPlatedDrill, 2, 0), kNcHit, 150 * kMil, 50 * kMil);
    const std::vector<std::string> before = summary(w_);

    exported();
    std::string log;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Ipc350_OpImport(w_, path_.c_str()), 1);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    const std::vector<std::string> after = summary(w_);
    const std::string diff = differences(before, after);
    EXPECT_EQ(diff, "") << readText(path_);
    EXPECT_STREQ(Layer_Find(Layer_CurrentList(w_), 2)->name, "Layer_3");
    std::remove((folder_ + "/board.txt").c_str());
}

// The apertures that go out as definitions (thermal, donut, octagon, custom, a turned rectangle)
// and unplated holes come back with the same shapes, at the same places, on the same layers; the
// drill layers come back above the others, plated first. A target's definition draws its cross
// with round ends, half the line width beyond the ring on each side.
TEST_F(Ipc350Export, RoundTripOfDefinedShapesTargetsVoidsAndUnplatedHoles)
{
    Layer* top = layer(0, kLayerTypeTop);
    Layer* drills = layer(1, kLayerTypeNc);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(w_, 0), "TEARDROP");
    ASSERT_NE(def, nullptr);
    DrawAttr bare {nullptr, 0, 0, 0};
    Item_AddPolygon(def->items,
                    path({{-20 * kMil, -10 * kMil}, {20 * kMil, -10 * kMil}, {0, 30 * kMil}, {-20 * kMil, -10 * kMil}}),
                    &bare, 1, kPolyPlain);
    Aperture* custom = Ap_NewOfType(kApTypeCustom);
    custom->SetCustomDef(def);
    custom->SetSizeX(40 * kMil);
    custom->SetSizeY(40 * kMil);
    const int32_t teardrop = Dcode_Add(Dcode_TableOf(w_), custom);
    Ap_Delete(custom);
    const int32_t shapes[] = {
        aperture(kApTypeThermal, 80 * kMil, 50 * kMil),
        donut(70 * kMil, 30 * kMil),
        aperture(kApTypeOctagon, 60 * kMil, 60 * kMil),
        aperture(kApTypeRectangle, 60 * kMil, 20 * kMil, 90.0),
        teardrop,
    };
    int32_t x = 0;
    for (int32_t index : shapes) {
        ASSERT_GE(index, 0);
        Node_Create(w_, Node_DesignList(w_), x += 200 * kMil, 500 * kMil, top, index, nullptr, 1);
    }
    DrawAttr onTop {top, round, 0, -1};
    Item_CreatePolygon(w_, Dsn_Items(w_),
                                     path({{0, 0}, {1000 * kMil, 0}, {1000 * kMil, 400 * kMil}, {0, 400 * kMil}, {0, 0}}),
                                     &onTop, 0, kPolyPlain, nullptr, 1);
    NcToolTable* table = NcTool_GetOrAddTableByName(w_, NcTool_GetTableList(w_), "Drills");
    Nc_AddTool(table, 1, 30 * kMil);
    Nc_AddTool(table, 2, 125 * kMil);
    Layer_SetNcToolTable(w_, drills, table);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, drills->ncElements, kNcPlatedDrill, 1, 0), kNcHit, 200 * kMil, 500 * kMil);
    Nc_AddPoint(Nc_FindOrAddElementByTool(w_, drills->ncElements, kNcUnplatedDrill, 2, 0), kNcHit, 600 * kMil, 900 * kMil);
    std::vector<std::string> before = summary(w_);
    // The unplated hole comes back on a drill layer of its own, above the plated one.
    std::replace(before.begin(), before.end(), std::string("1 nc 3 1587500 7620000,11430000"),
                 std::string("2 nc 3 1587500 7620000,11430000"));
    // Added after the summary: the target, which comes back otherwise.
    constexpr int32_t kTarget = 96 * kMil;
    Node_Create(w_, Node_DesignList(w_), 0, 2000 * kMil, top, aperture(kApTypeTarget, kTarget, kTarget), nullptr, 1);

    exported();
    testing::internal::CaptureStderr();
    ASSERT_EQ(Ipc350_OpImport(w_, path_.c_str()), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    std::vector<std::string> after = summary(w_);
    const auto target = std::find_if(after.begin(), after.end(), [](const std::string& row) {
        return row.rfind("0 - flash 0,25400000 ", 0) == 0;
    });
    ASSERT_NE(target, after.end()) << readText(path_);
    // The cross's round ends: half of a twelfth of the size beyond the ring.
    const int32_t reach = kTarget / 2 + kTarget / 24;
    EXPECT_EQ(*target, "0 - flash 0,25400000 " + std::to_string(-reach) + ".." + std::to_string(reach) + "x" +
                           std::to_string(-reach) + ".." + std::to_string(reach));
    after.erase(target);
    EXPECT_EQ(differences(before, after), "") << readText(path_);
    EXPECT_STREQ(Layer_Find(Layer_CurrentList(w_), 1)->name, "Layer_2");
    EXPECT_STREQ(Layer_Find(Layer_CurrentList(w_), 2)->name, "Layer_3") << "the unplated drill layer";
    std::remove((folder_ + "/board.txt").c_str());
}

// A line's collinear vertex goes out, comes back and goes out again; a polygon's is cleaned away
// by the import, as the design file cleans it on opening, and the file after is the same.
TEST_F(Ipc350Export, CollinearVerticesSurviveExportImportExport)
{
    Layer* top = layer(0, kLayerTypeTop);
    const int32_t round = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
    DrawAttr onTop {top, round, 0, -1};
    Item_CreatePolygon(w_, Dsn_Items(w_),
                       path({{0, 0}, {100 * kMil, 0}, {200 * kMil, 0}, {200 * kMil, 100 * kMil}, {0, 100 * kMil}, {0, 0}}),
                       &onTop, 0, kPolyPlain, nullptr, 1);
    Item_CreateLine(w_, Dsn_Items(w_), path({{0, 300 * kMil}, {100 * kMil, 300 * kMil}, {200 * kMil, 300 * kMil}}),
                    &onTop, nullptr, 1);
    exported();
    ASSERT_TRUE(importAgain());
    const std::vector<std::string> first = exported();
    ASSERT_TRUE(importAgain());
    const std::vector<std::string> second = exported();
    std::string a, b;
    for (const std::string& l : first)
        a += l.rfind("C ", 0) == 0 || l.rfind("P  JOB", 0) == 0 ? std::string() : l + "\n";
    for (const std::string& l : second)
        b += l.rfind("C ", 0) == 0 || l.rfind("P  JOB", 0) == 0 ? std::string() : l + "\n";
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("X 00001000Y 00003000"), std::string::npos) << "the line's middle vertex\n" << a;
    EXPECT_EQ(a.find("X 00001000Y 00000000"), std::string::npos) << "the polygon's is gone\n" << a;
}

} // namespace ipc350_export

namespace ipc350_export {

// A closed ring as its vertices without the closing one, turned to start at its least rotation:
// two rings compare equal when they are the same ring from another start.
std::vector<std::pair<int32_t, int32_t>> ringOf(const SList* outline)
{
    std::vector<std::pair<int32_t, int32_t>> ring;
    for (const Vertex* v = Vtx_First(outline); v && Vtx_Next(v); v = Vtx_Next(v))
        ring.emplace_back(v->x, v->y);
    std::vector<std::pair<int32_t, int32_t>> least = ring;
    for (size_t k = 1; k < ring.size(); ++k) {
        std::vector<std::pair<int32_t, int32_t>> turned(ring.begin() + static_cast<long>(k), ring.end());
        turned.insert(turned.end(), ring.begin(), ring.begin() + static_cast<long>(k));
        least = std::min(least, turned);
    }
    return least;
}

std::vector<const Item*> polygonsOf(Workspace* w)
{
    std::vector<const Item*> out;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon)
            out.push_back(i);
    return out;
}

// The import ends an outline at the record that brings it back to its first point, so a ring
// through its first vertex in the middle went out from there and came back as two polygons (or,
// with the rest too thin, refused the file). It goes out from a vertex it meets once; a ring that
// meets each of its points twice has none and is left out and counted.
TEST_F(Ipc350Export, RingsThroughTheirFirstVertexReadBackWhole)
{
    struct Case {
        const char* name;
        std::vector<GeomPoint> ring; // in mils, closed
        bool asVoid;                 // a void of a box around it, else a polygon of its own
        size_t polygons;             // read back
    };
    // Two triangles that touch at (100, 0), the ring's first vertex.
    const std::vector<GeomPoint> bowTie {{100, 0}, {50, 100}, {0, 0}, {100, 0}, {150, -100}, {200, 0}, {100, 0}};
    const std::vector<Case> cases = {
        {"a polygon through its first vertex", bowTie, false, 1},
        {"a void through its first vertex", bowTie, true, 1},
        {"through it twice", {{100, 0}, {50, 100}, {0, 0}, {100, 0}, {150, -100}, {200, 0}, {100, 0}, {150, 100},
                              {150, 200}, {100, 0}}, false, 1},
        {"round a diamond twice, its last vertex the only single one",
         {{100, 0}, {200, 100}, {300, 0}, {200, -100}, {100, 0}, {200, 100}, {300, 0}, {200, -100}, {50, -80},
          {100, 0}}, false, 1},
        {"each point met twice", {{0, 0}, {100, 0}, {100, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t round = 0;
        Layer* top = freshTopLayer(&round);
        SList* ring = Node_NewList();
        for (GeomPoint p : c.ring)
            Vtx_Append(ring, p.x * kMil, p.y * kMil, 0);
        const Item* made = c.asVoid ? voidedPolygon(top, round, box(-100, -200, 300, 300), {ring})
                                    : voidedPolygon(top, round, ring, {});
        ASSERT_NE(made, nullptr);
        const SList* outline = c.asVoid ? Item_First(Item_GetPolyVoids(made, 0))->poly.outline : made->poly.outline;
        const auto before = ringOf(outline);

        exported();
        const std::string text = readText(path_);
        EXPECT_EQ(log_.find("more than once") != std::string::npos, c.polygons == 0) << log_;
        ASSERT_TRUE(importAgain()) << text;
        const std::vector<const Item*> polygons = polygonsOf(w_);
        if (c.polygons == 0) {
            EXPECT_TRUE(polygons.empty()) << text;
            continue;
        }
        // A void comes back as a polygon of its own on the extra layer of the voids.
        const std::vector<const Item*> rings =
            c.asVoid ? std::vector<const Item*>(polygons.begin() + 1, polygons.end()) : polygons;
        ASSERT_EQ(rings.size(), c.polygons) << text;
        EXPECT_EQ(ringOf(rings[0]->poly.outline), before) << text;
    }
}

// A definition's polygon through its first vertex starts at the first vertex it meets once.
TEST_F(Ipc350Export, ADefinitionPolygonThroughItsFirstVertex)
{
    SList* items = Node_NewList();
    DrawAttr dark {nullptr, 0, 0, 0};
    Item_AddPolygon(items,
                    path({{10 * kMil, 0}, {5 * kMil, 10 * kMil}, {0, 0}, {10 * kMil, 0}, {15 * kMil, -10 * kMil},
                          {20 * kMil, 0}, {10 * kMil, 0}}),
                    &dark, 0, kPolyPlain);
    // One that meets its first vertex only at its end goes out as it stands.
    Item_AddPolygon(items, path({{0, 0}, {10 * kMil, 0}, {0, 10 * kMil}, {0, 0}}), &dark, 0, kPolyPlain);
    const std::string head = "142D0000" + std::string(17, ' ') + "G0   ", more = "000" + std::string(27, ' ');
    EXPECT_EQ(definitionRecords(items),
              head + "X 00000050Y 00000100X 00000000Y 00000000\n" +  //
                  more + "X 00000100Y 00000000X 00000150Y-00000100\n" + //
                  more + "X 00000200Y 00000000X 00000100Y 00000000\n" + //
                  more + "X 00000050Y 00000100\n" +                     //
                  head + "X 00000000Y 00000000X 00000100Y 00000000\n" + //
                  more + "X 00000000Y 00000100X 00000000Y 00000000\n");
    Item_FreeList(items);
}

// A file whose outline starts on an edge: the import drops that vertex as the design file does,
// and the ring it keeps passes through its new first vertex in the middle. Exported, it reads
// back as the same one polygon.
TEST_F(Ipc350Export, AnImportedRingThroughItsFirstVertexExportsAndReadsBack)
{
    const std::string hand = folder_ + "/hand.ipc";
    std::ofstream(hand, std::ios::binary)
        << "P  UNITS CUST\n"
           "142D0000L01S  NULL       G0   X 00001500Y 00000000X 00001000Y 00000000\n"
           "000                           X 00000500Y 00001000X 00000000Y 00000000\n"
           "000                           X 00001000Y 00000000X 00001500Y-00001000\n"
           "000                           X 00002000Y 00000000X 00001500Y 00000000\n"
           "999\n";
    testing::internal::CaptureStderr();
    ASSERT_EQ(Ipc350_OpImport(w_, hand.c_str()), 1) << testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStderr();
    std::vector<const Item*> polygons = polygonsOf(w_);
    ASSERT_EQ(polygons.size(), 1u);
    const auto before = ringOf(polygons[0]->poly.outline);
    const Vertex* first = Vtx_First(polygons[0]->poly.outline);
    ASSERT_EQ(std::count(before.begin(), before.end(), std::make_pair(first->x, first->y)), 2)
        << "the ring passes through its first vertex";

    exported();
    const std::string text = readText(path_);
    ASSERT_TRUE(importAgain()) << text;
    polygons = polygonsOf(w_);
    ASSERT_EQ(polygons.size(), 1u) << text;
    EXPECT_EQ(ringOf(polygons[0]->poly.outline), before) << text;
}

} // namespace ipc350_export
