// The layer copy engine. Every copy runs twice over the template layer: a checking pass that
// computes every scaled point and makes nothing, then, when all of them fit, the making pass.
#include "layers/lyr_scale.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "edit/explode/explode.h"
#include "edit/change/chg_chords.h"
#include "journal/undo_journal.h"
#include "model/poly_params.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/comp.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_element_ops.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgLayerEdit = 339;
constexpr int kMsgLayerDialogs = 340;
constexpr int32_t kSelLayerObject = 1;
// Products beyond this magnitude are out of range whatever the offset; the bound also keeps the
// conversion of the rounded product to 64 bits defined.
constexpr double kProductLimit = 4.0e18;

// State of one pass, handed down by reference because the copy functions write back to it. fits
// starts true and is only ever lowered, so a single bad point anywhere refuses the whole copy.
struct Scaler {
    double sx;
    double sy;
    int32_t ox;
    int32_t oy;
    bool making;     // false in the checking pass: nothing is made
    bool fits = true; // every point so far lies in the coordinate range
    bool chords = false;
    SelList* made = nullptr;

    // Scales one coordinate about the origin and then moves it. With f 0.5 and o 100, v 15 gives
    // 7.5, rounded to 8, so 108; v -15 gives -8, so 92. On overflow it returns 0 as a placeholder
    // and leaves the verdict to fits.
    int32_t axis(int32_t v, double f, int32_t o)
    {
        const double product = std::round(static_cast<double>(v) * f);
        // Written as a negated less-than so that a NaN product fails too, as does an infinite one
        // from a huge finite factor. Below the limit, adding a 32-bit offset cannot overflow the
        // 64-bit sum.
        if (!(std::fabs(product) < kProductLimit)) {
            fits = false;
            return 0;
        }
        const int64_t r = static_cast<int64_t>(product) + o;
        if (r < INT32_MIN || r > INT32_MAX) {
            fits = false;
            return 0;
        }
        return static_cast<int32_t>(r);
    }
    int32_t x(int32_t v) { return axis(v, sx, ox); }
    int32_t y(int32_t v) { return axis(v, sy, oy); }
    // A radius is a length, so it takes no offset. It uses sx alone because its callers turn to
    // chords first when the two factors differ.
    int32_t radius(int32_t r) { return axis(r, sx, 0); }
    // The tolerance is relative to sy plus a fixed part. With sy 1.0 it is 0.000002, so an sx of
    // 1.000001 still counts as equal and 1.00001 does not.
    bool unequal() const { return std::fabs(sx - sy) > (std::fabs(sy) + 1.0) * 1e-6; }
};

// The scaled copy of a vertex list (flags kept); in the checking pass the points are only
// computed and null is returned.
SList* scaledVertices(const SList* from, Scaler& s)
{
    // The list exists only in the making pass, but the loop runs in both, since it is the calls to
    // s.x and s.y that lower fits. A source without vertices yields an empty list when making, not
    // null.
    SList* out = s.making ? Node_NewList() : nullptr;
    for (const Vertex* v = Vtx_First(from); v; v = Vtx_Next(v)) {
        const int32_t x = s.x(v->x);
        const int32_t y = s.y(v->y);
        if (out)
            Vtx_Append(out, x, y, v->flag);
    }
    return out;
}

struct Target {
    Workspace* w;
    SList* items;
    DrawAttr attr;
};

// A null copy is normal here: it is what the checking pass gives for every object, and what an
// unhandled kind gives in either pass.
void keep(Scaler& s, Item* copy, const Item* source, Target& t)
{
    if (!copy)
        return;
    copy->tag = source->tag;
    if (s.made)
        SelList_Append(s.made, SelList_NewItem(kSelLayerObject, t.items, copy, nullptr, t.attr.layer));
}

Item* lineFrom(Target& t, SList* vertices)
{
    return vertices ? Item_CreateLine(t.w, t.items, vertices, &t.attr, nullptr, 1) : nullptr;
}

// Cuts the curve into chords first and scales their end points afterwards, because under unequal
// factors the curve is no longer circular. The unscaled chord list is freed here in both passes.
Item* curveAsChords(Target& t, Scaler& s, GeomPoint start, GeomPoint end, GeomPoint centre)
{
    SList* chords = Chg_Chords(t.w, start, end, centre);
    SList* scaled = scaledVertices(chords, s);
    Vtx_FreeList(chords, 1);
    // In the checking pass this lands on a throwaway Scaler; only the making pass raises the flag
    // that brings up the message in copyScaled.
    s.chords = true;
    return lineFrom(t, scaled);
}

Item* copyCircle(Target& t, Scaler& s, const Item* i)
{
    const ItemCircleTail& c = i->circle;
    // Start and end are the same point, which stands for a full turn. A circle at (100, 50) with
    // radius 20 starts and ends at (80, 50).
    if (s.unequal())
        return curveAsChords(t, s, {c.cx - c.radius, c.cy}, {c.cx - c.radius, c.cy}, {c.cx, c.cy});
    const int32_t r = s.radius(c.radius);
    const int32_t x = s.x(c.cx);
    const int32_t y = s.y(c.cy);
    return s.making ? Item_CreateCircle(t.w, t.items, x, y, r, &t.attr, nullptr, 1) : nullptr;
}

Item* copyArc(Target& t, Scaler& s, const Item* i)
{
    const ItemArcTail& a = i->arc;
    if (s.unequal())
        return curveAsChords(t, s, {a.sx, a.sy}, {a.ex, a.ey}, {a.cx, a.cy});
    const int32_t r = s.radius(a.radius);
    const int32_t cx = s.x(a.cx), cy = s.y(a.cy), sx = s.x(a.sx), sy = s.y(a.sy), ex = s.x(a.ex), ey = s.y(a.ey);
    return s.making ? Item_CreateArc(t.w, t.items, cx, cy, r, sx, sy, ex, ey, &t.attr, nullptr, 1) : nullptr;
}

Item* copyText(Target& t, Scaler& s, const Item* i)
{
    // Here x is the text's data, while s.x and s.y are the scaling functions.
    const ItemTextTail& x = i->text;
    const int32_t sx = s.x(x.sx), sy = s.y(x.sy), ex = s.x(x.ex), ey = s.y(x.ey);
    if (!s.making)
        return nullptr;
    Item* copy = Item_CreateText(t.w, t.items, x.string, sx, sy, ex, ey, x.style, &t.attr, nullptr, 1);
    Item_TextSetAttrRef(copy, x.attrRef);
    return copy;
}

// A polygon's parts go into the copy's own lists, which the copy owns (no reference entries).
void copyPolygonParts(Scaler& s, const Item* from, Item* to)
{
    // In the checking pass to is null, yet all three lists are still walked so that points of
    // voids, fills and flashes count towards fits as well.
    for (const Item* v = Item_First(from->poly.voids); v; v = v->next) {
        DrawAttr a;
        Item_DrawAttrOf(&a, v);
        // The attribute read from the part names the template's layer, so it is replaced by that
        // of the copy.
        a.layer = to ? to->layer : nullptr;
        SList* outline = scaledVertices(v->poly.outline, s);
        if (to)
            Item_AddPolygon(to->poly.voids, outline, &a, v->poly.option, v->poly.polyType);
    }
    for (const Item* f = Item_First(from->poly.fills); f; f = f->next) {
        DrawAttr a;
        Item_DrawAttrOf(&a, f);
        a.layer = to ? to->layer : nullptr;
        SList* path = scaledVertices(f->line.vertices, s);
        if (to && path)
            Item_AddLine(to->poly.fills, path, &a);
    }
    for (const NetNode* n = Node_First(from->poly.nodes); n; n = Node_Next(n)) {
        const int32_t x = s.x(n->x);
        const int32_t y = s.y(n->y);
        if (to)
            Node_AddBare(to->poly.nodes, x, y, to->layer, n->aperture);
    }
}

Item* copyPolygon(Target& t, Scaler& s, const Item* i)
{
    SList* outline = scaledVertices(i->poly.outline, s);
    Item* copy = outline ? Item_CreatePolygon(t.w, t.items, outline, &t.attr, i->poly.option, i->poly.polyType, nullptr, 1)
                         : nullptr;
    // Having no copy is an error only when making. In the checking pass the function must go on,
    // or the polygon's inner parts would never be range checked.
    if (s.making && !copy)
        return nullptr;
    if (copy) {
        copy->poly.flags = i->poly.flags;
        PolyParams_CloneFillParams(&copy->poly.params, i->poly.params);
    }
    copyPolygonParts(s, i, copy);
    return copy;
}

// Dispatches on the object's kind. Null means the checking pass, a failed creation or a kind
// without a case; keep accepts all of these.
Item* copyObject(Target& t, Scaler& s, const Item* i)
{
    switch (Item_GetKind(i)) {
    case kItemLine:
        return lineFrom(t, scaledVertices(i->line.vertices, s));
    case kItemRect: {
        const Box& r = i->rect.rect;
        const int32_t x1 = s.x(r.xmin), y1 = s.y(r.ymin), x2 = s.x(r.xmax), y2 = s.y(r.ymax);
        if (!s.making)
            return nullptr;
        // Item_NewRect is given no workspace, so the rectangle's layer reference is entered by a
        // separate call, unlike the other kinds, whose creating call takes the workspace.
        Item* copy = Item_NewRect(t.items, x1, y1, x2, y2, &t.attr);
        Item_EnterRef(t.w, copy, t.attr.layer, nullptr);
        return copy;
    }
    case kItemCircle:
        return copyCircle(t, s, i);
    case kItemArc:
        return copyArc(t, s, i);
    case kItemText:
        return copyText(t, s, i);
    case kItemPolygon:
        return copyPolygon(t, s, i);
    default:
        return nullptr;
    }
}

// The template's flashes and objects, taken before anything is made (the copies enter the target
// layer's reference lists, which are the template's own when the two are one).
struct TemplateContents {
    std::vector<NetNode*> nodes;
    std::vector<Item*> items;
};

// Collects pointers only and owns nothing. One snapshot serves both passes, so the making pass
// handles exactly the objects that were checked.
TemplateContents contentsOf(const Layer* layer)
{
    TemplateContents c;
    for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        c.nodes.push_back(r->node);
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
        c.items.push_back(r->item);
    return c;
}

// Runs both passes. In the checking pass target is null, so nothing before the making test may use
// it.
void copyContents(Workspace* w, const TemplateContents& c, Layer* target, Scaler& s)
{
    SList* nodes = Node_EditorList(w, nullptr);
    for (NetNode* n : c.nodes) {
        const int32_t x = s.x(n->x);
        const int32_t y = s.y(n->y);
        if (!s.making)
            continue;
        // A flash of the layer, so entered in the target's flash references (which the picture, the
        // export and picking walk), unlike the bare flashes that fill a polygon.
        NetNode* copy = Node_Create(w, nodes, x, y, target, n->aperture, nullptr, 1);
        if (copy && s.made)
            SelList_Append(s.made, SelList_NewItem(kSelNode, copy, nullptr, target, nullptr));
    }
    for (Item* i : c.items) {
        // A new Target for each object, because each copy keeps its source's drawing attribute
        // with only the layer exchanged.
        Target t{w, Dsn_Items(w), {}};
        Item_DrawAttrOf(&t.attr, i);
        t.attr.layer = target;
        keep(s, copyObject(t, s, i), i, t);
    }
}

void refuse(Workspace* w, int number)
{
    if (w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgLayerDialogs, number), Msg_GetText(kMsgLayerDialogs, 10));
    else
        Msg_ReportMessage(kSevWarning, kMsgLayerDialogs, number);
}

// The target takes the template's NC kind and tool table when the template is an NC layer.
void prepareTarget(Workspace* w, const Layer* from, Layer* target)
{
    // A target that is already an NC layer keeps its own kind and tool table.
    if (from->type != kLayerTypeNc || target->type == kLayerTypeNc)
        return;
    Layer_SetType(target, kLayerTypeNc);
    Layer_SetNcKind(target, from->ncKind);
    Layer_SetNcToolTable(w, target, from->ncTable);
}

// The template's board NC elements, and the NC paths its layer has in the parts that placed
// components share, scaled onto the target and regenerated there.
void copyNcScaled(Workspace* w, Layer* source, Layer* target, const Scaler& s)
{
    // All copies are gathered before the first is inserted, so the walks over the template and the
    // parts are finished when the target's NC data starts to change.
    std::vector<NcElement*> copies;
    for (const NcElement* e = Nc_FirstBoardElement(source->ncElements); e; e = Nc_NextBoardElement(e))
        copies.push_back(Nc_CopyElementScaled(w, e, s.sx, s.sy, s.ox, s.oy));
    DesignData* d = Dsn_Of(w);
    for (const PlacedComp* c = d ? d->comps.head : nullptr; c; c = c->next) {
        if (!c->part || c->part->type == kPartOwnLists)
            continue;
        const PartNcEntry* entry = NcEd_FindLayerEntry(c->part->ncFirst, source);
        auto place = [](const void* comp, GeomPoint* p) {
            XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(comp), p);
        };
        for (const NcElement* e = entry ? Nc_FirstElement(entry->elements) : nullptr; e; e = e->next) {
            // Part coordinates must be mapped to the board before scaling, as the factors apply
            // about the board's origin. For a component that only shifts by 100, x 10 at factor 2
            // becomes 110 and then 220; scaling first would give 120. The mapped element is only
            // an intermediate and is freed below.
            NcElement* placed = Nc_CopyElementMapped(w, e, place, c, !Comp_IsUnmirroredCode(c->mirror));
            copies.push_back(Nc_CopyElementScaled(w, placed, s.sx, s.sy, s.ox, s.oy));
            Nc_FreeElement(placed);
        }
    }
    if (!target->ncElements)
        target->ncElements = Node_NewList();
    for (NcElement* copy : copies) {
        if (!copy)
            continue;
        Nc_InsertElementSorted(w, target->ncElements, copy);
        NcEd_RegenerateElement(w, target, copy);
    }
}

// The order matters: take the snapshot, check, and only then clear the journal and create the
// target. A refusal by the check therefore costs neither undo history nor an empty new layer.
int copyScaled(Workspace* w, int32_t from, int32_t to, Scaler s)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* source = Layer_Find(list, from);
    if (!source || from == to || to < 0 || !std::isfinite(s.sx) || !std::isfinite(s.sy))
        return 0;
    const TemplateContents contents = contentsOf(source);
    // The check works on its own copy of the Scaler, so its results do not leak into the making
    // pass.
    Scaler check = s;
    check.making = false;
    copyContents(w, contents, nullptr, check);
    if (!check.fits) {
        refuse(w, 30);
        return 0;
    }
    Undo_BeginNonUndoable(w);
    Layer* target = Layer_GetOrCreate(list, to);
    // Looked up again because creating the target changes the layer list; the pointer found
    // earlier is not relied on after that.
    source = Layer_Find(list, from);
    if (target && source) {
        // The target's type is settled before any NC element is inserted and regenerated on it.
        prepareTarget(w, source, target);
        s.making = true;
        copyContents(w, contents, target, s);
        copyNcScaled(w, source, target, s);
        target->state = kLayerShown;
    }
    if (s.chords)
        Ui_TimedMessageBox(w, Msg_GetText(kMsgLayerEdit, 21), Msg_GetText(kMsgLayerEdit, 22), kMbOk | kMbIconExclamation,
                           30);
    App_SetModified(w);
    Undo_PopTag(w);
    return target ? 1 : 0;
}

// Operation arguments are percent times 1,000,000, so 50 percent arrives as 50000000 and becomes
// 0.5. The sign is dropped: this operation cannot mirror a layer.
uint8_t scaleOp(Workspace* w, const CmdOpCall& call)
{
    const double sx = std::fabs(call.a[2] * 1e-8);
    const double sy = std::fabs(call.a[3] * 1e-8);
    return static_cast<uint8_t>(Lyr_CopyLayerScaled(w, call.a[0], call.a[1], sx, sy, 0, 0));
}

} // namespace

int Lyr_CopyLayerScaled(Workspace* w, int32_t templateNumber, int32_t targetNumber, double sx, double sy, int32_t ox,
                         int32_t oy)
{
    if (!w)
        return 0;
    return copyScaled(w, templateNumber, targetNumber, Scaler{sx, sy, ox, oy, false});
}

// With factors of exactly 1.0 rounding changes no coordinate and circles and arcs stay curves, so
// only the offset has an effect.
int Lyr_CopyLayer(Workspace* w, int32_t templateNumber, int32_t targetNumber, int32_t ox, int32_t oy)
{
    return Lyr_CopyLayerScaled(w, templateNumber, targetNumber, 1.0, 1.0, ox, oy);
}

// Entries reach made only in the making pass, so a copy refused by the check leaves the list as it
// was.
int Lyr_CopyLayerToList(Workspace* w, int32_t templateNumber, int32_t targetNumber, SelList* made)
{
    if (!w)
        return 0;
    Scaler s{1.0, 1.0, 0, 0, false};
    s.made = made;
    return copyScaled(w, templateNumber, targetNumber, s);
}

// Copies first, then converts in place. The second step walks every object reference of the
// target, so objects that were on that layer before the copy are converted as well.
int Lyr_CopyLayerFlattened(Workspace* w, int32_t templateNumber, int32_t targetNumber)
{
    if (!Lyr_CopyLayer(w, templateNumber, targetNumber, 0, 0))
        return 0;
    Layer* target = Layer_Find(Layer_CurrentList(w), targetNumber);
    // The references are collected beforehand because the loop below deletes and creates objects,
    // which changes the list being walked.
    std::vector<ItemRef*> refs;
    for (ItemRef* r = Item_FirstRef(target ? target->itemRefs : nullptr); r; r = r->next)
        refs.push_back(r);
    Undo_PushTag(w, 0);
    for (ItemRef* r : refs) {
        Item* item = r->item;
        if (Item_GetKind(item) == kItemText) {
            Explode_Text(w, Item_OwnerItemList(w, r), item);
            continue;
        }
        SList* chords = Chg_ChordLineOf(w, item);
        // No chord list means there is nothing to replace, and the object stays as it is.
        if (!chords)
            continue;
        // The owning list, the attribute and the net must all be read before the deletion, since
        // the new line needs them and the old object is gone by then.
        SList* list = Item_OwnerItemList(w, r);
        DrawAttr attr;
        Item_DrawAttrOf(&attr, item);
        Net* owner = Item_GetOwner(item);
        Item_Delete(w, list, item, 1);
        Item_CreateLine(w, list, chords, &attr, owner, 1);
    }
    Undo_PopTag(w);
    return 1;
}

void Lyr_RegisterScaleOp() { Cmd_RegisterOp(kOpScaleLayer, scaleOp); }
