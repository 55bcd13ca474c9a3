// The routing tables and the command token table as data: every row the lists give, counted by kind
// and owner, so that a row lost or misfiled while the tables are edited shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"

namespace {

using OwnerCounts = std::map<int, int>;

// Command ids that the routing lists do not name but the dispatcher rows do (Save Defaults, the
// library save by editor, the do-nothing cases, Clear Markers, the macro debug switch, two tester
// exports) or that a statement starts (edit_vertex@, view_detail@, which must report rather than
// replay as nothing).
const std::set<int32_t> kRowsBeyondTheLists = {165, 186, 189, 355, 406, 615, 616, 662, 810, 821, 916, 1160, 1170};

OwnerCounts listedRoutes(uint8_t dispatcher)
{
    OwnerCounts counts;
    for (int i = 0; i < Cmd_CommandRouteCount(); ++i) {
        const CmdRoute* r = Cmd_CommandRouteAt(i);
        if (r->dispatcher == dispatcher && !kRowsBeyondTheLists.count(r->id))
            ++counts[r->owner];
    }
    return counts;
}

TEST(RouteTable, InteractiveRoutesByOwnerAreTheListedOnes)
{
    OwnerCounts expected {{1, 7},  {2, 1},  {3, 7},  {4, 9},   {6, 4},   {7, 114}, {8, 6},   {9, 13}, {10, 2},
                          {11, 36}, {12, 7}, {17, 10}, {18, 10}, {22, 4}, {23, 3}, {24, 20}, {25, 3}};
    EXPECT_EQ(listedRoutes(kCmdInteractive), expected);
}

TEST(RouteTable, ImmediateRoutesByOwnerAreTheListedOnes)
{
    OwnerCounts expected {{1, 14},  {2, 5},  {3, 47}, {4, 7},  {5, 2},  {6, 14},  {7, 15},  {8, 26},  {9, 10}, {10, 13},
                          {11, 10}, {12, 14}, {17, 2}, {18, 2}, {19, 9}, {21, 5}, {22, 32}, {23, 1}, {24, 27}, {25, 2}};
    EXPECT_EQ(listedRoutes(kCmdImmediate), expected);
}

TEST(RouteTable, RowsAreInIdOrderWithoutDuplicates)
{
    for (int i = 1; i < Cmd_CommandRouteCount(); ++i)
        EXPECT_LT(Cmd_CommandRouteAt(i - 1)->id, Cmd_CommandRouteAt(i)->id);
    for (int i = 1; i < Cmd_OpRouteCount(); ++i)
        EXPECT_LT(Cmd_OpRouteAt(i - 1)->op, Cmd_OpRouteAt(i)->op);
}

TEST(OpTable, RoutedOperationsByOwnerAreTheListedOnes)
{
    OwnerCounts expected {{1, 81}, {2, 20},  {3, 53},  {4, 46},  {5, 8},  {6, 44},  {7, 91},  {8, 106}, {9, 3},  {10, 105},
                          {11, 40}, {12, 106}, {17, 28}, {18, 50}, {19, 32}, {21, 6}, {22, 78}, {23, 47}, {24, 64}, {25, 12}};
    OwnerCounts counted;
    std::map<int, int> byCase;
    int unclaimed = 0;
    for (int i = 0; i < Cmd_OpRouteCount(); ++i) {
        const OpRoute* r = Cmd_OpRouteAt(i);
        ++byCase[r->caseKind];
        if (r->caseKind == kCaseHandler && r->owner != 0)
            ++counted[r->owner];
        if (r->owner == 0)
            ++unclaimed;
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(byCase[kCaseRetired], 26);
    EXPECT_EQ(byCase[kCaseNothing], 8);
    EXPECT_EQ(byCase[kCaseUnderConstruction], 2);
    // Statements whose operation no list routes: they report instead of doing nothing.
    EXPECT_EQ(unclaimed, 19);
}

TEST(OpTable, EveryOperationStatementHasACase)
{
    for (int row = 0; row < kMacTokenRows; ++row) {
        const CommandToken t = Cmd_MacTokenRow(row);
        if (t.kind == kMacTokenKindOperation) {
            EXPECT_NE(Cmd_OpRoute(t.target), nullptr) << t.name;
        }
    }
}

TEST(TokenTable, CountsByKind)
{
    int menuCommands = 0, operations = 0, inert = 0, menuOnly = 0, obsolete = 0, inactiveNamed = 0;
    std::set<std::string> commandNames;
    std::set<int32_t> tokens;
    for (int row = 0; row < kMacTokenRows; ++row) {
        const CommandToken t = Cmd_MacTokenRow(row);
        bool named = std::strcmp(t.name, "<no token>") != 0;
        obsolete += t.obsolete;
        if (!named) {
            menuOnly += row > 0;
            continue;
        }
        tokens.insert(t.token);
        inactiveNamed += t.active == 0;
        if (t.kind == kMacTokenKindCommand) {
            ++menuCommands;
            commandNames.insert(t.name);
        } else if (t.kind == kMacTokenKindOperation) {
            ++operations;
        } else if (row < 1653) {
            ++inert;
        }
    }
    // The order edits' four statements start their commands (Drill Order, Mill Order and the two
    // First/Last), so that a recorded session of them replays; six rows stay inert.
    EXPECT_EQ(menuCommands, 277);
    EXPECT_EQ(commandNames.size(), 263u);
    EXPECT_EQ(operations, 1045);
    EXPECT_EQ(inert, 6);
    EXPECT_EQ(menuOnly, 324);
    EXPECT_EQ(tokens.size(), 1311u);
    EXPECT_EQ(obsolete, 28);
    EXPECT_EQ(inactiveNamed, 8);
    EXPECT_EQ(Cmd_MacTokenRow(kMacTokenRows).name, nullptr);
}

TEST(TokenTable, OperationRowsByArgumentFormat)
{
    std::map<std::string, int> formats;
    for (int row = 0; row < kMacTokenRows; ++row) {
        const CommandToken t = Cmd_MacTokenRow(row);
        if (t.kind == kMacTokenKindOperation)
            ++formats[t.format];
    }
    const std::map<std::string, int> someGroups {{"000000", 149}, {"000001", 189}, {"100000", 284}, {"100001", 56},
                                                 {"110000", 101}, {"110001", 33},  {"111000", 34},  {"200000", 39},
                                                 {"220000", 13},  {"112211", 3},   {"222221", 1}};
    for (const auto& [format, count] : someGroups)
        EXPECT_EQ(formats[format], count) << format;
    EXPECT_EQ(formats.size(), 57u);
}

TEST(TokenTable, UnusedTokenNumbersStayUnused)
{
    for (int32_t token : {142, 149, 150, 279, 382, 383, 403, 404, 523, 528, 533, 867, 929}) {
        EXPECT_EQ(Mac_TokenIndex(token), kMacTokenRows) << token;
        EXPECT_STREQ(Mac_TokenName(token), "");
    }
}

struct LookupRow {
    const char* name;
    int32_t token;
};

TEST(TokenTable, LookupsStopAtTheFirstRow)
{
    EXPECT_EQ(Mac_TokenByName("SETUNIT@"), 175);
    EXPECT_EQ(Mac_TokenByName("setunit"), 0);
    EXPECT_EQ(Mac_TokenByName(nullptr), 0);
    EXPECT_EQ(Mac_TokenByName("<no token>"), 0);
    int32_t id = 77;
    EXPECT_EQ(Mac_TokenTarget(1328, &id), kMacTokenKindNone);
    EXPECT_EQ(id, 0);
    id = 77;
    EXPECT_EQ(Mac_TokenTarget(142, &id), -1);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(Mac_TokenOfCommand(441), 12);
    EXPECT_EQ(Mac_TokenTarget(12, &id), kMacTokenKindCommand);
    EXPECT_EQ(id, 212);
    EXPECT_EQ(Mac_TokenOfCommand(1232), 1060);
    EXPECT_EQ(Mac_TokenOfCommand(1256), 0);
    EXPECT_STREQ(Mac_TokenArgFormat(678), "110000");
    // An alias is read by its own row: the drill report's print takes one number, its save one
    // number and a file, though both share the NC tool report's token.
    EXPECT_STREQ(Mac_ArgFormatByName("REPORT_DRILL_PRINT@"), "100000");
    EXPECT_STREQ(Mac_ArgFormatByName("report_drill_save@"), "100001");
    EXPECT_STREQ(Mac_ArgFormatByName("report_nctool_print@"), "110000");
    EXPECT_STREQ(Mac_ArgFormatByName("no_such@"), "000000");
    EXPECT_STREQ(Mac_ArgFormatByName(nullptr), "000000");
    EXPECT_STREQ(Mac_TokenName(0), "<no token>");
    EXPECT_FALSE(Mac_TokenIsObsolete(0));
    EXPECT_TRUE(Mac_TokenIsObsolete(Mac_TokenByName("drill_setup@")));
    EXPECT_STREQ(Mac_TokenName(Mac_TokenOfOp(10031)), "textfullheight@");
    EXPECT_STREQ(Mac_TokenName(Mac_TokenByName("report_drill@")), "report_nctool@");
}

std::string foldedCase(std::string t, bool toCapitals)
{
    for (char& c : t)
        if (toCapitals ? c >= 'a' && c <= 'z' : c >= 'A' && c <= 'Z')
            c = static_cast<char>(toCapitals ? c - 'a' + 'A' : c - 'A' + 'a');
    return t;
}

// The names' lookup by halves finds what a scan from row 0 finds: every row's name in its own,
// small and capital letters (a name that several rows share gives the first row's token and that
// row's format), and names beside them that no row has.
TEST(TokenTable, NameLookupsFindTheFirstRowOfEachName)
{
    std::vector<std::string> folded;
    for (int row = 0; row < kMacTokenRows; ++row)
        folded.push_back(foldedCase(Cmd_MacTokenRow(row).name, false));
    const auto firstRow = [&](const std::string& asked) {
        const auto it = std::find(folded.begin(), folded.end(), foldedCase(asked, false));
        return static_cast<int>(it - folded.begin());
    };
    std::vector<std::string> asked = {"", "a", "~", "\x7f", "zzzz@", "end@@", "<NO TOKEN>", "<no token>"};
    for (int row = 0; row < kMacTokenRows; ++row) {
        const std::string name = Cmd_MacTokenRow(row).name;
        for (const std::string& a : {name, foldedCase(name, true), name.substr(0, name.size() - 1), name + "x", "@" + name})
            asked.push_back(a);
    }
    for (const std::string& a : asked) {
        const int first = firstRow(a);
        const bool found = first < kMacTokenRows && a != "<no token>";
        ASSERT_EQ(Mac_TokenByName(a.c_str()), found ? Cmd_MacTokenRow(first).token : 0) << a;
        ASSERT_STREQ(Mac_ArgFormatByName(a.c_str()), first < kMacTokenRows ? Cmd_MacTokenRow(first).format : "000000")
            << a;
    }
}

TEST(TokenTable, TextHeightStatementsAreKnown)
{
    int32_t id = 0;
    const int32_t token = Mac_TokenByName("textheight@");
    Mac_TokenTarget(token, &id);
    EXPECT_EQ(token, 233);
    EXPECT_EQ(id, 10031);
    for (int32_t t : {231, 232, 233})
        EXPECT_TRUE(Cmd_MacIsTextHeightToken(t)) << t;
    for (int32_t t : {0, 175, 230, 234})
        EXPECT_FALSE(Cmd_MacIsTextHeightToken(t)) << t;
}

} // namespace

namespace {

struct TokenRowCase {
    int row;
    const char* name;
    const char* format;
    int32_t token, target, kind;
    int16_t active, obsolete;
    const char* menuPath;
};

// Rows read back field by field as the table writes them: the first, a named statement, a
// menu-only row, an obsolete operation with numbers, the last pseudo statement, empty menu paths
// and the end row.
TEST(TokenTable, RowsReadBackAsWritten)
{
    const TokenRowCase cases[] = {
        {0, "<no token>", "000000", 0, 0, -1, 1, 0, ""},
        {1, "file_setup_save@", "000000", 1, 165, 0, 1, 0, "CAM|File|Setup|Save Defaults"},
        {11, "add_pouring@", "000000", 11, 951, 0, 1, 0, ""},
        {231, "query_testpt@", "000000", 212, 507, 0, 1, 0, "FPED|Info|Query|Test Point"},
        {309, "drill_setup@", "121000", 289, 10088, 1, 1, 1, ""},
        {1329, "<no token>", "000000", 0, 100, 0, 0, 0, "CAM|File|New"},
        {1652, "<no token>", "000000", 0, 1402, 0, 0, 0, "Panel|Panelization|Venting"},
        {1657, "end@", "000000", 1332, 0, -1, 1, 0, ""},
    };
    for (const TokenRowCase& c : cases) {
        const CommandToken t = Cmd_MacTokenRow(c.row);
        EXPECT_STREQ(t.name, c.name) << c.row;
        EXPECT_STREQ(t.format, c.format) << c.row;
        EXPECT_EQ((std::vector<int32_t> {t.token, t.target, t.kind, t.active, t.obsolete}),
                  (std::vector<int32_t> {c.token, c.target, c.kind, c.active, c.obsolete}))
            << c.row;
        EXPECT_STREQ(t.menuPath, c.menuPath) << c.row;
    }
    for (int row : {kMacTokenRows, -1, kMacTokenRows + 1}) {
        const CommandToken end = Cmd_MacTokenRow(row);
        EXPECT_EQ(end.name, nullptr) << row;
        EXPECT_EQ(end.format, nullptr) << row;
        EXPECT_EQ(end.menuPath, nullptr) << row;
        EXPECT_EQ((std::vector<int32_t> {end.token, end.target, end.kind, end.active, end.obsolete}),
                  (std::vector<int32_t> {0, 0, 0, 0, 0}));
    }
    // Every named row's format is six digits and its lookups find it.
    for (int row = 0; row < kMacTokenRows; ++row) {
        const CommandToken t = Cmd_MacTokenRow(row);
        ASSERT_NE(t.name, nullptr) << row;
        ASSERT_NE(t.menuPath, nullptr) << row;
        EXPECT_EQ(std::strlen(t.format), 6u) << row;
        EXPECT_EQ(std::strspn(t.format, "0123456789"), 6u) << row;
        if (t.token != 0 && Mac_TokenIndex(t.token) == row) {
            EXPECT_STREQ(Mac_TokenName(t.token), t.name) << row;
            EXPECT_STREQ(Mac_TokenArgFormat(t.token), t.format) << row;
            EXPECT_EQ(Mac_TokenIsObsolete(t.token), t.obsolete != 0) << row;
        }
    }
}

} // namespace
