// The Mill Tab Create dialog (MILL_TAB_CREATE_DLG, command 638): the design's mill tab
// definitions edited on a working copy; OK turns the differences into the mill tab operations.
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
#include "model/geom_types.h"
#include "model/list.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_mill_tab.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// The four style radios must stay consecutive and in the order of the styles: a button becomes its
// style by id - kBreak + 1, so kAngled (5103) gives 3 and kPerforatedAngled gives 4. kLeft and
// kRight are checked as a range as well.
enum : int {
    kList = 5001, kToolSize = 5002, kPreview = 5003,
    kBreak = 5101, kPerforated = 5102, kAngled = 5103, kPerforatedAngled = 5104,
    kName = 5202, kLeft = 5203, kRight = 5204, kTabSize = 5212, kTabUnit = 5213,
    kPerfCount = 5302, kPerfSize = 5312, kPerfUnit = 5313, kSpacing = 5322, kSpacingUnit = 5323,
    kBorder = 5332, kBorderUnit = 5333, kAngleLength = 5402, kAngleLengthUnit = 5403, kAngle = 5412,
    kAdd = 5501, kDelete = 5502, kLoad = 5503, kSave = 5504, kPath = 5505,
    kOk = 5601, kCancel = 5602,
};

// Shown in the tool field while no tab is selected, and so the size an added tab then gets unless
// the user types another.
constexpr int32_t kDefaultToolSize = 1270000; // 100 mil
// Both operations take the file path as their text argument and work on the open dialog's list,
// which MillTabDlg_Run hands over before the dialog opens.
constexpr int32_t kOpLoad = 10245, kOpSave = 10246;
// Carried by kBreak and kLeft, the first button of each radio set, so that the side buttons do not
// join the style buttons.
constexpr uint32_t kGroup = kUiDlgGroup | kUiDlgTabStop;

// nct::enterKey walks this array in order, so an entry's place decides where Enter moves the
// focus. The preview entry is hidden and just reserves the rectangle that paintPreview draws in.
// The path's limit of 259 characters matches the 260 byte buffer it is read into.
const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 180, 200, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Mill Tool Size:", 8, 214, 90, 20},
    {kToolSize, UiCtlKind::Edit, "", 100, 212, 88, 22, kUiDlgTabStop},
    {kPreview, UiCtlKind::Picture, "", 196, 8, 300, 160, kUiDlgHidden},
    {0, UiCtlKind::Group, "Tab Style", 8, 240, 180, 110},
    {kBreak, UiCtlKind::Radio, "Break", 16, 258, 160, 20, kGroup},
    {kPerforated, UiCtlKind::Radio, "Perforated Break", 16, 280, 160, 20},
    {kAngled, UiCtlKind::Radio, "Angled Exit/Entry", 16, 302, 160, 20},
    {kPerforatedAngled, UiCtlKind::Radio, "Perforated Angled Exit/Entry", 16, 324, 170, 20},
    {0, UiCtlKind::Text, "Name:", 196, 176, 60, 20},
    {kName, UiCtlKind::Edit, "", 260, 174, 150, 22, kUiDlgTabStop, kMillTabNameSize - 2},
    {0, UiCtlKind::Text, "Board Side:", 196, 202, 70, 20},
    {kLeft, UiCtlKind::Radio, "Left", 270, 200, 60, 20, kGroup},
    {kRight, UiCtlKind::Radio, "Right", 334, 200, 60, 20},
    {0, UiCtlKind::Text, "Tab Size:", 196, 228, 100, 20},
    {kTabSize, UiCtlKind::Edit, "", 300, 226, 80, 22, kUiDlgTabStop},
    {kTabUnit, UiCtlKind::Text, "", 384, 228, 40, 20},
    {0, UiCtlKind::Group, "Perforation Settings", 196, 252, 300, 110},
    {0, UiCtlKind::Text, "Number of Perforations", 204, 270, 140, 20},
    {kPerfCount, UiCtlKind::Edit, "", 350, 268, 80, 22, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Perforation Size", 204, 292, 140, 20},
    {kPerfSize, UiCtlKind::Edit, "", 350, 290, 80, 22, kUiDlgTabStop},
    {kPerfUnit, UiCtlKind::Text, "", 434, 292, 40, 20},
    {0, UiCtlKind::Text, "Spacing", 204, 314, 140, 20},
    {kSpacing, UiCtlKind::Edit, "", 350, 312, 80, 22, kUiDlgTabStop},
    {kSpacingUnit, UiCtlKind::Text, "", 434, 314, 40, 20},
    {0, UiCtlKind::Text, "Border Offset (+/-)", 204, 336, 140, 20},
    {kBorder, UiCtlKind::Edit, "", 350, 334, 80, 22, kUiDlgTabStop},
    {kBorderUnit, UiCtlKind::Text, "", 434, 336, 40, 20},
    {0, UiCtlKind::Group, "Angled Exit/Entry Settings", 196, 366, 300, 66},
    {0, UiCtlKind::Text, "Exit/Entry Length", 204, 384, 140, 20},
    {kAngleLength, UiCtlKind::Edit, "", 350, 382, 80, 22, kUiDlgTabStop},
    {kAngleLengthUnit, UiCtlKind::Text, "", 434, 384, 40, 20},
    {0, UiCtlKind::Text, "Exit/Entry Angle (-90:+180)", 204, 406, 140, 20},
    {kAngle, UiCtlKind::Edit, "", 350, 404, 80, 22, kUiDlgTabStop},
    {0, UiCtlKind::Text, "deg", 434, 406, 40, 20},
    {kAdd, UiCtlKind::Button, "Add Tab", 8, 360, 86, 24, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete Tab", 102, 360, 86, 24, kUiDlgTabStop},
    {kLoad, UiCtlKind::Button, "Load Tabs", 8, 390, 86, 24, kUiDlgTabStop},
    {kSave, UiCtlKind::Button, "Save Tabs", 102, 390, 86, 24, kUiDlgTabStop},
    {kPath, UiCtlKind::Edit, "", 8, 418, 180, 22, kUiDlgTabStop, 259},
    {kOk, UiCtlKind::Button, "OK", 300, 440, 90, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 400, 440, 90, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"MILL_TAB_CREATE_DLG", "Mill Tab Create", 504, 472, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of MillTabDlg_Run while the modal dialog is open; the window's user data
// holds its address. `working` is a copy of the design's list, so field edits do not touch the
// design before MillTabDlg_Apply. While `busy` is set, the dialog procedure leaves messages
// unhandled.
struct State {
    Workspace* w;
    SList* working;
    int busy = 0;
};

// Each set is switched as a whole by showTab, depending on whether the selected style uses it.
const std::vector<int> kPerforationFields {kPerfCount, kPerfSize, kSpacing, kBorder};
const std::vector<int> kAngleFields {kAngleLength, kAngle};

// The tab is found by the number in its row's label, not by the row's index, so rows must carry
// the text Mill_FormatTabLabel makes. A null result means that no tab is selected, which the
// callers have to check.
MillTab* selected(UiWindow* dialog, const State& s)
{
    return MillTab_Find(s.working, MillTab_ParseLabelNumber(nct::selectedText(dialog, kList, false).c_str()));
}

void setLength(UiWindow* dialog, const State& s, int id, int32_t value)
{
    Ui_SetDlgItemText(dialog, id, Units_FormatCurrent(s.w, value).text);
}

void setInt(UiWindow* dialog, int id, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    Ui_SetDlgItemText(dialog, id, text);
}

// Disabling also empties the fields, so that no value of the tab shown before stays in view.
// Enabling leaves the text alone, and the caller fills it in.
void enableFields(UiWindow* dialog, const std::vector<int>& ids, bool enable)
{
    for (const int id : ids) {
        if (!enable)
            Ui_SetDlgItemText(dialog, id, "");
        Ui_EnableDlgItem(dialog, id, enable);
    }
}

// Brings all tab controls in line with the selected tab, so it has to run after a change of
// selection, style or side. The fields are switched first and filled afterwards, because switching
// one off clears it.
void showTab(UiWindow* dialog, const State& s)
{
    const MillTab* tab = selected(dialog, s);
    const int style = tab ? tab->style : 0;
    // Without a tab the style is 0, which matches no button: the four radios are then unchecked
    // and disabled.
    const bool known = style >= kMillTabBreak && style <= kMillTabPerforatedAngled;
    for (int id = kBreak; id <= kPerforatedAngled; ++id) {
        Ui_CheckDlgButton(dialog, id, known && id - kBreak + 1 == style);
        Ui_EnableDlgItem(dialog, id, known);
    }
    const bool perforated = style == kMillTabPerforated || style == kMillTabPerforatedAngled;
    const bool angled = style == kMillTabAngled || style == kMillTabPerforatedAngled;
    // A plain break has no side to choose, so Left is checked whatever the tab stores. `sides`
    // also implies that `tab` is not null, which the read of tab->side below relies on.
    const bool sides = known && style != kMillTabBreak;
    Ui_EnableDlgItem(dialog, kLeft, sides);
    Ui_EnableDlgItem(dialog, kRight, sides);
    Ui_CheckRadioButton(dialog, kLeft, kRight, sides && tab->side == 1 ? kRight : kLeft);
    Ui_EnableDlgItem(dialog, kName, tab != nullptr);
    // The size of a perforated tab is computed from its other values, so the user may type it for
    // the unperforated styles only.
    Ui_EnableDlgItem(dialog, kTabSize, tab && !perforated);
    enableFields(dialog, kPerforationFields, perforated);
    enableFields(dialog, kAngleFields, angled);
    // This field stays enabled without a tab, because addTab takes the new tab's size from it.
    setLength(dialog, s, kToolSize, tab ? tab->toolSize : kDefaultToolSize);
    if (!tab) {
        Ui_SetDlgItemText(dialog, kName, "");
        Ui_SetDlgItemText(dialog, kTabSize, "");
        return;
    }
    Ui_SetDlgItemText(dialog, kName, tab->name);
    setLength(dialog, s, kTabSize, tab->tabSize);
    if (perforated) {
        setInt(dialog, kPerfCount, tab->perfCount);
        setLength(dialog, s, kPerfSize, tab->perfSize);
        setLength(dialog, s, kSpacing, tab->spacing);
        setLength(dialog, s, kBorder, tab->borderOffset);
    }
    if (angled) {
        setLength(dialog, s, kAngleLength, tab->angleLength);
        setInt(dialog, kAngle, tab->angle);
    }
}

std::string label(const MillTab* tab)
{
    char text[64];
    Mill_FormatTabLabel(tab, text, sizeof text);
    return text;
}

void fillList(UiWindow* dialog, const State& s, int selection)
{
    std::vector<std::string> labels;
    for (auto* t = static_cast<const MillTab*>(s.working->head); t; t = t->next)
        labels.push_back(label(t));
    if (labels.empty()) {
        // An empty list still gets one row, a catalogue text in place of a tab label.
        labels.push_back(nct::text(734, 1));
        selection = 0;
    }
    // After the last of three rows is deleted, row 2 is asked for while two rows are left, so row
    // 1 is selected.
    if (selection >= static_cast<int>(labels.size()))
        selection = static_cast<int>(labels.size()) - 1;
    nct::fillList(dialog, kList, false, labels, selection);
    showTab(dialog, s);
}

void refuse(UiWindow* dialog, State& s, int id, int message)
{
    // The box takes the focus, so the field can get it back only after the box has closed.
    Ui_WarningBox(s.w, nct::text(734, message).c_str(), nct::text(734, 2).c_str());
    if (UiWindow* field = Ui_GetDlgItem(dialog, id))
        Ui_SetFocus(field);
}

// A length field: 1 with the value when it reads as a length (and is above 0 unless `anySign`).
bool readLength(UiWindow* dialog, State& s, int id, bool anySign, int32_t* value)
{
    const int unit = s.w->settings ? s.w->settings->unit : 0;
    if (Ui_GetDlgCoord(dialog, id, unit, value) != kUiFieldOk) {
        if (UiWindow* field = Ui_GetDlgItem(dialog, id))
            Ui_SetFocus(field);
        return false;
    }
    if (!anySign && *value <= 0) {
        refuse(dialog, s, id, 3);
        return false;
    }
    // The value is written back formatted, so the field shows the number as it was understood.
    setLength(dialog, s, id, *value);
    return true;
}

// Needed after a change to any value that a perforated tab's length depends on. The preview places
// the path ends and the holes by tabSize, so a stale one would draw them wrongly.
void recompute(UiWindow* dialog, const State& s, MillTab* tab)
{
    tab->tabSize = MillTab_ComputeLength(tab);
    setLength(dialog, s, kTabSize, tab->tabSize);
}

// Runs when a field loses the focus and stores its value in the selected tab of the working copy.
// A refused value leaves the tab as it was and brings the focus back to the field.
void commitField(UiWindow* dialog, State& s, int id)
{
    MillTab* tab = selected(dialog, s);
    int32_t value = 0;
    if (id == kToolSize) {
        // The size is checked even when no tab is selected, as the field also serves the next
        // added tab. An unchanged size ends here without a new computation.
        if (!readLength(dialog, s, id, false, &value) || !tab || value == tab->toolSize)
            return;
        tab->toolSize = value;
        if (MillTab_IsPerforated(tab))
            recompute(dialog, s, tab);
        return;
    }
    if (!tab)
        return;
    if (id == kName) {
        char name[kMillTabNameSize + 64] = "";
        Ui_GetDlgItemText(dialog, kName, name, sizeof name);
        // Keeps at most 28 characters of the name; the buffer is larger, so the cut lies inside
        // it.
        name[28] = '\0';
        MillTab_SetName(tab, name);
        const int at = nct::selectedIndex(dialog, kList, false);
        const std::string text = label(tab);
        // The row is replaced in place to show the new label. Deleting it drops the selection, and
        // unless that is set again `selected` finds no tab.
        Ui_SendDlgItem(dialog, kList, kLbDeleteString, static_cast<UiWParam>(at), 0);
        Ui_SendDlgItem(dialog, kList, kLbInsertString, static_cast<UiWParam>(at), reinterpret_cast<UiLParam>(text.c_str()));
        Ui_SendDlgItem(dialog, kList, kLbSetCurSel, static_cast<UiWParam>(at), 0);
        return;
    }
    if (id == kPerfCount) {
        // The count must be at least 1; the preview draws no holes for less.
        if (Ui_GetDlgInt(dialog, id, &value) != kUiFieldOk || value <= 0) {
            refuse(dialog, s, id, 3);
            return;
        }
        tab->perfCount = value;
        recompute(dialog, s, tab);
        return;
    }
    if (id == kAngle) {
        if (Ui_GetDlgInt(dialog, id, &value) != kUiFieldOk || value < -90 || value > 180) {
            refuse(dialog, s, id, 4);
            return;
        }
        tab->angle = value;
        // Here the angle has a part in the computed length. A tab that is angled but not
        // perforated keeps the size the user typed.
        if (tab->style == kMillTabPerforatedAngled)
            recompute(dialog, s, tab);
        return;
    }
    // Only the border offset may be zero or negative. A negative one pushes the holes past the
    // edge of the cut into the board.
    if (!readLength(dialog, s, id, id == kBorder, &value))
        return;
    switch (id) {
    case kTabSize: tab->tabSize = value; break;
    case kPerfSize: tab->perfSize = value; recompute(dialog, s, tab); break;
    case kSpacing: tab->spacing = value; recompute(dialog, s, tab); break;
    case kBorder: tab->borderOffset = value; recompute(dialog, s, tab); break;
    case kAngleLength:
        tab->angleLength = value;
        if (tab->style == kMillTabPerforatedAngled)
            recompute(dialog, s, tab);
        break;
    default: break;
    }
}

// An unreadable or zero tool size adds nothing, and so does a failed MillTab_New.
void addTab(UiWindow* dialog, State& s)
{
    int32_t size = 0;
    const int unit = s.w->settings ? s.w->settings->unit : 0;
    if (Ui_GetDlgCoord(dialog, kToolSize, unit, &size) != kUiFieldOk || size == 0)
        return;
    MillTab* tab = MillTab_New(s.w, s.working, size, 0, nullptr);
    if (!tab)
        return;
    int index = 0;
    // Counts the rows before the new tab, so the right one is selected wherever in the list it was
    // put.
    for (auto* t = static_cast<const MillTab*>(s.working->head); t && t != tab; t = t->next)
        ++index;
    fillList(dialog, s, index);
}

void deleteTab(UiWindow* dialog, State& s)
{
    MillTab* tab = selected(dialog, s);
    if (!tab)
        return;
    // Read before the rows are rebuilt. The same row number then selects the tab that followed the
    // deleted one, or the last tab when none did.
    const int at = nct::selectedIndex(dialog, kList, false);
    MillTab_Delete(s.working, tab);
    fillList(dialog, s, at);
}

// Only the part from the last slash on is searched for a point. With ".tab", "/jobs.v2/left"
// becomes "/jobs.v2/left.tab", while "left.old" stays as typed. An empty field gives an empty
// path, and the callers then do nothing.
std::string pathWithExtension(UiWindow* dialog, const char* extension)
{
    char path[260] = "";
    Ui_GetDlgItemText(dialog, kPath, path, sizeof path);
    std::string p = path;
    const size_t slash = p.find_last_of('/');
    if (!p.empty() && p.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        p += extension;
    return p;
}

void init(UiWindow* dialog, State& s)
{
    // Stored first, since proc finds the state through the window and leaves messages unhandled
    // until it is there.
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(&s));
    Ui_CenterWindow(dialog);
    for (const int id : {kTabUnit, kPerfUnit, kSpacingUnit, kBorderUnit, kAngleLengthUnit})
        Ui_SetDlgItemText(dialog, id, Units_NameCurrent(s.w));
    fillList(dialog, s, 0);
}

// Draws straight onto the dialog, at the place of the hidden picture control. The device context
// is taken and released for each drawing.
void paintPreview(UiWindow* dialog, const State& s)
{
    UiRect area {};
    if (!Ui_GetCtlRect(dialog, kPreview, &area))
        return;
    GdiDC* dc = Gdi_GetDC(dialog);
    if (!dc)
        return;
    MillTabDlg_DrawPreview(s.w, dc, area, selected(dialog, s));
    Gdi_ReleaseDC(dialog, dc);
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, *reinterpret_cast<State*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<State*>(Ui_GetUserData(dialog));
    if (!s || s->busy)
        return 0;
    if (message == kWmPaint) {
        // The preview goes over the default painting.
        Ui_DefWindowProc(dialog, message, wParam, lParam);
        paintPreview(dialog, *s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // Has to come before the command tests: Enter arrives as a press of the default button, OK,
    // and would otherwise apply the edits and close the dialog.
    if (nct::enterKey(dialog, kTemplate, id))
        return 1;
    if (code == kEnKillFocus) {
        // A check's message box takes the focus away again: ignore what arrives meanwhile.
        s->busy = 1;
        commitField(dialog, *s, id);
        s->busy = 0;
        return 1;
    }
    MillTab* tab = selected(dialog, *s);
    if (id == kList && code == kLbnSelChange) {
        showTab(dialog, *s);
    } else if (id >= kBreak && id <= kPerforatedAngled && tab) {
        tab->style = id - kBreak + 1;
        // The new size is stored without writing its field, because showTab refreshes the fields
        // right after.
        if (MillTab_IsPerforated(tab))
            tab->tabSize = MillTab_ComputeLength(tab);
        showTab(dialog, *s);
    } else if ((id == kLeft || id == kRight) && tab) {
        tab->side = id == kRight ? 1 : 0;
        showTab(dialog, *s);
    } else if (id == kAdd) {
        addTab(dialog, *s);
    } else if (id == kDelete) {
        deleteTab(dialog, *s);
    } else if (id == kLoad) {
        const std::string path = pathWithExtension(dialog, ".tab");
        if (!path.empty()) {
            Cmd_RunOp(s->w, kOpLoad, 0, 0, 0, 0, 0, path.c_str());
            // The labels shown before may no longer match the working list, so the rows are built
            // anew.
            fillList(dialog, *s, 0);
        }
    } else if (id == kSave) {
        const std::string path = pathWithExtension(dialog, ".mtb");
        if (!path.empty()) {
            Cmd_RunOp(s->w, kOpSave, 0, 0, 0, 0, 0, path.c_str());
            Ui_MessageBoxFlags(s->w, nct::format(734, 6, path.c_str()).c_str(), nct::text(734, 2).c_str(), 64);
        }
    } else if (id == kOk || id == kIdOk) {
        // The differences are applied while the dialog is still open. A zero result ends it as
        // cancelled, and MillTabDlg_Run then neither regenerates nor redraws.
        Ui_EndDialog(dialog, MillTabDlg_Apply(s->w, s->working) ? kOk : kCancel);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
        return 1;
    }
    // A command can change the tab or the selection without causing a paint message, so the
    // preview is drawn directly. Saving changes neither.
    if (id != kSave)
        paintPreview(dialog, *s);
    return 1;
}

} // namespace

int MillTabDlg_Run(Workspace* w)
{
    // Without a workspace or a copy the dialog does not open, and the caller gets the same answer
    // as for Cancel.
    SList* working = w ? MillTab_CopyList(MillTab_List(w)) : nullptr;
    if (!working)
        return kCancel;
    State s {w, working};
    MillTabDlg_SetWorkingList(w, working);
    const UiResult r = Ui_DialogBoxParam(&kTemplate, nullptr, proc, reinterpret_cast<UiLParam>(&s));
    // The workspace must let go of the list before it is freed, or a later load or save operation
    // would use freed memory.
    MillTabDlg_SetWorkingList(w, nullptr);
    MillTab_FreeList(&working);
    if (r == kOk) {
        Nc_RegenerateAllLayers(w);
        App_Redraw(w);
    }
    return r == kOk ? kOk : kCancel;
}

// A width below 1 is drawn as 1, so a thin tool stays visible. The old pen goes back before the
// new one is deleted, as GDI does not allow deleting a selected pen; this also returns the null
// pen that the preview's ellipses need. Returns 0 when no pen could be made.
int MillTabDlg_DrawSegment(GdiDC* dc, GdiPoint a, GdiPoint b, int32_t width, uint32_t colour)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, width < 1 ? 1 : width, colour);
    if (!pen)
        return 0;
    GdiPen* old = Gdi_SelectPen(dc, pen);
    Gdi_MoveTo(dc, a.x, a.y, nullptr);
    Gdi_LineTo(dc, b.x, b.y);
    Gdi_SelectPen(dc, old);
    Gdi_DeletePen(pen);
    return 1;
}

// Paints in layers that cover each other: black ground, board, the red cut at tool width with its
// white centre line, angled legs, then holes. The drawing's coordinates have the middle of the tab
// at x = 0, the path on y = 0 and y pointing up. Without a tab or its extent the ground alone is
// drawn.
void MillTabDlg_DrawPreview(Workspace*, GdiDC* dc, const UiRect& area, const MillTab* tab)
{
    const int32_t areaW = area.right - area.left, areaH = area.bottom - area.top;
    if (!dc || areaW <= 0 || areaH <= 0)
        return;
    const GdiRect clip {area.left, area.top, area.right, area.bottom};
    Gdi_SetClipRect(dc, &clip);
    GdiBrush* black = Gdi_CreateSolidBrush(Gdi_Rgb(0, 0, 0));
    GdiBrush* old = Gdi_SelectBrush(dc, black);
    GdiPen* oldPen = Gdi_SelectPen(dc, Gdi_GetStockPen(kGdiNullPen));
    // With the null pen a rectangle loses a pixel at the right and bottom, which the + 1 makes up
    // for.
    Gdi_Rectangle(dc, area.left, area.top, area.right + 1, area.bottom + 1);
    Box box {};
    if (tab && MillTab_GetExtent(tab, tab->toolSize, &box) && tab->toolSize > 0) {
        const double w = double(box.xmax) - box.xmin, h = std::fmax(double(box.ymax) - box.ymin, 1.0);
        double worldW = 0, worldH = 0;
        // Wide tabs are fitted by width, others by height, with 1.6 times the extent in view; the
        // other dimension follows from the area's shape, so both axes share one scale. In an area
        // of 300 by 160 pixels, an extent of 3000 by 1000 gives worldW 4800 and worldH 2560, 16
        // units per pixel both ways.
        if (w / h > 1.5) {
            worldW = 1.6 * w;
            worldH = worldW * areaH / areaW;
        } else {
            worldH = 1.6 * h;
            worldW = worldH * areaW / areaH;
        }
        const double cx = (double(box.xmin) + box.xmax) / 2, cy = -(double(box.ymin) + box.ymax) / 2;
        // Puts (cx, cy) in the middle of the area and flips y, as pixel rows count downwards. At
        // 16 units per pixel, a point 160 units above cy lands 10 pixels above the middle.
        auto at = [&](double x, double y) {
            return GdiPoint {static_cast<int32_t>(std::lround(area.left + areaW / 2.0 + (x - cx) * areaW / worldW)),
                             static_cast<int32_t>(std::lround(area.top + areaH / 2.0 - (y - cy) * areaH / worldH))};
        };
        const double perPixel = worldW / areaW;
        // `s` is 1 for side 0 and -1 otherwise, and mirrors whatever lies off the path.
        const double r = tab->toolSize / 2, s = tab->side == 0 ? 1 : -1;
        const int32_t toolPixels = static_cast<int32_t>(tab->toolSize / perPixel);
        // The board on the tab's side of the path.
        GdiBrush* board = Gdi_CreateSolidBrush(Gdi_Rgb(25, 150, 50));
        Gdi_SelectBrush(dc, board);
        // The board begins where the cut ends, one tool radius from the path, and fills the area
        // from there to the top for side 0 or to the bottom for the other side.
        const GdiPoint edge = at(0, s * r);
        if (s > 0)
            Gdi_Rectangle(dc, area.left, area.top, area.right + 1, edge.y + 1);
        else
            Gdi_Rectangle(dc, area.left, edge.y, area.right + 1, area.bottom + 1);
        const uint32_t red = Gdi_Rgb(255, 0, 0), white = Gdi_Rgb(255, 255, 255);
        // The tool's centre stops one radius before the tab. With tool 1000 and tab 3000 the ends
        // are at -2000 and 2000, and the round cut ends at -1500 and 1500 leave 3000 standing.
        // `far` lies outside the view, and the clip rectangle trims the lines.
        const double x1 = -(r + tab->tabSize / 2), x2 = r + tab->tabSize / 2, far = cx + worldW;
        for (const auto& [from, to] : {std::pair {-far, x1}, std::pair {x2, far}}) {
            MillTabDlg_DrawSegment(dc, at(from, 0), at(to, 0), toolPixels, red);
            MillTabDlg_DrawSegment(dc, at(from, 0), at(to, 0), 1, white);
        }
        if (MillTab_IsAngled(tab)) {
            // The two legs mirror each other. For side 0 and 45 degrees the exit runs at -45
            // degrees and the entry at 225, both leaving the path away from the board; a negative
            // angle turns both towards the board.
            const double exitAngle = -s * tab->angle * M_PI / 180, entryAngle = s * (tab->angle + 180) * M_PI / 180;
            const GdiPoint exitEnd = at(x1 + tab->angleLength * std::cos(exitAngle), tab->angleLength * std::sin(exitAngle));
            const GdiPoint entryEnd = at(x2 + tab->angleLength * std::cos(entryAngle), tab->angleLength * std::sin(entryAngle));
            for (const auto& [a, b] : {std::pair {at(x1, 0), exitEnd}, std::pair {at(x2, 0), entryEnd}}) {
                MillTabDlg_DrawSegment(dc, a, b, toolPixels, red);
                MillTabDlg_DrawSegment(dc, a, b, 1, white);
            }
        }
        GdiBrush* holeBrush = Gdi_CreateSolidBrush(red);
        Gdi_SelectBrush(dc, holeBrush);
        // At least one pixel, so that small perforations still show.
        const int32_t holeRadius = std::max<int32_t>(1, static_cast<int32_t>(tab->perfSize / 2 / perPixel));
        for (const MillTabHole& hole : MillTabDlg_PreviewHoles(tab)) {
            const GdiPoint p = at(hole.x, hole.y);
            Gdi_Ellipse(dc, p.x - holeRadius, p.y - holeRadius, p.x + holeRadius + 1, p.y + holeRadius + 1);
        }
        // Selecting the black brush frees the other two from the device context before they are
        // deleted. Black itself goes in the same way, after the old brush is back.
        Gdi_SelectBrush(dc, black);
        Gdi_DeleteBrush(board);
        Gdi_DeleteBrush(holeBrush);
    }
    Gdi_SelectBrush(dc, old);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeleteBrush(black);
    Gdi_SetClipRect(dc, nullptr);
}

// Spreads the holes evenly between the two cut ends, in a row along the board side of the cut.
// Positions are hole centres in the preview's coordinates, cut to whole units. A tab without
// perforations gives an empty list.
std::vector<MillTabHole> MillTabDlg_PreviewHoles(const MillTab* tab)
{
    std::vector<MillTabHole> holes;
    if (!tab || !MillTab_IsPerforated(tab) || tab->perfCount <= 0)
        return holes;
    const double r = tab->toolSize / 2, p = tab->perfSize / 2, spacing = tab->spacing, border = tab->borderOffset;
    const double side = tab->side == 0 ? 1 : -1;
    const int n = tab->perfCount;
    // The row's distance from the path: the holes end `border` short of the cut's edge. With tool
    // 1000, hole 200 and border 50 this is 500 - 50 - 100 = 350, so they reach 450 of 500.
    const double q = side * (r - border - p);
    double span = tab->tabSize, y = q;
    // Legs that turn towards the board move the cut ends, so the holes go between the leg ends
    // instead. With tool 1000, tab 3000, angle -90 and length 400 the ends lie at (-2000, 400) and
    // (2000, 400): the span is 4000 - 1000 = 3000 and the row moves up by 400.
    if (MillTab_IsAngled(tab) && tab->angle < 0) {
        const double x1 = -(r + tab->tabSize / 2), x2 = r + tab->tabSize / 2;
        const double exitAngle = -side * tab->angle * M_PI / 180.0;
        const double entryAngle = side * (tab->angle + 180) * M_PI / 180.0;
        const double ex = x1 + tab->angleLength * std::cos(exitAngle), ey = tab->angleLength * std::sin(exitAngle);
        const double nx = x2 + tab->angleLength * std::cos(entryAngle), ny = tab->angleLength * std::sin(entryAngle);
        span = std::trunc(std::hypot(nx - ex, ny - ey) - tab->toolSize);
        y = std::trunc(q + ey);
    }
    // How far past the tip of a round cut end a point of the hole row lies when it is `radius`
    // from the end's centre. For p + r the hole just touches the cut. The fmax keeps the root from
    // a negative number when the row is farther out than the radius.
    auto reach = [q, r](double radius) { return std::sqrt(std::fmax(radius * radius - q * q, 0.0)) - r; };
    const double e = std::trunc(2 * reach(p + r));
    // n holes leave n + 1 gaps. With tool 1000, hole 200, border 400 (so q = 0), span 3000 and n =
    // 3, `e` is 200 and the gap is (3000 - 200 - 400) / 4 = 600. A span that is too short gives a
    // negative gap, and the holes overlap.
    const double gap = std::trunc((span - e - (n - 1) * double(tab->perfSize)) / (n + 1));
    // The first centre, counted from the middle of the span. With the same numbers and spacing 200
    // it is 600 + 300 - 1500 - 200 = -800; steps of 200 + 600 then give 0 and 800.
    double x = std::trunc(gap + std::trunc(reach(p + spacing + r)) - std::trunc(span / 2) - spacing);
    for (int i = 0; i < n; ++i, x += tab->perfSize + gap)
        holes.push_back(MillTabHole {static_cast<int32_t>(x), static_cast<int32_t>(y)});
    return holes;
}

void MillTabDlg_Templates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kTemplate);
}
