// Object hits: filling them from items, placing them by components, placed symbols and step
// images, and the operations on a hit.
#include <cmath>
#include <cstring>
#include <utility>

#include "core/str_text.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/model_services.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "walk/internal/walk_obj_place.h"
#include "paneldata/pnl_data.h"

namespace {

// Rotations closer than this to 0 degrees leave a text's rotation as it is.
constexpr double kAngleTolerance = 1e-6;

// The shown string (text variables expanded, cut to 515 characters), the points and the style.
void fillText(Workspace* w, const Item* item, ObjHit* hit)
{
    const char* shown = Item_TextGetShown(w, item);
    Str_CopyN(hit->text, shown ? shown : "", kObjHitTextSize);
    hit->tsx = item->text.sx;
    hit->tsy = item->text.sy;
    hit->tex = item->text.ex;
    hit->tey = item->text.ey;
    hit->style = item->text.style ? *item->text.style : TextStyle_Default();
    // The style is a copy by value, so its list links are cut; otherwise the hit would still point
    // at the neighbours of the item's own style.
    hit->style.prev = hit->style.next = nullptr;
}

// Switches on hit->kind, so the kind must be set first. Only the fields of that kind are written;
// in a reused hit the others keep earlier values and must not be read.
void fillKindFields(Workspace* w, const Item* item, ObjHit* hit)
{
    switch (hit->kind) {
    case kItemLine:
        hit->vertexCount = Vtx_ListCount(item->line.vertices);
        break;
    case kItemRect:
        hit->rect = item->rect.rect;
        break;
    case kItemCircle:
        hit->cx = item->circle.cx;
        hit->cy = item->circle.cy;
        hit->radius = item->circle.radius;
        break;
    case kItemArc:
        hit->cx = item->arc.cx;
        hit->cy = item->arc.cy;
        hit->radius = item->arc.radius;
        hit->sx = item->arc.sx;
        hit->sy = item->arc.sy;
        hit->ex = item->arc.ex;
        hit->ey = item->arc.ey;
        break;
    case kItemText:
        fillText(w, item, hit);
        break;
    case kItemPolygon:
        hit->polyType = static_cast<uint8_t>(item->poly.polyType);
        hit->polyFlags = item->poly.flags;
        hit->polyOption = item->poly.option;
        hit->vertexCount = Vtx_ListCount(item->poly.outline);
        break;
    default:
        break;
    }
}

// The placed corners can change order: a quarter turn about 0,0 takes the box 0,0 to 10,4 to the
// corners 0,0 and -4,10. Geom_MakeBox therefore builds the box anew from both points.
template <class Place>
Box placedBox(const Box& box, Place place)
{
    GeomPoint a{box.xmin, box.ymin};
    GeomPoint b{box.xmax, box.ymax};
    place(&a);
    place(&b);
    return Geom_MakeBox(a, b);
}

// Brings a text rotation into [0, 360]: exactly 360 stays 360.
double textRange(double r)
{
    // A rotation read from a damaged file may be huge or infinite; stepping by 360 would never end.
    if (!std::isfinite(r))
        return 0.0;
    // Cuts large values down in one go, so the loops below run at most twice. 725 becomes 5 here,
    // while 720 is not above the limit and is stepped down to 360.
    if (std::fabs(r) > 720.0)
        r = std::fmod(r, 360.0);
    while (r < 0.0)
        r += 360.0;
    // The strict comparison is what keeps 360 from turning into 0.
    while (r > 360.0)
        r -= 360.0;
    return r;
}

// Expects the text's start and end to be placed already. With mirror 1, a placement of 90 and a
// text at 30 degrees, the text turns to -30, the angle grows to 270, and the result is 240.
void placeTextStyle(ObjHit* hit, double rotation, int32_t mirror)
{
    double a = XfPoint_NormalizeAngle(rotation);
    TextStyle& s = hit->style;
    if (mirror != 0) {
        // The flag is toggled, not set, so a text that is already mirrored reads normally again.
        // Mirror value 3 leaves it alone but still goes through the steps below.
        if (mirror != 3)
            s.flags ^= kTextMirrored;
        // A text fitted between two points gets its ends exchanged and keeps the sign of its
        // rotation; other texts are turned the opposite way instead.
        if (s.justification & kTextJustFit) {
            std::swap(hit->tsx, hit->tex);
            std::swap(hit->tsy, hit->tey);
        } else {
            s.rotation = -s.rotation;
            if (mirror == 1)
                a += 180.0;
        }
    }
    if (std::fabs(a) > kAngleTolerance)
        s.rotation += a;
    // Runs even when no angle was added, because the negation above or the stored value may lie
    // outside the range.
    s.rotation = textRange(s.rotation);
}

// Start and end placed (exchanged by a mirrored placement, so the arc keeps running
// counter-clockwise), then the centre.
template <class Place>
void placeArc(ObjHit* hit, Place place, int32_t mirror)
{
    GeomPoint a{hit->sx, hit->sy};
    GeomPoint b{hit->ex, hit->ey};
    place(&a);
    place(&b);
    if (mirror != 0)
        std::swap(a, b);
    hit->sx = a.x;
    hit->sy = a.y;
    hit->ex = b.x;
    hit->ey = b.y;
    GeomPoint c{hit->cx, hit->cy};
    place(&c);
    hit->cx = c.x;
    hit->cy = c.y;
}

// Shared by component and symbol placement, which differ only in the point transform, rotation and
// mirror passed in. Lines and polygons fall to the default: only their box is placed here, and
// their vertices go through Walk_PlaceObjPoint.
template <class Place>
void placeHit(ObjHit* hit, Place place, double rotation, int32_t mirror)
{
    hit->box = placedBox(hit->box, place);
    GeomPoint a, b;
    switch (hit->kind) {
    case kItemRect:
        hit->rect = placedBox(hit->rect, place);
        break;
    case kItemCircle:
        a = GeomPoint{hit->cx, hit->cy};
        place(&a);
        hit->cx = a.x;
        hit->cy = a.y;
        break;
    case kItemArc:
        placeArc(hit, place, mirror);
        break;
    case kItemText:
        a = GeomPoint{hit->tsx, hit->tsy};
        b = GeomPoint{hit->tex, hit->tey};
        place(&a);
        place(&b);
        hit->tsx = a.x;
        hit->tsy = a.y;
        hit->tex = b.x;
        hit->tey = b.y;
        placeTextStyle(hit, rotation, mirror);
        break;
    default:
        break;
    }
}

void mapPoint(Workspace* w, const PanelImage* image, int32_t* x, int32_t* y)
{
    GeomPoint p{*x, *y};
    Pnl_ImageMapPoint(w, image, &p);
    *x = p.x;
    *y = p.y;
}

} // namespace

// Coordinates are copied as the item stores them, so exactly one component or symbol placement may
// follow, and then at most one by image.
void Walk_FillHit(Workspace* w, const Item* item, ObjHit* hit)
{
    hit->aperture = item->aperture;
    hit->fill = item->fill;
    hit->width = item->width;
    hit->kind = static_cast<uint8_t>(item->kind & kItemKindMask);
    hit->box = item->box;
    hit->id = item->id;
    fillKindFields(w, item, hit);
}

void Walk_PlaceHitByComp(const PlacedComp* c, ObjHit* hit)
{
    placeHit(hit, [c](GeomPoint* p) { XfPoint_ComponentPointToWorld(c, p); }, c->rotation, c->mirror);
}

// Symbols are placed with mirror 0, so their arcs keep start and end, and their texts are only
// turned.
void Walk_PlaceHitBySymbol(const SymbolInst* inst, ObjHit* hit)
{
    placeHit(hit, [inst](GeomPoint* p) { PnlData_SymbolPointToWorld(inst, p); }, inst->rotation, 0);
}

// Must come after any component placement, since the image transform works on board coordinates.
void Walk_PlaceHitByImage(Workspace* w, const PanelImage* image, ObjHit* hit)
{
    Pnl_ImageMapBox(w, image, &hit->box);
    switch (hit->kind) {
    case kItemRect:
        Pnl_ImageMapBox(w, image, &hit->rect);
        break;
    case kItemCircle:
        mapPoint(w, image, &hit->cx, &hit->cy);
        break;
    case kItemArc:
        mapPoint(w, image, &hit->cx, &hit->cy);
        mapPoint(w, image, &hit->sx, &hit->sy);
        mapPoint(w, image, &hit->ex, &hit->ey);
        break;
    case kItemText:
        mapPoint(w, image, &hit->tsx, &hit->tsy);
        mapPoint(w, image, &hit->tex, &hit->tey);
        break;
    default:
        break;
    }
}

// Has to apply the same transforms in the same order as the hit itself got, or vertices would not
// match their box. The numbers 3 and 4 are kSymbols and kComps of ObjState in walk_obj.cpp and
// must change together with them. Symbols return early because they lie on the panel and are not
// repeated; a component point is brought to the board first and then into the image.
void Walk_PlaceObjPoint(Workspace* w, const ObjWalk* k, GeomPoint* point)
{
    if (k->state == 3) {
        PnlData_SymbolPointToWorld(k->symbol, point);
        return;
    }
    if (k->state == 4)
        XfPoint_ComponentPointToWorld(k->comp, point);
    if (k->image)
        Pnl_ImageMapPoint(w, k->image, point);
}

int Walk_HitKind(const ObjHit* hit) { return hit ? hit->kind : 0; }

int32_t Walk_HitWidth(Workspace* w, const ObjHit* hit)
{
    if (!hit)
        return 0;
    // Zero is a real width and is returned as such; only a negative one refers to the aperture.
    if (hit->width >= 0)
        return hit->width;
    return Model_Services().apertureMinSize(w, hit->aperture);
}

// Works on a copy of the box, so the hit is unchanged; with a null hit, out is returned untouched.
// Half the width is an integer division: a width of 5 grows each side by 2. A width of 0 leaves
// the box as it is.
Box* Walk_HitExtentsWithAperture(Box* out, Workspace* w, const ObjHit* hit)
{
    if (!out || !hit)
        return out;
    *out = hit->box;
    if (hit->width < 0)
        Item_AddApertureExtentsAt(w, hit->aperture, out);
    else if (hit->width > 0)
        Geom_InflateBox(out, hit->width / 2, hit->width / 2);
    return out;
}
