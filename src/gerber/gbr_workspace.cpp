// The Gerber module's record of a workspace and the notice list it keeps.
#include "gerber/internal/gbr_workspace.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/workspace.h"

namespace {

void makeRecord(Workspace* w)
{
    if (w && !w->gerber)
        w->gerber = new GbrWorkspace;
}

// A new design forgets ZedeZivi's parameters and numbers its films from 1 again; the files read
// into the old design and the folder it exported to go with it.
void clearDesign(Workspace* w)
{
    if (!w || !w->gerber)
        return;
    GbrWorkspace* g = w->gerber;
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
    delete w->gerber;
    w->gerber = nullptr;
}

} // namespace

void Gbr_RegisterWorkspaceSlot()
{
    if (!Ws_ServiceRegistered(kWsSlotGerber))
        Ws_RegisterService(kWsSlotGerber, WsService{makeRecord, clearDesign, freeRecord});
}

GbrWorkspace* Gbr_WorkspaceOf(Workspace* w)
{
    if (!w)
        return nullptr;
    if (!w->gerber) {
        Gbr_RegisterWorkspaceSlot();
        makeRecord(w);
    }
    return w->gerber;
}

std::vector<GbrNotice> Gbr_Notices(const Workspace* w)
{
    return w && w->gerber ? w->gerber->notices : std::vector<GbrNotice>{};
}

void Gbr_ClearNotices(Workspace* w)
{
    if (w && w->gerber)
        w->gerber->notices.clear();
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
