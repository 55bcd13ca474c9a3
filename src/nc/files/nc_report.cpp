// Import reports and notices.
#include "nc/files/nc_report.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"

void NcReport_Add(NcImportReport* report, const char* format, const char* argument)
{
    if (!report || !format)
        return;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, format, argument ? argument : "");
    report->notices.emplace_back(text);
}

bool NcReport_MacroRunning(const Workspace* w) { return w && w->command && w->command->busy; }

void NcReport_Error(Workspace* w, NcImportReport* report, int number, const char* path)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(740, number), path ? path : "");
    if (report)
        report->notices.emplace_back(text);
    if (!NcReport_MacroRunning(w))
        Msg_Report(text, kSevError, 0);
}

void NcReport_Show(Workspace* w, const NcImportReport& report, int kind)
{
    if (report.notices.empty() || NcReport_MacroRunning(w) || !w)
        return;
    std::string all;
    for (const std::string& n : report.notices)
        all += (all.empty() ? "" : "\n") + n;
    Ui_Warn(w, all.c_str(), Msg_GetText(740, kind == 2 ? 3 : 4));
}
