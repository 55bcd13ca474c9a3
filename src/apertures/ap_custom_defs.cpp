// The custom aperture's texts and the operations that make new definitions: mirroring, scaling
// and growing; and the contact point of a flash.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/str_text.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

constexpr int kModule = 827;
constexpr double kDegPerRad = 57.29577951308232;
constexpr int kMirrorNameLimit = 30; // longer names get no mirror suffix
constexpr int kSuffixedNameLimit = 31;
constexpr int kGrownNameCut = 28;    // longer source names lose their first four characters
constexpr int kGrownNameSkip = 4;

// A new definition, in no list, with the source's anchor and copies of its items under the name.
CapDef* copyDefinition(Workspace* w, const CapDef* source, const char* name)
{
    CapDef* def = Obj_NewCapDef(name);
    Obj_CopyCapDef(w, source, def);
    Obj_SetCapDefName(def, name);
    return def;
}

// Adds the new definition to the design's list (or takes an equivalent one); without a list the
// new definition is freed and null answered.
CapDef* addToDesign(Workspace* w, CapDef* def)
{
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    if (!list) {
        Obj_FreeCapDef(w, def);
        return nullptr;
    }
    CapDef* added = Obj_AddCapDefUnique(w, list, def);
    CapDef* same = Obj_RemoveCapDef(w, list, added);
    return same ? same : added;
}

// name + suffix, the name cut so that both together keep within the limit.
void suffixedName(char* out, int size, const char* name, const char* suffix, int limit)
{
    int keep = limit - Str_Length(suffix);
    Str_Format(out, static_cast<size_t>(size), "%.*s%s", keep > 0 ? keep : 0, name, suffix);
}

// The angle an arc sweeps counter-clockwise from start to end, in (0, 360].
double sweepOf(const ItemArcTail& a)
{
    double a0 = std::atan2(double(a.sy) - a.cy, double(a.sx) - a.cx);
    double a1 = std::atan2(double(a.ey) - a.cy, double(a.ex) - a.cx);
    double sweep = (a1 - a0) * kDegPerRad;
    while (sweep <= 0.0)
        sweep += 360.0;
    return sweep;
}

// The contact point of one drawn item relative to the flash point; false when it gives none.
bool contactOf(const Item* item, GeomPoint* p)
{
    bool filled = (item->fill & kFillFilled) != 0;
    switch (Item_GetKind(item)) {
    case kItemLine: {
        const Vertex* a = Vtx_First(item->line.vertices);
        const Vertex* b = a ? Vtx_Next(a) : nullptr;
        if (!b)
            return false;
        *p = GeomPoint{static_cast<int32_t>((int64_t{a->x} + b->x) / 2),
                       static_cast<int32_t>((int64_t{a->y} + b->y) / 2)};
        return true;
    }
    case kItemRect: {
        const Box& r = item->rect.rect;
        int32_t mx = static_cast<int32_t>((int64_t{r.xmin} + r.xmax) / 2);
        *p = GeomPoint{filled ? mx : r.xmax, static_cast<int32_t>((int64_t{r.ymin} + r.ymax) / 2)};
        return true;
    }
    case kItemCircle:
        *p = GeomPoint{item->circle.cx + (filled ? 0 : item->circle.radius), item->circle.cy};
        return true;
    case kItemArc: {
        const ItemArcTail& a = item->arc;
        GeomPoint v = Geom_RotateVector(a.sx - a.cx, a.sy - a.cy, sweepOf(a) / 2.0);
        *p = GeomPoint{a.cx + v.x, a.cy + v.y};
        return true;
    }
    case kItemPolygon:
        return Item_SnapPoint(item, p) != 0;
    default:
        return false;
    }
}

// The grown shape as polygon items of a new definition: each polygon filled, each void a clear
// polygon of its own.
void takeGrownPolygons(const SList* grown, CapDef* def)
{
    DrawAttr solid = {nullptr, 0, kFillFilled, 0};
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    for (const Item* item = Item_First(grown); item; item = item->next) {
        if (Item_GetKind(item) != kItemPolygon)
            continue;
        Item_AddPolygon(def->items, Item_CopyVertices(item->poly.outline), &solid, 0, kPolyPlain);
        for (const Item* hole = Item_First(item->poly.voids); hole; hole = hole->next)
            Item_AddPolygon(def->items, Item_CopyVertices(hole->poly.outline), &clear, 0, kPolyPlain);
    }
}

} // namespace

// The definition is named as the library holds it, a blank name too ("nm:" reads back as blank):
// the shown name "Custom" would name another definition, or none, on reading.
void ApCustom::DefinitionText(char* out, int size, int, int) const
{
    const char* name = definition ? Obj_CapDefName(definition) : TypeText2();
    Str_Format(out, static_cast<size_t>(size), "%s nm:%s a:%lf", Ap_GetBaseShapeName(this), name, rotation);
}

bool ApCustom::ParseDefinition(Workspace* w, const ApParamSet* set, char* error, int size)
{
    if (!set || set->baseShape != GetBaseShape() || set->modifier != GetModifier()) {
        Ap_AppendError(error, size, kModule, 9);
        return false;
    }
    if (!ApText_Has(set, kApLabelNm)) {
        Ap_SetError(error, size, kModule, 1);
        return false;
    }
    CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(w, 0), ApText_GetText(set, kApLabelNm));
    if (!def) {
        Ap_SetError(error, size, kModule, 6);
        return false;
    }
    definition = def;
    if (ApText_Has(set, kApLabelA))
        rotation = ApText_GetReal(set, kApLabelA);
    // The validation reads the sizes and the definition, never the area: a refused aperture
    // unites none of its items (its box is made when asked, from the same fields).
    if (ApBase_RebuildValid(this, error, size)) {
        Measure();
        return true;
    }
    Ap_AppendError(error, size, kModule, 10);
    return false;
}

int ApCustom::ShortName(char* out, int size, int, int) const
{
    Str_CopyN(out, TypeText2(), size);
    return AppendRotationSuffix(out, size) ? 1 : 0;
}

int ApCustom::LongName(char* out, int size, int unit, int precision) const
{
    const char* name = Obj_CapDefName(definition);
    Str_Format(out, static_cast<size_t>(size), "%s %s:%s", Str_IsBlank(name) ? Ap_GetTypeLabel(this) : name,
               Units_FormatValue(width, unit, precision).text, Units_FormatValue(height, unit, precision).text);
    if (std::fabs(rotation) > 1e-6) {
        int used = Str_Length(out);
        Str_Format(out + used, static_cast<size_t>(size - used), " a%0.2lf", rotation);
    }
    return 0;
}

void ApCustom::TakeDerived(Workspace* w, const char* name, const std::function<void(CapDef*)>& change)
{
    Undo_PushTag(w, 0);
    CapDef* def = copyDefinition(w, definition, name);
    change(def);
    CapDef* added = addToDesign(w, def);
    Undo_PopTag(w);
    if (added)
        definition = added;
}

// Kind 0 mirrors x (suffix "MX"), any other kind y ("MY"). The caches are rebuilt and the shape
// measured again, so a mirrored aperture never shows the old definition.
void ApCustom::Mirror(Workspace* w, int kind)
{
    rotation = -rotation;
    if (definition) {
        const char* suffix = Str_Length(definition->name) >= kMirrorNameLimit ? "" : kind != 0 ? "MY" : "MX";
        char name[kCapDefNameSize];
        Str_Format(name, sizeof name, "%s%s", definition->name, suffix);
        int mode = kind != 0 ? 2 : 1;
        TakeDerived(w, name, [mode](CapDef* def) { Obj_TransformOwnerItems(def, 0.0, mode, 1.0); });
    }
    RebuildAndMeasure();
}

// The suffix is the percentage in hundredths with five digits ("_15000" for 150 percent); it is
// zero-padded so the new name holds no blank and reads back from a definition text.
void ApCustom::ScaleSizes(Workspace* w, double percent)
{
    if (!(percent > 0.0) || !definition)
        return;
    double hundredths = std::trunc(percent * 100.0);
    if (!(hundredths < 2147483647.0))
        return;
    char suffix[16];
    Str_Format(suffix, sizeof suffix, "_%05d", static_cast<int>(hundredths));
    char name[kCapDefNameSize];
    suffixedName(name, sizeof name, definition->name, suffix, kSuffixedNameLimit);
    double factor = percent * 0.01;
    TakeDerived(w, name, [factor](CapDef* def) { Obj_ScaleCapDef(def, factor); });
    RebuildAndMeasure();
}

Aperture* ApCustom::NewGrown(int32_t delta) const
{
    Workspace* w = definition ? Ap_Services().currentWorkspace() : nullptr;
    SList* grown = nullptr;
    if (w) {
        PEGeom area = ApFab_ItemsToGeom(definition->items);
        PEGeom bigger = ApFab_ExpandGeom(area, delta / 2);
        grown = ApFab_GeomToItems(bigger, ApFab_ArcDeviation());
        ApFab_DeleteGeom(area);
        ApFab_DeleteGeom(bigger);
    }
    Box b = kGeomEmptyBox;
    if (grown)
        Item_ListExtents(&b, w, 0, grown);
    bool large = grown && int64_t{b.xmax} - b.xmin >= kApMinGrownSize && int64_t{b.ymax} - b.ymin >= kApMinGrownSize;
    CapDef* def = nullptr;
    if (large) {
        const char* source = definition->name;
        char name[kCapDefNameSize];
        Str_Format(name, sizeof name, "Over%s", Str_Length(source) < kGrownNameCut ? source : source + kGrownNameSkip);
        Undo_PushTag(w, 0);
        def = Obj_NewCapDef(name);
        takeGrownPolygons(grown, def);
        def = addToDesign(w, def);
        Undo_PopTag(w);
    }
    Undo_PushTag(w, 0);
    Item_FreeList(grown);
    Undo_PopTag(w);
    if (def) {
        ApCustom* made = Ap_Make<ApCustom>(def);
        if (made)
            made->SetRotation(rotation);
        return made;
    }
    Box own = kGeomEmptyBox;
    if (Obj_CapDefItems(definition) && definition->items->count > 0)
        Item_ListExtents(&own, w, 0, definition->items);
    int64_t larger = own.xmin > own.xmax ? 0 : std::max(int64_t{own.xmax} - own.xmin, int64_t{own.ymax} - own.ymin);
    ApRound* round = Ap_Make<ApRound>();
    if (round)
        round->SetDiameter(Ap_GrownSize(static_cast<int32_t>(std::min<int64_t>(larger, kGeomLimit)), delta));
    return round;
}

GeomPoint ApCustom::GetContactPoint(int32_t x, int32_t y) const
{
    GeomPoint p{0, 0};
    for (const Item* item = Item_First(GetDrawList()); item; item = item->next)
        if (contactOf(item, &p))
            return GeomPoint{x + p.x, y + p.y};
    return GeomPoint{x, y};
}

SList* Ap_ItemsToPolygons(Workspace*, const SList* items)
{
    if (!items || items->count == 0)
        return nullptr;
    PEGeom area = ApFab_ItemsToGeom(items);
    SList* polygons = ApFab_GeomToItems(area, ApFab_ArcDeviation());
    ApFab_DeleteGeom(area);
    return polygons;
}

// The voids join the new list without journal entries: the list is the caller's new one, and an
// entry naming it would outlive it once the caller frees it.
SList* Ap_ItemsToPolygonsWithVoids(Workspace* w, const SList* items)
{
    SList* polygons = Ap_ItemsToPolygons(w, items);
    Item* last = Item_Last(polygons);
    for (Item* item = Item_First(polygons); item; item = item == last ? nullptr : item->next) {
        SList* voids = Item_GetPolyVoids(item, 0);
        while (voids && voids->head) {
            Item* hole = Item_First(voids);
            Item_MoveToList(hole, voids, polygons);
            hole->fill = static_cast<uint8_t>(hole->fill | kFillClear);
        }
        if (item->poly.polyType == kPolyType2)
            item->poly.polyType = kPolyPlain;
    }
    return polygons;
}

int Ap_FlattenCapDef(Workspace* w, CapDef* def)
{
    if (!def || !def->items || def->items->count == 0)
        return 0;
    Undo_PushTag(w, 0);
    SList* polygons = Ap_ItemsToPolygonsWithVoids(w, def->items);
    Undo_PopTag(w);
    if (!polygons)
        return 0;
    Item_DeleteAll(w, def->items, 0);
    Item_CopyList(w, polygons, def->items);
    Undo_PushTag(w, 0);
    Item_FreeList(polygons);
    Undo_PopTag(w);
    return 1;
}
