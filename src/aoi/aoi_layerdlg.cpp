// "Setup" and the layer set-up dialog.
#include "aoi/aoi_layerdlg.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_frames.h"
#include "aoi/aoi_pick.h"
#include "aoi/aoi_text.h"
#include "aoi/aoi_zones.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kModule = 630;

// Labels have id 0 because no code addresses them. The item count below comes from sizeof, so a
// row can be added without changing a number.
constexpr UiDlgItem kChooseItems[] = {
    {0, UiCtlKind::Text, "Double click to select.", 10, 8, 220, 18, 0, 0},
    {kAoiChooseList, UiCtlKind::List, "", 10, 28, 220, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {kAoiChooseOk, UiCtlKind::Button, "OK", 30, 188, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiChooseCancel, UiCtlKind::Button, "Cancel", 130, 188, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kChooseTemplate {"sel_layer_setup", "Setup", 240, 224, kAoiChooseOk, kChooseItems,
                                     static_cast<int>(sizeof kChooseItems / sizeof kChooseItems[0])};

// The radio pairs rely on their consecutive ids: Ui_CheckRadioButton gets the first and last id of
// a pair, so no other control's id may fall between them. The first button of each pair opens a
// new group.
constexpr UiDlgItem kLayerItems[] = {
    {130, UiCtlKind::Group, "Setup Parameters", 8, 8, 330, 300, 0, 0},
    {0, UiCtlKind::Text, "Layer View:", 20, 30, 100, 18, 0, 0},
    {kAoiLayerTop, UiCtlKind::Radio, "Top", 130, 28, 70, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLayerBottom, UiCtlKind::Radio, "Bottom", 210, 28, 80, 20, 0, 0},
    {0, UiCtlKind::Text, "Polarity:", 20, 56, 100, 18, 0, 0},
    {kAoiLayerPositive, UiCtlKind::Radio, "Positive", 130, 54, 70, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLayerNegative, UiCtlKind::Radio, "Negative", 210, 54, 80, 20, 0, 0},
    {0, UiCtlKind::Text, "Orientation:", 20, 84, 100, 18, 0, 0},
    {kAoiLayerRotation, UiCtlKind::ComboList, "", 130, 82, 90, 120, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLayerMirror, UiCtlKind::ComboList, "", 230, 82, 90, 120, kUiDlgTabStop, 0},
    {0, UiCtlKind::Text, "Etch factor: (mils)", 20, 116, 140, 18, 0, 0},
    {kAoiLayerEtch, UiCtlKind::Edit, "", 170, 114, 100, 22, kUiDlgTabStop | kUiDlgBorder, 20},
    {0, UiCtlKind::Text, "Xstretch: (x100%)", 20, 146, 140, 18, 0, 0},
    {kAoiLayerXStretch, UiCtlKind::Edit, "", 170, 144, 100, 22, kUiDlgTabStop | kUiDlgBorder, 20},
    {0, UiCtlKind::Text, "Ystretch: (x100%)", 20, 176, 140, 18, 0, 0},
    {kAoiLayerYStretch, UiCtlKind::Edit, "", 170, 174, 100, 22, kUiDlgTabStop | kUiDlgBorder, 20},
    {0, UiCtlKind::Text, "Thickness: (mils)", 20, 206, 140, 18, 0, 0},
    {kAoiLayerThick, UiCtlKind::Edit, "", 170, 204, 100, 22, kUiDlgTabStop | kUiDlgBorder, 20},
    {131, UiCtlKind::Group, "Learn Type Parameters", 346, 8, 250, 300, 0, 0},
    {0, UiCtlKind::Text, "Double click to edit:", 356, 28, 200, 18, 0, 0},
    {kAoiLayerLearn, UiCtlKind::List, "", 356, 48, 230, 200, kUiDlgTabStop | kUiDlgBorder, 0},
    {0, UiCtlKind::Text, "Align Method:", 356, 262, 110, 18, 0, 0},
    {kAoiLayerAlign, UiCtlKind::ComboList, "", 470, 260, 80, 200, kUiDlgTabStop, 0},
    {132, UiCtlKind::Group, "Scan Geometry", 8, 316, 588, 80, 0, 0},
    {kAoiLayerScanArea, UiCtlKind::Button, "&Scan Area", 20, 336, 120, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLayerScanSeen, UiCtlKind::Check, "defined", 20, 366, 120, 20, kUiDlgDisabled, 0},
    {kAoiLayerZones, UiCtlKind::Button, "&Exclusion Zone", 160, 336, 130, 26, kUiDlgTabStop, 0},
    {kAoiLayerZonesSeen, UiCtlKind::Check, "visited", 160, 366, 120, 20, kUiDlgDisabled, 0},
    {kAoiLayerSrZones, UiCtlKind::Button, "Advanced Exclusion Zone", 300, 336, 160, 26, kUiDlgTabStop, 0},
    {kAoiLayerPin, UiCtlKind::Button, "Registration &Pin", 470, 336, 120, 26, kUiDlgTabStop, 0},
    {kAoiLayerPinSeen, UiCtlKind::Check, "visited", 470, 366, 120, 20, kUiDlgDisabled, 0},
    {kAoiLayerOk, UiCtlKind::Button, "&OK", 120, 406, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiLayerCancel, UiCtlKind::Button, "&Cancel", 220, 406, 80, 26, kUiDlgTabStop, 0},
    {kAoiLayerReset, UiCtlKind::Button, "&Reset", 320, 406, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kLayerTemplate {"layer_setup", "CAMTEK parameters setup ", 604, 442, kAoiLayerOk, kLayerItems,
                                    static_cast<int>(sizeof kLayerItems / sizeof kLayerItems[0])};

// These texts are also the values exchanged with the set-up: fillForm selects a row by the text
// from AoiLayer_RotationText, and leaveCombo hands the shown text to AoiLayer_SetRotationText.
// Changing a word here means changing it there too; the mirror texts work the same way.
const char* const kRotations[] = {"0 Rot", "90 Rot", "-90 Rot"};
const char* const kMirrors[] = {"Normal", "X Mirror", "Y Mirror"};

// The window's user data must already be the Workspace given to Ui_DialogBoxParam; the handlers
// below reach their state through it.
Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// Dereferences the flow unchecked, so the workspace must have one. AoiDlg_LayerSetup tests this
// before opening its dialog.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

void errorBox(int text) { Ui_SystemMessageBox(nullptr, Msg_GetText(kModule, text), "", kMbOk | kMbTaskModal); }

void fillCombo(UiWindow* d, int id, const char* const* texts, int count, const char* selected)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    for (int i = 0; i < count; i++)
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(texts[i]));
    // -1 makes the search start at the first row. The selection goes by text, so the order of the
    // rows doesn't matter.
    Ui_SendDlgItem(d, id, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(selected));
}

void fillNumbers(UiWindow* d, const AoiLayerSetup* l)
{
    // 64 characters hold the largest float: "%f" prints up to 39 digits, a point and 6 decimals,
    // 47 with a sign.
    char text[64];
    snprintf(text, sizeof text, "%f", l->etch);
    Ui_SetDlgItemText(d, kAoiLayerEtch, text);
    snprintf(text, sizeof text, "%f", l->xStretch);
    Ui_SetDlgItemText(d, kAoiLayerXStretch, text);
    snprintf(text, sizeof text, "%f", l->yStretch);
    Ui_SetDlgItemText(d, kAoiLayerYStretch, text);
    snprintf(text, sizeof text, "%d", l->thick);
    Ui_SetDlgItemText(d, kAoiLayerThick, text);
}

void fillLearn(UiWindow* d, const AoiLayerSetup* l)
{
    Ui_SendDlgItem(d, kAoiLayerLearn, kLbResetContent, 0, 0);
    for (const AoiNode<AoiLearnParam>* n = l->learn.head; n; n = n->next) {
        const std::string line = std::string(n->data->name) + ":" + n->data->value;
        Ui_SendDlgItem(d, kAoiLayerLearn, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
    }
    Ui_SendDlgItem(d, kAoiLayerLearn, kLbSetCurSel, 0, 0);
    Ui_SendDlgItem(d, kAoiLayerAlign, kCbResetContent, 0, 0);
    // The rows are the numbers 0 to 10 in order, so a row's index equals its align method, and
    // pin.method can be used directly as the selection. The temporary string lives until the send
    // call returns.
    for (int i = 0; i <= 10; i++)
        Ui_SendDlgItem(d, kAoiLayerAlign, kCbAddString, 0, reinterpret_cast<UiLParam>(std::to_string(i).c_str()));
    Ui_SendDlgItem(d, kAoiLayerAlign, kCbSetCurSel, static_cast<UiWParam>(l->pin.method), 0);
}

// Zones and the pin depend on a scan area, so their buttons are disabled and their marks cleared
// until one is defined, even if the visited flags are set. Advanced zones also need the job's
// step-and-repeat to be defined.
void fillScanGeometry(UiWindow* d, AoiCtx* ctx, const AoiLayerSetup* l)
{
    const bool defined = l->scanAreaDefined != 0;
    Ui_CheckDlgButton(d, kAoiLayerScanSeen, defined ? 1 : 0);
    Ui_CheckDlgButton(d, kAoiLayerZonesSeen, defined && l->zonesVisited ? 1 : 0);
    Ui_CheckDlgButton(d, kAoiLayerPinSeen, defined && l->pinVisited ? 1 : 0);
    for (int id : {kAoiLayerZones, kAoiLayerPin, kAoiLayerZonesSeen, kAoiLayerPinSeen})
        Ui_EnableDlgItem(d, id, defined);
    Ui_EnableDlgItem(d, kAoiLayerSrZones, defined && AoiSr_IsDefined(ctx->job ? ctx->job->sr : nullptr));
}

void fillForm(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    const AoiLayerSetup* l = ctx->work;
    fillNumbers(d, l);
    fillCombo(d, kAoiLayerRotation, kRotations, 3, AoiLayer_RotationText(l));
    fillCombo(d, kAoiLayerMirror, kMirrors, 3, AoiLayer_MirrorText(l));
    Ui_CheckRadioButton(d, kAoiLayerPositive, kAoiLayerNegative,
                        l->polarity == 0 ? kAoiLayerPositive : l->polarity == 1 ? kAoiLayerNegative : 0);
    const bool bottom = strcmp(l->view, "bottom") == 0, top = strcmp(l->view, "top") == 0;
    Ui_CheckRadioButton(d, kAoiLayerTop, kAoiLayerBottom, bottom ? kAoiLayerBottom : top ? kAoiLayerTop : 0);
    fillLearn(d, l);
    fillScanGeometry(d, ctx, l);
}

void initLayer(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    // After a picking mode the work copy holds drawing that the job doesn't have yet; starting a
    // new edit here would overwrite it with the job's layer.
    if (!ctx->visits.keepCurrent)
        AoiLayer_BeginEdit(ctx, ctx->visits.layerNumber);
    // The request counts for one opening only; AoiDlg_LayerSetup sets it anew each time.
    ctx->visits.keepCurrent = 0;
    fillForm(d);
    char caption[80];
    snprintf(caption, sizeof caption, "CAMTEK parameters setup for Layer %d", ctx->work->number);
    Ui_SetWindowText(d, caption);
}

// An edit's text checked on leaving it; a text that fails gets its message and the old value back.
void readNumber(UiWindow* d, int id, int (*valid)(const char*), int message, const std::function<void(const char*)>& store)
{
    char text[64] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    if (valid(text))
        store(text);
    else
        errorBox(message);
    // Runs after success too, so the field shows the stored value in its standard form: "2"
    // becomes "2.000000". All four fields are rewritten from the work copy, which loses no typing
    // because the others were stored when they lost the focus.
    fillNumbers(d, ctxOf(d)->work);
}

// Only losing the focus stores a value; other notifications, such as those sent while typing, are
// accepted and ignored. A half-typed number is therefore not tested.
int leaveNumber(UiWindow* d, int id, UiWindow*, uint32_t code)
{
    if (code != kEnKillFocus)
        return 1;
    AoiLayerSetup* l = ctxOf(d)->work;
    switch (id) {
    // The etch factor goes through a different check from the stretches, AoiText_IsReal instead of
    // AoiText_IsNonNegReal. The lambda runs inside readNumber, while l is still valid.
    case kAoiLayerEtch: readNumber(d, id, AoiText_IsReal, 8, [l](const char* t) { l->etch = static_cast<float>(AoiText_ToReal(t)); }); break;
    case kAoiLayerXStretch: readNumber(d, id, AoiText_IsNonNegReal, 9, [l](const char* t) { l->xStretch = static_cast<float>(AoiText_ToReal(t)); }); break;
    case kAoiLayerYStretch: readNumber(d, id, AoiText_IsNonNegReal, 10, [l](const char* t) { l->yStretch = static_cast<float>(AoiText_ToReal(t)); }); break;
    // Thickness is the remaining id that kLayerCommands sends here. Another edit added to that
    // table needs its own case, or its text would be stored as the thickness.
    default: readNumber(d, id, AoiText_IsNonNegInt, 11, [l](const char* t) { l->thick = AoiText_ToInt(t); }); break;
    }
    return 1;
}

std::string comboText(UiWindow* d, int id)
{
    char text[kAoiTextSize] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return text;
}

int leaveCombo(UiWindow* d, int id, UiWindow*, uint32_t code)
{
    // A choice is stored at once and again when the focus leaves, so the work copy is current
    // before a button handler reads it.
    if (code != kCbnKillFocus && code != kCbnSelChange)
        return 1;
    AoiCtx* ctx = ctxOf(d);
    const std::string text = comboText(d, id);
    if (id == kAoiLayerRotation)
        AoiLayer_SetRotationText(ctx->machine, ctx->work, text.c_str());
    else if (id == kAoiLayerMirror)
        AoiLayer_SetMirrorText(ctx->machine, ctx->work, text.c_str());
    else
        ctx->work->pin.method = text.empty() ? 0 : AoiText_ToInt(text.c_str());
    return 1;
}

int pressRadio(UiWindow* d, int id)
{
    AoiLayerSetup* l = ctxOf(d)->work;
    if (id == kAoiLayerTop || id == kAoiLayerBottom) {
        Ui_CheckRadioButton(d, kAoiLayerTop, kAoiLayerBottom, id);
        // The view is kept as a word, and fillForm compares it exactly, so both places must use
        // the same lower-case spelling.
        AoiStr_Copy(l->view, id == kAoiLayerTop ? "top" : "bottom");
    } else {
        Ui_CheckRadioButton(d, kAoiLayerPositive, kAoiLayerNegative, id);
        l->polarity = id == kAoiLayerNegative ? 1 : 0;
    }
    return 1;
}

// Starts drawing on the design. The dialog has to close for that, but the work copy stays in the
// context, so the dialog can be reopened with keepCurrent and go on from there.
int pressMode(UiWindow* d, int id)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    std::string convention;
    // A machine whose file convention reads as 1 refuses the drawing of scan areas; the other
    // modes aren't affected by it.
    if (id == kAoiLayerScanArea && AoiIni_FileConvention(ctx->machine, &convention) && AoiText_ToInt(convention.c_str()) == 1) {
        errorBox(22);
        return 1;
    }
    // Both zone buttons share one flag. It is set on the work copy, so the "visited" mark appears
    // when the dialog is shown again with keepCurrent.
    if (id == kAoiLayerZones || id == kAoiLayerSrZones)
        ctx->work->zonesVisited = 1;
    if (id == kAoiLayerPin)
        ctx->work->pinVisited = 1;
    // The mode numbers are those AoiPick_Choose expects: 1 scan area, 2 exclusion zones, 6
    // advanced zones, 3 pin.
    const int32_t mode = id == kAoiLayerScanArea ? 1 : id == kAoiLayerZones ? 2 : id == kAoiLayerSrZones ? 6 : 3;
    if (AoiPick_Choose(w, mode))
        Ui_EndDialog(d, 1);
    else
        errorBox(21);
    return 1;
}

int pressOk(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    AoiLayerSetup* l = ctx->work;
    // A set-up confirmed without any drawn scan area gets the default shape, which is aligned only
    // if adding it succeeded. This must come before the write-back below so that the job receives
    // the shape as well.
    if (!l->shapes.count && AoiLayer_AddDefaultShape(ctx, w, l))
        AoiShape_AlignFirst(&l->shapes);
    // The shapes are cloned into a separate list first, and the job's own list is cleared only
    // once that has succeeded. Job and work copy then hold separate shapes, so a later reset of
    // the work copy doesn't touch the job's.
    AoiList<AoiShape> copy;
    if (ctx->edited && AoiLayer_CopyParams(ctx->edited, *l) &&
        AoiList_CopyInto(&copy, &l->shapes, [](const AoiShape& s) { return AoiShape_Clone(s); })) {
        AoiList_Clear(&ctx->edited->shapes);
        ctx->edited->shapes = copy;
        // Set on the job's layer and not on the work copy; the job file writes it as "setup
        // confirmed".
        ctx->edited->confirmed = 1;
    } else {
        AoiList_Clear(&copy);
        errorBox(21);
    }
    Ui_EndDialog(d, 1);
    return 1;
}

int pressReset(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    AoiCtx* ctx = ctxOf(d);
    AoiLayerSetup* l = ctx->work;
    // What identifies the layer is saved before the reset and handed back to
    // AoiLayer_InitDefaults, so the defaults are built for the same layer. The job's layer stays
    // as it was until OK.
    const int32_t total = l->totalLayers, number = l->number, design = l->designLayer;
    const int32_t composite = l->isComposite, id = l->compositeId;
    AoiLayer_Reset(l);
    if (!AoiLayer_InitDefaults(ctx, w, l, total, number, design, composite, id)) {
        errorBox(21);
        return 1;
    }
    // With the list empty, a following OK goes through the default shape in pressOk unless a scan
    // area is drawn first.
    AoiList_Clear(&l->shapes);
    fillForm(d);
    return 1;
}

// Connects control ids to handlers. kIdCancel stands beside the Cancel button so that both end the
// dialog the same way. The all-zero row closes the table and must stay last.
const UiCmdRow kLayerCommands[] = {
    Ui_CmdRow(kAoiLayerTop, pressRadio),        Ui_CmdRow(kAoiLayerBottom, pressRadio),
    Ui_CmdRow(kAoiLayerPositive, pressRadio),   Ui_CmdRow(kAoiLayerNegative, pressRadio),
    Ui_CmdRow(kAoiLayerEtch, leaveNumber),      Ui_CmdRow(kAoiLayerXStretch, leaveNumber),
    Ui_CmdRow(kAoiLayerYStretch, leaveNumber),  Ui_CmdRow(kAoiLayerThick, leaveNumber),
    Ui_CmdRow(kAoiLayerRotation, leaveCombo),   Ui_CmdRow(kAoiLayerMirror, leaveCombo),
    Ui_CmdRow(kAoiLayerAlign, leaveCombo),      Ui_CmdRow(kAoiLayerScanArea, pressMode),
    Ui_CmdRow(kAoiLayerZones, pressMode),       Ui_CmdRow(kAoiLayerSrZones, pressMode),
    Ui_CmdRow(kAoiLayerPin, pressMode),         Ui_CmdRow(kAoiLayerOk, pressOk),
    Ui_CmdRow(kAoiLayerCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kAoiLayerReset, pressReset),      UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

void initChoose(UiWindow* d)
{
    Ui_CenterWindow(d);
    AoiDlg_FillLayerList(workspaceOf(d), ctxOf(d)->job, d, kAoiChooseList);
}

int chooseOk(UiWindow* d)
{
    const auto row = Ui_SendDlgItem(d, kAoiChooseList, kLbGetCurSel, 0, 0);
    // Stored counting from 1: the third row (index 2) gives 3. A negative index means no selection
    // and counts as the first row, giving 1.
    ctxOf(d)->visits.selectedLayer = static_cast<int32_t>(row < 0 ? 0 : row) + 1;
    Ui_EndDialog(d, 1);
    return 1;
}

// A double click acts as OK; other list notifications are accepted without effect.
int chooseList(UiWindow* d, int, UiWindow*, uint32_t code) { return code == kLbnDblClk ? chooseOk(d) : 1; }

const UiCmdRow kChooseCommands[] = {
    Ui_CmdRow(kAoiChooseList, chooseList), Ui_CmdRow(kAoiChooseOk, chooseOk),
    Ui_CmdRow(kAoiChooseCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

const UiDlgTemplate* AoiDlg_ChooseLayerTemplate() { return &kChooseTemplate; }
const UiDlgTemplate* AoiDlg_LayerSetupTemplate() { return &kLayerTemplate; }

bool AoiLayer_BeginEdit(AoiCtx* ctx, int32_t number)
{
    AoiLayerSetup* layer = ctx && ctx->job ? AoiJob_LayerByNumber(ctx->job, number) : nullptr;
    if (!layer || !ctx->work)
        return false;
    // Points at the layer inside the job, not at a copy. pressOk writes through it, so the layer
    // must stay in the job while the edit lasts.
    ctx->edited = layer;
    AoiLayer_Reset(ctx->work);
    if (!AoiLayer_Copy(ctx->work, *layer))
        return false;
    // The emptied list is what makes pressOk supply a default shape if nothing is drawn.
    if (!ctx->work->scanAreaDefined)
        AoiList_Clear(&ctx->work->shapes);
    return true;
}

void AoiDlg_FillLayerList(Workspace* w, const AoiJob* job, UiWindow* dialog, int control)
{
    Ui_SendDlgItem(dialog, control, kLbResetContent, 0, 0);
    for (const AoiNode<AoiLayerSetup>* n = job ? job->layers.head : nullptr; n; n = n->next) {
        if (!n->data)
            continue;
        char label[160] = {};
        // A composite isn't looked up among the design layers and shows its set-up name; so does a
        // layer whose design layer isn't found.
        const Layer* layer = n->data->isComposite ? nullptr : Layer_Find(w->layers, n->data->designLayer);
        if (layer)
            Layer_FormatLabel(layer, label, sizeof label);
        else
            snprintf(label, sizeof label, "%s", n->data->name);
        // Large enough for the longest row: 11 characters of number, 4 of arrow and 159 of label
        // make 174.
        char row[200];
        snprintf(row, sizeof row, "%d -> %s", n->data->number, label);
        Ui_SendDlgItem(dialog, control, kLbAddString, 0, reinterpret_cast<UiLParam>(row));
    }
    Ui_SendDlgItem(dialog, control, kLbSetCurSel, 0, 0);
}

int AoiDlg_ChooseLayer(Workspace* w, UiWindow* owner)
{
    // Only the value 1 from chooseOk counts as a choice; Cancel or any other result returns 0.
    return static_cast<int>(Ui_DialogBoxParam(&kChooseTemplate, owner, AoiDlg_Proc<kChooseCommands, initChoose>,
                                              reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}

int AoiDlg_LayerSetup(Workspace* w, UiWindow* owner, int32_t number, int keepCurrent)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !f->ctx.work)
        return 0;
    // Both values must be in place before the dialog opens, because initLayer reads them while
    // Ui_DialogBoxParam is still running. From there the handlers change only the work copy, until
    // pressOk writes it to the job.
    f->ctx.visits.layerNumber = number;
    f->ctx.visits.keepCurrent = keepCurrent;
    return static_cast<int>(Ui_DialogBoxParam(&kLayerTemplate, owner, AoiDlg_Proc<kLayerCommands, initLayer>,
                                              reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}
