// The doc layers of the CAM documents filled from the layers each document lists: pads and vias as
// flashes, drawn objects by the copy rule, the board outline, and for a plane document the pads of
// its plane layer; then, for a file of kind 2, the file's own non-copper layers go.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_meter.h"
#include "layers/lyr_order.h"
#include "layers/lyr_remove.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/node_ref.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/via.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_camdoc.h"
#include "translators/voltrace/vtr_import.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

constexpr int32_t kPlaneReach = 10; // internal units: a doc flash this near a plane pad is that pad

bool has(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

bool isDrawingDoc(const std::string& plotType)
{
    return plotType == "Assembly" || plotType == "Silkscreen" || plotType == "Solder_Mask" ||
           plotType == "Paste_Mask";
}

// One entry of a document while its layer is walked.
struct Entry {
    VtrImport* imp;
    const VtrCamDoc* doc;
    Layer* layer;   // L, the walked Voltrace layer
    int32_t number; // its Voltrace number
    uint32_t mask;
    bool drawing;
};

// A test point of the net at the position, on the side this entry stands for.
bool testPointHere(const Entry& e, const Net* net, int32_t x, int32_t y)
{
    const VtrGeneral& g = e.imp->general;
    for (const TestPoint* tp = Tp_First(net ? Net_GetTestPoints(net) : nullptr); tp; tp = tp->next) {
        if (tp->x != x || tp->y != y)
            continue;
        if (tp->side == kTpSideTop ? e.number == 1 : e.number == g.maxLayer || e.number == g.bottomAssoc[2])
            return true;
    }
    return false;
}

bool offerPin(const Entry& e, const PadWalk* k, const PadHit& hit, bool testPointsOnly)
{
    const Pin* pin = Walk_PadGetPin(k);
    const PlacedComp* comp = Walk_PadGetComp(k);
    std::string substitute;
    if (Vtr_AssemblyFilter(*e.doc, comp, &substitute) < 0)
        return false;
    const int32_t count = e.imp->general.maxLayer;
    const bool single = pin->kind == kPinSinglePad;
    const int32_t opposite = Comp_GetMirror(comp) ? 1 : count;
    if (e.drawing && single && e.doc->numbers[0] == opposite && e.number > count)
        return false;
    if (testPointsOnly && !testPointHere(e, Walk_PadGetNet(k), hit.x, hit.y))
        return false;
    return single || e.doc->plotType != "Paste_Mask";
}

bool offerVia(const Entry& e, const PadWalk* k, const PadHit& hit, bool testPointsOnly)
{
    if (testPointsOnly && !testPointHere(e, Walk_PadGetNet(k), hit.x, hit.y))
        return false;
    const bool planeDoc = e.doc->plotType == "Plane" && e.layer->type == kLayerTypePlane;
    return !(e.doc->noPlaneThermals && planeDoc && Dcode_GetType(Dcode_TableOf(e.imp->w), hit.aperture) == 5);
}

// The pads (vias false) or the vias of the entry's layer as flashes on the doc layer.
void copyPads(const Entry& e, Layer* target, bool vias)
{
    Workspace* w = e.imp->w;
    const int bit = vias ? kVtrDocVias : kVtrDocPads;
    const bool testPointsOnly = has(e.mask, kVtrDocTestPoints) && !has(e.mask, bit);
    PadWalk* k = nullptr;
    PadHit hit {};
    for (int r = Walk_PadFirst(w, e.layer, &k, &hit); r == kWalkFound; r = Walk_PadNext(w, k, &hit)) {
        const bool via = Walk_PadGetVia(k) != nullptr;
        bool offered = false;
        if (vias)
            offered = via && offerVia(e, k, hit, testPointsOnly);
        else if (Walk_PadGetPin(k))
            offered = offerPin(e, k, hit, testPointsOnly);
        else
            offered = !via;
        if (offered)
            Node_Create(w, Node_DesignList(w), hit.x, hit.y, target, hit.aperture, nullptr, 1);
    }
}

void copyObjects(VtrImport* imp, const VtrDocCopy& c)
{
    if (!c.walked || c.walked == c.target)
        return;
    Workspace* w = imp->w;
    ObjWalk* k = nullptr;
    ObjHit hit {};
    for (int r = Walk_ObjFirst(w, c.walked, &k, &hit); r == kWalkFound; r = Walk_ObjNext(w, k, &hit))
        Vtr_CopyDocObject(imp, c, k, hit);
}

// The silk screen outlines of the components (top: type 7 against the top copper, bottom: type 8
// against the bottom copper). A silk layer that is the entry's own would be offered against
// itself, as it was walked already with the same mask: it is not offered twice.
void copyOutlines(const Entry& e, VtrDocCopy c)
{
    const LayerList* list = Layer_CurrentList(e.imp->w);
    const struct {
        bool on;
        int32_t silk;
        Layer* copper;
    } sides[] = {{e.doc->topOutline, 7, Layer_FindType0(list)}, {e.doc->bottomOutline, 8, Layer_FindType3(list)}};
    for (const auto& s : sides) {
        if (!s.on)
            continue;
        c.walked = Layer_FindOfType(list, s.silk);
        c.reference = s.copper;
        if (c.walked != e.layer)
            copyObjects(e.imp, c);
    }
}

void copyEntry(const Entry& e, Layer* target)
{
    VtrDocCopy c {e.doc, e.layer, e.layer, target, e.mask};
    if (e.layer != target) {
        if (has(e.mask, kVtrDocPads) || has(e.mask, kVtrDocTestPoints))
            copyPads(e, target, false);
        if (has(e.mask, kVtrDocVias) || has(e.mask, kVtrDocTestPoints))
            copyPads(e, target, true);
        copyObjects(e.imp, c);
    }
    copyOutlines(e, c);
}

void copyCatchAll(VtrImport* imp, const VtrCamDoc& doc, uint32_t mask)
{
    const LayerList* list = Layer_CurrentList(imp->w);
    for (const char* name : {"BrevikZeroLyr", "BrevikZeroBack"})
        if (Layer* layer = Layer_FindByName(list, name))
            copyObjects(imp, VtrDocCopy {&doc, layer, layer, doc.layer, mask});
}

// Every entry of the document; the plane layer it names, if any.
Layer* copyEntries(VtrImport* imp, const VtrCamDoc& doc)
{
    Layer* plane = nullptr;
    for (int i = 0; i < kVtrDocEntries && doc.numbers[i]; ++i) {
        Layer* layer = Vtr_DesignLayer(imp, doc.numbers[i]);
        uint32_t mask = doc.masks[i];
        if (layer) {
            if (doc.plotType == "Plane" && layer->type == kLayerTypePlane)
                plane = layer;
            if (Vtr_IsOutlineLayer(doc, layer))
                mask |= 1u << kVtrDocOutline;
            copyEntry(Entry {imp, &doc, layer, doc.numbers[i], mask, isDrawingDoc(doc.plotType)}, doc.layer);
        }
        copyCatchAll(imp, doc, mask);
    }
    return plane;
}

void copyBoard(VtrImport* imp, const VtrCamDoc& doc)
{
    Workspace* w = imp->w;
    const Layer* board = Layer_FindOfType(Layer_CurrentList(w), kLayerTypeBorder);
    if (!doc.board || !board)
        return;
    std::vector<const Item*> items;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (i->layer == board)
            items.push_back(i);
    for (const Item* i : items) {
        DrawAttr attr {};
        Item_GetDrawAttr(i, &attr);
        attr.layer = doc.layer;
        Item_CopyOffset(w, i, Dsn_Items(w), &attr, 0, 0, 1);
    }
}

// A plane pad and the flash aperture it takes from the doc layer.
struct PlanePad {
    Via* via = nullptr;
    Pin* pin = nullptr;
    bool thermal = false;
    int32_t aperture = -1;
};

// The live flashes of the doc layer by x, each with its place in the node list.
struct Flash {
    int32_t x;
    size_t order;
    NetNode* node;
};

std::vector<Flash> flashesByX(Workspace* w, const Layer* target)
{
    std::vector<Flash> out;
    for (NetNode* n = Node_FirstOnLayer(Node_DesignList(w), target); n; n = Node_NextOnLayer(n, target))
        if (!n->deleted)
            out.push_back(Flash {n->x, out.size(), n});
    std::sort(out.begin(), out.end(), [](const Flash& a, const Flash& b) { return a.x < b.x; });
    return out;
}

// The doc flashes at the position are marked deleted, in list order each larger than the ones
// before it; the aperture of the last of them, else the plane pad's own.
int32_t takeFlashes(Workspace* w, const std::vector<Flash>& flashes, const PadHit& hit)
{
    const auto from = std::lower_bound(flashes.begin(), flashes.end(), int64_t {hit.x} - kPlaneReach,
                                       [](const Flash& f, int64_t x) { return f.x < x; });
    std::vector<const Flash*> near;
    for (auto f = from; f != flashes.end() && f->x <= int64_t {hit.x} + kPlaneReach; ++f)
        if (!f->node->deleted && std::llabs(int64_t {f->node->y} - hit.y) <= kPlaneReach)
            near.push_back(&*f);
    std::sort(near.begin(), near.end(), [](const Flash* a, const Flash* b) { return a->order < b->order; });
    const DcodeTable* t = Dcode_TableOf(w);
    int32_t aperture = -1, largest = -1;
    for (const Flash* f : near) {
        const int32_t size = Dcode_GetMaxSize(t, f->node->aperture);
        if (size <= largest)
            continue;
        largest = size;
        aperture = f->node->aperture;
        Node_SetDeleted(f->node, 1);
    }
    return aperture >= 0 ? aperture : hit.aperture;
}

void setPlanePad(VtrImport* imp, const VtrCamDoc& doc, Layer* plane, const PlanePad& p)
{
    Workspace* w = imp->w;
    if (p.via) {
        if (!p.thermal)
            p.via->padstack = Vtr_PadstackSetLayerPad(w, p.via->padstack, plane, p.aperture);
        else if (doc.noPlaneThermals)
            p.via->padstack = Vtr_PadstackDropLayerPad(w, p.via->padstack, plane);
        else
            p.via->padstack = Vtr_ThermalPadstack(w, p.via->padstack, plane, p.aperture);
    } else if (p.pin->padstack) {
        Pin_SetPadstack(p.pin, p.thermal ? Vtr_ThermalPadstack(w, p.pin->padstack, plane, p.aperture)
                                         : Vtr_PadstackSetLayerPad(w, p.pin->padstack, plane, p.aperture));
    }
}

// The vias and padstack pins of the plane layer take the doc flashes at their places as pads.
// A single-aperture pin keeps its own pad, and the flashes there stay.
void buildPlane(VtrImport* imp, const VtrCamDoc& doc, Layer* plane)
{
    Workspace* w = imp->w;
    const std::vector<Flash> flashes = flashesByX(w, doc.layer);
    std::vector<PlanePad> pads;
    PadWalk* k = nullptr;
    PadHit hit {};
    for (int r = Walk_PadFirst(w, plane, &k, &hit); r == kWalkFound; r = Walk_PadNext(w, k, &hit)) {
        PlanePad p;
        p.via = Walk_PadGetVia(k);
        p.pin = Walk_PadGetPin(k);
        if ((!p.via && !p.pin) || (p.pin && p.pin->kind != kPinPadstack))
            continue;
        p.thermal = Dcode_GetType(Dcode_TableOf(w), hit.aperture) == 5;
        p.aperture = takeFlashes(w, flashes, hit);
        pads.push_back(p);
    }
    for (const PlanePad& p : pads)
        setPlanePad(imp, doc, plane, p);
    Node_RefPurgeDeleted(w, doc.layer->nodeRefs);
    Node_PurgeDeletedInList(w, Node_DesignList(w));
}

// The file's own non-copper layers below the first doc layer go; the layers are numbered afresh.
void keepDocLayers(VtrImport* imp)
{
    Workspace* w = imp->w;
    std::vector<int32_t> doomed;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (l->number < imp->cam.firstLayer && !Vtr_IsCopperType(l->type))
            doomed.push_back(l->number);
    for (int32_t n : doomed)
        Lyr_RemoveLayerQuiet(w, n, 0);
    imp->zeroLayer = imp->textLayer = nullptr; // the catch-all and text layers may be gone
    for (VtrCamDoc& doc : imp->cam.docs)
        if (doc.layer)
            Vtr_NameDocLayer(imp, &doc); // the names of the layers that went are free now
    LyrOrd_RenumberAll(w);
}

} // namespace

Padstack* Vtr_PadstackDropLayerPad(Workspace* w, Padstack* p, Layer* layer)
{
    return p && Pstk_PadAperture(p, layer) >= 0 ? Cadx_PadstackWithLayerPad(w, p, layer, -1) : p;
}

Padstack* Vtr_PadstackSetLayerPad(Workspace* w, Padstack* p, Layer* layer, int32_t aperture)
{
    return p ? Cadx_PadstackWithLayerPad(w, p, layer, aperture) : nullptr;
}

int Vtr_IsOutlineLayer(const VtrCamDoc& doc, const Layer* layer)
{
    for (const Layer* l : doc.outlineLayers)
        if (layer && l == layer)
            return 1;
    return 0;
}

void Vtr_BuildDocLayers(VtrImport* imp, int32_t thermalWidth, int pass)
{
    (void)thermalWidth; // the thermal pads take their sizes from the pads they replace
    const int count = static_cast<int>(imp->cam.docs.size());
    int done = 0;
    bool layers = false;
    for (const VtrCamDoc& doc : imp->cam.docs) {
        ++done;
        layers = layers || doc.layer;
        if (!doc.layer || Vtr_IsCopperType(doc.layer->type) != (pass == 1))
            continue;
        Layer* plane = copyEntries(imp, doc);
        copyBoard(imp, doc);
        if (doc.plotType == "Plane" && plane)
            buildPlane(imp, doc, plane);
        Meter_Update(nullptr, done * 100 / count);
    }
    // A file whose documents make no layer keeps its layers as they are numbered.
    if (pass == 1 && imp->fileKind == 2 && layers)
        keepDocLayers(imp);
}
