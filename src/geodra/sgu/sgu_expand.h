#pragma once
// The polygon offsetter: a chain of corners (straight pieces and circular arcs) offset by a signed
// distance, positive to the left of travel. Straight pieces stay straight, arcs become concentric
// arcs of radius r - d, corners on the outer side of a turn get round joins (arcs about the corner,
// or octagon points or a mitre under the polyline modes), open chains get round caps that end on
// the horizontal through their end corners. On the inner side of a turn the two offset pieces are
// cut at their crossing; where they do not cross, the output runs through the input corner, so
// that the result, united by the positive rule, is the true offset region. Self-crossings beyond
// neighbouring pieces stay in the result for the area engine's sweep to resolve.
//
// Calling order: Initiate, then for every corner AddArc (when the piece ending at it is an arc) and
// AddCorner, then Finish(0), then one of the result binders.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_iter.h"
#include "platform/kerlib/ker_geom.h"

enum SGU_ExpandBits : uint32_t {
    ExpandMode_Mitre = 0x001,
    ExpandMode_TwoSided = 0x002,
    ExpandMode_MonoWalk = 0x004,
    ExpandMode_PolyJoins = 0x008,
    ExpandMode_Closed = 0x010,
    ExpandMode_NoWalkBack = 0x020,
    ExpandMode_NoCap = 0x040,
    ExpandMode_NoFinish = 0x080,
    ExpandMode_MonoParts = 0x100,
};

struct SGU_ExpandMode {
    uint32_t bits = 0;
    SGU_ExpandMode() = default;
    explicit SGU_ExpandMode(uint32_t b) : bits(b & 0x1FF) {}
    bool Has(uint32_t b) const { return (bits & b) != 0; }
};

class GEODRA_API SGU_Expand {
public:
    struct Elem {
        SYS_Point s, e, c;
        int32_t r = 0;
    };
    struct Out {
        SYS_Point p;
        SYS_Point c;
        int32_t r = 0; // arc of the piece from this corner to the next
    };

    SGU_Expand();
    ~SGU_Expand();
    SGU_Expand(const SGU_Expand&) = delete;
    SGU_Expand& operator=(const SGU_Expand&) = delete;

    void Initiate(int32_t distance, SGU_ExpandMode mode, int xDirection, ODB_PolyGeomIter* out1,
                  ODB_PolyGeomIter* out2);
    void AddArc(const SYS_Point& centre, int32_t radius);
    void AddCorner(const SYS_Point& corner);
    void Finish(int partFlag);
    void GetPolyGeomIter(ODB_PolyGeomIter* iter, int side);
    // Joins the two sides of a two-sided run into one closed outline (which 0: into side 2's
    // polygon, 1: into side 1's) and binds the iterator to it.
    void GetJoinPolyGeomIter(ODB_PolyGeomIter* iter, int which);
    // Offsets a whole polygon or circle; the outputs given are filled, others are the offsetter's.
    void ExpandPolyGeom(ODB_PolyGeomIter* input, int32_t distance, SGU_ExpandMode mode, ODB_PolyGeomIter* out1,
                        ODB_PolyGeomIter* out2);

    // Turn between two pieces for the distance: 0 nearly straight, 1 side 1 on the inner side,
    // -1 on the outer side, 2 reversal.
    static int IsNeedsReduceAngle(const Elem& prev, const Elem& next, int32_t distance, double* cross);
    // The octagon edge (0..7) ahead of p moving along dir about the centre.
    static int GetNumberOfPart(double dx, double dy, const SYS_Point& p, const SYS_Point& centre);
    // The points of a polyline join from p (moving along dir1) to q (dir2: backward from q) about
    // the centre with radius b (> 0 clockwise); mitre: the crossing of the two lines.
    static int ApproxMitre(double d1x, double d1y, double d2x, double d2y, const SYS_Point& p, const SYS_Point& q,
                           const SYS_Point& centre, int32_t b, bool mitre, SYS_Point* points);

private:
    std::vector<Out> buildSide(int32_t d) const;
    // Arcs split where x or y turns unless told (whole circles keep their two halves).
    void writeSide(int side, const std::vector<Out>& pts, bool monotonic = true);
    void bind(int side, ODB_PolyGeomIter* given);

    SGU_ExpandMode mode_;
    int32_t distance_ = 0;
    int xDirection_ = 0;
    std::vector<Elem> chain_;
    SYS_Point first_;
    int32_t pendingRadius_ = 0;
    SYS_Point pendingCentre_;
    int cornerCount_ = 0;
    DB_Poly* owned_[2] = {nullptr, nullptr};
    ODB_PolyGeomIter output_[2];
};
