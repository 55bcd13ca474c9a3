/*
 * Builds, caches, stamps and frees the pixel masks of apertures. A mask starts with an empty row
 * table, a shape builder fills it with spans, and stamping shifts those spans to a place in a
 * bitmap and clips them there. Ras_FlashAperture runs the whole path: search the list, build on a
 * miss, stamp. Rows share span chains, and both the builders and the freeing code depend on how
 * they share them. A single-pixel mask has no table, so the builders return success at once and
 * stamping sets one pixel.
 */
#include "raster/ras_mask.h"

#include <algorithm>
#include <cmath>

#include "core/mem_alloc.h"
#include "model/aperture_base.h"

namespace {

constexpr int32_t kAdjustFloor = 12700; // one mil: an eroded shape never shrinks below it

// Used for allocating and for freeing the table, so rowValue must not change while a table exists.
int tableBytes(const ApertureMask* m) { return int(sizeof(RasSpan*) * size_t(m->rowValue + 1)); }

RasSpan* newSpan(int32_t x0, int32_t x1)
{
    auto* s = static_cast<RasSpan*>(Mem_TryAlloc(sizeof(RasSpan)));
    if (s)
        *s = RasSpan{nullptr, x0, x1};
    return s;
}

bool entryOk(const ApertureMask* m, int32_t i) { return m->rows && i >= 0 && i <= m->rowValue; }

// Entries a and b (the same or a mirrored pair) get one new span; null entries are set, others
// get it appended to their chain.
int putPair(ApertureMask* m, int32_t a, int32_t b, int32_t x0, int32_t x1)
{
    // Rows outside the table are dropped as success, which lets builders run past small masks
    // without checks of their own.
    if (!entryOk(m, a) || !entryOk(m, b))
        return kRasOk;
    // Allocated before the table is touched, so a failure leaves the chains as they were.
    RasSpan* s = newSpan(x0, x1);
    if (!s)
        return kRasNoMemory;
    if (!m->rows[a]) {
        m->rows[a] = s;
    } else {
        RasSpan* t = m->rows[a];
        while (t->next)
            t = t->next;
        t->next = s;
    }
    // Replaces whatever b held, so b must be empty or already share a's chain. In the second case
    // the append above has reached b too and this changes nothing.
    if (b != a)
        m->rows[b] = m->rows[a];
    return kRasOk;
}

// Rounding can put a row just outside the circle; a negative radicand then gives half-width 0
// instead of NaN.
double safeRoot(double v) { return v > 0 ? std::sqrt(v) : 0.0; }

// The half-widths of the round builders (pixels): hA for rows measured from the centre row k.
int32_t halfA(int32_t r, int32_t k)
{
    // Measures to the row's edge nearer the centre, and half a pixel off for the centre row
    // itself. With r = 2, k = 2 gives sqrt(4 - 2.25) = 1.32, so 1; k = 0 gives 1.94, rounded to 2.
    double d = k >= 1 ? k - 0.5 : k + 0.5;
    int32_t h = Geom_Round(safeRoot(double(r) * r - d * d));
    // The cap keeps centre - h from falling below column 0.
    return h < r ? h : r;
}

int32_t halfB(int32_t r, int32_t k)
{
    // For even widths, where the centre lies between two rows, so k starts at 1 and no centre row
    // needs a case.
    double d = k - 0.5;
    int32_t h = Geom_Round(safeRoot(double(r) * r - d * d));
    return h < r ? h : r;
}

void setOrigins(ApertureMask* m)
{
    m->pixelOriginX = 1 - m->columns / 2;
    m->pixelOriginY = 1 - m->rowValue / 2;
    m->worldOriginX = -(m->sizeX / 2);
    m->worldOriginY = -(m->sizeY / 2);
}

} // namespace

ApertureMask* Ras_NewMaskOfType(int type, int32_t sizeX, int32_t sizeY, int32_t pixelSize)
{
    if (pixelSize <= 0)
        return nullptr;
    auto* m = static_cast<ApertureMask*>(Mem_TryAlloc(sizeof(ApertureMask)));
    if (!m)
        return nullptr;
    *m = ApertureMask{};
    m->sizeX = sizeX;
    m->sizeY = sizeY;
    m->pixelSize = pixelSize;
    m->columns = std::max(1, Ras_RoundDiv(sizeX, pixelSize));
    m->rowValue = std::max(1, Ras_RoundDiv(sizeY, pixelSize));
    // An odd round gets its last row index here instead of its row count: 5 rows give rowValue 4,
    // and row i mirrors to 4 - i. This must precede the origins and the table size, which both use
    // rowValue.
    if (type == kApTypeRound && m->rowValue % 2 == 1)
        m->rowValue -= 1;
    setOrigins(m);
    if (m->columns <= 1 && m->rowValue <= 1) {
        m->singlePixel = 1;
        return m;
    }
    m->rows = static_cast<RasSpan**>(Mem_TryAlloc(tableBytes(m)));
    if (!m->rows) {
        Mem_Free(m, sizeof(ApertureMask));
        return nullptr;
    }
    std::fill(m->rows, m->rows + m->rowValue + 1, nullptr);
    return m;
}

ApertureMask* Ras_NewApertureMask(Workspace*, const Aperture* aperture, int32_t sizeX, int32_t sizeY,
                                  int32_t pixelSize)
{
    ApertureMask* m = Ras_NewMaskOfType(ApBase_GetType(aperture), sizeX, sizeY, pixelSize);
    if (m)
        m->aperture = aperture;
    return m;
}

int Ras_MaskFillRows(ApertureMask* m, int32_t x0, int32_t x1, int32_t firstRow, int32_t lastRow)
{
    // Also the way out for a single-pixel mask, so callers need not tell the two kinds apart.
    if (!m || !m->rows)
        return kRasOk;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, m->rowValue);
    if (firstRow > lastRow)
        return kRasOk;
    RasSpan* s = newSpan(x0, x1);
    if (!s)
        return kRasNoMemory;
    // All rows point to one span. Entries are overwritten, not appended to, so builders call this
    // only for rows that hold no chain yet.
    for (int32_t i = firstRow; i <= lastRow; ++i)
        m->rows[i] = s;
    return kRasOk;
}

int Ras_MaskRound(ApertureMask* m, int32_t)
{
    if (!m || !m->rows)
        return kRasOk;
    int32_t n = m->columns, rv = m->rowValue;
    // Odd width 5, rowValue 4: c = 2, rows 0 and 4 get columns 1 to 3, rows 1 and 3 get 0 to 4,
    // and row 2 is its own mirror.
    if (n % 2 == 1) {
        int32_t c = (n - 1) / 2;
        for (int32_t i = 0; i <= c; ++i) {
            int32_t h = halfA(c, c - i);
            if (putPair(m, i, rv - i, c - h, c + h) != kRasOk)
                return kRasNoMemory;
        }
        return kRasOk;
    }
    // Even width 6: c = 3, rows 0 and 5 get columns 1 to 4, rows 1 and 4 get 0 to 5, and the fill
    // below adds rows 2 and 3. Entry 6 stays empty.
    int32_t c = n / 2;
    for (int32_t i = 0; i <= c - 2; ++i) {
        int32_t h = halfB(c, c - i);
        if (putPair(m, i, rv - 1 - i, c - h, c + h - 1) != kRasOk)
            return kRasNoMemory;
    }
    return Ras_MaskFillRows(m, 0, n - 1, c - 1, c);
}

int Ras_MaskOblong(ApertureMask* m, int32_t pixelSize)
{
    if (!m || !m->rows)
        return kRasOk;
    int32_t rv = m->rowValue;
    if (m->sizeX >= m->sizeY) {
        int32_t r = Ras_RoundDiv(m->sizeY / 2, pixelSize);
        for (int32_t i = 0; i < r; ++i) {
            int32_t h = halfA(r, r - i);
            if (putPair(m, i, rv - i, r - h, m->columns + h - r) != kRasOk)
                return kRasNoMemory;
        }
        if (!entryOk(m, r))
            return kRasOk;
        if (Ras_MaskFillRows(m, 0, m->columns - 1, r, r) != kRasOk)
            return kRasNoMemory;
        // With rowValue 7 and r = 3, the caps take rows 0 to 2 and 5 to 7 and the fill takes row
        // 3, so row 4 would be a gap. With rowValue 6, row 4 already holds a cap span and is kept.
        if (entryOk(m, r + 1) && !m->rows[r + 1])
            m->rows[r + 1] = m->rows[r];
        return kRasOk;
    }
    int32_t r = Ras_RoundDiv(m->sizeX / 2, pixelSize);
    // The straight part goes in first and covers rows r to rv - r; the caps below use only the
    // rows outside it.
    if (Ras_MaskFillRows(m, 0, m->columns, r, rv - r) != kRasOk)
        return kRasNoMemory;
    for (int32_t i = 0; i < r; ++i) {
        int32_t h = halfA(r, r - i);
        if (putPair(m, i, rv - i, r - h, r + h) != kRasOk)
            return kRasNoMemory;
    }
    return kRasOk;
}

int Ras_MaskOctagon(ApertureMask* m, int32_t pixelSize)
{
    if (!m || !m->rows)
        return kRasOk;
    // The factor is 1 / (2 + sqrt 2), the share of the side a regular octagon loses at each
    // corner. A side of 1000 with pixel size 10 gives 292, so c = 29.
    int32_t c = Ras_RoundDiv(int64_t(std::floor(m->sizeX * 0.29289321881346064)), pixelSize);
    if (Ras_MaskFillRows(m, 0, m->columns, c, m->rowValue - c) != kRasOk)
        return kRasNoMemory;
    // Each row inward gains one column at both ends, which makes the 45 degree corners.
    for (int32_t i = 0; i < c; ++i)
        if (putPair(m, i, m->rowValue - i, c - i, m->columns - c + i) != kRasOk)
            return kRasNoMemory;
    return kRasOk;
}

int Ras_MaskDiamond(ApertureMask* m, int32_t pixelSize, double rotation)
{
    if (!m || !m->rows)
        return kRasOk;
    int32_t sx = m->sizeX, sy = m->sizeY;
    // Matches 90, 270 and so on within the tolerance; width and height then trade places.
    if (std::fabs(std::fmod(std::fabs(rotation), 180.0) - 90.0) <= kApAngleTolerance)
        std::swap(sx, sy);
    int32_t a = Ras_RoundDiv(sx, pixelSize) / 2;
    int32_t half = Ras_RoundDiv(sy, pixelSize) / 2;
    double s = half > 0 ? double(a) / half : 0.0; // a one-row diamond has no slope
    int32_t rv = m->rowValue;
    // For rowValue 8, rows 0 to 4 mirror to 8 to 4 and meet in row 4. For 9, rows 0 to 3 mirror to
    // 8 to 5, and row 4 gets its full-width span after the loop.
    int32_t last = rv % 2 == 0 ? rv / 2 : rv / 2 - 1;
    int32_t mirror = rv % 2 == 0 ? rv : rv - 1;
    for (int32_t i = 0; i <= last; ++i) {
        int32_t d = int32_t(std::floor(s * i));
        if (putPair(m, i, mirror - i, a - d, a + d) != kRasOk)
            return kRasNoMemory;
    }
    if (rv % 2 == 1) {
        RasSpan* front = newSpan(0, 2 * a);
        if (!front)
            return kRasNoMemory;
        front->next = m->rows[rv / 2];
        m->rows[rv / 2] = front;
    }
    return kRasOk;
}

int Ras_MaskDonut(ApertureMask* m, int32_t outer, int32_t inner, int32_t pixelSize)
{
    if (!m || !m->rows)
        return kRasOk;
    int32_t d = Ras_RoundDiv(outer / 2, pixelSize);
    int32_t c = Ras_RoundDiv(inner / 2, pixelSize);
    int32_t rv = m->rowValue;
    int32_t i = 0;
    // Rows beyond the hole are solid. With radii d = 5 and c = 2 these are rows 0 to 2 and their
    // mirrors.
    for (; i <= d - c - 1; ++i) {
        int32_t h = halfA(d, d - i);
        if (putPair(m, i, rv - i, d - h, d + h) != kRasOk)
            return kRasNoMemory;
    }
    // Rows through the hole get a left and a right span. In the example row 3 has e = 2, giving
    // columns 0 to 4 and 6 to 10. The second call extends the chain that the first one made common
    // to both rows.
    for (; i <= rv / 2; ++i) {
        int32_t e = d - i;
        if (putPair(m, i, rv - i, d - halfA(d, e), d - halfA(c, e)) != kRasOk ||
            putPair(m, i, rv - i, d + halfA(c, e), d + halfA(d, e)) != kRasOk)
            return kRasNoMemory;
    }
    return kRasOk;
}

int32_t Ras_MaskColumns(const ApertureMask* m) { return m ? m->columns : 0; }
int32_t Ras_MaskRowValue(const ApertureMask* m) { return m ? m->rowValue : 0; }

ApertureMask* Ras_MaskFor(Workspace* w, ApertureMask** list, const Aperture* aperture, int32_t pixelSize,
                          RasSizeAdjust adjust)
{
    if (!list || !aperture)
        return nullptr;
    // A hit compares neither pixel size nor adjustment, so one list must serve one combination of
    // both. The apertures must outlive the list, because IsEqualTo is called on them here.
    for (ApertureMask* m = *list; m; m = m->next)
        if (m->aperture && !m->tempKind && (m->aperture == aperture || m->aperture->IsEqualTo(aperture)))
            return m;
    ApertureMask* m = Ras_ApertureImage(w, aperture, pixelSize, adjust);
    if (m) {
        m->next = *list;
        *list = m;
    }
    return m;
}

ApertureMask* Ras_MaskForTempPen(ApertureMask** list, const RasterBitmap* b, int32_t size, int kind)
{
    if (!list || !Ras_IsValid(b) || (kind != kRasTempRound && kind != kRasTempSquare))
        return nullptr;
    for (ApertureMask* m = *list; m; m = m->next)
        if (m->tempKind == kind && m->sizeX == size && m->pixelSize == b->pixelSize)
            return m;
    int type = kind == kRasTempRound ? kApTypeRound : kApTypeSquare;
    ApertureMask* m = Ras_NewMaskOfType(type, size, size, b->pixelSize);
    if (!m)
        return nullptr;
    m->tempKind = kind;
    int r = kind == kRasTempRound ? Ras_MaskRound(m, b->pixelSize)
                                  : Ras_MaskFillRows(m, 0, m->columns - 1, 0, m->rowValue - 1);
    if (r != kRasOk) {
        // The mask is not on the list yet, so freeing it here leaves no dangling link.
        Ras_FreeMask(&m);
        return nullptr;
    }
    m->next = *list;
    *list = m;
    return m;
}

ApertureMask* Ras_MaskForTempAperture(Workspace*, const RasterBitmap* b, int32_t size, int kind)
{
    // The search list starts empty, so each call builds a new mask, and the caller owns it.
    ApertureMask* own = nullptr;
    return Ras_MaskForTempPen(&own, b, size, kind);
}

void Ras_StampRows(RasterBitmap* b, RasSpan* const* rows, int32_t lastEntry, int32_t X, int32_t Y, int value)
{
    if (!Ras_IsValid(b) || !rows || Y >= b->height)
        return;
    // Clips rows before the loop: at height 100, Y = -3 starts at entry 3, and Y = 95 stops at
    // entry 4.
    int32_t from = std::max<int32_t>(0, -Y);
    int32_t to = int32_t(std::min<int64_t>(lastEntry, int64_t(b->height) - 1 - Y));
    for (int32_t i = from; i <= to; ++i) {
        for (const RasSpan* s = rows[i]; s; s = s->next) {
            // Summed in 64 bits, so a far-off position cannot wrap round into the bitmap.
            int64_t x0 = int64_t(X) + s->x0, x1 = int64_t(X) + s->x1;
            if (x0 < b->width && x1 >= 0)
                Ras_FillSpan(b->rows[Y + i], int32_t(std::max<int64_t>(0, x0)),
                             int32_t(std::min<int64_t>(x1, b->width - 1)), value);
        }
    }
}

void Ras_StampAtPixel(RasterBitmap* b, const ApertureMask* m, int32_t column, int32_t row, int value)
{
    if (!Ras_IsValid(b) || !m)
        return;
    if (m->singlePixel) {
        Ras_SetPixel(b, column, row, value);
        return;
    }
    Ras_StampRows(b, m->rows, m->rowValue, Geom_Narrow(int64_t(column) + m->pixelOriginX),
                  Geom_Narrow(int64_t(row) + m->pixelOriginY), value);
}

void Ras_StampAt(RasterBitmap* b, const ApertureMask* m, int32_t x, int32_t y, int value)
{
    if (!Ras_IsValid(b) || !m)
        return;
    if (m->singlePixel) {
        RasPoint p = Ras_WorldToPixel(b, x, y);
        Ras_SetPixel(b, p.x, p.y, value);
        return;
    }
    // The half-size offset is added in world units, so position and offset are converted to pixels
    // together.
    RasPoint p = Ras_WorldToPixel(b, Geom_Narrow(int64_t(x) + m->worldOriginX), Geom_Narrow(int64_t(y) + m->worldOriginY));
    Ras_StampRows(b, m->rows, m->rowValue, p.x, p.y, value);
}

int Ras_FlashAperture(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t x, int32_t y,
                      const Aperture* aperture, int value)
{
    // The out-of-memory result also reports an invalid bitmap, and below it a missing list or
    // aperture.
    if (!Ras_IsValid(b))
        return kRasNoMemory;
    ApertureMask* m = Ras_MaskFor(w, list, aperture, b->pixelSize, b->adjust);
    if (!m)
        return kRasNoMemory;
    Ras_StampAt(b, m, x, y, value);
    return kRasOk;
}

namespace {

// Frees each distinct chain once: entries share whole chains, so distinct heads name them.
void freeChains(ApertureMask* m)
{
    int32_t n = m->rowValue + 1;
    auto* heads = static_cast<RasSpan**>(Mem_TryAlloc(int(sizeof(RasSpan*) * size_t(n))));
    if (heads) {
        std::copy(m->rows, m->rows + n, heads);
        // Sorting brings equal heads together: A, B, B, A becomes A, A, B, B, and unique leaves A,
        // B.
        std::sort(heads, heads + n);
        RasSpan** end = std::unique(heads, heads + n);
        for (RasSpan** h = heads; h != end; ++h)
            Ras_FreeSpanChain(*h);
        Mem_Free(heads, int(sizeof(RasSpan*) * size_t(n)));
        return;
    }
    // Without memory for the copy, freeing still works in quadratic time. Every later entry with
    // the same head is cleared before the chain goes, so no chain is freed twice.
    for (int32_t i = 0; i < n; ++i) {
        RasSpan* h = m->rows[i];
        if (!h)
            continue;
        for (int32_t j = i; j < n; ++j)
            if (m->rows[j] == h)
                m->rows[j] = nullptr;
        Ras_FreeSpanChain(h);
    }
}

} // namespace

void Ras_FreeMask(ApertureMask** mask)
{
    if (!mask || !*mask)
        return;
    ApertureMask* m = *mask;
    if (!m->singlePixel && m->rows) {
        // The order matters: the chains are found through the table, and the table's size is read
        // from the mask.
        freeChains(m);
        Mem_Free(m->rows, tableBytes(m));
    }
    Mem_Free(m, sizeof(ApertureMask));
    *mask = nullptr;
}

void Ras_FreeApertureMaskList(ApertureMask** list)
{
    if (!list)
        return;
    while (*list) {
        // Saved first, since Ras_FreeMask destroys the mask and nulls the list head.
        ApertureMask* next = (*list)->next;
        Ras_FreeMask(list);
        *list = next;
    }
}

// Affects masks built from now on; those already on a list keep their size. A delta of 0 still
// counts as on, so the floor in Ras_AdjustOuter applies.
void Ras_SizeAdjustOn(RasterBitmap* b, int32_t delta)
{
    if (b)
        b->adjust = RasSizeAdjust{1, delta};
}

void Ras_SizeAdjustOff(RasterBitmap* b)
{
    if (b)
        b->adjust = RasSizeAdjust{};
}

int Ras_SizeAdjustActive(const RasterBitmap* b) { return b && b->adjust.on ? 1 : 0; }

int32_t Ras_AdjustOuter(RasSizeAdjust adjust, int32_t size)
{
    if (!adjust.on)
        return size;
    // With delta 10000, size 50000 becomes 40000, while 20000 would become 10000 and is raised to
    // 12700.
    return std::max<int32_t>(kAdjustFloor, Geom_Narrow(int64_t(size) - adjust.delta));
}

int32_t Ras_AdjustInner(RasSizeAdjust adjust, int32_t size)
{
    // Erosion widens a hole, so the delta is added and no floor is needed: 20000 becomes 30000.
    return adjust.on ? Geom_Narrow(int64_t(size) + adjust.delta) : size;
}
