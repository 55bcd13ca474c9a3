// The DRC setup dialog: the working copy of a pass, its controls and the operations that write it
// back.
#include "drc/drc_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/mac_journal.h"
#include "drc/drc_report.h"
#include "drc/drc_rules_file.h"
#include "drc/err_panel_services.h"
#include "drc/internal/drc_dlg_focus.h"
#include "drc/internal/drc_dlg_lists.h"
#include "model/drc_pass.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Edits one design rule pass through a working copy and turns what changed into numbered
// operations. DrcDlg_Run opens the dialog with a Dlg on its stack; init copies and fits a pass and
// fills the controls, and command then routes each control's notice to the table row or function
// that owns it. Check clicks, layer choices and boxes that lose the focus change only the copy.
// DrcDlg_ApplyCopy compares the copy with the stored pass and runs an operation for each
// difference, so takeTyped has to collect text still being typed before it. Adding and deleting
// passes changes the stored settings at once.
constexpr int kModule = 359;
constexpr int kFilterSize = 80; // 79 characters
constexpr int32_t kOpSetErrorFile = 10466, kOpDeleteFile = 10467, kOpRefreshNegPlanes = 11177;
constexpr int32_t kOpDeleteLayerRef = 11155, kOpAddLayerRef = 11156, kOpAddPassName = 11159;
constexpr int32_t kOpPassName = 11141;
constexpr const char* kRulesDescription = "DRC rules (*.drc)";
constexpr const char* kRulesExtension = "drc";

// The ids 1202 to 1219 of the clearance rows have no names here; kClearanceRows and kItems spell
// them as numbers and have to agree.
enum : int {
    kLoadFile = 1001, kSaveFile = 1002, kPassList = 1003, kAddPass = 1004, kDeletePass = 1005,
    kDeleteOld = 1101, kDeleteOldFile = 1102, kErrorFile = 1103, kBrowse = 1104, kClearance = 1201,
    kLayers = 1301, kAddLayer = 1302, kRemoveLayer = 1303,
    kMaskTop = 1402, kMaskTopValue = 1403, kMaskBottom = 1404, kMaskBottomValue = 1405,
    kDrillMask = 1501, kDrillMaskValue = 1502, kDrillMaskDrill = 1503, kDrillMaskMask = 1504,
    kDrillPad = 1601, kDrillPadValue = 1602, kDrillPadDrill = 1603, kDrillPadPad = 1604,
    kArDcode = 1701, kArTool = 1702,
    kDrillsNoPads = 1801, kPadsNoDrills = 1802, kPlated = 1803, kPlatedValue = 1804, kUnplated = 1805,
    kUnplatedValue = 1806, kSpecialDrill = 1807, kSpecialCopper = 1808, kRefreshPlanes = 1809,
    kRun = 1901, kSave = 1902, kCancel = 1903,
};

// A check's controls: its box, value box (0 none), filter box (0 none) and the check bit.
struct CheckRow {
    int box, value, filter;
    // Also the index of the row's limit in the pass's values; -1 for a row that has no check.
    int bit;
    // Index into the pass's filters, -1 without a filter box.
    int filterIndex;
};
const CheckRow kClearanceRows[] = {
    {1202, 1203, 1204, kDrcTrackToTrack, kDrcFilterT2T}, {1205, 1206, 1207, kDrcTrackToPad, kDrcFilterT2P},
    {1208, 1209, 1210, kDrcPadToPad, kDrcFilterP2P},     {1211, 1212, 0, kDrcOutline, -1},
    {1213, 1214, 1215, kDrcMinTrack, kDrcFilterMinTrk},  {1216, 1217, 1218, kDrcMinPad, kDrcFilterMinPad},
    {1219, 0, 0, kDrcRedundantPad, -1},
};
// fillControls picks these four by position, because each has its own availability, so their order
// is fixed.
const CheckRow kRingRows[] = {
    {kMaskTop, kMaskTopValue, 0, kDrcPadMaskTop, -1},
    {kMaskBottom, kMaskBottomValue, 0, kDrcPadMaskBottom, -1},
    {kDrillMask, kDrillMaskValue, 0, kDrcDrillMask, -1},
    {kDrillPad, kDrillPadValue, 0, kDrcDrillPad, -1},
};
const CheckRow kSpecialRows[] = {
    {kDrillsNoPads, 0, 0, kDrcDrillsWithoutPads, -1},
    {kPadsNoDrills, 0, 0, kDrcPadsWithoutDrills, -1},
    {kPlated, kPlatedValue, 0, kDrcDrillsToCopper, -1},
    {kUnplated, kUnplatedValue, 0, kDrcUnplatedToCopper, -1},
};
// These filters belong to no check, so fillControls sets their enabling itself after showRow.
const CheckRow kFilterRows[] = {{0, 0, kArDcode, -1, kDrcFilterArDcode}, {0, 0, kArTool, -1, kDrcFilterArDrill}};

// The slot combo boxes and the kind of default each takes.
enum class SlotKind { Drill, Mask, Copper };
struct SlotBox {
    int box;
    int entry;
    SlotKind kind;
};
const SlotBox kSlots[] = {
    {kDrillMaskDrill, kDrcDrill2MaskDrill, SlotKind::Drill}, {kDrillMaskMask, kDrcDrill2MaskMask, SlotKind::Mask},
    {kDrillPadDrill, kDrcDrill2PadDrill, SlotKind::Drill},   {kDrillPadPad, kDrcDrill2PadPad, SlotKind::Copper},
    {kSpecialDrill, kDrcSpacingDrill, SlotKind::Drill},      {kSpecialCopper, kDrcSpacingCopper, SlotKind::Copper},
};

// The operations of the fields, in the order they are written back.
struct FieldOp {
    // A switch operation carries 1 or 0, a value operation the value itself.
    int32_t op;
    int bit;
};
// The order here is the order of execution, not of the codes: 11128 runs before 11127, and 11173
// comes last.
const FieldOp kSwitchOps[] = {
    {11116, kDrcTrackToTrack}, {11117, kDrcTrackToPad},      {11118, kDrcPadToPad},         {11119, kDrcOutline},
    {11120, kDrcMinTrack},     {11121, kDrcMinPad},          {11122, kDrcRedundantPad},     {11123, kDrcPadMaskTop},
    {11124, kDrcPadMaskBottom}, {11125, kDrcDrillMask},      {11126, kDrcDrillPad},         {11128, kDrcDrillsWithoutPads},
    {11127, kDrcPadsWithoutDrills}, {11129, kDrcDrillsToCopper}, {11173, kDrcUnplatedToCopper},
};
// Checks without a value box, such as kDrcRedundantPad, have no entry.
const FieldOp kValueOps[] = {
    {11130, kDrcTrackToTrack}, {11131, kDrcTrackToPad}, {11132, kDrcPadToPad},       {11133, kDrcOutline},
    {11134, kDrcMinTrack},     {11135, kDrcMinPad},     {11136, kDrcPadMaskTop},     {11137, kDrcPadMaskBottom},
    {11138, kDrcDrillMask},    {11139, kDrcDrillPad},   {11140, kDrcDrillsToCopper}, {11174, kDrcUnplatedToCopper},
};
// The code is 11142 plus the position, so kDrcFilterMinTrk at position 3 is written with 11145.
// Moving an entry would send a filter under another one's operation.
const int kFilterOrder[] = {kDrcFilterT2T,    kDrcFilterT2P,     kDrcFilterP2P,    kDrcFilterMinTrk,
                            kDrcFilterMinPad, kDrcFilterArDcode, kDrcFilterArDrill}; // 11142 to 11148
// Coded the same way from 11149: kDrcSpacingCopper, at position 5, goes out as 11154.
const int kSlotOrder[] = {kDrcDrill2MaskDrill, kDrcDrill2MaskMask, kDrcDrill2PadDrill,
                          kDrcDrill2PadPad,    kDrcSpacingDrill,   kDrcSpacingCopper}; // 11149 to 11154

#define CHECK(id, text, x, y, w) {id, UiCtlKind::Check, text, x, y, w, 18, kUiDlgTabStop}
#define VALUE(id, x, y) {id, UiCtlKind::Edit, "", x, y, 60, 20, kUiDlgTabStop | kUiDlgBorder, 20}
#define FILTER(id, x, y) {id, UiCtlKind::Edit, "", x, y, 90, 20, kUiDlgTabStop | kUiDlgBorder, 79}
#define COMBO(id, x, y) {id, UiCtlKind::ComboList, "", x, y, 150, 160, kUiDlgTabStop}
#define BUTTON(id, text, x, y) {id, UiCtlKind::Button, text, x, y, 90, 24, kUiDlgTabStop}
// An id of 0 marks labels and frames that the code does not address. The other ids tie a control
// to its row or slot, so an id changed here has to change in those tables too.
const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "PASSES:", 8, 8, 120, 16},
    {kPassList, UiCtlKind::List, "", 8, 26, 150, 120, kUiDlgTabStop | kUiDlgBorder},
    BUTTON(kLoadFile, "Load DRC File", 8, 152), BUTTON(kSaveFile, "Save DRC File", 8, 180),
    BUTTON(kAddPass, "Add", 8, 208), BUTTON(kDeletePass, "Delete", 100, 208),
    CHECK(kDeleteOld, "Delete Old Violations", 8, 240, 160), CHECK(kDeleteOldFile, "Delete Old Error File", 8, 262, 160),
    {kErrorFile, UiCtlKind::Edit, "", 8, 286, 150, 20, kUiDlgTabStop | kUiDlgBorder, 260},
    BUTTON(kBrowse, "Browse", 8, 310),
    {kClearance, UiCtlKind::Group, "Clearance", 170, 8, 330, 200},
    CHECK(1202, "Track-Track", 178, 28, 110), VALUE(1203, 292, 28), FILTER(1204, 358, 28),
    CHECK(1205, "Track-Pad", 178, 52, 110), VALUE(1206, 292, 52), FILTER(1207, 358, 52),
    CHECK(1208, "Pad-Pad", 178, 76, 110), VALUE(1209, 292, 76), FILTER(1210, 358, 76),
    CHECK(1211, "Outline", 178, 100, 110), VALUE(1212, 292, 100),
    CHECK(1213, "Min trk width", 178, 124, 110), VALUE(1214, 292, 124), FILTER(1215, 358, 124),
    CHECK(1216, "Min pad", 178, 148, 110), VALUE(1217, 292, 148), FILTER(1218, 358, 148),
    CHECK(1219, "Redundant Pads", 178, 172, 110),
    {0, UiCtlKind::Text, "DCode filter", 358, 10, 90, 16},
    {0, UiCtlKind::Text, "Layers To Test", 510, 8, 150, 16},
    {kLayers, UiCtlKind::List, "", 510, 26, 150, 150, kUiDlgBorder},
    BUTTON(kAddLayer, "Add", 510, 182), BUTTON(kRemoveLayer, "Delete", 602, 182),
    {0, UiCtlKind::Text, "Pad-Mask", 178, 222, 70, 16},
    CHECK(kMaskTop, "Top:", 250, 222, 50), VALUE(kMaskTopValue, 302, 222),
    CHECK(kMaskBottom, "Bottom:", 370, 222, 60), VALUE(kMaskBottomValue, 432, 222),
    CHECK(kDrillMask, "Drill-Mask", 178, 248, 90), VALUE(kDrillMaskValue, 272, 248),
    {0, UiCtlKind::Text, "Drill Layer(s)", 340, 250, 80, 16}, COMBO(kDrillMaskDrill, 424, 248),
    {0, UiCtlKind::Text, "Mask Layer(s)", 580, 250, 80, 16}, COMBO(kDrillMaskMask, 664, 248),
    CHECK(kDrillPad, "Drill-Pad", 178, 276, 90), VALUE(kDrillPadValue, 272, 276),
    {0, UiCtlKind::Text, "Drill Layer(s)", 340, 278, 80, 16}, COMBO(kDrillPadDrill, 424, 276),
    {0, UiCtlKind::Text, "Pad Layer(s)", 580, 278, 80, 16}, COMBO(kDrillPadPad, 664, 276),
    {0, UiCtlKind::Group, "Filters (All Checks)", 178, 304, 330, 50},
    {0, UiCtlKind::Text, "DCode", 186, 324, 50, 16}, FILTER(kArDcode, 238, 322),
    {0, UiCtlKind::Text, "NC Tool", 340, 324, 50, 16}, FILTER(kArTool, 392, 322),
    CHECK(kDrillsNoPads, "Plated Drills w/o Pads", 178, 364, 170),
    CHECK(kPadsNoDrills, "Pads w/o Drills", 178, 386, 170),
    CHECK(kPlated, "Plated Drills to Copper", 178, 408, 170), VALUE(kPlatedValue, 352, 408),
    CHECK(kUnplated, "Unplated Drills to Copper", 178, 432, 170), VALUE(kUnplatedValue, 352, 432),
    {0, UiCtlKind::Text, "Drill Layer(s)", 420, 366, 80, 16}, COMBO(kSpecialDrill, 504, 364),
    {0, UiCtlKind::Text, "Pad/Copper Layer(s)", 420, 394, 80, 16}, COMBO(kSpecialCopper, 504, 392),
    CHECK(kRefreshPlanes, "Refresh negative plane image", 420, 432, 220),
    BUTTON(kRun, "Run", 420, 470), BUTTON(kSave, "Save", 520, 470), BUTTON(kCancel, "Cancel", 620, 470),
};
#undef CHECK
#undef VALUE
#undef FILTER
#undef COMBO
#undef BUTTON
const UiDlgTemplate kTemplate{"DRC_DLG", "DRC", 830, 504, kRun, kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};

std::string text(int n) { return Msg_GetText(kModule, n); }

template <class... Args>
std::string format(int n, Args... args)
{
    char buffer[1024];
    // A negative result falls back to the message text without its arguments.
    if (Str_FormatChecked(buffer, sizeof buffer, Msg_GetText(kModule, n), args...) < 0)
        return text(n);
    return buffer;
}

// State of one dialog run, reached by proc through the window's user data.
struct Dlg {
    Workspace* w = nullptr;
    UiWindow* d = nullptr;
    // Edits collect here; the stored pass does not see them until DrcDlg_ApplyCopy runs.
    DrcPass copy;
    // False until a pass is copied and again once the dialog closes; choosePass applies the copy
    // only while it is true.
    bool hasCopy = false;
};

LayerList* layersOf(Workspace* w) { return Layer_CurrentList(w); }

bool hasType(Workspace* w, int32_t type)
{
    for (const Layer* l = layersOf(w)->head; l; l = l->next)
        if (Layer_GetType(l) == type)
            return true;
    return false;
}

// Types 0 to 3 and 14 count as copper. Type 4 does not, but availability and fillCombos let it
// stand in where a design has no copper at all.
bool isCopper(int32_t type) { return (type >= 0 && type <= 3) || type == 14; }

bool hasCopper(Workspace* w)
{
    for (const Layer* l = layersOf(w)->head; l; l = l->next)
        if (isCopper(Layer_GetType(l)))
            return true;
    return false;
}

// An NC layer without drill data is not offered as a drill layer, although hasNc still counts it.
bool isDrillLayer(Workspace*, const Layer* l)
{
    return Layer_GetType(l) == kLayerTypeNc && Nc_LayerHasDrillData(l);
}

bool hasNc(Workspace* w) { return hasType(w, kLayerTypeNc); }

// Which rows the design can check.
struct Availability {
    bool maskTop, maskBottom, drillMask, drillPad;
};

// The top mask check needs a type 0 and a type 11 layer, the bottom one types 3 and 12. A design
// of only an NC and a type 4 layer has no copper, so drillMask and drillPad are both true and the
// two mask checks false.
Availability availability(Workspace* w)
{
    Availability a{};
    a.maskTop = hasType(w, 0) && hasType(w, 11);
    a.maskBottom = hasType(w, 3) && hasType(w, 12);
    const bool copper = hasCopper(w);
    a.drillMask = hasNc(w) && (copper ? hasType(w, 11) || hasType(w, 12) : hasType(w, 4));
    a.drillPad = hasNc(w) && (copper || hasType(w, 4));
    return a;
}

std::string valueText(Workspace* w, int32_t v) { return Units_FormatCurrent(w, v).text; }

std::string itemText(UiWindow* d, int id)
{
    char buffer[512] = "";
    Ui_GetDlgItemText(d, id, buffer, sizeof buffer);
    return buffer;
}

void addString(UiWindow* d, int id, const std::string& s, bool combo)
{
    Ui_SendDlgItem(d, id, combo ? kCbAddString : kLbAddString, 0, reinterpret_cast<UiLParam>(s.c_str()));
}

// ---- the layer combo boxes ----

std::string typeText(int32_t type, int32_t kind) { return DrcRules_TypeRefText(DrcRef_Type(type, kind)); }

void fillCombos(Dlg& s)
{
    UiWindow* d = s.d;
    for (const SlotBox& b : kSlots)
        Ui_SendDlgItem(d, b.box, kCbResetContent, 0, 0);
    const bool copper = hasCopper(s.w);
    auto add = [&](std::initializer_list<int> boxes, const std::string& t) {
        if (t.empty())
            return;
        for (int box : boxes)
            addString(d, box, t, true);
    };
    // Single layers come first, each in the boxes its type suits; a type 4 layer serves as pad and
    // mask only when there is no copper.
    for (const Layer* l = layersOf(s.w)->head; l; l = l->next) {
        char label[kLayerLabelSize] = "";
        Layer_FormatLabel(l, label, sizeof label);
        const int32_t type = Layer_GetType(l);
        if (isCopper(type))
            add({kDrillPadPad, kSpecialCopper}, label);
        else if (type == 4 && !copper)
            add({kDrillMaskMask, kDrillPadPad, kSpecialCopper}, label);
        else if (type == 11 || type == 12)
            add({kDrillMaskMask}, label);
        else if (isDrillLayer(s.w, l))
            add({kDrillMaskDrill, kDrillPadDrill, kSpecialDrill}, label);
    }
    // These references name a type instead of one layer and are offered whatever layers the design
    // holds.
    for (int32_t group = 32; group <= 36; ++group)
        add({kDrillPadPad, kSpecialCopper}, DrcRules_TypeRefText(DrcRef_Type(group, 0)));
    for (int32_t type : {0, 1, 3, 14, 2})
        add({kDrillPadPad, kSpecialCopper}, typeText(type, 0));
    add({kDrillMaskMask}, DrcRules_TypeRefText(DrcRef_Type(37, 0)));
    add({kDrillMaskMask}, typeText(11, 0));
    add({kDrillMaskMask}, typeText(12, 0));
    for (int32_t kind : {0, 1})
        add({kDrillMaskDrill, kDrillPadDrill, kSpecialDrill}, typeText(kLayerTypeNc, kind));
}

// The default layer of a slot: the first shown layer of the kind, else the last hidden or dimmed
// one (for copper: among the layers before the first shown copper layer, then plain layers).
const Layer* defaultLayer(Workspace* w, SlotKind kind)
{
    auto fits = [&](const Layer* l) {
        const int32_t t = Layer_GetType(l);
        return kind == SlotKind::Drill ? isDrillLayer(w, l) : kind == SlotKind::Mask ? t == 11 || t == 12 : isCopper(t);
    };
    const Layer* lastOff = nullptr;
    const Layer* lastPlainShown = nullptr;
    const Layer* lastPlainOff = nullptr;
    // The first shown match returns at once, so lastOff counts only when no match is shown.
    for (const Layer* l = layersOf(w)->head; l; l = l->next) {
        const bool shown = Layer_GetState(l) == kLayerShown;
        if (fits(l)) {
            if (shown)
                return l;
            lastOff = l;
        } else if (kind == SlotKind::Copper && Layer_GetType(l) == 4) {
            (shown ? lastPlainShown : lastPlainOff) = l;
        }
    }
    if (lastOff)
        return lastOff;
    // Only a copper slot can get a layer here; for the other kinds both pointers are still null,
    // and so is the result.
    return lastPlainShown ? lastPlainShown : lastPlainOff;
}

// Shows the slot in its box; a slot the box does not hold takes the default layer. True when the
// slot was changed.
bool showSlot(Dlg& s, const SlotBox& b)
{
    // A reference into the copy, so the assignments below change the pass being edited.
    DrcLayerRef& slot = s.copy.entries[b.entry];
    char t[kLayerLabelSize * 2] = "";
    DrcDlg_RefText(s.w, slot, t, sizeof t);
    // The box has to be filled already: a non-empty text that it can select leaves the slot alone.
    if (t[0] && Ui_SendDlgItem(s.d, b.box, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(t)) >= 0)
        return false;
    const Layer* l = defaultLayer(s.w, b.kind);
    const DrcLayerRef before = slot;
    if (l) {
        char label[kLayerLabelSize] = "";
        Layer_FormatLabel(l, label, sizeof label);
        Ui_SendDlgItem(s.d, b.box, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(label));
        // Read back from the label, so the slot refers to the layer the box was told to show.
        slot = DrcDlg_RefOfText(s.w, label);
        return true;
    }
    Ui_SendDlgItem(s.d, b.box, kCbSetCurSel, static_cast<UiWParam>(-1), 0);
    slot = DrcLayerRef{};
    // Clearing a slot that was empty already is no change and raises no warning.
    return !(before == slot);
}

// ---- filling the controls ----

void showRow(Dlg& s, const CheckRow& r, bool available)
{
    UiWindow* d = s.d;
    const bool on = available && DrcData_CheckOn(&s.copy, r.bit);
    if (r.box) {
        Ui_CheckDlgButton(d, r.box, on ? 1 : 0);
        Ui_EnableDlgItem(d, r.box, available);
    }
    if (r.value) {
        // An unavailable row shows 0 but keeps its value in the copy. Its box is disabled, and
        // takeValue skips disabled boxes, so the 0 is not read back.
        Ui_SetDlgItemText(d, r.value, available ? valueText(s.w, s.copy.values[r.bit]).c_str() : "0");
        Ui_EnableDlgItem(d, r.value, on);
    }
    if (r.filter) {
        // The real filter text is shown even in a disabled box, since takeFilter reads it back
        // without looking at the state.
        Ui_SetDlgItemText(d, r.filter, s.copy.filters[r.filterIndex].c_str());
        Ui_EnableDlgItem(d, r.filter, on);
    }
}

// Whether the pass's special copper slot names a negative plane with a drills-to-copper check on.
bool passRefreshesPlanes(Workspace* w, const DrcPass& p)
{
    if (!DrcData_CheckOn(&p, kDrcDrillsToCopper) && !DrcData_CheckOn(&p, kDrcUnplatedToCopper))
        return false;
    // The slot may be a type reference standing for several layers; one plane among them is
    // enough.
    for (const DrcLayerRef& r : DrcData_ExpandLayerSlot(w, p.entries[kDrcSpacingCopper]))
        if (const Layer* l = Layer_Find(layersOf(w), r.layer); l && Layer_GetType(l) == kLayerTypePlane)
            return true;
    return false;
}

// Another pass can still want the refresh, so the tick is removed only when neither the copy nor
// another pass qualifies. The edited pass is left out of the search by its id, because the
// settings do not hold its pending edits.
void refreshPlanesRule(Dlg& s)
{
    const bool qualifies = passRefreshesPlanes(s.w, s.copy);
    Ui_EnableDlgItem(s.d, kRefreshPlanes, qualifies);
    if (qualifies || !Ui_IsDlgButtonChecked(s.d, kRefreshPlanes))
        return;
    bool other = false;
    for (const DrcPass& p : DrcData_Settings(s.w)->passes)
        other = other || (p.id != s.copy.id && passRefreshesPlanes(s.w, p));
    if (!other)
        Ui_CheckDlgButton(s.d, kRefreshPlanes, 0);
}

// References whose text is blank, such as one to a layer that is gone, are not listed but stay in
// the copy.
void fillLayerList(Dlg& s)
{
    Ui_SendDlgItem(s.d, kLayers, kLbResetContent, 0, 0);
    int count = 0;
    for (const DrcLayerRef& r : s.copy.layers) {
        char t[kLayerLabelSize * 2] = "";
        DrcDlg_RefText(s.w, r, t, sizeof t);
        if (Str_IsBlank(t))
            continue;
        addString(s.d, kLayers, t, false);
        ++count;
    }
    Ui_EnableDlgItem(s.d, kRemoveLayer, count > 0);
}

// Shows the copy, and returns true when showSlot had to change a layer slot, which makes the
// callers warn.
bool fillControls(Dlg& s)
{
    UiWindow* d = s.d;
    for (const CheckRow& r : kClearanceRows)
        showRow(s, r, r.bit != kDrcOutline || hasType(s.w, kLayerTypeBorder));
    Ui_SetDlgItemText(d, kClearance, format(Units_CurrentUnit(s.w) == 0 ? 2 : 3, s.copy.name.c_str()).c_str());
    fillLayerList(s);
    const Availability a = availability(s.w);
    showRow(s, kRingRows[0], a.maskTop);
    showRow(s, kRingRows[1], a.maskBottom);
    showRow(s, kRingRows[2], a.drillMask);
    showRow(s, kRingRows[3], a.drillPad);
    for (int box : {kDrillMaskDrill, kDrillMaskMask})
        Ui_EnableDlgItem(d, box, a.drillMask);
    for (int box : {kDrillPadDrill, kDrillPadPad})
        Ui_EnableDlgItem(d, box, a.drillPad);
    showRow(s, kFilterRows[0], true);
    showRow(s, kFilterRows[1], true);
    // Comes after showRow, which has no check to go by for these rows and would otherwise decide
    // their state.
    Ui_EnableDlgItem(d, kArDcode, a.drillPad || a.maskTop || a.maskBottom);
    Ui_EnableDlgItem(d, kArTool, a.drillMask || a.drillPad);
    for (const CheckRow& r : kSpecialRows)
        showRow(s, r, a.drillPad);
    for (int box : {kSpecialDrill, kSpecialCopper, kRefreshPlanes})
        Ui_EnableDlgItem(d, box, a.drillPad);
    bool changed = false;
    for (const SlotBox& b : kSlots) {
        const bool available = b.box == kDrillMaskDrill || b.box == kDrillMaskMask ? a.drillMask : a.drillPad;
        // showSlot stands first in the or, so it runs for each available slot even after an
        // earlier change. Slots of an unavailable check keep their references.
        if (available)
            changed = showSlot(s, b) || changed;
    }
    // Has to follow the slots: the rule reads the copper slot, which showSlot may just have
    // replaced, and narrows the enabling set above.
    if (a.drillPad)
        refreshPlanesRule(s);
    return changed;
}

void fillPassList(Dlg& s)
{
    DrcSettings* settings = DrcData_Settings(s.w);
    Ui_SendDlgItem(s.d, kPassList, kLbResetContent, 0, 0);
    int selected = 0, i = 0;
    for (const DrcPass& p : settings->passes) {
        addString(s.d, kPassList, p.name, false);
        if (p.id == s.copy.id)
            selected = i;
        ++i;
    }
    Ui_SendDlgItem(s.d, kPassList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
    Ui_EnableDlgItem(s.d, kDeletePass, settings->passes.size() > 1);
}

void warnFitted(Dlg& s) { Ui_MessageBoxFlags(s.w, text(14).c_str(), text(1).c_str(), kMbOk | kMbIconExclamation); }

// ---- reading the controls ----

void takeValue(Dlg& s, const CheckRow& r)
{
    if (!r.value)
        return;
    const std::string t = itemText(s.d, r.value);
    // A blank or disabled box leaves the old value in the copy.
    if (!Str_IsBlank(t.c_str()) && Ui_IsWindowEnabled(Ui_GetDlgItem(s.d, r.value)))
        s.copy.values[r.bit] = Units_ParseValueCurrent(s.w, t.c_str());
}

void takeFilter(Dlg& s, const CheckRow& r)
{
    if (!r.filter)
        return;
    std::string t;
    // Spaces and tabs are dropped before the text is cut to length, so "10, 12" is stored as
    // "10,12".
    for (char c : itemText(s.d, r.filter))
        if (c != ' ' && c != '\t')
            t += c;
    if (t.size() > kFilterSize - 1)
        t.resize(kFilterSize - 1);
    s.copy.filters[r.filterIndex] = t;
}

template <class F>
void eachRow(F f)
{
    for (const CheckRow& r : kClearanceRows)
        f(r);
    for (const CheckRow& r : kRingRows)
        f(r);
    for (const CheckRow& r : kSpecialRows)
        f(r);
    for (const CheckRow& r : kFilterRows)
        f(r);
}

// The fields typed into and not left yet.
void takeTyped(Dlg& s)
{
    // Boxes hand over their text when they lose the focus; a command that applies the copy without
    // this step could miss the box still being edited.
    eachRow([&](const CheckRow& r) {
        takeValue(s, r);
        takeFilter(s, r);
    });
}

// The pointer goes into the static tables, so it outlives the call; null means the id belongs to
// no row.
const CheckRow* rowOf(int id)
{
    const CheckRow* found = nullptr;
    eachRow([&](const CheckRow& r) {
        if (r.box == id || r.value == id || r.filter == id)
            found = &r;
    });
    return found;
}

// ---- passes ----

void newCopy(Dlg& s, const DrcPass& p)
{
    s.copy = p;
    s.hasCopy = true;
}

// Fitted to the layers, the copy switched to it and the controls refilled.
void choosePass(Dlg& s, DrcPass* p)
{
    if (!p)
        return;
    // A false result means the pass had to be fitted. Here that is the stored pass, while init
    // fits the copy.
    bool changed = !DrcData_ValidatePass(s.w, p);
    if (!s.hasCopy || s.copy.id != p->id) {
        // The controls still show the old pass, so its text is taken and applied before the copy
        // is replaced; if the user declines, those edits are lost. Choosing the pass that is
        // already in the copy skips this block and keeps its edits.
        takeTyped(s);
        if (s.hasCopy)
            DrcDlg_ApplyCopy(s.w, s.d, s.copy, true);
        if (DrcPass* again = DrcData_FindPassByName(DrcData_Settings(s.w), p->name.c_str()))
            newCopy(s, *again);
    }
    fillPassList(s);
    // fillControls is called first so that the or cannot skip it.
    changed = fillControls(s) || changed;
    if (changed)
        warnFitted(s);
}

void passSelected(Dlg& s)
{
    char name[kDrcPassNameSize] = "";
    DrcSettings* settings = DrcData_Settings(s.w);
    DrcPass* p = Ui_GetListSelection(s.d, kPassList, name, sizeof name) >= 0 ? DrcData_FindPassByName(settings, name)
                                                                           : nullptr;
    // No selection, or a name that is gone, falls back to the first pass; without passes
    // choosePass gets null and does nothing.
    if (!p && !settings->passes.empty())
        p = &settings->passes.front();
    choosePass(s, p);
}

void addPass(Dlg& s)
{
    std::string name;
    if (!DrcLists_AskPassName(s.w, s.d, text(4).c_str(), &name) || Str_IsBlank(name.c_str()))
        return;
    DrcSettings* settings = DrcData_Settings(s.w);
    // A name already in use is not added again; its pass is simply chosen. The operation runs at
    // once, so Cancel does not take a new pass back.
    if (!DrcData_FindPassByName(settings, name.c_str()))
        Cmd_RunOp(s.w, kOpAddPassName, 0, 0, 0, 0, 0, name.c_str());
    choosePass(s, DrcData_FindPassByName(DrcData_Settings(s.w), name.c_str()));
}

void deletePasses(Dlg& s)
{
    DrcSettings* settings = DrcData_Settings(s.w);
    std::vector<std::string> names;
    // The pass named DEFAULT is not offered, so it cannot be removed through this list.
    for (const DrcPass& p : settings->passes)
        if (p.name != "DEFAULT")
            names.push_back(p.name);
    std::vector<std::string> chosen;
    if (!DrcLists_Choose(s.w, s.d, text(5).c_str(), names, &chosen))
        return;
    // Each name is looked up afresh, since a removal changes the list that earlier pointers would
    // refer to.
    for (const std::string& n : chosen)
        if (DrcPass* p = DrcData_FindPassByName(settings, n.c_str()))
            DrcData_RemovePass(settings, p->id);
    // The copy keeps the changes it holds for the pass now at its id, when there is one.
    DrcPass* p = DrcData_FindPass(settings, s.copy.id);
    if (p)
        s.copy.id = p->id;
    // The list box still shows the old names here; a selected pass that was removed is no longer
    // found, and the first one is taken.
    passSelected(s);
}

// ---- layers ----

void addLayers(Dlg& s)
{
    std::vector<std::string> offered;
    for (const Layer* l = layersOf(s.w)->head; l; l = l->next) {
        char label[kLayerLabelSize] = "";
        offered.push_back(Layer_FormatLabel(l, label, sizeof label));
    }
    for (int32_t group = 32; group <= 36; ++group)
        offered.push_back(DrcRules_TypeRefText(DrcRef_Type(group, 0)));
    for (int32_t type : {0, 1, 3, 14, 2})
        offered.push_back(typeText(type, 0));
    std::erase_if(offered, [](const std::string& t) { return t.empty(); });
    std::vector<std::string> chosen;
    if (!DrcLists_Choose(s.w, s.d, text(7).c_str(), offered, &chosen))
        return;
    for (const std::string& t : chosen) {
        const DrcLayerRef ref = DrcDlg_RefOfText(s.w, t.c_str());
        // A text that resolves to nothing and a reference the pass already has are both passed
        // over, so the layer list gains no duplicates.
        if (!DrcRef_IsEmpty(ref) && !DrcPass_FindLayerRef(&s.copy, ref))
            DrcPass_AddLayerRef(&s.copy, ref);
    }
    fillLayerList(s);
}

// The chosen texts are turned back into references, so DrcDlg_RefText and DrcDlg_RefOfText have to
// stay each other's inverse.
void removeLayers(Dlg& s)
{
    std::vector<std::string> offered;
    for (const DrcLayerRef& r : s.copy.layers) {
        char t[kLayerLabelSize * 2] = "";
        DrcDlg_RefText(s.w, r, t, sizeof t);
        if (!Str_IsBlank(t))
            offered.push_back(t);
    }
    std::vector<std::string> chosen;
    if (!DrcLists_Choose(s.w, s.d, text(6).c_str(), offered, &chosen))
        return;
    for (const std::string& t : chosen)
        DrcPass_RemoveLayerRef(&s.copy, DrcDlg_RefOfText(s.w, t.c_str()));
    fillLayerList(s);
}

// ---- files ----

bool chooseRulesFile(Dlg& s, int mode, char* path, int size)
{
    // The DRC data file type's dialog, with the extension and folder the user set for it.
    const std::string chosen = ErrPanel_Services().fileDialog(s.w, s.d, kFileTypeDrcData, mode);
    // Without a provided service the answer above is ignored and the dialog below is opened; with
    // one, an empty path counts as no choice.
    if (ErrPanel_Services().fileDialog.provided()) {
        Str_CopyN(path, chosen.c_str(), size);
        return path[0] != '\0';
    }
    UiFileRequest request;
    request.description = kRulesDescription;
    request.extensions = kRulesExtension;
    request.mode = mode;
    return Ui_ChooseFile(s.d, request, path, size) == 1;
}

void loadFile(Dlg& s)
{
    takeTyped(s);
    // The rules read below go into the copy, so the user is first asked whether to keep the
    // changes pending in it.
    DrcDlg_ApplyCopy(s.w, s.d, s.copy, true);
    char path[1024] = "";
    if (!chooseRulesFile(s, kUiFileOpen, path, sizeof path))
        return;
    Mac_RecordComment(s.w, 11170, 0, 0, 0, 0, 0, path);
    // The file is read into the copy; the stored pass follows only when the copy is applied later.
    const int result = DrcRules_Read(s.w, path, &s.copy);
    if (result == kDrcRulesOk) {
        fillControls(s);
        return;
    }
    const std::string message = result == kDrcRulesNoFile ? format(9, path) : text(10);
    Ui_MessageBoxFlags(s.w, message.c_str(), text(1).c_str(), kMbOk | kMbIconExclamation);
}

void saveFile(Dlg& s)
{
    takeTyped(s);
    // Applied without a question and before the file is chosen, so the pass stays changed when the
    // file dialog is cancelled.
    DrcDlg_ApplyCopy(s.w, s.d, s.copy, false);
    char path[1024] = "";
    if (!chooseRulesFile(s, kUiFileSave, path, sizeof path))
        return;
    Mac_RecordComment(s.w, 11171, s.copy.id, 0, 0, 0, 0, path);
    if (DrcRules_Write(s.w, path, &s.copy) != 0)
        Ui_MessageBoxFlags(s.w, text(12).c_str(), text(1).c_str(), kMbOk | kMbIconExclamation);
    else
        Ui_MessageBoxFlags(s.w, format(11, path).c_str(), text(1).c_str(), kMbOk | kMbIconQuestion);
}

// Only fills the edit box; the path reaches the settings when run reads it.
void browse(Dlg& s)
{
    char path[1024] = "";
    // The path keeps its case: file names on this system are case-sensitive.
    if (chooseRulesFile(s, kUiFileSaveNoAsk, path, sizeof path))
        Ui_SetDlgItemText(s.d, kErrorFile, path);
}

// ---- closing ----

void run(Dlg& s)
{
    takeTyped(s);
    DrcSettings* settings = DrcData_Settings(s.w);
    settings->deleteAll = Ui_IsDlgButtonChecked(s.d, kDeleteOld) ? 1 : 0;
    settings->deleteFile = Ui_IsDlgButtonChecked(s.d, kDeleteOldFile) ? 1 : 0;
    const std::string path = itemText(s.d, kErrorFile);
    // A blank path runs neither operation. Otherwise the path is set first, and the delete
    // operation then gets the same path when its box is ticked.
    if (!Str_IsBlank(path.c_str())) {
        Cmd_RunOp(s.w, kOpSetErrorFile, 0, 0, 0, 0, 0, path.c_str());
        if (settings->deleteFile)
            Cmd_RunOp(s.w, kOpDeleteFile, 0, 0, 0, 0, 0, path.c_str());
    }
    DrcDlg_ApplyCopy(s.w, s.d, s.copy, false);
    s.hasCopy = false;
    // 2 tells DrcDlg_Run to refresh the planes as well; both values count as a run.
    Ui_EndDialog(s.d, Ui_IsDlgButtonChecked(s.d, kRefreshPlanes) ? 2 : 1);
}

void init(Dlg& s)
{
    Ui_CenterWindow(s.d);
    DrcSettings* settings = DrcData_Settings(s.w);
    if (settings->passes.empty())
        DrcData_CreateDefaultPass(s.w);
    // Editing starts with the pass of id 0; without one the controls stay unfilled.
    DrcPass* first = DrcData_FindPass(settings, 0);
    if (!first)
        return;
    newCopy(s, *first);
    // Fitting works on the copy here, so its changes reach the stored pass only if the copy is
    // applied.
    bool changed = !DrcData_ValidatePass(s.w, &s.copy);
    // Comes before fillControls, because showSlot can only select texts the boxes already hold.
    fillCombos(s);
    fillPassList(s);
    changed = fillControls(s) || changed;
    Ui_CheckDlgButton(s.d, kDeleteOld, settings->deleteAll ? 1 : 0);
    Ui_CheckDlgButton(s.d, kDeleteOldFile, settings->deleteFile ? 1 : 0);
    const std::string path = settings->errorFile.empty() ? DrcRpt_ErrorFilePath(s.w) : settings->errorFile;
    Ui_SetDlgItemText(s.d, kErrorFile, path.c_str());
    if (changed)
        warnFitted(s);
    Ui_SetFocus(Ui_GetDlgItem(s.d, 1202));
}

void checkClicked(Dlg& s, const CheckRow& r)
{
    const bool on = Ui_IsDlgButtonChecked(s.d, r.box) != 0;
    // The copy changes first, as refreshPlanesRule below reads the checks from it.
    DrcData_SwitchCheck(&s.copy, r.bit, on ? 1 : 0);
    if (r.value)
        Ui_EnableDlgItem(s.d, r.value, on);
    if (r.filter)
        Ui_EnableDlgItem(s.d, r.filter, on);
    if (r.box == kPlated || r.box == kUnplated)
        refreshPlanesRule(s);
}

void slotChosen(Dlg& s, const SlotBox& b)
{
    char t[kLayerLabelSize * 2] = "";
    // Without a selection t stays empty, which gives an empty reference.
    const auto index = Ui_SendDlgItem(s.d, b.box, kCbGetCurSel, 0, 0);
    if (index >= 0)
        Ui_SendDlgItem(s.d, b.box, kCbGetLbText, static_cast<UiWParam>(index), reinterpret_cast<UiLParam>(t));
    s.copy.entries[b.entry] = DrcDlg_RefOfText(s.w, t);
    if (b.box == kSpecialCopper)
        refreshPlanesRule(s);
}

// Returns 1 for an id it knows, even when the code calls for no action, and 0 for the rest. Rows
// are tried first, then slots, then the single controls.
UiResult command(Dlg& s, int id, uint32_t code)
{
    if (const CheckRow* r = rowOf(id)) {
        if (id == r->box && code == kBnClicked)
            checkClicked(s, *r);
        else if (id == r->value && code == kEnKillFocus)
            takeValue(s, *r);
        else if (id == r->filter && code == kEnKillFocus)
            takeFilter(s, *r);
        return 1;
    }
    for (const SlotBox& b : kSlots)
        if (b.box == id) {
            if (code == kCbnSelChange)
                slotChosen(s, b);
            return 1;
        }
    switch (id) {
    // This id leaves the dialog open; closing is left to Run, Save and Cancel.
    case kIdOk: DrcDlg_FocusNext(s.d); break;
    case kPassList:
        if (code == kLbnSelChange)
            passSelected(s);
        break;
    case kAddPass: addPass(s); break;
    case kDeletePass: deletePasses(s); break;
    case kAddLayer: addLayers(s); break;
    case kRemoveLayer: removeLayers(s); break;
    case kLoadFile: loadFile(s); break;
    case kSaveFile: saveFile(s); break;
    case kBrowse: browse(s); break;
    case kRun: run(s); break;
    case kSave:
        // Ends with 0 like Cancel: the pass is stored, but DrcDlg_Run reports no run and refreshes
        // no planes.
        takeTyped(s);
        DrcDlg_ApplyCopy(s.w, s.d, s.copy, false);
        s.hasCopy = false;
        Ui_EndDialog(s.d, 0);
        break;
    case kCancel:
    case kIdCancel:
        // Drops only the copy. Passes added or deleted, and edits applied while switching passes,
        // stay.
        s.hasCopy = false;
        Ui_EndDialog(s.d, 0);
        break;
    default: return 0;
    }
    return 1;
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The Dlg pointer arrives with this message and is kept with the window; a message that
        // finds no pointer there is answered with 0.
        Ui_SetUserData(d, lParam);
        if (auto* s = reinterpret_cast<Dlg*>(lParam)) {
            s->d = d;
            init(*s);
        }
        return 1;
    }
    auto* s = reinterpret_cast<Dlg*>(Ui_GetUserData(d));
    if (!s || message != kWmCommand)
        return 0;
    return command(*s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
}

// Runs the operation of one field when the copy differs from the real pass there.
struct Writer {
    Workspace* w;
    // The pass's id, sent as the first argument of each operation.
    int32_t id;
    // Stays false when nothing was written; DrcDlg_ApplyCopy then does not mark the design as
    // modified.
    bool any = false;
    void op(int32_t op, int32_t a2, int32_t a3 = 0, int32_t a4 = 0, const char* t = nullptr)
    {
        Cmd_RunOp(w, op, id, a2, a3, a4, 0, t);
        any = true;
    }
    // A layer reference sends its number with -1 in the type's place; a reference with a negative
    // layer sends its type there. Layer 5 goes out as 5, -1 and the kind.
    void ref(int32_t op, const DrcLayerRef& r) { this->op(op, r.layer, r.layer >= 0 ? -1 : r.type, r.kind); }
};

} // namespace

// Leaves an empty text for an empty reference and for a layer no longer in the list; fillLayerList
// then lists nothing and showSlot looks for a default.
void DrcDlg_RefText(Workspace* w, const DrcLayerRef& ref, char* out, int size)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    if (DrcRef_IsType(ref)) {
        std::snprintf(out, static_cast<size_t>(size), "%s", DrcRules_TypeRefText(ref).c_str());
    } else if (const Layer* l = ref.layer >= 0 ? Layer_Find(Layer_CurrentList(w), ref.layer) : nullptr) {
        Layer_FormatLabel(l, out, size);
    }
}

// A text that starts with '[' is read as a type reference, other text as a layer label; an unknown
// label gives an empty reference.
DrcLayerRef DrcDlg_RefOfText(Workspace* w, const char* t)
{
    DrcLayerRef ref{};
    if (!t || !*t)
        return ref;
    if (t[0] == '[') {
        DrcRules_ParseTypeRef(t, &ref);
        return ref;
    }
    if (const Layer* l = Layer_FindByLabel(Layer_CurrentList(w), t))
        ref = DrcRef_Layer(l->number);
    return ref;
}

// Returns 1 when at least one operation ran. A pass that is gone, an equal copy and a declined
// question all return 0 without a change.
int DrcDlg_ApplyCopy(Workspace* w, UiWindow*, const DrcPass& copy, bool ask)
{
    DrcPass* real = DrcData_FindPass(DrcData_Settings(w), copy.id);
    if (!real || DrcPass_Equal(copy, *real))
        return 0;
    if (ask && Ui_AskYesNo(w, text(13).c_str(), text(1).c_str()) != kUiYes)
        return 0;
    const DrcPass before = *real; // the operations change the real pass as they run
    Writer out{w, copy.id};
    // If Track-Track was switched on and nothing else changed, a single operation runs: 11116 with
    // the pass's id and 1.
    for (const FieldOp& f : kSwitchOps)
        if (DrcData_CheckOn(&copy, f.bit) != DrcData_CheckOn(&before, f.bit))
            out.op(f.op, DrcData_CheckOn(&copy, f.bit) ? 1 : 0);
    for (const FieldOp& f : kValueOps)
        if (copy.values[f.bit] != before.values[f.bit])
            out.op(f.op, copy.values[f.bit]);
    if (copy.name != before.name)
        out.op(kOpPassName, 0, 0, 0, copy.name.c_str());
    for (size_t i = 0; i < std::size(kFilterOrder); ++i)
        if (copy.filters[kFilterOrder[i]] != before.filters[kFilterOrder[i]])
            out.op(11142 + static_cast<int32_t>(i), 0, 0, 0, copy.filters[kFilterOrder[i]].c_str());
    for (size_t i = 0; i < std::size(kSlotOrder); ++i)
        if (!(copy.entries[kSlotOrder[i]] == before.entries[kSlotOrder[i]]))
            out.ref(11149 + static_cast<int32_t>(i), copy.entries[kSlotOrder[i]]);
    // Layers are compared by membership: removed ones go first, then new ones, and a mere change
    // of order runs nothing. From layers 1 and 2 to layers 2 and 3, 1 is deleted and 3 added.
    for (const DrcLayerRef& r : before.layers)
        if (!DrcPass_FindLayerRef(&copy, r))
            out.ref(kOpDeleteLayerRef, r);
    for (const DrcLayerRef& r : copy.layers)
        if (!DrcPass_FindLayerRef(&before, r))
            out.ref(kOpAddLayerRef, r);
    if (out.any)
        App_SetModified(w);
    return out.any ? 1 : 0;
}

// The dialog works on a Dlg in this stack frame, so it has to be closed before the return. The
// result is 1 only after Run.
int DrcDlg_Run(Workspace* w)
{
    Dlg s;
    s.w = w;
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(&s));
    // Runs after run has applied the copy, so the refresh comes with the new settings in place.
    if (result == 2)
        Cmd_RunOp(w, kOpRefreshNegPlanes, 0, 0, 0, 0, 0, nullptr);
    return result == 1 || result == 2 ? 1 : 0;
}
