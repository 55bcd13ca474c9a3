// The area calculator's calculations that leave their result in the output scan: the main scan's
// load (Init), the union cut into X-monotone boundary chains (Area2) and the operands' boundary
// map from the area builder (Area3).
#include <algorithm>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_feed.h"
#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_hatch.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// Empties the scan's pieces, header index and mode word but leaves geomList alone; CalculateArea2
// and CalculateArea3 null the main scan's list themselves.
void emptyScan(SAS_Scan* scan)
{
    scan->LoadPieces({});
    scan->geomHeaders.clear();
    scan->modeWord = 0;
}

// Appends polygons at the tail of a list, in order.
void appendTail(DBD_GeomHdr*& head, const std::vector<DBD_GeomHdr*>& polygons)
{
    // The tail is found once and then carried along, so a long append does not walk the list again
    // for each polygon.
    DBD_GeomHdr* tail = head;
    while (tail && SasNextInList(tail)) tail = SasNextInList(tail);
    for (DBD_GeomHdr* p : polygons) {
        // Clearing the link first drops whatever the polygon pointed to before, so the last one
        // appended ends the list.
        p->next = 0;
        if (tail) tail->next = Db_ToAddr(p);
        else head = p;
        tail = p;
    }
}

// The mask of 32 cells over [lo, hi] that [a, b] covers.
uint32_t cellMask(int64_t lo, int64_t hi, int64_t a, int64_t b)
{
    // The cell size is rounded up so that 32 cells reach hi, and is at least 1 so that lo == hi
    // does not divide by zero. For [0, 100] the size is 4, and [10, 20] covers cells 2 to 5,
    // giving 0x3C.
    const int64_t size = std::max<int64_t>((hi - lo + 31) / 32, 1);
    // Clamping keeps the shift below 32: over [0, 64] the size is 2, and 64 itself would fall in
    // cell 32. Spans reaching outside the range count in the end cells.
    const int64_t first = std::clamp<int64_t>((a - lo) / size, 0, 31), last = std::clamp<int64_t>((b - lo) / size, 0, 31);
    uint32_t mask = 0;
    for (int64_t k = first; k <= last; ++k) mask |= 1u << k;
    return mask;
}

int listLength(const DBD_GeomHdr* list)
{
    int n = 0;
    for (; list; list = SasNextInList(list)) ++n;
    return n;
}

} // namespace

// Makes bars from the first two neutral lines. Bars that already exist are kept, and fewer than
// two lines make none.
void SasAreaLists::BarsFromNeutral()
{
    if (bars || !neutralList || !SasNextInList(neutralList)) return;
    bars = new BarHdrs;
    // Marks the bars as made here; CalculateArea3 deletes only such bars, and only when their
    // count is zero.
    ownsBars_ = true;
    SYS_Point origin;
    double dx = 1.0, dy = 0.0;
    int32_t step = 0;
    if (BarsFromLines(neutralList, SasNextInList(neutralList), &origin, &dx, &dy, &step))
        bars->SetBar(dx, dy, step, origin, 0);
}

// Pulls corners lying within 5 units of a horizontal bar line onto it; x never changes. With
// origin 0 and step 100, y = 203 becomes 200, y = -3 becomes 0 and y = 50 stays.
void SasAreaLists::SnapToBars(SasGeom& chain) const
{
    if (!bars || !bars->IsHorizontal() || bars->Step() <= 0) return;
    const int64_t step = bars->Step();
    for (SasCorner& c : chain.corners) {
        int64_t r = (int64_t(c.p.y) - bars->Origin()) % step;
        // The remainder takes the sign of the dividend, so a corner below the origin needs this to
        // get its distance above the next lower line: -3 becomes 97 for step 100.
        if (r < 0) r += step;
        if (r < 6) c.p.y = int32_t(c.p.y - r);
        else if (step - r < 6) c.p.y = int32_t(c.p.y + (step - r));
    }
}

// Rebuilds the scan's index from its geomList and returns the item count; a null scan gives 0.
// Geometries and headers are pushed together, so the same index means the same polygon in both.
int SasIndexScanList(SAS_Scan* scan, int snapshotSpacing)
{
    if (!scan) return 0;
    std::vector<SasGeom> geoms;
    std::vector<DBD_GeomHdr*> headers;
    for (DBD_GeomHdr* g = scan->geomList; g; g = SasNextInList(g)) {
        // Skipped headers enter neither vector, which also lets the mask loop below use g->data
        // without a test.
        if (!g->data) continue;
        SasGeom s = SasGeomOf(g);
        s.flags = int32_t(g->data->dataFlags);
        geoms.push_back(std::move(s));
        headers.push_back(g);
    }
    scan->Load(std::move(geoms));
    scan->geomHeaders = std::move(headers);
    scan->modeWord = 1;
    if (snapshotSpacing != 0) scan->MakeSnapshots(snapshotSpacing);
    const SYS_Box& range = scan->Box();
    for (DBD_GeomHdr* g : scan->geomHeaders) {
        SYS_Box box;
        ODB_PolyGeomIter(g->node).GetExtents(&box, 1);
        // A polygon's extents are widened by half its width, so the band mask also covers the
        // width; other kinds get no margin.
        const int64_t half = g->node.kind == SGN_POLY ? std::abs(g->GetWidth()) / 2 : 0;
        if (!box.IsEmpty() && !range.IsEmpty())
            g->data->ybandMask = cellMask(range.y0, range.y1, box.y0 - half, box.y1 + half);
    }
    return int(scan->Items().size());
}

int SasAreaLists::IndexOutput() { return SasIndexScanList(outScan, sliderStep); }

int SasAreaLists::Init()
{
    TouchDatabase();
    if (!mainScan || !outScan) return 0;
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    decMode = 0, writtenCount = 0;
    BarsFromNeutral();
    LoadSweepItems(tempList, 0);
    // The previous list is freed before the main scan takes over tempList, which is then nulled so
    // that the list has one owner. neutralList stays with this object.
    SasDeleteList(mainScan->geomList);
    mainScan->geomList = tempList;
    tempList = nullptr;
    LoadSweepItems(neutralList, 0);
    std::vector<SasGeom> geoms;
    std::vector<DBD_GeomHdr*> headers = sasfeed::TakeInput(proc);
    for (DBD_GeomHdr* h : headers) {
        geoms.push_back(SasGeomOf(h));
        geoms.back().flags = int32_t(h->data->dataFlags);
    }
    mainScan->Load(std::move(geoms));
    mainScan->geomHeaders = std::move(headers);
    emptyScan(outScan);
    return int(mainScan->Items().size());
}

// Splits tempList by side flags: polygons with one of the four flags stay in order with that flag
// remapped, and the rest move to the front of neutralList, in reverse order.
void SasAreaLists::SortArea2Input()
{
    DBD_GeomHdr* keep = nullptr;
    DBD_GeomHdr* last = nullptr;
    for (DBD_GeomHdr* g = tempList; g;) {
        // The successor is read first because both branches overwrite g->next.
        DBD_GeomHdr* next = SasNextInList(g);
        uint32_t& m = g->data->dataFlags;
        // The first match wins and only that flag is replaced: kSecondNeg becomes kFirstPos, while
        // kSecondPos becomes kFirstNeg.
        const uint32_t from[4] = {kSecondNeg, kSecondPos, kSideBelow, kSideAbove};
        const uint32_t to[4] = {kFirstPos, kFirstNeg, kFirstPos, kFirstNeg};
        int k = 0;
        while (k < 4 && !(m & from[k])) ++k;
        if (k < 4) {
            m = (m & ~from[k]) | to[k];
            g->next = 0;
            if (last) last->next = Db_ToAddr(g);
            else keep = g;
            last = g;
        } else {
            g->next = Db_ToAddr(neutralList);
            neutralList = g;
        }
        g = next;
    }
    tempList = keep;
}

// Needs at least two neutral lines, which the caller checks, and consumes them: neutralList is
// deleted and null afterwards.
void SasAreaLists::HatchResult(const std::vector<SasGeom>& contours, std::vector<DBD_GeomHdr*>& written)
{
    // Two neutral lines give the hatch: the first line's direction, the second's distance from it.
    SYS_Point origin;
    double dx = 1.0, dy = 0.0;
    int32_t step = 0;
    BarsFromLines(neutralList, SasNextInList(neutralList), &origin, &dx, &dy, &step);
    SasDeleteList(neutralList);
    neutralList = nullptr;
    Hatch hatch;
    hatch.SetHatch(&origin, step, dx, dy);
    for (const SasGeom& contour : contours) hatch.AddChain(contour);
    const int n = hatch.CreateHatch();
    const std::vector<SYS_Point>& p = hatch.Points();
    // Hatch points come in pairs, one line per pair; an unpaired last point is ignored and a pair
    // of equal points gives no line.
    for (int i = 0; i + 1 < n; i += 2) {
        DB_Poly* line = p[size_t(i)] == p[size_t(i) + 1] ? nullptr : sasfeed::ToPolygon(SasGeom::Segment(p[size_t(i)], p[size_t(i) + 1]));
        if (!line) continue;
        if (bars && !bars->GeomInBar(line, barFlags)) line->Delete();
        else written.push_back(line), ++writtenCount;
    }
}

int SasAreaLists::CalculateArea2()
{
    TouchDatabase();
    if (!mainScan || !outScan) return 0;
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    mainScan->geomList = nullptr;
    // Must come before the sweep, which works on this object's lists, and before the neutral lines
    // are counted for the hatch.
    SortArea2Input();
    decMode = 0, writtenCount = 0;
    emptyScan(outScan);
    emptyScan(mainScan);
    const sasfeed::BooleanRun run = SasSweepLists(*this, proc, passMode, true);
    SasDeleteList(tempList);
    tempList = nullptr;
    std::vector<DBD_GeomHdr*> written;
    if (listLength(neutralList) >= 2) HatchResult(run.result, written);
    for (const SasGeom& contour : run.result) {
        const std::vector<sasfeed::ChainPiece> pieces = sasfeed::ContourPieces(contour);
        std::vector<int64_t> keys;
        // Pieces on the run's frame get key -1, the others a side flag by their direction, so that
        // SplitChains can tell them apart.
        for (const sasfeed::ChainPiece& p : pieces)
            keys.push_back(sasfeed::OnFrame(p.from, p.to, run.frame) ? -1 : p.forward ? kSideAbove : kSideBelow);
        for (const sasfeed::KeyedChain& c : sasfeed::SplitChains(pieces, keys)) {
            DB_Poly* poly = sasfeed::ToPolygon(c.chain);
            if (!poly) continue;
            // The key doubles as the side flag, in the form SortArea2Input recognises on input
            // polygons.
            poly->data->dataFlags |= uint32_t(c.key);
            if (bars && !bars->GeomInBar(poly, barFlags)) poly->Delete();
            else written.push_back(poly), ++writtenCount;
        }
    }
    appendTail(outScan->geomList, written);
    const int items = IndexOutput();
    takenCount = 0, writtenCount = 0;
    return items;
}

int SasAreaLists::UpdateAlg3()
{
    UPD_Proc* proc = SAS_Globals::Get().proc;
    if (!proc || proc->input.empty() || !proc->scan) return 0;
    writtenCount = 0;
    // The receiver is set before either build starts.
    proc->receiver = this;
    // A nonzero thirdCount selects BuildSWAreas for one run only, as it is reset here.
    if (thirdCount != 0) {
        proc->BuildSWAreas();
        thirdCount = 0;
    } else {
        proc->BuildAreas();
    }
    return 1;
}

// The first nonzero step decides, in the order step2, step3, step1; the sums then refine the
// choice, except under step1. With step2 = 1, sum3 = 0 and sum1 = 1 the base is 0x8200002, and
// extra = 5 makes it 0x18A00002.
uint32_t SasAreaLists::ChainFlags(const SAS_Seg& s, int extra)
{
    uint32_t flags = 0;
    if (s.step2 != 0) {
        const bool up = s.step2 > 0;
        if (s.sum3 > 0) flags = up ? 0x18000002u : 0x24000002u;
        else if (s.sum1 != 0) flags = up ? 0x8200002u : 0x4400002u;
        else flags = up ? 0x9000002u : 0x6000002u;
    } else if (s.step3 != 0) {
        const bool up = s.step3 > 0;
        flags = s.sum1 != 0 ? (up ? 0x20200002u : 0x10400002u) : (up ? 0x21000002u : 0x12000002u);
    } else if (s.step1 != 0) {
        flags = s.step1 > 0 ? 0x1400002u : 0x2200002u;
    } else {
        flags = s.sum3 > 0 ? 0x30000002u : (s.sum1 != 0 ? 0x600002u : 0x3000002u);
    }
    if (extra & 4) flags |= 0x10000000u;
    if (extra & 2) flags |= 0x100000u;
    if (extra & 1) flags |= 0x800000u;
    return flags;
}

// Works on a copy, so the caller's chain stays unsnapped. Chains that give no polygon, or that
// fail the bar test, are not kept; a bars object with a count of zero filters nothing.
void SasAreaLists::WriteChain3(const SasGeom& chain, uint32_t flags)
{
    SasGeom snapped = chain;
    SnapToBars(snapped);
    DB_Poly* poly = sasfeed::ToPolygon(snapped);
    if (!poly) return;
    if (bars && bars->Count() > 0 && !bars->GeomInBar(poly, barFlags)) {
        poly->Delete();
        return;
    }
    poly->data->dataFlags |= flags;
    written_.push_back(poly);
    ++writtenCount;
}

int SasAreaLists::CalculateArea3()
{
    TouchDatabase();
    if (!mainScan || !outScan) return 0;
    UPD_Proc& proc = *SAS_Globals::Get().proc;
    writtenCount = 0;
    emptyScan(mainScan);
    mainScan->geomList = nullptr;
    BarsFromNeutral();
    for (DBD_GeomHdr* list : {secondMarked, secondList, firstMarked, firstList, tempList, neutralList}) LoadSweepItems(list, 0);
    proc.InitProc(mainScan, 0);
    // A negative noUpdate passes its magnitude, anything else gives 1: -3 becomes 3, while 0 and 5
    // become 1.
    proc.guard.sum2 = int16_t(noUpdate < 0 ? -noUpdate : 1);
    written_.clear();
    UpdateAlg3();
    // Pointers to the members are used so that each one is nulled after its list is deleted.
    // neutralList was loaded too but is kept.
    for (DBD_GeomHdr** list : {&secondMarked, &secondList, &firstMarked, &firstList, &tempList}) {
        SasDeleteList(*list);
        *list = nullptr;
    }
    appendTail(outScan->geomList, written_);
    written_.clear();
    int items = IndexOutput();
    if (decMode != 0) {
        // The decomposition reads the bars where the engine keeps the current ones.
        SAS_Globals& globals = SAS_Globals::Get();
        // Saved so that the global bars are swapped only for the duration of the decomposition.
        BarHdrs* const previous = globals.bars;
        globals.bars = bars;
        AreaDecomposition(outScan, decMode);
        globals.bars = previous;
        // The decomposition works on the output scan, so the count taken by IndexOutput is read
        // again.
        items = int(outScan->Items().size());
    }
    takenCount = 0, writtenCount = 0;
    // Done after the decomposition, which still reads these bars through the globals.
    if (ownsBars_ && bars && bars->Count() == 0) {
        delete bars;
        bars = nullptr, ownsBars_ = false;
    }
    // UpdateAlg3 returns at once on empty input, so the next run has to load its lists again.
    proc.input.clear();
    noUpdate = 0;
    return items;
}
