/*
 * Holds the table through which the AOI code reaches the shell. The constructor gives every entry
 * its name, the required mark and a fallback: the actions do nothing or report 0, the queries
 * answer "0" or 90 degrees. Aoi_Services returns one process-wide object, so an entry filled
 * through it serves every later caller.
 */
#include "aoi/aoi_services.h"

AoiServices::AoiServices()
    : SvcTable("aoi"),
      showStatus(*this, "showStatus", kSvcRequired, [](Workspace*, const char*) {}),
      versionText(*this, "versionText", kSvcRequired, [] { return "0"; }),
      openDesign(*this, "openDesign", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      saveDesign(*this, "saveDesign", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      rebuildToolbar(*this, "rebuildToolbar", kSvcRequired, [](Workspace*) {}),
      grayMenus(*this, "grayMenus", kSvcRequired, [](Workspace*, int) {}),
      pickAt(*this, "pickAt", kSvcRequired, [](Workspace*, int32_t, int32_t, int, GeomPoint*) { return 0; }),
      turnAngle(*this, "turnAngle", kSvcRequired, [](Workspace*) { return 90.0; }),
      printLines(*this, "printLines", kSvcRequired,
                 [](Workspace*, const char*, const std::string&, const std::string&, const std::vector<std::string>&) { return 0; })
{
}

namespace {

// Process-wide: the module's one services table, filled once at start-up.
AoiServices g_services;

} // namespace

AoiServices& Aoi_Services() { return g_services; }
