// The area calculator's piece map: the input of three operands and of lines, cut where it meets
// (sas_area_split.cpp) and covered (sas_area_sweep.cpp), every piece handed out with its own steps,
// the coverage just above it and its extra code, which is what the area builders decide on.
//
// Glossary.
//   Packed count: the second and the third operand share the engine's second step and coverage
//     word, the third in its upper 16 bits (second + 65,536 x third). The passes only add and negate
//     these words, so both 16-bit counts travel through them unchanged; they are unpacked at the
//     end. The first operand keeps its own word, so the two-operand passes are the same as ever.
//   Attribute: what a piece carries besides its steps: its circle (-1 straight) and its extra code.
//     The edge's arc word holds the attribute's number (times 2, plus 1 for a chord run clockwise),
//     and the cutting passes copy that word to every piece.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_edges.h"

using sasarea::Edge;

namespace {

constexpr int64_t kThirdUnit = int64_t(1) << 16;

class Attributes {
public:
    int32_t Of(int32_t circle, uint8_t extra)
    {
        const int64_t key = ((int64_t(circle) + 1) << 8) | extra;
        const auto [it, added] = index_.try_emplace(key, int32_t(list_.size()));
        if (added) list_.push_back({circle, extra});
        return it->second;
    }
    int32_t Circle(int32_t attribute) const { return list_[size_t(attribute)].circle; }
    uint8_t Extra(int32_t attribute) const { return list_[size_t(attribute)].extra; }

private:
    struct Entry {
        int32_t circle;
        uint8_t extra;
    };
    std::vector<Entry> list_;
    std::unordered_map<int64_t, int32_t> index_;
};

// The second and third count of a packed word (the third rounded, so the second lies in 16 bits).
void unpack(int32_t word, int32_t& second, int32_t& third)
{
    third = int32_t((int64_t(word) + kThirdUnit / 2) >> 16);
    second = int32_t(int64_t(word) - third * kThirdUnit);
}

// Coinciding pieces become the first of them: steps added, extra codes or-ed, a chord while all are
// chords of one circle the same way round, else straight; the others die. Unlike the booleans'
// merge, a piece whose steps come to 0 stays: the builders decide on it.
void mergeEqual(sasarea::EdgeList& edges, Attributes& attributes)
{
    std::vector<uint32_t> order;
    for (size_t i = 0; i < edges.size(); ++i)
        if (!sasarea::Dead(edges[i])) order.push_back(uint32_t(i));
    std::sort(order.begin(), order.end(), [&](uint32_t u, uint32_t v) {
        const Edge &e = edges[u], &f = edges[v];
        if (e.a != f.a) return sasarea::PtLess(e.a, f.a);
        if (e.b != f.b) return sasarea::PtLess(e.b, f.b);
        return u < v;
    });
    for (size_t i = 0; i < order.size();) {
        Edge& into = edges[order[i]];
        size_t j = i + 1;
        int32_t circle = attributes.Circle(into.Circle());
        uint8_t extra = attributes.Extra(into.Circle());
        for (; j < order.size() && edges[order[j]].a == into.a && edges[order[j]].b == into.b; ++j) {
            Edge& f = edges[order[j]];
            into.wA += f.wA, into.wB += f.wB;
            extra |= attributes.Extra(f.Circle());
            if (attributes.Circle(f.Circle()) != circle || f.Sense() != into.Sense()) circle = -1;
            f.b = f.a;
        }
        if (j > i + 1) into.arc = Edge::ArcOf(attributes.Of(circle, extra), into.Sense() < 0 ? -1 : 1);
        i = j;
    }
}

} // namespace

int AreaData::CoverPieces(std::vector<SasPiece>& pieces)
{
    stats_ = {};
    pieces.clear();
    Attributes attributes;
    sasarea::EdgeList edges;
    edges.reserve(size_t(double(EdgeCount()) * sasarea::kPieceRoom) + 16);
    std::vector<SYS_Point> pts;
    for (const InEdge& in : input_) {
        EdgePoints(in, pts);
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const SYS_Point &p = pts[k], &q = pts[k + 1];
            if (p == q) continue;
            const bool forward = sasarea::PtLess(p, q);
            Edge e;
            e.a = forward ? p : q;
            e.b = forward ? q : p;
            const int32_t w = forward ? in.side : -in.side;
            if (in.operand == 0) e.wA = w;
            else e.wB = in.operand == 1 ? w : int32_t(w * kThirdUnit);
            e.arc = Edge::ArcOf(attributes.Of(in.arc, in.extra), forward ? in.sense : -in.sense);
            edges.push_back(e);
        }
    }
    stats_.inputEdges = int64_t(edges.size());
    sasarea::SplitStats split;
    sasarea::EdgeGroups groups;
    sasarea::SplitEdges(edges, split, groups, false, threads_);
    stats_.crossings = split.crossings, stats_.passes = split.passes, stats_.unresolved = split.unresolved;
    mergeEqual(edges, attributes);
    sasarea::Boundary boundary;
    sasarea::Coverage coverage;
    stats_.unresolved += sasarea::CoverEdges(groups, edges, sasarea::InsideRule::Nowhere(), boundary, &coverage, threads_);
    stats_.edges = boundary.live;
    groups.Free();
    pieces.reserve(size_t(boundary.live));
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& g = edges[i];
        if (sasarea::Dead(g)) continue;
        SasPiece p;
        p.from = g.a, p.to = g.b;
        if (const int32_t circle = attributes.Circle(g.Circle()); circle >= 0)
            p.centre = arcs_[size_t(circle)].centre, p.radius = g.Sense() * arcs_[size_t(circle)].radius;
        p.extra = attributes.Extra(g.Circle());
        p.step[0] = g.wA, p.above[0] = coverage.a[i];
        unpack(g.wB, p.step[1], p.step[2]);
        unpack(coverage.b[i], p.above[1], p.above[2]);
        pieces.push_back(p);
    }
    return stats_.unresolved == 0 ? 1 : 0;
}
