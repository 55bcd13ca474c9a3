// The layered area map's graph: the rings around each corner (LinkLayerRings), the regions found
// by a sweep over the layer's scan (BuildLayerVertices), and the text dumps.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_assert.h"

namespace {

// One end of a piece at a corner: the direction the piece leaves the corner in (its tangent
// there), with the turn of an arc as the tie-break (an arc that turns left lies after a line of
// the same tangent, counter-clockwise).
struct PieceEnd {
    SYS_Point p;
    double angle = 0;
    double turn = 0;
    AlgbPoly* poly = nullptr;
    bool starts = false; // the piece's left end
};

// The direction from corner `at` of the geometry towards its neighbour (forward: the next one),
// and the turn of the arc between them (positive turning left).
PieceEnd endOf(AlgbPoly* poly, bool starts)
{
    const std::vector<SasCorner>& c = poly->geom.corners;
    const size_t at = starts ? 0 : c.size() - 1, other = starts ? 1 : c.size() - 2;
    const SasCorner& arcCorner = c[starts ? 0 : c.size() - 2];
    PieceEnd e;
    e.p = c[at].p, e.poly = poly, e.starts = starts;
    double dx = double(c[other].p.x) - c[at].p.x, dy = double(c[other].p.y) - c[at].p.y;
    if (arcCorner.radius != 0) {
        const double vx = double(c[at].p.x) - arcCorner.centre.x, vy = double(c[at].p.y) - arcCorner.centre.y;
        // Forward along a counter-clockwise arc the tangent is the radius turned left.
        const double sense = (arcCorner.radius > 0 ? 1.0 : -1.0) * (starts ? 1.0 : -1.0);
        dx = -vy * sense, dy = vx * sense;
        e.turn = sense / std::fabs(double(arcCorner.radius));
    }
    e.angle = std::atan2(dy, dx);
    return e;
}

// The sector that faces the wedge counter-clockwise after an end, and the one before it.
AreaSector* ccwSector(const PieceEnd& e) { return e.starts ? &e.poly->left : &e.poly->right; }
AreaSector* cwSector(const PieceEnd& e) { return e.starts ? &e.poly->right : &e.poly->left; }

uint32_t vertexFlag(uint32_t flags)
{
    const uint32_t m = flags & AlgbPoly::kPositiveMarks;
    if (!m || m == 0x2000000) return AreaVertex::kArea;
    if (m & 0x400000) return AreaVertex::kSoft;
    if (m & 0x20000000) return AreaVertex::kThird;
    return AreaVertex::kWind;
}

} // namespace

// Cuts each chain into pieces at its inner corners that another corner of the map meets (a
// point where two regions touch), so that every region's rings part there.
void AlgbMap::MakePieces(AlgbLayer& l)
{
    l.polys.clear();
    l.parts.assign(l.scan->geomHeaders.size(), {});
    l.geomIndex.clear();
    std::vector<SasGeom> chains;
    std::map<std::pair<int32_t, int32_t>, int> seen;
    for (DBD_GeomHdr* g : l.scan->geomHeaders) {
        chains.push_back(SasGeomOf(g));
        for (const SasCorner& c : chains.back().corners) ++seen[{c.p.x, c.p.y}];
    }
    for (size_t i = 0; i < chains.size(); ++i) {
        DBD_GeomHdr* g = l.scan->geomHeaders[i];
        l.geomIndex[g] = int32_t(i);
        const SasGeom& chain = chains[i];
        if (chain.kind != SasGeom::kPolygon || chain.corners.size() < 2) continue;
        size_t from = 0;
        for (size_t k = 1; k < chain.corners.size(); ++k) {
            const bool last = k + 1 == chain.corners.size();
            if (!last && seen[{chain.corners[k].p.x, chain.corners[k].p.y}] < 2) continue;
            auto poly = std::make_unique<AlgbPoly>();
            poly->hdr = g;
            poly->first = int32_t(from);
            poly->flags = g && g->data ? g->data->dataFlags : 0;
            poly->geom.corners.assign(chain.corners.begin() + long(from), chain.corners.begin() + long(k) + 1);
            poly->geom.corners.back().radius = 0, poly->geom.corners.back().arc = false;
            l.parts[i].push_back(poly.get());
            l.polys.push_back(std::move(poly));
            from = k;
        }
    }
}

void AlgbMap::LinkLayerRings(AlgbLayer& l)
{
    MakePieces(l);
    std::vector<PieceEnd> ends;
    for (auto& poly : l.polys) {
        ends.push_back(endOf(poly.get(), true));
        ends.push_back(endOf(poly.get(), false));
    }
    std::sort(ends.begin(), ends.end(), [](const PieceEnd& a, const PieceEnd& b) {
        if (a.p.x != b.p.x) return a.p.x < b.p.x;
        if (a.p.y != b.p.y) return a.p.y < b.p.y;
        return a.angle != b.angle ? a.angle < b.angle : a.turn < b.turn;
    });
    // Around each corner, counter-clockwise: the walk that reaches the corner with the region on
    // its left goes on along the first end clockwise from the one it came by.
    for (size_t from = 0; from < ends.size();) {
        size_t to = from + 1;
        while (to < ends.size() && ends[to].p == ends[from].p) ++to;
        for (size_t i = from; i < to; ++i) {
            const PieceEnd& before = ends[i == from ? to - 1 : i - 1];
            cwSector(ends[i])->next = ccwSector(before);
        }
        from = to;
    }
}

void AlgbMap::AssignRing(AreaSector* s, AreaVertex* v)
{
    for (AreaSector* t = s; t;) {
        t->vertex = v;
        t = t->next;
        if (t == s) break;
    }
}

void AlgbMap::BuildLayerVertices(AlgbLayer& l)
{
    SAS_YSlider slider;
    if (!l.scan || l.scan->Items().empty() || !slider.Init(l.scan.get())) return;
    const std::vector<XItem>& events = l.scan->Items();
    slider.GetFirst();
    int bottom = INT_MAX, top = -1;
    for (size_t k = 0; k < events.size(); ++k) {
        const XItem& e = events[k];
        const int i = e.ord;
        bottom = std::min(bottom, e.GetType() == XItem::kInsert || e.GetType() == XItem::kDelete ? i : e.ord);
        if (e.GetType() == XItem::kInsert) top = i < top ? top + 1 : i + 1;
        else if (e.GetType() == XItem::kDelete) top = i < top ? top - 1 : i;
        else top = std::max(top, e.ord + 2);
        slider.GetNext();
        if (k + 1 < events.size() && events[k + 1].GetX() == e.GetX()) continue;
        // The pieces that came in at this x, bottom to top, once the line stands right of it.
        const int count = slider.GetYCount();
        for (int pos = std::max(bottom, 1); pos < std::min(top, count); ++pos) {
            const GeomSeg* seg = slider.GetSegAt(pos);
            AlgbPoly* poly = seg ? l.PartOf(seg->geom, seg->corner) : nullptr;
            if (!poly) {
                SSM_AssertFailed("NULL AlgbPoly", "sas_brt", 73, 2);
                continue;
            }
            if (!poly->right.vertex) {
                const GeomSeg* belowSeg = pos > 1 ? slider.GetSegAt(pos - 1) : nullptr;
                AlgbPoly* below = belowSeg ? l.PartOf(belowSeg->geom, belowSeg->corner) : nullptr;
                AreaVertex* v = below && below->left.vertex ? below->left.vertex : &l.outer;
                AssignRing(&poly->right, v);
                l.islands.push_back({poly, nullptr});
                v->InsertIsland(&l.islands.back());
            }
            if (!poly->left.vertex) {
                AreaVertex* v = l.NewVertex();
                v->poly = poly;
                v->flag = vertexFlag(poly->flags);
                AssignRing(&poly->left, v);
            }
        }
        bottom = INT_MAX, top = -1;
    }
    FinishVertices(l);
}

void AlgbMap::FinishVertices(AlgbLayer& l)
{
    // Pieces that never stood on the line (verticals) take the region of their rings.
    for (auto& p : l.polys) {
        if (!p) continue;
        for (AreaSector* s : {&p->left, &p->right}) {
            if (s->vertex) continue;
            for (AreaSector* t = s->next; t && t != s; t = t->next)
                if (t->vertex) {
                    AssignRing(s, t->vertex);
                    break;
                }
        }
    }
    // The unbounded region is no vertex of the graph: its rings face none.
    for (AlgbIsland* e = l.outer.island; e; e = e->next) AssignRing(&e->poly->right, nullptr);
    for (AlgbIsland* e = l.outer.island; e; e = e->next) e->poly->right.vertex = nullptr;
    if (!(l.flags & AlgbLayer::kKeepSingleSided)) {
        for (auto& p : l.polys) {
            if (!p) continue;
            AreaVertex* lv = p->left.vertex;
            if ((p->flags & 0x8000000) && lv && lv->poly == p.get() && !lv->island) {
                AssignRing(&p->left, nullptr);
                l.FreeVertex(lv);
            }
            AreaVertex* rv = p->right.vertex;
            if ((p->flags & 0x4000000) && rv && rv->poly && !rv->island) {
                AssignRing(rv->poly->GetSector(0), nullptr);
                l.FreeVertex(rv);
            }
        }
    }
    for (AreaVertex& v : l.vertices)
        if (v.poly) v.InvertIslandList();
    l.outer.InvertIslandList();
}

namespace {

// A ring as one block: every corner once, walked with its region on the left.
void ringText(std::ostringstream& out, AreaSector* start)
{
    out << "[\n";
    bool first = true;
    for (AreaSector* s = start; s;) {
        AlgbPolyIter it;
        it.SetAlgbPoly(s->poly, s->side == 0 ? 1 : -1);
        bool pieceStart = true;
        for (const SasCorner* c = it.GetFirst(); c; c = it.GetNext(), pieceStart = false) {
            // A piece's first corner is the one the previous piece ended at.
            if (first || !pieceStart) out << "P " << c->p.x << "," << c->p.y << "\n";
            first = false;
            SYS_Point centre;
            int32_t radius = 0;
            if (it.GetArc(&centre, &radius)) out << "C " << centre.x << "," << centre.y << "," << radius << "\n";
        }
        s = s->next;
        if (s == start) break;
    }
    out << "]\n";
}

bool writeWhole(const std::string& path, const std::string& text, bool append)
{
    if (path.empty()) return false;
    if (append) {
        std::ofstream f(path, std::ios::app | std::ios::binary);
        return bool(f << text);
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::trunc | std::ios::binary);
        if (!(f << text)) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

std::string AlgbMap::VertexText(const AreaVertex& v, const char* caption)
{
    std::ostringstream out;
    if (caption && *caption) {
        out << "L " << caption << "\n";
    } else {
        const char* name = v.flag == AreaVertex::kArea ? "AREA" : v.flag == AreaVertex::kSoft ? "SOFT"
                         : v.flag == AreaVertex::kWind ? "WIND" : v.flag == AreaVertex::kThird ? "SW3_" : "STRANGER";
        out << "L " << name << v.layer << "\n";
    }
    if (v.poly) ringText(out, v.poly->GetSector(v.poly->left.vertex == &v ? 0 : 1));
    for (const AlgbIsland* e = v.island; e; e = e->next)
        ringText(out, e->poly->GetSector(e->poly->left.vertex == &v ? 0 : 1));
    return out.str();
}

int AlgbMap::F_Vtx(const AreaVertex* v, const char* path, const char* mode)
{
    if (!v || !path) return 0;
    const std::string caption = mode && *mode ? mode + 1 : "";
    return writeWhole(SAS_Globals::SafeDebugPath(path), VertexText(*v, caption.c_str()), mode && mode[0] == 'a') ? 1 : 0;
}

int AlgbMap::F_Level(int layer, const char* path)
{
    if (!path) return 0;
    std::string text;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 ? Layer(layer) != &layers_[i] : layers_[i].ItemCount() == 0) continue;
        text += ";Layer " + std::to_string(layers_[i].index) + "\n";
        for (auto& p : layers_[i].polys)
            if (p && p->left.vertex && p->left.vertex->poly == p.get()) text += VertexText(*p->left.vertex);
    }
    return writeWhole(SAS_Globals::SafeDebugPath(path), text, false) ? 1 : 0;
}
