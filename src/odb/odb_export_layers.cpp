// The features of the exported layers, from the design's objects or the panel's.
#include "odb/odb_export_layers.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "library/text_layout.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// The design layers a row stands for, each with its polarity.
struct MappedLayer {
    Layer* layer;
    bool negative;
};

// A composite takes precedence over a single layer. Entries without a layer are passed over, and a
// row with neither gives an empty list and so no features. A single layer is mapped as positive;
// its row's own polarity goes into the matrix instead.
std::vector<MappedLayer> mappedLayers(const OdbExportRow& row)
{
    std::vector<MappedLayer> out;
    if (row.composite) {
        for (const CompositeEntry* e = row.composite->first; e; e = e->next) {
            if (e->layer)
                out.push_back({e->layer, e->polarity == kCmpstClear});
        }
    } else if (row.layer) {
        out.push_back({row.layer, false});
    }
    return out;
}

// The exporter only points to the file, the apertures and the symbol index, so all three must live
// in the caller for as long as it is used.
OdbFeatureExport exporterFor(Workspace* w, OdbApertureSource* apertures, OdbFeaturesFile& file, OdbSymbolIndex& symbols)
{
    OdbFeatureExport out;
    out.file = &file;
    out.apertures = apertures;
    out.symbols = &symbols;
    // Texts are turned into strokes with the item's own draw attributes. The workspace pointer is
    // captured by value, because the function outlives this call.
    out.textStrokes = [w](const Item* text) {
        DrawAttr attr{};
        Item_GetDrawAttr(text, &attr);
        return TextLayout_ItemToStrokes(w, &attr, text, nullptr, nullptr, kTextAdvance);
    };
    return out;
}

int exportVia(OdbFeatureExport& out, const Via* v, const Layer* layer, bool negative)
{
    int made = 0;
    // A via without a padstack has no pads and makes nothing.
    for (const PadstackPad* p = v->padstack ? v->padstack->firstPad : nullptr; p; p = p->next) {
        // The layer is compared by pointer, and a negative aperture means that there is no pad.
        if (p->layer != layer || p->aperture < 0)
            continue;
        // The pad has no node of its own, so a zeroed one is filled with the via's place and the
        // pad's aperture to go through the same export as real nodes.
        NetNode pad{};
        pad.x = v->x, pad.y = v->y, pad.aperture = p->aperture;
        made += Odb_ExportNodeAsPad(out, &pad, 0, negative) ? 1 : 0;
    }
    return made;
}

// Used for the free vias, which belong to no net and so are not noted for the EDA data.
int exportVias(OdbFeatureExport& out, const SList* vias, const Layer* layer, bool negative)
{
    int made = 0;
    for (const Via* v = Via_First(vias); v; v = v->next)
        made += exportVia(out, v, layer, negative);
    return made;
}

// A placed component's items show on the layer they name, or for a mirrored component on that
// layer's partner on the other side.
bool showsOn(const PlacedComp* comp, const Item* item, const Layer* layer)
{
    // An item that names no layer shows nowhere; the test also guards the look at its partner
    // below.
    if (!item->layer)
        return false;
    return Comp_IsUnmirroredCode(comp->mirror) ? item->layer == layer : item->layer->paired == layer;
}

int exportComponentGraphics(OdbLayerExportContext& c, OdbFeatureExport& out, const Layer* layer, bool negative)
{
    int made = 0;
    CompList* comps = Comp_DesignList(c.w);
    for (const PlacedComp* comp = comps ? comps->head : nullptr; comp; comp = comp->next) {
        // Each component has its own list of copies, freed before the next one, so the copies of
        // only one component exist at a time.
        SList* placed = Node_NewList();
        for (const SList* list : {Comp_GetRefdesTexts(comp), Comp_GetDevnameTexts(comp), Comp_GetItems(comp)}) {
            for (const Item* item = Item_First(list); item; item = item->next) {
                // The layer is tested on the original item, where the mirroring is still to be
                // applied. The copies are then exported without a second test.
                if (showsOn(comp, item, layer))
                    Item_CopyTransformed(c.w, item, comp, placed, nullptr, 0, 0, 0);
            }
        }
        for (const Item* item = Item_First(placed); item; item = item->next)
            made += Odb_ExportItem(out, item, negative);
        Item_FreeList(placed);
    }
    return made;
}

// What one export call made is noted for its owner.
template <class Make>
int noted(OdbLayerExportContext& c, OdbFeatureExport& out, const Net* net, const void* owner, OdbSubnetKind kind, Make make,
          const void* component = nullptr)
{
    // The new features are the half-open range from this size to the size after the call. With 10
    // features before and 3 made, the range is 10 to 13. This holds as long as the export only
    // appends to the file.
    const size_t from = out.file->features.size();
    const int made = make();
    // A pin is noted even without a net, while traces, planes and vias need one. On the panel step
    // there is no collector and nothing is noted.
    if (c.eda && (net || kind == OdbSubnetKind::Toeprint))
        c.eda->Note(net, owner, component, kind, c.fidType, c.row, from, out.file->features.size());
    return made;
}

// Each via is its own owner, so its features are noted apart from those of the net's other vias.
int exportNetVias(OdbLayerExportContext& c, OdbFeatureExport& out, const Net* net, const SList* vias, const MappedLayer& m)
{
    int made = 0;
    for (const Via* v = Via_First(vias); v; v = v->next)
        made += noted(c, out, net, v, OdbSubnetKind::Via, [&] { return exportVia(out, v, m.layer, m.negative); });
    return made;
}

// The pad of every pin on the layer (for a mirrored component the pad of its own side's layer
// that pairs with this one), at the pin's place; a component's pin holds its pad as it stands.
int exportPinPads(OdbLayerExportContext& c, OdbFeatureExport& out, const MappedLayer& m)
{
    int made = 0;
    CompList* comps = Comp_DesignList(c.w);
    for (const PlacedComp* comp = comps ? comps->head : nullptr; comp; comp = comp->next) {
        for (const Pin* pin = Comp_GetPins(comp) ? Comp_GetPins(comp)->first : nullptr; pin; pin = pin->next) {
            NetNode pad{};
            // The mapped lookup takes the component's mirroring into account; a negative answer
            // means the pin has no pad on this layer.
            pad.aperture = Pin_PadApertureOnLayerMapped(c.w, comp, pin, m.layer);
            if (pad.aperture < 0)
                continue;
            // A pin's place is stored in the component's own frame and has to be turned into board
            // coordinates first.
            GeomPoint at{pin->x, pin->y};
            XfPoint_ComponentPointToWorld(comp, &at);
            pad.x = at.x, pad.y = at.y;
            made += noted(c, out, pin->net, pin, OdbSubnetKind::Toeprint,
                          [&] { return Odb_ExportNodeAsPad(out, &pad, 0, m.negative) ? 1 : 0; }, comp);
        }
    }
    return made;
}

// Gathers a board layer from all its sources: the nodes and items that refer to it, free vias, net
// vias, pins, and component graphics. The order of the calls is the order of the features in the
// file, on which the noted ranges rest.
int exportBoardLayer(OdbLayerExportContext& c, OdbFeatureExport& out, const MappedLayer& m)
{
    int made = 0;
    // Nodes and items of one layer share a kind, chosen by the layer's type alone.
    const OdbSubnetKind area = m.layer->type == kLayerTypePlane ? OdbSubnetKind::Plane : OdbSubnetKind::Trace;
    // The net is also the owner here, so its nodes and items on this layer are noted under the
    // same owner. A node without a net is still exported but not noted.
    for (const NodeRef* r = Node_RefFirst(m.layer->nodeRefs); r; r = Node_RefNext(r))
        made += noted(c, out, r->node->net, r->node->net, area,
                      [&] { return Odb_ExportNodeAsPad(out, r->node, 0, m.negative) ? 1 : 0; });
    for (const ItemRef* r = Item_FirstRef(m.layer->itemRefs); r; r = r->next)
        made += noted(c, out, r->owner, r->owner, area, [&] { return Odb_ExportItem(out, r->item, m.negative); });
    // The export refuses a workspace without a design before it gets here, so the pointer is not
    // tested again.
    DesignData* d = Dsn_Of(c.w);
    made += exportVias(out, d->freeVias, m.layer, m.negative);
    for (const Net* net = d->nets.head; net; net = net->next)
        made += exportNetVias(c, out, net, net->vias, m);
    made += exportPinPads(c, out, m);
    return made + exportComponentGraphics(c, out, m.layer, m.negative);
}

// A symbol placed on the panel: its pads and graphics that span the layer, placed by the instance
// (offset from the symbol's anchor, turned, moved to the instance), in copies freed again.
int exportSymbolInstance(OdbLayerExportContext& c, OdbFeatureExport& out, const SymbolInst* inst,
                         const Layer* layer, bool negative)
{
    int made = 0;
    const SymbolDef* symbol = inst->symbol;
    for (const NetNode* pad = Node_First(symbol->pads); pad; pad = pad->next) {
        // Deleted pads stay in the symbol's list and have to be passed over. The rest are chosen
        // by the span of layers they cover, not by a single layer.
        if (pad->deleted || !Layer_SpanIncludes(pad->spanKind, pad->layer, pad->spanType, layer))
            continue;
        // Only the copy is moved; the definition is shared by all instances of the symbol and must
        // keep its coordinates.
        NetNode placed = *pad;
        GeomPoint at{pad->x, pad->y};
        PnlData_SymbolPointToWorld(inst, &at);
        placed.x = at.x, placed.y = at.y;
        // The point was already turned with the instance, but the pad's shape was not, so the
        // rotation is passed on.
        made += Odb_ExportNodeAsPad(out, &placed, inst->rotation, negative) ? 1 : 0;
    }
    SList* placed = Node_NewList();
    for (const Item* item = Item_First(symbol->graphics); item; item = item->next) {
        // The copies are moved first, so that the symbol's anchor falls on the instance's point,
        // and turned about that same point afterwards. The other order would swing them around the
        // wrong centre.
        if (Layer_SpanIncludes(item->spanMode, item->layer, item->spanType, layer))
            Item_CopyOffset(c.w, item, placed, nullptr, symbol->anchorX - inst->x, symbol->anchorY - inst->y, 0);
    }
    // The whole list is turned at once, and an unturned instance skips the step.
    if (inst->rotation != 0)
        Item_RotateListAny(c.w, placed, inst->x, inst->y, inst->rotation);
    for (const Item* item = Item_First(placed); item; item = item->next)
        made += Odb_ExportItem(out, item, negative);
    Item_FreeList(placed);
    return made;
}

// The panel's own flashes and items on the layer, then the vent patterns drawn on it (their vents
// and outlines, clear when the pattern is), then the symbols placed on the panel.
int exportPanelLayer(OdbLayerExportContext& c, OdbFeatureExport& out, const MappedLayer& m)
{
    int made = Odb_ExportNodesOnLayer(out, Pnl_GetNodeList(c.w), m.layer, 0, m.negative) +
               Odb_ExportItemsOnLayer(out, Pnl_GetItemList(c.w), m.layer, m.negative);
    PanelContext* panel = Pnl_Of(c.w);
    for (VentPattern* v = panel ? panel->firstVent : nullptr; v; v = v->next) {
        if (!Vent_HasLayer(v, m.layer))
            continue;
        // The two polarities cancel each other: a clear pattern on a positive layer is exported as
        // negative, on a negative layer as positive.
        bool negative = m.negative != (v->polarity == 1);
        for (const SList* list : {Pnl_VentItems(panel, v), Vent_OutlineItems(v)}) {
            for (const Item* item = Item_First(list); item; item = item->next)
                made += Odb_ExportItem(out, item, negative);
        }
    }
    // An instance without a symbol has nothing to draw and counts as 0.
    for (const SymbolInst* inst = Pnl_GetFirstSymbolInst(panel); inst; inst = inst->next)
        made += inst->symbol ? exportSymbolInstance(c, out, inst, m.layer, m.negative) : 0;
    return made;
}

// Records every D-code index the features name, for the wheel and the symbols.
class UsedApertures : public OdbApertureSource {
public:
    // Neither pointer is owned. The set is that of the layer context and collects over all rows of
    // a step.
    UsedApertures(OdbApertureSource* inner, std::set<int32_t>* used) : inner_(inner), used_(used) {}
    // The index is noted at the moment its name is asked for. One without a name is left out, so
    // the wheel and the symbols are made only for names that were really given. The method can be
    // const because the set lies outside the object.
    std::string SymbolName(int32_t index) const override
    {
        std::string name = inner_->SymbolName(index);
        if (!name.empty())
            used_->insert(index);
        return name;
    }
    double Rotation(int32_t index) const override { return inner_->Rotation(index); }
    int32_t Unrotated(int32_t index) override { return inner_->Unrotated(index); }

private:
    OdbApertureSource* inner_;
    std::set<int32_t>* used_;
};

// An NC tool as a symbol: "r<size>" (a square "s<size>" for tool shape 4), the size in
// thousandths of an inch, trailing zeros dropped; the index is the tool's number.
class ToolApertures : public OdbApertureSource {
public:
    explicit ToolApertures(const NcToolTable* table) : table_(table) {}
    std::string SymbolName(int32_t number) const override
    {
        const NcTool* tool = table_ ? NcTool_FindTool(table_, number) : nullptr;
        // A missing table and an unknown tool number both give an empty name.
        if (!tool)
            return "";
        // The drill size comes first, and the display size stands in when it is not positive. A
        // round tool of 254000 units is 20 thousandths and is named "r20".
        int32_t size = tool->size > 0 ? tool->size : tool->displaySize;
        return (tool->shape == 4 ? "s" : "r") + Odb_FormatMils(size);
    }
    // A tool has no rotation, so every number is also its own unrotated index.
    double Rotation(int32_t) const override { return 0; }
    int32_t Unrotated(int32_t number) override { return number; }

private:
    const NcToolTable* table_;
};

} // namespace

std::string Odb_FormatMils(int32_t units)
{
    char text[48];
    // One thousandth of an inch is 12700 units, so 6350 gives "0.5000" and, once trimmed, "0.5".
    std::snprintf(text, sizeof text, "%.4f", units / 12'700.0);
    std::string mils = text;
    // The decimal point stops the trimming, so zeros before it are kept: "10.0000" becomes "10."
    // and then "10", and a size of 0 ends as "0".
    mils.erase(mils.find_last_not_of('0') + 1);
    if (mils.back() == '.')
        mils.pop_back();
    return mils;
}

namespace {

const NcElement* firstElement(const Layer* layer)
{
    // A missing layer or element list gives null, which the loops over the elements take as empty.
    return layer && layer->ncElements ? static_cast<const NcElement*>(layer->ncElements->head) : nullptr;
}

// Drilled texts, slots and circles count as drilling here. No type passes both this test and
// isMill, so an element goes to a drill row or to a rout row, not to both.
bool isDrill(int32_t type)
{
    return type == kNcPlatedDrill || type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot ||
           type == kNcDrillCircle;
}

bool isMill(int32_t type)
{
    return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle;
}

bool elementInStep(const OdbLayerExportContext& c, const NcElement* e)
{
    // Board and panel elements lie in the same list; any non-zero mark assigns an element to the
    // panel step.
    return (e->panel != 0) == c.panelStep;
}

// The serial refers to the file's attribute name table, so it must agree with the numbers under
// which the row's export appended the names.
OdbAttrAssign attr(int serial, int value)
{
    return OdbAttrAssign{std::to_string(serial), std::to_string(value), true};
}

const NcPoint* firstPoint(const SList* points)
{
    return points ? static_cast<const NcPoint*>(points->head) : nullptr;
}

// Answers the next point that is not a tab, or null at the end, so a tab does not break the path:
// point, tab, point gives one line between the two points.
const NcPoint* nextNonTab(const NcPoint* p)
{
    for (p = p->next; p && p->kind == kNcTab; p = p->next) {
    }
    return p;
}

// Coordinates go into the feature in inches. The symbol is a position in the file's table, while
// the D-code field holds the tool's own number.
OdbFeature toolFeature(OdbFeatureKind kind, int32_t x, int32_t y, int32_t symbol, int32_t tool)
{
    OdbFeature f;
    f.kind = kind;
    f.x = Odb_ExportInch(x), f.y = Odb_ExportInch(y);
    f.symbol = symbol;
    f.dcode = tool;
    return f;
}

// The lines and arcs of one mill element's points.
int routElement(OdbFeaturesFile& file, const NcElement* e, int32_t symbol, int compOption, int chain)
{
    // A mill path that has output points is exported from these; other elements, and paths without
    // them, use their plain points.
    const SList* points = e->type == kNcMillPath && e->outPoints ? e->outPoints : e->points;
    int made = 0;
    for (const NcPoint* p = firstPoint(points); p; p = p->next) {
        // The kind of the point where a segment starts decides its shape. A point of another kind
        // starts nothing, but can still be the end of the segment before it.
        bool line = p->kind == kNcPoint || p->kind == kNcPlunge;
        bool arc = p->kind == kNcArc || p->kind == kNcPlungeArc;
        const NcPoint* n = (line || arc) ? nextNonTab(p) : nullptr;
        // The last point has no successor, so a path of 4 plain points makes 3 lines and a single
        // point makes none.
        if (!n)
            continue;
        OdbFeature f = toolFeature(arc ? OdbFeatureKind::Arc : OdbFeatureKind::Line, p->x, p->y, symbol, e->tool);
        f.xe = Odb_ExportInch(n->x), f.ye = Odb_ExportInch(n->y);
        if (arc) {
            // The centre and direction of an arc are stored with its starting point.
            f.xc = Odb_ExportInch(p->cx), f.yc = Odb_ExportInch(p->cy);
            f.clockwise = p->clockwise == 1;
        }
        // Every segment carries the same two values, and the shared chain number ties them
        // together as one cut.
        f.attrs = {attr(0, compOption), attr(1, chain)};
        file.features.push_back(std::move(f));
        ++made;
    }
    return made;
}

} // namespace

int Odb_ExportPlainRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file)
{
    // Wraps the design's apertures, so that each name the features ask for also lands in the
    // context's set for the wheel and the symbols.
    UsedApertures apertures(c.apertures, &c.usedApertures);
    OdbSymbolIndex symbols(&apertures);
    OdbFeatureExport out = exporterFor(c.w, &apertures, file, symbols);
    int made = 0;
    // The layers of a composite go into one file one after the other, each with its own polarity
    // and all with a common symbol table.
    for (const MappedLayer& m : mappedLayers(row))
        made += c.panelStep ? exportPanelLayer(c, out, m) : exportBoardLayer(c, out, m);
    c.skippedTexts += out.skippedTexts;
    // Must follow the last export, since the symbol numbers are handed out while the features are
    // made.
    symbols.MoveToTable(file.symbolNames);
    return made;
}

namespace {

// Every NC element of the row's layer in this step that passes the test, with the serial of its
// tool's symbol; the tools' "$" table goes into the file afterwards.
template <class Test, class Export>
int exportToolElements(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file, Test test,
                       Export each)
{
    // The tools name themselves and do not pass through the recording source, so they add nothing
    // to the wheel or the symbols.
    ToolApertures tools(row.layer ? row.layer->ncTable : nullptr);
    OdbSymbolIndex symbols(&tools);
    int made = 0;
    for (const NcElement* e = firstElement(row.layer); e; e = e->next) {
        // A symbol number is asked for only after both tests pass, so tools used solely by other
        // elements or in the other step do not get into this file's table.
        if (test(e->type) && elementInStep(c, e))
            made += each(e, symbols.SymbolNumber(e->tool));
    }
    symbols.MoveToTable(file.symbolNames);
    return made;
}

} // namespace

void Odb_FillToolsFile(const Layer* layer, OdbToolsFile& tools)
{
    tools.Clear();
    tools.Set("THICKNESS", "0");
    tools.Set("USER_PARAMS", "");
    const NcToolTable* table = layer ? layer->ncTable : nullptr;
    for (const NcTool* tool = table ? table->first : nullptr; tool; tool = tool->next) {
        bool plated = false;
        // The search ends at the first plated drill element that uses the tool and has points; one
        // without points does not make the tool plated.
        for (const NcElement* e = firstElement(layer); e && !plated; e = e->next)
            plated = e->type == kNcPlatedDrill && e->tool == tool->number && firstPoint(e->points);
        // The finished size is the display size, unless the tool asks for its own size or has no
        // positive display size. With a size of 508000 and a display size of 457200, the record
        // drills 40 and finishes at 36 thousandths.
        int32_t finish = tool->useSize || tool->displaySize <= 0 ? tool->size : tool->displaySize;
        OdbToolRecord record;
        // The id is preferred if it is positive. Elements still refer to tools by number, which is
        // why the search above compares that.
        record.num = tool->id > 0 ? tool->id : tool->number;
        record.kind = plated ? kOdbToolPlated : kOdbToolNonPlated;
        record.finishSize = finish / 12'700.0;
        record.drillSize = tool->size / 12'700.0;
        tools.AddTool(record, Odb_FormatMils(finish), Odb_FormatMils(tool->size));
    }
    tools.ForgetLayout();
}

int Odb_ExportDrillRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file)
{
    // The name is appended under serial 0, the one each hit's attribute below refers to.
    file.attributeNames.Append(OdbNameEntry{'@', 0, ".drill"});
    return exportToolElements(c, row, file, isDrill, [&file](const NcElement* e, int32_t symbol) {
        int made = 0;
        // Each point is one hit, whatever its kind, and the count advances with the loop.
        for (const NcPoint* p = firstPoint(e->points); p; p = p->next, ++made) {
            OdbFeature f = toolFeature(OdbFeatureKind::Pad, p->x, p->y, symbol, e->tool);
            // Only the plated drill type gives 0. Slots, circles and drilled texts get 1 like
            // unplated holes.
            f.attrs = {attr(0, e->type == kNcPlatedDrill ? 0 : 1)};
            file.features.push_back(std::move(f));
        }
        return made;
    });
}

int Odb_ExportRoutRow(OdbLayerExportContext& c, const OdbExportRow& row, OdbFeaturesFile& file)
{
    file.attributeNames.Append(OdbNameEntry{'@', 0, ".comp"});
    file.attributeNames.Append(OdbNameEntry{'@', 1, ".rout_chain"});
    // The lambda holds the counter by reference, so the numbering runs on through all mill
    // elements of the row and starts again at 1 for the next row.
    int chain = 1;
    return exportToolElements(c, row, file, isMill, [&file, &chain](const NcElement* e, int32_t symbol) {
        // Compensation side 1 (left) is option 2, side 2 (right) option 1.
        int side = e->values.compSide;
        int comp = side == 1 ? 2 : side == 2 ? 1 : 0;
        // The number is used up even when an element makes no segment: if the second of three has
        // a single point, the file shows chains 1 and 3.
        return routElement(file, e, symbol, comp, chain++);
    });
}
