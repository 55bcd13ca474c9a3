// The Import DRILL Data and Import MILL Data dialogs.
#include "nc/files/nc_import_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Two modal dialogs, one for drill and one for mill, set a machine format and import NC files into
// layers. NcImport_Dialog holds an Args on its stack while the dialog runs; initDialog fills it
// from the workspace, and dialogProc writes typed paths, chosen files and plating letters back to
// it. The visible rows are a window of kNcImportRows layers starting at Args::top, so the state of
// a layer lives in Args and its row controls only show it. OK calls applyChanges, which stores the
// changed format values first and then runs an import operation for each new path; Cancel runs
// neither.
constexpr int kMsgNcImportDialogs = 430;

// The ids of a radio set are consecutive and follow the order of the stored values, because
// checkedOf returns the offset from the first id: kTrailing minus kLeading is 1, the stored zeros
// value. Row ids are a base plus the row index with 100 ids between bases, so kNcImportRows must
// not exceed 100.
enum : int {
    kReadIntoTable = 1001, kNewTablePerFile = 1002, kTableList = 1003,
    kAbsolute = 1005, kIncremental = 1006,
    kLeading = 1007, kTrailing = 1008, kNone = 1009,
    kIntDigits = 1010, kDecDigits = 1011,
    kEnglish = 1012, kMetric = 1013,
    kScroll = 1014, kFormatList = 1015, kOk = 1016, kCancel = 1017,
    kRowButton = 2001, kRowFile = 2101, kRowPlating = 2201,
};

// Counts the terminating zero, so a path holds at most 260 characters.
constexpr int kPathLimit = 261;
// Starts a new radio set; the buttons that follow without the group flag belong to the same set.
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;

// Builds the controls of both dialogs. Mill has no plating buttons, so its scroll bar moves left
// from x 390 to 356 into their place.
std::vector<UiDlgItem> makeItems(bool drill)
{
    std::vector<UiDlgItem> items = {
        {kFormatList, UiCtlKind::ComboList, "", 8, 8, 160, 120, kUiDlgTabStop},
        {kAbsolute, UiCtlKind::Radio, "Absolute", 8, 40, 100, 20, kGroupStart},
        {kIncremental, UiCtlKind::Radio, "Incremental", 8, 62, 100, 20},
        {kLeading, UiCtlKind::Radio, "Leading", 120, 40, 90, 20, kGroupStart},
        {kTrailing, UiCtlKind::Radio, "Trailing", 120, 62, 90, 20},
        {kNone, UiCtlKind::Radio, "None", 120, 84, 90, 20},
        {kIntDigits, UiCtlKind::ComboList, "", 220, 40, 70, 120, kUiDlgTabStop},
        {kDecDigits, UiCtlKind::ComboList, "", 220, 70, 70, 140, kUiDlgTabStop},
        {kEnglish, UiCtlKind::Radio, "English", 300, 40, 90, 20, kGroupStart},
        {kMetric, UiCtlKind::Radio, "Metric", 300, 62, 90, 20},
        {kReadIntoTable, UiCtlKind::Radio, "Read into a Tool Table", 8, 110, 180, 20, kGroupStart},
        {kNewTablePerFile, UiCtlKind::Radio, "New Table for each New file", 8, 132, 200, 20},
        {kTableList, UiCtlKind::ComboList, "", 210, 110, 180, 140, kUiDlgTabStop},
    };
    for (int r = 0; r < kNcImportRows; ++r) {
        const int y = 160 + r * 24;
        items.push_back({kRowButton + r, UiCtlKind::Button, "...", 8, y, 40, 22, kUiDlgTabStop});
        items.push_back({kRowFile + r, UiCtlKind::Edit, "", 52, y, 300, 22, kUiDlgTabStop, kPathLimit - 1});
        if (drill)
            items.push_back({kRowPlating + r, UiCtlKind::Button, "P", 356, y, 30, 22, kUiDlgTabStop});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", drill ? 390 : 356, 160, 8, kNcImportRows * 24, kUiDlgVertical});
    items.push_back({kOk, UiCtlKind::Button, "OK", 240, 160 + kNcImportRows * 24 + 8, 72, 24, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 318, 160 + kNcImportRows * 24 + 8, 72, 24, kUiDlgTabStop});
    return items;
}

// Built at their first use: a start that shows no dialog makes none of their items.
const UiDlgTemplate& drillTemplate()
{
    // The template keeps a pointer into this vector, so the vector has to live as long as the
    // template and must not change once the template is built.
    static const std::vector<UiDlgItem> items = makeItems(true);
    static const UiDlgTemplate t {"IMPDRL_DLG", "Import DRILL Data", 400, 160 + kNcImportRows * 24 + 40, kOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

const UiDlgTemplate& millTemplate()
{
    static const std::vector<UiDlgItem> items = makeItems(false);
    static const UiDlgTemplate t {"IMPMILL_DLG", "Import MILL Data", 400, 160 + kNcImportRows * 24 + 40, kOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

// The state of one dialog run. rowState, paths and plating are parallel and indexed by layer
// number; initDialog adds to all three together, so a bounds check on one holds for the others.
struct Args {
    Workspace* w;
    int kind;
    // Index into the machine arrays of the settings: 1 for drill, 2 for mill.
    int slot;
    std::vector<int32_t> tableNumbers; // the table list's entries after the first ("none")
    // One entry per layer number from 0 to one past the highest: the rows scroll over them.
    std::vector<int> rowState;          // 0 free, 2 not offered
    std::vector<std::string> paths;     // the file typed or chosen for the layer
    std::string plating;                // 'P' or 'U' per layer (drill)
    int top = 0;                        // the layer number of the first row
    UiScrollList scroll {};
};

// Replaces the list's entries. A selection outside the texts, such as -1, is not sent, which
// leaves the choice to a later call.
void fillCombo(UiWindow* dialog, int id, const std::vector<std::string>& texts, int selection)
{
    Ui_SendDlgItem(dialog, id, kCbResetContent, 0, 0);
    for (const std::string& t : texts)
        Ui_SendDlgItem(dialog, id, kCbAddString, 0, reinterpret_cast<UiLParam>(t.c_str()));
    if (selection >= 0 && selection < static_cast<int>(texts.size()))
        Ui_SendDlgItem(dialog, id, kCbSetCurSel, static_cast<UiWParam>(selection), 0);
}

// A text the catalogue does not have becomes an empty entry instead of being dropped, because
// callers turn the list index into a value and a gap would shift the entries after it.
std::vector<std::string> catalogueTexts(int module, int first, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const char* t = Msg_GetText(module, first + i);
        out.emplace_back(t ? t : "");
    }
    return out;
}

// Puts one set of format values into the controls without storing them; only applyChanges does
// that.
void showFormat(UiWindow* dialog, int32_t type, int32_t mode, int32_t zeros, int32_t intDigits, int32_t decDigits,
                int32_t units)
{
    (void)type;
    Ui_CheckRadioButton(dialog, kAbsolute, kIncremental, mode ? kIncremental : kAbsolute);
    // A zeros value outside 0 to 2 shows as Leading.
    Ui_CheckRadioButton(dialog, kLeading, kNone, kLeading + (zeros >= 0 && zeros <= 2 ? zeros : 0));
    // The integer digit list starts at 1 and the decimal list at 0, so a 2.4 format selects index
    // 1 here and index 4 below. applyChanges reverses this by adding 1 to the integer index alone.
    Ui_SendDlgItem(dialog, kIntDigits, kCbSetCurSel, static_cast<UiWParam>(intDigits >= 1 ? intDigits - 1 : 0), 0);
    Ui_SendDlgItem(dialog, kDecDigits, kCbSetCurSel, static_cast<UiWParam>(decDigits >= 0 ? decDigits : 0), 0);
    Ui_CheckRadioButton(dialog, kEnglish, kMetric, units == 1 ? kMetric : kEnglish);
}

void showSlot(UiWindow* dialog, const Args* a)
{
    const WsSettings* s = a->w->settings;
    showFormat(dialog, s->machineType[a->slot], s->machineMode[a->slot], s->machineZeros[a->slot],
               s->machineIntDigits[a->slot], s->machineDecDigits[a->slot], s->machineUnit[a->slot]);
}

int selectionOf(UiWindow* dialog, int id) { return static_cast<int>(Ui_SendDlgItem(dialog, id, kCbGetCurSel, 0, 0)); }

// Returns the offset of the checked button from the first one, or -1 when none is checked, which
// runIfChanged takes as nothing to store.
int checkedOf(UiWindow* dialog, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (Ui_IsDlgButtonChecked(dialog, id))
            return id - first;
    return -1;
}

// Row r shows layer top + r.
void showRows(UiWindow* dialog, Args* a)
{
    for (int r = 0; r < kNcImportRows; ++r) {
        // With top 3, row 2 shows layer 5, and its button reads 6 because the label counts from 1.
        const size_t n = static_cast<size_t>(a->top + r);
        const bool present = n < a->paths.size();
        char number[16];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(n) + 1);
        Ui_SetDlgItemText(dialog, kRowButton + r, present ? number : "");
        Ui_SetDlgItemText(dialog, kRowFile + r, present ? a->paths[n].c_str() : "");
        // A layer that is not offered still shows its file name, but its edit field and button are
        // disabled.
        const bool offered = present && a->rowState[n] != 2;
        Ui_EnableDlgItem(dialog, kRowFile + r, offered);
        Ui_EnableDlgItem(dialog, kRowButton + r, offered);
        if (a->kind == kNcTypeDrill)
            Ui_SetDlgItemText(dialog, kRowPlating + r, present && a->plating[n] == 'U' ? "U" : "P");
    }
}

void scrolled(UiWindow* dialog, void*, int, int position, int)
{
    auto* a = reinterpret_cast<Args*>(Ui_GetUserData(dialog));
    if (!a || a->rowState.empty())
        return;
    // Set before the rows are redrawn, since showRows and the row handlers in dialogProc all work
    // out the layer from top.
    a->top = position;
    showRows(dialog, a);
}

void initDialog(UiWindow* dialog, Args* a)
{
    // Comes first because dialogProc and scrolled reach the Args only through the dialog's user
    // data.
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(a));
    Ui_CenterWindow(dialog);
    const WsSettings* s = a->w->settings;
    const int firstName = a->kind == kNcTypeDrill ? 110 : 120;
    std::vector<std::string> formats = catalogueTexts(645, firstName, 3);
    // Keeps the text up to its first space; a text without a space stays whole.
    for (std::string& f : formats)
        f = f.substr(0, f.find(' '));
    // Machine types start at 5, so type 6 selects index 1; a type outside 5 to 7 leaves the list
    // without a selection.
    fillCombo(dialog, kFormatList, formats, s->machineType[a->slot] - 5);
    // Both digit lists are filled without a selection and before showSlot, which then selects the
    // stored counts in them.
    fillCombo(dialog, kIntDigits, catalogueTexts(645, 221, 5), -1);
    fillCombo(dialog, kDecDigits, catalogueTexts(645, 320, 7), -1);
    showSlot(dialog, a);
    Ui_CheckRadioButton(dialog, kReadIntoTable, kNewTablePerFile, kReadIntoTable);
    std::vector<std::string> tables {Msg_GetText(kMsgNcImportDialogs, 7) ? Msg_GetText(kMsgNcImportDialogs, 7) : ""};
    if (const SList* list = NcTool_GetTableList(a->w))
        for (const NcToolTable* t = static_cast<const NcToolTable*>(list->head); t; t = t->next)
            if (t->type == kNcTypeEither || t->type == a->kind) {
                char label[300];
                NcTool_FormatTableLabel(t, label, sizeof label);
                tables.emplace_back(label);
                // Added in step with the label, so list entry i belongs to tableNumbers[i - 1] and
                // entry 0 has no number.
                a->tableNumbers.push_back(t->number);
            }
    // Preselects the first suitable table, or the entry for none when there is no such table.
    fillCombo(dialog, kTableList, tables, tables.size() > 1 ? 1 : 0);
    // Layer n's entry; a layer that holds other data, or NC data of the other kind, is not offered.
    int32_t highest = -1;
    for (const Layer* l = a->w->layers ? a->w->layers->head : nullptr; l; l = l->next)
        highest = std::max(highest, l->number);
    // One free layer past the highest is included: with highest 20 the entries run from 0 to 21, a
    // total of 22. Few or no layers still give a full window of rows.
    const int total = std::max(kNcImportRows, static_cast<int>(highest) + 2);
    for (int n = 0; n < total; ++n) {
        const Layer* layer = a->w->layers ? Layer_Find(a->w->layers, n) : nullptr;
        int state = 0;
        if (layer && !Layer_IsUnused(a->w, layer)) {
            // Only a layer of type 21 whose table suits this kind, or either kind, can be imported
            // into again; other layers in use get state 2.
            const bool ncOfKind = layer->type == 21 && layer->ncTable &&
                                  (layer->ncTable->type == a->kind || layer->ncTable->type == kNcTypeEither);
            state = ncOfKind ? 0 : 2;
        }
        a->rowState.push_back(state);
        a->paths.emplace_back(layer ? layer->fileName : "");
        a->plating.push_back(layer && layer->type == 15 ? 'U' : 'P');
    }
    // Created after the per-layer vectors are filled, because scrolled ignores calls while
    // rowState is empty and the total must match their size.
    Ui_ScrollCreate(&a->scroll, dialog, kScroll, kSbCtl, 0, kNcImportRows, total, nullptr, scrolled);
}

// The format defaults of a format chosen in the list that is not the slot's own.
void formatDefaults(UiWindow* dialog, int format)
{
    // Formats 6 and 7 get leading zeros and metric units with 3.2 and 3.3 digits; other formats
    // get trailing zeros and English units with 2.4.
    if (format == 6 || format == 7)
        showFormat(dialog, format, 0, 0, 3, format == 6 ? 2 : 3, 1);
    else
        showFormat(dialog, format, 0, 1, 2, 4, 0);
}

// Runs the operation only for a real change: a negative value means that nothing is selected, and
// a value equal to the stored one needs no operation.
void runIfChanged(Workspace* w, int32_t op, int slot, int now, int32_t stored)
{
    if (now >= 0 && now != stored)
        Cmd_RunOp(w, op, slot, now, 0, 0, 0, nullptr);
}

// The format operations come before the imports, so the imports start with the new format already
// stored. Each stored value is read just before its own comparison, after the earlier operations
// have run.
void applyChanges(UiWindow* dialog, Args* a)
{
    Workspace* w = a->w;
    const WsSettings* s = w->settings;
    const int slot = a->slot;
    const int format = selectionOf(dialog, kFormatList);
    runIfChanged(w, 10187, slot, format >= 0 ? format + 5 : -1, s->machineType[slot]);
    runIfChanged(w, 10184, slot, checkedOf(dialog, kEnglish, kMetric), s->machineUnit[slot]);
    const int intSel = selectionOf(dialog, kIntDigits), decSel = selectionOf(dialog, kDecDigits);
    // Both counts go through one operation, so a change to either sends both, and a list without a
    // selection sends neither.
    if (intSel >= 0 && decSel >= 0 && (intSel + 1 != s->machineIntDigits[slot] || decSel != s->machineDecDigits[slot]))
        Cmd_RunOp(w, 10188, slot, intSel + 1, decSel, 0, 0, nullptr);
    runIfChanged(w, 10186, slot, checkedOf(dialog, kAbsolute, kIncremental), s->machineMode[slot]);
    runIfChanged(w, 10185, slot, checkedOf(dialog, kLeading, kNone), s->machineZeros[slot]);

    const bool perFile = Ui_IsDlgButtonChecked(dialog, kNewTablePerFile) != 0;
    const int entry = selectionOf(dialog, kTableList);
    // The number of the table to read into, or 0 for none. List entry 2 gives tableNumbers[1];
    // entry 0, no selection and a new table per file all give 0.
    int32_t remembered = !perFile && entry > 0 && entry <= static_cast<int>(a->tableNumbers.size())
                             ? a->tableNumbers[static_cast<size_t>(entry - 1)]
                             : 0;
    // Goes through every layer entry, not just the visible rows, so paths entered before scrolling
    // away are imported too.
    for (int r = 0; r < static_cast<int>(a->paths.size()); ++r) {
        const size_t n = static_cast<size_t>(r);
        if (a->rowState[n] == 2)
            continue;
        const char* path = a->paths[n].c_str();
        const Layer* layer = w->layers ? Layer_Find(w->layers, r) : nullptr;
        // Skips empty rows and layers in use that still have the file name they came with, so
        // pressing OK without edits does not import them again.
        if (!path[0] || (layer && std::strcmp(layer->fileName, path) == 0 && !Layer_IsUnused(w, layer)))
            continue;
        // 10777 imports mill data; for drill data 10775 goes with the letter P and 10776 with U.
        int32_t op = 10777;
        if (a->kind == kNcTypeDrill)
            op = a->plating[n] == 'U' ? 10776 : 10775;
        // The result is not examined: the loop goes on to the next layer either way. With no table
        // chosen and files for layers 2 and 5, layer 2 is sent table 0, and if its layer then has
        // table 7, layer 5 is sent 7.
        Cmd_RunOp(w, op, r, remembered, 0, 0, 0, path);
        // Without a chosen table the first file's table collects the following files' tools.
        if (!perFile && remembered == 0)
            if (const Layer* done = Layer_Find(w->layers, r))
                if (done->ncTable)
                    remembered = done->ncTable->number;
    }
}

// A row's number button: the file chooser puts the chosen file into the row (a row whose layer
// holds other data takes none).
void chooseRowFile(UiWindow* dialog, Args* a, int row)
{
    const size_t n = static_cast<size_t>(a->top + row);
    if (n >= a->paths.size() || a->rowState[n] == 2)
        return;
    // A cancelled chooser or an empty name leaves the row's path as it was.
    UiFileRequest request;
    request.extensions = "*";
    char chosen[kPathLimit] = "";
    if (Ui_ChooseFile(dialog, request, chosen, sizeof chosen) && chosen[0]) {
        // Stored directly, so the path does not depend on a change message from the edit field.
        a->paths[n] = chosen;
        Ui_SetDlgItemText(dialog, kRowFile + row, chosen);
    }
}

UiResult dialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(dialog, reinterpret_cast<Args*>(lParam));
        return 1;
    }
    // Messages that arrive before kWmInitDialog has set the user data find no Args and are left
    // unhandled.
    auto* a = reinterpret_cast<Args*>(Ui_GetUserData(dialog));
    if (!a)
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&a->scroll, dialog, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const int code = static_cast<int>(Ui_ParamHigh(wParam));
    if (id == kFormatList && code == kCbnSelChange) {
        // Returning to the slot's own format brings back its stored values, while another format
        // loads its defaults. Both replace what was set in the format controls.
        const int format = selectionOf(dialog, kFormatList) + 5;
        if (format == a->w->settings->machineType[a->slot])
            showSlot(dialog, a);
        else
            formatDefaults(dialog, format);
    } else if (id == kEnglish) {
        // Choosing a unit resets the digits, 2.4 for English and 3.3 for metric, and keeps the
        // positioning mode and zeros choice. The format argument is ignored by showFormat, so the
        // 5 has no effect.
        showFormat(dialog, 5, checkedOf(dialog, kAbsolute, kIncremental), checkedOf(dialog, kLeading, kNone), 2, 4, 0);
    } else if (id == kMetric) {
        showFormat(dialog, 5, checkedOf(dialog, kAbsolute, kIncremental), checkedOf(dialog, kLeading, kNone), 3, 3, 1);
    } else if (id == kReadIntoTable || id == kNewTablePerFile) {
        // The table list counts only when reading into one table; applyChanges ignores it for a
        // new table per file.
        Ui_EnableDlgItem(dialog, kTableList, id == kReadIntoTable);
    } else if (id >= kRowButton && id < kRowButton + kNcImportRows) {
        chooseRowFile(dialog, a, id - kRowButton);
    } else if (id >= kRowFile && id < kRowFile + kNcImportRows && code == static_cast<int>(kEnChange)) {
        // Turns the control id into a layer number: with top 10, id kRowFile + 2 is layer 12.
        const size_t n = static_cast<size_t>(a->top + id - kRowFile);
        char path[kPathLimit + 1] = "";
        Ui_GetDlgItemText(dialog, id, path, sizeof path);
        // The state check keeps a change of text in a row that is not offered from altering that
        // layer's entry.
        if (n < a->paths.size() && a->rowState[n] != 2)
            a->paths[n] = path;
    } else if (a->kind == kNcTypeDrill && id >= kRowPlating && id < kRowPlating + kNcImportRows) {
        const size_t n = static_cast<size_t>(a->top + id - kRowPlating);
        if (n < a->plating.size())
            a->plating[n] = a->plating[n] == 'P' ? 'U' : 'P';
        Ui_SetDlgItemText(dialog, id, n < a->plating.size() && a->plating[n] == 'U' ? "U" : "P");
    } else if (id == kOk || id == kIdOk) {
        // Must run before the dialog ends, because it reads the format and table choices from the
        // controls.
        applyChanges(dialog, a);
        Ui_EndDialog(dialog, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

int32_t drillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcImport_Dialog(w, kNcTypeDrill, nullptr);
    return 0;
}

int32_t millCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NcImport_Dialog(w, kNcTypeMill, nullptr);
    return 0;
}

} // namespace

const UiDlgTemplate* NcImport_DialogTemplate(int kind)
{
    return kind == kNcTypeMill ? &millTemplate() : &drillTemplate();
}

int NcImport_Dialog(Workspace* w, int kind, UiWindow* parent)
{
    if (!w || !w->settings)
        return 0;
    // The members not listed here take their defaults; initDialog fills the vectors. The dialog
    // keeps a pointer to this local, which works because the modal call returns only after the
    // dialog has closed.
    Args a {w, kind, kind == kNcTypeMill ? 2 : 1};
    const UiResult r = Ui_DialogBoxParam(NcImport_DialogTemplate(kind), parent, dialogProc, reinterpret_cast<UiLParam>(&a));
    Ui_ScrollFreeAll(&a.scroll);
    // Only the result 1, which OK passes, counts as success; a cancelled dialog or any other
    // result gives 0.
    return r == 1 ? 1 : 0;
}

void NcImport_RegisterCommands()
{
    Cmd_RegisterImmediate(113, drillCommand);
    Cmd_RegisterImmediate(114, millCommand);
}
