// The schema tables keep the listing's rows (codes are rows), the session indexes them in the
// current pool, and the checks of values against descriptors and domains give their ids.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tessel/dml_check.h"
#include "tessel/sem_schema.h"
#include "tessel_messages.h"

namespace {

// The status of the create call is dropped. v starts at 0, so a call that writes nothing hands
// back 0, which is also the value that DMLcheckForm takes as no form in the mode table below.
FdsValue schIdent(const char* t) {
    FdsValue v = 0;
    FDSidentCreate(t, &v);
    return v;
}

FdsValue schInt(int32_t n) {
    FdsValue v = 0;
    FDSintCreate(n, &v);
    return v;
}

FdsValue schReal(double d) {
    FdsValue v = 0;
    FDSrealCreate(d, &v);
    return v;
}

// Asks the shared session of the current pool, so a TesselPool has to be alive. Tables set on a
// copied session do not show here. An unknown name gives -1.
int32_t schCode(const char* name) {
    int32_t c = -1;
    DMLformTypeCode(Sem_GetSession(), name, &c);
    return c;
}

} // namespace

TEST(TesselSchema, TablesHoldEveryRowOfTheListing) {
    const SemSchemaTables& t = Sem_SchemaTables();
    EXPECT_EQ(t.formTypeCount, 648);
    EXPECT_EQ(t.valueTypeCount, 317);
    EXPECT_EQ(t.identifierCount, 219);
    EXPECT_EQ(t.domainCount, 74);
    EXPECT_EQ(t.domainWords, 453);
    EXPECT_EQ(t.choiceCount, 18);
    EXPECT_EQ(t.choiceRowCount, 81);
    // Both arrays run over the four attribute kinds. For kind 1 there are 16 rows in 16 form
    // types, while for kind 0 there are 1034 rows spread over 530 form types.
    const int32_t rows[] = {1034, 16, 384, 212}, users[] = {530, 16, 91, 108};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t.attributeCount[k], rows[k]);
        EXPECT_EQ(t.formTypesUsing[k], users[k]);
    }
    int named = 0;
    // The comparison adds 1 or 0. The total of 58 has to agree with the size of DMLnamedFormTypes,
    // which the lookup test checks on the session's side.
    for (int32_t i = 0; i < t.formTypeCount; ++i) named += t.formTypes[i].nameClass == SEM_NAMED;
    EXPECT_EQ(named, 58);
}

TEST(TesselSchema, CodesFollowRowsNotNames) {
    const SemSchemaTables& t = Sem_SchemaTables();
    EXPECT_STREQ(t.formTypes[0].name, "ACIDTRAP");
    EXPECT_STREQ(t.formTypes[0x89].name, "DESIGN");
    EXPECT_STREQ(t.formTypes[0xBB].name, "ERROR");
    // 0x287 is 647, the last of the 648 rows, so together with row 0 this pins both ends of the
    // table.
    EXPECT_STREQ(t.formTypes[0x287].name, "ZPOSITION");
    // VORLAX stands at row 64, before DESIGN at row 137, so the rows are not in alphabetical order
    // and a search that assumed it would miss names. The same text is also identifier 38: a name
    // has a code only within one table.
    EXPECT_STREQ(t.formTypes[64].name, "VORLAX");
    EXPECT_STREQ(t.identifiers[193], "TOP");
    EXPECT_STREQ(t.identifiers[38], "VORLAX");
    // SIDEVAL is an identifier set of TOP and BOTTOM at its domain offset.
    const SemValueTypeDesc& side = t.valueTypes[253];
    EXPECT_STREQ(side.name, "SIDEVAL");
    EXPECT_EQ(side.domain, 369);
    // The words of an identifier domain are the code of its own value type, the kind, the number
    // of identifiers, and then their codes. The count of 2 makes this one five words long, from
    // offset 369 to 373.
    const int32_t want[] = {SEM_VALUE_TYPE + 253, SEM_D_IDENTS, 2, SEM_IDENT + 193, SEM_IDENT + 25};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.domains[369 + i], want[i]);
    // A form type without attributes marks each kind's first row.
    const SemFormTypeDesc& active = t.formTypes[1];
    EXPECT_STREQ(active.name, "ACTIVE");
    // The marks are negative and differ by kind, so first may be used as an index only once count
    // is known to be above 0.
    const int32_t marks[] = {-32, -35, -34, -33};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(active.first[k], marks[k]);
        EXPECT_EQ(active.count[k], 0);
    }
}

TEST(TesselSchema, DescriptorsResolveFormsChoicesAndValueTypes) {
    const SemSchemaTables& t = Sem_SchemaTables();
    // ARC: Required E POSNVAL.
    const SemFormTypeDesc& arc = t.formTypes[26];
    ASSERT_STREQ(arc.name, "ARC");
    ASSERT_EQ(arc.count[0], 2);
    // first[k] is a row of attributes[k], and the form type's further attributes of that kind
    // follow it directly, so the second one is read at first + 1.
    const SemAttrDesc& e = t.attributes[0][arc.first[0]];
    EXPECT_EQ(e.kind, SEM_K_FORM);
    // References hold codes, not rows. The base of the table has to come off before the value can
    // index formTypes.
    EXPECT_STREQ(t.formTypes[e.reference - SEM_FORM_TYPE].name, "E");
    EXPECT_EQ(e.valueType, SEM_NO_VALUE_TYPE);
    const SemAttrDesc& pos = t.attributes[0][arc.first[0] + 1];
    EXPECT_EQ(pos.kind, SEM_K_POINT);
    EXPECT_STREQ(t.valueTypes[pos.valueType - SEM_VALUE_TYPE].name, "POSNVAL");
    // CHARACTER's CHARDEFN is a choice of an integer and an MBC form.
    const SemAttrDesc& ch = t.attributes[0][t.formTypes[71].first[0]];
    EXPECT_EQ(ch.kind, SEM_K_CHOICE);
    // The alternatives lie side by side in choiceRows: with reference 2 and two alternatives, the
    // rows read below are 2 and 3.
    EXPECT_EQ(ch.reference, 2);
    EXPECT_EQ(ch.alternatives, 2);
    EXPECT_EQ(t.choiceRows[2].kind, SEM_K_INT);
    // For a plain kind such as an integer the reference is a place in the domain words, not a
    // code, so no base is taken off. This domain is what makes 256 a misfit in the choice test
    // further down.
    EXPECT_EQ(t.choiceRows[2].reference, 39);
    EXPECT_STREQ(t.formTypes[t.choiceRows[3].reference - SEM_FORM_TYPE].name, "MBC");
    // Every form descriptor names a form type.
    for (int k = 0; k < 4; ++k)
        for (int32_t i = 0; i < t.attributeCount[k]; ++i)
            if (t.attributes[k][i].kind == SEM_K_FORM) {
                const int32_t row = t.attributes[k][i].reference - SEM_FORM_TYPE;
                // An assertion rather than an expectation, so that the first bad row ends the
                // test. Both ends are checked because a reference of another table would give a
                // row far outside formTypes.
                ASSERT_TRUE(row >= 0 && row < t.formTypeCount);
            }
}

TEST(TesselSession, LookupsByNameKeyAndHandleInTheCurrentPool) {
    // The pool has to come before the session is fetched, because the session's keys and handles
    // belong to whichever pool is current at that moment.
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    ASSERT_EQ(s.keys.size(), 648u);
    // 0x1000089 is SEM_FORM_TYPE plus row 0x89. Written out in full, it also pins the base and not
    // just the row.
    EXPECT_EQ(schCode("DESIGN"), 0x1000089);
    EXPECT_EQ(schCode("ERROR"), 0x10000BB);
    EXPECT_EQ(schCode("NOSUCH"), -1);
    int32_t c = 0;
    EXPECT_EQ(DMLkeyFormType(s, FDSkeyFind("LAYER"), &c), 0);
    EXPECT_STREQ(Util_SchemaName(s, c), "LAYER");
    EXPECT_EQ(DMLidentHandleCode(s, schIdent("TOP"), &c), 0);
    EXPECT_EQ(c, SEM_IDENT + 193);
    EXPECT_EQ(Util_SchemaHandle(s, SEM_IDENT + 193), schIdent("TOP"));
    // schIdent makes the identifier in the pool, so the handle itself is valid. The lookup still
    // answers 1 and sets the code to -1, because no schema row owns that handle.
    EXPECT_EQ(DMLidentHandleCode(s, schIdent("NOT_A_KEYWORD"), &c), 1);
    EXPECT_EQ(c, -1);
    uint16_t stray = 0;
    FDSkeyCreate("STRAYKEY", &stray);
    EXPECT_EQ(DMLkeyFormType(s, stray, &c), 1);
    // Both variants refuse the stray key, but only the checked one reports it: after the two calls
    // the list holds a single id.
    EXPECT_EQ(DMLkeyFormTypeChecked(s, stray, &c), 1);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770006});
    int32_t vt = 0;
    EXPECT_EQ(DMLvalueTypeCode(s, "SIDEVAL", &vt), 0);
    EXPECT_EQ(vt, 0x20000FD);
    EXPECT_EQ(DMLvalueTypeDesc(s, SEM_FORM_TYPE + 1, &vt), 1);  // a code of another table
    EXPECT_EQ(DMLformTypeDesc(s, SEM_FORM_TYPE + 648, &vt), 1);  // one row beyond
    // Bounds are numbers without a name, so their codes give a null pointer, which a caller has to
    // test before printing.
    EXPECT_EQ(Util_SchemaName(s, SEM_BOUND + 1), nullptr);
    EXPECT_EQ(DMLnamedFormTypes(s).size(), 58u);
}

TEST(TesselSession, ANewPoolAtAnOldAddressGetsItsOwnKeys) {
    uint16_t first;
    {
        TesselPool pool;
        // This key is made before the session is fetched, so it takes a place ahead of the
        // schema's keys. The second pool has no such key, and key numbers carried over from the
        // first would point at other names.
        FDSkeyCreate("ZZ_FIRST", &first);
        EXPECT_NE(Sem_GetSession().keys[0], FDS_NOKEY);
    }
    TesselPool again;
    ReaderSession& s = Sem_GetSession();
    // The new pool has the same name and may get the address of the one just killed. The serial is
    // what tells them apart.
    EXPECT_EQ(s.poolSerial, Fds_CurrentPool()->serial);
    // Compares the text behind the key, since the numbers may differ between pools. Rows 0, 137
    // and 647 are the first, DESIGN's and the last.
    for (int32_t row : {0, 137, 647}) EXPECT_STREQ(FDSkeyGetPtrValue(s.keys[row]), s.tables->formTypes[row].name);
}

TEST(TesselChecks, FormChecksByMode) {
    TesselPool pool;
    FdsValue layer;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "LAYER", &layer), 0);
    const uint16_t net = FDSkeyFind("NET"), lay = FdsFormKey(layer);
    struct Row {
        FdsValue value;
        int mode;
        uint16_t key;
        int rc;
        std::vector<int32_t> ids;
    } rows[] = {
        {0, DML_ZERO_OR_FORM, 0, 0, {}},        {0, DML_FORM, 0, 1, {9770003}},
        {schInt(3), DML_ZERO_OR_FORM, 0, 1, {9770002}}, {layer, DML_FORM_OF, lay, 0, {}},
        {layer, DML_FORM_OF, net, 1, {9770007}},
    };
    for (const Row& r : rows) {
        // Messages pile up over calls, so without this a row would also see the ids of the rows
        // before it.
        Tessel_Messages().clear();
        // An integer is refused even where zero is allowed: 3 gives 9770002, while 0 passes in
        // that mode and gives 9770003 in DML_FORM. The key decides only in the DML_FORM_OF rows,
        // where the same layer passes against its own key and fails against NET's.
        EXPECT_EQ(DMLcheckForm(r.value, r.mode, 1, &r.key), r.rc);
        EXPECT_EQ(Tessel_MessageIds(), r.ids);
    }
}

TEST(TesselChecks, KindsAndDomainsAtTheirThresholds) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const SemAttrDesc realDesc{SEM_K_REAL, SEM_NO_DOMAIN, -53, SEM_NO_VALUE_TYPE, 0};
    const SemAttrDesc intDesc{SEM_K_INT, SEM_NO_DOMAIN, -53, SEM_NO_VALUE_TYPE, 0};
    // An integer fits a real descriptor, but a real does not fit an integer one. The list of
    // exactly one id after both calls shows that the fitting check reported nothing.
    EXPECT_EQ(DMLcheckType(s, realDesc, schInt(4), 0, DML_WITH_DOMAIN), DML_FITS);
    EXPECT_EQ(DMLcheckType(s, intDesc, schReal(4.5), 1, DML_WITH_DOMAIN), DML_MISFIT);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770052});
    EXPECT_EQ(DMLtypeName(s, intDesc), "integerToken");
    // TSMON: 1 to 12 inclusive, at offset 410.
    struct Row {
        FdsValue v;
        int rc;
    } rows[] = {{schInt(0), DML_MISFIT}, {schInt(1), DML_FITS}, {schInt(12), DML_FITS},
                {schReal(12.5), DML_MISFIT}, {schInt(13), DML_MISFIT}};
    for (const Row& r : rows) {
        Tessel_Messages().clear();
        EXPECT_EQ(DMLcheckDomain(s, 410, r.v, 1), r.rc);
        EXPECT_EQ(Tessel_MessageIds(), r.rc == DML_FITS ? std::vector<int32_t>{} : std::vector<int32_t>{9770063});
    }
    // AREAVAL: at least 0.
    EXPECT_EQ(DMLcheckDomain(s, 7, schInt(0), 1), DML_FITS);
    // Drops the id that the last row, 13, left behind. The fitting check of 0 in between added
    // none.
    Tessel_Messages().clear();
    EXPECT_EQ(DMLcheckDomain(s, 7, schInt(-1), 1), DML_MISFIT);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770059});
    // SIDEVAL: TOP or BOTTOM.
    Tessel_Messages().clear();
    EXPECT_EQ(DMLcheckDomain(s, 369, schIdent("BOTTOM"), 1), DML_FITS);
    // TOP_AREA begins with the permitted TOP, so it would slip through if only the start of the
    // text were compared.
    EXPECT_EQ(DMLcheckDomain(s, 369, schIdent("TOP_AREA"), 1), DML_MISFIT);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770053});
}

TEST(TesselChecks, ChoiceTriesEachAlternative) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const SemAttrDesc& ch = s.tables->attributes[0][s.tables->formTypes[71].first[0]];
    FdsValue mbc, net;
    FDSformCreate(0, FDS_NOKEY, "MBC", &mbc);
    FDSformCreate(0, FDS_NOKEY, "NET", &net);
    EXPECT_EQ(DMLcheckType(s, ch, schInt(65), 1, DML_WITH_DOMAIN), DML_FITS);
    EXPECT_EQ(DMLcheckType(s, ch, mbc, 1, DML_WITH_DOMAIN), DML_FITS);
    // The MBC form does not fit the integer alternative, yet nothing is reported. A failed
    // alternative stays silent as long as another one fits.
    EXPECT_TRUE(Tessel_Messages().empty());
    EXPECT_EQ(DMLcheckType(s, ch, schInt(256), 1, DML_WITH_DOMAIN), DML_MISFIT);
    // The same 256 fits by kind alone, so it was the integer's domain that refused it in the call
    // before.
    EXPECT_EQ(DMLcheckType(s, ch, schInt(256), 1, DML_KIND_ONLY), DML_FITS);
    EXPECT_EQ(DMLcheckType(s, ch, net, 1, DML_WITH_DOMAIN), DML_MISFIT);
    // One id for 256 and one for the NET form: a misfit is reported once for the whole choice and
    // not once per alternative. The outer parentheses keep the preprocessor from splitting the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770051, 9770051}));
}

TEST(TesselChecks, DetachLeavesRequiredPositionsAlone) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    FdsValue arc, e, note;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "ARC", &arc), 0);
    ASSERT_EQ(FDSformCreateChild(arc, FDS_LAST, FDS_NOKEY, "E", &e), 0);
    FdsValue at;
    // With E first and the point second, the arc holds just what its descriptor requires. The
    // comment added next is the one child that may go.
    ASSERT_EQ(FDSpointAdd(arc, FDS_LAST, 1, 2, &at), 0);
    ASSERT_EQ(FDSformCreateChild(arc, FDS_LAST, FDS_NOKEY, "COMMENT", &note), 0);
    EXPECT_EQ(DMLdetach(s, arc), 0);  // no owner: nothing to do
    EXPECT_EQ(DMLdetach(s, e), 1);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770013, 9770015}));
    // A refused detach leaves the tree as it was, so E still has its owner after the two messages.
    EXPECT_EQ(FDSformGetOwner(e), arc);
    EXPECT_EQ(DMLdetach(s, note), 0);
    EXPECT_EQ(FDSformGetCount(arc), 2);
    EXPECT_EQ(FDSformGetOwner(note), 0u);
}

TEST(TesselSession, FirstRowsAndBisection) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    int32_t row = -1;
    // The bare base of a table is a valid code, that of row 0, and must not be read as no code at
    // all.
    EXPECT_EQ(DMLvalueTypeDesc(s, SEM_VALUE_TYPE, &row), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(DMLformTypeDesc(s, SEM_FORM_TYPE, &row), 0);
    EXPECT_EQ(row, 0);
    const char* text = nullptr;
    EXPECT_EQ(DMLidentName(s, SEM_IDENT, &text), 0);
    EXPECT_STREQ(text, "ALIGN_HORIZONTAL");
    // There are 219 identifiers, so the last code is the base plus 218, which ZONE_NUM has below.
    // This one is the first beyond the table.
    EXPECT_EQ(DMLidentName(s, SEM_IDENT + 219, &text), 1);
    int32_t c = 0;
    EXPECT_EQ(DMLidentCode(s, "ZONE_NUM", &c), 0);
    EXPECT_EQ(c, SEM_IDENT + 218);
    double bound = 0;
    EXPECT_EQ(DMLrangeBounds(s, SEM_BOUND + 9, &bound), 0);
    EXPECT_EQ(bound, 2099);
    // DMLrangeCode goes the other way from DMLrangeBounds, from a number to the code of its bound.
    // 359 is found at row 7, while 5 is no bound and gives status 1.
    EXPECT_EQ(DMLrangeCode(s, 359, &c), 0);
    EXPECT_EQ(c, SEM_BOUND + 7);
    EXPECT_EQ(DMLrangeCode(s, 5, &c), 1);
    const int32_t sorted[] = {2, 3, 5, 7, 11, 13, 17, 19, 23};
    const auto cmp = [](const void* a, const void* b) {
        const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
        // Compares instead of subtracting, so that no pair of values can overflow.
        return x < y ? -1 : x > y ? 1 : 0;
    };
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Fds_Bsearch(sorted, 9, sizeof(int32_t), &sorted[i], cmp), i);
    // The absent values lie below the first element, in two gaps and above the last, so the search
    // has to stop at either end as well as in the middle.
    for (int32_t absent : {1, 4, 12, 24}) EXPECT_EQ(Fds_Bsearch(sorted, 9, sizeof(int32_t), &absent, cmp), -1);
    // An even number of words beside the nine integers above, so halving meets both cases.
    const char* const words[] = {"A", "B", "D", "E"};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Fds_BsearchStrings(words, 4, words[i], strcmp), i);
    EXPECT_EQ(Fds_BsearchStrings(words, 4, "C", strcmp), -1);
}

// Every name of the schema's form types, value types and identifiers finds the first row of that
// name, as a search from the first row finds it, and names next to them (a letter more or less, in
// lower case, empty, none) find nothing.
TEST(TesselSession, NameLookupsAgreeWithASearchOfEveryRow) {
    TesselPool pool;
    const ReaderSession& s = Sem_GetSession();
    const SemSchemaTables& t = *s.tables;
    // Lets one loop serve the three tables. The name lambdas capture nothing, which is what allows
    // them to be held as plain function pointers.
    struct Table {
        int32_t count;
        const char* (*name)(const SemSchemaTables&, int32_t);
        int (*lookup)(const ReaderSession&, const char*, int32_t*);
        int32_t base;
    } tables[] = {
        {t.formTypeCount, [](const SemSchemaTables& x, int32_t r) { return x.formTypes[r].name; }, DMLformTypeCode, SEM_FORM_TYPE},
        {t.valueTypeCount, [](const SemSchemaTables& x, int32_t r) { return x.valueTypes[r].name; }, DMLvalueTypeCode, SEM_VALUE_TYPE},
        {t.identifierCount, [](const SemSchemaTables& x, int32_t r) { return x.identifiers[r]; }, DMLidentCode, SEM_IDENT},
    };
    for (const Table& table : tables) {
        ASSERT_GT(table.count, 0);
        // The reference answer, found by walking from row 0. Where a name occurs twice, the lower
        // row wins, and the session's lookup has to agree with that.
        const auto plain = [&](const std::string& text) {
            for (int32_t row = 0; row < table.count; ++row)
                if (text == table.name(t, row)) return table.base + row;
            return -1;
        };
        for (int32_t row = 0; row < table.count; ++row) {
            const std::string name = table.name(t, row);
            std::string lower = name;
            // tolower is undefined for a negative char, hence the detour through unsigned char.
            for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            for (const std::string& text : {name, name + "X", name.substr(0, name.size() - 1), lower}) {
                // 7 is neither a code of these tables nor the -1 of a miss, so a lookup that
                // leaves the code unwritten is noticed.
                int32_t code = 7;
                // The variants are not assumed to be unknown. A name cut by a letter may itself be
                // a row, and then that row is the right answer.
                const int32_t want = plain(text);
                EXPECT_EQ(table.lookup(s, text.c_str(), &code), want < 0 ? 1 : 0) << text;
                EXPECT_EQ(code, want) << text;
            }
        }
        int32_t code = 7;
        EXPECT_EQ(table.lookup(s, "", &code), 1);
        EXPECT_EQ(code, -1);
        code = 7;
        EXPECT_EQ(table.lookup(s, nullptr, &code), 1);
        EXPECT_EQ(code, -1);
    }
}

// A name asked for again at the same address answers by what the text there is now, and tables
// set anew answer by their own rows, not by what the old ones answered.
TEST(TesselSession, NameLookupsFollowTheTextAndTheTables) {
    TesselPool pool;
    // A copy and not a reference: the tables are exchanged below, and the shared session must keep
    // its own.
    ReaderSession session = Sem_GetSession();
    struct Row {
        const char* text;
        int (*lookup)(const ReaderSession&, const char*, int32_t*);
        int32_t code;
    } rows[] = {
        {"DESIGN", DMLformTypeCode, SEM_FORM_TYPE + 0x89}, {"ERROR", DMLformTypeCode, SEM_FORM_TYPE + 0xBB},
        {"DESIGNX", DMLformTypeCode, -1},                  {"DESIGN", DMLformTypeCode, SEM_FORM_TYPE + 0x89},
        {"SIDEVAL", DMLvalueTypeCode, SEM_VALUE_TYPE + 253}, {"SIDEVA", DMLvalueTypeCode, -1},
        {"TOP", DMLidentCode, SEM_IDENT + 193},            {"VORLAX", DMLidentCode, SEM_IDENT + 38},
        {"TOP", DMLidentCode, SEM_IDENT + 193},            {"", DMLidentCode, -1},
    };
    char text[16];
    for (const Row& r : rows) {
        // Each text goes into the same buffer, so the address stays while the content changes.
        // DESIGN, DESIGNX and DESIGN again would get wrong answers if the address alone were
        // compared.
        strcpy(text, r.text);
        for (int again = 0; again < 2; ++again) {
            int32_t code = 7;
            EXPECT_EQ(r.lookup(session, text, &code), r.code < 0 ? 1 : 0) << r.text;
            EXPECT_EQ(code, r.code) << r.text;
        }
    }
    const char* const design = "DESIGN";
    EXPECT_EQ(schCode(design), SEM_FORM_TYPE + 0x89);
    int32_t code = -1;
    ASSERT_EQ(DMLformTypeCode(session, design, &code), 0);
    EXPECT_EQ(code, SEM_FORM_TYPE + 0x89);
    // Copies the struct but not the arrays it points to. Only formTypes is redirected to the
    // vector, which therefore has to outlive the lookups made through this session.
    SemSchemaTables tables = *session.tables;
    std::vector<SemFormTypeDesc> types(tables.formTypes, tables.formTypes + tables.formTypeCount);
    // DESIGN moves to row 0 and ACIDTRAP to row 0x89, so an answer left over from the old tables
    // would show up as the wrong code.
    std::swap(types[0], types[0x89]);
    tables.formTypes = types.data();
    Sem_SetTables(session, &tables);
    ASSERT_EQ(DMLformTypeCode(session, design, &code), 0);
    EXPECT_EQ(code, SEM_FORM_TYPE + 0);
    ASSERT_EQ(DMLformTypeCode(session, "ACIDTRAP", &code), 0);
    EXPECT_EQ(code, SEM_FORM_TYPE + 0x89);
}

// Every range kind at its thresholds, over a domain table of one domain per kind.
TEST(TesselChecks, EveryRangeKindAtItsBounds) {
    TesselPool pool;
    ReaderSession session = Sem_GetSession();
    SemSchemaTables tables = *session.tables;
    const double bounds[] = {10, 20};
    const int32_t kinds[] = {SEM_D_EQ, SEM_D_GT, SEM_D_LT, SEM_D_GE, SEM_D_LE, SEM_D_OPEN, SEM_D_LEFT_OPEN, SEM_D_RIGHT_OPEN, SEM_D_CLOSED};
    std::vector<int32_t> words;
    // Four words to a domain, so the domain of kind k starts at word k * 4 and the last one at 32.
    // Kinds with a single limit use the first bound, 10, and leave the second unread in their
    // verdicts.
    for (int32_t kind : kinds) words.insert(words.end(), {SEM_VALUE_TYPE, kind, SEM_BOUND, SEM_BOUND + 1});
    tables.bounds = bounds;
    tables.boundCount = 2;
    // Taken only after the vector is filled, since a later insert could move its storage.
    tables.domains = words.data();
    tables.domainWords = static_cast<int32_t>(words.size());
    Sem_SetTables(session, &tables);
    // Passes for 5, 10, 15, 20, 25 by kind, and the message otherwise.
    struct Row {
        const char* passes;
        int32_t id;
    } rows[] = {{".x...", 9770055}, {"..xxx", 9770058}, {"x....", 9770056}, {".xxxx", 9770059}, {"xx...", 9770057},
                {"..x..", 9770060}, {"..xx.", 9770061}, {".xx..", 9770062}, {".xxx.", 9770063}};
    for (int k = 0; k < 9; ++k) {
        for (int i = 0; i < 5; ++i) {
            Tessel_Messages().clear();
            const bool pass = rows[k].passes[i] == 'x';
            // For k = 6 and i = 1 this checks the value 10 against the domain at word 24. The left
            // end is open, the pattern has a dot there, and 9770061 is expected.
            EXPECT_EQ(DMLcheckDomain(session, k * 4, schInt(5 + 5 * i), 1), pass ? DML_FITS : DML_MISFIT) << k << " " << i;
            EXPECT_EQ(Tessel_MessageIds(), pass ? std::vector<int32_t>{} : std::vector<int32_t>{rows[k].id}) << k << " " << i;
        }
    }
}

// Going back and forth between pools whose keys differ (one has keys of its own made before the
// schema's): each time the session's keys and handles are those of the current pool, also for more
// pools than the session keeps, and a pool made after one was killed gets its own.
TEST(TesselSession, KeysFollowThePoolAcrossSwitchesAndKills) {
    TesselPool pool;
    // Checks both directions for every row: the key or handle leads to the schema's text, and
    // looking it up gives back the code of the same row. The size is compared first because the
    // loop indexes keys by row.
    const auto agrees = [](const ReaderSession& s) {
        const SemSchemaTables& t = *s.tables;
        if (s.keys.size() != static_cast<size_t>(t.formTypeCount)) return false;
        for (int32_t row = 0; row < t.formTypeCount; ++row) {
            const char* name = FDSkeyGetPtrValue(s.keys[static_cast<size_t>(row)]);
            int32_t code = -1;
            if (!name || strcmp(name, t.formTypes[row].name) != 0 || DMLkeyFormType(s, s.keys[static_cast<size_t>(row)], &code) ||
                code != SEM_FORM_TYPE + row)
                return false;
        }
        for (int32_t row = 0; row < t.identifierCount; ++row) {
            int32_t code = -1;
            if (FDSidentFind(t.identifiers[row]) != s.identHandles[static_cast<size_t>(row)] ||
                DMLidentHandleCode(s, s.identHandles[static_cast<size_t>(row)], &code) || code != SEM_IDENT + row)
                return false;
        }
        return true;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) {
        names.push_back("switch" + std::to_string(i));
        FDSnew(names.back().c_str());
        // Keys and texts of its own first, a different number in each pool, and in some a
        // keyword and an identifier of the schema's far rows before its first ones.
        if (i % 2) {
            uint16_t key = 0;
            FdsValue v = 0;
            FDSkeyCreate("VORLAX", &key);
            FDSidentCreate("ZONE_NUM", &v);
        }
        // Pool 0 gets no keys of its own and pool 6 gets eighteen, so one row's key has different
        // numbers in different pools.
        for (int k = 0; k < i * 3; ++k) {
            uint16_t key = 0;
            FdsValue v = 0;
            FDSkeyCreate(("OWN" + std::to_string(k)).c_str(), &key);
            FDSidentCreate(("own" + std::to_string(k)).c_str(), &v);
        }
        ASSERT_TRUE(agrees(Sem_GetSession())) << i;
    }
    for (int round = 0; round < 3; ++round)
        for (int i : {0, 6, 1, 6, 5, 2, 0}) {
            FDSset(nullptr, names[static_cast<size_t>(i)].c_str());
            ASSERT_TRUE(agrees(Sem_GetSession())) << round << " " << i;
        }
    FDSkill(nullptr, names[6].c_str());
    // The same name again, but without the eighteen keys the killed pool had. Keys remembered for
    // the old pool would be wrong here.
    FDSnew(names[6].c_str());
    EXPECT_TRUE(agrees(Sem_GetSession()));
    for (const std::string& n : names) FDSkill(nullptr, n.c_str());
    // The loop above killed the seven switched pools, so the outer one has to be made current
    // before the session is fetched again.
    FDSset(pool.pool(), nullptr);
    EXPECT_TRUE(agrees(Sem_GetSession()));
    EXPECT_LE(Sem_GetSession().keptPools.size(), SEM_KEPT_POOLS);
    // Freed, the session has no tables, kept or current, until they are built again.
    ReaderSession& s = Sem_GetSession();
    Addr_FreeSessionTables(s);
    EXPECT_FALSE(s.built);
    EXPECT_TRUE(s.keys.empty());
    EXPECT_TRUE(s.keptPools.empty());
    ASSERT_EQ(Addr_BuildSessionTables(s), 0);
    EXPECT_TRUE(agrees(s));
}

TEST(TesselSession, SecondFetchAndInitAfterRebindChangeNothing) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    // A copy, because the session is changed in place and a reference would compare the keys with
    // themselves.
    const std::vector<uint16_t> keys = s.keys;
    EXPECT_EQ(&Sem_GetSession(), &s);
    EXPECT_EQ(Addr_InitSession(s), 0);
    EXPECT_EQ(s.keys, keys);
    // Rebinding within the same pool has to arrive at the same key numbers and leave the session
    // marked as bound.
    ASSERT_EQ(Addr_RebindSession(s), 0);
    EXPECT_EQ(s.keys, keys);
    EXPECT_TRUE(s.bound);
}
