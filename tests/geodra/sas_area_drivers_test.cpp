// The area engine's test drivers: their out scanner, the cut lines they make, the debug file that
// goes to the debug folder only, and the caller's polygons left as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "geodra/sas/sas_area_drivers.h"
#include "geodra/sas/sas_area_handle.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_group.h"
#include "sas_area_db_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class AreaDrivers : public AreaDbTest {
protected:
    void TearDown() override
    {
        ClearAlgData();
        SAS_Globals::Get().debugFolder.clear();
        AreaDbTest::TearDown();
    }
    // Two squares on a list of the caller's, the second with the mark bit.
    DBD_GeomHdr* Squares()
    {
        a = DbRect(0, 0, 1000, 1000);
        b = DbRect(2000, 0, 3000, 1000);
        b->data->dataFlags |= SasAreaLists::kMarkBit;
        a->next = Db_ToAddr(static_cast<DBD_GeomHdr*>(b));
        return a;
    }
    DB_Poly* a = nullptr;
    DB_Poly* b = nullptr;
};

TEST_F(AreaDrivers, ClearAlgDataWithoutAnOutScannerOnlyClearsTheDefaultCalculator)
{
    SasDefaultArea().AddPolygon(DbRect(0, 0, 10, 10), 0, 0, 0);
    ASSERT_NE(SasDefaultArea().GetCalculator()->tempList, nullptr);
    ClearAlgData();
    EXPECT_EQ(GetOutScanner(), nullptr);
    EXPECT_EQ(SasDefaultArea().GetCalculator()->tempList, nullptr);
}

TEST_F(AreaDrivers, TheDefaultHandleMakesItsOwnCalculator)
{
    ClearAlgData();
    DB_GeomGroup* tree = AlgTreeTst(Squares(), 10);
    EXPECT_NE(SasDefaultArea().GetCalculator(), SAS_Globals::Get().area);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetItmCount(), 2);
    tree->Delete();
    EXPECT_EQ(AlgTreeTst(nullptr, 10), nullptr);
}

struct CutRow {
    double angle;
    int32_t offset;
    int lines; // the counter: cut lines + 1
};

class AreaDriverCuts : public AreaDrivers, public ::testing::WithParamInterface<CutRow> {};

// Vertical cuts every offset / 2 from p1.x while left of p2.x (the first always made); slanted
// ones u = spacing / cos higher each while their left end lies below p2.y. A spacing of 0 and a
// direction without a cosine make one line or none instead of running on.
TEST_P(AreaDriverCuts, CutLinesAreCounted)
{
    const SYS_Point p1(-500, -500), p2(3500, 1500), p3(3500, -500);
    DBD_GeomHdr* list = Squares();
    MultiAlgTst(list, GetParam().offset, &p1, &p2, &p3, GetParam().angle);
    EXPECT_EQ(SasMultiAlgLineCount(), GetParam().lines);
    ASSERT_NE(GetOutScanner(), nullptr);
    // The caller's polygons are still there, in their list, with their marks.
    EXPECT_EQ(SasNextInList(a), b);
    EXPECT_EQ(SasNextInList(b), nullptr);
    EXPECT_EQ(a->GetPointCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Table, AreaDriverCuts,
                         ::testing::Values(CutRow{90, 400, 21},   // x = -500, -300, ... 3300
                                           CutRow{180, 4000, 3},  // -500, 1500
                                           CutRow{90, 1, 2},      // spacing 0: one line
                                           CutRow{0, 400, 11},    // y = -500 ... 1300
                                           CutRow{270, 400, 1})); // no cosine: none

TEST_F(AreaDrivers, MultiAlgTstWritesItsScanIntoTheDebugFolderOnly)
{
    const SYS_Point p1(-500, -500), p2(3500, 1500), p3(3500, -500);
    MultiAlgTst(Squares(), 200, &p1, &p2, &p3, 90);
    ASSERT_NE(GetOutScanner(), nullptr);
    EXPECT_GT(GetOutScanner()->Items().size(), 0u);
    // The bands are first and second operand geometry: nothing of the map is the third's.
    for (DBD_GeomHdr* g = GetOutScanner()->geomList; g; g = SasNextInList(g))
        EXPECT_EQ(g->data->dataFlags & (SasAreaLists::kThirdPos | SasAreaLists::kThirdNeg), 0u);
    EXPECT_FALSE(fs::exists("out_algb.")) << "off by default";

    TempDir dir;
    SAS_Globals::Get().debugFolder = dir.path() + "/";
    MultiAlgTst(Squares(), 200, &p1, &p2, &p3, 90);
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "out_algb."));
    EXPECT_GT(fs::file_size(fs::path(dir.path()) / "out_algb."), 0u);
}

TEST_F(AreaDrivers, UniteTestMakesANewOutScannerEachTime)
{
    SAS_Scan sa, sb;
    sa.Load({SasGeom::Segment({0, 0}, {100, 100})});
    sb.Load({SasGeom::Segment({0, 100}, {100, 0})});
    SAS_YSlider la, lb;
    ASSERT_TRUE(la.Init(&sa) && lb.Init(&sb));
    SAS_YSlider* sliders[] = {&la, &lb};
    SAS_Scan* first = UniteTest(sliders, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetOutScanner(), first);
    EXPECT_EQ(first->Items().size(), sa.Items().size() + sb.Items().size() + 1); // and their crossing
    SAS_Scan* second = UniteTest(sliders, 2);
    EXPECT_EQ(GetOutScanner(), second);
}

} // namespace
