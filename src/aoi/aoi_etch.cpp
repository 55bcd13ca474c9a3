// Growing and shrinking a frame picture by the etch compensation.
#include "aoi/aoi_etch.h"

#include <cmath>
#include <vector>

#include "display/disp_render.h"

namespace {

// The pixels as bytes, 1 where the picture is `value`.
std::vector<uint8_t> unpack(const RenderBits& p, bool value)
{
    std::vector<uint8_t> a(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int32_t y = 0; y < p.height; y++)
        for (int32_t x = 0; x < p.width; x++)
            a[static_cast<size_t>(y) * p.width + x] = p.imaged(x, y) == value ? 1 : 0;
    return a;
}

// Each row's pixels set where a set pixel lies at most k columns away.
std::vector<uint8_t> widen(const std::vector<uint8_t>& a, int32_t width, int32_t height, int32_t k)
{
    std::vector<uint8_t> out(a.size());
    std::vector<int32_t> sum(static_cast<size_t>(width) + 1);
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* row = a.data() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; x++)
            sum[x + 1] = sum[x] + row[x];
        for (int32_t x = 0; x < width; x++) {
            const int32_t lo = x - k < 0 ? 0 : x - k, hi = x + k + 1 > width ? width : x + k + 1;
            out[static_cast<size_t>(y) * width + x] = sum[hi] - sum[lo] > 0 ? 1 : 0;
        }
    }
    return out;
}

} // namespace

void AoiImg_Etch(RenderBits* p, double distance)
{
    const double r = std::fabs(distance);
    const int32_t reach = static_cast<int32_t>(std::floor(r));
    if (!p || reach < 1 || p->width <= 0 || p->height <= 0)
        return;
    // Shrinking the imaged area is growing the bare one.
    const bool grow = distance > 0;
    const std::vector<uint8_t> a = unpack(*p, grow);
    std::vector<std::vector<uint8_t>> widened(static_cast<size_t>(reach) + 1);
    std::vector<int32_t> halfWidth(static_cast<size_t>(reach) + 1);
    for (int32_t dy = 0; dy <= reach; dy++) {
        halfWidth[dy] = static_cast<int32_t>(std::floor(std::sqrt(r * r - static_cast<double>(dy) * dy)));
        if (widened[halfWidth[dy]].empty())
            widened[halfWidth[dy]] = widen(a, p->width, p->height, halfWidth[dy]);
    }
    for (int32_t y = 0; y < p->height; y++)
        for (int32_t x = 0; x < p->width; x++) {
            bool set = false;
            for (int32_t dy = -reach; dy <= reach && !set; dy++) {
                const int32_t yy = y + dy;
                if (yy >= 0 && yy < p->height)
                    set = widened[halfWidth[dy < 0 ? -dy : dy]][static_cast<size_t>(yy) * p->width + x] != 0;
            }
            uint8_t& byte = p->bits[static_cast<size_t>(y) * p->stride + x / 8];
            const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            byte = set == grow ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
        }
}

void AoiImg_Crop(RenderBits* p, int32_t margin)
{
    if (!p || margin <= 0 || p->width <= 2 * margin || p->height <= 2 * margin)
        return;
    RenderBits inner;
    inner.width = p->width - 2 * margin;
    inner.height = p->height - 2 * margin;
    inner.stride = (inner.width + 7) / 8;
    inner.bits.assign(static_cast<size_t>(inner.stride) * inner.height, 0);
    for (int32_t y = 0; y < inner.height; y++)
        for (int32_t x = 0; x < inner.width; x++)
            if (p->imaged(x + margin, y + margin))
                inner.bits[static_cast<size_t>(y) * inner.stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    *p = std::move(inner);
}
