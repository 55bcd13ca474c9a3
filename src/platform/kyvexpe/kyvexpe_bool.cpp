// Booleans. Clipper slows down sharply when very many shapes go into one call, so a union first
// splits its shapes into clusters of overlapping boxes (independent of each other), passes a
// lone clean shape through untouched, unites small clusters in one call, and divides a large
// cluster at the median of its centres, unites the halves, and then sends to Clipper only the
// shapes of the two halves that meet. Differences, intersections and xors run per cluster too.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"
#include "platform/kyvexpe/kyvexpe_services.h"

namespace kpe {

namespace {

using ClipperLib::ClipType;

constexpr size_t kLeafShapes = 48;
constexpr size_t kSinkBatch = 256; // lone shapes passed on to a sink at a time

// The recipes of the inputs go with each output whose box meets theirs.
void passArcs(BoolCtx& ctx, const std::vector<Shape*>& inputs, std::vector<Shape>& out, size_t firstNew)
{
    if (!ctx.record)
        return;
    std::vector<int32_t> ids;
    for (Shape* s : inputs)
        ids.insert(ids.end(), s->arcs.begin(), s->arcs.end());
    if (ids.empty())
        return;
    // Inputs that came out of earlier calls share recipes; without this each level of a divided
    // union would double them, and nested rings would grow the lists without bound.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (size_t i = firstNew; i < out.size(); ++i) {
        if (out.size() - firstNew == 1) {
            out[i].arcs = ids;
            break;
        }
        for (int32_t id : ids)
            if (ctx.book.at(id).box.overlaps(out[i].box))
                out[i].arcs.push_back(id);
    }
}

void runClipper(BoolCtx& ctx, ClipType op, const std::vector<Shape*>& subject, const std::vector<Shape*>& clip,
                std::vector<Shape>& out)
{
    ClipperLib::Clipper& clipper = ctx.clipper;
    clipper.Clear();
    for (Shape* s : subject) {
        ensurePaths(ctx, *s);
        clipper.AddPaths(s->paths, ClipperLib::ptSubject, true);
    }
    for (Shape* s : clip) {
        ensurePaths(ctx, *s);
        clipper.AddPaths(s->paths, ClipperLib::ptClip, true);
    }
    ClipperLib::PolyTree tree;
    clipper.Execute(op, tree, ClipperLib::pftPositive, ClipperLib::pftPositive);
    clipper.Clear();
    size_t firstNew = out.size();
    treeToShapes(tree, out);
    std::vector<Shape*> inputs(subject);
    inputs.insert(inputs.end(), clip.begin(), clip.end());
    passArcs(ctx, inputs, out, firstNew);
    for (Shape* s : inputs) // consumed: their chords are not needed again
        CPaths().swap(s->paths);
}

std::vector<Box64> boxesOf(const std::vector<Shape>& shapes)
{
    std::vector<Box64> boxes;
    boxes.reserve(shapes.size());
    for (const Shape& s : shapes)
        boxes.push_back(s.box);
    return boxes;
}

// Clusters by box; with exactPairs, two simple sources whose boxes overlap are still told apart
// when their areas are, and so is a shape that lies in another's hole (worth it once, on the
// members, not at every level of a division).
template <class Shapes>
Groups clustersOf(BoolCtx& ctx, const Shapes& shapes, bool exactPairs = true)
{
    if (!exactPairs)
        return clusterBoxes(BoxesOf<Shapes>{shapes});
    const NestIndex nest(shapes.size(), [&shapes](size_t i) -> const Shape& { return shapes[i]; });
    return clusterBoxes(BoxesOf<Shapes>{shapes}, [&ctx, &shapes, &nest](int i, int j) {
        const Shape& a = shapes[size_t(i)];
        const Shape& b = shapes[size_t(j)];
        return !(a.src && b.src && sourcesApart(ctx, a, b)) && !nest.apart(i, j);
    });
}

// The members of group g as pointers into shapes, into members (its room kept from group to
// group: most groups of a large union are one shape each).
template <class Shapes>
void groupMembersInto(const Groups& groups, size_t g, Shapes& shapes, std::vector<Shape*>& members)
{
    members.clear();
    for (int k = groups.start[g]; k < groups.start[g + 1]; ++k)
        members.push_back(&shapes[size_t(groups.order[size_t(k)])]);
}

std::vector<Shape*> groupMembers(const Groups& groups, size_t g, std::vector<Shape>& shapes)
{
    std::vector<Shape*> members;
    groupMembersInto(groups, g, shapes, members);
    return members;
}

// Indexes of members [first, last) in Morton order of their box centres, on a 2^16 grid over
// their extent.
std::vector<uint32_t> placeOrder(const std::vector<AreaMember>& members, size_t first, size_t last)
{
    std::vector<uint32_t> order;
    order.reserve(last - first);
    if (last - first < 2) {
        for (size_t i = first; i < last; ++i)
            order.push_back(uint32_t(i));
        return order;
    }
    Box64 all = members[first].box;
    for (size_t i = first; i < last; ++i) {
        const Box64& b = members[i].box;
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    }
    double sx = 65535.0 / double(std::max<int64_t>(1, all.x1 - all.x0));
    double sy = 65535.0 / double(std::max<int64_t>(1, all.y1 - all.y0));
    auto spread = [](uint32_t v) {
        uint64_t x = v;
        x = (x | (x << 8)) & 0x00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0Full;
        x = (x | (x << 2)) & 0x33333333ull;
        x = (x | (x << 1)) & 0x55555555ull;
        return x;
    };
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(last - first);
    for (size_t i = first; i < last; ++i) {
        const Box64& b = members[i].box;
        auto x = uint32_t(double((b.x0 + b.x1) / 2 - all.x0) * sx);
        auto y = uint32_t(double((b.y0 + b.y1) / 2 - all.y0) * sy);
        keyed.emplace_back(spread(x) | (spread(y) << 1), uint32_t(i));
    }
    std::sort(keyed.begin(), keyed.end());
    for (const auto& k : keyed)
        order.push_back(k.second);
    return order;
}

std::vector<Shape> combineHalves(BoolCtx& ctx, std::vector<Shape>&& left, std::vector<Shape>&& right);
template <class Shapes>
std::vector<Shape> uniteShapes(BoolCtx& ctx, Shapes&& shapes, const ShapeSink& sink, bool exactPairs);

// Divide and conquer over one large cluster.
std::vector<Shape> uniteLarge(BoolCtx& ctx, std::vector<Shape>&& shapes)
{
    Box64 all = shapes[0].box;
    for (const Shape& s : shapes)
        all = {std::min(all.x0, s.box.x0), std::min(all.y0, s.box.y0), std::max(all.x1, s.box.x1),
               std::max(all.y1, s.box.y1)};
    bool alongX = all.x1 - all.x0 >= all.y1 - all.y0;
    auto centre = [alongX](const Shape& s) { return alongX ? s.box.x0 + s.box.x1 : s.box.y0 + s.box.y1; };
    auto middle = shapes.begin() + std::ptrdiff_t(shapes.size() / 2);
    std::nth_element(shapes.begin(), middle, shapes.end(),
                     [&](const Shape& a, const Shape& b) { return centre(a) < centre(b); });
    std::vector<Shape> left(std::make_move_iterator(shapes.begin()), std::make_move_iterator(middle));
    std::vector<Shape> right(std::make_move_iterator(middle), std::make_move_iterator(shapes.end()));
    shapes.clear();
    std::vector<Shape> l = uniteShapes(ctx, std::move(left), {}, false);
    std::vector<Shape> r = uniteShapes(ctx, std::move(right), {}, false);
    return combineHalves(ctx, std::move(l), std::move(r));
}

// Voids of a united area that no shape of the other half can reach: they stay out of the Clipper
// call and go back into the result that holds their area's outline (a union only grows areas, so
// exactly one result holds it), so that a large area with many voids does not carry all of them
// through every later call.
struct LooseHoles {
    CPt outlinePoint; // a vertex of the outline they were voids of
    Box64 outlineBox;
    CPaths holes;
};

void detachHoles(std::vector<Shape*>& side, const std::vector<Shape*>& other, std::vector<LooseHoles>& loose)
{
    std::vector<Box64> reach;
    for (const Shape* s : other)
        reach.push_back(s->box);
    BoxGrid grid;
    grid.build(reach);
    std::vector<int> hits;
    for (Shape* s : side) {
        if (!s->clean || s->paths.size() < 2)
            continue;
        LooseHoles set{s->paths[0][0], s->box, {}};
        CPaths kept;
        kept.push_back(std::move(s->paths[0]));
        for (size_t h = 1; h < s->paths.size(); ++h) {
            grid.query(pathBox(s->paths[h]), hits);
            (hits.empty() ? set.holes : kept).push_back(std::move(s->paths[h]));
        }
        s->paths.swap(kept);
        if (!set.holes.empty())
            loose.push_back(std::move(set));
    }
}

void attachHoles(std::vector<LooseHoles>& loose, std::vector<Shape>& out, size_t firstNew)
{
    std::vector<Box64> boxes;
    for (size_t i = firstNew; i < out.size(); ++i)
        boxes.push_back(out[i].box);
    BoxGrid grid;
    grid.build(boxes);
    std::vector<int> hits;
    for (LooseHoles& set : loose) {
        grid.query(set.outlineBox, hits);
        for (int i : hits) {
            Shape& candidate = out[firstNew + size_t(i)];
            if (ClipperLib::PointInPolygon(set.outlinePoint, candidate.paths[0]) != 0) {
                std::move(set.holes.begin(), set.holes.end(), std::back_inserter(candidate.paths));
                break;
            }
        }
    }
}

std::vector<Shape> combineHalves(BoolCtx& ctx, std::vector<Shape>&& left, std::vector<Shape>&& right)
{
    std::vector<Box64> rightBoxes = boxesOf(right);
    BoxGrid grid;
    grid.build(rightBoxes);
    std::vector<char> meetsLeft(left.size(), 0), meetsRight(right.size(), 0);
    std::vector<int> hits;
    for (size_t i = 0; i < left.size(); ++i) {
        grid.query(left[i].box, hits);
        for (int j : hits)
            meetsRight[size_t(j)] = meetsLeft[i] = 1;
    }
    std::vector<Shape> out, meeting;
    for (size_t i = 0; i < left.size(); ++i)
        (meetsLeft[i] ? meeting : out).push_back(std::move(left[i]));
    size_t fromLeft = meeting.size();
    for (size_t j = 0; j < right.size(); ++j)
        (meetsRight[j] ? meeting : out).push_back(std::move(right[j]));
    std::vector<Shape*> l, r;
    for (size_t i = 0; i < meeting.size(); ++i)
        (i < fromLeft ? l : r).push_back(&meeting[i]);
    std::vector<LooseHoles> loose;
    detachHoles(l, r, loose);
    detachHoles(r, l, loose);
    size_t firstNew = out.size();
    Groups groups = clustersOf(ctx, meeting, false);
    for (size_t g = 0; g < groups.count(); ++g) {
        std::vector<Shape*> subject = groupMembers(groups, g, meeting);
        if (subject.size() == 1)
            out.push_back(std::move(*subject[0]));
        else
            runClipper(ctx, ClipperLib::ctUnion, subject, {}, out);
    }
    attachHoles(loose, out, firstNew);
    return out;
}

} // namespace

void BoolCtx::progress(int64_t units)
{
    done += units;
    if (cancelled)
        return;
    int percent = int(std::min<int64_t>(99, done * 100 / std::max<int64_t>(1, total)));
    if (percent != lastPercent) {
        lastPercent = percent;
        if (!KyvexPE_Services().meter(percent))
            cancelled = true;
    }
}

void ShapeBlocks::push_back(Shape&& shape)
{
    if (size_ % kBlock == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::clamp<size_t>(expected_ > size_ ? expected_ - size_ : 1, 1, kBlock));
    }
    blocks_.back().push_back(std::move(shape));
    ++size_;
}

void ShapeBlocks::releaseBefore(size_t end)
{
    for (; released_ < std::min(end / kBlock, blocks_.size()); ++released_)
        std::vector<Shape>().swap(blocks_[released_]);
}

namespace {

void releaseBefore(std::vector<Shape>&, size_t) {}

void releaseBefore(ShapeBlocks& shapes, size_t end)
{
    shapes.releaseBefore(end);
}

// Groups are numbered in the order of their lowest index, so once group g is done every shape
// before the first of group g + 1 is spent.
template <class Shapes>
std::vector<Shape> uniteShapes(BoolCtx& ctx, Shapes&& shapes, const ShapeSink& sink, bool exactPairs)
{
    if (ctx.cancelled || shapes.empty())
        return {};
    std::vector<Shape> out;
    if (shapes.size() == 1 && shapes[0].clean)
        out.push_back(std::move(shapes[0]));
    Groups groups = out.empty() ? clustersOf(ctx, shapes, exactPairs) : Groups{};
    std::vector<Shape*> group;
    for (size_t g = 0; g < groups.count() && !ctx.cancelled; ++g) {
        groupMembersInto(groups, g, shapes, group);
        size_t mark = ctx.book.size();
        if (group.size() == 1 && group[0]->clean) {
            out.push_back(std::move(*group[0]));
        } else if (group.size() <= kLeafShapes) {
            runClipper(ctx, ClipperLib::ctUnion, group, {}, out);
        } else {
            std::vector<Shape> part;
            part.reserve(group.size());
            for (Shape* s : group)
                part.push_back(std::move(*s));
            std::vector<Shape> united = uniteLarge(ctx, std::move(part));
            std::move(united.begin(), united.end(), std::back_inserter(out));
        }
        ctx.progress(int64_t(group.size()));
        releaseBefore(shapes, g + 1 < groups.count() ? size_t(groups.order[size_t(groups.start[g + 1])]) : shapes.size());
        if (sink && (out.size() >= kSinkBatch || group.size() > 1)) {
            sink(out);
            out.clear();
            ctx.book.truncate(mark);
        }
    }
    if (ctx.cancelled)
        return {};
    if (sink && !out.empty()) {
        sink(out);
        out.clear();
    }
    return out;
}

} // namespace

std::vector<Shape> unionShapes(BoolCtx& ctx, std::vector<Shape>&& shapes, const ShapeSink& sink)
{
    return uniteShapes(ctx, std::move(shapes), sink, true);
}

std::vector<Shape> clipShapes(BoolCtx& ctx, ClipType op, std::vector<Shape>&& a, std::vector<Shape>&& b)
{
    if (ctx.cancelled)
        return {};
    size_t na = a.size();
    std::vector<Shape> all = std::move(a);
    std::move(b.begin(), b.end(), std::back_inserter(all));
    std::vector<Shape> out;
    Groups groups = clustersOf(ctx, all);
    for (size_t g = 0; g < groups.count(); ++g) {
        std::vector<Shape*> fromA, fromB;
        for (Shape* s : groupMembers(groups, g, all))
            (size_t(s - all.data()) < na ? fromA : fromB).push_back(s);
        if (fromB.empty() && op != ClipperLib::ctIntersection) {
            for (Shape* s : fromA)
                out.push_back(std::move(*s));
        } else if (fromA.empty() && op == ClipperLib::ctXor) {
            for (Shape* s : fromB)
                out.push_back(std::move(*s));
        } else if (!fromA.empty() && !fromB.empty()) {
            runClipper(ctx, op, fromA, fromB, out);
        }
    }
    return out;
}

std::vector<Shape> foldRuns(BoolCtx& ctx, std::vector<FoldRun>&& runs, const ShapeSink& sink)
{
    std::vector<Shape> acc;
    for (size_t i = 0; i < runs.size(); ++i) {
        FoldRun& run = runs[i];
        if (ctx.cancelled)
            return {};
        if (run.solid) {
            // The first run is taken over whole; later ones are appended into reserved room, so
            // a long list is not moved again at every doubling of the vector.
            if (acc.empty()) {
                acc = std::move(run.shapes);
            } else {
                acc.reserve(acc.size() + run.shapes.size());
                std::move(run.shapes.begin(), run.shapes.end(), std::back_inserter(acc));
            }
            run.shapes.clear();
            acc = unionShapes(ctx, std::move(acc), i + 1 == runs.size() ? sink : ShapeSink{});
        } else if (!acc.empty()) {
            // The clear shapes go into the difference as they are: its positive fill unites the
            // ones that overlap in the same sweep, where uniting them first took a pass of its own
            // over every clear shape and carried large united areas through each level of it.
            acc = clipShapes(ctx, ClipperLib::ctDifference, std::move(acc), std::move(run.shapes));
        }
    }
    if (sink && !acc.empty()) {
        sink(acc);
        acc.clear();
    }
    return acc;
}

std::vector<Shape> foldGeom(BoolCtx& ctx, const PEGeomRec* g, const ShapeSink& sink)
{
    std::vector<AreaMember> members;
    areaMembers(g, members);
    ctx.total = std::max<int64_t>(1, int64_t(members.size()));
    if (std::all_of(members.begin(), members.end(), [](const AreaMember& m) { return m.solid; })) {
        // One solid run, the common merge: its shapes go into blocks that the union frees as it
        // finishes with them.
        ShapeBlocks shapes(members.size());
        std::vector<Shape> own;
        for (uint32_t k : placeOrder(members, 0, members.size())) {
            own.clear();
            memberShape(ctx, members[k], own);
            for (Shape& shape : own)
                shapes.push_back(std::move(shape));
        }
        std::vector<AreaMember>().swap(members);
        return uniteShapes(ctx, std::move(shapes), sink, true);
    }
    std::vector<FoldRun> runs;
    for (size_t i = 0; i < members.size();) {
        size_t end = i;
        while (end < members.size() && members[end].solid == members[i].solid)
            ++end;
        // Within a run order does not matter; neighbours in the plane become neighbours in memory.
        runs.push_back(FoldRun{members[i].solid, {}});
        runs.back().shapes.reserve(end - i);
        for (uint32_t k : placeOrder(members, i, end))
            memberShape(ctx, members[k], runs.back().shapes);
        i = end;
    }
    // The shapes hold all the fold needs from here on: the members' room goes back before the
    // unions grow their results.
    std::vector<AreaMember>().swap(members);
    return foldRuns(ctx, std::move(runs), sink);
}

bool overlapStats(const PEGeomRec* a, const PEGeomRec* b, OverlapStats& out)
{
    try {
        BoolCtx ctx(deviation());
        ctx.record = false;
        std::vector<Shape> sa = foldGeom(ctx, a);
        std::vector<Shape> sb = foldGeom(ctx, b);
        out.a = shapesArea(ctx, sa);
        out.b = shapesArea(ctx, sb);
        std::vector<Shape> both = clipShapes(ctx, ClipperLib::ctIntersection, std::move(sa), std::move(sb));
        out.ab = shapesArea(ctx, both);
        // Chords lie inside their arcs; a tolerance larger than a quarter of either area would
        // let a small shape vanish, so it is capped there.
        out.tol = 1.0 + chordGapArea(a, ctx.dev) + chordGapArea(b, ctx.dev);
        double least = std::min(std::fabs(out.a), std::fabs(out.b));
        if (least > 0)
            out.tol = std::min(out.tol, least / 4);
        return !ctx.cancelled;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kpe

namespace {

enum class BinaryOp { Subtract, Overlap, Xor };

void finishMeter(const kpe::BoolCtx& ctx)
{
    kpe::setCancelled(ctx.cancelled);
    if (!ctx.cancelled && ctx.lastPercent >= 0)
        KyvexPE_Services().meter(100);
}

PEGeom binary(PEGeom a, PEGeom b, BinaryOp op)
{
    kpe::setCancelled(false);
    if (!a && !(op == BinaryOp::Xor && b))
        return nullptr;
    try {
        kpe::BoolCtx ctx(kpe::deviation());
        std::vector<kpe::Shape> sa = a ? kpe::foldGeom(ctx, a) : std::vector<kpe::Shape>{};
        std::vector<kpe::Shape> sb = b ? kpe::foldGeom(ctx, b) : std::vector<kpe::Shape>{};
        ClipperLib::ClipType type = op == BinaryOp::Subtract  ? ClipperLib::ctDifference
                                    : op == BinaryOp::Overlap ? ClipperLib::ctIntersection
                                                              : ClipperLib::ctXor;
        std::vector<kpe::Shape> result = kpe::clipShapes(ctx, type, std::move(sa), std::move(sb));
        finishMeter(ctx);
        return ctx.cancelled ? nullptr : kpe::shapesToList(ctx, result);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

PEGeom KyvexPE_Merge(PEGeom list, int32_t consume)
{
    kpe::setCancelled(false);
    PEGeom result = nullptr;
    if (list) {
        try {
            kpe::BoolCtx ctx(kpe::deviation());
            ctx.takeSources = consume && kpe::asList(list);
            std::unique_ptr<PEListRec> out(new PEListRec());
            PEListRec* target = out.get();
            kpe::foldGeom(ctx, list, [&ctx, target](std::vector<kpe::Shape>& shapes) {
                kpe::appendShapes(ctx, shapes, target);
            });
            finishMeter(ctx);
            if (!ctx.cancelled && out->count > 0)
                result = out.release();
        } catch (const std::exception&) {
            result = nullptr;
        }
    }
    if (consume)
        KyvexPE_DeleteGeom(list);
    return result;
}

PEGeom KyvexPE_EnclosedArea(PEGeom chain)
{
    kpe::setCancelled(false);
    return KyvexPE_EnclosedAreaAside(chain);
}

namespace {

// The shapes of the area the closed ring of points (consecutive points apart) encloses, each
// given its arcs' records.
std::vector<kpe::Shape> enclosedShapes(kpe::BoolCtx& ctx, const kpe::CPath& path, std::vector<int32_t>& arcs,
                                       kpe::KeyholeRoom& room)
{
    std::vector<kpe::Shape> shapes;
    if (kpe::keyholeShapes(path, shapes, room)) {
        shapes.back().arcs = std::move(arcs);
        return shapes;
    }
    // The winding number decides, not the parity of crossings: an edge run out and back over
    // itself (a cut-in, a doubled-back edge) adds +1 and -1 and so encloses nothing.
    ctx.clipper.Clear();
    ctx.clipper.AddPath(path, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    ctx.clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ctx.clipper.Clear();
    kpe::treeToShapes(tree, shapes);
    for (kpe::Shape& shape : shapes)
        shape.arcs = arcs;
    return shapes;
}

PEGeom enclosedAreaOfPath(kpe::BoolCtx& ctx, const kpe::CPath& path, std::vector<int32_t>& arcs,
                          kpe::KeyholeRoom& room)
{
    std::vector<kpe::Shape> shapes = enclosedShapes(ctx, path, arcs, room);
    return kpe::shapesToList(ctx, shapes);
}

// The ring of points a chain of straight points makes (see KyvexPE_EnclosedAreaOfRing); false
// when it has fewer than three points.
bool ringOfPoints(int32_t count, cs_POINTREC (*next)(void* self), void* self, kpe::CPath& path)
{
    if (count < 3 || !next)
        return false;
    // The ring's points as straightRingPoints reads the chain they make: repeats of the point
    // before dropped, and the last point dropped when it closes the ring on the first.
    // Written into room of the chain's size, which the points dropped leave unused at its end.
    path.resize(static_cast<size_t>(count));
    size_t used = 0;
    for (int32_t k = 0; k < count; ++k) {
        const cs_POINTREC p = next(self);
        const kpe::CPt q(p.x, p.y);
        if (used == 0 || !(path[used - 1] == q))
            path[used++] = q;
    }
    path.resize(used);
    if (path.size() < 3)
        return false;
    if (path.back() == path.front())
        path.pop_back();
    return true;
}

} // namespace

struct PEAreaRoomRec {
    kpe::CPath path;
    kpe::KeyholeRoom keyhole;
};

PEGeom KyvexPE_EnclosedAreaAside(PEGeom chain)
{
    const PEPathRec* src = kpe::asPath(chain);
    if (!src || src->v.size() < 3)
        return nullptr;
    try {
        kpe::BoolCtx ctx(kpe::deviation());
        // The chain is read as a closed ring whatever its kind; one of straight segments only
        // gives its points without its segments being made.
        kpe::CPath path;
        std::vector<int32_t> arcs;
        if (!kpe::straightRingPoints(*src, path)) {
            std::vector<kpe::Seg> segs;
            segs.reserve(src->v.size() + 1);
            kpe::pathSegs(*src, segs, true);
            path.reserve(segs.size());
            kpe::chordChain(ctx, segs, path, &arcs);
        }
        kpe::KeyholeRoom room;
        return enclosedAreaOfPath(ctx, path, arcs, room);
    } catch (const std::exception&) {
        return nullptr;
    }
}

PEGeom KyvexPE_EnclosedAreaOfRing(int32_t count, cs_POINTREC (*next)(void* self), void* self)
{
    kpe::setCancelled(false);
    return KyvexPE_EnclosedAreaOfRingAside(count, next, self);
}

PEGeom KyvexPE_EnclosedAreaOfRingAside(int32_t count, cs_POINTREC (*next)(void* self), void* self)
{
    return KyvexPE_EnclosedAreaOfRingAsideIn(nullptr, count, next, self);
}

PEAreaRoom KyvexPE_NewAreaRoom()
{
    try {
        return new PEAreaRoomRec();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void KyvexPE_DeleteAreaRoom(PEAreaRoom room)
{
    delete room;
}

PEGeom KyvexPE_EnclosedAreaOfRingAsideIn(PEAreaRoom room, int32_t count, cs_POINTREC (*next)(void* self), void* self)
{
    try {
        std::unique_ptr<PEAreaRoomRec> own(room ? nullptr : new PEAreaRoomRec());
        PEAreaRoomRec& in = room ? *room : *own;
        // A large ring's points are not kept with the room (see kpe::KeyholeRoom).
        kpe::CPath large;
        kpe::CPath& path = count > int32_t{kpe::KeyholeRoom::kKeptPoints} ? large : in.path;
        if (!ringOfPoints(count, next, self, path))
            return nullptr;
        kpe::BoolCtx ctx(kpe::deviation());
        std::vector<int32_t> arcs;
        return enclosedAreaOfPath(ctx, path, arcs, in.keyhole);
    } catch (const std::exception&) {
        return nullptr;
    }
}

int32_t KyvexPE_EnclosedRingsOfRing(int32_t count, cs_POINTREC (*next)(void* self), void* self,
                                    void (*ring)(void* self, int32_t index, const cs_POINTREC* points, int32_t n),
                                    void* ringSelf)
{
    kpe::setCancelled(false);
    if (!ring)
        return 0;
    try {
        kpe::CPath path;
        if (!ringOfPoints(count, next, self, path))
            return 0;
        kpe::BoolCtx ctx(kpe::deviation());
        std::vector<int32_t> arcs;
        kpe::KeyholeRoom room;
        std::vector<kpe::Shape> shapes = enclosedShapes(ctx, path, arcs, room);
        // The rings of straight edges as the list's polygons and voids would hold them: turned
        // as they are for the list, with a point that repeats the next one left out.
        // Rings of known senses (the outer loop positive, its holes negative) are all turned over:
        // read backwards, as the reversal would leave them, without the orientation test.
        std::vector<cs_POINTREC> points;
        auto give = [&](kpe::CPath& loop, bool positive, bool backwards, int32_t index) {
            if (!backwards)
                kpe::orientPath(loop, positive);
            const size_t m = loop.size();
            if (points.size() < m)
                points.resize(m);
            size_t n = 0;
            for (size_t k = 0; k < m; ++k) {
                const size_t i = backwards ? m - 1 - k : k;
                const size_t j = backwards ? (i == 0 ? m - 1 : i - 1) : (i + 1 == m ? 0 : i + 1);
                if (!(loop[i] == loop[j]))
                    points[n++] = {int32_t(loop[i].X), int32_t(loop[i].Y)};
            }
            ring(ringSelf, index, points.data(), int32_t(n));
        };
        int32_t polygons = 0;
        for (kpe::Shape& shape : shapes) {
            if (shape.paths.empty())
                continue;
            const bool backwards = shape.sensesKnown;
            give(shape.paths[0], false, backwards, 0);
            for (size_t h = 1; h < shape.paths.size(); ++h)
                give(shape.paths[h], true, backwards, int32_t(h));
            ++polygons;
        }
        return polygons;
    } catch (const std::exception&) {
        return 0;
    }
}

PEGeom KyvexPE_Subtract(PEGeom a, PEGeom b)
{
    return binary(a, b, BinaryOp::Subtract);
}

PEGeom KyvexPE_Overlap(PEGeom a, PEGeom b)
{
    return b ? binary(a, b, BinaryOp::Overlap) : nullptr;
}

PEGeom KyvexPE_Xor(PEGeom a, PEGeom b)
{
    return binary(a, b, BinaryOp::Xor);
}
