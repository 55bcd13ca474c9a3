// The import report and the netlist messages.
#include "translators/netlist/internal/nl_report.h"

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "model/model_services.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/netlist/netlist.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

// Process-wide: where report files are written, a setting of the whole run.
char g_folder[kPathMax] = "";

} // namespace

void Net_SetReportFolder(const char* folder) { Str_CopyN(g_folder, folder ? folder : "", sizeof g_folder); }
const char* Net_ReportFolder() { return g_folder; }

void NlReport_Path(char* out, int size)
{
    if (g_folder[0])
        Path_Join(g_folder, kNlReportName, out, static_cast<size_t>(size));
    else
        Str_CopyN(out, kNlReportName, size);
}

bool NlReport_Open(NlReport* report, Workspace* w, const char* netlistPath)
{
    if (!report || report->file)
        return false;
    char path[kPathMax];
    NlReport_Path(path, sizeof path);
    FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    report->file = f;
    const char* design = w ? w->fileNames[w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0] : "";
    std::fprintf(f, ">>>>>>>>>>>> Netlist import result <<<<<<<<<<<<\n");
    std::fprintf(f, "Design     : %s\n", design);
    std::fprintf(f, "Netlist    : %s\n", netlistPath ? netlistPath : "");
    std::fprintf(f, "Units      : %s\n\n", Units_CurrentUnit(w) == kUnitsMil ? "Inches" : "Millimeters");
    return true;
}

void NlReport_Close(NlReport* report)
{
    if (report && report->file)
        std::fclose(report->file);
    if (report)
        report->file = nullptr;
}

void NlReport_Text(NlReport* report, const char* text)
{
    if (report && report->file && text)
        std::fprintf(report->file, "%s\n", text);
}

void Nl_ShowBox(Workspace* w, const char* text, const char* caption, int severity)
{
    uint32_t icon = severity <= kSevError ? kMbIconStop : severity == kSevWarning ? kMbIconExclamation : kMbIconInformation;
    Ui_MessageBoxFlags(w, text, caption, kMbOk | icon | kMbTaskModal);
}

void Nl_OpenInEditor(Workspace* w, const char* path)
{
    Model_Services().editTextFile(w, path);
}
