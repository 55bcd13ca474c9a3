#include "geodra/sdb/sdb_database.h"

#include "platform/kerlib/ker_assert.h"

DBS_Database* SDB::default_db = nullptr;
DBS_Database* SDB::prime_db = nullptr;

DBS_Database::DBS_Database() = default;

DBS_Database::~DBS_Database()
{
    if (SDB::default_db == this)
        SDB::default_db = nullptr;
    if (SDB::prime_db == this)
        SDB::prime_db = nullptr;
}

void DBS_Database::SetDBModified(int on)
{
    modified_ = on;
    OnSetDBModified(on);
}

void DBS_Database::RemoveSketch(DBD_GeomHdr*)
{
    SSM_AssertFailed("Sketch lists are not available", "sdb/SDB_Database", __LINE__, 2);
}

void SDB::SetDefaultDB(DBS_Database* db)
{
    default_db = db;
    prime_db = db;
}
