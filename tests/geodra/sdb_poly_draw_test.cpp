// Drawing a figure as a dynamic object: the default database's drawing area redraws it in its
// view box, and the figure goes corner by corner through the database's own drawing in pen mode
// 2, the area's pen mode restored after. Without a drawing area nothing is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_draw.h"

namespace {

// A drawing area that redraws each dynamic object at once and remembers what it was asked.
class RecordingDrawArea : public UI_DrawArea {
public:
    SYS_Box GetVP() override { return SYS_Box(-100, -100, 900, 900); }
    void RedrawDynamic(CDynamic* figure, const SYS_Box& box, int32_t flag) override
    {
        boxes.push_back(box);
        flags.push_back(flag);
        figure->Redraw(box);
    }
    std::vector<SYS_Box> boxes;
    std::vector<int32_t> flags;
};

// One drawing of a corner by the database: its id, its point and the pen mode it was drawn in.
struct DrawnCorner {
    int32_t id;
    SYS_Point point;
    int32_t penMode;
};

class DrawingDatabase : public TestDatabase {
public:
    DrawingDatabase() : TestDatabase(3, 3, 1) {}
    UI_DrawArea* GetDrawArea() override { return area; }
    void Draw(const ODB_GeomIter& it) override
    {
        drawn.push_back({it.GetCurentId(), it.GetPoint(), area ? area->GetPenMode() : -1});
    }
    UI_DrawArea* area = nullptr;
    std::vector<DrawnCorner> drawn;
};

class SdbPolyDraw : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DB_Poly* square()
    {
        const SYS_Point pts[] = {{0, 0}, {800, 0}, {800, 800}, {0, 800}, {0, 0}};
        DB_Poly* p = DB_Poly::CreateTemp(0, 5);
        p->SetTemp(5, pts);
        return p;
    }

    AssertRecorder recorder;
    DrawingDatabase db;
    RecordingDrawArea area;
};

TEST_F(SdbPolyDraw, PolygonIsDrawnCornerByCornerInPenModeTwoInTheViewBox)
{
    db.area = &area;
    area.SetPenMode(7);
    square()->Draw();
    ASSERT_EQ(area.boxes.size(), 1u);
    EXPECT_EQ(area.boxes[0], SYS_Box(-100, -100, 900, 900)) << "the area's view box";
    EXPECT_EQ(area.flags[0], 1) << "redrawn now";
    ASSERT_EQ(db.drawn.size(), 5u) << "every corner up to the last";
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(db.drawn[size_t(k)].id, k);
        EXPECT_EQ(db.drawn[size_t(k)].penMode, 2) << "corner " << k;
    }
    EXPECT_EQ(db.drawn[2].point, SYS_Point(800, 800));
    EXPECT_EQ(area.GetPenMode(), 7) << "the pen mode is restored";
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SdbPolyDraw, CircleIsDrawnThroughItsThreeVirtualCorners)
{
    db.area = &area;
    DB_Circle* circle = DB_Circle::CreateTemp(SYS_Point(300, 300), 200);
    DB_Poly::Of(circle)->Draw();
    std::vector<int32_t> ids;
    for (const DrawnCorner& c : db.drawn)
        ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
    DB_Poly::CreateTemp(0, 2)->Draw();
    EXPECT_EQ(db.drawn.size(), 3u) << "a polygon without corners draws none";
    EXPECT_EQ(area.boxes.size(), 2u);
}

// No drawing area is handed to a database by default: a drawing request draws nothing and is no
// fault; a drawing through the polygon walk (the animation of a cut) asks the same.
TEST_F(SdbPolyDraw, WithoutADrawingAreaNothingIsDrawn)
{
    square()->Draw();
    EXPECT_TRUE(db.drawn.empty());
    EXPECT_TRUE(recorder.reports.empty());
    db.area = &area;
    SGU::PolyAnimate(*square());
    EXPECT_EQ(db.drawn.size(), 5u);
    DB_Poly* orphan = square();
    SDB::SetDefaultDB(nullptr);
    orphan->Draw();
    EXPECT_EQ(db.drawn.size(), 5u) << "no default database: nothing drawn";
}

} // namespace
