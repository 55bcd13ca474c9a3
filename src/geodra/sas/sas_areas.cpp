// Named areas and their combinations through an area calculator.
#include "geodra/sas/sas_areas.h"

#include <unordered_set>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_records.h"

namespace {

// A polygon with any one of these bits set is left out of the list CreateScanList builds.
constexpr uint32_t kSasFlags = DBD_GeomData::kSasHide | DBD_GeomData::kSasDelete | DBD_GeomData::kSasMark;

// The mark depends on both the sign and the way round, and a clockwise contour swaps the two: sign
// 1 gives a counter-clockwise outline the Pos bit and a clockwise void the Neg bit, sign 0 the
// reverse. Operand 0 uses the First pair, any other operand the Second.
void mark(DBD_GeomHdr* g, int operand, int sign)
{
    if (!g || !g->data) return;
    uint32_t& m = g->data->dataFlags;
    m &= SasAreaLists::kMarkMask;
    const bool positive = (sign > 0) != (g->IsClockwise() != 0);
    if (operand == 0) m |= positive ? SAS_Areas::kFirstPos : SAS_Areas::kFirstNeg;
    else m |= positive ? SAS_Areas::kSecondPos : SAS_Areas::kSecondNeg;
}

// Stops at the vector's end, so a slice may reach past it: with 5 entries, first 3 and count 4
// visit entries 3 and 4. Null entries are passed on, so the visitor has to cope with them.
template <class F>
void forSlice(std::vector<DBD_GeomHdr*>* geometry, int first, int count, F visit)
{
    if (!geometry || first < 0) return;
    for (int i = first; i < first + count && size_t(i) < geometry->size(); ++i) visit((*geometry)[size_t(i)]);
}

} // namespace

// Forgets the geometry without freeing it; complement and calculator stay as they are, which
// takeResult and expand count on.
void SAS_Areas::Clear()
{
    list = nullptr, array = nullptr, first = 0, count = 0;
    owns_ = false;
}

// Only an owned list is freed. A list borrowed from a scan or a caller, and the array, are merely
// forgotten.
void SAS_Areas::Delete()
{
    if (owns_) SasDeleteList(list);
    Clear();
}

// Boxes that only touch count as apart: a scan ending at x = 100 and a box starting there give 0.
// A 1 says that the boxes overlap, not that polygons were found.
int SAS_Areas::GetArea(const SAS_Scan* scan, const SYS_Box* box, std::vector<DBD_GeomHdr*>* out)
{
    if (!box || !scan) return 0;
    const SYS_Box& r = scan->Box();
    if (r.IsEmpty() || box->x0 >= r.x1 || r.x0 >= box->x1 || box->y0 >= r.y1 || r.y0 >= box->y1) return 0;
    // The box covers the whole scan, so its list is borrowed as it stands; Clear leaves owns_
    // false, so a later Delete does not free it.
    if (r.x0 >= box->x0 && box->x1 >= r.x1 && r.y0 >= box->y0 && box->y1 >= r.y1 && scan->geomList) {
        Clear();
        list = scan->geomList;
        return 1;
    }
    if (!out) return 1;
    std::vector<SasClipRun> runs;
    scan->CrossLoc(*box, runs, kSasClipAllWhole);
    const size_t before = out->size();
    // One polygon can come back in several runs, so it is taken at its first run only. Earlier
    // entries of the vector stay: with 4 there and 3 added, the area becomes first 4, count 3. It
    // refers to the caller's vector, which must outlive that use.
    std::unordered_set<int32_t> seen;
    for (const SasClipRun& run : runs)
        if (run.geom >= 0 && size_t(run.geom) < scan->geomHeaders.size() && seen.insert(run.geom).second)
            out->push_back(scan->geomHeaders[size_t(run.geom)]);
    Clear();
    if (out->size() > before) array = out, first = int32_t(before), count = int32_t(out->size() - before);
    return 1;
}

int SAS_Areas::SetFlags(std::vector<DBD_GeomHdr*>* geometry, int from, int n, int operand, int sign)
{
    if (!geometry) return 0;
    forSlice(geometry, from, n, [&](DBD_GeomHdr* g) { mark(g, operand, sign); });
    return 1;
}

int SAS_Areas::SetFlags(DBD_GeomHdr* head, int operand, int sign)
{
    if (!head) return 0;
    for (DBD_GeomHdr* g = head; g; g = SasNextInList(g)) mark(g, operand, sign);
    return 1;
}

int SAS_Areas::AddArrayToX(std::vector<DBD_GeomHdr*>* geometry, int from, int n)
{
    if (!SAS_Globals::Get().proc || !geometry || n == 0) return 0;
    int events = 0;
    forSlice(geometry, from, n, [&](DBD_GeomHdr* g) { events += LoadSweepItems(g, 1); });
    return events;
}

// The new list stays the caller's. It must not be the list this area owns, since Delete runs
// before it is stored.
void SAS_Areas::LoadPolyList(DBD_GeomHdr* source, int complementFlag)
{
    Delete();
    list = source;
    complement = complementFlag;
}

int SAS_Areas::InProc()
{
    if (list) return LoadSweepItems(list, 0);
    return array && count > 0 ? AddArrayToX(array, first, count) : 0;
}

int SAS_Areas::SetFlags(int operand, int sign)
{
    if (array && count > 0) return SetFlags(array, first, count, operand, sign);
    return list ? SetFlags(list, operand, sign) : 0;
}

int SAS_Areas::load(const SAS_Areas& area, int operand, int sign)
{
    if (area.list) {
        SetFlags(area.list, operand, sign);
        return LoadSweepItems(area.list, 0);
    }
    SetFlags(area.array, area.first, area.count, operand, sign);
    return AddArrayToX(area.array, area.first, area.count);
}

// This area's own calculator wins, then a's, then b's; the one found is kept for later calls.
AreaData* SAS_Areas::pick(SAS_Areas* a, SAS_Areas* b)
{
    if (!calculator) calculator = a && a->calculator ? a->calculator : b ? b->calculator : nullptr;
    return calculator;
}

// The operands must be loaded and the bases set by now. The sweep runs before Delete because this
// area may itself be an operand, and its list must last until the run ends.
void SAS_Areas::takeResult(AreaData& calc, bool nullResult)
{
    calc.RunOnLists(0);
    DBD_GeomHdr* result = calc.resultList;
    if (nullResult) calc.resultList = nullptr;
    Delete();
    list = result;
    owns_ = result != nullptr;
}

int SAS_Areas::UniteArea(SAS_Areas* a, SAS_Areas* b)
{
    AreaData* calc = pick(a, b);
    if (!calc) return 0;
    // With an operand missing, this area's own polygons are swept alone and the result replaces
    // them, yet the answer is 0.
    if (!a || !b) {
        load(*this, 0, complement);
        calc->firstBase = complement;
        calc->secondBase = 1;
        takeResult(*calc, false);
        return 0;
    }
    const int either = a->complement || b->complement ? 1 : 0;
    load(*a, 0, a->complement ? 1 : 0);
    load(*b, 0, either);
    calc->firstBase = either;
    takeResult(*calc, true);
    complement = either;
    return 1;
}

// A minus B is taken as A crossed with the outside of B, so b's sign and base are inverted. Only a
// complemented a with a plain b leaves a complemented result; with both complemented, b enters
// with 0 and the result is plain.
int SAS_Areas::SubtrArea(SAS_Areas* a, SAS_Areas* b)
{
    if (!a || !b) return 0;
    AreaData* calc = pick(a, b);
    if (!calc) return 0;
    load(*a, 0, a->complement);
    load(*b, 1, b->complement ? 0 : 1);
    calc->firstBase = a->complement;
    calc->secondBase = b->complement ? 0 : 1;
    const int result = a->complement && !b->complement ? 1 : 0;
    takeResult(*calc, true);
    complement = result;
    return 1;
}

// The result is complemented only when both operands are: two outsides share an outside, while a
// plain operand bounds the crossing.
int SAS_Areas::CrossArea(SAS_Areas* a, SAS_Areas* b)
{
    if (!a || !b) return 0;
    AreaData* calc = pick(a, b);
    if (!calc) return 0;
    load(*a, 0, a->complement);
    load(*b, 1, b->complement);
    calc->firstBase = a->complement;
    calc->secondBase = b->complement;
    const int result = a->complement && b->complement ? 1 : 0;
    takeResult(*calc, true);
    complement = result;
    return 1;
}

// Half the width, rounded down, pushes the offset away from zero: for width 7, offset 10 becomes
// 13, -10 becomes -13, and 0 becomes 3.
int32_t SAS_Areas::WidthOffset(int32_t offset, int32_t width)
{
    const int32_t half = width / 2;
    return offset == 0 ? half : offset < 0 ? offset - half : offset + half;
}

int SAS_Areas::expand(SAS_Areas* source, int32_t offset, int merge, bool byWidth)
{
    if (!source) source = this;
    AreaData* calc = pick(source, nullptr);
    if (!calc) return 0;
    auto grow = [&](DBD_GeomHdr* g) {
        if (g) calc->AddPolygon(g, byWidth ? WidthOffset(offset, g->GetWidth()) : offset, 0, 0);
    };
    // All polygons are grown before the old geometry is dropped below, since the source may be
    // this very area.
    if (source->list)
        for (DBD_GeomHdr* g = source->list; g; g = SasNextInList(g)) grow(g);
    else
        forSlice(source->array, source->first, source->count, grow);
    const int32_t flag = source->complement;
    // ExpandByWidth only forgets its old list (its geometry may be what was just grown).
    if (byWidth) Clear();
    else Delete();
    complement = flag;
    // Unmerged, the grown contours become the area's list, and the calculator's pointer is cleared
    // so that only one of them holds it.
    if (!merge) {
        list = calc->tempList;
        owns_ = list != nullptr;
        calc->tempList = nullptr;
        return 1;
    }
    calc->firstBase = complement;
    calc->secondBase = 1;
    calc->RunOnLists(0);
    list = calc->resultList;
    owns_ = list != nullptr;
    calc->resultList = nullptr;
    // The grown contours were only the input of this run, so they go once the merged result is
    // taken.
    SasDeleteList(calc->tempList);
    calc->tempList = nullptr;
    return 1;
}

int SAS_Areas::ExpandArea(SAS_Areas* source, int32_t offset, int merge) { return expand(source, offset, merge, false); }

int SAS_Areas::ExpandByWidth(SAS_Areas* source, int32_t offset, int merge)
{
    return expand(source, offset, merge, true);
}

// Bit 1 picks Load over LoadSim, bit 2 ties voids to outlines, and bit 4 adds snapshots but counts
// only with bit 1. Bits 1 and 2 together also relink the list in scan order, so mode 7 does all of
// it.
int SAS_Areas::InitScan(SAS_Scan* scan, uint32_t mode)
{
    if (!scan || !list) return 0;
    std::vector<SasGeom> geoms;
    std::vector<DBD_GeomHdr*> headers;
    for (DBD_GeomHdr* g = list; g; g = SasNextInList(g)) {
        if (!g->data) continue;
        // Both vectors skip the same polygons and grow in step, because a segment's geom number is
        // later used as an index into geomHeaders.
        geoms.push_back(SasGeomOf(g));
        headers.push_back(g);
    }
    // This must come before CreateScanList reorders the list: voids are matched to outlines by
    // their place in it.
    if (mode & 2) LinkVoids(list);
    if (mode & 1) {
        scan->Load(std::move(geoms));
        if (mode & 4) scan->MakeSnapshots(500);
    } else {
        scan->LoadSim(geoms);
    }
    scan->geomHeaders = std::move(headers);
    scan->geomList = list;
    if ((mode & 3) == 3) {
        // The list becomes the scan's order; what the area owned it still owns.
        if (DBD_GeomHdr* ordered = CreateScanList(scan)) list = ordered;
    }
    return 1;
}

// Relinks the polygons in place, in the order of their first insert items, so the old list order
// is lost. When none qualifies, both the answer and the scan's geomList are null.
DBD_GeomHdr* SAS_Areas::CreateScanList(SAS_Scan* scan)
{
    if (!scan || scan->Items().empty()) return nullptr;
    std::unordered_set<int32_t> seen;
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* last = nullptr;
    for (const XItem& e : scan->Items()) {
        if (e.GetType() != XItem::kInsert || !e.GetSeg()) continue;
        const int32_t geom = e.GetSeg()->geom;
        if (geom < 0 || size_t(geom) >= scan->geomHeaders.size() || !seen.insert(geom).second) continue;
        DBD_GeomHdr* g = scan->geomHeaders[size_t(geom)];
        if (!g || !g->data || (g->data->dataFlags & kSasFlags)) continue;
        g->prev = Db_ToAddr(last);
        g->next = 0;
        if (last) last->next = Db_ToAddr(g);
        else head = g;
        last = g;
    }
    scan->geomList = head;
    return head;
}

// A clockwise polygon belongs to the nearest outline before it; one ahead of the first outline is
// skipped. For outline, void, void, outline, outline, void, two groups result, with 2 voids and 1,
// and the middle outline gets none.
DB_GeomGroup* SAS_Areas::LinkVoids(DBD_GeomHdr* from)
{
    if (!from) from = list;
    DB_GeomGroup* head = nullptr;
    DB_GeomGroup* last = nullptr;
    DBD_GeomHdr* outline = nullptr;
    std::vector<DBD_GeomHdr*> voids;
    auto tie = [&]() {
        if (!outline || voids.empty()) return;
        DB_GeomGroup* group = DB_GeomGroup::CreateTemp(0, int32_t(voids.size()));
        if (!group) return;
        // Spliced in after the outline: an outline alone makes a ring of the two.
        group->node.link = outline->node.link;
        outline->node.SetLink(&group->node);
        // Voids point at the group but stay out of its ring, so from a void the way leads through
        // the group to the outline.
        for (DBD_GeomHdr* v : voids) {
            v->node.SetLink(&group->node);
            group->AddItm({Db_ToAddr(&v->node), 0, 0});
        }
        group->next = 0;
        if (last) last->next = Db_ToAddr(group);
        else head = group;
        last = group;
    };
    for (DBD_GeomHdr* g = from; g; g = SasNextInList(g)) {
        if (!g->IsClockwise()) {
            tie();
            outline = g;
            voids.clear();
        } else if (outline) {
            voids.push_back(g);
        }
    }
    // No further outline follows to close the last one's voids.
    tie();
    return head;
}

int SAS_Areas::UnLinkVoids(DBD_GeomHdr* from)
{
    if (!from) from = list;
    for (DBD_GeomHdr* g = from; g; g = SasNextInList(g)) {
        if (g->IsClockwise()) {
            g->node.SetLink(&g->node);
            continue;
        }
        DB_GeomGroup* group = DB_GeomGroup::OfNode(g->node.GetLink());
        if (!group || !group->data) continue;
        while (group->GetItmCount() > 0) group->ExcludeItm(group->GetItmCount() - 1);
        SYS_GeomNode* rest = group->node.GetLink();
        // The outline takes over the group's link, which closes the ring without the group. If the
        // ring held just these two, that link is the outline itself, so it ends up linked to
        // itself, as it does when the group leads nowhere else.
        g->node.SetLink(!rest || rest == &group->node ? &g->node : rest);
        group->node.SetLink(&group->node);
        group->Delete();
    }
    return 0;
}
