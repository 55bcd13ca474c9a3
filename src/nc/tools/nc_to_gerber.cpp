// NC data to Gerber: a flash for every drill hit and pilot or perforation hole, drawn lines and
// arcs along the tool path of mill paths, slots and circles, each with the D-code of its tool;
// operation 10772.
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "nc/data/nc_data.h"
#include "nc/data/nc_mill_tab.h"
#include "nc/data/nc_regen.h"
#include "nc/data/nc_tool_table.h"
#include "nc/tools/internal/nct_register.h"
#include "nc/tools/nc_convert.h"
#include "panel/data/pnl_data.h"

namespace {

constexpr int32_t kOpNcDataToGerber = 10772;
constexpr int32_t kRoundEnds = 128;

// Decides what a plain point means: a vertex of a cut for these types, a hole to flash for the
// others.
bool cutsAlongPath(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// Where one element's photoplot data goes: the panel's lists for a panel element (no layer
// references), else the design's with references.
struct Output {
    Workspace* w;
    SList* items;
    SList* nodes;
    // 0 for panel output, 1 for design output; handed to every node and item creation.
    int enter;
    int32_t image; // the element's order key
    DrawAttr attr;
    SList* pending = nullptr; // the tool path of the current cut

    void flash(int32_t dcode, GeomPoint at) const
    {
        if (NetNode* n = Node_Create(w, nodes, at.x, at.y, attr.layer, dcode, nullptr, enter))
            Node_SetImage(n, image);
    }
    // The list is made on the first vertex, so a non-null pending means that a cut is open.
    void vertex(GeomPoint at)
    {
        if (!pending)
            pending = Node_NewList();
        Vtx_Append(pending, at.x, at.y, 0);
    }
    // The pending cut becomes a line; a single vertex draws nothing.
    void line()
    {
        if (!pending)
            return;
        // Detached before drawing, so that the next vertex opens a fresh list.
        SList* v = pending;
        pending = nullptr;
        if (v->count < 2) {
            Vtx_FreeList(v, 1);
            return;
        }
        if (Item* item = Item_CreateLine(w, items, v, &attr, nullptr, enter))
            Item_SetTag(item, image);
    }
    void arc(const NcPoint* p)
    {
        GeomPoint s {}, e {}, c {};
        if (!Nc_GetArcGeometry(p, &s, &e, &c))
            return;
        // The radius is measured from the centre to the start point; the end point has no say in
        // it.
        const int32_t r = Geom_Distance(c.x, c.y, s.x, s.y);
        if (Item* item = Item_CreateArc(w, items, c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, enter))
            Item_SetTag(item, image);
    }
};

// The D-code of a tool of the source layer's table; -1 when it has none.
int32_t toolDcode(Workspace* w, const Layer* source, int32_t number)
{
    const NcTool* tool = NcTool_FindTool(source->ncTable, number);
    return tool ? NcEd_ToolDcode(w, tool) : -1;
}

uint8_t ncDataToGerberOp(Workspace* w, const CmdOpCall& call)
{
    NcEd_NcDataToGerber(w, call.a[0], call.a[1]);
    return 1;
}

} // namespace

int32_t NcEd_ToolDcode(Workspace* w, const NcTool* tool)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!tool || !table)
        return -1;
    // A custom shape without its aperture falls back to round, so the name lookup below never
    // meets a null aperture.
    const bool custom = tool->shape == 6 && tool->displayAperture;
    // A bare tool (display size 0) is drawn at its own size.
    const int32_t size = NcTool_GetDisplaySize(tool) > 0 ? NcTool_GetDisplaySize(tool) : tool->size;
    // One size serves as both width and height: a bare tool of size 800 gives a round 800 by 800
    // D-code.
    return Dcode_Define(table, custom ? 6 : 1, size, size, 0.0, custom ? tool->displayAperture->name : "",
                        Dcode_CustomDefsOf(w));
}

// Walks the element's points as a small state machine: vertices gather in the pending cut, and an
// arc, an extract or the end of the list closes it. Plunge A, point B, arc from C to D, extract D
// gives the line A-B-C, then the arc; the extract's lone vertex at D is dropped.
int NcEd_ElementToGerber(Workspace* w, Layer* source, const NcElement* element, Layer* target)
{
    if (!w || !source || !element || !target)
        return 0;
    const NcTool* tool = NcTool_FindTool(source->ncTable, element->tool);
    if (!tool)
        return 0;
    const int32_t dcode = NcEd_ToolDcode(w, tool);
    if (dcode < 0)
        return -1;
    DesignData* d = Dsn_Of(w);
    const bool panel = element->panel != 0;
    // The element's step goes along as the image value, set on each node and item made. Without
    // design data a board element has no lists and ends at the check below.
    Output out {w, panel ? Pnl_GetItemList(w) : d ? d->items : nullptr, panel ? Pnl_GetNodeList(w) : d ? d->freeNodes : nullptr,
                panel ? 0 : 1, element->values.step, DrawAttr {target, dcode, kRoundEnds, -1}};
    if (!out.items || !out.nodes)
        return 0;
    const bool path = cutsAlongPath(element->type);
    const SList* points = Nc_GetElementPointList(element);
    for (const NcPoint* p = points ? static_cast<const NcPoint*>(points->head) : nullptr; p; p = p->next) {
        const GeomPoint at = Nc_GetPointPos(p);
        switch (p->kind) {
        case kNcPoint:
        case kNcLinkedCopy:
            if (path)
                out.vertex(at);
            else
                out.flash(dcode, at);
            break;
        case kNcHit:
            out.flash(dcode, at);
            break;
        case kNcArc:
        case kNcPlungeArc:
            // The open line must reach the arc's start before it is drawn. After another arc
            // nothing is pending, and the arc stands alone.
            if (out.pending) {
                out.vertex(at);
                out.line();
            }
            out.arc(p);
            break;
        case kNcExtract:
            out.vertex(at);
            out.line();
            break;
        case kNcPlunge:
            // The pilot hole is flashed with its own tool's D-code; when that tool has none, the
            // hole is left out and the cut still starts here.
            if (element->values.pilot) {
                const int32_t pilot = toolDcode(w, source, element->values.pilotTool);
                if (pilot >= 0)
                    out.flash(pilot, at);
            }
            out.vertex(at);
            break;
        // Adds no vertex, so the cut around it stays in one piece; only the perforation hole is
        // flashed, and only if the tab, its tool and a D-code are all found.
        case kNcTabCopy: {
            const MillTab* tab = d ? MillTab_Find(d->millTabs, p->tab) : nullptr;
            const NcTool* perforation = tab ? NcEd_FindLayerTabTool(source, tab) : nullptr;
            const int32_t hole = perforation ? NcEd_ToolDcode(w, perforation) : -1;
            if (hole >= 0)
                out.flash(hole, at);
            break;
        }
        default:
            break;
        }
    }
    // Draws a cut that the list ended without an extract.
    out.line();
    return 0;
}

int NcEd_NcDataToGerber(Workspace* w, int32_t source, int32_t target)
{
    LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    Layer* from = list ? Layer_Find(list, source) : nullptr;
    if (!from)
        return 0;
    // Any target number without a layer leads to a new one, not just -1: with 12 as the highest
    // number, layer 13 is made.
    Layer* to = Layer_Find(list, target);
    if (!to && !(to = Layer_GetOrCreate(list, Layer_MaxNumber(list) + 1)))
        return 0;
    to->state = kLayerShown;
    for (const NcElement* e = from->ncElements ? Nc_FirstElement(from->ncElements) : nullptr; e; e = e->next) {
        // The result is not looked at, so an element whose tool gets no D-code is passed over and
        // the rest still convert.
        NcEd_ElementToGerber(w, from, e, to);
        App_SetModified(w);
    }
    return 0;
}

void NcEd_RegisterNcToGerberOp() { Cmd_RegisterOp(kOpNcDataToGerber, ncDataToGerberOp); }
