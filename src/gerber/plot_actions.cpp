// The plotter actions of the interpreter: moves, draws, flashes, arcs, area outlines and texts, and
// the items and flash nodes they end in.
#include <cstring>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "apertures/dcode_number.h"
#include "gerber/internal/plot_state.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "polygons/engine/poly_items.h"

namespace {

PlotState& S() { return Plot_State(); }

DrawAttr* attrOf(Workspace* w) { return w ? w->drawAttr : nullptr; }

// Starts a pending vertex list holding the current point.
void startPending()
{
    if (S().pending)
        Vtx_FreeList(S().pending, 1);
    S().pending = Node_NewList();
    if (S().pending)
        Vtx_Append(S().pending, S().current.x, S().current.y, 0);
}

// Transforms and makes the point current; the status of the transform.
int moveCurrent(int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    int r = Plot_TransformPoint(&p);
    S().current = p;
    return r;
}

void addFlashNode(Workspace* w, GeomPoint at, int32_t tag)
{
    DrawAttr* a = attrOf(w);
    if (!a)
        return;
    Plot_NoteCreated(w);
    NetNode* node = Node_Create(w, Node_EditorList(w, nullptr), at.x, at.y, a->layer, a->aperture, nullptr, 1);
    Node_SetImage(node, tag);
}

// A draw path of one point is a flash of the current aperture; otherwise a LINE.
void flushPath(Workspace* w, int32_t tag)
{
    Plot_NoteCreated(w);
    Plot_ForgetLastArea();
    SList* path = S().pending;
    S().pending = nullptr;
    if (Vtx_ListCount(path) == 1) {
        GeomPoint p = Vtx_GetPoint(Vtx_First(path));
        Vtx_FreeList(path, 1);
        addFlashNode(w, p, tag);
        return;
    }
    if (!attrOf(w)) {
        Vtx_FreeList(path, 1);
        return;
    }
    Item* line = Item_CreateLine(w, Dsn_Items(w), path, attrOf(w), nullptr, 1);
    Item_SetTag(line, tag);
}

// The transformed centre, start and end of an arc; the current point becomes the end.
int transformArc(GeomPoint* centre, GeomPoint* start, GeomPoint* end)
{
    int r = Plot_TransformPoint(centre);
    r |= Plot_TransformPoint(start);
    r |= Plot_TransformPoint(end);
    S().current = *end;
    return r ? kPlotOutOfRange : 0;
}

double sectorAngle(Workspace* w)
{
    double a = (w && w->settings) ? w->settings->sectorAngle : 0.0;
    return a > 0.0 ? a : 5.0;
}

bool prefOn(const char* section, const char* key)
{
    char value[16] = "Yes"; // also the answer without a settings file
    Pref_ReadString(section, key, "Yes", value, static_cast<int>(sizeof value));
    return !(value[0] && (value[0] | 0x20) == 'n' && (value[1] | 0x20) == 'o' && value[2] == '\0');
}

// A draw or area point: the pending list (restarted at the current point when asked or when none
// is pending) takes the transformed point.
int extendPending(Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, bool restart, int mode)
{
    if (restart || !S().pending)
        startPending();
    Plot_SelectAperture(w, dcode, width);
    int r = moveCurrent(x, y);
    if (S().pending)
        Vtx_Append(S().pending, S().current.x, S().current.y, 0);
    S().mode = mode;
    return r;
}

} // namespace

void Plot_NoteCreated(Workspace* w)
{
    if (S().namePending && w && w->drawAttr)
        Layer_SetName(w->drawAttr->layer, S().layerName);
    S().namePending = 0;
    S().dataMade = 1;
}

void Plot_SelectAperture(Workspace* w, int32_t dcode, int32_t width)
{
    DrawAttr* a = attrOf(w);
    if (!a)
        return;
    if (dcode >= 10) {
        Dcode_SetCurrentNumber(w, dcode);
        return;
    }
    a->aperture = dcode < 0 ? dcode : -1;
    a->width = width < 0 ? 0 : width;
    a->fill = kFillRoundEnds | kFillFilled;
}

int Plot_Flush(Workspace* w, int32_t tag)
{
    if (!S().pending)
        return 0;
    if (S().mode == kPlotModeDraw)
        flushPath(w, tag);
    else if (S().mode == kPlotModeArea)
        Plot_FlushArea(w, tag);
    return 0;
}

int Plot_Move(Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t tag)
{
    Plot_Flush(w, tag);
    Plot_SelectAperture(w, dcode, width);
    int r = moveCurrent(x, y);
    S().mode = kPlotModeNone;
    return r;
}

int Plot_Draw(Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t)
{
    return extendPending(w, x, y, dcode, width, S().mode == kPlotModeNone, kPlotModeDraw);
}

int Plot_Flash(Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t tag)
{
    Plot_Flush(w, tag);
    Dcode_SetCurrentNumber(w, dcode);
    int r = moveCurrent(x, y);
    addFlashNode(w, S().current, tag);
    S().mode = kPlotModeFlash;
    return r;
}

int Plot_Arc(Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction, int32_t dcode,
             int32_t width, int32_t tag)
{
    Plot_Flush(w, tag);
    Plot_SelectAperture(w, dcode, width);
    const bool circle = start.x == end.x && start.y == end.y;
    int r = transformArc(&centre, &start, &end);
    if (Plot_ArcMirrored())
        direction = direction == 4 ? 5 : 4;
    if (direction == 5) {
        GeomPoint t = start;
        start = end;
        end = t;
    }
    const int32_t radius = Geom_Distance(centre.x, centre.y, start.x, start.y);
    Item* item = nullptr;
    DrawAttr* a = attrOf(w);
    if (a && w->settings && w->settings->sectorize) {
        SList* chords = Node_NewList();
        Poly_ArcToChords(start, end, centre, sectorAngle(w), 0, chords);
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
        Plot_NoteCreated(w);
    }
    S().mode = kPlotModeArc;
    return r;
}

int Plot_BeginArea(Workspace* w, int32_t x, int32_t y, int32_t tag, int areaKind)
{
    Plot_Flush(w, tag);
    Plot_SelectAperture(w, -1, 0);
    int r = moveCurrent(x, y);
    S().areaKind = areaKind;
    S().mode = kPlotModeAreaBegun;
    return r;
}

int Plot_AreaPoint(Workspace* w, int32_t x, int32_t y)
{
    const bool restart = S().mode == kPlotModeAreaBegun || S().mode == kPlotModeNone;
    return extendPending(w, x, y, -1, 0, restart, kPlotModeArea);
}

int Plot_AreaArc(Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction)
{
    if (S().mode == kPlotModeAreaBegun || S().mode == kPlotModeNone)
        startPending();
    Plot_SelectAperture(w, -1, 0);
    int r = transformArc(&centre, &start, &end);
    double angle = sectorAngle(w) * (direction == 5 ? -1.0 : 1.0);
    if (Plot_ArcMirrored())
        angle = -angle;
    if (S().pending) {
        // The chords begin with the start point, which is already the outline's last point.
        SList* chords = Node_NewList();
        Poly_ArcToChords(start, end, centre, angle, 0, chords);
        Vertex* first = Vtx_First(chords);
        if (first)
            Vtx_Remove(chords, first, 0);
        Vtx_Join(S().pending, chords);
        Vtx_FreeList(chords, 1);
        Vtx_Append(S().pending, end.x, end.y, 0);
    }
    S().mode = kPlotModeArea;
    if (S().namePending)
        Plot_NoteCreated(w);
    return r;
}

int Plot_Text(Workspace* w, int32_t x, int32_t y, const char* text, int32_t tag)
{
    Plot_Flush(w, tag);
    DrawAttr* a = attrOf(w);
    if (a && w->settings && text) {
        Item* item = Item_CreateText(w, Dsn_Items(w), text, x, y, x, y, &w->settings->textStyle, a, nullptr, 1);
        if (item) {
            Item_SetTag(item, tag);
            Plot_NoteCreated(w);
        }
    }
    S().mode = kPlotModeText;
    return 0;
}

void Plot_SetLayerName(const char* name)
{
    if (!name)
        return;
    std::strncpy(S().layerName, name, sizeof S().layerName - 1);
    S().layerName[sizeof S().layerName - 1] = '\0';
    S().namePending = 1;
}

void Plot_ClearDataMade() { S().dataMade = 0; }
void Plot_SetDataMade() { S().dataMade = 1; }
int Plot_DataMade() { return S().dataMade; }
int Plot_ThinLineUsed() { return S().thinUsed; }
int32_t Plot_ThinLineDcode() { return S().thinIndex; }

int64_t Plot_ThinLinePoint()
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(S().thinPoint.x)) |
                                (static_cast<uint64_t>(static_cast<uint32_t>(S().thinPoint.y)) << 32));
}

void Plot_ResetThinLine()
{
    S().thinUsed = 0;
    S().thinIndex = -1;
}

Item* Plot_LastFilledArea() { return S().lastArea; }
void Plot_ForgetLastArea() { S().lastArea = nullptr; }

void Plot_DiscardPending()
{
    if (S().pending)
        Vtx_FreeList(S().pending, 1);
    S().pending = nullptr;
    S().lastArea = nullptr;
}

int Plot_UsePolyEnginePref() { return prefOn("Photoplotter", "UsePolyEngine") ? 1 : 0; }
int Plot_RemoveCutlinesPref() { return prefOn("Preferences", "Remove_Cutlines") ? 1 : 0; }

void Plot_TagItems(SList* items, int32_t tag)
{
    for (Item* it = Item_First(items); it; it = it->next)
        Item_SetTag(it, tag);
}
