/*
 * Writes geometry to temporary text files and compares the text, then reads such files or literal
 * text back and compares the geometry. The polygon tests share a fixture that makes its database
 * the default one and fills p[] through list(); the parser and scan tests run on plain values,
 * with no default database set. Expected strings spell out the format: an "L" line names what
 * follows, a bracket pair holds one geometry, "P" is a corner and "C" is the arc from the corner
 * above it to the corner below. Several writers append, so a test has to start from a path at
 * which no file exists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"

namespace {

// A file that cannot be opened gives an empty string, so a writer that made no file shows up as a
// failed text comparison and not as a crash.
std::string readAll(const std::string& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        // The character is kept in an int until it has been compared with EOF; in a char, a byte
        // of 0xFF could be taken for the end of the file.
        for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
        std::fclose(f);
    }
    return text;
}

// Removing what an earlier run left behind matters for the appending writers: old text would stand
// in front of the new and break the exact comparisons.
std::string tempPath(const char* name)
{
    std::string path = ::testing::TempDir() + name;
    std::remove(path.c_str());
    return path;
}

class SasText : public ::testing::Test {
protected:
    // DB_Poly::Create is given no database, so the default one has to be in place before list()
    // runs.
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // Three polygons linked as a list: a square, one with an arc and a width, a two-corner path.
    DBD_GeomHdr* list()
    {
        // The first corner is repeated at the end, so the count of 4 passed to Create includes the
        // closing corner.
        std::vector<SYS_Point> a{{0, 0}, {100, 0}, {100, 100}, {0, 0}};
        std::vector<SYS_Point> b{{-50, 0}, {50, 0}, {60, 10}};
        std::vector<SYS_Point> c{{7, -7}, {9, 9}};
        p[0] = DB_Poly::Create(4, 1, a.data(), 0, 0);
        p[1] = DB_Poly::Create(3, 1, b.data(), 0, 0);
        // The arc starts at corner 0, (-50,0), and ends at corner 1, (50,0); its centre (0,0) is
        // 50 away from both, and the negative sign of the radius has to survive the file.
        p[1]->InsertArc(0, SYS_Point(0, 0), -50);
        p[1]->SetWidth(254);
        // The mask appears in decimal in the file: 0x00F0 is the 240 that the round-trip test
        // looks for.
        p[1]->data->ybandMask = 0x00F0u;
        p[1]->data->dataFlags |= 0x300000u;
        p[1]->SetClockwiseFlag(1);
        p[2] = DB_Poly::Create(2, 1, c.data(), 0, 0);
        // Links are arena addresses, not pointers, and are set in both directions. The loop stops
        // before the last polygon, so its next link stays as Create left it and ends the list.
        for (int i = 0; i < 2; ++i) {
            p[i]->next = Db_ToAddr(p[i + 1]);
            p[i + 1]->prev = Db_ToAddr(p[i]);
        }
        return p[0];
    }

    TestDatabase db{3, 3, 1};
    // Null until list() has run, so a test that uses p[] has to call list() first.
    DB_Poly* p[3] = {};
};

// The file written and read back holds the same corners, arcs, width, mask and the flags beyond
// the database's own bookkeeping byte.
TEST_F(SasText, PolygonListReadsBackAsWritten)
{
    const std::string path = tempPath("sas_text_list.txt");
    DBD_GeomHdr* head = list();
    EXPECT_EQ(F_Poly(head, path.c_str(), "L"), 3);
    // Starting from -1 shows that the reader really wrote the count.
    int32_t count = -1;
    DBD_GeomHdr* back = ReadGeomText(path.c_str(), &count);
    ASSERT_EQ(count, 3);
    DBD_GeomHdr* h = back;
    // The reader's result is walked by its own next links next to p[], so the order of the list is
    // checked along with the contents.
    for (int i = 0; i < 3; ++i, h = Db_To<DBD_GeomHdr>(h->next)) {
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->IsTemporary());
        ASSERT_EQ(h->GetPointCount(), p[i]->GetPointCount()) << i;
        for (int32_t k = 0; k < h->GetPointCount(); ++k) {
            EXPECT_EQ(h->GetPoint(k)->x, p[i]->GetPoint(k)->x);
            EXPECT_EQ(h->GetPoint(k)->y, p[i]->GetPoint(k)->y);
            // An arc belongs to the edge from corner k to corner k + 1. The last corner starts no
            // edge, so GetArc is not called for it.
            DBD_GeomArc* want = k + 1 < h->GetPointCount() ? p[i]->GetArc(k) : nullptr;
            DBD_GeomArc* got = k + 1 < h->GetPointCount() ? h->GetArc(k) : nullptr;
            // Both sides must agree on whether there is an arc before its fields are compared;
            // this also catches an arc that appears on a straight edge.
            ASSERT_EQ(got != nullptr, want != nullptr) << i << " corner " << k;
            if (got) {
                EXPECT_EQ((std::vector<int32_t>{got->x, got->y, got->radius}),
                          (std::vector<int32_t>{want->x, want->y, want->radius}));
            }
        }
        EXPECT_EQ(h->GetWidth(), p[i]->GetWidth());
        EXPECT_EQ(h->data->ybandMask, p[i]->data->ybandMask);
        EXPECT_EQ(h->data->dataFlags & ~0xFFu, p[i]->data->dataFlags & ~0xFFu);
    }
    // After three steps the walk must have run off the end, which shows that the reader made no
    // fourth geometry and closed the list.
    EXPECT_EQ(h, nullptr);
    const std::string text = readAll(path);
    // rfind with position 0 can match at the very start only, so this tests how the text begins.
    EXPECT_EQ(text.rfind("L O-PLY", 0), 0u) << text;
    EXPECT_NE(text.find("L V-PLY"), std::string::npos) << "the clockwise polygon is a void";
    // The bracket line holds flags, mask and width, here 240 and 254. The arc line stands between
    // the two corners it joins, which is how the reader knows where it belongs.
    EXPECT_NE(text.find("[ " + std::to_string(p[1]->data->dataFlags) + ",240,254\nP -50,0\nC 0,0,-50\nP 50,0\nP 60,10\n]\n"),
              std::string::npos)
        << text;
    // Lower-case "l" appends where "L" started afresh: the first text keeps its length, so the
    // second dump begins at offset text.size(). The letters after the mode become the name line.
    EXPECT_EQ(F_Poly(head, path.c_str(), "lboard"), 3);
    EXPECT_EQ(readAll(path).substr(text.size(), 10), "L board\n[ ") << "a name line replaces the outline lines";
    std::remove(path.c_str());
}

// For a single geometry the answer is 0 after a successful write as well as for null or a path
// that cannot be opened, so success is checked through the file's text and not through the return
// value.
TEST_F(SasText, SingleGeometryAppendsAndAnswersZero)
{
    const std::string path = tempPath("sas_text_single.txt");
    list();
    EXPECT_EQ(F_Poly(p[2], path.c_str(), "w"), 0);
    EXPECT_EQ(F_Poly(p[2], path.c_str(), "a_"), 0);
    // The flags word is taken from the polygon and not written as a literal, because Create sets
    // bits of its own in it.
    const std::string one = "L O" + GeomFlagNames(p[2]->data->dataFlags) + "\n[ " + std::to_string(p[2]->data->dataFlags) +
                            ",0,0\nP 7,-7\nP 9,9\n]\n";
    EXPECT_EQ(readAll(path), one + one.substr(one.find('[')))
        << "\"a_\" appends with neither a name line nor an outline line";
    // F_Poly is overloaded for geometries, groups and vectors; the cast picks the geometry
    // overload, which a bare nullptr could not do.
    EXPECT_EQ(F_Poly(static_cast<DBD_GeomHdr*>(nullptr), path.c_str(), "w"), 0);
    EXPECT_EQ(F_Poly(p[2], "/nonexistent-dir/x.txt", "w"), 0);
    std::remove(path.c_str());
}

TEST_F(SasText, ListThatRunsBackIntoItselfIsWrittenOnce)
{
    const std::string path = tempPath("sas_text_ring.txt");
    list();
    // The list now runs 0, 1, 2 and back to 1. The loop does not pass through the head, so
    // comparing with the head alone would never end the walk.
    p[2]->next = Db_ToAddr(p[1]);
    EXPECT_EQ(F_Poly(p[0], path.c_str(), "L_"), 3);
    // Now the list runs 0, 1 and back to 0, which leaves polygon 2 out of reach; hence 2 are
    // written and not 3.
    p[1]->next = Db_ToAddr(p[0]);
    EXPECT_EQ(F_Poly(p[0], path.c_str(), "L_"), 2);
    std::remove(path.c_str());
}

// A group is written depth first: ";{ 1" opens the top group, ";0" and ";1" number its entries,
// and the sub-group repeats the pattern at depth 2 before both are closed.
TEST_F(SasText, GroupIsWrittenWithItsItemsAndSubGroups)
{
    list();
    DB_GeomGroup* top = DB_GeomGroup::Create(0, 1, 2);
    DB_GeomGroup* sub = DB_GeomGroup::Create(0, 1, 1);
    // An entry names either a geometry, by the address of its node in the first field, or a
    // sub-group, by its address in the second; the field not used is 0.
    sub->AddItm({Db_ToAddr(&p[2]->node), 0, 0});
    top->AddItm({Db_ToAddr(&p[0]->node), 0, 0});
    top->AddItm({0, Db_ToAddr(sub), 0});
    const std::string path = tempPath("sas_text_group.txt");
    // The first letter is the mode and the rest, "pads", is the name line. A group answers -1, not
    // a number of geometries.
    EXPECT_EQ(F_Poly(top, path.c_str(), "wpads"), -1);
    const std::string f0 = std::to_string(p[0]->data->dataFlags), f2 = std::to_string(p[2]->data->dataFlags);
    // The "L" lines inside the group carry the depth, 1 for the square and 2 for the path in the
    // sub-group, while the given name appears once at the top.
    EXPECT_EQ(readAll(path), ";/////////////////\nL pads\n;{ 1\n;0\nL 1\n[ " + f0 +
                                 ",0,0\nP 0,0\nP 100,0\nP 100,100\nP 0,0\n]\n;1\nL 1\n;/////////////////\n;{ 2\n;0\nL 2\n[ " +
                                 f2 + ",0,0\nP 7,-7\nP 9,9\n]\n;}\n;}\n");
    std::remove(path.c_str());
}

// Each set bit in these words gives one name led by a dash: 0x900003 has four bits and four names,
// 0x30000080 has three of each. No bits give an empty string, not a lone dash.
TEST(SasTextNames, FlagNamesFollowTheirFixedOrder)
{
    EXPECT_EQ(GeomFlagNames(0), "");
    EXPECT_EQ(GeomFlagNames(0x800002u | 0x100000u | 0x1u), "-CIR-PLY-RIG-CEN");
    EXPECT_EQ(GeomFlagNames(0x30000000u | 0x80u), "-MRK-DN3-UP3");
}

struct ParseCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    const char* text;
    std::string corners; // "x,y" per corner, "(cx,cy,r)" after a corner that starts an arc; "|" between blocks
    // Number of P and C lines inside a block whose fields could not be taken. Lines outside a
    // block and lines of other kinds do not count.
    int skipped;
};

// Flattens blocks into one string so that a case can state its expectation in a line. A first
// block without corners adds nothing, so "" stands for no blocks as well as for one block with no
// corners.
std::string describe(const std::vector<SasTextBlock>& blocks)
{
    std::string out;
    for (const SasTextBlock& b : blocks) {
        if (!out.empty()) out += "|";
        for (const SasCorner& c : b.geom.corners) {
            out += std::to_string(c.p.x) + "," + std::to_string(c.p.y) + " ";
            if (c.arc) out += "(" + std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + "," + std::to_string(c.radius) + ") ";
        }
    }
    return out;
}

class SasTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SasTextParse, BlocksAsTheReaderTakesThem)
{
    const ParseCase& c = GetParam();
    std::vector<SasTextBlock> blocks;
    // No case expects -1, so a parser that leaves the count unwritten fails even where nothing is
    // skipped.
    int32_t skipped = -1;
    SasParseGeomText(c.text, std::strlen(c.text), blocks, &skipped);
    EXPECT_EQ(describe(blocks), c.corners);
    EXPECT_EQ(skipped, c.skipped);
}

// Cases come in pairs of rule and edge. Of two arcs after one corner the later replaces the
// earlier, so (1,1,7) gives way to (5,0,5). 1066800001 fits in 32 bits and is still refused, so
// the accepted range is narrower than the type; the twenty-digit number does not even fit in 64
// bits. A bad line costs that line alone: the corners after it are still taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SasTextParse,
    ::testing::Values(
        ParseCase{"plain", "[ 2,0,0\nP 1,2\nP 3,4\n]\n", "1,2 3,4 ", 0},
        ParseCase{"circle_block_makes_nothing", "[\nC 0,0,10\n]\n", "", 0},
        ParseCase{"radius_zero_arc_is_straight", "[\nP 0,0\nC 5,5,0\nP 10,0\n]\n", "0,0 10,0 ", 0},
        ParseCase{"second_of_two_arcs_kept", "[\nP 0,0\nC 1,1,7\nC 5,0,5\nP 10,0\n]\n", "0,0 (5,0,5) 10,0 ", 0},
        ParseCase{"arc_before_any_corner_lost", "[\nC 5,0,5\nP 0,0\nP 10,0\n]\n", "0,0 10,0 ", 0},
        ParseCase{"trailing_arc_lost", "[\nP 0,0\nP 10,0\nC 5,0,5\n]\n", "0,0 10,0 ", 0},
        ParseCase{"open_block_at_end_dropped", "[\nP 0,0\nP 1,1\n]\n[\nP 5,5\n", "0,0 1,1 ", 0},
        ParseCase{"corners_outside_a_block_ignored", "P 1,1\n]\n[\nP 2,2\n]\n", "2,2 ", 0},
        ParseCase{"comments_and_labels_skipped", "L Oname\n;{ 1\n[ 2,0,0\nP 1,1\n]\n;}\n", "1,1 ", 0},
        ParseCase{"crlf_lines", "[\r\nP 1,1\r\nP 2,2\r\n]\r\n", "1,1 2,2 ", 0},
        ParseCase{"coordinate_out_of_range_skipped", "[\nP 1066800001,0\nP 1,1\n]\n", "1,1 ", 1},
        ParseCase{"huge_number_skipped", "[\nP 99999999999999999999,0\nP 1,1\n]\n", "1,1 ", 1},
        ParseCase{"one_field_skipped", "[\nP 17\nP 1,1\nC 1,2\n]\n", "1,1 ", 2},
        ParseCase{"blank_before_comma_ends_fields", "[\nP 1 ,2\nP 3,4\n]\n", "3,4 ", 1},
        ParseCase{"empty_input", "", "", 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Four headers show what is taken. Three fields set flags, mask and width; two set flags and mask;
// a single field, 8192, sets nothing; and a negative first field discards the two after it as
// well.
TEST(SasTextParseHeader, BracketLineFieldsAndWidthReset)
{
    std::vector<SasTextBlock> blocks;
    const char* text = "[ 4096,15,300\nP 0,0\n]\n[ 8192\nP 1,1\n]\n[ 5,6\nP 2,2\n]\n[ -1,6,7\nP 3,3\n]\n";
    SasParseGeomText(text, std::strlen(text), blocks);
    ASSERT_EQ(blocks.size(), 4u);
    // Widening to int64_t lets one comparison cover the three fields whatever their integer types.
    EXPECT_EQ((std::vector<int64_t>{blocks[0].flags, blocks[0].mask, blocks[0].width}), (std::vector<int64_t>{4096, 15, 300}));
    // The width of 300 from the block before must not carry over into this one.
    EXPECT_EQ((std::vector<int64_t>{blocks[1].flags, blocks[1].mask, blocks[1].width}), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_EQ((std::vector<int64_t>{blocks[2].flags, blocks[2].mask, blocks[2].width}), (std::vector<int64_t>{5, 6, 0}));
    EXPECT_EQ((std::vector<int64_t>{blocks[3].flags, blocks[3].mask, blocks[3].width}), (std::vector<int64_t>{0, 0, 0}))
        << "a negative flags word is no flags word";
}

// A block is not cut at a fixed number of entries: 5,000 corners with arcs between them read back
// whole.
TEST(SasTextParseHeader, LongBlockReadsWhole)
{
    std::string text = "[ 2,0,0\n";
    for (int i = 0; i < 5'000; ++i) {
        text += "P " + std::to_string(i * 20) + ",0\n";
        // Even corners start an arc to the next corner, 20 further on, so the centre is 10 ahead
        // and the radius is 10. Odd corners start straight edges.
        if (i % 2 == 0 && i + 1 < 5'000) text += "C " + std::to_string(i * 20 + 10) + ",0,-10\n";
    }
    text += "]\n";
    std::vector<SasTextBlock> blocks;
    SasParseGeomText(text.data(), text.size(), blocks);
    ASSERT_EQ(blocks.size(), 1u);
    const auto& c = blocks[0].geom.corners;
    ASSERT_EQ(c.size(), 5'000u);
    EXPECT_EQ(c.back().p, SYS_Point(99'980, 0));
    // Corner 4998 lies at x = 99,960, so its arc has its centre at 99,970; corner 4997 is odd and
    // starts no arc.
    EXPECT_EQ(c[4'998].radius, -10);
    EXPECT_EQ(c[4'998].centre, SYS_Point(99'970, 0));
    EXPECT_EQ(c[4'997].radius, 0);
}

TEST(SasTextRead, MissingFileAnswersNullAndZero)
{
    // The 7 must be overwritten: a caller may rely on the count even when nothing could be read.
    int32_t count = 7;
    EXPECT_EQ(ReadGeomText("/nonexistent-dir/none.txt", &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(SasTextScan, ScanDumpsItemsAndGeometry)
{
    SAS_Scan scan;
    // Two segments crossing at (5,5): two inserts, a crossing, two deletes.
    scan.Load({SasGeom::Segment({0, 0}, {10, 10}), SasGeom::Segment({0, 10}, {10, 0})});
    const std::string items = tempPath("sas_text_scan.txt");
    // With 1 the sweep items are written and counted, five here; with 0 the loaded geometries are,
    // two here.
    EXPECT_EQ(scan.OutPlines(1, items.c_str()), 5);
    // Items come in order of x, then y. The crossing swaps the two segments: segment 1 enters at
    // place 2 and leaves at (10,0) from place 1. Segment 0 is then alone, so it leaves from place
    // 1 too.
    EXPECT_EQ(readAll(items), "L Xi\n"
                              "L -PLY\n[ 2,0 INS dir 1 off  0 ord  1\nP 0,0\nP 10,10\n]\n"
                              "L -PLY\n[ 2,0 INS dir 1 off  1 ord  2\nP 0,10\nP 10,0\n]\n"
                              "; CRS dir 1 off  0 ord  1 {5,5}\n"
                              "; DEL dir 1 off  1 ord  1 {10,0}\n"
                              "; DEL dir 1 off  0 ord  1 {10,10}\n");
    const std::string geometry = tempPath("sas_text_geom.txt");
    EXPECT_EQ(scan.OutPlines(0, geometry.c_str()), 2);
    // The file already holds the two geometries just written. Without emptying it first, the parse
    // below would find four blocks and not two.
    EXPECT_EQ(F_Scan(&scan, geometry.c_str(), "L"), 2) << "'L' empties the file first";
    std::vector<SasTextBlock> blocks;
    const std::string text = readAll(geometry);
    SasParseGeomText(text.data(), text.size(), blocks);
    EXPECT_EQ(describe(blocks), "0,0 10,10 |0,10 10,0 ");
    EXPECT_EQ(F_Scan(nullptr, geometry.c_str(), "w"), 0);
    EXPECT_EQ(scan.OutPlines(1, "/nonexistent-dir/scan.txt"), 0);
    std::remove(items.c_str());
    std::remove(geometry.c_str());
}

TEST(SasTextScan, ItemArrayDumpNamesEachItem)
{
    SAS_Scan scan;
    SasGeom a = SasGeom::Segment({0, 0}, {10, 10}), b = SasGeom::Segment({0, 10}, {10, 0});
    // Segment 1 alone carries the flag that the first dump asks about, so "fl" is 1 on its insert
    // and delete lines and 0 on those of segment 0.
    b.flags = 0x400000;
    scan.Load({a, b});
    const std::string path = tempPath("sas_text_xarr.txt");
    const XItem* first = scan.Items().data();
    EXPECT_EQ(F_Xarr(scan, 0x400000, first, first + scan.Items().size(), path.c_str(), "w", nullptr), 5);
    EXPECT_EQ(readAll(path), ";//////////////////////////\n"
                             "0 INS id  0,fl  0 0, 0\n"
                             "1 INS id  1,fl  1 0, 10\n"
                             "0 CRS id  0 5, 5\n"
                             "1 DEL id  1,fl  1 10, 0\n"
                             "0 DEL id  0,fl  0 10, 10\n");
    // The range is half open, so this is item 3 alone, the delete at (10,0). Asked about no flag,
    // the same item now shows "fl 0".
    EXPECT_EQ(F_Xarr(scan, 0, first + 3, first + 4, path.c_str(), "a", "title"), 1) << "the mode is the file open's";
    EXPECT_NE(readAll(path).find("title\n1 DEL id  1,fl  0 10, 0\n"), std::string::npos);
    // An empty range writes no items and answers 0, here even with no mode given.
    EXPECT_EQ(F_Xarr(scan, 0, first, first, path.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(F_Xarr(scan, 0, first, first + 1, "/nonexistent-dir/x.txt", "w", nullptr), 0);
    std::remove(path.c_str());
}

TEST(SasTextScan, ChainDumpWritesCornersAndArcs)
{
    SasGeom chain;
    // The arc from (100,0) to (200,0) is the one to be written. The last corner is marked as
    // starting an arc on purpose: no corner follows it, so its arc line must be left out.
    chain.corners = {SasCorner{{0, 0}, {}, 0, false}, SasCorner{{100, 0}, {150, 0}, -50, true},
                     SasCorner{{200, 0}, {}, 0, false}, SasCorner{{200, 50}, {9, 9}, 7, true}};
    const std::string path = tempPath("sas_text_cpt.txt");
    // The answer counts the corners, 4, and not the lines written.
    EXPECT_EQ(F_Cpt(chain, path.c_str(), "w"), 4);
    EXPECT_EQ(readAll(path), "[\nP 0,0\nP 100,0\nC 150,0,-50\nP 200,0\nP 200,50\n]\n")
        << "no arc after the last corner";
    std::vector<SasTextBlock> blocks;
    const std::string text = readAll(path);
    SasParseGeomText(text.data(), text.size(), blocks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].geom.corners[1].radius, -50) << "the reader takes the arc back";
    EXPECT_EQ(F_Cpt(chain, path.c_str(), "a"), 4);
    // Mode "a" adds a second, equal dump, so the file is exactly twice as long.
    EXPECT_EQ(readAll(path).size(), 2 * text.size());
    EXPECT_EQ(F_Cpt(chain, nullptr, "w"), 0);
    std::remove(path.c_str());
}

TEST(SasTextScan, BoundaryChainDump)
{
    Bnd_SegArr bag;
    Bnd_Seg* s1 = bag.NewSeg();
    Bnd_Seg* s2 = bag.NewSeg();
    ASSERT_TRUE(s1 && s2);
    s1->SetLine({0, 0}, {10, 5}, 1);
    // The arc starts at (10,5), where the line ends. The shared point is written once, so two
    // segments give three corners.
    s2->SetArc({10, 5}, {20, 5}, {15, 5}, 5, true, 1);
    s1->LinkSeg(s2);
    const std::string path = tempPath("sas_text_bnd.txt");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // PrintBnd writes to a file the caller has opened, so several dumps can share it. No title
    // gives "LBOUND"; a title follows the "L" without a blank; and a null chain writes nothing at
    // all, not even its title.
    bag.PrintBnd(s1, nullptr, f);
    bag.PrintBnd(s1, "Low", f);
    bag.PrintBnd(nullptr, "none", f);
    // Closing flushes the buffered text, so it has to come before readAll opens the file by name.
    std::fclose(f);
    const std::string one = "[\nP 0,0\nP 10,5\nC 15,5,5\nP 20,5\n]\n";
    EXPECT_EQ(readAll(path), "LBOUND\n" + one + "LLow\n" + one);
    // A chain that runs back into itself is written no further than the bag holds.
    s2->LinkSeg(s1);
    f = std::fopen(path.c_str(), "w");
    bag.PrintBnd(s1, "Loop", f);
    std::fclose(f);
    EXPECT_EQ(readAll(path), "LLoop\n[\nP 0,0\nP 10,5\nC 15,5,5\nP 20,5\n]\n");
    std::remove(path.c_str());
}

TEST(SasTextScan, EngineGeometryKeepsItsSideFlags)
{
    SasGeom g = SasGeom::Arc({0, 0}, {20, 0}, {10, 0}, -10);
    // In the file this becomes 3145730, which is 0x300000 plus 2, the polygon type bit. Reading
    // takes that bit off again, so the flags come back as 0x300000.
    g.flags = 0x300000;
    const std::string path = tempPath("sas_text_engine.txt");
    EXPECT_EQ(F_Poly(std::vector<SasGeom>{g, SasGeom::Segment({1, 1}, {2, 2})}, path.c_str(), "L"), 2);
    const std::string text = readAll(path);
    EXPECT_EQ(text.rfind("L O-PLY-RIG-SDN\n[ 3145730,0,0\nP 0,0\nC 10,0,-10\nP 20,0\n]\n", 0), 0u) << text;
    std::vector<SasTextBlock> blocks;
    SasParseGeomText(text.data(), text.size(), blocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].geom.flags, 0x300000);
    EXPECT_EQ(blocks[1].geom.flags, 0);
    std::remove(path.c_str());
}

// F_Seg takes no mode and always adds to the end of the file, so the second call must leave the
// first segment's text in place. Without a name the "L" line is left out.
TEST(SasTextScan, SegmentAppends)
{
    const std::string path = tempPath("sas_text_seg.txt");
    EXPECT_EQ(F_Seg({1, 2}, {3, 4}, path.c_str(), "cut"), 1);
    EXPECT_EQ(F_Seg({5, 6}, {7, 8}, path.c_str(), nullptr), 1);
    EXPECT_EQ(readAll(path), "L cut\n[\nP 1,2\nP 3,4\n]\n[\nP 5,6\nP 7,8\n]\n");
    std::remove(path.c_str());
}

} // namespace
