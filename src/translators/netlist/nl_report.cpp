// The import report and the netlist messages.
#include "translators/netlist/internal/nl_report.h"

#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "model/model_services.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/netlist/netlist.h"
#include "model/units.h"
#include "platform/os/os_path.h"
#include "translators/netlist/internal/nl_ws_state.h"

// A null folder clears the setting. An empty setting makes NlReport_Path use the bare report name.
void Nl_SetReportFolder(Workspace* w, const char* folder)
{
    if (NlWsState* s = Nl_WsState(w))
        Str_CopyN(s->reportFolder, folder ? folder : "", sizeof s->reportFolder);
}

// The result is not null and belongs to the workspace state: the caller must not free it, and a
// later Nl_SetReportFolder changes the text behind it.
const char* Nl_ReportFolder(Workspace* w)
{
    const NlWsState* s = Nl_WsState(w);
    return s ? s->reportFolder : "";
}

// With no folder set, the path is the file name alone, so fopen resolves it against the current
// directory.
void NlReport_Path(Workspace* w, char* out, int size)
{
    const char* folder = Nl_ReportFolder(w);
    if (folder[0])
        Path_Join(folder, kNlReportName, out, static_cast<size_t>(size));
    else
        Str_CopyN(out, kNlReportName, size);
}

namespace {

// The unit the findings' values are written in (the workspace unit's).
const char* unitName(int unit)
{
    switch (unit) {
    case kUnitsMil: return "Mils";
    case kUnitsInch: return "Inches";
    case kUnitsInternal: return "Internal units";
    default: return "Millimeters";
    }
}

} // namespace

// A report that is already open is refused, so its handle is not overwritten and lost;
// report->file must therefore be null before the first call. Mode "w" replaces the report of an
// earlier import.
bool NlReport_Open(NlReport* report, Workspace* w, const char* netlistPath)
{
    if (!report || report->file)
        return false;
    char path[kPathMax];
    NlReport_Path(w, path, sizeof path);
    FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    report->file = f;
    // The mode is checked before it is used as an index; a mode outside the editors falls back to
    // entry 0, and no workspace gives an empty name.
    const char* design = w ? w->fileNames[w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : 0] : "";
    std::fprintf(f, ">>>>>>>>>>>> Netlist import result <<<<<<<<<<<<\n");
    std::fprintf(f, "Design     : %s\n", design);
    std::fprintf(f, "Netlist    : %s\n", netlistPath ? netlistPath : "");
    std::fprintf(f, "Units      : %s\n\n", unitName(Units_CurrentUnit(w)));
    return true;
}

// Clearing the handle makes a second close harmless and lets NlReport_Open accept the same object
// again.
void NlReport_Close(NlReport* report)
{
    if (report && report->file)
        std::fclose(report->file);
    if (report)
        report->file = nullptr;
}

// Without an open report this does nothing, so callers need no check. The text goes through "%s",
// so percent signs in it print as they are.
void NlReport_Text(NlReport* report, const char* text)
{
    if (report && report->file && text)
        std::fprintf(report->file, "%s\n", text);
}

// Severities up to kSevError get the stop icon, kSevWarning the exclamation mark, and the rest the
// information icon.
void Nl_ShowBox(Workspace* w, const char* text, const char* caption, int severity)
{
    uint32_t icon = severity <= kSevError ? kMbIconStop : severity == kSevWarning ? kMbIconExclamation : kMbIconInformation;
    Ui_MessageBoxFlags(w, text, caption, kMbOk | icon | kMbTaskModal);
}

void Nl_OpenInEditor(Workspace* w, const char* path)
{
    Model_Services().editTextFile(w, path);
}
