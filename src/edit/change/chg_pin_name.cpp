// The Pin Number command of the Part editor.
#include "edit/change/chg_pin_name.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_toolbar.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/pin_naming.h"
#include "model/sel_item.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"

namespace {

// Names the pins of the edited part one click at a time. The running name lives in the edit
// selection state; showName copies it to settings->pinName for the tool bar field and to the
// cursor label, and a resume reads it back from that setting. Each point event gives the name to
// the pin found there, then counts it up and shows it again. Chg_PinNameCommand hides the cursor
// while a handler draws and shows it afterwards.
constexpr int kMsgPinName = 502;
constexpr int32_t kPinField = 1121;
constexpr int32_t kPlainCursor = 40;
constexpr int kDrawErase = 6;

char* runningName(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? s->pinRunningName : nullptr;
}

// The running name at the cursor and in the tool bar's field (which keeps 7 characters of it).
void showName(Workspace* w, const char* name)
{
    Str_CopyN(w->settings->pinName, name, sizeof w->settings->pinName);
    Edit_Services().refreshToolBarField(w, kPinField);
    Cur_SetLabel(w, name);
}

void takeName(Workspace* w, const char* text)
{
    const PinRunningName name = PinName_Start(text);
    Str_CopyN(runningName(w), name.text, kPinRunningNameSize);
}

void start(Workspace* w)
{
    Cur_SetRubberBand(w, nullptr, nullptr, kPlainCursor);
    w->command->done = 0;
    takeName(w, nullptr);
    showName(w, runningName(w));
    const EditToolBarEntry entries[] = {{kEditTbSpace, 10, 0.0}, {kEditTbControl, 1120, 0.0}, {kEditTbControl, kPinField, 0.0}};
    Edit_Services().buildToolBar(w, entries, 3);
}

Pin* pinAt(Workspace* w, int32_t x, int32_t y)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, kPickPartPin, 1);
    SelItem* found = Pick_FindAtPoint(w, x, y, Snap_IsObjectSnapOn(w) ? Snap_RangeWorld(w) : 0, f);
    // The pin must be read out before the item is released; the pointer leads to the part's own
    // pin, not into the item.
    Pin* pin = found && found->kind == kSelPartPin ? static_cast<Pin*>(found->data[1]) : nullptr;
    if (found)
        SelList_ReleaseItem(found);
    Filt_Free(w, f);
    return pin;
}

void point(Workspace* w, int32_t x, int32_t y)
{
    DesignData* d = Dsn_Of(w);
    PartDef* part = d ? d->editPart : nullptr;
    Pin* pin = part ? pinAt(w, x, y) : nullptr;
    if (!pin)
        return;
    char* name = runningName(w);
    // The erase has to come while the old names still stand, since it redraws what is on the
    // screen. The whole part is drawn because naming one pin can also rename another.
    Disp_DrawPartDef(w, part, kDrawErase);
    char old[kPinNameSize];
    // Kept to tell whether the pin changed: clicking pin "3" with running name "3" leaves the part
    // unmarked, yet the running name still moves on.
    Str_CopyN(old, pin->name, sizeof old);
    PinName_Apply(w, pin, name);
    if (Str_Compare(old, pin->name) != 0)
        App_SetModified(w);
    Disp_DrawPartDef(w, part, 0);
    // name points into the edit selection state, so this counts up the stored running name itself.
    Name_Increment(name, kPinRunningNameSize);
    showName(w, name);
}

void end(Workspace* w)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Cur_SetLabel(w, "");
    w->command->done = 1;
    Edit_Services().restoreToolBar(w);
}

} // namespace

void Chg_PinNameCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    // A missing selection state stops here, which lets the handlers use runningName without a
    // check.
    if (!w || !w->command || !w->view || !w->settings || !runningName(w))
        return;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: start(w); break;
    case kCmdEventPoint: point(w, x, y); break;
    case kCmdEventEnd:
    case kCmdEventBack: end(w); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume:
        // What the user typed in the Pin: field goes on from here.
        takeName(w, w->settings->pinName);
        Cur_SetRubberBand(w, nullptr, nullptr, kPlainCursor);
        break;
    default: break;
    }
    Cur_Show(w);
    // end has set done by now, so the prompt is not put back after the command closes.
    if (!w->command->done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgPinName, 1));
}

void Chg_RegisterPinNameCommand()
{
    Cmd_RegisterInteractive(kChgCmdPinName, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Chg_PinNameCommand(w, x, y, event);
    });
}
