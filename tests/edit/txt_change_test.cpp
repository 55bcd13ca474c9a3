// The text change operations on the fixture design: a restyle, a font change, a new string and a
// typed-over string of the selected texts. The restyle and the font change are one undo step each
// whose undo and redo give back the dumps; a new string clears the journal, which cannot hold it;
// an empty typed-over string deletes the text as one step. Each replays from its operation on a
// fresh design. Fitting puts the end point at the length the font lays the string out to, in the
// default font Simple; a font that cannot be loaded is refused with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apertures/dcode_number.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/change/txt_change.h"
#include "edit/command/edit_cmd.h"
#include "edit_change_fixture.h"
#include "edit_golden.h"
#include "journal/undo_journal.h"
#include "library/library.h"
#include "library/text_layout.h"
#include "model/item_extents.h"
#include "model/model_services.h"
#include "model/text_style.h"
#include "support/simple_font.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "support/design_dump.h"
#include "support/undo_round_trip.h"

namespace {

// "REV A" in the default font Simple 5000 high without spacing, as its glyph advances add up.
constexpr int32_t kRevALength = 13213;

class TxtChangeTest : public EditChangeTest {
protected:
    void prepare() override
    {
        Txt_RegisterChangeOps();
        Edit_RegisterGenericCommand();
    }
    void selectText()
    {
        SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(kSelObject, Dsn_Items(f_.w), f_.text, nullptr, f_.text->layer));
    }
    TextStyle& current() { return f_.w->settings->textStyle; }
    // The current style: the text's own with a new height and angle.
    void newStyle()
    {
        current() = *Item_TextGetStyle(f_.text);
        current().prev = current().next = nullptr;
        current().height = 400000;
        current().rotation = 90.0;
    }
    uint8_t run(int32_t op, const char* text = nullptr, int32_t a1 = 0, int32_t a2 = 0)
    {
        return Cmd_DispatchOp(f_.w, op, a1, a2, 0, 0, 0, text);
    }
    std::string dump() { return Golden_Dump(f_.w); }
    std::string textLine()
    {
        const std::string d = Dump_Design(f_.w);
        const size_t at = d.find("items[4] TEXT");
        return at == std::string::npos ? "" : d.substr(at, d.find('\n', at) - at);
    }
};

TEST_F(TxtChangeTest, RestyleIsOneStepThatUndoesAndRedoes)
{
    newStyle();
    selectText();
    std::string after;
    Undo_ExpectRoundTrip(f_.w, [&] { return textLine(); }, [&] {
        EXPECT_EQ(run(kOpTxtRestyle), 1);
        after = textLine();
    });
    EXPECT_NE(after.find("h=400000"), std::string::npos) << after;
    EXPECT_NE(after.find("rot=90"), std::string::npos) << after;
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f_.w)));
}

TEST_F(TxtChangeTest, RestyleReplaysFromItsOperationOnAFreshDesign)
{
    newStyle();
    const TextStyle style = current();
    selectText();
    run(kOpTxtRestyle);
    const std::string restyled = dump();
    rebuild();
    current() = style;
    f_.w->interactive = 0;
    selectText();
    run(kOpTxtRestyle);
    EXPECT_EQ(dump(), restyled);
}

// A stroke font draws with the current D-code and the aperture's size; a TrueType font with no
// aperture and no width.
TEST_F(TxtChangeTest, NewFontKindChangesTheDrawingAttribute)
{
    FontRec* stroke = Font_Add(f_.w, "SIMPLEX.EFN", "Simplex", 32, 127);
    FontRec* trueType = Font_Add(f_.w, "ARIAL.TTF", "Arial", 32, 127);
    ASSERT_TRUE(stroke && trueType);
    newStyle();
    current().font = trueType;
    selectText();
    run(kOpTxtRestyle);
    EXPECT_EQ(f_.text->aperture, -1);
    EXPECT_EQ(f_.text->width, 0);
    current().font = stroke;
    selectText();
    run(kOpTxtRestyle);
    EXPECT_EQ(f_.text->width, -1);
    EXPECT_EQ(f_.text->aperture, Dcode_Current(f_.w));
    Undo_UndoStep(f_.w);
    Undo_UndoStep(f_.w);
    EXPECT_EQ(f_.text->aperture, 1) << "undo gives back the attribute";
    EXPECT_EQ(f_.text->width, 200);
    Font_FreeAll(f_.w); // the design's font list is the test's to free
}

TEST_F(TxtChangeTest, FittingATextOfSeveralLinesWarnsAndLeavesIt)
{
    Item_TextSetString(f_.text, "REV\rA");
    const std::string before = textLine();
    newStyle();
    current().justification |= kTextJustFit;
    selectText();
    run(kOpTxtRestyle);
    EXPECT_EQ(textLine(), before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(342, 13)), std::string::npos) << boxes[0];
}

// The fitted length was the characters times the height and spacing (a stand-in), so a fitted text
// was stretched or squeezed between its points instead of keeping the look of the string.
TEST_F(TxtChangeTest, FittingSetsTheEndAtTheLengthTheFontLaysTheStringOut)
{
    SvcTable::Saved saved = Model_Services().save();
    Library_RegisterServices();
    FontRec* simple = Test_LoadSimpleFont(f_.w);
    ASSERT_NE(simple, nullptr);
    const struct {
        double rotation;
        int32_t spacing;
        int32_t dx, dy;
    } cases[] = {
        {0.0, 0, kRevALength, 0},
        {0.0, 100, kRevALength + 4 * 100, 0},
        {90.0, 0, 0, kRevALength},
        {30.0, 0, int32_t(kRevALength * std::cos(M_PI / 6)), int32_t(kRevALength * std::sin(M_PI / 6))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        TextStyle plain = TextStyle_Default();
        plain.font = simple;
        plain.height = 5000;
        Item_TextSetGeometry(f_.w, f_.text, 1000, 2000, 1000, 2000, &plain);
        current() = plain;
        current().rotation = c.rotation;
        current().charSpacing = c.spacing;
        current().justification |= kTextJustFit;
        selectText();
        run(kOpTxtRestyle);
        const GeomPoint start = Item_TextGetStart(f_.text), end = Item_TextGetEnd(f_.text);
        EXPECT_EQ(start.x, 1000);
        EXPECT_EQ(start.y, 2000);
        EXPECT_EQ(end.x - start.x, c.dx);
        EXPECT_EQ(end.y - start.y, c.dy);
        // Fitted between exactly its length, the string keeps its height and spacing: its box is
        // as wide and as high as the plain left-aligned string's.
        if (c.rotation == 0.0) {
            TextStyle left = current();
            left.justification = kTextJustLeft | kTextJustBaseline;
            const Box fitted = Library_TextLayoutExtents(start.x, start.y, end.x, end.y, Item_TextGetStyle(f_.text), "REV A");
            const Box unfitted = Library_TextLayoutExtents(start.x, start.y, start.x, start.y, &left, "REV A");
            EXPECT_NEAR(fitted.xmin, unfitted.xmin, 2);
            EXPECT_NEAR(fitted.xmax, unfitted.xmax, 2);
            EXPECT_NEAR(fitted.ymax - fitted.ymin, unfitted.ymax - unfitted.ymin, 2) << "the height kept";
        }
    }
    EXPECT_TRUE(UiResponder_Boxes().empty());
    Model_Services().restore(saved);
}

TEST_F(TxtChangeTest, FittingWithAFontThatCannotBeLoadedWarnsAndLeavesTheText)
{
    SvcTable::Saved saved = Model_Services().save();
    Library_RegisterServices();
    FontRec* missing = Font_Add(f_.w, "MISSING.EFN", "Missing", 32, 127);
    ASSERT_NE(missing, nullptr);
    const std::string before = textLine();
    newStyle();
    current().font = missing;
    current().justification |= kTextJustFit;
    selectText();
    run(kOpTxtRestyle);
    const std::string after = textLine();
    const auto pointsAndStyle = [](const std::string& line) { return line.substr(line.find("\"REV A\"")); };
    EXPECT_EQ(pointsAndStyle(after), pointsAndStyle(before)) << "the points and style stay";
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(426, 1)), std::string::npos) << boxes[0];
    Model_Services().restore(saved);
}

TEST_F(TxtChangeTest, NewStringAndStyleClearTheJournalThatCannotHoldThem)
{
    newStyle();
    selectText();
    EXPECT_EQ(run(kOpTxtString, "REV B"), 1);
    EXPECT_NE(textLine().find("\"REV B\""), std::string::npos) << textLine();
    EXPECT_NE(textLine().find("h=400000"), std::string::npos) << textLine();
    EXPECT_EQ(Undo_CanUndo(f_.w), 0) << "a journal whose entries no longer match the design";
}

TEST_F(TxtChangeTest, TypedOverStringKeepsTheStyleAndAnEmptyOneDeletesTheText)
{
    const std::string style = textLine().substr(textLine().find("style{"));
    selectText();
    EXPECT_EQ(run(kOpTxtContents, "REV C"), 1);
    EXPECT_NE(textLine().find("\"REV C\""), std::string::npos);
    EXPECT_EQ(textLine().substr(textLine().find("style{")), style);
    SelList_Clear(Sel_CurrentList(f_.w));
    selectText();
    std::string deleted;
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(); }, [&] {
        run(kOpTxtContents, "");
        deleted = dump();
    });
    EXPECT_EQ(deleted.find("\"REV C\""), std::string::npos) << "the text was deleted";
}

} // namespace
