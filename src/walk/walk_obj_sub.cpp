// Sub-walks of the object walker's current object (vertices, fill draws, voids, nodes) and the
// conversions of its placed vertices into vertex lists.
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "walk/internal/walk_obj_place.h"

namespace {

// Steps through the parts of the object an ObjWalk currently stands on and returns each one placed
// by Walk_PlaceObjPoint. The walker holds one cursor per level: vertex for path points, subObject
// for fill draws and voids, node for polygon nodes. A First operation sets a cursor and the
// matching Next moves it on, so a First has to come before its Next. Object and sub-object vertex
// walks share the vertex cursor, and draw and void walks share subObject, so starting one abandons
// the other.
constexpr int kMsgWalk = 147;
constexpr int kMsgDrawNotLine = 1;
constexpr int kMsgVoidNotPolygon = 2;

// Only lines and polygons have a path; another kind gives a null list, which the callers hand
// straight to Vtx_First or Vtx_ListCount.
SList* pathOf(const Item* item)
{
    int kind = Item_GetKind(item);
    if (kind == kItemLine)
        return item->line.vertices;
    return kind == kItemPolygon ? item->poly.outline : nullptr;
}

// The cursor is stored before the checks, so running off the end leaves it null, and a call
// without an output still moves it.
int emitVertex(ObjWalk* k, Vertex* v, WalkVertex* out)
{
    k->vertex = v;
    if (!v || !out)
        return kWalkEnd;
    // Placement changes its argument, so it works on a copy and the stored vertex keeps its own
    // coordinates.
    GeomPoint p{v->x, v->y};
    Walk_PlaceObjPoint(k->workspace, k, &p);
    *out = WalkVertex{p.x, p.y, v->flag};
    return kWalkFound;
}

int firstVertex(ObjWalk* k, const Item* item, WalkVertex* out)
{
    return k ? emitVertex(k, Vtx_First(pathOf(item)), out) : kWalkEnd;
}

int nextVertex(ObjWalk* k, WalkVertex* out) { return k ? emitVertex(k, Vtx_Next(k->vertex), out) : kWalkEnd; }

void warnKind(Workspace* w, int number, int kind)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgWalk, number), kind);
    Ui_WarningBox(w, text, nullptr);
}

// The next entry of the expected kind from `item` on; others are reported and passed over.
int subEntry(Workspace* w, ObjWalk* k, Item* item, int kind, ObjHit* hit)
{
    for (; item; item = item->next) {
        int actual = Item_GetKind(item);
        if (actual != kind) {
            warnKind(w, kind == kItemLine ? kMsgDrawNotLine : kMsgVoidNotPolygon, actual);
            continue;
        }
        // Moving to another sub-object drops the vertex cursor, which still pointed into the
        // previous path.
        k->subObject = item;
        k->vertex = nullptr;
        hit->aperture = item->aperture;
        hit->fill = item->fill;
        hit->width = item->width;
        hit->kind = static_cast<uint8_t>(kind);
        hit->box = item->box;
        hit->vertexCount = Vtx_ListCount(pathOf(item));
        return kWalkFound;
    }
    // A null subObject makes the Next operations answer kWalkEnd until a First finds an entry
    // again.
    k->subObject = nullptr;
    return kWalkEnd;
}

SList* polyList(const ObjWalk* k, bool fills)
{
    if (!k || Item_GetKind(k->object) != kItemPolygon)
        return nullptr;
    return fills ? k->object->poly.fills : k->object->poly.voids;
}

int emitNode(ObjWalk* k, NetNode* n, PadHit* hit)
{
    // Deleted nodes stay linked in the list, so they are stepped over here for both First and
    // Next.
    while (n && n->deleted)
        n = n->next;
    k->node = n;
    if (!n || !hit)
        return kWalkEnd;
    GeomPoint p{n->x, n->y};
    Walk_PlaceObjPoint(k->workspace, k, &p);
    *hit = PadHit{p.x, p.y, n->aperture, n->id};
    return kWalkFound;
}

// Builds a new list that the walker keeps no pointer to. A path without vertices gives null
// instead of an empty list. The loop uses its own pointer, so a vertex walk in progress keeps its
// place.
SList* toVertexList(ObjWalk* k, const Item* item)
{
    if (!k || !Vtx_First(pathOf(item)))
        return nullptr;
    SList* list = Node_NewList();
    for (const Vertex* v = Vtx_First(pathOf(item)); v; v = Vtx_Next(v)) {
        GeomPoint p{v->x, v->y};
        Walk_PlaceObjPoint(k->workspace, k, &p);
        // The source vertex's flag is not carried over; each copy gets 0.
        Vtx_Append(list, p.x, p.y, 0);
    }
    return list;
}

} // namespace

int Walk_ObjVertexFirst(ObjWalk* k, WalkVertex* vertex) { return firstVertex(k, k ? k->object : nullptr, vertex); }
int Walk_ObjVertexNext(ObjWalk* k, WalkVertex* vertex) { return nextVertex(k, vertex); }
int Walk_ObjVertexFirst2(ObjWalk* k, WalkVertex* vertex) { return Walk_ObjVertexFirst(k, vertex); }
int Walk_ObjVertexNext2(ObjWalk* k, WalkVertex* vertex) { return nextVertex(k, vertex); }

int Walk_SubObjVertexFirst(ObjWalk* k, WalkVertex* vertex)
{
    return firstVertex(k, k ? k->subObject : nullptr, vertex);
}

int Walk_SubObjVertexNext(ObjWalk* k, WalkVertex* vertex) { return nextVertex(k, vertex); }
int Walk_SubObjVertexFirst2(ObjWalk* k, WalkVertex* vertex) { return Walk_SubObjVertexFirst(k, vertex); }
int Walk_SubObjVertexNext2(ObjWalk* k, WalkVertex* vertex) { return nextVertex(k, vertex); }

int Walk_ObjDrawFirst(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    SList* fills = polyList(k, true);
    return fills && hit ? subEntry(w, k, Item_First(fills), kItemLine, hit) : kWalkEnd;
}

int Walk_ObjDrawNext(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    // Next follows the list subObject is linked in, whichever First set it. After
    // Walk_ObjSubPolyFirst this call would run through the remaining voids and report each as not
    // being a line.
    return k && k->subObject && hit ? subEntry(w, k, k->subObject->next, kItemLine, hit) : kWalkEnd;
}

int Walk_ObjSubPolyFirst(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    SList* voids = polyList(k, false);
    return voids && hit ? subEntry(w, k, Item_First(voids), kItemPolygon, hit) : kWalkEnd;
}

int Walk_ObjSubPolyNext(Workspace* w, ObjWalk* k, ObjHit* hit)
{
    return k && k->subObject && hit ? subEntry(w, k, k->subObject->next, kItemPolygon, hit) : kWalkEnd;
}

int Walk_ObjNodeFirst(Workspace*, ObjWalk* k, PadHit* hit)
{
    SList* nodes = k && Item_GetKind(k->object) == kItemPolygon ? k->object->poly.nodes : nullptr;
    return nodes ? emitNode(k, Node_First(nodes), hit) : kWalkEnd;
}

int Walk_ObjNodeNext(Workspace*, ObjWalk* k, PadHit* hit)
{
    // The node cursor is separate from subObject and vertex, so a node walk can be interleaved
    // with the other two.
    return k && k->node ? emitNode(k, k->node->next, hit) : kWalkEnd;
}

SList* Walk_ObjToVertexList(ObjWalk* k) { return toVertexList(k, k ? k->object : nullptr); }
SList* Walk_ObjToVertexList2(ObjWalk* k) { return Walk_ObjToVertexList(k); }
SList* Walk_SubObjToVertexList(ObjWalk* k) { return toVertexList(k, k ? k->subObject : nullptr); }
SList* Walk_SubObjToVertexList2(ObjWalk* k) { return Walk_SubObjToVertexList(k); }
