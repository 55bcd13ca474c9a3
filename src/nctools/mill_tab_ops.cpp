// The recorded operations on the design's mill tab definitions (10240-10246) and the dialog's
// commit of its working list into them.
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_tool_fit.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nc_tools_kept.h"
#include "nctools/internal/nct_mill_tab.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"

namespace {

// Edits of mill tab definitions run as numbered operations that tabOp carries out, so the dialog's
// commit changes the design by the same route as any other sender of these operations.
// MillTabDlg_Apply matches the working list with the design's list by tab number: missing numbers
// are deleted, new ones go out whole through sendAll, and the rest send just the groups that
// differ. MillTabDlg_ConfirmPerforationTools can hold a definition back when the user declines.
// The working list is shared through NcTools_Kept, where load and save look for it.
constexpr int32_t kOpSet = 10240, kOpPerforation1 = 10241, kOpPerforation2 = 10242, kOpAngle = 10243,
                  kOpDelete = 10244, kOpLoad = 10245, kOpSave = 10246;


// The definition of that number, made by MillTab_New with the tool size when missing; the made
// definition takes the number.
MillTab* findOrMake(Workspace* w, SList* list, int32_t number, int32_t toolSize, int32_t side, const char* name)
{
    // An existing definition is returned untouched; size, side and name matter only when one has
    // to be made.
    if (MillTab* tab = MillTab_Find(list, number))
        return tab;
    // The range limits making, not finding: a number already in the list was returned above
    // whatever its value.
    if (number <= 0 || number > kMillTabMaxNumber)
        return nullptr;
    MillTab* tab = MillTab_New(w, list, toolSize, side, name);
    if (tab)
        tab->number = number;
    return tab;
}

// The style holds two independent properties, perforated and angled, and this switches just the
// first. An angled tab becomes perforated-angled and goes back to angled; a style already in the
// wanted state stays.
void setPerforated(MillTab* tab, bool on)
{
    if (on) {
        tab->style = tab->style == kMillTabBreak ? kMillTabPerforated
                   : tab->style == kMillTabAngled ? kMillTabPerforatedAngled : tab->style;
        // Runs even when the style did not change, so new counts and sizes take effect. Callers
        // must store their fields before the call. Switching off leaves the last tabSize in place.
        tab->tabSize = MillTab_ComputeLength(tab);
    } else {
        tab->style = tab->style == kMillTabPerforated ? kMillTabBreak
                   : tab->style == kMillTabPerforatedAngled ? kMillTabAngled : tab->style;
    }
}

// Gives 1 when the operation was carried out and 0 when it was refused. What a[1] to a[3] mean
// depends on the operation.
uint8_t tabOp(Workspace* w, const CmdOpCall& call)
{
    SList* working = NcTools_Kept(w).millTabWorkingList;
    const bool dialogList = w->interactive && working;
    // Load and save alone may act on the dialog's list, and only in an interactive workspace. The
    // others must reach the design's list even while a working list is set, because
    // MillTabDlg_Apply commits through them.
    SList* list = dialogList && (call.op == kOpLoad || call.op == kOpSave) ? working : MillTab_List(w);
    if (!list)
        return 0;
    const int32_t n = call.a[0];
    MillTab* tab = nullptr;
    switch (call.op) {
    case kOpSet: {
        // Has to be asked before findOrMake, after which the number is always found. A made
        // definition already got its name from MillTab_New, so MillTab_SetName is for existing
        // ones.
        const bool made = !MillTab_Find(list, n);
        tab = findOrMake(w, list, n, call.a[1], call.a[3], call.text);
        if (!tab)
            return 0;
        tab->tabSize = call.a[1];
        tab->toolSize = call.a[2];
        tab->side = call.a[3];
        if (!made)
            MillTab_SetName(tab, call.text);
        return 1;
    }
    case kOpPerforation1:
        // A definition missing here starts with a tool size of four times the perforation size, so
        // 100 gives 400, with side 0 and no name.
        if (!(tab = findOrMake(w, list, n, 4 * call.a[3], 0, nullptr)))
            return 0;
        tab->perfCount = call.a[2];
        tab->perfSize = call.a[3];
        setPerforated(tab, call.a[1] != 0);
        return 1;
    case kOpPerforation2:
        if (!(tab = findOrMake(w, list, n, 4 * call.a[2], 0, nullptr)))
            return 0;
        // Spacing and offset go in before setPerforated, which computes the tab length anew.
        tab->spacing = call.a[2];
        tab->borderOffset = call.a[3];
        setPerforated(tab, call.a[1] != 0);
        return 1;
    case kOpAngle:
        if (!(tab = findOrMake(w, list, n, call.a[3], 0, nullptr)))
            return 0;
        tab->angle = call.a[2];
        tab->angleLength = call.a[3];
        // The mirror of setPerforated: the angled property changes, the perforated one is kept,
        // and tabSize is not recomputed.
        if (call.a[1])
            tab->style = tab->style == kMillTabBreak ? kMillTabAngled
                       : tab->style == kMillTabPerforated ? kMillTabPerforatedAngled : tab->style;
        else
            tab->style = tab->style == kMillTabAngled ? kMillTabBreak
                       : tab->style == kMillTabPerforatedAngled ? kMillTabPerforated : tab->style;
        return 1;
    case kOpDelete: return static_cast<uint8_t>(MillTab_DeleteNumber(list, n) ? 1 : 0);
    case kOpLoad: {
        if (!call.text)
            return 0;
        const int read = MillTabFile_Read(w, list, call.text);
        // Only a negative result is a failure; a read that returns 0 still counts as done.
        if (read < 0)
            return 0;
        // A load into the working list has not touched the design yet; MillTabDlg_Apply marks it
        // modified if the commit sends something.
        if (!dialogList)
            App_SetModified(w);
        return 1;
    }
    case kOpSave: return static_cast<uint8_t>(call.text && MillTabFile_Write(w, list, call.text) == 1 ? 1 : 0);
    default: return 0;
    }
}

void sendAll(Workspace* w, const MillTab* t)
{
    // The main values go first, so the definition is made with its real name and side. For a
    // perforated tab the next two operations each recompute the length, the second with count,
    // size and spacing all in place.
    Cmd_RunOp(w, kOpSet, t->number, t->tabSize, t->toolSize, t->side, 0, t->name);
    Cmd_RunOp(w, kOpPerforation1, t->number, MillTab_IsPerforated(t), t->perfCount, t->perfSize, 0, nullptr);
    Cmd_RunOp(w, kOpPerforation2, t->number, MillTab_IsPerforated(t), t->spacing, t->borderOffset, 0, nullptr);
    Cmd_RunOp(w, kOpAngle, t->number, MillTab_IsAngled(t), t->angle, t->angleLength, 0, nullptr);
}

} // namespace

// Returns 1 to go ahead and 0 when the user declines. Both definitions must be non-null.
int MillTabDlg_ConfirmPerforationTools(Workspace* w, const MillTab* now, const MillTab* old)
{
    // Only a tab that becomes perforated, or whose perforation size changes, can need a tool its
    // layers lack.
    if (!MillTab_IsPerforated(now) || (MillTab_IsPerforated(old) && old->perfSize == now->perfSize))
        return 1;
    std::string lines;
    std::vector<Layer*> lacking;
    const LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (!MillTab_LayerUses(l, old->number))
            continue;
        const NcToolTable* t = l->ncTable;
        if (NcTool_FindToolBySize(t, now->perfSize, kNcTypeDrill) || NcTool_FindToolBySize(t, now->perfSize, kNcTypeEither) ||
            NcTool_FindToolBySize(t, now->perfSize, kNcTypeMill))
            continue;
        char label[kLayerLabelSize];
        lines += "\t\t" + std::string(Layer_FormatLabel(l, label, sizeof label)) + "\n";
        lacking.push_back(l);
    }
    if (lacking.empty())
        return 1;
    char tabLabel[64];
    Mill_FormatTabLabel(old, tabLabel, sizeof tabLabel);
    const std::string question = nct::format(734, MillTab_IsPerforated(old) ? 18 : 16, tabLabel) + " " + lines + " " +
                                 nct::text(734, 17);
    // Tools are added only after OK, so declining leaves the tables as they were.
    if (Ui_AskOkCancel(w, question.c_str(), nct::text(734, 2).c_str()) != kUiOk)
        return 0;
    for (Layer* l : lacking)
        if (l->ncTable)
            NcTool_GetOrAddToolBySize(l->ncTable, now->perfSize,
                                      l->ncTable->type == kNcTypeMill ? kNcTypeMill : kNcTypeDrill);
    return 1;
}

// Returns 1 when at least one operation was sent. With design tabs 1, 2, 3 and working tabs 2, 4,
// it deletes 1 and 3, compares 2 and sends 4 whole.
int MillTabDlg_Apply(Workspace* w, SList* working)
{
    SList* design = MillTab_List(w);
    if (!design || !working)
        return 0;
    int sent = 0;
    // Numbers are collected first because kOpDelete removes entries from the very list this loop
    // walks.
    std::vector<int32_t> gone;
    for (auto* t = static_cast<const MillTab*>(design->head); t; t = t->next)
        if (!MillTab_Find(working, t->number))
            gone.push_back(t->number);
    for (const int32_t n : gone) {
        Cmd_RunOp(w, kOpDelete, n, 0, 0, 0, 0, nullptr);
        sent = 1;
    }
    for (auto* t = static_cast<const MillTab*>(working->head); t; t = t->next) {
        const MillTab* old = MillTab_Find(design, t->number);
        if (!old) {
            sendAll(w, t);
            sent = 1;
            continue;
        }
        // Declining skips the whole definition, including changes of name or side, and the loop
        // goes on with the next one.
        if (!MillTabDlg_ConfirmPerforationTools(w, t, old))
            continue;
        // The operations change the design's definition: compare against a copy taken first.
        MillTab before = *old;
        if (!MillTab_MainEqual(t, &before)) {
            Cmd_RunOp(w, kOpSet, t->number, t->tabSize, t->toolSize, t->side, 0, t->name);
            sent = 1;
        }
        // Both perforation operations carry the on/off flag, so the style follows even when only
        // one is sent.
        if (!MillTab_Perforation1Equal(t, &before)) {
            Cmd_RunOp(w, kOpPerforation1, t->number, MillTab_IsPerforated(t), t->perfCount, t->perfSize, 0, nullptr);
            sent = 1;
        }
        if (!MillTab_Perforation2Equal(t, &before)) {
            Cmd_RunOp(w, kOpPerforation2, t->number, MillTab_IsPerforated(t), t->spacing, t->borderOffset, 0, nullptr);
            sent = 1;
        }
        if (!MillTab_AngleEqual(t, &before)) {
            Cmd_RunOp(w, kOpAngle, t->number, MillTab_IsAngled(t), t->angle, t->angleLength, 0, nullptr);
            sent = 1;
        }
    }
    if (sent)
        App_SetModified(w);
    return sent;
}

// Only the pointer is kept, so set null before the list is freed. Null also sends load and save
// back to the design's list.
void MillTabDlg_SetWorkingList(Workspace* w, SList* list)
{
    if (w)
        NcTools_Kept(w).millTabWorkingList = list;
}

void MillTabDlg_RegisterOps()
{
    // A new operation needs its number here as well as a case in tabOp.
    for (const int32_t op : {kOpSet, kOpPerforation1, kOpPerforation2, kOpAngle, kOpDelete, kOpLoad, kOpSave})
        Cmd_RegisterOp(op, tabOp);
    Cmd_RegisterImmediate(638, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        MillTabDlg_Run(w);
        return 0;
    });
}
