// Loading a design through the session and validating it against the schema: the smallest design
// the schema allows is clean, and each fault planted in it gives exactly its message at its address,
// both as messages and collected into an error list. The enumeration tables map keywords to codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "support/test_paths.h"
#include "tessel/addr_design.h"
#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/sem_attr.h"
#include "tessel_messages.h"

namespace {

// Read in binary so the bytes reach the loader unchanged. A file that cannot be opened gives an
// empty string, which shows up later as a failed load or a failed search in replaced().
std::string designText() {
    std::ifstream in(Test_DataPath("/tessel/minimal.vlx"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The result of the lookup is not checked here: if it sets nothing, the -1 goes on to the
// validation call of the test.
int32_t vorlax() {
    int32_t c = -1;
    DMLformTypeCode(Sem_GetSession(), "VORLAX", &c);
    return c;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. The test therefore
// goes on after a failed load, and callers that need the design check the returned value against 0
// themselves.
FdsValue loadDesign(const std::string& text) {
    FdsValue top = 0;
    EXPECT_EQ(Addr_LoadDesign(Sem_GetSession(), 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 0);
    return top;
}

// Changes the first occurrence only. When the text is absent, the expectation records which text
// was sought, and then replace() at npos throws std::out_of_range, so a changed fixture cannot let
// a test run on an unmodified design.
std::string replaced(const std::string& from, const std::string& to) {
    std::string text = designText();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

int liveForms() { return Tessel_LiveForms(); }

} // namespace

TEST(TesselDesign, MinimalDesignLoadsAndValidatesClean) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue top = loadDesign(designText());
    ASSERT_NE(top, 0u);
    // Counts the forms of the whole minimal design, so adding a form to the fixture or taking one
    // away means changing this number.
    EXPECT_EQ(liveForms(), 34);
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, nullptr), 0);
    // Starts at 1 so that the 0 expected below proves the call itself cleared the list when it
    // found no fault.
    FdsValue errors = 1;
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, &errors), 0);
    EXPECT_EQ(errors, 0u);
    Addr_CheckedModeOn(s);
    EXPECT_TRUE(Addr_IsCheckedMode(s));
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, nullptr), 0);
    Addr_CheckedModeOff(s);
    FDSsetCheck(1);
    EXPECT_TRUE(Tessel_Messages().empty());
}

// One planted fault: `from` must occur in the minimal design, and `ids` is compared whole and in
// order. The address is compared with the last message, which is why the location id has to end
// the list.
struct Mutation {
    const char* from;
    const char* to;
    std::vector<int32_t> ids;  // the messages, the location last
    const char* address;
};

// Bracketed numbers in an address count entities from 0: in "[1]HZONE [2]5" the surplus 5 follows
// 8 at 0 and ZONE_NUM at 1. A named form such as LAYER "L1" shows its name in place of a number.
// Month 13 and "soon" stand where a value belongs but are refused as values, and those rows carry
// 9770068 before the location.
const Mutation kMutations[] = {
    {"(FORMAT VORLAX 4 0)", "(FORMAT VORLAX 4)", {9770067, 9770064}, "(VORLAX ([0]FORMAT ))"},
    {"(HZONE 8 ZONE_NUM)", "(HZONE 8 ZONE_NUM 5)", {9770065, 9770064}, "(VORLAX ([1]DESIGN ([4]ZONEINFO ([1]HZONE [2]5 ))))"},
    {"(TIMESTAMP 2026 12", "(TIMESTAMP 2026 13", {9770063, 9770068, 9770064}, "(VORLAX ([2]FILEINFO ([4]TIMESTAMP [1]13 )))"},
    {"(CREATETIME 1798761598)", "(CREATETIME \"soon\")", {9770052, 9770068, 9770064}, "(VORLAX ([2]FILEINFO ([5]CREATETIME [0]\"soon\" )))"},
    {"(VORLAXTIME 1798761598))", "(VORLAXTIME 1798761598) (DESIGNCHANGES 1) (DESIGNCHANGES 2))", {9770066, 9770064},
     "(VORLAX ([2]FILEINFO ([10]DESIGNCHANGES )))"},
    {"(LAYERSTACK)", "(LAYERSTACK (LAYER L1 (NAME \"top\") (ID 1)) (LAYER L1 (NAME \"bottom\") (ID 2)))", {9770069, 9770064},
     "(VORLAX ([1]DESIGN ([6]TECHNOLOGY ([2]LAYERSTACK (LAYER \"L1\" )))))"},
};

TEST(TesselDesign, EachPlantedFaultGivesItsIdAtItsAddress) {
    for (const Mutation& m : kMutations) {
        // A new pool for each row: the ids are compared as a complete list and nothing clears the
        // messages in between, so the row depends on starting with none.
        TesselPool pool;
        ReaderSession& s = Sem_GetSession();
        const FdsValue top = loadDesign(replaced(m.from, m.to));
        // A failed ASSERT leaves the whole test, so the rows after this one are not tried.
        ASSERT_NE(top, 0u);
        EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, nullptr), 1) << m.to;
        EXPECT_EQ(Tessel_MessageIds(), m.ids) << m.to;
        ASSERT_FALSE(Tessel_Messages().empty());
        EXPECT_EQ(Tessel_Messages().back().first, m.address) << m.to;
    }
}

TEST(TesselDesign, CollectedErrorsHoldTheLocationAndTheTexts) {
    for (const Mutation& m : kMutations) {
        TesselPool pool;
        ReaderSession& s = Sem_GetSession();
        const FdsValue top = loadDesign(replaced(m.from, m.to));
        // Taken after the load, so the design's own forms are in the count and only what
        // collecting adds shows up at the end.
        const int before = liveForms();
        FdsValue errors = 0;
        ASSERT_EQ(Addr_ValidateForm(s, vorlax(), top, &errors), 1) << m.to;
        // Given an error list, validation puts the messages there and reports none of them
        // directly; with null, as in the test above, they are reported instead.
        EXPECT_TRUE(Tessel_Messages().empty()) << m.to;
        const TesselErrorEntry e = Tessel_OnlyErrorEntry(s, errors);
        ASSERT_NE(e.entry, 0u) << m.to;
        EXPECT_EQ(e.address, m.address);
        // Every message but the location line is a text of the error, its id in it.
        ASSERT_EQ(e.texts, static_cast<int32_t>(m.ids.size()) - 1) << m.to;
        const uint16_t first = e.first;
        // The texts lie side by side in the entry from `first` on, in the order of the ids. The
        // month 13 row has three ids and so two texts, holding 9770063 and 9770068; the location
        // is checked through the address.
        for (int32_t i = 0; i < e.texts; ++i) {
            const char* text = Addr_ErrorText(s, FDSformGetEntity(e.entry, static_cast<uint16_t>(first + i)));
            ASSERT_NE(text, nullptr);
            EXPECT_NE(std::string(text).find(std::to_string(m.ids[i])), std::string::npos) << text;
        }
        Addr_FreeErrorList(s, errors);
        // Freeing the list releases the texts but not the form that held them: the entry can still
        // be read, and its first entity no longer leads to a text.
        EXPECT_EQ(Addr_ErrorText(s, FDSformGetEntity(e.entry, first)), nullptr);
        EXPECT_EQ(liveForms(), before + 1);  // the ERROR form stays until the pool goes
    }
}

TEST(TesselDesign, OptionalAndListMembersAreAccountedFor) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // L1 carries the optional LAYERDESC and L2 goes without it, so one design covers an optional
    // member present and absent as well as a list with more than one member.
    const FdsValue top = loadDesign(replaced(
        "(LAYERSTACK)", "(LAYERSTACK (LAYER L1 (NAME \"top\") (ID 1) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWROUTE)))) "
                        "(LAYER L2 (NAME \"bottom\") (ID 2)))"));
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, nullptr), 0);
    EXPECT_TRUE(Tessel_Messages().empty());
    // The same description where no Optional entity may stand.
    const FdsValue misplaced = loadDesign(replaced("(SIGNALLIST)", "(SIGNALLIST (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS)))"));
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), misplaced, nullptr), 1);
    // The same id as for the surplus value in HZONE: an entity that no member of the form accounts
    // for. Only the first message is checked.
    EXPECT_EQ(Tessel_MessageIds().front(), 9770065);
}

TEST(TesselDesign, SubFormsMatchedByAChoiceAreValidatedInside) {
    // Replaces "(PADCODELIB)))": the second parenthesis closes TECHNOLOGY, which makes ANNOFIG a
    // direct member of DESIGN, and the last one in the string closes DESIGN. The fixture's layer
    // stack is empty, yet the clean variant must pass, so L1 in LAYERREF is not looked up by this
    // validation.
    const char* figure = "(PADCODELIB)) (ANNOFIG F1 (LAYERREF L1) (PATHFIGURE (PATH (PT 0 0) (PT 100 0)) (WIDTH %s))))";
    char clean[200], fault[200];
    snprintf(clean, sizeof clean, figure, "10");
    snprintf(fault, sizeof fault, figure, "-5");
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), loadDesign(replaced("(PADCODELIB)))", clean)), nullptr), 0);
    EXPECT_TRUE(Tessel_Messages().empty());
    // Both designs share one pool. The exact id list below holds only because the clean one has
    // just been shown to leave no message.
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), loadDesign(replaced("(PADCODELIB)))", fault)), nullptr), 1);
    ASSERT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770059, 9770068, 9770064}));
    EXPECT_EQ(Tessel_Messages().back().first, "(VORLAX ([1]DESIGN (ANNOFIG \"F1\" ([2]PATHFIGURE ([1]WIDTH [0]-5 )))))");
}

TEST(TesselDesign, AFormOfAnotherTypeIsLocatedToo) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // The loader accepts any well-formed form; that the top one must be a VORLAX is found only by
    // the validation.
    const FdsValue e = loadDesign("(E 25 -1)");
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), e, nullptr), 1);
    ASSERT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770007, 9770064}));
    EXPECT_EQ(Tessel_Messages().back().first, "(E )");
    FdsValue errors = 0;
    ASSERT_EQ(Addr_ValidateForm(s, vorlax(), e, &errors), 1);
    const std::vector<FdsValue> entries = Addr_ErrorListEntries(errors);
    ASSERT_EQ(entries.size(), 1u);
    FdsValue form = 0;
    uint16_t index = 0, first = 0;
    int32_t texts = 0;
    ASSERT_EQ(Addr_ReadErrorEntry(s, entries[0], &form, &index, &texts, &first), 0);
    EXPECT_EQ(form, e);
    // The fault is the form as a whole and not one of its entities, so 0xFFFF stands where an
    // entity's position would be.
    EXPECT_EQ(index, 0xFFFF);
    Addr_FreeErrorList(s, errors);
}

TEST(TesselDesign, UniqueNamesAndRestrictionSwitches) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // This design and the month 13 one below are faults from kMutations that give 1 with the
    // checks on. Each is validated with only its own check off, which shows that the two switches
    // work separately.
    const FdsValue dup = loadDesign(replaced("(LAYERSTACK)", "(LAYERSTACK (LAYER L1 (NAME \"a\") (ID 1)) (LAYER L1 (NAME \"b\") (ID 2)))"));
    Addr_UniqueNamesOff(s);
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), dup, nullptr), 0);
    // The switch belongs to the session, which the other tests also get from Sem_GetSession(), so
    // it goes back on before anything else is validated.
    Addr_UniqueNamesOn(s);
    const FdsValue month = loadDesign(replaced("(TIMESTAMP 2026 12", "(TIMESTAMP 2026 13"));
    Addr_RestrictionChecksOff(s);
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), month, nullptr), 0);
    Addr_RestrictionChecksOn(s);
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselDesign, LoadFaultsLeaveNothingBehind) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // The 5 is a marker: a refused load must overwrite it with 0. The owner made on the next line
    // is an integer, which cannot hold a design.
    FdsValue owner = 0, out = 5;
    FDSintCreate(3, &owner);
    const std::string text = designText();
    EXPECT_EQ(Addr_LoadDesign(s, owner, ADDR_SOURCE_BYTES, text.data(), text.size(), &out), 1);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770002, 9770032}));
    // A design read into the Required part of an owner cannot be detached: it goes again whole.
    FdsValue e;
    FDSformCreate(0, FDS_NOKEY, "E", &e);
    // Messages pile up across calls within a pool, so they are cleared before each further exact
    // comparison.
    Tessel_Messages().clear();
    EXPECT_EQ(Addr_LoadDesign(s, e, 0, "(NOTE 1)", 0, &out), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770013, 9770015, 9770032}));
    // The form that had been read is gone from its owner again, and the one live form counted next
    // is the owner E itself.
    EXPECT_EQ(FDSformGetCount(e), 0);
    EXPECT_EQ(liveForms(), 1);
    Tessel_Messages().clear();
    // The text breaks off inside FORMAT. Only the last id, the loader's own, is checked, and the
    // live count must still be E alone, so neither half-read form may remain.
    EXPECT_EQ(Addr_LoadDesign(s, 0, 0, "(VORLAX (FORMAT", 0, &out), 1);
    EXPECT_EQ(Tessel_MessageIds().back(), 9770032);
    EXPECT_EQ(liveForms(), 1);
}

TEST(TesselDesign, WriteFormReadsBackAndRefusesNonForms) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue top = loadDesign(designText());
    std::string out;
    ASSERT_EQ(Addr_WriteForm(s, top, &out, 1), 0);
    FdsValue again = loadDesign(out);
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), again, nullptr), 0);
    FdsValue n;
    // An integer is a valid value but not a form, so the writer must refuse it and leave the
    // output string empty.
    FDSintCreate(1, &n);
    std::string none;
    EXPECT_EQ(Addr_WriteForm(s, n, &none, 1), 1);
    EXPECT_EQ(none, "");
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770003, 9770031}));
    // A design holding a string longer than the reader keeps is refused whole, the text given
    // left as it was, with the printer's message naming the form before the writer's own.
    FdsValue note = 0, text = 0;
    ASSERT_EQ(FDSformCreateChild(top, FDS_LAST, FDS_NOKEY, "NOTE", &note), 0);
    // One character over the limit of 7998 that the expected message names. NOTE was just created
    // empty, so adding at the end makes the string its entity 0, as the message says.
    ASSERT_EQ(FDSstringAdd(note, FDS_LAST, std::string(7999, 'n').c_str(), &text), 0);
    Tessel_Messages().clear();
    std::string kept = "before";
    EXPECT_EQ(Addr_WriteForm(s, top, &kept, 1), 1);
    EXPECT_EQ(kept, "before");
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{DML_MSG_NOT_WRITABLE, 9770031}));
    EXPECT_EQ(Tessel_Messages()[0].first, "entity 0 of form NOTE");
    EXPECT_EQ(Tessel_Messages()[0].argument,
              "a string written in 7999 characters between its quotes, where the reader keeps 7998");
}

TEST(TesselDesign, LoadWithSchemaKeepsWhatItNames) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    FdsReadSchema schema{"VORLAX", {}, 0, 0, false, {FdsReadSchema{"FORMAT", {}, 0, 3, false, {}}}};
    const std::string text = designText();
    FdsValue top = 0;
    ASSERT_EQ(Addr_LoadWithSchema(s, schema, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 0);
    // Only VORLAX and FORMAT are kept, against 34 forms when the same text is loaded without a
    // read schema.
    EXPECT_EQ(liveForms(), 2);
    FdsReadSchema wrong{"DESIGN", {}, 0, 0, false, {}};
    EXPECT_EQ(Addr_LoadWithSchema(s, wrong, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 1);
    // `top` still held the design of the first load, so the 0 shows that a refused load resets it
    // here too.
    EXPECT_EQ(top, 0u);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770077, 9770032}));
}

TEST(TesselEnum, KeywordsMapToTheirCodesInEveryPool) {
    for (const char* name : {"first", "second"}) {
        TesselPool pool;
        // A different pool interns in a different order: the codes must not follow the handles.
        FdsValue filler;
        // Only the pool named "second" gets the extra identifier, ahead of the keywords, which
        // shifts the order in which they are interned.
        if (name[0] == 's') FDSidentCreate("FILLER_FIRST", &filler);
        FdsValue top, area, plane, split;
        FDSidentCreate("TOP", &top);
        FDSidentCreate("TOP_AREA", &area);
        FDSidentCreate("POWER_PLANE", &plane);
        FDSidentCreate("SPLIT_PLANE", &split);
        EXPECT_EQ(Util_SideCode(top), 12002);
        // An unknown keyword gives the base of the table's block, here 12000, as does handle 0.
        // TOP_AREA begins with a valid side but must match whole.
        EXPECT_EQ(Util_SideCode(area), 12000);
        EXPECT_EQ(Util_SideCode(0), 12000);
        EXPECT_EQ(Util_LayerUsageCode(plane), 21016);
        EXPECT_EQ(Util_LayerUsageCode(split), 21023);
        FdsValue str;
        FDSstringCreate("TOP", &str);
        // The characters are right but the value is a string and not an identifier, so it counts
        // as unknown.
        EXPECT_EQ(Util_SideCode(str), 12000);
        EXPECT_EQ(Util_DesignStatusCode(top), 69000);
        // There are 45 tables, numbered 0 to 44, so 45 is the first number past the end and gives
        // plain 0 instead of a block base.
        EXPECT_EQ(Util_EnumCode(45, top), 0);
    }
}

TEST(TesselEnum, EveryTableMapsItsDomainOntoItsBlock) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    for (int t = 0; t < UTIL_ENUM_TABLES; ++t) {
        int32_t vt = -1, row = -1;
        ASSERT_EQ(DMLvalueTypeCode(s, Util_EnumValueType(t), &vt), 0) << t;
        DMLvalueTypeDesc(s, vt, &row);
        // The domain is a run of words starting at the row's offset: word 1 is its kind, word 2
        // the number of keywords, and the keywords follow from word 3.
        const int32_t* words = s.tables->domains + s.tables->valueTypes[row].domain;
        ASSERT_EQ(words[1], SEM_D_IDENTS) << t;
        const int32_t none = Util_EnumCode(t, 0);
        // Each block is 1000 wide and begins at the code for "no keyword". For the sides that is
        // 12000, so their keywords must fall within 12001 to 12999.
        EXPECT_EQ(none % 1000, 0) << t;
        std::set<int32_t> codes;
        for (int32_t i = 0; i < words[2]; ++i) {
            const int32_t code = Util_EnumCode(t, Util_SchemaHandle(s, words[3 + i]));
            EXPECT_GT(code, none) << t;
            EXPECT_LT(code, none + 1000) << t;
            codes.insert(code);
        }
        // A set drops repeats, so equal sizes mean that no two keywords of the table share a code.
        EXPECT_EQ(codes.size(), static_cast<size_t>(words[2])) << t;
    }
}

TEST(TesselEnum, EachNamedLookupReadsItsOwnTable) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // The position in this array is the table number passed to Util_EnumCode, so the order matters
    // and a new table's lookup belongs at its own index.
    int32_t (*const lookups[])(FdsValue) = {
        Util_SideCode,
        Util_TechnologyCode,
        Util_UnitsCode,
        Util_MountTypeCode,
        Util_RestrictionCode,
        Util_PinFunctionCode,
        Util_PlacementStatusCode,
        Util_FillModeCode,
        Util_LayerUsageCode,
        Util_PlaneTypeCode,
        Util_ColorRuleCode,
        Util_TextDisplayCode,
        Util_ShowFillCode,
        Util_ShowWidthCode,
        Util_LayerOrderCode,
        Util_PlotPolarityCode,
        Util_SpotShapeCode,
        Util_JustificationCode,
        Util_AreaSideCode,
        Util_ZoneLabelCode,
        Util_LineStyleCode,
        Util_BindCode,
        Util_MemberModeCode,
        Util_PowerModeCode,
        Util_CrossRuleCode,
        Util_CompSideCode,
        Util_SuppressPadCode,
        Util_DrillBasisCode,
        Util_BiasCode,
        Util_TermTypeCode,
        Util_NetworkPinCode,
        Util_LinearDimCode,
        Util_LeaderDimCode,
        Util_LeaderTypeCode,
        Util_DimTextCode,
        Util_ToleranceCode,
        Util_TextAlignCode,
        Util_ArrowCode,
        Util_DimPrefixCode,
        Util_QuadrantCode,
        Util_PrecisionCode,
        Util_DimStandardCode,
        Util_TestSideCode,
        Util_TrimStatusCode,
        Util_DesignStatusCode
    };
    // Catches a missing or surplus lookup at compile time. Two swapped entries get past it and are
    // left to the comparisons in the loop.
    static_assert(sizeof lookups / sizeof lookups[0] == UTIL_ENUM_TABLES);
    for (int t = 0; t < UTIL_ENUM_TABLES; ++t) {
        int32_t vt = -1, row = -1;
        DMLvalueTypeCode(s, Util_EnumValueType(t), &vt);
        DMLvalueTypeDesc(s, vt, &row);
        // Offset 3 skips the words ahead of the list and gives the domain's first keyword, which
        // is turned into a handle of the current pool.
        const FdsValue first = Util_SchemaHandle(s, s.tables->domains[s.tables->valueTypes[row].domain + 3]);
        EXPECT_EQ(lookups[t](first), Util_EnumCode(t, first)) << t;
        EXPECT_EQ(lookups[t](0), Util_EnumCode(t, 0)) << t;
    }
}

namespace {
// Does nothing with the text; the test needs only its address, to recognise the hook again.
void designTextSink(const char*, int) {}
} // namespace

TEST(TesselDesign, CollectingGivesTheTextHookBack) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const FdsValue top = loadDesign(replaced("(HZONE 8 ZONE_NUM)", "(HZONE 8 ZONE_NUM 5)"));
    const DmlTextHook before = Dml_SetTextHook(designTextSink);
    FdsValue errors = 0;
    EXPECT_EQ(Addr_ValidateForm(s, vorlax(), top, &errors), 1);
    // Setting a hook returns the one it replaces, so this single call shows that the sink was back
    // in place after collecting and also restores the hook from before the test.
    EXPECT_EQ(Dml_SetTextHook(before), designTextSink);
    Addr_FreeErrorList(s, errors);
}
