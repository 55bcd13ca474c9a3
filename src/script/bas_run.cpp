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
    BasGlobals& g = Bas_Globals();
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
        if (g.stepLimit > 0 && ++g.steps > g.stepLimit) {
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

BasGlobals& Bas_Globals()
{
    // Process-wide: the interpreter state that nested and chained script runs share.
    static BasGlobals globals;
    return globals;
}

void Bas_SetStopRequest() { Bas_Globals().stop = 1; }
void Bas_ClearStopRequest() { Bas_Globals().stop = 0; }
int Bas_StopRequested() { return Bas_Globals().stop || Os_StopSignal() ? 1 : 0; }

void Bas_ChainTo(const char* name)
{
    std::string& chained = Bas_Globals().chained;
    chained = name ? name : "";
    if (chained.size() > kChainedNameMax)
        chained.resize(kChainedNameMax);
}

const char* Bas_ChainedName() { return Bas_Globals().chained.c_str(); }

int Bas_SuspendBoxShowing() { return Bas_Globals().suspendShowing; }

void Bas_SetStepLimit(int64_t statements) { Bas_Globals().stepLimit = statements > 0 ? statements : 0; }

void Bas_SetProgramOutput(const char* path) { Bas_Globals().programOutput = path ? path : ""; }

void Bas_SetSandbox(int on) { Bas_Globals().sandbox = on ? 1 : 0; }

void Bas_ReadSetting(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
    Str_CopyN(buffer, defaultValue, size);
    Pref_ReadString(section, key, defaultValue, buffer, size);
}

void Bas_PumpMessages(Workspace* w) { Script_Services().pumpMessages(w); }

bool Bas_AskInterrupt(BasInterp* s)
{
    Bas_ClearStopRequest();
    char key[16];
    Bas_ReadSetting("Show Messages", "Macro Interrupt", "Yes", key, sizeof key);
    bool stop = true;
    if (Str_CompareNoCase(key, "No") != 0) {
        int showAgain = 1;
        const char* text = Msg_GetText(533, 1);
        const char* caption = Msg_GetText(533, 2);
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

int Bas_RunFile(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int* result,
                int debug)
{
    BasGlobals& g = Bas_Globals();
    if (result)
        *result = 0;
    if (!path)
        return 1;
    if (g.runDepth == 0 && g.macroDepth == 0) {
        g.lastError = -1;
        g.steps = 0;
    }
    std::unique_ptr<BasInterp> s(new (std::nothrow) BasInterp);
    if (!s)
        return 1;
    s->w = w;
    s->originX = originX;
    s->originY = originY;
    s->relative = relative;
    s->debugMode = debug ? 1 : 0;
    for (int8_t& d : s->letterDefault)
        d = -1;
    Bas_ClearStopRequest();
    bool loaded = false;
    try {
        loaded = Bas_LoadText(s.get(), path);
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded) {
        Bas_ReportUnreadableMacro(w, path);
        return 1;
    }
    ++g.runDepth;
    runLoop(s.get());
    --g.runDepth;
    finishRun(s.get());
    if (result)
        *result = s->abort;
    if (!s->abort)
        g.firstCommand = 1;
    return 0;
}

int Bas_IsRunning()
{
    const BasGlobals& g = Bas_Globals();
    return g.runDepth > 0 || g.macroDepth > 0 ? 1 : 0;
}

int Bas_RunMacro(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY, int debug)
{
    BasGlobals& g = Bas_Globals();
    if (g.suspendShowing || !path)
        return 0;
    if (g.runDepth == 0 && g.macroDepth == 0) {
        g.lastError = -1;
        g.steps = 0;
    }
    ++g.macroDepth;
    Bas_PrepareRun(w, true);
    g.offsetX = 0;
    g.offsetY = 0;
    std::string next = path;
    bool loaded = true;
    int aborted = 0;
    while (!next.empty() && loaded && !Os_StopSignal()) {
        g.chained.clear();
        aborted = 0;
        loaded = Bas_RunFile(w, next.c_str(), relative, originX, originY, &aborted, debug) == 0;
        next = loaded ? g.chained : std::string();
    }
    g.chained.clear();
    if (!aborted) {
        endActiveCommand(w);
        if (w && w->command)
            w->command->done = 1;
    }
    Bas_PrepareRun(w, false);
    --g.macroDepth;
    return 0;
}
