// The layers and composites that an import makes for the matrix rows.
#include "odb/odb_links.h"

#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "odb/odb_text.h"

namespace {

// The largest number that fits the three digits of the suffix; a fourth digit would overrun the
// room Odb_UniqueName reserves.
constexpr int kMaxSuffix = 999;

bool layerNameFree(Workspace* w, const std::string& name)
{
    return !Layer_FindByName(Layer_CurrentList(w), name.c_str());
}

CompositeList* compositesOf(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->composites : nullptr;
}

} // namespace

bool Odb_UniqueName(const std::string& name, size_t size, const std::function<bool(const std::string&)>& accept,
                    std::string* out)
{
    out->clear();
    // The suffix takes 4 characters and the terminating null 1, so 6 is the smallest size that
    // leaves one character of the name. It also keeps size - 5 from wrapping below zero.
    if (size < 6)
        return false;
    std::string base = name.substr(0, size - 1);
    if (accept(base))
        return *out = base, true;
    // With size 32, a name of 40 characters is cut to 31; the suffix then starts at 27 and ends at
    // 31 again. A short name keeps all its letters: "TOP" becomes "TOP_001".
    const size_t at = std::min(base.size(), size - 5);
    for (int n = 1; n <= kMaxSuffix; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%03d", n);
        std::string candidate = base.substr(0, at) + suffix;
        if (accept(candidate))
            return *out = candidate, true;
    }
    return false;
}

Layer* OdbLayerLinks::nextFreeLayer()
{
    LayerList* list = Layer_CurrentList(w_);
    if (!list)
        return nullptr;
    // The search resumes at the layer handed out last and tests it again, so that layer is passed
    // over only once it is linked, in a composite or otherwise no longer unused. Layers before the
    // cursor are not looked at again.
    for (Layer* l = cursor_ ? cursor_ : list->head; l; l = l->next) {
        if (!Uses(l) && Layer_IsUnused(w_, l))
            return cursor_ = l;
    }
    Layer* made = Layer_AppendNew(list);
    if (made)
        Layer_SetState(made, kLayerShown), cursor_ = made;
    return made;
}

OdbLayerLink* OdbLayerLinks::NewLayer(const std::string& name, int32_t type, int row)
{
    std::string unique;
    // The name is settled before a layer is taken, so a refused name leaves the design's layers
    // untouched.
    if (!Odb_UniqueName(name, kLayerNameSize, [this](const std::string& n) { return layerNameFree(w_, n); }, &unique)) {
        if (log_)
            log_->AddError(0, Odb_Message(kOdbMsgJob, 42, name.c_str()));
        return nullptr;
    }
    Layer* layer = nextFreeLayer();
    if (!layer)
        return nullptr;
    Layer_SetName(layer, unique.c_str());
    Layer_SetType(layer, type);
    Layer_SetState(layer, kLayerShown);
    auto link = std::make_unique<OdbLayerLink>();
    link->row = row;
    link->name = unique;
    link->base = link->current = layer;
    // The links are held by pointer, so an OdbLayerLink handed out earlier stays valid when the
    // vector grows.
    links_.push_back(std::move(link));
    return links_.back().get();
}

OdbLayerLink* OdbLayerLinks::ForRow(int row) const
{
    for (const auto& l : links_) {
        if (l->row == row)
            return l.get();
    }
    return nullptr;
}

void OdbLayerLinks::Reset(OdbLayerLink& link) const
{
    // Only current and polarity go back. In a link with a composite, base stays on the layer added
    // last, so the first layer has to be found through the composite.
    Composite* c = link.composite >= 0 ? Cmpst_Find(compositesOf(w_), link.composite) : nullptr;
    if (c && c->first) {
        link.current = c->first->layer;
        link.polarity = c->first->polarity == kCmpstClear ? -1 : 1;
    } else {
        link.current = link.base;
        link.polarity = 1;
    }
}

bool OdbLayerLinks::Uses(const Layer* layer) const
{
    for (const auto& l : links_) {
        if (l->base == layer || l->current == layer)
            return true;
        // base and current name at most two layers of a composite; the others, from earlier
        // polarity changes, are found only through its entries.
        Composite* c = l->composite >= 0 ? Cmpst_Find(compositesOf(w_), l->composite) : nullptr;
        if (c && Cmpst_IndexOfLayer(c, layer) >= 0)
            return true;
    }
    return false;
}

// The layer name of a composite's entry: the composite's name and "_<entry>", or "_COMPO_<k>"
// and the suffix when that is too long for a layer name.
std::string OdbLayerLinks::entryName(const OdbLayerLink& link, int entry) const
{
    std::string suffix = "_" + std::to_string(entry);
    if (link.name.size() + suffix.size() < kLayerNameSize)
        return link.name + suffix;
    // For composite 0 and entry 2 the first try is "_COMPO_1_2", then "_COMPO_2_2" and so on. The
    // loop ends at a free name or at one that has grown too long, which is cut to fit.
    for (int k = link.composite + 1;; ++k) {
        std::string n = "_COMPO_" + std::to_string(k) + suffix;
        if (n.size() >= kLayerNameSize || layerNameFree(w_, n))
            return n.substr(0, kLayerNameSize - 1);
    }
}

bool OdbLayerLinks::startComposite(OdbLayerLink& link)
{
    CompositeList* list = compositesOf(w_);
    const int32_t number = list ? Cmpst_FirstFreeNumber(list) : -1;
    Composite* c = number >= 0 ? Cmpst_GetOrCreate(list, number) : nullptr;
    // A link starts out dark, so its first layer enters as the dark entry 0, below everything
    // added later.
    if (!c || Cmpst_AppendEntry(c, link.base, kCmpstDark, 0) < 0)
        return false;
    std::snprintf(c->name, sizeof c->name, "%s", link.name.c_str());
    link.composite = number;
    link.entries = 1;
    // The composite takes over the link's name and the layer gets an entry name: "GND" becomes
    // "GND_0".
    Layer_SetName(link.base, entryName(link, 0).c_str());
    return true;
}

// Features dark, clear and dark again on a link "GND" end up on GND_0, GND_1 and GND_2. The third
// does not return to GND_0, because it has to lie above the clear layer.
Layer* OdbLayerLinks::LayerForPolarity(OdbLayerLink& link, bool negative)
{
    const int wanted = negative ? -1 : 1;
    if (!link.current)
        return nullptr;
    if (wanted == link.polarity)
        return link.current;
    if (link.composite < 0 && !startComposite(link))
        return nullptr;
    Composite* c = Cmpst_Find(compositesOf(w_), link.composite);
    Layer* layer = c ? nextFreeLayer() : nullptr;
    if (!layer)
        return nullptr;
    Layer_SetName(layer, entryName(link, link.entries).c_str());
    Layer_SetType(layer, link.base->type);
    Cmpst_AppendEntry(c, layer, wanted == -1 ? kCmpstClear : kCmpstDark, 0);
    ++link.entries;
    // Both move together, so further features of the same polarity return early with this layer.
    link.base = link.current = layer;
    link.polarity = wanted;
    return layer;
}
