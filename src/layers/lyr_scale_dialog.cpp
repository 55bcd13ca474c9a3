// The Scale Layer Data dialog and command 327, and the registration of the layer dialogs' commands.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "layers/lyr_align.h"
#include "layers/lyr_dialogs.h"
#include "layers/lyr_remove.h"
#include "edit/edit_services.h"
#include "layers/lyr_scale.h"
#include "edit/select/edit_sel_state.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgDialogs = 340;
constexpr int kTemplateButton = 1000;
constexpr int kTemplateField = 1001;
constexpr int kTargetButton = 1002;
constexpr int kTargetField = 1003;
constexpr int kXField = 1004;
constexpr int kYField = 1005;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
// NC element types that mill: paths, slots and circles cannot take unequal factors.
constexpr int32_t kNcMillPath = 1;
constexpr int32_t kNcMillSlot = 5;
constexpr int32_t kNcMillCircle = 7;

// Labels carry id 0 because no code addresses them; the other ids are the ones scaleProc and
// pressOk act on.
const UiDlgItem kItems[] = {
    {kTemplateButton, UiCtlKind::Button, "Template Layer...", 10, 10, 130, 24, kUiDlgTabStop},
    {kTemplateField, UiCtlKind::Edit, "", 150, 12, 200, 20, kUiDlgTabStop, 40},
    {kTargetButton, UiCtlKind::Button, "Target Layer...", 10, 42, 130, 24, kUiDlgTabStop},
    {kTargetField, UiCtlKind::Edit, "", 150, 44, 200, 20, kUiDlgTabStop, 40},
    {0, UiCtlKind::Text, "X Scale Factor", 10, 80, 130, 18},
    {kXField, UiCtlKind::Edit, "", 150, 78, 120, 20, kUiDlgTabStop, 20},
    {0, UiCtlKind::Text, "YScale Factor", 10, 108, 130, 18},
    {kYField, UiCtlKind::Edit, "", 150, 106, 120, 20, kUiDlgTabStop, 20},
    {kOk, UiCtlKind::Button, "OK", 80, 144, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 200, 144, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"LAYERSCALE_DLG", "Scale Layer Data", 370, 180, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of Lyr_ScaleDialog and reaches the dialog as its user data. The layer numbers
// are local to one run, but percent points into the workspace's state, so an edited factor is
// still there when the dialog is next opened.
struct ScaleRun {
    Workspace* w;
    int32_t from;
    int32_t to;
    double* percent; // the workspace's two factors
};

// Valid only once the init message has stored the pointer; scaleProc tests the user data before it
// gets here for any other message.
ScaleRun& runOf(UiWindow* d) { return *reinterpret_cast<ScaleRun*>(Ui_GetUserData(d)); }

// Numbers are held from 0 and shown from 1, so a number 4 that has no layer yet appears as "L5:".
void showLayer(UiWindow* d, int field, int32_t number)
{
    Layer* layer = Layer_Find(Layer_CurrentList(runOf(d).w), number);
    char label[kLayerLabelSize];
    if (layer)
        Layer_FormatLabel(layer, label, sizeof label);
    else
        std::snprintf(label, sizeof label, "L%d:", static_cast<int>(number + 1));
    Ui_SetDlgItemText(d, field, label);
}

void showFactor(UiWindow* d, int field, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6lf", value);
    Ui_SetDlgItemText(d, field, text);
}

// Text that is not a finite number leaves the value alone. The field is then rewritten either way,
// so the user sees what will really be used: "12.5" turns into "12.500000", and "abc" falls back
// to the previous factor.
void readFactor(UiWindow* d, int field, double* value)
{
    char text[64];
    Ui_GetDlgItemText(d, field, text, sizeof text);
    double v = 0.0;
    if (std::sscanf(text, "%lf", &v) == 1 && std::isfinite(v))
        *value = v;
    showFactor(d, field, *value);
}

// A label typed into a layer field ("L<n>:name") chooses that layer number.
void readLayer(UiWindow* d, int field, int32_t* number)
{
    char text[kLayerLabelSize];
    Ui_GetDlgItemText(d, field, text, sizeof text);
    // The -1 set here survives a label that yields no number, in which case the old choice is kept
    // and shown again.
    int32_t n = -1;
    char name[kLayerNameSize];
    Layer_ParseLabel(text, &n, name, sizeof name);
    if (n >= 0)
        *number = n;
    showLayer(d, field, *number);
}

// The first unused layer still named "Layer_...", else a number after the highest.
int32_t defaultTarget(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (std::strncmp(Layer_GetName(l), "Layer_", 6) == 0 && Layer_IsUnused(w, l))
            return l->number;
    return Layer_MaxNumber(list) + 1;
}

// Looks at the layer's board elements only and stops at the first milling one. A null layer mills
// nothing.
bool millsData(const Layer* layer)
{
    for (const NcElement* e = layer ? Nc_FirstBoardElement(layer->ncElements) : nullptr; e; e = Nc_NextBoardElement(e))
        if (e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcMillCircle)
            return true;
    return false;
}

// The warning that keeps the dialog open, or 0 when the copy may run.
int refusal(const ScaleRun& run)
{
    if (run.from == run.to)
        return 9;
    Layer* from = Layer_Find(Layer_CurrentList(run.w), run.from);
    Layer* to = Layer_Find(Layer_CurrentList(run.w), run.to);
    // The copy would turn the target into an NC layer, so a target of another type is accepted
    // only while it is unused. A target that does not exist yet passes.
    if (from && from->type == kLayerTypeNc && to && to->type != kLayerTypeNc && !Layer_IsUnused(run.w, to))
        return 28;
    // Other NC element types may be scaled unequally. The tolerance of 0.000001 percent equals one
    // step of the operation's argument.
    if (from && from->type == kLayerTypeNc && std::fabs(run.percent[0] - run.percent[1]) > 1e-6 && millsData(from))
        return 29;
    return 0;
}

// Reads all four fields again, because OK can be triggered from the keyboard while an edited field
// still has the focus and has not been read. After a warning the dialog stays open with the values
// as read.
void pressOk(UiWindow* d)
{
    ScaleRun& run = runOf(d);
    readLayer(d, kTemplateField, &run.from);
    readLayer(d, kTargetField, &run.to);
    readFactor(d, kXField, &run.percent[0]);
    readFactor(d, kYField, &run.percent[1]);
    if (const int warning = refusal(run)) {
        Ui_WarningBox(run.w, Msg_GetText(kMsgDialogs, warning), Msg_GetText(kMsgDialogs, 10));
        return;
    }
    Ui_EndDialog(d, kIdOk);
}

UiResult scaleProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        ScaleRun& run = runOf(d);
        showLayer(d, kTemplateField, run.from);
        showLayer(d, kTargetField, run.to);
        showFactor(d, kXField, run.percent[0]);
        showFactor(d, kYField, run.percent[1]);
        return 1;
    }
    // Messages that come before the init message has stored the run are left unhandled.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    ScaleRun& run = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // Leaving a field applies it at once, so the text is brought into its standard form before OK
    // is pressed.
    if ((id == kXField || id == kYField) && code == kEnKillFocus) {
        readFactor(d, id, &run.percent[id == kXField ? 0 : 1]);
    } else if ((id == kTemplateField || id == kTargetField) && code == kEnKillFocus) {
        readLayer(d, id, id == kTemplateField ? &run.from : &run.to);
    } else if (id == kTemplateButton || id == kTargetButton) {
        // The layer chooser: n chooses layer n - 1; a cancelled chooser changes nothing.
        const int chosen = Edit_Services().chooseLayer(run.w, d);
        if (chosen > 0) {
            int32_t* number = id == kTemplateButton ? &run.from : &run.to;
            *number = chosen - 1;
            showLayer(d, id == kTemplateButton ? kTemplateField : kTargetField, *number);
        }
    } else if (id == kOk || id == kIdOk) {
        pressOk(d);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Percent to the operation's argument: times 1,000,000, truncated toward zero, held in range.
int32_t argumentOf(double percent)
{
    // 12.5 percent becomes 12500000. The largest factor that fits is about 2147.48 percent, so
    // 3000 percent is held at INT32_MAX instead of overflowing the conversion.
    const double v = std::trunc(percent * 1e6);
    return v >= INT32_MAX ? INT32_MAX : v <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

} // namespace

int Lyr_ScaleDialog(Workspace* w)
{
    EditSelWsState* s = w ? Edit_SelState(w) : nullptr;
    if (!s)
        return 0;
    // A stored factor of exactly 0 is taken as not set and starts at 100 percent, which is a copy
    // at full size.
    for (double& p : s->scalePercent)
        if (p == 0.0)
            p = 100.0;
    Layer* current = w->drawAttr ? w->drawAttr->layer : nullptr;
    // The template defaults to the layer of the current drawing attribute, or to number 0 when
    // there is none. The run may live on the stack because the dialog is modal and has ended
    // before this function returns.
    ScaleRun run{w, current ? current->number : 0, defaultTarget(w), s->scalePercent};
    if (Ui_DialogBoxParam(&kTemplate, ownerOf(w), scaleProc, reinterpret_cast<UiLParam>(&run)) != kIdOk)
        return 0;
    // The copy goes through the registered operation and not by a direct call. The 1 returned
    // below says that the dialog was confirmed, not that the copy succeeded.
    Cmd_RunOp(w, kOpScaleLayer, run.from, run.to, argumentOf(run.percent[0]), argumentOf(run.percent[1]), 0, nullptr);
    return 1;
}

const UiDlgTemplate* Lyr_ScaleTemplate() { return &kTemplate; }

// The dialog opens only on the start event of an interactive workspace, but the command is marked
// done on any event, so it never waits for further input.
void Lyr_ScaleCommand(Workspace* w, int32_t event)
{
    if (!w || !w->command)
        return;
    if (event == kCmdEventStart && w->interactive)
        Lyr_ScaleDialog(w);
    w->command->done = 1;
}

void Lyr_RegisterLayerDialogs()
{
    Cmd_RegisterInteractive(kCmdRemoveLayers, [](Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&) {
        Lyr_RemoveLayersCommand(w, event);
    });
    Cmd_RegisterInteractive(kCmdScaleLayer, [](Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&) {
        Lyr_ScaleCommand(w, event);
    });
}

void Lyr_RegisterAll()
{
    Lyr_RegisterRemoveOp();
    Lyr_RegisterScaleOp();
    Lyr_RegisterAlign();
    Lyr_RegisterLayerDialogs();
}
