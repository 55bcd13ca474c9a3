// The check counts and their summary, the error-code table by format version, the accessors of a
// design's ERROR forms and the name look-ups of the semantic check.
#include <gtest/gtest.h>

#include <cstring>

#include "tessel/sem_report.h"
#include "tessel_query.h"

namespace {

// The fixture design with an error list of one ERROR form, in a format version of its own.
std::string withErrors(const char* version, const char* code) {
    // The fixture is a 4.0 design, so version "4" leaves its header as it was.
    std::string text = Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(FORMAT VORLAX 4 0)", std::string("(FORMAT VORLAX ") + version + " 0)");
    // The text found includes the parenthesis that closes the form around PADCODELIB. It is kept
    // ahead of the new list, so ERRORLIST becomes a child of the design itself, where firstError
    // looks for it.
    return Tessel_Replaced(text, "(PADCODELIB))", std::string("(PADCODELIB))\n    (ERRORLIST (HEIGHT 10) (ERROR \"") + code +
                                                     "\" (PT 120 -40) (LAYERREF BOTTOM) (SUPPRESSED)))");
}

ObjectRef firstError(TesselDesignFixture& f) {
    const FdsValue list = Tessel_Child(f.design(), "ERRORLIST");
    const FdsValue error = Tessel_Child(list, "ERROR");
    // A reference holds the list, the form in it and the form's position there, so the position
    // has to be taken from that same list.
    return {0, list, error, Tessel_Position(list, error)};
}

} // namespace

// The counts belong to the query and reporting them does not reset them.
TEST(TesselCheckCounts, SummaryReportsOnlyTheCountsAboveZero) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    Sem_ReportCounts(q);
    EXPECT_TRUE(Tessel_Messages().empty());
    for (int i = 0; i < 3; ++i) Sem_CountError(q);
    // Three errors give one message with the text "3"; the warning count is still zero and stays
    // out.
    Sem_ReportCounts(q);
    ASSERT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070442});
    EXPECT_EQ(Tessel_Messages()[0].first, "3");
    EXPECT_EQ(Tessel_Messages()[0].severity, 4);
    Tessel_Messages().clear();
    Sem_CountWarning(q);
    Sem_ReportCounts(q);
    // Clearing the messages left the three errors counted, so one warning more brings both totals,
    // errors first.
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{19070442, 19070441}));
    EXPECT_EQ(Sem_ErrorCount(q), 3);
    EXPECT_EQ(Sem_WarningCount(q), 1);
    Sem_ResetCounts(q);
    EXPECT_EQ(Sem_ErrorCount(q) + Sem_WarningCount(q), 0);
}

// A refusal is the result 1. Severity 4 passes while 7 and 9 do not, and the last call fails
// because of its id, as severity 3 is used by ordinary warnings.
TEST(TesselCheckCounts, MessagesOutsideTheOutputsRangeAreRefused) {
    TesselPool pool;
    EXPECT_EQ(Sem_ReportMessage(19070442, 4, "1"), 0);
    EXPECT_EQ(Sem_ReportMessage(19070442, 7, "1"), 1);
    EXPECT_EQ(Sem_ReportMessage(19070442, 9, "1"), 1);
    EXPECT_EQ(Sem_ReportMessage(19079999, 3), 1);
}

// Versions 3 and 4 take one-letter codes, 5 and 6 two-letter ones. An unknown code gives 19070176,
// while a wrong length gives 19070177 in 4.0, as for "VK", and 19070178 in 6.0, as for "X" and
// "VKX". Case matters: "h" is valid and "x" is not.
TEST(TesselErrorCodes, ValidityByFormatVersion) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    struct Row {
        int version;
        const char* text;
        int valid;
        int32_t code;
    } rows[] = {
        {4, "-", 0, 19070176},  {4, "", 0, 19070176},  {4, "X", 1, 0},         {4, "h", 1, 0},  {4, "x", 0, 19070176},
        {4, "VK", 0, 19070177}, {3, "A", 1, 0},        {6, "VK", 1, 0},        {6, "ZV", 1, 0}, {6, "vk", 0, 19070176},
        {6, "VKX", 0, 19070178}, {6, "X", 0, 19070178}, {5, "-", 0, 19070176}, {5, "??", 1, 0},
    };
    for (const Row& r : rows) {
        // No design is loaded, so the version flags are set by hand, from a cleared state so that
        // none stays on from the row before. Version 6 sets three of them, version 3 just fmtIs30.
        q.state = AddrDesignState{};
        q.state.fmtIs30 = r.version == 3;
        q.state.fmtAtLeast4 = r.version >= 4;
        q.state.fmtAtLeast5 = r.version >= 5;
        q.state.fmtIs6 = r.version == 6;
        // Starting from -1 shows that a valid code is answered by writing 0.
        int32_t code = -1;
        EXPECT_EQ(Sem_CheckErrorCode(q, r.text, &code), r.valid) << r.version << " " << r.text;
        EXPECT_EQ(code, r.code) << r.version << " " << r.text;
    }
}

// "-" stands for no one-letter code, so it takes the first such row's code, as the table is read.
TEST(TesselErrorCodes, OneLetterCodesTranslateToTheirTwoLetterCodes) {
    struct Row {
        const char* from;
        const char* to;
    } rows[] = {{"A", "VK"}, {"X", "TK"}, {"h", "DG"}, {"?", "??"}, {"-", "OC"}, {"VK", "VK"}, {"x", "x"}, {"", ""}};
    for (const Row& r : rows) {
        // The code is translated in place, so the buffer needs room for two letters even when it
        // holds one. Copying at most 4 characters into 5 zeroed ones keeps the text terminated.
        char text[5] = {};
        strncpy(text, r.from, 4);
        Sem_TranslateErrorCode(text);
        EXPECT_STREQ(text, r.to) << r.from;
    }
}

// Stored one-letter codes are translated in 3.0 and 4.0, so "X" reads as "TK", but not in 5.0.
// Longer codes are cut to four characters, "VKXYZ" to "VKXY".
TEST(TesselErrorForms, AccessorsReadTheDesignsErrors) {
    struct Row {
        const char* version;
        const char* stored;
        const char* code;
    } rows[] = {{"3", "X", "TK"}, {"4", "X", "TK"}, {"5", "X", "X"}, {"6", "VKXYZ", "VKXY"}};
    for (const Row& r : rows) {
        TesselDesignFixture f(withErrors(r.version, r.stored));
        AddrQuery& q = f.q();
        const ObjectRef e = firstError(f);
        int32_t status = -1;
        EXPECT_STREQ(Sem_ErrorCode(q, &e, &status), r.code) << r.version;
        EXPECT_EQ(status, 0);
        int32_t x = 0, y = 0;
        Sem_ErrorPosition(q, &e, &x, &y, &status);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, -40);
        const ObjectRef* layer = Sem_ErrorLayer(q, &e, &status);
        // The result points into the query's own slots, so the caller does not own it and must not
        // use it after the query is gone.
        EXPECT_EQ(layer, &q.slots[91]);
        EXPECT_EQ(*layer, (ObjectRef{0, q.state.layerStack, f.layer("BOTTOM"), 1}));
        EXPECT_EQ(Sem_ErrorSuppressed(q, &e, &status), 1);
    }
}

// The status tells the two cases apart: 9 for a form that is no ERROR, here a component, and 10
// for a null reference.
TEST(TesselErrorForms, AReferenceToAnotherFormGivesItsStatusAndTheEmptyResult) {
    TesselDesignFixture f(withErrors("4", "X"));
    AddrQuery& q = f.q();
    const ObjectRef c1 = f.ref(f.component("C1"));
    // The coordinates start at 5 so that the zeros below prove they were written.
    int32_t status = -1, x = 5, y = 5;
    EXPECT_STREQ(Sem_ErrorCode(q, &c1, &status), "");
    EXPECT_EQ(status, 9);
    Sem_ErrorPosition(q, &c1, &x, &y, &status);
    EXPECT_EQ(x + y, 0);
    EXPECT_EQ(*Sem_ErrorLayer(q, &c1, &status), ObjectRef{});
    EXPECT_EQ(Sem_ErrorSuppressed(q, nullptr, &status), 0);
    EXPECT_EQ(status, 10);
}

// Each look-up keeps to its own kind, so GNDPLANE is a plane but neither a signal nor a layer to
// avoid. One unknown name fails a whole list, as INNER does between TOP and BOTTOM, and an empty
// list passes.
TEST(TesselNameLookups, NamesOfTheDesignAreFound) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    EXPECT_EQ(Sem_HasLayer(q, Tessel_Ident("TOP")), 1);
    EXPECT_EQ(Sem_HasLayer(q, Tessel_Ident("INNER")), 0);
    EXPECT_EQ(Sem_HasPlane(q, Tessel_Ident("GNDPLANE")), 1);
    EXPECT_EQ(Sem_HasPlane(q, Tessel_Ident("TOP")), 0);
    EXPECT_EQ(Sem_HasSignal(q, Tessel_Ident("VCC")), 1);
    EXPECT_EQ(Sem_HasSignal(q, Tessel_Ident("GNDPLANE")), 0);
    EXPECT_EQ(Sem_HasFont(q, Tessel_Ident("ROMAN")), 0);
    EXPECT_EQ(Sem_HasGroup(q, Tessel_Ident("G")), 0);
    EXPECT_TRUE(Tessel_Messages().empty());
    struct Row {
        const char* keyword;
        const char* names;
        int found;
    } rows[] = {{"LAYERLIST", "", 1},           {"LAYERLIST", "TOP BOTTOM", 1}, {"LAYERLIST", "TOP INNER BOTTOM", 0},
                {"AVOIDLAYERS", "BOTTOM", 1},   {"AVOIDLAYERS", "GNDPLANE", 0}, {"PLANELIST", "GNDPLANE SPLITTOP", 1},
                {"PLANELIST", "TOP", 0}};
    for (const Row& r : rows) {
        FdsValue list = 0, v = 0;
        FDSformCreate(0, FDS_NOKEY, r.keyword, &list);
        std::string names = r.names;
        for (size_t at = 0; at < names.size();) {
            // After the last name find gives npos, and the minimum turns that into the length.
            // Otherwise at would wrap round to 0 and the loop would not end. For "TOP BOTTOM" end
            // is 3 and then 10, and at is 4 and then 11, which stops it.
            const size_t end = std::min(names.find(' ', at), names.size());
            FDSidentAdd(list, FDS_LAST, names.substr(at, end - at).c_str(), &v);
            at = end + 1;
        }
        const std::string k = r.keyword;
        const int got = k == "LAYERLIST" ? Sem_CheckLayerList(q, list) : k == "AVOIDLAYERS" ? Sem_CheckAvoidLayers(q, list) : Sem_CheckPlaneList(q, list);
        EXPECT_EQ(got, r.found) << r.keyword << " " << r.names;
    }
}
