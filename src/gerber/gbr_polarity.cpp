// Image and layer polarity (IP, LP). Layers hold one polarity each, so a change of layer polarity
// after something was drawn continues on a new layer, and the layers are tied together by a
// composite {layer, polarity} over the image background.
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// The composite of the read, made on the first LP with the background opposite to the polarity
// of its first entry.
Composite* compositeOf(Workspace* w, GbrParseContext* ctx, int32_t firstPolarity)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !d->composites)
        return nullptr;
    if (ctx->composite < 0) {
        Composite* c = Cmpst_GetOrCreate(d->composites, Cmpst_FirstFreeNumber(d->composites));
        if (!c)
            return nullptr;
        c->background = -firstPolarity;
        ctx->composite = c->number;
        ctx->imagePolarity = c->background;
        if (ctx->mirror == 1)
            c->flags |= kCmpstMirrored;
        return c;
    }
    return Cmpst_Find(d->composites, ctx->composite);
}

// A new layer for the next polarity run, named after the pending layer name or "Pos"/"Neg" with
// the composite and entry numbers; it becomes the current layer.
void takeNewLayer(Workspace* w, GbrParseContext* ctx, int32_t entry)
{
    Layer* layer = Layer_AppendNew(w->layers);
    if (!layer)
        return;
    char name[32];
    if (ctx->layerName[0])
        std::snprintf(name, sizeof name, "%s", ctx->layerName);
    else
        std::snprintf(name, sizeof name, "%s%d_%d", ctx->layerPolarity == 1 ? "Pos" : "Neg", ctx->composite + 1,
                      entry + 1);
    Layer_SetName(layer, name);
    ctx->layer = layer;
    ctx->run->attr.layer = layer;
    Plot_ClearDataMade(&ctx->run->plot);
}

void enterLayer(Composite* c, GbrParseContext* ctx)
{
    if (c && Cmpst_IndexOfLayer(c, ctx->layer) < 0)
        ctx->compositeEntry = Cmpst_AppendEntry(c, ctx->layer, ctx->layerPolarity, 0);
}

// A run that drew nothing leaves its layer to the run after it, which draws in its own polarity:
// the layer's entry takes that polarity, and a layer named after the old one the new name.
void takeOverEmptyLayer(Composite* c, GbrParseContext* ctx, int32_t polarity)
{
    const int32_t index = c ? Cmpst_IndexOfLayer(c, ctx->layer) : -1;
    CompositeEntry* e = index >= 0 ? Cmpst_FindEntry(c, index) : nullptr;
    if (!e || e->polarity == polarity)
        return;
    char old[32], name[32];
    std::snprintf(old, sizeof old, "%s%d_%d", e->polarity == 1 ? "Pos" : "Neg", ctx->composite + 1, index + 1);
    std::snprintf(name, sizeof name, "%s%d_%d", polarity == 1 ? "Pos" : "Neg", ctx->composite + 1, index + 1);
    if (!ctx->layerName[0] && std::strcmp(Layer_GetName(ctx->layer), old) == 0)
        Layer_SetName(ctx->layer, name);
    e->polarity = polarity;
    if (index == 0) { // the background was taken opposite to the first entry's polarity
        c->background = -polarity;
        ctx->imagePolarity = c->background;
    }
}

} // namespace

int Gbr_ParamIP(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    char l;
    if (Gbr_DecodeImagePolarity(c.p, c.reader, &l)) {
        ctx->imagePolarity = l == 'N' ? 1 : -1;
        ctx->negativeImage = l == 'N' ? 1 : 0;
    }
    Layer_SetNegative(ctx->layer, ctx->imagePolarity == 1 ? 1 : 0);
    DesignData* d = Dsn_Of(w);
    if (ctx->composite >= 0 && d && d->composites)
        if (Composite* comp = Cmpst_Find(d->composites, ctx->composite))
            comp->background = ctx->imagePolarity;
    return 0;
}

int Gbr_ParamLP(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    const int32_t p = Gbr_DecodeLayerPolarity(c.p, c.reader);
    if (!w)
        return 0;
    const bool changed = p != ctx->layerPolarity;
    const bool drawn = Plot_DataMade(&ctx->run->plot) != 0;
    Composite* comp = compositeOf(w, ctx, drawn ? ctx->layerPolarity : p);
    if (!comp && changed)
        Gbr_Notice(w, kGbrOwnModule, 7, nullptr);
    if (drawn)
        enterLayer(comp, ctx); // what was drawn so far, in the old polarity
    ctx->layerPolarity = p;
    if (changed && drawn)
        takeNewLayer(w, ctx, comp ? Cmpst_CountEntries(comp) : 1);
    else if (changed)
        takeOverEmptyLayer(comp, ctx, p);
    enterLayer(comp, ctx);
    return 0;
}

void Gbr_ShowClearComposite(Workspace* w, const GbrParseContext* ctx)
{
    const Composite* c = ctx->composite < 0 ? nullptr : Cmpst_Find(Cmpst_DesignList(w), ctx->composite);
    if (!c || !w->settings)
        return;
    for (const CompositeEntry* e = c->first; e; e = e->next) {
        if (e->layer && e->polarity == kCmpstClear) {
            w->settings->compositeView = 1;
            w->settings->compositeId = ctx->composite;
            return;
        }
    }
}

void Gbr_DropPlainComposite(Workspace* w, GbrParseContext* ctx)
{
    CompositeList* list = Cmpst_DesignList(w);
    if (ctx->composite < 0 || !list || !Cmpst_Find(list, ctx->composite))
        return;
    if (Cmpst_IsSingleOnClear(list, ctx->composite))
        Cmpst_DeleteOp(w, ctx->composite);
}

bool Gbr_FireEnterChainLayer(Workspace* w, GbrParseContext* ctx, bool hasNext)
{
    CompositeList* list = Cmpst_DesignList(w);
    Composite* c = ctx->composite >= 0 ? Cmpst_Find(list, ctx->composite) : nullptr;
    if (!c && hasNext && list && ctx->layer) {
        c = Cmpst_GetOrCreate(list, Cmpst_FirstFreeNumber(list));
        if (c) {
            ctx->composite = c->number;
            if (ctx->layer->mirrored)
                c->flags |= kCmpstMirrored;
            Cmpst_SetPlotFile(c, Layer_GetName(ctx->layer));
        }
    }
    if (!c || !ctx->layer)
        return hasNext;
    enterLayer(c, ctx);
    if (!hasNext && ctx->imagePolarity == 1) { // the set's image is negative
        c->background = 1;
        for (CompositeEntry* e = c->first; e; e = e->next)
            e->polarity = -e->polarity;
    }
    return hasNext;
}
