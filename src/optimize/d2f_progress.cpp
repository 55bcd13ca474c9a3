// The progress window of the draws-to-flash searches and runs, and their abort request.
#include "optimize/d2f_progress.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "optimize/d2f.h"
#include "optimize/opt_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Keeps one progress window per workspace, shared by nested D2fProgress objects, and gathers the
// abort request. All state sits in a Record inside the workspace's draws-to-flash state: each
// constructor saves the current texts and raises the depth, each destructor undoes both, so the
// objects must end in reverse order of creation. The text setters change the record and push it to
// the window through show. The window procedure only sets the abort flag, which D2f_AbortRequested
// reads or refreshes through the services table.
constexpr int kMsgDialogs = 151;
constexpr int kMsgAbortText = 110;

const UiDlgItem kItems[] = {
    {kD2fProgressText, UiCtlKind::Text, "", 10, 10, 300, 18},
    {kD2fAbortButton, UiCtlKind::Button, "", 115, 38, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"D2F_ABORT", "", 320, 74, kD2fAbortButton, kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The texts one user of the window shows.
struct Texts {
    std::string title, captionFormat, progressFormat;
    std::string caption, text;
};

// The window's record in the workspace's draws-to-flash state.
struct Record {
    int depth = 0;
    bool abort = false;
    UiWindow* window = nullptr;
    Texts shown;
};

Record* recordOf(Workspace* w)
{
    D2fWsState* s = w ? D2f_State(w) : nullptr;
    // Null without a workspace or its state; callers test for it, and the progress calls then do
    // nothing.
    return s ? &D2f_Record<Record>(s->progress) : nullptr;
}

bool macroPlays(const Workspace* w) { return w->interactive == 0; }

UiWindow* mainOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// The format filled with one or two numbers, as many as it takes; the format itself when it takes
// neither.
std::string fill(const std::string& format, int32_t first, int32_t second)
{
    char out[300];
    // A negative result for two numbers leads to a second attempt with the first number alone,
    // written over the same buffer.
    if (Str_FormatChecked(out, sizeof out, format.c_str(), first, second) < 0)
        Str_FormatChecked(out, sizeof out, format.c_str(), first);
    return out;
}

void show(Record& r)
{
    // Without a window the texts still stay in the record, where D2f_ProgressCaption and
    // D2f_ProgressText find them.
    if (!r.window)
        return;
    Ui_SetWindowText(r.window, r.shown.caption.c_str());
    Ui_SetDlgItemText(r.window, kD2fProgressText, r.shown.text.c_str());
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The window keeps the workspace, not the record, so each command looks the record up
        // afresh.
        Ui_SetUserData(d, lParam);
        Ui_SetDlgItemText(d, kD2fAbortButton, Msg_GetText(kMsgDialogs, kMsgAbortText));
        Ui_CenterWindow(d);
        return 1;
    }
    // A command that arrives before the workspace is stored finds no user data and is ignored.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    // Any command of the window asks the run to stop.
    if (Record* r = recordOf(reinterpret_cast<Workspace*>(Ui_GetUserData(d))))
        r->abort = true;
    return 1;
}

// The window's own answer: its waiting messages are handled, then the request is read.
int pollWindow(Workspace* w)
{
    Record* r = recordOf(w);
    if (!r || !r->window)
        return r && r->abort ? 1 : 0;
    Ui_PumpWaiting(w);
    // Message handlers run during the pumping, so the window is checked again before the headless
    // responder is served.
    if (Ui_IsHeadless() && r->window)
        UiResponder_ServeModeless();
    return r->abort ? 1 : 0;
}

} // namespace

struct D2fProgress::Saved {
    Texts texts;
};

D2fProgress::D2fProgress(Workspace* w, int title, int captionFormat, int progressFormat) : w_(w), saved_(nullptr)
{
    Record* r = recordOf(w);
    if (!r)
        return;
    // Copied before the new texts overwrite the record. A null saved_ also tells the destructor
    // that this object never raised the depth.
    saved_ = new Saved{r->shown};
    // The outer user moves the depth from 0 to 1 and clears the flag; an inner one moves it from 1
    // to 2 and leaves a pending abort alone.
    if (r->depth++ == 0)
        r->abort = false;
    r->shown.title = Msg_GetText(kMsgDialogs, title);
    r->shown.captionFormat = Msg_GetText(kMsgDialogs, captionFormat);
    r->shown.progressFormat = Msg_GetText(kMsgDialogs, progressFormat);
    r->shown.caption = r->shown.title;
    r->shown.text.clear();
    // An inner user normally finds the window already there; if the outer one got none, creation
    // is tried again here.
    if (!r->window && !macroPlays(w) && mainOf(w))
        r->window = Ui_CreateModelessParam(&kTemplate, mainOf(w), proc, reinterpret_cast<UiLParam>(w));
    show(*r);
}

D2fProgress::~D2fProgress()
{
    Record* r = recordOf(w_);
    if (!r || !saved_)
        return;
    r->shown = saved_->texts;
    delete saved_;
    // While another user remains, its restored texts are shown and the window stays open.
    if (--r->depth > 0) {
        show(*r);
        return;
    }
    if (r->window) {
        UiWindow* window = r->window;
        // Cleared before the window is destroyed, so code that runs during the destruction finds
        // no window in the record.
        r->window = nullptr;
        Ui_DestroyModeless(w_, window);
    }
}

void D2fProgress::text(int module, int number)
{
    Record* r = recordOf(w_);
    if (!r)
        return;
    r->shown.text = Msg_GetText(module, number);
    show(*r);
}

void D2fProgress::layer(int32_t captionNumber, int32_t first, int32_t second)
{
    Record* r = recordOf(w_);
    if (!r)
        return;
    r->shown.caption = fill(r->shown.captionFormat, captionNumber, -1);
    r->shown.text = fill(r->shown.progressFormat, first, second);
    show(*r);
}

void D2fProgress::caption(int32_t captionNumber)
{
    Record* r = recordOf(w_);
    if (!r)
        return;
    r->shown.caption = fill(r->shown.captionFormat, captionNumber, -1);
    show(*r);
}

bool D2f_AbortRequested(Workspace* w)
{
    // Checked ahead of the flag, so even a stored request is not reported while a macro plays.
    if (!w || macroPlays(w))
        return false;
    Record* r = recordOf(w);
    // Once set, the flag answers without another poll until an outermost user clears it.
    if (r && r->abort)
        return true;
    const bool asked = Opt_Services().d2fAbortPoll(w) != 0;
    // Stored so that enclosing users see a request that was answered only once by the service.
    if (asked && r)
        r->abort = true;
    return asked;
}

UiWindow* D2f_ProgressWindow(Workspace* w)
{
    Record* r = recordOf(w);
    return r ? r->window : nullptr;
}

std::string D2f_ProgressCaption(Workspace* w)
{
    Record* r = recordOf(w);
    // The record keeps texts after the last user closes; the depth test stops these from being
    // reported.
    return r && r->depth > 0 ? r->shown.caption : std::string();
}

std::string D2f_ProgressText(Workspace* w)
{
    Record* r = recordOf(w);
    return r && r->depth > 0 ? r->shown.text : std::string();
}

int D2f_PollProgressWindow(Workspace* w) { return pollWindow(w); }
