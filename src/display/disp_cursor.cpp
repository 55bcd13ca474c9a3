// The cursor's drawings through the engine: each opens a pass in the cursor's mode, draws and
// closes it. Passes of the cursor never break off on pending input, since a half-drawn
// exclusive-or image could not be taken off again.
#include "display/disp_cursor.h"

#include <algorithm>

#include "apertures/ap_services.h"
#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "library/font_load.h"
#include "library/text_layout.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/workspace.h"

namespace {

template <typename Body>
void inPass(Workspace* w, int mode, Body body)
{
    DrawPass pass{};
    if (!w || !Disp_BeginDraw(w, mode, &pass))
        return;
    pass.ctx->poll = 0;
    body(pass.ctx, pass.rows);
    Disp_FlushBatch(pass.ctx->cache, pass.ctx->target);
    Disp_EndDraw(w, &pass);
}

void flash(Workspace* w, int32_t index, Layer* layer, GeomPoint at, int mode)
{
    inPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        Disp_UseFlashColor(w, layer, ctx);
        Disp_DrawFlashAt(ctx, index, at.x, at.y, rows);
    });
}

void arc(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t radius, int mode)
{
    int32_t width = w && w->drawAttr ? std::max(w->drawAttr->width, 0) : 0;
    inPass(w, mode, [&](DrawCtx* ctx, FlashRows*) {
        Disp_DrawArc(ctx, width, centre.x, centre.y, radius, start.x, start.y, end.x, end.y);
    });
}

void padstack(Workspace* w, const Padstack* p, GeomPoint at, int mode)
{
    inPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) { Disp_DrawPadstackAt(w, at.x, at.y, p, 0, ctx, rows); });
}

void selList(Workspace* w, const SelList* list, int mode) { Disp_DrawSelList(w, list, mode); }

void selection(Workspace* w, int mode)
{
    if (w && w->view)
        Disp_DrawSelList(w, w->view->selections[w->editorMode & 7], mode);
}

} // namespace

void Disp_DrawTextAt(Workspace* w, const char* words, GeomPoint at, const TextStyle* style, int mode)
{
    if (!w || !words || !style)
        return;
    TextStyle s = *style;
    if (!s.font && w->settings)
        s.font = w->settings->strokeFont;
    if (!LibFont_Load(w, s.font))
        return;
    DrawAttr attr{};
    attr.aperture = -1;
    attr.width = 0;
    SList* items = TextLayout_ToStrokes(w, &attr, words, &s, at.x, at.y, at.x, at.y, nullptr, nullptr, kTextAdvance);
    if (!items)
        return;
    inPass(w, mode, [&](DrawCtx* ctx, FlashRows* rows) {
        for (const Item* i = Item_First(items); i; i = i->next)
            Disp_DrawItem(ctx, i, rows);
    });
    TextLayout_FreeStrokes(w, items);
}

void Disp_RegisterCursorEngine()
{
    InpServices& input = Inp_Services();
    input.cursorSelection = selection;
    input.cursorSelList = selList;
    input.cursorFlash = flash;
    input.cursorPadstack = padstack;
    input.cursorArc = arc;
    input.cursorText = Disp_DrawTextAt;
    input.measDrawSelection = [](Workspace* w, SelList* list, int mode) { Disp_DrawSelList(w, list, mode); };
    // A new current D-code takes the cursor's flash preview with it: off with the old, on with the new.
    Ap_Services().flashPreviewOn = [](Workspace* w) {
        const CursorState* s = Cur_State(w);
        return s && s->flashPreview ? 1 : 0;
    };
    Ap_Services().drawFlashPreview = [](Workspace* w, int) { Cur_XorFlashPreview(w); };
    // The measure commands draw by exclusive-or whatever mode they name: drawn twice, it is gone.
    input.measDrawPointMark = [](Workspace* w, GeomPoint p, int) { Disp_XorCross(w, p.x, p.y); };
    input.measDrawLine = [](Workspace* w, GeomPoint a, GeomPoint b, int) { Disp_XorLine(w, a.x, a.y, b.x, b.y); };
}
