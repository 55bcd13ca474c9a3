#pragma once
// The polygon offsetter: a chain of corners (straight pieces and circular arcs) offset by a signed
// distance, positive to the left of travel. Straight pieces stay straight, arcs become concentric
// arcs of radius r - d, corners on the outer side of a turn get round joins (arcs about the corner,
// or octagon points or a mitre under the polyline modes), open chains get round caps that end on
// the horizontal through their end corners. On the inner side of a turn the two offset pieces are
// cut at their crossing; where they do not cross, the output runs through the input corner.
//
// Glossary. Raw outline: what Finish writes for a side, the offset pieces with their joins and
// caps in order; it may cross itself where pieces overlap beyond their neighbours, and its loops
// that run against the source's direction bound no area. Region: the raw outline united by the
// positive rule (Unite): the points the raw outline winds round in the source's direction, as a
// polygon list (outline, then its voids).
//
// Calling order: Initiate, then for every corner AddArc (when the piece ending at it is an arc) and
// AddCorner, then Finish(0), then optionally Unite, then one of the result binders. ExpandPolyGeom
// does all of it for a whole polygon or circle and answers regions.
//
// Results. A side's result is a polygon list: its output polygon holds the first outline, every
// further outline and void is a temporary polygon linked behind it through the header's next link
// (outline then its voids; all flagged filled, voids also clockwise), unless the output is indexed
// in a layer's scanner, whose list that link is; GetPolyCount and the indexed GetPolyGeomIter
// reach them either way. Regions keep the source's direction: for a clockwise source the outlines
// run clockwise and the voids counter-clockwise. The list goes with its head: the polygons behind
// an output the caller passed are the caller's; those behind the offsetter's own outputs are
// deleted by the next run and by the destructor.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_iter.h"
#include "platform/kerlib/ker_geom.h"

// Mode bits. MonoWalk and NoWalkBack steer how far back over written pieces a new piece is
// trimmed; pieces are cut only against their neighbour here (the union settles the rest), so both
// are accepted and change nothing.
enum SGU_ExpandBits : uint32_t {
    ExpandMode_Mitre = 0x001,      // polyline joins as one mitre corner (implies PolyJoins)
    ExpandMode_TwoSided = 0x002,   // side 2 is offset by -d as well
    ExpandMode_MonoWalk = 0x004,
    ExpandMode_PolyJoins = 0x008,  // joins and caps as octagon points instead of arcs
    ExpandMode_Closed = 0x010,     // a closed outline: a closing join, no caps
    ExpandMode_NoWalkBack = 0x020,
    ExpandMode_NoCap = 0x040,      // an open chain's first corner gets no cap
    ExpandMode_NoFinish = 0x080,   // Finish writes no end cap or closing join
    ExpandMode_MonoParts = 0x100,  // cut where x reverses; each part gets caps; parts joined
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
    // Writes the raw outlines (the part flag is accepted for callers that end monotonic parts
    // themselves; parts are cut here, from the whole chain).
    void Finish(int partFlag);
    // Turns the raw outline of every side that closes (its last corner on its first) into its
    // region; open sides (the two bounds of a band, a one-sided open chain) stay as they are.
    // Answers 1, or 0 when the union met a defect (the region is written either way).
    int Unite();

    void GetGeomIter(ODB_GeomIter* iter, int side);
    void GetPolyGeomIter(ODB_PolyGeomIter* iter, int side);
    // The side's result polygons: 1 + the polygons behind the output (0 without an output).
    int GetPolyCount(int side) const;
    void GetPolyGeomIter(ODB_PolyGeomIter* iter, int side, int index);
    // Joins the two sides of a two-sided run into one closed outline (which 0: side 1 reversed into
    // side 2's polygon, 1: side 2 reversed into side 1's), unites it into the band's region and
    // binds the iterator to its first outline. Nothing when the side to move is empty.
    void GetJoinPolyGeomIter(ODB_PolyGeomIter* iter, int which);
    // Offsets a whole polygon or circle into regions (Unite); the outputs given are filled,
    // others are the offsetter's.
    void ExpandPolyGeom(ODB_PolyGeomIter* input, int32_t distance, SGU_ExpandMode mode, ODB_PolyGeomIter* out1,
                        ODB_PolyGeomIter* out2);
    // Debug driver: the polygon of a geometry text file offset by -3 (mode 0x116) into two
    // regions, written to the two files (side 2 to the first), each replaced whole. Nothing when
    // the input is unreadable. A path with a drive letter names that file in the engine's debug
    // folder (SAS_Globals::SafeDebugPath); without a folder it is neither read nor written. The
    // form without paths reads file.txt and writes out1.txt and out2.txt there.
    static void ExpandFile(const char* input, const char* side2File, const char* side1File);
    static void ExpandFile();

    // Turn between two pieces for the distance: 0 nearly straight, 1 side 1 on the inner side,
    // -1 on the outer side, 2 reversal.
    static int IsNeedsReduceAngle(const Elem& prev, const Elem& next, int32_t distance, double* cross);
    // The octagon edge (0..7) ahead of p moving along dir about the centre.
    static int GetNumberOfPart(double dx, double dy, const SYS_Point& p, const SYS_Point& centre);
    // The points of a polyline join from p (moving along dir1) to q (dir2: backward from q) about
    // the centre with radius b (> 0 clockwise); mitre: the crossing of the two lines.
    static int ApproxMitre(double d1x, double d1y, double d2x, double d2y, const SYS_Point& p, const SYS_Point& q,
                           const SYS_Point& centre, int32_t b, bool mitre, SYS_Point* points);
    // Where two pieces meet, with tolerances: pieces that miss each other by up to 2 units meet at
    // the nearest point; of two crossings, the second when a's direction crosses into b's
    // counter-clockwise exactly for a negative distance. 1 with the point, else 0.
    static int GetCross(const Elem& a, const Elem& b, int32_t distance, SYS_Point* point);

private:
    std::vector<Out> buildSide(int32_t d) const;
    // One open or closed run of elements [from, to) appended to the side.
    void buildRun(std::vector<Out>& out, int32_t d, size_t from, size_t to, bool closed, bool startCap,
                  int startX, int endX) const;
    void writeSide(int side, const std::vector<Out>& pts, bool monotonic = true);
    void bind(int side, ODB_PolyGeomIter* given);
    // Deletes the polygons the offsetter hung behind its own output, forgets those of a caller's.
    void dropList(int side);
    // band: the joined outline of both sides.
    int uniteSide(int side, int direction, bool band = false);
    // The direction of the source chain: 1 counter-clockwise (or undecided), -1 clockwise.
    int chainDirection() const;
    // 1 or -1 when the source chain is a closed convex curve running counter-clockwise or
    // clockwise (every turn and arc one way, once round), else 0.
    int convexTurn() const;

    SGU_ExpandMode mode_;
    int32_t distance_ = 0;
    int xDirection_ = 0;
    int xDirStart_ = 0;
    std::vector<Elem> chain_;
    SYS_Point first_;
    int32_t pendingRadius_ = 0;
    SYS_Point pendingCentre_;
    int cornerCount_ = 0;
    DB_Poly* owned_[2] = {nullptr, nullptr};
    ODB_PolyGeomIter output_[2];
    std::vector<DBD_GeomHdr*> list_[2]; // the polygons behind each output
    bool united_[2] = {false, false};
};

// Offsets one geometry (circle or polygon) by the distance in the mode into the given output
// geometries (either may be null: that side is worked out and dropped); see ExpandPolyGeom.
GEODRA_API void SGU_ExpandGeomNode(const SYS_GeomNode* source, int32_t distance, int mode, SYS_GeomNode* out1,
                                   SYS_GeomNode* out2);
