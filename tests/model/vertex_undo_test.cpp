// Vertex edits inside items are journalled with the item's vertex kind; undo then redo must give
// back exactly the list the edit started from and the one it produced.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "journal_fixture.h"
#include "model/item.h"
#include "model/vertex.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

// An item record of the kind with nothing else set: enough for the vertex journal entries.
Item BareItem(uint8_t kind)
{
    Item item{};
    item.kind = kind;
    return item;
}


using VertexUndoTest = JournalTest;

Vertex* At(SList* l, int i)
{
    // Counts from 0. A place past the end gives null, because Vtx_Next answers null for the last
    // vertex and for null itself.
    Vertex* v = Vtx_First(l);
    while (i-- > 0)
        v = Vtx_Next(v);
    return v;
}

TEST_F(VertexUndoTest, UndoThenRedoRestoresEveryVertexEdit)
{
    Item line = BareItem(kItemLine);
    Item polygon = BareItem(kItemPolygon);
    // The void is a polygon item too; what sets it apart is that its row passes the outer polygon
    // as well, in the argument the other rows leave null.
    Item voidItem = BareItem(kItemPolygon);
    struct Row {
        const char* name;
        std::vector<Pt> start;
        std::function<void(Workspace*, SList*)> edit;
    };
    const Row rows[] = {
        {"delete an inner vertex of a line", {{0, 0}, {10, 0}, {20, 0}, {30, 5}},
         [&](Workspace* w, SList* l) { Vtx_DeleteFromItem(w, nullptr, &line, nullptr, l, At(l, 1)); }},
        {"delete the first vertex of a line", {{0, 0}, {10, 0}, {20, 0}},
         [&](Workspace* w, SList* l) { Vtx_DeleteFromItem(w, nullptr, &line, nullptr, l, At(l, 0)); }},
        {"delete the last vertex of a line", {{0, 0}, {10, 0}, {20, 0}},
         [&](Workspace* w, SList* l) { Vtx_DeleteFromItem(w, nullptr, &line, nullptr, l, At(l, 2)); }},
        {"delete both vertices of a line", {{0, 0}, {10, 0}},
         [&](Workspace* w, SList* l) {
             // Place 0 is deleted twice because the second vertex moves up after the first
             // deletion. The list ends empty, and a single undo has to bring both vertices back.
             Vtx_DeleteFromItem(w, nullptr, &line, nullptr, l, At(l, 0));
             Vtx_DeleteFromItem(w, nullptr, &line, nullptr, l, At(l, 0));
         }},
        {"place a point on a segment of a line", {{0, 0}, {10, 0}, {20, 0}},
         [&](Workspace* w, SList* l) { Vtx_PlaceNear(w, nullptr, &line, nullptr, l, At(l, 1), 15, 3, 0); }},
        {"place a point past the end of a line", {{0, 0}, {10, 0}},
         [&](Workspace* w, SList* l) { Vtx_PlaceNear(w, nullptr, &line, nullptr, l, At(l, 1), 15, 3, 0); }},
        {"delete a corner of a closed outline", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
         [&](Workspace* w, SList* l) { Vtx_DeleteFromItem(w, nullptr, &polygon, nullptr, l, At(l, 2)); }},
        {"delete the first corner keeping the outline closed", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
         [&](Workspace* w, SList* l) {
             // The first and last vertices of a closed outline are the same point. Moving the last
             // one onto (0, 10) first leaves (0, 10), (10, 10), (10, 0), (0, 10), still closed.
             // Vtx_Set gets no workspace to record in, so undoing the deletion must also put the
             // last vertex back at (0, 0).
             Vertex* second = At(l, 1);
             Vtx_Set(Vtx_Last(l), second->x, second->y, second->flag);
             Vtx_DeleteFromItem(w, nullptr, &polygon, nullptr, l, At(l, 0));
         }},
        {"place a corner on a void's outline", {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}},
         [&](Workspace* w, SList* l) { Vtx_PlaceNear(w, nullptr, &voidItem, &polygon, l, At(l, 1), 3, 5, 0); }},
    };
    for (const Row& row : rows) {
        SList* l = Node_NewList();
        for (const Pt& p : row.start)
            Vtx_Append(l, p.x, p.y, 0);
        // The state is taken before the edit runs, so it also covers changes the edit makes to
        // vertices other than the one it deletes or places.
        VertexState before = StateOf(l);
        // Closing the step here makes the edit a step of its own, so the one undo below takes back
        // all of it and nothing older.
        Undo_EndStep(&ws_);
        row.edit(&ws_, l);
        EXPECT_TRUE(VertexRingValid(l)) << row.name;
        VertexState after = StateOf(l);
        Undo_UndoStep(&ws_);
        EXPECT_TRUE(VertexRingValid(l)) << row.name << ", undone";
        EXPECT_EQ(StateOf(l), before) << row.name << ", undone";
        Undo_RedoStep(&ws_);
        EXPECT_TRUE(VertexRingValid(l)) << row.name << ", redone";
        EXPECT_EQ(StateOf(l), after) << row.name << ", redone";
        // The journals are emptied while the list they were recorded against still exists; the
        // next row starts with a new list and no old entries.
        Undo_ResetJournals(&ws_);
        Vtx_FreeList(l, 1);
    }
}

TEST_F(VertexUndoTest, PlacingOntoACoincidingVertexRecordsNothing)
{
    Item line = BareItem(kItemLine);
    SList* l = MakeList({{0, 0}, {10, 0}, {20, 0}});
    // (11, -1) is close enough to (10, 0) to reuse that vertex. Its flag becomes 5, its place in
    // the list stays, and the journal gets no entry for the flag.
    Vertex* v = Vtx_PlaceNear(&ws_, nullptr, &line, nullptr, l, At(l, 1), 11, -1, 5);
    EXPECT_EQ(v, At(l, 1));
    EXPECT_EQ(v->flag, 5);
    // Unlike Vtx_InsertNear with a flagged point, placing near the last vertex reuses it: (21, 1)
    // gives back (20, 0) and the count stays 3.
    EXPECT_EQ(Vtx_PlaceNear(&ws_, nullptr, &line, nullptr, l, At(l, 2), 21, 1, 0), At(l, 2));
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 0);
    Vtx_FreeList(l, 1);
}

TEST_F(VertexUndoTest, VerticesOfOtherItemKindsAreNotJournalled)
{
    Item rect = BareItem(kItemRect);
    SList* l = MakeList({{0, 0}, {10, 0}, {20, 0}});
    // The edit itself still happens for a rectangle; only the journal entry is left out.
    Vtx_DeleteFromItem(&ws_, nullptr, &rect, nullptr, l, At(l, 1));
    // Without an item there is no vertex kind to record under, so this placement must leave the
    // journal empty too.
    Vtx_PlaceNear(&ws_, nullptr, nullptr, nullptr, l, At(l, 0), 5, 5, 0);
    EXPECT_TRUE(VertexRingValid(l));
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 0) << "nothing the journal could not give back";
    EXPECT_EQ(Vtx_DeleteFromItem(&ws_, nullptr, &rect, nullptr, l, nullptr), nullptr);
    Vtx_FreeList(l, 1);
}

TEST_F(VertexUndoTest, WithoutAJournalTheDeletedVertexIsFreed)
{
    Item line = BareItem(kItemLine);
    SList* l = MakeList({{0, 0}, {10, 0}, {20, 0}});
    recordingOff();
    // Measured with recording already off, so the drop below comes from the deletion alone. No
    // journal entry needs the vertex for an undo, so its memory must go back at once.
    int before = Mem_DataTotal();
    Vtx_DeleteFromItem(&ws_, nullptr, &line, nullptr, l, At(l, 1));
    EXPECT_LT(Mem_DataTotal(), before);
    EXPECT_TRUE(VertexRingValid(l));
    Vtx_FreeList(l, 1);
}

} // namespace
