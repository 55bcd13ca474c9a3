// The drill and mill export command and its dialog EXPDRL_DLG.
#include "gerber/gbr_services.h"
#include "gerber/gbr_drill_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_export_names.h"
#include "gerber/gbr_machine_setup.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_writer.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgTypeNames = 645;

// The order of these numbers matters. checkedOf and the radio calls walk from a first to a last
// id, showDecimalGroups hides everything from kDigitsGroup to kNone, and the three row blocks lie
// 100 apart, so a dialog of more than 100 rows would make them overlap.
enum : int {
    kPathButton = 1000, kPathEdit = 1001, kApply = 1002, kSetAll = 1003, kSetup = 1004, kUseDecimals = 1005,
    kIncludeDrills = 1006, kFormatList = 1007, kToolingGroup = 1008, kToolingG93 = 1009, kToolingZero = 1010,
    kAbsolute = 1011, kIncremental = 1012, kDigitsGroup = 1013, kIntLabel = 1014, kIntDigits = 1015,
    kDecLabel = 1016, kDecDigits = 1017, kZerosGroup = 1018, kLeading = 1019, kTrailing = 1020, kNone = 1021,
    kUnitsGroup = 1022, kEnglish = 1023, kMetric = 1024, kScroll = 1025, kOk = 1026, kCancel = 1027,
    kModeGroup = 1028, kLayerLabel = 1029, kFileLabel = 1030,
    kRowCheck = 2001, kRowButton = 2101, kRowEdit = 2201,
};
constexpr int kPathLimit = 261;
constexpr int kModule = 384;
// In the copied list retype() gives these types by content: 21 for drills and mills together, 9
// for drills only, 10 for mills only, 4 for neither. A layer of the design is looked at only when
// its type is 21.
constexpr int kNcLayerType = 21, kDrillOnlyType = 9, kMillOnlyType = 10, kNoNcType = 4;
constexpr int kPanelEditor = 6;
constexpr int32_t kOpDrillOut = 10182, kOpMillOut = 10183, kOpDrillPcbOut = 11077, kOpMillPcbOut = 11078, kOpPlateDrillOut = 10600,
                  kOpSetType = 10187, kOpSetUnits = 10184, kOpSetDigits = 10188, kOpSetMode = 10186,
                  kOpSetZeros = 10185, kOpIncludeDrills = 10792;
constexpr int kFileTypeDrill = 1002, kFileTypeMill = 1003;
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items = {
        {kLayerLabel, UiCtlKind::Text, "Layer", 8, 6, 60, 18},
        {kFileLabel, UiCtlKind::Text, "File", 96, 6, 200, 18},
    };
    for (int r = 0; r < kDrlExpRows; ++r) {
        // Rows are 26 units apart below the headings: row 0 lies at 26, row 3 at 104. The scroll
        // bar height and the dialog height use the same step, so they must change together.
        const int y = 26 + r * 26;
        items.push_back({kRowButton + r, UiCtlKind::Button, "", 8, y, 50, 22, kUiDlgTabStop});
        items.push_back({kRowCheck + r, UiCtlKind::Check, "", 66, y, 22, 22, kUiDlgTabStop});
        items.push_back({kRowEdit + r, UiCtlKind::Edit, "", 94, y, 330, 22, kUiDlgTabStop, kPathLimit});
    }
    const int bottom = 26 + kDrlExpRows * 26;
    const std::vector<UiDlgItem> rest = {
        {kScroll, UiCtlKind::ScrollBar, "", 430, 26, 16, kDrlExpRows * 26 - 4, kUiDlgVertical},
        {kPathButton, UiCtlKind::Button, "Export Path", 8, bottom + 6, 100, 24, kUiDlgTabStop},
        {kPathEdit, UiCtlKind::Edit, "", 114, bottom + 7, 200, 22, kUiDlgTabStop, kPathLimit},
        {kApply, UiCtlKind::Button, "Apply", 320, bottom + 6, 60, 24, kUiDlgTabStop},
        {kSetAll, UiCtlKind::Button, "", 386, bottom + 6, 60, 24, kUiDlgTabStop},
        {kFormatList, UiCtlKind::ComboList, "", 460, 26, 150, 120, kUiDlgTabStop},
        {kSetup, UiCtlKind::Button, "Setup", 618, 25, 70, 24, kUiDlgTabStop},
        {kUseDecimals, UiCtlKind::Check, "Use Decimals", 460, 58, 140, 20, kUiDlgTabStop},
        {kIncludeDrills, UiCtlKind::Check, "Include Drill Hits", 460, 82, 160, 20, kUiDlgTabStop},
        {kUnitsGroup, UiCtlKind::Group, "Units", 460, 108, 110, 68},
        {kEnglish, UiCtlKind::Radio, "English", 470, 128, 90, 20, kGroupStart},
        {kMetric, UiCtlKind::Radio, "Metric", 470, 150, 90, 20},
        {kModeGroup, UiCtlKind::Group, "Coordinates", 578, 108, 110, 68},
        {kAbsolute, UiCtlKind::Radio, "Absolute", 588, 128, 94, 20, kGroupStart},
        {kIncremental, UiCtlKind::Radio, "Incremental", 588, 150, 94, 20},
        {kDigitsGroup, UiCtlKind::Group, "Digits", 460, 184, 228, 86},
        {kIntLabel, UiCtlKind::Text, "Integer", 470, 208, 90, 20},
        {kIntDigits, UiCtlKind::ComboList, "", 570, 204, 60, 120, kUiDlgTabStop},
        {kDecLabel, UiCtlKind::Text, "Decimal", 470, 238, 90, 20},
        {kDecDigits, UiCtlKind::ComboList, "", 570, 234, 60, 140, kUiDlgTabStop},
        {kZerosGroup, UiCtlKind::Group, "Zero suppression", 460, 278, 228, 92},
        {kLeading, UiCtlKind::Radio, "Leading", 470, 298, 120, 20, kGroupStart},
        {kTrailing, UiCtlKind::Radio, "Trailing", 470, 320, 120, 20},
        {kNone, UiCtlKind::Radio, "None", 470, 342, 120, 20},
        {kToolingGroup, UiCtlKind::Group, "Tooling Offset As", 460, 378, 228, 68},
        {kToolingG93, UiCtlKind::Radio, "G93 Coordinate", 470, 398, 200, 20, kGroupStart},
        {kToolingZero, UiCtlKind::Radio, "0,0 Point", 470, 420, 200, 20},
        {kOk, UiCtlKind::Button, "OK", 536, bottom + 6, 72, 24, kUiDlgTabStop},
        {kCancel, UiCtlKind::Button, "Cancel", 616, bottom + 6, 72, 24, kUiDlgTabStop},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
}

// Built at its first use: a start that shows no dialog makes none of its items.
const UiDlgTemplate& exportTemplate()
{
    // The template keeps a bare pointer into this vector. It is therefore static, is built before
    // the template, and must not be changed afterwards, since growth would move the items.
    static const std::vector<UiDlgItem> items = makeItems();
    static const UiDlgTemplate t {"EXPDRL_DLG", "Export Drill Data", 700, 26 + kDrlExpRows * 26 + 40, kOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

// The state of one export dialog. It lives on the stack of DrlExp_Command, and the window keeps
// its address as user data, so it must outlast the dialog. The pointers in layers belong to copy
// and end with it.
struct Run {
    Workspace* w = nullptr;
    int32_t command = 0;
    LayerList* copy = nullptr;
    std::vector<Layer*> layers; // the copy's layers in list order; the rows scroll over them
    int top = 0;
    bool inChooser = false; // a file dialog of ours is open: commands wait
    UiScrollList scroll {};
};

bool isMill(int32_t command) { return command == kGbrCmdExportMill; }
// The index into the machine arrays of the settings: 1 for drill data, 2 for mill data. A command
// that is not the mill export counts as drill, the plate drill export included.
int slotOf(int32_t command) { return isMill(command) ? 2 : 1; }
int kindOf(int32_t command) { return isMill(command) ? 2 : 1; }
int fileTypeOf(int32_t command) { return isMill(command) ? kFileTypeMill : kFileTypeDrill; }
// A missing message becomes an empty string, so callers can build strings from the result or print
// it without a test.
const char* text(int number)
{
    const char* t = Msg_GetText(kModule, number);
    return t ? t : "";
}
const char* kindWord(int32_t command) { return text(isMill(command) ? 2 : 3); }

// Walks the layer's NC elements until one of the wanted kind turns up. Paths, slots and circles
// count as milling; Nc_IsDrillType decides for drills. A null layer carries nothing.
bool carries(const Layer* layer, bool mill)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next) {
        const bool millType = e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcMillCircle;
        if (mill ? millType : Nc_IsDrillType(e->type) != 0)
            return true;
    }
    return false;
}

const Layer* firstCarrying(const Workspace* w, bool mill)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == kNcLayerType && carries(l, mill))
            return l;
    return nullptr;
}

// Says whether this command can export the copied layer: its content is mixed, or of the command's
// own kind. It relies on retype() having run, as the copies have the design's types until then.
bool offered(const Run* run, const Layer* copy)
{
    return copy->type == kNcLayerType || copy->type == (isMill(run->command) ? kMillOnlyType : kDrillOnlyType);
}

// The copy's NC layers take the type of what they carry.
void retype(const Workspace* w, Run* run)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->type != kNcLayerType)
            continue;
        Layer* c = Layer_Find(run->copy, l->number);
        if (!c)
            continue;
        // A layer with drills and mills keeps 21 and is offered by both commands. One with drills
        // only becomes 9, so the mill export shows its row disabled. One with neither becomes 4
        // and is offered by none.
        const bool drill = carries(l, false), mill = carries(l, true);
        c->type = drill && mill ? kNcLayerType : mill ? kMillOnlyType : drill ? kDrillOnlyType : kNoNcType;
    }
}

std::string defaultExtension(Workspace* w, int32_t command)
{
    const char* e = Model_Services().fileTypeExtension(w, fileTypeOf(command));
    std::string extension = e && e[0] ? e : (isMill(command) ? ".rou" : ".drl");
    // The leading dot is guaranteed here, so an extension stored as "drl" comes out as ".drl".
    // chooseRowFile depends on that when it skips the first character.
    if (extension[0] != '.')
        extension.insert(0, ".");
    return extension;
}

// A layer's file proposed: its own name without folder and extension, else the layer's name, with
// the kind's extension, in the export folder (never the input's folder, nor an input file).
void proposeFiles(Workspace* w, Run* run)
{
    std::vector<std::string> names, fallbacks;
    for (const Layer* c : run->layers) {
        // True for an empty name too: the run of blanks and the length are then both 0. A blank
        // name is passed on as "", which lets the layer's name be used instead.
        const bool blank = std::strspn(c->fileName, " \t") == std::strlen(c->fileName);
        names.emplace_back(blank ? "" : c->fileName);
        fallbacks.emplace_back(c->name);
    }
    const std::vector<std::string> files = Gbr_ProposeExportFiles(w, names, fallbacks, defaultExtension(w, run->command));
    for (size_t k = 0; k < files.size() && k < run->layers.size(); ++k)
        Layer_SetFileName(run->layers[k], files[k].c_str());
}

int selectionOf(UiWindow* d, int id) { return static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)); }

// Gives the position of the checked button within its group, counted from 0: with Metric checked,
// kEnglish to kMetric gives 1. When none is checked it gives -1, which runIfChanged takes as
// "leave the setting".
int checkedOf(UiWindow* d, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (Ui_IsDlgButtonChecked(d, id))
            return id - first;
    return -1;
}

void fillList(UiWindow* d, int id, int first, int count)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    for (int i = 0; i < count; ++i)
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgTypeNames, first + i)));
}

// One output format as the settings store it. The type runs from 5 to 7 for list positions 0 to 2;
// units are 0 English, 1 metric; mode is 0 absolute, 1 incremental; zeros are 0 leading, 1
// trailing, 2 none.
struct Format {
    int32_t type, units, mode, zeros, intDigits, decDigits, decimals;
};

void showFormat(UiWindow* d, const Format& f)
{
    // Stored values are clamped so that a setting outside the lists still selects an entry: type 6
    // selects position 1, and type 9 would select 2. Integer digits start at 1, so 3 digits are
    // position 2; decimal digits start at 0 and are their own position.
    Ui_SendDlgItem(d, kFormatList, kCbSetCurSel, static_cast<UiWParam>(std::clamp(f.type - 5, 0, 2)), 0);
    Ui_CheckRadioButton(d, kEnglish, kMetric, f.units == 1 ? kMetric : kEnglish);
    Ui_CheckRadioButton(d, kAbsolute, kIncremental, f.mode == 1 ? kIncremental : kAbsolute);
    Ui_CheckRadioButton(d, kLeading, kNone, kLeading + std::clamp(f.zeros, 0, 2));
    Ui_SendDlgItem(d, kIntDigits, kCbSetCurSel, static_cast<UiWParam>(std::clamp(f.intDigits, 1, 5) - 1), 0);
    Ui_SendDlgItem(d, kDecDigits, kCbSetCurSel, static_cast<UiWParam>(std::clamp(f.decDigits, 0, 6)), 0);
    Ui_CheckDlgButton(d, kUseDecimals, f.decimals != 0);
}

// Returns the setting itself, not a copy, so a caller that assigns through it changes the
// workspace.
int32_t& decimalsOf(WsSettings* s, int32_t command)
{
    return isMill(command) ? s->exportTools[0].millTool : s->exportTools[0].drillTool;
}

// The values are copied, so the result keeps the state from before any later change of the
// settings; applyOk compares against it for that reason.
Format slotFormat(const Run* run)
{
    WsSettings* s = run->w->settings;
    const int slot = slotOf(run->command);
    return Format {s->machineType[slot],      s->machineUnit[slot],      s->machineMode[slot], s->machineZeros[slot],
                   s->machineIntDigits[slot], s->machineDecDigits[slot], decimalsOf(s, run->command)};
}

// "Use Decimals" writes the numbers with their point: the digit counts and the zeros say nothing.
void showDecimalGroups(UiWindow* d)
{
    const bool shown = !Ui_IsDlgButtonChecked(d, kUseDecimals);
    for (int id = kDigitsGroup; id <= kNone; ++id)
        Ui_ShowDlgItem(d, id, shown);
}

// Reads the format list, so it must run after the list's selection is set. The group shows for
// position 0 only, and can be used only when the design has a tooling origin for this kind of
// output.
void setTooling(UiWindow* d, const Run* run)
{
    const bool excellon = selectionOf(d, kFormatList) == 0;
    for (int id : {kToolingGroup, kToolingG93, kToolingZero})
        Ui_ShowDlgItem(d, id, excellon);
    int32_t x = 0, y = 0;
    const bool offset = NcExport_ToolingOrigin(run->w, kindOf(run->command), &x, &y) != 0;
    for (int id : {kToolingGroup, kToolingG93, kToolingZero})
        Ui_EnableDlgItem(d, id, offset);
    // With no offset both buttons are cleared, which applyOk reads as "no choice made". With an
    // offset a choice already on screen is kept, and the stored one is used only when neither
    // button is checked.
    if (!offset) {
        Ui_CheckDlgButton(d, kToolingG93, 0);
        Ui_CheckDlgButton(d, kToolingZero, 0);
    } else if (checkedOf(d, kToolingG93, kToolingZero) < 0) {
        Ui_CheckRadioButton(d, kToolingG93, kToolingZero,
                            run->w->settings->excellonOffset[isMill(run->command) ? 1 : 0] == 1 ? kToolingZero
                                                                                                 : kToolingG93);
    }
}

// Turns a visible row into its layer: with top at 5, row 2 is the eighth layer, index 7. Rows past
// the end of the list give null, and callers must expect that.
Layer* layerAt(Run* run, int row)
{
    const size_t n = static_cast<size_t>(run->top + row);
    return n < run->layers.size() ? run->layers[n] : nullptr;
}

// Fills each row again from the copied layers, so a changed name or check must be stored in its
// layer before this runs. Layer numbers count from 0 inside and from 1 on screen. Rows without a
// layer are emptied and disabled.
void showRows(UiWindow* d, Run* run)
{
    for (int r = 0; r < kDrlExpRows; ++r) {
        const Layer* c = layerAt(run, r);
        char number[16] = "";
        if (c)
            std::snprintf(number, sizeof number, "%d", c->number + 1);
        Ui_SetDlgItemText(d, kRowButton + r, number);
        Ui_SetDlgItemText(d, kRowEdit + r, c ? c->fileName : "");
        Ui_CheckDlgButton(d, kRowCheck + r, c && c->selected == 1);
        const bool enabled = c && offered(run, c);
        for (int id : {kRowButton + r, kRowCheck + r, kRowEdit + r})
            Ui_EnableDlgItem(d, id, enabled);
    }
}

// Refreshes the checks only, which leaves the text in the row edits and its selection as they are.
void showChecks(UiWindow* d, Run* run)
{
    for (int r = 0; r < kDrlExpRows; ++r) {
        const Layer* c = layerAt(run, r);
        Ui_CheckDlgButton(d, kRowCheck + r, c && c->selected == 1);
    }
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (auto* run = reinterpret_cast<Run*>(Ui_GetUserData(d))) {
        run->top = position;
        showRows(d, run);
    }
}

// True when the next press of the button selects all, false when it clears all. The flag is kept
// in the workspace, so the next dialog goes on from where this one stopped.
bool& setAllSelects(Run* run) { return Gbr_WorkspaceOf(run->w)->drillExportSetAllSelects; }

void initDialog(UiWindow* d, Run* run)
{
    // Set before anything else, since scrolled() and dialogProc find the run through it and do
    // nothing while it is null.
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(run));
    Ui_CenterWindow(d);
    const std::string title = std::string(text(1)) + " " + kindWord(run->command);
    Ui_SetWindowText(d, title.c_str());
    Ui_SetDlgItemText(d, kPathEdit, Gbr_ExportFolder(run->w).c_str());
    Ui_ShowDlgItem(d, kIncludeDrills, isMill(run->command));
    Ui_CheckDlgButton(d, kIncludeDrills, run->w->settings->includeDrills != 0);
    Ui_SetDlgItemText(d, kSetAll, text(setAllSelects(run) ? 13 : 14));
    fillList(d, kFormatList, 110, 3);
    fillList(d, kIntDigits, 221, 5);
    fillList(d, kDecDigits, 320, 7);
    // The order counts: the two calls after this one read the decimals check and the format list
    // that showFormat sets.
    showFormat(d, slotFormat(run));
    showDecimalGroups(d);
    setTooling(d, run);
    Ui_ScrollCreate(&run->scroll, d, kScroll, kSbCtl, 0, kDrlExpRows, static_cast<int>(run->layers.size()), nullptr,
                    scrolled);
    showRows(d, run);
    // The focus goes to the first row on screen whose layer this command can export. The list is
    // not scrolled to find one, so the focus stays put when all such layers lie further down.
    const int ownType = isMill(run->command) ? kMillOnlyType : kDrillOnlyType;
    for (int r = 0; r < kDrlExpRows; ++r)
        if (const Layer* c = layerAt(run, r); c && (c->type == kNcLayerType || c->type == ownType)) {
            Ui_SetFocus(Ui_GetDlgItem(d, kRowButton + r));
            break;
        }
}

// A format chosen that is not the slot's own starts from that format's usual numbers.
void formatChosen(UiWindow* d, Run* run)
{
    // Going back to the stored format brings back the stored numbers, so trying another entry in
    // the list loses nothing.
    const int position = selectionOf(d, kFormatList);
    const Format stored = slotFormat(run);
    if (position + 5 == stored.type) {
        showFormat(d, stored);
    } else {
        // The usual numbers by position: 0 is English, trailing zeros, 2.4 digits; 1 is metric,
        // leading, 3.2; 2 is metric, leading, 3.3 with decimals written. All three use absolute
        // coordinates.
        Format f {position + 5, 0, 0, 1, 2, 4, 0};
        if (position == 1)
            f = Format {6, 1, 0, 0, 3, 2, 0};
        else if (position == 2)
            f = Format {7, 1, 0, 0, 3, 3, 1};
        showFormat(d, f);
        if (position == 0)
            Ui_CheckRadioButton(d, kToolingG93, kToolingZero, kToolingG93);
    }
    // Runs after the G93 button was set above, so that the button is cleared again when the design
    // has no tooling offset.
    setTooling(d, run);
    showDecimalGroups(d);
}

void setDigits(UiWindow* d, int intDigits, int decDigits)
{
    Ui_SendDlgItem(d, kIntDigits, kCbSetCurSel, static_cast<UiWParam>(intDigits - 1), 0);
    Ui_SendDlgItem(d, kDecDigits, kCbSetCurSel, static_cast<UiWParam>(decDigits), 0);
}

void runSetup(UiWindow* d, Run* run)
{
    WsSettings* s = run->w->settings;
    const int slot = slotOf(run->command);
    // The slot holds the format chosen on screen only while the setup dialog runs, then gets its
    // old type back. The type thus changes for good only through OK. A return added between the
    // two assignments would leave the borrowed type in the settings.
    const int32_t kept = s->machineType[slot];
    s->machineType[slot] = selectionOf(d, kFormatList) + 5;
    if (isMill(run->command))
        Gbr_SetupRouterDialog(run->w, d);
    else
        Gbr_SetupDrillDialog(run->w, d);
    s->machineType[slot] = kept;
    showDecimalGroups(d);
    setTooling(d, run);
}

// Moves the offered layers' files to the folder in the edit and keeps their names. With "out", a
// file "old/top.drl" becomes "out/top.drl". An empty folder leaves the bare name. Layers scrolled
// out of sight are changed too.
void applyFolder(UiWindow* d, Run* run)
{
    char folder[kPathLimit + 1] = "";
    Ui_GetDlgItemText(d, kPathEdit, folder, sizeof folder);
    std::string base = folder;
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        base += '/';
    for (Layer* c : run->layers) {
        if (!offered(run, c))
            continue;
        // Ends just behind the last slash or backslash; a name with neither is taken whole.
        const char* name = c->fileName;
        for (const char* p = c->fileName; *p; ++p)
            if (*p == '/' || *p == '\\')
                name = p + 1;
        // The new path is put together in a string of its own before the call, since name points
        // into the very field that is being replaced.
        Layer_SetFileName(c, (base + name).c_str());
    }
    showRows(d, run);
}

// Acts on all offered layers, not only the visible rows, then turns the flag over and changes the
// caption, so that the next press does the opposite.
void setAll(UiWindow* d, Run* run)
{
    bool& selects = setAllSelects(run);
    for (Layer* c : run->layers)
        if (offered(run, c))
            c->selected = selects ? 1 : 0;
    selects = !selects;
    Ui_SetDlgItemText(d, kSetAll, text(selects ? 13 : 14));
    showChecks(d, run);
}

void chooseFolder(UiWindow* d)
{
    char folder[kPathLimit + 1] = "";
    Ui_GetDlgItemText(d, kPathEdit, folder, 80);
    // A cancelled choice leaves the edit alone. A chosen folder only fills it: file names change
    // when Apply is pressed.
    if (Ui_ChooseFolderSimple(d, folder) && folder[0])
        Ui_SetDlgItemText(d, kPathEdit, folder);
}

void chooseRowFile(UiWindow* d, Run* run, int row)
{
    Layer* c = layerAt(run, row);
    if (!c)
        return;
    const std::string extension = defaultExtension(run->w, run->command);
    UiFileRequest request;
    // DrlExp_Command asks about existing files itself when it writes them, so the chooser is
    // opened in the mode without that question.
    request.mode = kUiFileSaveNoAsk;
    // Skips the dot that defaultExtension put in front. The pointer leads into extension, which
    // therefore has to live until the chooser returns.
    request.extensions = extension.c_str() + 1;
    char chosen[kPathLimit] = "";
    // While this is set dialogProc ignores commands, so no button or focus message can act on the
    // rows under the open chooser. It must be cleared on each way out, hence directly after the
    // call.
    run->inChooser = true;
    const int ok = Ui_ChooseFile(d, request, chosen, sizeof chosen);
    run->inChooser = false;
    if (!ok || !chosen[0])
        return;
    Ui_SetDlgItemText(d, kRowEdit + row, chosen);
    Ui_SendDlgItem(d, kRowEdit + row, kEmSetSel, 0, static_cast<UiLParam>(-1));
    Layer_SetFileName(c, chosen);
    // Choosing a file also ticks its layer for export; only the checks are redrawn, as the edit
    // has its new text already.
    c->selected = 1;
    showChecks(d, run);
}

// A metric output of two integer digits holds no coordinate beyond 99.99 mm.
bool rangeRefused(UiWindow* d, Run* run)
{
    // Only metric output with one or two integer digits is checked. The list counts from 0, so
    // position 1 means two digits.
    if (!Ui_IsDlgButtonChecked(d, kMetric) || selectionOf(d, kIntDigits) + 1 > 2)
        return false;
    Box box {};
    if (!Ext_OfDesign(run->w, &box) || box.xmin > box.xmax)
        return false;
    // The limit is a little below what two digits hold: a design that reaches 99.5 mm already
    // brings up the question. OK goes on regardless, Cancel refuses.
    const int32_t limit = Units_FromUser(99.0, kUnitsMm);
    // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const bool beyond = std::max({std::abs(int64_t {box.xmin}), std::abs(int64_t {box.xmax}),
                                  std::abs(int64_t {box.ymin}), std::abs(int64_t {box.ymax})}) > limit;
    return beyond && Ui_MessageBoxFlags(run->w, text(4), text(5), kMbOkCancel | kMbIconExclamation) == kIdCancel;
}

// Runs the settings command only for a real change. A negative value means that no button was
// checked, and the stored setting then stays.
void runIfChanged(Workspace* w, int32_t op, int slot, int now, int32_t stored)
{
    if (now >= 0 && now != stored)
        Cmd_RunOp(w, op, slot, now, 0, 0, 0, nullptr);
}

// Carries the dialog's answers over to the design: ticks and file names straight into the layers,
// format settings through commands, and each of those only when it differs from the stored value.
// The controls are read here, so the dialog must still be open.
void applyOk(UiWindow* d, Run* run)
{
    Workspace* w = run->w;
    WsSettings* s = w->settings;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (const Layer* c = Layer_Find(run->copy, l->number)) {
            // Each tick is copied, cleared ones included, so an earlier selection does not linger.
            // A file name is copied only for a ticked layer; names merely proposed for the others
            // are dropped with the copy.
            l->selected = c->selected;
            if (c->selected == 1)
                Layer_SetFileName(l, c->fileName);
        }
    if (isMill(run->command)) {
        const int include = Ui_IsDlgButtonChecked(d, kIncludeDrills) ? 1 : 0;
        if (include != s->includeDrills)
            Cmd_RunOp(w, kOpIncludeDrills, include, 0, 0, 0, 0, nullptr);
    }
    const int slot = slotOf(run->command);
    // Taken before the first command runs, so each comparison below is with the settings as they
    // were when OK was pressed.
    const Format stored = slotFormat(run);
    runIfChanged(w, kOpSetType, slot, selectionOf(d, kFormatList) + 5, stored.type);
    runIfChanged(w, kOpSetUnits, slot, checkedOf(d, kEnglish, kMetric), stored.units);
    const int intDigits = selectionOf(d, kIntDigits) + 1, decDigits = selectionOf(d, kDecDigits);
    // Both counts go in one command even when only one changed. An empty selection is -1, which
    // makes the integer digits 0 and the decimal digits -1, and either one skips the command.
    if (intDigits >= 1 && decDigits >= 0 && (intDigits != stored.intDigits || decDigits != stored.decDigits))
        Cmd_RunOp(w, kOpSetDigits, slot, intDigits, decDigits, 0, 0, nullptr);
    runIfChanged(w, kOpSetMode, slot, checkedOf(d, kAbsolute, kIncremental), stored.mode);
    runIfChanged(w, kOpSetZeros, slot, checkedOf(d, kLeading, kNone), stored.zeros);
    const int decimals = Ui_IsDlgButtonChecked(d, kUseDecimals) ? 1 : 0;
    if (decimals != stored.decimals)
        Cmd_RunOp(w, isMill(run->command) ? 10790 : 10789, decimals, 0, 0, 0, 0, nullptr);
    // Without a tooling offset neither form is chosen: the stored form stays.
    const int tooling = Ui_IsDlgButtonChecked(d, kToolingG93) ? 0 : 1;
    // The sum tells whether one of the two buttons is checked at all. Without that test, two
    // cleared buttons would give tooling 1 and look like a choice of the 0,0 point.
    if (Ui_IsDlgButtonChecked(d, kToolingG93) + Ui_IsDlgButtonChecked(d, kToolingZero) > 0 &&
        tooling != s->excellonOffset[isMill(run->command) ? 1 : 0])
        Cmd_RunOp(w, isMill(run->command) ? 11188 : 11187, tooling, 0, 0, 0, 0, nullptr);
}

// Stores a row's text in its layer. An emptied edit keeps the former name, so a layer cannot lose
// its file name this way, and a row without a layer is ignored.
void editLeft(UiWindow* d, Run* run, int row)
{
    Layer* c = layerAt(run, row);
    char path[kPathLimit + 1] = "";
    Ui_GetDlgItemText(d, kRowEdit + row, path, sizeof path);
    if (c && path[0])
        Layer_SetFileName(c, path);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The first use of the run: its address comes with this message and initDialog stores it in
    // the window. Messages that arrive earlier find no run and are left to the default handling.
    if (message == kWmInitDialog) {
        initDialog(d, reinterpret_cast<Run*>(lParam));
        return 1;
    }
    auto* run = reinterpret_cast<Run*>(Ui_GetUserData(d));
    if (!run)
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&run->scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message == kWmMouseWheel) {
        // The wheel over the rows scrolls them as over the scroll bar: the NC layers of a large
        // job lie below the first sixteen rows.
        Ui_SendMessage(Ui_GetDlgItem(d, kScroll), message, wParam, lParam);
        return 1;
    }
    if (message != kWmCommand || run->inChooser)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const int code = static_cast<int>(Ui_ParamHigh(wParam));
    if (id == kPathButton) {
        chooseFolder(d);
    } else if (id == kApply) {
        applyFolder(d, run);
    } else if (id == kSetAll) {
        setAll(d, run);
    } else if (id == kSetup) {
        runSetup(d, run);
    } else if (id == kUseDecimals) {
        showDecimalGroups(d);
    } else if (id == kFormatList) {
        if (code == kCbnSelChange)
            formatChosen(d, run);
    } else if (id == kEnglish || id == kMetric) {
        Ui_CheckRadioButton(d, kEnglish, kMetric, id);
        // Changing the units also sets the usual digits, replacing any chosen before: 3.3 for
        // metric, 2.4 for English.
        setDigits(d, id == kMetric ? 3 : 2, id == kMetric ? 3 : 4);
    } else if (id == kAbsolute || id == kIncremental) {
        Ui_CheckRadioButton(d, kAbsolute, kIncremental, id);
    } else if (id >= kLeading && id <= kNone) {
        Ui_CheckRadioButton(d, kLeading, kNone, id);
    } else if (id == kToolingG93 || id == kToolingZero) {
        Ui_CheckRadioButton(d, kToolingG93, kToolingZero, id);
    } else if (id >= kRowCheck && id < kRowCheck + kDrlExpRows) {
        // The click turned the check over: the layer follows it.
        if (Layer* c = layerAt(run, id - kRowCheck))
            c->selected = Ui_IsDlgButtonChecked(d, id) ? 1 : 0;
        // Draws the checks from the layers again, so a click on a row without a layer does not
        // stay visible.
        showChecks(d, run);
    } else if (id >= kRowButton && id < kRowButton + kDrlExpRows) {
        chooseRowFile(d, run, id - kRowButton);
    } else if (id >= kRowEdit && id < kRowEdit + kDrlExpRows) {
        // The name is stored when the edit loses the focus, not at each key, so a half-typed path
        // never reaches the layer.
        if (code == static_cast<int>(kEnKillFocus))
            editLeft(d, run, id - kRowEdit);
    } else if (id == kOk) {
        for (int r = 0; r < kDrlExpRows; ++r)
            editLeft(d, run, r); // the edit holding the focus has not lost it yet
        // Asked before anything is applied: a refusal leaves the dialog open and the design's
        // layers and settings unchanged.
        if (rangeRefused(d, run))
            return 1;
        applyOk(d, run);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    // Enter (kIdOk) closes nothing: the export runs from OK only.
    return 1;
}

// Picks the operation that writes the file. Plate drills have their own; otherwise the editor mode
// decides between the panel and the board form, each for drills or mills. Elsewhere in the dialog
// plate drills are handled as drills.
int32_t exportOpOf(const Workspace* w, int32_t command)
{
    if (command == kGbrCmdExportPlateDrills)
        return kOpPlateDrillOut;
    const bool panel = w->editorMode == kPanelEditor || Nc_IsPanelNcMode(w);
    if (isMill(command))
        return panel ? kOpMillOut : kOpMillPcbOut;
    return panel ? kOpDrillOut : kOpDrillPcbOut;
}

UiWindow* mainOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

std::string writtenText(int files, const std::string& folder)
{
    char said[kPathMax + 128];
    // The catalog text is used as the format, so message 16 must take a number and then a string,
    // in that order. Text too long for the buffer is cut.
    std::snprintf(said, sizeof said, text(16), files, folder.c_str());
    return said;
}

int32_t exportCommand(Workspace* w, int32_t command, int32_t, const CmdRoute&)
{
    DrlExp_Command(w, command);
    return 0;
}

} // namespace

// Runs the whole export: dialog on a copy of the layer list, then one file per ticked layer.
// Returns 0 when there are no settings, nothing to export or no copy, or when the writing is
// broken off. A cancelled dialog, or OK with nothing ticked, returns 1.
int32_t DrlExp_Command(Workspace* w, int32_t command)
{
    if (!w || !w->settings)
        return 0;
    const bool mill = isMill(command);
    if (!firstCarrying(w, mill)) {
        Ui_WarningBox(w, text(mill ? 12 : 11), " ");
        return 0;
    }
    Run run;
    run.w = w;
    run.command = command;
    // The dialog changes ticks, types and names in this copy, so Cancel only has to throw it away.
    run.copy = Layer_CopyList(w->layers);
    if (!run.copy) {
        Ui_WarningBox(w, Msg_GetPrompt(7), text(mill ? 8 : 7));
        return 0;
    }
    // Every tick starts cleared, whatever the design had selected. This loop also fills
    // run.layers, which proposeFiles and the rows need.
    for (Layer* c = run.copy->head; c; c = c->next) {
        c->selected = 0;
        run.layers.push_back(c);
    }
    retype(w, &run);
    proposeFiles(w, &run);
    const UiResult answer =
        Ui_DialogBoxParam(&exportTemplate(), mainOf(w), dialogProc, reinterpret_cast<UiLParam>(&run));
    Ui_ScrollFreeAll(&run.scroll);
    int32_t result = 1;
    if (answer == 1) {
        bool overwriteAll = false;
        const int32_t op = exportOpOf(w, command);
        int written = 0, ticked = 0;
        std::string lastFolder;
        // Goes through the design's own layers, not the copy: applyOk has put the ticks and names
        // there by now.
        for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
            if (l->selected != 1)
                continue;
            // Counted before any question, so that cancelling at the first file is not mistaken
            // for a dialog with nothing ticked.
            ++ticked;
            const std::string path = l->fileName;
            // Once All is answered the flag stays set, because this branch is no longer entered.
            // Of three existing files, answering All at the first one means no question for the
            // other two.
            if (!overwriteAll && Path_Exists(path.c_str())) {
                const int overwrite = Gbr_AskOverwrite(w, path.c_str());
                if (overwrite == kGbrOverwriteCancel) {
                    result = 0;
                    // Leaves the loop, not the function, since the copied list must still be
                    // released below. Files written before this point remain.
                    break;
                }
                overwriteAll = overwrite == kGbrOverwriteAll;
            } else if (!Path_CanCreate(path.c_str())) {
                Gbr_ShowCannotOpen(w, path.c_str());
                result = 0;
                break;
            }
            Meter_ShowNotice(w, text(10), l->number + 1, path.c_str());
            Gbr_NoteExportFolder(w, path.c_str());
            // Only an operation that returns something other than 0 counts as written; a failed
            // one does not stop the layers after it.
            written += Cmd_RunOp(w, op, l->number, 0, 0, 0, 0, path.c_str()) != 0 ? 1 : 0;
            Meter_HideNotice(w);
            // The status text names one folder. When the files go to several, it is that of the
            // last layer handled.
            lastFolder = Gbr_FolderShown(path);
        }
        // OK with nothing ticked says so in a box; an export that ran says on the status line
        // what it wrote and where.
        if (ticked == 0)
            Ui_WarningBox(w, text(15), text(mill ? 8 : 7));
        else if (result == 1 && written > 0)
            Gbr_Services().showStatusText(w, writtenText(written, lastFolder).c_str());
    }
    // The layers go first, then the list header that leads to them. After this the pointers in
    // run.layers are dead, so nothing may use the run any more.
    Layer_DeleteAll(w, run.copy);
    Layer_FreeListHeader(run.copy);
    return result;
}

const UiDlgTemplate* DrlExp_Template() { return &exportTemplate(); }

void DrlExp_Register()
{
    // Both commands share one handler, which passes the command number on; that number alone
    // decides between drill and mill output.
    Cmd_RegisterImmediate(kGbrCmdExportDrill, exportCommand);
    Cmd_RegisterImmediate(kGbrCmdExportMill, exportCommand);
}
