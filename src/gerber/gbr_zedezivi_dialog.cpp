// ZedeZivi's command: the dialog of the film, spacings and target layer, the fit check, the
// confirmation, and the statements that record and run the placement.
#include "gerber/gbr_zedezivi.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_services.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/draw_attr.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/ext_design.h"

namespace {

constexpr int32_t kCmdZedeZivi = 613;
constexpr int32_t kOpSpread = 10111, kOpDimension = 10113, kOpSpacing = 10114, kOpOutline = 10115;
constexpr int32_t kOpPanelize = 10116, kOpCentre = 10543, kOpSetFilmBox = 10090;
constexpr int kModule = 493;
constexpr int kPromptModule = 492; // the command's status-line texts
// The largest film side pressOk accepts: 714999999 passes, while 715000000, the magnitude the
// default extents use, is refused.
constexpr int32_t kFilmLimit = 714999999;
constexpr const char* kPrefSection = "Panelize Preferences";

enum : int {
    kDimension = 1002, kDimUnit = 1003, kSpacing = 1004, kSpaceUnit = 1005, kBetween = 1006, kOffset = 1007,
    kBorder = 1014, kBorderUnit = 1015, kTargetButton = 1018, kTarget = 1019, kCentre = 1032, kOk = 1998,
    kCancel = 1999, kDimLabel = 900, kBorderLabel = 901, kSpaceLabel = 902,
};
// The three unit texts are empty here and filled by initDialog, because the unit depends on the
// workspace. The group flag on the first radio button opens the pair it forms with Offset.
const UiDlgItem kItems[] = {
    {kDimLabel, UiCtlKind::Text, "Panel Dimension", 8, 10, 120, 18},
    {kDimension, UiCtlKind::Edit, "", 132, 6, 160, 22, kUiDlgTabStop, 40},
    {kDimUnit, UiCtlKind::Text, "", 298, 10, 60, 18},
    {kBorderLabel, UiCtlKind::Text, "Border Spacing", 8, 38, 120, 18},
    {kBorder, UiCtlKind::Edit, "", 132, 34, 160, 22, kUiDlgTabStop, 40},
    {kBorderUnit, UiCtlKind::Text, "", 298, 38, 60, 18},
    {kCentre, UiCtlKind::Check, "Center images", 8, 64, 200, 20, kUiDlgTabStop},
    {kSpaceLabel, UiCtlKind::Text, "Image Spacing", 8, 94, 120, 18},
    {kSpacing, UiCtlKind::Edit, "", 132, 90, 160, 22, kUiDlgTabStop, 40},
    {kSpaceUnit, UiCtlKind::Text, "", 298, 94, 60, 18},
    {kBetween, UiCtlKind::Radio, "Space Between", 132, 118, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kOffset, UiCtlKind::Radio, "Offset", 256, 118, 100, 20},
    {kTargetButton, UiCtlKind::Button, "Target Layer", 8, 148, 120, 24, kUiDlgTabStop},
    {kTarget, UiCtlKind::Edit, "", 132, 148, 226, 22, kUiDlgTabStop, 40},
    {kOk, UiCtlKind::Button, "OK", 200, 182, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 286, 182, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"ZEDEZIVI_DLG", "Zedezivi", 366, 214, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives in ZedeZivi_Run's frame for one pass of its loop; the dialog only holds a pointer to it.
// Edits go into the copy, so what is typed reaches the design's parameters only through the
// statements of issue.
struct RunState {
    Workspace* w;
    ZedeZiviParams work; // the working copy of this run
};

// Sizes are shown in inches for a mil workspace and in the workspace's unit otherwise.
int shownUnit(const Workspace* w) { return w->settings->unit == kUnitsMil ? kUnitsInch : w->settings->unit; }

// Writes the two lengths as "x:y" with four decimals. ZedeZivi_ParseSize can read this form back,
// since it skips the colon like any other character that is neither digit nor point.
void showPair(UiWindow* d, int id, const Workspace* w, int32_t x, int32_t y)
{
    char text[80];
    std::snprintf(text, sizeof text, "%.4lf:%.4lf", Units_ToUser(x, shownUnit(w)), Units_ToUser(y, shownUnit(w)));
    Ui_SetDlgItemText(d, id, text);
}

// The digits and points from the first digit or point on as one number ("%lf"); signs are not read.
const char* scanUnsigned(const char* p, double* value)
{
    // Skips whatever cannot begin a number, including a minus sign, so "-2.5" gives 2.5.
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '.')
        ++p;
    // Null means that no number was left, which keeps a missing number apart from an entered 0;
    // the value is then untouched.
    if (!*p)
        return nullptr;
    char number[64];
    int n = 0;
    // Stops at 63 characters to leave room for the terminator. The whole run of digits and points
    // is consumed even where the conversion stops earlier: "1.2.3" gives 1.2, and the next scan
    // starts after the 3.
    while ((std::isdigit(static_cast<unsigned char>(*p)) || *p == '.') && n < 63)
        number[n++] = *p++;
    number[n] = '\0';
    *value = std::strtod(number, nullptr);
    return p;
}

bool activeOf(const Workspace* w) { return w && w->settings; }

RunState* stateOf(UiWindow* d) { return reinterpret_cast<RunState*>(Ui_GetUserData(d)); }

// An emptied field keeps the value already in the working copy, and so does a text without a
// number, because ZedeZivi_ParseSize then writes nothing.
void readPair(UiWindow* d, int id, const Workspace* w, int32_t* x, int32_t* y)
{
    char text[80] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    if (text[0])
        ZedeZivi_ParseSize(w, text, x, y);
}

// Centred images use no image spacing, so its field and both mode buttons are greyed while
// centring is on. pressOk reads them all the same, so the spacing survives a run with centring.
void enableSpacing(UiWindow* d, bool centre)
{
    for (int id : {kSpacing, kBetween, kOffset})
        Ui_EnableDlgItem(d, id, !centre);
}

// A number without a layer, such as the 0 prepare stores when it gets no target, empties the
// field. The text matters beyond display: pressOk takes the target's number from it.
void showTarget(UiWindow* d, const Workspace* w, int32_t number)
{
    char label[kLayerLabelSize] = "";
    if (const Layer* l = w->layers ? Layer_Find(w->layers, number) : nullptr)
        Layer_FormatLabel(l, label, sizeof label);
    Ui_SetDlgItemText(d, kTarget, label);
}

// The persistent parameters afresh for a new run: spread on, an empty target layer, the film of
// the film box, the pending spacing defaults, centred images, the shown layers' extents.
void prepare(Workspace* w)
{
    // This is the design's own record, not the working copy, so what is set here holds even when
    // the dialog is cancelled.
    ZedeZiviParams* p = ZedeZivi_Params(w);
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    Layer* target = nullptr;
    // Takes the first unused layer whose name begins with "Layer_"; the loop ends as soon as one
    // is found.
    for (Layer* l = w->layers->head; l && !target; l = l->next)
        if (std::strncmp(l->name, "Layer_", 6) == 0 && Layer_IsUnused(w, l))
            target = l;
    // A layer appended here exists before the dialog opens. ZedeZivi_Run deletes it again on
    // Cancel if it is still unused and has no custom name.
    if (!target)
        target = Layer_AppendNew(w->layers);
    p->spread = 1;
    p->targetLayer = target ? target->number : 0;
    // With the outline off, ZedeZivi_Run also clears the outline margin of the working copy.
    p->outline = 0;
    // The film box is read as x, y, x, y of two corners. The differences are taken in 64 bits, so
    // corners far apart do not overflow, and their magnitude is used, so the order of the corners
    // does not matter.
    const int32_t* f = w->settings->filmBox;
    p->filmX = static_cast<int32_t>(std::llabs(int64_t{f[2]} - f[0]));
    p->filmY = static_cast<int32_t>(std::llabs(int64_t{f[1]} - f[3]));
    // The preference values are applied once, while the flag is set. Later runs start from the
    // spacings the design's parameters already hold.
    if (g->spacingPending) {
        p->borderX = g->borderDefault[0], p->borderY = g->borderDefault[1];
        p->spaceX = g->spaceDefault[0], p->spaceY = g->spaceDefault[1];
        g->spacingPending = false;
    }
    p->centreImages = 1;
    Box b{};
    Ext_OfVisibleDesign(w, &b);
    // The order is xmin, ymax, xmax, ymin; imageWidth and imageHeight depend on it.
    p->extents[0] = b.xmin, p->extents[1] = b.ymax, p->extents[2] = b.xmax, p->extents[3] = b.ymin;
}

void initDialog(UiWindow* d, RunState* st)
{
    // Stored first, since the command handlers reach the run through stateOf, and dialogProc
    // passes no command on before it is set.
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    Workspace* w = st->w;
    const ZedeZiviParams& p = st->work;
    showTarget(d, w, p.targetLayer);
    const char* unit = Units_Name(w->settings->unit == kUnitsMil ? kUnitsInch : kUnitsMm);
    for (int id : {kDimUnit, kSpaceUnit, kBorderUnit})
        Ui_SetDlgItemText(d, id, unit ? unit : "");
    showPair(d, kDimension, w, p.filmX, p.filmY);
    showPair(d, kSpacing, w, p.spaceX, p.spaceY);
    showPair(d, kBorder, w, p.borderX, p.borderY);
    Ui_CheckDlgButton(d, p.spacingMode == kZzOffset ? kOffset : kBetween, 1);
    Ui_CheckDlgButton(d, kCentre, p.centreImages ? 1 : 0);
    enableSpacing(d, p.centreImages != 0);
    Ui_SetFocus(Ui_GetDlgItem(d, kTarget));
}

// The numbers of the shown layers in use, in list order: the images.
std::vector<int32_t> shownInUse(Workspace* w)
{
    // The order of the list decides which image goes into which preview cell, and the size of the
    // result is the number of images to fit.
    std::vector<int32_t> numbers;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->state == 0 && !Layer_IsUnused(w, l))
            numbers.push_back(l->number);
    return numbers;
}

int32_t imageCount(Workspace* w) { return static_cast<int32_t>(shownInUse(w).size()); }

// With extents of 100, 900, 600, 200 the image is 600 - 100 = 500 wide and 900 - 200 = 700 high.
int32_t imageWidth(const ZedeZiviParams& p) { return p.extents[2] - p.extents[0]; }
int32_t imageHeight(const ZedeZiviParams& p) { return p.extents[1] - p.extents[3]; }

// Reads the fields into the working copy and then checks them. A refusal keeps the dialog open
// with the other entries as typed and puts back only the film size; success ends the dialog with
// 1, the answer ZedeZivi_Run takes for OK.
int pressOk(UiWindow* d)
{
    RunState* st = stateOf(d);
    Workspace* w = st->w;
    ZedeZiviParams& p = st->work;
    readPair(d, kDimension, w, &p.filmX, &p.filmY);
    readPair(d, kSpacing, w, &p.spaceX, &p.spaceY);
    readPair(d, kBorder, w, &p.borderX, &p.borderY);
    p.spacingMode = Ui_IsDlgButtonChecked(d, kOffset) ? kZzOffset : kZzSpaceBetween;
    p.centreImages = Ui_IsDlgButtonChecked(d, kCentre) ? 1 : 0;
    // The size limit is tested first, so the fit check does not run on a film beyond it. The
    // answer 3 means that not even one image fits.
    if (p.filmX > kFilmLimit || p.filmY > kFilmLimit ||
        ZedeZivi_FitCheck(p, imageWidth(p), imageHeight(p), imageCount(w)) == 3) {
        const bool tooLarge = p.filmX > kFilmLimit || p.filmY > kFilmLimit;
        Ui_Warn(w, Msg_GetText(kModule, tooLarge ? 1 : 10), Msg_GetText(kModule, tooLarge ? 2 : 103));
        // The design's parameters still hold the film size prepare took from the film box, because
        // the statements that would change it have not been issued yet.
        const ZedeZiviParams* kept = ZedeZivi_Params(w);
        p.filmX = kept->filmX, p.filmY = kept->filmY;
        showPair(d, kDimension, w, p.filmX, p.filmY);
        return 1;
    }
    char label[64] = "", name[kLayerNameSize] = "";
    Ui_GetDlgItemText(d, kTarget, label, sizeof label);
    // Only a number above 0 replaces the target. A text that yields none leaves the target the
    // working copy had.
    int32_t number = -1;
    Layer_ParseLabel(label, &number, name, sizeof name);
    if (number > 0)
        p.targetLayer = number;
    Ui_EndDialog(d, 1);
    return 1;
}

int toggleCentre(UiWindow* d, int id)
{
    enableSpacing(d, Ui_IsDlgButtonChecked(d, id) != 0);
    return 1;
}

// The layer list: every layer of the design by its label, then a new layer; the list answers the
// chosen layer's number + 1, 0 for a new layer and -2 for Cancel.
enum : int { kLayerList = 1001, kListOk = 1, kListCancel = 2, kNewLayerAnswer = 0, kListCancelled = -2 };
const UiDlgItem kListItems[] = {
    {kLayerList, UiCtlKind::List, "", 8, 8, 240, 160, kUiDlgTabStop},
    {kListOk, UiCtlKind::Button, "OK", 96, 176, 72, 24, kUiDlgTabStop},
    {kListCancel, UiCtlKind::Button, "Cancel", 176, 176, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate{"ZEDEZIVI_LAYERS_DLG", "Layer List", 256, 208, kListOk, kListItems,
                                  static_cast<int>(sizeof kListItems / sizeof kListItems[0])};

struct ListState {
    Workspace* w;
    std::vector<int32_t> numbers; // the layer of each entry; the last entry is the new layer
};

// Fills the list and the numbers in step, so that the position of an entry is also its index in
// numbers. "New Layer" comes last and gets no number, which makes its position equal to the size
// of numbers.
void fillLayerList(UiWindow* d, ListState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    char label[kLayerLabelSize];
    for (const Layer* l = st->w->layers->head; l; l = l->next) {
        Layer_FormatLabel(l, label, sizeof label);
        Ui_SendDlgItem(d, kLayerList, kLbAddString, 0, reinterpret_cast<UiLParam>(label));
        st->numbers.push_back(l->number);
    }
    Ui_SendDlgItem(d, kLayerList, kLbAddString, 0, reinterpret_cast<UiLParam>("New Layer"));
}

// OK or a double click with an entry chosen ends the list with its answer; without one it stays.
void acceptLayer(UiWindow* d, const ListState* st)
{
    const auto k = static_cast<int>(Ui_SendDlgItem(d, kLayerList, kLbGetCurSel, 0, 0));
    // A negative position means that nothing is chosen. The position equal to the size is valid,
    // as it is the new layer's entry.
    if (k < 0 || k > static_cast<int>(st->numbers.size()))
        return;
    // With the layers 3 and 7 listed, entry 1 answers 8 and entry 2, the new layer, answers 0. The
    // added 1 keeps a layer numbered 0 apart from the new layer's answer.
    Ui_EndDialog(d, k == static_cast<int>(st->numbers.size()) ? kNewLayerAnswer : st->numbers[k] + 1);
}

UiResult layerListProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        fillLayerList(d, reinterpret_cast<ListState*>(lParam));
        return 1;
    }
    // Messages that arrive before the list is initialised find no state and are left unhandled.
    auto* st = reinterpret_cast<ListState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kListOk || (id == kLayerList && Ui_ParamHigh(wParam) == kLbnDblClk))
        acceptLayer(d, st);
    else if (id == kListCancel || id == kIdCancel)
        Ui_EndDialog(d, kListCancelled);
    return 1;
}

// The target from the layer list: a chosen layer, or a new one above the highest, goes into the
// target field by its label; Cancel (or a list that cannot be shown) changes nothing.
int chooseTarget(UiWindow* d)
{
    Workspace* w = stateOf(d)->w;
    ListState list{w, {}};
    const UiResult answer = Ui_DialogBoxParam(&kListTemplate, d, layerListProc, reinterpret_cast<UiLParam>(&list));
    Layer* chosen = nullptr;
    if (answer == kNewLayerAnswer)
        chosen = Layer_AppendNew(w->layers);
    else if (answer > 0)
        chosen = Layer_Find(w->layers, static_cast<int32_t>(answer - 1));
    // Only the field changes here. The working copy gets the new target when pressOk reads the
    // label, so a later Cancel drops the choice.
    if (chosen)
        showTarget(d, w, chosen->number);
    return 1;
}

const UiCmdRow kCommands[] = {
    Ui_CmdRow(kOk, pressOk),
    Ui_CmdRow(kCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kCentre, toggleCentre),
    Ui_CmdRow(kTargetButton, chooseTarget),
    UiCmdRow{0, 0, nullptr, nullptr, nullptr},
};

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(d, reinterpret_cast<RunState*>(lParam));
        return 1;
    }
    // Commands can arrive while the dialog is still being built; without a state the handlers
    // would have nothing to work on.
    if (message != kWmCommand || !stateOf(d))
        return 0;
    return Ui_DispatchDlgCommandMsg(kCommands, d, wParam, lParam);
}

// Each preference holds two whole numbers as "x:y", stored without unit conversion. A pair counts
// only when both numbers are read: "500:250" is taken, "500" leaves the earlier default. The
// values reach a run through prepare.
void readSpacingDefaults(GbrWorkspace* g)
{
    char text[64] = "";
    long x = 0, y = 0;
    Pref_ReadString(kPrefSection, "Default_Border_Space", "", text, static_cast<int>(sizeof text));
    if (std::sscanf(text, "%ld:%ld", &x, &y) == 2)
        g->borderDefault[0] = static_cast<int32_t>(x), g->borderDefault[1] = static_cast<int32_t>(y);
    Pref_ReadString(kPrefSection, "Default_Image_Space", "", text, static_cast<int>(sizeof text));
    if (std::sscanf(text, "%ld:%ld", &x, &y) == 2)
        g->spaceDefault[0] = static_cast<int32_t>(x), g->spaceDefault[1] = static_cast<int32_t>(y);
}

// The statements that keep the run's values and place the images.
void issue(Workspace* w, const ZedeZiviParams& p)
{
    // The placement works from the design's parameters, so the statements that record them come
    // first and the one that places the images comes last.
    Cmd_RunOp(w, kOpSpread, p.spread, p.targetLayer, 0, 0, 0, nullptr);
    // The mode is recorded as 0 for Space Between (1006 - 1006) and 1 for Offset (1007 - 1006).
    Cmd_RunOp(w, kOpSpacing, p.borderX, p.borderY, p.spaceX, p.spaceY, p.spacingMode - kZzSpaceBetween, nullptr);
    Cmd_RunOp(w, kOpDimension, p.filmX, p.filmY, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpOutline, p.outline, p.outlineValue1, p.outlineValue2, p.outlineMargin, 0, nullptr);
    Cmd_RunOp(w, kOpCentre, p.centreImages, 0, 0, 0, 0, nullptr);
    // The film becomes a box from the origin, its sides given in the order in which prepare reads
    // the film box: left 0, top filmY, right filmX, bottom 0.
    Cmd_RunOp(w, kOpSetFilmBox, 0, p.filmY, p.filmX, 0, 0, nullptr);
    Cmd_RunOp(w, kOpPanelize, 0, 0, 0, 0, 0, nullptr);
}

int32_t zedeziviCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Gbr_Services().showStatusText(w, Msg_GetText(kPromptModule, 1));
    ZedeZivi_Run(w);
    // The command counts as done whether the statements were issued or the dialog was cancelled.
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

void ZedeZivi_ParseSize(const Workspace* w, const char* text, int32_t* x, int32_t* y)
{
    const int unit = w && w->settings ? w->settings->unit : kUnitsMil;
    // In a mil workspace "2.5" means 2.5 inches and is converted as 2500 mils.
    const double scale = unit == kUnitsMil ? 1000.0 : 1.0; // inches shown for mils
    double a = 0, b = 0;
    const char* rest = scanUnsigned(text ? text : "", &a);
    if (!rest)
        return;
    // For "12:18" the first scan stops at the colon and the second finds 18. For "12" the second
    // scan finds nothing, and the size becomes 12 by 12.
    if (!scanUnsigned(rest, &b))
        b = a;
    *x = Units_FromUser(a * scale, unit);
    *y = Units_FromUser(b * scale, unit);
}

// Each pass of the loop shows the dialog and then the confirmation. Cancel in the dialog or OK in
// the confirmation leaves the loop; a rejected confirmation starts another pass with the same
// values.
int ZedeZivi_Run(Workspace* w)
{
    if (!activeOf(w) || !w->layers)
        return 0;
    if (imageCount(w) == 0) {
        Ui_Warn(w, Msg_GetText(kModule, 104), Msg_GetText(kModule, 103));
        return 0;
    }
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    for (;;) {
        readSpacingDefaults(g);
        // prepare would overwrite the user's entries and look for a target again, so it is left
        // out when the dialog comes back after a rejected confirmation.
        if (!g->zedeZiviReshow)
            prepare(w);
        RunState st{w, g->zedeZiviReshow ? g->zedeZiviWork : *ZedeZivi_Params(w)};
        if (Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, dialogProc,
                              reinterpret_cast<UiLParam>(&st)) != 1) {
            // Any answer but 1 counts as Cancel. The target comes from the design's parameters, so
            // this is the layer prepare picked, not one chosen in the dialog; it goes only while
            // unused and without a custom name.
            const ZedeZiviParams* p = ZedeZivi_Params(w);
            Layer* target = Layer_Find(w->layers, p->targetLayer);
            if (target && Layer_IsUnused(w, target) && !Layer_HasCustomName(target))
                Layer_Delete(w, w->layers, target);
            g->zedeZiviReshow = false;
            return 0;
        }
        // The fit check and the preview below both take the working copy, so the margin must be
        // cleared before either runs.
        if (!st.work.outline)
            st.work.outlineMargin = 0;
        // pressOk has already turned away the case where nothing fits, so what is left to report
        // is that more than one film is needed.
        if (ZedeZivi_FitCheck(st.work, imageWidth(st.work), imageHeight(st.work), imageCount(w)) == 2)
            Ui_Warn(w, Msg_GetText(kModule, 17), Msg_GetText(kModule, 18));
        const ZzPreview preview = ZedeZivi_PreviewLayout(st.work, shownInUse(w));
        Gbr_Services().showFilmPreview(w, &preview);
        // The answer 0 is OK; any other goes on to the steps that reopen the dialog.
        if (Ui_AskOkCancel(w, Msg_GetText(kModule, 102), Msg_GetText(kModule, 103)) == 0) {
            issue(w, st.work);
            g->zedeZiviReshow = false;
            return 1;
        }
        Gbr_Services().showFilmPreview(w, nullptr);
        // The flag and the saved copy carry the entries into the next pass. Both ways out of the
        // loop clear the flag, so the next command starts afresh.
        g->zedeZiviReshow = true;
        g->zedeZiviWork = st.work;
    }
}

const UiDlgTemplate* ZedeZivi_DialogTemplate() { return &kTemplate; }

void ZedeZivi_RegisterCommand() { Cmd_RegisterImmediate(kCmdZedeZivi, zedeziviCommand); }
