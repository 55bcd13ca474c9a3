// The AutoImport operations (the whole job without dialogs) and the commands that ask for the
// job folder and hand it to them, so that the run is journalled and replays.
#include <cstring>
#include <vector>

#include "autoimp/autoimp_dialogs.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/autoimp_services.h"
#include "core/ws_blocks.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "ncdata/nc_tool_table.h"
#include "nc/files/nc_import_ops.h"
#include "platform/os/os_path.h"

namespace {

constexpr int32_t kOpAutoImport = 10431;
constexpr int32_t kOpAutoImportNc = 10954;
constexpr int32_t kCmdAutoImport = 111;
constexpr int32_t kCmdAutoImportNc = 1200;
constexpr int kMsgGroup = 319;


uint8_t autoImportOp(Workspace* w, const CmdOpCall& call) { return AutoImp_Op(w, call.text) == 1 ? 1 : 0; }
uint8_t autoImportNcOp(Workspace* w, const CmdOpCall& call) { return AutoImp_NcOp(w, call.text) == 1 ? 1 : 0; }

// Scans the job of the directory page; false when the scan was cancelled.
bool scanJob(Workspace* w, AutoImpJob* job, const AutoImpDirRecord& rec, bool ncOnly)
{
    *job = AutoImpJob{};
    job->workspace = w;
    job->directory = rec.directory;
    job->importDefaults = ncOnly ? static_cast<uint32_t>(kAiBitNc) : 0xffu;
    job->perFileScan = rec.scanEachGerber;
    job->defaultFormat.units = rec.english ? 0 : 1;
    return AutoImp_ListFiles(job) && AutoImp_RecogniseAll(job) == 0;
}

// What the file pages may change of a file: whether it is imported, as what and in what format.
std::vector<int32_t> choicesOf(const AutoImpJob& job)
{
    std::vector<int32_t> out;
    for (const AutoImpFile& f : job.files)
        out.insert(out.end(), {f.import, f.type, f.format.units, f.format.mode, f.format.zeroSuppression,
                               f.format.integerDigits, f.format.decimalDigits});
    return out;
}

// The wizard's import journalled: as the operation that replays it when the pages kept what the
// scan proposed (a recorded session read nothing in), as a comment when choices were made there
// that the operation does not take.
void journalImport(const AutoImpJob& job, bool asScanned)
{
    const int32_t op = job.importDefaults == static_cast<uint32_t>(kAiBitNc) ? kOpAutoImportNc : kOpAutoImport;
    if (asScanned)
        Mac_RecordOp(job.workspace, op, 0, 0, 0, 0, 0, job.directory.c_str());
    else
        Mac_RecordComment(job.workspace, op, 0, 0, 0, 0, 0, job.directory.c_str());
}

// The file page and what follows it: true when the wizard ends, false to go back to the folder.
bool filePages(UiWindow* parent, AutoImpJob* job)
{
    const std::vector<int32_t> scanned = choicesOf(*job);
    for (;;) {
        const int page = AutoImp_MainDialog(parent, job);
        if (page == 2)
            return false;
        if (page == 3)
            return true;
        AutoImp_PairApertureFiles(job);
        if (page == 1 && job->apertureFileCount >= 2) {
            const int assigned = AutoImp_AssignDialog(parent, job);
            if (assigned == 2)
                continue;
            if (assigned == 3)
                return true;
        }
        journalImport(*job, choicesOf(*job) == scanned && job->apertureFileCount < 2);
        AutoImp_ImportAll(job);
        return true;
    }
}

void runWizard(Workspace* w, bool ncOnly) { AutoImp_Run(w, ncOnly ? 1 : 0); }

void autoImportCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w || event != kCmdEventStart)
        return;
    runWizard(w, false);
    if (w->command)
        w->command->done = 1;
}

int32_t autoImportNcCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (w)
        runWizard(w, true);
    return 1;
}

} // namespace

// The directory page's choices outlive the wizard for the workspace's run (they are the user's
// answer, not the design's); the operations read them.
AutoImpChoices& AutoImp_RememberedChoices(Workspace* w)
{
    return *WsRecord<AutoImpChoices>(w, kWsSlotAutoImport);
}

int AutoImp_Run(Workspace* w, int ncOnly)
{
    if (!w)
        return 0;
    UiWindow* parent = w->window ? w->window->mainWindow : nullptr;
    AutoImpDirRecord rec;
    Path_GetCurrentDir(rec.directory, sizeof rec.directory);
    AutoImpChoices& choices = AutoImp_RememberedChoices(w);
    rec.scanEachGerber = choices.scanEachGerber;
    rec.english = w->settings && w->settings->unit != 1;
    for (;;) {
        if (!AutoImp_DirectoryDialog(parent, &rec) || !rec.directory[0])
            return 0;
        if (rec.button == 2) {
            choices.scanEachGerber = rec.scanEachGerber;
            choices.english = rec.english;
            Cmd_RunOp(w, ncOnly ? kOpAutoImportNc : kOpAutoImport, 0, 0, 0, 0, 0, rec.directory);
            return 0;
        }
        AutoImpJob job;
        if (!scanJob(w, &job, rec, ncOnly))
            continue;
        // The folder page's choices are remembered as its Finish remembers them: the operation a
        // recording replays reads them.
        choices.scanEachGerber = rec.scanEachGerber;
        choices.english = rec.english;
        if (filePages(parent, &job))
            return 0;
    }
}

int AutoImp_RunOp(Workspace* w, const char* directory, int ncOnly)
{
    if (!w || !directory || !directory[0])
        return 0;
    AutoImpJob job;
    job.workspace = w;
    job.directory = directory;
    job.importDefaults = ncOnly ? static_cast<uint32_t>(kAiBitNc) : 0xffu;
    const AutoImpChoices& choices = AutoImp_RememberedChoices(w);
    job.perFileScan = choices.scanEachGerber;
    job.defaultFormat.units = choices.english ? 0 : 1;
    if (!AutoImp_ListFiles(&job) || AutoImp_RecogniseAll(&job) != 0) {
        Msg_ReportMessage(kSevWarning, kMsgGroup, 3);
        return 2;
    }
    AutoImp_PairApertureFiles(&job);
    AutoImp_ImportAll(&job);
    return 1;
}

int AutoImp_Op(Workspace* w, const char* directory) { return AutoImp_RunOp(w, directory, 0); }
int AutoImp_NcOp(Workspace* w, const char* directory) { return AutoImp_RunOp(w, directory, 1); }

namespace {

// An NC file goes into its layer (plated drills, or mill paths) with the format it was recognised
// in and a tool table of its own, named after the file and numbered after the last one, so that
// the T numbers of one file never take the tools of another; a file the reader refuses is
// reported by the import, its table goes again, and the job goes on.
int importNcFile(Workspace* w, Layer* layer, const char* path, int mill)
{
    const char* slash = std::strrchr(path, '/');
    SList* tables = NcTool_GetTableList(w);
    NcToolTable* table = NcTool_AddNamedTable(w, tables, slash ? slash + 1 : path);
    if (NcImport_IntoLayer(w, Layer_GetNumber(layer), table ? table->number : 0, path, mill ? kNcTypeMill : kNcTypeDrill,
                           mill ? 0 : 1) != 0 &&
        table)
        NcTool_DeleteTable(w, tables, &table);
    return 0;
}

} // namespace

void AutoImp_RegisterOps()
{
    AutoImp_Services().importNc = importNcFile;
    Cmd_RegisterOp(kOpAutoImport, autoImportOp);
    Cmd_RegisterOp(kOpAutoImportNc, autoImportNcOp);
    Cmd_RegisterInteractive(kCmdAutoImport, autoImportCommand);
    Cmd_RegisterImmediate(kCmdAutoImportNc, autoImportNcCommand);
}
