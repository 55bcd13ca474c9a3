#include "geodra/sdb/sdb_records.h"

#include "geodra/sdb/sdb_ctl.h"

DBC_Ctl* DBD_VirtHdr::GetCtl() const
{
    return DBM_Page::Of(this)->GetCtl();
}

DBS_Database* DBD_VirtHdr::GetDB() const
{
    DBC_Ctl* ctl = GetCtl();
    return ctl ? ctl->GetDB() : nullptr;
}

int32_t DBD_VirtHdr::GetType() const
{
    return static_cast<const DBM_ObjPage*>(DBM_Page::Of(this))->type;
}

SYS_GeomNode* SYS_GeomNode::GetNextRoot(int16_t wantedKind) const
{
    // A ring a linked void hangs on does not come back to the void: the walk ends where it would
    // go round again.
    const SYS_GeomNode* first = GetLink();
    for (SYS_GeomNode* node = GetLink(); node && node != this;) {
        if (node->kind == wantedKind)
            return node;
        SYS_GeomNode* next = node->GetLink();
        if (next == first || next == node)
            break;
        node = next;
    }
    return nullptr;
}

void DBD_GeomHdr::InitNew()
{
    flags = 0;
    data.addr = 0;
    node.InitAlone();
    prev = next = 0;
}
