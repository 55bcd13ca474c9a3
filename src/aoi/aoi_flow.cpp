// The AOI job set-up's run: start checks, the start, the dialogs, the modes and the end.
#include "aoi/aoi_flow.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "aoi/aoi_dlg.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_machine.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "model/steprpt.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kModule = 629;
constexpr int kModuleZones = 630; // the zone texts of the set-up dialogs

void box(int text, int caption, const char* argument = nullptr)
{
    char buffer[1024];
    snprintf(buffer, sizeof buffer, Msg_GetText(kModule, text), argument ? argument : "");
    const std::string c = Msg_GetText(kModule, caption);
    Ui_SystemMessageBox(nullptr, buffer, c.c_str(), kMbOk | kMbTaskModal);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void markDone(Workspace* w, int32_t done)
{
    if (w && w->command)
        w->command->done = done;
}

const char* editorFile(Workspace* w) { return w->fileNames[w->editorMode]; }

void start(Workspace* w, AoiFlow* f)
{
    if (!editorFile(w)[0] && !f->existing) {
        box(18, 19);
        f->state = kAoiStateDone;
        return;
    }
    f->owner = w->window ? w->window->mainWindow : nullptr;
    AoiMachine machine;
    const bool ok = AoiJobDlg_Run(&f->jobDlg, w, f->owner, f->existing ? kAoiJobOpen : kAoiJobCreate) &&
                    AoiIni_Load(AoiIni_DefaultPath(), &machine) && AoiCtx_Begin(&f->ctx, machine) &&
                    AoiFlow_OpenJob(w);
    if (!ok) {
        f->state = kAoiStateDone;
        return;
    }
    markDone(w, 0);
    f->idle = 0;
    f->pending = 1;
    f->state = kAoiStateDialogs;
}

void runDialogs(Workspace* w, AoiFlow* f)
{
    if (f->pending != 1 && f->pending != 2)
        return;
    const int first = f->pending == 2 ? 1 : 0;
    f->pending = 0;
    f->waiting = 1;
    Aoi_Services().showStatus(w, Msg_GetText(kModule, 1));
    AoiDlg_JobSetup(w, f->owner, first);
}

void toMode(Workspace* w, AoiFlow* f, int32_t event, int32_t x, int32_t y)
{
    switch (f->mode) {
    case 1: AoiPick_ScanEvent(w, event, x, y); break;
    case 2: AoiPick_ZoneEvent(w, event, x, y); break;
    case 3: AoiPick_PinEvent(w, event, x, y); break;
    case 6: AoiPick_SrZoneEvent(w, event, x, y); break;
    case 4:
    case 5: AoiPick_SrEvent(w, event, x, y); break;
    default: f->pending = 1; AoiFlow_SetState(w, kAoiStateDialogs); break;
    }
}

// A command that ends while a mode runs abandons the set-up: the mode ends and the flow with it.
void interact(Workspace* w, AoiFlow* f, int32_t event, int32_t x, int32_t y)
{
    if (f->armed) {
        f->armed = 0;
        toMode(w, f, kCmdEventStart, x, y);
        return;
    }
    if (event == kCmdEventStart)
        return;
    if (f->mode == 0) {
        AoiFlow_SetState(w, kAoiStateDialogs);
        return;
    }
    toMode(w, f, event, x, y);
    if (event == kCmdEventEnd)
        AoiFlow_SetState(w, kAoiStateDone);
}

void finish(Workspace* w, AoiFlow* f)
{
    AoiCtx_End(&f->ctx);
    Aoi_Services().rebuildToolbar(w);
    f->idle = 1;
    f->pending = 0;
    AoiFlow_SetMode(w, 0);
    f->state = kAoiStateDialogs;
    markDone(w, 1);
}

} // namespace

AoiFlow* AoiFlow_Of(Workspace* w) { return WsRecord<AoiFlow>(w, kWsSlotAoiFlow); }

int32_t AoiFlow_State(Workspace* w) { return AoiFlow_Of(w) ? AoiFlow_Of(w)->state : 0; }

void AoiFlow_SetState(Workspace* w, int32_t state)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f)
        return;
    f->state = state;
    if (state == kAoiStateInteractive)
        f->waiting = 0;
}

void AoiFlow_SetMode(Workspace* w, int32_t mode)
{
    if (AoiFlow* f = AoiFlow_Of(w)) {
        f->mode = mode;
        f->armed = 1;
    }
}

int32_t AoiFlow_Mode(Workspace* w) { return AoiFlow_Of(w) ? AoiFlow_Of(w)->mode : 0; }

void AoiFlow_SetPending(Workspace* w, int32_t choice)
{
    if (AoiFlow* f = AoiFlow_Of(w))
        f->pending = choice;
}

void AoiFlow_SetAction(Workspace* w, int32_t value)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (f && value >= kAoiActionAdd && value <= kAoiActionDelete)
        f->action = value;
    else if (f && (value == kAoiHistoryUndo || value == kAoiHistoryRedo))
        f->history = value;
}

void AoiFlow_SetHandlerAction(Workspace* w, int32_t value)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (f && value >= kAoiActionAdd && value <= kAoiActionDelete)
        f->handlerAction = value;
    else if (f && (value == kAoiHistoryUndo || value == kAoiHistoryRedo))
        f->handlerHistory = value;
}

bool AoiFlow_CheckIni()
{
    if (isFile(AoiIni_DefaultPath()))
        return true;
    box(2, 3, AoiIni_DefaultPath().c_str());
    return false;
}

bool AoiFlow_CheckDirs()
{
    for (const std::string& folder : {AoiPref_CamtekDir(), AoiPref_JobSetupDir(), AoiPref_PcbDir(), AoiPref_OutputDir()})
        if (!isFolder(folder)) {
            box(4, 5, folder.c_str());
            return false;
        }
    return true;
}

bool AoiFlow_CheckShareName()
{
    std::string share;
    if (AoiPref_ShareName(&share))
        return true;
    box(6, 7);
    return false;
}

bool AoiFlow_OpenJob(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiCtx* ctx = &f->ctx;
    AoiJob_Reset(ctx->job);
    if (f->jobDlg.mode == kAoiJobCreate) {
        if (!AoiJob_NewFromDesign(ctx, w, f->jobDlg.chosen)) {
            box(8, 9);
            return false;
        }
        return true;
    }
    if (f->jobDlg.mode != kAoiJobOpen)
        return false;
    if (!AoiJobFile_Read(ctx->machine, f->jobDlg.path, ctx->job)) {
        box(16, 17);
        return false;
    }
    const std::string pcb = ctx->job->pcbPath;
    if (!isFile(pcb)) {
        box(14, 15, pcb.c_str());
        return false;
    }
    if (!Aoi_Services().openDesign(w, pcb.c_str()) || strcasecmp(editorFile(w), pcb.c_str()) != 0) {
        box(12, 13, pcb.c_str());
        return false;
    }
    if (!AoiJob_SyncLayers(ctx, w, ctx->job)) {
        box(10, 11);
        return false;
    }
    markDone(w, 0);
    return true;
}

void AoiFlow_SetupLoop(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t existing)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !AoiFlow_CheckIni() || !AoiFlow_CheckDirs() || !AoiFlow_CheckShareName()) {
        markDone(w, 1);
        return;
    }
    if (f->idle && event == kCmdEventStart) {
        f->existing = existing;
        start(w, f);
        runDialogs(w, f);
    }
    // A mode that hands back reopens the dialog in the same pass; a dialog that chose a mode
    // starts it at once. Bounded: each round either changes the state or stops.
    for (int round = 0; round < 100; round++) {
        if (f->state == kAoiStateInteractive) {
            interact(w, f, event, x, y);
            if (f->state != kAoiStateDialogs)
                break;
        } else if (f->state == kAoiStateDialogs && !f->waiting && f->pending) {
            runDialogs(w, f);
            if (f->state != kAoiStateInteractive)
                break;
            event = kCmdEventStart;
        } else {
            break;
        }
    }
    if (f->state == kAoiStateDone)
        finish(w, f);
    if (event != kCmdEventSuspend)
        Aoi_Services().showStatus(w, f->state == kAoiStateDialogs ? Msg_GetText(kModule, 1)
                                     : f->mode ? AoiPick_Prompt(w) : Msg_GetPrompt(2));
}

bool AoiFlow_MeshZones(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiCtx* ctx = f ? &f->ctx : nullptr;
    if (!ctx || !ctx->job || (!StepRpt_CountUsed(w) && !AoiSr_IsDefined(ctx->job->sr)))
        return false;
    AoiList_Clear(&ctx->scratch);
    for (AoiNode<AoiShape>* n = ctx->shapes.head; n; n = n->next)
        AoiSr_AddOutsideZones(n->data, ctx->job->sr);
    f->zonesChanged = 1;
    return true;
}

bool AoiFlow_EraseZones(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    const std::string caption = Msg_GetText(kModuleZones, 36);
    if (!f || Ui_SystemMessageBox(nullptr, Msg_GetText(kModuleZones, 35), caption.c_str(), kMbOkCancel | kMbTaskModal) != kIdOk)
        return false;
    if (w->command)
        w->command->step = 0;
    for (AoiNode<AoiShape>* n = f->ctx.shapes.head; n; n = n->next)
        AoiList_Clear(&n->data->zones);
    return true;
}

void AoiFlow_ShowLog(Workspace* w)
{
    App_EditTextFile(AoiLog_Path().c_str());
    markDone(w, 1);
}

void AoiFlow_Resend(Workspace* w)
{
    AoiDlg_JobResend(w, w && w->window ? w->window->mainWindow : nullptr);
    markDone(w, 1);
}
