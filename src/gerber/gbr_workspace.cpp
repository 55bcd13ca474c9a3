// The Gerber module's record of a workspace and the notice list it keeps.
#include "gerber/internal/gbr_workspace.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/workspace.h"

namespace {

void makeRecord(Workspace* w)
{
    if (w && !Gbr_RecordIfMade(w))
        Core_SetRecord(w, kWsSlotGerber, new GbrWorkspace, nullptr);
}

// A new design forgets ZedeZivi's parameters and numbers its films from 1 again; the files read
// into the old design and the folder it exported to go with it.
void clearDesign(Workspace* w)
{
    if (!Gbr_RecordIfMade(w))
        return;
    GbrWorkspace* g = Gbr_RecordIfMade(w);
    g->zedeZivi.reset();
    g->fireFilmSize = 0;
    g->filmCounter = 1;
    g->spacingPending = true;
    g->zedeZiviReshow = false;
    g->readFiles.clear();
    g->lastExportFolder.clear();
}

void freeRecord(Workspace* w)
{
    if (!w)
        return;
    delete Gbr_RecordIfMade(w);
    Core_TakeRecord(w, kWsSlotGerber);
}

} // namespace

void Gbr_RegisterWorkspaceSlot()
{
    if (!Ws_ServiceRegistered(kWsServiceGerber))
        Ws_RegisterService(kWsServiceGerber, WsService{makeRecord, clearDesign, freeRecord});
}

GbrWorkspace* Gbr_WorkspaceOf(Workspace* w)
{
    if (!w)
        return nullptr;
    if (!Gbr_RecordIfMade(w)) {
        Gbr_RegisterWorkspaceSlot();
        makeRecord(w);
    }
    return Gbr_RecordIfMade(w);
}

std::vector<GbrNotice> Gbr_Notices(const Workspace* w)
{
    return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->notices : std::vector<GbrNotice>{};
}

void Gbr_ClearNotices(Workspace* w)
{
    if (Gbr_RecordIfMade(w))
        Gbr_RecordIfMade(w)->notices.clear();
}

void Gbr_Notice(Workspace* w, int module, int number, const char* argument)
{
    if (GbrWorkspace* g = Gbr_WorkspaceOf(w)) {
        for (const GbrNotice& n : g->notices)
            if (n.module == module && n.number == number)
                return;
        g->notices.push_back({module, number});
    }
    if (argument)
        Msg_ReportMessage(kSevWarning, module, number, argument);
    else
        Msg_ReportMessage(kSevWarning, module, number);
}
