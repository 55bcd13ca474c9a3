/*
 * Keeps the doubly linked list of one record type's geometry on one layer, and the state of its
 * optional index. Headers link to each other by database address, 0 meaning no neighbour, while
 * the two ends are plain pointers, so a link change has to keep both in step. A list change only
 * marks an existing index stale; UpdScanner rebuilds it at the next query. Setup comes first,
 * because the controller it binds decides in InitializeScanner whether there is an index.
 */
#include "geodra/sdb/sdb_scanner.h"

#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra/sdb/sdb_pages.h"
#include "platform/kerlib/ker_assert.h"
#include "platform/kerlib/ker_file.h"

namespace {

DBD_GeomHdr* hdr(DbAddr addr)
{
    return Db_To<DBD_GeomHdr>(addr);
}

// A header that garbage collection moved leaves its new address, with bit 31, in its flags word.
DBD_GeomHdr* followForward(DBD_GeomHdr* header)
{
    // The flags are read at the header's old place, so that memory must still be readable. With
    // the mark masked off, 0x80012340 leads to 0x12340.
    if (header && (header->flags & kDbMark))
        return Db_To<DBD_GeomHdr>(header->flags & ~kDbMark);
    return header;
}

} // namespace

SDB_Scanner::SDB_Scanner()
{
    work_.Init(16, 1024);
}

SDB_Scanner::~SDB_Scanner()
{
    delete scan_;
}

// The slot's address is kept, not the controller in it, so a controller put there later is seen
// without another call.
void SDB_Scanner::Setup(int32_t type, DBL_Layer* layer, DBC_Ctl** ctlRef)
{
    type_ = type;
    layer_ = layer;
    ctlRef_ = ctlRef;
}

DBS_Database* SDB_Scanner::GetDB() const
{
    return layer_ ? layer_->GetDB() : nullptr;
}

SDB_ScanType SDB_Scanner::GetScanType() const
{
    DBC_Ctl* ctl = GetCtl();
    return ctl ? ctl->GetScanType() : SDB_SCAN_NONE;
}

SYS_String SDB_Scanner::GetTypeTitle() const
{
    DBC_Ctl* ctl = GetCtl();
    return ctl ? ctl->GetTypeTitle() : SYS_String();
}

void SDB_Scanner::AddTailGeom(DBD_GeomHdr* header)
{
    if (!header)
        return;
    SetUpdateFlag();
    if (header == last_)
        return;
    // A header with links is unhooked first so its old neighbours close up. RemoveGeom mends only
    // this scanner's ends, so a header at the end of another scanner's list must be removed there
    // beforehand.
    if (header->prev || header->next || header == first_)
        RemoveGeom(header);
    header->prev = Db_ToAddr(last_);
    header->next = 0;
    if (last_)
        last_->next = Db_ToAddr(header);
    else
        first_ = header;
    last_ = header;
}

void SDB_Scanner::AddHeadGeom(DBD_GeomHdr* header)
{
    if (!header)
        return;
    SetUpdateFlag();
    if (header == first_)
        return;
    if (header->prev || header->next || header == last_)
        RemoveGeom(header);
    header->next = Db_ToAddr(first_);
    header->prev = 0;
    if (first_)
        first_->prev = Db_ToAddr(header);
    else
        last_ = header;
    first_ = header;
}

void SDB_Scanner::RemoveGeom(DBD_GeomHdr* header)
{
    if (!header)
        return;
    SetUpdateFlag();
    // Both neighbours are fetched before the links are cleared. Removing B from A, B, C joins A to
    // C; removing the only header leaves both ends null.
    DBD_GeomHdr* prev = hdr(header->prev);
    DBD_GeomHdr* next = hdr(header->next);
    if (prev)
        prev->next = header->next;
    if (next)
        next->prev = header->prev;
    if (first_ == header)
        first_ = next;
    if (last_ == header)
        last_ = prev;
    header->prev = header->next = 0;
}

void SDB_Scanner::DeleteData(DBD_GeomData* data)
{
    if (layer_)
        layer_->DeleteData(data);
}

void SDB_Scanner::SetUpdateFlag()
{
    if (scan_ && !update_)
        update_ = 1;
}

void SDB_Scanner::InitializeScanner(int drcOnly)
{
    if (GetScanType() == SDB_SCAN_NONE)
        return;
    DBC_Ctl* ctl = GetCtl();
    if (drcOnly && (!ctl || ctl->GetDRCType() == SDB_DRC_NONE))
        return;
    if (!scan_)
        scan_ = new SAS_Scan;
    // A repeated call keeps the existing index and merely forces its rebuild.
    update_ = 1;
}

void SDB_Scanner::TerminateScanner(int drcOnly)
{
    DBC_Ctl* ctl = GetCtl();
    if (drcOnly && (!ctl || ctl->GetDRCType() == SDB_DRC_NONE))
        return;
    delete scan_;
    scan_ = nullptr;
    update_ = 0;
    indexed_.clear();
    unindexed_.clear();
    listOrder_.clear();
}

void SDB_Scanner::UpdatePointers(DBM_AddressTable* table)
{
    SetUpdateFlag(); // the index holds the headers' old addresses
    if (table) {
        first_ = hdr(table->GetAddressFromTable(Db_ToAddr(first_)));
        last_ = hdr(table->GetAddressFromTable(Db_ToAddr(last_)));
        return;
    }
    first_ = followForward(first_);
    last_ = followForward(last_);
}

void SDB_Scanner::Dump(SFM_File* file)
{
    if (!file || !first_)
        return;
    file->Printf("\nScanner %d\n", type_);
    int32_t index = 0;
    for (DBD_GeomHdr* header = first_; header; header = hdr(header->next), ++index) {
        file->Printf("%5d-->%5d h:%x d:%x ", header->node.tag, index, Db_ToAddr(header), header->data.addr);
        header->Dump(file);
        if (header == first_)
            file->Printf("SDB_First ");
        if (header == last_)
            file->Printf("SDB_Last ");
        file->Printf("\n");
        // The cast wraps beyond 32767, so the geometry at index 32768 gets the tag -32768.
        header->node.tag = static_cast<int16_t>(index);
    }
}
