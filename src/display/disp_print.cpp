// Drawing onto a printer's or plotter's page: the print context, one layer, one composite, and
// the view state saved around a print pass.
#include "display/disp_print.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/app_workspace.h"
#include "display/disp_palette.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_blit.h"

namespace {

// Prints one layer or one composite by checking the job, building a drawing context on the job's
// device, drawing the layers through it and freeing it again. In the panel modes the whole job
// goes to Disp_DrawView instead. A composite is painted entry by entry, with the pass colours
// switched by polarity. Around this, Disp_PushPrintView and Disp_PopPrintView keep the screen's
// settings, palette entries and layer colours, so the push must come before
// Disp_SetCompositePrintColors overwrites those colours.
bool validJob(const Workspace* w, const PrintJob* job)
{
    return w && w->settings && w->view && job && job->dc && job->scale > 0.0 && job->zoom > 0.0;
}

bool panelPass(const Workspace* w) { return w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w); }

// What the print passes outside the Panel editor make: the context on the job's device and a
// flash cache without bitmaps. Not to be copied or moved (the context points at the transform).
struct PrintPass {
    DrawCtx ctx;
    ViewXform xf;
    GdiCache cache;
    FlashRows rows;
};

// The context comes first, since the flash rows are built from it.
void beginPrintPass(Workspace* w, PrintPass* p, const PrintJob* job)
{
    Disp_InitPrintContext(w, &p->ctx, &p->xf, &p->cache, job);
    Disp_BuildFlashRows(w, &p->rows, &p->ctx, 0);
    Disp_GrowPointBuffer(&p->cache, 512);
}

// Frees what the pass made and puts the raster mode back.
void endPrintPass(Workspace* w, PrintPass* p)
{
    Disp_FreeFlashRows(w, &p->rows);
    Disp_FreeDrawContext(&p->ctx);
}

// The first colour reaches flashPen alone; the second serves flashBrush, drawPen and drawBrush
// together.
void setPassColors(DrawCtx* ctx, GdiColor pens, GdiColor brushes, GdiColor clear)
{
    ctx->flashPen = pens;
    ctx->flashBrush = ctx->drawPen = ctx->drawBrush = brushes;
    ctx->clearPen = ctx->clearBrush = clear;
}

} // namespace

// The world area that the page covers, centred on the job's box. A zoom below 1 widens it: 6000
// page units at scale 2 are 3000 world units, and 6000 at zoom 0.5. A zoom above 1 is ignored,
// which leaves the box larger than needed but never too small.
Box Disp_PrintViewBox(const PrintJob* job)
{
    double width = job->pageWidth / job->scale, height = job->pageHeight / job->scale;
    if (job->zoom < 1.0) {
        width /= job->zoom;
        height /= job->zoom;
    }
    const Box& b = job->worldBox;
    double cx = (static_cast<double>(b.xmin) + b.xmax) / 2, cy = (static_cast<double>(b.ymin) + b.ymax) / 2;
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    auto narrow = [](double v) { return Geom_Narrow(static_cast<int64_t>(std::clamp(v, -2.0e9, 2.0e9))); };
    return Box {narrow(cx - width / 2), narrow(cy + height / 2), narrow(cx + width / 2), narrow(cy - height / 2)};
}

// Places the drawing so that its smallest screen x and y land on the page offset. The scale,
// rotation, mirror and flip must already be in the transform, as they decide where the corners
// fall.
void Disp_PrintXformOffsets(ViewXform* xf, const PrintJob* job)
{
    const Box& b = job->worldBox;
    xf->viewCx = Geom_Narrow((int64_t {b.xmin} + b.xmax) / 2);
    xf->viewCy = Geom_Narrow((int64_t {b.ymin} + b.ymax) / 2);
    // With the screen centre at zero, the two corners show where the box would land unshifted. If
    // their x values are -300 and 300 and the scaled offset is 50, screenCx becomes 350 and the
    // left edge lies at 50.
    xf->screenCx = xf->screenCy = 0;
    GdiPoint p {}, q {};
    Disp_WorldToScreen(b.xmin, b.ymin, &p, xf);
    Disp_WorldToScreen(b.xmax, b.ymax, &q, xf);
    // The offset is scaled without the zoom, so zooming does not move the corner on the page.
    xf->screenCx = Disp_AddClip(Disp_ScaleLenClip(job->pageOffsetX, job->scale, xf), -std::min(p.x, q.x), xf);
    // Without the y flip the transform subtracts the screen centre (screen y = scaled y - centre),
    // so the centre is negated there to put the corner at the offset all the same.
    int32_t cy = Disp_AddClip(Disp_ScaleLenClip(job->pageOffsetY, job->scale, xf), -std::min(p.y, q.y), xf);
    xf->screenCy = xf->yUp ? cy : -cy;
}

void Disp_InitPrintContext(Workspace* w, DrawCtx* ctx, ViewXform* xf, GdiCache* cache, const PrintJob* job)
{
    // The general set-up runs first, and the lines below replace what a page needs otherwise,
    // including the whole transform.
    Disp_InitDrawContext(w, ctx, job->dc, xf, cache, kModeDraw, 0, job->fillMode);
    Gdi_SetRop2(job->dc, kGdiR2CopyPen);
    ctx->bitmapsOk = 0;
    ctx->offscreenOk = 0;
    *xf = ViewXform {};
    xf->matrix = XfMatrix_Identity();
    xf->xScale = xf->yScale = job->scale * job->zoom;
    xf->yUp = job->keepY ? 0 : 1;
    xf->rotation = job->rotate ? 270 : 0;
    xf->xMirror = job->mirror ? 1 : 0;
    Disp_PrintXformOffsets(xf, job);
    ctx->cullOn = 0;
    ctx->flashRop = kGdiRopMaskBrush;
    ctx->fixedColors = ctx->colorLocked = job->singleColor ? 1 : 0;
    // Fewer than three colours means that the device has only black and white.
    ctx->mono = Gdi_GetDeviceCaps(job->dc, kGdiCapNumColors) < 3;
    ctx->altPen = ctx->altBrush = ctx->secondPen = ctx->secondBrush = kGdiWhite;
    setPassColors(ctx, job->flashColor, job->drawColor, kGdiWhite);
    ctx->largeCoords = 1;
    Disp_SetCoordRange(xf, ctx->largeCoords);
    ctx->cull = Disp_PrintViewBox(job);
    ctx->screenBox = Box {0, job->pageHeight, job->pageWidth, 0};
    ctx->quarterWidth = job->pageWidth / 4;
    ctx->quarterHeight = job->pageHeight / 4;
    ctx->poll = 0;
}

// Draws with the colours that the context holds at the call, so they must be set beforehand. The
// colour objects and width pens are freed after each layer, because the next one may use other
// colours.
void Disp_DrawPrintLayer(Workspace* w, int32_t number, DrawCtx* ctx, FlashRows* rows)
{
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), number);
    if (!layer)
        return;
    ColorObjects objects {};
    Disp_MakeColorObjects(ctx, &objects);
    Disp_DrawLayerData(w, layer, ctx, rows, &objects);
    Disp_DeleteColorObjects(ctx, &objects);
    Disp_FreeWidthPens(ctx->cache);
}

// The result is 0 for an unusable job only; a layer that cannot be had still gives 1, with nothing
// drawn.
int Disp_PrintLayer(Workspace* w, PrintJob* job)
{
    if (!validJob(w, job))
        return 0;
    if (panelPass(w)) {
        Disp_DrawView(w, 1, job, 0);
        return 1;
    }
    PrintPass p;
    beginPrintPass(w, &p, job);
    Disp_DrawPrintLayer(w, job->number, &p.ctx, &p.rows);
    endPrintPass(w, &p);
    return 1;
}

// Also gives 0 when there is no design or no composite of that number, before anything is set up
// on the device.
int Disp_PrintComposite(Workspace* w, PrintJob* job)
{
    if (!validJob(w, job))
        return 0;
    if (panelPass(w)) {
        Disp_DrawView(w, 1, job, 1);
        return 1;
    }
    Composite* c = w->design ? Cmpst_Find(w->design->composites, job->number) : nullptr;
    if (!c)
        return 0;
    PrintPass p;
    beginPrintPass(w, &p, job);
    if (c->background == kCmpstDark)
        Disp_DrawPrintBackground(&p.ctx, job);
    // The background colours that clear members paint with; the pass's clear colours as saved.
    GdiColor background = p.ctx.altPen, savedClear = p.ctx.clearPen;
    // Order matters: a clear entry paints in the background colour, so it erases what earlier
    // entries drew and leaves later ones whole.
    for (CompositeEntry* e = c->first; e; e = e->next) {
        if (!e->layer)
            continue;
        if (e->polarity == kCmpstClear)
            setPassColors(&p.ctx, background, background, savedClear);
        else
            setPassColors(&p.ctx, job->flashColor, job->drawColor, background);
        Disp_DrawPrintLayer(w, e->layer->number, &p.ctx, &p.rows);
    }
    endPrintPass(w, &p);
    return 1;
}

void Disp_DrawPrintBackground(DrawCtx* ctx, const PrintJob* job)
{
    Box s {};
    Disp_BoxToScreen(&job->worldBox, &s, ctx->xf);
    // The fill leaves out the right and bottom edges, so each is moved on by one: a box from 10 to
    // 20 is filled up to 21 and covers 11 columns.
    GdiRect r {s.xmin, s.ymin, Disp_AddClip(s.xmax, 1, ctx->xf), Disp_AddClip(s.ymax, 1, ctx->xf)};
    GdiBrush* brush = Gdi_CreateSolidBrush(job->drawColor);
    Gdi_FillRect(ctx->target, &r, brush);
    Gdi_DeleteBrush(brush);
}

// The state is gathered in a local and moved out at the end, so when memory runs out the result is
// 0 and `saved` keeps its former contents.
int Disp_PushPrintView(Workspace* w, PrintViewState* saved)
{
    if (!w || !w->settings || !saved)
        return 0;
    try {
        PrintViewState s {};
        s.editor = w->editorMode;
        s.circuitImages = w->settings->viewDetail[s.editor];
        s.compositeView = w->settings->compositeView;
        s.compositeId = w->settings->compositeId;
        s.palette[0] = Disp_PaletteColor(w, 0);
        s.palette[1] = Disp_PaletteColor(w, 1);
        LayerList* list = Layer_CurrentList(w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next)
            s.layers.push_back(PrintSavedLayer {l->number, l->colour, l->altColour});
        *saved = std::move(s);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Puts the detail setting back under the editor that was saved, not the one current now.
void Disp_PopPrintView(Workspace* w, const PrintViewState* saved)
{
    if (!w || !w->settings || !saved)
        return;
    const PrintViewState& s = *saved;
    w->settings->viewDetail[s.editor] = s.circuitImages;
    w->settings->compositeView = s.compositeView;
    w->settings->compositeId = s.compositeId;
    // Printing sets the first two palette entries to the job's colours; the screen gets its own back.
    Disp_SetPaletteColor(w, 0, s.palette[0]);
    Disp_SetPaletteColor(w, 1, s.palette[1]);
    LayerList* list = Layer_CurrentList(w);
    for (const PrintSavedLayer& kept : s.layers) {
        // Layers are looked up again by number, since no pointer to them was kept.
        Layer* l = list ? Layer_GetOrCreate(list, kept.number) : nullptr;
        if (l) {
            l->colour = kept.colour;
            l->altColour = kept.altColour;
        }
    }
}

// Gives each layer of the composite colour 1 and alternate colour 0, the numbers of the two
// palette entries that the push saves. A missing workspace, design or job changes nothing.
void Disp_SetCompositePrintColors(Workspace* w, const PrintJob* job)
{
    Composite* c = (w && w->design && job) ? Cmpst_GetOrCreate(w->design->composites, job->number) : nullptr;
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next) {
        if (e->layer) {
            e->layer->altColour = 0;
            e->layer->colour = 1;
        }
    }
}
