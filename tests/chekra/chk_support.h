#pragma once
// A small analysis database for the Chekra tests: a database with controller slots, made the
// default one, and the copper and acid-trap controllers entered into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chekra/chk_handle.h"

class ChkDatabase : public DBS_Database {
public:
    ChkDatabase() : DBS_Database(10, 4, 1) {}
    DBS_Database* GetDB() override { return this; }
};

class ChkProblems : public DBT_Reports {
public:
    void Report(DBT_Problem& problem) override { lines.push_back(problem.userMessage.GetText()); }
    std::vector<std::string> lines;
};

// Listens to a type's event: every (code, record) it is told.
class ChkListener : public SCC_EventNode<int> {
public:
    void OnEvent(int code, void* record) override { heard.push_back({code, Db_ToAddr(record)}); }
    std::vector<std::pair<int, DbAddr>> heard;
};

class ChkFixture : public ::testing::Test {
protected:
    ChkFixture() { SDB::SetDefaultDB(&db); }
    ~ChkFixture() override { SDB::SetDefaultDB(nullptr); }

    std::vector<std::string> integrity()
    {
        ChkProblems problems;
        DBT_IntegrityTest test(&problems);
        test.TestIntegrity();
        return problems.lines;
    }
    // The object list of the copper controller, as record addresses.
    std::vector<DbAddr> list() const
    {
        std::vector<DbAddr> out;
        for (auto* r = static_cast<DB_QUARN_Record*>(copper.OnGetFirstHeader()); r; r = r->GetNext())
            out.push_back(Db_ToAddr(r));
        return out;
    }
    DB_QUARN_Record* create() { return static_cast<DB_QUARN_Record*>(copper.OnCreateObject()); }

    ChkDatabase db;
    DBC_QUARN_CopperCtl copper{SDB_ScanType(1), SDB_DRCType(0), SDB_IOType(0), &db};
    DBC_QUARN_AcidTrapCtl traps{SDB_ScanType(1), SDB_DRCType(0), SDB_IOType(0), &db};
};
