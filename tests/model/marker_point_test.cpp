// Markers deleted with undo: undo puts each back in its place, redo takes it out again, and a
// deletion the journal cannot keep frees the marker at once.
#include <string>
#include <vector>

#include "journal_fixture.h"
#include "model/marker_point.h"

namespace {

class MarkerUndoTest : public JournalTest {
protected:
    void TearDown() override
    {
        Undo_ResetJournals(&ws_);
        Mark_FreeList(list());
        JournalTest::TearDown();
    }

    WsMarkerList* list() { return &ws_.markers[kEditorCam]; }
    MarkerPoint* at(int index)
    {
        MarkerPoint* m = Mark_First(*list());
        while (m && index-- > 0)
            m = m->next;
        return m;
    }
    // The sequence numbers in list order, then the tail's.
    std::vector<int> order()
    {
        std::vector<int> out;
        for (MarkerPoint* m = Mark_First(*list()); m; m = m->next)
            out.push_back(m->sequence);
        out.push_back(list()->tail ? static_cast<MarkerPoint*>(list()->tail)->sequence : -1);
        return out;
    }
};

TEST_F(MarkerUndoTest, DeletedMarkerComesBackInItsPlaceAndGoesAgainOnRedo)
{
    struct Row {
        int index;
        std::vector<int> after;
    };
    const Row rows[] = {
        {0, {2, 3, 3}}, // the first: the head moves on
        {1, {1, 3, 3}},
        {2, {1, 2, 2}}, // the last: the tail moves back
    };
    for (const Row& row : rows) {
        for (int sequence : {1, 2, 3})
            Mark_Add(list(), 2, 0, sequence, sequence * 1000, 0);
        Undo_EndStep(&ws_);
        MarkerPoint* follower = at(row.index + 1);
        EXPECT_EQ(Mark_Delete(&ws_, list(), at(row.index)), follower) << row.index;
        EXPECT_EQ(order(), row.after) << row.index;
        Undo_UndoStep(&ws_);
        EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 3})) << row.index;
        Undo_RedoStep(&ws_);
        EXPECT_EQ(order(), row.after) << row.index;
        Undo_ResetJournals(&ws_);
        Mark_FreeList(list());
    }
}

TEST_F(MarkerUndoTest, DeletionWithoutJournalFreesTheMarker)
{
    recordingOff();
    Mark_Add(list(), 3, 0, 1, 0, 0);
    MarkerPoint other = {};
    EXPECT_EQ(Mark_Delete(&ws_, list(), &other), nullptr) << "a marker of another list changes nothing";
    EXPECT_EQ(Mark_Delete(&ws_, list(), at(0)), nullptr);
    EXPECT_EQ(list()->head, nullptr);
    EXPECT_EQ(list()->tail, nullptr);
}

} // namespace
