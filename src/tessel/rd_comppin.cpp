// The component-pin accessors.
#include "tessel/rd_forms.h"
#include "tessel/rd_comppin.h"

#include "tessel/rd_padcode.h"

#include <cstdio>
#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_access.h"
#include "tessel/rd_component.h"
#include "tessel/rd_package.h"
#include "tessel/rd_packalt.h"
#include "tessel/rd_part.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"
#include "tessel/rd_xfm.h"

namespace {

constexpr int32_t kCopperSet = 1020;
constexpr size_t kFullNameCapacity = 64;

bool notPin(PiReader& r, const ObjectRef* pin, int32_t* status) { return Rd_NotForm(r, pin, "COMPPIN", status); }

// The pin's package-alternative terminal reached through the accessor, or null with status 2.
const ObjectRef* termOrNone(PiReader& r, const ObjectRef* pin, int32_t* status) {
    const ObjectRef* term = RdPin_GetPackAltTerm(r, pin, status);
    if (!*status && term->object) return term;
    *status = PI_NOT_IN_DATASET;
    return nullptr;
}

uint16_t exits(PiReader& r, const ObjectRef* pin, uint16_t (*ask)(PiReader&, const ObjectRef*, int32_t*),
               int32_t* status) {
    const ObjectRef* term = termOrNone(r, pin, status);
    if (!term) return 0;
    const uint16_t answer = ask(r, term, status);
    if (*status) *status = PI_NOT_IN_DATASET;
    return answer;
}

// The NAME's text of a form; null when it has none.
const char* nameOf(FdsValue form) { return Rd_Text(Rd_SubValue(form, "NAME")); }

} // namespace

int32_t RdPin_GetId(PiReader& r, const ObjectRef* pin, int32_t* status) {
    return notPin(r, pin, status) ? 0 : RdForm_Int(Rd_SubValue(pin->object, "ID"));
}

ObjectRef* RdPin_GetComponent(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_COMP);
    if (notPin(r, pin, status)) return slot;
    *slot = Addr_OwnerRef(r.query, *pin);
    return slot;
}

ObjectRef* RdPin_GetPartTerm(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PARTTERM);
    if (notPin(r, pin, status)) return slot;
    *slot = Rd_Placed(Addr_PartTermOfPin(r.query, *pin), pin->object);
    return slot;
}

ObjectRef* RdPin_GetPackAltTerm(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PACKALTTERM);
    if (notPin(r, pin, status)) return slot;
    *slot = Rd_Placed(Addr_PackAltTermOfPin(r.query, *pin), pin->object);
    return slot;
}

ObjectRef* RdPin_GetPackTerm(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PACKTERM);
    if (notPin(r, pin, status)) return slot;
    const ObjectRef term = Addr_PackAltTermOfPin(r.query, *pin);
    if (!term.object) return *status = PI_NOT_IN_DATASET, slot;
    *slot = Rd_Placed(Addr_PackTermOfPackAltTerm(r.query, term), pin->object);
    return slot;
}

const char* RdPin_GetFullName(PiReader& r, const ObjectRef* pin, int32_t* status) {
    const char* empty = Rd_Copy(r, RD_TEXT_PIN_NAME, kFullNameCapacity, "");
    if (notPin(r, pin, status)) return empty;
    const char* comp = nameOf(Addr_OwnerRef(r.query, *pin).object);
    const ObjectRef term = Addr_PackAltTermOfPin(r.query, *pin);
    const FdsValue packTerm = term.object ? Addr_PackTermOfPackAltTerm(r.query, term).object : 0;
    if (!packTerm) return *status = PI_NOT_IN_DATASET, empty;
    const char* terminal = nameOf(packTerm);
    if (!comp || !terminal) return *status = PI_FAILED, empty;
    char text[kFullNameCapacity];
    snprintf(text, sizeof text, "%s-%s", comp, terminal);
    return Rd_Copy(r, RD_TEXT_PIN_NAME, kFullNameCapacity, text);
}

uint16_t RdPin_CountCopper(PiReader& r, const ObjectRef* pin, int32_t* status) {
    return notPin(r, pin, status) ? 0 : Rd_Count(r, pin->object, "COMPCOPPER");
}

IterNode* RdPin_GetCopper(PiReader& r, const ObjectRef* pin, int32_t* status) {
    return notPin(r, pin, status) ? nullptr : Addr_NewIterator(r.query, kCopperSet, pin->object, pin->container);
}

RdPoint RdPin_GetPosition(PiReader& r, const ObjectRef* pin, int32_t* status) {
    const ObjectRef* term = termOrNone(r, pin, status);
    if (!term) return RdPoint{};
    const RdPoint local = RdPackAltTerm_GetPosition(r, term, status);
    if (*status) return RdPoint{};
    RdXfm_SetForObject(r, pin->container);
    return RdXfm_Point(r, local.x, local.y);
}

uint16_t RdPin_HasPadCode(PiReader& r, const ObjectRef* pin, int32_t* status) {
    return !notPin(r, pin, status) && Rd_Sub(pin->object, "PADCODEREF") ? 1 : 0;
}

ObjectRef RdPin_FindPadCode(PiReader& r, const ObjectRef& pin, int32_t* status) {
    if (const FdsValue own = Rd_SubValue(pin.object, "PADCODEREF")) {
        return Rd_Placed(Addr_FindPadCode(r.query, own), 0);
    }
    const ObjectRef term = Addr_PackAltTermOfPin(r.query, pin);
    if (!term.object) return *status = PI_NOT_IN_DATASET, ObjectRef{};
    return RdPackAltTerm_FindPadCode(r, term.object);
}

ObjectRef* RdPin_GetPadCode(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PADCODE);
    if (notPin(r, pin, status)) return slot;
    const ObjectRef code = RdPin_FindPadCode(r, *pin, status);
    if (code.object) *slot = Rd_Placed(code, pin->object);
    return slot;
}

ObjectRef* RdPin_GetPadOnLayer(PiReader& r, const ObjectRef* pin, const ObjectRef* layer, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PAD);
    if (notPin(r, pin, status) || Rd_NotForm(r, layer, "LAYER", status)) return slot;
    const ObjectRef code = RdPin_FindPadCode(r, *pin, status);
    if (!code.object) return slot;
    const int32_t side = RdComp_SideOf(r, Addr_OwnerRef(r.query, *pin));
    const ObjectRef pad = Util_FindStackPad(r.query, code, side, *layer);
    if (pad.object) *slot = Rd_Placed(pad, pin->object);
    return slot;
}

uint16_t RdPin_HasPadList(PiReader& r, const ObjectRef* pin, int32_t* status) {
    if (notPin(r, pin, status)) return 0;
    if (!Rd_HasDataset(r, PI_DS_PAD_EVAL)) return *status = PI_NOT_IN_DATASET, 0;
    return Rd_Sub(pin->object, "PADLISTREF") ? 1 : 0;
}

ObjectRef* RdPin_GetPadList(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_PADLIST);
    if (notPin(r, pin, status)) return slot;
    if (!Rd_HasDataset(r, PI_DS_PAD_EVAL)) return *status = PI_NOT_IN_DATASET, slot;
    const FdsValue ref = Rd_Sub(pin->object, "PADLISTREF");
    if (!ref) return slot;
    *slot = Rd_Placed(Addr_FindPadList(r.query, Rd_Entity(ref, 0)), ref);
    return slot;
}

ObjectRef* RdPin_GetNet(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_NET);
    if (notPin(r, pin, status)) return slot;
    *slot = Addr_NetOfPin(r.query, *pin);
    return slot;
}

ObjectRef* RdPin_GetSignal(PiReader& r, const ObjectRef* pin, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PIN_SIGNAL);
    if (notPin(r, pin, status)) return slot;
    if (!Rd_HasDataset(r, PI_DS_PIN_SIGNALS)) return *status = PI_NOT_IN_DATASET, slot;
    const FdsValue ref = Rd_Sub(pin->object, "SIGNALREF");
    if (!ref) return slot;
    *slot = Rd_Placed(Addr_SignalOfSignalRef(r.query, ref), 0);
    return slot;
}

int32_t RdPin_GetPinFunction(PiReader& r, const ObjectRef* pin, int32_t* status) {
    const ObjectRef* term = RdPin_GetPartTerm(r, pin, status);
    const int32_t code = *status ? RD_PIN_FUNCTION_NONE : RdPartTerm_GetPinFunction(r, term, status);
    if (*status) return *status = PI_NOT_IN_DATASET, RD_PIN_FUNCTION_NONE;  // no terminal: its check's 10
    return code;
}

int32_t RdPin_GetSwapStatus(PiReader& r, const ObjectRef* pin, int32_t* status) {
    if (notPin(r, pin, status)) return RD_SWAP_NONE;
    const FdsValue swap = Rd_SubValue(pin->object, "PINSWAP");
    return swap ? Util_PlacementStatusCode(swap) : RD_SWAP_FREE;
}

uint16_t RdPin_HasTestSide(PiReader& r, const ObjectRef* pin, int32_t* status) {
    return !notPin(r, pin, status) && Rd_Sub(pin->object, "TESTSIDE") ? 1 : 0;
}

int32_t RdPin_GetTestSide(PiReader& r, const ObjectRef* pin, int32_t* status) {
    if (notPin(r, pin, status)) return RD_TEST_SIDE_NONE;
    const FdsValue side = Rd_SubValue(pin->object, "TESTSIDE");
    if (!side) return *status = PI_NOT_IN_DATASET, RD_TEST_SIDE_NONE;
    return Util_TestSideCode(side);
}

uint16_t RdPin_ExitsEast(PiReader& r, const ObjectRef* p, int32_t* s) { return exits(r, p, RdPackAltTerm_ExitsEast, s); }
uint16_t RdPin_ExitsNorth(PiReader& r, const ObjectRef* p, int32_t* s) { return exits(r, p, RdPackAltTerm_ExitsNorth, s); }
uint16_t RdPin_ExitsSouth(PiReader& r, const ObjectRef* p, int32_t* s) { return exits(r, p, RdPackAltTerm_ExitsSouth, s); }
uint16_t RdPin_ExitsWest(PiReader& r, const ObjectRef* p, int32_t* s) { return exits(r, p, RdPackAltTerm_ExitsWest, s); }
