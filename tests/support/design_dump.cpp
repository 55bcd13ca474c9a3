/*
 * Turns a workspace's design into text in two passes over the same lists. The first pass gives
 * items, nodes and nets a path name in maps keyed by address; the second writes the records to one
 * stream and looks a name up wherever a record points at another. The maps have to be full before
 * printing starts, because layers come early and their entries name items and nodes that are
 * printed much later. Two further functions work on finished dump text, one dropping lines and one
 * comparing two dumps, while device lists are printed without the maps.
 */
#include "support/design_dump.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "core/app_workspace.h"
#include "model/poly_params.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/steprpt.h"
#include "model/test_point.h"
#include "model/via.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"

namespace {

std::string defaultFontName(const FontRec* font) { return font ? "font" : "-"; }

// Shared by all dumps and kept until the next Dump_SetFontNamer. It is not null, since the setter
// replaces null with the default, so styleText calls it without a test.
DumpFontNamer g_fontNamer = defaultFontName;

// Six significant digits: 90.0 prints as "90" and 0.1 + 0.2 as "0.3", so rounding noise makes no
// difference between dumps, but neither does a real change past the sixth digit.
std::string num(double v)
{
    // The longest "%.6g" results, such as "-1.23457e+308", take 13 characters, so 32 leave ample
    // room.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// The order is xmin, ymax, xmax, ymin: a box from (0,0) to (30,40) prints as "(0,40,30,0)". Keep
// this in mind when reading a diff, as the two y values look swapped.
std::string boxText(const Box& b)
{
    std::ostringstream o;
    o << "(" << b.xmin << "," << b.ymax << "," << b.xmax << "," << b.ymin << ")";
    return o.str();
}

// Names a layer by number alone, so layers of the main and the alternate list with equal numbers
// look the same here; layers() puts the list's name in front of its own lines.
std::string layerText(const Layer* layer) { return layer ? "L" + std::to_string(layer->number) : "L-"; }

// Prints the values and not the address, so two texts with equal styles read the same. The text
// has to start with "style{", because Dump_DesignWithoutStyleTable finds the table's lines by it.
std::string styleText(const TextStyle* s)
{
    if (!s)
        return "style=-";
    std::ostringstream o;
    o << "style{font=" << g_fontNamer(s->font) << " h=" << s->height << " cs=" << s->charSpacing
      << " ls=" << s->lineSpacing << " tab=" << s->tabWidth << " rot=" << num(s->rotation) << " slant=" << num(s->slant)
      << " xs=" << num(s->xScale) << " just=" << s->justification << " flags=" << int(s->flags) << "}";
    return o.str();
}

// The state of one dump. The maps hold plain addresses, so they are good only as long as the
// design is not changed; Dump_Design fills a new Dumper on each call. It is initialised as an
// aggregate, so the order of the fields matters there.
struct Dumper {
    Workspace* w;
    std::map<const Item*, std::string> items;
    std::map<const NetNode*, std::string> nodes;
    std::map<const Net*, std::string> nets;
    std::ostringstream out;

    // "-" means no net and "?" a net that is not in the design's list. The pointer is only
    // compared, not followed, so a link to a net that is gone still prints as "?".
    std::string netName(const Net* net) const
    {
        if (!net)
            return "-";
        auto it = nets.find(net);
        return it == nets.end() ? "?" : it->second;
    }

    // Has no "-" for null as netName has: a null item is not a key of the map and comes out as
    // "?".
    std::string itemName(const Item* item) const
    {
        auto it = items.find(item);
        return it == items.end() ? "?" : it->second;
    }

    std::string nodeName(const NetNode* node) const
    {
        auto it = nodes.find(node);
        return it == nodes.end() ? "?" : it->second;
    }

    // Names the items by position and goes down into polygons, giving names such as
    // "items[3].voids[0]". The paths must be built just as itemLine and itemList build them, or a
    // reference would name a line that is not in the dump.
    void indexItems(const SList* list, const std::string& path)
    {
        int i = 0;
        for (const Item* item = Item_First(list); item; item = item->next, ++i) {
            std::string p = path + "[" + std::to_string(i) + "]";
            items[item] = p;
            if (Item_GetKind(item) != kItemPolygon)
                continue;
            indexItems(item->poly.voids, p + ".voids");
            indexItems(item->poly.fills, p + ".fills");
            indexNodes(item->poly.nodes, p + ".nodes");
        }
    }

    // Accepts a null list, which adds nothing.
    void indexNodes(const SList* list, const std::string& path)
    {
        int i = 0;
        for (const NetNode* n = list ? static_cast<NetNode*>(list->head) : nullptr; n; n = n->next, ++i)
            nodes[n] = path + "[" + std::to_string(i) + "]";
    }

    // Uses the same prefixes as net(), comp() and part(), so a change to one needs the same change
    // in the other. Contents of symbols and of the edited part are given no name, so a layer entry
    // that leads to one of them would print "?".
    void indexAll(const DesignData* d)
    {
        indexItems(d->items, "items");
        indexNodes(d->freeNodes, "nodes");
        int k = 0;
        for (const Net* n = d->nets.head; n; n = n->next, ++k) {
            // The position is part of the name, for instance "net0:GND", so two nets of the same
            // name stay apart.
            std::string name = "net" + std::to_string(k) + ":" + n->name;
            nets[n] = name;
            indexItems(n->objects, name + ".objects");
            indexNodes(n->nodes, name + ".nodes");
        }
        int c = 0;
        for (const PlacedComp* comp = d->comps.head; comp; comp = comp->next, ++c) {
            std::string name = "comp" + std::to_string(c);
            indexItems(comp->items, name + ".items");
            indexItems(comp->refdesTexts, name + ".refdes");
            indexItems(comp->devnameTexts, name + ".devname");
            indexNodes(comp->nodes, name + ".nodes");
        }
        for (int lib = 0; lib < kDsnLibraries; ++lib) {
            for (const PartDef* p = d->partLibs[lib] ? d->partLibs[lib]->first : nullptr; p; p = p->next) {
                std::string name = "part" + std::to_string(lib) + ":" + p->name;
                indexItems(p->graphics, name + ".graphics");
                indexItems(p->refdesTexts, name + ".refdes");
                indexItems(p->devnameTexts, name + ".devname");
                indexNodes(p->pads, name + ".pads");
            }
        }
    }

    // Checks that the item's link and the layer's reference entry agree, then names the net that
    // the entry gives as owner.
    std::string refCheck(const Item* item) const
    {
        if (!item->refLink)
            return "ref=-";
        // refLink points at the entry before the item's own, so the own entry is one step further
        // on. If the chain is relinked without updating refLink, the entry found here belongs to
        // another item or is missing, and the result is "ref=bad".
        const ItemRef* entry = item->refLink->next;
        if (!entry || entry->item != item)
            return "ref=bad";
        return "ref=ok owner=" + netName(entry->owner);
    }

    // Writes the stored count and then the points found by walking, so a count that has come apart
    // from the chain can be seen. A missing list gives n=-1, an empty one n=0.
    void vertices(const SList* list)
    {
        out << " n=" << (list ? list->count : -1) << " [";
        for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
            out << "(" << v->x << "," << v->y;
            // The flag is printed only when set: a plain point reads "(10000,0)", one with flag 1
            // "(10000,0,f1)".
            if (v->flag)
                out << ",f" << int(v->flag);
            out << ")";
        }
        out << "]";
    }

    // Writes the fields common to all kinds, then leaves the shape to tail(). A kind that is not
    // in the table prints as "?" and gets no shape.
    void itemLine(const Item* item, const std::string& path)
    {
        static const std::map<int, const char*> kinds = {{kItemLine, "LINE"}, {kItemRect, "RECT"},
                                                         {kItemCircle, "CIRC"}, {kItemArc, "ARC"},
                                                         {kItemText, "TEXT"}, {kItemPolygon, "POLYGON"}};
        auto kind = kinds.find(Item_GetKind(item));
        out << path << " " << (kind == kinds.end() ? "?" : kind->second) << " ap=" << item->aperture << " "
            << layerText(item->layer) << " fill=" << int(item->fill) << " span=" << int(item->spanMode) << "/"
            << item->spanType << " w=" << item->width << " box=" << boxText(item->box) << " id=" << item->id
            << " tag=" << item->tag << (Item_IsMarked(item) ? " marked" : "")
            << (item->function != kItemConductor ? " nonconductor" : "") << " " << refCheck(item);
        tail(item, path);
        out << "\n";
        // The polygon's own line has ended by now, so its voids, fills and nodes each get lines of
        // their own. Through itemList this calls itself again for polygons inside polygons.
        if (Item_GetKind(item) == kItemPolygon) {
            itemList(item->poly.voids, path + ".voids");
            itemList(item->poly.fills, path + ".fills");
            nodeList(item->poly.nodes, path + ".nodes", nullptr, false);
        }
    }

    // Adds the geometry to the line that itemLine has begun and leaves the line end to it. The
    // case has to match the item's kind, as each reads that kind's own members.
    void tail(const Item* item, const std::string&)
    {
        switch (Item_GetKind(item)) {
        case kItemLine:
            vertices(item->line.vertices);
            break;
        case kItemRect:
            out << " rect=" << boxText(item->rect.rect);
            break;
        case kItemCircle:
            out << " c=(" << item->circle.cx << "," << item->circle.cy << ") r=" << item->circle.radius;
            break;
        case kItemArc:
            out << " c=(" << item->arc.cx << "," << item->arc.cy << ") r=" << item->arc.radius << " s=(" << item->arc.sx
                << "," << item->arc.sy << ") e=(" << item->arc.ex << "," << item->arc.ey << ")";
            break;
        case kItemText:
            out << " \"" << (item->text.string ? item->text.string : "") << "\" var=" << item->text.attrRef << " s=("
                << item->text.sx << "," << item->text.sy << ") e=(" << item->text.ex << "," << item->text.ey << ") "
                << styleText(item->text.style);
            break;
        case kItemPolygon:
            out << " type=" << item->poly.polyType << " option=" << item->poly.option << " flags=" << item->poly.flags;
            if (item->poly.params) {
                out << " params=";
                // Goes through the parameters by their number and lets PolyParams_StoredWord find
                // the word. The fixture writes i * 3 through the same mapping, so its filled
                // polygon prints "params=0,3,6," and so on.
                for (int i = 0; i < kPolyFillParamCount; ++i)
                    out << item->poly.params->word[PolyParams_StoredWord(i)] << ",";
            }
            vertices(item->poly.outline);
            break;
        default:
            break;
        }
    }

    // A missing list prints "list=-" and an empty one "count=0", so an undo that leaves an empty
    // list where there was none shows in a diff. The count is the stored one; the numbered lines
    // come from the walk.
    void itemList(const SList* list, const std::string& path)
    {
        if (!list) {
            out << path << " list=-\n";
            return;
        }
        out << path << " count=" << list->count << "\n";
        int i = 0;
        for (const Item* item = Item_First(list); item; item = item->next, ++i)
            itemLine(item, path + "[" + std::to_string(i) + "]");
    }

    // With checkNet set, net is the net that each node must point at, and null then means that it
    // must have none: a free node linked to GND prints "net=net0:GND(bad)". Without checkNet the
    // link is printed but not judged.
    void nodeList(const SList* list, const std::string& path, const Net* net, bool checkNet)
    {
        if (!list) {
            out << path << " list=-\n";
            return;
        }
        out << path << " count=" << list->count << "\n";
        int i = 0;
        for (const NetNode* n = static_cast<NetNode*>(list->head); n; n = n->next, ++i) {
            out << path << "[" << i << "] (" << n->x << "," << n->y << ") ap=" << n->aperture << " id=" << n->id << " "
                << layerText(n->layer) << " flags=" << int(n->flags) << " image=" << int(n->image)
                << " del=" << int(n->deleted) << " span=" << int(n->spanKind) << "/" << n->spanType;
            // A node's link leads straight to its own entry, unlike an item's, which goes through
            // the entry before it.
            out << " ref=" << (!n->nodeRef ? "-" : n->nodeRef->node == n ? "ok" : "bad");
            out << " net=" << netName(n->net) << (checkNet && n->net != net ? "(bad)" : "") << "\n";
        }
    }

    // The net is checked on each via, so the caller passes null for the free vias, which must have
    // no net. A via without a padstack prints pstk=-1.
    void viaList(const SList* list, const std::string& path, const Net* net)
    {
        if (!list) {
            out << path << " list=-\n";
            return;
        }
        out << path << " count=" << list->count << "\n";
        int i = 0;
        for (const Via* v = Via_First(list); v; v = v->next, ++i)
            out << path << "[" << i << "] (" << v->x << "," << v->y << ") id=" << v->id << " flags=" << int(v->flags)
                << " step=" << int(v->stepIndex) << " pstk=" << (v->padstack ? v->padstack->index : -1)
                << " net=" << netName(v->net) << (v->net != net ? "(bad)" : "") << "\n";
    }

    // Keeps the order of the list, so an attribute put back in another place counts as a
    // difference. A missing string prints "(null)" and so differs from an empty one.
    void attrs(const AttrList* list, const std::string& path)
    {
        if (!list) {
            out << path << ".attrs list=-\n";
            return;
        }
        for (const AttrEntry* e = list->first; e; e = e->next)
            out << path << ".attr " << (e->category ? e->category : "(null)") << "`" << (e->key ? e->key : "(null)")
                << "=" << (e->value ? e->value : "(null)") << "\n";
    }

    void pinList(const PinList* list, const std::string& path)
    {
        if (!list) {
            out << path << " list=-\n";
            return;
        }
        out << path << " count=" << list->count << "\n";
        int i = 0;
        for (const Pin* p = list->first; p; p = p->next, ++i) {
            out << path << "[" << i << "] \"" << p->name << "\" (" << p->x << "," << p->y << ") kind=" << int(p->kind)
                << " side=" << int(p->side) << " ap=" << p->aperture << " pstk=" << (p->padstack ? p->padstack->index : -1)
                << " pidx=" << p->padstackIndex << " id=" << p->id << " flags=" << int(p->flags)
                << " net=" << netName(p->net);
            // Half of the check on pins: the pin names a net, so that net must hold an entry for
            // the pin. The other half, from the entry back to the pin, is in net().
            if (p->net)
                out << (Net_FindPinEntry(p->net, p) ? "(ok)" : "(no entry)");
            out << "\n";
        }
    }

    // All points go on one line, so a change to one of them makes the whole line differ.
    void testPoints(const SList* list, const std::string& path)
    {
        if (!list) {
            out << path << " list=-\n";
            return;
        }
        out << path << " count=" << list->count << " [";
        for (const TestPoint* t = Tp_First(list); t; t = t->next)
            out << "(" << t->x << "," << t->y << " id=" << t->id << " probe=" << t->probeId << "/" << t->probedSide
                << " side=" << t->side << " obj=" << t->objX << "," << t->objY << " ap=" << t->aperture
                << " code=" << t->objCode << " end=" << t->endPoint << ")";
        out << "]\n";
    }

    // Prints the net with all it owns. Nodes and vias get this net as the one expected, so a
    // member whose link leads elsewhere is marked "(bad)".
    void net(const Net* n)
    {
        std::string name = netName(n);
        out << name << " flags=" << int(n->flags) << "\n";
        itemList(n->objects, name + ".objects");
        nodeList(n->nodes, name + ".nodes", n, true);
        viaList(n->vias, name + ".vias", n);
        if (!n->pins) {
            out << name << ".pins list=-\n";
        } else {
            int i = 0;
            out << name << ".pins count=" << List_Count(n->pins) << "\n";
            // The entries are of a general list that holds the pin as an untyped pointer. An entry
            // is "ok" only if its pin points back at this net; one without a pin prints "?" and
            // "bad".
            for (const ListNode* e = n->pins->head; e; e = e->next, ++i) {
                const Pin* p = static_cast<const Pin*>(e->data);
                out << name << ".pins[" << i << "] \"" << (p ? p->name : "?") << "\""
                    << (p && p->net == n ? " ok" : " bad") << "\n";
            }
        }
        testPoints(n->testPoints, name + ".testpoints");
        attrs(n->attrs, name);
    }

    // The index must count as in indexAll, so that names such as "comp1.items[0]" in the layers'
    // entries match the lines printed here. The part is given by name, and its contents are
    // printed by part().
    void comp(const PlacedComp* c, int index)
    {
        std::string name = "comp" + std::to_string(index);
        out << name << " part=" << (c->part ? c->part->name : "-") << " (" << c->x << "," << c->y
            << ") rot=" << num(c->rotation) << " mirror=" << c->mirror << " defbox=" << boxText(c->defBox)
            << " mark=" << int(c->mark) << " step=" << int(c->stepRepeat)
            << " refdes=" << (c->refdes ? c->refdes : "-") << " devname=" << (c->devname ? c->devname : "-") << "\n";
        itemList(c->items, name + ".items");
        pinList(c->pins, name + ".pins");
        itemList(c->refdesTexts, name + ".refdes");
        itemList(c->devnameTexts, name + ".devname");
        nodeList(c->nodes, name + ".nodes", nullptr, false);
        attrs(c->attrs, name);
    }

    // Serves the library parts and the part being edited alike; the name tells them apart. Since
    // useCount is on the line, an undo that removes a component but leaves its part's count
    // unchanged shows here.
    void part(const PartDef* p, const std::string& name)
    {
        out << name << " type=" << int(p->type) << " anchor=(" << p->anchorX << "," << p->anchorY
            << ") box=" << boxText(p->box) << " uses=" << p->useCount << "\n";
        itemList(p->graphics, name + ".graphics");
        nodeList(p->pads, name + ".pads", nullptr, false);
        pinList(p->pins, name + ".pins");
        pinList(p->mechPins, name + ".mechpins");
        itemList(p->refdesTexts, name + ".refdes");
        itemList(p->devnameTexts, name + ".devname");
        attrs(p->attrs, name);
    }

    void symbol(const SymbolDef* sym, const std::string& name)
    {
        out << name << " \"" << (sym->name ? sym->name : "") << "\" anchor=(" << sym->anchorX << "," << sym->anchorY
            << ") outline=" << boxText(sym->outline) << " type=" << sym->type << "\n";
        itemList(sym->graphics, name + ".graphics");
        nodeList(sym->pads, name + ".pads", nullptr, false);
        int i = 0;
        // The symbol keeps its drill sequences as an untyped pointer to the first, hence the cast;
        // the rest follow through next.
        for (const auto* q = static_cast<const NcDrillSequence*>(sym->drillSeqFirst); q; q = q->next, ++i)
            out << name << ".drillseq[" << i << "] (" << q->x1 << "," << q->y1 << ")-(" << q->x2 << "," << q->y2
                << ")\n";
    }

    // Both layer lists come through here, with the word in which telling their lines apart.
    void layers(const LayerList* list, const char* which)
    {
        for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
            out << which << " " << layerText(l) << " \"" << l->name << "\" type=" << l->type << " ord=" << l->ordinal
                << " nc=" << l->ncKind << " state=" << int(l->state) << " sel=" << int(l->selected)
                << " out=" << int(l->output) << " shown=" << int(l->flashesShown) << "/" << int(l->drawsShown)
                << " mir=" << int(l->mirrored) << " neg=" << int(l->negative) << " col=" << l->colour << "/"
                << l->altColour << " pair=" << layerText(l->paired) << " work=" << l->workMark << " file=\""
                << l->fileName << "\"\n";
            int i = 0;
            // Entries are printed in the order of the chain, so one that returns at another place
            // after an undo shows as a difference even if the same items are linked.
            for (const ItemRef* e = Item_FirstRef(l->itemRefs); e; e = e->next, ++i)
                out << which << " " << layerText(l) << ".itemref[" << i << "] " << itemName(e->item)
                    << " owner=" << netName(e->owner) << "\n";
            i = 0;
            for (const NodeRef* e = l->nodeRefs ? l->nodeRefs->head : nullptr; e; e = e->next, ++i)
                out << which << " " << layerText(l) << ".noderef[" << i << "] " << nodeName(e->node) << "\n";
        }
    }

    void padstacks()
    {
        for (const Padstack* p = w->padstacksA ? w->padstacksA->first : nullptr; p; p = p->next) {
            // A padstack with no pad, name, tool, use, tool flag or attribute, and with the span
            // of all layers, prints nothing. Two dumps therefore agree whether or not such a blank
            // entry is in the table.
            bool blank = !p->firstPad && !p->name[0] && !p->tool1 && !p->tool2 && !p->used && !p->toolFlag &&
                         p->layerSpan == kPadstackAllLayers && !(p->attrs && p->attrs->first);
            if (blank)
                continue;
            std::string name = "pstk" + std::to_string(p->index);
            out << name << " \"" << p->name << "\" tools=" << p->tool1 << "/" << p->tool2 << " span=" << p->layerSpan
                << " toolno=" << p->toolNumber << "/" << int(p->toolFlag) << " used=" << int(p->used)
                << " nonplated=" << int(p->nonPlated) << " pads=";
            for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
                out << layerText(pad->layer) << ":" << pad->aperture << ",";
            out << "\n";
            attrs(p->attrs, name);
        }
    }

    void styles(const DesignData* d)
    {
        std::vector<std::string> lines;
        // The styles form a ring whose head lies in the design itself, so the walk ends on coming
        // back to the head, which is not printed. The null test covers a head with no link.
        for (const TextStyle* s = d->styles.next; s && s != &d->styles; s = s->next)
            lines.push_back(styleText(s));
        // Sorting makes the result independent of the order in which styles were interned. Equal
        // lines are kept, so a style interned twice would show.
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines)
            out << line << "\n";
    }

    void stepRepeat()
    {
        for (int index = 0; index < kStepRptIndexes; ++index) {
            if (!StepRpt_IsUsed(w, index))
                continue;
            out << "steprpt[" << index << "]";
            int32_t dx = 0, dy = 0;
            // Passing null asks for the first offset, and passing the last one returned asks for
            // the next. dx and dy are filled by each call, so they have to be printed before the
            // following one.
            for (const StepRptOffset* o = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); o;
                 o = StepRpt_NextOffset(w, index, &dx, &dy, o))
                out << " (" << dx << "," << dy << ")";
            out << "\n";
        }
    }

    // Fixes the order of the sections, which Dump_Diff needs to line up two dumps. The id counters
    // come first, so an undo that restores the records but not the counters still differs, in that
    // one line.
    void design(const DesignData* d)
    {
        out << "design ids=" << d->itemIds << "/" << d->nodeIds << "/" << d->pinIds << "/" << d->viaIds
            << " origin=(" << d->originX << "," << d->originY << ")\n";
        if (d->border) {
            out << "border";
            vertices(d->border);
            out << "\n";
        }
        layers(w->mainLayers, "main");
        layers(w->altLayers, "alt");
        padstacks();
        styles(d);
        for (const TextVar* v = d->textVars.head; v; v = v->next)
            out << "textvar " << v->name << "=" << (v->value ? v->value : "(none)") << "\n";
        attrs(d->boardAttrs, "board");
        itemList(d->items, "items");
        // Null together with the check means that free nodes must not point at any net.
        nodeList(d->freeNodes, "nodes", nullptr, true);
        viaList(d->freeVias, "vias", nullptr);
        for (const Net* n = d->nets.head; n; n = n->next)
            net(n);
        int c = 0;
        // The loop's variable hides the method of the same name, so the call needs this->.
        for (const PlacedComp* comp = d->comps.head; comp; comp = comp->next)
            this->comp(comp, c++);
        for (int lib = 0; lib < kDsnLibraries; ++lib)
            for (const PartDef* p = d->partLibs[lib] ? d->partLibs[lib]->first : nullptr; p; p = p->next)
                part(p, "part" + std::to_string(lib) + ":" + p->name);
        part(d->editPart, "FpEd");
        for (int lib = 0; lib < kDsnLibraries; ++lib) {
            int i = 0;
            for (const SymbolDef* sym = d->symbolLibs[lib] ? d->symbolLibs[lib]->first : nullptr; sym; sym = sym->next)
                symbol(sym, "symbol" + std::to_string(lib) + "[" + std::to_string(i++) + "]");
        }
        if (d->editSymbol)
            symbol(d->editSymbol, "SymbEd");
        stepRepeat();
    }
};

} // namespace

// Null brings back the default namer.
void Dump_SetFontNamer(DumpFontNamer namer) { g_fontNamer = namer ? namer : defaultFontName; }

// Returns the text by value, so a test can keep it while it changes or destroys the workspace. A
// workspace without design data gives one fixed line and not an empty text.
std::string Dump_Design(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    if (!d)
        return "no design\n";
    Dumper dumper{w, {}, {}, {}, {}};
    dumper.indexAll(d);
    dumper.design(d);
    return dumper.out.str();
}

std::string Dump_DesignWithoutStyleTable(Workspace* w)
{
    std::string all = Dump_Design(w), out;
    // Copies line by line, each with its line end. A last line without one runs to the end of the
    // text, so nothing is lost there.
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        end = end == std::string::npos ? all.size() : end + 1;
        // Compares only at the start of a line. A text item's line holds the same "style{" further
        // in and is kept.
        if (all.compare(at, 6, "style{") != 0)
            out.append(all, at, end - at);
        at = end;
    }
    return out;
}

// Equal texts give an empty result, so a test can check for that and print the rest as its
// message. Lines common to both are left out.
std::string Dump_Diff(const std::string& before, const std::string& after)
{
    auto split = [](const std::string& text) {
        std::vector<std::string> lines;
        // getline gives no extra line after a final line end, so texts that differ only in having
        // one compare as equal.
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    std::vector<std::string> a = split(before), b = split(after);
    // Longest common subsequence table, small enough for the test designs.
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    // Filled from the end: lcs[i][j] is the number of lines that a from i on and b from j on have
    // in common, and the spare last row and column stay 0 as the base. Testing before the
    // decrement keeps the unsigned counters from wrapping.
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::ostringstream out;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            // On a tie the added line goes first. For "x" against "y" both neighbours hold 0, so
            // "+ y" is written, and then, with b used up, "- x".
            ++j;
        } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
            out << "+ " << b[j++] << "\n";
        } else {
            out << "- " << a[i++] << "\n";
        }
    }
    return out.str();
}

// A null list gives an empty text. Missing texts and values print as "-", so each device keeps the
// same number of fields before its pins.
std::string Dump_Devices(const DeviceList* list)
{
    std::string out;
    for (const Device* d = list ? list->first : nullptr; d; d = d->next) {
        for (const char* t : d->texts)
            out += std::string(t ? t : "-") + "|";
        for (const DevicePin* p = d->pinFirst; p; p = p->next)
            for (const char* t : p->texts)
                out += std::string(" p:") + (t ? t : "-");
        for (const AttrEntry* a = d->attrs ? d->attrs->first : nullptr; a; a = a->next)
            out += std::string(" a:") + a->category + "`" + a->key + "=" + (a->value ? a->value : "-");
        out += "\n";
    }
    return out;
}
