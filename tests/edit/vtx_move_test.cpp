// The vertex, segment and void editors behind the edit operations over a selection: vertex moves
// on a line's end and middle, on an outline and a void, a move that would break the polygon
// refused, and the deletes; each step undone and redone to the same design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/vtx_move.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"
#include "support/vertex_check.h"
#include "vtx_fixture.h"

namespace {

class VertexMoveTest : public VertexEditFixture {
protected:
    // Highlights the vertices and selects them with one item of the kind.
    void pick(int32_t kind, Item* object, Item* hole, const std::vector<int>& indexes)
    {
        SList* list = hole ? hole->poly.outline : Item_GetVertices(object);
        // Every index gets the mark, but the item below names at most two vertices. The mark is
        // or-ed in so that other flag bits survive.
        for (int i : indexes)
            VertexAt(list, i)->flag |= kVtxMark;
        // At least one index is required, since front() of an empty vector is undefined.
        Vertex* v = VertexAt(list, indexes.front());
        Vertex* second = indexes.size() > 1 ? VertexAt(list, indexes[1]) : nullptr;
        // The slots differ by kind: an item in a void carries polygon, void and vertex, while any
        // other carries the object and up to two vertices. A second index given with a void is
        // therefore marked but not named in the item.
        if (hole)
            SelList_Append(sel, SelList_NewItem(kind, items, object, hole, v));
        else
            SelList_Append(sel, SelList_NewItem(kind, items, object, v, second));
    }
};

struct MoveCase {
    const char* name;
    int target; // 0 line, 1 outline, 2 void
    int32_t kind;
    // Positions in the vertex list, where a closed ring repeats its first point as its last entry:
    // a square has indexes 0 to 4.
    std::vector<int> indexes;
    const char* expected;
};

class VertexMoveCases : public VertexMoveTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(VertexMoveCases, MovesTheHighlightedVerticesAndUndoRestoresThem)
{
    const MoveCase& c = GetParam();
    Item* object = c.target == 0 ? f.line : f.polygon;
    Item* hole = c.target == 2 ? voidItem : nullptr;
    SList* list = hole ? hole->poly.outline : Item_GetVertices(object);
    pick(c.kind, object, hole, c.indexes);
    EditSel_NormalizeForMove(sel);
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        // The offset behind every expected text of the table: the line's end 10000,5000 becomes
        // 11000,7000.
        Edit_SetMove(f.w, 1000, 2000);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
        EXPECT_EQ(VertexPointsText(list), c.expected);
        EXPECT_TRUE(VertexRingValid(list));
    });
}

// A ring stays closed only if its first and last entries move together, so index 0 alone turns
// 0,30000 into 1000,32000 at both ends of the expected text.
const MoveCase kMoveCases[] = {
    {"LineEnd", 0, kSelVertex, {2}, "0,0 10000,0 11000,7000"},
    {"LineMiddle", 0, kSelVertex, {1}, "0,0 11000,2000 10000,5000"},
    {"LineSegment", 0, kSelSegment, {0, 1}, "1000,2000 11000,2000 10000,5000"},
    {"OutlineVertex", 1, kSelPolyVertex, {2}, "0,30000 0,50000 21000,52000 20000,30000 0,30000"},
    {"OutlineFirstCarriesTheClosingVertex", 1, kSelPolyVertex, {0}, "1000,32000 0,50000 20000,50000 20000,30000 1000,32000"},
    {"VoidVertex", 2, kSelVoidVertex, {1}, "5000,35000 6000,42000 10000,40000 10000,35000 5000,35000"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VertexMoveCases, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns by angles other than quarter turns truncate: undo of several of them must bring back the
// old coordinates exactly (not turn back through doubles), and redo the turned ones.
struct TurnCase {
    const char* name;
    int target; // 0 line, 1 outline, 2 void
    int32_t kind;
    int index;
    double angle;
    GeomPoint centre;
};

class VertexTurnCases : public VertexMoveTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(VertexTurnCases, UndoOfRepeatedTurnsRestoresTheExactCoordinates)
{
    const TurnCase& c = GetParam();
    Item* object = c.target == 0 ? f.line : f.polygon;
    Item* hole = c.target == 2 ? voidItem : nullptr;
    pick(c.kind, object, hole, {c.index});
    EditSel_NormalizeForMove(sel);
    // dumps[0] is the design before any turn and dumps[i] the design after i turns, so both loops
    // below can index it by step.
    std::vector<std::string> dumps{VertexDumpWithoutHighlights(f.w)};
    for (int i = 0; i < 3; ++i) {
        Edit_SetRotation(f.w, c.centre.x, c.centre.y, c.angle);
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfRotate);
        dumps.push_back(VertexDumpWithoutHighlights(f.w));
        // A turn without effect would make the undo comparisons pass for nothing, so the test
        // stops here.
        ASSERT_NE(dumps.back(), dumps[dumps.size() - 2]) << "turn " << i << " changed nothing";
    }
    // Counting down from 3 to 1 compares the state after each undo with the dump one turn earlier;
    // stopping at 1 keeps i - 1 from wrapping below zero.
    for (size_t i = dumps.size() - 1; i > 0; --i) {
        Undo_UndoStep(f.w);
        std::string now = VertexDumpWithoutHighlights(f.w);
        EXPECT_EQ(now, dumps[i - 1]) << "undo " << i << "\n" << Dump_Diff(dumps[i - 1], now);
    }
    for (size_t i = 1; i < dumps.size(); ++i) {
        Undo_RedoStep(f.w);
        std::string now = VertexDumpWithoutHighlights(f.w);
        EXPECT_EQ(now, dumps[i]) << "redo " << i << "\n" << Dump_Diff(dumps[i], now);
    }
}

// The centres lie off the vertices, so the turned points are not whole: 10000,0 is 9997 from x =
// 3, and 9997 * cos 30 is about 8657.66. The quarter turn is the contrast, where nothing has to be
// truncated.
const TurnCase kTurnCases[] = {
    {"LineMiddleBy30", 0, kSelVertex, 1, 30.0, {3, -7}},
    {"LineEndBy45Point7", 0, kSelVertex, 2, 45.7, {3, -7}},
    {"OutlineFirstBy30", 1, kSelPolyVertex, 0, 30.0, {1001, 30003}},
    {"VoidVertexByMinus17", 2, kSelVoidVertex, 1, -17.0, {5503, 39007}},
    {"LineMiddleByAQuarterTurn", 0, kSelVertex, 1, 90.0, {3, -7}},
};

INSTANTIATE_TEST_SUITE_P(Cases, VertexTurnCases, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VertexMoveTest, TwoVerticesOfOneLineMoveTogetherAfterTheSelectionIsNormalised)
{
    pick(kSelVertex, f.line, nullptr, {0});
    pick(kSelVertex, f.line, nullptr, {2});
    EditSel_NormalizeForMove(sel);
    // Both picks name the same line, so normalising leaves one item for the two marked vertices.
    // The end then takes the offset once, 10000,5000 to 10010,5020; twice would give 10020,5040.
    EXPECT_EQ(SelList_Count(sel), 1);
    Edit_SetMove(f.w, 10, 20);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
    EXPECT_EQ(VertexPointsText(f.line->line.vertices), "10,20 10000,0 10010,5020");
}

TEST_F(VertexMoveTest, AMoveThatWouldBreakThePolygonIsRefusedAndTheDesignStays)
{
    // The void's corner (10000, 40000) moved past the outline's right edge at x = 20000.
    pick(kSelVoidVertex, f.polygon, voidItem, {2});
    const std::string before = VertexDumpWithoutHighlights(f.w);
    Edit_SetMove(f.w, 15000, 0);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
    EXPECT_EQ(VertexDumpWithoutHighlights(f.w), before);
    EXPECT_FALSE(UiResponder_Boxes().empty()) << "the validity error is reported";
    // An outline vertex pulled across the opposite edge makes the outline cross itself.
    SelList_Clear(sel);
    pick(kSelPolyVertex, f.polygon, nullptr, {1});
    // Vertex 1 goes from 0,50000 to 30000,40000. The edge from 0,30000 to it then passes x = 20000
    // at a height of about 36667, through the polygon's right edge.
    Edit_SetMove(f.w, 30000, -10000);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfMove);
    EXPECT_EQ(VertexDumpWithoutHighlights(f.w), before);
}

TEST_F(VertexMoveTest, DeletingASegmentInTheMiddleSplitsTheLineInTwo)
{
    Undo_SetTag(f.w, 0);
    SList* path = Node_NewList();
    // The height of -90000 is the key by which the loop below tells the pieces of this line from
    // the other lines in the list.
    for (GeomPoint p : {GeomPoint{0, -90000}, GeomPoint{1000, -90000}, GeomPoint{2000, -90000}, GeomPoint{3000, -90000}})
        Vtx_Append(path, p.x, p.y, 0);
    DrawAttr attr;
    Item_GetDrawAttr(f.line, &attr);
    Item* line = Item_CreateLine(f.w, items, path, &attr, nullptr, 1);
    Undo_SetTag(f.w, 1);
    pick(kSelSegment, line, nullptr, {1, 2});
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDeleteSegment);
        std::vector<std::string> parts;
        for (Item* i = Item_First(items); i; i = i->next)
            if (Item_GetKind(i) == kItemLine && Vtx_First(i->line.vertices)->y == -90000)
                parts.push_back(VertexPointsText(i->line.vertices));
        // Four vertices split two and two: the segment goes but both its ends stay. The comparison
        // also fixes the order of the pieces in the item list.
        EXPECT_EQ(parts, (std::vector<std::string>{"0,-90000 1000,-90000", "2000,-90000 3000,-90000"}));
    });
}

TEST_F(VertexMoveTest, DeletingTheFirstSegmentDropsTheFirstVertex)
{
    pick(kSelSegment, f.line, nullptr, {0, 1});
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDeleteSegment);
    // With the first segment gone, 0,0 would stand alone, so no second line is left for it.
    EXPECT_EQ(VertexPointsText(f.line->line.vertices), "10000,0 10000,5000");
}

TEST_F(VertexMoveTest, DeletingOutlineVerticesDownToTheMinimumIsRefused)
{
    pick(kSelPolyVertex, f.polygon, nullptr, {1});
    // The second mark is set without an item of its own. Taking both vertices from the five
    // entries would leave two corners and the closing point, which encloses no area.
    VertexAt(f.polygon->poly.outline, 2)->flag |= kVtxMark;
    const std::string before = VertexDumpWithoutHighlights(f.w);
    Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDeleteVertex);
    EXPECT_EQ(VertexDumpWithoutHighlights(f.w), before);
    EXPECT_FALSE(UiResponder_Boxes().empty());

    // Without a void in the way one corner of a square may go.
    SelList_Clear(sel);
    // pick passes items as the list that owns the object, so it has to be the plane's list before
    // the plane is picked.
    items = f.planes->objects;
    Item* plane = Item_First(items);
    pick(kSelPolyVertex, plane, nullptr, {2});
    Undo_ExpectRoundTrip(f.w, [&] { return VertexDumpWithoutHighlights(f.w); }, [&] {
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDeleteVertex);
        EXPECT_EQ(VertexPointsText(plane->poly.outline), "30000,-50000 30000,-40000 40000,-50000 30000,-50000");
    });
}

TEST_F(VertexMoveTest, DeletingACornerThatWouldUncoverTheVoidIsRefused)
{
    // Any corner of the square taken away leaves a triangle whose long edge meets the void.
    for (int corner = 0; corner < 4; ++corner) {
        SelList_Clear(sel);
        // A refused delete leaves the design alone, so the corner marked in the previous pass
        // would still be marked and two corners would be up for deletion.
        for (Vertex* v = Vtx_First(f.polygon->poly.outline); v; v = Vtx_Next(v))
            v->flag = 0;
        pick(kSelPolyVertex, f.polygon, nullptr, {corner});
        const std::string before = VertexDumpWithoutHighlights(f.w);
        // Without 0,50000 the long edge runs from 0,30000 to 20000,50000, straight along the
        // void's diagonal from 5000,35000 to 10000,40000. Without 20000,50000 it runs from 0,50000
        // to 20000,30000 and touches the void's corner 10000,40000.
        Xf_EditList(f.w, sel, Edit_CurrentTransform(f.w), kXfDrawNone, kXfDeleteVertex);
        EXPECT_EQ(VertexDumpWithoutHighlights(f.w), before) << "corner " << corner;
    }
}

} // namespace
