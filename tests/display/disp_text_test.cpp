// Texts on screen: drawn as the strokes of their font with the text's pen, turned and mirrored as
// their style says; a text whose font is not loaded draws nothing.
#include "display/disp_scene.h"
#include "library/library.h"
#include "display/disp_pass.h"
#include "model/design_data.h"
#include "model/pin.h"
#include "model/part_def.h"
#include "display/disp_sel.h"
#include "model/text_style.h"
#include "support/gdi_golden.h"
#include "support/simple_font.h"

namespace {

class DispText : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        Library_RegisterServices(); // text extents: culling needs the text's real box
        font = Test_LoadSimpleFont(w);
        ASSERT_NE(font, nullptr);
    }
    Item* text(const char* string, int32_t x, int32_t y, int32_t height, double rotation, uint8_t flags)
    {
        TextStyle s = TextStyle_Default();
        s.font = font;
        s.height = height;
        s.rotation = rotation;
        s.flags = flags;
        s.justification = kTextJustLeft | kTextJustBaseline;
        DrawAttr a {layer, 0, kFillRoundEnds, px(1)};
        return Item_CreateText(w, Dsn_Items(w), string, x, y, x, y, &s, &a, nullptr, 1);
    }
    FontRec* font = nullptr;
};

TEST_F(DispText, TextIsDrawnInItsStrokeFont)
{
    text("Trazel 40", px(-90), px(30), px(28), 0, 0);
    text("Ag{}", px(-60), px(-60), px(20), 30, 0);
    text("R2", px(90), px(-40), px(24), 0, kTextMirrored);
    render();
    EXPECT_TRUE(MatchesGolden(dc, "disp_text_simple"));
}

TEST_F(DispText, TextWhoseFontIsNotLoadedDrawsNothing)
{
    text("Trazel", px(-90), px(0), px(28), 0, 0);
    Font_Unload(font);
    render();
    EXPECT_EQ(countColor(0x00FF00), 0);
}

// The part being edited shows each pin's name as text in the current attribute and text style at
// the pin (mode 10, in the highlight colour); a preview (mode 14) shows no names.
TEST_F(DispText, PartDefinitionShowsItsPinNamesExceptInAPreview)
{
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "NAMES");
    ASSERT_NE(part, nullptr);
    Pin_Create(w, part->pins, nullptr, px(-60), px(0), kPinSinglePad, -1, 0, "A1");
    w->settings->textStyle = TextStyle_Default();
    w->settings->textStyle.font = font;
    w->settings->textStyle.height = px(30);
    w->settings->textStyle.justification = kTextJustLeft | kTextJustBaseline;
    *w->drawAttr = DrawAttr {layer, 0, kFillRoundEnds, px(2)};
    Disp_DrawPartDef(w, part, kModePreview);
    EXPECT_EQ(countColor(kSceneHighlight), 0) << "no names in a preview";
    Disp_DrawPartDef(w, part, kModeDraw);
    EXPECT_GT(countColor(kSceneHighlight), 100) << "the name's strokes";
}

} // namespace
