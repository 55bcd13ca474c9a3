/*
 * Runs import and export as operations that hand a job to one another through a record kept per
 * workspace. Called directly, OdbOp_Import reads the job and then runs the conversion, and
 * OdbOp_ExportInitInfo prepares a job and then runs the export. While a macro plays, both stop
 * after the first half and leave the job for the macro's next statement. A rollback or a finished
 * run releases the job, and an operation that finds none returns 0.
 */
#include "odb/odb_ops.h"

#include <sys/stat.h>

#include <memory>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "odb/odb_export.h"
#include "odb/odb_files.h"
#include "odb/odb_import.h"
#include "odb/odb_import_dialogs.h"
#include "odb/odb_job.h"
#include "odb/odb_string.h"
#include "platform/ui/ui_msgbox.h"

namespace {

inline constexpr WsSlot kWsSlotOdbJobs{"odb jobs"};

// At most one job in each direction; starting another destroys the one still held.
struct OdbJobs {
    OdbJobOptions options;
    std::unique_ptr<OdbJob> import, exporting;
};

OdbJobs* jobsOf(Workspace* w)
{
    return WsRecord<OdbJobs>(w, kWsSlotOdbJobs);
}

// False for a missing path too, since stat then fails.
bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool macroPlays(const Workspace* w)
{
    return w->command && w->command->busy;
}

// The path of a job's matrix file names the job.
std::string jobPathOf(std::string path)
{
    const std::string tail = "/matrix/matrix";
    // The path must be longer than the tail, so cutting never leaves it empty:
    // "/jobs/a/Matrix/matrix" becomes "/jobs/a", while "/matrix/matrix" stays as it is.
    if (path.size() > tail.size() && Odb_EqualsNoCase(std::string_view(path).substr(path.size() - tail.size()), tail))
        path.resize(path.size() - tail.size());
    return path;
}

} // namespace

bool Odb_IsJobPath(const std::string& path)
{
    if (Odb_IsJobDirectory(path) || (isFolder(path + "/fonts") && isFolder(path + "/matrix")))
        return true;
    size_t dot = path.rfind('.');
    // The last dot must lie in the last part of the path: "/a.zip/b" has no extension of its own.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    // Only the last extension counts, so "job.tar.gz" matches as ".gz". The name alone decides
    // here; whether the file exists is not tested.
    std::string_view ext = std::string_view(path).substr(dot);
    for (const char* archive : {".zip", ".taz", ".tgz", ".gz", ".z", ".tar"}) {
        if (Odb_EqualsNoCase(ext, archive))
            return true;
    }
    return false;
}

OdbJob* Odb_ImportJob(Workspace* w)
{
    OdbJobs* jobs = jobsOf(w);
    return jobs ? jobs->import.get() : nullptr;
}

OdbJob* Odb_ExportJob(Workspace* w)
{
    OdbJobs* jobs = jobsOf(w);
    return jobs ? jobs->exporting.get() : nullptr;
}

void Odb_SetJobOptions(Workspace* w, const OdbJobOptions& options)
{
    if (OdbJobs* jobs = jobsOf(w))
        jobs->options = options;
}

uint8_t OdbOp_Import(Workspace* w, const CmdOpCall& call)
{
    OdbJobs* jobs = jobsOf(w);
    // A missing text becomes an empty path, which ends the import below without a message.
    std::string path = jobPathOf(call.text ? call.text : "");
    if (!jobs || path.empty())
        return 0;
    if (!Odb_IsJobPath(path)) {
        std::string text = Odb_Message(kOdbMsgJob, 15, path.c_str());
        Ui_SystemMessageBox(nullptr, text.c_str(), Msg_GetText(kOdbMsgJob, 11), kMbOk | kMbIconExclamation);
        return 0;
    }
    jobs->import = std::make_unique<OdbJob>(jobs->options);
    OdbJob& job = *jobs->import;
    bool ok = job.Init(path, false) && job.Read();
    // The errors are shown only for a job that was read to the end; one that failed to read is
    // dropped without this dialog.
    if (ok && job.Log().ErrorCount() > 0 && !Odb_ShowImportErrors(w, job))
        ok = false;
    // A recorded macro holds the conversion as its own next statement: the job waits for it.
    if (macroPlays(w))
        return ok ? 1 : (jobs->import.reset(), 0);
    // The conversion takes the job from the workspace record, not from an argument. It may release
    // that job through the rollback, so the job reference above must not be used after this call.
    if (ok)
        ok = Cmd_RunOp(w, kOpOdbImportConvert, 0, 0, 0, 0, 0, path.c_str()) != 0;
    // Releases the job after success and failure alike, and does nothing if a rollback already
    // did.
    jobs->import.reset();
    return ok ? 1 : 0;
}

uint8_t OdbOp_ImportRollback(Workspace* w, const CmdOpCall&)
{
    OdbJobs* jobs = jobsOf(w);
    if (!jobs || !jobs->import)
        return 0;
    jobs->import.reset();
    return 1;
}

uint8_t OdbOp_ImportConvert(Workspace* w, const CmdOpCall&)
{
    OdbJob* job = Odb_ImportJob(w);
    if (!job)
        return 0;
    std::string step;
    bool panel = false;
    // Cancel in the step choice runs the rollback, which releases the job.
    if (!Odb_ChooseImportStep(w, *job, &step, &panel))
        return 0;
    OdbImportReport report;
    const bool ok = Odb_ConvertJob(w, *job, step, panel, &report);
    // Reported before the release below, because the name is read from the job that the release
    // destroys.
    if (ok)
        Msg_ReportMessage(kSevComment, kOdbMsgJob, 46, job->Name().c_str(), report.layers, report.placements,
                          report.items, report.nodes, report.hits, report.millPaths, report.components,
                          report.packages, report.nets);
    // Run as a macro's own statement, the conversion ends the import.
    if (macroPlays(w) && jobsOf(w))
        jobsOf(w)->import.reset();
    return ok ? 1 : 0;
}

uint8_t OdbOp_ExportInitInfo(Workspace* w, const CmdOpCall& call)
{
    OdbJobs* jobs = jobsOf(w);
    std::string path = call.text ? call.text : "";
    if (!jobs)
        return 0;
    // Created before the path is tested, so that the rollback on failure finds a job to release;
    // without one it would return 0.
    jobs->exporting = std::make_unique<OdbJob>(jobs->options);
    if (path.empty() || !jobs->exporting->Init(path, true)) {
        Cmd_RunOp(w, kOpOdbExportRollback, 1, 0, 0, 0, 0, nullptr);
        return 0;
    }
    // A recorded macro holds the export as its own next statement: the job waits for it.
    if (macroPlays(w))
        return 1;
    // The export releases the job itself, so nothing is left to clean up here.
    return Cmd_RunOp(w, kOpOdbExport, 1, 0, 0, 0, 0, path.c_str());
}

uint8_t OdbOp_Export(Workspace* w, const CmdOpCall& call)
{
    OdbJobs* jobs = jobsOf(w);
    if (!jobs || !jobs->exporting)
        return 0;
    OdbJob& job = *jobs->exporting;
    // Without a path of its own, the call exports to the one the job was prepared with. Held as a
    // copy, so it does not depend on the job's lifetime.
    std::string path = call.text && *call.text ? std::string(call.text) : job.Path();
    OdbExportReport report;
    bool ok = Odb_ExportDesign(w, job, path, &report);
    if (ok) {
        Msg_ReportMessage(kSevComment, kOdbMsgJob, 32, path.c_str(), report.rows, report.steps, report.features);
    }
    // Released even when the export failed, so another attempt has to begin with
    // OdbOp_ExportInitInfo.
    jobs->exporting.reset();
    return ok ? 1 : 0;
}

uint8_t OdbOp_ExportRollback(Workspace* w, const CmdOpCall&)
{
    OdbJobs* jobs = jobsOf(w);
    if (!jobs || !jobs->exporting)
        return 0;
    jobs->exporting.reset();
    return 1;
}

int Odb_RegisterOps()
{
    // Adds up what the single registrations return, so a count below the full one shows that some
    // failed.
    return Cmd_RegisterOp(kOpOdbImport, OdbOp_Import) + Cmd_RegisterOp(kOpOdbImportRollback, OdbOp_ImportRollback) +
           Cmd_RegisterOp(kOpOdbImportConvert, OdbOp_ImportConvert) + Cmd_RegisterOp(kOpOdbExport, OdbOp_Export) +
           Cmd_RegisterOp(kOpOdbExportInitInfo, OdbOp_ExportInitInfo) +
           Cmd_RegisterOp(kOpOdbExportRollback, OdbOp_ExportRollback);
}
