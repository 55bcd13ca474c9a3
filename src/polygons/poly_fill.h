#pragma once
// Fills of polygon items: hatch lines in up to three directions, a staggered grid of flashes,
// horizontal vector fill lines and border lines, generated from a fill-parameter block and kept
// in the polygon itself (its fill lines and fill flashes). The geometry is our own scan-line
// crossing over the outline and the voids, exact in integers: a line's side of a vertex is an
// exact 64-bit cross product and every crossing point is the exact one rounded to the unit, so a
// line through a vertex or along an edge is classified without tolerance.
//
// The fill-parameter block and its words: model/poly_params.h.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"
#include "model/item.h"

struct SList;
struct Workspace;

// Results of the fills.
constexpr int kPolyFillDone = 0;
constexpr int kPolyFillCancelled = 1;
constexpr int kPolyFillZeroStep = 2;
constexpr int kPolyFillTooMany = 3; // more lines or flashes than one fill may make
constexpr int kPolyFillNoMemory = -1;

// A fill is refused rather than left to run for ever on a damaged pitch: at most this many scan
// lines per row and this many fill lines and flashes per polygon.
constexpr int64_t kPolyFillMaxLines = 250000;
constexpr int64_t kPolyFillMaxItems = 1000000;


struct PolyFillSpan {
    GeomPoint a;
    GeomPoint b;
};
using PolyFillRing = std::vector<GeomPoint>; // a closing point equal to the first is allowed

// The pieces of the scan line from p0 to p1 that lie inside the rings by the even-odd rule (an
// outline and its voids crossed together), in order along the line. A vertex the line only
// touches gives no crossing; an edge lying on the line gives a piece along it where the ring
// turns back on the same side (the top edge of a rectangle), one crossing where it steps through.
void PolyFill_ScanSpans(const std::vector<PolyFillRing>& rings, GeomPoint p0, GeomPoint p1,
                        std::vector<PolyFillSpan>* out);

// The spans of each line of a row of scan lines (PolyFill_HatchLines'), as PolyFill_ScanSpans
// gives them line by line, found as the hatch fill finds them (its own choice of the sweep or the
// scan for the row); true when the row was swept from edge to edge (its lines keep their
// ends' x or y and move on from line to line, the rings between those ends), false when it was
// scanned line by line.
bool PolyFill_RowSpans(const std::vector<PolyFillRing>& rings, const std::vector<PolyFillSpan>& lines,
                       std::vector<std::vector<PolyFillSpan>>* out);

// The scan lines of one hatch row over the box: angle in degrees (brought into 0..179), step
// measured along y for flat lines (angles below 46 or above 134) and along x for steep ones;
// start corner the box minimum, or with the origin flag (x0 + ox - step, y0 + oy - step).
// kPolyFillTooMany when the row would need more than kPolyFillMaxLines lines.
int PolyFill_HatchLines(const Box& box, int32_t angle, int32_t step, bool useOrigin, int32_t ox, int32_t oy,
                        std::vector<PolyFillSpan>* lines);

// The rings of a polygon item: its outline, then each void's outline.
std::vector<PolyFillRing> PolyFill_RingsOf(const Item* polygon);

// Fills every polygon of the list with the block (a copy becomes each polygon's own block): the
// common box of the list grown by 2 units sets the phase of hatch lines and flash grids, so the
// pieces of one area share one pattern. 0, or the first error.
int PolyFill_ApplyToList(Workspace* w, SList* items, const PolyFillParams& block);
// The same fill as the importers use it.
int PolyFill_ApplyForImport(Workspace* w, SList* items, const PolyFillParams& block);
// The same with at most maxItems fill lines and flashes a polygon (kPolyFillTooMany past it);
// maxItems 0, or above kPolyFillMaxItems, keeps the fill's own bound. maxScans, when above 0,
// bounds the scan lines of a polygon's rows together, counted before any is scanned (a fine
// pattern over a far outline of many edges spends its time on lines that make nothing).
int PolyFill_ApplyForImportWithin(Workspace* w, SList* items, const PolyFillParams& block, int64_t maxItems,
                                  int64_t maxScans = 0);

// The parts of one polygon's fill, over the common box. Fill lines and flashes are added to the
// polygon with undo.
int PolyFill_Border(Workspace* w, Item* polygon, const PolyFillParams& block);
int PolyFill_VectorSolid(Workspace* w, Item* polygon, const PolyFillParams& block);
int PolyFill_Hatch(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box);
int PolyFill_DcodeGrid(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box);

// Registers the model's polygon fill service: the polygons of a list that is not yet in the
// design (their insertion records their fill) are filled by the block.
void PolyFill_RegisterServices();
