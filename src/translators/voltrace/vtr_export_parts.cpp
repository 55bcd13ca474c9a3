// The Voltrace export's component side: via types, the parts of loose vias, part decals with
// their terminals and pad stacks, the one-terminal decals of the via types, part types and the
// placed parts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "core/msg_catalog.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/voltrace/vtr_export.h"

namespace {

constexpr int32_t kEmptyPad = 254000;

// Null for a missing usage or an index outside the table; callers fall back to a default pad or
// skip their check.
const Aperture* apertureOf(const VtrExport* e, const CadxApertureUsage* u)
{
    const DcodeTable* t = Dcode_TableOf(e->w);
    return u && Dcode_IsValidIndex(t, u->aperture) ? Dcode_GetAperture(t, u->aperture) : nullptr;
}

// The shape fields of one pad: a via pad or a decal pad, relative to the usage's rotation; a
// decal pad with outline arguments in outline mode.
int padShape(VtrExport* e, const CadxApertureUsage* u, bool via, const VtrPadArgs* args)
{
    e->pads.f = e->f;
    const Aperture* a = apertureOf(e, u);
    if (!a)
        return Vtr_WriteRectPad(&e->pads, kEmptyPad, kEmptyPad);
    // Via pads and decal pads go through different aperture writers. Only the decal writer can be
    // given args, and its outline flag is 1 just when they are present.
    const int failed = Cadx_WriteUsageAperture(e->w, a, u, [&](const Aperture* part, int angle) {
        return via ? Ap_WriteVoltrace2(part, &e->pads, angle) : Ap_WriteVoltrace(part, &e->pads, angle, args ? 1 : 0, args);
    });
    if (failed)
        e->failed = true;
    return failed;
}

// As padLines uses it, type 0 is the top layer and type 3 the bottom.
bool hasEntryOfType(const CadxPadDef* def, int32_t type)
{
    for (const CadxPadLayer& p : def->layers)
        if (p.layer && p.layer->type == type)
            return true;
    return false;
}

// Has to equal the number of lines padLines writes for a decal, since it goes out ahead of them.
// With one top entry and no inner pad it is 0 + 1 + 0 + 1 = 2. A via type without an inner pad
// gets one more line, which Vtr_WriteViaTypes adds itself.
int padLineCount(const CadxPadDef* def)
{
    return (def->firstInner ? 1 : 0) + static_cast<int>(def->layers.size()) + (hasEntryOfType(def, 0) ? 0 : 1) +
           (hasEntryOfType(def, 3) ? 0 : 1);
}

// Only raises the warning flag; the pad and drill are written unchanged.
void noteDrillOverPad(VtrExport* e, const CadxApertureUsage* u, int32_t drill)
{
    const Aperture* a = apertureOf(e, u);
    if (a && drill > 0 && a->GetMaxSize() < drill)
        e->drillOverPad = true;
}

// " <layer> " and the shape of every pad line of a stack; decal pads end with the drill. The
// inner-layer pad is never in outline mode.
int padLines(VtrExport* e, const CadxPadDef* def, bool via, VtrPadArgs* args = nullptr)
{
    const auto line = [&](int layer, const CadxApertureUsage* u) {
        if (u && !via)
            noteDrillOverPad(e, u, def->drillSize);
        // Vtr_WriteOutlinePad reads this layer to place its pieces, so it must be set before the
        // shape is written.
        if (args)
            args->layer = layer;
        // A null usage becomes a round pad of size 0. Without args the -1 line cannot enter
        // outline mode.
        return Vtr_PutInt(e, layer) || (u ? padShape(e, u, via, layer == -1 ? nullptr : args) : Vtr_PutText(e, " 0 R")) ||
               (!via && Vtr_PutLong(e, Vtr_ToBasic(def->drillSize))) || Vtr_PutNewline(e);
    };
    // A via type states its inner layers even when the definition has no inner pad; a decal leaves
    // that line out.
    if (via && !def->firstInner && line(-1, nullptr))
        return 1;
    if (def->firstInner && line(-1, def->firstInner))
        return 1;
    for (const CadxPadLayer& p : def->layers)
        if (line(Vtr_PadLayerNumber(e, p.layer), p.usage))
            return 1;
    // Missing bottom and top entries are filled with size 0 pads, so each stack has both outer
    // lines.
    return (!hasEntryOfType(def, 3) && line(0, nullptr)) || (!hasEntryOfType(def, 0) && line(-2, nullptr));
}

// Takes the stated drill, else 0.8 of the first layer pad's X size, else 330200. A pad 1000000
// wide without a drill gives 800000.
int32_t viaDrill(const VtrExport* e, const CadxPadDef* def)
{
    if (def->drillSize > 0)
        return def->drillSize;
    const Aperture* a = def->layers.empty() ? nullptr : apertureOf(e, def->layers.front().usage);
    const int32_t d = a ? static_cast<int32_t>(std::lround(0.8 * a->GetSizeX())) : 0;
    return d > 0 ? d : 330200;
}

// The span of a blind or buried via: its smallest and largest drawing numbers, when they are not
// the whole board.
int viaSpan(VtrExport* e, const CadxPadDef* def)
{
    // The start values are sentinels: if no layer has a positive drawing number, low stays
    // INT32_MAX and no span is written.
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (const LayerSetMember* m = def->layerSet ? LSet_FirstMember(def->layerSet) : nullptr; m;
         m = LSet_NextMember(m)) {
        const int32_t n = Vtr_LayerDrawNumber(e, m->layer);
        if (n > 0) {
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    // Only the extremes count. With four copper layers, a set of 2 and 3 writes "2" and "3", while
    // a set of 1 and 4 counts as the whole board and writes nothing.
    if (low == INT32_MAX || (low == 1 && high == e->copperCount))
        return 0;
    return Vtr_PutInt(e, low) || Vtr_PutInt(e, high);
}

// Oldest first: the model keeps its lists newest first.
template <class T, class F>
int eachOldestFirst(const std::deque<T>& list, F f)
{
    // Stops at the first non-zero answer and returns 1, so a failed write ends the walk; an empty
    // list answers 0.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (f(*it))
            return 1;
    return 0;
}

int viaPartsOf(VtrExport* e, const SList* vias, const std::string& prefix)
{
    // The counter starts again for each list, so callers pass a different prefix for each one. A
    // via without a definition is passed over.
    int counter = 0;
    for (const Via* v = Via_First(vias); v; v = v->next) {
        const CadxViaDef* def = Cadx_ViaDefOfVia(&e->model, v, &e->viaCounter);
        if (def && Vtr_WriteViaPart(e, Cadx_UniqueRefdes(&e->model, prefix.c_str(), &counter), def, v->x, v->y))
            return 1;
    }
    return 0;
}

// --- Decals ----------------------------------------------------------------------------------

bool isBlankText(const Item* i)
{
    // Null, empty and blank-or-tab texts all count as blank: the leading run of blanks then covers
    // the whole string.
    const char* s = i->text.string;
    return !s || std::strspn(s, " \t") == std::strlen(s);
}

// The defaults are what labelOf returns when the list is empty or does not start with a text.
struct Label {
    GeomPoint at {0, 0};
    double rotation = 0.0;
};

// The first reference-designator text: its rotation and the corner of its box that reads first.
Label labelOf(const SList* texts)
{
    Label l;
    const Item* t = Item_First(texts);
    if (!t || (t->kind & kItemKindMask) != kItemText)
        return l;
    // Brings the angle into 0 up to 360: -90 becomes 270, and 450 becomes 90.
    double r = t->text.style ? std::fmod(t->text.style->rotation, 360.0) : 0.0;
    l.rotation = r < 0 ? r + 360.0 : r;
    const Box& b = t->box;
    const auto near = [&](double a) { return std::fabs(l.rotation - a) < 0.001; };
    // The box corner at which the text starts depends on its direction: at 90 degrees that is the
    // right bottom corner, at 180 the right top. Angles that are not near a quarter turn take the
    // lower left corner, as 0 does.
    l.at = near(90) ? GeomPoint {b.xmax, b.ymin} : near(180) ? GeomPoint {b.xmax, b.ymax}
         : near(270) ? GeomPoint {b.xmin, b.ymax} : GeomPoint {b.xmin, b.ymin};
    return l;
}

// One walk serves both counting and writing: with a null e->f it only adds up *count. Because both
// uses share the same filters, the counts in a decal's header match the records that follow.
// Pieces and texts need separate calls, as the header counts them separately and the outlines of
// pads go between them.
int decalGraphics(VtrExport* e, const PartDef* part, bool texts, int* count)
{
    *count = 0;
    for (const Item* i = part ? Item_First(part->graphics) : nullptr; i; i = i->next) {
        const int32_t layer = Vtr_LayerDrawNumber(e, i->layer);
        const bool text = (i->kind & kItemKindMask) == kItemText;
        if (layer <= 0 || text != texts || (text && isBlankText(i)))
            continue;
        const int pieces = text ? 1 : Vtr_ItemPieceCount(e, i);
        if (pieces < 0)
            continue;
        *count += pieces;
        // Vtr_WriteText answers 13 for a blank text, so only 1 is taken as a failure.
        if (e->f && (text ? Vtr_WriteText(e, i, part->anchorX, part->anchorY) == 1
                          : Vtr_WriteItemPieces(e, i, layer, -1, Cadx_IsCopperType(i->layer->type), part->anchorX,
                                                part->anchorY)))
            return 1;
    }
    return 0;
}

// The stream must be put back before returning, or the following header would have nowhere to go.
int decalCount(VtrExport* e, const PartDef* part, bool texts)
{
    FILE* out = e->f;
    e->f = nullptr; // counted, not written
    int count = 0;
    decalGraphics(e, part, texts, &count);
    e->f = out;
    return count;
}

int terminals(VtrExport* e, const CadxVariant& v, int32_t ax, int32_t ay)
{
    for (const CadxPinPad& p : v.pads) {
        // Large enough for any two int32 values: "T", twice 11 characters, two blanks and the
        // terminator make 26.
        char terminal[64];
        // Places are relative to the decal's anchor and in basic units, so a pin 100 internal
        // units right of it starts with "T300".
        std::snprintf(terminal, sizeof terminal, "T%ld %ld ", static_cast<long>(Vtr_ToBasic(p.x - ax)),
                      static_cast<long>(Vtr_ToBasic(p.y - ay)));
        if (Vtr_PutText(e, terminal) || Vtr_PutPointLine(e, 0, 0))
            return 1;
    }
    return 0;
}

// The pins' pad stacks into the stream written now, the outlines of pads the format has no
// shape for into the pieces' scratch file; *stacks counts the stacks, *outlines the pieces.
int decalStacks(VtrExport* e, const CadxVariant& v, int32_t ax, int32_t ay, FILE* pieces, int* stacks, int* outlines)
{
    // One args object serves all the pins; the pin number and origin are set anew for each, and
    // the layer for each pad line.
    VtrPadArgs args {e, pieces, outlines, 0, 0, 0};
    for (size_t i = 0; i < v.pads.size(); ++i) {
        const CadxPadDef* def = v.pads[i].def;
        if (!def)
            continue; // a pin whose pads could not be made keeps its terminal, without a stack
        // Counts only the stacks really written, while the PAD number follows the pin's place. If
        // the second of three pins has no definition, PAD 1 and PAD 3 are written, with a stack
        // count of 2 beside three terminals.
        ++*stacks;
        args.pin = static_cast<int>(i);
        // Subtracting this origin moves an outline drawn around the pin into the decal's frame.
        // With the anchor at 100 and the pin at 130 the origin is -30, so a vertex at 5 is written
        // at 35.
        args.ox = ax - v.pads[i].x;
        args.oy = ay - v.pads[i].y;
        if (Vtr_PutText(e, "PAD") || Vtr_PutInt(e, static_cast<int>(i + 1)) || Vtr_PutInt(e, padLineCount(def)) ||
            Vtr_PutNewline(e) || padLines(e, def, false, &args))
            return 1;
    }
    return 0;
}

// The header states how many pieces and stacks follow, but the pieces from outlined pads are known
// only once the stacks have been written. So the stacks and outlines go to memory first, then the
// header goes out, followed by graphics, outlines, texts, terminals and stacks in that order.
int writeDecal(VtrExport* e, const CadxPartGroup& g, const CadxVariant& v)
{
    const PartDef* part = g.part;
    const int32_t ax = part ? part->anchorX : 0, ay = part ? part->anchorY : 0;
    const Label label = labelOf(part ? part->refdesTexts : nullptr);
    VtrScratch stackFile, outlineFile;
    if (!stackFile.f || !outlineFile.f) {
        Msg_ReportMessage(kSevError, kVtrExportModule, 109);
        return 1;
    }
    FILE* out = e->f;
    e->f = stackFile.f;
    int stacks = 0, outlines = 0;
    const int stacked = decalStacks(e, v, ax, ay, outlineFile.f, &stacks, &outlines);
    // Restored before the result is looked at: the scratch streams close when this function
    // returns, and e->f must not keep pointing to one, even after a failure.
    e->f = out;
    const int pieces = decalCount(e, part, false) + outlines, texts = decalCount(e, part, true);
    char rotation[32];
    // The decal's label rotation is cut to whole degrees, so 44.9 is written as 44.
    std::snprintf(rotation, sizeof rotation, " %d", static_cast<int>(label.rotation));
    // Only satisfies decalGraphics, which sets it to 0 on each call; the counts in the header were
    // taken above.
    int count = 0;
    // The older header the reader takes: name, two words it passes over, the anchor, the label's
    // rotation, the pieces, terminals and stacks, one more word, the texts. The placed parts carry
    // their labels' positions.
    return stacked || Vtr_PutTwo(e, Vtr_Word(v.name.c_str()).c_str(), "I") || Vtr_PutInt(e, 0) ||
           Vtr_PutPoint(e, ax, ay) || Vtr_PutText(e, rotation) || Vtr_PutInt(e, pieces) ||
           Vtr_PutInt(e, static_cast<int>(v.pads.size())) || Vtr_PutInt(e, stacks) || Vtr_PutInt(e, 0) ||
           Vtr_PutInt(e, texts) ||
           Vtr_PutNewline(e) || decalGraphics(e, part, false, &count) || Vtr_CopyScratch(e, &outlineFile) ||
           decalGraphics(e, part, true, &count) || terminals(e, v, ax, ay) || Vtr_CopyScratch(e, &stackFile);
}

// True when the names are exactly "1", "2", "3" and so on in order, and also for no pins; a name
// such as "01" makes it false.
bool pinsNumbered(const std::vector<const Pin*>& pins)
{
    for (size_t i = 0; i < pins.size(); ++i)
        if (std::to_string(i + 1) != pins[i]->name)
            return false;
    return true;
}

int writePartType(VtrExport* e, const CadxPartGroup& g)
{
    if (g.variants.empty())
        return 0;
    // The list is newest first, so back() is the oldest variant and leads the line. At most three
    // more follow: five variants A to E, from the oldest, give "A:B:C:D".
    std::string line = Vtr_Word(g.name.c_str()) + " " + Vtr_Word(g.variants.back().name.c_str());
    int further = 0;
    for (auto it = std::next(g.variants.rbegin()); it != g.variants.rend() && further < 3; ++it, ++further)
        line += ":" + Vtr_Word(it->name.c_str());
    if (Vtr_PutText(e, line.c_str()) || Vtr_PutText(e, " I UND 0 0"))
        return 1;
    const std::vector<const Pin*> pins = Cadx_VariantPins(g.variants.back(), g.part);
    // Pins named by their own position need no name list, so the pin count goes out as 0.
    if (pinsNumbered(pins))
        return Vtr_PutLine(e, " 0 0");
    if (Vtr_PutInt(e, static_cast<int>(pins.size())) || Vtr_PutLine(e, " 0"))
        return 1;
    // Nine names a line. The newline after the last name shares its condition with the ninth, so
    // 18 pins end in one newline, not two; 20 pins make lines of 9, 9 and 2.
    for (size_t i = 0; i < pins.size(); ++i)
        if (Vtr_PutTwo(e, Vtr_Word(pins[i]->name).c_str(), " ") || ((i % 9 == 8 || i + 1 == pins.size()) && Vtr_PutNewline(e)))
            return 1;
    return 0;
}

double writtenRotation(const PlacedComp* c)
{
    double r = Comp_GetRotation(c);
    const int32_t mirror = Comp_GetMirror(c);
    // Mirror code 2 negates the angle and code 1 takes it from 180: 90 under code 2 becomes -90
    // and then 270, and 30 under code 1 becomes 150.
    r = mirror == 2 ? -r : mirror == 1 ? 180.0 - r : r;
    // The small tolerance keeps rounding noise just below zero from being turned into 360.
    while (r < -0.000001)
        r += 360.0;
    return r;
}

// The decal argument is the variant's place in its group, counted from the oldest.
int writePart(VtrExport* e, const CadxPartGroup& g, const CadxVariant& v, int decal, const CadxComponentRecord& r)
{
    const PlacedComp* c = r.comp;
    const GeomPoint at = Comp_GetPosition(c);
    const Label label = labelOf(Comp_GetRefdesTexts(c));
    // A component without designator texts gets its label at its own position rather than at the
    // empty label's 0, 0.
    const GeomPoint labelAt = Item_First(Comp_GetRefdesTexts(c)) ? label.at : at;
    char rotation[48], labelRotation[32];
    std::snprintf(rotation, sizeof rotation, " %.01f  U ", writtenRotation(c));
    std::snprintf(labelRotation, sizeof labelRotation, " %.01f ", label.rotation);
    if (Vtr_PutTwo(e, Vtr_Word(r.refdes.c_str()).c_str(), Vtr_Word(g.name.c_str()).c_str()))
        return 1;
    // The first three variants are chosen by the index near the line's end. From the fourth on,
    // the decal is named after an "@" and that index is written as 0.
    if (decal > 2 && (Vtr_PutText(e, "@") || Vtr_PutText(e, Vtr_Word(v.name.c_str()).c_str())))
        return 1;
    return Vtr_PutPoint(e, at.x, at.y) || Vtr_PutText(e, rotation) ||
           Vtr_PutText(e, Comp_IsUnmirroredCode(Comp_GetMirror(c)) ? "N" : "M") ||
           Vtr_PutPoint(e, labelAt.x, labelAt.y) || Vtr_PutText(e, labelRotation) ||
           Vtr_PutInt(e, decal < 3 ? decal : 0) || Vtr_PutNewline(e);
}

} // namespace

// Splits an outlined pad in two: the stack's line gets a size 0 "S" pad, and the real shape goes
// as copper pieces to args->pieces. The pieces are added to *args->count, which writeDecal
// includes in the header. Missing args are a failure, as there is nowhere to put the shape.
int Vtr_WriteOutlinePad(VtrPadOut* out, const SList* items, const VtrPadArgs* args)
{
    if (!args || !args->e)
        return 1;
    VtrExport* e = args->e;
    // -2 draws on the top, 0 on the bottom, -1 (every inner layer) nowhere, others on themselves.
    const int32_t layer = args->layer == -2 ? 1 : args->layer == 0 ? e->copperCount : args->layer;
    FILE* stack = e->f;
    if (Vtr_PutCoord(e, 0) || Vtr_PutText(e, "S"))
        return 1;
    // Leaves before the stream is switched, so nothing has to be restored.
    if (args->layer == -1)
        return 0;
    e->f = args->pieces;
    // The outline comes in the part's frame already: a mirrored part's pad was mirrored back
    // with its turn (Cadx_WriteUsageAperture).
    int failed = 0;
    // A failure ends the loop instead of returning, so that the stack's stream is always put back
    // below.
    for (const Item* i = Item_First(items); i && !failed; i = i->next) {
        // Counted in the same mode as it is written; thinning in one and not the other could make
        // the header's count differ from the pieces.
        const int pieces = Vtr_ItemPieceCount(e, i, VtrOutlineMode::kExactPad);
        if (pieces < 0)
            continue;
        *args->count += pieces;
        // The piece's last field is the pin's place (written as style - 1).
        failed = Vtr_WriteItemPieces(e, i, layer, args->pin >= 0 ? args->pin + 1 : -1, true, args->ox, args->oy,
                                     VtrOutlineMode::kExactPad);
    }
    e->f = stack;
    (void)out;
    return failed;
}

// A null net or one without a pin list counts as having no pins.
int Vtr_NetPinCount(const Net* net) { return net && net->pins ? static_cast<int>(List_Count(net->pins)) : 0; }

std::string Vtr_DecalNameOfVia(const CadxViaDef* def)
{
    const std::string& n = def->name;
    // The length check matters because substr throws when its start is past the end. "ABCD12"
    // gives "VIPS12", and a name of four characters or fewer gives just "VIPS".
    return "VIPS" + (n.size() > 4 ? n.substr(4) : std::string());
}

int Vtr_WriteViaTypes(VtrExport* e)
{
    return eachOldestFirst(e->model.vias, [e](const CadxViaDef& v) -> int {
        const CadxPadDef* def = v.def;
        // A definition with no pads and no drill writes no via type.
        if (!def || (def->layers.empty() && !def->firstInner && def->drillSize <= 0))
            return 0;
        return Vtr_PutText(e, v.name.c_str()) || Vtr_PutCoord(e, viaDrill(e, def)) ||
               Vtr_PutInt(e, padLineCount(def) + (def->firstInner ? 0 : 1)) || viaSpan(e, def) ||
               Vtr_PutNewline(e) || padLines(e, def, true);
    });
}

int Vtr_WritePartLine(VtrExport* e, const std::string& name, const std::string& decal, int32_t x, int32_t y)
{
    return Vtr_PutTwo(e, name.c_str(), decal.c_str()) || Vtr_PutPoint(e, x, y) ||
           Vtr_PutLine(e, "0.0 U N 0 0 0.0 0 -1 0");
}

int Vtr_WriteViaPart(VtrExport* e, const std::string& name, const CadxViaDef* def, int32_t x, int32_t y)
{
    return Vtr_WritePartLine(e, name, Vtr_DecalNameOfVia(def), x, y);
}

// Uses the field order of writeDecal: no pieces, one terminal, one stack, no texts. The last line
// is left open after the pin number, so the caller must go on with the pad line count and a
// newline.
int Vtr_WriteOneTerminalHeader(VtrExport* e, const std::string& name)
{
    return Vtr_PutTwo(e, name.c_str(), " I 0 0 0 0 ") || Vtr_PutInt(e, 0) || Vtr_PutLine(e, " 1 1 0 0") ||
           Vtr_PutLine(e, "T0 0 0 0") || Vtr_PutText(e, "PAD") || Vtr_PutInt(e, 1);
}

int Vtr_WriteLooseViaParts(VtrExport* e)
{
    const DesignData* d = Dsn_Of(e->w);
    if (viaPartsOf(e, d ? d->freeVias : nullptr, "Via"))
        return 1;
    int m = 0;
    // Nets with a pin are passed over here. The number goes up for every net without pins, even
    // one without vias, so each net has its own prefix: "V1X", "V2X" and so on.
    for (const Net* n = Net_DesignList(e->w)->head; n; n = n->next)
        if (Vtr_NetPinCount(n) == 0 && viaPartsOf(e, n->vias, "V" + std::to_string(++m) + "X"))
            return 1;
    return 0;
}

int Vtr_WritePartDecals(VtrExport* e)
{
    return eachOldestFirst(e->model.groups, [e](const CadxPartGroup& g) {
        return eachOldestFirst(g.variants, [&](const CadxVariant& v) { return writeDecal(e, g, v); });
    });
}

int Vtr_WriteStackDecals(VtrExport* e)
{
    return eachOldestFirst(e->model.vias, [e](const CadxViaDef& v) -> int {
        if (!v.def)
            return 0;
        // The via's stack is written in decal form, so its lines carry the drill and no empty
        // inner line is added; padLineCount therefore goes out as it is.
        return Vtr_WriteOneTerminalHeader(e, Vtr_DecalNameOfVia(&v)) || Vtr_PutInt(e, padLineCount(v.def)) ||
               Vtr_PutNewline(e) || padLines(e, v.def, false);
    });
}

int Vtr_WritePartTypes(VtrExport* e)
{
    if (eachOldestFirst(e->model.groups, [e](const CadxPartGroup& g) { return writePartType(e, g); }))
        return 1;
    return eachOldestFirst(e->model.vias, [e](const CadxViaDef& v) -> int {
        const std::string name = Vtr_DecalNameOfVia(&v);
        // The part type and its decal share one name, which is the name Vtr_WriteViaPart puts on
        // the part's line.
        return v.def && (Vtr_PutTwo(e, name.c_str(), name.c_str()) || Vtr_PutLine(e, " I UND 0 0 0 0"));
    });
}

int Vtr_WriteParts(VtrExport* e)
{
    return eachOldestFirst(e->model.groups, [e](const CadxPartGroup& g) {
        // Restarts for each group and counts variants oldest first, even those without components,
        // so a number means the same place as in the decal list writePartType writes.
        int decal = 0;
        return eachOldestFirst(g.variants, [&](const CadxVariant& v) {
            const int number = decal++;
            return eachOldestFirst(v.comps, [&](const CadxComponentRecord& r) { return writePart(e, g, v, number, r); });
        });
    });
}
