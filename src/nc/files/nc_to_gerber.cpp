// NC data to Gerber: a flash for every drill hit and pilot or perforation hole, drawn lines and
// arcs along the tool path of mill paths, slots and circles, each with the D-code of its tool.
// The NC Data To Gerber operation, the copy of selected NC data onto a photoplot layer and the
// photoplot export of NC layers all convert through here.
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "core/msg_catalog.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "nc/files/nc_to_gerber.h"
#include "paneldata/pnl_data.h"

namespace {

// Walks the points of an NC element and feeds an Output, which turns holes into flashes and
// gathers path points into a pending cut until an arc, an extract point or the end of the element
// closes it. The layer command, the export and a selected element all run through
// NcGerber_ElementToGerber; a selected hit is flashed directly. An export must call
// NcGerber_KeptOnLayer before NcGerber_NcLayerToGerber and hand that result to
// NcGerber_ClearNcLayerGerber after the write, or the clearing cannot tell converted data from
// what the layer held before.
constexpr int32_t kSelLayerObject = 1;
constexpr int32_t kSelNcElement = 45;
constexpr int32_t kSelNcPoint = 46;
constexpr int kMsg = 764;
const char kWarningKey[] = "NC_Data_Export_Aperture_Creation_Warning";
constexpr int32_t kRoundEnds = 128;

// Decides what a plain point means: a corner of the cut for these types, a hole to flash for the
// others.
bool cutsAlongPath(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// Where one element's photoplot data goes: the panel's lists for a panel element (no layer
// references), else the design's with references.
struct Output {
    Workspace* w;
    SelList* made; // the new objects, when collected
    SList* items;
    SList* nodes;
    int enter;
    int32_t image; // the element's order key
    // Its D-code serves lines and arcs; a flash is given its own, since pilot and perforation
    // holes use other tools.
    DrawAttr attr;
    SList* pending = nullptr; // the tool path of the current cut

    void flash(int32_t dcode, GeomPoint at) const
    {
        if (NetNode* n = Node_Create(w, nodes, at.x, at.y, attr.layer, dcode, nullptr, enter)) {
            Node_SetImage(n, image);
            if (made)
                SelList_Append(made, SelList_NewItem(kSelNode, n, nullptr, attr.layer, nullptr));
        }
    }
    void vertex(GeomPoint at)
    {
        // Made at the first vertex, so a null list means that no cut is open;
        // NcGerber_ElementToGerber tests this before an arc.
        if (!pending)
            pending = Node_NewList();
        Vtx_Append(pending, at.x, at.y, 0);
    }
    // The pending cut becomes a line; a single vertex draws nothing.
    void line()
    {
        if (!pending)
            return;
        SList* v = pending;
        // Cleared first, so the next vertex starts a new list and the one handed on or freed below
        // is not touched again.
        pending = nullptr;
        if (v->count < 2) {
            Vtx_FreeList(v, 1);
            return;
        }
        if (Item* item = Item_CreateLine(w, items, v, &attr, nullptr, enter))
            object(item);
    }
    void arc(const NcPoint* p)
    {
        GeomPoint s {}, e {}, c {};
        if (!Nc_GetArcGeometry(p, &s, &e, &c))
            return;
        // The radius is measured from the centre to the start; the end point is passed on as
        // given.
        const int32_t r = Geom_Distance(c.x, c.y, s.x, s.y);
        if (Item* item = Item_CreateArc(w, items, c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, enter))
            object(item);
    }
    void object(Item* item) const
    {
        Item_SetTag(item, image);
        if (made)
            SelList_Append(made, SelList_NewItem(kSelLayerObject, items, item, nullptr, attr.layer));
    }
};

// The D-code of a tool of the source layer's table; -1 when it has none.
int32_t toolDcode(Workspace* w, const Layer* source, int32_t number)
{
    const NcTool* tool = NcTool_FindTool(source->ncTable, number);
    return tool ? NcGerber_ToolDcode(w, tool) : -1;
}

// Where a board or panel element's converted data goes; false when the lists are missing.
bool outputFor(Workspace* w, SelList* made, const NcElement* element, Layer* target, int32_t dcode, Output* out)
{
    DesignData* d = Dsn_Of(w);
    const bool panel = element->panel != 0;
    *out = Output {w, made, panel ? Pnl_GetItemList(w) : d ? d->items : nullptr, panel ? Pnl_GetNodeList(w) : d ? d->freeNodes : nullptr,
                   panel ? 0 : 1, element->values.step, DrawAttr {target, dcode, kRoundEnds, -1}};
    return out->items && out->nodes;
}

} // namespace

int32_t NcGerber_ToolDcode(Workspace* w, const NcTool* tool)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!tool || !table)
        return -1;
    // Shape 6 without an aperture falls back to the round shape 1, so the name below is read from
    // an aperture that exists.
    const bool custom = tool->shape == 6 && tool->displayAperture;
    // A bare tool (display size 0) is drawn at its own size.
    const int32_t size = NcTool_GetDisplaySize(tool) > 0 ? NcTool_GetDisplaySize(tool) : tool->size;
    return Dcode_Define(table, custom ? 6 : 1, size, size, 0.0, custom ? tool->displayAperture->name : "",
                        Dcode_CustomDefsOf(w));
}

int NcGerber_ElementToGerber(Workspace* w, SelList* made, Layer* source, const NcElement* element, Layer* target)
{
    if (!w || !source || !element || !target)
        return 0;
    const NcTool* tool = NcTool_FindTool(source->ncTable, element->tool);
    if (!tool)
        return 0;
    const int32_t dcode = NcGerber_ToolDcode(w, tool);
    if (dcode < 0)
        return -1;
    DesignData* d = Dsn_Of(w);
    Output out {};
    if (!outputFor(w, made, element, target, dcode, &out))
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
            // A straight run ends at this point and becomes its own line before the arc is made.
            // Nothing is carried over: a cut after the arc starts at the next point that adds a
            // vertex.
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
            // The pilot hole is flashed with its own tool's D-code, and the same point then joins
            // the cut; if the pilot tool has no D-code, the cut is drawn without the hole.
            if (element->values.pilot) {
                const int32_t pilot = toolDcode(w, source, element->values.pilotTool);
                if (pilot >= 0)
                    out.flash(pilot, at);
            }
            out.vertex(at);
            break;
        case kNcTabCopy: {
            // A tab copy adds no vertex, so the pending cut runs on past it. The hole needs the
            // tab, its perforation tool and a D-code for that tool; when one is missing, nothing
            // is flashed.
            const MillTab* tab = d ? MillTab_Find(d->millTabs, p->tab) : nullptr;
            const NcTool* perforation = tab ? NcEd_FindLayerTabTool(source, tab) : nullptr;
            const int32_t hole = perforation ? NcGerber_ToolDcode(w, perforation) : -1;
            if (hole >= 0)
                out.flash(hole, at);
            break;
        }
        default:
            break;
        }
    }
    // Closes a path without a final extract point: plain points A, B and C of a mill path become
    // one line of three vertices here. After an extract nothing is pending and the call does
    // nothing.
    out.line();
    return 0;
}

int NcGerber_NcDataToGerber(Workspace* w, int32_t source, int32_t target)
{
    LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    Layer* from = list ? Layer_Find(list, source) : nullptr;
    if (!from)
        return 0;
    Layer* to = Layer_Find(list, target);
    // Any number that names no layer leads here, not -1 alone: with 30 as the highest, a target of
    // 99 asks for layer 31.
    if (!to && !(to = Layer_GetOrCreate(list, Layer_MaxNumber(list) + 1)))
        return 0;
    to->state = kLayerShown;
    for (const NcElement* e = from->ncElements ? Nc_FirstElement(from->ncElements) : nullptr; e; e = e->next) {
        // The result is ignored, so an element whose tool has no D-code is skipped and the rest
        // still convert.
        NcGerber_ElementToGerber(w, nullptr, from, e, to);
        App_SetModified(w);
    }
    return 0;
}

int NcGerber_SelItemToGerber(Workspace* w, SelList* made, SelItem* item, Layer* target)
{
    if (!w || !made || !item || !target)
        return 0;
    if (item->kind != kSelNcElement && item->kind != kSelNcPoint)
        return 0;
    auto* source = static_cast<Layer*>(item->data[0]);
    auto* element = static_cast<NcElement*>(item->data[1]);
    if (!source || !element)
        return 0;
    if (target->state == kLayerHidden)
        target->state = kLayerShown;
    // The converter gives 0 for done and -1 for no D-code, which become 1 and 0 for this
    // function's caller.
    if (item->kind == kSelNcElement)
        return NcGerber_ElementToGerber(w, made, source, element, target) == 0 ? 1 : 0;
    const auto* point = static_cast<const NcPoint*>(item->data[2]);
    if (!point || (point->kind != kNcHit && point->kind != kNcLinkedCopy))
        return 0;
    const int32_t dcode = toolDcode(w, source, element->tool);
    Output out {};
    if (dcode < 0 || !outputFor(w, made, element, target, dcode, &out))
        return 0;
    out.flash(dcode, Nc_GetPointPos(point));
    return 1;
}

void NcGerber_ApertureCreationWarning(Workspace* w, const char* caption)
{
    if (!w || !w->interactive)
        return;
    Ui_NoteBoxUnlessOff(w, kWarningKey, Msg_GetText(kMsg, 14), caption);
}

void NcGerber_NcLayerToGerber(Workspace* w, Layer* layer, const char* caption)
{
    if (!w || !layer || layer->type != kLayerTypeNc)
        return;
    NcState* state = Nc_State(w);
    // The flag is cleared after the note and set again by NcGerber_ClearNcLayerGerber, so the
    // layers converted before that clearing share one note.
    if (state && state->gerberWarningPending) {
        NcGerber_ApertureCreationWarning(w, caption);
        state->gerberWarningPending = 0;
    }
    // Data that lives only while the layer is written is no edit to undo.
    Undo_PushTag(w, 0);
    // The layer is source and target at once; the walk follows its NC elements while the new
    // objects go to the item and node lists.
    for (const NcElement* e = layer->ncElements ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next)
        NcGerber_ElementToGerber(w, nullptr, layer, e, layer);
    Undo_PopTag(w);
}

NcGerberKept NcGerber_KeptOnLayer(Workspace* w, const Layer* layer)
{
    NcGerberKept kept;
    if (!layer)
        return kept;
    // The sets hold bare addresses and own nothing, so they are good just while these objects
    // live, from before the conversion to the clearing.
    for (const ItemRef* r = layer->itemRefs ? Item_FirstRef(layer->itemRefs) : nullptr; r; r = r->next)
        kept.items.insert(r->item);
    if (DesignData* d = w ? Dsn_Of(w) : nullptr) {
        auto note = [&](const SList* list) {
            for (const NetNode* n = Node_First(list); n; n = Node_Next(n))
                if (n->layer == layer)
                    kept.nodes.insert(n);
        };
        // Nodes sit in the free list and in the lists of the nets; both are searched, so a net's
        // node on this layer is kept too.
        note(d->freeNodes);
        for (const Net* net = d->nets.head; net; net = net->next)
            note(net->nodes);
    }
    return kept;
}

void NcGerber_ClearNcLayerGerber(Workspace* w, Layer* layer, const NcGerberKept& kept)
{
    if (!w || !layer || layer->type != kLayerTypeNc)
        return;
    Undo_PushTag(w, 0);
    // Whatever is not in the kept sets goes, so empty sets would take the layer's earlier items
    // and nodes as well.
    Item_DeleteLayerItemsIf(w, layer->itemRefs, [&kept](const Item* i) { return !kept.items.count(i); });
    Node_DeleteOnLayerIf(w, layer, [&kept](const NetNode* n) { return !kept.nodes.count(n); });
    Undo_PopTag(w);
    if (NcState* state = Nc_State(w))
        state->gerberWarningPending = 1;
}
