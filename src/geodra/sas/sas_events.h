#pragma once
// Reading a scan's events one by one (EventIter), the page pools of crossing points and sweep
// pieces, and the pieces that carry operand counters (SAS_Seg) or a chain link for the boundary
// builder (Bnd_Seg, pooled by Bnd_SegArr).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/cvc_bag.h"
#include "geodra/sdb/cvc_pagemem.h"

// A cursor over an array of events: [begin, end) and the current one.
class GEODRA_API EventIter {
public:
    EventIter() = default;
    EventIter(const XItem* begin, const XItem* end) : begin_(begin), end_(end), cur_(begin) {}
    explicit EventIter(const SAS_Scan& scan);

    const XItem* Current() const { return cur_; }
    const void* GetNode() const { return cur_->node; }
    int32_t GetOrd() const { return cur_->GetOrd(); }
    uint32_t GetOffSet() const { return cur_->GetOffSet(); }
    int GetType() const { return cur_->GetType(); }
    int GetDir() const { return cur_->GetDir(); }
    int GetYInd() const { return cur_->yInd; }
    int GetYDwn() const { return cur_->yDwn; }
    SYS_Point GetPnt() const { return cur_->GetPnt(); }
    int32_t GetX() const { return cur_->GetX(); }
    int32_t GetY() const { return cur_->GetY(); }
    int GetIdx() const { return int(cur_ - begin_); }
    // A crossing's own point; a piece's end point written into buf.
    const SYS_Point* GetPoint(SYS_Point* buf) const;
    int GoToIdx(int i);
    int GoToXi(const XItem* item);
    int GetNext();
    int GetPrev();
    int GetNextA() { return GetNext(); }
    int GetPrevA() { return GetPrev(); }

private:
    const XItem* begin_ = nullptr;
    const XItem* end_ = nullptr;
    const XItem* cur_ = nullptr;
};

// A crossing point; while free its first word links the pool's free chain.
struct GEODRA_API SAS_IntPnt {
    int32_t x = 0, y = 0;
    SYS_Point GetIntPnt() const { return SYS_Point(x, y); }
    void Link(const SYS_Point* p) { x = p->x, y = p->y; }
};

// Pool of crossing points, 1,024 a page; the point given back last is taken first.
class GEODRA_API SAS_IntArr {
public:
    SAS_IntArr() { pool_.Init(sizeof(SAS_IntPnt), 1024); }
    // Null when no page can be had.
    SAS_IntPnt* NewPnt() { return last_ = static_cast<SAS_IntPnt*>(pool_.NewItem()); }
    void DelPnt(SAS_IntPnt* p) { pool_.DelItem(p); }
    void DelAll() { pool_.FreeAll(); }
    SAS_IntPnt* LastTaken() const { return last_; }

private:
    CVC_PageMem pool_;
    SAS_IntPnt* last_ = nullptr;
};

// A sweep piece with the area algebra's operand counters (sum and step of each operand).
class GEODRA_API SAS_Seg : public GeomSeg {
public:
    SAS_Seg() = default;
    explicit SAS_Seg(const GeomSeg& piece) : GeomSeg(piece) {}
    int16_t sum1 = 0, step1 = 0, sum3 = 0, step3 = 0, sum2 = 0, step2 = 0;

    // The stem sweep's use of the words: the first holds the piece's source (its scan's 1-based
    // index), the second operand's pair the coverage count and the coverage step.
    int16_t& SourceTag() { return sum1; }
    int16_t SourceTag() const { return sum1; }
    int16_t& Coverage() { return sum2; }
    int16_t Coverage() const { return sum2; }
    int16_t& CoverageStep() { return step2; }
    int16_t CoverageStep() const { return step2; }
};

// Pool of sweep pieces, 1,024 a page; a piece taken is default-initialised.
class GEODRA_API SAS_SegArr {
public:
    SAS_SegArr() { pool_.Init(sizeof(SAS_Seg), 1024); }
    SAS_Seg* NewSeg();
    void DelSeg(SAS_Seg* s) { pool_.DelItem(s); }
    void DelAll() { pool_.FreeAll(); }

private:
    CVC_PageMem pool_;
};

// A boundary piece: a sweep piece with the next piece of its chain.
class GEODRA_API Bnd_Seg : public SAS_Seg {
public:
    Bnd_Seg() = default;
    explicit Bnd_Seg(const GeomSeg& piece) : SAS_Seg(piece) {}
    explicit Bnd_Seg(Bnd_Seg* nextSeg) : next(nextSeg) {}
    int IsValid() const { return 1; }
    void LinkSeg(Bnd_Seg* s) { next = s; }
    // A straight segment (vertical when the X agree) between two points, left end first, unlinked.
    void Set(int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    void Set(const SYS_Point& s, const SYS_Point& e) { Set(s.x, s.y, e.x, e.y); }
    // An X-monotone arc about centre, unlinked: radius > 0 runs below the centre, < 0 above it.
    using GeomSeg::SetArc;
    void SetArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& centre, int32_t radius);
    Bnd_Seg* next = nullptr;
};

// The boundary pieces' bag with a chain of free pieces. A piece given back is marked deleted
// (kind -1) and taken again first.
class GEODRA_API Bnd_SegArr {
public:
    static constexpr int16_t kDeleted = -1;

    Bnd_SegArr();
    Bnd_SegArr(const Bnd_SegArr&) = delete;
    Bnd_SegArr& operator=(const Bnd_SegArr&) = delete;
    ~Bnd_SegArr() { bag_.Free(); }

    // Null when no block can be had.
    Bnd_Seg* NewSeg();
    void DelSeg(Bnd_Seg* s);
    // Gives back a whole chain; its last piece keeps its kind. 0 when the chain ran back into
    // itself (it is then cut after as many pieces as the bag holds).
    int DelChn(Bnd_Seg* s);
    void DelAll();
    // The box of a chain: its start, every end and every piece's Y range. A chain that runs back
    // into itself is followed no further than the bag's size.
    void MinMaxBox(const Bnd_Seg* s, SYS_Point& min, SYS_Point& max) const;
    // The chain as a block of the geometry text: "L<name>" (or "LBOUND"), "[", each piece's start
    // and, for an arc, its centre and radius, the last piece's end, "]"; flushed. Followed no
    // further than the bag's size. Nothing for a null chain or file.
    void PrintBnd(const Bnd_Seg* s, const char* name, std::FILE* file) const;
    Bnd_Seg* FreeHead() const { return free_; }
    Bnd_Seg* LastTaken() const { return last_; }

    // The chain toolkit of the regions (sas_region.cpp).
    // A segment taken and cleared; null when no block can be had.
    Bnd_Seg* NewClearSeg();
    // The chain of the X-monotone run holding pieces[i] (the cut of one geometry): from the run's
    // left end to its right end, one segment a piece. Null for an index out of range.
    Bnd_Seg* PolyToBound(const std::vector<GeomSeg>& pieces, size_t i);
    // The chain of the geometry's first run (the run of its first piece).
    Bnd_Seg* PolyToBound(const SasGeom& geom);
    // The segment that closes two chains at their starts (at their ends), from the lower-left
    // point to the other; null when the points agree. LinkLL links it in front of the chain that
    // starts at its end; LinkRR links it to neither.
    Bnd_Seg* LinkLL(Bnd_Seg* dn, Bnd_Seg* up);
    Bnd_Seg* LinkRR(Bnd_Seg* dn, Bnd_Seg* up);
    static void YMinMax(const Bnd_Seg* chain, int32_t& ymin, int32_t& ymax);
    // Grows the box over the chain's end X values and Y ranges.
    static void ExpandBox(const Bnd_Seg* chain, SYS_Point& lowerLeft, SYS_Point& upperRight);
    static void Move(Bnd_Seg* chain, int32_t dx, int32_t dy);
    static Bnd_Seg* Last(Bnd_Seg* chain);

private:
    CVC_Bag bag_;
    Bnd_Seg* free_ = nullptr;
    Bnd_Seg* last_ = nullptr;
};
