// The interactive Explode engine and its Explode Part entry (commands 338 and 344).
#include "edit/explode/explode_cmd.h"

#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsg = 643;
constexpr int kMsgSingleMode = 32;
constexpr int kMsgConfirm = 41;
constexpr int kMsgCaption = 40;
constexpr int kMsgContinue = 50;
constexpr int32_t kDefaultPrompt = 11;
constexpr int32_t kCmdExplodePart = 338;
constexpr int32_t kCmdExplodeMerged = 344;

ExplodeRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->explode : nullptr;
}

bool macroPlays(const Workspace* w) { return w->interactive == 0; }

void setUpFilter(Workspace* w, ExplodeRun* r, int selector)
{
    Filt_LayersFromView(w, r->filter);
    Filt_SetAllKinds(w, r->filter, 0);
    if (selector == kExplodeSelectComponents)
        Filt_SetKind(w, r->filter, kPickComponent, 1);
}

void letGo(Workspace* w)
{
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    Sel_ClearCurrent(w, 1);
}

// Confirms and runs the explode of the selection; a playing macro carries the operation itself.
void explodeSelection(Workspace* w)
{
    if (macroPlays(w))
        return;
    std::string text = std::string(Msg_GetText(kMsg, kMsgConfirm)) + Msg_GetText(kMsg, kMsgContinue);
    if (Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsg, kMsgCaption), kMbOkCancel | kMbIconQuestion) == kIdOk)
        Cmd_RunOp(w, kOpExplodeFill, 0, 0, 0, 0, 0, nullptr);
    else
        letGo(w);
}

void end(Workspace* w, ExplodeRun* r)
{
    letGo(w);
    Snap_Enable(w, r->savedSnap);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    w->command->done = 1;
}

void showPrompt(Workspace* w, const ExplodeRun* r)
{
    const int32_t code = r->promptCode ? r->promptCode : kDefaultPrompt;
    const std::string text = std::string(Msg_GetText(kMsg, kMsgSingleMode)) + Msg_GetText(kMsg, code);
    Edit_Services().showPrompt(w, text.c_str());
}

} // namespace

void Edit_ExplodeEngine(Workspace* w, int32_t x, int32_t y, int32_t event, int selector)
{
    ExplodeRun* r = w ? runOf(w) : nullptr;
    if (!r || !w->command || !w->view || !Sel_CurrentList(w))
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        Sel_ClearCurrent(w, 1);
        r->filter = Edit_BeginPicking(w, r->filter, &r->savedSnap);
        setUpFilter(w, r, selector);
        break;
    case kCmdEventPoint:
        w->command->point1 = WsXY{x, y};
        Filt_ResetIterator(w, r->filter);
        if (r->filter && Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, Sel_CurrentList(w))) {
            Disp_DrawSelList(w, Sel_CurrentList(w), 4);
            explodeSelection(w);
        }
        break;
    case kCmdEventBack:
        if (Sel_CurrentList(w)->first)
            explodeSelection(w);
        else
            end(w, r);
        break;
    case kCmdEventEnd: end(w, r); break;
    case kCmdEventResume:
        if (r->filter)
            setUpFilter(w, r, selector);
        break;
    default: break;
    }
    Cur_Show(w);
    if (event != kCmdEventSuspend && !w->command->done)
        showPrompt(w, r);
}

void Edit_ExplodePartCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (ExplodeRun* r = w ? runOf(w) : nullptr)
        r->promptCode = kExplodePartPrompt;
    Edit_ExplodeEngine(w, x, y, event, kExplodeSelectComponents);
}

void Explode_RegisterPartCommands()
{
    for (int32_t id : {kCmdExplodePart, kCmdExplodeMerged})
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
            Edit_ExplodePartCommand(w, x, y, event);
        });
}
