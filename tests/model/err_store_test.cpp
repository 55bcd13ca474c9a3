// The analysis results store: merging a finding into the record that covers it, numbering per
// layer and kind, deleting and purging, the walkers, the fix undo and the "*ERROR_LISTS" block.
#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/ws_settings.h"
#include "design_test_fixture.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/workspace.h"

namespace {

// Every test starts with the acid trap kind chosen and the places of a top and a bottom layer at
// hand, so add() and records() without a kind work on the same list. The add calls take no kind of
// their own and file a result under the panel's.
class ErrStoreTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Err_SetPanelKind(w_, kErrKindAcidTraps);
        top_ = Err_OnLayer(f_.top);
        bottom_ = Err_OnLayer(f_.bottom);
    }
    // The coordinates run left, top, right, bottom: 0, 100, 100, 0 is a square with ymax 100 and
    // ymin 0. Answers 1 for a new or revived record and 0 when the finding merged into a live one.
    int add(ErrPlace p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t param = 0, int32_t tol = 0)
    {
        // Object, fix kind and extra value are part of what makes two findings the same. They are
        // held constant here, so only place, parameter and box tell the tests' findings apart.
        return Err_AddResult(w_, p, param, kErrFixPossible, 0, x1, y1, x2, y2, tol, 0, -1);
    }
    // Deleted records stay in this list until a purge, so its size can exceed Err_CountResults.
    const std::list<AnalysisResult>& records(int kind = kErrKindAcidTraps) { return Err_List(w_, kind)->records; }
    // Joins the pieces the writer hands out. The callback answers 0 to let the writer go on; a
    // nonzero answer would stop it.
    std::string saved()
    {
        std::string text;
        EXPECT_EQ(Err_WriteResults(w_, [&](std::string_view t) {
                      text += t;
                      return 0;
                  }),
                  0);
        return text;
    }
    ErrPlace top_, bottom_;
};

TEST_F(ErrStoreTest, TheSameFindingTwiceKeepsOneRecordAndABiggerBoxGrowsIt)
{
    App_ClearModified(w_, w_->editorMode);
    EXPECT_EQ(add(top_, 0, 100, 100, 0), 1);
    EXPECT_TRUE(App_IsModified(w_, w_->editorMode));
    EXPECT_EQ(add(top_, 0, 100, 100, 0), 0);
    EXPECT_EQ(add(top_, -10, 110, 110, -10), 0) << "a box holding the old one merges";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records().front().box, (ErrBox{-10, 110, 110, -10}));
    // The box lies inside the grown record on the same layer, so the parameter alone keeps them
    // apart.
    EXPECT_EQ(add(top_, 0, 100, 100, 0, 7), 1) << "another run's parameter is another record";
    EXPECT_EQ(add(bottom_, 0, 100, 100, 0), 1);
    EXPECT_EQ(records().back().number, 1) << "numbers count per layer";
    EXPECT_EQ(Err_FindNumber(w_, 0, top_, 2)->parameter, 7);
}

// Growing a box moves every edge out by the amount, held to the 32-bit range.
TEST_F(ErrStoreTest, GrownBoxes)
{
    // Growing lowers xmin and ymin and raises xmax and ymax, and a negative amount shrinks. The
    // amount has 64 bits: 2 to the 40th has to be clamped edge by edge, as cutting it to 32 bits
    // would leave 0 and no growth at all.
    const struct {
        ErrBox box;
        int64_t by;
        ErrBox want;
    } rows[] = {
        {{10, 40, 30, 20}, 5, {5, 45, 35, 15}},
        {{10, 40, 30, 20}, 0, {10, 40, 30, 20}},
        {{10, 40, 30, 20}, -5, {15, 35, 25, 25}},
        {{INT32_MIN + 3, INT32_MAX - 3, INT32_MAX - 3, INT32_MIN + 3}, 63500,
         {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}},
        {{0, 0, 0, 0}, int64_t {1} << 40, {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Err_GrownBox(r.box, r.by), r.want) << r.by;
}

TEST_F(ErrStoreTest, MatchingRules)
{
    // Each case offers one fresh box to a store holding just the square from 0 to 100. Growing
    // both boxes by one amount does not change which holds which, so the tolerance matters to
    // overlap and not to containment. Overlap merges above half the fresh box's area: from 40 to
    // 140 the common part is 60 by 100, 6000 of 10000; from 50 it is 5000, exactly half and not
    // enough.
    struct Case {
        const char* name;
        ErrBox fresh;
        int32_t tolerance;
        bool byOverlap;
        int answer; // 1 a new record, 0 merged
    } cases[] = {
        {"partly overlapping is new", {50, 100, 150, 0}, 0, false, 1},
        {"beside it within 5 mil is still new: both boxes grow", {101, 100, 200, 0}, 1, false, 1},
        {"inside with a tolerance", {10, 90, 90, 10}, 1, false, 0},
        {"edges included", {0, 100, 100, 50}, 0, false, 0},
        {"overlap of more than half merges", {40, 100, 140, 0}, 0, true, 0},
        {"exactly half is no match", {50, 100, 150, 0}, 0, true, 1},
        {"touching edges are no overlap worth half", {100, 100, 200, 0}, 0, true, 1},
    };
    for (const Case& c : cases) {
        Err_ResetAll(w_);
        Err_SetPanelKind(w_, kErrKindLayerCompare);
        ASSERT_EQ(Err_AddResultByOverlap(w_, top_, 0, 1, 0, 0, 100, 100, 0, c.tolerance), 1);
        const int got = c.byOverlap ? Err_AddResultByOverlap(w_, top_, 0, 1, 0, c.fresh.xmin, c.fresh.ymax,
                                                             c.fresh.xmax, c.fresh.ymin, c.tolerance)
                                    : Err_AddResult(w_, top_, 0, 1, 0, c.fresh.xmin, c.fresh.ymax, c.fresh.xmax,
                                                    c.fresh.ymin, c.tolerance, 0, -1);
        EXPECT_EQ(got, c.answer) << c.name;
    }
}

// The add looks up an index of the records by their boxes instead of walking the list: every
// answer, box and number stays what the walk gives. The oracle here walks; adds of every size
// (one cell, many cells, not a proper box), with and without a tolerance, merging by overlap,
// with purges and revivals between them.
TEST_F(ErrStoreTest, IndexedAddsAnswerAsTheWalk)
{
    // One record of the walking model. Layer, parameter, object, fix kind and extra are its key
    // and must all agree before boxes are compared.
    struct Ref {
        ErrBox box;
        int layer, param, object, fixKind, extra, number, deleted;
    };
    // Kept in the order of adding, because the first match takes the finding and the final check
    // compares the lists by position.
    std::vector<Ref> ref;
    auto in = [](const ErrBox& a, const ErrBox& b) {
        return a.xmin >= b.xmin && a.xmax <= b.xmax && a.ymin >= b.ymin && a.ymax <= b.ymax;
    };
    // True when the common part covers more than half of the fresh box f, whatever the record's
    // own size. Extents are taken as doubles, since differences and products of 32-bit coordinates
    // can overflow an int.
    auto half = [](const ErrBox& r, const ErrBox& f) {
        const ErrBox c{std::max(r.xmin, f.xmin), std::min(r.ymax, f.ymax), std::min(r.xmax, f.xmax), std::max(r.ymin, f.ymin)};
        auto area = [](const ErrBox& b) { return (double(b.xmax) - b.xmin) * (double(b.ymax) - b.ymin); };
        // The corner checks come first: for boxes apart in both directions, two negative extents
        // would multiply to a positive area.
        return c.xmin <= c.xmax && c.ymin <= c.ymax && area(c) > area(f) / 2;
    };
    // The fixed seed and a plain remainder give the same sequence with every standard library, so
    // a failing step can be run again.
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const ErrPlace places[] = {top_, bottom_};
    for (int step = 0; step < 3000; ++step) {
        const int layer = pick(2), param = pick(3), object = pick(2), tol = pick(2);
        const bool overlap = pick(4) == 0;
        const int32_t cx = (pick(2001) - 1000) * 12700, cy = (pick(2001) - 1000) * 12700;
        // One box in eight has a side of up to 2999 times 12700, some thirty cells of 1270000. The
        // others stay at or below 379,730 units and touch at most two cells each way.
        const int32_t size = pick(8) == 0 ? pick(3000) * 12700 : pick(300) * 1270;
        ErrBox b{cx, cy + size, cx + size, cy};
        if (pick(50) == 0)
            b = ErrBox{cx + 10, cy, cx, cy + 10}; // not a proper box
        // Growth serves the comparison only; a merge below joins the boxes as they were given.
        const ErrBox match = tol ? Err_GrownBox(b, kErrMarkerGrow) : b;
        // The overlap call is given object 0 and has no arguments for fix kind and extra, so the
        // model files its findings under kErrFixObjNone and -1.
        const int fixKind = overlap ? kErrFixObjNone : 0, extra = -1, obj = overlap ? 0 : object;
        int expected = -1;
        for (Ref& r : ref) {
            if (r.layer != layer || r.param != param || r.object != obj || r.fixKind != fixKind || r.extra != extra)
                continue;
            const ErrBox other = tol ? Err_GrownBox(r.box, kErrMarkerGrow) : r.box;
            if (!in(match, other) && !in(other, match) && !(overlap && half(other, match)))
                continue;
            r.box = ErrBox{std::min(r.box.xmin, b.xmin), std::max(r.box.ymax, b.ymax), std::max(r.box.xmax, b.xmax),
                           std::min(r.box.ymin, b.ymin)};
            // A deleted record takes part in the match too; it keeps its number and answers 1, as
            // a new one would.
            expected = r.deleted ? 1 : 0;
            r.deleted = 0;
            break;
        }
        if (expected < 0) {
            // Deleted records count towards the highest number until they are purged, so their
            // numbers are not given out twice. After a purge the highest may fall and numbers can
            // come back.
            int highest = 0;
            for (const Ref& r : ref)
                if (r.layer == layer)
                    highest = std::max(highest, r.number);
            ref.push_back({b, layer, param, obj, fixKind, extra, highest + 1, 0});
            expected = 1;
        }
        const int got = overlap ? Err_AddResultByOverlap(w_, places[layer], param, 1, 0, b.xmin, b.ymax, b.xmax, b.ymin, tol)
                                : Err_AddResult(w_, places[layer], param, 1, obj, b.xmin, b.ymax, b.xmax, b.ymin, tol,
                                                fixKind, extra);
        ASSERT_EQ(got, expected) << "step " << step;
        // Happens after steps 499, 999 and so on up to 2999, the last step, so no deleted record
        // is left for the final comparison.
        if (step % 500 == 499) { // a purge of one layer's deleted records changes the list
            for (Ref& r : ref)
                if (r.layer == 0 && pick(3) == 0) {
                    r.deleted = 1;
                    Err_FindNumber(w_, 0, top_, r.number)->deleted = 1;
                }
            Err_Purge(w_, 0);
            // The model drops deleted records of both layers, because the other branch may have
            // marked some on the bottom one and the purge is told only the kind.
            std::erase_if(ref, [](const Ref& r) { return r.deleted; });
        } else if (step % 97 == 0 && !ref.empty()) { // a deleted record is revived by its finding
            Ref& r = ref[size_t(pick(int(ref.size())))];
            r.deleted = 1;
            Err_FindNumber(w_, 0, places[r.layer], r.number)->deleted = 1;
        }
    }
    ASSERT_EQ(records().size(), ref.size());
    size_t i = 0;
    for (const AnalysisResult& r : records()) {
        EXPECT_EQ(r.box, ref[i].box) << i;
        EXPECT_EQ(r.number, ref[i].number) << i;
        ++i;
    }
}

// With a tolerance, a thin finding a mil beside a record overlaps its grown box by more than
// half, and merges, though it lies past the record's own cells.
TEST_F(ErrStoreTest, ToleranceReachesAcrossCells)
{
    constexpr int32_t kMil = 12700, kEdge = 1270000 - 1; // the last unit of a 100 mil cell
    // Grown by 5 mil, for example, the 1 mil wide finding becomes 11 mil wide and starts 4 mil
    // before the record's edge, while the record reaches 5 mil past it: 9 of 11 are common.
    // Ungrown they share nothing. The lookup must therefore search the cells of the grown box.
    for (int tolerance : {1, 0}) {
        Err_ResetAll(w_);
        Err_SetPanelKind(w_, kErrKindLayerCompare);
        ASSERT_EQ(Err_AddResultByOverlap(w_, top_, 0, 1, 0, kEdge - 100 * kMil, 100 * kMil, kEdge, 0, tolerance), 1);
        EXPECT_EQ(Err_AddResultByOverlap(w_, top_, 0, 1, 0, kEdge + kMil, 100 * kMil, kEdge + 2 * kMil, 0, tolerance),
                  tolerance ? 0 : 1)
            << "with a tolerance it merges; without, it is a finding of its own";
    }
}

// A record grown past its cells by a merge is found there by the next finding it holds: the
// record's first box starts on a cell's first unit.
TEST_F(ErrStoreTest, ARecordGrownIntoAnotherCellIsFoundThere)
{
    ASSERT_EQ(add(top_, 0, 100, 100, 0), 1);
    // The record now crosses the cell boundary at 1270000. The index has to take in the new cells
    // at this merge, or the next add, which starts at 1500000, would not find it.
    ASSERT_EQ(add(top_, 0, 100, 2000000, 0), 0) << "a box holding the record merges and grows it";
    EXPECT_EQ(add(top_, 1500000, 100, 1600000, 0), 0) << "inside the grown record, a cell further on";
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(ErrStoreTest, DeletedMatchIsRevivedWithItsNumber)
{
    add(top_, 0, 10, 10, 0);
    add(top_, 20, 30, 30, 20);
    Err_FindNumber(w_, 0, top_, 1)->deleted = 1;
    EXPECT_EQ(Err_CountResults(w_, 0), 1);
    EXPECT_EQ(Err_CountStored(w_, 0), 2) << "the queries count what the panel has not purged";
    EXPECT_EQ(add(top_, 0, 10, 10, 0), 1);
    EXPECT_EQ(Err_FindNumber(w_, 0, top_, 1)->deleted, 0);
    // Some deleted without a purge: numbering goes on after the highest.
    Err_FindNumber(w_, 0, top_, 2)->deleted = 1;
    // The highest number, 2, is held by a deleted record and still counts, so the new one gets 3.
    add(top_, 50, 60, 60, 50);
    EXPECT_EQ(records().back().number, 3);
    // All purged: numbering starts again.
    EXPECT_EQ(Err_DeleteLayerResults(w_, 0, top_), 2) << "the one already deleted is not counted";
    EXPECT_TRUE(records().empty());
    add(top_, 0, 10, 10, 0);
    EXPECT_EQ(records().back().number, 1);
}

TEST_F(ErrStoreTest, KindOutOfRangeAddsNothing)
{
    Err_SetPanelKind(w_, 12);
    EXPECT_EQ(Err_PanelKind(w_), kErrKindAcidTraps) << "an out-of-range kind is ignored";
    // With no kind chosen an add has no list to go to and stores nothing. The queries and the
    // delete answer 0 for a kind below or above the range.
    Err_ClearPanelKind(w_);
    EXPECT_EQ(add(top_, 0, 1, 1, 0), 0);
    EXPECT_EQ(Err_CountResults(w_, -1), 0);
    EXPECT_EQ(Err_CountStored(w_, 12), 0);
    EXPECT_EQ(Err_DeleteErrorListOp(w_, 12, -1), 0);
}

TEST_F(ErrStoreTest, DeleteErrorListOnEveryLayer)
{
    add(top_, 0, 1, 1, 0);
    add(bottom_, 0, 1, 1, 0);
    add(ErrPlace{f_.top->number, 1}, 0, 1, 1, 0);
    // The last argument is a layer number, with -1 for every layer. The bottom record goes first,
    // then the top one; the composite shares the top layer's number but differs in its second
    // field, and is the one left.
    EXPECT_EQ(Err_DeleteErrorListOp(w_, 0, f_.bottom->number), 1);
    EXPECT_EQ(Err_DeleteErrorListOp(w_, 0, -1), 1) << "composites are not layers of the list";
    EXPECT_EQ(Err_CountResults(w_, 0), 1);
}

TEST_F(ErrStoreTest, WalkersGoRoundTheLayersLiveRecords)
{
    add(top_, 0, 10, 10, 0);
    add(bottom_, 0, 10, 10, 0);
    add(top_, 20, 30, 30, 20);
    add(top_, 40, 50, 50, 40);
    Err_FindNumber(w_, 0, top_, 2)->deleted = 1;
    // Going to the first or last record sets the layer and the position. Next and previous take no
    // place and go on from there, so their order after it matters.
    EXPECT_EQ(Err_GoFirstBox(w_, top_), (ErrBox{0, 10, 10, 0}));
    EXPECT_EQ(Err_GoNextBox(w_), (ErrBox{40, 50, 50, 40})) << "deleted and other layers are passed";
    EXPECT_EQ(Err_GoNextBox(w_), (ErrBox{0, 10, 10, 0})) << "round past the end";
    EXPECT_EQ(Err_GoPrevBox(w_), (ErrBox{40, 50, 50, 40}));
    EXPECT_EQ(Err_GoLastBox(w_, bottom_), (ErrBox{0, 10, 10, 0}));
    EXPECT_EQ(Err_GoNextBox(w_), (ErrBox{0, 10, 10, 0})) << "the only one stays";
    // A place without records gives an inside-out box, its minimum edges at kErrNoBox and its
    // maximum edges at the negative of it.
    EXPECT_EQ(Err_GoFirstBox(w_, ErrPlace{9, 0}), (ErrBox{kErrNoBox, -kErrNoBox, -kErrNoBox, kErrNoBox}));
    EXPECT_EQ(Err_HighestNumber(w_, top_), 3);
    int seen = 0;
    // Null asks for the first record, and null also follows the last one.
    for (const AnalysisResult* r = Err_NextReportResult(w_, nullptr); r; r = Err_NextReportResult(w_, r))
        ++seen;
    EXPECT_EQ(seen, Err_CountCurrentResults(w_));
}

TEST_F(ErrStoreTest, ItemResultsNameTheirItem)
{
    // The argument after the fix state is the item. A nonzero item is stored as kErrFixObjItem;
    // item 0 means none and gives kErrFixObjNone.
    EXPECT_EQ(Err_AddItemResult(w_, top_, 0, 1, 42, 0, 10, 10, 0, 0), 1);
    EXPECT_EQ(Err_AddItemResult(w_, top_, 0, 1, 0, 50, 60, 60, 50, 0), 1);
    EXPECT_EQ(records().front().fixKind, kErrFixObjItem);
    EXPECT_EQ(records().front().extra, -1);
    EXPECT_EQ(records().back().fixKind, kErrFixObjNone);
    EXPECT_EQ(records().back().extra, -1);
    EXPECT_EQ(Err_RecordFixUndo(w_, nullptr, 0), 0);
    EXPECT_EQ(Err_RecordFixUndo(w_, &records().front(), 12), 0);
}

TEST_F(ErrStoreTest, BoxesNearlyEqualWithinATenth)
{
    // A difference must stay below a tenth of the extent: with boxes 100 wide, 9 passes and 10
    // fails. With one box 110 high the limit is 11, so 10 passes.
    EXPECT_TRUE(Err_BoxesNearlyEqual({0, 100, 100, 0}, {9, 109, 109, 9}));
    EXPECT_FALSE(Err_BoxesNearlyEqual({0, 100, 100, 0}, {10, 100, 100, 0})) << "a tenth itself is too far";
    EXPECT_TRUE(Err_BoxesNearlyEqual({0, 100, 100, 0}, {0, 110, 100, 0})) << "the larger box sets the tenth";
}

TEST_F(ErrStoreTest, FixUndoMakesTheRecordFixableAndRedoFixesIt)
{
    add(top_, 0, 10, 10, 0);
    AnalysisResult* r = Err_FindNumber(w_, 0, top_, 1);
    Undo_EndStep(w_);
    // The entry is recorded before the state changes, and redo still brings back kErrFixDone.
    ASSERT_EQ(Err_RecordFixUndo(w_, r, 0), 1);
    r->fixState = kErrFixDone;
    r->fixObject = 5;
    Undo_UndoStep(w_);
    EXPECT_EQ(r->fixState, kErrFixPossible);
    Undo_RedoStep(w_);
    EXPECT_EQ(r->fixState, kErrFixDone);
    // Purged meanwhile: undo puts a fresh copy back in its place by number.
    add(top_, 20, 30, 30, 20);
    add(top_, 40, 50, 50, 40);
    // This frees the node r points at, so from here on the record is looked up by its number.
    Err_DeleteLayerResults(w_, 0, top_);
    add(bottom_, 0, 1, 1, 0);
    // The adds and the delete in between are not undo steps, so a single undo still reaches the
    // entry recorded for number 1.
    Undo_UndoStep(w_);
    ASSERT_NE(Err_FindNumber(w_, 0, top_, 1), nullptr);
    EXPECT_EQ(Err_FindNumber(w_, 0, top_, 1)->fixState, kErrFixPossible);
    Undo_ResetJournals(w_);
}

TEST_F(ErrStoreTest, TransferCarriesTheWorkingListIntoMillErrors)
{
    Err_SetPanelKind(w_, kErrKindWorking);
    Err_AddResult(w_, top_, 3, 1, 77, 0, 100, 100, 0, 0, 0, -1);
    Err_SetPanelKind(w_, kErrKindMillErrors);
    Err_AddResult(w_, top_, 0, 1, 77, 500, 600, 600, 500, 0, 0, -1);
    // Compares the records of object 77 on this layer in both lists. The old mill error, whose box
    // is apart from the new finding, is kept and marked done; the new one is appended with the
    // mill list's next number, 2, and its own parameter, 3.
    Err_TransferResults(w_, top_, 77, kErrKindWorking, kErrKindMillErrors);
    ASSERT_EQ(records(kErrKindMillErrors).size(), 2u);
    EXPECT_EQ(records(kErrKindMillErrors).front().fixState, kErrFixDone) << "the one no longer found is fixed";
    EXPECT_EQ(records(kErrKindMillErrors).back().fixState, kErrFixNone);
    EXPECT_EQ(records(kErrKindMillErrors).back().number, 2);
    EXPECT_EQ(records(kErrKindMillErrors).back().parameter, 3);
    Undo_ResetJournals(w_);
}

// A fake lexer over text for the reader.
class TextTokens final : public ErrTokens {
public:
    explicit TextTokens(std::string text) : text_(std::move(text)) {}
    std::string_view next() override
    {
        // The cast is needed because isspace is undefined for negative char values.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        size_t start = pos_;
        start_ = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        // Cut from a view, since std::string's own substr would make a temporary and leave the
        // returned view dangling.
        return std::string_view(text_).substr(start, pos_ - start);
    }
    bool readInts(int32_t* v, int n) override
    {
        for (int i = 0; i < n; ++i) {
            std::string t(next());
            char* end = nullptr;
            if (t.empty())
                return failTruncated();
            v[i] = static_cast<int32_t>(std::strtol(t.c_str(), &end, 10));
            // strtol stops at the first character that is no part of the number, so x and 12x are
            // both refused. Values read before the bad one are already in v.
            if (*end)
                return failMalformed();
        }
        return true;
    }
    std::string rest() override
    {
        size_t end = text_.find('\n', pos_);
        end = end == std::string::npos ? text_.size() : end;
        std::string r = text_.substr(pos_, end - pos_);
        pos_ = end;
        // Strips blanks only, not tabs. On a line of nothing but blanks find_first_not_of gives
        // npos, and the erase empties the string.
        r.erase(0, r.find_first_not_of(' '));
        return r;
    }
    size_t tokenStart() override { return start_; }
    // Gives the bytes from an earlier position through the line feed, or to the end of the text
    // when the last line has none, and goes on after them.
    std::string throughLineEnd(size_t from) override
    {
        size_t end = text_.find('\n', pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        return text_.substr(from, pos_ - from);
    }
    bool failTruncated() override
    {
        // The first failure is kept, so a later one cannot hide it: 1 is cut short, 2 is
        // malformed.
        error_ = error_ ? error_ : 1;
        return false;
    }
    bool failMalformed() override
    {
        error_ = error_ ? error_ : 2;
        return false;
    }
    int error_ = 0;

private:
    std::string text_;
    size_t pos_ = 0;
    size_t start_ = 0;
};

TEST_F(ErrStoreTest, BlockOfAllKindsReadsAndWritesTheSame)
{
    std::string block;
    // The row's index is the kind, so the order must stay. Each row has the section line, record
    // keyword, end line, and the fix kind with the extra value for the kinds whose records carry
    // them.
    const char* sections[][4] = {
        {"*ACID_TRAPS2", "ACID_TRAP", "*END_ACID_TRAPS", ""},
        {"*SLIVERS2", "SLIVER", "*END_SLIVERS", ""},
        {"*BRIDGES2", "BRIDGE", "*END_BRIDGES", "5 8 "},
        {"*LYR_COMPARE1", "LYR_COMPARE", "*END_LYR_COMPARE", ""},
        {"*STARVED_THERMALS2", "STARVED_THERMAL", "*END_STARVED_THERMAL", "1 3 "},
        {"*DRILL_ERRORS1", "DRILL_ERROR", "*END_DRILL_ERRORS", ""},
        {"*MILL_ERRORS1", "MILL_ERROR", "*END_MILL_ERRORS", ""},
        {"*SILKSCR_ERRORS", "SILKSCR_ERROR", "*END_SILKSCR_ERRORS", ""},
        {"*ELECSOLD_ERRORS", "ELECSOLD_ERROR", "*END_ELECSOLD_ERRORS", ""},
        {"*PART2PART_ERRORS", "PART2PART_ERROR", "*END_PART2PART_ERRORS", ""},
        {"*PIN_HOLES", "PIN_HOLE", "*END_PIN_HOLES", ""},
    };
    for (int k = 0; k < kErrSavedKindCount; ++k) {
        if (k == 0)
            block += "*ACID_TRAP_ERROR\nACID_TRAP_ERROR 4 0.5 D10\n*ACID_TRAP_ERROR_END\n";
        // The fields are the two parts of the place, number, parameter, fix state, object, then
        // fix kind and extra where the kind has them, and the box as left, top, right, bottom.
        block += std::string(sections[k][0]) + "\n" + sections[k][1] + " 0 0 1 4 1 0 " + sections[k][3] +
                 "10 20 30 5\n" + sections[k][1] + " 1 1 2 4 2 9 " + sections[k][3] + "-1 2 3 -4\n" +
                 sections[k][2] + "\n\n";
    }
    // The end line of the whole block is added for the reader alone. The writer does not produce
    // it, so the saved text is compared without it.
    TextTokens t(block + "*ERROR_LISTS_END\n");
    ASSERT_TRUE(Err_ReadResults(w_, &t, nullptr));
    for (int k = 0; k < kErrSavedKindCount; ++k)
        EXPECT_EQ(Err_CountResults(w_, k), 2) << k;
    EXPECT_EQ(records(kErrKindBridges).front().fixKind, 5);
    EXPECT_EQ(records(kErrKindBridges).front().extra, 8);
    EXPECT_EQ(records(kErrKindDrillErrors).front().extra, -1) << "the short form carries no extra";
    EXPECT_EQ(records(kErrKindSlivers).back().place, (ErrPlace{1, 1}));
    EXPECT_EQ(saved(), block);
}

TEST_F(ErrStoreTest, ReaderRefusesShortRecordsAndAMissingEnd)
{
    // The first record breaks off after five numbers, which is cut short; an x among the numbers
    // is malformed. The third text closes its section but not the block, and that counts as cut
    // short too, as does an empty text.
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"*SLIVERS2\nSLIVER 0 0 1 4 1\n", 1},
        {"*SLIVERS2\nSLIVER 0 0 1 4 1 x 1 2 3 4\n*END_SLIVERS\n*ERROR_LISTS_END\n", 2},
        {"*SLIVERS2\n*END_SLIVERS\n", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        Err_ResetAll(w_);
        TextTokens t(c.text);
        EXPECT_FALSE(Err_ReadResults(w_, &t, nullptr)) << c.text;
        EXPECT_EQ(t.error_, c.error) << c.text;
    }
}

// The run lists of the checks not built yet are kept as the bytes read, whatever their layout:
// blanks, tabs, carriage returns, lines of another keyword, a record over two lines, two sections
// of one kind, an end line with more on it, a last line without its line feed.
TEST_F(ErrStoreTest, RunListsRoundTripByteForByte)
{
    const struct {
        const char* text;
        const char* saved; // null: the text itself
    } cases[] = {
        {"*ACID_TRAP_ERROR\nACID_TRAP_ERROR  4\t0.5   D10  \n*ACID_TRAP_ERROR_END\n", nullptr},
        {"*SLIVER_ERROR\r\nSLIVER_ERROR 1 2\r\n*SLIVER_ERROR_END\r\n", nullptr},
        {"*BRIDGE_ERROR\nBRIDGE_ERROR 7 \"two words\"\n  3 4\nNOTE x\n\n*BRIDGE_ERROR_END\n", nullptr},
        {"*lyr_compare_error\nLYR_COMPARE_ERROR 1 2 5\n*Lyr_Compare_Error_End trailing\n", nullptr},
        {"*STARVED_THERMAL_ERROR\n*STARVED_THERMAL_ERROR_END\n", nullptr},
        {"*LYR_LYRCH_ERROR\nA\n*LYR_LYRCH_ERROR_END\n*LYR_LYRCH_ERROR\nB\n*LYR_LYRCH_ERROR_END\n", nullptr},
        {"  *PIN_HOLE_ERROR\nPIN_HOLE_ERROR 3 2\n*PIN_HOLE_ERROR_END", "*PIN_HOLE_ERROR\nPIN_HOLE_ERROR 3 2\n*PIN_HOLE_ERROR_END\n"},
    };
    for (const auto& c : cases) {
        Err_ResetAll(w_);
        Err_SetPanelKind(w_, kErrKindPinHoles);
        Err_AddResult(w_, Err_OnLayer(nullptr), 0, 1, 0, 0, 1, 1, 0, 0, 0, -1); // so that the block is written
        TextTokens t(std::string(c.text) + "\n*ERROR_LISTS_END\n");
        ASSERT_TRUE(Err_ReadResults(w_, &t, nullptr)) << c.text;
        const std::string first = saved();
        // The only result is a pin hole, and its section comes after the run lists, so the text
        // before it is the run lists alone.
        EXPECT_EQ(first.substr(0, first.find("*PIN_HOLES\n")), c.saved ? c.saved : c.text);
        Err_ResetAll(w_);
        TextTokens again(first + "*ERROR_LISTS_END\n");
        ASSERT_TRUE(Err_ReadResults(w_, &again, nullptr));
        EXPECT_EQ(saved(), first) << "read back, the same again";
    }
    // A run list without its end: cut short, or the block ends inside it.
    const struct {
        const char* text;
        int error;
    } bad[] = {
        {"*SLIVER_ERROR\nSLIVER_ERROR 1\n", 1},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1\n*ERROR_LISTS_END\n", 2},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1\n*ACID_TRAP_ERROR_END\n*ERROR_LISTS_END\n", 2}, // another kind's end is text
    };
    for (const auto& c : bad) {
        Err_ResetAll(w_);
        TextTokens t(c.text);
        EXPECT_FALSE(Err_ReadResults(w_, &t, nullptr)) << c.text;
        EXPECT_EQ(t.error_, c.error) << c.text;
    }
}

TEST_F(ErrStoreTest, BridgesOneAndTheOlderTopLevelForms)
{
    // The keyword is accepted in lower case and the stray word is skipped. This form has the
    // object, 3, but neither fix kind nor extra, so the box follows at once.
    TextTokens block("*bridges1\nBRIDGE 0 0 1 2 1 3 4 5 6 7\n*END_BRIDGES\nstray *ERROR_LISTS_END\n");
    ASSERT_TRUE(Err_ReadResults(w_, &block, nullptr));
    ASSERT_EQ(records(kErrKindBridges).size(), 1u);
    EXPECT_EQ(records(kErrKindBridges).front().fixObject, 3);
    EXPECT_EQ(records(kErrKindBridges).front().fixKind, 0);
    EXPECT_EQ(records(kErrKindBridges).front().extra, -1);

    // The forms differ in how many fields precede the four coordinates. The shortest has just
    // place and number; what is missing reads as 0, or -1 for the extra value. The wanted record
    // lists box, place, number, parameter, deleted, fix state, object, fix kind, extra.
    const struct {
        const char* keyword;
        const char* record;
        int kind;
        AnalysisResult want;
    } cases[] = {
        {"*STARVED_THERMALS2", "STARVED_THERMAL 0 0 1 2 1 3 4 5 6 7 8 9", 4, {{6, 7, 8, 9}, {0, 0}, 1, 2, 0, 1, 3, 4, 5}},
        {"*ACID_TRAPS2", "ACID_TRAP 0 0 1 2 1 3 6 7 8 9", 0, {{6, 7, 8, 9}, {0, 0}, 1, 2, 0, 1, 3, 0, -1}},
        {"*MILL_ERRORS", "MILL_ERROR 0 0 1 2 1 6 7 8 9", 6, {{6, 7, 8, 9}, {0, 0}, 1, 2, 0, 1, 0, 0, -1}},
        {"*SLIVERS", "SLIVER 0 1 1 6 7 8 9", 1, {{6, 7, 8, 9}, {0, 1}, 1, 0, 0, 0, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        Err_ResetAll(w_);
        ASSERT_TRUE(Err_IsOldSection(c.keyword));
        // The section line is not in the text, because its keyword is handed over as an argument.
        // A plain *END closes the section.
        TextTokens t(std::string(c.record) + "\n*END\n");
        ASSERT_EQ(Err_ReadOldSection(w_, &t, c.keyword, nullptr), 1) << c.keyword;
        ASSERT_EQ(records(c.kind).size(), 1u) << c.keyword;
        const AnalysisResult& r = records(c.kind).front();
        EXPECT_EQ(r.box, c.want.box) << c.keyword;
        EXPECT_EQ(r.place, c.want.place) << c.keyword;
        EXPECT_EQ(r.parameter, c.want.parameter) << c.keyword;
        EXPECT_EQ(r.fixState, c.want.fixState) << c.keyword;
        EXPECT_EQ(r.fixObject, c.want.fixObject) << c.keyword;
        EXPECT_EQ(r.fixKind, c.want.fixKind) << c.keyword;
        EXPECT_EQ(r.extra, c.want.extra) << c.keyword;
    }
    EXPECT_FALSE(Err_IsOldSection("*PIN_HOLES"));
}

TEST_F(ErrStoreTest, NothingIsWrittenWithoutLiveResultsOfSavedKinds)
{
    Err_SetPanelKind(w_, kErrKindWorking);
    add(top_, 0, 1, 1, 0);
    EXPECT_EQ(Err_AnyResults(w_), 0);
    EXPECT_EQ(saved(), "");
    Err_SetPanelKind(w_, kErrKindSlivers);
    add(top_, 0, 1, 1, 0);
    add(top_, 5, 6, 6, 5);
    Err_FindNumber(w_, kErrKindSlivers, top_, 1)->deleted = 1;
    // The record keeps number 2 although number 1 is left out: saving does not renumber.
    EXPECT_EQ(saved(), "*SLIVERS2\nSLIVER " + std::to_string(top_.number) + " 0 2 0 1 0 5 6 6 5\n*END_SLIVERS\n\n")
        << "deleted records are not saved";
    int calls = 0;
    EXPECT_EQ(Err_WriteResults(w_, [&](std::string_view) { return ++calls == 2; }), 1) << "a failed write stops";
    EXPECT_EQ(calls, 2);
    // A run list that cannot be written stops the writer too, before the results.
    Err_Store(w_)->runLists[kErrKindSlivers] = "*SLIVER_ERROR\n*SLIVER_ERROR_END\n";
    std::string written;
    EXPECT_EQ(Err_WriteResults(w_, [&](std::string_view t) {
                  // Refuses just the run list, whose keyword is 13 characters long, and would
                  // collect whatever else came. An empty string then shows that nothing was
                  // written before or after it.
                  const bool fail = t.substr(0, 13) == "*SLIVER_ERROR";
                  if (!fail)
                      written += t;
                  return fail ? 1 : 0;
              }),
              1);
    EXPECT_EQ(written, "");
}

// A count asks the store without making one: a save of a design that never held results (it asks
// whether there are any) left a fresh store behind it.
TEST_F(ErrStoreTest, CountsOfAWorkspaceWithoutAStoreMakeNone)
{
    DrcData_FreeSettings(w_, w_->drcSettings);
    // The freed settings must not be reached through the workspace, and null is how it says that
    // it has no store.
    w_->drcSettings = nullptr;
    EXPECT_EQ(Err_AnyResults(w_), 0);
    EXPECT_EQ(Err_CountResults(w_, kErrKindSlivers), 0);
    EXPECT_EQ(Err_CountStored(w_, kErrKindSlivers), 0);
    EXPECT_EQ(w_->drcSettings, nullptr);
    Err_SetPanelKind(w_, kErrKindSlivers);
    add(top_, 0, 1, 1, 0);
    add(top_, 5, 6, 6, 5);
    Err_FindNumber(w_, kErrKindSlivers, top_, 1)->deleted = 1;
    EXPECT_EQ(Err_AnyResults(w_), 1);
    EXPECT_EQ(Err_CountResults(w_, kErrKindSlivers), 1);
    EXPECT_EQ(Err_CountStored(w_, kErrKindSlivers), 2);
    EXPECT_EQ(Err_CountResults(w_, kErrKindCount), 0) << "a kind out of range";
    EXPECT_EQ(Err_CountResults(nullptr, kErrKindSlivers), 0);
}

// The layer a result's run was made against, read from the run lists as the design keeps them.
TEST_F(ErrStoreTest, RunListsGiveTheLayerOfARunByItsKey)
{
    ErrStore* s = Err_Store(w_);
    // The first number after the keyword is the key and the second the layer. Key 1 appears twice,
    // with layers 4 and 9, to show which line wins.
    s->runLists[kErrKindBridges] = "*BRIDGE_ERROR\nBRIDGE_ERROR 1 4 2540\nBRIDGE_ERROR 2 6 2540\n"
                                   "BRIDGE_ERROR 1 9 5080\n*BRIDGE_ERROR_END\n";
    s->runLists[kErrKindLayerCompare] = "*LYR_COMPARE_ERROR\n  LYR_COMPARE_ERROR   3\t12 20\n"
                                        "LYR_COMPARE_ERROR 5 x 20\n*LYR_COMPARE_ERROR_END\n";
    // Key 2 appears twice here as well. 99999999999 is 23 times 2 to the 32nd plus 1215752191, the
    // key that a cut to 32 bits would turn it into.
    s->runLists[kErrKindSilkToSolder] = "*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 2 7 100\nLYR_LYRCH_ERROR 2 8 100\n"
                                        "LYR_LYRCH_ERROR 99999999999 3 1\n*LYR_LYRCH_ERROR_END\n";
    s->runLists[kErrKindSlivers] = "*SLIVER_ERROR\nSLIVER_ERROR 1 4 2540\n*SLIVER_ERROR_END\n";
    const struct {
        int kind;
        int32_t key;
        int32_t layer;
    } rows[] = {
        {kErrKindBridges, 2, 6},
        {kErrKindBridges, 1, 9},          // the later line: the list is read head first
        {kErrKindBridges, 3, -1},
        {kErrKindLayerCompare, 3, 12},    // any spacing between the tokens
        {kErrKindLayerCompare, 5, -1},    // a key without a number for its layer
        {kErrKindSilkToSolder, 2, 7},     // the first line: the table is looked up from its end
        {kErrKindSolderToTrace, 2, 7},    // the two silkscreen checks share the table
        {kErrKindSilkToSolder, 1215752191, -1}, // a key past 32 bits is not cut to match
        {kErrKindSlivers, 1, -1},         // no layer for the other kinds
        {kErrKindPinHoles, 1, -1},
        {kErrKindCount, 1, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Err_RunListLayer(w_, r.kind, r.key), r.layer) << r.kind << " key " << r.key;
    // The line ends after the key, with no layer and no end line, so the search has to stop at the
    // end of the text.
    s->runLists[kErrKindLayerCompare] = "*LYR_COMPARE_ERROR\nLYR_COMPARE_ERROR 3";
    EXPECT_EQ(Err_RunListLayer(w_, kErrKindLayerCompare, 3), -1) << "a list cut short";
    EXPECT_EQ(Err_RunListLayer(nullptr, kErrKindBridges, 2), -1);
}

} // namespace
