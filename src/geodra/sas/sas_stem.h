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

struct AreaVertex;

// One layer's place in a stem: the vertex of that layer that holds the stem, and the next slot on
// that vertex's stem list (each vertex lists the slots that name it).
struct VertexList;
struct GEODRA_API StemSlot {
    AreaVertex* vertex = nullptr;
    StemSlot* next = nullptr;
    VertexList* stem = nullptr; // the record the slot belongs to
};

// A stem record: this header, then one slot for the map's special layer (0) and one per stem layer
// (1..n), then the application's extra bytes; a record of the map's stem pool.
struct GEODRA_API VertexList {
    VertexList* next = nullptr; // the next stem of the chain a sweep made
    int32_t owner = -1;         // the area scan's geometry nearest below the stem (-1: none)
    int32_t slotCount = 0;      // the special layer's slot and one per stem layer
    SYS_Point extent;           // x2 - x1, y2 - y1 of the piece directly below the stem
    SYS_Point position;

    StemSlot* Slots() { return reinterpret_cast<StemSlot*>(this + 1); }
    const StemSlot* Slots() const { return reinterpret_cast<const StemSlot*>(this + 1); }
};

// Where CreateStemsByPoints makes a stem: the point and the vertex for the special layer's slot.
struct GEODRA_API StemHead {
    int32_t x = 0;
    int32_t y = 0;
    AreaVertex* vertex = nullptr;
};

// The stem place test of the gap between two neighbours on the sweep line (below, above).
GEODRA_API int SasIsStemPlace(const SAS_Seg& below, const SAS_Seg& above);

