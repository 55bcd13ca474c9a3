// Hostile DXF files: what a cut, a NUL byte, a value no drawing holds, an array or a nest of
// blocks too large would lose or grow is said with the file and the line (an error, which fails
// the statement of a batch run) and bounded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_resolve.h"

namespace {

std::string grp(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string section(const std::string& name, const std::string& body)
{
    return grp(0, "SECTION") + grp(2, name) + body + grp(0, "ENDSEC");
}

std::string whole(const std::string& body) { return body + grp(0, "EOF"); }

std::string line(const std::string& x0, const std::string& x1)
{
    return grp(0, "LINE") + grp(8, "L") + grp(10, x0) + grp(20, "0") + grp(11, x1) + grp(21, "0");
}

std::string block(const std::string& name, const std::string& body)
{
    return grp(0, "BLOCK") + grp(2, name) + grp(10, "0") + grp(20, "0") + body + grp(0, "ENDBLK");
}

std::string insert(const std::string& name, const std::string& more = "")
{
    return grp(0, "INSERT") + grp(8, "L") + grp(2, name) + grp(10, "0") + grp(20, "0") + more;
}

// Blocks B0 (a line) to B<n-1>, each inserting the one before twice, and B<n-1> at top level.
std::string doubling(int n)
{
    std::string blocks = block("B0", line("0", "1"));
    for (int i = 1; i < n; ++i)
        blocks += block("B" + std::to_string(i), insert("B" + std::to_string(i - 1)) + insert("B" + std::to_string(i - 1)));
    return whole(section("BLOCKS", blocks) + section("ENTITIES", insert("B" + std::to_string(n - 1))));
}

class DxfHostile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Msg_CloseCatalog();
    }
    std::unique_ptr<DxfReader> read(const std::string& text)
    {
        UiResponder_Clear();
        errors_ = Ui_ErrorBoxesShown();
        FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        DxfWarnings warnings;
        auto r = Dxf_ReadStream(nullptr, f, "h.dxf", &warnings);
        std::fclose(f);
        return r;
    }
    int errorsSince() const { return Ui_ErrorBoxesShown() - errors_; }
    static std::vector<std::string> boxes() { return UiResponder_Boxes(); }
    int errors_ = 0;
};

// The fault: a cut file kept what came before the cut without a word (exit code 0). The cut is
// said where the input ends; the entity it runs through is left out, those before it kept.
TEST_F(DxfHostile, ACutFileIsSaidAndTheCutEntityLeftOut)
{
    const std::string full = whole(section("ENTITIES", line("0", "1") + line("0", "2")));
    struct Row {
        size_t keep;      // bytes of the file kept
        size_t objects;   // read
        const char* said; // the error's text, "" for none
    };
    const size_t secondLine = full.find("0\nLINE", full.find("LINE") + 4);
    for (const Row& row : {Row {full.size(), 2, ""},
                           Row {full.size() - 6, 2, "h.dxf, line 30: the file ends without its end mark (EOF), after the ENTITIES section"},
                           Row {10, 0, "h.dxf, line 2: the file ends without its end mark (EOF), before any section"},
                           Row {full.find("ENTITIES") + 9, 0, "h.dxf, line 4: the file ends without its end mark (EOF), inside the ENTITIES section: it is cut there, and all"},
                           Row {secondLine + 20, 1, "h.dxf, line 24: the file ends without its end mark (EOF), inside the ENTITIES "
                                                    "section: it is cut there, and the LINE entity that starts at line 18 is left "
                                                    "out with all that followed it."},
                           Row {secondLine, 0, "h.dxf, line 16: the file ends without its end mark (EOF), inside the ENTITIES "
                                               "section: it is cut there, and the LINE entity that starts at line 6"}}) {
        SCOPED_TRACE(row.keep);
        auto r = read(full.substr(0, row.keep));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->objects.size(), row.objects);
        EXPECT_EQ(errorsSince(), *row.said ? 1 : 0);
        if (*row.said) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_NE(boxes()[0].find(row.said), std::string::npos) << boxes()[0];
        }
    }
}

// The fault: a NUL byte read as a blank turned the block name "P" into "P " and its INSERT was
// lost in silence. A line is read up to its NUL byte, as a C string ends there, and that is said
// once per import.
TEST_F(DxfHostile, ANulByteEndsItsLineAndIsSaid)
{
    const std::string blocks = section("BLOCKS", block("P", line("0", "1")));
    auto r = read(whole(blocks + section("ENTITIES", insert(std::string("P\0junk", 6)) + insert(std::string("P\0", 2)))));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->objects.size(), 2u);
    EXPECT_EQ(r->objects[0]->name, "P");
    EXPECT_EQ(errorsSince(), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("h.dxf, line 38: the line holds a NUL byte"), std::string::npos) << boxes()[0];
    // Without one: nothing said.
    read(whole(blocks + section("ENTITIES", insert("P"))));
    EXPECT_EQ(errorsSince(), 0);
    // The recognition of a file (the automatic import's look at any file) says nothing of it.
    const std::string path = testing::TempDir() + "nul_probe.dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("0\0x\nSECTION\n2\nENTITIES\n", 1, 23, f);
    std::fclose(f);
    UiResponder_Clear();
    EXPECT_EQ(Dxf_RecogniseFile(nullptr, path.c_str()), 0);
    EXPECT_EQ(boxes(), std::vector<std::string> {});
    std::remove(path.c_str());
}

// The fault: an INSERT array of 32767 x 32767 was cut to 100,000 copies in silence (and the fit
// then scaled the whole drawing down to reach them). An array above 100,000 copies is left out
// and said; none given, or none above 0, is one copy.
TEST_F(DxfHostile, AnArrayBeyondTheLimitIsLeftOutAndSaid)
{
    struct Row {
        const char *cols, *rows;
        size_t inserts;
    };
    const std::string blocks = section("BLOCKS", block("P", line("0", "1")));
    for (const Row& row : {Row {"3", "2", 6}, Row {"0", "-5", 1}, Row {"100001", "1", 0}, Row {"317", "316", 0},
                           Row {"32767", "32767", 0}}) {
        SCOPED_TRACE(std::string(row.cols) + " x " + row.rows);
        auto r = read(whole(blocks + section("ENTITIES", insert("P", grp(70, row.cols) + grp(71, row.rows) + grp(44, "1") +
                                                                          grp(45, "1")) +
                                                             line("0", "3"))));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->objects.size(), row.inserts + 1) << "the line after it is read";
        EXPECT_EQ(errorsSince(), row.inserts ? 0 : 1);
        if (!row.inserts) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].rfind("[DXF Warning] h.dxf, line 34: the INSERT entity that starts at line 34 holds an INSERT "
                                       "array of more than 100000 copies",
                                       0),
                      0u)
                << boxes()[0];
        }
    }
}

// The fault: a bulge of 1e9 and a 30-digit coordinate were read and landed at the range's edge
// (or scaled the whole drawing down to reach them). The entity is left out, said at the value's
// line; up to the limits it is kept.
TEST_F(DxfHostile, ValuesNoDrawingHoldsLeaveTheirEntityOut)
{
    auto lw = [](const std::string& bulge) {
        return grp(0, "LWPOLYLINE") + grp(8, "L") + grp(10, "0") + grp(20, "0") + grp(42, bulge) + grp(10, "1") + grp(20, "0");
    };
    struct Row {
        std::string entity;
        bool kept;
        const char* said;
    };
    for (const Row& row : {Row {line("0", "1e10"), true, ""}, Row {line("0", "-1e10"), true, ""},
                           Row {line("0", "1.0000001e10"), false, "line 14: the LINE entity that starts at line 6 holds a coordinate"},
                           Row {line("123456789012345678901234567890", "1"), false, "line 10: the LINE entity"},
                           Row {lw("1e6"), true, ""}, Row {lw("-1e6"), true, ""},
                           Row {lw("1.000001e6"), false, "line 14: the LWPOLYLINE entity that starts at line 6 holds a bulge"},
                           Row {lw("1e9"), false, "line 14: the LWPOLYLINE entity that starts at line 6 holds a bulge beyond 1e6"}}) {
        SCOPED_TRACE(row.entity);
        auto r = read(whole(section("ENTITIES", row.entity + line("0", "2"))));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->objects.size(), row.kept ? 2u : 1u);
        EXPECT_EQ(errorsSince(), row.kept ? 0 : 1);
        if (!row.kept) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_NE(boxes()[0].find(std::string("h.dxf, ") + row.said), std::string::npos) << boxes()[0];
        }
    }
}

// The fault: a TEXT value beyond the line limit was cut in silence, and an MTEXT of 16 MB in
// pieces took quadratic time. Either is cut at the limit, said once.
TEST_F(DxfHostile, ATextBeyondTheLimitIsCutAndSaid)
{
    auto text = [](const std::string& type, const std::string& pieces) {
        return grp(0, type) + grp(8, "T") + grp(10, "0") + grp(20, "0") + grp(40, "1") + pieces;
    };
    const std::string atLimit(kDxfLineLimit, 'A');
    struct Row {
        std::string entity;
        size_t length;
        const char* said;
    };
    std::string pieces, ten;
    for (int i = 0; i < 300; ++i)
        pieces += grp(3, std::string(250, 'B'));
    for (int i = 0; i < 10; ++i)
        ten += grp(3, std::string(250, 'B'));
    for (const Row& row : {Row {text("TEXT", grp(1, atLimit)), kDxfLineLimit, ""},
                           Row {text("TEXT", grp(1, atLimit + "A")), kDxfLineLimit, "line 16: a line longer than 65536"},
                           Row {text("MTEXT", ten + grp(1, "x")), 250 * 10 + 1, ""},
                           Row {text("MTEXT", pieces + grp(1, "x")), kDxfLineLimit, "line 540: an MTEXT longer than 65536"}}) {
        SCOPED_TRACE(row.said);
        auto r = read(whole(section("ENTITIES", row.entity)));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->objects.size(), 1u);
        EXPECT_EQ(r->objects[0]->text.size(), row.length);
        EXPECT_EQ(errorsSince(), *row.said ? 1 : 0);
        if (*row.said) {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_NE(boxes()[0].find(std::string("h.dxf, ") + row.said), std::string::npos) << boxes()[0];
        }
    }
}

// The fault: 40 blocks each inserting the one before twice (a few kilobytes) asked for 2^40
// copies; the counts overflowed and the conversion grew until the memory ran out. The count
// saturates and a drawing beyond the limit is refused.
TEST_F(DxfHostile, BlocksInsertingBlocksBeyondTheLimitAreRefused)
{
    struct Row {
        int depth;
        bool fits;
    };
    for (const Row& row : {Row {12, true}, Row {20, true}, Row {22, false}, Row {40, false}}) {
        SCOPED_TRACE(row.depth);
        auto r = read(doubling(row.depth));
        ASSERT_TRUE(r);
        Dxf_OrderBlocks(r.get());
        EXPECT_EQ(Dxf_CountEntities(r.get()), row.fits);
        // B0 counts itself and its line's two points; every block itself and twice an insert of
        // the one before (each insert itself and its block).
        int64_t count = 3;
        for (int i = 1; i < row.depth; ++i)
            count = 1 + 2 * (1 + count);
        const int64_t total = 1 + count;
        EXPECT_EQ(r->itemTotal, row.fits ? total : kDxfMaxExpanded + 1);
        EXPECT_EQ(total <= kDxfMaxExpanded, row.fits);
    }
}

// The limit is the reader's, which its import sets (a caller with less to spend sets fewer): the
// count saturates one past it, a drawing of exactly the limit fits, and a limit beyond the
// program's own is the program's.
TEST_F(DxfHostile, TheExpansionLimitIsTheImportsOwn)
{
    int64_t count = 3;
    for (int i = 1; i < 12; ++i)
        count = 1 + 2 * (1 + count);
    const int64_t total = 1 + count;
    struct Row {
        int64_t limit;
        bool fits;
        int64_t itemTotal;
    };
    for (const Row& row : {Row {total, true, total}, Row {total - 1, false, total}, Row {0, false, 1},
                           Row {-5, false, 1}, Row {kDxfMaxExpanded, true, total},
                           Row {kDxfMaxExpanded * 1000, true, total}}) {
        SCOPED_TRACE(row.limit);
        auto r = read(doubling(12));
        ASSERT_TRUE(r);
        r->maxExpanded = row.limit;
        Dxf_OrderBlocks(r.get());
        EXPECT_EQ(Dxf_CountEntities(r.get()), row.fits);
        EXPECT_EQ(r->itemTotal, row.itemTotal);
    }
    auto r = read(doubling(22));
    ASSERT_TRUE(r);
    r->maxExpanded = kDxfMaxExpanded * 1000;
    Dxf_OrderBlocks(r.get());
    EXPECT_FALSE(Dxf_CountEntities(r.get())) << "no more than the program's limit";
    EXPECT_EQ(r->itemTotal, kDxfMaxExpanded + 1);
}

// An array at the top level that alone would pass the reader's limit is not copied out: the
// drawing is beyond it (every object counts at least one) and is refused as a drawing whose
// blocks expand beyond it is, before the copies fill the memory. Within the limit it is kept.
TEST_F(DxfHostile, AnArrayPastTheReadersLimitIsNotCopiedOut)
{
    struct Row {
        int64_t limit;
        const char* cols;
        size_t objects; // read: the line before, the array's copies, the line after
        bool beyond;    // not copied out
        bool fits;
    };
    const std::string blocks = section("BLOCKS", block("P", line("0", "1")));
    const std::string path = testing::TempDir() + "array_limit.dxf";
    // The top level then holds 1 + cols objects; each copy counts itself and its block's three.
    for (const Row& row : {Row {100, "99", 101, false, false}, Row {100, "100", 2, true, false},
                           Row {kDxfMaxExpanded, "1000", 1002, false, true}, Row {0, "1", 2, true, false}}) {
        SCOPED_TRACE(row.cols);
        const std::string text = whole(blocks + section("ENTITIES", line("0", "2") +
                                                                       insert("P", grp(70, row.cols) + grp(71, "1") +
                                                                                       grp(44, "1") + grp(45, "1")) +
                                                                       line("0", "3")));
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        DxfWarnings warnings;
        auto r = Dxf_ReadFile(nullptr, path.c_str(), 1, &warnings, row.limit);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->objects.size(), row.objects);
        EXPECT_EQ(r->beyondExpansion, row.beyond);
        Dxf_OrderBlocks(r.get());
        EXPECT_EQ(Dxf_CountEntities(r.get()), row.fits);
        if (!row.fits) {
            EXPECT_EQ(r->itemTotal, row.limit + 1);
        }
    }
    std::remove(path.c_str());
}

// The paper-space viewport of id 1 converts the model space: it counts what that holds, so that
// the limit bounds it too; another viewport draws nothing of it.
TEST(DxfHostileCounts, TheMainViewportCountsTheModelSpace)
{
    auto r = Dxf_NewReader(nullptr, "");
    std::vector<std::unique_ptr<DxfObject>> entities;
    r->current = &entities;
    const DxfPoint pts[2] = {{0, 0}, {1, 0}};
    Dxf_NewPointList(r.get(), pts, 2, 0.0, kDxfOpenLine, 0, nullptr, nullptr, nullptr);
    r->current = &r->objects;
    DxfObject* space = Dxf_NewBlock(r.get(), "*MODEL_SPACE", {}, 0.0, 0, nullptr, std::move(entities));
    r->blocks.ordered = {space};
    for (int id : {1, 2}) {
        auto v = std::make_unique<DxfObject>();
        Dxf_ObjectInit(v.get(), kDxfViewport, -1.0, 1, nullptr, nullptr, nullptr);
        v->id = id;
        r->objects.push_back(std::move(v));
    }
    EXPECT_TRUE(Dxf_CountEntities(r.get()));
    EXPECT_EQ(r->objects[0]->count, 1 + 3) << "itself and the model space: itself and a line of two points";
    EXPECT_EQ(r->objects[1]->count, 1);
    EXPECT_EQ(r->itemTotal, 5);
}

// Thousands of blocks whose names clash once cleaned of "$" and "*" each find a free name (the
// fault: a fuzzed file spent cubic time trying every number again for each). Names stay unique,
// numbered in block order past the names taken, and inserts follow the first block of a name.
TEST(DxfHostileNames, ClashingBlockNamesAreNumberedOnce)
{
    auto r = Dxf_NewReader(nullptr, "");
    Dxf_NewBlock(r.get(), "a_2", {}, 0.0, 0, nullptr, {});
    for (int i = 0; i < 3000; ++i)
        Dxf_NewBlock(r.get(), i % 2 ? "A$" : "A*", {}, 0.0, 0, nullptr, {});
    Dxf_NewInsert(r.get(), "a$", {}, {}, 1.0, 1.0, 0.0, 0, nullptr, nullptr);
    Dxf_FixBlockNames(r.get());
    std::vector<std::string> names;
    for (const auto& b : r->blocks.blocks)
        names.push_back(b->name);
    ASSERT_EQ(names.size(), 3001u);
    // In name order: the 1,500 "A$" blocks, then the 1,500 "A*" ones, then "a_2".
    EXPECT_EQ(names[0], "A_");
    EXPECT_EQ(names[1], "A_1");
    EXPECT_EQ(names[2], "A_3") << "a_2 is taken, whatever its case";
    EXPECT_EQ(names[2999], "A_3000");
    EXPECT_EQ(names[3000], "a_2");
    EXPECT_EQ(r->objects[0]->name, "A_");
}

} // namespace
