// Placed symbols and the symbol being edited: items and pads where the placement puts them (pads
// of a turned placement turned too), drills and drill sequences, the box, and the Symbol editor's
// layer redraw.
#include "display/disp_editor.h"
#include "display/disp_scene.h"
#include "display/disp_symbol.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr GdiColor kGreen = 0x00FF00;
constexpr GdiColor kRed = 0x0000FF;
constexpr GdiColor kOutlineGrey = 0xC0C0C0;
constexpr int32_t kMil = 12700;

class DispSymbol : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        symbol = Sym_NewNamed("FID", 0, 0);
        ASSERT_NE(symbol, nullptr);
    }
    void TearDown() override
    {
        Nc_FreeSymbolDrills(&symbol->drillFirst, &symbol->drillLast);
        Nc_FreeDrillSequences(&symbol->drillSeqFirst, &symbol->drillSeqLast);
        Sym_Destroy(w, symbol);
        DispScene::TearDown();
    }

    // A filled track of the symbol from its anchor to (length, 0), 2 pixels wide.
    void addTrack(int32_t length)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, length, 0, 0);
        DrawAttr a {layer, -1, kFillRoundEnds | kFillFilled, px(2)};
        Item_AddLine(symbol->graphics, v, &a);
    }

    SymbolInst placedAt(int32_t x, int32_t y, double rotation) { return SymbolInst {symbol, x, y, rotation, nullptr, nullptr, nullptr}; }

    SymbolDef* symbol = nullptr;
};

TEST_F(DispSymbol, TurnedSymbolDrawsItsItemsTurnedAndItsBoxInGrey)
{
    addTrack(px(20));
    symbol->outline = Box {px(-2), px(2), px(22), px(-2)};
    SymbolInst inst = placedAt(px(-50), px(30), 90.0); // the track runs up from pixel (50, 45)
    clear();
    Disp_DrawSymbolEditorEntry(w, &inst, kModeDraw);
    EXPECT_EQ(at(50, 35), kGreen) << "the track turned upwards";
    EXPECT_EQ(at(60, 45), kSceneBackground) << "not along x";
    EXPECT_EQ(at(48, 35 - 10), kOutlineGrey) << "the turned box's left edge (x - 2)";
}

// The pad is 10 by 2 pixels: turned by 90 degrees it stands upright.
TEST_F(DispSymbol, PadOfATurnedPlacementIsTurnedWithIt)
{
    int32_t bar = addAperture(kApTypeRectangle, px(10), px(2));
    Node_AddBare(symbol->pads, 0, 0, layer, bar);
    struct Case {
        double rotation;
        GdiColor above, beside;
    } cases[] = {{0.0, kSceneBackground, kRed}, {90.0, kRed, kSceneBackground}, {270.0, kRed, kSceneBackground}};
    for (const Case& c : cases) {
        SymbolInst inst = placedAt(0, 0, c.rotation);
        clear();
        Disp_DrawSymbolEditorEntry(w, &inst, kModeDraw);
        EXPECT_EQ(at(100, 75 - 4), c.above) << "rotation " << c.rotation;
        EXPECT_EQ(at(100 + 4, 75), c.beside) << "rotation " << c.rotation;
    }
}

// A pad placed at 45 degrees is drawn turned; one a hair off square is drawn as it lies.
TEST_F(DispSymbol, PadAt45DegreesIsTurnedAndAtAHairOffSquareIsNot)
{
    int32_t square = addAperture(kApTypeSquare, px(10), px(10));
    Node_AddBare(symbol->pads, 0, 0, layer, square);
    SymbolInst turned = placedAt(0, 0, 45.0);
    clear();
    Disp_DrawSymbolEditorEntry(w, &turned, kModeDraw);
    EXPECT_EQ(at(100, 75 - 6), kRed) << "the diamond's top corner reaches 7 pixels up";
    EXPECT_EQ(at(100 + 4, 75 - 4), kSceneBackground) << "the square's corner is turned away";
    SymbolInst square0 = placedAt(0, 0, 0.0005);
    clear();
    Disp_DrawSymbolEditorEntry(w, &square0, kModeDraw);
    EXPECT_EQ(at(100 + 4, 75 - 4), kRed);
    EXPECT_EQ(at(100, 75 - 6), kSceneBackground);
}

struct LinkCase {
    int32_t count;
    int32_t quarterShown; // a dot a quarter of the way
    int32_t middleShown;
    const char* what;
};

// The ends 10 mils apart, each drill shown at its own 2-mil size: without a count as many dots as
// fit side by side (10 / (2 x 2) = 2, taken whole: one more dot halfway).
const LinkCase kLinks[] = {
    {0, 0, 1, "no count: one dot halfway"},
    {4, 1, 1, "count 4: dots at every quarter"},
    {1, 0, 0, "count 1: the two ends only"},
};

TEST_F(DispSymbol, DrillSequenceShowsItsEndsAndTheDotsBetween)
{
    setView(kSceneWidth * 1000, kSceneHeight * 1000); // 1,000 units a pixel: 10 mils are 127 pixels
    for (const LinkCase& c : kLinks) {
        NcDrillSequence* link =
            Nc_AddDrillSequence(&symbol->drillSeqFirst, &symbol->drillSeqLast, -5 * kMil, 0, 5 * kMil, 0);
        ASSERT_NE(link, nullptr);
        link->words[0] = link->words[6] = kSymDrillOwnSize;
        link->words[1] = link->words[7] = 2 * kMil;
        link->words[12] = c.count;
        clear();
        Disp_DrawDrillLinkEntry(w, link, kModeDraw);
        EXPECT_NE(at(100 - 63, 75 + 5), kSceneBackground) << c.what << ": first end";
        EXPECT_NE(at(100 + 63, 75 + 5), kSceneBackground) << c.what << ": second end";
        EXPECT_EQ(at(100, 75 + 5) != kSceneBackground, c.middleShown != 0) << c.what;
        EXPECT_EQ(at(100 - 32, 75 + 5) != kSceneBackground, c.quarterShown != 0) << c.what;
        EXPECT_NE(at(100 - 40, 75), kSceneBackground) << c.what << ": the line joining the ends";
        Nc_FreeDrillSequences(&symbol->drillSeqFirst, &symbol->drillSeqLast);
    }
}

TEST_F(DispSymbol, DrillsShowAtTheirOwnSizeOrAtTheDisplaySize)
{
    w->settings->symDrillDisplaySize = px(4);
    NcSymbolDrill* own = Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, px(-40), 0);
    own->words[0] = kSymDrillOwnSize;
    own->words[1] = px(20);
    Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, px(40), 0);
    SymbolInst inst = placedAt(0, px(10), 0.0);
    clear();
    Disp_DrawSymbolEditorEntry(w, &inst, kModeDraw);
    EXPECT_NE(at(100 - 40 + 8, 65), kSceneBackground) << "own size: radius 10 pixels";
    EXPECT_NE(at(100 + 40 + 1, 65), kSceneBackground) << "display size: radius 2 pixels";
    EXPECT_EQ(at(100 + 40 + 4, 65), kSceneBackground);
}

// The box is drawn even when the symbol has nothing on any shown layer.
TEST_F(DispSymbol, BoxIsDrawnWithoutAnythingOnAShownLayer)
{
    addTrack(px(20));
    Layer_SetState(layer, kLayerHidden);
    symbol->outline = Box {px(-10), px(10), px(10), px(-10)};
    SymbolInst inst = placedAt(0, 0, 0.0);
    clear();
    Disp_DrawSymbolEditorEntry(w, &inst, kModeDraw);
    EXPECT_EQ(at(100 + 10, 75), kOutlineGrey);
    EXPECT_EQ(at(100 + 5, 75), kSceneBackground) << "the track's layer is off";
}

// The Symbol editor redraws one layer of the edited symbol: its pads and items on that layer
// only; on an NC layer its drills.
TEST_F(DispSymbol, SymbolEditorRedrawsTheEditedSymbolOnOneLayer)
{
    Layer* other = Layer_GetOrCreate(w->layers, 1);
    Layer_SetAltColor(other, 2);
    addTrack(px(20));
    Node_AddBare(symbol->pads, px(-30), 0, other, addAperture(kApTypeRound, px(6), px(6)));
    SymbolDef* edited = Dsn_Of(w)->editSymbol;
    Dsn_Of(w)->editSymbol = symbol;
    w->editorMode = kEditorSymbol;
    clear();
    Disp_DrawLayer(w, other, kModeDraw);
    EXPECT_EQ(at(100 - 30, 75), Disp_PaletteColor(w, other->colour)) << "the pad on the redrawn layer";
    EXPECT_EQ(at(110, 75), kSceneBackground) << "the track lies on another layer";
    Disp_DrawLayer(w, layer, kModeDraw);
    EXPECT_EQ(at(110, 75), kGreen);
    Dsn_Of(w)->editSymbol = edited;
}

// The Symbol editor's data is the edited symbol: its box in grey and its items on the layers.
TEST_F(DispSymbol, SymbolEditorDataIsTheEditedSymbol)
{
    addTrack(px(20));
    symbol->outline = Box {px(-5), px(5), px(25), px(-5)};
    SymbolDef* edited = Dsn_Of(w)->editSymbol;
    Dsn_Of(w)->editSymbol = symbol;
    w->editorMode = kEditorSymbol;
    clear();
    EXPECT_EQ(Disp_DrawEditorData(w), 0);
    EXPECT_EQ(at(110, 75), kGreen) << "the track on the current layer";
    EXPECT_EQ(at(95, 75), kOutlineGrey) << "the box's left edge";
    Dsn_Of(w)->editSymbol = edited;
}

} // namespace
