// The layers of the Vorlax export: their numbers and usages, the layer stack, the global layers
// and the swap pairs.
#include <algorithm>
#include <cstring>

#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "translators/vorlax/vlx_export.h"

namespace {

// Longest layer name written whole; a longer one is cut to one character less, so 25 characters
// become 20.
constexpr size_t kNameLimit = 21;

// Filters the inner and the other layers. The top and bottom layers are added without this test.
bool exportedType(int32_t t) { return t != 13 && t != kLayerTypeNc; }

// The usage of a layer outside the electrical stack, or null for a type that Vlx_NumberLayers then
// leaves without a number.
const char* otherUsage(int32_t type)
{
    switch (type) {
    case 4:
    case 6:
        return "DOCUMENT";
    case 7:
    case 8:
    case 16:
    case 17:
        return "SILKSCREEN";
    case 11:
        return "TOP_RESIST";
    case 12:
        return "BOTTOM_RESIST";
    default:
        return nullptr;
    }
}

// The nets whose plane polygons (polygon type 2) lie on the layer: how many, and the first.
int planeNets(Workspace* w, const Layer* l, const Net** first)
{
    int count = 0;
    *first = nullptr;
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next)
        for (const Item* i = Item_First(n->objects); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer == l) {
                if (!count++)
                    *first = n;
                // One matching polygon is enough, so a net with several polygons on the plane
                // still counts once.
                break;
            }
    return count;
}

// Running state of the stack numbering. It starts at 2 because the top layer takes 1, and once the
// inner layers are done next is the number for the bottom layer.
struct Numbering {
    VlxExport* e;
    int32_t next = 2;
};

bool numbered(const VlxExport* e, const Layer* l) { return Vlx_LayerNumber(e, l) >= 0; }

// Gives a layer its file number in both directions: numberOf leads from the design's layer number
// to it, and layers holds the record in writing order. numberOf must already be sized to cover
// l->number.
void add(VlxExport* e, const Layer* l, int32_t number, const char* usage)
{
    std::string name = l->name;
    if (name.size() > kNameLimit) {
        name.resize(kNameLimit - 1);
        // Cutting can make two long names equal, so a cut name that is already taken gives way to
        // the layer's default name. Names within the limit are not compared.
        for (const VlxLayer& o : e->layers)
            if (o.name == name)
                name = Layer_DefaultName(l->number).text;
    }
    e->numberOf[static_cast<size_t>(l->number)] = number;
    e->layers.push_back({name, number, l, usage});
}

// Numbers one inner layer unless it has a number already, so a layer found in several sets keeps
// the number from the first. The bottom layer is held back because it must come after all inner
// ones. Types other than 1, 14 and plane fall through without a number.
void addInner(Numbering& n, const Layer* l)
{
    if (!l || numbered(n.e, l) || l == n.e->bottom || !exportedType(l->type))
        return;
    if (l->type == 1 || l->type == 14) {
        add(n.e, l, n.next++, "ELECTRICAL");
    } else if (l->type == kLayerTypePlane) {
        const Net* first = nullptr;
        // A plane shared by two or more nets is split; one with a single net, or with none, is a
        // plain power plane.
        add(n.e, l, n.next++, planeNets(n.e->w, l, &first) > 1 ? "SPLIT_PLANE" : "POWER_PLANE");
    }
}

void addSetMembers(Numbering& n, const LayerSet* s)
{
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
        addInner(n, m->layer);
}

bool holds(const LayerSet* s, const Layer* l)
{
    for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
        if (m->layer == l)
            return true;
    return false;
}

// Blind and buried sets in design list order, which is the order numberInner takes the middle ones
// in.
std::vector<const LayerSet*> blindSets(Workspace* w)
{
    std::vector<const LayerSet*> sets;
    for (const LayerSet* s = LSet_FirstUsed(LSet_DesignList(w)); s; s = LSet_NextUsed(s))
        if (LSet_GetType(s) == kLSetBlindBuried)
            sets.push_back(s);
    return sets;
}

// Orders the inner layers so that the members of a blind or buried set get neighbouring numbers
// where possible. With sets {top, A} and {B, bottom}, A becomes 2, B becomes 3 and the bottom
// layer then gets 4, whatever the order of A and B in the layer list.
void numberInner(Numbering& n, const LayerList* list)
{
    const std::vector<const LayerSet*> sets = blindSets(n.e->w);
    const LayerSet* withTop = nullptr;
    const LayerSet* withBottom = nullptr;
    for (const LayerSet* s : sets) {
        if (!withTop && holds(s, n.e->top))
            withTop = s;
        if (!withBottom && holds(s, n.e->bottom))
            withBottom = s;
    }
    if (withTop)
        addSetMembers(n, withTop);
    for (const LayerSet* s : sets)
        if (s != withTop && s != withBottom)
            addSetMembers(n, s);
    // A set that holds both top and bottom was already handled as withTop.
    if (withBottom && withBottom != withTop)
        addSetMembers(n, withBottom);
    // Layers in no set follow in list order; those numbered above are skipped by addInner.
    for (const Layer* l = list->head; l; l = l->next)
        addInner(n, l);
    // Kept for drillPairs and for the spacing of the drill layer numbers.
    n.e->setCount = static_cast<int>(sets.size());
}

// Lists what may be placed on a layer. l is null for the fixed and the drill layers, which
// therefore take the non-routing branch; UNLAYERED gets an empty form.
void allows(VlxForms& out, const VlxLayer* l, const char* usage, bool unassigned, int indent)
{
    out.Open("ALLOWS", indent);
    const bool routing = l && Vlx_IsRoutingType(l->layer->type);
    if (routing) {
        out.OpenInline("ALLOWCOPPER").Close().OpenInline("ALLOWROUTE").Close().OpenInline("ALLOWTEXT").Close();
        // Depends on the usage passed in, not on the layer's type: a routing layer written as a
        // plane in the stack lacks this entry but gains it among the global layers, where its
        // usage is ELECTRICAL.
        if (std::strcmp(usage, "ELECTRICAL") == 0)
            out.OpenInline("ALLOWFIGURE").Close();
    } else if (std::strcmp(usage, "UNLAYERED") != 0) {
        for (const char* k : {"ALLOWTEXT", "ALLOWFIGURE", "ALLOWHATCH", "ALLOWANNOTN", "ALLOWCONSTR"})
            out.OpenInline(k).Close();
        if (unassigned)
            out.OpenInline("ALLOWCOPPER").Close().OpenInline("ALLOWROUTE").Close();
    }
    out.Close();
}

// One LAYER (or GLBLAYER) form; the layer reference only among the global layers.
void layerForm(VlxForms& out, bool global, int32_t number, const std::string& name, const char* usage,
               const VlxLayer* l, const std::string& signal, bool reference, int indent)
{
    out.Open(global ? "GLBLAYER" : "LAYER", indent).Word((global ? "GL" : "L") + std::to_string(number)).Name(name);
    out.InlineNumber("ID", number);
    if (!global)
        out.Open("LAYERDESC", indent + 2);
    const int inner = global ? indent + 2 : indent + 4;
    out.LineWord("LAYERUSAGE", usage, inner);
    allows(out, l, usage, number == kVlxUnassignedLayer, inner);
    if (!global)
        out.Open("VISIBLE", inner).Close();
    if (!signal.empty())
        out.LineString("PPSIGNAL", signal, inner);
    if (reference)
        out.LineWord("LAYERREF", Vlx_LayerName(number), inner);
    // The stack form has LAYER and LAYERDESC open at this point, the global one only GLBLAYER.
    out.Close(global ? 1 : 2);
}

void drillPairs(VlxExport* e, VlxForms& out, bool global, int indent)
{
    // Runs up to and including setCount, so there is one draw and ident pair more than there are
    // blind or buried sets, and a design without such sets still gets one.
    for (int k = 0; k <= e->setCount; ++k) {
        layerForm(out, global, e->drawBase + k, "Drill Draw " + std::to_string(k + 1), "DRILL_DWG", nullptr, "",
                  global, indent);
        layerForm(out, global, e->identBase + k, "Drill Ident " + std::to_string(k + 1), "DRILL_ID", nullptr, "",
                  global, indent);
    }
}

} // namespace

bool Vlx_IsRoutingType(int32_t t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 14; }

std::string Vlx_LayerName(int32_t number) { return Vlx_Name("L", number); }

// File number of a design layer, or -1 for a null layer, one outside the table or one that is not
// exported. Callers use the sign as the test for whether to write an object on that layer.
int32_t Vlx_LayerNumber(const VlxExport* e, const Layer* layer)
{
    if (!layer || layer->number < 0 || static_cast<size_t>(layer->number) >= e->numberOf.size())
        return -1;
    return e->numberOf[static_cast<size_t>(layer->number)];
}

// Fills layers, numberOf, top, bottom and the drill bases that the writers read, so it has to run
// before them. Without a top or a bottom layer it leaves the list empty and every number at -1.
int Vlx_NumberLayers(VlxExport* e)
{
    const LayerList* list = Layer_CurrentList(e->w);
    e->top = Layer_FindType0(list);
    e->bottom = Layer_FindType3(list);
    e->layers.clear();
    int32_t highest = 0;
    for (const Layer* l = list->head; l; l = l->next)
        highest = std::max(highest, l->number);
    // One entry more than the highest layer number, so that this number is itself a valid index.
    e->numberOf.assign(static_cast<size_t>(highest) + 1, -1);
    if (!e->top || !e->bottom)
        return 0;
    add(e, e->top, 1, "ELECTRICAL");
    Numbering n {e};
    numberInner(n, list);
    add(e, e->bottom, n.next++, "ELECTRICAL");
    // Documentation, silkscreen and resist layers count from 51, in layer list order.
    int32_t other = 51;
    for (const Layer* l = list->head; l; l = l->next) {
        const char* usage = otherUsage(l->type);
        if (usage && !numbered(e, l) && exportedType(l->type))
            add(e, l, other++, usage);
    }
    // The drill drawings start at 60, or directly after the other layers if those have used up
    // numbers to 60 or beyond.
    e->drawBase = std::max<int32_t>(other, 60);
    // Keeps the two drill ranges apart. With 3 sets the drawings take 60 to 63 and the idents 70
    // to 73; with 12 sets the drawings run to 72, so the idents start at 60 + 12 + 1 = 73.
    e->identBase = e->setCount >= 9 ? e->drawBase + e->setCount + 1 : e->drawBase + 10;
    return 0;
}

void Vlx_WriteLayerStack(VlxExport* e, VlxForms& out, int indent)
{
    out.Open("LAYERSTACK", indent);
    for (const VlxLayer& l : e->layers) {
        std::string signal;
        const Net* net = nullptr;
        // The plane's signal is named only when exactly one net has a polygon there; a plane
        // without nets is written without PPSIGNAL.
        if (std::strcmp(l.usage, "POWER_PLANE") == 0 && planeNets(e->w, l.layer, &net) == 1)
            signal = net->name;
        layerForm(out, false, l.number, l.name, l.usage, &l, signal, false, indent + 2);
    }
    layerForm(out, false, 0, "Layer0", "UNLAYERED", nullptr, "", false, indent + 2);
    layerForm(out, false, kVlxPlacementLayer, "Placement", "PLACEMENT", nullptr, "", false, indent + 2);
    drillPairs(e, out, false, indent + 2);
    out.Close();
}

void Vlx_WriteGlobalLayers(VlxExport* e, VlxForms& out, int indent)
{
    out.Open("GLOBALLAYERS", indent);
    for (const VlxLayer& l : e->layers) {
        // Planes of a routing type are plain ELECTRICAL here; the split or power distinction is
        // made only in the layer stack.
        const char* usage = Vlx_IsRoutingType(l.layer->type) ? "ELECTRICAL" : l.usage;
        layerForm(out, true, l.number, l.name, usage, &l, "", true, indent + 2);
    }
    layerForm(out, true, 0, "Layer0", "UNLAYERED", nullptr, "", true, indent + 2);
    layerForm(out, true, kVlxPlacementLayer, "Placement", "PLACEMENT", nullptr, "", true, indent + 2);
    // This layer exists only among the global layers and is the one written there without a
    // LAYERREF.
    layerForm(out, true, kVlxUnassignedLayer, "Unassigned", "DOCUMENT", nullptr, "", false, indent + 2);
    drillPairs(e, out, true, indent + 2);
    out.Close();
}

void Vlx_WriteSwapLayers(VlxExport* e, VlxForms& out, int indent)
{
    out.Open("SWAPLAYERLIST", indent);
    for (const VlxLayer& l : e->layers) {
        const Layer* pair = l.layer->paired;
        const int32_t b = Vlx_LayerNumber(e, pair);
        // A layer paired with itself, or with one that has no file number, gives no entry. Two
        // layers that name each other give two, one in each direction.
        if (pair && pair != l.layer && b >= 0)
            out.Open("SWAPLAYER", indent + 2).Word(Vlx_LayerName(l.number)).Word(Vlx_LayerName(b)).Close();
    }
    out.Close();
}
