// The pad code accessors over PADCODE, its PADCODEDESC, drill, assignments and stacks.
#include "tessel/rd_padcode.h"

#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

// Answers questions about a pad code by walking from its PADCODE form to the description, and from
// there to the drill, the assignments or the pad stack of a side. The helpers description and
// drill set the status for a missing level and return 0, which later lookups pass along to an
// empty result. Texts go to fixed buffers of the reader and single references to slots, so a later
// call of the same accessor overwrites them. The lookups at the end work on plain values and skip
// both check and status.
enum CodeText : int { T_DRILL_NAME = 38, T_DRILL_LETTER, T_SYMBOL_NAME };
// Capacities count the terminator: 15 leaves room for 14 characters, 7 for 6.
constexpr size_t kDrillNameCapacity = 15, kDrillLetterCapacity = 7;
constexpr int32_t kSlotTechnology = 135, kSlotLayer = 149, kSlotShape = 150;
constexpr int32_t kSymbolItemKind = 1121, kAssignKind = 1076, kTeardropAssignKind = 1123, kPadKind = 1075;

// The kind is tested before the keyword is fetched, because only a form has one; 0 simply does not
// match.
bool keywordIs(FdsValue v, const char* keyword) {
    return v && FdsKindOf(v) == FDS_FORM && strcmp(FDSformGetKeywordPtr(v), keyword) == 0;
}

// The description after the type check; 0 with status 2 when there is none.
FdsValue description(PiReader& r, const ObjectRef* code, int32_t* status) {
    return RdForm_CheckedSub(r, code, "PADCODE", "PADCODEDESC", status);
}

// The drill after the description; 0 with status 1 when there is none.
FdsValue drill(PiReader& r, const ObjectRef* code, int32_t* status) {
    const FdsValue desc = description(r, code, status);
    // Returning here keeps the status of the failed check or missing description from being
    // overwritten by PI_ABSENT.
    if (!desc) return 0;
    const FdsValue d = RdForm_Sub(desc, "DRILL");
    if (!d) *status = PI_ABSENT;
    return d;
}

uint16_t descFlag(PiReader& r, const ObjectRef* code, const char* keyword, int32_t* status) {
    return RdForm_Sub(description(r, code, status), keyword) ? 1 : 0;
}

// Walks from DRILL to path, then to inner if given, and takes the first entity: the symbol name is
// DRILL, DRILLSYMBOL, NAME, entity 0. A missing step travels on as 0 and ends as an empty text,
// never as a null result.
const char* drillText(PiReader& r, const ObjectRef* code, const char* path, const char* inner, int buffer,
                      size_t capacity, int32_t* status) {
    RdForm_CopyText(r, buffer, capacity, "");
    FdsValue form = RdForm_Sub(drill(r, code, status), path);
    if (inner) form = RdForm_Sub(form, inner);
    const FdsValue text = RdForm_Entity(form, 0);
    return RdForm_CopyText(r, buffer, capacity, text && FdsKindOf(text) == FDS_STRING ? FDSstringGetPtrValue(text) : "");
}

uint16_t members(PiReader& r, FdsValue form, const char* type) {
    uint16_t n = 0;
    // Util_CountMembers returns nonzero on failure, which is answered as a count of 0 without
    // touching any status.
    return form && !Util_CountMembers(r.session, form, RdForm_TypeCode(r, type), &n) ? n : 0;
}

IterNode* descSet(PiReader& r, const ObjectRef* code, int32_t kind, int32_t* status) {
    const FdsValue desc = description(r, code, status);
    return desc ? Addr_NewIterator(r.query, kind, desc, code->qualifier) : nullptr;
}

// The first PADSTACK of the side in a description, and its position; 0 when none.
FdsValue stackOf(FdsValue desc, int32_t side, uint16_t* position) {
    // Anything but a form counts as having no members, so a bad value ends in "not found".
    const int32_t n = desc && FdsKindOf(desc) == FDS_FORM ? FDSformGetCount(desc) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const FdsValue e = FDSformGetEntity(desc, static_cast<uint16_t>(i));
        // The side is the first entity of a PADSTACK. With a DRILL at 0 and stacks for two sides
        // at 1 and 2, asking for the second side gives position 2; a repeated side is never
        // reached.
        if (keywordIs(e, "PADSTACK") && Util_SideCode(RdForm_Entity(e, 0)) == side) {
            *position = static_cast<uint16_t>(i);
            return e;
        }
    }
    *position = ADDR_NO_INDEX;
    return 0;
}

FdsValue assignment(PiReader& r, const ObjectRef* assign, int32_t* status) {
    return RdForm_NotOfType(r, assign, "PADASSIGN", status) ? 0 : assign->object;
}

} // namespace

// Reports a missing description as 0 with good status, where the accessors built on description()
// give status 2.
uint16_t RdPadCode_HasDesc(PiReader& r, const ObjectRef* code, int32_t* status) {
    if (RdForm_NotOfType(r, code, "PADCODE", status)) return 0;
    return RdForm_Sub(code->object, "PADCODEDESC") ? 1 : 0;
}

uint16_t RdPadCode_IsGenerated(PiReader& r, const ObjectRef* c, int32_t* s) { return descFlag(r, c, "GENERATED", s); }
// Goes through descFlag rather than drill(), so a pad code without a drill is a plain 0 and not
// status 1.
uint16_t RdPadCode_HasDrill(PiReader& r, const ObjectRef* c, int32_t* s) { return descFlag(r, c, "DRILL", s); }

uint16_t RdPadCode_IsPlated(PiReader& r, const ObjectRef* code, int32_t* status) {
    const FdsValue d = drill(r, code, status);
    // Only the missing drill is forgiven; a failed check or missing description keeps its status.
    if (*status == PI_ABSENT) *status = PI_OK;
    return RdForm_Sub(d, "PLATED") ? 1 : 0;
}

int32_t RdPadCode_GetDrillSize(PiReader& r, const ObjectRef* code, int32_t* status) {
    return RdForm_IntAt(RdForm_Sub(drill(r, code, status), "DRILLSIZE"), 0);
}

// The three text accessors use separate buffers, so a name, a letter and a symbol name can be held
// at the same time.
const char* RdPadCode_GetDrillName(PiReader& r, const ObjectRef* c, int32_t* s) {
    return drillText(r, c, "NAME", nullptr, T_DRILL_NAME, kDrillNameCapacity, s);
}
const char* RdPadCode_GetDrillLetter(PiReader& r, const ObjectRef* c, int32_t* s) {
    return drillText(r, c, "DRILLLETTER", nullptr, T_DRILL_LETTER, kDrillLetterCapacity, s);
}
const char* RdPadCode_GetDrillSymbolName(PiReader& r, const ObjectRef* c, int32_t* s) {
    return drillText(r, c, "DRILLSYMBOL", "NAME", T_SYMBOL_NAME, kDrillNameCapacity, s);
}

uint16_t RdPadCode_CountDrillSymbolItems(PiReader& r, const ObjectRef* code, int32_t* status) {
    const FdsValue symbol = RdForm_Sub(drill(r, code, status), "DRILLSYMBOL");
    // Figures and texts are counted separately and added. A drill without DRILLSYMBOL gives 0 with
    // good status.
    return static_cast<uint16_t>(members(r, symbol, "SYMFIG") + members(r, symbol, "SYMTEXT"));
}

IterNode* RdPadCode_GetDrillSymbolItemSet(PiReader& r, const ObjectRef* code, int32_t* status) {
    const FdsValue symbol = RdForm_Sub(drill(r, code, status), "DRILLSYMBOL");
    // Null has two meanings: with good status the drill merely has no symbol, otherwise the drill
    // or a level above it is missing.
    return symbol ? Addr_NewIterator(r.query, kSymbolItemKind, symbol, code->qualifier) : nullptr;
}

uint16_t RdPadCode_CountAssigns(PiReader& r, const ObjectRef* code, int32_t* status) {
    return members(r, description(r, code, status), "PADASSIGN");
}
IterNode* RdPadCode_GetAssignSet(PiReader& r, const ObjectRef* c, int32_t* s) { return descSet(r, c, kAssignKind, s); }
// A second name for the same set, with the same result and status.
IterNode* RdPadCode_GetAssignSet2(PiReader& r, const ObjectRef* c, int32_t* s) { return RdPadCode_GetAssignSet(r, c, s); }

uint16_t RdPadCode_CountTeardropAssigns(PiReader& r, const ObjectRef* code, int32_t* status) {
    return members(r, description(r, code, status), "TDASSIGN");
}
IterNode* RdPadCode_GetTeardropAssignSet(PiReader& r, const ObjectRef* c, int32_t* s) {
    return descSet(r, c, kTeardropAssignKind, s);
}

// Resets the status to PI_OK before looking, so a caller must act on an earlier failure before
// calling this.
ObjectRef RdPadCode_FindStack(PiReader&, ObjectRef code, int32_t side, int32_t* status) {
    *status = PI_OK;
    const FdsValue desc = RdForm_Sub(code.object, "PADCODEDESC");
    if (!desc) return *status = PI_NOT_IN_DATASET, ObjectRef{code.qualifier, 0, 0, ADDR_NO_INDEX};
    uint16_t position = ADDR_NO_INDEX;
    const FdsValue stack = stackOf(desc, side, &position);
    // A side without a stack is not an error: the status stays PI_OK and object 0 tells it, with
    // the qualifier kept.
    return stack ? ObjectRef{code.qualifier, desc, stack, position} : ObjectRef{code.qualifier, 0, 0, ADDR_NO_INDEX};
}

ObjectRef RdPadCode_FindStack2(PiReader& r, ObjectRef code, int32_t side, int32_t* status) {
    return RdPadCode_FindStack(r, code, side, status);
}

uint16_t RdPadCode_CountStackPads(PiReader& r, const ObjectRef* code, int32_t side, int32_t* status) {
    // Makes the type check that RdPadCode_FindStack leaves out, and must return on failure, since
    // that call would reset the status to PI_OK.
    if (!description(r, code, status)) return 0;
    const ObjectRef stack = RdPadCode_FindStack(r, *code, side, status);
    return members(r, stack.object, "PAD");
}

IterNode* RdPadCode_GetStackPadSet(PiReader& r, const ObjectRef* code, int32_t side, int32_t* status) {
    if (RdForm_NotOfType(r, code, "PADCODE", status)) return nullptr;
    const ObjectRef stack = RdPadCode_FindStack(r, *code, side, status);
    // Replaces whatever status the search left, so a missing description reads as status 1 here
    // but as 2 in RdPadCode_CountStackPads.
    if (!stack.object) return *status = PI_ABSENT, nullptr;
    return Addr_NewIterator(r.query, kPadKind, stack.object, code->qualifier);
}

ObjectRef* RdPadCode_GetTechnology(PiReader& r, const ObjectRef* code, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotTechnology);
    // The technology is the pad code's owner. On a failed check the slot stays as it was reset.
    if (!RdForm_NotOfType(r, code, "PADCODE", status)) *slot = Addr_OwnerRef(r.query, *code);
    return slot;
}

int32_t RdPadAssign_GetLayerType(PiReader& r, const ObjectRef* assign, int32_t* status) {
    static const struct {
        const char* form;
        int32_t type;
    } kTypes[] = {{"ALLLAYERS", RD_LAYERTYPE_ALL}, {"ELECLAYERS", RD_LAYERTYPE_ELEC},
                  {"LOADEDLAYERS", RD_LAYERTYPE_LOADED}, {"SPECLAYERS", RD_LAYERTYPE_SPEC}};
    const FdsValue a = assignment(r, assign, status);
    if (!a) return RD_LAYERTYPE_FAILED;
    // An assignment holds its shape at entity 0 and its layer type at entity 1.
    const FdsValue type = RdForm_Entity(a, 1);
    for (const auto& t : kTypes)
        if (keywordIs(type, t.form)) return t.type;
    // Catches every other form, a missing entity included. RdPadAssign_GetLayer is stricter and
    // resolves only a LAYERREF, so this answer does not promise a layer there.
    return RD_LAYERTYPE_LAYER;
}

ObjectRef* RdPadAssign_GetLayer(PiReader& r, const ObjectRef* assign, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotLayer);
    const FdsValue type = RdForm_Entity(assignment(r, assign, status), 1);
    // Entity 0 of a LAYERREF is what the layer is looked up by; for a layer class the slot stays
    // reset, as there is no single layer to answer.
    if (keywordIs(type, "LAYERREF")) *slot = Addr_FindLayer(r.query, RdForm_Entity(type, 0));
    return slot;
}

ObjectRef* RdPadAssign_GetShape(PiReader& r, const ObjectRef* assign, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotShape);
    const FdsValue a = assignment(r, assign, status);
    if (!a) return slot;
    *slot = Addr_FindPadShape(r.query, RdForm_Entity(a, 0));
    // Has to come after the lookup result is stored, because that replaces the whole slot,
    // qualifier included.
    slot->qualifier = assign->qualifier;
    return slot;
}

FdsValue Pi_PadCodeAssignment(FdsValue code, int32_t side) {
    // Needed only because stackOf always writes a position; the value is dropped.
    uint16_t position = 0;
    return stackOf(RdForm_Sub(code, "PADCODEDESC"), side, &position);
}

ObjectRef Pi_PadAssignmentRef(AddrQuery& q, FdsValue stack, FdsValue layer) {
    const int32_t n = stack && FdsKindOf(stack) == FDS_FORM ? FDSformGetCount(stack) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const FdsValue pad = FDSformGetEntity(stack, static_cast<uint16_t>(i));
        // The layer test matters: a pad whose layer is not found has object 0, which would
        // otherwise equal a layer of 0 and count as a match. Layers are compared as objects, not
        // by name.
        if (keywordIs(pad, "PAD") && layer && Addr_FindLayer(q, RdForm_Entity(pad, 1)).object == layer)
            return ObjectRef{0, stack, pad, static_cast<uint16_t>(i)};
    }
    // Keeps the stack in the reference even without a pad, unlike RdPadCode_FindStack, which
    // clears its container.
    return ObjectRef{0, stack, 0, ADDR_NO_INDEX};
}
