// Moving, deleting and breaking at the highlighted vertices of lines, polygon outlines and voids.
#include "edit/shape/vtx_move.h"

#include <initializer_list>

#include "core/mem_alloc.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/vtx_void.h"
#include "edit/shape/xf_poly_check.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

// Bit 3 of a line vertex's flag byte also marks a vertex that moves (the line editor's rule);
// outlines and voids move their highlighted vertices only.
constexpr uint8_t kVtxMoves = 0x08;

bool moves(const Vertex* v, bool line = true) { return (v->flag & (line ? kVtxMark | kVtxMoves : kVtxMark)) != 0; }


// The single-vertex transform; the closing vertex of a ring follows the first.
void moveOne(SList* list, Vertex* v, bool ring, const XfTransform& t)
{
    GeomPoint p{v->x, v->y};
    Xf_TransformPoint(t, &p);
    Vtx_SetPoint(v, p.x, p.y);
    if (ring && v == Vtx_First(list))
        Vtx_SetPoint(Vtx_Last(list), p.x, p.y);
}

// Journal kind of a vertex's old point, kept for a turn by an angle other than a quarter turn:
// turning back through doubles would truncate again, so undo and redo exchange the point instead.
constexpr int kUndoKindVertexSaved = 62;

struct VertexSaved {
    int32_t x;
    int32_t y;
    int32_t ring; // the owner is a polygon outline or void: its closing vertex follows the first
};

void recordOldPoint(Workspace* w, SList* list, Vertex* v, Item* owner, bool ring)
{
    auto* s = static_cast<VertexSaved*>(Mem_TryAlloc(sizeof(VertexSaved)));
    if (!s)
        return;
    *s = VertexSaved{v->x, v->y, ring ? 1 : 0};
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindVertexSaved, list, v, owner, s))
        Mem_Free(s, sizeof(VertexSaved));
}

void exchangeOldPoint(Workspace*, UndoEntry* e)
{
    auto* list = static_cast<SList*>(e->container);
    auto* v = static_cast<Vertex*>(e->object);
    auto* owner = static_cast<Item*>(e->first);
    auto* s = static_cast<VertexSaved*>(e->second);
    if (!list || !v || !owner || !s)
        return;
    const int32_t x = v->x, y = v->y;
    Vtx_SetPoint(v, s->x, s->y);
    if (s->ring && v == Vtx_First(list))
        Vtx_SetPoint(Vtx_Last(list), s->x, s->y);
    s->x = x;
    s->y = y;
    Item_SetVertices(owner, list);
}

void freeOldPoint(Workspace*, const UndoEntry* e)
{
    if (e->second)
        Mem_Free(e->second, sizeof(VertexSaved));
}

int vertexKindOf(const Item* owner, const Item* parent)
{
    if (parent)
        return kUndoKindVoidVertex;
    return Item_GetKind(owner) == kItemPolygon ? kUndoKindPolygonVertex : kUndoKindLineVertex;
}

// Moves every highlighted vertex of the owner's list; with a workspace each move is journalled
// first (the closing vertex of a ring is carried by its first vertex's move).
void moveHighlighted(Workspace* w, Item* owner, Item* parent, SList* list, int code, const XfTransform& t)
{
    bool ring = Item_GetKind(owner) == kItemPolygon;
    Vertex* last = Vtx_Last(list);
    bool closingMoves = ring && last && moves(last, false);
    const bool exact = code != kXfRotate || XfPoint_IsQuarterTurn(t.angle);
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        if (ring && v == last)
            break;
        if (!moves(v, !ring) && !(closingMoves && v == Vtx_First(list)))
            continue;
        if (w && exact)
            Undo_Record(w, (code == kXfMoveVertex ? kXfMove : code) + 10, vertexKindOf(owner, parent), list, v, owner,
                        nullptr);
        else if (w)
            recordOldPoint(w, list, v, owner, ring);
        moveOne(list, v, ring, t);
    }
    Item_SetVertices(owner, list);
}

// Moves the highlighted vertices of a trial copy and checks it; 0 (reported) when it fails. A
// moved void that would overlap other voids sets `merge`.
int moveTrial(Workspace* w, const SelItem* item, int code, const XfTransform& t, bool* merge)
{
    VtxTrial trial;
    if (!EditSel_CopyForTrial(w, item, &trial))
        return 0;
    if (!trial.item)
        return 1;
    VtxParts p;
    EditSel_VertexParts(trial.item, &p);
    moveHighlighted(nullptr, p.voidItem ? p.voidItem : p.object, p.voidItem ? p.object : nullptr, p.vertices, code, t);
    GeomPoint crossing{};
    int check = Xf_PolygonCheck(w, p.object, &crossing);
    Edit_ReleaseTrial(w, &trial);
    if (check > 0) {
        Xf_ReportPolygonCheck(w, check, crossing);
        return 0;
    }
    *merge = check == kXfPolygonVoidsOverlap;
    return 1;
}

int moveVertices(Workspace* w, SelItem* item, int code)
{
    VtxParts p;
    if (!EditSel_VertexParts(item, &p) || !p.vertices)
        return 0;
    const XfTransform t = Edit_VertexTransform(w);
    bool merge = false;
    if (p.kind != kSelVertex && p.kind != kSelSegment && !moveTrial(w, item, code, t, &merge))
        return 0;
    moveHighlighted(w, p.voidItem ? p.voidItem : p.object, p.voidItem ? p.object : nullptr, p.vertices, code, t);
    if (merge && p.voidItem)
        Edit_MergeVoid(w, p.object, p.voidItem);
    return 1;
}

// Deletes the segment between the first two consecutive highlighted vertices of a line: a line
// of two vertices goes; when the segment starts at the first vertex that vertex goes; otherwise
// the line is replaced by its two parts (each kept only with more than one vertex).
int breakLine(Workspace* w, SList* items, Item* line)
{
    SList* list = Item_GetVertices(line);
    Vertex* a = Vtx_First(list);
    while (a && Vtx_Next(a) && !(moves(a) && moves(Vtx_Next(a))))
        a = Vtx_Next(a);
    if (!a || !Vtx_Next(a))
        return 0;
    Vertex* b = Vtx_Next(a);
    a->flag &= static_cast<uint8_t>(~kVtxMark);
    b->flag &= static_cast<uint8_t>(~kVtxMark);
    Net* owner = Item_GetOwner(line);
    if (Vtx_ListCount(list) == 2) {
        Item_Delete(w, items, line, 1);
        Net_DeleteIfEmpty(w, owner);
        return 1;
    }
    if (a == Vtx_First(list)) {
        Vtx_DeleteFromItem(w, items, line, nullptr, list, a);
        Item_SetVertices(line, list);
        return 1;
    }
    SList* head = Node_NewList();
    SList* tail = Node_NewList();
    bool second = false;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        second = second || v == b;
        Vtx_Append(second ? tail : head, v->x, v->y, 0);
    }
    DrawAttr attr;
    Item_GetDrawAttr(line, &attr);
    int enter = Item_GetRefEntry(line) != nullptr;
    Item_Delete(w, items, line, 1);
    for (SList* part : {head, tail}) {
        if (Vtx_ListCount(part) > 1)
            Item_CreateLine(w, items, part, &attr, owner, enter);
        else
            Vtx_FreeList(part, 1);
    }
    return 1;
}

int deleteVertices(Workspace* w, SelItem* item, int code)
{
    VtxParts p;
    if (!EditSel_VertexParts(item, &p) || !p.vertices)
        return 0;
    if (p.kind == kSelSegment)
        return code == kXfDeleteSegment ? breakLine(w, p.objectList, p.object) : 0;
    if (p.kind == kSelVertex) {
        p.object->kind &= static_cast<uint8_t>(~kItemMark);
        return Edit_VtxDeleteHighlighted(w, p.objectList, p.object, nullptr, p.vertices);
    }
    if (p.kind == kSelVoid || !Edit_TryDeleteOnCopy(w, item))
        return 0;
    return Edit_VtxDeleteHighlighted(w, p.objectList, p.object, p.voidItem, p.vertices);
}

// Journal replay of one moved vertex under the edit state the step recorded (negated for undo).
void replayVertex(Workspace* w, const UndoEntry* e, int code)
{
    auto* list = static_cast<SList*>(e->container);
    auto* v = static_cast<Vertex*>(e->object);
    auto* owner = static_cast<Item*>(e->first);
    if (!list || !v || !owner)
        return;
    // Every recorded code moves the vertex by the edit transform; mirrors and turns are in it.
    (void)code;
    moveOne(list, v, e->kind != kUndoKindLineVertex, Edit_VertexTransform(w));
    Item_SetVertices(owner, list);
}

} // namespace

int Edit_VertexItem(Workspace* w, SelItem* item, int code)
{
    if (!w || !item)
        return 0;
    switch (code) {
    case kXfMove:
    case kXfRotate:
    case kXfMirror1:
    case kXfMirror2:
    case kXfMoveVertex:
        if (item->kind == kSelVoid)
            return Edit_VoidItem(w, item, code);
        return moveVertices(w, item, code);
    case kXfCopy:
    case kXfDelete:
        return item->kind == kSelVoid ? Edit_VoidItem(w, item, code) : 0;
    case kXfDeleteVertex:
    case kXfDeleteSegment:
        return deleteVertices(w, item, code);
    default:
        return 0;
    }
}

void Edit_RegisterVertexUndo()
{
    for (int kind : {kUndoKindLineVertex, kUndoKindPolygonVertex, kUndoKindVoidVertex})
        Undo_SetKindTransform(kind, replayVertex);
    UndoKindOps saved = {};
    saved.exchange = exchangeOldPoint;
    saved.freeSaved = freeOldPoint;
    Undo_RegisterKind(kUndoKindVertexSaved, saved);
}
