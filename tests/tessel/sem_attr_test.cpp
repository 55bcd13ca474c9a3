// Attribute access by access kind, value making, the value utilities and attribute writing, each
// with the messages its faults give.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "tessel/addr_design.h"
#include "tessel/dml_check.h"
#include "tessel/fds_text.h"
#include "tessel/sem_attr.h"
#include "tessel_messages.h"

namespace {

// The code starts at -1, so it has a definite value even if the lookup stores nothing. The
// lookup's status is not looked at here.
int32_t typeCode(const char* name) {
    int32_t c = -1;
    DMLformTypeCode(Sem_GetSession(), name, &c);
    return c;
}

// The attribute id of the j-th attribute of an access kind of a form type.
int32_t attrId(const char* type, int kind, int32_t j) { return Sem_FormType(Sem_GetSession(), typeCode(type))->first[kind - 1] + j; }

// Reads the whole text as one form and returns its handle. A read fault is reported by EXPECT with
// the text, so the test goes on with whatever handle is in f, which is 0 if nothing was stored.
FdsValue readForm(const char* text) {
    FdsValue f = 0;
    EXPECT_EQ(Fds_ReadText(0, FDS_LAST, text, strlen(text), false, FdsReadOptions{}, &f), 0) << text;
    return f;
}

// Checks on for one test, off after it.
struct AttributeChecks {
    AttributeChecks() { Sem_CheckAttributesOn(Sem_GetSession()); }
    // A destructor also runs when an ASSERT returns early from the test, so the session, which
    // outlives the test, is not left checking attributes.
    ~AttributeChecks() { Sem_CheckAttributesOff(Sem_GetSession()); }
};

} // namespace

// A failed required lookup must clear the value, so v starts at 7 to show that the call itself
// wrote the 0. The same call with offset 0 then succeeds on the same form.
TEST(TesselAttr, RequiredBeyondTheEntitiesFailsWithItsPosition) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue e = readForm("(E 25)");
    FdsValue v = 7;
    // attrId takes the access kind counted from 1: in these tests 1 goes with SEM_REQUIRED, 2 with
    // SEM_OPTIONAL, 3 with SEM_ONCE and 4 with SEM_ZERO_OR_MORE. Offset 1 asks for the second
    // required attribute, while (E 25) holds one entity.
    const int rc = Sem_GetAttribute(s, typeCode("E"), e, SEM_REQUIRED, attrId("E", 1, 1), &v, nullptr, nullptr);
    EXPECT_EQ(Sem_CheckStatus(s, rc, "test", __LINE__), SEM_QUERY_FAILED);
    // The specific cause comes first and the id of the failing operation last. Each failed
    // Sem_GetAttribute in these tests ends its messages with 9770027.
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770012, 9770027}));
    EXPECT_EQ(Tessel_Messages()[0].argument, "");
    EXPECT_EQ(v, 0u);
    SemConverted c;
    // Passing a SemConverted also returns the entity as a plain value, here the integer 25, beside
    // its handle in v.
    EXPECT_EQ(Sem_GetAttribute(s, typeCode("E"), e, SEM_REQUIRED, attrId("E", 1, 0), &v, &c, nullptr), 0);
    EXPECT_EQ(c.integer, 25);
}

TEST(TesselAttr, WrongFormTypeNamesTheKeywordAndLeavesTheValue) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue box = readForm("(BOX (PT 0 0) (PT 1 1))");
    FdsValue v = 7;
    // The form is a BOX but the type code is that of E. This mismatch leaves v at 7, unlike a
    // missing required entity, which sets it to 0.
    EXPECT_EQ(Sem_GetAttribute(s, typeCode("E"), box, SEM_REQUIRED, attrId("E", 1, 0), &v, nullptr, nullptr), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770007, 9770027}));
    EXPECT_EQ(v, 7u);
}

TEST(TesselAttr, ZeroOrMoreWalkSkipsOtherMembersAndKeepsThePositionAtTheEnd) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // The entities are numbered from 0: C1 is 0, the LAYEREXC forms are 1 and 3, the COMMENT is 2
    // and the integer 5 is 4. Only 1 and 3 belong to the attribute.
    const FdsValue col = readForm("(ANNOTNCOL C1 (LAYEREXC C1 L1) (COMMENT \"x\") (LAYEREXC C1 L2) 5)");
    const int32_t id = attrId("ANNOTNCOL", 4, 0);
    std::vector<uint16_t> seen;
    uint16_t at = 0;
    FdsValue v = 0;
    // The position works both ways: the search starts at the value passed in and leaves there the
    // position it found. The end of the list is a status of 0 with v at 0, so the status alone
    // cannot stop the loop.
    for (;;) {
        ASSERT_EQ(Sem_GetAttribute(s, typeCode("ANNOTNCOL"), col, SEM_ZERO_OR_MORE, id, &v, nullptr, &at), 0);
        if (!v) break;
        seen.push_back(at);
        // Without this step the next search would start on the member just found and return it
        // again without end.
        ++at;
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 3}));
    // The last search starts at 4, finds nothing and leaves 4 there. An optional attribute that is
    // absent sets FDS_LAST instead.
    EXPECT_EQ(at, 4);
}

TEST(TesselAttr, OptionalAndOnceFindTheirEntityOrNone) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue layer = readForm("(LAYER L1 \"top\" 1 (LAYERDESC \"copper\"))");
    FdsValue v = 0;
    uint16_t at = 0;
    ASSERT_EQ(Sem_GetAttribute(s, typeCode("LAYER"), layer, SEM_OPTIONAL, attrId("LAYER", 2, 0), &v, nullptr, &at), 0);
    // L1, "top" and 1 take positions 0 to 2, so the LAYERDESC is found at 3.
    EXPECT_EQ(at, 3);
    const FdsValue bare = readForm("(LAYER L2 \"bottom\" 2)");
    // An absent optional attribute is no failure: the status stays 0. Since v and at still hold
    // the results for L1, the checks below show that both are overwritten.
    ASSERT_EQ(Sem_GetAttribute(s, typeCode("LAYER"), bare, SEM_OPTIONAL, attrId("LAYER", 2, 0), &v, nullptr, &at), 0);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(at, FDS_LAST);
}

TEST(TesselAttr, AttributeCheckingRejectsRequiredAndSkipsListMembersOutOfDomain) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue bad = readForm("(ORIENTATION 360)");
    FdsValue v = 0;
    // Without attribute checks the 360 is returned like any other value. The same call fails once
    // the checks are on.
    EXPECT_EQ(Sem_GetAttribute(s, typeCode("ORIENTATION"), bad, SEM_REQUIRED, attrId("ORIENTATION", 1, 0), &v, nullptr, nullptr), 0);
    // Declared here and not at the top, so that the call above runs unchecked and everything below
    // runs checked.
    AttributeChecks on;
    Tessel_Messages().clear();
    EXPECT_EQ(Sem_GetAttribute(s, typeCode("ORIENTATION"), bad, SEM_REQUIRED, attrId("ORIENTATION", 1, 0), &v, nullptr, nullptr), 1);
    // The ids run from the detailed cause to the failed operation. The severities below show that
    // the last one, 9770027, has severity 0 and only names the operation, while 9770004 before it
    // carries severity 3.
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770063, 9770004, 9770027}));
    EXPECT_EQ(Tessel_Messages()[1].severity, 3);
    EXPECT_EQ(Tessel_Messages()[2].severity, 0);
    const FdsValue mbc = readForm("(MBC 300 65)");
    uint16_t at = 0;
    // In a list a value outside the domain is passed over without a failure: the search starts at
    // 0, skips 300 and stops at position 1 on 65.
    EXPECT_EQ(Sem_GetAttribute(s, typeCode("MBC"), mbc, SEM_ZERO_OR_MORE, attrId("MBC", 4, 0), &v, nullptr, &at), 0);
    EXPECT_EQ(at, 1);
}

TEST(TesselAttr, NextMemberAndSubFormSearch) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue stack = readForm("(LAYERSTACK (LAYER L1 \"a\" 1) (LAYER L2 \"b\" 2))");
    FdsValue v = 0, name = 0;
    uint16_t at = 0;
    FDSidentCreate("L2", &name);
    // The identifier L2 selects among sub-forms of the same type: the LAYER at 0 is named L1, so
    // the search goes on to position 1.
    ASSERT_EQ(Sem_FindSubForm(s, typeCode("LAYERSTACK"), typeCode("LAYER"), stack, &v, &at, name), 0);
    EXPECT_EQ(at, 1);
    at = 1;
    ASSERT_EQ(Sem_NextMember(s, stack, &at, &v), 0);
    EXPECT_EQ(v, FDSformGetEntity(stack, 1));
    FdsValue stray;
    // This form is created directly with FDS_NOKEY and a keyword of its own, because
    // Sem_NextMember has to meet a form whose type it cannot find.
    FDSformCreate(0, FDS_NOKEY, "STRAYFORM", &stray);
    Tessel_Messages().clear();
    EXPECT_EQ(Sem_NextMember(s, stray, &at, &v), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770006, 9770030}));
}

// Sem_MakeValue folds the caller's own buffer, so each text is a writable char array; a string
// literal must not be written to. The folding mode belongs to the session: here 1 folds to upper
// case, 2 to lower case and 0 leaves the text as it is.
TEST(TesselMake, IdentifiersAreCheckedAndFoldedInPlace) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    int32_t side = -1;
    DMLvalueTypeCode(s, "SIDEVAL", &side);
    char top[] = "top";
    SemPlain plain;
    plain.text = top;
    FdsValue v = 0;
    ASSERT_EQ(Sem_MakeValue(s, side, &v, plain), 0);
    EXPECT_STREQ(top, "TOP");
    EXPECT_EQ(Util_GetValueType(s, v), SEM_IDENT + 193);
    // Folding to lower case, and none.
    s.options.caseFolding = 2;
    char upper[] = "BOTTOM_Side";
    plain.text = upper;
    ASSERT_EQ(Sem_MakeValue(s, side, &v, plain), 0);
    EXPECT_STREQ(upper, "bottom_side");
    s.options.caseFolding = 0;
    char mixed[] = "MiXed";
    plain.text = mixed;
    ASSERT_EQ(Sem_MakeValue(s, side, &v, plain), 0);
    EXPECT_STREQ(mixed, "MiXed");
    // The mode is set back to 1 because the session is shared with the tests that follow.
    s.options.caseFolding = 1;
    char hyphen[] = "a-b";
    plain.text = hyphen;
    // The hyphen is refused even with value checks off, and v, which held the identifier made
    // before, is cleared to 0.
    EXPECT_EQ(Sem_MakeValue(s, side, &v, plain), 1);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770005, 9770026}));
    // With value checking a value outside the domain is refused.
    char other[] = "TOP_AREA";
    plain.text = other;
    // With value checks off the domain does not matter: TOP_AREA is accepted for SIDEVAL although
    // its own type is code 194, while TOP gave 193.
    EXPECT_EQ(Sem_MakeValue(s, side, &v, plain), 0);
    EXPECT_EQ(Util_GetValueType(s, v), SEM_IDENT + 194);
    FdsValue plainIdent;
    FDSidentCreate("NOT_SCHEMA_WORD", &plainIdent);
    // An identifier that is no word of the schema has no code above SEM_IDENT and gets the plain
    // class FDS_IDENT.
    EXPECT_EQ(Util_GetValueType(s, plainIdent), static_cast<int32_t>(FDS_IDENT));
    Sem_CheckValuesOn(s);
    Tessel_Messages().clear();
    // This repeats the call that passed above, with only the checks changed. EXPECT does not leave
    // the test on a failure, so the checks are switched off on the next line in either case.
    EXPECT_EQ(Sem_MakeValue(s, side, &v, plain), 1);
    Sem_CheckValuesOff(s);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770053, 9770026}));
}

TEST(TesselUtil, ScaledNumbersAndHostileExponents) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // The value is the first number times ten to the power of the second: 25 with -1 gives 2.5,
    // and 3 with 2 gives 300.
    EXPECT_FLOAT_EQ(Util_ScaledNumber(s, readForm("(E 25 -1)")), 2.5f);
    EXPECT_FLOAT_EQ(Util_ScaledNumber(s, readForm("(E 3 2)")), 300.0f);
    EXPECT_FLOAT_EQ(Util_ScaledNumber(s, readForm("(E 7 0)")), 7.0f);
    // The time limit guards against scaling by one step per unit of the exponent, which would take
    // two billion steps. Overflow must give infinity and underflow exactly 0.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(std::isinf(Util_ScaledNumber(s, readForm("(E 1 2000000000)"))));
    EXPECT_EQ(Util_ScaledNumber(s, readForm("(E 1 -2000000000)")), 0.0f);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(TesselUtil, DateTextSuffixesDialAndMonths) {
    // The rows hold the edge cases: day 11 takes "th" although 21 takes "st", hour 0 prints as
    // 12am and hour 12 as 12pm, hour 13 becomes 1, minute 5 is padded to 05, and month 13 prints
    // as Unknown.
    struct Row {
        int year, month, day, hour, minute;
        const char* text;
    } rows[] = {
        {2001, 3, 3, 0, 5, "3rd March 2001, 12:05am"}, {2001, 3, 11, 13, 0, "11th March 2001, 1:00pm"},
        {2001, 13, 1, 12, 30, "1st Unknown 2001, 12:30pm"}, {1999, 12, 22, 11, 59, "22nd December 1999, 11:59am"},
        {2020, 1, 21, 23, 1, "21st January 2020, 11:01pm"},
    };
    for (const Row& r : rows) EXPECT_EQ(Util_FormatDate(r.year, r.month, r.day, r.hour, r.minute), r.text);
}

TEST(TesselUtil, CountsByClassAndSchemaCode) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue f = readForm("(MBC 1 2 \"s\" TOP (LAYER L1 \"a\" 1))");
    uint16_t n = 0;
    // The third argument selects what is counted: 0 counts every direct member, while a class, a
    // form type code or a schema value code counts the members of that kind. Here there are two
    // integers, a string, an identifier and a form.
    EXPECT_EQ(Util_CountMembers(s, f, 0, &n), 0);
    EXPECT_EQ(n, 5);
    Util_CountMembers(s, f, UTIL_INTEGER, &n);
    EXPECT_EQ(n, 2);
    Util_CountMembers(s, f, typeCode("LAYER"), &n);
    EXPECT_EQ(n, 1);
    Util_CountMembers(s, f, SEM_IDENT + 193, &n);
    EXPECT_EQ(n, 1);
    FdsValue i;
    FDSintCreate(4, &i);
    // An integer has no members, so the count fails with its own message.
    EXPECT_EQ(Util_CountMembers(s, i, 0, &n), 1);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770003});
    FdsValue one;
    FDSintCreate(1, &one);
    // This counts by value and not by class. The handle made here for 1 matches the 1 that was
    // read with the form, and the value 0 again counts all.
    Util_CountValue(f, one, &n);
    EXPECT_EQ(n, 1);
    Util_CountValue(f, 0, &n);
    EXPECT_EQ(n, 5);
    uint32_t total = 0;
    EXPECT_EQ(Util_CountMembersDeep(s, f, 0, &total), 0);
    // The five direct members, the LAYER itself among them, plus the L1, "a" and 1 inside the
    // LAYER make 8.
    EXPECT_EQ(total, 8u);
}

// The plain values of the handles the query interface passes on: each class as it was made.
TEST(TesselUtil, PlainValuesOfHandles) {
    TesselPool pool;
    FdsValue i = 0, n = 0, r = 0, p = 0, str = 0, id = 0;
    // The numbers here and in the point lie outside the signed 16-bit range, so a value narrowed
    // on its way would show.
    FDSintCreate(-70000, &i);
    FDSintCreate(12, &n);
    FDSrealCreate(2.5, &r);
    FDSpointCreate(-3, 40000, &p);
    FDSstringCreate("pad 1", &str);
    FDSidentCreate("TOP", &id);
    int32_t v = 0, x = 0, y = 0;
    EXPECT_EQ(Util_IntValue(i, &v), 0);
    EXPECT_EQ(v, -70000);
    EXPECT_EQ(Util_PointValue(p, &x, &y), 0);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 40000);
    const char* text = nullptr;
    EXPECT_EQ(Util_StringValue(str, &text), 0);
    EXPECT_STREQ(text, "pad 1");
    EXPECT_EQ(Util_IdentValue(id, &text), 0);
    EXPECT_STREQ(text, "TOP");
    double d = 0;
    Util_NumberValue(n, &d);
    EXPECT_EQ(d, 12.0) << "an integer widened";
    Util_NumberValue(r, &d);
    EXPECT_EQ(d, 2.5);
    // The integer and the real count as numbers, the point and the string do not, so the sum is 2.
    EXPECT_EQ(Util_IsNumber(i) + Util_IsNumber(r) + Util_IsNumber(p) + Util_IsNumber(str), 2);
}

TEST(TesselWrite, AttributesGoWhereTheirAccessKindSays) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const int32_t net = typeCode("ANNOTNCOL");
    const FdsValue col = readForm("(ANNOTNCOL C1 (LAYEREXC C1 L1))");
    FdsValue name;
    FDSidentCreate("C2", &name);
    uint16_t at = 0;
    // A required attribute has a fixed place: offset 0 is entity 0, so C2 takes the place of C1.
    ASSERT_EQ(DMLsetAttribute(s, net, col, SEM_REQUIRED, attrId("ANNOTNCOL", 1, 0), &name, &at), 0);
    EXPECT_EQ(FDSformGetEntity(col, 0), name);
    FdsValue exc = readForm("(LAYEREXC C1 L9)");
    at = 0;
    // Position 0 holds the required name and cannot take a list member, so the request at 0 ends
    // up at 1, the first place after it.
    ASSERT_EQ(DMLaddListMember(s, net, col, attrId("ANNOTNCOL", 4, 0), &exc, &at), 0);
    EXPECT_EQ(at, 1);
    // Adding the form makes col its owner.
    EXPECT_EQ(FDSformGetOwner(exc), col);
    // A list position that holds nothing of the attribute.
    at = 0;
    FdsValue other = readForm("(LAYEREXC C1 L3)");
    // Setting a list attribute replaces the member at the given position. Entity 0 is the name C2
    // and no LAYEREXC, so there is nothing to replace.
    EXPECT_EQ(DMLsetAttribute(s, net, col, SEM_ZERO_OR_MORE, attrId("ANNOTNCOL", 4, 0), &other, &at), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770009, 9770033}));
    // With value checks a value that does not fit.
    DMLcheckValuesOn(s);
    Tessel_Messages().clear();
    FdsValue number;
    FDSintCreate(5, &number);
    // The attribute takes an identifier and is given the integer 5. The last check of the test
    // shows that the refused write leaves C2 in place.
    EXPECT_EQ(DMLsetAttribute(s, net, col, SEM_REQUIRED, attrId("ANNOTNCOL", 1, 0), &number, &at), 1);
    DMLcheckValuesOff(s);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770010, 9770033}));
    EXPECT_EQ(FDSformGetEntity(col, 0), name);
}

TEST(TesselWrite, OnceRefusesASecondAndAddMemberFindsTheDescriptor) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const int32_t netType = typeCode("NET");
    const FdsValue net = readForm("(NET N1 (SIGNALREF S1) (NETJOINS) (AVOIDLAYERS))");
    FdsValue avoid = readForm("(AVOIDLAYERS)");
    uint16_t at = 0;
    // The NET already has an AVOIDLAYERS at position 3. A once attribute is not replaced: the call
    // fails and reports where the present one stands.
    EXPECT_EQ(DMLsetAttribute(s, netType, net, SEM_ONCE, attrId("NET", 3, 0), &avoid, &at), 1);
    EXPECT_EQ(at, 3);
    FdsValue via = readForm("(VIA V1 (PT 0 0) (PADCODEREF P1) (LAYERRANGE L1 L2))");
    at = FDS_LAST;
    Tessel_Messages().clear();
    // No type code or attribute id is passed: DMLaddMember works out the attribute from the two
    // forms. With FDS_LAST the VIA goes to the end, at 4 after the entities 0 to 3.
    EXPECT_EQ(DMLaddMember(s, net, &via, &at), 0);
    EXPECT_EQ(FDSformGetEntity(net, 4), via);
    FdsValue box = readForm("(BOX (PT 0 0) (PT 1 1))");
    // A BOX fits no attribute of a NET, so the search for its descriptor fails with 9770021 before
    // the closing 9770019.
    EXPECT_EQ(DMLaddMember(s, net, &box, &at), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770021, 9770019}));
    EXPECT_EQ(Tessel_Messages()[0].severity, 3);
    EXPECT_EQ(Tessel_Messages()[1].severity, 0);
}

TEST(TesselWrite, OptionalIsInsertedOnceThenReplaced) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const int32_t layerType = typeCode("LAYER");
    const FdsValue layer = readForm("(LAYER L1 (NAME \"a\") (ID 1) (COMMENT \"x\"))");
    FdsValue desc = readForm("(LAYERDESC \"first\")");
    uint16_t at = 0;
    // L1, NAME and ID take positions 0 to 2. The optional attribute goes in at 3, ahead of the
    // COMMENT, which moves to 4, and the count grows from 4 to 5.
    ASSERT_EQ(DMLsetAttribute(s, layerType, layer, SEM_OPTIONAL, attrId("LAYER", 2, 0), &desc, &at), 0);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(FDSformGetCount(layer), 5);
    FdsValue second = readForm("(LAYERDESC \"second\")");
    // The attribute is now present, so the second value replaces the first and the count stays at
    // 5.
    ASSERT_EQ(DMLsetAttribute(s, layerType, layer, SEM_OPTIONAL, attrId("LAYER", 2, 0), &second, &at), 0);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(FDSformGetCount(layer), 5);
    EXPECT_EQ(FDSformGetEntity(layer, 3), second);
    uint16_t start = 0, end = 0;
    // The list begins after the required and optional entities, and the end is exclusive: 4 to 5
    // covers just the COMMENT.
    DMLlistRange(s, *Sem_FormType(s, layerType), layer, &start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 5);
}

TEST(TesselAttr, ListMemberSearchOnAnotherFormTypeFails) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue box = readForm("(BOX (PT 0 0) (PT 1 1))");
    FdsValue v = 9;
    uint16_t at = 0;
    EXPECT_EQ(Sem_FindListMember(s, typeCode("ANNOTNCOL"), box, attrId("ANNOTNCOL", 4, 0), &v, nullptr, &at, nullptr, nullptr), 1);
    // A failed list search clears the value from 9 to 0, whereas Sem_GetAttribute leaves it alone
    // when the form type is wrong.
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770007, 9770029}));
    const FdsValue col = readForm("(ANNOTNCOL C1 (LAYEREXC C1 L1) (LAYEREXC C1 L2))");
    // The comparison returns 0 for a match, as strcmp does. It compares the second entity of each
    // LAYEREXC with the key by handle, which works because identifiers of the same text share one
    // handle.
    const auto second = [](const FdsValue* entity, const void* key) {
        return FDSformGetEntity(*entity, 1) == *static_cast<const FdsValue*>(key) ? 0 : 1;
    };
    FdsValue l2;
    FDSidentCreate("L2", &l2);
    EXPECT_EQ(Sem_FindListMember(s, typeCode("ANNOTNCOL"), col, attrId("ANNOTNCOL", 4, 0), &v, nullptr, &at, &l2, second), 0);
    // The LAYEREXC at 1 names L1 and is passed over; the one at 2 names L2.
    EXPECT_EQ(at, 2);
}

TEST(TesselSymbol, NamedMemberOfSymbolData) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue data = readForm("(SYMDATA (SYMFIG F1 (SYMLAYER) (PATHFIGURE)) (COMMENT \"x\") "
                                   "(SYMTEXT T1 S1 \"text\" (SYMLAYER) (POSITION (PT 0 0))))");
    FdsValue t1 = 0, none = 0, member = 0;
    FDSidentCreate("T1", &t1);
    FDSidentCreate("T9", &none);
    uint16_t at = 0;
    // Both figures and texts are found by their first entity. T1 names the SYMTEXT at 2, behind a
    // COMMENT that has no such name, and F1 names the SYMFIG at 0.
    ASSERT_EQ(Sym_FindDataRef(s, data, t1, &member, &at), 0);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(member, FDSformGetEntity(data, 2));
    FdsValue f1 = 0;
    FDSidentCreate("F1", &f1);
    ASSERT_EQ(Sym_FindDataRef(s, data, f1, &member, &at), 0);
    EXPECT_EQ(at, 0);
    // A name that is not there is an answer and no fault: the status is 0, the member 0 and the
    // position FDS_LAST, and no message is given. Callers have to test the member or the position.
    ASSERT_EQ(Sym_FindDataRef(s, data, none, &member, &at), 0);
    EXPECT_EQ(member, 0u);
    EXPECT_EQ(at, FDS_LAST);
    const FdsValue empty = readForm("(SYMDATA)");
    ASSERT_EQ(Sym_FindDataRef(s, empty, t1, &member, &at), 0);
    EXPECT_EQ(at, FDS_LAST);
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselAttr, FailedStatusIsTracedOnlyWhenDebugging) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    EXPECT_EQ(Sem_CheckStatus(s, 0, "utils0", 12), 0);
    testing::internal::CaptureStderr();
    // This failure happens with debugging off but inside the capture. The exact comparison below
    // would fail if it wrote a line too.
    EXPECT_EQ(Sem_CheckStatus(s, 1, "utils0", 12), SEM_QUERY_FAILED);
    Sem_SetDebug(s, true);
    EXPECT_EQ(Sem_CheckStatus(s, 1, "iter0", 34), SEM_QUERY_FAILED);
    Sem_SetDebug(s, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WXF_IN failure: iter0 line 34\n");
}

TEST(TesselWrite, OwnedFormsAndForeignRowsAreRefused) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const int32_t col = typeCode("ANNOTNCOL");
    const FdsValue form = readForm("(ANNOTNCOL C1 (LAYEREXC C1 L1))");
    FdsValue owned = FDSformGetEntity(form, 1);
    uint16_t at = 1;
    // The LAYEREXC already belongs to this form. A form with an owner is refused even when it
    // would go back to its own position 1.
    EXPECT_EQ(DMLsetAttribute(s, col, form, SEM_ZERO_OR_MORE, attrId("ANNOTNCOL", 4, 0), &owned, &at), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770014, 9770033}));
    // A Required row of the next form type is no attribute of this one.
    FdsValue name;
    FDSidentCreate("C2", &name);
    Tessel_Messages().clear();
    EXPECT_EQ(DMLsetAttribute(s, col, form, SEM_REQUIRED, attrId("ANNOTNCOL", 1, 1), &name, &at), 1);
    // Only the closing message appears here, without a specific cause before it.
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770033});
    EXPECT_TRUE(Addr_HasTypeKey(s, col, form));
    EXPECT_FALSE(Addr_HasTypeKey(s, typeCode("E"), form));
    // A value that is no form has no type key, so the answer is false and not a failure.
    EXPECT_FALSE(Addr_HasTypeKey(s, col, name));
}

TEST(TesselWrite, ListMemberOfAnotherFormTypeIsRefused) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue box = readForm("(BOX (PT 0 0) (PT 1 1))");
    FdsValue exc = readForm("(LAYEREXC C1 L9)");
    uint16_t at = 0;
    EXPECT_EQ(DMLaddListMember(s, typeCode("ANNOTNCOL"), box, attrId("ANNOTNCOL", 4, 0), &exc, &at), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770007, 9770019}));
    // The form type is checked before the member is attached, so after the refusal exc has no
    // owner and can still be added elsewhere.
    EXPECT_EQ(FDSformGetOwner(exc), 0u);
}

TEST(TesselMake, CreateFormFromRequiredValues) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    FdsValue mantissa, exponent, form = 0;
    FDSintCreate(25, &mantissa);
    FDSintCreate(-1, &exponent);
    // The array holds pointers to the handles, in the order of the form type's required
    // attributes.
    const FdsValue* values[] = {&mantissa, &exponent};
    ASSERT_EQ(Sem_CreateForm(s, typeCode("E"), &form, values, 2), 0);
    EXPECT_STREQ(FDSformGetKeywordPtr(form), "E");
    EXPECT_EQ(FDSformGetOwner(form), 0u);
    EXPECT_FLOAT_EQ(Util_ScaledNumber(s, form), 2.5f);
    // E needs two values, so a count of 1 is refused, and form, which held the form made above, is
    // set to 0.
    EXPECT_EQ(Sem_CreateForm(s, typeCode("E"), &form, values, 1), 1);
    EXPECT_EQ(form, 0u);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770025});
    // A form value becomes the new form's own.
    FdsValue e = readForm("(E 1 0)"), paper = 0;
    const FdsValue* one[] = {&e};
    ASSERT_EQ(Sem_CreateForm(s, typeCode("PAPERSCALE"), &paper, one, 1), 0);
    EXPECT_EQ(FDSformGetOwner(e), paper);
    Sem_CheckValuesOn(s);
    Tessel_Messages().clear();
    const FdsValue* swapped[] = {&mantissa};
    // An integer stands where PAPERSCALE expects a form such as E. This is tested with value
    // checks on, which add 9770004 ahead of the closing 9770025.
    EXPECT_EQ(Sem_CreateForm(s, typeCode("PAPERSCALE"), &paper, swapped, 1), 1);
    Sem_CheckValuesOff(s);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770004, 9770025}));
}
