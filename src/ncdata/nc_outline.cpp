// NC elements as areas (the material the tool removes, as polygon-engine geometry) and as
// machining lengths.
#include <cmath>
#include <cstring>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kRoundEnds = 4;

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundAway(double v) { return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5); }

// The cap comes before the cast because converting a double beyond int32_t is undefined; a
// fraction is cut off, not rounded.
int32_t clampLength(double v) { return v > 2147483647.0 ? 2147483647 : int32_t(v); }

double distance(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

bool isTabKind(uint8_t k) { return k == kNcTab || k == kNcTabCopy; }

// The line's outline (round ends and joints) into the result list; false when refused.
bool closeLine(PEGeom* line, PEGeom result, int32_t width)
{
    // An extract has already closed its run and nulled the line, so the closing call at the end of
    // the list may find nothing to do.
    if (!*line)
        return true;
    PEVertex first = Poly_FirstVtx(*line);
    bool ok;
    // This compares the vertices themselves, not their positions, so it picks out a line of a
    // single vertex.
    if (first && first == Poly_LastVtx(*line)) {
        // A run that never moves still cuts the tool's disc.
        cs_POINTREC at = Poly_VertexPoint(first);
        // The radius is a whole number: width 5 gives 2, while width 1 gives 0 and so no disc,
        // which still counts as success.
        PEGeom disc = width / 2 >= 1 ? Poly_NewCircle(at.x, at.y, width / 2, 1) : nullptr;
        ok = !disc || Poly_AddGeom(result, disc) == kPolyOk;
    } else {
        ok = KyvexPE_LineToPoly(result, *line, width, kRoundEnds) != 0;
    }
    // The line is freed whether or not its outline was accepted; nulling it lets the caller start
    // a new run or delete it again.
    Poly_DeleteGeom(*line);
    *line = nullptr;
    return ok;
}

PEGeom merged(PEGeom list)
{
    if (Poly_GetListSize(list) == 0)
        return list; // nothing to merge: the empty list
    PEGeom m = Poly_Merge(list, 1);
    return m ? m : KyvexPE_NewPEList();
}

// Null for a size below 2, whose halved radius would be 0.
PEGeom disc(GeomPoint at, int32_t size) { return size / 2 >= 1 ? Poly_NewCircle(at.x, at.y, size / 2, 1) : nullptr; }

int32_t toolSizeOf(const Layer* layer, const NcElement* e)
{
    return Nc_GetElementToolSize(layer, e);
}

} // namespace

// Points gather in one line until an extract or the end of the list turns that run into an
// outline. Null means no list or a refused step; a list without points gives an empty geometry
// list. The caller owns the result.
PEGeom NcEd_MillPointsToPEArea(Workspace*, Layer*, const SList* points, int32_t width)
{
    if (!points)
        return nullptr;
    PEGeom result = KyvexPE_NewPEList();
    PEGeom line = nullptr;
    bool ok = true;
    for (const NcPoint* p = static_cast<const NcPoint*>(points->head); p && ok; p = p->next) {
        // Tabs add no vertex, so the area runs through them as if the segment were uncut.
        if (isTabKind(p->kind))
            continue;
        switch (p->kind) {
        case kNcPoint:
        case kNcPlunge:
            if (!line)
                line = KyvexPE_NewPELine();
            ok = Poly_AddVtx(line, p->x, p->y) == kPolyOk;
            break;
        case kNcArc:
        case kNcPlungeArc: {
            if (!line)
                line = KyvexPE_NewPELine();
            // The arc ends at the next point that is not a tab; an arc point with none after it
            // adds just its own vertex.
            const NcPoint* end = Nc_GetNextNonTabPoint(p);
            ok = Poly_AddVtx(line, p->x, p->y) == kPolyOk;
            if (ok && end) {
                GeomPoint e = Nc_GetPointPos(end);
                // The radius is taken from centre to start in whole units: offsets 3 and 4 give 5.
                int32_t r = int32_t(roundAway(std::hypot(double(p->x) - p->cx, double(p->y) - p->cy)));
                ok = Poly_AddArcToLine(line, p->cx, p->cy, r, p->x, p->y, e.x, e.y, p->clockwise) == kPolyOk;
            }
            break;
        }
        case kNcExtract:
            if (!line)
                line = KyvexPE_NewPELine();
            ok = Poly_AddVtx(line, p->x, p->y) == kPolyOk && closeLine(&line, result, width);
            break;
        default:
            ok = false;
        }
    }
    // A path that does not end in an extract still has its last run open here.
    if (ok)
        ok = closeLine(&line, result, width);
    // Still set only when a vertex or arc was refused before closeLine could take the line.
    Poly_DeleteGeom(line);
    if (!ok) {
        Poly_DeleteGeom(result);
        return nullptr;
    }
    return merged(result);
}

PEGeom NcEd_HitsToPEArea(Workspace*, Layer*, const SList* points, int32_t size)
{
    if (!points)
        return nullptr;
    PEGeom result = KyvexPE_NewPEList();
    for (const NcPoint* p = static_cast<const NcPoint*>(points->head); p; p = p->next) {
        PEGeom d = disc(Nc_GetPointPos(p), size);
        // Unlike a mill run, a size too small for a disc refuses the whole list. A disc that was
        // not added does not belong to the result, so it is freed separately.
        if (!d || Poly_AddGeom(result, d) != kPolyOk) {
            Poly_DeleteGeom(d);
            Poly_DeleteGeom(result);
            return nullptr;
        }
    }
    return merged(result);
}

PEGeom NcEd_ElementToPEGeom(Workspace* w, Layer* layer, const NcElement* e)
{
    if (!e)
        return nullptr;
    int32_t size = toolSizeOf(layer, e);
    switch (e->type) {
    case kNcMillPath:
    case kNcMillSlot:
    case kNcMillCircle:
        return NcEd_MillPointsToPEArea(w, layer, Nc_GetElementPointList(e), size);
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
    case kNcDrilledText:
    case kNcDrillSlot:
    case kNcDrillCircle:
        return NcEd_HitsToPEArea(w, layer, Nc_GetElementPointList(e), size);
    default:
        return nullptr;
    }
}

PEGeom NcEd_PointToPEFlash(Workspace*, Layer* layer, const NcElement* e, const NcPoint* p)
{
    if (!e || !p || !Nc_IsDrillType(e->type))
        return nullptr;
    if (p->kind != kNcPoint && p->kind != kNcHit && p->kind != kNcPairA && p->kind != kNcPairB &&
        p->kind != kNcLinkedCopy)
        return nullptr;
    PEGeom d = disc(Nc_GetPointPos(p), toolSizeOf(layer, e));
    if (!d)
        return nullptr;
    PEGeom list = KyvexPE_NewPEList();
    Poly_AddGeom(list, d);
    return list;
}

PEGeom NcEd_PointToPEFlashAlias(Workspace* w, Layer* layer, const NcElement* e, const NcPoint* p)
{
    return NcEd_PointToPEFlash(w, layer, e, p);
}

// A segment's length counts for its starting point, so the last point, extracts and tabs give 0
// and a sum over the list takes each segment once.
int32_t NcEd_SegmentLength(const NcPoint* p)
{
    if (!p)
        return 0;
    if (p->kind == kNcPoint || p->kind == kNcPlunge) {
        const NcPoint* n = Nc_GetNextNonTabPoint(p);
        return n ? clampLength(distance(Nc_GetPointPos(p), Nc_GetPointPos(n))) : 0;
    }
    if (p->kind != kNcArc && p->kind != kNcPlungeArc)
        return 0;
    GeomPoint s, e, c;
    if (!Nc_GetArcGeometry(p, &s, &e, &c))
        return 0;
    double r = distance(s, c);
    double a = std::atan2(double(e.y) - c.y, double(e.x) - c.x) - std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    // The sweep is counterclockwise from s to e, so it depends on the order Nc_GetArcGeometry
    // returns them in. From 170 to -170 degrees the difference is -340, which becomes 20; equal
    // angles become a full circle.
    while (a <= 0)
        a += 2 * kPi;
    return clampLength(roundAway(r * a));
}

// Each segment is already whole units before it is added: three lines of 1.41 give 3. Summing in
// double keeps a long path from overflowing before the clamp.
int32_t NcEd_ListPathLength(const SList* points)
{
    double sum = 0;
    for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next)
        sum += NcEd_SegmentLength(p);
    return clampLength(sum);
}

// Straight distances between successive points other than tabs, whatever their kind. The fraction
// is dropped only once, at the end: three steps of 1.41 give 4.
int32_t NcEd_ListChainLength(const SList* points)
{
    double sum = 0;
    const NcPoint* prev = nullptr;
    for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next) {
        if (isTabKind(p->kind))
            continue;
        if (prev)
            sum += distance(Nc_GetPointPos(prev), Nc_GetPointPos(p));
        prev = p;
    }
    return clampLength(sum);
}

int32_t NcEd_ElementLength(Workspace* w, Layer* layer, const NcElement* e)
{
    if (!e)
        return 0;
    const int32_t* body = e->values.body;
    switch (e->type) {
    case kNcMillPath:
        return NcEd_ListPathLength(Nc_GetElementPointList(e));
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        return NcEd_ListChainLength(e->points);
    case kNcDrilledText: {
        const WsSettings* s = w ? w->settings : nullptr;
        // Without a workspace or settings the factor is 6.
        double k = s && s->machineType[kMachineDrill] == 5 ? 5 : 6;
        size_t chars = e->text ? std::strlen(e->text) : 0;
        // The length per character is truncated before multiplying: tool size 12 with factor 6
        // gives 86.4, so 86, and three characters give 258.
        return clampLength(double(chars) * std::trunc(k * toolSizeOf(layer, e) * 1.2));
    }
    case kNcMillSlot:
    case kNcDrillSlot:
        // Measured between the two end points held in the body, without the tool's round ends.
        return clampLength(distance({body[0], body[1]}, {body[2], body[3]}));
    case kNcMillCircle:
        return NcEd_ListPathLength(e->points);
    case kNcDrillCircle:
        // Here body[2] serves as the radius: 100 gives 628.
        return clampLength(std::trunc(2 * kPi * body[2]));
    default:
        return 0;
    }
}
