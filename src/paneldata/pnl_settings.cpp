// The panel parameters record and its layout derivations.
#include "paneldata/pnl_settings.h"

#include <cstdint>

namespace {

// 50 mils: the smallest image the copy counts allow for, and the unit of the maximum copy counts.
constexpr int32_t kMinImage = 635000;
// A coordinate at or beyond this puts the panel's centre at the origin.
constexpr int32_t kCentredFrom = 715000000;
// ComputeCopies raises a small image to kMinImage and tries again; a second pass that still finds
// too many copies cannot change (offset mode with a small pitch, an image narrower than the
// borders), so the counts are bounded to the maximum instead of looping.
constexpr int kCopyPasses = 2;

int32_t clampCount(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

double fractionalCopies(double room, double step)
{
    double f = step != 0.0 ? room / step + 1.0 : 0.0;
    return f > 0.0 ? f : 1.0;
}

int32_t truncCount(double value)
{
    return value >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(value);
}

} // namespace

PanelSettings::PanelSettings(const PanelSettings& other) { *this = other; }

PanelSettings& PanelSettings::operator=(const PanelSettings& other)
{
    if (this == &other)
        return *this;
    const double fx = copiesFracX, fy = copiesFracY;
    const uint8_t keepFitsX = fitsX, keepFitsY = fitsY;
    // Member-wise copy of every field, then the computation results of this record restored.
    width = other.width, height = other.height, border = other.border, separateBorders = other.separateBorders;
    left = other.left, right = other.right, top = other.top, bottom = other.bottom;
    minSpacingX = other.minSpacingX, minSpacingY = other.minSpacingY, manualImages = other.manualImages;
    rotation = other.rotation, spacingX = other.spacingX, spacingY = other.spacingY;
    spaceBetween = other.spaceBetween, copiesX = other.copiesX, copiesY = other.copiesY;
    computeCopies = other.computeCopies, setupDone = other.setupDone, defaultsDone = other.defaultsDone;
    designBox = other.designBox, designWidth = other.designWidth, designHeight = other.designHeight;
    imageBox = other.imageBox, imageWidth = other.imageWidth, imageHeight = other.imageHeight;
    copiesFracX = fx, copiesFracY = fy, fitsX = keepFitsX, fitsY = keepFitsY;
    return *this;
}

void PanelSettings::CopySetup(PanelSettings* dst, const PanelSettings* src)
{
    if (!dst || !src)
        return;
    dst->width = src->width, dst->height = src->height, dst->border = src->border;
    dst->separateBorders = src->separateBorders;
    dst->left = src->left, dst->right = src->right, dst->top = src->top, dst->bottom = src->bottom;
    dst->minSpacingX = src->minSpacingX, dst->minSpacingY = src->minSpacingY;
}

void PanelSettings::SetCopies(int32_t nx, int32_t ny)
{
    copiesX = nx, copiesY = ny;
    copiesFracX = nx, copiesFracY = ny;
}

Box PanelSettings::BorderRect() const
{
    return separateBorders ? Box{left, top, right, bottom} : Box{border, border, border, border};
}

PanelPair PanelSettings::BorderSums() const
{
    Box b = BorderRect();
    return {clampCount(int64_t{b.xmin} + b.xmax), clampCount(int64_t{b.ymax} + b.ymin)};
}

Box PanelSettings::Outline() const
{
    if (width < kCentredFrom && height < kCentredFrom)
        return Box{0, height, width, 0};
    return Box{-(width / 2), height / 2, width / 2, -(height / 2)};
}

Box PanelSettings::UsableArea() const
{
    Box o = Outline(), b = BorderRect();
    return Box{clampCount(int64_t{o.xmin} + b.xmin), clampCount(int64_t{o.ymax} - b.ymax),
               clampCount(int64_t{o.xmax} - b.xmax), clampCount(int64_t{o.ymin} + b.ymin)};
}

PanelPair PanelSettings::ImageSize() const
{
    return rotation % 2 == 0 ? PanelPair{imageWidth, imageHeight} : PanelPair{imageHeight, imageWidth};
}

PanelPair PanelSettings::MaxCopies() const
{
    PanelPair bs = BorderSums();
    return {clampCount((int64_t{width} - 2 * int64_t{bs.x}) / kMinImage + 1),
            clampCount((int64_t{height} - 2 * int64_t{bs.y}) / kMinImage + 1)};
}

PanelPair PanelSettings::ImageStep() const
{
    if (!spaceBetween)
        return {spacingX, spacingY};
    PanelPair img = ImageSize();
    return {clampCount(int64_t{spacingX} + img.x), clampCount(int64_t{spacingY} + img.y)};
}

PanelPair PanelSettings::FirstImageOrigin() const
{
    PanelPair st = ImageStep(), img = ImageSize();
    Box ua = UsableArea();
    int64_t x = ua.xmin + (int64_t{ua.xmax} - ua.xmin - (int64_t{copiesX} - 1) * st.x - img.x) / 2;
    int64_t y = ua.ymin + (int64_t{ua.ymax} - ua.ymin - (int64_t{copiesY} - 1) * st.y - img.y) / 2;
    return {clampCount(x), clampCount(y)};
}

void PanelSettings::ComputeCopies()
{
    PanelPair img = ImageSize(), bs = BorderSums(), max = MaxCopies();
    int32_t nx = 1, ny = 1;
    double fx = 0.0, fy = 0.0;
    copiesFracX = copiesFracY = 0.0;
    fitsX = fitsY = 1;
    for (int pass = 0;; ++pass) {
        double ax = static_cast<double>(width) - (static_cast<double>(bs.x) + img.x);
        double ay = static_cast<double>(height) - (static_cast<double>(bs.y) + img.y);
        if (ax < 0.0)
            ax = 0.0, fitsX = 0;
        if (ay < 0.0)
            ay = 0.0, fitsY = 0;
        double stx = spaceBetween ? static_cast<double>(img.x) + spacingX : spacingX;
        double sty = spaceBetween ? static_cast<double>(img.y) + spacingY : spacingY;
        fx = fractionalCopies(ax, stx);
        fy = fractionalCopies(ay, sty);
        nx = truncCount(fx);
        ny = truncCount(fy);
        if (nx > max.x && img.x < kMinImage)
            img.x = kMinImage;
        if (ny > max.y && img.y < kMinImage)
            img.y = kMinImage;
        if (nx <= max.x && ny <= max.y)
            break;
        if (pass + 1 >= kCopyPasses) {
            if (nx > max.x)
                nx = max.x > 0 ? max.x : 1, fx = nx;
            if (ny > max.y)
                ny = max.y > 0 ? max.y : 1, fy = ny;
            break;
        }
    }
    copiesFracX = fx, copiesFracY = fy;
    copiesX = nx, copiesY = ny;
}

void PanelSettings::ComputeSpacing()
{
    PanelPair img = ImageSize(), bs = BorderSums(), max = MaxCopies();
    if (copiesX > max.x)
        copiesX = max.x - 1, copiesFracX = copiesX;
    if (copiesY > max.y)
        copiesY = max.y - 1, copiesFracY = copiesY;
    int64_t gx = int64_t{width} - int64_t{copiesX} * img.x - bs.x;
    if (copiesX > 1)
        gx /= copiesX - 1;
    int64_t gy = int64_t{height} - int64_t{copiesY} * img.y - bs.y;
    if (copiesY > 1)
        gy /= copiesY - 1;
    if (spaceBetween) {
        spacingX = clampCount(gx), spacingY = clampCount(gy);
    } else {
        spacingX = clampCount(img.x + gx), spacingY = clampCount(img.y + gy);
    }
}

void PanelSettings::Recompute()
{
    fitsX = fitsY = 1;
    if (computeCopies)
        ComputeCopies();
    else
        ComputeSpacing();
}

void PanelSettings::InitDefaults()
{
    if (defaultsDone)
        return;
    spacingX = minSpacingX, spacingY = minSpacingY;
    defaultsDone = 1, spaceBetween = 1, computeCopies = 1, rotation = 1;
    Recompute();
    if (fitsX && fitsY) {
        double p90 = copiesFracX * copiesFracY;
        rotation = 0;
        Recompute();
        if (fitsX && fitsY && copiesFracX * copiesFracY >= p90)
            return;
        rotation = 1;
        Recompute();
        return;
    }
    rotation = 0;
    Recompute();
}

PanelPair Pnl_StepPageMaxCopies(const PanelSettings* s)
{
    if (!s)
        return {1, 1};
    PanelPair img = s->ImageSize();
    Box ua = s->UsableArea();
    int64_t w = img.x > 0 ? img.x : kMinImage, h = img.y > 0 ? img.y : kMinImage;
    int64_t mx = (int64_t{ua.xmax} - ua.xmin) / w + 1, my = (int64_t{ua.ymax} - ua.ymin) / h + 1;
    return {clampCount(mx > 1 ? mx : 1), clampCount(my > 1 ? my : 1)};
}
