// Strings, names and texts of application objects, and the string header's text change.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_integrity.h"
#include "geodra/sdb/sdb_strparent.h"

namespace {

bool tempCheckpointsOn()
{
    return SDB::default_db && SDB::default_db->GetUndoCtl().IsTempCheckpointEnabled();
}

// The database of an owner's page; the default database for an owner outside the pages.
DBS_Database* dbOf(const void* owner)
{
    DBC_Ctl* ctl = Db_IsArenaPointer(owner) ? DBC_Ctl::OfRecord(owner) : nullptr;
    DBS_Database* db = ctl ? ctl->GetDB() : nullptr;
    return db ? db : SDB::default_db;
}

void recordWord(const void* owner, DbAddr* word)
{
    DBS_Database* db = SDB::default_db;
    if (db && db->IsDBUndoEnabled() && Db_IsArenaPointer(owner))
        db->GetUndoCtl().Record(word, 0);
}

DBC_StringCtl* ctlOf(DBD_StringHdr* header)
{
    return static_cast<DBC_StringCtl*>(DBC_Ctl::OfRecord(header));
}

// The header goes on with a fresh block of room bytes holding the old characters (cut to room).
void moveToBlock(DBD_StringHdr* header, int32_t room, bool giveBackOld)
{
    DBC_StringCtl* ctl = ctlOf(header);
    DBD_StringData* old = header->data.get();
    DBD_StringData* fresh = ctl->CreateData(room);
    int32_t keep = old ? std::min(old->used, fresh->capacity) : 0;
    if (keep > 0)
        std::memcpy(fresh->GetText(), old->GetText(), size_t(keep));
    fresh->used = keep;
    header->data.set(fresh);
    if (giveBackOld && old)
        ctl->DeleteData(old);
}

void recordObject(DBD_StringHdr* header)
{
    DBC_StringCtl* ctl = ctlOf(header);
    bool temp = tempCheckpointsOn();
    if (!(header->flags & DBD_GeomHdr::kObjRecorded)) {
        if (ctl->RecordModifyObject(header))
            header->flags |= DBD_GeomHdr::kObjRecorded | (temp ? DBD_GeomHdr::kTempObjRecorded : 0u);
    } else if (!(header->flags & DBD_GeomHdr::kTempObjRecorded) && temp) {
        if (ctl->RecordModifyTempObject(header))
            header->flags |= DBD_GeomHdr::kTempObjRecorded;
    }
}

// 1 when the journal took the block: the header then goes on with a copy of room bytes.
int recordData(DBD_StringHdr* header, int32_t room)
{
    DBC_StringCtl* ctl = ctlOf(header);
    bool temp = tempCheckpointsOn();
    bool taken = false;
    if (!(header->flags & DBD_GeomHdr::kDataRecorded)) {
        if (ctl->RecordModifyData(header)) {
            header->flags |= DBD_GeomHdr::kDataRecorded | (temp ? DBD_GeomHdr::kTempDataRecorded : 0u);
            taken = true;
        }
    } else if (!(header->flags & DBD_GeomHdr::kTempDataRecorded) && temp) {
        if (ctl->RecordModifyTempData(header)) {
            header->flags |= DBD_GeomHdr::kTempDataRecorded;
            taken = true;
        }
    }
    if (taken)
        moveToBlock(header, room, false);
    return taken ? 1 : 0;
}

} // namespace

void DBD_StringHdr::SetString(const SYS_String& text)
{
    DBC_StringCtl* ctl = ctlOf(this);
    if (!ctl)
        return;
    int32_t n = text.GetLength() + 1;
    DBD_StringData* block = data.get();
    recordObject(this);
    if (!block || block->capacity < n) {
        if (IsTemporary() || !recordData(this, n))
            moveToBlock(this, n, true);
    } else if (!IsTemporary()) {
        recordData(this, block->capacity);
    }
    block = data.get();
    block->used = n;
    std::memcpy(block->GetText(), text.GetText(), size_t(n - 1));
    block->GetText()[n - 1] = '\0';
}

const char* DBD_StringParent::GetString() const
{
    DBD_StringHdr* h = GetHeader();
    DBD_StringData* block = h ? h->data.get() : nullptr;
    return block && block->used > 0 ? block->GetText() : "";
}

int32_t DBD_StringParent::GetStringSize() const
{
    DBD_StringHdr* h = GetHeader();
    DBD_StringData* block = h ? h->data.get() : nullptr;
    return block ? block->capacity : 0;
}

void DBD_StringParent::SetString(const SYS_String& text)
{
    if (DBD_StringHdr* h = GetHeader())
        h->SetString(text);
    else
        createString(text);
}

void DBD_StringParent::createString(const SYS_String& text)
{
    DBS_Database* db = dbOf(this);
    if (!db)
        return;
    DBD_StringHdr* h = db->CreateString(text.GetLength() + 1);
    if (!h)
        return;
    DBD_StringData* block = h->data.get();
    std::memcpy(block->GetText(), text.GetText(), size_t(text.GetLength()));
    block->GetText()[text.GetLength()] = '\0';
    block->used = text.GetLength() + 1;
    recordWord(this, &header);
    header = Db_ToAddr(h);
}

void DBD_StringParent::DeleteString()
{
    DBD_StringHdr* h = GetHeader();
    if (!h)
        return;
    recordWord(this, &header);
    header = 0;
    h->Delete();
}

void DBD_StringParent::TestRelation(DBT_IntegrityTest& test) const
{
    DBD_StringHdr* h = GetHeader();
    if (!h || !test.TestHeader(h, DBT_IntegrityTest::kStringParent))
        return;
    test.CountHeader();
    if (h->data && test.TestFlexData(h->data.get(), kDbTypeStringHdr, 8, 1))
        test.CountData();
}

void DBD_StringParent::UpdatePointers(DBM_AddressTable* table)
{
    if (!header)
        return;
    if (table)
        header = table->GetAddressFromTable(header);
    else
        header = DBM_ForwardAddr(header);
}

void DBD_TextParent::Delete()
{
    geometry.DeleteGeometry();
    string.DeleteString();
}

void DBD_TextParent::SetString(const SYS_String& text, int32_t layer)
{
    string.SetString(text);
    if (layer == -2)
        if (DBD_GeomHdr* box = geometry.GetGeometry())
            layer = box->GetLayerNumber();
    rebuildBox(layer < 0 ? 0 : layer);
}

void DBD_TextParent::SetStringHeight(const int32_t& value)
{
    height = value;
    rebuildBox(-1);
}

void DBD_TextParent::SetStringWidth(const int32_t& value)
{
    width = value;
    rebuildBox(-1);
}

void DBD_TextParent::SetStringPosition(const SYS_Position& value)
{
    SYS_Point offset = value.origin - position.origin;
    origin = origin + offset;
    position = value;
    ODB_GeomGroupIter it;
    geometry.GetGeomGroupIter(&it);
    it.Move(offset);
}

void DBD_TextParent::UpdatePointers(DBM_AddressTable* table)
{
    string.UpdatePointers(table);
    geometry.UpdatePointers(table);
}

// The box from the database's text metrics, justified, placed by the position and attached as
// the text's geometry; a negative layer means the old box's (nothing without one).
void DBD_TextParent::rebuildBox(int32_t layer)
{
    if (DBD_GeomHdr* old = geometry.GetGeometry()) {
        if (layer < 0)
            layer = old->GetLayerNumber();
        geometry.DeleteGeometry();
    } else if (layer < 0) {
        return;
    }
    DBS_Database* db = dbOf(this);
    SYS_String text(string.GetString());
    int32_t a = db ? db->GetTextOffset(height) : 0;
    int32_t b = db ? db->GetTextLength(text, height) : 0;
    int32_t asc = db ? db->GetTextAscendingHeight() : 0;
    int32_t fh = db ? db->GetTextFontHeight() : 0;
    int32_t w = width / 2;
    int64_t x0 = -w, y0 = -int64_t(a) - w, x1 = int64_t(b) + w, y1 = int64_t(height) + w - a;
    int32_t hj = GetStringHorJust(), vj = GetStringVertJust();
    int32_t h = hj == 1 ? b / 2 : hj == 2 ? b : 0;
    // A font height of 0 has no ascent ratio: such a text is not shifted vertically.
    int32_t v = 0;
    if (fh != 0 && vj == 1)
        v = int32_t(double(height) * (asc * 0.5) / fh);
    else if (fh != 0 && vj == 2)
        v = int32_t(double(height) * asc / fh);
    x0 -= h, x1 -= h, y0 -= v, y1 -= v;
    SYS_Transform t(position, 1.0, 1.0, 0);
    origin = t.Transform(SYS_Point(-h, -v));
    auto at = [&](int64_t x, int64_t y) { return t.Transform(SYS_Point(int32_t(x), int32_t(y))); };
    SYS_Point corners[5] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), at(x0, y0)};
    DB_Poly* box = DB_Poly::Create(5, layer, corners, 0, 0);
    if (!box)
        return;
    box->flags |= DBD_GeomHdr::kText | DBD_GeomHdr::kFilled;
    geometry.SetGeometry(*box, 0, 0);
}

DBD_TextParent* DBD_GeomHdr::GetParentText() const
{
    if (!(flags & kText))
        return nullptr;
    SYS_GeomNode* owner = node.GetNextRoot(SGN_OWNER);
    if (!owner)
        return nullptr;
    // The owner node of a text's box is the text's geometry part.
    return reinterpret_cast<DBD_TextParent*>(reinterpret_cast<unsigned char*>(owner) - offsetof(DBD_TextParent, geometry));
}

int ODB_PolyGeomIter::GetText(SYS_String* text) const
{
    DBD_TextParent* owner = GetParentText();
    if (text)
        *text = SYS_String(owner ? owner->GetString() : "");
    return owner ? 1 : 0;
}

int32_t ODB_PolyGeomIter::GetTextHeight() const
{
    DBD_TextParent* owner = GetParentText();
    return owner ? owner->GetStringHeight() : 0;
}

int32_t ODB_PolyGeomIter::GetTextWidth() const
{
    DBD_TextParent* owner = GetParentText();
    return owner ? owner->GetStringWidth() : 0;
}

SYS_Point ODB_PolyGeomIter::GetTextOrigin() const
{
    DBD_TextParent* owner = GetParentText();
    return owner ? owner->GetStringOrigin() : SYS_Point();
}

SYS_Position ODB_PolyGeomIter::GetTextPosition() const
{
    DBD_TextParent* owner = GetParentText();
    return owner ? owner->GetStringPosition() : SYS_Position();
}
