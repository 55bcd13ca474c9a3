/*
 * Builds the one table through which editing commands call the modules above them. Each entry gets
 * its name, the required flag and a default with the same signature. The defaults do nothing or
 * return a neutral result: 0, or -2 from chooseLayer, which callers read as no layer chosen.
 */
#include "edit/edit_services.h"

EditServices::EditServices()
    : SvcTable("edit"), zoomExtents(*this, "zoomExtents", kSvcRequired, [](Workspace*) {}),
      buildToolBar(*this, "buildToolBar", kSvcRequired, [](Workspace*, const EditToolBarEntry*, int) {}),
      refreshToolBarField(*this, "refreshToolBarField", kSvcRequired, [](Workspace*, int32_t) {}),
      checkToolBarBox(*this, "checkToolBarBox", kSvcRequired, [](Workspace*, int32_t, int) {}),
      restoreToolBar(*this, "restoreToolBar", kSvcRequired, [](Workspace*) {}),
      partPlacementBar(*this, "partPlacementBar", kSvcRequired, [](Workspace*, int) {}),
      showPartRefdes(*this, "showPartRefdes", kSvcRequired, [](Workspace*, const char*) {}),
      showNetName(*this, "showNetName", kSvcRequired, [](Workspace*, const char*) {}),
      fillNetList(*this, "fillNetList", kSvcRequired, [](Workspace*, int, int, const char*) {}),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {}),
      chooseLayer(*this, "chooseLayer", kSvcRequired, [](Workspace*, UiWindow*) { return -2; }),
      openEditorItem(*this, "openEditorItem", kSvcRequired, [](Workspace*, int, const char*) { return 0; }),
      probeSide(*this, "probeSide", kSvcRequired, [](Workspace*, const void*) { return 0; }),
      matchStandardShape(*this, "matchStandardShape", kSvcRequired,
                         [](Workspace*, const Aperture*, int32_t*, int32_t*, GeomPoint*) { return 0; })
{
}

namespace {

// Process-wide: the editing module's one services table, filled once at start-up.
EditServices g_services;

} // namespace

// Hands out the same object each time, by reference, so an entry filled at start-up is seen by
// every caller. Static initialisers in other source files must not count on the table being built
// yet.
EditServices& Edit_Services() { return g_services; }
