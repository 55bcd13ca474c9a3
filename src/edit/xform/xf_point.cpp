// The edit state's accessors and the vertex-list transform.
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "edit/xform/xf_transform.h"
#include "model/vertex.h"

// Keeps one transform in the view's edit state and applies transforms to points and vertices.
// Edit_SetMove, Edit_SetRotation and Edit_SetMirror go through Edit_SetTransform, which overwrites
// all six fields, so an earlier offset, angle or mirror does not leak into the next edit. Without
// a view, reading gives a zero transform and setting does nothing.
int32_t Xf_TransformPoint(const XfTransform& t, GeomPoint* p)
{
    return XfPoint_TransformPoint(t.offsetX, t.offsetY, t.centreX, t.centreY, t.angle, t.mirror, p);
}

void Xf_TransformVertices(SList* vertices, const XfTransform& t)
{
    Vertex* v = Vtx_First(vertices);
    // Count and null test both bound the walk, so a list whose last vertex linked back to the
    // first would still end.
    for (int32_t n = vertices ? vertices->count : 0; v && n > 0; --n, v = v->next) {
        GeomPoint p{v->x, v->y};
        Xf_TransformPoint(t, &p);
        v->x = p.x;
        v->y = p.y;
    }
}

WsEditState* Edit_TransformState(Workspace* w) { return w && w->view ? &w->view->editState : nullptr; }

XfTransform Edit_CurrentTransform(const Workspace* w)
{
    if (!w || !w->view)
        return XfTransform{};
    const WsEditState& e = w->view->editState;
    return XfTransform{e.offsetX, e.offsetY, e.centreX, e.centreY, e.angle, e.mirror};
}

void Edit_SetTransform(Workspace* w, const XfTransform& t)
{
    WsEditState* e = Edit_TransformState(w);
    if (!e)
        return;
    e->offsetX = t.offsetX;
    e->offsetY = t.offsetY;
    e->centreX = t.centreX;
    e->centreY = t.centreY;
    e->angle = t.angle;
    e->mirror = t.mirror;
}

void Edit_SetMove(Workspace* w, int32_t dx, int32_t dy)
{
    // Only the centre is carried over: after a rotation about (500, 300), a move keeps that centre
    // but drops the angle.
    XfTransform t = Edit_CurrentTransform(w);
    Edit_SetTransform(w, XfTransform{dx, dy, t.centreX, t.centreY, 0.0, 0});
}

void Edit_SetRotation(Workspace* w, int32_t centreX, int32_t centreY, double angle)
{
    Edit_SetTransform(w, XfTransform{0, 0, centreX, centreY, angle, 0});
}

void Edit_SetMirror(Workspace* w, int32_t centreX, int32_t centreY, int32_t mirrorType)
{
    Edit_SetTransform(w, XfTransform{0, 0, centreX, centreY, 0.0, mirrorType});
}
