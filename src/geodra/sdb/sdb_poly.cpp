// Polygons: creation, temporary polygons, merging, inversion and corner access; the point buffer.
#include "geodra/sdb/sdb_poly.h"

#include <algorithm>
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_iter.h"
#include "platform/kerlib/ker_draw.h"

namespace {

DB_Poly* poly(DBD_GeomHdr* header)
{
    return static_cast<DB_Poly*>(header);
}

// Makes sure a temporary polygon's block holds count corners, replacing a block too small.
void ensureTempRoom(DB_Poly& target, int32_t count)
{
    // Capacity and used count corners, while CreateData takes bytes, 12 for each corner.
    DBD_GeomData* old = target.data.get();
    if (old->capacity >= count)
        return;
    DBC_GeomCtl* ctl = target.GetGeomCtl();
    DBD_GeomData* fresh = ctl->CreateData(count * 12);
    // The new block's capacity is saved first because the header copy below overwrites it with the
    // old, smaller one.
    int32_t capacity = fresh->capacity;
    std::memcpy(static_cast<void*>(fresh), old, sizeof(DBD_GeomData));
    fresh->capacity = capacity;
    fresh->used = 0;
    fresh->dataFlags |= DBD_GeomData::kOwned;
    target.data.set(fresh);
    old->used = 0; // its records are already freed or taken over
    ctl->DeleteData(old);
}

// Gives corner k an arc record (its graphic record kept) with the given arc.
void putArc(DBS_Database* db, DBD_GeomPoint& point, const DBD_GeomArc& arc)
{
    // An arc record sits in front of the corner's graphic record and refers to it through first.
    // With no graphic record, first holds kDbArcWithoutGra, which dropArc turns back into 0. An
    // existing arc record is overwritten in place, so a corner never gets two.
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    if (record && record->IsArc()) {
        record->GetArcPtr()->arc = arc;
        return;
    }
    DBD_MiscArcData* fresh = db->CreateMiscArcData();
    fresh->first = record ? point.misc : kDbArcWithoutGra;
    fresh->arc = arc;
    point.misc = Db_ToAddr(fresh);
}

void dropArc(DBS_Database* db, DBD_GeomPoint& point)
{
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    if (!record || !record->IsArc())
        return;
    // The corner is relinked to the graphic record before the arc record is deleted, because first
    // is read from that record.
    point.misc = record->first == kDbArcWithoutGra ? 0 : record->first;
    db->DeleteMiscArcData(record->GetArcPtr());
}

} // namespace

DB_PolyBuffer::DB_PolyBuffer(int32_t pointCapacity, int32_t arcCapacity)
    : points_(size_t(pointCapacity > 0 ? pointCapacity : 0)), arcs_(size_t(arcCapacity > 0 ? arcCapacity : 0))
{
}

void DB_PolyBuffer::AddPoint(const SYS_Point& point)
{
    if (pointCount_ >= GetPointCapacity())
        points_.resize(points_.size() + 40);
    // Arc index -1 marks a corner that starts a straight edge.
    points_[size_t(pointCount_++)] = {point.x, point.y, -1};
}

void DB_PolyBuffer::AddArc(const SYS_Point& end, const SYS_Point& centre, const int32_t& radius)
{
    // An arc belongs to the corner it starts from, so without a previous point there is nothing to
    // attach it to and the call is ignored. With one point in the buffer, the first arc gets index
    // 0 on corner 0 and its end becomes corner 1.
    if (pointCount_ == 0)
        return;
    if (arcCount_ >= static_cast<int32_t>(arcs_.size()))
        arcs_.resize(arcs_.size() + 20);
    arcs_[size_t(arcCount_)] = {centre.x, centre.y, radius};
    points_[size_t(pointCount_ - 1)].arc = arcCount_++;
    AddPoint(end);
}

// Allocates room for count + extra corners but marks only count as used; the coordinates are left
// for the caller to fill in.
DB_Poly* DB_Poly::Create(int32_t count, int32_t layer, int32_t extra, int32_t depth)
{
    DB_Poly* result = poly(DBD_GeomHdr::Create((count + extra) * 12, layer, SGN_POLY, depth));
    if (result)
        result->data->used = count;
    return result;
}

DB_Poly* DB_Poly::Create(int32_t count, int32_t layer, const SYS_Point* points, int32_t extra, int32_t depth)
{
    return poly(DBD_GeomHdr::Create((count + extra) * 12, count * 12, layer, points, SGN_POLY, depth));
}

DB_Poly* DB_Poly::Create(DB_Poly& source, int32_t layer, int32_t width, int32_t depth)
{
    return poly(DBD_GeomHdr::Create(source, layer, width, SGN_POLY, depth));
}

DB_Poly* DB_Poly::CreateTemp(int32_t count, int32_t extra)
{
    DB_Poly* result = poly(DBD_GeomHdr::CreateTemp((count + extra) * 12, SGN_POLY));
    if (result)
        result->data->used = count;
    return result;
}

DB_Poly* DB_Poly::CreateTemp(const DB_PolyBuffer& buffer)
{
    // Starts with no used corners but enough room for the whole buffer, so ReplaceTemp normally
    // needs no second block.
    DB_Poly* result = CreateTemp(0, buffer.GetPointCount());
    if (result)
        result->ReplaceTemp(buffer);
    return result;
}

void DB_Poly::SetTemp(int32_t count, const SYS_Point* points)
{
    // The misc records go first, while the corners referring to them are still in place; the loop
    // below overwrites those references with 0.
    DeleteAllMiscData(0, 0);
    data->used = 0;
    ensureTempRoom(*this, count);
    DBD_GeomPoint* out = GetFirstPoint();
    for (int32_t i = 0; i < count; ++i)
        out[i] = {points[i].x, points[i].y, 0};
    data->used = count;
}

void DB_Poly::ReplaceTemp(const DB_PolyBuffer& buffer)
{
    DeleteAllMiscData(0, 0);
    data->used = 0;
    int32_t count = buffer.GetPointCount();
    ensureTempRoom(*this, count);
    DBS_Database* db = GetDB();
    DBD_GeomPoint* out = GetFirstPoint();
    for (int32_t i = 0; i < count; ++i) {
        const DB_PolyBuffer::Corner& corner = buffer.GetCorner(i);
        // Misc is zeroed before putArc, which would otherwise follow whatever reference the slot
        // held before.
        out[i] = {corner.x, corner.y, 0};
        if (corner.arc != -1) {
            putArc(db, out[i], buffer.GetArc(corner.arc));
            flags |= kHasArcs;
        }
    }
    data->used = count;
}

void DB_Poly::MergeTemp(const CVC_ArrayPtr& polygons)
{
    int32_t n = polygons.GetCount();
    if (n == 0)
        return;
    // Neighbouring parts share a corner, so every part except the last gives up its final one.
    // Parts of 4 and 3 corners need 1 - 2 + 7 = 6 places: 3 from the first and 3 from the last.
    int32_t total = 1 - n;
    bool mergesItself = false;
    for (int32_t i = 0; i < n; ++i) {
        total += static_cast<DB_Poly*>(polygons.Get(i))->GetPointCount();
        mergesItself = mergesItself || polygons.Get(i) == this;
    }
    // Checked before anything is cleared, since emptying this polygon would destroy one of its own
    // sources.
    if (mergesItself)
        return;
    DeleteAllMiscData(0, 0);
    data->used = 0;
    ensureTempRoom(*this, std::max(total, 0));
    DBD_GeomPoint* out = GetFirstPoint();
    int32_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* part = static_cast<DB_Poly*>(polygons.Get(i));
        int32_t take = part->GetPointCount() - (i + 1 < n ? 1 : 0);
        if (take > 0)
            std::memcpy(out + at, part->GetFirstPoint(), size_t(take) * 12);
        at += std::max(take, 0);
        flags |= part->flags & kHasArcs;
    }
    data->used = at;
}

void DB_Poly::SetMaxPointCount(int32_t count)
{
    // Only ever grows the block; a smaller count changes nothing.
    if (data->capacity < count)
        RecordModifyData(count * 12);
}

void DB_Poly::DeleteAllData()
{
    if (GetPointCount() == 0)
        return;
    RecordModifyData(0);
    DeleteAllMiscData(0, 0);
    data->used = 0;
}

// Reverses the corners from..to, both included; to = -1 means the last corner. An invalid range,
// or one of a single corner, leaves the order as it is.
void DB_Poly::Invert(int32_t from, int32_t to)
{
    RecordModifyData(0);
    if (to == -1)
        to = GetPointCount() - 1;
    if (from < 0 || to >= GetPointCount() || from >= to)
        return;
    DBD_GeomPoint* points = GetFirstPoint();
    std::reverse(points + from, points + to + 1);
    DBS_Database* db = GetDB();
    // An arc is stored on the corner where its edge starts, and after the reversal that corner is
    // where the edge ends. Each arc therefore moves down one corner and its radius changes sign.
    // With corners 0..3 and an arc of radius 50 on corner 1, the reversal carries it to corner 2,
    // and the loop puts it on corner 1 with radius -50. Going upwards, corner k - 1 has already
    // passed on its own arc.
    for (int32_t k = from + 1; k <= to; ++k) {
        DBD_GeomArc* arc = GetArc(k);
        if (!arc)
            continue;
        // Copied by value because dropArc deletes the record that arc points into.
        DBD_GeomArc moved{arc->x, arc->y, -arc->radius};
        dropArc(db, points[k]);
        putArc(db, points[k - 1], moved);
    }
    UpdateMiscArcFlags();
}

// Reverses the whole polygon only when VerticesOrder gives 2, and returns 1 if it did; InvertCCW
// does the same for -2.
int DB_Poly::InvertCW()
{
    if (VerticesOrder() != 2)
        return 0;
    Invert(0, -1);
    return 1;
}

int DB_Poly::InvertCCW()
{
    if (VerticesOrder() != -2)
        return 0;
    Invert(0, -1);
    return 1;
}

namespace {

// A polygon or circle drawn once as a dynamic figure: corner by corner (a circle through its
// three virtual corners) by the database's own drawing, in pen mode 2, the drawing area's pen
// mode restored after.
class CPolyDynamic : public CDynamic {
public:
    CPolyDynamic(UI_DrawArea* area, const SYS_GeomNode* figure) : CDynamic(area), iter_(figure) {}
    void Redraw(const SYS_Box& box) override
    {
        CDynamic::Redraw(box);
        const int32_t saved = GetPenMode();
        PenMode(2);
        // GetFirst restarts the iterator, so each Redraw walks the figure from its beginning.
        for (int more = iter_.GetFirst(); more; more = iter_.GetNext())
            iter_.Draw();
        PenMode(saved);
    }

private:
    ODB_GeomIter iter_;
};

} // namespace

void DB_Poly::Draw()
{
    // The drawing area comes from the default database, not from the polygon's own.
    DBS_Database* db = SDB::GetDefaultDB();
    UI_DrawArea* area = db ? db->GetDrawArea() : nullptr;
    if (!area)
        return; // no drawing area was handed to the database: there is nothing to draw on
    CPolyDynamic figure(area, &node);
    area->RedrawDynamic(&figure, area->GetVP(), 1);
}

int DB_Poly::IsClosed() const
{
    int32_t count = GetPointCount();
    // Two corners or fewer never count as closed, even when they coincide. Otherwise the first and
    // last corners must match exactly, so a closed square has 5 corners.
    if (count <= 2)
        return 0;
    const DBD_GeomPoint* points = GetFirstPoint();
    return points[0].x == points[count - 1].x && points[0].y == points[count - 1].y;
}

// Steps id forward and returns 1, or returns 0 with id untouched at the last corner. Starting from
// -1 visits every corner; GetPrevId mirrors this when started from the corner count.
int DB_Poly::GetNextId(int32_t& id) const
{
    if (id + 1 >= GetPointCount())
        return 0;
    ++id;
    return 1;
}

int DB_Poly::GetPrevId(int32_t& id) const
{
    if (id <= 0)
        return 0;
    --id;
    return 1;
}

SYS_Point DB_Poly::GetCorner(int32_t id) const
{
    // The id must name an existing corner, as the result is used without a check.
    const DBD_GeomPoint* point = GetPoint(id);
    return SYS_Point(point->x, point->y);
}

void DB_Poly::AddCorner(const SYS_Point& corner)
{
    DBD_GeomPoint point{corner.x, corner.y, 0};
    // Insert works in byte offsets, so the offset just past the last corner appends.
    Insert(GetPointCount() * 12, 12, &point);
}

void DB_Poly::InsertCorner(int32_t id, const SYS_Point& corner)
{
    DBD_GeomPoint point{corner.x, corner.y, 0};
    Insert(id * 12, 12, &point);
}

void DB_Poly::SetCorner(int32_t id, const SYS_Point& corner)
{
    RecordModifyData(0);
    // Fetched after RecordModifyData, so the pointer refers to the block as that call leaves it.
    // Only x and y change; the corner keeps its misc reference and with it any arc.
    DBD_GeomPoint* point = GetPoint(id);
    point->x = corner.x;
    point->y = corner.y;
}

void DB_Poly::InsertArc(int32_t id, const SYS_Point& centre, int32_t radius)
{
    // SetMiscArcData comes first so that GetArc can find a record to fill; if there is still none,
    // the values are dropped silently.
    SetMiscArcData(id, 1);
    if (DBD_GeomArc* arc = GetArc(id))
        *arc = {centre.x, centre.y, radius};
}
