// The Macro menu's commands on the command road, and the script's command dispatch bound to it.
//
// Play state (program-wide): the macro chosen by the running play command, waiting for its origin
// point while relative mode is on.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "script/internal/mac_run_state.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_query.h"
#include "script/mac_record.h"
#include "script/script_services.h"

namespace {

// Carries out the Macro menu: recording, stopping, commenting, editing and playing. Recording,
// stopping, commenting and editing finish in one call, while playEvent is called once per event
// and keeps the chosen path in the workspace's run record between calls. A play command requests
// its macro at once, or in relative mode waits for a point event to give the origin.
// Mac_RegisterCommands ties the handlers to their ids and must run before these commands can be
// dispatched.
constexpr int kMissingCaptionModule = 2;
constexpr int kMissingCaptionNumber = 13;
// The comment box's text: room for many lines of a comment.
constexpr size_t kMacCommentBoxSize = 8192;

void setDone(Workspace* w, int done)
{
    if (w && w->command)
        w->command->done = done;
}

// The same flag makes Mac_RunFunctionKey play relative to the first point.
bool relativeMode(const Workspace* w) { return w && w->command && w->command->fkeyStartsCommand; }

void setMenuItem(Workspace* w, int32_t id, int enabled)
{
    Cmd_Services().setMenuItemEnabled(w, id, enabled);
}

void cursor(Workspace* w, bool shown)
{
    if (shown)
        Cmd_Services().showCursor(w);
    else
        Cmd_Services().hideCursor(w);
}

// A cancelled box and an empty name both give false, and *path is then left unchanged.
bool chooseFile(Workspace* w, int save, std::string* path)
{
    char chosen[kPathMax] = "";
    if (!Script_Services().chooseMacroFile(w, save, chosen, sizeof chosen) || !chosen[0])
        return false;
    *path = chosen;
    return true;
}

void rubberBand(Workspace* w, bool arm, int32_t x, int32_t y)
{
    // The flag in the record and the band on screen change together here; the band is still
    // updated when there is no record.
    if (MacRunState* s = Mac_RunState(w))
        s->playArmed = arm;
    Script_Services().originRubberBand(w, arm ? 1 : 0, x, y);
}

bool askComment(Workspace* w, std::string* text)
{
    // Filled with zeros and copied back as a C string, so the result ends at the first zero and
    // not at all 8192 characters.
    std::string buffer(kMacCommentBoxSize, '\0');
    if (!Script_Services().commentBox(w, buffer.data(), static_cast<int>(buffer.size())))
        return false;
    *text = buffer.c_str();
    return true;
}

// More...: every menu macro's text in a list with the seventh selected.
bool chooseMenuMacro(Workspace* w, std::string* path)
{
    std::vector<const char*> texts;
    for (int i = 0; i < Mac_MenuMacroCount(); ++i)
        texts.push_back(Mac_MenuMacroText(i));
    // Index 6 is the first macro without a menu item of its own, as the items cover 0 to 5. The
    // texts point into the live list, which must not change while the box uses them.
    int chosen = Script_Services().chooseFromList(w, texts.data(), static_cast<int>(texts.size()), kMacMenuMacroItems);
    if (chosen < 0 || chosen >= Mac_MenuMacroCount())
        return false;
    *path = Mac_MenuMacroPath(chosen);
    return !path->empty();
}

void missingFile(Workspace* w, const std::string& path)
{
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, path.c_str(), Msg_GetText(kMissingCaptionModule, kMissingCaptionNumber), kMbOk);
}

// The macro a play command starts with; false ends the command.
bool startPath(Workspace* w, int32_t id, int arg, std::string* path)
{
    // Play asks for its file before the recording test, so that test holds back only the recent
    // and menu macros.
    if (id == kMacCmdPlay)
        return chooseFile(w, 0, path);
    if (Mac_IsRecording())
        return false;
    // The recent ids are consecutive, so the difference is an index from 0 to 4.
    if (id >= kMacCmdRecent1 && id <= kMacCmdRecent5)
        *path = Mac_RecentMacro(id - kMacCmdRecent1);
    else if (id == kMacCmdMenuMacroMore)
        return chooseMenuMacro(w, path);
    else
        *path = Mac_MenuMacroPath(arg);
    // An index outside the menu list gives an empty path, which ends here like a missing file.
    if (path->empty() || !Path_Exists(path->c_str())) {
        missingFile(w, *path);
        return false;
    }
    return true;
}

void playEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    // Leaving before the cursor is hidden keeps the hide and show calls paired.
    MacRunState* s = Mac_RunState(w);
    if (!s)
        return;
    // A reference into the record, so the path chosen at event 0 is still there when the point
    // event arrives.
    std::string& path = s->playPath;
    cursor(w, false);
    switch (event) {
    case 0:
        setDone(w, 0);
        // Clears the path of the previous play, so a start that chooses nothing cannot leave it
        // for a later point event.
        path.clear();
        if (!startPath(w, route.id, route.arg1, &path))
            setDone(w, 1);
        else if (relativeMode(w))
            rubberBand(w, true, x, y);
        else
            Mac_RequestPlay(w, path.c_str(), 0, x, y);
        break;
    // The point becomes the macro's origin. Outside relative mode event 0 has already requested
    // the play, so nothing is requested twice.
    case 1:
        rubberBand(w, false, x, y);
        if (relativeMode(w) && !path.empty())
            Mac_RequestPlay(w, path.c_str(), 1, x, y);
        break;
    // Ends the command without playing; the path stays in the record until the next event 0.
    case 3:
    case 4:
        rubberBand(w, false, x, y);
        setDone(w, 1);
        break;
    case 6:
        rubberBand(w, true, x, y);
        break;
    default:
        break;
    }
    cursor(w, true);
}

int32_t recordCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // The items are switched before the file box opens, so Record is already disabled while it is
    // up; a cancelled box switches both back.
    setMenuItem(w, kMacCmdStop, 1);
    setMenuItem(w, kMacCmdRecord, 0);
    cursor(w, false);
    std::string path;
    if (chooseFile(w, 1, &path)) {
        Mac_OpenStopWindow(w);
        Mac_OpenRecording(w, path.c_str());
    } else {
        setMenuItem(w, kMacCmdRecord, 1);
        setMenuItem(w, kMacCmdStop, 0);
    }
    App_FocusMain(w);
    setDone(w, 1);
    cursor(w, true);
    return 1;
}

int32_t stopCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Mac_CloseRecording(w);
    setDone(w, 1);
    return 1;
}

int32_t recordCommentCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    cursor(w, false);
    std::string text;
    // Cancelling records nothing, but the command still counts as done.
    if (askComment(w, &text))
        Mac_RecordCommentText(w, text);
    setDone(w, 1);
    cursor(w, true);
    return 1;
}

int32_t editCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    std::string path;
    if (chooseFile(w, 0, &path)) {
        // A name without any '.' gets one at its end: "macro1" becomes "macro1.", while
        // "macro1.mac" is unchanged.
        if (path.find('.') == std::string::npos)
            path += '.';
        App_EditTextFile(path.c_str());
    }
    setDone(w, 1);
    return 1;
}

} // namespace

void Mac_RegisterCommands()
{
    Mac_InstallRecorder();
    Mac_RegisterQueryContextOps();
    Cmd_RegisterImmediate(kMacCmdRecord, recordCommand);
    Cmd_RegisterImmediate(kMacCmdStop, stopCommand);
    Cmd_RegisterImmediate(kMacCmdRecordComment, recordCommentCommand);
    Cmd_RegisterImmediate(kMacCmdEdit, editCommand);
    Cmd_RegisterInteractive(kMacCmdPlay, playEvent);
    // Covers the numbered items and More... in one run, so their ids must stay consecutive with
    // More... last. startPath later tells them apart by id.
    for (int32_t id = kMacCmdMenuMacro1; id <= kMacCmdMenuMacroMore; ++id)
        Cmd_RegisterInteractive(id, playEvent);
    for (int32_t id = kMacCmdRecent1; id <= kMacCmdRecent5; ++id)
        Cmd_RegisterInteractive(id, playEvent);
}
