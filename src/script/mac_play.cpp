// The request slot, play requests and the recent macros.
#include "script/mac_play.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "core/ws_records.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/script_services.h"

// Keeps one pending macro request per workspace and plays it later, when a posted command comes
// back. Mac_RequestPlay enters the path in the recent list, fills the slot's data block, sets the
// command and posts; Mac_RunRequest then hands the block to Mac_PlayRequest and sets the command
// back to 0. Mac_NewRequestSlot has to run first, since the functions that store, run or free a
// request do nothing without a slot. The data pointer and its size belong together and change
// together. The recent list is shared by all workspaces, while the slot is not.
struct MacroRequest {
    int32_t command = 0;
    int size = 0;
    void* data = nullptr;
};

namespace {

// The record when made, else null.
MacroRequest* requestOf(const Workspace* w) { return WsRecordIfMade<MacroRequest>(w, kWsSlotMacroRequest); }

std::vector<std::string>& recents()
{
    // Process-wide: the recent macros of the whole run.
    static std::vector<std::string> list;
    return list;
}


} // namespace

int Mac_NewRequestSlot(Workspace* w)
{
    if (!w)
        return 0;
    // An earlier slot goes with its data, so a second call starts afresh and leaks nothing.
    Mac_FreeRequestSlot(w);
    Core_SetRecord(w, kWsSlotMacroRequest, new (std::nothrow) MacroRequest, nullptr);
    return requestOf(w) ? 1 : 0;
}

void Mac_FreeRequestSlot(Workspace* w)
{
    if (!requestOf(w))
        return;
    // The data is reached through the slot, so it has to be freed before the slot is deleted.
    Mac_FreeRequestData(w);
    delete requestOf(w);
    Core_TakeRecord(w, kWsSlotMacroRequest);
}

void* Mac_AllocRequestData(Workspace* w, int size)
{
    if (!requestOf(w))
        return nullptr;
    // The old data goes even when the new size is refused below, so a call with size 0 leaves the
    // slot empty.
    Mac_FreeRequestData(w);
    if (size <= 0)
        return nullptr;
    void* data = Mem_Alloc(size);
    if (!data)
        return nullptr;
    std::memset(data, 0, static_cast<size_t>(size));
    requestOf(w)->data = data;
    requestOf(w)->size = size;
    return data;
}

void Mac_FreeRequestData(Workspace* w)
{
    if (!requestOf(w))
        return;
    // Mem_Free wants the size as well, which is why the slot keeps it beside the pointer.
    if (requestOf(w)->data)
        Mem_Free(requestOf(w)->data, requestOf(w)->size);
    requestOf(w)->data = nullptr;
    requestOf(w)->size = 0;
}

void Mac_SetRequestCommand(Workspace* w, int32_t command)
{
    if (requestOf(w) && command >= 0)
        requestOf(w)->command = command;
}

int32_t Mac_RequestCommand(const Workspace* w) { return requestOf(w) ? requestOf(w)->command : 0; }

int Mac_PostRequest(Workspace* w)
{
    UiWindow* main = w && w->window ? w->window->mainWindow : nullptr;
    if (!main)
        return 0;
    // A 1 means only that the message was queued; the macro has not run yet.
    return Ui_PostMessage(main, kWmCommand, static_cast<UiWParam>(kMacPlayRequestCommand), 0) ? 1 : 0;
}

void Mac_RunRequest(Workspace* w)
{
    if (!requestOf(w))
        return;
    if (requestOf(w)->command == kMacCmdPlay)
        Mac_PlayRequest(w);
    else
        Mac_FreeRequestData(w);
    requestOf(w)->command = 0;
}

int Mac_RequestPlay(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY)
{
    if (!w || !path || !path[0] || !requestOf(w))
        return 0;
    // The path may be an entry of a recent list that the lists below rewrite.
    char own[kMacPlayPathSize];
    Str_CopyN(own, path, sizeof own);
    path = own;
    // Listed before the request is stored, so the path stays among the recent macros even if a
    // later step returns 0.
    Mac_AddRecentMacro(path);
    Script_Services().recentMacroAdded(w, path);
    // The allocation frees the data of a request still waiting; this is how a newer request
    // replaces it.
    auto* request = static_cast<MacroPlayRequest*>(Mac_AllocRequestData(w, sizeof(MacroPlayRequest)));
    if (!request)
        return 0;
    Str_CopyN(request->path, path, sizeof request->path);
    request->originX = originX;
    request->originY = originY;
    request->relative = relative;
    Mac_SetRequestCommand(w, kMacCmdPlay);
    return Mac_PostRequest(w);
}

void Mac_PlayRequest(Workspace* w)
{
    if (!requestOf(w))
        return;
    const auto* request = static_cast<const MacroPlayRequest*>(requestOf(w)->data);
    // The size is checked before the block is read as a play request; a block of another size is
    // freed without being played.
    if (request && requestOf(w)->size == static_cast<int>(sizeof(MacroPlayRequest))) {
        // Bas_RunMacro gets a path inside this copy, which stays valid if the slot's data is freed
        // or replaced while the macro runs.
        MacroPlayRequest copy = *request;
        copy.path[sizeof copy.path - 1] = '\0';
        int debug = w->command && w->command->macroSwitch821 ? 1 : 0;
        Bas_RunMacro(w, copy.path, copy.relative, copy.originX, copy.originY, debug);
    }
    Mac_FreeRequestData(w);
}

void Mac_AddRecentMacro(const char* path)
{
    if (!path || !path[0])
        return;
    std::string fresh = path; // the path may be one of the list's own entries
    std::vector<std::string>& list = recents();
    // An entry occurs at most once, so the search can stop at the first match. With A B C D E
    // listed, playing C gives C A B D E, and playing a new F gives F A B C D, with E cut off by
    // the resize.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == fresh) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
    list.insert(list.begin(), std::move(fresh));
    if (list.size() > static_cast<size_t>(kMacRecentCount))
        list.resize(kMacRecentCount);
}

// The pointer leads into the list's own string, so it holds only until the list next changes; copy
// the text to keep it longer.
const char* Mac_RecentMacro(int index)
{
    const std::vector<std::string>& list = recents();
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].c_str() : "";
}

void Mac_ClearRecentMacros() { recents().clear(); }

