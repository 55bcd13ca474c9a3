// Set Layer and Kill Layer: a typed list of layer numbers and ranges ("3-5,8"; "0" every layer)
// switched on or off, each layer through "edit_layer@" so that a macro replays it.
//
// Reading the text: digits build a number; "-" or ":" makes it the start of a range; a comma or
// white space acts on the number or range read; any other character is ignored. A separator with
// no digit since the previous one names nothing (it is skipped, so "3, 5" does not mean "every
// layer" in between).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgLayerPrompts = 439;
constexpr int kMsgLayerTable = 440;

constexpr int kField = 2920;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kTextMax = 79;

struct Acting {
    Workspace* w;
    int kill;
    bool first = true;
};

void act(Acting& a, const Layer* layer)
{
    const int32_t number = layer->number;
    Cmd_RunOp(a.w, kOpEditLayer, number, -2, -2, -2, a.kill ? kLayerHidden : kLayerShown, nullptr);
    if (!a.kill && a.first)
        Cmd_RunOp(a.w, kOpSetLayer, number, 0, 0, 0, 0, nullptr);
    a.first = false;
}

void actOnRange(Acting& a, int32_t from, int32_t to)
{
    std::vector<const Layer*> layers;
    for (const Layer* l = Layer_CurrentList(a.w) ? Layer_CurrentList(a.w)->head : nullptr; l; l = l->next)
        if (l->number + 1 >= from && l->number + 1 <= to)
            layers.push_back(l);
    for (const Layer* l : layers)
        act(a, l);
}

void actOnNumber(Acting& a, int32_t n)
{
    if (n == 0) {
        actOnRange(a, 1, INT32_MAX);
        return;
    }
    const Layer* layer = Layer_Find(Layer_CurrentList(a.w), n - 1);
    if (layer) {
        act(a, layer);
    } else if (!a.kill) {
        char text[128];
        std::snprintf(text, sizeof text, Msg_GetText(kMsgLayerTable, 9), n);
        Ui_WarningBox(a.w, text, Msg_GetText(kMsgLayerTable, 10));
    }
}

struct TextRun {
    Workspace* w;
    int kill;
    char text[kTextMax + 1];
};

UiResult textProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_SetDlgItemText(d, kField, "");
        return 1;
    }
    auto* run = reinterpret_cast<TextRun*>(Ui_GetUserData(d));
    if (message != kWmCommand || !run)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        Ui_GetDlgItemText(d, kField, run->text, sizeof run->text);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgItem kItems[] = {
    {kField, UiCtlKind::Edit, "", 10, 10, 220, 22, kUiDlgTabStop, kTextMax},
    {kOk, UiCtlKind::Button, "OK", 40, 44, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 130, 44, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSetTemplate{"SETLAYER_DLG", "Set Layer", 240, 80, kOk, kItems, 3};
const UiDlgTemplate kKillTemplate{"KILLLAYER_DLG", "\"Kill\" Layer", 240, 80, kOk, kItems, 3};

// In a played macro the dialog stays shut: the operations it issued were recorded after it.
int runDialog(Workspace* w, int kill)
{
    if (!w || !w->interactive)
        return 0;
    LyrCmd_Services().showPrompt(w, Msg_GetText(kMsgLayerPrompts, kill ? 4 : 3));
    TextRun run{w, kill, {}};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    if (Ui_DialogBoxParam(kill ? &kKillTemplate : &kSetTemplate, owner, textProc, reinterpret_cast<UiLParam>(&run)) !=
        kIdOk)
        return 0;
    LyrCmd_ApplyLayerText(w, run.text, kill);
    return 1;
}

} // namespace

void LyrCmd_ApplyLayerText(Workspace* w, const char* text, int kill)
{
    if (!w || !text)
        return;
    Acting a{w, kill};
    int32_t number = 0;
    int32_t rangeStart = -1;
    bool digits = false; // digits since the last separator
    auto close = [&] {
        if (rangeStart >= 0)
            actOnRange(a, rangeStart, number);
        else if (digits)
            actOnNumber(a, number);
        number = 0;
        rangeStart = -1;
        digits = false;
    };
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    for (; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isdigit(c)) {
            number = number > (INT32_MAX - 9) / 10 ? INT32_MAX : number * 10 + (c - '0');
            digits = true;
        } else if (c == '-' || c == ':') {
            rangeStart = digits ? number : 0;
            number = 0;
            digits = false;
        } else if (c == ',' || std::isspace(c)) {
            close();
        }
    }
    close();
}

int LyrCmd_SetLayers(Workspace* w) { return runDialog(w, 0); }
int LyrCmd_KillLayers(Workspace* w) { return runDialog(w, 1); }
