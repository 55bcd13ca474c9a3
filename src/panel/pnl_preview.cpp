// The panel dialogs' schematic picture.
#include "panel/pnl_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/item.h"
#include "model/vertex.h"
#include "panel/pnl_label.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_vent_preview.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

namespace {

constexpr GdiColor kButtonFace = Gdi_Rgb(240, 240, 240);
constexpr GdiColor kButtonText = kGdiBlack;
// The longest side that is still drawn centred; if either side is longer, both centring offsets
// are dropped.
constexpr int32_t kCentredSide = 714999999;

} // namespace

// Paints the control's background at once, but leaves the object unmapped. Until one of the
// mapping methods accepts a size, the drawing methods return without drawing.
PanelPreview::PanelPreview(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
    : dc_(dc), left_(left), top_(top), right_(right), bottom_(bottom), fg_(kButtonText), bg_(kButtonFace)
{
    if (!dc_)
        return;
    GdiBrush* brush = Gdi_CreateSolidBrush(bg_);
    GdiPen* oldPen = Gdi_SelectPen(dc_, Gdi_GetStockPen(kGdiNullPen));
    GdiBrush* oldBrush = Gdi_SelectBrush(dc_, brush);
    // The null pen draws no border, so the rectangle is grown by a pixel on each side to cover the
    // control's edges.
    Gdi_Rectangle(dc_, left - 1, top - 1, right + 1, bottom + 1);
    // The old brush and pen go back before the delete, because GDI objects must not be deleted
    // while selected into a device context.
    Gdi_SelectBrush(dc_, oldBrush);
    Gdi_SelectPen(dc_, oldPen);
    Gdi_DeleteBrush(brush);
}

// A width or height of zero or less changes nothing, so a preview not mapped before stays
// unmapped.
void PanelPreview::SetPanelMapping(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    fg_ = kGdiWhite, bg_ = kGdiBlack, mapped_ = true;
    // Halves are rounded up, so 101 units give 51. The same values serve as centring offsets and
    // as the half extents the scale is worked out from.
    const int32_t hx = (width / kUnit + 1) / 2, hy = (height / kUnit + 1) / 2;
    offX_ = hx, offY_ = hy;
    if (width > kCentredSide || height > kCentredSide)
        offX_ = offY_ = 0;
    // Isotropic: the half extents fit the half control, the tighter axis decides.
    const double halfW = (right_ - left_) / 2.0, halfH = (bottom_ - top_) / 2.0;
    // For a control of 200 by 100 pixels and half extents of 50 and 50, the axes allow 2 and 1, so
    // the scale is 1. The lower limit of 1 avoids a division by zero for panels smaller than a
    // unit.
    scale_ = std::min(halfW / std::max(hx, 1), halfH / std::max(hy, 1));
    // Written as a negated comparison so that a NaN is caught along with the zero or negative
    // scale of an empty control.
    if (!(scale_ > 0.0))
        scale_ = 1.0;
    // Two device pixels expressed in logical units, at least 1; a scale of 0.1 gives 20. DrawBox
    // treats anything narrower as thin.
    pix_ = std::max<int32_t>(1, static_cast<int32_t>(std::lround(2.0 / scale_)));
}

// Logical 0 lies in the middle of the control for a panel and at its left edge for a pattern.
int32_t PanelPreview::DeviceX(int32_t lx) const
{
    const double origin = pattern_ ? left_ : (left_ + right_) / 2.0;
    return static_cast<int32_t>(std::lround(origin + lx * scale_));
}

// Logical y grows upwards and device y downwards, hence the subtraction. A pattern starts from the
// bottom edge.
int32_t PanelPreview::DeviceY(int32_t ly) const
{
    const double origin = pattern_ ? bottom_ : (top_ + bottom_) / 2.0;
    return static_cast<int32_t>(std::lround(origin - ly * scale_));
}

// Unlike the panel mapping, this one starts from a corner, so it fits whole extents to the whole
// control. It also turns on filling, which DrawItems uses for rectangles and circles.
void PanelPreview::SetPatternMapping(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    mapped_ = filled_ = pattern_ = true;
    fg_ = kGdiWhite, bg_ = kGdiBlack;
    extX_ = width / kUnit, extY_ = height / kUnit;
    offX_ = offY_ = 0;
    const double w = right_ - left_, h = bottom_ - top_;
    scale_ = std::min(w / std::max(extX_, 1), h / std::max(extY_, 1));
    if (!(scale_ > 0.0))
        scale_ = 1.0;
    pix_ = std::max<int32_t>(1, static_cast<int32_t>(std::lround(2.0 / scale_)));
}

// Draws lines, rectangles and circles in list order and passes over other kinds of item.
void PanelPreview::DrawItems(const SList* items)
{
    if (!dc_ || !mapped_)
        return;
    for (const Item* it = Item_First(items); it; it = it->next) {
        switch (Item_GetKind(it)) {
        case kItemLine: {
            const Vertex* v = Vtx_First(it->line.vertices);
            if (!v)
                break;
            // The width is scaled to pixels and may round to 0, which GDI draws as a line one
            // pixel wide.
            const int32_t width = std::max<int32_t>(0, static_cast<int32_t>(std::lround(it->width / double(kUnit) * scale_)));
            GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, width, fg_);
            GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
            Gdi_MoveTo(dc_, DeviceX(LogicalX(v->x)), DeviceY(LogicalY(v->y)), nullptr);
            for (v = Vtx_Next(v); v; v = Vtx_Next(v))
                Gdi_LineTo(dc_, DeviceX(LogicalX(v->x)), DeviceY(LogicalY(v->y)));
            Gdi_SelectPen(dc_, oldPen);
            Gdi_DeletePen(pen);
            break;
        }
        case kItemRect: {
            const Box& r = it->rect.rect;
            // The larger y is passed as the top, because DrawBox takes logical coordinates, in
            // which y grows upwards.
            DrawBox(LogicalX(r.xmin), LogicalY(r.ymax), LogicalX(r.xmax), LogicalY(r.ymin), filled_);
            break;
        }
        case kItemCircle: {
            const int32_t x = DeviceX(LogicalX(it->circle.cx)), y = DeviceY(LogicalY(it->circle.cy));
            const int32_t radius = it->circle.radius / kUnit;
            // At least one pixel, so that a tiny circle does not vanish.
            const int32_t r = std::max<int32_t>(1, static_cast<int32_t>(std::lround(radius * scale_)));
            GdiPen* pen = nullptr;
            GdiBrush* brush = nullptr;
            // Small means at most an eighth of the tile's shorter side: in a tile of 800 units, a
            // radius up to 100. Circles that are larger, or not filled, are drawn as ellipses.
            if (filled_ && radius <= std::min(extX_, extY_) / 8) {
                // A small dot: a point drawn with a pen as wide as the dot.
                pen = Gdi_CreatePen(kGdiPsSolid, std::max<int32_t>(2, 2 * r), fg_);
                GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
                Gdi_MoveTo(dc_, x, y, nullptr);
                Gdi_LineTo(dc_, x, y);
                Gdi_SelectPen(dc_, oldPen);
            } else {
                pen = Gdi_CreatePen(kGdiPsSolid, 0, fg_);
                brush = filled_ ? Gdi_CreateSolidBrush(fg_) : nullptr;
                GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
                // Without the null brush, an outline-only circle would be filled with whatever
                // brush the context holds.
                GdiBrush* oldBrush = Gdi_SelectBrush(dc_, brush ? brush : Gdi_GetStockBrush(kGdiNullBrush));
                Gdi_Ellipse(dc_, x - r, y - r, x + r, y + r);
                Gdi_SelectBrush(dc_, oldBrush);
                Gdi_SelectPen(dc_, oldPen);
            }
            Gdi_DeletePen(pen);
            if (brush)
                Gdi_DeleteBrush(brush);
            break;
        }
        default: break;
        }
    }
}

namespace {

// Takes over the tile and frees it even when there is nothing to draw. The mapping is set first,
// as the drawing calls need it, and the frame precedes the items because it paints over its whole
// area.
void drawTile(PanelPreview* preview, SList* tile, const Box& box)
{
    // The longer side is used for both axes, so a pattern that is not square keeps its
    // proportions.
    const int32_t side = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    if (tile && side > 0) {
        preview->SetPatternMapping(side, side);
        preview->DrawFrame(0, side / PanelPreview::kUnit, side / PanelPreview::kUnit, 0);
        preview->DrawItems(tile);
    }
    if (tile)
        Item_FreeList(tile);
}

} // namespace

void PanelPreview::DrawDotPattern(const VentPattern* pattern)
{
    Box box{};
    SList* tile = PnlVent_DotPreview(pattern, &box);
    drawTile(this, tile, box);
}

void PanelPreview::DrawHatchPattern(const VentPattern* pattern)
{
    Box box{};
    SList* tile = PnlVent_HatchPreview(pattern, &box);
    drawTile(this, tile, box);
}

// Fills its inside with the background colour, so it has to be drawn before whatever belongs
// within it.
void PanelPreview::DrawFrame(int32_t l, int32_t t, int32_t r, int32_t b)
{
    if (!dc_ || !mapped_)
        return;
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 0, fg_);
    GdiBrush* brush = Gdi_CreateSolidBrush(bg_);
    GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc_, brush);
    if (l == r && t == b) {
        Gdi_MoveTo(dc_, DeviceX(l), DeviceY(t), nullptr);
        Gdi_LineTo(dc_, DeviceX(l), DeviceY(t));
    } else {
        // GDI leaves out a rectangle's right and bottom edges; the added pixel brings them in.
        Gdi_Rectangle(dc_, DeviceX(l), DeviceY(t), DeviceX(r) + 1, DeviceY(b) + 1);
    }
    Gdi_SelectBrush(dc_, oldBrush);
    Gdi_SelectPen(dc_, oldPen);
    Gdi_DeleteBrush(brush);
    Gdi_DeletePen(pen);
}

void PanelPreview::DrawBox(int32_t l, int32_t t, int32_t r, int32_t b, bool solid)
{
    if (!dc_ || !mapped_)
        return;
    // Widened to 64 bits because the difference of two 32-bit coordinates can overflow. With pix_
    // at 20, a box of 5 by 5 becomes a single pixel at its centre, and one of 5 by 300 becomes a
    // line.
    const bool thinX = std::abs(int64_t{r} - l) < pix_, thinY = std::abs(int64_t{t} - b) < pix_;
    if (thinX && thinY) {
        Gdi_SetPixel(dc_, DeviceX(static_cast<int32_t>((int64_t{l} + r) / 2)),
                     DeviceY(static_cast<int32_t>((int64_t{t} + b) / 2)), fg_);
        return;
    }
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 0, fg_);
    GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
    if (thinX || thinY) {
        Gdi_MoveTo(dc_, DeviceX(l), DeviceY(t), nullptr);
        Gdi_LineTo(dc_, DeviceX(r), DeviceY(b));
    } else {
        GdiBrush* brush = solid ? Gdi_CreateSolidBrush(fg_) : nullptr;
        // The null brush keeps what is already drawn inside an outline-only box visible.
        GdiBrush* oldBrush = Gdi_SelectBrush(dc_, brush ? brush : Gdi_GetStockBrush(kGdiNullBrush));
        Gdi_Rectangle(dc_, DeviceX(l), DeviceY(t), DeviceX(r) + 1, DeviceY(b) + 1);
        Gdi_SelectBrush(dc_, oldBrush);
        if (brush)
            Gdi_DeleteBrush(brush);
    }
    Gdi_SelectPen(dc_, oldPen);
    Gdi_DeletePen(pen);
}

// Sets the mapping that the usable area, the images and the symbol boxes depend on, so it comes
// before them; its frame would also paint over them.
void PanelPreview::DrawPanel(const PanelSettings& s)
{
    SetPanelMapping(s.width, s.height);
    if (!mapped_)
        return;
    const Box o = s.Outline();
    DrawFrame(LogicalX(o.xmin), LogicalY(o.ymax), LogicalX(o.xmax), LogicalY(o.ymin));
}

void PanelPreview::DrawUsableArea(const PanelSettings& s)
{
    if (!mapped_)
        return;
    const Box u = s.UsableArea();
    DrawBox(LogicalX(u.xmin), LogicalY(u.ymax), LogicalX(u.xmax), LogicalY(u.ymin), false);
}

void PanelPreview::DrawImages(Workspace* w, const PanelImage* first)
{
    if (!mapped_ || !dc_)
        return;
    // Each image's label placed on the panel: its outline line; the id text is left to the view.
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 0, fg_);
    GdiPen* oldPen = Gdi_SelectPen(dc_, pen);
    for (const PanelImage* i = first; i; i = i->next) {
        // The list is built anew for each image and belongs to this loop, which frees it after
        // drawing the lines.
        SList* label = PnlOps_ImageDisplayList(w, i);
        for (const Item* it = Item_First(label); it; it = it->next) {
            if (Item_GetKind(it) != kItemLine)
                continue;
            const Vertex* v = Vtx_First(it->line.vertices);
            if (!v)
                continue;
            Gdi_MoveTo(dc_, DeviceX(LogicalX(v->x)), DeviceY(LogicalY(v->y)), nullptr);
            for (v = Vtx_Next(v); v; v = Vtx_Next(v))
                Gdi_LineTo(dc_, DeviceX(LogicalX(v->x)), DeviceY(LogicalY(v->y)));
        }
        Item_FreeList(label);
    }
    // One pen serves all the images, so it is deselected and deleted only after the last of them.
    Gdi_SelectPen(dc_, oldPen);
    Gdi_DeletePen(pen);
}

void PanelPreview::DrawSymbolBoxes(Workspace* w, const PanelSettings& s, const PanelSymbolList& placements)
{
    if (!mapped_)
        return;
    // All placements are resolved against the same panel outline, so it is worked out once before
    // the loop.
    const Box outline = s.Outline();
    for (const PanelSymbolPlacement* p = placements.first; p; p = p->next) {
        const Box b = PnlOps_PlacementPlacedBox(w, p, outline);
        DrawBox(LogicalX(b.xmin), LogicalY(b.ymax), LogicalX(b.xmax), LogicalY(b.ymin), false);
    }
}
