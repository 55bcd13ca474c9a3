// Draw To Custom: the names, the conversion of design objects into a definition and the build.
#include "apertures/capbuild.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/internal/ap_service_defaults.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/sel_item.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kBuildModule = 620;
constexpr int kOwnModule = 997;
// The names run from 0 to 9999, the numbers that "%04d" prints in exactly four digits.
// takenNumbers relies on this: each generated name has eight characters and its number is below
// the vector's size.
constexpr int kGeneratedNames = 10000;
constexpr int kTimedSeconds = 30;


// Compares character by character until either string ends. The casts to unsigned char are needed
// because toupper is undefined for negative values other than EOF, which a plain char above 127
// may give.
bool equalNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // Equal only when both strings ended together: "acap" against "acap1" stops with '\0' against
    // '1' and is false.
    return *a == *b;
}

bool isFlashKind(int32_t kind) { return kind == 2 || kind == 3 || kind == 6 || kind == 7 || kind == 13; }
bool isCompItemKind(int32_t kind) { return kind >= 15 && kind <= 17; }

// A point placed by the component (when given), then moved by minus the centre.
GeomPoint placed(const PlacedComp* comp, GeomPoint p, GeomPoint centre)
{
    // The component's placement comes first because the centre is in world coordinates;
    // subtracting it before the turn would shift the point in the wrong direction.
    if (comp)
        XfPoint_ComponentPointToWorld(comp, &p);
    return {p.x - centre.x, p.y - centre.y};
}

SList* placedVertices(const SList* from, const PlacedComp* comp, GeomPoint centre)
{
    // Builds a new list and leaves the source's vertices as they are, so the design object is
    // unchanged. The flag of each vertex travels with it.
    SList* to = Node_NewList();
    for (const Vertex* v = Vtx_First(from); v; v = Vtx_Next(v)) {
        GeomPoint p;
        uint8_t flag = 0;
        Vtx_GetPointAndFlag(v, &p, &flag);
        p = placed(comp, p, centre);
        Vtx_Append(to, p.x, p.y, flag);
    }
    return to;
}

int32_t drawWidth(Workspace* w, const Item* item)
{
    // A negative width means that the item takes its width from its aperture, whose X size is
    // used. A width of 0 is an explicit width and stays 0.
    return item->width >= 0 ? item->width : ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), item->aperture));
}

// A line drawn with a square or rectangular aperture: each segment's swept outline as a polygon.
int sweptSegments(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    // Half sizes in whole units: an aperture 25 wide gives 12.
    const int32_t hx = ApBase_GetSizeX(ap) / 2, hy = ApBase_GetSizeY(ap) / 2;
    int added = 0;
    const Vertex* v = Vtx_First(item->line.vertices);
    // Walks pairs of neighbouring vertices, so n vertices give up to n - 1 polygons. An empty list
    // or a single vertex gives none, and the test of v keeps Vtx_Next from being called on null.
    for (const Vertex* next = v ? Vtx_Next(v) : nullptr; next; v = next, next = Vtx_Next(next)) {
        const GeomPoint a = placed(comp, Vtx_GetPoint(v), centre), b = placed(comp, Vtx_GetPoint(next), centre);
        SList* outline = Item_SegmentOutline(a.x, a.y, b.x, b.y, hx, hy, 1);
        added += Obj_AddPolygonOnActive(w, def->items, 0, outline) ? 1 : 0;
    }
    return added;
}

int convertLine(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    // The aperture's shape matters only when the item has no width of its own; with an explicit
    // width the type stays 0 and the line is copied as a line. Square and rectangular apertures
    // need the swept outline because a line with a single width can't show how their trace widens
    // with direction.
    const int type = item->width < 0 ? Dcode_GetType(Dcode_TableOf(w), item->aperture) : 0;
    if (type == kApTypeSquare || type == kApTypeRectangle)
        return sweptSegments(w, def, comp, item, centre);
    SList* vertices = placedVertices(item->line.vertices, comp, centre);
    return Obj_AddLineOnActive(w, def->items, 0, vertices, drawWidth(w, item), 1) ? 1 : 0;
}

// A rectangle becomes a flat-ended line through its middle along the longer side.
int convertRect(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    const GeomPoint a = placed(comp, {item->rect.rect.xmin, item->rect.rect.ymin}, centre);
    const GeomPoint b = placed(comp, {item->rect.rect.xmax, item->rect.rect.ymax}, centre);
    // Without drawing attributes in the workspace the layer is passed as null.
    DrawAttr attr{w->drawAttr ? w->drawAttr->layer : nullptr, 0, 1, 0};
    return Item_CreateLineFromBox(w, def->items, a.x, a.y, b.x, b.y, &attr, nullptr, 0) ? 1 : 0;
}

int convertCircle(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    const GeomPoint c = placed(comp, {item->circle.cx, item->circle.cy}, centre);
    const int32_t r = item->circle.radius;
    // Start and end are the same point, which makes the arc a full circle. With the centre placed
    // at (100, 50) and radius 20 both are (120, 50). That point can be formed after the placing
    // because a turned circle looks the same.
    return Obj_AddArcOnActive(w, def->items, 0, 1, drawWidth(w, item), r, c.x, c.y, c.x + r, c.y, c.x + r, c.y) ? 1 : 0;
}

int convertArc(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    const ItemArcTail& a = item->arc;
    // Centre, start and end all go through the same placement, so the arc turns together with its
    // component. The radius is a length and is passed on unchanged.
    const GeomPoint c = placed(comp, {a.cx, a.cy}, centre), s = placed(comp, {a.sx, a.sy}, centre);
    const GeomPoint e = placed(comp, {a.ex, a.ey}, centre);
    return Obj_AddArcOnActive(w, def->items, 0, 1, drawWidth(w, item), a.radius, c.x, c.y, s.x, s.y, e.x, e.y) ? 1 : 0;
}

int convertList(Workspace* w, CapDef* def, const PlacedComp* comp, const SList* items, GeomPoint centre)
{
    int added = 0;
    // Each entry goes back through CapBuild_ConvertObject, so the list may mix kinds and a nested
    // text or polygon is broken down in turn.
    for (const Item* i = Item_First(items); i; i = i->next)
        added += CapBuild_ConvertObject(w, def, comp, i, centre);
    return added;
}

int convertText(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    // The strokes are temporary objects made for this call. They are copied into the definition
    // first and then handed back to the service that made them; freeing them earlier would leave
    // convertList reading released items.
    SList* strokes = Ap_Services().textStrokes(w, item);
    const int added = convertList(w, def, comp, strokes, centre);
    if (strokes)
        Ap_Services().freeStrokes(w, strokes);
    return added;
}

int convertPolygon(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    const ItemPolygonTail& p = item->poly;
    // A filled polygon is copied as what it draws, its fill objects and the flashes of its nodes,
    // and its outline isn't added. Other polygons are copied as outline and voids.
    if (p.polyType == kPolyFilled) {
        int added = convertList(w, def, comp, p.fills, centre);
        for (const NetNode* n = static_cast<const NetNode*>(p.nodes ? p.nodes->head : nullptr); n; n = n->next) {
            if (n->deleted)
                continue;
            // Placed with a centre of (0, 0) because CapBuild_AddFlash subtracts the centre
            // itself. For a node at x = 500 and a centre at x = 100 the flash lands at 400;
            // passing the centre here as well would give 300.
            const GeomPoint at = placed(comp, {n->x, n->y}, {0, 0});
            added += CapBuild_AddFlash(w, def, n->aperture, at.x, at.y, centre);
        }
        return added;
    }
    // The outline has to be added before its voids, which are added with 1 instead of 0 and erase
    // only what is already under them.
    int added = Obj_AddPolygonOnActive(w, def->items, 0, placedVertices(p.outline, comp, centre)) ? 1 : 0;
    for (const Item* v = Item_First(p.voids); v; v = v->next)
        if ((v->kind & kItemKindMask) == kItemPolygon)
            added += Obj_AddPolygonOnActive(w, def->items, 1, placedVertices(v->poly.outline, comp, centre)) ? 1 : 0;
    return added;
}

// The pad flash behind a net node (kinds 6 and 13), a via (7: its padstack's pad on the current
// drawing layer) or a pin (2, 3: through the service).
bool flashOf(Workspace* w, const SelItem* s, int32_t* index, GeomPoint* at)
{
    // What data[] holds depends on the kind: these two have their node in data[0], while a via is
    // in data[1].
    if (s->kind == 6 || s->kind == 13) {
        const auto* node = static_cast<const NetNode*>(s->data[0]);
        if (!node)
            return false;
        *index = node->aperture;
        *at = {node->x, node->y};
        return true;
    }
    if (s->kind == 7) {
        const auto* via = static_cast<const Via*>(s->data[1]);
        const Layer* layer = w->drawAttr ? w->drawAttr->layer : nullptr;
        // The first pad on the current layer with a non-negative aperture is taken. A missing via
        // or padstack gives a null start, so the loop is skipped and the answer is false.
        for (const PadstackPad* p = via && via->padstack ? via->padstack->firstPad : nullptr; p; p = p->next)
            if (p->layer == layer && p->aperture >= 0) {
                *index = p->aperture;
                *at = {via->x, via->y};
                return true;
            }
        return false;
    }
    return Ap_Services().itemFlash(w, s, index, at) != 0;
}

// Extents of one selection item; false when it gives none.
bool itemExtents(Workspace* w, const SelItem* s, Box* out)
{
    const auto* item = static_cast<const Item*>(s->data[1]);
    // For these kinds the item's coordinates are already those of the design, so its extents are
    // used directly. Component items below need the component from data[0] to turn the box first.
    if (s->kind == 1 || s->kind == 12)
        return item && Item_Extents(out, w, item);
    if (isCompItemKind(s->kind))
        return s->data[0] && item && Comp_RotatedBox(w, static_cast<const PlacedComp*>(s->data[0]), item, out);
    if (!isFlashKind(s->kind))
        return false;
    int32_t index = -1;
    GeomPoint at{};
    // The table gives the extents around the aperture's own origin, and the flash position is then
    // added. Extents from -10 to 10 in both directions at (100, 200) become 90 to 110 and 190 to
    // 210. Note that Box is filled in the order xmin, ymax, xmax, ymin.
    if (!flashOf(w, s, &index, &at) || !Dcode_GetExtents(Dcode_TableOf(w), index, out))
        return false;
    *out = {out->xmin + at.x, out->ymax + at.y, out->xmax + at.x, out->ymin + at.y};
    return true;
}

bool hasVoid(const SelItem* s)
{
    // These kinds are turned away before data[1] is read as an Item: for a via it points to a Via,
    // whose fields would be misread.
    if (isFlashKind(s->kind) || isCompItemKind(s->kind))
        return false;
    const auto* item = static_cast<const Item*>(s->data[1]);
    return item && (item->kind & kItemKindMask) == kItemPolygon && item->poly.voids && item->poly.voids->head;
}

void convertItem(Workspace* w, CapDef* def, const SelItem* s, GeomPoint centre)
{
    const auto* item = static_cast<const Item*>(s->data[1]);
    if (isFlashKind(s->kind) && s->kind != 13) {
        int32_t index = -1;
        GeomPoint at{};
        if (flashOf(w, s, &index, &at))
            CapBuild_AddFlash(w, def, index, at.x, at.y, centre);
    } else if (isCompItemKind(s->kind)) {
        // A component's item is stored in the component's own coordinates, so the component from
        // data[0] goes along. The last branch passes null because its items need no placing.
        if (item)
            CapBuild_ConvertObject(w, def, static_cast<const PlacedComp*>(s->data[0]), item, centre);
    } else if (item) {
        CapBuild_ConvertObject(w, def, nullptr, item, centre);
    }
}

void warnRenamed(Workspace* w, const char* name)
{
    char text[300];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kBuildModule, 8), name);
    Ui_TimedMessageBox(w, text, Msg_GetText(kBuildModule, 9), kMbIconExclamation, kTimedSeconds);
}

void fillDefinition(Workspace* w, CapDef* def, const SelList* selection, GeomPoint centre, int convert)
{
    // The new definition belongs to the custom aperture data, so the modified mark is set for that
    // editor and not for the current one.
    App_SetModifiedOf(w, kEditorCustomAperture);
    // Two passes put polygons with voids at the bottom and keep the selection's order within each
    // pass. A line, a polygon with a void and a second line end up as polygon, line, line; in the
    // original order the void would erase the first line where they overlap.
    for (const SelItem* s = selection->first; s; s = s->next)
        if (hasVoid(s))
            CapBuild_ConvertObject(w, def, nullptr, static_cast<const Item*>(s->data[1]), centre);
    for (const SelItem* s = selection->first; s; s = s->next)
        if (!hasVoid(s))
            convertItem(w, def, s, centre);
    // Has to come last, since it works on the definition as filled so far.
    if (convert)
        Ap_FlattenCapDef(w, def);
}

uint8_t buildOp(Workspace* w, const CmdOpCall& c) { return CapBuild_Build(w, c.a[0], c.text); }
uint8_t buildPlainOp(Workspace* w, const CmdOpCall& c) { return CapBuild_Build(w, 0, c.text); }

} // namespace

void CapBuild_EmptySelection(Workspace* w)
{
    // A workspace without a view or without a first selection is left alone, but w itself must not
    // be null.
    if (w->view && w->view->selections[0])
        SelList_Clear(w->view->selections[0]);
}


bool CapBuild_NameUsable(Workspace* w, const char* name)
{
    // 31 characters pass and 32 are refused.
    if (!name || !name[0] || std::strlen(name) > static_cast<size_t>(kCapNameLimit))
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')
            return false;
    // Without a library there is nothing to clash with, and a name that passed the checks above is
    // usable.
    const CapDefList* list = Obj_DesignCapDefs(w, 0);
    for (const CapDef* d = list ? list->first : nullptr; d; d = d->next)
        if (equalNoCase(d->name, name))
            return false;
    return true;
}

// The numbers n of the generated names "acap%04d" that library 0 holds, in any case.
std::vector<bool> takenNumbers(Workspace* w)
{
    std::vector<bool> taken(kGeneratedNames, false);
    const CapDefList* list = Obj_DesignCapDefs(w, 0);
    for (const CapDef* d = list ? list->first : nullptr; d; d = d->next) {
        // The length is tested first, so the four characters copied for the comparison exist and
        // exactly four are left for the number. "ACAP0012" marks 12, while "acap12" is passed
        // over.
        if (std::strlen(d->name) != 8 || !equalNoCase(std::string(d->name, 4).c_str(), "acap"))
            continue;
        int n = 0;
        bool digits = true;
        for (int i = 4; i < 8; ++i) {
            // Once a character is no digit the flag stays false. The sum is still carried on but
            // is then thrown away, so the index used below lies between 0 and 9999.
            digits = digits && std::isdigit(static_cast<unsigned char>(d->name[i]));
            n = n * 10 + (d->name[i] - '0');
        }
        if (digits)
            taken[static_cast<size_t>(n)] = true;
    }
    return taken;
}

bool CapBuild_FreshName(Workspace* w, char* buffer)
{
    // One pass over the library instead of one per candidate: 10,000 names against a library
    // that may hold as many.
    const std::vector<bool> taken = takenNumbers(w);
    // The lowest free number wins, so gaps are filled again: with acap0000 and acap0002 in the
    // library the answer is acap0001.
    for (int n = 0; n < kGeneratedNames; ++n) {
        if (taken[static_cast<size_t>(n)])
            continue;
        std::snprintf(buffer, kCapNameBuffer, "acap%04d", n);
        return true;
    }
    buffer[0] = '\0';
    return false;
}

bool CapBuild_SelExtents(Workspace* w, const SelList* selection, Box* box, GeomPoint* centre)
{
    bool any = false;
    for (const SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        Box b{};
        if (!itemExtents(w, s, &b))
            continue;
        // The first box is copied instead of joined, because a join with the caller's initial
        // zeros would stretch the extents to the origin.
        if (!any)
            *box = b;
        else
            Geom_BoxUnionCoords(box, b.xmin, b.ymax, b.xmax, b.ymin);
        any = true;
    }
    // The sum is made in 64 bits: edges at 2,000,000,000 and 2,100,000,000 add up to more than an
    // int32_t holds, though their middle, 2,050,000,000, fits. When no item gave extents, box and
    // centre keep what the caller put there.
    if (any)
        *centre = {static_cast<int32_t>((int64_t{box->xmin} + box->xmax) / 2),
                   static_cast<int32_t>((int64_t{box->ymin} + box->ymax) / 2)};
    return any;
}

int CapBuild_ConvertObject(Workspace* w, CapDef* def, const PlacedComp* comp, const Item* item, GeomPoint centre)
{
    if (!w || !def || !item)
        return 0;
    // The mask leaves only the kind, as the field can carry other bits. Kinds not listed add
    // nothing and count as 0.
    switch (item->kind & kItemKindMask) {
    case kItemLine: return convertLine(w, def, comp, item, centre);
    case kItemRect: return convertRect(w, def, comp, item, centre);
    case kItemCircle: return convertCircle(w, def, comp, item, centre);
    case kItemArc: return convertArc(w, def, comp, item, centre);
    case kItemText: return convertText(w, def, comp, item, centre);
    case kItemPolygon: return convertPolygon(w, def, comp, item, centre);
    default: return 0;
    }
}

int CapBuild_AddFlash(Workspace* w, CapDef* def, int32_t index, int32_t x, int32_t y, GeomPoint centre)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    const SList* outline = ap ? Ap_GetDrawList(ap) : nullptr;
    if (!def || !outline || !outline->head)
        return 0;
    // Works on a copy, so the aperture's own draw list stays as it is for its other uses.
    SList* copy = Item_CopyListMoved(w, outline, x - centre.x, y - centre.y);
    Undo_PushTag(w, 0);
    // The answer is the growth of the definition's list, so the count has to be taken before the
    // splice.
    const int before = def->items->count;
    Item_SpliceListUndo(w, copy, def->items);
    Undo_PopTag(w);
    Item_DeleteList(w, copy, 0);
    return def->items->count - before;
}

uint8_t CapBuild_Build(Workspace* w, int convert, const char* name)
{
    if (!w || w->editorMode != kEditorCam || !name || !name[0] || !w->view)
        return 0;
    const SelList* selection = w->view->selections[0];
    Box box{};
    GeomPoint centre{};
    // Checked before anything is changed: a selection without extents has no centre, so no
    // definition is made and no undo tag is pushed.
    if (!CapBuild_SelExtents(w, selection, &box, &centre)) {
        Ap_Services().clearSelection(w);
        return 0;
    }
    char usable[kCapNameBuffer];
    // The buffer keeps 32 characters, one more than the limit, so an overlong name is still seen
    // as overlong. A name of 40 characters is cut to 32, fails the check and is replaced by a
    // generated one, not silently shortened.
    Str_CopyN(usable, name, sizeof usable);
    if (!CapBuild_NameUsable(w, usable)) {
        if (!CapBuild_FreshName(w, usable)) {
            // Every generated name is taken: no name is left that would not clash.
            Ui_TimedMessageBox(w, Msg_GetText(kOwnModule, 4), Msg_GetText(kBuildModule, 9), kMbIconExclamation,
                               kTimedSeconds);
            Ap_Services().clearSelection(w);
            return 0;
        }
        warnRenamed(w, usable);
    }
    // The tag spans the making and the filling of the definition, and the pop is reached even when
    // no definition was made, so both stay paired.
    Undo_PushTag(w, 0);
    CapDef* def = Obj_AddCapDef(Obj_DesignCapDefs(w, 0), usable);
    if (def)
        fillDefinition(w, def, selection, centre, convert);
    Undo_PopTag(w);
    // Only now may the selection go: fillDefinition reads its items through the pointer taken at
    // the start.
    Ap_Services().clearSelection(w);
    return def ? 1 : 0;
}

void CapBuild_RegisterOperations()
{
    Cmd_RegisterOp(10451, buildPlainOp);
    Cmd_RegisterOp(10709, buildOp);
}
