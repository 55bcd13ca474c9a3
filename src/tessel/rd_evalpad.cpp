// The evaluated pad accessors over PADLIST, PADINST, PADDEFN and the flash forms.
#include "tessel/rd_evalpad.h"

#include <cstring>

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

// Answers questions about evaluated pads by following an instance to its pad definition and on to
// the detail form inside it, which holds the flash, clearance and figures. Pad accessors that need
// the detail go through detailOf, which also sets the status for a missing definition or detail.
// Flash accessors instead match the form's keyword against a table of layouts and read values at
// the positions the row gives. References and the shape name are returned from storage in the
// reader, so a repeated call replaces them.
constexpr int32_t kSlotFlash = 92, kSlotLayer = 93, kInstKind = 1039, kFigureKind = 1041;
constexpr int kShapeNameBuffer = 41;
// Room for 120 characters and the terminator.
constexpr size_t kShapeNameCapacity = 121;
// Marks a value the flash form does not have; real positions start at 0, so -1 cannot clash with
// one.
constexpr int8_t kNone = -1;

// Describes one flash form: size, aux and angle are entry positions within the form, while mirrors
// and displaces say whether its MIRRORED and DISPLACE members are looked at.
struct FlashRow {
    const char* form;
    const char* name;  // null: the flash's own FLSHNAMVL
    int8_t size, aux, angle;
    bool mirrors, displaces;
};

// The angle moves with the aux value: FLASHANN has size 0, aux 1, angle 2, while FLASHDMD has no
// aux and its angle at 1. In FLASHUSR the name takes position 0, which pushes the size to 1.
const FlashRow kFlashes[] = {
    {"FLASHANN", "annular", 0, 1, 2, false, false}, {"FLASHBLT", "bullet", 0, 1, 2, true, true},
    {"FLASHDMD", "diamond", 0, kNone, 1, true, false}, {"FLASHFGR", "finger", 0, 1, 2, true, true},
    {"FLASHOBL", "oblong", 0, 1, 2, true, true},    {"FLASHOCT", "octagon", 0, 1, 2, true, false},
    {"FLASHRND", "round", 0, kNone, 1, false, false}, {"FLASHSQR", "square", 0, kNone, 1, true, false},
    {"FLASHUSR", nullptr, 1, kNone, 2, true, false},
};

// Accepts 0 and values that are not forms, answering false, so callers can pass an entry without
// testing it first.
bool keywordIs(FdsValue v, const char* keyword) {
    return v && FdsKindOf(v) == FDS_FORM && strcmp(FDSformGetKeywordPtr(v), keyword) == 0;
}

// The detail of the instance's pad definition; 0 with status 3 (no such definition) or 2 (no detail).
FdsValue detailOf(PiReader& r, const ObjectRef* inst, int32_t* status) {
    if (RdForm_NotOfType(r, inst, "PADINST", status)) return 0;
    FdsValue defn = 0;
    uint16_t index = 0;
    // The instance's first entry is the key of the lookup. defn starts at 0 so that a failed
    // lookup can be told from a hit.
    Addr_CachedPadDefn(r.query, RdForm_Entity(inst->object, 0), &defn, &index);
    if (!defn) return *status = PI_FAILED, 0;
    const FdsValue detail = RdForm_Entity(defn, 1);
    if (!detail || FdsKindOf(detail) != FDS_FORM) return *status = PI_NOT_IN_DATASET, 0;
    return detail;
}

// A null form or a failed count gives 0, which lets callers pass the result of detailOf unchecked.
uint16_t members(PiReader& r, FdsValue form, const char* type) {
    uint16_t n = 0;
    return form && !Util_CountMembers(r.session, form, RdForm_TypeCode(r, type), &n) ? n : 0;
}

// The flash's row after the reference check; null with status 9 for a form of no flash.
const FlashRow* flashOf(PiReader& r, const ObjectRef* flash, int32_t* status) {
    // A failed check has already written the status, so it is left as it is.
    if (Addr_CheckReference(r.query, flash, status)) return nullptr;
    for (const FlashRow& row : kFlashes)
        if (keywordIs(flash->object, row.form)) return &row;
    *status = PI_WRONG_TYPE;
    return nullptr;
}

// The member pointer picks the table column. For the angle of a FLASHDMD the row gives 1, so entry
// 1 is read; a column marked kNone gives 0 without touching the status.
int32_t flashInt(PiReader& r, const ObjectRef* flash, int8_t FlashRow::*field, int32_t* status) {
    const FlashRow* row = flashOf(r, flash, status);
    return row && row->*field != kNone ? RdForm_IntAt(flash->object, static_cast<uint16_t>(row->*field)) : 0;
}

} // namespace

uint16_t RdPadList_CountInsts(PiReader& r, const ObjectRef* list, int32_t* status) {
    return RdForm_NotOfType(r, list, "PADLIST", status) ? 0 : members(r, list->object, "PADINST");
}

IterNode* RdPadList_GetInstSet(PiReader& r, const ObjectRef* list, int32_t* status) {
    if (RdForm_NotOfType(r, list, "PADLIST", status)) return nullptr;
    return Addr_NewIterator(r.query, kInstKind, list->object, list->qualifier);
}

ObjectRef* RdEvalPad_GetLayer(PiReader& r, const ObjectRef* inst, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotLayer);
    // The layer is named by entry 1 of the instance itself, so this works even when the pad
    // definition is missing.
    if (!RdForm_NotOfType(r, inst, "PADINST", status)) *slot = Addr_FindLayer(r.query, RdForm_Entity(inst->object, 1));
    return slot;
}

int32_t RdEvalPad_GetKind(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue detail = detailOf(r, inst, status);
    if (!detail) return RD_PADDEFN_NONE;
    if (keywordIs(detail, "POSPAD")) return RD_PADDEFN_POS;
    if (keywordIs(detail, "NEGPAD")) return RD_PADDEFN_NEG;
    if (keywordIs(detail, "NEGISOPAD")) return RD_PADDEFN_NEGISO;
    // A fallback, not a match: a detail form with a keyword other than the three above is reported
    // as NEGCON.
    return RD_PADDEFN_NEGCON;
}

ObjectRef* RdEvalPad_GetFlash(PiReader& r, const ObjectRef* inst, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotFlash);
    const FdsValue detail = detailOf(r, inst, status);
    // The flash is the detail's first entry. Keeping the instance's qualifier ties the flash to
    // the same placement as its pad.
    if (detail) *slot = ObjectRef{inst->qualifier, detail, RdForm_Entity(detail, 0), 0};
    return slot;
}

int32_t RdEvalPad_GetClearance(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue detail = detailOf(r, inst, status);
    if (!detail) return 0;
    const FdsValue clear = RdForm_Entity(detail, 1);
    // A POSPAD is refused whatever its second entry holds; for other details that entry must be a
    // PADCLEAR form, whose first entry is the clearance.
    if (keywordIs(detail, "POSPAD") || !keywordIs(clear, "PADCLEAR")) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_IntAt(clear, 0);
}

uint16_t RdEvalPad_CountFigures(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue detail = detailOf(r, inst, status);
    // Filled and path figures are counted separately and added. Without a detail both counts are 0
    // and the status from detailOf remains.
    return static_cast<uint16_t>(members(r, detail, "FILLEDFIGURE") + members(r, detail, "PATHFIGURE"));
}

IterNode* RdEvalPad_GetFigureSet(PiReader& r, const ObjectRef* inst, int32_t* status) {
    const FdsValue detail = detailOf(r, inst, status);
    return detail ? Addr_NewIterator(r.query, kFigureKind, detail, inst->qualifier) : nullptr;
}

const char* RdFlash_GetShapeName(PiReader& r, const ObjectRef* flash, int32_t* status) {
    // Emptied before the checks, so a failure returns an empty string and not the name from an
    // earlier call.
    RdForm_CopyText(r, kShapeNameBuffer, kShapeNameCapacity, "");
    const FlashRow* row = flashOf(r, flash, status);
    if (!row) return r.texts[kShapeNameBuffer].c_str();
    if (row->name) return RdForm_CopyText(r, kShapeNameBuffer, kShapeNameCapacity, row->name);
    const FdsValue name = RdForm_Entity(flash->object, 0);
    // A user flash whose first entry is not a string gets an empty name, with no error status.
    const char* text = name && FdsKindOf(name) == FDS_STRING ? FDSstringGetPtrValue(name) : "";
    return RdForm_CopyText(r, kShapeNameBuffer, kShapeNameCapacity, text);
}

int32_t RdFlash_GetSize(PiReader& r, const ObjectRef* f, int32_t* s) { return flashInt(r, f, &FlashRow::size, s); }
int32_t RdFlash_GetSize2(PiReader& r, const ObjectRef* f, int32_t* s) { return RdFlash_GetSize(r, f, s); }

uint16_t RdFlash_HasAuxValue(PiReader& r, const ObjectRef* flash, int32_t* status) {
    const FlashRow* row = flashOf(r, flash, status);
    // A failed check also gives 0, so the status is needed to tell it from a flash that has no aux
    // value.
    return row && row->aux != kNone ? 1 : 0;
}
uint16_t RdFlash_HasAuxValue2(PiReader& r, const ObjectRef* f, int32_t* s) { return RdFlash_HasAuxValue(r, f, s); }

int32_t RdFlash_GetAuxValue(PiReader& r, const ObjectRef* flash, int32_t* status) {
    const FlashRow* row = flashOf(r, flash, status);
    if (!row) return 0;
    // The status separates a missing aux value from a stored 0, which flashInt does not do for its
    // columns.
    if (row->aux == kNone) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_IntAt(flash->object, static_cast<uint16_t>(row->aux));
}

int32_t RdFlash_GetAngle(PiReader& r, const ObjectRef* f, int32_t* s) { return flashInt(r, f, &FlashRow::angle, s); }

uint16_t RdFlash_IsMirrored(PiReader& r, const ObjectRef* flash, int32_t* status) {
    const FlashRow* row = flashOf(r, flash, status);
    // The row is consulted first, so an annular or round flash reports 0 even if it holds a
    // MIRRORED member.
    return row && row->mirrors && RdForm_Sub(flash->object, "MIRRORED") ? 1 : 0;
}
uint16_t RdFlash_IsMirrored2(PiReader& r, const ObjectRef* f, int32_t* s) { return RdFlash_IsMirrored(r, f, s); }

RdPoint RdFlash_GetDisplacement(PiReader& r, const ObjectRef* flash, int32_t* status) {
    const FlashRow* row = flashOf(r, flash, status);
    const FdsValue displace = row && row->displaces ? RdForm_Sub(flash->object, "DISPLACE") : 0;
    const FdsValue point = RdForm_Entity(displace, 0);
    RdPoint p;
    // The point is copied when the first entry of DISPLACE really is one; otherwise p keeps its
    // initial value.
    if (point && FdsKindOf(point) == FDS_POINT) FDSpointGetValue(point, &p.x, &p.y);
    return p;
}
