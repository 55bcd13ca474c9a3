// The journal kinds whose owners are not built yet report themselves when a change of them is
// recorded, and the journal takes nothing.
#include <string>

#include "journal_fixture.h"
#include "platform/os/svc_table.h"

namespace {

TEST_F(JournalTest, UnbuiltOwnersKindsReportAndAreNotRecorded)
{
    Svc_ForgetReports();
    int record = 0;
    for (int kind : {kUndoKindFixturePin, kUndoKindToolPin}) {
        ASSERT_NE(Undo_KindOps(kind)->standIn, nullptr) << kind;
        EXPECT_EQ(Undo_Record(&ws_, kUndoOpRemoved, kind, nullptr, &record, nullptr, nullptr), 0) << kind;
        EXPECT_TRUE(Svc_StandInReported(Undo_KindOps(kind)->standIn)) << kind;
    }
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 0);
}

} // namespace
