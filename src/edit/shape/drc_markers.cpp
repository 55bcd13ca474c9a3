// Drawing the design-rule violations of the design as the display's check markers.
#include <vector>

#include "core/app_workspace.h"
#include "display/disp_fixture.h"
#include "edit/shape/xf_item_shape.h"
#include "model/drc_data.h"

namespace {

constexpr int kCurrentMode = 4;

// Translates one side of a violation. An object whose type, pointer or drill index does not fit
// leaves the view zeroed, with kind 0 and a null object.
DispCheckObject viewOf(const DrcErrObject& o, const std::vector<DrcDrillMark>& drills,
                       std::vector<GeomPoint>& points, std::vector<int32_t>& pointOf, size_t self)
{
    DispCheckObject view{};
    if (o.type == kDrcObjItem && o.item) {
        view.kind = 1;
        view.object = o.item;
    } else if (o.type == kDrcObjNode && o.node) {
        view.kind = 6;
        view.object = o.node;
    } else if (o.type == kDrcObjDrill && o.drill >= 0 && static_cast<size_t>(o.drill) < drills.size()) {
        const DrcDrillMark& d = drills[static_cast<size_t>(o.drill)];
        // Only the index of the point is noted here; viewsOf turns it into an address once all
        // points are in place.
        pointOf[self] = static_cast<int32_t>(points.size());
        points.push_back(GeomPoint{d.x, d.y});
        view.kind = 46;
        view.size = d.size[0];
    }
    return view;
}

// The display's views of the violations from `first` (count of them); the drill marks' points are
// kept in `points`, reserved beforehand so that the views may point into it.
std::vector<DispCheckError> viewsOf(const DrcSettings* s, size_t first, size_t count, int drawMode,
                                    std::vector<GeomPoint>& points)
{
    std::vector<DispCheckError> errors(count);
    // Each violation has two objects and each adds at most one point, so the vector never has to
    // grow beyond this.
    points.reserve(2 * count);
    std::vector<int32_t> pointOf(2 * count, -1);
    for (size_t i = 0; i < count; ++i) {
        const DrcViolation& v = s->violations[first + i];
        DispCheckError& e = errors[i];
        // Object k of violation i has slot 2 * i + k: the second object of violation 3 is slot 7,
        // and the loop below gets back 7 / 2 = 3 and 7 % 2 = 1.
        for (int k = 0; k < 2; ++k)
            e.objects[k] = viewOf(v.objects[k], s->drills, points, pointOf, 2 * i + k);
        e.type = v.type;
        e.hasSegment = 1;
        e.segment[0] = GeomPoint{v.point1[0], v.point1[1]};
        e.segment[1] = GeomPoint{v.point2[0], v.point2[1]};
        e.state = drawMode;
        // The links point into the vector itself, which has its full size from the start.
        // Returning it keeps its storage, so they stay valid, but it must not be resized or copied
        // for drawing.
        e.next = i + 1 < count ? &errors[i + 1] : nullptr;
    }
    for (size_t j = 0; j < pointOf.size(); ++j)
        if (pointOf[j] >= 0)
            errors[j / 2].objects[j % 2].object = &points[static_cast<size_t>(pointOf[j])];
    return errors;
}

} // namespace

int Edit_DrawErrorMarkers(Workspace* w, int drawMode)
{
    if (!w || w->editorMode != kEditorCam)
        return 0;
    DrcSettings* s = DrcData_Settings(w);
    const size_t n = s->violations.size();
    // Declared outside viewsOf because drill views point into it; it has to live until the drawing
    // calls are done.
    std::vector<GeomPoint> points;
    std::vector<DispCheckError> errors = viewsOf(s, 0, n, drawMode, points);
    Disp_DrawErrorMarkers(w, s->markerType, errors.empty() ? nullptr : errors.data(), drawMode);
    // Only draw mode 0 draws the current violation a second time, in its own mode. The range test
    // covers a current index that names no violation.
    if (drawMode == 0 && s->current >= 0 && static_cast<size_t>(s->current) < n)
        Disp_DrawErrorMarkerOne(w, &errors[static_cast<size_t>(s->current)], kCurrentMode);
    return 1;
}

int Edit_DrawViolation(Workspace* w, int32_t index, int drawMode)
{
    if (!w || w->editorMode != kEditorCam)
        return 0;
    DrcSettings* s = DrcData_Settings(w);
    if (index < 0 || static_cast<size_t>(index) >= s->violations.size())
        return 0;
    std::vector<GeomPoint> points;
    // A count of 1 gives an element whose next is null, so nothing is chained behind it.
    std::vector<DispCheckError> one = viewsOf(s, static_cast<size_t>(index), 1, drawMode, points);
    Disp_DrawErrorMarkerOne(w, one.data(), drawMode);
    return 1;
}
