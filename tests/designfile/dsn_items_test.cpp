// Graphic item records: the writers' remembered attributes and the reader's state reset at the
// same points, part graphics of library files, and the record forms the reader takes (polygon
// sub-lists, old fill parameters, texts, spans, ids). The merge's rules are in dsn_merge_test.
#include <iterator>
#include <string>
#include <vector>

#include "apertures/dcode_table.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_state.h"
#include "model/poly_params.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

const std::string kHead = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                          "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n"
                          "1 Bottom 3  1  2 0 0 0 0\n*END_LAYERS\n";

std::string graphic(const std::string& body) { return kHead + "*GRAPHIC\n" + body + "*END_GRAPHIC\n"; }

const char* kSquare = "POLYGON 5 0 0 1000 0 1000 1000 0 1000\n0 0 0\n";
const char* kHole = "POLYGON 5 200 200 400 200 400 400 200 400\n200 200 0\n";

Item* nth(const SList* list, int n)
{
    Item* item = Item_First(list);
    for (int i = 0; item && i < n; ++i)
        item = item->next;
    return item;
}

int count(const SList* list)
{
    int n = 0;
    for (const Item* i = Item_First(list); i; i = i->next)
        ++n;
    return n;
}

SList* path2(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SList* v = Node_NewList();
    Vtx_Append(v, x0, y0, 0);
    Vtx_Append(v, x1, y1, 0);
    return v;
}

void allPlain(const SList* items, const char* where)
{
    for (const Item* i = Item_First(items); i; i = i->next)
        EXPECT_EQ(i->spanMode, 0) << where;
}

// Moves the item to the head of its list.
void toFront(SList* list, Item* item)
{
    Item* before = nullptr;
    Item* after = nullptr;
    Item_Unlink(list, item, &before, &after);
    std::vector<Item*> rest;
    for (Item* i = Item_First(list); i;) {
        Item* next = i->next;
        Item_Unlink(list, i, &before, &after);
        rest.push_back(i);
        i = next;
    }
    Item_AppendRaw(list, item);
    for (Item* i : rest)
        Item_AppendRaw(list, i);
}

const char* kPanelPlacingFid = "*BEGIN_PANEL\n*SYMBOLINSTS\n*SYMBOLINST FID\nSYMBOLINST_LOC 100 200\n"
                               "SYMBOLINST_ANGLE 0.000000\nSYMBOLINST_CONTEXT 0\n*END_SYMBOLINST\n\n"
                               "*END_SYMBOLINSTS\n\n*END_PANEL\n";

} // namespace

// The writer starts each part with no span; a reader that kept the span of the design's last
// item read every part item after it as a span item.
TEST_F(DsnTest, SpanItemLastInTheDesignLeavesPartGraphicsPlain)
{
    LayerSpan span = {2, 0, f_.top, 1, 0, 300};
    Item_CreateCircleSpan(w_, Dsn_Items(w_), 500, 500, 1500, &span);
    ASSERT_EQ(read(save()).result, 1);
    PartDef* part = Part_Find(Dsn_Of(w_)->partLibs[0], "R0805");
    ASSERT_NE(part, nullptr);
    ASSERT_NE(Item_First(part->graphics), nullptr);
    allPlain(part->graphics, "R0805");
    EXPECT_EQ(Item_Last(Dsn_Items(w_))->spanMode, 2) << "the span item itself comes back";
}

// The reader ends a span at the end of a symbol library; the writer now does too, so a net's span
// item of the same mode and layer pair as the symbol's last one is not read as a plain item on a
// symbol layer.
TEST_F(DsnTest, SpanItemAfterTheSymbolLibraryKeepsItsSpanAndDesignLayer)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    lib->first = lib->last = fid;
    Layer* symBottom = Layer_GetOrCreateTyped(w_->altLayers, 3, 0);
    LayerSpan symSpan = {2, 3, symBottom, 1, 0, 100};
    Item_CreateCircleSpan(w_, fid->graphics, 0, 0, 40, &symSpan);
    Dsn_KeptOf(w_)->sections.push_back(DsnKeptSection{kDsnHookPanel, kPanelPlacingFid});
    Net* first = Dsn_Of(w_)->nets.head;
    ASSERT_NE(first, nullptr);
    LayerSpan netSpan = {2, 3, f_.bottom, 1, 0, 100};
    Item* spanItem = Item_CreateCircleSpan(w_, first->objects, 7000, 7000, 40, &netSpan);
    toFront(first->objects, spanItem);
    const std::string name = first->name;

    const std::string text = save();
    ASSERT_NE(text.find("*SYMBOL \"FID\""), std::string::npos) << "the placed symbol is written";
    ASSERT_EQ(read(text).result, 1);
    Net* net = Net_FindByName(w_, name.c_str());
    ASSERT_NE(net, nullptr);
    Item* back = Item_First(net->objects);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->spanMode, 2);
    EXPECT_GE(Layer_IndexOf(w_->layers, back->layer), 0) << "the span layer is a design layer";
    EXPECT_EQ(Layer_GetType(back->layer), 3);
}

// Each symbol starts with no span: a plain first item of a symbol after a span item that ended
// the symbol before stays plain.
TEST_F(DsnTest, SpanItemLastInASymbolLeavesTheNextSymbolPlain)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    SymbolDef* plain = Sym_NewNamed("PLAIN", 0, 0);
    lib->first = fid;
    fid->next = lib->last = plain;
    Layer* symTop = Layer_GetOrCreateTyped(w_->altLayers, 0, 0);
    LayerSpan span = {2, 0, symTop, 1, 0, 100};
    Item_CreateCircleSpan(w_, fid->graphics, 0, 0, 40, &span);
    DrawAttr attr{symTop, 1, 0, 100};
    Item_CreateLine(w_, plain->graphics, path2(0, 0, 50, 0), &attr, nullptr, 0);
    DsnOut out;
    ASSERT_EQ(Dsn_WriteSymbolLibrary(w_, 0, 1, &out), 0);
    const std::string section = out.text.substr(out.text.find("*SYMBOL_LIBRARY"));
    ASSERT_EQ(read(kHead + section + kPanelPlacingFid).result, 1);
    SymbolDef* back = Dsn_Of(w_)->symbolLibs[0]->first;
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->next, nullptr);
    EXPECT_EQ(Item_First(back->graphics)->spanMode, 2);
    ASSERT_NE(Item_First(back->next->graphics), nullptr);
    allPlain(back->next->graphics, "PLAIN");
}

// The writer sets its remembered attributes aside and resets them for the item of each rule
// violation: a plain item after a span item in another violation is written without a span line.
TEST_F(DsnTest, ViolationItemsStartWithoutTheSpanOfTheOneBefore)
{
    std::string text = DsnTest_ReadData("drc_devices.cam");
    const std::string plain = "LAYER 0\nWIDTH 100\nAPERID 10\nFILL 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n";
    size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(),
                 "WIDTH 100\nAPERID 10\nFILL 0\nSYMBOL_LAYER_DES 2\nSYM_LAYER 0 0\nGR_ID 0\nLINE 2 0 0 100 0 0\n");
    at = text.find("*DRC_ERROBJ\nDRC_OBJ_LYR 5");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 1\n*DRC_ERROBJ_PTR1A\n" + plain +
                        "*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n");
    ASSERT_EQ(read(text).result, 1);
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_EQ(s->violations.size(), 2u);
    ASSERT_NE(s->violations[0].objects[0].item, nullptr);
    EXPECT_EQ(s->violations[0].objects[0].item->spanMode, 2);
    ASSERT_NE(s->violations[1].objects[0].item, nullptr);
    EXPECT_EQ(s->violations[1].objects[0].item->spanMode, 0);
}

// A LAYER or POLYDCODES record with a negative layer number names no layer: the read is refused
// with the range error and the design stays as it was.
TEST_F(DsnTest, NegativeLayerNumbersAreRefused)
{
    const struct {
        std::string body;
        const char* what;
    } cases[] = {
        {"LAYER -1\nWIDTH 10\nLINE 2 0 0 100 0 0\n", "LAYER"},
        {"LAYER 0\nPOLYTYPE 1\n" + std::string(kSquare) + "POLYDCODES 1\n5 5 -2 0\nENDPOLYDCODES\n", "POLYDCODES"},
    };
    for (const auto& c : cases) {
        const std::string before = Dump_Design(w_);
        DsnReadResult r = read(graphic(c.body));
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_EQ(r.module, 980) << c.what;
        EXPECT_EQ(r.number, kDsnLexRange) << c.what;
        EXPECT_EQ(Dump_Design(w_), before) << c.what;
    }
}

// A layer line of a type no layer has is refused with the range error and its line: a span's
// layer record naming that type had been saved and then placed nowhere by the reopen.
TEST_F(DsnTest, LayerLinesOfATypeOutsideTheTypesAreRefused)
{
    struct Row {
        const char* line;
        int refused;
    } rows[] = {{"3 Bottom 23  1  2 0 0 0 0", 1}, {"3 Bottom 99  1  2 0 0 0 0", 1},
                {"3 Bottom 22  1  2 0 0 0 0", 0}, {"3 Bottom 5  1  2 0 0 0 0", 0}};
    for (const Row& r : rows) {
        const std::string before = Dump_Design(w_);
        const std::string text = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n*SETTINGS\nUNIT 0\n"
                                 "*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n" +
                                 std::string(r.line) + "\n*END_LAYERS\n*GRAPHIC\nLAYER 0\nWIDTH 500\n"
                                                       "SYMBOL_LAYER_DES 2\nSYM_LAYER 3 0\nCIRC 0 0 40 0\n*END_GRAPHIC\n";
        DsnReadResult result = read(text);
        if (r.refused) {
            EXPECT_EQ(result.result, 0) << r.line;
            EXPECT_EQ(result.number, kDsnLexRange) << r.line;
            EXPECT_EQ(result.line, 11) << r.line;
            EXPECT_EQ(Dump_Design(w_), before) << r.line;
            continue;
        }
        ASSERT_EQ(result.result, 1) << r.line;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << r.line;
        EXPECT_EQ(save(), first) << r.line;
    }
}

// The graphic of a part in a library file names its layers by type (layer types a design holds
// once) or by number, and has no span or GR_ID lines; a design file reads that form too.
TEST_F(DsnTest, PartGraphicOfALibraryFileNamesLayersByTypeOrNumber)
{
    PartDef* part = Part_Find(Dsn_Of(w_)->partLibs[0], "R0805");
    ASSERT_NE(part, nullptr);
    DrawAttr inner{f_.inner, 1, 0, 100};
    Item_CreateLine(w_, part->graphics, path2(0, 0, 50, 0), &inner, nullptr, 0);
    const int silkItems = [&] {
        int n = 0;
        for (const Item* i = Item_First(part->graphics); i; i = i->next)
            n += i->layer == f_.silk ? 1 : 0;
        return n;
    }();
    ASSERT_GT(silkItems, 0);

    DsnOut libOut;
    ASSERT_EQ(Dsn_WritePartLibrary(w_, 0, &libOut, 1), 0);
    const std::string lib = libOut.text.substr(libOut.text.find("*FP_LIBRARY"));
    const std::string r0805 = lib.substr(lib.find("*FP R0805"), lib.find("*END_FP") - lib.find("*FP R0805"));
    const std::string graphicPart = r0805.substr(0, r0805.find("*END_GRAPHIC"));
    EXPECT_NE(graphicPart.find("FPLAYERTYPE 7\n"), std::string::npos) << graphicPart;
    EXPECT_NE(graphicPart.find("FPLAYERID 1\n"), std::string::npos) << graphicPart;
    EXPECT_EQ(graphicPart.find("\nLAYER "), std::string::npos) << graphicPart;
    EXPECT_EQ(graphicPart.find("GR_ID"), std::string::npos) << graphicPart;
    EXPECT_EQ(libOut.text.find("*SETTINGS"), 0u) << "a library file opens with its settings";

    DsnOut designOut;
    ASSERT_EQ(Dsn_WritePartLibrary(w_, 0, &designOut, 0), 0);
    EXPECT_EQ(designOut.text.find("FPLAYER"), std::string::npos) << "a design file uses LAYER";

    // The design file with its part library in the library-file form.
    std::string text = save();
    size_t from = text.find("*FP_LIBRARY");
    size_t to = text.find("*END_FP_LIBRARY", from);
    ASSERT_NE(to, std::string::npos);
    text.replace(from, to - from, lib.substr(0, lib.find("*END_FP_LIBRARY")));
    const int layersBefore = Layer_Count(w_->layers);
    UiResponder_Clear();
    UiResponder_AnswerDialog(Msg_GetText(524, 22));
    UiResponder_AnswerDialog(Msg_GetText(524, 22));
    ASSERT_EQ(read(text).result, 1);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the notice of the added layer is shown once";
    UiResponder_Clear();
    part = Part_Find(Dsn_Of(w_)->partLibs[0], "R0805");
    ASSERT_NE(part, nullptr);
    Layer* silk = Layer_FindByType(w_->layers, 7);
    int onSilk = 0;
    const Item* last = nullptr;
    for (const Item* i = Item_First(part->graphics); i; i = i->next) {
        onSilk += i->layer == silk ? 1 : 0;
        last = i;
    }
    EXPECT_EQ(onSilk, silkItems) << "by type: the design's layer of that type";
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Layer_GetType(last->layer), 4) << "by number: a new layer";
    EXPECT_EQ(Layer_Count(w_->layers), layersBefore + 1);
}

// A part graphic naming a layer type the design lacks adds a layer of that type; a type outside
// the table is refused.
TEST_F(DsnTest, FootprintLayerTypeMissingFromTheDesignIsAdded)
{
    std::string body = "FPLAYERTYPE 12\nWIDTH 10\nLINE 2 0 0 100 0 0\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    const Item* line = Item_First(Dsn_Items(w_));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Layer_GetType(line->layer), 12);
    EXPECT_EQ(Layer_GetNumber(line->layer), 2) << "one above the highest";
    EXPECT_EQ(read(graphic("FPLAYERTYPE 99\n")).number, kDsnLexRange);
}

// An open cleans a polygon by its type (a plain one's outline, a filled one's fill lines), and the
// save writes the type after the polygon: a polygon whose outline a clean would change (here a
// collinear corner and a spike) opens from the save as it was read, whatever type the polygon
// before it had.
TEST_F(DsnTest, PolygonsOpenFromTheirSaveAsTheyWereRead)
{
    const std::string outline = "POLYGON 8 0 0 500 0 1000 0 1000 1000 1000 1500\n1000 1000 0 1000\n0 0 0\n";
    struct Row {
        int32_t previous; // the type of a polygon read before it, -1 for none
        int32_t type;     // its own type, given before it
        int vertices;     // its outline's vertices once read
    } rows[] = {
        {-1, 0, 5}, {-1, 1, 8}, {-1, 2, 8}, {0, 2, 8}, {0, 1, 8}, {2, 0, 5}, {1, 0, 5}, {2, 2, 8},
    };
    for (const Row& r : rows) {
        std::string body = "LAYER 0\nWIDTH 0\nAPERID 1\nFILL 0\n";
        if (r.previous >= 0)
            body += "POLYTYPE " + std::to_string(r.previous) + "\n" + kSquare;
        body += "POLYTYPE " + std::to_string(r.type) + "\n" + outline;
        const std::string what = "after " + std::to_string(r.previous) + ", type " + std::to_string(r.type);
        ASSERT_EQ(read(graphic(body)).result, 1) << what;
        const Item* polygon = Item_Last(Dsn_Items(w_));
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->poly.outline->count, r.vertices) << what;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << what;
        EXPECT_EQ(save(), first) << what;
    }
}

// Polygon records: POLYTYPE before a polygon applies to it, after it changes that polygon; voids,
// fill lines and fill flashes go to the current polygon; the signs are 1 and -1.
TEST_F(DsnTest, PolygonSubRecordsGoToTheCurrentPolygon)
{
    std::string body = std::string("LAYER 0\nWIDTH 0\nAPERID 1\nFILL 0\nPOLYTYPE 2\n") + kSquare +
                       "POLYTYPE 2\n\nPOLYVOIDS\n" + kHole + "POLYTYPE 0\n\nENDPOLYVOIDS\n" + kSquare +
                       "POLYTYPE 1\n\nPOLYFILLS\nLINE 2 0 10 1000 10 0\n\nENDPOLYFILLS\n"
                       "POLYDCODES 2\n100 100 1 2\n300 300 0 3\nENDPOLYDCODES\n" + kSquare + "POLYTYPE 0\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    SList* items = Dsn_Items(w_);
    ASSERT_EQ(count(items), 3);
    Item* a = nth(items, 0);
    Item* b = nth(items, 1);
    Item* c = nth(items, 2);
    EXPECT_EQ(a->poly.polyType, 2);
    EXPECT_EQ(a->poly.option, 1);
    ASSERT_EQ(count(a->poly.voids), 1);
    EXPECT_EQ(nth(a->poly.voids, 0)->poly.option, -1);
    EXPECT_EQ(count(a->poly.fills), 0);
    EXPECT_EQ(b->poly.polyType, 1);
    ASSERT_EQ(count(b->poly.fills), 1);
    EXPECT_EQ(count(b->poly.voids), 0);
    ASSERT_EQ(b->poly.nodes->count, 2);
    const NetNode* n = Node_First(b->poly.nodes);
    EXPECT_EQ(Layer_GetNumber(n->layer), 1);
    EXPECT_EQ(n->aperture, 2);
    EXPECT_EQ(c->poly.polyType, 0) << "a POLYTYPE after a polygon changes that one";
    EXPECT_EQ(a->poly.polyType, 2) << "and no earlier one";
}

// A read polygon is cleaned: its outline and its voids lose their collinear vertices (here one in
// the middle of an edge each), and a void that was a spike out and back is gone. An outline that
// cleaning would leave degenerate (a square of one unit) stays as it was.
TEST_F(DsnTest, ReadPolygonsLoseCollinearVerticesAndCollapsedVoids)
{
    const std::string body = std::string("LAYER 0\nWIDTH 0\nAPERID 1\nFILL 0\n") +
                             "POLYGON 6 0 0 500 0 1000 0 1000 1000 0 1000\n0 0 0\nPOLYTYPE 0\n\nPOLYVOIDS\n" +
                             "POLYGON 6 200 200 300 200 400 200 400 400 200 400\n200 200 0\nPOLYTYPE 0\n" +
                             "POLYGON 5 600 600 700 600 800 600 700 600\n600 600 0\nPOLYTYPE 0\n\nENDPOLYVOIDS\n" +
                             "POLYGON 5 1 1 1 2 2 2 2 1\n1 1 0\nPOLYTYPE 0\n"
                             "POLYGON 6 2000 0 2500 0 3000 0 3000 1000 2000 1000\n2000 0 0\nPOLYTYPE 0\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    SList* items = Dsn_Items(w_);
    ASSERT_EQ(count(items), 3);
    EXPECT_EQ(nth(items, 2)->poly.outline->count, 5) << "a polygon without voids or fills is cleaned too";
    Item* square = nth(items, 0);
    EXPECT_EQ(square->poly.outline->count, 5) << "four corners and the closing one";
    ASSERT_EQ(count(square->poly.voids), 1) << "the spike out and back is gone";
    EXPECT_EQ(nth(square->poly.voids, 0)->poly.outline->count, 5);
    EXPECT_EQ(nth(items, 1)->poly.outline->count, 5) << "the one-unit square stays as read";
    const std::string saved = save();
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved) << "a cleaned design opens from its save as it was";
}

// A filled polygon's closed fill lines are cleaned once they are read: here a triangle's line with
// a vertex halfway along its first side.
TEST_F(DsnTest, ReadFillLinesLoseTheirCollinearVertices)
{
    const std::string body = std::string("LAYER 0\nPOLYTYPE 1\n") + kSquare +
                             "POLYTYPE 1\nPOLYPARMS 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                             "POLYFILLS\nLINE 5 0 0 500 0 1000 0 1000 1000\n0 0 0\n\nENDPOLYFILLS\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    const Item* polygon = nth(Dsn_Items(w_), 0);
    ASSERT_NE(polygon, nullptr);
    int32_t kind = -1;
    ASSERT_EQ(PolyParams_GetFillKind(polygon, &kind), kPolyAccessOk);
    ASSERT_TRUE(kind == 1 || kind == 2) << kind;
    ASSERT_EQ(count(polygon->poly.fills), 1);
    EXPECT_EQ(nth(polygon->poly.fills, 0)->line.vertices->count, 4);
}

// A custom aperture's polygon stays as defined: apertures are matched by equality, and the same
// definition read again from a plot file would no longer match one cleaned on open.
TEST_F(DsnTest, CustomAperturePolygonsStayAsRead)
{
    const std::string cap = "*CAP_LIBRARY lib\n*CAP A\nANCHOR 0 0\n*GRAPHIC\nLAYER 0\nWIDTH 0\nAPERID -1\nFILL 1\n"
                            "POLYGON 6 0 0 500 0 1000 0 1000 1000 0 1000\n0 0 0\nPOLYTYPE 0\n*END_GRAPHIC\n*END_CAP\n"
                            "*END_CAP_LIBRARY\n";
    ASSERT_EQ(read(kHead + cap).result, 1);
    const CapDef* a = Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), "A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(count(a->items), 1);
    EXPECT_EQ(nth(a->items, 0)->poly.outline->count, 6);
}

// A plain polygon's save leaves its fill lines and fill flashes out, so its read drops them: kept,
// they held a layer that nothing in the saved file used, and the reopen of that save lost it. Fill
// lines before any polygon make no item either.
TEST_F(DsnTest, PlainPolygonFillRecordsAreDroppedAsItsSaveDropsThem)
{
    const std::string fills = "POLYFILLS\nLAYER 1\nLINE 2 0 10 1000 10 0\n\nENDPOLYFILLS\nLAYER 0\n"
                              "POLYDCODES 1\n100 100 1 2\nENDPOLYDCODES\n";
    ASSERT_EQ(read(graphic(fills + "LAYER 0\nPOLYTYPE 0\n" + kSquare + "POLYTYPE 0\n" + fills)).result, 1);
    SList* items = Dsn_Items(w_);
    ASSERT_EQ(count(items), 1) << "a fill line without a polygon is no item";
    const Item* polygon = nth(items, 0);
    EXPECT_EQ(count(polygon->poly.fills), 0);
    EXPECT_EQ(polygon->poly.nodes->count, 0);
    EXPECT_EQ(Layer_Find(w_->layers, 1), nullptr) << "the open removes layer 1: nothing read uses it";
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A polygon typed filled when its fill records are read and plain by a later POLYTYPE loses them
// too: its save leaves them out, and kept they held layer 1 in use until the reopen.
TEST_F(DsnTest, PolygonMadePlainAfterItsFillsDropsThem)
{
    const std::string body = std::string("LAYER 0\nPOLYTYPE 1\n") + kSquare +
                             "POLYFILLS\nLAYER 1\nLINE 2 0 10 1000 10 0\n\nENDPOLYFILLS\nLAYER 0\n"
                             "POLYDCODES 1\n100 100 1 2\nENDPOLYDCODES\nPOLYTYPE 0\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    const Item* polygon = nth(Dsn_Items(w_), 0);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->poly.polyType, 0);
    EXPECT_EQ(count(polygon->poly.fills), 0);
    EXPECT_EQ(polygon->poly.nodes->count, 0);
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A text naming a style the file never gives takes the current one; a stroke text gets the stroke
// aperture then as it does with a style of its own, or its save (naming the style) came back
// with the aperture.
TEST_F(DsnTest, StrokeTextWithoutItsStyleGetsTheStrokeAperture)
{
    std::string file = graphic("LAYER 0\nWIDTH 100\nTEXT2 9 0 0 1 0 \"a\" 0\n");
    file.replace(file.find("UNIT 0\n"), 7, "UNIT 0\nTEXTSTYLE3 1 500 0 0 0 0 1 1 0 WIDE.EFN\n");
    ASSERT_EQ(read(file).result, 1);
    const Item* text = nth(Dsn_Items(w_), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, -1);
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// The older POLYPARMS (19 values) gives way to the default block of the vector fill method;
// POLYPARMS1 keeps its 21 values; either without a polygon is read and dropped.
TEST_F(DsnTest, OldPolygonFillParametersBecomeTheDefaults)
{
    std::string values19, values21;
    for (int i = 1; i <= 21; ++i)
        (i <= 19 ? values19 : values21) += " " + std::to_string(i);
    std::string body = "POLYPARMS" + values19 + "\nLAYER 0\n" + kSquare + "POLYTYPE 1\nPOLYPARMS" + values19 + "\n" +
                       kSquare + "POLYTYPE 1\nPOLYPARMS1" + values19 + values21 + "\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    const PolyFillParams* old = nth(Dsn_Items(w_), 0)->poly.params;
    ASSERT_NE(old, nullptr);
    // Stored values: words 0-2, then words 4-21.
    const int32_t expected[kPolyFillParamCount] = {0,  0,  10, 2,      0,      10,     10,     10,     0, 45, 90,
                                                   254000, 254000, 254000, 254000, 254000, 254000, 0,  254000, 0, 0};
    for (int i = 0; i < kPolyFillParamCount; ++i)
        EXPECT_EQ(old->word[PolyParams_StoredWord(i)], expected[i]) << i;
    const PolyFillParams* current = nth(Dsn_Items(w_), 1)->poly.params;
    ASSERT_NE(current, nullptr);
    for (int i = 0; i < kPolyFillParamCount; ++i)
        EXPECT_EQ(current->word[PolyParams_StoredWord(i)], i + 1) << i;
}

// GR_ID on a normal load: the items after it take the id, and the design's counter rises to it.
TEST_F(DsnTest, GraphicIdsNumberItemsAndRaiseTheCounter)
{
    ASSERT_EQ(read(graphic("LAYER 0\nWIDTH 10\nGR_ID 4000\nLINE 2 0 0 100 0 0\nLINE 2 0 5 100 5 0\n"
                           "GR_ID 12\nCIRC 0 0 50 0\n"))
                  .result,
              1);
    EXPECT_EQ(nth(Dsn_Items(w_), 0)->id, 4000);
    EXPECT_EQ(nth(Dsn_Items(w_), 1)->id, 4000);
    EXPECT_EQ(nth(Dsn_Items(w_), 2)->id, 12);
    EXPECT_GE(Dsn_Of(w_)->itemIds, 4000);
}

// SYMBOL_LAYER_DES and SYM_LAYER make span items until a SYMBOL_LAYER_DES 0; outside a symbol
// library the span layer is the design's.
TEST_F(DsnTest, SymbolLayerRecordsMakeSpanItems)
{
    ASSERT_EQ(read(graphic("LAYER 0\nWIDTH 10\nAPERID 1\nFILL 0\nSYMBOL_LAYER_DES 3\nSYM_LAYER 3 0\n"
                           "CIRC 0 0 50 0\nLINE 2 0 0 10 0 0\nSYMBOL_LAYER_DES 0\nLINE 2 0 5 10 5 0\n"))
                  .result,
              1);
    Item* circle = nth(Dsn_Items(w_), 0);
    EXPECT_EQ(circle->spanMode, 3);
    EXPECT_EQ(Layer_GetType(circle->layer), 3);
    EXPECT_GE(Layer_IndexOf(w_->layers, circle->layer), 0) << "outside a symbol library: a design layer";
    EXPECT_EQ(circle->width, 10);
    EXPECT_EQ(nth(Dsn_Items(w_), 1)->spanMode, 3);
    Item* plain = nth(Dsn_Items(w_), 2);
    EXPECT_EQ(plain->spanMode, 0);
    EXPECT_EQ(Layer_GetNumber(plain->layer), 0);
}

// Text strings end at the last double quote of their line: inner quotes stay, a backslash before
// a quote drops both, a line without a closing quote makes no text; TEXT_* records set the read
// style that the old TEXT record takes.
TEST_F(DsnTest, TextRecordsTakeTheirStringAndTheReadStyle)
{
    const struct {
        const char* record;
        const char* text; // null: no item
    } cases[] = {
        {"TEXT2 0 0 0 10 0 \"say \"hi\" now\" 0\n", "say \"hi\" now"},
        {"TEXT2 0 0 0 10 0 \"a\\\"b\" 0\n", "ab"},
        {"TEXT2 0 0 0 10 0 \"a\\\\b\\rc\" 0\n", "a\\b\rc"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(read(graphic(std::string("LAYER 0\nWIDTH 10\n") + c.record)).result, 1) << c.record;
        const Item* t = Item_First(Dsn_Items(w_));
        ASSERT_NE(t, nullptr) << c.record;
        EXPECT_STREQ(t->text.string, c.text) << c.record;
    }
    EXPECT_EQ(read(graphic("LAYER 0\nTEXT2 0 0 0 10 0 \"open 0\n")).result, 0) << "no closing quote";

    ASSERT_EQ(read(graphic("LAYER 0\nWIDTH 10\nTEXT_HEIGHT 3000\nTEXT_CSPACE 40\nTEXT_LSPACE 50\n"
                           "TEXT_ANGLE 90.5\nTEXT_MIRROR 1\nTEXT_JUST 2\nTEXT_FIT 1\nTEXT 5 6 7 8 \"old\" 0\n"))
                  .result,
              1);
    const Item* old = Item_First(Dsn_Items(w_));
    ASSERT_NE(old, nullptr);
    const TextStyle* s = Item_TextGetStyle(old);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->height, 3000);
    EXPECT_EQ(s->charSpacing, 40);
    EXPECT_EQ(s->lineSpacing, 50);
    EXPECT_DOUBLE_EQ(s->rotation, 90.5);
    EXPECT_EQ(s->flags & kTextMirrored, kTextMirrored);
    EXPECT_EQ(s->justification, kTextJustRight | kTextJustFit);
}

// A text of a stroke-font style with a width of its own is drawn with a 5-mil round aperture.
TEST_F(DsnTest, StrokeFontTextTakesTheFiveMilAperture)
{
    FontRec* stroke = Font_FindByFile(w_, "STROKE.EFN");
    ASSERT_NE(stroke, nullptr);
    TextStyle style = TextStyle_Default();
    style.font = stroke;
    style.height = 5000;
    DrawAttr wide{f_.silk, 1, 0, 300};
    Item_CreateText(w_, Dsn_Items(w_), "WIDE", 0, 0, 10, 0, &style, &wide, nullptr, 1);
    ASSERT_EQ(read(save()).result, 1);
    const Item* text = nullptr;
    for (const Item* i = Item_First(Dsn_Items(w_)); i; i = i->next)
        if ((Item_GetKind(i) & kItemKindMask) == kItemText && i->text.string && std::string(i->text.string) == "WIDE")
            text = i;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width, -1);
    const Aperture* ap = Dcode_TableOf(w_)->GetAperture(text->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetSizeX(), 127000);
    EXPECT_EQ(ap->GetSizeY(), 127000);
}

namespace {

Workspace* g_boxesDesign = nullptr;
int g_meterCalls = 0;
int g_unboxedAtMeter = 0;

// The lines of the design whose stored box is not the one their vertices and attribute give.
int unboxedLines(Workspace* w)
{
    int n = 0;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        n += !Item_LineBoxIsCurrent(i);
    return n;
}

int boxCheckingMeter(const char*, int percent)
{
    if (percent > 0 && percent < 100) {
        ++g_meterCalls;
        g_unboxedAtMeter += unboxedLines(g_boxesDesign);
    }
    return 1;
}

} // namespace

// An open sets its lines' boxes a batch at a time. The meter lets the desktop paint the design as
// read so far: every line read by then must have its box, and every line of the design once read,
// whatever its width, ends and vertices.
TEST_F(DsnTest, ReadLinesHaveTheirBoxesWheneverTheDesignIsSeen)
{
    const char* rows[] = {
        "WIDTH 200\nFILL 0\nLINE 2 0 0 5000 2000 0\n",       "LINE 2 100 -7 -4900 1993 0\n",
        "LINE 2 0 0 1000 0 0\n",                             "WIDTH 11\nLINE 2 7 900 7 -40 0\n",
        "WIDTH 2000000000\nLINE 2 0 0 3 4 0\n",              "WIDTH 0\nLINE 2 0 0 3 4 0\n",
        "WIDTH -1\nLINE 2 0 0 3 4 0\n",                      "WIDTH 250\nFILL 128\nLINE 2 0 0 5000 2000 0\n",
        "FILL 0\nLINE 4 0 0 1000 500 2000 0 -7 3 0\n",       "WIDTH 9000\nLINE 2 2147483000 2147483000 2147480000 2147482993 0\n",
    };
    std::string body = "LAYER 0\nAPERID 0\n";
    for (int i = 0; i < 3000; ++i)
        body += rows[i % std::size(rows)];
    g_boxesDesign = w_;
    g_meterCalls = g_unboxedAtMeter = 0;
    Dsn_Services().meter = boxCheckingMeter;
    DsnReadResult r = DsnTest_ReadNamed(w_, graphic(body), "lines.cam", 0);
    Dsn_Services().meter = nullptr;
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(count(Dsn_Items(w_)), 3000);
    EXPECT_GT(g_meterCalls, 20);
    EXPECT_EQ(g_unboxedAtMeter, 0) << "a line the meter could see had no box";
    EXPECT_EQ(unboxedLines(w_), 0);
}

// The notice of a footprint layer added by the open is a box the desktop paints behind: every
// line read before it has its box by then.
TEST_F(DsnTest, LinesReadBeforeTheFootprintLayerNoticeHaveTheirBoxesWhileItIsUp)
{
    std::string body = "LAYER 0\nAPERID 0\nFILL 0\n";
    for (int i = 0; i < 100; ++i)
        body += "WIDTH " + std::to_string(10 + i) + "\nLINE 2 " + std::to_string(i * 37) + " 0 5000 " +
                std::to_string(2000 + i) + " 0\n";
    body += "FPLAYERTYPE 12\nWIDTH 10\nLINE 2 0 0 100 0 0\n";
    int looks = 0, unboxed = -1, lines = 0;
    const int answer = UiResponder_AnswerDialog("tMessageBox");
    ASSERT_GT(answer, 0);
    ASSERT_EQ(UiResponder_Look(answer, [&] {
                  ++looks;
                  unboxed = unboxedLines(w_);
                  lines = count(Dsn_Items(w_));
              }),
              1);
    ASSERT_EQ(read(graphic(body)).result, 1);
    UiResponder_Clear();
    EXPECT_EQ(looks, 1) << "the notice was not shown";
    EXPECT_EQ(lines, 100);
    EXPECT_EQ(unboxed, 0) << "a line the desktop could paint behind the notice had no box";
}

namespace {

// A void the clean at the fill lines' end drops (a plain polygon's one-unit void) is not the one a
// POLYTYPE after it types: that wrote to the freed void.
TEST_F(DsnTest, AVoidTheCleanDropsIsNotTypedAfterIt)
{
    const std::string body = "LAYER 0\nPOLYGON 5 0 0 0 10 10 10 10 0 0 0 0\nPOLYTYPE 0\nPOLYVOIDS\n"
                             "POLYGON 5 1 1 1 2 2 2 2 1 1 1 0\nPOLYTYPE 0\nPOLYFILLS\nENDPOLYFILLS\nPOLYTYPE 0\n"
                             "ENDPOLYVOIDS\n";
    ASSERT_EQ(read(graphic(body)).result, 1);
    const Item* polygon = Item_First(Dsn_Items(w_));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->poly.voids ? polygon->poly.voids->count : 0, 0);
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A polygon typed anew after its voids ended, here plain, whose clean drops its one-unit void: the
// read cleans it as its new type, as the open of its save does, whatever came between (fill
// nodes, a symbol layer record); so are voids the section's end ends. A void kept on the first
// read was saved and lost on the next.
TEST_F(DsnTest, APolygonTypedAnewAfterItsVoidsReadsAsItsSaveOpens)
{
    const char* const tails[] = {
        "POLYTYPE 0\n",
        "POLYDCODES 1\n5 5 0 3\nENDPOLYDCODES\nPOLYTYPE 0\n",
        "SYMBOL_LAYER_DES 2\nSYM_LAYER 0 0\nPOLYTYPE 0\n",
        "SYMBOL_LAYER_DES 2\nSYM_LAYER 0 0\nCIRC 5 0 0 0 10 1 0\nPOLYTYPE 0\nENDPOLYVOIDS\n",
        "POLYTYPE 0\nPOLYVOIDS\nPOLYGON 5 1 1 1 2 2 2 2 1 1 1 0\n", // voids the section's end ends
    };
    for (const char* tail : tails) {
        Ws_NewDesign(w_);
        const std::string body = std::string("LAYER 0\nPOLYGON 5 0 0 0 10 10 10 10 0 0 0 0\nPOLYTYPE 1\n"
                                             "POLYVOIDS\nPOLYGON 5 1 1 1 2 2 2 2 1 1 1 0\nPOLYTYPE 0\n"
                                             "ENDPOLYVOIDS\n") + tail;
        ASSERT_EQ(read(graphic(body)).result, 1) << tail;
        const Item* polygon = Item_First(Dsn_Items(w_));
        ASSERT_NE(polygon, nullptr) << tail;
        EXPECT_EQ(polygon->poly.polyType, kPolyPlain) << tail;
        EXPECT_EQ(polygon->poly.voids ? polygon->poly.voids->count : 0, 0) << tail;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << tail;
        EXPECT_EQ(save(), first) << tail;
    }
}

} // namespace
