// Polygon Settings: the dialog over a working copy of the current fill settings.
#include "polygons/poly_dialogs.h"

#include <cstdio>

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

namespace {

constexpr int kMsgDlg = 506;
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
    {kPolyDlgDcodeButton, C::Text, "Starting Dcode", 16, 118, 140, 18},
    {kPolyDlgDcode, C::Edit, "", 166, 116, 80, 20, kEditStyle, 10},
    {kPolyDlgActiveLayer, C::Check, "Active Layer", 16, 144, 140, 16, kTab},
    {1011, C::Text, "Target Layer", 166, 144, 80, 18},
    {kPolyDlgLayer, C::Edit, "", 250, 142, 60, 20, kEditStyle, 10},
    {kPolyDlgClearanceLabel, C::Text, "Polygon Clearance (mils)", 16, 172, 150, 18},
    {kPolyDlgClearance, C::Edit, "", 166, 170, 80, 20, kEditStyle, 20},
    {kPolyDlgOk, C::Button, "OK", 140, 204, 80, 26, kTab},
    {kPolyDlgCancel, C::Button, "Cancel", 260, 204, 80, 26, kTab},
};
const UiDlgTemplate kTemplate{"POLYGONDLGBOX", "Polygon Settings", 484, 240, kPolyDlgOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct Run {
    Workspace* w;
    PolyFillParams block{};
};

int checkedOf(UiWindow* d, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (Ui_IsDlgButtonChecked(d, first + i))
            return i;
    return 0;
}

// The enabled controls follow the method: a pattern other than Solid only with Vector Fill, the
// starting D-code not with Raster Fill; Fill to Border not with Draw Border.
void follow(UiWindow* d)
{
    const int method = checkedOf(d, kPolyDlgRaster, 3); // 0 raster, 1 outline, 2 vector
    const bool vector = method == 2, raster = method == 0;
    if (!vector)
        Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid);
    Ui_EnableDlgItem(d, kPolyDlgHatched, vector);
    Ui_EnableDlgItem(d, kPolyDlgDcodePattern, vector);
    Ui_EnableDlgItem(d, kPolyDlgSolid, !raster);
    Ui_EnableDlgItem(d, kPolyDlgDcode, !raster);
    Ui_SetDlgItemText(d, kPolyDlgDcodeButton, Msg_GetText(kMsgDlg, Ui_IsDlgButtonChecked(d, kPolyDlgSolid) ? 32 : 31));
    const bool drawBorder = Ui_IsDlgButtonChecked(d, kPolyDlgDrawBorder) != 0;
    if (drawBorder)
        Ui_CheckDlgButton(d, kPolyDlgFillToBorder, 0);
    Ui_EnableDlgItem(d, kPolyDlgFillToBorder, !drawBorder);
    Ui_EnableDlgItem(d, kPolyDlgLayer, !Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer));
}

void show(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    const int32_t* word = r->block.word;
    const int32_t addType = PolyCfg_GetAddType(w);
    Ui_CheckRadioButton(d, kPolyDlgDrawBorder, kPolyDlgAreaFill, kPolyDlgDrawBorder + (addType & 3) % 3);
    const int method = word[kPwMethod] == kPolyMethodRaster ? 0 : word[kPwMethod] == kPolyMethodOutline ? 1 : 2;
    Ui_CheckRadioButton(d, kPolyDlgRaster, kPolyDlgVector, kPolyDlgRaster + method);
    Ui_CheckRadioButton(d, kPolyDlgSolid, kPolyDlgDcodePattern, kPolyDlgSolid + (word[kPwPattern] % 3 + 3) % 3);
    Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, PolyCfg_GetDeleteIslands(w) ? kPolyDlgPour : kPolyDlgFlood);
    Ui_CheckDlgButton(d, kPolyDlgFillToBorder, PolyCfg_GetFillToBorder(w) ? 1 : 0);
    const bool active = word[kPwLayer] < 0;
    Ui_CheckDlgButton(d, kPolyDlgActiveLayer, active ? 1 : 0);
    Ui_SetDlgItemInt(d, kPolyDlgLayer, active ? 0 : word[kPwLayer] + 1);
    Ui_SetDlgItemInt(d, kPolyDlgDcode, word[kPwBorderDcode]);
    Ui_SetDlgItemText(d, kPolyDlgClearance, Units_FormatCurrentFixed(w, word[kPwClearance]).text);
    Ui_SetDlgItemText(d, kPolyDlgClearanceLabel, Msg_GetText(kMsgDlg, Units_CurrentUnit(w) == 0 ? 13 : 14));
    follow(d);
}

void warn(Workspace* w, int text, int caption)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, text), Msg_GetText(kMsgDlg, caption),
                       kMbOk | kMbIconExclamation | kMbTaskModal);
}

// OK: the fields read, checked, and the settings' operations run.
void accept(UiWindow* d, Run* r)
{
    Workspace* w = r->w;
    int32_t* word = r->block.word;
    char text[32] = "";
    Ui_GetDlgItemText(d, kPolyDlgClearance, text, sizeof text);
    int32_t clearance = Units_ParseValueCurrent(w, text);
    if (clearance < 0)
        clearance = word[kPwClearance];
    int32_t layer = 0, dcode = 0;
    if (Ui_GetDlgInt(d, kPolyDlgLayer, &layer) != kUiFieldOk || layer <= 0)
        layer = word[kPwLayer] + 1;
    if (Ui_GetDlgInt(d, kPolyDlgDcode, &dcode) != kUiFieldOk || dcode < 0)
        dcode = word[kPwBorderDcode];
    const bool active = Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer) != 0;
    const int addType = checkedOf(d, kPolyDlgDrawBorder, 3);
    const int pattern = checkedOf(d, kPolyDlgSolid, 3);
    const int methodChoice = checkedOf(d, kPolyDlgRaster, 3);
    const int32_t method = methodChoice == 0 ? kPolyMethodRaster : methodChoice == 1 ? kPolyMethodOutline : kPolyMethodVector;
    if (pattern == kPolyPatternSolid && dcode == 0 && method != kPolyMethodRaster) {
        if (method == kPolyMethodOutline)
            warn(w, 34, 31);
        else
            warn(w, 33, 32);
        return;
    }
    if (pattern != kPolyPatternSolid) {
        // Pattern files are not offered by this dialog: the rows come from the current settings.
        if (word[kPwPattern] != pattern) {
            warn(w, 15, 16);
            return;
        }
    }
    static const char* const kPatterns[] = {"SOLID", "HATCHED", "DCODE"};
    static const char* const kMethods[] = {"OUTLINE", "RASTER", "VECTOR"};
    static const char* const kAddTypes[] = {"DRAWBORDER", "SELBORDER", "AREAFILL"};
    Cmd_RunOp(w, kOpLayer, active ? -1 : layer - 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpBorder, dcode, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpClearance, clearance, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpPattern, 0, 0, 0, 0, 0, kPatterns[pattern]);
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
    if (addType != 0)
        Cmd_RunOp(w, kOpFillToBorder, 0, 0, 0, 0, 0, Ui_IsDlgButtonChecked(d, kPolyDlgFillToBorder) ? "Yes" : "No");
    Cmd_RunOp(w, kOpDeleteIslands, 0, 0, 0, 0, 0, Ui_IsDlgButtonChecked(d, kPolyDlgPour) ? "Yes" : "No");
    Ui_EndDialog(d, 1);
}

// A click on a radio button chooses it within its group, then the controls follow.
void choose(UiWindow* d, int first, int last, int id)
{
    if (Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)))
        Ui_CheckRadioButton(d, first, last, id);
    follow(d);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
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
    case kIdCancel: Ui_EndDialog(d, 0); break;
    case kPolyDlgDrawBorder:
    case kPolyDlgSelBorder:
    case kPolyDlgAreaFill: choose(d, kPolyDlgDrawBorder, kPolyDlgAreaFill, id); break;
    case kPolyDlgRaster:
    case kPolyDlgOutline:
    case kPolyDlgVector: choose(d, kPolyDlgRaster, kPolyDlgVector, id); break;
    case kPolyDlgSolid:
    case kPolyDlgHatched:
    case kPolyDlgDcodePattern: choose(d, kPolyDlgSolid, kPolyDlgDcodePattern, id); break;
    case kPolyDlgFlood:
    case kPolyDlgPour: Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, id); break;
    case kPolyDlgActiveLayer: follow(d); break;
    default: break;
    }
    return 1;
}

} // namespace

int PolyDlg_PolygonSettings(Workspace* w)
{
    PolyWsState* s = PolyCfg_State(w);
    if (!s)
        return 0;
    if (s->firstUse) {
        // The first opening starts from the full reset with a rastered fill on layer 0.
        Poly_InitFillParams(&s->block, kPolyMethodRaster, 1);
        s->block.word[kPwLayer] = 0;
        s->firstUse = 0;
    }
    Run run{w, s->block};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run)) == 1;
}
