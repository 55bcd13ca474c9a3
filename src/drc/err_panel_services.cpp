/*
 * Each entry is registered by name with a fallback lambda: the void ones do nothing, chooseColor
 * answers -1 and fileDialog an empty path, which callers read as a cancel. ErrPanel_Services hands
 * out a reference to the one shared table.
 */
#include "drc/err_panel_services.h"

ErrPanelServices::ErrPanelServices()
    : SvcTable("errpanel"),
      zoomToRect(*this, "zoomToRect", kSvcRequired, [](Workspace*, int32_t, int32_t, int32_t, int32_t) {}),
      chooseColor(*this, "chooseColor", kSvcRequired, [](Workspace*, UiWindow*, const char*) { return -1; }),
      showViolation(*this, "showViolation", kSvcRequired, [](Workspace*, const DrcViolation*) {}),
      fileDialog(*this, "fileDialog", kSvcRequired,
                 [](Workspace*, UiWindow*, int, int) { return std::string(); })
{
}

namespace {

// Process-wide: the panel's one services table, filled once at start-up.
ErrPanelServices g_services;

} // namespace

ErrPanelServices& ErrPanel_Services() { return g_services; }
