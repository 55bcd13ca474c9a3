// Query built-ins: the table, the built-in answers, registered handlers, and the error of a query
// whose subsystem does not answer yet.
#include "script_fixture.h"

#include <cctype>
#include <algorithm>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "script/internal/mac_query_rows.h"
#include "script/mac_query.h"

namespace {

class QueryTest : public ScriptTest {};

TEST_F(QueryTest, TableFindsNamesWhateverTheirCaseInTableOrder)
{
    EXPECT_EQ(Mac_FindQuery("time!"), 1);
    EXPECT_EQ(Mac_FindQuery("text_fitted!"), kMacQueryCount);
    EXPECT_EQ(Mac_FindQuery("CR!"), Mac_FindQuery("cr!"));
    EXPECT_GT(Mac_FindQuery("MARKERX!"), 0);
    EXPECT_EQ(Mac_FindQuery("markerX!"), Mac_FindQuery("markerx!"));
    EXPECT_EQ(Mac_FindQuery("cr"), 0);
    EXPECT_EQ(Mac_FindQuery(nullptr), 0);
    EXPECT_EQ(Mac_QueryType(Mac_FindQuery("layername!")), kBasString);
    EXPECT_EQ(Mac_QueryType(Mac_FindQuery("dbminx!")), kBasDouble);
    EXPECT_EQ(Mac_QueryType(Mac_FindQuery("min_drill_ref!")), kBasLong);
    EXPECT_EQ(Mac_QueryType(Mac_FindQuery("min_drill_size!")), kBasDouble);
    EXPECT_EQ(Mac_QueryType(0), -1);
    BasValue untouched {};
    Bas_SetLong(&untouched, 77);
    EXPECT_EQ(Mac_CallQuery(nullptr, kMacQueryCount + 1, &untouched), 0);
    EXPECT_EQ(untouched.l, 77);
}

// Every row is found by its own name in capitals; a name listed twice finds its first row.
TEST_F(QueryTest, EveryRowIsFoundByItsNameAsTheFirstOfThatName)
{
    for (int row = 1; row <= kMacQueryCount; ++row) {
        std::string upper = Mac_QueryName(row);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int first = 1;
        while (Str_CompareNoCase(Mac_QueryName(first), Mac_QueryName(row)) != 0)
            ++first;
        EXPECT_EQ(Mac_FindQuery(upper.c_str()), first) << upper;
    }
    EXPECT_EQ(Mac_FindQuery("zzzz!"), 0);
    EXPECT_EQ(Mac_FindQuery(""), 0);
    // Names longer than the table's longest find nothing, however long.
    const std::string longest = "text_horizontal_justification!";
    EXPECT_GT(Mac_FindQuery(longest.c_str()), 0);
    EXPECT_EQ(Mac_FindQuery((longest + "x").c_str()), 0);
    EXPECT_EQ(Mac_FindQuery((longest + "xx").c_str()), 0);
    EXPECT_EQ(Mac_FindQuery(std::string(300, 'T').c_str()), 0);
}

// The order the lookups search in is the table sorted by name without case, equal names in table
// order, as the C library compares them; a name the table lacks, next to every name it has, is
// found nowhere.
TEST_F(QueryTest, SearchOrderIsTheTableSortedByNameAndMissesFindNothing)
{
    std::vector<int> expected(kMacQueryCount);
    for (int i = 0; i < kMacQueryCount; ++i)
        expected[static_cast<size_t>(i)] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [](int a, int b) { return Str_CompareNoCase(Mac_QueryName(a + 1), Mac_QueryName(b + 1)) < 0; });
    EXPECT_EQ(std::vector<int>(kMacQueryRowsByName.begin(), kMacQueryRowsByName.end()), expected);
    auto listed = [](const std::string& name) {
        for (int row = 1; row <= kMacQueryCount; ++row)
            if (Str_CompareNoCase(Mac_QueryName(row), name.c_str()) == 0)
                return true;
        return false;
    };
    for (int row = 1; row <= kMacQueryCount; ++row) {
        const std::string name = Mac_QueryName(row);
        for (const std::string& miss : {name + "x", name.substr(0, name.size() - 1), "_" + name}) {
            if (!listed(miss)) {
                EXPECT_EQ(Mac_FindQuery(miss.c_str()), 0) << miss;
            }
        }
    }
}

TEST_F(QueryTest, BuiltInQueriesAnswerFromTheProgramState)
{
    TestWorkspace ws;
    ws.settings.unit = 2;
    ws.settings.precision = 1000;
    ws.settings.filmBox[0] = 25400000;
    ws.settings.filmBox[2] = 12700000;
    ws.settings.textStyle.height = 6350000;
    ws.settings.textStyle.rotation = 45.5;
    ws.settings.textStyle.justification = kTextJustRight | kTextJustTop | kTextJustFit;
    ws.settings.textStyle.flags = kTextMirrored;
    Str_CopyN(ws.w.fileNames[0], "board.cam", sizeof ws.w.fileNames[0]);
    Mac_SetQueryTable(&ws.w, 7);
    ScriptRun r = run("PRINT \"a\" + Quote! + \"b\"; LEN(CR!); units!; precision!; dbname!\n"
                      "PRINT filmminx!; \"/\"; filmmaxx!; \"/\"; text_height!; \"/\"; text_angle!\n"
                      "PRINT text_horizontal_justification!; text_vertical_justification!; text_mirror!; text_fitted!; "
                      "text_vertical!; dbq_tooltable!; clocks_per_sec!\n",
                      &ws.w);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "a\"b121000board.cam|1.000000/2.000000/0.500000/45.500000|3411071000|");
}

TEST_F(QueryTest, MemoryAndClockQueriesReadTheirServices)
{
    Clock_SetTest(1700000000, 0);
    int data = Mem_DataTotal();
    ScriptRun r = run("PRINT data_memory! - " + std::to_string(data) + "; \"/\"; ctime!; \"/\"; time!\n");
    std::tm t = Clock_LocalTime();
    char when[64];
    std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &t);
    EXPECT_EQ(r.out, "0/1700000000/" + std::string(when) + "|");
}

// A query of a subsystem that has not registered its handler raises its own error; a name that
// is no query raises error 17; a registered handler answers in the row's type.
TEST_F(QueryTest, QueriesWithoutAHandlerRaiseQueryUnavailable)
{
    ScriptRun r = run("PRINT 1\nx = markerX!\nPRINT 2\n");
    EXPECT_EQ(r.error, kBasErrQueryUnavailable);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(run("x = markerx_!\n").error, 17);
    ASSERT_EQ(Mac_SetQueryHandler("MARKERX!", [](Workspace*, BasValue* v) { Bas_SetLong(v, 3); }), 1);
    r = run("PRINT markerx!\n");
    EXPECT_EQ(r.out, "3.000000|") << "converted to the row's type";
    Mac_SetQueryHandler("markerX!", nullptr);
    EXPECT_EQ(run("PRINT markerX!\n").error, kBasErrQueryUnavailable);
    EXPECT_EQ(Mac_SetQueryHandler("nothing!", nullptr), 0);
}

// Every query that this module does not answer is still in the table and refuses, never 0.
TEST_F(QueryTest, EveryRowAnswersOrRefuses)
{
    int answered = 0;
    for (int row = 1; row <= kMacQueryCount; ++row) {
        BasValue v {};
        int type = Mac_CallQuery(nullptr, row, &v);
        if (type == kMacQueryUnavailable)
            continue;
        ++answered;
        EXPECT_EQ(type, Mac_QueryType(row)) << Mac_QueryName(row);
        EXPECT_EQ(v.type, type) << Mac_QueryName(row);
    }
    EXPECT_EQ(answered, 173);
}

} // namespace

namespace {

TEST(QueryContextTest, EachWorkspaceKeepsItsOwnQueryContext)
{
    TestWorkspace a;
    TestWorkspace b;
    Mac_SetQueryTable(&a.w, 3);
    Mac_SetQueryTool(&b.w, 9);
    EXPECT_EQ(Mac_QueryTable(&a.w), 3);
    EXPECT_EQ(Mac_QueryTable(&b.w), 0);
    EXPECT_EQ(Mac_QueryTool(&a.w), 0);
    EXPECT_EQ(Mac_QueryTool(&b.w), 9);
    Mac_SetQueryHit(nullptr, 5);
    EXPECT_EQ(Mac_QueryHit(nullptr), 0) << "without a workspace there is no context";
}

} // namespace
