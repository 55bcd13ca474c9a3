#pragma once
// What the draws-to-flash files share: the objects of a layer with a bucket index, pictures of
// object sets, and the D-code filter.
#include <cstdint>
#include <memory>
#include <vector>

#include "optimize/d2f.h"
#include "raster/ras_mask.h"

struct ApertureMask;
struct SelItem;

namespace d2f {

// The D-code switches of a filter text by table index; apertures outside the table pass.
class DcodeFilter {
public:
    explicit DcodeFilter(const std::string& text);
    bool accepts(int32_t aperture) const
    {
        return all_ || aperture < 0 || aperture >= static_cast<int32_t>(on_.size()) || on_[static_cast<size_t>(aperture)];
    }

private:
    bool all_ = true;
    std::vector<uint8_t> on_;
};

// The objects of one layer that pass a filter, with a grid of buckets over their union for box
// queries. Objects deleted through the index are flagged gone and never answered again.
class LayerObjects {
public:
    LayerObjects(Workspace* w, Layer* layer, const DcodeFilter& filter, bool withFlashes, bool withObjects = true);
    Layer* layer() const { return layer_; }
    int32_t size() const { return static_cast<int32_t>(objs_.size()); }
    const D2fObj& at(int32_t i) const { return objs_[static_cast<size_t>(i)]; }
    bool gone(int32_t i) const { return gone_[static_cast<size_t>(i)] != 0; }
    bool empty() const { return objs_.empty(); }
    int32_t itemCount() const { return items_; }
    int32_t nodeCount() const { return static_cast<int32_t>(objs_.size()) - items_; }
    Box extents() const { return extents_; }
    // Indices of the live objects whose extents lie inside the box (edges included), or, with
    // crossing, meet it; in layer order (items first, then flashes).
    void query(Box box, bool crossing, std::vector<int32_t>* out) const;

private:
    int32_t bucketOf(int32_t v, int32_t origin) const;
    Layer* layer_;
    std::vector<D2fObj> objs_;
    std::vector<uint8_t> gone_;
    int32_t items_ = 0;
    Box extents_{};
    int32_t cell_ = 1;
    int32_t columns_ = 1, rows_ = 1;
    std::vector<std::vector<int32_t>> buckets_;
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;
};

// Box measures in pixels of the object grid: max - min + 1.
inline int32_t widthOf(const Box& b) { return static_cast<int32_t>(int64_t{b.xmax} - b.xmin + 1); }
inline int32_t heightOf(const Box& b) { return static_cast<int32_t>(int64_t{b.ymax} - b.ymin + 1); }
inline int32_t centreX(const Box& b) { return static_cast<int32_t>((int64_t{b.xmin} + b.xmax) / 2); }
inline int32_t centreY(const Box& b) { return static_cast<int32_t>((int64_t{b.ymin} + b.ymax) / 2); }

// A bitmap owned here.
struct BitmapDeleter {
    void operator()(RasterBitmap* b) const;
};
using Bitmap = std::unique_ptr<RasterBitmap, BitmapDeleter>;
Bitmap newSquare(int32_t pixel, int32_t side);
Bitmap newRect(int32_t pixel, int32_t width, int32_t height);

// An aperture made here (not in the D-code table).
struct ApertureDeleter {
    void operator()(Aperture* a) const;
};
using OwnedAperture = std::unique_ptr<Aperture, ApertureDeleter>;

// Aperture masks cached for one run.
class Masks {
public:
    Masks() = default;
    Masks(const Masks&) = delete;
    Masks& operator=(const Masks&) = delete;
    ~Masks();
    ApertureMask** list() { return &list_; }

private:
    ApertureMask* list_ = nullptr;
};

// Paints the object into the bitmap (value 1).
void paint(Workspace* w, const D2fObj& o, RasterBitmap* b, Masks& masks);

// True when the bitmap holds a solid block of n x n set pixels (n <= 0 counts any set pixel).
bool holdsBlock(const RasterBitmap* b, int32_t n);

// The pixel size of a pattern: a quarter of the tolerance, or min(W, H) / 100 for tolerance 0;
// at least 1.
int32_t patternPixel(int32_t tolerance, int32_t w, int32_t h);

// A new selection entry of the object (the caller releases it).
SelItem* selItemOf(const D2fObj& o);

// The aperture of an object's pen (a line, an arc) or flash; null for others.
const Aperture* apertureOf(Workspace* w, const D2fObj& o);

} // namespace d2f
