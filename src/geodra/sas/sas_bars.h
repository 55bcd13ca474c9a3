#pragma once
// Bars: parallel strips of equal width over the plane (an origin, a direction and a step), with
// optional bar records whose flags enable strips. The area calculator keeps an output polygon only
// when it lies within one enabled strip.
//
// Bar coordinate of a point: for direction (x, y) with x != 0, the y of the point turned about the
// origin point by cosine x and sine -y (plain y for the X axis); for x = 0, the point's x.
// A geometry's bar range is the smallest and largest bar coordinate of its corners; for a turned
// direction an arc widens it by its radius where its turned centre lies strictly between the
// turned ends in x (below for a positive radius, above otherwise), and a circle gives its centre's
// coordinate +- its radius.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

struct DBD_GeomHdr;
struct SasGeom;
class SAS_Scan;

// Saved Y positions of joined scans: a scan that has been joined keeps the positions its events had
// within their own bars in one slot, so that a later join can take them back. Slot 0 is no slot.
// Positions are 32-bit: a line may hold more pieces than 16 bits can number.
class GEODRA_API ScanOrds {
public:
    static constexpr int kSlots = 192;

    // The table the joins use.
    static ScanOrds& Shared();
    ScanOrds();
    // Empties every used slot.
    void FreeArr();
    // The slot's array for `entries` positions: a new one (contents lost) when that is not below
    // its capacity, the old one otherwise; entries 0 frees the slot and answers null. Null for a
    // slot out of range.
    int32_t* GetOrdPtr(int entries, int slot);
    // The first free slot (or a new one; null when the table is full), then GetOrdPtr.
    int32_t* NewOrdPtr(int entries, int& slot);
    // The positions saved in a slot (Length of them), as they are.
    const int32_t* Saved(int slot) const;
    int Length(int slot) const;
    void SetLength(int slot, int length);
    int Capacity(int slot) const;
    int Used() const { return used_; }

private:
    struct Slot {
        int length = 0;
        std::vector<int32_t> positions;
        bool taken = false;
    };
    int used_ = 1;
    std::vector<Slot> slots_;
};

class GEODRA_API BarHdrs {
public:
    struct Record {
        uint32_t flags = 0;
        int32_t open = 0;
    };

    // count + 1 records, flags and counts 0; the direction, step and origin. Answers 1.
    int SetBar(double directionX, double directionY, int32_t barStep, const SYS_Point& originPoint, int barCount);
    // Flags of records first .. last - 1 (first clamped to 0, last out of range: the count).
    void SetBarFlags(int first, int last, uint32_t flags);
    void SetBarFlag(int index, uint32_t flags);
    // Bar index + 1 when the geometry lies within one bar whose flags share a bit with flags; 1
    // for any geometry of 2 or more points without bar records; 0 otherwise (also for step 0).
    int GeomInBar(DBD_GeomHdr* geometry, uint32_t flags) const;
    // The geometry's bar range; 0 for none.
    int GetRangeInDir(DBD_GeomHdr* geometry, int32_t& low, int32_t& high) const;
    // first := floor((low - origin) / step), end := ceil((high - origin) / step), each 0 below the
    // origin; 0 for no geometry or step 0.
    int GetBarsRange(DBD_GeomHdr* geometry, int& first, int& end) const;
    int32_t Coordinate(const SYS_Point& point) const;
    // The bar a geometry's first point (a circle's centre) lies in: (its coordinate - origin) /
    // step, truncated toward zero (so a point less than a step below the origin gives bar 0 too).
    // 0 for no geometry and for step 0.
    int GetRangeID(DBD_GeomHdr* geometry) const;
    int GetRangeID(const SasGeom& geometry) const;
    // The same for the engine's own geometry; first is the bar a geometry starts in.
    int GetRangeInDir(const SasGeom& geometry, int32_t& low, int32_t& high) const;
    int GetBarsRange(const SasGeom& geometry, int& first, int& end) const;

    // The join of two scans strip by strip: each geometry of the main scan lies in a bar whose
    // flags hold the main mask, each of the local scan in one whose flags hold the local mask (other
    // geometry is left out). The main scan becomes the joined scan, its events in X order with
    // Y positions that stack the bars (horizontal strips: the bars below first; vertical strips:
    // left to right); the local scan is emptied. The main scan keeps every event's position within
    // its bar in a ScanOrds slot, so that it can be joined again. 0 without bar records or scans,
    // or when no slot is free (nothing changed then).
    int SetMainScan(SAS_Scan* scan);
    int SetLocalScan(SAS_Scan* scan);
    void SetScanMasks(uint32_t mainMask, uint32_t localMask) { mainMask_ = mainMask, localMask_ = localMask; }
    // The scan's events take the Y positions within their own bars: the saved ones when the scan
    // has a slot, else derived by counting what is open in the bars below. 0 for no scan.
    int SetLocalOrds(SAS_Scan* scan);
    int BarsJoint();

    int Count() const { return count_; }
    const Record& Bar(int index) const { return records_[size_t(index)]; }
    int32_t Step() const { return step_; }
    int32_t Origin() const { return origin_; }
    int32_t End() const { return end_; }
    double DirectionX() const { return dirX_; }
    double DirectionY() const { return dirY_; }
    // Horizontal strips: the direction is the X axis, the coordinate plain y.
    bool IsHorizontal() const { return dirX_ == 1.0 && dirY_ == 0.0; }

private:
    int count_ = 0;
    std::vector<Record> records_;
    double dirY_ = 0.0, dirX_ = 1.0;
    int32_t step_ = 0, origin_ = 0, end_ = 0;
    SYS_Point originPoint_;
    SYS_Transform transform_;
    SAS_Scan* main_ = nullptr;
    SAS_Scan* local_ = nullptr;
    uint32_t mainMask_ = 1, localMask_ = 2;
};

// Bars from two lines: origin the first line's first point; direction the unit vector of its
// first step ((0, 1) for equal x, (1, 0) for equal y); step the distance of the second line's
// first point from the first line, rounded half away from zero and made positive. Answers the
// step (0: no bars).
GEODRA_API int32_t BarsFromLines(DBD_GeomHdr* line1, DBD_GeomHdr* line2, SYS_Point* origin, double* dx, double* dy,
                                 int32_t* step);
