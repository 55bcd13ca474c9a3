#pragma once
// Iterators over a geometry's corners.
//
// ODB_PolyGeomIter walks and edits one geometry's point array within a range of corners
// (first .. last, inclusive). Positions are held as corner indexes, so a move of the point block
// (undo copy, growth) never leaves them stale; an index is the corner's id in the whole array.
// The current position may be null (invalid) or, after DelAfterSeg at the range's first corner,
// one before first (from where GetNext / GetNextSeg return to first). Every edit goes through the
// header's operations (sdb_geomhdr.cpp), so undo recording sees it.
//
// ODB_GeomIter walks a polygon through the corner iterator and a circle as three virtual
// corners: 0 and 2 at (cx - r, cy), 1 at (cx + r, cy); two arc segments 0 -> 1 and 1 -> 2.
// ODB_PolyCrossIter and ODB_GeomCrossIter are the two limited to a run of corners.
//
// Arcs: the arc record of corner i shapes the segment i -> i + 1 (signed radius, positive
// counter-clockwise, y up). Coordinates are database units; rounding is half away from zero.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_geom.h"

class ODB_Container;
class ODB_GeomIter;
struct DBD_TextParent;
class ODB_PolyCrossIter;
class ODB_GeomCrossIter;

// Segment-type codes of GetSegType: 0 null, 1 arc, 2/3 horizontal right/left, 5/4 vertical
// up/down, 6-9 the diagonals, 10-13 the open quadrants.
enum ODB_SegCode : int32_t {
    ODB_SEG_NULL = 0,
    ODB_SEG_ARC = 1,
};

// Where the segment p0 -> p1 (an arc when arc is given) meets the vertical line at x: 2 when
// both ends lie on it, 1 for one value, 0 when it misses.
GEODRA_API int Sdb_YMinMaxForX(const SYS_Point& p0, const SYS_Point& p1, const DBD_GeomArc* arc, int32_t x,
                               int32_t* ymin, int32_t* ymax);

// Texts client code hands to its assertion report when it misuses an iterator.
struct GEODRA_API ODB_Iter_MSG {
    static const char* const iter_invalid;
    static const char* const unexpected;
};

class GEODRA_API ODB_PolyGeomIter {
public:
    ODB_PolyGeomIter() = default;
    explicit ODB_PolyGeomIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_PolyGeomIter(const SYS_GeomNode& node) { SetParent(&node); }
    explicit ODB_PolyGeomIter(const ODB_GeomIter& other);
    ODB_PolyGeomIter(const ODB_PolyGeomIter&) = default;
    ODB_PolyGeomIter& operator=(const ODB_PolyGeomIter& other);
    ODB_PolyGeomIter& operator=(const ODB_GeomIter& other);

    // Binding and identity.
    void SetParent(const SYS_GeomNode* node);
    void SetParent(DBD_GeomHdr* header);
    DBD_GeomHdr* GetParent() const { return geom_; }
    DBD_GeomHdr* operator->() const { return geom_; }
    int IsValid() const { return geom_ && cur_ != kNone; }
    void Invalidate() { cur_ = kNone; }
    bool operator==(const ODB_PolyGeomIter& o) const { return geom_ == o.geom_ && cur_ == o.cur_; }
    bool operator!=(const ODB_PolyGeomIter& o) const { return !(*this == o); }

    // Navigation by corner and by segment (a segment's position is its start corner).
    int GetFirst();
    int GetLast();
    int GetNext();
    int GetPrev();
    int GoTo(const int32_t& id, int32_t offset = 0);
    int GoTo(const SYS_GeomNode* node, const int32_t& id, int32_t offset = 0);
    int GetFirstSeg();
    int GetLastSeg();
    int GetNextSeg();
    int GetPrevSeg();
    int GoToSeg(const int32_t& id, int32_t offset = 0);
    int GoToSeg(const SYS_GeomNode* node, const int32_t& id, int32_t offset = 0);
    int IsFirst() const { return hasCur() && cur_ == first_; }
    int IsLast() const { return hasCur() && cur_ == last_; }
    int IsFirstSeg() const { return hasCur() && cur_ == first_ && first_ != last_; }
    int IsLastSeg() const { return hasCur() && cur_ + 1 == last_; }

    // Corner ids (indexes in the whole point array).
    int32_t GetCurentId() const { return cur_; }
    int GetPrevId(int32_t* id) const;
    int GetNextId(int32_t* id) const;
    int GetFirstId(int32_t* id) const;
    int GetLastId(int32_t* id) const;
    int32_t GetPointCount() const { return geom_ && geom_->data ? geom_->GetPointCount() : 0; }
    int32_t GetRangeFirst() const { return first_; }
    int32_t GetRangeLast() const { return last_; }

    // Points.
    DBD_GeomPoint* GetPointPtr() const { return hasCur() ? geom_->GetPoint(cur_) : nullptr; }
    DBD_GeomPoint* GetPrevPointPtr() const;
    DBD_GeomPoint* GetNextPointPtr() const;
    DBD_GeomPoint* GetPoint() const { return GetPointPtr(); }
    DBD_GeomPoint* GetPrevPoint() const { return geom_->GetPoint(cur_ - 1); }
    DBD_GeomPoint* GetNextPoint() const { return geom_->GetPoint(cur_ + 1); }
    int GetPoint(SYS_Point* point) const;
    int GetPrevPoint(SYS_Point* point) const;
    int GetNextPoint(SYS_Point* point) const;
    void SetPoint(const SYS_Point& point);
    void SetPrevPoint(const SYS_Point& point);
    void SetNextPoint(const SYS_Point& point);

    // Editing corners.
    void InsBefore(const SYS_Point& point);
    void InsAfterCrn(const SYS_Point& point);
    void InsAfterSeg(const SYS_Point& point);
    void AddCrnToTail(const SYS_Point& point);
    void AddArcCrnToTail(const SYS_Point& centre, int32_t radius, const SYS_Point& end);
    void DelBefore();
    void DelAfterCrn();
    void DelAfterSeg();
    void DelCrn();
    void RecordModifyData();
    void Invert(int32_t first, int32_t last);

    // Copying (or moving) the source's run from its current corner to id end (-1: its range's
    // last) into this geometry.
    void InsBefore(ODB_PolyGeomIter* source, int32_t end, int move);
    void InsAfterCrn(ODB_PolyGeomIter* source, int32_t end, int move);
    void InsAfterSeg(ODB_PolyGeomIter* source, int32_t end, int move);
    void AddToTail(ODB_PolyGeomIter* source, int32_t end, int move);

    // Arcs of the current corner (the segment after it) and of the previous corner.
    int HasArcs() const { return geom_ && geom_->HasArcs(); }
    int32_t GetArcCount() const { return geom_ && geom_->data ? geom_->GetArcCount() : 0; }
    int IsArc() const { return arcAt(cur_) != nullptr; }
    int IsPrevArc() const { return hasCur() && cur_ > first_ ? arcAt(cur_ - 1) != nullptr : 0; }
    int GetArc(SYS_Point* centre, int32_t* radius) const;
    int GetPrevArc(SYS_Point* centre, int32_t* radius) const;
    int GetArc(const int& which, SYS_Point* centre, int32_t* radius) const;
    int GetArcCenter(SYS_Point* centre) const;
    int GetArcRadius(int32_t* radius) const;
    int GetPrevArcCenter(SYS_Point* centre) const;
    int GetPrevArcRadius(int32_t* radius) const;
    void CreateArc(const SYS_Point& centre, const int32_t& radius);
    void CreatePrevArc(const SYS_Point& centre, const int32_t& radius);
    void DelArc();
    void DelPrevArc();
    void SetArc(const SYS_Point& centre, const int32_t& radius);
    void SetPrevArc(const SYS_Point& centre, const int32_t& radius);

    // Flags and attributes.
    int IsClockwise() const { return geom_ && geom_->IsClockwise(); }
    void SetClockwiseFlag(const int& on) { geom_->SetClockwiseFlag(on); }
    int IsFilled() const { return geom_ && geom_->IsFilled(); }
    void SetFilledFlag(int on) { geom_->SetFilledFlag(on); }
    int IsText() const { return geom_ && geom_->IsText(); }
    int IsCircle() const { return geom_ && geom_->node.kind == SGN_CIRCLE; }
    int IsClosed() const;
    int IsClosedParent() const;
    int32_t& GetWidth() const { return geom_->GetWidth(); }
    void SetWidth(const int32_t& width) { geom_->SetWidth(width); }

    // Circles.
    int GetCircle(SYS_Point* centre, int32_t* radius) const;
    SYS_Point GetCircleCenter() const;
    int32_t GetCircleRadius() const;
    void SetCircleCenter(const SYS_Point& centre);
    void SetCircleRadius(const int32_t& radius);
    void SetCircle(const SYS_Point& centre, const int32_t& radius);

    // Graphic marks of the current corner's segment and corner.
    int IsSegSelected() const { return hasMark(0x01); }
    int IsCrnSelected() const { return hasMark(0x02); }
    int IsSegErased() const { return hasMark(0x04); }
    int IsCrnErased() const { return hasMark(0x08); }
    int IsSegHighlighted() const { return hasMark(0x10); }
    int IsCrnHighlighted() const { return hasMark(0x20); }
    int IsSegMitre() const { return hasMark(0x40); }
    uint32_t GetGraFlag() const;
    int IsGraPartFlag() const { return geom_ && (geom_->flags & DBD_GeomHdr::kPartBits) != 0; }
    int SetSegSelected(const int& on, int ends) { return SetPartGraFlag(0x01, on, ends); }
    int SetCrnSelected(const int& on, int ends) { return SetPartGraFlag(0x02, on, ends); }
    void SetSegErased(const int& on, int ends) { SetPartGraFlag(0x04, on, ends); }
    void SetCrnErased(const int& on, int ends) { SetPartGraFlag(0x08, on, ends); }
    void SetSegHighlighted(const int& on, int ends) { SetPartGraFlag(0x10, on, ends); }
    void SetCrnHighlighted(const int& on, int ends) { SetPartGraFlag(0x20, on, ends); }
    void SetSegMitre(const int& on);
    int SetPartGraFlag(const uint32_t& mask, const int& on, int ends);

    int IsPrevSegMitre() const;
    // Object-level queries: -2 reads the header's own bit, any other value asks the owner's
    // interface node (ProcessGetGraFlag); 0 without an owner.
    int IsSelected(int32_t query) const { return objectBit(query, 16, 23); }
    int IsErased(int32_t query) const { return objectBit(query, 18, 18); }
    int IsHighlighted(int32_t query) const { return objectBit(query, 20, 20); }
    int IsGlued(int32_t query) const { return objectBit(query, 22, 22); }
    int IsLighted(int32_t query) const { return objectBit(query, 15, 15); }
    int IsViewNetColored(int32_t query) const { return objectBit(query, 14, 14); }
    int GetContainer(ODB_Container* container) const { return geom_ ? geom_->GetParentContainer(container) : 0; }
    // The text whose box the geometry is (null for any other geometry), its characters (empty
    // without a text; 1 when there is one), height, width, origin and position (zero without).
    DBD_TextParent* GetParentText() const { return geom_ ? geom_->GetParentText() : nullptr; }
    int GetText(SYS_String* text) const;
    int32_t GetTextHeight() const;
    int32_t GetTextWidth() const;
    SYS_Point GetTextOrigin() const;
    SYS_Position GetTextPosition() const;
    // The figure's own drawing, and the owning database's Draw hook.
    void DrawObject() const;
    void Draw() const;

    // Direction (of the chord) and segment type.
    int GetNextDir() const;
    int GetPrevDir() const;
    int32_t GetSegType(int32_t tolerance) const;
    int32_t GetPrevSegType(int32_t tolerance) const;
    static int32_t GetSegType(const int32_t& dx, const int32_t& dy, const int32_t& adx, const int32_t& ady,
                              int32_t tolerance);

    // Arc splitting, measures and transforms.
    int MakeMonoArcs();
    void MakeAllMonoArcs();
    int GetYMinMax_for_x(int32_t x, int32_t* ymin, int32_t* ymax) const;
    void GetExtents(SYS_Box* box, int expand);
    void GetSegExtents(SYS_Box* box, int expand) const;
    void GetCrnExtents(SYS_Box* box, int expand) const;
    void GetDistSegToPoint(const SYS_Point& point, double* dist, SYS_Point* nearest) const;
    void SQGetDistSegToPoint(const SYS_Point& point, double* dist2, SYS_Point* nearest) const;
    int CheckDistSegToPoint(const SYS_Point& point, double* best, SYS_Point* nearest) const;
    int SQCheckDistSegToPoint(const SYS_Point& point, double* best2, SYS_Point* nearest) const;
    int IsPointInSeg(const SYS_Point& point, int32_t tolerance) const;
    int IsArcValid() const;
    void Move(const SYS_Point& offset);
    void MoveSeg(const SYS_Point& offset);
    void LinConvGeom(const SYS_Transform& transform);
    void LinConvSeg(const SYS_Transform& transform);
    int ApproximateAllArcs(int mode, double tolerance);
    int ApproximateArc(int mode, std::vector<SYS_Point>* points, double tolerance) const;
    int ApproximateAllArcs(int mode, std::vector<SYS_Point>* points, double tolerance) const;
    int CompareGeometry(ODB_PolyGeomIter& other, int32_t tolerance);
    void DumpObject(std::FILE* file) const;
    // Mitres: a corner replaced by a short segment (mark 0x40), filleted (an arc of radius
    // |factor x width| tangent to both neighbours) or cut. Results of AddCrnMitre: 0 added; 1 not
    // at this corner (circle, first corner, end of an open range, a neighbour already a mitre, or
    // an arc neighbour, which these mitres do not offset); 2 corners within a unit; 4 size 0; 8 the
    // offset lines do not meet; 16 / 32 the tangent point misses the segment before / after.
    int AddCrnMitre(double factor, int fillet);
    int AddMitres(double factor, int fillet);
    void DelCrnMitre();
    void DelMitres();
    void FindMitres(double factor);
    // Length of the outline from the current corner to the range's last; ends on the last.
    double GetLength();

protected:
    static constexpr int32_t kNone = INT32_MIN;
    friend class ODB_GeomIter;
    friend class ODB_PolyCrossIter;
    friend class ODB_GeomCrossIter;

    bool hasCur() const { return geom_ && cur_ != kNone && cur_ >= first_ && cur_ <= last_; }
    DBD_GeomArc* arcAt(int32_t index) const;
    SYS_Point cornerAt(int32_t index) const;
    int hasMark(uint32_t mask) const;
    int objectBit(int32_t query, int headerBit, int nodeBit) const;
    void insertAt(int32_t index, const SYS_Point& point);
    void deleteAt(int32_t index);
    void copyRun(ODB_PolyGeomIter* source, int32_t end, int move, int where);
    // The range limits of the crossing forms.
    void setBeg(int32_t id);
    void setEnd(int32_t id);
    int startsWithArc() const { return geom_ && first_ <= last_ && arcAt(first_) != nullptr; }
    int endsWithArc() const { return geom_ && last_ - first_ >= 1 && arcAt(last_ - 1) != nullptr; }

    DBD_GeomHdr* geom_ = nullptr;
    int32_t first_ = 0;
    int32_t last_ = -1;
    int32_t cur_ = kNone;
};

class GEODRA_API ODB_PolyCrossIter : public ODB_PolyGeomIter {
public:
    ODB_PolyCrossIter() = default;
    ODB_PolyCrossIter(const ODB_PolyCrossIter&) = default;
    ODB_PolyCrossIter& operator=(const ODB_PolyCrossIter& other);
    ODB_PolyCrossIter& operator=(const ODB_PolyGeomIter& other);
    ODB_PolyCrossIter& operator=(const ODB_GeomIter& other);
    ODB_PolyCrossIter& operator=(const ODB_GeomCrossIter& other);

    void SetBegId(int32_t id) { setBeg(id); }
    void SetEndId(int32_t id) { setEnd(id); }
    int32_t GetBegId() const { return first_; }
    int32_t GetEndId() const { return last_; }
    int IsStartArc() const { return startsWithArc(); }
    int IsEndArc() const { return endsWithArc(); }
};

class GEODRA_API ODB_GeomIter {
public:
    ODB_GeomIter() = default;
    explicit ODB_GeomIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_GeomIter(const SYS_GeomNode& node) { SetParent(&node); }
    ODB_GeomIter(const ODB_GeomIter& other);
    ODB_GeomIter& operator=(const ODB_GeomIter& other);
    ODB_GeomIter& operator=(const ODB_PolyGeomIter& other);
    virtual ~ODB_GeomIter() = default;

    void SetParent(const SYS_GeomNode* node);
    DBD_GeomHdr* GetParent() const { return it_.geom_; }
    DBD_GeomHdr* operator->() const { return it_.geom_; }
    int32_t GetKind() const { return kind_; }
    int IsValid() const { return it_.geom_ != nullptr; }
    void Invalidate();
    bool operator==(const ODB_GeomIter& o) const
    {
        return it_.first_ == o.it_.first_ && it_.last_ == o.it_.last_ && it_.cur_ == o.it_.cur_;
    }
    bool operator!=(const ODB_GeomIter& o) const { return !(*this == o); }
    const ODB_PolyGeomIter& GetPolyIter() const { return it_; }
    ODB_PolyGeomIter& GetPolyIter() { return it_; }

    int GetFirst();
    int GetFirstSeg();
    int GetNext();
    int GetNextSeg();
    int GetPrev();
    int GetPrevSeg();
    int GetLast();
    int GetLastSeg();
    int GoTo(int32_t id, int32_t offset = 0);
    int GoToSeg(int32_t id, int32_t offset = 0);
    int IsFirst() const { return IsValid() && it_.cur_ == it_.first_; }
    int IsLast() const { return IsValid() && it_.cur_ == it_.last_; }
    int IsFirstSeg() const;
    int IsLastSeg() const { return IsValid() && it_.cur_ == it_.last_ - 1; }
    int32_t GetCurentId() const { return it_.cur_; }
    int GetPrevId(int32_t* id) const;
    int GetNextId(int32_t* id) const;
    int GetFirstId(int32_t* id) const;
    int GetLastId(int32_t* id) const;
    int32_t GetPointCount() const;

    SYS_Point GetPoint() const;
    int GetPoint(SYS_Point* point) const;
    SYS_Point GetPrevPoint() const;
    int GetPrevPoint(SYS_Point* point) const;
    SYS_Point GetNextPoint() const;
    int GetNextPoint(SYS_Point* point) const;

    int HasArcs() const { return kind_ == SGN_POLY ? it_.HasArcs() : 0; }
    int32_t GetArcCount() const { return kind_ == SGN_POLY ? it_.GetArcCount() : 0; }
    int IsArc() const;
    int IsPrevArc() const;
    int GetArc(SYS_Point* centre, int32_t* radius) const;
    int GetPrevArc(SYS_Point* centre, int32_t* radius) const;
    SYS_Point GetArcCenter() const;
    int32_t GetArcRadius() const;
    int IsCircle() const { return kind_ == SGN_CIRCLE; }
    int IsClosed() const;
    int GetNextDir() const;
    int GetPrevDir() const;
    int SetSegSelected(int on, int ends) { return kind_ == SGN_POLY ? it_.SetSegSelected(on, ends) : 1; }
    int SetCrnSelected(int on, int ends) { return kind_ == SGN_POLY ? it_.SetCrnSelected(on, ends) : 1; }
    int IsSegSelected() const { return kind_ == SGN_POLY ? it_.IsSegSelected() : 0; }
    int IsCrnSelected() const { return kind_ == SGN_POLY ? it_.IsCrnSelected() : 0; }
    void GetExtents(SYS_Box* box, int expand);
    void GetSegExtents(SYS_Box* box, int expand) const;
    void GetCrnExtents(SYS_Box* box, int expand) const;
    void Move(const SYS_Point& offset);
    void MoveSeg(const SYS_Point& offset);
    void LinConvGeom(const SYS_Transform& transform);
    int GetYMinMax_for_x(int32_t x, int32_t* ymin, int32_t* ymax) const;
    int IsArcValid() const;
    int MakeMonoArcs() { return kind_ == SGN_POLY ? it_.MakeMonoArcs() : 0; }
    void MakeAllMonoArcs()
    {
        if (kind_ == SGN_POLY)
            it_.MakeAllMonoArcs();
    }
    void Invert(int32_t first, int32_t last)
    {
        if (kind_ == SGN_POLY)
            it_.Invert(first, last);
    }
    // Editing: polygons only (a circle or an unbound iterator changes nothing).
    void SetPoint(const SYS_Point& p) { polyOnly([&] { it_.SetPoint(p); }); }
    void SetPrevPoint(const SYS_Point& p) { polyOnly([&] { it_.SetPrevPoint(p); }); }
    void SetNextPoint(const SYS_Point& p) { polyOnly([&] { it_.SetNextPoint(p); }); }
    void InsBefore(const SYS_Point& p) { polyOnly([&] { it_.InsBefore(p); }); }
    void InsAfterCrn(const SYS_Point& p) { polyOnly([&] { it_.InsAfterCrn(p); }); }
    void InsAfterSeg(const SYS_Point& p) { polyOnly([&] { it_.InsAfterSeg(p); }); }
    void AddCrnToTail(const SYS_Point& p) { polyOnly([&] { it_.AddCrnToTail(p); }); }
    void AddArcCrnToTail(const SYS_Point& c, int32_t r, const SYS_Point& e) { polyOnly([&] { it_.AddArcCrnToTail(c, r, e); }); }
    void DelBefore() { polyOnly([&] { it_.DelBefore(); }); }
    void DelAfterCrn() { polyOnly([&] { it_.DelAfterCrn(); }); }
    void DelAfterSeg() { polyOnly([&] { it_.DelAfterSeg(); }); }
    void DelCrn() { polyOnly([&] { it_.DelCrn(); }); }
    void DelArc() { polyOnly([&] { it_.DelArc(); }); }
    // A circle: its centre and radius.
    void CreateArc(const SYS_Point& centre, int32_t radius);
    void SetArc(const SYS_Point& centre, int32_t radius);
    void SetArcCenter(const SYS_Point& centre);
    void SetArcRadius(int32_t radius);
    int GetCircle(SYS_Point* centre, int32_t* radius) const { return kind_ == SGN_CIRCLE && it_.GetCircle(centre, radius); }
    SYS_Point GetCircleCenter() const { return kind_ == SGN_CIRCLE ? it_.GetCircleCenter() : SYS_Point(); }
    int32_t GetCircleRadius() const { return kind_ == SGN_CIRCLE ? it_.GetCircleRadius() : 0; }
    void SetCircleCenter(const SYS_Point& c) { it_.SetCircleCenter(c); }
    void SetCircleRadius(int32_t r) { it_.SetCircleRadius(r); }
    void SetCircle(const SYS_Point& c, int32_t r) { it_.SetCircle(c, r); }
    int IsClockwise() const { return kind_ == SGN_POLY && it_.IsClockwise(); }
    void SetClockwiseFlag(int on) { polyOnly([&] { it_.SetClockwiseFlag(on); }); }
    int IsFilled() const { return kind_ && it_.IsFilled(); }
    void SetFilledFlag(int on)
    {
        if (kind_)
            it_.SetFilledFlag(on);
    }
    int32_t GetWidth() const { return kind_ ? it_.GetWidth() : 0; }
    void SetWidth(int32_t width)
    {
        if (kind_)
            it_.SetWidth(width);
    }
    uint32_t GetGraFlag() const { return kind_ == SGN_POLY ? it_.GetGraFlag() : 0; }
    int IsGraPartFlag() const { return kind_ && it_.IsGraPartFlag(); }
    int SetPartGraFlag(uint32_t mask, int on, int ends) { return kind_ == SGN_POLY ? it_.SetPartGraFlag(mask, on, ends) : 1; }
    int IsSegHighlighted() const { return kind_ == SGN_POLY ? it_.IsSegHighlighted() : 0; }
    int IsSegErased() const { return kind_ == SGN_POLY ? it_.IsSegErased() : 0; }
    int IsCrnHighlighted() const { return kind_ == SGN_POLY ? it_.IsCrnHighlighted() : 0; }
    int IsCrnErased() const { return kind_ == SGN_POLY ? it_.IsCrnErased() : 0; }
    void SetSegHighlighted(int on, int ends) { SetPartGraFlag(0x10, on, ends); }
    void SetSegErased(int on, int ends) { SetPartGraFlag(0x04, on, ends); }
    void SetCrnHighlighted(int on, int ends) { SetPartGraFlag(0x20, on, ends); }
    void SetCrnErased(int on, int ends) { SetPartGraFlag(0x08, on, ends); }
    int IsSelected(int32_t q) const { return kind_ && it_.IsSelected(q); }
    int IsErased(int32_t q) const { return kind_ && it_.IsErased(q); }
    int IsHighlighted(int32_t q) const { return kind_ && it_.IsHighlighted(q); }
    int IsGlued(int32_t q) const { return kind_ && it_.IsGlued(q); }
    int IsLighted(int32_t q) const { return kind_ && it_.IsLighted(q); }
    int IsViewNetColored(int32_t q) const { return kind_ && it_.IsViewNetColored(q); }
    int GetContainer(ODB_Container* container) const { return it_.GetContainer(container); }
    DBD_TextParent* GetParentText() const { return it_.GetParentText(); }
    int GetText(SYS_String* text) const { return it_.GetText(text); }
    int32_t GetTextHeight() const { return it_.GetTextHeight(); }
    int32_t GetTextWidth() const { return it_.GetTextWidth(); }
    SYS_Point GetTextOrigin() const { return it_.GetTextOrigin(); }
    SYS_Position GetTextPosition() const { return it_.GetTextPosition(); }
    void DrawObject() const { it_.DrawObject(); }
    void Draw() const;
    // A circle's circumference |2 pi r|; a polygon's outline from the current corner to the
    // range's last (the iterator ends there).
    double GetLength();
    void DumpObject(std::FILE* file) const;

protected:
    friend class ODB_PolyGeomIter;
    friend class ODB_GeomCrossIter;
    friend class ODB_PolyCrossIter;
    DB_Circle* circle() const { return DB_Circle::Of(it_.geom_); }
    template <class F>
    void polyOnly(F f)
    {
        if (kind_ == SGN_POLY)
            f();
    }
    SYS_Point virtualCorner(int32_t id) const;

    ODB_PolyGeomIter it_;
    int32_t kind_ = 0;
};

class GEODRA_API ODB_GeomCrossIter : public ODB_GeomIter {
public:
    ODB_GeomCrossIter() = default;
    ODB_GeomCrossIter(const ODB_GeomCrossIter& other) : ODB_GeomIter(other) {}
    ODB_GeomCrossIter& operator=(const ODB_GeomCrossIter& other);
    ODB_GeomCrossIter& operator=(const ODB_GeomIter& other);
    ODB_GeomCrossIter& operator=(const ODB_PolyGeomIter& other);

    void SetBegId(int32_t id);
    void SetEndId(int32_t id);
    int32_t GetBegId() const { return kind_ ? it_.first_ : 0; }
    int32_t GetEndId() const { return kind_ ? it_.last_ : 0; }
    int IsStartArc() const;
    int IsEndArc() const;
};
