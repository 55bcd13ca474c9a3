// Faults planted in the design with components, pins and nets: each gives exactly its messages,
// the location last, at the address of the form or entity it concerns.
#include <gtest/gtest.h>

#include "tessel_query.h"

TEST(TesselValidateNets, EachPlantedFaultGivesItsIdsAtItsAddress) {
    struct Row {
        const char* from;
        const char* to;
        std::vector<int32_t> ids;
        const char* address;
    } rows[] = {
        {"(LOCATION (SIDE TOP))", "(LOCATION (SIDE TOP)) (BOX (PT 0 0) (PT 1 1)) (BOX (PT 0 0) (PT 2 2))", {9770066, 9770064},
         "(VORLAX ([1]DESIGN (COMPONENT \"R1\" ([5]BOX ))))"},
        {"(COMPONENT R1 (NAME", "(COMPONENT C1 (NAME", {9770069, 9770064}, "(VORLAX ([1]DESIGN (COMPONENT \"C1\" )))"},
        {"(NETJOINS (COMPPINREF P2 (COMPREF C1)))", "(NETJOINS (COMPPINREF P2 (COMPREF C1) 7))", {9770065, 9770064},
         "(VORLAX ([1]DESIGN (NET \"VCC\" ([2]NETJOINS ([0]COMPPINREF [2]7 )))))"},
        {"(PLANETYPE SPLIT)", "(PLANETYPE HALF)", {9770053, 9770068, 9770064},
         "(VORLAX ([1]DESIGN (PLANE \"SPLITTOP\" ([1]PLANETYPE [0]HALF ))))"},
        {"(PROBE (COMPPINREF P2 (COMPREF C1)))", "(PROBE (COMPPINREF P2))", {9770067, 9770064},
         "(VORLAX ([1]DESIGN ([17]PROBE ([0]COMPPINREF ))))"},
        {"(SIGNAL VCC (NAME \"supply\"))", "(SIGNAL VCC)", {9770067, 9770064}, "(VORLAX ([1]DESIGN ([2]SIGNALLIST (SIGNAL \"VCC\" ))))"},
    };
    for (const Row& r : rows) {
        TesselPool pool;
        ReaderSession& s = Sem_GetSession();
        const std::string text = Tessel_Replaced(Tessel_FixtureText("nets.vlx"), r.from, r.to);
        FdsValue top = 0;
        ASSERT_EQ(Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 0) << r.to;
        EXPECT_EQ(Addr_ValidateForm(s, Tessel_TypeCode("VORLAX"), top, nullptr), 1) << r.to;
        EXPECT_EQ(Tessel_MessageIds(), r.ids) << r.to;
        ASSERT_FALSE(Tessel_Messages().empty());
        EXPECT_EQ(Tessel_Messages().back().first, r.address) << r.to;
        // Collected, the same fault is one ERROR entry located at the same address.
        FdsValue errors = 0;
        ASSERT_EQ(Addr_ValidateForm(s, Tessel_TypeCode("VORLAX"), top, &errors), 1);
        const TesselErrorEntry e = Tessel_OnlyErrorEntry(s, errors);
        EXPECT_NE(e.entry, 0u) << r.to;
        EXPECT_EQ(e.address, r.address);
        EXPECT_EQ(e.texts, static_cast<int32_t>(r.ids.size()) - 1) << r.to;
        Addr_FreeErrorList(s, errors);
    }
}

// Repeated names of several named types in one form, and inside one of the repeated forms: each
// type's repeats are reported in the schema's order of the types (not the text's; the first named
// type of the schema among them), three of a name as one report of 3, then the forms inside, each
// at its first form of the name.
TEST(TesselValidateNets, RepeatedNamesOfSeveralTypesReportInTheSchemasOrder) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    std::string text = Tessel_FixtureText("nets.vlx");
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"(COMPONENT R1 (NAME", "(COMPONENT C1 (NAME"},
             {"(NET VCC (SIGNALREF VCC)", "(NET GND (SIGNALREF VCC)"},
             {"(PART RES (NAME", "(PART CAP (NAME"},
             {"(COMPPIN P2 (ID 2) (ATTRIBUTE", "(COMPPIN P1 (ID 2) (ATTRIBUTE"},
             {"(PROBE (COMPPINREF", "(ANNOFIG OUTLINE (LAYERREF TOP) (FILLEDFIGURE (CIRCLE 5000 (PT 0 0)))) "
                                    "(ANNOFIG OUTLINE (LAYERREF BOTTOM) (FILLEDFIGURE (CIRCLE 10 (PT 0 0)))) (PROBE (COMPPINREF"},
             {"(CATEGORY PASSIVE (NAME \"passive parts\"))", "(CATEGORY PASSIVE (NAME \"passive parts\")) (CATEGORY PASSIVE (NAME \"again\")) (CATEGORY PASSIVE (NAME \"thrice\"))"}})
        text = Tessel_Replaced(text, from, to);
    FdsValue top = 0;
    ASSERT_EQ(Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 0);
    EXPECT_EQ(Addr_ValidateForm(s, Tessel_TypeCode("VORLAX"), top, nullptr), 1);
    std::vector<std::string> said;
    for (const TesselMessage& m : Tessel_Messages()) said.push_back(std::to_string(m.id) + " " + m.argument + " | " + m.first);
    const std::vector<std::string> expected{
        "9770069  | 2", "9770064  | (VORLAX ([1]DESIGN (ANNOFIG \"OUTLINE\" )))",
        "9770069  | 3", "9770064  | (VORLAX ([1]DESIGN (CATEGORY \"PASSIVE\" )))",
        "9770069  | 2", "9770064  | (VORLAX ([1]DESIGN (COMPONENT \"C1\" )))",
        "9770069  | 2", "9770064  | (VORLAX ([1]DESIGN (NET \"GND\" )))",
        "9770069  | 2", "9770064  | (VORLAX ([1]DESIGN (PART \"CAP\" )))",
        "9770069  | 2", "9770064  | (VORLAX ([1]DESIGN (COMPONENT \"C1\" (COMPPIN \"P1\" ))))",
    };
    EXPECT_EQ(said, expected);
}

// Tables that name no form type leave the unique-name check nothing to look for: the design with
// two components of one name, refused under the schema's own tables, validates clean under them.
TEST(TesselValidateNets, TablesNamingNoFormTypeCheckNoNames) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const std::string text = Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(COMPONENT R1 (NAME", "(COMPONENT C1 (NAME");
    FdsValue top = 0;
    ASSERT_EQ(Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top), 0);
    ASSERT_EQ(Addr_ValidateForm(s, Tessel_TypeCode("VORLAX"), top, nullptr), 1);
    ASSERT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{9770069, 9770064}));
    std::vector<SemFormTypeDesc> rows(s.tables->formTypes, s.tables->formTypes + s.tables->formTypeCount);
    for (SemFormTypeDesc& row : rows) row.nameClass = SEM_NOT_NAMED;
    SemSchemaTables unnamed = *s.tables;
    unnamed.formTypes = rows.data();
    ReaderSession other = s;
    other.tables = &unnamed;
    Tessel_Messages().clear();
    EXPECT_EQ(Addr_ValidateForm(other, Tessel_TypeCode("VORLAX"), top, nullptr), 0);
    EXPECT_TRUE(Tessel_MessageIds().empty());
}
