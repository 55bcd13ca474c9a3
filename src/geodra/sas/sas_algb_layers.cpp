/*
 * Keeps the map's layer records and turns added geometry into them. Copies of the geometry collect
 * in one calculator shared by all layers; updating an ordinary layer empties its record, sweeps
 * the collected input into a new scan, links the rings and builds the vertices, leaving the
 * calculator empty for the next layer. Point queries run the other way, from the scan's
 * neighbouring chains to pieces and from pieces to vertices. Stem slots point into a layer's
 * vertices, so they are detached before the vertices go.
 */
#include "geodra/sas/sas_algb_layers.h"

#include <algorithm>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"

AlgbLayer::AlgbLayer() = default;
AlgbLayer::~AlgbLayer() { Reset(); }
AlgbLayer::AlgbLayer(AlgbLayer&&) noexcept = default;
AlgbLayer& AlgbLayer::operator=(AlgbLayer&&) noexcept = default;

namespace {

// Stems that name the vertex keep no pointer to it.
void detachStems(AreaVertex& v)
{
    // The successor is read first because the slot's own link is cleared in the same step.
    for (StemSlot* s = v.stems; s;) {
        StemSlot* next = s->next;
        s->vertex = nullptr, s->next = nullptr;
        s = next;
    }
    v.stems = nullptr;
}

} // namespace

// Detaching comes first, or stem slots would point at destroyed vertices. The free list holds
// pointers into the same deque and has to be emptied with it.
void AlgbLayer::ResetGraph()
{
    detachStems(outer);
    for (AreaVertex& v : vertices) detachStems(v);
    vertices.clear();
    freeVertices.clear();
    islands.clear();
    outer.Clear();
}

void AlgbLayer::Reset()
{
    ResetGraph();
    if (scan) {
        // The geometry list is deleted by hand and its pointer cleared before the scan is
        // destroyed, so the scan never holds a pointer to deleted geometry.
        SasDeleteList(scan->geomList);
        scan->geomList = nullptr;
        scan.reset();
    }
    polys.clear();
    parts.clear();
    geomIndex.clear();
}

// The deque keeps its elements in place when it grows at the end, so vertex pointers held by
// sectors and stems stay valid. The layer index is written after Clear, for new and reused
// vertices alike.
AreaVertex* AlgbLayer::NewVertex()
{
    AreaVertex* v;
    if (!freeVertices.empty()) {
        v = freeVertices.back();
        freeVertices.pop_back();
    } else {
        v = &vertices.emplace_back();
    }
    v->Clear();
    v->layer = index;
    return v;
}

// The storage stays in the deque for NewVertex to hand out again. Free a vertex once only, since a
// second entry would give two callers the same one.
void AlgbLayer::FreeVertex(AreaVertex* v)
{
    detachStems(*v);
    v->Clear();
    freeVertices.push_back(v);
}

AlgbPoly* AlgbLayer::PartOf(int32_t geom, int32_t corner) const
{
    if (geom < 0 || size_t(geom) >= parts.size() || parts[size_t(geom)].empty()) return nullptr;
    const std::vector<AlgbPoly*>& p = parts[size_t(geom)];
    // Finds the first part that starts beyond the corner and steps back one. With parts starting
    // at 0, 4 and 9, corner 3 gives the first and corner 4 the second, so a corner at a cut
    // belongs to the part on its right.
    auto it = std::upper_bound(p.begin(), p.end(), corner, [](int32_t c, const AlgbPoly* q) { return c < q->first; });
    return it == p.begin() ? p.front() : *(it - 1);
}

AlgbPoly* AlgbLayer::PartAt(const DBD_GeomHdr* g, int32_t x) const
{
    const auto it = geomIndex.find(g);
    return it == geomIndex.end() ? nullptr : PartOverIndex(it->second, x);
}

// An x outside the chain still gets a piece: the first when x lies left of it, the last when
// right. For parts over 0..10 and 10..20, x = 10 gives the second, because the first does not
// reach past 10.
AlgbPoly* AlgbLayer::PartOverIndex(int32_t geom, int32_t x) const
{
    if (geom < 0 || size_t(geom) >= parts.size() || parts[size_t(geom)].empty()) return nullptr;
    AlgbPoly* found = nullptr;
    for (AlgbPoly* q : parts[size_t(geom)]) {
        if (q->geom.corners.front().p.x > x) break;
        found = q;
        if (q->geom.corners.back().p.x > x) break; // it reaches on past x
    }
    return found ? found : parts[size_t(geom)].front();
}

int AlgbLayer::ItemCount() const { return scan ? int(scan->Items().size()) : 0; }

AlgbMap::AlgbMap()
{
    calc_.ClearLists();
    stems_.Init(int(stemRecordSize()), 5120);
}

AlgbMap::~AlgbMap()
{
    // The stems go back while the vertices they are linked to still exist.
    DeleteAllStem();
    layers_.clear();
    dropInput();
}

void AlgbMap::dropInput()
{
    // The lists hold the map's own copies.
    for (DBD_GeomHdr** list : {&calc_.firstList, &calc_.firstMarked, &calc_.secondList, &calc_.secondMarked,
                               &calc_.neutralList, &calc_.resultList}) {
        SasDeleteList(*list);
        *list = nullptr;
    }
    calc_.ClearLists();
}

int AlgbMap::SetLayerNumber(int count)
{
    if (count < 0) return 0;
    DeleteAllStem();
    layers_.clear();
    layers_.resize(size_t(count + kExtraLayers));
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].index = int32_t(i);
    count_ = count;
    current_ = 0;
    return 1;
}

// With 4 layers the records are 0 to 6: -1 gives record 5, -2 gives 6, and -3 gives 7, which is
// out of range and answers null.
AlgbLayer* AlgbMap::Layer(int layer)
{
    const int i = layer < 0 ? count_ - layer : layer;
    return i >= 0 && size_t(i) < layers_.size() ? &layers_[size_t(i)] : nullptr;
}

int AlgbMap::SetCurrentLayer(int layer)
{
    if (!Layer(layer)) return 0;
    // The resolved record index is stored, so with 4 layers selecting -2 makes GetCurrentLayer
    // answer 6.
    current_ = layer < 0 ? count_ - layer : layer;
    return 1;
}

uint32_t AlgbMap::GetFlag(int layer)
{
    const AlgbLayer* l = Layer(layer);
    return l ? l->flags : 0;
}

void AlgbMap::NewFlag(int layer, uint32_t f)
{
    if (AlgbLayer* l = Layer(layer)) l->flags = f;
}

void AlgbMap::SetFlag(int layer, uint32_t f)
{
    if (AlgbLayer* l = Layer(layer)) l->flags |= f;
}

void AlgbMap::DelFlag(int layer, uint32_t f)
{
    if (AlgbLayer* l = Layer(layer)) l->flags &= ~f;
}

// The caller keeps its geometry. The calculator takes over the copy only when it accepts it; on
// the other paths the copy is deleted here. An outline counts as closed when it has more than two
// points and the last equals the first.
int AlgbMap::AddGeom(DBD_GeomHdr* g, int first, int second, int mark, int32_t offset)
{
    if (!g || !g->data) return 0;
    const int32_t n = g->GetPointCount();
    const bool closed = n > 2 && g->GetPoint(0)->x == g->GetPoint(n - 1)->x && g->GetPoint(0)->y == g->GetPoint(n - 1)->y;
    const bool open = g->node.kind == SGN_POLY && !closed;
    DBD_GeomHdr* copy = g->Copy(nullptr);
    if (!copy) return 0;
    int added = 0;
    if (offset == 0 && !open) {
        added = calc_.AddGeom(copy, int16_t(first), int16_t(second), int16_t(mark));
        if (!added) copy->Delete();
    } else if (first != 0 || second != 0) {
        // The offset outline's area, as new temporary polygons of the operand, in the code's sense.
        const int code = first != 0 ? first : second;
        // The operand made current with its default base and sense.
        calc_.SasAreaLists::SetInput(first != 0 ? 0 : 1, first != 0 ? 0 : 1, 1);
        // Marks the old head of the list: new polygons go in front of it, so the loop below stops
        // there and leaves earlier input untouched.
        DBD_GeomHdr* const before = calc_.tempList;
        calc_.AddPolygon(copy, offset, int16_t(code), 0);
        copy->Delete();
        const uint32_t pos = first != 0 ? SasAreaLists::kFirstPos : SasAreaLists::kSecondPos;
        const uint32_t neg = first != 0 ? SasAreaLists::kFirstNeg : SasAreaLists::kSecondNeg;
        for (DBD_GeomHdr* t = calc_.tempList; t && t != before; t = SasNextInList(t)) {
            added = 1;
            uint32_t& m = t->data->dataFlags;
            // For a negative code the exclusive-or swaps the marks, so a polygon marked only pos
            // becomes one marked only neg.
            if (code < 0 && (m & (pos | neg))) m ^= pos | neg;
        }
    } else {
        copy->Delete();
    }
    if (added && first != 0) ++geomCount_;
    return added ? 1 : 0;
}

int AlgbMap::AddGeomCent(DBD_GeomHdr* g)
{
    if (!g || !g->data) return 0;
    DBD_GeomHdr* copy = g->Copy(nullptr);
    if (!copy) return 0;
    if (calc_.AddGeomCent(copy, 1)) return 1;
    copy->Delete();
    return 0;
}

int AlgbMap::UpdateLayer(int layer)
{
    if (!SetCurrentLayer(layer)) return 0;
    // The special layer holds the stem layers' common area, and its stems are made at once.
    if (Layer(layer) == Layer(kStemAreaLayer)) {
        // Records are compared, not indices, so with 4 layers both -2 and 6 come here. The 0
        // returned next does not mean that no stems were made.
        CreateStem1(nullptr);
        return 0;
    }
    AlgbLayer& l = *GetCurrentLayPtr();
    l.Reset();
    l.scan = std::make_unique<SAS_Scan>();
    sweepArea(l);
    // Replaces this one bit with the map's and keeps the others: layer flags 0x21 with the map bit
    // clear become 0x01.
    l.flags = (l.flags & ~AlgbLayer::kKeepSingleSided) | (mflag_ & AlgbLayer::kKeepSingleSided);
    LinkLayerRings(l);
    BuildLayerVertices(l);
    return l.ItemCount();
}

void AlgbMap::sweepArea(AlgbLayer& l)
{
    // The layer's area: the union of what was added, by the boolean engine; its polygons (which
    // neither cross nor overlap) are then cut into the boundary chains of the layer's scan.
    calc_.RunOnLists(0);
    DBD_GeomHdr* area = calc_.resultList;
    // Takes the result away from the calculator first, since dropInput would delete it along with
    // the operands.
    calc_.resultList = nullptr;
    dropInput();
    for (DBD_GeomHdr* g = area; g;) {
        DBD_GeomHdr* next = SasNextInList(g);
        // Each polygon is unlinked before it is added singly, so its successor has to be read
        // beforehand. One that the calculator refuses is still owned here and is deleted.
        g->next = 0;
        if (!calc_.AddGeom(g, 0, -1, 0)) g->Delete();
        g = next;
    }
    calc_.outScan = l.scan.get();
    calc_.decMode = decMode_;
    SAS_Globals::Get().orderTable = OrderTableDefault;
    calc_.CalculateArea3();
    // The scan belongs to the layer, which may reset it later, so the calculator must not keep the
    // pointer.
    calc_.outScan = nullptr;
    dropInput();
}

void AlgbMap::Clear(int layer)
{
    // Tested before the lookup, because Layer answers null for -3 whatever the layer count.
    if (layer == -3) {
        for (AlgbLayer& l : layers_) l.Reset();
        return;
    }
    if (AlgbLayer* l = Layer(layer)) l->Reset();
}

PntNeighbours AlgbMap::Neighbours(const SYS_Point& p, int layer)
{
    PntNeighbours n;
    AlgbLayer* l = Layer(layer);
    if (!l || !l->scan || l->ItemCount() == 0) return n;
    SasPointLocation at;
    at.x = p.x, at.y = p.y;
    if (!PointsLocations(l->scan.get(), &at, 1, 0)) return n;
    // The locator reports whole chains; PartAt narrows each to the piece over x, and a chain
    // missing from the index gives null.
    n.dn = l->PartAt(at.below, p.x);
    n.up = l->PartAt(at.above, p.x);
    return n;
}

AreaVertex* AlgbMap::GetVertex(const SYS_Point& p, int layer)
{
    const PntNeighbours n = Neighbours(p, layer);
    return VertexBetween(n.dn, n.up);
}

// The region is on the left of the piece below, or on the right of the piece above when nothing
// lies below. When both are the same piece the point is on it, and the piece's marks choose the
// side, the left one if no test matches.
AreaVertex* AlgbMap::VertexBetween(AlgbPoly* q, AlgbPoly* r)
{
    if (!q) return r ? r->GetRightVertex() : nullptr;
    if (q == r) {
        const uint32_t f = q->flags;
        if ((f & AlgbPoly::kPositiveMarks) == 0x2000000) return q->GetLeftVertex();
        if ((f & AlgbPoly::kPositiveMarks) == 0x8000000 || (f & AlgbPoly::kNegativeMarks) == 0x1000000)
            return q->GetRightVertex();
    }
    return q->GetLeftVertex();
}

// Makes the layer current and restarts the map's only vertex walk, so walks cannot be nested.
AreaVertex* AlgbMap::GetFirstVertex(int layer)
{
    if (!SetCurrentLayer(layer) || !GetCurrentLayPtr()->scan) return nullptr;
    iterLayer_ = current_;
    iterPoly_ = 0;
    return GetNextVertex();
}

AreaVertex* AlgbMap::GetNextVertex()
{
    if (size_t(iterLayer_) >= layers_.size()) return nullptr;
    AlgbLayer& l = layers_[size_t(iterLayer_)];
    while (iterPoly_ < l.polys.size()) {
        AlgbPoly* p = l.polys[iterPoly_++].get();
        // Several pieces can border one region; the vertex is answered only at the piece it names
        // as its own, which yields it once.
        if (p && p->left.vertex && p->left.vertex->poly == p) return p->left.vertex;
    }
    return nullptr;
}

int AlgbMap::GetLayerBox(int layer, SYS_Box* box)
{
    AlgbLayer* l = Layer(layer);
    if (!box || !l || !l->scan) return 0;
    *box = l->scan->Box();
    return 1;
}

// The map owns the region and replaces it on each call, so a pointer from an earlier call is then
// dangling.
MultiRegion* AlgbMap::GetMultiReg(int layer)
{
    region_ = std::make_unique<MultiRegion>();
    if (SetCurrentLayer(layer) && GetCurrentLayPtr()->scan) region_->AddScan(GetCurrentLayPtr()->scan.get());
    return region_.get();
}

// The layers keep ownership of both scans. On failure neither the bars nor the current layer is
// changed.
int AlgbMap::InitBar(BarHdrs* bars, int mainLayer, int localLayer)
{
    AlgbLayer* m = Layer(mainLayer);
    AlgbLayer* l = Layer(localLayer);
    if (!bars || !m || !l || !m->scan || !l->scan) return 0;
    bars->SetMainScan(m->scan.get());
    bars->SetLocalScan(l->scan.get());
    SetCurrentLayer(mainLayer);
    return 1;
}

int AlgbMap::Join(BarHdrs* bars, int layer)
{
    if (!bars || !SetCurrentLayer(layer) || !GetCurrentLayPtr()->scan) return 0;
    AlgbLayer& l = *GetCurrentLayPtr();
    if (!bars->BarsJoint()) return 0;
    // Runs only after a successful join, so a failed one keeps the old vertices. ResetGraph is
    // used because Reset would also drop the joined scan.
    l.ResetGraph();
    LinkLayerRings(l);
    BuildLayerVertices(l);
    return 1;
}

int AlgbMap::SetDirection(double d1, double d2, int layer)
{
    AlgbLayer* l = Layer(layer);
    if (!l) return 0;
    l->direction[0] = d1, l->direction[1] = d2;
    return 1;
}

int AlgbMap::GetDirection(int layer, double* d1, double* d2)
{
    const AlgbLayer* l = Layer(layer);
    if (!l) return 0;
    if (d1) *d1 = l->direction[0];
    if (d2) *d2 = l->direction[1];
    return 1;
}

int AlgbMap::GetBars(int layer, double* d1, double* d2, int32_t* width)
{
    if (!GetDirection(layer, d1, d2)) return 0;
    if (width) *width = barWidth_;
    return 1;
}
