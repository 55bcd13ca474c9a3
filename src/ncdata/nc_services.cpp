#include "ncdata/nc_services.h"

#include "model/geom_box.h"

// The colour default negates in 64 bits, since the lowest int32_t has no positive counterpart; -18
// gives 2.
NcServices::NcServices()
    : SvcTable("ncdata"),
      colourForNumber(*this, "colourForNumber", kSvcRequired,
                      [](int32_t n) { return static_cast<int32_t>(n < 0 ? -(int64_t {n}) % 16 : n % 16); }),
      showToolBarSetting(*this, "showToolBarSetting", kSvcRequired, [](Workspace*, int32_t, int32_t) {}),
      refillToolList(*this, "refillToolList", kSvcRequired, [](Workspace*, int32_t) {}),
      drawToolHighlight(*this, "drawToolHighlight", kSvcRequired, [](Workspace*, int) {}),
      placeInstancePoint(*this, "placeInstancePoint", kSvcRequired, [](const void*, GeomPoint*) {}),
      mapImagePoint(*this, "mapImagePoint", kSvcRequired, [](const Workspace*, const void*, GeomPoint*) {}),
      panelImageCount(*this, "panelImageCount", kSvcRequired, [](const Workspace*) { return int32_t {0}; }),
      panelImageAt(*this, "panelImageAt", kSvcRequired, [](const Workspace*, int32_t) -> const void* { return nullptr; }),
      panelImageLocation(*this, "panelImageLocation", kSvcRequired, [](const void*) { return GeomPoint {0, 0}; }),
      markBox(*this, "markBox", kSvcRequired, [](Workspace*, const NcElement*, Box* box) { *box = kGeomEmptyBox; }),
      drawElement(*this, "drawElement", kSvcRequired, [](Workspace*, const Layer*, const NcElement*, int) {}),
      drilledTextHits(*this, "drilledTextHits", kSvcRequired, [](Workspace*, NcElement*, int32_t) { return false; }),
      showDrillMap(*this, "showDrillMap", kSvcRequired, [](Workspace*, const std::vector<NcDrillMapRow>&, const char*) {})
{
}

namespace {

// Process-wide: the NC data's one services table, filled once at start-up.
NcServices g_services;

} // namespace

// Returns a reference to the shared object, so a change made through it is seen by every caller.
NcServices& Nc_Services() { return g_services; }
