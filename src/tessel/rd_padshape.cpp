// The pad shape accessors, dispatching on the form of the shape's detail.
#include "tessel/rd_padshape.h"

#include <cstring>

#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"

namespace {

// Reads pad shapes through one table that says, for each detail form, its kind, category, name and
// the position of each parameter. An accessor checks the PADSHAPE reference, takes the detail from
// entity 1, finds its row by keyword and reads the positions named there. Supporting another form
// therefore mostly means adding a row. Names are returned in a shared text buffer and figures in a
// slot, both overwritten by the next call.
constexpr int32_t kSlotFigure = 194;
constexpr int kNameBuffer = 32;
constexpr size_t kNameCapacity = 121;
constexpr int8_t kNone = -1;

// Where each parameter sits in a detail form (kNone: the kind has none).
struct DetailRow {
    const char* form;
    int32_t kind, category;
    const char* name;  // null: the shape's own NAMEVAL
    // Positions are signed so that kNone fits; at() must screen it out before converting to an
    // unsigned index.
    int8_t size, left, right, inner, angle, figure;
};

// Columns follow the fields of DetailRow. An oblong has size at 0, left and right at 1 and 2,
// angle at 3 and figure at 4; an octagon lacks left and right, so its angle moves up to 1.
// PADUSRDEF starts with its name, which pushes its size to 1.
const DetailRow kDetails[] = {
    {"PADANNULR", RD_STDPAD_ANNULAR, RD_PAD_STANDARD, "annular", 0, kNone, kNone, 1, kNone, 2},
    {"PADBULLET", RD_STDPAD_BULLET, RD_PAD_STANDARD, "bullet", 0, 1, 2, kNone, 3, 4},
    {"PADDIAMND", RD_STDPAD_DIAMOND, RD_PAD_STANDARD, "diamond", 0, kNone, kNone, kNone, kNone, 1},
    {"PADFINGER", RD_STDPAD_FINGER, RD_PAD_STANDARD, "finger", 0, 1, 2, kNone, 3, 4},
    {"PADOBLONG", RD_STDPAD_OBLONG, RD_PAD_STANDARD, "oblong", 0, 1, 2, kNone, 3, 4},
    {"PADOCTGON", RD_STDPAD_OCTAGON, RD_PAD_STANDARD, "octagon", 0, kNone, kNone, kNone, 1, 2},
    {"PADROUND", RD_STDPAD_ROUND, RD_PAD_STANDARD, "round", 0, kNone, kNone, kNone, kNone, 1},
    {"PADSQUARE", RD_STDPAD_SQUARE, RD_PAD_STANDARD, "square", 0, kNone, kNone, kNone, kNone, 1},
    {"PADCOPPER", RD_STDPAD_NONE, RD_PAD_COPPER, "copper", 0, kNone, kNone, kNone, kNone, kNone},
    {"PADUSRDEF", RD_STDPAD_NONE, RD_PAD_USER, nullptr, 1, kNone, kNone, kNone, 2, kNone},
};

// Null covers a missing detail, a value that is no form and an unknown keyword alike; callers
// decide whether that is an error.
const DetailRow* rowOf(FdsValue detail) {
    if (!detail || FdsKindOf(detail) != FDS_FORM) return nullptr;
    const char* keyword = FDSformGetKeywordPtr(detail);
    for (const DetailRow& row : kDetails)
        if (strcmp(row.form, keyword) == 0) return &row;
    return nullptr;
}

// The shape's detail after the type check; 0 when the check fails.
FdsValue detailOf(PiReader& r, const ObjectRef* shape, int32_t* status) {
    return RdForm_NotOfType(r, shape, "PADSHAPE", status) ? 0 : RdForm_Entity(shape->object, 1);
}

// The detail's row after the type check; null with status 9 for a detail of no known form.
const DetailRow* described(PiReader& r, const ObjectRef* shape, FdsValue* detail, int32_t* status) {
    *detail = detailOf(r, shape, status);
    // Tests the status, not the detail: a detail of 0 can also follow a passed check, and then
    // ends as PI_WRONG_TYPE below.
    if (*status) return nullptr;
    const DetailRow* row = rowOf(*detail);
    if (!row) *status = PI_WRONG_TYPE;
    return row;
}

int32_t at(FdsValue detail, int8_t position) {
    // A parameter the kind lacks reads as 0, just like a stored 0. Without the test, -1 would
    // become index 65535.
    return position == kNone ? 0 : RdForm_IntAt(detail, static_cast<uint16_t>(position));
}

} // namespace

int32_t RdPadShape_GetCategory(PiReader& r, const ObjectRef* shape, int32_t* status) {
    const FdsValue detail = detailOf(r, shape, status);
    if (*status) return RD_PAD_CATEGORY_FAILED;
    const DetailRow* row = rowOf(detail);
    // An unknown detail counts as a standard pad with good status, whereas the accessors using
    // described() refuse it.
    return row ? row->category : RD_PAD_STANDARD;
}

int32_t RdStdPad_GetKind(PiReader& r, const ObjectRef* shape, int32_t* status) {
    const FdsValue detail = detailOf(r, shape, status);
    if (*status) return RD_STDPAD_NONE;
    const DetailRow* row = rowOf(detail);
    // Copper, user-defined and unknown details all fall through to PI_FAILED. RdStdPad_Get refuses
    // the same shapes with PI_WRONG_TYPE, so the two statuses differ.
    if (row && row->kind != RD_STDPAD_NONE) return row->kind;
    *status = PI_FAILED;
    return RD_STDPAD_NONE;
}

StdPadRecord RdStdPad_Get(PiReader& r, const ObjectRef* shape, int32_t* status) {
    FdsValue detail = 0;
    const DetailRow* row = described(r, shape, &detail, status);
    if (!row) return {};
    if (row->kind == RD_STDPAD_NONE) return *status = PI_WRONG_TYPE, StdPadRecord{};
    // Values are given in the field order of StdPadRecord. For a round pad only the size is read,
    // from position 0; left, right, inner and angle come out as 0.
    return {row->kind,           at(detail, row->size),  at(detail, row->left),
            at(detail, row->right), at(detail, row->inner), at(detail, row->angle)};
}

StdPadRecord RdStdPad_Get2(PiReader& r, const ObjectRef* shape, int32_t* status) { return RdStdPad_Get(r, shape, status); }

ObjectRef* RdStdPad_GetFigure(PiReader& r, const ObjectRef* shape, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotFigure);
    FdsValue detail = 0;
    const DetailRow* row = described(r, shape, &detail, status);
    if (!row) return slot;
    // The 0 for kNone is only a filler, as the figure is then 0 too and the next test returns.
    const uint16_t position = row->figure == kNone ? 0 : static_cast<uint16_t>(row->figure);
    const FdsValue figure = row->figure == kNone ? 0 : RdForm_Entity(detail, position);
    // The keyword is compared only once the value is known to be a form. Copper and user-defined
    // pads have no figure position and end here, with the slot left as reset.
    if (!figure || FdsKindOf(figure) != FDS_FORM || strcmp(FDSformGetKeywordPtr(figure), "FILLEDFIGURE") != 0)
        return *status = PI_WRONG_TYPE, slot;
    *slot = ObjectRef{shape->qualifier, detail, figure, position};
    return slot;
}

int32_t RdPadShape_GetSize(PiReader& r, const ObjectRef* shape, int32_t* status) {
    FdsValue detail = 0;
    const DetailRow* row = described(r, shape, &detail, status);
    // Works for copper and user-defined pads too, since each row has a size position.
    return row ? at(detail, row->size) : 0;
}

const char* RdPadShape_GetName(PiReader& r, const ObjectRef* shape, int32_t* status) {
    // Emptied first so that the early return below answers an empty text and not the name from an
    // earlier call.
    RdForm_CopyText(r, kNameBuffer, kNameCapacity, "");
    FdsValue detail = 0;
    const DetailRow* row = described(r, shape, &detail, status);
    if (!row) return r.texts[kNameBuffer].c_str();
    if (row->name) return RdForm_CopyText(r, kNameBuffer, kNameCapacity, row->name);
    // Reached only by the row without a fixed name, whose own name is at entity 0; a value that is
    // no string gives an empty text with good status.
    const FdsValue name = RdForm_Entity(detail, 0);
    const char* text = name && FdsKindOf(name) == FDS_STRING ? FDSstringGetPtrValue(name) : "";
    return RdForm_CopyText(r, kNameBuffer, kNameCapacity, text);
}
