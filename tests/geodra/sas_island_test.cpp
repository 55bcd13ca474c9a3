// The island walk over the voids LinkVoids tied to an outline.
#include <gtest/gtest.h>

#include "geodra/sas/sas_areas.h"
#include "geodra/sas/sas_island.h"
#include "sas_area_db_support.h"

namespace {

class IslandWalk : public AreaDbTest {};

TEST_F(IslandWalk, EveryVoidOfTheOutlineIsReturnedOnce)
{
    DB_Poly* outline = DbRect(0, 0, 100, 100);
    DB_Poly* v1 = DbRectCw(10, 10, 20, 20);
    DB_Poly* v2 = DbRectCw(40, 10, 50, 20);
    DB_Poly* plain = DbRect(200, 0, 300, 100);
    // Only v1 and v2 get the clockwise flag. The rectangle named plain goes without it, and
    // further down it has no voids to walk.
    for (DB_Poly* v : {v1, v2}) v->flags |= DBD_GeomHdr::kClockwise;
    // The next field holds a database address, not a pointer, so each link goes through Db_ToAddr.
    // The list runs outline, v1, v2, plain.
    outline->next = Db_ToAddr(static_cast<DBD_GeomHdr*>(v1));
    v1->next = Db_ToAddr(static_cast<DBD_GeomHdr*>(v2));
    v2->next = Db_ToAddr(static_cast<DBD_GeomHdr*>(plain));
    SAS_Areas area;
    area.list = outline;
    // Linking has to come before the walk, since it builds the ring that SetStart and NextIsland
    // follow.
    ASSERT_NE(area.LinkVoids(), nullptr);

    IslandIter it;
    DBD_GeomHdr* island = nullptr;
    EXPECT_EQ(it.NextIsland(&island), 0) << "nothing before a start";
    ASSERT_EQ(it.SetStart(outline), 1);
    ASSERT_EQ(it.NextIsland(&island), 1);
    EXPECT_EQ(island, v1);
    EXPECT_EQ(it.CurrentNode(), &v1->node);
    ASSERT_EQ(it.NextIsland(&island), 1);
    EXPECT_EQ(island, v2);
    EXPECT_EQ(it.NextIsland(&island), 0);
    // An outline without voids is alone on its ring: no group after it.
    EXPECT_EQ(it.SetStart(plain), 0);
    // A start that returned 0 leaves nothing to walk.
    EXPECT_EQ(it.NextIsland(&island), 0);
    EXPECT_EQ(it.SetStart(nullptr), 0);

    // The ring runs through nodes embedded in the polygons, so it is undone while all four still
    // exist.
    EXPECT_EQ(area.UnLinkVoids(), 0);
    for (DBD_GeomHdr* g : {static_cast<DBD_GeomHdr*>(outline), static_cast<DBD_GeomHdr*>(v1),
                           static_cast<DBD_GeomHdr*>(v2), static_cast<DBD_GeomHdr*>(plain)})
        g->Delete();
}

} // namespace
