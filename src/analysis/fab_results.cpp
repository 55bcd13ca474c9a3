// Check runners, result readers and the thermal-template services.
#include "analysis/fab_results.h"

#include <cmath>
#include <cstdio>

#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "chekra/chk_handle.h"
#include "chekra/chk_thermal.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/geom_arc.h"
#include "model/units.h"

namespace {

constexpr int kNoticeModule = 855;
// The tests against this are strict: a side of exactly 2540 units is dropped and one of 2541
// passes.
constexpr int32_t kSmallest = 2540; // 0.2 mil: results this thin are dropped
constexpr int32_t kEmptyExtent = 715000000;
constexpr const char* kPinHoleSpeck = "0.25"; // mil

using Filter = void (*)(SList*, const Box&, int32_t);

// The three filters share one signature so that readBoxes can take any of them; only above() uses
// the size, which is why the other readers pass 0.
void large(SList* list, const Box& box, int32_t) { Fab_AppendIfLarge(list, box); }
void above(SList* list, const Box& box, int32_t m) { Fab_AppendIfAbove(list, box, m); }
void every(SList* list, const Box& box, int32_t) { Fab_BoxListAppend(list, box.xmin, box.ymax, box.xmax, box.ymin); }

// Turns an empty list into null, so that callers need a single test for "no results". The return
// relies on the delete call clearing the pointer through its address.
SList* orNull(SList* list)
{
    if (list && list->count == 0)
        Fab_SListDelete(&list);
    return list;
}

// Gathers one box per stored result of the type and lets the filter decide whether it enters the
// list. The caller owns the list; null means no database, no list or nothing kept.
SList* readBoxes(int32_t layer, int32_t type, Filter filter, int32_t m)
{
    FabSection* section = Fab_DefaultSection();
    SList* list = section ? SList_New() : nullptr;
    if (!list)
        return nullptr;
    // A negative layer is looked up through the section's geometry index for the layer and type;
    // other layers are found by walking the type's records and comparing layer numbers.
    if (layer < 0) {
        PolyListIter it(section->GetFirstGeom(layer, type));
        for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly()) {
            SYS_Box box;
            it.GetGeomExtents(box);
            filter(list, Fab_BoxFromDb(box), m);
        }
        return orNull(list);
    }
    auto* ctl = static_cast<DBC_ObjCtlCore*>(section->GetDB()->GetCtl(type));
    // Without a control object for the type the loop has no first record, and the empty list ends
    // as null.
    for (auto* r = ctl ? static_cast<DB_QUARN_Record*>(ctl->OnGetFirstHeader()) : nullptr; r; r = r->GetNext()) {
        DBD_GeomHdr* g = r->geom.GetGeometry();
        if (!g || r->geom.GetLayerNumber() != layer)
            continue;
        // A fresh box for each record keeps the extents of one result out of the next.
        SYS_Box box(kSysNoCoord, kSysNoCoord, -kSysNoCoord, -kSysNoCoord);
        ODB_GeomGroupIter it(g->node);
        it.GetExtents(&box, 1);
        filter(list, Fab_BoxFromDb(box), m);
    }
    return orNull(list);
}

void notice(Workspace* w, int number, const char* label)
{
    // The catalog text serves as the format and gets one string argument, so it may hold a single
    // %s and no other conversion. Text beyond 511 characters is cut off.
    const char* format = Msg_GetText(kNoticeModule, number);
    char text[512];
    std::snprintf(text, sizeof text, format && *format ? format : "%s", label ? label : "");
    // Passed through "%s" so that a percent sign in the label is not read as a conversion.
    Meter_ShowNotice(w, "%s", text);
}

// The common run: notice, ratio, Find, results.
template <class Find>
int32_t run(Workspace* w, int number, double ratio, const char* label, SList** out, Find find,
            SList* (*read)(int32_t), int32_t resultLayer)
{
    // Cleared before the search, so the caller has a valid null on every path that reads no
    // results.
    if (out)
        *out = nullptr;
    notice(w, number, label);
    FabSection* section = Fab_DefaultSection();
    int32_t found = 0;
    if (section) {
        // The ratio is state of the shared section and outlasts the run, so each search sets its
        // own before it starts.
        section->LenRatio = ratio;
        found = find(*section);
        // The reader may drop small results: found can be positive while *out is null, and it need
        // not equal the list's length.
        if (found && out)
            *out = read(resultLayer);
    }
    Meter_HideNotice(w);
    return found;
}

// The template of the id: 1 and the handle bound to it, else 0 (no database, -1, no such id).
int templateById(int32_t id, ODB_QUARN_ThermalTemplate* h)
{
    // The order matters: GetById is reached only with a usable id and an open database. Callers
    // release the handle whether or not it was bound.
    return id != -1 && Fab_DefaultSection() && h->GetById(id);
}

// The id of the template that owns the starved thermal's thermal; -1 when a link is missing.
int32_t templateIdOf(const ODB_QUARN_StarvedThermal& starved, ODB_QUARN_Thermal* thermal)
{
    // Follows two links, from starved thermal to thermal to template. The thermal stays bound for
    // the caller, which reads its location and releases it.
    ODB_QUARN_ThermalTemplate owner;
    int32_t id = -1;
    if (starved.GetOwningQUARN_Thermal(thermal) && thermal->GetOwningQUARN_ThermalTemplate(&owner))
        id = owner.GetId();
    owner.Release();
    return id;
}

} // namespace

void Fab_AppendIfLarge(SList* list, const Box& box)
{
    // Subtracted as doubles because a difference of two int32_t values can overflow: from
    // -1500000000 to 1500000000 is 3000000000.
    const double width = double(box.xmax) - box.xmin, height = double(box.ymax) - box.ymin;
    if (width > kSmallest && height > kSmallest && width * height > double(kSmallest) * kSmallest)
        Fab_BoxListAppend(list, box.xmin, box.ymax, box.xmax, box.ymin);
}

void Fab_AppendIfAbove(SList* list, const Box& box, int32_t m)
{
    // With m = 0 a box without width or height is still dropped.
    const double width = double(box.xmax) - box.xmin, height = double(box.ymax) - box.ymin;
    if (width > m && height > m && width * height > double(m) * m)
        Fab_BoxListAppend(list, box.xmin, box.ymax, box.xmax, box.ymin);
}

// The type numbers 5 and 6 must agree with those in the delete functions below, or results would
// be read under one type and removed under another.
SList* Fab_AcidTrapResults(int32_t layer) { return readBoxes(layer, 5, large, 0); }
SList* Fab_SliverResults(int32_t layer) { return readBoxes(layer, 6, large, 0); }
SList* Fab_SolderBridgeResults(int32_t layer) { return readBoxes(layer, 7, every, 0); }
SList* Fab_PinHoleResults(int32_t layer, int32_t minSize) { return readBoxes(layer, 9, above, minSize); }

SList* Fab_StarvedThermalResults(int32_t layer)
{
    SList* list = Fab_DefaultSection() ? SList_New() : nullptr;
    if (!list)
        return nullptr;
    ODB_QUARN_StarvedThermal starved;
    ODB_QUARN_Thermal thermal;
    while (starved.GetNext()) {
        if (!starved.GetRecord()->geom.GetGeometry() || starved.GetLayerNumber() != layer)
            continue;
        // A record with a broken link has no template to report and is skipped; the location below
        // is valid only after this call has bound the thermal.
        const int32_t id = templateIdOf(starved, &thermal);
        if (id == -1)
            continue;
        const SYS_Location at = thermal.GetLocation();
        Fab_ThermalListAddUnique(list, Fab_FromDb(at.x), Fab_FromDb(at.y), id);
    }
    starved.Release();
    thermal.Release();
    return orNull(list);
}

int32_t Fab_FindAcidTraps(Workspace* w, int32_t layer, const Box& window, int32_t size, double angle, SList** out,
                          const char* label)
{
    return run(
        w, 1, 0.9, label, out,
        [&](FabSection& s) { return s.FindAcidTraps(layer, Fab_BoxToDb(window), Fab_ToDb(size), Fab_AngleToDb(angle)); },
        Fab_AcidTrapResults, layer);
}

int32_t Fab_FindSlivers(Workspace* w, int32_t layer, const Box& window, int32_t size, SList** out, const char* label)
{
    return run(
        w, 2, 0.9, label, out, [&](FabSection& s) { return s.FindSlivers(layer, Fab_BoxToDb(window), Fab_ToDb(size)); },
        Fab_SliverResults, layer);
}

int32_t Fab_FindStarvedThermals(Workspace* w, int32_t layer, const Box& window, int32_t minTies, SList** out,
                                const char* label)
{
    // Unlike the other searches, this one shows no notice when the label is null and returns the
    // length of the list, not the engine's count. Without out the search still runs, but the list
    // is freed and the result is 0.
    if (out)
        *out = nullptr;
    if (label)
        notice(w, 3, label);
    FabSection* section = Fab_DefaultSection();
    SList* list = nullptr;
    if (section) {
        section->LenRatio = 0.9;
        if (section->FindStarvedThermals(layer, Fab_BoxToDb(window), minTies))
            list = Fab_StarvedThermalResults(layer);
    }
    if (label)
        Meter_HideNotice(w);
    if (out)
        *out = list;
    else
        Fab_SListDelete(&list);
    return out && *out ? (*out)->count : 0;
}

int32_t Fab_FindSolderBridges(Workspace* w, int32_t maskLayer, int32_t copperLayer, const Box& window, int32_t size,
                              SList** out, const char* label)
{
    // Results are stored and read under the copper layer, so that is the layer passed to the
    // reader, although the mask comes first in the parameters.
    return run(
        w, 4, 0.8, label, out,
        [&](FabSection& s) { return s.FindSolderBridges(copperLayer, maskLayer, Fab_BoxToDb(window), Fab_ToDb(size)); },
        Fab_SolderBridgeResults, copperLayer);
}

int32_t Fab_PinHoleMinimumSize(Workspace* w)
{
    // The default is a speck filter of 0.25 mil: read in the workspace's unit it would be 0.25 mm
    // in a metric workspace and drop every real pin hole below that.
    char buffer[80] = "";
    Pref_ReadString("Preferences", "DFM_Pin_Hole_Minimum_Size", "", buffer, sizeof buffer);
    // On the scale of kSmallest (2540 units for 0.2 mil) the default is 3175 units.
    if (Str_IsBlank(buffer))
        return Units_ParseValue(kPinHoleSpeck, kUnitsMil);
    return Units_ParseValueCurrent(w, buffer);
}

int32_t Fab_FindPinHoles(Workspace* w, int32_t layer, const Box& window, int32_t size, SList** out, const char* label)
{
    // Written out instead of using run(), whose reader takes only a layer, while this one also
    // needs the minimum size. The size parameter steers the search; the preference only filters
    // what is read back.
    if (out)
        *out = nullptr;
    notice(w, 5, label);
    FabSection* section = Fab_DefaultSection();
    int32_t found = 0;
    if (section) {
        section->LenRatio = 0.9;
        found = section->FindPinHoles(layer, Fab_BoxToDb(window), Fab_ToDb(size));
        if (found && out)
            *out = Fab_PinHoleResults(layer, Fab_PinHoleMinimumSize(w));
    }
    Meter_HideNotice(w);
    return found;
}

void Fab_DeleteAcidTrapObjects(int32_t layer)
{
    if (FabSection* s = Fab_DefaultSection())
        s->DeleteLayType(layer, 5);
}

void Fab_DeleteSliverObjects(int32_t layer)
{
    if (FabSection* s = Fab_DefaultSection())
        s->DeleteLayType(layer, 6);
}

void Fab_ClearBeforePinHoles(int32_t layer) { Fab_DeleteAcidTrapObjects(layer); }

// Only the percentage share is truncated: 50 percent of 33 added to 100 gives 100 + 16 = 116.
int32_t Fab_AddPercent(double percent, int32_t a, int32_t b) { return a + int32_t(percent * 0.01 * b); }

// The width is 98 percent of w and the length is b plus p percent of w: w = 10000, b = 5000 and p
// = 20 give 9800 and 7000. Either output may be null.
void Fab_ThermalRegionSize(int32_t w, int32_t b, double p, int32_t* width, int32_t* length)
{
    if (width)
        *width = int32_t(w * 0.98);
    if (length)
        *length = Fab_AddPercent(p, b, w);
}

int32_t Fab_NewThermalTemplateId(int32_t id)
{
    if (!Fab_DefaultSection())
        return -1;
    ODB_QUARN_ThermalTemplate h;
    h.Create();
    int32_t result = -1;
    if (h.IsValid()) {
        h.SetId(id);
        // Read back from the record, so callers should go on with the returned id, not the one
        // they asked for.
        result = h.GetId();
    }
    h.Release();
    return result;
}

void Fab_AddThermalRegion(int32_t templateId, int32_t w, int32_t b, double p, double degrees, int32_t x, int32_t y)
{
    ODB_QUARN_ThermalTemplate h;
    if (templateById(templateId, &h)) {
        int32_t width = 0, length = 0;
        Fab_ThermalRegionSize(w, b, p, &width, &length);
        // Angles are stored as 1800000 steps per degree, so 45 degrees becomes 81000000; the
        // int32_t holds up to about 1193 degrees either way.
        h.AddCheckRegion(Fab_ToDb(width), Fab_ToDb(length), int32_t(degrees * 1800000.0),
                         SYS_Point(Fab_ToDb(x), Fab_ToDb(y)));
    }
    h.Release();
}

int32_t Fab_NewThermalTemplate(int32_t id, int32_t w, int32_t b, double p, int32_t r, double a0, int32_t n)
{
    const int32_t made = Fab_NewThermalTemplateId(id);
    if (made == -1)
        return -1;
    // Spreads n regions evenly around the origin at radius r: n = 4 and a0 = 45 give 45, 135, 225
    // and 315 degrees. With n of 0 or less the loop is skipped, so the division by n is not
    // reached and the template stays without regions.
    for (int32_t k = 0; k < n; ++k) {
        const double degrees = a0 + k * (360.0 / n);
        const GeomPoint start = Geom_RotateVector(r, 0, degrees);
        Fab_AddThermalRegion(made, w, b, p, degrees, start.x, start.y);
    }
    return made;
}

void Fab_DeleteThermalTemplate(int32_t* templateId)
{
    if (!templateId || *templateId == -1)
        return;
    ODB_QUARN_ThermalTemplate h;
    // The caller's id becomes -1 only after a deletion; an id that is not found keeps its value.
    if (templateById(*templateId, &h)) {
        h.Delete();
        *templateId = -1;
    }
    h.Release();
}

void Fab_AddThermal(int32_t templateId, const Layer* layer, int32_t x, int32_t y)
{
    ODB_QUARN_ThermalTemplate h;
    // An unknown template id places nothing, since the thermal is created from the bound template.
    if (templateById(templateId, &h)) {
        ODB_QUARN_Thermal thermal;
        SYS_Location at;
        at.x = Fab_ToDb(x);
        at.y = Fab_ToDb(y);
        thermal.Create(h, at, Fab_LayerNumber(layer));
        thermal.Release();
    }
    h.Release();
}

void Fab_ThermalTemplateExtents(Box* out, int32_t templateId)
{
    if (!out)
        return;
    *out = Box{kEmptyExtent, -kEmptyExtent, -kEmptyExtent, kEmptyExtent};
    ODB_QUARN_ThermalTemplate h;
    // The preset box stays as the answer when the template is not found or its group is missing or
    // empty. The handle is held until the group has been read.
    DB_GeomGroup* group = templateById(templateId, &h) ? h.GetGroup() : nullptr;
    if (group && group->GetItmCount() > 0) {
        SYS_Box box(kSysNoCoord, kSysNoCoord, -kSysNoCoord, -kSysNoCoord);
        ODB_GeomGroupIter it(group->node);
        it.GetExtents(&box, 0);
        *out = Fab_BoxFromDb(box);
    }
    h.Release();
}
