// The area calculator's lists, marks and settings over database geometry.
#include "geodra/sas/sas_area_lists.h"

#include <utility>

#include "geodra/sas/sas_bars.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// The old link of the geometry is overwritten without a look, so one still chained elsewhere would
// cut that other list short.
void push(DBD_GeomHdr*& head, DBD_GeomHdr* g)
{
    g->next = Db_ToAddr(head);
    head = g;
}

uint32_t& marks(DBD_GeomHdr* g) { return g->data->dataFlags; }

// Whether the calculator may take the geometry: it has an extent, and its next link is free (a
// layer's scanner chains its geometry through that link).
bool takeable(const DBD_GeomHdr* g)
{
    if (!g || !g->data || (g->flags & DBD_GeomHdr::kInScanner)) return false;
    // The point count is tested first, so the radius is read only from a circle that has points.
    if (g->node.kind == SGN_CIRCLE) return g->GetPointCount() > 0 && DB_Circle::Of(const_cast<DBD_GeomHdr*>(g))->GetRadius() != 0;
    return g->node.kind == SGN_POLY && g->GetPointCount() >= 2;
}

// Empties a scan's events; its list is left to the caller.
void emptyScan(SAS_Scan* scan)
{
    scan->LoadPieces({});
    scan->geomHeaders.clear();
    scan->modeWord = 0;
}

// Empties a scan and deletes the geometry on its list.
void dropScanGeometry(SAS_Scan* scan)
{
    if (!scan) return;
    // The scan lets go of its headers while their geometry still exists; deleting comes after.
    emptyScan(scan);
    SasDeleteList(scan->geomList);
    scan->geomList = nullptr;
}

} // namespace

DBD_GeomHdr* SasNextInList(const DBD_GeomHdr* geometry) { return geometry ? Db_To<DBD_GeomHdr>(geometry->next) : nullptr; }

int SasDeleteList(DBD_GeomHdr* list)
{
    int n = 0;
    while (list) {
        // The link lives in the geometry itself, so it must be read before Delete.
        DBD_GeomHdr* next = SasNextInList(list);
        list->next = 0;
        list->Delete();
        list = next;
        ++n;
    }
    return n;
}

SasAreaLists::SasAreaLists() : mainScan(new SAS_Scan) {}

SasAreaLists::~SasAreaLists() { Release(); }

void SasAreaLists::Release()
{
    dropScanGeometry(mainScan);
    delete mainScan;
    mainScan = nullptr;
    dropScanGeometry(outScan);
    delete outScan;
    outScan = nullptr;
    // Bars given through SetBars belong to the caller; ownsBars_ is false for them and they are
    // only forgotten.
    if (ownsBars_) delete bars;
    bars = nullptr;
    ownsBars_ = false;
}

// The null main scan matters: the assignment starts with Release, which must find nothing to
// delete.
SasAreaLists::SasAreaLists(SasAreaLists&& other) noexcept : mainScan(nullptr) { *this = std::move(other); }

SasAreaLists& SasAreaLists::operator=(SasAreaLists&& o) noexcept
{
    if (this == &o) return *this;
    Release();
    visibility = o.visibility;
    // The source is left with null scans, so its destructor deletes nothing that now belongs here.
    mainScan = std::exchange(o.mainScan, nullptr);
    outScan = std::exchange(o.outScan, nullptr);
    refCount = o.refCount, takenCount = o.takenCount, writtenCount = o.writtenCount, sliderStep = o.sliderStep;
    bars = std::exchange(o.bars, nullptr);
    ownsBars_ = std::exchange(o.ownsBars_, false);
    barFlags = o.barFlags, decMode = o.decMode, noUpdate = o.noUpdate;
    firstList = std::exchange(o.firstList, nullptr);
    firstMarked = std::exchange(o.firstMarked, nullptr);
    secondList = std::exchange(o.secondList, nullptr);
    secondMarked = std::exchange(o.secondMarked, nullptr);
    neutralList = std::exchange(o.neutralList, nullptr);
    tempList = std::exchange(o.tempList, nullptr);
    resultList = std::exchange(o.resultList, nullptr);
    secondBase = o.secondBase, firstBase = o.firstBase, secondSense = o.secondSense, firstSense = o.firstSense;
    current = o.current, thirdCount = o.thirdCount, passMode = o.passMode;
    usesDatabase_ = o.usesDatabase_;
    written_ = std::move(o.written_);
    return *this;
}

int SasAreaLists::ExtraCode(uint32_t marks)
{
    // For example, marks 0x900000 hold the centre mark and the mark bit and give 1 + 2 = 3.
    return ((marks & kCentreMark) ? 1 : 0) + ((marks & kMarkBit) ? 2 : 0) + ((marks & kThirdNeg) ? 4 : 0);
}

int SasAreaLists::UsesDatabase() const
{
    // The lists are tested too because they are public and can be filled without a method call.
    // ClearLists leaves the flag set, so a reset calculator stays in database mode.
    return usesDatabase_ || firstList || firstMarked || secondList || secondMarked || neutralList || tempList ? 1 : 0;
}

int SasAreaLists::SetInput(int operand, int base, int sense)
{
    TouchDatabase();
    if (operand != 0) secondBase = base, secondSense = sense, current = 1;
    else firstBase = base, firstSense = sense, current = 0;
    return 1;
}

int SasAreaLists::AddGeom(DBD_GeomHdr* g, int16_t first, int16_t second, int16_t mark)
{
    TouchDatabase();
    if (!takeable(g)) return 0;
    DropRunCorners(g);
    uint32_t& m = marks(g);
    // The mask drops the operand and side marks but keeps kCentreMark and kMarkBit; the choice
    // between temporary and neutral list below relies on that.
    m &= kMarkMask;
    DBD_GeomHdr** list = nullptr;
    if (first != 0) {
        // With first = -2 the geometry gets kThirdNeg and still goes on a first-operand list; 3 or
        // -1 count by their sign alone.
        if (first == 2 || first == -2) m |= first > 0 ? kThirdPos : kThirdNeg, ++thirdCount;
        else m |= first > 0 ? kFirstPos : kFirstNeg;
        list = mark ? &firstMarked : &firstList;
    } else if (second != 0) {
        m |= second > 0 ? kSecondPos : kSecondNeg;
        list = mark ? &secondMarked : &secondList;
    } else {
        list = (m & kCentreMark) ? &tempList : &neutralList;
    }
    if (mark) m |= kMarkBit;
    push(*list, g);
    return ++takenCount;
}

int SasAreaLists::AddGeom(DBD_GeomHdr* g, int16_t first, int16_t second)
{
    TouchDatabase();
    if (!takeable(g)) return 0;
    uint32_t& m = marks(g);
    m &= kMarkMask;
    // Here +-2 has no special meaning: first = 2 gives kFirstPos and thirdCount stays as it is.
    if (first != 0) m |= first > 0 ? kFirstPos : kFirstNeg;
    else if (second != 0) m |= second > 0 ? kSecondPos : kSecondNeg;
    // Passing 1 stops the loader after this geometry, so a chain behind its next link is not
    // loaded.
    const int events = LoadSweepItems(g, 1);
    ++takenCount;
    return g->node.kind == SGN_CIRCLE ? 0 : events;
}

int SasAreaLists::AddGeomCent(DBD_GeomHdr* g, int16_t mark)
{
    TouchDatabase();
    if (!takeable(g)) return 0;
    // Set only after the check, so refused geometry keeps its flags; AddGeom's mask then lets the
    // mark through.
    marks(g) |= kCentreMark;
    return AddGeom(g, 0, 0, mark);
}

void SasAreaLists::AddGeomInt(DBD_GeomHdr* g, int16_t sign)
{
    TouchDatabase();
    if (!g || !g->data || (g->flags & DBD_GeomHdr::kInScanner)) return;
    uint32_t& m = marks(g);
    m &= kMarkMask;
    // Unsigned geometry has lost its marks by now but goes on no list, so it stays with the
    // caller.
    if (sign == 0) return;
    if (current == 0) m |= sign < 0 ? kFirstNeg : kFirstPos;
    else m |= sign < 0 ? kSecondNeg : kSecondPos;
    push(tempList, g);
}

void SasAreaLists::ClearLists()
{
    visibility = nullptr;
    if (ownsBars_) delete bars;
    bars = nullptr, ownsBars_ = false;
    barFlags = 0, takenCount = 0, writtenCount = 0, noUpdate = 0;
    // Only the heads are dropped. The geometry keeps its old links and marks until it is added
    // again.
    firstList = firstMarked = secondList = secondMarked = neutralList = nullptr;
    dropScanGeometry(outScan);
    if (mainScan) {
        emptyScan(mainScan);
        mainScan->geomList = nullptr;
    } else {
        // A calculator that was moved from has no main scan and becomes usable again here.
        mainScan = new SAS_Scan;
    }
    SasDeleteList(tempList);
    tempList = nullptr;
    thirdCount = 0, firstBase = 0, current = 0, passMode = 0;
    secondBase = 1, firstSense = 1, secondSense = 1;
}

int SasAreaLists::IsVisible(SAS_YItem* item)
{
    if (!item) return 0;
    const int32_t c1 = item->c1, c2 = item->c2, d1 = item->d1, d2 = item->d2;
    // The counts hold the coverage above the item, so the coverage below is c1 - d1. Only a change
    // between 0 and 1 is a boundary: c1 = 1, d1 = 1 shows, while c1 = 2, d1 = 1 lies inside the
    // first operand and does not. An item that steps both operands is judged by the first.
    if (d1 != 0) return c2 > 0 && ((c1 == 1 && d1 == 1) || (c1 == 0 && d1 == -1)) ? 1 : 0;
    if (d2 == 0) return c1 == 0 && c2 > 0 ? 1 : 0;
    // An edge of the second operand is hidden wherever the first one covers.
    if (c1 != 0) return 0;
    return (c2 == 1 && d2 == 1) || (c2 == 0 && d2 == -1) ? 1 : 0;
}

int SasAreaLists::SetVisible(SAS_YItem* below, SAS_YItem* item)
{
    if (!item) return 0;
    // Items must be visited from the bottom up, since each builds on the finished counts below it;
    // the lowest starts from 0. With c1 = 1, c2 = 1 below and d1 = -1, d2 = 0 here, the counts
    // become 0 and 1 and the item is visible.
    item->c1 = (below ? below->c1 : 0) + item->d1;
    item->c2 = (below ? below->c2 : 0) + item->d2;
    return IsVisible(item);
}

void SasAreaLists::LinkToScanner(DBD_GeomHdr* g)
{
    // Without an output scan the geometry is neither linked nor deleted and stays with the caller.
    if (!g || !outScan) return;
    if (!bars || bars->GeomInBar(g, barFlags)) {
        push(outScan->geomList, g);
        ++writtenCount;
    } else {
        // The caller must not use the geometry after the call, as it may be gone.
        g->Delete();
    }
}
