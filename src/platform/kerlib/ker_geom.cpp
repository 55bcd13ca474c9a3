/*
 * Integer points and boxes, and the affine transforms that map them. Point arithmetic is done in
 * 64 bits and wraps to 32, while results computed in double are rounded and clamped by
 * Sys_RoundToInt32. A transform keeps a 2x2 matrix and an offset in double, so rounding happens
 * once per mapped point.
 */
#include "platform/kerlib/ker_geom.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
int32_t wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

int32_t Sys_RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Halves go away from zero, so opposite values round to opposite results: 2.5 gives 3 and -2.5
    // gives -3.
    double rounded = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    // The range is checked before the cast, which is undefined for a double outside int32_t.
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

SYS_Point SYS_Point::operator+(const SYS_Point& other) const
{
    return {wrap(int64_t(x) + other.x), wrap(int64_t(y) + other.y)};
}

SYS_Point SYS_Point::operator-(const SYS_Point& other) const
{
    return {wrap(int64_t(x) - other.x), wrap(int64_t(y) - other.y)};
}

SYS_Point SYS_Point::operator/(int32_t divisor) const
{
    if (divisor == 0)
        return *this;
    // Division truncates towards zero, so -7 / 2 is -3. In 64 bits, INT32_MIN / -1 does not
    // overflow; it wraps back to INT32_MIN.
    return {wrap(int64_t(x) / divisor), wrap(int64_t(y) / divisor)};
}

void SYS_Point::Scale(double factor)
{
    x = Sys_RoundToInt32(x * factor);
    y = Sys_RoundToInt32(y * factor);
}

double SYS_Point::ScalarProduct(const SYS_Point& other) const
{
    return double(x) * other.x + double(y) * other.y;
}

// Positive when other lies counter-clockwise from this vector with y pointing up: (1,0) and (0,1)
// give 1.
double SYS_Point::VectorProduct(const SYS_Point& other) const
{
    return double(x) * other.y - double(y) * other.x;
}

bool SYS_Box::operator==(const SYS_Box& other) const
{
    return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
}

void SYS_Box::Combine(const SYS_Box& other)
{
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

// A negative distance shrinks the box.
void SYS_Box::Expand(int32_t distance)
{
    x0 = wrap(int64_t(x0) - distance);
    y0 = wrap(int64_t(y0) - distance);
    x1 = wrap(int64_t(x1) + distance);
    y1 = wrap(int64_t(y1) + distance);
}

void SYS_Box::Increase(int32_t x, int32_t y)
{
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

bool SYS_Box::Contains(const SYS_Point& point) const
{
    return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
}

bool SYS_Box::Overlaps(const SYS_Box& other) const
{
    // Edges are inclusive, so boxes spanning x 0..10 and 10..20 overlap when their y ranges meet.
    return !IsEmpty() && !other.IsEmpty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
}

SYS_Transform::SYS_Transform(const SYS_Point& origin, double angle, int32_t mirror)
{
    double radians = angle * kPi / 180.0;
    SetRotate(origin, std::cos(radians), std::sin(radians));
    if (mirror) {
        // x' = 2*ox - x applied after the rotation: negate the first row about the origin.
        a_ = -a_;
        b_ = -b_;
        tx_ = 2.0 * origin.x - tx_;
    }
}

SYS_Transform::SYS_Transform(const SYS_Position& position, double scaleX, double scaleY, int32_t flags)
{
    double radians = position.angle * kPi / 180.0;
    double cs = std::cos(radians), sn = std::sin(radians);
    // The sign goes into the x scale, so this mirroring acts before the rotation, unlike in the
    // constructor above. At 90 degrees with unit scales, (1,0) goes to (0,-1) from the origin.
    double sx = (position.mirror || (flags & 1)) ? -scaleX : scaleX;
    a_ = cs * sx;
    b_ = -sn * scaleY;
    c_ = sn * sx;
    d_ = cs * scaleY;
    tx_ = position.origin.x;
    ty_ = position.origin.y;
}

void SYS_Transform::SetRotate(const SYS_Point& centre, double cosine, double sine)
{
    a_ = cosine;
    b_ = -sine;
    c_ = sine;
    d_ = cosine;
    // The offset keeps the centre fixed: at 90 degrees about (10,0) it is (10,-10), which maps
    // (10,0) to itself.
    tx_ = centre.x - cosine * centre.x + sine * centre.y;
    ty_ = centre.y - sine * centre.x - cosine * centre.y;
}

SYS_Point SYS_Transform::Transform(const SYS_Point& point) const
{
    return {Sys_RoundToInt32(a_ * point.x + b_ * point.y + tx_), Sys_RoundToInt32(c_ * point.x + d_ * point.y + ty_)};
}

void SYS_Transform::Convert(int32_t& length) const
{
    // The root of the area factor gives one scale for every direction: scales 2 and 8 multiply a
    // length by 4. Mirroring only flips the determinant's sign, which fabs removes.
    double scale = std::sqrt(std::fabs(a_ * d_ - b_ * c_));
    length = Sys_RoundToInt32(length * scale);
}
