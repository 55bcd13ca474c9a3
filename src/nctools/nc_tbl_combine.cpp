// Combine NC Tools (NC_TBL_COMBINE_TOOLS): each tool chosen in the list is combined into the tool
// of the combo at once on the design ("nc_combine_tool@"), and the dialog's working copy follows
// the same way so the NC Tool Table dialog shows what the design now holds.
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kOpCombine = 11166;
enum : int { kKept = 8001, kOthers = 8002, kCombine = 8003, kDone = 8004 };

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Combine:", 8, 10, 90, 20},
    {kKept, UiCtlKind::ComboList, "", 100, 8, 200, 160, kUiDlgTabStop},
    {0, UiCtlKind::Text, "With Tool(s):", 8, 40, 90, 20},
    {kOthers, UiCtlKind::List, "", 100, 40, 200, 160, kUiDlgTabStop | kUiDlgMultiSel},
    {kCombine, UiCtlKind::Button, "Combine", 100, 208, 90, 24, kUiDlgTabStop},
    {kDone, UiCtlKind::Button, "Done", 210, 208, 90, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"NC_TBL_COMBINE_TOOLS", "Combine NC Tools", 308, 240, kDone, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct CombineState {
    Workspace* w;
    NcToolTable* copy;
    std::vector<int32_t> others; // the list's tools in list order
    int32_t kept = 0;
    int combined = 0;
};

std::string label(const CombineState& s, int32_t number)
{
    char text[128];
    NcTool_FormatToolLabel(s.w, s.copy, number, text, sizeof text);
    return text;
}

// The combo shows every tool with the kept one chosen (the first when it is gone); the list the rest.
void fill(UiWindow* dialog, CombineState& s)
{
    if (!NcTool_FindTool(s.copy, s.kept))
        s.kept = s.copy->first ? s.copy->first->number : 0;
    std::vector<std::string> all, rest;
    int chosen = 0;
    s.others.clear();
    for (const NcTool* t = s.copy->first; t; t = t->next) {
        if (t->number == s.kept)
            chosen = static_cast<int>(all.size());
        else {
            rest.push_back(label(s, t->number));
            s.others.push_back(t->number);
        }
        all.push_back(label(s, t->number));
    }
    nct::fillList(dialog, kKept, true, all, chosen);
    nct::fillList(dialog, kOthers, false, rest, -1);
}

// The copy follows the operation: the kept tool takes both platings when theirs differ, the
// other tool goes.
void mirror(NcToolTable* copy, int32_t kept, int32_t removed)
{
    NcTool* keep = NcTool_FindTool(copy, kept);
    NcTool* gone = NcTool_FindTool(copy, removed);
    if (!keep || !gone)
        return;
    if (keep->plating != 0 && keep->plating != gone->plating)
        keep->plating = 0;
    NcTool_DeleteTool(copy, &gone);
}

void combine(UiWindow* dialog, CombineState& s)
{
    std::vector<int32_t> chosen;
    for (size_t i = 0; i < s.others.size(); ++i)
        if (Ui_SendDlgItem(dialog, kOthers, kLbGetSel, i, 0) > 0)
            chosen.push_back(s.others[i]);
    for (const int32_t d : chosen) {
        if (Cmd_RunOp(s.w, kOpCombine, s.copy->number, s.kept, d, 0, 0, nullptr)) {
            mirror(s.copy, s.kept, d);
            s.combined = 1;
        }
    }
    if (s.copy->toolCount < 2)
        Ui_EndDialog(dialog, s.combined);
    else
        fill(dialog, s);
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        fill(dialog, *reinterpret_cast<CombineState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<CombineState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (nct::enterKey(dialog, kTemplate, id))
        return 1;
    if (id == kKept && code == kCbnSelChange) {
        s->kept = NcTool_ParseToolLabel(nct::selectedText(dialog, kKept, true).c_str());
        fill(dialog, *s);
    } else if (id == kCombine || (id == kOthers && code == kLbnDblClk)) {
        combine(dialog, *s);
    } else if (id == kDone || id == kIdCancel) {
        Ui_EndDialog(dialog, s->combined);
    }
    return 1;
}

} // namespace

int NcTblDlg_CombineTools(Workspace* w, UiWindow* parent, NcToolTable* copy)
{
    if (!w || !copy || copy->toolCount < 2)
        return 0;
    CombineState s {w, copy, {}};
    Ui_DialogBoxParam(&kTemplate, parent, proc, reinterpret_cast<UiLParam>(&s));
    return s.combined;
}

void NcTblDlg_CombineTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
