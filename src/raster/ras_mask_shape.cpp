// The raster image of each aperture shape: which builder a shape uses, the target's rule and the
// general rule that draws any shape's outline geometry (supersampled 9 x 9 below 50 pixels).
#include <algorithm>
#include <cmath>

#include "raster/ras_draw.h"
#include "raster/ras_edge.h"
#include "raster/ras_mask.h"
#include "model/aperture_base.h"
#include "model/vertex.h"

namespace {

constexpr int kApTypeTarget = 4;
constexpr int kApTypeDonut = 7;
constexpr int kApTypeOctagon = 8;
constexpr int kApTypeDiamond = 16;
constexpr int32_t kFineLimit = 50; // masks below this many pixels on both sides are supersampled
constexpr int kFine = 9;           // fine pixels per coarse pixel and axis

// True when the rotation, reduced modulo `step`, lies within the angle tolerance of 0 or `step`.
bool multipleOf(double rotation, double step)
{
    double r = std::fmod(std::fabs(rotation), step);
    return r <= kApAngleTolerance || step - r <= kApAngleTolerance;
}

bool oddQuarter(double rotation) { return std::fabs(std::fmod(std::fabs(rotation), 180.0) - 90.0) <= kApAngleTolerance; }

ApertureMask* finish(ApertureMask* m, int result)
{
    if (result != kRasOk)
        Ras_FreeMask(&m);
    return m;
}

ApertureMask* build(const Aperture* ap, int type, int32_t sx, int32_t sy, int32_t p)
{
    ApertureMask* m = Ras_NewMaskOfType(type, sx, sy, p);
    if (m)
        m->aperture = ap;
    return m;
}

// Coarse pixel (j, i) is set when more than half of its 9 x 9 fine pixels are set.
void downsample(RasterBitmap* coarse, const RasterBitmap* fine)
{
    for (int32_t i = 0; i < coarse->height; ++i) {
        for (int32_t j = 0; j < coarse->width; ++j) {
            int count = 0;
            for (int32_t y = kFine * i; y < std::min(fine->height, kFine * i + kFine); ++y)
                for (int32_t x = kFine * j; x < std::min(fine->width, kFine * j + kFine); ++x)
                    count += Ras_GetPixel(fine, x, y);
            if (count * 2 > kFine * kFine)
                Ras_SetPixel(coarse, j, i, 1);
        }
    }
}

// The aperture's outline geometry drawn into the scratch bitmap: its filled draw list, clear items
// erasing (a local list serves the pens of its strokes); an aperture whose draw list is empty (no
// engine geometry, only corner points) has its closed outline filled instead. 0 or 2.
int drawOutlineGeometry(Workspace* w, const Aperture* ap, RasterBitmap* b)
{
    const SList* items = ap->GetDrawList();
    if (items && items->count > 0) {
        ApertureMask* pens = nullptr;
        int r = Ras_DrawOutlineChecked(w, b, &pens, 0, 0, items, 1);
        Ras_FreeApertureMaskList(&pens);
        return r;
    }
    SList* outline = ap->GetOutline();
    if (!outline)
        return kRasOk;
    EdgeTable* t = Ras_NewEdgeTableFromLists(w, outline, nullptr, 0, b->pixelSize, b->adjust);
    Vtx_FreeList(outline, 1);
    if (!t)
        return kRasNoMemory;
    Ras_FillEdgeTable(b, t, 1);
    Ras_FreeEdgeTableList(&t);
    return kRasOk;
}

// The scratch bitmaps of the general rule: a coarse one of the mask's cells and, under 50 pixels
// on both sides, a fine one at a ninth of the pixel size, both centred at (cx, cy). `draw` fills
// the fine one (the coarse one without it); the coarse rows become the mask's spans. 0 or 2.
template <typename Draw>
int rasterise(ApertureMask* m, int32_t p, int32_t cx, int32_t cy, Draw draw)
{
    RasterBitmap* coarse = nullptr;
    RasterBitmap* fine = nullptr;
    if (Ras_NewBitmap(&coarse, p, Geom_Narrow(int64_t(m->columns) * p), Geom_Narrow(int64_t(m->rowValue) * p)) != kRasOk)
        return kRasNoMemory;
    bool supersample = m->columns < kFineLimit && m->rowValue < kFineLimit;
    if (supersample && Ras_NewBitmap(&fine, (p + kFine - 1) / kFine, coarse->worldWidth, coarse->worldHeight) != kRasOk) {
        Ras_FreeBitmap(&coarse);
        return kRasNoMemory;
    }
    Ras_CentreAt(coarse, cx, cy);
    if (fine)
        Ras_CentreAt(fine, cx, cy);
    int r = draw(fine ? fine : coarse);
    if (r == kRasOk && fine)
        downsample(coarse, fine);
    int32_t width = std::min(m->columns, coarse->width);
    for (int32_t i = 0; r == kRasOk && i < m->rowValue && i < coarse->height; ++i)
        if (!Ras_RowToSpans(coarse->rows[i], width, &m->rows[i]))
            r = kRasNoMemory;
    Ras_FreeBitmap(&fine);
    Ras_FreeBitmap(&coarse);
    return r;
}

// A filled disc of the diameter at the origin with the temporary round pen; nothing when the
// diameter is 0.
int disc(RasterBitmap* b, ApertureMask** pens, int32_t diameter, int value)
{
    if (diameter <= 0)
        return kRasOk;
    ApertureMask* pen = Ras_MaskForTempPen(pens, b, diameter, kRasTempRound);
    if (!pen)
        return kRasNoMemory;
    Ras_StampAt(b, pen, 0, 0, value);
    return kRasOk;
}

// An oblong of the length and width centred at the origin along the angle (degrees): the round pen
// of its width stroked between the centres of its two end caps and stamped at both.
int oblong(RasterBitmap* b, ApertureMask** pens, int32_t length, int32_t width, double angle)
{
    if (width <= 0)
        return kRasOk;
    ApertureMask* pen = Ras_MaskForTempPen(pens, b, width, kRasTempRound);
    if (!pen)
        return kRasNoMemory;
    double half = (double(length) - width) / 2.0, rad = angle * kGeomPi / 180.0;
    int32_t dx = Geom_Narrow(std::llround(half * std::cos(rad))), dy = Geom_Narrow(std::llround(half * std::sin(rad)));
    Ras_StrokeMask(b, pen, -dx, -dy, dx, dy, 1, nullptr, nullptr);
    Ras_StampAt(b, pen, -dx, -dy, 1);
    Ras_StampAt(b, pen, dx, dy, 1);
    return kRasOk;
}

} // namespace

int Ras_MaskFromOutline(Workspace* w, ApertureMask* m, const Aperture* ap, int32_t p)
{
    if (!m || !m->rows || !ap)
        return kRasOk;
    Box e = ap->GetExtents();
    int32_t cx = Geom_Narrow((int64_t(e.xmin) + e.xmax + 1) / 2), cy = Geom_Narrow((int64_t(e.ymin) + e.ymax + 1) / 2);
    return rasterise(m, p, cx, cy, [&](RasterBitmap* b) { return drawOutlineGeometry(w, ap, b); });
}

// The target: with b its X size, a disc of diameter 2(b/4) less one of 2(b/6), crossed by two
// oblongs of length b and width b/12 at the rotation and a quarter turn further.
int Ras_MaskTarget(Workspace*, ApertureMask* m, double rotation, int32_t p)
{
    if (!m || !m->rows)
        return kRasOk;
    int32_t b = m->sizeX;
    return rasterise(m, p, 0, 0, [&](RasterBitmap* s) {
        ApertureMask* pens = nullptr;
        int r = disc(s, &pens, 2 * (b / 4), 1);
        if (r == kRasOk)
            r = disc(s, &pens, 2 * (b / 6), -1);
        if (r == kRasOk)
            r = oblong(s, &pens, b, b / 12, rotation);
        if (r == kRasOk)
            r = oblong(s, &pens, b, b / 12, rotation + 90.0);
        Ras_FreeApertureMaskList(&pens);
        return r;
    });
}

namespace {

// A mask sized from the aperture's extents.
ApertureMask* buildFromExtents(const Aperture* ap, int32_t p)
{
    Box e = ap->GetExtents();
    return build(ap, ap->GetType(), Geom_Narrow(int64_t(e.xmax) - e.xmin), Geom_Narrow(int64_t(e.ymax) - e.ymin), p);
}

ApertureMask* generalRule(Workspace* w, const Aperture* ap, int32_t p)
{
    ApertureMask* m = buildFromExtents(ap, p);
    return m ? finish(m, Ras_MaskFromOutline(w, m, ap, p)) : nullptr;
}

} // namespace

// The builder of each shape; a shape outside its angle condition and every shape without a rule
// of its own use the general rule.
ApertureMask* Ras_ApertureImage(Workspace* w, const Aperture* ap, int32_t p, RasSizeAdjust adjust)
{
    if (!ap || p <= 0)
        return nullptr;
    int type = ap->GetType();
    double rot = ap->GetRotation();
    int32_t sx = ap->GetSizeX(), sy = ap->GetSizeY();
    ApertureMask* m = nullptr;
    switch (type) {
    case kApTypeNull:
        return build(ap, type, 0, 0, p);
    case kApTypeRound:
        sx = Ras_AdjustOuter(adjust, sx);
        m = build(ap, type, sx, sx, p);
        return m ? finish(m, Ras_MaskRound(m, p)) : nullptr;
    case kApTypeSquare:
    case kApTypeRectangle:
        if (!multipleOf(rot, type == kApTypeSquare ? 90.0 : 180.0))
            break;
        sx = Ras_AdjustOuter(adjust, sx);
        sy = type == kApTypeSquare ? sx : Ras_AdjustOuter(adjust, sy);
        m = build(ap, type, sx, sy, p);
        return m ? finish(m, Ras_MaskFillRows(m, 0, m->columns - 1, 0, m->rowValue - 1)) : nullptr;
    case kApTypeOblong:
        if (!multipleOf(rot, 90.0))
            break;
        if (oddQuarter(rot))
            std::swap(sx, sy); // a quarter-turned oblong lies along the other axis
        m = build(ap, type, Ras_AdjustOuter(adjust, sx), Ras_AdjustOuter(adjust, sy), p);
        return m ? finish(m, Ras_MaskOblong(m, p)) : nullptr;
    case kApTypeOctagon:
        if (!multipleOf(rot, 90.0))
            break;
        sx = Ras_AdjustOuter(adjust, sx);
        m = build(ap, type, sx, sx, p);
        return m ? finish(m, Ras_MaskOctagon(m, p)) : nullptr;
    case kApTypeDiamond:
        if (!multipleOf(rot, 90.0))
            break;
        m = build(ap, type, Ras_AdjustOuter(adjust, sx), sy, p);
        return m ? finish(m, Ras_MaskDiamond(m, p, rot)) : nullptr;
    case kApTypeTarget:
        m = buildFromExtents(ap, p);
        return m ? finish(m, Ras_MaskTarget(w, m, rot, p)) : nullptr;
    case kApTypeDonut: {
        // The hole is the second smaller size: a donut's Y size is its outer diameter.
        int32_t outer = Ras_AdjustOuter(adjust, sx), inner = Ras_AdjustInner(adjust, ap->GetMinSize2());
        m = build(ap, type, outer, outer, p);
        return m ? finish(m, Ras_MaskDonut(m, outer, inner, p)) : nullptr;
    }
    default:
        break;
    }
    return generalRule(w, ap, p);
}
