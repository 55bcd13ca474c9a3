// The trim command's context in the editing commands' record, and the drawing of its cutter.
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "edit/select/edit_sel_state.h"
#include "edit/trim/internal/trim_context.h"
#include "edit/trim/trim.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"

namespace trim {

// Keeps one trim context per workspace, in the editing state, and draws and frees the cutter it
// owns. makeContext stores the pointer that contextOf hands out, and Trim_FreeContext releases
// cutter, filters and context and clears it.
TrimContext* contextOf(Workspace* w)
{
    EditSelWsState* s = w ? Edit_SelState(w) : nullptr;
    return s ? s->trim : nullptr;
}

TrimContext* makeContext(Workspace* w)
{
    EditSelWsState* s = w ? Edit_SelState(w) : nullptr;
    if (!s)
        return nullptr;
    auto* c = static_cast<TrimContext*>(Mem_TryAlloc(sizeof(TrimContext)));
    if (c)
        *c = TrimContext{};
    // Stored even when the allocation failed, so that contextOf then reports no running command.
    s->trim = c;
    return c;
}

void drawCutter(Workspace* w, const TrimContext* c, int mode)
{
    if (c->circle)
        Disp_DrawObject(w, c->circle, mode);
    if (c->arc)
        Disp_DrawObject(w, c->arc, mode);
    if (!c->line || Vtx_ListCount(c->line) < 2)
        return;
    // The cutting line is drawn as a private LINE over a copy of its vertices.
    SList* copy = Node_NewList();
    for (const Vertex* v = Vtx_First(c->line); v; v = Vtx_Next(v))
        Vtx_Append(copy, v->x, v->y, 0);
    // Uses the current drawing attribute, so an erase must happen under the same attribute as the
    // drawing.
    if (Item* line = Item_NewLine(copy, w->drawAttr)) {
        Disp_DrawObject(w, line, mode);
        Item_Free(line);
    }
}

void freeCutter(Workspace* w, TrimContext* c, bool erase)
{
    // Has to come first, because drawing needs the items freed below.
    if (erase)
        drawCutter(w, c, 6);
    if (c->line)
        Vtx_FreeList(c->line, 1);
    Item_Free(c->circle);
    Item_Free(c->arc);
    // Cleared so that a second call, as when end is followed by Trim_FreeContext, finds nothing to
    // free again.
    c->line = nullptr;
    c->circle = nullptr;
    c->arc = nullptr;
}

} // namespace trim

void Trim_FreeContext(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    TrimContext* c = s ? s->trim : nullptr;
    if (!c)
        return;
    trim::freeCutter(w, c, false);
    Filt_Free(w, c->snapFilter);
    Filt_Free(w, c->trimFilter);
    Mem_Free(c, sizeof(TrimContext));
    s->trim = nullptr;
}
