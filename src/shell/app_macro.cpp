// The macro player's and recorder's registration with the shell and the command road.
#include "shell/app_macro.h"

#include "shell/app_dcode_queries.h"

#include "shell/app_macro_dialogs.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_version.h"
#include "dispatch/cmd_services.h"
#include "script/bas_run.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_record.h"

namespace {

// The shell's editor title service, read when a recording starts (it is registered with the road).
const char* editorTitle(Workspace* w)
{
    const AppShellServices& s = App_ShellServices();
    return s.editorTitle ? s.editorTitle(w) : "CAM Editor";
}

int queueMacroPlay(Workspace* w, const char* path) { return Mac_RequestPlay(w, path, 0, 0, 0); }

void freeMacroKeys(Workspace*)
{
    FKey_Clear();
    Mac_ClearMenuMacros();
}

int isMacroSuspended() { return Bas_SuspendBoxShowing(); }

// The Macro menu's greying: Record and Play while recording, Stop and Record Comment while not,
// all of them while a script waits in its suspend box.
int menuMacroRecording(Workspace*) { return Mac_IsRecording(); }
int menuMacroSuspended(Workspace*) { return Bas_SuspendBoxShowing(); }

template <typename T>
void fill(T*& entry, T* value)
{
    if (!entry)
        entry = value;
}

} // namespace

void App_RegisterMacroPlayer()
{
    Mac_RegisterCommands();
    App_RegisterDcodeQueries();
    App_RegisterStateQueries();
    App_RegisterDcodeUsageQueries();
    static const MacRecorderServices recorder {editorTitle, App_VersionText, App_BuildNumber, nullptr};
    Mac_SetRecorderServices(&recorder);
    App_RegisterMacroDialogs();

    AppShellServices s = App_ShellServices();
    fill(s.newMacroRequest, Mac_NewRequestSlot);
    fill(s.loadMacroAssignments, Mac_LoadAssignments);
    fill(s.queueMacroPlay, queueMacroPlay);
    fill(s.runMacroRequest, Mac_RunRequest);
    fill(s.stopMacroRecording, Mac_CloseRecording);
    fill(s.freeMacroKeys, freeMacroKeys);
    fill(s.freeMacroRequest, Mac_FreeRequestSlot);
    fill(s.isMacroSuspended, isMacroSuspended);
    App_SetShellServices(s);

    MenuStateQueries q = Menu_StateQueries();
    fill(q.macroRecording, menuMacroRecording);
    fill(q.macroSuspended, menuMacroSuspended);
    Menu_SetStateQueries(q);

    Cmd_Services().functionKeyMacro = Mac_FunctionKeyAssigned;
    Cmd_Services().playFunctionKeyMacro = Mac_PlayFunctionKey;
}
