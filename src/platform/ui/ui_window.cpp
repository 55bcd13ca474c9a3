/*
 * Keeps the window tree in the shared core state and carries out creation, destruction, lookup and
 * default message handling. Calls check a handle against the set of live windows before following
 * it, so one that has left the set yields null or 0. A window goes in two steps: unlink takes it
 * out of the lists, and release frees it once busy shows that no call still holds it. Creation
 * links the window before the backend and kWmCreate see it; destruction sends kWmDestroy through
 * the still linked tree, then tears it down from the children up.
 */
#include "platform/ui/ui_window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ui/headless/ui_headless.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_messages.h"

namespace {

UiClassEntry* findClass(const char* name)
{
    if (!name)
        return nullptr;
    for (auto& entry : ui_core::state().classes) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

// A position or size left to the window system: top-level windows cascade from the work area's
// corner and take two thirds of it; children start at 0 with no size.
UiRect placeWindow(const UiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Stays zero for a child, which is what makes its default position and size 0. An owned popup
    // has no parent and so is placed as a top-level window.
    UiRect work {0, 0, 0, 0};
    if (!window->parent) {
        UiScreen screen {};
        ui_core::backend().GetScreen(&screen);
        work = screen.work;
    }
    // One default coordinate replaces both, and likewise for the sizes below.
    if (x == kUiUseDefault || y == kUiUseDefault) {
        x = work.left;
        y = work.top;
    }
    if (width == kUiUseDefault || height == kUiUseDefault) {
        // A work area of 1920 x 1080 gives a window of 1280 x 720.
        width = ui_core::width(work) * 2 / 3;
        height = ui_core::height(work) * 2 / 3;
    }
    return UiRect {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Needs the parent to be still there, since the window is taken out of the parent's list; teardown
// ensures it by doing children first. The memory stays until release.
void unlink(UiWindow* window)
{
    auto& core = ui_core::state();
    std::vector<UiWindow*>& list = window->parent ? window->parent->children : core.topLevels;
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    core.live.erase(window);
    // Ui_UnregisterClass refuses a class while this count is above 0.
    --window->windowClass->windows;
    window->alive = false;
}

UiWindow* makeWindow(UiClassEntry* windowClass, const char* title, uint32_t style, UiWindow* parent, int id)
{
    auto* window = new (std::nothrow) UiWindow;
    if (!window)
        return nullptr;
    // The steps that can run out of memory come first, before the class count changes, so a
    // failure leaves nothing else to undo.
    try {
        window->extra.assign(static_cast<size_t>(windowClass->extraSlots), 0);
        window->text = title ? title : "";
        if (style & kWsChild)
            parent->children.push_back(window);
        else
            ui_core::state().topLevels.push_back(window);
        ui_core::state().live.insert(window);
    } catch (const std::bad_alloc&) {
        // The handler does not know which step failed; removing a pointer that is not in a list
        // does nothing, so it clears both. The live set needs no clean-up because its insert is
        // the last step.
        if (style & kWsChild)
            parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), window),
                                   parent->children.end());
        ui_core::state().topLevels.erase(
            std::remove(ui_core::state().topLevels.begin(), ui_core::state().topLevels.end(), window),
            ui_core::state().topLevels.end());
        delete window;
        return nullptr;
    }
    window->windowClass = windowClass;
    ++windowClass->windows;
    // Copied per window, so Ui_SetWindowProc changes one window and not its class.
    window->proc = windowClass->proc;
    // These four bits are state, not style: they live in fields of their own and Ui_GetStyle puts
    // them back from there.
    window->style = style & ~(kWsVisible | kWsDisabled | kWsMaximize | kWsMinimize);
    window->enabled = !(style & kWsDisabled);
    window->id = id;
    // An owner is always a top-level window: a popup owned by a control belongs to its frame.
    if (style & kWsChild)
        window->parent = parent;
    else
        window->owner = Ui_GetTopLevel(parent);
    return window;
}

// Marks a window and its children as going, so that a destroy from their kWmDestroy does nothing.
void markDying(UiWindow* window)
{
    window->dying = true;
    for (UiWindow* child : window->children)
        markDying(child);
}

void sendDestroy(UiWindow* window)
{
    Ui_SendMessage(window, kWmDestroy, 0, 0);
    // Works on a copy because a kWmDestroy handler may change the child list; the live check skips
    // children that have gone meanwhile.
    std::vector<UiWindow*> children = window->children;
    for (UiWindow* child : children) {
        if (ui_core::live(child))
            sendDestroy(child);
    }
}

// Children go before their parent, the reverse of sendDestroy. Focus, timers, queued messages,
// menu bar and native window are dropped while the window is still linked, so nothing refers to it
// when release frees it.
void teardown(UiWindow* window)
{
    std::vector<UiWindow*> children = window->children;
    for (UiWindow* child : children) {
        if (ui_core::live(child))
            teardown(child);
    }
    ui_core::dropFocusAndCapture(window);
    ui_core::forgetTimers(window);
    ui_core::forgetQueued(window);
    ui_core::forgetMenuBar(window);
    ui_core::backend().DestroyNative(window);
    unlink(window);
    ui_core::release(window);
}

} // namespace

namespace ui_core {

// A function-local static is built on first use, so static initialisers elsewhere may call this at
// any time.
UiCoreState& state()
{
    // Process-wide: the window system's core state: windows, classes, queue and timers of the program.
    static UiCoreState core;
    return core;
}

// Looked up on each call, so a backend installed later takes over at once; until then the headless
// one serves.
UiBackend& backend()
{
    UiBackend* installed = state().backend;
    return installed ? *installed : *UiHeadless_Backend();
}

// Compares the pointer without following it, so it may be given one whose window was already
// freed.
UiWindow* live(UiWindow* window)
{
    if (!window)
        return nullptr;
    return state().live.count(window) ? window : nullptr;
}

UiResult callProc(UiWndProc proc, UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // Calls nest, and each holds the window. If a procedure destroys its own window, the memory
    // goes when the outermost holder lets go, so callers must check live before they touch the
    // window again.
    ++window->busy;
    UiResult result = proc ? proc(window, message, wParam, lParam) : Ui_DefWindowProc(window, message, wParam, lParam);
    --window->busy;
    release(window);
    return result;
}

void release(UiWindow* window)
{
    if (!window->alive && window->busy == 0)
        delete window;
}

} // namespace ui_core

int Ui_RegisterClass(const UiClass* windowClass)
{
    if (!windowClass || !windowClass->name || !windowClass->name[0] || !windowClass->proc)
        return 0;
    if (findClass(windowClass->name))
        return 0;
    try {
        // Each entry has its own allocation, so the pointers windows keep to their class stay
        // valid when the list grows.
        auto entry = std::make_unique<UiClassEntry>(UiClassEntry {windowClass->name, windowClass->proc,
                                                                  windowClass->style,
                                                                  std::max(windowClass->extraSlots, 0),
                                                                  windowClass->background, 0});
        ui_core::state().classes.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int Ui_UnregisterClass(const char* name)
{
    UiClassEntry* entry = findClass(name);
    // Windows point to their class entry, so it must outlive the last of them.
    if (!entry || entry->windows > 0)
        return 0;
    auto& classes = ui_core::state().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(), [entry](const auto& e) { return e.get() == entry; }),
                  classes.end());
    return 1;
}

UiWindow* Ui_CreateWindow(const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                          int32_t width, int32_t height, UiWindow* parent, int id, void* createParam)
{
    UiClassEntry* windowClass = findClass(className);
    if (!windowClass || (parent && !ui_core::live(parent)) || ((style & kWsChild) && !parent))
        return nullptr;
    UiWindow* window = makeWindow(windowClass, title, style, parent, id);
    if (!window)
        return nullptr;
    window->rect = placeWindow(window, x, y, width, height);
    window->normal = window->rect;
    window->insets = ui_core::insetsFor(window);
    if (!ui_core::backend().CreateNative(window)) {
        // No kWmCreate was sent yet, so the window is dropped without a kWmDestroy.
        unlink(window);
        ui_core::release(window);
        return nullptr;
    }
    UiCreateInfo info {createParam, parent, style, window->rect};
    // An answer of -1 refuses the window. It goes through the full destroy, so the procedure does
    // get kWmDestroy and can free what it had set up.
    if (Ui_SendMessage(window, kWmCreate, 0, reinterpret_cast<UiLParam>(&info)) == -1) {
        Ui_DestroyWindow(window);
        return nullptr;
    }
    // The kWmCreate handler may have destroyed the window and still answered something other than
    // -1.
    if (!ui_core::live(window))
        return nullptr;
    Ui_SendMessage(window, kWmSize, kSizeRestored,
                   Ui_MakeParam(ui_core::clientWidth(window), ui_core::clientHeight(window)));
    // kWsMaximize shows the window even without kWsVisible.
    if (ui_core::live(window) && (style & kWsMaximize))
        Ui_ShowWindow(window, kSwShowMaximized);
    else if (ui_core::live(window) && (style & kWsVisible))
        Ui_ShowWindow(window, kSwShow);
    // The size and show handlers can destroy the window too, so the result is checked once more.
    return ui_core::live(window);
}

int Ui_DestroyWindow(UiWindow* window)
{
    window = ui_core::live(window);
    // The dying mark turns a destroy from within a kWmDestroy handler into a no-op that answers 0.
    if (!window || window->dying)
        return 0;
    // Collected first because each destroy changes topLevels. A popup in the list may itself be
    // gone by its turn; the nested call then answers 0.
    std::vector<UiWindow*> owned;
    for (UiWindow* other : ui_core::state().topLevels) {
        if (other->owner == window)
            owned.push_back(other);
    }
    for (UiWindow* other : owned)
        Ui_DestroyWindow(other);
    // A handler of an owned window may have destroyed this one in the meantime.
    if (!ui_core::live(window) || window->dying)
        return 0;
    markDying(window);
    // Hidden before the handlers run, so the window is not on screen while it comes apart.
    if (window->visible) {
        window->visible = false;
        ui_core::backend().ShowNative(window);
    }
    // Without this hold the release at the end of teardown would free the window, and the lines
    // after it would touch freed memory.
    ++window->busy;
    sendDestroy(window);
    teardown(window);
    --window->busy;
    ui_core::release(window);
    return 1;
}

bool Ui_IsWindow(UiWindow* window) { return ui_core::live(window) != nullptr; }

void Ui_Shutdown()
{
    auto& core = ui_core::state();
    // A window already being destroyed (Ui_Shutdown called from a kWmDestroy) is left to that.
    while (!core.topLevels.empty() && Ui_DestroyWindow(core.topLevels.back())) {
    }
    // Runs after the windows are gone, since their handlers may still have posted messages or set
    // timers. The counters for timer ids and filter handles are not reset, so an old handle does
    // not come to name a new timer or hook.
    core.queue.clear();
    core.quitPending = false;
    core.quitCode = 0;
    core.stopSeen = false;
    core.timers.clear();
    core.filters.clear();
    core.focus = core.capture = core.active = nullptr;
    core.cursor = UiPoint {0, 0};
    std::fill(std::begin(core.syncKeys), std::end(core.syncKeys), false);
    std::fill(std::begin(core.heldKeys), std::end(core.heldKeys), false);
    auto& classes = core.classes;
    // Classes with a window still being destroyed stay, as that window points to its entry.
    classes.erase(std::remove_if(classes.begin(), classes.end(), [](const auto& e) { return e->windows == 0; }),
                  classes.end());
}

// Returns the old procedure so that the new one can pass messages on through Ui_CallWindowProc.
UiWndProc Ui_SetWindowProc(UiWindow* window, UiWndProc proc)
{
    window = ui_core::live(window);
    if (!window || !proc)
        return nullptr;
    UiWndProc previous = window->proc;
    window->proc = proc;
    return previous;
}

UiResult Ui_CallWindowProc(UiWndProc proc, UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    return ui_core::callProc(proc, window, message, wParam, lParam);
}

UiWindow* Ui_GetParent(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window)
        return nullptr;
    // A top-level window answers its owner, which is checked because the pointer is only kept, not
    // cleared, here. A parent needs no check: children are torn down first.
    return window->parent ? window->parent : ui_core::live(window->owner);
}

// Null gives null, which makeWindow uses for a window without an owner.
UiWindow* Ui_GetTopLevel(UiWindow* window)
{
    window = ui_core::live(window);
    while (window && window->parent)
        window = window->parent;
    return window;
}

// Follows parents only: a window is not its own child, and an owned popup is not a child of its
// owner.
bool Ui_IsChild(UiWindow* parent, UiWindow* window)
{
    if (!ui_core::live(parent) || !ui_core::live(window))
        return false;
    for (UiWindow* up = window->parent; up; up = up->parent) {
        if (up == parent)
            return true;
    }
    return false;
}

UiWindow* Ui_GetFirstChild(UiWindow* window)
{
    window = ui_core::live(window);
    return window && !window->children.empty() ? window->children.front() : nullptr;
}

UiWindow* Ui_GetNextSibling(UiWindow* window)
{
    window = ui_core::live(window);
    // Top-level windows have no siblings here, although they share a list.
    if (!window || !window->parent)
        return nullptr;
    const auto& siblings = window->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), window);
    return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : nullptr;
}

UiWindow* Ui_GetDlgItem(UiWindow* parent, int id)
{
    parent = ui_core::live(parent);
    if (!parent)
        return nullptr;
    // Looks at direct children only; with duplicate ids the one created first wins.
    for (UiWindow* child : parent->children) {
        if (child->id == id)
            return child;
    }
    return nullptr;
}

int Ui_GetWindowId(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->id : 0;
}

uint32_t Ui_GetStyle(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    uint32_t style = window->style;
    if (window->visible)
        style |= kWsVisible;
    if (!window->enabled)
        style |= kWsDisabled;
    if (window->showState == kSizeMaximized)
        style |= kWsMaximize;
    if (window->showState == kSizeMinimized)
        style |= kWsMinimize;
    return style;
}

const char* Ui_GetClassName(UiWindow* window)
{
    window = ui_core::live(window);
    // The text belongs to the class entry, which stays at least as long as the window.
    return window ? window->windowClass->name.c_str() : "";
}

intptr_t Ui_SetWindowData(UiWindow* window, int slot, intptr_t value)
{
    window = ui_core::live(window);
    // A class with 4 extra slots takes slots 0 to 3. The answer 0 can mean a bad slot or a stored
    // 0.
    if (!window || slot < 0 || static_cast<size_t>(slot) >= window->extra.size())
        return 0;
    intptr_t previous = window->extra[static_cast<size_t>(slot)];
    window->extra[static_cast<size_t>(slot)] = value;
    return previous;
}

intptr_t Ui_GetWindowData(UiWindow* window, int slot)
{
    window = ui_core::live(window);
    if (!window || slot < 0 || static_cast<size_t>(slot) >= window->extra.size())
        return 0;
    return window->extra[static_cast<size_t>(slot)];
}

intptr_t Ui_SetUserData(UiWindow* window, intptr_t value)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    intptr_t previous = window->userData;
    window->userData = value;
    return previous;
}

intptr_t Ui_GetUserData(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->userData : 0;
}

int Ui_SetWindowText(UiWindow* window, const char* text)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    try {
        window->text = text ? text : "";
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ui_core::backend().TextNative(window);
    return 1;
}

int Ui_GetWindowText(UiWindow* window, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Set before the window is checked, so the caller has a terminated string even for a bad
    // window.
    buffer[0] = '\0';
    window = ui_core::live(window);
    if (!window)
        return 0;
    // Counts bytes and keeps room for the terminator: "Window" into a buffer of 5 gives "Wind" and
    // the answer 4.
    size_t length = std::min(window->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, window->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

UiResult Ui_DefWindowProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    switch (message) {
    case kWmSysCommand:
        // The low four bits are masked off, so a command that carries extra bits there still
        // matches.
        switch (wParam & 0xFFF0) {
        case kScClose:
            // Sent as kWmClose rather than destroyed at once, so the window's procedure can ask or
            // refuse; only the default answer to kWmClose destroys.
            Ui_SendMessage(window, kWmClose, 0, 0);
            break;
        case kScMaximize:
            Ui_ShowWindow(window, kSwShowMaximized);
            break;
        case kScMinimize:
            Ui_ShowWindow(window, kSwMinimize);
            break;
        case kScRestore:
            Ui_ShowWindow(window, kSwRestore);
            break;
        default:
            break;
        }
        return 0;
    case kWmClose:
        Ui_DestroyWindow(window);
        return 0;
    case kWmPaint: {
        UiPaint paint {};
        Ui_BeginPaint(window, &paint);
        Ui_EndPaint(window, &paint);
        return 0;
    }
    case kWmEraseBkgnd:
        return ui_core::eraseBackground(window, lParam);
    default:
        return 0;
    }
}

void Ui_SetScrollInfo(UiWindow* window, int bar, const UiScrollInfo& info)
{
    UiWindow* w = ui_core::live(window);
    if (!w || (bar != kSbHorz && bar != kSbVert))
        return;
    UiScrollInfo kept = info;
    // Keeps max at or above min, as std::clamp needs a lower bound that does not exceed the upper
    // one.
    kept.max = std::max(kept.max, kept.min);
    kept.page = std::clamp(kept.page, 0, kept.max - kept.min + 1);
    // The range includes both ends and the last page must fit: with min 0, max 99 and page 10 the
    // highest position is 90, so 95 becomes 90. A page of 0 allows up to 99.
    kept.pos = std::clamp(kept.pos, kept.min, std::max(kept.min, kept.max - std::max(kept.page - 1, 0)));
    w->scroll[bar] = kept;
    w->scrollShown[bar] = true;
    if (UiBackend* backend = Ui_GetBackend())
        backend->ScrollNative(w, bar);
}

int Ui_GetScrollInfo(UiWindow* window, int bar, UiScrollInfo* info)
{
    UiWindow* w = ui_core::live(window);
    // A bar counts as present only after Ui_SetScrollInfo was called for it. A null info just asks
    // whether it is.
    if (!w || (bar != kSbHorz && bar != kSbVert) || !w->scrollShown[bar])
        return 0;
    if (info)
        *info = w->scroll[bar];
    return 1;
}

void Ui_NativeScroll(UiWindow* window, int bar, int code, int32_t position)
{
    if (!ui_core::live(window) || ui_core::inputBlocked(window) || (bar != kSbHorz && bar != kSbVert))
        return;
    // The code goes in the low 16 bits and the position in the next 16: code 5 at position 300
    // gives 300 * 65536 + 5 = 19660805.
    const UiWParam wParam = (static_cast<UiWParam>(code) & 0xFFFFu) | ((static_cast<UiWParam>(position) & 0xFFFFu) << 16);
    Ui_SendMessage(window, bar == kSbHorz ? kWmHScroll : kWmVScroll, wParam, 0);
}
