// The T and M keys: turn and mirror inside the placement commands, otherwise the transparent view
// mode (T) and the step of the status line's display (M).
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_router.h"

namespace {

// Turns a T or M key press into a numbered operation chosen by the command now active in the
// workspace. T looks at the editor mode first and then at the command id, while M looks at the
// command id alone. When no placement command claims the key, T may flip the transparent mode and
// M advances the status display.
constexpr int32_t kCmdAddComponent = 203;
constexpr int32_t kCmdAddRefdes = 251;
constexpr int32_t kCmdAddDeviceName = 252;
constexpr int32_t kCmdAddSymbol = 265;
constexpr int32_t kCmdBuildPart = 655;
constexpr int32_t kCmdQuickPart = 660;
constexpr int32_t kCmdAoiJobNew = 670;
constexpr int32_t kCmdAoiJobOld = 680;

constexpr int32_t kOpSetTransparent = 10011;
constexpr int32_t kOpAddComponentTurn = 10364;
constexpr int32_t kOpAddComponentMirror = 10365;
constexpr int32_t kOpQuickPartTurn = 10448;
constexpr int32_t kOpQuickPartMirror = 10449;
constexpr int32_t kOpPartNameTurn = 10505;
constexpr int32_t kOpPartNameMirror = 10506;
constexpr int32_t kOpAoiTurn = 10549;
constexpr int32_t kOpAddSymbolTurn = 11081;

constexpr int kStatusShowsMacroLine = 2;

// Passes value as the first argument; the other four are 0 and there is no text.
void run(Workspace* w, int32_t op, int32_t value) { Cmd_RunOp(w, op, value, 0, 0, 0, 0, nullptr); }

void transparentToggle(Workspace* w)
{
    // Relies on the mode being 0 or 1: 0 gives 1 and 1 gives 0.
    run(w, kOpSetTransparent, 1 - w->settings->transparentMode);
    Cmd_Start(w, kCmdRedraw);
}

// The CAM, Flying Probe, Bed of Nails and NC editors.
void turnInBoardEditors(Workspace* w, int32_t id)
{
    switch (id) {
    case kCmdAddComponent: run(w, kOpAddComponentTurn, 0); break;
    case kCmdBuildPart: run(w, kOpPartNameTurn, 0); break;
    case kCmdQuickPart: run(w, kOpQuickPartTurn, 0); break;
    case kCmdAoiJobNew:
    case kCmdAoiJobOld: run(w, kOpAoiTurn, 0); break;
    default: transparentToggle(w); break;
    }
}

} // namespace

void Cmd_KeyT(Workspace* w)
{
    // The helpers read settings without a check of their own, so this guard must stay ahead of the
    // switch.
    if (!w || !w->command || !w->settings)
        return;
    int32_t id = w->command->commandId;
    switch (w->editorMode) {
    case kEditorCam:
    case kEditorFlyingProbe:
    case kEditorBedOfNails:
    case kEditorNc:
        turnInBoardEditors(w, id);
        break;
    case kEditorPanel:
        if (id == kCmdAddSymbol)
            run(w, kOpAddSymbolTurn, 0);
        else
            transparentToggle(w);
        break;
    default:
        // In the remaining editors T has no transparent fallback: outside these two commands it
        // does nothing.
        if (id == kCmdAddRefdes || id == kCmdAddDeviceName)
            run(w, kOpPartNameTurn, 0);
        break;
    }
}

void Cmd_KeyM(Workspace* w)
{
    if (!w || !w->command || !w->settings)
        return;
    WsSettings* s = w->settings;
    switch (w->command->commandId) {
    case kCmdAddComponent: run(w, kOpAddComponentMirror, 0); return;
    case kCmdAddRefdes:
    case kCmdAddDeviceName:
    // Sends the wanted state, not a toggle request: text already mirrored gives 0, unmirrored
    // gives 1.
    case kCmdBuildPart: run(w, kOpPartNameMirror, (s->textStyle.flags & kTextMirrored) ? 0 : 1); return;
    case kCmdQuickPart: run(w, kOpQuickPartMirror, 0); return;
    default: break;
    }
    // Cycles 0, 1, 2 and back to 0; arriving at 2 shows the macro line, the other steps repeat the
    // prompt.
    s->statusDisplayStep = (s->statusDisplayStep + 1) % 3;
    if (s->statusDisplayStep == kStatusShowsMacroLine)
        Cmd_Services().showMacroLine(w);
    else
        Cmd_Services().repeatPrompt(w);
}
