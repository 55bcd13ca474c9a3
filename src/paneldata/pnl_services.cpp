#include "paneldata/pnl_services.h"

PnlServices::PnlServices()
    : SvcTable("paneldata"),
      ventExtraItems(*this, "ventExtraItems", kSvcRequired,
                     [](Workspace*, PanelContext*, VentPattern*) -> SList* { return nullptr; })
{
}

namespace {

// Process-wide: the panel data's one services table, filled once at start-up.
PnlServices g_services;

} // namespace

PnlServices& Pnl_Services() { return g_services; }
