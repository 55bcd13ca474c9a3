#pragma once
// Plain geometric values of the base library: points, boxes, circles, segments, arcs, locations
// and affine transforms. Coordinates are signed 32-bit database units; sums and differences wrap
// in 32 bits (callers keep coordinates within +-1,066,800,000, so a sum or difference of two
// fits). Products are taken in double.
//
// Box: minimum x/y and maximum x/y, both inclusive. The empty box has minima +1,066,800,000 and
// maxima -1,066,800,000, so that combining it with any box gives that box.
#include <cstdint>

constexpr int32_t kSysNoCoord = 1'066'800'000; // the outermost coordinate and the empty box's bound

struct SYS_Point {
    int32_t x = 0;
    int32_t y = 0;

    SYS_Point() = default;
    SYS_Point(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const SYS_Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const SYS_Point& other) const { return !(*this == other); }
    SYS_Point operator+(const SYS_Point& other) const;
    SYS_Point operator-(const SYS_Point& other) const;
    // Each coordinate divided (toward zero); (a + b) / 2 is the midpoint. Division by 0 gives the point.
    SYS_Point operator/(int32_t divisor) const;
    // Scales both coordinates in place, rounding half away from zero and saturating at 32 bits.
    void Scale(double factor);
    double ScalarProduct(const SYS_Point& other) const;
    double VectorProduct(const SYS_Point& other) const; // x1*y2 - y1*x2
};

struct SYS_DoublePoint {
    double x = 0.0;
    double y = 0.0;
};

struct SYS_Box {
    int32_t x0 = kSysNoCoord;
    int32_t y0 = kSysNoCoord;
    int32_t x1 = -kSysNoCoord;
    int32_t y1 = -kSysNoCoord;

    SYS_Box() = default;
    SYS_Box(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) : x0(minX), y0(minY), x1(maxX), y1(maxY) {}

    bool operator==(const SYS_Box& other) const;
    bool IsEmpty() const { return x0 > x1 || y0 > y1; }
    void SetEmpty() { *this = SYS_Box(); }
    void Combine(const SYS_Box& other); // union; an empty box adds nothing
    void Expand(int32_t distance);      // every side moved out by distance (in by a negative one)
    void Increase(int32_t x, int32_t y); // grown to hold the point
    void Increase(const SYS_Point& point) { Increase(point.x, point.y); }
    bool Contains(const SYS_Point& point) const;
    bool Overlaps(const SYS_Box& other) const; // a shared edge counts
};

struct SYS_Circle {
    SYS_Point center;
    int32_t radius = 0;
};

struct SYS_Segment {
    SYS_Point start;
    SYS_Point end;
};

// A segment's ends and the circle it runs on; the radius is signed: positive counter-clockwise.
struct SYS_Arc {
    SYS_Point start;
    SYS_Point end;
    SYS_Point center;
    int32_t radius = 0;

    void Initiate() { *this = SYS_Arc(); }
};

struct SYS_Location {
    int32_t x = 0;
    int32_t y = 0;
    int32_t angle = 0;
};

// Placement of a text or symbol: reference point, rotation in degrees (counter-clockwise) and mirror.
struct SYS_Position {
    SYS_Point origin;
    double angle = 0.0;
    int32_t mirror = 0;
};

enum SYS_HorJust : int32_t { SYS_HJ_LEFT = 0, SYS_HJ_CENTER = 1, SYS_HJ_RIGHT = 2 };
enum SYS_VertJust : int32_t { SYS_VJ_BOTTOM = 0, SYS_VJ_CENTER = 1, SYS_VJ_TOP = 2 };
enum SYS_EndType : int32_t { SYS_END_ROUND = 0, SYS_END_SQUARE = 1, SYS_END_FLAT = 2 };
enum SYS_SegType : int32_t { SYS_SEG_LINE = 0, SYS_SEG_ARC = 1 };

// Affine transform p' = (a*x + b*y + tx, c*x + d*y + ty), results rounded half away from zero.
class SYS_Transform {
public:
    SYS_Transform() = default; // identity
    // Rotation by angle degrees about the origin point, then (mirror flag 1) mirrored in x about it.
    SYS_Transform(const SYS_Point& origin, double angle, int32_t mirror);
    // Placement of a position scaled by (scaleX, scaleY) around the position's origin.
    SYS_Transform(const SYS_Position& position, double scaleX, double scaleY, int32_t flags);

    void SetRotate(const SYS_Point& centre, double cosine, double sine);
    SYS_Point Transform(const SYS_Point& point) const;
    SYS_Point operator+(const SYS_Point& point) const { return Transform(point); }
    void Convert(SYS_Point& point) const { point = Transform(point); }
    void Convert(int32_t& length) const; // scaled by the transform's linear scale; the sign stays
    int GetMirror() const { return a_ * d_ - b_ * c_ < 0 ? 1 : 0; }

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0, d_ = 1.0, tx_ = 0.0, ty_ = 0.0;
};

// Rounds half away from zero, saturating at the 32-bit range.
int32_t Sys_RoundToInt32(double value);
