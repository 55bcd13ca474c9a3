// Utilities > Segregate Drills (NC_SEG_DRL_DLG): the user chooses a source NC layer, a target
// (an existing NC layer or a new one), how the target's tools are found, and per tool whether its
// plated hits, its unplated hits or both move. OK issues each tool's move as "nc_segregate_drills@"
// (and the new layer and its table as their own statements), so that a macro replays it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_segregate.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs a modal dialog over one SegState that segregateCommand keeps on its stack. Choosing a
// source layer refills the target list, the table radios and the tool rows, in that order, because
// each step reads what the one before it set. The check boxes and the bulk buttons write into the
// rows, and showRows paints the seven rows in view from them. On OK, confirm works from the rows
// and not from the boxes, so tools scrolled out of view count too. It creates the target layer and
// table first, then settles each chosen row's target tool, then issues the moves.
constexpr int kMsgToolingOrigins = 788;

constexpr int32_t kCmdSegregate = 1279;
constexpr int32_t kOpEditLayer = 10024, kOpAddTable = 10744, kOpAssignTable = 10748, kOpSetRank = 11091, kOpSegregate = 11092;
constexpr int kMsg = 874;
// Must equal the number of SEG_ROW entries in kItems, since showRows and proc address controls 0
// to kRows - 1 of each column.
constexpr int kRows = 7;
constexpr int32_t kDefaultSize = 3175000; // 250 mil
// At the scale of the line above (12,700 units per mil) this is about 56,299 mil, or 1,430 mm,
// which still fits an int32_t.
constexpr int32_t kMaxSize = 715000000;
// The values carry meaning. A row control is its column's base plus 0 to 6, and proc recovers the
// row from the last two digits, so each base must end in 01. kMerge to kNewTable must stay
// consecutive for the radio calls, and kAllPlated to kLarger for the range test that leads to
// chooseAll.
enum : int {
    kSource = 1001, kSourceTable = 1002, kToolTable = 1003, kTarget = 1004, kMerge = 1005, kSame = 1006,
    kNewTable = 1007, kRef = 1101, kNum = 1201, kSize = 1301, kPlated = 1401, kUnplated = 1501, kAllPlated = 1601,
    kAllUnplated = 1602, kSmaller = 1603, kLarger = 1604, kSmallerSize = 1605, kLargerSize = 1606,
    kSmallerUnit = 1607, kLargerUnit = 1608, kScroll = 1701, kOk = 1801, kCancel = 1802,
};

// One visible tool row: k shifts the ids by one and the position down by 24, so row 6 has its
// edits at y = 170 + 144 = 314. The number and size fields are read-only because the rows are
// filled from the tool table.
#define SEG_ROW(k)                                                                                                \
    {kRef + (k), UiCtlKind::Text, "", 8, 172 + 24 * (k), 40, 18},                                               \
        {kNum + (k), UiCtlKind::Edit, "", 52, 170 + 24 * (k), 50, 20, kUiDlgReadOnly},                           \
        {kSize + (k), UiCtlKind::Edit, "", 106, 170 + 24 * (k), 80, 20, kUiDlgReadOnly},                         \
        {kPlated + (k), UiCtlKind::Check, "Plated", 194, 170 + 24 * (k), 70, 20, kUiDlgTabStop},                 \
        {kUnplated + (k), UiCtlKind::Check, "Unplated", 268, 170 + 24 * (k), 80, 20, kUiDlgTabStop}

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Source Layer", 8, 10, 110, 16},
    {kSource, UiCtlKind::ComboList, "", 120, 8, 240, 160, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Source Tool Table", 8, 38, 110, 16},
    {kSourceTable, UiCtlKind::Edit, "", 120, 36, 160, 20, kUiDlgReadOnly},
    {kToolTable, UiCtlKind::Button, "NC Tool Table", 284, 34, 90, 24, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Target Layer", 8, 66, 110, 16},
    {kTarget, UiCtlKind::ComboList, "", 120, 64, 240, 160, kUiDlgTabStop},
    {0, UiCtlKind::Group, "Target Tool Table", 8, 92, 366, 48},
    {kMerge, UiCtlKind::Radio, "Merge/Append Tools", 16, 110, 130, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSame, UiCtlKind::Radio, "Use Same Table", 150, 110, 110, 20},
    {kNewTable, UiCtlKind::Radio, "New Table", 264, 110, 100, 20},
    {0, UiCtlKind::Text, "Ref", 8, 150, 40, 16},
    {0, UiCtlKind::Text, "Num", 52, 150, 50, 16},
    {0, UiCtlKind::Text, "Size", 106, 150, 80, 16},
    SEG_ROW(0), SEG_ROW(1), SEG_ROW(2), SEG_ROW(3), SEG_ROW(4), SEG_ROW(5), SEG_ROW(6),
    {kScroll, UiCtlKind::ScrollBar, "", 354, 170, 16, kRows * 24, kUiDlgVertical},
    {kAllPlated, UiCtlKind::Button, "All Plated", 380, 170, 110, 24, kUiDlgTabStop},
    {kAllUnplated, UiCtlKind::Button, "All Unplated", 380, 198, 110, 24, kUiDlgTabStop},
    {kSmaller, UiCtlKind::Button, "All Smaller Than:", 380, 230, 110, 24, kUiDlgTabStop},
    {kSmallerSize, UiCtlKind::Edit, "", 380, 258, 80, 20, kUiDlgTabStop},
    {kSmallerUnit, UiCtlKind::Text, "", 464, 260, 30, 16},
    {kLarger, UiCtlKind::Button, "All Larger Than:", 380, 290, 110, 24, kUiDlgTabStop},
    {kLargerSize, UiCtlKind::Edit, "", 380, 318, 80, 20, kUiDlgTabStop},
    {kLargerUnit, UiCtlKind::Text, "", 464, 320, 30, 16},
    {kOk, UiCtlKind::Button, "OK", 150, 348, 86, 24, kUiDlgGroup | kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 250, 348, 86, 24, kUiDlgTabStop},
};
#undef SEG_ROW
const UiDlgTemplate kTemplate {"NC_SEG_DRL_DLG", "Segregate Drill Hits By Layer", 500, 380, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// One tool of the source table. hasPlated and hasUnplated say what the layer holds; plated and
// unplated are the user's choice and are set only where the matching has flag is set, as
// buildRows, chooseAll and the disabled boxes ensure.
struct Row {
    int32_t tool, id, size;
    int32_t targetTool; // filled on OK
    bool hasPlated, plated, hasUnplated, unplated;
};

// first is the index of the row shown at the top, kept between 0 and the row count less kRows (0
// when all rows fit).
struct SegState {
    Workspace* w;
    std::vector<Row> rows;
    int first = 0;
};

// The combo boxes hold just these texts, so the label must stay readable by chosenNumber, which
// gets the layer number back out of it.
std::string labelOf(const Layer* layer)
{
    char label[kLayerLabelSize];
    return Layer_FormatLabel(layer, label, sizeof label);
}

int32_t chosenNumber(UiWindow* d, int id)
{
    int32_t number = -1;
    return Cmpst_ParseLabelNumber(nct::selectedText(d, id, true).c_str(), &number) < 0 ? -1 : number;
}

// Looked up afresh by number on each call, not cached, so it follows the combo box and the current
// layer list. Callers must be ready for null.
Layer* sourceLayer(UiWindow* d, const SegState& s) { return Layer_Find(Layer_CurrentList(s.w), chosenNumber(d, kSource)); }

// Null for the new-layer entry.
Layer* targetLayer(UiWindow* d, const SegState& s)
{
    // Entry 0 is the new-layer text that fillForSource puts first; a negative index, no selection,
    // is treated the same way.
    if (nct::selectedIndex(d, kTarget, true) <= 0)
        return nullptr;
    return Layer_Find(Layer_CurrentList(s.w), chosenNumber(d, kTarget));
}

// Throws away the earlier choices and scroll position, so calling it resets what the user ticked.
// A null source or one without a table leaves no rows.
void buildRows(SegState& s, const Layer* source)
{
    s.rows.clear();
    s.first = 0;
    for (const NcTool* t = source && source->ncTable ? source->ncTable->first : nullptr; t; t = t->next) {
        // Mill tools still get a row, but with both has flags false, so their boxes show disabled
        // and they cannot be chosen.
        const bool drill = t->type != kNcTypeMill;
        const bool plated = drill && NcEd_LayerToolHasPlainHits(source, t->number);
        const bool unplated = drill && NcEd_LayerToolHasUnplatedHits(source, t->number);
        // Unplated hits start chosen and plated ones do not, so pressing OK at once moves the
        // unplated hits of each tool that has some.
        s.rows.push_back(Row {t->number, t->id, t->size, 0, plated, false, unplated, unplated});
    }
}

// Paints the window of rows from s.first on. It only reads the state, so whoever changes rows or
// first must call it afterwards.
void showRows(UiWindow* d, const SegState& s)
{
    const int count = static_cast<int>(s.rows.size());
    for (int k = 0; k < kRows; ++k) {
        const int i = s.first + k;
        const bool shown = i < count;
        for (int base : {int {kRef}, int {kNum}, int {kSize}, int {kPlated}, int {kUnplated}})
            Ui_ShowWindow(Ui_GetDlgItem(d, base + k), shown ? kSwShow : kSwHide);
        if (!shown)
            continue;
        const Row& r = s.rows[static_cast<size_t>(i)];
        char text[32];
        std::snprintf(text, sizeof text, "%d", r.tool);
        Ui_SetDlgItemText(d, kRef + k, text);
        std::snprintf(text, sizeof text, "%d", r.id);
        Ui_SetDlgItemText(d, kNum + k, text);
        Ui_SetDlgItemText(d, kSize + k, Units_FormatCurrentFixed(s.w, r.size).text);
        Ui_EnableDlgItem(d, kPlated + k, r.hasPlated);
        Ui_CheckDlgButton(d, kPlated + k, r.hasPlated && r.plated);
        Ui_EnableDlgItem(d, kUnplated + k, r.hasUnplated);
        Ui_CheckDlgButton(d, kUnplated + k, r.hasUnplated && r.unplated);
    }
    Ui_ShowWindow(Ui_GetDlgItem(d, kScroll), count > kRows ? kSwShow : kSwHide);
    // The largest scroll position is the count less the visible rows: with 10 tools it is 3, which
    // shows rows 3 to 9.
    if (count > kRows) {
        Ui_SendDlgItem(d, kScroll, kSbmSetRange, 0, static_cast<UiLParam>(count - kRows));
        Ui_SendDlgItem(d, kScroll, kSbmSetPos, static_cast<UiWParam>(s.first), 1);
    }
}

// Brings the three radios in line with the chosen target, leaving exactly one checked that fits
// it. confirm relies on this when it tests the radios.
void showRadios(UiWindow* d, const SegState& s)
{
    const Layer* target = targetLayer(d, s);
    const Layer* source = sourceLayer(d, s);
    if (!target) {
        Ui_EnableDlgItem(d, kMerge, false);
        Ui_EnableDlgItem(d, kSame, true);
        Ui_EnableDlgItem(d, kNewTable, true);
        // A new layer has no tools to merge into. An earlier choice of New Table is kept; anything
        // else falls back to Use Same Table.
        if (Ui_IsDlgButtonChecked(d, kMerge) || !Ui_IsDlgButtonChecked(d, kNewTable))
            Ui_CheckRadioButton(d, kMerge, kNewTable, kSame);
        return;
    }
    // For an existing layer the tables alone decide. Two layers without a table compare equal as
    // well and give Use Same Table, which is why confirm tests for a table before assigning it.
    const bool same = source && target->ncTable == source->ncTable;
    Ui_EnableDlgItem(d, kMerge, !same);
    Ui_EnableDlgItem(d, kSame, same);
    Ui_EnableDlgItem(d, kNewTable, false);
    Ui_CheckRadioButton(d, kMerge, kNewTable, same ? kSame : kMerge);
}

void fillForSource(UiWindow* d, SegState& s)
{
    const Layer* source = sourceLayer(d, s);
    char label[kNcTableNameSize + 16] = {};
    if (source && source->ncTable)
        NcTool_FormatTableLabel(source->ncTable, label, sizeof label);
    Ui_SetDlgItemText(d, kSourceTable, label);
    std::vector<std::string> targets {nct::text(kMsg, 2)};
    const LayerList* list = Layer_CurrentList(s.w);
    // The source is left out of the list, so a layer cannot be chosen as its own target.
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc && l != source)
            targets.push_back(labelOf(l));
    nct::fillList(d, kTarget, true, targets, 0);
    // Must follow the filling of the target list, because it reads the selected target.
    showRadios(d, s);
    buildRows(s, source);
    showRows(d, s);
}

// Lists the NC layers and preselects the first with both plated and other drill hits, else the
// first with either. For layers with none, plated only, and both, either becomes 1 and both
// becomes 2, so entry 2 is selected. The index counts listed layers, not all layers.
void fillSources(UiWindow* d, SegState& s)
{
    std::vector<std::string> labels;
    int both = -1, either = -1;
    const LayerList* list = Layer_CurrentList(s.w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        const bool plated = NcEd_LayerHasPlatedHits(l), other = NcEd_LayerHasOtherDrillHits(l);
        const int index = static_cast<int>(labels.size());
        if (both < 0 && plated && other)
            both = index;
        if (either < 0 && (plated || other))
            either = index;
        labels.push_back(labelOf(l));
    }
    nct::fillList(d, kSource, true, labels, both >= 0 ? both : either);
}

// The size of an edit: false, with the warning and the focus back, for no number or one out of
// (0, 715,000,000].
bool readSize(UiWindow* d, const SegState& s, int id, int32_t* out)
{
    char text[64] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    double probe = 0.0, limit = 0.0;
    const UnitsText maxText = Units_FormatCurrent(s.w, kMaxSize);
    // The limit is read back from its own formatted text, so that it is in the user's current unit
    // like the typed number it is compared with.
    std::sscanf(maxText.text, "%lf", &limit);
    std::string message;
    if (std::sscanf(text, "%lf", &probe) != 1)
        message = nct::text(kMsg, 4);
    else if (probe <= 0.0 || probe > limit)
        message = nct::format(kMsg, 3, maxText.text);
    if (message.empty()) {
        *out = Units_ParseValue(text, Units_CurrentUnit(s.w));
        // The test above looked at the typed number; this one looks at the converted internal
        // value, which must be above zero too.
        if (*out > 0)
            return true;
        message = nct::format(kMsg, 3, maxText.text);
    }
    Ui_WarningBox(s.w, message.c_str(), nct::text(kMsg, 1).c_str());
    Ui_SetFocus(Ui_GetDlgItem(d, id));
    return false;
}

// Sets the choice of every row, including those out of view, and replaces what was ticked before:
// All Plated also clears the unplated choices. The size comparisons are strict, so with 250 mil
// entered a 250 mil tool is picked by neither button. A refused size leaves the rows as they were.
void chooseAll(UiWindow* d, SegState& s, int how)
{
    int32_t size = 0;
    if ((how == kSmaller || how == kLarger) && !readSize(d, s, how == kSmaller ? kSmallerSize : kLargerSize, &size))
        return;
    for (Row& r : s.rows) {
        const bool both = how == kSmaller ? r.size < size : how == kLarger ? r.size > size : false;
        r.plated = r.hasPlated && (how == kAllPlated || both);
        r.unplated = r.hasUnplated && (how == kAllUnplated || both);
    }
    showRows(d, s);
}

// Gives confirm the table at the tail of the list, which it takes as the one its add operation has
// just made.
const NcToolTable* lastTable(Workspace* w)
{
    const SList* list = NcTool_GetTableList(w);
    return list ? static_cast<const NcToolTable*>(list->tail) : nullptr;
}

// The target table's tool equal to the source tool in all but number and plating; else a copy
// of it under the number above the table's highest, with a fresh id when its id is taken.
int32_t mergedTool(Workspace* w, const NcToolTable* target, const NcTool* source, int32_t fallback)
{
    if (!source)
        return fallback;
    if (const NcTool* same = NcTool_FindMatchingTool(target, source))
        return same->number;
    int32_t number = 0, id = 0;
    bool idTaken = false;
    for (const NcTool* t = target->first; t; t = t->next) {
        number = std::max(number, t->number);
        id = std::max(id, t->id);
        // Ids compete only within a type, or when one of the two tools is of the either type. A
        // drill and a mill may therefore share an id.
        const bool clash = t->type == kNcTypeEither || source->type == kNcTypeEither || t->type == source->type;
        idTaken = idTaken || (clash && t->id == source->id);
    }
    // With target tools numbered 1, 2 and 5, a highest id of 7 and the source's id taken, the copy
    // becomes number 6 with id 8. The table is scanned again for each row, so copies made for
    // earlier rows are counted.
    NcTblDlg_CopyToolByOps(w, target->number, source, number + 1, idTaken ? id + 1 : source->id);
    return number + 1;
}

// Expects a row with at least one choice set; a row with none would also give 2, so confirm
// filters first.
int selectionOf(const Row& r) { return r.plated && r.unplated ? 0 : r.plated ? 1 : 2; }

// Creates the target and its tools as chosen and issues the moves.
void confirm(UiWindow* d, SegState& s)
{
    bool any = false, unplated = false;
    for (const Row& r : s.rows) {
        any = any || r.plated || r.unplated;
        unplated = unplated || r.unplated;
    }
    // Leaves before any operation is issued, so OK with nothing ticked creates no empty layer.
    if (!any)
        return;
    showRadios(d, s); // the target's table decides which handling applies
    Layer* source = sourceLayer(d, s);
    if (!source)
        return;
    const Layer* target = targetLayer(d, s);
    int32_t number = target ? target->number : -1;
    if (!target) {
        // With a highest layer number of 3 the new layer gets number 4, the name Layer_5 and
        // colour 4 % 14 + 2 = 6. The colour stays within 2 to 15. target remains null from here
        // on, so later steps use number.
        number = Layer_MaxNumber(Layer_CurrentList(s.w)) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "Layer_%d", number + 1);
        const int32_t colour = number % 14 + 2;
        Cmd_RunOp(s.w, kOpEditLayer, number, colour, colour, kLayerTypeNc, 0, name);
        if (unplated)
            Cmd_RunOp(s.w, kOpSetRank, number, 1, 0, 0, 0, nullptr);
    }
    if (Ui_IsDlgButtonChecked(d, kSame)) {
        if (source->ncTable)
            Cmd_RunOp(s.w, kOpAssignTable, number, source->ncTable->number, 0, 0, 0, nullptr);
        for (Row& r : s.rows)
            r.targetTool = r.tool;
    } else if (Ui_IsDlgButtonChecked(d, kNewTable)) {
        Cmd_RunOp(s.w, kOpAddTable, kNcTypeDrill, 0, 0, 0, 0, nullptr);
        const NcToolTable* made = lastTable(s.w);
        if (!made)
            return;
        Cmd_RunOp(s.w, kOpAssignTable, number, made->number, 0, 0, 0, nullptr);
        // The new table takes copies of the chosen tools only, with their numbers and ids
        // unchanged, so the target tool is the source tool.
        for (Row& r : s.rows)
            if (r.plated || r.unplated) {
                if (const NcTool* t = NcTool_FindTool(source->ncTable, r.tool))
                    NcTblDlg_CopyToolByOps(s.w, made->number, t, t->number, t->id);
                r.targetTool = r.tool;
            }
    } else if (target && target->ncTable) {
        for (Row& r : s.rows)
            if (r.plated || r.unplated)
                r.targetTool = mergedTool(s.w, target->ncTable, NcTool_FindTool(source->ncTable, r.tool), r.tool);
    } else {
        return;
    }
    // Comes last because the target layer, its table and the target tools must exist before hits
    // can refer to them.
    for (const Row& r : s.rows)
        if (r.plated || r.unplated)
            Cmd_RunOp(s.w, kOpSegregate, source->number, r.tool, number, r.targetTool, selectionOf(r), nullptr);
    App_SetModified(s.w);
    App_Redraw(s.w);
}

// The radio is set first because showRadios reads its state, and the sources are filled before
// fillForSource, which needs one selected.
void init(UiWindow* d, SegState& s)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(&s));
    Ui_CenterWindow(d);
    Ui_CheckRadioButton(d, kMerge, kNewTable, kSame);
    fillSources(d, s);
    fillForSource(d, s);
    const std::string size = Units_FormatCurrentFixed(s.w, kDefaultSize).text;
    Ui_SetDlgItemText(d, kSmallerSize, size.c_str());
    Ui_SetDlgItemText(d, kLargerSize, size.c_str());
    const char* unit = Msg_GetText(kMsgToolingOrigins, Units_CurrentUnit(s.w) == 0 ? 5 : 6);
    Ui_SetDlgItemText(d, kSmallerUnit, unit ? unit : "");
    Ui_SetDlgItemText(d, kLargerUnit, unit ? unit : "");
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(d, *reinterpret_cast<SegState*>(lParam));
        return 1;
    }
    // Messages that arrive before kWmInitDialog has stored the state find none and are left
    // unhandled.
    auto* s = reinterpret_cast<SegState*>(Ui_GetUserData(d));
    if (!s)
        return 0;
    const int count = static_cast<int>(s->rows.size());
    if (message == kWmVScroll) {
        // A page step is six rows, one less than shown, so one row stays in view as a guide.
        s->first = nct::scrolled(wParam, s->first, kRows - 1, 0, std::max(0, count - kRows));
        showRows(d, *s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    int32_t size = 0;
    if (id == kSource && code == kCbnSelChange) {
        fillForSource(d, *s);
    } else if (id == kTarget && code == kCbnSelChange) {
        showRadios(d, *s);
    } else if (id == kToolTable) {
        if (const Layer* source = sourceLayer(d, *s); source && source->ncTable)
            NcTblDlg_Run(s->w, d, source->ncTable->number);
        // The tool table dialog may have changed the tools, so the rows are built anew; ticks made
        // before are reset to their defaults.
        buildRows(*s, sourceLayer(d, *s));
        showRows(d, *s);
    } else if (id >= kMerge && id <= kNewTable) {
        Ui_CheckRadioButton(d, kMerge, kNewTable, id);
    } else if ((id >= kPlated && id < kPlated + kRows) || (id >= kUnplated && id < kUnplated + kRows)) {
        // 1403 and 1503 both give 3 - 1 = 2, the third visible row; adding first turns that into
        // the index in rows.
        const int k = id % 100 - 1;
        if (s->first + k < count) {
            Row& r = s->rows[static_cast<size_t>(s->first + k)];
            (id < kUnplated ? r.plated : r.unplated) = Ui_IsDlgButtonChecked(d, id) != 0;
        }
    } else if (id >= kAllPlated && id <= kLarger) {
        chooseAll(d, *s, id);
    } else if ((id == kSmallerSize || id == kLargerSize) && code == kEnKillFocus) {
        // Called just for its check and warning on leaving the field. The value is dropped, as
        // chooseAll reads the field again.
        readSize(d, *s, id, &size);
    } else if (id == kOk || id == kIdOk) {
        confirm(d, *s);
        Ui_EndDialog(d, kOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

void segregateCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || event != kCmdEventStart)
        return;
    Edit_Services().showPrompt(w, nct::text(kMsg, 1).c_str());
    // The state may live on the stack because the dialog is modal: proc uses the pointer only
    // until the call below returns.
    SegState s {w, {}, 0};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(&s));
    w->command->done = 1;
}

} // namespace

void NcTools_RegisterSegregateDialog() { Cmd_RegisterInteractive(kCmdSegregate, segregateCommand); }

void NcTools_SegregateTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
