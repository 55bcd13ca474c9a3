#pragma once
// What the definition accessors (packages, parts, package alternatives, components and pins) share:
// the type check of a reference, plain values of a form's members read by keyword, counts and
// iterators over a form's members, and the result slots and text buffers they answer in.
#include <cstdint>
#include <tuple>

#include "tessel/pi_reader.h"

// True when the reference is not a form of the type; the check's status (9, 10, 15) is set.
bool Rd_NotForm(PiReader& r, const ObjectRef* ref, const char* formType, int32_t* status);
// Whether the form's type is the named one (0 is of no type).
bool Rd_IsForm(PiReader& r, FdsValue form, const char* formType);
// Whether the value is a form of the keyword.
bool Rd_HasKeyword(FdsValue v, const char* keyword);
// The first member form of the keyword, and the first entity of that member.
FdsValue Rd_Sub(FdsValue form, const char* keyword);
FdsValue Rd_SubValue(FdsValue form, const char* keyword);
FdsValue Rd_Entity(FdsValue form, uint16_t at);
// A handle's plain value: 0, (0, 0) or null when the handle is 0 or of another kind.
const char* Rd_Text(FdsValue v);  // a string or an identifier
// The box of a form holding two points, as stored.
RdBox Rd_BoxOf(FdsValue form);
// The members of the form type among the form's entities.
uint16_t Rd_Count(PiReader& r, FdsValue form, const char* formType);
// The SYMFIG, SYMLABEL and SYMTEXT items of a SYMDATA form.
int32_t Rd_CountSymbolItems(PiReader& r, FdsValue symdata);
// The entity's position in its owner; ADDR_NO_INDEX when it has none.
uint16_t Rd_PositionIn(FdsValue owner, FdsValue entity);
// A reference {qualifier, owner of the object, object, its position}; object 0 gives index -1.
ObjectRef Rd_RefTo(uint32_t qualifier, FdsValue object);
// A found reference with the placing object; index -1 when nothing was found.
ObjectRef Rd_Placed(ObjectRef found, uint32_t qualifier);
bool Rd_HasDataset(const PiReader& r, PiDataset flag);
// The accessor's slot cleared, and the slot holding a reference.
ObjectRef* Rd_Slot(PiReader& r, int32_t slot);
ObjectRef* Rd_SlotWith(PiReader& r, int32_t slot, const ObjectRef& ref);
// The text copied into the accessor's buffer, cut to capacity - 1 characters.
const char* Rd_Copy(PiReader& r, int buffer, size_t capacity, const char* text);

// The result slots of these accessors; 270-311 belong to them.
enum RdDefnSlot : int32_t {
    RD_SLOT_PAT_PACKALT = 270, RD_SLOT_PAT_PACKTERM, RD_SLOT_PAT_PADCODE,
    RD_SLOT_PART_SUBELEM, RD_SLOT_PART_PACKAGE, RD_SLOT_PART_CATEGORY, RD_SLOT_PTERM_PART, RD_SLOT_PTERM_PACKTERM,
    RD_SLOT_PA_PACKAGE, RD_SLOT_PA_SIDE,  // eight side entries from here
    RD_SLOT_COMP_SCGROUP = RD_SLOT_PA_SIDE + 8, RD_SLOT_CC_FIGURE, RD_SLOT_CC_LAYER, RD_SLOT_CC_OWNER,
    RD_SLOT_COMP_PART, RD_SLOT_COMP_PACKALT, RD_SLOT_COMP_PACKAGE, RD_SLOT_COMP_CATEGORY,
    RD_SLOT_COMP_SIDE,  // eight side entries from here
    RD_SLOT_PIN_COMP = RD_SLOT_COMP_SIDE + 8, RD_SLOT_PIN_PARTTERM, RD_SLOT_PIN_PACKALTTERM, RD_SLOT_PIN_PACKTERM,
    RD_SLOT_PIN_PADCODE, RD_SLOT_PIN_PAD, RD_SLOT_PIN_PADLIST, RD_SLOT_PIN_NET, RD_SLOT_PIN_SIGNAL, RD_SLOT_DEFN_END
};
static_assert(RD_SLOT_DEFN_END <= ITER_REF_SLOTS);

// Their text buffers in the reader record.
enum RdDefnText : int {
    RD_TEXT_PACK_SYMBOL = 44, RD_TEXT_PA_SYMBOL, RD_TEXT_PART_DESC, RD_TEXT_PART_DETAIL, RD_TEXT_PART_PREFIX,
    RD_TEXT_PART_SYMBOL, RD_TEXT_PTERM_SIGNAL, RD_TEXT_PTERM_INNERNET, RD_TEXT_COMP_ZONE1, RD_TEXT_COMP_ZONE2,
    RD_TEXT_COMP_DESIGN, RD_TEXT_COMP_VERSION, RD_TEXT_COMP_SYMBOL, RD_TEXT_PIN_NAME, RD_TEXT_DEFN_END
};
static_assert(RD_TEXT_DEFN_END <= static_cast<int>(std::tuple_size_v<decltype(PiReader::texts)>));
