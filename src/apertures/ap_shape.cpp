#include "apertures/ap_shape.h"

#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_butterfly.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_names.h"
#include "apertures/ap_oblong.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_text.h"
#include "apertures/ap_thermal.h"
#include "apertures/ap_triangle.h"
#include "journal/undo_journal.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/geom_distance.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Our own texts: 920/1 a definition whose shape has no aperture class.
constexpr int kOwnModule = 920;

} // namespace

Aperture* Ap_NewOfType(int type)
{
    switch (type) {
    case kApTypeRound: return Ap_Make<ApRound>();
    case kApTypeSquare: return Ap_Make<ApSquare>();
    case kApTypeRectangle: return Ap_Make<ApRectangle>();
    case kApTypeRectRounded: return Ap_Make<ApRectRounded>();
    case kApTypeRectChamfered: return Ap_Make<ApRectChamfered>();
    case kApTypeDonut: return Ap_Make<ApDonut>();
    case kApTypeOblong: return Ap_Make<ApOblong>();
    case kApTypeBullet: return Ap_Make<ApBullet>();
    case kApTypeDonutSquare: return Ap_Make<ApDonutSquare>();
    case kApTypeButterfly: return Ap_Make<ApButterfly>();
    case kApTypeButterflySquare: return Ap_Make<ApButterflySquare>();
    case kApTypeDiamond: return Ap_Make<ApDiamond>();
    case kApTypeEllipse: return Ap_Make<ApEllipse>();
    case kApTypeCustom: return Ap_Make<ApCustom>();
    case kApTypeThermal: return Ap_Make<ApThermal>();
    case kApTypeThermalRound: return Ap_Make<ApThermalRound>();
    case kApTypeThermalSquare: return Ap_Make<ApThermalSquare>();
    case kApTypeThermalSqRnd: return Ap_Make<ApThermalSqRnd>();
    case kApTypeThermalRect: return Ap_Make<ApThermalRect>();
    case kApTypeTarget: return Ap_Make<ApTarget>();
    case kApTypeOctagon: return Ap_Make<ApOctagon>();
    case kApTypeHexagon: return Ap_Make<ApHexagon>();
    case kApTypeHexagonHoriz: return Ap_Make<ApHexagonHoriz>();
    case kApTypeHexagonVert: return Ap_Make<ApHexagonVert>();
    case kApTypeMoire: return Ap_Make<ApMoire>();
    case kApTypeOctagonIrregular: return Ap_Make<ApOctagonIrregular>();
    case kApTypeTriangle: return Ap_Make<ApTriangle>();
    default: return nullptr;
    }
}

bool Ap_FromDefinition(Workspace* w, const ApParamSet* definition, Aperture** out, char* error, int size)
{
    if (out)
        *out = nullptr;
    if (error && size > 0)
        error[0] = '\0';
    if (!definition || !out)
        return false;
    Aperture* ap = Ap_NewOfType(Ap_TypeOfShape(definition->baseShape, definition->modifier));
    if (!ap) {
        Ap_SetError(error, size, kOwnModule, 1);
        return false;
    }
    if (!ap->ParseDefinition(w, definition, error, size)) {
        Ap_Delete(ap);
        return false;
    }
    *out = ap;
    return true;
}

bool Ap_ValidSize(int32_t size) { return size >= 0 && size <= kGeomLimit; }

bool Ap_SetSize(Aperture* ap, int32_t* field, int32_t value)
{
    if (!ap || !field || !Ap_ValidSize(value))
        return false;
    if (*field != value) {
        *field = value;
        ApBase_Rebuild(ap);
    }
    return true;
}

int32_t Ap_GrownSize(int32_t size, int32_t delta)
{
    int64_t grown = static_cast<int64_t>(size) + delta;
    if (grown < kApMinGrownSize)
        return kApMinGrownSize;
    return grown > kGeomLimit ? kGeomLimit : static_cast<int32_t>(grown);
}

int32_t Ap_ScaledSize(int32_t size, double percent)
{
    if (percent <= 0.0)
        return size;
    return Geom_Trunc(size * percent * 0.01);
}

PEGeom Ap_GeomFromPoints(const GeomPoint* points, int last)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g || !points)
        return g;
    for (int i = 0; i <= last; ++i)
        Poly_AddVtx(g, points[i].x, points[i].y);
    Poly_ClosePoly(g);
    return g;
}

PEGeom Ap_GeomFromPointsAt(const GeomPoint* points, int last, int32_t dx, int32_t dy)
{
    PEGeom g = Ap_GeomFromPoints(points, last);
    if (!g || !KyvexPE_FirstVtx(g)) {
        Poly_DeleteGeom(g);
        return nullptr;
    }
    KyvexPE_Move(g, dx, dy);
    return g;
}

bool Ap_ConvexTouchesBoxOutline(const GeomPoint* points, int last, int32_t px, int32_t py, int32_t x1, int32_t y1,
                                int32_t x2, int32_t y2)
{
    if (!points || last < 2 || last > 32)
        return false;
    GeomPoint placed[33];
    Geom_OffsetPointArray(px, py, last, placed, points); // points 0 to last
    Box box = Geom_MakeBox(GeomPoint{x1, y1}, GeomPoint{x2, y2});
    GeomPoint a;
    GeomPoint b;
    for (int i = 0; i < last; ++i) {
        if (Geom_SegmentBoxDistance(placed[i].x, placed[i].y, placed[i + 1].x, placed[i + 1].y, box, &a, &b) == 0)
            return true;
    }
    return Geom_PointInsideConvex(placed, last, box.xmin, box.ymax) != 0;
}

int32_t Ap_CornerDistance(const GeomPoint* corners, int count, int32_t px, int32_t py, int32_t ax, int32_t ay,
                          GeomPoint* nearest)
{
    if (!corners || count < 1 || count > 32)
        return kGeomFar;
    GeomPoint placed[33];
    Geom_OffsetPointArray(ax, ay, count, placed, corners); // points 0 to count
    GeomPoint on = {px, py};
    int32_t d = Geom_PointPolygonDistance(px, py, count, placed, &on);
    if (nearest)
        *nearest = on;
    return d;
}

int32_t Ap_CornerClearance(const Aperture* self, const GeomPoint* corners, int count, const Aperture* other,
                           int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther, GeomPoint* onThis)
{
    if (!self || !other)
        return kGeomFar;
    int otherCount = other->GetCornerCount();
    if (otherCount > 0 && other->GetCornerPoints()) {
        GeomPoint a = {0, 0};
        GeomPoint b = {0, 0};
        int32_t d = Geom_PolygonsDistance(corners, count, GeomPoint{x, y}, other->GetCornerPoints(), otherCount,
                                          GeomPoint{ox, oy}, &a, &b);
        if (onThis)
            *onThis = a;
        if (onOther)
            *onOther = b;
        return d;
    }
    if (self->DefersTo(other))
        return other->ClearanceTo(self, x, y, ox, oy, onThis, onOther);
    return self->Aperture::ClearanceTo(other, ox, oy, x, y, onOther, onThis);
}

SList* Ap_VerticesFromPoints(const GeomPoint* points, int last)
{
    SList* list = Node_NewList();
    for (int i = 0; points && i <= last; ++i)
        Vtx_Append(list, points[i].x, points[i].y, 0);
    return list;
}

SList* Ap_VerticesFromGeom(PEGeom g)
{
    SList* list = Node_NewList();
    cs_POINTREC p;
    for (PEVertex v = g ? Poly_FirstVtx(g) : nullptr; v; v = Poly_NextVtx(v))
        if (Poly_GetVtxLoc(v, &p))
            Vtx_Append(list, p.x, p.y, 0);
    return list;
}

SList* Ap_PolygonItemsFromPoints(const GeomPoint* points, int last)
{
    SList* items = Node_NewList();
    if (last < 0)
        return items;
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    Item_AddPolygon(items, Ap_VerticesFromPoints(points, last), &attr, 0, kPolyPlain);
    return items;
}

void Ap_RotatePoints(GeomPoint* points, int count, double angle)
{
    if (!points || std::fabs(angle) <= kApAngleTolerance)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = Geom_RotateVector(points[i].x, points[i].y, angle);
}

void Ap_RotateMovePoints(GeomPoint* points, int count, double angle, int32_t dx, int32_t dy)
{
    Ap_RotatePoints(points, count, angle);
    for (int i = 0; points && i < count; ++i)
        points[i] = Geom_AddOffset(points[i].x, points[i].y, dx, dy);
}

void Ap_DescribeOneSize(ApParamDesc* table, const char* label, int32_t value, int hasRotation, double rotation)
{
    ApParamDesc_SetCount(table, 1);
    ApParamDesc_SetLabel(table, 0, label);
    ApParamDesc_SetValue(table, 0, value, kApParamLength);
    ApParamDesc_SetHasRotation(table, hasRotation);
    ApParamDesc_SetRotation(table, rotation);
    ApParamDesc_SetHasName(table, 0);
    ApParamDesc_SetName(table, "");
    ApParamDesc_SetHasChoices(table, 0);
    ApParamDesc_SetChoiceCount(table, 0);
    ApParamDesc_SetHasChecks(table, 0);
    ApParamDesc_SetCheckCount(table, 0);
}

bool Ap_DefinitionFits(const Aperture* ap, const ApParamSet* definition, int sizeLabel, int module, char* error,
                       int size)
{
    if (!ap || !definition || definition->baseShape != ap->GetBaseShape() ||
        definition->modifier != ap->GetModifier()) {
        Ap_AppendError(error, size, module, 5);
        return false;
    }
    if (!ApText_Has(definition, sizeLabel)) {
        Ap_SetError(error, size, module, 1);
        return false;
    }
    return true;
}

bool Ap_FinishDefinition(Aperture* ap, int module, char* error, int size)
{
    if (ApBase_RebuildValid(ap, error, size))
        return true;
    Ap_AppendError(error, size, module, 6);
    return false;
}

void Ap_SetError(char* error, int size, int module, int number)
{
    if (error && size > 0)
        Str_CopyN(error, Msg_GetText(module, number), size);
}

void Ap_AppendError(char* error, int size, int module, int number)
{
    if (!error || size <= 0)
        return;
    int used = Str_Length(error);
    if (used < size - 1)
        Str_CopyN(error + used, Msg_GetText(module, number), size - used);
}
