// The stem map's readable geometry list: a layer header, one point a line, arcs between their
// ends, in the database's units from its origin; a drive-letter path goes to the debug folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_stem.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra_test_support.h"
#include "platform/os/os_temp.h"

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a database as the process-wide default and a temporary folder. PutPolyline takes
// no database argument, so the units and origin behind the expected text come from the default set
// in SetUp.
class SasStemText : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDB::SetDefaultDB(&db);
        db.SetUnitType(SYS_UNIT_BASE);
        db.SetOrigin(SYS_Point(100, 200));
        char p[512];
        ASSERT_TRUE(Os_MakeTempDir(nullptr, "stemtext", p, sizeof p));
        folder = p;
    }
    void TearDown() override
    {
        // Both globals outlive the test: the folder named here is about to be removed, and the
        // default pointer would dangle once db is destroyed.
        SAS_Globals::Get().debugFolder.clear();
        SDB::SetDefaultDB(nullptr);
        Os_RemoveTree(folder.c_str());
    }
    std::string path(const char* name) const { return folder + "/" + name; }

    TestDatabase db{3, 3, 1};
    std::string folder;
};

TEST_F(SasStemText, CircleInSingleModeIsTwoHeaderLinesOneCircleLineAndAnEmptyLine)
{
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(150, 260), 25, 0);
    EXPECT_EQ(AlgbMap::PutPolyline(c, path("c.txt").c_str(), "w"), 0);
    // The centre (150,260) less the origin (100,200) gives (50,60); the radius is a length and is
    // not shifted.
    EXPECT_EQ(readText(path("c.txt")), "------------------\n  * Layer 1\nCircle:  Center (50,60)  Radius  25\n\n");
    EXPECT_EQ(AlgbMap::PutPolyline(c, path("c.txt").c_str(), "a"), 0); // appended
    EXPECT_EQ(readText(path("c.txt")).size(), 2 * std::string("------------------\n  * Layer 1\n"
                                                              "Circle:  Center (50,60)  Radius  25\n\n").size());
    c->Delete();
}

TEST_F(SasStemText, ListModeWritesEveryGeometryWithItsArcsAndCountsThem)
{
    const SYS_Point a[] = {{100, 200}, {110, 200}, {110, 210}};
    const SYS_Point b[] = {{0, 0}, {100, 200}};
    DB_Poly* p = DB_Poly::Create(3, 2, a, 0, 0);
    DB_Poly* q = DB_Poly::Create(2, 2, b, 0, 0);
    ODB_PolyGeomIter it;
    it.SetParent(p);
    it.GetNext();
    // The arc lands between the second and third corners, and its centre (110,205) prints as
    // (10,5).
    it.CreateArc(SYS_Point(110, 205), -5);
    p->next = Db_ToAddr(q);
    // In "L" mode the result is the number of geometries written along next; the "w" and "a" calls
    // return 0 even when they write.
    EXPECT_EQ(AlgbMap::PutPolyline(p, path("l.txt").c_str(), "L"), 2);
    EXPECT_EQ(readText(path("l.txt")), "------------------\n  * Layer 2\n"
                                       "(0,0)\n(10,0)\nArc (10,5)  Radius  -5\n(10,10)\n"
                                       "(-100,-200)\n(0,0)\n");
    db.SetUnitType(SYS_UNIT_MICRON);
    EXPECT_EQ(AlgbMap::PutPolyline(q, path("u.txt").c_str(), "w"), 0);
    // The corner tested lies on the origin, so it reads zero whatever the scale, and the check
    // rests on the three decimals alone.
    EXPECT_NE(readText(path("u.txt")).find("(0.000,0.000)\n"), std::string::npos);
    p->next = 0;
    p->Delete();
    q->Delete();
}

TEST_F(SasStemText, DriveLetterPathsGoToTheDebugFolderAndNowhereWithoutOne)
{
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
    EXPECT_EQ(AlgbMap::PutPolyline(c, "d://poly.txt", "L"), 0); // no debug folder: off
    SAS_Globals::Get().debugFolder = folder;
    EXPECT_EQ(AlgbMap::PutPolyline(c, "d://poly.txt", "L"), 1);
    EXPECT_EQ(readText(path("poly.txt")).rfind("------------------\n", 0), 0u);
    EXPECT_EQ(AlgbMap::PutPolyline(nullptr, "d://poly.txt", "L"), 0);
    EXPECT_EQ(AlgbMap::PutPolyline(c, nullptr, "L"), 0);
    // The subfolder none does not exist, so the file cannot be opened and nothing is counted.
    EXPECT_EQ(AlgbMap::PutPolyline(c, path("none/x.txt").c_str(), "L"), 0);
    c->Delete();
}

} // namespace
