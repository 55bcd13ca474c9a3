// The starved-thermal check on a thermal of four ties: a tie is good only when copper covers it
// wholly; a thermal with fewer good ties than the minimum reports its bad ones, each as a copy of
// the tie region that leads back to the thermal; the tie counter is put back after the run.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_layer.h"
#include "sgu_check_support.h"

namespace {

constexpr int32_t kType = 1;
constexpr int32_t kTieLayer = 1;

// Answers the tie regions of the layer's thermals: the whole list, or the regions picked.
class ThermalCheck : public ListCheck {
public:
    int SetThermalRegions(int32_t, SYS_Box*) override
    {
        ++thermalCalls;
        if (!picked.empty()) {
            ThermalArray = picked;
            return 1;
        }
        ThermalList = list;
        return list != nullptr;
    }
    DBD_GeomHdr* list = nullptr;
    std::vector<DBD_GeomHdr*> picked;
    int thermalCalls = 0;
};

class CheckThermals : public AreaDbTest {
protected:
    // A thermal at (0, 0): four ties 16 mils wide and 30 long along the axes (right, up, left,
    // down), grouped under one owner as a placed thermal's geometry is.
    void placeThermal()
    {
        TestObject* object = objects.CreateObject(1);
        owner = new (&object->owner) DBD_GeomParent();
        group = DB_GeomGroup::Create(0, kTieLayer, 4);
        const int32_t h = 8 * kMil, l = 30 * kMil;
        const std::vector<std::vector<SYS_Point>> ties{{{0, -h}, {l, -h}, {l, h}, {0, h}, {0, -h}},
                                                       {{h, 0}, {h, l}, {-h, l}, {-h, 0}, {h, 0}},
                                                       {{0, h}, {-l, h}, {-l, -h}, {0, -h}, {0, h}},
                                                       {{-h, 0}, {-h, -l}, {h, -l}, {h, 0}, {-h, 0}}};
        for (const auto& c : ties) {
            DB_Poly* r = DB_Poly::Create(5, kTieLayer, c.data(), 0, 0);
            group->AddItm({Db_ToAddr(&r->node), 0, 0});
            regions.push_back(r);
        }
        owner->SetGeometry(*group, 0, 0);
        for (DB_Poly* r : regions) r->node.SetLink(owner);
        check.list = db.GetLayer(kTieLayer)->GetScanner(kType)->GetFirst();
    }
    // A plane with a ring clearance between 20 and 40 mils, bridged by spokes along the axes
    // except where cut (right, up, left, down in that order); the spokes are 2w wide.
    void plane(std::vector<bool> cut, int32_t w = 10 * kMil)
    {
        const int32_t m = kMil;
        std::vector<CheckPoly> polys{{Check_Rect(-100 * m, -100 * m, 100 * m, 100 * m)},
                                     {Check_RectCw(-40 * m, -40 * m, 40 * m, 40 * m), true},
                                     {Check_Rect(-20 * m, -20 * m, 20 * m, 20 * m)}};
        const std::vector<std::vector<SYS_Point>> spokes{Check_Rect(15 * m, -w, 45 * m, w), Check_Rect(-w, 15 * m, w, 45 * m),
                                                          Check_Rect(-45 * m, -w, -15 * m, w), Check_Rect(-w, -45 * m, w, -15 * m)};
        for (size_t k = 0; k < 4; ++k)
            if (!cut[k]) polys.push_back({spokes[k]});
        check.copper = [polys] { return Check_MakeList(polys); };
    }
    // The right-hand edge of each result, in the order reported.
    std::vector<int32_t> resultRights() const
    {
        std::vector<int32_t> out;
        for (const SasGeom& g : check.results) {
            int32_t x = INT32_MIN;
            for (const SasCorner& k : g.corners) x = std::max(x, k.p.x);
            out.push_back(x);
        }
        return out;
    }

    TestObjCtl objects{&db, kType};
    DBD_GeomParent* owner = nullptr;
    DB_GeomGroup* group = nullptr;
    std::vector<DB_Poly*> regions;
    ThermalCheck check;
};

struct TieCase {
    const char* name;
    std::vector<bool> cut;
    int32_t minTies;
    int expected;
};

class TieCases : public CheckThermals, public ::testing::WithParamInterface<TieCase> {};

TEST_P(TieCases, BadTiesAreReportedUnderTheMinimum)
{
    const TieCase& c = GetParam();
    placeThermal();
    plane(c.cut);
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, c.minTies), c.expected);
    EXPECT_EQ(int(check.results.size()), c.expected);
    EXPECT_EQ(group->node.tag, 4) << "the counter is put back";
    EXPECT_EQ(check.CopperList, nullptr);
    EXPECT_EQ(TempCount(), 0) << "every list freed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TieCases,
    ::testing::Values(TieCase{"FourGoodTies", {false, false, false, false}, 4, 0},
                      TieCase{"OneCutTieUnderFour", {true, false, false, false}, 4, 1},
                      TieCase{"OneCutTieEnoughForThree", {true, false, false, false}, 3, 0},
                      TieCase{"OneCutTieWithoutMinimum", {true, false, false, false}, 0, 1},
                      TieCase{"TwoCutTiesUnderThree", {true, false, true, false}, 3, 2},
                      TieCase{"TwoCutTiesEnoughForTwo", {true, false, true, false}, 2, 0},
                      TieCase{"EveryTieCut", {true, true, true, true}, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckThermals, AResultIsACopyThatLeadsToTheThermal)
{
    placeThermal();
    plane({true, false, false, false});
    ASSERT_EQ(check.FindStarvedThermals(1, nullptr, 4), 1);
    EXPECT_EQ(resultRights(), std::vector<int32_t>{30 * kMil}) << "the right-hand tie";
    // The writer sees the copy with the region's link before it is freed.
    class Linked : public ThermalCheck {
    public:
        int WriteErrors() override
        {
            for (DBD_GeomHdr* h = ErrorList; h; h = SGU_ListNext(h)) links.push_back(h->node.link);
            return ListCheck::WriteErrors();
        }
        std::vector<DbAddr> links;
    } linked;
    linked.list = check.list;
    linked.copper = check.copper;
    ASSERT_EQ(linked.FindStarvedThermals(1, nullptr, 0), 1);
    EXPECT_EQ(linked.links, std::vector<DbAddr>{regions[0]->node.link});
    EXPECT_EQ(regions[0]->node.GetNextRoot(SGN_OWNER), static_cast<SYS_GeomNode*>(owner));
}

TEST_F(CheckThermals, ASpokeAsWideAsItsTieCoversIt)
{
    placeThermal();
    plane({false, false, false, false}, 8 * kMil); // the ties are 16 mils wide
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 0), 0);
    plane({false, false, false, false}, 8 * kMil - 6);
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 0), 4) << "6 units narrower on each side (3 lie within the area engine's tolerance)";
}

TEST_F(CheckThermals, OnlyThePickedTiesAreExamined)
{
    placeThermal();
    plane({true, false, true, false});
    check.picked = {regions[1], regions[2]};
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 0), 1);
    EXPECT_EQ(resultRights(), std::vector<int32_t>{0}) << "the left-hand tie";
}

TEST_F(CheckThermals, OnANegativeLayerThePlaneRoundTheShapesIsCopper)
{
    placeThermal();
    // The layer's shapes as voids of the plane: a clearance over the upper tie only.
    const std::vector<CheckPoly> voids{{Check_RectCw(-12 * kMil, 20 * kMil, 12 * kMil, 40 * kMil), true}};
    check.copper = [voids] { return Check_MakeList(voids); };
    check.negative = 1;
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 4), 1);
    ASSERT_EQ(check.results.size(), 1u);
    EXPECT_EQ(resultRights(), std::vector<int32_t>{8 * kMil}) << "the upper tie";
}

TEST_F(CheckThermals, MissingInputsEndTheRunWithoutWriting)
{
    plane({true, false, false, false});
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 4), 0) << "no ties";
    EXPECT_EQ(check.writes, 0);
    EXPECT_EQ(TempCount(), 0) << "the copper is freed";
    placeThermal();
    check.copper = nullptr;
    EXPECT_EQ(check.FindStarvedThermals(1, nullptr, 4), 0) << "no copper";
    EXPECT_EQ(check.writes, 0);
}

} // namespace
