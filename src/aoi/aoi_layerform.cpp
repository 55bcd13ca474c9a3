// Filling the layer set-up dialog's controls from a layer set-up.
#include "aoi/internal/aoi_layerform.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_zones.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "platform/ui/ui_window.h"

namespace {

// Rows are selected by comparing text, so these must match what AoiLayer_RotationText and
// AoiLayer_MirrorText return.
const char* const kRotations[] = {"0 Rot", "90 Rot", "-90 Rot"};
const char* const kMirrors[] = {"Normal", "X Mirror", "Y Mirror"};
// The highest method number, not a count: 0 to 10 makes 11 rows.
constexpr int32_t kAlignMethods = 10;

void addString(UiWindow* d, int id, const char* text)
{
    Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
}

void fillTexts(UiWindow* d, int id, const char* const* texts, int count, const char* selected)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    for (int i = 0; i < count; i++)
        addString(d, id, texts[i]);
    Ui_SendDlgItem(d, id, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(selected));
}

// One entry per table value, in table order; the entry whose key equals `key` selected (none
// selected when no key matches).
void fillTable(UiWindow* d, int id, const AoiList<AoiIniEntry>& table, const char* key)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    int32_t row = 0, chosen = -1;
    for (const AoiNode<AoiIniEntry>* n = table.head; n; n = n->next, row++) {
        addString(d, id, n->data->value);
        // Rows show the value but are matched by key. Once a row is chosen later ones are skipped,
        // so the first of several equal keys wins. With keys 5, 10, 10 and the key "10", row 1 is
        // selected.
        if (chosen < 0 && strcmp(n->data->key, key) == 0)
            chosen = row;
    }
    // -1 leaves the combo without a selection.
    Ui_SendDlgItem(d, id, kCbSetCurSel, static_cast<UiWParam>(chosen), 0);
}

void fillCalibrations(AoiCtx* ctx, UiWindow* d, const AoiLayerSetup* l)
{
    // The resolutions are emptied here as well, although fillResolutions reads them. That function
    // doesn't clear the list itself, so this one has to run first on each fill.
    AoiList_Clear(&ctx->resolutions);
    AoiList_Clear(&ctx->calibrations);
    AoiIni_ReadCalibrations(ctx->machine, &ctx->calibrations);
    fillTable(d, kAoiLayerCalib, ctx->calibrations, l->calib);
}

void fillResolutions(AoiCtx* ctx, UiWindow* d, const AoiLayerSetup* l)
{
    AoiIni_ReadResolutionLut(ctx->machine, l->machine, &ctx->resolutions);
    // Table keys are text, so the magnification is printed before comparing. The match is exact: a
    // mag of 5 finds "5" but not "05".
    char mag[16];
    snprintf(mag, sizeof mag, "%d", l->mag);
    fillTable(d, kAoiLayerResolution, ctx->resolutions, mag);
}

void fillNcLayers(Workspace* w, UiWindow* d, const AoiLayerSetup* l)
{
    const std::vector<std::string> names = AoiLayerForm_NcLayers(w);
    Ui_SendDlgItem(d, kAoiLayerNcLayer, kCbResetContent, 0, 0);
    for (const std::string& name : names)
        addString(d, kAoiLayerNcLayer, name.c_str());
    // A single "None" means the design has no NC layer, since with one or more the list also ends
    // in "Not selected" and has at least two rows.
    const bool none = names.size() == 1 && names[0] == "None";
    int32_t chosen = -1;
    for (size_t i = 0; i < names.size() && !none; i++)
        if (names[i] == l->drill)
            chosen = static_cast<int32_t>(i);
    Ui_SendDlgItem(d, kAoiLayerNcLayer, kCbSetCurSel, static_cast<UiWParam>(none ? 0 : chosen), 0);
}

void fillAlign(UiWindow* d, const AoiLayerSetup* l)
{
    Ui_SendDlgItem(d, kAoiLayerAlign, kCbResetContent, 0, 0);
    for (int32_t i = 0; i <= kAlignMethods; i++)
        addString(d, kAoiLayerAlign, std::to_string(i).c_str());
    // A row's index equals its method number, so the method serves as the selection; one outside 0
    // to 10 selects nothing.
    const bool known = l->pin.method >= 0 && l->pin.method <= kAlignMethods;
    Ui_SendDlgItem(d, kAoiLayerAlign, kCbSetCurSel, static_cast<UiWParam>(known ? l->pin.method : -1), 0);
}

void fillScanGeometry(const AoiCtx* ctx, UiWindow* d, const AoiLayerSetup* l)
{
    const bool defined = l->scanAreaDefined != 0;
    Ui_CheckDlgButton(d, kAoiLayerScanSeen, defined ? 1 : 0);
    Ui_CheckDlgButton(d, kAoiLayerZonesSeen, defined && l->zonesVisited ? 1 : 0);
    Ui_CheckDlgButton(d, kAoiLayerPinSeen, defined && l->pinVisited ? 1 : 0);
    for (int id : {kAoiLayerZones, kAoiLayerPin, kAoiLayerZonesSeen, kAoiLayerPinSeen})
        Ui_EnableDlgItem(d, id, defined);
    // Advanced zones need both a scan area and the job's step-and-repeat, so this button is
    // decided apart from the others.
    Ui_EnableDlgItem(d, kAoiLayerSrZones, defined && AoiSr_IsDefined(ctx->job ? ctx->job->sr : nullptr));
}

} // namespace

std::vector<std::string> AoiLayerForm_NcLayers(Workspace* w)
{
    std::vector<std::string> names;
    // A null workspace or layer list is treated as a design without layers and gives just "None".
    for (const Layer* layer = w && w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        if (layer->type == kLayerTypeNc)
            names.emplace_back(layer->name);
    // One closing row is added in either case, so the result is never empty: two NC layers a and b
    // give "a", "b", "Not selected".
    names.emplace_back(names.empty() ? "None" : "Not selected");
    return names;
}

void AoiLayerForm_FillNumbers(UiWindow* d, const AoiLayerSetup* l)
{
    // Enough for the longest float, which "%f" prints in 47 characters including the sign.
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

void AoiLayerForm_FillLearn(UiWindow* d, const AoiLayerSetup* l)
{
    Ui_SendDlgItem(d, kAoiLayerLearn, kLbResetContent, 0, 0);
    for (const AoiNode<AoiLearnParam>* n = l->learn.head; n; n = n->next) {
        // Shown as "name:value", one row per parameter in list order, so a row's index is also the
        // parameter's position in the list.
        const std::string line = std::string(n->data->name) + ":" + n->data->value;
        Ui_SendDlgItem(d, kAoiLayerLearn, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
    }
    Ui_SendDlgItem(d, kAoiLayerLearn, kLbSetCurSel, 0, 0);
}

// Any nonzero value counts as negative, so one button is always checked. AoiLayerForm_Fill
// differs: it leaves both clear for a polarity other than 0 or 1.
void AoiLayerForm_SetPolarity(UiWindow* d, int negative)
{
    Ui_CheckRadioButton(d, kAoiLayerPositive, kAoiLayerNegative, negative ? kAoiLayerNegative : kAoiLayerPositive);
}

// Fills the controls from l, which it doesn't change, but rereads the calibration and resolution
// lists in ctx for the current machine. Each combo is emptied before it is filled, so the form can
// be filled again while open.
void AoiLayerForm_Fill(Workspace* w, AoiCtx* ctx, UiWindow* d, const AoiLayerSetup* l)
{
    // Must stay ahead of fillResolutions, whose list it empties.
    fillCalibrations(ctx, d, l);
    AoiLayerForm_FillNumbers(d, l);
    fillTexts(d, kAoiLayerRotation, kRotations, 3, AoiLayer_RotationText(l));
    fillTexts(d, kAoiLayerMirror, kMirrors, 3, AoiLayer_MirrorText(l));
    fillNcLayers(w, d, l);
    Ui_CheckRadioButton(d, kAoiLayerPositive, kAoiLayerNegative,
                        l->polarity == 0 ? kAoiLayerPositive : l->polarity == 1 ? kAoiLayerNegative : 0);
    fillResolutions(ctx, d, l);
    AoiLayerForm_FillLearn(d, l);
    fillAlign(d, l);
    fillScanGeometry(ctx, d, l);
    const bool bottom = strcmp(l->view, "bottom") == 0, top = strcmp(l->view, "top") == 0;
    // A view other than the exact words "bottom" and "top" passes 0, which is outside the pair and
    // leaves both buttons clear.
    Ui_CheckRadioButton(d, kAoiLayerTop, kAoiLayerBottom, bottom ? kAoiLayerBottom : top ? kAoiLayerTop : 0);
}
