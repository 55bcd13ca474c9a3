// Texts of the Vorlax export: where a text is placed, copper texts with the styles, fonts and
// glyphs the text information defines, designators as attributes, and texts of part graphics.
#include "core/text_style_rec.h"
#include "model/font_rec.h"
#include "translators/vorlax/vlx_export_support.h"

namespace {

} // namespace

namespace {

class VlxTexts : public VlxBoard {
protected:
    // The two-pin board with a silk layer and the stroke font as the style's font, turned by the
    // rotation; a text on the silk (or the part's designator) with its box from (10, 20) to (110, 70) mil.
    Item* textBoard(double rotation, bool mirrored, bool refdes = false)
    {
        PlacedComp* c = twoPinBoard();
        // Only the list makes the text a designator: its string is "REV A" in either case.
        SList* list = refdes ? Comp_GetRefdesTexts(c) : Dsn_Items(w());
        silk_ = makeLayer(2, 7, "SILK");
        // The checks in this helper are EXPECTs because a function that returns a value cannot use
        // ASSERT; the callers check the returned pointer instead.
        EXPECT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
        TextStyle style = w()->settings->textStyle;
        style.font = Font_FindByName(w(), "ROMANSIM");
        EXPECT_NE(style.font, nullptr);
        style.rotation = rotation;
        style.flags = mirrored ? kTextMirrored : 0;
        DrawAttr attr {silk_, -1, 0, 5 * kMil};
        Item* t = Item_CreateText(w(), list, "REV A", 10 * kMil, 20 * kMil, 10 * kMil,
                                  20 * kMil, &style, &attr, nullptr, 1);
        EXPECT_NE(t, nullptr);
        // A fixed box, 100 mil wide and 50 high, replaces the one the text was created with, so
        // the expected corners do not depend on the font's glyph sizes.
        if (t)
            t->box = {10 * kMil, 70 * kMil, 110 * kMil, 20 * kMil};
        return t;
    }
};

struct AnchorCase {
    double rotation;
    bool mirrored;
    int32_t x, y; // mil
};

// At 30 degrees the corner lies 50 * sin 30 = 25 mil from the left edge, so x is 35; at 89.9 it
// lies almost 50 mil along, at 60. At exactly 90 it passes to the right edge, 110. Angles outside
// one turn count as their equivalents: -90 as 270, 450 as 90.
TEST_F(VlxTexts, TextIsPlacedByTheCornerOfItsBoxItsRotationStartsFrom)
{
    // h = 50 mil: sin and cos of the rotation times h move the corner.
    const AnchorCase cases[] = {{0, false, 10, 20},   {90, false, 110, 20}, {180, false, 110, 70}, {270, false, 10, 70},
                                {0, true, 110, 20},   {90, true, 10, 20},   {180, true, 10, 70},   {270, true, 110, 70},
                                {30, false, 35, 20},  {-90, false, 10, 70}, {450, false, 110, 20}, {89.9, false, 60, 20}};
    for (const AnchorCase& c : cases) {
        // Rotation and mirroring enter through the style when the text is created, so each case
        // needs a new text.
        const Item* t = textBoard(c.rotation, c.mirrored);
        ASSERT_NE(t, nullptr);
        const GeomPoint at = Vlx_TextAnchor(t);
        // The tolerance of one internal unit takes up rounding and the 89.9 degree case, which
        // falls just short of 60 mil.
        EXPECT_NEAR(at.x, c.x * kMil, 1) << c.rotation << (c.mirrored ? " mirrored" : "");
        EXPECT_NEAR(at.y, c.y * kMil, 1) << c.rotation << (c.mirrored ? " mirrored" : "");
    }
}

TEST_F(VlxTexts, TextIsACopperTextOfAStyleTheTextInformationDefines)
{
    ASSERT_NE(textBoard(90, false), nullptr);
    const std::string text = exportVorlax();
    // At 90 degrees the anchor is the box's lower right corner, (110, 20) mil. A mil is 2540 file
    // units of 10 nm, which gives 279400 and 50800.
    EXPECT_EQ(VlxTest_FormAt(text, "(COPPERTEXT"),
              "(COPPERTEXT TS1\n      (STRING \"REV A\")\n      (LAYERREF L51)\n      (POSITION (PT 279400 50800)))");
    const std::string info = VlxTest_FormAt(text, "(TEXTINFO");
    EXPECT_NE(info.find("(FONTSYMBOL FS1 (NAME \"ROMANSIM\")"), std::string::npos) << info;
    const std::string a = VlxTest_FormAt(info, "(CHARACTER 65");
    EXPECT_NE(a.find("(PATHFIGURE\n            (PATH\n              (PT "), std::string::npos) << a; // strokes ×100
    EXPECT_EQ(info.find("(CHARACTER 32"), std::string::npos) << "the blank has no strokes";
    // The copper text itself carries only the style's name, TS1. Orientation, font and stroke
    // width stand in the definitions, so each is looked up within its own form.
    EXPECT_NE(VlxTest_FormAt(info, "(FONT FNT1").find("(FONTSYMBOLREF FS1)"), std::string::npos) << info;
    EXPECT_NE(VlxTest_FormAt(info, "(FONT FNT1").find("(STROKEWIDTH"), std::string::npos) << info;
    EXPECT_NE(VlxTest_FormAt(info, "(TEXTSTYLE TS1").find("(ORIENTATION 90)"), std::string::npos) << info;
    EXPECT_EQ(VlxTest_FormAt(info, "(TEXTSTYLE TS1").find("(MIRRORED)"), std::string::npos) << info;
    const ProgramRun run = tesselCheck(path_);
    EXPECT_EQ(run.err, "");
}

TEST_F(VlxTexts, ReferenceDesignatorOnTheSilkIsAnAttributeOfItsComponent)
{
    // Mirrored at 0 degrees, the text is again anchored at the lower right corner, so its position
    // equals that of the unmirrored text at 90 degrees.
    ASSERT_NE(textBoard(0, true, true), nullptr);
    const std::string text = exportVorlax();
    const std::string component = VlxTest_FormAt(text, "(COMPONENT C1");
    EXPECT_NE(component.find("(ATTRIBUTE \"silkscrn_name\" \"REV A\" (VISIBLE)\n        (ATTRDISP TS1\n"
                             "          (LAYERREF L51)\n          (POSITION (PT 279400 50800))))"),
              std::string::npos)
        << component;
    EXPECT_NE(component.find("(ATTRIBUTE \"assembly_name\""), std::string::npos) << "no device-name texts: the designator's";
    EXPECT_NE(VlxTest_FormAt(text, "(TEXTSTYLE TS1").find("(MIRRORED)"), std::string::npos);
    EXPECT_EQ(tesselCheck(path_).err, "");
}

} // namespace

namespace {

TEST_F(VlxTexts, TextOfAPartsGraphicsIsTheSymbolFiguresOfItsStrokes)
{
    // Needed here for the silk layer and the loaded font. Its own text goes to the design's items
    // and adds nothing to the part's graphics.
    ASSERT_NE(textBoard(0, false), nullptr);
    PartDef* part = Comp_DesignList(w())->head->part;
    TextStyle style = w()->settings->textStyle;
    style.font = Font_FindByName(w(), "ROMANSIM");
    DrawAttr attr {silk_, -1, 0, 5 * kMil};
    ASSERT_NE(Item_CreateText(w(), Part_Graphic(part), "AB", 0, 0, 0, 0, &style, &attr, nullptr, 0), nullptr);
    // The inner search cuts out the alternate's form first, so that only the symbol data within
    // ALT1 is counted.
    const std::string data = VlxTest_FormAt(VlxTest_FormAt(exportVorlax(), "(PACKALT ALT1"), "(SYMDATA");
    // One figure for each letter would make two; more than two shows that the strokes are written
    // singly.
    EXPECT_GT(VlxTest_Count(data, "(SYMFIG SD"), 2u) << data; // the strokes of A and of B
    EXPECT_EQ(VlxTest_Count(data, "(SYMLAYER GL51)"), VlxTest_Count(data, "(SYMFIG SD")) << data;
    EXPECT_EQ(tesselCheck(path_).err, "");
}

} // namespace
