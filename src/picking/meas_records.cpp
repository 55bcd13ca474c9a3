// The measure describers of NC elements and points, symbol instances, the drills and drill
// sequences of the edited symbol, and step images.
#include <algorithm>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "walk/ext_design.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// Returns 0 so that a describer can empty its output and report failure in one statement.
int clearTo(MeasDesc* out)
{
    *out = MeasDesc{};
    out->cls = kMeasNone;
    return 0;
}

int usable(const MeasDesc* out) { return out->cls != kMeasNone ? 1 : 0; }

} // namespace

// Only a block of kind 3 carries its own size: {3, 250} gives 250, while any other kind, or a null
// block, takes the workspace's display size, or 0 when there are no settings.
int32_t Meas_SymbolDrillSize(Workspace* w, const int32_t* block)
{
    // A drill block: its kind word, then its own size.
    constexpr int32_t kOwnSize = 3;
    if (block && block[0] == kOwnSize)
        return block[1];
    return w && w->settings ? w->settings->symDrillDisplaySize : 0;
}

int Meas_DescribeNcPoint(Workspace* w, const Layer* layer, const NcElement* element, const NcPoint* point,
                         MeasDesc* out)
{
    if (!out)
        return 0;
    if (!element || !point)
        return clearTo(out);
    // A linked pair point is measured at its partner.
    const NcPoint* p = (point->kind == kNcPairA || point->kind == kNcPairB) && point->link ? point->link : point;
    *out = Meas_FlashDesc(Nc_GetPointPos(p), Nc_GetLayerToolSize(layer, element->tool));
    out->cls = kMeasNcHit;
    out->element = element;
    // The point that was passed in is recorded, not the partner, so the descriptor still names the
    // selected point while its position and box are the partner's.
    out->ncPoint = point;
    out->w = w;
    return 1;
}

int Meas_DescribeNcElement(Workspace* w, const Layer* layer, const NcElement* element, MeasDesc* out)
{
    if (!out)
        return 0;
    if (!element)
        return clearTo(out);
    *out = MeasDesc{};
    out->cls = kMeasNcElement;
    out->element = element;
    out->width = Nc_GetLayerToolSize(layer, element->tool);
    out->w = w;
    Nc_GetElementExtents(&out->box, w, layer, element, 0);
    bool placed = Pick_NcElementPosition(element, &out->at) != 0;
    // A box with xmin above xmax holds no extents. The tool's disc at the element's position then
    // stands in: a width of 300 at (1000, 1000) gives 850 to 1150 on both axes.
    if (out->box.xmin > out->box.xmax && placed)
        Geom_BoxAroundPoint(&out->box, out->at.x, out->at.y, out->width / 2);
    return usable(out);
}

int Meas_DescribeDrill(Workspace* w, const NcSymbolDrill* drill, MeasDesc* out)
{
    if (!out)
        return 0;
    if (!drill)
        return clearTo(out);
    *out = Meas_FlashDesc(GeomPoint{drill->x, drill->y}, Meas_SymbolDrillSize(w, drill->words));
    out->cls = kMeasDrill;
    return 1;
}

int Meas_DescribeDrillSeq(Workspace* w, const NcDrillSequence* record, MeasDesc* out)
{
    if (!out)
        return 0;
    if (!record)
        return clearTo(out);
    *out = MeasDesc{};
    out->cls = kMeasDrillSeq;
    out->start = GeomPoint{record->x1, record->y1};
    out->end = GeomPoint{record->x2, record->y2};
    out->at = out->start;
    out->width = Meas_SymbolDrillSize(w, record->words);
    out->width2 = Meas_SymbolDrillSize(w, record->words + kMeasSecondDrillBlock);
    // The larger drill sets the margin at both ends, so the box covers either one: sizes 200 and
    // 300 inflate it by 150.
    int32_t half = std::max(out->width, out->width2) / 2;
    out->box = Geom_MakeBox(out->start, out->end);
    Geom_InflateBox(&out->box, half, half);
    return 1;
}

int Meas_DescribeImage(Workspace* w, const PanelImage* image, MeasDesc* out)
{
    if (!out)
        return 0;
    if (!image)
        return clearTo(out);
    *out = MeasDesc{};
    out->cls = kMeasImage;
    out->image = image;
    out->w = w;
    DesignData* d = w ? w->design : nullptr;
    const SList* border = d ? d->border : nullptr;
    Box b{};
    // The border is preferred because its vertices let the shape measure follow the real outline.
    // With design extents alone the path stays null and the placed box is measured instead.
    if (border && Item_VertexBox(border, &b)) {
        out->path = border;
    } else if (!w || !Ext_OfDesign(w, &b)) {
        // The class and image are already filled in at this point, so the descriptor has to be
        // emptied again before failing.
        return clearTo(out);
    }
    // Only the box is placed through the image here. The path still points at the design's own
    // border list in unplaced coordinates, and shapeOf maps each vertex later using the image and
    // workspace stored above.
    Pnl_ImageMapBox(w, image, &b);
    out->box = b;
    return 1;
}

int Meas_DescribeSymbolInst(Workspace* w, const SymbolInst* inst, MeasDesc* out)
{
    if (!out)
        return 0;
    if (!inst)
        return clearTo(out);
    Box b{};
    PnlData_SymInstanceBox(&b, w, inst);
    *out = Meas_BoxDesc(b, kMeasSymbolBox);
    return 1;
}
