// Add Previous: the items of the editor's last finished edit back into the current selection.
//
// The previous selection names objects that later edits or undo may have deleted since; before
// anything is read through an item, the item is checked against the design as it stands (the
// lists of the design and of its nets, and the members of those lists), and items whose object
// is gone are dropped unread.
#include "edit/select/edit_select.h"

#include <unordered_set>

#include "core/app_workspace.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

// The objects an item of the previous selection may name, collected once per restore.
struct LiveDesign {
    std::unordered_set<const void*> lists;
    std::unordered_set<const void*> objects;

    void addItems(const SList* list)
    {
        if (!list)
            return;
        lists.insert(list);
        for (const Item* i = Item_First(list); i; i = i->next)
            objects.insert(i);
    }
    void addNodes(const SList* list)
    {
        if (!list)
            return;
        lists.insert(list);
        for (auto* n = static_cast<const NetNode*>(list->head); n; n = n->next)
            objects.insert(n);
    }
    void addVias(const SList* list)
    {
        if (!list)
            return;
        lists.insert(list);
        for (const Via* v = Via_First(list); v; v = v->next)
            objects.insert(v);
    }
    bool has(const void* p) const { return p && objects.count(p); }
    bool hasList(const void* p) const { return p && lists.count(p); }
};

void collect(Workspace* w, LiveDesign* live)
{
    live->addItems(Dsn_Items(w));
    live->addNodes(Node_DesignList(w));
    live->addVias(Via_DesignList(w));
    if (NetList* nets = Net_DesignList(w))
        for (const Net* n = nets->head; n; n = n->next) {
            live->objects.insert(n);
            live->addItems(n->objects);
            live->addNodes(n->nodes);
            live->addVias(n->vias);
        }
    if (CompList* comps = Comp_DesignList(w))
        for (const PlacedComp* c = comps->head; c; c = c->next)
            live->objects.insert(c);
}

bool vertexOf(const Item* item, const void* vertex, int kind)
{
    const SList* vertices = (kind == kSelVertex || kind == kSelSegment) ? item->line.vertices : item->poly.outline;
    if ((kind == kSelVertex || kind == kSelSegment) && (item->kind & kItemKindMask) != kItemLine)
        return false;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        if (v == vertex)
            return true;
    return false;
}

// Whether the item's object is still in the design. Kinds the check does not know (the editors'
// own records) are kept: the previous selection of those editors is emptied with their data.
bool stillThere(const LiveDesign& live, const SelItem* i)
{
    void* const* d = i->data;
    switch (i->kind) {
    case kSelObject:
        return live.hasList(d[0]) && live.has(d[1]);
    case kSelVertex:
    case kSelSegment:
    case kSelPolyVertex:
    case kSelPolySegment:
        return live.hasList(d[0]) && live.has(d[1]) && vertexOf(static_cast<const Item*>(d[1]), d[2], i->kind);
    case kSelPin:
    case kSelComponent:
    case kSelRefdes:
    case kSelDevname:
    case kSelCompGraphic:
    case kSelCompNode:
    case kSelNet:
    case kSelNode:
        return live.has(d[0]);
    case kSelVia:
        return live.hasList(d[0]) && live.has(d[1]);
    default:
        return true;
    }
}

bool isVertexOrSegment(int kind)
{
    return kind == kSelVertex || kind == kSelSegment || kind == kSelPolyVertex || kind == kSelPolySegment;
}

bool followsEnds(int32_t command)
{
    return command == kEditCmdMove || command == kEditCmdRotate || command == kEditCmdMirrorX ||
           command == kEditCmdMirrorY;
}

// Releases the item from the previous list without touching its object's highlight.
SelItem* forget(SelList* list, SelItem* item)
{
    SelItem* next = item->next;
    SelList_Unlink(list, item);
    SelList_ReleaseItem(item);
    return next;
}

} // namespace

void EditSel_RestorePrevious(Workspace* w, int follow)
{
    if (!w || !w->view)
        return;
    w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode & ~kEditModeAddPrevious);
    SelList* previous = Edit_PreviousList(w);
    SelList* current = Sel_CurrentList(w);
    if (!previous || !current)
        return;
    LiveDesign live;
    collect(w, &live);
    for (SelItem* i = previous->first; i;) {
        bool drop = !stillThere(live, i) || (!follow && isVertexOrSegment(i->kind)) || Sel_IsItemHighlighted(i) ||
                    Sel_FindItem(current, i);
        i = drop ? forget(previous, i) : i->next;
    }
    SelItem* firstNew = previous->first;
    SelItem* lastNew = previous->last;
    Sel_HighlightAll(previous);
    Sel_MoveAll(previous, current);
    if (!firstNew || !follow || !w->command || !followsEnds(w->command->commandId))
        return;
    // The ends are appended behind the restored items; the walk stops at the last restored one.
    for (SelItem* i = firstNew;; i = i->next) {
        EditSel_AddConnectedEnds(w, current, i, 1);
        if (i == lastNew)
            break;
    }
}
