// The text change operations on the fixture design: a restyle, a font change, a new string and a
// typed-over string of the selected texts. The restyle and the font change are one undo step each
// whose undo and redo give back the dumps; a new string clears the journal, which cannot hold it;
// an empty typed-over string deletes the text as one step. Each replays from its operation on a
// fresh design.
#include <gtest/gtest.h>

#include <string>

#include "apertures/dcode_number.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "display/input/pick.h"
#include "display/input/sel_current.h"
#include "edit/change/txt_change.h"
#include "edit/command/edit_cmd.h"
#include "edit_change_fixture.h"
#include "edit_golden.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "support/design_dump.h"
#include "support/undo_round_trip.h"

namespace {

class TxtChangeTest : public EditChangeTest {
protected:
    void prepare() override
    {
        Txt_RegisterChangeOps();
        Edit_RegisterGenericCommand();
    }
    void selectText()
    {
        Sel_Append(Sel_CurrentList(f_.w), Sel_NewItem(kSelObject, Dsn_Items(f_.w), f_.text, nullptr, f_.text->layer));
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
    EXPECT_TRUE(Sel_IsEmpty(Sel_CurrentList(f_.w)));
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
    Sel_Clear(Sel_CurrentList(f_.w));
    selectText();
    std::string deleted;
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(); }, [&] {
        run(kOpTxtContents, "");
        deleted = dump();
    });
    EXPECT_EQ(deleted.find("\"REV C\""), std::string::npos) << "the text was deleted";
}

} // namespace
