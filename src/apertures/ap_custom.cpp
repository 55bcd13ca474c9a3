// The custom aperture: construction, measuring, geometry, draw lists and the parameter table.
#include "apertures/ap_custom.h"

#include <cmath>
#include <exception>
#include <initializer_list>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_names.h"
#include "apertures/ap_services.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "model/aperture_params.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "ncdata/nc_data.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kModule = 827;
constexpr int kScaleFromCount = 100;       // larger definitions are converted enlarged
constexpr int64_t kScaledRange = 238333333; // enlarged coordinates stay strictly inside it

bool turned(double angle) { return std::fabs(angle) > kApAngleTolerance; }

// Every coordinate of the box times the factor lies strictly inside the enlarged range.
bool fitsScaled(const Box& b, int64_t factor)
{
    for (int64_t v : {int64_t{b.xmin}, int64_t{b.xmax}, int64_t{b.ymin}, int64_t{b.ymax}})
        if (v * factor <= -kScaledRange || v * factor >= kScaledRange)
            return false;
    return true;
}

// The enlargement that keeps small chords of a large definition exact: 100, 10 or 1.
int scaleFactorOf(const SList* items)
{
    if (items->count <= kScaleFromCount)
        return 1;
    Box b = kGeomEmptyBox;
    Item_ListExtentsLines(&b, items);
    if (b.xmin > b.xmax)
        return 1;
    return fitsScaled(b, 100) ? 100 : fitsScaled(b, 10) ? 10 : 1;
}

Box boundsOf(PEGeom g)
{
    cs_POINTREC least = {0, 0};
    cs_POINTREC greatest = {0, 0};
    if (!g || !KyvexPE_GetBounds(g, &least, &greatest))
        return kGeomEmptyBox;
    return Box{least.x, greatest.y, greatest.x, least.y};
}

} // namespace

ApCustom::ApCustom(CapDef* def) { SetCustomDef(def); }

ApCustom::ApCustom(const ApCustom& other)
    : Aperture(other), width(other.width), height(other.height), definition(other.definition),
      templateState(other.templateState)
{
    // The D-code table keeps a copy of each aperture it is given: without the extents the copy
    // united the items again at its first use (each save's extents of the design).
    extents = other.extents;
}

void ApCustom::SetCustomDef(CapDef* def)
{
    if (def == definition)
        return;
    definition = def;
    RebuildAndMeasure();
}

void ApCustom::SetCustomDefOfArea(CapDef* def, const Box& areaBox)
{
    if (def == definition)
        return;
    definition = def;
    // Turned, the extents are the turned area's, which the box is not.
    RebuildAndMeasure(turned(rotation) ? nullptr : &areaBox);
}

void ApCustom::SetRotation(double angle)
{
    if (angle == rotation)
        return;
    rotation = angle;
    RebuildAndMeasure();
}

void ApCustom::RebuildAndMeasure(const Box* areaBox)
{
    measureDue = true;
    ApBase_Rebuild(this, areaBox);
}

void ApCustom::UpdateShape()
{
    emptyUnionOf = nullptr;
    if (!measureDue)
        return;
    const int32_t setWidth = width;
    const int32_t setHeight = height;
    // The rebuild empties the extents after this; a measure without items reads them now.
    extents = kGeomEmptyBox;
    Measure();
    if (sizesSet & 1)
        width = setWidth;
    if (sizesSet & 2)
        height = setHeight;
    measureDue = false;
    sizesSet = 0;
}

bool ApCustom::SetSizeX(int32_t value)
{
    const bool stored = Ap_SetSize(this, &width, value);
    if (stored && measureDue)
        sizesSet |= 1;
    return stored;
}

bool ApCustom::SetSizeY(int32_t value)
{
    const bool stored = Ap_SetSize(this, &height, value);
    if (stored && measureDue)
        sizesSet |= 2;
    return stored;
}

void ApCustom::Measure()
{
    Box b = kGeomEmptyBox;
    if (turned(rotation)) {
        PEGeom upright = CopyGeometry();
        if (upright && ApFab_RotateGeom(upright, -rotation))
            b = boundsOf(upright);
        ApFab_DeleteGeom(upright);
    } else if (const SList* items = Obj_CapDefItems(definition); items && items->count > 0) {
        // The drawing's own extents, as the import measures a macro: the chords of the area fall
        // short of its arcs, so a design opened again would list other sizes than it saved.
        Item_ListExtentsLines(&b, items);
    } else {
        b = GetExtents();
    }
    bool empty = b.xmin > b.xmax;
    width = empty ? 0 : static_cast<int32_t>(int64_t{b.xmax} - b.xmin);
    height = empty ? 0 : static_cast<int32_t>(int64_t{b.ymax} - b.ymin);
}

bool ApCustom::UnionFoundEmpty(const SList* items) const
{
    return emptyUnionOf == items && emptyUnionCount == items->count;
}

// Uniting the items only to learn their box costs most of a macro's import.
Box ApCustom::GetExtents() const
{
    const SList* items = Obj_CapDefItems(definition);
    if (extents.xmin > extents.xmax && !turned(rotation) && !(items && UnionFoundEmpty(items)))
        if (Box b; Ap_CustomAreaBox(items, &b))
            extents = b;
    return Aperture::GetExtents();
}

PEGeom ApCustom::GetGeometry() const
{
    SList* items = Obj_CapDefItems(definition);
    if (geometry || !items || items->count == 0 || UnionFoundEmpty(items))
        return geometry;
    int factor = scaleFactorOf(items);
    // Unenlarged, the area is the true outline: one made already (a measure before the first
    // drawing) is cut into chords instead of uniting the items again. The true outline is not kept
    // from here: most apertures are never measured, and it would double what their caches hold.
    PEGeom area = factor == 1 ? trueGeometry : nullptr;
    const bool ownArea = area == nullptr;
    SList* scaled = nullptr;
    if (ownArea && factor > 1) {
        Item_CopyListNoUndo(nullptr, items, &scaled);
        Obj_ScaleItems(scaled, factor);
    }
    if (ownArea) {
        area = ApFab_ItemsToGeom(scaled ? scaled : items);
        if (area && turned(rotation))
            ApFab_RotateGeom(area, rotation);
    }
    SList* chords = ApFab_GeomToItems(area, ApFab_ArcDeviation());
    if (scaled) {
        Item_FreeList(scaled);
        Obj_ScaleItems(chords, 1.0 / factor);
    }
    geometry = chords ? ApFab_ItemsToGeom(chords) : nullptr;
    Item_FreeList(chords);
    if (ownArea)
        ApFab_DeleteGeom(area);
    if (!geometry) {
        emptyUnionOf = items;
        emptyUnionCount = items->count;
    }
    return geometry;
}

PEGeom ApCustom::GetTrueGeometry() const
{
    SList* items = Obj_CapDefItems(definition);
    if (trueGeometry || trueGeometryFailed || !items || items->count == 0 || UnionFoundEmpty(items))
        return trueGeometry ? trueGeometry : GetGeometry();
    trueGeometry = ApFab_ItemsToGeom(items);
    if (trueGeometry && turned(rotation) && !ApFab_RotateGeom(trueGeometry, rotation)) {
        ApFab_DeleteGeom(trueGeometry);
        trueGeometry = nullptr;
    }
    trueGeometryFailed = trueGeometry == nullptr;
    return trueGeometry ? trueGeometry : GetGeometry();
}

PEGeom ApCustom::CopyGeometry() const
{
    PEGeom g = GetGeometry();
    return g ? Poly_DeleteVoids(g) : nullptr;
}

PEGeom ApCustom::NewGeometryAt(int32_t x, int32_t y) const
{
    PEGeom copy = CopyGeometry();
    PEGeom moved = Poly_CopyMoved(copy, x, y);
    ApFab_DeleteGeom(copy);
    return moved;
}

SList* ApCustom::GeometryItems(int fill) const
{
    PEGeom g = fill ? GetGeometry() : nullptr;
    PEGeom solid = fill ? nullptr : CopyGeometry();
    SList* items = ApFab_GeomToItems(fill ? g : solid, ApFab_ArcDeviation());
    ApFab_DeleteGeom(solid);
    if (!items)
        return Node_NewList();
    for (Item* item = Item_First(items); item; item = item->next)
        item->fill = static_cast<uint8_t>(fill);
    return items;
}

SList* ApCustom::GetDrawList() const
{
    if (drawList)
        return drawList;
    const SList* items = Obj_CapDefItems(definition);
    if (Item_ListHasClear(items)) {
        drawList = GeometryItems(kFillFilled);
        return drawList;
    }
    SList* copy = Node_NewList();
    Item_CopyListNoUndo(nullptr, items, &copy);
    // Items turn one by one only where the item rotation can turn them: polygons with voids or
    // fills (what aperture blocks and merged definitions hold) and rectangles are left as they
    // are, so a turned definition holding them is drawn from its turned area instead.
    const bool allTurned = !turned(rotation) || Item_RotateList(copy, 0, 0, rotation);
    if (!allTurned) {
        Item_FreeList(copy);
        drawList = GeometryItems(kFillFilled);
        return drawList;
    }
    drawList = copy;
    return drawList;
}

SList* ApCustom::GetOutlineDrawList() const
{
    if (!outlineList)
        outlineList = GeometryItems(0);
    return outlineList;
}

void ApCustom::ReleaseLayerCache()
{
    if (templateId != -1)
        Ap_Services().releaseThermalTemplate(templateId);
    templateId = -1;
    templateState = 0;
    templateContext = nullptr;
}

int32_t ApCustom::GetLayerCache(Layer* layer, int32_t index)
{
    // A shape found to be no thermal is not looked at again for the same layer: a plane may flash
    // the aperture thousands of times.
    if (templateContext == layer && (templateId != -1 || templateState == 2))
        return templateId;
    ReleaseLayerCache();
    templateContext = layer;
    templateId = Ap_Services().newThermalTemplate(this, layer, index);
    templateState = templateId != -1 ? 1 : 2;
    return templateId;
}

void ApCustom::DescribeParameters(ApParamDesc* table) const
{
    if (!table)
        return;
    ApParamDesc_Clear(table);
    ApParamDesc_SetCount(table, 2);
    ApParamDesc_SetLabel(table, 0, Msg_GetText(kModule, 2));
    ApParamDesc_SetValue(table, 0, width, kApParamLength);
    ApParamDesc_SetLabel(table, 1, Msg_GetText(kModule, 3));
    ApParamDesc_SetValue(table, 1, height, kApParamLength);
    ApParamDesc_SetHasRotation(table, 1);
    ApParamDesc_SetRotation(table, rotation);
    ApParamDesc_SetHasName(table, 1);
    ApParamDesc_SetName(table, TypeText2());
    ApParamDesc_SetCustomDef(table, definition);
    ApParamDesc_SetHasChoices(table, 0);
    ApParamDesc_SetChoiceCount(table, 0);
    ApParamDesc_SetHasChecks(table, 0);
}

bool ApCustom::ApplyParameters(const ApParamDesc* table)
{
    if (!table)
        return false;
    CapDef* def = ApParamDesc_CustomDef(table);
    double angle = ApParamDesc_Rotation(table);
    if (def == definition && angle == rotation)
        return true;
    definition = def;
    rotation = angle;
    RebuildAndMeasure();
    return true;
}

void ApCustom::StoreCommonSizes(ApParamDesc* table) const
{
    if (!table)
        return;
    table->carrySizeX = width;
    table->carrySizeY = height;
    table->carryRotation = rotation;
}

bool ApCustom::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    int number = width < 0              ? 4
                 : width >= kGeomLimit  ? 7
                 : height < 0           ? 5
                 : height >= kGeomLimit ? 8
                 : !definition          ? 6
                                        : 0;
    if (number == 0)
        return true;
    Ap_SetError(error, size, kModule, number);
    return false;
}

bool ApCustom::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == kApTypeCustom && other->GetCustomDef() == definition &&
           std::fabs(other->GetRotation() - rotation) <= kApAngleTolerance;
}

Aperture* ApCustom::Clone() const { return Ap_Make<ApCustom>(*this); }

void Ap_ChangeOnce(Aperture* ap, const std::function<void(Aperture*)>& change)
{
    if (!ap || ap->GetType() != kApTypeCustom) {
        change(ap);
        return;
    }
    ApBase_HoldRebuild(ap);
    // A step that throws leaves the steps before it made, rebuilt and measured: never held.
    std::exception_ptr error;
    try {
        change(ap);
    } catch (...) {
        error = std::current_exception();
    }
    ApBase_ReleaseRebuild(ap);
    if (error)
        std::rethrow_exception(error);
}

const char* ApCustom::TypeText2() const
{
    const char* name = Obj_CapDefName(definition);
    return Str_IsBlank(name) ? Ap_TypeFullName(kApTypeCustom) : name;
}

void ApCustom_ReleaseDefinition(Workspace* w, const CapDef* def)
{
    DcodeTable* t = Dcode_TableOf(w);
    for (int32_t i = Dcode_FindCustom(t, def); i >= 0; i = Dcode_FindCustom(t, def))
        if (!Dcode_Remove(t, i))
            break;
    // NC tools that show their hits with the definition show them without one.
    NcTool_ClearDisplayAperture(w, def);
}

const SList* ApCustom_DefinitionItems(const CapDef* def) { return Obj_CapDefItems(def); }
