/*
 * Compares the printed statistics and fragmentation reports with expected text. SetUp builds the
 * same content for each test, capture runs a print call into a memory stream, and the result is
 * held against a fixture file or a literal. The fixture files depend on the exact steps in SetUp,
 * so a change there calls for new expected text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_file.h"
#include "support/test_paths.h"

namespace {

// Binary mode keeps the line ends as they are. A missing file gives an empty string, so the
// failure shows up in the comparison.
std::string fixture(const char* name)
{
    std::ifstream in(Test_DataPath("") + "/geodra/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class F>
std::string capture(F write)
{
    std::vector<char> buffer(1 << 16, '\0');
    // The stream gets one byte less than the buffer, so a closing zero remains for reading the
    // text as a C string.
    std::FILE* stream = fmemopen(buffer.data(), buffer.size() - 1, "w");
    SFM_File file;
    file.Attach(stream);
    write(&file);
    // Has to come before fclose, while the stream still exists.
    file.Flush();
    std::fclose(stream);
    return buffer.data();
}

// The known database: 100 objects of type 1; on layer 0 a deleted triangle (a free header slot
// and a free 36-byte block) and a polygon of 400 corners with an arc; a string of 3,000 bytes; a
// deleted temporary polygon of 20 corners beside a live one.
class SdbReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDB::SetDefaultDB(&db);
        for (int32_t id = 0; id < 100; ++id)
            objects.CreateObject(id);
        SYS_Point corners[] = {{0, 0}, {100, 0}, {0, 100}};
        // Three corners take 36 bytes; the next polygon needs 4,800, so it cannot reuse the freed
        // block.
        DB_Poly::Create(3, 0, corners, 0, 0)->Delete();
        DB_Poly::Create(400, 0, 0, 0)->InsertArc(0, SYS_Point(50, -50), 71);
        db.CreateString(3'000);
        DB_Poly::CreateTemp(20, 0);
        DB_Poly::CreateTemp(20, 0)->Delete();
    }
    // Clears the default while db still exists, since members are destroyed after TearDown.
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    TestDatabase db{3, 2, 1};
    TestObjCtl objects{&db, 1};
};

TEST_F(SdbReport, StatisticsOfAKnownDatabase)
{
    EXPECT_EQ(capture([this](SFM_File* f) { db.PrintDBStatistics(f); }), fixture("db_statistics.txt"));
}

TEST_F(SdbReport, FragmentationOfAKnownDatabase)
{
    EXPECT_EQ(capture([this](SFM_File* f) { db.PrintDBFragmentation(f); }), fixture("db_fragmentation.txt"));
}

TEST_F(SdbReport, FullHeaderPageWithOneFreeSlotAtTheEndIsNotFragmented)
{
    // Layer 1, because SetUp puts its polygons on layer 0. A page holds (65,536 - 16) / 24 = 2,730
    // headers, so the loop fills one exactly.
    DBL_Layer* layer = db.GetLayer(1);
    DBD_GeomHdr* last = nullptr;
    for (int i = 0; i < 2'730; ++i)
        last = layer->CreateGeom(0, SGN_POLY);
    layer->DeleteObject(last);
    std::string text = capture([layer](SFM_File* f) { layer->PrintFragmentation(f); });
    EXPECT_NE(text.find("        Used      2729   65496\n        Free         1      24\n\n        Fragmentation: 0%"),
              std::string::npos)
        << text;
}

TEST_F(SdbReport, ControllerWithoutPagesPrintsOnlyItsTitles)
{
    TestDatabase empty;
    std::string text = capture([&empty](SFM_File* f) { empty.GetTempGeomCtl().PrintFragmentation(f); });
    EXPECT_EQ(text, "\n    --------- GEOMETRY HEADER -----------\n\n-------------- DATA ---------------------\n");
}

} // namespace
