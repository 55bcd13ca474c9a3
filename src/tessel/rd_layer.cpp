// The layer accessors over the LAYER forms of the technology's layer stack.
#include "tessel/rd_layer.h"

#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_schema.h"

namespace {

constexpr int32_t kSlotMaterial = 109, kSlotTechnology = 110, kSlotPlaneSignal = 111, kSlotSwap = 112;
constexpr int kPlaneSignalBuffer = 8;
constexpr size_t kPlaneSignalCapacity = 21;

const char* const kAllowForms[] = {"ALLOWANNOTN", "ALLOWCONSTR", "ALLOWCOPPER", "ALLOWFIGURE",
                                   "ALLOWHATCH",  "ALLOWROUTE",  "ALLOWTEXT"};

// True when the reference is no LAYER (its status set).
bool notLayer(PiReader& r, const ObjectRef* layer, int32_t* status) {
    int32_t code = -1;
    DMLformTypeCode(r.session, "LAYER", &code);
    return Addr_CheckObjectType(r.query, layer, code, status) != 0;
}

// The layer's description after the type check; 0 with status 2 when it has none.
FdsValue described(PiReader& r, const ObjectRef* layer, int32_t* status) {
    if (notLayer(r, layer, status)) return 0;
    const FdsValue desc = RdForm_Sub(layer->object, "LAYERDESC");
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

int32_t distance(PiReader& r, const ObjectRef* layer, const char* keyword, int32_t* status) {
    const FdsValue desc = described(r, layer, status);
    return desc ? RdForm_IntAt(RdForm_Sub(desc, keyword), 0) : 0;
}

// Whether a description's usage is POWER_PLANE, compared as identifiers; else status 9.
bool powerPlane(FdsValue desc, int32_t* status) {
    const char* usage = RdForm_IdentAt(RdForm_Sub(desc, "LAYERUSAGE"), 0);
    if (usage && strcmp(usage, "POWER_PLANE") == 0) return true;
    *status = PI_WRONG_TYPE;
    return false;
}

bool sameName(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

} // namespace

uint16_t RdLayer_HasDesc(PiReader& r, const ObjectRef* layer, int32_t* status) {
    if (notLayer(r, layer, status)) return 0;
    return RdForm_Sub(layer->object, "LAYERDESC") ? 1 : 0;
}

int32_t RdLayer_GetId(PiReader& r, const ObjectRef* layer, int32_t* status) {
    return notLayer(r, layer, status) ? 0 : RdForm_IntAt(RdForm_Sub(layer->object, "ID"), 0);
}

int32_t RdLayer_GetUsage(PiReader& r, const ObjectRef* layer, int32_t* status) {
    const FdsValue desc = described(r, layer, status);
    if (!desc) return RD_USAGE_NONE;
    return Util_LayerUsageCode(RdForm_Entity(RdForm_Sub(desc, "LAYERUSAGE"), 0));
}

int32_t RdLayer_GetZPosition(PiReader& r, const ObjectRef* l, int32_t* s) { return distance(r, l, "ZPOSITION", s); }
int32_t RdLayer_GetThickness(PiReader& r, const ObjectRef* l, int32_t* s) { return distance(r, l, "THICKNESS", s); }

int32_t RdLayer_GetRouteBias(PiReader& r, const ObjectRef* layer, int32_t* status) {
    const FdsValue desc = described(r, layer, status);
    if (!desc) return RD_BIAS_FAILED;
    const FdsValue bias = RdForm_Sub(desc, "ROUTEBIAS");
    return bias ? Util_BiasCode(RdForm_Entity(bias, 0)) : RD_BIAS_NONE;
}

uint16_t RdLayer_IsVisible(PiReader& r, const ObjectRef* layer, int32_t* status) {
    if (notLayer(r, layer, status)) return 0;
    if (!r.dataset[PI_DS_ARCHIVE - PI_DS_ARCHIVE] && !r.dataset[PI_DS_PARTIAL - PI_DS_ARCHIVE])
        return *status = PI_NOT_IN_DATASET, 0;
    const FdsValue desc = RdForm_Sub(layer->object, "LAYERDESC");
    if (!desc) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_Sub(desc, "VISIBLE") ? 1 : 0;
}

uint16_t RdLayer_Allows(PiReader& r, const ObjectRef* layer, int32_t allow, int32_t* status) {
    const FdsValue desc = described(r, layer, status);
    if (!desc) return 0;
    if (allow < RD_ALLOW_ANNOTN || allow > RD_ALLOW_TEXT) return *status = PI_RANGE, 0;
    return RdForm_Sub(RdForm_Sub(desc, "ALLOWS"), kAllowForms[allow - RD_ALLOW_ANNOTN]) ? 1 : 0;
}

const char* RdLayer_GetPlaneSignalName(PiReader& r, const ObjectRef* layer, int32_t* status) {
    const char* empty = RdForm_CopyText(r, kPlaneSignalBuffer, kPlaneSignalCapacity, "");
    const FdsValue desc = described(r, layer, status);
    if (!desc || !powerPlane(desc, status)) return empty;
    const FdsValue name = RdForm_Entity(RdForm_Sub(desc, "PPSIGNAL"), 0);
    if (!name || FdsKindOf(name) != FDS_STRING) return empty;
    return RdForm_CopyText(r, kPlaneSignalBuffer, kPlaneSignalCapacity, FDSstringGetPtrValue(name));
}

ObjectRef* RdLayer_GetPlaneSignal(PiReader& r, const ObjectRef* layer, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotPlaneSignal);
    const FdsValue desc = described(r, layer, status);
    if (!desc || !powerPlane(desc, status)) return slot;
    const ObjectRef plane = Addr_FullPlaneOfLayer(r.query, *layer);
    if (!plane.object) return slot;
    const ObjectRef signal = Addr_SignalOfPlane(r.query, plane);
    if (signal.object) *slot = signal;
    return slot;
}

ObjectRef* RdLayer_GetMaterial(PiReader& r, const ObjectRef* layer, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotMaterial);
    if (notLayer(r, layer, status)) return slot;
    *slot = Addr_MaterialOfLayer(r.query, *layer);
    return slot;
}

ObjectRef* RdLayer_GetTechnology(PiReader& r, const ObjectRef* layer, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotTechnology);
    if (notLayer(r, layer, status)) return slot;
    *slot = Addr_OwnerRef(r.query, *layer);
    return slot;
}

ObjectRef* RdLayer_GetSwapLayer(PiReader& r, const ObjectRef* layer, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotSwap);
    if (notLayer(r, layer, status)) return slot;
    *slot = RdLayer_FindSwapLayer(r, *layer);
    return slot;
}

ObjectRef RdLayer_FindSwapLayer(PiReader& r, const ObjectRef& layer) {
    const FdsValue desc = RdForm_Sub(r.query.state.technology, "TECHDESC");
    const FdsValue pairs = RdForm_Sub(desc, "SWAPLAYERLIST");
    uint16_t count = 0;
    if (!pairs || Util_EntityCount(pairs, &count) || count == 0) return layer;
    const char* name = RdForm_IdentAt(layer.object, 0);
    for (uint16_t i = 0; i < count; ++i) {
        const FdsValue pair = RdForm_Entity(pairs, i);
        const FdsValue partner = sameName(RdForm_IdentAt(pair, 0), name)   ? RdForm_Entity(pair, 1)
                               : sameName(RdForm_IdentAt(pair, 1), name) ? RdForm_Entity(pair, 0) : 0;
        if (partner) {
            const ObjectRef found = Addr_FindLayer(r.query, partner);
            return found.object ? found : layer;
        }
    }
    return layer;
}
