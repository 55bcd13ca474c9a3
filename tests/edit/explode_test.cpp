// Explode over the current selection on the fixture design: components (mirrored and turned, of
// own and of merged parts), vias and nets turned into plain objects. Each undoable explode is one
// step whose undo gives back the design and whose redo gives the explode again; the change each
// makes is held as a golden dump difference in tests/data/edit/. An explode recorded as its macro
// operation replays on a fresh design to the same design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/sel_current.h"
#include "edit/explode/explode.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "edit_golden.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

struct RecordedOp {
    int32_t op;
    int32_t a1;
};
// The macro lines the road journals while a test runs.
std::vector<RecordedOp>* gRecorded = nullptr;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    if (gRecorded)
        gRecorded->push_back({op, a1});
}

enum class ExplodePick { R1, R2, U1, FreeVia, GndVia, Gnd, GndTwiceWithItsVia };

struct ExplodeCase {
    const char* name;
    ExplodePick pick;
    bool undoable;
};

class ExplodeTest : public ::testing::TestWithParam<ExplodeCase> {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        Explode_RegisterOps();
        build();
        journal_.recordOp = recordOp;
        Cmd_MacSetJournal(&journal_);
        gRecorded = &recorded_;
    }
    void TearDown() override
    {
        gRecorded = nullptr;
        Cmd_MacSetJournal(nullptr);
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
    }
    void build()
    {
        Fixture_Build(&f_);
        Edit_RegisterUndoKinds();
    }
    void select(ExplodePick pick)
    {
        SelList* sel = Sel_CurrentList(f_.w);
        DesignData* d = Dsn_Of(f_.w);
        switch (pick) {
        case ExplodePick::R1:
            SelList_Append(sel, SelList_NewItem(kSelComponent, f_.r1, nullptr, nullptr, nullptr));
            break;
        case ExplodePick::R2:
            SelList_Append(sel, SelList_NewItem(kSelComponent, f_.r2, nullptr, nullptr, nullptr));
            break;
        case ExplodePick::U1:
            SelList_Append(sel, SelList_NewItem(kSelComponent, f_.u1, nullptr, nullptr, nullptr));
            break;
        case ExplodePick::FreeVia:
            SelList_Append(sel, SelList_NewItem(kSelVia, d->freeVias, f_.freeVia, nullptr, nullptr));
            break;
        case ExplodePick::GndVia:
            SelList_Append(sel, SelList_NewItem(kSelVia, f_.gnd->vias, f_.gndVia, nullptr, nullptr));
            break;
        case ExplodePick::Gnd:
            SelList_Append(sel, SelList_NewItem(kSelNet, f_.gnd, nullptr, nullptr, nullptr));
            break;
        case ExplodePick::GndTwiceWithItsVia:
            SelList_Append(sel, SelList_NewItem(kSelNet, f_.gnd, nullptr, nullptr, nullptr));
            SelList_Append(sel, SelList_NewItem(kSelVia, f_.gnd->vias, f_.gndVia, nullptr, nullptr));
            SelList_Append(sel, SelList_NewItem(kSelNet, f_.gnd, nullptr, nullptr, nullptr));
            break;
        }
    }
    std::string dump() { return Golden_Dump(f_.w); }
    void explode() { Cmd_RunOp(f_.w, kOpExplodeFill, 5, 0, 0, 0, 0, nullptr); }

    FixtureDesign f_;
    MacJournal journal_{};
    std::vector<RecordedOp> recorded_;
};

TEST_P(ExplodeTest, ExplodeChangesWhatItsGoldenSaysUndoesAndRedoes)
{
    const ExplodeCase& c = GetParam();
    const std::string before = dump();
    select(c.pick);
    std::string after;
    if (c.undoable) {
        Undo_ExpectRoundTrip(f_.w, [&] { return dump(); }, [&] {
            explode();
            after = dump();
        });
    } else {
        explode();
        after = dump();
        EXPECT_EQ(Undo_JournalInfo(f_.w, f_.w->editorMode).undoEntries, 0) << "a journal that names freed records";
        EXPECT_EQ(Undo_JournalInfo(f_.w, f_.w->editorMode).redoEntries, 0);
    }
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f_.w)));
    EXPECT_EQ(Dump_Diff(before, after), Golden_Read(std::string("explode_") + c.name)) << Dump_Diff(before, after);
}

TEST_P(ExplodeTest, ExplodeReplaysFromItsMacroLineOnAFreshDesign)
{
    select(GetParam().pick);
    explode();
    const std::string exploded = dump();
    ASSERT_EQ(recorded_.size(), 1u);
    Fixture_Destroy(&f_);
    build();
    select(GetParam().pick);
    for (const RecordedOp& r : recorded_)
        Cmd_DispatchOp(f_.w, r.op, r.a1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(dump(), exploded);
}

// clang-format off
const ExplodeCase kExplodeCases[] = {
    {"r1_mirrored_turned",      ExplodePick::R1,                 true},
    {"r2_mirrored_half_turn",   ExplodePick::R2,                 true},
    {"u1_merged_padstack_pins", ExplodePick::U1,                 true},
    {"free_via",                ExplodePick::FreeVia,            true},
    {"net_via",                 ExplodePick::GndVia,             true},
    {"net",                     ExplodePick::Gnd,                false},
    {"net_named_twice",         ExplodePick::GndTwiceWithItsVia, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Explode, ExplodeTest, testing::ValuesIn(kExplodeCases),
                         [](const testing::TestParamInfo<ExplodeCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

class ExplodeFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        Explode_RegisterOps();
        Fixture_Build(&f_);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
    }
    FixtureDesign f_;
};

// A pin whose padstack cannot be had stops the component's explode after its pads were already
// made into flashes: those flashes are taken back and the component stays, so the design is what
// it was.
TEST_F(ExplodeFailureTest, ComponentThatCannotBeExplodedLeavesTheDesignAsItWas)
{
    Pin_Create(f_.w, f_.r2->pins, nullptr, 0, 500, kPinPadstack, -1, 0, "3");
    Undo_EndStep(f_.w);
    const std::string before = Dump_Design(f_.w);
    SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(kSelComponent, f_.r2, nullptr, nullptr, nullptr));
    EXPECT_EQ(Explode_Selection(f_.w, -1), 1);
    EXPECT_EQ(Dump_Design(f_.w), before) << Dump_Diff(before, Dump_Design(f_.w));
}

} // namespace

namespace {

int count(const SList* list) { return list ? list->count : -1; }

// A hatched polygon sets its fill lines free into the design's items and goes; a polygon of
// another fill kind stays as it is.
TEST_F(ExplodeFailureTest, HatchedPolygonSetsItsFillLinesFree)
{
    DesignData* d = Dsn_Of(f_.w);
    const int items = count(d->items);
    const int fills = count(f_.filled->poly.fills);
    ASSERT_EQ(fills, 2);
    SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(1, d->items, f_.filled, nullptr, f_.filled->layer));
    SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(1, d->items, f_.polygon, nullptr, f_.polygon->layer));
    EXPECT_EQ(Explode_Selection(f_.w, -1), 1);
    EXPECT_EQ(count(d->items), items - 1 + fills) << "the hatched polygon gave its lines; the solid one stays";
    int lines = 0;
    for (Item* i = Item_First(d->items); i; i = i->next)
        lines += i->layer == f_.top && Item_GetKind(i) == kItemLine && i->refLink ? 1 : 0;
    EXPECT_GE(lines, fills) << "the freed lines are entered in their layer";
    EXPECT_EQ(Explode_Polygon(f_.w, d->items, f_.polygon), 0) << "a solid polygon has no fill to set free";
    EXPECT_EQ(Explode_Polygon(f_.w, d->items, nullptr), 0);
}

} // namespace
