#include "journal/undo_services.h"

UndoServices::UndoServices()
    : SvcTable("journal"),
      setMenuItem(*this, "setMenuItem", kSvcRequired, [](Workspace*, int, int, int) {}),
      beginReplay(*this, "beginReplay", kSvcRequired, [](Workspace*) {}),
      endReplay(*this, "endReplay", kSvcRequired, [](Workspace*, int) {}),
      refreshNcData(*this, "refreshNcData", kSvcRequired, [](Workspace*) {})
{
}

namespace {

// Process-wide: the journal's one services table, filled once at start-up.
UndoServices g_services;

} // namespace

UndoServices& Undo_Services() { return g_services; }
