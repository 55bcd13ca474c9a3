// Walking node lists, moving nodes between lists and nets, and the one-field accessors.
#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/node_ref.h"

SList* Node_DesignList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->freeNodes : nullptr;
}

SList* Node_EditorList(Workspace* w, int* isDesign)
{
    int design = 0;
    SList* list = nullptr;
    DesignData* d = Dsn_Of(w);
    switch (w ? w->editorMode : -1) {
    case kEditorCam:
    case kEditorFlyingProbe:
    case kEditorBedOfNails:
    case kEditorNc:
        design = 1;
        list = Node_DesignList(w);
        break;
    case kEditorPart:
        list = d ? Part_Nodes(d->editPart) : nullptr;
        break;
    case kEditorCustomAperture:
        list = Node_DesignList(w);
        break;
    case kEditorPanel:
        list = Model_Services().panelNodes(w);
        break;
    case kEditorSymbol:
        list = d && d->editSymbol ? d->editSymbol->pads : nullptr;
        break;
    default:
        break;
    }
    if (isDesign)
        *isDesign = design;
    return list;
}

NetNode* Node_SkipDeleted(NetNode* node)
{
    while (node && node->deleted)
        node = node->next;
    return node;
}

NetNode* Node_First(const SList* list) { return list ? Node_SkipDeleted(static_cast<NetNode*>(list->head)) : nullptr; }

NetNode* Node_Next(const NetNode* node) { return node ? Node_SkipDeleted(node->next) : nullptr; }

NetNode* Node_LastLive(const SList* list)
{
    auto* tail = list ? static_cast<NetNode*>(list->tail) : nullptr;
    if (!tail || !tail->deleted)
        return tail;
    NetNode* last = nullptr;
    for (NetNode* n = Node_First(list); n; n = Node_Next(n))
        last = n;
    return last;
}

int Node_LiesOnLayer(const NetNode* node, const Layer* layer)
{
    if (!node)
        return 0;
    if (node->spanKind == 0)
        return node->layer == layer ? 1 : 0;
    return Layer_SpanIncludes(node->spanKind, node->layer, node->spanType, layer);
}

NetNode* Node_NextOnLayer(const NetNode* node, const Layer* layer)
{
    for (NetNode* n = Node_Next(node); n; n = Node_Next(n))
        if (Node_LiesOnLayer(n, layer))
            return n;
    return nullptr;
}

NetNode* Node_FirstOnLayer(const SList* list, const Layer* layer)
{
    NetNode* first = Node_First(list);
    return first && Node_LiesOnLayer(first, layer) ? first : Node_NextOnLayer(first, layer);
}

NetNode* Node_FindById(const SList* list, int32_t id)
{
    if (id == 0)
        return nullptr;
    for (NetNode* n = Node_First(list); n; n = Node_Next(n))
        if (n->id == id)
            return n;
    return nullptr;
}

NetNode* Node_FindByIdInEditor(Workspace* w, int32_t id)
{
    return id == 0 ? nullptr : Node_FindById(Node_EditorList(w, nullptr), id);
}

void Node_MoveTo(NetNode* node, SList* from, SList* to)
{
    if (!node || !to || !Node_First(from))
        return;
    NetNode* before = nullptr;
    NetNode* after = nullptr;
    Node_UnlinkFromList(from, node, &before, &after);
    Node_LinkAtEnd(to, node, nullptr);
}

int Node_MoveList(SList* from, SList* to, Net* net)
{
    if (!from || !to || from == to)
        return 0;
    for (NetNode* n = static_cast<NetNode*>(from->head); n; n = n->next)
        n->net = net;
    int moved = from->count;
    if (from->head) {
        if (to->tail)
            static_cast<NetNode*>(to->tail)->next = static_cast<NetNode*>(from->head);
        else
            to->head = from->head;
        to->tail = from->tail;
        to->count += from->count;
    }
    *from = SList{};
    return moved;
}

int Node_MoveListToLayer(Workspace* w, SList* from, SList* to, Layer* layer, Net* net)
{
    for (NetNode* n = static_cast<NetNode*>(from ? from->head : nullptr); n; n = n->next) {
        n->nodeRef = Node_RefAdd(w, n, layer);
        n->layer = layer;
    }
    return Node_MoveList(from, to, net);
}

int Node_MoveListWithRefs(Workspace* w, SList* from, SList* to, Net* net)
{
    for (NetNode* n = static_cast<NetNode*>(from ? from->head : nullptr); n; n = n->next)
        n->nodeRef = Node_RefAdd(w, n, n->layer);
    return Node_MoveList(from, to, net);
}

void Node_SetLayerList(SList* list, Layer* layer)
{
    for (NetNode* n = Node_First(list); n; n = Node_Next(n))
        n->layer = layer;
}

void Node_GetFields(Workspace*, const NetNode* node, GeomPoint* point, Layer** layer, int32_t* aperture, Net** net)
{
    if (point)
        *point = node ? GeomPoint{node->x, node->y} : GeomPoint{0, 0};
    if (layer)
        *layer = node ? node->layer : nullptr;
    if (aperture)
        *aperture = node ? node->aperture : -1;
    if (net)
        *net = node ? node->net : nullptr;
}

NetNode* Node_SetFields(NetNode* node, int32_t x, int32_t y, Layer* layer, int32_t aperture, Net* const* net)
{
    if (!node)
        return nullptr;
    node->x = x;
    node->y = y;
    node->layer = layer;
    node->aperture = aperture;
    if (net)
        node->net = *net;
    return node;
}

int32_t Node_GetAperture(Workspace*, const NetNode* node) { return node ? node->aperture : -1; }

Aperture* Node_GetApertureObject(Workspace* w, const NetNode* node)
{
    return node ? Model_Services().getAperture(w, node->aperture) : nullptr;
}

int Node_GetImage(const NetNode* node) { return node ? node->image : 0; }

void Node_SetImage(NetNode* node, int image)
{
    if (node)
        node->image = static_cast<uint8_t>(image);
}

int Node_IsMarked(const NetNode* node) { return node && (node->flags & kNodeMark) ? 1 : 0; }

void Node_SetMark(NetNode* node)
{
    if (node)
        node->flags |= kNodeMark;
}

void Node_ClearMark(NetNode* node)
{
    if (node)
        node->flags &= static_cast<uint8_t>(~kNodeMark);
}

int Node_GetFlag6(const NetNode* node) { return node && (node->flags & kNodeTeardrop) ? 1 : 0; }

void Node_SetFlag6(NetNode* node)
{
    if (node)
        node->flags |= kNodeTeardrop;
}

int Node_HasSpan(const NetNode* node) { return node && node->spanKind ? 1 : 0; }
int Node_GetSpanKind(const NetNode* node) { return node ? node->spanKind : 0; }

void Node_SetSpanKind(NetNode* node, int kind)
{
    if (node)
        node->spanKind = static_cast<uint8_t>(kind);
}

int32_t Node_GetSpanType(const NetNode* node) { return node ? node->spanType : kSpanTypeNone; }

int Node_GetSpan(const NetNode* node, int* kind, Layer** layer, int32_t* spanType)
{
    if (kind)
        *kind = Node_GetSpanKind(node);
    if (layer)
        *layer = node ? node->layer : nullptr;
    if (spanType)
        *spanType = Node_GetSpanType(node);
    return Node_GetSpanKind(node);
}

void Node_ResetIdCounter(Workspace* w)
{
    if (DesignData* d = Dsn_Of(w))
        d->nodeIds = 0;
}

void Node_RaiseIdCounter(Workspace* w, int32_t n)
{
    if (DesignData* d = Dsn_Of(w); d && d->nodeIds < n)
        d->nodeIds = n;
}

int32_t Node_AssignId(Workspace* w, NetNode* node)
{
    DesignData* d = Dsn_Of(w);
    if (!node || !d)
        return 0;
    node->id = ++d->nodeIds;
    return node->id;
}
