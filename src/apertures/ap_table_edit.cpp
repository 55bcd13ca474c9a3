// The Apertures dialog's editing: the parameter fields read into the edit aperture, shape and
// variant changes, Enter into the working copy, and the commit into the workspace's table.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/ap_table_state.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_window.h"

namespace aptable {
namespace {

constexpr int kModule = 324;
// Both limits are in internal units, 12700000 to the inch and 12700 to the mil, and they are also
// the values a refused length is replaced with in its field.
constexpr int32_t kTenInches = 127000000;
constexpr int32_t kTenMil = 127000;
constexpr int32_t kOpSetAperture = 11005;
constexpr int32_t kOpDelAperture = 11006;

// A number typed in a field: the whole text (blanks around it allowed) must be one number.
bool parseNumber(const char* text, double* value)
{
    // strtod skips leading blanks, and the loop below skips trailing ones. "12 " is accepted and
    // "12x" is not; empty text leaves end at the start, and "inf", "nan" or an overflowing "1e999"
    // fail the finite test.
    char* end = nullptr;
    *value = std::strtod(text, &end);
    if (end == text || !std::isfinite(*value))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

// Rewrites one field from its stored value after a change, and remembers the new text so that the
// next read sees the field as untouched.
void showField(State* s, int row)
{
    char out[kFieldText];
    const int32_t v = ApParamDesc_Value(&s->params, row);
    switch (ApParamDesc_Kind(&s->params, row)) {
    case kApParamWhole: Str_Format(out, sizeof out, "%d", v); break;
    case kApParamLength: Str_CopyN(out, Units_FormatValueTrimmed(v, s->unit, s->precision).text, sizeof out); break;
    default: Str_CopyN(out, Units_FormatTrimmed(v / 100.0, s->precision).text, sizeof out); break;
    }
    s->filling = 1;
    Ui_SetDlgItemText(s->d, kParamFirst + row, out);
    s->filling = 0;
    Str_CopyN(s->shown[row], out, kFieldText);
}

void redraw(State* s)
{
    if (UiWindow* frame = Ui_GetDlgItem(s->d, kFrame))
        Ui_InvalidateRect(frame, nullptr, true);
    Ui_InvalidateRect(s->d, nullptr, true);
}

// The values reach the aperture even if it is then invalid; only the redraw depends on validity.
// applyEdit validates again before anything enters the working copy.
void applyParams(State* s)
{
    Ap_ApplyParameters(s->edit, &s->params);
    if (Ap_Validate(s->edit))
        redraw(s);
}

// A length typed for the row: 0 with the internal value, or the message number of the refusal
// with the value the field shows instead (-1: the typed text stays).
int lengthOf(State* s, double typed, int32_t* value, int32_t* shownInstead)
{
    // The upper limit is tested in floating point before the conversion, so a huge number never
    // has to fit into 32 bits.
    const double internal = typed * Units_PerUserUnit(s->unit);
    *shownInstead = -1;
    if (internal > kTenInches) {
        *shownInstead = kTenInches;
        return 12;
    }
    *value = Units_FromUser(typed, s->unit);
    // The test uses the converted value, so a positive length too small for one internal unit is
    // refused like 0. Round apertures may have a zero size.
    if (*value <= 0 && Ap_GetBaseShape(s->edit) != kApTypeRound) {
        *shownInstead = kTenMil;
        return 26;
    }
    return 0;
}

} // namespace

const char* text(int number) { return Msg_GetText(kModule, number); }

// A focusId of 0 or less shows the message without moving the focus.
void warn(State* s, int number, int focusId)
{
    Ap_Services().warningBox(s->w, text(number), text(9));
    if (focusId > 0)
        if (UiWindow* field = Ui_GetDlgItem(s->d, focusId))
            Ui_SetFocus(field);
}

// A null pointer and an aperture of the null type both mean "no definition", so callers need only
// this one test.
bool isUndefined(const Aperture* ap) { return !ap || ApBase_GetType(ap) == kApTypeNull; }

int32_t typeOfBaseShape(int baseShape) { return Ap_TypeOfShape(baseShape, 0); }

// Takes ownership of ap and deletes the previous edit aperture unless it is the same object. Null
// becomes the null aperture, and the parameters are described afresh, so edit and params stay in
// step.
void replaceEdit(State* s, Aperture* ap)
{
    if (s->edit != ap)
        Ap_Delete(s->edit);
    s->edit = ap ? ap : ApBase_NullAperture();
    s->externalDef = 0;
    ApParamDesc_Clear(&s->params);
    Ap_DescribeParameters(s->edit, &s->params);
}

// Works on a clone, so edits leave the working table alone until applyEdit stores them.
void takeEditFromWork(State* s)
{
    const Aperture* ap = s->work->GetAperture(s->current);
    replaceEdit(s, isUndefined(ap) ? ApBase_NullAperture() : Ap_Clone(ap));
}

// Returns 0 when the field is unchanged or accepted, else the number of the message shown. A
// refusal leaves the stored parameter as it was.
int readParam(State* s, int row)
{
    const int id = kParamFirst + row;
    char typed[20] = "";
    Ui_GetDlgItemText(s->d, id, typed, sizeof typed);
    // Unchanged text is not parsed, because it is rounded for display: a stored 10.1234 shown as
    // 10.12 would otherwise become 10.12.
    if (row >= ApParamDesc_Count(&s->params) || std::strcmp(typed, s->shown[row]) == 0)
        return 0;
    double x = 0.0;
    if (!parseNumber(typed, &x)) {
        warn(s, 27, id);
        return 27;
    }
    // Only the field is set to 0 here; the stored value follows when a later read finds the text
    // changed.
    if (x < 0.0) {
        Ui_SetDlgItemText(s->d, id, "0");
        warn(s, 10, id);
        return 10;
    }
    const int kind = ApParamDesc_Kind(&s->params, row);
    int32_t value = 0;
    int refused = 0;
    if (kind == kApParamWhole) {
        // A fraction such as 2.5 gives message 24 and too large a number gives 12. The cast below
        // runs only for accepted values, since converting an out-of-range double is undefined.
        refused = x != std::floor(x) ? 24 : x > kUnitsLimit ? 12 : 0;
        value = refused ? 0 : static_cast<int32_t>(x);
    } else if (kind == kApParamLength) {
        int32_t instead = -1;
        refused = lengthOf(s, x, &value, &instead);
        if (instead >= 0)
            Ui_SetDlgItemText(s->d, id, Units_FormatValueTrimmed(instead, s->unit, s->precision).text);
    } else {
        // Digits beyond the second decimal are cut, not rounded: 12.349 becomes 1234 hundredths.
        const double hundredths = std::trunc(x * 100.0);
        refused = hundredths > kUnitsLimit ? 12 : hundredths < -kUnitsLimit ? 25 : 0;
        value = refused ? 0 : static_cast<int32_t>(hundredths);
    }
    if (refused) {
        warn(s, refused, id);
        return refused;
    }
    ApParamDesc_SetValue(&s->params, row, value, kind);
    applyParams(s);
    showField(s, row);
    return 0;
}

int readAngle(State* s)
{
    char typed[20] = "";
    Ui_GetDlgItemText(s->d, kAngle, typed, sizeof typed);
    if (!ApParamDesc_HasRotation(&s->params) || std::strcmp(typed, s->shownAngle) == 0)
        return 0;
    double a = 0.0;
    // Negative angles are allowed, but both ends are excluded: -90 passes, while 360 and -360 are
    // refused.
    if (!parseNumber(typed, &a) || !(a > -360.0 && a < 360.0)) {
        warn(s, 15, kAngle);
        return 15;
    }
    ApParamDesc_SetRotation(&s->params, a);
    applyParams(s);
    // The typed text is remembered as it stands, so "45.0" is not reformatted as a parameter field
    // would be.
    Str_CopyN(s->shownAngle, typed, kFieldText);
    return 0;
}

// Stops at the first refusal and returns its message number; fields read before it have already
// been applied.
int readChangedFields(State* s)
{
    for (int row = 0; row < kParamRows; ++row)
        if (int r = readParam(s, row))
            return r;
    return readAngle(s);
}

// The combo row is the base shape number, with 0 or less meaning undefined. If the new aperture
// cannot be made, the old one stays.
void changeShape(State* s, int row)
{
    const bool wasUndefined = isUndefined(s->edit);
    if (row <= 0) {
        replaceEdit(s, ApBase_NullAperture());
        return;
    }
    Aperture* made = Ap_NewOfType(typeOfBaseShape(row));
    if (!made)
        return;
    // Sizes travel from the old shape to the new one through params. This has to precede
    // replaceEdit, which deletes the old aperture and describes params anew.
    if (!wasUndefined && row != kApTypeCustom) {
        s->edit->StoreCommonSizes(&s->params);
        made->LoadCommonSizes(&s->params);
    }
    replaceEdit(s, made);
}

void chooseVariant(State* s, int index)
{
    if (isUndefined(s->edit))
        return;
    Aperture* other = s->edit->ConvertToVariant(index);
    if (!other || other == s->edit)
        return;
    // With the pointer still set, replaceEdit would delete the same aperture a second time.
    s->edit = nullptr; // ConvertToVariant destroyed it
    replaceEdit(s, other);
}

void toggleOption(State* s, int index)
{
    ApParamDesc_SetCheckState(&s->params, index, !ApParamDesc_CheckState(&s->params, index));
    applyParams(s);
}

namespace {

// A custom aperture of the external library gets a definition of its name in the design: an
// existing one emptied and refilled, else a new one.
void adoptExternalDefinition(State* s)
{
    CapDef* external = Ap_GetCustomDef(s->edit);
    CapDefList* project = Obj_DesignCapDefs(s->w, 0);
    if (!s->externalDef || !external || !project)
        return;
    // The definition is looked up by name first, so entering the same external aperture again
    // refills one definition instead of adding another.
    CapDef* own = Obj_FindCapDef(project, Obj_CapDefName(external));
    if (!own)
        own = Obj_AddCapDef(project, Obj_CapDefName(external));
    if (!own)
        return;
    Obj_CopyCapDef(s->w, external, own);
    Ap_SetCustomDef(s->edit, own);
    // The edit aperture now points into the design, so a further call has nothing to adopt.
    s->externalDef = 0;
}

int32_t nextIndex(const State* s, int filter)
{
    const DcodeTable* t = s->work;
    const int32_t last = t->capacity - 2;
    // At or past the last definition the step is simply one, capped at capacity - 2, so repeated
    // Enter can define new codes in a row.
    if (filter == kEntireTable || s->current >= t->highestDefined)
        return s->current < last ? s->current + 1 : last;
    // Gaps are skipped: with 3 and 7 defined, 3 leads to 7. If no later index fits the filter, the
    // current one is kept.
    for (int32_t i = s->current + 1; i <= t->highestDefined; ++i)
        if (!isUndefined(t->GetAperture(i)) && (filter != kUsedOnly || t->IsUsed(i)))
            return i;
    return s->current;
}

} // namespace

// Enter: returns 1 once the edit is in the working copy and the next index is current, 0 if a
// field, the validation or the storing failed.
int applyEdit(State* s, int filter)
{
    if (readChangedFields(s))
        return 0;
    char error[256] = "";
    if (!s->edit->Validate(error, sizeof error)) {
        Ap_Services().warningBox(s->w, error, text(9));
        return 0;
    }
    if (isUndefined(s->edit)) {
        s->work->Remove(s->current);
    } else {
        Ap_ApplyParameters(s->edit, &s->params);
        adoptExternalDefinition(s);
        // The table receives a copy, so edit remains owned by the dialog state; a copy that could
        // not be stored is deleted here.
        Aperture* copy = Ap_Clone(s->edit);
        if (!copy || !s->work->PutAt(s->current, &copy)) {
            Ap_Delete(copy);
            return 0;
        }
    }
    // Chosen after the table has changed, so a newly defined highest code already counts in
    // highestDefined.
    s->current = nextIndex(s, filter);
    takeEditFromWork(s);
    return 1;
}

// Returns the number of D-codes changed, 0 also when the workspace has no table.
int commit(State* s)
{
    DcodeTable* t = Dcode_TableOf(s->w);
    if (!t)
        return 0;
    // Covers the higher end of both tables, so codes removed from the working copy are visited
    // too. It is fixed before the loop because the operations alter the workspace's table.
    const int32_t last = t->highestDefined > s->work->highestDefined ? t->highestDefined : s->work->highestDefined;
    const int unit = Units_CurrentUnit(s->w);
    int changes = 0;
    for (int32_t i = 0; i <= last; ++i) {
        const Aperture* mine = s->work->GetAperture(i);
        if (!Ap_Differs(t->GetAperture(i), mine))
            continue;
        // Runs once, before the first difference, so a commit without changes does not touch the
        // undo journal.
        if (changes++ == 0)
            Undo_EndStep(s->w);
        const int32_t number = ApBase_DcodeIndexToNumber(i);
        if (isUndefined(mine)) {
            Cmd_RunOp(s->w, kOpDelAperture, number, 0, 0, 0, 0, nullptr);
        } else {
            char definition[512] = "";
            Ap_DefinitionText(mine, definition, sizeof definition, unit, kApTableCommitPrecision);
            Cmd_RunOp(s->w, kOpSetAperture, number, 0, 0, 0, 0, definition);
        }
        App_SetModified(s->w);
    }
    return changes;
}

} // namespace aptable
