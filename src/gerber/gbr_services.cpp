#include "gerber/gbr_services.h"

#include "gerber/internal/gbr_param_scan.h"

GbrServices::GbrServices()
    : SvcTable("gerber"), customAperture(*this, "customAperture", kSvcOwn, Gbr_DefineCustomAperture)
{
}

namespace {

// Process-wide: the Gerber module's one services table, filled once at start-up.
GbrServices g_services;

} // namespace

GbrServices& Gbr_Services() { return g_services; }
