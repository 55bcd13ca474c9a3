// NC tool tables, element extents, the NC state, symbol drill records and the services this data
// offers the design model.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/app_workspace.h"
#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "journal/undo_services.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"

namespace {

// The end points alone would miss the part of an arc that bulges past them, so a point that
// carries an arc also adds the box of the arc itself.
void addPointBox(Box* box, const NcPoint* p)
{
    GeomPoint at = Nc_GetPointPos(p);
    Geom_BoxAddPoint(box, at);
    GeomPoint start, end, centre;
    if (Nc_GetArcGeometry(p, &start, &end, &centre)) {
        Box arc;
        Geom_ArcBox(&arc, centre.x, centre.y, Geom_Distance(centre.x, centre.y, start.x, start.y), start, end);
        Geom_BoxUnion(box, &arc);
    }
}

// The caller supplies the first element and the step to the next one, so the board and panel
// variants share this loop and differ only in which elements they visit.
template <class Next>
Box* elementsExtents(Box* out, Workspace* w, const Layer* layer, int flag, NcElement* first, Next next)
{
    if (!out)
        return out;
    *out = kGeomEmptyBox;
    for (NcElement* e = first; e; e = next(e)) {
        Box box;
        Nc_GetElementExtents(&box, w, layer, e, flag);
        // An element without extents comes back as the empty box, whose xmin lies above its xmax;
        // it is skipped so that it can't disturb the union.
        if (box.xmin <= box.xmax)
            Geom_BoxUnion(out, &box);
    }
    return out;
}

// The chain ends are void pointers because the symbol holds them untyped, so the caller must use
// one Record type for a given chain. Both ends are null for an empty chain, and the first record
// appended sets both.
template <class Record>
Record* appendRecord(void** first, void** last, const Record& value)
{
    auto* r = static_cast<Record*>(Mem_Alloc(sizeof(Record)));
    *r = value;
    // Whatever next the passed value carried is dropped, since the new record is the tail.
    r->next = nullptr;
    if (*last)
        static_cast<Record*>(*last)->next = r;
    else
        *first = r;
    *last = r;
    return r;
}

// Record must be the type the chain was built with: it gives both the place of next and the size
// handed to Mem_Free. Both ends are null afterwards, so the chain can be appended to again.
template <class Record>
void freeRecords(void** first, void** last)
{
    for (Record* r = static_cast<Record*>(*first); r;) {
        // The link is read before the record is freed, as it lives inside it.
        Record* next = r->next;
        Mem_Free(r, sizeof(Record));
        r = next;
    }
    *first = *last = nullptr;
}

void freeSymbolDrills(SymbolDef* symbol)
{
    if (!symbol)
        return;
    Nc_FreeSymbolDrills(&symbol->drillFirst, &symbol->drillLast);
    Nc_FreeDrillSequences(&symbol->drillSeqFirst, &symbol->drillSeqLast);
}

// Definitions' copies: the elements keep their places (a definition's NC data is relative to its
// anchor, like the rest of it).
void copyElementList(Workspace* w, const SList* from, SList* to)
{
    if (!to)
        return;
    // An element whose copy comes back null is left out and the rest are still copied. Copies are
    // added after whatever the target list already holds.
    for (const NcElement* e = Nc_FirstElement(from); e; e = e->next)
        if (NcElement* copy = Nc_CopyElement(w, e, NcCopyTransform{}))
            Nc_AppendToList(to, copy);
}

// Appends to the target's two chains without emptying them first. The add functions set only the
// coordinates and zero the words, so the words are copied over separately.
void copySymbolDrills(const SymbolDef* from, SymbolDef* to)
{
    if (!from || !to)
        return;
    for (auto* d = static_cast<const NcSymbolDrill*>(from->drillFirst); d; d = d->next)
        if (NcSymbolDrill* copy = Nc_AddSymbolDrill(&to->drillFirst, &to->drillLast, d->x, d->y))
            std::copy(std::begin(d->words), std::end(d->words), copy->words);
    for (auto* q = static_cast<const NcDrillSequence*>(from->drillSeqFirst); q; q = q->next)
        if (NcDrillSequence* copy = Nc_AddDrillSequence(&to->drillSeqFirst, &to->drillSeqLast, q->x1, q->y1, q->x2, q->y2))
            std::copy(std::begin(q->words), std::end(q->words), copy->words);
}

int enteredFromPanel(const Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s && s->enteredFromPanel ? 1 : 0;
}

void stateConstruct(Workspace* w)
{
    // A second call finds the existing record and leaves it alone, so a state in use is not
    // overwritten.
    if (w && !Nc_State(w)) {
        auto* s = static_cast<NcState*>(Mem_Alloc(sizeof(NcState)));
        *s = NcState{};
        Core_SetRecord(w, kWsSlotNcState, s, nullptr); // freed by the service
    }
}

// The design reset: the state and the design's tool tables (its layers are gone by then).
void stateClear(Workspace* w)
{
    Nc_FreeToolTables(w);
    MillTab_ClearList(MillTab_List(w));
    // Only the contents are given up here; the NcState block stays in its slot, so Nc_State still
    // finds it after a reset. stateDestroy is what frees the block.
    Nc_FreeState(Nc_State(w));
    // The machines' park positions belong to the design: a new design starts at the origin.
    if (DesignData* d = Dsn_Of(w))
        std::fill(&d->park[0][0], &d->park[0][0] + 8, GeomPoint{0, 0});
}

void stateDestroy(Workspace* w)
{
    if (!w)
        return;
    Nc_FreeToolTables(w);
    MillTab_ClearList(MillTab_List(w));
    // The record is taken out of its slot before it is freed, so the workspace keeps no pointer to
    // the released block.
    if (auto* s = static_cast<NcState*>(Core_TakeRecord(w, kWsSlotNcState))) {
        Nc_FreeState(s);
        Mem_Free(s, sizeof(NcState));
    }
}

} // namespace

// Gives null without a design. The number is stored as given, with no check that another table
// already has it; the design's list owns the new table.
NcToolTable* Nc_NewToolTable(Workspace* w, int32_t number)
{
    SList* list = NcTool_GetTableList(w);
    NcToolTable* table = list ? NcTool_NewTable() : nullptr;
    if (table) {
        table->number = number;
        NcTool_AppendTable(list, table);
    }
    return table;
}

// Neither the range of the number nor a duplicate is checked. The remaining fields get the
// struct's initial values, such as rates of 0 and D-code -1, not the program-wide defaults for new
// tools.
NcTool* Nc_AddTool(NcToolTable* table, int32_t number, int32_t size)
{
    if (!table)
        return nullptr;
    auto* tool = static_cast<NcTool*>(Mem_Alloc(sizeof(NcTool)));
    *tool = NcTool{nullptr, number, size};
    NcTool_AppendTool(table, tool);
    return tool;
}

// The first match in list order wins when two tools share a number.
NcTool* Nc_FindTool(const NcToolTable* table, int32_t number)
{
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

// A missing layer, table or tool reads as size 0, which makes the extents below fall back to the
// bare geometry.
int32_t Nc_GetLayerToolSize(const Layer* layer, int32_t tool)
{
    const NcTool* t = Nc_FindTool(layer ? layer->ncTable : nullptr, tool);
    return t ? t->size : 0;
}

// The layers' ncTable pointers are not touched, so a caller that keeps its layers must clear or
// relink them. The list itself stays allocated and is left empty.
void Nc_FreeToolTables(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    SList* list = d ? d->ncToolTables : nullptr;
    if (!list)
        return;
    for (NcToolTable* t = static_cast<NcToolTable*>(list->head); t;) {
        NcToolTable* next = t->next;
        NcTool_FreeTable(&t);
        t = next;
    }
    *list = SList{nullptr, nullptr, 0};
}

// A zero flag measures the material the tool covers; a nonzero flag measures the path of the tool
// centre for slots, circles and paths. Drilled text ignores the flag. Boxes are filled in the
// order left, top, right, bottom, with y growing upwards.
Box* Nc_GetElementExtents(Box* out, Workspace* w, const Layer* layer, const NcElement* element, int flag)
{
    if (!out)
        return out;
    *out = kGeomEmptyBox;
    // The range test relies on the element types being numbered without a break from kNcMillPath
    // to kNcOperatorMessage.
    if (!element || element->type < kNcMillPath || element->type > kNcOperatorMessage)
        return out;
    const int32_t size = Nc_GetLayerToolSize(layer, element->tool);
    const int32_t half = size / 2;
    const int32_t* v = element->values.body;
    // An empty box must stay recognisable by its crossed limits, so only a box that holds
    // something is inflated.
    auto grow = [&](int32_t by) {
        if (out->xmin <= out->xmax)
            Geom_InflateBox(out, by, by);
        return out;
    };
    switch (element->type) {
    case kNcDrilledText: {
        // The drilled-text font: 6 tool sizes a character on Excellon output (the 7-by-7 grid
        // font), else 7.2; 7.2 high.
        int64_t n = element->text ? static_cast<int64_t>(std::strlen(element->text)) : 0;
        bool excellon = w && w->settings && w->settings->machineType[kMachineDrill] == 5;
        // With size 1000 and the text AB, Excellon gives an advance of 6000 and a length of 12000,
        // other machines 7200 and 14400. The height is 7200 either way, and the final growth adds
        // 500 on each side.
        int32_t advance = Geom_Narrow(excellon ? int64_t{size} * 6 : static_cast<int64_t>(size * 7.2));
        int32_t height = Geom_Narrow(static_cast<int64_t>(size * 7.2));
        int32_t length = Geom_Narrow(n * advance);
        // Text with v[2] at 0 runs right from its anchor with its height upwards. Any other value
        // turns it a quarter counterclockwise: it runs up, and its height extends to the left.
        if (v[2] == 0)
            *out = Box{v[0], Geom_Narrow(int64_t{v[1]} + height), Geom_Narrow(int64_t{v[0]} + length), v[1]};
        else
            *out = Box{Geom_Narrow(int64_t{v[0]} - height), Geom_Narrow(int64_t{v[1]} + length), v[0], v[1]};
        return grow(half);
    }
    case kNcMillSlot:
    case kNcDrillSlot:
        // Adding the ends one at a time sorts the limits, so a slot may be drawn in either
        // direction. A slot from (0,0) to (1000,0) with tool size 200 and flag 0 reaches from -100
        // to 1100 in x and from -100 to 100 in y.
        Geom_BoxAddPoint(out, GeomPoint{v[0], v[1]});
        Geom_BoxAddPoint(out, GeomPoint{v[2], v[3]});
        return grow(flag ? 0 : half);
    case kNcMillCircle:
    case kNcDrillCircle: {
        // Outside circles cut beyond the radius, inside ones within it.
        int32_t r = v[2];
        // With radius 1000 and tool size 200, an outside circle (v[3] nonzero) measures 1200, or
        // 1100 with the flag set, where the tool centre runs. An inside circle measures 1000, or
        // 900 with the flag set.
        if (v[3])
            r = Geom_Narrow(int64_t{r} + (flag ? half : size));
        else if (flag)
            r = Geom_Narrow(int64_t{r} - half);
        *out = Box{Geom_Narrow(int64_t{v[0]} - r), Geom_Narrow(int64_t{v[1]} + r), Geom_Narrow(int64_t{v[0]} + r),
                   Geom_Narrow(int64_t{v[1]} - r)};
        // The radius already accounts for the tool, so the box is not grown again.
        return out;
    }
    case kNcOptionalStop:
    case kNcOperatorMessage:
        // Stops and messages cut nothing, so their box comes from the mark service and the tool
        // size plays no part.
        Nc_Services().markBox(w, element, out);
        return out;
    default: {
        const SList* points = Nc_GetElementViewPoints(w, element);
        for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next)
            addPointBox(out, p);
        // The points describe the centre line, hence half a tool on every side. An element without
        // points stays empty.
        return grow(flag ? 0 : half);
    }
    }
}

Box* Nc_BoardElementsExtents(Box* out, Workspace* w, const Layer* layer, int flag)
{
    return elementsExtents(out, w, layer, flag, Nc_FirstBoardElement(layer ? layer->ncElements : nullptr),
                           Nc_NextBoardElement);
}

Box* Nc_PanelElementsExtents(Box* out, Workspace* w, const Layer* layer, int flag)
{
    return elementsExtents(out, w, layer, flag, Nc_FirstPanelElement(layer ? layer->ncElements : nullptr),
                           Nc_NextPanelElement);
}

namespace {

// Compares addresses, not contents, so an equal copy of the element does not count.
bool listHolds(const SList* list, const NcElement* element)
{
    for (const NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (e == element)
            return true;
    return false;
}

} // namespace

// The board's own layers are searched first, then the NC lists of shared parts that are placed on
// the board. For an element inside a part the answer is the layer its entry names. Null means the
// element is in neither place.
Layer* Nc_FindElementLayer(const Workspace* w, const NcElement* element)
{
    if (!w || !w->layers || !element)
        return nullptr;
    for (Layer* l = w->layers->head; l; l = l->next)
        if (listHolds(l->ncElements, element))
            return l;
    const DesignData* d = Dsn_Of(w);
    for (const PlacedComp* c = d ? d->comps.head : nullptr; c; c = c->next) {
        if (!c->part || c->part->type != kPartShared)
            continue;
        for (const PartNcEntry* entry = c->part->ncFirst; entry; entry = entry->next)
            if (listHolds(entry->elements, element))
                return entry->layer;
    }
    return nullptr;
}

PartNcEntry* NcEd_FindLayerEntry(PartNcEntry* chain, const Layer* layer)
{
    for (PartNcEntry* e = chain; e; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

int NcEd_RegenerateAll(Workspace* w, NcToolTable* table, SList* elements)
{
    return NcEd_RegenerateElementList(w, table, elements) ? 1 : 0;
}

void Nc_RegenerateAllLayers(Workspace* w)
{
    NcEd_RegenerateAllLayers(w);
}

// The upper limit here is 99, although a table may number its tools up to 100, so an element using
// tool 100 makes this answer 1. Only elements on the layers are checked, not those inside parts.
int Nc_AnyToolNumberOutOfRange(const Workspace* w)
{
    for (const Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next) {
        for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
            if (e->type == kNcOptionalStop || e->type == kNcOperatorMessage)
                continue;
            if (e->tool < 1 || e->tool > 99)
                return 1;
        }
    }
    return 0;
}

// Makes the export orders unique within 1-99 and answers 1 when a tool was changed. Orders 3, 0,
// 3, 1 become 3, 2, 4, 1: the first 3 and the 1 stay, while the 0 and the second 3 take the lowest
// free numbers in list order.
int NcTool_ValidateExportOrder(NcToolTable* table)
{
    constexpr int32_t kLowest = 1;
    constexpr int32_t kHighest = 99;
    bool taken[kHighest + 1] = {};
    bool anyBad = false;
    // The first tool holding a good number keeps it; the others are renumbered below.
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next) {
        bool good = t->exportOrder >= kLowest && t->exportOrder <= kHighest && !taken[t->exportOrder];
        if (good)
            taken[t->exportOrder] = true;
        anyBad = anyBad || !good;
    }
    // This also covers a null or empty table, so the second pass can use the table without a test.
    if (!anyBad)
        return 0;
    bool kept[kHighest + 1] = {};
    int changed = 0;
    int32_t free = kLowest;
    for (NcTool* t = table->first; t; t = t->next) {
        int32_t n = t->exportOrder;
        // The first pass marked each good number as taken; kept tells its first holder, which
        // stays, from a later duplicate, which falls through to renumbering.
        if (n >= kLowest && n <= kHighest && taken[n] && !kept[n]) {
            kept[n] = true;
            continue;
        }
        // All good numbers were collected beforehand, so a number given out here can't collide
        // with one held by a tool further down the list.
        while (free <= kHighest && taken[free])
            ++free;
        if (free > kHighest)
            break; // more than 99 tools: the rest keep what they have
        t->exportOrder = free;
        taken[free] = kept[free] = true;
        changed = 1;
    }
    return changed;
}

// Only looks the record up and never makes it, so callers must expect null before the state is
// constructed.
NcState* Nc_State(const Workspace* w) { return WsRecordIfMade<NcState>(w, kWsSlotNcState); }

int Nc_IsPanelNcMode(const Workspace* w) { return w && w->editorMode == kEditorNc && enteredFromPanel(w) ? 1 : 0; }

int Nc_EnteredFromPanel(const Workspace* w) { return enteredFromPanel(w); }

void Nc_SetEnteredFromPanel(Workspace* w, int fromPanel)
{
    if (NcState* s = Nc_State(w))
        s->enteredFromPanel = fromPanel ? 1 : 0;
}

// Answers the new record with its words zeroed for the caller to fill, or null, with nothing
// allocated, when either chain end is missing.
NcSymbolDrill* Nc_AddSymbolDrill(void** first, void** last, int32_t x, int32_t y)
{
    return first && last ? appendRecord(first, last, NcSymbolDrill{x, y, {}, nullptr}) : nullptr;
}

NcDrillSequence* Nc_AddDrillSequence(void** first, void** last, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return first && last ? appendRecord(first, last, NcDrillSequence{x1, y1, x2, y2, {}, nullptr}) : nullptr;
}

void Nc_FreeSymbolDrills(void** first, void** last)
{
    if (first && last)
        freeRecords<NcSymbolDrill>(first, last);
}

void Nc_FreeDrillSequences(void** first, void** last)
{
    if (first && last)
        freeRecords<NcDrillSequence>(first, last);
}

// Reads the first two 32-bit words of an untyped record, so it suits only records that begin with
// x and y. Moving those fields would break it without a compile error.
GeomPoint Rec_GetXY(const void* record)
{
    const auto* words = static_cast<const int32_t*>(record);
    return words ? GeomPoint{words[0], words[1]} : GeomPoint{0, 0};
}

// Needs a record of at least four words with the second point in words 2 and 3, as in a drill
// sequence.
GeomPoint Rec_GetXY2(const void* record)
{
    const auto* words = static_cast<const int32_t*>(record);
    return words ? GeomPoint{words[2], words[3]} : GeomPoint{0, 0};
}

// The design model reaches NC data through these entries, so it needs no direct dependency on the
// NC code.
void NcData_AddModelServices()
{
    ModelServices& s = Model_Services();
    s.ncFreeElementList = Nc_FreeElementList;
    s.ncListHasData = Nc_ListHasData;
    s.ncLayerHasDrillData = Nc_LayerHasDrillData;
    s.ncEnteredFromPanel = enteredFromPanel;
    s.ncFreeSymbolDrills = freeSymbolDrills;
    s.ncCopyElementList = copyElementList;
    s.ncCopySymbolDrills = copySymbolDrills;
}

void NcData_RegisterServices()
{
    // The three callbacks are passed in the order construct, reset, destroy.
    Ws_RegisterService(kWsServiceNcState, WsService{stateConstruct, stateClear, stateDestroy});
    Core_Services().panelNcMode = Nc_IsPanelNcMode;
    // An undo of NC records leaves the derived paths and hits of the changed elements stale.
    Undo_Services().refreshNcData = [](Workspace* w) { NcEd_RegenerateStale(w); };
    NcData_RegisterUndoKinds();
    NcEd_RegisterUndoKinds();
    Nc_RegisterStateOps();
}
