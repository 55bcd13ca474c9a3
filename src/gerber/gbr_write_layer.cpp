// The body of one layer in a Gerber file: polygons, flashes and the other objects, by
// step-and-repeat group.
//
// Glossary. Group: the objects of one step-and-repeat index (0: objects that do not repeat).
// Nesting (RS-274-X): the plain polygons of a group ordered by box area, each the child of the
// first larger one whose box overlaps its own; written level by level from the largest, every
// level's outlines in the drawing polarity and then its voids in the opposite one, so a polygon
// inside another's void is drawn again after the void cleared it.
#include <algorithm>
#include <set>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/internal/gbr_layer_data.h"
#include "gerber/internal/gbr_write_nesting.h"
#include "library/text_layout.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_trapezoid.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "model/vertex.h"

namespace {

constexpr int kOutputModule = 413;

bool isNestedPolygon(const Item* it)
{
    return (it->kind & kItemKindMask) == kItemPolygon && it->poly.polyType != kPolyFilled;
}

struct NestNode {
    const Item* polygon;
    double area;
    int parent = -1;
};

double boxArea(const Box& b) { return (double(b.ymax) - b.ymin) * (double(b.xmax) - b.xmin); }

// Photoplotters commonly take areas of up to 16,000 vertices: a larger one is written, with a
// warning the user may silence.
constexpr int kAreaVertexLimit = 16000;

int writeArea(GbrWriter* g, const SList* outline)
{
    if (Vtx_ListCount(outline) > kAreaVertexLimit) {
        const Vertex* first = Vtx_First(outline);
        char text[kMsgBufferSize] = "";
        if (const char* format = Msg_GetText(kOutputModule, 10))
            Str_FormatChecked(text, sizeof text, format, static_cast<int>(first->x), static_cast<int>(first->y));
        Gbr_ShowMessagesWarning(g->w, "Export_Polygon_Vertex_Warning", text, Msg_GetText(kOutputModule, 4));
    }
    return Gbr_WriteRegion(g, outline);
}

int writeLevel(GbrWriter* g, const std::vector<const Item*>& level, int polarity)
{
    Gbr_SetPolarity(g, polarity);
    bool voids = false;
    for (const Item* p : level) {
        writeArea(g, p->poly.outline);
        voids = voids || Item_First(p->poly.voids);
    }
    if (!voids)
        return g->error;
    Gbr_SetPolarity(g, -polarity);
    for (const Item* p : level)
        for (const Item* v = Item_First(p->poly.voids); v && !g->error; v = v->next)
            writeArea(g, v->poly.outline);
    return g->error;
}

// A copy of the vertex list with every point on the file's grid, as the cut into trapezoids takes it.
SList* snappedCopy(const GbrWriter* g, const SList* outline)
{
    SList* copy = Node_NewList();
    for (const Vertex* v = Vtx_First(outline); copy && v; v = Vtx_Next(v))
        Vtx_Append(copy, Gbr_RoundValue(g, v->x), Gbr_RoundValue(g, v->y), 0);
    return copy;
}

// A polygon with voids cut into trapezoids, each written as a closed area of its four corners.
int writeTrapezoids(GbrWriter* g, const Item* polygon)
{
    std::vector<SList*> outlines{snappedCopy(g, polygon->poly.outline)};
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        outlines.push_back(snappedCopy(g, v->poly.outline));
    const bool copied = std::find(outlines.begin(), outlines.end(), nullptr) == outlines.end();
    SList* trapezoids = copied ? Geom_TrapezoidsOfOutlines(outlines.data(), static_cast<int>(outlines.size())) : nullptr;
    if (!copied)
        g->error = 1;
    for (const Trapezoid* t = trapezoids ? static_cast<const Trapezoid*>(trapezoids->head) : nullptr; t && !g->error;
         t = t->next) {
        GeomPoint corners[4];
        Geom_TrapezoidCorners(t, corners);
        SList* area = Node_NewList();
        if (!area) {
            g->error = 1;
            break;
        }
        for (int k = 0; k <= 4; ++k)
            Vtx_Append(area, corners[k % 4].x, corners[k % 4].y, 0);
        Gbr_WriteRegion(g, area);
        Vtx_FreeList(area, 1);
    }
    if (trapezoids)
        Geom_FreeTrapList(trapezoids);
    for (SList* o : outlines)
        if (o)
            Vtx_FreeList(o, 1);
    return g->error;
}

// With the trapezoid option: every polygon at the drawing polarity without nesting, a polygon with
// voids as its trapezoids.
int writeAsTrapezoids(GbrWriter* g, const std::vector<const Item*>& polygons, int polarity)
{
    Gbr_SetPolarity(g, polarity);
    for (const Item* p : polygons) {
        if (Item_First(p->poly.voids))
            writeTrapezoids(g, p);
        else
            writeArea(g, p->poly.outline);
    }
    return g->error;
}

// RS-274-X: the group's plain polygons, nested.
int writeNestedPolygons(GbrWriter* g, const std::vector<const Item*>& polygons, int polarity)
{
    if (g->trapezoids)
        return writeAsTrapezoids(g, polygons, polarity);
    std::vector<NestNode> nodes;
    nodes.reserve(polygons.size());
    for (const Item* p : polygons)
        nodes.push_back({p, boxArea(p->box)});
    std::stable_sort(nodes.begin(), nodes.end(), [](const NestNode& a, const NestNode& b) { return a.area < b.area; });
    std::vector<Box> boxes;
    boxes.reserve(nodes.size());
    for (const NestNode& n : nodes)
        boxes.push_back(n.polygon->box);
    const std::vector<int> parents = Gbr_NestParents(boxes);
    std::vector<std::vector<size_t>> children(nodes.size());
    std::vector<size_t> level;
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].parent = parents[i];
        if (nodes[i].parent < 0)
            level.push_back(i);
        else
            children[nodes[i].parent].push_back(i);
    }
    while (!level.empty() && !g->error) {
        std::vector<const Item*> items;
        std::vector<size_t> next;
        for (size_t i : level) {
            items.push_back(nodes[i].polygon);
            next.insert(next.end(), children[i].begin(), children[i].end());
        }
        writeLevel(g, items, polarity);
        level.swap(next);
    }
    return g->error;
}

// RS-274-D: each outline and each void as an area of its own.
int writePlainAreas(GbrWriter* g, const std::vector<const Item*>& polygons)
{
    for (const Item* p : polygons) {
        Gbr_WriteRegion(g, p->poly.outline);
        for (const Item* v = Item_First(p->poly.voids); v && !g->error; v = v->next)
            Gbr_WriteVoidRegion(g, v->poly.outline);
    }
    return g->error;
}

// A rectangle: a filled one (or one without an aperture) as an area, else its outline drawn.
int writeRect(GbrWriter* g, const Item* it)
{
    SList* outline = Vtx_ListFromBox(it->rect.rect);
    if (!outline)
        return g->error = 1;
    if ((it->fill & kFillFilled) || it->aperture < 0)
        Gbr_WriteRegion(g, outline);
    else
        Gbr_WritePath(g, outline, it->aperture);
    Vtx_FreeList(outline, 1);
    return g->error;
}

// The D-code a draw, arc or circle is written with; -1 (counted) when it can be given none. A
// width's aperture is only taken from those found before the definitions were written, so the
// file never selects a D-code it does not define.
int32_t drawingAperture(GbrWriter* g, const Item* it)
{
    int32_t index = it->aperture;
    if (index < 0) {
        const auto known = g->widthApertures.find(it->width);
        index = known != g->widthApertures.end() ? known->second : -1;
    }
    if (index < 0)
        ++g->withoutAperture;
    return index;
}

int writeText(GbrWriter* g, const Item* text);

int writeObject(GbrWriter* g, const Item* it)
{
    const int kind = it->kind & kItemKindMask;
    const int32_t index = kind == kItemLine || kind == kItemCircle || kind == kItemArc ? drawingAperture(g, it) : 0;
    if (index < 0)
        return g->error;
    switch (kind) {
    case kItemLine: return Gbr_WritePath(g, it->line.vertices, index);
    case kItemRect: return writeRect(g, it);
    case kItemCircle: return Gbr_WriteCircle(g, it->circle.cx, it->circle.cy, it->circle.radius, index);
    case kItemArc: {
        const ItemArcTail& a = it->arc;
        return Gbr_WriteArc(g, a.cx, a.cy, a.sx, a.sy, a.ex, a.ey, index);
    }
    case kItemPolygon:
        if (it->poly.polyType == kPolyFilled) {
            for (const Item* fill = Item_First(it->poly.fills); fill && !g->error; fill = fill->next)
                writeObject(g, fill);
            for (const NetNode* n = Node_First(it->poly.nodes); n && !g->error; n = Node_Next(n))
                Gbr_WriteFlash(g, n->x, n->y, n->aperture);
        }
        return g->error;
    case kItemText: return writeText(g, it);
    default: return g->error;
    }
}

// A text as the strokes its font makes of it: draws and arcs with the text's aperture (or its
// width's round one), filled outlines as areas with their holes, in the polarity in force.
int writeText(GbrWriter* g, const Item* text)
{
    DrawAttr attr{};
    Item_GetDrawAttr(text, &attr);
    SList* strokes = TextLayout_ItemToStrokes(g->w, &attr, text, nullptr, nullptr, kTextAdvance);
    if (!strokes)
        return g->error = 1;
    std::vector<const Item*> outlines;
    for (const Item* s = Item_First(strokes); s && !g->error; s = s->next) {
        if ((s->kind & kItemKindMask) == kItemPolygon)
            outlines.push_back(s);
        else
            writeObject(g, s);
    }
    if (!outlines.empty() && !g->error) {
        const int polarity = g->polarity;
        if (g->formatType == kPlotRs274X)
            writeNestedPolygons(g, outlines, polarity);
        else
            writePlainAreas(g, outlines);
        Gbr_SetPolarity(g, polarity);
        g->currentDcode = -1;
    }
    TextLayout_FreeStrokes(g->w, strokes);
    return g->error;
}

// RS-274-X: an object of the clear polarity (a clear vent's pattern among them); texts keep the
// layer's polarity.
bool isClearObject(const GbrWriter* g, const Item* it)
{
    return g->formatType == kPlotRs274X && (it->fill & kFillClear) && (it->kind & kItemKindMask) != kItemText;
}

// A filled circle without a pen of its own: a disc, a closed area of one full arc.
int writeDisc(GbrWriter* g, const Item* circle)
{
    Gbr_WriteBlock(g, "G36");
    Gbr_WriteCircle(g, circle->circle.cx, circle->circle.cy, circle->circle.radius, -1);
    return Gbr_WriteBlock(g, "G37");
}

// The group's clear objects in the opposite polarity, over what the nested polygons drew: a plain
// polygon as its area (one with voids as its trapezoids, so the voids stay as they were).
int writeClearObjects(GbrWriter* g, const std::vector<const Item*>& objects, int polarity)
{
    Gbr_SetPolarity(g, -polarity);
    g->currentDcode = -1;
    for (const Item* it : objects) {
        if (g->error)
            break;
        const int kind = it->kind & kItemKindMask;
        if (isNestedPolygon(it) && Item_First(it->poly.voids))
            writeTrapezoids(g, it);
        else if (isNestedPolygon(it))
            writeArea(g, it->poly.outline);
        else if (kind == kItemCircle && (it->fill & kFillFilled) && it->aperture < 0 && it->width <= 0)
            writeDisc(g, it);
        else
            writeObject(g, it);
    }
    g->currentDcode = -1;
    return g->error;
}

// One group's data at the writer's shift.
int writeGroup(GbrWriter* g, Layer* layer, int tag, int polarity)
{
    std::vector<const Item*> polygons, clear, others;
    Gbr_ForEachLayerItem(g, layer, [&](const Item* it) {
        if (it->layer != layer || it->tag != tag)
            return;
        if (isClearObject(g, it))
            clear.push_back(it);
        else if (isNestedPolygon(it))
            polygons.push_back(it);
        else
            others.push_back(it);
    });
    if (g->formatType == kPlotRs274X)
        writeNestedPolygons(g, polygons, polarity);
    else
        writePlainAreas(g, polygons);
    if (!clear.empty())
        writeClearObjects(g, clear, polarity);
    Gbr_SetPolarity(g, polarity);
    g->currentDcode = -1;
    Gbr_ForEachLayerFlash(g, layer, [&](int32_t x, int32_t y, int32_t aperture, int image) {
        if (image == tag && !g->error)
            Gbr_WriteFlash(g, x, y, aperture);
    });
    for (size_t k = 0; k < others.size() && !g->error; ++k)
        writeObject(g, others[k]);
    g->currentDcode = -1;
    return g->error;
}

// The step-and-repeat indexes the layer's objects carry, in increasing order (0 first).
std::set<int> groupsOf(const GbrWriter* g, const Layer* layer)
{
    std::set<int> tags{0};
    Gbr_ForEachLayerItem(g, layer, [&](const Item* it) {
        if (it->layer == layer)
            tags.insert(it->tag);
    });
    Gbr_ForEachLayerFlash(g, layer, [&](int32_t, int32_t, int32_t, int image) { tags.insert(image); });
    return tags;
}

// A repeated group: under one %SR block when its offsets form a grid, else written at its own
// place and at every offset.
int writeRepeatedGroup(GbrWriter* g, Workspace* w, Layer* layer, int tag, int polarity)
{
    int32_t i = 0, j = 0, nx = 1, ny = 1;
    if (g->formatType == kPlotRs274X && g->useStepRepeat && Gx_StepGridOfTable(w, tag, &i, &j, &nx, &ny)) {
        Gx_WriteStepRepeat(g, i, j, nx, ny);
        writeGroup(g, layer, tag, polarity);
        return Gx_WriteStepRepeat(g, 0, 0, 1, 1);
    }
    writeGroup(g, layer, tag, polarity);
    int32_t dx = 0, dy = 0;
    for (const StepRptOffset* at = StepRpt_NextOffset(w, tag, &dx, &dy, nullptr); at && !g->error;
         at = StepRpt_NextOffset(w, tag, &dx, &dy, at)) {
        g->shiftX = dx;
        g->shiftY = dy;
        g->bothCoords = true;
        writeGroup(g, layer, tag, polarity);
    }
    g->shiftX = g->shiftY = 0;
    g->bothCoords = true;
    return g->error;
}

} // namespace

int Gbr_WriteObject(GbrWriter* g, const Item* item) { return item ? writeObject(g, item) : g->error; }

int Gbr_WriteLayerBody(GbrWriter* g, Layer* layer, int drawingPolarity)
{
    Workspace* w = g->w;
    if (!layer || !w)
        return g->error;
    g->currentDcode = -1;
    g->bothCoords = true;
    g->arcQuestionsOff = false;
    if (g->formatType == kPlotRs274X)
        Gx_WriteLayerName(g, layer->name);
    if (g->imageGrid) {
        // The panel's own objects once, then the first image repeated by the plotter.
        Gx_WriteStepRepeat(g, 0, 0, 1, 1);
        g->panelPhase = true;
        writeGroup(g, layer, 0, drawingPolarity);
        g->panelPhase = false;
        if (!g->error)
            Gx_WriteStepRepeat(g, g->gridI, g->gridJ, g->gridX, g->gridY);
        if (!g->error)
            writeGroup(g, layer, 0, drawingPolarity);
        return g->error;
    }
    for (int tag : groupsOf(g, layer)) {
        if (tag == 0)
            writeGroup(g, layer, 0, drawingPolarity);
        else
            writeRepeatedGroup(g, w, layer, tag, drawingPolarity);
    }
    return g->error;
}
