// The generic geometry iterator (a polygon through the corner iterator, a circle as three
// virtual corners) and its crossing form limited to a run of corners.
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_iter.h"

namespace {

// Presents a polygon or a circle through one interface for walking corners and segments. SetParent
// picks the kind, and kind_ then steers the calls: a polygon goes to the corner iterator it_,
// while a circle is answered here, using the first_, last_ and cur_ fields of that same it_. A
// circle's corners 0, 1 and 2 sit at x - r, x + r and x - r, so its halves are segments 0 and 1,
// each named by its starting corner. The crossing form narrows first_ and last_ to a run of
// corners. SetParent must precede any positioning, because it resets both run and position.
constexpr double kTwoPi = 6.283185307179586;

} // namespace

ODB_GeomIter::ODB_GeomIter(const ODB_GeomIter& other)
{
    // SetParent opens the full corner range and resets the position, so cur_ is copied only
    // afterwards. The source's first_ and last_ are not taken over; the crossing form copies those
    // itself.
    SetParent(other.it_.geom_ ? &other.it_.geom_->node : nullptr);
    if (kind_)
        it_.cur_ = other.it_.cur_;
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_GeomIter& other)
{
    // Without this test a self-assignment would lose its place, since SetParent clears cur_ before
    // it is read back from other.
    if (this == &other)
        return *this;
    SetParent(other.it_.geom_ ? &other.it_.geom_->node : nullptr);
    if (kind_)
        it_.cur_ = other.it_.cur_;
    return *this;
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_PolyGeomIter& other)
{
    SetParent(other.geom_ ? &other.geom_->node : nullptr);
    // Only a polygon takes over the position; a circle stays on corner 0, where SetParent put it.
    if (kind_ == SGN_POLY)
        it_.cur_ = other.cur_;
    return *this;
}

void ODB_GeomIter::SetParent(const SYS_GeomNode* node)
{
    // The old state goes first, so a null node, or a node that is neither polygon nor circle,
    // leaves the iterator invalid with kind_ 0.
    Invalidate();
    if (!node)
        return;
    if (node->kind == SGN_POLY) {
        it_.SetParent(node);
        // The kind is set only if the corner iterator accepted the node, so a nonzero kind_
        // implies that it_.geom_ is set.
        kind_ = it_.geom_ ? SGN_POLY : 0;
    } else if (node->kind == SGN_CIRCLE) {
        it_.SetParent(node);
        if (it_.geom_) {
            // A circle's block has no such corners; the range 0 to 2 is laid over the corner
            // iterator's fields here, replacing what its SetParent left in them.
            it_.first_ = 0, it_.last_ = 2, it_.cur_ = 0;
            kind_ = SGN_CIRCLE;
        }
    }
}

void ODB_GeomIter::Invalidate()
{
    it_ = ODB_PolyGeomIter();
    it_.geom_ = nullptr;
    // A last_ below first_ makes the range empty, so no corner id lies inside it.
    it_.first_ = 0, it_.last_ = -1, it_.cur_ = ODB_PolyGeomIter::kNone;
    kind_ = 0;
}

// Corner 1 is the right end and any other id the left one. With centre (10,5) and radius 3,
// corners 0, 1 and 2 are (7,5), (13,5) and (7,5), which closes the outline.
SYS_Point ODB_GeomIter::virtualCorner(int32_t id) const
{
    SYS_Point c = circle()->GetCenter();
    int32_t r = circle()->GetRadius();
    return id == 1 ? SYS_Point(c.x + r, c.y) : SYS_Point(c.x - r, c.y);
}

int ODB_GeomIter::GetFirst()
{
    if (kind_ == SGN_POLY)
        return it_.GetFirst();
    if (kind_ == SGN_CIRCLE) {
        it_.cur_ = it_.first_;
        return 1;
    }
    return 0;
}

// A segment bears the id of its starting corner, so for a circle the first segment and the first
// corner are the same position.
int ODB_GeomIter::GetFirstSeg()
{
    if (kind_ == SGN_POLY)
        return it_.GetFirstSeg();
    return GetFirst();
}

int ODB_GeomIter::GetNext()
{
    if (kind_ == SGN_POLY)
        return it_.GetNext();
    // On the last corner the iterator stays where it is and returns 0, which ends a stepping loop
    // without losing the place.
    if (kind_ == SGN_CIRCLE && it_.cur_ < it_.last_) {
        ++it_.cur_;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetNextSeg()
{
    if (kind_ == SGN_POLY)
        return it_.GetNextSeg();
    // The last corner starts no segment, so the step must land below last_. On a full circle it
    // goes from 0 to 1, and from 1 it fails, as 1 + 1 is not below 2.
    if (kind_ == SGN_CIRCLE && it_.cur_ + 1 < it_.last_) {
        ++it_.cur_;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetPrev()
{
    if (kind_ == SGN_POLY)
        return it_.GetPrev();
    if (kind_ == SGN_CIRCLE && it_.cur_ > it_.first_) {
        --it_.cur_;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetPrevSeg()
{
    // For a circle a step back by one corner is also a step back by one segment: from corner 2 it
    // reaches segment 1.
    return kind_ == SGN_POLY ? it_.GetPrevSeg() : GetPrev();
}

int ODB_GeomIter::GetLast()
{
    if (kind_ == SGN_POLY)
        return it_.GetLast();
    if (kind_ == SGN_CIRCLE) {
        it_.cur_ = it_.last_;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetLastSeg()
{
    if (kind_ == SGN_POLY)
        return it_.GetLastSeg();
    if (kind_ == SGN_CIRCLE) {
        // The last segment starts one corner before the last, which is corner 1 on a full circle.
        it_.cur_ = it_.last_ - 1;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GoTo(int32_t id, int32_t offset)
{
    if (kind_ == SGN_POLY)
        return it_.GoTo(id, offset);
    // The offset is added before the range test, so id 2 with offset -1 reaches corner 1. A target
    // outside the run leaves the position unchanged.
    int32_t target = id + offset;
    if (kind_ == SGN_CIRCLE && it_.first_ <= target && target <= it_.last_) {
        it_.cur_ = target;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GoToSeg(int32_t id, int32_t offset)
{
    if (kind_ == SGN_POLY)
        return it_.GoToSeg(id, offset);
    int32_t target = id + offset;
    // The upper bound is strict here, unlike in GoTo: corner 2 of a full circle can be visited as
    // a corner but not as a segment.
    if (kind_ == SGN_CIRCLE && it_.first_ <= target && target < it_.last_) {
        it_.cur_ = target;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::IsFirstSeg() const
{
    if (kind_ == SGN_POLY)
        return it_.IsFirstSeg();
    // A run narrowed to a single corner has no segment, hence the extra test that first_ lies
    // below last_.
    return kind_ == SGN_CIRCLE && it_.cur_ == it_.first_ && it_.first_ < it_.last_;
}

int ODB_GeomIter::GetPrevId(int32_t* id) const
{
    if (kind_ == SGN_POLY)
        return it_.GetPrevId(id);
    // The neighbour must lie inside the run as well. On a 0 return the caller's id is left
    // unwritten for a circle.
    if (kind_ == SGN_CIRCLE && it_.first_ < it_.cur_ && it_.cur_ <= it_.last_) {
        *id = it_.cur_ - 1;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetNextId(int32_t* id) const
{
    if (kind_ == SGN_POLY)
        return it_.GetNextId(id);
    if (kind_ == SGN_CIRCLE && it_.first_ <= it_.cur_ && it_.cur_ < it_.last_) {
        *id = it_.cur_ + 1;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetFirstId(int32_t* id) const
{
    if (kind_ == SGN_POLY)
        return it_.GetFirstId(id);
    // The first and last ids describe the whole circle, 0 and 2, and do not follow a narrowed run
    // as the neighbour ids do.
    if (kind_ == SGN_CIRCLE) {
        *id = 0;
        return 1;
    }
    return 0;
}

int ODB_GeomIter::GetLastId(int32_t* id) const
{
    if (kind_ == SGN_POLY)
        return it_.GetLastId(id);
    if (kind_ == SGN_CIRCLE) {
        *id = 2;
        return 1;
    }
    return 0;
}

int32_t ODB_GeomIter::GetPointCount() const
{
    // The polygon count is derived from the last corner id, so ids 0 to 3 give 4. An iterator
    // without a position counts 0.
    if (kind_ == SGN_POLY)
        return it_.cur_ != ODB_PolyGeomIter::kNone ? it_.last_ + 1 : 0;
    return kind_ == SGN_CIRCLE ? 3 : 0;
}

SYS_Point ODB_GeomIter::GetPoint() const
{
    // The status of the pointer form is dropped. Callers that must tell a failed fetch from a real
    // point need the pointer form.
    SYS_Point p;
    GetPoint(&p);
    return p;
}

int ODB_GeomIter::GetPoint(SYS_Point* point) const
{
    if (kind_ == SGN_POLY)
        return it_.GetPoint(point);
    if (kind_ == SGN_CIRCLE && it_.first_ <= it_.cur_ && it_.cur_ <= it_.last_) {
        *point = virtualCorner(it_.cur_);
        return 1;
    }
    return 0;
}

SYS_Point ODB_GeomIter::GetPrevPoint() const
{
    if (kind_ == SGN_POLY) {
        SYS_Point p;
        it_.GetPrevPoint(&p);
        return p;
    }
    // This form tests fixed corner ids, not the run. The pointer form below checks first_ before
    // it calls here, so on a run starting at 1 only the pointer form refuses corner 1.
    if (kind_ == SGN_CIRCLE && (it_.cur_ == 1 || it_.cur_ == 2))
        return virtualCorner(it_.cur_ - 1);
    return SYS_Point();
}

int ODB_GeomIter::GetPrevPoint(SYS_Point* point) const
{
    if (kind_ == SGN_POLY)
        return it_.GetPrevPoint(point);
    if (kind_ != SGN_CIRCLE || it_.cur_ <= it_.first_)
        return 0;
    *point = GetPrevPoint();
    return 1;
}

SYS_Point ODB_GeomIter::GetNextPoint() const
{
    if (kind_ == SGN_POLY) {
        SYS_Point p;
        it_.GetNextPoint(&p);
        return p;
    }
    // As with the previous point, the bounds of the run are checked by the pointer form alone.
    if (kind_ == SGN_CIRCLE && (it_.cur_ == 0 || it_.cur_ == 1))
        return virtualCorner(it_.cur_ + 1);
    return SYS_Point();
}

int ODB_GeomIter::GetNextPoint(SYS_Point* point) const
{
    if (kind_ == SGN_POLY)
        return it_.GetNextPoint(point);
    if (kind_ != SGN_CIRCLE || it_.cur_ >= it_.last_)
        return 0;
    *point = GetNextPoint();
    return 1;
}

int ODB_GeomIter::IsArc() const
{
    if (kind_ == SGN_POLY)
        return it_.IsArc();
    // Both halves of a circle are arcs, so the only corner without an arc ahead is the last one of
    // the run.
    return kind_ == SGN_CIRCLE && it_.cur_ != it_.last_;
}

int ODB_GeomIter::IsPrevArc() const
{
    if (kind_ == SGN_POLY)
        return it_.IsPrevArc();
    return kind_ == SGN_CIRCLE && it_.cur_ != it_.first_;
}

int ODB_GeomIter::GetArc(SYS_Point* centre, int32_t* radius) const
{
    if (kind_ == SGN_POLY)
        return it_.GetArc(centre, radius);
    // Centre and radius are the same for either half; the outputs stay unwritten when no arc
    // leaves the current corner.
    if (kind_ != SGN_CIRCLE || it_.cur_ == it_.last_)
        return 0;
    *centre = circle()->GetCenter();
    *radius = circle()->GetRadius();
    return 1;
}

int ODB_GeomIter::GetPrevArc(SYS_Point* centre, int32_t* radius) const
{
    if (kind_ == SGN_POLY)
        return it_.GetPrevArc(centre, radius);
    if (kind_ != SGN_CIRCLE || it_.cur_ == it_.first_)
        return 0;
    *centre = circle()->GetCenter();
    *radius = circle()->GetRadius();
    return 1;
}

SYS_Point ODB_GeomIter::GetArcCenter() const
{
    SYS_Point c;
    int32_t r = 0;
    // The result of GetArc is ignored for a polygon. For a circle the position is not looked at,
    // so the centre is returned even on its last corner.
    if (kind_ == SGN_POLY)
        it_.GetArc(&c, &r);
    else if (kind_ == SGN_CIRCLE)
        c = circle()->GetCenter();
    return c;
}

int32_t ODB_GeomIter::GetArcRadius() const
{
    SYS_Point c;
    int32_t r = 0;
    if (kind_ == SGN_POLY)
        it_.GetArc(&c, &r);
    else if (kind_ == SGN_CIRCLE)
        r = circle()->GetRadius();
    return r;
}

int ODB_GeomIter::IsClosed() const
{
    return kind_ == SGN_POLY ? it_.IsClosed() : kind_ == SGN_CIRCLE;
}

int ODB_GeomIter::GetNextDir() const
{
    if (kind_ == SGN_POLY)
        return it_.GetNextDir();
    if (kind_ != SGN_CIRCLE)
        return 0;
    // The sign follows x along the outline: corner 0 leads right to corner 1, giving 1, and corner
    // 1 leads back left, giving -1. GetPrevDir reports the same signs for the segment that ends at
    // the corner.
    return it_.cur_ == 0 ? 1 : it_.cur_ == 1 ? -1 : 0;
}

int ODB_GeomIter::GetPrevDir() const
{
    if (kind_ == SGN_POLY)
        return it_.GetPrevDir();
    if (kind_ != SGN_CIRCLE)
        return 0;
    return it_.cur_ == 1 ? 1 : it_.cur_ == 2 ? -1 : 0;
}

void ODB_GeomIter::GetExtents(SYS_Box* box, int expand)
{
    if (!kind_)
        return;
    // This call is not const and may move the corner iterator. A circle is put back on corner 0
    // afterwards, so callers must not count on their position surviving.
    it_.GetExtents(box, expand);
    if (kind_ == SGN_CIRCLE)
        it_.cur_ = 0;
}

void ODB_GeomIter::Move(const SYS_Point& offset)
{
    if (!kind_)
        return;
    it_.Move(offset);
    if (kind_ == SGN_CIRCLE)
        it_.cur_ = 0;
}

void ODB_GeomIter::GetSegExtents(SYS_Box* box, int expand) const
{
    if (kind_)
        it_.GetSegExtents(box, expand);
}

void ODB_GeomIter::GetCrnExtents(SYS_Box* box, int expand) const
{
    if (kind_)
        it_.GetCrnExtents(box, expand);
}

void ODB_GeomIter::MoveSeg(const SYS_Point& offset)
{
    if (!kind_)
        return;
    // A circle has a single centre and radius, so its halves cannot move apart.
    it_.MoveSeg(offset);
    if (kind_ == SGN_CIRCLE)
        it_.cur_ = 0;
}

int ODB_GeomIter::GetYMinMax_for_x(int32_t x, int32_t* ymin, int32_t* ymax) const
{
    if (kind_ == SGN_POLY)
        return it_.GetYMinMax_for_x(x, ymin, ymax);
    if (kind_ != SGN_CIRCLE || it_.cur_ < it_.first_ || it_.cur_ >= it_.last_)
        return 0;
    // Both halves are passed with the same arc; what tells them apart is the order of the end
    // points, left to right for segment 0 and right to left for segment 1.
    DBD_GeomArc arc = circle()->Item();
    return Sdb_YMinMaxForX(virtualCorner(it_.cur_), virtualCorner(it_.cur_ + 1), &arc, x, ymin, ymax);
}

// A circle's virtual corners lie on it exactly.
int ODB_GeomIter::IsArcValid() const
{
    if (kind_ == SGN_POLY)
        return it_.IsArcValid();
    // With radius 0 the three virtual corners coincide and there is no arc between them.
    return kind_ == SGN_CIRCLE && circle()->GetRadius() != 0;
}

void ODB_GeomIter::CreateArc(const SYS_Point& centre, int32_t radius)
{
    if (kind_ == SGN_POLY)
        it_.CreateArc(centre, radius);
    else if (kind_ == SGN_CIRCLE)
        circle()->SetCircle(centre, radius);
}

void ODB_GeomIter::SetArc(const SYS_Point& centre, int32_t radius)
{
    if (kind_ == SGN_POLY)
        it_.SetArc(centre, radius);
    else if (kind_ == SGN_CIRCLE && it_.cur_ != it_.last_)
        circle()->SetCircle(centre, radius);
}

void ODB_GeomIter::SetArcCenter(const SYS_Point& centre)
{
    SYS_Point c;
    int32_t r = 0;
    // The current arc is read first so that its radius can be kept; a polygon segment for which
    // GetArc returns 0 is left alone.
    if (kind_ == SGN_POLY && it_.GetArc(&c, &r))
        it_.SetArc(centre, r);
    else if (kind_ == SGN_CIRCLE && it_.cur_ != it_.last_)
        circle()->SetCenter(centre);
}

void ODB_GeomIter::SetArcRadius(int32_t radius)
{
    SYS_Point c;
    int32_t r = 0;
    if (kind_ == SGN_POLY && it_.GetArc(&c, &r))
        it_.SetArc(c, radius);
    else if (kind_ == SGN_CIRCLE && it_.cur_ != it_.last_)
        circle()->SetRadius(radius);
}

void ODB_GeomIter::Draw() const
{
    if (DBS_Database* db = it_.geom_ ? it_.geom_->GetDB() : nullptr)
        db->Draw(*this);
}

void ODB_GeomIter::LinConvGeom(const SYS_Transform& transform)
{
    if (kind_)
        it_.LinConvGeom(transform);
}

double ODB_GeomIter::GetLength()
{
    // A circle gives its whole circumference, whatever the position or run. The absolute value
    // lets a negative radius count by its size: -10 gives about 62.83.
    if (kind_ == SGN_CIRCLE)
        return std::abs(kTwoPi * circle()->GetRadius());
    return kind_ == SGN_POLY ? it_.GetLength() : 0.0;
}

void ODB_GeomIter::DumpObject(std::FILE* file) const
{
    if (kind_ == SGN_POLY) {
        it_.DumpObject(file);
        return;
    }
    if (!file)
        return;
    if (kind_ != SGN_CIRCLE) {
        std::fputs("Invalid or Empty segment\n", file);
        return;
    }
    SYS_Point c = circle()->GetCenter();
    int32_t r = circle()->GetRadius();
    // The two halves are printed as two segments. Centre (10,5) and radius 3 give 7,5 to 13,5 and
    // then 13,5 to 7,5, both with the same arc.
    for (int32_t k = 0; k < 2; ++k) {
        SYS_Point a = virtualCorner(k), b = virtualCorner(k + 1);
        std::fprintf(file, "SEG %d\t(%d,%d %d,%d) ARC(C:%d,%d R:%d)\n", int(k), a.x, a.y, b.x, b.y, c.x, c.y, r);
    }
}

ODB_GeomCrossIter& ODB_GeomCrossIter::operator=(const ODB_GeomCrossIter& other)
{
    // The cast selects the overload that takes the base type, which also copies the run; without
    // it this operator would call itself without end.
    return *this = static_cast<const ODB_GeomIter&>(other);
}

ODB_GeomCrossIter& ODB_GeomCrossIter::operator=(const ODB_GeomIter& other)
{
    if (this == &other)
        return *this;
    ODB_GeomIter::operator=(other);
    if (kind_) {
        // The base assignment has reset the range to the full geometry, so the run is put back
        // after it, never before.
        it_.first_ = other.it_.first_;
        it_.last_ = other.it_.last_;
        it_.cur_ = other.it_.cur_;
    }
    return *this;
}

ODB_GeomCrossIter& ODB_GeomCrossIter::operator=(const ODB_PolyGeomIter& other)
{
    ODB_GeomIter::operator=(other);
    if (kind_ == SGN_POLY) {
        it_.first_ = other.first_;
        it_.last_ = other.last_;
        it_.cur_ = other.cur_;
    }
    return *this;
}

void ODB_GeomCrossIter::SetBegId(int32_t id)
{
    if (kind_ == SGN_POLY) {
        it_.setBeg(id);
    } else if (kind_ == SGN_CIRCLE) {
        // The id is taken as given, so the caller has to keep it within 0 to 2. A position before
        // the new start is pulled forward: from corner 0, a start of 1 moves to corner 1.
        it_.first_ = id;
        if (it_.cur_ < id || it_.last_ < id)
            it_.cur_ = id;
    }
}

void ODB_GeomCrossIter::SetEndId(int32_t id)
{
    if (kind_ == SGN_POLY) {
        it_.setEnd(id);
    } else if (kind_ == SGN_CIRCLE) {
        // An id of -1 lifts the limit and restores corner 2 as the end. A position past the new
        // end is pulled back to it, so corner 2 with an end of 1 becomes corner 1.
        it_.last_ = id == -1 ? 2 : id;
        if (it_.last_ < it_.cur_)
            it_.cur_ = it_.last_;
    }
}

int ODB_GeomCrossIter::IsStartArc() const
{
    if (kind_ == SGN_POLY)
        return it_.startsWithArc();
    // Any circle segment is an arc, so the question comes down to whether the run holds a segment
    // at all.
    return kind_ == SGN_CIRCLE && it_.first_ < it_.last_;
}

int ODB_GeomCrossIter::IsEndArc() const
{
    if (kind_ == SGN_POLY)
        return it_.endsWithArc();
    return kind_ == SGN_CIRCLE && it_.first_ < it_.last_;
}
