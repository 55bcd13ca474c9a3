// Vertex and segment editing: what the selection items name, the normalisation before a move, the
// deletion of highlighted vertices and the vertex added on a segment, each undone and redone to
// the same design.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "edit/shape/vtx_edit.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/vertex_check.h"
#include "support/undo_round_trip.h"

namespace {

// The highlight bit is selection state, not design: journal replays clear it as they please.
std::string unmarkedDump(Workspace* w)
{
    // The dump needs a name of its own: the regex iterator keeps pointing into this string, so it
    // has to outlive the loop.
    std::string dump = Dump_Design(w);
    std::string out;
    std::regex flag(",f([0-9]+)");
    std::sregex_iterator it(dump.begin(), dump.end(), flag), end;
    size_t at = 0;
    for (; it != end; ++it) {
        out += dump.substr(at, it->position() - at);
        // Masking with 0x7f drops the highlight bit and keeps the other flags. A field left at
        // zero vanishes altogether, so ",f128" becomes nothing, while ",f129" becomes ",f1".
        int value = std::stoi((*it)[1]) & 0x7f;
        if (value)
            out += ",f" + std::to_string(value);
        // The next copy starts just behind this match; whatever follows the last match is added by
        // the return.
        at = it->position() + it->length();
    }
    return out + dump.substr(at);
}

// Sets the bit straight on the vertices, past the journal, and leaves their other flags alone. The
// indexes count from the list's first vertex.
void highlight(const SList* list, const std::vector<int>& indexes)
{
    for (int i : indexes)
        VertexAt(list, i)->flag |= kVtxMark;
}

// Builds a new fixture design for each test and keeps shortcuts to the parts the tests edit: the
// design's item list, the polygon and the polygon's first void.
class VertexEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        items = Dsn_Of(f.w)->items;
        voidItem = Item_First(f.polygon->poly.voids);
        // A fatal failure here makes gtest skip the test body, so the tests can use voidItem
        // without checking it; TearDown still runs.
        ASSERT_NE(voidItem, nullptr);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f);
        SelList_ReleasePool();
    }
    SList* outline() const { return f.polygon->poly.outline; }
    SList* voidOutline() const { return voidItem->poly.outline; }

    FixtureDesign f;
    SList* items = nullptr;
    Item* voidItem = nullptr;
};

TEST_F(VertexEditTest, EachVertexKindNamesItsObjectVoidAndVertexList)
{
    Vertex* lineVertex = VertexAt(f.line->line.vertices, 1);
    Vertex* outlineVertex = VertexAt(outline(), 2);
    Vertex* voidVertex = VertexAt(voidOutline(), 3);
    struct Case {
        // The kind decides what the four words mean. Line and outline kinds hold list, object,
        // vertex and, for a segment, the next vertex. Void kinds need the third word for the void,
        // so a void segment names just its first vertex. A pin starts with its component instead
        // of a list.
        int32_t kind;
        void* words[4];
        int result;
        Item* object;
        Item* voidItem;
        SList* vertices;
        Vertex* vertex;
    } cases[] = {
        {kSelObject, {items, f.polygon}, 1, f.polygon, nullptr, nullptr, nullptr},
        {kSelVertex, {items, f.line, lineVertex}, 1, f.line, nullptr, f.line->line.vertices, lineVertex},
        {kSelSegment, {items, f.line, lineVertex, Vtx_Next(lineVertex)}, 1, f.line, nullptr, f.line->line.vertices,
         lineVertex},
        {kSelPolyVertex, {items, f.polygon, outlineVertex}, 1, f.polygon, nullptr, outline(), outlineVertex},
        {kSelPolySegment, {items, f.polygon, outlineVertex, Vtx_Next(outlineVertex)}, 1, f.polygon, nullptr, outline(),
         outlineVertex},
        {kSelVoidVertex, {items, f.polygon, voidItem, voidVertex}, 1, f.polygon, voidItem, voidOutline(), voidVertex},
        {kSelVoidSegment, {items, f.polygon, voidItem, voidVertex}, 1, f.polygon, voidItem, voidOutline(), voidVertex},
        {kSelVoid, {items, f.polygon, voidItem}, 1, f.polygon, voidItem, voidOutline(), nullptr},
        {kSelPin, {f.r1, f.r1->pins->first}, 0, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SelItem* item = SelList_NewItem(c.kind, c.words[0], c.words[1], c.words[2], c.words[3]);
        // A segment resolves to its first vertex, and a whole object to no vertex list at all. For
        // the pin the result is 0 and the parts are expected to be null too.
        VtxParts p;
        EXPECT_EQ(EditSel_VertexParts(item, &p), c.result) << "kind " << c.kind;
        EXPECT_EQ(p.object, c.object) << "kind " << c.kind;
        EXPECT_EQ(p.voidItem, c.voidItem) << "kind " << c.kind;
        EXPECT_EQ(p.vertices, c.vertices) << "kind " << c.kind;
        EXPECT_EQ(p.vertex, c.vertex) << "kind " << c.kind;
        // A polygon selected as a whole counts as a polygon part as well, not just its vertices,
        // segments and voids.
        EXPECT_EQ(EditSel_IsPolygonPart(item), c.object == f.polygon) << "kind " << c.kind;
        SelList_ReleaseItem(item);
    }
    EXPECT_EQ(EditSel_VertexParts(nullptr, nullptr), 0);
}

// The eleven items shrink to five. The pin, refdes and node of r1 go because r1 itself is
// selected, whether they stand next to it or at the end of the list. Of the two items on the line,
// on the outline and on the void, one each remains, and it has become a vertex item.
TEST_F(VertexEditTest, NormalisingKeepsOneItemPerLineOutlineAndVoidAndDropsPartsOfSelectedComponents)
{
    SelList* s = SelList_NewList();
    Vertex* l0 = VertexAt(f.line->line.vertices, 0);
    Vertex* o1 = VertexAt(outline(), 1);
    Vertex* v1 = VertexAt(voidOutline(), 1);
    SelList_Append(s, SelList_NewItem(kSelComponent, f.r1, nullptr, nullptr, nullptr));
    SelList_Append(s, SelList_NewItem(kSelSegment, items, f.line, l0, Vtx_Next(l0)));
    SelList_Append(s, SelList_NewItem(kSelPin, f.r1, f.r1->pins->first, nullptr, nullptr));
    SelList_Append(s, SelList_NewItem(kSelVertex, items, f.line, VertexAt(f.line->line.vertices, 2), nullptr));
    SelList_Append(s, SelList_NewItem(kSelPolySegment, items, f.polygon, o1, Vtx_Next(o1)));
    SelList_Append(s, SelList_NewItem(kSelRefdes, f.r1, Item_First(f.r1->refdesTexts), nullptr, nullptr));
    SelList_Append(s, SelList_NewItem(kSelPolyVertex, items, f.polygon, VertexAt(outline(), 3), nullptr));
    SelList_Append(s, SelList_NewItem(kSelVoidSegment, items, f.polygon, voidItem, v1));
    SelList_Append(s, SelList_NewItem(kSelVoidVertex, items, f.polygon, voidItem, VertexAt(voidOutline(), 2)));
    SelList_Append(s, SelList_NewItem(kSelPin, f.r2, f.r2->pins->first, nullptr, nullptr));
    SelList_Append(s, SelList_NewItem(kSelCompNode, f.r1, nullptr, nullptr, nullptr));

    // Works on the list in place, so the test still owns it and frees it at the end.
    EditSel_NormalizeForMove(s);

    std::vector<int32_t> kinds;
    for (SelItem* i = s->first; i; i = i->next)
        kinds.push_back(i->kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{kSelComponent, kSelVertex, kSelPolyVertex, kSelVoidVertex, kSelPin}));
    SelItem* voidVertexItem = s->first->next->next->next;
    // The void segment at vertex 1 came before the void vertex at 2, so finding v1 here shows that
    // the earlier item is the one kept.
    EXPECT_EQ(voidVertexItem->data[3], v1) << "a void segment keeps its first vertex as the vertex";
    EXPECT_EQ(s->first->next->next->next->next->data[0], f.r2) << "a pin of an unselected component stays";
    SelList_FreeList(s);
}

// One deletion: the indexes refer to the list as it is before anything is removed. The name
// becomes the end of the gtest name, so it must be unique and free of spaces.
struct DeleteCase {
    const char* name;
    int target; // 0 line, 1 outline, 2 void
    std::vector<int> highlighted;
    const char* expected; // the list's points after the delete; "" when the object is gone
};

// Adds just the parameter interface, because the fixture already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class DeleteHighlightedTest : public VertexEditTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteHighlightedTest, DeletesTheHighlightedVerticesAndUndoRestoresTheDesign)
{
    const DeleteCase& c = GetParam();
    // For a void the object is still the polygon; the hole and the list tell the edit which ring
    // to work on.
    Item* object = c.target == 0 ? f.line : f.polygon;
    Item* hole = c.target == 2 ? voidItem : nullptr;
    SList* list = c.target == 0 ? f.line->line.vertices : (hole ? voidOutline() : outline());
    Undo_ExpectRoundTrip(f.w, [&] { return unmarkedDump(f.w); }, [&] {
        highlight(list, c.highlighted);
        EXPECT_EQ(Edit_VtxDeleteHighlighted(f.w, items, object, hole, list), 1);
        // When the object is expected to be gone, its vertex list went with it, so the list is not
        // read.
        if (*c.expected) {
            EXPECT_EQ(VertexPointsText(list), c.expected);
            EXPECT_TRUE(VertexRingValid(list));
        }
    });
}

// Outlines and voids are closed rings whose last vertex repeats the first: four corners make five
// vertices. Deleting vertex 0 of the outline therefore also has to move the closing vertex, from
// 0,30000 to 0,50000. Marking both 0 and 4 on the void removes the one corner they share. A line
// has no closing vertex, so marking two of its three leaves one, and the line is deleted.
const DeleteCase kDeleteCases[] = {
    {"LineMiddle", 0, {1}, "0,0 10000,5000"},
    {"LineEnd", 0, {2}, "0,0 10000,0"},
    {"LineFirstKeepsItsLastVertex", 0, {0}, "10000,0 10000,5000"},
    {"LineDownToOneVertexIsDeleted", 0, {0, 1}, ""},
    {"OutlineMiddle", 1, {2}, "0,30000 0,50000 20000,30000 0,30000"},
    {"OutlineFirstCarriesTheClosingVertex", 1, {0}, "0,50000 20000,50000 20000,30000 0,50000"},
    {"OutlineSegment", 1, {1, 2}, "0,30000 20000,30000 0,30000"},
    {"VoidMiddle", 2, {1}, "5000,35000 10000,40000 10000,35000 5000,35000"},
    {"VoidFirstCarriesTheClosingVertex", 2, {0, 4}, "5000,40000 10000,40000 10000,35000 5000,40000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeleteHighlightedTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VertexEditTest, DeletingALineDownToOneVertexRemovesTheLineFromTheDesign)
{
    SList* list = f.line->line.vertices;
    highlight(list, {0, 1});
    Edit_VtxDeleteHighlighted(f.w, items, f.line, nullptr, list);
    // The deleted line's address is just compared, never followed.
    for (Item* i = Item_First(items); i; i = i->next)
        EXPECT_NE(i, f.line);
}

TEST_F(VertexEditTest, APolygonLeftWithOneVertexGoesWithItsEmptiedNetAndUndoBringsBothBack)
{
    // The plane has to be its net's only object; with a second one the net would not be emptied
    // and the test would prove nothing.
    Item* plane = Item_First(f.planes->objects);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->next, nullptr) << "the net's only object";
    Undo_ExpectRoundTrip(f.w, [&] { return unmarkedDump(f.w); }, [&] {
        highlight(plane->poly.outline, {0, 1, 2, 3});
        // The list passed is the net's own object list, where this polygon lives, not the design's
        // items. Four marked vertices leave one, too few for a polygon.
        Edit_VtxDeleteHighlighted(f.w, f.planes->objects, plane, nullptr, plane->poly.outline);
        for (Net* n = Net_DesignList(f.w)->head; n; n = n->next)
            EXPECT_NE(n, f.planes) << "the emptied net is deleted";
    });
}

// One split: target counts as in DeleteCase, and the points lie on the segment they split. The new
// vertex goes right behind the segment's first one, so newIndex is segment + 1.
struct AddCase {
    const char* name;
    int target;
    int segment; // index of the segment's first vertex
    GeomPoint at;
    const char* expected;
    int newIndex;
};

class AddVertexTest : public VertexEditTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddVertexTest, SplitsTheSegmentAndTheItemNamesTheNewVertex)
{
    const AddCase& c = GetParam();
    SList* list = c.target == 0 ? f.line->line.vertices : (c.target == 2 ? voidOutline() : outline());
    Item* object = c.target == 0 ? f.line : f.polygon;
    Vertex* first = VertexAt(list, c.segment);
    // The item is built in the layout of its kind: the void goes in the third word and pushes the
    // segment's first vertex to the fourth.
    SelItem* item = c.target == 0 ? SelList_NewItem(kSelSegment, items, object, first, Vtx_Next(first))
                    : c.target == 1 ? SelList_NewItem(kSelPolySegment, items, object, first, Vtx_Next(first))
                                    : SelList_NewItem(kSelVoidSegment, items, object, voidItem, first);
    // Both ends start out highlighted so that the edit has marks to take away. The dumps compared
    // by the round trip leave the bit out, so it cannot upset them.
    first->flag |= kVtxMark;
    Vtx_Next(first)->flag |= kVtxMark;
    Undo_ExpectRoundTrip(f.w, [&] { return unmarkedDump(f.w); }, [&] {
        EXPECT_EQ(Edit_AddVertexOnSegment(f.w, item, c.at), 1);
        EXPECT_EQ(VertexPointsText(list), c.expected);
        EXPECT_TRUE(VertexRingValid(list));
        // The edit rewrites the caller's item in place, from a segment kind to the matching vertex
        // kind, so the same item is read again here.
        VtxParts p;
        ASSERT_EQ(EditSel_VertexParts(item, &p), 1);
        EXPECT_EQ(item->kind, c.target == 0 ? kSelVertex : c.target == 1 ? kSelPolyVertex : kSelVoidVertex);
        EXPECT_EQ(p.vertex, VertexAt(list, c.newIndex));
        EXPECT_TRUE(p.vertex->flag & kVtxMark) << "the new vertex is highlighted";
        EXPECT_FALSE(first->flag & kVtxMark) << "the segment's ends lose their highlight";
    });
    SelList_ReleaseItem(item);
}

// The closing segment runs from vertex 3 to the repeated first point at index 4. Splitting it puts
// 9000,30000 at index 4 and moves the closing vertex to 5, so the ring stays closed.
const AddCase kAddCases[] = {
    {"LineFirstSegment", 0, 0, {4000, 0}, "0,0 4000,0 10000,0 10000,5000", 1},
    {"LineLastSegment", 0, 1, {10000, 2000}, "0,0 10000,0 10000,2000 10000,5000", 2},
    {"OutlineSegment", 1, 1, {8000, 50000}, "0,30000 0,50000 8000,50000 20000,50000 20000,30000 0,30000", 2},
    {"OutlineClosingSegment", 1, 3, {9000, 30000}, "0,30000 0,50000 20000,50000 20000,30000 9000,30000 0,30000",
     4},
    {"VoidSegment", 2, 0, {5000, 37000}, "5000,35000 5000,37000 5000,40000 10000,40000 10000,35000 5000,35000", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddVertexTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A vertex item is refused with 0, and neither the design nor the item's kind changes.
TEST_F(VertexEditTest, AddingOnAnItemThatIsNoSegmentChangesNothing)
{
    SelItem* item = SelList_NewItem(kSelPolyVertex, items, f.polygon, VertexAt(outline(), 1), nullptr);
    std::string before = unmarkedDump(f.w);
    EXPECT_EQ(Edit_AddVertexOnSegment(f.w, item, GeomPoint{1, 1}), 0);
    EXPECT_EQ(unmarkedDump(f.w), before);
    EXPECT_EQ(item->kind, kSelPolyVertex);
    SelList_ReleaseItem(item);
}

// The trial works on a copy of the polygon held in the trial's own list. The copy's item finds its
// void and vertex by position, so vertex 2 of the void is again vertex 2.
TEST_F(VertexEditTest, TrialCopyNamesTheSameVoidAndVertexOfTheCopy)
{
    Vertex* v = VertexAt(voidOutline(), 2);
    v->flag |= kVtxMark;
    SelItem* item = SelList_NewItem(kSelVoidVertex, items, f.polygon, voidItem, v);
    std::string before = unmarkedDump(f.w);
    // Counted before the copy is made, so that an entry left by either the copying or the release
    // would show up as a difference.
    const int entries = Undo_JournalInfo(f.w, 0).undoEntries;
    VtxTrial trial;
    ASSERT_EQ(EditSel_CopyForTrial(f.w, item, &trial), 1);
    ASSERT_NE(trial.item, nullptr);
    VtxParts p;
    ASSERT_EQ(EditSel_VertexParts(trial.item, &p), 1);
    EXPECT_NE(p.object, f.polygon);
    EXPECT_EQ(p.objectList, trial.list);
    EXPECT_EQ(VertexPointsText(p.vertices), VertexPointsText(voidOutline()));
    EXPECT_EQ(p.vertex, VertexAt(p.vertices, 2));
    EXPECT_TRUE(p.vertex->flag & kVtxMark) << "the copy keeps the highlight the trial edits by";
    // The trial goes before the dump is compared, so the check covers the copy and its release
    // together.
    Edit_ReleaseTrial(f.w, &trial);
    EXPECT_EQ(unmarkedDump(f.w), before);
    EXPECT_EQ(Undo_JournalInfo(f.w, 0).undoEntries, entries) << "nothing of the copy is journalled";
    SelList_ReleaseItem(item);

    SelItem* line = SelList_NewItem(kSelVertex, items, f.line, VertexAt(f.line->line.vertices, 0), nullptr);
    // Success with a null item is a valid answer: a line is not copied, so callers have to check
    // trial.item before they use it.
    ASSERT_EQ(EditSel_CopyForTrial(f.w, line, &trial), 1) << "no polygon part: nothing to copy";
    EXPECT_EQ(trial.item, nullptr);
    SelList_ReleaseItem(line);
}

} // namespace
