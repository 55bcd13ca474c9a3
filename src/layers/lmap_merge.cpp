// The layer map's merge form: where each layer of a design file being merged goes: nowhere (its
// data is dropped), to a new design layer, or onto a design layer. OK runs one merge-map
// operation per incoming layer, so the merge replays from a macro.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "designfile/dsn_maps.h"
#include "dispatch/cmd_command.h"
#include "layers/internal/lmap_form.h"
#include "layers/lmap.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

using namespace lmap_form;

// Runs the form that decides where each layer of an incoming design file goes. LMap_MergeDialog
// starts the merge map with the file's path, lists the incoming and design layers in a MergeRun
// and fills in default targets before the form opens. The handlers edit only the targets in that
// run and repaint through showRows. OK asks for confirmation where needed and then issues one
// operation per incoming layer; Cancel issues none of these. Unlike the table form, several
// incoming layers may share one design layer.
constexpr int kMsgMap = 451;
constexpr int32_t kOpStart = 10544;
constexpr int32_t kOpToLayer = 10545;
constexpr int32_t kOpToNew = 10546;
constexpr int32_t kOpToNone = 10636;
constexpr int32_t kNone = -2; // the incoming layer's data is dropped
constexpr int32_t kNew = -1;  // it becomes a new design layer

// The two special targets are negative so that they can't collide with a layer number; confirmed
// relies on this when it tests for a target below 0.
struct MergeRow {
    const Layer* incoming;
    int32_t target; // kNone, kNew or a design layer's number
};

struct MergeRun {
    Workspace* w;
    std::vector<MergeRow> rows;
    std::vector<const Layer*> design;
    int first = 0;
    UiScrollList bars{};
};

MergeRun& runOf(UiWindow* d) { return *reinterpret_cast<MergeRun*>(Ui_GetUserData(d)); }

// Replaces every row's target, including choices already made. A type without a default match
// becomes a new layer rather than being dropped.
void defaults(MergeRun& r)
{
    for (MergeRow& row : r.rows) {
        const Layer* same = LMap_DefaultMergeTarget(Layer_CurrentList(r.w), row.incoming->type);
        row.target = same ? same->number : kNew;
    }
}

// Matches on the number alone: incoming layer 5 goes to design layer 5 if there is one, whatever
// the two types are, and otherwise becomes a new layer.
void byNumber(MergeRun& r)
{
    for (MergeRow& row : r.rows)
        row.target = Layer_Find(Layer_CurrentList(r.w), row.incoming->number) ? row.incoming->number : kNew;
}

// Entry 0 is none, entry 1 a new layer, and design layer i of the list is entry i + 2. With design
// layers numbered 0 and 3, a target of 3 gives entry 3. Both kNew and a number not in the list
// fall through to entry 1.
int entryOf(const MergeRun& r, const MergeRow& row)
{
    if (row.target == kNone)
        return 0;
    for (size_t i = 0; i < r.design.size(); ++i)
        if (r.design[i]->number == row.target)
            return static_cast<int>(i) + 2;
    return 1;
}

void showRows(UiWindow* d, MergeRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(r.first + i);
        const MergeRow* row = index < r.rows.size() ? &r.rows[index] : nullptr;
        ShowRow(d, i, row ? row->incoming : nullptr, row ? entryOf(r, *row) : -1);
    }
}

// An entry outside the list, such as -1 for no selection, leaves the target as it was. The repaint
// at the end also resets the box after a class mismatch.
void choose(UiWindow* d, MergeRun& r, MergeRow& row, int entry)
{
    if (entry == 0) {
        row.target = kNone;
    } else if (entry == 1) {
        row.target = kNew;
    } else if (entry >= 2 && static_cast<size_t>(entry - 2) < r.design.size()) {
        const Layer* target = r.design[static_cast<size_t>(entry - 2)];
        if (LMap_ClassesAgree(row.incoming->type, target->type))
            row.target = target->number;
        else
            Ui_WarningBox(r.w, Msg_GetText(kMsgMap, 9), Msg_GetText(kMsgMap, 8));
    }
    showRows(d, r);
}

// A copper or plane layer that is dropped or becomes a new layer is asked about; No keeps the form.
bool confirmed(MergeRun& r)
{
    for (const MergeRow& row : r.rows) {
        const int32_t t = row.incoming->type;
        const bool copper = t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
        // Asked once at most, at the first such row, and the answer stands for all of them. Any
        // answer other than 10 returns false, so nothing is issued and the form stays open.
        if (copper && row.target < 0)
            return Ui_AskYesNo(r.w, Msg_GetText(kMsgMap, 7), Msg_GetText(kMsgMap, 8)) == 10;
    }
    return true;
}

// Sends stored layer numbers, which are one lower than those shown on the form. A new layer is
// given the incoming layer's type as second argument, a mapped one the design layer's number.
void issue(MergeRun& r)
{
    for (const MergeRow& row : r.rows) {
        const int32_t n = row.incoming->number;
        if (row.target == kNone)
            Cmd_RunOp(r.w, kOpToNone, n, 0, 0, 0, 0, nullptr);
        else if (row.target == kNew)
            Cmd_RunOp(r.w, kOpToNew, n, row.incoming->type, 0, 0, 0, nullptr);
        else
            Cmd_RunOp(r.w, kOpToLayer, n, row.target, 0, 0, 0, nullptr);
    }
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (Ui_GetUserData(d)) {
        runOf(d).first = position;
        showRows(d, runOf(d));
    }
}

// The two fixed entries have to be added first, in this order, because entryOf and choose count
// design layers from entry 2.
void init(UiWindow* d, MergeRun& r, const char* caption)
{
    Ui_SetWindowText(d, caption);
    for (int i = 0; i < kRows; ++i) {
        Ui_SendDlgItem(d, kTarget + i, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgMap, 14)));
        Ui_SendDlgItem(d, kTarget + i, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgMap, 4)));
        for (const Layer* l : r.design) {
            char label[kLayerLabelSize * 2];
            Ui_SendDlgItem(d, kTarget + i, kCbAddString, 0,
                           reinterpret_cast<UiLParam>(Layer_FormatLabelWithType(l, label, sizeof label)));
        }
    }
    // The shared template creates this button hidden; only this form handles it.
    Ui_ShowDlgItem(d, kByNumber, true);
    Ui_ScrollCreate(&r.bars, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(r.rows.size()), nullptr, scrolled);
    showRows(d, r);
}

// Carries the caption along with the run through the single init parameter. Only the run pointer
// is kept in the user data, as the caption is not needed after init.
struct MergeStart {
    MergeRun* run;
    const char* caption;
};

UiResult mergeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* start = reinterpret_cast<MergeStart*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<UiLParam>(start->run));
        init(d, *start->run, start->caption);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    MergeRun& r = runOf(d);
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&r.bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kTarget && id < kTarget + kRows && Ui_ParamHigh(wParam) == kCbnSelChange) {
        // The index is r.first plus the line on the form, so a choice made after scrolling reaches
        // the row in view.
        const size_t index = static_cast<size_t>(r.first + id - kTarget);
        if (index < r.rows.size())
            choose(d, r, r.rows[index], static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)));
        return 1;
    }
    // The two default buttons break out of the switch to reach the repaint at the end; the other
    // cases return directly.
    switch (id) {
    case kDefault: defaults(r); break;
    case kByNumber: byNumber(r); break;
    case kOk:
    case kIdOk:
        if (confirmed(r)) {
            issue(r);
            Ui_EndDialog(d, 100);
        }
        return 1;
    case kCancel:
    case kIdCancel: Ui_EndDialog(d, 112); return 1;
    default: return 0;
    }
    showRows(d, r);
    return 1;
}

} // namespace

// The first match in list order wins. A type outside the table, such as 1, or a null list starts
// the loop at null and so returns null. Type 6 has a default here although it has no partner type
// in the mirror map.
const Layer* LMap_DefaultMergeTarget(const LayerList* design, int32_t type)
{
    constexpr int32_t kUniqueTypes[] = {0, 3, 6, 7, 8, 11, 12, 16, 17, 19, 20};
    bool unique = false;
    for (int32_t t : kUniqueTypes)
        unique = unique || t == type;
    for (const Layer* l = unique && design ? design->head : nullptr; l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

int LMap_MergeDialog(Workspace* w, const char* path)
{
    // The start operation takes the path and has to run before the file's layers are asked for. If
    // it answers 0, the result is 1, the same as for a file without a layer list. It has already
    // run by the time the form can be cancelled.
    if (!w || !path || !Cmd_RunOp(w, kOpStart, 0, 0, 0, 0, 0, path))
        return 1;
    const LayerList* incoming = Dsn_FileLayers(w);
    if (!incoming)
        return 1;
    MergeRun run{w};
    for (const Layer* l = incoming->head; l; l = l->next)
        run.rows.push_back({l, kNew});
    for (const Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
        run.design.push_back(l);
    defaults(run);
    // Keeps just the file name for the caption, so "jobs/main.dsn" shows as "main.dsn"; a path
    // without a slash is used whole.
    const char* slash = std::strrchr(path, '/');
    char caption[320];
    std::snprintf(caption, sizeof caption, Msg_GetText(kMsgMap, 6), slash ? slash + 1 : path);
    MergeStart start{&run, caption};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result =
        Ui_DialogBoxParam(&lmap_form::Template(), owner, mergeProc, reinterpret_cast<UiLParam>(&start));
    Ui_ScrollFreeAll(&run.bars);
    // Anything but the 100 that OK ends with counts as cancelled.
    return result == 100 ? 0 : 12;
}
