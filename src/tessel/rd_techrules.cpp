// The design rules of the technology description, read from its TECHRULES form.
#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/rd_techrules.h"

namespace {

using CodeOf = int32_t (*)(FdsValue);

// The rule form below TECHRULES (below DRILLDRAW too, when inner is given); 0 with status 3 when
// the description lacks it, 0 with the check's status when there is no description.
FdsValue rule(PiReader& r, const ObjectRef* tech, const char* keyword, const char* inner, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    if (!desc) return 0;
    FdsValue form = RdForm_Sub(RdForm_Sub(desc, "TECHRULES"), keyword);
    if (inner) form = RdForm_Sub(form, inner);
    if (!form) *status = PI_FAILED;
    return form;
}

int32_t ruleInt(PiReader& r, const ObjectRef* tech, const char* keyword, uint16_t at, int32_t* status) {
    return RdForm_IntAt(rule(r, tech, keyword, nullptr, status), at);
}

int32_t drawInt(PiReader& r, const ObjectRef* tech, const char* keyword, uint16_t at, int32_t* status) {
    return RdForm_IntAt(rule(r, tech, "DRILLDRAW", keyword, status), at);
}

int32_t ruleCode(PiReader& r, const ObjectRef* tech, const char* keyword, CodeOf code, int32_t none, int32_t* status) {
    const FdsValue form = rule(r, tech, keyword, nullptr, status);
    return form ? code(RdForm_Entity(form, 0)) : none;
}

// An optional flag of TECHRULES; its absence is no fault.
FdsValue optional(PiReader& r, const ObjectRef* tech, const char* keyword, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    return RdForm_Sub(RdForm_Sub(desc, "TECHRULES"), keyword);
}

int32_t stackSeparation(PiReader& r, const ObjectRef* tech, uint16_t at, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    if (!desc) return 0;
    const FdsValue sepn = RdForm_Sub(RdForm_Sub(RdForm_Sub(desc, "TECHRULES"), "STACKVIAS"), "STACKSEPN");
    if (!sepn) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_IntAt(sepn, at);
}

int32_t drillPadKind(const char* type) {
    static const struct {
        const char* ident;
        int32_t kind;
    } kinds[] = {{"PAD_ANNULAR", RD_STDPAD_ANNULAR}, {"PAD_DIAMOND", RD_STDPAD_DIAMOND},
                 {"PAD_ROUND", RD_STDPAD_ROUND},     {"PAD_SQUARE", RD_STDPAD_SQUARE}};
    for (const auto& k : kinds)
        if (type && strcmp(type, k.ident) == 0) return k.kind;
    return RD_STDPAD_NONE;
}

} // namespace

#define RD_RULE_INT(fn, keyword, at) \
    int32_t fn(PiReader& r, const ObjectRef* t, int32_t* s) { return ruleInt(r, t, keyword, at, s); }
RD_RULE_INT(RdTech_GetLargeCompX, "LARGECOMP", 0)
RD_RULE_INT(RdTech_GetLargeCompY, "LARGECOMP", 1)
RD_RULE_INT(RdTech_GetPlanePathWidth, "PPPATHWIDTH", 0)
RD_RULE_INT(RdTech_GetPlaneClearance, "PPCLEARANCE", 0)
RD_RULE_INT(RdTech_GetMinMiter, "MITERING", 0)
RD_RULE_INT(RdTech_GetMaxMiter, "MITERING", 1)
RD_RULE_INT(RdTech_GetCompRotationAngle, "COMPROTN", 1)
RD_RULE_INT(RdTech_GetMinTrackWidth, "MINTRACKWIDTH", 0)
RD_RULE_INT(RdTech_GetAcidTrapAngle, "ACIDTRAP", 0)
RD_RULE_INT(RdTech_GetDrillSeparation, "DRILLSEP", 0)
RD_RULE_INT(RdTech_GetMinNeckLength, "MINNECKLENGTH", 0)
RD_RULE_INT(RdTech_GetMinUnneckLength, "MINUNNECKLENGTH", 0)
RD_RULE_INT(RdTech_GetMinWireBondLength, "WIREBONDLIMS", 0)
RD_RULE_INT(RdTech_GetMaxWireBondLength, "WIREBONDLIMS", 1)
RD_RULE_INT(RdTech_GetDrillTolerance, "DRILLTOL", 0)
RD_RULE_INT(RdTech_GetTieWidth, "TIEWIDTH", 0)
RD_RULE_INT(RdTech_GetMaxTearWidth, "MAXTEARWIDTH", 0)
#undef RD_RULE_INT

#define RD_RULE_CODE(fn, keyword, code, none) \
    int32_t fn(PiReader& r, const ObjectRef* t, int32_t* s) { return ruleCode(r, t, keyword, code, none, s); }
RD_RULE_CODE(RdTech_GetMemoryRouteMode, "MEMORYROUTE", Util_MemberModeCode, RD_MEM_NONE)
RD_RULE_CODE(RdTech_GetPowerRouteMode, "POWERROUTE", Util_PowerModeCode, RD_PWR_NONE)
RD_RULE_CODE(RdTech_GetCompRotationRule, "COMPROTN", Util_CrossRuleCode, RD_CR_NONE)
RD_RULE_CODE(RdTech_GetCompSwapRule, "COMPSWAP", Util_CompSideCode, RD_CS_NONE)
RD_RULE_CODE(RdTech_GetInnerPadSuppression, "INNERPADSUPP", Util_SuppressPadCode, RD_PADSUP_NONE)
RD_RULE_CODE(RdTech_GetPadOversizeBasis, "PADOVERSIZE", Util_DrillBasisCode, RD_DRILLBASIS_NONE)
#undef RD_RULE_CODE

int32_t RdTech_GetDrillDrawHeight(PiReader& r, const ObjectRef* t, int32_t* s) { return drawInt(r, t, "HEIGHT", 0, s); }
int32_t RdTech_GetDrillDrawDistance(PiReader& r, const ObjectRef* t, int32_t* s) { return drawInt(r, t, "POLARCOORD", 0, s); }
int32_t RdTech_GetDrillDrawAngle(PiReader& r, const ObjectRef* t, int32_t* s) { return drawInt(r, t, "POLARCOORD", 1, s); }

StdPadRecord RdTech_GetDrillDrawPad(PiReader& r, const ObjectRef* tech, int32_t* status) {
    const FdsValue pad = rule(r, tech, "DRILLDRAW", "DRILLPAD", status);
    if (!pad) return {};
    StdPadRecord record;
    record.kind = drillPadKind(RdForm_IdentAt(pad, 0));
    record.size = RdForm_IntAt(pad, 1);
    record.inner = RdForm_IntAt(pad, 2);
    if (record.kind == RD_STDPAD_NONE) *status = PI_WRONG_TYPE;
    return record;
}

uint16_t RdTech_HasViaHoles(PiReader& r, const ObjectRef* t, int32_t* s) { return optional(r, t, "VIAHOLES", s) ? 1 : 0; }
uint16_t RdTech_HasStackVias(PiReader& r, const ObjectRef* t, int32_t* s) { return optional(r, t, "STACKVIAS", s) ? 1 : 0; }
uint16_t RdTech_HasInnerViaSuppression(PiReader& r, const ObjectRef* t, int32_t* s) {
    return optional(r, t, "INNERVIASUPP", s) ? 1 : 0;
}

uint16_t RdTech_HasStackSeparation(PiReader& r, const ObjectRef* tech, int32_t* status) {
    return RdForm_Sub(optional(r, tech, "STACKVIAS", status), "STACKSEPN") ? 1 : 0;
}

int32_t RdTech_GetStackSepHorizontal(PiReader& r, const ObjectRef* t, int32_t* s) { return stackSeparation(r, t, 0, s); }
int32_t RdTech_GetStackSepVertical(PiReader& r, const ObjectRef* t, int32_t* s) { return stackSeparation(r, t, 1, s); }
