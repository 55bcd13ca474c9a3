// Solder bridges and silkscreen over pads: the copper inside each solder-mask opening closed at
// half the size, its narrow gaps kept where they join two copper features; silkscreen within
// half the size of copper.
//
// The opening a copper piece belongs to and the copper features a gap touches are found by
// point location and by crossing the piece outlines, one group (outline with its voids) at a time.
#include <set>
#include <vector>

#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "geodra/sgu/sgu_straighten.h"

namespace {

constexpr double kStraightenTolerance = 5.0;
constexpr int32_t kGapGrowth = 20; // the gaps grow this far into the copper they part
constexpr int32_t kPointTolerance = 4;

// The groups of a list, each outline with the voids that follow it, in order.
std::vector<std::vector<DBD_GeomHdr*>> groupsOf(DBD_GeomHdr* list)
{
    std::vector<std::vector<DBD_GeomHdr*>> groups;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        if (!g->IsClockwise() || groups.empty()) groups.emplace_back();
        groups.back().push_back(g);
    }
    return groups;
}

// The kept groups chained again in their order; the others deleted.
DBD_GeomHdr* keepGroups(const std::vector<std::vector<DBD_GeomHdr*>>& groups, const std::vector<bool>& keep)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (size_t i = 0; i < groups.size(); ++i)
        for (DBD_GeomHdr* g : groups[i]) {
            g->next = 0;
            if (!keep[i]) {
                g->Delete();
                continue;
            }
            if (tail) tail->next = Db_ToAddr(g);
            else head = g;
            tail = g;
        }
    return head;
}

// A point of a copper piece to locate its opening by: a corner (the piece was cut by its opening,
// so a corner may lie on the opening's edge, which the location accepts).
SYS_Point anchorOf(DBD_GeomHdr* outline) { return GetLeftPnt(outline); }

} // namespace

void QUARN_Check::SeparateLines(DBD_GeomHdr** copper, DBD_GeomHdr** mask)
{
    SelectCheckOrder();
    if (!copper || !mask || !*copper || !*mask) return;
    const auto copperGroups = groupsOf(*copper), maskGroups = groupsOf(*mask);
    std::vector<int> holder(copperGroups.size(), -1), pieces(maskGroups.size(), 0);
    for (size_t c = 0; c < copperGroups.size(); ++c) {
        const SYS_Point p = anchorOf(copperGroups[c][0]);
        for (size_t m = 0; m < maskGroups.size() && holder[c] < 0; ++m)
            if (SGU::PtInPoly(&p, maskGroups[m][0], kPointTolerance)) holder[c] = int(m);
        if (holder[c] >= 0) ++pieces[size_t(holder[c])];
    }
    std::vector<bool> keepCopper(copperGroups.size()), keepMask(maskGroups.size());
    for (size_t m = 0; m < maskGroups.size(); ++m) keepMask[m] = pieces[m] >= 2;
    for (size_t c = 0; c < copperGroups.size(); ++c) keepCopper[c] = holder[c] >= 0 && keepMask[size_t(holder[c])];
    *mask = keepGroups(maskGroups, keepMask);
    *copper = keepGroups(copperGroups, keepCopper);
}

void QUARN_Check::CrsFilter(DBD_GeomHdr** copper, DBD_GeomHdr** pieces)
{
    SelectCheckOrder();
    if (!copper || !pieces || !*copper || !*pieces) return;
    const auto copperGroups = groupsOf(*copper), pieceGroups = groupsOf(*pieces);
    std::vector<bool> keepPiece(pieceGroups.size(), false), keepCopper(copperGroups.size(), false);
    for (size_t p = 0; p < pieceGroups.size(); ++p) {
        std::set<size_t> touched;
        for (DBD_GeomHdr* piece : pieceGroups[p])
            for (size_t c = 0; c < copperGroups.size(); ++c)
                for (DBD_GeomHdr* k : copperGroups[c]) {
                    DBD_GeomHdr* nextOfPiece = SGU_ListNext(piece);
                    DBD_GeomHdr* nextOfCopper = SGU_ListNext(k);
                    piece->next = k->next = 0; // one geometry against one
                    int n = 0;
                    delete[] GetIntersections(piece, k, &n);
                    piece->next = Db_ToAddr(nextOfPiece);
                    k->next = Db_ToAddr(nextOfCopper);
                    if (n > 0) touched.insert(c);
                }
        if (touched.size() < 2) continue;
        keepPiece[p] = true;
        for (size_t c : touched) keepCopper[c] = true;
    }
    *pieces = keepGroups(pieceGroups, keepPiece);
    *copper = keepGroups(copperGroups, keepCopper);
}

int32_t QUARN_Check::FindSolderBridges(int32_t copperLayer, int32_t maskLayer, SYS_Box* box, int32_t size)
{
    SelectCheckOrder();
    TrapSize = double(size / kDbUnitsPerMil);
    TrapOffset = int32_t(size * 0.5 - 4.0);
    TrapOffset2 = TrapOffset + 20;
    SetMaskRegion(maskLayer, box);
    SetRegion(copperLayer, box);
    if (!CopperList || !MaskList) return dropInputs();
    for (DBD_GeomHdr* g = CopperList; g; g = SGU_ListNext(g)) StraightenPoly(g, kStraightenTolerance);
    // The copper inside the openings.
    MakeAreaList(CopperList, 1, nullptr);
    MakeWinList(MaskList, 1, nullptr);
    AreaCalc.tempList = CopperList;
    AreaCalc.secondMarked = MaskList;
    AreaCalc.firstBase = NegativeLayer ? 1 : 0;
    AreaCalc.secondBase = 0;
    AreaCalc.CrossArea();
    CopperList = take();
    AreaCalc.secondMarked = nullptr;
    AreaCalc.secondBase = 1;
    SeparateLines(&CopperList, &MaskList);
    // The closing of that copper, less the copper: its narrow gaps.
    addGroup(CopperList, nullptr, TrapOffset);
    AreaCalc.firstBase = 0;
    AreaCalc.CrossArea();
    DBD_GeomHdr* closed = take();
    if (closed) {
        addGroup(closed, nullptr, -TrapOffset2);
        SGU_ListDelete(closed);
        AreaCalc.SetInput(0, 0, 1);
        AreaCalc.SetInput(1, 0, 1);
        for (DBD_GeomHdr* c = CopperList; c; c = SGU_ListNext(c)) AreaCalc.AddPolygon(c, 0, 0, 0);
        AreaCalc.SubtrArea();
        DBD_GeomHdr* gaps = take();
        AreaCalc.SetInput(1, 1, 1);
        AreaCalc.SetInput(0, 0, 1);
        MakeAreaList(CopperList, 1, nullptr);
        addGroup(gaps, nullptr, kGapGrowth);
        SGU_ListDelete(gaps);
        AreaCalc.CrossArea();
        DBD_GeomHdr* grown = take();
        CrsFilter(&CopperList, &grown);
        ErrorList = grown;
    }
    return WriteErrors();
}

int32_t QUARN_Check::FindSilkScreenOverPads(int32_t copperLayer, int32_t silkLayer, int32_t size, SYS_Box* box)
{
    SelectCheckOrder();
    TrapOffset = int32_t(size * 0.5 - 4.0);
    SetMaskRegion(silkLayer, box);
    SetRegion(copperLayer, box);
    if (!CopperList || !MaskList) return dropInputs();
    for (DBD_GeomHdr* g = CopperList; g; g = SGU_ListNext(g)) StraightenPoly(g, kStraightenTolerance);
    addGroup(CopperList, nullptr, TrapOffset);
    MakeWinList(MaskList, 1, nullptr);
    AreaCalc.firstBase = NegativeLayer ? 1 : 0;
    AreaCalc.secondMarked = MaskList;
    AreaCalc.secondBase = 0;
    AreaCalc.CrossArea();
    ErrorList = take();
    AreaCalc.secondMarked = nullptr;
    AreaCalc.secondBase = 1;
    AreaCalc.firstBase = 0;
    return WriteErrors();
}
