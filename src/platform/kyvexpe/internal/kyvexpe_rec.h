#pragma once
// The records behind PEGeom handles, and the segment walk every part of the engine reads them by.
#include <cstdint>
#include <vector>

#include "platform/kyvexpe/kyvexpe.h"

struct PEVertexRec {
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0; // the arc arriving at this vertex, when arc is set
    int32_t cy = 0;
    int32_t r = 0;
    uint8_t arc = 0;
    uint8_t cw = 0;
    uint8_t end = 0; // the last vertex of its chain: the vertex walk stops here
};

struct PEGeomRec {
    int32_t type;
    PEGeomRec* parent = nullptr; // the list holding it (a void: its polygon's void list)
    PEGeomRec* prev = nullptr;
    PEGeomRec* next = nullptr;

    explicit PEGeomRec(int32_t t);
    PEGeomRec(const PEGeomRec&) = delete;
    PEGeomRec& operator=(const PEGeomRec&) = delete;
    virtual ~PEGeomRec();
};

struct PEListRec : PEGeomRec {
    PEGeomRec* first = nullptr;
    PEGeomRec* last = nullptr;
    int32_t count = 0;
    PEGeomRec* holder = nullptr; // the polygon whose void list this is

    PEListRec() : PEGeomRec(kPEList) {}
    ~PEListRec() override;
};

// Line (type 6) or polygon (type 8).
struct PEPathRec : PEGeomRec {
    std::vector<PEVertexRec> v;
    bool closed = false;
    PEListRec* voids = nullptr;

    explicit PEPathRec(int32_t t) : PEGeomRec(t) {}
    ~PEPathRec() override;
    // Every change to v keeps exactly its last vertex marked as the end.
    void push(const PEVertexRec& vertex);
    void markEnd();
};

struct PECircleRec : PEGeomRec {
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t r = 0;
    bool cw = true;

    PECircleRec() : PEGeomRec(kPECircle) {}
    PECircleRec(const PECircleRec& o);
};

struct PERectRec : PEGeomRec {
    cs_POINTREC p[4] = {};

    PERectRec() : PEGeomRec(kPERect) {}
    PERectRec(const PERectRec& o);
};

struct PEArcRec : PEGeomRec {
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t r = 0;
    cs_POINTREC s = {};
    cs_POINTREC e = {};
    int32_t width = 0;
    bool roundEnds = true;
    bool reversed = false;

    PEArcRec() : PEGeomRec(kPEArc) {}
    PEArcRec(const PEArcRec& o);
};

struct PESegRec : PEGeomRec {
    cs_POINTREC s = {};
    cs_POINTREC e = {};

    PESegRec() : PEGeomRec(kPESegment) {}
    PESegRec(const PESegRec& o);
};

namespace kpe {

inline PEListRec* asList(PEGeomRec* g) { return g && g->type == kPEList ? static_cast<PEListRec*>(g) : nullptr; }
inline const PEListRec* asList(const PEGeomRec* g)
{
    return g && g->type == kPEList ? static_cast<const PEListRec*>(g) : nullptr;
}
inline PEPathRec* asPath(PEGeomRec* g)
{
    return g && (g->type == kPELine || g->type == kPEPolygon) ? static_cast<PEPathRec*>(g) : nullptr;
}
inline const PEPathRec* asPath(const PEGeomRec* g)
{
    return g && (g->type == kPELine || g->type == kPEPolygon) ? static_cast<const PEPathRec*>(g) : nullptr;
}

// One segment of a chain: straight, or an arc about c of radius r (cw: clockwise). An arc whose
// start equals its end is a full circle.
struct Seg {
    cs_POINTREC s;
    cs_POINTREC e;
    cs_POINTREC c;
    int32_t r;
    bool arc;
    bool cw;
};

inline bool samePt(cs_POINTREC a, cs_POINTREC b) { return a.x == b.x && a.y == b.y; }

// A polygon, or a line marked closed, has a closing segment.
inline bool isClosed(const PEPathRec& p) { return p.type == kPEPolygon || p.closed; }

// The segments of a chain in order, with its closing segment when it is closed or closeAnyway
// asks for it. Zero-length straight segments are passed over.
void pathSegs(const PEPathRec& p, std::vector<Seg>& out, bool closeAnyway = false);
// The outline of a circle as two half arcs from its leftmost point, in its own direction.
void circleSegs(const PECircleRec& c, std::vector<Seg>& out);
void rectSegs(const PERectRec& r, std::vector<Seg>& out);

// Doubled signed area of a closed chain, arcs included (positive counter-clockwise).
double chainArea2(const std::vector<Seg>& segs);
// Counter-clockwise sweep of an arc segment in radians, in (0, 2 pi]; clockwise arcs give the
// sweep of their own direction as a positive value too.
double arcSweep(const Seg& s);

PEGeomRec* copyGeom(const PEGeomRec* g);
void unlinkGeom(PEGeomRec* g);
void appendMember(PEListRec* list, PEGeomRec* g);
PEPathRec* newPolygonFromSegs(const std::vector<Seg>& segs);
PEPathRec* newLineFromSegs(const std::vector<Seg>& segs, bool closed);
void reversePath(PEPathRec& p);
// Drops a last vertex equal to the first of a closed chain, keeping its arriving segment.
void normaliseClosed(PEPathRec& p);

// The engine's chord deviation and cancel flag.
int32_t deviation();
void setCancelled(bool cancelled);

} // namespace kpe
