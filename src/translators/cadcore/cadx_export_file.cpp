// The frame of a CAD export's file.
#include "translators/cadcore/cadx_export_file.h"

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "journal/undo_journal.h"
#include "platform/os/os_replace.h"

int Cadx_ExportWhole(Workspace* w, const char* path, const char* notice, int module, int number,
                     const std::function<int(std::FILE* f)>& write)
{
    if (!w || !path || !*path)
        return 0;
    OsReplacement* r = Os_BeginReplace(path);
    std::FILE* f = r ? Os_ReplacementStream(r) : nullptr;
    if (!f) {
        Os_AbandonReplace(r);
        Msg_ReportMessage(kSevError, module, number);
        return 0;
    }
    Ui_WaitCursor();
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, notice, path);
    Meter_ShowNotice(w, "%s", text);
    Undo_PushTag(w, 0);
    const int failed = write(f);
    Undo_PopTag(w);
    bool written = false;
    if (failed)
        Os_AbandonReplace(r);
    else if (!(written = Os_CommitReplace(r, nullptr, nullptr)))
        Msg_ReportMessage(kSevError, module, number);
    Meter_HideNotice(w);
    Ui_ArrowCursor();
    return written ? 1 : 0;
}
