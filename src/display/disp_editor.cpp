// The data of the current editor on the window: the layers (or the panel's view) of the layer
// editors, the part, custom aperture or symbol being edited, and the editor view's grid.
#include "display/disp_editor.h"

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_pass.h"
#include "display/disp_symbol.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/part_def.h"

int Disp_DrawCustomApertureDef(Workspace* w)
{
    const CapDef* cap = w && w->design ? w->design->editCap : nullptr;
    if (!cap || !Item_First(cap->items))
        return 0;
    DrawPass pass {};
    if (!Disp_BeginDraw(w, kModeDraw, &pass))
        return 0;
    LayerList* layers = Layer_CurrentList(w);
    Disp_UseDrawColor(w, layers ? layers->head : nullptr, pass.ctx);
    Disp_DrawItemListAt(pass.ctx, cap->items, 0, 0, 0);
    return Disp_EndDraw(w, &pass);
}

int Disp_DrawEditorData(Workspace* w)
{
    if (!w)
        return 0;
    switch (w->editorMode) {
    case kEditorPart:
        Disp_DrawPartEditor(w);
        return 0;
    case kEditorCustomAperture:
        Disp_DrawCustomApertureDef(w);
        return 0;
    case kEditorSymbol:
        Disp_DrawSymbolEditorData(w);
        return 0;
    default:
        return Disp_Redraw(w, 0);
    }
}

int Disp_DrawEditorView(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    int broken = Disp_DrawEditorData(w);
    const DesignData* d = w->design;
    switch (w->editorMode) {
    case kEditorPart:
        if (d && d->editPart)
            Cur_DrawTarget(w, Part_GetAnchor(d->editPart));
        break;
    case kEditorCustomAperture:
        if (d && d->editCap)
            Cur_DrawTarget(w, GeomPoint {d->editCap->anchorX, d->editCap->anchorY});
        break;
    case kEditorSymbol:
        Cur_DrawOriginMark(w);
        if (d && d->editSymbol)
            Cur_DrawTarget(w, GeomPoint {d->editSymbol->anchorX, d->editSymbol->anchorY});
        break;
    default:
        Cur_DrawOriginMark(w);
        break;
    }
    if (w->settings->gridVisible[w->editorMode & 7])
        Disp_DrawGrid(w, kModeGridHighlight);
    return broken;
}
