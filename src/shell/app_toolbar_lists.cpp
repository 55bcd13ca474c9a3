// The tool bar's lists: D-codes, layers or composites, padstacks, NC tools and tabs, symbol
// layer choices, step images, symbols, stiffeners, nets and parts. Every fill empties its box
// first and selects one entry; nothing happens while the tool bar is hidden.
#include <cstdio>
#include <cstring>
#include <string>

#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "shell/app_services.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "shell/internal/app_toolbar_state.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/fixture_pin.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/tf_parts.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_window.h"

// Fills the tool bar's combo boxes from the design, NC, panel and fixture data. The app_toolbar
// helpers wrap the combo box messages; a typical fill walks a linked list, adds a label for each
// record it shows, and notes the position of the current one to select it at the end. Where
// records are skipped, a position in the box differs from the record's index, so the added entries
// are counted separately. The D-code, layer, composite and NC tool fills also accept calls while
// the controls wait to be built, and then update the workspace or tool bar state without touching
// a control.
constexpr int kMsgAddWire = 313;
constexpr int kMsgSymbolLayers = 460;
constexpr int kMsgBarLabels = 553;

namespace app_toolbar {

void listReset(UiWindow* bar, int id) { Ui_SendDlgItem(bar, id, kCbResetContent, 0, 0); }

// The fills count their own additions to know positions, so the box must keep entries in the order
// added and not sort them.
void listAdd(UiWindow* bar, int id, const char* text)
{
    Ui_SendDlgItem(bar, id, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
}

// An index of -1 clears the selection, as CB_SETCURSEL does; Tb_SelectPart relies on that.
void listSelect(UiWindow* bar, int id, int index)
{
    Ui_SendDlgItem(bar, id, kCbSetCurSel, static_cast<UiWParam>(index), 0);
}

// Returns the selected position and its text, or -1 with out left empty when nothing is selected;
// out needs room for at least the terminator.
int listEntry(UiWindow* bar, int id, char* out, int size)
{
    out[0] = '\0';
    int index = static_cast<int>(Ui_SendDlgItem(bar, id, kCbGetCurSel, 0, 0));
    if (index < 0)
        return -1;
    // The message that reads an entry takes no buffer size, so the text goes to a large local
    // buffer first and is then copied with the caller's size as the bound.
    char entry[512] = {};
    Ui_SendDlgItem(bar, id, kCbGetLbText, static_cast<UiWParam>(index), reinterpret_cast<UiLParam>(entry));
    Str_CopyN(out, entry, size);
    return index;
}

// Compares entry by entry because the standard exact-find message ignores case, and names that
// differ in case alone must stay distinct here. Returns -1 when there is no match.
int listFindExact(UiWindow* bar, int id, const char* text)
{
    int count = static_cast<int>(Ui_SendDlgItem(bar, id, kCbGetCount, 0, 0));
    for (int i = 0; i < count; ++i) {
        char entry[512] = {};
        Ui_SendDlgItem(bar, id, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(entry));
        if (std::strcmp(entry, text) == 0)
            return i;
    }
    return -1;
}

} // namespace app_toolbar

namespace {

// Null for a null workspace, for one without a window and while there is no bar, so that callers
// need a single test.
UiWindow* listBar(Workspace* w) { return w && w->window ? Tb_Window(w) : nullptr; }

using app_toolbar::listFindExact;

using app_toolbar::listAdd;
using app_toolbar::listReset;
using app_toolbar::listSelect;
using app_toolbar::state;

// Names of a list of named records in order; `current` (may be null) selected, else the first.
template <class Rec, class NameOf>
void fillNames(UiWindow* bar, int id, const Rec* first, NameOf nameOf, const char* current)
{
    listReset(bar, id);
    // Position 0 stands when current is null or matches no record. The walk does not stop at a
    // match, so among duplicates the last one is selected.
    int selected = 0;
    int count = 0;
    for (const Rec* r = first; r; r = r->next) {
        const char* name = nameOf(r);
        // A record without a name still gets an empty entry, which keeps the box positions in step
        // with count.
        listAdd(bar, id, name ? name : "");
        if (current && name && std::strcmp(name, current) == 0)
            selected = count;
        ++count;
    }
    if (count)
        listSelect(bar, id, selected);
}

// The letter and number must stay in front, as dcodeSelect parses them back. The number is padded
// to four places, so number 10 gives "D10" and three blanks before the name.
void dcodeEntry(Workspace* w, int32_t index, char* out, int size)
{
    const std::string name = Dcode_LongNameText(w, index);
    std::snprintf(out, static_cast<size_t>(size), "D%-4d %s", ApBase_DcodeIndexToNumber(index), name.c_str());
}

// The current entry made valid, and an undefined, unused one replaced by the lowest undefined.
int32_t settleCurrentDcode(Workspace* w, const DcodeTable* t, int32_t highest)
{
    // The index is made valid first, because the checks after it look it up in the table.
    if (!Dcode_IsValidIndex(t, Dcode_Current(w)))
        Dcode_SetCurrent(w, 0);
    int32_t current = Dcode_Current(w);
    if (highest < 0 || Dcode_IsDefined(t, current) || Dcode_IsUsed(t, current))
        return current;
    // With indexes 0 to 2 defined, 3 undefined, highest 5 and current 4 neither defined nor used,
    // the current one becomes 3. If no gap exists up to highest, it stays as it was.
    for (int32_t i = 0; i <= highest; ++i) {
        if (!Dcode_IsDefined(t, i)) {
            Dcode_SetCurrent(w, i);
            return i;
        }
    }
    return current;
}

const char* partName(const PartDef* p) { return p->name; }
const char* symbolName(const SymbolDef* s) { return s->name; }
const char* netName(const Net* n) { return n->name; }

// Null for a missing design or an index out of range; a library slot may hold null too, and
// Tb_FillParts then shows an empty list.
PartLib* currentPartLib(Workspace* w)
{
    if (!w->design || w->partLibraryIndex < 0 || w->partLibraryIndex >= kDsnLibraries)
        return nullptr;
    return w->design->partLibs[w->partLibraryIndex];
}

// An empty, unused padstack is left out, except for the current one, which needs an entry to be
// selected.
bool listsPadstack(const Padstack* p, const Padstack* current)
{
    return p == current || Pstk_IsUsed(p) || !Pstk_IsEmpty(p);
}

// The label starts with the index plus one, which Tb_SelectPadstack and the reaction to a
// selection read back. An empty, unnamed padstack with index 4 becomes "5: [Undefined]".
void padstackLabel(const Padstack* p, char* out, int size)
{
    const char* name = Pstk_GetName(p);
    if (Pstk_IsEmpty(p) && (!name || !name[0]))
        name = "[Undefined]";
    std::snprintf(out, static_cast<size_t>(size), "%d: %s", p->index + 1, name ? name : "");
}

} // namespace

void Tb_FillDcodeList(Workspace* w)
{
    // Waiting controls count as no bar, yet the function goes on, because the current D-code has
    // to be settled in either case.
    const bool deferred = app_toolbar::controlsDeferred(w);
    UiWindow* bar = deferred ? nullptr : listBar(w);
    const DcodeTable* t = Dcode_TableOf(w);
    if ((!bar && !deferred) || !t || w->editorMode == kEditorCustomAperture)
        return;
    int32_t highest = Dcode_HighestIndex(t);
    // This may change the workspace's current D-code, so a refill is more than a display update.
    int32_t current = settleCurrentDcode(w, t, highest);
    if (deferred)
        return; // the list is filled when the controls are built
    listReset(bar, 1105);
    char entry[160];
    // A table without entries still shows the current D-code, so the box is not left empty.
    if (highest < 0) {
        dcodeEntry(w, current, entry, sizeof entry);
        listAdd(bar, 1105, entry);
        listSelect(bar, 1105, 0);
        return;
    }
    int selected = 0;
    int count = 0;
    for (int32_t i = 0; i <= highest; ++i) {
        // If indexes 0, 2 and 3 are in use, 1 is not and the current one is 2, the box gets three
        // entries and position 1 is selected.
        if (i != current && !Dcode_IsUsedOrDefined(t, i))
            continue;
        dcodeEntry(w, i, entry, sizeof entry);
        listAdd(bar, 1105, entry);
        selected = i == current ? count : selected;
        ++count;
    }
    listSelect(bar, 1105, selected);
}

void Tb_RefreshDcodeList(Workspace* w) { Tb_FillDcodeList(w); }

void Tb_FillLayerList(Workspace* w)
{
    const bool deferred = app_toolbar::controlsDeferred(w);
    UiWindow* bar = deferred ? nullptr : listBar(w);
    if ((!bar && !deferred) || w->editorMode == kEditorCustomAperture)
        return;
    // Counts requests made while the controls wait as well, but not those turned away above.
    ++state(w).layerRefills;
    if (bar)
        listReset(bar, 1104);
    LayerList* list = Layer_CurrentList(w);
    // An empty list is given a layer, which also becomes the drawing layer if there was none. This
    // stands ahead of the deferred return so that it happens without any control.
    if (list && Layer_Count(list) == 0) {
        Layer* made = Layer_GetOrCreate(list, 0);
        if (made && w->drawAttr && !w->drawAttr->layer)
            w->drawAttr->layer = made;
    }
    if (deferred)
        return; // the list is filled when the controls are built
    Layer* current = w->drawAttr ? w->drawAttr->layer : nullptr;
    int selected = 0;
    for (int i = 0; i < Layer_Count(list); ++i) {
        char label[kLayerLabelSize] = {};
        Layer* layer = Layer_GetByIndex(list, i);
        Layer_FormatLabel(layer, label, sizeof label);
        listAdd(bar, 1104, label);
        // No layer is skipped, so the list index is also the box position; layerSelect depends on
        // this.
        selected = layer == current ? i : selected;
    }
    listSelect(bar, 1104, selected);
    // The caption of 1205 depends on the current layer, so it is renewed with the list, provided
    // that control is on the bar.
    if (app_toolbar::isListed(w, 1205))
        app_toolbar::showUnplatedCaption(w);
}

// The layer chooser shows composites while the composite display is on.
void Tb_RefreshLayerList(Workspace* w)
{
    if (Cmpst_ModeActive(w))
        Tb_FillCompositeList(w);
    else
        Tb_FillLayerList(w);
}

// Shares box 1104 with the layers. The entries carry a C and the number plus one, so composite 0
// named TOP reads "C1: TOP"; layerSelect parses that form while composites are shown.
void Tb_FillCompositeList(Workspace* w)
{
    const bool deferred = app_toolbar::controlsDeferred(w);
    UiWindow* bar = deferred ? nullptr : listBar(w);
    if (!bar && !deferred)
        return;
    ++state(w).layerRefills;
    if (deferred)
        return; // the list is filled when the controls are built
    listReset(bar, 1104);
    const CompositeList* list = Cmpst_DesignList(w);
    int selected = 0;
    int count = 0;
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next) {
        char label[48];
        std::snprintf(label, sizeof label, "C%d: %s", c->number + 1, c->name);
        listAdd(bar, 1104, label);
        selected = c->number == w->settings->compositeId ? count : selected;
        ++count;
    }
    if (count)
        listSelect(bar, 1104, selected);
}

void Tb_RefreshCompositeList(Workspace* w) { Tb_FillCompositeList(w); }

void Tb_FillPadstackList(Workspace* w)
{
    UiWindow* bar = listBar(w);
    const PadstackList* table = Pstk_Table(w);
    if (!bar || !table)
        return;
    listReset(bar, 1134);
    const Padstack* current = w->view->currentPadstack;
    int selected = 0;
    int count = 0;
    // Skipped padstacks take no position, so the selection comes from count and not from the
    // padstack's index.
    for (const Padstack* p = table->first; p; p = p->next) {
        if (!listsPadstack(p, current))
            continue;
        char label[64];
        padstackLabel(p, label, sizeof label);
        listAdd(bar, 1134, label);
        selected = p == current ? count : selected;
        ++count;
    }
    if (count)
        listSelect(bar, 1134, selected);
}

void Tb_RefreshPadstackList(Workspace* w) { Tb_FillPadstackList(w); }

// Looks for the number at the front of the label, since skipped padstacks make positions differ
// from indexes: index 4 matches the entry that starts with 5. If it is not listed, the selection
// stays as it was.
void Tb_SelectPadstack(Workspace* w, int32_t index)
{
    UiWindow* bar = listBar(w);
    if (!bar)
        return;
    int count = static_cast<int>(Ui_SendDlgItem(bar, 1134, kCbGetCount, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Must be no smaller than the label buffer in Tb_FillPadstackList, because reading an
        // entry is not bounded by a size.
        char entry[64] = {};
        Ui_SendDlgItem(bar, 1134, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(entry));
        int number = 0;
        if (std::sscanf(entry, "%d", &number) == 1 && number - 1 == index) {
            listSelect(bar, 1134, i);
            return;
        }
    }
}

// Takes effect at the next fill; a null filter lets each tool through.
void Tb_SetNcToolFilter(Workspace* w, TbNcToolFilter filter) { state(w).ncToolFilter = filter; }

// Returns the tool that is current afterwards, which may differ from the wanted one, so callers
// should go on with the result.
int32_t Tb_FillNcTools(Workspace* w, int32_t wanted)
{
    // While the controls wait only the current tool is settled.
    const bool deferred = app_toolbar::controlsDeferred(w);
    UiWindow* bar = deferred ? nullptr : listBar(w);
    const NcState* nc = Nc_State(w);
    const NcToolTable* table = nc ? nc->currentTable : nullptr;
    if (!bar && !deferred)
        return wanted;
    // The request is noted in the state, because the box cannot be filled yet. The loop below
    // still runs, to find out which tool becomes current.
    if (deferred) {
        state(w).ncToolsAsked = true;
        state(w).ncToolsWanted = wanted;
    }
    if (bar)
        listReset(bar, 1185);
    int selected = -1;
    int count = 0;
    int32_t first = 0;
    // Probing the numbers 1 to 99 gives entries in number order whatever the order in the table;
    // without a table the loop does not run.
    for (int32_t n = 1; n <= 99 && table; ++n) {
        const NcTool* tool = Nc_FindTool(table, n);
        if (!tool || (state(w).ncToolFilter && !state(w).ncToolFilter(w, tool)))
            continue;
        char entry[96]; // the number, two blanks and a value text of up to 80 characters
        if (bar) {
            std::snprintf(entry, sizeof entry, "%d  %s", n,
                          Units_FormatValueTrimmed(tool->size, w->settings->unit, w->settings->precision).text);
            listAdd(bar, 1185, entry);
        }
        first = count == 0 ? n : first;
        // With tools 2, 5 and 9, wanted 5 selects position 1 and returns 5. Wanted 7 leaves
        // selected at -1, so position 0 is selected and tool 2 becomes current.
        selected = n == wanted ? count : selected;
        ++count;
    }
    char label[96];
    std::snprintf(label, sizeof label, "%s %d", Msg_GetText(kMsgBarLabels, 36), table ? table->number : 0);
    if (bar)
        Ui_SetDlgItemText(bar, 1195, label);
    // With no tool to list, the box shows a message text as its one entry, and ncCurrentTool is
    // left as it was.
    if (count == 0) {
        if (bar) {
            listAdd(bar, 1185, Msg_GetText(kMsgBarLabels, 37));
            listSelect(bar, 1185, 0);
        }
        return wanted;
    }
    if (bar)
        listSelect(bar, 1185, selected < 0 ? 0 : selected);
    state(w).ncCurrentTool = selected < 0 ? first : wanted;
    return state(w).ncCurrentTool;
}

// Outside the NC editor the wanted tool is handed back unchanged.
int32_t Tb_RefreshNcTools(Workspace* w, int32_t wanted)
{
    return w && w->editorMode == kEditorNc ? Tb_FillNcTools(w, wanted) : wanted;
}

// The second argument is ignored, as the tab to select comes from the NC state. It lets
// showSetting call this like the other setting functions.
void Tb_FillTabList(Workspace* w, int32_t)
{
    UiWindow* bar = listBar(w);
    if (!bar || w->editorMode != kEditorNc)
        return;
    listReset(bar, 1192);
    // The design's mill tab definitions as "nn:name", the current one selected.
    const NcState* s = Nc_State(w);
    const SList* tabs = MillTab_List(w);
    int count = 0, selected = -1;
    for (auto* t = tabs ? static_cast<const MillTab*>(tabs->head) : nullptr; t; t = t->next, ++count) {
        char label[64];
        Mill_FormatTabLabel(t, label, sizeof label);
        listAdd(bar, 1192, label);
        selected = s && t->number == s->currentTab ? count : selected;
    }
    // If no tab has the current number, the box is left without a selection instead of falling
    // back to the first entry.
    if (selected >= 0)
        listSelect(bar, 1192, selected);
}

void app_toolbar::fillLayerSpecs(Workspace* w)
{
    UiWindow* bar = listBar(w);
    listReset(bar, 1224);
    // Texts 2 to 5 land on positions 0 to 3, which stand for the choices 1 to 4 in
    // Tb_SyncLayerSpec.
    for (int n = 2; n <= 5; ++n)
        listAdd(bar, 1224, Msg_GetText(kMsgSymbolLayers, n));
}

// Choice n sits at position n - 1. A value outside 1 to 4 becomes 4, so 0 selects position 3 and
// returns 4; the result tells the caller what is really shown.
int Tb_SyncLayerSpec(Workspace* w, int wanted)
{
    int shown = wanted >= 1 && wanted <= 4 ? wanted : 4;
    listSelect(listBar(w), 1224, shown - 1);
    return shown;
}

void Tb_FillStepImages(Workspace* w)
{
    UiWindow* bar = listBar(w);
    if (!bar || w->editorMode != kEditorPanel || !Pnl_Of(w))
        return;
    listReset(bar, 1227);
    int count = 0;
    for (const PanelImage* image = Pnl_Of(w)->images.first; image; image = image->next, ++count) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%d", image->id);
        listAdd(bar, 1227, entry);
    }
    if (count)
        listSelect(bar, 1227, 0);
}

void Tb_FillSymbols(Workspace* w, const char* current)
{
    UiWindow* bar = listBar(w);
    // The index is checked before it is used on the library array. An empty library slot passes
    // this test and leads to an empty list.
    if (!bar || !w->design || w->symbolLibraryIndex < 0 || w->symbolLibraryIndex >= kDsnLibraries)
        return;
    const SymbolLib* lib = w->design->symbolLibs[w->symbolLibraryIndex];
    fillNames(bar, 1229, lib ? lib->first : static_cast<SymbolDef*>(nullptr), symbolName, current);
}

void Tb_FillStiffeners(Workspace* w)
{
    UiWindow* bar = listBar(w);
    if (!bar || w->editorMode != kEditorBedOfNails)
        return;
    listReset(bar, 1179);
    const FixtureConfig* config = w->design ? w->design->fixtureConfig : nullptr;
    // The stiffener definitions numbered 1 on, up to the first missing number (31 at most).
    for (int32_t id = 1; id <= 31 && config; ++id) {
        const TfPinDef* def = Tf_FindById(config->toolDefs, id);
        // Stopping at the first gap means that definitions 1, 2 and 4 give two entries, and that
        // an entry's position is its id minus one.
        if (!def)
            break;
        char label[kUnitsTextSize];
        listAdd(bar, 1179, Tf_PinDefLabel(w, def, label, sizeof label));
    }
    listSelect(bar, 1179, 0);
}

// A value of 1 adds two fixed entries ahead of the nets, any other nonzero value adds the second
// alone, and 0 adds none. Callers that select by position have to count these entries.
void Tb_FillNetList(Workspace* w, int withChoices)
{
    UiWindow* bar = listBar(w);
    if (!bar || !w->design)
        return;
    listReset(bar, 1122);
    if (withChoices == 1)
        listAdd(bar, 1122, Msg_GetText(kMsgAddWire, 14));
    if (withChoices)
        listAdd(bar, 1122, Msg_GetText(kMsgAddWire, 15));
    for (const Net* n = w->design->nets.head; n; n = n->next)
        listAdd(bar, 1122, netName(n));
    listSelect(bar, 1122, 0);
}

void Tb_ShowNetName(Workspace* w, const char* name)
{
    UiWindow* bar = listBar(w);
    if (!bar || !name)
        return;
    int index = listFindExact(bar, 1122, name);
    // A name missing from the list is appended, and its position is then the entry count minus
    // one.
    if (index < 0) {
        listAdd(bar, 1122, name);
        index = static_cast<int>(Ui_SendDlgItem(bar, 1122, kCbGetCount, 0, 0)) - 1;
    }
    listSelect(bar, 1122, index);
    Ui_SetDlgItemText(bar, 1122, name);
    // Remembered as the last good name, which netNameLeave puts back after it refuses a typed one.
    Str_CopyN(state(w).lastNetName, name, sizeof state(w).lastNetName);
}

void Tb_FillParts(Workspace* w, int id, const char* current)
{
    UiWindow* bar = listBar(w);
    // Two boxes hold part names, 1138 and 1154; another id is ignored, so that no unrelated list
    // is emptied.
    if (!bar || (id != 1138 && id != 1154))
        return;
    const PartLib* lib = currentPartLib(w);
    fillNames(bar, id, lib ? lib->first : static_cast<PartDef*>(nullptr), partName, current);
}

// A null or unlisted name clears the selection. Unlike Tb_ShowNetName, this adds nothing to the
// list.
void Tb_SelectPart(Workspace* w, int id, const char* name)
{
    UiWindow* bar = listBar(w);
    if (!bar)
        return;
    listSelect(bar, id, name ? listFindExact(bar, id, name) : -1);
}
