#pragma once
// The scan: an X-sorted sequence of events over a set of pieces (insert where a piece enters the
// vertical sweep line, delete where it leaves, swap where two neighbours cross), each with the Y
// position on the line where it acts. Replaying the events (SAS_YSlider over a V_Line) gives the
// Y order of the pieces at any X without touching the geometry again.
//
// The sweep that builds the events terminates on any input: every crossing of a pair is scheduled
// at most once per crossing the pair has (one for two lines, two where an arc is involved), and a
// crossing is never placed left of the current event point. A loop that still ran past its bound
// would count a defect and stop instead of hanging.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_order.h"
#include "geodra/sas/sas_seg.h"

// One event: node (the piece for insert and delete, the crossing point for a swap), a packed word
// (bits 0-28 the piece's index, 29-30 the kind, 31 the direction), the Y position, and the Y-line
// item and the item below it, as the list replay records them.
struct GEODRA_API XItem {
    enum Kind : uint32_t { kInsert = 0, kDelete = 1, kSwap = 2 };

    const void* node = nullptr;
    uint32_t word = 0x80000000u;
    int32_t ord = 0;
    uint16_t yInd = 0;
    uint16_t yDwn = 0;

    XItem() = default;
    // The index keeps its low 16 bits only, as an item made from a corner does; the direction bit stays.
    XItem(const void* n, int kind, int offset);

    int32_t GetOrd() const { return ord; }
    void SetOrd(int32_t o) { ord = o; }
    uint32_t GetOffSet() const { return word & 0x1FFFFFFFu; }
    void SetOffSet(uint32_t off) { word = (word & 0xE0000000u) | (off & 0x1FFFFFFFu); }
    int GetType() const { return int((word >> 29) & 3u); }
    void SetType(int kind) { word = (word & ~0x60000000u) | (uint32_t(kind & 3) << 29); }
    int GetDir() const { return (word & 0x80000000u) ? 1 : -1; }
    void SetDir(int dir) { word = dir > 0 ? (word | 0x80000000u) : (word & 0x7FFFFFFFu); }
    int GetYInd() const { return yInd; }
    void SetYInd(int i) { yInd = uint16_t(i); }
    int GetYDwn() const { return yDwn; }
    void SetYDwn(int i) { yDwn = uint16_t(i); }
    const GeomSeg* GetSeg() const { return GetType() == kSwap ? nullptr : static_cast<const GeomSeg*>(node); }
    // The event point: the crossing of a swap, the start of an inserted piece, the end of a deleted one.
    SYS_Point GetPnt() const;
    int32_t GetX() const { return GetPnt().x; }
    int32_t GetY() const { return GetPnt().y; }
};

struct GEODRA_API SAS_YItem {
    const XItem* xItem = nullptr;
    uint16_t freeLink = 0;
    const void* data = nullptr;
    uint16_t next = 0; // the item above (0: none)
    uint16_t prev = 0; // the item below
    // Counts of a sweep that evaluates the area operands item by item: the first and second
    // operand's coverage just above the item, and the item's own steps (-1, 0, +1).
    int32_t c1 = 0, c2 = 0, d1 = 0, d2 = 0;
};

// The Y line: items in Y order held twice, as a position buffer and as a linked list through the
// items; item 0 is the base below every piece. Indices are 16-bit: at most 65,535 items.
class GEODRA_API V_Line {
public:
    static constexpr int kMaxItems = 65'535;

    // Room for depth pieces; an empty line. 0 when depth is beyond the 16-bit indices.
    int Init(int depth);
    void Free();
    void DeleteAll();
    int CheckLP() const;

    SAS_YItem* GetItem(int position);
    SAS_YItem* CreateItem(int position);
    int Delete(int position);
    int Swap(int position);
    SAS_YItem* GetNext(SAS_YItem* item);
    SAS_YItem* GetPrev(SAS_YItem* item);
    SAS_YItem* YItem(int i) { return &items_[size_t(i)]; }
    int IndexOf(const SAS_YItem* item) const { return int(item - items_.data()); }
    void MakePrevList();
    // The two items above item `below` change places (links only).
    void ExchangeAbove(int below);
    void InvalidatePositions() { indexValid_ = false; }
    int Count() const { return count_; }
    void AddCount(int d) { count_ += d; }
    int Capacity() const { return int(items_.size()); }

private:
    void Rebuild();

    std::vector<SAS_YItem> items_;
    std::vector<uint16_t> index_;
    int freeHead_ = 0;
    bool indexValid_ = true;
    int count_ = 1;
};

class SAS_Scan;
struct DBD_GeomHdr;

// A sweep position over a scan's events.
class GEODRA_API SAS_YSlider {
public:
    // Binds the slider to the scan and rewinds it. 0 when the line cannot hold the scan's depth.
    int Init(const SAS_Scan* scan);
    void Clear();

    // Positional replay: events act at their ord.
    int GetFirst();
    int GetLast();
    int GetNext();  // applies the current event; answers its ord, 0 at the end
    int GetPrev();  // undoes the event before; answers its ord, 0 at the start
    int GoId(int i);

    // Linked replay through the events' recorded item indices.
    int MakeListData();
    int GetFirstL();
    int GetNextL();
    int GetPrevL();
    int GoIdL(int i);
    // One event's link changes: the item YInd goes in above YDwn, comes out, or the two items
    // above YDwn change places. The plain forms keep the up links only; the P forms keep the down
    // links as well, so that the line can be walked both ways. ReplaceL gives item YInd the event.
    void InsertL(const XItem& e);
    void DeleteL(const XItem& e);
    void SwapL(const XItem& e);
    void ReplaceL(const XItem& e) { line_.YItem(e.yInd)->xItem = &e; }
    void InsertLP(const XItem& e);
    void DeleteLP(const XItem& e);
    void SwapLP(const XItem& e);
    // The linked steps with down links kept (the line must have them, as after GetFirstL).
    int GetNextLP();
    int GetPrevLP();
    // The item at a position (positions rebuilt from the links when stale); null beyond the line.
    SAS_YItem* GetYItem(int position) { return line_.GetItem(position); }
    // Rebuilds the positions from the links; answers the Y count.
    int MakeVector();
    // Moves to the point as GoL and names the events of the pieces directly below and above it
    // (null where there is none); answers GoL's result.
    int GoDnUp(const SYS_Point& point, const XItem** dn, const XItem** up);

    // Moves the line to the point's X (the events before it applied) and answers the position of
    // the highest piece below the point (0 when none); -1 left of every event, -2 right of them.
    int GoL(const SYS_Point& point);
    // On the current line: the position of the highest piece below the point (0 when none).
    int GetPntOrd(const SYS_Point& point);

    // The piece at a position (1 = lowest); null when none.
    const GeomSeg* GetSegAt(int position);

    // Takes over another slider's scan, line and event index. 0 for null.
    int SetSld(const SAS_YSlider* other);
    // The pieces on the line at x (the events left of x applied), in Y order through the links;
    // answers the event index.
    int CollectGeom(int32_t x);
    // The piece nearest to the point closer than distance: 1 with the nearest point, the distance
    // (truncated) and the piece's event; 0 and nothing changed when none. Modes 1 and 2 measure the
    // pieces on the line at the point and those whose X range comes within the distance (a simple
    // scan's whole geometry): mode 2 reads the events, mode 1 walks the slider away from the point
    // (it stands where the walk ended); any other mode measures event points only (never a crossing).
    int GetNearNode(const SYS_Point& point, SYS_Point& nearest, int32_t& distance, const XItem** item, int mode = 2);
    // The band of line positions [low, high] between two bounding pieces, kept in step while the
    // event just applied by the list replay (NextInReg, after GetNextL) or just undone (PrevInReg,
    // after GetPrevL) moves positions. An event below the band shifts it, one above leaves it.
    // When the event brings a piece into the band (a piece inserted between the bounds, or one
    // that becomes a bound because the bound it replaces left or was passed) the answer is its
    // position (non-zero) and RegItem() names its event; otherwise 0.
    int NextInReg(int kind, int p, int& low, int& high);
    int PrevInReg(int kind, int p, int& low, int& high);
    const XItem* RegItem() const { return regItem_; }
    int GetYCount() const { return line_.Count(); }
    int GetEventIndex() const { return pos_; }
    const SAS_Scan* GetScan() const { return scan_; }
    V_Line& Line() { return line_; }

private:
    void Apply(const XItem& e);
    void Undo(const XItem& e);
    void ApplyL(const XItem& e);
    void UndoL(const XItem& e);
    int StepBack(void (SAS_YSlider::*undo)(const XItem&));
    // Jumps to the snapshot (or an end) nearest to event i when that saves replaying.
    void ChooseStart(int i);
    // Measures one piece; keeps it when nearer than the best so far.
    void MeasurePiece(const XItem* e, const SYS_Point& point, int32_t& best, const XItem*& found, SYS_Point& near);
    // The band step of one event as applied (kind: its effect on the line, insert or delete).
    int BandStep(int kind, const XItem& e, int& low, int& high, int countBefore);
    // Mode 1 of GetNearNode: the slider walks away from the point in both directions.
    void NearByBandWalk(const SYS_Point& point, int32_t& best, const XItem*& found, SYS_Point& near);

    const SAS_Scan* scan_ = nullptr;
    V_Line line_;
    int pos_ = -1;
    int nEvents_ = 0;
    const XItem* regItem_ = nullptr;
};

// Result of a sweep.
struct SasSweepStats {
    int64_t inserts = 0, deletes = 0, swaps = 0;
    int64_t droppedCrossings = 0; // scheduled crossings whose pair was no longer adjacent
    int64_t passedCrossings = 0;  // crossings met by a pair already in the order that follows them
    std::vector<std::pair<int32_t, int32_t>> passedPairs; // those pairs (piece indices), for diagnosis
    int64_t loopDefects = 0;      // the event loop reached its bound (never expected)
};

class GEODRA_API SAS_Scan {
public:
    SAS_Scan() = default;
    ~SAS_Scan();
    SAS_Scan(const SAS_Scan&) = delete;
    SAS_Scan& operator=(const SAS_Scan&) = delete;

    // Cuts the geometry into pieces and sweeps them (the full load). Answers the item count.
    int Load(const std::vector<SasGeom>& geoms);
    int Load(std::vector<SasGeom>&& geoms);
    // Sweeps pieces given as they are (each must run left to right).
    int LoadPieces(std::vector<GeomSeg> pieces);
    // The simple load: every geometry becomes one X interval, an insert at its leftmost corner and
    // a delete at its rightmost (the lowest and highest corner when all share one X), with no Y
    // order between geometries: positions are those of a stack. A geometry without extent (no
    // corners, one point) is left out. Answers the item count.
    int LoadSim(const std::vector<SasGeom>& geoms);
    // 2 after a full load, 1 after a simple load.
    int LoadMode() const { return loadMode_; }
    // The geometry a simple scan's piece stands for (null for a full scan's pieces).
    const SasGeom* SimGeom(const GeomSeg& piece) const;

    const std::vector<XItem>& Items() const { return items_; }
    const std::vector<GeomSeg>& Pieces() const { return pieces_; }
    int32_t Depth() const { return depth_; }
    const SYS_Box& Box() const { return box_; }
    const SasSweepStats& Stats() const { return stats_; }
    // 1 while the scan holds no pieces.
    int IsEmpty() const { return pieces_.empty() ? 1 : 0; }
    // The x of event row; the box's smallest x for a negative row, its largest at or past the
    // last event (an empty scan's empty box: its sentinels).
    int32_t X(int row) const
    {
        if (row < 0) return box_.x0;
        return size_t(row) < items_.size() ? items_[size_t(row)].GetX() : box_.x1;
    }
    // The first event whose X is not below x (binary search), in [lo, hi + 1].
    int Xind(int32_t x, int lo, int hi) const;
    // The insert or delete event point nearest to p within distance (crossings are not geometry's
    // own points): 1 with nearest, distance (truncated) and the event, else 0 and nothing changed.
    int GetNearEventPoint(const SYS_Point& p, SYS_Point& nearest, double& distance, const XItem** item) const;

    // Copies of the list replay every `spacing` events, so that positioning replays at most about
    // half that many events (made after the list data; 0 when the line cannot be had).
    int MakeSnapshots(int spacing);
    // 1 once the events hold the list replay's item indices (a load makes them when the line can
    // hold the scan's depth); the list replay moves nowhere without them.
    int HasListData() const { return listData_ ? 1 : 0; }
    int SnapshotCount() const { return int(snapshots_.size()); }
    int SnapshotSpacing() const { return spacing_; }
    const SAS_YSlider& Snapshot(int k) const { return snapshots_[size_t(k)]; }

    // Debug dumps into the file given (null: the type's own name in the engine's debug folder,
    // SAS_Globals::debugFolder; nothing and 0 while there is none). Type 0
    // writes the loaded geometry as text (poly.txt, appended; answers its count), type 1 every
    // item as text (scan.txt; answers the item count), both 0 when the file cannot be opened.
    // Type 3 appends the pieces of every insert item and every event (scan.dat; 0 and a message
    // on standard error when it cannot be opened). Other types do nothing and answer 1.
    int OutPlines(int type, const char* path = nullptr) const;
    // The geometry loaded (by either load), in the order given: the pieces' geometry indices.
    const std::vector<SasGeom>& Geoms() const { return geoms_; }

    // The box query over the loaded geometry (runs, clip flag and enclosure test: sas_clip.h):
    // the geometry on the sweep line at the box's left edge, the geometry that starts inside the
    // box and the geometry that has no piece (single points), each once and only when its band
    // mask meets the box's, in the order of the geometry. attr tells a geometry's fill and
    // erasure (none: neither). Appends to out; answers the number of runs added.
    int CrossLoc(const SYS_Box& box, std::vector<SasClipRun>& out, int32_t clipFlag = kSasClipFilledWhole,
                 int enclosure = 1, const std::function<SasClipAttr(int32_t geom)>& attr = {}) const;
    // Renews the width margin (the widest half line width), the band cells over the Y range
    // widened by it, and every geometry's band mask (its Y extent widened by half its own line
    // width). The loads call it; 0 when no geometry is loaded.
    int CorrectGeomMask();
    uint32_t GeomMask(int geom) const { return geom >= 0 && size_t(geom) < masks_.size() ? masks_[size_t(geom)] : 0; }
    int32_t WidthMargin() const { return margin_; }
    const BitRange& Bits() const { return bits_; }

    // 1 while geometry known not to cross is swept: no crossing is looked for.
    int32_t modeWord = 0;
    // The database geometry the scan stands for when a calculation loaded it from a geometry
    // list: the list (through the headers' next links; its owner deletes it) and the header of
    // each loaded geometry by the geometry's index. Empty for the engine's own geometry.
    DBD_GeomHdr* geomList = nullptr;
    std::vector<DBD_GeomHdr*> geomHeaders;
    SasSideOrder sideOrder;

    // The scan's slot of saved Y positions after a join (ScanOrds, sas_bars.h); 0 for none.
    int OrdSlot() const { return ordSlot_; }
    // Gives the slot back (a load does it too).
    void ReleaseOrds();

private:
    void Sweep();

    SYS_Box box_;
    int32_t depth_ = 0;
    std::vector<GeomSeg> pieces_;
    std::vector<XItem> items_;
    std::deque<SYS_Point> points_; // crossing points of the swap items (stable addresses)
    SasSweepStats stats_;
    std::vector<SAS_YSlider> snapshots_; // snapshot k stands at event (k + 1) x spacing
    int spacing_ = 0;
    bool listData_ = false;
    int loadMode_ = 2;
    std::vector<SasGeom> geoms_; // the loaded geometry, by the pieces' geometry index
    BitRange bits_;
    std::vector<uint32_t> masks_; // band mask of each loaded geometry
    std::vector<int32_t> loose_;  // loaded geometry without a piece
    int32_t margin_ = 0;
    int ordSlot_ = 0;
    friend class SasSweeper;
    friend class BarHdrs;
    friend struct SasBarJoiner;
    friend class SAS_YSlider;
};

// Transversal crossings of two pieces strictly inside both (touching ends and tangencies do not
// count), in X order; answers their number (0-2) and writes the real points.
GEODRA_API int SasPieceCrossings(const GeomSeg& a, const GeomSeg& b, double xs[2], double ys[2]);

// Replays the scan and counts the delete events whose recorded Y position does not hold their piece
// (and insert and swap events whose position lies off the line). For each wrong delete the Y-line
// items from the recorded to the actual position are written (F_XItem) to "ord.txt" in the engine's
// debug folder, when there is one; the deletes that follow it at the same point and position go
// with it and are not counted again.
GEODRA_API int CheckScanOrder(const SAS_Scan& scan);
// Replays the scan and counts neighbours on the Y line that lie in the wrong order between events
// (beyond the pieces' tolerance bands).
GEODRA_API int CheckScanGeomOrder(const SAS_Scan& scan);
