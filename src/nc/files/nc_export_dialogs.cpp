// The Header Options, Tools Options and Data Options dialogs of the NC export, and the operations
// that store the header, tool description and trailer file names and the origin offsets.
#include "nc/files/nc_export_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "nc/files/nc_writer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Message block of the three dialogs. The window titles come in drill/mill pairs picked by adding
// the output index: 12 + index for Data, 16 + index for Header, 26 + index for Tools. With index 1
// the Header title is message 17.
constexpr int kMsgNcOptions = 623;
// Compared with OptionsRun::format. Controls for commands tied to this format are hidden or
// disabled when the output uses another one.
constexpr int kExcellon = 5;
constexpr int32_t kOpSaveDefaults = 10191;
// Each two-element array of operation numbers is indexed by output, 0 drill and 1 mill. The
// handlers further down tell the outputs apart by these same elements, so the order inside a pair
// must not change.
constexpr int32_t kOpHeaderFile[2] = {10210, 10211};
constexpr int32_t kOpToolFile[2] = {10456, 10457};
constexpr int32_t kOpGenerateHeader[2] = {10460, 10461};
constexpr int32_t kOpGenerateTools[2] = {10458, 10459};
constexpr int32_t kOpDetect[2] = {10779, 10780};
constexpr int32_t kOpAtc[2] = {10781, 10782};
constexpr int32_t kOpVersion[2] = {10914, 10915};
constexpr int32_t kOpPlunge[2] = {10783, 10784};
constexpr int32_t kOpRetract[2] = {10785, 10786};
constexpr int32_t kOpSpindle[2] = {10787, 10788};
// A single number, not a pair: applyTools runs it for the drill output only.
constexpr int32_t kOpMaxHits = 10793;
constexpr int32_t kOpTrailerFile[2] = {10454, 10455};
// Here the drill number is the higher one, so a mill operation cannot be found by adding the index
// to the drill operation.
constexpr int32_t kOpOriginOn[2] = {10475, 10473};
constexpr int32_t kOpOriginOff[2] = {10476, 10474};
// One operation serves both outputs. The machine slot is its first argument and the new value its
// second.
constexpr int32_t kOpExportModal = 10319;
constexpr int32_t kOpT00[2] = {10916, 10917};
// The tool fields of the settings: 1 DETECT,ON, 2 ATC,ON, 3 plunge, 4 retract, 5 spindle, 6 hits.
constexpr int kFieldDetect = 1, kFieldAtc = 2, kFieldPlunge = 3, kFieldRetract = 4, kFieldSpindle = 5,
              kFieldMaxHits = 6;

// One dialog procedure serves all three dialogs and tests some ids without asking which dialog is
// open, so an id must not be reused in another template with a different meaning. The kPass ids
// must stay consecutive, because optionsProc treats everything from kPassAll to kPassBySize as one
// radio group.
enum : int {
    kIncludeHeader = 2304,
    kGenerateHeader = 2305,
    kIncludeTools = 2306,
    kGenerateTools = 2307,
    kHeaderName = 2309,
    kToolName = 2310,
    kHeaderBrowse = 2312,
    kToolBrowse = 2313,
    kVersion = 2316,
    kPassAll = 3000,
    kPassByNumber = 3001,
    kPassBySize = 3002,
    kDetect = 3100,
    kAtc = 3101,
    kPlunge = 3200,
    kRetract = 3201,
    kSpindle = 3202,
    kMaxHits = 3203,
    kNonModal = 2302,
    kModal = 2303,
    kUseOrigin = 2406,
    kOriginX = 2407,
    kOriginY = 2408,
    kOriginUnit = 2409,
    kOriginNote = 2413,
    kInsertT00 = 2414,
};
// Starts a radio group. The group runs until the next item that has kUiDlgGroup, which is why the
// first control after the last radio of a group carries that flag too.
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;

// Labels that are never addressed have id 0. A text that the code fills in or hides needs an id of
// its own.
const UiDlgItem kHeaderItems[] = {
    {kIncludeHeader, UiCtlKind::Radio, "Include Header File", 10, 10, 200, 20, kGroupStart},
    {kGenerateHeader, UiCtlKind::Radio, "Generate header", 10, 34, 200, 20},
    {kHeaderName, UiCtlKind::Edit, "", 10, 62, 260, 20, kUiDlgTabStop | kUiDlgGroup, 261},
    {kHeaderBrowse, UiCtlKind::Button, "Header File", 276, 60, 90, 24, kUiDlgTabStop},
    {kDetect, UiCtlKind::Check, "DETECT,ON", 10, 96, 120, 20, kUiDlgTabStop},
    {kAtc, UiCtlKind::Check, "ATC,ON", 140, 96, 100, 20, kUiDlgTabStop},
    {0, UiCtlKind::Text, "VER,", 250, 98, 36, 18},
    {kVersion, UiCtlKind::ComboList, "", 290, 96, 60, 160, kUiDlgTabStop},
    {kIdOk, UiCtlKind::Button, "OK", 90, 134, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 200, 134, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kHeaderTemplate{"DRLHDR_DLG", "Header Options", 376, 170, kIdOk, kHeaderItems,
                                    static_cast<int>(sizeof kHeaderItems / sizeof kHeaderItems[0])};

// Holds two radio groups: Include/Generate ends at the name field and the pass choice ends at
// Plunge Speed. Without the group flags on those two items the five radios would not be separated.
const UiDlgItem kToolsItems[] = {
    {kIncludeTools, UiCtlKind::Radio, "Include Tool Description File", 10, 10, 240, 20, kGroupStart},
    {kGenerateTools, UiCtlKind::Radio, "Generate Tool Descriptions", 10, 34, 240, 20},
    {kToolName, UiCtlKind::Edit, "", 10, 62, 260, 20, kUiDlgTabStop | kUiDlgGroup, 261},
    {kToolBrowse, UiCtlKind::Button, "Tool Description File", 276, 60, 130, 24, kUiDlgTabStop},
    {kPassAll, UiCtlKind::Radio, "All tool definitions", 10, 92, 240, 20, kGroupStart},
    {kPassByNumber, UiCtlKind::Radio, "Used tools by tool number", 10, 114, 240, 20},
    {kPassBySize, UiCtlKind::Radio, "Used tools by tool size", 10, 136, 240, 20},
    {kPlunge, UiCtlKind::Check, "Plunge Speed", 260, 92, 140, 20, kUiDlgTabStop | kUiDlgGroup},
    {kRetract, UiCtlKind::Check, "Retract Speed", 260, 114, 140, 20, kUiDlgTabStop},
    {kSpindle, UiCtlKind::Check, "Spindle Speed", 260, 136, 140, 20, kUiDlgTabStop},
    {kMaxHits, UiCtlKind::Check, "Maximum Hits", 260, 158, 140, 20, kUiDlgTabStop},
    {kIdOk, UiCtlKind::Button, "OK", 110, 192, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 220, 192, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kToolsTemplate{"DRLTOOLS_DLG", "Tools Options", 416, 228, kIdOk, kToolsItems,
                                   static_cast<int>(sizeof kToolsItems / sizeof kToolsItems[0])};

// The unit text is left empty here because initData writes "mm" or "inch" according to the
// output's unit.
const UiDlgItem kDataItems[] = {
    {kNonModal, UiCtlKind::Radio, "Non-Modal", 10, 10, 140, 20, kGroupStart},
    {kModal, UiCtlKind::Radio, "Modal", 10, 34, 140, 20},
    {kInsertT00, UiCtlKind::Check, "Insert 'T00' prior to end of program (M30)", 10, 64, 330, 20,
     kUiDlgTabStop | kUiDlgGroup},
    {kUseOrigin, UiCtlKind::Check, "Use Origin Offset (G93)", 10, 94, 220, 20, kUiDlgTabStop},
    {0, UiCtlKind::Text, "X", 10, 122, 16, 18},
    {kOriginX, UiCtlKind::Edit, "", 30, 120, 100, 20, kUiDlgTabStop, 32},
    {0, UiCtlKind::Text, "Y", 140, 122, 16, 18},
    {kOriginY, UiCtlKind::Edit, "", 160, 120, 100, 20, kUiDlgTabStop, 32},
    {kOriginUnit, UiCtlKind::Text, "", 270, 122, 60, 18},
    {kOriginNote, UiCtlKind::Text, "(G93 values entered automatically from Tooling Origin)", 10, 148, 340, 18},
    {kIdOk, UiCtlKind::Button, "OK", 90, 178, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 200, 178, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kDataTemplate{"DRLDATA_DLG", "Data Options", 370, 214, kIdOk, kDataItems,
                                  static_cast<int>(sizeof kDataItems / sizeof kDataItems[0])};

// Database units per inch and per millimetre.
constexpr double kUnitsPerInch = 12700000.0;
// Agrees with the inch value: 12700000 / 25.4 = 500000.
constexpr double kUnitsPerMm = 500000.0;

// Declared ahead because OptionsRun points to a form, while the forms need the init, enable and
// apply functions, which in turn use OptionsRun.
struct OptionsForm;

// What one open dialog works on. It is a local of runDialog, and the window's user data points to
// it, so the pointer is good only while that call is running.
struct OptionsRun {
    Workspace* w;
    int index;  // 0 drill, 1 mill
    int format; // the output's machine format
    const OptionsForm* form;
};

// Valid only after optionsProc has stored the pointer on kWmInitDialog. Before that the user data
// holds no run and the reference must not be formed.
OptionsRun& runOf(UiWindow* d) { return *reinterpret_cast<OptionsRun*>(Ui_GetUserData(d)); }

// Each row of exportTools holds the drill and the mill value of one field. The result is a
// reference into the settings, so reading it again after an operation gives the current value.
int32_t& toolField(WsSettings* s, int field, int index)
{
    return index == 0 ? s->exportTools[field].drillTool : s->exportTools[field].millTool;
}

// These return the settings' own buffers, the same ones fileNameOp writes to. A pointer obtained
// here therefore shows the new name once the operation has run.
char* headerName(WsSettings* s, int index) { return index == 0 ? s->drillHeader : s->millHeader; }
char* toolName(WsSettings* s, int index) { return index == 0 ? s->drillToolsFile : s->millToolsFile; }

// Skips the operation when the value is already stored, so pressing OK on an untouched check box
// runs nothing for it. The new value travels as the operation's first argument.
void runIfChanged(Workspace* w, int32_t op, int32_t now, int32_t stored)
{
    if (now != stored)
        Cmd_RunOp(w, op, now, 0, 0, 0, 0, nullptr);
}

// The file name of an Include choice: cleared when Generate is chosen or the field is empty, else
// stored when it differs from the stored one other than in letter case.
void applyFileName(UiWindow* d, int field, bool generate, int32_t op, const char* stored)
{
    char name[kWsPathSize] = {};
    Ui_GetDlgItemText(d, field, name, sizeof name);
    Workspace* w = runOf(d).w;
    // Both cases mean no file. Running the operation with null text makes fileNameOp store an
    // empty string, and the inner test avoids doing so when the name is already empty.
    if (generate || !name[0]) {
        if (stored[0])
            Cmd_RunOp(w, op, 0, 0, 0, 0, 0, nullptr);
    } else if (Str_CompareNoCase(name, stored) != 0) {
        Cmd_RunOp(w, op, 0, 0, 0, 0, 0, name);
    }
}

// Only fills the edit field. The chosen name reaches the settings when OK runs applyFileName, so
// Cancel still discards it.
void browse(UiWindow* d, int field)
{
    UiFileRequest request;
    request.extensions = "*";
    char chosen[kWsPathSize] = "";
    // A cancelled choice or an empty name leaves the field as it was.
    if (Ui_ChooseFile(d, request, chosen, sizeof chosen) && chosen[0])
        Ui_SetDlgItemText(d, field, chosen);
}

// After OK: the options may be kept as the design defaults.
void offerDefaults(Workspace* w)
{
    // Asked after each OK, whether or not a value changed. The options are already in the settings
    // by then, so answering No only skips saving them as defaults.
    if (Ui_AskYesNo(w, Msg_GetText(kMsgNcOptions, 3), Msg_GetText(kMsgNcOptions, 2)) == kUiYes)
        Cmd_RunOp(w, kOpSaveDefaults, 0, 0, 0, 0, 0, nullptr);
}

// Include needs the file name and Generate needs the header settings, so exactly one of the two
// sets is enabled. Disabling does not clear a control: applyHeader still reads the check boxes and
// the version when Include is chosen.
void enableHeader(UiWindow* d)
{
    const bool include = Ui_IsDlgButtonChecked(d, kIncludeHeader) != 0;
    Ui_EnableDlgItem(d, kHeaderName, include);
    Ui_EnableDlgItem(d, kHeaderBrowse, include);
    for (int id : {kDetect, kAtc, kVersion})
        Ui_EnableDlgItem(d, id, !include);
}

// Loads the controls from the settings. The fields that belong to the special format are filled in
// even when they are about to be hidden, because applyHeader reads them whatever the format is.
void initHeader(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    Ui_CenterWindow(d);
    Ui_SetWindowText(d, Msg_GetText(kMsgNcOptions, 16 + run.index));
    Ui_CheckDlgButton(d, s->generateHeader[run.index] ? kGenerateHeader : kIncludeHeader, 1);
    Ui_SetDlgItemText(d, kHeaderName, headerName(s, run.index));
    Ui_CheckDlgButton(d, kDetect, toolField(s, kFieldDetect, run.index) ? 1 : 0);
    Ui_CheckDlgButton(d, kAtc, toolField(s, kFieldAtc, run.index) ? 1 : 0);
    // Adds "1" to "8" in order, so list position n stands for version n + 1. Both the selection
    // below and applyHeader depend on this offset.
    for (int v = 1; v <= 8; ++v) {
        char text[] = {static_cast<char>('0' + v), '\0'};
        Ui_SendDlgItem(d, kVersion, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
    }
    const int32_t version = s->excellonVersion[run.index];
    // A stored 5 selects position 4. A stored value outside 1 to 8, such as 0, selects position 0,
    // which shows version 1.
    Ui_SendDlgItem(d, kVersion, kCbSetCurSel, static_cast<UiWParam>(version >= 1 && version <= 8 ? version - 1 : 0), 0);
    for (int id : {kDetect, kAtc, kVersion})
        Ui_ShowDlgItem(d, id, run.format == kExcellon);
    // Must follow the radio setting above, because it reads which radio is checked.
    enableHeader(d);
}

// Compares each control with the settings and runs one operation per difference. Nothing on this
// form can be refused, so it returns true and the dialog closes.
bool applyHeader(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    const int i = run.index;
    const bool generate = Ui_IsDlgButtonChecked(d, kGenerateHeader) != 0;
    // With Generate chosen this clears a stored file name, whatever the disabled field still
    // shows.
    applyFileName(d, kHeaderName, generate, kOpHeaderFile[i], headerName(s, i));
    runIfChanged(run.w, kOpGenerateHeader[i], generate ? 1 : 0, s->generateHeader[i]);
    runIfChanged(run.w, kOpDetect[i], Ui_IsDlgButtonChecked(d, kDetect) ? 1 : 0, toolField(s, kFieldDetect, i));
    runIfChanged(run.w, kOpAtc[i], Ui_IsDlgButtonChecked(d, kAtc) ? 1 : 0, toolField(s, kFieldAtc, i));
    // The result is negative when nothing is selected. The range test then leaves the stored
    // version alone; position 2 would store version 3.
    const UiResult at = Ui_SendDlgItem(d, kVersion, kCbGetCurSel, 0, 0);
    if (at >= 0 && at < 8)
        runIfChanged(run.w, kOpVersion[i], static_cast<int32_t>(at) + 1, s->excellonVersion[i]);
    return true;
}

// Position n means the same setting in kToolChecks, in kToolFields and in the ops array of
// applyTools. Maximum Hits must stay last, because the mill output leaves it out by stopping one
// entry early.
constexpr int kToolChecks[] = {kPlunge, kRetract, kSpindle, kMaxHits};
constexpr int kToolFields[] = {kFieldPlunge, kFieldRetract, kFieldSpindle, kFieldMaxHits};

// The pass choice filters the definitions of an included file, so it is enabled with Include. The
// four speed and hit checks go with Generate.
void enableTools(UiWindow* d)
{
    const bool include = Ui_IsDlgButtonChecked(d, kIncludeTools) != 0;
    for (int id : {kToolName, kToolBrowse, kPassAll, kPassByNumber, kPassBySize})
        Ui_EnableDlgItem(d, id, include);
    for (int id : kToolChecks)
        Ui_EnableDlgItem(d, id, !include);
}

void initTools(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    Ui_CenterWindow(d);
    Ui_SetWindowText(d, Msg_GetText(kMsgNcOptions, 26 + run.index));
    Ui_CheckDlgButton(d, s->generateTools[run.index] ? kGenerateTools : kIncludeTools, 1);
    Ui_SetDlgItemText(d, kToolName, toolName(s, run.index));
    // 0 is all definitions and 2 is by size; any other stored value, 1 included, shows as by
    // number. applyTools writes the same three codes back.
    const int32_t pass = s->parseTools[run.index];
    Ui_CheckDlgButton(d, pass == 0 ? kPassAll : pass == 2 ? kPassBySize : kPassByNumber, 1);
    for (size_t n = 0; n < 4; ++n)
        Ui_CheckDlgButton(d, kToolChecks[n], toolField(s, kToolFields[n], run.index) ? 1 : 0);
    // The mill output has no Maximum Hits operation, so its check box is hidden there.
    Ui_ShowDlgItem(d, kMaxHits, run.index == 0);
    enableTools(d);
}

// Works like applyHeader, except that the pass choice is written straight to the settings at the
// end.
bool applyTools(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    const int i = run.index;
    const bool generate = Ui_IsDlgButtonChecked(d, kGenerateTools) != 0;
    applyFileName(d, kToolName, generate, kOpToolFile[i], toolName(s, i));
    runIfChanged(run.w, kOpGenerateTools[i], generate ? 1 : 0, s->generateTools[i]);
    const int32_t ops[] = {kOpPlunge[i], kOpRetract[i], kOpSpindle[i], kOpMaxHits};
    // Four checks for drill, three for mill. The last entry of ops is the drill operation for
    // either index, so running it for the mill output would change the drill setting.
    for (size_t n = 0; n < (i == 0 ? 4u : 3u); ++n)
        runIfChanged(run.w, ops[n], Ui_IsDlgButtonChecked(d, kToolChecks[n]) ? 1 : 0, toolField(s, kToolFields[n], i));
    // The pass-through mode has no operation of its own.
    s->parseTools[i] = Ui_IsDlgButtonChecked(d, kPassAll) ? 0 : Ui_IsDlgButtonChecked(d, kPassBySize) ? 2 : 1;
    return true;
}

// The output's slot of the machine settings (1 drill, 2 mill) and the unit its offset is shown in.
int machineSlot(int index) { return index == 0 ? 1 : 2; }
// Unit code 1 is millimetres; any other value is treated as inches.
bool metricOutput(const WsSettings* s, int index) { return s->machineUnit[machineSlot(index)] == 1; }
// Stored offsets are divided by this to show them and typed ones multiplied by it. 12700000 units
// show as 1.000 for an inch output and as 25.400 for a metric one.
double unitsPerShown(const WsSettings* s, int index) { return metricOutput(s, index) ? kUnitsPerMm : kUnitsPerInch; }

// The last digit shown is 0.001, which is 12700 units in inches and 500 units in millimetres.
void showOffset(UiWindow* d, int field, int32_t value, double per)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value / per);
    Ui_SetDlgItemText(d, field, text);
}

// A coordinate typed in the shown unit, in database units; false when it is not a number or out
// of range.
bool readOffset(UiWindow* d, int field, double per, int32_t* value)
{
    char text[32] = {};
    Ui_GetDlgItemText(d, field, text, sizeof text);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod skips leading blanks but not trailing ones. Stepping over them here lets "1.5 " pass
    // while "1.5x" still leaves a character behind and is refused.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // end == text means no number was found, as with an empty field. The finite test refuses
    // "inf", "nan" and numbers too large for a double.
    if (end == text || !end || *end || !std::isfinite(v))
        return false;
    // Rounded rather than truncated, because a decimal fraction times the factor may land just
    // below the whole number: 0.1 inch has to give 1270000.
    const double units = std::round(v * per);
    // Checked before the cast, since converting a double outside the int32_t range is undefined.
    // At 12700000 units per inch, 169 inches (2146300000) fits and 170 inches (2159000000) is
    // refused.
    if (units < -2147483647.0 || units > 2147483647.0)
        return false;
    *value = static_cast<int32_t>(units);
    // *value is written only on success, so a caller's variable keeps its old content after a
    // refusal.
    return true;
}

// The box must be both checked and enabled. With a tooling origin marker it can be checked yet
// disabled, and X and Y then only display the marker's position.
void enableData(UiWindow* d)
{
    const bool on = Ui_IsDlgButtonChecked(d, kUseOrigin) != 0 && Ui_IsWindowEnabled(Ui_GetDlgItem(d, kUseOrigin));
    Ui_EnableDlgItem(d, kOriginX, on);
    Ui_EnableDlgItem(d, kOriginY, on);
}

// Fills the form and settles where the shown offset comes from: the tooling origin marker if there
// is one, otherwise the stored machine offset.
void initData(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    const int i = run.index;
    const double per = unitsPerShown(s, i);
    Ui_CenterWindow(d);
    Ui_SetWindowText(d, Msg_GetText(kMsgNcOptions, 12 + i));
    Ui_CheckDlgButton(d, s->exportModal[machineSlot(i)] ? kModal : kNonModal, 1);
    Ui_CheckDlgButton(d, kInsertT00, s->excellonT00[i] ? 1 : 0);
    Ui_ShowDlgItem(d, kInsertT00, run.format == kExcellon);
    Ui_SetDlgItemText(d, kOriginUnit, metricOutput(s, i) ? "mm" : "inch");
    int32_t x = 0, y = 0;
    // A result of 1 means a marker was found and x and y hold its position. The output is passed
    // as 1 for drill and 2 for mill.
    const bool marker = NcExport_ToolingOrigin(run.w, i + 1, &x, &y) == 1;
    const WsMachineOffset& stored = s->machineOffsets[machineSlot(i)];
    Ui_ShowDlgItem(d, kOriginNote, marker && run.format == kExcellon);
    if (marker) {
        // The tooling origin marker decides; the stored offset is not used while it exists.
        Ui_EnableDlgItem(d, kUseOrigin, false);
        Ui_CheckDlgButton(d, kUseOrigin, run.format == kExcellon ? 1 : 0);
    } else {
        // The stored position is shown even when the offset is off, because switching it off keeps
        // x and y.
        x = stored.x, y = stored.y;
        Ui_EnableDlgItem(d, kUseOrigin, run.format == kExcellon);
        // A nonzero number marks the stored offset as enabled.
        Ui_CheckDlgButton(d, kUseOrigin, run.format == kExcellon && stored.number ? 1 : 0);
    }
    showOffset(d, kOriginX, x, per);
    showOffset(d, kOriginY, y, per);
    // Comes last because it reads both the checked and the enabled state of the box set above.
    enableData(d);
}

// False keeps the dialog open (an offset that cannot be read).
bool applyData(UiWindow* d)
{
    OptionsRun& run = runOf(d);
    WsSettings* s = run.w->settings;
    const int i = run.index;
    int32_t x = 0, y = 0;
    // Asked again, as in initData. While a marker exists the stored offset is neither read from
    // the fields nor changed.
    const bool marker = NcExport_ToolingOrigin(run.w, i + 1, &x, &y) == 1;
    if (!marker) {
        if (Ui_IsDlgButtonChecked(d, kUseOrigin) && Ui_IsWindowEnabled(Ui_GetDlgItem(d, kUseOrigin))) {
            const double per = unitsPerShown(s, i);
            // Both coordinates are read before any operation runs, so a bad Y cannot leave a new X
            // stored, and the modal setting below is not touched either.
            if (!readOffset(d, kOriginX, per, &x) || !readOffset(d, kOriginY, per, &y)) {
                Ui_WarningBox(run.w, Msg_GetText(kMsgNcOptions, 14), Msg_GetText(kMsgNcOptions, 12 + i));
                return false;
            }
            // Runs without comparing with the stored offset, so it also runs when the position is
            // unchanged.
            Cmd_RunOp(run.w, kOpOriginOn[i], x, y, 0, 0, 0, nullptr);
        } else if (s->machineOffsets[machineSlot(i)].number) {
            Cmd_RunOp(run.w, kOpOriginOff[i], 0, 0, 0, 0, 0, nullptr);
        }
    }
    const int32_t modal = Ui_IsDlgButtonChecked(d, kModal) ? 1 : 0;
    // Does not go through runIfChanged, which passes the new value as the first argument; this
    // operation expects the slot there.
    if (modal != s->exportModal[machineSlot(i)])
        Cmd_RunOp(run.w, kOpExportModal, machineSlot(i), modal, 0, 0, 0, nullptr);
    // The stored flag is reduced to 0 or 1 first, so that any nonzero value counts as equal to a
    // checked box.
    if (run.format == kExcellon)
        runIfChanged(run.w, kOpT00[i], Ui_IsDlgButtonChecked(d, kInsertT00) ? 1 : 0, s->excellonT00[i] ? 1 : 0);
    return true;
}

// One form of the two dialogs: its Include/Generate radios, the file field and its browse
// button, and what opening, the radios and OK do.
struct OptionsForm {
    // First and second radio of the form's main pair. Choosing either one makes optionsProc call
    // enable.
    int include;
    int generate;
    int nameField;
    // 0 when the form has no file to browse for; optionsProc tests for that before comparing ids.
    int browseButton;
    // Called once, after the run is stored in the window, so it may use runOf.
    void (*init)(UiWindow* d);
    // Recomputes which controls are enabled from the current choices; it runs again after each
    // change of the main radios or of the origin box.
    void (*enable)(UiWindow* d);
    bool (*apply)(UiWindow* d); // false keeps the dialog open
};

// The forms are constants shared by all runs. What belongs to a single opening, such as the output
// and its format, is in OptionsRun.
const OptionsForm kHeaderForm{kIncludeHeader, kGenerateHeader, kHeaderName, kHeaderBrowse, initHeader, enableHeader, applyHeader};
const OptionsForm kToolsForm{kIncludeTools, kGenerateTools, kToolName, kToolBrowse, initTools, enableTools, applyTools};
// Data Options: the modal radios stand where the Include/Generate pair of the others is; no file.
const OptionsForm kDataForm{kNonModal, kModal, 0, 0, initData, enableData, applyData};

// Shared by the three dialogs: the form found through the window's user data supplies what
// differs. Settings change only through apply on OK, so the other branches touch nothing but
// controls.
UiResult optionsProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Must come before init, which reaches the settings through this pointer.
        Ui_SetUserData(d, lParam);
        runOf(d).form->init(d);
        return 1;
    }
    // A command that arrives before kWmInitDialog has stored the run is ignored, since the code
    // below would dereference a null pointer.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const OptionsForm& f = *runOf(d).form;
    // The low part is the control's id. A command from a control not listed below, such as an edit
    // field, matches no branch and has no effect.
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == f.include || id == f.generate) {
        Ui_CheckRadioButton(d, f.include, f.generate, id);
        f.enable(d);
    } else if (id >= kPassAll && id <= kPassBySize) {
        Ui_CheckRadioButton(d, kPassAll, kPassBySize, id);
    } else if (id == kUseOrigin) {
        f.enable(d);
    } else if (f.browseButton && id == f.browseButton) {
        browse(d, f.nameField);
    } else if (id == kIdOk) {
        // A false result, for example from an unreadable offset, leaves the dialog open with the
        // typed text still in place.
        if (f.apply(d))
            Ui_EndDialog(d, kIdOk);
    } else if (id == kIdCancel) {
        Ui_EndDialog(d, kIdCancel);
    }
    return 1;
}

// Returns 1 after OK and 0 when the dialog was cancelled or the arguments do not allow it to open.
int runDialog(Workspace* w, int index, int format, const UiDlgTemplate* t, const OptionsForm* form)
{
    // The index selects elements of two-element arrays throughout the forms, so anything but 0 or
    // 1 is stopped here.
    if (!w || !w->settings || index < 0 || index > 1)
        return 0;
    // May live on the stack because Ui_DialogBoxParam returns only after the dialog has ended.
    OptionsRun run{w, index, format, form};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    if (Ui_DialogBoxParam(t, owner, optionsProc, reinterpret_cast<UiLParam>(&run)) != kIdOk)
        return 0;
    offerDefaults(w);
    return 1;
}

// 10210/10211 header file, 10456/10457 tool description file, 10454/10455 trailer file: the text,
// or none to clear.
uint8_t fileNameOp(Workspace* w, const CmdOpCall& c)
{
    WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return 0;
    // The last branch takes every remaining operation as the mill trailer file. This holds only
    // while the handler is registered for exactly the six operations tested here; another one
    // would overwrite that name.
    char* target = c.op == kOpHeaderFile[0]    ? s->drillHeader
                   : c.op == kOpHeaderFile[1]    ? s->millHeader
                   : c.op == kOpToolFile[0]      ? s->drillToolsFile
                   : c.op == kOpToolFile[1]      ? s->millToolsFile
                   : c.op == kOpTrailerFile[0]   ? s->drillTrailerFile
                                                 : s->millTrailerFile;
    // A null text is stored as an empty name, which is how applyFileName clears it.
    Str_CopyN(target, c.text ? c.text : "", kWsPathSize);
    return 1;
}

// 10475/10473 the drill/mill origin offset at x, y, enabled; 10476/10474 disabled (kept).
uint8_t originOp(Workspace* w, const CmdOpCall& c)
{
    WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return 0;
    // Both drill operations, on and off, are tested; the remaining two mean mill.
    const bool drill = c.op == kOpOriginOn[0] || c.op == kOpOriginOff[0];
    WsMachineOffset& offset = s->machineOffsets[machineSlot(drill ? 0 : 1)];
    // Switching on replaces the whole entry: 10475 with 12700000 and 0 stores number 1, x
    // 12700000, y 0. Switching off clears only the number.
    if (c.op == kOpOriginOn[0] || c.op == kOpOriginOn[1])
        offset = WsMachineOffset{1, c.a[0], c.a[1]};
    else
        offset.number = 0;
    return 1;
}

// The mill command characters and the added mill line (operations without macro names):
// 10469/10470 mode 1/2, 10479 the first value, 10471 the character code, 10472 a character ' ' or
// '!' (second value) or '-' or '.' (third value), 10477 the added line on with its text, 10478 off.
uint8_t millCommandOp(Workspace* w, const CmdOpCall& c)
{
    // Unlike the operations above, these are told apart by literal numbers, which must match the
    // list in NcExport_RegisterFileOps. A refused value returns 0 and leaves the settings as they
    // were.
    WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return 0;
    const int32_t v = c.a[0];
    switch (c.op) {
    case 10469:
    case 10470:
        s->millCommandsFlag = c.op == 10469 ? 1 : 2;
        return 1;
    case 10479:
        s->millCommandsOn = v;
        return 1;
    case 10471:
        // Accepts a nonzero code that fits in one byte. Codes above 127 may become negative where
        // char is signed.
        if (v < 1 || v > 255)
            return 0;
        s->millCommandChars[2] = static_cast<char>(v);
        return 1;
    case 10472:
        // The character itself decides the position it is stored at, so the two can be set in
        // either order without disturbing each other.
        if (v == ' ' || v == '!')
            s->millCommandChars[0] = static_cast<char>(v);
        else if (v == '-' || v == '.')
            s->millCommandChars[1] = static_cast<char>(v);
        else
            return 0;
        return 1;
    case 10477:
        s->millAddLine = 1;
        Str_CopyN(s->millAddLineText, c.text ? c.text : "", kWsLineTextSize);
        return 1;
    // Leaves the text in place and clears only the flag.
    case 10478:
        s->millAddLine = 0;
        return 1;
    default:
        return 0;
    }
}

} // namespace

int NcExport_DataOptionsDialog(Workspace* w, int index, int format)
{
    return runDialog(w, index, format, &kDataTemplate, &kDataForm);
}

int NcExport_HeaderOptionsDialog(Workspace* w, int index, int format)
{
    return runDialog(w, index, format, &kHeaderTemplate, &kHeaderForm);
}

int NcExport_ToolsOptionsDialog(Workspace* w, int index, int format)
{
    return runDialog(w, index, format, &kToolsTemplate, &kToolsForm);
}

// Binds several operation numbers to each handler, which then reads c.op to see which one was run.
// A new number needs an entry here as well as a case in its handler.
void NcExport_RegisterFileOps()
{
    for (int32_t op : {kOpHeaderFile[0], kOpHeaderFile[1], kOpToolFile[0], kOpToolFile[1], kOpTrailerFile[0],
                       kOpTrailerFile[1]})
        Cmd_RegisterOp(op, fileNameOp);
    for (int32_t op : {kOpOriginOn[0], kOpOriginOn[1], kOpOriginOff[0], kOpOriginOff[1]})
        Cmd_RegisterOp(op, originOp);
    for (int32_t op : {10469, 10470, 10471, 10472, 10477, 10478, 10479})
        Cmd_RegisterOp(op, millCommandOp);
}
