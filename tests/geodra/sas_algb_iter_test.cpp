// The layered map's walks and checks beyond its rings: the corner walk over a region's pieces, the
// stems on a vertex's list, the crossing check, the region query and the join of two layers'
// scans by bars, on small maps with known answers.
#include <gtest/gtest.h>

#include <vector>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_scan.h"
#include "sas_algb_support.h"
#include "sdb_xor_recorder.h"

namespace {

// Runs the layered map's walks, stems, queries and joins on maps small enough to work out by hand.
// Each map test sets the layer count first, adds shapes with AddGeom and then calls UpdateLayer,
// which turns the shapes added so far into the regions of the layer it names. The vertices looked
// up afterwards are handed to AreaVertexIter, which walks a region's outline pieces, the steps
// within a piece, or its stems. The map, the shape helpers and the default database come from the
// fixture's base.
class AlgbIter : public AlgbMapTest {
protected:
    // Gives the first region's vertex of a one-layer map; callers check it for null before they
    // walk it.
    AreaVertex* OneRegion(DBD_GeomHdr* g)
    {
        map.SetLayerNumber(1);
        map.AddGeom(Keep(g), 1, 0, 0);
        map.UpdateLayer(0);
        return map.GetFirstVertex(0);
    }
    // GetNextVertex takes no argument: the map itself holds the position and layer of this walk,
    // so the loop body must not start another.
    int VertexCount(int layer)
    {
        int n = 0;
        for (AreaVertex* v = map.GetFirstVertex(layer); v; v = map.GetNextVertex()) ++n;
        return n;
    }
};

// The outline walked piece by piece, corner by corner: each piece starts where the one before
// ended, and the corners go once round the square counter-clockwise.
TEST_F(AlgbIter, OutlinePiecesWalkOnceRoundTheRegion)
{
    AreaVertex* v = OneRegion(DbRect(0, 0, 1000, 1000));
    ASSERT_NE(v, nullptr);
    AreaVertexIter it;
    ASSERT_TRUE(it.SetVertex(v));
    const int sectors = it.GetNumPoly();
    std::vector<SYS_Point> loop;
    int pieces = 0;
    for (int ok = it.GetFirstOutlinePiece(); ok; ok = it.GetNextPiece(), ++pieces) {
        ASSERT_TRUE(it.IsFirst());
        // Consecutive pieces share a corner, so a gap or a piece out of order shows here.
        if (!loop.empty()) {
            EXPECT_EQ(it.GetFirst()->p, loop.back()) << "piece " << pieces;
        }
        int32_t first = -1, last = -1;
        // The ids are places in the stored corner list. They fall from first to last when the
        // piece is walked against its stored order.
        ASSERT_TRUE(it.GetFirstId(&first) && it.GetLastId(&last));
        EXPECT_EQ(it.GetDir() > 0 ? first < last : first > last, true);
        int segs = 0;
        const SasCorner* lastStart = nullptr;
        // GetFirstSeg and GetNextSeg give the corner a step starts from, and GetNextPoint the one
        // it ends at.
        for (const SasCorner* c = it.GetFirstSeg(); c; c = it.GetNextSeg(), ++segs) {
            lastStart = c;
            SYS_Point next;
            ASSERT_TRUE(it.GetNextPoint(&next));
            // The start is added for the very first step only; after that it equals the end
            // already in the loop.
            if (loop.empty() || !(loop.back() == c->p)) loop.push_back(c->p);
            loop.push_back(next);
        }
        // A piece with ids 0 to 3 has three steps, one fewer than its corners.
        EXPECT_EQ(segs, std::abs(last - first));
        // The loop has run past the end; GetLastSeg puts the iterator back on the last step, and
        // GetLast then moves on to the final corner, from which no next point exists.
        EXPECT_EQ(it.GetLastSeg(), lastStart);
        EXPECT_TRUE(it.IsLastSeg());
        ASSERT_TRUE(it.GetLast());
        EXPECT_TRUE(it.IsLast());
        EXPECT_FALSE(it.GetNextPointPtr());
    }
    EXPECT_EQ(pieces, sectors);
    // Four corners and the repeated first make five; extra corners along a side are allowed.
    ASSERT_GE(loop.size(), 5u);
    EXPECT_EQ(loop.front(), loop.back()) << "closed";
    int64_t twice = 0;
    // Twice the signed area: 2 * 1000 * 1000 = 2000000 for one counter-clockwise turn. A clockwise
    // walk would give the negative, and two turns 4000000.
    for (size_t i = 0; i + 1 < loop.size(); ++i) twice += int64_t(loop[i].x) * loop[i + 1].y - int64_t(loop[i + 1].x) * loop[i].y;
    EXPECT_EQ(twice, 2'000'000) << "once round, counter-clockwise";
    // Across a piece: the ring of the region on its other side.
    it.GetFirstPoly();
    const AreaSector* before = nullptr;
    int side = -1;
    EXPECT_NE(it.GetFirstPoly(&side), nullptr);
    EXPECT_EQ(side, it.GetSide());
    before = v->poly->GetSector(side);
    if (AlgbPoly* p = it.GetPrevRight()) {
        EXPECT_NE(p->GetSector(it.GetSide()), before);
    }
}

TEST_F(AlgbIter, ArcStepsKeepTheirRadiusInWalkDirection)
{
    AreaVertex* v = OneRegion(DbCircle(0, 0, 1000));
    ASSERT_NE(v, nullptr);
    AreaVertexIter it;
    it.SetVertex(v);
    int arcs = 0;
    for (int ok = it.GetFirstOutlinePiece(); ok; ok = it.GetNextPiece())
        for (const SasCorner* c = it.GetFirstSeg(); c; c = it.GetNextSeg()) {
            // Only arc steps carry a radius and centre to compare.
            if (!it.IsArc()) continue;
            ++arcs;
            int32_t r = 0;
            SYS_Point centre;
            ASSERT_TRUE(it.GetArcRadius(&r) && it.GetArcCenter(&centre));
            EXPECT_EQ(centre, SYS_Point(0, 0));
            EXPECT_EQ(r, 1000) << "walked round the region counter-clockwise";
            // The setter changes the map's stored corner, not a copy in the iterator, so 1000 is
            // put back for the checks further down.
            ASSERT_TRUE(it.SetArcRadius(999));
            it.GetArcRadius(&r);
            EXPECT_EQ(r, 999);
            it.SetArcRadius(1000);
        }
    // The disc's outline has at least a lower and an upper chain.
    EXPECT_GE(arcs, 2);
    // The same piece walked the other way reports the radius negated.
    AreaVertexIter back;
    back.SetVertex(v);
    // Side 3 walks the piece against its stored order, side 0 along it.
    ASSERT_TRUE(back.SetAlgbPoly(v->poly, 3));
    EXPECT_EQ(back.GetDir(), -1);
    ASSERT_TRUE(back.GetFirstSeg());
    int32_t r = 0;
    ASSERT_TRUE(back.IsArc()) << "a disc's pieces are arcs";
    {
        back.GetArcRadius(&r);
        EXPECT_EQ(std::abs(r), 1000);
        AreaVertexIter fwd;
        fwd.SetAlgbPoly(v->poly, 0);
        // The first step of the backward walk is the last step of the forward one, so both
        // iterators now stand on the same arc.
        fwd.GetLastSeg();
        int32_t f = 0;
        fwd.GetArcRadius(&f);
        EXPECT_EQ(r, -f);
        // Changed walking backwards: the stored arc is the one the forward walk reads.
        ASSERT_TRUE(back.SetArcCenter(SYS_Point(1, 2)));
        // The sign is turned on writing as well as on reading: -999 set backwards is read as 999
        // forwards.
        ASSERT_TRUE(back.SetArcRadius(-999));
        SYS_Point c;
        fwd.GetArcCenter(&c);
        fwd.GetArcRadius(&f);
        EXPECT_EQ(c, SYS_Point(1, 2));
        EXPECT_EQ(f, 999);
    }
}

TEST_F(AlgbIter, AVertexListsItsStemsAndTheirLayers)
{
    map.SetLayerNumber(3);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.UpdateLayer(0);
    map.AddGeom(Keep(DbRect(0, 0, 400, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(600, 0, 1000, 1000)), 1, 0, 0);
    map.UpdateLayer(1);
    map.AddGeom(Keep(DbRect(0, 0, 300, 300)), 1, 0, 0);
    map.UpdateLayer(2); // no stem layer
    map.SetFlag(0, AlgbLayer::kStemLayer);
    map.SetFlag(1, AlgbLayer::kStemLayer);
    // Called once the stem layers are flagged and before any stem is made; here two layers take
    // part.
    map.UpdStemSize();
    AreaVertex* a = map.GetVertex({200, 500}, 0);
    AreaVertex* b2 = map.GetVertex({800, 500}, 1);
    AreaVertex* c = map.GetVertex({200, 200}, 2);
    ASSERT_NE(c, nullptr);
    // Both points lie in the square of layer 0, and one in each half of layer 1, so the two stems
    // share vertex a but differ on layer 1. Only the first head brings a vertex of its own.
    StemHead heads[] = {{200, 500, c}, {800, 500, nullptr}};
    map.CreateStemsByPoints(heads, 2);
    AreaVertexIter it;
    it.SetVertex(a);
    std::vector<VertexList*> stems;
    for (StemSlot* s = it.GetFirstLayList(); s; s = it.GetNextLayList()) {
        stems.push_back(s->stem);
        int lo = -1, hi = -1;
        // Slot 0 holds the head's vertex, slot 1 layer 0 and slot 2 layer 1. The range is
        // therefore 0 to 2 with a head vertex and 1 to 2 without.
        ASSERT_EQ(it.GetLayerRange(&lo, &hi), 1);
        EXPECT_EQ(hi, 2);
        EXPECT_EQ(it.GetLayerVtx(1), a);
        if (s->stem->position == SYS_Point(800, 500)) {
            EXPECT_EQ(lo, 1);
            EXPECT_EQ(it.GetLayerVtx(2), b2);
            EXPECT_EQ(it.GetCommonArea(), nullptr);
        } else {
            EXPECT_EQ(lo, 0) << "the head's vertex in the special slot";
            EXPECT_EQ(it.GetCommonArea(), c);
        }
    }
    EXPECT_EQ(stems.size(), 2u);
    EXPECT_EQ(it.GetLayerRange(nullptr, nullptr), 0) << "past the last stem";
    // The list's order is not relied on: the stem is picked by its vertex on layer 1.
    // GetStemVertex counts by layer, where GetLayerVtx above counts by slot.
    EXPECT_EQ(a->GetStemByPoint({800, 500}), map.GetStemVertex(stems[0], 1) == b2 ? stems[0] : stems[1]);
    // The point must match exactly; one unit off finds no stem.
    EXPECT_EQ(a->GetStemByPoint({801, 500}), nullptr);
}

TEST_F(AlgbIter, ACornerMovedAcrossTheOutlineCrossesIt)
{
    map.SetLayerNumber(1);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(500, 500, 1500, 1500)), 1, 0, 0);
    map.UpdateLayer(0);
    AreaVertex* v = map.GetFirstVertex(0);
    ASSERT_NE(v, nullptr);
    // 1 means that no crossing was found, the state each change below is measured against.
    EXPECT_EQ(v->SameCrossContour(), 1);
    // The bottom chain bent up through the top of the union.
    AlgbPoly* bottom = nullptr;
    for (auto& p : map.Layer(0)->polys)
        if (p->geom.corners.size() > 1 && p->geom.corners[0].p == SYS_Point(0, 0) && p->geom.corners[1].p.y == 0)
            bottom = p.get();
    ASSERT_NE(bottom, nullptr);
    // Copied from a real corner so that its other fields stay valid; only the point is replaced.
    SasCorner bend = bottom->geom.corners.front();
    const std::vector<SasCorner> straight = bottom->geom.corners;
    bend.p = SYS_Point(200, 1200);
    // At x = 200 the union ends at y = 1000, so the steps up to (200,1200) and down again both cut
    // the top.
    bottom->geom.corners.insert(bottom->geom.corners.begin() + 1, bend);
    EXPECT_EQ(v->SameCrossContour(), 0);
    // Only the piece's last step crossing.
    bottom->geom.corners = straight;
    bend.p = SYS_Point(500, 1200);
    // Appended at the end, the bend leaves the earlier steps as they were; only the new final step
    // can cross.
    bottom->geom.corners.push_back(bend);
    EXPECT_EQ(v->SameCrossContour(), 0);
    bottom->geom.corners = straight;
    // With the corners restored the answer is 1 again: the check reads the corners as they stand
    // and keeps no earlier result.
    EXPECT_EQ(v->SameCrossContour(), 1);
}

// Iterators are equal on the same vertex, walk and layer; an assignment keeps the ring position.
TEST_F(AlgbIter, IteratorsCompareByVertexWalkAndLayer)
{
    map.SetLayerNumber(1);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(2000, 0, 3000, 1000)), 1, 0, 0);
    map.UpdateLayer(0);
    AreaVertex* a = map.GetVertex({500, 500}, 0);
    AreaVertex* b = map.GetVertex({2500, 500}, 0);
    ASSERT_TRUE(a && b && a != b);
    AreaVertexIter x, y;
    x.SetVertex(a);
    y.SetVertex(a);
    EXPECT_TRUE(x == y);
    y.SetVertex(b);
    EXPECT_TRUE(x != y) << "another vertex";
    y.SetVertex(a, 3);
    EXPECT_TRUE(x != y) << "another layer";
    // Back on the same vertex and layer, so that the walk begun next is the only difference.
    y.SetVertex(a);
    x.GetFirstOutlinePiece();
    EXPECT_TRUE(x != y) << "another walk";
    AreaVertexIter z;
    z.SetVertex(b);
    z.GetFirstPoly();
    const int side = z.GetSide();
    z = x;
    // The vertex, walk and layer now come from x, while the side is still the one reached on b's
    // ring.
    EXPECT_TRUE(z == x);
    EXPECT_EQ(z.GetSide(), side) << "the ring position stays";
}

TEST_F(AlgbIter, TheRegionQueryRunsOverTheLayersScan)
{
    map.SetLayerNumber(2);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.UpdateLayer(0);
    MultiRegion* r = map.GetMultiReg(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SliderCount(), 1);
    // The box spans y from -100 to 100 and so straddles the square's lower side at y = 0.
    r->SetBoxRegion({400, -100}, {600, 100}, 0);
    EXPECT_GT(r->Cross(), 0) << "the box meets the bottom";
    EXPECT_EQ(map.GetMultiReg(1)->SliderCount(), 0) << "emptied; a layer without a scan adds none";
    // GetMultiReg also makes the layer it was asked for the current one.
    EXPECT_EQ(map.GetCurrentLayer(), 1);
}

TEST_F(AlgbIter, JoinedLayersMakeOneMapOfBothScans)
{
    map.SetLayerNumber(2);
    map.AddGeom(Keep(DbRect(100, 100, 900, 900)), 1, 0, 0);
    map.UpdateLayer(0);
    map.AddGeom(Keep(DbRect(100, 1100, 900, 1900)), 1, 0, 0);
    map.UpdateLayer(1);
    BarHdrs bars;
    // The squares end at y = 900 and begin at y = 1100, on either side of 1000, so they stay two
    // regions once joined.
    bars.SetBar(1.0, 0.0, 1000, SYS_Point(0, 0), 2);
    bars.SetBarFlag(0, 1);
    bars.SetBarFlag(1, 2);
    // Missing bars and a layer range beyond the map's two layers are both refused with 0.
    EXPECT_EQ(map.InitBar(nullptr, 0, 1), 0);
    EXPECT_EQ(map.InitBar(&bars, 0, 7), 0);
    // InitBar has to accept the bars before Join can use them; the result replaces layer 0.
    ASSERT_EQ(map.InitBar(&bars, 0, 1), 1);
    ASSERT_EQ(map.Join(&bars, 0), 1);
    EXPECT_EQ(VertexCount(0), 2);
    EXPECT_NE(map.GetVertex({500, 1500}, 0), nullptr);
    EXPECT_NE(map.GetVertex({500, 500}, 0), map.GetVertex({500, 1500}, 0));
    EXPECT_EQ(map.IntegrityTest(0), 1);
    EXPECT_EQ(map.Join(nullptr, 0), 0);
}

TEST_F(AlgbIter, SettingsKeepWhatWasSet)
{
    map.SetLayerNumber(2);
    const SYS_Point o(5, -7);
    map.SetOrigin(&o);
    map.SetBarWidth(40);
    EXPECT_EQ(map.SetDirection(0.5, -2.0, 1), 1);
    EXPECT_EQ(map.SetDirection(1, 1, 9), 0);
    double d1 = 0, d2 = 0;
    int32_t w = 0;
    // The direction was set for layer 1 alone, while the width was given without a layer and is
    // still reported with it.
    ASSERT_EQ(map.GetBars(1, &d1, &d2, &w), 1);
    EXPECT_EQ(map.GetOrigin(), o);
    // 0.5 and -2.0 are exact in binary, so plain equality holds.
    EXPECT_EQ(d1, 0.5);
    EXPECT_EQ(d2, -2.0);
    EXPECT_EQ(w, 40);
    map.SetVGrid(3, 25);
    int32_t yo = 0, ys = 0;
    map.GetGrid(&yo, &ys);
    EXPECT_EQ(yo, 3);
    EXPECT_EQ(ys, 25);
}

// A layer drawn shows every region's outline once; drawn again it is gone (exclusive-or).
TEST_F(AlgbIter, ALayerIsDrawnInItsRegionsColours)
{
    map.SetLayerNumber(1);
    map.AddGeom(Keep(DbRect(0, 0, 1000, 1000)), 1, 0, 0);
    map.AddGeom(Keep(DbRect(2000, 0, 2500, 500)), 1, 0, 0);
    map.UpdateLayer(0);
    DrawDatabase draw;
    XorRecorder area;
    draw.area = &area;
    // Drawing goes to the default database, so the recorder has to be in place before D_Level. It
    // is a local object, hence the fixture's own is set again at the end.
    SDB::SetDefaultDB(&draw);
    map.D_Level(0);
    const std::string shown = area.Shown();
    // Four sides for each of the two squares, eight segments in all.
    EXPECT_EQ(shown, "seg (0,0)(0,1000)\nseg (0,0)(1000,0)\nseg (0,1000)(1000,1000)\nseg (1000,0)(1000,1000)\n"
                     "seg (2000,0)(2000,500)\nseg (2000,0)(2500,0)\nseg (2000,500)(2500,500)\nseg (2500,0)(2500,500)\n");
    EXPECT_EQ(area.colour, 15);
    AreaVertex* v = map.GetVertex({500, 500}, 0);
    ASSERT_NE(v, nullptr);
    map.D_Level(0);
    EXPECT_EQ(area.Shown(), "");
    v->D_Vtx();
    // A single region is drawn in a colour chosen by its flag: 10 for kArea, 9 for kSoft, 12 for
    // the rest.
    EXPECT_EQ(area.colour, v->flag == AreaVertex::kArea ? 10 : v->flag == AreaVertex::kSoft ? 9 : 12);
    EXPECT_NE(area.Shown(), "");
    // The segments of each region stand together in the full listing, so one region's text is an
    // unbroken part of it.
    EXPECT_NE(shown.find(area.Shown()), std::string::npos) << "one region of the two";
    EXPECT_EQ(map.TestTimeIterator(0), 4) << "both outlines, a lower and an upper chain each";
    SDB::SetDefaultDB(&db);
}

} // namespace
