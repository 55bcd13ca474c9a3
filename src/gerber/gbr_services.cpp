/*
 * Builds the Gerber module's one table of replaceable calls: each entry gets its name, kind and
 * default here, and callers reach the table through a single accessor.
 */
#include "gerber/gbr_services.h"

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "gerber/internal/gbr_param_scan.h"

namespace {

void keepPrompt(Workspace* w, const char* text)
{
    // A null workspace, settings or text leaves the earlier prompt standing.
    if (w && w->settings && text)
        Str_CopyN(w->settings->prompt, text, sizeof w->settings->prompt);
}

} // namespace

GbrServices::GbrServices()
    : SvcTable("gerber"), customAperture(*this, "customAperture", kSvcOwn, Gbr_DefineCustomAperture),
      copyLayer(*this, "copyLayer", kSvcRequired, [](Workspace*, Layer*, Layer*, int32_t, int32_t) { return 0; }),
      zoomExtents(*this, "zoomExtents", kSvcRequired, [](Workspace*) {}),
      showFilmPreview(*this, "showFilmPreview", kSvcRequired, [](Workspace*, const ZzPreview*) {}),
      showStatusText(*this, "showStatusText", kSvcOwn, keepPrompt)
{
}

namespace {

// Process-wide: the Gerber module's one services table, filled once at start-up.
GbrServices g_services;

} // namespace

// Other files' static initialisers must not call this: their order against g_services is not
// fixed.
GbrServices& Gbr_Services() { return g_services; }
