// The panel context: making, emptying and freeing it, its readers and the records it holds.
#include "paneldata/pnl_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_services.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Copies the value into a block from Mem_Alloc by plain assignment, so T must be a simple record:
// no constructor runs on the block and Mem_Free later runs no destructor. Each block is given back
// with the sizeof of the same type.
template <class T>
T* make(const T& value)
{
    auto* record = static_cast<T*>(Mem_Alloc(sizeof(T)));
    *record = value;
    return record;
}

// Frees a whole chain but cannot clear the owner's head pointer. An owner that lives on must null
// it itself, as Vent_ClearLayers does.
void freeCells(PanelLayerCell* cell)
{
    while (cell) {
        PanelLayerCell* next = cell->next;
        Mem_Free(cell, sizeof(PanelLayerCell));
        cell = next;
    }
}

void addCell(PanelLayerCell** head, Layer* layer)
{
    // Walks the links rather than the cells, so an empty chain needs no special case and the
    // layers stay in the order they were added.
    PanelLayerCell** at = head;
    while (*at)
        at = &(*at)->next;
    *at = make(PanelLayerCell{layer, nullptr});
}

bool hasCell(const PanelLayerCell* cell, const Layer* layer)
{
    for (; cell; cell = cell->next)
        if (cell->layer == layer)
            return true;
    return false;
}

// Takes out the first cell naming the layer and frees it; the layer itself is only compared, never
// touched.
void removeCell(PanelLayerCell** cells, const Layer* layer)
{
    for (PanelLayerCell** at = cells; *at; at = &(*at)->next)
        if ((*at)->layer == layer) {
            PanelLayerCell* gone = *at;
            *at = gone->next;
            Mem_Free(gone, sizeof(PanelLayerCell));
            // Must leave here: when the last cell went, *at is now null and the loop's step would
            // read through it.
            return;
        }
}

// The instance's NC data on the layer goes, its hits' copies in the layer's panel drill paths
// with it.
void dropNcEntry(Workspace* w, SymbolInst* inst, Layer* layer)
{
    PartNcEntry* previous = nullptr;
    // Looks at the whole list, because Pnl_InstAddNcEntry does not check for an entry already on
    // the layer and there may be several. `previous` moves only past entries that are kept.
    for (PartNcEntry* e = inst->ncFirst; e;) {
        PartNcEntry* next = e->next;
        if (e->layer != layer) {
            previous = e;
            e = next;
            continue;
        }
        // The copies are looked up by the hits' own point lists, so they have to go before the
        // element list is freed on the next step.
        for (NcElement* element = Nc_FirstElement(e->elements); element; element = element->next)
            Nc_DeleteAllPoints(w, layer->ncElements, element->points);
        Nc_FreeElementList(w, layer, &e->elements);
        (previous ? previous->next : inst->ncFirst) = next;
        // Without this a later Pnl_InstAddNcEntry would append to the freed entry. When the only
        // entry goes, both ends become null.
        if (inst->ncLast == e)
            inst->ncLast = previous;
        Mem_Free(e, sizeof(PartNcEntry));
        e = next;
    }
}

// Frees the entries of every layer at once. Unlike dropNcEntry it does not look for the hits'
// copies in the layers' ncElements itself.
void freeNcEntries(Workspace* w, SymbolInst* inst)
{
    for (PartNcEntry* e = inst->ncFirst; e;) {
        PartNcEntry* next = e->next;
        Nc_FreeElementList(w, e->layer, &e->elements);
        Mem_Free(e, sizeof(PartNcEntry));
        e = next;
    }
    inst->ncFirst = inst->ncLast = nullptr;
}

// The pattern must already be out of the panel's list, or the list be dropped whole as in
// freeVents; neighbours and currentVent are not mended here.
void freeVent(VentPattern* v)
{
    freeCells(v->layers);
    Item_FreeList(v->ventItems);
    Item_FreeList(v->outlineItems);
    Mem_Free(v, sizeof(VentPattern));
}

void freeVents(PanelContext* p)
{
    for (VentPattern* v = p->firstVent; v;) {
        VentPattern* next = v->next;
        freeVent(v);
        v = next;
    }
    p->firstVent = p->lastVent = nullptr;
    p->currentVent = nullptr;
}

// The symbol definitions are borrowed and stay; only the instances and their NC data go.
void freeSymbols(Workspace* w, PanelContext* p)
{
    for (SymbolInst* s = p->firstSymbol; s;) {
        SymbolInst* next = s->next;
        PnlData_SymInstFree(w, s);
        s = next;
    }
    p->firstSymbol = p->lastSymbol = nullptr;
}

// The common part of Pnl_Clear and Pnl_Destroy. It empties the item, node and attribute lists but
// keeps their headers, so the context can be filled again straight away; Pnl_Destroy frees the
// headers afterwards.
void freeRecords(Workspace* w, PanelContext* p)
{
    Item_FreeAll(p->items);
    Undo_PushTag(w, 0);
    // Takes the head anew each time, since Node_Delete removes it from the list. The loop ends
    // only because each call shortens the list.
    while (p->nodes->head)
        Node_Delete(w, p->nodes, static_cast<NetNode*>(p->nodes->head), 0);
    Undo_PopTag(w);
    Pnl_ClearImages(p);
    freeVents(p);
    freeSymbols(w, p);
    for (PanelBorder* b = p->firstBorder; b;) {
        PanelBorder* next = b->next;
        freeCells(b->layers);
        Mem_Free(b, sizeof(PanelBorder));
        b = next;
    }
    p->firstBorder = nullptr;
    Attr_ClearList(p->attrs);
    p->symbolPlacements->Clear();
    p->currentSymbol = nullptr;
    // The panel's marker points are kept in the Panel editor's list, and are the design's: the
    // design file writes and reads them with the panel. A new design that kept them saved the
    // last design's markers in a panel of its own.
    Mark_FreeList(&w->markers[kEditorPanel]);
    // The marker list was just freed, so a current marker kept here would point at a freed record.
    w->currentMarker[kEditorPanel] = nullptr;
    *p->settings = PanelSettings();
    // An emptied image set counts as a change too, so the next Pnl_TakeImagesChanged reports it.
    // With settingsRead at 0 the default settings do not pass for ones read from a design file.
    p->imagesChanged = 1;
    p->settingsRead = 0;
}

void refreshImages(Workspace* w) { Pnl_RefreshImages(Pnl_Of(w)); }
// Drops the returned context so that Pnl_Create fits the service entry.
void construct(Workspace* w) { Pnl_Create(w); }

} // namespace

PanelContext* Pnl_Create(Workspace* w)
{
    if (!w)
        return nullptr;
    // A second call hands back the existing context with its contents untouched, so callers may
    // use this to get or make one.
    if (PanelContext* made = Pnl_Of(w))
        return made;
    PanelContext* p = make(PanelContext{});
    p->workspace = w;
    p->items = Node_NewList();
    p->nodes = Node_NewList();
    // Ids start at 1 because id 0 marks an image that has not been given one.
    p->images = PanelImageList{p, nullptr, nullptr, 0, 1};
    p->attrs = Attr_NewList();
    if (!p->attrs)
        Mem_OutOfMemory();
    // These two come from new and go by delete in Pnl_Destroy, while the context itself comes from
    // Mem_Alloc and goes by Mem_Free.
    p->settings = new PanelSettings();
    p->symbolPlacements = new PanelSymbolList();
    p->imagesChanged = 1;
    Core_SetRecord(w, kWsSlotPanel, p, nullptr); // freed by Pnl_Destroy
    return p;
}

void Pnl_Clear(Workspace* w)
{
    if (PanelContext* p = Pnl_Of(w))
        freeRecords(w, p);
}

void Pnl_Destroy(Workspace* w)
{
    PanelContext* p = Pnl_Of(w);
    if (!p)
        return;
    // The records go first, while the lists, settings and placements they are reached through
    // still exist.
    freeRecords(w, p);
    Node_FreeListHeader(p->items);
    Node_FreeListHeader(p->nodes);
    Attr_FreeList(p->attrs);
    delete p->settings;
    delete p->symbolPlacements;
    // Empties the workspace slot before the block is freed, so Pnl_Of cannot return a freed
    // context.
    Core_TakeRecord(w, kWsSlotPanel);
    Mem_Free(p, sizeof(PanelContext));
}

// Gives null until Pnl_Create has run; it never makes the context, and the readers below rest on
// that.
PanelContext* Pnl_Of(const Workspace* w) { return WsRecordIfMade<PanelContext>(w, kWsSlotPanel); }
SList* Pnl_GetItemList(Workspace* w) { return Pnl_Of(w) ? Pnl_Of(w)->items : nullptr; }
SList* Pnl_GetNodeList(Workspace* w) { return Pnl_Of(w) ? Pnl_Of(w)->nodes : nullptr; }
AttrList* Pnl_GetAttributes(Workspace* w) { return Pnl_Of(w) ? Pnl_Of(w)->attrs : nullptr; }
// Points into the context itself, so it stays valid across Pnl_Clear, which resets the list in
// place, and ends with Pnl_Destroy.
PanelImageList* Pnl_GetImageList(PanelContext* panel) { return panel ? &panel->images : nullptr; }
PanelImage* Pnl_GetFirstImage(const PanelContext* panel) { return panel ? panel->images.first : nullptr; }
GeomPoint Pnl_ImageGetLoc(const PanelImage* image) { return image ? GeomPoint{image->x, image->y} : GeomPoint{0, 0}; }
double Pnl_ImageGetAngle(const PanelImage* image) { return image ? image->angle : 0.0; }
VentPattern* Pnl_GetFirstVentPattern(const PanelContext* panel) { return panel ? panel->firstVent : nullptr; }
SymbolInst* Pnl_GetFirstSymbolInst(const PanelContext* panel) { return panel ? panel->firstSymbol : nullptr; }

PanelImage* Pnl_AddImage(PanelContext* panel, int32_t x, int32_t y, double angle)
{
    if (!panel)
        return nullptr;
    // The id 0 makes the append hand out the next one. The boxes are zero until they are
    // refreshed.
    PanelImage* image = make(PanelImage{nullptr, x, y, angle, 0, Box{0, 0, 0, 0}});
    Pnl_ImageListAppend(&panel->images, image);
    return image;
}

void Pnl_ImageListAppend(PanelImageList* list, PanelImage* image)
{
    if (!list || !image)
        return;
    // With nextId 1, an image of id 0 becomes 1 and nextId 2; one read with id 7 then moves nextId
    // to 8, and a later id 3 leaves it at 8. At INT32_MAX nextId stays put, as adding 1 would
    // overflow.
    if (image->id == 0)
        image->id = list->nextId++;
    else if (image->id >= list->nextId)
        list->nextId = image->id < INT32_MAX ? image->id + 1 : image->id;
    image->next = nullptr;
    if (list->last)
        list->last->next = image;
    else
        list->first = image;
    list->last = image;
    ++list->count;
}

PanelImage* Pnl_FindImageById(const PanelContext* panel, int32_t id)
{
    for (PanelImage* i = panel ? panel->images.first : nullptr; i; i = i->next)
        if (i->id == id)
            return i;
    return nullptr;
}

PanelImage* Pnl_ImageAt(const PanelContext* panel, int32_t index)
{
    // A negative index gives null at once; one past the end runs off the list and gives null too.
    PanelImage* i = panel && index >= 0 ? panel->images.first : nullptr;
    for (; i && index > 0; --index)
        i = i->next;
    return i;
}

void Pnl_ClearImages(PanelContext* panel)
{
    if (!panel)
        return;
    for (PanelImage* i = panel->images.first; i;) {
        PanelImage* next = i->next;
        Mem_Free(i, sizeof(PanelImage));
        i = next;
    }
    // Resets the whole header but keeps the owner; pointers to the old images are dead from here
    // on.
    panel->images = PanelImageList{panel, nullptr, nullptr, 0, 1};
}

int Pnl_ImageCount(const PanelContext* panel) { return panel ? panel->images.count : 0; }

// Reading clears the flag, so of several callers only the first after a change sees it.
int Pnl_TakeImagesChanged(PanelContext* panel)
{
    if (!panel)
        return 0;
    int changed = panel->imagesChanged;
    panel->imagesChanged = 0;
    return changed;
}

// The others are compared with the first, not with zero: angles 0.0008 and 0.0016 pass, as they
// differ by 0.0008. Angles are not reduced, so 360 counts as turned.
int Pnl_ImagesUnrotated(const PanelContext* panel)
{
    constexpr double kTolerance = 0.001;
    const PanelImage* first = Pnl_GetFirstImage(panel);
    if (!first || std::fabs(first->angle) > kTolerance)
        return 0;
    for (const PanelImage* i = first->next; i; i = i->next)
        if (std::fabs(i->angle - first->angle) > kTolerance)
            return 0;
    return 1;
}

int Pnl_CanBlitImages(const PanelContext* panel)
{
    // The panel is read only after the first test passed, which it does not for a null panel.
    return Pnl_ImagesUnrotated(panel) && panel->imagesAsBitmaps ? 1 : 0;
}

GeomPoint Pnl_ImageLocRelative(const Workspace* w, const PanelImage* image)
{
    if (!image)
        return GeomPoint{0, 0};
    const DesignData* d = Dsn_Of(w);
    // Subtracts in 64 bits: 2,000,000,000 less an origin of -1,000,000,000 is 3,000,000,000, which
    // would overflow 32 bits before Geom_Narrow sees it. Without design data the location is given
    // as it is.
    return d ? GeomPoint{Geom_Narrow(int64_t{image->x} - d->originX), Geom_Narrow(int64_t{image->y} - d->originY)}
             : GeomPoint{image->x, image->y};
}

SymbolInst* Pnl_AddSymbolInst(PanelContext* panel, SymbolDef* symbol, int32_t x, int32_t y, double rotation)
{
    if (!panel)
        return nullptr;
    SymbolInst* inst = make(SymbolInst{symbol, x, y, rotation, nullptr, nullptr, nullptr});
    if (panel->lastSymbol)
        panel->lastSymbol->next = inst;
    else
        panel->firstSymbol = inst;
    panel->lastSymbol = inst;
    return inst;
}

void Pnl_FreeSymbolInsts(Workspace* w, PanelContext* panel)
{
    if (panel)
        freeSymbols(w, panel);
}

// Does not unlink: an instance still in the panel's list would leave its neighbours pointing at
// freed memory.
void PnlData_SymInstFree(Workspace* w, SymbolInst* inst)
{
    if (!inst)
        return;
    freeNcEntries(w, inst);
    Mem_Free(inst, sizeof(SymbolInst));
}

// Always appends a new entry, even when the instance has one on this layer.
PartNcEntry* Pnl_InstAddNcEntry(SymbolInst* inst, Layer* layer)
{
    if (!inst)
        return nullptr;
    PartNcEntry* e = make(PartNcEntry{layer, Node_NewList(), nullptr});
    if (inst->ncLast)
        inst->ncLast->next = e;
    else
        inst->ncFirst = e;
    inst->ncLast = e;
    return e;
}

VentPattern* Pnl_AddVentPattern(PanelContext* panel)
{
    if (!panel)
        return nullptr;
    // The new pattern is solid, unnamed and on no layer, and its item lists are made on first
    // request. It does not become the current vent.
    VentPattern* v = make(VentPattern{nullptr, nullptr, nullptr, nullptr});
    if (panel->lastVent)
        panel->lastVent->next = v;
    else
        panel->firstVent = v;
    panel->lastVent = v;
    return v;
}

VentPattern* Pnl_FindVentPattern(const PanelContext* panel, const char* name)
{
    // With equal names the one added first is found.
    for (VentPattern* v = panel && name ? panel->firstVent : nullptr; v; v = v->next)
        if (std::strcmp(v->name, name) == 0)
            return v;
    return nullptr;
}

void Pnl_RemoveVentPattern(PanelContext* panel, VentPattern* pattern)
{
    if (!panel || !pattern)
        return;
    // Searches by address, so a pattern that is not in this panel's list is neither unlinked nor
    // freed.
    VentPattern* before = nullptr;
    VentPattern* at = panel->firstVent;
    while (at && at != pattern)
        before = at, at = at->next;
    if (!at)
        return;
    (before ? before->next : panel->firstVent) = pattern->next;
    if (panel->lastVent == pattern)
        panel->lastVent = before;
    if (panel->currentVent == pattern)
        panel->currentVent = nullptr;
    freeVent(pattern);
}

void Pnl_ClearVentPatterns(PanelContext* panel)
{
    if (panel)
        freeVents(panel);
}

int Pnl_VentPatternCount(const PanelContext* panel)
{
    int n = 0;
    for (const VentPattern* v = panel ? panel->firstVent : nullptr; v; v = v->next)
        ++n;
    return n;
}

void Vent_SetName(VentPattern* pattern, const char* name)
{
    // A null name is stored as an empty one; the "%s" keeps percent signs in a name as plain text.
    if (pattern)
        std::snprintf(pattern->name, sizeof pattern->name, "%s", name ? name : "");
}

void Vent_SetKind(VentPattern* pattern, int32_t kind)
{
    if (!pattern)
        return;
    pattern->kind = kind;
    // Cleared flags are not remembered: going from dots to solid and back leaves noPartials at 0.
    // Sizes, layers and polarity are untouched.
    if (kind == kVentSolid)
        pattern->offsetPattern = pattern->outline = pattern->noPartials = 0;
    else
        pattern->galvanic = 0;
}

int Vent_IsClear(const VentPattern* pattern) { return pattern && pattern->polarity == 1 ? 1 : 0; }

void Vent_SetRowDefaults(VentPattern* pattern)
{
    if (!pattern)
        return;
    // The second row's shift is half the 1,524,000 pitch, so its dots sit midway between those of
    // the first. Each dcode is carried over, since -1 would mark the aperture as not made yet.
    for (int r = 0; r < kVentDotRows; ++r)
        pattern->dots[r] = VentDotRow{1, 1, 762000, 1524000, r == 0 ? 0 : 762000, pattern->dots[r].dcode};
    pattern->rowStep = 1524000;
    const double angles[kVentHatchLines] = {0.0, 45.0, 90.0};
    for (int l = 0; l < kVentHatchLines; ++l)
        pattern->hatch[l] = VentHatchLine{1, 127000, 6350000, angles[l], pattern->hatch[l].dcode};
}

void Vent_AddLayer(VentPattern* pattern, Layer* layer)
{
    if (pattern && layer && !hasCell(pattern->layers, layer))
        addCell(&pattern->layers, layer);
}

void Vent_RemoveLayer(VentPattern* pattern, const Layer* layer)
{
    if (pattern)
        removeCell(&pattern->layers, layer);
}

void Vent_ClearLayers(VentPattern* pattern)
{
    if (!pattern)
        return;
    freeCells(pattern->layers);
    pattern->layers = nullptr;
}

int Vent_LayerCount(const VentPattern* pattern)
{
    int n = 0;
    for (const PanelLayerCell* c = pattern ? pattern->layers : nullptr; c; c = c->next)
        ++n;
    return n;
}

PanelBorder* Pnl_AddBorder(PanelContext* panel)
{
    if (!panel)
        return nullptr;
    PanelBorder** at = &panel->firstBorder;
    while (*at)
        at = &(*at)->next;
    *at = make(PanelBorder{nullptr, nullptr});
    return *at;
}

void Border_AddLayer(PanelBorder* border, Layer* layer)
{
    if (border && layer)
        addCell(&border->layers, layer);
}

// The layer must still be alive here: dropNcEntry reads its ncElements to find the copies.
void Pnl_RemoveLayer(Workspace* w, PanelContext* panel, Layer* layer)
{
    if (!panel || !layer)
        return;
    for (VentPattern* v = panel->firstVent; v; v = v->next) {
        Vent_RemoveLayer(v, layer);
        // The walkers hand vent items out on the layer walked and leave it in them.
        for (SList* list : {v->ventItems, v->outlineItems})
            for (Item* i = Item_First(list); i; i = i->next)
                if (i->layer == layer)
                    i->layer = nullptr;
    }
    for (PanelBorder* b = panel->firstBorder; b; b = b->next)
        removeCell(&b->layers, layer);
    // The hits are freed now, which takes their copies out of the layer's drill paths.
    Undo_PushTag(w, 0);
    for (SymbolInst* inst = panel->firstSymbol; inst; inst = inst->next)
        dropNcEntry(w, inst, layer);
    Undo_PopTag(w);
}

void Pnl_SetSize(PanelContext* panel, int32_t width, int32_t height)
{
    if (!panel)
        return;
    panel->settings->width = width;
    panel->settings->height = height;
}

PanelSize Pnl_PanelSize(const PanelContext* panel)
{
    return panel ? PanelSize{panel->settings->width, panel->settings->height} : PanelSize{0, 0};
}

int Vent_HasLayer(const VentPattern* pattern, const Layer* layer)
{
    return pattern && layer && hasCell(pattern->layers, layer) ? 1 : 0;
}

// Makes the list on first request and then returns the same one, so callers may fill it directly.
// The pattern owns it and freeVent releases it.
SList* Pnl_VentItems(PanelContext* panel, VentPattern* pattern)
{
    if (!panel || !pattern)
        return nullptr;
    if (!pattern->ventItems)
        pattern->ventItems = Node_NewList();
    return pattern->ventItems;
}

SList* Vent_OutlineItems(VentPattern* pattern)
{
    if (!pattern)
        return nullptr;
    if (!pattern->outlineItems)
        pattern->outlineItems = Node_NewList();
    return pattern->outlineItems;
}

int Pnl_BorderOnLayer(const PanelContext* panel, const Layer* layer)
{
    if (!panel || !layer)
        return 0;
    for (const PanelBorder* b = panel->firstBorder; b; b = b->next)
        if (hasCell(b->layers, layer))
            return 1;
    return 0;
}

namespace {

// Visits once per placement: a symbol placed three times is handed over three times, so the
// visitor has to cope with repeats.
void visitSymbolDefs(Workspace* w, void (*visit)(const SymbolDef* symbol, void* context), void* context)
{
    for (const SymbolInst* i = Pnl_GetFirstSymbolInst(Pnl_Of(w)); i; i = i->next)
        visit(i->symbol, context);
}

} // namespace

// The entries look the panel up when they are called, so this may run before any workspace has
// one.
void PnlData_AddModelServices()
{
    ModelServices& s = Model_Services();
    s.panelItems = Pnl_GetItemList;
    s.panelNodes = Pnl_GetNodeList;
    s.panelAttributes = Pnl_GetAttributes;
    s.panelRefreshImages = refreshImages;
    s.panelSymbolDefs = visitSymbolDefs;
    // Linked symbol-drill copies and NC copies through a step image are placed here.
    Nc_Services().placeInstancePoint = [](const void* inst, GeomPoint* p) {
        // The service passes untyped pointers; the caller must hand over a SymbolInst here and a
        // PanelImage in the image entries below, as the casts check nothing.
        PnlData_SymbolPointToWorld(static_cast<const SymbolInst*>(inst), p);
    };
    Nc_Services().mapImagePoint = [](const Workspace* w, const void* image, GeomPoint* p) {
        Pnl_ImageMapPoint(w, static_cast<const PanelImage*>(image), p);
    };
    Nc_Services().panelImageCount = [](const Workspace* w) {
        const PanelContext* panel = Pnl_Of(w);
        return panel ? panel->images.count : 0;
    };
    // Same result as Pnl_ImageAt: null for a negative index or one past the end. Each call walks
    // from the first image.
    Nc_Services().panelImageAt = [](const Workspace* w, int32_t index) -> const void* {
        const PanelContext* panel = Pnl_Of(w);
        const PanelImage* image = panel && index >= 0 ? panel->images.first : nullptr;
        for (; image && index > 0; --index)
            image = image->next;
        return image;
    };
    Nc_Services().panelImageLocation = [](const void* image) {
        auto* i = static_cast<const PanelImage*>(image);
        return i ? GeomPoint {i->x, i->y} : GeomPoint {0, 0};
    };
}

// Covers the workspace slot and the undo kinds only; the model and NC tables are filled by
// PnlData_AddModelServices, a separate call.
void PnlData_RegisterServices()
{
    Ws_RegisterService(kWsServicePanel, WsService{construct, Pnl_Clear, Pnl_Destroy});
    PnlData_RegisterUndoKinds();
}
