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

FILE* g_report = nullptr;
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

bool NlReport_Open(Workspace* w, const char* netlistPath)
{
    if (g_report)
        return false;
    char path[kPathMax];
    NlReport_Path(path, sizeof path);
    g_report = std::fopen(path, "w");
    if (!g_report)
        return false;
    const char* design = w ? w->fileNames[w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0] : "";
    std::fprintf(g_report, ">>>>>>>>>>>> Netlist import result <<<<<<<<<<<<\n");
    std::fprintf(g_report, "Design     : %s\n", design);
    std::fprintf(g_report, "Netlist    : %s\n", netlistPath ? netlistPath : "");
    std::fprintf(g_report, "Units      : %s\n\n", Units_CurrentUnit(w) == kUnitsMil ? "Inches" : "Millimeters");
    return true;
}

void NlReport_Close()
{
    if (g_report)
        std::fclose(g_report);
    g_report = nullptr;
}

bool NlReport_IsOpen() { return g_report != nullptr; }
FILE* NlReport_File() { return g_report; }

void NlReport_Text(const char* text)
{
    if (g_report && text)
        std::fprintf(g_report, "%s\n", text);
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
