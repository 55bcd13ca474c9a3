// Texts in the raster engine: a text covers exactly the pixels of its font's strokes drawn as
// lines with the text's pen, and one whose font is not loaded covers none.
#include <gtest/gtest.h>

#include <vector>

#include "core/mem_alloc.h"
#include "raster/ras_draw.h"
#include "library/text_layout.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/text_style.h"
#include "support/design_fixture.h"
#include "support/simple_font.h"

namespace {

// The fixture gives each test a fresh design with one loaded font and two layers, one for the text
// and one for plain lines. Both layers go through pixelsOf with the same bitmap size and origin,
// so their byte vectors can be compared directly.
class RasText : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Fixture_Build(&f_);
        font_ = Test_LoadSimpleFont(f_.w);
        ASSERT_NE(font_, nullptr);
        textLayer_ = Layer_GetOrCreate(f_.w->layers, 9);
        lineLayer_ = Layer_GetOrCreate(f_.w->layers, 10);
    }
    void TearDown() override
    {
        // The mask list starts null, is handed by address to each draw and is shared by the draws
        // of one test, so it is freed here once and not in pixelsOf.
        Ras_FreeApertureMaskList(&masks_);
        Fixture_Destroy(&f_);
    }
    // The layer drawn into a bitmap of 2,000-unit pixels around the text: its rows' bytes.
    std::vector<uint8_t> pixelsOf(Layer* layer)
    {
        RasterBitmap* b = nullptr;
        EXPECT_EQ(Ras_NewBitmap(&b, 2000, 400000, 200000), kRasOk);
        Ras_SetOrigin(b, -20000, -40000);
        EXPECT_EQ(Ras_DrawLayerObjects(f_.w, b, layer, &masks_, 1), 1);
        std::vector<uint8_t> bytes;
        // The rows are copied out before the bitmap that owns them is freed.
        for (int32_t r = 0; r < b->height; ++r)
            bytes.insert(bytes.end(), b->rows[r], b->rows[r] + b->bytesPerRow);
        Ras_FreeBitmap(&b);
        return bytes;
    }
    static int setPixels(const std::vector<uint8_t>& bytes)
    {
        int n = 0;
        for (uint8_t byte : bytes)
            n += __builtin_popcount(byte);
        return n;
    }
    Item* addText()
    {
        TextStyle s = TextStyle_Default();
        s.font = font_;
        s.height = 100000;
        s.rotation = 10;
        s.justification = kTextJustLeft | kTextJustBaseline;
        // The pen width of 6000, three pixels, must equal the one given to the strokes in the
        // first test, or the two drawings would differ.
        DrawAttr a {textLayer_, -1, kFillRoundEnds, 6000};
        return Item_CreateText(f_.w, Dsn_Items(f_.w), "R&D 7", 0, 0, 0, 0, &s, &a, nullptr, 1);
    }

    FixtureDesign f_;
    FontRec* font_ = nullptr;
    Layer* textLayer_ = nullptr;
    Layer* lineLayer_ = nullptr;
    ApertureMask* masks_ = nullptr;
};

TEST_F(RasText, TextCoversThePixelsOfItsStrokes)
{
    Item* text = addText();
    DrawAttr a {lineLayer_, -1, kFillRoundEnds, 6000};
    SList* strokes = TextLayout_ItemToStrokes(f_.w, &a, text, nullptr, nullptr, kTextAdvance);
    ASSERT_EQ(strokes->count, 5) << "R is two strokes, &, D and 7 one each";
    // The strokes move into the design's items, which leaves only the list header to free; the
    // count is therefore checked before this.
    Item_SpliceListWithRefs(f_.w, strokes, Dsn_Items(f_.w));
    Node_FreeListHeader(strokes);
    const std::vector<uint8_t> drawn = pixelsOf(textLayer_);
    // Two blank bitmaps would compare equal, so this makes sure something was drawn.
    EXPECT_GT(setPixels(drawn), 300);
    EXPECT_TRUE(drawn == pixelsOf(lineLayer_)) << "the text's pixels differ from its strokes'";
}

TEST_F(RasText, TextWhoseFontIsNotLoadedCoversNothing)
{
    addText();
    // The font goes after the text is created, so the item still exists; pixelsOf also expects
    // that drawing it succeeds.
    Font_Unload(font_);
    EXPECT_EQ(setPixels(pixelsOf(textLayer_)), 0);
}

} // namespace
