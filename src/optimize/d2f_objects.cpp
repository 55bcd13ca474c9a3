// The objects of a layer, their extents and pictures, and the D-code filter.
#include <algorithm>
#include <cmath>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_range.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "model/workspace.h"
#include "optimize/d2f_internal.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_draw.h"

// Collects the drawn items and flashes of one layer into a flat list with their extents and
// answers box queries over it through a uniform grid of buckets. LayerObjects keeps an object only
// when its aperture passes the DcodeFilter and D2f_Extents can give it a box. The object list, the
// gone_ flags and the seen_ stamps run in parallel, so one index addresses all three, and the
// buckets store these indices. The remaining helpers turn the same D2fObj into a picture, a
// selection entry or a pen aperture, looking at its item before its node.
D2fWsState* D2f_State(Workspace* w)
{
    return WsRecord<D2fWsState>(w, kWsSlotDrawsToFlash);
}

bool D2f_Extents(Workspace* w, D2fObj* obj)
{
    if (obj->item) {
        const int kind = Item_GetKind(obj->item);
        // Only these five kinds take part; a false answer for another kind, such as text, keeps
        // the object out of LayerObjects.
        if (kind != kItemLine && kind != kItemRect && kind != kItemCircle && kind != kItemArc && kind != kItemPolygon)
            return false;
        Item_Extents(&obj->ext, w, obj->item);
        return true;
    }
    if (!obj->node)
        return false;
    // The box starts as the bare position of the flash, because the next call adds the aperture's
    // extents to the box it is given.
    obj->ext = Box{obj->node->x, obj->node->y, obj->node->x, obj->node->y};
    Item_AddApertureExtentsAt(w, obj->node->aperture, &obj->ext);
    return true;
}

int32_t D2f_NormaliseTolerance(int32_t tolerance)
{
    // Zero and negative values become 0, which patternPixel treats as a case of its own. Positive
    // values have a floor: 1200 becomes 5000 and 7000 stays.
    if (tolerance <= 0)
        return 0;
    return tolerance < 5000 ? 5000 : tolerance;
}

namespace d2f {

DcodeFilter::DcodeFilter(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // A blank text or "0" leaves all_ true and on_ empty, so every aperture passes. Only leading
    // blanks are skipped, so a "0" followed by a blank goes to the range parser.
    if (first == std::string::npos || text.substr(first) == "0")
        return;
    on_.assign(kDcodeCapacity, 1);
    all_ = Model_ParseRangeText(on_.data(), kDcodeCapacity, true, text.c_str()) != 0;
}

namespace {

constexpr int32_t kBucketsPerSide = 256;

bool passes(const DcodeFilter& filter, int32_t aperture) { return filter.accepts(aperture); }

} // namespace

LayerObjects::LayerObjects(Workspace* w, Layer* layer, const DcodeFilter& filter, bool withFlashes, bool withObjects)
    : layer_(layer)
{
    if (withObjects && layer && layer->itemRefs)
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
            D2fObj o;
            o.item = r->item;
            if (!o.item || !passes(filter, o.item->aperture) || !D2f_Extents(w, &o))
                continue;
            objs_.push_back(o);
        }
    // Indices below items_ are items and those from items_ on are flashes; itemCount and nodeCount
    // rely on this order.
    items_ = static_cast<int32_t>(objs_.size());
    if (withFlashes && layer && layer->nodeRefs)
        for (NodeRef* r = layer->nodeRefs->head; r; r = r->next) {
            D2fObj o;
            o.node = r->node;
            if (!o.node || Node_IsDeleted(o.node) || !passes(filter, o.node->aperture) || !D2f_Extents(w, &o))
                continue;
            objs_.push_back(o);
        }
    gone_.assign(objs_.size(), 0);
    seen_.assign(objs_.size(), 0);
    // An empty index has no buckets, so query must return before it looks one up.
    if (objs_.empty())
        return;
    extents_ = objs_[0].ext;
    for (const D2fObj& o : objs_)
        Geom_BoxUnion(&extents_, &o.ext);
    const int64_t side = std::max(int64_t{widthOf(extents_)}, int64_t{heightOf(extents_)});
    // Adding 1 after the division keeps the grid to at most 256 columns and rows. A longest side
    // of 1000 gives cells of 1000 / 256 + 1 = 4 and 1000 / 4 + 1 = 251 buckets along it.
    cell_ = static_cast<int32_t>(std::max<int64_t>(1, side / kBucketsPerSide + 1));
    columns_ = static_cast<int32_t>(widthOf(extents_) / cell_ + 1);
    rows_ = static_cast<int32_t>(heightOf(extents_) / cell_ + 1);
    buckets_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    for (int32_t i = 0; i < size(); ++i) {
        const Box& e = objs_[static_cast<size_t>(i)].ext;
        const int32_t c0 = bucketOf(e.xmin, extents_.xmin), c1 = bucketOf(e.xmax, extents_.xmin);
        const int32_t r0 = bucketOf(e.ymin, extents_.ymin), r1 = bucketOf(e.ymax, extents_.ymin);
        // An object is entered in every bucket its box touches, so a query can meet it several
        // times.
        for (int32_t r = std::min(r0, rows_ - 1); r <= std::min(r1, rows_ - 1); ++r)
            for (int32_t c = std::min(c0, columns_ - 1); c <= std::min(c1, columns_ - 1); ++c)
                buckets_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)].push_back(i);
    }
}

int32_t LayerObjects::bucketOf(int32_t v, int32_t origin) const
{
    // The difference is taken in 64 bits since two far apart coordinates can exceed 32. Values
    // before the origin fall into bucket 0; the upper end is clamped by the callers.
    const int64_t d = int64_t{v} - origin;
    return d < 0 ? 0 : static_cast<int32_t>(d / cell_);
}

void LayerObjects::query(Box box, bool crossing, std::vector<int32_t>* out) const
{
    out->clear();
    if (objs_.empty() || !Geom_BoxesOverlap(box, extents_))
        return;
    // A new stamp makes all earlier marks stale without clearing them. When the counter wraps to 0
    // the marks are reset, or old ones would match again. This state changes inside a const
    // method, so queries on one index must not run at the same time.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const int32_t c0 = std::min(bucketOf(box.xmin, extents_.xmin), columns_ - 1);
    const int32_t c1 = std::min(bucketOf(box.xmax, extents_.xmin), columns_ - 1);
    const int32_t r0 = std::min(bucketOf(box.ymin, extents_.ymin), rows_ - 1);
    const int32_t r1 = std::min(bucketOf(box.ymax, extents_.ymin), rows_ - 1);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t i : buckets_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]) {
                const size_t k = static_cast<size_t>(i);
                if (seen_[k] == stamp_ || gone_[k])
                    continue;
                // Marked before the box test, so an object that fails it is not tested again from
                // the next bucket.
                seen_[k] = stamp_;
                const Box& e = objs_[k].ext;
                if (crossing ? Geom_BoxesOverlap(e, box) : Geom_BoxContains(box, e))
                    out->push_back(i);
            }
    // Buckets are walked row by row; sorting the indices restores layer order.
    std::sort(out->begin(), out->end());
}

void BitmapDeleter::operator()(RasterBitmap* b) const { Ras_FreeBitmap(&b); }

Bitmap newSquare(int32_t pixel, int32_t side) { return newRect(pixel, side, side); }

Bitmap newRect(int32_t pixel, int32_t width, int32_t height)
{
    RasterBitmap* b = nullptr;
    // Sizes are raised to at least 1, and a failure gives an empty Bitmap that callers must test
    // for.
    if (Ras_NewBitmap(&b, std::max(pixel, 1), std::max(width, 1), std::max(height, 1)) != kRasOk)
        return Bitmap();
    return Bitmap(b);
}

void ApertureDeleter::operator()(Aperture* a) const { Ap_Delete(a); }

Masks::~Masks() { Ras_FreeApertureMaskList(&list_); }

void paint(Workspace* w, const D2fObj& o, RasterBitmap* b, Masks& masks)
{
    if (o.item)
        Ras_DrawItem(w, o.item, b, 0, 0, masks.list(), 1);
    else if (o.node)
        Ras_DrawNode(w, o.node, b, masks.list(), 1);
}

bool holdsBlock(const RasterBitmap* b, int32_t n)
{
    RasPoint at{};
    // A limit of 0 or 1 needs no block search: a single set pixel is enough.
    if (n <= 1)
        return Ras_FindFirstSet(b, &at) != 0;
    return Ras_FindBlock(b, n, n, &at) != 0;
}

int32_t patternPixel(int32_t tolerance, int32_t w, int32_t h)
{
    // Tolerance 5000 gives 1250; tolerance 0 with a 30000 x 50000 box gives 300, and with a 60 x
    // 80 box 0, raised to 1.
    const int32_t p = tolerance > 0 ? tolerance / 4 : std::min(w, h) / 100;
    return std::max(p, 1);
}

SelItem* selItemOf(const D2fObj& o)
{
    return o.item ? SelList_NewItem(1, nullptr, o.item, nullptr, nullptr) : SelList_NewItem(kSelNode, o.node, nullptr, nullptr, nullptr);
}

const Aperture* apertureOf(Workspace* w, const D2fObj& o)
{
    const int32_t index = o.item ? o.item->aperture : o.node ? o.node->aperture : -1;
    return index < 0 ? nullptr : Dcode_GetAperture(Dcode_TableOf(w), index);
}

} // namespace d2f
