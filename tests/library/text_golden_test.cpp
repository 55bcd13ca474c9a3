// A picture of text in the three kinds of font: a line in the default stroke font Simple, in a
// shape font (tests/data/shape/blocky.shx, compiled from blocky.shp) and in DejaVu Sans (TrueType), each at three heights
// and at 0 and 25 degrees, laid out and painted as the font preview paints it; compared with the
// golden tests/data/gdi/text_fonts.png pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "font_test_support.h"
#include "library/font_load.h"
#include "library/font_shx.h"
#include "library/text_layout.h"
#include "library/text_paint.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/geom_box.h"
#include "model/list.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "support/gdi_golden.h"
#include "support/simple_font.h"
#include "support/test_paths.h"

namespace {



// Three fonts, two angles and three heights give 18 separate layouts. The items of each layout
// move into one list and its extents widen one box, so a single paint call at the end draws them
// all.
TEST(TextGolden, SimpleShapeFontAndDejaVuAtThreeSizesAndTwoRotations)
{
    Ws_RegisterService(kWsServiceFonts, Efn_SlotService());
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
    Ws_CreateDesignData(w);
    FontRec* simple = Test_LoadSimpleFont(w);
    ASSERT_NE(simple, nullptr);
    std::string shx;
    ASSERT_TRUE(Os_ReadFile(Test_DataPath("/shape/blocky.shx").c_str(), shx));
    // This record is in no list of the workspace and frees its own glyphs when the test returns,
    // after the strokes laid out from it are gone.
    LooseFont blocky;
    ASSERT_TRUE(Shx_Parse(shx.data(), shx.size(), kFontKindShx, &blocky.rec, nullptr));
    FontRec* dejaVu = LibFont_GetByName(w, "DejaVu Sans");
    Font_TestGiveSystemName(w, dejaVu);
    ASSERT_EQ(LibFont_Load(w, dejaVu), 1);

    struct Line {
        FontRec* font;
        const char* text;
    } lines[] = {{simple, "Trazel 123 AaBbYy"}, {&blocky.rec, "ABC 123 CBA"}, {dejaVu, "Trazel 123 AaBbYy"}};
    const int32_t heights[] = {40 * kTestMil, 70 * kTestMil, 100 * kTestMil};
    DrawAttr attr{nullptr, 0, kFillRoundEnds, 6 * kTestMil};
    SList* all = Node_NewList();
    // The box starts inside out (xmin, ymax, xmax, ymin), so the first union replaces all four
    // sides with real extents; a zero box would keep the origin in the picture instead.
    Box world = Box{715000000, -715000000, -715000000, 715000000};
    int32_t y = 0;
    for (const Line& line : lines) {
        int32_t x = 0;
        for (double rotation : {0.0, 25.0}) {
            int32_t rowY = y;
            for (int32_t h : heights) {
                TextStyle s = TextStyle_Default();
                s.font = line.font;
                s.height = h;
                s.charSpacing = h / 10;
                s.rotation = rotation;
                s.justification = 0x01 | 0x20; // left, baseline
                SList* items = TextLayout_ToStrokes(w, &attr, line.text, &s, x, rowY, 0, 0, nullptr, nullptr, kTextAdvance);
                ASSERT_NE(items, nullptr);
                const Box b = Library_TextLayoutExtents(x, rowY, 0, 0, &s, line.text);
                world = Box{std::min(world.xmin, b.xmin), std::max(world.ymax, b.ymax), std::max(world.xmax, b.xmax),
                            std::min(world.ymin, b.ymin)};
                // Move the items into the one list.
                while (Item* it = static_cast<Item*>(items->head)) {
                    // The head is unlinked before it is appended, because an item carries its own
                    // next link and can be in one list at a time. The neighbours handed back are
                    // not needed.
                    Item* before = nullptr;
                    Item* after = nullptr;
                    Item_Unlink(items, it, &before, &after);
                    Item_AppendRaw(all, it);
                }
                // The list is empty by now, so this does not touch the moved strokes; they live on
                // in the common list until after the painting.
                TextLayout_FreeStrokes(w, items);
                // Rows step down by the height and 120 mil: a font's rows lie at 0, -160 and -350
                // mil from its top row, clear of the next font at -700.
                rowY -= h + 120 * kTestMil;
            }
            x += 1500 * kTestMil;
        }
        y -= 700 * kTestMil;
    }
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(960, 480, 32);
    // The bitmap selected before is kept, since ours has to be deselected before it can be
    // deleted.
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    const GdiRect page{0, 0, 960, 480};
    GdiBrush* white = Gdi_CreateSolidBrush(kGdiWhite);
    Gdi_FillRect(dc, &page, white);
    Gdi_DeleteBrush(white);
    // A margin of 8 pixels stays free on every side: 8 + 944 + 8 is 960 and 8 + 464 + 8 is 480.
    Library_TextPaintItems(dc, all, world, 8, 8, 944, 464, kGdiBlack);
    EXPECT_TRUE(MatchesGolden(dc, "text_fonts"));
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
    TextLayout_FreeStrokes(w, all);
    Ws_Destroy(w);
}

} // namespace
