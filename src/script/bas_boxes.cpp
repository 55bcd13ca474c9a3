// The script's boxes: PRINT, MESSAGEBOX and OK_CANCEL through the script message box; INPUT and
// LINE INPUT through the input box; PRINT_MSG and CLOSE_MSG through the progress notice; SUSPEND
// through the suspend box; and DELAY.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "platform/os/os_clock.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr int kMsgScriptBoxes = 557;

struct StyleWord {
    const char* word;
    int32_t style;
};

constexpr StyleWord kStyleWords[] = {
    {"information", 64}, {"warning", 48}, {"error", 16}, {"okcancel", 33},
    {"yesno", 36},       {"yesnocancel", 35}, {"retrycancel", 37},
};

constexpr uint32_t kPrintStyle = kMbIconExclamation;
constexpr uint32_t kQuestionStyle = kMbYesNo | kMbIconQuestion;
// DELAY sleeps in slices this long, handling window messages between them on a desktop.
constexpr int64_t kDelaySliceMs = 10;

void evalText(BasInterp* s, BasValue* v)
{
    Bas_EvalExpr(s, v);
    Bas_ConvertValue(kBasString, v);
}

int32_t evalStyle(BasInterp* s)
{
    Bas_NextToken(s);
    if (s->tok.cls == kTokName || s->tok.cls == kTokKeyword) {
        for (const StyleWord& row : kStyleWords) {
            if (Str_CompareNoCase(row.word, s->tok.text) == 0)
                return row.style;
        }
    }
    Bas_PutBack(s);
    BasValue v {};
    Bas_EvalExpr(s, &v);
    Bas_ConvertValue(kBasLong, &v);
    return v.l;
}

// MESSAGEBOX text [, caption [, style [, var]]]: var gets the number of the button pressed.
void execMessageBox(BasInterp* s)
{
    BasValue text {};
    BasValue caption {};
    evalText(s, &text);
    Bas_SetString(&caption, Msg_GetText(kMsgMacroInterrupt, 3));
    int32_t style = kMbIconInformation;
    bool hasVar = false;
    BasVarRef ref {};
    if (Bas_NextIsComma(s)) {
        evalText(s, &caption);
        if (Bas_NextIsComma(s)) {
            style = evalStyle(s);
            if (Bas_NextIsComma(s)) {
                Bas_ParseVarRef(s, &ref);
                hasVar = true;
            }
        }
    }
    BasValue answer {};
    Bas_SetLong(&answer, Bas_MessageBox(s, text.s, caption.s, static_cast<uint32_t>(style)));
    if (hasVar)
        Bas_WriteVar(s, &ref, &answer);
}

void execOkCancel(BasInterp* s)
{
    BasValue prompt {};
    Bas_EvalString(s, &prompt);
    Bas_ExpectComma(s);
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    if (ref.type != kBasLong)
        Bas_RaiseError(s, 15);
    BasValue answer {};
    Bas_SetLong(&answer, Bas_MessageBox(s, prompt.s, Msg_GetText(kMsgScriptBoxes, 2), kQuestionStyle) == kIdYes ? 1 : 0);
    Bas_WriteVar(s, &ref, &answer);
}

// The answer of the input box; Cancel sets the stop request and answers "".
void askInput(BasInterp* s, const char* prompt, char* answer)
{
    static_assert(kBasValueSize >= 512, "the input box writes up to 512 bytes");
    int ok = Ui_InputBox(s->w, prompt, answer);
    answer[kBasValueSize - 1] = '\0';
    if (!ok) {
        answer[0] = '\0';
        s->run->stop = 1;
    }
}

void execInput(BasInterp* s, bool line)
{
    BasValue prompt {};
    evalText(s, &prompt);
    Bas_ExpectComma(s);
    char answer[kBasValueSize] = {};
    if (!line) {
        askInput(s, prompt.s, answer);
        Bas_ReadInputFields(s, nullptr, answer);
        return;
    }
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    if (ref.type != kBasString)
        Bas_RaiseError(s, 15);
    askInput(s, prompt.s, answer);
    BasValue v {};
    Bas_SetString(&v, answer);
    Bas_WriteVar(s, &ref, &v);
}

// SUSPEND items: the program is interactive while the box shows; End Macro ends the run.
void execSuspend(BasInterp* s, const char* text)
{
    Meter_HideNotice(s->w);
    Bas_PrepareRun(s->w, false);
    s->run->suspendShowing = 1;
    int resume = Script_Services().suspendBox(s->w, text);
    s->run->suspendShowing = 0;
    Bas_PrepareRun(s->w, true);
    if (!resume)
        Bas_EndRun(s);
}

} // namespace

int Bas_MessageBox(BasInterp* s, const char* text, const char* caption, uint32_t style)
{
    uint32_t set = style & 0x0F;
    if (set > kMbRetryCancel)
        set = kMbOk;
    uint32_t type = set | (style & 0xF0) | (style & 0xF00);
    int escaped = 0;
    int answer = Script_Services().messageBox(s->w, text, caption, type, &escaped);
    // Left with Escape: the user wants the macro to stop.
    if (escaped)
        s->run->stop = 1;
    return answer;
}

void Bas_ExecBox(BasInterp* s, int code)
{
    char text[kBasValueSize];
    switch (code) {
    case kKwPrint:
        Bas_BuildPrintText(s, text);
        Bas_MessageBox(s, text, Msg_GetText(kMsgScriptBoxes, 1), kPrintStyle);
        break;
    case kKwPrintMsg:
        Bas_BuildPrintText(s, text);
        Meter_HideNotice(s->w);
        Meter_ShowNotice(s->w, "%s", text);
        break;
    case kKwCloseMsg:
        Meter_HideNotice(s->w);
        break;
    case kKwOkCancel:
        execOkCancel(s);
        break;
    case kKwMessageBox:
        execMessageBox(s);
        break;
    case kKwInput:
    case kKwLine:
        execInput(s, code == kKwLine);
        break;
    case kKwSuspend:
        Bas_BuildPrintText(s, text);
        execSuspend(s, text);
        break;
    default:
        break;
    }
}

void Bas_ExecDelay(BasInterp* s)
{
    BasValue v {};
    Bas_EvalExpr(s, &v);
    Bas_ConvertValue(kBasLong, &v);
    if (v.l <= 0)
        return;
    if (Clock_IsTest()) {
        Clock_AdvanceMs(v.l); // the test clock moves only when told to: the wait is the move
        return;
    }
    int64_t until = Clock_TickMs() + v.l;
    for (int64_t now = Clock_TickMs(); now < until && !Bas_StopRequested(s->run); now = Clock_TickMs()) {
        if (!Ui_IsHeadless())
            Bas_PumpMessages(s->w);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(until - now, kDelaySliceMs)));
    }
}
