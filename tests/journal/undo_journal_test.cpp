// The journal core with a toy kind: a doubly linked list of numbered records whose link, unlink,
// free, change, draw and transform operations count what the journal asks of them.
#include <gtest/gtest.h>

#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "journal/undo_services.h"
#include "platform/os/svc_table.h"

namespace {

// Drives the undo journal through its public calls, with a small linked list in place of a design.
// The helpers that append, remove and change records alter the list and record the same change;
// the journal then replays its entries through the toy callbacks. Tests compare the list's order,
// the counters in g and the journal's own figures. A record must have one owner at a time, the
// list or the journal, and the fixture compares memory totals after each test to prove it.
// Undo_EndStep comes before the changes of a step, so its separator is undone together with them.
constexpr int kToyKind = 60;

struct Toy {
    int id;
    int value;
    Toy* prev;
    Toy* next;
};

struct ToyList {
    Toy* head;
    Toy* tail;
};

// SetUp replaces the whole struct before each test. A field that starts at -1 was not written by
// its callback yet, which tells "not called" from a reported 0.
struct Counts {
    int freed = 0;
    int savedFreed = 0;
    int drawn = 0;
    int erased = 0;
    int transforms = 0;
    int tagDuringTransform = -1;
    int recordDuringTransform = -1;
    std::vector<int> menu; // command * 10 + enabled, in call order
    int repaint = -1;
};
Counts g;
Workspace* g_ws = nullptr;

// A null neighbour means t becomes that end of the list, so head or tail is written instead of a
// neighbour's link. The caller must pass two records that are adjacent at that moment; nothing
// here checks it.
void linkBetween(ToyList* list, Toy* t, Toy* before, Toy* after)
{
    t->prev = before;
    t->next = after;
    (before ? before->next : list->head) = t;
    (after ? after->prev : list->tail) = t;
}

// The links inside t stay as they were; only its neighbours, or the list's ends, are joined over
// it.
void takeOut(ToyList* list, Toy* t)
{
    (t->prev ? t->prev->next : list->head) = t->next;
    (t->next ? t->next->prev : list->tail) = t->prev;
}

// The entry's first and second are the neighbours stored when it was recorded. They fit again
// because undo walks the newest entry first: removing 2 from 1, 2, 3 stores 1 and 3, and both are
// adjacent when 2 returns.
void toyLink(Workspace*, const UndoEntry* e)
{
    linkBetween(static_cast<ToyList*>(e->container), static_cast<Toy*>(e->object), static_cast<Toy*>(e->first),
                static_cast<Toy*>(e->second));
}

// Works from the record's present links, not from the neighbours in the entry, so it needs the
// record to be in the list.
void toyUnlink(Workspace*, const UndoEntry* e) { takeOut(static_cast<ToyList*>(e->container), static_cast<Toy*>(e->object)); }

// For records that are out of the list and can no longer return to it. Freeing one that is still
// linked would leave its neighbours pointing at dead memory.
void toyFree(Workspace*, const UndoEntry* e)
{
    ++g.freed;
    Mem_Free(e->object, sizeof(Toy));
}

// A swap lets one callback serve both directions. With value 5 and saved 0, undo gives value 0 and
// saved 5, and redo swaps them back.
void toyExchange(Workspace*, UndoEntry* e)
{
    auto* t = static_cast<Toy*>(e->object);
    auto* saved = static_cast<int*>(e->first);
    std::swap(t->value, *saved);
}

// Only a change keeps an allocated int in first. An insertion or removal keeps a neighbour there,
// so without this test a record of the list would be freed as if it were a saved value.
void toyFreeSaved(Workspace*, const UndoEntry* e)
{
    if (e->operation == kUndoOpChanged) {
        ++g.savedFreed;
        Mem_Free(e->first, sizeof(int));
    }
}

void toyDraw(Workspace*, const UndoEntry*, int mode) { ++(mode == kUndoDrawShow ? g.drawn : g.erased); }

// Records an insertion on purpose while a replay runs, to catch the tag in force and the journal's
// answer. Operation 2 adds 1 and another one adds 100, so the value afterwards tells which
// operation arrived.
void toyTransform(Workspace* w, const UndoEntry* e, int op)
{
    ++g.transforms;
    g.tagDuringTransform = static_cast<int>(Undo_CurrentTag(w));
    g.recordDuringTransform = Undo_Record(w, kUndoOpInserted, kToyKind, e->container, e->object, nullptr, nullptr);
    static_cast<Toy*>(e->object)->value += op == 2 ? 1 : 100;
}

Toy* newToy(int id)
{
    auto* t = static_cast<Toy*>(Mem_Alloc(sizeof(Toy)));
    *t = Toy{id, 0, nullptr, nullptr};
    return t;
}

// The journal's answer is not needed here: the new record is in the list whether or not the
// insertion was taken, so the list owns it.
Toy* append(Workspace* w, ToyList* list, int id)
{
    Toy* t = newToy(id);
    Toy* before = list->tail;
    linkBetween(list, t, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kToyKind, list, t, before, nullptr);
    return t;
}

// The answer of Undo_Record decides who owns the record. Nonzero leaves it to the journal, which
// may link it back later; zero means nobody else holds it, so it is freed and counted here.
void remove(Workspace* w, ToyList* list, Toy* t)
{
    Toy* before = t->prev;
    Toy* after = t->next;
    takeOut(list, t);
    if (!Undo_Record(w, kUndoOpRemoved, kToyKind, list, t, before, after)) {
        ++g.freed;
        Mem_Free(t, sizeof(Toy));
    }
}

// The old value gets memory of its own, which passes to the journal when the change is taken and
// is freed here when it is refused. It is copied before t is overwritten, or undo would have
// nothing to restore.
void change(Workspace* w, Toy* t, int value)
{
    auto* saved = static_cast<int*>(Mem_Alloc(sizeof(int)));
    *saved = t->value;
    if (!Undo_Record(w, kUndoOpChanged, kToyKind, nullptr, t, saved, nullptr))
        Mem_Free(saved, sizeof(int));
    t->value = value;
}

// Walks forward by next and checks each prev on the way, so comparing the result with a plain list
// of ids tests the links in both directions.
std::vector<int> ids(const ToyList& list)
{
    std::vector<int> out;
    for (Toy* t = list.head; t; t = t->next) {
        out.push_back(t->id);
        if (t->next && t->next->prev != t)
            out.push_back(-1); // a broken back link shows in the comparison
    }
    return out;
}

// Takes the head out before freeing it, so the loop's next look at head never reads a freed
// record.
void freeAll(ToyList* list)
{
    while (Toy* t = list->head) {
        takeOut(list, t);
        Mem_Free(t, sizeof(Toy));
    }
}

class UndoJournal : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        g = Counts{};
        ws_.editorMode = kEditorCam;
        ws_.settings = &settings_;
        g_ws = &ws_;
        // The registry is shared by the whole process, so kinds that another test registered are
        // removed before the toy is added.
        Undo_ClearKinds();
        UndoKindOps ops = {toyLink, toyUnlink, toyExchange, toyFree, toyFreeSaved, toyDraw, toyTransform, nullptr};
        Undo_RegisterKind(kToyKind, ops);
        ws_.view = &view_;
        UndoServices& services = Undo_Services();
        // Packs the command and its state into one number: command 300 enabled gives 3001,
        // disabled gives 3000.
        services.setMenuItem = [](Workspace*, int, int command, int enabled) { g.menu.push_back(command * 10 + enabled); };
        services.beginReplay = [](Workspace*) {};
        services.endReplay = [](Workspace*, int repaint) { g.repaint = repaint; };
        services.refreshNcData = [](Workspace*) {};
        Undo_ResetJournals(&ws_);
        Undo_SetTag(&ws_, 1);
        Undo_StoreEnabledSetting(&ws_, 1);
        // Taken last, so memory that the set-up itself allocated is part of the base and does not
        // count as a leak.
        dataBefore_ = Mem_DataTotal();
    }
    // The order matters. The journal is emptied while the toy callbacks are still registered,
    // since they free the records it owns; then the list frees its own, and only then can the
    // total be compared. The last call disarms the allocation failure that some tests set.
    void TearDown() override
    {
        Undo_ResetJournals(&ws_);
        freeAll(&list_);
        EXPECT_EQ(Mem_DataTotal(), dataBefore_) << "the journal or the test leaked design memory";
        Undo_Services().resetAll();
        Undo_ClearKinds();
        Undo_FreeState(&ws_);
        Mem_FailAllocationAfter(0);
    }

    WsSettings settings_ = {};
    WsView view_ = {};
    Workspace ws_ = {};
    ToyList list_ = {};
    int dataBefore_ = 0;
};

// With tag 0 both calls are refused, yet the toy is still linked and taken out. The one free
// counted is the helper's own.
TEST_F(UndoJournal, RecordingOffTakesNothingAndTheRemoverFrees)
{
    Undo_SetTag(&ws_, 0);
    Toy* t = append(&ws_, &list_, 1);
    remove(&ws_, &list_, t);
    EXPECT_EQ(g.freed, 1);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 0);
}

// A kind whose owner is not built says so when a change of it is recorded, and takes nothing:
// the remover frees the record, and the other editors' journals keep what they could undo.
TEST_F(UndoJournal, StandInKindReportsAndTakesNothing)
{
    constexpr int kUnbuiltKind = 61;
    const char* text = "the toy editor is not built yet: its changes cannot be undone";
    Svc_ForgetReports();
    ASSERT_EQ(Undo_RegisterStandInKind(kUnbuiltKind, text), 1);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Toy* t = newToy(2);
    EXPECT_EQ(Undo_Record(&ws_, kUndoOpRemoved, kUnbuiltKind, &list_, t, nullptr, nullptr), 0);
    EXPECT_TRUE(Svc_StandInReported(text));
    // The refusal left the record with the test, so it is freed here.
    Mem_Free(t, sizeof(Toy));
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 2) << "the step and the toy's insert, nothing more";
    Undo_SetTag(&ws_, 0);
    // Without this, the report made above would still be found and the check below would prove
    // nothing.
    Svc_ForgetReports();
    Undo_Record(&ws_, kUndoOpRemoved, kUnbuiltKind, &list_, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Svc_StandInReported(text)) << "with recording off nothing would be recorded anyway";
    // kUndoKindCount is one past the last valid kind, so registering it must fail.
    EXPECT_EQ(Undo_RegisterStandInKind(kUndoKindCount, text), 0);
}

// Two steps are recorded: three insertions, then the removal of 2. The first undo puts 2 back
// between 1 and 3, the second empties the list, and two redos repeat both.
TEST_F(UndoJournal, UndoAndRedoWalkStepsBothWays)
{
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Toy* b = append(&ws_, &list_, 2);
    append(&ws_, &list_, 3);
    Undo_EndStep(&ws_);
    remove(&ws_, &list_, b);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 3}));

    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Undo_CanUndo(&ws_));
    EXPECT_TRUE(Undo_CanRedo(&ws_));
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{}));
    EXPECT_FALSE(Undo_CanUndo(&ws_)) << "the first step reached the base";
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{})) << "undo at the base changes nothing";

    Undo_RedoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 2, 3}));
    Undo_RedoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 3}));
    EXPECT_FALSE(Undo_CanRedo(&ws_));
    Undo_RedoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 3})) << "redo at the newest cell changes nothing";
    EXPECT_EQ(g.freed, 0);
}

// One step of 17 insertions and 17 steps of one removal make 18, two over the limit of 16. The
// insertion step goes without freeing anything, and the first removal step goes with record 0,
// which is the one free.
TEST_F(UndoJournal, SeventeenStepsKeepSixteenAndFreeWhatTheOldestRemoved)
{
    Undo_EndStep(&ws_);
    for (int i = 0; i < 17; ++i)
        append(&ws_, &list_, i);
    for (int i = 0; i < 17; ++i) {
        Undo_EndStep(&ws_);
        remove(&ws_, &list_, list_.head);
    }
    UndoJournalInfo info = Undo_JournalInfo(&ws_, kEditorCam);
    EXPECT_EQ(info.steps, kUndoStepLimit);
    EXPECT_EQ(g.freed, 1) << "only the record removed by the dropped oldest step is freed";
    // Twenty undos are more than the sixteen steps kept; the extra ones reach the base and must do
    // nothing.
    for (int i = 0; i < 20; ++i)
        Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_).size(), 16u) << "sixteen removals come back; the seventeenth was dropped";
}

TEST_F(UndoJournal, NewEntryAfterUndoFreesUndoneInsertsButNotUndoneRemovals)
{
    Toy* kept = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 2);
    remove(&ws_, &list_, kept);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1}));
    // The undone step holds its separator, the insertion of 2 and the removal of 1.
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).redoEntries, 3);

    // A new separator cuts off the redo part. There ownership is reversed: an undone insertion
    // left its record outside the list, while an undone removal put its record back.
    Undo_EndStep(&ws_);
    EXPECT_EQ(g.freed, 1) << "record 2 was out of the design; record 1 is back in it";
    EXPECT_EQ(ids(list_), (std::vector<int>{1}));
    EXPECT_FALSE(Undo_CanRedo(&ws_));
}

// Both changes lie in one step, with 0 and then 5 saved. Undo swaps the newer first, so the value
// goes 9, 5, 0; redo swaps the older first, giving 0, 5, 9. Clearing then frees the two saved
// ints.
TEST_F(UndoJournal, ChangeExchangesSavedValuesEachWay)
{
    Toy* t = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    change(&ws_, t, 5);
    change(&ws_, t, 9);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(t->value, 0);
    Undo_RedoStep(&ws_);
    EXPECT_EQ(t->value, 9);
    Undo_ClearJournal(&ws_, kEditorCam);
    EXPECT_EQ(g.savedFreed, 2);
}

// Undoing a move needs the opposite one, so offsets 10, -20 become -10, 20 and angle 90 becomes
// -90. The centre and the mirror flag stay, because mirroring a second time undoes the first.
TEST_F(UndoJournal, EditStateUndoNegatesOffsetAndAngleRedoKeepsThem)
{
    Toy* t = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    WsEditState& state = view_.editState;
    state = WsEditState{10, -20, 3, 4, 90.0, 1, 2, {}};
    ASSERT_EQ(Undo_RecordEditState(&ws_), 1);
    Undo_Record(&ws_, kUndoOpMove, kToyKind, &list_, t, nullptr, nullptr);
    // Wiping the live state makes sure that the values seen after the undo come from the recorded
    // entry.
    state = WsEditState{};
    state.mirrorAxis = 2;

    Undo_UndoStep(&ws_);
    EXPECT_EQ(state.offsetX, -10);
    EXPECT_EQ(state.offsetY, 20);
    EXPECT_EQ(state.angle, -90.0);
    EXPECT_EQ(state.centreX, 3);
    EXPECT_EQ(state.mirror, 1);
    EXPECT_EQ(state.mirrorAxis, 2) << "the mirror axis setting is not part of a step";
    Undo_RedoStep(&ws_);
    EXPECT_EQ(state.offsetX, 10);
    EXPECT_EQ(state.angle, 90.0);
}

TEST_F(UndoJournal, TransformReplaySuspendsRecordingAndErasesBeforeDrawing)
{
    Toy* t = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    Undo_Record(&ws_, kUndoOpMove, kToyKind, &list_, t, nullptr, nullptr);
    // Three entries: the insertion, the separator and the move. The transform tries to record
    // during both replays, so a larger count at the end would mean that one got through.
    int entries = Undo_JournalInfo(&ws_, kEditorCam).undoEntries;
    Undo_UndoStep(&ws_);
    EXPECT_EQ(g.transforms, 1);
    EXPECT_EQ(g.tagDuringTransform, 0);
    EXPECT_EQ(g.recordDuringTransform, 0);
    EXPECT_EQ(t->value, 1) << "edit operation 2 (move) reached the transform";
    EXPECT_EQ(g.erased, 1);
    EXPECT_EQ(g.drawn, 1);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 1);
    Undo_RedoStep(&ws_);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, entries) << "the replay recorded nothing";
}

// The separator is not counted towards the limit: eleven insertions are still drawn one by one,
// and the twelfth switches to a single repaint. Undo adds to the erased count, so drawn holds the
// redo's calls alone.
TEST_F(UndoJournal, StepOfMoreThanElevenEntriesRepaintsOnceInsteadOfDrawing)
{
    struct Row {
        int entries;
        int repaint;
        int drawn;
    };
    for (Row row : {Row{11, 0, 11}, Row{12, 1, 0}}) {
        g.drawn = 0;
        Undo_EndStep(&ws_);
        for (int i = 0; i < row.entries; ++i)
            append(&ws_, &list_, i);
        Undo_UndoStep(&ws_);
        EXPECT_EQ(g.repaint, row.repaint) << row.entries << " entries";
        Undo_RedoStep(&ws_);
        EXPECT_EQ(g.drawn, row.drawn) << row.entries << " entries";
    }
}

// The design's object kinds register no drawing of their own: a step of one must repaint the
// view, or the view goes on showing what the undo took away.
TEST_F(UndoJournal, StepOfAKindWithoutItsOwnDrawingRepaints)
{
    // Copies the registered callbacks and drops just the drawing, so linking and freeing go on
    // working as before.
    UndoKindOps ops = *Undo_KindOps(kToyKind);
    ops.draw = nullptr;
    Undo_RegisterKind(kToyKind, ops);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(g.repaint, 1) << "undo";
    // Reset so that the redo has to report its own repaint and cannot pass on the undo's value.
    g.repaint = -1;
    Undo_RedoStep(&ws_);
    EXPECT_EQ(g.repaint, 1) << "redo";
    EXPECT_EQ(g.drawn, 0);
}

// Each of the three editors gets a separator and a move, two entries. Starting a step in the NC
// editor empties the CAM and panel journals, while the part editor keeps its two.
TEST_F(UndoJournal, ChangeInNcEditorClearsSharedEditorsButNotPartEditor)
{
    for (int editor : {kEditorCam, kEditorPanel, kEditorPart}) {
        ws_.editorMode = editor;
        Undo_EndStep(&ws_);
        Undo_Record(&ws_, kUndoOpMove, kToyKind, &list_, nullptr, nullptr, nullptr);
    }
    ws_.editorMode = kEditorNc;
    Undo_EndStep(&ws_);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPanel).undoEntries, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPart).undoEntries, 2);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorNc).steps, 1);
}

// At the clear the journal owns record 1, removed and not undone, and record 3, inserted and
// undone. Both are freed, and 2 stays because the list owns it.
TEST_F(UndoJournal, ClearingFreesRemovedInUndoPartAndInsertedInRedoPart)
{
    Toy* a = append(&ws_, &list_, 1);
    append(&ws_, &list_, 2);
    Undo_EndStep(&ws_);
    remove(&ws_, &list_, a);   // undo part: the journal owns record 1
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 3);
    Undo_UndoStep(&ws_);       // redo part: record 3 is out of the design
    // Earlier steps set the menu items too; emptying the list leaves just the calls made by the
    // clear.
    g.menu.clear();
    Undo_ClearJournal(&ws_, kEditorCam);
    EXPECT_EQ(g.freed, 2);
    EXPECT_EQ(ids(list_), (std::vector<int>{2}));
    EXPECT_EQ(g.menu, (std::vector<int>{3000, 3010})) << "Undo and Redo greyed";
    UndoJournalInfo info = Undo_JournalInfo(&ws_, kEditorCam);
    EXPECT_EQ(info.undoEntries + info.redoEntries + info.undoAvailable + info.redoAvailable, 0);
}

// An undone insertion normally waits in the redo part. Here nothing is kept for redo, so its
// record is freed at once.
TEST_F(UndoJournal, UndoAndForgetLeavesNoRedo)
{
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Undo_UndoAndForget(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{}));
    EXPECT_EQ(g.freed, 1);
    EXPECT_FALSE(Undo_CanRedo(&ws_));
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).redoEntries, 0);
}

// Dropping forgets a step without undoing it: 3 stays in and 1 stays out. As no entry can bring 1
// back, it is freed, and the next undo takes out 2.
TEST_F(UndoJournal, DropLastStepKeepsChangesAndFreesWhatItRemoved)
{
    Toy* a = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 2);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 3);
    remove(&ws_, &list_, a);
    Undo_DropLastStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{2, 3}));
    EXPECT_EQ(g.freed, 1) << "the removed record can no longer come back";
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{3})) << "the step before is still undoable";
}

TEST_F(UndoJournal, DropLastStepAfterAnUndoFreesTheRedoPartByItsOwnRules)
{
    Toy* a = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 2);
    Undo_EndStep(&ws_);
    remove(&ws_, &list_, a);
    Undo_UndoStep(&ws_); // record 1 is back in the design, the removal lies in the redo part
    Undo_DropLastStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1, 2}));
    EXPECT_EQ(g.freed, 0) << "record 1 is in the design and must not be freed";
}

// The second separator has no changes behind it. The first undo uses up that empty step and leaves
// the list alone; the second takes out record 1.
TEST_F(UndoJournal, AnEmptyStepIsConsumedByOneUndo)
{
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1}));
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{}));
}

TEST_F(UndoJournal, DisabledUndoDoesNothingAndSwitchingClearsTheEditorsItNames)
{
    // Gives each of these editors a step, so the zero counts after the switch show journals that
    // were really emptied.
    for (int editor : {kEditorCam, kEditorPart, kEditorCustomAperture, kEditorSymbol, kEditorNc}) {
        ws_.editorMode = editor;
        Undo_EndStep(&ws_);
    }
    ws_.editorMode = kEditorNc;
    Undo_SetEnabled(&ws_, 0);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorNc).steps, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPart).steps, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorSymbol).steps, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCustomAperture).steps, 0);
    EXPECT_EQ(settings_.modified[kEditorNc], 1);
    Undo_SetEnabled(&ws_, 1);
    Undo_StoreEnabledSetting(&ws_, 0);
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{1})) << "undo with the setting off changes nothing";
    EXPECT_FALSE(Undo_CanUndo(&ws_));
}

// The setting is the design's: what a design file read into its settings block is what a load
// resumes recording with, and the statement writes it there for the next save.
TEST_F(UndoJournal, UndoSettingIsTheDesignsSettingsBlock)
{
    // Written straight into the block, past the journal's own calls, to show that the setting is
    // read from there and not from a second copy.
    settings_.undoRecording = 0;
    EXPECT_EQ(Undo_EnabledSetting(&ws_), 0) << "a design read with UNDO 0";
    Undo_SetEnabled(&ws_, 1);
    EXPECT_EQ(settings_.undoRecording, 1);
    Undo_SetEnabled(&ws_, 0);
    EXPECT_EQ(settings_.undoRecording, 0);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
}

TEST_F(UndoJournal, OutOfMemoryRecordsNothingAndTheCallerKeepsOwnership)
{
    Toy* a = append(&ws_, &list_, 1);
    Undo_EndStep(&ws_);
    // Armed after the separator is stored, so the next allocation is the entry for the removal.
    // The journal refuses it, and the helper frees the record.
    Mem_FailAllocationAfter(1);
    remove(&ws_, &list_, a);
    EXPECT_EQ(g.freed, 1);
}

// A bracket that could not be stored would let the work inside it be recorded and its pop take
// the caller's own bracket: short memory for it takes the program's out-of-memory end.
TEST_F(UndoJournal, OutOfMemoryForATagEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the allocation failure is armed there alone and
    // the pushes below still work in this one.
    EXPECT_EXIT(
        {
            Mem_FailAllocationAfter(1);
            Undo_PushTag(&ws_, 0);
        },
        testing::ExitedWithCode(kMemOutOfMemoryExit), "");
    EXPECT_EQ(Undo_PushTag(&ws_, 0), 0);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    EXPECT_EQ(Undo_PopTag(&ws_), 1);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 1);
}

// The levels are 1, then 0, then 1. The insertion is recorded on the top level; after one pop
// recording is off, so the removal is refused and the helper frees the record. The last pop
// returns 0 because the base level cannot be taken away.
TEST_F(UndoJournal, TagsNestAndPopRestoresEachLevel)
{
    EXPECT_EQ(Undo_PushTag(&ws_, 0), 0);
    EXPECT_EQ(Undo_PushTag(&ws_, 1), 1);
    Toy* a = append(&ws_, &list_, 1);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 1);
    EXPECT_EQ(Undo_PopTag(&ws_), 1);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    remove(&ws_, &list_, a);
    EXPECT_EQ(g.freed, 1);
    EXPECT_EQ(Undo_PopTag(&ws_), 1);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 1);
    EXPECT_EQ(Undo_PopTag(&ws_), 0);
}

// The first bracket empties the flying probe journal and leaves the part editor's step; the second
// empties the part editor's too. Each pushes a 0 that one pop takes back, whereas the
// out-of-memory clear at the end leaves recording off.
TEST_F(UndoJournal, NonUndoableBracketsClearAndStopRecording)
{
    ws_.editorMode = kEditorFlyingProbe;
    Undo_EndStep(&ws_);
    ws_.editorMode = kEditorPart;
    Undo_EndStep(&ws_);
    Undo_StopAndClearShared(&ws_);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorFlyingProbe).steps, 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPart).steps, 1);
    Undo_PopTag(&ws_);
    Undo_BeginNonUndoable(&ws_);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPart).steps, 0);
    EXPECT_EQ(Undo_PopTag(&ws_), 1);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 1) << "the bracket's pop gives the recording back";
    Undo_EndStep(&ws_);
    Undo_ClearForOutOfMemory(&ws_);
    EXPECT_EQ(Undo_CurrentTag(&ws_), 0);
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorPart).steps, 0);
}

TEST_F(UndoJournal, UnknownKindsArePassedOverAndTheStepStillRuns)
{
    Undo_EndStep(&ws_);
    append(&ws_, &list_, 1);
    // Kind 61 has no callbacks here, since SetUp clears what another test registered. It must not
    // keep the undo from taking out toy 1.
    Undo_Record(&ws_, kUndoOpRemoved, 61, nullptr, nullptr, nullptr, nullptr);
    Undo_UndoStep(&ws_);
    EXPECT_EQ(ids(list_), (std::vector<int>{}));
}

// A removal, insertion or change of a kind nobody registered is refused, so its caller frees what
// it took out: taken, nothing would ever free it. A separator of kind 0 is still taken.
TEST_F(UndoJournal, UnregisteredKindTakesNothingAndTheCallerKeepsItsRecord)
{
    constexpr int kUnregisteredKind = 62;
    Undo_EndStep(&ws_);
    for (int operation : {kUndoOpRemoved, kUndoOpInserted, kUndoOpChanged}) {
        SCOPED_TRACE(operation);
        Toy* t = newToy(operation);
        EXPECT_EQ(Undo_Record(&ws_, operation, kUnregisteredKind, &list_, t, nullptr, nullptr), 0);
        Mem_Free(t, sizeof(Toy));
    }
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 1) << "the step alone";
    Toy* kept = newToy(1);
    // A drawing callback alone is enough to make the kind known, so the same insertion that was
    // refused above is now taken.
    Undo_SetKindDraw(kUnregisteredKind, toyDraw);
    EXPECT_EQ(Undo_Record(&ws_, kUndoOpInserted, kUnregisteredKind, &list_, kept, nullptr, nullptr), 1)
        << "a kind with any operation registered is taken";
    // The journal must let go of its entry before the record is freed. The record was never linked
    // into list_, and the reset does not free an insertion that was not undone, so the test has
    // to.
    Undo_ResetJournals(&ws_);
    Mem_Free(kept, sizeof(Toy));
}

TEST_F(UndoJournal, EditorOutsideTheEightHasNoJournal)
{
    ws_.editorMode = 9;
    // Kind 0 is a separator and needs no registered kind, so the refusal can come only from the
    // editor number.
    EXPECT_EQ(Undo_Record(&ws_, kUndoOpChanged, 0, nullptr, nullptr, nullptr, nullptr), 0);
    Undo_EndStep(&ws_);
    Undo_UndoStep(&ws_);
    EXPECT_FALSE(Undo_CanUndo(&ws_));
}

} // namespace
