// The writers' forms: the golden text of a tiny design, keyword table entries, vertex line breaks.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "designfile/dsn_keywords.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/dsn_write.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/vertex.h"
#include "model/workspace.h"

namespace {

TEST(DsnKeywords, TableKeepsItsIndexes)
{
    EXPECT_STREQ(Dsn_Keyword(165), "*STARVED_THERMALS");
    EXPECT_STREQ(Dsn_Keyword(166), "*STARVED_THERMALS");
    EXPECT_STREQ(Dsn_Keyword(376), "ARC");
    EXPECT_STREQ(Dsn_Keyword(544), "ARC");
    EXPECT_STREQ(Dsn_Keyword(0), "*PADSTACK1");
    EXPECT_STREQ(Dsn_Keyword(622), "VARTEXTENTRY");
    EXPECT_EQ(Dsn_Keyword(623), nullptr);
    // Every keyword's view holds its text and length; the terminating entry's is empty.
    for (int i = 0; i < kDsnKeywordCount; ++i)
        EXPECT_EQ(Dsn_KeywordView(i), std::string_view(Dsn_Keyword(i))) << i;
    EXPECT_TRUE(Dsn_KeywordView(kDsnKeywordCount).empty());
    EXPECT_STREQ(Dsn_Keyword(384), "Symb");
}

// Numbers are formatted by hand: they must read as printf's "%d" did, the 32-bit extremes too.
TEST(DsnOut, KeyIntsReadAsPrintfDid)
{
    struct Row {
        int keyword;
        int32_t values[5];
        int count;
        char end;
        const char* text;
    } rows[] = {
        {kKwLayer, {0},                                  1, '\n', "LAYER 0\n"},
        {kKwRect,  {INT32_MIN, INT32_MAX, -1, 10, 255}, 5, '\0', "RECT -2147483648 2147483647 -1 10 255"},
        {kKwText2, {1, -2, 3, 4, 5},                    5, ' ',  "TEXT2 1 -2 3 4 5 "},
        {kKwLine,  {},                                   0, '\0', "LINE"},
    };
    for (const Row& r : rows) {
        DsnOut out;
        EXPECT_EQ(Dsn_PutKeyInts(&out, r.keyword, r.values, r.count, r.end), 0);
        EXPECT_EQ(out.text, r.text);
    }
}

// A run longer than one piece of the formatter (16 values) is written whole, with and without a
// keyword: every value once, in order (the 17th and later were dropped).
TEST(DsnOut, LongRunsOfIntsAreWrittenWhole)
{
    for (int count : {15, 16, 17, 32, 33, 40}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> values;
        std::string expected;
        for (int i = 0; i < count; ++i) {
            values.push_back(i % 2 ? -i * 1000003 : i);
            expected += " " + std::to_string(values.back());
        }
        DsnOut plain;
        EXPECT_EQ(Dsn_PutInts(&plain, values.data(), count), 0);
        EXPECT_EQ(plain.text, expected);
        DsnOut keyed;
        EXPECT_EQ(Dsn_PutKeyInts(&keyed, kKwLine, values.data(), count, '\n'), 0);
        EXPECT_EQ(keyed.text, "LINE" + expected + "\n");
    }
}

// Records of plain text, %s and %d are formatted without printf: each must read as printf's, the
// extremes, an empty text, a text that just fits the small room and one that does not too; any
// other conversion is still printf's.
TEST(DsnOut, PutReadsAsPrintfDid)
{
    const std::string fits(510, 'a'); // with the line end one short of the room
    const std::string over(511, 'b');
    const std::string longer(4000, 'c');
    struct Row {
        std::function<int(DsnOut*)> put;
        std::string expected;
    } rows[] = {
        {[](DsnOut* o) { return Dsn_Put(o, "%s %d %d\n", "LAYER", INT32_MIN, INT32_MAX); },
         "LAYER -2147483648 2147483647\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "%s%d %s\n", "", 0, "x"); }, "0 x\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "%d%% of %s\n", -7, "all"); }, "-7% of all\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "*END_GRAPHIC\n\n"); }, "*END_GRAPHIC\n\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "%d%d%%", 1, 2); }, "12%"},
        {[](DsnOut* o) { return Dsn_Put(o, "%s", "tail"); }, "tail"},
        {[&](DsnOut* o) { return Dsn_Put(o, "%s\n", fits.c_str()); }, fits + "\n"},
        {[&](DsnOut* o) { return Dsn_Put(o, "%s\n", over.c_str()); }, over + "\n"},
        {[&](DsnOut* o) { return Dsn_Put(o, "%s %d\n", longer.c_str(), 5); }, longer + " 5\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "%s %2d|%d\n", "W", 7, 8); }, "W  7|8\n"},
        {[](DsnOut* o) { return Dsn_Put(o, "%-4s%d %lf\n", "ab", -5, 0.5); }, "ab  -5 0.500000\n"},
    };
    for (const Row& r : rows) {
        DsnOut out;
        out.text = "kept ";
        EXPECT_EQ(r.put(&out), 0);
        EXPECT_EQ(out.text, "kept " + r.expected);
    }
}

// A record that would pass the limit fails whole, formatted by hand or by printf.
TEST(DsnOut, PutPastTheLimitFailsWhole)
{
    for (size_t limit : {size_t {9}, size_t {10}, size_t {11}}) {
        DsnOut out;
        out.limit = limit;
        const int failed = Dsn_Put(&out, "%s %d\n", "LAYER", 123); // 10 bytes
        EXPECT_EQ(failed, limit < 10 ? 1 : 0) << limit;
        EXPECT_EQ(out.text, limit < 10 ? "" : "LAYER 123\n") << limit;
    }
}

// A full disk mid-record: the write fails, stays failed, and nothing passes the limit.
TEST(DsnOut, WritePastTheLimitFailsAndStaysFailed)
{
    DsnOut out;
    out.limit = 8;
    const int32_t value = 12345;
    EXPECT_EQ(Dsn_PutKeyInts(&out, kKwLayer, &value, 1, '\n'), 1);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(Dsn_PutText(&out, "x", 1), 1);
    EXPECT_EQ(Dsn_PutInts(&out, &value, 1), 1);
    EXPECT_LE(out.text.size(), 8u);
}

// Vertices with flags eight to a line hold 24 values, more than one batch of output: the line
// breaks must still fall after every eighth vertex and nowhere else.
TEST(DsnOut, LongVertexLinesBreakOnlyAfterTheirCount)
{
    Mem_Init();
    SList* v = Node_NewList();
    std::string expected;
    for (int i = 0; i < 17; ++i) {
        Vtx_Append(v, i * 10, -i, static_cast<uint8_t>(i % 2));
        if (i > 0 && i % 8 == 0)
            expected += "\n";
        expected += " " + std::to_string(i * 10) + " " + std::to_string(-i) + " " + std::to_string(i % 2);
    }
    DsnOut out;
    EXPECT_EQ(Dsn_WriteVertices(v, 8, 1, &out), 0);
    EXPECT_EQ(out.text, expected);
    Vtx_FreeList(v, 1);
}

// A fresh design: status header, the always-written sections in order, one inch of extents.
// A line item's record is gathered before it goes out: its text must be the pieces' text value by
// value, whatever the count of vertices (four to a line), the size of the values, the teardrop
// keyword or the step number, including records far longer than one gathering.
TEST(DsnOut, LineRecordsReadAsTheirPiecesDid)
{
    Mem_Init();
    struct Row {
        int vertices;
        int32_t base;
        int32_t step;
        bool teardrop;
    } rows[] = {
        {2, 0, 0, false},         {2, -7, 3, false},      {3, INT32_MIN + 5, 255, false},
        {4, INT32_MAX - 40, 1, false}, {5, -1000000000, 0, true}, {8, 1, 17, false},
        {9, -999999999, 0, false}, {40, INT32_MIN, 2, false}, {41, INT32_MAX - 100, 0, true},
    };
    for (const Row& r : rows) {
        SList* v = Node_NewList();
        // The old writer's text: the keyword and the count, each value as a blank and printf's
        // digits, a line break before every fourth vertex after the first, the step and the end.
        std::string expected = std::string(r.teardrop ? "LINETDROP" : "LINE") + " " + std::to_string(r.vertices);
        for (int i = 0; i < r.vertices; ++i) {
            const int32_t x = r.base + i, y = r.base < 0 ? -i * 1234567 : i * 7654321;
            Vtx_Append(v, x, y, 0);
            if (i > 0 && i % 4 == 0)
                expected += "\n";
            char pair[32];
            std::snprintf(pair, sizeof pair, " %d %d", x, y);
            expected += pair;
        }
        expected += " " + std::to_string(r.step) + "\n";
        DrawAttr attr {nullptr, 10, 0, 0};
        Item* item = Item_NewLine(v, &attr);
        ASSERT_NE(item, nullptr);
        if (r.teardrop)
            Vtx_SetTeardrop(Vtx_First(v));
        Item_SetTag(item, r.step);
        DsnOut out;
        EXPECT_EQ(Dsn_WriteItemRecord(nullptr, item, &out), 0);
        EXPECT_EQ(out.text, expected) << r.vertices << " vertices";
        // The same record through the vertex-record writer the other sections use, and a limit
        // inside it: the output fails and keeps to the limit.
        DsnOut record;
        EXPECT_EQ(Dsn_WriteVertexRecord(v, r.teardrop ? kKwLinetdrop : kKwLine, r.step, &record), 0);
        EXPECT_EQ(record.text + "\n", expected);
        DsnOut cut;
        cut.limit = expected.size() / 2;
        EXPECT_EQ(Dsn_WriteItemRecord(nullptr, item, &cut), 1);
        EXPECT_TRUE(cut.failed);
        EXPECT_LE(cut.text.size(), cut.limit);
        Item_Free(item);
    }
}

// A line of fewer than two vertices has no record; its line end stays.
TEST(DsnOut, ShortVertexListsWriteNoRecord)
{
    Mem_Init();
    SList* v = Node_NewList();
    Vtx_Append(v, 5, 6, 0);
    DsnOut out;
    EXPECT_EQ(Dsn_WriteVertexRecord(v, kKwLine, 1, &out), 0);
    EXPECT_EQ(out.text, "");
    Vtx_FreeList(v, 1);
}

TEST_F(DsnTest, TinyDesignMatchesItsGoldenText)
{
    Undo_SetTag(w_, 0);
    Ws_ClearDesign(w_);
    DrawAttr attr{Layer_GetOrCreate(w_->layers, 0), 3, 0, 250};
    SList* v = Node_NewList();
    for (int i = 0; i < 9; ++i)
        Vtx_Append(v, i * 1000, (i % 2) * 500, 0);
    Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1);
    Undo_SetTag(w_, 1);
    std::string text = save();
    std::string golden = DsnTest_ReadData("tiny_golden.cam");
    EXPECT_EQ(text, golden);
    EXPECT_EQ(text.find("*STATUSB\nMODE Cam\nDATABASE fixture.cam\nVERSION 7.5\nDBVERSION 7.499900\n"), 0u);
    EXPECT_NE(text.find("LINE 9 0 0 1000 500 2000 0 3000 500\n 4000 0 5000 500 6000 0 7000 500\n 8000 0 0\n"),
              std::string::npos)
        << "four vertices to a line, the step number after the last";
}

TEST_F(DsnTest, EmptyDesignWritesDefaultExtents)
{
    Undo_SetTag(w_, 0);
    Ws_ClearDesign(w_);
    Undo_SetTag(w_, 1);
    std::string text = save();
    EXPECT_NE(text.find("DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"), std::string::npos);
    const char* order[] = {"*SETTINGS", "*DB_SETTINGS", "*NOTES", "*FONTS", "*TSTYLE", "*LAYERSWID4",
                           "*LAYERMAPS", "*FILES2", "*COMPOSITES", "*COMPOSITE_STATES", "*LAYER_SETS"};
    size_t at = 0;
    for (const char* keyword : order) {
        size_t found = text.find(std::string(keyword) + "\n", at);
        EXPECT_NE(found, std::string::npos) << keyword;
        at = found;
    }
}

TEST_F(DsnTest, ModeWordFollowsTheEditor)
{
    struct Row {
        int mode;
        const char* word;
    } rows[] = {{kEditorPart, "MODE Fp\n"}, {kEditorCustomAperture, "MODE Cap\n"}, {kEditorSymbol, "MODE Symb\n"},
                {kEditorPanel, "MODE Cam\n"}, {kEditorNc, "MODE Cam\n"}};
    for (const Row& r : rows) {
        w_->editorMode = r.mode;
        DsnOut out;
        Dsn_WriteStatus(w_, &out, "x");
        EXPECT_NE(out.text.find(r.word), std::string::npos) << r.mode;
    }
    w_->editorMode = kEditorCam;
}

TEST_F(DsnTest, LayerNameWithBlankIsJoined)
{
    Layer_SetName(Layer_Find(w_->layers, 0), "Top");
    std::strcpy(Layer_Find(w_->layers, 0)->name, "Top Side");
    DsnOut out;
    ASSERT_EQ(Dsn_WriteLayers(w_, &out), 0);
    EXPECT_NE(out.text.find("\n0 TopSide 0 "), std::string::npos);
}

TEST_F(DsnTest, CompositeEntryLineHasItsBlanks)
{
    DsnOut out;
    ASSERT_EQ(Dsn_WriteComposites(w_, &out), 0);
    EXPECT_NE(out.text.find("Composite 0 CLEAR Top_side\n 0 DARK   4 CLEAR  \n"), std::string::npos);
    EXPECT_NE(out.text.find("Compo_Mirror 0\n"), std::string::npos);
    EXPECT_EQ(out.text.find("Empty"), std::string::npos);
}

TEST_F(DsnTest, NoteLineAndTextEscapes)
{
    std::string text = save();
    EXPECT_NE(text.find("NOTENAME \"Fab \\\"A\\\"\"\n"), std::string::npos);
    EXPECT_NE(text.find("NOTELINE \"Finish: ENIG \\\\ HASL\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"Q\\\\ \"x\"\\rNext\" 0\n"), std::string::npos);
}

TEST_F(DsnTest, OnlyFontsInUseAreWrittenAndGlyphsBreakAfterEight)
{
    std::string text = save();
    EXPECT_NE(text.find("FONTHEADER2 24 8 65 66 30 ASCII STROKE.EFN \"Stroke\"\n"), std::string::npos);
    EXPECT_EQ(text.find("UNUSED.EFN"), std::string::npos);
    EXPECT_NE(text.find("FONTLINE 9 0 0 1 2 1 0"), std::string::npos);
    EXPECT_NE(text.find(" 14 1 0\n 16 2 0\n"), std::string::npos);
}

// A text names its style by the number of the style's record: a write that wrote no style
// section numbers the styles as the section would, and a style the write leaves out has none.
TEST_F(DsnTest, TextStyleNumbersFollowTheWrittenRecords)
{
    const Item* text = nullptr;
    for (const Item* i = Item_First(Dsn_Items(w_)); i && !text; i = i->next)
        if ((Item_GetKind(i) & kItemKindMask) == kItemText && Item_TextGetStyle(i))
            text = i;
    ASSERT_NE(text, nullptr);
    DsnOut section;
    ASSERT_EQ(Dsn_WriteTextStyles(w_, &section), 0);
    const int number = Dsn_TextStyleIndex(w_, text, &section);
    EXPECT_GT(number, 0);
    DsnOut none;
    EXPECT_EQ(Dsn_TextStyleIndex(w_, text, &none), number) << "numbered as the section numbers them";
    DsnOut leftOut;
    leftOut.unwrittenStyles.push_back(Item_TextGetStyle(text));
    ASSERT_EQ(Dsn_WriteTextStyles(w_, &leftOut), 0);
    EXPECT_EQ(Dsn_TextStyleIndex(w_, text, &leftOut), 0);
    DsnOut leftOutNoSection;
    leftOutNoSection.unwrittenStyles.push_back(Item_TextGetStyle(text));
    EXPECT_EQ(Dsn_TextStyleIndex(w_, text, &leftOutNoSection), 0);
}

} // namespace
