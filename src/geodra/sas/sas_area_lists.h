#pragma once
// The area calculator over database geometry: the operand lists, the marks it writes on geometry,
// the counts and settings of a calculation, and the output scan. AreaData (sas_area.h) is this
// part together with the engine that sweeps.
//
// Glossary.
//   Operand marks: bits of a geometry's data flags word (DBD_GeomData::dataFlags) that say which
//     operand a geometry belongs to and which way its edges count: first operand 0x400000 (positive
//     sense) and 0x200000 (negative), second 0x8000000 and 0x4000000, third 0x20000000 and
//     0x10000000. Marking first clears every operand mark with kMarkMask.
//   Step: crossing an edge of a marked geometry upward (towards larger y; leftward across a
//     vertical edge) changes its operand's coverage by the edge's direction (+1 when the geometry
//     runs towards larger x there, or upward on a vertical edge) for a positive mark, the opposite
//     for a negative one, and the opposite again when the operand's sense is <= 0. A
//     counter-clockwise outline marked positive thus covers its inside once.
//   Base: an operand's coverage outside all its geometry (first 0, second 1 by default). Inside an
//     operand means coverage >= 1; so with the default bases an empty second operand covers
//     everything and intersecting with it gives the union of the first operand.
//   Lists: polygon lists chained through the geometry headers' next links (the head added last
//     first). A geometry is on at most one list at a time; geometry that a layer's scanner lists
//     (its next link belongs to the layer) is never taken.
//
// Ownership: the calculator owns its temporary list and the main scan; the operand and neutral
// lists stay the caller's (only their next links and marks change); the result list and the group
// tree pass to whoever takes them; the output scan is the caller's, but the calculator deletes the
// geometry on its list when it is cleared or destroyed.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

// The half width the area engine gives an open stroke at the least: a thinner one (a hairline of
// width 0) still images as copper.
constexpr int32_t kSasThinnestStroke = 100;

class BarHdrs;
class SAS_Scan;
class SAS_Seg;
class UPD_Proc;
struct DB_GeomGroup;
struct DBD_GeomHdr;
struct SAS_YItem;
struct SasGeom;

class GEODRA_API SasAreaLists {
public:
    static constexpr uint32_t kMarkMask = 0x9FFFFF;
    static constexpr uint32_t kFirstNeg = 0x200000, kFirstPos = 0x400000;
    static constexpr uint32_t kSecondNeg = 0x4000000, kSecondPos = 0x8000000;
    static constexpr uint32_t kThirdNeg = 0x10000000, kThirdPos = 0x20000000;
    static constexpr uint32_t kMarkBit = 0x100000, kCentreMark = 0x800000;
    static constexpr uint32_t kSideAbove = 0x1000000, kSideBelow = 0x2000000;
    // Longest chain that becomes a result polygon.
    static constexpr int32_t kMaxChainPoints = 0x1FFFC;
    // A geometry's extra code from its marks: 1 for the centre mark, 2 the mark bit, 4 the third
    // operand's negative sense, added. It counts as set when above 1.
    static int ExtraCode(uint32_t marks);

    using VisibilityFunc = int (*)(SAS_YItem* below, SAS_YItem* item);

    SasAreaLists();
    ~SasAreaLists();
    SasAreaLists(const SasAreaLists&) = delete;
    SasAreaLists& operator=(const SasAreaLists&) = delete;
    SasAreaLists(SasAreaLists&& other) noexcept;
    SasAreaLists& operator=(SasAreaLists&& other) noexcept;

    // Settings. SetInput: operand != 0 sets the second operand's base and sense and makes it
    // current, 0 the first's; answers 1.
    int SetInput(int operand, int base, int sense);
    void SetChkFunc(VisibilityFunc callback) { visibility = callback; }
    void SetStaticSl(int step) { sliderStep = step; }
    // The bars filter what the scan-producing calculations output (not owned).
    void SetBars(BarHdrs* strips, uint32_t flags) { bars = strips, barFlags = flags, ownsBars_ = false; }

    // Input. Geometry with fewer than 2 points (a circle of radius 0, a polygon of one corner) is
    // ignored (0), and so is geometry on a layer's scanner list.
    // Marks the geometry for first (+-1; +-2 the third operand, listed with the first) or else
    // second, with the mark bit when mark != 0, and pushes it on its list (first, first marked,
    // second, second marked; neither operand: the temporary list when it carries the centre mark,
    // else the neutral list). Answers the taken count.
    int AddGeom(DBD_GeomHdr* geometry, int16_t first, int16_t second, int16_t mark);
    // Marks the geometry and appends its sweep events at once to the shared processor's input, on
    // no list; answers the events appended for a polygon, 0 for a circle.
    int AddGeom(DBD_GeomHdr* geometry, int16_t first, int16_t second);
    // Neutral geometry with the centre mark, onto the temporary list (which then owns it).
    int AddGeomCent(DBD_GeomHdr* geometry, int16_t mark);
    // Clears the marks; sign != 0 marks the current operand (negative sense for sign < 0) and
    // pushes the geometry on the temporary list, which then owns it.
    void AddGeomInt(DBD_GeomHdr* geometry, int16_t sign);
    // Adds the area the geometry covers, grown outward by offset (negative shrinks), as new
    // temporary polygons of the current operand. A circle, or a closed polygon of two arcs on one
    // circle, becomes a disc (dropped below radius 4; an unfilled one with an offset becomes a
    // ring); a closed polygon its offset outline (sign 0: positive sense; otherwise sign x the
    // orientation, from the signed area when 0), an unfilled one with an offset the band between
    // its outward and inward offsets; an open polyline the outline of its stroke (half width the
    // offset, else half the line width, at least 100). A temporary source is straightened in place;
    // other sources are not changed. Answers 1 after a circle, else 0.
    int AddPolygon(DBD_GeomHdr* geometry, int32_t offset, int16_t sign, int16_t orientation);

    // The reset between calculations over database geometry: settings back to their defaults,
    // the input lists emptied (their geometry left alive), the temporary list and the output
    // scan's geometry deleted, the main scan emptied. The result list keeps its value.
    void ClearLists();

    // The reference visibility rule of the multi-area sweep over an item's counts: the boundary
    // of the second operand minus the first, and neutral lines inside it. SetVisible first sets
    // the item's counts from the item below and its own steps.
    static int IsVisible(SAS_YItem* item);
    static int SetVisible(SAS_YItem* below, SAS_YItem* item);
    // Puts an output polygon on the output scan's list (counting it) when it passes the bars;
    // otherwise deletes it. Nothing without a geometry or an output scan.
    void LinkToScanner(DBD_GeomHdr* geometry);

    // Boolean calculations over the lists (mode 0 intersection, which with the default bases is
    // the union; 1 subtraction; 2 exclusive-or): the result list becomes new temporary filled
    // polygons, each outline (counter-clockwise) followed by its voids (clockwise, flag 0x20). 0
    // without a main scan or shared processor, or when the engine found a defect.
    int RunOnLists(int operation);
    // The same calculation in the current mode as a temporary group: one item per outline, each
    // with a sub-group of its voids. Null without a main scan or processor. The result list is
    // not set.
    DB_GeomGroup* CreateTree();
    void CreateHdrList() {}

    // Loads the main scan from the temporary and neutral lists (the main scan takes the temporary
    // list) and prepares the output scan; answers the main scan's events, 0 without either scan.
    int Init();
    // The union of the temporary list's area (second-operand and side marks become first-operand
    // marks; other geometry moves to the neutral list), cut into X-monotone boundary chains, each
    // an open polyline in the output scan running towards larger x, flagged kSideAbove where the
    // area lies above it and kSideBelow where below. With two or more neutral lines the area is
    // hatched as well (HatchResult). Answers the output scan's events.
    int CalculateArea2();
    // The hatch of the contours by the lines that the first two neutral lines give (their
    // direction, and the second's distance from the first as the step; sas_hatch.h): each inside
    // piece of a hatch line becomes a two-point polygon (kept under the bar rule). The neutral
    // list is deleted.
    void HatchResult(const std::vector<SasGeom>& contours, std::vector<DBD_GeomHdr*>& written);
    // The boundary of the union of both operands, cut into X-monotone chains flagged with the
    // operand and side they separate, in the output scan; with third-operand geometry among the
    // lists (thirdCount != 0) the map of all three operands instead (UPD_Proc::BuildSWAreas).
    // decMode != 0 then cuts the map into strips with vertical sides (AreaDecomposition, with
    // the calculator's bars). Consumes the operand and temporary lists. Answers the output
    // scan's events.
    int CalculateArea3();
    int MultiAreas() { return CalculateArea3(); }
    // The multi-area sweep (after Init; the visibility callback is required): every stretch of a
    // piece between two event points where the callback finds it visible becomes an open
    // polygon (left to right) in the output scan, with the source's flags and the operand marks
    // of MarkVisLine. Answers the output scan's events; 0 without a callback, scans or events.
    int CalculateMultiArea();
    // The stretch of the item's piece from start to end (both taken onto the piece) as a
    // polygon, linked to the output scan under the bar rule: straight when at most 4 units long
    // either way, else along the piece. Flagged with the source's flags without operand marks,
    // the side the item's own steps give and its first-operand mark. Null for no length. The ends
    // named in keep (kKeepStart, kKeepEnd) are taken as given: a crossing rounded to whole units,
    // where the other piece's stretch meets this one's.
    enum : int { kKeepStart = 1, kKeepEnd = 2 };
    DBD_GeomHdr* WriteVisLine(const SAS_YItem& item, const SYS_Point& start, const SYS_Point& end, int keep = 0);
    // Replaces the stretch's operand marks by those the item's counts and own steps give.
    static void MarkVisLine(DBD_GeomHdr* stretch, const SAS_YItem& item);
    // Runs the processor's area builder with this calculator as the receiver of the chains: the
    // three-operand one when third-operand geometry was added since the last run (the count is
    // reset), else the two-operand one. 0 when the processor has no input or no scan.
    int UpdateAlg3();
    // The receiver of the area builders: one X-monotone chain (towards larger x) with its flags.
    void WriteChain3(const SasGeom& chain, uint32_t flags);
    // The chains handed over since the last take, as polygons (the taker owns them).
    std::vector<DBD_GeomHdr*> TakeWritten() { return std::move(written_); }
    // The flags of a chain a piece starts: from its own steps (step1, step2, step3) and the sums
    // above it (sum1, sum3): the operand whose edge it is and the side the area lies on, then the
    // bits of its extra code (4: 0x10000000, 2: 0x100000, 1: 0x800000). The polygon kind 2 is in
    // the low nibble.
    static uint32_t ChainFlags(const SAS_Seg& piece, int extra);

    // Whether the calculator works on database geometry: once a database member was used, or a
    // list holds geometry. The boolean operations of AreaData then run on the lists.
    int UsesDatabase() const;

    VisibilityFunc visibility = nullptr;
    SAS_Scan* mainScan = nullptr; // owned
    SAS_Scan* outScan = nullptr;  // the caller's; its list's geometry is deleted with the calculator
    int32_t refCount = 0;
    int32_t takenCount = 0;
    int32_t writtenCount = 0;
    int32_t sliderStep = 2000; // events per positioning snapshot of the output scan; 0 none
    BarHdrs* bars = nullptr;
    uint32_t barFlags = 0;
    int32_t decMode = 0;
    int16_t noUpdate = 0; // negative: its magnitude is the second base of CalculateArea3
    DBD_GeomHdr* firstList = nullptr;
    DBD_GeomHdr* firstMarked = nullptr;
    DBD_GeomHdr* secondList = nullptr;
    DBD_GeomHdr* secondMarked = nullptr;
    DBD_GeomHdr* neutralList = nullptr;
    DBD_GeomHdr* tempList = nullptr;   // owned
    DBD_GeomHdr* resultList = nullptr; // the taker's
    int32_t secondBase = 1;
    int32_t firstBase = 0;
    int32_t secondSense = 1;
    int32_t firstSense = 1;
    uint32_t current = 0; // 0 first operand, 1 second
    int32_t thirdCount = 0;
    int32_t passMode = 0; // 0 intersection, 1 subtraction, 2 exclusive-or

protected:
    void TouchDatabase() { usesDatabase_ = true; }

private:
    void Release();
    // Builds the output scan's index from its list; answers its events.
    int IndexOutput();
    // The temporary list without the geometry Area2 does not sweep (moved to the neutral list).
    void SortArea2Input();

    void AddDisc(const SYS_Point& centre, int32_t radius, bool filled, int32_t offset, int side);
    void AddOutline(DBD_GeomHdr* geometry, int32_t offset, int side, int orientation);
    void AddStroke(DBD_GeomHdr* geometry, int32_t offset);
    // Builds bars from the first two neutral lines when there are none (owned, no bar records).
    void BarsFromNeutral();
    // Moves the chain's corners within 6 units of a horizontal bar's edge onto the edge.
    void SnapToBars(SasGeom& chain) const;

    bool usesDatabase_ = false;
    bool ownsBars_ = false;
    std::vector<DBD_GeomHdr*> written_; // chains the area builder handed over, in order
};

// Appends the sweep events of a geometry list (only its first geometry when onlyFirst != 0) to
// the shared processor's input: two for a circle, one for each X-monotone chain of a polygon at
// its leftmost corner (bit 31 set for a chain walked forward). Polygons are first straightened and
// their arcs split into monotone pieces, in place. Answers the events appended; 0 without a
// processor.
GEODRA_API int LoadSweepItems(DBD_GeomHdr* list, int onlyFirst);
// Removes the redundant middle corners of axis-parallel runs (no arcs, the run going on in one
// direction); nothing for circles or polygons of three corners or fewer. Answers the corners removed.
GEODRA_API int DropRunCorners(DBD_GeomHdr* geometry);
// Loads a scan from its geometry list (the headers' next links) with the full load, the list's
// polygons known not to cross; positioning snapshots every snapshotSpacing events (0: none); each
// polygon's Y-cell mask over the scan's Y range. Answers the scan's events; 0 for no scan.
GEODRA_API int SasIndexScanList(SAS_Scan* scan, int snapshotSpacing);
// Cuts the area that a scan's boundary geometry bounds into strips with vertical sides
// (sas_area_decomp.cpp). Answers the number of vertices examined; 0 for no scan or mode 0.
GEODRA_API int AreaDecomposition(SAS_Scan* scan, int mode);
// One point to locate in a scan of database geometry, and the boundary geometry found just
// below it and just above it (null where there is none; both the same one when the point lies on it).
struct SasPointLocation {
    int32_t x = 0, y = 0;
    DBD_GeomHdr* below = nullptr;
    DBD_GeomHdr* above = nullptr;
};
// Locates each point in the scan (sas_area_points.cpp). Up to 15 points are positioned one by one;
// more are sorted by x, then y, in place (unless sorted != 0 says they already are) and met by
// one walk of the events: a point right of the last event is left unlocated. Answers 1; 0 for no
// scan or points, or a scan of 2 events or fewer.
GEODRA_API int PointsLocations(SAS_Scan* scan, SasPointLocation* records, int count, int sorted);
// The next geometry of a list; null at its end.
GEODRA_API DBD_GeomHdr* SasNextInList(const DBD_GeomHdr* geometry);
// Deletes every geometry of a list; answers how many.
GEODRA_API int SasDeleteList(DBD_GeomHdr* list);
