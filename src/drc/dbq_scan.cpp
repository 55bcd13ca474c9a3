// The database quality analysis: the shown layers in list order, the object, pitch and pad scans
// of each copper layer and the drill scan of each layer with drill data.
//
// Pairs are searched through a candidate index of the layer's entries; each entry is met only by
// the entries before it (the "removed from the index first" rule), so every pair is measured
// once. The search distance is the current minimum, so the search narrows as the minimum falls.
#include <algorithm>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_meter.h"
#include "drc/drc_index.h"
#include "drc/internal/dbq_layer.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"

namespace {

int32_t searchDistance(const DbqStat& s)
{
    return s.valid && s.minimum < kDbqSearchDistance ? static_cast<int32_t>(s.minimum) : kDbqSearchDistance;
}

// Whether the two are measured for the spacing: of two nets, or any two in a design without nets.
bool spacingPair(const DbqEntry& a, const DbqEntry& b, bool hasNets)
{
    if (!b.measurable)
        return false;
    if (!hasNets)
        return true;
    return a.shape.net && b.shape.net && a.shape.net != b.shape.net;
}

// Entry i measured against the entries after it in the index.
void measureSpacing(Workspace* w, const std::vector<DbqEntry>& entries, DrcIndex& index, size_t i, bool hasNets)
{
    const DbqEntry& a = entries[i];
    if (!a.measurable || (hasNets && !a.shape.net))
        return;
    DbqStat& s = Dbq_State(w)->stats[kDbqSpacing];
    Box query = a.shape.box;
    const int32_t reach = searchDistance(s);
    Geom_InflateBox(&query, reach, reach);
    index.search(query, static_cast<int64_t>(i), [&](size_t j) {
        const DbqEntry& b = entries[j];
        if (!spacingPair(a, b, hasNets))
            return true;
        GeomPoint p1{}, p2{};
        const int32_t d = Drc_MeasureShapes(w, a.shape, b.shape, &p1, &p2);
        if (d > 0 && Dbq_TakeMinimum(&s, d, -1, p1, p2, Layer_GetNumber(a.shape.layer), Dbq_NetName(a.shape.net)))
            s.net2 = Dbq_NetName(b.shape.net);
        return true;
    });
}

// Visits entries [0, count) in order under the meter (title 792/message) until cancelled.
template <class F>
void visitWithMeter(int message, const Layer* layer, size_t count, F visit)
{
    const std::string title = Dbq_MeterTitle(message, layer);
    bool going = Meter_Update(title.c_str(), 0) != 0;
    int shown = 0;
    for (size_t i = 0; going && i < count; ++i) {
        visit(i);
        const int percent = static_cast<int>((i + 1) * 100 / count);
        if (percent != shown) {
            shown = percent;
            going = Meter_Update(nullptr, percent) != 0;
        }
    }
    Meter_Update(nullptr, -1);
}

void takePadSizes(Workspace* w, const DbqEntry& e)
{
    const DcodeTable* t = Dcode_TableOf(w);
    if (!e.inArea || !Dcode_IsValidIndex(t, e.aperture) || !Dcode_GetAperture(t, e.aperture))
        return;
    DbqState* st = Dbq_State(w);
    const int32_t layer = Layer_GetNumber(e.shape.layer);
    const std::string net = Dbq_NetName(e.shape.net);
    const int32_t sx = Dcode_GetSizeX(t, e.aperture), sy = Dcode_GetSizeY(t, e.aperture);
    if (Dcode_GetType(t, e.aperture) == kApTypeRound) {
        ++st->stats[kDbqRoundPad].count;
        Dbq_TakeMinimum(&st->stats[kDbqRoundPad], sx, e.aperture, e.shape.at, {}, layer, net);
        return;
    }
    if (!e.smt)
        return;
    const int64_t width = std::min(sx, sy), length = std::max(sx, sy);
    const int64_t sizes[3] = {width * length, width, length};
    for (int k = 0; k < 3; ++k) {
        DbqStat& s = st->stats[kDbqSmtArea + k];
        ++s.count;
        Dbq_TakeMinimum(&s, sizes[k], e.aperture, e.shape.at, {}, layer, net);
    }
}

// The first `visited` entries, each measured for the spacing against those after it, under the
// meter's title 792/message.
void spaceEntries(Workspace* w, const Layer* layer, const std::vector<DbqEntry>& entries, size_t visited, int message)
{
    DrcIndex index;
    Dbq_FileEntries(&index, entries);
    const bool hasNets = Dbq_DesignHasNets(w);
    const bool space = Dbq_State(w)->doSpace;
    visitWithMeter(message, layer, visited, [&](size_t i) {
        if (space && entries[i].inArea)
            measureSpacing(w, entries, index, i, hasNets);
    });
}

} // namespace

void Dbq_ScanObjects(Workspace* w, int32_t layerNumber, Box area, int32_t mode)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (!layer)
        return;
    std::vector<DbqEntry> objects;
    Dbq_CollectObjects(w, layer, area, mode, true, &objects);
    if (objects.empty())
        return;
    spaceEntries(w, layer, objects, objects.size(), 1);
}

void Dbq_ScanPads(Workspace* w, int32_t layerNumber, Box area, int32_t mode)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (!layer)
        return;
    std::vector<DbqEntry> entries;
    Dbq_CollectPads(w, layer, area, mode, Dbq_DesignHasVias(w), &entries);
    const size_t pads = entries.size();
    for (size_t i = 0; i < pads; ++i)
        takePadSizes(w, entries[i]);
    if (pads == 0)
        return;
    Dbq_CollectObjects(w, layer, area, mode, false, &entries);
    spaceEntries(w, layer, entries, pads, 2);
}

void Dbq_ScanPitch(Workspace* w, int32_t layerNumber, Box area, int32_t mode)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (!layer)
        return;
    std::vector<DbqEntry> pads;
    Dbq_CollectPads(w, layer, area, mode, Dbq_DesignHasVias(w), &pads);
    if (pads.empty())
        return;
    DrcIndex index;
    Dbq_FileEntries(&index, pads);
    DbqStat& s = Dbq_State(w)->stats[kDbqPitch];
    const bool space = Dbq_State(w)->doSpace;
    visitWithMeter(2, layer, pads.size(), [&](size_t i) {
        const DbqEntry& a = pads[i];
        if (!space || !a.inArea || !a.smt)
            return;
        ++s.count;
        Box query = a.shape.box;
        const int32_t reach = searchDistance(s);
        Geom_InflateBox(&query, reach, reach);
        index.search(query, static_cast<int64_t>(i), [&](size_t j) {
            const DbqEntry& b = pads[j];
            if (!b.smt)
                return true;
            const int32_t d = Geom_Distance(a.shape.at.x, a.shape.at.y, b.shape.at.x, b.shape.at.y);
            if (d > 0)
                Dbq_TakeMinimum(&s, d, a.aperture, a.shape.at, b.shape.at, layerNumber, Dbq_NetName(a.shape.net));
            return true;
        });
    });
}

void Dbq_Analyze(Workspace* w, Box area, int32_t mode)
{
    DbqState* s = Dbq_State(w);
    if (!s)
        return;
    Dbq_Reset(s);
    for (Layer* layer = Layer_FirstShown(w); layer; layer = Layer_NextShown(layer)) {
        if (Dbq_IsCopper(layer)) {
            Dbq_ScanObjects(w, layer->number, area, mode);
            if (s->doPitch)
                Dbq_ScanPitch(w, layer->number, area, mode);
            Dbq_ScanPads(w, layer->number, area, mode);
        } else if (Nc_LayerHasDrillData(layer)) {
            Dbq_ScanDrills(w, layer->number, area, mode);
        }
    }
}
