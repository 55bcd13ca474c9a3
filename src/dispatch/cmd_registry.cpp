// The registry of handlers over the constant routing tables, the three dispatchers, the stand-in
// reports of routed cases whose handlers are not registered yet, and the retired-statement warning.
//
// A dispatch is an array lookup by id (number), the data form of one switch: no name is ever
// looked up on the way, except for the four operations that zero their undeclared arguments and
// for the texts of warnings and reports.
#include "dispatch/cmd_registry.h"

#include <array>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/internal/cmd_shell.h"
#include "dispatch/internal/cmd_tables.h"
#include "dispatch/mac_tokens.h"
#include "dispatch/units_display.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgRetired = 343;
constexpr int kMsgNotBuilt = 930;
constexpr int kMsgCommandOwners = 931;

constexpr int kOpCount = kOpLast - kOpFirst + 1;
constexpr int kRetiredNameMax = 255;

// The handlers are kept by the route's place in its table, not by id: the routed ids are a
// quarter of the id range, and every page of the record is written at the start's registration.
struct Registry {
    std::array<int16_t, kCmdIdLimit> commandIndex {};
    std::array<int16_t, kOpCount> opIndex {};
    std::array<CmdInteractiveFn, cmd_tables::kCommandRouteCount> interactive {};
    std::array<CmdImmediateFn, cmd_tables::kCommandRouteCount> immediate {};
    std::array<CmdOpFn, cmd_tables::kOpRouteCount> ops {};
    std::array<bool, cmd_tables::kOpRouteCount> ownAnswer {}; // the answer is not the operation's success

    Registry()
    {
        commandIndex.fill(-1);
        opIndex.fill(-1);
        for (int i = 0; i < cmd_tables::kCommandRouteCount; ++i)
            commandIndex[static_cast<size_t>(cmd_tables::kCommandRoutes[i].id)] = static_cast<int16_t>(i);
        for (int i = 0; i < cmd_tables::kOpRouteCount; ++i)
            opIndex[static_cast<size_t>(cmd_tables::kOpRoutes[i].op - kOpFirst)] = static_cast<int16_t>(i);
    }
};

size_t slotOf(const CmdRoute* route) { return static_cast<size_t>(route - cmd_tables::kCommandRoutes); }
size_t slotOf(const OpRoute* route) { return static_cast<size_t>(route - cmd_tables::kOpRoutes); }

Registry& reg()
{
    // Process-wide: the command and operation registry of the program.
    static Registry registry;
    return registry;
}

// Process-wide: the registry's own handlers are put in once per program.
bool g_shellRegistered = false;
// Process-wide: counts the stand-in reports of the whole run.
int g_notImplemented = 0;
// Process-wide: the operation whose handler runs now (the innermost), for the reports of what it
// lacks; 0 outside every operation.
int32_t g_runningOp = 0;

// The handlers this module owns are in place before any dispatch or registration looks.
void ensureShellHandlers()
{
    if (g_shellRegistered)
        return;
    g_shellRegistered = true;
    cmd_shell::RegisterHandlers();
    Cmd_UnitsRegisterOperations();
}

const CmdRoute* routeOf(int32_t id, uint8_t dispatcher)
{
    const CmdRoute* route = Cmd_CommandRoute(id);
    return route && route->dispatcher == dispatcher ? route : nullptr;
}

void reportCommand(const CmdRoute& route)
{
    ++g_notImplemented;
    Cmd_ReportNotBuilt(route.id, route.owner);
}

// The user reads that the statement is not available; which subsystem would bring it goes to
// standard error for whoever builds the program.
void tellOpNotAvailable(int32_t op)
{
    int32_t token = Mac_TokenOfOp(op);
    if (token)
        Msg_ReportMessage(kSevWarning, kMsgNotBuilt, 2, Mac_TokenName(token));
    else
        Msg_ReportMessage(kSevWarning, kMsgNotBuilt, 3, op);
}

void reportOp(const OpRoute& route)
{
    ++g_notImplemented;
    char detail[160];
    Str_Format(detail, sizeof detail, "operation %d (%s) comes with %s", int(route.op),
               Mac_TokenName(Mac_TokenOfOp(route.op)), Msg_GetText(kMsgCommandOwners, route.owner));
    Svc_StandIn(detail);
    tellOpNotAvailable(route.op);
}

// Runs the handler with the operation marked as running (also when the handler unwinds).
uint8_t runHandler(CmdOpFn fn, Workspace* w, const CmdOpCall& call)
{
    struct Mark {
        int32_t outer = g_runningOp;
        ~Mark() { g_runningOp = outer; }
    } mark;
    g_runningOp = call.op;
    return fn(w, call);
}

// The net extraction reads a3 to a5 whatever its statement declared; what was not declared is 0.
void zeroUndeclared(CmdOpCall* call)
{
    const char* format = Mac_TokenArgFormat(Mac_TokenOfOp(call->op));
    for (int i = 0; i < 5; ++i) {
        if (format[i] == '0')
            call->a[i] = 0;
    }
}

int32_t* commandDone(Workspace* w) { return w && w->command ? &w->command->done : nullptr; }

} // namespace

int Cmd_RegisterInteractive(int32_t id, CmdInteractiveFn fn)
{
    ensureShellHandlers();
    const CmdRoute* route = routeOf(id, kCmdInteractive);
    if (!route)
        return 0;
    reg().interactive[slotOf(route)] = fn;
    return 1;
}

int Cmd_RegisterImmediate(int32_t id, CmdImmediateFn fn)
{
    ensureShellHandlers();
    const CmdRoute* route = routeOf(id, kCmdImmediate);
    if (!route)
        return 0;
    reg().immediate[slotOf(route)] = fn;
    return 1;
}

int Cmd_RegisterOp(int32_t op, CmdOpFn fn)
{
    ensureShellHandlers();
    const OpRoute* route = Cmd_OpRoute(op);
    if (!route)
        return 0;
    reg().ops[slotOf(route)] = fn;
    reg().ownAnswer[slotOf(route)] = false;
    return 1;
}

int Cmd_RegisterOpOwnAnswer(int32_t op, CmdOpFn fn)
{
    if (!Cmd_RegisterOp(op, fn))
        return 0;
    reg().ownAnswer[slotOf(Cmd_OpRoute(op))] = fn != nullptr;
    return 1;
}

void Cmd_ResetHandlers()
{
    reg().interactive.fill(nullptr);
    reg().immediate.fill(nullptr);
    reg().ops.fill(nullptr);
    reg().ownAnswer.fill(false);
    g_shellRegistered = false;
    ensureShellHandlers();
}

int32_t Cmd_DispatchInteractive(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    ensureShellHandlers();
    if (!w || !w->command)
        return 0;
    const CmdRoute* route = routeOf(w->command->commandId, kCmdInteractive);
    if (!route)
        return 0;
    if (route->caseKind == kCaseNothing)
        return 1;
    if (CmdInteractiveFn fn = reg().interactive[slotOf(route)]) {
        fn(w, x, y, event, *route);
        return 1;
    }
    // The stand-in takes the start event only: it reports and leaves the command finished.
    if (event == kCmdEventStart) {
        reportCommand(*route);
        *commandDone(w) = 1;
    }
    return 1;
}

int32_t Cmd_DispatchImmediate(Workspace* w, int32_t x, int32_t y)
{
    ensureShellHandlers();
    if (!w || !w->command)
        return 0;
    const CmdRoute* route = routeOf(w->command->commandId, kCmdImmediate);
    if (!route || route->caseKind == kCaseNothing)
        return 0;
    if (CmdImmediateFn fn = reg().immediate[slotOf(route)])
        return fn(w, x, y, *route);
    reportCommand(*route);
    *commandDone(w) = 1;
    return 0;
}

uint8_t Cmd_DispatchOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       const char* text)
{
    // An operation reads the settings file once, however often it asks for a setting.
    PrefHold settings;
    ensureShellHandlers();
    const OpRoute* route = Cmd_OpRoute(op);
    if (!route || route->caseKind == kCaseNothing)
        return 0;
    if (route->caseKind == kCaseRetired)
        return static_cast<uint8_t>(Cmd_ShowRetired(w, Mac_TokenName(Mac_TokenOfOp(op))));
    if (route->caseKind == kCaseUnderConstruction) {
        Ui_SystemMessageBox(nullptr, "This feature is under construction.", "Info", kMbOk | kMbTaskModal);
        return 0;
    }
    CmdOpCall call {op, {a1, a2, a3, a4, a5}, text, route->constant};
    if (route->flags & kOpZeroUndeclared)
        zeroUndeclared(&call);
    if (CmdOpFn fn = reg().ops[slotOf(route)])
        return runHandler(fn, w, call);
    reportOp(*route);
    return 0;
}

int Cmd_ShowRetired(Workspace* w, const char* statement)
{
    char name[kRetiredNameMax + 1];
    Str_CopyN(name, statement ? statement : "", sizeof name);
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgRetired, 4), static_cast<const char*>(name));
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    return Ui_SystemMessageBox(owner, text, Msg_GetText(kMsgRetired, 3), kMbOk | kMbIconExclamation | kMbTaskModal);
}

const CmdRoute* Cmd_CommandRoute(int32_t id)
{
    if (id < 0 || id >= kCmdIdLimit)
        return nullptr;
    int16_t index = reg().commandIndex[static_cast<size_t>(id)];
    return index < 0 ? nullptr : &cmd_tables::kCommandRoutes[index];
}

const OpRoute* Cmd_OpRoute(int32_t op)
{
    if (op < kOpFirst || op > kOpLast)
        return nullptr;
    int16_t index = reg().opIndex[static_cast<size_t>(op - kOpFirst)];
    return index < 0 ? nullptr : &cmd_tables::kOpRoutes[index];
}

int Cmd_CommandRouteCount() { return cmd_tables::kCommandRouteCount; }

const CmdRoute* Cmd_CommandRouteAt(int index)
{
    return index >= 0 && index < cmd_tables::kCommandRouteCount ? &cmd_tables::kCommandRoutes[index] : nullptr;
}

int Cmd_OpRouteCount() { return cmd_tables::kOpRouteCount; }

const OpRoute* Cmd_OpRouteAt(int index)
{
    return index >= 0 && index < cmd_tables::kOpRouteCount ? &cmd_tables::kOpRoutes[index] : nullptr;
}

void Cmd_MenuLabelOfCommand(int32_t id, char* out, int size)
{
    if (!out || size <= 0)
        return;
    const char* path = Cmd_MacMenuPathOfCommand(id);
    const char* item = std::strchr(path, '|'); // the editor's menu comes first
    if (!item || !item[1]) {
        Str_CopyN(out, Msg_GetText(kMsgNotBuilt, 4), size);
        return;
    }
    std::string label;
    for (const char* c = item + 1; *c; ++c) {
        if (*c == '|')
            label += " > ";
        else if (*c != '&')
            label += *c;
    }
    Str_CopyN(out, label.c_str(), size);
}

void Cmd_ReportNotBuilt(int32_t id, int owner)
{
    const char* token = Mac_TokenName(Mac_TokenOfCommand(id));
    char detail[160];
    Str_Format(detail, sizeof detail, "command %d (%s) comes with %s", int(id), token[0] ? token : "-",
               Msg_GetText(kMsgCommandOwners, owner));
    Svc_StandIn(detail);
    char label[128];
    Cmd_MenuLabelOfCommand(id, label, sizeof label);
    Msg_ReportMessage(kSevWarning, kMsgNotBuilt, 1, label);
}

int Cmd_CommandImplemented(int32_t id)
{
    ensureShellHandlers();
    const CmdRoute* route = Cmd_CommandRoute(id);
    if (!route)
        return 0;
    if (route->caseKind != kCaseHandler)
        return 1;
    const size_t slot = slotOf(route);
    return route->dispatcher == kCmdInteractive ? reg().interactive[slot] != nullptr
                                                : reg().immediate[slot] != nullptr;
}

int Cmd_OpImplemented(int32_t op)
{
    ensureShellHandlers();
    const OpRoute* route = Cmd_OpRoute(op);
    if (!route)
        return 0;
    return route->caseKind != kCaseHandler || reg().ops[slotOf(route)] != nullptr;
}

void Cmd_ReportMissingPart(const char* what)
{
    ++g_notImplemented;
    Svc_StandIn(what ? what : "");
    if (g_runningOp)
        tellOpNotAvailable(g_runningOp);
    else
        Msg_ReportMessage(kSevWarning, kMsgNotBuilt, 1, Msg_GetText(kMsgNotBuilt, 4));
}

int Cmd_OpAnswerIsOutcome(int32_t op)
{
    ensureShellHandlers();
    const OpRoute* route = Cmd_OpRoute(op);
    if (!route || (route->caseKind != kCaseHandler && route->caseKind != kCaseUnderConstruction))
        return 0;
    return reg().ownAnswer[slotOf(route)] ? 0 : 1;
}

int Cmd_NotImplementedCount() { return g_notImplemented; }

void Cmd_ResetNotImplementedCount() { g_notImplemented = 0; }
