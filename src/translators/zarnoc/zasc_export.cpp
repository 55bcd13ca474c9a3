// The Zarnoc ASCII export: the entry and driver, the header, the layer map, the netlist and the
// board with its placed patterns, free pads and vias.
#include "translators/cadcore/cadx_export_file.h"
#include "translators/zarnoc/zasc_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <cctype>
#include <new>
#include <set>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "platform/os/os_replace.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/zarnoc/zasc_keywords.h"
#include "translators/zrn_pads.h"
#include "walk/ext_design.h"

// Turns the workspace's design into one ASCII file, with writeAll as the driver and a ZascOut
// carrying the state between the steps. prepare settles unit, offset and layer numbers first,
// since the later sections read them from that state. Free pads and vias go to one scratch stream
// and the parts, netlist and board to another, because they name styles whose definitions must
// stand earlier in the file; the styles are written next and the scratch text is copied in behind
// them. Sections are written through ZascOut_Put to whatever stream e->f points at, and the sticky
// failed flag turns later writes into no-ops.
static_assert(kZascPadShapeType == kZoPadshapetype && kZascViaShapeType == kZoViashapetype);
// The two sets of constants have to agree value for value; a change on one side only stops the
// build here.
static_assert(kZascThrm4 == kZvThrm4 && kZascThrm4At0 == kZvThrm445);

namespace {

constexpr int kModule = 615;
constexpr int kModuleZarnoc = 222; // the Zarnoc texts: the notice while the file is written
constexpr int kWriteFailed = 1;

// NC layers get no entry in the layer map, so no LAYERDEF or LAYERCONTENTS is written for them,
// and freeItems passes over the nodes on them.
bool ncLayer(const Layer* l) { return l->type == 13 || l->type == kLayerTypeNc; }

int typeWordOf(int32_t type)
{
    // Types 0 and 3 are the ones mapLayers takes as Top and Bottom; 1 and 14 are inner copper that
    // is not a plane.
    if (type == 0 || type == 1 || type == 3 || type == 14)
        return kZvSignal;
    return type == kLayerTypePlane ? kZvPlane : kZvNonsignal;
}

// Appends one entry to the map. The order of the calls matters twice: LAYERDEF and LAYERCONTENTS
// follow the order of e->layers, and a layer that is already entered is what the later passes of
// mapLayers skip.
void addLayer(ZascOut* e, const std::string& name, int32_t number, const Layer* layer, int typeWord)
{
    // Names of up to 10 characters stay whole, longer ones keep their first 9: "InnerSignal1"
    // becomes "InnerSign".
    std::string text = name.size() > 10 ? name.substr(0, 9) : name;
    // Cutting can make two names equal, so a name already in the map gives way to the default name
    // for the layer's number. An entry without a design layer has no number to take it from and
    // keeps its text.
    for (const ZascOutLayer& l : e->layers)
        if (l.name == text && layer)
            text = Layer_DefaultName(layer->number).text;
    e->layers.push_back({text, number, layer, typeWord});
}

// The inner members of the blind-and-buried layer sets from 12 in stack order: the set with the
// top layer first, the one with the bottom layer last.
void mapSetMembers(ZascOut* e, const Layer* top, const Layer* bottom, int32_t* next)
{
    const LayerSetHead* sets = LSet_DesignList(e->w);
    std::vector<const LayerSet*> order;
    for (const LayerSet* s = LSet_FirstUsed(sets); s; s = LSet_NextUsed(s))
        if (s->type == kLSetBlindBuried)
            order.push_back(s);
    // A position above 0 counts as membership; a null layer is in no set.
    auto holds = [](const LayerSet* s, const Layer* l) { return l && LSet_PositionOfLayer(s, l) > 0; };
    // The partitions are stable, so sets that hold neither outer layer keep their list order in
    // the middle. The second pass runs over the result of the first, so a set holding both top and
    // bottom ends up at the back.
    std::stable_partition(order.begin(), order.end(), [&](const LayerSet* s) { return holds(s, top); });
    std::stable_partition(order.begin(), order.end(), [&](const LayerSet* s) { return !holds(s, bottom); });
    // A layer can belong to several sets; the ZascOut_LayerOf test gives it the number of its
    // first appearance and no second entry. The counter is shared with mapLayers, which numbers on
    // from where this stops.
    for (const LayerSet* s : order)
        for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
            if (m->layer != top && m->layer != bottom && !ncLayer(m->layer) && !ZascOut_LayerOf(e, m->layer))
                addLayer(e, m->layer->name, (*next)++, m->layer, typeWordOf(m->layer->type));
}

// Top 1, Bottom 2, the fixed documentation layers 3 to 7 where the design has them, inner copper
// from 12 (the layer sets' members first), then every other layer numbered on.
void mapLayers(ZascOut* e)
{
    const LayerList* list = Layer_CurrentList(e->w);
    const Layer* top = Layer_FindType0(list);
    const Layer* bottom = Layer_FindType3(list);
    addLayer(e, "Top", 1, top, kZvSignal);
    // One counter serves the inner layers and the leftovers. With two inner layers they take 12
    // and 13, and the first remaining layer gets 14.
    int32_t next = 12;
    mapSetMembers(e, top, bottom, &next);
    // Picks up inner copper that no blind-and-buried set mentioned. It runs before Bottom is added
    // so that the entries for copper stand in stack order from Top to Bottom.
    for (const Layer* l = list->head; l; l = l->next)
        if ((l->type == 1 || l->type == 2 || l->type == 14) && !ZascOut_LayerOf(e, l))
            addLayer(e, l->name, next++, l, typeWordOf(l->type));
    addLayer(e, "Bottom", 2, bottom, kZvSignal);
    struct Fixed {
        const char* name;
        int32_t number;
        int32_t type;
    };
    static constexpr Fixed kFixed[] = {
        {"Board", 3, 6}, {"Top Mask", 4, 11}, {"Bot Mask", 5, 12}, {"Top Silk", 6, 7}, {"Bot Silk", 7, 8}};
    // One layer per type takes the fixed name and number; a further layer of the same type falls
    // through to the last loop and keeps its own name.
    for (const Fixed& f : kFixed)
        if (const Layer* l = Layer_FindOfType(list, f.type))
            addLayer(e, f.name, f.number, l, kZvNonsignal);
    for (const Layer* l = list->head; l; l = l->next)
        if (!ncLayer(l) && !ZascOut_LayerOf(e, l))
            addLayer(e, l->name, next++, l, typeWordOf(l->type));
}

// Decides the ISPLANE mark of a net: it needs a kPolyType2 polygon that lies on a plane layer, so
// the same polygon on a signal layer does not count.
bool ownsPlane(const Workspace* w, const Net* net)
{
    for (const Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer &&
            i->layer->type == kLayerTypePlane)
            return true;
    (void)w;
    return false;
}

// Writes the component instances first and then the nets with their pins. The lists of the export
// model are walked from the back, in the same order as in writePlacements.
void writeNetlist(ZascOut* e)
{
    ZascOut_Put(e, "(NETLIST \"Netlist_1\"\n");
    for (auto g = e->model.groups.rbegin(); g != e->model.groups.rend(); ++g)
        for (auto v = g->variants.rbegin(); v != g->variants.rend(); ++v) {
            // Variants that write the same pattern share one, and the device names are gathered
            // for that shared pattern rather than for the variant itself, so that the COMPREF is
            // formed from the pattern it refers to.
            const CadxVariant* pattern = ZascOut_PatternOf(e, &*v);
            const std::vector<std::string> devices = ZascOut_DevicesOf(e, *g, *pattern);
            for (auto r = v->comps.rbegin(); r != v->comps.rend(); ++r) {
                std::string out = "  (COMPINST" + ZascOut_Str(r->refdes.c_str()) + "\n    (COMPREF" +
                                  ZascOut_Str(ZascOut_CompDefName(*pattern, devices, r->device).c_str()) + ")\n";
                if (!r->device.empty())
                    out += "    (ORIGINALNAME" + ZascOut_Str(r->device.c_str()) + ")\n";
                ZascOut_Put(e, out + "  )\n");
            }
        }
    const NetList* nets = Net_DesignList(e->w);
    for (const Net* net = nets ? nets->head : nullptr; net && !e->failed; net = net->next) {
        std::string out = "  (NET" + ZascOut_Str(net->name) + (ownsPlane(e->w, net) ? " (ISPLANE TRUE)" : "") + "\n";
        for (const ListNode* l = Net_GetPinList(net)->head; l; l = l->next) {
            const auto* c = static_cast<const PlacedComp*>(l->aux);
            const auto* pin = static_cast<const Pin*>(l->data);
            // A pin becomes a NODE only when its component has a record in the export model,
            // because the reference designator is taken from that record; pins without a name are
            // left out too.
            const CadxComponentRecord* r = c ? Cadx_ComponentRecord(&e->model, c) : nullptr;
            if (r && pin && pin->name[0])
                out += "    (NODE" + ZascOut_Str(r->refdes.c_str()) + ZascOut_Str(pin->name) + ")\n";
        }
        ZascOut_Put(e, out + "  )\n");
    }
    ZascOut_Put(e, ")\n\n");
}

// Opens the PCBDESIGN block and leaves it open: writeAll adds the placements and layer contents
// and writes the closing parenthesis.
void writePcbHeader(ZascOut* e)
{
    ZascOut_Put(e, "(PCBDESIGN \"PcbDesign_1\"\n  (PCBDESIGNHEADER\n    (DESIGNINFO\n      (DESIGNTITLE \" \")\n"
                   "    )\n    (PLANESWELL" +
                       ZascOut_Len(e, 127000) + ")\n  )\n");
    for (const ZascOutLayer& l : e->layers) {
        std::string out = "  (LAYERDEF" + ZascOut_Str(l.name.c_str()) + "\n    (LAYERNUM " + std::to_string(l.number) +
                          ")\n    (LAYERTYPE " + Zasc_ValueWord(l.typeWord) + ")\n";
        // A plane layer names a single net, the first in the design's list that owns a kPolyType2
        // polygon on exactly this layer. Without such a net the NETNAMEREF is left out.
        if (l.typeWord == kZvPlane) {
            const NetList* nets = Net_DesignList(e->w);
            for (const Net* n = nets ? nets->head : nullptr; n; n = n->next) {
                bool owns = false;
                for (const Item* i = Item_First(Net_GetObjects(n)); i && !owns; i = i->next)
                    owns = (i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 &&
                           i->layer == l.layer;
                if (owns) {
                    out += "    (NETNAMEREF" + ZascOut_Str(n->name) + ")\n";
                    break;
                }
            }
        }
        ZascOut_Put(e, out + "  )\n");
    }
}

// The ATTR of a placed component's first RefDes or Type text on a line of its own: the text's
// point in the component's frame turned by its rotation, its rotation and mirror as the import
// reads them back; "" for no text or a blank one.
std::string placedAttr(ZascOut* e, const PlacedComp* c, const char* name, const Item* t)
{
    if (!t || (t->kind & kItemKindMask) != kItemText || !t->text.string || !t->text.style ||
        Str_IsBlank(t->text.string))
        return "";
    const std::string style = ZascOut_TextStyleOf(e, t);
    if (style.empty())
        return "";
    // Mirror codes 1 and 3 negate y, 2 and 3 negate x. The text's position is taken relative to
    // the part's anchor, so the export offset plays no role here.
    const int32_t mirror = Comp_GetMirror(c);
    const bool mirrored = !Comp_IsUnmirroredCode(mirror);
    double x = static_cast<double>(t->text.sx) - c->part->anchorX, y = static_cast<double>(t->text.sy) - c->part->anchorY;
    if (mirror == 1 || mirror == 3)
        y = -y;
    if (mirror == 2 || mirror == 3)
        x = -x;
    // The mirror has to come before the turn, as the two do not commute. With a rotation of 90, a
    // text at (100, 0) from the anchor lands at (0, 100); with mirror code 2 it starts as (-100,
    // 0) and lands at (0, -100).
    const double a = Comp_GetRotation(c) * std::numbers::pi / 180;
    const double px = x * std::cos(a) - y * std::sin(a), py = x * std::sin(a) + y * std::cos(a);
    const TextStyle* ts = t->text.style;
    const bool textMirrored = (ts->flags & kTextMirrored) != 0;
    // A mirrored text counts its own rotation the other way round. The component's share follows
    // the same three cases as in writePlacements, so text and pattern turn together.
    const double own = textMirrored ? -ts->rotation : ts->rotation;
    const double turn = mirror == 1 ? 180 - Comp_GetRotation(c) : mirror == 2 ? -Comp_GetRotation(c) : Comp_GetRotation(c);
    const double rotation = XfPoint_NormalizeAngle(own + turn);
    std::string out = "\n      (ATTR" + ZascOut_Str(name) + ZascOut_Str(t->text.string) + " (PT" +
                      ZascOut_Point(e, static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py))) + ")";
    if (rotation > 1e-6)
        out += " (ROTATION " + std::to_string(rotation).substr(0, 12) + ")";
    // Two mirrors cancel: a mirrored text on a mirrored component reads normally and gets no flip,
    // and only a difference between the two is written.
    if (textMirrored != mirrored)
        out += " (ISFLIPPED TRUE)";
    out += std::string(" (ISVISIBLE ") + (std::strcmp(name, "RefDes") == 0 ? "TRUE" : "FALSE") + ") (JUSTIFY " +
           ZascOut_JustifyWord(ts->justification) + ") (TEXTSTYLEREF" + ZascOut_Str(style.c_str()) + "))";
    return out;
}

// Writes a PATTERN for each component of the model, with the first reference text and the first
// device name text as attributes. Needs ZascOut_MatchVariants to have run, since the pattern's
// name comes from ZascOut_PatternOf.
void writePlacements(ZascOut* e)
{
    for (auto g = e->model.groups.rbegin(); g != e->model.groups.rend(); ++g)
        for (auto v = g->variants.rbegin(); v != g->variants.rend(); ++v)
            for (auto r = v->comps.rbegin(); r != v->comps.rend(); ++r) {
                const PlacedComp* c = r->comp;
                const int32_t mirror = Comp_GetMirror(c);
                double rotation = Comp_GetRotation(c);
                // The file knows one flip, not two mirror axes. A mirror in x is that flip with
                // the angle negated; a mirror in y is the same flip with a further half turn, so
                // code 1 at 30 degrees gives 180 - 30 = 150. Writing the raw angle would turn
                // mirrored parts the wrong way.
                rotation = XfPoint_NormalizeAngle(mirror == 2 ? -rotation : mirror == 1 ? 180 - rotation : rotation);
                std::string out = "    (PATTERN (PATTERNREF" + ZascOut_Str(ZascOut_PatternOf(e, &*v)->name.c_str()) + ") (REFDESREF" +
                                  ZascOut_Str(r->refdes.c_str()) + ") (PT" +
                                  ZascOut_Point(e, c->x - e->offsetX, c->y - e->offsetY) + ")";
                // An angle of zero is expressed by leaving the clause out. std::to_string gives
                // six decimals, so an angle such as 270.000000 is well inside the 12 characters
                // kept.
                if (rotation > 1e-6)
                    out += " (ROTATION " + std::to_string(rotation).substr(0, 12) + ")";
                if (!Comp_IsUnmirroredCode(mirror))
                    out += " (ISFLIPPED TRUE)";
                const std::string attrs = placedAttr(e, c, "RefDes", Item_First(Comp_GetRefdesTexts(c))) +
                                          placedAttr(e, c, "Type", Item_First(Comp_GetDevnameTexts(c)));
                ZascOut_Put(e, out + (attrs.empty() ? ")\n" : attrs + "\n    )\n"));
            }
}

// One free pad or via as a line of text. A definition that can be written as a via refers to its
// via style by name, others become a PAD with the serial pad style name. The pad number is used up
// only by PAD lines, so vias leave no gaps in the numbering.
std::string freeLine(const ZascOut* e, const CadxViaDef* def, int32_t x, int32_t y, const Net* net, int* padNumber)
{
    const std::string at = " (PT" + ZascOut_Point(e, x - e->offsetX, y - e->offsetY) + ")";
    const std::string netPart = net && net->name[0] ? " (NETNAMEREF" + ZascOut_Str(net->name) + ")" : "";
    if (ZascOut_WrittenAsVia(e, def->def))
        return "    (VIA (VIASTYLEREF" + ZascOut_Str(def->name.c_str()) + ")" + at + netPart + ")\n";
    return "    (PAD (PADNUM " + std::to_string((*padNumber)++) + ") (PADSTYLEREF" +
           ZascOut_Str(ZascOut_SerialName(def->def).c_str()) + ")" + at + netPart + ")\n";
}

// Writes the vias and then the flashes of one list pair, either the board's own (net is null) or
// those of a net. Looking up the definitions works on the export model and the via counter, which
// is why this has to run before the styles are named.
void freeItems(ZascOut* e, const SList* vias, const SList* nodes, const Net* net, int* padNumber)
{
    for (const Via* v = Via_First(vias); v && !e->failed; v = v->next)
        if (const CadxViaDef* def = Cadx_ViaDefOfVia(&e->model, v, &e->viaCounter))
            ZascOut_Put(e, freeLine(e, def, v->x, v->y, net, padNumber));
    for (NetNode* n = Node_First(nodes); n && !e->failed; n = Node_Next(n)) {
        // The mark keeps a node that is met again from being written twice. It relies on prepare
        // having cleared the marks of earlier work, and ZascOut_WriteFile clears them again
        // afterwards.
        if (n->deleted || (n->flags & kNodeMark) || !n->layer || ncLayer(n->layer))
            continue;
        Node_SetMark(n);
        if (const CadxViaDef* def = Cadx_ViaDefOfFlash(&e->model, n, net, &e->viaCounter))
            ZascOut_Put(e, freeLine(e, def, n->x, n->y, net, padNumber));
    }
}

void writeFreeItems(ZascOut* e)
{
    // The number runs on through the board's own items and all nets, so that each free pad in the
    // file has a number of its own.
    int padNumber = 1;
    const DesignData* d = Dsn_Of(e->w);
    freeItems(e, d ? d->freeVias : nullptr, Node_EditorList(e->w, nullptr), nullptr, &padNumber);
    const NetList* nets = Net_DesignList(e->w);
    for (const Net* net = nets ? nets->head : nullptr; net && !e->failed; net = net->next)
        freeItems(e, net->vias, net->nodes, net, &padNumber);
}

bool copyBack(ZascOut* e, FILE* from, FILE* to) { return Cadx_CopyBack(from, to, &e->failed, kModule, kWriteFailed); }

// The offset that puts the design's lower left corner a margin above the origin.
void origin(ZascOut* e, const Box& box)
{
    // The margin is 100 mil or 10 mm in internal units, and the offset is a whole multiple of it,
    // so coordinates keep their place on that grid. In mil, xmin 3000000 gives (3000000 - 1270000
    // - 1) / 1270000 = 1, an offset of 1270000, and the left edge is written at 1730000 units. The
    // 64-bit margin keeps the sums from overflowing 32 bits.
    const int64_t m = e->unit == 0 ? 1270000 : 5000000;
    e->offsetX = static_cast<int32_t>(m * ((box.xmin - m - 1) / m));
    e->offsetY = static_cast<int32_t>(m * ((box.ymin - m - 1) / m));
}

// Checks what the export cannot do without, an outer layer on both sides and a design with an
// extent, and then fills in the state. Both refusals are reported here and happen before anything
// is written to the file.
int prepare(ZascOut* e)
{
    const LayerList* list = Layer_CurrentList(e->w);
    if (!Layer_FindType0(list) || !Layer_FindType3(list)) {
        Msg_ReportMessage(kSevError, kModule, 7);
        return 1;
    }
    Box box {};
    if (!Ext_OfDesign(e->w, &box)) {
        Msg_ReportMessage(kSevError, kModule, 5);
        return 1;
    }
    // The unit has to be known before origin, which picks its margin by it.
    e->unit = Units_CurrentUnit(e->w) == kUnitsMil ? 0 : 1;
    // Fine enough that every length reads back to the internal unit.
    e->precision = e->unit == 0 ? 10000 : 1000000;
    origin(e, box);
    mapLayers(e);
    Cadx_ClearNodeMarks(e->w);
    return 0;
}

// Returns 0 when the file is complete, 1 after a refused design or a failed write, and 2 when the
// part decals or the scratch files could not be made. Cleaning up is left to ZascOut_WriteFile, so
// the early returns need none.
int writeAll(ZascOut* e, FILE* file)
{
    if (Cadx_CheckDeviceNames(e->w) || prepare(e))
        return 1;
    Cadx_BeginExportModel(e->w, &e->model, kCadxZarnoc, 15);
    if (Cadx_BuildPartDecals(&e->model) != 0)
        return 2;
    e->f = file;
    ZascOut_Put(e, std::string(e->flavour == 0 ? "WENDRELPRO_ASCII" : "ZARNOC_ASCII") + "\n\n(ASCIIHEADER\n"
                   "  (ASCIIVERSION 1 1)\n  (FILEUNITS " + (e->unit == 0 ? "MIL" : "MM") + ")\n)\n\n");
    CadxTempFile freeFile;
    CadxTempFile rest;
    // Both flags are looked at together: a write that already failed answers 1, even though the
    // scratch files are then never opened.
    if (e->failed || freeFile.Open() || rest.Open())
        return e->failed ? 1 : 2;
    e->f = freeFile.f;
    // The free items come first although they stand late in the file: the definitions they call
    // for must exist before ZascOut_NameStyles settles which of them share a name, and the
    // variants are matched before the library parts, netlist and placements refer to their
    // patterns.
    writeFreeItems(e);
    ZascOut_NameStyles(e);
    ZascOut_MatchVariants(e);
    e->f = rest.f;
    ZascOut_WriteLibraryParts(e);
    writeNetlist(e);
    writePcbHeader(e);
    ZascOut_Put(e, "  (MULTILAYER\n");
    writePlacements(e);
    // The free pads and vias belong inside the MULTILAYER block, after the placements.
    copyBack(e, freeFile.f, rest.f);
    ZascOut_Put(e, "  )\n");
    ZascOut_WriteLayerContents(e);
    ZascOut_Put(e, ")\n");
    // Back to the real file. By now the texts have entered their styles, so the definitions can be
    // written completely, and the collected sections follow them.
    e->f = file;
    ZascOut_Put(e, "(LIBRARY \"Library_1\"\n");
    ZascOut_WriteStyles(e);
    copyBack(e, rest.f, file);
    return e->failed ? 1 : 0;
}

} // namespace

// The first failure is reported once; afterwards calls return at once, which lets the section
// writers run on without checking each write. A null stream counts as a failure.
void ZascOut_Put(ZascOut* e, const std::string& text)
{
    if (e->failed)
        return;
    if (!e->f || std::fputs(text.c_str(), e->f) < 0) {
        e->failed = true;
        Msg_ReportMessage(kSevError, kModule, kWriteFailed);
    }
}

// The result begins with a space, so callers append it directly behind a keyword: "(WIDTH" plus
// the length.
std::string ZascOut_Len(const ZascOut* e, int32_t v)
{
    return std::string(" ") + Units_FormatValueTrimmed(v, e->unit, e->precision).text;
}

// Null is written as an empty quoted string. The text A"B comes out as "A\"B" with a space in
// front.
std::string ZascOut_Str(const char* text)
{
    std::string out = " \"";
    for (const char* c = text ? text : ""; *c; ++c) {
        // A backslash is doubled too: read back, a backslash before a quote would escape it.
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    return out + "\"";
}

std::string ZascOut_Point(const ZascOut* e, int32_t x, int32_t y) { return ZascOut_Len(e, x) + ZascOut_Len(e, y); }

// A negative count is taken as zero; converted to size_t it would ask for an enormous string.
std::string ZascOut_Indent(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), ' '); }

// A null layer finds nothing, even when the map holds an entry without a design layer.
const ZascOutLayer* ZascOut_LayerOf(const ZascOut* e, const Layer* layer)
{
    for (const ZascOutLayer& l : e->layers)
        if (l.layer == layer && layer)
            return &l;
    return nullptr;
}

int ZascOut_WriteFile(Workspace* w, FILE* file, int flavour)
{
    ZascOut e;
    e.w = w;
    e.flavour = flavour;
    int result = 1;
    // Running out of memory is turned into a message and result 1, so that the clearing of marks
    // and the freeing of the model below happen on that path too.
    try {
        result = writeAll(&e, file);
    } catch (const std::bad_alloc&) {
        Msg_ReportMessage(kSevNoMemory, kModule, kWriteFailed);
        result = 1;
    }
    Cadx_ClearNodeMarks(w);
    Cadx_FreeExportModel(&e.model);
    if (e.leftOut)
        Msg_ReportMessage(kSevComment, kModule, 4);
    return result;
}

// Cadx_ExportWhole supplies the stream; the callback hands it on with the flavour and returns the
// result code of the export.
int Zarnoc_ExportFile(Workspace* w, const char* path, int flavour)
{
    return Cadx_ExportWhole(w, path, Msg_GetText(kModuleZarnoc, 2), kModule, kWriteFailed,
                            [&](FILE* f) { return ZascOut_WriteFile(w, f, flavour); });
}
