// The shift that would put a netlist's points on the design's copper, for a netlist that misses
// it: measured from another origin than the Gerber and drill files (KiCad writes IPC-D-356 about
// its auxiliary origin and plots about the absolute one unless told). Every shift from a few of the
// netlist's points to the design's pads is a vote; the shifts with the most votes are tried on
// the points, and the one that puts the most of them on copper is the answer.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/via.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/netlist/internal/nl_build.h"

namespace {

constexpr size_t kVotingPoints = 24;   // netlist points whose shifts to every pad vote
constexpr size_t kTriedPoints = 200;   // points a shift is tried on
constexpr size_t kTriedShifts = 3;
constexpr int64_t kVoteCell = 12700;   // 1 mil: shifts this close vote together
constexpr size_t kMostPads = 20000;

// The nets' flashes, vias and pins.
std::vector<GeomPoint> padsOfNets(Workspace* w)
{
    std::vector<GeomPoint> pads;
    const NetList* nets = Net_DesignList(w);
    for (const Net* net = nets ? nets->head : nullptr; net && pads.size() < kMostPads; net = net->next) {
        for (const NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
            if (!n->deleted)
                pads.push_back(GeomPoint{n->x, n->y});
        for (const Via* v = Via_First(net->vias); v; v = v->next)
            pads.push_back(GeomPoint{v->x, v->y});
        for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e))
            pads.push_back(Nl_PinLocation(static_cast<const PlacedComp*>(e->aux), static_cast<const Pin*>(e->data)));
    }
    return pads;
}

// Every step-th entry, at most `most` of them.
template <class T>
std::vector<T> spread(const std::vector<T>& all, size_t most)
{
    if (all.size() <= most)
        return all;
    std::vector<T> out;
    for (size_t k = 0; k < most; ++k)
        out.push_back(all[k * all.size() / most]);
    return out;
}

int64_t cellOf(int64_t v) { return v >= 0 ? (v + kVoteCell / 2) / kVoteCell : -((-v + kVoteCell / 2) / kVoteCell); }

using Cell = std::pair<int64_t, int64_t>;

int64_t median(std::vector<int64_t> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The cells of the shifts most pairs agree on, each as the median of its shifts (a netlist's
// rounded points scatter about the true shift).
std::vector<GeomPoint> likelyShifts(const std::vector<NlAlignPoint>& points, const std::vector<GeomPoint>& pads)
{
    const std::vector<NlAlignPoint> voting = spread(points, kVotingPoints);
    auto eachShift = [&](auto fn) {
        for (const NlAlignPoint& p : voting)
            for (const GeomPoint& q : pads)
                fn(int64_t{q.x} - p.at.x, int64_t{q.y} - p.at.y);
    };
    std::map<Cell, int> votes;
    eachShift([&](int64_t dx, int64_t dy) { ++votes[{cellOf(dx), cellOf(dy)}]; });
    std::vector<std::pair<int, Cell>> best;
    for (const auto& [cell, count] : votes)
        if (count > 1)
            best.emplace_back(count, cell);
    std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    best.resize(std::min(best.size(), kTriedShifts));
    std::map<Cell, std::pair<std::vector<int64_t>, std::vector<int64_t>>> members;
    for (const auto& entry : best)
        members[entry.second];
    eachShift([&](int64_t dx, int64_t dy) {
        auto m = members.find({cellOf(dx), cellOf(dy)});
        if (m != members.end()) {
            m->second.first.push_back(dx);
            m->second.second.push_back(dy);
        }
    });
    std::vector<GeomPoint> shifts;
    for (const auto& entry : best) {
        const auto& m = members[entry.second];
        shifts.push_back(GeomPoint{Geom_Narrow(median(m.first)), Geom_Narrow(median(m.second))});
    }
    return shifts;
}

} // namespace

bool NlBuild_FindAlignment(Workspace* w, const std::vector<NlAlignPoint>& points, int32_t tolerance,
                           NlAlignment* out)
{
    const std::vector<GeomPoint> pads = padsOfNets(w);
    if (points.empty() || pads.empty())
        return false;
    const std::vector<NlAlignPoint> tried = spread(points, kTriedPoints);
    NlAlignment best;
    for (const GeomPoint& shift : likelyShifts(points, pads)) {
        NlLocated scratch;
        int onCopper = 0;
        for (const NlAlignPoint& p : tried) {
            const GeomPoint at{Geom_Narrow(int64_t{p.at.x} + shift.x), Geom_Narrow(int64_t{p.at.y} + shift.y)};
            onCopper += NlBuild_LocateOnce(w, scratch, at, p.side, tolerance) != nullptr;
        }
        if (onCopper > best.onCopper)
            best = NlAlignment{shift, onCopper, static_cast<int>(tried.size())};
    }
    // A shift that puts nine points in ten on copper is the netlist's origin, not a coincidence.
    if (best.tried == 0 || best.onCopper * 10 < best.tried * 9)
        return false;
    *out = best;
    return true;
}
