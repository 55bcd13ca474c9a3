// The import frame.
#include "translators/cadcore/cadx_import_frame.h"

#include "core/ws_settings.h"
#include "designfile/dsn_aside.h"
#include "designfile/dsn_defaults.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "journal/undo_journal.h"
#include "translators/trx_services.h"

// Brackets a read that replaces the design, so that a failure can be rolled back. Cadx_RunImport
// sets the open design aside, runs the read inside a CadxReadScope and then settles which design
// stays. The scope's destructor closes the undo tag, the notice and the wait cursor in the reverse
// order of their opening, and it runs before Dsn_EndAside.
CadxReadScope::CadxReadScope(Workspace* w, const CadxImportOptions& o) : w_(w), o_(o)
{
    if (o_.nonUndoable)
        Undo_BeginNonUndoable(w_);
    if (o_.waitCursor)
        Ui_WaitCursor();
    if (!o_.prompt.empty())
        Trx_Services().showPrompt(w_, o_.prompt.c_str());
    if (!o_.notice.empty())
        Meter_ShowNotice(w_, "%s", o_.notice.c_str());
    if (!o_.nonUndoable)
        Undo_PushTag(w_, 0);
}

CadxReadScope::~CadxReadScope()
{
    if (!o_.nonUndoable)
        Undo_PopTag(w_);
    if (!o_.notice.empty())
        Meter_HideNotice(w_);
    if (o_.waitCursor)
        Ui_ArrowCursor();
    if (o_.nonUndoable)
        Undo_PopTag(w_);
}

bool Cadx_RunImport(Workspace* w, const CadxImportOptions& options, const std::function<bool()>& read,
                    const std::function<void()>& kept)
{
    if (!w || !read)
        return false;
    DsnAside* aside = Dsn_SetAside(w);
    Dsn_LoadDefaults(w, nullptr);
    bool good = false;
    {
        CadxReadScope scope(w, options);
        good = read();
    }
    const bool keep = good || options.keepOnFailure;
    Dsn_EndAside(w, aside, keep);
    if (!keep)
        return false;
    if (kept)
        kept();
    App_SetModified(w);
    Trx_Services().refreshAfterImport(w);
    // Still false when keepOnFailure kept a failed read, so false alone does not mean the old
    // design is back.
    return good;
}
