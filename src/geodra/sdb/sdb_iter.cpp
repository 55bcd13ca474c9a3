// The corner iterator: binding, navigation, points, corner editing, arcs, marks, direction and
// segment types. Measures, arc splitting and transforms: sdb_iter_arc.cpp.
#include <algorithm>
#include <cstdlib>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_intnode.h"
#include "geodra/sdb/sdb_iter.h"

const char* const ODB_Iter_MSG::iter_invalid = "Attempt to use invalid Iterator";
const char* const ODB_Iter_MSG::unexpected = "Unexpected node type";

namespace {

// The node sits 8 bytes into its geometry header, so the header is found by stepping back. A null
// node or one of kind SGN_OWNER gives null instead.
DBD_GeomHdr* headerOf(const SYS_GeomNode* node)
{
    if (!node || node->kind == SGN_OWNER)
        return nullptr;
    return reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<uintptr_t>(node) - 8);
}

DBD_MiscGraData* graOf(const DBD_GeomPoint& point)
{
    auto* record = Db_To<DBD_MiscGeomData>(point.misc);
    return record ? record->GetGraPtr() : nullptr;
}

} // namespace

ODB_PolyGeomIter::ODB_PolyGeomIter(const ODB_GeomIter& other)
{
    *this = other;
}

ODB_PolyGeomIter& ODB_PolyGeomIter::operator=(const ODB_PolyGeomIter& other)
{
    if (this == &other)
        return *this;
    // SetParent resets the range to the whole geometry, so this assignment takes over the other's
    // position but not a range narrowed by setBeg or setEnd.
    SetParent(other.geom_);
    if (geom_)
        cur_ = other.cur_;
    return *this;
}

ODB_PolyGeomIter& ODB_PolyGeomIter::operator=(const ODB_GeomIter& other)
{
    SetParent(other.it_.geom_);
    // For kinds other than SGN_POLY the position stays where SetParent put it.
    if (geom_ && other.kind_ == SGN_POLY)
        cur_ = other.it_.cur_;
    return *this;
}

void ODB_PolyGeomIter::SetParent(const SYS_GeomNode* node)
{
    SetParent(headerOf(node));
}

void ODB_PolyGeomIter::SetParent(DBD_GeomHdr* header)
{
    // A header without data counts as unbound. Five corners give the range 0 to 4 with corner 0
    // current; no corners give last_ -1 and no current corner.
    geom_ = header && header->data ? header : nullptr;
    first_ = 0;
    last_ = geom_ ? geom_->GetPointCount() - 1 : -1;
    cur_ = geom_ && last_ >= 0 ? 0 : kNone;
}

int ODB_PolyGeomIter::GetFirst()
{
    // Needs no current corner, so it can bring an iterator back into its range; GetLast and
    // GetNext fail when there is none.
    if (!geom_ || first_ > last_) {
        cur_ = kNone;
        return 0;
    }
    cur_ = first_;
    return 1;
}

int ODB_PolyGeomIter::GetLast()
{
    if (!geom_ || cur_ == kNone)
        return 0;
    cur_ = last_;
    return 1;
}

int ODB_PolyGeomIter::GetNext()
{
    if (!geom_ || cur_ == kNone || cur_ >= last_)
        return 0;
    ++cur_;
    return 1;
}

int ODB_PolyGeomIter::GetPrev()
{
    if (!hasCur() || cur_ == first_)
        return 0;
    --cur_;
    return 1;
}

int ODB_PolyGeomIter::GoTo(const int32_t& id, int32_t offset)
{
    if (!hasCur())
        return 0;
    // The id counts from the start of the range, and 64 bits keep the sum from overflowing. In the
    // range 3 to 7, id 2 with offset 1 goes to corner 6, while id 5 with offset 0 gives 8 and
    // fails with the position unchanged.
    int64_t target = int64_t(first_) + id + offset;
    if (target < first_ || target > last_)
        return 0;
    cur_ = int32_t(target);
    return 1;
}

int ODB_PolyGeomIter::GoTo(const SYS_GeomNode* node, const int32_t& id, int32_t offset)
{
    // The rebinding stays even if the move fails; the iterator is then on the new geometry's first
    // corner, if it has one.
    SetParent(node);
    return GoTo(id, offset);
}

int ODB_PolyGeomIter::GetFirstSeg()
{
    // A segment is known by the corner it starts from, so a range of one corner has none.
    if (!geom_ || first_ >= last_)
        return 0;
    cur_ = first_;
    return 1;
}

int ODB_PolyGeomIter::GetLastSeg()
{
    if (!hasCur() || first_ == last_)
        return 0;
    // In the range 0 to 4 the last segment runs from corner 3 to corner 4.
    cur_ = last_ - 1;
    return 1;
}

int ODB_PolyGeomIter::GetNextSeg()
{
    // Stops one corner earlier than GetNext, because no segment starts at last_.
    if (!geom_ || cur_ == kNone || cur_ + 1 >= last_)
        return 0;
    ++cur_;
    return 1;
}

int ODB_PolyGeomIter::GetPrevSeg()
{
    return GetPrev();
}

int ODB_PolyGeomIter::GoToSeg(const int32_t& id, int32_t offset)
{
    if (!hasCur())
        return 0;
    int64_t target = int64_t(first_) + id + offset;
    // last_ itself is refused here, though GoTo accepts it.
    if (target < first_ || target >= last_)
        return 0;
    cur_ = int32_t(target);
    return 1;
}

int ODB_PolyGeomIter::GoToSeg(const SYS_GeomNode* node, const int32_t& id, int32_t offset)
{
    SetParent(node);
    return GoToSeg(id, offset);
}

int ODB_PolyGeomIter::GetPrevId(int32_t* id) const
{
    // On failure the caller's id is left unwritten, as in the three methods below.
    if (!hasCur() || cur_ == first_)
        return 0;
    *id = cur_ - 1;
    return 1;
}

int ODB_PolyGeomIter::GetNextId(int32_t* id) const
{
    if (!hasCur() || cur_ == last_)
        return 0;
    *id = cur_ + 1;
    return 1;
}

int ODB_PolyGeomIter::GetFirstId(int32_t* id) const
{
    if (!hasCur())
        return 0;
    *id = first_;
    return 1;
}

int ODB_PolyGeomIter::GetLastId(int32_t* id) const
{
    if (!hasCur())
        return 0;
    *id = last_;
    return 1;
}

DBD_GeomPoint* ODB_PolyGeomIter::GetPrevPointPtr() const
{
    // The limit is the range, not the geometry: a corner lying before first_ is not handed out.
    return hasCur() && cur_ > first_ ? geom_->GetPoint(cur_ - 1) : nullptr;
}

DBD_GeomPoint* ODB_PolyGeomIter::GetNextPointPtr() const
{
    return hasCur() && cur_ < last_ ? geom_->GetPoint(cur_ + 1) : nullptr;
}

// Checks neither the binding nor the index; callers do that first.
SYS_Point ODB_PolyGeomIter::cornerAt(int32_t index) const
{
    const DBD_GeomPoint* p = geom_->GetPoint(index);
    return SYS_Point(p->x, p->y);
}

int ODB_PolyGeomIter::GetPoint(SYS_Point* point) const
{
    if (!hasCur())
        return 0;
    *point = cornerAt(cur_);
    return 1;
}

int ODB_PolyGeomIter::GetPrevPoint(SYS_Point* point) const
{
    // The null pointer covers an unbound iterator, a missing current corner and the start of the
    // range alike.
    if (!GetPrevPointPtr())
        return 0;
    *point = cornerAt(cur_ - 1);
    return 1;
}

int ODB_PolyGeomIter::GetNextPoint(SYS_Point* point) const
{
    if (!GetNextPointPtr())
        return 0;
    *point = cornerAt(cur_ + 1);
    return 1;
}

void ODB_PolyGeomIter::SetPoint(const SYS_Point& point)
{
    // The modification is recorded before the coordinates change; keep this order in the setters.
    // The corner to be written must exist, since it is not tested here.
    RecordModifyData();
    DBD_GeomPoint* p = geom_->GetPoint(cur_);
    p->x = point.x, p->y = point.y;
}

void ODB_PolyGeomIter::SetPrevPoint(const SYS_Point& point)
{
    RecordModifyData();
    DBD_GeomPoint* p = geom_->GetPoint(cur_ - 1);
    p->x = point.x, p->y = point.y;
}

void ODB_PolyGeomIter::SetNextPoint(const SYS_Point& point)
{
    RecordModifyData();
    DBD_GeomPoint* p = geom_->GetPoint(cur_ + 1);
    p->x = point.x, p->y = point.y;
}

void ODB_PolyGeomIter::RecordModifyData()
{
    if (geom_)
        geom_->RecordModifyData(0);
}

// One plain corner into the array at index; the range's last moves one on.
void ODB_PolyGeomIter::insertAt(int32_t index, const SYS_Point& point)
{
    // The misc word 0 gives the new corner neither arc nor marks. Insert takes a byte offset and
    // length at 12 bytes a corner, so corner 3 goes to offset 36.
    DBD_GeomPoint record{point.x, point.y, 0};
    geom_->Insert(index * 12, 12, &record);
    ++last_;
}

void ODB_PolyGeomIter::deleteAt(int32_t index)
{
    // Delete counts in corners, unlike Insert. Only last_ is adjusted here; moving cur_ is left to
    // the caller.
    geom_->Delete(index, 1);
    --last_;
}

void ODB_PolyGeomIter::InsBefore(const SYS_Point& point)
{
    if (!geom_)
        return;
    if (!hasCur()) {
        // With no current corner the new point becomes the whole range.
        insertAt(0, point);
        first_ = last_ = cur_ = 0;
        return;
    }
    insertAt(cur_, point);
    // Keeps the same corner current: inserting before corner 2 moves that corner to index 3.
    ++cur_;
}

void ODB_PolyGeomIter::InsAfterCrn(const SYS_Point& point)
{
    if (!geom_)
        return;
    if (!hasCur()) {
        InsBefore(point);
        return;
    }
    insertAt(cur_ + 1, point);
}

void ODB_PolyGeomIter::InsAfterSeg(const SYS_Point& point)
{
    if (!geom_)
        return;
    if (!hasCur()) {
        InsBefore(point);
        return;
    }
    // The point goes behind the segment's end corner. On the last of five corners there is no such
    // segment, and the minimum turns index 6 into 5, an append.
    insertAt(std::min(cur_ + 2, geom_->GetPointCount()), point);
}

void ODB_PolyGeomIter::AddCrnToTail(const SYS_Point& point)
{
    if (!geom_)
        return;
    if (!hasCur()) {
        InsBefore(point);
        return;
    }
    // The tail is that of the range: with the range 1 to 3 the point becomes corner 4, ahead of
    // any corners that follow.
    insertAt(last_ + 1, point);
}

void ODB_PolyGeomIter::AddArcCrnToTail(const SYS_Point& centre, int32_t radius, const SYS_Point& end)
{
    if (!geom_)
        return;
    if (!hasCur()) {
        // An arc needs a start corner, so without one only the end point is stored and centre and
        // radius are dropped.
        InsBefore(end);
        return;
    }
    // The arc belongs to the corner its segment starts from, the old last one. It is set before
    // the insertion because insertAt moves last_ on.
    geom_->SetMiscArcData(last_, 1);
    *geom_->GetArc(last_) = {centre.x, centre.y, radius};
    insertAt(last_ + 1, end);
}

void ODB_PolyGeomIter::DelBefore()
{
    if (!hasCur() || cur_ == first_)
        return;
    deleteAt(cur_ - 1);
    // The current corner has slid down by one index.
    --cur_;
}

void ODB_PolyGeomIter::DelAfterCrn()
{
    if (!hasCur() || cur_ == last_)
        return;
    deleteAt(cur_ + 1);
}

void ODB_PolyGeomIter::DelAfterSeg()
{
    if (!hasCur() || cur_ == last_)
        return;
    deleteAt(cur_ + 1);
    --cur_; // one before first when cur_ was first
}

void ODB_PolyGeomIter::DelCrn()
{
    if (!hasCur())
        return;
    // The follower slides into the index and becomes current. Deleting corner 4 of 0 to 4 makes
    // corner 3 current, and deleting the sole corner leaves none.
    deleteAt(cur_);
    if (last_ < first_)
        cur_ = kNone;
    else if (cur_ > last_)
        cur_ = last_;
}

void ODB_PolyGeomIter::Invert(int32_t first, int32_t last)
{
    if (geom_ && geom_->node.kind == SGN_POLY)
        DB_Poly::Of(geom_)->Invert(first, last);
}

// A run of the source's corners (its current .. end) into this geometry. where: 0 before the
// current corner, 1 after it, 2 after its segment, 3 after the range's last.
void ODB_PolyGeomIter::copyRun(ODB_PolyGeomIter* source, int32_t end, int move, int where)
{
    if (!geom_ || !source || !source->hasCur())
        return;
    // An end of -1 stands for the last corner of the source's range. An end before its current
    // corner or past its range copies nothing.
    if (end == -1)
        end = source->last_;
    int32_t from = source->cur_;
    if (end < from || end > source->last_)
        return;
    // Both ends are included, so corners 2 to 4 make 3.
    int32_t n = end - from + 1;
    bool empty = !hasCur();
    int32_t index = 0;
    // With five corners and corner 1 current, the run goes to index 1, 2, 3 or 5 for where 0, 1, 2
    // or 3.
    if (!empty)
        index = where == 0 ? cur_ : where == 1 ? cur_ + 1 : where == 2 ? std::min(cur_ + 2, GetPointCount()) : last_ + 1;
    std::vector<DBD_GeomPoint> run(source->geom_->GetPoint(from), source->geom_->GetPoint(from) + n);
    // The records stay with the source: duplicates (arcs only) are made below; the run's last
    // corner keeps no record, its segment being whatever follows it here.
    for (auto& p : run)
        p.misc = 0;
    geom_->Insert(index * 12, n * 12, run.data());
    DBS_Database* db = geom_->GetDB();
    for (int32_t k = 0; k + 1 < n; ++k)
        if (DBD_GeomArc* arc = source->arcAt(from + k)) {
            // The arc is copied by value before this geometry is changed, so the pointer is not
            // needed afterwards.
            DBD_GeomArc copy = *arc;
            geom_->SetMiscArcData(index + k, 1);
            *geom_->GetArc(index + k) = copy;
        }
    (void)db;
    // Read before the move deletes corners from the source.
    uint32_t sourceFlags = source->geom_->flags;
    if (move) {
        source->geom_->Delete(from, n);
        // The source's index now names the corner behind the run. With the range 0 to 5, moving
        // corners 2 and 3 leaves the range 0 to 3 and the former corner 4 current at index 2.
        source->last_ -= n;
        if (source->last_ < source->first_)
            source->cur_ = kNone;
        else if (source->cur_ > source->last_)
            source->cur_ = source->last_;
    }
    if (empty) {
        first_ = 0;
        last_ = n - 1;
        // Inserting before leaves the run's last corner current, the other modes its first.
        cur_ = where == 0 ? n - 1 : 0;
        // A move takes over the source's flags but keeps this geometry's own kDbMark bits; a copy
        // keeps just its own mark and temporary bits.
        if (move)
            geom_->flags = (geom_->flags & kDbMark) | (sourceFlags & ~kDbMark);
        else
            geom_->flags &= (kDbMark | DBD_GeomHdr::kTemporary);
    } else {
        last_ += n;
        // Keeps the same corner current, now n places further on.
        if (where == 0)
            cur_ += n;
    }
    // Has to follow the masking above, which would drop the bit on a copy. It is taken from the
    // source as a whole, so it may be set although this run brought no arc.
    if (sourceFlags & DBD_GeomHdr::kHasArcs)
        geom_->flags |= DBD_GeomHdr::kHasArcs;
}

void ODB_PolyGeomIter::InsBefore(ODB_PolyGeomIter* source, int32_t end, int move)
{
    copyRun(source, end, move, 0);
}

void ODB_PolyGeomIter::InsAfterCrn(ODB_PolyGeomIter* source, int32_t end, int move)
{
    copyRun(source, end, move, 1);
}

void ODB_PolyGeomIter::InsAfterSeg(ODB_PolyGeomIter* source, int32_t end, int move)
{
    copyRun(source, end, move, 2);
}

void ODB_PolyGeomIter::AddToTail(ODB_PolyGeomIter* source, int32_t end, int move)
{
    copyRun(source, end, move, 3);
}

DBD_GeomArc* ODB_PolyGeomIter::arcAt(int32_t index) const
{
    // Arcs are looked up for polys only and within the range; null tells callers that there is no
    // arc to report.
    if (!geom_ || index == kNone || index < first_ || index > last_ || geom_->node.kind != SGN_POLY)
        return nullptr;
    return geom_->GetArc(index);
}

int ODB_PolyGeomIter::GetArc(SYS_Point* centre, int32_t* radius) const
{
    DBD_GeomArc* arc = hasCur() ? arcAt(cur_) : nullptr;
    if (!arc)
        return 0;
    *centre = SYS_Point(arc->x, arc->y);
    *radius = arc->radius;
    return 1;
}

int ODB_PolyGeomIter::GetPrevArc(SYS_Point* centre, int32_t* radius) const
{
    // The arc of the segment arriving at the current corner is kept with the corner before it.
    DBD_GeomArc* arc = hasCur() && cur_ > first_ ? arcAt(cur_ - 1) : nullptr;
    if (!arc)
        return 0;
    *centre = SYS_Point(arc->x, arc->y);
    *radius = arc->radius;
    return 1;
}

int ODB_PolyGeomIter::GetArc(const int& which, SYS_Point* centre, int32_t* radius) const
{
    // 1 means the segment leaving the current corner and -1 the one arriving; other values return
    // 0 and leave the outputs unwritten.
    return which == 1 ? GetArc(centre, radius) : which == -1 ? GetPrevArc(centre, radius) : 0;
}

int ODB_PolyGeomIter::GetArcCenter(SYS_Point* centre) const
{
    int32_t radius;
    return GetArc(centre, &radius);
}

int ODB_PolyGeomIter::GetArcRadius(int32_t* radius) const
{
    SYS_Point centre;
    return GetArc(&centre, radius);
}

int ODB_PolyGeomIter::GetPrevArcCenter(SYS_Point* centre) const
{
    int32_t radius;
    return GetPrevArc(centre, &radius);
}

int ODB_PolyGeomIter::GetPrevArcRadius(int32_t* radius) const
{
    SYS_Point centre;
    return GetPrevArc(&centre, radius);
}

void ODB_PolyGeomIter::CreateArc(const SYS_Point& centre, const int32_t& radius)
{
    // The corner must have its arc entry before GetArc can be written through, so this call comes
    // first. A current corner is required.
    geom_->SetMiscArcData(cur_, 1);
    *geom_->GetArc(cur_) = {centre.x, centre.y, radius};
}

void ODB_PolyGeomIter::CreatePrevArc(const SYS_Point& centre, const int32_t& radius)
{
    geom_->SetMiscArcData(cur_ - 1, 1);
    *geom_->GetArc(cur_ - 1) = {centre.x, centre.y, radius};
}

void ODB_PolyGeomIter::DelArc()
{
    if (hasCur())
        geom_->SetMiscArcData(cur_, 0);
}

void ODB_PolyGeomIter::DelPrevArc()
{
    if (hasCur() && cur_ > first_)
        geom_->SetMiscArcData(cur_ - 1, 0);
}

void ODB_PolyGeomIter::SetArc(const SYS_Point& centre, const int32_t& radius)
{
    // Overwrites an arc that already exists; a straight segment goes through CreateArc instead.
    RecordModifyData();
    *geom_->GetArc(cur_) = {centre.x, centre.y, radius};
}

void ODB_PolyGeomIter::SetPrevArc(const SYS_Point& centre, const int32_t& radius)
{
    RecordModifyData();
    *geom_->GetArc(cur_ - 1) = {centre.x, centre.y, radius};
}

int ODB_PolyGeomIter::IsClosed() const
{
    if (!geom_ || first_ > last_)
        return 0;
    // Compares the ends of the range, not of the geometry. A range of one corner counts as closed.
    return cornerAt(first_) == cornerAt(last_);
}

int ODB_PolyGeomIter::IsClosedParent() const
{
    if (IsCircle())
        return 1;
    int32_t count = GetPointCount();
    // Here the whole geometry counts, whatever the range.
    return count > 0 && cornerAt(0) == cornerAt(count - 1);
}

int ODB_PolyGeomIter::GetCircle(SYS_Point* centre, int32_t* radius) const
{
    if (!IsCircle())
        return 0;
    *centre = DB_Circle::Of(geom_)->GetCenter();
    *radius = DB_Circle::Of(geom_)->GetRadius();
    return 1;
}

SYS_Point ODB_PolyGeomIter::GetCircleCenter() const
{
    // A geometry that is no circle gives a default point; GetCircle tells the two cases apart by
    // its return value.
    return IsCircle() ? DB_Circle::Of(geom_)->GetCenter() : SYS_Point();
}

int32_t ODB_PolyGeomIter::GetCircleRadius() const
{
    return IsCircle() ? DB_Circle::Of(geom_)->GetRadius() : 0;
}

void ODB_PolyGeomIter::SetCircleCenter(const SYS_Point& centre)
{
    if (IsCircle())
        DB_Circle::Of(geom_)->SetCenter(centre);
}

void ODB_PolyGeomIter::SetCircleRadius(const int32_t& radius)
{
    if (IsCircle())
        DB_Circle::Of(geom_)->SetRadius(radius);
}

void ODB_PolyGeomIter::SetCircle(const SYS_Point& centre, const int32_t& radius)
{
    if (IsCircle())
        DB_Circle::Of(geom_)->SetCircle(centre, radius);
}

int ODB_PolyGeomIter::hasMark(uint32_t mask) const
{
    if (!hasCur() || geom_->node.kind != SGN_POLY)
        return 0;
    DBD_MiscGraData* gra = graOf(*geom_->GetPoint(cur_));
    // One matching bit is enough; the mask need not be matched in full.
    return gra && (gra->marks & mask) ? 1 : 0;
}

uint32_t ODB_PolyGeomIter::GetGraFlag() const
{
    if (!hasCur() || geom_->node.kind != SGN_POLY)
        return 0;
    DBD_MiscGraData* gra = graOf(*geom_->GetPoint(cur_));
    // The six low bits are the three pairs used by SetPartGraFlag. The mitre bit 0x40 is left out
    // and has its own methods.
    return gra ? gra->marks & 0x3F : 0;
}

int ODB_PolyGeomIter::IsPrevSegMitre() const
{
    if (!hasCur() || cur_ <= first_ || geom_->node.kind != SGN_POLY)
        return 0;
    // A segment's mitre mark is kept with the corner it starts from, here the previous one.
    DBD_MiscGraData* gra = graOf(*geom_->GetPoint(cur_ - 1));
    return gra && (gra->marks & 0x40) ? 1 : 0;
}

int ODB_PolyGeomIter::objectBit(int32_t query, int headerBit, int nodeBit) const
{
    if (!geom_)
        return 0;
    // The query -2 is answered from the header's flags without needing an interface node. Other
    // types are put to the node, whose bit number may differ, and give 0 when no node is found.
    if (query == -2)
        return (geom_->flags >> headerBit) & 1;
    ODB_Container container;
    if (!geom_->GetParentContainer(&container) || !container.IsValid())
        return 0;
    return (container->ProcessGetGraFlag(query) >> nodeBit) & 1;
}

void ODB_PolyGeomIter::DrawObject() const
{
    if (geom_ && (geom_->node.kind == SGN_POLY || geom_->node.kind == SGN_CIRCLE))
        DB_Poly::Of(geom_)->Draw();
}

void ODB_PolyGeomIter::Draw() const
{
    if (DBS_Database* db = geom_ ? geom_->GetDB() : nullptr)
        db->Draw(*this);
}

void ODB_PolyGeomIter::SetSegMitre(const int& on)
{
    if (hasCur())
        geom_->SetMiscGraData(cur_, 0x40, on);
}

int ODB_PolyGeomIter::SetPartGraFlag(const uint32_t& mask, const int& on, int ends)
{
    if (!hasCur())
        return 1;
    ODB_Container container;
    if (!geom_->GetParentContainer(&container) || !container.IsValid())
        return 1;
    // The corner's mark changes before the hooks are asked, so a 0 from ProcessEnd returns with
    // the mark already in place.
    geom_->SetMiscGraData(cur_, mask, on);
    if (ends) {
        // In a range of one corner both end calls are made.
        if (cur_ == first_ && !container->ProcessEnd(mask, on, SYS_EndType(0)))
            return 0;
        if (cur_ == last_ && !container->ProcessEnd(mask, on, SYS_EndType(1)))
            return 0;
    }
    // Maps the corner's mark pair to the object's part flag: 0x03 to part selected, 0x30 to part
    // highlighted, 0x0C to part erased. The first match wins, so a mask of 0x13 is handled as
    // selection.
    uint32_t bit = 0, pair = 0;
    if (mask & 0x03)
        bit = 0x20000, pair = 0x03;
    else if (mask & 0x30)
        bit = 0x200000, pair = 0x30;
    else if (mask & 0x0C)
        bit = 0x80000, pair = 0x0C;
    // A mask such as 0x40 has no object-wide flag to keep up to date.
    if (!bit)
        return 1;
    uint32_t current = container->ProcessGetGraFlag(-2);
    int answer = 1;
    // The object's flag is raised unless already set, and lowered once no corner has a mark of the
    // pair left. The count is right because the mark was changed above.
    if (on) {
        if (!(current & bit))
            answer = container->ProcessPartFlag(bit, 1);
    } else if ((current & bit) && geom_->GetGraCount(pair) == 0) {
        answer = container->ProcessPartFlag(bit, 0);
    }
    // A refusal by the part hook is passed on for the selection pair; for the other pairs the
    // answer is 1.
    return pair == 0x03 ? (answer ? 1 : 0) : 1;
}

namespace {

int chordDir(const SYS_Point& a, const SYS_Point& b)
{
    // x decides first, and y counts only for vertical chords. From (0,0) to (5,-9) gives 1, from
    // (3,8) to (3,2) gives -1, and equal points give 0.
    if (b.x != a.x)
        return b.x > a.x ? 1 : -1;
    if (b.y != a.y)
        return b.y > a.y ? 1 : -1;
    return 0;
}

} // namespace

int ODB_PolyGeomIter::GetNextDir() const
{
    if (!hasCur() || cur_ == last_)
        return 0;
    // An arc is judged by its chord too, without regard to its bulge.
    return chordDir(cornerAt(cur_), cornerAt(cur_ + 1));
}

int ODB_PolyGeomIter::GetPrevDir() const
{
    if (!hasCur() || cur_ <= first_)
        return 0;
    return chordDir(cornerAt(cur_ - 1), cornerAt(cur_));
}

int32_t ODB_PolyGeomIter::GetSegType(const int32_t& dx, const int32_t& dy, const int32_t& adx, const int32_t& ady,
                                     int32_t tolerance)
{
    // Both extents must be below the tolerance: with tolerance 5, (3,4) gives 0 but (3,9) goes on.
    // The caller passes adx and ady as the absolute values of dx and dy.
    if (adx < tolerance && ady < tolerance)
        return 0;
    if (dy == 0)
        return dx >= 0 ? 2 : 3;
    if (dx == 0)
        return dy >= 0 ? 5 : 4;
    // Exact diagonals: (4,-4) gives 6, (-4,-4) gives 7, (4,4) gives 8 and (-4,4) gives 9.
    if (adx == ady) {
        if (dx > 0)
            return dy < 0 ? 6 : 8;
        return dy < 0 ? 7 : 9;
    }
    // Neither difference can be zero any more. (7,-2) gives 10, (-7,-2) gives 11, (7,2) gives 12
    // and (-7,2) gives 13.
    if (dx >= 0)
        return dy <= 0 ? 10 : 12;
    return dy < 0 ? 11 : 13;
}

int32_t ODB_PolyGeomIter::GetSegType(int32_t tolerance) const
{
    if (!hasCur() || cur_ == last_)
        return 0;
    // Arcs are type 1 and are tested first, so a short chord does not turn one into type 0.
    if (arcAt(cur_))
        return 1;
    SYS_Point a = cornerAt(cur_), b = cornerAt(cur_ + 1);
    int32_t dx = b.x - a.x, dy = b.y - a.y;
    return GetSegType(dx, dy, std::abs(dx), std::abs(dy), tolerance);
}

int32_t ODB_PolyGeomIter::GetPrevSegType(int32_t tolerance) const
{
    if (!hasCur() || cur_ <= first_)
        return 0;
    // The segment ending at the current corner has its arc with the corner before it.
    if (arcAt(cur_ - 1))
        return 1;
    SYS_Point a = cornerAt(cur_ - 1), b = cornerAt(cur_);
    int32_t dx = b.x - a.x, dy = b.y - a.y;
    return GetSegType(dx, dy, std::abs(dx), std::abs(dy), tolerance);
}

// Crossing iterator over a run of corners.
ODB_PolyCrossIter& ODB_PolyCrossIter::operator=(const ODB_PolyCrossIter& other)
{
    // Copies the range as well as the position, which the base class assignment would reset to the
    // whole geometry.
    geom_ = other.geom_;
    first_ = other.first_;
    last_ = other.last_;
    cur_ = other.cur_;
    return *this;
}

ODB_PolyCrossIter& ODB_PolyCrossIter::operator=(const ODB_PolyGeomIter& other)
{
    // The base assignment binds the whole geometry, so a range narrowed in the source is not taken
    // over.
    ODB_PolyGeomIter::operator=(other);
    return *this;
}

ODB_PolyCrossIter& ODB_PolyCrossIter::operator=(const ODB_GeomIter& other)
{
    ODB_PolyGeomIter::operator=(other);
    return *this;
}

ODB_PolyCrossIter& ODB_PolyCrossIter::operator=(const ODB_GeomCrossIter& other)
{
    // Binds the whole geometry first; the range and position of the other iterator then replace it
    // for a poly.
    SetParent(other.it_.geom_);
    if (geom_ && other.kind_ == SGN_POLY) {
        first_ = other.it_.first_;
        last_ = other.it_.last_;
        cur_ = other.it_.cur_;
    }
    return *this;
}

void ODB_PolyGeomIter::setBeg(int32_t id)
{
    if (!geom_)
        return;
    // The id is an index into the geometry, not relative to the old range. A current corner before
    // it is pulled up: with the range 0 to 4 and corner 1 current, an id of 3 makes corner 3
    // current.
    first_ = id;
    if (last_ < first_)
        cur_ = kNone;
    else if (cur_ == kNone || cur_ < first_)
        cur_ = first_;
}

void ODB_PolyGeomIter::setEnd(int32_t id)
{
    if (!geom_)
        return;
    // An end of -1 restores the geometry's last corner.
    last_ = id == -1 ? GetPointCount() - 1 : id;
    if (last_ < first_)
        cur_ = kNone;
    else if (cur_ == kNone)
        cur_ = first_;
    else if (cur_ > last_)
        cur_ = last_;
}
