// The editor menus: loading from the menu data, the window block's slots, marks by command id and
// the AOI pop-up of the CAM editor.
#include "shell/app_menus.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "shell/internal/app_menu_data.h"
#include "shell/internal/app_shell_state.h"
#include "platform/ui/ui_menu.h"
#include "platform/ui/ui_window.h"

namespace {

// Builds each editor's menu bar from a static entry table, keeps the handle in the window block's
// slot for that mode, and changes its marks by command id. Names are turned into a mode first, and
// the mode then indexes the tables, the slots and the pending marks. A change to a bar is offered
// to App_DeferMenuStep: while the menus wait it is stored as a closure, and App_SettleMenus later
// runs the closures in order through the same functions. Separately, a mark for a bar that is not
// built goes into that mode's pendingMenuMarks, which App_EnsureEditorMenu applies once the bar
// exists.
constexpr int kMsgAoiMenu = 517;

using app_menu_data::kEditorMenus;
using app_menu_data::MenuEntry;

// Deepest level an entry can stand at. A pop-up at depth 7 puts its items at depth 8, the last
// element of the stack in build; a pop-up at depth 8 makes the build fail.
constexpr int kMaxMenuDepth = 8;
constexpr int kUtilitiesPosition = 5;
// Position of the Macro pop-up in each editor's bar, by editor mode.
constexpr int kMacroPositions[kEditorCount] = {9, 6, 5, 6, 6, 8, 9, 6};
// The order in which App_LoadAllEditorMenus ensures the menus, by editor mode.
constexpr int kLoadOrder[kEditorCount] = {kEditorCam,        kEditorCustomAperture, kEditorPart,
                                          kEditorFlyingProbe, kEditorBedOfNails,     kEditorNc,
                                          kEditorPanel,      kEditorSymbol};
// Also the sign that the AOI pop-up is already in place: addAoiSubmenu looks for this id before
// adding anything, so the entry must stay in the pop-up.
constexpr int32_t kAoiNew = 670;
constexpr int32_t kAoiOld = 680;
constexpr int32_t kAoiJobLogEdit = 682;
constexpr int32_t kAoiJobResend = 683;
constexpr int32_t kAoiNetwork = 681;

// Past this many waiting changes the menus are built and the changes made: a long batch run
// that keeps switching editors holds no growing list.
constexpr std::size_t kMaxWaitingSteps = 256;

bool hasWindow(const Workspace* w) { return w && w->window; }

int modeOfName(const char* name)
{
    if (!name)
        return -1;
    for (int mode = 0; mode < kEditorCount; ++mode) {
        if (std::strcmp(kEditorMenus[mode].name, name) == 0)
            return mode;
    }
    return -1;
}

// Returns a reference, so assigning to the result writes the window block itself. It checks
// nothing: callers must have passed hasWindow and hold a mode within 0 to kEditorCount - 1.
UiMenu*& slot(Workspace* w, int mode) { return reinterpret_cast<UiMenu*&>(w->window->menus[mode]); }

bool anyMenuBuilt(Workspace* w)
{
    for (int mode = 0; mode < kEditorCount; ++mode) {
        if (Ui_IsMenu(slot(w, mode)))
            return true;
    }
    // A bar set on the main window counts as built even when no slot holds it.
    return Ui_GetMenu(w->window->mainWindow) != nullptr;
}

// Whether the window's menus wait, decided at their first change: they wait in a run nobody
// watches that has built none yet.
bool menusWait(Workspace* w)
{
    ShellState& s = app_shell::Of(w);
    // Only Undecided is evaluated, so the answer sticks: a menu built later does not change it,
    // and Waiting ends only through App_SettleMenus.
    if (s.menuDeferral == app_shell::MenuDeferral::Undecided)
        s.menuDeferral = Ui_IsUnseen() && !anyMenuBuilt(w) ? app_shell::MenuDeferral::Waiting : app_shell::MenuDeferral::Built;
    return s.menuDeferral == app_shell::MenuDeferral::Waiting;
}

// Builds the bar from its entries; a pop-up is filled before it is appended to its parent.
UiMenu* build(const app_menu_data::MenuResource& resource)
{
    // stack[d] is the menu that takes entries of depth d, with the bar itself at 0. For depths 0
    // (pop-up), 1, 1, 0 (pop-up), the first pop-up goes into stack[1] and receives the two items,
    // then the second pop-up replaces it there. The table must therefore list a pop-up directly
    // before its contents.
    UiMenu* stack[kMaxMenuDepth + 1] = {Ui_CreateMenu()};
    if (!stack[0])
        return nullptr;
    for (int i = 0; i < resource.count; ++i) {
        const MenuEntry& e = app_menu_data::kMenuEntries.entries[resource.first + i];
        const char* text = app_menu_data::kMenuEntries.text(e);
        UiMenu* parent = stack[e.depth];
        // The entry's kind is read from its data: no text is a separator, an id of 0 or more is a
        // command, and a negative id with text opens a pop-up.
        if (!text) {
            Ui_AppendMenu(parent, kMfSeparator, 0, nullptr);
        } else if (e.id >= 0) {
            Ui_AppendMenu(parent, kMfEnabled, static_cast<uintptr_t>(e.id), text);
        } else {
            UiMenu* popup = Ui_CreatePopupMenu();
            // The depth test has to come before the write to stack[e.depth + 1], which would
            // otherwise run past the array. On failure the new pop-up is not attached to the bar,
            // so it is destroyed on its own before the bar.
            if (!popup || e.depth >= kMaxMenuDepth || !Ui_AppendMenu(parent, kMfPopup, reinterpret_cast<uintptr_t>(popup), text)) {
                Ui_DestroyMenu(popup);
                Ui_DestroyMenu(stack[0]);
                return nullptr;
            }
            stack[e.depth + 1] = popup;
        }
    }
    return stack[0];
}

void applyMark(UiMenu* menu, int32_t id, bool check, uint32_t flags)
{
    if (check)
        Ui_CheckMenuItem(menu, static_cast<uint32_t>(id), kMfByCommand | flags);
    else
        Ui_EnableMenuItem(menu, static_cast<uint32_t>(id), kMfByCommand | flags);
}

// Applies a mark to the first item with the id in the editor's menu. A menu not built yet takes
// the mark when it is built, as it would have had it built now: only the last mark of a kind for
// a command counts.
void markIn(Workspace* w, int mode, int32_t id, bool check, uint32_t flags)
{
    if (!hasWindow(w) || mode < 0 || mode >= kEditorCount)
        return;
    // The closure holds plain values, so a mark meant for the current editor stays with the mode
    // that was current when it was asked for, even if the editor has changed by the time it runs.
    if (App_DeferMenuStep(w, [mode, id, check, flags](Workspace* target) { markIn(target, mode, id, check, flags); }))
        return;
    UiMenu* menu = slot(w, mode);
    if (Ui_IsMenu(menu)) {
        applyMark(menu, id, check, flags);
        return;
    }
    auto& pending = app_shell::Of(w).pendingMenuMarks[mode];
    for (app_shell::PendingMenuMark& mark : pending) {
        // Check and enable marks are kept apart for the same id. Checking, greying and then
        // unchecking command 682 leaves two entries: unchecked and greyed.
        if (mark.id == id && mark.check == check) {
            mark.flags = flags;
            return;
        }
    }
    pending.push_back({id, check, flags});
}

// The -1 for a null workspace is turned away by the range test in markIn.
int currentMode(const Workspace* w) { return w ? w->editorMode : -1; }

UiMenu* aoiPopup()
{
    UiMenu* jobs = Ui_CreatePopupMenu();
    UiMenu* popup = Ui_CreatePopupMenu();
    if (!jobs || !popup) {
        Ui_DestroyMenu(jobs);
        Ui_DestroyMenu(popup);
        return nullptr;
    }
    Ui_AppendMenu(jobs, kMfEnabled, kAoiJobLogEdit, Msg_GetText(kMsgAoiMenu, 6));
    Ui_AppendMenu(jobs, kMfEnabled, kAoiJobResend, Msg_GetText(kMsgAoiMenu, 7));
    Ui_AppendMenu(popup, kMfEnabled, kAoiNew, Msg_GetText(kMsgAoiMenu, 2));
    Ui_AppendMenu(popup, kMfEnabled, kAoiOld, Msg_GetText(kMsgAoiMenu, 3));
    Ui_AppendMenu(popup, kMfEnabled, kAoiNetwork, Msg_GetText(kMsgAoiMenu, 4));
    Ui_AppendMenu(popup, kMfPopup, reinterpret_cast<uintptr_t>(jobs), Msg_GetText(kMsgAoiMenu, 5));
    return popup;
}

// The AOI pop-up at the end of the Utilities pop-up of the bar on the main window, once.
void addAoiSubmenu(Workspace* w)
{
    // Works on the bar the window shows at this moment, not on the CAM slot, so the CAM bar has to
    // be set on the window before this is called.
    UiMenu* bar = Ui_GetMenu(w->window->mainWindow);
    UiMenu* utilities = Ui_GetSubMenu(bar, kUtilitiesPosition);
    if (!utilities || Menu_HasCommand(utilities, kAoiNew))
        return;
    UiMenu* popup = aoiPopup();
    // Once appended, the pop-up belongs to the Utilities menu; it is destroyed here only when the
    // append fails.
    if (popup && !Ui_AppendMenu(utilities, kMfPopup, reinterpret_cast<uintptr_t>(popup), Msg_GetText(kMsgAoiMenu, 1)))
        Ui_DestroyMenu(popup);
    Ui_DrawMenuBar(w->window->mainWindow);
}

} // namespace

// The new bar is not put in any slot, so it belongs to the caller. App_EnsureEditorMenu is the one
// that stores it.
UiMenu* App_LoadEditorMenu(const char* name)
{
    int mode = modeOfName(name);
    if (mode < 0)
        return nullptr;
    UiMenu* menu = build(kEditorMenus[mode]);
    Menu_ResetItems(menu);
    return menu;
}

void Menu_ResetItems(UiMenu* menu)
{
    int count = Ui_GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // Pop-ups report -1 and the separators from build carry 0, so neither is marked itself;
        // the walk goes to the submenu at that position instead. A count of 0 or below skips the
        // loop and ends the recursion.
        if (Ui_GetMenuItemId(menu, position) <= 0) {
            Menu_ResetItems(Ui_GetSubMenu(menu, position));
            continue;
        }
        // Addressing by position marks exactly this item, even if its id occurs again elsewhere in
        // the menu.
        Ui_EnableMenuItem(menu, static_cast<uint32_t>(position), kMfByPosition | kMfEnabled);
        Ui_CheckMenuItem(menu, static_cast<uint32_t>(position), kMfByPosition | kMfUnchecked);
    }
}

void App_EnsureEditorMenu(Workspace* w, const char* name)
{
    int mode = modeOfName(name);
    if (!hasWindow(w) || mode < 0 || Ui_IsMenu(slot(w, mode)))
        return;
    // The mode is captured instead of the name pointer, so the caller's string need not outlive
    // the call.
    if (App_DeferMenuStep(w, [mode](Workspace* target) { App_EnsureEditorMenu(target, kEditorMenus[mode].name); }))
        return;
    UiMenu* menu = App_LoadEditorMenu(name);
    slot(w, mode) = menu;
    auto& pending = app_shell::Of(w).pendingMenuMarks[mode];
    for (const app_shell::PendingMenuMark& mark : pending)
        if (menu)
            applyMark(menu, mark.id, mark.check, mark.flags);
    // Emptied so that a bar built again after App_DestroyMenu does not receive marks meant for the
    // earlier one.
    pending.clear();
}

UiMenu* App_LoadAllEditorMenus(Workspace* w)
{
    // Settling first ends the waiting, so the loop below builds the bars at once instead of
    // queuing the loads.
    App_SettleMenus(w);
    for (int mode : kLoadOrder)
        App_EnsureEditorMenu(w, kEditorMenus[mode].name);
    return App_MenuOfEditor(w, kEditorSymbol);
}

int App_SetEditorMenu(Workspace* w, const char* name)
{
    int mode = modeOfName(name);
    if (!hasWindow(w) || mode < 0)
        return 0;
    // While the menus wait, 1 means that the change was kept; the result of the actual set is not
    // known yet.
    if (App_DeferMenuStep(w, [mode](Workspace* target) { App_SetEditorMenu(target, kEditorMenus[mode].name); }))
        return 1;
    App_EnsureEditorMenu(w, name);
    const int set = Ui_SetMenu(w->window->mainWindow, slot(w, mode));
    // The CAM editor's menu is shown with its AOI pop-up, also the first time, at start-up.
    if (set && mode == kEditorCam)
        addAoiSubmenu(w);
    return set;
}

UiMenu* App_MenuOfEditor(Workspace* w, int editorMode)
{
    if (!hasWindow(w) || editorMode < 0 || editorMode >= kEditorCount)
        return nullptr;
    App_SettleMenus(w);
    App_EnsureEditorMenu(w, kEditorMenus[editorMode].name);
    UiMenu* menu = slot(w, editorMode);
    // A bar that could not be built leaves no valid handle in the slot, and the caller gets null.
    return Ui_IsMenu(menu) ? menu : nullptr;
}

const char* App_EditorMenuName(int editorMode)
{
    return editorMode >= 0 && editorMode < kEditorCount ? kEditorMenus[editorMode].name : "";
}

void App_DestroyMenu(Workspace* w, int editorMode)
{
    if (!hasWindow(w) || editorMode < 0 || editorMode >= kEditorCount)
        return;
    if (App_DeferMenuStep(w, [editorMode](Workspace* target) { App_DestroyMenu(target, editorMode); }))
        return;
    Ui_DestroyMenu(slot(w, editorMode));
    // Cleared so that no stale handle is left behind and the next App_EnsureEditorMenu builds a
    // new bar.
    slot(w, editorMode) = nullptr;
}

void App_FreeOtherEditorMenus(Workspace* w)
{
    if (!hasWindow(w))
        return;
    for (int mode = 0; mode < kEditorCount; ++mode) {
        if (mode != w->editorMode)
            App_DestroyMenu(w, mode);
    }
}

UiMenu* App_MacroMenuOfEditor(Workspace* w, int editorMode)
{
    // A mode outside 1 to kEditorCount - 1 is taken as the CAM editor, so 12 gives the CAM bar's
    // pop-up while 5 stays 5 and reads position 8. Unlike App_MenuOfEditor, this does not build a
    // missing bar but answers null.
    int mode = editorMode >= 1 && editorMode < kEditorCount ? editorMode : kEditorCam;
    App_SettleMenus(w);
    if (!hasWindow(w) || !Ui_IsMenu(slot(w, mode)))
        return nullptr;
    return Ui_GetSubMenu(slot(w, mode), kMacroPositions[mode]);
}

void App_CheckEditorMenuItem(Workspace* w, int mode, int32_t id) { markIn(w, mode, id, true, kMfChecked); }
void App_UncheckEditorMenuItem(Workspace* w, int mode, int32_t id) { markIn(w, mode, id, true, kMfUnchecked); }
void App_EnableEditorMenuItem(Workspace* w, int mode, int32_t id) { markIn(w, mode, id, false, kMfEnabled); }
void App_DisableEditorMenuItem(Workspace* w, int mode, int32_t id)
{
    markIn(w, mode, id, false, kMfGrayed | kMfDisabled);
}
void App_CheckMenuItem(Workspace* w, int32_t id) { App_CheckEditorMenuItem(w, currentMode(w), id); }
void App_UncheckMenuItem(Workspace* w, int32_t id) { App_UncheckEditorMenuItem(w, currentMode(w), id); }
void App_EnableMenuItem(Workspace* w, int32_t id) { App_EnableEditorMenuItem(w, currentMode(w), id); }
void App_DisableMenuItem(Workspace* w, int32_t id) { App_DisableEditorMenuItem(w, currentMode(w), id); }

// Builds no bar: editors without one get a pending mark. While the menus wait, each editor's mark
// takes a place of its own in the list of kept steps.
void App_CheckMenuItemAll(Workspace* w, int32_t id)
{
    for (int mode = 0; mode < kEditorCount; ++mode)
        App_CheckEditorMenuItem(w, mode, id);
}

void App_UncheckMenuItemAll(Workspace* w, int32_t id)
{
    for (int mode = 0; mode < kEditorCount; ++mode)
        App_UncheckEditorMenuItem(w, mode, id);
}

// An entry whose id has bit 15 set is taken for a pop-up, as the menu resources number them.
bool Menu_HasCommand(UiMenu* menu, int32_t id)
{
    int count = Ui_GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        int32_t itemId = Ui_GetMenuItemId(menu, position);
        // For example 670 (0x29E) has bit 15 clear and is compared as a command, while 0x8001 is
        // entered as a pop-up. An id with bit 15 set is therefore never found by this search.
        if (itemId == -1 || (itemId & 0x8000)) {
            if (Menu_HasCommand(Ui_GetSubMenu(menu, position), id))
                return true;
        } else if (itemId == id) {
            return true;
        }
    }
    return false;
}

bool Menu_DeleteCommand(UiMenu* menu, int32_t id)
{
    // The search comes first, so the delete is tried only for an id that is present, and true
    // means an item was really removed.
    return Ui_IsMenu(menu) && Menu_HasCommand(menu, id) && Ui_DeleteMenu(menu, static_cast<uint32_t>(id), kMfByCommand);
}

void App_AddAoiSubmenu(Workspace* w)
{
    if (!hasWindow(w) || w->editorMode != kEditorCam)
        return;
    // The editor is tested at the time of the call, but the bar is looked up when the step runs,
    // after any App_SetEditorMenu kept before it.
    if (App_DeferMenuStep(w, [](Workspace* target) { addAoiSubmenu(target); }))
        return;
    addAoiSubmenu(w);
}

bool App_DeferMenuStep(Workspace* w, std::function<void(Workspace*)> step)
{
    if (!hasWindow(w) || !menusWait(w))
        return false;
    auto& steps = app_shell::Of(w).deferredMenuSteps;
    // With 256 steps kept, they are all made now and false is returned, so the caller makes its
    // own change directly after them and the order holds. Later changes are no longer kept.
    if (steps.size() >= kMaxWaitingSteps) {
        App_SettleMenus(w);
        return false;
    }
    steps.push_back(std::move(step));
    return true;
}

void App_SettleMenus(Workspace* w)
{
    if (!hasWindow(w))
        return;
    ShellState& s = app_shell::Of(w);
    // Undecided passes this test too: reading a menu before the first change settles the window as
    // Built with nothing to run, and it never waits afterwards.
    if (s.menuDeferral == app_shell::MenuDeferral::Built)
        return;
    // Must be set before the steps run. They call the same functions that offer their change to
    // App_DeferMenuStep, and while still Waiting they would be queued again instead of made.
    s.menuDeferral = app_shell::MenuDeferral::Built;
    // The steps run from a local list, so the loop does not depend on the shared one while they
    // call back into the menu functions.
    std::vector<std::function<void(Workspace*)>> steps = std::move(s.deferredMenuSteps);
    s.deferredMenuSteps.clear();
    for (const auto& step : steps)
        step(w);
}
