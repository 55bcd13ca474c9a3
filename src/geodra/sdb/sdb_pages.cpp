/*
 * Links raw arena pages to their controllers and translates addresses from old pages to new ones.
 * A page header holds an owner id instead of a pointer, so finding the controller means a lookup
 * by id and kind, and id 0 stands for no owner. The address table takes entries only after
 * InitAddressTable; until then lookups return the address unchanged.
 */
#include "geodra/sdb/sdb_pages.h"

#include <cstdlib>
#include <cstring>

#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_undo.h"
#include "platform/kerlib/ker_assert.h"

DBC_Ctl* DBM_Page::GetCtl() const
{
    return static_cast<DBC_Ctl*>(static_cast<DBU_Ctl*>(Db_OwnerLookup(owner, DbOwnerKind::Controller)));
}

void DBM_Page::SetCtl(const DBU_Ctl* ctl)
{
    owner = ctl ? ctl->GetOwnerId() : 0;
}

DBC_UndoCtl* DBM_UndoPage::GetOwner() const
{
    return static_cast<DBC_UndoCtl*>(Db_OwnerLookup(owner, DbOwnerKind::UndoController));
}

void DBM_UndoPage::SetOwner(const DBC_UndoCtl* undo)
{
    owner = undo ? undo->GetUndoOwnerId() : 0;
}

void DBM_UndoPage::Init()
{
    DbAddr self = Db_ToAddr(this);
    owner = 0;
    next = prev = self;
    first = end = self + kDbUndoPageHeaderBytes;
}

void* DBM_AllocatePages(uint32_t bytes)
{
    DbAddr start = Db_TakePages(bytes);
    if (!start) {
        SSM_AssertFailed("Out of memory", "sdb/SDB_Memory_Inline", 570, 2);
        SSM_Throw();
    }
    return Db_ToPtr(start);
}

void DBM_ReleasePages(void* start, uint32_t bytes)
{
    Db_GivePages(Db_ToAddr(start), bytes);
}

int DBM_AddressTable::InitAddressTable()
{
    if (!buffer_) {
        buffer_ = static_cast<uint16_t*>(std::calloc(65536, sizeof(uint16_t)));
        if (!buffer_)
            return 0;
        capacity_ = 65536;
    }
    // Clears entries left from an earlier use, since the buffer is kept between calls.
    std::memset(buffer_, 0, 65536 * sizeof(uint16_t));
    used_ = 65536;
    active_ = buffer_;
    return 1;
}

void DBM_AddressTable::SetAddressInTable(DbAddr oldAddr, DbAddr newAddr)
{
    if (active_)
        active_[oldAddr >> 16] = static_cast<uint16_t>(newAddr >> 16);
}

DbAddr DBM_AddressTable::GetAddressFromTable(DbAddr oldAddr) const
{
    if (!active_)
        return oldAddr;
    // Only the page number is mapped and the offset stays: if entry 5 holds 9, 0x00051234 becomes
    // 0x00091234.
    return (DbAddr(active_[oldAddr >> 16]) << 16) | (oldAddr & 0xFFFF);
}

void DBM_AddressTable::TerminateAddressTable()
{
    std::free(buffer_);
    buffer_ = nullptr;
    active_ = nullptr;
    capacity_ = used_ = 0;
}
