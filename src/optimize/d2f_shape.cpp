// Pad shape recognition: whether a group of touching small objects is a painted pad, the stubs
// stripped from it, and the rectangle, round or oblong it is fitted to.
#include <algorithm>
#include <cmath>
#include <memory>

#include "apertures/dcode_ops.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "optimize/d2f_fit.h"
#include "optimize/d2f_shape.h"
#include "optimize/d2f_progress.h"
#include "picking/meas_clear.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_draw.h"

namespace d2f {
namespace {

constexpr double kBandCovered = 0.12;
constexpr int32_t kBandPixels = 8;
constexpr int32_t kFitPixelAtToleranceZero = 12700;

// One row (or column) of a run profile.
struct ProfileRow {
    int32_t runs = 0;
    int32_t span = 0;
    int32_t first = -1;
    int32_t last = -1;
};

// The limits of a bitmap for a tolerance: 0 for tolerance 0, else the pixels of twice the
// tolerance (at least 3), grown by ln(d) / ln(50) on bitmaps whose smaller side d exceeds 50.
int32_t limitOf(const RasterBitmap* b, int32_t tolerance)
{
    if (tolerance <= 0)
        return 0;
    int32_t p = std::max(3, Ras_WorldToPixels(b, 2 * tolerance));
    const int32_t d = std::min(b->width, b->height);
    if (d > 50)
        p = static_cast<int32_t>(p * std::log(double(d)) / std::log(50.0));
    return p;
}

// Rows (columns with byColumns) of the bitmap with gaps shorter than the limit bridged.
std::vector<ProfileRow> profileOf(const RasterBitmap* b, bool byColumns, int32_t gapLimit)
{
    const int32_t lines = byColumns ? b->width : b->height;
    const int32_t length = byColumns ? b->height : b->width;
    std::vector<ProfileRow> out(static_cast<size_t>(lines));
    for (int32_t l = 0; l < lines; ++l) {
        ProfileRow& row = out[static_cast<size_t>(l)];
        int32_t lastSet = -1;
        for (int32_t i = 0; i < length; ++i) {
            const int set = byColumns ? Ras_GetPixel(b, l, i) : Ras_GetPixel(b, i, l);
            if (!set)
                continue;
            if (lastSet < 0 || i - lastSet - 1 >= std::max(gapLimit, 1))
                ++row.runs;
            if (row.first < 0)
                row.first = i;
            row.last = i;
            lastSet = i;
        }
        row.span = row.first < 0 ? 0 : row.last - row.first + 1;
    }
    return out;
}

// The widest row: among equal widest rows the one nearest the middle of their range.
int32_t widestRow(const std::vector<ProfileRow>& rows)
{
    int32_t widest = 0, lo = -1, hi = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        widest = std::max(widest, rows[i].span);
    if (widest == 0)
        return -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].span == widest) {
            if (lo < 0)
                lo = static_cast<int32_t>(i);
            hi = static_cast<int32_t>(i);
        }
    const int32_t middle = (lo + hi) / 2;
    for (int32_t d = 0; d <= hi - lo; ++d) {
        if (middle - d >= lo && rows[static_cast<size_t>(middle - d)].span == widest)
            return middle - d;
        if (middle + d <= hi && rows[static_cast<size_t>(middle + d)].span == widest)
            return middle + d;
    }
    return lo;
}

// Edges that change by at most (rows / 20) per row and turn at most once, over the first run of
// non-empty rows.
bool monotoneEdges(const std::vector<ProfileRow>& rows)
{
    size_t start = 0;
    while (start < rows.size() && rows[start].span == 0)
        ++start;
    size_t end = start;
    while (end < rows.size() && rows[end].span > 0)
        ++end;
    const int64_t n = static_cast<int64_t>(end - start);
    const int64_t step = n / 20;
    for (int side = 0; side < 2; ++side) {
        int turns = 0, direction = 0;
        for (size_t i = start + 1; i < end; ++i) {
            const int64_t a = side ? rows[i - 1].last : rows[i - 1].first;
            const int64_t b = side ? rows[i].last : rows[i].first;
            if (std::llabs(b - a) > step)
                return false;
            const int d = b > a ? 1 : b < a ? -1 : 0;
            if (d != 0 && direction != 0 && d != direction && ++turns > 1)
                return false;
            if (d != 0)
                direction = d;
        }
    }
    return true;
}

// ---- Cleaning the edges of a picture ------------------------------------------------------

constexpr int32_t kEdgeJump = 10;    // pixels a row's width may jump before it counts
constexpr int32_t kPlateauRows = 10; // rows of one width after which that width is a plateau

void keepSpan(RasterBitmap* b, int32_t row, int32_t first, int32_t last)
{
    for (int32_t x = 0; x < b->width; ++x)
        if ((x < first || x > last) && Ras_GetPixel(b, x, row))
            Ras_SetPixel(b, x, row, 0);
}

void clearRows(RasterBitmap* b, const std::vector<ProfileRow>& rows, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (rows[i].span > 0)
            keepSpan(b, static_cast<int32_t>(i), 1, 0);
}

} // namespace

// Stubs cleared away down the rows: a row narrower than the reference by more than 10 pixels
// starts a stub (it and the following non-empty rows go); a row wider by more than 10 clears the
// rows before it and becomes the reference; after more than 10 rows of one width that width is a
// plateau, and a jump of more than 10 away from it clears the narrower side.
void cleanEdges(RasterBitmap* b)
{
    const std::vector<ProfileRow> rows = profileOf(b, false, 0);
    int32_t reference = -1, previous = -1, equal = 0;
    bool plateau = false;
    size_t start = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t width = rows[i].span;
        if (width == 0) {
            if (reference >= 0)
                break;
            continue;
        }
        if (reference < 0) {
            reference = previous = width;
            start = i;
            continue;
        }
        if (width < reference - kEdgeJump) {
            size_t end = i;
            while (end < rows.size() && rows[end].span > 0)
                ++end;
            clearRows(b, rows, i, end);
            break;
        }
        if (width > reference + kEdgeJump) {
            clearRows(b, rows, start, i);
            reference = width;
            start = i;
            plateau = false;
            equal = 0;
        } else if (!plateau) {
            reference = width;
        }
        equal = width == previous ? equal + 1 : 0;
        if (!plateau && equal >= kPlateauRows) {
            plateau = true;
            reference = width;
        }
        previous = width;
    }
}

// The picture's edges made to move alike from row to row, in the order given: when either edge
// of the next row moves inwards both move in by the larger amount, otherwise both move out by
// the smaller one; the excess pixels are cleared (none is ever set).
void edgeSymmetric(RasterBitmap* b, bool downwards)
{
    const std::vector<ProfileRow> rows = profileOf(b, false, 0);
    const int32_t n = static_cast<int32_t>(rows.size());
    bool held = false;
    int32_t first = 0, last = -1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = downwards ? k : n - 1 - k;
        const ProfileRow& r = rows[static_cast<size_t>(i)];
        if (r.span == 0)
            continue;
        if (!held) {
            held = true;
            first = r.first;
            last = r.last;
            continue;
        }
        const int32_t inLeft = r.first - first, inRight = last - r.last;
        int32_t f, l;
        if (inLeft > 0 || inRight > 0) {
            const int32_t in = std::max(inLeft, inRight);
            f = first + in;
            l = last - in;
        } else {
            const int32_t out = std::min(-inLeft, -inRight);
            f = first - out;
            l = last + out;
        }
        f = std::max(f, r.first);
        l = std::min(l, r.last);
        keepSpan(b, i, f, l);
        if (f > l)
            break; // the picture ends here
        first = f;
        last = l;
    }
}

namespace {

// Of the cleaned pictures the one with the most set pixels: when it differs from the picture by
// no block of the limit the group stays as it is (kLeave); otherwise the difference holds what
// to strip (kStrip).
int cleanedDifference(const RasterBitmap* picture, int32_t tolerance, bool withCentre, Bitmap* difference)
{
    auto like = [&](const RasterBitmap* of) {
        RasterBitmap* made = nullptr;
        return Bitmap(Ras_NewLike(&made, of) == kRasOk ? made : nullptr);
    };
    Bitmap turned = like(picture);
    if (!turned || Ras_RotateInto(turned.get(), picture, 90) != kRasOk)
        return kStop;
    Bitmap best;
    int64_t most = -1;
    for (int source = 0; source < 2; ++source)
        for (int pass = 0; pass < (withCentre ? 1 : 2); ++pass) {
            Bitmap c = like(picture);
            if (!c)
                return kStop;
            Ras_Copy(c.get(), source ? turned.get() : picture);
            if (withCentre)
                cleanEdges(c.get());
            else
                edgeSymmetric(c.get(), pass == 0);
            if (source) {
                Bitmap back = like(picture);
                if (!back || Ras_RotateInto(back.get(), c.get(), 270) != kRasOk)
                    return kStop;
                c = std::move(back);
            }
            const int64_t set = Ras_CountSet(c.get());
            if (set > most) {
                most = set;
                best = std::move(c);
            }
        }
    Ras_Xor(best.get(), picture);
    if (!holdsBlock(best.get(), limitOf(picture, tolerance)))
        return kLeave;
    *difference = std::move(best);
    return kStrip;
}

bool anyRowWithRuns(const std::vector<ProfileRow>& rows)
{
    for (const ProfileRow& r : rows)
        if (r.runs >= 2)
            return true;
    return false;
}

Box unionOf(const std::vector<D2fObj>& set)
{
    Box u = set[0].ext;
    for (const D2fObj& o : set)
        Geom_BoxUnion(&u, &o.ext);
    return u;
}

int32_t smallerPen(Workspace* w, const D2fObj& o)
{
    const Aperture* ap = apertureOf(w, o);
    return ap ? ap->GetMinSize() : 0;
}

// The width a single draw is measured by: a line its pen's smaller size, a rectangle, circle, arc
// or polygon the smaller side of its extents.
int32_t drawWidth(Workspace* w, const D2fObj& o)
{
    if (Item_GetKind(o.item) == kItemLine)
        return smallerPen(w, o);
    return std::min(widthOf(o.ext), heightOf(o.ext));
}

// A line of more than three vertices whose path doubles back within its pen: a painted zigzag.
bool zigzags(Workspace* w, const D2fObj& o)
{
    if (Item_GetKind(o.item) != kItemLine || !o.item->line.vertices || o.item->line.vertices->count <= 3)
        return false;
    std::vector<GeomPoint> p;
    const Vertex* v = Vtx_First(o.item->line.vertices);
    for (int32_t i = 0; v && i < o.item->line.vertices->count; ++i, v = v->next)
        p.push_back(GeomPoint{v->x, v->y});
    const double pen = smallerPen(w, o) + 1.0;
    auto dist2 = [](GeomPoint a, GeomPoint b) {
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
        return dx * dx + dy * dy;
    };
    for (size_t i = 0; i + 3 < p.size(); ++i)
        if (dist2(p[i + 1], p[i + 2]) <= pen * pen && dist2(p[i + 3], p[i]) < dist2(p[i + 2], p[i]))
            return true;
    return false;
}


// A straight trace in several pieces: lines of similar pens whose vertices stay on one axis and
// travel no further than the group is long.
bool straightRun(Workspace* w, const std::vector<D2fObj>& group, const Box& extents, int32_t tolerance)
{
    int32_t smallest = INT32_MAX, largest = 0;
    std::vector<GeomPoint> path;
    for (const D2fObj& o : group) {
        if (!o.item || Item_GetKind(o.item) != kItemLine || (o.item->kind & 0x80))
            return false;
        const int32_t pen = smallerPen(w, o);
        smallest = std::min(smallest, pen);
        largest = std::max(largest, pen);
        const Vertex* v = Vtx_First(o.item->line.vertices);
        for (int32_t i = 0; v && i < o.item->line.vertices->count; ++i, v = v->next)
            path.push_back(GeomPoint{v->x, v->y});
    }
    if (int64_t{2} * smallest < largest || path.empty())
        return false;
    bool sameX = true, sameY = true;
    int64_t travelX = 0, travelY = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        sameX = sameX && std::llabs(int64_t{path[i].x} - path[0].x) <= 2 * int64_t{tolerance};
        sameY = sameY && std::llabs(int64_t{path[i].y} - path[0].y) <= 2 * int64_t{tolerance};
        travelX += std::llabs(int64_t{path[i].x} - path[i - 1].x);
        travelY += std::llabs(int64_t{path[i].y} - path[i - 1].y);
    }
    if (!sameX && !sameY)
        return false;
    const bool alongX = travelX >= travelY;
    const double travel = double(alongX ? travelX : travelY);
    const double size = double(alongX ? widthOf(extents) : heightOf(extents));
    return travel <= 1.2 * size;
}

} // namespace

bool touches(Workspace* w, const D2fObj& a, const D2fObj& b, int32_t tolerance)
{
    if (!Geom_BoxesOverlap(Geom_BoxGrownInLimit(a.ext, tolerance), b.ext))
        return false;
    SelItem* sa = selItemOf(a);
    SelItem* sb = selItemOf(b);
    MeasDesc da{}, db{};
    int32_t distance = kMeasFar;
    if (sa && sb && Meas_Describe(w, sa, &da) && Meas_Describe(w, sb, &db)) {
        GeomPoint p1{}, p2{};
        distance = Meas_Clearance(&da, &db, &p1, &p2);
    }
    SelList_ReleaseItem(sa);
    SelList_ReleaseItem(sb);
    return distance < std::max(tolerance, 1);
}

Shape::Shape(Workspace* w, const D2fAutoParams& p, const Box& workWindow, const LayerObjects* all)
    : w_(w), p_(p), window_(workWindow), all_(all)
{
}

// A group whose members all share one pen is joined to other data when the layer's objects
// around it cover more than 0.12 of a band of 8 pixels around its picture.
bool Shape::joined(const std::vector<D2fObj>& group, const Box& u)
{
    int32_t aperture = -2;
    for (const D2fObj& o : group) {
        if (!o.item)
            return false;
        if (aperture != -2 && o.item->aperture != aperture)
            return false;
        aperture = o.item->aperture;
    }
    const int32_t b = 2 * smallerPen(w_, group[0]);
    const int32_t pixel = p_.tolerance > 0 ? std::max(p_.tolerance / 4, 1) : kFitPixelAtToleranceZero;
    Bitmap around = newRect(pixel, widthOf(u) + 4 * b, heightOf(u) + 4 * b);
    Bitmap own = newRect(pixel, widthOf(u) + 4 * b, heightOf(u) + 4 * b);
    if (!around || !own)
        return false;
    Ras_CentreAt(around.get(), centreX(u), centreY(u));
    Ras_CentreAt(own.get(), centreX(u), centreY(u));
    std::vector<int32_t> near;
    if (all_)
        all_->query(Geom_BoxGrownInLimit(u, b), true, &near);
    for (int32_t i : near)
        paint(w_, all_->at(i), around.get(), masks_);
    for (const D2fObj& o : group)
        paint(w_, o, own.get(), masks_);
    // The band: 8 pixels beyond each row's first and last pixel, capped above and below by rows
    // that narrow by one pixel on each side.
    const std::vector<ProfileRow> rows = profileOf(own.get(), false, 0);
    int64_t band = 0, covered = 0;
    auto count = [&](int32_t y, int32_t x0, int32_t x1) {
        if (y < 0 || y >= own->height)
            return;
        for (int32_t x = std::max(x0, 0); x <= std::min(x1, own->width - 1); ++x) {
            if (Ras_GetPixel(own.get(), x, y))
                continue;
            ++band;
            covered += Ras_GetPixel(around.get(), x, y) ? 1 : 0;
        }
    };
    int32_t firstRow = -1, lastRow = -1;
    for (int32_t y = 0; y < own->height; ++y) {
        const ProfileRow& r = rows[static_cast<size_t>(y)];
        if (r.span == 0)
            continue;
        if (firstRow < 0)
            firstRow = y;
        lastRow = y;
        count(y, r.first - kBandPixels, r.first - 1);
        count(y, r.last + 1, r.last + kBandPixels);
    }
    if (firstRow < 0)
        return false;
    for (int32_t k = 1; k <= kBandPixels; ++k) {
        const ProfileRow& top = rows[static_cast<size_t>(lastRow)];
        const ProfileRow& bottom = rows[static_cast<size_t>(firstRow)];
        count(lastRow + k, top.first - kBandPixels + k, top.last + kBandPixels - k);
        count(firstRow - k, bottom.first - kBandPixels + k, bottom.last + kBandPixels - k);
    }
    return band > 0 && double(covered) > kBandCovered * double(band);
}

int Shape::classify(const std::vector<D2fObj>& group)
{
    if (group.empty())
        return kLeave;
    const Box u = unionOf(group);
    if (int64_t{u.xmax} - u.xmin < p_.minWidth || int64_t{u.ymax} - u.ymin < p_.minWidth || !Geom_BoxContains(window_, u))
        return kLeave;
    if (group.size() == 1) {
        const D2fObj& o = group[0];
        if (o.item && zigzags(w_, o))
            return kGoOn;
        if (o.node || p_.ignoreSingleLines || Item_GetKind(o.item) == kItemText)
            return kLeave;
        const int32_t width = drawWidth(w_, o);
        if (width < p_.minWidth)
            return kLeave;
        // Part of a trace when a touching neighbour is drawn at least as wide.
        const int32_t own = smallerPen(w_, o);
        std::vector<int32_t> near;
        if (all_)
            all_->query(Geom_BoxGrownInLimit(o.ext, 2 * p_.tolerance), true, &near);
        for (int32_t i : near) {
            const D2fObj& n = all_->at(i);
            if (n.item == o.item && n.node == o.node)
                continue;
            if (smallerPen(w_, n) >= own && touches(w_, o, n, p_.tolerance))
                return kLeave;
        }
        return kGoOn;
    }
    if (straightRun(w_, group, u, p_.tolerance))
        return kLeave;
    if (joined(group, u))
        return kLeave;
    return kGoOn;
}

// Redrawn about the found centre: symmetric about both axes, about one with plain edges, or not.
int Shape::symmetry(const std::vector<D2fObj>& group, const Box& u, GeomPoint centre, Bitmap* difference)
{
    const int32_t pixel = p_.tolerance > 0 ? std::max(p_.tolerance / 4, 1) : kFitPixelAtToleranceZero;
    const int64_t reach = std::max({int64_t{centre.x} - u.xmin, int64_t{u.xmax} - centre.x, int64_t{centre.y} - u.ymin,
                                    int64_t{u.ymax} - centre.y});
    const int64_t side = 2 * reach + 17 * int64_t{pixel};
    if (side > kGeomLimit)
        return kLeave;
    Bitmap b = newSquare(pixel, static_cast<int32_t>(side));
    if (!b)
        return kStop;
    Ras_CentreAt(b.get(), centre.x, centre.y);
    for (const D2fObj& o : group)
        paint(w_, o, b.get(), masks_);
    RasterBitmap* flipped = nullptr;
    RasterBitmap* mirrored = nullptr;
    if (Ras_FlipCopy(&flipped, b.get()) != kRasOk)
        return kStop;
    Bitmap a(flipped);
    if (Ras_MirrorCopy(&mirrored, b.get()) != kRasOk)
        return kStop;
    Bitmap m(mirrored);
    Ras_Xor(a.get(), b.get());
    Ras_Xor(m.get(), b.get());
    const int32_t limit = limitOf(b.get(), p_.tolerance);
    const bool topBottom = !holdsBlock(a.get(), limit);
    const bool leftRight = !holdsBlock(m.get(), limit);
    if (topBottom && leftRight)
        return kSymmetric;
    if (!topBottom && !leftRight) {
        *difference = std::move(a);
        return kStrip;
    }
    const int32_t gap = limitOf(b.get(), p_.tolerance);
    const std::vector<ProfileRow> rows = profileOf(b.get(), false, gap);
    const std::vector<ProfileRow> columns = profileOf(b.get(), true, gap);
    if (anyRowWithRuns(rows) || anyRowWithRuns(columns))
        return kLeave;
    if (monotoneEdges(rows) && monotoneEdges(columns))
        return kSymmetric;
    return cleanedDifference(b.get(), p_.tolerance, true, difference);
}

// The pad's shape is the one whose outline lies within the tolerance of the group's true outline
// (a picture would let a rounded corner pass for a square one).
int Shape::fit(const std::vector<D2fObj>& group, D2fDefinition* def)
{
    const FitResult f = fitTrueShape(w_, group, p_.tolerance);
    return f.kind != FitKind::kNone && defineFit(w_, f, def) ? kGoOn : kLeave;
}

// The centre of the picture from the widest row and the widest column; false when they disagree
// on both axes.
bool Shape::centreOf(const std::vector<D2fObj>& group, const Box& u, GeomPoint* centre)
{
    const int32_t W = widthOf(u), H = heightOf(u);
    Bitmap b = newSquare(patternPixel(p_.tolerance, W, H), std::max(W, H));
    if (!b)
        return false;
    Ras_CentreAt(b.get(), centreX(u), centreY(u));
    for (const D2fObj& o : group)
        paint(w_, o, b.get(), masks_);
    const int32_t gap = limitOf(b.get(), p_.tolerance);
    const std::vector<ProfileRow> rows = profileOf(b.get(), false, gap);
    const std::vector<ProfileRow> columns = profileOf(b.get(), true, gap);
    const int32_t r = widestRow(rows), c = widestRow(columns);
    if (r < 0 || c < 0)
        return false;
    const int32_t rowY = r, rowX = (rows[static_cast<size_t>(r)].first + rows[static_cast<size_t>(r)].last) / 2;
    const int32_t colX = c, colY = (columns[static_cast<size_t>(c)].first + columns[static_cast<size_t>(c)].last) / 2;
    const double e = std::max(3.0, 3.0 * std::log(double(std::min(b->width, b->height))) / std::log(50.0));
    const bool rowsAgree = std::abs(rowY - colY) <= e, columnsAgree = std::abs(rowX - colX) <= e;
    int32_t x, y;
    if (rowsAgree && columnsAgree) {
        x = (rowX + colX) / 2;
        y = (rowY + colY) / 2;
    } else if (columnsAgree) {
        x = (rowX + colX) / 2;
        y = colY;
    } else if (rowsAgree) {
        x = rowX;
        y = (rowY + colY) / 2;
    } else {
        return false;
    }
    *centre = Ras_PixelToWorld(b.get(), x, y);
    return true;
}

// Members that hold a solid block of the difference are stubs; the rest, regrown from its first
// member, is the group again.
bool Shape::strip(std::vector<D2fObj>* group, const RasterBitmap* difference)
{
    const int32_t limit = limitOf(difference, p_.tolerance);
    std::vector<D2fObj> rest;
    bool stubs = false;
    for (const D2fObj& o : *group) {
        RasterBitmap* b = nullptr;
        if (Ras_NewLike(&b, difference) != kRasOk)
            return false;
        Bitmap alone(b);
        Ras_ClearBitmap(b);
        paint(w_, o, b, masks_);
        Ras_And(b, difference);
        if (holdsBlock(b, limit))
            stubs = true;
        else
            rest.push_back(o);
    }
    if (!stubs || rest.empty())
        return false;
    std::vector<D2fObj> regrown{rest[0]};
    std::vector<uint8_t> in(rest.size(), 0);
    in[0] = 1;
    for (bool added = true; added;) {
        added = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (in[i])
                continue;
            for (const D2fObj& m : regrown)
                if (touches(w_, m, rest[i], p_.tolerance)) {
                    regrown.push_back(rest[i]);
                    in[i] = 1;
                    added = true;
                    break;
                }
        }
    }
    *group = regrown;
    return true;
}

int Shape::profileAndFit(std::vector<D2fObj>* group, D2fDefinition* def)
{
    // A group that is a pad's shape as it stands needs no picture of its symmetry (nor, at
    // tolerance 0, would it pass one: the picture's pixels never mirror exactly).
    if (!group->empty() && fit(*group, def) == kGoOn)
        return D2f_AbortRequested(w_) ? kStop : kGoOn;
    for (int round = 0; round < 8 && !group->empty(); ++round) {
        const Box u = unionOf(*group);
        if (widthOf(u) < p_.minWidth || heightOf(u) < p_.minWidth)
            return kLeave;
        GeomPoint centre{};
        Bitmap difference;
        int s;
        if (centreOf(*group, u, &centre)) {
            s = symmetry(*group, u, centre, &difference);
        } else {
            // Without a centre the picture is made edge-symmetric instead.
            const int32_t W = widthOf(u), H = heightOf(u);
            Bitmap b = newSquare(patternPixel(p_.tolerance, W, H), std::max(W, H));
            if (!b)
                return kStop;
            Ras_CentreAt(b.get(), centreX(u), centreY(u));
            for (const D2fObj& o : *group)
                paint(w_, o, b.get(), masks_);
            s = cleanedDifference(b.get(), p_.tolerance, false, &difference);
        }
        if (s == kSymmetric) {
            const int fitted = fit(*group, def);
            // An abort request after the fit ends the layer and the run.
            return fitted != kStop && D2f_AbortRequested(w_) ? kStop : fitted;
        }
        if (s != kStrip)
            return s == kStop ? kStop : kLeave;
        if (!strip(group, difference.get()))
            return kLeave;
        if (classify(*group) != kGoOn)
            return kLeave;
    }
    return kLeave;
}

int Shape::recognise(std::vector<D2fObj>* group, D2fDefinition* def)
{
    int r = classify(*group);
    if (r != kGoOn)
        return r;
    r = profileAndFit(group, def);
    if (r != kGoOn)
        return r;
    return classify(*group);
}

} // namespace d2f

int D2f_MatchStandardShape(Workspace* w, const Aperture* custom, int32_t* xSize, int32_t* ySize, GeomPoint* offset)
{
    if (!w || !custom)
        return 0;
    const Box e = custom->GetExtents();
    const int32_t W = d2f::widthOf(e), H = d2f::heightOf(e);
    if (W <= 1 || H <= 1)
        return 0;
    // The definition's picture, fitted as a painted pad at the origin with a fine pixel.
    const int32_t pixel = std::max(1, std::min(W, H) / 200);
    D2fAutoParams p;
    p.tolerance = pixel * 4;
    p.minWidth = 0;
    d2f::Bitmap image = d2f::newRect(pixel, W, H);
    d2f::Bitmap shape = d2f::newRect(pixel, W, H);
    if (!image || !shape)
        return 0;
    const int32_t cx = d2f::centreX(e), cy = d2f::centreY(e);
    Ras_CentreAt(image.get(), cx, cy);
    Ras_CentreAt(shape.get(), cx, cy);
    {
        d2f::Masks masks;
        Ras_FlashAperture(w, image.get(), masks.list(), 0, 0, custom, 1);
    }
    const int64_t imageSet = Ras_CountSet(image.get());
    if (imageSet == 0)
        return 0;
    const int32_t c = std::max(1, Ras_WorldToPixels(image.get(), static_cast<int32_t>(0.1464 * std::min(W, H))));
    auto sameAs = [&](RasterBitmap* candidate) {
        Ras_Xor(candidate, image.get());
        return !d2f::holdsBlock(candidate, std::min(c, 3)) && double(Ras_CountSet(candidate)) < 0.01 * double(imageSet);
    };
    // The sizes of the extents (max - min, the aperture's own measure).
    *xSize = e.xmax - e.xmin;
    *ySize = e.ymax - e.ymin;
    *offset = GeomPoint{cx, cy};
    Ras_SetAll(shape.get());
    if (sameAs(shape.get()))
        return kApTypeRectangle;
    Ras_ClearBitmap(shape.get());
    d2f::OwnedAperture ap(*xSize == *ySize ? Dcode_NewAperture(kApTypeRound, *xSize, 0, 0, nullptr, nullptr)
                                                  : Dcode_NewAperture(kApTypeOblong, *xSize, *ySize, 0, nullptr, nullptr));
    if (!ap)
        return 0;
    {
        d2f::Masks masks;
        Ras_FlashAperture(w, shape.get(), masks.list(), cx, cy, ap.get(), 1);
    }
    if (sameAs(shape.get()))
        return *xSize == *ySize ? kApTypeRound : kApTypeOblong;
    return 0;
}
