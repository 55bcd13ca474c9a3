// Knockout statements (KO): an area of the other polarity cut out of what is drawn around it. A
// box (X, Y, I, J) is drawn at once on a layer of the knockout polarity; a border (K) is drawn at
// the end of the read, as a box around everything the design holds grown by the border width, on
// the layer that was current when the statement came.
#include "gerber/gbr_knockout.h"

#include "core/app_workspace.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/geom_item.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "walk/ext_design.h"

namespace {

// Polarity switches go through the LP handler, so that layers and composite entries follow the
// same rules as for an LP statement.
void switchPolarity(Workspace* w, GbrParseContext* ctx, int32_t polarity)
{
    GbrCursor c{polarity == 1 ? "D" : "C"};
    Gbr_ParamLP(w, c, ctx);
}

int32_t fileValue(Workspace* w, GbrCursor& c, char letter, char* next)
{
    double v = 0.0;
    if (*next != letter || !Gbr_ParamReal(c, &v))
        return 0;
    if (!Gbr_ParamLetter(c, next))
        *next = 0;
    return Gbr_FileLength(w, v);
}

void knockoutBox(Workspace* w, GbrCursor& c, GbrParseContext* ctx, int32_t polarity, int32_t keep)
{
    char next = 'X';
    const int32_t x = fileValue(w, c, 'X', &next);
    const int32_t y = fileValue(w, c, 'Y', &next);
    const int32_t i = fileValue(w, c, 'I', &next);
    const int32_t j = fileValue(w, c, 'J', &next);
    GeomPoint a{x, y};
    GeomPoint b{static_cast<int32_t>(int64_t(x) + i), static_cast<int32_t>(int64_t(y) + j)};
    Plot_TransformPoint(&ctx->run->plot, &a);
    Plot_TransformPoint(&ctx->run->plot, &b);
    switchPolarity(w, ctx, polarity);
    Box box{a.x < b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.x > b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    Geom_AddBoxOutline(w, box, Layer_GetNumber(ctx->layer));
    Plot_SetDataMade(&ctx->run->plot);
    switchPolarity(w, ctx, keep);
}

// The knockout after its polarity letter: a border width (K) or a box (X, Y, I, J).
int knockoutBody(Workspace* w, GbrCursor& c, GbrParseContext* ctx, int32_t polarity)
{
    const int32_t keep = ctx->layerPolarity;
    char k;
    if (!Gbr_ParamLetter(c, &k))
        return 0;
    if (k == 'K') {
        double width = 0.0;
        Gbr_ParamReal(c, &width);
        switchPolarity(w, ctx, polarity);
        ctx->knockoutLayer = ctx->layer;
        ctx->knockoutWidth = Gbr_FileLength(w, width);
        // The knockout layer stays as it is until the end of the read; what follows goes to a new
        // layer of the polarity in force before the statement.
        Plot_SetDataMade(&ctx->run->plot);
        switchPolarity(w, ctx, keep);
        return 0;
    }
    if (k == 'X')
        knockoutBox(w, c, ctx, polarity, keep);
    return 0;
}

} // namespace

int Gbr_ParamKO(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    ctx->knockoutPending = 0;
    char l;
    if (!w || !w->drawAttr || !Gbr_ParamLetter(c, &l) || (l != 'D' && l != 'C'))
        return 0;
    const int32_t polarity = l == 'D' ? 1 : -1;
    if (Gbr_CursorAtEnd(c)) {
        ctx->knockoutPending = polarity; // %KOC*K0.1*%: the body is the section's next block
        return 0;
    }
    return knockoutBody(w, c, ctx, polarity);
}

int Gbr_KnockoutFollowOn(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    const int32_t polarity = ctx->knockoutPending;
    ctx->knockoutPending = 0;
    if (polarity == 0 || !w || !w->drawAttr || (*c.p != 'K' && *c.p != 'X'))
        return 0;
    return knockoutBody(w, c, ctx, polarity);
}

void Gbr_FinishKnockout(Workspace* w, const GbrParseContext* ctx)
{
    if (!ctx->knockoutLayer || ctx->formatType != kPlotRs274X)
        return;
    Box box{};
    Ext_OfDesign(w, &box);
    if (box.xmin <= box.xmax && box.ymin <= box.ymax) // an empty design has no extents
        Geom_AddBoxOutlineInflated(w, Layer_GetNumber(ctx->knockoutLayer), ctx->knockoutWidth, box);
}
