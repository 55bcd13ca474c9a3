// The macro player's and recorder's registration with the shell and the command road.
#include "shell/app_macro.h"

#include "core/ws_blocks.h"
#include "model/font_rec.h"
#include "model/workspace.h"
#include "script/script_services.h"
#include "shell/app_dcode_queries.h"

#include "shell/app_macro_dialogs.h"
#include "shell/app_main.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_version.h"
#include "dispatch/cmd_services.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "shell/app_window.h"

namespace {

// The editor's title, read when a recording starts.
const char* editorTitle(Workspace* w) { return App_EditorTitle(w); }

int queueMacroPlay(Workspace* w, const char* path) { return Mac_RequestPlay(w, path, 0, 0, 0); }

void freeMacroKeys(Workspace*)
{
    FKey_Clear();
    Mac_ClearMenuMacros();
}

} // namespace

void App_RegisterMacroPlayer()
{
    Mac_RegisterCommands();
    App_RegisterDcodeQueries();
    App_RegisterStateQueries();
    App_RegisterDcodeUsageQueries();
    ScriptServices& script = Script_Services();
    script.editorTitle = editorTitle;
    script.versionText = App_VersionText;
    script.buildNumber = App_BuildNumber;
    script.pumpMessages = [](Workspace* w) { App_PumpMessages(w); };
    script.statementFailed = [](Workspace*, const char* line) { App_NoteBatchFailure(line); };
    script.currentFont = [](Workspace* w, std::string* file, std::string* name) {
        const FontRec* font = w && w->settings ? w->settings->textStyle.font : nullptr;
        if (!font)
            return 0;
        *file = font->fileName;
        *name = font->name;
        return 1;
    };
    App_RegisterMacroDialogs();

    AppShellServices& s = App_ShellServices();
    s.newMacroRequest = Mac_NewRequestSlot;
    s.loadMacroAssignments = Mac_LoadAssignments;
    s.queueMacroPlay = queueMacroPlay;
    s.runMacroRequest = Mac_RunRequest;
    s.stopMacroRecording = Mac_CloseRecording;
    s.freeMacroKeys = freeMacroKeys;
    s.freeMacroRequest = Mac_FreeRequestSlot;

    Cmd_Services().functionKeyMacro = Mac_FunctionKeyAssigned;
    Cmd_Services().playFunctionKeyMacro = Mac_PlayFunctionKey;
}
