// The GenCAD export: one writer run over the export model, with checked fields.
#include "translators/cadcore/cadx_export_file.h"
#include "translators/gencad/gencad_export.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/os/os_replace.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_search.h"
#include "translators/gencad/gencad_reader.h"
#include "translators/gencad_pads.h"
#include "translators/trx_services.h"

namespace {

constexpr int kMsgGencadImport = 746;

constexpr int kModule = 753;
constexpr int kWriteFailed = 1;
constexpr int kNoteApproximated = 3;
constexpr int kNoteNoFillLines = 4;
constexpr int kNoteFont = 18;
constexpr int kNoteArtworkPolygon = 27;
constexpr int32_t kTenMils = 127000;

bool layerTypeIsNc(int32_t type) { return type == 13 || type == kLayerTypeNc; }

// One export's state: the model, the layer names, the counters and the notes to show.
struct Exporter {
    Workspace* w = nullptr;
    CadxExportModel model;
    std::vector<GencadLayerName> layers;
    GencadPadOut out; // the stream written now
    bool failed = false;
    int artwork = 1;
    int plane = 1;
    int viaNumber = 1;
    int freeNumber = 1;
    int viaDefCounter = 1;
    int approximated = 0;
    bool fontNote = false;
    bool noFillLines = false;
    bool artworkPolygon = false;
    // Each component's record, found once: the signals name a component for every pin.
    std::unordered_map<const PlacedComp*, const CadxComponentRecord*> records;
};

// --- Fields ----------------------------------------------------------------------------------

void put(Exporter& e, const char* text)
{
    if (e.failed)
        return;
    if (!e.out.f || std::fputs(text, e.out.f) < 0) {
        e.failed = true;
        Msg_ReportMessage(kSevError, kModule, kWriteFailed);
    }
}

bool quoted(const char* text) { return std::strchr(text, ' ') != nullptr; }

void word(Exporter& e, const char* text)
{
    const char* t = text ? text : "";
    put(e, (quoted(t) ? "\"" + std::string(t) + "\" " : std::string(t) + " ").c_str());
}

void wordEnd(Exporter& e, const char* text)
{
    const char* t = text ? text : "";
    put(e, (quoted(t) ? "\"" + std::string(t) + "\"\n" : std::string(t) + "\n").c_str());
}

void number(Exporter& e, const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    put(e, text);
}

void lengthIn(Exporter& e, int32_t v, const char* after)
{
    char text[64];
    put(e, (" " + std::string(Gencad_FormatLength(&e.out, v, text, sizeof text)) + after).c_str());
}

void length(Exporter& e, int32_t v) { lengthIn(e, v, "  "); }
void lengthEnd(Exporter& e, int32_t v) { lengthIn(e, v, "\n"); }
void real(Exporter& e, double v) { number(e, " %.03f  ", v); }
void realEnd(Exporter& e, double v) { number(e, " %.03f\n", v); }

void keyLine(Exporter& e, const char* keyword, const char* value)
{
    word(e, keyword);
    wordEnd(e, value);
}

void points(Exporter& e, const char* keyword, std::initializer_list<int32_t> values)
{
    word(e, keyword);
    size_t i = 0;
    for (int32_t v : values)
        ++i == values.size() ? lengthEnd(e, v) : length(e, v);
}

void section(Exporter& e, int index, bool end)
{
    wordEnd(e, end ? Gencad_SectionEndName(index) : Gencad_SectionName(index));
}

void attributes(Exporter& e, const AttrList* list)
{
    for (const AttrEntry* a = list ? list->first : nullptr; a; a = a->next) {
        if (a->category && strcasecmp(a->category, "GENCAD") == 0)
            continue;
        word(e, "ATTRIBUTE");
        word(e, a->category ? a->category : "");
        word(e, a->key ? a->key : "");
        wordEnd(e, a->value ? a->value : "");
    }
}

const char* gencadAttr(const AttrList* list, const char* key)
{
    const AttrEntry* a = Attr_FindByKeys(list, "GENCAD", key);
    return a ? (a->value ? a->value : "") : nullptr;
}

const char* layerName(const Exporter& e, const Layer* layer)
{
    for (const GencadLayerName& n : e.layers)
        if (n.layer == layer)
            return n.name.c_str();
    return "";
}

// --- Items -----------------------------------------------------------------------------------

void outline(Exporter& e, const SList* vertices)
{
    const Vertex* a = Vtx_First(vertices);
    for (const Vertex* b = a ? Vtx_Next(a) : nullptr; b && !e.failed; a = b, b = Vtx_Next(b))
        points(e, "LINE", {a->x, a->y, b->x, b->y});
}

void text(Exporter& e, const Item* item)
{
    const char* s = item->text.string;
    if (!s || !*s)
        return;
    const TextStyle* style = item->text.style;
    if (!style || !style->font || Font_TypeFromExtension(style->font->fileName) != kFontKindEfn)
        e.fontNote = true;
    const double angle = style ? style->rotation : 0.0;
    const int32_t height = style ? style->height : 0;
    const int mirrored = style && (style->flags & kTextMirrored) ? 1 : 0;
    Box b = item->box;
    GeomPoint at = Cadx_TextReference(b.xmin, b.ymax, b.xmax, b.ymin, height, angle, mirrored);
    // A text whose font gave no extents (none loaded) has an empty box: it goes out at its own
    // insertion point, not at the origin.
    if (b.xmin == b.xmax && b.ymin == b.ymax) {
        at = {item->text.sx, item->text.sy};
        b = {at.x, at.y, at.x, at.y};
    }
    word(e, "TEXT");
    length(e, at.x);
    length(e, at.y);
    length(e, height);
    number(e, " %.01f  ", angle);
    word(e, mirrored ? "MIRRORY" : "0"); // a mirrored text reads from the back: x negated
    word(e, layerName(e, item->layer));
    put(e, ("\"" + std::string(s) + "\" ").c_str());
    length(e, b.xmin);
    length(e, b.ymin);
    length(e, b.xmax - b.xmin);
    lengthEnd(e, b.ymax - b.ymin);
}

// LINE, CIRCLE, ARC and TEXT; 1 when the item was written.
bool graphic(Exporter& e, const Item* item)
{
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        outline(e, item->line.vertices);
        return true;
    case kItemCircle:
        points(e, "CIRCLE", {item->circle.cx, item->circle.cy, item->circle.radius});
        return true;
    case kItemArc:
        points(e, "ARC", {item->arc.sx, item->arc.sy, item->arc.ex, item->arc.ey, item->arc.cx, item->arc.cy});
        return true;
    case kItemText:
        text(e, item);
        return true;
    default:
        return false;
    }
}

bool netHasPins(const Net* net) { return net && List_Count(Net_GetPinList(net)) > 0; }

// --- $HEADER and $BOARD ----------------------------------------------------------------------

void writeHeader(Exporter& e)
{
    const DesignData* d = Dsn_Of(e.w);
    const AttrList* board = d ? d->boardAttrs : nullptr;
    section(e, kGcHeader, false);
    keyLine(e, "GENCAD", "1.4");
    word(e, "USER");
    put(e, ("\"" + std::string(Trx_Services().versionText()) + "\"\n").c_str());
    // A value read empty (a REVISION line with nothing after it, as some CAD tools write) is
    // written as no value: a keyword without its value is no record our reader or others take.
    const char* v = gencadAttr(board, "DRAWING");
    keyLine(e, "DRAWING", v && *v ? v : "TrazelPCB");
    v = gencadAttr(board, "REVISION");
    keyLine(e, "REVISION", v && *v ? v : "0");
    keyLine(e, "UNITS", e.out.mm100 ? "MM100" : "THOU");
    v = gencadAttr(board, "ORIGIN");
    word(e, "ORIGIN");
    put(e, (std::string(v ? v : "0 0") + "\n").c_str());
    // The stored value as it stands, so that export and import agree.
    v = gencadAttr(board, "INTERTRACK");
    double intertrack = 0;
    char text[64] = "0";
    if (v && std::sscanf(v, "%lf", &intertrack) == 1)
        std::snprintf(text, sizeof text, "%lf", intertrack);
    keyLine(e, "INTERTRACK", text);
    attributes(e, board);
    if ((v = gencadAttr(board, "CADID")))
        keyLine(e, "CADID", v);
    section(e, kGcHeader, true);
}

void writeBoard(Exporter& e)
{
    const DesignData* d = Dsn_Of(e.w);
    section(e, kGcBoard, false);
    if (const char* v = gencadAttr(d ? d->boardAttrs : nullptr, "THICKNESS"))
        keyLine(e, "THICKNESS", v);
    if (SList* border = Cadx_BoardOutline(e.w)) {
        outline(e, border);
        Vtx_FreeList(border, 1);
    }
    const LayerList* layers = Layer_CurrentList(e.w);
    // The border layer's circles are no part of the outline (it is made of lines and arcs): round
    // cut-outs and slots of the board, which the import puts back on the border layer.
    int cutout = 1;
    for (const Layer* l = layers ? layers->head : nullptr; l && !e.failed; l = l->next) {
        if (l->type != kLayerTypeBorder)
            continue;
        for (const ItemRef* r = Item_FirstRef(l->itemRefs); r && !e.failed; r = r->next) {
            if (!r->item || (r->item->kind & kItemKindMask) != kItemCircle)
                continue;
            keyLine(e, "CUTOUT", ("Cutout" + std::to_string(cutout++)).c_str());
            graphic(e, r->item);
        }
    }
    for (const Layer* l = layers ? layers->head : nullptr; l && !e.failed; l = l->next) {
        if (l->type == kLayerTypeBorder || layerTypeIsNc(l->type))
            continue;
        bool started = false;
        for (const ItemRef* r = Item_FirstRef(l->itemRefs); r && !e.failed; r = r->next) {
            const Item* item = r->item;
            if (!item || netHasPins(r->owner))
                continue;
            const int kind = item->kind & kItemKindMask;
            if (kind == kItemPolygon) {
                e.artworkPolygon = true;
                continue;
            }
            if (kind != kItemLine && kind != kItemCircle && kind != kItemArc && kind != kItemText)
                continue;
            if (!started) {
                word(e, "ARTWORK");
                word(e, ("Art" + std::to_string(e.artwork++)).c_str());
                wordEnd(e, layerName(e, l));
                started = true;
            }
            graphic(e, item);
        }
    }
    section(e, kGcBoard, true);
}

// --- $PADS, $PADSTACKS, $SHAPES --------------------------------------------------------------

std::string padName(const CadxApertureUsage* u) { return "Pad_" + std::to_string(u ? u->id : 0); }
std::string padstackName(const CadxPadDef* d) { return "Pstk_" + std::to_string(d ? d->number : 0); }

void writePads(Exporter& e)
{
    section(e, kGcPads, false);
    const DcodeTable* table = Dcode_TableOf(e.w);
    for (const CadxApertureUsage& u : e.model.usages) {
        if (e.failed)
            break;
        const std::string name = padName(&u);
        if (!Dcode_IsValidIndex(table, u.aperture)) {
            e.failed = Gencad_WriteRoundPad(&e.out, name.c_str(), 0) != 0;
            continue;
        }
        int approximated = 0;
        e.failed = Cadx_WriteUsageAperture(e.w, Dcode_GetAperture(table, u.aperture), &u,
                                           [&](const Aperture* a, int angle) {
                                               return Ap_WriteGencad(a, &e.out, name.c_str(), &approximated, angle);
                                           }) != 0;
        if (e.failed)
            Msg_ReportMessage(kSevError, kModule, kWriteFailed);
        e.approximated |= approximated;
    }
    section(e, kGcPads, true);
}

// The design padstack each pad definition was made from; none for single pads and free flashes.
std::unordered_map<const CadxPadDef*, const Padstack*> padstacksOfDefs(const CadxExportModel& m)
{
    std::unordered_map<const CadxPadDef*, const Padstack*> of;
    for (const CadxPinDefGroup& g : m.pinDefs)
        for (const CadxPinDefEntry& entry : g.entries)
            if (g.padstack)
                of.emplace(entry.def, g.padstack);
    for (const CadxViaDef& v : m.vias)
        if (v.padstack)
            of.emplace(v.def, v.padstack);
    return of;
}

void writePadstacks(Exporter& e)
{
    section(e, kGcPadstacks, false);
    const auto padstacks = padstacksOfDefs(e.model);
    for (const auto& def : e.model.padDefs) {
        word(e, "PADSTACK");
        word(e, padstackName(def.get()).c_str());
        lengthEnd(e, def->drillSize);
        for (const CadxPadLayer& p : def->layers) {
            word(e, "PAD");
            word(e, padName(p.usage).c_str());
            word(e, layerName(e, p.layer));
            word(e, "0");
            wordEnd(e, "0");
        }
        const auto p = padstacks.find(def.get());
        if (p != padstacks.end())
            attributes(e, p->second->attrs);
    }
    section(e, kGcPadstacks, true);
}

const Layer* partOutlineLayer(Workspace* w)
{
    return Layer_FindByName(Layer_CurrentList(w), "TopPartOutLine");
}

void writeShape(Exporter& e, const CadxPartGroup& g, const CadxVariant& v, const Layer* outlineLayer)
{
    const PartDef* part = g.part;
    keyLine(e, "SHAPE", v.name.c_str());
    bool drawn = false;
    for (const Item* item = part && outlineLayer ? Item_First(part->graphics) : nullptr; item; item = item->next)
        if (item->layer == outlineLayer)
            drawn = graphic(e, item) || drawn;
    if (!drawn && part)
        points(e, "RECTANGLE",
               {part->box.xmin, part->box.ymin, part->box.xmax - part->box.xmin, part->box.ymax - part->box.ymin});
    if (part && part->insertText[0] && part->insertText[std::strspn(part->insertText, " ")])
        keyLine(e, "INSERT", part->insertText);
    if (part && part->hasHeight) {
        word(e, "HEIGHT");
        lengthEnd(e, part->height);
    }
    attributes(e, part ? part->attrs : nullptr);
    const std::vector<const Pin*> pins = Cadx_VariantPins(v, part);
    for (size_t i = 0; i < v.pads.size() && !e.failed; ++i) {
        const CadxPinPad& pad = v.pads[i];
        const Pin* pin = i < pins.size() ? pins[i] : nullptr;
        word(e, pad.origin ? "FID" : "PIN");
        word(e, pin ? pin->name : "");
        word(e, padstackName(pad.def).c_str());
        length(e, pad.x);
        length(e, pad.y);
        // The padstack record holds each pad on its own layer, a single pad's side included: a
        // BOTTOM here would mirror it to the other side again when read.
        word(e, !pad.def && pin && pin->kind == kPinSinglePad && pin->side ? "BOTTOM" : "TOP");
        real(e, 0.0);
        wordEnd(e, "0");
    }
}

void writeShapes(Exporter& e)
{
    section(e, kGcShapes, false);
    const Layer* outlineLayer = partOutlineLayer(e.w);
    // A component without a part has a blank shape name, which its SHAPE line leaves out too: a
    // blank SHAPE record would not read back.
    for (const CadxPartGroup& g : e.model.groups)
        for (const CadxVariant& v : g.variants)
            if (!v.comps.empty() && !v.name.empty() && !e.failed)
                writeShape(e, g, v, outlineLayer);
    const DcodeTable* table = Dcode_TableOf(e.w);
    for (const CadxViaDef& via : e.model.vias) {
        keyLine(e, "SHAPE", via.name.c_str());
        int32_t largest = 0;
        for (const CadxPadLayer& p : via.def->layers)
            largest = std::max(largest, Dcode_GetMaxSize(table, p.usage->aperture));
        const int32_t half = largest / 2;
        points(e, "RECTANGLE", {-half, -half, 2 * half, 2 * half});
        word(e, "PIN");
        word(e, "1");
        word(e, padstackName(via.def).c_str());
        length(e, 0);
        length(e, 0);
        word(e, "TOP");
        real(e, 0.0);
        wordEnd(e, "0");
    }
    section(e, kGcShapes, true);
}

// --- $COMPONENTS -----------------------------------------------------------------------------

void writeComponent(Exporter& e, const CadxVariant& v, const CadxComponentRecord& r)
{
    const PlacedComp* c = r.comp;
    const int32_t mirror = Comp_GetMirror(c);
    const bool mirrored = !Comp_IsUnmirroredCode(mirror);
    keyLine(e, "COMPONENT", r.refdes.c_str());
    keyLine(e, "DEVICE", r.device.empty() ? "DegenDEVICE" : r.device.c_str());
    const GeomPoint at = Comp_GetPosition(c);
    points(e, "PLACE", {at.x, at.y});
    keyLine(e, "LAYER", mirrored ? "BOTTOM" : "TOP");
    word(e, "ROTATION");
    realEnd(e, Comp_GetRotation(c));
    // Code 1 negates the part's y offsets ("MIRRORX", mirrored about the x axis), code 2 its x
    // offsets ("MIRRORY").
    const char* mirrorWord = mirror == 1 ? "MIRRORX" : mirror == 2 ? "MIRRORY" : mirrored ? "" : "0";
    if (!v.name.empty() && *mirrorWord) {
        word(e, "SHAPE");
        word(e, v.name.c_str());
        word(e, mirrorWord);
        wordEnd(e, mirrored ? "FLIP" : "0");
    }
    const Item* refdes = Item_First(Comp_GetRefdesTexts(c));
    if (refdes && (refdes->kind & kItemKindMask) == kItemText)
        text(e, refdes);
    const AttrList* attrs = Comp_GetAttributes(c);
    if (const char* sheet = gencadAttr(attrs, "SHEET"))
        keyLine(e, "SHEET", sheet);
    attributes(e, attrs);
}

void freeComponent(Exporter& e, const char* prefix, int32_t x, int32_t y, const CadxViaDef* def)
{
    if (!def)
        return;
    const std::string name = Cadx_UniqueRefdes(&e.model, prefix, &e.freeNumber);
    keyLine(e, "COMPONENT", name.c_str());
    keyLine(e, "DEVICE", "DegenDEVICE");
    points(e, "PLACE", {x, y});
    keyLine(e, "LAYER", "TOP");
    word(e, "ROTATION");
    realEnd(e, 0.0);
    word(e, "SHAPE");
    word(e, def->name.c_str());
    word(e, "0");
    wordEnd(e, "0");
}

void freeVias(Exporter& e, const SList* vias)
{
    for (const Via* v = Via_First(vias); v && !e.failed; v = v->next)
        freeComponent(e, "VIA", v->x, v->y, Cadx_ViaDefOfVia(&e.model, v, &e.viaDefCounter));
}

void freeNodes(Exporter& e, const SList* nodes, const Net* net, bool skipMarked)
{
    for (NetNode* n = Node_First(nodes); n && !e.failed; n = Node_Next(n)) {
        if (n->deleted || (skipMarked && (n->flags & kNodeMark)) || !n->layer || layerTypeIsNc(n->layer->type))
            continue;
        Node_SetMark(n);
        freeComponent(e, "PAD", n->x, n->y, Cadx_ViaDefOfFlash(&e.model, n, net, &e.viaDefCounter));
    }
}

void writeComponents(Exporter& e)
{
    section(e, kGcComponents, false);
    for (const CadxPartGroup& g : e.model.groups)
        for (const CadxVariant& v : g.variants)
            for (const CadxComponentRecord& r : v.comps)
                if (!e.failed)
                    writeComponent(e, v, r);
    const DesignData* d = Dsn_Of(e.w);
    freeVias(e, d ? d->freeVias : nullptr);
    freeNodes(e, Node_EditorList(e.w, nullptr), nullptr, true);
    const NetList* nets = Net_DesignList(e.w);
    for (const Net* net = nets ? nets->head : nullptr; net && !e.failed; net = net->next) {
        if (netHasPins(net))
            continue;
        freeVias(e, net->vias);
        freeNodes(e, net->nodes, net, false);
    }
    section(e, kGcComponents, true);
}

// --- $DEVICES, $SIGNALS, $TRACKS, $LAYERS ----------------------------------------------------

void writeDevice(Exporter& e, const char* name)
{
    const Device* d = Dev_Find(Dev_DesignList(e.w), name);
    keyLine(e, "DEVICE", name);
    if (!d)
        return;
    static const char* const kFields[] = {"PART", "TYPE", "STYLE", "PACKAGE", "VALUE", "TOL",
                                          "NTOL", "PTOL", "VOLTS", "DESC"};
    for (int f = kDevPartName; f < kDevFieldCount; ++f) {
        const char* t = Dev_Field(d, f);
        if (t && *t)
            keyLine(e, kFields[f - kDevPartName], t);
    }
    for (const DevicePin* p = d->pinFirst; p; p = p->next) {
        const char* pin = p->texts[kDevPinName];
        const char* desc = p->texts[kDevPinDesc];
        const char* func = p->texts[kDevPinFunc];
        if (pin && *pin && desc && *desc) {
            word(e, "PINDESC");
            word(e, pin);
            wordEnd(e, desc);
        }
        if (pin && *pin && func && *func) {
            word(e, "PINFUNCT");
            word(e, pin);
            wordEnd(e, func);
        }
    }
    attributes(e, d->attrs);
}

void writeDevices(Exporter& e)
{
    section(e, kGcDevices, false);
    for (const CadxPartGroup& g : e.model.groups) {
        std::deque<std::string> names; // newest first
        for (const CadxVariant& v : g.variants)
            for (const CadxComponentRecord& r : v.comps) {
                bool known = r.device.empty();
                for (const std::string& n : names)
                    known = known || n == r.device;
                if (!known)
                    names.push_front(r.device);
            }
        for (const std::string& n : names)
            if (!e.failed)
                writeDevice(e, n.c_str());
    }
    keyLine(e, "DEVICE", "DegenDEVICE");
    section(e, kGcDevices, true);
}

void writeSignals(Exporter& e)
{
    section(e, kGcSignals, false);
    const NetList* nets = Net_DesignList(e.w);
    // A net without pins is still declared (without nodes), so that it comes back as a net.
    for (const Net* net = nets ? nets->head : nullptr; net && !e.failed; net = net->next) {
        if (net->name[0])
            keyLine(e, "SIGNAL", net->name);
        for (const ListNode* l = Net_GetPinList(net)->head; l && !e.failed; l = l->next) {
            const auto* c = static_cast<const PlacedComp*>(l->aux);
            const auto* pin = static_cast<const Pin*>(l->data);
            const auto found = e.records.find(c);
            const CadxComponentRecord* r = found == e.records.end() ? nullptr : found->second;
            if (!r || r->refdes.empty() || !pin || !pin->name[0])
                continue;
            word(e, "NODE");
            word(e, r->refdes.c_str());
            wordEnd(e, pin->name);
        }
    }
    section(e, kGcSignals, true);
}

bool drawnWithAperture(const Workspace* w, const Item* item)
{
    return item->width < 0 && Dcode_IsValidIndex(Dcode_TableOf(w), item->aperture);
}

void writeTracks(Exporter& e)
{
    section(e, kGcTracks, false);
    std::deque<int32_t> codes; // newest first
    const NetList* nets = Net_DesignList(e.w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = net->next)
        for (const Item* item = Item_First(net->objects); item; item = item->next) {
            const int kind = item->kind & kItemKindMask;
            if ((kind != kItemLine && kind != kItemCircle && kind != kItemArc) || !drawnWithAperture(e.w, item))
                continue;
            bool known = false;
            for (int32_t c : codes)
                known = known || c == item->aperture;
            if (!known)
                codes.push_front(item->aperture);
        }
    const DcodeTable* table = Dcode_TableOf(e.w);
    for (int32_t c : codes) {
        word(e, "TRACK");
        word(e, ("Track_" + std::to_string(c)).c_str());
        lengthEnd(e, ApBase_GetSizeX(Dcode_GetAperture(table, c)));
    }
    put(e, "TRACK ZEROTRACK  -1\n");
    section(e, kGcTracks, true);
}

void writeLayers(Exporter& e)
{
    section(e, kGcLayers, false);
    for (const GencadLayerName& n : e.layers) {
        if (n.name.empty() || !n.layer || !n.layer->name[0])
            continue;
        word(e, "DEFINE");
        word(e, n.name.c_str());
        wordEnd(e, n.layer->name);
    }
    DesignData* d = Dsn_Of(e.w);
    for (const LayerSet* s = d ? LSet_FirstUsed(&d->layerSets) : nullptr; s && !e.failed; s = LSet_NextUsed(s)) {
        if (s->type != 1)
            continue;
        keyLine(e, "LAYERSET", ("LAYERSET" + std::to_string(s->number)).c_str());
        for (const LayerSetMember* m = LSet_FirstMember(s); m; m = LSet_NextMember(m))
            if (m->layer)
                keyLine(e, "LAYER", layerName(e, m->layer));
    }
    section(e, kGcLayers, true);
}

// --- $ROUTES ---------------------------------------------------------------------------------

struct RouteState {
    int32_t dcode = -1; // -2 once ZEROTRACK is chosen
    const Layer* layer = nullptr;
};

void planeOutline(Exporter& e, const SList* vertices)
{
    const std::string name = "Plane_" + std::to_string(e.plane++);
    if (!vertices || vertices->count <= 3)
        return;
    keyLine(e, "PLANE", name.c_str());
    outline(e, vertices);
}

void routeItems(Exporter& e, const SList* items, RouteState& st);

void routeItem(Exporter& e, const Item* item, RouteState& st)
{
    if (!item->layer)
        return;
    const int kind = item->kind & kItemKindMask;
    if (drawnWithAperture(e.w, item)) {
        if (item->aperture != st.dcode) {
            keyLine(e, "TRACK", ("Track_" + std::to_string(item->aperture)).c_str());
            st.dcode = item->aperture;
        }
    } else {
        if (kind != kItemPolygon || !item->poly.params)
            return;
        const int32_t pattern = item->poly.params->word[kPwPattern];
        if (pattern == kPolyPatternDcode)
            return;
        if (pattern == kPolyPatternSolid && st.dcode != -2) {
            keyLine(e, "TRACK", "ZEROTRACK");
            st.dcode = -2;
        }
    }
    if (kind != kItemText && item->layer != st.layer) {
        keyLine(e, "LAYER", layerName(e, item->layer));
        st.layer = item->layer;
    }
    if (kind != kItemPolygon) {
        graphic(e, item);
        return;
    }
    // A solid area drawn with a track goes out as the plane it is, under that track (which the
    // import fills with lines of its width again), rather than as its many fill lines.
    const bool solidDrawn = item->poly.polyType == kPolyFilled && item->poly.params &&
                            item->poly.params->word[kPwPattern] == kPolyPatternSolid && drawnWithAperture(e.w, item);
    if (item->poly.polyType == kPolyPlain || solidDrawn) {
        planeOutline(e, item->poly.outline);
        for (const Item* v = Item_First(item->poly.voids); v && !e.failed; v = v->next)
            planeOutline(e, v->poly.outline);
    } else if (item->poly.polyType == kPolyFilled) {
        if (Item_First(item->poly.fills))
            routeItems(e, item->poly.fills, st);
        else
            e.noFillLines = true;
    }
}

void routeItems(Exporter& e, const SList* items, RouteState& st)
{
    for (const Item* item = Item_First(items); item && !e.failed; item = item->next)
        routeItem(e, item, st);
}

void writeRoutes(Exporter& e)
{
    section(e, kGcRoutes, false);
    const NetList* nets = Net_DesignList(e.w);
    // A net without pins has no route: its copper went out as artwork and its vias as VIA
    // components, and a second copy would come back doubled.
    for (const Net* net = nets ? nets->head : nullptr; net && !e.failed; net = net->next) {
        if (!netHasPins(net))
            continue;
        if (net->name[0])
            keyLine(e, "ROUTE", net->name);
        RouteState st;
        routeItems(e, net->objects, st);
        for (const Via* v = Via_First(net->vias); v && !e.failed; v = v->next) {
            const CadxViaDef* def = Cadx_ViaDefOfVia(&e.model, v, &e.viaDefCounter);
            if (!def)
                continue;
            word(e, "VIA");
            word(e, padstackName(def->def).c_str());
            length(e, v->x);
            length(e, v->y);
            word(e, "ALL");
            word(e, "-2");
            wordEnd(e, ("Via_" + std::to_string(e.viaNumber++)).c_str());
        }
        const Layer* last = nullptr;
        for (const NetNode* n = Node_First(net->nodes); n && !e.failed; n = Node_Next(n)) {
            if (n->deleted)
                continue;
            const CadxApertureUsage* u = Cadx_FindOrAddApertureUsage(&e.model, n->aperture, 0, 0);
            if (n->layer != last) {
                keyLine(e, "LAYER", layerName(e, n->layer));
                last = n->layer;
            }
            word(e, "TESTPAD");
            word(e, padName(u).c_str());
            length(e, n->x);
            length(e, n->y);
            word(e, "0.0");
            word(e, "0");
            wordEnd(e, ("Via_" + std::to_string(e.viaNumber++)).c_str());
        }
    }
    section(e, kGcRoutes, true);
}

// --- The run ---------------------------------------------------------------------------------

bool copyBack(Exporter& e, FILE* from, FILE* to) { return Cadx_CopyBack(from, to, &e.failed, kModule, kWriteFailed); }

void showNotes(Exporter& e)
{
    if (e.approximated)
        Msg_ReportMessage(kSevWarning, kModule, kNoteApproximated);
    if (e.fontNote)
        Msg_ReportMessage(kSevWarning, kModule, kNoteFont, Units_FormatCurrent(e.w, kTenMils).text);
    if (e.noFillLines)
        Msg_ReportMessage(kSevComment, kModule, kNoteNoFillLines);
    if (e.artworkPolygon)
        Msg_ReportMessage(kSevComment, kModule, kNoteArtworkPolygon);
}

int writeAll(Exporter& e, FILE* file)
{
    e.out = {file, Units_CurrentUnit(e.w) == kUnitsMil ? 0 : 1};
    Cadx_BeginExportModel(e.w, &e.model, kCadxGencad, 21);
    e.layers = Gencad_MapLayers(e.w);
    if (Cadx_BuildPartDecals(&e.model) != 0)
        return 1;
    for (const CadxPartGroup& g : e.model.groups)
        for (const CadxVariant& v : g.variants)
            for (const CadxComponentRecord& r : v.comps)
                e.records.emplace(r.comp, &r);
    writeHeader(e);
    writeBoard(e);
    CadxTempFile components;
    CadxTempFile rest;
    if (!e.failed && (components.Open() || rest.Open())) {
        e.failed = true;
        Msg_ReportMessage(kSevError, kModule, kWriteFailed);
    }
    if (!e.failed) {
        e.out.f = rest.f;
        writeDevices(e);
        writeSignals(e);
        writeTracks(e);
        writeLayers(e);
        writeRoutes(e);
        e.failed = e.failed || Gencad_WriteMech(Layer_CurrentList(e.w), &e.out) != 0;
        e.out.f = components.f;
        writeComponents(e);
        e.out.f = file;
        writePads(e);
        writePadstacks(e);
        writeShapes(e);
        copyBack(e, components.f, file) && copyBack(e, rest.f, file);
    }
    return e.failed ? 1 : 0;
}

void addName(std::vector<GencadLayerName>* map, const Layer* layer, const std::string& name)
{
    if (!layer)
        return;
    for (const GencadLayerName& n : *map)
        if (n.layer == layer)
            return;
    std::string text = name.size() > 21 ? name.substr(0, 20) : name;
    for (const GencadLayerName& n : *map)
        if (n.name == text)
            text = Layer_DefaultName(layer->number).text;
    map->push_back({text, layer});
}

bool mapped(const std::vector<GencadLayerName>& map, const Layer* layer)
{
    for (const GencadLayerName& n : map)
        if (n.layer == layer)
            return true;
    return false;
}

void mapSetMembers(std::vector<GencadLayerName>* map, const LayerSet* s, const Layer* top, const Layer* bottom, int* k)
{
    for (const LayerSetMember* m = s ? LSet_FirstMember(s) : nullptr; m; m = LSet_NextMember(m))
        if (m->layer && m->layer != top && m->layer != bottom && !mapped(*map, m->layer))
            addName(map, m->layer, "INNER" + std::to_string((*k)++));
}

} // namespace

std::vector<GencadLayerName> Gencad_MapLayers(Workspace* w)
{
    std::vector<GencadLayerName> map;
    const LayerList* layers = Layer_CurrentList(w);
    const Layer* top = Layer_FindType0(layers);
    const Layer* bottom = Layer_FindType3(layers);
    bool allNumbered = true;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (Cadx_IsInnerCopperType(l->type)) {
            // LAYER<n> is a documentation layer, not copper.
            int32_t n = 0;
            const int prefix = Gencad_NumberedLayerIndex(l->name, &n);
            allNumbered = allNumbered && prefix != 5 && prefix != 2;
        }
    int k = 1;
    if (allNumbered) {
        addName(&map, top, "TOP");
        addName(&map, bottom, "BOTTOM");
        for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
            if (Cadx_IsInnerCopperType(l->type))
                addName(&map, l, l->name);
    } else {
        addName(&map, top, "TOP");
        DesignData* d = Dsn_Of(w);
        const LayerSetHead* sets = d ? &d->layerSets : nullptr;
        const LayerSet* topSet = top ? LSet_FindOfTypeWithLayer(sets, 1, top->number) : nullptr;
        const LayerSet* bottomSet = bottom ? LSet_FindOfTypeWithLayer(sets, 1, bottom->number) : nullptr;
        mapSetMembers(&map, topSet, top, bottom, &k);
        for (const LayerSet* s = sets ? LSet_FirstUsed(sets) : nullptr; s; s = LSet_NextUsed(s))
            if (s->type == 1 && s != topSet && s != bottomSet)
                mapSetMembers(&map, s, top, bottom, &k);
        mapSetMembers(&map, bottomSet, top, bottom, &k);
        addName(&map, bottom, "BOTTOM");
    }
    int b = 1;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (mapped(map, l))
            continue;
        switch (l->type) {
        case 1: case 2: case 14: addName(&map, l, "INNER" + std::to_string(k++)); break;
        case 4: case 18: addName(&map, l, "LAYER" + std::to_string(b++)); break;
        case 7: case 16: addName(&map, l, "SILKSCREEN_TOP"); break;
        case 8: case 17: addName(&map, l, "SILKSCREEN_BOTTOM"); break;
        case 11: addName(&map, l, "SOLDERMASK_TOP"); break;
        case 12: addName(&map, l, "SOLDERMASK_BOTTOM"); break;
        case 19: addName(&map, l, "SOLDERPASTE_TOP"); break;
        case 20: addName(&map, l, "SOLDERPASTE_BOTTOM"); break;
        default: break;
        }
    }
    return map;
}

int Gencad_WriteDesign(Workspace* w, FILE* file)
{
    Exporter e;
    e.w = w;
    int result = 1;
    try {
        result = writeAll(e, file);
    } catch (const std::bad_alloc&) {
        Msg_ReportMessage(kSevNoMemory, kModule, kWriteFailed);
        result = 1;
    }
    Cadx_ClearNodeMarks(w);
    Cadx_FreeExportModel(&e.model);
    showNotes(e);
    return result;
}

int Gencad_ExportFile(Workspace* w, const char* path)
{
    return Cadx_ExportWhole(w, path, Msg_GetText(kMsgGencadImport, 102), kModule, kWriteFailed,
                            [&](FILE* f) { return Gencad_WriteDesign(w, f); });
}
