// The copy rule of the CAM documents: which drawn objects of a walked layer a document's mask
// takes onto its doc layer, and the assembly filter that leaves components out.
#include <cstring>
#include <string>
#include <vector>

#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "translators/voltrace/vtr_camdoc.h"
#include "translators/voltrace/vtr_import.h"
#include "walk/walk_obj.h"

namespace {

// Decides whether one object met on a layer walk goes onto a document's layer, and copies it there
// if so. Vtr_CopyDocObject turns the walker's current hit into an Object, admitted puts it through
// the component, layer, text and shape tests that apply to it, and copyOnto adds the copy to the
// design's items. After those tests the object's kind, or its copper mark, must still fit the
// mask. Nothing is kept between calls; a substitute text found by the text test is passed by
// pointer on to the copy step.
constexpr int kLineKinds = kItemLine | kItemRect | kItemCircle | kItemArc;

bool has(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// The comma-separated fields of a text.
std::vector<std::string> fields(const std::string& text)
{
    // Starting with one empty field lets callers read f[0] even for an empty text. "A,,B" gives
    // "A", "" and "B"; blanks are not trimmed.
    std::vector<std::string> out(1);
    for (char c : text)
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The component's ASSEMBLY_OPTIONS value for the document's option: -1 when the option leaves the
// component out, 1 otherwise (a substitute handed out when it names one).
int assemblyOption(const VtrCamDoc& doc, const PlacedComp* comp, std::string* substitute)
{
    const AttrList* attrs = Comp_GetAttributes(comp);
    for (const AttrEntry* a = attrs ? attrs->first : nullptr; a; a = a->next) {
        if ((a->category && *a->category) || !a->key || std::strcmp(a->key, "ASSEMBLY_OPTIONS") != 0)
            continue;
        const std::vector<std::string> f = fields(a->value ? a->value : "");
        // The first attribute with this key and no category settles the answer. For option "V1",
        // the value "V1,U" gives -1, "V1,S:R22K" gives 1 and hands out "R22K", and "V2,U" gives 1
        // because its first field does not match.
        if (!startsWith(f[0], doc.assemblyOption) || f.size() < 2)
            return 1;
        if (startsWith(f[1], "U"))
            return -1;
        const size_t colon = f[1].find(':');
        if (startsWith(f[1], "S") && colon != std::string::npos && substitute)
            *substitute = f[1].substr(colon + 1);
        return 1;
    }
    return 1;
}

bool prefixSuppressed(const VtrCamDoc& doc, const PlacedComp* comp)
{
    // The designator is cut at its first digit and compared whole: "RN3" becomes "RN", which a
    // listed "R" does not suppress.
    std::string ref = comp->refdes ? comp->refdes : "";
    const size_t digit = ref.find_first_of("0123456789");
    if (digit != std::string::npos)
        ref.resize(digit);
    for (const std::string& prefix : fields(doc.prefixes))
        if (prefix == ref)
            return true;
    return false;
}

// One walked object reduced to what the tests ask. nameText is set only when comp is not null, so
// a test that has seen nameText may use comp.
struct Object {
    const Item* item;
    const PlacedComp* comp;
    int kind;
    bool marked;
    bool net;
    bool nameText; // the component's reference designator or device name
};

// A wide first choice, the union over all mask bits. The outline bit lets in lines and texts here,
// and keepLayerObject narrows them again.
int acceptedKinds(uint32_t m)
{
    int kinds = 0;
    if (has(m, kVtrDocRefdes) || has(m, kVtrDocPartTypes) || has(m, kVtrDocText))
        kinds |= kItemText;
    if (has(m, kVtrDocLines))
        kinds |= kLineKinds;
    if (has(m, kVtrDocOutline))
        kinds |= kLineKinds | kItemText;
    if (has(m, kVtrDocRoutes))
        kinds |= kItemLine | kItemArc;
    if (has(m, kVtrDocCopper) || has(m, kVtrDocPads))
        kinds |= kLineKinds | kItemPolygon;
    return kinds;
}

// Marked copper under the copper bit passes both the side and the layer test; other graphics need
// the outline of the component's own side.
bool keepComponentObject(const VtrDocCopy& c, const Object& o)
{
    const bool mirrored = Comp_GetMirror(o.comp) != 0;
    const bool copper = has(c.mask, kVtrDocCopper) && o.marked;
    const bool side = (c.doc->topOutline && !mirrored) || (c.doc->bottomOutline && mirrored) || copper;
    const bool where = Vtr_IsOutlineLayer(*c.doc, c.reference) || Vtr_IsCatchAllLayer(c.walked) || copper;
    // A filter result of 0 still keeps the graphics, since prefix suppression takes away just the
    // name texts (keepText asks for 1); -1 drops both.
    return side && where && Vtr_AssemblyFilter(*c.doc, o.comp, nullptr) >= 0;
}

bool keepLayerObject(const VtrDocCopy& c, const Object& o)
{
    const uint32_t m = c.mask;
    if (c.walked != c.reference)
        return false;
    if (has(m, kVtrDocOutline)) {
        if ((o.kind & kLineKinds) && !o.marked && !o.net && !has(m, kVtrDocLines))
            return false;
        if (o.kind == kItemText && !has(m, kVtrDocText))
            return false;
    }
    if (o.kind != kItemLine && o.kind != kItemArc)
        return true;
    // Without the routes bit, a marked line needs the copper bit, and an unmarked one needs the
    // lines bit and no net.
    if (!has(m, kVtrDocRoutes))
        return o.marked ? has(m, kVtrDocCopper) : has(m, kVtrDocLines) && !o.net;
    return o.net || has(m, kVtrDocLines) || has(m, kVtrDocCopper);
}

bool keepText(const VtrDocCopy& c, const Object& o, std::string* substitute)
{
    const uint32_t m = c.mask;
    if (!has(m, kVtrDocRefdes) && !has(m, kVtrDocPartTypes))
        return !o.nameText;
    // Once a name bit is set, texts other than names need the text bit of their own.
    if (!has(m, kVtrDocText) && !o.nameText)
        return false;
    return !o.nameText || Vtr_AssemblyFilter(*c.doc, o.comp, substitute) == 1;
}

bool keepShape(const VtrDocCopy& c, const Object& o)
{
    const uint32_t m = c.mask;
    const bool pads = has(m, kVtrDocPads), copper = has(m, kVtrDocCopper);
    // With pads but no copper, marked items outside components stay out, and so do unmarked
    // polygons of a net unless routes are drawn too.
    if (pads && !copper) {
        if (o.marked && !o.comp)
            return false;
        if ((o.kind & kLineKinds) && !o.marked && !o.net && !has(m, kVtrDocLines))
            return false;
        if (!has(m, kVtrDocRoutes) && o.kind == kItemPolygon && !o.marked && o.net)
            return false;
    }
    // Copper without lines takes unmarked shapes only if they have a net, and with pads also set
    // only if routes are drawn.
    if (copper && !has(m, kVtrDocLines) && !o.marked) {
        if (o.net && pads && !has(m, kVtrDocRoutes))
            return false;
        if (!o.net)
            return false;
    }
    return true;
}

bool admitted(const VtrDocCopy& c, const Object& o, std::string* substitute)
{
    // Name texts skip the component test, so they do not depend on the outline flags; keepText
    // decides on them.
    if (o.comp && !o.nameText && !keepComponentObject(c, o))
        return false;
    if (!o.comp && !keepLayerObject(c, o))
        return false;
    if (o.kind == kItemText ? !keepText(c, o, substitute)
                            : (has(c.mask, kVtrDocCopper) || has(c.mask, kVtrDocPads)) && !keepShape(c, o))
        return false;
    // Marked items may pass although their kind is not accepted, through the copper bit or, inside
    // a component, the pads bit.
    return (acceptedKinds(c.mask) & o.kind) || (has(c.mask, kVtrDocCopper) && o.marked) ||
           (has(c.mask, kVtrDocPads) && o.marked && o.comp);
}

void copyOnto(Workspace* w, const Object& o, Layer* target, const std::string& substitute)
{
    DrawAttr attr {};
    Item_GetDrawAttr(o.item, &attr);
    attr.layer = target;
    Item* copy = Item_CopyTransformed(w, o.item, o.comp, Dsn_Items(w), &attr, 0, 0, 1);
    if (!copy)
        return;
    // A polygon's nodes have layers of their own, which must follow the copy to the target.
    if (o.kind == kItemPolygon)
        Node_SetLayerList(Item_GetPolyNodes(copy), target);
    // Only the text equal to the device name is replaced; a reference designator keeps its wording
    // even when a substitute was found.
    if (o.kind == kItemText && !substitute.empty() && o.comp && o.comp->devname &&
        std::strcmp(Item_TextGetRaw(o.item), o.comp->devname) == 0)
        Item_TextSetString(copy, substitute.c_str());
}

} // namespace

int Vtr_IsCatchAllLayer(const Layer* layer)
{
    return layer && (std::strcmp(layer->name, "BrevikZeroLyr") == 0 || std::strcmp(layer->name, "BrevikZeroBack") == 0);
}

int Vtr_AssemblyFilter(const VtrCamDoc& doc, const PlacedComp* comp, std::string* substitute)
{
    if (!comp)
        return 1;
    if (!doc.assemblyOption.empty() && doc.plotType == "Assembly") {
        // A component that passes the option goes on to the prefix test, so it can still end as 0.
        const int option = assemblyOption(doc, comp, substitute);
        if (option != 1)
            return option;
    }
    const int result = doc.prefixes.empty() || !prefixSuppressed(doc, comp) ? 1 : 0;
    // For a paste mask a suppressed prefix counts as -1, which removes the component's graphics
    // along with its names.
    return result == 0 && doc.plotType == "Paste_Mask" ? -1 : result;
}

int Vtr_CopyDocObject(VtrImport* imp, const VtrDocCopy& c, const ObjWalk* walker, const ObjHit& hit)
{
    const Item* item = Walk_ObjGetCurrent(walker);
    if (!item || !c.target)
        return 0;
    Object o {item, Walk_ObjGetComp(walker), hit.kind, (item->kind & kItemMark) != 0,
              Walk_ObjGetNet(walker) != nullptr, false};
    if (o.comp && o.kind == kItemText) {
        const char* text = Item_TextGetRaw(item);
        o.nameText = (o.comp->refdes && std::strcmp(text, o.comp->refdes) == 0) ||
                     (o.comp->devname && std::strcmp(text, o.comp->devname) == 0);
    }
    std::string substitute;
    if (!admitted(c, o, &substitute))
        return 0;
    copyOnto(imp->w, o, c.target, substitute);
    return 1;
}
