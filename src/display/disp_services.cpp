/*
 * Builds the display's single process-wide services table, giving each entry a default that draws
 * nothing or answers 0 or null.
 */
#include "display/disp_services.h"

// The SvcTable base is constructed before the members, so the entries can take *this.
DispServices::DispServices()
    : SvcTable("display"),
      highlightCurrent(*this, "highlightCurrent", kSvcRequired, [](Workspace*) { return 0; }),
      checkResults(*this, "checkResults", kSvcRequired, [](Workspace*) {}),
      runningLine(*this, "runningLine", kSvcRequired, [](Workspace*) -> const SList* { return nullptr; }),
      placedComponent(*this, "placedComponent", kSvcRequired, [](Workspace*) -> const PlacedComp* { return nullptr; }),
      viewOverlays(*this, "viewOverlays", kSvcRequired, [](Workspace*) {})
{
}

namespace {

// Process-wide: the display's one services table, filled once at start-up.
DispServices g_services;

} // namespace

DispServices& Disp_Services() { return g_services; }
