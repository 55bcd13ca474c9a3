// The component accessors on the component's own data, and the component-copper accessors.
#include "tessel/rd_forms.h"
#include "tessel/rd_component.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_access.h"
#include "tessel/rd_packalt.h"
#include "tessel/rd_part.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

constexpr int32_t kCopperSet = 1020, kPinSet = 1021, kNameMapSet = 1063, kPasteSizeSet = 1087;
constexpr size_t kZoneCapacity = 20, kSubcircuitNameCapacity = 112;

bool notComp(PiReader& r, const ObjectRef* comp, int32_t* status) { return Rd_NotForm(r, comp, "COMPONENT", status); }

// The LOCATION after the check; 0 when the check failed.
FdsValue location(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? 0 : Rd_Sub(comp->object, "LOCATION");
}

uint16_t marked(PiReader& r, const ObjectRef* comp, const char* keyword, int32_t* status) {
    const FdsValue loc = location(r, comp, status);
    return loc && Rd_Sub(loc, keyword) ? 1 : 0;
}

const char* zone(PiReader& r, const ObjectRef* comp, uint16_t at, int buffer, int32_t* status) {
    const char* empty = Rd_Copy(r, buffer, kZoneCapacity, "");
    const FdsValue loc = location(r, comp, status);
    return loc ? Rd_Copy(r, buffer, kZoneCapacity, Rd_Text(Rd_Entity(Rd_Sub(loc, "ZONE"), at))) : empty;
}

// The COMPTYPE choice's form of the keyword after the check, or 0 (status 2 when `missing` says).
FdsValue typed(PiReader& r, const ObjectRef* comp, const char* keyword, bool missing, int32_t* status) {
    if (notComp(r, comp, status)) return 0;
    const FdsValue form = Rd_Sub(comp->object, keyword);
    if (!form && missing) *status = PI_NOT_IN_DATASET;
    return form;
}

FdsValue subcircuit(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return typed(r, comp, "SUBCIRCUIT", true, status);
}

const char* subcircuitName(PiReader& r, const ObjectRef* comp, const char* keyword, int buffer, int32_t* status) {
    const char* empty = Rd_Copy(r, buffer, kSubcircuitNameCapacity, "");
    const FdsValue sc = subcircuit(r, comp, status);
    return sc ? Rd_Copy(r, buffer, kSubcircuitNameCapacity, Rd_Text(Rd_SubValue(sc, keyword))) : empty;
}

int32_t restriction(PiReader& r, const ObjectRef* comp, const char* keyword, int32_t (*ofPart)(FdsValue),
                    int32_t* status) {
    if (notComp(r, comp, status)) return RD_RESTRICT_NONE_SET;
    if (!Rd_HasDataset(r, PI_DS_ROUTE_RULES)) return *status = PI_NOT_IN_DATASET, RD_RESTRICT_NONE_SET;
    if (const FdsValue own = Rd_SubValue(comp->object, keyword)) return Util_RestrictionCode(own);
    return ofPart(Addr_PartOfComponent(r.query, *comp).object);
}

bool notCopper(PiReader& r, const ObjectRef* copper, int32_t* status) {
    return Rd_NotForm(r, copper, "COMPCOPPER", status);
}

} // namespace

uint16_t RdComp_IsPlaced(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue loc = location(r, comp, status);
    return loc && !Rd_Sub(loc, "UNPLACED") ? 1 : 0;
}

uint16_t RdComp_IsMirrored(PiReader& r, const ObjectRef* c, int32_t* s) { return marked(r, c, "MIRRORED", s); }
uint16_t RdComp_IsFixed(PiReader& r, const ObjectRef* c, int32_t* s) { return marked(r, c, "FIXED", s); }

uint16_t RdComp_IsAssembled(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue loc = location(r, comp, status);
    return loc && !Rd_Sub(loc, "NOTASSEMBLED") ? 1 : 0;
}

RdPoint RdComp_GetPosition(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue loc = location(r, comp, status);
    if (!loc) return RdPoint{};
    if (!Rd_Sub(loc, "UNPLACED")) return RdForm_Point(Rd_SubValue(loc, "POSITION"));
    return RdForm_Point(Rd_SubValue(r.query.state.design, "DEFCOMPPOSN"));
}

int32_t RdComp_GetOrientation(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return RdForm_Int(Rd_SubValue(location(r, comp, status), "ORIENTATION"));
}

int32_t RdComp_GetSide(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? RD_SIDE_NONE : RdComp_SideOf(r, *comp);
}

int32_t RdComp_SideOf(PiReader&, const ObjectRef& comp) {
    const FdsValue side = Rd_SubValue(Rd_Sub(comp.object, "LOCATION"), "SIDE");
    return side ? Util_SideCode(side) : RD_SIDE_TOP;
}

const char* RdComp_GetZone1(PiReader& r, const ObjectRef* c, int32_t* s) { return zone(r, c, 0, RD_TEXT_COMP_ZONE1, s); }
const char* RdComp_GetZone2(PiReader& r, const ObjectRef* c, int32_t* s) { return zone(r, c, 1, RD_TEXT_COMP_ZONE2, s); }

uint16_t RdComp_HasBox(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return typed(r, comp, "BOX", false, status) ? 1 : 0;
}

RdBox RdComp_GetBox(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return Rd_BoxOf(typed(r, comp, "BOX", true, status));
}

uint16_t RdComp_CountCopper(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? 0 : Rd_Count(r, comp->object, "COMPCOPPER");
}

uint16_t RdComp_CountPins(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? 0 : Rd_Count(r, comp->object, "COMPPIN");
}

IterNode* RdComp_GetCopper(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? nullptr : Addr_NewIterator(r.query, kCopperSet, comp->object, comp->object);
}

IterNode* RdComp_GetPins(PiReader& r, const ObjectRef* comp, int32_t* status) {
    return notComp(r, comp, status) ? nullptr : Addr_NewIterator(r.query, kPinSet, comp->object, 0);
}

uint16_t RdComp_IsWireBonded(PiReader& r, const ObjectRef* c, int32_t* s) { return typed(r, c, "WBCOMP", false, s) ? 1 : 0; }
uint16_t RdComp_IsPasteResistor(PiReader& r, const ObjectRef* c, int32_t* s) { return typed(r, c, "PASTERES", false, s) ? 1 : 0; }
uint16_t RdComp_IsSubcircuit(PiReader& r, const ObjectRef* c, int32_t* s) { return typed(r, c, "SUBCIRCUIT", false, s) ? 1 : 0; }

uint16_t RdComp_CountPasteSizes(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue paste = typed(r, comp, "PASTERES", true, status);
    return paste ? Rd_Count(r, paste, "PASTESIZE") : 0;
}

IterNode* RdComp_GetPasteSizes(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue paste = typed(r, comp, "PASTERES", true, status);
    return paste ? Addr_NewIterator(r.query, kPasteSizeSet, paste, 0) : nullptr;
}

uint16_t RdComp_IsSubcircuitExpanded(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue sc = subcircuit(r, comp, status);
    if (!sc || Rd_Sub(sc, "CONTRACTED")) return 0;
    return Rd_Sub(sc, "SUBCIRCUITGROUPREF") ? 1 : 0;
}

const char* RdComp_GetSubcircuitDesignName(PiReader& r, const ObjectRef* c, int32_t* s) {
    return subcircuitName(r, c, "DESIGNNAME", RD_TEXT_COMP_DESIGN, s);
}
const char* RdComp_GetSubcircuitVersionName(PiReader& r, const ObjectRef* c, int32_t* s) {
    return subcircuitName(r, c, "VERSIONNAME", RD_TEXT_COMP_VERSION, s);
}
int32_t RdComp_GetSubcircuitDesignIssue(PiReader& r, const ObjectRef* c, int32_t* s) {
    return RdForm_Int(Rd_SubValue(subcircuit(r, c, s), "DESIGNISSUE"));
}
int32_t RdComp_GetSubcircuitInterfaceIssue(PiReader& r, const ObjectRef* c, int32_t* s) {
    return RdForm_Int(Rd_SubValue(subcircuit(r, c, s), "INTERFACEISSUE"));
}

uint16_t RdComp_CountSubcircuitNameMaps(PiReader& r, const ObjectRef* comp, int32_t* status) {
    uint16_t n = 0;
    const FdsValue maps = Rd_Sub(subcircuit(r, comp, status), "NAMEMAPPING");
    if (maps) Util_EntityCount(maps, &n);
    return n;
}

IterNode* RdComp_GetSubcircuitNameMaps(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue sc = subcircuit(r, comp, status);
    const FdsValue maps = Rd_Sub(sc, "NAMEMAPPING");
    return maps ? Addr_NewIterator(r.query, kNameMapSet, maps, 0) : nullptr;
}

ObjectRef* RdComp_GetSubcircuitGroup(PiReader& r, const ObjectRef* comp, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_COMP_SCGROUP);
    const FdsValue name = Rd_SubValue(subcircuit(r, comp, status), "SUBCIRCUITGROUPREF");
    if (!name) return slot;
    *slot = Rd_Placed(Addr_FindSubcircuitGroup(r.query, name), 0);
    return slot;
}

int32_t RdComp_GetTrackRestriction(PiReader& r, const ObjectRef* c, int32_t* s) {
    return restriction(r, c, "TRACKRESTRICT", RdPart_TrackRestrictionOf, s);
}
int32_t RdComp_GetViaRestriction(PiReader& r, const ObjectRef* c, int32_t* s) {
    return restriction(r, c, "VIARESTRICT", RdPart_ViaRestrictionOf, s);
}

ObjectRef* RdCompCopper_GetFigure(PiReader& r, const ObjectRef* copper, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_CC_FIGURE);
    if (notCopper(r, copper, status)) return slot;
    FdsValue figure = Rd_Sub(copper->object, "PATHFIGURE");
    if (!figure) figure = Rd_Sub(copper->object, "FILLEDFIGURE");
    if (figure) *slot = ObjectRef{copper->qualifier, copper->object, figure, 0};
    return slot;
}

ObjectRef* RdCompCopper_GetLayer(PiReader& r, const ObjectRef* copper, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_CC_LAYER);
    if (notCopper(r, copper, status)) return slot;
    *slot = Rd_Placed(Addr_FindLayer(r.query, Rd_SubValue(copper->object, "LAYERREF")), 0);
    return slot;
}

ObjectRef* RdCompCopper_GetOwner(PiReader& r, const ObjectRef* copper, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_CC_OWNER);
    if (notCopper(r, copper, status)) return slot;
    *slot = Addr_OwnerRef(r.query, *copper);
    return slot;
}
