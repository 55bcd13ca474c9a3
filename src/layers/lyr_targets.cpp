// The import layer mapping: the target entries of an importer, the IMPORT Layer Mapping dialog
// over them and the Select Target Layers dialog for one entry.
#include "layers/lyr_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "gerber/imp_cam_cmd.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_table.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Maps each layer of an import to a list of design layers. The caller makes an array of entries,
// names them and passes it to LyrMap_Dialog, whose rows open a chooser for one target or a tick
// list for several; one MapRun serves both dialogs through their user data. Choices go straight
// into the caller's entries as they are made, and only the return value tells OK from Cancel. Each
// entry owns the nodes of its target list but not the layers they point to, so the entries must be
// released with LyrMap_FreeEntries.
constexpr int kMsgMap = 453;
// Both dialogs show ten rows and form ids as base plus row. The closest bases are kName at 1300
// and kNumber at 1320, so more than 20 rows would make ids collide.
constexpr int kRows = 10;
constexpr int kNumber = 1320;
constexpr int kName = 1300;
constexpr int kTargets = 1400;
constexpr int kOne = 1200;
constexpr int kSeveral = 1100;
constexpr int kEditLayers = 1099;
constexpr int kFormat = 1632;
constexpr int kScroll = 2002;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kBox = 1600;
constexpr int kLabel = 1500;
constexpr int kAllButton = 1633;
constexpr int kPrompt = 1634;

// Builds the mapping dialog's controls. Rows are 26 apart, so the last one starts at 264 and ends
// at 286, above the buttons at 300.
std::vector<UiDlgItem> mapItems()
{
    std::vector<UiDlgItem> items;
    items.push_back({kFormat, UiCtlKind::Text, "IMPORT", 40, 8, 160, 18});
    items.push_back({1631, UiCtlKind::Text, "Trazel", 300, 8, 160, 18});
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = 30 + i * 26;
        items.push_back({kNumber + i, UiCtlKind::Text, "", 8, y + 2, 30, 18});
        items.push_back({kName + i, UiCtlKind::Edit, "", 40, y, 200, 22, kUiDlgReadOnly});
        items.push_back({kOne + i, UiCtlKind::Button, " >", 246, y, 24, 22, kUiDlgTabStop});
        items.push_back({kSeveral + i, UiCtlKind::Button, ">>>", 272, y, 30, 22, kUiDlgTabStop});
        items.push_back({kTargets + i, UiCtlKind::Edit, "", 306, y, 220, 22, kUiDlgReadOnly});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 532, 30, 16, kRows * 26, kUiDlgVertical});
    items.push_back({kEditLayers, UiCtlKind::Button, "Edit Layers", 8, 300, 100, 26, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 360, 300, 80, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 450, 300, 80, 26, kUiDlgTabStop});
    return items;
}

// Builds the tick list's controls. It uses the same ids for the scroll bar, OK and Cancel as the
// mapping dialog, which works because each dialog looks up only its own controls.
std::vector<UiDlgItem> selectItems()
{
    std::vector<UiDlgItem> items;
    items.push_back({kPrompt, UiCtlKind::Text, "", 8, 8, 330, 18});
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = 30 + i * 24;
        items.push_back({kBox + i, UiCtlKind::Check, "", 8, y, 20, 20, kUiDlgTabStop});
        items.push_back({kLabel + i, UiCtlKind::Text, "", 32, y + 2, 290, 18});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 326, 30, 16, kRows * 24, kUiDlgVertical});
    items.push_back({kAllButton, UiCtlKind::Button, "All On", 8, 280, 80, 26, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 170, 280, 80, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 260, 280, 80, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the dialogs' control tables, built once and never changed afterwards.
const std::vector<UiDlgItem>& mapTable()
{
    static const std::vector<UiDlgItem> items = mapItems();
    return items;
}
const std::vector<UiDlgItem>& selectTable()
{
    static const std::vector<UiDlgItem> items = selectItems();
    return items;
}

// The state of one IMPORT Layer Mapping run.
struct MapRun {
    // The entries belong to the caller. The first members serve the mapping dialog; those from
    // editing onward are set up again by selectTargets for each entry.
    Workspace* w;
    std::string format;
    LayerTargetEntry* entries;
    int count;
    int first = 0;
    UiScrollList bars{};
    // Select Target Layers
    int editing = -1;
    int firstTarget = 0;
    bool allOn = true; // what the all-layers button does next
    // Runs parallel to flags: flags[i] is the tick of layers[i], and both must keep the same
    // length. Ticks are held here and not in the check boxes, so they survive scrolling.
    std::vector<Layer*> layers;
    std::vector<uint8_t> flags;
    UiScrollList targetBars{};
};

// The cast is unchecked: T must be the type whose address was passed to the dialog, and the user
// data must already be set.
template <class T> T& runOf(UiWindow* d) { return *reinterpret_cast<T*>(Ui_GetUserData(d)); }

std::string label(const Layer* layer)
{
    char text[kLayerLabelSize * 2];
    // The result becomes a std::string before the local buffer goes away, so the caller gets its
    // own copy.
    return Layer_FormatLabelWithType(layer, text, sizeof text);
}

std::string targetText(const LayerTargetEntry& e)
{
    if (e.count == 0 || !e.targets)
        return "";
    // One target is shown by its label; for two or more a fixed text stands in.
    return e.count == 1 ? label(e.targets->layer) : Msg_GetText(kMsgMap, 5);
}

// An entry that is not in use still takes up its row, shown blank and disabled, so that a row
// always equals an index in the entries.
void showRows(UiWindow* d, MapRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        const int index = r.first + i;
        const LayerTargetEntry* e = index < r.count ? &r.entries[index] : nullptr;
        char number[16] = "";
        if (e)
            std::snprintf(number, sizeof number, "%d  ", index + 1);
        Ui_SetDlgItemText(d, kNumber + i, e && e->inUse ? number : "");
        Ui_SetDlgItemText(d, kName + i, e && e->inUse ? e->name : "");
        Ui_SetDlgItemText(d, kTargets + i, e && e->inUse ? targetText(*e).c_str() : "");
        // The single chooser replaces the whole target list, so it is disabled once an entry has
        // two or more targets; the tick list stays open to it.
        Ui_EnableDlgItem(d, kOne + i, e && e->inUse && e->count <= 1);
        Ui_EnableDlgItem(d, kSeveral + i, e && e->inUse);
    }
}

void showTargets(UiWindow* d, MapRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(r.firstTarget + i);
        // Rows past the last layer are cleared and disabled, which happens when the design has
        // fewer than ten layers.
        const bool live = index < r.layers.size();
        Ui_SetDlgItemText(d, kLabel + i, live ? label(r.layers[index]).c_str() : "");
        Ui_CheckDlgButton(d, kBox + i, live && r.flags[index]);
        Ui_EnableDlgItem(d, kBox + i, live);
    }
}

void targetsScrolled(UiWindow* d, void*, int, int position, int)
{
    // Skips calls that come before the dialog has its run.
    if (Ui_GetUserData(d)) {
        runOf<MapRun>(d).firstTarget = position;
        showTargets(d, runOf<MapRun>(d));
    }
}

// OK: the flagged layers in design-list order, each put at the head (so the list holds them in
// reverse), stopping when memory runs out.
void takeTargets(MapRun& r)
{
    LayerTargetEntry& e = r.entries[r.editing];
    // The old list goes first, so OK with nothing ticked leaves the entry without targets.
    LyrMap_ClearTargets(&e);
    for (size_t i = 0; i < r.layers.size(); ++i)
        if (r.flags[i] && LyrMap_AddTarget(&e, r.layers[i]) != 0)
            break;
}

// Handles the tick list. Ticks change only r.flags; the entry itself is rewritten on OK, so Cancel
// leaves its targets as they were.
UiResult selectProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        MapRun& r = runOf<MapRun>(d);
        char prompt[256];
        // The message text must take two strings, the import format and then the entry's name.
        std::snprintf(prompt, sizeof prompt, Msg_GetText(kMsgMap, 2), r.format.c_str(), r.entries[r.editing].name);
        Ui_SetDlgItemText(d, kPrompt, prompt);
        Ui_SetDlgItemText(d, kAllButton, r.allOn ? "All On" : "All Off");
        Ui_ScrollCreate(&r.targetBars, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(r.layers.size()), nullptr,
                        targetsScrolled);
        showTargets(d, r);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    MapRun& r = runOf<MapRun>(d);
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&r.targetBars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kBox && id < kBox + kRows) {
        // Turns a box into a layer index: with firstTarget at 10, id 1603 is row 3 and so index
        // 13.
        const size_t index = static_cast<size_t>(r.firstTarget + id - kBox);
        if (index < r.flags.size())
            r.flags[index] = Ui_IsDlgButtonChecked(d, id) ? 1 : 0;
    } else if (id == kAllButton) {
        // Reaches every layer, including those scrolled out of view.
        std::fill(r.flags.begin(), r.flags.end(), r.allOn ? 1 : 0);
        // Flipped after the fill, so the button's text names what the next press will do. Ticking
        // single boxes does not change it.
        r.allOn = !r.allOn;
        Ui_SetDlgItemText(d, kAllButton, Msg_GetText(kMsgMap, r.allOn ? 3 : 4));
        showTargets(d, r);
    } else if (id == kOk || id == kIdOk) {
        takeTargets(r);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgTemplate& selectTemplate()
{
    static const UiDlgTemplate t{"MLYRMAP_DLG", "Select Target Layers", 350, 316, kOk, selectTable().data(),
                                 static_cast<int>(selectTable().size())};
    return t;
}

// Select Target Layers for one entry: 1 after OK, 0 after Cancel.
int selectTargets(UiWindow* owner, MapRun& r, int index)
{
    r.editing = index;
    r.firstTarget = 0;
    r.layers.clear();
    LayerList* list = Layer_CurrentList(r.w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        r.layers.push_back(l);
    // One cleared tick for each layer collected above, so nothing is left over from the entry
    // edited before.
    r.flags.assign(r.layers.size(), 0);
    const LayerTargetEntry& e = r.entries[index];
    for (const LayerTargetNode* t = e.targets; t; t = t->next)
        for (size_t i = 0; i < r.layers.size(); ++i)
            if (r.layers[i] == t->layer)
                r.flags[i] = 1;
    // An entry without targets starts with the button set to turn everything on, any other with it
    // set to turn everything off.
    r.allOn = e.count == 0;
    const UiResult result = Ui_DialogBoxParam(&selectTemplate(), owner, selectProc, reinterpret_cast<UiLParam>(&r));
    // Released after each run because the next entry creates the scroll bar state again.
    Ui_ScrollFreeAll(&r.targetBars);
    return result == 1 ? 1 : 0;
}

// Replaces an entry's targets by one layer. The dialog gives the layer number plus one, so 4 means
// layer number 3. A result of -2 leaves the entry alone; any other value that is not positive
// clears it.
void chooseOne(UiWindow* d, MapRun& r, int index)
{
    const int value = LyrCmd_LayerListDialog(r.w, d, 1, 0);
    if (value == -2)
        return;
    LayerTargetEntry& e = r.entries[index];
    LyrMap_ClearTargets(&e);
    if (value > 0)
        LyrMap_AddTarget(&e, Layer_Find(Layer_CurrentList(r.w), value - 1));
    showRows(d, r);
}

void rowsScrolled(UiWindow* d, void*, int, int position, int)
{
    if (Ui_GetUserData(d)) {
        runOf<MapRun>(d).first = position;
        showRows(d, runOf<MapRun>(d));
    }
}

// Handles the mapping dialog. The row buttons change entries at once, so its own OK and Cancel
// only set the result.
UiResult mapProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        MapRun& r = runOf<MapRun>(d);
        Ui_SetDlgItemText(d, kFormat, r.format.c_str());
        // The scroll bar gets at least one line, even when there are no entries.
        Ui_ScrollCreate(&r.bars, d, kScroll, kSbCtl, 0, kRows, std::max(r.count, 1), nullptr, rowsScrolled);
        showRows(d, r);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    MapRun& r = runOf<MapRun>(d);
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&r.bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // For ids outside both button ranges this value means nothing; it is used only after the range
    // tests below. With first at 10, id 1204 gives row 14.
    const int row = r.first + (id >= kOne && id < kOne + kRows ? id - kOne : id - kSeveral);
    if (id >= kOne && id < kOne + kRows && row < r.count) {
        chooseOne(d, r, row);
    } else if (id >= kSeveral && id < kSeveral + kRows && row < r.count) {
        // After Cancel the entry is unchanged, so no repaint is needed.
        if (selectTargets(d, r, row))
            showRows(d, r);
    } else if (id == kEditLayers) {
        // The entries hold pointers to design layers across this call, so those layers must stay
        // in place while the table edits its copies.
        LyrTbl_Run(r.w);
        showRows(d, r); // layer labels may have changed
    } else if (id == kOk || id == kIdOk) {
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgTemplate& mapTemplate()
{
    static const UiDlgTemplate t{"LYRMAP_DLG", "Layer Mapping", 556, 336, kOk, mapTable().data(),
                                 static_cast<int>(mapTable().size())};
    return t;
}

} // namespace

// Allocates and clears the entries. Zero entries still gives a valid block with room for one,
// while a negative count or a failed allocation gives a message and null.
LayerTargetEntry* LyrMap_NewEntries(int count)
{
    const int bytes = static_cast<int>(sizeof(LayerTargetEntry)) * std::max(count, 1);
    auto* entries = count >= 0 ? static_cast<LayerTargetEntry*>(Mem_TryAlloc(bytes)) : nullptr;
    if (!entries) {
        Ui_WarningBox(nullptr, Msg_GetText(kMsgMap, 1), "");
        return nullptr;
    }
    // Zeroed entries are not in use and have no name and no targets, the state the other functions
    // here expect to start from.
    std::memset(entries, 0, static_cast<size_t>(bytes));
    return entries;
}

// The count must be the one given to LyrMap_NewEntries, because the size handed to Mem_Free is
// worked out from it in the same way, with room for one entry when the count is 0.
void LyrMap_FreeEntries(LayerTargetEntry* entries, int count)
{
    if (!entries)
        return;
    for (int i = 0; i < count; ++i)
        LyrMap_ClearTargets(&entries[i]);
    Mem_Free(entries, static_cast<int>(sizeof(LayerTargetEntry)) * std::max(count, 1));
}

int LyrMap_SetName(LayerTargetEntry* entry, const char* name)
{
    // A name that does not fit with its terminating zero is refused, not cut, and the entry keeps
    // its old name.
    if (!entry || !name || std::strlen(name) >= sizeof entry->name)
        return 1;
    std::snprintf(entry->name, sizeof entry->name, "%s", name);
    return 0;
}

// Adds a node at the head of the list. Duplicates are not looked for, so callers that want a
// single target clear the list first. When memory runs out it returns 2 and leaves the entry
// unchanged.
int LyrMap_AddTarget(LayerTargetEntry* entry, Layer* layer)
{
    if (!entry)
        return 2;
    auto* node = static_cast<LayerTargetNode*>(Mem_TryAlloc(sizeof(LayerTargetNode)));
    if (!node)
        return 2;
    *node = LayerTargetNode{entry->targets, layer};
    entry->targets = node;
    // The count must follow the list, since the dialogs read it to choose the text and to enable
    // buttons.
    ++entry->count;
    return 0;
}

void LyrMap_ClearTargets(LayerTargetEntry* entry)
{
    if (!entry)
        return;
    for (LayerTargetNode* n = entry->targets; n;) {
        // Read before the node is freed, as the node's memory is gone afterwards.
        LayerTargetNode* next = n->next;
        Mem_Free(n, sizeof(LayerTargetNode));
        n = next;
    }
    // Both are reset, so the entry can be filled again or cleared a second time.
    entry->targets = nullptr;
    entry->count = 0;
}

// Runs the mapping dialog and returns the caller's own array after OK, or null after Cancel or
// with unusable arguments. Null does not mean the entries were released; the caller still has to
// free them.
LayerTargetEntry* LyrMap_Dialog(Workspace* w, const char* format, LayerTargetEntry* entries, int count)
{
    if (!w || !entries || count < 0)
        return nullptr;
    MapRun run{w, format ? format : "", entries, count};
    const std::string caption = run.format + Msg_GetText(kMsgMap, 6);
    // A copy, because the shared template is constant and the caption differs with the format. The
    // caption string must outlive the dialog, as the template holds only its pointer.
    UiDlgTemplate t = mapTemplate();
    t.caption = caption.c_str();
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&t, owner, mapProc, reinterpret_cast<UiLParam>(&run));
    Ui_ScrollFreeAll(&run.bars);
    return result == 1 ? entries : nullptr;
}

int LyrMap_AskLayerNotEmpty(Workspace* w)
{
    // Turns the merge dialog's answer into the caller's codes: 1 gives 10, 2 gives 11, and any
    // other answer gives 12.
    switch (Imp_LayerMergeDialog(w)) {
    case 1: return 10;
    case 2: return 11;
    default: return 12;
    }
}
