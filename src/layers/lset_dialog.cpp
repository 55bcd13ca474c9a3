// The layer-set dialog (LSET_USER_DLG, LSET_DRILL_DLG, LSET_STACKUP_DLG: one procedure): the sets
// of one type in a list, the current set's name and drill layer, and its members in ten rows
// over a scroll bar. Everything edits a working copy; OK applies the differences as macro
// operations, Cancel drops them.
//
// Rows  row i shows position top + i + 1: a number button (2010 + i) that chooses the layer at
//       that position, the layer's label (2030 + i) and type name (2050 + i).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "layers/internal/lset_run.h"
#include "layers/lset_dialog.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_commands.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgSets = 676;
// Each row takes one id from the ranges at 2010, 2030 and 2050, so with more than 20 rows the
// number buttons would run into the layer labels.
constexpr int kRows = 10;
constexpr int kList = 1997;
constexpr int kName = 2001;
constexpr int kAdd = 2002;
constexpr int kDelete = 2003;
constexpr int kCheck = 2004;
constexpr int kReset = 2005;
constexpr int kScroll = 2006;
constexpr int kNumber = 2010;
constexpr int kLayerText = 2030;
constexpr int kTypeText = 2050;
constexpr int kDrillButton = 2071;
constexpr int kDrillText = 2072;
constexpr int kThruButton = 2074;
constexpr int kThruText = 2075;
constexpr int kKeyText = 2076;
constexpr int kChooserNone = -1;
constexpr int kChooserCancelled = -2;
constexpr int32_t kLayerTypeSignalPlane = 14;
constexpr int32_t kLayerTypeMixedPlane = 18;

enum class Form { User, Drill, Stackup };

// kThruText, kDrillButton and kDrillText stand in all three tables, hidden outside the drill form,
// because showFields fills them without asking which form is open.
std::vector<UiDlgItem> itemsOf(Form form)
{
    std::vector<UiDlgItem> items{
        {0, UiCtlKind::Text, "Layer Sets", 10, 8, 200, 16},
        {kList, UiCtlKind::List, "", 10, 26, 200, 120, kUiDlgTabStop},
        {0, UiCtlKind::Text, "Name:", 220, 26, 50, 18},
        {kName, UiCtlKind::Edit, "", 272, 24, 130, 20, kUiDlgTabStop, kLSetNameSize},
        {kAdd, UiCtlKind::Button, "Add", 220, 56, 80, 24, kUiDlgTabStop},
        {kDelete, UiCtlKind::Button, "Delete", 320, 56, 80, 24, kUiDlgTabStop},
        {kCheck, UiCtlKind::Button, "Check", 220, 86, 80, 24, kUiDlgTabStop},
    };
    if (form == Form::Drill) {
        items.push_back({kThruButton, UiCtlKind::Button, "Thru Drill", 220, 116, 80, 24, kUiDlgTabStop});
        items.push_back({kThruText, UiCtlKind::Text, "", 306, 120, 110, 16});
        items.push_back({kDrillButton, UiCtlKind::Button, "Drill Data", 220, 146, 80, 24, kUiDlgTabStop});
    } else {
        items.push_back({kThruText, UiCtlKind::Text, "", 306, 120, 110, 16, kUiDlgHidden});
        items.push_back({kDrillButton, UiCtlKind::Button, "", 220, 146, 80, 24, kUiDlgHidden});
    }
    items.push_back({kDrillText, UiCtlKind::Text, "", 306, 150, 110, 16, form == Form::Drill ? 0u : kUiDlgHidden});
    if (form == Form::Stackup) {
        items.push_back({kReset, UiCtlKind::Button, "Reset", 320, 86, 80, 24, kUiDlgTabStop});
        items.push_back({0, UiCtlKind::Text, "Hot Key field", 220, 120, 84, 16});
        items.push_back({kKeyText, UiCtlKind::Text, "", 306, 120, 110, 16});
    }
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = 180 + i * 22;
        items.push_back({kNumber + i, UiCtlKind::Button, "", 10, y, 40, 20, kUiDlgTabStop});
        items.push_back({kLayerText + i, UiCtlKind::Text, "", 58, y + 2, 200, 16});
        items.push_back({kTypeText + i, UiCtlKind::Text, "", 262, y + 2, 130, 16});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 400, 180, 16, kRows * 22, kUiDlgVertical});
    items.push_back({kIdOk, UiCtlKind::Button, "OK", 110, 408, 80, 26, kUiDlgTabStop});
    items.push_back({kIdCancel, UiCtlKind::Button, "Cancel", 230, 408, 80, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the three control tables, built once and never changed afterwards.
const UiDlgTemplate& templateOf(int32_t type)
{
    // The templates below point into these vectors, so the vectors must live as long as the
    // templates and must not grow or be reassigned.
    static const std::vector<UiDlgItem> user = itemsOf(Form::User);
    static const std::vector<UiDlgItem> drill = itemsOf(Form::Drill);
    static const std::vector<UiDlgItem> stackup = itemsOf(Form::Stackup);
    static const UiDlgTemplate t[] = {
        {"LSET_USER_DLG", "Layer Sets", 426, 444, kIdOk, user.data(), static_cast<int>(user.size())},
        {"LSET_DRILL_DLG", "Layer Sets", 426, 444, kIdOk, drill.data(), static_cast<int>(drill.size())},
        {"LSET_STACKUP_DLG", "Layer Sets", 426, 444, kIdOk, stackup.data(), static_cast<int>(stackup.size())},
    };
    // MCM sets share the stackup form; initDialog settles what differs between the two.
    return type == kLSetUser ? t[0] : type == kLSetBlindBuried ? t[1] : t[2];
}

// There is no null test here: lsetProc and scrolled test the user data before they come this way.
LSetRun& runOf(UiWindow* d) { return *reinterpret_cast<LSetRun*>(Ui_GetUserData(d)); }

const char* labelOf(const Layer* l, char* buffer, int size)
{
    if (!l)
        return "";
    return Layer_FormatLabel(l, buffer, size);
}

// The flag, set in LyrCmd_LayerSetDialog, drops before the box opens, so that a message handled
// meanwhile cannot bring up a second box.
void warnOnce(LSetRun& run)
{
    if (!run.warnOnce)
        return;
    run.warnOnce = false;
    Ui_WarningBox(run.w, Msg_GetText(kMsgSets, 21), Msg_GetText(kMsgSets, 22));
}

void warnUnlessUser(LSetRun& run)
{
    if (run.current && run.current->type != kLSetUser)
        warnOnce(run);
}

int lastPosition(const LayerSet* s) { return s && s->last ? s->last->position : 0; }

// Rewrites all ten rows from run.top: with top 5, row 2 shows position 8 on button 2012. A
// position without a member keeps its number and gets blank texts, so its button can still be used
// to fill it.
void showRows(UiWindow* d)
{
    LSetRun& run = runOf(d);
    for (int i = 0; i < kRows; ++i) {
        const int32_t position = run.top + i + 1;
        char number[16];
        std::snprintf(number, sizeof number, "%d", position);
        Ui_SetDlgItemText(d, kNumber + i, number);
        Ui_EnableDlgItem(d, kNumber + i, run.current != nullptr);
        const LayerSetMember* m = lsetdlg::memberAt(run.current, position);
        const Layer* l = m ? m->layer : nullptr;
        char label[kLayerLabelSize];
        Ui_SetDlgItemText(d, kLayerText + i, labelOf(l, label, sizeof label));
        Ui_SetDlgItemText(d, kTypeText + i, l ? Layer_TypeLabel(l) : "");
    }
}

// run.current may be null here. The through drill belongs to the working list and is shown even
// then; the key text appears for MCM sets alone, and the drill button is enabled for blind and
// buried sets alone.
void showFields(UiWindow* d)
{
    LSetRun& run = runOf(d);
    char text[kLayerLabelSize];
    Ui_SetDlgItemText(d, kThruText, labelOf(run.work.thruDrill, text, sizeof text));
    Ui_SetDlgItemText(d, kDrillText, labelOf(run.current ? run.current->drillLayer : nullptr, text, sizeof text));
    const bool mcm = run.current && run.current->type == kLSetMcm;
    Ui_SetDlgItemText(d, kKeyText, mcm ? LSet_FormatKeyText(run.current, text, sizeof text) : "");
    Ui_SetDlgItemText(d, kName, run.current ? run.current->name : "");
    Ui_EnableDlgItem(d, kName, run.current != nullptr);
    Ui_EnableDlgItem(d, kDrillButton, run.current && run.current->type == kLSetBlindBuried);
    showRows(d);
}

// The list box: every working set of the dialog's type, used or not; the current one selected.
void fillList(UiWindow* d)
{
    LSetRun& run = runOf(d);
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    int line = 0, selected = -1;
    for (const LayerSet* s = run.work.first; s; s = s->next) {
        if (s->type != run.type)
            continue;
        char label[80];
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(LSet_FormatLabelWithKey(s, label, sizeof label)));
        if (s == run.current)
            selected = line;
        ++line;
    }
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

void makeCurrent(UiWindow* d, LayerSet* s)
{
    LSetRun& run = runOf(d);
    // Must change before the scroll bar moves, since the callback draws the rows from it.
    run.current = s;
    Ui_ScrollSetPos(&run.scroll, kScroll, 0); // calls back with the rows shown
    showFields(d);
}

// Makes a set with the first number free among sets of every type, as the working list holds them
// all. Opening and deleting also come here when no set of the type is left.
void addSet(UiWindow* d)
{
    LSetRun& run = runOf(d);
    if (run.current && !LSet_IsUsed(run.current))
        return; // fill the new set first
    LayerSet* s = LSet_GetOrCreate(&run.work, LSet_FirstFreeNumber(&run.work));
    if (!s)
        return;
    // fillList passes over sets of another type and selects run.current, so both are set before it
    // runs.
    s->type = run.type;
    run.current = s;
    fillList(d);
    makeCurrent(d, s);
}

LayerSet* firstOfType(const LSetRun& run)
{
    for (LayerSet* s = run.work.first; s; s = s->next)
        if (s->type == run.type)
            return s;
    return nullptr;
}

// Takes the current set out of the working list; the design keeps its own until applySets finds
// the number missing after OK.
void deleteSet(UiWindow* d)
{
    LSetRun& run = runOf(d);
    if (!run.current)
        return;
    // This comes before the question, so the one warning is spent even if the deletion is then
    // refused.
    if (run.type != kLSetUser)
        warnOnce(run);
    char label[64], question[256];
    Str_FormatChecked(question, sizeof question, Msg_GetText(kMsgSets, 3), LSet_FormatLabel(run.current, label, sizeof label));
    if (Ui_AskOkCancel(run.w, question, Msg_GetText(kMsgSets, 4)) != kUiOk)
        return;
    // run.current still points to the removed set after this call, so it is replaced before
    // fillList or makeCurrent reads it.
    LSet_Remove(&run.work, run.current->number);
    run.current = firstOfType(run);
    fillList(d);
    if (run.current)
        makeCurrent(d, run.current);
    else
        addSet(d);
}

// Empties the members without asking; Cancel still brings them back, as the design is not touched.
// With an unused set nothing is emptied, yet the warning may still appear.
void resetSet(UiWindow* d)
{
    LSetRun& run = runOf(d);
    if (run.current && LSet_IsUsed(run.current)) {
        LSet_FreeMembers(run.current);
        showRows(d);
    }
    if (run.type != kLSetUser)
        warnOnce(run);
}

// The name field on leaving it: a name must be given and hold no white space; a bad one is
// refused with a warning and the set's name put back. False after a warning.
bool takeName(UiWindow* d)
{
    LSetRun& run = runOf(d);
    // With no set to name, the result is true, so that OK is not blocked.
    if (!run.current) {
        Ui_SetDlgItemText(d, kName, "");
        return true;
    }
    char name[kLSetNameSize] = {};
    Ui_GetDlgItemText(d, kName, name, sizeof name);
    int text = 0;
    if (name[0] == '\0')
        text = 126;
    else if (std::strpbrk(name, " \t\r\n\v\f"))
        text = 128;
    if (text) {
        Ui_WarningBox(run.w, Msg_GetText(kMsgSets, text), Msg_GetText(kMsgSets, 127));
        Ui_SetDlgItemText(d, kName, run.current->name);
        Ui_SetFocus(Ui_GetDlgItem(d, kName));
        return false;
    }
    // Case is ignored: typing TOP over Top counts as no change, and the stored name stays.
    if (Str_CompareNoCase(name, run.current->name) != 0) {
        LSet_SetName(run.current, name);
        fillList(d);
    }
    return true;
}

// The set's number is parsed back from the text of the selected line. fillList made each line from
// a working set, so the lookup by number leads back to that set.
void selectFromList(UiWindow* d)
{
    LSetRun& run = runOf(d);
    char label[128];
    if (Ui_GetListSelection(d, kList, label, sizeof label) < 0)
        return;
    if (LayerSet* s = LSet_GetOrCreate(&run.work, LSet_ParseLabel(label)))
        makeCurrent(d, s);
}

// The layers a row may take: copper of any set type; mixed planes for MCM; anything for user
// and stackup sets; never a layer the set already holds.
bool offered(const LayerSet* s, const Layer* l)
{
    if (LSet_PositionOfLayer(s, l) >= 1)
        return false;
    const int32_t t = Layer_GetType(l);
    // Types 0 to 3 and 14 pass for every set type. Type 18 passes for MCM, user and stackup sets
    // but not for blind and buried ones; a type such as 7 passes for user and stackup sets alone.
    if ((t >= 0 && t <= 3) || t == kLayerTypeSignalPlane)
        return true;
    if (s->type == kLSetMcm)
        return t == kLayerTypeMixedPlane;
    return s->type == kLSetUser || s->type == kLSetStackup;
}

// The chooser with a "<none>" line over the layers marked by the test; false when cancelled.
bool chooseLayer(UiWindow* d, bool (*test)(const LayerSet*, const Layer*), const LayerSet* s, Layer** chosen)
{
    LSetRun& run = runOf(d);
    LayerList* list = Layer_CurrentList(run.w);
    // The mark is written on every layer, 0 as well as 1, so nothing is left over from an earlier
    // choice.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        Layer_SetSelected(l, test(s, l) ? 1 : 0);
    LayerChooserParams p;
    p.firstSpecial = 1;
    p.owner = d;
    const int value = LyrCmd_RunChooser(run.w, &p);
    if (value == kChooserCancelled)
        return false;
    *chosen = value == kChooserNone ? nullptr : Layer_Find(list, value - 1);
    return value == kChooserNone || *chosen;
}

void chooseRow(UiWindow* d, int row)
{
    LSetRun& run = runOf(d);
    Layer* chosen = nullptr;
    if (!run.current || !chooseLayer(d, offered, run.current, &chosen))
        return;
    warnUnlessUser(run);
    const int32_t position = run.top + row + 1;
    LSet_SetMember(run.current, position, chosen);
    showRows(d);
}

// The set is ignored; the parameter is there to fit chooseLayer, which passes null when the
// through drill is chosen without a current set.
bool drillOffered(const LayerSet*, const Layer* l)
{
    return Layer_GetType(l) == kLayerTypeNc && Nc_LayerHasDrillPoints(l);
}

// The through drill serves the whole working list and needs no current set; the other drill layer
// belongs to the current set and does.
void chooseDrill(UiWindow* d, bool thru)
{
    LSetRun& run = runOf(d);
    Layer* chosen = nullptr;
    if ((!thru && !run.current) || !chooseLayer(d, drillOffered, run.current, &chosen))
        return;
    warnUnlessUser(run);
    if (thru)
        run.work.thruDrill = chosen;
    else
        run.current->drillLayer = chosen;
    showFields(d);
}

// position becomes the zero-based offset of the first row shown. The test keeps out calls made
// while the window has no run attached.
void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (!Ui_GetUserData(d))
        return;
    runOf(d).top = position;
    showRows(d);
}

// The scroll bar must exist before makeCurrent resets its position, and run.current must be chosen
// before the list is filled.
void initDialog(UiWindow* d)
{
    LSetRun& run = runOf(d);
    Ui_CenterWindow(d);
    Ui_SetWindowText(d, Msg_GetText(kMsgSets, run.titleMessage));
    // MCM and stackup use one template, so Check is hidden here for stackup rather than in the
    // table.
    Ui_ShowDlgItem(d, kCheck, run.type != kLSetStackup);
    Ui_ScrollCreate(&run.scroll, d, kScroll, kSbCtl, 0, kRows, run.rowCount, nullptr, scrolled);
    run.current = LSet_FindOfType(&run.work, run.type);
    fillList(d);
    if (run.current)
        makeCurrent(d, run.current);
    else
        addSet(d);
    Ui_SetFocus(Ui_GetDlgItem(d, run.type == kLSetMcm ? kName : kList));
}

// False leaves the dialog open with the focus back in the name field. Nothing is applied here:
// that waits until LyrCmd_LayerSetDialog receives kIdOk.
bool pressOk(UiWindow* d)
{
    // The name field may still hold an edit that has not been taken.
    if (!takeName(d))
        return false;
    Ui_EndDialog(d, kIdOk);
    return true;
}

// The list and the name field report several kinds of event, so their code is tested; the buttons
// go by the id alone. Ids 2010 to 2019 become rows 0 to 9.
void onCommand(UiWindow* d, int id, uint32_t code)
{
    LSetRun& run = runOf(d);
    if (id == kList && code == kLbnSelChange)
        selectFromList(d);
    else if (id == kName && code == kEnKillFocus)
        takeName(d);
    else if (id == kAdd)
        addSet(d);
    else if (id == kDelete)
        deleteSet(d);
    else if (id == kReset)
        resetSet(d);
    else if (id == kCheck)
        lsetdlg::checkSets(run);
    else if (id >= kNumber && id < kNumber + kRows)
        chooseRow(d, id - kNumber);
    else if (id == kThruButton)
        chooseDrill(d, true);
    else if (id == kDrillButton)
        chooseDrill(d, false);
    else if (id == kIdOk)
        pressOk(d);
    else if (id == kIdCancel)
        Ui_EndDialog(d, kIdCancel);
}

UiResult lsetProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Must come first: initDialog and the functions it calls reach the run through the user
        // data.
        Ui_SetUserData(d, lParam);
        initDialog(d);
        return 0; // the focus is set
    }
    // Messages can arrive before kWmInitDialog has attached the run; 0 leaves them to the default
    // handling.
    if (!Ui_GetUserData(d))
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&runOf(d).scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    onCommand(d, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

// The working list: a copy of every used set of the design and its through-hole drill layer.
void copyDesignSets(Workspace* w, LSetRun& run)
{
    const LayerSetHead* design = LSet_DesignList(w);
    if (!design)
        return;
    // Sets of every type are copied, not just the dialog's: applySets deletes design sets missing
    // from the working list, and LSet_FirstFreeNumber has to see the numbers in use. Keeping the
    // number lets applySets pair a copy with its origin.
    for (const LayerSet* s = LSet_FirstUsed(design); s; s = LSet_NextUsed(s))
        if (LayerSet* copy = LSet_GetOrCreate(&run.work, s->number))
            LSet_CopyInto(s, copy);
    run.work.thruDrill = design->thruDrill;
}

// The layer count, or the highest last position in a working set if that is greater. With 6 layers
// and a last member at position 12 the result is 12, so that member can be scrolled to.
int rowCountOf(Workspace* w, const LSetRun& run)
{
    int rows = 0;
    const LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next)
        ++rows;
    for (const LayerSet* s = run.work.first; s; s = s->next)
        rows = std::max(rows, lastPosition(s));
    return rows;
}

} // namespace

int LyrCmd_LayerSetDialog(Workspace* w, int32_t type, int titleMessage)
{
    if (!w || !LSet_DesignList(w) || type < kLSetMcm || type > kLSetStackup)
        return 0;
    LSetRun run;
    run.w = w;
    run.type = type;
    run.titleMessage = titleMessage;
    // The copy comes first, as the row count and the warning flag are both worked out from it.
    copyDesignSets(w, run);
    run.rowCount = rowCountOf(w, run);
    // The warning is armed only when an MCM or blind and buried dialog opens with a set of its
    // type already there and the padstack table has pads.
    run.warnOnce = (type == kLSetMcm || type == kLSetBlindBuried) && LSet_FindOfType(&run.work, type) &&
                   Pstk_ListHasPads(Pstk_Table(w));
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result =
        Ui_DialogBoxParam(&templateOf(type), owner, lsetProc, reinterpret_cast<UiLParam>(&run));
    Ui_ScrollFreeAll(&run.scroll);
    // Applied once the dialog has closed, and before the working list that applySets reads is
    // freed.
    const int changed = result == kIdOk ? lsetdlg::applySets(run) : 0;
    LSet_FreeList(&run.work);
    return changed;
}

// The pointer stays valid until the program ends. A type outside the known four is not refused and
// gets the stackup form.
const UiDlgTemplate* LyrCmd_LayerSetTemplate(int32_t type) { return &templateOf(type); }

void LyrCmd_RegisterLayerSets()
{
    Model_Services().layerSetDialog = LyrCmd_LayerSetDialog;
    Model_Services().chooseDrillLayer = LyrCmd_ChooseDrillLayer;
    // The four commands share one handler, which passes on route.arg1 and does not see the id.
    for (int32_t id = 706; id <= 709; ++id)
        Cmd_RegisterImmediate(id, [](Workspace* w, int32_t, int32_t, const CmdRoute& route) -> int32_t {
            return LSet_TableCommand(w, route.arg1);
        });
}
