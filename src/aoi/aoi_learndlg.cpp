// The learn-type dialogs of the layer set-up and "Change camtek default settings".
#include "aoi/aoi_learndlg.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_pref.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "aoi/internal/aoi_layerform.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Three modal dialogs are run here, each built from a static template, a table of command handlers
// and an init function that AoiDlg_Proc binds together. The Workspace travels as the dialog's user
// data, and the handlers reach the shared AoiCtx through it. AoiDlg_EditLearn drives the two learn
// dialogs: it puts the name and current value into learnEdit, runs the dialog that fits the
// parameter, and uses learnEdit.fresh only after a result of 1. Those two dialogs leave the work
// copy alone, while the defaults dialog writes preferences through AoiPref and then has them
// applied to the job.
constexpr int kModule = 630;

// The name and the list start out empty because initType fills both from learnEdit and the job's
// learn definitions.
constexpr UiDlgItem kTypeItems[] = {
    {0, UiCtlKind::Text, "Learn Type Name:", 10, 8, 200, 18, 0, 0},
    {kAoiLearnName, UiCtlKind::Text, "", 10, 28, 200, 18, 0, 0},
    {kAoiLearnList, UiCtlKind::List, "", 10, 50, 200, 120, kUiDlgTabStop | kUiDlgBorder, 0},
    {kAoiLearnOk, UiCtlKind::Button, "OK", 20, 180, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLearnCancel, UiCtlKind::Button, "Cancel", 120, 180, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kTypeTemplate {"change_learn_type", "Change Learn Type", 220, 216, kAoiLearnOk, kTypeItems,
                                   static_cast<int>(sizeof kTypeItems / sizeof kTypeItems[0])};

// The edit's kAoiTextSize - 1 matches the buffer valueOk reads into, with one place kept for the
// ending null. "(range)" is only a placeholder that initValue replaces.
constexpr UiDlgItem kValueItems[] = {
    {0, UiCtlKind::Text, "Please enter new value:", 10, 8, 200, 18, 0, 0},
    {kAoiLearnValue, UiCtlKind::Edit, "", 10, 28, 200, 22, kUiDlgTabStop | kUiDlgBorder, kAoiTextSize - 1},
    {0, UiCtlKind::Text, "Range:", 10, 60, 60, 18, 0, 0},
    {kAoiLearnRange, UiCtlKind::Text, "(range)", 70, 60, 140, 18, 0, 0},
    {kAoiLearnValueOk, UiCtlKind::Button, "OK", 20, 90, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLearnValueCancel, UiCtlKind::Button, "Cancel", 120, 90, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kValueTemplate {"change_learn_type_edit", "Change Learn Type Value", 220, 126, kAoiLearnValueOk,
                                    kValueItems, static_cast<int>(sizeof kValueItems / sizeof kValueItems[0])};

// tickAll and enableBoxes walk these ids as numbers, so the ten check boxes must keep consecutive
// values (403 to 412). A box added outside that span would be missed by both.
constexpr int kDefFirst = kAoiDefView, kDefLast = kAoiDefAlign;

constexpr UiDlgItem kDefaultItems[] = {
    {kAoiDefSave, UiCtlKind::Radio, "Save the following camtek settings as defaults", 10, 8, 330, 20,
     kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiDefView, UiCtlKind::Check, "Layer view", 30, 34, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefPolarity, UiCtlKind::Check, "Polarity", 30, 58, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefRotation, UiCtlKind::Check, "Rotation", 30, 82, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefEtch, UiCtlKind::Check, "Etch factor", 30, 106, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefXStretch, UiCtlKind::Check, "X stretch", 30, 130, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefYStretch, UiCtlKind::Check, "Y stretch", 190, 34, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefThick, UiCtlKind::Check, "Thickness", 190, 58, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefResolution, UiCtlKind::Check, "Resolution", 190, 82, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefCalib, UiCtlKind::Check, "Calibration", 190, 106, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefAlign, UiCtlKind::Check, "Align method", 190, 130, 140, 20, kUiDlgTabStop, 0},
    {kAoiDefAll, UiCtlKind::Button, "Select All", 30, 158, 110, 26, kUiDlgTabStop, 0},
    {kAoiDefNone, UiCtlKind::Button, "Unselect All", 190, 158, 110, 26, kUiDlgTabStop, 0},
    {kAoiDefRestore, UiCtlKind::Radio, "Restore system defined camtek settings", 10, 194, 330, 20, 0, 0},
    {kAoiDefOk, UiCtlKind::Button, "OK", 70, 226, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiDefCancel, UiCtlKind::Button, "Cancel", 190, 226, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kDefaultTemplate {"change_default", "Change camtek default settings", 350, 262, kAoiDefOk,
                                      kDefaultItems, static_cast<int>(sizeof kDefaultItems / sizeof kDefaultItems[0])};

// Holds only for dialogs opened through run, which passes the Workspace as the dialog parameter.
Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// The flow is used without a null check, so these dialogs need a workspace that already has one.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

void errorBox(int text) { Ui_SystemMessageBox(nullptr, Msg_GetText(kModule, text), "", kMbOk | kMbTaskModal); }

// The whole part of the digits that start the text; false when it starts with none.
bool leadingInt(const std::string& text, int64_t* out)
{
    // One leading sign is stepped over and remembered; digits start at first. For "-12.7" the loop
    // reads 12, stops at the dot and the result is -12.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative || (!text.empty() && text[0] == '+') ? 1 : 0;
    int64_t value = 0;
    const size_t first = i;
    // Once value has passed INT32_MAX it stops growing but the digits are still consumed, so a
    // long entry cannot overflow int64_t. For "99999999999" it reaches 9999999999 after ten digits
    // and stays there, still far above any 32-bit bound.
    for (; i < text.size() && isdigit(static_cast<unsigned char>(text[i])); i++)
        value = value > INT32_MAX ? value : value * 10 + (text[i] - '0');
    *out = negative ? -value : value;
    // Without a digit, as in "" or "-", the result is false although *out has been set to 0.
    return i > first;
}

// "Change Learn Type": the allowed values of the first definition of that name that has any.
void initType(UiWindow* d)
{
    // Reads learnEdit.name, so the caller must have filled learnEdit before the dialog opens.
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    Ui_SetDlgItemText(d, kAoiLearnName, ctx->learnEdit.name);
    // Without a job the loop has nothing to walk and the list stays empty, which typeOk later
    // treats as no choice.
    for (const AoiNode<AoiLearnParam>* n = ctx->job ? ctx->job->learn.head : nullptr; n; n = n->next) {
        if (strcmp(n->data->name, ctx->learnEdit.name) != 0 || !n->data->values.count)
            continue;
        // The values are added in the order of the definition, so its first one becomes row 0.
        for (const AoiNode<AoiText>* v = n->data->values.head; v; v = v->next)
            Ui_SendDlgItem(d, kAoiLearnList, kLbAddString, 0, reinterpret_cast<UiLParam>(v->data->text));
        // Stopping here keeps a second definition of the same name from adding its values to the
        // list too.
        break;
    }
    // Row 0 is selected at once so that OK without any click takes the first allowed value.
    Ui_SendDlgItem(d, kAoiLearnList, kLbSetCurSel, 0, 0);
}

// No allowed value to choose leaves the parameter as it was (an empty value is none).
int typeOk(UiWindow* d)
{
    char text[kAoiTextSize] = {};
    // A negative result means nothing usable is selected. Ending with 0 makes run report no
    // change, so AoiDlg_EditLearn returns before it copies fresh.
    if (Ui_GetListSelection(d, kAoiLearnList, text, sizeof text) < 0) {
        Ui_EndDialog(d, 0);
        return 1;
    }
    AoiStr_Copy(ctxOf(d)->learnEdit.fresh, text);
    Ui_EndDialog(d, 1);
    return 1;
}

// A double click on a row does the same as selecting it and pressing OK; other list notifications
// are only marked as handled.
int typeList(UiWindow* d, int, UiWindow*, uint32_t code) { return code == kLbnDblClk ? typeOk(d) : 1; }

// The all-zero row closes the table, so new rows belong above it. kIdCancel shares the handler of
// the Cancel button.
const UiCmdRow kTypeCommands[] = {
    Ui_CmdRow(kAoiLearnList, typeList), Ui_CmdRow(kAoiLearnOk, typeOk),
    Ui_CmdRow(kAoiLearnCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

void initValue(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    Ui_SetDialogEnterId(d, kIdOk); // Enter moves to the next field
    // The range shown is the last value of the parameter's definition. valueOk reads it back from
    // this text field, so what is displayed here is also what the check uses.
    const AoiLearnParam* def = AoiLearnParam_FindInJob(ctx->job, ctx->learnEdit.name);
    Ui_SetDlgItemText(d, kAoiLearnRange, def ? AoiLearnParam_LastValue(def).c_str() : "No Range");
    Ui_SetDlgItemText(d, kAoiLearnValue, ctx->learnEdit.current);
}

// Checks the typed value against the displayed range. A refused value brings up a message, the
// field goes back to the value the edit began with, and the dialog stays open; an accepted one
// goes to learnEdit.fresh before the dialog ends with 1.
int valueOk(UiWindow* d)
{
    AoiLearnEdit& e = ctxOf(d)->learnEdit;
    char value[kAoiTextSize] = {}, range[kAoiTextSize] = {};
    Ui_GetDlgItemText(d, kAoiLearnValue, value, sizeof value);
    Ui_GetDlgItemText(d, kAoiLearnRange, range, sizeof range);
    if (!AoiLearnParam_ValueInRange(range, value)) {
        errorBox(13);
        Ui_SetDlgItemText(d, kAoiLearnValue, e.current);
        return 1;
    }
    AoiStr_Copy(e.fresh, value);
    Ui_EndDialog(d, 1);
    return 1;
}

// kIdOk is the Enter id set by initValue, not the OK button, which has its own id. Mapping valueOk
// to kIdOk would make Enter accept the value instead of moving on.
const UiCmdRow kValueCommands[] = {
    Ui_CmdRow(kIdOk, Ui_NextDlgCtl), Ui_CmdRow(kAoiLearnValueOk, valueOk), Ui_CmdRow(kAoiLearnValueCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

void tickAll(UiWindow* d, int state)
{
    for (int id = kDefFirst; id <= kDefLast; id++)
        Ui_CheckDlgButton(d, id, state);
}

// The span runs past the check boxes to kAoiDefNone, so the Select All and Unselect All buttons
// are switched along with them.
void enableBoxes(UiWindow* d, bool on)
{
    for (int id = kDefFirst; id <= kAoiDefNone; id++)
        Ui_EnableDlgItem(d, id, on);
}

// Starts with saving chosen and every box ticked, so a plain OK stores all ten values.
void initDefaults(UiWindow* d)
{
    Ui_CenterWindow(d);
    Ui_CheckRadioButton(d, kAoiDefSave, kAoiDefRestore, kAoiDefSave);
    tickAll(d, 1);
}

// The handler flips the tick itself: it reads the present state and sets the opposite one.
int defaultsBox(UiWindow* d, int id)
{
    Ui_CheckDlgButton(d, id, Ui_IsDlgButtonChecked(d, id) ? 0 : 1);
    return 1;
}

// Serves both buttons; the id of the pressed one decides between ticking and clearing.
int defaultsAll(UiWindow* d, int id)
{
    tickAll(d, id == kAoiDefAll ? 1 : 0);
    return 1;
}

// The boxes matter only when saving, so choosing restore disables them. Their ticks are kept and
// apply again when save is chosen.
int defaultsChoice(UiWindow* d, int id)
{
    Ui_CheckRadioButton(d, kAoiDefSave, kAoiDefRestore, id);
    enableBoxes(d, id == kAoiDefSave);
    return 1;
}

// Each ticked value stored (save), or every one of them removed (restore).
void storeDefaults(UiWindow* d, const AoiLayerSetup* l, bool save)
{
    // Gives three outcomes: 1 stores the value, 0 removes the stored default, -1 leaves it alone.
    // When saving, a ticked Polarity gives 1 and an unticked one -1; when restoring, each box
    // gives 0 whatever its tick.
    const auto set = [d, save](int id) { return save ? (Ui_IsDlgButtonChecked(d, id) ? 1 : -1) : 0; };
    // Skips the writer for -1, so unticking a box does not erase a default saved earlier.
    const auto store = [](int how, auto writer) {
        if (how >= 0)
            writer(how);
    };
    store(set(kAoiDefView), [l](int s) { AoiPref_SetDefLayerView(l->view, s); });
    store(set(kAoiDefPolarity), [l](int s) { AoiPref_SetDefPolarity(l->polarity, s); });
    store(set(kAoiDefRotation), [l](int s) { AoiPref_SetDefRotation(l->rotation, s); });
    store(set(kAoiDefEtch), [l](int s) { AoiPref_SetDefEtch(l->etch, s); });
    store(set(kAoiDefXStretch), [l](int s) { AoiPref_SetDefXStretch(l->xStretch, s); });
    store(set(kAoiDefYStretch), [l](int s) { AoiPref_SetDefYStretch(l->yStretch, s); });
    store(set(kAoiDefThick), [l](int s) { AoiPref_SetDefThick(l->thick, s); });
    // Resolution is the one default written together with the machine.
    store(set(kAoiDefResolution), [l](int s) { AoiPref_SetDefResolution(l->mag, l->machine, s); });
    store(set(kAoiDefCalib), [l](int s) { AoiPref_SetDefCalib(l->calib, s); });
    store(set(kAoiDefAlign), [l](int s) { AoiPref_SetDefAlignMethod(l->pin.method, s); });
}

int defaultsOk(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    // Without a work copy there are no values to store and the preferences stay as they are.
    if (ctx->work)
        storeDefaults(d, ctx->work, Ui_IsDlgButtonChecked(d, kAoiDefSave) != 0);
    // Comes after the store so that the defaults just written or removed are the ones applied; it
    // runs even when there was no work copy.
    AoiJob_ApplyDefaults(ctx->machine, ctx->job);
    Ui_EndDialog(d, 1);
    return 1;
}

const UiCmdRow kDefaultCommands[] = {
    Ui_CmdRow(kAoiDefView, defaultsBox),       Ui_CmdRow(kAoiDefPolarity, defaultsBox),
    Ui_CmdRow(kAoiDefRotation, defaultsBox),   Ui_CmdRow(kAoiDefEtch, defaultsBox),
    Ui_CmdRow(kAoiDefXStretch, defaultsBox),   Ui_CmdRow(kAoiDefYStretch, defaultsBox),
    Ui_CmdRow(kAoiDefThick, defaultsBox),      Ui_CmdRow(kAoiDefResolution, defaultsBox),
    Ui_CmdRow(kAoiDefCalib, defaultsBox),      Ui_CmdRow(kAoiDefAlign, defaultsBox),
    Ui_CmdRow(kAoiDefAll, defaultsAll),        Ui_CmdRow(kAoiDefNone, defaultsAll),
    Ui_CmdRow(kAoiDefSave, defaultsChoice),    Ui_CmdRow(kAoiDefRestore, defaultsChoice),
    Ui_CmdRow(kAoiDefOk, defaultsOk),          Ui_CmdRow(kAoiDefCancel, Ui_EndDialogOk),
    Ui_CmdRow(kIdCancel, Ui_EndDialogOk),      UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

// Any dialog result other than 1, a failure to open included, is reported as 0, so callers can
// test it as a plain yes or no.
int run(const UiDlgTemplate* t, UiDlgProc proc, Workspace* w, UiWindow* owner)
{
    return static_cast<int>(Ui_DialogBoxParam(t, owner, proc, reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}

} // namespace

bool AoiLearnParam_ValueInRange(const char* range, const char* value)
{
    if (!range || !value || !*range || !*value || !AoiText_IsNumber(value))
        return false;
    // Tested before the dot search, because this text has no bounds to parse.
    if (strcmp(range, "NORANGE") == 0)
        return true;
    // The lower bound ends at the first dot, and the upper one starts at the first digit after it.
    // With "10..20" low is 10 and high is 20; the value "20.7" counts as 20 and is accepted, while
    // "21" is refused.
    const std::string r = range;
    const size_t dot = r.find('.');
    if (dot == std::string::npos)
        return false;
    size_t upper = dot;
    while (upper < r.size() && !isdigit(static_cast<unsigned char>(r[upper])))
        upper++;
    int64_t low = 0, high = 0, v = 0;
    // A bound without digits, as in "10..", makes the whole range unusable and refuses the value.
    if (!leadingInt(r.substr(0, dot), &low) || !leadingInt(r.substr(upper), &high) || !leadingInt(value, &v))
        return false;
    return v >= low && v <= high;
}

int AoiDlg_ChangeLearnType(Workspace* w, UiWindow* owner)
{
    return run(&kTypeTemplate, AoiDlg_Proc<kTypeCommands, initType>, w, owner);
}

int AoiDlg_ChangeLearnValue(Workspace* w, UiWindow* owner)
{
    return run(&kValueTemplate, AoiDlg_Proc<kValueCommands, initValue>, w, owner);
}

int AoiDlg_ChangeDefaults(Workspace* w, UiWindow* owner)
{
    return run(&kDefaultTemplate, AoiDlg_Proc<kDefaultCommands, initDefaults>, w, owner);
}

// Nothing happens without a flow, a work copy or a selected line. An unchanged or cancelled edit
// leaves both the work copy and the list selection as they were.
void AoiDlg_EditLearn(Workspace* w, UiWindow* layerDialog)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiCtx* ctx = f ? &f->ctx : nullptr;
    // Twice the text size, since one list line carries both the name and its value.
    char line[kAoiTextSize * 2] = {};
    const int row = Ui_GetListSelection(layerDialog, kAoiLayerLearn, line, sizeof line);
    if (!ctx || !ctx->work || row < 0)
        return;
    std::string current;
    // The split leaves the name in line and puts the value in current.
    AoiLearnParam_SplitChoice(line, &current);
    AoiLearnEdit& e = ctx->learnEdit;
    // Cleared first so that no fresh value from an earlier edit can be carried over. The dialogs
    // read this struct through the context, so it must be complete before either one opens.
    e = AoiLearnEdit {};
    AoiStr_Copy(e.name, line);
    AoiStr_Copy(e.current, current.c_str());
    const AoiLearnParam* def = AoiLearnParam_FindInJob(ctx->job, e.name);
    int chosen = 0;
    if (AoiLearnParam_IsTyped(ctx->job, e.name)) {
        // A typed parameter needs at least two values, the last being the range text that
        // initValue shows.
        if (def->values.count < 2) {
            errorBox(20);
            return;
        }
        chosen = AoiDlg_ChangeLearnValue(w, layerDialog);
    } else {
        chosen = AoiDlg_ChangeLearnType(w, layerDialog);
    }
    if (!chosen)
        return;
    if (AoiLearnParam* p = AoiLayer_FindLearn(ctx->work, e.name))
        AoiStr_Copy(p->value, e.fresh);
    AoiLayerForm_FillLearn(layerDialog, ctx->work);
    // The refill rebuilds the list, so the selection is set again afterwards. With 5 parameters,
    // row 2 moves on to row 3 and row 4 wraps to row 0.
    const int next = row + 1 < ctx->work->learn.count ? row + 1 : 0;
    Ui_SendDlgItem(layerDialog, kAoiLayerLearn, kLbSetCurSel, static_cast<UiWParam>(next), 0);
}

const UiDlgTemplate* AoiDlg_LearnTypeTemplate() { return &kTypeTemplate; }
const UiDlgTemplate* AoiDlg_LearnValueTemplate() { return &kValueTemplate; }
const UiDlgTemplate* AoiDlg_DefaultsTemplate() { return &kDefaultTemplate; }
