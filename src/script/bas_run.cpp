// Running scripts: the macro entry point, one file's run with its statement loop, the stop
// request, and the registered services.
#include "script/bas_run.h"

#include <cstdio>
#include <memory>
#include <new>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "model/workspace.h"
#include "platform/os/os_signal.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr size_t kChainedNameMax = 263;
constexpr int32_t kEventEnd = 3;

void setToolWindowsEnabled(Workspace* w, bool enabled)
{
    if (!w || !w->window)
        return;
    Ui_SetWindowEnabled(w->window->toolBar, enabled);
    Ui_SetWindowEnabled(w->window->statusBar, enabled);
    Ui_SetWindowEnabled(w->window->layerBar, enabled);
}

void setCursorShown(Workspace* w, int shown)
{
    if (shown)
        Cmd_Services().showCursor(w);
    else
        Cmd_Services().hideCursor(w);
}

} // namespace

void Bas_PrepareRun(Workspace* w, bool busy)
{
    if (!w)
        return;
    if (busy)
        setCursorShown(w, 0);
    w->interactive = busy ? 0 : 1;
    if (w->command) {
        w->command->busy = busy ? 1 : 0;
        if (busy)
            w->command->done = 0;
    }
    setToolWindowsEnabled(w, !busy);
    if (!busy) {
        setCursorShown(w, 1);
        if (w->window)
            Ui_SetFocus(w->window->mainWindow);
    }
}

namespace {

// Sends the end event to the active command at the cursor.
void endActiveCommand(Workspace* w)
{
    if (!w || !w->command || w->command->commandId == 0)
        return;
    int32_t x = w->view ? w->view->cursorX : 0;
    int32_t y = w->view ? w->view->cursorY : 0;
    Cmd_SendEvent(w, x, y, kEventEnd);
}

// The program's end: a debugged program stays at its end until the user ends it (true to end).
bool reachedEnd(BasInterp* s) { return s->abort || s->debugMode == 0 || Dbg_AtEnd(s); }

void statementLoop(BasInterp* s)
{
    BasRun& g = *s->run;
    for (;;) {
        Bas_PumpMessages(s->w);
        // A stop signal ends the run without the question: the program is ending.
        if (Os_StopSignal()) {
            endActiveCommand(s->w);
            s->abort = 1;
            return;
        }
        if (g.stop && Bas_AskInterrupt(s)) {
            s->abort = 1;
            return;
        }
        if (g.options.stepLimit > 0 && ++g.steps > g.options.stepLimit) {
            s->abort = 1;
            return;
        }
        if (s->debugMode != 0 && Dbg_Hook(s))
            return;
        Bas_NextToken(s);
        if (Bas_IsEnd(s)) {
            if (reachedEnd(s))
                return;
            continue;
        }
        if (s->tok.cls == kTokName) {
            Bas_PutBack(s);
            Bas_Assign(s);
        } else if (s->tok.cls == kTokKeyword) {
            Bas_ExecStatement(s);
        }
        if (Bas_IsEnd(s) && reachedEnd(s))
            return;
    }
}

// Runs the pre-scans once and the statements; a script error ends the run, or while debugging
// stops at the offending line.
void runLoop(BasInterp* s)
{
    bool scanned = false;
    for (;;) {
        try {
            if (!scanned) {
                scanned = true;
                Bas_ScanLabels(s);
                Bas_ScanBlocks(s);
                s->atEnd = 0; // the scans read to the end

            }
            statementLoop(s);
            return;
        } catch (const BasUnwind&) {
        } catch (const std::bad_alloc&) {
            Bas_ReportError(s, 38);
        }
        if (s->debugMode == 0)
            return;
        s->debugMode = 1;
    }
}

void finishRun(BasInterp* s)
{
    Bas_EndPrintJob(s);
    Dbg_CloseWindows(s);
    Meter_HideNotice(s->w);
    Bas_CloseAllFiles(s);
}

} // namespace

BasWsState* Bas_WsState(Workspace* w)
{
    return WsRecord<BasWsState>(w, kWsSlotScriptRun);
}

BasOptions* Bas_OptionsOf(Workspace* w)
{
    BasWsState* state = Bas_WsState(w);
    return state ? &state->options : nullptr;
}

namespace {

const BasRun* currentRun(const Workspace* w)
{
    const BasWsState* s = WsRecordIfMade<BasWsState>(w, kWsSlotScriptRun);
    return s ? s->current : nullptr;
}

// Makes the run the workspace's current one while it lasts (unless another one is); the outermost
// run leaves its last error with the workspace.
class CurrentRunScope {
public:
    explicit CurrentRunScope(BasRun* run) : state_(Bas_WsState(run->w))
    {
        if (state_ && !state_->current) {
            state_->current = run;
            run_ = run;
        }
    }
    ~CurrentRunScope()
    {
        if (!run_)
            return;
        state_->current = nullptr;
        state_->lastError = run_->lastError;
    }
    CurrentRunScope(const CurrentRunScope&) = delete;
    CurrentRunScope& operator=(const CurrentRunScope&) = delete;

private:
    BasWsState* state_;
    BasRun* run_ = nullptr;
};

void startOutermost(BasRun* run)
{
    if (run->runDepth == 0 && run->macroDepth == 0) {
        run->lastError = -1;
        run->steps = 0;
    }
}

} // namespace

void Bas_SetStopRequest(Workspace* w)
{
    BasWsState* s = WsRecordIfMade<BasWsState>(w, kWsSlotScriptRun);
    if (s && s->current)
        s->current->stop = 1;
}

int Bas_StopRequested(const BasRun* run) { return (run && run->stop) || Os_StopSignal() ? 1 : 0; }

void Bas_ChainTo(BasRun* run, const char* name)
{
    std::string& chained = run->chained;
    chained = name ? name : "";
    if (chained.size() > kChainedNameMax)
        chained.resize(kChainedNameMax);
}

int Bas_SuspendBoxShowing(const Workspace* w)
{
    const BasRun* run = currentRun(w);
    return run && run->suspendShowing ? 1 : 0;
}

int32_t Bas_LastTextHeightToken(const Workspace* w)
{
    const BasWsState* s = WsRecordIfMade<BasWsState>(w, kWsSlotScriptRun);
    return s ? s->lastTextHeight : 0;
}

void Bas_SetLastTextHeightToken(Workspace* w, int32_t token)
{
    if (BasWsState* state = Bas_WsState(w))
        state->lastTextHeight = token;
}

int Bas_LastError(const Workspace* w)
{
    if (const BasRun* run = currentRun(w))
        return run->lastError;
    const BasWsState* s = WsRecordIfMade<BasWsState>(w, kWsSlotScriptRun);
    return s ? s->lastError : -1;
}

void Bas_ReadSetting(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
    Str_CopyN(buffer, defaultValue, size);
    Pref_ReadString(section, key, defaultValue, buffer, size);
}

void Bas_PumpMessages(Workspace* w) { Script_Services().pumpMessages(w); }

bool Bas_AskInterrupt(BasInterp* s)
{
    s->run->stop = 0;
    char key[16];
    Bas_ReadSetting("Show Messages", "Macro Interrupt", "Yes", key, sizeof key);
    bool stop = true;
    if (Str_CompareNoCase(key, "No") != 0) {
        int showAgain = 1;
        const char* text = Msg_GetText(kMsgMacroInterrupt, 1);
        const char* caption = Msg_GetText(kMsgMacroInterrupt, 2);
        uint32_t type = kMbOkCancel | kMbIconQuestion;
        int answer = Script_Services().noteBox(s->w, text, caption, type, &showAgain);
        Pref_WriteString("Show Messages", "Macro Interrupt", showAgain ? "Yes" : "No");
        stop = answer == kIdOk;
    }
    if (stop)
        endActiveCommand(s->w);
    return stop;
}

void Bas_EndRun(BasInterp* s)
{
    s->tok.cls = kTokDelimiter;
    s->tok.code = kCodeEnd;
    s->tok.text[0] = '\0';
}

int Bas_RunFile(BasRun* run, const char* path, int relative, int32_t originX, int32_t originY, int* result,
                int debug)
{
    if (result)
        *result = 0;
    if (!run || !path)
        return 1;
    CurrentRunScope current(run);
    startOutermost(run);
    std::unique_ptr<BasInterp> s(new (std::nothrow) BasInterp);
    if (!s)
        return 1;
    s->run = run;
    s->w = run->w;
    s->originX = originX;
    s->originY = originY;
    s->relative = relative;
    s->debugMode = debug ? 1 : 0;
    for (int8_t& d : s->letterDefault)
        d = -1;
    run->stop = 0;
    bool loaded = false;
    try {
        loaded = Bas_LoadText(s.get(), path);
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) {
        Bas_ReportUnreadableMacro(run->w, path);
        return 1;
    }
    ++run->runDepth;
    runLoop(s.get());
    --run->runDepth;
    finishRun(s.get());
    if (result)
        *result = s->abort;
    if (!s->abort)
        run->firstCommand = 1;
    return 0;
}

int Bas_IsRunning(const Workspace* w)
{
    const BasRun* run = currentRun(w);
    return run && (run->runDepth > 0 || run->macroDepth > 0) ? 1 : 0;
}

int Bas_RunMacroIn(BasRun* run, const char* path, int relative, int32_t originX, int32_t originY, int debug)
{
    if (!run || run->suspendShowing || !path)
        return 0;
    CurrentRunScope current(run);
    startOutermost(run);
    Workspace* w = run->w;
    ++run->macroDepth;
    Bas_PrepareRun(w, true);
    run->offsetX = 0;
    run->offsetY = 0;
    std::string next = path;
    bool loaded = true;
    int aborted = 0;
    while (!next.empty() && loaded && !Os_StopSignal()) {
        run->chained.clear();
        aborted = 0;
        loaded = Bas_RunFile(run, next.c_str(), relative, originX, originY, &aborted, debug) == 0;
        next = loaded ? run->chained : std::string();
    }
    run->chained.clear();
    if (!aborted) {
        endActiveCommand(w);
        if (w && w->command)
            w->command->done = 1;
    }
    Bas_PrepareRun(w, false);
    --run->macroDepth;
    return 0;
}

int Bas_RunMacro(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int debug)
{
    BasWsState* state = Bas_WsState(w);
    if (state && state->current)
        return Bas_RunMacroIn(state->current, path, relative, originX, originY, debug);
    BasRun run;
    run.w = w;
    if (state)
        run.options = state->options;
    return Bas_RunMacroIn(&run, path, relative, originX, originY, debug);
}
