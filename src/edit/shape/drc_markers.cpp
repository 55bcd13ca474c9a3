// Drawing the design-rule violations of the design as the display's check markers.
#include <vector>

#include "core/app_workspace.h"
#include "display/disp_fixture.h"
#include "edit/shape/xf_item_shape.h"
#include "model/drc_data.h"
#include "platform/os/svc_table.h"

namespace {

// STAND-IN: the browsing of the violations (find_drcfirst@ and the rest) is not built, so nothing
// keeps the violation being browsed and none is highlighted.
constexpr const char* kNoCheckState =
    "design-rule markers: the current violation of the browsing is not built; none is highlighted";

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
        pointOf[self] = static_cast<int32_t>(points.size());
        points.push_back(GeomPoint{d.x, d.y});
        view.kind = 46;
        view.size = d.size[0];
    }
    return view;
}

} // namespace

int Drc_DrawErrorMarkers(Workspace* w, int drawMode)
{
    if (!w || w->editorMode != kEditorCam)
        return 0;
    DrcSettings* s = Drc_Settings(w);
    Svc_StandIn(kNoCheckState);
    const size_t n = s->violations.size();
    std::vector<DispCheckError> errors(n);
    std::vector<GeomPoint> points;
    points.reserve(2 * n);
    std::vector<int32_t> pointOf(2 * n, -1);
    for (size_t i = 0; i < n; ++i) {
        const DrcViolation& v = s->violations[i];
        DispCheckError& e = errors[i];
        for (int k = 0; k < 2; ++k)
            e.objects[k] = viewOf(v.objects[k], s->drills, points, pointOf, 2 * i + k);
        e.type = v.type;
        e.hasSegment = 1;
        e.segment[0] = GeomPoint{v.point1[0], v.point1[1]};
        e.segment[1] = GeomPoint{v.point2[0], v.point2[1]};
        e.state = drawMode;
        e.next = i + 1 < n ? &errors[i + 1] : nullptr;
    }
    for (size_t j = 0; j < pointOf.size(); ++j)
        if (pointOf[j] >= 0)
            errors[j / 2].objects[j % 2].object = &points[static_cast<size_t>(pointOf[j])];
    Disp_DrawErrorMarkers(w, s->markerType, errors.empty() ? nullptr : errors.data(), drawMode);
    return 1;
}
