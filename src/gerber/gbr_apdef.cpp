// RS-274-X aperture definitions (AD): the standard shapes C, R, O and P become table apertures
// made by the aperture factory by type, or custom apertures (dark and clear items) when they have
// a hole; any other name is an aperture macro, handed to the macro reader's hook.
//
// Sizes are file units (inch or mm by slot 0) converted to internal units with rounding half away
// from zero. Rectangles, obrounds and polygon vertices go through the interpreter transform with
// the origin at 0 (scale, rotation, mirror, axis swap); circle diameters and polygon holes do not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/plot_interp.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

constexpr double kTiny = 0.000001;

struct Def {
    Workspace* w;
    int32_t index;
    int32_t number;
    const PlotState* plot; // the transform that shapes go through
};

int32_t len(const Def& d, double v) { return Gbr_FileLength(d.w, v); }

void dcodeText(const Def& d, char* out, size_t size) { std::snprintf(out, size, "D%d", d.number); }

// Puts a new aperture of the type with the sizes at the table index; a type whose class is not
// there yet is reported and the D-code stays undefined.
void putAperture(const Def& d, int type, int32_t sx, int32_t sy)
{
    // A size at the edge of the design's range is one the conversion clamped (a large unit or a
    // wrong number): no aperture of the design may have it, so the D-code stays undefined rather
    // than holding an aperture the design file would refuse when it is opened again.
    if (sx < 0 || sy < 0 || sx >= kGeomLimit || sy >= kGeomLimit) {
        char name[16];
        dcodeText(d, name, sizeof name);
        Gbr_Notice(d.w, kGbrOwnModule, 44, name);
        return;
    }
    Aperture* ap = Ap_NewOfType(type);
    if (!ap) {
        char name[16];
        dcodeText(d, name, sizeof name);
        Gbr_Notice(d.w, kGbrOwnModule, 2, name);
        return;
    }
    Ap_SetSizeX(ap, sx);
    if (auto* donut = dynamic_cast<ApDonut*>(ap))
        donut->SetInner(sy); // the second size of a donut is its hole
    else if (type != kApTypeRound && type != kApTypeSquare && type != kApTypeOctagon)
        Ap_SetSizeY(ap, sy);
    // A shape of no size (a square or rectangle of 0) is no aperture of the design, which would
    // refuse it on the next open; it images what a round aperture of size 0 does, and becomes one.
    if (!Ap_Validate(ap) && std::max(sx, sy) == 0 && type != kApTypeRound) {
        Ap_Delete(ap);
        putAperture(d, kApTypeRound, 0, 0);
        return;
    }
    if (!Ap_Validate(ap)) {
        char name[16];
        dcodeText(d, name, sizeof name);
        Gbr_Notice(d.w, kGbrOwnModule, 44, name);
        Ap_Delete(ap);
        return;
    }
    if (Dcode_PutAt(Dcode_TableOf(d.w), d.index, &ap) != 1)
        Ap_Delete(ap);
}

// Width and height through the transform, about the origin.
void transformBox(const Def& d, int32_t* width, int32_t* height)
{
    GeomPoint a{-*width / 2, -*height / 2};
    GeomPoint b{*width - *width / 2, *height - *height / 2};
    Plot_TransformPoint(d.plot, &a);
    Plot_TransformPoint(d.plot, &b);
    *width = std::abs(b.x - a.x);
    *height = std::abs(b.y - a.y);
}

DrawAttr itemAttr(bool clear) { return DrawAttr{nullptr, -1, clear ? (kFillFilled | kFillClear) : kFillFilled, 0}; }

void addCircle(SList* items, int32_t x, int32_t y, int32_t r, bool clear)
{
    DrawAttr a = itemAttr(clear);
    if (Item* it = Item_NewCircle(x, y, r, &a))
        Item_Append(items, it);
}

void addRect(SList* items, int32_t cx, int32_t cy, int32_t w, int32_t h, bool clear)
{
    DrawAttr a = itemAttr(clear);
    Box b{cx - w / 2, cy + h - h / 2, cx + w - w / 2, cy - h / 2};
    if (Item* it = Item_NewPolygon(Vtx_ListFromBox(b), &a, 1, kPolyPlain))
        Item_Append(items, it);
}

// Round hole (hy 0) or rectangular hole through the transform.
void addHole(const Def& d, SList* items, int32_t hx, int32_t hy)
{
    if (hy <= 0) {
        addCircle(items, 0, 0, hx / 2, true);
        return;
    }
    transformBox(d, &hx, &hy);
    addRect(items, 0, 0, hx, hy, true);
}

void putCustom(const Def& d, SList* items) { Gbr_PutCustomAperture(d.w, d.index, d.number, items); }

void defineCircle(const Def& d, const GbrApertureStatement& m)
{
    int32_t dia = len(d, m.mods[0]);
    if (m.modCount < 2) {
        putAperture(d, kApTypeRound, dia, dia);
        return;
    }
    int32_t hx = len(d, m.mods[1]);
    if (m.modCount == 2 && hx < dia) {
        putAperture(d, kApTypeDonut, dia, hx);
        return;
    }
    // A hole must lie inside the aperture. One as large as the circle or larger takes all of it:
    // the aperture is the circle with a clear circle of its own size, and images nothing.
    if (m.modCount == 2) {
        char name[16];
        dcodeText(d, name, sizeof name);
        Gbr_Notice(d.w, 442, hx == dia ? 3 : 5, name);
        hx = dia;
    }
    SList* items = Node_NewList();
    addCircle(items, 0, 0, dia / 2, false);
    addHole(d, items, hx, m.modCount > 2 ? len(d, m.mods[2]) : 0);
    putCustom(d, items);
}

void defineRectLike(const Def& d, const GbrApertureStatement& m, char shape)
{
    int32_t w = len(d, m.mods[0]);
    int32_t h = m.modCount > 1 ? len(d, m.mods[1]) : (shape == 'O' ? w : 0);
    transformBox(d, &w, &h);
    if (m.modCount <= 2 || (shape == 'O' && (w == 0 || h == 0))) {
        if (shape == 'O')
            putAperture(d, m.modCount < 2 ? kApTypeRound : kApTypeOblong, w, h);
        else
            putAperture(d, w == h ? kApTypeSquare : kApTypeRectangle, w, h);
        return;
    }
    SList* items = Node_NewList();
    if (shape == 'R') {
        addRect(items, 0, 0, w, h, false);
    } else if (h < w) {
        addRect(items, 0, 0, w - h, h, false);
        addCircle(items, (w - h) / 2, 0, h / 2, false);
        addCircle(items, -(w - h) / 2, 0, h / 2, false);
    } else {
        addRect(items, 0, 0, w, h - w, false);
        addCircle(items, 0, (h - w) / 2, w / 2, false);
        addCircle(items, 0, -(h - w) / 2, w / 2, false);
    }
    addHole(d, items, len(d, m.mods[2]), m.modCount > 3 ? len(d, m.mods[3]) : 0);
    putCustom(d, items);
}

bool newOctagonPref()
{
    char value[16] = "New"; // also the answer without a settings file
    Pref_ReadString("Preferences", "Octagon", "New", value, static_cast<int>(sizeof value));
    return (value[0] | 0x20) == 'n' && (value[1] | 0x20) == 'e' && (value[2] | 0x20) == 'w' && !value[3];
}

// The octagon size of a precision the file unit can write: three decimals of the unit.
int32_t octagonSize(const Def& d, double diameter)
{
    double across = std::round(diameter * 0.923879 * 1000.0) / 1000.0;
    return len(d, across);
}

// The n corners of a regular polygon of the diameter, the first at the rotation, and the first
// again to close it, each through the transform.
SList* polygonOutline(const Def& d, double dia, int n, double rot)
{
    SList* outline = Node_NewList();
    const double r = len(d, dia) / 2.0;
    for (int k = 0; k <= n; ++k) {
        double a = (rot + 360.0 * k / n) * kGeomDegToRad;
        GeomPoint p{Geom_Round(r * std::cos(a)), Geom_Round(r * std::sin(a))};
        Plot_TransformPoint(d.plot, &p);
        Vtx_Append(outline, p.x, p.y, 0);
    }
    return outline;
}

// A polygon's hole, not transformed: round, or a clear square-ended line hx long and hy wide.
void addPolygonHole(SList* items, int32_t hx, int32_t hy)
{
    if (hy <= 0) {
        addCircle(items, 0, 0, hx / 2, true);
        return;
    }
    DrawAttr clear = itemAttr(true);
    clear.fill = kFillClear;
    clear.width = hy;
    SList* v = Node_NewList();
    Vtx_Append(v, -hx / 2, 0, 0);
    Vtx_Append(v, hx / 2, 0, 0);
    if (Item* it = Item_NewLine(v, &clear))
        Item_Append(items, it);
}

void definePolygon(const Def& d, const GbrApertureStatement& m)
{
    const double dia = m.mods[0];
    if (m.modCount < 2) {
        putAperture(d, kApTypeRound, len(d, dia), len(d, dia));
        return;
    }
    // The vertex count as the statement gives it, whatever its size: converted only when it lies
    // in the range that is tested below.
    const double count = m.mods[1];
    const int n = count >= 3.0 && count <= 1000.0 ? static_cast<int>(count) : 0;
    const double rot = m.modCount > 2 ? m.mods[2] : 0.0;
    if (n == 8 && m.modCount <= 3) {
        if (newOctagonPref() && std::fabs(rot - 22.5) <= 0.0000235) {
            int32_t s = octagonSize(d, dia);
            putAperture(d, kApTypeOctagon, s, s);
            return;
        }
        if (!newOctagonPref() && std::fabs(rot) <= kTiny) {
            putAperture(d, kApTypeOctagon, len(d, dia), len(d, dia));
            return;
        }
    }
    if (n < 3 || n > 1000)
        return; // not a polygon; nothing is defined
    SList* items = Node_NewList();
    DrawAttr dark = itemAttr(false);
    if (Item* it = Item_NewPolygon(polygonOutline(d, dia, n, rot), &dark, 1, kPolyPlain))
        Item_Append(items, it);
    if (m.modCount > 3)
        addPolygonHole(items, len(d, m.mods[3]), m.modCount > 4 ? len(d, m.mods[4]) : 0);
    putCustom(d, items);
}

void defineStandard(const Def& d, const GbrApertureStatement& m)
{
    if (m.modCount <= 0)
        return; // negative or missing first value: nothing is defined
    switch (m.shape) {
    case 'C': defineCircle(d, m); break;
    case 'R':
    case 'O': defineRectLike(d, m, m.shape); break;
    case 'P': definePolygon(d, m); break;
    default: break;
    }
}

} // namespace

int Gbr_DefineCustomAperture(Workspace* w, int32_t index, const char* name, SList* items, const Box* areaBox)
{
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    Aperture* ap = list ? Ap_NewOfType(kApTypeCustom) : nullptr;
    if (!ap)
        return 0;
    Box extents = kGeomEmptyBox;
    for (const Item* it = Item_First(items); it; it = it->next)
        Geom_BoxUnion(&extents, &it->box);
    CapDef* made = Obj_NewCapDef(name);
    const auto madeAt = reinterpret_cast<uintptr_t>(made);
    Item_SpliceList(items, made->items);
    Node_FreeListHeader(items);
    CapDef* def = Obj_AddCapDefUnique(w, list, made);
    // An equivalent definition taken instead need not hold the very items the box is of.
    if (areaBox && reinterpret_cast<uintptr_t>(def) == madeAt)
        static_cast<ApCustom*>(ap)->SetCustomDefOfArea(def, *areaBox);
    else
        ap->SetCustomDef(def);
    // Drawings that span more than the 32-bit range (a macro's parts at both ends of it) take
    // the largest size.
    if (extents.xmin <= extents.xmax) {
        ap->SetSizeX(Geom_Narrow(int64_t{extents.xmax} - extents.xmin));
        ap->SetSizeY(Geom_Narrow(int64_t{extents.ymax} - extents.ymin));
    }
    if (Dcode_PutAt(Dcode_TableOf(w), index, &ap) != 1)
        Ap_Delete(ap);
    return 1;
}

int Gbr_PutCustomAperture(Workspace* w, int32_t index, int32_t number, SList* items, const Box* areaBox)
{
    char name[16];
    std::snprintf(name, sizeof name, "D%d", number);
    if (Gbr_Services().customAperture(w, index, name, items, areaBox))
        return 1;
    Gbr_Notice(w, kGbrOwnModule, 2, name);
    Item_FreeAll(items);
    Node_FreeListHeader(items);
    return 0;
}

int Gbr_ParamAD(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    GbrApertureStatement ad;
    if (!Gbr_DecodeApertureStatement(c.p, c.reader, &ad))
        return 0;
    DcodeTable* table = Dcode_TableOf(w);
    if (!table || !Dcode_IsValidDcode(table, ad.dcode))
        return kGbrReadBadDcode;
    if (!ad.name[0])
        return 0;
    PlotState* ps = &ctx->run->plot;
    // The definition goes in under the file's own index: while the table remaps, PutAt finds the
    // entry the index stands for in this design (a redefinition of the file's D-code included).
    const int32_t fileIndex = ApBase_DcodeNumberToIndex(ad.dcode);
    Def d{w, fileIndex, ad.dcode, ps};
    int32_t ox, oy;
    Plot_GetOrigin(ps, &ox, &oy);
    Plot_SetOrigin(ps, 0, 0, 1);
    if (ad.shape)
        defineStandard(d, ad);
    else
        Gbr_DefineFromReadMacro(w, ad.dcode, ad.name, ad.modifiers, ctx);
    Plot_SetOrigin(ps, ox, oy, 1);
    Plot_SetNonConductorDcode(ps, ad.dcode, ctx->nonConductorFunction != 0);
    return Gbr_CheckTableRoom(w, ad.dcode);
}

int Gbr_CheckTableRoom(Workspace* w, int32_t number)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!Dcode_IsRemapping(table) || Dcode_MapIndex(table, ApBase_DcodeNumberToIndex(number)) >= 0)
        return 0;
    char name[16];
    std::snprintf(name, sizeof name, "D%d", number);
    Gbr_Notice(w, kGbrOwnModule, 46, name);
    return kGbrReadBadDcode;
}
