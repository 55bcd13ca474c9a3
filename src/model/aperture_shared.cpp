// The shared bodies of the aperture operations that work on the shape's engine geometry:
// extents, draw lists, outlines, distance and clearance; and the null aperture's small circle.
#include <cmath>
#include <new>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int kTypeNamesModule = 645;
constexpr int kNullLongName = 513; // the second type-name list, type 29

Box boundsOf(PEGeom g)
{
    cs_POINTREC least = {0, 0};
    cs_POINTREC greatest = {0, 0};
    if (!g || !KyvexPE_GetBounds(g, &least, &greatest))
        return Box{0, 0, 0, 0};
    return Box{least.x, greatest.y, greatest.x, least.y};
}

// Items of the geometry with the fill byte, built with the journal off.
SList* itemsOfGeometry(PEGeom g, int32_t fill)
{
    SList* list = Node_NewList();
    DrawAttr attr = {nullptr, -1, fill, 0};
    if (g)
        Model_Services().geomToItemsFine(g, &attr, 1, list);
    return list;
}

void appendArc(SList* list, const cs_POINTREC& s, const cs_POINTREC& e, const cs_POINTREC& c, int32_t r, int32_t cw)
{
    Model_Services().arcToChords(list, GeomPoint{s.x, s.y}, GeomPoint{e.x, e.y}, GeomPoint{c.x, c.y}, r, cw);
}

SList* outlineOfSegments(PEGeom g)
{
    SList* list = Node_NewList();
    PESegScan scan = g ? Poly_StartSegScan(g) : nullptr;
    cs_POINTREC s, e, c;
    int32_t r = 0;
    int32_t cw = 0;
    while (scan) {
        int32_t kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw);
        if (kind == 0)
            break;
        if (kind == 2)
            appendArc(list, s, e, c, r, cw);
        else
            Vtx_Append(list, s.x, s.y, 0);
    }
    if (scan)
        Poly_CloseSegScan(scan);
    return list;
}

SList* outlineOfCorners(const GeomPoint* points, int last)
{
    SList* list = Node_NewList();
    for (int i = 0; i <= last; ++i)
        Vtx_Append(list, points[i].x, points[i].y, 0);
    return list;
}

void setPoint(GeomPoint* out, const cs_POINTREC& p)
{
    if (out)
        *out = GeomPoint{p.x, p.y};
}

} // namespace

Box Aperture::GetExtents() const
{
    if (extents.xmin > extents.xmax)
        extents = boundsOf(GetGeometry());
    return extents;
}

PEGeom Aperture::CopyGeometry() const
{
    PEGeom g = GetGeometry();
    return g ? Poly_Copy(g) : nullptr;
}

SList* Aperture::GetDrawList() const
{
    if (!drawList)
        drawList = itemsOfGeometry(GetGeometry(), kFillFilled);
    return drawList;
}

SList* Aperture::GetOutlineDrawList() const
{
    if (!outlineList)
        outlineList = itemsOfGeometry(GetGeometry(), 0);
    return outlineList;
}

SList* Aperture::GetOutline() const
{
    SList* list;
    if (GetCornerCount() > 0 && GetCornerPoints()) {
        list = outlineOfCorners(GetCornerPoints(), GetCornerCount());
    } else {
        PEGeom g = NewGeometryAt(0, 0);
        list = outlineOfSegments(g);
        Poly_DeleteGeom(g);
        if (list->count > 0)
            Model_Services().closeVertexList(list);
    }
    if (list->count > 0)
        return list;
    Vtx_FreeList(list, 1);
    return nullptr;
}

SList* Aperture::GetOutlineRotated(double angle) const
{
    SList* list = GetOutline();
    if (!list || std::fabs(angle) <= kApAngleTolerance || std::fabs(angle - 360.0) <= kApAngleTolerance)
        return list;
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        GeomPoint p = Geom_RotateVector(v->x, v->y, angle);
        Vtx_SetPoint(v, p.x, p.y);
    }
    return list;
}

// Both measures take the true outlines: chords cut from a shape's curves lie inside them, so a
// gap to a chord is over-stated (a via or a route placed by it comes too near a rounded pad).
int32_t Aperture::DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const
{
    PEGeom moved = Poly_CopyMoved(GetTrueGeometry(), ax, ay);
    if (!moved)
        return kGeomFar;
    cs_POINTREC point = {px, py};
    double d = 0.0;
    int32_t where = Poly_DistToPoint(moved, px, py, &point, &d);
    Poly_DeleteGeom(moved);
    setPoint(nearest, point);
    int32_t distance = Geom_Round(std::fabs(d));
    return where < 0 ? -distance : distance;
}

int32_t Aperture::ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                              GeomPoint* onThis) const
{
    PEGeom theirs = other ? other->GetTrueGeometry() : nullptr;
    PEGeom mine = Poly_CopyMoved(GetTrueGeometry(), x - ox, y - oy);
    if (!theirs || !mine) {
        Poly_DeleteGeom(mine);
        return kGeomFar;
    }
    cs_POINTREC pa = {0, 0};
    cs_POINTREC pb = {0, 0};
    int32_t clearance = Poly_Distance(theirs, mine, &pa, &pb);
    Poly_DeleteGeom(mine);
    setPoint(onOther, cs_POINTREC{pa.x + ox, pa.y + oy});
    setPoint(onThis, cs_POINTREC{pb.x + ox, pb.y + oy});
    return clearance;
}

int32_t ApNull::GetMinSize2() const { return kApNullMinSize2; }

PEGeom ApNull::GetGeometry() const
{
    if (!geometry)
        geometry = Poly_NewCircle(0, 0, kApNullRadius, 1);
    return geometry;
}

PEGeom ApNull::NewGeometryAt(int32_t x, int32_t y) const { return Poly_NewCircle(x, y, kApNullRadius, 1); }

SList* ApNull::GetDrawList() const
{
    if (drawList)
        return drawList;
    drawList = Node_NewList();
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    Item_AddCircle(drawList, 0, 0, kApNullRadius, &attr);
    return drawList;
}

void ApNull::DescribeParameters(ApParamDesc* table) const
{
    ApParamDesc_SetCount(table, 0);
    ApParamDesc_SetHasRotation(table, 0);
    ApParamDesc_SetHasName(table, 0);
    ApParamDesc_SetHasChoices(table, 0);
    ApParamDesc_SetHasChecks(table, 0);
    ApParamDesc_SetChoiceCount(table, 0);
    ApParamDesc_SetChoice(table, 0);
}

bool ApNull::IsEqualTo(const Aperture* other) const { return other && other->GetType() == kApTypeNull; }

Aperture* ApNull::Clone() const
{
    void* block = Mem_TryAlloc(sizeof(ApNull));
    return block ? new (block) ApNull(*this) : nullptr;
}

void ApNull::DefinitionText(char* out, int size, int, int) const
{
    if (out && size > 0)
        out[0] = '\0';
}

int ApNull::ShortName(char* out, int size, int, int) const
{
    if (out && size > 0)
        Str_CopyN(out, "null", size);
    return 1;
}

int ApNull::LongName(char* out, int size, int, int) const
{
    if (out && size > 0)
        Str_CopyN(out, Msg_GetText(kTypeNamesModule, kNullLongName), size);
    return 1;
}

int ApNull::ObjectSize() const { return ApBase_IsSharedNull(this) ? 0 : static_cast<int>(sizeof(ApNull)); }
