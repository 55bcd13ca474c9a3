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
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"

struct MacroRequest {
    int32_t command = 0;
    int size = 0;
    void* data = nullptr;
};

namespace {

std::vector<std::string>& recents()
{
    // Process-wide: the recent macros of the whole run.
    static std::vector<std::string> list;
    return list;
}

MacPlayServices g_services {};

} // namespace

int Mac_NewRequestSlot(Workspace* w)
{
    if (!w)
        return 0;
    Mac_FreeRequestSlot(w);
    w->macroRequest = new (std::nothrow) MacroRequest;
    return w->macroRequest ? 1 : 0;
}

void Mac_FreeRequestSlot(Workspace* w)
{
    if (!w || !w->macroRequest)
        return;
    Mac_FreeRequestData(w);
    delete w->macroRequest;
    w->macroRequest = nullptr;
}

void* Mac_AllocRequestData(Workspace* w, int size)
{
    if (!w || !w->macroRequest)
        return nullptr;
    Mac_FreeRequestData(w);
    if (size <= 0)
        return nullptr;
    void* data = Mem_Alloc(size);
    if (!data)
        return nullptr;
    std::memset(data, 0, static_cast<size_t>(size));
    w->macroRequest->data = data;
    w->macroRequest->size = size;
    return data;
}

void Mac_FreeRequestData(Workspace* w)
{
    if (!w || !w->macroRequest)
        return;
    if (w->macroRequest->data)
        Mem_Free(w->macroRequest->data, w->macroRequest->size);
    w->macroRequest->data = nullptr;
    w->macroRequest->size = 0;
}

void Mac_SetRequestCommand(Workspace* w, int32_t command)
{
    if (w && w->macroRequest && command >= 0)
        w->macroRequest->command = command;
}

int32_t Mac_RequestCommand(const Workspace* w) { return w && w->macroRequest ? w->macroRequest->command : 0; }

int Mac_PostRequest(Workspace* w)
{
    UiWindow* main = w && w->window ? w->window->mainWindow : nullptr;
    if (!main)
        return 0;
    return Ui_PostMessage(main, kWmCommand, static_cast<UiWParam>(kMacPlayRequestCommand), 0) ? 1 : 0;
}

void Mac_RunRequest(Workspace* w)
{
    if (!w || !w->macroRequest)
        return;
    if (w->macroRequest->command == kMacCmdPlay)
        Mac_PlayRequest(w);
    else
        Mac_FreeRequestData(w);
    w->macroRequest->command = 0;
}

int Mac_RequestPlay(Workspace* w, const char* path, int relative, int32_t originX, int32_t originY)
{
    if (!w || !path || !path[0] || !w->macroRequest)
        return 0;
    // The path may be an entry of a recent list that the lists below rewrite.
    char own[kMacPlayPathSize];
    Str_CopyN(own, path, sizeof own);
    path = own;
    Mac_AddRecentMacro(path);
    if (g_services.recentMacroAdded)
        g_services.recentMacroAdded(w, path);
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
    if (!w || !w->macroRequest)
        return;
    const auto* request = static_cast<const MacroPlayRequest*>(w->macroRequest->data);
    if (request && w->macroRequest->size == static_cast<int>(sizeof(MacroPlayRequest))) {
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

const char* Mac_RecentMacro(int index)
{
    const std::vector<std::string>& list = recents();
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].c_str() : "";
}

void Mac_ClearRecentMacros() { recents().clear(); }

void Mac_SetPlayServices(const MacPlayServices* services) { g_services = services ? *services : MacPlayServices {}; }

const MacPlayServices& Mac_PlayServices() { return g_services; }
