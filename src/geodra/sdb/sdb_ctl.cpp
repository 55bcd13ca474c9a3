/*
 * Registers a controller under an owner id for its lifetime, and finds it again from that id or
 * from a record's page.
 */
#include "geodra/sdb/sdb_ctl.h"

#include "geodra/sdb/sdb_pages.h"

DBU_Ctl::DBU_Ctl() : ownerId_(Db_OwnerRegister(this, DbOwnerKind::Controller)) {}

DBU_Ctl::DBU_Ctl(const DBU_Ctl& other)
    : flags_(other.flags_), ownerId_(Db_OwnerRegister(this, DbOwnerKind::Controller))
{
}

DBU_Ctl& DBU_Ctl::operator=(const DBU_Ctl& other)
{
    // The id is not assigned, so pages naming this controller still find it.
    flags_ = other.flags_;
    return *this;
}

DBU_Ctl::~DBU_Ctl()
{
    flags_ = 0;
    Db_OwnerRelease(ownerId_);
}

DBU_Ctl* DBU_Ctl::FromOwnerId(uint32_t id)
{
    return static_cast<DBU_Ctl*>(Db_OwnerLookup(id, DbOwnerKind::Controller));
}

DBC_Ctl* DBC_Ctl::OfRecord(const void* record)
{
    return record ? DBM_Page::Of(record)->GetCtl() : nullptr;
}
