// Add Text and Add Variable Text driven through the command road with typed keys: the buffer and
// its caret, the limits of a typed text, the round-pen check, fitted text and the text made as
// one undo step.
#include <string>
#include <vector>

#include "core/text_style_rec.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_text.h"
#include "edit/change/txt_add.h"
#include "edit/change/txt_change.h"
#include "journal/undo_journal.h"
#include "library/library.h"
#include "library/text_layout.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "support/simple_font.h"
#include "edit_road_fixture.h"

namespace {

constexpr int32_t kHeight = 500000;

class AddTextTest : public EditRoadTest {
protected:
    void SetUp() override
    {
        saved_ = Model_Services().save();
        EditRoadTest::SetUp();
    }
    void TearDown() override
    {
        EditRoadTest::TearDown();
        Model_Services().restore(saved_);
    }
    void registerCommands() override
    {
        Add_RegisterCommands();
        Txt_RegisterChangeCommands();
        Library_RegisterServices();
    }
    void prepare() override
    {
        w_->drawAttr->layer = d_.top;
        w_->drawAttr->width = 200;
        w_->drawAttr->fill = kFillRoundEnds;
        font_ = Test_LoadSimpleFont(w_);
        ASSERT_NE(font_, nullptr);
        style() = TextStyle_Default();
        style().font = font_;
        style().height = kHeight;
        style().tabWidth = 5;
        style().justification = kTextJustLeft | kTextJustTop;
    }

    TextStyle& style() { return w_->settings->textStyle; }
    void pt(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    void type(const std::string& keys, int command = kAddCmdText)
    {
        for (char c : keys)
            TextCmd_Char(w_, command, static_cast<unsigned char>(c));
    }
    std::string typed() { return TextCmd_Typed(w_); }
    int itemCount() { return Dsn_Of(w_)->items->count; }
    Item* last() { return Item_Last(Dsn_Of(w_)->items); }
    int boxesWith(int module, int number)
    {
        int n = 0;
        for (const std::string& b : UiResponder_Boxes())
            n += b.find(Msg_GetText(module, number)) != std::string::npos;
        return n;
    }

    SvcTable::Saved saved_;
    FontRec* font_ = nullptr;
};

// Keys typed after the first click, for a text drawn character by character (left and top) and a
// centred one that is laid out again with every key: the same buffer either way.
TEST_F(AddTextTest, TypedKeysMakeTheBuffer)
{
    const struct {
        const char* keys;
        const char* buffer;
        int step;  // after the keys
        int added; // text items made
    } cases[] = {
        {"AB\rZ", "AB\rZ", 1, 0},
        {"ABC\b\bD", "AD", 1, 0},
        {"A\tB", "A     B", 1, 0},
        {"AB\r\b", "AB", 1, 0},
        {"\b\b", "", 1, 0},
        {"A\x01\x7f" "B", "AB", 1, 0}, // control characters are no text
        {"AB\x1b", "", 0, 1},          // escape places the typed text (a user lost it to the key)
        {"\r\x1b", "", 0, 0},          // nothing but line breaks: nothing to place
        {"\x1b", "", 0, 0},             // nothing typed: the first point is dropped
    };
    for (uint16_t just : {uint16_t(kTextJustLeft | kTextJustTop), uint16_t(kTextJustCentreMarker | kTextJustBaseline)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + " just " + std::to_string(just));
            style().justification = just;
            Cmd_Start(w_, kAddCmdText);
            const int before = itemCount();
            pt(1000, 2000);
            type(c.keys);
            EXPECT_EQ(typed(), c.buffer);
            EXPECT_EQ(w_->command->step, c.step);
            EXPECT_EQ(itemCount() - before, c.added);
            end();
            EXPECT_EQ(w_->command->commandId, 0);
        }
    }
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

TEST_F(AddTextTest, BackspaceAfterEnterPutsTheCaretBackAtTheEndOfTheLine)
{
    for (uint16_t just : {uint16_t(kTextJustLeft | kTextJustTop), uint16_t(kTextJustLeft | kTextJustBaseline)}) {
        style().justification = just;
        Cmd_Start(w_, kAddCmdText);
        pt(1000, 2000);
        type("AB");
        const GeomPoint atEnd = TextCmd_Caret(w_);
        EXPECT_GT(atEnd.x, 1000);
        type("\r");
        const GeomPoint below = TextCmd_Caret(w_);
        EXPECT_EQ(below.x, 1000);
        EXPECT_LT(below.y, 2000);
        type("\b");
        EXPECT_EQ(TextCmd_Caret(w_).x, atEnd.x);
        EXPECT_EQ(TextCmd_Caret(w_).y, atEnd.y);
        end();
    }
}

TEST_F(AddTextTest, ACentredLineStaysCentredOnTheFirstPoint)
{
    style().justification = kTextJustCentreMarker | kTextJustBaseline;
    Cmd_Start(w_, kAddCmdText);
    pt(0, 0);
    type("WIDE");
    TextStyle left = style();
    left.justification = kTextJustLeft | kTextJustBaseline;
    const int32_t width = Library_TextLayoutExtents(0, 0, 0, 0, &left, "WIDE").xmax;
    EXPECT_NEAR(TextCmd_Caret(w_).x, width / 2, 2);
    end();
}

TEST_F(AddTextTest, TwoLinesTypedAndAClickMakeOneTextThatUndoesInOneStep)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdText);
    pt(1000, 2000);
    type("AB\rZ\r\r");
    pt(50000, 50000);
    ASSERT_EQ(itemCount(), before + 1);
    EXPECT_STREQ(Item_TextGetRaw(last()), "AB\rZ"); // trailing line breaks dropped
    EXPECT_EQ(Item_TextGetStart(last()).x, 1000);
    EXPECT_EQ(Item_TextGetStart(last()).y, 2000);
    EXPECT_EQ(last()->text.attrRef, 0);
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_EQ(typed(), "");
    // The next text starts with the next click.
    pt(3000, 4000);
    type("Q");
    pt(0, 0);
    end();
    ASSERT_EQ(itemCount(), before + 2);
    EXPECT_EQ(Item_TextGetStart(last()).x, 3000);
    Undo_UndoStep(w_);
    EXPECT_EQ(itemCount(), before + 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(itemCount(), before);
    Undo_RedoStep(w_);
    EXPECT_STREQ(Item_TextGetRaw(last()), "AB\rZ");
}

TEST_F(AddTextTest, AClickWithoutTypedTextMovesTheFirstPoint)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdText);
    pt(1000, 2000);
    pt(7000, 8000);
    EXPECT_EQ(w_->command->step, 1);
    type("\r\r"); // only line breaks: nothing to make either
    pt(9000, 9000);
    EXPECT_EQ(itemCount(), before);
    type("X");
    pt(0, 0);
    end();
    ASSERT_EQ(itemCount(), before + 1);
    EXPECT_EQ(Item_TextGetStart(last()).x, 9000);
    EXPECT_EQ(Item_TextGetStart(last()).y, 9000);
}

// 509 characters take one more; the 511th is refused with 550/7, a line break silently; a tab
// only while its spaces fit in 511 characters.
TEST_F(AddTextTest, TheLimitsOfATypedText)
{
    const struct {
        size_t typedBefore;
        const char* key;
        size_t lengthAfter;
        int refused;
    } cases[] = {
        {508, "x", 509, 0}, {509, "x", 510, 0}, {510, "x", 510, 1},  {509, "\r", 510, 0},
        {510, "\r", 510, 0}, {506, "\t", 511, 0}, {507, "\t", 507, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typedBefore) + " then " + std::to_string(int(c.key[0])));
        UiResponder_Clear();
        Cmd_Start(w_, kAddCmdText);
        pt(0, 0);
        type(std::string(c.typedBefore, 'a'));
        ASSERT_EQ(typed().size(), c.typedBefore);
        type(c.key);
        EXPECT_EQ(typed().size(), c.lengthAfter);
        EXPECT_EQ(boxesWith(550, 7), c.refused);
        end();
    }
}

TEST_F(AddTextTest, AStrokeFontOnASquarePenEndsTheCommand)
{
    w_->drawAttr->fill = 0; // square ends
    Cmd_Start(w_, kAddCmdText);
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_EQ(boxesWith(550, 9), 1);
    UiResponder_Clear();
    // A TrueType face draws outlines: any pen passes.
    FontRec* face = Font_Add(w_, "DejaVuSans.ttf", "DejaVu Sans", 32, 126);
    ASSERT_NE(face, nullptr);
    style().font = face;
    EXPECT_EQ(TextCmd_CheckPen(w_, w_->drawAttr), 1);
    style().font = font_;
    EXPECT_EQ(TextCmd_CheckPen(w_, w_->drawAttr), 0);
    w_->drawAttr->fill = kFillRoundEnds;
    EXPECT_EQ(TextCmd_CheckPen(w_, w_->drawAttr), 1);
}

TEST_F(AddTextTest, FittedTextIsMadeByEnterOrByAThirdClick)
{
    style().justification = kTextJustFit | kTextJustCentreMarker;
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdText);
    pt(0, 0);
    type("NO"); // no keys before both points are set
    EXPECT_EQ(typed(), "");
    pt(100000, 0);
    type("FIT\r");
    ASSERT_EQ(itemCount(), before + 1);
    EXPECT_STREQ(Item_TextGetRaw(last()), "FIT");
    EXPECT_EQ(last()->text.ex, 100000);
    EXPECT_EQ(w_->command->step, 0);
    pt(0, 5000);
    pt(0, 90000);
    type("UP");
    pt(1, 1);
    end();
    ASSERT_EQ(itemCount(), before + 2);
    EXPECT_STREQ(Item_TextGetRaw(last()), "UP");
    EXPECT_EQ(last()->text.ey, 90000);
    // Escape places the typed text between the two points too.
    Cmd_Start(w_, kAddCmdText);
    pt(0, 0);
    pt(50000, 0);
    type("ESC\x1b");
    EXPECT_EQ(w_->command->step, 0);
    ASSERT_EQ(itemCount(), before + 3);
    EXPECT_STREQ(Item_TextGetRaw(last()), "ESC");
    EXPECT_EQ(last()->text.ex, 50000);
    end();
}

TEST_F(AddTextTest, AVariableNameIsOneWordAndTheTextNamesTheVariable)
{
    const int before = itemCount();
    Cmd_Start(w_, kAddCmdVariableText);
    pt(1000, 1000);
    type("JOB NO\t", kAddCmdVariableText);
    EXPECT_EQ(typed(), "JOBNO");
    EXPECT_EQ(boxesWith(550, 12), 2);
    type("\r", kAddCmdVariableText);
    EXPECT_EQ(boxesWith(550, 11), 1);
    EXPECT_EQ(typed(), "JOBNO");
    pt(0, 0);
    end();
    ASSERT_EQ(itemCount(), before + 1);
    EXPECT_STREQ(Item_TextGetRaw(last()), "JOBNO");
    EXPECT_EQ(last()->text.attrRef, 1);
}

// Typing over a text in place: the click on a text takes its words into the buffer with the caret
// at their end; the keys edit them and the next click gives the text the new words; emptied
// words delete the text.
TEST_F(AddTextTest, TypingOverATextChangesItsWordsInPlace)
{
    Cmd_RunOp(w_, kOpTextAdd, 10000, 10000, 0, 0, 0, "REV A");
    Item* text = last();
    const int count = itemCount();
    const GeomPoint at = Item_TextGetStart(text);
    Cmd_Start(w_, kTxtCmdTypeOver);
    pt(-900000, -900000); // beside the text: nothing to type over
    EXPECT_EQ(w_->command->step, 0);
    pt(at.x + 1000, at.y - 1000);
    ASSERT_EQ(w_->command->step, 1);
    EXPECT_EQ(typed(), "REV A");
    type("\bB\rX\r\r");
    pt(900000, 900000);
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_STREQ(Item_TextGetRaw(text), "REV B\rX");
    EXPECT_EQ(itemCount(), count);
    // All words typed away: the text goes.
    pt(at.x + 1000, at.y - 1000);
    ASSERT_EQ(w_->command->step, 1);
    type(std::string(8, '\b'));
    EXPECT_EQ(typed(), "");
    pt(900000, 900000);
    end();
    EXPECT_EQ(itemCount(), count - 1);
    EXPECT_EQ(w_->command->commandId, 0);
}

// A variable text typed in the Symbol editor goes into the symbol being edited with the span
// record of that editor, not into the design's items.
TEST_F(AddTextTest, AVariableTextOfTheSymbolEditorGoesIntoTheSymbolWithItsSpan)
{
    SymbolDef* symbol = Dsn_Of(w_)->editSymbol;
    ASSERT_NE(symbol, nullptr);
    w_->editorMode = kEditorSymbol;
    *w_->symbolDrawAttr = LayerSpan{2, 1, d_.top, 3, kFillRoundEnds, 250};
    const int designItems = itemCount();
    const int symbolItems = symbol->graphics ? symbol->graphics->count : 0;
    Cmd_Start(w_, kAddCmdVariableText);
    pt(1000, 1000);
    type("JOB", kAddCmdVariableText);
    pt(0, 0);
    end();
    EXPECT_EQ(itemCount(), designItems);
    ASSERT_NE(symbol->graphics, nullptr);
    ASSERT_EQ(symbol->graphics->count, symbolItems + 1);
    const Item* text = Item_Last(symbol->graphics);
    EXPECT_STREQ(Item_TextGetRaw(text), "JOB");
    EXPECT_EQ(text->text.attrRef, 1);
    EXPECT_EQ(text->spanMode, 2);
    EXPECT_EQ(text->width, 250);
    Undo_UndoStep(w_); // the Symbol editor's own undo step
    EXPECT_EQ(symbol->graphics->count, symbolItems);
    w_->editorMode = kEditorCam;
}

} // namespace
