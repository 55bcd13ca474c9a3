// Polygon fills: scan lines crossed with the outline and voids of a polygon, the pieces inside
// becoming fill lines (hatch rows, vector solid) or carrying a grid of flashes.
#include "polygons/poly_fill.h"

#include <algorithm>
#include <cmath>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kBoxGrowth = 2;         // grids start this far outside the common box
constexpr int32_t kDefaultLineStep = 3175; // a D-code without a size
constexpr int32_t kVectorOverlap = 12700;  // vector fill lines overlap by 1 mil
constexpr int32_t kFarLeft = -715000000, kFarRight = 715000000;


using i128 = __int128;

int sign(int64_t v) { return (v > 0) - (v < 0); }

// a / b rounded half away from zero; b is not 0.
int64_t roundDiv(i128 a, i128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    const i128 q = a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
    return static_cast<int64_t>(q);
}

int32_t narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

struct Crossing {
    int64_t along; // position along the line (projection on its direction)
    GeomPoint at;
};

struct Line {
    GeomPoint p0;
    int64_t dx, dy;
    int64_t side(GeomPoint p) const { return dx * (int64_t{p.y} - p0.y) - dy * (int64_t{p.x} - p0.x); }
    int64_t along(GeomPoint p) const { return dx * (int64_t{p.x} - p0.x) + dy * (int64_t{p.y} - p0.y); }
};

// The crossings of one ring. Sides are exact; runs of vertices lying on the line are judged by the
// sides of the vertices before and after the run.
void ringCrossings(const PolyFillRing& ring, const Line& line, std::vector<Crossing>* out)
{
    size_t n = ring.size();
    if (n >= 2 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        n--;
    if (n < 2)
        return;
    std::vector<int> side(n);
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        side[i] = sign(line.side(ring[i]));
        if (side[i] != 0 && start == n)
            start = i;
    }
    if (start == n)
        return; // the whole ring lies on the line: it encloses nothing there
    auto at = [&](GeomPoint p) { out->push_back({line.along(p), p}); };
    int previous = side[start];
    size_t runFirst = 0, runLength = 0;
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (start + k) % n, j = (start + k - 1) % n;
        if (side[i] == 0) {
            if (runLength++ == 0)
                runFirst = i;
            continue;
        }
        if (runLength == 0) {
            if (side[i] != previous) {
                // A true crossing inside the edge j -> i: the exact point, rounded to the unit.
                const GeomPoint a = ring[j], b = ring[i];
                const int64_t va = line.side(a), vb = line.side(b);
                const i128 den = i128{va} - vb;
                const GeomPoint p{narrow(a.x + roundDiv(i128{int64_t{b.x} - a.x} * va, den)),
                                  narrow(a.y + roundDiv(i128{int64_t{b.y} - a.y} * va, den))};
                at(p);
            }
        } else {
            const GeomPoint first = ring[runFirst], last = ring[j];
            if (runLength == 1) {
                if (side[i] != previous)
                    at(first); // passes through the vertex
            } else if (side[i] == previous) {
                at(first); // the ring turns back: the edge on the line is a piece of its own
                at(last);
            } else {
                // Steps through along the edge: one crossing, at the far end.
                at(line.along(first) > line.along(last) ? first : last);
            }
            runLength = 0;
        }
        previous = side[i];
    }
}

// The Y size of the D-code's aperture; a default step for an undefined or empty one.
int32_t dcodeSizeY(Workspace* w, int32_t dcode)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(dcode));
    const int32_t y = a ? a->GetSizeY() : 0;
    return y > 0 ? y : kDefaultLineStep;
}

// A fill line of two points with the row's D-code, on the polygon's layer.
// One polygon's fill. A polygon not yet in the design (an importer's) takes its fill unrecorded:
// inserting the polygon records all of it. One already in the design records each line and flash.
struct FillRun {
    Workspace* w;
    Item* polygon;
    bool record;
    int64_t made = 0;
    int64_t lines = 0; // scan lines counted beforehand for the meter
    int64_t done = 0;
    bool ownMeter = true; // inside another operation's meter only its Cancel is heeded
};

// The meter's texts: the step of a D-code grid, a hatch, a vector solid fill; the title of a grid.
constexpr int kMsgFill = 507;
constexpr int kMsgGridStep = 1, kMsgHatchStep = 2, kMsgSolidStep = 3, kMsgGridTitle = 4;

// Counts a scan line; every tenth one reports the share done, and a cancelled meter ends the fill.
int meterLine(FillRun* run, int message)
{
    if (++run->done % 10 != 0 || run->lines <= 0)
        return kPolyFillDone;
    if (!run->ownMeter)
        return Meter_Poll() ? kPolyFillDone : kPolyFillCancelled;
    const int percent = static_cast<int>(std::clamp<int64_t>(run->done * 100 / run->lines, 1, 100));
    return Meter_Update(Msg_GetText(kMsgFill, message), percent) ? kPolyFillDone : kPolyFillCancelled;
}

void appendFill(FillRun* run, Item* line)
{
    if (run->record)
        Item_AppendUndo(run->w, run->polygon->poly.fills, line);
    else
        Item_Append(run->polygon->poly.fills, line);
}

int addFillLine(FillRun* run, GeomPoint a, GeomPoint b, int32_t dcode)
{
    Item* polygon = run->polygon;
    if (++run->made > kPolyFillMaxItems)
        return kPolyFillTooMany;
    SList* path = Node_NewList();
    if (!path || !Vtx_Append(path, a.x, a.y, 0) || !Vtx_Append(path, b.x, b.y, 0)) {
        if (path)
            Vtx_FreeList(path, 1);
        return kPolyFillNoMemory;
    }
    const DrawAttr attr{polygon->layer, ApBase_DcodeNumberToIndex(dcode), polygon->fill, -1};
    Item* line = Item_NewLine(path, &attr);
    if (!line)
        return kPolyFillNoMemory;
    appendFill(run, line);
    return kPolyFillDone;
}

// The rings of a polygon with their boxes, made once for all the scan lines of a fill: a ring
// whose box lies wholly on one side of a line has no crossing with it, which a plane of many
// small voids makes the common case.
struct RingSet {
    const std::vector<PolyFillRing>& rings;
    std::vector<Box> boxes;
    explicit RingSet(const std::vector<PolyFillRing>& r) : rings(r)
    {
        boxes.reserve(r.size());
        for (const PolyFillRing& ring : r) {
            Box b = kGeomEmptyBox;
            for (GeomPoint p : ring) {
                b.xmin = std::min(b.xmin, p.x), b.xmax = std::max(b.xmax, p.x);
                b.ymin = std::min(b.ymin, p.y), b.ymax = std::max(b.ymax, p.y);
            }
            boxes.push_back(b);
        }
    }
};

bool whollyOnOneSide(const Line& line, const Box& b)
{
    const int s = sign(line.side({b.xmin, b.ymin}));
    if (s == 0)
        return false;
    for (GeomPoint c : {GeomPoint{b.xmax, b.ymin}, GeomPoint{b.xmax, b.ymax}, GeomPoint{b.xmin, b.ymax}})
        if (sign(line.side(c)) != s)
            return false;
    return true;
}

void scanSpans(const RingSet& set, GeomPoint p0, GeomPoint p1, std::vector<PolyFillSpan>* out)
{
    out->clear();
    const Line line{p0, int64_t{p1.x} - p0.x, int64_t{p1.y} - p0.y};
    if (line.dx == 0 && line.dy == 0)
        return;
    std::vector<Crossing> crossings;
    for (size_t i = 0; i < set.rings.size(); ++i)
        if (!whollyOnOneSide(line, set.boxes[i]))
            ringCrossings(set.rings[i], line, &crossings);
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& l, const Crossing& r) { return l.along < r.along; });
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const GeomPoint a = crossings[i].at, b = crossings[i + 1].at;
        if (a.x != b.x || a.y != b.y)
            out->push_back({a, b});
    }
}

// Every piece of the scan line inside the polygon becomes a fill line.
int linesAlong(FillRun* run, const RingSet& rings, const PolyFillSpan& scan, int32_t dcode)
{
    std::vector<PolyFillSpan> spans;
    scanSpans(rings, scan.a, scan.b, &spans);
    for (const PolyFillSpan& s : spans)
        if (int r = addFillLine(run, s.a, s.b, dcode))
            return r;
    return kPolyFillDone;
}

Box commonBox(SList* items)
{
    Box box = kGeomEmptyBox;
    for (Item* it = Item_First(items); it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon)
            continue;
        box.xmin = std::min(box.xmin, it->box.xmin);
        box.ymin = std::min(box.ymin, it->box.ymin);
        box.xmax = std::max(box.xmax, it->box.xmax);
        box.ymax = std::max(box.ymax, it->box.ymax);
    }
    if (box.xmin > box.xmax)
        return box;
    return {.xmin = narrow(int64_t{box.xmin} - kBoxGrowth), .ymax = narrow(int64_t{box.ymax} + kBoxGrowth),
            .xmax = narrow(int64_t{box.xmax} + kBoxGrowth), .ymin = narrow(int64_t{box.ymin} - kBoxGrowth)};
}

// Angles into 0..179 as the rows take them: -30 draws at 150, 360 at 180 and so flat.
int32_t rowAngle(int32_t a)
{
    int64_t v = a;
    if (v < 0)
        v = 359 - ((359 - v) % 360);
    else if (v > 360)
        v = ((v - 1) % 360) + 1;
    if (v > 179)
        v -= 180;
    if (v > 179)
        v -= 180;
    return static_cast<int32_t>(v);
}

} // namespace

void PolyFill_ScanSpans(const std::vector<PolyFillRing>& rings, GeomPoint p0, GeomPoint p1,
                        std::vector<PolyFillSpan>* out)
{
    scanSpans(RingSet(rings), p0, p1, out);
}

int PolyFill_HatchLines(const Box& box, int32_t angle, int32_t step, bool useOrigin, int32_t ox, int32_t oy,
                        std::vector<PolyFillSpan>* lines)
{
    lines->clear();
    if (box.xmin > box.xmax || box.ymin > box.ymax)
        return kPolyFillDone;
    const int32_t a = rowAngle(angle);
    const double s = std::max(step, 1);
    double x0 = box.xmin, y0 = box.ymin;
    if (useOrigin) {
        x0 = double(box.xmin) + ox - s;
        y0 = double(box.ymin) + oy - s;
    }
    const double xmax = box.xmax, ymax = box.ymax;
    const bool flat = a < 46 || a > 134;
    // The lines' other end relative to the first: along y for flat lines, along x for steep ones.
    double rise = 0;
    if (flat) {
        if (a != 0)
            rise = std::tan(a * M_PI / 180.0) * (xmax - x0);
    } else if (a != 90) {
        rise = (ymax - y0) * std::cos(a * M_PI / 180.0) / std::sin(a * M_PI / 180.0);
    }
    double first = flat ? y0 : x0;
    const double limit = flat ? ymax : xmax;
    if (rise > 0)
        first -= std::ceil(rise / s) * s; // the far end starts at or below (left of) the corner
    // Lines follow one step apart until both ends have reached the far side of the box.
    const double lowest = std::min(first, first + rise);
    if ((limit - lowest) / s + 1 > double(kPolyFillMaxLines))
        return kPolyFillTooMany;
    for (double v = first; v < limit || v + rise < limit; v += s) {
        const int32_t near = narrow(std::llround(v)), far = narrow(std::llround(v + rise));
        if (flat)
            lines->push_back({{narrow(std::llround(x0)), near}, {box.xmax, far}});
        else
            lines->push_back({{near, narrow(std::llround(y0))}, {far, box.ymax}});
    }
    return kPolyFillDone;
}

std::vector<PolyFillRing> PolyFill_RingsOf(const Item* polygon)
{
    std::vector<PolyFillRing> rings;
    auto add = [&](const SList* outline) {
        PolyFillRing ring;
        for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
            ring.push_back(Vtx_GetPoint(v));
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
    };
    add(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Item_GetKind(v) == kItemPolygon)
            add(v->poly.outline);
    return rings;
}

namespace {

int border(FillRun* run, const PolyFillParams& block)
{
    Item* polygon = run->polygon;
    const int32_t dcode = block.word[2];
    if (dcode == 0)
        return kPolyFillDone;
    const DrawAttr attr{polygon->layer, ApBase_DcodeNumberToIndex(dcode), polygon->fill, -1};
    auto border = [&](const SList* outline) {
        SList* path = Node_NewList();
        for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
            const GeomPoint p = Vtx_GetPoint(v);
            Vtx_Append(path, p.x, p.y, 0);
        }
        if (Item* line = Item_NewLine(path, &attr))
            appendFill(run, line);
    };
    border(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        border(v->poly.outline);
    return kPolyFillDone;
}

int vectorSolid(FillRun* run, const PolyFillParams& block)
{
    Item* polygon = run->polygon;
    const int32_t dcode = block.word[2];
    int32_t step = dcodeSizeY(run->w, dcode);
    if (step > kVectorOverlap)
        step -= kVectorOverlap;
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(polygon);
    const RingSet rings(ringList);
    const Box& b = polygon->box;
    if ((int64_t{b.ymax} - b.ymin) / step > kPolyFillMaxLines)
        return kPolyFillTooMany;
    run->lines = (int64_t{b.ymax} - b.ymin + step - 1) / step;
    for (int64_t y = b.ymin; y < b.ymax; y += step) {
        if (int r = linesAlong(run, rings, {{kFarLeft, narrow(y)}, {kFarRight, narrow(y)}}, dcode))
            return r;
        if (int r = meterLine(run, kMsgSolidStep))
            return r;
    }
    return kPolyFillDone;
}

int hatch(FillRun* run, const PolyFillParams& block, const Box& box)
{
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(run->polygon);
    const RingSet rings(ringList);
    const bool origin = (block.word[5] & 8) != 0;
    std::vector<PolyFillSpan> lines[3];
    for (int row = 0; row < 3; ++row) {
        if (block.word[6 + row] == 0)
            continue;
        if (int r = PolyFill_HatchLines(box, block.word[9 + row], block.word[15 + row], origin, block.word[20],
                                        block.word[21], &lines[row]))
            return r;
        run->lines += static_cast<int64_t>(lines[row].size());
    }
    for (int row = 0; row < 3; ++row)
        for (const PolyFillSpan& line : lines[row]) {
            if (int r = linesAlong(run, rings, line, block.word[6 + row]))
                return r;
            if (int r = meterLine(run, kMsgHatchStep))
                return r;
        }
    return kPolyFillDone;
}

int dcodeGrid(FillRun* run, const PolyFillParams& block, const Box& box)
{
    Item* polygon = run->polygon;
    const int32_t ystep = block.word[17];
    if (ystep <= 0)
        return kPolyFillZeroStep;
    const bool origin = (block.word[5] & 8) != 0;
    int64_t y = box.ymin;
    if (origin && block.word[21] > 0)
        y = int64_t{box.ymin} + block.word[21] - ystep;
    if ((int64_t{box.ymax} - y) / ystep > kPolyFillMaxLines)
        return kPolyFillTooMany;
    run->lines = y < box.ymax ? (int64_t{box.ymax} - y + ystep - 1) / ystep : 0;
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(polygon);
    const RingSet rings(ringList);
    std::vector<PolyFillSpan> spans;
    for (int row = 0; y < box.ymax; y += ystep, row ^= 1) {
        // A skipped row still counts for the meter.
        if (int r = meterLine(run, kMsgGridStep))
            return r;
        const int32_t dcode = block.word[6 + row];
        if (dcode == 0)
            continue;
        const int32_t xstep = block.word[15 + row];
        if (xstep <= 0)
            return kPolyFillZeroStep;
        int64_t x0 = box.xmin;
        if (origin && block.word[20] >= 1)
            x0 = int64_t{box.xmin} + block.word[20] - xstep;
        int64_t c = x0 + block.word[12 + row];
        scanSpans(rings, {box.xmin, narrow(y)}, {box.xmax, narrow(y)}, &spans);
        for (const PolyFillSpan& s : spans) {
            const int64_t left = std::min(s.a.x, s.b.x), right = std::max(s.a.x, s.b.x);
            if (c < left)
                c += (left - c + xstep - 1) / xstep * xstep;
            for (; c < right; c += xstep) {
                if (++run->made > kPolyFillMaxItems)
                    return kPolyFillTooMany;
                const int32_t index = ApBase_DcodeNumberToIndex(dcode);
                NetNode* node = run->record
                                    ? Node_CreateBare(run->w, polygon->poly.nodes, narrow(c), narrow(y), polygon->layer, index)
                                    : Node_AddBare(polygon->poly.nodes, narrow(c), narrow(y), polygon->layer, index);
                if (!node)
                    return kPolyFillNoMemory;
            }
        }
    }
    return kPolyFillDone;
}

int fillList(Workspace* w, SList* items, const PolyFillParams& block, bool record)
{
    const Box box = commonBox(items);
    const int32_t pattern = block.word[0], method = block.word[4];
    for (Item* polygon = Item_First(items); polygon; polygon = polygon->next) {
        if (Item_GetKind(polygon) != kItemPolygon)
            continue;
        // The block's layer (made when missing); -1, the active layer, leaves the polygon where it is.
        if (w && w->layers && block.word[1] >= 0)
            if (Layer* layer = Layer_GetOrCreate(w->layers, block.word[1]); layer && layer != polygon->layer)
                Item_SetLayerDeep(polygon, layer);
        const bool stroked = method != 1 && block.word[2] != 0;
        polygon->aperture = stroked ? ApBase_DcodeNumberToIndex(block.word[2]) : -1;
        polygon->width = stroked ? -1 : 0;
        if (!polygon->poly.params && !PolyParams_CloneFillParams(&polygon->poly.params, &block))
            return kPolyFillNoMemory;
        *polygon->poly.params = block;
        polygon->poly.params->word[kPwEffBorder] = 0;
        polygon->poly.polyType = method == 1 ? kPolyPlain : kPolyFilled;
        FillRun run{w, polygon, record};
        int result = kPolyFillDone;
        if (method == 2 && pattern >= 0 && pattern <= 2) {
            // An importer's or editor's meter already open stays theirs: neither retitled nor closed.
            static constexpr int kTitles[3] = {kMsgSolidStep, kMsgHatchStep, kMsgGridTitle};
            run.ownMeter = !Meter_IsOpen();
            if (run.ownMeter)
                Meter_Update(Msg_GetText(kMsgFill, kTitles[pattern]), 0);
            if (pattern == 0)
                result = vectorSolid(&run, block);
            else if (pattern == 1)
                result = hatch(&run, block, box);
            else
                result = dcodeGrid(&run, block, box);
            if (run.ownMeter)
                Meter_Update(nullptr, -1);
        }
        if (result == kPolyFillDone && method != 1 && !(block.word[5] & 2) && pattern != 2)
            border(&run, block);
        if (result != kPolyFillDone)
            return result;
    }
    return kPolyFillDone;
}

} // namespace

int PolyFill_ApplyToList(Workspace* w, SList* items, const PolyFillParams& block)
{
    return fillList(w, items, block, true);
}

int PolyFill_ApplyForImport(Workspace* w, SList* items, const PolyFillParams& block)
{
    return fillList(w, items, block, false);
}

int PolyFill_Border(Workspace* w, Item* polygon, const PolyFillParams& block)
{
    FillRun run{w, polygon, true};
    return border(&run, block);
}

int PolyFill_VectorSolid(Workspace* w, Item* polygon, const PolyFillParams& block)
{
    FillRun run{w, polygon, true};
    return vectorSolid(&run, block);
}

int PolyFill_Hatch(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box)
{
    FillRun run{w, polygon, true};
    return hatch(&run, block, box);
}

int PolyFill_DcodeGrid(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box)
{
    FillRun run{w, polygon, true};
    return dcodeGrid(&run, block, box);
}

void PolyFill_RegisterServices()
{
    Model_Services().fillPolygonList = [](Workspace* w, SList* items, const PolyFillParams* params) {
        if (params)
            PolyFill_ApplyForImport(w, items, *params);
    };
}
