// The Print dialog's page preview.
#include "reports/internal/prt_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "reports/prt_paper.h"
#include "reports/prt_plot_list.h"

namespace {

// Draws a small picture of the paper with the selected plots as numbered outlines, and converts
// between its pixels and database units. Prt_PreviewLayout comes first, because the other calls
// read the factor and the printable rectangle it stores. Prt_PreviewEntryRect then gives the one
// pixel rectangle that painting, centring, the inside test and the sheet count share. Fitting and
// centring write into the entry; fitting goes first when both are wanted, as centring depends on
// the scale.
constexpr GdiColor kLightGrey = Gdi_Rgb(192, 192, 192);

int32_t width(const GdiRect& r) { return r.right - r.left; }
int32_t height(const GdiRect& r) { return r.bottom - r.top; }

void fill(GdiDC* dc, const GdiRect& r, GdiColor colour)
{
    GdiBrush* brush = Gdi_CreateSolidBrush(colour);
    Gdi_FillRect(dc, &r, brush);
    Gdi_DeleteBrush(brush);
}

// An outline of the pen's style, the rectangle's right and bottom edges outside it.
void outline(GdiDC* dc, int style, const GdiRect& r)
{
    GdiPen* pen = Gdi_CreatePen(style, 1, kGdiBlack);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    // The null brush leaves the inside unpainted, so overlapping plots stay visible through one
    // another.
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The old objects go back before the pen is deleted, since a pen must not be deleted while it
    // is selected into a device context.
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeletePen(pen);
}

// Relies on the text colour and transparent background that Prt_PaintPreview sets. A number that
// does not fit inside its rectangle is left out.
void label(GdiDC* dc, const GdiRect& r, const PlotEntry* e)
{
    char text[16];
    if (Prt_KeyIsComposite(e->key))
        std::snprintf(text, sizeof text, "C%d", Prt_CompositeNumber(e->key) + 1);
    else
        std::snprintf(text, sizeof text, "%d", e->key + 1);
    GdiSize size{};
    Gdi_GetTextExtent(dc, text, std::strlen(text), &size);
    if (size.cx >= width(r) || size.cy >= height(r))
        return;
    Gdi_TextOut(dc, r.left + (width(r) - size.cx) / 2, r.top + (height(r) - size.cy) / 2, text, std::strlen(text));
}

} // namespace

// Returns 0 and leaves the output untouched when the frame is too small or the paper has no size.
int Prt_PreviewLayout(const GdiRect& frame, const PaperInfo& paper, bool header, PrtPreview* out)
{
    const int32_t m = std::min(width(frame), height(frame)) - 20;
    const int32_t longest = std::max(paper.paperWidth, paper.paperLength);
    if (m <= 0 || longest <= 0)
        return 0;
    PrtPreview p;
    p.frame = frame;
    // Paper units per pixel, from the longest side, so turning the paper keeps the factor. Paper
    // 2100 by 2970 in a frame 317 square gives m = 297, f = 10 and a page of 210 by 297 pixels.
    p.f = double(longest) / m;
    const int32_t pageW = int32_t(paper.paperWidth / p.f), pageH = int32_t(paper.paperLength / p.f);
    const int32_t printW = int32_t(paper.printableWidth / p.f), printH = int32_t(paper.printableHeight / p.f);
    p.page.left = frame.left + (width(frame) - pageW) / 2;
    p.page.top = frame.top + (height(frame) - pageH) / 2;
    p.page.right = p.page.left + pageW;
    p.page.bottom = p.page.top + pageH;
    // Only the size of the printable area is used, so it is centred on the page, one pixel in.
    p.printable.left = p.page.left + (pageW - printW) / 2 + 1;
    p.printable.top = p.page.top + (pageH - printH) / 2 + 1;
    p.printable.right = p.printable.left + printW - 1;
    p.printable.bottom = p.printable.top + printH - 1;
    // The header line takes its room from the top, and entry offsets then count from below it.
    if (header)
        p.printable.top += int32_t(paper.headerLineHeight / p.f);
    *out = p;
    return 1;
}

int32_t Prt_PreviewPixels(const PrtPreview& p, int32_t db) { return int32_t((db / kPrtDbPerTenthMm) / p.f); }

int32_t Prt_PreviewToDb(const PrtPreview& p, int32_t pixels)
{
    // Worked out in double and clamped, as a large pixel distance could pass the int32_t range.
    const double v = pixels * p.f * kPrtDbPerTenthMm;
    return int32_t(std::clamp(v, -2147483647.0, 2147483647.0));
}

GdiRect Prt_PreviewEntryRect(const PrtPreview& p, const PlotEntry* e)
{
    int32_t sw = 0, sh = 0;
    Prt_EntryScaledSize(e, &sw, &sh);
    GdiRect r;
    r.left = int32_t((e->offsetX / kPrtDbPerTenthMm) / p.f + p.printable.left);
    r.top = int32_t((e->offsetY / kPrtDbPerTenthMm) / p.f + p.printable.top);
    // Right and bottom start from the already truncated left and top, so the position's lost
    // fraction does not carry into the size.
    r.right = int32_t((sw / kPrtDbPerTenthMm) / p.f + r.left);
    r.bottom = int32_t((sh / kPrtDbPerTenthMm) / p.f + r.top);
    return r;
}

// Goes back from the drawn pixels, so fitting agrees with the rectangle on the screen and not with
// the exact paper size.
int32_t Prt_PreviewAreaWidth(const PrtPreview& p) { return Prt_PreviewToDb(p, width(p.printable)); }
int32_t Prt_PreviewAreaHeight(const PrtPreview& p) { return Prt_PreviewToDb(p, height(p.printable)); }

void Prt_PreviewFit(const PrtPreview& p, PlotEntry* e)
{
    int32_t hx = 0, vy = 0;
    Prt_EntryBaseSize(e, &hx, &vy);
    // An entry without extent would divide by zero; its scale stays as it was.
    if (hx <= 0 || vy <= 0)
        return;
    // The tighter axis decides: an area of 200 by 300 and a base size of 100 by 100 give 2, not 3.
    e->scale = std::min(double(Prt_PreviewAreaWidth(p)) / hx, double(Prt_PreviewAreaHeight(p)) / vy);
}

// Only the size of the rectangle counts, so the present offset has no effect. A picture larger
// than the area gets negative offsets and hangs over on both sides.
void Prt_PreviewCentre(const PrtPreview& p, PlotEntry* e)
{
    const GdiRect r = Prt_PreviewEntryRect(p, e);
    e->offsetX = Prt_PreviewToDb(p, (width(p.printable) - width(r)) / 2);
    e->offsetY = Prt_PreviewToDb(p, (height(p.printable) - height(r)) / 2);
}

// Touching the edge counts as inside.
bool Prt_PreviewInside(const PrtPreview& p, const PlotEntry* e)
{
    const GdiRect r = Prt_PreviewEntryRect(p, e);
    return r.left >= p.printable.left && r.top >= p.printable.top && r.right <= p.printable.right &&
           r.bottom <= p.printable.bottom;
}

// 0 means that every selected entry lies inside the printable area, so no tiling is needed.
int32_t Prt_PreviewSheetCount(const PrtPreview& p, const PlotList* list)
{
    bool overhangs = false;
    int32_t widest = 0, highest = 0;
    for (const PlotEntry* e = list ? list->first : nullptr; e; e = e->next) {
        if (e->selected != 1)
            continue;
        overhangs = overhangs || !Prt_PreviewInside(p, e);
        const GdiRect r = Prt_PreviewEntryRect(p, e);
        widest = std::max(widest, width(r));
        highest = std::max(highest, height(r));
    }
    if (!overhangs)
        return 0;
    const int32_t across = std::max(1, width(p.printable) - 12), down = std::max(1, height(p.printable) - 12);
    // Printable pixels 212 by 312 give steps of 200 and 300; a largest picture 450 wide and 200
    // high then needs (200/300+1) * (450/200+1) = 3 sheets.
    return (highest / down + 1) * (widest / across + 1);
}

void Prt_PaintPreview(GdiDC* dc, const PrtPreview& p, const PlotList* list)
{
    if (!dc)
        return;
    fill(dc, p.frame, kLightGrey);
    // The shadow is painted before the page, which covers all of it but a strip at the right and
    // bottom.
    fill(dc, GdiRect{p.page.left + 5, p.page.top + 5, p.page.right + 5, p.page.bottom + 5}, kGdiBlack);
    fill(dc, p.page, kGdiWhite);
    outline(dc, kGdiPsDot, GdiRect{p.printable.left - 1, p.printable.top - 1, p.printable.right + 2,
                                   p.printable.bottom + 2});
    // The clip's right and bottom edges lie outside it, so 1 is added to keep the last column and
    // row. It is set after the dotted border, which lies outside the area.
    GdiRect clip{p.printable.left, p.printable.top, p.printable.right + 1, p.printable.bottom + 1};
    Gdi_SetClipRect(dc, &clip);
    const int oldMode = Gdi_SetBkMode(dc, kGdiTransparent);
    const GdiColor oldText = Gdi_SetTextColor(dc, kGdiBlack);
    for (const PlotEntry* e = list ? list->first : nullptr; e; e = e->next) {
        if (e->selected != 1)
            continue;
        const GdiRect r = Prt_PreviewEntryRect(p, e);
        outline(dc, kGdiPsSolid, r);
        label(dc, r, e);
    }
    Gdi_SetTextColor(dc, oldText);
    Gdi_SetBkMode(dc, oldMode);
    Gdi_SetClipRect(dc, nullptr);
}

void Prt_PreviewXorRect(GdiDC* dc, const PrtPreview& p, const GdiRect& r)
{
    if (!dc)
        return;
    GdiRect clip{p.printable.left, p.printable.top, p.printable.right + 1, p.printable.bottom + 1};
    Gdi_SetClipRect(dc, &clip);
    // In this mode a second call with the same rectangle brings the old pixels back, so a moving
    // outline is erased by drawing it again.
    const int oldRop = Gdi_SetRop2(dc, kGdiR2NotXorPen);
    outline(dc, kGdiPsSolid, r);
    Gdi_SetRop2(dc, oldRop);
    Gdi_SetClipRect(dc, nullptr);
}
