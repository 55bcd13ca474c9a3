/*
 * Builds the input module's table of replaceable calls and hands out the one instance of it. Each
 * entry is constructed with the table, its name, its kind and a default function, so a caller can
 * go through Inp_Services() without knowing which module does the work. Nearly all the defaults do
 * nothing; the two that return a value give a neutral one.
 */
#include "picking/inp_services.h"

// The SvcTable base is constructed before the members, so each entry receives a table that is
// ready to use. Members are initialised in the order the struct declares them, whatever the order
// here, so keep the two lists alike. A default must match its entry's signature in the header.
// probeSize is the one entry marked kSvcStandIn, and it alone carries a text naming what it stands
// in for.
InpServices::InpServices()
    : SvcTable("picking"),
      showPosition(*this, "showPosition", kSvcRequired, [](Workspace*, const char*) {}),
      objectSnapChanged(*this, "objectSnapChanged", kSvcRequired, [](Workspace*) {}),
      cursorSelection(*this, "cursorSelection", kSvcRequired, [](Workspace*, int) {}),
      cursorSelList(*this, "cursorSelList", kSvcRequired, [](Workspace*, const SelList*, int) {}),
      cursorFlash(*this, "cursorFlash", kSvcRequired, [](Workspace*, int32_t, Layer*, GeomPoint, int) {}),
      cursorPadstack(*this, "cursorPadstack", kSvcRequired, [](Workspace*, const Padstack*, GeomPoint, int) {}),
      cursorArc(*this, "cursorArc", kSvcRequired, [](Workspace*, GeomPoint, GeomPoint, GeomPoint, int32_t, int) {}),
      cursorText(*this, "cursorText", kSvcRequired, [](Workspace*, const char*, GeomPoint, const TextStyle*, int) {}),
      probeSize(*this, "probeSize", kSvcStandIn, [](Workspace*) -> int32_t { return 0; },
                "the current fixture probe definition (fixture editors)"),
      areaDcodeFilterText(*this, "areaDcodeFilterText", kSvcRequired, [](Workspace*) { return ""; }),
      areaClearDcodeFilterText(*this, "areaClearDcodeFilterText", kSvcRequired, [](Workspace*) {}),
      areaSetGroupSelection(*this, "areaSetGroupSelection", kSvcRequired, [](Workspace*, int) {}),
      areaShowFilterToolBar(*this, "areaShowFilterToolBar", kSvcRequired, [](Workspace*) {}),
      areaRebuildToolBar(*this, "areaRebuildToolBar", kSvcRequired, [](Workspace*) {}),
      areaShowStatusText(*this, "areaShowStatusText", kSvcRequired, [](Workspace*, const char*) {}),
      areaDrawSelection(*this, "areaDrawSelection", kSvcRequired, [](Workspace*, SelList*, int) {}),
      measShowStatusText(*this, "measShowStatusText", kSvcRequired, [](Workspace*, const char*) {}),
      measDrawSelection(*this, "measDrawSelection", kSvcRequired, [](Workspace*, SelList*, int) {}),
      measShowInfoBox(*this, "measShowInfoBox", kSvcRequired, [](Workspace*, const MeasInfoBox*) {}),
      measDrawPointMark(*this, "measDrawPointMark", kSvcRequired, [](Workspace*, GeomPoint, int) {}),
      measDrawLine(*this, "measDrawLine", kSvcRequired, [](Workspace*, GeomPoint, GeomPoint, int) {}),
      measRebuildToolBar(*this, "measRebuildToolBar", kSvcRequired, [](Workspace*, int) {})
{
}

namespace {

// Process-wide: the input module's one services table, filled once at start-up.
InpServices g_services;

} // namespace

// Returns the shared object by reference, so a change made through it is seen by every caller.
// Static initialisers in other source files must not call this, as the table may not be
// constructed yet.
InpServices& Inp_Services() { return g_services; }
