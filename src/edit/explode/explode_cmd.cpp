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
#include "model/item.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsg = 643;
constexpr int kMsgSingleMode = 32;
constexpr int kMsgConfirm = 41;
constexpr int kMsgCaption = 40;
constexpr int kMsgContinue = 50;
constexpr int kMsgNoUndo = 51;
constexpr int kMsgNets = 52;
constexpr int kMsgPolygons = 53;
constexpr int kMsgNetsAndPolygons = 54;
constexpr int kMsgPlainCaption = 55;
constexpr int kMsgCaptionOffset = 4; // 56 to 58: the captions of 52 to 54
constexpr int32_t kDefaultPrompt = 11;
constexpr int32_t kCmdExplodePart = 338;
constexpr int32_t kCmdExplodeMerged = 344;

ExplodeRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->explode : nullptr;
}

bool macroPlays(const Workspace* w) { return w->interactive == 0; }

void setUpFilter(Workspace* w, ExplodeRun* r, int kind) { Explode_SetUpFilter(w, r->filter, kind); }

void letGo(Workspace* w)
{
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    Sel_ClearCurrent(w, 1);
}

// What the selection holds that cannot be undone once exploded.
struct Loss {
    bool nets = false;
    bool polygons = false;
};

Loss lossOf(const SelList* sel)
{
    Loss loss;
    for (const SelItem* s = sel ? sel->first : nullptr; s; s = s->next) {
        loss.nets = loss.nets || s->kind == kSelNet;
        loss.polygons = loss.polygons ||
                        (s->kind == kSelObject && Item_GetKind(static_cast<const Item*>(s->data[1])) == kItemPolygon);
    }
    return loss;
}

// The question before the explode: a warning that names what cannot be undone, else a plain one
// (the component's own text for Explode Part).
int confirm(Workspace* w, const ExplodeRun* r)
{
    const Loss loss = lossOf(Sel_CurrentList(w));
    std::string text;
    int caption = 0;
    uint32_t icon = kMbIconExclamation;
    if (loss.nets || loss.polygons) {
        const int lead = loss.nets && loss.polygons ? kMsgNetsAndPolygons : loss.nets ? kMsgNets : kMsgPolygons;
        caption = lead + kMsgCaptionOffset;
        text = std::string(Msg_GetText(kMsg, lead)) + Msg_GetText(kMsg, kMsgNoUndo) + Msg_GetText(kMsg, kMsgContinue);
    } else {
        const bool part = r->promptCode == kExplodePartPrompt;
        caption = part ? kMsgCaption : kMsgPlainCaption;
        text = std::string(part ? Msg_GetText(kMsg, kMsgConfirm) : "") + Msg_GetText(kMsg, kMsgContinue);
        icon = kMbIconQuestion;
    }
    return Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsg, caption), kMbOkCancel | icon);
}

// Confirms and runs the explode of the selection; a playing macro carries the operation itself.
void explodeSelection(Workspace* w, const ExplodeRun* r)
{
    if (macroPlays(w))
        return;
    if (confirm(w, r) == kIdOk)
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

void Edit_ExplodeEngine(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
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
        setUpFilter(w, r, kind);
        break;
    case kCmdEventPoint:
        w->command->point1 = WsXY{x, y};
        Filt_ResetIterator(w, r->filter);
        if (r->filter && Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, Sel_CurrentList(w))) {
            Disp_DrawSelList(w, Sel_CurrentList(w), 4);
            explodeSelection(w, r);
        }
        break;
    case kCmdEventBack:
        if (Sel_CurrentList(w)->first)
            explodeSelection(w, r);
        else
            end(w, r);
        break;
    case kCmdEventEnd: end(w, r); break;
    case kCmdEventResume:
        if (r->filter)
            setUpFilter(w, r, kind);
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

namespace {

struct ExplodeEntry {
    int32_t command;
    int kind;
    int32_t prompt; // 643/prompt follows the selection mode's text
};

constexpr ExplodeEntry kEntries[] = {
    {333, kExplodeAll, 11},           {334, kExplodeCustomFlashes, 16},        {335, kExplodeNets, 13},
    {336, kExplodeVias, 15},          {kCmdExplodePart, kExplodeComponents, 14}, {kCmdExplodeMerged, kExplodeComponents, 14},
    {339, kExplodePolygons, 17},      {340, kExplodeTexts, 12},
};

void runEntry(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    for (const ExplodeEntry& e : kEntries)
        if (e.command == route.id) {
            if (ExplodeRun* r = w ? runOf(w) : nullptr)
                r->promptCode = e.prompt;
            Edit_ExplodeEngine(w, x, y, event, e.kind);
        }
}

} // namespace

void Explode_RegisterPartCommands()
{
    for (const ExplodeEntry& e : kEntries)
        Cmd_RegisterInteractive(e.command, runEntry);
}
