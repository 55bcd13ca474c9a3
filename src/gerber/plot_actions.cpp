// The plotter actions of the interpreter: moves, draws, flashes, arcs, area outlines and texts, and
// the items and flash nodes they end in.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "gerber/internal/plot_settle.h"
#include "gerber/internal/plot_state.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

namespace {

// The D-code (through the load-time remap when one is active) becomes the aperture the run draws
// with, and the workspace's current one when the run ends.
void selectDcode(PlotState* ps, Workspace* w, int32_t number)
{
    // The remap works on the table index; the non-conductor marks below are looked up by the
    // number as given, before any remap.
    const int32_t index = Dcode_MapIndex(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number));
    ps->heldDcode = ps->holdDcode ? number : kPlotNoDcode;
    ps->heldIndex = index;
    ps->selectedDcode = index;
    const std::vector<int32_t>& marked = ps->nonConductorDcodes;
    ps->drawsNonConductor = std::find(marked.begin(), marked.end(), number) != marked.end();
    if (ps->attr) {
        ps->attr->aperture = index;
        ps->attr->width = -1;
    }
}

// The flag comes from the last aperture selection, so mark an item before another selection is
// made. Null is accepted, for a creation that gave no item.
void markFunction(const PlotState* ps, Item* item)
{
    if (item)
        item->function = ps->drawsNonConductor ? kItemNonConductor : kItemConductor;
}

// Starts a pending vertex list holding the current point.
void startPending(PlotState* ps)
{
    // An older list is dropped here, not drawn; callers that want its item flush first.
    if (ps->pending)
        Vtx_FreeList(ps->pending, 1);
    ps->pending = Node_NewList();
    if (ps->pending)
        Vtx_Append(ps->pending, ps->current.x, ps->current.y, 0);
    ps->pendingBox = Box{ps->current.x, ps->current.y, ps->current.x, ps->current.y};
    ps->pendingBoxKept = true;
}

// Transforms and makes the point current; the status of the transform.
int moveCurrent(PlotState* ps, int32_t x, int32_t y)
{
    // The point becomes current even when the transform reports a failure; the status only goes
    // back to the caller.
    GeomPoint p{x, y};
    int r = Plot_TransformPointIn(ps, &p);
    ps->current = p;
    return r;
}

void addFlashNode(PlotState* ps, Workspace* w, GeomPoint at, int32_t tag)
{
    DrawAttr* a = ps->attr;
    if (!a)
        return;
    Plot_NoteCreated(ps, w);
    NetNode* node = Node_Create(w, Node_EditorList(w, nullptr), at.x, at.y, a->layer, a->aperture, nullptr, 1);
    Node_SetImage(node, tag);
}

// A draw path of one point is a flash of the current aperture; otherwise a LINE.
void flushPath(PlotState* ps, Workspace* w, int32_t tag)
{
    // The pending list is detached before anything is made from it. The item creation takes it
    // over, while the one-point and no-attribute branches free it themselves.
    Plot_NoteCreated(ps, w);
    // A void outline that follows a drawn path must not go into a polygon made before it, and an
    // area still being settled must not become the last one when it is entered.
    Plot_ForgetLastArea(ps);
    SList* path = ps->pending;
    ps->pending = nullptr;
    if (Vtx_ListCount(path) == 1) {
        GeomPoint p = Vtx_GetPoint(Vtx_First(path));
        Vtx_FreeList(path, 1);
        addFlashNode(ps, w, p, tag);
        return;
    }
    if (!ps->attr) {
        Vtx_FreeList(path, 1);
        return;
    }
    // A draw can continue a list that Plot_AreaArc joined chords to. The box does not cover those
    // chords, so null is passed instead of a box that is too small.
    Item* line = Item_CreateLineOfBox(w, Dsn_Items(w), path, ps->attr, ps->pendingBoxKept ? &ps->pendingBox : nullptr,
                                      nullptr, 1);
    Item_SetTag(line, tag);
    markFunction(ps, line);
}

// The transformed centre, start and end of an arc; the current point becomes the end.
int transformArc(PlotState* ps, GeomPoint* centre, GeomPoint* start, GeomPoint* end)
{
    // The three points are transformed even if one fails, and the statuses are merged into one.
    int r = Plot_TransformPoint(ps, centre);
    r |= Plot_TransformPoint(ps, start);
    r |= Plot_TransformPoint(ps, end);
    ps->current = *end;
    return r ? kPlotOutOfRange : 0;
}

// The result is above zero, so the sign of a sweep is the caller's alone to set.
double sectorAngle(Workspace* w)
{
    double a = (w && w->settings) ? w->settings->sectorAngle : 0.0;
    return a > 0.0 ? a : 5.0;
}

// Only the exact word "no", in either letter case, switches a preference off. "NO" gives 'n', 'o'
// and the end of the string; "N", "off", "0" or an empty value count as on.
bool prefOn(const char* section, const char* key)
{
    char value[16] = "Yes"; // also the answer without a settings file
    Pref_ReadString(section, key, "Yes", value, static_cast<int>(sizeof value));
    return !(value[0] && (value[0] | 0x20) == 'n' && (value[1] | 0x20) == 'o' && value[2] == '\0');
}

// A draw or area point: the pending list (restarted at the current point when asked or when none
// is pending) takes the transformed point.
int extendPending(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, bool restart,
                  int mode)
{
    // The list must start before moveCurrent replaces the current point, which is its first
    // vertex. With current (0,0) and an unshifted draw to (100,50), the list holds both points and
    // the box spans 0..100 by 0..50.
    if (restart || !ps->pending)
        startPending(ps);
    Plot_SelectAperture(ps, w, dcode, width);
    int r = moveCurrent(ps, x, y);
    if (ps->pending) {
        const GeomPoint p = ps->current;
        Vtx_Append(ps->pending, p.x, p.y, 0);
        // The box holds a point already: a new one moves at most one side of it in each axis.
        Box& b = ps->pendingBox;
        if (p.x < b.xmin)
            b.xmin = p.x;
        else if (p.x > b.xmax)
            b.xmax = p.x;
        if (p.y < b.ymin)
            b.ymin = p.y;
        else if (p.y > b.ymax)
            b.ymax = p.y;
    }
    ps->mode = mode;
    return r;
}

} // namespace

// Points still pending are freed without becoming an item, so flush before the state goes away.
PlotState::~PlotState()
{
    if (pending)
        Vtx_FreeList(pending, 1);
}

// Defined here because delete needs the complete settler type, which comes from the internal
// header.
void PlotSettlerDeleter::operator()(PlotAreaSettler* settler) const { delete settler; }

// The pending mark is cleared even when there is no workspace or attribute to name a layer with,
// so one Plot_SetLayerName names at most one layer.
void Plot_NoteCreated(PlotState* ps, Workspace* w)
{
    if (ps->namePending && w && ps->attr)
        Layer_SetName(ps->attr->layer, ps->layerName);
    ps->namePending = 0;
    ps->dataMade = 1;
}

void Plot_SelectAperture(PlotState* ps, Workspace* w, int32_t dcode, int32_t width)
{
    DrawAttr* a = ps->attr;
    if (!a)
        return;
    if (dcode >= 10) {
        // A draw mostly goes on with the D-code of the one before: the selection stands as it is.
        const int32_t held = ps->heldIndex;
        // The attribute is compared as well as the number, since an area point or a width-only
        // draw in between overwrites it and the D-code must then be selected again.
        if (ps->holdDcode && dcode == ps->heldDcode && ps->selectedDcode == held && a->aperture == held &&
            a->width == -1)
            return;
        selectDcode(ps, w, dcode);
        return;
    }
    // Below 10 there is no D-code: a negative value is itself stored as the aperture, 0 to 9
    // become -1, and the width counts. That width is never negative, so the shortcut above fails
    // next time and selectDcode restores the non-conductor flag too.
    a->aperture = dcode < 0 ? dcode : -1;
    a->width = width < 0 ? 0 : width;
    ps->drawsNonConductor = false;
    a->fill = kFillRoundEnds | kFillFilled;
}

// Both branches take the list, so a second flush does nothing. The mode stays as it was; a draw
// that follows finds no list and starts one at the current point. The result is 0 whatever was
// made.
int Plot_Flush(PlotState* ps, Workspace* w, int32_t tag)
{
    if (!ps->pending)
        return 0;
    if (ps->mode == kPlotModeDraw)
        flushPath(ps, w, tag);
    else if (ps->mode == kPlotModeArea)
        Plot_FlushArea(ps, w, tag);
    return 0;
}

int Plot_Move(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t tag)
{
    // The flush comes first because the pending path is created with the attribute that the next
    // line changes.
    Plot_Flush(ps, w, tag);
    Plot_SelectAperture(ps, w, dcode, width);
    int r = moveCurrent(ps, x, y);
    ps->mode = kPlotModeNone;
    return r;
}

// The tag is unused here: the path gets the tag of the call that flushes it.
int Plot_Draw(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t)
{
    return extendPending(ps, w, x, y, dcode, width, ps->mode == kPlotModeNone, kPlotModeDraw);
}

int Plot_Flash(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t tag)
{
    Plot_Flush(ps, w, tag);
    // Selected directly, so a number below 10 is also looked up as a D-code, unlike in
    // Plot_SelectAperture.
    selectDcode(ps, w, dcode);
    int r = moveCurrent(ps, x, y);
    addFlashNode(ps, w, ps->current, tag);
    ps->mode = kPlotModeFlash;
    return r;
}

int Plot_Arc(PlotState* ps, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction,
             int32_t dcode, int32_t width, int32_t tag)
{
    Plot_Flush(ps, w, tag);
    Plot_SelectAperture(ps, w, dcode, width);
    // Judged on the points as given, before the transform.
    const bool circle = start.x == end.x && start.y == end.y;
    int r = transformArc(ps, &centre, &start, &end);
    if (Plot_ArcMirrored(ps))
        direction = direction == 4 ? 5 : 4;
    // Items are built in one direction only, so a direction 5 arc swaps its ends. The current
    // point was set by transformArc and stays at the real end.
    if (direction == 5) {
        GeomPoint t = start;
        start = end;
        end = t;
    }
    const int32_t radius = Geom_Distance(centre.x, centre.y, start.x, start.y);
    // A full circle through a point in range may still reach beyond the range (a centre far from
    // its point): it is left out, as every object beyond the range is.
    if (circle && (std::abs(int64_t{centre.x}) + radius > kGeomLimit || std::abs(int64_t{centre.y}) + radius > kGeomLimit)) {
        ps->mode = kPlotModeArc;
        return kPlotOutOfRange;
    }
    Item* item = nullptr;
    DrawAttr* a = ps->attr;
    // Tested before the circle case, so a full circle also becomes a line of chords when
    // sectorizing is on.
    if (a && w->settings && w->settings->sectorize) {
        SList* chords = Node_NewList();
        PolyEng_ArcToChords(start, end, centre, sectorAngle(w), 0, chords);
        Vtx_Append(chords, end.x, end.y, 0);
        item = Item_CreateLine(w, Dsn_Items(w), chords, a, nullptr, 1);
    } else if (a && circle) {
        item = Item_CreateCircle(w, Dsn_Items(w), centre.x, centre.y, radius, a, nullptr, 1);
    } else if (a) {
        item = Item_CreateArc(w, Dsn_Items(w), centre.x, centre.y, radius, start.x, start.y, end.x, end.y, a, nullptr,
                              1);
    }
    if (item) {
        Item_SetTag(item, tag);
        markFunction(ps, item);
        Plot_NoteCreated(ps, w);
    }
    ps->mode = kPlotModeArc;
    return r;
}

int Plot_BeginArea(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t tag, int areaKind)
{
    // The flush must precede the new area kind: Plot_FlushArea reads ps->areaKind for the outline
    // that just ended.
    Plot_Flush(ps, w, tag);
    Plot_SelectAperture(ps, w, -1, 0);
    int r = moveCurrent(ps, x, y);
    ps->areaKind = areaKind;
    ps->mode = kPlotModeAreaBegun;
    return r;
}

int Plot_AreaPoint(PlotState* ps, Workspace* w, int32_t x, int32_t y)
{
    const bool restart = ps->mode == kPlotModeAreaBegun || ps->mode == kPlotModeNone;
    return extendPending(ps, w, x, y, -1, 0, restart, kPlotModeArea);
}

int Plot_AreaArc(PlotState* ps, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction)
{
    // Must run before transformArc, which moves the current point from the arc's start to its end.
    if (ps->mode == kPlotModeAreaBegun || ps->mode == kPlotModeNone)
        startPending(ps);
    Plot_SelectAperture(ps, w, -1, 0);
    int r = transformArc(ps, &centre, &start, &end);
    // The outline has to run from start to end, so the ends are not swapped as in Plot_Arc; the
    // sign of the angle carries the direction. Direction 5 under a mirroring transform is negated
    // twice: 5.0, -5.0, 5.0.
    double angle = sectorAngle(w) * (direction == 5 ? -1.0 : 1.0);
    if (Plot_ArcMirrored(ps))
        angle = -angle;
    if (ps->pending) {
        // The chords begin with the start point, which is already the outline's last point.
        SList* chords = Node_NewList();
        PolyEng_ArcToChords(start, end, centre, angle, 0, chords);
        Vertex* first = Vtx_First(chords);
        if (first)
            Vtx_Remove(chords, first, 0);
        Vtx_Join(ps->pending, chords);
        ps->pendingBoxKept = false;
        Vtx_FreeList(chords, 1);
        Vtx_Append(ps->pending, end.x, end.y, 0);
    }
    ps->mode = kPlotModeArea;
    if (ps->namePending)
        Plot_NoteCreated(ps, w);
    return r;
}

int Plot_Text(PlotState* ps, Workspace* w, int32_t x, int32_t y, const char* text, int32_t tag)
{
    return Plot_TextStyled(ps, w, x, y, text, tag, w && w->settings ? &w->settings->textStyle : nullptr);
}

// The position is passed on as given, neither transformed nor made current. The result is 0 when
// an item was made and 1 otherwise, including for a null text, style or attribute.
int Plot_TextStyled(PlotState* ps, Workspace* w, int32_t x, int32_t y, const char* text, int32_t tag,
                    const TextStyle* style)
{
    Plot_Flush(ps, w, tag);
    DrawAttr* a = ps->attr;
    int made = 0;
    if (a && style && text) {
        Item* item = Item_CreateText(w, Dsn_Items(w), text, x, y, x, y, style, a, nullptr, 1);
        if (item) {
            Item_SetTag(item, tag);
            Plot_NoteCreated(ps, w);
            made = 1;
        }
    }
    ps->mode = kPlotModeText;
    return made ? 0 : 1;
}

void Plot_SetNonConductorDcode(PlotState* ps, int32_t dcode, bool nonConductor)
{
    // Each number is held at most once, so a single erase unmarks it.
    std::vector<int32_t>& marked = ps->nonConductorDcodes;
    const auto at = std::find(marked.begin(), marked.end(), dcode);
    if (nonConductor && at == marked.end())
        marked.push_back(dcode);
    else if (!nonConductor && at != marked.end())
        marked.erase(at);
    Plot_ForgetHeldDcode(ps); // the next draw selects its D-code again, with its new function
}

void Plot_SetLayerName(PlotState* ps, const char* name)
{
    if (!name)
        return;
    // Longer names are cut to fit. The name waits for the next object made, and a second name set
    // before that replaces it.
    std::strncpy(ps->layerName, name, sizeof ps->layerName - 1);
    ps->layerName[sizeof ps->layerName - 1] = '\0';
    ps->namePending = 1;
}

void Plot_ClearDataMade(PlotState* ps) { ps->dataMade = 0; }
void Plot_SetDataMade(PlotState* ps) { ps->dataMade = 1; }
int Plot_DataMade(const PlotState* ps) { return ps->dataMade; }
int Plot_ThinLineUsed(const PlotState* ps) { return ps->thinUsed; }
int32_t Plot_ThinLineDcode(const PlotState* ps) { return ps->thinIndex; }

// x fills the low 32 bits and y the high ones. Going through uint32_t keeps a negative x from
// spilling into y: (-1, 2) packs to 0x00000002FFFFFFFF.
int64_t Plot_ThinLinePoint(const PlotState* ps)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(ps->thinPoint.x)) |
                                (static_cast<uint64_t>(static_cast<uint32_t>(ps->thinPoint.y)) << 32));
}

// While a later area is still being settled this names an earlier one or null; Plot_SettleAreas
// brings it up to date.
Item* Plot_LastFilledArea(const PlotState* ps) { return ps->lastArea; }
void Plot_ForgetLastArea(PlotState* ps)
{
    ps->lastArea = nullptr;
    ps->lastAreaAside = 0;
}

// Unlike a flush, this makes no item. The mode is kept, and the next draw starts a new list at the
// current point.
void Plot_DiscardPending(PlotState* ps)
{
    if (ps->pending)
        Vtx_FreeList(ps->pending, 1);
    ps->pending = nullptr;
    Plot_ForgetLastArea(ps);
}

// Reads the preference on each call; the area code keeps the answer in the state after its first
// use.
int Plot_UsePolyEnginePref() { return prefOn("Photoplotter", "UsePolyEngine") ? 1 : 0; }
int Plot_RemoveCutlinesPref() { return prefOn("Preferences", "Remove_Cutlines") ? 1 : 0; }

// Only the list's own items are tagged; the voids inside its polygons are not visited.
void Plot_TagItems(SList* items, int32_t tag)
{
    for (Item* it = Item_First(items); it; it = it->next)
        Item_SetTag(it, tag);
}
