#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"

namespace {

class NcElementOpsTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        list_ = Node_NewList();
    }
    void TearDown() override
    {
        Nc_FreeElementList(w_, nullptr, &list_);
        NcDesignTest::TearDown();
    }
    NcElement* add(int32_t type, int32_t tool = 1)
    {
        return Nc_AppendToList(list_, Nc_NewElement(type, tool, 0));
    }
    std::string kinds(const NcElement* e)
    {
        std::string s;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            s += std::to_string(p->kind) + " ";
        return s;
    }
    SList* list_ = nullptr;
};

// Every element type copied mirrored in x about (100, 0) and moved by (0, 50): positions follow,
// arc and circle directions turn, texts and machining values stay; pairs and linked copies are
// left for the NC editor to make again.
TEST_F(NcElementOpsTest, EveryTypeCopiedMirrored)
{
    for (int32_t type = kNcMillPath; type <= kNcOperatorMessage; ++type) {
        NcElement* e = add(type, 3);
        e->values.feedRate = 77;
        e->values.body[0] = 110, e->values.body[1] = 20, e->values.body[2] = 130, e->values.body[3] = 40;
        if (type == kNcMillCircle || type == kNcDrillCircle)
            e->values.body[2] = 25, e->values.body[4] = 1;
        Nc_SetElementText(e, type == kNcDrilledText || type == kNcOperatorMessage ? "T" : nullptr);
        if (type <= kNcUnplatedDrill) {
            Nc_AddArcPoint(e, 120, 0, 130, 0, 1);
            Nc_AddPoint(e, kNcHit, 140, 10);
            Nc_AddPoint(e, kNcPairA, 0, 0);
            Nc_AddPoint(e, kNcLinkedCopy, 0, 0);
            Nc_AddPoint(e, kNcTab, 150, 0)->tab = 4;
        }
        NcCopyTransform t;
        t.ox = 100, t.dy = 50, t.mirrorX = 1;
        NcElement* c = Nc_CopyElement(w_, e, t);
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(c->type, type);
        EXPECT_EQ(c->tool, 3);
        EXPECT_EQ(c->values.feedRate, 77);
        if (type <= kNcUnplatedDrill) {
            EXPECT_EQ(kinds(c), "2 1 3 ") << type;
            const NcPoint* arc = Nc_GetElementFirstPoint(c);
            EXPECT_EQ(arc->x, 80);
            EXPECT_EQ(arc->y, 50);
            EXPECT_EQ(arc->cx, 70);
            EXPECT_EQ(arc->clockwise, 0) << "a mirror turns the arc";
            EXPECT_EQ(arc->next->next->tab, 4);
        } else {
            EXPECT_EQ(c->values.body[0], 90) << type;
            EXPECT_EQ(c->values.body[1], 70) << type;
        }
        if (type == kNcMillSlot || type == kNcDrillSlot) {
            EXPECT_EQ(c->values.body[2], 70);
        }
        if (type == kNcMillCircle || type == kNcDrillCircle) {
            EXPECT_EQ(c->values.body[2], 25);
            EXPECT_EQ(c->values.body[4], 0);
        }
        if (type == kNcDrilledText || type == kNcOperatorMessage) {
            EXPECT_STREQ(c->text, "T");
        }
        Nc_FreeElement(c);
    }
}

TEST_F(NcElementOpsTest, SwapAndMirrorTwiceKeepTheDirection)
{
    NcElement* e = add(kNcMillPath);
    Nc_AddArcPoint(e, 10, 20, 0, 0, 1);
    NcCopyTransform t;
    t.mirrorX = 1, t.swap = 1;
    NcElement* c = Nc_CopyElement(w_, e, t);
    const NcPoint* p = Nc_GetElementFirstPoint(c);
    EXPECT_EQ(p->x, 20);
    EXPECT_EQ(p->y, -10);
    EXPECT_EQ(p->clockwise, 1);
    Nc_FreeElement(c);
    NcElement* circle = add(kNcDrillCircle);
    circle->values.body[0] = 3, circle->values.body[2] = 5;
    NcElement* scaled = Nc_CopyElementScaled(w_, circle, 2.5, 1.0, 1, 0);
    EXPECT_EQ(scaled->values.body[0], 9) << "round(7.5) + 1, half away from zero";
    EXPECT_EQ(scaled->values.body[2], 13);
    Nc_FreeElement(scaled);
}

TEST_F(NcElementOpsTest, SortedInsertionByToolAndStep)
{
    add(kNcPlatedDrill, 2);
    NcElement* first = add(kNcPlatedDrill, 3);
    first->values.step = 5;
    add(kNcPlatedDrill, 4);
    std::vector<NcElement*> made;
    for (int32_t step : {5, 7, 5}) {
        NcElement* e = Nc_NewElement(kNcPlatedDrill, 3, 0);
        e->values.step = step;
        Nc_InsertElementSorted(w_, list_, e);
        made.push_back(e);
    }
    std::string order;
    for (const NcElement* e = Nc_FirstElement(list_); e; e = e->next)
        order += std::to_string(e->tool) + ":" + std::to_string(e->values.step) + " ";
    EXPECT_EQ(order, "2:0 3:5 3:7 3:5 3:5 4:0 ");
    EXPECT_EQ(made[1], first->next) << "7 goes right after the first";
    NcElement* found = Nc_FindOrAddElementByTool(w_, list_, kNcPlatedDrill, 4, 0);
    EXPECT_EQ(found, static_cast<NcElement*>(list_->tail));
    NcElement* fresh = Nc_FindOrAddElementByTool(w_, list_, kNcMillPath, 9, 0);
    EXPECT_EQ(fresh, static_cast<NcElement*>(list_->tail)) << "a tool the list lacks goes at the end";
    EXPECT_EQ(list_->count, 7);
}

struct NormalizeCase {
    const char* what;
    std::vector<uint8_t> kinds; // all at (0, 0) unless an arc, which is at the first point's place
    std::string expected;
};

class NcNormalize : public NcElementOpsTest, public testing::WithParamInterface<NormalizeCase> {};

TEST_P(NcNormalize, Ends)
{
    const NormalizeCase& c = GetParam();
    NcElement* e = add(kNcMillPath);
    int32_t x = 0;
    for (uint8_t k : c.kinds) {
        if (k == kNcArc)
            Nc_AddArcPoint(e, x == 100 ? 0 : x, 0, 50, 50, 0);
        else
            Nc_AddPoint(e, k, x, 0);
        x += 100;
    }
    Nc_NormalizeMillPath(w_, e);
    EXPECT_EQ(kinds(e), c.expected) << c.what;
    EXPECT_EQ(e->points->count, static_cast<int>(std::count(c.expected.begin(), c.expected.end(), ' ')));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NcNormalize,
    testing::Values(NormalizeCase {"point, arc at it, point, point", {0, 2, 0, 0}, "6 0 4 "},
                    NormalizeCase {"arc, point", {2, 0}, "6 4 "},
                    NormalizeCase {"a plunge stays", {5, 0, 0}, "5 0 4 "},
                    NormalizeCase {"a plunge-then-arc gets a plunge before it", {6, 0}, "5 6 4 "},
                    NormalizeCase {"a hit first gets a plunge", {1, 0}, "5 1 4 "}));

// A plunge merged into the arc at its place hands its pilot hole on: the pilot hole names the
// plunge-then-arc, so freeing the pilot hole later leaves the arc naming nothing.
TEST_F(NcElementOpsTest, MergedPlungeHandsItsPilotHoleOn)
{
    NcElement* mill = add(kNcMillPath);
    NcPoint* plunge = Nc_AddPoint(mill, kNcPlunge, 0, 0);
    NcPoint* arc = Nc_AddArcPoint(mill, 0, 0, 50, 50, 0);
    Nc_AddPoint(mill, kNcPoint, 100, 0);
    NcElement* drill = add(kNcPlatedDrill);
    NcPoint* pilot = Nc_AppendLinkedPoint(w_, drill->points, kNcPairA, plunge);
    ASSERT_NE(pilot, nullptr);
    Nc_NormalizeMillPath(w_, mill);
    ASSERT_EQ(kinds(mill), "6 4 ");
    EXPECT_EQ(arc->link, pilot);
    EXPECT_EQ(pilot->link, arc);
    Undo_BeginNonUndoable(w_); // freed at once
    EXPECT_EQ(Nc_DeletePoint(w_, list_, drill->points, &pilot), 1);
    Undo_PopTag(w_);
    EXPECT_EQ(arc->link, nullptr);
}

} // namespace
