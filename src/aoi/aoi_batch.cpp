// Writing and announcing a whole job, and the batch operation.
#include "aoi/aoi_batch.h"

#include <strings.h>
#include <sys/stat.h>

#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_setup.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"

namespace {

// Runs a whole AOI job without questions: the job file is read, the design it names is opened, and
// the layers are written and announced in list order. The AoiCtx made in AoiFlow_Batch carries
// machine and job along, so the order is fixed: machine settings, context, job, design, layers. A
// layer that cannot be written ends the run; a server that fails does not.
constexpr int kModule = 633;

// stat follows links, so a link to a regular file passes; a folder or an empty path does not.
bool isFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the job's design and binds the job's layers to it.
bool openJobDesign(AoiCtx* ctx, Workspace* w)
{
    const std::string pcb = ctx->job->pcbPath;
    if (!isFile(pcb)) {
        Msg_ReportMessage(kSevError, kModule, 2, pcb.c_str());
        return false;
    }
    // A reported success is not enough: the editor must now hold this very file, compared without
    // regard to case, or the layers would be bound to another design.
    if (!Aoi_Services().openDesign(w, pcb.c_str()) || strcasecmp(w->fileNames[w->editorMode], pcb.c_str()) != 0) {
        Msg_ReportMessage(kSevError, kModule, 3, pcb.c_str());
        return false;
    }
    if (!AoiJob_SyncLayers(ctx, w, ctx->job)) {
        Msg_ReportMessage(kSevError, kModule, 4, pcb.c_str());
        return false;
    }
    return true;
}

} // namespace

bool AoiNet_WriteJobLayers(AoiCtx* ctx, Workspace* w, bool send, const std::string& aoiSet,
                           const AoiNetDeadlines& deadlines)
{
    if (!ctx || !ctx->job)
        return false;
    char base[kAoiTextSize] = {};
    AoiJob_BaseName(ctx->job, base);
    const AoiNetServer server = AoiNet_LoadServer();
    bool sending = send && !server.address.empty() && !server.port.empty();
    int32_t number = 1;
    for (AoiNode<AoiLayerSetup>* n = ctx->job->layers.head; n; n = n->next, number++) {
        std::string relative;
        if (!AoiOut_WriteLayer(ctx, w, n->data, base, number, aoiSet, &relative))
            return false;
        // Once the server failed the later layers are kept as flag files, not tried one by one.
        AoiNetStatus status;
        // Taken before a failure clears sending, so the log marks only layers the server took.
        // With three layers and a failure at 2, layer 1 is logged true, 2 false with a warning, 3
        // false without one.
        const bool tried = sending;
        const bool told = AoiNet_Notify(w, server, true, base, relative, number, sending, &status, deadlines);
        if (tried && !told) {
            Msg_ReportMessage(kSevWarning, kModule, 5, number, AoiNet_StatusText(status).c_str());
            sending = false;
        }
        AoiLog_Network(base, number, aoiSet.c_str(), tried && told);
    }
    return true;
}

int AoiFlow_Batch(Workspace* w, bool send, int32_t version, const std::string& jobPath)
{
    if (!w || !AoiJobFile_IsJobFile(jobPath)) {
        Msg_ReportMessage(kSevError, kModule, 1, jobPath.c_str());
        return 0;
    }
    AoiMachine machine;
    AoiCtx ctx;
    if (!AoiIni_Load(AoiIni_DefaultPath(), &machine) || !AoiCtx_Begin(&ctx, machine))
        return 0;
    AoiJob_Reset(ctx.job);
    if (!AoiJobFile_Read(machine, jobPath, ctx.job) || !openJobDesign(&ctx, w))
        return 0;
    return AoiNet_WriteJobLayers(&ctx, w, send, version ? "2v50" : "2v20") ? 1 : 0;
}
