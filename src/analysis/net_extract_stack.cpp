// The copper of a layer that is an entry of a composite: a file with polarity runs is read onto
// the layer it was named for and layers of its own for its further runs (clear cut-outs, dark
// copper drawn over them), which carry no layer type of their own (a new layer's). The composite's
// first copper entry stands for the stack: its regions are the copper that entry and the untyped
// entries image, and their dark entries' objects and flashes are its copper. A typed entry (a
// film's legend, another copper layer) keeps to itself.
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/net_extract.h"
#include "analysis/internal/net_extract_run.h"
#include "model/cmpst.h"
#include "model/layer.h"

namespace {

// The composite's first entry on a copper layer; null for none.
const CompositeEntry* copperEntryOf(const Composite* c)
{
    for (const CompositeEntry* e = c->first; e; e = e->next)
        if (e->layer && NetEx_LiesOnCopper(e->layer))
            return e;
    return nullptr;
}

// A layer of a polarity run: the type a new layer has.
bool isRunLayer(const Layer* layer) { return Layer_GetType(layer) == kLayerTypeNew; }

} // namespace

bool NetEx_LiesOnCopper(const Layer* layer)
{
    const int32_t t = Layer_GetType(layer);
    return t == 0 || t == 1 || t == 3 || t == 14;
}

std::vector<FabStackEntry> NetEx_StackOf(Workspace* w, Layer* layer)
{
    std::vector<FabStackEntry> stack;
    const CompositeList* list = Cmpst_DesignList(w);
    for (const Composite* c = list ? list->first : nullptr; c && stack.empty(); c = c->next) {
        const CompositeEntry* copper = copperEntryOf(c);
        if (!copper || copper->layer != layer)
            continue;
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer && (e->layer == layer || isRunLayer(e->layer)))
                stack.push_back(FabStackEntry{e->layer, e->polarity < 0 ? -1 : 1});
        if (stack.size() < 2)
            stack.clear(); // a composite of the layer alone is the layer
    }
    return stack;
}

const Layer* NetEx_CopperLayerFor(Workspace* w, const Layer* layer)
{
    const CompositeList* list = Cmpst_DesignList(w);
    for (const Composite* c = list && isRunLayer(layer) ? list->first : nullptr; c; c = c->next) {
        const CompositeEntry* copper = copperEntryOf(c);
        if (copper && Cmpst_IndexOfLayer(c, layer) >= 0)
            return copper->layer;
    }
    return layer;
}

bool NetEx_InOtherStack(Workspace* w, const Layer* layer) { return NetEx_CopperLayerFor(w, layer) != layer; }
