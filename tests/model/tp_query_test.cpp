// Test points of the fixture design found, counted and removed with their probes, and the side
// from which a pad can be probed.
#include <string>

#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/lset.h"
#include "model/test_point.h"
#include "support/undo_round_trip.h"

namespace {

// Puts two empty fixtures of its own in place of the design's, so that the probes in them are
// exactly those a test makes. The points under test are those of the GND net.
class TpDesign : public DesignTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the lines below already use its workspace w_ and net
        // table f_.
        DesignTest::SetUp();
        DesignData* d = Dsn_Of(w_);
        // Kept so that TearDown can give the design its own fixtures back. Otherwise it would go
        // on pointing at members of this object.
        saved_[0] = d->topFixture;
        saved_[1] = d->bottomFixture;
        d->topFixture = &top_;
        d->bottomFixture = &bottom_;
        list_ = f_.gnd->testPoints;
        first_ = Tp_First(list_);
    }
    void TearDown() override
    {
        // The journals are reset before the probes are freed, so that no recorded change outlives
        // a probe it may refer to.
        Undo_ResetJournals(w_);
        for (TestFixture* fx : {&top_, &bottom_})
            while (fx->probes) {
                TfPin* p = fx->probes;
                // The head moves on before the probe is freed, as its next pointer cannot be read
                // afterwards.
                fx->probes = p->next;
                Tf_PinFree(p);
            }
        Dsn_Of(w_)->topFixture = saved_[0];
        Dsn_Of(w_)->bottomFixture = saved_[1];
        DesignTest::TearDown();
    }
    // A probe of the top fixture on the point.
    TfPin* probe(TestPoint* point, int32_t id)
    {
        TfPin* p = Tf_PinNew();
        *p = TfPin {0, 0, 0, 0, Box {}, nullptr, &top_, nullptr, id, 1, 1, nullptr, {}, point->id};
        std::snprintf(p->netName, sizeof p->netName, "%s", f_.gnd->name);
        // Appending also marks the point: the undo test finds the probe's id in the point without
        // setting it.
        return Tf_PinAppend(w_, &top_.probes, p);
    }
    TestPoint* add(int32_t x, int32_t y, int32_t side)
    {
        // The fields are filled in a local record, and Tp_AddUnique answers either the new point
        // in the list or the one that already has this object place and side.
        TestPoint fields = Tp_New(x, y);
        fields.side = side;
        return Tp_AddUnique(w_, list_, fields);
    }
    // Ids in list order, then the stored count, for example "1 2 3 | 3", with " probed" added when
    // the top fixture has a probe. Giving the walk and the count side by side shows when they
    // disagree.
    std::string ids() const
    {
        std::string s;
        for (TestPoint* p = Tp_First(list_); p; p = p->next)
            s += std::to_string(p->id) + " ";
        return s + "| " + std::to_string(list_->count) + (top_.probes ? " probed" : "");
    }

    TestFixture top_ = {}, bottom_ = {};
    TestFixture* saved_[2] = {};
    SList* list_ = nullptr;
    // The point the design starts with, id 1. It must not be used after a test has removed it
    // without undo.
    TestPoint* first_ = nullptr;
};

TEST_F(TpDesign, SecondPointOfTheSameObjectAndSideIsRefusedAnotherSideIsKept)
{
    ASSERT_EQ(ids(), "1 | 1");
    TestPoint* a = add(100, 200, kTpSideTop);
    EXPECT_EQ(add(100, 200, kTpSideTop), a) << "the first one is answered";
    TestPoint* b = add(100, 200, kTpSideBottom);
    EXPECT_NE(b, a);
    EXPECT_EQ(ids(), "1 2 3 | 3");
    EXPECT_EQ(Tp_ExistsAt(list_, 100, 200, kTpSideBottom), 1);
    EXPECT_EQ(Tp_ExistsAt(list_, 100, 200, kTpSideThrough), 0);
    // The side plays no part in this search: a and b share the object place 100, 200, and the
    // first in the list is answered.
    EXPECT_EQ(Tp_FindByObjLoc(list_, 100, 200), a);
    EXPECT_EQ(Tp_FindByObjLoc(list_, 100, 999), nullptr) << "the same x alone is another place";
    EXPECT_EQ(Tp_FindByObjLoc(list_, 999, 200), nullptr) << "the same y alone is another place";
    EXPECT_EQ(Tp_ExistsAt(list_, 100, 999, kTpSideTop), 0);
    EXPECT_EQ(Tp_FindById(list_, 3), b);
    EXPECT_EQ(Tp_FindById(list_, 0), nullptr) << "no point has id 0";
    // Moves only the place where the probe touches. The object place stays 100, 200, so the
    // searches by object and by touch now differ for b.
    b->x = 150;
    EXPECT_EQ(Tp_FindAtSide(list_, 150, 200, kTpSideBottom), b) << "by where the probe touches";
    EXPECT_EQ(Tp_FindAtSide(list_, 100, 200, kTpSideBottom), nullptr);
    EXPECT_EQ(Tp_CountOfNet(f_.gnd), 3);
    EXPECT_EQ(Tp_CountUnprobed(w_), 4) << "with the point of SIG";
    EXPECT_EQ(Tp_AnyExist(w_), 1);
}

TEST_F(TpDesign, RemovingAProbedPointWithoutUndoRemovesItsProbeAndRepairsTheList)
{
    TestPoint* second = add(100, 200, kTpSideTop);
    probe(first_, 7);
    first_->probeId = 7;
    first_->probedSide = kTpSideTop;
    // The second GND point and the one of SIG; first_ no longer counts because it has a probe.
    EXPECT_EQ(Tp_CountUnprobed(w_), 2);
    // The answer is the point that follows the removed one, so a caller can remove while walking
    // the list.
    EXPECT_EQ(Tp_RemoveNoUndo(w_, list_, first_), second);
    EXPECT_EQ(top_.probes, nullptr) << "the probe went with its point";
    EXPECT_EQ(Tp_First(list_), second);
    // Removing the only point left must clear both ends of the list, not just the head.
    EXPECT_EQ(Tp_RemoveNoUndo(w_, list_, second), nullptr);
    EXPECT_EQ(list_->head, nullptr);
    EXPECT_EQ(list_->tail, nullptr);
    EXPECT_EQ(Tp_RemoveNoUndo(w_, list_, nullptr), nullptr);
}

TEST_F(TpDesign, UndoingAnUndoableRemovalBringsBackThePointAndItsProbe)
{
    probe(first_, 7);
    ASSERT_EQ(first_->probeId, 7) << "the probe marks its point";
    // The state is read through first_ itself, so undo has to bring back the same record, not a
    // copy at another address.
    Undo_ExpectRoundTrip(w_, [&] { return ids() + " " + std::to_string(first_->probeId); },
                         [&] { Tp_RemoveUndoable(w_, list_, first_); });
}

TEST_F(TpDesign, PointOfAnotherListIsNotRemoved)
{
    TestPoint* sig = Tp_First(f_.sig->testPoints);
    // Null alone proves little, since removing the last point of a list also answers null. The
    // next check therefore looks for the point in its own list.
    EXPECT_EQ(Tp_Remove(w_, list_, sig, 0), nullptr);
    EXPECT_EQ(Tp_First(f_.sig->testPoints), sig);
}

TEST(TpRecord, NullPointsReadAsTheirDefaults)
{
    EXPECT_EQ(Tp_GetProbedSide(nullptr), kTpSideNone);
    EXPECT_EQ(Tp_GetObjCode(nullptr), kTpObjUnknown);
    EXPECT_EQ(Tp_GetApertureId(nullptr), -1);
    EXPECT_EQ(Tp_GetObjLoc(nullptr).x, 0);
    EXPECT_EQ(Tp_SetObjLoc(nullptr, 1, 2), nullptr);
    EXPECT_EQ(Tp_FindByObjLoc(nullptr, 0, 0), nullptr);
    EXPECT_EQ(Tp_ExistsAt(nullptr, 0, 0, 1), 0);
    EXPECT_EQ(Tp_CountOfNet(nullptr), 0);
    EXPECT_EQ(Tp_SideOfNode(nullptr), kTpSideUntestable);
    EXPECT_EQ(Tp_SideOfPin(nullptr, nullptr, nullptr), kTpSideUntestable);
    // The exception among the defaults: a null via counts as through, while a null node or pin is
    // untestable.
    EXPECT_EQ(Tp_SideOfVia(nullptr, nullptr), kTpSideThrough);
}

TEST_F(TpDesign, LayerTypeGivesTheSide)
{
    struct Row {
        int32_t type;
        int32_t side;
    } rows[] = {{kLayerTypeTop, kTpSideTop}, {1, kTpSideUntestable}, {kLayerTypePlane, kTpSideUntestable},
                {kLayerTypeBottom, kTpSideBottom}, {11, kTpSideUntestable}, {kLayerTypeNc, kTpSideUntestable}};
    // The silk layer is borrowed and given each type in turn. Its own type is put back afterwards.
    Layer* layer = f_.silk;
    const int32_t type = Layer_GetType(layer);
    for (const Row& r : rows) {
        Layer_SetType(layer, r.type);
        EXPECT_EQ(Tp_SideOfLayer(layer), r.side) << r.type;
    }
    Layer_SetType(layer, type);
    EXPECT_EQ(Tp_SideOfLayer(nullptr), kTpSideUntestable);
}

TEST_F(TpDesign, ViaSpanGivesTheSidesItReaches)
{
    LayerSetHead* sets = &Dsn_Of(w_)->layerSets;
    LayerSet* set = LSet_GetOrCreate(sets, 7);
    ASSERT_NE(set, nullptr);
    // Via and padstack are copied, and the copy is pointed at the local padstack, so changing the
    // span does not alter the design.
    Via via = *f_.gndVia;
    Padstack pads = *via.padstack;
    via.padstack = &pads;
    // Span -1 and a set number that does not exist, 9, both count as reaching all layers.
    // Otherwise the members decide: top and inner give the top side, inner alone gives no side.
    struct Row {
        const char* what;
        int32_t span;
        std::vector<Layer*> members;
        int32_t side;
    } rows[] = {
        {"every layer", -1, {}, kTpSideThrough},
        {"a set the design lacks", 9, {}, kTpSideThrough},
        {"top and bottom", 7, {f_.top, f_.inner, f_.bottom}, kTpSideThrough},
        {"top and inner", 7, {f_.top, f_.inner}, kTpSideTop},
        {"inner and bottom", 7, {f_.inner, f_.bottom}, kTpSideBottom},
        {"inner only: buried", 7, {f_.inner}, kTpSideUntestable},
    };
    for (const Row& r : rows) {
        // All rows share set 7. Without emptying it, the top layer of one row would still be a
        // member in the next.
        LSet_FreeMembers(set);
        int32_t position = 1;
        for (Layer* l : r.members)
            LSet_SetMember(set, position++, l);
        pads.layerSpan = r.span;
        EXPECT_EQ(Tp_SideOfVia(w_, &via), r.side) << r.what;
    }
    LSet_Remove(sets, 7);
}

} // namespace
