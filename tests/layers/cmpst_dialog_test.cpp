// The Composites dialog (Tables > Composites) answered headless: what OK applies is recorded as
// "edit_compo@", "edit_compo_bkg@", "reset_composite@" and "setcompo@" operations that replay to
// the same composites; one undo step takes the whole change back; Cancel leaves the design's
// composites and current number as they were.
#include <string>
#include <vector>

#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_template.h"
#include "journal/undo_journal.h"
#include "layers/cmpst_dialog.h"
#include "lyr_fixture.h"
#include "model/cmpst.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace cmpst_dialog_test {

constexpr int kList = 1997;
constexpr int kName = 2001;
constexpr int kScroll = 2002;
constexpr int kBackground = 2003;
constexpr int kAdd = 2004;
constexpr int kDelete = 2005;
constexpr int kRow1 = 2010;
constexpr int kPolarity1 = 2050;
constexpr int kChooserList = 1997;
constexpr int kChooserOk = 1998;
constexpr int kChooserCancel = 1999;
constexpr int32_t kNo = -2; // "edit_compo@": leave the index, layer or polarity alone

class CompositeDialogTest : public LayerCommandsTest {
protected:
    // The design's composites, one a line: "number bkg name plot: index=layer/polarity ...".
    std::string composites()
    {
        std::string out;
        for (const Composite* c = Cmpst_DesignList(w_)->first; c; c = c->next) {
            out += std::to_string(c->number) + " " + std::to_string(c->background) + " " + c->name + " " +
                   c->plotFile + ":";
            for (const CompositeEntry* e = c->first; e; e = e->next)
                out += " " + std::to_string(e->index) + "=" + std::to_string(Layer_GetNumber(e->layer)) + "/" +
                       std::to_string(e->polarity);
            out += "\n";
        }
        return out + "current " + std::to_string(w_->settings->compositeId);
    }
    // Queues the chooser's answer: the line (0 is "<none>", then the layers from number 0 on).
    static void choose(int line)
    {
        const int a = UiResponder_AnswerDialog("LAYERSELECT_DLG");
        UiResponder_Send(a, kChooserList, kLbSetCurSel, static_cast<UiWParam>(line), 0);
        UiResponder_Press(a, kChooserOk);
    }
    static void typeName(int answer, const char* name)
    {
        UiResponder_SetText(answer, kName, name);
        UiResponder_Send(answer, kName, kWmKillFocus, 0, 0);
    }
    // The list's selection moved down by the arrow key, as a user picks the next composite.
    static void pickNext(int answer) { UiResponder_Send(answer, kList, kWmKeyDown, kVkDown, 0); }
    std::vector<std::vector<int32_t>> ops()
    {
        std::vector<std::vector<int32_t>> out;
        for (const LyrTestOp& r : LyrTest_Ops())
            out.push_back({r.op, r.a[0], r.a[1], r.a[2], r.a[3]});
        return out;
    }
    // Composites as a macro would make them: {op, a1, a2, a3, a4} with the text for 10037's name.
    void runOps(const std::vector<std::vector<int32_t>>& list, const char* name = nullptr)
    {
        for (const auto& o : list)
            runOp(o[0], o[1], o.size() > 2 ? o[2] : 0, o.size() > 3 ? o[3] : 0, o.size() > 4 ? o[4] : 0, 0,
                  o[0] == 10037 && o[2] == kNo ? name : nullptr);
        LyrTest_Ops().clear();
    }
    bool asked(int number)
    {
        for (const std::string& box : UiResponder_Boxes())
            if (box.find(Msg_GetText(347, number)) != std::string::npos)
                return true;
        return false;
    }
    // Two composites: 0 "Films" CLEAR with top DARK and bottom CLEAR, 1 "Other" CLEAR with the silk.
    void twoComposites()
    {
        runOps({{10037, 0, kNo, kNo, kNo}, {10037, 0, 0, 0, 1}, {10037, 0, 1, 3, -1}}, "Films");
        runOps({{10037, 1, kNo, kNo, kNo}, {10037, 1, 0, 4, 1}}, "Other");
    }
};

// A composite added in the dialog, named, with two layers and one polarity flipped: OK records
// exactly the operations a hand-written macro would hold, and they replay to the same composites.
TEST_F(CompositeDialogTest, ANewCompositeIsAppliedAsOperationsThatReplay)
{
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kAdd);
    typeName(a, "Top film");
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kPolarity1 + 1);
    UiResponder_Press(a, kIdOk);
    choose(1); // top
    choose(4); // bottom
    EXPECT_EQ(Cmd_Start(w_, 704), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    const std::string expected = "0 -1 Top_film Top_film.gbr: 0=0/1 1=3/-1\ncurrent 0";
    EXPECT_EQ(composites(), expected);
    EXPECT_EQ(ops(), (std::vector<std::vector<int32_t>>{
                         {10037, 0, kNo, kNo, kNo}, {10039, 0, -1, 0, 0}, {10037, 0, 0, 0, 1}, {10037, 0, 1, 3, -1}}));
    ASSERT_FALSE(LyrTest_Ops().empty());
    EXPECT_EQ(LyrTest_Ops()[0].text, "Top_film") << "the name as the composite holds it";
    replayOnFreshDesign();
    EXPECT_EQ(composites(), expected);
}

// Changes to existing composites become the operations of exactly what changed: a rename, the
// background flipped (entries with it), an entry cleared; the untouched composite records nothing.
TEST_F(CompositeDialogTest, AnEditedCompositeRecordsOnlyItsDifferences)
{
    twoComposites();
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    typeName(a, "Renamed");
    UiResponder_Press(a, kBackground);
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kIdOk);
    choose(0); // the bottom entry goes
    EXPECT_EQ(LyrCmd_CompositeDialog(w_), 1);
    EXPECT_EQ(composites(), "0 1 Renamed Renamed.gbr: 0=0/-1 1=-1/-1\n"
                            "1 -1 Other Other.gbr: 0=4/1\ncurrent 0");
    EXPECT_EQ(ops(), (std::vector<std::vector<int32_t>>{{10037, 0, kNo, kNo, kNo},
                                                         {10039, 0, 1, 0, 0},
                                                         {10037, 0, 0, 0, -1},
                                                         {10037, 0, 1, -1, kNo}}));
}

TEST_F(CompositeDialogTest, CancelLeavesTheComposites)
{
    twoComposites();
    const std::string before = composites();
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kAdd);
    typeName(a, "Gone");
    UiResponder_Press(a, kBackground);
    UiResponder_Press(a, kIdCancel);
    EXPECT_EQ(LyrCmd_CompositeDialog(w_), 0);
    EXPECT_EQ(composites(), before);
    EXPECT_TRUE(LyrTest_Ops().empty());
}

// Delete asks with the composite's label; OK removes it and the next one becomes current.
TEST_F(CompositeDialogTest, DeleteAsksAndOkRemovesTheComposite)
{
    const struct {
        int answer;
        const char* after;
    } cases[] = {{kIdCancel, "0 -1 Films Films.gbr: 0=0/1 1=3/-1\n1 -1 Other Other.gbr: 0=4/1\ncurrent 0"},
                 {kIdOk, "1 -1 Other Other.gbr: 0=4/1\ncurrent 1"}};
    for (const auto& c : cases) {
        Cmpst_FreeList(Cmpst_DesignList(w_));
        w_->settings->compositeId = 0;
        twoComposites();
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
        UiResponder_Press(a, kDelete);
        UiResponder_Press(a, kIdOk);
        UiResponder_AnswerBox("*", c.answer);
        LyrCmd_CompositeDialog(w_);
        EXPECT_TRUE(asked(4)) << c.answer;
        EXPECT_EQ(composites(), c.after) << c.answer;
    }
    EXPECT_EQ(ops(), (std::vector<std::vector<int32_t>>{{10177, 0, 0, 0, 0}, {10038, 1, 0, 0, 0}}));
}

// The name field: empty gives the old name back, a case-only change keeps the name, a long one
// is cut at fifteen characters; a blank inside becomes an underscore.
TEST_F(CompositeDialogTest, TheNameFieldRenamesOnlyOnARealChange)
{
    const struct {
        const char* typed;
        const char* name;
        int changed;
    } cases[] = {{"", "Films", 0}, {"FILMS", "Films", 0}, {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", 1}, {"a b", "a_b", 1}};
    for (const auto& c : cases) {
        Cmpst_FreeList(Cmpst_DesignList(w_));
        twoComposites();
        const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
        typeName(a, c.typed);
        UiResponder_Press(a, kIdOk);
        EXPECT_EQ(LyrCmd_CompositeDialog(w_), c.changed) << c.typed;
        EXPECT_STREQ(Cmpst_DesignList(w_)->first->name, c.name) << c.typed;
    }
}

// A name typed and OK pressed at once (the field never lost the focus) is still taken.
TEST_F(CompositeDialogTest, ANameTypedJustBeforeOkIsTaken)
{
    twoComposites();
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_SetText(a, kName, "Last");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(LyrCmd_CompositeDialog(w_), 1);
    EXPECT_STREQ(Cmpst_DesignList(w_)->first->name, "Last");
}

// OK with a composite whose first layer has the background's polarity asks, naming it: No keeps
// the dialog open, Yes applies.
TEST_F(CompositeDialogTest, AFirstLayerThatCannotShowIsQuestioned)
{
    runOps({{10037, 0, kNo, kNo, kNo}, {10039, 0, 1}, {10037, 0, 0, 0, 1}}, "Dark");
    const struct {
        int answer;
        int32_t background;
    } cases[] = {{kIdNo, -1}, {kIdYes, 1}};
    for (const auto& c : cases) {
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
        UiResponder_Press(a, kBackground);
        UiResponder_Press(a, kBackground); // back to DARK on DARK
        UiResponder_Press(a, kAdd);        // something to apply
        UiResponder_Press(a, kRow1);
        UiResponder_Press(a, kIdOk);
        UiResponder_Press(a, kIdCancel); // reached only when No kept the dialog open
        choose(5);
        UiResponder_AnswerBox("*", c.answer);
        const int changed = LyrCmd_CompositeDialog(w_);
        const std::vector<std::string> boxes = UiResponder_Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find("Dark"), std::string::npos) << boxes.back();
        EXPECT_EQ(changed, c.answer == kIdYes ? 1 : 0);
        EXPECT_EQ(Cmpst_CountEntries(Cmpst_Find(Cmpst_DesignList(w_), 1)), c.answer == kIdYes ? 1 : 0);
    }
}

// The whole change of one OK is one undo step: undo brings back the composites before it, redo
// the ones after it.
TEST_F(CompositeDialogTest, UndoAndRedoTakeTheWholeChange)
{
    twoComposites();
    Undo_EndStep(w_);
    const std::string before = composites();
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kDelete);
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kIdOk);
    UiResponder_AnswerBox("*", kIdOk);
    choose(2);
    ASSERT_EQ(LyrCmd_CompositeDialog(w_), 1);
    const std::string after = composites();
    ASSERT_NE(after, before);
    ASSERT_TRUE(Undo_CanUndo(w_));
    Undo_UndoStep(w_);
    EXPECT_EQ(composites().substr(0, before.rfind('\n')), before.substr(0, before.rfind('\n')));
    ASSERT_TRUE(Undo_CanRedo(w_));
    Undo_RedoStep(w_);
    EXPECT_EQ(composites().substr(0, after.rfind('\n')), after.substr(0, after.rfind('\n')));
}

// A chooser cancelled leaves the row; an entry beyond the layer count makes the rows reach it,
// and a page down scrolls to it.
TEST_F(CompositeDialogTest, RowsReachAnEntryBeyondTheLayerCount)
{
    runOps({{10037, 0, kNo, kNo, kNo}, {10037, 0, 11, 2, 1}}, "Deep");
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kRow1);
    UiResponder_Send(a, kScroll, kWmLButtonDown, 0, static_cast<UiLParam>(Ui_MakeParam(4, 200)));
    UiResponder_Press(a, kRow1 + 9); // index 11: twelve rows, the page of ten from index 2
    UiResponder_Press(a, kIdOk);
    const int c = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Press(c, kChooserCancel);
    choose(5); // the silk in place of the plane: the NC layer is not offered
    EXPECT_EQ(LyrCmd_CompositeDialog(w_), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(composites(), "0 -1 Deep Deep.gbr: 11=4/1\ncurrent 0");
}

// Picking another composite in the list makes it current: its edits and the new current number
// are applied.
TEST_F(CompositeDialogTest, APickedCompositeBecomesCurrent)
{
    twoComposites();
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    pickNext(a);
    UiResponder_Press(a, kPolarity1);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(LyrCmd_CompositeDialog(w_), 1);
    EXPECT_EQ(ops(), (std::vector<std::vector<int32_t>>{{10037, 1, 0, 4, -1}, {10038, 1, 0, 0, 0}}));
    EXPECT_EQ(w_->settings->compositeId, 1);
}

} // namespace cmpst_dialog_test
