// The Zarnoc ASCII import's pattern variants: a component placed with another pattern than its
// definition attaches takes that pattern's pads as a part of its own, one for each pair of the
// component's part and the pattern.
#include <string>
#include <vector>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/zarnoc/zasc_import.h"

namespace {

constexpr size_t kNameLength = kPartNameSize - 1;

// "<part>/<pattern>", or the part's name cut short, "/" and the first number that names no part.
std::string variantName(const PartLib* lib, const std::string& part, const std::string& pattern)
{
    const std::string whole = part + "/" + pattern;
    if (whole.size() <= kNameLength && !Part_Find(lib, whole.c_str()))
        return whole;
    for (int n = 0;; ++n) {
        const std::string tail = "/" + std::to_string(n);
        const std::string name = part.substr(0, kNameLength - tail.size()) + tail;
        if (!Part_Find(lib, name.c_str()))
            return name;
    }
}

// A copy of the pattern whose pads take the names of the definition's pins of the same pad number.
PartDef* makeVariant(ZascImport* z, const ZascPattern& def, const ZascPattern* pattern)
{
    DesignData* d = Dsn_Of(z->w);
    PartLib* lib = d ? d->partLibs[0] : nullptr;
    if (!lib)
        return nullptr;
    const std::string name = variantName(lib, def.part->name, pattern->part->name);
    PartDef* v = Part_Add(lib, name.c_str());
    if (!v)
        return nullptr;
    Part_Copy(z->w, pattern->part, v);
    Part_SetName(v, name.c_str());
    // Still the definition's device: an export must not take it for another device of its name.
    if (Cadx_MarkPartVariant(v, def.part))
        return nullptr;
    std::vector<std::pair<Pin*, std::string>> renames;
    size_t i = 0;
    for (const Pin* pin = Part_Pins(def.part)->first; pin && i < def.padNumbers.size(); pin = pin->next, ++i)
        for (Pin* pad = Part_Pins(v)->first; pad; pad = pad->next)
            if (def.padNumbers[i] == pad->name)
                renames.emplace_back(pad, pin->name);
    for (const auto& [pad, text] : renames)
        Pin_SetName(pad, text.c_str());
    z->variants.push_back({def.part, pattern->part, v});
    return v;
}

PartDef* variantOf(ZascImport* z, const ZascPattern& def, const ZascPattern* pattern)
{
    for (const ZascVariant& v : z->variants)
        if (v.part == def.part && v.pattern == pattern->part)
            return v.variant;
    return makeVariant(z, def, pattern);
}

} // namespace

int Zasc_SwitchPattern(ZascImport* z, PlacedComp* c, const ZascPattern* pattern)
{
    const auto found = z->compDefOf.find(c);
    if (found == z->compDefOf.end())
        return 0;
    const ZascPattern& def = *found->second;
    const ZascPattern* attached = Zasc_FindPattern(z->patterns, def.pattern.c_str());
    if (!pattern || pattern == attached || c->part != def.part)
        return 0;
    PartDef* v = variantOf(z, def, pattern);
    if (!v)
        return 1;
    // The pins stay (the nets hold them): each takes the pad and place of the variant's pin of
    // its name.
    for (Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next)
        for (const Pin* pad = Part_Pins(v)->first; pad; pad = pad->next)
            if (std::string(pad->name) == pin->name) {
                pin->x = pad->x;
                pin->y = pad->y;
                pin->kind = pad->kind;
                pin->side = pad->side;
                pin->aperture = pad->aperture;
                pin->padstack = pad->padstack;
                break;
            }
    Item_DeleteAll(z->w, Comp_GetItems(c), 0);
    Item_CopyList(z->w, Part_Graphic(v), Comp_GetItems(c));
    Item_DeleteAll(z->w, Comp_GetRefdesTexts(c), 0);
    Item_CopyList(z->w, Part_RefdesItems(v), Comp_GetRefdesTexts(c));
    --c->part->useCount;
    c->part = v;
    ++v->useCount;
    c->defBox = Part_GetBox(v);
    found->second = nullptr;
    z->compDefOf.erase(found);
    return 0;
}
