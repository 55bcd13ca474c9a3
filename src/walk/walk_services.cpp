#include "walk/walk_services.h"

#include "model/comp.h"

WalkServices::WalkServices()
    : SvcTable("walk"),
      customApertureItems(*this, "customApertureItems", kSvcRequired, [](const CapDef*) -> const SList* { return nullptr; }),
      componentExtents(*this, "componentExtents", kSvcRequired, Comp_Extents)
{
}

namespace {

// Process-wide: the walkers' one services table, filled once at start-up.
WalkServices g_services;

} // namespace

WalkServices& Walk_Services() { return g_services; }
