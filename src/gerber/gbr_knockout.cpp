// Knockout statements (KO): an area of the other polarity cut out of what is drawn around it. A
// box (X, Y, I, J) is drawn at once on a layer of the knockout polarity; a border (K) is drawn at
// the end of the read, as a box around everything the design holds grown by the border width, on
// the layer that was current when the statement came.
#include "gerber/gbr_knockout.h"

#include <string>

#include "core/app_workspace.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "walk/ext_design.h"

namespace {

// The box's closed outline (flags 1) as a polygon of the design on the layer with the number
// (made when missing; the run's layer when that fails), drawn with the run's attribute.
void addBox(GbrRun* run, Workspace* w, Box box, int32_t layerNumber)
{
    SList* outline = Node_NewList();
    const GeomPoint corners[5] = {
        {box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}, {box.xmin, box.ymin}};
    for (const GeomPoint& p : corners)
        Vtx_Append(outline, p.x, p.y, 1);
    DrawAttr attr = run->attr;
    if (Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), layerNumber))
        attr.layer = layer;
    if (Item* item = Item_AddPolygonIfValid(w, Dsn_Items(w), outline, &attr, 0))
        item->refLink = Item_EnterRef(w, item, item->layer, nullptr);
}

// Polarity switches go through the LP handler, so that layers and composite entries follow the
// same rules as for an LP statement.
void switchPolarity(Workspace* w, GbrParseContext* ctx, int32_t polarity)
{
    GbrCursor c{polarity == 1 ? "D" : "C"};
    Gbr_ParamLP(w, c, ctx);
}

void knockoutBox(Workspace* w, const GbrKnockoutStatement& ko, GbrParseContext* ctx, int32_t keep)
{
    const int32_t x = Gbr_FileLength(w, ko.x);
    const int32_t y = Gbr_FileLength(w, ko.y);
    const int32_t i = Gbr_FileLength(w, ko.i);
    const int32_t j = Gbr_FileLength(w, ko.j);
    GeomPoint a{x, y};
    GeomPoint b{static_cast<int32_t>(int64_t(x) + i), static_cast<int32_t>(int64_t(y) + j)};
    Plot_TransformPoint(&ctx->run->plot, &a);
    Plot_TransformPoint(&ctx->run->plot, &b);
    switchPolarity(w, ctx, ko.polarity);
    Box box{a.x < b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.x > b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    addBox(ctx->run, w, box, Layer_GetNumber(ctx->layer));
    Plot_SetDataMade(&ctx->run->plot);
    switchPolarity(w, ctx, keep);
}

// A border (drawn at the end of the read) or a box; a body of neither kind draws nothing.
int knockoutBody(Workspace* w, const GbrKnockoutStatement& ko, GbrParseContext* ctx)
{
    const int32_t keep = ctx->layerPolarity;
    if (ko.kind == kGbrKnockoutBorder) {
        switchPolarity(w, ctx, ko.polarity);
        ctx->knockoutLayer = ctx->layer;
        ctx->knockoutWidth = Gbr_FileLength(w, ko.width);
        // The knockout layer stays as it is until the end of the read; what follows goes to a new
        // layer of the polarity in force before the statement.
        Plot_SetDataMade(&ctx->run->plot);
        switchPolarity(w, ctx, keep);
    } else if (ko.kind == kGbrKnockoutBox) {
        knockoutBox(w, ko, ctx, keep);
    }
    return 0;
}

} // namespace

int Gbr_ParamKO(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    ctx->knockoutPending = 0;
    GbrKnockoutStatement ko;
    if (!w || !Gbr_DecodeKnockoutStatement(c.p, c.reader, &ko))
        return 0;
    if (ko.kind == kGbrKnockoutPending) {
        ctx->knockoutPending = ko.polarity; // %KOC*K0.1*%: the body is the section's next block
        return 0;
    }
    return knockoutBody(w, ko, ctx);
}

int Gbr_KnockoutFollowOn(Workspace* w, const GbrRecord& rec, GbrParseContext* ctx)
{
    const int32_t polarity = ctx->knockoutPending;
    ctx->knockoutPending = 0;
    if (polarity == 0 || !w)
        return 0;
    // The block whole: its first two characters were taken for a keyword.
    const std::string block = std::string(rec.keyword) + rec.text;
    GbrKnockoutStatement ko;
    if (!Gbr_DecodeKnockoutBody(block.c_str(), ctx->reader, polarity, &ko))
        return 0;
    return knockoutBody(w, ko, ctx);
}

void Gbr_FinishKnockout(GbrRun* run, Workspace* w, const GbrParseContext* ctx)
{
    if (!ctx->knockoutLayer || ctx->formatType != kPlotRs274X)
        return;
    Box box{};
    Ext_OfDesign(w, &box);
    if (box.xmin > box.xmax || box.ymin > box.ymax) // an empty design has no extents
        return;
    Geom_InflateBox(&box, ctx->knockoutWidth, ctx->knockoutWidth);
    addBox(run, w, box, Layer_GetNumber(ctx->knockoutLayer));
}
