// Every NC element type and every NC point kind through the edit operations: created, copied,
// turned, mirrored and deleted, each undone and redone to equal records. The dump names each
// point's partner by its place on the layer, so a linked point (kinds 7, 9, 11) whose source is
// gone, a one-way link, a link that undo does not give back, or a source still naming a linked
// point that the journal holds (its creation undone) shows as a difference.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_points.h"
#include "support/undo_round_trip.h"

namespace nc_kinds_test {

// Every point of the layer's elements in order, for naming partners by their place.
std::vector<const NcPoint*> layerPoints(const Layer* layer)
{
    std::vector<const NcPoint*> points;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            points.push_back(p);
    return points;
}

std::string pointText(const NcPoint* p, const std::vector<const NcPoint*>& all)
{
    const GeomPoint at = Nc_GetPointPos(p);
    std::string s = "(" + std::to_string(p->kind) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
    if (Nc_IsArcPoint(p))
        s += " c " + std::to_string(p->cx) + "," + std::to_string(p->cy) + (p->clockwise ? " cw" : " ccw");
    if (p->link) {
        size_t i = 0;
        while (i < all.size() && all[i] != p->link)
            ++i;
        if (i < all.size())
            s += " link " + std::to_string(i) + (p->link->link != p ? " one-way" : "");
        else
            s += " link gone";
    }
    return s + ")";
}

std::string dumpLayer(const Layer* layer)
{
    const std::vector<const NcPoint*> all = layerPoints(layer);
    std::string out;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        out += "type " + std::to_string(e->type) + " tool " + std::to_string(e->tool) + " body";
        for (int32_t v : e->values.body)
            out += " " + std::to_string(v);
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            out += " " + pointText(p, all);
        out += "\n";
    }
    return out;
}

std::vector<int> kindsOf(const NcElement* e)
{
    std::vector<int> kinds;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        kinds.push_back(p->kind);
    return kinds;
}

// What an element of each type carries: the point kinds it holds (partners included, linked
// within the element), or the body of the types that are no point lists.
NcElement* build(Workspace* w, Layer* layer, int32_t type, bool plungeArc)
{
    NcElement* e = Nc_AppendElement(layer, Nc_NewElement(type, 1, 0));
    int32_t* b = e->values.body;
    switch (type) {
    case kNcMillPath:
        if (plungeArc) {
            Nc_AddArcPoint(e, 1000, 0, 2000, 0, 0)->kind = kNcPlungeArc;
        } else {
            Nc_AddPoint(e, kNcPlunge, 0, 0);
            Nc_AddArcPoint(e, 1000, 0, 2000, 0, 0);
        }
        Nc_AddPoint(e, kNcPoint, 2000, -1000);
        if (!plungeArc) {
            Nc_AddPoint(e, kNcTab, 3000, -1000);
            Nc_AppendLinkedPoint(w, e->points, kNcPairB, Nc_AddPoint(e, kNcTabCopy, 3500, -1000));
        }
        Nc_AddPoint(e, kNcExtract, 4000, -1000);
        break;
    case kNcPlatedDrill:
        Nc_AppendLinkedPoint(w, e->points, kNcPairA, Nc_AddPoint(e, kNcHit, 100, 200));
        Nc_AddPoint(e, kNcHit, -300, 400);
        Nc_AppendLinkedPoint(w, e->points, kNcLinkedCopy, Nc_AddPoint(e, kNcSymbolDrill, 500, 600));
        break;
    case kNcUnplatedDrill:
    case kNcDrilledText:
        Nc_AddPoint(e, kNcHit, 10, 20);
        Nc_AddPoint(e, kNcHit, 30, 20);
        b[0] = 10, b[1] = 20;
        break;
    case kNcMillCircle:
    case kNcDrillCircle:
        b[0] = 100, b[1] = 200, b[2] = 50000, b[3] = 1, b[4] = 1;
        break;
    default: // slots, optional stops, operator messages
        b[0] = 100, b[1] = 200, b[2] = 300, b[3] = 400;
        break;
    }
    return e;
}

struct TypeRow {
    const char* name;
    int32_t type;
    bool plungeArc;
    std::vector<int> copied; // the kinds a copy carries (partners and generated tabs are made again)
};

void PrintTo(const TypeRow& r, std::ostream* out) { *out << r.name; }

class NcKindsTest : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        NcJournalTest::SetUp();
        layer_ = NcTest_AddNcLayer(w_, 5, {254000});
    }
    void setXform(const NcXform& t)
    {
        WsEditState& s = w_->view->editState;
        s.offsetX = t.offsetX, s.offsetY = t.offsetY, s.centreX = t.centreX, s.centreY = t.centreY;
        s.angle = t.angle, s.mirror = t.mirror;
    }
    std::string dump() { return dumpLayer(layer_); }
    Layer* layer_ = nullptr;
};

class NcTypeTest : public NcKindsTest, public testing::WithParamInterface<TypeRow> {};

// A quarter turn about the origin takes every stored position (x, y) to (-y, x): the points of
// every kind (partners stand at their source), arc centres, and the body positions.
GeomPoint turned(GeomPoint p) { return GeomPoint{-p.y, p.x}; }

void expectTurned(const NcElement* before, const NcElement* after)
{
    ASSERT_EQ(kindsOf(after).size(), kindsOf(before).size());
    const NcPoint* q = Nc_GetElementFirstPoint(after);
    for (const NcPoint* p = Nc_GetElementFirstPoint(before); p; p = p->next, q = q->next) {
        const GeomPoint want = turned(Nc_GetPointPos(p)), got = Nc_GetPointPos(q);
        EXPECT_EQ(got.x, want.x) << "kind " << int(p->kind);
        EXPECT_EQ(got.y, want.y) << "kind " << int(p->kind);
        if (Nc_IsArcPoint(p)) {
            EXPECT_EQ(q->cx, turned({p->cx, p->cy}).x);
            EXPECT_EQ(q->cy, turned({p->cx, p->cy}).y);
            EXPECT_EQ(q->clockwise, p->clockwise);
        }
    }
}

TEST_P(NcTypeTest, CopiedTurnedMirroredAndDeletedWithUndo)
{
    const TypeRow& r = GetParam();
    NcElement* e = build(w_, layer_, r.type, r.plungeArc);
    // The element as built, kept aside to compare with: a copy under no transform.
    NcElement* original = Nc_NewElement(e->type, e->tool, 0);
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        NcPoint* c = Nc_AddPoint(original, p->kind, Nc_GetPointPos(p).x, Nc_GetPointPos(p).y);
        c->cx = p->cx, c->cy = p->cy, c->clockwise = p->clockwise;
    }
    original->values = e->values;
    startJournal();
    setXform(NcXform{0, 0, 0, 0, 90.0, 0});
    const bool points = r.type == kNcMillPath || r.type == kNcPlatedDrill || r.type == kNcUnplatedDrill;

    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        NcElement* copy = NcEd_EditElement(w_, layer_, e, 3);
        ASSERT_NE(copy, nullptr);
        if (points) {
            EXPECT_EQ(kindsOf(copy), r.copied);
        }
    });
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        ASSERT_EQ(NcEd_EditElement(w_, layer_, e, 5), e);
        if (points)
            expectTurned(original, e);
        if (r.type == kNcOptionalStop || r.type == kNcOperatorMessage || r.type == kNcMillCircle) {
            EXPECT_EQ(e->values.body[0], -200);
            EXPECT_EQ(e->values.body[1], 100);
        }
    });
    setXform(NcXform{0, 0, 0, 500, 0.0, 1});
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] { ASSERT_EQ(NcEd_EditElement(w_, layer_, e, 6), e); });
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] { ASSERT_EQ(NcEd_EditElement(w_, layer_, e, 4), e); });
    Nc_FreeElement(original);
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, NcTypeTest,
    testing::Values(TypeRow{"MillPath", kNcMillPath, false, {kNcPlunge, kNcArc, kNcPoint, kNcTab, kNcExtract}},
                    TypeRow{"MillPathFromAPlungeArc", kNcMillPath, true, {kNcPlungeArc, kNcPoint, kNcExtract}},
                    TypeRow{"PlatedDrill", kNcPlatedDrill, false, {kNcHit, kNcHit, kNcSymbolDrill}},
                    TypeRow{"UnplatedDrill", kNcUnplatedDrill, false, {kNcHit, kNcHit}},
                    TypeRow{"DrilledText", kNcDrilledText, false, {}},
                    TypeRow{"MillSlot", kNcMillSlot, false, {}},
                    TypeRow{"DrillSlot", kNcDrillSlot, false, {}},
                    TypeRow{"MillCircle", kNcMillCircle, false, {}},
                    TypeRow{"DrillCircle", kNcDrillCircle, false, {}},
                    TypeRow{"OptionalStop", kNcOptionalStop, false, {}},
                    TypeRow{"OperatorMessage", kNcOperatorMessage, false, {}}),
    [](const testing::TestParamInfo<TypeRow>& info) { return std::string(info.param.name); });

// Creating a point of each kind in its list is one undo step: undo takes it out again and gives
// a linked kind's partner back the link it had (none), redo puts both back.
class NcKindCreateTest : public NcKindsTest, public testing::WithParamInterface<int> {};

TEST_P(NcKindCreateTest, CreatedPointUndoesAndRedoes)
{
    const uint8_t kind = uint8_t(GetParam());
    NcElement* mill = build(w_, layer_, kNcMillPath, false);
    NcElement* drill = build(w_, layer_, kNcPlatedDrill, false);
    // The partners a linked kind is made for, each still without one.
    NcPoint* plunge = Nc_AddPoint(mill, kNcPlunge, 7000, 0);
    NcPoint* tabCopy = Nc_AddPoint(mill, kNcTabCopy, 7500, 0);
    NcPoint* symbol = Nc_AddPoint(drill, kNcSymbolDrill, 8000, 0);
    startJournal();
    const bool millKind = kind == kNcPoint || (kind >= kNcArc && kind <= kNcPlungeArc) || kind == kNcTabCopy ||
                          kind == kNcPairB;
    SList* list = millKind ? mill->points : drill->points;
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        NcPoint* made = nullptr;
        if (kind == kNcPairA)
            made = Nc_AppendLinkedPoint(w_, list, kind, plunge);
        else if (kind == kNcPairB)
            made = Nc_AppendLinkedPoint(w_, list, kind, tabCopy);
        else if (kind == kNcLinkedCopy)
            made = Nc_AppendLinkedPoint(w_, list, kind, symbol);
        else
            made = Nc_InsertPointAfter(w_, list, static_cast<NcPoint*>(list->tail), kind, 9000, 100);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, kind);
    });
}

INSTANTIATE_TEST_SUITE_P(AllKinds, NcKindCreateTest, testing::Range(int(kNcPoint), int(kNcLinkedCopy) + 1));

// A linked point that the journal holds is out of the design: its creation undone, its deletion
// or its element's deletion kept. Its source then names no partner (a rebuild links the source
// anew), and bringing the point back links both again. Whichever of the two is freed first, the
// other is left naming nothing: the sanitizer sees any read of freed memory.
struct LinkedRow {
    const char* name;
    uint8_t kind;
    uint8_t sourceKind;
    int32_t type; // of the element that holds the linked point
};

void PrintTo(const LinkedRow& r, std::ostream* out) { *out << r.name; }

class NcHeldPartnerTest : public NcKindsTest, public testing::WithParamInterface<LinkedRow> {
protected:
    void SetUp() override
    {
        NcKindsTest::SetUp();
        const LinkedRow& r = GetParam();
        sourcePath_ = Nc_AppendElement(layer_, Nc_NewElement(r.kind == kNcLinkedCopy ? kNcPlatedDrill : kNcMillPath, 1, 0));
        source_ = Nc_AddPoint(sourcePath_, r.sourceKind, 7000, 300);
        target_ = Nc_AppendElement(layer_, Nc_NewElement(r.type, 1, 0));
        startJournal();
    }
    // The linked point, made as one step.
    NcPoint* link()
    {
        Undo_EndStep(w_);
        NcPoint* made = Nc_AppendLinkedPoint(w_, target_->points, GetParam().kind, source_);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Frees the source's element at once, as a layer's deletion does, without the journal.
    void freeSource()
    {
        NcElement* before = nullptr;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e && e != sourcePath_; e = e->next)
            before = e;
        Nc_UnlinkElementAfter(layer_->ncElements, before, sourcePath_);
        Nc_FreeElement(sourcePath_);
        sourcePath_ = nullptr, source_ = nullptr;
    }
    NcElement* sourcePath_ = nullptr;
    NcPoint* source_ = nullptr;
    NcElement* target_ = nullptr;
};

TEST_P(NcHeldPartnerTest, UndoneCreationLeavesTheSourceUnlinked)
{
    NcPoint* made = link();
    ASSERT_EQ(source_->link, made);
    for (int round = 0; round < 2; ++round) {
        Undo_UndoStep(w_);
        EXPECT_EQ(source_->link, nullptr) << "undo, round " << round;
        Undo_RedoStep(w_);
        EXPECT_EQ(source_->link, made) << "redo, round " << round;
        EXPECT_EQ(made->link, source_);
        if (GetParam().kind != kNcLinkedCopy) {
            EXPECT_EQ(Nc_GetPointPos(made).y, 300) << "it stands at its source";
        }
    }
    Undo_UndoStep(w_);
    Undo_EndStep(w_); // the redo part goes, and the point with it
    EXPECT_EQ(source_->link, nullptr);
    EXPECT_EQ(Nc_CountPoints(target_), 0);
}

TEST_P(NcHeldPartnerTest, SourceFreedWhileTheJournalHoldsThePoint)
{
    NcPoint* made = link();
    Undo_UndoStep(w_);
    freeSource();
    Undo_RedoStep(w_); // the point comes back without a source to name
    ASSERT_EQ(Nc_CountPoints(target_), 1);
    EXPECT_EQ(made->link, nullptr);
    EXPECT_EQ(Nc_GetPointPos(made).x, 7000) << "where it was made";
    Undo_UndoStep(w_);
    Undo_EndStep(w_); // and is freed without touching its old source
}

TEST_P(NcHeldPartnerTest, KeptDeletionLeavesTheSourceUnlinked)
{
    NcPoint* made = link();
    Undo_EndStep(w_);
    NcPoint* doomed = made;
    ASSERT_EQ(Nc_DeletePoint(w_, layer_->ncElements, target_->points, &doomed), 1);
    EXPECT_EQ(source_->link, nullptr);
    Undo_UndoStep(w_);
    EXPECT_EQ(source_->link, made);
    EXPECT_EQ(made->link, source_);
    Undo_RedoStep(w_);
    EXPECT_EQ(source_->link, nullptr);
    freeSource(); // while the journal keeps the deleted point
    Undo_UndoStep(w_);
    EXPECT_EQ(made->link, nullptr);
}

TEST_P(NcHeldPartnerTest, KeptElementDeletionLeavesTheSourceUnlinked)
{
    NcPoint* made = link();
    Undo_EndStep(w_);
    NcElement* doomed = target_;
    Nc_DeleteElement(w_, layer_, layer_->ncElements, &doomed);
    EXPECT_EQ(source_->link, nullptr);
    Undo_UndoStep(w_);
    EXPECT_EQ(source_->link, made);
    Undo_RedoStep(w_);
    EXPECT_EQ(source_->link, nullptr);
    Undo_ResetJournals(w_); // frees the element and the point in it
    EXPECT_EQ(source_->link, nullptr);
    target_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    LinkedKinds, NcHeldPartnerTest,
    testing::Values(LinkedRow{"PilotHole", kNcPairA, kNcPlunge, kNcPlatedDrill},
                    LinkedRow{"PilotHoleOfAPlungeArc", kNcPairA, kNcPlungeArc, kNcPlatedDrill},
                    LinkedRow{"TabPartner", kNcPairB, kNcTabCopy, kNcMillPath},
                    LinkedRow{"SymbolDrillCopy", kNcLinkedCopy, kNcSymbolDrill, kNcPlatedDrill}),
    [](const testing::TestParamInfo<LinkedRow>& info) { return std::string(info.param.name); });

} // namespace nc_kinds_test
