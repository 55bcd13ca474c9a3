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
};

// Bars from two lines: origin the first line's first point; direction the unit vector of its
// first step ((0, 1) for equal x, (1, 0) for equal y); step the distance of the second line's
// first point from the first line, rounded half away from zero and made positive. Answers the
// step (0: no bars).
GEODRA_API int32_t BarsFromLines(DBD_GeomHdr* line1, DBD_GeomHdr* line2, SYS_Point* origin, double* dx, double* dy,
                                 int32_t* step);
