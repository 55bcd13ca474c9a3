#include "drc/err_panel_services.h"

ErrPanelServices::ErrPanelServices()
    : SvcTable("errpanel"),
      zoomToRect(*this, "zoomToRect", kSvcRequired, [](Workspace*, int32_t, int32_t, int32_t, int32_t) {}),
      pairedLayer(*this, "pairedLayer", kSvcStandIn, [](Workspace*, int, int32_t) -> Layer* { return nullptr; },
                  "the solder-bridge, layer-compare and silkscreen checks are not built: their results show "
                  "without the layer they were found against")
{
}

namespace {

// Process-wide: the panel's one services table, filled once at start-up.
ErrPanelServices g_services;

} // namespace

ErrPanelServices& ErrPanel_Services() { return g_services; }
