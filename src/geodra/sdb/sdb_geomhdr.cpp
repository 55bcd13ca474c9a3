// Geometry headers: creation, copies, the undo protocol of point data and point editing.
#include <algorithm>
#include <cstring>

#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_group.h"

namespace {

// Creates geometry headers and edits the point block behind them, 12 bytes a point. The editing
// methods call RecordModifyData before they write; it journals the header and, where needed, swaps
// in another block, so a point or block pointer taken earlier may be stale afterwards. CopyData
// leaves the old block to the journal, MoveTempData gives it back, and both duplicate the records
// hung on the copied points through CopyMiscData. ScanSetUpdate runs before such a swap and
// ScanModify after it. For temporary headers RecordModifyData skips both journal and hooks.
DBD_GeomPoint* pointsOf(const DBD_GeomHdr* header)
{
    return header->data->GetPoints();
}

bool tempCheckpointsOn()
{
    return SDB::default_db && SDB::default_db->GetUndoCtl().IsTempCheckpointEnabled();
}

// Copies a source block's head and first bytes of its point area into a fresh block, which keeps
// its own capacity; the used count is cut to that capacity.
void copyBlock(DBD_GeomData* to, DBD_GeomData* from, int32_t bytes)
{
    // The memcpy below overwrites the whole head, so the fresh block's own capacity has to be
    // saved first. Back link, flags and width arrive from the source; callers correct the link and
    // flags where they differ.
    int32_t capacity = to->capacity;
    std::memcpy(static_cast<void*>(to), from, sizeof(DBD_GeomData));
    to->capacity = capacity;
    to->used = std::min(to->used, capacity);
    // Limited by both blocks: 120 bytes asked from a block of 10 points into one of 6 copies 72
    // bytes, and used is cut from 10 to 6.
    int32_t copy = std::min(bytes, from->capacity * 12);
    copy = std::min(copy, capacity * 12);
    if (copy > 0)
        std::memcpy(to->GetPoints(), from->GetPoints(), size_t(copy));
}

} // namespace

DBD_GeomHdr* DBD_GeomHdr::Create(int32_t size, int32_t layer, SGN_Type kind, int32_t depth)
{
    DBS_Database* db = SDB::default_db;
    DBD_GeomHdr* header = db ? db->CreateGeom(size, layer, kind, depth) : nullptr;
    if (header && size > 0)
        std::memset(pointsOf(header), 0, size_t(std::min(size, header->data->capacity * 12)));
    return header;
}

DBD_GeomHdr* DBD_GeomHdr::Create(int32_t size, int32_t used, int32_t layer, const SYS_Point* points, SGN_Type kind,
                                 int32_t depth)
{
    DBS_Database* db = SDB::default_db;
    DBD_GeomHdr* header = db ? db->CreateGeom(size, layer, kind, depth) : nullptr;
    if (!header)
        return nullptr;
    DBD_GeomData* data = header->data.get();
    // used is a byte count and only whole points are taken: 50 bytes give 4 points.
    int32_t count = std::min(used / 12, data->capacity);
    DBD_GeomPoint* out = data->GetPoints();
    for (int32_t i = 0; i < count; ++i) {
        out[i] = {points[i].x, points[i].y, 0};
        // A point equal to its predecessor in the input is shifted 5 units in x, so x values 100,
        // 100 are stored as 100, 105.
        if (i > 0 && points[i] == points[i - 1])
            out[i].x += 5;
    }
    data->used = count;
    return header;
}

DBD_GeomHdr* DBD_GeomHdr::Create(DBD_GeomHdr& source, int32_t layer, int32_t width, SGN_Type kind, int32_t depth)
{
    DBS_Database* db = SDB::default_db;
    DBD_GeomData* from = source.data.get();
    if (!db || !from)
        return nullptr;
    if (kind == SGN_GROUP) // only a group's table can be copied as one
        return source.node.kind == SGN_GROUP ? DB_GeomGroup::Create(*DB_GeomGroup::Of(&source), layer) : nullptr;
    // Sized by the source's capacity, not its used count, so the copy has the same room to grow.
    DBD_GeomHdr* header = db->CreateGeom(from->capacity * 12, layer, kind, depth);
    if (!header)
        return nullptr;
    DBD_GeomData* data = header->data.get();
    copyBlock(data, from, from->capacity * 12);
    // The copied head still names the source header and carries the source block's flags, hence
    // the new back link and the owned bit.
    data->header.set(header);
    data->dataFlags |= DBD_GeomData::kOwned;
    // Only these shape bits are taken over; recording and selection state stay with the source.
    header->flags |= source.flags & (kClockwise | kHasArcs | kFilled);
    if (width)
        data->width = width;
    // The copied misc words still name the source's records. Arc records are duplicated here and
    // links to graphic records dropped, so the two headers share none.
    header->CopyMiscData(1, 0, -1);
    return header;
}

DBD_GeomHdr* DBD_GeomHdr::CreateTemp(int32_t size, SGN_Type kind)
{
    DBS_Database* db = SDB::default_db;
    return db ? db->CreateTempGeom(size, kind) : nullptr;
}

void DBD_GeomHdr::Delete()
{
    if (DBC_GeomCtl* ctl = GetGeomCtl())
        ctl->DeleteObject(this);
}

// Without a target a temporary one is made, with room for at least one point even when the source
// is empty. A target on a layer goes through CopyDataFrom and so through the journal; a temporary
// one is overwritten directly.
DBD_GeomHdr* DBD_GeomHdr::Copy(DBD_GeomHdr* target)
{
    DBD_GeomData* from = data.get();
    if (target)
        target->DeleteAllMiscData(0, 0);
    else
        target = CreateTemp(std::max(from->used, 1) * 12, SGN_POLY);
    if (!target)
        return nullptr;
    if (!target->IsTemporary()) {
        if (HasArcs())
            target->flags |= kHasArcs;
        target->CopyDataFrom(from);
        return target;
    }
    DBC_GeomCtl* ctl = target->GetGeomCtl();
    // The old points need not be carried over, since copyBlock below replaces them; the new block
    // is attached before the old one is given back.
    if (target->data->capacity < from->used) {
        DBD_GeomData* old = target->data.get();
        target->data.set(ctl->CreateData(from->used * 12));
        ctl->DeleteData(old);
    }
    DBD_GeomData* to = target->data.get();
    copyBlock(to, from, from->used * 12);
    to->header.set(target);
    to->dataFlags |= DBD_GeomData::kOwned;
    if (HasArcs())
        target->flags |= kHasArcs;
    // The kind first: a circle's block holds no points, so it has no arc records to duplicate.
    target->node.kind = node.kind;
    target->CopyMiscData(1, 0, -1);
    // The three shape bits follow the source exactly: those the target had and the source lacks
    // are cleared, and the target's other flags stay.
    target->flags = (target->flags & ~(kClockwise | kHasArcs | kFilled)) | (flags & (kClockwise | kHasArcs | kFilled));
    return target;
}

void DBD_GeomHdr::CopyDataFrom(DBD_GeomData* source)
{
    if (!source)
        return;
    int32_t bytes = source->used * 12;
    // A size is passed only when the points do not fit: 10 points (120 bytes) into a capacity of 8
    // (96 bytes) asks for 120, while 0 keeps the present room. Recording comes first so that the
    // records released next are not those of the block left to the journal.
    RecordModifyData(bytes > data->capacity * 12 ? bytes : 0);
    DeleteAllMiscData(0, 0);
    DBD_GeomData* to = data.get();
    if (bytes > 0)
        std::memmove(to->GetPoints(), source->GetPoints(), size_t(bytes));
    to->used = source->used;
    CopyMiscData(1, 0, -1);
}

// The journal keeps the old block: the header goes on with a copy of room for size bytes.
void DBD_GeomHdr::CopyData(int32_t size)
{
    // The hooks bracket the swap: this one runs while data still names the old block, ScanModify
    // once the new one is complete.
    ScanSetUpdate();
    DBD_GeomData* old = data.get();
    if (size == 0)
        size = old->capacity * 12;
    DBD_GeomData* fresh = GetGeomCtl()->CreateData(size);
    copyBlock(fresh, old, size);
    old->dataFlags |= DBD_GeomData::kSasHide;
    data.set(fresh);
    fresh->dataFlags = (fresh->dataFlags | DBD_GeomData::kOwned) & ~DBD_GeomData::kSasHide;
    // After the byte copy both blocks name the same records. Arc records are duplicated and
    // graphic records gain a reference, so either block can later release its own.
    CopyMiscData(0, 0, -1);
    ScanModify();
}

// Nobody keeps the old block: the points move into a fresh block and the old one is given back.
void DBD_GeomHdr::MoveTempData(int32_t size)
{
    DBC_GeomCtl* ctl = GetGeomCtl();
    DBD_GeomData* old = data.get();
    if (size == 0)
        size = old->capacity * 12;
    DBD_GeomData* fresh = ctl->CreateData(size);
    copyBlock(fresh, old, size);
    data.set(fresh);
    // Must come before DeleteData, which gives back the records hung on the old points. A graphic
    // record with one reference goes to 2 here and back to 1 there; in the other order it would be
    // freed while the new block still names it.
    CopyMiscData(0, 0, -1);
    ctl->DeleteData(old);
}

void DBD_GeomHdr::MoveData(int32_t size)
{
    ScanSetUpdate();
    MoveTempData(size);
    // MoveTempData copies the old head, flags included, so the new block may look hidden or not
    // owned until this line.
    data->dataFlags = (data->dataFlags | DBD_GeomData::kOwned) & ~DBD_GeomData::kSasHide;
    ScanModify();
}

// Returns 1 when a journal entry was made. The first change of a step sets kObjRecorded, plus the
// temporary bit if temporary checkpoints are on; if they are turned on later in the step, the next
// change is recorded once more. A bit is set only when the controller reports success, so a
// refused recording is tried again.
int DBD_GeomHdr::RecordObjectChange()
{
    if (IsTemporary())
        return 0;
    DBC_GeomCtl* ctl = GetGeomCtl();
    bool temp = tempCheckpointsOn();
    if (!(flags & kObjRecorded)) {
        if (ctl->RecordModifyObject(this)) {
            flags |= kObjRecorded | (temp ? kTempObjRecorded : 0u);
            return 1;
        }
    } else if (!(flags & kTempObjRecorded) && temp) {
        if (ctl->RecordModifyTempObject(this)) {
            flags |= kTempObjRecorded;
            return 1;
        }
    }
    return 0;
}

// With size 0 the capacity is kept; otherwise the header ends up with a block made for size bytes.
// The result does not tell whether data was replaced: the path through MoveData swaps the block
// and still returns 0, so fetch data again after each call.
int DBD_GeomHdr::RecordModifyData(int32_t size)
{
    if (IsTemporary()) {
        if (size)
            MoveTempData(size);
        return 0;
    }
    RecordObjectChange();
    DBC_GeomCtl* ctl = GetGeomCtl();
    bool temp = tempCheckpointsOn();
    if (!(flags & kDataRecorded)) {
        // The controller is called before CopyData, while data still names the old contents.
        if (ctl->RecordModifyData(this)) {
            flags |= kDataRecorded | (temp ? kTempDataRecorded : 0u);
            CopyData(size);
            return 1;
        }
    } else if (!(flags & kTempDataRecorded) && temp) {
        if (ctl->RecordModifyTempData(this)) {
            flags |= kTempDataRecorded;
            CopyData(size);
            return 1;
        }
    }
    if (size) {
        MoveData(size);
        return 0;
    }
    ScanSetUpdate();
    // A block without the owned bit is held by the journal or a scan, so writing into it would
    // change what they hold; the header goes on with a copy of its own.
    if (data->dataFlags & DBD_GeomData::kOwned)
        return 0;
    MoveTempData(data->capacity * 12);
    data->dataFlags = (data->dataFlags | DBD_GeomData::kOwned) & ~DBD_GeomData::kSasHide;
    ScanModify();
    return 1;
}

void DBD_GeomHdr::InsertEmpty(int32_t offset, int32_t length)
{
    int32_t used = data->used * 12;
    // A block that must grow grows by half again at least, so that a polygon written corner by
    // corner is copied a few times rather than once a corner (and leaves few blocks behind).
    int32_t grow = 0;
    if (used + length > data->capacity * 12) {
        // Computed in 64 bits and rounded down to whole points: capacity 5 gives 60 * 3 / 2 = 90,
        // then 84 bytes or 7 points. The larger of this and the room needed is used, capped at the
        // largest multiple of 12 an int32_t holds.
        const int64_t half = int64_t(data->capacity) * 12 * 3 / 2 / 12 * 12;
        grow = int32_t(std::min<int64_t>(std::max<int64_t>(int64_t(used) + length, half), INT32_MAX / 12 * 12));
    }
    RecordModifyData(grow);
    // Fetched only now, because RecordModifyData may have replaced the block. The gap opened below
    // keeps its former bytes until the caller fills it.
    auto* bytes = reinterpret_cast<unsigned char*>(data->GetPoints());
    std::memmove(bytes + offset + length, bytes + offset, size_t(used - offset));
    data->used = (used + length) / 12;
}

// The bytes are raw 12-byte points, misc word included. They must not lie in this header's own
// block, which InsertEmpty shifts or replaces.
void DBD_GeomHdr::Insert(int32_t offset, int32_t length, const void* bytes)
{
    InsertEmpty(offset, length);
    std::memcpy(reinterpret_cast<unsigned char*>(data->GetPoints()) + offset, bytes, size_t(length));
}

void DBD_GeomHdr::Delete(int32_t first, int32_t n)
{
    if (n <= 0)
        return;
    RecordModifyData(0);
    // Done while the indices still fit, and after recording, so that only this block's own records
    // are released. As n is positive, the end cannot be the 0 that means all points.
    DeleteAllMiscData(first, first + n);
    DeleteBytes(first * 12, n * 12);
}

// The misc words vanish with the points, so records they name must already be held elsewhere or
// have been taken off.
void DBD_GeomHdr::DeleteWithOutMisc(int32_t first, int32_t n)
{
    if (n <= 0)
        return;
    RecordModifyData(0);
    DeleteBytes(first * 12, n * 12);
}

// Does no recording itself. With 5 points, offset 12 and length 24, the last 24 bytes move from 36
// to 12 and used becomes 3.
void DBD_GeomHdr::DeleteBytes(int32_t offset, int32_t length)
{
    int32_t used = data->used * 12;
    auto* bytes = reinterpret_cast<unsigned char*>(data->GetPoints());
    std::memmove(bytes + offset, bytes + offset + length, size_t(used - offset - length));
    data->used = (used - length) / 12;
}

void DBD_GeomHdr::SetWidth(int32_t width)
{
    // The width lives in the data block, so changing it is recorded as a data change.
    RecordModifyData(0);
    data->width = width;
}

DBD_GeomPoint* DBD_GeomHdr::GetFirstPoint() const
{
    return pointsOf(this);
}

// Needs at least one point; neither this nor GetPoint checks the range.
DBD_GeomPoint* DBD_GeomHdr::GetLastPoint() const
{
    return pointsOf(this) + (data->used - 1);
}

DBD_GeomPoint* DBD_GeomHdr::GetPoint(int32_t index) const
{
    return pointsOf(this) + index;
}

int32_t DBD_GeomHdr::GetPointCount() const
{
    return data->used;
}

// Hands out a reference into the block, and a write through it is not recorded; SetWidth is the
// recorded way.
int32_t& DBD_GeomHdr::GetWidth() const
{
    return data->width;
}

DBD_GeomArc* DBD_GeomHdr::GetArc(int32_t index) const
{
    // A circle's block holds no points, so its words must not be read as misc addresses.
    if (node.kind == SGN_CIRCLE)
        return nullptr;
    DbAddr misc = pointsOf(this)[index].misc;
    return misc ? Db_To<DBD_MiscGeomData>(misc)->GetArc() : nullptr;
}

int32_t DBD_GeomHdr::GetArcCount() const
{
    if (node.kind == SGN_CIRCLE || !HasArcs())
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < data->used; ++i)
        count += GetArc(i) ? 1 : 0;
    return count;
}

// Counts the points whose graphic record has at least one of the given marks, not the marks
// themselves.
int32_t DBD_GeomHdr::GetGraCount(uint32_t marks) const
{
    if (node.kind == SGN_CIRCLE || !HasGra())
        return 0;
    int32_t count = 0;
    DBD_GeomPoint* points = pointsOf(this);
    for (int32_t i = 0; i < data->used; ++i) {
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        DBD_MiscGraData* gra = record ? record->GetGraPtr() : nullptr;
        count += gra && (gra->marks & marks) ? 1 : 0;
    }
    return count;
}

// A polygon's length along its corners and arcs; 0 for every other kind.
double DBD_GeomHdr::GetLength() const
{
    if (node.kind != SGN_POLY)
        return 0.0;
    DBD_GeomPoint* points = pointsOf(this);
    double length = 0.0;
    for (int32_t i = 1; i < data->used; ++i) {
        SYS_Point a(points[i - 1].x, points[i - 1].y);
        SYS_Point b(points[i].x, points[i].y);
        // The arc of an edge hangs on its start point. Three points give two edges, an arc on the
        // last point is not counted, and no closing edge is added.
        if (DBD_GeomArc* arc = GetArc(i - 1))
            length += Sdb_ArcLength(a, b, SYS_Point(arc->x, arc->y), arc->radius);
        else
            length += Sdb_SegmentLength(a, b);
    }
    return length;
}

DBC_GeomCtl* DBD_GeomHdr::GetGeomCtl() const
{
    return static_cast<DBC_GeomCtl*>(DBC_Ctl::OfRecord(this));
}

DBS_Database* DBD_GeomHdr::GetDB() const
{
    DBC_GeomCtl* ctl = GetGeomCtl();
    return ctl ? ctl->GetDB() : nullptr;
}

int32_t DBD_GeomHdr::GetLayerNumber() const
{
    return static_cast<const DBM_LayerPage*>(DBM_Page::Of(this))->GetLayerNumber();
}
