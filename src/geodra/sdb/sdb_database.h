#pragma once
// STAND-IN: the database object (DBS_Database, SDB and its database list, layers, slot table,
// colours, checkpoints, file reading and writing) comes with the database step. What is here is
// the least the controllers need: the four built-in controller bases, the modified flag, the
// default database pointer, and a sketch removal that reports "Sketch lists are not available"
// through SSM_AssertFailed. GetDB is left to the derived class as in the full database.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_strctl.h"
#include "geodra/sdb/sdb_undo.h"

class GEODRA_API DBS_Database : public DBC_MiscGeomCtl,
                                public DBC_UndoCtl,
                                public DBC_TempGeomCtl,
                                public DBC_StringCtl {
public:
    DBS_Database();
    ~DBS_Database() override;

    // Stores the flag (also when unchanged), then calls OnSetDBModified.
    void SetDBModified(int on);
    int IsDBModified() const { return modified_; }
    virtual void OnSetDBModified(int) {}

    // STAND-IN: reports "Sketch lists are not available"; the header keeps its sketch flags.
    void RemoveSketch(DBD_GeomHdr* header);

    DBC_UndoCtl& GetUndoCtl() { return *this; }

private:
    int32_t modified_ = 0;
};

// The library's entry: the default database that record operations use without being handed one.
struct GEODRA_API SDB {
    static DBS_Database* default_db;
    static DBS_Database* prime_db;

    static DBS_Database* GetDefaultDB() { return default_db; }
    // STAND-IN: sets the default and prime database; the activation calls (OnDBActivate) and the
    // database list come with the database step.
    static void SetDefaultDB(DBS_Database* db);
};
