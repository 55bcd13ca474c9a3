// Polygon Settings: the dialog over a working copy of the current fill settings.
#include "polygons/poly_dialogs.h"

#include <cstdio>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_file.h"
#include "polygons/log_files.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/item.h"
#include "model/poly_params.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polygons/poly_cfg.h"
#include "polygons/internal/poly_dlg_common.h"

namespace {

using namespace polydlg;

// First argument of the Msg_GetText calls for this dialog's texts.
constexpr int kMsgDlg = 506;
// Operation numbers that accept hands to Cmd_RunOp, one for each kind of setting.
constexpr int32_t kOpPattern = 10095;
constexpr int32_t kOpLayer = 10096;
constexpr int32_t kOpBorder = 10097;
constexpr int32_t kOpClearance = 10098;
constexpr int32_t kOpRowDcode = 10099;
constexpr int32_t kOpRowAngle = 10100;
constexpr int32_t kOpRowOffset = 10101;
constexpr int32_t kOpRowStep = 10102;
constexpr int32_t kOpMethod = 10103;
constexpr int32_t kOpAddType = 10199;
constexpr int32_t kOpFillToBorder = 10622;
constexpr int32_t kOpDeleteIslands = 10721;

using C = UiCtlKind;
constexpr uint32_t kTab = kUiDlgTabStop;
constexpr uint32_t kEditStyle = kUiDlgTabStop | kUiDlgBorder;

// Radio buttons of a group must keep consecutive ids in the order shown, because the code finds
// the choice as first id plus index. The Group style on the first button of each set starts a new
// radio group.
const UiDlgItem kItems[] = {
    {1100, C::Group, "Add Type", 8, 6, 150, 76},
    {kPolyDlgDrawBorder, C::Radio, "Draw Border", 16, 22, 130, 16, kTab | kUiDlgGroup},
    {kPolyDlgSelBorder, C::Radio, "Select Border", 16, 40, 130, 16, kTab},
    {kPolyDlgAreaFill, C::Radio, "Area Fill", 16, 58, 130, 16, kTab},
    {1101, C::Group, "Fill Method", 166, 6, 150, 76},
    {kPolyDlgRaster, C::Radio, "Raster Fill", 174, 22, 130, 16, kTab | kUiDlgGroup},
    {kPolyDlgOutline, C::Radio, "Outline Only", 174, 40, 130, 16, kTab},
    {kPolyDlgVector, C::Radio, "Vector Fill", 174, 58, 130, 16, kTab},
    {1102, C::Group, "Pattern", 324, 6, 150, 76},
    {kPolyDlgSolid, C::Radio, "Solid", 332, 22, 130, 16, kTab | kUiDlgGroup},
    {kPolyDlgHatched, C::Radio, "Hatched", 332, 40, 130, 16, kTab},
    {kPolyDlgDcodePattern, C::Radio, "Dcode", 332, 58, 130, 16, kTab},
    {kPolyDlgFillToBorder, C::Check, "Fill to Border", 16, 90, 140, 16, kTab},
    {kPolyDlgFlood, C::Radio, "Flood (Allow Islands)", 166, 90, 150, 16, kTab | kUiDlgGroup},
    {kPolyDlgPour, C::Radio, "Pour (Delete Islands)", 324, 90, 150, 16, kTab},
    {kPolyDlgDcodeButton, C::Button, "Starting Dcode", 16, 116, 140, 22, kTab},
    {kPolyDlgDcode, C::Edit, "", 166, 116, 80, 20, kEditStyle, 10},
    {kPolyDlgOpenPattern, C::Button, "Open...", 260, 116, 60, 22, kTab},
    {kPolyDlgPatternName, C::Text, "XXXXXXXX.XXX", 326, 118, 100, 18},
    {kPolyDlgEditPattern, C::Button, "Edit...", 430, 116, 50, 22, kTab},
    {kPolyDlgActiveLayer, C::Check, "Active Layer", 16, 146, 140, 16, kTab},
    {kPolyDlgLayerButton, C::Button, "Target Layer", 166, 142, 80, 22, kTab},
    {kPolyDlgLayer, C::Edit, "", 250, 142, 60, 20, kEditStyle, 10},
    {kPolyDlgClearanceLabel, C::Text, "Polygon Clearance (mils)", 16, 172, 150, 18},
    {kPolyDlgClearance, C::Edit, "", 166, 170, 80, 20, kEditStyle, 20},
    {kPolyDlgOk, C::Button, "OK", 140, 204, 80, 26, kTab},
    {kPolyDlgCancel, C::Button, "Cancel", 260, 204, 80, 26, kTab},
};
const UiDlgTemplate kTemplate{"POLYGONDLGBOX", "Polygon Settings", 490, 240, kPolyDlgOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// What one opening of the dialog works on. It lives on the stack of PolyDlg_PolygonSettings, and
// the window's user data points to it. The block is a private copy, but the pattern path, its
// loaded flag and the remembered Fill to Border sit in the workspace state and change while the
// dialog is open.
struct Run {
    Workspace* w;
    PolyFillParams block{};
    // Kept apart from the radio buttons so that choosePattern can tell a real change from a
    // repeated click and can put the old choice back.
    int pattern = 0;          // the pattern radio chosen so far
    std::string openingPath;  // restored on Cancel
    int32_t openingLoaded = 0;
};

PolyWsState& stateOf(Run* r) { return *PolyCfg_State(r->w); }

// Gives the index of the checked button among count consecutive ids. With none checked the answer
// is 0, the same as for the first button.
int checkedOf(UiWindow* d, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (Ui_IsDlgButtonChecked(d, first + i))
            return i;
    return 0;
}

// The buttons run Raster, Outline, Vector, which is not the order of the method values, so the
// index is translated rather than used directly.
int32_t methodOf(UiWindow* d)
{
    const int choice = checkedOf(d, kPolyDlgRaster, 3);
    return choice == 0 ? kPolyMethodRaster : choice == 1 ? kPolyMethodOutline : kPolyMethodVector;
}

// The enabled controls follow the choices: a pattern other than Solid only with Vector Fill, the
// starting D-code not with Raster Fill (nor with a pattern, unless Vector Fill), the pattern file
// only with a pattern; Fill to Border not with Draw Border.
void follow(UiWindow* d, Run* r)
{
    const int32_t method = methodOf(d);
    const bool vector = method == kPolyMethodVector, raster = method == kPolyMethodRaster;
    // Must come before the Solid button is read below, since it may change that button. The block
    // is not touched here, only the radio and the remembered pattern.
    if (!vector) {
        Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid);
        r->pattern = kPolyPatternSolid;
    }
    Ui_EnableDlgItem(d, kPolyDlgHatched, vector);
    Ui_EnableDlgItem(d, kPolyDlgDcodePattern, vector);
    Ui_EnableDlgItem(d, kPolyDlgSolid, !raster);
    const bool solid = Ui_IsDlgButtonChecked(d, kPolyDlgSolid) != 0;
    // Outline Only has been forced to Solid above, so in effect the D-code controls are live for
    // Outline Only and Vector Fill and off for Raster Fill.
    const bool dcode = !raster && (solid || vector);
    Ui_EnableDlgItem(d, kPolyDlgDcode, dcode);
    Ui_EnableDlgItem(d, kPolyDlgDcodeButton, dcode);
    for (int id : {kPolyDlgOpenPattern, kPolyDlgPatternName, kPolyDlgEditPattern})
        Ui_EnableDlgItem(d, id, !solid);
    Ui_SetDlgItemText(d, kPolyDlgPatternName, baseName(stateOf(r).patternPath));
    Ui_SetDlgItemText(d, kPolyDlgDcodeButton, Msg_GetText(kMsgDlg, solid ? 32 : 31));
    const bool drawBorder = Ui_IsDlgButtonChecked(d, kPolyDlgDrawBorder) != 0;
    // Draw Border shows the box cleared without forgetting the choice. The remembered value brings
    // the check back when another add type is chosen.
    Ui_CheckDlgButton(d, kPolyDlgFillToBorder, drawBorder ? 0 : stateOf(r).rememberedFillToBorder);
    Ui_EnableDlgItem(d, kPolyDlgFillToBorder, !drawBorder);
    const bool active = Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer) != 0;
    // The 0 is only a display: layers in this field count from 1, readFields ignores 0, and accept
    // passes -1 for the active layer.
    if (active)
        Ui_SetDlgItemText(d, kPolyDlgLayer, "0");
    Ui_EnableDlgItem(d, kPolyDlgLayer, !active);
    Ui_EnableDlgItem(d, kPolyDlgLayerButton, !active);
}

void show(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    const int32_t* word = r->block.word;
    const int32_t addType = PolyCfg_GetAddType(w);
    // Brings any stored value into the three buttons: 0, 1 and 2 stay as they are and 3 becomes 0.
    Ui_CheckRadioButton(d, kPolyDlgDrawBorder, kPolyDlgAreaFill, kPolyDlgDrawBorder + (addType & 3) % 3);
    const int method = word[kPwMethod] == kPolyMethodRaster ? 0 : word[kPwMethod] == kPolyMethodOutline ? 1 : 2;
    Ui_CheckRadioButton(d, kPolyDlgRaster, kPolyDlgVector, kPolyDlgRaster + method);
    // Maps any value, negative ones included, into 0 to 2: -1 gives (-1 + 3) % 3 = 2, and 4 gives
    // 1.
    r->pattern = (word[kPwPattern] % 3 + 3) % 3;
    Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid + r->pattern);
    Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, PolyCfg_GetDeleteIslands(w) ? kPolyDlgPour : kPolyDlgFlood);
    // Has to be set before follow runs at the end, because follow fills the check box from it.
    stateOf(r).rememberedFillToBorder = PolyCfg_GetFillToBorder(w) ? 1 : 0;
    // A negative layer word means the active layer. Others are shown one higher, so word 0 appears
    // as layer 1.
    const bool active = word[kPwLayer] < 0;
    Ui_CheckDlgButton(d, kPolyDlgActiveLayer, active ? 1 : 0);
    Ui_SetDlgItemInt(d, kPolyDlgLayer, active ? 0 : word[kPwLayer] + 1);
    Ui_SetDlgItemInt(d, kPolyDlgDcode, word[kPwBorderDcode]);
    Ui_SetDlgItemText(d, kPolyDlgClearance, Units_FormatCurrentFixed(w, word[kPwClearance]).text);
    Ui_SetDlgItemText(d, kPolyDlgClearanceLabel, Msg_GetText(kMsgDlg, Units_CurrentUnit(w) == 0 ? 13 : 14));
    follow(d, r);
}

void warn(Workspace* w, int text, int caption)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, text), Msg_GetText(kMsgDlg, caption),
                       kMbOk | kMbIconExclamation | kMbTaskModal);
}

// The fields into the block: clearance, layer and border D-code; what breaks a rule keeps the
// block's value.
void readFields(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    int32_t* word = r->block.word;
    char text[32] = "";
    Ui_GetDlgItemText(d, kPolyDlgClearance, text, sizeof text);
    const int32_t clearance = Units_ParseValueCurrent(w, text);
    // A negative result keeps the block's clearance, while 0 is accepted.
    if (clearance >= 0)
        word[kPwClearance] = clearance;
    int32_t layer = 0, dcode = 0;
    // Back from the shown number to the word: 1 becomes 0. An unreadable entry or the 0 shown for
    // Active Layer leaves the word alone, so the active layer must be taken from the check box.
    if (Ui_GetDlgInt(d, kPolyDlgLayer, &layer) == kUiFieldOk && layer > 0)
        word[kPwLayer] = layer - 1;
    const bool solid = Ui_IsDlgButtonChecked(d, kPolyDlgSolid) != 0;
    // D-code 0 is accepted only with a pattern. With Solid, a typed 0 must itself pass validDcode,
    // otherwise the earlier D-code stays in the block although the field shows 0.
    if (Ui_GetDlgInt(d, kPolyDlgDcode, &dcode) == kUiFieldOk && ((dcode == 0 && !solid) || validDcode(w, dcode)))
        word[kPwBorderDcode] = dcode;
}

// Path and flag are cleared together, so that accept neither reads the old file nor takes the old
// rows as loaded.
void forgetPattern(Run* r)
{
    stateOf(r).patternPath.clear();
    stateOf(r).patternLoaded = 0;
}

// Outline Only, Raster Fill, Solid: a solid fill, the pattern file forgotten.
void chooseSolid(UiWindow* d, Run* r, int id)
{
    // One handler serves two radio groups: Solid moves within the pattern group, Raster Fill and
    // Outline Only within the method group. This comes first because methodOf below reads the
    // buttons.
    Ui_CheckRadioButton(d, id == kPolyDlgSolid ? kPolyDlgSolid : kPolyDlgRaster,
                        id == kPolyDlgSolid ? kPolyDlgDcodePattern : kPolyDlgVector, id);
    Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid);
    r->pattern = kPolyPatternSolid;
    forgetPattern(r);
    // Passes 0 where the first opening passes 1 for its full reset.
    PolyParams_InitFillParams(&r->block, methodOf(d), 0);
    follow(d, r);
}

// Hatched or Dcode: a click that changes the choice; switching between the two after a pattern
// was loaded asks first.
void choosePattern(UiWindow* d, Run* r, int id)
{
    const int pattern = id == kPolyDlgHatched ? kPolyPatternHatched : kPolyPatternDcode;
    // A click on the pattern already in force, or on a disabled button, must not reach the reset
    // below, which would discard the loaded pattern. The radio is set back to the current choice.
    if (pattern == r->pattern || !Ui_IsWindowEnabled(Ui_GetDlgItem(d, id))) {
        Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid + r->pattern);
        return;
    }
    // Coming from Solid needs no question, nor does a pattern that was never loaded. Any answer
    // but Yes restores the old button and leaves the block and the path as they were.
    if (r->pattern != kPolyPatternSolid && stateOf(r).patternLoaded &&
        Ui_MessageBoxFlags(r->w, Msg_GetText(kMsgDlg, pattern == kPolyPatternHatched ? 41 : 42),
                           Msg_GetText(kMsgDlg, 43), kMbYesNo | kMbIconQuestion | kMbTaskModal) != kIdYes) {
        Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid + r->pattern);
        return;
    }
    Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, id);
    forgetPattern(r);
    PolyParams_InitFillParams(&r->block, methodOf(d), 0);
    // Set after the initialisation, on which chooseSolid relies for a solid fill.
    r->block.word[kPwPattern] = r->pattern = pattern;
    follow(d, r);
}

void openPattern(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    std::string path;
    if (!choosePatternFile(d, kUiFileOpen, &path))
        return;
    // Takes the typed values into the block first, so that the copy below starts from them.
    readFields(d, r);
    // The file is read into a copy. If its pattern differs from the chosen one, such as a D-code
    // grid while Hatched is selected, the user is warned and the block, path and loaded flag stay
    // unchanged.
    PolyFillParams copy = r->block;
    Log_Services().readPattern(w, path.c_str(), &copy);
    if (copy.word[kPwPattern] != r->pattern) {
        warn(w, r->pattern == kPolyPatternHatched ? 38 : 39, 40);
        return;
    }
    r->block = copy;
    stateOf(r).patternPath = path;
    stateOf(r).patternLoaded = 1;
    follow(d, r);
}

void editPattern(UiWindow* d, Run* r)
{
    readFields(d, r);
    // The editor gets the block itself, so the pattern word must agree with the radio before the
    // call.
    r->block.word[kPwPattern] = r->pattern;
    // The loaded flag keeps accept from reading the file again over the edited rows.
    if (PolyDlg_EditPattern(r->w, d, &r->block))
        stateOf(r).patternLoaded = 1;
    follow(d, r);
}

void chooseDcode(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    const bool solid = Ui_IsDlgButtonChecked(d, kPolyDlgSolid) != 0;
    const int32_t chosen = Dcode_ChooseDialog(w, d, solid ? 0 : 1);
    // A negative choice leaves the field alone, and so does 0 with Solid. With a pattern, 0 is let
    // through, as in readFields.
    if (chosen < 0 || (chosen == 0 && solid))
        return;
    // Only the field changes here; the block picks the number up at the next readFields. The
    // warning below does not take the number back.
    Ui_SetDlgItemInt(d, kPolyDlgDcode, chosen);
    if (!roundDcode(w, chosen))
        warn(w, 26, 30);
}

void chooseLayer(UiWindow* d, Run* r)
{
    // The chosen number is in the field's own counting from 1, and 0 or less leaves the field as
    // it is.
    const int chosen = PolyDlg_ChooseLayer(r->w, d);
    if (chosen > 0)
        Ui_SetDlgItemInt(d, kPolyDlgLayer, chosen);
}

// OK: the fields read, checked, and the settings' operations run.
void accept(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    int32_t* word = r->block.word;
    readFields(d, r);
    const bool active = Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer) != 0;
    const int addType = checkedOf(d, kPolyDlgDrawBorder, 3);
    const int pattern = checkedOf(d, kPolyDlgSolid, 3);
    // Taken from the buttons, since choosing Vector Fill does not update the method word of the
    // block.
    const int32_t method = methodOf(d);
    // Fetched before a pattern file may be read into the block below, so the border operation uses
    // the D-code from before that read.
    const int32_t dcode = word[kPwBorderDcode];
    // A solid outline or vector fill needs a D-code to draw with; raster fills and patterns pass
    // with 0. This return and the one for an empty path happen before any operation runs, so the
    // dialog stays open with the settings unapplied.
    if (pattern == kPolyPatternSolid && dcode == 0 && method != kPolyMethodRaster) {
        if (method == kPolyMethodOutline)
            warn(w, 34, 31);
        else
            warn(w, 33, 32);
        return;
    }
    if (pattern != kPolyPatternSolid) {
        const std::string& path = stateOf(r).patternPath;
        if (path.empty()) {
            warn(w, 15, 16);
            return;
        }
        // A path can be known while its rows are not yet in the block. The rows are then read now,
        // and word, which points into the same block, sees them in the loop below.
        if (!stateOf(r).patternLoaded)
            Log_Services().readPattern(w, path.c_str(), &r->block);
    }
    // Each table follows the numeric order of its values, not always that of the buttons: methods
    // start with OUTLINE, while the dialog starts with Raster Fill.
    static const char* const kPatterns[] = {"SOLID", "HATCHED", "DCODE"};
    static const char* const kMethods[] = {"OUTLINE", "RASTER", "VECTOR"};
    static const char* const kAddTypes[] = {"DRAWBORDER", "SELBORDER", "AREAFILL"};
    // From here the settings go out through operations; this dialog does not copy its working
    // block back to the workspace.
    Cmd_RunOp(w, kOpLayer, active ? -1 : word[kPwLayer], 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpBorder, dcode, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpClearance, word[kPwClearance], 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpPattern, 0, 0, 0, 0, 0, kPatterns[pattern]);
    // Solid sends no rows. Both patterns send all three, a hatch with angles and a D-code grid
    // with offsets in their place.
    for (int row = 0; pattern != kPolyPatternSolid && row < 3; ++row) {
        Cmd_RunOp(w, kOpRowDcode, row, word[kPwRowDcode + row], 0, 0, 0, nullptr);
        if (pattern == kPolyPatternHatched)
            Cmd_RunOp(w, kOpRowAngle, row, word[kPwRowAngle + row], 0, 0, 0, nullptr);
        else
            Cmd_RunOp(w, kOpRowOffset, row, word[kPwRowOffset + row], 0, 0, 0, nullptr);
        Cmd_RunOp(w, kOpRowStep, row, word[kPwRowStep + row], 0, 0, 0, nullptr);
    }
    Cmd_RunOp(w, kOpMethod, 0, 0, 0, 0, 0, kMethods[method]);
    Cmd_RunOp(w, kOpAddType, 0, 0, 0, 0, 0, kAddTypes[addType]);
    // With Draw Border the box is cleared by force, so its state is no answer from the user.
    // Nothing is sent then and the remembered value is kept.
    if (addType != 0) {
        const int toBorder = Ui_IsDlgButtonChecked(d, kPolyDlgFillToBorder) ? 1 : 0;
        stateOf(r).rememberedFillToBorder = toBorder;
        Cmd_RunOp(w, kOpFillToBorder, 0, 0, 0, 0, 0, toBorder ? "Yes" : "No");
    }
    Cmd_RunOp(w, kOpDeleteIslands, 0, 0, 0, 0, 0, Ui_IsDlgButtonChecked(d, kPolyDlgPour) ? "Yes" : "No");
    // The 1 is what PolyDlg_PolygonSettings reports as accepted.
    Ui_EndDialog(d, 1);
}

// A click on a radio button chooses it within its group, then the controls follow.
void choose(UiWindow* d, Run* r, int first, int last, int id)
{
    if (Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)))
        Ui_CheckRadioButton(d, first, last, id);
    follow(d, r);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored before show so that later commands find their Run; commands that arrive earlier
        // see null and are left unhandled.
        Ui_SetUserData(d, lParam);
        show(d, reinterpret_cast<Run*>(lParam));
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<Run*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    switch (id) {
    case kPolyDlgOk:
    case kIdOk: accept(d, run); break;
    case kPolyDlgCancel:
    case kIdCancel:
        // Open, Edit and the pattern buttons may already have changed these two in the workspace
        // state, so Cancel has to put them back. The block needs no such step, being a copy.
        stateOf(run).patternPath = run->openingPath;
        stateOf(run).patternLoaded = run->openingLoaded;
        Ui_EndDialog(d, 0);
        break;
    case kPolyDlgDrawBorder:
    case kPolyDlgSelBorder:
    case kPolyDlgAreaFill:
        // Saved before choose, because follow overwrites the box. An unchecked box counts as No
        // only when Draw Border is not the checked type. Going from Select Border with the box on
        // to Draw Border saves 1 and clears the box; going on to Area Fill keeps the 1 and checks
        // it again.
        if (Ui_IsDlgButtonChecked(d, kPolyDlgFillToBorder))
            stateOf(run).rememberedFillToBorder = 1;
        else if (!Ui_IsDlgButtonChecked(d, kPolyDlgDrawBorder))
            stateOf(run).rememberedFillToBorder = 0;
        choose(d, run, kPolyDlgDrawBorder, kPolyDlgAreaFill, id);
        break;
    case kPolyDlgRaster:
    case kPolyDlgOutline: chooseSolid(d, run, id); break;
    case kPolyDlgVector: choose(d, run, kPolyDlgRaster, kPolyDlgVector, id); break;
    case kPolyDlgSolid: chooseSolid(d, run, id); break;
    case kPolyDlgHatched:
    case kPolyDlgDcodePattern: choosePattern(d, run, id); break;
    case kPolyDlgFlood:
    case kPolyDlgPour: Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, id); break;
    case kPolyDlgActiveLayer: follow(d, run); break;
    case kPolyDlgOpenPattern: openPattern(d, run); break;
    case kPolyDlgEditPattern: editPattern(d, run); break;
    case kPolyDlgDcodeButton: chooseDcode(d, run); break;
    case kPolyDlgLayerButton: chooseLayer(d, run); break;
    default: break;
    }
    return 1;
}

} // namespace

int PolyDlg_PolygonSettings(Workspace* w)
{
    PolyWsState* s = PolyCfg_State(w);
    // Without polygon state there is nothing to edit, and the result is the same 0 as for Cancel.
    if (!s)
        return 0;
    if (s->firstUse) {
        // The first opening starts from the full reset with a rastered fill on layer 0.
        PolyParams_InitFillParams(&s->block, kPolyMethodRaster, 1);
        // Set after the reset so that its value cannot be overwritten. These starting values go
        // into the workspace state itself and remain even if the dialog is cancelled.
        s->block.word[kPwLayer] = 0;
        s->firstUse = 0;
    }
    // A local is enough, because the dialog is modal and ends before this function returns.
    Run run{w, s->block};
    run.openingPath = s->patternPath;
    run.openingLoaded = s->patternLoaded;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // Compared with 1 so that Cancel and a failure to open the dialog both give 0.
    return Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run)) == 1;
}
