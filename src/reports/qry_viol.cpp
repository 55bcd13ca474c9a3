// A rule check violation in a query box, and the pick of a violation at a point.
#include <cstdlib>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "drc/err_panel_services.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "picking/pick.h"
#include "reports/internal/qry_state.h"
#include "reports/qry_command.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"

namespace {

// Check kinds (bits of the check word) and their kind texts.
struct KindText {
    // Qry_KindText compares this with the whole check word, so a word with two of these bits set
    // matches no row.
    int32_t bit;
    int text;
};
// The bits are all different, so the order of the rows has no effect. 0x80 and 0x100 share text 68
// on purpose of the lookup: two kinds may read the same in the box.
const KindText kKindTexts[] = {
    {0x1, 69},   {0x2, 104},  {0x4, 105},  {0x8, 67},    {0x10, 57},   {0x20, 56},   {0x40, 86},   {0x80, 68},
    {0x100, 68}, {0x200, 38}, {0x400, 39}, {0x800, 40},  {0x1000, 70}, {0x2000, 109}, {0x4000, 202}, {0x8000, 239},
};

// For these kinds violationHit looks at objects[0] alone and reads neither the second object nor
// the two points.
bool oneObjectKind(int32_t k) { return k == 0x10 || k == 0x20 || k == 0x40 || k == 0x800 || k == 0x1000 || k == 0x2000; }

// Looks the layer number up in the current list at each call. Callers must be ready for null:
// layerOn counts it as on, and the layer lines show empty values.
Layer* layerOf(Workspace* w, const DrcErrObject& o) { return Layer_Find(Layer_CurrentList(w), o.layer); }

// An object's position: a drill mark or node by its point, an item by its first coordinate pair.
GeomPoint positionOf(Workspace* w, const DrcErrObject& o)
{
    DrcSettings* s = DrcData_Settings(w);
    // The index is checked against the present drill list. One that is out of range falls through
    // to the node and then to the item.
    if (o.type == kDrcObjDrill && o.drill >= 0 && s && o.drill < static_cast<int32_t>(s->drills.size()))
        return {s->drills[o.drill].x, s->drills[o.drill].y};
    if (o.node)
        return {o.node->x, o.node->y};
    const Item* i = o.item;
    if (!i)
        return {0, 0};
    // Only the low six bits select the shape; higher bits of the kind are ignored here.
    switch (i->kind & 0x3F) {
    case kItemLine:
        // A line without vertices, like a polygon without an outline below, leaves the switch and
        // takes the box corner at the end.
        if (auto* v = i->line.vertices ? static_cast<Vertex*>(i->line.vertices->head) : nullptr)
            return {v->x, v->y};
        break;
    case kItemRect:
        return {i->rect.rect.xmin, i->rect.rect.ymax};
    case kItemCircle:
        return {i->circle.cx, i->circle.cy};
    case kItemArc:
        return {i->arc.cx, i->arc.cy};
    case kItemText:
        return {i->text.sx, i->text.sy};
    case kItemPolygon:
        if (auto* v = i->poly.outline ? static_cast<Vertex*>(i->poly.outline->head) : nullptr)
            return {v->x, v->y};
        break;
    default:
        break;
    }
    return {i->box.xmin, i->box.ymax};
}

const char* text(int n) { return Msg_GetText(kQryMsg, n); }

// Takes three lines: layer label, layer type and position. Starting at 1401 it returns 1404.
int objectLines(Workspace* w, int box, int line, const DrcErrObject& o)
{
    line = Qry_AddLayerLines(w, box, line, layerOf(w, o));
    const GeomPoint p = positionOf(w, o);
    return Qry_AddPointLine(w, box, line, text(21), p.x, p.y);
}

// Both branches write the same three labels (37, 80, 81), so the box keeps its layout whether or
// not there is a value. A tolerance of 0 counts as no value: message 136 stands in for it and both
// points stay empty.
int valueLines(Workspace* w, int box, int line, const DrcViolation& v)
{
    if (v.tolerance != 0) {
        line = Qry_AddLengthLine(w, box, line, text(37), v.tolerance);
        line = Qry_AddPointLine(w, box, line, text(80), v.point1[0], v.point1[1]);
        return Qry_AddPointLine(w, box, line, text(81), v.point2[0], v.point2[1]);
    }
    line = Qry_SetMsgPair(w, box, line, 37, 136);
    line = Qry_SetMsgLine(w, box, line, 80, "");
    return Qry_SetMsgLine(w, box, line, 81, "");
}

// Starts at the first label again, over the kind line its caller has just written. The lines are
// pass (1400), layer and its type (1401, 1402), kind (1403) and distance (1404), then three value
// lines for kinds that have them.
int ruleLines(Workspace* w, int box, const DrcViolation& v)
{
    const DrcPass* pass = DrcData_PassByNumber(w, v.passId);
    int line = pass ? Qry_SetMsgLine(w, box, kQryFirstLabel, 73, pass->name.c_str())
                    : Qry_SetMsgPair(w, box, kQryFirstLabel, 73, 60);
    const DrcErrObject* o = &v.objects[0];
    const Layer* first = layerOf(w, *o);
    // Only the layer lines switch to the second object; the distance, tolerance and points come
    // from the violation itself.
    if (v.type == 0x8 && first && first->type == 6)
        o = &v.objects[1];
    line = Qry_AddLayerLines(w, box, line, layerOf(w, *o));
    line = Qry_SetMsgPair(w, box, line, 106, Qry_KindText(v.type));
    line = Qry_AddLengthLine(w, box, line, text(28), v.distance);
    // These two kinds end after the distance, so the caller clears from 1405 instead of 1408.
    if (v.type == 0x10 || v.type == 0x20)
        return line;
    return valueLines(w, box, line, v);
}

// A point of the segment or the whole segment inside the box, or the segment crossing it.
bool segmentMeetsBox(GeomPoint a, GeomPoint b, Box box)
{
    // The edges count as inside, so a box of zero size still meets a point lying exactly on it.
    auto inside = [&](GeomPoint p) { return p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax; };
    if (inside(a) || inside(b))
        return true;
    // Liang-Barsky clipping in 64-bit doubles: coordinates stay within 32 bits.
    double t0 = 0, t1 = 1;
    // Each difference is taken after conversion to double; subtracting two 32-bit coordinates
    // directly could overflow.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - box.xmin, double(box.xmax) - a.x, double(a.y) - box.ymin, double(box.ymax) - a.y};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge, so dividing by p would be a division by zero. It
        // either lies wholly outside the edge or is not limited by it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the segment enters across this edge and raises t0; a positive p means
        // it leaves and lowers t1.
        if (p[k] < 0)
            t0 = t > t0 ? t : t0;
        else
            t1 = t < t1 ? t : t1;
    }
    // From (0,0) to (10,10), a box of 4 to 6 both ways gives t0 = 0.4 and t1 = 0.6, a hit. A box
    // of x 6 to 8 and y 0 to 2 gives t0 = 0.6 and t1 = 0.2: the segment leaves one range before it
    // enters the other, a miss.
    return t0 <= t1;
}

// Items are tested by their shape, other objects by their single position. An object typed as an
// item but without an item pointer is never hit.
bool objectInBox(Workspace* w, const DrcErrObject& o, Box box)
{
    if (o.type == kDrcObjItem && o.item)
        return Pick_ItemInWindow(w, o.item, box, 1) != 0;
    if (o.type != kDrcObjItem) {
        const GeomPoint p = positionOf(w, o);
        return p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
    }
    return false;
}

bool layerOn(Workspace* w, const DrcErrObject& o)
{
    const Layer* l = layerOf(w, o);
    return !l || Layer_GetState(l) != kLayerHidden;
}

bool violationHit(Workspace* w, const DrcViolation& v, Box box)
{
    if (oneObjectKind(v.type))
        return layerOn(w, v.objects[0]) && objectInBox(w, v.objects[0], box);
    // One hidden layer is enough to make a two-object violation unpickable.
    if (!layerOn(w, v.objects[0]) || !layerOn(w, v.objects[1]))
        return false;
    // A click on the line between the two points counts even when it touches neither object.
    if (segmentMeetsBox({v.point1[0], v.point1[1]}, {v.point2[0], v.point2[1]}, box))
        return true;
    return objectInBox(w, v.objects[0], box) || objectInBox(w, v.objects[1], box);
}

} // namespace

int Qry_KindText(int32_t kind)
{
    for (const KindText& k : kKindTexts)
        if (k.bit == kind)
            return k.text;
    return 107;
}

// Each branch hands on the next free line, and the closing clear depends on it: it hides what a
// longer violation left behind, fits the height and writes the echo.
void Qry_ShowDrcViolation(Workspace* w, int box, const DrcViolation* v)
{
    if (!v) {
        Qry_ClearFrom(w, box, kQryFirstLabel);
        return;
    }
    int line = Qry_SetMsgPair(w, box, kQryFirstLabel, 106, Qry_KindText(v->type));
    switch (v->type) {
    case 0x80:
    case 0x100:
    case 0x200:
    case 0x400:
        // Kind at 1400, the objects at 1401 to 1403 and 1404 to 1406, distance at 1407 and
        // tolerance at 1408, so the clear starts at 1409.
        line = objectLines(w, box, line, v->objects[0]);
        line = objectLines(w, box, line, v->objects[1]);
        line = Qry_AddLengthLine(w, box, line, text(58), v->distance);
        line = Qry_AddLengthLine(w, box, line, text(19), v->tolerance);
        break;
    case 0x800:
    case 0x1000:
    case 0x2000:
        line = objectLines(w, box, line, v->objects[0]);
        break;
    case 0x4000:
    case 0x8000:
        line = Qry_AddLayerLines(w, box, line, layerOf(w, v->objects[0]));
        line = Qry_AddLayerLines(w, box, line, layerOf(w, v->objects[1]));
        line = Qry_SetMsgPair(w, box, line, 106, Qry_KindText(v->type));
        line = Qry_AddLengthLine(w, box, line, text(28), v->distance);
        line = valueLines(w, box, line, *v);
        break;
    default:
        // The line number from the kind line above is dropped, because ruleLines fills the box
        // from the top.
        line = ruleLines(w, box, *v);
        break;
    }
    Qry_ClearFrom(w, box, line);
}

// Returns 1 with the violation shown, or 0 with the box cleared. Repeated picks at one place step
// through the violations that overlap there.
int Qry_PickDrcViolation(Workspace* w, int32_t x, int32_t y, int32_t range)
{
    QryState* s = Qry_State(w);
    DrcSettings* d = DrcData_Settings(w);
    if (!s || !d)
        return 0;
    const Box box{x - range, y + range, x + range, y - range};
    const int32_t n = static_cast<int32_t>(d->violations.size());
    int32_t& last = s->command.lastViolation;
    // The list may have become shorter since the last pick; an index past its end restarts the
    // search at the first violation.
    if (last >= n)
        last = -1;
    // From the one after the last shown, round the list once, the last shown tested again last.
    for (int32_t step = 1; step <= n; ++step) {
        // With three violations and last = 1 the order is 2, 0, 1; with last = -1 it is 0, 1, 2.
        const int32_t i = last < 0 ? step - 1 : (last + step) % n;
        if (violationHit(w, d->violations[i], box)) {
            // last is a reference into the query state, so this is what the next pick continues
            // from.
            last = i;
            Qry_ShowDrcViolation(w, kQryBoxQuery, &d->violations[i]);
            return 1;
        }
    }
    Qry_ClearFrom(w, kQryBoxQuery, kQryFirstLabel);
    last = -1;
    return 0;
}

void Qry_ShowDrcCurrent(Workspace* w, const DrcViolation* v)
{
    if (!v) {
        Qry_CloseDrcInfoBox(w);
        return;
    }
    // Does nothing to a box that is already open, so stepping through violations reuses the same
    // window.
    Qry_OpenDrcInfoBox(w);
    // Id 0 and a null text mean that only the title changes.
    Qry_SetInfoText(w, kQryBoxDrc, Msg_GetText(kQryMsg, 7), 0, nullptr);
    Qry_ShowDrcViolation(w, kQryBoxDrc, v);
}
