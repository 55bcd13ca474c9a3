// Add Test Points' information box in the query box, and the Filter button's dialog.
#include "shell/app_test_points.h"

#include "fixture/tp_dialogs.h"
#include "fixture/tp_rules.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "platform/ui/ui_msgbox.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"
#include "shell/app_services.h"

namespace {

void openInfoBox(Workspace* w, const char* title)
{
    Qry_OpenInfoBox(w);
    Qry_SetInfoText(w, kQryBoxQuery, title, 0, nullptr);
}

// The selected object's lines, then the line of what was done under them.
void showInfo(Workspace* w, const char* line)
{
    const SelList* selection = Sel_CurrentList(w);
    int next = Qry_ShowItem(w, kQryBoxQuery, selection ? selection->first : nullptr);
    next = Qry_SetLine(w, kQryBoxQuery, next, line, "");
    Qry_ClearFrom(w, kQryBoxQuery, next);
    Qry_FitBox(w, kQryBoxQuery, next);
}

} // namespace

void App_RegisterTestPointServices()
{
    Tp_Services().openInfoBox = openInfoBox;
    Tp_Services().showInfo = showInfo;
    Tp_Services().closeInfoBox = Qry_CloseInfoBox;
    App_ShellServices().probeFilterDialog = [](Workspace* w) { return Tpf_ShowFilterDialog(w) == kIdOk ? 1 : 0; };
}
