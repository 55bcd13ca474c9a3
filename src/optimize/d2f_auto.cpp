// Draws to flash, automatic: the tile walk over the shown layers, the groups of touching small
// objects, and their recognition and conversion.
#include <algorithm>
#include <unordered_set>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/os/svc_table.h"
#include "optimize/d2f_shape.h"

namespace d2f {
namespace {

constexpr int kMsgAuto = 637;
constexpr int kMsgCaption = 1;
constexpr int kMsgInvalid = 4;
constexpr int32_t kMaskTop = 11;
constexpr int32_t kMaskBottom = 12;

// The smallest tolerance above 0 the run takes: 5,000 units in a metric workspace, else 6,350.
int32_t smallestTolerance(Workspace* w) { return Units_CurrentUnit(w) == kUnitsMm ? 5000 : 6350; }

bool validParameters(Workspace* w, const D2fAutoParams& p)
{
    return p.minWidth > 0 && p.minWidth < p.maxWidth && p.maxWidth > 0 && p.maxHeight > 0 &&
           (p.tolerance == 0 || p.tolerance >= smallestTolerance(w));
}

Box clipped(const Box& a, const Box& b)
{
    return Box{std::max(a.xmin, b.xmin), std::min(a.ymax, b.ymax), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin)};
}

const void* keyOf(const D2fObj& o) { return o.item ? static_cast<const void*>(o.item) : static_cast<const void*>(o.node); }

// The walk of one layer without guide.
class LayerWalk {
public:
    LayerWalk(Workspace* w, const D2fAutoParams& p, Layer* layer, const Box& picked)
        : w_(w), p_(p), layer_(layer), picked_(picked), filter_(p.filter), everything_("")
    {
    }

    // Flashes made, or -1 when the run must end.
    int run()
    {
        reload();
        if (candidates_->empty())
            return 0;
        const Box extents = candidates_->extents();
        if (!meets(extents, picked_))
            return 0;
        window_ = clipped(picked_, extents);
        const int64_t tileW = 3 * int64_t{p_.maxWidth}, tileH = 3 * int64_t{p_.maxHeight};
        int made = 0;
        for (int64_t y = window_.ymin; y <= window_.ymax; y += tileH)
            for (int64_t x = window_.xmin; x <= window_.xmax; x += tileW) {
                const Box tile{static_cast<int32_t>(x), static_cast<int32_t>(std::min<int64_t>(y + tileH - 1, window_.ymax)),
                               static_cast<int32_t>(std::min<int64_t>(x + tileW - 1, window_.xmax)), static_cast<int32_t>(y)};
                const int r = walkTile(tile);
                if (r < 0)
                    return -1;
                made += r;
            }
        return made;
    }

private:
    void reload()
    {
        candidates_ = std::make_unique<LayerObjects>(w_, layer_, filter_, !p_.excludeFlashes);
        all_ = std::make_unique<LayerObjects>(w_, layer_, everything_, true);
    }

    bool tooLarge(const Box& e) const
    {
        return int64_t{e.xmax} - e.xmin > int64_t{p_.maxWidth} + p_.tolerance - 1 ||
               int64_t{e.ymax} - e.ymin > int64_t{p_.maxHeight} + p_.tolerance - 1;
    }

    void collect(const Box& box, std::vector<int32_t>* out) const
    {
        std::vector<int32_t> found;
        candidates_->query(box, false, &found);
        out->clear();
        for (int32_t i : found) {
            const D2fObj& o = candidates_->at(i);
            if (!processed_.count(keyOf(o)) && !tooLarge(o.ext))
                out->push_back(i);
        }
    }

    int walkTile(const Box& tile)
    {
        int made = 0;
        std::vector<int32_t> candidates;
        collect(tile, &candidates);
        for (size_t k = 0; k < candidates.size(); ++k) {
            const D2fObj seed = candidates_->at(candidates[k]);
            if (processed_.count(keyOf(seed)))
                continue;
            std::vector<D2fObj> group = grow(seed);
            D2fDefinition def;
            Shape shape(w_, p_, window_, all_.get());
            const int r = shape.recognise(&group, &def);
            if (r == kStop)
                return -1;
            if (r != kGoOn)
                continue;
            const int converted = convert(group, def);
            if (converted < 0)
                return -1;
            made += converted;
            // The layer changed: its objects are read again, and the tile's candidates with them.
            reload();
            collect(tile, &candidates);
            k = static_cast<size_t>(-1);
        }
        return made;
    }

    std::vector<D2fObj> grow(const D2fObj& seed)
    {
        std::vector<D2fObj> group{seed};
        Box u = seed.ext;
        const Box around{static_cast<int32_t>(int64_t{seed.ext.xmax} - p_.maxWidth),
                         static_cast<int32_t>(int64_t{seed.ext.ymin} + p_.maxHeight),
                         static_cast<int32_t>(int64_t{seed.ext.xmin} + p_.maxWidth),
                         static_cast<int32_t>(int64_t{seed.ext.ymax} - p_.maxHeight)};
        std::vector<int32_t> near;
        collect(around, &near);
        std::vector<D2fObj> waiting;
        for (int32_t i : near)
            if (keyOf(candidates_->at(i)) != keyOf(seed))
                waiting.push_back(candidates_->at(i));
        for (bool added = true; added && !waiting.empty();) {
            added = false;
            std::vector<D2fObj> next;
            for (const D2fObj& n : waiting) {
                Box wider = u;
                unite(&wider, n.ext);
                if (tooLarge(wider))
                    continue; // dropped
                bool joins = false;
                for (const D2fObj& m : group)
                    if ((joins = touches(w_, m, n, p_.tolerance)))
                        break;
                if (joins) {
                    group.push_back(n);
                    u = wider;
                    added = true;
                } else {
                    next.push_back(n);
                }
            }
            waiting.swap(next);
        }
        for (const D2fObj& m : group)
            processed_.insert(keyOf(m));
        return group;
    }

    int convert(const std::vector<D2fObj>& group, const D2fDefinition& def)
    {
        D2fSearch s;
        s.area = window_;
        s.tolerance = p_.tolerance;
        s.rotated = 1;
        s.excludeSingleFlash = 1;
        s.excludeFlashes = p_.excludeFlashes;
        s.filter = D2f_State(w_)->options.filter;
        return D2f_SearchConvert(w_, group.data(), static_cast<int>(group.size()), def, s);
    }

    Workspace* w_;
    const D2fAutoParams& p_;
    Layer* layer_;
    Box picked_;
    Box window_{};
    DcodeFilter filter_;
    DcodeFilter everything_;
    std::unique_ptr<LayerObjects> candidates_;
    std::unique_ptr<LayerObjects> all_;
    std::unordered_set<const void*> processed_;
};

} // namespace
} // namespace d2f

int D2f_AutoRun(Workspace* w, Box window)
{
    D2fWsState* s = D2f_State(w);
    if (!s)
        return -1;
    const D2fAutoParams p = s->autoParams;
    if (!d2f::validParameters(w, p)) {
        Ui_MessageBoxFlags(w, Msg_GetText(d2f::kMsgAuto, d2f::kMsgInvalid), Msg_GetText(d2f::kMsgAuto, d2f::kMsgCaption),
                           kMbOk | kMbIconExclamation);
        return -1;
    }
    // The solder-mask layers first, then the others, each in list order.
    std::vector<Layer*> order;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (l->type == d2f::kMaskTop || l->type == d2f::kMaskBottom)
            order.push_back(l);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (l->type != d2f::kMaskTop && l->type != d2f::kMaskBottom)
            order.push_back(l);
    // STAND-IN: the mask-guided walk (copper under the solder-mask openings) and the drill-guided
    // walk (pads, donuts and thermals at the drill hits of internal layers) are not built; a layer
    // they would guide is walked without guide, and the run says so.
    bool guided = false;
    for (Layer* l : order)
        guided = guided || ((p.guides & 1) && l->type == 0) || ((p.guides & 2) && l->type == 3) ||
                 ((p.guides & 4) && (l->type == 1 || l->type == 2 || l->type == 14));
    if (guided)
        Svc_StandIn("draws to flash: the mask- and drill-guided walks are not built; the layers are walked without guide");
    int made = 0;
    for (Layer* l : order) {
        d2f::LayerWalk walk(w, p, l, window);
        const int r = walk.run();
        if (r < 0)
            break;
        made += r;
    }
    return made;
}
