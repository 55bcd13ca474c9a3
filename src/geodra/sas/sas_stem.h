#pragma once
// Stems: places where a vertical connection through a stack of layers can stand, found by the
// stem sweep over several scans at once (UPD_Data::IntScaners).
//
// Glossary:
//   area scan    the first scan of the sweep: the common area of the map's stem layers, outlines
//                counter-clockwise and voids clockwise (as the area calculator writes them). The
//                other scans (one per stem layer) only divide the area: each of their pieces is a
//                border between two regions of a layer.
//   coverage     the count of the region directly above a piece on the sweep line: the region below
//                every piece counts 1, a piece of the area scan steps it down by one where the area
//                lies above it and up by one where it lies below (its coverage step is minus its
//                direction); a piece of another scan does not step it, nor does a vertical piece
//                (it lies on the sweep line at its own X only). 0 is inside the area.
//   stem place   the gap above a piece whose coverage is 0, that is not vertical, and whose upper
//                neighbour lies on another curve (their slopes, kinds or circles differ: the two meet
//                at the event point, so two lines of one slope there are one line).
//   stem         a point in a stem place where two pieces meet at an event point and open a gap
//                (and, with a grid, the middle of each gap that lies inside the area on a grid
//                column), with the direction of the piece below it and the area scan's geometry
//                nearest below it.
//
// The sweep runs the engine's own sweep over the pieces of all scans together (so pieces of one
// scan that cross are ordered right as well) and reads its events: every loop is bounded by the
// event count, the line's depth or the grid columns up to the last event.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/cvc_pagemem.h"

struct GEODRA_API VertexList {
    VertexList* next = nullptr; // the next stem of the chain a sweep made
    int32_t owner = -1;         // the area scan's geometry nearest below the stem (-1: none)
    SYS_Point extent;           // x2 - x1, y2 - y1 of the piece directly below the stem
    SYS_Point position;
};

// The stem side of a layered area map: its number of stem layers, its stem grid and its stems.
// (The map's layers, their area vertices and the linking of stems to them are not kept here.)
class GEODRA_API AlgbMap {
public:
    explicit AlgbMap(int stemLayers = 0);
    AlgbMap(const AlgbMap&) = delete;
    AlgbMap& operator=(const AlgbMap&) = delete;

    // The stem layers; a stem sweep takes the area scan and one scan per stem layer.
    int ScanCount() const { return stemLayers_; }
    // Grid columns every xStep units from origin (0: no grid; a negative step counts as none).
    void SetStemGrid(int32_t xStep, int32_t origin);
    int32_t StemStep() const { return gridStep_; }
    int32_t GridOrigin() const { return gridOrigin_; }

    // A cleared stem from the map's pool; null when no page can be had.
    VertexList* NewStem();
    void DeleteStem(VertexList* stem);
    // Every stem goes back to the pool at once (its pages are kept).
    void DeleteAllStem();
    int SetStemPosition(VertexList* stem, const SYS_Point& p);
    SYS_Point GetStemPosition(const VertexList* stem) const { return stem ? stem->position : SYS_Point(); }
    int StemCount() const { return count_; }
    // Every stem taken and not given back, page by page in the pool's order; null at the end.
    // (The pool's pages keep the records given back: those are passed over.)
    VertexList* GetFirstStem();
    VertexList* GetNextStem();

    // Writes the geometry (mode "L...": it and every geometry after it in its list, the file
    // replaced; else the one geometry, appended for a mode starting with 'a', the file replaced
    // otherwise) as a layer header and one point a line, arcs as "Arc" lines between their ends,
    // in the default database's units relative to its origin. A drive-letter path names a file of
    // the engine's debug folder, and nothing is written while there is none. The geometries
    // written in list mode; 0 in single mode, for a missing argument or a file that fails.
    static int PutPolyline(DBD_GeomHdr* geometry, const char* file, const char* mode);

private:
    VertexList* LiveFrom(void* item);

    CVC_PageMem stems_;
    std::unordered_set<const void*> live_; // the stems taken
    int stemLayers_ = 0;
    int32_t gridStep_ = 0;
    int32_t gridOrigin_ = 0;
    int count_ = 0;
};

// The stem place test of the gap between two neighbours on the sweep line (below, above).
GEODRA_API int SasIsStemPlace(const SAS_Seg& below, const SAS_Seg& above);

