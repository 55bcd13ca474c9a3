// The manual order edits: every case of moving an element or a hit before or after another
// element or hit, first and last of a tool, and undo and redo of a move as one step.
#include "ncdata/nc_order.h"

#include <sstream>
#include <string>
#include <vector>

#include "model/list.h"
#include "model/sel_item.h"
#include "nc_design_fixture.h"

namespace {

// A layout: elements "type/tool" separated by spaces; drill paths and mill paths carry ":" and
// their hits' x in thousands, other elements "@" and their x in thousands ("2/1:1,2 4/1@9").
void build(Layer* layer, const std::string& layout)
{
    std::istringstream in(layout);
    std::string word;
    while (in >> word) {
        // std::stoi stops at the first character that is not a digit, so "2/1:1,2" gives type 2,
        // and the text after the slash gives tool 1.
        const int32_t type = std::stoi(word), tool = std::stoi(word.substr(word.find('/') + 1));
        NcElement* e = Nc_AppendElement(layer, Nc_NewElement(type, tool, 0));
        // Each word needs one of the two marks: the position found here both splits off the x
        // values and decides below between hits and a body value.
        const size_t at = word.find_first_of(":@");
        std::istringstream xs(word.substr(at + 1));
        std::string x;
        while (std::getline(xs, x, ','))
            if (word[at] == ':')
                Nc_AddPoint(e, kNcHit, std::stoi(x) * 1000, 0);
            else
                e->values.body[0] = std::stoi(x) * 1000;
    }
}

// Writes a layer in the notation build reads, so a test can compare whole layouts as strings. The
// division by 1000 drops remainders, which is why layouts use whole thousands.
std::string layout(const Layer* layer)
{
    std::string out;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        out += out.empty() ? "" : " ";
        out += std::to_string(e->type) + "/" + std::to_string(e->tool);
        // A path that has lost its last hit would come out with "@" instead of ":", so an emptied
        // element left in the list shows up as a difference.
        if (e->points->head && e->type != kNcDrillSlot) {
            out += ":";
            for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                out += std::to_string(p->x / 1000) + (p->next ? "," : "");
        } else {
            out += "@" + std::to_string(e->values.body[0] / 1000);
        }
    }
    return out;
}

// "h5": the hit at x 5,000; "e2": the third element as a whole.
SelItem* item(Layer* layer, const std::string& name)
{
    // Elements are counted from 0, but hits are found by their x across the whole layer. The x
    // values of hits in one layout must therefore differ, or the first match is taken.
    const int n = std::stoi(name.substr(1));
    int index = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next, ++index) {
        if (name[0] == 'e' && index == n)
            return SelList_NewItem(45, layer, e, nullptr, nullptr);
        for (auto* p = static_cast<NcPoint*>(e->points->head); name[0] == 'h' && p; p = p->next)
            if (p->x == n * 1000)
                return SelList_NewItem(46, layer, e, p, nullptr);
    }
    // A name that fits nothing gives a null item, so a slip in a table row shows up as a move that
    // changes nothing.
    return nullptr;
}

// Gives each test one layer filled from a layout string, with the journal started on it, and a
// move that looks up its items by name.
class NcOrderTest : public NcJournalTest<> {
protected:
    Layer* layer(const std::string& text)
    {
        // The layer is made once per test and reused, and build appends to it. A caller that asks
        // for a second layout must first free the elements of the one before.
        if (!layer_)
            layer_ = NcTest_AddNcLayer(w_, 0, {10000, 20000});
        build(layer_, text);
        // Started after the elements are in place, so building the layout is not a step that could
        // be undone.
        startJournal();
        return layer_;
    }
    // The items' free list counts in the data total.
    void freeOwnRecords() override { SelList_ReleasePool(); }
    Layer* layer_ = nullptr;
    int move(Layer* l, const std::string& held, const std::string& target, bool before)
    {
        // Both items are looked up before the edit, so "e1" means the element at index 1 of the
        // old layout even when the move shifts it.
        SelItem* h = item(l, held);
        SelItem* t = item(l, target);
        const int changed = before ? NcEd_MoveBefore(w_, h, t) : NcEd_MoveAfter(w_, h, t);
        SelList_ReleaseItem(h);
        SelList_ReleaseItem(t);
        return changed;
    }
};

// One move: the held item goes before or after the target, and both names refer to the layout in
// "before".
struct MoveRow {
    const char* what;
    const char* before;
    const char* held;
    const char* target;
    bool insertBefore;
    const char* after; // "" when nothing changes
};

TEST_F(NcOrderTest, MovesFollowTheRulesOfEachCase)
{
    // Two elements are alike when type and tool agree, so 2/1 and 3/1 are not. In these rows an
    // element or a split's rest joins an alike element that follows it, not one in front: "2/1:1,2
    // 4/1@9" with h1 moved before e1 gives 2/1:2 and a separate 2/1:1. In the last row h1 goes
    // before h6, which cuts 3/1:5,6,7 after 5; the rest 6,7 then goes to the front of 3/1:8,
    // giving 3/1:6,7,8.
    const MoveRow rows[] = {
        {"element before element", "4/1@1 4/1@2 4/1@3", "e2", "e0", true, "4/1@3 4/1@1 4/1@2"},
        {"element after element", "4/1@1 4/1@2 4/1@3", "e0", "e2", false, "4/1@2 4/1@3 4/1@1"},
        {"before the element that follows: already there", "5/1@1 5/1@2", "e0", "e1", true, ""},
        {"after the element before it: already there", "5/1@1 5/1@2", "e1", "e0", false, ""},
        {"the element itself", "5/1@1 5/1@2", "e1", "e1", true, ""},
        {"element before a middle hit: the hits before it split off", "2/1:1,2,3 4/1@9", "e1", "h2", true,
         "2/1:1 4/1@9 2/1:2,3"},
        {"element before the first hit: no split", "2/1:1,2,3 4/1@9", "e1", "h1", true, "4/1@9 2/1:1,2,3"},
        {"element after a middle hit: the rest into a new element", "2/1:1,2,3 4/1@9", "e1", "h2", false,
         "2/1:1,2 4/1@9 2/1:3"},
        {"element after a middle hit: the rest to the front of an alike one", "2/1:1,2,3 4/1@9 2/1:7", "e1", "h2",
         false, "2/1:1,2 4/1@9 2/1:3,7"},
        {"element after the last hit it follows: already there", "2/1:1,2,3 4/1@9", "e1", "h3", false, ""},
        {"element after the last hit: no split", "4/1@9 2/1:1,2,3", "e0", "h3", false, "2/1:1,2,3 4/1@9"},
        {"hit before an unlike element: an element of its own", "2/1:1,2 4/1@9", "h1", "e1", true,
         "2/1:2 2/1:1 4/1@9"},
        {"hit after an element followed by an alike one: its first hit", "2/1:1,2 4/1@9 2/1:5", "h1", "e1", false,
         "2/1:2 4/1@9 2/1:1,5"},
        {"hit after an element followed by an unlike one", "2/1:1,2 4/1@9 3/1:5", "h1", "e1", false,
         "2/1:2 4/1@9 2/1:1 3/1:5"},
        {"hit before a hit of the same path", "2/1:1,2,3", "h3", "h1", true, "2/1:3,1,2"},
        {"hit after a hit of the same path", "2/1:1,2,3", "h1", "h2", false, "2/1:2,1,3"},
        {"hit before the hit it precedes: already there", "2/1:1,2,3", "h1", "h2", true, ""},
        {"hit into an alike path", "2/1:1,2 4/1@9 2/1:5,6", "h1", "h6", true, "2/1:2 4/1@9 2/1:5,1,6"},
        {"the hit itself", "2/1:1,2", "h1", "h1", false, ""},
        {"hit before the first hit of an unlike path", "2/1:1,2 3/1:5,6", "h1", "h5", true, "2/1:2 2/1:1 3/1:5,6"},
        {"hit before a middle hit of an unlike path: split around it", "2/1:1,2 3/1:5,6,7", "h1", "h6", true,
         "2/1:2 3/1:5 2/1:1 3/1:6,7"},
        {"hit after a middle hit of an unlike path: split around it", "2/1:1,2 3/1:5,6,7", "h1", "h6", false,
         "2/1:2 3/1:5,6 2/1:1 3/1:7"},
        {"hit after the last hit of an unlike path: no further element", "2/1:1,2 3/1:5,6", "h1", "h6", false,
         "2/1:2 3/1:5,6 2/1:1"},
        {"the last hit leaves: its path is deleted", "2/1:1 4/1@9", "h1", "e1", false, "4/1@9 2/1:1"},
        {"the split's rest to the front of the alike element after", "3/1:5,6,7 3/1:8 2/1:1,2", "h1", "h6", true,
         "3/1:5 2/1:1 3/1:6,7,8 2/1:2"},
    };
    for (const MoveRow& r : rows) {
        Layer* l = layer(r.before);
        const int changed = move(l, r.held, r.target, r.insertBefore);
        // An empty expectation means the layout must come out exactly as it went in.
        const std::string expected = *r.after ? r.after : r.before;
        EXPECT_EQ(layout(l), expected) << r.what;
        EXPECT_EQ(changed, *r.after ? 1 : 0) << r.what;
        // A move that changes nothing must not leave an empty step behind, or the user's next undo
        // would seem to do nothing.
        EXPECT_EQ(Undo_CanUndo(w_), *r.after ? 1 : 0) << r.what << ": one step or none";
        if (*r.after) {
            // One undo has to bring back the whole layout, however many splits, joins and
            // deletions the move needed; redo then has to repeat them all.
            Undo_UndoStep(w_);
            EXPECT_EQ(layout(l), r.before) << r.what << ": undone";
            Undo_RedoStep(w_);
            EXPECT_EQ(layout(l), expected) << r.what << ": redone";
        }
        // The journal is emptied while the elements its entries refer to still exist. After both
        // calls the next row starts with an empty layer and no steps.
        Undo_ResetJournals(w_);
        Nc_FreeElementList(w_, l, &l->ncElements);
    }
}

// One move to an end of the tool's order: first is 1 for the front and 0 for the back, and kind is
// 3 for the drill rows and 2 for the mill rows.
struct EndRow {
    const char* what;
    const char* before;
    const char* item;
    int first;
    int kind;
    const char* after;
};

TEST_F(NcOrderTest, FirstAndLastOfTheTool)
{
    // The ends are searched among elements of the item's own tool and kind. With "2/2:7 2/1:1
    // 2/1:3" the hit at 3 goes before the one at 1 and not before 7, which belongs to tool 2. With
    // kind 2, 5/1@3 goes before 5/1@1, and the drill path 2/1:4 keeps its place between the mill
    // elements. A hit joins the path that holds the end: h5 gives 2/1:5,1,2.
    const EndRow rows[] = {
        {"a hit becomes the tool's first", "2/1:1,2 4/1@9 2/1:5,6", "h5", 1, 3, "2/1:5,1,2 4/1@9 2/1:6"},
        {"the first hit already", "2/1:1,2 4/1@9 2/1:5,6", "h1", 1, 3, ""},
        {"a hit becomes the tool's last", "2/1:1,2 4/1@9 2/1:5,6", "h1", 0, 3, "2/1:2 4/1@9 2/1:5,6,1"},
        {"the last hit already", "2/1:1,2 4/1@9 2/1:5,6", "h6", 0, 3, ""},
        {"a text before the first path's first hit", "2/1:1,2 4/1@9 2/1:5,6", "e1", 1, 3, "4/1@9 2/1:1,2 2/1:5,6"},
        {"other tools do not count", "2/2:7 2/1:1 2/1:3", "h3", 1, 3, "2/2:7 2/1:3,1"},
        {"mill elements by the mill kind, drill ones passed over", "5/1@1 2/1:4 5/1@2 5/1@3", "e3", 1, 2,
         "5/1@3 5/1@1 2/1:4 5/1@2"},
        {"the last mill element already", "5/1@1 5/1@2 2/1:4", "e1", 0, 2, ""},
    };
    for (const EndRow& r : rows) {
        Layer* l = layer(r.before);
        SelItem* i = item(l, r.item);
        const int changed = NcEd_MoveToFirstOrLast(w_, i, r.first, r.kind);
        SelList_ReleaseItem(i);
        EXPECT_EQ(layout(l), *r.after ? r.after : r.before) << r.what;
        EXPECT_EQ(changed, *r.after ? 1 : 0) << r.what;
        Undo_ResetJournals(w_);
        Nc_FreeElementList(w_, l, &l->ncElements);
    }
}

TEST_F(NcOrderTest, ItemsOfOtherKindsMoveNothing)
{
    Layer* l = layer("2/1:1,2");
    SelItem* hit = item(l, "h1");
    // This item points at a valid element and differs from a usable one in its kind number, 1
    // instead of 45 or 46, so it is the kind that has to be checked.
    SelItem* other = SelList_NewItem(1, l, Nc_FirstElement(l->ncElements), nullptr, nullptr);
    EXPECT_EQ(NcEd_MoveBefore(w_, other, hit), 0);
    // A missing target is refused in the same way as a wrong kind, with 0 and no change.
    EXPECT_EQ(NcEd_MoveAfter(w_, hit, nullptr), 0);
    EXPECT_EQ(NcEd_MoveToFirstOrLast(w_, other, 1, 3), 0);
    SelList_ReleaseItem(hit);
    SelList_ReleaseItem(other);
    EXPECT_EQ(layout(l), "2/1:1,2");
}

// Seventeen moves: the oldest step leaves the journal (16 steps at most) and its entries free what
// they saved, never the records, which the design still holds.
TEST_F(NcOrderTest, StepsLeavingTheJournalFreeNoRecord)
{
    // The passes take turns at splitting and emptying paths. The first puts hit 1 before hit 6 and
    // gives 2/1:2 3/1:5 2/1:1 3/1:6,7. The second takes hit 5 after hit 1, which leaves its old
    // path without hits, so that element is deleted while the journal still has to be able to
    // bring it back.
    Layer* l = layer("2/1:1,2 3/1:5,6,7");
    for (int i = 0; i < 17; ++i)
        move(l, i % 2 ? "h5" : "h1", i % 2 ? "h1" : "h6", i % 2 == 0);
    EXPECT_FALSE(layout(l).empty());
    for (int i = 0; i < 16; ++i)
        Undo_UndoStep(w_);
    // The sixteen undos use up every step kept; the first move can no longer be undone.
    EXPECT_FALSE(Undo_CanUndo(w_));
}

} // namespace
