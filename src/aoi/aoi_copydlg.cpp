// "Copy Setup Source" and "Copy Setup Target": one layer's set-up copied to others.
#include <cstdlib>
#include <string>
#include <vector>

#include "aoi/aoi_copydlg.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "dialogs/dlg_template.h"

namespace {

// Copies one layer's set-up to others through two nested dialogs. The source dialog stores the
// chosen row in visits.copySourceRow and then runs the target dialog on top of itself, whose OK
// does the copying. Both reach the job through the workspace carried as the window's user data.
// The row plus one is taken as the source layer's number, so the list must show the layers in
// number order, starting at 1.
constexpr UiDlgItem kSourceItems[] = {
    {0, UiCtlKind::Text, "Double click to select source layer", 10, 8, 240, 18, 0, 0},
    {kAoiCopySourceList, UiCtlKind::List, "", 10, 28, 240, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {kAoiCopySourceOk, UiCtlKind::Button, "OK", 40, 188, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiCopySourceCancel, UiCtlKind::Button, "Cancel", 140, 188, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kSourceTemplate {"copy_setup_source", "Copy Setup Source", 260, 224, kAoiCopySourceOk, kSourceItems,
                                     static_cast<int>(sizeof kSourceItems / sizeof kSourceItems[0])};

constexpr UiDlgItem kTargetItems[] = {
    {0, UiCtlKind::Text, "Source Setup:", 10, 8, 240, 18, 0, 0},
    {kAoiCopyTargetSource, UiCtlKind::Text, "", 10, 28, 240, 18, 0, 0},
    {0, UiCtlKind::Text, "click to select target layers", 10, 52, 240, 18, 0, 0},
    {kAoiCopyTargetList, UiCtlKind::List, "", 10, 72, 240, 140, kUiDlgTabStop | kUiDlgBorder | kUiDlgMultiSel, 0},
    {kAoiCopyTargetAll, UiCtlKind::Button, "SelectAll", 10, 220, 110, 26, kUiDlgTabStop, 0},
    {kAoiCopyTargetNone, UiCtlKind::Button, "UnselectAll", 140, 220, 110, 26, kUiDlgTabStop, 0},
    {kAoiCopyTargetOk, UiCtlKind::Button, "OK", 40, 256, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiCopyTargetCancel, UiCtlKind::Button, "Cancel", 140, 256, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kTargetTemplate {"copy_setup_target", "Copy Setup Target", 260, 292, kAoiCopyTargetOk, kTargetItems,
                                     static_cast<int>(sizeof kTargetItems / sizeof kTargetItems[0])};

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
// Needs a flow and does not check for one: AoiDlg_CopySetup opens no dialog without it.
AoiCtx* ctxOf(UiWindow* d) { return &AoiFlow_Of(workspaceOf(d))->ctx; }

// Asks for the length first and gives the list one byte more for the closing zero, which the last
// resize cuts off again: a text of 5 characters is read into 6 bytes. A row the list does not know
// (negative length) gives an empty text.
std::string rowText(UiWindow* d, int list, int row)
{
    const auto length = Ui_SendDlgItem(d, list, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Ui_SendDlgItem(d, list, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void selectTargets(UiWindow* d, bool on)
{
    // Row -1 stands for all rows of the list.
    Ui_SendDlgItem(d, kAoiCopyTargetList, kLbSetSel, on ? 1 : 0, static_cast<UiLParam>(-1));
}

void initTarget(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    Ui_CenterWindow(d);
    AoiDlg_FillLayerList(workspaceOf(d), ctx->job, d, kAoiCopyTargetList);
    const int row = ctx->visits.copySourceRow;
    // The source's text is read from the filled list before its row is deleted, since the same
    // index would afterwards name the next layer.
    Ui_SetDlgItemText(d, kAoiCopyTargetSource, rowText(d, kAoiCopyTargetList, row).c_str());
    Ui_SendDlgItem(d, kAoiCopyTargetList, kLbDeleteString, static_cast<UiWParam>(row), 0);
    selectTargets(d, true);
}

// The set-up's parameters, learn values and shapes from the source; its identity stays.
bool copyInto(AoiLayerSetup* target, const AoiLayerSetup& source)
{
    // The shapes are cloned into a list of their own first, so that a failed clone leaves the
    // target's shapes as they were. On success the target takes this list over, which is why it is
    // cleared only on the failing path.
    AoiList<AoiShape> shapes;
    if (!AoiList_CopyInto(&shapes, &source.shapes, AoiShape_Clone) || !AoiLayer_CopyParams(target, source)) {
        AoiList_Clear(&shapes);
        return false;
    }
    AoiList_Clear(&target->shapes);
    target->shapes = shapes;
    return true;
}

int targetOk(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    const AoiLayerSetup* source = AoiJob_LayerByNumber(ctx->job, ctx->visits.copySourceRow + 1);
    const auto count = Ui_SendDlgItem(d, kAoiCopyTargetList, kLbGetCount, 0, 0);
    // A failed count is negative and is taken as no rows. The buffer has room for every row
    // selected, and is then cut to the number the list filled in.
    std::vector<int> rows(static_cast<size_t>(count > 0 ? count : 0));
    const auto got = rows.empty() ? 0 : Ui_SendDlgItem(d, kAoiCopyTargetList, kLbGetSelItems, rows.size(), reinterpret_cast<UiLParam>(rows.data()));
    rows.resize(static_cast<size_t>(got > 0 ? got : 0));
    for (int row : rows) {
        // The source's row is gone from the list, so a row index no longer gives the layer number,
        // and the number at the start of the text is used. With layer 2 as source, row 1 shows
        // layer 3.
        const int32_t number = static_cast<int32_t>(strtol(rowText(d, kAoiCopyTargetList, row).c_str(), nullptr, 10));
        AoiLayerSetup* target = AoiJob_LayerByNumber(ctx->job, number);
        if (target && source && target != source)
            copyInto(target, *source);
    }
    Ui_EndDialog(d, 1);
    return 1;
}

int targetButton(UiWindow* d, int id)
{
    // Serves both buttons: any id other than SelectAll clears the selection.
    selectTargets(d, id == kAoiCopyTargetAll);
    return 1;
}

const UiCmdRow kTargetCommands[] = {
    Ui_CmdRow(kAoiCopyTargetOk, targetOk),     Ui_CmdRow(kAoiCopyTargetCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),  Ui_CmdRow(kAoiCopyTargetAll, targetButton),
    Ui_CmdRow(kAoiCopyTargetNone, targetButton), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

void initSource(UiWindow* d)
{
    Ui_CenterWindow(d);
    AoiDlg_FillLayerList(workspaceOf(d), ctxOf(d)->job, d, kAoiCopySourceList);
}

int sourceOk(UiWindow* d)
{
    AoiCtx* ctx = ctxOf(d);
    const auto row = Ui_SendDlgItem(d, kAoiCopySourceList, kLbGetCurSel, 0, 0);
    // With nothing selected the list answers with a negative row, and the first layer becomes the
    // source.
    ctx->visits.copySourceRow = static_cast<int32_t>(row < 0 ? 0 : row);
    if (AoiJob_LayerByNumber(ctx->job, ctx->visits.copySourceRow + 1))
        Ui_DialogBoxParam(&kTargetTemplate, d, AoiDlg_Proc<kTargetCommands, initTarget>, reinterpret_cast<UiLParam>(workspaceOf(d)));
    // The target dialog's result is not looked at: a source was chosen, so this one ends with 1
    // even when the targets were cancelled.
    Ui_EndDialog(d, 1);
    return 1;
}

// Only a double click counts as OK; a mere change of selection is taken without effect.
int sourceList(UiWindow* d, int, UiWindow*, uint32_t code) { return code == kLbnDblClk ? sourceOk(d) : 1; }

const UiCmdRow kSourceCommands[] = {
    Ui_CmdRow(kAoiCopySourceList, sourceList), Ui_CmdRow(kAoiCopySourceOk, sourceOk),
    Ui_CmdRow(kAoiCopySourceCancel, Ui_EndDialogCancel), Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

int AoiDlg_CopySetup(Workspace* w, UiWindow* owner)
{
    return AoiFlow_Of(w) && static_cast<int>(Ui_DialogBoxParam(&kSourceTemplate, owner, AoiDlg_Proc<kSourceCommands, initSource>,
                                                               reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}
