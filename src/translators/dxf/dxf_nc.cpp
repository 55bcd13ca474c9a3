// The NC elements of an NC layer in the DXF export. They are written straight from the elements,
// not through photoplot data made on the layer for the time of the export: the layer's own drawn
// objects stay untouched and the D-code table gets no tool apertures.
#include "translators/dxf/dxf_nc.h"

#include "core/app_workspace.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "paneldata/pnl_data.h"
#include "translators/dxf/dxf_write.h"

namespace {

bool cutsAlongPath(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// One element's tool path: runs of straight cuts become one polyline each, arcs go out as they
// are; every line and arc is as wide as the tool.
struct Cut {
    DxfWriter* d;
    DxfOutAttr attr;
    std::vector<GeomPoint> run;

    void vertex(GeomPoint p) { run.push_back(p); }
    void end()
    {
        if (run.size() >= 2)
            DxfOut_Polyline(d, run, attr);
        run.clear();
    }
    void arc(const NcPoint* p)
    {
        GeomPoint s {}, e {}, c {};
        if (Nc_GetArcGeometry(p, &s, &e, &c))
            DxfOut_Arc(d, c, Geom_Distance(c.x, c.y, s.x, s.y), s, e, attr, false);
    }
};

void hole(DxfWriter* d, const Layer* layer, GeomPoint at, const NcTool* tool)
{
    if (tool && tool->size > 0)
        DxfOut_Circle(d, layer, at, tool->size / 2, {layer, -1, 0, 0});
}

void writeElement(DxfWriter* d, const Layer* layer, const NcElement* e)
{
    const NcTool* tool = NcTool_FindTool(layer->ncTable, e->tool);
    if (!tool)
        return;
    const bool path = cutsAlongPath(e->type);
    Cut cut {d, {layer, -1, 0, tool->size}, {}};
    const SList* points = Nc_GetElementPointList(e);
    for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next) {
        const GeomPoint at = Nc_GetPointPos(p);
        switch (p->kind) {
        case kNcPoint:
        case kNcLinkedCopy:
            path ? cut.vertex(at) : hole(d, layer, at, tool);
            break;
        case kNcHit:
        case kNcSymbolDrill:
            hole(d, layer, at, tool);
            break;
        case kNcArc:
        case kNcPlungeArc:
            cut.vertex(at);
            cut.end();
            cut.arc(p);
            break;
        case kNcExtract:
            cut.vertex(at);
            cut.end();
            break;
        case kNcPlunge:
            if (e->values.pilot)
                hole(d, layer, at, NcTool_FindTool(layer->ncTable, e->values.pilotTool));
            cut.vertex(at);
            break;
        default:
            break;
        }
    }
    cut.end();
}

// The elements as the editor shows them: the board's in the CAM editor; in the panel editor the
// panel's own and the board's once in every step image, placed by it.
template <typename Fn>
bool eachElement(DxfWriter* d, const Layer* layer, Fn fn)
{
    Workspace* w = d->workspace;
    const bool panel = w && w->editorMode == kEditorPanel;
    const PanelImage* first = panel ? Pnl_GetFirstImage(Pnl_Of(w)) : nullptr;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (!panel) {
            if (!e->panel && !fn(e))
                return false;
            continue;
        }
        if (e->panel) {
            if (!fn(e))
                return false;
            continue;
        }
        for (const PanelImage* i = first; i; i = i->next) {
            NcElement* copy = Nc_CopyElementTransformed(w, e, i);
            const bool go = !copy || fn(copy);
            if (copy)
                Nc_FreeElement(copy);
            if (!go)
                return false;
        }
    }
    return true;
}

} // namespace

bool DxfOut_NcLayer(DxfWriter* d, const Layer* layer)
{
    if (!d || !layer || layer->type != kLayerTypeNc || !layer->ncElements)
        return true;
    return eachElement(d, layer, [&](const NcElement* e) {
        writeElement(d, layer, e);
        return DxfOut_Step(d);
    });
}

int64_t DxfOut_CountNcElements(DxfWriter* d, const Layer* layer)
{
    int64_t n = 0;
    if (d && layer && layer->type == kLayerTypeNc && layer->ncElements)
        eachElement(d, layer, [&](const NcElement*) { return ++n, true; });
    return n;
}
