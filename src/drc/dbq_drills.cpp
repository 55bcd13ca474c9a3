// The drill scan of the database quality analysis: the annular ring, the drill to trace and the
// smallest drill of every hit of an NC layer's board drill elements.
#include <memory>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_meter.h"
#include "drc/drc_index.h"
#include "drc/internal/dbq_layer.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"

namespace {

// The shown copper layers' pads and objects, each in an index of its own.
struct CopperLayer {
    // A search hands back a position that is used to subscript the vector beside the index, so
    // neither vector may be reordered or shortened once it has been filed.
    std::vector<DbqEntry> pads, objects;
    DrcIndex padIndex, objectIndex;
};

// The hit count and the scan both filter by this test; if they differed, the meter's percentage
// would no longer end at 100.
bool isDrill(int32_t type)
{
    return type == kNcPlatedDrill || type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot ||
           type == kNcDrillCircle;
}

std::vector<std::unique_ptr<CopperLayer>> collectCopper(Workspace* w, Box area, int32_t mode)
{
    std::vector<std::unique_ptr<CopperLayer>> out;
    // Asked once for all layers, since the answer depends on the design alone and may take a pass
    // over its nets.
    const bool hasVias = Dbq_DesignHasVias(w);
    for (Layer* layer = Layer_FirstShown(w); layer; layer = Layer_NextShown(layer)) {
        if (!Dbq_IsCopper(layer))
            continue;
        auto c = std::make_unique<CopperLayer>();
        Dbq_CollectPads(w, layer, area, mode, hasVias, &c->pads);
        // Widths are off here, so collecting the objects leaves the trace and line figures
        // untouched.
        Dbq_CollectObjects(w, layer, area, mode, false, &c->objects);
        Dbq_FileEntries(&c->padIndex, c->pads);
        Dbq_FileEntries(&c->objectIndex, c->objects);
        out.push_back(std::move(c));
    }
    return out;
}

// The search box is the single point of the hit's centre, so it looks for pads whose box covers
// that point. Pad and hit locations are both passed on, so an off-centre drill is measured where
// it sits.
void takeRing(Workspace* w, CopperLayer& c, const DrcShape& hit)
{
    DbqStat& s = Dbq_State(w)->stats[kDbqAnnular];
    const Box at{hit.at.x, hit.at.y, hit.at.x, hit.at.y};
    c.padIndex.search(at, -1, [&](size_t j) {
        const DbqEntry& pad = c.pads[j];
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), pad.aperture);
        GeomPoint onPad{}, onDrill{};
        int32_t ring = 0;
        // A ring of 0 still counts; a negative ring, a failed measurement or a pad without an
        // aperture is dropped.
        if (ap && Ap_RingWidth(ap, hit.hole, pad.shape.at.x, pad.shape.at.y, hit.at.x, hit.at.y, &onPad, &onDrill,
                               &ring) &&
            ring >= 0)
            Dbq_TakeMinimum(&s, ring, pad.aperture, onDrill, onPad, Layer_GetNumber(pad.shape.layer), "");
        return true;
    });
}

void takeDrillToTrace(Workspace* w, CopperLayer& c, const DrcShape& hit)
{
    DbqStat& s = Dbq_State(w)->stats[kDbqDrillToTrace];
    const int64_t half = (s.valid ? s.minimum : int64_t{715000000}) / 2;
    // The sum is made in 64 bits and capped before it is narrowed, so a large tool size cannot
    // overflow the 32-bit reach.
    const int32_t reach = static_cast<int32_t>(std::min<int64_t>(hit.holeSize + half, 715000000));
    Box query{hit.at.x, hit.at.y, hit.at.x, hit.at.y};
    Geom_InflateBox(&query, reach, reach);
    c.objectIndex.search(query, -1, [&](size_t j) {
        const DbqEntry& o = c.objects[j];
        if (!o.measurable)
            return true;
        GeomPoint p1{}, p2{};
        const int32_t d = Drc_MeasureShapes(w, hit, o.shape, &p1, &p2);
        // A distance of 0 is not taken as a clearance, so the smallest value that can enter this
        // figure is 1.
        if (d >= 1)
            Dbq_TakeMinimum(&s, d, o.aperture, p1, p2, Layer_GetNumber(o.shape.layer), "");
        return true;
    });
}

int countHits(const Layer* layer)
{
    int n = 0;
    for (NcElement* e = Nc_FirstBoardElement(layer->ncElements); e; e = Nc_NextBoardElement(e))
        if (isDrill(e->type))
            for (auto* p = static_cast<NcPoint*>(Nc_GetElementPointList(e) ? Nc_GetElementPointList(e)->head : nullptr);
                 p; p = p->next)
                ++n;
    return n;
}

// One hit inside the area: its ring on every pad around it, its distance to the copper near it,
// and its tool size. A hit without a tool size is no drill to measure.
void takeHit(Workspace* w, std::vector<std::unique_ptr<CopperLayer>>& copper, Layer* layer, const NcElement* e,
             const NcPoint* p, int32_t size, Box area, int32_t mode)
{
    DbqState* st = Dbq_State(w);
    DrcShape hit;
    hit.selKind = kSelNcPoint;
    hit.layer = layer;
    hit.at = Nc_GetPointPos(p);
    hit.holeSize = size;
    hit.hole = size > 0 ? Ap_TempRound(TempAp_Of(w), size) : nullptr;
    // The corners run left, top, right, bottom: a 30000 hole at (100000, 50000) gives 85000,
    // 65000, 115000, 35000.
    hit.box = Box{hit.at.x - size / 2, hit.at.y + size / 2, hit.at.x + size / 2, hit.at.y - size / 2};
    // Only the hit itself is tested against the area. Copper is filed whether inside or not, so a
    // hit near the edge is still measured against pads and objects beyond it.
    if (!hit.hole || !Dbq_BoxInArea(hit.box, area, mode))
        return;
    for (auto& c : copper) {
        if (st->doAnnular)
            takeRing(w, *c, hit);
        if (st->doDrillToTrace)
            takeDrillToTrace(w, *c, hit);
    }
    // The smallest drill is taken whichever of the other two figures are on. The index kept here
    // is the element's tool, not an aperture, and the layer is the drill layer, not a copper one.
    Dbq_TakeMinimum(&st->stats[kDbqDrill], size, e->tool, hit.at, {}, Layer_GetNumber(layer), "");
}

} // namespace

void Dbq_ScanDrills(Workspace* w, int32_t layerNumber, Box area, int32_t mode)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), layerNumber);
    if (!layer)
        return;
    DbqState* st = Dbq_State(w);
    std::vector<std::unique_ptr<CopperLayer>> copper;
    // With both copper figures off the list stays empty, and the loop over it in takeHit does
    // nothing.
    if (st->doAnnular || st->doDrillToTrace)
        copper = collectCopper(w, area, mode);
    const int total = countHits(layer);
    const std::string title = Dbq_MeterTitle(3, layer);
    Meter_Update(title.c_str(), 0);
    int done = 0, shown = 0;
    for (NcElement* e = Nc_FirstBoardElement(layer->ncElements); e; e = Nc_NextBoardElement(e)) {
        if (!isDrill(e->type))
            continue;
        const int32_t size = Nc_GetElementToolSize(layer, e);
        const SList* points = Nc_GetElementPointList(e);
        for (auto* p = static_cast<NcPoint*>(points ? points->head : nullptr); p; p = p->next) {
            takeHit(w, copper, layer, e, p, size, area, mode);
            // Hits that takeHit drops count as done too, as they are in the total. The total
            // cannot be 0 here, because the same points were counted before. With 300 hits the
            // first two give 0 and the third gives 1, so the meter is called 100 times rather than
            // 300.
            const int percent = ++done * 100 / total;
            if (percent != shown) {
                shown = percent;
                Meter_UpdateNoCancel(nullptr, percent); // this meter only shows progress
            }
        }
    }
    Meter_Update(nullptr, -1);
}
