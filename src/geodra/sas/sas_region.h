#pragma once
// Regions: X-monotone bands of the plane between a lower and an upper boundary chain, and the
// query that lists the geometry of a scan crossing or lying in a band.
//
// Glossary:
//   boundary segment  a sweep piece (Bnd_Seg: line, vertical or X-monotone arc, left to right)
//                     linked into a chain; its Y range is widened by the engine's tolerance 4 below.
//   chain             boundary segments in X order, each starting where the one before ends.
//   wall              a vertical segment closing the band at its left or right end.
//   meets             a piece of a geometry comes within 2 units (the crossing tolerance) of a
//                     chain or wall, or has a point between the chains. A region of one chain (a
//                     point, a line) is met only by what comes within 2 units of that chain.
//
// The crossing query reads a scan's events: the pieces on the sweep line at the band's left end
// and the pieces that enter it up to its right end are each tested once; a geometry is listed
// once, with the first point where it was found to meet the band.
//
// The marks a query leaves on geometry ("-PRC", "-CRS", "-SAD", "-SAU"; "-HID" keeps geometry
// out) are kept by the region per scan and geometry, not on the scan's geometry, which the
// region only reads.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_lowcross.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sas/sas_seg.h"

inline constexpr int32_t kSasRegTolerance = 4; // the Y ranges' widening below
inline constexpr int32_t kSasRegMeet = 2;      // the crossing tolerance

// The X-monotone run holding pieces[i] (the cut of one geometry), from its left end to its right
// end, as indices of pieces.
GEODRA_API std::vector<size_t> SasRunOf(const std::vector<GeomSeg>& pieces, size_t i);

// One item of a result list: the geometry (its scan and index, and its database header when the
// scan was loaded from one) and the point where it was found.
struct GEODRA_API NodeList {
    const SAS_Scan* scan = nullptr;
    int32_t geom = -1;
    DBD_GeomHdr* node = nullptr;
    NodeList* next = nullptr;
    SYS_Point point;
};

// The store result-list items come from; freed items go to its free chain.
class GEODRA_API SasNodeStore {
public:
    NodeList* Take();
    void Give(NodeList* chain); // the whole chain
    int Taken() const { return int(store_.size()) - free_; }

private:
    std::deque<NodeList> store_;
    NodeList* head_ = nullptr;
    int free_ = 0;
};

class GEODRA_API SAS_Reg {
public:
    enum Mark : uint32_t {
        kHidden = 0x10,
        kListed = 0x10000,  // "-PRC"
        kCrosses = 0x20000, // "-CRS"
        kBelow = 0x40000,   // "-SAD"
        kAbove = 0x80000,   // "-SAU"
        kQueryMarks = 0xF0000,
    };

    SAS_Reg();
    virtual ~SAS_Reg();
    SAS_Reg(const SAS_Reg&) = delete;
    SAS_Reg& operator=(const SAS_Reg&) = delete;

    // A derived region may keep geometry out of the visibility lists.
    virtual int IsTransparent(const SAS_Scan* scan, int32_t geom) const;

    // Forgets the slider and the query's position; the region mask becomes all ones.
    void Clear();
    void SetVisYMin(int32_t y);
    void SetVisYMax(int32_t y);
    void SetVisYMinMax(int32_t ymin, int32_t ymax);
    // Binds the region to a slider over a scan (null ignored). A region without chains takes the
    // scan's box.
    void SetSld(SAS_YSlider* slider);

    // The chains from a geometry's first run; the region's box and walls follow when both are set.
    void SetDn(const SasGeom& geom);
    void SetUp(const SasGeom& geom);
    // A circle: the lower half as the lower chain, the upper half as the upper one.
    void SetCir(const SYS_Point& centre, int32_t r);
    // Empties the lists; r > 0 a circle about the point, else a horizontal line of half length
    // |r| through it (one chain).
    void Initiate(const SYS_Point& point, int32_t r);
    // The band of a geometry: a circle grown by r; a polygon's first run as the lower chain
    // (one-sided), with horizontal lines of length r before and after it, or the points within r
    // of that run (two-sided); a single corner as a line (one-sided) or a circle of radius r
    // (two-sided). 0 when nothing was built (no corners; two-sided with r = 0).
    int Initiate(const SasGeom& geom, int32_t r, int twoSided);
    void UpdBound();
    void UpdBound(Bnd_Seg* up, Bnd_Seg* dn);
    // Installs chains and box as given (one chain becomes the lower one).
    void UpdInfo(Bnd_Seg* up, Bnd_Seg* dn, const SYS_Point& lowerLeft, const SYS_Point& upperRight);
    // Frees both chains and the walls.
    void DelChains();

    // The crossing query over the bound scan: answers the number of writes made.
    int Cross();
    // The same walk, the geometry meeting the band put on the near-above and near-below lists.
    int NeaCross();
    // After a crossing query: the geometry directly visible above and below the band within the
    // visibility window onto the upper and lower lists: on every column of the band's X span the
    // nearest piece above (below) it that is neither transparent nor of geometry the query found
    // meeting the band (such pieces are in the band, not in front of it). Between two events the
    // order of the pieces holds, so the columns at the events and between them see every change.
    // Answers the number of items on the two lists; 0 without a query to replay.
    int GetVisible();
    // Appends the geometry to the crossing list (once; every call counts).
    void WriteNode(const SAS_Scan* scan, int32_t geom);
    // Onto the near-below list when marked below (or, outside the band's cells, when its cells
    // lie lower), else onto the near-above list; once, and never transparent geometry.
    void WriteNea(const SAS_Scan* scan, int32_t geom);
    // Appends database geometry to the near-above (near-below) list as it is: no marks, no scan.
    void WriteUpNea(DBD_GeomHdr* geometry);
    void WriteDnNea(DBD_GeomHdr* geometry);
    // Onto the upper (lower) list when it meets the visibility cells, was not listed yet and
    // reaches below the window's top (above its bottom).
    void WriteUpNode(const SAS_Scan* scan, int32_t geom);
    void WriteDnNode(const SAS_Scan* scan, int32_t geom);
    // Clears the query marks of every geometry of the crossing list.
    void CloseOut();
    // Gives every result list back.
    void DelOut();
    // Gives one item (DelListItem) or a whole chain along next (DelChn) back to the store, for
    // items a caller took off a list; null ignored.
    void DelListItem(NodeList* item);
    void DelChn(NodeList* chain);

    // ";ll x,y" and ";ur x,y" of the box, then every geometry of the crossing list as a block of
    // the geometry text; flushed. Nothing for a null file.
    void PrintOut(std::FILE* file) const;
    // Drawn through the debug drawing: the geometry of all five lists; the lower chain and then the
    // left wall or, without one, the upper chain.
    void DrawOut() const;
    void DrawBnd() const;

    // With a position index set, a closed geometry that holds the region's start point counts
    // as lying in the region.
    void SetIndex(int index) { index_ = index; }
    void SetStore(SasNodeStore* store) { store_ = store ? store : &ownStore_; }
    // Keeps a geometry out of every query (its "-HID" mark).
    void SetHidden(const SAS_Scan* scan, int32_t geom, bool hidden);
    uint32_t Marks(const SAS_Scan* scan, int32_t geom) const;

    NodeList* CrossList() const { return cross_.head; }
    NodeList* UpperList() const { return upper_.head; }
    NodeList* LowerList() const { return lower_.head; }
    NodeList* NearAboveList() const { return nearUp_.head; }
    NodeList* NearBelowList() const { return nearDn_.head; }
    int WrittenCount() const { return written_; }
    Bnd_Seg* Dn() const { return dn_; }
    Bnd_Seg* Up() const { return up_; }
    Bnd_Seg* LeftWall() const { return leftWall_; }
    Bnd_Seg* RightWall() const { return rightWall_; }
    const SYS_Point& LowerLeft() const { return ll_; }
    const SYS_Point& UpperRight() const { return ur_; }
    uint32_t RegionMask() const { return mask_; }
    int ModeBits() const { return modeBits_; }
    Bnd_SegArr& Pool() { return pool_; }

private:
    void Recompute();
    int TwoSided(const SasGeom& geom, int32_t r);
    std::vector<uint32_t>& MarkRow(const SAS_Scan* scan);
    struct ResultList {
        NodeList* head = nullptr;
        NodeList* tail = nullptr;
    };
    // The query walk (mode 0 crossing, 1 near).
    int Walk(int mode);
    NodeList* Append(ResultList& list, const SAS_Scan* scan, int32_t geom, bool front = false);
    void AppendHeader(ResultList& list, DBD_GeomHdr* geometry);
    // The nearest piece below (step -1) or above (+1) line position p that is not transparent.
    const GeomSeg* Visible(int p, int step);
    void WriteVisible(const SAS_Scan* scan, int32_t geom, bool above);
    void VisibleColumn(int32_t x);
    // Tests one piece of the bound scan against the band; writes or marks its geometry.
    void Consider(const GeomSeg& piece, bool onLine);
    // 1 when the piece meets the band, with the point where it does.
    int Meets(const GeomSeg& piece, SYS_Point* at) const;
    int MeetsPiece(const SAS_Scan& scan, const GeomSeg& piece, SYS_Point* at) const;
    int MeetsChain(const Bnd_Seg* chain, const GeomSeg& piece, SYS_Point* at) const;
    int Inside(const GeomSeg& piece, SYS_Point* at) const;

    uint32_t mask_ = 0xFFFFFFFFu;
    uint32_t visMask_ = 0xFFFFFFFFu;
    uint32_t workMask_ = 0xFFFFFFFFu;
    BitRange bits_;
    Bnd_SegArr pool_;
    Bnd_Seg* dn_ = nullptr;
    Bnd_Seg* up_ = nullptr;
    Bnd_Seg* leftWall_ = nullptr;
    Bnd_Seg* rightWall_ = nullptr;
    Bnd_Seg* rightLink_ = nullptr; // the closing segment at the right end, vertical or not
    SYS_Point ll_, ur_;
    SAS_YSlider* slider_ = nullptr;
    int32_t visYMin_ = -1'066'800'000;
    int32_t visYMax_ = 1'066'800'000;
    int index_ = 0;
    int eventIndex_ = 0;  // the event the query started at
    int lastEvent_ = 0;   // the event the query reached
    SYS_Point crossPoint_;
    SasNodeStore ownStore_;
    SasNodeStore* store_ = &ownStore_;
    ResultList cross_, upper_, lower_, nearUp_, nearDn_;
    int mode_ = 0;
    int written_ = 0;
    int modeBits_ = 6;
    std::map<const SAS_Scan*, std::vector<uint32_t>> marks_;
};

// A box region: r = 0 the box itself, r > 0 the box grown by r with round corners.
GEODRA_API void BoxToReg(const SYS_Point& lowerLeft, const SYS_Point& upperRight, int32_t r, SAS_Reg& region);

// One region queried over several scans at once.
class GEODRA_API MultiRegion {
public:
    MultiRegion();
    MultiRegion(const MultiRegion&) = delete;
    MultiRegion& operator=(const MultiRegion&) = delete;

    // Registers a slider of its own over the scan; 0 for null or a scan already registered, else
    // the number of registered positions.
    int AddScan(const SAS_Scan* scan);
    // Registers a slider the caller keeps; the same answers.
    int AddSlider(SAS_YSlider* slider);
    int SliderCount() const { return int(sliders_.size()); }

    int SetBoxRegion(const SYS_Point& lowerLeft, const SYS_Point& upperRight, int32_t r);
    int SetCircleRegion(const SYS_Point& centre, int32_t r);
    int SetMonoRegion(const SasGeom* geom, int32_t r, int twoSided);
    void DelRegion();

    // The crossing query over every registered scan; the marks are cleared again. Answers the
    // number of items of the crossing list.
    int Cross();

    // The region's chains from a geometry, as SAS_Reg's; 0 for null, else 1.
    int SetDn(const SasGeom* geom);
    int SetUp(const SasGeom* geom);

    NodeList* GetFirstItem();
    NodeList* GetNextItem();
    // The same walk of the crossing list, answering each item's database header (null for a
    // scan not loaded from the database); null at the end, and GetNext stays null until
    // GetFirst starts again.
    DBD_GeomHdr* GetFirst();
    DBD_GeomHdr* GetNext();
    // Where the current item was found; null when there is none.
    const SYS_Point* GetIntPoint() const { return cursor_ ? &cursor_->point : nullptr; }
    void DelOut() { region_.DelOut(), cursor_ = nullptr; }
    SAS_Reg& Region() { return region_; }

private:
    SasNodeStore store_; // outlives the region, which gives its items back
    SAS_Reg region_;
    std::vector<SAS_YSlider*> sliders_;
    std::deque<SAS_YSlider> own_;
    NodeList* cursor_ = nullptr;
};
