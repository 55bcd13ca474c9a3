/*
 * Converts text to database units and back, and looks up clearances between two geometries in a
 * rule table. Converters take their unit type and origin from the default database, so the fixture
 * sets that before any test body runs; their second argument is 1 from text to units and 0 for the
 * way back. A geometry chooses its record in the rule table by its node's tag, which tagged()
 * sets.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geodra/sdb/sdb_convert.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

class RuleDatabase : public TestDatabase {
public:
    using TestDatabase::TestDatabase;
    // No entry of the test's tables is 777, so this answer shows that the database's own rule was
    // asked.
    int32_t GetRuleClear(const DBD_GeomHdr&, const DBD_GeomHdr&) override { return 777; }
};

class SdbConvert : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    DBD_GeomHdr* tagged(int16_t tag)
    {
        DBD_GeomHdr* header = DB_Circle::Create(0, SYS_Point(0, 0), 10, 0);
        header->node.tag = tag;
        return header;
    }

    RuleDatabase db{3, 2, 1};
};

TEST_F(SdbConvert, CoordinatesAreRelativeToTheOrigin)
{
    db.SetOrigin(SYS_Point(1'000, -500));
    SDB_ConvertX x;
    SDB_ConvertY y;
    SDB_CoordConvert plain;
    // The origin is added on the way in, 76,200 + 1,000 = 77,200, and taken off on the way out, so
    // 77,200 reads as 2.00000 again. The plain converter leaves the origin alone.
    EXPECT_EQ(x.Convert(SCC_Variant("2"), 1).GetLong(), 2 * 38'100 + 1'000);
    EXPECT_EQ(y.Convert(SCC_Variant("2"), 1).GetLong(), 2 * 38'100 - 500);
    EXPECT_EQ(plain.Convert(SCC_Variant("2"), 1).GetLong(), 2 * 38'100);
    EXPECT_EQ(x.Convert(SCC_Variant(2 * 38'100 + 1'000), 0).GetText(), SYS_String("2.00000"));
    SDB_AngleConvert angle;
    EXPECT_EQ(angle.Convert(SCC_Variant("90"), 1).GetLong(), 90 * 1'800'000);
    SDB_DoubleMeasureConvert measure;
    EXPECT_DOUBLE_EQ(measure.Convert(SCC_Variant("1.5"), 1).GetDouble(), 57'150.0);
    SDB_Convert identity;
    EXPECT_EQ(identity.Convert(SCC_Variant(7), 1).GetLong(), 7);
}

TEST_F(SdbConvert, UnreadableTextThrowsTheCatalogueText)
{
    SDB_CoordConvert plain;
    // The exception is caught by hand because its text is compared as well as its type.
    try {
        plain.Convert(SCC_Variant("twelve"), 1);
        FAIL() << "no exception";
    } catch (const SYS_Exception& e) {
        EXPECT_STREQ(e.what(), TR(45065).GetText());
    }
}

TEST_F(SdbConvert, ConvertersTakeTheDefaultDatabasesUnitType)
{
    // Set before the converter is built, so that the converter starts with millimetres.
    db.SetUnitType(SYS_UNIT_MM);
    SDB_CoordConvert millimetres;
    EXPECT_EQ(millimetres.GetUnitType(), SYS_UNIT_MM);
    EXPECT_EQ(millimetres.Convert(SCC_Variant("1"), 1).GetLong(), 1'500'000);
}

// A wrong record, class index or owner test gives a wrong clearance between two geometries.
TEST_F(SdbConvert, ClearanceTable)
{
    SDB_Rule rule;
    // Record 0, the default, exists from the start. CreateRuleVector answers the new count, so the
    // record just made has that answer less 1 as its tag.
    EXPECT_EQ(rule.GetCount(), 1);
    int32_t c1[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    int32_t c2[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    int32_t maxima[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Both hold 0, so the owners differ by address alone; comparing values would make the first
    // row answer 0 and not 22.
    int ownerA = 0, ownerB = 0;
    // The last argument is the record's class. Each side's clearances are indexed by the other
    // side's class: record 1 has class 2 and record 2 has class 5, hence c1[5] and c2[2] in the
    // first row.
    EXPECT_EQ(rule.CreateRuleVector(c1, maxima, nullptr, &ownerA, nullptr, 2), 2);
    EXPECT_EQ(rule.CreateRuleVector(c2, maxima, nullptr, &ownerB, nullptr, 5), 3);
    EXPECT_EQ(rule.CreateRuleVector(c2, maxima, nullptr, &ownerA, nullptr, 1), 4);
    struct Row {
        int16_t a, b;
        int32_t clearance;
    } rows[] = {
        {1, 2, 22},   // max(c1[5] = 15, c2[2] = 22)
        {2, 1, 22},   //
        {-1, -2, 777}, // both negative: the database's rule
        {1, -2, 22},  // one positive tag is enough
        {1, 1, 0},    // the same record
        {1, 3, 0},    // the same owner
        {0, 2, 0},    // the default record offers no class: the other side reads nothing
    };
    for (const Row& row : rows)
        EXPECT_EQ(rule.GetClearance(*tagged(row.a), *tagged(row.b)), row.clearance) << row.a << " " << row.b;
    // A negative tag selects the record of its magnitude, so this reads entry 8 of record 2, the
    // last of the nine maxima.
    EXPECT_EQ(rule.GetMaxClearance(*tagged(-2), 8), 9);
}

TEST_F(SdbConvert, SetRuleTagsAGroupsMembersAndDeleteAllDataClearsTheLayer)
{
    SDB_Rule rule;
    DBD_GeomHdr* member = tagged(0);
    DBD_GeomHdr* group = DBD_GeomHdr::Create(24, 0, SGN_GROUP, 0);
    group->data->used = 2;
    // A group keeps its entries in the space where a polygon keeps its points. Entry 0 is left as
    // created, and the member stands in entry 1.
    auto* entries = reinterpret_cast<DBD_GGroupData*>(group->data->GetPoints());
    entries[1] = {Db_ToAddr(&member->node), 0, 0};
    rule.SetRule(*group, 4);
    EXPECT_EQ(group->node.tag, 4);
    EXPECT_EQ(member->node.tag, 4);
    DBL_Layer* layer = db.GetLayer(1);
    DBD_GeomHdr* listed = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
    listed->node.tag = 3;
    // DeleteAllData finds the geometries to reset through the layer's scanners, so one that is not
    // listed there would keep its tag.
    layer->InsertGeomIntoScanner(listed, 2);
    // Brings the count to 2, so that the 1 below shows the table was cut back to its default
    // record.
    rule.CreateRuleVector(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    rule.DeleteAllData(1);
    EXPECT_EQ(listed->node.tag, 0);
    EXPECT_EQ(rule.GetCount(), 1);
    rule.DeleteAllData(9);
    EXPECT_EQ(rule.GetCount(), 1) << "a layer outside the stacks clears no tags";
}

} // namespace
