// The per-editor current selections of the workspace, and the view's standing pick filter that
// the object snap and the edit commands without a filter of their own pick through.
#include "picking/sel_current.h"

#include "core/app_workspace.h"
#include "picking/filt_filter.h"
#include "picking/sel_list.h"
#include "model/workspace.h"

namespace {

void construct(Workspace* w)
{
    if (!w->view)
        return;
    for (SelList*& list : w->view->selections)
        if (!list)
            list = SelList_NewList();
    // Without it the object snap found nothing: every click stayed where the mouse (or the grid) put it.
    if (!w->view->pickFilter)
        w->view->pickFilter = Filt_New(w);
}

// A new design leaves every editor with an empty selection: the objects named are gone.
void clearAll(Workspace* w)
{
    if (!w->view)
        return;
    for (SelList* list : w->view->selections)
        SelList_Clear(list);
}

void destroy(Workspace* w)
{
    if (!w->view)
        return;
    for (SelList*& list : w->view->selections) {
        SelList_FreeList(list);
        list = nullptr;
    }
    Filt_Free(w, w->view->pickFilter);
    w->view->pickFilter = nullptr;
}

} // namespace

SelList* Sel_CurrentList(Workspace* w)
{
    if (!w || !w->view)
        return nullptr;
    return w->view->selections[w->editorMode & 7];
}

int Sel_EmptyCurrent(Workspace* w)
{
    SelList* list = Sel_CurrentList(w);
    if (SelList_IsEmpty(list))
        return 0;
    for (SelItem* i = list->first; i; i = i->next)
        Sel_UnhighlightItem(i); // every item, also after one whose kind has no highlight
    SelList_Clear(list);
    return 1;
}

int Sel_AddCurrentUnique(Workspace* w, SelItem* item)
{
    SelList* list = Sel_CurrentList(w);
    if (!item)
        return 0;
    if (!list || Sel_FindItem(list, item)) {
        SelList_ReleaseItem(item);
        return 0;
    }
    Sel_HighlightItem(item);
    SelList_Append(list, item);
    return 1;
}

void Sel_RegisterSelectionsService()
{
    Ws_RegisterService(kWsServiceSelections, WsService{construct, clearAll, destroy});
}
