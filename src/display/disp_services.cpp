#include "display/disp_services.h"

DispServices::DispServices()
    : SvcTable("display"),
      highlightCurrent(*this, "highlightCurrent", kSvcRequired, [](Workspace*) { return 0; }),
      checkResults(*this, "checkResults", kSvcRequired, [](Workspace*) {}),
      commandOverlays(*this, "commandOverlays", kSvcStandIn, [](Workspace*) {},
                      "the commands' overlays are not drawn by a repaint: a rubber band or a part being placed "
                      "shows again only when the command moves it")
{
}

namespace {

// Process-wide: the display's one services table, filled once at start-up.
DispServices g_services;

} // namespace

DispServices& Disp_Services() { return g_services; }
