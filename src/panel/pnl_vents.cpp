// Vent areas, their voids and fill parameters, and the rendering of whole-dot vents.
#include "panel/pnl_vents.h"

#include <cmath>
#include <vector>

#include "apertures/ap_fab.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_services.h"
#include "paneldata/pnl_settings.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_fill.h"

namespace {

// Works out which part of a panel a vent may cover, fills it with the pattern and hands the result
// to the view, the writers or the panel's own items. The voids (symbol boxes plus image outlines
// or the galvanic inner area) are cut from the inset panel outline, and what remains is filled
// from a parameter block that PnlVent_FillParams must prepare first. PnlOps_BuildVentAreas caches
// the result in each pattern; dot vents with noPartials are left out there and added to
// panel->items by PnlOps_RenderVents. Clear vents cache only their free area, while their pattern
// comes from PnlOps_VentExtraItems. Caches are built under undo tag 0, rendered items are
// journaled.
constexpr int32_t kVoidOption = -1;

// The copy shares nothing with its source, so callers can free the item the outline came from.
SList* copyVertices(const SList* from)
{
    SList* to = Node_NewList();
    for (const Vertex* v = Vtx_First(from); v; v = Vtx_Next(v))
        Vtx_Append(to, v->x, v->y, 0);
    return to;
}

// The row's aperture made when it has none (or the table lost it): its index, or -1.
int32_t ensureDcode(Workspace* w, int32_t type, int32_t size, int32_t* dcode)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!table)
        return -1;
    // A still valid index is kept as it is; type and size are read only when a new aperture has to
    // be made.
    if (*dcode >= 0 && Dcode_IsValidIndex(table, *dcode))
        return *dcode;
    // Any type other than round becomes a square.
    Aperture* ap = Ap_NewOfType(type == kApTypeRound ? kApTypeRound : kApTypeSquare);
    if (!ap)
        return -1;
    Ap_SetSizeX(ap, size);
    // The temporary aperture is deleted whatever the outcome, and *dcode is written only on
    // success, so a failed row keeps its old value and is tried again on the next call.
    const int32_t index = Dcode_Add(table, ap);
    Ap_Delete(ap);
    if (index < 0)
        return -1;
    *dcode = index;
    return index;
}

DrawAttr workAttr(Layer* layer) { return DrawAttr{layer, -1, 1, 0}; }

void addRectangle(SList* list, const Box& box, Layer* layer, int32_t option)
{
    const DrawAttr attr = workAttr(layer);
    Item_AddPolygon(list, Vtx_ListFromBox(box), &attr, option, kPolyPlain);
}

void addImageVoids(Workspace* w, PanelContext* panel, const VentPattern* pattern, SList* voids)
{
    for (PanelImage* image = panel->images.first; image; image = image->next) {
        // The outline each image keeps free: the design's border (else the image's box) grown
        // by the pattern's offset, then placed.
        SList* base = Pnl_ImageOutline(w, image, 0);
        // Null here means the base had fewer than three vertices; such an image leaves no void.
        SList* outline = PnlVent_ImageOutline(pattern, base);
        Vtx_FreeList(base, 1);
        if (!outline)
            continue;
        Pnl_ImageMapVertices(w, image, outline);
        // A void needs four vertices after mapping, though PnlVent_ImageOutline lets three
        // through; a shorter outline is freed here because no item takes it over.
        if (Vtx_ListCount(outline) < 4) {
            Vtx_FreeList(outline, 1);
            continue;
        }
        const DrawAttr attr = workAttr(nullptr);
        Item_AddPolygon(voids, outline, &attr, kVoidOption, kPolyPlain);
    }
}

// Distance from the point to the segment, in doubles (coordinates stay far below 2^31).
double segmentDistance(GeomPoint p, GeomPoint a, GeomPoint b)
{
    // One operand is widened before each subtraction, so far apart points can't overflow 32 bits.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // The point's projection on the line as a fraction of the segment, held to 0..1 so that beyond
    // an end the end point counts. For a segment (0, 0)-(10, 0), point (3, 4) gives t 0.3 and
    // distance 4; point (13, 4) gives t 1 and distance 5. A zero-length segment uses its start.
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// A dot of the radius at p lies wholly in the area: p inside and no ring edge nearer than the
// radius.
bool wholeDot(const std::vector<PolyFillRing>& rings, const Item* polygon, GeomPoint p, double radius)
{
    if (!PolyEng_IsPointInPolygonItem(p.x, p.y, polygon))
        return false;
    // Edges join neighbouring points only, so a ring's closing edge counts when its first point is
    // repeated at the end. Writing i + 1 < size keeps an empty ring from wrapping round. A dot
    // that just touches an edge stays, as the test is strict.
    for (const PolyFillRing& ring : rings)
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            if (segmentDistance(p, ring[i], ring[i + 1]) < radius)
                return false;
    return true;
}

// The dots' reach from their centre: half the size for a round dot, half the diagonal for a
// square one.
double dotRadius(Workspace* w, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    // With radius 0 no edge can be too near, so a dot without an aperture is judged by its centre
    // alone.
    if (!ap)
        return 0.0;
    const double half = ap->GetSizeX() / 2.0;
    // The half diagonal holds for an edge in any direction: a square of size 10 needs 7.07 clear
    // around its centre, a round dot 5.
    return ap->GetType() == kApTypeRound ? half : half * std::sqrt(2.0);
}

// Takes out of each filled polygon the dots that its outline or voids would cut. It works on the
// nodes the fill has made, so it has to run after PolyFill_ApplyForImport.
void dropCutDots(Workspace* w, SList* items)
{
    for (Item* polygon = Item_First(items); polygon; polygon = polygon->next) {
        if (Item_GetKind(polygon) != kItemPolygon || !polygon->poly.nodes)
            continue;
        const std::vector<PolyFillRing> rings = PolyFill_RingsOf(polygon);
        for (NetNode* n = Node_First(polygon->poly.nodes); n;) {
            // Read before the node may be freed.
            NetNode* next = n->next;
            if (!wholeDot(rings, polygon, GeomPoint{n->x, n->y}, dotRadius(w, n->aperture))) {
                NetNode* previous = nullptr;
                NetNode* after = nullptr;
                Node_UnlinkFromList(polygon->poly.nodes, n, &previous, &after);
                Node_Free(n);
            }
            n = next;
        }
    }
}

} // namespace

// Translates a pattern into the fill engine's word block and returns 1 for dots or hatch, 0 for
// anything else, which gets method 1. The pattern is not const: rows without a usable D-code get
// one made in the table and its index stored back, so callers that must not record an edit wrap
// this in undo tag 0.
int PnlVent_FillParams(Workspace* w, VentPattern* pattern, PolyFillParams* out)
{
    if (!out)
        return 0;
    *out = PolyFillParams{};
    if (!pattern || (pattern->kind != kVentDots && pattern->kind != kVentHatch)) {
        out->word[kPwMethod] = 1;
        return 0;
    }
    out->word[kPwMethod] = 2;
    if (pattern->kind == kVentDots) {
        out->word[kPwPattern] = kPolyPatternDcode;
        for (int r = 0; r < kVentDotRows; ++r) {
            VentDotRow& row = pattern->dots[r];
            // A row that is off, or whose aperture can't be made, leaves its words at their
            // defaults; the other rows are still set.
            if (!row.enabled || ensureDcode(w, row.apertureType, row.size, &row.dcode) < 0)
                continue;
            // The rows store table indices, while the block carries D-code numbers.
            out->word[kPwRowDcode + r] = ApBase_DcodeIndexToNumber(row.dcode);
            out->word[kPwRowOffset + r] = row.offset;
            out->word[kPwRowStep + r] = row.step;
        }
        // For dots this slot holds the distance between rows, not the step within one.
        out->word[kPwRowStep + 2] = pattern->rowStep;
    } else {
        out->word[kPwPattern] = kPolyPatternHatched;
        for (int i = 0; i < kVentHatchLines; ++i) {
            VentHatchLine& line = pattern->hatch[i];
            if (!Vent_HatchLineDrawn(line) || ensureDcode(w, kApTypeRound, line.width, &line.dcode) < 0)
                continue;
            out->word[kPwRowDcode + i] = ApBase_DcodeIndexToNumber(line.dcode);
            // The block takes whole degrees: 22.5 becomes 23.
            out->word[kPwRowAngle + i] = static_cast<int32_t>(std::lround(line.angle));
            out->word[kPwRowStep + i] = line.step;
        }
    }
    if (pattern->offsetPattern) {
        out->word[kPwFlags] |= kPolyFlagOrigin;
        out->word[kPwOriginX] = pattern->patternOffsetX;
        out->word[kPwOriginY] = pattern->patternOffsetY;
    }
    return 1;
}

// Grows an image's outline by the pattern's image offset. The base stays the caller's and the
// result is a new list, null only when the base has fewer than three vertices.
SList* PnlVent_ImageOutline(const VentPattern* pattern, const SList* base)
{
    if (Vtx_ListCount(base) < 3)
        return nullptr;
    if (!pattern || pattern->imageOffset == 0)
        return copyVertices(base);
    SList* work = Node_NewList();
    const DrawAttr attr = workAttr(nullptr);
    Item_AddPolygon(work, copyVertices(base), &attr, 0, kPolyPlain);
    PEGeom area = ApFab_ItemsToGeom(work);
    Item_FreeList(work);
    PEGeom bigger = area ? ApFab_ExpandGeom(area, pattern->imageOffset) : nullptr;
    ApFab_DeleteGeom(area);
    SList* pieces = bigger ? ApFab_GeomToItems(bigger, 0) : nullptr;
    ApFab_DeleteGeom(bigger);
    SList* outline = nullptr;
    // Only a single resulting piece can stand for the outline, and only its outer ring is taken.
    // With none or several, the base is returned ungrown, so the image still keeps its own area
    // free.
    if (pieces && pieces->count == 1)
        outline = copyVertices(Item_First(pieces)->poly.outline);
    if (pieces)
        Item_FreeList(pieces);
    return outline ? outline : copyVertices(base);
}

// Collects everything the vent must stay out of as one merged list, owned by the caller. The list
// may be empty but is null only for a null panel or pattern. A galvanic pattern also reads
// panel->settings, which must be set.
SList* PnlOps_VentVoids(Workspace* w, PanelContext* panel, const VentPattern* pattern)
{
    if (!panel || !pattern)
        return nullptr;
    SList* voids = Node_NewList();
    for (const SymbolInst* inst = panel->firstSymbol; inst; inst = inst->next) {
        Box box{};
        PnlData_SymInstanceBox(&box, w, inst);
        addRectangle(voids, Geom_BoxGrown(box, pattern->symbolOffset), nullptr, kVoidOption);
    }
    if (pattern->galvanic) {
        // A galvanic vent is a frame: one inner rectangle takes the place of the image voids. With
        // an outline 0 to 1000, panelOffset 20 and galvanicWidth 100, the void spans 120 to 880
        // while the vent area spans 20 to 980, leaving a band 100 wide.
        const Box inner = Geom_BoxGrown(panel->settings->Outline(), -(pattern->galvanicWidth + pattern->panelOffset));
        if (Geom_BoxHasArea(inner))
            addRectangle(voids, inner, nullptr, kVoidOption);
    } else {
        addImageVoids(w, panel, pattern, voids);
    }
    if (voids->head)
        PolyEng_MergeItemList(w, voids);
    // Merging can enclose a gap, for instance between symbol boxes that touch in a ring. Dropping
    // such holes makes the enclosed gap part of the void, so no vent appears inside it.
    for (Item* v = Item_First(voids); v; v = v->next)
        if (Item_GetKind(v) == kItemPolygon && v->poly.voids && v->poly.voids->head) {
            Item_FreeList(v->poly.voids);
            v->poly.voids = Node_NewList();
        }
    return voids;
}

namespace {

// What the vent leaves free inside the area (the area less the voids) as new plain polygons;
// null when nothing is left.
SList* freeArea(Workspace* w, PanelContext* panel, const VentPattern* pattern, const Box& area)
{
    if (!panel || !pattern || !Geom_BoxHasArea(area))
        return nullptr;
    SList* work = Node_NewList();
    addRectangle(work, area, nullptr, 1);
    Item* polygon = Item_First(work);
    if (!polygon) {
        Item_FreeList(work);
        return nullptr;
    }
    // The polygon's initial void list is released before the computed one takes its place; freeing
    // work later releases the voids along with the polygon.
    Item_FreeList(polygon->poly.voids);
    polygon->poly.voids = PnlOps_VentVoids(w, panel, pattern);
    // The engine settles what is left: voids reaching over the edge, voids meeting each other.
    PEGeom free = ApFab_ItemsToGeom(work);
    Item_FreeList(work);
    SList* items = free ? ApFab_GeomToItems(free, 0) : nullptr;
    ApFab_DeleteGeom(free);
    // An empty list is turned into null, so callers need one test for "nothing free".
    if (items && !items->head) {
        Item_FreeList(items);
        items = nullptr;
    }
    return items;
}

// Every polygon of the list is a vent's: patterned when the pattern has dots or lines, clear
// when the pattern is.
void markVent(SList* items, const VentPattern* pattern)
{
    // Flags are added to those already set; none is cleared here.
    const int32_t flags = kVentPolyVent | (pattern->kind != kVentSolid ? kVentPolyPatterned : 0) |
                          (Vent_IsClear(pattern) ? kVentPolyClear : 0);
    for (Item* i = Item_First(items); i; i = i->next)
        if (Item_GetKind(i) == kItemPolygon)
            i->poly.flags |= flags;
}

// Growing by a negative amount insets the outline: 0 to 1000 with panelOffset 20 becomes 20 to
// 980.
Box ventArea(const PanelContext* panel, const VentPattern* pattern)
{
    return Geom_BoxGrown(panel->settings->Outline(), -pattern->panelOffset);
}

// The cached rendering is made once per pattern, not per layer, so the first cell's layer supplies
// the number; 0 without one.
int32_t firstLayerNumber(const VentPattern* pattern)
{
    const PanelLayerCell* first = pattern->layers;
    return first && first->layer ? first->layer->number : 0;
}

// A hatch vent with its outline on: a line along every vent polygon's outline and voids, drawn
// with the widest hatch line's D-code (or its width when it has none yet).
void outlineHatch(VentPattern* pattern)
{
    // Old outlines go before the checks, so switching the outline off also removes what was drawn.
    // The new ones are traced from ventItems, which must be built first.
    Item_FreeList(pattern->outlineItems);
    pattern->outlineItems = nullptr;
    if (!pattern->outline || pattern->kind != kVentHatch || !pattern->ventItems)
        return;
    const VentHatchLine* widest = nullptr;
    // On equal widths the earlier line wins.
    for (const VentHatchLine& line : pattern->hatch)
        if (Vent_HatchLineDrawn(line) && (!widest || line.width > widest->width))
            widest = &line;
    if (!widest)
        return;
    const DrawAttr attr{nullptr, widest->dcode >= 0 ? widest->dcode : -1, kFillFilled,
                        widest->dcode >= 0 ? 0 : widest->width};
    pattern->outlineItems = Node_NewList();
    for (const Item* p = Item_First(pattern->ventItems); p; p = p->next) {
        if (Item_GetKind(p) != kItemPolygon)
            continue;
        Item_AddLine(pattern->outlineItems, copyVertices(p->poly.outline), &attr);
        for (const Item* v = Item_First(p->poly.voids); v; v = v->next)
            Item_AddLine(pattern->outlineItems, copyVertices(v->poly.outline), &attr);
    }
}

} // namespace

// Cuts the free area, fills it for one layer and then removes the cut dots. The block must come
// from PnlVent_FillParams for the same pattern; null means there was no room for the vent.
SList* PnlOps_VentLayerItems(Workspace* w, PanelContext* panel, const VentPattern* pattern, int32_t layerNumber,
                          const Box& area, const PolyFillParams& block)
{
    SList* items = freeArea(w, panel, pattern, area);
    if (!items)
        return nullptr;
    // Filled in a copy, so the caller can use one block for several layers.
    PolyFillParams filled = block;
    filled.word[kPwLayer] = layerNumber;
    PolyFill_ApplyForImport(w, items, filled);
    dropCutDots(w, items);
    return items;
}

// Gives the pattern that is cleared out of a clear vent, as a new list for the caller to free.
// Vents that aren't clear, or a panel without settings, yield an empty list, not null.
SList* PnlOps_VentExtraItems(Workspace* w, PanelContext* panel, VentPattern* pattern)
{
    SList* extra = Node_NewList();
    if (!panel || !pattern || !panel->settings || !Vent_IsClear(pattern))
        return extra;
    // Made for a drawing or a writer: neither the list nor a D-code made for its rows is an edit.
    Undo_PushTag(w, 0);
    PolyFillParams block;
    PnlVent_FillParams(w, pattern, &block);
    if (SList* filled = PnlOps_VentLayerItems(w, panel, pattern, firstLayerNumber(pattern), ventArea(panel, pattern), block)) {
        markVent(filled, pattern);
        // The items move over to extra, so only the emptied list's header is freed.
        Item_SpliceList(filled, extra);
        Node_FreeListHeader(filled);
    }
    Undo_PopTag(w);
    return extra;
}

// Rebuilds the cached areas and hatch outlines of every vent and returns the number of items
// cached. Each cache is freed before it is refilled, so pointers into ventItems don't outlive a
// call.
int PnlOps_BuildVentAreas(Workspace* w, PanelContext* panel)
{
    if (!w || !panel || !panel->settings)
        return 0;
    int built = 0;
    // Caches of the view and the writers, never edits: nothing goes into the journal.
    Undo_PushTag(w, 0);
    for (VentPattern* pattern = panel->firstVent; pattern; pattern = pattern->next) {
        // Done ahead of the noPartials test, so a vent rendered into the panel's items holds no
        // cached area as well.
        Item_FreeList(pattern->ventItems);
        pattern->ventItems = nullptr;
        if (pattern->noPartials && pattern->kind == kVentDots)
            continue; // rendered into the panel's items instead
        // Prepared before any filling, which also gives the rows the D-codes that outlineHatch
        // looks for later.
        PolyFillParams block;
        PnlVent_FillParams(w, pattern, &block);
        // A clear vent is its free area whole, a plain polygon with its voids, the pattern cleared
        // out of it (PnlOps_VentExtraItems).
        pattern->ventItems = Vent_IsClear(pattern)
                                 ? freeArea(w, panel, pattern, ventArea(panel, pattern))
                                 : PnlOps_VentLayerItems(w, panel, pattern, firstLayerNumber(pattern),
                                                      ventArea(panel, pattern), block);
        // addCleared and others can tell a whole area from a filled one by polyType, and a clear
        // vent's area counts as whole.
        if (Vent_IsClear(pattern))
            for (Item* i = Item_First(pattern->ventItems); i; i = i->next)
                i->poly.polyType = kPolyPlain;
        markVent(pattern->ventItems, pattern);
        outlineHatch(pattern);
        built += pattern->ventItems ? pattern->ventItems->count : 0;
    }
    Undo_PopTag(w);
    return built;
}

namespace {

// One second-list polygon of a clear vent as plain clear items on the layer: a patterned one's
// lines and dots (round dots as discs, the others as squares), a solid one as itself.
void addCleared(Workspace* w, const Item* polygon, Layer* layer, SList* out)
{
    // Not filled means a solid vent: the polygon is copied with its voids, which hang on the copy
    // and so are skipped if the copy couldn't be made.
    if (polygon->poly.polyType != kPolyFilled) {
        const DrawAttr attr{layer, -1, kFillFilled | kFillClear, 0};
        Item* copy = Item_AddPolygon(out, copyVertices(polygon->poly.outline), &attr, 1, kPolyPlain);
        for (const Item* v = Item_First(polygon->poly.voids); copy && v; v = v->next)
            Item_AddPolygon(copy->poly.voids, copyVertices(v->poly.outline), &attr, kVoidOption, kPolyPlain);
        return;
    }
    for (const Item* f = Item_First(polygon->poly.fills); f; f = f->next) {
        // Each line keeps its own aperture and width and only gains the clear bit.
        const DrawAttr attr{layer, f->aperture, static_cast<uint8_t>(f->fill | kFillClear), f->width};
        Item_AddLine(out, copyVertices(f->line.vertices), &attr);
    }
    for (const NetNode* n = Node_First(polygon->poly.nodes); n; n = Node_Next(n)) {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), n->aperture);
        // Without its aperture a dot has no size to draw, so it is left out.
        if (!ap)
            continue;
        const int32_t half = ap->GetSizeX() / 2;
        const DrawAttr attr{layer, -1, kFillFilled | kFillClear, 0};
        if (ap->GetType() == kApTypeRound)
            Item_AddCircle(out, n->x, n->y, half, &attr);
        else
            Item_AddPolygon(out, Vtx_ListFromBox(Box{n->x - half, n->y + half, n->x + half, n->y - half}), &attr, 1,
                            kPolyPlain);
    }
}

} // namespace

// Returns new items for the caller to free, an empty list for a null panel. Each clear vent's
// pattern is computed once and copied to every layer it lists: three polygons on two layers make
// six addCleared calls.
SList* PnlOps_VentClearingItems(Workspace* w, PanelContext* panel)
{
    SList* out = Node_NewList();
    for (VentPattern* v = panel ? panel->firstVent : nullptr; v; v = v->next) {
        if (!Vent_IsClear(v) || !v->layers)
            continue;
        SList* extra = PnlOps_VentExtraItems(w, panel, v);
        for (const PanelLayerCell* cell = v->layers; cell; cell = cell->next)
            for (const Item* polygon = Item_First(extra); cell->layer && polygon; polygon = polygon->next)
                if (Item_GetKind(polygon) == kItemPolygon)
                    addCleared(w, polygon, cell->layer, out);
        Item_FreeList(extra);
    }
    return out;
}

// Puts PnlOps_VentExtraItems into the shared service table, so code that knows only the table can
// reach it. It must run before anything calls ventExtraItems.
void PnlOps_RegisterVentServices() { Pnl_Services().ventExtraItems = PnlOps_VentExtraItems; }

// Refreshes the caches, then adds the noPartials dot vents to panel->items as real, undoable
// items. The result counts only those added items, not the cached areas.
int PnlOps_RenderVents(Workspace* w, PanelContext* panel)
{
    if (!w || !panel || !panel->settings || !panel->items)
        return 0;
    PnlOps_BuildVentAreas(w, panel);
    int added = 0;
    // Closes the step before, so the splices below don't join an earlier edit.
    Undo_EndStep(w);
    for (VentPattern* pattern = panel->firstVent; pattern; pattern = pattern->next) {
        if (!pattern->noPartials || pattern->kind != kVentDots)
            continue;
        PolyFillParams block;
        PnlVent_FillParams(w, pattern, &block);
        const Box area = ventArea(panel, pattern);
        for (const PanelLayerCell* cell = pattern->layers; cell; cell = cell->next) {
            if (!cell->layer)
                continue;
            // Filled anew for each layer, since the layer number goes into the block and every
            // layer needs items of its own.
            SList* items = PnlOps_VentLayerItems(w, panel, pattern, cell->layer->number, area, block);
            if (!items)
                continue;
            // Counted before the splice moves the items out of the list.
            added += items->count;
            Item_SpliceListUndo(w, items, panel->items);
            Node_FreeListHeader(items);
        }
    }
    return added;
}
