// Stand-ins for the shell's input box and suspend box, made directly of windows of the window
// system, so that scripts can ask and pause before the dialog framework of the shell exists. The
// headless responder answers them by caption; on a desktop they show as plain windows. The shell
// replaces them by registering its boxes (BasShellServices::inputBox and ::suspendBox). The
// recorder's stop window is a dialog template of the framework, so that the desktop shows its
// button like any dialog's.
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/bas_dialogs.h"
#include "script/mac_record.h"
#include "script/internal/bas_state.h"

namespace {

constexpr const char* kControlClass = "TrazelScriptControl";
constexpr const char* kInputCaption = "INPUT";
constexpr const char* kSuspendCaption = "Macro suspended...";
constexpr const char* kStopCaption = "Macro Recording";
constexpr int kAnswerSize = 512;

struct InputState {
    const char* prompt;
    std::string answer;
};

struct SuspendState {
    const char* text;
    int result = 1;
};

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void addControl(UiWindow* dialog, int id, const char* text, int32_t x, int32_t y, int32_t width, uint32_t style)
{
    UiClass control {kControlClass, Ui_DefWindowProc, 0, 0, kUiNoBackground};
    Ui_RegisterClass(&control); // already registered after the first box: then nothing happens
    Ui_CreateWindow(kControlClass, text, kWsChild | kWsVisible | style, x, y, width, 24, dialog, id, nullptr);
}

UiResult inputProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* state = reinterpret_cast<InputState*>(Ui_GetUserData(dialog));
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        state = reinterpret_cast<InputState*>(lParam);
        Ui_SetWindowText(dialog, kInputCaption);
        addControl(dialog, kBasInputPromptId, state->prompt, 10, 10, 300, 0);
        addControl(dialog, kBasInputEditId, "", 10, 40, 300, kWsBorder | kWsTabStop);
        addControl(dialog, kIdOk, "OK", 70, 80, 80, kWsTabStop);
        addControl(dialog, kIdCancel, "Cancel", 170, 80, 80, kWsTabStop);
        return 0;
    }
    if (message != kWmCommand || !state)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIdOk) {
        char answer[kAnswerSize] = {};
        Ui_GetWindowText(Ui_GetDlgItem(dialog, kBasInputEditId), answer, sizeof answer);
        state->answer = answer;
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

UiResult suspendProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* state = reinterpret_cast<SuspendState*>(Ui_GetUserData(dialog));
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        state = reinterpret_cast<SuspendState*>(lParam);
        Ui_SetWindowText(dialog, kSuspendCaption);
        addControl(dialog, kBasSuspendTextId, state->text, 10, 10, 300, 0);
        addControl(dialog, kBasSuspendResumeId, "Resume", 50, 80, 100, kWsTabStop);
        addControl(dialog, kBasSuspendEndId, "End Macro", 170, 80, 100, kWsTabStop);
        return 0;
    }
    if (message != kWmCommand || !state)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id != kBasSuspendResumeId && id != kBasSuspendEndId && id != kIdCancel)
        return 0;
    state->result = id == kBasSuspendEndId ? 0 : 1; // closing the box resumes
    Ui_EndDialog(dialog, state->result);
    return 1;
}

const UiDlgItem kStopItems[] = {
    {kMacStopButtonId, UiCtlKind::Button, "Stop", 10, 10, 100, 24, kUiDlgTabStop},
};
const UiDlgTemplate kStopTemplate {"MACRO_STOP_DLG", kStopCaption, 120, 44, kMacStopButtonId, kStopItems, 1};

// The stop window (one per workspace, in its window block) keeps the workspace it records for in
// its user data; the Stop button ends the recording, which closes the window.
UiResult stopProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        return 0;
    }
    if (message == kWmCommand && static_cast<int>(Ui_ParamLow(wParam)) == kMacStopButtonId) {
        Mac_CloseRecording(reinterpret_cast<Workspace*>(Ui_GetUserData(dialog)));
        return 1;
    }
    return 0;
}

// The suspend box's own loop: every message of the program is handled while it shows.
void runSuspendLoop(UiWindow* dialog, SuspendState* state)
{
    UiMsg msg {};
    while (Ui_IsWindow(dialog) && !Ui_DialogEnded(dialog)) {
        if (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            if (msg.message == kWmQuit) {
                Ui_PostQuitMessage(static_cast<int>(msg.wParam));
                state->result = 0; // the program ends: so does the macro
                return;
            }
            if (!Ui_IsDialogMessage(dialog, &msg)) {
                Ui_TranslateMessage(&msg);
                Ui_DispatchMessage(&msg);
            }
        } else if (!Ui_WaitMessage()) {
            std::fprintf(stderr, "[dialog \"%s\"] not answered: resumed\n", kSuspendCaption);
            return;
        }
    }
}

} // namespace

int Bas_StandInInputBox(Workspace* w, const char* prompt, char* answer, int size)
{
    InputState state {prompt ? prompt : "", std::string()};
    UiResult result = Ui_RunModalDialog(nullptr, ownerOf(w), inputProc, reinterpret_cast<UiLParam>(&state));
    Str_CopyN(answer, result == 1 ? state.answer.c_str() : "", size);
    return result == 1 ? 1 : 0;
}

int Bas_StandInSuspendBox(Workspace* w, const char* text)
{
    SuspendState state;
    state.text = text ? text : "";
    UiWindow* dialog = Ui_CreateDialogWindow(nullptr, ownerOf(w), suspendProc, reinterpret_cast<UiLParam>(&state));
    if (!dialog)
        return 1;
    Ui_ShowWindow(dialog, kSwShow);
    runSuspendLoop(dialog, &state);
    if (Ui_IsWindow(dialog))
        Ui_DestroyWindow(dialog);
    return state.result;
}

void Mac_OpenStopWindow(Workspace* w)
{
    if (!w || !w->window)
        return;
    Mac_CloseStopWindow(w);
    UiWindow* window = Ui_CreateDialogFrom(&kStopTemplate, ownerOf(w), stopProc, reinterpret_cast<UiLParam>(w));
    w->window->macroStopWindow = window;
    if (window)
        Ui_ShowWindow(window, kSwShow);
}

void Mac_CloseStopWindow(Workspace* w)
{
    if (!w || !w->window)
        return;
    UiWindow* window = w->window->macroStopWindow;
    w->window->macroStopWindow = nullptr;
    if (window && Ui_IsWindow(window))
        Ui_DestroyWindow(window);
}
