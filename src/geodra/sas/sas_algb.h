#pragma once
// The layered area map's planar graph (AlgbMap, sas_algb_layers.h).
//
// Glossary.
//   Area piece (AlgbPoly): one X-monotone boundary chain of a layer's area, left end first, as
//     the area calculator wrote it into the layer's scan. Its left side faces the region above
//     it, its right side the region below it.
//   Area vertex (AreaVertex): one connected region of the layer (a face of the map): an area of
//     copper, or of free space, or the unbounded region around everything (the layer's outer
//     vertex). Its outline is the ring of the piece that owns it (`poly`), its islands the rings
//     met first from inside it (holes, and what stands in them).
//   Sector (AreaSector): one side of a piece: the vertex on that side, and the link to the next
//     sector around that vertex's boundary, walked with the region on the left (along a left
//     side from the left end to the right end, along a right side back). The sectors of one
//     boundary of a region form a closed ring.
// Marks of a piece's flag word (the area calculator's, sas_area_lists.h): positive-sense marks
// 0x2A400000 at its left side, negative-sense 0x15200000 at its right side.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"
#include "platform/kerlib/ker_geom.h"

struct AlgbPoly;
struct AreaVertex;
struct DBD_GeomHdr;
struct StemSlot;
struct VertexList;

struct GEODRA_API AreaSector {
    AreaVertex* vertex = nullptr;
    AreaSector* next = nullptr; // the next sector of the ring
    AlgbPoly* poly = nullptr;   // the piece whose side this is
    int side = 0;               // 0 left, 1 right
};

class AlgbPolyIter;

struct GEODRA_API AlgbPoly {
    static constexpr uint32_t kPositiveMarks = 0x2A400000, kNegativeMarks = 0x15200000;
    static constexpr uint32_t kCentreMark = 0x800000;

    AlgbPoly();
    DBD_GeomHdr* hdr = nullptr; // the chain in the layer's scan
    SasGeom geom;               // its corners (the chain's from `first` on), left end first
    int32_t first = 0;          // the chain's corner the piece starts at
    uint32_t flags = 0x40;
    AreaSector left, right;

    int IsGeomCent() const { return (flags & kCentreMark) ? 1 : 0; }
    const SasCorner* GetFirstPoint() const { return geom.corners.empty() ? nullptr : &geom.corners.front(); }
    const SasCorner* GetLastPoint() const { return geom.corners.empty() ? nullptr : &geom.corners.back(); }
    AreaVertex* GetLeftVertex() const { return left.vertex; }
    AreaVertex* GetRightVertex() const { return right.vertex; }
    AreaVertex* GetVertex(int side) const { return side ? right.vertex : left.vertex; }
    // The vertex on the other side than the given one.
    AreaVertex* GetFrontVtx(const AreaVertex* v) const { return v == left.vertex ? right.vertex : left.vertex; }
    AreaVertex* GetFrontVtx(int side) const { return side ? left.vertex : right.vertex; }
    int GetVertexId(const AreaVertex* v) const { return v == left.vertex ? 0 : 1; }
    // The marks that face the vertex: positive-sense at the left side, negative-sense otherwise.
    uint32_t GetVertexType(const AreaVertex* v) const
    {
        return flags & (v == left.vertex ? kPositiveMarks : kNegativeMarks);
    }
    AreaSector* GetSector(int side) { return side ? &right : &left; }
    // The side of the next piece that the given side's link reaches (-1 without a link).
    int GetNextPolyId(int side) const
    {
        const AreaSector* s = side ? &right : &left;
        return s->next ? s->next->side : -1;
    }
    int GetPrevPolyId(int side) const { return GetNextPolyId(side ? 0 : 1); }
    // The piece whose sector follows this piece's sector at the vertex (the side facing it) in the
    // ring; PrevRight the same from the other side. Null without a link.
    AlgbPoly* NextLeft(const AreaVertex* v) const;
    AlgbPoly* PrevRight(const AreaVertex* v) const;
    // From the given side's link (NextLeft) or the other side's (PrevRight); *side := the side
    // of the piece reached.
    AlgbPoly* NextLeft(int* side) const;
    AlgbPoly* PrevRight(int* side) const;
    // Walks the piece away from the vertex's side: forwards from the left side's vertex.
    void InitIter(const AreaVertex* v, AlgbPolyIter& it);
};

// A walk over a piece's corners, forwards (+1) or backwards (-1).
class GEODRA_API AlgbPolyIter {
public:
    int SetAlgbPoly(AlgbPoly* poly, int d);
    int GetDir() const { return dir_; }
    AlgbPoly* GetPoly() const { return poly_; }
    // The piece's marks on the side the walk has on its left.
    uint32_t GetBoundType() const;
    const SasCorner* GetFirst();
    const SasCorner* GetLast();
    const SasCorner* GetNext();
    const SasCorner* GetPrev();
    const SasCorner* Current() const { return at(cur_); }
    int Index() const { return cur_; }
    int Count() const { return count(); }
    // The corner at an index of the piece (corner order), null out of range.
    const SasCorner* At(int i) const { return at(i); }
    SasCorner* MutableAt(int i) { return const_cast<SasCorner*>(at(i)); }
    void SetIndex(int i) { cur_ = i; }
    // The arc of the current step (to the next corner in walk order) without moving: its centre
    // and its radius (negated backwards); 0 for a straight step or at the end.
    int GetArc(SYS_Point* centre, int32_t* radius) const;

private:
    const SasCorner* at(int i) const;
    int count() const;
    AlgbPoly* poly_ = nullptr;
    int cur_ = -1;
    int dir_ = 0;
};

struct GEODRA_API AlgbIsland {
    AlgbPoly* poly = nullptr;
    AlgbIsland* next = nullptr;
};

struct GEODRA_API AreaVertex {
    static constexpr uint32_t kArea = 1, kSoft = 2, kThird = 4, kWind = 8;

    AlgbIsland* island = nullptr;
    StemSlot* stems = nullptr; // the stems' slots that name this vertex
    AlgbPoly* poly = nullptr; // null: a free vertex
    int32_t layer = 0;
    uint32_t flag = 0;

    int IsFree() const { return poly ? 0 : 1; }
    AlgbPoly* GetPoly() const { return poly; }
    DBD_GeomHdr* GetPolyHdr() const { return poly ? poly->hdr : nullptr; }
    AlgbIsland* GetIsland() const { return island; }
    StemSlot* GetStemList() const { return stems; }
    void SetStemList(StemSlot* list) { stems = list; }
    int32_t GetLayerNumber() const { return layer; }
    uint32_t GetFlag() const { return flag; }
    uint32_t GetVertexType() const { return flag & 0xF; }
    void SetFlag(uint32_t f) { flag |= f; }
    void DelFlag(uint32_t f) { flag &= ~f; }
    void NewFlag(uint32_t f) { flag = f; }
    void Clear() { *this = AreaVertex(); }
    void InsertIsland(AlgbIsland* entry)
    {
        entry->next = island;
        island = entry;
    }
    void InvertIslandList();
    // poly := the piece; the type from its marks facing this vertex: 1 with none or an output
    // side mark, 2 a first-operand mark, 4 a special mark, else 8.
    void SetPoly(AlgbPoly* piece);
    // 1 when the marks facing this vertex on its outline match its type, and so on through the
    // regions beyond its islands; else 0.
    int CheckCorrectFlags() const;
    // 0 when the first corner of an island's piece lies outside the outline; else 1.
    int CheckIslandsIn() const;
    // The vertex's outline and islands through the debug drawing, in its type's colour (areas
    // 10, soft 9, wind 12; another type keeps the colour); D_VtxZ first fits the drawing area to
    // the vertex's box widened by twice its width.
    void D_Vtx() const;
    void D_VtxZ() const;
    // The stem on this vertex's list that stands at the point; null when none.
    VertexList* GetStemByPoint(const SYS_Point& p) const;
    // 0 when two pieces of the outline of different chains cross or touch other than at a
    // common end, here or in a region beyond the islands; else 1.
    int SameCrossContour() const;
};

// Walks one vertex's rings: its outline, then its islands; the stems on its stem list; and the
// corners of the piece it stands on, in the ring's direction.
class GEODRA_API AreaVertexIter {
public:
    int SetVertex(const AreaVertex* v, int32_t layer = -1);
    uint32_t GetVertexType() const { return vertex_ ? vertex_->GetVertexType() : 0; }
    // The outline ring: its first piece, then the next ones; null when the ring is done. The
    // forms with side give which end of the piece the sector is (1 right, 0 left), those with
    // far the vertex at the piece's other end.
    AlgbPoly* GetFirstPoly();
    AlgbPoly* GetNextLeft();
    // From the other end of the current sector's piece: the sector its link reaches.
    AlgbPoly* GetPrevRight();
    AlgbPoly* GetFirstPoly(int* side) { return withSide(GetFirstPoly(), side); }
    AlgbPoly* GetNextLeft(int* side) { return withSide(GetNextLeft(), side); }
    AlgbPoly* GetPrevRight(int* side) { return withSide(GetPrevRight(), side); }
    AlgbPoly* GetFirstPoly(AreaVertex** far) { return withFar(GetFirstPoly(), far); }
    AlgbPoly* GetNextLeft(AreaVertex** far) { return withFar(GetNextLeft(), far); }
    AlgbPoly* GetPrevRight(AreaVertex** far) { return withFar(GetPrevRight(), far); }
    // The far vertex of the current sector's piece.
    AreaVertex* GetFrontVtx() const;
    AlgbIsland* GetFirstIsland();
    AlgbIsland* GetNextIsland();
    // Starts the ring of the current island; null without one.
    AlgbPoly* GetIslandPoly();
    AlgbPoly* GetIslandPoly(int* side) { return withSide(GetIslandPoly(), side); }
    AlgbPoly* GetIslandPoly(AreaVertex** far) { return withFar(GetIslandPoly(), far); }
    int GetSide() const { return sector_ ? sector_->side : -1; }
    int32_t GetLayer() const { return layer_; }

    // The stems on the vertex's stem list, one slot each; the stem's slots by stem id.
    StemSlot* GetFirstLayList();
    StemSlot* GetNextLayList();
    // The lowest and highest stem id of the current stem that hold a vertex; 0 without a stem.
    int GetLayerRange(int* lo, int* hi) const;
    AreaVertex* GetLayerVtx(int stemId) const;
    // The common area's vertex of the current stem (its special slot); null without a stem.
    AreaVertex* GetCommonArea() const;

    // The corner walk over one piece: backwards for d != 0. 0 when the walk has no corner.
    int SetAlgbPoly(AlgbPoly* poly, int d);
    // The outline's first piece, walked away from the vertex's end; the next and the previous
    // piece of the ring, each from the end its sector is; an island's first piece.
    int GetFirstOutlinePiece();
    int GetNextPiece();
    int GetPrevPiece();
    int GetFirstIslandPiece();
    uint32_t GetBoundType() const { return walk_.GetBoundType(); }
    int GetDir() const { return walk_.GetDir(); }
    const SasCorner* GetFirst() { return walk_.GetFirst(); }
    const SasCorner* GetLast() { return walk_.GetLast(); }
    const SasCorner* GetNext() { return walk_.GetNext(); }
    const SasCorner* GetPrev() { return walk_.GetPrev(); }
    // Corner indices (corner order) of the first, last, previous and next corner in walk order.
    int GetFirstId(int32_t* id) const;
    int GetLastId(int32_t* id) const;
    int GetPrevId(int32_t* id) const;
    int GetNextId(int32_t* id) const;
    // The corners that start a segment: forwards every corner but the last, backwards every one
    // but the first; null when there is none.
    const SasCorner* GetFirstSeg();
    const SasCorner* GetLastSeg();
    const SasCorner* GetNextSeg();
    const SasCorner* GetPrevSeg();
    bool IsFirst() const;
    bool IsLast() const;
    bool IsFirstSeg() const;
    bool IsLastSeg() const;
    const SasCorner* GetPrevPointPtr() const { return walk_.At(walk_.Index() - walk_.GetDir()); }
    const SasCorner* GetNextPointPtr() const { return walk_.At(walk_.Index() + walk_.GetDir()); }
    int GetPrevPoint(SYS_Point* p) const;
    int GetNextPoint(SYS_Point* p) const;
    bool IsArc() const { return walk_.GetArc(nullptr, nullptr) != 0; }
    int GetArc(SYS_Point* centre, int32_t* radius) const { return walk_.GetArc(centre, radius); }
    int GetArcCenter(SYS_Point* centre) const { return walk_.GetArc(centre, nullptr); }
    int GetArcRadius(int32_t* radius) const { return walk_.GetArc(nullptr, radius); }
    // Changes the current step's arc (the radius given in walk direction); 0 without an arc.
    int SetArcCenter(const SYS_Point& centre);
    int SetArcRadius(int32_t radius);

    // The same vertex, walk, island, stem and layer; the ring position is not compared.
    bool operator==(const AreaVertexIter& o) const;
    bool operator!=(const AreaVertexIter& o) const { return !(*this == o); }
    // Takes over the other's walk, vertex, island, stem and layer; keeps its own ring position.
    AreaVertexIter& operator=(const AreaVertexIter& o);
    AreaVertexIter() = default;
    AreaVertexIter(const AreaVertexIter&) = default;

    // The union of the outline's pieces' extents.
    void GetBox(SYS_Box* box);
    // Sectors of the outline and of every island ring.
    int GetNumPoly();
    // 1 inside the outline, 0 outside, 2 within eps (at least 4) of it.
    int PointIsInOutline(const SYS_Point& p, int32_t eps);
    // The outline test, then each island ring's (a point inside an island is outside the area):
    // 0 outside, 2 on a boundary, else 1.
    int PointIsInArea(const SYS_Point& p, int32_t eps);

private:
    // The ring test from the sector on: its crossings' parity, or 2 on the boundary.
    int ringTest(AreaSector* start, const SYS_Point& p, int32_t eps) const;
    AlgbPoly* withSide(AlgbPoly* p, int* side) const
    {
        if (p && side) *side = sector_ ? sector_->side : 0;
        return p;
    }
    AlgbPoly* withFar(AlgbPoly* p, AreaVertex** far) const
    {
        if (p && far) *far = GetFrontVtx();
        return p;
    }
    // The walk on the sector's piece away from the end the sector is.
    int walkFrom(const AreaSector* s);
    // The index of the corner that starts the step ending at the walk's k-th corner.
    const SasCorner* segAt(int index);
    const AreaVertex* vertex_ = nullptr;
    AreaSector* sector_ = nullptr;
    AreaSector* start_ = nullptr;
    AlgbIsland* isl_ = nullptr;
    StemSlot* layList_ = nullptr;
    AlgbPolyIter walk_;
    int32_t layer_ = -1;
};

// The corners of a piece as points, its arcs as chords no further than a unit from them.
GEODRA_API void SasAlgbChords(const SasGeom& g, std::vector<SYS_Point>& out);

// The pieces found below and above a point; the vertex of the region there.
struct GEODRA_API PntNeighbours {
    AlgbPoly* dn = nullptr;
    AlgbPoly* up = nullptr;
    int IsBoundPnt() const { return dn && dn == up ? 1 : 0; }
    AreaVertex* GetVtx() const { return dn ? dn->GetLeftVertex() : up ? up->GetRightVertex() : nullptr; }
    AreaVertex* GetUpVtx() const { return GetVtx(); }
    AreaVertex* GetDnVtx() const
    {
        if (dn && dn == up) return up->GetRightVertex();
        if (dn) return dn->GetLeftVertex();
        return up ? up->GetRightVertex() : nullptr;
    }
};
