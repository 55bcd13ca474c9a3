// The selection-filter texts of the view and what the area-selection mode asks of the shell.
#include "shell/app_area_select.h"

#include <cstring>

#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "shell/internal/app_shell_state.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_area.h"
#include "picking/inp_services.h"
#include "model/workspace.h"
#include "platform/ui/ui_window.h"

namespace {

// The top bit of the view's 8-bit cursorMode; the other seven bits belong to other settings and
// must survive a change.
constexpr uint8_t kGroupSelection = 0x80;

// The texts are the workspace's (its shell record).
app_shell::FilterTexts& textsOf(Workspace* w) { return app_shell::Of(w).filterTexts; }

// Read-only lookup that gives null when the workspace has no shell record, so the getters below
// can answer with an empty text.
const app_shell::FilterTexts* keptTexts(const Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? &s->filterTexts : nullptr;
}

void copyText(char* out, const char* text)
{
    // strncpy adds no terminator when the text fills the space, so one byte is held back and the
    // last one is always set to zero. Longer texts are cut, and a null text becomes an empty one.
    std::strncpy(out, text ? text : "", kFilterTextSize - 1);
    out[kFilterTextSize - 1] = '\0';
}

// A text setter runs between suspending and resuming the current command, so that a running
// command (area selection among them) builds its filters again from the new text.
uint8_t setText(Workspace* w, const CmdOpCall& call)
{
    app_shell::FilterTexts& t = textsOf(w);
    // Any operation other than the first two lands in tabIds, so registering this handler for a
    // fourth operation needs a new case here.
    char* field = call.op == kOpSetDcodeText ? t.dcodes : call.op == kOpSetToolRefText ? t.toolRefs : t.tabIds;
    Cmd_SuspendCurrent(w);
    copyText(field, call.text);
    Cmd_ResumeSuspended(w);
    if (w->window && w->window->mainWindow)
        Ui_SetFocus(w->window->mainWindow);
    return 1;
}


// Run as the new-design hook, so that filter texts typed for one design do not carry over to the
// next. A workspace without a shell record has nothing to reset.
void forgetTexts(Workspace* w)
{
    if (ShellState* s = app_shell::Find(w))
        s->filterTexts = app_shell::FilterTexts {};
}

void setGroupSelection(Workspace* w, int on)
{
    if (!w->view)
        return;
    // Only the one bit changes: 0x05 becomes 0x85 when switched on and 0x05 again when switched
    // off. The glyph is chosen anew afterwards because it has to follow the new mode.
    if (on)
        w->view->cursorMode |= kGroupSelection;
    else
        w->view->cursorMode &= static_cast<uint8_t>(~kGroupSelection);
    Cur_SelectGlyph(w);
}

// Replaces the toolbar's contents with the filter button alone; the areaRebuildToolBar entry
// brings the editor's own toolbar back.
void showFilterButton(Workspace* w)
{
    Tb_Clear(w);
    Tb_AddControl(w, kAreaSelFilterButton);
    Tb_Layout(w);
}

void showPrompt(Workspace* w, const char* text) { Sb_SetPrompt(w, text); }

void drawSelection(Workspace* w, SelList* list, int mode) { Disp_DrawSelList(w, list, mode); }

} // namespace

// The pointer leads into the workspace's record, so the text behind it changes with the next
// setter, clear or new design; a caller that needs it longer must copy it. It is never null.
const char* App_DcodeFilterText(Workspace* w) { return keptTexts(w) ? keptTexts(w)->dcodes : ""; }
void App_ClearDcodeFilterText(Workspace* w)
{
    // A zero first byte is enough to make the text empty; the other two filter texts stay as they
    // are.
    if (ShellState* s = app_shell::Find(w))
        s->filterTexts.dcodes[0] = '\0';
}
const char* App_ToolRefFilterText(Workspace* w) { return keptTexts(w) ? keptTexts(w)->toolRefs : ""; }
const char* App_TabIdFilterText(Workspace* w) { return keptTexts(w) ? keptTexts(w)->tabIds : ""; }

// The three text operations share one handler, which tells them apart by the operation number in
// the call.
void App_RegisterAreaSelect()
{
    Cmd_RegisterOp(kOpSetDcodeText, setText);
    Cmd_RegisterOp(kOpSetToolRefText, setText);
    Cmd_RegisterOp(kOpSetTabIdText, setText);
    Ws_AddNewDesignHook(forgetTexts);

    InpServices& input = Inp_Services();
    input.areaDcodeFilterText = App_DcodeFilterText;
    input.areaClearDcodeFilterText = App_ClearDcodeFilterText;
    input.areaSetGroupSelection = setGroupSelection;
    input.areaShowFilterToolBar = showFilterButton;
    input.areaRebuildToolBar = Tb_BuildForEditor;
    input.areaShowStatusText = showPrompt;
    input.areaDrawSelection = drawSelection;
}
