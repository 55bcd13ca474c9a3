#include "edit/edit_services.h"

EditServices::EditServices() : SvcTable("edit"), zoomExtents(*this, "zoomExtents", kSvcRequired, [](Workspace*) {}) {}

namespace {

// Process-wide: the editing module's one services table, filled once at start-up.
EditServices g_services;

} // namespace

EditServices& Edit_Services() { return g_services; }
