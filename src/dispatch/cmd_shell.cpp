// The immediate commands whose whole work is a call into the road itself, an operation, a switch of
// the command block or a help request.
#include "dispatch/internal/cmd_shell.h"

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"

namespace {

// The ids below must match the command numbers in the route table, because RegisterHandlers ties
// the handlers to them.
constexpr int32_t kCmdSaveDefaults = 165;
constexpr int32_t kCmdChangeDrill = 357;
// The absolute and relative modes exclude each other and share the handler macroMode, which tells
// them apart by the route's argument and not by the id.
constexpr int32_t kCmdMacroAbsolute = 806;
constexpr int32_t kCmdMacroRelative = 807;
constexpr int32_t kCmdRecordSettings = 808;
constexpr int32_t kCmdClearMarkers = 810;
constexpr int32_t kCmdMacroDebug = 821;
constexpr int32_t kCmdHelpContents = 900;
constexpr int32_t kCmdHelpSearch = 902;
constexpr int32_t kCmdReadMe = 909;
// These share one handler. The help page shown comes from the arg1 of each command's route, so a
// further topic needs its id here and a route with its help id.
constexpr int32_t kHelpTopicCommands[] = {905, 907, 908, 926};
// Operation numbers, unlike the command ids above: they go to Cmd_RunOp and are not registered
// here.
constexpr int32_t kOpSaveDefaults = 10191;
constexpr int32_t kOpClearMarkers = 10519;

// Sets or clears the check mark of one menu item through the services table. With the default
// service nothing happens, so the handlers work without a menu.
void setMenuCheck(Workspace* w, int32_t id, int checked)
{
    Cmd_Services().setMenuCheck(w, id, checked);
}

// Only marks the command as finished. The router looks at the flag after the message and then
// finishes the command or resumes the suspended one, so the handler must not do that itself.
void setDone(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
}

// Passes the work to the operation, which takes no arguments here: five zeros and no text. Going
// through Cmd_RunOp also lets the macro journal record it.
int32_t saveDefaults(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Cmd_RunOp(w, kOpSaveDefaults, 0, 0, 0, 0, 0, nullptr);
}

// The command keeps its id and handler so that menus and old macros that name it still get an
// answer; the text is the macro name of the retired command.
int32_t changeDrill(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Cmd_ShowRetired(w, "change_drill@"); }

// Works like saveDefaults: the command is only a menu entry to an operation without arguments, and
// the result is that of the operation.
int32_t clearMarkers(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Cmd_RunOp(w, kOpClearMarkers, 0, 0, 0, 0, 0, nullptr);
}

// 806 absolute (arg1 0) and 807 relative (arg1 1) function-key macros, with their two checks.
int32_t macroMode(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    // Without a command block there is nowhere to keep the mode, so the checks are left alone too
    // and 0 is returned.
    if (!w || !w->command)
        return 0;
    // The route's argument is stored as it is. Command 806 brings 0, so function keys do not start
    // a command, 806 gets the check and 807 loses it; command 807 brings 1 and does the reverse.
    w->command->fkeyStartsCommand = route.arg1;
    // Both items are written on each call, so exactly one of them is checked afterwards, whatever
    // they showed before.
    setMenuCheck(w, kCmdMacroAbsolute, route.arg1 == 0);
    setMenuCheck(w, kCmdMacroRelative, route.arg1 != 0);
    return 1;
}

// Flips a switch on each call, so starting the command twice restores the earlier state.
int32_t recordSettings(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w || !w->command)
        return 0;
    // The switch is changed first, and the menu check then shows the new value, so the two stay in
    // step.
    w->command->macroSwitch808 = !w->command->macroSwitch808;
    setMenuCheck(w, kCmdRecordSettings, w->command->macroSwitch808);
    return 1;
}

// Flips its switch like recordSettings but sets no menu check.
int32_t macroDebug(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w || !w->command)
        return 0;
    w->command->macroSwitch821 = !w->command->macroSwitch821;
    return 1;
}

// Opens the contents page and reports success whatever the viewer does. The done flag is not
// touched here.
int32_t helpContents(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    App_HelpContents(w);
    return 1;
}

// While a transparent command runs over a suspended one, the help is the suspended command's.
int32_t helpSearch(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // A result of 0 means that nothing is suspended, and the user then gets the general search.
    if (int32_t suspended = Cmd_SuspendedId(w))
        App_HelpForId(w, suspended);
    else
        App_HelpSearch(w);
    // Set after the help call, since finishing may bring the suspended command back and its id is
    // needed above.
    setDone(w);
    return 1;
}

// Shows the page whose help id stands in the route, so one handler serves several commands. It
// marks itself done like helpSearch.
int32_t helpTopic(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    App_HelpForId(w, route.arg1);
    setDone(w);
    return 1;
}

// Needs no workspace: it opens the text file named by the preferences in the editor and returns
// that call's result.
int32_t readMe(Workspace*, int32_t, int32_t, const CmdRoute&) { return App_EditTextFile(Pref_ReadMe()); }

} // namespace

namespace cmd_shell {

// Ties fourteen command ids to their handlers: ten one by one and four through the topic list. It
// has to run before the first of these commands is started.
void RegisterHandlers()
{
    Cmd_RegisterImmediate(kCmdSaveDefaults, saveDefaults);
    Cmd_RegisterImmediate(kCmdChangeDrill, changeDrill);
    Cmd_RegisterImmediate(kCmdClearMarkers, clearMarkers);
    Cmd_RegisterImmediate(kCmdMacroAbsolute, macroMode);
    Cmd_RegisterImmediate(kCmdMacroRelative, macroMode);
    Cmd_RegisterImmediate(kCmdRecordSettings, recordSettings);
    Cmd_RegisterImmediate(kCmdMacroDebug, macroDebug);
    Cmd_RegisterImmediate(kCmdHelpContents, helpContents);
    Cmd_RegisterImmediate(kCmdHelpSearch, helpSearch);
    Cmd_RegisterImmediate(kCmdReadMe, readMe);
    // The loop gives the same function to each topic id; which page appears is decided by the
    // route when the command runs.
    for (int32_t id : kHelpTopicCommands)
        Cmd_RegisterImmediate(id, helpTopic);
}

} // namespace cmd_shell
