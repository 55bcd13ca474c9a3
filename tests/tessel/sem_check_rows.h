#pragma once
// The planted-fault tables of the semantic check: the sound fixture in a format version with
// one-line edits, and the run of a table that expects exactly its message ids with the totals,
// its counts and its verdict.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tessel/dml_message.h"
#include "tessel/sem_check.h"
#include "tessel/sem_report.h"
#include "tessel_query.h"

using SemEdits = std::vector<std::pair<std::string, std::string>>;

// The sound fixture in a format version; below 5.0 without the members 5.0 brought in.
inline std::string Sem_TestDesign(int version, const SemEdits& edits) {
    std::string t = Tessel_FixtureText("checks.vlx");
    if (version < 5) {
        t = Tessel_Replaced(t, "    (DESIGNINFO (DESIGNTYPE STANDALONE) (DESIGNISSUE 1) (INTERFACEISSUE 1))\n", "");
        t = Tessel_Replaced(t, "    (SUBCIRCUITGROUP BLOCK)\n", "");
        t = Tessel_Replaced(t, " (COMPREF R1))\n    (MATRIX", ")\n    (MATRIX");
    }
    t = Tessel_Replaced(t, "(FORMAT VORLAX 5 0)", "(FORMAT VORLAX " + std::to_string(version) + " 0)");
    for (const auto& e : edits) t = Tessel_Replaced(t, e.first, e.second);
    return t;
}

struct SemRow {
    const char* fault;
    int version;
    SemEdits edits;
    std::vector<int32_t> ids;  // with the totals
    int32_t errors, warnings;
};

// An edit that puts a form among DESIGN's members, before its groups.
inline std::pair<std::string, std::string> Sem_InDesign(const std::string& form) {
    return {"    (GROUP PARTS)", "    " + form + "\n    (GROUP PARTS)"};
}

inline void Sem_ExpectRows(const std::vector<SemRow>& rows) {
    for (const SemRow& r : rows) {
        TesselDesignFixture f(Sem_TestDesign(r.version, r.edits));
        const int verdict = Sem_CheckDesign(f.q());
        EXPECT_EQ(Tessel_MessageIds(), r.ids) << r.fault;
        EXPECT_EQ(Sem_ErrorCount(f.q()), r.errors) << r.fault;
        EXPECT_EQ(Sem_WarningCount(f.q()), r.warnings) << r.fault;
        EXPECT_EQ(verdict, r.errors ? SEM_CHECK_FAILED : 0) << r.fault;
        for (int32_t id : r.ids) EXPECT_NE(Dml_MessageText(id), nullptr) << r.fault << " " << id;
    }
}

// The first message of a design with the edits: its id, severity and argument.
inline void Sem_ExpectFirstNamed(int version, const SemEdits& edits, int32_t id, int severity, const char* name) {
    TesselDesignFixture f(Sem_TestDesign(version, edits));
    Sem_CheckDesign(f.q());
    ASSERT_FALSE(Tessel_Messages().empty()) << id;
    const TesselMessage& m = Tessel_Messages()[0];
    EXPECT_EQ(m.id, id);
    EXPECT_EQ(m.severity, severity) << id;
    EXPECT_EQ(m.first, name) << id;
}
