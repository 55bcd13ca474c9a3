// The NC Tool Table dialog (NC_TOOL_TBL_DLG) and its New NC Tool Table form. The dialog edits a
// working copy of one table; OK and Apply commit it through NcTblDlg_Apply, one recorded operation
// per difference.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows one NC tool table as rows of controls and turns what is typed or clicked there into edits
// of a private copy of that table. The handlers store the edit in the copy and then redraw the
// visible rows from it, so the copy, not the controls, holds the dialog's data. The design takes
// most edits in one step, when commit has validated the copy, put its questions and applied the
// differences; making a new table and combining tools act on the design at once. Modal runs keep
// their state on the caller's stack, modeless ones on the heap until the window is destroyed.
constexpr int32_t kOpAddTable = 10744, kOpDeleteTable = 10745, kOpTableName = 10747;
// Largest size readSize accepts, in internal units. Checking against it before the cast also keeps
// the rounded value within 32 bits.
constexpr int32_t kCoordLimit = 715000000;
// Negative marker stored in place of a size that could not be read. showPage writes a text instead
// of a number for sizes that are not above 0, so a bad entry stays visible in its row.
constexpr int32_t kInvalidSize = -12700;
// One row more than the 8 tools a full page scrolls by, so that the blank row for a new tool still
// fits below the last one. With 20 tools the last scroll position is 12: tools 12 to 19 fill eight
// rows and the ninth is blank.
constexpr int kRows = 9;

// ---- New NC Tool Table ----
enum : int { kNewName = 4000, kNewDrill = 4010, kNewMill = 4011, kNewEither = 4012, kNewNote = 4013,
             kNewOk = 4040, kNewCancel = 4041 };

// The name field is limited to one character less than kNcTableNameSize, which leaves room for the
// terminator in newProc's buffer. The note stays hidden unless the edit form finds tools in use.
const UiDlgItem kNewItems[] = {
    {0, UiCtlKind::Text, "Name:", 8, 10, 60, 20},
    {kNewName, UiCtlKind::Edit, "", 72, 8, 240, 22, kUiDlgTabStop, kNcTableNameSize - 1},
    {kNewDrill, UiCtlKind::Radio, "Drill", 72, 40, 70, 20, kUiDlgGroup | kUiDlgTabStop},
    {kNewMill, UiCtlKind::Radio, "Mill", 146, 40, 70, 20},
    {kNewEither, UiCtlKind::Radio, "Either", 220, 40, 70, 20},
    {kNewNote, UiCtlKind::Text, "Tools in use keep the capabilities their data needs.", 8, 66, 304, 20, kUiDlgHidden},
    {kNewOk, UiCtlKind::Button, "OK", 72, 94, 80, 24, kUiDlgTabStop},
    {kNewCancel, UiCtlKind::Button, "Cancel", 160, 94, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kNewTemplate {"NC_NEW_TOOL_TBL_DLG", "New NC Tool Table", 320, 126, kNewOk, kNewItems,
                                  static_cast<int>(sizeof kNewItems / sizeof kNewItems[0])};

// Passed by address to the modal form, so it must outlive the run. The name and type are starting
// values on the way in and are overwritten only by an accepted OK; after a cancel they are
// unchanged.
struct NewState {
    Workspace* w;
    std::string name;
    int32_t type;
    bool edit = false;      // the edit form over the working copy
    bool drillUsed = false; // a tool that may drill has drill hits: the table cannot become Mill
    bool millUsed = false;  // a tool that may mill has mill paths: the table cannot become Drill
};

// Serves both the new-table form and the edit form. It ends with 1 only after a non-empty name was
// stored in the state, and both callers take any other result as cancelled.
UiResult newProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<NewState*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_SetDlgItemText(dialog, kNewName, s->name.c_str());
        Ui_CheckRadioButton(dialog, kNewDrill, kNewEither,
                            s->type == kNcTypeDrill ? kNewDrill : s->type == kNcTypeMill ? kNewMill : kNewEither);
        if (s->edit) {
            Ui_SetWindowText(dialog, nct::text(736, 13).c_str());
            // The locks are crossed: drill hits in use forbid a pure Mill table, and mill paths in
            // use forbid a pure Drill table. Either stays open in both cases.
            Ui_EnableDlgItem(dialog, kNewMill, !s->drillUsed);
            Ui_EnableDlgItem(dialog, kNewDrill, !s->millUsed);
            Ui_ShowDlgItem(dialog, kNewNote, s->drillUsed || s->millUsed);
        }
        return 1;
    }
    auto* s = reinterpret_cast<NewState*>(Ui_GetUserData(dialog));
    // Messages that arrive before kWmInitDialog has stored the state find none and are left
    // unhandled.
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kNewOk || id == kIdOk) {
        char name[kNcTableNameSize] = "";
        Ui_GetDlgItemText(dialog, kNewName, name, sizeof name);
        std::string n = name;
        // Trims blanks at both ends. For a name of blanks alone the search gives npos, so this
        // erase empties the string; the next one then computes npos + 1 = 0 and erases nothing
        // more.
        n.erase(0, n.find_first_not_of(" \t"));
        n.erase(n.find_last_not_of(" \t") + 1);
        // Returning without ending the dialog keeps the form open with its state untouched, so a
        // table cannot be given a blank name here.
        if (n.empty()) {
            Ui_WarningBox(s->w, nct::text(736, 10).c_str(), nct::text(736, 1).c_str());
            return 1;
        }
        s->name = n;
        s->type = Ui_IsDlgButtonChecked(dialog, kNewDrill) ? kNcTypeDrill
                : Ui_IsDlgButtonChecked(dialog, kNewMill) ? kNcTypeMill : kNcTypeEither;
        Ui_EndDialog(dialog, 1);
    } else if (id == kNewCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

// ---- NC Tool Table ----
enum : int {
    // Ids of row controls are a base, a multiple of 100, plus the row: 5503 is the size field of
    // row 3. Handlers recover the row with id % 100 and the base by subtracting it, so a new row
    // field needs a base of its own. The order ids 5020 to 5024 must stay consecutive and in this
    // order, because showOrder loops over them and the sort key is the distance from kOrderNumber.
    kTableCombo = 5000, kShowExtended = 5010, kShowGeneral = 5011, kDeleteTools = 5013, kRenumber = 5014,
    kCombineTools = 5015,
    kOrderNumber = 5020, kOrderSize = 5021, kOrderExport = 5022, kAscending = 5023, kDescending = 5024,
    kNewTableButton = 5031, kMils = 5040, kMms = 5041, kScroll = 5050, kOk = 5060, kCancel = 5061, kApply = 5062,
    kCompButton = 5080, kCompCaption = 5081, kSizeCaption = 8000,
    kRef = 5100, kNum = 5200, kDrill = 5300, kMill = 5400, kSize = 5500, kExportOrder = 6200,
    kPlunge = 5600, kRetract = 5700, kRpm = 5800, kFeed = 5900, kMaxHits = 6000, kLink = 6100,
    kUseSize = 6400, kDisplaySize = 6500, kUsage = 9000, kPlated = 9100, kUnplated = 9200, kNameType = 5030,
    kRateCaption1 = 8007, kRateCaption2 = 8008, kRateCaption3 = 8010,
};

// Largest 32-bit signed value. NcTblDlg_FeedFromDisplay compares with it before casting.
constexpr int32_t kRateLimit = 2147483647;
// The fields of each page beside the six both pages show.
const int kExtendedFields[] = {kPlunge, kRetract, kRpm, kFeed, kMaxHits, kLink};
const int kGeneralFields[] = {kPlated, kUnplated, kUseSize, kDisplaySize};

// The table and its orders on top, the pages' rows between, the table's tools, then the dialog's
// buttons below; no control runs under another.
std::vector<UiDlgItem> tableItems()
{
    std::vector<UiDlgItem> items = {
        {kTableCombo, UiCtlKind::ComboList, "", 8, 8, 260, 160, kUiDlgTabStop},
        {kOrderNumber, UiCtlKind::Radio, "Tool Num", 280, 8, 80, 20, kUiDlgGroup | kUiDlgTabStop},
        {kOrderSize, UiCtlKind::Radio, "Size", 364, 8, 60, 20},
        {kOrderExport, UiCtlKind::Radio, "Export Order", 428, 8, 100, 20},
        {kAscending, UiCtlKind::Radio, "Ascending", 304, 36, 90, 20, kUiDlgGroup | kUiDlgTabStop},
        {kDescending, UiCtlKind::Radio, "Descending", 398, 36, 100, 20},
        {kMils, UiCtlKind::Radio, "Mils", 8, 36, 60, 20, kUiDlgGroup | kUiDlgTabStop},
        {kMms, UiCtlKind::Radio, "MMs", 72, 36, 60, 20},
        {kSizeCaption, UiCtlKind::Text, "", 244, 58, 100, 18},
        {kScroll, UiCtlKind::ScrollBar, "", 520, 78, 16, kRows * 24, kUiDlgVertical},
        {kRenumber, UiCtlKind::Button, "Renumber Tools", 8, 302, 104, 24, kUiDlgTabStop},
        {kDeleteTools, UiCtlKind::Button, "Delete Tools", 118, 302, 96, 24, kUiDlgTabStop},
        {kCompButton, UiCtlKind::Button, "", 326, 302, 140, 24, kUiDlgTabStop},
        {kCompCaption, UiCtlKind::Text, "", 8, 332, 456, 18},
        {kCombineTools, UiCtlKind::Button, "Combine Tools", 220, 302, 100, 24, kUiDlgTabStop},
        {kShowExtended, UiCtlKind::Radio, "Extended", 132, 36, 80, 20, kUiDlgGroup | kUiDlgTabStop},
        {kShowGeneral, UiCtlKind::Radio, "General", 216, 36, 76, 20},
        {kRateCaption1, UiCtlKind::Text, "", 350, 58, 186, 18},
        {kRateCaption2, UiCtlKind::Text, "", 350, 58, 186, 18, kUiDlgHidden},
        {kRateCaption3, UiCtlKind::Text, "", 350, 58, 186, 18, kUiDlgHidden},
        {kNewTableButton, UiCtlKind::Button, "New Table...", 8, 356, 110, 24, kUiDlgTabStop},
        {kNameType, UiCtlKind::Button, "Table Name/Type...", 126, 356, 140, 24, kUiDlgTabStop},
        {kOk, UiCtlKind::Button, "OK", 296, 356, 76, 24, kUiDlgTabStop},
        {kCancel, UiCtlKind::Button, "Cancel", 378, 356, 76, 24, kUiDlgTabStop},
        {kApply, UiCtlKind::Button, "Apply", 460, 356, 76, 24, kUiDlgTabStop},
    };
    for (int i = 0; i < kRows; ++i) {
        // The last of the nine rows starts at 78 + 8 * 24 = 270 and ends at 292, clear of the
        // buttons at 302. More rows would need the buttons and the dialog height moved as well.
        const int y = 78 + i * 24;
        items.push_back({kRef + i, UiCtlKind::Text, "", 8, y, 40, 22});
        items.push_back({kNum + i, UiCtlKind::Edit, "", 52, y, 60, 22, kUiDlgTabStop});
        items.push_back({kDrill + i, UiCtlKind::Check, "Drill", 116, y, 60, 22, kUiDlgTabStop});
        items.push_back({kMill + i, UiCtlKind::Check, "Mill", 180, y, 60, 22, kUiDlgTabStop});
        items.push_back({kSize + i, UiCtlKind::Edit, "", 244, y, 100, 22, kUiDlgTabStop});
        items.push_back({kExportOrder + i, UiCtlKind::Text, "", 350, y, 60, 22});
        // These share their space with the General page's checks and display size, so they start
        // hidden and showRowExtras shows one set or the other. The order of kExtendedFields gives
        // the columns from left to right; the sixth ends at 512, short of the scroll bar at 520.
        for (int f = 0; f < 6; ++f)
            items.push_back({kExtendedFields[f] + i, UiCtlKind::Edit, "", 416 + f * 16, y, 16, 22,
                             kUiDlgTabStop | kUiDlgHidden});
        items.push_back({kUsage + i, UiCtlKind::Text, "", 396, y, 18, 22});
        items.push_back({kPlated + i, UiCtlKind::Check, "Pl", 416, y, 24, 22, kUiDlgTabStop});
        items.push_back({kUnplated + i, UiCtlKind::Check, "Upl", 442, y, 24, 22, kUiDlgTabStop});
        items.push_back({kUseSize + i, UiCtlKind::Check, "", 468, y, 16, 22, kUiDlgTabStop});
        items.push_back({kDisplaySize + i, UiCtlKind::Edit, "", 486, y, 30, 22, kUiDlgTabStop});
    }
    return items;
}
// Built at its first use: a start that shows no dialog makes none of its items.
const UiDlgTemplate& tableTemplate()
{
    // Must come before the template, which keeps a raw pointer to these items. The vector is
    // constant and lives as long as the program, so the pointer stays valid.
    static const std::vector<UiDlgItem> items = tableItems();
    static const UiDlgTemplate t {"NC_TOOL_TBL_DLG", "NC Tool Table", 544, 388, kOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

// Everything one open dialog knows. Its address travels as the dialog's user data, so it must
// neither move nor go away while the window can still receive messages.
struct TableState {
    Workspace* w;
    UiWindow* parent;
    // Owned by this state. load frees the previous copy when it takes a new one; the last one is
    // freed by NcTblDlg_Run, by the destroy message of a modeless dialog, or by
    // NcTblDlg_CreateModeless when no dialog comes up.
    NcToolTable* copy = nullptr;
    int32_t opened = 0; // the table the dialog was opened for; 0 for a table made by this run
    // Index in the copy's list of the tool in the top row. Adding the row number to it gives the
    // tool that a row control belongs to.
    int first = 0;
    // 0 for mils, 1 for millimetres. It affects only how values are shown and read; the copy keeps
    // internal units.
    int unit = 0;
    // A negative key means the list follows none of the offered orders, and then no order radio is
    // marked.
    NcTblOrder order;
    bool extended = false;
    // Set once the design has been modified and not cleared again by this dialog. It decides the
    // redraw and the return value of NcTblDlg_Run, even if the dialog is later cancelled.
    int changed = 0;
    // Nonzero while commitRow runs. tableProc ignores messages during that time, so a focus change
    // caused by the redraw or by a message box cannot start a second commit of a field.
    int busy = 0;
    bool owned = false; // a modeless dialog's state, freed with the dialog
};

// Flattens the linked list so that a row can be found by index. The pointers still belong to the
// table and the vector is a snapshot: after a tool is added, deleted or sorted it must be built
// again.
std::vector<NcTool*> rows(const NcToolTable* t)
{
    std::vector<NcTool*> out;
    for (NcTool* tool = t ? t->first : nullptr; tool; tool = tool->next)
        out.push_back(tool);
    return out;
}

// Falls back to 5 without a workspace or settings, which gives plain millimetres per second in the
// rate conversions.
int millFormat(Workspace* w) { return w && w->settings ? w->settings->machineType[2] : 5; }

bool isMillKind(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// What the NC data of the layers that use the table does with one tool.
struct ToolUsage {
    bool drill = false; // drill elements with hits
    bool mill = false;  // mill elements with points
    int32_t count = 0;  // hits, plunges of mill paths, one per slot or circle
};

// Looks through the layers of the design whose table has this number; the copy is not consulted.
// Tools are matched by their number, not by the id the user can edit. A path with two plunges and
// a drill element with five hits on the same tool give a count of 7.
ToolUsage usageOf(Workspace* w, int32_t table, int32_t tool)
{
    ToolUsage u;
    const LayerList* layers = Layer_CurrentList(w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (!l->ncTable || l->ncTable->number != table)
            continue;
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next) {
            if (e->tool != tool)
                continue;
            // An element without points uses no capability, so it locks neither the Drill nor the
            // Mill box.
            const bool points = Nc_GetElementFirstPoint(e) != nullptr;
            u.drill = u.drill || (Nc_IsDrillType(e->type) && points);
            u.mill = u.mill || (isMillKind(e->type) && points);
            if (e->type == kNcMillPath) {
                for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    u.count += p->kind == kNcPlunge || p->kind == kNcPlungeArc;
            } else if (e->type == kNcMillSlot || e->type == kNcMillCircle) {
                // Slots and circles count once each, however many points describe them.
                u.count += 1;
            } else if (Nc_IsDrillType(e->type)) {
                u.count += Nc_CountPoints(e);
            }
        }
    }
    return u;
}

// Negative rates are the invalid marker and show a text in place of the number.
void setRate(UiWindow* dialog, const TableState& s, int id, int32_t stored)
{
    char text[32];
    std::snprintf(text, sizeof text, "%1.3f", NcTblDlg_FeedToDisplay(stored, s.unit, millFormat(s.w)));
    Ui_SetDlgItemText(dialog, id, stored < 0 ? nct::text(736, 34).c_str() : text);
}

// With shown false the field is blanked, which is how values that do not apply to a tool's type
// are displayed. The stored value is not touched.
void setWhole(UiWindow* dialog, int id, int32_t value, bool shown)
{
    char text[16] = "";
    if (shown)
        std::snprintf(text, sizeof text, "%d", value);
    Ui_SetDlgItemText(dialog, id, text);
}

// The page's own fields of a row: the rates and limits (Extended) or plating and look (General).
void showRowExtras(UiWindow* dialog, const TableState& s, int i, const NcTool* t)
{
    for (const int base : kExtendedFields)
        Ui_ShowDlgItem(dialog, base + i, t && s.extended);
    for (const int base : kGeneralFields)
        Ui_ShowDlgItem(dialog, base + i, t && !s.extended);
    // The usage count belongs to the General page, though it is not in kGeneralFields because it
    // is only a caption and never edited.
    Ui_ShowDlgItem(dialog, kUsage + i, t && !s.extended);
    // A row without a tool has had its page fields hidden above, so there is nothing to fill in.
    if (!t)
        return;
    setWhole(dialog, kUsage + i, usageOf(s.w, s.copy->number, t->number).count, true);
    const bool mill = t->type == kNcTypeMill, drill = t->type == kNcTypeDrill;
    setRate(dialog, s, kPlunge + i, t->inFeed);
    setRate(dialog, s, kRetract + i, t->outFeed);
    setWhole(dialog, kRpm + i, t->rpm, true);
    // A pure drill has no feed along a path, so the field is blanked and disabled while the stored
    // rate stays in the copy.
    if (drill)
        Ui_SetDlgItemText(dialog, kFeed + i, "");
    else
        setRate(dialog, s, kFeed + i, t->feedRate);
    setWhole(dialog, kMaxHits + i, t->maxHits, !mill);
    setWhole(dialog, kLink + i, t->linkTool, !mill);
    Ui_EnableDlgItem(dialog, kFeed + i, !drill);
    Ui_EnableDlgItem(dialog, kMaxHits + i, !mill);
    Ui_EnableDlgItem(dialog, kLink + i, !mill);
    // Plating 0 means both kinds, 1 plated only, 2 unplated only. A value of 1 thus checks Pl and
    // clears Upl, while 0 checks both. Pure mill tools show neither box and cannot change them.
    Ui_CheckDlgButton(dialog, kPlated + i, !mill && t->plating != 2);
    Ui_CheckDlgButton(dialog, kUnplated + i, !mill && t->plating != 1);
    Ui_EnableDlgItem(dialog, kPlated + i, !mill);
    Ui_EnableDlgItem(dialog, kUnplated + i, !mill);
    // For a mill tool the box is shown checked and locked whatever the copy holds. The display
    // size can be typed only for other tools with this box clear; otherwise it follows the tool
    // size.
    Ui_CheckDlgButton(dialog, kUseSize + i, mill || t->useSize);
    Ui_EnableDlgItem(dialog, kUseSize + i, !mill);
    Ui_SetDlgItemText(dialog, kDisplaySize + i, nct::trimmed(s.w, t->displaySize, s.unit).c_str());
    Ui_EnableDlgItem(dialog, kDisplaySize + i, !mill && !t->useSize);
}

// Redraws the visible rows wholly from the copy and reads nothing back. An edit must therefore be
// stored in the copy before this is called, or the redraw wipes it out.
void showPage(UiWindow* dialog, TableState& s)
{
    const std::vector<NcTool*> tools = rows(s.copy);
    for (int i = 0; i < kRows; ++i) {
        const size_t at = static_cast<size_t>(s.first + i);
        const NcTool* t = at < tools.size() ? tools[at] : nullptr;
        // Only the row directly after the last tool is the blank one for a new tool. With 5 tools,
        // rows 0 to 4 hold them, row 5 is blank and rows 6 to 8 are hidden.
        const bool newRow = at == tools.size();
        for (const int base : {kRef, kNum, kDrill, kMill, kSize, kExportOrder})
            Ui_ShowDlgItem(dialog, base + i, t || newRow);
        showRowExtras(dialog, s, i, t);
        char text[32] = "";
        // The blank row shows the number the next tool will get; commitRow asks the same function
        // when it makes the tool.
        std::snprintf(text, sizeof text, "%d", t ? t->number : NcTool_NextFreeNumber(s.copy));
        Ui_SetDlgItemText(dialog, kRef + i, text);
        if (!t) {
            for (const int base : {kNum, kSize, kExportOrder})
                Ui_SetDlgItemText(dialog, base + i, "");
            // The blank row previews the capabilities a new tool takes from the table. The boxes
            // are locked because there is no tool yet to store a change in.
            Ui_CheckDlgButton(dialog, kDrill + i, s.copy->type != kNcTypeMill);
            Ui_CheckDlgButton(dialog, kMill + i, s.copy->type != kNcTypeDrill);
            Ui_EnableDlgItem(dialog, kDrill + i, false);
            Ui_EnableDlgItem(dialog, kMill + i, false);
            continue;
        }
        std::snprintf(text, sizeof text, "%d", t->id);
        Ui_SetDlgItemText(dialog, kNum + i, text);
        Ui_CheckDlgButton(dialog, kDrill + i, t->type != kNcTypeMill);
        Ui_CheckDlgButton(dialog, kMill + i, t->type != kNcTypeDrill);
        // In an Either table a tool keeps the capabilities its NC data uses.
        const bool either = s.copy->type == kNcTypeEither;
        const ToolUsage used = usageOf(s.w, s.copy->number, t->number);
        // In a Drill or Mill table both boxes stay locked, since there the type is that of the
        // table. In an Either table a box opens only while no data needs that capability.
        Ui_EnableDlgItem(dialog, kDrill + i, either && !used.drill);
        Ui_EnableDlgItem(dialog, kMill + i, either && !used.mill);
        Ui_SetDlgItemText(dialog, kSize + i,
                          t->size > 0 ? nct::trimmed(s.w, t->size, s.unit).c_str() : nct::text(736, 34).c_str());
        std::snprintf(text, sizeof text, "%d", t->exportOrder);
        Ui_SetDlgItemText(dialog, kExportOrder + i, text);
    }
    const int count = static_cast<int>(tools.size());
    // The range ends at count - 8, so the lowest position shows eight tools and the blank row.
    // Eight tools or fewer give a range of 0 and nothing to scroll.
    Ui_SendDlgItem(dialog, kScroll, kSbmSetRange, 0, static_cast<UiLParam>(std::max(0, count - 8)));
    Ui_SendDlgItem(dialog, kScroll, kSbmSetPos, static_cast<UiWParam>(s.first), 1);
    Ui_SetDlgItemText(dialog, kSizeCaption, nct::text(736, s.unit ? 4 : 2).c_str());
    // The caption must match what NcTblDlg_FeedToDisplay computes for the same unit and mill
    // format, or the rates would be read in the wrong unit.
    const int rateText = s.unit == 0 ? 3 : millFormat(s.w) == 5 ? 5 : 31;
    for (const int id : {kRateCaption1, kRateCaption2, kRateCaption3})
        Ui_SetDlgItemText(dialog, id, nct::text(736, rateText).c_str());
    Ui_SetDlgItemText(dialog, kCompButton, nct::text(736, s.copy->useComp ? 23 : 22).c_str());
    Ui_SetDlgItemText(dialog, kCompCaption, nct::text(736, s.copy->useComp ? 24 : 25).c_str());
}

// Labels come from the design's list, so they show the names as last applied. The selection is
// found by the copy's table number and stays -1 when the design has no such table.
void fillTables(UiWindow* dialog, TableState& s)
{
    std::vector<std::string> labels;
    int selection = -1;
    if (const SList* list = NcTool_GetTableList(s.w))
        for (auto* t = static_cast<const NcToolTable*>(list->head); t; t = t->next) {
            char label[300];
            NcTool_FormatTableLabel(t, label, sizeof label);
            if (t->number == s.copy->number)
                selection = static_cast<int>(labels.size());
            labels.emplace_back(label);
        }
    nct::fillList(dialog, kTableCombo, true, labels, selection);
}

void showOrder(UiWindow* dialog, const TableState& s)
{
    // Clears the key and direction radios together first, so that a list in no known order leaves
    // them all unmarked.
    for (int id = kOrderNumber; id <= kDescending; ++id)
        Ui_CheckDlgButton(dialog, id, 0);
    if (s.order.key < 0)
        return;
    Ui_CheckDlgButton(dialog, kOrderNumber + s.order.key, 1);
    Ui_CheckDlgButton(dialog, s.order.ascending ? kAscending : kDescending, 1);
}

bool load(TableState& s, int32_t number)
{
    const NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(s.w), number);
    // The copy is made before the old one is released. If the table is missing or cannot be
    // copied, the state is still as it was and the dialog can go on with its current table.
    NcToolTable* copy = table ? NcTool_CopyTable(table) : nullptr;
    if (!copy)
        return false;
    NcTool_FreeTable(&s.copy);
    s.copy = copy;
    s.first = 0;
    s.order = NcTblDlg_FindOrder(s.copy);
    // A list in none of the offered orders is shown by ascending tool number, but the key in the
    // state stays negative. The radios stay clear, and the order handed to the commit still says
    // that none was chosen.
    if (s.order.key < 0)
        NcTblDlg_SortTools(s.copy, NcTblOrder {0, 1});
    return true;
}

// Errors stop the commit; an empty table asks whether it goes. true when the dialog may go on.
void scrollTo(UiWindow* dialog, TableState& s, int32_t number)
{
    // The tool found becomes the top row. A number that is not in the copy, as for a removed tool,
    // leaves the page where it was.
    const std::vector<NcTool*> tools = rows(s.copy);
    for (size_t i = 0; i < tools.size(); ++i)
        if (tools[i]->number == number)
            s.first = static_cast<int>(i);
    showPage(dialog, s);
}

// One Yes/No question over the tools a test picks; No shows the first of them. true to go on.
template <class Pick>
bool ask(UiWindow* dialog, TableState& s, const std::vector<const NcTool*>& tools, int message, Pick pick,
         int after = 0)
{
    std::string list;
    int32_t first = 0;
    for (const NcTool* t : tools)
        if (pick(t)) {
            // Collects the numbers as " 3, 7," and drops the last comma before use, giving " 3,
            // 7". The first number is kept so that No can lead the user to that tool.
            list += " " + std::to_string(t->number) + ",";
            first = first ? first : t->number;
        }
    // With no tool picked there is no question, and the commit goes on silently.
    if (list.empty())
        return true;
    list.pop_back();
    const std::string question = nct::text(736, message) + list + (after ? "\n" + nct::text(736, after) : "");
    if (Ui_AskYesNo(s.w, question.c_str(), nct::text(736, 1).c_str()) == kUiYes)
        return true;
    scrollTo(dialog, s, first);
    return false;
}

// The questions before a commit: custom display shapes without an aperture, link tools that
// name the tool itself, a missing tool or one of another size, and removed tools still in use.
bool confirmQuestions(UiWindow* dialog, TableState& s)
{
    // The questions run one after another, and the first No ends the commit with the design still
    // unchanged. Tools are gathered once, as none of the questions alters the copy.
    const std::vector<NcTool*> all = rows(s.copy);
    const std::vector<const NcTool*> tools(all.begin(), all.end());
    const NcToolTable* copy = s.copy;
    if (!ask(dialog, s, tools, 19, [](const NcTool* t) { return t->shape == kNcShapeCustom && !t->displayAperture; }))
        return false;
    if (!ask(dialog, s, tools, 33, [copy](const NcTool* t) {
            if (t->linkTool <= 0)
                return false;
            // Links name tools by number and are looked up in the copy, so a tool deleted in this
            // dialog already counts as missing. Tool 3 linked to 3 is picked, as is one linked to
            // a tool of another size; 0 or a negative link means no link and is skipped.
            const NcTool* link = NcTool_FindTool(copy, t->linkTool);
            return link == t || !link || link->size != t->size;
        }))
        return false;
    const NcToolTable* design = NcTool_FindTable(NcTool_GetTableList(s.w), copy->number);
    // A plating that no longer matches drill paths that have hits: the paths change kind.
    Workspace* ws = s.w;
    // Searches the layers of the design that use this table for an element of exactly this tool
    // and type. Elements without points are passed over, as they hold no hits to be affected.
    auto hasHitsOfType = [ws, copy](int32_t tool, int32_t type) {
        const LayerList* layers = Layer_CurrentList(ws);
        for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
            if (l->ncTable && l->ncTable->number == copy->number)
                for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
                    if (e->tool == tool && e->type == type && Nc_GetElementFirstPoint(e))
                        return true;
        return false;
    };
    const DesignData* data = Dsn_Of(s.w);
    // When the design has nets, a second text is added under the plating question; otherwise 0
    // leaves it out.
    const int platingMessage = data && data->nets.head ? 43 : 0;
    if (!ask(dialog, s, tools, 41, [design, &hasHitsOfType](const NcTool* t) {
            // A tool new in the copy has no counterpart in the design, so it raises no plating
            // question.
            const NcTool* was = NcTool_FindTool(design, t->number);
            if (!was || was->plating == t->plating)
                return false;
            // Only narrowing is asked about: plated only while unplated drill paths have hits, or
            // unplated only while plated ones do. A change to 0 allows both kinds and passes.
            return (t->plating == 1 && hasHitsOfType(t->number, kNcUnplatedDrill)) ||
                   (t->plating == 2 && hasHitsOfType(t->number, kNcPlatedDrill));
        }, platingMessage))
        return false;
    std::vector<const NcTool*> removed;
    // Removed tools exist only in the design's table, so they are collected from there and not
    // from the rows.
    for (const NcTool* t = design ? design->first : nullptr; t; t = t->next)
        if (!NcTool_FindTool(copy, t->number))
            removed.push_back(t);
    Workspace* w = s.w;
    return ask(dialog, s, removed, 39, [w, copy](const NcTool* t) { return NcTblDlg_ToolInUse(w, copy->number, t->number); });
}

// Validation comes first, then the questions, then the choice about an empty table, and the design
// is touched only after these. True means the caller may close the dialog or move to another
// table; false means the user stays with the copy.
bool commit(UiWindow* dialog, TableState& s)
{
    int32_t firstTool = 0;
    const std::string errors = NcTblDlg_Validate(s.w, s.copy, &firstTool);
    if (!errors.empty()) {
        Ui_WarningBox(s.w, errors.c_str(), nct::text(736, 1).c_str());
        const std::vector<NcTool*> tools = rows(s.copy);
        // Moves the page to the tool the validation named, so that the message and the offending
        // row are seen together.
        for (size_t i = 0; i < tools.size(); ++i)
            if (tools[i]->number == firstTool)
                s.first = static_cast<int>(i);
        showPage(dialog, s);
        return false;
    }
    if (!confirmQuestions(dialog, s))
        return false;
    // For a table without tools, Yes deletes it from the design, No keeps it and goes on to apply
    // the empty copy, and Cancel returns to the dialog.
    if (!s.copy->first) {
        const std::string question = nct::format(736, 11, s.copy->name);
        const int answer = Ui_AskYesNoCancel(s.w, question.c_str(), nct::text(736, 1).c_str());
        if (answer == kUiCancel)
            return false;
        if (answer == kUiYes) {
            Cmd_RunOp(s.w, kOpDeleteTable, s.copy->number, 0, 0, 0, 0, nullptr);
            s.changed = 1;
            return true;
        }
    }
    if (NcTblDlg_Apply(s.w, s.copy, s.order))
        s.changed = 1;
    // Marks the table as one that exists on its own account. Without this, Apply followed by
    // Cancel could remove a newly made table as if it had never been committed.
    s.opened = s.copy->number;
    return true;
}

// Before another table is edited: a changed copy is applied, discarded or kept on the user's word.
bool settle(UiWindow* dialog, TableState& s)
{
    const NcToolTable* design = NcTool_FindTable(NcTool_GetTableList(s.w), s.copy->number);
    // An unchanged copy that has tools is left without a question. A copy without tools goes to
    // commit, which has its own question for that case, so the user is not asked twice.
    if (s.copy->first && design && !NcTool_TablesDiffer(s.copy, design))
        return true;
    if (!s.copy->first)
        return commit(dialog, s);
    const std::string question = nct::format(736, 6, s.copy->name);
    const int answer = Ui_AskYesNoCancel(s.w, question.c_str(), nct::text(736, 1).c_str());
    if (answer == kUiCancel)
        return false;
    // No discards nothing by itself: it lets the caller go on, and the copy is dropped when load
    // replaces it.
    return answer == kUiNo || commit(dialog, s);
}

// A size in the dialog unit above 0 and within the coordinate range; else the invalid marker.
int32_t readSize(UiWindow* dialog, const TableState& s, int id)
{
    char text[64] = "";
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    double value = 0;
    int end = 0;
    // Text that is no number gives the invalid marker, as do zero, a negative value and one beyond
    // kCoordLimit.
    const bool number = Units_ScanNumber(text, &value, &end) > 0 && text[0] != '-';
    const double internal = value * Units_PerUserUnit(s.unit ? kUnitsMm : kUnitsMil);
    return number && internal > 0 && internal <= kCoordLimit ? static_cast<int32_t>(std::lround(internal))
                                                             : kInvalidSize;
}

// Stores one edit field when it loses the focus, then redraws so that the field shows what was
// actually stored. Unreadable entries are kept as negative markers rather than refused, so the
// user can still leave the field.
void commitRow(UiWindow* dialog, TableState& s, int id)
{
    // Id 5204 gives row 4 and base 5200; with the top row at 10 the field belongs to tool 14 of
    // the list, counted from 0.
    const int i = (id % 100);
    std::vector<NcTool*> tools = rows(s.copy);
    const size_t at = static_cast<size_t>(s.first + i);
    NcTool* t = at < tools.size() ? tools[at] : nullptr;
    if (id - i == kNum) {
        int32_t value = 0;
        if (Ui_GetDlgInt(dialog, id, &value) != kUiFieldOk)
            value = -1;
        if (t) {
            // Typing 0 over the id of an existing tool deletes it from the copy. The local vector
            // then holds a dead pointer, which is why nothing below uses it and showPage builds
            // its own.
            if (value == 0) {
                NcTool_DeleteTool(s.copy, &t);
            } else {
                t->id = value;
            }
            showPage(dialog, s);
        } else if (at == tools.size()) {
            // In the blank row, 0 or unreadable text makes no tool. Merely passing through the
            // field with the focus therefore adds nothing.
            if (value == 0 || value == -1) {
                Ui_SetDlgItemText(dialog, id, "");
                return;
            }
            // The typed value becomes only the tool's id. Its number, which layer data and links
            // refer to, is the next free one, and its capabilities come from the table.
            NcTool* made = NcTool_GetOrAddToolByNumber(s.copy, NcTool_NextFreeNumber(s.copy));
            if (made) {
                made->id = value;
                made->type = s.copy->type;
                // A tool made in the last row would leave no blank row on the page, so the page
                // moves down by one. With 8 tools and the top at 0, the ninth is made in row 8;
                // the top becomes 1 and row 8 is blank again.
                if (i == kRows - 1)
                    ++s.first;
            }
            showPage(dialog, s);
        }
        return;
    }
    // Fields other than the id need an existing tool, so text left in them on the blank row
    // creates nothing.
    if (!t)
        return;
    const int base = id - i;
    if (base == kPlunge || base == kRetract || base == kFeed) {
        char text[64] = "";
        Ui_GetDlgItemText(dialog, id, text, sizeof text);
        double shown = 0;
        int end = 0;
        // Stays at -1 for text that is no number or starts with a minus; setRate then shows the
        // invalid text.
        int32_t stored = -1;
        if (Units_ScanNumber(text, &shown, &end) > 0 && text[0] != '-')
            stored = NcTblDlg_FeedFromDisplay(shown, s.unit, millFormat(s.w));
        (base == kPlunge ? t->inFeed : base == kRetract ? t->outFeed : t->feedRate) = stored;
        showPage(dialog, s);
        return;
    }
    if (base == kRpm || base == kMaxHits || base == kLink) {
        int32_t value = 0;
        if (Ui_GetDlgInt(dialog, id, &value) != kUiFieldOk)
            value = -1;
        (base == kRpm ? t->rpm : base == kMaxHits ? t->maxHits : t->linkTool) = value;
        showPage(dialog, s);
        return;
    }
    if (base == kDisplaySize) {
        t->displaySize = readSize(dialog, s, id);
        showPage(dialog, s);
        return;
    }
    if (id - i == kSize) {
        t->size = readSize(dialog, s, id);
        // The display size follows the tool size while the tool uses its own size, including when
        // that size is the invalid marker.
        if (t->useSize)
            t->displaySize = t->size;
        showPage(dialog, s);
    }
}

void toggleType(UiWindow* dialog, TableState& s, int id)
{
    const int i = id % 100;
    std::vector<NcTool*> tools = rows(s.copy);
    const size_t at = static_cast<size_t>(s.first + i);
    if (at >= tools.size())
        return;
    const ToolUsage used = usageOf(s.w, s.copy->number, tools[at]->number);
    // A capability the design's data needs is kept on whatever the box says, which repeats the
    // lock showPage puts on the control.
    const bool drill = Ui_IsDlgButtonChecked(dialog, kDrill + i) || used.drill;
    const bool mill = Ui_IsDlgButtonChecked(dialog, kMill + i) || used.mill;
    // Clearing the last box would leave a tool that can do nothing, so the type is not changed and
    // the redraw checks the box again.
    if (drill || mill)
        tools[at]->type = drill && mill ? kNcTypeEither : drill ? kNcTypeDrill : kNcTypeMill;
    showPage(dialog, s);
}

// The edit form of the new-table dialog over the working copy; a new type other than Either goes
// to every tool of the copy.
void editNameAndType(UiWindow* dialog, TableState& s)
{
    NewState n {s.w, s.copy->name, s.copy->type, true};
    for (const NcTool* t = s.copy->first; t; t = t->next) {
        const ToolUsage u = usageOf(s.w, s.copy->number, t->number);
        // A use counts only if the tool has that capability: drill hits on a pure mill tool do not
        // stop the table from becoming Mill.
        n.drillUsed = n.drillUsed || (u.drill && t->type != kNcTypeMill);
        n.millUsed = n.millUsed || (u.mill && t->type != kNcTypeDrill);
    }
    if (Ui_DialogBoxParam(&kNewTemplate, dialog, newProc, reinterpret_cast<UiLParam>(&n)) != 1)
        return;
    NcTool_SetTableName(s.copy, n.name.c_str());
    // Choosing the same type again leaves the tools alone. Changing to Either also keeps their
    // types, since each of them is allowed there.
    if (n.type != s.copy->type) {
        s.copy->type = n.type;
        if (n.type != kNcTypeEither)
            for (NcTool* t = s.copy->first; t; t = t->next)
                t->type = n.type;
    }
    fillTables(dialog, s);
    showPage(dialog, s);
}

// Pl stores 0 when it is now checked, else unplated only; Upl the other way round.
void toggleCheck(UiWindow* dialog, TableState& s, int id)
{
    const int i = id % 100;
    std::vector<NcTool*> tools = rows(s.copy);
    const size_t at = static_cast<size_t>(s.first + i);
    if (at >= tools.size())
        return;
    NcTool* t = tools[at];
    const bool checked = Ui_IsDlgButtonChecked(dialog, id) != 0;
    // Clearing one box always switches the other kind on, so the two can never both be off. From
    // 0, clearing Pl gives 2, unplated only; clearing Upl from there gives 1, plated only.
    if (id - i == kPlated)
        t->plating = checked ? 0 : 2;
    else if (id - i == kUnplated)
        t->plating = checked ? 0 : 1;
    else
        t->useSize = checked ? 1 : 0;
    // Turning the check on replaces any display size typed earlier with the tool size.
    if (t->useSize)
        t->displaySize = t->size;
    showPage(dialog, s);
}

// A copy with unapplied edits is applied first, on the user's word: the combine works on the design.
void combineTools(UiWindow* dialog, TableState& s)
{
    const NcToolTable* design = NcTool_FindTable(NcTool_GetTableList(s.w), s.copy->number);
    // Combining reads tools from the design, so the copy has to match it first. If the user
    // declines or the commit stops, nothing is combined.
    if (!design || NcTool_TablesDiffer(s.copy, design)) {
        const std::string question = nct::format(736, 42, s.copy->name);
        if (Ui_AskYesNo(s.w, question.c_str(), nct::text(736, 1).c_str()) != kUiYes || !commit(dialog, s))
            return;
    }
    // Combined tools are taken out of this copy as well as the design, so the page can be redrawn
    // without loading the table again.
    if (NcTblDlg_CombineTools(s.w, dialog, s.copy))
        s.changed = 1;
    // Fewer tools may be left than the old scroll position assumed, so the page returns to the
    // top.
    s.first = 0;
    showPage(dialog, s);
}


UiResult tableProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<TableState*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_CheckRadioButton(dialog, kMils, kMms, s->unit ? kMms : kMils);
        // General is marked because the state starts with extended false; the two must agree or
        // the first page would not match its radio.
        Ui_CheckRadioButton(dialog, kShowExtended, kShowGeneral, kShowGeneral);
        fillTables(dialog, *s);
        showOrder(dialog, *s);
        showPage(dialog, *s);
        return 1;
    }
    auto* s = reinterpret_cast<TableState*>(Ui_GetUserData(dialog));
    if (!s || s->busy)
        return 0;
    if (message == kWmDestroy && s->owned) {
        // The pointer is cleared before the state is freed, so that a later message to the window
        // finds none and returns early.
        Ui_SetUserData(dialog, 0);
        NcTool_FreeTable(&s->copy);
        delete s;
        return 0;
    }
    if (message == kWmVScroll) {
        const int count = static_cast<int>(rows(s->copy).size());
        // Pages by 8 and stops at count - 8, the same end that showPage gives the scroll bar.
        s->first = nct::scrolled(wParam, s->first, 8, 0, count - 8);
        showPage(dialog, *s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    const int rowBase = id - id % 100;
    const bool rowEdit = id % 100 < kRows && (rowBase == kNum || rowBase == kSize || rowBase == kPlunge ||
                                              rowBase == kRetract || rowBase == kRpm || rowBase == kFeed ||
                                              rowBase == kMaxHits || rowBase == kLink || rowBase == kDisplaySize);
    // Has the first chance at each command; one it handles goes no further.
    if (nct::enterKey(dialog, tableTemplate(), id))
        return 1;
    // Edit fields are stored when the focus leaves them, not at each keystroke, as the redraw
    // would otherwise replace the text while it is being typed.
    if (code == kEnKillFocus && rowEdit) {
        s->busy = 1;
        commitRow(dialog, *s, id);
        s->busy = 0;
    } else if ((id >= kDrill && id < kDrill + kRows) || (id >= kMill && id < kMill + kRows)) {
        toggleType(dialog, *s, id);
    } else if (id % 100 < kRows && (rowBase == kPlated || rowBase == kUnplated || rowBase == kUseSize)) {
        toggleCheck(dialog, *s, id);
    } else if (id == kShowExtended || id == kShowGeneral) {
        s->extended = id == kShowExtended;
        Ui_CheckRadioButton(dialog, kShowExtended, kShowGeneral, id);
        showPage(dialog, *s);
    } else if (id >= kOrderNumber && id <= kDescending) {
        if (id <= kOrderExport)
            s->order.key = id - kOrderNumber;
        else
            s->order.ascending = id == kAscending;
        // Picking a direction while no key is set sorts by tool number, the first key.
        if (s->order.key < 0)
            s->order.key = 0;
        // Sorts the copy's own list, so row positions change. The chosen order is also handed to
        // the design at the next commit.
        NcTblDlg_SortTools(s->copy, s->order);
        showOrder(dialog, *s);
        showPage(dialog, *s);
    } else if (id == kMils || id == kMms) {
        s->unit = id == kMms;
        showPage(dialog, *s);
    } else if (id == kNameType) {
        editNameAndType(dialog, *s);
    } else if (id == kDeleteTools) {
        NcTblDlg_DeleteTools(s->w, dialog, s->copy);
        s->first = 0;
        showPage(dialog, *s);
    } else if (id == kCombineTools) {
        combineTools(dialog, *s);
    } else if (id == kRenumber) {
        // Gives the tools ids 1, 2, 3 and so on in the order shown. Their numbers stay, so links
        // and layer data still refer to the same tools.
        int32_t next = 1;
        for (NcTool* t : rows(s->copy))
            t->id = next++;
        showPage(dialog, *s);
    } else if (id == kCompButton) {
        s->copy->useComp = NcCompTblDlg_Run(s->w, dialog, s->copy, s->unit);
        showPage(dialog, *s);
    } else if (id == kTableCombo && code == kCbnSelChange) {
        const int32_t number = NcTool_ParseTableLabel(nct::selectedText(dialog, kTableCombo, true).c_str());
        // settle must run before load, because load frees the copy that settle may still have to
        // commit. Choosing the table already shown does neither.
        if (number != s->copy->number && settle(dialog, *s) && load(*s, number))
            s->opened = number;
        // Runs even when the change was refused, which sets the combo back to the table still
        // being edited.
        fillTables(dialog, *s);
        showOrder(dialog, *s);
        showPage(dialog, *s);
    } else if (id == kNewTableButton) {
        if (settle(dialog, *s)) {
            const int32_t number = NcTblDlg_NewTable(s->w, dialog);
            if (number && load(*s, number))
                s->opened = 0;
            fillTables(dialog, *s);
            showOrder(dialog, *s);
            showPage(dialog, *s);
        }
    } else if (id == kOk || id == kIdOk) {
        if (commit(dialog, *s))
            Ui_EndDialog(dialog, 1);
    } else if (id == kApply) {
        if (commit(dialog, *s)) {
            // The dialog stays open after Apply, so the combo is filled again to take up a changed
            // name or type.
            fillTables(dialog, *s);
            Ui_MessageBoxFlags(s->w, nct::format(736, 12, s->copy->name).c_str(), nct::text(736, 1).c_str(), 64);
        }
    } else if (id == kCancel || id == kIdCancel) {
        // Drops only the edits made since the last Apply; what was already applied stays in the
        // design.
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

// Command 1263 opens the first table, 1242 to 1247 open the table at the position in route.arg1,
// and 1239 leaves the number at 0, which makes NcTblDlg_Run ask for a new table.
int32_t tableCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    const SList* list = NcTool_GetTableList(w);
    int32_t number = 0;
    if (route.id == 1263) {
        const auto* first = static_cast<const NcToolTable*>(list ? list->head : nullptr);
        if (!first)
            return 0;
        number = first->number;
    } else if (route.id >= 1242 && route.id <= 1247) {
        // The menu's table entries list the tables with a nonzero number in list order.
        int index = route.arg1;
        // A table numbered 0 is skipped without using up a position. For tables 0, 4 and 7 and
        // position 1, table 4 lowers the index to 0 and table 7 is taken. A position past the end
        // opens nothing.
        for (auto* t = static_cast<const NcToolTable*>(list ? list->head : nullptr); t && !number; t = t->next)
            if (t->number != 0 && index-- == 0)
                number = t->number;
        if (!number)
            return 0;
    }
    NcTblDlg_Run(w, nullptr, number);
    return 0;
}

} // namespace

// Stored rates are in 1/500000 mm per second, which makes 12700000 one inch per second. That value
// shows as 60 inches per minute in unit 0, as 25.4 mm per second otherwise, and as 1.524 metres
// per minute with mill formats 6 and 7.
double NcTblDlg_FeedToDisplay(int32_t stored, int unit, int millFormat)
{
    if (unit == 0)
        return stored * 60.0 / 12700000.0;
    const double mmPerSecond = stored / 500000.0;
    return millFormat == 6 || millFormat == 7 ? mmPerSecond * 0.06 : mmPerSecond;
}

// Inverse of NcTblDlg_FeedToDisplay, with fractions cut off. In unit 0, 60 is stored as 12700000,
// while 10146 would pass the 32-bit limit and gives -1, as does a negative rate.
int32_t NcTblDlg_FeedFromDisplay(double shown, int unit, int millFormat)
{
    double stored = 0;
    if (unit == 0)
        stored = shown * 12700000.0 / 60.0;
    else
        stored = (millFormat == 6 || millFormat == 7 ? shown / 0.06 : shown) * 500000.0;
    // A rate the field cannot hold is marked invalid, as a mistyped one is.
    return shown >= 0 && stored < kRateLimit ? static_cast<int32_t>(stored) : -1;
}

int32_t NcTblDlg_CreateTable(Workspace* w, const char* name, int32_t type)
{
    SList* list = NcTool_GetTableList(w);
    if (!list)
        return 0;
    // The add operation gets no number passed in, so the naming step relies on the new table
    // taking the highest number plus one. The lookup at the end confirms it and gives 0 if no such
    // table came into being.
    const int32_t number = NcTool_MaxTableNumber(list) + 1;
    // Recorded when the table operations are there, so that a macro makes the table again.
    if (Cmd_OpImplemented(kOpAddTable) && Cmd_OpImplemented(kOpTableName)) {
        Cmd_RunOp(w, kOpAddTable, type, 0, 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpTableName, number, 0, 0, 0, 0, name);
    } else {
        // Makes the table directly, without a recorded operation, when either of the two
        // operations is not available.
        NcTool_CreateTable(w, list, number, type, name);
    }
    return NcTool_FindTable(list, number) ? number : 0;
}

// Returns the new table's number, or 0 when the form was cancelled or no table could be made. The
// table is created in the design right away, before any tool dialog opens on it.
int32_t NcTblDlg_NewTable(Workspace* w, UiWindow* parent)
{
    const SList* list = NcTool_GetTableList(w);
    if (!list)
        return 0;
    char name[64];
    std::snprintf(name, sizeof name, "NC Tool Table %d", NcTool_MaxTableNumber(list) + 1);
    NewState s {w, name, kNcTypeEither};
    if (Ui_DialogBoxParam(&kNewTemplate, parent, newProc, reinterpret_cast<UiLParam>(&s)) != 1)
        return 0;
    return NcTblDlg_CreateTable(w, s.name.c_str(), s.type);
}

int NcTblDlg_Run(Workspace* w, UiWindow* parent, int32_t tableNumber)
{
    if (!w)
        return 0;
    TableState s {w, parent};
    s.unit = w->settings && w->settings->unit == 1 ? 1 : 0;
    // Taken before the next step overwrites tableNumber, so it stays 0 for a table made by this
    // run. That is how Cancel can tell such a table from one that was there before.
    s.opened = tableNumber;
    if (tableNumber == 0 && !(tableNumber = NcTblDlg_NewTable(w, parent)))
        return 0;
    if (!load(s, tableNumber))
        return 0;
    const UiResult r = Ui_DialogBoxParam(&tableTemplate(), parent, tableProc, reinterpret_cast<UiLParam>(&s));
    // A table this run made and never committed goes again on Cancel.
    if (r != 1 && s.opened == 0 && !s.changed) {
        SList* list = NcTool_GetTableList(w);
        NcToolTable* made = NcTool_FindTable(list, tableNumber);
        NcTool_DeleteTable(w, list, &made);
    }
    NcTool_FreeTable(&s.copy);
    // Done even after a cancel, because a table may have been made or removed in the design
    // without the changed flag being set.
    NcTools_Services().rebuildTableMenu(w);
    if (s.changed && w->interactive)
        Nc_RegenerateAllLayers(w); // combined tools leave paths to rebuild for their new tool
    if (s.changed)
        App_Redraw(w);
    return s.changed;
}

// The state is on the heap because this call returns while the dialog is still open. Once the
// window exists, its destroy message frees the state; the caller owns only the window. A table
// number the design does not have gives null.
UiWindow* NcTblDlg_CreateModeless(Workspace* w, UiWindow* parent, int32_t tableNumber)
{
    if (!w || !NcTool_FindTable(NcTool_GetTableList(w), tableNumber))
        return nullptr;
    auto* s = new TableState {w, parent};
    s->unit = w->settings && w->settings->unit == 1 ? 1 : 0;
    s->opened = tableNumber;
    s->owned = true;
    UiWindow* dialog = load(*s, tableNumber)
                           ? Ui_CreateDialogFrom(&tableTemplate(), parent, tableProc, reinterpret_cast<UiLParam>(s))
                           : nullptr;
    // No window took the state over, whether the copy or the creation failed, so it is released
    // here.
    if (!dialog) {
        NcTool_FreeTable(&s->copy);
        delete s;
    }
    return dialog;
}

// Hands out pointers to templates that live as long as the program, so the receiver must not free
// them. The call also builds the table dialog's items if they were not built yet.
void NcTblDlg_TableTemplates(std::vector<const UiDlgTemplate*>& out)
{
    for (const UiDlgTemplate* t : {&tableTemplate(), &kNewTemplate})
        out.push_back(t);
}

void NcTblDlg_RegisterCommands()
{
    // These ids must match the cases in tableCommand, where an id without a case of its own would
    // open the new-table form.
    for (const int32_t id : {1239, 1263, 1242, 1243, 1244, 1245, 1246, 1247})
        Cmd_RegisterImmediate(id, tableCommand);
}
