// The modeless registry: registration, the main loop's offer, the deferred close and the raise.
#include "dialogs/dlg_modeless.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"

namespace {

// Keeps the process-wide list of open modeless dialogs and closes them without pulling a window
// away from under its own procedure. Creation puts a dialog at the front of the list, and the main
// loop offers messages along that list until one dialog takes them. A closing dialog posts a
// command to the main window, and handling it ends in Ui_DestroyModeless, which needs the entry to
// be there still. The list holds plain window pointers and does not own the windows, so an entry
// can outlive its window until it is unregistered.
struct Entry {
    UiWindow* window;
    UiDlgProc proc;
    std::string name;
};

// Newest first; the main loop offers every message to them.
// Process-wide: the modeless dialogs of the program's one window system.
std::vector<Entry> g_entries;

UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// The slots the deferred close empties, in the order they are tested.
void emptySlot(Workspace* w, UiWindow* window)
{
    if (!w || !w->window)
        return;
    // The array holds the addresses of the block's fields, so clearing through it changes the
    // block itself. The search stops at the first match, and a window held in none of these fields
    // leaves the block as it was.
    WsWindowBlock* b = w->window;
    UiWindow** slots[] = {&b->pannerWindow, &b->toolBar, &b->statusBar, &b->progressMeter,
                          &b->infoBox,      &b->layerBar, &b->printAbort};
    for (UiWindow** slot : slots) {
        if (*slot == window) {
            *slot = nullptr;
            return;
        }
    }
}

void raise(UiWindow* window)
{
    Ui_BringToTop(window);
}

} // namespace

UiWindow* Ui_CreateModeless(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc)
{
    return Ui_CreateModelessParam(t, owner, proc, 0);
}

UiWindow* Ui_CreateModelessParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    if (!proc)
        return nullptr;
    UiWindow* dialog = Ui_CreateDialogFrom(t, owner, proc, initParam);
    if (!dialog)
        return nullptr;
    // Registration comes after creation, so while the dialog is being initialised it has no entry
    // yet. If the entry cannot be stored the dialog is destroyed again, as the main loop would
    // otherwise never offer it messages.
    if (!Ui_RegisterModeless(dialog, proc, t && t->name ? t->name : "")) {
        Ui_DestroyWindow(dialog);
        return nullptr;
    }
    Ui_ShowWindow(dialog, kSwShow);
    return dialog;
}

int Ui_RegisterModeless(UiWindow* window, UiDlgProc proc, const char* name)
{
    try {
        // The same window may be entered more than once; nothing is merged. Inserting at the front
        // makes the newest entry the one that the lookups by window find first.
        g_entries.insert(g_entries.begin(), Entry {window, proc, name ? name : ""});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int Ui_RegisterTemporary(UiWindow* window, UiDlgProc proc) { return Ui_RegisterModeless(window, proc, "TEMPORARY"); }

int Ui_UnregisterModeless(UiWindow* window, UiDlgProc* proc)
{
    for (auto it = g_entries.begin(); it != g_entries.end(); ++it) {
        if (it->window == window) {
            if (proc)
                *proc = it->proc;
            g_entries.erase(it);
            return 1;
        }
    }
    return 0;
}

int Ui_ModelessIsDialogMessage(UiMsg* msg)
{
    // The windows are copied first because a dialog that handles the message may register or
    // unregister entries, which would invalidate an iteration over g_entries.
    std::vector<UiWindow*> windows;
    try {
        for (const Entry& e : g_entries)
            windows.push_back(e.window);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (UiWindow* window : windows) {
        // Checked right before each offer, since a dialog earlier in the copy may have destroyed
        // this one meanwhile.
        if (Ui_IsWindow(window) && Ui_IsDialogWindow(window) && Ui_IsDialogMessage(window, msg))
            return 1;
    }
    return 0;
}

int Ui_DestroyModeless(Workspace* w, UiWindow* window)
{
    // The entry guards against a second close: once the last entry is gone, another close command
    // for the same window returns 0 here. Entry and slot are cleared before the destruction, so
    // code that runs during it no longer finds the window in either.
    if (!Ui_UnregisterModeless(window, nullptr))
        return 0;
    emptySlot(w, window);
    Ui_DestroyWindow(window);
    if (mainOf(w))
        Ui_SetFocus(mainOf(w));
    return 1;
}

void Ui_PostCloseModeless(Workspace* w, UiWindow* window)
{
    UiWindow* main = mainOf(w);
    // The window travels as the message's parameter. A failed post falls through to the immediate
    // destruction as well, so the close is not lost.
    if (main && Ui_PostMessage(main, kWmCommand, static_cast<UiWParam>(kUiCmdCloseModeless),
                               reinterpret_cast<UiLParam>(window)))
        return;
    Ui_DestroyModeless(w, window);
}

int Ui_ModelessCount(UiWindow* window)
{
    int n = 0;
    for (const Entry& e : g_entries)
        n += e.window == window ? 1 : 0;
    return n;
}

int Ui_ModelessTotal() { return static_cast<int>(g_entries.size()); }

int Ui_ModelessOpenWith(UiDlgProc proc)
{
    int n = 0;
    for (const Entry& e : g_entries)
        n += e.proc == proc ? 1 : 0;
    return n;
}

void Ui_ModelessClear() { g_entries.clear(); }

const char* Ui_ModelessName(UiWindow* window)
{
    for (const Entry& e : g_entries) {
        // The pointer leads into the entry's own string, so it holds only until the registry next
        // changes.
        if (e.window == window)
            return e.name.c_str();
    }
    return nullptr;
}

void Ui_RaiseModelessTopLeft(Workspace* w, UiWindow* window)
{
    Ui_PlaceTopLeft(w, window);
    raise(window);
}

void Ui_RaiseModeless(Workspace* w, UiWindow* window)
{
    Ui_PlaceTopRight(w, window);
    raise(window);
}

void Ui_RaiseModelessBottomLeft(Workspace* w, UiWindow* window)
{
    Ui_PlaceBottomLeft(w, window);
    raise(window);
}

void Ui_CloseResultPanels(Workspace* w)
{
    Ui_DialogShell().closeResultPanels(w);
}
