#pragma once
// Polygon bounds: the lower envelope of a set of polygons seen from a ceiling line (direction
// >= 0), or their upper envelope seen from a floor line (direction < 0), over an X range, kept as
// a chain of pieces from the range's left end to its right end, optionally moved away from the
// polygons by their clearance, and answered as an open polygon.
//
// Glossary:
//   run        what a polygon gives the bound: its X-monotone run from its start corner going
//              right (SasRunOf), cut at the start corner and to the X range.
//   beyond     below the bound for direction >= 0, above it for direction < 0. A run that lies
//              beyond the bound becomes the bound there; where it starts or ends beyond it a
//              vertical piece joins the two. On a tie the bound stays.
//   clearance  an item's distance (its width plus an extra amount; 1,143,000 unless given): with
//              an offset mode the bound is moved beyond by it, with round joins, so that every
//              point of the new bound lies that far from the old one.
#include <cstdint>
#include <deque>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

inline constexpr int32_t kSasBoundWidth = 381'000;
inline constexpr int32_t kSasBoundDistance = 1'143'000;

// One polygon of a container: the polygon (the caller's) and its start corner, the Y range
// widened by the distance, the width and the distance.
struct GEODRA_API ContItem {
    const SasGeom* geom = nullptr;
    int32_t corner = 0;
    ContItem* next = nullptr;
    int32_t lo = 0, hi = 0;
    int32_t width = kSasBoundWidth;
    int32_t dist = kSasBoundDistance;
};

// The ordered list of polygons that feed a bound.
class GEODRA_API PolyContainer {
public:
    // A new item goes before the first item it compares not negative with.
    using CompareFn = int (*)(const ContItem* added, const ContItem* item);
    // Ascending low Y, equal ones in the order added.
    static int ByLowY(const ContItem* added, const ContItem* item);
    // Descending high Y, equal ones in the order added.
    static int ByHighYDown(const ContItem* added, const ContItem* item);

    PolyContainer() { Init(); }
    PolyContainer(const PolyContainer&) = delete;
    PolyContainer& operator=(const PolyContainer&) = delete;

    // Empties the list; ascending low Y; distance -1. Answers 1.
    int Init();
    // The same, with the items' memory released.
    void Clear();

    // Adds the polygon from its start corner: its Y range (or the one given) widened by the
    // distance, width and distance 381,000 and 1,143,000 or the given width and width + extra.
    // Null for a polygon without corners.
    ContItem* Add(const SasGeom& geom, int32_t corner = 0);
    ContItem* Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi);
    ContItem* Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi, int32_t width, int32_t extra);
    void AddItm(ContItem* item);

    // Gives the chain back; the list empties when it was the list.
    void DeleteChain(ContItem* chain);
    void DeleteAll();
    // Takes the item off the list and gives it back; an item not on the list (null, or one given
    // back already) is left alone.
    void DeleteItem(ContItem* item);
    // Removes the item after the given one (the head for null); the cursor steps back to the
    // given item when it stood on the removed one.
    void DelNext(ContItem* after);

    // Restarts the walk; 1 when there is an item to walk.
    int SetStart()
    {
        cursor_ = nullptr;
        return head_ ? 1 : 0;
    }
    ContItem* GetNext();
    int GetNextItem(ContItem** item);
    void SetFun(CompareFn fun) { fun_ = fun ? fun : ByLowY; }
    void SetExpMode(int mode) { expMode_ = mode; }
    int GetExpMode() const { return expMode_; }

    // Reads the polygons of a geometry text file (its blocks, each on its first corner, with the
    // fixed width and distance) into the container, which keeps them. The number read; 0 when the
    // file cannot be opened.
    int CetPlines(const char* path);
    // The number of polygons in the container; writes nothing.
    int OutPlines(const char* path) const;

    ContItem* Head() const { return head_; }
    // 1 once items of different distances were added.
    int Mixed() const { return mixed_; }
    // The first item's distance; -1 while empty.
    int32_t FirstDistance() const { return dist_; }
    int Count() const;

private:
    ContItem* Take();

    CompareFn fun_ = ByLowY;
    int expMode_ = 0;
    int mixed_ = 0;
    int32_t dist_ = -1;
    ContItem* head_ = nullptr;
    ContItem* cursor_ = nullptr;
    ContItem* free_ = nullptr;
    std::deque<ContItem> store_;
    std::deque<SasGeom> read_; // the polygons CetPlines read
};

class GEODRA_API MinMaxPoly {
public:
    MinMaxPoly() = default;
    ~MinMaxPoly() { Clear(); }
    MinMaxPoly(const MinMaxPoly&) = delete;
    MinMaxPoly& operator=(const MinMaxPoly&) = delete;

    // Starts a bound: the direction's sign, the offset mode (0 none), a container of its own when
    // none was given, the horizontal line at the ceiling or floor.
    void Initiate(int direction, int offsetMode);
    void Initiate(int32_t x1, int32_t x2, int direction);
    void SetMinMaxX(int32_t lo, int32_t hi);
    // The floor and the ceiling (the bound's extremes follow).
    void SetMinMaxY(int32_t floor, int32_t ceiling);

    // Adds a polygon unless it cannot reach the bound: 0 when, for direction > 0, its low Y is not
    // below the bound's highest Y, or, for direction < 0, its high Y is not above the bound's
    // lowest Y; else 1.
    int Add(const SasGeom& geom, int32_t corner, int32_t lo, int32_t hi);
    int Add(const SasGeom& geom, int32_t corner = 0);
    // Feeds from the given container from now on (an own one is dropped); 0 for null, and the
    // container fed from so far stays.
    int Add(PolyContainer* container);
    // The expansion mode of the container fed from (stored only).
    void SetExpMode(int mode) { container_->SetExpMode(mode); }
    int GetExpMode() const { return container_->GetExpMode(); }

    // Merges the container's polygons into the bound, offsets it in offset mode, writes it as an
    // open polygon (corners at the pieces' ends, arcs on the corners that start them) and empties
    // the container. 0 when there is no bound.
    int GetRezult(SasGeom* out);

    // The bound so far: its pieces (verticals join where a run starts or ends beyond it), the
    // number of words its polygon takes (2 a corner, 5 a corner with an arc) and its Y extremes.
    const std::vector<GeomSeg>& Bound() const { return bound_; }
    // Every piece of the bound through the debug drawing.
    void DrawBnd() const;
    int WordCount() const { return words_; }
    int32_t BoundLowY() const { return lowY_; }
    int32_t BoundHighY() const { return highY_; }
    int Direction() const { return dir_; }

private:
    void Clear();
    void IniBound();
    void AddBound(const GeomSeg& piece);
    // The bound with the pieces of other where they lie beyond it.
    void Merge(const std::vector<GeomSeg>& other);
    void MergeItem(const ContItem& item);
    // Moves the bound beyond by the distance, with round joins.
    void ExpandBound(int32_t distance);
    void Rebuild(const std::vector<GeomSeg>& pieces);
    bool CanReach(const ContItem& item) const;

    int32_t minX_ = -1'066'800'000, maxX_ = 1'066'800'000;
    int32_t floor_ = -1'066'800'000, ceiling_ = 1'066'800'000;
    int dir_ = 1;
    int offsetMode_ = 0;
    int32_t lowY_ = 1'066'800'000, highY_ = -1'066'800'000;
    int words_ = 0;
    std::vector<GeomSeg> bound_;
    PolyContainer own_;
    PolyContainer* container_ = &own_;
};
