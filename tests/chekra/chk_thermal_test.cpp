// Thermal templates, thermals and starved thermals: the two rings, their accessors, deletion that
// keeps them whole, check regions and the placed copies of them.
#include <vector>

#include "chk_section_support.h"

namespace {

using ChkThermals = ChkSectionTest;

// Collects a template's thermals by passing the same handle back in: an empty handle starts at one
// end of the ring, each call moves it on, and a false result ends the walk. A template without
// thermals gives an empty vector.
std::vector<DB_QUARN_Record*> ring(const ODB_QUARN_ThermalTemplate& t, bool backwards = false)
{
    std::vector<DB_QUARN_Record*> out;
    ODB_QUARN_Thermal h;
    while (backwards ? t.GetPrevQUARN_Thermal(&h) : t.GetNextQUARN_Thermal(&h)) out.push_back(h.GetRecord());
    return out;
}

// Copies the outline's points in stored order. A closed outline repeats its first corner at the
// end, so a rectangle gives five points.
std::vector<SYS_Point> corners(DBD_GeomHdr* g)
{
    std::vector<SYS_Point> out;
    for (int32_t i = 0; i < g->GetPointCount(); ++i) out.push_back({g->GetPoint(i)->x, g->GetPoint(i)->y});
    return out;
}

// A group item holds the address of the geometry's node, which lies 8 bytes into the header;
// stepping back 8 gives the header itself.
DBD_GeomHdr* regionOf(DB_GeomGroup* group, int32_t i)
{
    return Db_To<DBD_GeomHdr>(group->Item(i).node - 8);
}

TEST_F(ChkThermals, InclusionBuildsARingInOrderAndMovesBetweenOwners)
{
    ODB_QUARN_ThermalTemplate a, b;
    a.Create();
    b.Create();
    ODB_QUARN_Thermal p, q, r;
    p.Create(), q.Create(), r.Create();
    for (ODB_QUARN_Thermal* t : {&p, &q, &r}) a.IncludeQUARN_Thermal(*t);
    DB_QUARN_ThermalTemplate* ra = a.GetRecord();
    EXPECT_EQ(ra->thermals.first, Db_ToAddr(p.GetRecord()));
    EXPECT_EQ(a.GetQUARN_ThermalCount(), 3);
    EXPECT_EQ(ring(a), (std::vector<DB_QUARN_Record*>{p.GetRecord(), q.GetRecord(), r.GetRecord()}));
    EXPECT_EQ(ring(a, true), (std::vector<DB_QUARN_Record*>{r.GetRecord(), q.GetRecord(), p.GetRecord()}));
    // The links are circular, so the end of a walk can't be seen from a null link; it is reached
    // when the next record is the template's first again.
    EXPECT_EQ(r.GetRecord()->templateLink.next, Db_ToAddr(p.GetRecord())) << "the last closes the ring";
    for (ODB_QUARN_Thermal* t : {&p, &q, &r}) {
        ODB_QUARN_ThermalTemplate owner;
        ASSERT_TRUE(t->GetOwningQUARN_ThermalTemplate(&owner));
        EXPECT_EQ(owner.GetRecord(), ra);
    }

    // p still belongs to a here. Including it in b takes it out of a's ring first, and as it was
    // a's first member, a's head has to move on to q.
    b.IncludeQUARN_Thermal(p);
    EXPECT_EQ(a.GetQUARN_ThermalCount(), 2);
    EXPECT_EQ(ra->thermals.first, Db_ToAddr(q.GetRecord()));
    EXPECT_EQ(ring(b), (std::vector<DB_QUARN_Record*>{p.GetRecord()}));

    // Including a member again in its own template unlinks it and appends it: q, r becomes r, q,
    // and the count stays 2.
    a.IncludeQUARN_Thermal(q);
    EXPECT_EQ(ring(a), (std::vector<DB_QUARN_Record*>{r.GetRecord(), q.GetRecord()})) << "again: to the tail";
    EXPECT_EQ(a.GetQUARN_ThermalCount(), 2);

    // Removes the only member: the template's head becomes 0, and the thermal is linked to itself
    // in both directions, which is the form an unowned record has.
    b.ExcludeQUARN_Thermal(p);
    EXPECT_EQ(b.GetRecord()->thermals.first, 0u);
    EXPECT_EQ(b.GetQUARN_ThermalCount(), 0);
    EXPECT_EQ(p.GetRecord()->templateLink.next, Db_ToAddr(p.GetRecord()));
    EXPECT_EQ(p.GetRecord()->templateLink.prev, Db_ToAddr(p.GetRecord()));
    ODB_QUARN_ThermalTemplate none;
    EXPECT_FALSE(p.GetOwningQUARN_ThermalTemplate(&none));
    EXPECT_FALSE(none.IsValid());
}

// Exclusion has to check the owner before it touches links. Unlinking p through b would break a's
// ring or b's head, so b is given a member of its own whose ring must also survive.
TEST_F(ChkThermals, ExcludingAnotherOwnersMemberChangesNothing)
{
    ODB_QUARN_ThermalTemplate a, b;
    a.Create(), b.Create();
    ODB_QUARN_Thermal p, q, loose;
    p.Create(), q.Create(), loose.Create();
    a.IncludeQUARN_Thermal(p);
    a.IncludeQUARN_Thermal(q);
    b.IncludeQUARN_Thermal(loose);
    b.ExcludeQUARN_Thermal(p);
    // A thermal without any owner is the second case; its links to itself must stay.
    ODB_QUARN_Thermal alone;
    alone.Create();
    a.ExcludeQUARN_Thermal(alone);
    EXPECT_EQ(ring(a), (std::vector<DB_QUARN_Record*>{p.GetRecord(), q.GetRecord()}));
    EXPECT_EQ(ring(b), (std::vector<DB_QUARN_Record*>{loose.GetRecord()}));
    EXPECT_EQ(alone.GetRecord()->templateLink.next, Db_ToAddr(alone.GetRecord()));
}

TEST_F(ChkThermals, DeletionKeepsBothRelationsWhole)
{
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    ODB_QUARN_Thermal a, b;
    a.Create(), b.Create();
    t.IncludeQUARN_Thermal(a);
    t.IncludeQUARN_Thermal(b);
    // Two starved thermals under each of two thermals make four. The handle s ends with each pass,
    // but the record stays in the database.
    for (ODB_QUARN_Thermal* th : {&a, &b})
        for (int i = 0; i < 2; ++i) {
            ODB_QUARN_StarvedThermal s;
            s.Create();
            th->IncludeQUARN_StarvedThermal(s);
        }
    EXPECT_EQ(ChkObjects<ODB_QUARN_StarvedThermal>().size(), 4u);
    ODB_QUARN_StarvedThermal first;
    ASSERT_TRUE(a.GetNextQUARN_StarvedThermal(&first));
    ODB_QUARN_Thermal owner;
    ASSERT_TRUE(first.GetOwningQUARN_Thermal(&owner));
    EXPECT_EQ(owner.GetRecord(), a.GetRecord());
    // Deleting a member directly must unlink it from its owner, which drops from two to one.
    first.Delete();
    EXPECT_EQ(a.GetQUARN_StarvedThermalCount(), 1);

    // Deletion runs down the relation and up it: b leaves the template's ring and takes its two
    // starved thermals along, so 4 - 1 - 2 = 1 remains.
    b.Delete();
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_StarvedThermal>().size(), 1u) << "b's two went with it";
    // Goes through both levels: the template takes a, and a takes the last starved thermal.
    t.Delete();
    EXPECT_TRUE(ChkObjects<ODB_QUARN_Thermal>().empty());
    EXPECT_TRUE(ChkObjects<ODB_QUARN_StarvedThermal>().empty());
}

TEST_F(ChkThermals, ValuesAreKeptInTheDataBlocks)
{
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    t.SetId(42);
    // The negative coordinate shows that the sign is kept.
    t.SetCenter(SYS_Point(7, -8));
    EXPECT_EQ(t.GetId(), 42);
    EXPECT_EQ(t.GetCenter().x, 7);
    EXPECT_EQ(t.GetCenter().y, -8);
    ODB_QUARN_Thermal th;
    th.Create();
    th.SetLocation({10, 20, 30});
    EXPECT_EQ(th.GetLocation().x, 10);
    EXPECT_EQ(th.GetLocation().y, 20);
    EXPECT_EQ(th.GetLocation().angle, 30);
    ODB_QUARN_StarvedThermal s;
    s.Create();
    s.SetTieCount(3);
    EXPECT_EQ(s.GetTieCount(), 3);
    EXPECT_EQ(DB_QUARN_StarvedThermal::GetTypeTitle().GetText(), std::string("QUARN_StarvedThermal"));
}

TEST_F(ChkThermals, GetByIdFindsTheTemplateOrEndsOnNone)
{
    // Two templates share Id 5, one before and one after the template with Id 9, so the result
    // shows which of them a search finds.
    for (int32_t id : {5, 9, 5}) {
        ODB_QUARN_ThermalTemplate t;
        t.Create();
        t.SetId(id);
    }
    ODB_QUARN_ThermalTemplate h;
    ASSERT_TRUE(h.GetById(9));
    EXPECT_EQ(h.GetId(), 9);
    // h stands on Id 9 at this point. The search must begin at the first template and not go on
    // from h, or it would find the second 5.
    ASSERT_TRUE(h.GetById(5));
    EXPECT_EQ(h.GetRecord(), ChkObjects<ODB_QUARN_ThermalTemplate>()[0].GetRecord()) << "the first with the Id";
    // A failed search also empties the handle, which held a valid template until now.
    EXPECT_FALSE(h.GetById(6));
    EXPECT_FALSE(h.IsValid());
}

// One check region and the outline it should give. The angle is in units of which 162000000 make a
// quarter turn. The expected corners start on one side of the start point, go along the length and
// return on the other side, ending on the first corner.
struct RegionCase {
    const char* name;
    int32_t width, length, angle;
    std::vector<SYS_Point> expected;
};

class RegionCases : public ChkThermals, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionCases, CheckRegionCornersAreExact)
{
    const RegionCase& c = GetParam();
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    // The region starts at this point and extends by the length in the direction of the angle; the
    // point is the middle of its near edge, not of the rectangle.
    t.AddCheckRegion(c.width, c.length, c.angle, SYS_Point(1000, 2000));
    DB_GeomGroup* group = t.GetGroup();
    // Asserted, as the lines below read through the pointer.
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetItmCount(), 1);
    EXPECT_EQ(group->node.tag, 1) << "the tie counter";
    std::vector<SYS_Point> got = corners(regionOf(group, 0));
    ASSERT_EQ(got.size(), c.expected.size());
    // A region of no width repeats corners, which the database moves apart by 5 units in x.
    const bool flat = c.width <= 7;
    for (size_t i = 0; i < got.size(); ++i) {
        if (flat)
            EXPECT_NEAR(got[i].x, c.expected[i].x, 5) << i;
        else
            EXPECT_EQ(got[i].x, c.expected[i].x) << i;
        EXPECT_EQ(got[i].y, c.expected[i].y) << i;
    }
}

// The outlines are 6 narrower than the given width, split over both sides of the axis and rounded
// toward zero. Width 26 gives (26 - 6) / 2 = 10, so y runs from 1990 to 2010. Width 9 gives 3 / 2
// = 1, so 1999 to 2001. Width 2 would give a negative half width and swap the sides; it is held at
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionCases,
    ::testing::Values(
        RegionCase{"Width26", 26, 100, 0, {{1000, 1990}, {1100, 1990}, {1100, 2010}, {1000, 2010}, {1000, 1990}}},
        RegionCase{"QuarterTurnPointsUp", 26, 100, 162000000,
                   {{1010, 2000}, {1010, 2100}, {990, 2100}, {990, 2000}, {1010, 2000}}},
        RegionCase{"HalfTurnPointsLeft", 26, 100, 324000000,
                   {{1000, 2010}, {900, 2010}, {900, 1990}, {1000, 1990}, {1000, 2010}}},
        RegionCase{"Width7HasNoWidth", 7, 100, 0, {{1000, 2000}, {1100, 2000}, {1100, 2000}, {1000, 2000}, {1000, 2000}}},
        RegionCase{"Width6HasNoWidth", 6, 100, 0, {{1000, 2000}, {1100, 2000}, {1100, 2000}, {1000, 2000}, {1000, 2000}}},
        RegionCase{"NarrowerThanSixIsNotInverted", 2, 100, 0,
                   {{1000, 2000}, {1100, 2000}, {1100, 2000}, {1000, 2000}, {1000, 2000}}},
        RegionCase{"Width9RoundsTowardZero", 9, 50, 0, {{1000, 1999}, {1050, 1999}, {1050, 2001}, {1000, 2001}, {1000, 1999}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A template of four ties round its centre: 20 wide, 100 long, a quarter turn apart.
void fourTies(ODB_QUARN_ThermalTemplate& t)
{
    t.Create();
    // The largest angle, 3 * 162000000 = 486000000, still fits in 32 bits. Each call adds one
    // region to the template's group and raises the group's tag by one.
    for (int k = 0; k < 4; ++k) t.AddCheckRegion(26, 100, k * 162000000, SYS_Point(0, 0));
}

// The smallest template with geometry: one region from the centre along +x, with corners from (0,
// -10) to (100, 10).
void oneTie(ODB_QUARN_ThermalTemplate& t)
{
    t.Create();
    t.AddCheckRegion(26, 100, 0, SYS_Point(0, 0));
}

TEST_F(ChkThermals, ThermalCopiesTheRegionsMovedAndTurned)
{
    ODB_QUARN_ThermalTemplate t;
    fourTies(t);
    EXPECT_EQ(t.GetGroup()->node.tag, 4);
    ODB_QUARN_Thermal th;
    // Creates the thermal, includes it in the template's ring and places a turned copy of the
    // template's regions at (5000, 7000) on layer 2.
    th.Create(t, {5000, 7000, 162000000}, 2);
    ASSERT_TRUE(th.IsValid());
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1);
    DBD_GeomHdr* g = th.GetRecord()->geom.GetGeometry();
    ASSERT_NE(g, nullptr);
    // The kind has to be checked before DB_GeomGroup::Of treats the header as a group.
    ASSERT_EQ(g->node.kind, SGN_GROUP);
    DB_GeomGroup* group = DB_GeomGroup::Of(g);
    EXPECT_EQ(group->GetItmCount(), 4);
    EXPECT_EQ(group->node.tag, 4);
    EXPECT_EQ(th.GetLayerNumber(), 2);
    // The first tie pointed along +x; turned a quarter it points along +y from (5000, 7000).
    std::vector<SYS_Point> first = corners(regionOf(group, 0));
    // The template's corner (0, -10) turns to (10, 0) and moves to (5010, 7000). In the same way
    // (100, -10) becomes (10, 100) and then (5010, 7100).
    EXPECT_EQ(first[0].x, 5010);
    EXPECT_EQ(first[0].y, 7000);
    EXPECT_EQ(first[1].x, 5010);
    EXPECT_EQ(first[1].y, 7100);
    EXPECT_EQ(first[2].x, 4990);
    EXPECT_EQ(first[2].y, 7100);
}

TEST_F(ChkThermals, ATemplateWithoutRegionsPlacesNoGeometry)
{
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    ODB_QUARN_Thermal th;
    // Without regions there is nothing to copy, so the geometry stays null, yet the thermal still
    // joins the template's ring.
    th.Create(t, {1, 2, 0}, 1);
    EXPECT_EQ(th.GetRecord()->geom.GetGeometry(), nullptr);
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1);
}

TEST_F(ChkThermals, UpdateGeometryFollowsTheTemplate)
{
    ODB_QUARN_ThermalTemplate t;
    oneTie(t);
    ODB_QUARN_Thermal a, b;
    a.Create(t, {1000, 0, 0}, 1);
    b.Create(t, {3000, 0, 0}, 3);
    // Changes the template alone. The placed thermals hold copies, which keep one region until
    // UpdateGeometry builds them again.
    t.AddCheckRegion(26, 100, 162000000, SYS_Point(0, 0));
    EXPECT_EQ(DB_GeomGroup::Of(a.GetRecord()->geom.GetGeometry())->GetItmCount(), 1) << "kept until updated";
    t.UpdateGeometry();
    // Both thermals are checked, on different layers, so an update that stopped after the first or
    // put the results on one layer would show.
    for (ODB_QUARN_Thermal* th : {&a, &b}) {
        DB_GeomGroup* g = DB_GeomGroup::Of(th->GetRecord()->geom.GetGeometry());
        EXPECT_EQ(g->GetItmCount(), 2);
        EXPECT_EQ(g->node.tag, 2);
    }
    EXPECT_EQ(a.GetLayerNumber(), 1);
    EXPECT_EQ(b.GetLayerNumber(), 3) << "each stays on its layer";
    // Removes the group itself, not just its items, so GetGroup returns null again.
    t.DeleteCheckRegions();
    EXPECT_EQ(t.GetGroup(), nullptr);
}

TEST_F(ChkThermals, NextThermalOnALayerSkipsTheOthers)
{
    ODB_QUARN_ThermalTemplate t;
    oneTie(t);
    ODB_QUARN_Thermal on1a, on2, on1b;
    on1a.Create(t, {0, 0, 0}, 1);
    // Sits between the two thermals of layer 1 in the ring, so the filtered walk has to step over
    // it and go on.
    on2.Create(t, {500, 0, 0}, 2);
    on1b.Create(t, {900, 0, 0}, 1);
    ODB_QUARN_Thermal h;
    std::vector<DB_QUARN_Record*> seen;
    while (t.GetNextQUARN_Thermal(&h, 1)) seen.push_back(h.GetRecord());
    EXPECT_EQ(seen, (std::vector<DB_QUARN_Record*>{on1a.GetRecord(), on1b.GetRecord()}));
    // The finished walk leaves the handle empty, which lets the next loop start from the beginning
    // with the same handle.
    EXPECT_FALSE(h.IsValid());
    seen.clear();
    while (t.GetNextQUARN_Thermal(&h, 0)) seen.push_back(h.GetRecord());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ChkThermals, ThermalDeleteAllTakesALayersThermalsOrAll)
{
    ODB_QUARN_ThermalTemplate t;
    oneTie(t);
    ODB_QUARN_Thermal a, b, c;
    // a and b are neighbours on the same layer. A loop that deletes a must already know its
    // successor or start again, or else b would be passed over.
    a.Create(t, {0, 0, 0}, 1);
    b.Create(t, {0, 0, 0}, 1);
    c.Create(t, {0, 0, 0}, 2);
    ODB_QUARN_Thermal::DeleteAll(-1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Thermal>().size(), 3u) << "a composite layer holds no thermals";
    ODB_QUARN_Thermal::DeleteAll(1);
    ASSERT_EQ(ChkObjects<ODB_QUARN_Thermal>().size(), 1u) << "two neighbours in a row";
    EXPECT_EQ(ChkObjects<ODB_QUARN_Thermal>()[0].GetLayerNumber(), 2);
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 1);
    // As in the walk above, layer 0 stands for all layers. The template itself stays and has an
    // empty ring afterwards.
    ODB_QUARN_Thermal::DeleteAll(0);
    EXPECT_TRUE(ChkObjects<ODB_QUARN_Thermal>().empty());
    EXPECT_EQ(t.GetQUARN_ThermalCount(), 0);
}

} // namespace

namespace {

TEST_F(ChkThermals, CompactionKeepsTheRingsWhole)
{
    ODB_QUARN_ThermalTemplate t;
    oneTie(t);
    std::vector<ODB_QUARN_Thermal> thermals(6);
    for (auto& th : thermals) th.Create(t, {0, 0, 0}, 1);
    // Only the last three thermals get a starved thermal, since these are the ones that outlive
    // the deletions below.
    for (size_t i = 3; i < 6; ++i) {
        ODB_QUARN_StarvedThermal s;
        s.Create();
        thermals[i].IncludeQUARN_StarvedThermal(s);
    }
    std::vector<ODB_QUARN_StarvedThermal> early(3);
    for (auto& s : early) s.Create();
    // Frees the first three thermals, which stood in front of the linked ones, so the collection
    // has to move records whose neighbours, owner and members all hold their addresses.
    for (size_t i = 0; i < 3; ++i) {
        thermals[i].Delete();
        early[i].Delete();
    }
    db.CollectGarbage();
    // The template and its thermals are looked up anew, because addresses taken before the
    // collection may no longer hold.
    ODB_QUARN_ThermalTemplate owner;
    ASSERT_TRUE(owner.GetFirst());
    ASSERT_EQ(owner.GetQUARN_ThermalCount(), 3);
    std::vector<DB_QUARN_Record*> seen = ring(owner);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], ChkObjects<ODB_QUARN_Thermal>()[0].GetRecord()) << "in order";
    // With a 16-byte page header and 52 bytes a slot, the first three slots begin at 16, 68 and
    // 120; the bound of 172 is where a fourth would begin.
    for (DB_QUARN_Record* moved : std::vector<DB_QUARN_Record*>{seen[0], seen[1], seen[2], ChkObjects<ODB_QUARN_StarvedThermal>()[0].GetRecord()})
        EXPECT_LT(Db_ToAddr(moved) & 0xFFFF, uint32_t(kDbPageHeaderBytes) + 3 * 52) << "moved into the freed slots";
    // Follows the links in both directions for each thermal: up to the template, then down to its
    // starved thermal and back up to the same record.
    for (DB_QUARN_Record* r : seen) {
        ODB_QUARN_Thermal th;
        th.Attach(r);
        ODB_QUARN_ThermalTemplate back;
        ASSERT_TRUE(th.GetOwningQUARN_ThermalTemplate(&back));
        EXPECT_EQ(back.GetRecord(), owner.GetRecord());
        ODB_QUARN_StarvedThermal s;
        ASSERT_TRUE(th.GetNextQUARN_StarvedThermal(&s));
        ODB_QUARN_Thermal up;
        ASSERT_TRUE(s.GetOwningQUARN_Thermal(&up));
        EXPECT_EQ(up.GetRecord(), r);
    }
}

} // namespace

namespace {

TEST_F(ChkThermals, CompactionKeepsEmptyLinksEmpty)
{
    ODB_QUARN_Thermal gone, loose;
    // Created first so that its deletion leaves a free slot in front of loose, which the
    // collection can then fill; the starved thermals below follow the same pattern.
    gone.Create();
    loose.Create(); // no template, no starved thermals
    ODB_QUARN_StarvedThermal goneResult, looseResult;
    goneResult.Create();
    looseResult.Create(); // no thermal
    gone.Delete();
    goneResult.Delete();
    db.CollectGarbage();
    std::vector<ODB_QUARN_Thermal> thermals = ChkObjects<ODB_QUARN_Thermal>();
    ASSERT_EQ(thermals.size(), 1u);
    ODB_QUARN_ThermalTemplate none;
    EXPECT_FALSE(thermals[0].GetOwningQUARN_ThermalTemplate(&none));
    EXPECT_EQ(thermals[0].GetQUARN_StarvedThermalCount(), 0);
    ODB_QUARN_StarvedThermal s;
    EXPECT_FALSE(thermals[0].GetNextQUARN_StarvedThermal(&s));
    // An unowned record holds its own address in its links. When the record moves, these must
    // change to the new address; a plain copy would leave them pointing at the old slot, and the
    // record would seem to have neighbours.
    EXPECT_EQ(thermals[0].GetRecord()->templateLink.next, Db_ToAddr(thermals[0].GetRecord())) << "linked to itself";
    std::vector<ODB_QUARN_StarvedThermal> results = ChkObjects<ODB_QUARN_StarvedThermal>();
    ASSERT_EQ(results.size(), 1u);
    ODB_QUARN_Thermal owner;
    // The same rule for the other relation: a starved thermal linked to itself must not appear to
    // have an owner after the move.
    EXPECT_FALSE(results[0].GetOwningQUARN_Thermal(&owner));
    EXPECT_EQ(results[0].GetRecord()->thermalLink.prev, Db_ToAddr(results[0].GetRecord()));
}

} // namespace
