// Mill tabs on compensated paths: the nominal TABs carried across to the compensated list and
// each cut into the tool path as a gap of the tool size plus the tab size, optionally left and
// re-entered along angled legs and perforated by a row of drill holes across the tab.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app_workspace.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/internal/nc_mpath.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"

using namespace ncpath;

namespace {

constexpr double kPi = 3.141592653589793;

const MillTab* defOf(const SList* defs, int32_t number) { return MillTab_Find(defs, number); }

double halfTab(const SList* defs, int32_t number)
{
    const MillTab* t = defOf(defs, number);
    return t ? t->tabSize / 2.0 : 0;
}

MPt pointAt(uint8_t kind, DP q)
{
    MPt p;
    p.kind = kind;
    p.x = rnd(q.x), p.y = rnd(q.y);
    return p;
}

DP rotateAbout(DP q, DP c, double radians)
{
    double s = std::sin(radians), co = std::cos(radians);
    return {c.x + (q.x - c.x) * co - (q.y - c.y) * s, c.y + (q.x - c.x) * s + (q.y - c.y) * co};
}

// The cross line through a nominal TAB at index t (on segment s), as a one-segment path.
MPath crossLine(const MPath& n, int t, int s, double d)
{
    DP T = dp(n[t]), dir{0, 1};
    bool onVertex = n[s].x == n[t].x && n[s].y == n[t].y;
    if (onVertex) {
        int prev = prevNonTab(n, s), next = nextNonTab(n, s);
        DP U = prev >= 0 ? dp(n[prev]) : T, W = next >= 0 ? dp(n[next]) : T;
        if (prev >= 0 && isArc(n[prev].kind)) {
            DP tg = tangentAt(n, prev, true);
            double r = radius(n[prev]);
            U = {T.x - tg.x * r, T.y - tg.y * r};
        }
        if (isArc(n[s].kind)) {
            DP tg = tangentAt(n, s, false);
            double r = radius(n[s]);
            W = {T.x + tg.x * r, T.y + tg.y * r};
        }
        double e = std::min(dist(T, U), dist(T, W));
        DP u = dist(T, U) > 0 ? DP{(U.x - T.x) / dist(T, U), (U.y - T.y) / dist(T, U)} : DP{0, 0};
        DP w = dist(T, W) > 0 ? DP{(W.x - T.x) / dist(T, W), (W.y - T.y) / dist(T, W)} : DP{0, 0};
        DP pu{T.x + u.x * e / 2, T.y + u.y * e / 2}, pw{T.x + w.x * e / 2, T.y + w.y * e / 2};
        DP tg = tangentAt(n, s, false);
        if (std::fabs(cross(pu, T, pw)) <= (e / 200) * 1.1 * dist(pu, pw) || e <= 0) {
            dir = {-tg.y, tg.x};
        } else {
            DP m{(pu.x + pw.x) / 2, (pu.y + pw.y) / 2};
            double l = dist(m, T);
            dir = l > 0 ? DP{(m.x - T.x) / l, (m.y - T.y) / l} : DP{-tg.y, tg.x};
        }
    } else if (isArc(n[s].kind)) {
        DP c = centre(n[s]);
        double l = dist(c, T);
        dir = l > 0 ? DP{(T.x - c.x) / l, (T.y - c.y) / l} : DP{0, 1};
    } else {
        DP tg = tangentAt(n, s, false);
        dir = {-tg.y, tg.x};
    }
    MPath line(2);
    line[0] = pointAt(kNcPoint, {T.x - dir.x * d, T.y - dir.y * d});
    line[1] = pointAt(kNcPoint, {T.x + dir.x * d, T.y + dir.y * d});
    return line;
}

// Where the cross line meets the compensated path, nearest the TAB; false when nowhere near.
bool findAcross(const MPath& comp, const MPath& line, DP T, double d, DP* at)
{
    MPath both = comp;
    both.push_back(line[0]);
    both.back().kind = kNcPlunge;
    both.push_back(line[1]);
    int li = int(both.size()) - 2;
    double best = -1;
    for (int i = 0; i < int(comp.size()); ++i) {
        if (!startsSegment(comp, i) || comp[i].kind == kNcExtract)
            continue;
        DP x[2];
        // The segment's own end, not the cross line's start, closes it in `both`.
        int n = segmentCrossings(both, i, li, x);
        for (int k = 0; k < n; ++k)
            if (best < 0 || dist(x[k], T) < best)
                best = dist(x[k], T), *at = x[k];
    }
    if (best >= 0)
        return true;
    for (int i = 0; i < int(comp.size()); ++i) {
        if (!startsSegment(comp, i) || comp[i].kind == kNcExtract)
            continue;
        DP q;
        double l = distToSeg(comp, i, T, &q);
        if (l < d && (best < 0 || l < best))
            best = l, *at = q;
    }
    return best >= 0;
}

// ---- Cutting -----------------------------------------------------------------------------------

struct TabSeg {
    bool arc = false;
    bool cw = false;
    DP s{0, 0}, e{0, 0}, c{0, 0};
};

double tsLength(const TabSeg& t)
{
    if (!t.arc)
        return dist(t.s, t.e);
    return dist(t.c, t.s) * sweep(t.s, t.e, t.c, t.cw);
}

// The point at length l from the start (fromEnd: back from the end) of a tab segment, continued
// beyond its ends along its carrier.
DP tsAlong(const TabSeg& t, double l, bool fromEnd)
{
    if (!t.arc) {
        DP a = fromEnd ? t.e : t.s, b = fromEnd ? t.s : t.e;
        double len = dist(a, b);
        if (len <= 0)
            return a;
        return {a.x + (b.x - a.x) / len * l, a.y + (b.y - a.y) / len * l};
    }
    double r = dist(t.c, t.s);
    if (r <= 1e-6)
        return t.s;
    double ang = l / r;
    bool ccw = !t.cw;
    // Forward from the start runs in the arc's direction; back from the end against it.
    double sign = fromEnd ? (ccw ? -1 : 1) : (ccw ? 1 : -1);
    return rotateAbout(fromEnd ? t.e : t.s, t.c, sign * ang);
}

// The direction of travel at a point of a tab segment (on an arc, its tangent there).
DP tsTangentAt(const TabSeg& t, DP q)
{
    if (!t.arc) {
        double l = dist(t.s, t.e);
        return l > 0 ? DP{(t.e.x - t.s.x) / l, (t.e.y - t.s.y) / l} : DP{1, 0};
    }
    double l = dist(t.c, q);
    DP u = l > 0 ? DP{(q.x - t.c.x) / l, (q.y - t.c.y) / l} : DP{1, 0};
    return t.cw ? DP{u.y, -u.x} : DP{-u.y, u.x};
}

DP tsTangent(const TabSeg& t, bool atEnd) { return tsTangentAt(t, atEnd ? t.e : t.s); }

// Copies a tab segment parallel at distance o on the board side (0 left, else right).
bool tsParallel(const TabSeg& t, double o, int side, TabSeg* out)
{
    if (dist(t.s, t.e) <= 0)
        return false;
    *out = t;
    if (!t.arc) {
        DP tg = tsTangent(t, false), nrm = side == 0 ? DP{-tg.y, tg.x} : DP{tg.y, -tg.x};
        out->s = {t.s.x + nrm.x * o, t.s.y + nrm.y * o};
        out->e = {t.e.x + nrm.x * o, t.e.y + nrm.y * o};
        return true;
    }
    double r = dist(t.c, t.s);
    bool shrinks = (!t.cw && side == 0) || (t.cw && side != 0);
    if (shrinks && o >= r)
        return false;
    double nr = shrinks ? r - o : r + o;
    auto scaled = [&](DP q) {
        double l = dist(t.c, q);
        return l > 0 ? DP{t.c.x + (q.x - t.c.x) / l * nr, t.c.y + (q.y - t.c.y) / l * nr} : q;
    };
    out->s = scaled(t.s), out->e = scaled(t.e);
    return true;
}

Carrier tsCarrier(const TabSeg& t)
{
    Carrier c;
    c.circle = t.arc;
    c.a = t.s, c.b = t.e, c.c = t.c, c.r = dist(t.c, t.s);
    return c;
}

// The meeting of two perforation lines (end of a with start of b).
bool meetLines(TabSeg& a, TabSeg& b)
{
    if (dist(a.e, b.s) < 0.5)
        return true;
    DP x[2];
    Carrier ca = tsCarrier(a), cb = tsCarrier(b);
    int n = carrierCrossings(ca, cb, x);
    if (n == 0) {
        if (a.arc && b.arc) {
            double d = dist(ca.c, cb.c);
            if (d > 0 && std::fabs(d - ca.r - cb.r) <= 10) {
                DP u{(cb.c.x - ca.c.x) / d, (cb.c.y - ca.c.y) / d};
                DP m{(ca.c.x + u.x * ca.r + cb.c.x - u.x * cb.r) / 2, (ca.c.y + u.y * ca.r + cb.c.y - u.y * cb.r) / 2};
                a.e = b.s = m;
                return true;
            }
        }
        return false;
    }
    DP at = n == 2 && dist(x[1], a.e) < dist(x[0], a.e) ? x[1] : x[0];
    a.e = b.s = at;
    return true;
}

// The gap a tab leaves along one of its segments, on each side of the tab: half the full gap,
// except on an arc under an angled tab whose legs lean back (a negative angle), where the arc
// length is chosen so that the legs end the full gap apart. Not a number when that geometry has
// no solution (the tab is then left uncut).
double halfGapAlong(const TabSeg& t, const MillTab* def, double gap)
{
    if (!t.arc || !MillTab_IsAngled(def) || def->angle >= 0)
        return gap / 2;
    const double R = dist(t.c, t.s), L = def->angleLength;
    double a = -def->angle * kPi / 180;
    if ((t.cw && def->side != 0) || (!t.cw && def->side == 0))
        a = -a;
    const double b = a + kPi / 2;
    const double c = (gap - 2 * L * std::cos(a)) / 2;
    const double m = R * R + L * L - 2 * L * R * std::cos(b);
    const double u = kPi / 2 - (std::acos(std::sqrt(m - c * c) / std::sqrt(m)) +
                                std::acos((L * L - R * R - m) / (-2 * R * std::sqrt(m))));
    double sweepTo = kPi / 2 - u; // counter-clockwise from u to pi/2
    if (!std::isfinite(sweepTo))
        return sweepTo;
    sweepTo = std::fmod(sweepTo, 2 * kPi);
    if (sweepTo < 0)
        sweepTo += 2 * kPi;
    const double len = R * sweepTo;
    return len < 0 ? std::ceil(len - 0.5) : std::floor(len + 0.5);
}

struct CutCtx {
    Workspace* w;
    const NcToolTable* table;
    SList* elements;
    const SList* defs;
    int32_t toolSize;
    int perforate;
    int panel;
    // Perforation holes to link once the list is written: index of the tab copy, drill path.
    std::vector<std::pair<const MPt*, NcElement*>> holes;
};

TabSeg segPart(const MPath& p, int s, DP from, DP to)
{
    TabSeg t;
    t.arc = isArc(p[s].kind);
    t.cw = p[s].cw != 0;
    t.c = centre(p[s]);
    t.s = from, t.e = to;
    return t;
}

// Cuts the TAB at index t; false when it could not be prepared. The perforation copies are
// appended to `copies` (in order) and inserted after the TAB by the caller.
bool cutOne(CutCtx& ctx, MPath& p, int& t, std::vector<MPt>& copies, bool* uncut)
{
    *uncut = false;
    const MillTab* def = defOf(ctx.defs, p[t].tab);
    if (!def)
        return false;
    int v = prevNonTab(p, t);
    if (v < 0)
        return false;
    DP T = dp(p[t]);
    bool onVertex = v == t - 1 && p[v].x == p[t].x && p[v].y == p[t].y;
    int first = firstNonTab(p), lastEnd = lastNonTab(p);
    TabSeg before, after;
    int beforeSeg;
    if (onVertex) {
        if (v == first) {
            int ls = prevNonTab(p, lastEnd);
            if (ls < 0 || p[lastEnd].x != p[v].x || p[lastEnd].y != p[v].y)
                return false;
            beforeSeg = ls;
            before = segPart(p, ls, dp(p[ls]), dp(p[lastEnd]));
        } else {
            int ps = prevNonTab(p, v);
            if (ps < 0)
                return false;
            beforeSeg = ps;
            before = segPart(p, ps, dp(p[ps]), T);
        }
    } else {
        beforeSeg = v;
        before = segPart(p, v, dp(p[v]), T);
    }
    int afterEnd = nextNonTab(p, t);
    if (afterEnd < 0 || p[v].kind == kNcExtract)
        return false;
    after = segPart(p, v, T, dp(p[afterEnd]));
    (void)beforeSeg;

    // Perforation lines.
    bool perforated = ctx.perforate && MillTab_IsPerforated(def);
    TabSeg pa, pb;
    bool havePerf = false;
    if (perforated) {
        double o = ctx.toolSize / 2.0 - def->perfSize / 2.0 - def->borderOffset;
        if (MillTab_IsAngled(def) && def->angle < 0)
            o += std::trunc(std::sin(-def->angle * kPi / 180) * def->angleLength);
        if (!tsParallel(after, o, def->side, &pb))
            return false;
        if (!tsParallel(before, o, def->side, &pa)) {
            // Only the line after the tab: the row lies on it about its start.
            pa = pb;
            pa.e = pb.s;
            pa.s = tsAlong(pb, -1, false);
        }
        if (!meetLines(pa, pb))
            return false;
        havePerf = true;
    }

    // The gap.
    int32_t tabSize = def->tabSize;
    if (MillTab_IsPerforated(def) && ctx.toolSize != def->toolSize)
        tabSize = MillTab_ComputeLengthFor(def, ctx.toolSize);
    const double gap = ctx.toolSize + double(tabSize);
    const double halfBefore = halfGapAlong(before, def, gap), halfAfter = halfGapAlong(after, def, gap);
    if (!(halfBefore < tsLength(before)) || !(halfAfter < tsLength(after))) {
        *uncut = true;
        return true;
    }
    DP gapStart = tsAlong(before, halfBefore, true), gapEnd = tsAlong(after, halfAfter, false);

    if (onVertex && v == first && isPlunge(p[v].kind)) {
        p[lastEnd].x = rnd(gapStart.x), p[lastEnd].y = rnd(gapStart.y);
        p[v].x = rnd(gapEnd.x), p[v].y = rnd(gapEnd.y);
    } else {
        MPt plunge = pointAt(after.arc ? kNcPlungeArc : kNcPlunge, gapEnd);
        if (after.arc)
            plunge.cx = rnd(after.c.x), plunge.cy = rnd(after.c.y), plunge.cw = after.cw;
        MPt extract = pointAt(kNcExtract, gapStart);
        int insertAt;
        if (onVertex) {
            p.erase(p.begin() + v);
            --t;
            insertAt = t; // where the vertex stood, right before the TAB
        } else {
            insertAt = t; // after the point that precedes the TAB (and any TAB between)
        }
        if (MillTab_IsAngled(def)) {
            double a = def->angle * kPi / 180;
            // The legs leave along the path's direction at the gap's ends, not at the tab.
            DP fw = tsTangentAt(before, gapStart), bw = tsTangentAt(after, gapEnd);
            double L = def->angleLength;
            DP exitP{gapStart.x + fw.x * L, gapStart.y + fw.y * L};
            exitP = rotateAbout(exitP, gapStart, def->side == 0 ? -a : a);
            DP entryP{gapEnd.x - bw.x * L, gapEnd.y - bw.y * L};
            entryP = rotateAbout(entryP, gapEnd, def->side == 0 ? a : -a);
            MPt atStart = pointAt(kNcPoint, gapStart);
            extract = pointAt(kNcExtract, exitP);
            MPt entry = pointAt(kNcPlunge, entryP);
            // The former plunge at the gap end becomes a vertex of the run that starts at the entry.
            plunge.kind = after.arc ? kNcArc : kNcPoint;
            p.insert(p.begin() + insertAt, {atStart, extract, entry, plunge});
            t += 4;
        } else {
            p.insert(p.begin() + insertAt, {extract, plunge});
            t += 2;
        }
    }

    if (havePerf) {
        NcTool* tool = NcEd_FindTabTool(ctx.table, def);
        NcElement* drill = Nc_FindOrAddElementByTool(ctx.w, ctx.elements, kNcUnplatedDrill, tool ? tool->number : 0,
                                                     ctx.panel);
        int n = def->perfCount;
        double pitch = def->spacing + double(def->perfSize);
        std::vector<DP> at;
        if (n % 2 == 0) {
            for (int k = n / 2 - 1; k >= 0; --k)
                at.push_back(tsAlong(pa, pitch / 2 + k * pitch, true));
            for (int k = 0; k < n / 2; ++k)
                at.push_back(tsAlong(pb, pitch / 2 + k * pitch, false));
        } else {
            for (int k = (n - 1) / 2; k >= 1; --k)
                at.push_back(tsAlong(pa, k * pitch, true));
            at.push_back(pb.s);
            for (int k = 1; k <= (n - 1) / 2; ++k)
                at.push_back(tsAlong(pb, k * pitch, false));
        }
        for (DP q : at) {
            MPt c = pointAt(kNcTabCopy, q);
            c.tab = p[t].tab;
            copies.push_back(c);
        }
        if (drill)
            for (size_t k = 0; k < at.size(); ++k)
                ctx.holes.push_back({nullptr, drill});
    }
    return true;
}

} // namespace

namespace ncpath {

int insertTabAt(MPath& p, DP q, int32_t tab, double half)
{
    int best = -1;
    double bestD = 0;
    DP N{0, 0};
    for (int i = 0; i < int(p.size()); ++i) {
        if (!startsSegment(p, i) || p[i].kind == kNcExtract)
            continue;
        DP near;
        double d = distToSeg(p, i, q, &near);
        if (best < 0 || d <= bestD) {
            best = i, bestD = d, N = near;
            if (d == 0)
                break;
        }
    }
    if (best < 0)
        return -1;
    int end = nextNonTab(p, best);
    // The last point of the segment (its start or a TAB on it) before N.
    auto along = [&](DP x) {
        if (!isArc(p[best].kind))
            return dist(dp(p[best]), x);
        return sweep(dp(p[best]), x, centre(p[best]), p[best].cw) * (dist(dp(p[best]), x) < 0.5 ? 0 : 1);
    };
    int S = best;
    double at = along(N);
    for (int k = best + 1; k < end; ++k)
        if (isTab(p[k].kind) && along(dp(p[k])) <= at)
            S = k;
    auto inBox = [&](DP x) { return std::fabs(x.x - N.x) <= half && std::fabs(x.y - N.y) <= half; };
    if (!inBox(dp(p[S])) && inBox(dp(p[end]))) {
        S = end;
        N = dp(p[end]);
    } else if (inBox(dp(p[S]))) {
        N = dp(p[S]);
    }
    MPt t = pointAt(kNcTab, N);
    t.tab = tab;
    int pos = S + 1;
    if (p[S].kind == kNcTab && isArc(p[best].kind) && S != end) {
        MPt a = pointAt(kNcArc, N);
        a.cx = p[best].cx, a.cy = p[best].cy, a.cw = p[best].cw;
        p.insert(p.begin() + pos, a);
        ++pos;
    }
    p.insert(p.begin() + pos, t);
    return pos;
}

void transferTabs(const MPath& nominal, MPath& comp, double d, const SList* defs)
{
    if (comp.empty())
        return;
    int nf = firstNonTab(nominal);
    for (int t = 0; t < int(nominal.size()); ++t) {
        if (nominal[t].kind != kNcTab)
            continue;
        double half = halfTab(defs, nominal[t].tab);
        if (nf >= 0 && nominal[t].x == nominal[nf].x && nominal[t].y == nominal[nf].y) {
            insertTabAt(comp, dp(comp[firstNonTab(comp)]), nominal[t].tab, half);
            continue;
        }
        int s = prevNonTab(nominal, t);
        if (s < 0 || nextNonTab(nominal, t) < 0)
            continue;
        MPath line = crossLine(nominal, t, s, d);
        DP at;
        if (findAcross(comp, line, dp(nominal[t]), d, &at))
            insertTabAt(comp, at, nominal[t].tab, half);
    }
}

} // namespace ncpath

void NcEd_TransferTabs(Workspace* w, SList* nominal, SList* comp, int32_t offset)
{
    if (!nominal || !comp)
        return;
    MPath n = fromList(nominal), c = fromList(comp);
    size_t before = c.size();
    transferTabs(n, c, 2.0 * std::abs(offset), MillTab_List(w));
    if (c.size() != before) {
        clearDerived(w, nullptr, comp);
        appendTo(w, comp, c);
    }
}

NcPoint* NcEd_InsertTabAt(Workspace* w, SList* points, int32_t x, int32_t y, int32_t tabNumber)
{
    if (!points)
        return nullptr;
    MPath p = fromList(points);
    int at = insertTabAt(p, {double(x), double(y)}, tabNumber, halfTab(MillTab_List(w), tabNumber));
    if (at < 0)
        return nullptr;
    // Insert the new points into the list where they belong, keeping the others (and their links).
    NcPoint* prev = nullptr;
    NcPoint* cur = static_cast<NcPoint*>(points->head);
    int k = 0;
    NcPoint* made = nullptr;
    for (int i = 0; i < int(p.size()); ++i) {
        bool same = cur && cur->x == p[i].x && cur->y == p[i].y && cur->kind == p[i].kind;
        if (same && i != at) {
            prev = cur;
            cur = cur->next;
            ++k;
            continue;
        }
        NcPoint* n = Nc_InsertPointAfter(w, points, prev, p[i].kind, p[i].x, p[i].y);
        if (!n)
            return nullptr;
        n->cx = p[i].cx, n->cy = p[i].cy, n->clockwise = p[i].cw, n->tab = p[i].tab;
        if (i == at)
            made = n;
        prev = n;
    }
    return made;
}

bool MillTab_CutTabs(Workspace* w, NcToolTable* table, SList* elements, SList* comp, int32_t tool, int perforate,
                     int panel)
{
    if (!comp)
        return false;
    MPath p = fromList(comp);
    const SList* defs = MillTab_List(w);
    bool any = false;
    for (int i = 1; i < int(p.size()); ++i) {
        if (p[i].kind != kNcTab)
            continue;
        any = true;
        double half = halfTab(defs, p[i].tab);
        const MPt& before = p[i - 1];
        if (std::abs(before.x - p[i].x) <= half && std::abs(before.y - p[i].y) <= half)
            p[i].x = before.x, p[i].y = before.y;
    }
    if (!any)
        return true;
    const NcTool* t = table ? NcTool_FindTool(table, tool) : nullptr;
    CutCtx ctx{w, table, elements, defs, t ? t->size : 0, perforate, panel, {}};
    bool ok = true;
    // Visit only the TABs that were there before cutting.
    std::vector<int> order;
    for (int i = 0; i < int(p.size()); ++i)
        if (p[i].kind == kNcTab)
            p[i].cw = 1, order.push_back(i); // cw marks a TAB still to cut (TABs carry no arc)
    std::vector<std::pair<int, NcElement*>> links;
    for (size_t k = 0; k < order.size(); ++k) {
        int idx = -1;
        for (int i = 0; i < int(p.size()); ++i)
            if (p[i].kind == kNcTab && p[i].cw == 1) {
                idx = i;
                break;
            }
        if (idx < 0)
            break;
        p[idx].cw = 0;
        std::vector<MPt> copies;
        bool uncut = false;
        size_t holesBefore = ctx.holes.size();
        MPath saved = p;
        if (!cutOne(ctx, p, idx, copies, &uncut)) {
            p = saved;
            p[idx].cw = 0;
            ctx.holes.resize(holesBefore);
            ok = false;
            continue;
        }
        int tabAt = idx; // moved by what the cut inserted before it
        p.insert(p.begin() + tabAt + 1, copies.begin(), copies.end());
        for (size_t c = 0; c < copies.size() && holesBefore + c < ctx.holes.size(); ++c)
            links.push_back({tabAt + 1 + int(c), ctx.holes[holesBefore + c].second});
        // Links recorded earlier lie before this TAB: their indexes stay.
    }
    for (MPt& q : p)
        if (q.kind == kNcTab)
            q.cw = 0;
    clearDerived(w, elements, comp);
    std::vector<NcPoint*> made = appendTo(w, comp, p);
    for (const auto& [i, drill] : links)
        if (i < int(made.size()) && drill)
            Nc_AppendLinkedPoint(w, drill->points, kNcPairB, made[i]);
    return ok;
}

NcTool* NcEd_FindTabTool(const NcToolTable* table, const MillTab* tab)
{
    if (!table || !MillTab_IsPerforated(tab))
        return nullptr;
    for (int32_t type : {3, 1, 2})
        if (NcTool* t = NcTool_FindToolBySize(table, tab->perfSize, type))
            return t;
    return nullptr;
}

NcTool* NcEd_FindLayerTabTool(const Layer* layer, const MillTab* tab)
{
    return NcEd_FindTabTool(layer ? layer->ncTable : nullptr, tab);
}

bool NcEd_PathUsesTab(const NcElement* path, const MillTab* tab)
{
    if (!path || !tab || path->type != kNcMillPath)
        return false;
    for (const NcPoint* p = path->points ? static_cast<const NcPoint*>(path->points->head) : nullptr; p; p = p->next)
        if (p->kind == kNcTab && p->tab == tab->number)
            return true;
    return false;
}

bool NcEd_LayerUsesTab(const Layer* layer, const MillTab* tab)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (NcEd_PathUsesTab(e, tab))
            return true;
    return false;
}

bool NcEd_DesignUsesTab(const Workspace* w, const MillTab* tab)
{
    for (const Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        if (NcEd_LayerUsesTab(layer, tab))
            return true;
    return false;
}
