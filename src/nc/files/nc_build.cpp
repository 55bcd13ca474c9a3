// The NC build context: blocks of an NC file into NC elements and points.
#include "nc/files/nc_build.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "ncdata/nc_corner.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_map.h"
#include "nc/files/nc_scan.h"

namespace {

// The element before e in the context's list; null for the first (or one not in the list).
NcElement* elementBefore(const NcBuildContext* c, const NcElement* e)
{
    NcElement* before = nullptr;
    for (NcElement* p = Nc_FirstElement(c->elements); p && p != e; p = p->next)
        before = p;
    return before;
}

// RepeatPattern tests this limit before each copy and stops when the count is above it, so its
// copies can bring the list to 1000001 elements but no further.
constexpr int32_t kNcMaxElements = 1000000;

// pos and prev stay in file coordinates; the origin is added here, when a point goes into an
// element. Adding it to pos itself would count it again on the next output.
NcBuildPoint outputPoint(const NcBuildContext* c)
{
    return {NcFile_Add(c->pos.x, c->origin.x), NcFile_Add(c->pos.y, c->origin.y)};
}

NcBuildPoint previousOutputPoint(const NcBuildContext* c)
{
    // An axis that has had no position yet counts as 0, so an arc in the first move starts from
    // the origin.
    int32_t px = c->prev.x == kNcNoPosition ? 0 : c->prev.x;
    int32_t py = c->prev.y == kNcNoPosition ? 0 : c->prev.y;
    return {NcFile_Add(px, c->origin.x), NcFile_Add(py, c->origin.y)};
}

// prev is where the next arc starts, so a method calls this once the current position has gone
// into an element. Skipping it would make the following arc start one move too early.
void keepPosition(NcBuildContext* c) { c->prev = c->pos; }

// The element takes the tool selected at this moment. Without a list nothing is made and null
// comes back, which the callers have to check.
NcElement* appendElement(NcBuildContext* c, int32_t type)
{
    if (!c->elements)
        return nullptr;
    NcElement* e = Nc_NewElement(type, c->tool, 0);
    return Nc_AppendToList(c->elements, e);
}

int32_t drillType(const NcBuildContext* c) { return c->plated ? kNcPlatedDrill : kNcUnplatedDrill; }

// The drill path that takes hits: the current one, or a new one. A current element of another
// kind (a rout left open before a drill block) is closed first so that no hit is dropped.
NcElement* drillPath(NcBuildContext* c)
{
    if (c->current && c->current->type != drillType(c))
        NcBuild_CloseElement(c);
    if (!c->current) {
        c->current = appendElement(c, drillType(c));
        // Drill paths carry no compensation index, unlike rout paths, which take it from the
        // context in StartMillPath.
        if (c->current)
            c->current->values.compIndex = 0;
    }
    return c->current;
}

void appendHit(NcBuildContext* c, NcBuildPoint p)
{
    // A hit is counted only when there is a path to hold it, so hits agrees with the points
    // stored.
    if (NcElement* e = drillPath(c)) {
        Nc_AddPoint(e, kNcHit, p.x, p.y);
        ++c->hits;
    }
}

NcPoint* lastPoint(const NcElement* e) { return e && e->points ? static_cast<NcPoint*>(e->points->tail) : nullptr; }

void removeLastPoint(NcElement* e)
{
    // The points are singly linked, so the new tail is found by walking from the head. A list of
    // one point ends with both head and tail null, and the point is freed only after it is
    // unlinked.
    SList* list = e->points;
    NcPoint* last = static_cast<NcPoint*>(list->tail);
    if (!last)
        return;
    NcPoint* before = nullptr;
    for (NcPoint* p = static_cast<NcPoint*>(list->head); p && p != last; p = p->next)
        before = p;
    if (before)
        before->next = nullptr;
    else
        list->head = nullptr;
    list->tail = before;
    --list->count;
    Nc_FreePoint(last);
}

// Rounds the corner before the point just added when a corner radius is armed; a corner that
// cannot be rounded stays sharp and the reader's report says so.
void filletStep(NcBuildContext* c)
{
    if (!c->activeFillet || !c->current || !c->current->points)
        return;
    SList* list = c->current->points;
    // With points A, B and C, where C was just added, B is the corner. It needs a point before it
    // as well, so the first two points of a path round nothing.
    NcPoint* corner = Nc_GetPrevNonTabPoint(list, static_cast<NcPoint*>(list->tail));
    if (!corner || !Nc_GetPrevPoint(list, corner))
        return;
    // The compensation radius comes from the element's tool in the table, so the rounding is told
    // the path's offset as well as its side.
    const int32_t offset = NcEd_GetElementCompRadius(c->table, c->current);
    // The path is the reader's until the read ends: nothing goes to the journal.
    if (!NcRound_Corner(nullptr, list, corner, c->activeFilletValue, c->current->values.compSide, offset))
        c->filletFailed = 1;
}

void addArc(NcBuildContext* c)
{
    // An arc extends an open rout path only. With a drill path open, or none, the block adds
    // nothing and prev stays where it was.
    if (!c->current || c->current->type != kNcMillPath)
        return;
    if (c->arcForm == 0) {
        // No centre was ever given: the move is taken as straight.
        NcBuild_AddMillPoint(c);
        return;
    }
    // The mode was already exchanged in SetMode for versions with reversed arcs, so the direction
    // must not be turned a second time here.
    const int cw = c->mode == kNcModeArcCw ? 1 : 0;
    NcBuildPoint s = previousOutputPoint(c);
    NcBuildPoint e = outputPoint(c);
    NcBuildPoint centre;
    if (c->arcForm == 2)
        centre = NcBuild_ArcCentreFromRadius(c->radius, s, e, cw);
    else if (c->unsignedOffsets)
        centre = NcBuild_ArcCentreFromUnsignedOffsets(c->centreI, c->centreJ, s, e, cw);
    else
        centre = {NcFile_Add(s.x, -int64_t {c->centreI}), NcFile_Add(s.y, -int64_t {c->centreJ})};
    // The arc point carries the start's coordinates itself. The plain point that the previous move
    // left there is taken out first, or the path would hold the start twice.
    NcPoint* last = lastPoint(c->current);
    if (last && last->x == s.x && last->y == s.y)
        removeLastPoint(c->current);
    Nc_AddArcPoint(c->current, s.x, s.y, centre.x, centre.y, cw);
    Nc_AddPoint(c->current, kNcPoint, e.x, e.y);
    filletStep(c);
    keepPosition(c);
}

// The circle is an element of its own: the open one is closed and the new one does not become
// current. The body holds the position, the radius, 1 for the outside modes and 1 for the
// clockwise modes, in that order.
void addMillCircle(NcBuildContext* c)
{
    NcBuild_CloseElement(c);
    NcElement* e = appendElement(c, kNcMillCircle);
    if (!e)
        return;
    NcBuildPoint p = outputPoint(c);
    e->values.feedRate = c->feedRate;
    e->values.compSide = c->compSide;
    e->values.body[0] = p.x;
    e->values.body[1] = p.y;
    e->values.body[2] = c->radius;
    e->values.body[3] = c->mode == kNcModeCircleOutCw || c->mode == kNcModeCircleOutCcw ? 1 : 0;
    e->values.body[4] = c->mode == kNcModeCircleInCw || c->mode == kNcModeCircleOutCw ? 1 : 0;
    keepPosition(c);
}

void addRectangle(NcBuildContext* c)
{
    NcBuild_CloseElement(c);
    NcElement* e = appendElement(c, kNcMillPath);
    if (!e)
        return;
    e->values.feedRate = c->feedRate;
    e->values.compSide = c->mode == kNcModeRectRight ? 2 : 1;
    int64_t h = c->rectForm == 1 ? c->centreJ : c->radius;
    int64_t w = c->rectForm == 1 ? c->centreI : c->radius;
    // The tool size comes from the layer; only a context without a layer looks in the table. An
    // unknown tool there leaves the size as the layer call gave it.
    int64_t s = Nc_GetLayerToolSize(c->layer, c->tool);
    if (!c->layer && c->table)
        if (const NcTool* t = NcTool_FindTool(c->table, c->tool))
            s = t->size;
    NcBuildPoint p = outputPoint(c);
    int64_t q = c->mode == kNcModeRectRight ? w / 2 : -(w / 2);
    int64_t h2 = h / 2;
    // The path starts one tool size below the middle of the top edge, rises to it, goes round and
    // ends there. For position (0, 0), width 400, height 200 and size 50 to the right: (0,50),
    // (0,100), (200,100), (200,-100), (-200,-100), (-200,100), (0,100). To the left q is negative
    // and the turn runs the other way.
    const int64_t pts[7][2] = {{p.x, p.y + h2 - s}, {p.x, p.y + h2},     {p.x + q, p.y + h2}, {p.x + q, p.y - h2},
                               {p.x - q, p.y - h2}, {p.x - q, p.y + h2}, {p.x, p.y + h2}};
    for (const auto& q2 : pts)
        Nc_AddPoint(e, kNcPoint, NcFile_Add(q2[0], 0), NcFile_Add(q2[1], 0));
    keepPosition(c);
}

// The two positions give opposite corners of the package. Their distance along a row decides only
// the direction of the pins; how many there are and how far apart comes from pinCount and pitch.
void addDip(NcBuildContext* c)
{
    drillPath(c);
    NcBuildPoint f = c->firstPoint, p = c->pos;
    int64_t sx, sy, rx, ry;
    // An x distance equal to the row spacing means rows that run along y. From (0, 0) to (3810000,
    // 8890000) with the default values, the rows stand at x 0 and 3810000, each with 8 pins from y
    // 0 to 7 * 1270000 = 8890000. In other cases the rows run along x, at the y of the two
    // positions.
    if (std::llabs(int64_t {p.x} - f.x) == c->rowSpacing) {
        sx = 0;
        sy = p.y < f.y ? -int64_t {c->pitch} : c->pitch;
        rx = p.x;
        ry = f.y;
    } else {
        sx = p.x < f.x ? -int64_t {c->pitch} : c->pitch;
        sy = 0;
        rx = f.x;
        ry = p.y;
    }
    // A pin count outside 1 to 9999 gives no hits, but the pair of positions is still used up.
    const int32_t n = c->pinCount > 0 && c->pinCount < 10000 ? c->pinCount : 0;
    for (int row = 0; row < 2; ++row) {
        int64_t x = row ? rx : f.x, y = row ? ry : f.y;
        for (int32_t k = 0; k < n; ++k)
            appendHit(c, {NcFile_Add(x + k * sx, c->origin.x), NcFile_Add(y + k * sy, c->origin.y)});
    }
    keepPosition(c);
    c->firstPointSet = 0;
}

void addEightPin(NcBuildContext* c)
{
    NcBuildPoint f = c->firstPoint, p = c->pos;
    if (f.x == p.x && f.y == p.y)
        return; // the next position pairs with the same first point
    drillPath(c);
    // The two positions are opposite pins. Half their x distance is the radius, or half the y
    // distance when x is the same; the centre is their midpoint.
    int64_t d = p.x != f.x ? std::llabs(int64_t {p.x} - f.x) / 2 : std::llabs(int64_t {p.y} - f.y) / 2;
    int64_t kx = (int64_t {f.x} + p.x) / 2 + c->origin.x, ky = (int64_t {f.y} + p.y) / 2 + c->origin.y;
    // The diagonal pins lie at 45 degrees, so each axis moves by the radius times the sine of 45
    // degrees, rounded to the nearest unit. From (0, 0) to (2000, 0) the centre is (1000, 0), the
    // radius 1000 and the diagonal step 707.
    double ed = static_cast<double>(d) * 0.7071067811865;
    int64_t e = static_cast<int64_t>(ed < 0 ? -std::floor(-ed + 0.5) : std::floor(ed + 0.5));
    const int64_t offs[8][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-e, -e}, {-e, e}, {e, e}, {e, -e}};
    for (const auto& o : offs)
        appendHit(c, {NcFile_Add(kx, o[0]), NcFile_Add(ky, o[1])});
    keepPosition(c);
    c->firstPointSet = 0;
}

void addMarker(NcBuildContext* c)
{
    // A marker ends the open path, so hits or moves after it start a new element and the list
    // keeps the file's order. This happens even when a blank text makes no element.
    NcBuild_CloseElement(c);
    NcBuildPoint p = outputPoint(c);
    bool blank = c->text.find_first_not_of(" \t*") == std::string::npos;
    NcElement* e = nullptr;
    if (c->marker == kNcMarkerStop) {
        e = appendElement(c, kNcOptionalStop);
    } else if (!blank && (c->marker == kNcMarkerText0 || c->marker == kNcMarkerText1)) {
        e = appendElement(c, kNcDrilledText);
        if (e)
            e->values.body[2] = c->marker == kNcMarkerText1 ? 1 : 0;
    } else if (!blank && c->marker == kNcMarkerMessage) {
        e = appendElement(c, kNcOperatorMessage);
    }
    if (e) {
        e->values.body[0] = p.x;
        e->values.body[1] = p.y;
        if (e->type != kNcOptionalStop)
            Nc_SetElementText(e, c->text.c_str());
        keepPosition(c);
    }
    // A stop leaves the text alone, so a text already read is still there for a later text or
    // message marker. The marker itself is cleared in all cases, or the next Flush would come here
    // again.
    if (c->marker != kNcMarkerStop)
        c->text.clear();
    c->marker = kNcMarkerNone;
}

// The angle travelled from s to e around c, from 0 up to but not including a full turn. Around (0,
// 0) from (1, 0) to (0, 1) it is a quarter turn counterclockwise and three quarters clockwise.
// Equal start and end directions give 0 both ways, not a full circle.
double sweep(NcBuildPoint c, NcBuildPoint s, NcBuildPoint e, int cw)
{
    const double kTwoPi = 6.283185307179586;
    double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    double ccw = a1 - a0;
    while (ccw < 0)
        ccw += kTwoPi;
    while (ccw >= kTwoPi)
        ccw -= kTwoPi;
    return cw ? (ccw == 0 ? 0 : kTwoPi - ccw) : ccw;
}

} // namespace

// The answer is kept in arcsReversed, which exchanges both the arc directions in SetMode and the
// compensation sides in SetCompensationSide.
int NcBuild_VersionReversesArcs(int32_t version) { return version == 3 || version == 4 || version == 7 || version == 8; }

void NcBuild_Init(NcBuildContext* c, Workspace* w, int unsignedOffsets, int32_t coordMode, Layer* layer,
                  NcToolMap* map, NcToolTable* table, SList* elements, int plated, int32_t version)
{
    if (!c)
        return;
    *c = NcBuildContext {};
    c->w = w;
    c->unsignedOffsets = unsignedOffsets;
    // A value other than 2 counts as absolute, so the mode is 1 or 2 from here on.
    c->coordMode = coordMode == 2 ? 2 : 1;
    c->layer = layer;
    c->map = map;
    c->table = table;
    c->elements = elements;
    c->plated = plated;
    c->arcsReversed = NcBuild_VersionReversesArcs(version);
    char value[16] = {};
    // The preference is read once per context; a change to it while a file is being read has no
    // effect on that read.
    Pref_ReadString("ExcellonOptions", "Reset_Current_Point_To_Zero_On_Tool_Change_Imp", "No", value, sizeof value);
    c->resetOnToolChange = strcasecmp(value, "Yes") == 0 ? 1 : 0;
}

// Only the position changes here; Flush makes the element at the end of the block. In mode 2 the
// value is added, so 200 after 500 gives 700, and a second call in the same block would move the
// position again.
void NcBuild_SetX(NcBuildContext* c, int32_t x)
{
    if (!c)
        return;
    c->pos.x = c->coordMode == 2 ? NcFile_Add(c->pos.x, x) : x;
    c->posSet = 1;
}

void NcBuild_SetY(NcBuildContext* c, int32_t y)
{
    if (!c)
        return;
    c->pos.y = c->coordMode == 2 ? NcFile_Add(c->pos.y, y) : y;
    c->posSet = 1;
}

// Neither pointer is checked, so both must be valid. The coordinate mode affects later SetX and
// SetY calls only, so these codes have to be taken before the block's coordinates. With both G90
// and G91 in a block, G91 wins.
void NcBuild_TakeModeCodes(NcBuildContext* c, NcWordList* words)
{
    if (words->TakeCode('G', 90))
        c->coordMode = 1;
    if (words->TakeCode('G', 91))
        c->coordMode = 2;
    // G40, G41 and G42 map to sides 0, 1 and 2.
    for (int32_t side = 0; side < 3; ++side)
        if (words->TakeCode('G', 40 + side))
            NcBuild_SetCompensationSide(c, side);
}

void NcBuild_SetCompensationSide(NcBuildContext* c, int32_t side)
{
    if (!c)
        return;
    // Reversed versions exchange sides 1 and 2 (3 - 1 = 2, 3 - 2 = 1); side 0 stays.
    if (c->arcsReversed && (side == 1 || side == 2))
        side = 3 - side;
    c->compSide = side;
    // An element has a single side, so a code given while a path is open changes the whole path,
    // including the points already in it.
    if (c->current)
        c->current->values.compSide = side;
}

namespace {

// The form is noted for the mode in force, so the mode must be set before the centre words. Arc
// and rectangle forms are kept apart and last beyond the block: an arc without centre words uses
// the last form and values again.
void setCentreForm(NcBuildContext* c, int32_t form)
{
    if (c->mode == kNcModeArcCw || c->mode == kNcModeArcCcw)
        c->arcForm = form;
    else if (c->mode == kNcModeRectRight || c->mode == kNcModeRectLeft)
        c->rectForm = form;
}

} // namespace

void NcBuild_SetCentreI(NcBuildContext* c, int32_t value)
{
    if (!c)
        return;
    c->centreI = value;
    setCentreForm(c, 1);
}

void NcBuild_SetCentreJ(NcBuildContext* c, int32_t value)
{
    if (!c)
        return;
    c->centreJ = value;
    setCentreForm(c, 1);
}

void NcBuild_SetRadius(NcBuildContext* c, int32_t value)
{
    if (!c)
        return;
    // The sign is kept because ArcCentreFromRadius uses it to choose between the short and the
    // long arc.
    c->radius = value;
    setCentreForm(c, 2);
}

void NcBuild_SetText(NcBuildContext* c, const char* text)
{
    if (!c || !text)
        return;
    std::string t(text);
    // Text of nothing but blanks, tabs and stars is ignored, so an earlier text stays in place.
    if (t.find_first_not_of(" \t*") == std::string::npos)
        return;
    // The closing star goes before the quotes are tested, otherwise the text would not end in a
    // quote: "A B"* becomes A B. A text cut to 255 characters keeps its last character even if it
    // is a star.
    if (t.size() > 255)
        t.resize(255);
    else if (!t.empty() && t.back() == '*')
        t.pop_back();
    // A text with blanks is written between double quotes.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        t = t.substr(1, t.size() - 2);
    c->text = t;
}

void NcBuild_SetOrientation(NcBuildContext* c, int swap, int mirrorX, int mirrorY)
{
    if (!c)
        return;
    // These flags apply to the copies RepeatPattern makes; positions and repeated hits do not use
    // them.
    c->swap = swap ? 1 : 0;
    c->mirrorX = mirrorX ? 1 : 0;
    c->mirrorY = mirrorY ? 1 : 0;
}

void NcBuild_SetMode(NcBuildContext* c, int32_t mode)
{
    if (!c)
        return;
    // Straight moves, arcs and the two canned patterns can go on in the open element. Other modes
    // make elements of their own or none, so the open one ends here.
    if (mode != kNcModeLinear && mode != kNcModeArcCw && mode != kNcModeArcCcw && mode != kNcModeDip &&
        mode != kNcModeEightPin)
        NcBuild_CloseElement(c);
    // The exchange relies on the numbering of the modes: in this range the two directions of a
    // shape are neighbours, the even number first. A mode added inside the range must keep that
    // pairing.
    if (c->arcsReversed && mode >= kNcModeArcCw && mode <= kNcModeRectLeft)
        mode = (mode % 2 == 0) ? mode + 1 : mode - 1;
    c->mode = mode;
    // A first position still waiting for its partner is dropped, so it cannot pair with one given
    // under the new mode.
    c->firstPointSet = 0;
    if (mode == kNcModeDip) {
        // The sizes go back to these values each time the mode is chosen, so other sizes must be
        // set after SetMode. The row spacing is three pitches.
        c->pitch = 1270000;
        c->rowSpacing = 3810000;
        c->pinCount = 8;
    }
}

void NcBuild_SelectTool(NcBuildContext* c, int32_t kind, int32_t fileTool)
{
    if (!c)
        return;
    // drillPath compares only the element type, so an element left open would take the new tool's
    // hits under the old tool.
    NcBuild_CloseElement(c);
    c->tool = NcToolMap_MapById(c->map, fileTool, kind);
    if (c->resetOnToolChange)
        c->pos = {0, 0};
}

void NcBuild_SetToolFeed(NcBuildContext* c, int32_t feed)
{
    if (!c || !c->current)
        return;
    // The feed goes to the tool of the open element, not to the context's tool. A tool without
    // importedMark keeps its own feed.
    NcTool* t = NcTool_FindTool(c->table, c->current->tool);
    if (t && t->importedMark)
        t->feedRate = feed;
}

void NcBuild_MarkSlotStart(NcBuildContext* c)
{
    // Kept without the origin, which AddDrillSlot adds when it writes both ends.
    if (c)
        c->slotStart = c->pos;
}

void NcBuild_MarkCircleCentre(NcBuildContext* c)
{
    if (c)
        c->circleCentre = c->pos;
}

void NcBuild_SetToolingOffset(NcBuildContext* c, int32_t x, int32_t y)
{
    if (!c || !c->w)
        return;
    // There is one marker per kind, 2 for milling and 3 for drilling: the first one found is
    // moved, and a new one is added only when there is none.
    const int32_t kind = c->machineMode == kNcMachineMill ? 2 : 3;
    // The design's markers: those of the CAM editor's list.
    WsMarkerList* list = &c->w->markers[kEditorCam];
    for (MarkerPoint* m = Mark_First(*list); m; m = m->next)
        if (m->kind == kind) {
            m->x = x;
            m->y = y;
            return;
        }
    Mark_Add(list, kind, 0, 0, x, y);
}

void NcBuild_CloseElement(NcBuildContext* c)
{
    if (!c || !c->current)
        return;
    NcElement* e = c->current;
    // current is cleared before the element may be deleted, so the context does not go on pointing
    // at freed memory.
    c->current = nullptr;
    // A rout path needs two points to cut anything; one that only has its start is dropped. Other
    // element types stay as they are.
    if (e->type != kNcMillPath || Nc_CountPoints(e) >= 2)
        return;
    // A pattern's marks that name the dropped path move off it: its range keeps its other
    // elements (none left, no range), the mark before a pattern becomes the path's predecessor.
    for (NcPatternMark& m : c->patterns) {
        if (m.mark == e)
            m.mark = elementBefore(c, e);
        if (m.first == e && m.last == e)
            m.first = m.last = nullptr;
        else if (m.first == e)
            m.first = e->next;
        else if (m.last == e)
            m.last = elementBefore(c, e);
    }
    // Deleting has to come last, since the marks above are moved with the element's place in the
    // list and its next pointer.
    Nc_DeleteElement(c->w, c->layer, c->elements, &e);
}

void NcBuild_StartMillPath(NcBuildContext* c)
{
    if (!c)
        return;
    NcBuild_CloseElement(c);
    NcElement* e = appendElement(c, kNcMillPath);
    if (!e)
        return;
    e->values.feedRate = c->feedRate;
    e->values.compSide = c->compSide;
    e->values.compIndex = c->compIndex;
    // AddMillPoint works on current, so this must be set before the path's first point, the
    // present position, is added.
    c->current = e;
    NcBuild_AddMillPoint(c);
}

void NcBuild_AddMillPoint(NcBuildContext* c)
{
    // Only a rout path takes mill points: a rapid move after hits is no hit of their drill path.
    if (!c || !c->current || c->current->type != kNcMillPath)
        return;
    NcBuildPoint p = outputPoint(c);
    NcPoint* last = lastPoint(c->current);
    // A move to the point where the path already ends adds nothing. It also skips the rounding
    // step, which would otherwise treat the same corner again.
    if (last && last->x == p.x && last->y == p.y)
        return;
    Nc_AddPoint(c->current, kNcPoint, p.x, p.y);
    filletStep(c);
    keepPosition(c);
}

void NcBuild_Flush(NcBuildContext* c)
{
    if (!c)
        return;
    // The block that ends text mode makes no element; it only returns to straight moves.
    if (c->mode == kNcModeText) {
        c->mode = kNcModeLinear;
        return;
    }
    // A pending marker comes before the machine mode, so the block's position places the marker
    // and is not also drilled or routed.
    if (c->marker != kNcMarkerNone) {
        addMarker(c);
        return;
    }
    if (c->machineMode == kNcMachineDrill) {
        if (c->mode == kNcModeDip || c->mode == kNcModeEightPin) {
            if (!c->posSet)
                return;
            // The canned patterns need two positions: the first block only stores one, the second
            // makes the hits.
            if (!c->firstPointSet) {
                c->firstPoint = c->pos;
                c->firstPointSet = 1;
                return;
            }
            if (c->mode == kNcModeDip) {
                addDip(c);
                // DIP mode ends after one pattern, while the eight pin mode stays on and takes
                // further pairs.
                c->mode = kNcModeLinear;
            } else {
                addEightPin(c);
            }
            return;
        }
        if (c->posSet) {
            appendHit(c, outputPoint(c));
            keepPosition(c);
        }
        return;
    }
    if (c->machineMode != kNcMachineMill)
        return;
    switch (c->mode) {
    case kNcModeLinear:
        if (c->posSet)
            NcBuild_AddMillPoint(c);
        break;
    case kNcModeArcCw:
    case kNcModeArcCcw:
        if (c->posSet)
            addArc(c);
        break;
    case kNcModeCircleInCw:
    case kNcModeCircleInCcw:
    case kNcModeCircleOutCw:
    case kNcModeCircleOutCcw:
        addMillCircle(c);
        // Circles and rectangles are made once per mode code. With the mode cleared, later blocks
        // add nothing until a new mode is set; otherwise each would make the shape again.
        c->mode = kNcModeNone;
        break;
    case kNcModeRectRight:
    case kNcModeRectLeft:
        addRectangle(c);
        c->mode = kNcModeNone;
        break;
    default:
        break;
    }
}

void NcBuild_AddDrillSlot(NcBuildContext* c)
{
    if (!c)
        return;
    NcBuild_CloseElement(c);
    NcElement* e = appendElement(c, kNcDrillSlot);
    if (!e)
        return;
    NcBuildPoint p = outputPoint(c);
    // The body holds the start and then the end, each moved by the origin.
    e->values.body[0] = NcFile_Add(c->slotStart.x, c->origin.x);
    e->values.body[1] = NcFile_Add(c->slotStart.y, c->origin.y);
    e->values.body[2] = p.x;
    e->values.body[3] = p.y;
    keepPosition(c);
}

void NcBuild_AddDrillCircle(NcBuildContext* c)
{
    if (!c)
        return;
    NcBuild_CloseElement(c);
    NcElement* e = appendElement(c, kNcDrillCircle);
    if (!e)
        return;
    e->values.body[0] = NcFile_Add(c->circleCentre.x, c->origin.x);
    e->values.body[1] = NcFile_Add(c->circleCentre.y, c->origin.y);
    // The body takes the radius, so the diameter is halved; an odd one loses its half unit, 5
    // giving 2.
    e->values.body[2] = c->circleDiameter / 2;
    keepPosition(c);
}

// Each repeat moves the position first and then drills: from x 0, a count of 3 with dx 100 gives
// hits at 100, 200 and 300. A count of 0 or less does nothing. The point budget is shared with
// RepeatPattern, and once it is used up both stop for the rest of the read.
void NcBuild_RepeatHits(NcBuildContext* c, int32_t count, int32_t dx, int32_t dy)
{
    if (!c || c->repeatsCut)
        return;
    for (int32_t k = 0; k < count; ++k) {
        if (c->repeatedPoints >= c->repeatLimit) {
            c->repeatsCut = 1;
            return;
        }
        ++c->repeatedPoints;
        c->pos = {NcFile_Add(c->pos.x, dx), NcFile_Add(c->pos.y, dy)};
        appendHit(c, outputPoint(c));
        keepPosition(c);
    }
}

void NcBuild_SetPendingFillet(NcBuildContext* c, int32_t value)
{
    if (!c)
        return;
    // The radius only waits here; filletStep looks at the active one, so nothing is rounded before
    // ActivateFillet.
    c->pendingFillet = 1;
    c->pendingFilletValue = value;
}

void NcBuild_ActivateFillet(NcBuildContext* c)
{
    if (!c)
        return;
    // Activating with nothing pending switches rounding off, so a radius lasts until the next
    // activation.
    c->activeFillet = c->pendingFillet;
    c->activeFilletValue = c->pendingFilletValue;
    c->pendingFillet = c->pendingFilletValue = 0;
}

void NcBuild_NoteUnknownLine(NcBuildContext* c, const char* text)
{
    if (!c)
        return;
    // All unknown lines are counted, but only the first is kept, cut to 511 characters.
    if (c->unknownLines++ == 0 && text)
        c->firstUnknownLine.assign(text, std::min<size_t>(std::strlen(text), 511));
}

void NcBuild_PushPattern(NcBuildContext* c)
{
    if (!c)
        return;
    NcPatternMark m;
    // The mark is the element before the pattern, since the pattern may have none yet. An open
    // element belongs to the pattern, so its predecessor is taken. A null mark means the pattern
    // starts at the head of the list.
    m.mark = c->current ? elementBefore(c, c->current) : (c->elements ? static_cast<NcElement*>(c->elements->tail) : nullptr);
    c->patterns.push_back(m);
}

void NcBuild_BeginPattern(NcBuildContext* c)
{
    if (!c)
        return;
    // Closing first keeps the open element out of the pattern. It may also delete a path of one
    // point, so the mark must be taken afterwards.
    NcBuild_CloseElement(c);
    NcBuild_PushPattern(c);
}

void NcBuild_SetPatternRange(NcBuildContext* c)
{
    if (!c || c->patterns.empty() || !c->elements)
        return;
    NcPatternMark& m = c->patterns.back();
    // A range once set stays, so a second repeat copies the original elements and not the copies
    // appended since.
    if (m.first)
        return;
    m.first = m.mark ? m.mark->next : Nc_FirstElement(c->elements);
    m.last = m.first ? static_cast<NcElement*>(c->elements->tail) : nullptr;
}

void NcBuild_ResetPatternRange(NcBuildContext* c)
{
    if (!c || c->patterns.empty())
        return;
    // Clearing the start makes SetPatternRange measure again up to the present tail, so copies
    // made so far become part of the pattern.
    c->patterns.back().first = nullptr;
    NcBuild_SetPatternRange(c);
}

void NcBuild_PopPattern(NcBuildContext* c)
{
    if (c && !c->patterns.empty())
        c->patterns.pop_back();
}

void NcBuild_DeletePattern(NcBuildContext* c)
{
    if (!c || c->patterns.empty())
        return;
    NcPatternMark m = c->patterns.back();
    c->patterns.pop_back();
    // The open element may be among those about to be deleted, so it is let go without
    // CloseElement, which could delete it first.
    c->current = nullptr;
    if (!m.first)
        return;
    for (NcElement* e = m.first; e;) {
        NcElement* next = e == m.last ? nullptr : e->next;
        // Marks of outer patterns that name a deleted element fall back to its predecessor.
        for (NcPatternMark& outer : c->patterns) {
            if (outer.mark == e)
                outer.mark = elementBefore(c, e);
            // An outer range that loses its first or last element is cleared as a whole, because
            // its limits can no longer be followed through the list.
            if (outer.first == e || outer.last == e)
                outer.first = outer.last = nullptr;
        }
        NcElement* doomed = e;
        Nc_DeleteElement(c->w, c->layer, c->elements, &doomed);
        e = next;
    }
}

void NcBuild_RepeatPattern(NcBuildContext* c, int32_t dx, int32_t dy)
{
    if (!c || c->patterns.empty() || !c->elements || c->repeatsCut)
        return;
    const NcPatternMark m = c->patterns.back();
    if (!m.first || !m.last)
        return;
    NcCopyTransform t;
    t.ox = c->origin.x;
    t.oy = c->origin.y;
    t.dx = dx;
    t.dy = dy;
    t.mirrorX = c->mirrorX;
    t.mirrorY = c->mirrorY;
    t.swap = c->swap;
    // The copies go after the range; the loop stops at the range's last element. Copies of copies
    // grow geometrically: past a million elements, or the points repeats may make, no more are
    // made, and the read says so.
    for (NcElement* e = m.first; e; e = e->next) {
        const int points = std::max(1, Nc_CountPoints(e)); // an element without points costs too
        if (c->elements->count > kNcMaxElements || c->repeatedPoints + points > c->repeatLimit) {
            c->repeatsCut = 1;
            return;
        }
        c->repeatedPoints += points;
        if (NcElement* copy = Nc_CopyElement(c->w, e, t)) {
            Nc_AppendToList(c->elements, copy);
            // Only copies of drill elements add to the hits; copied rout paths count towards the
            // point budget alone.
            if (Nc_IsDrillType(copy->type))
                c->hits += Nc_CountPoints(copy);
        }
        // Leaving here is essential: when the range ends at the list's old tail, the next element
        // is already the first copy, and the loop would go on copying copies.
        if (e == m.last)
            break;
    }
}

NcBuildPoint NcBuild_ArcCentreFromUnsignedOffsets(int32_t iv, int32_t jv, NcBuildPoint s, NcBuildPoint e,
                                                  int cw)
{
    // The offsets have lost their signs, so the centre is found from their sizes, the end point
    // and the direction.
    const int64_t i = std::llabs(int64_t {iv}), j = std::llabs(int64_t {jv});
    const int64_t x0 = s.x, y0 = s.y, x1 = e.x, y1 = e.y;
    auto pt = [](int64_t x, int64_t y) { return NcBuildPoint {NcFile_Add(x, 0), NcFile_Add(y, 0)}; };
    // With one offset zero the centre lies straight above, below or beside the start, on the side
    // towards the end point.
    if (i == 0)
        return pt(x0, y0 < y1 ? y0 + j : y0 - j);
    if (j == 0)
        return pt(x0 < x1 ? x0 + i : x0 - i, y0);
    // For a vertical or horizontal chord the centre lies level with the chord's middle, on the
    // side that keeps the arc to half a turn at most. Going up clockwise from (0, 0) to (0, 10),
    // that is the right side.
    if (x0 == x1) {
        bool below = y1 < y0;
        int64_t cx = below ? (cw ? x0 - i : x0 + i) : (cw ? x0 + i : x0 - i);
        return pt(cx, (y0 + y1) / 2);
    }
    if (y0 == y1) {
        bool left = x1 < x0;
        int64_t cy = left ? (cw ? y0 + j : y0 - j) : (cw ? y0 - j : y0 + j);
        return pt((x0 + x1) / 2, cy);
    }
    const double r = std::sqrt(double(i) * i + double(j) * j);
    const double chord = std::hypot(double(x1 - x0), double(y1 - y0));
    // Near a half turn the centre lies almost on the chord and its side says little, so above 99%
    // of the diameter the candidates are judged by distance alone.
    const bool sideTest = chord <= 0.99 * 2 * r;
    const int64_t cand[4][2] = {{x0 + i, y0 + j}, {x0 + i, y0 - j}, {x0 - i, y0 + j}, {x0 - i, y0 - j}};
    int best = -1;
    double bestDiff = 0;
    for (int k = 0; k < 4; ++k) {
        const double xc = double(cand[k][0]), yc = double(cand[k][1]);
        if (sideTest) {
            // The cross product of the start and end directions is positive when the short way
            // round is counterclockwise. Candidates that would need more than half a turn in the
            // given direction are passed over.
            double v = (double(y1) - yc) * (double(x0) - xc) - (double(y0) - yc) * (double(x1) - xc);
            int sign = std::fabs(v) <= 1e-6 ? 0 : v > 0 ? 1 : -1;
            if ((sign == 1 && cw) || (sign == -1 && !cw))
                continue;
        }
        // The right centre is as far from the end as from the start. Clockwise from (300, 400) to
        // (400, 300) with offsets 300 and 400, the centre (0, 0) has difference 0, while (600, 0)
        // passes the side test but is about 139 off.
        double diff = std::fabs(std::hypot(double(x1) - xc, double(y1) - yc) - r);
        if (best < 0 || diff < bestDiff) {
            best = k;
            bestDiff = diff;
        }
    }
    if (best < 0)
        best = 0;
    return pt(cand[best][0], cand[best][1]);
}

NcBuildPoint NcBuild_ArcCentreFromRadius(int32_t rv, NcBuildPoint s, NcBuildPoint e, int cw)
{
    const double r = std::fabs(double(rv));
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
    const double d2 = dx * dx + dy * dy;
    NcBuildPoint mid {NcFile_Add((int64_t {s.x} + e.x) / 2, 0), NcFile_Add((int64_t {s.y} + e.y) / 2, 0)};
    const int64_t chord2 = int64_t(dx) * int64_t(dx) + int64_t(dy) * int64_t(dy);
    const int64_t diam = 2 * std::llabs(int64_t {rv});
    // With start and end equal, or further apart than the diameter, no circle of this radius fixes
    // the centre, so the midpoint is used. The test also keeps the square root below from going
    // negative.
    if (chord2 == 0 || chord2 >= diam * diam)
        return mid;
    const double d = std::sqrt(d2);
    // The distance from the chord's middle to the centre, by Pythagoras. For radius 500 from (0,
    // 0) to (600, 0) it is 400, so the candidates are (300, 400) and (300, -400).
    const double h = std::sqrt(r * r - d2 / 4);
    const double nx = -dy / d, ny = dx / d;
    const double mx = (double(s.x) + e.x) / 2, my = (double(s.y) + e.y) / 2;
    auto round = [](double v) { return NcFile_Add(static_cast<int64_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)), 0); };
    NcBuildPoint a {round(mx + h * nx), round(my + h * ny)};
    NcBuildPoint b {round(mx - h * nx), round(my - h * ny)};
    const double sa = sweep(a, s, e, cw), sb = sweep(b, s, e, cw);
    // A positive radius takes the shorter sweep and a negative one the longer. Clockwise in the
    // example above, 500 gives (300, -400) and -500 gives (300, 400).
    if (rv >= 0)
        return sa <= sb ? a : b;
    return sa >= sb ? a : b;
}
