// The layered area map's stems: their records and slots, the stems of the stem layers' common
// area (by the stem sweep, on a grid, at given points), their links to the layers' vertices and
// the via placement test over them.
#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_order.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"

namespace {

constexpr int kStemsPerPage = 5120;

// Orders by x, then y. Stems at one point compare equal, so the stable sorts below keep them in
// the order they came in.
bool byPosition(const VertexList* a, const VertexList* b)
{
    return a->position.x != b->position.x ? a->position.x < b->position.x : a->position.y < b->position.y;
}

// Collects the pointers so that callers can sort the vector while the chain's own next links stay
// as they are.
std::vector<VertexList*> chainOf(VertexList* chain)
{
    std::vector<VertexList*> out;
    for (VertexList* s = chain; s; s = s->next) out.push_back(s);
    return out;
}

} // namespace

// A record is the stem's header, then stemCount_ + 1 slots, then applStemSize_ bytes. Slot 0 is
// for the common area, slots 1 to stemCount_ for the stem layers, so a new stemCount_ needs the
// pool set up again.
size_t AlgbMap::stemRecordSize() const
{
    const size_t bytes = sizeof(VertexList) + size_t(stemCount_ + 1) * sizeof(StemSlot) + size_t(applStemSize_);
    // Rounds up to a multiple of 8: 100 bytes become 107 / 8 * 8 = 104, while 104 stays 104.
    return (bytes + 7) / 8 * 8; // the slots hold pointers
}

// Numbers the stem layers from 1 in layer order and gives the others 0: with the flag on layers 0,
// 2 and 3 of four, the ids are 1, 0, 2, 3. Returns the number of stem layers.
int AlgbMap::UpdStemSize()
{
    int n = 0;
    for (int i = 0; i < count_; ++i) {
        AlgbLayer& l = layers_[size_t(i)];
        l.stemId = l.flags & AlgbLayer::kStemLayer ? ++n : 0;
    }
    for (size_t i = size_t(count_); i < layers_.size(); ++i) layers_[i].stemId = 0;
    // Must be set before stemRecordSize() is asked below, which works out the slots from it.
    stemCount_ = n;
    if (n > 0) {
        // Records of the old size cannot hold the new slots: every stem goes.
        DeleteAllStem();
        stems_.DelAll();
        stems_.Init(int(stemRecordSize()), kStemsPerPage);
    }
    return n;
}

// A negative step becomes 0, and with a column step of 0 neither CreateStem1 nor ViasCanBePlaced
// does anything.
void AlgbMap::SetStemGrid(int32_t xStep, int32_t origin)
{
    gridStep_ = std::max(xStep, 0);
    gridOrigin_ = origin;
}

void AlgbMap::SetVGrid(int32_t yOrigin, int32_t yStep)
{
    gridYOrigin_ = yOrigin;
    gridYStep_ = std::max(yStep, 0);
}

int AlgbMap::GetGrid(int32_t* yOrigin, int32_t* yStep) const
{
    if (yOrigin) *yOrigin = gridYOrigin_;
    if (yStep) *yStep = gridYStep_;
    return 1;
}

// Takes a record from the pool and builds the stem and its slots in place. Each slot gets a
// pointer back to its stem, by which a walk along a vertex's stem list finds the stem. Null when
// the pool gives no record.
VertexList* AlgbMap::NewStem()
{
    void* item = stems_.NewItem(1);
    if (!item) return nullptr;
    ++stemsTaken_;
    // The pool's own walk can pass records that hold no stem; this set tells which ones do, for
    // liveFrom and DeleteStem.
    live_.insert(item);
    auto* stem = new (item) VertexList();
    stem->slotCount = stemCount_ + 1;
    for (int i = 0; i <= stemCount_; ++i) (new (stem->Slots() + i) StemSlot())->stem = stem;
    return stem;
}

// Finds the pointer that leads to the slot, be it the vertex's head or another slot's next, and
// leads it past the slot. A slot whose vertex was filled in but never linked is not found there
// and is simply cleared.
void AlgbMap::unlinkSlot(StemSlot* slot)
{
    if (slot->vertex) {
        for (StemSlot** p = &slot->vertex->stems; *p; p = &(*p)->next)
            if (*p == slot) {
                *p = slot->next;
                break;
            }
    }
    slot->vertex = nullptr;
    slot->next = nullptr;
}


void AlgbMap::DeleteStem(VertexList* stem)
{
    // The set is asked by address alone, so a stem deleted before, or a pointer that is no stem,
    // is turned away without being read.
    if (!stem || !live_.erase(stem)) return;
    // The slots lie inside the record, so they must leave the vertices' lists before the record
    // goes back to the pool.
    for (int i = 0; i <= stemCount_; ++i) unlinkSlot(stem->Slots() + i);
    stems_.DelItem(stem);
    --stemsTaken_;
}

void AlgbMap::DeleteAllStem()
{
    // The vertices' stem lists name slots of the records given back.
    for (AlgbLayer& l : layers_) {
        // The outer vertex is held apart from the vertices vector, so its list is cleared on its
        // own.
        l.outer.stems = nullptr;
        for (AreaVertex& v : l.vertices) v.stems = nullptr;
    }
    stems_.FreeAll();
    live_.clear();
    stemsTaken_ = 0;
}

void AlgbMap::FreeAllStem()
{
    DeleteAllStem();
    stems_.DelAll();
    stems_.Init(int(stemRecordSize()), kStemsPerPage);
}

// Moves the pool's walk on to the next record that holds a stem. The position is kept in the pool,
// not by the caller, so two walks with GetFirstStem and GetNextStem cannot be nested.
VertexList* AlgbMap::liveFrom(void* item)
{
    while (item && !live_.count(item)) item = stems_.GetNextItem();
    return static_cast<VertexList*>(item);
}

VertexList* AlgbMap::GetFirstStem() { return live_.empty() ? nullptr : liveFrom(stems_.GetFirstItem()); }

VertexList* AlgbMap::GetNextStem() { return liveFrom(stems_.GetNextItem()); }

int AlgbMap::SetStemPosition(VertexList* stem, const SYS_Point& p)
{
    if (!stem) return 0;
    stem->position = p;
    return 1;
}

// Gives -1 for no such layer and 0 for a layer that is not a stem layer, so the calls that take a
// layer reach the common area's slot 0 through any layer of the second sort.
int AlgbMap::GetStemId(int layer)
{
    const AlgbLayer* l = Layer(layer);
    return l ? l->stemId : -1;
}

// Takes the slot off its old vertex's list first, as a slot has one next link and can be on one
// list only. It then goes to the head of the new list, so a list runs from the stem linked last to
// the first. A null vertex just unlinks.
int AlgbMap::SetStemVertex(VertexList* stem, AreaVertex* vertex, int layer)
{
    const int id = GetStemId(layer);
    if (!stem || id < 0 || id > stemCount_) return 0;
    StemSlot* slot = stem->Slots() + id;
    unlinkSlot(slot);
    slot->vertex = vertex;
    if (vertex) {
        slot->next = vertex->stems;
        vertex->stems = slot;
    }
    return 1;
}

AreaVertex* AlgbMap::GetStemVertex(VertexList* stem, int layer)
{
    const int id = GetStemId(layer);
    return stem && id >= 0 && id <= stemCount_ ? stem->Slots()[id].vertex : nullptr;
}

// A slot belongs to the layer only when it lies at that layer's index in its stem's record, so a
// slot of another layer gives null.
VertexList* AlgbMap::GetTopStem(StemSlot* slot, int layer)
{
    const int id = GetStemId(layer);
    if (!slot || id < 0 || id > stemCount_ || !slot->stem || slot->stem->Slots() + id != slot) return nullptr;
    return slot->stem;
}

// Turns each list round in place. As linking puts slots at the head, one call brings the stems
// into the order they were linked in, and a second undoes it. Vertices without a piece are passed
// over.
void AlgbMap::InvertStemList()
{
    for (AlgbLayer& l : layers_) {
        if (l.stemId <= 0) continue;
        for (AreaVertex& v : l.vertices) {
            if (!v.poly) continue;
            StemSlot* reversed = nullptr;
            for (StemSlot* s = v.stems; s;) {
                StemSlot* next = s->next;
                s->next = reversed;
                reversed = s;
                s = next;
            }
            v.stems = reversed;
        }
    }
}

// Locates all the stems in the layer's scan at once and notes for each the vertex between the
// pieces below and above it. The slots are not put on the vertices' lists: the caller has to pass
// the stems to linkFilled or clear the slots. On a return of 0 no slot has been written.
int AlgbMap::FillStems(int layer, VertexList* chain)
{
    AlgbLayer* l = Layer(layer);
    const int id = GetStemId(layer);
    if (!l || id < 0 || id > stemCount_ || !l->scan || l->ItemCount() <= 2) return 0;
    std::vector<VertexList*> stems = chainOf(chain);
    std::stable_sort(stems.begin(), stems.end(), byPosition);
    std::vector<SasPointLocation> at(stems.size());
    for (size_t i = 0; i < stems.size(); ++i) at[i].x = stems[i]->position.x, at[i].y = stems[i]->position.y;
    if (at.empty() || !PointsLocations(l->scan.get(), at.data(), int(at.size()), 1)) return 0;
    for (size_t i = 0; i < stems.size(); ++i) {
        const int32_t x = stems[i]->position.x;
        stems[i]->Slots()[id].vertex = VertexBetween(l->PartAt(at[i].below, x), l->PartAt(at[i].above, x));
    }
    return int(stems.size());
}

int AlgbMap::LinkStems1(int layer, VertexList* chain) { return linkStems(layer, chainOf(chain)); }

int AlgbMap::LinkStems0(int layer)
{
    std::vector<VertexList*> all;
    for (VertexList* s = GetFirstStem(); s; s = GetNextStem()) all.push_back(s);
    return linkStems(layer, std::move(all));
}

// Moves a line over the layer from left to right and looks up on it, for each stem, the piece just
// below; the region on that piece's left is the stem's vertex. The result counts the stems
// handled, those outside every region too.
int AlgbMap::linkStems(int layer, std::vector<VertexList*> stems)
{
    AlgbLayer* l = Layer(layer);
    const int id = GetStemId(layer);
    if (!l || id < 0 || id > stemCount_) return 0;
    if (!l->scan || l->ItemCount() == 0) {
        // With no pieces in the layer, links from an earlier run must not stay behind.
        for (VertexList* s : stems) unlinkSlot(s->Slots() + id);
        return 0;
    }
    // The line only moves right, so the stems have to come by rising x.
    std::stable_sort(stems.begin(), stems.end(), byPosition);
    SAS_YSlider line;
    if (!line.Init(l->scan.get())) return 0;
    const std::vector<XItem>& items = l->scan->Items();
    int linked = 0;
    for (VertexList* s : stems) {
        const SYS_Point p = s->position;
        // The pieces that stand right of the stem's X.
        while (size_t(line.GetEventIndex()) < items.size() && items[size_t(line.GetEventIndex())].GetX() <= p.x)
            line.GetNext();
        // The direction the stem sweep recorded: the piece below the stem, as a slope.
        const double ratio = s->extent.x != 0 ? double(s->extent.y) / s->extent.x : s->extent.y > 0 ? 1.0668e9 : -1.0668e9;
        // Whether the stem lies above the piece. For a stem on the piece itself the recorded
        // direction decides: with an extent of (2, 1) the ratio is 0.5, so a piece of slope 0.5
        // counts as below the stem and one of slope 1 as above it.
        auto above = [&](const GeomSeg& seg) {
            const int side = PointVsSeg(p, seg);
            if (side != 0) return side > 0;
            if (seg.kind == GeomSeg::kVertical) return false;
            double slope = 0, key = 0;
            seg.GetTngDir(p, slope, key);
            return ratio >= slope;
        };
        // Halves the range until all pieces before lo are below the stem. With a count of 6 and
        // pieces 1 to 3 below, mid 3 gives lo = 4, mid 4 gives hi = 3, and lo - 1 = 3 is the piece
        // wanted. An empty place counts as above.
        int lo = 1, hi = line.GetYCount() - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const GeomSeg* seg = line.GetSegAt(mid);
            if (seg && above(*seg))
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        const GeomSeg* below = lo - 1 >= 1 ? line.GetSegAt(lo - 1) : nullptr;
        AlgbPoly* piece = below ? l->PartOverIndex(below->geom, p.x) : nullptr;
        AreaVertex* v = piece ? piece->GetLeftVertex() : nullptr; // below everything: outside
        SetStemVertex(s, v, layer);
        ++linked;
    }
    return linked;
}

// Gives up all stems and makes the common area's layer anew by a sweep. The stems go first, so
// none is left even when this fails.
bool AlgbMap::stemArea()
{
    AlgbLayer* area = Layer(kStemAreaLayer);
    DeleteAllStem();
    if (!area) return false;
    area->Reset();
    for (int i = 0; i < count_; ++i) {
        const AlgbLayer& l = layers_[size_t(i)];
        // A stem layer without pieces ends the work, unless it is marked as one that may be empty.
        if (l.stemId > 0 && l.ItemCount() == 0 && !(l.flags & AlgbLayer::kMayBeEmpty)) {
            dropInput();
            return false;
        }
    }
    area->scan = std::make_unique<SAS_Scan>();
    sweepArea(*area);
    if (mflag_ & AlgbLayer::kKeepSingleSided) area->flags |= AlgbLayer::kKeepSingleSided;
    return true;
}

int AlgbMap::CreateStem0()
{
    // The request for links holds for one call: it is taken back at once, also when the call ends
    // early.
    const bool link = stemLink_;
    stemLink_ = false;
    if (!stemArea()) return 0;
    AlgbLayer* area = Layer(kStemAreaLayer);
    if (area->ItemCount() == 0) return 0;
    UPD_Data sweep;
    sweep.AddScan(area->scan.get());
    // Owns the empty scans that stand in for stem layers without one, so that the scan added at
    // place k, counted from the area's 0, is that of stem id k. They must live until the sweep is
    // done.
    std::vector<std::unique_ptr<SAS_Scan>> empty;
    if (link)
        for (int i = 0; i < count_; ++i) {
            AlgbLayer& l = layers_[size_t(i)];
            if (l.stemId <= 0) continue;
            const SAS_Scan* scan = l.scan.get();
            if (!scan) scan = empty.emplace_back(std::make_unique<SAS_Scan>()).get();
            sweep.AddScan(scan);
        }
    VertexList* chain = sweep.IntScaners(*this);
    for (int i = 0; i < count_; ++i)
        if (layers_[size_t(i)].stemId > 0) LinkStems1(i, chain);
    return int(chainOf(chain).size());
}

// Makes a stem at each grid point in the area, finds its vertices layer by layer, then keeps the
// first stem for each combination. A scan passed in serves as the area and spares the sweep.
int AlgbMap::CreateStem1(const SAS_Scan* common)
{
    if (common) {
        DeleteAllStem();
    } else {
        if (!stemArea()) return 0;
        common = Layer(kStemAreaLayer)->scan.get();
    }
    if (!common || common->Items().empty() || gridStep_ <= 0 || gridYStep_ <= 0) return 0;
    // The grid points inside the area, column by column: the line right of each column's X holds
    // the area's pieces; the region below every piece is outside, and each piece steps the count.
    SAS_YSlider line;
    if (!line.Init(common)) return 0;
    const std::vector<XItem>& items = common->Items();
    const SYS_Box box = common->Box();
    // The first column at or right of the box's left side. Division cuts toward zero, hence the
    // two cases: with step 10 and origin 3, a left side of 25 gives 33, and one of -25 gives -17.
    // The 64 bits keep the last step from overflowing.
    const int64_t s = gridStep_, o = gridOrigin_, d = int64_t(box.x0) - o;
    int64_t x = o + s * (d >= 0 ? (d + s - 1) / s : -((-d) / s));
    VertexList* first = nullptr;
    VertexList** tail = &first;
    for (; x <= box.x1; x += s) {
        while (size_t(line.GetEventIndex()) < items.size() && items[size_t(line.GetEventIndex())].GetX() <= x)
            line.GetNext();
        // The count is 1 outside and 0 inside: a piece of direction 1 takes it from 1 to 0 and
        // opens the area, one of direction -1 closes it again.
        int cover = 1;
        for (int p = 1; p + 1 < line.GetYCount(); ++p) {
            const GeomSeg* a = line.GetSegAt(p);
            const GeomSeg* b = line.GetSegAt(p + 1);
            if (!a || !b) break;
            if (a->kind != GeomSeg::kVertical) cover -= a->direction;
            int32_t ya = 0, yb = 0;
            if (cover != 0 || !a->Y_Value(int32_t(x), &ya) || !b->Y_Value(int32_t(x), &yb)) continue;
            const int64_t ys = gridYStep_, yo = gridYOrigin_, e = int64_t(ya) - yo;
            for (int64_t y = yo + ys * (e >= 0 ? (e + ys - 1) / ys : -((-e) / ys)); y <= yb; y += ys) {
                VertexList* stem = NewStem();
                if (!stem) break;
                stem->position = SYS_Point(int32_t(x), int32_t(y));
                *tail = stem;
                tail = &stem->next;
            }
        }
    }
    for (int i = 0; i < count_; ++i)
        if (layers_[size_t(i)].stemId > 0) FillStems(i, first);
    // Keep one stem for each set of vertices; a wind vertex holds no stem.
    std::set<std::vector<AreaVertex*>> seen;
    int made = 0;
    for (VertexList* stem = first; stem;) {
        // Read now, as the stem's record may be given back below.
        VertexList* next = stem->next;
        std::vector<AreaVertex*> key;
        for (int id = 1; id <= stemCount_; ++id) {
            StemSlot& slot = stem->Slots()[id];
            // Done before the key is formed, so stems that differ only in wind vertices count as
            // the same.
            if (slot.vertex && (slot.vertex->flag & AreaVertex::kWind)) slot.vertex = nullptr;
            key.push_back(slot.vertex);
        }
        if (!seen.insert(key).second) {
            // These slots were filled but never linked; cleared, they spare DeleteStem a search
            // through lists they are not on.
            for (int id = 0; id <= stemCount_; ++id) stem->Slots()[id].vertex = nullptr;
            DeleteStem(stem);
        } else {
            linkFilled(stem);
            ++made;
        }
        stem = next;
    }
    return made;
}

// Puts the filled slots on their vertices' lists. To be called once per stem: a slot already at
// the head of a list would become its own next.
void AlgbMap::linkFilled(VertexList* stem)
{
    for (int id = 0; id <= stemCount_; ++id) {
        StemSlot& slot = stem->Slots()[id];
        if (!slot.vertex) continue;
        slot.next = slot.vertex->stems;
        slot.vertex->stems = &slot;
    }
}

// Makes a stem at each head's point, with the head's vertex in slot 0, and returns the chain of
// those that meet two or more stem layers. Stems made earlier are kept. The caller's array is left
// sorted by position.
VertexList* AlgbMap::CreateStemsByPoints(StemHead* heads, int count)
{
    if (!heads || count <= 0) return nullptr;
    std::stable_sort(heads, heads + count,
                     [](const StemHead& a, const StemHead& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    VertexList* all = nullptr;
    VertexList** tail = &all;
    for (int i = 0; i < count; ++i) {
        VertexList* stem = NewStem();
        if (!stem) break;
        stem->position = SYS_Point(heads[i].x, heads[i].y);
        stem->Slots()[0].vertex = heads[i].vertex;
        *tail = stem;
        tail = &stem->next;
    }
    for (int i = 0; i < count_; ++i)
        if (layers_[size_t(i)].stemId > 0) FillStems(i, all);
    VertexList* kept = nullptr;
    VertexList** keptTail = &kept;
    for (VertexList* stem = all; stem;) {
        VertexList* next = stem->next;
        // Cut off here and joined again only when kept, so the returned chain names no deleted
        // stem.
        stem->next = nullptr;
        int layersHeld = 0;
        // Slot 0 is left out: the common area is no layer for a via to join.
        for (int id = 1; id <= stemCount_; ++id) layersHeld += stem->Slots()[id].vertex ? 1 : 0;
        if (layersHeld > 1) {
            linkFilled(stem);
            *keptTail = stem;
            keptTail = &stem->next;
        } else {
            for (int id = 0; id <= stemCount_; ++id) stem->Slots()[id].vertex = nullptr;
            DeleteStem(stem);
        }
        stem = next;
    }
    return kept;
}

// Marks each point that at least one stem of the vertex allows, and returns how many were marked.
// With `other` given, only stems that also hold that vertex count. The marks are cleared even when
// the call then finds nothing to do.
int AlgbMap::ViasCanBePlaced(AreaVertex* vertex, AreaVertex* other, const SYS_Point* points, int* placed, int count)
{
    if (!placed || !points || count <= 0) return 0;
    std::fill(placed, placed + count, 0);
    if (!vertex || gridStep_ <= 0) return 0;
    int done = 0;
    for (StemSlot* slot = vertex->stems; slot && done < count; slot = slot->next) {
        VertexList* stem = GetTopStem(slot, vertex->layer);
        if (!stem || (other && GetStemVertex(stem, other->layer) != other)) continue;
        for (int i = 0; i < count; ++i) {
            if (placed[i]) continue;
            const SYS_Point& p = points[i];
            // Only points on a grid column: the columns are where vias stand.
            if ((int64_t(p.x) - gridOrigin_) % gridStep_ != 0) continue;
            bool covered = true;
            // The point has to lie in every region the stem holds, the common area's included;
            // layers without a vertex set no condition.
            for (int k = 0; k <= stemCount_ && covered; ++k) {
                const AreaVertex* v = stem->Slots()[k].vertex;
                if (!v) continue;
                AreaVertexIter it;
                it.SetVertex(v);
                covered = it.PointIsInArea(p, 0) != 0;
            }
            if (covered) placed[i] = 1, ++done;
        }
    }
    return done;
}
