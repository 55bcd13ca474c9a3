// The GenCAD import of components, devices, nets and their copper: placed components from
// $COMPONENTS, the device table from $DEVICES, nets and pin connections from $SIGNALS, routes,
// planes, vias and test pads from $ROUTES, drilled holes from $MECH, and the queued planes.
#include <cctype>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "edit/xform/xf_transform.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "model/poly_params.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_dcodes.h"
#include "polygons/poly_fill.h"
#include "polygons/poly_shape.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/gencad/gencad_import.h"
#include "walk/ext_design.h"

namespace {

constexpr int kModule = 746;
constexpr int32_t kFiftyMil = 635000;

void stop(GencadImport* g, int number)
{
    Msg_ReportMessage(kSevError, kModule, number, g->path, static_cast<int>(Gencad_LineOf(g)));
}

void stopNamed(GencadImport* g, int number, const char* name)
{
    Msg_ReportMessage(kSevError, kModule, number, g->path, static_cast<int>(Gencad_LineOf(g)), name ? name : "");
}

struct PendingAttr {
    std::string category, key, value;
};

struct PendingComponent {
    std::vector<PendingAttr> attrs;
    SList* texts = nullptr;
    std::string refdes, device, mirror, flip;
    int32_t x = 0, y = 0;
    double rotation = 0;
    PlacedComp* comp = nullptr;
};

// The component's items and reference texts mirrored about its origin and moved to the paired
// layers: it changed board sides.
void flipItems(Workspace* w, PlacedComp* c)
{
    const XfTransform saved = Edit_CurrentTransform(w);
    Edit_SetTransform(w, XfTransform {0, 0, 0, 0, 0.0, 2});
    for (SList* list : {Comp_GetItems(c), Comp_GetRefdesTexts(c)})
        for (Item* item = Item_First(list); item; item = item->next) {
            Xf_TransformObject(w, list, item, kXfMirror2);
            Layer* paired = item->layer ? item->layer->paired : nullptr;
            if (paired && paired != item->layer)
                Item_SetLayer(item, paired);
        }
    Edit_SetTransform(w, saved);
}

void placeComponent(GencadImport* g, PendingComponent* p)
{
    Workspace* w = g->w;
    PlacedComp* c = p->comp;
    if (!c) {
        if (p->texts)
            Item_FreeList(p->texts);
        p->texts = nullptr;
        return;
    }
    c->x = p->x;
    c->y = p->y;
    int mirrored = 0;
    const double angle = Gencad_PadOrientation(p->mirror.c_str(), p->rotation, &mirrored);
    const bool flip = Gencad_FlipIndex(p->flip.c_str()) == 1;
    const bool changesSide = mirrored != static_cast<int>(flip);
    const int mirror = changesSide ? flip : mirrored;
    // The pads take the orientation about our mirror axis; the component keeps the file's own
    // turn with the mirror its word names ("MIRRORX" negates y offsets, code 1): the same
    // placement, and the rotation that centroids and a write-back give is the file's.
    const bool mirrorX = mirror && Gencad_MirrorIndex(p->mirror.c_str()) == 1;
    c->rotation = mirrorX ? XfPoint_NormalizeAngle(p->rotation) : angle;
    c->mirror = mirror ? (mirrorX ? 1 : 2) : 0;
    if (!Cadx_IsNoAngle(angle) || mirror)
        Cadx_RotatePinPads(w, c, angle, mirror ? kGencadPadMirror : 0, &g->warnedPins);
    // "DegenDEVICE" is the export's stand-in for a component without a device.
    if (!p->device.empty() && p->device != "DegenDEVICE")
        Comp_SetDevname(c, p->device.c_str());
    if (!p->refdes.empty()) {
        Comp_SetRefdes(c, p->refdes.c_str());
        if (Item_First(p->texts)) {
            Item_SpliceListUndo(w, p->texts, Comp_GetRefdesTexts(c));
        } else {
            Box box {};
            if (Ext_OfPart(w, c->part, 0, &box)) {
                TextStyle style = w->settings->textStyle;
                style.prev = style.next = nullptr;
                style.justification = 4;
                style.height = kFiftyMil;
                style.flags = static_cast<uint8_t>(style.flags & ~kTextMirrored);
                style.rotation = angle >= 179.999 ? 180.0 : 0.0;
                const int32_t cx = static_cast<int32_t>((static_cast<int64_t>(box.xmin) + box.xmax) / 2);
                const int32_t cy = static_cast<int32_t>((static_cast<int64_t>(box.ymin) + box.ymax) / 2);
                Item_CreateText(w, Comp_GetRefdesTexts(c), p->refdes.c_str(), cx, cy, cx, cy, &style, &g->textAttr,
                                nullptr, 0);
            }
        }
    }
    for (const PendingAttr& a : p->attrs)
        Attr_Add(Comp_GetAttributes(c), a.category.c_str(), a.key.c_str(), a.value.c_str());
    if (changesSide)
        flipItems(w, c);
    if (p->texts)
        Item_FreeList(p->texts);
    p->texts = nullptr;
}

const char* token(const GencadReader* r, int i) { return i < r->tokenCount ? r->texts[i] : ""; }

int deviceField(int keyword)
{
    switch (keyword) {
    case kGkPart: return kDevPartName;
    case kGkType: return kDevType;
    case kGkStyle: return kDevStyle;
    case kGkPackage: return kDevPackage;
    case kGkValue: return kDevValue;
    case kGkTol: return kDevTol;
    case kGkNtol: return kDevNTol;
    case kGkPtol: return kDevPTol;
    case kGkVolts: return kDevVolts;
    case kGkDesc: return kDevDesc;
    default: return -1;
    }
}

// The map's legal name of a GenCAD net name; the buffer holds the whole outside name on entry.
std::string legalNetName(GencadImport* g, const char* name)
{
    std::string buffer = name ? name : "";
    buffer.resize(std::max<size_t>(buffer.size(), kCadxNetNameLength) + 1, '\0');
    Cadx_LegalNetName(&g->names, buffer.data());
    return buffer.c_str();
}

std::string netKey(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The import's net of a legal name; the design is fresh, so its nets are the ones $SIGNALS made.
Net* importNet(GencadImport* g, const std::string& legal)
{
    const auto found = g->netsByName.find(netKey(legal));
    return found != g->netsByName.end() ? found->second : nullptr;
}

Net* legalNet(GencadImport* g, const char* name) { return importNet(g, legalNetName(g, name)); }

// The layer list of a via's layer word: the TOP and BOTTOM via lists where the board has them.
GencadLayerList* viaLayers(GencadImport* g, const char* word)
{
    if (word && Str_CompareNoCase(word, "TOP") == 0 && !g->top.layers.empty())
        return &g->top;
    if (word && Str_CompareNoCase(word, "BOTTOM") == 0 && !g->bottom.layers.empty())
        return &g->bottom;
    return Gencad_LayerListOf(g, word);
}

// 0, or 1 for a via that names neither a padstack nor a pad of a usable layer.
int addVia(GencadImport* g, Net* net, const GencadRecord* rec)
{
    Workspace* w = g->w;
    Padstack* stack = nullptr;
    if (const CadxNamedEntry* e = Cadx_FindByName(rec->name, &g->padstacks)) {
        stack = static_cast<Padstack*>(e->data);
        if (rec->l1 > 0 && rec->l1 != e->value && stack) {
            Padstack copy;
            Pstk_Init(&copy);
            Pstk_Copy(&copy, stack);
            Cadx_SetPadstackDrillTool(w, rec->l1, &copy);
            // Named by the via's id, so that it is told from the padstack it copies.
            stack = Cadx_FindOrAddPadstack(w, &copy, rec->textC && *rec->textC ? rec->textC : rec->name);
            Pstk_Free(&copy);
        }
    } else {
        const CadxNamedEntry* pad = Cadx_FindByName(rec->name, &g->pads);
        GencadLayerList* list = pad ? viaLayers(g, rec->textA) : nullptr;
        if (!list || list->layers.empty())
            return 1;
        Padstack work;
        Pstk_Init(&work);
        for (Layer* layer : list->layers)
            Pstk_SetPad(&work, layer, pad->value);
        const int32_t drill = rec->l1 < 0 ? pad->kind : rec->l1;
        if (drill > 0)
            Cadx_SetPadstackDrillTool(w, drill, &work);
        work.layerSpan = list->number;
        stack = Cadx_FindOrAddPadstack(w, &work, rec->name);
        Pstk_Free(&work);
    }
    if (!stack)
        return 1;
    Pstk_AddVia(w, Net_GetVias(net), rec->p1.x, rec->p1.y, stack, net);
    return 0;
}

Layer* drillLayer(GencadImport* g)
{
    if (g->drillLayer)
        return g->drillLayer;
    Workspace* w = g->w;
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    SList* tables = NcTool_GetTableList(w);
    if (!layer || !tables)
        return nullptr;
    Layer_SetType(layer, kLayerTypeNc);
    NcToolTable* table = NcTool_CreateTable(w, tables, NcTool_MaxTableNumber(tables) + 1, kNcTypeDrill, "GenCAD Drills");
    if (!table)
        return nullptr;
    Layer_SetNcToolTable(w, layer, table);
    g->drillTable = table;
    return g->drillLayer = layer;
}

// A plane drawn with a track: its area drawn with lines of the track's width, along its outline
// and its voids and in solid rows inside, kept in the polygon as its fill lines. The fill's
// result, kPolyFillDone when drawn.
// Every fill line is an item of the design: a pour of 53 by 53 inches around 160,000 pads took
// 5 GB before the fill's own limit stopped it.
int fillPlane(Workspace* w, SList* work, int32_t width, int64_t budget)
{
    const Item* polygon = Item_First(work);
    if (polygon && Gencad_PlaneFillEstimate(polygon, width, budget) > budget)
        return kPolyFillTooMany;
    PolyFillParams block {};
    block.word[kPwPattern] = 0;
    block.word[kPwLayer] = -1;
    block.word[kPwBorderDcode] = PolyDcode_RoundDcode(w, width);
    block.word[kPwMethod] = 2;
    if (block.word[kPwBorderDcode] <= 0)
        return kPolyFillNoMemory;
    return PolyFill_ApplyForImport(w, work, block);
}

} // namespace

int Gencad_ReadComponents(GencadImport* g)
{
    PendingComponent p;
    const int result = Gencad_EachRecord(g, kGcComponents, [&](const GencadRecord& rec) {
        switch (rec.keyword) {
        case kGkComponent:
            placeComponent(g, &p);
            p = PendingComponent {};
            p.refdes = rec.name ? rec.name : "";
            break;
        case kGkDevice: p.device = rec.name ? rec.name : ""; break;
        case kGkPlace:
            // Clamped to the range edge, the part would sit where the file does not put it.
            if (Gencad_FieldBeyondRange(g->r, 1) || Gencad_FieldBeyondRange(g->r, 2)) {
                stopNamed(g, 16, p.refdes.c_str());
                return 1;
            }
            p.x = rec.p1.x;
            p.y = rec.p1.y;
            break;
        case kGkRotation: p.rotation = rec.real; break;
        case kGkShape: {
            const CadxGeomEntry* shape = Cadx_GeomMapFind(rec.name, &g->shapes);
            if (!shape || !shape->part) {
                stopNamed(g, 5, rec.name);
                break;
            }
            p.mirror = rec.textA ? rec.textA : "";
            p.flip = rec.textB ? rec.textB : "";
            PartDef* part = shape->part;
            if (!p.comp)
                p.comp = Comp_Create(g->w, Comp_DesignList(g->w), part, p.x, p.y, p.rotation, 0, Part_Pins(part),
                                     Part_Graphic(part));
            break;
        }
        case kGkAttribute:
            p.attrs.push_back({Gencad_AttrText(rec.name), Gencad_AttrText(rec.textC), Gencad_AttrText(rec.textD)});
            break;
        case kGkSheet: p.attrs.push_back({"GENCAD", "SHEET", token(g->r, 1)}); break;
        case kGkText:
            if (!p.texts)
                p.texts = Node_NewList();
            Gencad_AddText(g, &rec, p.texts, &g->textAttr, nullptr, 0);
            break;
        default: break;
        }
        return 0;
    });
    placeComponent(g, &p);
    return result;
}

int Gencad_ReadDevices(GencadImport* g)
{
    DeviceList* devices = Dev_DesignList(g->w);
    Device* device = nullptr;
    return Gencad_EachRecord(g, kGcDevices, [&](const GencadRecord& rec) {
        const char* value = token(g->r, 1);
        if (rec.keyword == kGkDevice && std::string(value) == "DegenDEVICE") {
            device = nullptr; // the export's stand-in for no device is no device of the design
        } else if (rec.keyword == kGkDevice) {
            device = Dev_Find(devices, value);
            if (!device && devices)
                device = Dev_Add(devices, value);
        } else if (!device) {
            return 0;
        } else if (rec.keyword == kGkAttribute) {
            Gencad_AddAttribute(device->attrs, rec);
        } else if (deviceField(rec.keyword) >= 0) {
            Dev_SetField(device, deviceField(rec.keyword), value);
        } else if (rec.keyword == kGkPindesc || rec.keyword == kGkPinfunct) {
            DevicePin* pin = Dev_FindPin(device, value);
            if (!pin)
                pin = Dev_AddPin(device, value);
            Dev_SetPinField(pin, rec.keyword == kGkPindesc ? kDevPinDesc : kDevPinFunc, token(g->r, 2));
        }
        return 0;
    });
}

int Gencad_ReadSignals(GencadImport* g)
{
    Net* net = nullptr;
    Cadx_IndexComponents(g->w, &g->components);
    return Gencad_EachRecord(g, kGcSignals, [&](const GencadRecord& rec) {
        if (rec.keyword == kGkSignal) {
            const std::string legal = legalNetName(g, rec.name);
            net = importNet(g, legal);
            if (!net && !(net = Net_Create(g->w, Net_DesignList(g->w), legal.c_str()))) {
                Msg_ReportMessage(kSevNoMemory, kModule, 24, g->path, static_cast<int>(Gencad_LineOf(g)));
                return 1;
            }
            g->netsByName.emplace(netKey(legal), net);
        } else if (rec.keyword == kGkNode) {
            if (!net || Cadx_AddComponentPinToNet(g->w, net, Cadx_FindIndexedComponent(&g->components, rec.name), rec.textC)) {
                Msg_ReportMessage(kSevError, kModule, 22, g->path, static_cast<int>(Gencad_LineOf(g)), g->r->copy);
                return 1;
            }
        }
        return 0;
    });
}

int Gencad_ReadRoutes(GencadImport* g)
{
    Workspace* w = g->w;
    Net* net = nullptr;
    DrawAttr attr {nullptr, -1, 0, -1};
    GencadLayerList current;
    return Gencad_EachRecord(g, kGcRoutes, [&](const GencadRecord& rec) {
        if (rec.keyword == kGkRoute) {
            if (!(net = legalNet(g, rec.name))) {
                stopNamed(g, 12, rec.name);
                return 1;
            }
            return 0;
        }
        if (rec.keyword == kGkNailloc)
            return 0;
        if (!net) {
            stop(g, 101);
            return 1;
        }
        switch (rec.keyword) {
        case kGkAttribute: Gencad_AddAttribute(Net_GetAttributes(net), rec); break;
        case kGkPlane: {
            int error = 0;
            SList* outline = Gencad_ReadOutline(g, kGcRoutes, &error);
            if (error) {
                stop(g, 10);
                return 1;
            }
            if (!attr.layer) {
                Vtx_FreeList(outline, 1);
                stop(g, 7);
                return 1;
            }
            int32_t width = 0;
            if (const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), attr.aperture))
                width = Ap_GetWidth(ap);
            else if (attr.aperture != -1)
                stop(g, 6);
            Gencad_CloseOutline(outline);
            if (outline)
                g->planes.push_back(GencadPlane {net, attr.layer, outline, width, false});
            break;
        }
        case kGkTestpad:
            if (const CadxNamedEntry* pad = Cadx_FindByName(rec.name, &g->pads)) {
                int mirrored = 0;
                const double angle = Gencad_PadOrientation(rec.textA, rec.real, &mirrored);
                Node_Create(w, Net_GetNodes(net), rec.p1.x, rec.p1.y, attr.layer,
                            Cadx_RotateAperture(w, pad->value, angle, mirrored ? kGencadPadMirror : 0), net, 1);
            }
            break;
        case kGkVia:
            if (addVia(g, net, &rec)) {
                stopNamed(g, 11, rec.name);
                return 1;
            }
            break;
        default:
            Gencad_HoldLine(g);
            if (int e = Gencad_ReadGeometry(g, kGcRoutes, &current, Net_GetObjects(net), &attr, net))
                return e;
            break;
        }
        return 0;
    });
}

int Gencad_ReadMech(GencadImport* g)
{
    return Gencad_EachRecord(g, kGcMech, [&](const GencadRecord& rec) {
        if (rec.keyword != kGkHole && rec.keyword != kGkFhole)
            return 0;
        Layer* layer = drillLayer(g);
        NcTool* tool = layer ? NcTool_GetOrAddToolBySize(g->drillTable, rec.l1, kNcTypeDrill) : nullptr;
        if (!tool)
            return 0; // no drill layer or no tool number left: the hole is reported below
        NcElement* element = nullptr;
        for (NcElement* e = layer->ncElements ? static_cast<NcElement*>(layer->ncElements->head) : nullptr; e;
             e = e->next)
            if (e->type == kNcUnplatedDrill && e->tool == tool->number && !e->panel)
                element = e;
        if (!element)
            element = Nc_AppendElement(layer, Nc_NewElement(kNcUnplatedDrill, tool->number, 0));
        if (element)
            Nc_AddPoint(element, kNcHit, rec.p1.x, rec.p1.y);
        return 0;
    });
}

int64_t Gencad_PlaneFillEstimate(const Item* polygon, int32_t width, int64_t budget)
{
    const int64_t step = std::max<int64_t>(1, width);
    auto rows = [step](const Box& b) { return (static_cast<int64_t>(b.ymax) - b.ymin) / step + 1; };
    int64_t n = rows(polygon->box);
    for (const Item* v = Item_First(polygon->poly.voids); v && n <= budget; v = v->next)
        n += rows(v->box) + 1;
    return n;
}

int Gencad_BuildPlanes(GencadImport* g)
{
    Workspace* w = g->w;
    const size_t count = g->planes.size();
    for (size_t i = 0; i < count; ++i) {
        GencadPlane& p = g->planes[i];
        if (p.done)
            continue;
        p.done = true;
        SList work {};
        DrawAttr attr {p.layer, -1, 0, -1};
        Item* polygon = PolyEng_AddPolygonIfValid(w, &work, p.outline, &attr, 1, 0);
        p.outline = nullptr;
        for (size_t j = i + 1; polygon && j < count; ++j) {
            GencadPlane& q = g->planes[j];
            const Vertex* first = Vtx_First(q.outline);
            if (q.done || q.layer != p.layer || q.net != p.net || !first ||
                !PolyEng_IsPointInside(first->x, first->y, polygon->poly.outline))
                continue;
            q.done = true;
            DrawAttr clear {p.layer, -1, kFillClear, 0};
            Item_AddPolygonNoUndoIfValid(polygon->poly.voids, q.outline, &clear, 0);
            q.outline = nullptr;
        }
        // Cleaned as the design file cleans a polygon it opens: a spike or collinear vertex kept
        // here was gone after the design was saved and opened, and the second save differed.
        if (polygon)
            PolyShape_CleanItem(w, polygon);
        if (polygon && p.width >= 1 && fillPlane(w, &work, p.width, g->limits.planeFillLines) != kPolyFillDone) {
            // The planes built so far stay; this one and those after it are not built.
            Item_FreeAll(&work);
            Msg_ReportMessage(kSevError, kModule, 9, g->path, static_cast<int>(i + 1));
            return 0;
        }
        Item_SpliceListWithRefsTo(w, &work, p.net);
    }
    return 0;
}
