#pragma once
// The bridge to Clipper: areas as chord paths, booleans by clusters and divide and conquer, and
// results back as polygons with voids with their surviving arcs restored.
//
// Terms
//   Shape     one area inside a boolean: Clipper paths (outer outlines counter-clockwise in
//             Clipper's sense, that is positive area, holes negative) filled by the positive
//             rule, its box, and, for a member that is known to be one simple outline, the
//             member itself (src) so that it can pass through untouched and exact.
//   clean     a shape that is exactly one outer outline with its holes (Clipper's output, or a
//             simple src): disjoint clean shapes need no further boolean.
//   cluster   shapes whose boxes overlap, directly or through others; clusters never interact,
//             so each is united on its own and the results are simply put together.
//   recipe    how an arc was cut into chords: chord k (0..n) of an arc lies at angle a0 + k step
//             on its radius, rounded about the centre; the book keeps the points as they were
//             cut, which recognises a result vertex as chord point k, so runs of consecutive
//             chord points become the arc again.
#include <clipper.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_geo.h"

namespace kpe {

using CPt = ClipperLib::IntPoint;
using CPath = ClipperLib::Path;
using CPaths = ClipperLib::Paths;

// Boxes grouped by overlap (Groups below). meets(i, j), when given, may part two boxes that
// overlap when their shapes are known apart. Boxes: a std::vector<Box64>, or BoxesOf a set of
// shapes (read in place, not copied).
struct Groups;
template <class Boxes>
Groups clusterBoxes(const Boxes& boxes, const std::function<bool(int, int)>& meets = {});

// Boxes indexed on a uniform grid; boxes that span many cells are kept aside and checked always.
class BoxGrid {
public:
    void build(const std::vector<Box64>& boxes);
    // Indexes of the boxes overlapping q (shared edges count), each once.
    void query(const Box64& q, std::vector<int>& out);

private:
    template <class Boxes>
    friend Groups clusterBoxes(const Boxes& boxes, const std::function<bool(int, int)>& meets);
    template <class Boxes>
    void layout(const Boxes& boxes);
    template <class Boxes>
    void index(const Boxes& boxes);
    template <class F>
    bool eachCell(const Box64& b, F&& visit) const;

    const std::vector<Box64>* boxes_ = nullptr;
    int64_t ox_ = 0, oy_ = 0, cell_ = 1, nx_ = 0, ny_ = 0;
    std::vector<uint32_t> start_, items_, big_, seen_;
    uint32_t stamp_ = 0;
};

// Boxes grouped by overlap, directly or through others: group g holds the boxes
// order[start[g]] .. order[start[g + 1] - 1].
struct Groups {
    std::vector<int> order;
    std::vector<int> start;
    size_t count() const { return start.empty() ? 0 : start.size() - 1; }
};

// An angle within one turn either way (a difference of two angles from std::atan2) as the angle
// in [0, 2 pi) it stands for: std::fmod without the library call, exact as it is.
inline double withinOneTurn(double a)
{
    constexpr double kTwoPi = 6.283185307179586;
    if (a >= kTwoPi)
        a -= kTwoPi;
    else if (a <= -kTwoPi)
        a += kTwoPi;
    return a < 0 ? a + kTwoPi : a;
}

struct ArcRecipe {
    double cx, cy, r, a0, step;
    int32_t n;
    CPt s, e;
    cs_POINTREC centre;
    int32_t radius;
    bool cw;
    Box64 box;      // of its chord points, with a margin
    uint32_t first = 0; // where the book keeps its inner chord points 1 .. n - 1
    // The inner chord points 1 .. n - 1 worked out from the recipe.
    void innerPoints(std::vector<CPt>& out) const;
};

// Every arc cut into chords during one operation, with the inner chord points as they were cut,
// so that recognising them in a result asks for no trigonometry again.
class ArcBook {
public:
    // Takes the recipe and its inner chord points (n - 1 of them); answers its id.
    int32_t add(ArcRecipe recipe, const CPt* inner);
    const ArcRecipe& at(int id) const { return arcs_[size_t(id)]; }
    CPt point(const ArcRecipe& a, int32_t k) const
    {
        if (k <= 0)
            return a.s;
        return k >= a.n ? a.e : points_[a.first + uint32_t(k) - 1];
    }
    size_t size() const { return arcs_.size(); }
    // Forgets the recipes from count on (no shape refers to them any more).
    void truncate(size_t count)
    {
        if (count >= arcs_.size())
            return;
        points_.resize(arcs_[count].first);
        arcs_.resize(count);
    }

private:
    std::vector<ArcRecipe> arcs_;
    std::vector<CPt> points_;
};

// (arc id, chord index) pairs of one point; a point is a chord point of at most a few arcs that
// matter (coincident arcs beyond four add nothing new).
struct ArcTags {
    std::pair<int, int> tag[4];
    int count = 0;
};

// The arcs whose chord points one result may hold, indexed by box when there are many. One index
// serves the results of an operation in turn, keeping its room.
class ArcIndex {
public:
    explicit ArcIndex(const ArcBook& book) : book_(book) {}
    // Indexes the arcs ids (which must outlive the look-ups) in place of the ones before.
    void reset(const std::vector<int32_t>& ids);
    // Indexes no arcs.
    void clear() { reset(kNoArcs); }
    const ArcRecipe& at(int id) const { return book_.at(id); }
    CPt point(const ArcRecipe& a, int32_t k) const { return book_.point(a, k); }
    bool empty() const { return ids_->empty(); }
    void find(CPt p, ArcTags& out);
    // Ids of the arcs whose boxes hold p.
    void near(CPt p, std::vector<int>& out);

private:
    static inline const std::vector<int32_t> kNoArcs;
    const ArcBook& book_;
    const std::vector<int32_t>* ids_ = &kNoArcs;
    std::vector<Box64> boxes_;
    BoxGrid grid_;
    std::vector<int> gridHits_, found_;
};

// One area inside a boolean; arcs lists the recipes whose chord points its paths may hold.
struct Shape {
    CPaths paths;
    Box64 box{0, 0, -1, -1};
    const PEGeomRec* src = nullptr;
    bool clean = false;
    bool circle = false; // src is a disc: centre and radius are the box's
    bool fillsBox = false; // src is an upright rectangle: its area is the box
    // The paths are turned as said above beyond doubt (Clipper's orientation test would find
    // them so), and no point of a path repeats the next one.
    bool sensesKnown = false;
    std::vector<int32_t> arcs;
};

// The shapes of one fold in blocks of a fixed count: a union that is done with every shape
// before an index gives back the blocks wholly before it, so that the room of the shapes goes to
// the results as they grow instead of both being held to the end.
class ShapeBlocks {
public:
    static constexpr size_t kBlock = 4096;
    // expected: about how many shapes will come; a block is given room for no more than that,
    // as a full block's room is 400 KB, made and cleared for every small boolean.
    explicit ShapeBlocks(size_t expected) : expected_(expected) {}
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Shape& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const Shape& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void push_back(Shape&& shape);
    // Frees the blocks that hold only shapes before index end (they must be spent).
    void releaseBefore(size_t end);

private:
    std::vector<std::vector<Shape>> blocks_;
    size_t size_ = 0;
    size_t released_ = 0; // blocks freed
    size_t expected_ = 0;
};

// The boxes of a set of shapes (a std::vector<Shape> or ShapeBlocks) as clusterBoxes reads them.
template <class Shapes>
struct BoxesOf {
    const Shapes& shapes;
    size_t size() const { return shapes.size(); }
    bool empty() const { return shapes.empty(); }
    const Box64& operator[](size_t i) const { return shapes[i].box; }
};

// Shapes in one another's holes (kyvexpe_nest.cpp): reach, a disc that holds a shape's area;
// hollow, a disc inside one of its convex holes. Built only when some shape has a hole.
struct Disc {
    double x, y, r;
};
class NestIndex {
public:
    // Over shape(0) .. shape(count - 1).
    NestIndex(size_t count, const std::function<const Shape&(size_t)>& shape);
    // True when one of the two shapes lies wholly in a hole of the other.
    bool apart(int i, int j) const;

private:
    bool any_ = false;
    std::vector<Disc> reach_;
    std::vector<uint32_t> first_; // hollows of shape i: hollow_[first_[i]] .. hollow_[first_[i + 1] - 1]
    std::vector<Disc> hollow_;
};

// An edge of a result ring that runs along arc id from chord point k1 towards k2. A cut edge
// (partialStart or partialEnd) has one end where the arc was cut, on the chord between k1 and
// k2 rather than at a chord point: the arc is carried to that point.
struct EdgeArc {
    int id = -1;
    int k1 = 0;
    int k2 = 0;
    bool partialStart = false;
    bool partialEnd = false;
    // Spelled out, so that the record is sixteen bytes with none undefined: copied whole, not
    // pieced together from overlapping parts whose loads wait on the stores before them.
    uint16_t unused = 0;
};

// Room the restoration of results reuses from ring to ring.
struct RestoreScratch {
    std::vector<EdgeArc> edges;
    std::vector<ArcTags> tags;
    std::vector<Seg> joined;
    std::vector<int> near;
};

// State of one engine operation: deviation, the arcs cut so far, the meter.
struct BoolCtx {
    int32_t dev;
    ArcBook book;
    ClipperLib::Clipper clipper; // reused: Clear() keeps its buffers
    std::vector<Seg> scratchA, scratchB;
    std::vector<const Seg*> nearSegs; // the pair test's room (sourcesApart)
    std::vector<ArcRecipe> recipes; // of the arcs of the chain being cut
    std::vector<CPt> chordPoints;   // one arc's inner chord points, on their way to the book
    RestoreScratch restoreRoom;
    ArcIndex arcIndex{book}; // of the result being restored
    bool record = true; // register recipes for restoration
    // The caller gave its input up (a consuming merge): a polygon member passed through
    // untouched becomes the result polygon itself instead of a copy. Other members stay in the
    // input until it is deleted whole: freeing them one by one in the order of the clusters
    // costs the allocator more time than the memory is worth.
    bool takeSources = false;
    bool cancelled = false;
    int64_t done = 0;
    int64_t total = 1;
    int lastPercent = -1;

    explicit BoolCtx(int32_t deviation) : dev(deviation) {}
    void progress(int64_t units);
};

// A member as the fold first reads it, in list order, so that later steps touch the record
// again only when they need its outline.
struct AreaMember {
    const PEGeomRec* g;
    bool solid;
    Box64 box;
    bool simple; // one simple outline: may pass through a boolean untouched
    bool circle; // a disc, known from its box alone
    bool fillsBox; // an upright rectangle, known from its box alone
};

// The box of a path's points.
Box64 pathBox(const CPath& path);
// Turns a path to positive (counter-clockwise) or negative area.
void orientPath(CPath& path, bool positive);
// The closed outline of a circle, rectangle or chain.
void closedSegsOf(const PEGeomRec* m, std::vector<Seg>& segs);
// Chord count of an arc of radius r sweeping |sweep| radians within deviation dev.
int32_t chordCount(double r, double sweep, int32_t dev);
// Points of a closed chain cut into chords (each segment's start, then its inner chord points);
// the recipes go into the book and their ids into arcs when given and the operation records.
void chordChain(BoolCtx& ctx, const std::vector<Seg>& chain, CPath& out, std::vector<int32_t>* arcs = nullptr);
// A chain of straight segments only, read as a closed ring, as chordChain gives it from its
// segments (each segment's start, repeats dropped), without making the segments; false, and out
// untouched, when it has an arc.
bool straightRingPoints(const PEPathRec& chain, CPath& out);
// The members of g that have area, in fold order, each with its sense.
void areaMembers(const PEGeomRec* g, std::vector<AreaMember>& out);
// The shape of one member's own area (its voids included).
void memberShape(BoolCtx& ctx, const AreaMember& m, std::vector<Shape>& out);
void ensurePaths(BoolCtx& ctx, Shape& shape);
// True when the areas of two simple sources (discs, rectangles, simple outlines) certainly
// share no point.
bool sourcesApart(BoolCtx& ctx, const Shape& a, const Shape& b);
// The outline of a shape's source: a disc from its box, anything else from the record.
void sourceSegs(const Shape& shape, std::vector<Seg>& segs);
// The enclosed area of a closed chord path that reaches simple holes through cut-ins (run out
// and back along the same points) from a simple outer loop: one clean shape, its outer loop
// positive and its holes negative, without the union (kyvexpe_keyhole.cpp). False, and out
// untouched, for any other path.
bool keyholeShapes(const CPath& path, std::vector<Shape>& out);
// The room keyholeShapes takes for an outline, kept by a caller that tests one outline after
// another so that they do not each allocate it afresh.
class KeyholeRoom {
public:
    KeyholeRoom();
    ~KeyholeRoom();
    KeyholeRoom(const KeyholeRoom&) = delete;
    KeyholeRoom& operator=(const KeyholeRoom&) = delete;
    // Outlines of more points take room of their own, given back after them.
    static constexpr size_t kKeptPoints = 4096;
    struct Parts;
    std::unique_ptr<Parts> parts;
};
// The same answer, in the room given.
bool keyholeShapes(const CPath& path, std::vector<Shape>& out, KeyholeRoom& room);
// Whether a loop's doubled area (exact), of n points in the box, is so far from zero that
// Clipper's area of the loop, summed in doubles, has its sign too.
bool areaSignBeyondRounding(__int128 area2, size_t n, const Box64& box);
// Drops repeated points and points on the line through their neighbours (spikes included) until
// no such point is left, as the union leaves its results; false when fewer than three are left.
bool dropCollinear(CPath& loop);
// No two edges of the loops meet but an edge and the next one of its own loop at their shared
// point, tested pair by pair on a grid of the edges' boxes; false as well when more pairs of boxes
// overlap than the loops' size justifies (64 per edge and 1024). With touching, two loops may
// also touch where a corner of one lies on the inside of an edge of the other and stays on one
// side of it; those corners are flagged there (a vector per loop, a flag per vertex).
bool loopsApart(const std::vector<CPath>& loops, std::vector<std::vector<uint8_t>>* touching = nullptr);
// Whether p, on none of the loop's edges, lies inside the loop: by the loop's horizontal bands or
// by a walk over all its edges (the same answer; the hole pass asks the walk first).
bool loopContains(const CPath& loop, const CPt& p, bool byBands);
// The same for each of the points at once, in one walk over the loop: inside[i] is 1 for inside.
void loopContainsEach(const CPath& loop, const std::vector<CPt>& points, std::vector<uint8_t>& inside);
// Clipper's tree as clean shapes, one per outer outline.
void treeToShapes(ClipperLib::PolyTree& tree, std::vector<Shape>& out);
// A shape that is one upright rectangle (its four corners, each step along a side) sized by d with
// mitred corners: its box moved out by d (in, for d < 0), corners in the order Clipper's offsetter
// gives them, so that out is what offsetting it would make. False for any other shape and where a
// shrink leaves nothing: those go through the offsetter.
bool sizedRectangle(const Shape& shape, int64_t d, Shape& out);
// A new list of polygons with voids; null when there are none.
PEGeomRec* shapesToList(BoolCtx& ctx, std::vector<Shape>& shapes);
// The segments of a result ring: runs of chord points of one arc become that arc again.
void restoreRing(ArcIndex& arcs, int32_t dev, const CPath& ring, std::vector<Seg>& out, RestoreScratch& room);
// The chain of type a ring with no arcs to restore makes, as restoreRing's segments would make it
// (its edges of some length, from its first point on), without the segments.
PEPathRec* straightChain(int32_t type, const CPath& ring, bool closed);
// The same chain of a closed ring (a polygon, or a closed line) in which no point repeats the
// next one, read backwards: as straightChain gives it from the ring reversed, without reversing it.
PEPathRec* backwardChain(int32_t type, const CPath& ring);
// Appends the shapes to a list as polygons with voids.
void appendShapes(BoolCtx& ctx, std::vector<Shape>& shapes, PEListRec* list);
// Receives finished results group by group (their recipes are dropped after each call).
using ShapeSink = std::function<void(std::vector<Shape>&)>;
double shapesArea(BoolCtx& ctx, std::vector<Shape>& shapes);
// The most area that chords within dev can take off or add to g's arcs.
double chordGapArea(const PEGeomRec* g, int32_t dev);

// The union as disjoint clean shapes; with a sink, each finished cluster goes to it instead of
// into the result, so that a large union never holds all its chords at once.
std::vector<Shape> unionShapes(BoolCtx& ctx, std::vector<Shape>&& shapes, const ShapeSink& sink = {});
// a and b are sets of disjoint clean shapes; op difference, intersection or xor.
std::vector<Shape> clipShapes(BoolCtx& ctx, ClipperLib::ClipType op, std::vector<Shape>&& a,
                              std::vector<Shape>&& b);
// Runs of shapes folded in order: solid runs united with what came before, reversed ones removed.
struct FoldRun {
    bool solid;
    std::vector<Shape> shapes;
};
std::vector<Shape> foldRuns(BoolCtx& ctx, std::vector<FoldRun>&& runs, const ShapeSink& sink = {});
std::vector<Shape> foldGeom(BoolCtx& ctx, const PEGeomRec* g, const ShapeSink& sink = {});

// Areas of two folds and of their overlap, with the tolerance that chords leave on such areas.
struct OverlapStats {
    double a = 0;
    double b = 0;
    double ab = 0;
    double tol = 0;
};
bool overlapStats(const PEGeomRec* a, const PEGeomRec* b, OverlapStats& out);

} // namespace kpe
