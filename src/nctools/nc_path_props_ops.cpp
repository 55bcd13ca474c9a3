// The path-property operations (10757-10765, 10825) on Path Properties' target element. Each
// changes one property when it differs, with the element's header journaled, and regenerates and
// redraws the element; the first operation after a pick opens the undo step, so one pick's
// changes undo together. A conversion of a slot or circle into a mill path replaces the element
// (both journaled) and the new path becomes the target.
#include <climits>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "core/mem_alloc.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nc_path_edit_state.h"

namespace {

// The element an operation works on, with its layer. Every setter below follows the same path:
// fetch the target, return 0 if there is none, if its type does not fit or if the value is already
// set, and otherwise put the change between beginChange and endChange. The conversions into a mill
// path go through replaceByMillPath instead.
struct Target {
    Layer* layer = nullptr;
    NcElement* e = nullptr;
    explicit operator bool() const { return e != nullptr; }
};

// Looked up anew by each operation, because an earlier one may have replaced the element, or it
// may have left the layer since the pick.
Target target(Workspace* w)
{
    Target t;
    t.e = NcTools_PropertyTarget(w, &t.layer);
    return t;
}

// The header journaled (the step opened by the first change after a pick) and the element erased.
void beginChange(Workspace* w, const Target& t)
{
    // Must run before the first field is written: the journal has to record the old header, and
    // the erase has to draw the element in its old shape.
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (r && !r->stepOpen) {
        // Closes whatever step was open before, so that undoing this pick's changes does not take
        // earlier work with it. Later changes to the same pick find stepOpen set and join the
        // step.
        Undo_EndStep(w);
        r->stepOpen = true;
    }
    NcUndo_RecordNcElement(w, t.e);
    Disp_DrawNcElement(w, t.layer, t.e, kModeErase);
}

void endChange(Workspace* w, const Target& t, bool regenerate = true)
{
    // Points are rebuilt before the drawing, which would otherwise show the old shape. Callers
    // pass false when the changed value has no bearing on the points, as with the feed rate.
    if (regenerate)
        Nc_RegenerateLayerElement(w, t.layer, t.e);
    Disp_DrawNcElement(w, t.layer, t.e, kModeDraw);
    App_SetModified(w);
}

bool isDrillPath(const NcElement* e) { return e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill; }
bool isLinked(const NcPoint* p) { return p->kind == kNcPairA || p->kind == kNcPairB || p->kind == kNcLinkedCopy; }

// A linked point moved to another list: deleted (journaled) and made again there beside its
// partner, so that the journal never holds one point in two lists.
void moveLinkedPoint(Workspace* w, SList* elements, SList* from, NcPoint* p, SList* to)
{
    // Everything needed later is copied out first, since the point is gone after the deletion.
    NcPoint* partner = p->link;
    const uint8_t kind = p->kind;
    const GeomPoint at{p->x, p->y};
    Nc_DeletePoint(w, elements, from, &p);
    // With a partner the new point is made from it and the link is restored. Without one the point
    // goes to the end of the list at its old position, keeping its kind.
    if (partner)
        Nc_AppendLinkedPoint(w, to, kind, partner);
    else
        Nc_InsertPointAfter(w, to, static_cast<NcPoint*>(to->tail), kind, at.x, at.y);
}

// The linked points of a drill path stay with the old tool: they go to the drill path of the same
// type and that tool.
void keepLinkedPoints(Workspace* w, const Target& t, int32_t oldTool)
{
    // Called after the new tool is already in the element, so that the search for the old tool
    // leads to another path. Changing tool 3 to 5 on a path with two linked points leaves the path
    // with tool 5 and moves both points to the path of tool 3, of the same type and panel.
    if (!isDrillPath(t.e) || !t.e->points)
        return;
    NcElement* keep = nullptr;
    for (NcPoint* p = static_cast<NcPoint*>(t.e->points->head); p;) {
        // Read before the move, which deletes p.
        NcPoint* next = p->next;
        if (isLinked(p)) {
            // Looked for at the first linked point and kept for the rest, so a path without linked
            // points does not cause an empty one to be added.
            if (!keep)
                keep = Nc_FindOrAddElementByTool(w, t.layer->ncElements, t.e->type, oldTool, t.e->panel);
            // With no separate path to take the points, they stay where they are.
            if (!keep || keep == t.e || !keep->points)
                return;
            moveLinkedPoint(w, t.layer->ncElements, t.e->points, p, keep->points);
        }
        p = next;
    }
}

// Adapters from the command call to the public setters. The answer is 1 when the element was
// changed and 0 when the call was refused or had nothing to change.
uint8_t setTool(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathTool(w, c.a[0]) ? 1 : 0; }
uint8_t setPilot(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathPilotTool(w, c.a[0]) ? 1 : 0; }
uint8_t setComp(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathCompensation(w, c.a[0], c.a[1]) ? 1 : 0; }
uint8_t setFeed(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathFeedRate(w, c.a[0]) ? 1 : 0; }
uint8_t setType(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathType(w, c.a[0]) ? 1 : 0; }
uint8_t setRadius(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathCircleRadius(w, c.a[0]) ? 1 : 0; }
uint8_t setSide(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathCircleSide(w, c.a[0]) ? 1 : 0; }
uint8_t setText(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathText(w, c.text) ? 1 : 0; }
uint8_t setTextDir(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathTextDirection(w, c.a[0]) ? 1 : 0; }
uint8_t setMsgText(Workspace* w, const CmdOpCall& c) { return NcTools_SetPathMessageText(w, c.text) ? 1 : 0; }

// ---- conversions into a mill path ----

NcElement* newMillPath(const NcElement* from)
{
    // Carries over what a mill path shares with a slot or circle. The compensation is not copied,
    // since the conversions work out the tool's own course. The caller owns the result until it is
    // inserted in a layer.
    NcElement* path = Nc_NewElement(kNcMillPath, from->tool, from->panel);
    if (!path)
        return nullptr;
    path->values.feedRate = from->values.feedRate;
    path->values.step = from->values.step;
    path->values.pilot = from->values.pilot;
    path->values.pilotTool = from->values.pilotTool;
    return path;
}

NcElement* slotToMillPath(const NcElement* slot)
{
    NcElement* path = newMillPath(slot);
    if (!path)
        return nullptr;
    // A slot's body holds its two ends as x, y, x, y. With 100, 200, 900, 200 the path plunges at
    // (100, 200) and is extracted at (900, 200), one straight cut.
    const int32_t* b = slot->values.body;
    if (!Nc_AddPoint(path, kNcPlunge, b[0], b[1]) || !Nc_AddPoint(path, kNcExtract, b[2], b[3])) {
        // A half-built path is freed here, so the caller gets either a complete path or null.
        Nc_FreeElement(path);
        return nullptr;
    }
    return path;
}

// The circle's own cut, built on a scratch copy without pilot holes, copied point by point.
NcElement* millCircleToMillPath(Workspace* w, const NcElement* circle, int32_t toolSize)
{
    NcElement* scratch = Nc_NewElement(kNcMillCircle, circle->tool, circle->panel);
    NcElement* path = newMillPath(circle);
    if (!scratch || !path) {
        Nc_FreeElement(scratch);
        Nc_FreeElement(path);
        return nullptr;
    }
    scratch->values = circle->values;
    // Cleared on the copy only, so that building the cut gives no pilot holes. The new path still
    // has the circle's pilot values from newMillPath.
    scratch->values.pilot = 0;
    bool ok = NcEd_MillCirclePath(w, scratch, toolSize);
    for (const NcPoint* p = Nc_GetElementFirstPoint(scratch); ok && p; p = p->next) {
        // Kinds from kNcPairA upwards are not part of the cut and are left out.
        if (p->kind >= kNcPairA)
            continue;
        NcPoint* n = Nc_AddPoint(path, p->kind, p->x, p->y);
        ok = n != nullptr;
        if (n) {
            // Nc_AddPoint takes just the kind and position, so the centre and direction of an arc
            // have to be copied separately.
            n->cx = p->cx;
            n->cy = p->cy;
            n->clockwise = p->clockwise;
        }
    }
    Nc_FreeElement(scratch);
    // A cut without points counts as a failure too; otherwise the circle would be replaced by an
    // empty path.
    if (!ok || Nc_CountPoints(path) == 0) {
        Nc_FreeElement(path);
        return nullptr;
    }
    return path;
}

// The old element leaves (journaled) and the path takes its place after its predecessor.
int replaceByMillPath(Workspace* w, const Target& t, NcElement* path)
{
    // A failed conversion arrives as null and is turned away before anything is erased or
    // journaled, so the old element stays as it was.
    if (!path)
        return 0;
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (r && !r->stepOpen) {
        Undo_EndStep(w);
        r->stepOpen = true;
    }
    SList* list = t.layer->ncElements;
    // The predecessor has to be found while the old element is still in the list. It stays null
    // when that element is the first.
    NcElement* before = nullptr;
    for (NcElement* e = Nc_FirstElement(list); e && e != t.e; e = e->next)
        before = e;
    Disp_DrawNcElement(w, t.layer, t.e, kModeErase);
    // A separate variable, because the deletion takes the pointer's address and t is const.
    NcElement* old = t.e;
    Nc_DeleteElement(w, t.layer, list, &old);
    Nc_InsertElement(w, list, before, path);
    Nc_RegenerateLayerElement(w, t.layer, path);
    Disp_DrawNcElement(w, t.layer, path, kModeDraw);
    NcTools_SetPropertyTarget(w, t.layer, path);
    // NcTools_SetPropertyTarget has just cleared this flag as it does for a new pick. Setting it
    // again keeps later changes to the new path in the same undo step as the conversion.
    if (r)
        r->stepOpen = true;
    App_SetModified(w);
    return 1;
}

// True for the type changes that need no new element, in either direction: the two types of each
// pair use the same values, so swapping the type and regenerating is enough.
bool pairChange(int32_t from, int32_t to)
{
    auto pair = [](int32_t a, int32_t b, int32_t x, int32_t y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(from, to, kNcPlatedDrill, kNcUnplatedDrill) || pair(from, to, kNcMillSlot, kNcDrillSlot) ||
           pair(from, to, kNcMillCircle, kNcDrillCircle);
}

// A drilled text's text (regenerated) or an operator message's; an empty text is refused.
int setElementText(Workspace* w, int32_t type, const char* text)
{
    Target t = target(w);
    // The text is compared here before the journal is touched, so setting the same text again
    // opens no undo step.
    if (!t || t.e->type != type || !text || !*text || (t.e->text && std::strcmp(t.e->text, text) == 0))
        return 0;
    beginChange(w, t);
    Nc_SetElementText(t.e, text);
    // A drilled text's points come from its characters, while an operator message is just redrawn.
    endChange(w, t, type == kNcDrilledText);
    return 1;
}

} // namespace

// Made on first use and then kept in the workspace's slot, which owns it; callers must not delete
// it. The result is null when the workspace has no NC state, so callers have to test it.
NcPathEditRecord* NcTools_PathEditRecord(Workspace* w)
{
    if (!Nc_State(w))
        return nullptr;
    if (auto* r = WsRecordIfMade<NcPathEditRecord>(w, kWsSlotNcPathEdit))
        return r;
    auto* r = new NcPathEditRecord;
    // A command still running when the workspace goes leaves its pick filter here.
    Core_SetRecord(w, kWsSlotNcPathEdit, r, [](void* record) {
        auto* gone = static_cast<NcPathEditRecord*>(record);
        Filt_Free(nullptr, gone->filter);
        delete gone;
    });
    return r;
}

NcElement* NcTools_PropertyTarget(Workspace* w, Layer** layer)
{
    if (layer)
        *layer = nullptr;
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    // The record keeps the layer's number and not its address, and the element is looked for in
    // that layer before it is used. A target that has been deleted or undone since the pick
    // therefore gives null instead of a stale pointer.
    Layer* l = r ? Layer_Find(w->layers, r->targetLayer) : nullptr;
    if (!l || !NcTools_ElementInLayer(l, r->target))
        return nullptr;
    if (layer)
        *layer = l;
    return r->target;
}

// Starts a new pick: clearing stepOpen makes the next change open its own undo step. A null layer
// clears the target, with -1 as the layer number.
void NcTools_SetPropertyTarget(Workspace* w, Layer* layer, NcElement* element)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r)
        return;
    r->targetLayer = layer ? layer->number : -1;
    r->target = layer ? element : nullptr;
    r->stepOpen = false;
}

int NcTools_SetPathTool(Workspace* w, int32_t tool)
{
    Target t = target(w);
    if (!t || t.e->tool == tool)
        return 0;
    beginChange(w, t);
    // The old tool is saved and the new one written before the linked points are moved, because
    // keepLinkedPoints searches for a path with the old tool and must not find this one.
    const int32_t old = t.e->tool;
    t.e->tool = tool;
    keepLinkedPoints(w, t, old);
    endChange(w, t);
    return 1;
}

int NcTools_SetPathPilotTool(Workspace* w, int32_t tool)
{
    Target t = target(w);
    // Both the number and the flag must match to count as unchanged. An element with pilotTool 5
    // but its flag off is still changed by a call with 5, which turns the holes on; 0 turns them
    // off.
    if (!t || (t.e->values.pilotTool == tool && (t.e->values.pilot != 0) == (tool != 0)))
        return 0;
    beginChange(w, t);
    t.e->values.pilotTool = tool;
    t.e->values.pilot = tool != 0 ? 1 : 0;
    endChange(w, t);
    return 1;
}

int NcTools_SetPathCompensation(Workspace* w, int32_t side, int32_t index)
{
    Target t = target(w);
    if (!t || t.e->type != kNcMillPath || side < 0 || side > 2)
        return 0;
    // Done before the comparison, so side 0 with index 3 on an uncompensated path is no change and
    // leaves no undo step.
    if (side == 0)
        index = 0;
    if (t.e->values.compSide == side && t.e->values.compIndex == index)
        return 0;
    beginChange(w, t);
    t.e->values.compSide = side;
    t.e->values.compIndex = index;
    endChange(w, t);
    return 1;
}

int NcTools_SetPathFeedRate(Workspace* w, int32_t rate)
{
    Target t = target(w);
    if (!t || rate < 0 || t.e->values.feedRate == rate)
        return 0;
    beginChange(w, t);
    t.e->values.feedRate = rate;
    // The rate does not affect the points, so they are not rebuilt.
    endChange(w, t, false);
    return 1;
}

int NcTools_SetPathType(Workspace* w, int32_t type)
{
    Target t = target(w);
    if (!t || t.e->type == type)
        return 0;
    // Tried first, since these changes keep the element and its place as target. Of the others,
    // only the change to a mill path is accepted.
    if (pairChange(t.e->type, type)) {
        beginChange(w, t);
        t.e->type = type;
        endChange(w, t);
        return 1;
    }
    if (type != kNcMillPath)
        return 0;
    // The size comes from the element's present tool, which is why a new tool has to be set before
    // the conversion.
    const int32_t size = NcTools_ToolSizeOf(t.layer, t.e->tool);
    switch (t.e->type) {
    case kNcMillSlot:
    case kNcDrillSlot: return replaceByMillPath(w, t, slotToMillPath(t.e));
    case kNcMillCircle: return replaceByMillPath(w, t, millCircleToMillPath(w, t.e, size));
    case kNcDrillCircle: return replaceByMillPath(w, t, NcTools_DrillCircleToMillPath(w, t.e, size));
    default: return 0;
    }
}

// Builds one full turn around the circle's centre, starting and ending at its leftmost point, and
// returns null if that cannot be done. The circle is only read, and the caller owns the path.
NcElement* NcTools_DrillCircleToMillPath(Workspace*, const NcElement* circle, int32_t toolSize)
{
    if (!circle)
        return nullptr;
    const int32_t* b = circle->values.body;
    // The tool's centre runs half a tool width outside or inside the given radius. With radius 300
    // and tool size 101 the half is 50, giving 350 outside and 250 inside. The sum is made in 64
    // bits so that it cannot overflow before the range check.
    const int64_t radius = b[3] != 0 ? int64_t(b[2]) + toolSize / 2 : int64_t(b[2]) - toolSize / 2;
    // An inside cut needs a tool narrower than the circle: radius 50 with size 100 leaves 0, and
    // there is no path.
    if (radius <= 0 || radius > INT32_MAX)
        return nullptr;
    // Only the lower limit needs a test, as subtracting a positive radius cannot exceed the upper
    // one. For a centre at x 1000 and a radius of 250 the start is at x 750.
    const int64_t left = int64_t(b[0]) - radius;
    if (left < INT32_MIN)
        return nullptr;
    const auto x = static_cast<int32_t>(left);
    NcElement* path = newMillPath(circle);
    if (!path)
        return nullptr;
    // The arc ends at the point where it began, which makes it a full circle.
    if (!Nc_AddPoint(path, kNcPlunge, x, b[1]) || !Nc_AddArcPoint(path, x, b[1], b[0], b[1], 0) ||
        !Nc_AddPoint(path, kNcExtract, x, b[1])) {
        Nc_FreeElement(path);
        return nullptr;
    }
    return path;
}

int NcTools_SetPathCircleRadius(Workspace* w, int32_t radius)
{
    Target t = target(w);
    // The type test matters because body[2] means something else in other elements: a drilled text
    // keeps its direction there, and a slot the x of its second end.
    if (!t || (t.e->type != kNcMillCircle && t.e->type != kNcDrillCircle) || radius <= 0 ||
        t.e->values.body[2] == radius)
        return 0;
    beginChange(w, t);
    t.e->values.body[2] = radius;
    endChange(w, t);
    return 1;
}

int NcTools_SetPathCircleSide(Workspace* w, int32_t side)
{
    Target t = target(w);
    if (!t || (t.e->type != kNcMillCircle && t.e->type != kNcDrillCircle))
        return 0;
    const int32_t value = side != 0 ? 1 : 0;
    // Compared as yes or no, so a stored value other than 0 or 1 equals 1 and is not rewritten.
    if ((t.e->values.body[3] != 0 ? 1 : 0) == value)
        return 0;
    beginChange(w, t);
    t.e->values.body[3] = value;
    endChange(w, t);
    return 1;
}

int NcTools_SetPathText(Workspace* w, const char* text) { return setElementText(w, kNcDrilledText, text); }

int NcTools_SetPathTextDirection(Workspace* w, int32_t orientation)
{
    Target t = target(w);
    if (!t || t.e->type != kNcDrilledText)
        return 0;
    // Any nonzero orientation is stored as 1, which the dialog shows as vertical.
    const int32_t value = orientation != 0 ? 1 : 0;
    if ((t.e->values.body[2] != 0 ? 1 : 0) == value)
        return 0;
    beginChange(w, t);
    t.e->values.body[2] = value;
    endChange(w, t);
    return 1;
}

int NcTools_SetPathMessageText(Workspace* w, const char* text) { return setElementText(w, kNcOperatorMessage, text); }

// Connects each operation the dialogs issue with its adapter, and has to run before a dialog can
// change anything. A new property needs an entry here as well as its setter.
void NcTools_RegisterPathPropertyOps()
{
    Cmd_RegisterOpOwnAnswer(kOpSetPathTool, setTool);
    Cmd_RegisterOpOwnAnswer(kOpSetPathPilot, setPilot);
    Cmd_RegisterOpOwnAnswer(kOpSetPathComp, setComp);
    Cmd_RegisterOpOwnAnswer(kOpSetPathFeed, setFeed);
    Cmd_RegisterOpOwnAnswer(kOpSetPathType, setType);
    Cmd_RegisterOpOwnAnswer(kOpSetPathRadius, setRadius);
    Cmd_RegisterOpOwnAnswer(kOpSetPathSide, setSide);
    Cmd_RegisterOpOwnAnswer(kOpSetPathText, setText);
    Cmd_RegisterOpOwnAnswer(kOpSetPathTextDir, setTextDir);
    Cmd_RegisterOpOwnAnswer(kOpSetPathMsgText, setMsgText);
}
