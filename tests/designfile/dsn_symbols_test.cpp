// The symbol libraries: written only with the symbols the panel places, read back with their
// layers, flashes, drills and drill sequences, and refused whole when a symbol record is garbled.
#include <cstdio>
#include <string>
#include <vector>

#include "designfile/dsn_probe.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"

namespace {

const char* kPanelPlacingFid = "*BEGIN_PANEL\n*SYMBOLINSTS\n*SYMBOLINST FID\nSYMBOLINST_LOC 100 200\n"
                               "SYMBOLINST_ANGLE 0.000000\nSYMBOLINST_CONTEXT 0\n*END_SYMBOLINST\n\n"
                               "*END_SYMBOLINSTS\n\n*END_PANEL\n";

std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    size_t b = a == std::string::npos ? a : text.find(to, a);
    return b == std::string::npos ? "missing" : text.substr(a, b + to.size() - a);
}

SymbolDef* addSymbol(Workspace* w, const char* name)
{
    SymbolLib* lib = Dsn_Of(w)->symbolLibs[0];
    SymbolDef* s = Sym_NewNamed(name, 10, 20);
    (lib->last ? lib->last->next : lib->first) = s;
    lib->last = s;
    return s;
}

SymbolDef* findSymbol(Workspace* w, const char* name)
{
    for (SymbolDef* s = Dsn_Of(w)->symbolLibs[0]->first; s; s = s->next)
        if (s->name && std::string(s->name) == name)
            return s;
    return nullptr;
}

// A symbol with a plain item and a span item on the symbol editor's layers, a flash, a drill and
// a drill sequence; and one that the panel does not place.
void addSymbols(Workspace* w)
{
    // Symbol drills belong to the NC data, which frees them with their symbol.
    NcData_AddModelServices();
    Undo_SetTag(w, 0);
    std::snprintf(Dsn_Of(w)->symbolLibs[0]->name, kLibNameSize, "%s", "fiducials");
    Layer* top = Layer_GetOrCreateTyped(w->altLayers, 0, 0);
    Layer* bottom = Layer_GetOrCreateTyped(w->altLayers, 3, 0);
    SymbolDef* fid = addSymbol(w, "FID");
    fid->type = 2;
    fid->outline = Box{-100, 50, 100, -50};
    DrawAttr attr{top, 0, 0, 500};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 50, 0, 0);
    Item_CreateLine(w, fid->graphics, v, &attr, nullptr, 0);
    Item* circle = Item_CreateCircle(w, fid->graphics, 0, 0, 40, &attr, nullptr, 0);
    circle->layer = bottom;
    circle->spanMode = 2;
    NetNode* pad = Node_AddBare(fid->pads, 5, 6, bottom, 3);
    pad->spanKind = 1;
    pad->spanType = 3;
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&fid->drillFirst, &fid->drillLast, 7, 8);
    for (int i = 0; i < 7; ++i)
        drill->words[i] = 100 + i;
    NcDrillSequence* seq = Nc_AddDrillSequence(&fid->drillSeqFirst, &fid->drillSeqLast, 1, 2, 3, 4);
    for (int i = 0; i < 14; ++i)
        seq->words[i] = 200 + i;
    addSymbol(w, "UNUSED");
    Undo_SetTag(w, 1);
}

void keepPanel(Workspace* w, const char* text)
{
    Dsn_KeptOf(w)->sections.push_back(DsnKeptSection{kDsnHookPanel, text});
}

std::string designWith(const std::string& sections, bool panel = true)
{
    return "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
           "*SETTINGS\nUNIT 1\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n" +
           sections + (panel ? kPanelPlacingFid : "");
}

const char* kGoodSymbol = "*SYMBOL_LIBRARY lib\n*SYM_LYRS\nSYM_LAYER 0 0\n*END_LAYERS\n*SYMBOL \"FID\"\nANCHOR 1 2\n"
                          "TYPE 0\nSYMBOL_OUTLINE 0 0 10 10\n*SYMBOL_PADS 1\n1 1 0 1 0 0\n*END_SYMBOLPADS\n"
                          "*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";

TEST_F(DsnTest, PlacedSymbolsComeBackAndSavesAreAFixedPoint)
{
    addSymbols(w_);
    keepPanel(w_, kPanelPlacingFid);
    const int mainLayers = Layer_Count(w_->mainLayers);
    std::string first = save();
    std::string lib = between(first, "*SYMBOL_LIBRARY", "*END_SYMBOL_LIBRARY");
    EXPECT_EQ(lib.find("UNUSED"), std::string::npos) << "a symbol the panel does not place stays out";
    EXPECT_NE(lib.find("*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 3 0\n*END_LAYERS\n*SYMBOL \"FID\"\nANCHOR 10 20\nTYPE 2\n"
                       "SYMBOL_OUTLINE -100 -50 100 50\n*GRAPHIC\n"),
              std::string::npos)
        << lib;
    EXPECT_NE(lib.find("*SYMBOL_PADS 1\n5 6 3 1 3 0\n*END_SYMBOLPADS\n\n"), std::string::npos) << lib;
    EXPECT_NE(lib.find("SYM_DRILL 7 8 100 101 102 103 104 105 106\n"), std::string::npos) << lib;
    EXPECT_NE(lib.find("SYM_DRILL_SEQ 1 2 200 201 202 203 204 205 3 4 206 207 208 209 210 211 212 213\n"),
              std::string::npos)
        << lib;

    ASSERT_EQ(read(first).result, 1);
    SymbolDef* fid = findSymbol(w_, "FID");
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(findSymbol(w_, "UNUSED"), nullptr);
    char unsaved[256];
    Dsn_UnsavableContents(w_, unsaved, sizeof unsaved);
    EXPECT_EQ(std::string(unsaved).find("symbols"), std::string::npos) << "placed symbols are saved: " << unsaved;
    EXPECT_STREQ(Dsn_Of(w_)->symbolLibs[0]->name, "fiducials");
    EXPECT_EQ(fid->type, 2);
    EXPECT_EQ(fid->outline.xmin, -100);
    EXPECT_EQ(fid->outline.ymax, 50);
    EXPECT_EQ(fid->outline.ymin, -50);
    EXPECT_EQ(fid->graphics->count, 2);
    const NetNode* pad = Node_First(fid->pads);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->spanKind, 1);
    EXPECT_EQ(pad->spanType, 3);
    EXPECT_EQ(Layer_GetType(pad->layer), 3);
    EXPECT_NE(Layer_FindTyped(w_->altLayers, 3, 0), nullptr) << "symbol layers live in the alternate list";
    EXPECT_EQ(Layer_Count(w_->mainLayers), mainLayers) << "and make no layer of the design";
    auto* drill = static_cast<NcSymbolDrill*>(fid->drillFirst);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->words[6], 106);
    auto* seq = static_cast<NcDrillSequence*>(fid->drillSeqFirst);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->x2, 3);
    EXPECT_EQ(seq->words[13], 213);

    std::string second = save();
    EXPECT_EQ(between(second, "*SYMBOL_LIBRARY", "*END_SYMBOL_LIBRARY"), lib) << "the symbols come back as written";
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second) << "the second and third saves are byte-identical";
}

// A graphic of the design after the symbol library and without a layer record of its own draws on
// the layer read before the library: it took the layer a symbol's drawing named, a symbol layer,
// and the design held an item on a layer outside its own, which the save named by number and the
// reopen put on the design's layer of that number.
TEST_F(DsnTest, DesignGraphicAfterTheSymbolsStaysOnTheDesignsLayers)
{
    const std::string symbols = "*SYMBOL_LIBRARY lib\n*SYM_LYRS\nSYM_LAYER 0 0\n*END_LAYERS\n*SYMBOL \"FID\"\n"
                                "ANCHOR 1 2\nTYPE 0\nSYMBOL_OUTLINE 0 0 10 10\n*GRAPHIC\nLAYER 0\nWIDTH 10\n"
                                "LINE 2 0 0 5 0 0\n*END_GRAPHIC\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    ASSERT_EQ(read(designWith(symbols + "*GRAPHIC\nWIDTH 10\nLINE 2 0 9 100 9 0\n*END_GRAPHIC\n")).result, 1);
    const Item* line = Item_First(Dsn_Items(w_));
    ASSERT_NE(line, nullptr);
    EXPECT_GE(Layer_IndexOf(w_->mainLayers, line->layer), 0) << "a layer of the design";
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_TRUE(save() == first) << "the second save differs from the first";
}

TEST_F(DsnTest, SymbolLibraryWithoutPlacedSymbolsWritesOnlyItsFrame)
{
    addSymbols(w_);
    std::string text = save();
    EXPECT_NE(text.find("*SYMBOL_LIBRARY fiducials\n*END_SYMBOL_LIBRARY\n\n"), std::string::npos);
    EXPECT_EQ(text.find("*SYM_LYRS"), std::string::npos);

    // A symbol library file holds every symbol, after the settings, styles and apertures.
    DsnOut file;
    ASSERT_EQ(Dsn_WriteSymbolLibrary(w_, 0, 1, &file), 0);
    EXPECT_EQ(file.text.rfind("*SETTINGS\n", 0), 0u);
    size_t apertures = file.text.find("*APERTURES2");
    size_t library = file.text.find("*SYMBOL_LIBRARY fiducials\n*SYM_LYRS\n");
    EXPECT_LT(apertures, library);
    EXPECT_NE(library, std::string::npos);
    EXPECT_NE(file.text.find("*SYMBOL \"UNUSED\""), std::string::npos);
}

TEST_F(DsnTest, SymbolLayersOfTheSamePairGiveOneLine)
{
    addSymbols(w_);
    Layer* twin = Layer_AppendNew(w_->altLayers);
    twin->type = 3;
    twin->ordinal = 0;
    // A symbol without flashes, drills or sequences writes none of their sections.
    SymbolDef* bare = addSymbol(w_, "BARE");
    bare->outline = Box{0, 1, 1, 0};
    keepPanel(w_, "*BEGIN_PANEL\n*SYMBOLINSTS\n*SYMBOLINST BARE\n*END_SYMBOLINST\n*END_SYMBOLINSTS\n*END_PANEL\n");
    std::string text = save();
    EXPECT_NE(text.find("*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 3 0\n*END_LAYERS\n"), std::string::npos) << text;
    std::string block = between(text, "*SYMBOL \"BARE\"", "*END_SYMBOL\n");
    EXPECT_EQ(block.find("*SYMBOL_PADS"), std::string::npos) << block;
    EXPECT_EQ(block.find("*SYMBOL_DRILLS"), std::string::npos);
    EXPECT_EQ(block.find("*SYMBOL_DRILL_SEQS"), std::string::npos);
    EXPECT_EQ(Dsn_SymbolIsPlaced(w_, "FID"), 0);
    EXPECT_EQ(Dsn_SymbolIsPlaced(w_, "BARE"), 1);
    char unsaved[256];
    Dsn_UnsavableContents(w_, unsaved, sizeof unsaved);
    EXPECT_NE(std::string(unsaved).find("symbols not placed on the panel"), std::string::npos)
        << "a symbol the save would drop is named before the save";
}

// A symbol's drawing names its layers by number, while the symbol layer list is saved by type
// and ordinal alone: a read numbers the layers in list order. A drawing on a layer numbered past
// the others, or on a second layer of one pair, is saved under the number the read gives it, so
// it comes back on its layer and the saves reach a fixed point.
TEST_F(DsnTest, SymbolDrawingsOnLayersNumberedApartComeBack)
{
    addSymbols(w_);
    keepPanel(w_, kPanelPlacingFid);
    SymbolDef* fid = findSymbol(w_, "FID");
    ASSERT_NE(fid, nullptr);
    Layer* apart = Layer_GetOrCreate(w_->altLayers, 7);
    apart->type = 6;
    apart->ordinal = 0;
    Layer* twin = Layer_GetOrCreate(w_->altLayers, 9);
    twin->type = 3;
    twin->ordinal = 0;
    for (Layer* layer : {apart, twin}) {
        DrawAttr attr{layer, 0, 0, 500};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, layer == apart ? 70 : 90, 0);
        Vtx_Append(v, 50, layer == apart ? 70 : 90, 0);
        Item_CreateLine(w_, fid->graphics, v, &attr, nullptr, 0);
    }
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    fid = findSymbol(w_, "FID");
    ASSERT_NE(fid, nullptr);
    for (const Item* item = Item_First(fid->graphics); item; item = item->next) {
        if (Item_GetKind(item) != kItemLine)
            continue;
        const int32_t y = Vtx_First(item->line.vertices)->y;
        if (y == 70) {
            EXPECT_EQ(Layer_GetType(item->layer), 6);
        }
        if (y == 90) {
            EXPECT_EQ(Layer_GetType(item->layer), 3) << "a twin's drawing lies on the first of its pair";
        }
    }
    // The fixture's own records settle in one round trip; from there the saves stay the same.
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
}

// A save leaves out the symbols the panel does not place and the loaded libraries beside the
// design's own; a style only their texts use is left out with them (numbering the others without
// it), or the reopen dropped it and the next save differed.
TEST_F(DsnTest, StylesOnlyUnwrittenTextsUseAreLeftOut)
{
    addSymbols(w_);
    keepPanel(w_, kPanelPlacingFid);
    DrawAttr attr{Layer_GetOrCreateTyped(w_->altLayers, 0, 0), 0, 0, 500};
    TextStyle unplaced = w_->settings->textStyle, shared = unplaced, library = unplaced;
    unplaced.height = 777;
    shared.height = 555;
    library.height = 999;
    Item_CreateText(w_, findSymbol(w_, "UNUSED")->graphics, "U", 0, 0, 100, 0, &unplaced, &attr, nullptr, 0);
    Item_CreateText(w_, findSymbol(w_, "UNUSED")->graphics, "S", 0, 0, 100, 0, &shared, &attr, nullptr, 0);
    Item_CreateText(w_, findSymbol(w_, "FID")->graphics, "F", 0, 0, 100, 0, &shared, &attr, nullptr, 0);
    SymbolLib* loaded = Dsn_Of(w_)->symbolLibs[1];
    ASSERT_NE(loaded, nullptr);
    SymbolDef* other = Sym_NewNamed("OTHER", 0, 0);
    loaded->first = loaded->last = other;
    Item_CreateText(w_, other->graphics, "L", 0, 0, 100, 0, &library, &attr, nullptr, 0);
    const std::string first = save();
    const std::string styles = between(first, "*TSTYLE", "*END_TSTYLE");
    EXPECT_EQ(styles.find(" 777 "), std::string::npos) << styles;
    EXPECT_EQ(styles.find(" 999 "), std::string::npos) << styles;
    EXPECT_NE(styles.find("TEXTSTYLE3 1 555 "), std::string::npos) << "numbered without the left-out ones: " << styles;
    EXPECT_NE(between(first, "*SYMBOL \"FID\"", "*END_SYMBOL\n").find("TEXT2 1 "), std::string::npos);
    ASSERT_EQ(read(first).result, 1);
    const std::string second = save();
    EXPECT_EQ(between(second, "*TSTYLE", "*END_TSTYLE"), styles);
    // The fixture's own records settle in one round trip; from there the saves stay the same.
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
}

TEST_F(DsnTest, OlderSymbolPadsAndRepeatedNamesReadAsBefore)
{
    std::string lib = "*SYMBOL_LIBRARY lib\n*SYMBOL \"FID\"\nANCHOR 1 2\n*SYMBOLPADS 1\n3 4 0 5 2 0\n*END_SYMBOLPADS\n"
                      "*END_SYMBOL\n*SYMBOL \"FID\"\nANCHOR 9 9\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    ASSERT_EQ(read(designWith(lib)).result, 1);
    SymbolDef* fid = findSymbol(w_, "FID");
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(fid->anchorX, 1) << "a repeated name keeps the first symbol";
    EXPECT_EQ(fid->next, nullptr);
    const NetNode* pad = Node_First(fid->pads);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->aperture, 5);
    EXPECT_EQ(pad->spanKind, 2);
}

struct BadSymbol {
    const char* name;
    std::string from; // replaced in the good section
    std::string to;
    int message;      // 980/n
};

class DsnBadSymbolTest : public DsnTest, public testing::WithParamInterface<BadSymbol> {};

TEST_P(DsnBadSymbolTest, IsRefusedWithTheDesignUnchanged)
{
    const BadSymbol& c = GetParam();
    std::string good = kGoodSymbol;
    ASSERT_EQ(DsnTest_Read(w_, designWith(good)).result, 1) << "the good section reads";
    std::string before = save();
    size_t at = good.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    std::string bad = good.substr(0, at) + c.to + good.substr(at + c.from.size());
    std::string text = c.to == "<cut>" ? designWith(good.substr(0, at), false) : designWith(bad);
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_EQ(r.module, 980) << c.name;
    EXPECT_EQ(r.number, c.message) << c.name;
    EXPECT_GT(r.line, 0) << c.name;
    EXPECT_EQ(save(), before) << c.name << ": the open design is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Garbled, DsnBadSymbolTest,
    testing::Values(BadSymbol{"pad count not a number",  "*SYMBOL_PADS 1", "*SYMBOL_PADS x",        2},
                    BadSymbol{"span kind out of range",  "1 1 0 1 0 0",    "1 1 0 9 0 0",           3},
                    BadSymbol{"layer type out of range", "1 1 0 1 0 0",    "1 1 0 1 40 0",          3},
                    BadSymbol{"pad record beyond count", "*END_SYMBOLPADS", "1 1 0 1 0 0\n*END_SYMBOLPADS", 2},
                    BadSymbol{"stray token in a symbol", "TYPE 0",         "TYPO 0",                2},
                    BadSymbol{"drill list without word", "*END_SYMBOL\n",  "*SYMBOL_DRILLS\nDRILL 1 2\n*END_SYMBOL\n", 2},
                    BadSymbol{"short drill record",      "*END_SYMBOL\n",  "*SYMBOL_DRILLS\nSYM_DRILL 1 2 3\n*END_SYMBOL_DRILLS\n*END_SYMBOL\n", 2},
                    BadSymbol{"layer list record",       "SYM_LAYER 0 0",  "SYM_LAYER 0 x",         2},
                    BadSymbol{"unquoted name",           "\"FID\"",        "FID",                   2},
                    BadSymbol{"file ends in a symbol",   "*END_SYMBOL\n",  "<cut>",                 1}),
    [](const testing::TestParamInfo<BadSymbol>& info) {
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// A symbol's drawing names its layers by symbol layer number. An item read before the symbol named
// one took the layer the design's read had reached, a design layer, which the save numbered in the
// design's list: two distinct layers were written with one number and the reopen put their items
// together. Such an item goes on the first symbol layer, and the open names its line to the user.
TEST_F(DsnTest, SymbolDrawingItemsLieOnSymbolLayers)
{
    const std::string library = "*SYMBOL_LIBRARY lib\n*SYM_LYRS\nSYM_LAYER 5 0\nSYM_LAYER 3 0\n*END_LAYERS\n"
                                "*SYMBOL \"FID\"\nANCHOR 1 2\nTYPE 0\nSYMBOL_OUTLINE 0 0 10 10\n*GRAPHIC\n";
    const std::string end = "*END_GRAPHIC\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    const std::string designFirst = "*GRAPHIC\nLAYER 0\nWIDTH 10\nLINE 2 0 9 100 9 0\n*END_GRAPHIC\n";
    struct Case {
        std::string sections;
        std::vector<int32_t> layerTypes; // of the symbol's items, in order
        int warnedLine;                  // 0: no warning
    } cases[] = {
        {library + "WIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end, {4, 3}, 24},
        {designFirst + library + "WIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end, {4, 3}, 29},
        {library + "LAYER 0\nWIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end, {4, 3}, 0},
        // The line named is the one the item starts on, not that of its last vertex: the save
        // writes four vertices a line, and records of up to eight vertices are read at once.
        {library + "WIDTH 10\nPOLYGON 5 0 0 9 0 9 9 0 9\n0 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end, {4, 3}, 24},
        {library + "WIDTH 10\nLINE 9 0 0 1 0 2 0 3 0\n4 0 5 0 6 0 7 0\n8 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end,
         {4, 3}, 24},
        // Each symbol begins without a layer; the warning names the first item so placed.
        {library + "WIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n*END_GRAPHIC\n*END_SYMBOL\n"
                   "*SYMBOL \"TWO\"\nANCHOR 1 2\n*GRAPHIC\nLINE 2 0 0 5 0 0\n" + end,
         {4, 3}, 24},
        // A layer number the symbol layers do not list makes a layer of the default pair, which
        // the first listed layer has: the save names both by that one's number, and wrote the
        // number again between their items, which the reopen put on one layer.
        {library + "LAYER 0\nWIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 5\nLINE 2 0 1 5 1 0\nLAYER 0\nLINE 2 0 2 5 2 0\n" + end,
         {4, 4, 4}, 0},
        // A part graphic's layer id maps its number to a design layer; a symbol's layer of that
        // number is still the symbol's own.
        {"*GRAPHIC\nFPLAYERID 1\nWIDTH 10\nLINE 2 0 9 100 9 0\n*END_GRAPHIC\n" + library +
             "LAYER 0\nWIDTH 10\nLINE 2 0 0 5 0 0\nLAYER 1\nLINE 2 0 1 5 1 0\n" + end,
         {4, 3}, 0},
    };
    for (const Case& c : cases) {
        char warning[512];
        std::snprintf(warning, sizeof warning, Msg_GetText(524, 32), "sym.cam", c.warnedLine);
        UiResponder_Clear();
        UiResponder_AnswerBox(warning, kIdOk);
        ASSERT_EQ(DsnTest_ReadNamed(w_, designWith(c.sections), "sym.cam", 0).result, 1) << c.sections;
        EXPECT_EQ(UiResponder_Pending(), c.warnedLine > 0 ? 0 : 1) << warning;
        UiResponder_Clear();
        SymbolDef* fid = findSymbol(w_, "FID");
        ASSERT_NE(fid, nullptr);
        std::vector<int32_t> types;
        for (const Item* i = Item_First(fid->graphics); i; i = i->next) {
            EXPECT_GE(Layer_IndexOf(w_->altLayers, i->layer), 0) << "a symbol layer";
            types.push_back(Layer_GetType(i->layer));
        }
        EXPECT_EQ(types, c.layerTypes) << c.sections;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1);
        EXPECT_TRUE(save() == first) << c.sections << "\nthe second save differs from the first";
    }
}

} // namespace

// The part graphics' layer records make layers of their own kind and map a layer id to one; in a
// symbol's drawing they made them in the symbol list, and a design graphic read later took the
// mapped id for a symbol layer, outside the design's. No save writes them there: the file is
// refused at their line, the design left as it was.
TEST_F(DsnTest, PartLayerRecordsInASymbolDrawingAreRefusedWithTheirLine)
{
    const std::string library = "*SYMBOL_LIBRARY lib\n*SYM_LYRS\nSYM_LAYER 0 0\n*END_LAYERS\n*SYMBOL \"FID\"\n"
                                "ANCHOR 1 2\nTYPE 0\nSYMBOL_OUTLINE 0 0 10 10\n*GRAPHIC\nLAYER 0\nWIDTH 10\n";
    const std::string end = "LINE 2 0 0 5 0 0\n*END_GRAPHIC\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n"
                            "*GRAPHIC\nFPLAYERID 9\nWIDTH 4\nLINE 2 0 2 10 2 0\n*END_GRAPHIC\n";
    const std::string before = save();
    for (const char* record : {"FPLAYERTYPE 7\n", "FPLAYERID 9\n"}) {
        DsnReadResult r = read(designWith(library + record + end));
        EXPECT_EQ(r.result, 0) << record;
        EXPECT_EQ(r.module, 980);
        EXPECT_EQ(r.number, 2) << "a malformed record";
        EXPECT_EQ(r.line, 24) << record;
        EXPECT_TRUE(save() == before) << record;
    }
    ASSERT_EQ(read(designWith(library + end)).result, 1) << "the same file without them opens";
}
