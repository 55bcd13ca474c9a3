// The draws-to-flash commands: the automatic command with its dialog D2FAUTO_INIT, the
// interactive command with its dialogs D2FOPTDLG and D2FDLG, and the operations a macro replays.
#include <algorithm>
#include <cmath>
#include <map>

#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "layers/lyr_commands.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/workspace.h"
#include "optimize/d2f_internal.h"
#include "optimize/teardrop.h"
#include "picking/cur_cursor.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Command numbers come first, then the operation numbers. Each number is tied to its handler in
// D2f_RegisterCommands. An operation also needs a case in interactiveOp or autoOp, because their
// default branch returns 0.
constexpr int32_t kCmdOldFlash = 617;
constexpr int32_t kCmdPatternFlash = 619;
constexpr int32_t kCmdAutoFlash = 661;
constexpr int32_t kOpOptions = 10275;
constexpr int32_t kOpOptions1 = 10276;
constexpr int32_t kOpConvert = 10277;
constexpr int32_t kOpContinue = 10285;
constexpr int32_t kOpCancel = 10357;
constexpr int32_t kOpAuto1 = 10500;
constexpr int32_t kOpAuto2 = 10501;
constexpr int32_t kOpAuto3 = 10624;
constexpr int32_t kOpAutoEntire = 10634;

constexpr int kMsgDialogs = 151;
constexpr int kMsgInteractive = 352;
constexpr int kMsgAuto = 637;
constexpr int kMsgAutoDialog = 638;
// Half the side of the area used for a whole-layer run. The full span is 1,430,000,000, which
// still fits a signed 32-bit coordinate; doubling this constant would not leave that room.
constexpr int32_t kEntire = 715000000;
// The filter is cut to this many characters both when the dialog is accepted and when the
// operation stores it, so a replayed text gets the same cut as a typed one.
constexpr size_t kAutoFilterKept = 29;
// Internal units in one mil. The dialog defaults of 200 and 2 mil are therefore 2,540,000 and
// 25,400 units.
constexpr int32_t kMil = 12700;
constexpr int32_t kWindowPicking = 128;
constexpr int32_t kRubberBoxShape = 2;

const char* text(int module, int number) { return Msg_GetText(module, number); }
const char* textOf(const CmdOpCall& c) { return c.text ? c.text : ""; }
UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }
void prompt(Workspace* w, const char* t) { Edit_Services().showPrompt(w, t); }
// Smallest tolerance other than zero that the dialogs accept. It depends on the unit being
// displayed: 5000 units are 0.01 mm, and 6350 units are half a mil, so each limit reads as a round
// figure in its own unit.
int32_t smallestTolerance(Workspace* w) { return Units_CurrentUnit(w) == kUnitsMm ? 5000 : 6350; }

// The most common line width below 20 mil: the most frequent one when it also holds the longest
// line, else the one of the largest summed length. 0 without such lines.
int32_t commonLineWidth(Workspace* w)
{
    struct Entry {
        int64_t count = 0;
        double longest = 0, sum = 0;
    };
    // Keyed by width in ascending order. The strict comparisons further down keep the earlier
    // entry, so in a tie the narrower width wins.
    std::map<int32_t, Entry> widths;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->type == 21 || l->type == 13 || !l->itemRefs)
            continue;
        d2f::LayerObjects objects(w, l, d2f::DcodeFilter(""), false);
        for (int32_t i = 0; i < objects.size(); ++i) {
            const D2fObj& o = objects.at(i);
            if (Item_GetKind(o.item) != kItemLine)
                continue;
            // A line without an aperture gets width 0 and drops out at the range check, as does
            // one of 20 mil (254,000 units) or more.
            const Aperture* ap = d2f::apertureOf(w, o);
            const int32_t width = ap ? ap->GetMinSize() : 0;
            if (width <= 0 || width >= 20 * kMil)
                continue;
            // The diagonal of the object's extents box stands in for the line's length, which
            // serves slanted lines as well as straight ones.
            const double length = std::hypot(double(d2f::widthOf(o.ext)), double(d2f::heightOf(o.ext)));
            Entry& e = widths[width];
            ++e.count;
            e.longest = std::max(e.longest, length);
            e.sum += length;
        }
    }
    if (widths.empty())
        return 0;
    auto most = widths.begin(), longest = widths.begin(), summed = widths.begin();
    for (auto i = widths.begin(); i != widths.end(); ++i) {
        if (i->second.count > most->second.count)
            most = i;
        if (i->second.longest > longest->second.longest)
            longest = i;
        if (i->second.sum > summed->second.sum)
            summed = i;
    }
    // Example: 50 lines of 10 mil, the longest 1 inch and 20 inches in total, against 30 lines of
    // 8 mil, the longest 3 inches and 40 in total. The most frequent width is 10 but the longest
    // line is 8, so the summed length decides and 8 mil is returned.
    return most == longest ? most->first : summed->first;
}

// ---- The automatic command ----------------------------------------------------------------

enum AutoItem {
    kAutoOk = 5001,
    kAutoCancel = 5002,
    // The three guide boxes must stay consecutive and in this order. initAuto and acceptAuto
    // address them as kMaskTop + i, where i is also the index into the guide arrays.
    kMaskTop = 5010,
    kMaskBottom = 5011,
    kDrill = 5012,
    kEntireLayer = 5020,
    kWindowArea = 5021,
    kExclude = 5030,
    kIgnore = 5031,
    kWidth = 5040,
    kHeight = 5041,
    kMinWidth = 5042,
    kTolerance = 5043,
    kFilter = 5044,
    // Ui_CheckRadioButton is given the first and last number of a radio group, so the two numbers
    // of each pair have to stay adjacent.
    kViewAll = 5060,
    kMaintainView = 5061,
};

// Items 5050 to 5053 are the empty texts beside the four size fields. initAuto fills them with the
// current unit's name in one loop, so a further size field needs the next number and a wider loop.
const UiDlgItem kAutoItems[] = {
    {5100, UiCtlKind::Group, "Maximum Draw Size:", 8, 6, 220, 70},
    {5101, UiCtlKind::Text, "Width:", 16, 26, 70, 18},
    {kWidth, UiCtlKind::Edit, "", 90, 24, 80, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {5050, UiCtlKind::Text, "", 176, 26, 44, 18},
    {5102, UiCtlKind::Text, "Height:", 16, 50, 70, 18},
    {kHeight, UiCtlKind::Edit, "", 90, 48, 80, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {5051, UiCtlKind::Text, "", 176, 50, 44, 18},
    {5103, UiCtlKind::Group, "Selection Limits", 236, 6, 220, 70},
    {5104, UiCtlKind::Text, "Min. Width:", 244, 26, 70, 18},
    {kMinWidth, UiCtlKind::Edit, "", 318, 24, 80, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {5052, UiCtlKind::Text, "", 404, 26, 44, 18},
    {5105, UiCtlKind::Text, "Tolerance:", 244, 50, 70, 18},
    {kTolerance, UiCtlKind::Edit, "", 318, 48, 80, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {5053, UiCtlKind::Text, "", 404, 50, 44, 18},
    {5106, UiCtlKind::Group, "Search Control:", 8, 82, 220, 84},
    {kMaskTop, UiCtlKind::Check, "Mask Top for Top layer", 16, 100, 200, 18, kUiDlgTabStop},
    {kMaskBottom, UiCtlKind::Check, "Mask Bot for Bottom layer", 16, 120, 200, 18, kUiDlgTabStop},
    {kDrill, UiCtlKind::Check, "Drill data for internal layers", 16, 140, 200, 18, kUiDlgTabStop},
    {5107, UiCtlKind::Group, "Search Area:", 236, 82, 220, 84},
    {kEntireLayer, UiCtlKind::Radio, "Process Entire Layer", 244, 104, 200, 18, kUiDlgTabStop | kUiDlgGroup},
    {kWindowArea, UiCtlKind::Radio, "Window Area to Process", 244, 128, 200, 18},
    {5108, UiCtlKind::Group, "Conversion View Options:", 8, 172, 220, 64},
    {kViewAll, UiCtlKind::Radio, "View All", 16, 192, 200, 18, kUiDlgTabStop | kUiDlgGroup},
    {kMaintainView, UiCtlKind::Radio, "Maintain View", 16, 212, 200, 18},
    {kExclude, UiCtlKind::Check, "Exclude Existing Flashes", 244, 180, 200, 18, kUiDlgTabStop},
    {kIgnore, UiCtlKind::Check, "Ignore Single Stroked Lines", 244, 200, 200, 18, kUiDlgTabStop},
    {5109, UiCtlKind::Text, "Dcode Filter:", 8, 248, 90, 18},
    {kFilter, UiCtlKind::Edit, "", 100, 246, 200, 20, kUiDlgTabStop | kUiDlgBorder, 79},
    {kAutoOk, UiCtlKind::Button, "OK", 120, 280, 90, 26, kUiDlgTabStop},
    {kAutoCancel, UiCtlKind::Button, "Cancel", 250, 280, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kAutoTemplate{"D2FAUTO_INIT", "Automatic Draws to Flash", 464, 316, kAutoOk, kAutoItems,
                                  static_cast<int>(sizeof kAutoItems / sizeof kAutoItems[0])};

// The dialog's remembered values for the program's run.
struct AutoDialogKept {
    // True until initAuto has computed the defaults from the loaded layers; after that the values
    // last accepted are shown again.
    bool firstTime = true;
    int32_t width = 200 * kMil, height = 200 * kMil, minWidth = 0, tolerance = 2 * kMil;
    bool guide[3] = {false, false, false};
    // Which guides were available when the dialog was last opened. This lets initAuto tell a guide
    // the user switched off from one that could not be chosen.
    bool enabled[3] = {false, false, false};
    bool exclude = true, ignore = false, viewAll = false, entire = true;
    std::string filter;
};

// Creates the values on first use and hangs them on the workspace's state, so each workspace keeps
// its own. The cast back relies on this function being the one place here that fills the pointer.
AutoDialogKept& keptOf(Workspace* w)
{
    D2fWsState* s = D2f_State(w);
    if (!s->dialog)
        s->dialog = std::make_shared<AutoDialogKept>();
    return *std::static_pointer_cast<AutoDialogKept>(s->dialog);
}

// Looks through all layers, hidden ones included, unlike shownInternalLayer, which follows the
// list of shown layers.
bool hasLayerType(Workspace* w, int32_t type)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == type)
            return true;
    return false;
}

// A layer of type 21 counts only when it holds at least one element; an empty one leaves the drill
// guide unavailable.
bool hasDrillData(Workspace* w)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == 21 && l->ncElements && l->ncElements->count > 0)
            return true;
    return false;
}

bool shownInternalLayer(Workspace* w)
{
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (l->type == 1 || l->type == 2 || l->type == 14)
            return true;
    return false;
}

struct AutoRun {
    Workspace* w;
    // The kept drill setting as it was before the dialog ran. When it was off and an internal
    // layer is shown, acceptAuto asks for confirmation before it goes on.
    bool drillWhenOpened;
};

void showSize(UiWindow* d, Workspace* w, int id, int32_t v) { Ui_SetDlgItemText(d, id, Units_FormatCurrent(w, v).text); }

void initAuto(UiWindow* d, Workspace* w)
{
    AutoDialogKept& k = keptOf(w);
    // A guide needs both its own data and a layer to apply it to: type 11 with type 0, type 12
    // with type 3, and drill data with any layer of type 1, 2 or 14.
    const bool available[3] = {hasLayerType(w, 11) && hasLayerType(w, 0), hasLayerType(w, 12) && hasLayerType(w, 3),
                               hasDrillData(w) && (hasLayerType(w, 1) || hasLayerType(w, 2) || hasLayerType(w, 14))};
    if (k.firstTime) {
        k.width = k.height = 200 * kMil;
        k.tolerance = 2 * kMil;
        // A mil above the common width, so that width's traces are left alone; with no line to
        // go by that is a mil, which the run's own check takes (0 it refuses).
        k.minWidth = commonLineWidth(w) + kMil;
        for (int i = 0; i < 3; ++i)
            k.guide[i] = available[i];
        k.firstTime = false;
    } else {
        // A guide that has become available since the last opening comes up checked, while one the
        // user cleared stays cleared. Example: with no drill data at first, guide and enabled are
        // both false; once drill data is loaded, the result is true && (false || true), so the box
        // is checked.
        for (int i = 0; i < 3; ++i)
            k.guide[i] = available[i] && (k.guide[i] || !k.enabled[i]);
    }
    for (int i = 0; i < 3; ++i) {
        // The old availability is replaced only now, after the rule above has read it; merging the
        // two loops would need the same order for each guide.
        k.enabled[i] = available[i];
        Ui_EnableDlgItem(d, kMaskTop + i, available[i]);
        Ui_CheckDlgButton(d, kMaskTop + i, k.guide[i] ? 1 : 0);
    }
    showSize(d, w, kWidth, k.width);
    showSize(d, w, kHeight, k.height);
    showSize(d, w, kMinWidth, k.minWidth);
    showSize(d, w, kTolerance, k.tolerance);
    for (int id = 5050; id <= 5053; ++id)
        Ui_SetDlgItemText(d, id, Units_NameCurrent(w));
    Ui_CheckDlgButton(d, kExclude, k.exclude ? 1 : 0);
    Ui_CheckDlgButton(d, kIgnore, k.ignore ? 1 : 0);
    Ui_CheckRadioButton(d, kViewAll, kMaintainView, k.viewAll ? kViewAll : kMaintainView);
    Ui_CheckRadioButton(d, kEntireLayer, kWindowArea, k.entire ? kEntireLayer : kWindowArea);
    Ui_SetDlgItemText(d, kFilter, k.filter.c_str());
    Ui_CenterWindow(d);
}

// Returns the field's value in internal units, or -1 when the field cannot be read. The callers'
// range checks rely on this marker.
int32_t readSize(UiWindow* d, Workspace* w, int id)
{
    int32_t v = -1;
    return Ui_GetDlgCoord(d, id, Units_CurrentUnit(w), &v) == kUiFieldOk ? v : -1;
}

// Shows a catalog message with the limit written in the current unit and puts the focus on the
// offending field. It does not close the dialog, so the user can correct the entry. If the text
// cannot be formatted, an empty message is shown.
void refuse(Workspace* w, UiWindow* d, int number, int32_t value, int focus)
{
    char t[300];
    if (Str_FormatChecked(t, sizeof t, text(kMsgAutoDialog, number), Units_FormatCurrent(w, value).text) < 0)
        t[0] = '\0';
    Ui_MessageBoxFlags(w, t, text(kMsgAutoDialog, 101), kMbOk | kMbIconExclamation);
    if (UiWindow* field = Ui_GetDlgItem(d, focus))
        Ui_SetFocus(field);
}

// Checks first and stores afterwards: each early return leaves the kept values and the run's
// parameters as they were, with the dialog still open.
void acceptAuto(UiWindow* d, AutoRun* run)
{
    Workspace* w = run->w;
    // Any answer other than Yes returns to the dialog, where the drill box can still be changed.
    if (!run->drillWhenOpened && shownInternalLayer(w) &&
        Ui_MessageBoxFlags(w, text(kMsgAutoDialog, 105), text(kMsgAutoDialog, 104), kMbYesNo | kMbIconQuestion) != kIdYes)
        return;
    const int32_t tolerance = readSize(d, w, kTolerance);
    const int32_t smallest = smallestTolerance(w);
    // Zero is let through, but an unreadable field is refused here too, because its -1 is below
    // the limit. In mils, 6350 units is accepted and 6349 is not.
    if (tolerance != 0 && tolerance < smallest)
        return refuse(w, d, 100, smallest, kTolerance);
    const int32_t width = readSize(d, w, kWidth), height = readSize(d, w, kHeight), minWidth = readSize(d, w, kMinWidth);
    // A maximum equal to the minimum width is allowed. An unreadable width or height arrives as -1
    // and so fails against a minimum of zero or more.
    if (width < minWidth)
        return refuse(w, d, 102, minWidth, kWidth);
    if (height < minWidth)
        return refuse(w, d, 102, minWidth, kHeight);
    AutoDialogKept& k = keptOf(w);
    char filter[80] = "";
    Ui_GetDlgItemText(d, kFilter, filter, sizeof filter);
    k.filter = std::string(filter).substr(0, kAutoFilterKept);
    k.width = width;
    k.height = height;
    k.minWidth = minWidth;
    k.tolerance = tolerance;
    for (int i = 0; i < 3; ++i)
        k.guide[i] = Ui_IsDlgButtonChecked(d, kMaskTop + i) != 0;
    k.exclude = Ui_IsDlgButtonChecked(d, kExclude) != 0;
    k.ignore = Ui_IsDlgButtonChecked(d, kIgnore) != 0;
    k.viewAll = Ui_IsDlgButtonChecked(d, kViewAll) != 0;
    k.entire = Ui_IsDlgButtonChecked(d, kEntireLayer) != 0;
    // The values reach the run through operations, not by direct assignment, so the dialog and a
    // replayed macro fill autoParams by the same route. These three must come before the run is
    // started, since D2f_AutoRun is handed only the workspace and an area.
    Cmd_RunOp(w, kOpAuto1, 0, k.exclude, k.ignore, k.viewAll, 0, nullptr);
    Cmd_RunOp(w, kOpAuto2, k.width, k.height, k.minWidth, k.tolerance, 0, k.filter.c_str());
    Cmd_RunOp(w, kOpAuto3, k.guide[0], k.guide[1], k.guide[2], 0, 0, nullptr);
    if (k.entire) {
        // A result of 0 tells automaticCommand to end without picking a window, just as Cancel
        // does, because the whole-layer run is started right here. A result of 1 leads on to
        // picking.
        Ui_EndDialog(d, 0);
        Cmd_RunOp(w, kOpAutoEntire, 0, 0, 0, 0, 0, nullptr);
    } else {
        Ui_EndDialog(d, 1);
    }
}

UiResult autoProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initAuto(d, reinterpret_cast<AutoRun*>(lParam)->w);
        return 1;
    }
    // The user data is set by the init message, so a command arriving before that is left
    // unhandled instead of reading a null AutoRun.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<AutoRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kAutoOk || id == kIdOk)
        acceptAuto(d, run);
    else if (id == kAutoCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

// The command's window corners, kept between its events.
struct PickState {
    int points = 0;
    GeomPoint first{};
    // The view's cursor mode from before the command; endCommand puts it back, so it has to be
    // read before the mode is changed to window picking.
    int32_t savedCursor = 0;
};

// Creates the pick state on first use. It lives with the workspace because the two corners arrive
// in separate calls of the command.
PickState& autoPick(Workspace* w)
{
    D2fWsState* s = D2f_State(w);
    if (!s->autoPick)
        s->autoPick = std::make_shared<PickState>();
    return *std::static_pointer_cast<PickState>(s->autoPick);
}

void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// Leaves the view as the command found it and marks the command as finished. It is also used when
// the dialog is cancelled, where the cursor mode has not been changed yet and the restore has no
// effect.
void endCommand(Workspace* w, PickState& p)
{
    bandOff(w);
    if (w->view)
        w->view->cursorMode = p.savedCursor;
    w->command->done = 1;
}

// The events both commands share once started: two points make a window (with the box rubber
// band between them), Back drops the first point or ends the command, Suspend and Resume take
// the rubber band off and on again. `window` gets each finished window; `end` ends the command.
template <class Window, class End>
void windowEvent(Workspace* w, PickState& p, int32_t x, int32_t y, int32_t event, Window window, End end)
{
    switch (event) {
    case kCmdEventPoint:
        if (p.points == 0) {
            p.first = GeomPoint{x, y};
            p.points = 1;
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBoxShape);
        } else {
            bandOff(w);
            // The count goes back to 0 before the callback runs, so the command already waits for
            // a new first corner while the window is worked on, and the next two points make
            // another window.
            p.points = 0;
            window(Geom_MakeBox(p.first, GeomPoint{x, y}));
        }
        break;
    case kCmdEventBack:
        if (p.points == 1) {
            p.points = 0;
            bandOff(w);
        } else {
            end();
        }
        break;
    case kCmdEventEnd: end(); break;
    case kCmdEventSuspend: bandOff(w); break;
    case kCmdEventResume:
        // Something else may have changed the cursor mode during the suspension, so it is set
        // again; the first corner is still kept, and its rubber band returns with it.
        if (w->view)
            w->view->cursorMode = kWindowPicking;
        if (p.points == 1)
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBoxShape);
        break;
    default: break;
    }
}

void automaticCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    PickState& p = autoPick(w);
    if (event == kCmdEventStart) {
        // The reset must come before the cursor mode is saved, otherwise it would wipe the saved
        // value.
        p = PickState{};
        p.savedCursor = w->view ? w->view->cursorMode : 0;
        w->command->done = 0;
        if (w->interactive) {
            // The dialog gets a pointer to this local, which works because the dialog call returns
            // only with the dialog's result. Without an interactive user the dialog is skipped,
            // and the parameters are those the operations have stored.
            AutoRun run{w, keptOf(w).guide[2]};
            if (Ui_DialogBoxParam(&kAutoTemplate, ownerOf(w), autoProc, reinterpret_cast<UiLParam>(&run)) != 1) {
                endCommand(w, p);
                return;
            }
        }
        if (w->view)
            w->view->cursorMode = kWindowPicking;
    } else if (D2f_AutoRunBusy(w) && (event == kCmdEventSuspend || event == kCmdEventResume)) {
        // While the run works only its prompt and outlines come back.
        D2f_RedrawAutoOutlines(w);
    } else {
        // The command does not end after a run: it goes on asking for windows until End arrives,
        // or Back with no corner pending.
        windowEvent(w, p, x, y, event, [&](Box window) { D2f_AutoRun(w, window); }, [&]() { endCommand(w, p); });
    }
    // The prompt is renewed after each event that leaves the command active: text 5 asks while no
    // corner is set, text 6 once the first one is.
    if (!w->command->done)
        prompt(w, text(kMsgAuto, p.points == 0 ? 5 : 6));
}

uint8_t autoOp(Workspace* w, const CmdOpCall& c)
{
    D2fWsState* s = D2f_State(w);
    if (!s)
        return 0;
    D2fAutoParams& p = s->autoParams;
    switch (c.op) {
    case kOpAuto1:
        // Slot 0 is unused in this operation, so the flags start at slot 1; acceptAuto passes 0
        // there.
        p.excludeFlashes = c.a[1] != 0;
        p.ignoreSingleLines = c.a[2] != 0;
        p.viewAll = c.a[3] != 0;
        return 1;
    case kOpAuto2:
        p.maxWidth = c.a[0];
        p.maxHeight = c.a[1];
        p.minWidth = c.a[2];
        p.tolerance = c.a[3];
        p.filter = std::string(textOf(c)).substr(0, kAutoFilterKept);
        return 1;
    case kOpAuto3:
        // Packs the guides into bits in the dialog's order: 1 for mask top, 2 for mask bottom, 4
        // for drill. Top and drill together give 5.
        p.guides = (c.a[0] ? 1 : 0) | (c.a[1] ? 2 : 0) | (c.a[2] ? 4 : 0);
        return 1;
    case kOpAutoEntire:
        // Only a negative result counts as failure; a run that converts nothing but returns 0 is
        // still reported as done.
        return D2f_AutoRun(w, Box{-kEntire, kEntire, kEntire, -kEntire}) >= 0 ? 1 : 0;
    default: return 0;
    }
}

// ---- The interactive command --------------------------------------------------------------

enum OptItem {
    kOptTolerance = 1000,
    kOptRotated = 1001,
    kOptUnit = 1002,
    kOptFilter = 1003,
    kOptOk = 1004,
    kOptCancel = 1005,
    kOptViewAll = 1010,
    kOptMaintain = 1011,
};

const UiDlgItem kOptItems[] = {
    {1100, UiCtlKind::Text, "Tolerance:", 10, 12, 80, 18},
    {kOptTolerance, UiCtlKind::Edit, "", 94, 10, 90, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kOptUnit, UiCtlKind::Text, "", 190, 12, 50, 18},
    {kOptRotated, UiCtlKind::Check, "Rotated Patterns", 10, 40, 200, 18, kUiDlgTabStop},
    {1101, UiCtlKind::Text, "Dcode Filter:", 10, 68, 80, 18},
    {kOptFilter, UiCtlKind::Edit, "", 94, 66, 150, 20, kUiDlgTabStop | kUiDlgBorder, 79},
    {1102, UiCtlKind::Group, "Conversion View Options:", 10, 96, 234, 64},
    {kOptViewAll, UiCtlKind::Radio, "View All", 20, 116, 200, 18, kUiDlgTabStop | kUiDlgGroup},
    {kOptMaintain, UiCtlKind::Radio, "Maintain View", 20, 136, 200, 18},
    {kOptOk, UiCtlKind::Button, "OK", 30, 172, 80, 26, kUiDlgTabStop},
    {kOptCancel, UiCtlKind::Button, "Cancel", 140, 172, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kOptTemplate{"D2FOPTDLG", "Draws->Flash", 254, 208, kOptOk, kOptItems,
                                 static_cast<int>(sizeof kOptItems / sizeof kOptItems[0])};

// The workspace itself travels as the dialog's parameter. Nothing is written to the options here;
// OK sends them through kOpOptions1, and interactiveOp stores them.
UiResult optProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Workspace* w = reinterpret_cast<Workspace*>(lParam);
        const D2fOptions& o = D2f_State(w)->options;
        Ui_SetDlgItemText(d, kOptTolerance, Units_FormatCurrent(w, o.tolerance).text);
        Ui_SetDlgItemText(d, kOptUnit, Units_NameCurrent(w));
        Ui_CheckDlgButton(d, kOptRotated, o.rotated ? 1 : 0);
        Ui_SetDlgItemText(d, kOptFilter, o.filter.c_str());
        Ui_CheckRadioButton(d, kOptViewAll, kOptMaintain, o.viewAll ? kOptViewAll : kOptMaintain);
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    Workspace* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOptOk || id == kIdOk) {
        int32_t tolerance = 0;
        // An unreadable tolerance keeps the dialog open, and no operation is run.
        if (Ui_GetDlgCoord(d, kOptTolerance, Units_CurrentUnit(w), &tolerance) != kUiFieldOk)
            return 1;
        const int32_t smallest = smallestTolerance(w);
        // Zero passes without the minimum check. With millimetres shown, 4999 is refused and 5000
        // accepted.
        if (tolerance > 0 && tolerance < smallest) {
            char t[200];
            if (Str_FormatChecked(t, sizeof t, text(kMsgDialogs, 100), Units_FormatCurrent(w, smallest).text) < 0)
                t[0] = '\0';
            Ui_MessageBoxFlags(w, t, text(kMsgDialogs, 101), kMbOk | kMbIconExclamation);
            if (UiWindow* field = Ui_GetDlgItem(d, kOptTolerance))
                Ui_SetFocus(field);
            return 1;
        }
        char filter[80] = "";
        Ui_GetDlgItemText(d, kOptFilter, filter, sizeof filter);
        Cmd_RunOp(w, kOpOptions1, tolerance, Ui_IsDlgButtonChecked(d, kOptRotated) ? 1 : 0,
                  Ui_IsDlgButtonChecked(d, kOptViewAll) ? 1 : 0, 0, 0, filter);
        Ui_EndDialog(d, 1);
    } else if (id == kOptCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// The shape numbers 3004 to 3006 form one radio range and 3000 to 3001 another, so neither range
// may be split.
enum FlashItem {
    kByDcode = 3000,
    kBySize = 3001,
    kSizes = 3002,
    kPickDcode = 3003,
    kRound = 3004,
    kRectangle = 3005,
    kOblong = 3006,
    kDcodeText = 3008,
    kFlashOk = 3010,
    kFlashCancel = 3011,
};

const UiDlgItem kFlashItems[] = {
    {kByDcode, UiCtlKind::Radio, "Define by Selecting Dcode", 10, 10, 260, 18, kUiDlgTabStop | kUiDlgGroup},
    {kDcodeText, UiCtlKind::Text, "", 30, 32, 300, 18},
    {kPickDcode, UiCtlKind::Button, "Pick from List", 30, 54, 120, 24, kUiDlgTabStop},
    {kBySize, UiCtlKind::Radio, "Define by Size and Shape of Dcode", 10, 88, 260, 18, kUiDlgTabStop},
    {kSizes, UiCtlKind::Edit, "", 30, 110, 160, 20, kUiDlgTabStop | kUiDlgBorder, 40},
    {kRound, UiCtlKind::Radio, "Round", 30, 138, 90, 18, kUiDlgTabStop | kUiDlgGroup},
    {kRectangle, UiCtlKind::Radio, "Rectangle", 120, 138, 90, 18},
    {kOblong, UiCtlKind::Radio, "Oblong", 210, 138, 90, 18},
    {kFlashOk, UiCtlKind::Button, "OK", 60, 170, 80, 26, kUiDlgTabStop},
    {kFlashCancel, UiCtlKind::Button, "Cancel", 180, 170, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kFlashTemplate{"D2FDLG", "Draw to Flash", 340, 206, kFlashOk, kFlashItems,
                                   static_cast<int>(sizeof kFlashItems / sizeof kFlashItems[0])};

// The interactive command's held pattern: the window's objects.
struct HeldPattern {
    // Set from the command's start to its end, whether or not a pattern has been picked, and used
    // to turn away a second start.
    bool held = false;
    PickState pick;
    // Filled by pickPattern and consumed by kOpConvert, or dropped by kOpCancel. During a replay
    // the objects wait here between the window and the recorded operation.
    std::vector<D2fObj> objects;
    Box extents{};
    D2fDefinition remembered; // the dialog's last mode and sizes
};

HeldPattern& heldOf(Workspace* w)
{
    D2fWsState* s = D2f_State(w);
    if (!s->held)
        s->held = std::make_shared<HeldPattern>();
    return *std::static_pointer_cast<HeldPattern>(s->held);
}

// Writes the chosen dcode and its short name, for instance "D10" padded to a fixed column and then
// the name. A number without an index or an aperture clears the line.
void showDcode(UiWindow* d, Workspace* w, int32_t number)
{
    const int32_t index = ApBase_DcodeNumberToIndex(number);
    const Aperture* ap = index < 0 ? nullptr : Dcode_GetAperture(Dcode_TableOf(w), index);
    char line[120] = "";
    if (ap) {
        char name[64] = "";
        ap->ShortName(name, sizeof name, Units_CurrentUnit(w), 4);
        std::snprintf(line, sizeof line, "D%-4d %s", static_cast<int>(number), name);
    }
    Ui_SetDlgItemText(d, kDcodeText, line);
}

// Carries the definition into the dialog and back out; pickPattern reads it only when the dialog
// returns 1.
struct FlashRun {
    Workspace* w;
    D2fDefinition def;
};

UiResult flashProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<FlashRun*>(lParam);
        Workspace* w = run->w;
        Ui_CheckRadioButton(d, kByDcode, kBySize, run->def.mode == 0 ? kByDcode : kBySize);
        Ui_SetDlgItemText(d, kSizes, Units_FormatPairCurrent(w, run->def.xSize, run->def.ySize).text);
        Ui_CheckRadioButton(d, kRound, kOblong, kRectangle);
        // Without a dcode from an earlier conversion, the table's current one is offered.
        if (run->def.dcode <= 0)
            run->def.dcode = ApBase_DcodeIndexToNumber(Dcode_Current(w));
        showDcode(d, w, run->def.dcode);
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<FlashRun*>(Ui_GetUserData(d));
    Workspace* w = run->w;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kPickDcode) {
        const int32_t index = Dcode_ChooseDialogWith(w, d, 0, ApBase_DcodeNumberToIndex(run->def.dcode));
        // A negative index means nothing was chosen, and the earlier dcode stays.
        if (index >= 0) {
            run->def.dcode = ApBase_DcodeIndexToNumber(index);
            showDcode(d, w, run->def.dcode);
        }
    } else if (id == kFlashOk || id == kIdOk) {
        run->def.mode = Ui_IsDlgButtonChecked(d, kByDcode) ? 0 : 1;
        // Choosing by dcode sends sizes of zero; only the choice by size fills them in below.
        run->def.xSize = run->def.ySize = 0;
        if (run->def.mode == 1) {
            char pair[64] = "";
            Ui_GetDlgItemText(d, kSizes, pair, sizeof pair);
            // An empty or unparsable size keeps the dialog open, so a definition by size is never
            // accepted without a parsed pair.
            if (!pair[0])
                return 1;
            int32_t x = 0, y = 0;
            if (!Units_ParsePairCurrent(w, pair, &x, &y))
                return 1;
            run->def.xSize = x;
            run->def.ySize = y;
            // Shape codes: 1 for round, 2 for oblong, 0 for rectangle.
            run->def.shape = Ui_IsDlgButtonChecked(d, kRound) ? 1 : Ui_IsDlgButtonChecked(d, kOblong) ? 2 : 0;
        }
        Ui_EndDialog(d, 1);
    } else if (id == kFlashCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Drops the objects and allows a new start, but keeps the remembered definition for the next time
// the command runs.
void releaseHeld(HeldPattern& h)
{
    h.objects.clear();
    h.held = false;
}

// The window's objects: the current layer's, else those of the first shown layer that has some.
void pickPattern(Workspace* w, HeldPattern& h, Box window)
{
    const D2fOptions& o = D2f_State(w)->options;
    const d2f::DcodeFilter filter(o.filter);
    std::vector<Layer*> layers;
    // The current layer goes first and may turn up again among the shown ones. That cannot double
    // the pattern, because the search stops at the first layer that yields objects.
    if (Layer* current = LyrCmd_CurrentLayer(w))
        layers.push_back(current);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        layers.push_back(l);
    h.objects.clear();
    for (Layer* l : layers) {
        d2f::LayerObjects objects(w, l, filter, true);
        std::vector<int32_t> found;
        objects.query(window, false, &found);
        for (int32_t i : found)
            h.objects.push_back(objects.at(i));
        if (!h.objects.empty())
            break;
    }
    if (h.objects.empty()) {
        if (w->interactive)
            Ui_MessageBoxFlags(w, text(kMsgInteractive, 2), text(kMsgInteractive, 3), kMbOk | kMbIconExclamation);
        return;
    }
    // The union starts from a real object, so the box covers the pattern alone and not the origin
    // as well.
    h.extents = h.objects[0].ext;
    for (const D2fObj& x : h.objects)
        Geom_BoxUnion(&h.extents, &x.ext);
    if (!w->interactive)
        return; // the recorded "setd2fparm@" follows
    FlashRun run{w, h.remembered};
    // The offered size is one unit less than the extents: a pattern 508,001 units wide is offered
    // as 508,000. As sizes and dcode are replaced here, only the mode and the shape carry over
    // from the remembered definition.
    run.def.xSize = d2f::widthOf(h.extents) - 1;
    run.def.ySize = d2f::heightOf(h.extents) - 1;
    run.def.dcode = D2f_State(w)->lastDcode;
    if (Ui_DialogBoxParam(&kFlashTemplate, ownerOf(w), flashProc, reinterpret_cast<UiLParam>(&run)) == 1) {
        // Kept only on OK, so a cancelled dialog does not change the dcode offered next time.
        D2f_State(w)->lastDcode = run.def.dcode;
        Cmd_RunOp(w, kOpConvert, run.def.mode, run.def.xSize, run.def.ySize, run.def.shape, run.def.dcode, nullptr);
    } else {
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
    }
}

// The searched area: the extents of the shown layers.
Box shownExtents(Workspace* w)
{
    Box u{};
    bool any = false;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
        d2f::LayerObjects objects(w, l, d2f::DcodeFilter(""), true);
        if (objects.empty())
            continue;
        // The first layer with objects seeds the box. Starting from the zeroed box would pull the
        // origin into the area even when all objects lie far from it. With no objects shown, the
        // zeroed box is returned.
        if (!any)
            u = objects.extents();
        u = Geom_BoxesUnion(u, objects.extents());
        any = true;
    }
    return u;
}

void interactiveCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    HeldPattern& h = heldOf(w);
    // Shared by a cancelled options dialog and by windowEvent, so each way of ending both frees
    // the held pattern and restores the cursor.
    auto end = [&]() {
        releaseHeld(h);
        endCommand(w, h.pick);
    };
    if (event == kCmdEventStart) {
        if (h.held) {
            w->command->done = 1; // a second start while the first holds the pattern
            return;
        }
        // Marked before the dialog opens, so that a start arriving while it is up is turned away
        // as well.
        h.held = true;
        h.pick = PickState{};
        w->command->done = 0;
        h.pick.savedCursor = w->view ? w->view->cursorMode : 0;
        if (w->interactive &&
            Ui_DialogBoxParam(&kOptTemplate, ownerOf(w), optProc, reinterpret_cast<UiLParam>(w)) != 1) {
            end();
            return;
        }
        if (w->view)
            w->view->cursorMode = kWindowPicking;
    } else {
        windowEvent(w, h.pick, x, y, event, [&](Box window) { pickPattern(w, h, window); }, end);
    }
    if (!w->command->done) {
        const std::string both = text(kMsgInteractive, 5);
        const size_t bar = both.find('|');
        // One catalog text holds both prompts, split at the bar: from "A|B", A is shown before the
        // first corner and B after it. A text without a bar serves for both.
        const std::string one = bar == std::string::npos ? both : h.pick.points == 0 ? both.substr(0, bar) : both.substr(bar + 1);
        prompt(w, one.c_str());
    }
}

uint8_t interactiveOp(Workspace* w, const CmdOpCall& c)
{
    D2fWsState* s = D2f_State(w);
    if (!s)
        return 0;
    D2fOptions& o = s->options;
    switch (c.op) {
    case kOpOptions:
    case kOpOptions1:
        // The tolerance is normalised here and not in the dialog, so values from a macro go
        // through the same step.
        o.tolerance = D2f_NormaliseTolerance(c.a[0]);
        o.rotated = c.a[1] != 0;
        // kOpOptions takes no view setting from its arguments and selects View All; kOpOptions1
        // reads it from the third one.
        o.viewAll = c.op == kOpOptions ? 1 : c.a[2] != 0;
        o.filter = textOf(c);
        return 1;
    case kOpConvert: {
        HeldPattern& h = heldOf(w);
        // Needs a window picked beforehand; a conversion with no held pattern fails without
        // searching.
        if (h.objects.empty())
            return 0;
        D2fDefinition def;
        def.mode = c.a[0] == 0 ? 0 : 1;
        def.xSize = c.a[1];
        def.ySize = c.a[2];
        def.shape = c.a[3];
        def.dcode = c.a[4];
        // Remembered before the search, so the next dialog starts from this mode even if the
        // search fails.
        h.remembered = def;
        D2fSearch search;
        search.area = shownExtents(w);
        search.tolerance = o.tolerance;
        search.rotated = o.rotated;
        search.filter = o.filter;
        // The search works on a copy, and the held list is emptied first. Whatever the outcome, a
        // second conversion needs a newly picked window and cannot reuse objects this one may have
        // replaced.
        const std::vector<D2fObj> pattern = h.objects;
        h.objects.clear();
        bool aborted = false;
        const int made = D2f_SearchConvert(w, pattern.data(), static_cast<int>(pattern.size()), def, search, &aborted);
        // Zero conversions count as success; the message appears only for a negative result, and
        // never during a replay.
        if (made < 0 && w->interactive)
            Ui_MessageBoxFlags(w, text(kMsgInteractive, 8), text(kMsgInteractive, 3), kMbOk | kMbIconExclamation);
        // An aborted search keeps what it converted, and the operation reports it stopped.
        return made >= 0 && !aborted ? 1 : 0;
    }
    case kOpCancel:
        heldOf(w).objects.clear();
        return 1;
    // Accepted without doing anything, so a macro that contains it does not get a failure back.
    case kOpContinue:
        return 1;
    default: return 0;
    }
}

// Only shows a message from the catalog; it starts no picking and touches no state.
int32_t oldCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (w)
        Ui_MessageBoxFlags(w, text(kMsgInteractive, 200), text(kMsgInteractive, 3), kMbOk | kMbIconExclamation);
    return 0;
}

int matchStandardShape(Workspace* w, const Aperture* custom, int32_t* x, int32_t* y, GeomPoint* offset)
{
    return D2f_MatchStandardShape(w, custom, x, y, offset);
}

} // namespace

// Connects the numbers to their handlers and fills the edit service's slot for shape matching. The
// teardrop and line-corner commands are registered from here too, so leaving out this call would
// take them away as well.
void D2f_RegisterCommands()
{
    Cmd_RegisterImmediate(kCmdOldFlash, oldCommand);
    Cmd_RegisterInteractive(kCmdPatternFlash, interactiveCommand);
    Cmd_RegisterInteractive(kCmdAutoFlash, automaticCommand);
    for (int32_t op : {kOpOptions, kOpOptions1, kOpConvert, kOpCancel, kOpContinue})
        Cmd_RegisterOp(op, interactiveOp);
    for (int32_t op : {kOpAuto1, kOpAuto2, kOpAuto3, kOpAutoEntire})
        Cmd_RegisterOp(op, autoOp);
    Edit_Services().matchStandardShape = matchStandardShape;
    TD_RegisterOps();
    TD_RegisterCommands();
    LineCorner_RegisterCommands();
}
