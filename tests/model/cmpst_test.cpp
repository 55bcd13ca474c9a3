/*
 * Exercises the composites of a design: the numbered stacks of layer entries, each with a
 * polarity, that the workspace's list holds. The tests build composites through the Cmpst_ calls
 * on the fixture's workspace, then check both the returned values and the linked records.
 * Composite, entry and layer numbers are stored from 0 and shown to the user from 1, so expected
 * texts are one above the numbers passed in. Two text helpers turn a whole list into a string,
 * which lets one comparison cover order, links and contents. The last test uses such a string to
 * compare the list across undo and redo.
 */
#include "design_test_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/ws_settings.h"
#include "model/cmpst.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Walks the next links and then adds the number at the tail pointer, so a tail left behind by an
// insertion or deletion shows up even when the chain is right. An empty list gives "last -1".
std::string numbers(const CompositeList* list)
{
    std::string out;
    for (const Composite* c = list->first; c; c = c->next)
        out += std::to_string(c->number) + " ";
    return out + "last " + std::to_string(list->last ? list->last->number : -1);
}

class CompositeTest : public DesignTest {
protected:
    CompositeList* list() { return Cmpst_DesignList(w_); }
};

TEST_F(CompositeTest, OrderedInsertionKeepsNumbersAscending)
{
    // The order 1, 3, 0, 2 takes each insertion path once: into an empty list, after the tail,
    // before the head and between two neighbours.
    Cmpst_GetOrCreate(list(), 1);
    Cmpst_GetOrCreate(list(), 3);
    Cmpst_GetOrCreate(list(), 0);
    Cmpst_GetOrCreate(list(), 2);
    EXPECT_EQ(numbers(list()), "0 1 2 3 last 3");
    EXPECT_EQ(Cmpst_GetOrCreate(list(), 2), Cmpst_Find(list(), 2)) << "an existing number is answered";
    EXPECT_EQ(Cmpst_GetOrCreate(list(), -1), nullptr);
    EXPECT_EQ(Cmpst_Find(list(), 9), nullptr);
}

TEST_F(CompositeTest, NewCompositeIsNamedByItsShownNumberOnAClearBackground)
{
    Composite* c = Cmpst_GetOrCreate(list(), 4);
    EXPECT_STREQ(c->name, "Composite_5");
    EXPECT_EQ(c->background, kCmpstClear);
    EXPECT_EQ(Cmpst_GetOrCreateEntry(c, 0)->polarity, kCmpstDark);
}

// Macro statements pass numbers and indexes unchecked: the largest ones must not overflow when the
// shown number or the next index is formed.
TEST_F(CompositeTest, LargestNumberAndIndexDoNotOverflow)
{
    Composite* c = Cmpst_GetOrCreate(list(), INT32_MAX);
    ASSERT_NE(c, nullptr);
    // The shown number is 2147483647 + 1 = 2147483648, which no longer fits 32 signed bits.
    // "Composite_" takes 10 of the 18 characters, so 8 of the 10 digits remain in the name, while
    // the label shows them all.
    EXPECT_STREQ(c->name, "Composite_21474836") << "cut to 18 characters";
    char label[40];
    EXPECT_STREQ(Cmpst_FormatLabel(c, label, sizeof label), "C2147483648: Composite_21474836");
    ASSERT_NE(Cmpst_GetOrCreateEntry(c, INT32_MAX), nullptr);
    // Appending uses the index after the highest one. With INT32_MAX taken there is none, so the
    // call answers -1 and leaves the single entry as it was.
    EXPECT_EQ(Cmpst_AppendEntry(c, nullptr, kCmpstDark, 0), -1);
    EXPECT_EQ(Cmpst_CountEntries(c), 1);
}

TEST_F(CompositeTest, SetEntryWithANameRenamesAndSetsThePlotFile)
{
    // The arguments after the workspace are composite, entry index, layer, polarity and name. The
    // composite is made on demand, even though no entry is named. The space becomes an underscore
    // in the name only; the plot file keeps it and gains ".gbr".
    ASSERT_TRUE(Cmpst_SetEntry(w_, 0, -2, -2, -2, "Top Film"));
    Composite* c = Cmpst_Find(list(), 0);
    EXPECT_STREQ(c->name, "Top_Film");
    EXPECT_STREQ(c->plotFile, "Top Film.gbr");
    EXPECT_EQ(c->first, nullptr) << "index -2 touches no entry";
    EXPECT_TRUE(App_IsModified(w_, kEditorCam));
}

TEST_F(CompositeTest, SetEntrySpecialValuesKeepWhatTheyName)
{
    Cmpst_SetEntry(w_, 0, 0, 3, -1, nullptr);
    CompositeEntry* e = Cmpst_FindEntry(Cmpst_Find(list(), 0), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->layer, f_.bottom);
    EXPECT_EQ(e->polarity, -1);
    Cmpst_SetEntry(w_, 0, 0, -2, 1, nullptr);
    EXPECT_EQ(e->layer, f_.bottom) << "layer -2 changes only the polarity";
    EXPECT_EQ(e->polarity, 1);
    // The polarity passed here differs from the stored 1 on purpose: if layer -1 let it through,
    // the check below would read -1.
    Cmpst_SetEntry(w_, 0, 0, -1, -1, nullptr);
    EXPECT_EQ(e->layer, nullptr) << "layer -1 keeps the entry without a layer";
    EXPECT_EQ(e->polarity, 1) << "and leaves the polarity";
    Cmpst_SetEntry(w_, 0, 1, 9, 1, nullptr);
    EXPECT_EQ(Layer_GetNumber(Cmpst_FindEntry(Cmpst_Find(list(), 0), 1)->layer), 9) << "a missing layer is made";
}

TEST_F(CompositeTest, LabelsParseToTheStoredNumber)
{
    // A label needs "C", digits and a colon directly after them. "C12:" answers 11, one below the
    // shown number; a missing colon, missing digits or a null label answers -1.
    struct Row {
        const char* label;
        int32_t number;
    } rows[] = {{"C12: Inner", 11}, {"C3:x", 2}, {"C12 Inner", -1}, {"C: none", -1}, {nullptr, -1}};
    for (const Row& r : rows) {
        // Starts at a value no row expects, which proves that the parser writes its output on
        // failure too, as -1.
        int32_t out = 99;
        EXPECT_EQ(Cmpst_ParseLabelNumber(r.label, &out), r.number) << (r.label ? r.label : "null");
        EXPECT_EQ(out, r.number);
    }
    char buffer[64];
    EXPECT_STREQ(Cmpst_FormatLabel(Cmpst_GetOrCreate(list(), 11), buffer, sizeof buffer), "C12: Composite_12");
}

TEST_F(CompositeTest, NamesReplaceControlCharactersAndAreCut)
{
    Composite* c = Cmpst_GetOrCreate(list(), 0);
    // The tab and the space each become an underscore and the hyphen stays. "a_b_c-" is 6
    // characters, so 12 digits fit before the cut at 18.
    Cmpst_SetName(c, "a\tb c-0123456789012345");
    EXPECT_STREQ(c->name, "a_b_c-012345678901");
}

// The service is a plain function pointer without room for a test object, so the calls are
// collected in a global. It outlives a single test and has to be cleared before use.
std::vector<int32_t> g_dropped;
void dropErrors(Workspace*, const Composite* c) { g_dropped.push_back(c->number); }

TEST_F(CompositeTest, DeletingACompositeDropsItsErrorsAndKeepsTheOthersNumbers)
{
    ModelServices& s = Model_Services();
    s.resetAll();
    s.dropCompositeErrors = dropErrors;
    g_dropped.clear();
    for (int n = 0; n < 3; ++n)
        Cmpst_GetOrCreate(list(), n);
    Cmpst_DeleteOp(w_, 2);
    // No composite 7 exists, so this must neither change the list nor report a drop; the recorded
    // calls hold just the 2. Deleting 2 also moves the tail back to 1.
    Cmpst_DeleteOp(w_, 7);
    EXPECT_EQ(g_dropped, std::vector<int32_t>{2});
    EXPECT_EQ(numbers(list()), "0 1 last 1");
}

TEST_F(CompositeTest, PolarityOperations)
{
    Composite* c = Cmpst_GetOrCreate(list(), 0);
    Cmpst_AppendEntry(c, f_.top, kCmpstDark, 0);
    Cmpst_AppendEntry(c, f_.inner, kCmpstClear, 1);
    EXPECT_TRUE(Cmpst_FirstLayerShows(c)) << "DARK on CLEAR shows";
    c->background = kCmpstDark;
    EXPECT_FALSE(Cmpst_FirstLayerShows(c));
    // Inversion is a flag that the Effective calls apply when they read: DARK reads as CLEAR, but
    // the stored polarity stays DARK. Cmpst_InvertEntries below rewrites the stored values
    // instead, which is why the first entry then holds CLEAR.
    Cmpst_SetInverted(c, 1);
    EXPECT_EQ(Cmpst_EffectiveBackground(c), kCmpstClear);
    EXPECT_EQ(Cmpst_EffectivePolarity(c, c->first), kCmpstClear);
    Cmpst_InvertEntries(list(), 0);
    EXPECT_EQ(c->first->polarity, kCmpstClear);
    EXPECT_EQ(c->last->polarity, kCmpstDark);
    // The entry is found by its layer number, with no composite given. Cmpst_NumberOfLayer answers
    // the other way round, with the number of the composite that holds the layer.
    Cmpst_SetValueOfLayer(list(), Layer_GetNumber(f_.inner), 7);
    EXPECT_EQ(c->last->value, 7);
    EXPECT_EQ(Cmpst_NumberOfLayer(list(), Layer_GetNumber(f_.inner)), 0);
}

TEST_F(CompositeTest, RemovingALayerRenumbersTheEntries)
{
    Composite* c = Cmpst_GetOrCreate(list(), 0);
    // Indexes may have gaps. The leading count stops at the first missing index, so 0, 4, 9 counts
    // 1. Removing the layer at 4 closes the gaps as well: the entry at 9 becomes 1 and the count
    // becomes 2.
    Cmpst_SetEntryLayer(c, 0, f_.top);
    Cmpst_SetEntryLayer(c, 4, f_.inner);
    Cmpst_SetEntryLayer(c, 9, f_.bottom);
    EXPECT_EQ(Cmpst_CountLeadingEntries(list(), 0), 1) << "index 1 is missing";
    Cmpst_RemoveLayer(list(), 0, f_.inner);
    EXPECT_EQ(Cmpst_IndexOfLayer(c, f_.bottom), 1);
    EXPECT_EQ(Cmpst_CountLeadingEntries(list(), 0), 2);
    // The answer is the number of the layer that was in the entry before the call.
    EXPECT_EQ(Cmpst_SetEntryLayer(c, 1, nullptr), Layer_GetNumber(f_.bottom)) << "none removes the entry";
    EXPECT_EQ(Cmpst_CountEntries(c), 1);
}

// A composite stacking one layer twice kept the second entry when the layer went, and the entry
// named the freed layer (a design file whose composites made a layer its layer table dropped).
TEST_F(CompositeTest, ALayerLeavesEveryEntryOfEveryCompositeWhenItIsDeleted)
{
    Layer* extra = Layer_GetOrCreate(w_->layers, 20);
    Composite* c = Cmpst_GetOrCreate(list(), 0);
    Composite* d = Cmpst_GetOrCreate(list(), 3);
    Cmpst_SetEntryLayer(c, 0, extra);
    Cmpst_SetEntryLayer(c, 1, f_.top);
    Cmpst_SetEntryLayer(c, 2, extra);
    Cmpst_SetEntryLayer(d, 0, extra);
    Cmpst_RemoveLayer(list(), 0, extra);
    EXPECT_EQ(Cmpst_CountEntries(c), 1) << "both entries of the layer go";
    EXPECT_EQ(Cmpst_IndexOfLayer(c, f_.top), 0);
    // Puts the layer back into the first composite, so that both hold it when it is deleted and
    // the deletion has to clear each of them.
    Cmpst_SetEntryLayer(c, 1, extra);
    Cmpst_SetEntryLayer(d, 4, f_.top);
    Cmpst_RemoveLayer(list(), 3, f_.bottom);
    EXPECT_EQ(Cmpst_IndexOfLayer(d, f_.top), 4) << "a layer the composite does not hold renumbers nothing";
    ASSERT_NE(Layer_Delete(w_, w_->layers, extra), extra);
    EXPECT_EQ(Cmpst_CountEntries(c), 1);
    EXPECT_EQ(Cmpst_CountEntries(d), 1) << "the deleted layer leaves the other composite too";
}

// A layer a polarity run of an imported file took gives its number up to a statement that names
// it: it moves above the highest number, in order, and stays in its composite. A layer that names
// a file, holds nothing, or is no entry of a composite keeps its number.
TEST_F(CompositeTest, ARunLayerMovesAsideForAStatementThatNamesItsNumber)
{
    // The first row meets all three conditions for a move. Each later row changes exactly one of
    // them, so a failure points at the condition that was missed.
    struct Row {
        const char* name;
        bool entry, file, data;
        bool moves;
    };
    const Row rows[] = {{"RunLayer", true, false, true, true},
                        {"NamesAFile", true, true, true, false},
                        {"HoldsNothing", true, false, false, false},
                        {"NoEntry", false, false, true, false}};
    for (const Row& r : rows) {
        Layer* layer = Layer_GetOrCreate(w_->layers, 7);
        ASSERT_NE(layer, nullptr);
        Composite* c = Cmpst_GetOrCreate(list(), 0);
        if (r.entry)
            Cmpst_AppendEntry(c, layer, kCmpstClear, 0);
        if (r.file)
            Layer_SetFileName(layer, "board.gbr");
        if (r.data) {
            SList* v = Node_NewList();
            Vtx_Append(v, 0, 0, 0);
            Vtx_Append(v, 12700, 0, 0);
            const DrawAttr attr{layer, -1, 0, 254};
            ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1), nullptr);
        }
        // Read before the move, because the new number is derived from it. If the highest is 7,
        // the layer gets number 8 and the message calls it layer 9.
        const int32_t highest = Layer_MaxNumber(w_->layers);
        UiResponder_Clear();
        const int32_t moved = Cmpst_MoveRunLayerAside(w_, 7, "next.gbr");
        const std::string said = "Layer 8 held a polarity run of a file read before (a layer of a composite that "
                                 "names no file of its own): the run moved to layer " +
                                 std::to_string(highest + 2) + ", and layer 8 takes next.gbr.";
        const std::vector<std::string> boxes = UiResponder_Boxes();
        // One comparison serves both outcomes: a moving row needs exactly one box with this text,
        // and for the other rows that must not be the case.
        EXPECT_EQ(boxes.size() == 1 && boxes[0].find(said) != std::string::npos, r.moves)
            << r.name << ": " << (boxes.empty() ? std::string("no box") : boxes[0]);
        EXPECT_EQ(moved, r.moves ? highest + 1 : -1) << r.name;
        EXPECT_EQ(Layer_GetNumber(layer), r.moves ? highest + 1 : 7) << r.name;
        EXPECT_EQ(Layer_Find(w_->layers, 7) == nullptr, r.moves) << r.name;
        // A layer that stayed is still the tail if 7 was already the highest number.
        EXPECT_EQ(w_->layers->tail == layer, r.moves || highest == 7) << r.name << ": the list stays in order";
        EXPECT_EQ(Cmpst_IndexOfLayer(c, layer) >= 0, r.entry) << r.name;
        // Clears the entry, the items and then the layer, so that the next row gets a fresh layer
        // 7 without the file name or data of this one.
        Cmpst_RemoveLayer(list(), 0, layer);
        Item_DeleteLayerItems(w_, layer->itemRefs);
        ASSERT_NE(Layer_Delete(w_, w_->layers, layer), layer) << r.name;
    }
    EXPECT_EQ(Cmpst_MoveRunLayerAside(w_, 99, "x.gbr"), -1) << "no layer of that number";
}

TEST_F(CompositeTest, FreeAndUsedNumbers)
{
    Cmpst_SetEntryLayer(Cmpst_GetOrCreate(list(), 0), 0, f_.top);
    Cmpst_GetOrCreate(list(), 1);
    Cmpst_SetEntryLayer(Cmpst_GetOrCreate(list(), 3), 0, f_.top);
    // A composite without entries counts as free, so 1 is answered ahead of 2, which does not
    // exist at all.
    EXPECT_EQ(Cmpst_FirstFreeNumber(list()), 1) << "composite 1 is empty";
    EXPECT_EQ(Cmpst_HighestUsedNumber(list()), 3);
    EXPECT_EQ(Cmpst_FirstNumber(list()), 0);
}

TEST_F(CompositeTest, CopyIntoReplacesTheTargetsEntries)
{
    Composite* a = Cmpst_GetOrCreate(list(), 0);
    Composite* b = Cmpst_GetOrCreate(list(), 1);
    Cmpst_AppendEntry(a, f_.top, kCmpstClear, 3);
    Cmpst_AppendEntry(b, f_.inner, kCmpstDark, 0);
    Cmpst_AppendEntry(b, f_.bottom, kCmpstDark, 0);
    Cmpst_SetSelected(a, 1);
    Cmpst_CopyInto(a, b);
    // The copy brings the source's name, value and selection along, so the second composite gives
    // up its own "Composite_2".
    EXPECT_STREQ(b->name, "Composite_1");
    EXPECT_EQ(Cmpst_CountEntries(b), 1);
    EXPECT_EQ(b->first->layer, f_.top);
    EXPECT_EQ(b->first->value, 3);
    EXPECT_TRUE(Cmpst_IsSelected(b));
}

TEST_F(CompositeTest, ShowLayersSwitchesOnTheCurrentCompositesLayers)
{
    Layer_SetState(f_.silk, kLayerDim);
    Composite* c = Cmpst_GetOrCreate(list(), 2);
    Cmpst_SetEntryLayer(c, 0, f_.bottom);
    Cmpst_SetEntryLayer(c, 1, f_.top);
    Cmpst_SetCurrentOp(w_, 2);
    Cmpst_ShowLayers(w_);
    EXPECT_EQ(Layer_GetState(f_.bottom), kLayerShown);
    EXPECT_EQ(Layer_GetState(f_.top), kLayerShown);
    EXPECT_EQ(Layer_GetState(f_.inner), kLayerHidden);
    EXPECT_EQ(Layer_GetState(f_.silk), kLayerDim) << "dimmed layers are left alone";
    EXPECT_EQ(w_->drawAttr->layer, f_.bottom) << "the first layer in index order becomes active";
    // The mode needs both this setting and a current composite; making -1 current ends it although
    // the setting stays on.
    w_->settings->compositeView = 1;
    EXPECT_TRUE(Cmpst_ModeActive(w_));
    Cmpst_SetCurrentOp(w_, -1);
    EXPECT_FALSE(Cmpst_ModeActive(w_));
}

} // namespace

namespace {

// Writes one line per composite: number, name, background and flags, then index=layer/polarity for
// each entry.
std::string composites(const CompositeList* list)
{
    std::string out;
    for (const Composite* c = list->first; c; c = c->next) {
        out += std::to_string(c->number) + " " + c->name + " " + std::to_string(c->background) + " " +
               std::to_string(c->flags) + ":";
        for (const CompositeEntry* e = c->first; e; e = e->next)
            out += " " + std::to_string(e->index) + "=" + std::to_string(Layer_GetNumber(e->layer)) + "/" +
                   std::to_string(e->polarity);
        out += "\n";
    }
    return out;
}

// A change of many composites at once is one journal entry: undo gives back every composite with
// its flags and entries, redo the changed list, twice over; the copies the journal held are freed
// (the fixture counts the design's memory).
TEST_F(CompositeTest, UndoAndRedoExchangeTheWholeList)
{
    Composite* c = Cmpst_GetOrCreate(list(), 1);
    Cmpst_SetName(c, "Films");
    Cmpst_SetEntryLayer(c, 0, f_.top);
    Cmpst_SetEntryLayer(c, 3, f_.bottom);
    Cmpst_SetMirrored(c, 1);
    const std::string before = composites(list());
    // Closes the step with the setup above, so that one undo goes back to this point and no
    // further. The list must be recorded before the first change, since that state is what undo
    // restores.
    Undo_EndStep(w_);
    ASSERT_EQ(Cmpst_RecordUndo(w_), 1);
    Cmpst_DeleteOp(w_, 1);
    Cmpst_SetEntry(w_, 4, 0, 2, -1, "New");
    const std::string after = composites(list());
    // Without a real difference between the two texts, the comparisons in the loop would prove
    // nothing.
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        Undo_UndoStep(w_);
        EXPECT_EQ(composites(list()), before);
        Undo_RedoStep(w_);
        EXPECT_EQ(composites(list()), after);
    }
    Undo_ResetJournals(w_);
}

} // namespace
