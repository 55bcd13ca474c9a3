// The technology description's own values: names, outer layers, route settings, archive settings.
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/rd_techrules.h"

namespace {

enum DescText : int { T_BOARD = 33, T_PACK, T_PAD, T_TOP_ALT, T_BOT_ALT };
constexpr size_t kTechNameCapacity = 13, kAlternateCapacity = 15;
enum DescSlot : int32_t { S_BOT_ELEC = 208, S_BOT_SURF, S_DRILL_FONT, S_RESISTOR, S_TOP_ELEC, S_TOP_SURF };

const char* stringAt(FdsValue form, uint16_t at) {
    const FdsValue v = RdForm_Entity(form, at);
    return v && FdsKindOf(v) == FDS_STRING ? FDSstringGetPtrValue(v) : "";
}

const char* techName(PiReader& r, const ObjectRef* tech, const char* keyword, int buffer, int32_t* status) {
    RdForm_CopyText(r, buffer, kTechNameCapacity, "");
    const FdsValue desc = RdTech_Description(r, tech, status);
    return RdForm_CopyText(r, buffer, kTechNameCapacity, desc ? stringAt(RdForm_Sub(desc, keyword), 0) : "");
}

ObjectRef* outerLayer(PiReader& r, const ObjectRef* tech, const char* keyword, int32_t slot, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, slot);
    const FdsValue form = RdForm_Sub(RdTech_Description(r, tech, status), keyword);
    if (form) *ref = Addr_FindLayer(r.query, RdForm_Entity(form, 0));
    return ref;
}

// The description when the data set lists the flag's content; else 0 with status 2.
FdsValue guarded(PiReader& r, const ObjectRef* tech, bool listed, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    if (!desc || listed) return desc;
    *status = PI_NOT_IN_DATASET;
    return 0;
}

bool routeRules(const PiReader& r) { return r.dataset[PI_DS_ROUTE_RULES - PI_DS_ARCHIVE] != 0; }

uint16_t routeFlag(PiReader& r, const ObjectRef* tech, const char* keyword, int32_t* status) {
    return RdForm_Sub(guarded(r, tech, routeRules(r), status), keyword) ? 1 : 0;
}

int32_t routeGrid(PiReader& r, const ObjectRef* tech, const char* keyword, int32_t* status) {
    return RdForm_IntAt(RdForm_Sub(guarded(r, tech, routeRules(r), status), keyword), 0);
}

const char* alternate(PiReader& r, const ObjectRef* tech, uint16_t at, int buffer, int32_t* status) {
    RdForm_CopyText(r, buffer, kAlternateCapacity, "");
    const FdsValue desc = guarded(r, tech, RdForm_Archived(r), status);
    if (!desc) return r.texts[static_cast<size_t>(buffer)].c_str();
    const FdsValue pair = RdForm_Sub(desc, "DEFALTERNATE");
    if (!pair) *status = PI_FAILED;
    return RdForm_CopyText(r, buffer, kAlternateCapacity, pair ? stringAt(pair, at) : "");
}

} // namespace

uint16_t RdTech_HasTechDesc(PiReader& r, const ObjectRef* tech, int32_t* status) {
    if (RdForm_NotOfType(r, tech, "TECHNOLOGY", status)) return 0;
    return RdForm_Sub(tech->object, "TECHDESC") ? 1 : 0;
}

const char* RdTech_GetBoardTechName(PiReader& r, const ObjectRef* t, int32_t* s) { return techName(r, t, "BOARDTECH", T_BOARD, s); }
const char* RdTech_GetPackTechName(PiReader& r, const ObjectRef* t, int32_t* s) { return techName(r, t, "PACKTECH", T_PACK, s); }
const char* RdTech_GetPadTechName(PiReader& r, const ObjectRef* t, int32_t* s) { return techName(r, t, "PADTECH", T_PAD, s); }

ObjectRef* RdTech_GetTopSurfLayer(PiReader& r, const ObjectRef* t, int32_t* s) { return outerLayer(r, t, "TOPSURFLAYER", S_TOP_SURF, s); }
ObjectRef* RdTech_GetBotSurfLayer(PiReader& r, const ObjectRef* t, int32_t* s) { return outerLayer(r, t, "BOTSURFLAYER", S_BOT_SURF, s); }
ObjectRef* RdTech_GetTopElecLayer(PiReader& r, const ObjectRef* t, int32_t* s) { return outerLayer(r, t, "TOPELECLAYER", S_TOP_ELEC, s); }
ObjectRef* RdTech_GetBotElecLayer(PiReader& r, const ObjectRef* t, int32_t* s) { return outerLayer(r, t, "BOTELECLAYER", S_BOT_ELEC, s); }

uint16_t RdTech_ViasUnderComps(PiReader& r, const ObjectRef* t, int32_t* s) { return routeFlag(r, t, "VIASUNDERCMP", s); }
uint16_t RdTech_TracksUnderComps(PiReader& r, const ObjectRef* t, int32_t* s) { return routeFlag(r, t, "TRACKSUNDERCMP", s); }
int32_t RdTech_GetViaGrid(PiReader& r, const ObjectRef* t, int32_t* s) { return routeGrid(r, t, "VIAGRID", s); }
int32_t RdTech_GetSystemGrid(PiReader& r, const ObjectRef* t, int32_t* s) { return routeGrid(r, t, "SYSTEMGRID", s); }
int32_t RdTech_GetTrackGrid(PiReader& r, const ObjectRef* t, int32_t* s) { return routeGrid(r, t, "TRACKGRID", s); }

uint16_t RdTech_AutoGenXover(PiReader& r, const ObjectRef* tech, int32_t* status) {
    return RdForm_Sub(guarded(r, tech, RdForm_Archived(r), status), "AUTOGENXOVER") ? 1 : 0;
}

const char* RdTech_GetDefaultTopAlternate(PiReader& r, const ObjectRef* t, int32_t* s) { return alternate(r, t, 0, T_TOP_ALT, s); }
const char* RdTech_GetDefaultBotAlternate(PiReader& r, const ObjectRef* t, int32_t* s) { return alternate(r, t, 1, T_BOT_ALT, s); }

ObjectRef* RdTech_GetResistor(PiReader& r, const ObjectRef* tech, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_RESISTOR);
    const FdsValue desc = guarded(r, tech, RdForm_Archived(r), status);
    if (!desc) return ref;
    const FdsValue resistor = RdForm_Sub(desc, "RESISTOR");
    *ref = ObjectRef{0, desc, resistor, resistor ? FDSformFindEntity(desc, resistor) : ADDR_NO_INDEX};
    return ref;
}

ObjectRef* RdTech_GetDrillDrawFont(PiReader& r, const ObjectRef* tech, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_DRILL_FONT);
    const FdsValue rules = RdForm_Sub(RdTech_Description(r, tech, status), "TECHRULES");
    if (*status) return ref;
    const FdsValue font = RdForm_Sub(RdForm_Sub(rules, "DRILLDRAW"), "FONTREF");
    if (!font) return *status = PI_FAILED, ref;
    *ref = Addr_FindFont(r.query, RdForm_Entity(font, 0));
    return ref;
}
