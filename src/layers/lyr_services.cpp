/*
 * Builds the one services table of the layer commands and hands it out by reference, so all
 * callers share the same entries. The constructor ties each entry to the table under a name and
 * gives it a default that does nothing or answers with null, 0 or -1. Those answers mean no layer,
 * switch off, no count and a cancelled colour choice.
 */
#include "layers/lyr_services.h"

LyrServices::LyrServices()
    : SvcTable("layers"), topLayer(*this, "topLayer", kSvcRequired, [](Workspace*) -> Layer* { return nullptr; }),
      setTopLayer(*this, "setTopLayer", kSvcRequired, [](Workspace*, Layer*) {}),
      negateActive(*this, "negateActive", kSvcRequired, [](Workspace*) { return 0; }),
      clearNegateActive(*this, "clearNegateActive", kSvcRequired, [](Workspace*) {}),
      refillToolBarLayers(*this, "refillToolBarLayers", kSvcRequired, [](Workspace*) {}),
      selectActiveInToolBar(*this, "selectActiveInToolBar", kSvcRequired, [](Workspace*) {}),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {}),
      redrawLayer(*this, "redrawLayer", kSvcRequired, [](Workspace*, Layer*) {}),
      askLayerCount(*this, "askLayerCount", kSvcRequired, [](Workspace*, UiWindow*) { return 0; }),
      chooseLayerColour(*this, "chooseLayerColour", kSvcRequired,
                        [](Workspace*, UiWindow*, int32_t, int, int) { return -1; }),
      layersRenumbered(*this, "layersRenumbered", kSvcRequired, [](Workspace*, const LyrRenumbering&) {})
{
}

namespace {

// Process-wide: the layer commands' one services table, filled once at start-up.
LyrServices g_services;

} // namespace

LyrServices& LyrCmd_Services() { return g_services; }
