// The Apertures dialog "IDD_APDIALOG": its template, the D-code list, the fields of the current
// aperture, the drawing of the edit aperture and the actions of its buttons. The editing itself
// is ap_table_edit.cpp.
#include "apertures/ap_table_dialog.h"

#include <cstdlib>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/ap_table_state.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/capdef.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

using namespace aptable;

namespace {

// Limit for the shape combo in showCurrent: base shapes 0 to 16 select the row of the same number,
// and a higher one falls back to row 0.
constexpr int kShapeRows = 17;

// One label and edit pair per parameter, 26 units below the one before: row 6 puts its edit at 116
// + 156 = 272, so it ends at 294, just above the angle field at 298. The closing 19 is one less
// than the typed[20] buffer of readParam.
#define PARAM_ROW(i)                                                                                      \
    {kLabelFirst + (i), UiCtlKind::Text, "", 300, 118 + 26 * (i), 110, 20, kUiDlgHidden},                 \
    {kParamFirst + (i), UiCtlKind::Edit, "", 414, 116 + 26 * (i), 110, 22,                                 \
     kUiDlgTabStop | kUiDlgBorder | kUiDlgHidden, 19}
// Ids inside a group must stay consecutive, because the code reaches a control as first id plus
// index. Controls that depend on the shape start hidden, and showCurrent, showParams and
// showChoices reveal the ones the current aperture needs.
const UiDlgItem kItems[] = {
    {kFilterFirst, UiCtlKind::Radio, "Used or Defined", 8, 6, 130, 20, kUiDlgGroup | kUiDlgTabStop},
    {kFilterFirst + 1, UiCtlKind::Radio, "Used Only", 140, 6, 100, 20},
    {kFilterFirst + 2, UiCtlKind::Radio, "Entire Table", 242, 6, 110, 20},
    {kMil, UiCtlKind::Radio, "mil", 370, 6, 60, 20, kUiDlgGroup | kUiDlgTabStop},
    {kMm, UiCtlKind::Radio, "mm", 432, 6, 60, 20},
    {kList, UiCtlKind::List, "", 8, 32, 284, 362, kUiDlgTabStop | kUiDlgBorder},
    {kNextUndefined, UiCtlKind::Button, "Next Undefined", 8, 402, 110, 26, kUiDlgTabStop},
    {kCompress, UiCtlKind::Button, "Compress", 122, 402, 80, 26, kUiDlgTabStop},
    {kGoToCustom, UiCtlKind::Button, "Go To Custom", 206, 402, 86, 26, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Dcode", 300, 36, 60, 20},
    {kDcode, UiCtlKind::Edit, "", 364, 34, 70, 22, kUiDlgTabStop | kUiDlgBorder, 5},
    {0, UiCtlKind::Text, "Shape", 300, 62, 60, 20},
    {kShape, UiCtlKind::Combo, "", 364, 60, 160, 200, kUiDlgTabStop},
    {kNameLabel, UiCtlKind::Text, "Name", 300, 90, 60, 20, kUiDlgHidden},
    {kName, UiCtlKind::Combo, "", 364, 88, 160, 200, kUiDlgTabStop | kUiDlgHidden, 34},
    PARAM_ROW(0), PARAM_ROW(1), PARAM_ROW(2), PARAM_ROW(3), PARAM_ROW(4), PARAM_ROW(5), PARAM_ROW(6),
    {kAngleLabel, UiCtlKind::Text, "Angle", 300, 300, 110, 20, kUiDlgHidden},
    {kAngle, UiCtlKind::Edit, "", 414, 298, 110, 22, kUiDlgTabStop | kUiDlgBorder | kUiDlgHidden, 19},
    {kFrame, UiCtlKind::Picture, "", 534, 34, 170, 170, kUiDlgHidden},
    {kProjectLib, UiCtlKind::Radio, "Project Lib", 534, 212, 100, 20, kUiDlgGroup | kUiDlgHidden},
    {kExternalLib, UiCtlKind::Radio, "External Lib", 534, 234, 100, 20, kUiDlgHidden},
    {kLibrary, UiCtlKind::Button, "Library", 640, 222, 64, 24, kUiDlgHidden},
    {kLibPath, UiCtlKind::Edit, "", 534, 258, 170, 22, kUiDlgBorder | kUiDlgHidden | kUiDlgReadOnly, 259},
    {kVariantFirst, UiCtlKind::Radio, "", 534, 290, 170, 20, kUiDlgGroup | kUiDlgHidden},
    {kVariantFirst + 1, UiCtlKind::Radio, "", 534, 310, 170, 20, kUiDlgHidden},
    {kVariantFirst + 2, UiCtlKind::Radio, "", 534, 330, 170, 20, kUiDlgHidden},
    {kVariantFirst + 3, UiCtlKind::Radio, "", 534, 350, 170, 20, kUiDlgHidden},
    {kVariantFirst + 4, UiCtlKind::Radio, "", 534, 370, 170, 20, kUiDlgHidden},
    {kOptionFirst, UiCtlKind::Check, "", 300, 326, 224, 20, kUiDlgHidden},
    {kOptionFirst + 1, UiCtlKind::Check, "", 300, 346, 224, 20, kUiDlgHidden},
    {kOptionFirst + 2, UiCtlKind::Check, "", 300, 366, 224, 20, kUiDlgHidden},
    {kOptionFirst + 3, UiCtlKind::Check, "", 300, 386, 224, 20, kUiDlgHidden},
    {kEnter, UiCtlKind::Button, "Enter", 300, 402, 80, 26, kUiDlgTabStop},
    {kReset, UiCtlKind::Button, "Reset", 386, 402, 80, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 540, 402, 78, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 626, 402, 78, 26, kUiDlgTabStop},
};
#undef PARAM_ROW
// The item count comes from the array itself, so a control added to kItems needs no second change
// here.
const UiDlgTemplate kTemplate{"IDD_APDIALOG", "Aperture Table", 712, 436, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

const UiDlgItem kFindItems[] = {
    {1009, UiCtlKind::Combo, "", 10, 10, 220, 200, kUiDlgTabStop, 32},
    {kOk, UiCtlKind::Button, "OK", 10, 44, 100, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Close", 130, 44, 100, 26, kUiDlgTabStop},
};
const UiDlgTemplate kFindTemplate{"CUSTSEL_DLG", "Find Custom", 240, 80, kOk, kFindItems,
                                  static_cast<int>(sizeof kFindItems / sizeof kFindItems[0])};

} // namespace

namespace aptable {

namespace {
// Used and defined are independent: an index can be used while its aperture is still undefined,
// and the filters and row texts treat that as a case of its own.
bool isUsed(const State* s, int32_t i) { return s->work->IsUsed(i); }

} // namespace

// The row map of the filter: every defined or used index (used ones only, or the whole table),
// and under "Used or Defined" one free row after them where a new D-code can be defined.
void buildRows(State* s)
{
    const DcodeTable* t = s->work;
    // The map is rebuilt from nothing in ascending index order; ensureRow depends on that order to
    // find its insertion point.
    s->rows.clear();
    if (s->filter == kEntireTable) {
        // The listing ends at capacity - 2, the same bound that nextIndex keeps: a capacity of 100
        // gives rows 0 to 98.
        for (int32_t i = 0; i <= t->capacity - 2; ++i)
            s->rows.push_back(i);
        return;
    }
    // Outside "Used Only" the larger of the two limits counts. With highestDefined 12 and
    // highestUsed 15 the scan runs to 15, so used codes without a definition are still reached.
    const int32_t last = s->filter == kUsedOnly ? t->highestUsed
                         : t->highestDefined > t->highestUsed ? t->highestDefined : t->highestUsed;
    for (int32_t i = 0; i <= last; ++i) {
        const bool defined = !isUndefined(t->GetAperture(i));
        // The conditional binds more loosely than ||, so this reads as "used" for Used Only and as
        // "defined or used" otherwise. Used Only therefore keeps a used index that has no
        // definition.
        if (s->filter == kUsedOnly ? isUsed(s, i) : defined || isUsed(s, i))
            s->rows.push_back(i);
    }
    if (s->filter == kUsedOrDefined) {
        // A current index beyond the last listed one serves as the free row itself. With last =
        // 12, current = 20 adds row 20, while current = 5 adds row 13. No row is added at capacity
        // - 1 or above.
        const int32_t extra = s->current > last ? s->current : last + 1;
        if (extra < t->capacity - 1)
            s->rows.push_back(extra);
    }
}

// Gives the current index a row even when the filter left it out, so that fillList has something
// to select. The rows must already be sorted.
void ensureRow(State* s)
{
    auto at = s->rows.begin();
    // Stops at the first row not below the current index: for rows 0, 3, 7 and current 5 it stops
    // at 7, and the insertion yields 0, 3, 5, 7.
    while (at != s->rows.end() && *at < s->current)
        ++at;
    if (at == s->rows.end() || *at != s->current)
        s->rows.insert(at, s->current);
}

// Builds one list line of five tab-separated columns: used mark, D-code, type name, parameters and
// rotation. An undefined aperture leaves the last two empty.
void rowText(const State* s, int32_t index, char* out, int size)
{
    const Aperture* ap = s->work->GetAperture(index);
    const bool used = isUsed(s, index);
    char params[80] = "";
    // An undefined index reads "None" only when it is also unused; a used one gets an empty name,
    // which together with the x mark shows that its definition is lacking.
    const char* name = isUndefined(ap) ? (used ? "" : "None") : Ap_GetTypeText2(ap);
    if (!isUndefined(ap))
        Ap_ParameterString(ap, params, sizeof params, s->unit, s->precision);
    const UnitsText rotation = Units_FormatFixed(Ap_GetRotation(ap), s->precision);
    Str_Format(out, size, "%s\tD%d\t%s\t%s\t%s", used ? " x " : "", ApBase_DcodeIndexToNumber(index), name, params,
               isUndefined(ap) ? "" : rotation.text);
}

// List row r shows index s->rows[r], so the list has to be refilled whenever the row map changes,
// or a selected row would stand for another D-code.
void fillList(State* s)
{
    Ui_SendDlgItem(s->d, kList, kLbResetContent, 0, 0);
    int selected = -1;
    for (size_t r = 0; r < s->rows.size(); ++r) {
        char line[200];
        rowText(s, s->rows[r], line, sizeof line);
        Ui_SendDlgItem(s->d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(line));
        if (s->rows[r] == s->current)
            selected = static_cast<int>(r);
    }
    // The value is still -1 if no row matched, which leaves the list without a selection; refresh
    // prevents that by calling ensureRow first.
    Ui_SendDlgItem(s->d, kList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

// Loads the combo with the definitions of the chosen library, 0 for the project and 1 for the
// external one. The filling flag is up while the controls are changed from code rather than by the
// user.
void fillNames(State* s)
{
    s->filling = 1;
    Ui_SendDlgItem(s->d, kName, kCbResetContent, 0, 0);
    CapDefList* list = Obj_DesignCapDefs(s->w, s->library);
    // With no definition list for the library the loop does not run and the combo stays empty.
    for (CapDef* def = list ? list->first : nullptr; def; def = def->next)
        Ui_SendDlgItem(s->d, kName, kCbAddString, 0, reinterpret_cast<UiLParam>(Obj_CapDefName(def)));
    const char* current = Ap_GetCustomDef(s->edit) ? Obj_CapDefName(Ap_GetCustomDef(s->edit)) : "";
    // The start of -1 makes the search begin at the first row. A name that is not found gives a
    // negative result, and row 0 is selected instead.
    const UiResult at = Ui_SendDlgItem(s->d, kName, kCbFindString, static_cast<UiWParam>(-1),
                                       reinterpret_cast<UiLParam>(current));
    Ui_SendDlgItem(s->d, kName, kCbSetCurSel, static_cast<UiWParam>(at >= 0 ? at : 0), 0);
    // Adding the library number to kProjectLib works only while kExternalLib is the next id.
    Ui_CheckRadioButton(s->d, kProjectLib, kExternalLib, kProjectLib + s->library);
    Ui_EnableDlgItem(s->d, kLibrary, s->library == 1);
    Ui_EnableDlgItem(s->d, kLibPath, s->library == 1);
    Ui_SetDlgItemText(s->d, kLibPath, s->libraryPath);
    s->filling = 0;
}

// Sets both button groups from the parameter description. Buttons beyond the count are hidden,
// emptied and unchecked, so nothing from the previous shape stays behind: with three choices, that
// applies from kVariantFirst + 3 on.
void showChoices(State* s)
{
    const ApParamDesc& p = s->params;
    for (int i = 0; i < kApParamChoiceMax; ++i) {
        const bool on = ApParamDesc_HasChoices(&p) && i < ApParamDesc_ChoiceCount(&p);
        Ui_ShowDlgItem(s->d, kVariantFirst + i, on);
        Ui_SetDlgItemText(s->d, kVariantFirst + i, on ? ApParamDesc_ChoiceLabel(&p, i) : "");
        Ui_CheckDlgButton(s->d, kVariantFirst + i, on && ApParamDesc_Choice(&p) == i);
    }
    // Each check box has a state of its own, whereas the radio buttons above are compared with one
    // chosen index.
    for (int i = 0; i < kApParamCheckMax; ++i) {
        const bool on = ApParamDesc_HasChecks(&p) && i < ApParamDesc_CheckCount(&p);
        Ui_ShowDlgItem(s->d, kOptionFirst + i, on);
        Ui_SetDlgItemText(s->d, kOptionFirst + i, on ? ApParamDesc_CheckLabel(&p, i) : "");
        Ui_CheckDlgButton(s->d, kOptionFirst + i, on && ApParamDesc_CheckState(&p, i));
    }
}

// Writes the parameter values into the fields and remembers each text in shown. readParam later
// compares against that text to tell whether the user changed a field.
void showParams(State* s)
{
    const ApParamDesc& p = s->params;
    const bool custom = Ap_GetBaseShape(s->edit) == kApTypeCustom;
    s->filling = 1;
    for (int i = 0; i < kParamRows; ++i) {
        const bool on = i < ApParamDesc_Count(&p);
        Ui_ShowDlgItem(s->d, kLabelFirst + i, on);
        Ui_ShowDlgItem(s->d, kParamFirst + i, on);
        // The values of a custom aperture are displayed, but their fields accept no typing.
        Ui_EnableDlgItem(s->d, kParamFirst + i, !custom);
        Ui_SetDlgItemText(s->d, kLabelFirst + i, on ? ApParamDesc_Label(&p, i) : "");
        // Cleared before the early continue, so a hidden row does not keep the text of an earlier
        // shape.
        s->shown[i][0] = '\0';
        if (!on)
            continue;
        char out[kFieldText];
        const int32_t v = ApParamDesc_Value(&p, i);
        const int kind = ApParamDesc_Kind(&p, i);
        // Whole numbers are printed without a unit and lengths in the dialog's unit. Other kinds
        // are stored in hundredths, so 4500 appears as 45.
        Str_CopyN(out,
                  kind == kApParamWhole    ? Units_FormatWhole(v, kUnitsInternal).text
                  : kind == kApParamLength ? Units_FormatValueTrimmed(v, s->unit, s->precision).text
                                           : Units_FormatTrimmed(v / 100.0, s->precision).text,
                  sizeof out);
        Ui_SetDlgItemText(s->d, kParamFirst + i, out);
        Str_CopyN(s->shown[i], out, kFieldText);
    }
    const bool angle = ApParamDesc_HasRotation(&p) != 0;
    Ui_ShowDlgItem(s->d, kAngleLabel, angle);
    Ui_ShowDlgItem(s->d, kAngle, angle);
    Str_CopyN(s->shownAngle, angle ? Units_FormatTrimmed(ApParamDesc_Rotation(&p), s->precision).text : "",
              kFieldText);
    Ui_SetDlgItemText(s->d, kAngle, s->shownAngle);
    s->filling = 0;
    showChoices(s);
}

// Brings the controls in line with s->edit and s->params, which must already belong to the current
// index.
void showCurrent(State* s)
{
    s->filling = 1;
    char number[16];
    Str_Format(number, sizeof number, "%d", ApBase_DcodeIndexToNumber(s->current));
    Ui_SetDlgItemText(s->d, kDcode, number);
    // An undefined aperture counts as base shape 0, which also keeps it from being taken for a
    // custom one below.
    const int base = isUndefined(s->edit) ? 0 : Ap_GetBaseShape(s->edit);
    Ui_SendDlgItem(s->d, kShape, kCbSetCurSel, static_cast<UiWParam>(base < kShapeRows ? base : 0), 0);
    const bool custom = base == kApTypeCustom;
    for (int id : {kNameLabel, kName, kProjectLib, kExternalLib, kLibrary, kLibPath})
        Ui_ShowDlgItem(s->d, id, custom);
    // The flag is a plain switch, not a counter: fillNames and showParams raise and lower it
    // themselves, so it is lowered here before they run.
    s->filling = 0;
    if (custom)
        fillNames(s);
    showParams(s);
    Ui_InvalidateRect(s->d, nullptr, true);
}

// Redisplays the current index without rebuilding the row map; callers that changed the table or
// the filter run buildRows beforehand. The missing row has to be inserted before the list is
// filled.
void refresh(State* s)
{
    ensureRow(s);
    fillList(s);
    showCurrent(s);
}

// Moves the dialog to another D-code. The edit aperture is replaced by the stored one, so changes
// not yet entered are dropped.
void makeCurrent(State* s, int32_t index)
{
    s->current = index;
    // Used Only cannot list an unused index, so the filter falls back to "Used or Defined" and its
    // radio button follows.
    if (s->filter == kUsedOnly && !isUsed(s, index)) {
        s->filter = kUsedOrDefined;
        Ui_CheckRadioButton(s->d, kFilterFirst, kFilterLast, kFilterFirst);
    }
    // The edit aperture is taken before refresh, because showCurrent reads it and its parameters.
    takeEditFromWork(s);
    buildRows(s);
    refresh(s);
}

// Picks a current index that suits the filter and loads its aperture, without touching any control
// or the row map.
void selectCurrent(State* s, int filter)
{
    const DcodeTable* t = s->work;
    auto first = [t](bool needUsed) {
        for (int32_t i = 0; i <= t->highestDefined; ++i)
            if (!isUndefined(t->GetAperture(i)) && (!needUsed || t->IsUsed(i)))
                return i;
        return -1;
    };
    // An undefined current index gives way to the lowest defined one, or to 0 in a table without
    // definitions: with 2 and 8 defined, current 6 becomes 2.
    if (isUndefined(t->GetAperture(s->current)))
        s->current = first(false) >= 0 ? first(false) : 0;
    if (filter == kUsedOnly && !t->IsUsed(s->current)) {
        // A used index that is also defined is preferred. If 4 and 9 are used and only 9 is
        // defined, the result is 9; if neither is defined, the loop below settles on 4.
        int32_t i = first(true);
        for (int32_t u = 0; i < 0 && u <= t->highestUsed; ++u)
            if (t->IsUsed(u))
                i = u;
        s->current = i >= 0 ? i : 0;
    }
    takeEditFromWork(s);
}

} // namespace aptable

// Both templates are constant static data that last as long as the program, so callers keep the
// pointers without freeing them.
const UiDlgTemplate* Ap_TableDialogTemplate() { return &kTemplate; }
const UiDlgTemplate* Ap_FindCustomTemplate() { return &kFindTemplate; }

