// Draws to flash, automatic: the tile walk over the shown layers, the groups of touching small
// objects, and their recognition and conversion.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "apertures/ap_services.h"
#include "dispatch/app_ui.h"
#include "display/disp_rubber.h"
#include "display/disp_view.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "picking/cur_cursor.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "edit/edit_services.h"
#include "model/layer.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "picking/meas_clear.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "platform/os/svc_table.h"
#include "optimize/d2f_progress.h"
#include "optimize/d2f_shape.h"

namespace d2f {
namespace {

constexpr int kMsgAuto = 637;
constexpr int kMsgCaption = 1;
constexpr int kMsgInvalid = 4;
constexpr int32_t kMaskTop = 11;
constexpr int32_t kMaskBottom = 12;
// Copper objects nearer than this to each other are one group under a mask opening or at a hit.
constexpr int32_t kNear = 3175;

// The smallest tolerance above 0 the run takes: 5,000 units in a metric workspace, else 6,350.
int32_t smallestTolerance(Workspace* w) { return Units_CurrentUnit(w) == kUnitsMm ? 5000 : 6350; }

bool validParameters(Workspace* w, const D2fAutoParams& p)
{
    return p.minWidth > 0 && p.minWidth < p.maxWidth && p.maxWidth > 0 && p.maxHeight > 0 &&
           (p.tolerance == 0 || p.tolerance >= smallestTolerance(w));
}

const void* keyOf(const D2fObj& o) { return o.item ? static_cast<const void*>(o.item) : static_cast<const void*>(o.node); }

// A catalogue text of the run formatted with one or two layer labels.
std::string walkText(int number, const Layer* first, const Layer* second = nullptr)
{
    char a[96] = "", b[96] = "", text[300] = "";
    Layer_FormatLabel(first, a, sizeof a);
    if (second)
        Layer_FormatLabel(second, b, sizeof b);
    if ((second ? Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgAuto, number), a, b)
                : Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgAuto, number), a)) < 0)
        text[0] = '\0';
    return text;
}

// The status-line prompt of a walk; none while a macro plays.
void walkPrompt(Workspace* w, const std::string& text)
{
    if (w->interactive)
        Edit_Services().showPrompt(w, text.c_str());
}

// What the run keeps on the screen: the work window of the layer walked and the current tile,
// exclusive-or boxes (drawn again to take them off).
struct Outlines {
    bool busy = false;
    bool window = false, tile = false;
    Box windowBox{}, tileBox{};
};

Outlines& outlinesOf(Workspace* w) { return D2f_Record<Outlines>(D2f_State(w)->autoOutlines); }

void xorBox(Workspace* w, const Box& b) { Disp_XorRect(w, b.xmin, b.ymax, b.xmax, b.ymin); }

// One of the outlines moved to the box, or taken off with none.
void outline(Workspace* w, bool Outlines::*on, Box Outlines::*box, const Box* to)
{
    Outlines& o = outlinesOf(w);
    if (o.*on)
        xorBox(w, o.*box);
    o.*on = to != nullptr;
    if (to) {
        o.*box = *to;
        xorBox(w, *to);
    }
}

void outlineWindow(Workspace* w, const Box* to) { outline(w, &Outlines::window, &Outlines::windowBox, to); }
void outlineTile(Workspace* w, const Box* to) { outline(w, &Outlines::tile, &Outlines::tileBox, to); }

// The progress meter of one walk: opened headed by a catalogue text formatted with one or two
// layer labels, stepped with the share done; its Cancel is an abort request.
class WalkMeter {
public:
    WalkMeter(Workspace* w, int number, const Layer* first, const Layer* second = nullptr) : w_(w)
    {
        Meter_Update(walkText(number, first, second).c_str(), 0);
    }
    ~WalkMeter() { Meter_Update(nullptr, -1); }
    WalkMeter(const WalkMeter&) = delete;
    WalkMeter& operator=(const WalkMeter&) = delete;

    // Shows done * 100 / total; false once the meter was cancelled (never while a macro plays).
    bool step(int64_t done, int64_t total)
    {
        const int percent = total > 0 ? static_cast<int>(std::clamp<int64_t>(done * 100 / total, 1, 100)) : 100;
        return Meter_Update(nullptr, percent) != 0 || w_->interactive == 0;
    }

    // The meter headed by another text, back at 0 for the next stage of the walk.
    void retitle(const std::string& text)
    {
        Meter_SetTitle(text.c_str());
        Meter_Update(nullptr, 0);
    }

private:
    Workspace* w_;
};

// What the walks of a layer share: the layer's candidates and all its objects, read again after
// each conversion, and the conversion of a recognised group with every occurrence of it.
class WalkBase {
protected:
    WalkBase(Workspace* w, const D2fAutoParams& p, Layer* layer, const Box& picked)
        : w_(w), p_(p), layer_(layer), picked_(picked), filter_(p.filter), everything_("")
    {
    }
    // The walk's outlines come off the screen with it.
    ~WalkBase()
    {
        outlineTile(w_, nullptr);
        outlineWindow(w_, nullptr);
    }
    WalkBase(const WalkBase&) = delete;
    WalkBase& operator=(const WalkBase&) = delete;

    // Reads the layer and sets the work window; false when there is nothing to walk.
    bool start()
    {
        reload();
        if (candidates_->empty() || !Geom_BoxesOverlap(candidates_->extents(), picked_))
            return false;
        window_ = Geom_BoxesCommon(picked_, candidates_->extents());
        outlineWindow(w_, &window_);
        return true;
    }

    // The object `first` of the set and every object of it within `near` of a member, grown
    // until no more join; the members are marked taken.
    std::vector<D2fObj> groupFrom(const std::vector<D2fObj>& set, size_t first, int32_t near, std::vector<uint8_t>* taken)
    {
        std::vector<D2fObj> group{set[first]};
        (*taken)[first] = 1;
        for (bool added = true; added;) {
            added = false;
            for (size_t i = 0; i < set.size(); ++i) {
                if ((*taken)[i])
                    continue;
                for (const D2fObj& m : group)
                    if (touches(w_, m, set[i], near)) {
                        group.push_back(set[i]);
                        (*taken)[i] = 1;
                        added = true;
                        break;
                    }
            }
        }
        return group;
    }

    void reload()
    {
        candidates_ = std::make_unique<LayerObjects>(w_, layer_, filter_, !p_.excludeFlashes);
        all_ = std::make_unique<LayerObjects>(w_, layer_, everything_, true);
    }

public:
    // The flashes the walk made (those of a walk that was stopped included).
    int made() const { return made_; }

protected:
    // The group through the shape recognition and, recognised, converted with its occurrences:
    // false when the run must end; `tried` tells whether a conversion ran (the layer's objects
    // are then read again).
    bool recogniseAndConvert(std::vector<D2fObj>* group, bool* tried)
    {
        *tried = false;
        D2fDefinition def;
        Shape shape(w_, p_, window_, all_.get());
        const int r = shape.recognise(group, &def);
        if (r == kStop)
            return false;
        if (r != kGoOn)
            return true;
        *tried = true;
        const bool goOn = convert(*group, def);
        reload();
        return goOn;
    }

    // The group and its occurrences converted: false when the engine failed or was aborted
    // (what it converted stays and is counted).
    bool convert(const std::vector<D2fObj>& group, const D2fDefinition& def)
    {
        D2fSearch s;
        s.area = window_;
        s.tolerance = p_.tolerance;
        s.rotated = 1;
        s.excludeSingleFlash = 1;
        s.excludeFlashes = p_.excludeFlashes;
        s.filter = D2f_State(w_)->options.filter;
        s.ownStep = 0;
        bool aborted = false;
        const int n = D2f_SearchConvert(w_, group.data(), static_cast<int>(group.size()), def, s, &aborted);
        if (n > 0)
            made_ += n;
        return n >= 0 && !aborted;
    }

    // An abort request of the progress window (never while a macro plays).
    bool stopAsked() const { return D2f_AbortRequested(w_); }

    Workspace* w_;
    const D2fAutoParams& p_;
    Layer* layer_;
    Box picked_;
    Box window_{};
    DcodeFilter filter_;
    DcodeFilter everything_;
    std::unique_ptr<LayerObjects> candidates_;
    std::unique_ptr<LayerObjects> all_;
    int made_ = 0;
};

class LayerWalk : public WalkBase {
public:
    LayerWalk(Workspace* w, const D2fAutoParams& p, Layer* layer, const Box& picked) : WalkBase(w, p, layer, picked) {}

    // False when the run must end (an abort request, a failed conversion).
    bool run()
    {
        reload();
        if (candidates_->empty())
            return true;
        const Box extents = candidates_->extents();
        if (!Geom_BoxesOverlap(extents, picked_))
            return true;
        window_ = Geom_BoxesCommon(picked_, extents);
        outlineWindow(w_, &window_);
        const int64_t tileW = 3 * int64_t{p_.maxWidth}, tileH = 3 * int64_t{p_.maxHeight};
        const int64_t tiles = ((int64_t{window_.xmax} - window_.xmin) / tileW + 1) * ((int64_t{window_.ymax} - window_.ymin) / tileH + 1);
        WalkMeter meter(w_, 10, layer_);
        int64_t done = 0;
        for (int64_t y = window_.ymin; y <= window_.ymax; y += tileH)
            for (int64_t x = window_.xmin; x <= window_.xmax; x += tileW) {
                const Box tile{static_cast<int32_t>(x), static_cast<int32_t>(std::min<int64_t>(y + tileH - 1, window_.ymax)),
                               static_cast<int32_t>(std::min<int64_t>(x + tileW - 1, window_.xmax)), static_cast<int32_t>(y)};
                outlineTile(w_, &tile);
                // The request is looked at before each group and after each tile.
                if (!walkTile(tile) || !meter.step(++done, tiles) || stopAsked())
                    return false;
            }
        return true;
    }

private:
    bool tooLarge(const Box& e) const
    {
        return int64_t{e.xmax} - e.xmin > int64_t{p_.maxWidth} + p_.tolerance - 1 ||
               int64_t{e.ymax} - e.ymin > int64_t{p_.maxHeight} + p_.tolerance - 1;
    }

    // The candidates inside the box, or with `crossing` those meeting it.
    void collect(const Box& box, std::vector<int32_t>* out, bool crossing = false) const
    {
        std::vector<int32_t> found;
        candidates_->query(box, crossing, &found);
        out->clear();
        for (int32_t i : found) {
            const D2fObj& o = candidates_->at(i);
            if (!processed_.count(keyOf(o)) && !tooLarge(o.ext))
                out->push_back(i);
        }
    }

    bool walkTile(const Box& tile)
    {
        // A tile's candidates are the objects meeting it: a pad painted across the border of two
        // tiles lies inside neither and would never be seen.
        std::vector<int32_t> candidates;
        collect(tile, &candidates, true);
        for (size_t k = 0; k < candidates.size(); ++k) {
            const D2fObj seed = candidates_->at(candidates[k]);
            if (processed_.count(keyOf(seed)))
                continue;
            if (stopAsked())
                return false;
            std::vector<D2fObj> group = grow(seed);
            bool tried = false;
            if (!recogniseAndConvert(&group, &tried))
                return false;
            if (!tried)
                continue;
            // The layer changed: the tile's candidates are read again.
            collect(tile, &candidates, true);
            k = static_cast<size_t>(-1);
        }
        return true;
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
                Geom_BoxUnion(&wider, &n.ext);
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

    std::unordered_set<const void*> processed_;
};

// The walk of a copper layer guided by its solder-mask layer: the mask's small objects, joined
// where they touch, are the openings; the copper under each opening is grouped (objects within
// 3,175 units of each other) and each group goes through the shape recognition.
class MaskWalk : public WalkBase {
public:
    MaskWalk(Workspace* w, const D2fAutoParams& p, Layer* layer, Layer* mask, const Box& picked)
        : WalkBase(w, p, layer, picked), mask_(mask)
    {
    }

    bool run()
    {
        if (!start())
            return true;
        const std::string searching = walkText(9, mask_);
        walkPrompt(w_, searching);
        WalkMeter meter(w_, 9, mask_);
        std::vector<D2fObj> openings;
        if (!maskObjects(&meter, &openings))
            return false;
        const std::string guiding = walkText(11, mask_, layer_);
        meter.retitle(guiding);
        walkPrompt(w_, guiding);
        std::vector<uint8_t> used(openings.size(), 0);
        for (size_t first = 0; first < openings.size(); ++first) {
            if (used[first])
                continue;
            if (stopAsked())
                return false;
            // Mask objects touch when their extents overlap and they lie less than 1 unit apart.
            const std::vector<D2fObj> opening = groupFrom(openings, first, 0, &used);
            Box tile = opening.front().ext;
            for (const D2fObj& m : opening)
                Geom_BoxUnion(&tile, &m.ext);
            outlineTile(w_, &tile);
            if (!underOpening(tile))
                return false;
            // The share of the mask objects used so far.
            if (!meter.step(std::count(used.begin(), used.end(), uint8_t{1}), static_cast<int64_t>(openings.size())))
                return false;
        }
        return true;
    }

private:
    // Mask objects narrower and lower than the larger of the maximum sizes: items meeting the
    // work window, flashes whose position lies in it. The meter follows the objects looked at;
    // false when it was cancelled.
    bool maskObjects(WalkMeter* meter, std::vector<D2fObj>* out) const
    {
        auto small = [](const Box& e, int64_t limit) {
            return int64_t{e.xmax} - e.xmin < limit && int64_t{e.ymax} - e.ymin < limit;
        };
        const LayerObjects objects(w_, mask_, everything_, true);
        const int64_t limit = std::max(p_.maxWidth, p_.maxHeight);
        int shown = 0;
        for (int32_t i = 0; i < objects.size(); ++i) {
            // The meter is stepped when its share changes.
            if (const int64_t percent = int64_t{i} * 100 / objects.size(); percent != shown || i == 0) {
                shown = static_cast<int>(percent);
                if (!meter->step(i, objects.size()))
                    return false;
            }
            const D2fObj& o = objects.at(i);
            if (!small(o.ext, limit))
                continue;
            if (o.node ? (o.node->x >= window_.xmin && o.node->x <= window_.xmax && o.node->y >= window_.ymin &&
                          o.node->y <= window_.ymax)
                       : Geom_BoxesOverlap(o.ext, window_))
                out->push_back(o);
        }
        return true;
    }

    // The copper objects inside one opening, grouped and recognised; read afresh after a
    // conversion was tried.
    bool underOpening(const Box& tile)
    {
        std::vector<D2fObj> copper = inside(tile);
        std::vector<uint8_t> done(copper.size(), 0);
        for (size_t first = 0; first < copper.size(); ++first) {
            if (done[first])
                continue;
            std::vector<D2fObj> group = groupFrom(copper, first, kNear, &done);
            if (group.size() == 1 && group.front().node)
                continue; // a flash already
            bool tried = false;
            if (!recogniseAndConvert(&group, &tried))
                return false;
            if (!tried)
                continue;
            copper = inside(tile);
            done.assign(copper.size(), 0);
            first = static_cast<size_t>(-1);
        }
        return true;
    }

    std::vector<D2fObj> inside(const Box& tile) const
    {
        std::vector<int32_t> found;
        candidates_->query(tile, false, &found);
        std::vector<D2fObj> out;
        for (int32_t i : found)
            out.push_back(candidates_->at(i));
        return out;
    }

    Layer* mask_;
};

// The drill layers of an internal layer: the NC layer of the first drill set holding it, then
// the default drill layer (the first NC layer with plated drill hits) when that differs.
std::vector<Layer*> drillLayersOf(Workspace* w, const Layer* layer)
{
    std::vector<Layer*> found;
    const DesignData* d = Dsn_Of(w);
    if (d && LSet_FindOfType(&d->layerSets, 0) && LSet_IsUsed(LSet_FindOfType(&d->layerSets, 0)))
        return found;
    if (d)
        if (LayerSet* set = LSet_FindOfTypeWithLayer(&d->layerSets, 1, layer->number); set && set->drillLayer)
            found.push_back(set->drillLayer);
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc && NcEd_LayerHasPlatedHits(l)) {
            if (found.empty() || found.front() != l)
                found.push_back(l);
            break;
        }
    return found;
}

// The distance from a point to an object (0 or less: the object covers the point).
int32_t distanceTo(Workspace* w, const D2fObj& o, GeomPoint p)
{
    SelItem* s = selItemOf(o);
    MeasDesc desc{}, point{};
    point.cls = kMeasFlash;
    point.at = p;
    point.box = Box{.xmin = p.x, .ymax = p.y, .xmax = p.x, .ymin = p.y};
    int32_t d = kMeasFar;
    if (s && Meas_Describe(w, s, &desc)) {
        GeomPoint a{}, b{};
        d = Meas_Clearance(&desc, &point, &a, &b);
    }
    SelList_ReleaseItem(s);
    return d;
}

// The walk of an internal layer guided by the hits of one drill layer: a pad covering the hit
// goes through the shape recognition, a ring around it through the donut recognition.
class DrillWalk : public WalkBase {
public:
    DrillWalk(Workspace* w, const D2fAutoParams& p, Layer* layer, Layer* drills, const Box& picked)
        : WalkBase(w, p, layer, picked), drills_(drills)
    {
    }

    bool run()
    {
        if (!start())
            return true;
        std::vector<GeomPoint> hits;
        for (const NcElement* e = Nc_FirstElement(drills_->ncElements); e; e = e->next) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            const SList* points = Nc_GetElementPointList(e);
            for (auto* q = static_cast<const NcPoint*>(points ? points->head : nullptr); q; q = q->next)
                if (q->x >= window_.xmin && q->x <= window_.xmax && q->y >= window_.ymin && q->y <= window_.ymax)
                    hits.push_back(GeomPoint{q->x, q->y});
        }
        const int32_t half = static_cast<int32_t>((int64_t{std::max(p_.maxWidth, p_.maxHeight)} + p_.tolerance) / 2);
        if (hits.empty())
            return true;
        WalkMeter meter(w_, 12, drills_, layer_);
        int64_t done = 0;
        for (const GeomPoint& hit : hits)
            // The request is honoured after each hit.
            if (!atHit(hit, half) || !meter.step(++done, static_cast<int64_t>(hits.size())) || stopAsked())
                return false;
        return true;
    }

private:
    bool atHit(GeomPoint hit, int32_t half)
    {
        const Box tile{.xmin = static_cast<int32_t>(int64_t{hit.x} - half), .ymax = static_cast<int32_t>(int64_t{hit.y} + half),
                       .xmax = static_cast<int32_t>(int64_t{hit.x} + half), .ymin = static_cast<int32_t>(int64_t{hit.y} - half)};
        outlineTile(w_, &tile);
        std::vector<int32_t> found;
        candidates_->query(tile, false, &found);
        if (found.empty() || (found.size() == 1 && candidates_->at(found[0]).node))
            return true;
        std::vector<D2fObj> around;
        for (int32_t i : found)
            around.push_back(candidates_->at(i));
        size_t nearest = 0;
        int32_t best = kMeasFar;
        for (size_t i = 0; i < around.size(); ++i) {
            const int32_t d = distanceTo(w_, around[i], hit);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        std::vector<uint8_t> taken(around.size(), 0);
        std::vector<D2fObj> group = groupFrom(around, nearest, kNear, &taken);
        D2fDefinition def;
        int r = kLeave;
        if (best <= 0) {
            Shape shape(w_, p_, window_, all_.get());
            r = shape.recognise(&group, &def);
        } else {
            Box u = group.front().ext;
            for (const D2fObj& o : group)
                Geom_BoxUnion(&u, &o.ext);
            if (ringCentred(u, hit, p_.tolerance)) {
                int32_t outer = 0, inner = 0;
                r = measureDonut(w_, group, &outer, &inner);
                if (r == kGoOn)
                    r = defineDonut(w_, outer, inner, &def);
            } else {
                r = recogniseThermal(w_, p_, &group, around, hit, &def);
            }
        }
        if (r == kStop)
            return false;
        if (r != kGoOn)
            return true;
        const bool goOn = convert(group, def);
        reload();
        return goOn;
    }

    Layer* drills_;
};

// The current editor's view as the run found it (after View All), put back at its end.
struct SavedView {
    int editor = 0;
    WsXY centre{};
    WsXY size{};
};

SavedView saveView(Workspace* w)
{
    SavedView v;
    if (!w->view)
        return v;
    v.editor = std::clamp<int>(w->editorMode, 0, kWsEditors - 1);
    v.centre = w->view->centre[v.editor];
    v.size = w->view->worldSize[v.editor];
    return v;
}

void restoreView(Workspace* w, const SavedView& v)
{
    if (!w->view)
        return;
    View_SetWorldSize(w, v.size.x, v.size.y, v.editor);
    View_SetCentre(w, v.centre.x, v.centre.y);
    View_SetVisibleBox(w);
    App_Redraw(w);
}

} // namespace
} // namespace d2f

int D2f_AutoRun(Workspace* w, Box window)
{
    D2fWsState* s = D2f_State(w);
    if (!s)
        return -1;
    const D2fAutoParams p = s->autoParams;
    Cur_Hide(w);
    if (p.viewAll && w->interactive)
        Edit_Services().zoomExtents(w);
    const d2f::SavedView view = d2f::saveView(w);
    if (!d2f::validParameters(w, p)) {
        Ui_MessageBoxFlags(w, Msg_GetText(d2f::kMsgAuto, d2f::kMsgInvalid), Msg_GetText(d2f::kMsgAuto, d2f::kMsgCaption),
                           kMbOk | kMbIconExclamation);
        Cur_Show(w);
        return -1;
    }
    if (w->interactive) {
        Edit_Services().showPrompt(w, Msg_GetText(d2f::kMsgAuto, d2f::kMsgCaption));
        if (!p.viewAll)
            App_Redraw(w);
    }
    // Everything the run converts is one undo step.
    Undo_EndStep(w);
    d2f::outlinesOf(w).busy = true;
    // The solder-mask layers first, then the others, each in list order.
    std::vector<Layer*> order;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (l->type == d2f::kMaskTop || l->type == d2f::kMaskBottom)
            order.push_back(l);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (l->type != d2f::kMaskTop && l->type != d2f::kMaskBottom)
            order.push_back(l);
    int made = 0;
    for (Layer* l : order) {
        bool goOn = true;
        const bool internal = (p.guides & 4) && (l->type == 1 || l->type == 2 || l->type == 14);
        const std::vector<Layer*> drills = internal ? d2f::drillLayersOf(w, l) : std::vector<Layer*>{};
        Layer* mask = nullptr;
        if ((p.guides & 1) && l->type == 0)
            mask = Layer_FindByType(Layer_CurrentList(w), d2f::kMaskTop);
        else if ((p.guides & 2) && l->type == 3)
            mask = Layer_FindByType(Layer_CurrentList(w), d2f::kMaskBottom);
        if (mask) {
            D2fProgress progress(w, 105, 106, 108);
            progress.layer(mask->number + 1, mask->number + 1, l->number + 1);
            d2f::MaskWalk walk(w, p, l, mask, window);
            goOn = walk.run();
            made += walk.made();
        } else if (!drills.empty()) {
            D2fProgress progress(w, 105, 106, 109);
            progress.layer(drills.front()->number + 1, drills.front()->number + 1, l->number + 1);
            for (Layer* drill : drills) {
                d2f::DrillWalk walk(w, p, l, drill, window);
                goOn = walk.run();
                made += walk.made();
                if (!goOn)
                    break;
            }
        } else {
            if (internal && w->interactive) {
                char label[96], text[256];
                Layer_FormatLabel(l, label, sizeof label);
                Str_FormatChecked(text, sizeof text, Msg_GetText(d2f::kMsgAuto, l->type == 2 ? 7 : 8), label);
                Ui_MessageBoxFlags(w, text,
                                   Msg_GetText(d2f::kMsgAuto, d2f::kMsgCaption), kMbOk | kMbIconExclamation);
            }
            D2fProgress progress(w, 105, 106, 107);
            progress.layer(l->number + 1, l->number + 1, -1);
            d2f::LayerWalk walk(w, p, l, window);
            goOn = walk.run();
            made += walk.made();
        }
        // The walk stops at the first layer that reports an abort; its conversions stay.
        if (!goOn)
            break;
    }
    d2f::outlinesOf(w).busy = false;
    if (w->interactive)
        d2f::restoreView(w, view);
    Ap_Services().refreshDcodeList(w);
    Cur_Show(w);
    return made;
}

bool D2f_AutoRunBusy(Workspace* w) { return D2f_State(w) && d2f::outlinesOf(w).busy; }

int D2f_AutoOutlines(Workspace* w, Box* window, Box* tile)
{
    if (!D2f_State(w))
        return 0;
    const d2f::Outlines& o = d2f::outlinesOf(w);
    if (window)
        *window = o.windowBox;
    if (tile)
        *tile = o.tileBox;
    return (o.window ? 1 : 0) | (o.tile ? 2 : 0);
}

void D2f_RedrawAutoOutlines(Workspace* w)
{
    if (!D2f_State(w))
        return;
    const d2f::Outlines& o = d2f::outlinesOf(w);
    if (o.window)
        d2f::xorBox(w, o.windowBox);
    if (o.tile)
        d2f::xorBox(w, o.tileBox);
}
