// Menus as plain data: the items, their states and the window each bar is set on.
#include "platform/ui/ui_menu.h"

#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_queue.h"

// An item with a pop-up points to another UiMenu, which is destroyed along with the menu that
// holds it. Pop-up items have id -1 and separators id 0.
struct UiMenu {
    struct Item {
        uint32_t flags;
        int32_t id;
        UiMenu* popup;
        std::string text;
    };
    bool isPopup;
    std::vector<Item> items;
};

namespace {

constexpr uint32_t kStateMask = kMfGrayed | kMfDisabled | kMfChecked;

// The registries live as long as the program and are never torn down, so a menu still loaded
// at exit (the main window's menus go with the process) stays reachable.
std::unordered_set<UiMenu*>& live()
{
    // Process-wide: the live menus of the window system.
    static auto* menus = new std::unordered_set<UiMenu*>;
    return *menus;
}

// The map does not own its menus. Entries leave when the menu is destroyed, the window is
// forgotten or given no menu, or Ui_GetMenu meets a dead window.
std::unordered_map<UiWindow*, UiMenu*>& bars()
{
    // Process-wide: the menu bars of the window system's windows.
    static auto* map = new std::unordered_map<UiWindow*, UiMenu*>;
    return *map;
}

// Either callback may be null, so both are tested before each call.
UiMenuPresenter g_presenter = {};

UiMenu* create(bool popup)
{
    UiMenu* menu = new (std::nothrow) UiMenu {popup, {}};
    if (menu)
        live().insert(menu);
    return menu;
}

// Pop-ups go first, then the menu leaves the registry and the bars of all windows that show it,
// and only then is it deleted. Nothing may use the pointer or its items afterwards.
void destroyTree(UiMenu* menu)
{
    for (UiMenu::Item& item : menu->items) {
        if (item.popup && live().count(item.popup))
            destroyTree(item.popup);
    }
    live().erase(menu);
    for (auto it = bars().begin(); it != bars().end();) {
        it = it->second == menu ? bars().erase(it) : std::next(it);
    }
    delete menu;
}

// The menu that directly holds an item, which may be a nested pop-up and not the menu the search
// began in.
struct Found {
    UiMenu* menu;
    size_t index;
};

// By command: the first item with the id, position order, pop-ups searched where they stand.
bool findById(UiMenu* menu, int32_t id, Found* found)
{
    for (size_t i = 0; i < menu->items.size(); ++i) {
        UiMenu::Item& item = menu->items[i];
        if (item.popup) {
            if (findById(item.popup, id, found))
                return true;
        } else if (!(item.flags & kMfSeparator) && item.id == id) {
            *found = Found {menu, i};
            return true;
        }
    }
    return false;
}

// By position only the given menu is looked at; by command the search goes through its pop-ups
// too. The result points into the item vector, so it holds only until items are added to or
// removed from that menu.
UiMenu::Item* find(UiMenu* menu, uint32_t item, uint32_t flags, Found* where = nullptr)
{
    if (!Ui_IsMenu(menu))
        return nullptr;
    Found found {};
    if (flags & kMfByPosition) {
        if (item >= menu->items.size())
            return nullptr;
        found = Found {menu, item};
    } else if (!findById(menu, static_cast<int32_t>(item), &found)) {
        return nullptr;
    }
    if (where)
        *where = found;
    return &found.menu->items[found.index];
}

uint32_t setState(UiMenu* menu, uint32_t item, uint32_t flags, uint32_t mask)
{
    UiMenu::Item* it = find(menu, item, flags);
    if (!it)
        return kMfNotFound;
    uint32_t previous = it->flags & kStateMask;
    // Only bits in the mask change, and lookup bits such as kMfByPosition are never stored.
    // Greying a checked item returns kMfChecked and leaves it checked and greyed; passing neither
    // grey nor disabled enables it.
    it->flags = (it->flags & ~mask) | (flags & mask);
    return previous;
}

// The pop-ups from the bar down to the item with the id, each with its position.
bool pathTo(UiMenu* menu, int32_t id, std::vector<std::pair<UiMenu*, int>>* path, bool* greyed)
{
    for (size_t i = 0; i < menu->items.size(); ++i) {
        UiMenu::Item& item = menu->items[i];
        if (item.popup) {
            // Pushed before the descent and popped when nothing is found below, so the path ends
            // up with just the pop-ups that lead to the item.
            path->push_back({item.popup, static_cast<int>(i)});
            if (pathTo(item.popup, id, path, greyed))
                return true;
            path->pop_back();
        } else if (!(item.flags & kMfSeparator) && item.id == id) {
            *greyed = (item.flags & (kMfGrayed | kMfDisabled)) != 0;
            return true;
        }
    }
    return false;
}

} // namespace

// Only the link is dropped; the menu stays live and can be set on another window.
void ui_core::forgetMenuBar(UiWindow* window) { bars().erase(window); }

UiMenu* Ui_CreateMenu() { return create(false); }

UiMenu* Ui_CreatePopupMenu() { return create(true); }

int Ui_DestroyMenu(UiMenu* menu)
{
    if (!Ui_IsMenu(menu))
        return 0;
    destroyTree(menu);
    return 1;
}

// Looks the address up without reading through it, so a pointer to a destroyed menu can be tested.
bool Ui_IsMenu(UiMenu* menu) { return menu && live().count(menu) > 0; }

int Ui_AppendMenu(UiMenu* menu, uint32_t flags, uintptr_t idOrPopup, const char* text)
{
    if (!Ui_IsMenu(menu))
        return 0;
    UiMenu::Item item {flags & (kStateMask | kMfPopup | kMfSeparator), 0, nullptr, text ? text : ""};
    if (flags & kMfPopup) {
        // With kMfPopup the number is a menu pointer, not an id. A menu may not be appended to
        // itself, as the recursive searches would never end.
        item.popup = reinterpret_cast<UiMenu*>(idOrPopup);
        if (!Ui_IsMenu(item.popup) || item.popup == menu)
            return 0;
        item.id = -1;
    } else if (!(flags & kMfSeparator)) {
        item.id = static_cast<int32_t>(idOrPopup);
    }
    menu->items.push_back(std::move(item));
    return 1;
}

int Ui_InsertMenu(UiMenu* menu, uint32_t before, uint32_t flags, uintptr_t id, const char* text)
{
    Found where {};
    // An existing item must mark the place: in a menu of 3, positions 0 to 2 work and 3 is
    // refused, so adding at the end takes Ui_AppendMenu. By command, the new item lands in
    // whichever pop-up holds the match.
    if (!find(menu, before, flags & kMfByPosition, &where) || (flags & kMfPopup))
        return 0;
    UiMenu::Item item {flags & (kStateMask | kMfSeparator), 0, nullptr, text ? text : ""};
    if (!(flags & kMfSeparator))
        item.id = static_cast<int32_t>(id);
    where.menu->items.insert(where.menu->items.begin() + static_cast<std::ptrdiff_t>(where.index), std::move(item));
    return 1;
}

int Ui_DeleteMenu(UiMenu* menu, uint32_t item, uint32_t flags)
{
    Found where {};
    UiMenu::Item* it = find(menu, item, flags, &where);
    if (!it)
        return 0;
    // The pop-up is destroyed while the item still holds its pointer; the item itself is erased
    // after that.
    if (it->popup && Ui_IsMenu(it->popup))
        destroyTree(it->popup);
    where.menu->items.erase(where.menu->items.begin() + static_cast<std::ptrdiff_t>(where.index));
    return 1;
}

int Ui_GetMenuItemCount(UiMenu* menu) { return Ui_IsMenu(menu) ? static_cast<int>(menu->items.size()) : -1; }

int32_t Ui_GetMenuItemId(UiMenu* menu, int position)
{
    if (!Ui_IsMenu(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return -1;
    // A pop-up item also gives -1, the same as a bad position; a separator gives 0.
    return menu->items[static_cast<size_t>(position)].id;
}

UiMenu* Ui_GetSubMenu(UiMenu* menu, int position)
{
    if (!Ui_IsMenu(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return nullptr;
    return menu->items[static_cast<size_t>(position)].popup;
}

int Ui_GetMenuString(UiMenu* menu, uint32_t item, char* buffer, int size, uint32_t flags)
{
    UiMenu::Item* it = find(menu, item, flags);
    if (!it)
        return -1;
    int length = 0;
    if (buffer && size > 0) {
        // One byte is kept for the terminator, and the result counts what was copied, not the full
        // text: "Open" with size 3 gives "Op" and 2.
        for (; length < size - 1 && static_cast<size_t>(length) < it->text.size(); ++length)
            buffer[length] = it->text[static_cast<size_t>(length)];
        buffer[length] = '\0';
    }
    return length;
}

uint32_t Ui_GetMenuState(UiMenu* menu, uint32_t item, uint32_t flags)
{
    UiMenu::Item* it = find(menu, item, flags);
    return it ? it->flags : kMfNotFound;
}

uint32_t Ui_EnableMenuItem(UiMenu* menu, uint32_t item, uint32_t flags)
{
    return setState(menu, item, flags, kMfGrayed | kMfDisabled);
}

uint32_t Ui_CheckMenuItem(UiMenu* menu, uint32_t item, uint32_t flags)
{
    return setState(menu, item, flags, kMfChecked);
}

int Ui_SetMenu(UiWindow* window, UiMenu* menu)
{
    if (!Ui_IsWindow(window) || (menu && !Ui_IsMenu(menu)))
        return 0;
    if (menu)
        bars()[window] = menu;
    else
        bars().erase(window);
    // The presenter also hears of a removal, with a null menu. The menu set before is not
    // destroyed here.
    if (g_presenter.attach)
        g_presenter.attach(window, menu);
    return 1;
}

UiMenu* Ui_GetMenu(UiWindow* window)
{
    auto it = bars().find(window);
    if (it == bars().end())
        return nullptr;
    // An entry can outlast its window, so it is dropped on the first lookup that finds the window
    // gone.
    if (!Ui_IsWindow(window)) {
        bars().erase(it);
        return nullptr;
    }
    return it->second;
}

int Ui_DrawMenuBar(UiWindow* window)
{
    UiMenu* menu = Ui_GetMenu(window);
    if (!menu)
        return 0;
    if (g_presenter.redraw)
        g_presenter.redraw(window, menu);
    return 1;
}

void Ui_SetMenuPresenter(const UiMenuPresenter* presenter)
{
    // The struct is copied, so the caller need not keep it. Null leaves no callbacks, and menus
    // still work as data.
    g_presenter = presenter ? *presenter : UiMenuPresenter {};
}

void Ui_NativeMenuPopup(UiWindow* window, UiMenu* popup, int position)
{
    // Sent, not posted, so the handler has run, and may have changed the items, by the time this
    // returns.
    if (Ui_IsWindow(window) && Ui_IsMenu(popup))
        Ui_SendMessage(window, kWmInitMenuPopup, reinterpret_cast<UiWParam>(popup),
                       Ui_MakeParam(static_cast<uint32_t>(position), 0));
}

int Ui_NativeMenuCommand(UiWindow* window, int32_t id)
{
    UiMenu* bar = Ui_GetMenu(window);
    uint32_t state = Ui_GetMenuState(bar, static_cast<uint32_t>(id), kMfByCommand);
    // Without a menu bar the lookup also ends in kMfNotFound, so that case needs no test of its
    // own.
    if (state == kMfNotFound || (state & (kMfGrayed | kMfDisabled)))
        return 0;
    // Only the low 16 bits of the id travel in the message: 70000 would arrive as 4464.
    return Ui_PostMessage(window, kWmCommand, static_cast<UiWParam>(id & 0xFFFF), 0);
}

int Ui_InputMenuCommand(UiWindow* window, int32_t id)
{
    UiMenu* bar = Ui_GetMenu(window);
    if (!bar)
        return 0;
    std::vector<std::pair<UiMenu*, int>> path;
    bool greyed = false;
    if (!pathTo(bar, id, &path, &greyed))
        return 0;
    // Pop-ups are announced from the outermost inwards, as if opened by hand. Their handlers may
    // grey or enable the item, which is why Ui_NativeMenuCommand reads its state afresh
    // afterwards.
    for (const auto& [popup, position] : path)
        Ui_NativeMenuPopup(window, popup, position);
    return Ui_NativeMenuCommand(window, id);
}
