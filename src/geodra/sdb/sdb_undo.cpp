#include "geodra/sdb/sdb_undo.h"

#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_database.h"
#include "platform/kerlib/ker_assert.h"

namespace {

void markDefaultModified()
{
    if (SDB::default_db)
        SDB::default_db->SetDBModified(1);
}

} // namespace

DBU_Ctl* DBU_Data::GetCtl() const
{
    return DBU_Ctl::FromOwnerId(ctl);
}

void DBU_Data::SetCtl(const DBU_Ctl* controller)
{
    ctl = controller ? controller->GetOwnerId() : 0;
}

DBC_UndoCtl::DBC_UndoCtl() : ownerId_(Db_OwnerRegister(this, DbOwnerKind::UndoController)) {}

DBC_UndoCtl::~DBC_UndoCtl()
{
    Db_OwnerRelease(ownerId_);
}

void DBC_UndoCtl::EnableUndo(int on)
{
    if (on) {
        SSM_AssertFailed("Undo journal is not available", "sdb/SDB_Undo", __LINE__, 2);
        return;
    }
    flags_ &= ~0x1u;
}

int32_t DBC_UndoCtl::RecordCheckpoint(const SYS_String*)
{
    if (flags_ & 0x1)
        SSM_AssertFailed("Undo journal is not available", "sdb/SDB_Undo", __LINE__, 2);
    return 0;
}

// The journal never starts here, so nothing is written; the first four mark the default database
// modified first, as the full journal does.
int DBC_UndoCtl::OnRecordCreateObject(void*, DBU_Ctl*)
{
    markDefaultModified();
    return 0;
}

int DBC_UndoCtl::OnRecordDeleteObject(void*, DbAddr, DBU_Ctl*)
{
    markDefaultModified();
    return 0;
}

int DBC_UndoCtl::OnRecordModifyData(void*, DbAddr, DBU_Ctl*)
{
    markDefaultModified();
    return 0;
}

int DBC_UndoCtl::OnRecordModifyObject(void*, int32_t, DBU_Ctl*)
{
    markDefaultModified();
    return 0;
}

int DBC_UndoCtl::OnRecordModifyTempData(void*, DbAddr, DBU_Ctl*)
{
    return 0;
}

int DBC_UndoCtl::OnRecordModifyTempObject(void*, int32_t, DBU_Ctl*)
{
    return 0;
}

int DBC_UndoCtl::OnRecordEvent(void*, uint32_t, DBU_Ctl*, uint32_t)
{
    return 0;
}
