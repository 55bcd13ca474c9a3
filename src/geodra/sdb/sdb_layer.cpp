#include "geodra/sdb/sdb_layer.h"

#include "platform/kerlib/ker_assert.h"

void DBL_Layer::InsertGeomIntoScanner(DBD_GeomHdr*, int32_t)
{
    SSM_AssertFailed("Layer scanner is not available", "sdb/SDB_Layer", __LINE__, 2);
}

void DBL_Layer::RemoveGeomFromScanner(DBD_GeomHdr*, int32_t)
{
    SSM_AssertFailed("Layer scanner is not available", "sdb/SDB_Layer", __LINE__, 2);
}

void DBL_Layer::ModifyGeomInScanner(DBD_GeomHdr*, int32_t)
{
    SSM_AssertFailed("Layer scanner is not available", "sdb/SDB_Layer", __LINE__, 2);
}

void DBL_Layer::SetScannerUpdateFlag(int32_t)
{
    SSM_AssertFailed("Layer scanner is not available", "sdb/SDB_Layer", __LINE__, 2);
}
