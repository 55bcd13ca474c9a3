// The symbol instance and symbol data accessors.
#include "tessel/rd_symbol.h"

#include "tessel/addr_find.h"
#include "tessel/rd_query.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"
#include "tessel/rd_xfm.h"

namespace {

// Reads the placement of annotation symbols and construction points, and the figures, labels and
// texts of the symbols they name. Instance accessors pass through instance(), which yields the
// stored form or 0, and then fetch one attribute from it. The way to the data runs from the
// instance over its SYMBOLREF name to the symbol, its SYMDESC and an iterator that hands out items
// qualified by the instance. RdSymData_GetLayer later gives that qualifier to the transform held
// in the reader. Reference results live in one numbered slot per accessor, cleared on entry, so
// the next call of the same accessor replaces them.
constexpr int32_t kSlotGlobalLayer = 198, kSlotDataLayer = 199, kSlotInstLayer = 241, kSlotSymbol = 242,
                  kSlotSymFigure = 243;
constexpr int32_t kSymbolItemSet = 1121;

// The lengths of both tables are written out at the calls (2 here, 3 for kItems), so a name added
// to a table needs its count raised there too.
const char* const kInstances[] = {"ANNOSYMBOL", "CONSTRPOINT"};
const char* const kItems[] = {"SYMFIG", "SYMLABEL", "SYMTEXT"};

// A failed check comes out as 0 with the reason in status; callers test or pass on that 0 instead
// of reading status.
FdsValue instance(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdRead_NotOneOf(r, ref, kInstances, 2, status) ? 0 : ref->object;
}

// Symbols are linked by name, not by pointer: 0 means either that the instance names none or that
// no symbol bears the name.
FdsValue symbolOf(PiReader& r, FdsValue inst, int32_t* status) {
    const FdsValue name = RdRead_Inner(r, inst, "SYMBOLREF", "SYMNMRF", status);
    return name ? Addr_FindSymbol(r.query, name).object : 0;
}

// The description of the instance's symbol; 0 when there is no symbol, or none with status 2.
FdsValue descOf(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue inst = instance(r, ref, status);
    const FdsValue symbol = inst ? symbolOf(r, inst, status) : 0;
    // Leaves status as the steps above set it, so a failed reference check keeps its own code and
    // is not turned into status 2.
    if (!symbol) return 0;
    const FdsValue desc = RdRead_Attr(r, symbol, "SYMDESC", status);
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

// The GLBLAYER a symbol data item names; object 0 when none.
ObjectRef globalLayerOf(PiReader& r, const ObjectRef* ref, int32_t* status) {
    if (RdRead_NotOneOf(r, ref, kItems, 3, status)) return {};
    const FdsValue name = RdRead_Inner(r, ref->object, "SYMLAYER", "GLLYNMRF", status);
    return name ? Addr_FindGlobalLayer(r.query, name) : ObjectRef{};
}

} // namespace

ObjectRef* RdSym_GetLayer(PiReader& r, const ObjectRef* inst, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotInstLayer);
    const FdsValue i = instance(r, inst, status);
    // The slot is written only on a hit; a miss returns it as cleared.
    if (const ObjectRef layer = RdRead_LayerOf(r, i, status); layer.object) *slot = layer;
    return slot;
}

uint16_t RdSym_HasBox(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    return RdRead_HasBox(r, i, status);
}

RdBox RdSym_GetBox(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    return RdRead_FormBox(r, i, status);
}

uint16_t RdSym_IsMirrored(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    // Being there is the whole answer: nothing inside MIRRORED is read.
    return i && RdRead_Attr(r, i, "MIRRORED", status) ? 1 : 0;
}

RdPoint RdSym_GetPosition(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    return i ? RdForm_Point(RdRead_Inner(r, i, "POSITION", "POSNVAL", status)) : RdPoint{};
}

int32_t RdSym_GetRotation(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    return i ? RdForm_Int(RdRead_Inner(r, i, "ORIENTATION", "ORVAL", status)) : 0;
}

double RdSym_GetScale(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue i = instance(r, inst, status);
    return i ? RdRead_Number(r, RdRead_Inner(r, i, "SCALE", "E", status), 1.0) : 1.0;
}

ObjectRef* RdSym_GetSymbol(PiReader& r, const ObjectRef* inst, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotSymbol);
    const FdsValue i = instance(r, inst, status);
    const FdsValue name = i ? RdRead_Inner(r, i, "SYMBOLREF", "SYMNMRF", status) : 0;
    if (!name) return slot;
    const ObjectRef found = Addr_FindSymbol(r.query, name);
    // The symbol's container, object and index are kept, but the instance goes in as qualifier, so
    // what is reached from here can be placed by it.
    if (found.object) *slot = {i, found.container, found.object, found.index};
    return slot;
}

uint16_t RdSym_CountData(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue desc = descOf(r, inst, status);
    if (!desc) return 0;
    // SYMLABEL items are left out of the sum: 3 figures, 2 texts and 1 label give 5.
    return static_cast<uint16_t>(RdRead_Count(r, desc, "SYMFIG", status) + RdRead_Count(r, desc, "SYMTEXT", status));
}

IterNode* RdSym_GetData(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue desc = descOf(r, inst, status);
    // A description is found only after the instance check has passed, so inst can be read here.
    return desc ? Addr_NewIterator(r.query, kSymbolItemSet, desc, inst->object) : nullptr;
}

int32_t RdSymData_GetKind(PiReader& r, const ObjectRef* item, int32_t* status) {
    if (Addr_CheckReference(r.query, item, status)) return RD_KIND_NONE;
    if (RdRead_Is(r, "SYMFIG", item->object)) return RD_SYMDATA_FIG;
    if (RdRead_Is(r, "SYMLABEL", item->object)) return RD_SYMDATA_LABEL;
    if (RdRead_Is(r, "SYMTEXT", item->object)) return RD_SYMDATA_TEXT;
    return *status = PI_WRONG_TYPE, RD_KIND_NONE;
}

ObjectRef* RdSymData_GetGlobalLayer(PiReader& r, const ObjectRef* item, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotGlobalLayer);
    const ObjectRef global = globalLayerOf(r, item, status);
    if (global.object) *slot = global;
    return slot;
}

ObjectRef* RdSymData_GetLayer(PiReader& r, const ObjectRef* item, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotDataLayer);
    const FdsValue global = globalLayerOf(r, item, status).object;
    if (!global) return slot;
    // The ID is tested before LAYERREF: for ID 251 the item takes the layer of whatever placed it,
    // and a layer named by the global layer itself is not consulted.
    if (RdForm_Int(RdRead_Inner(r, global, "ID", "IDVAL", status)) == RD_GLOBAL_LAYER_OF_INSTANCE) {
        // The transform is state in the reader, so it must be set for the placing object before
        // the layer is asked of it.
        RdXfm_SetForObject(r, item->qualifier);
        *slot = RdXfm_GetLayer(r);
        return slot;
    }
    const FdsValue name = RdRead_Inner(r, global, "LAYERREF", "LYNMRF", status);
    const ObjectRef layer = name ? Addr_FindLayer(r.query, name) : ObjectRef{};
    if (!layer.object) return slot;
    // Reached only with a layer in hand; the misses above return without changing the reader's
    // transform.
    RdXfm_SetForObject(r, item->qualifier);
    *slot = RdXfm_LayerRef(r, layer);
    return slot;
}

ObjectRef* RdSymFig_GetFigure(PiReader& r, const ObjectRef* fig, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotSymFigure);
    if (RdForm_NotOfType(r, fig, "SYMFIG", status)) return slot;
    // The figure is taken by its position in the SYMFIG, 3, not by an attribute name.
    const FdsValue figure = RdRead_Required(r, fig->object, 3, status);
    // The SYMFIG becomes the container and the item's qualifier is handed on, so the figure stays
    // tied to the same placing instance.
    if (figure) *slot = RdRead_EntityRef(fig->qualifier, fig->object, figure);
    return slot;
}
