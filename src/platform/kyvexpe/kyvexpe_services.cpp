#include "platform/kyvexpe/kyvexpe_services.h"

KyvexPEServices::KyvexPEServices()
    : SvcTable("platform/kyvexpe"),
      meter(*this, "meter", kSvcRequired, [](int32_t) -> int32_t { return 1; })
{
}

namespace {

// Process-wide: the polygon engine's one services table, filled once at start-up.
KyvexPEServices g_services;

} // namespace

KyvexPEServices& KyvexPE_Services() { return g_services; }
