// The DRC violation list.
#include "model/drc_viol.h"

#include <algorithm>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/drc_pass.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/net_node.h"

namespace {

constexpr int kDeletedNetModule = 879;

struct Window {
    int32_t xmin, ymin, xmax, ymax;
    bool holds(int32_t x, int32_t y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

// Touching edges count as overlap: a box that ends at x = 100 overlaps a window that starts at x =
// 100.
bool overlaps(const Window& win, const Box& b)
{
    return b.xmin <= win.xmax && b.xmax >= win.xmin && b.ymin <= win.ymax && b.ymax >= win.ymin;
}

// An item counts by its extents, while a node or a drill mark counts by its centre point alone. A
// side without an object, or with a drill index outside the mark list, is never in the window.
bool sideInWindow(Workspace* w, const DrcSettings* s, const DrcErrObject& o, const Window& win)
{
    if (o.type == kDrcObjItem && o.item) {
        // Inside the window or reaching into it.
        Box b{};
        Item_Extents(&b, w, o.item);
        return overlaps(win, b);
    }
    if (o.type == kDrcObjNode && o.node)
        return win.holds(o.node->x, o.node->y);
    if (o.type == kDrcObjDrill && o.drill >= 0 && o.drill < static_cast<int32_t>(s->drills.size()))
        return win.holds(s->drills[o.drill].x, s->drills[o.drill].y);
    return false;
}

// Answers false when the side has nothing to frame. Box is filled in the order xmin, ymax, xmax,
// ymin, so the larger y comes second.
bool sideBox(Workspace* w, const DrcSettings* s, const DrcErrObject& o, Box* out)
{
    if (o.type == kDrcObjItem && o.item) {
        Item_Extents(out, w, o.item);
        return true;
    }
    if (o.type == kDrcObjNode && o.node) {
        *out = Box{o.node->x, o.node->y, o.node->x, o.node->y};
        Item_AddApertureExtentsAt(w, o.node->aperture, out);
        return true;
    }
    if (o.type == kDrcObjDrill && o.drill >= 0 && o.drill < static_cast<int32_t>(s->drills.size())) {
        const DrcDrillMark& m = s->drills[o.drill];
        // Integer halving drops an odd unit: a mark of size 25 gives half 12 and a box 24 wide.
        const int32_t half = m.size[0] / 2;
        *out = Box{m.x - half, m.y + half, m.x + half, m.y - half};
        return true;
    }
    return false;
}

} // namespace

DrcViolation* DrcViol_Create(Workspace* w, int32_t type, int32_t passId, int32_t rule, int32_t measured, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, const DrcErrObject& side1,
                             const DrcErrObject& side2)
{
    DrcViolation v;
    v.type = type;
    v.passId = passId;
    v.tolerance = rule;
    v.distance = measured;
    v.point1[0] = x1;
    v.point1[1] = y1;
    v.point2[0] = x2;
    v.point2[1] = y2;
    v.objects[0] = side1;
    v.objects[1] = side2;
    return DrcData_AddViolation(w, v);
}

// The pointers are cleared after the deletion, so a second call on the same side finds nothing to
// free. The side's type and layer stay. A drill mark is let go by its index alone, since taking it
// out of the vector would shift the indexes other sides hold.
void DrcViol_FreeSideObject(Workspace* w, DrcErrObject* side)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || !side)
        return;
    if (side->type == kDrcObjItem && side->item && s->items)
        Item_Delete(w, s->items, side->item, 1);
    else if (side->type == kDrcObjNode && side->node && s->nodes)
        Node_Delete(w, s->nodes, side->node, 1);
    side->item = nullptr;
    side->node = nullptr;
    side->drill = -1;
    side->text.clear();
}

// Erasing moves every later violation down by one, so a caller that deletes several must go from
// the highest index to the lowest. With current at 5, deleting index 2 makes it 4 and deleting
// index 5 makes it -1.
void DrcViol_Delete(Workspace* w, size_t index)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || index >= s->violations.size())
        return;
    Undo_PushTag(w, 0);
    for (DrcErrObject& o : s->violations[index].objects)
        DrcViol_FreeSideObject(w, &o);
    Undo_PopTag(w);
    s->violations.erase(s->violations.begin() + static_cast<std::ptrdiff_t>(index));
    // The browsed violation keeps its place, or is none when it went.
    const auto at = static_cast<int32_t>(index);
    if (s->current == at)
        s->current = -1;
    else if (s->current > at)
        --s->current;
}

int DrcViol_DeleteAll(Workspace* w)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || s->violations.empty())
        return 0;
    DrcData_ClearViolations(w);
    return 1;
}

// Matches are first marked with type 0 and erased afterwards, so the range loop never runs over a
// vector that is being shortened. The corners may come in any order, because the window is built
// from their minima and maxima.
int DrcViol_DeleteInArea(Workspace* w, int32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t layer1, int32_t layer2)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || s->deleteAll)
        return 0;
    const Window win{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    for (DrcViolation& v : s->violations) {
        if (v.type != type)
            continue;
        const int32_t a = v.objects[0].layer, b = v.objects[1].layer;
        bool gone = false;
        const DrcKindSides sides = DrcData_KindSides(type);
        if (sides == DrcKindSides::kOne) {
            gone = a == layer1 && sideInWindow(w, s, v.objects[0], win);
        } else if (type == 8) {
            // Type 8 is 1 << kDrcOutline. Here layer1 on either side is enough; the window and
            // layer2 are not consulted.
            gone = a == layer1 || b == layer1;
        } else if ((a == layer1 && b == layer2) || (a == layer2 && b == layer1)) {
            // Both objects of a pair must be in the window. In the object-and-layer kind the
            // second side only names a layer, so the first side decides.
            if (sides == DrcKindSides::kTwo)
                gone = sideInWindow(w, s, v.objects[0], win) && sideInWindow(w, s, v.objects[1], win);
            else if (sides == DrcKindSides::kOneAndLayer)
                gone = sideInWindow(w, s, v.objects[0], win);
        }
        if (gone)
            v.type = 0;
    }
    // Going backwards keeps the indexes still to be visited valid: after index 4 is erased,
    // entries 0 to 3 have not moved.
    for (size_t i = s->violations.size(); i-- > 0;)
        if (s->violations[i].type == 0)
            DrcViol_Delete(w, i);
    return 0;
}

// A pair gives the union of both boxes: x from 0 to 10 and x from 30 to 50 make x from 0 to 50.
// For the one-sided kinds the second side is not looked at. When the answer is 1, out is left
// untouched.
int DrcViol_Extents(Workspace* w, const DrcViolation& v, Box* out)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || !out)
        return 1;
    Box a{}, b{};
    const bool hasA = sideBox(w, s, v.objects[0], &a);
    const DrcKindSides sides = DrcData_KindSides(v.type);
    if (sides == DrcKindSides::kOne || sides == DrcKindSides::kOneAndLayer) {
        if (!hasA)
            return 1;
        *out = a;
        return 0;
    }
    if (sides != DrcKindSides::kTwo || !hasA || !sideBox(w, s, v.objects[1], &b))
        return 1;
    *out = Box{std::min(a.xmin, b.xmin), std::max(a.ymax, b.ymax), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin)};
    return 0;
}

void DrcViol_OnNetDeleted(Workspace* w, const char* netName)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || !netName)
        return;
    for (DrcViolation& v : s->violations)
        for (DrcErrObject& o : v.objects)
            if ((o.type == kDrcObjItem || o.type == kDrcObjNode) && !o.text.empty() && o.text == netName)
                o.text = Msg_GetText(kDeletedNetModule, 1);
}

// Reads the settings pointer directly, so asking on a workspace without settings gives 0.
int32_t DrcData_GetMarkerType(Workspace* w)
{
    DrcSettings* s = w ? w->drcSettings : nullptr;
    return s ? s->markerType : 0;
}

void DrcData_SetMarkerType(Workspace* w, int32_t type)
{
    if (DrcSettings* s = DrcData_Settings(w))
        s->markerType = type;
}
