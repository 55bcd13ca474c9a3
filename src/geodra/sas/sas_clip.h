#pragma once
// Box clipping and Y-band masks.
//
// Glossary:
//   band mask  32 bits, one per cell of a scan's Y range cut into 32 equal cells (BitRange); a
//              geometry's mask has the cells its Y extent (widened by half its line width)
//              touches. Two masks that share no bit cannot meet: one AND rejects a geometry
//              before its corners are looked at.
//   run        the answer of a box query for one geometry: consecutive corners whose segments
//              touch the box, from the start of the first such segment to the start of the
//              segment where the polygon leaves the box (its last corner when it does not leave);
//              a whole geometry for a circle, a polygon answered whole or a single point.
//   clip flag  0x1 a filled polygon is answered whole, 0x2 every polygon whole, 0x4 a closed
//              polygon is tested for enclosing the box as a filled one is, 0x8 erased geometry
//              counts as well. With the enclosure test a filled (0x4: closed) polygon that meets
//              no edge of the box but holds its centre is answered whole.
#include <cstdint>
#include <string>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"

// The cells of a Y range: 32 cells of equal size (the last one takes what lies above the range).
class GEODRA_API BitRange {
public:
    static constexpr int kCells = 32;

    // The range [low, high]; the cell size is (high - low + 31) / 32, at least 1.
    void InitRng(int32_t low, int32_t high);
    // The cells from the one holding a to the one holding b (a <= b). Cells below the range count
    // as the first and above it as the last, but a span that ends a whole cell or more below the
    // range has no cell.
    uint32_t DefMask(int32_t a, int32_t b) const;
    // The cells strictly between the cell of a and the cell of b (0 within one cell).
    uint32_t DefMinMask(int32_t a, int32_t b) const;
    int32_t CellSize() const { return size_; }
    int32_t Low() const { return low_; }
    int32_t High() const { return high_; }
    // "1" or "0" for bits 0 to 31, a blank and the text, at most 127 characters in all.
    static std::string prn_bits(uint32_t mask, const char* text);

private:
    // The whole coordinate range until InitRng.
    int32_t size_ = 66'675'000;
    int32_t low_ = -1'066'800'000;
    int32_t high_ = 1'066'800'000;
};

struct SasClipRun {
    int32_t geom = -1; // the geometry's index in the scan (or as given to SasClipGeom)
    int32_t first = 0;
    int32_t last = 0;
};

enum SasClipFlag : int32_t {
    kSasClipFilledWhole = 0x1,
    kSasClipAllWhole = 0x2,
    kSasClipClosed = 0x4,
    kSasClipErased = 0x8,
};

// What a query needs to know of a geometry at its time beyond its shape and line width.
struct SasClipAttr {
    bool filled = false; // a filled area
    bool erased = false; // passed over unless the clip flag has 0x8
};

// The runs of one geometry that touch the box, the box widened by half the geometry's line width;
// answers their number. The enclosure test, when asked for, measures against the box's own centre.
GEODRA_API int SasClipGeom(const SasGeom& geom, int32_t index, const SYS_Box& box, bool filled, int32_t clipFlag,
                           int enclosure, std::vector<SasClipRun>& out);

class SAS_Scan;
// Every scan given (null entries and empty scans passed over) is clipped into out (appended);
// `whole` adds flag 0x2 for the call. Answers out's size; 0 for a null scan array.
GEODRA_API int ClipScanArray(const SAS_Scan* const* scans, int count, int whole, const SYS_Box& box,
                             std::vector<SasClipRun>& out, int32_t clipFlag = kSasClipFilledWhole);
