// The Zarnoc ASCII export of layer contents: lines, rectangles, circles and arcs as LINE and ARC
// objects, texts, polygons, copper pours and plane objects of one layer, with their widths and
// nets, and the text style definitions the texts name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/poly_params.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/vertex.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_search.h"
#include "translators/zarnoc/zasc_export.h"
#include "translators/zarnoc/zasc_keywords.h"

namespace {

// Turns the items of one layer into LINE, ARC, TEXT, POLY, COPPERPOUR and PLANEOBJ text.
// ZascOut_WriteLayerContents goes through the layer map and captures each layer's board items and
// net items, so that a layer on which nothing was written gets no block. ZascOut_WriteItems
// filters a list and hands each item to the dispatcher, which picks the writer by kind and polygon
// type; a small Writer carries the net, indentation and shift. Texts enter their styles in
// e->textStyles as they are written, so ZascOut_WriteTextStyles has to run after the texts.
constexpr int32_t kOneMil = 12700;

// What stays the same for all items of one ZascOut_WriteItems call. A null net means items without
// a net.
struct Writer {
    ZascOut* e;
    const Net* net;
    int indent;
    // Subtracted from each coordinate; for layer contents this is the export offset.
    int32_t dx;
    int32_t dy;
    // Set for items inside a library pattern, where a plain polygon with voids is written as POLY
    // instead of a pour.
    bool pattern;
};

std::string pt(const Writer& w, int32_t x, int32_t y)
{
    // The difference is formed in 64 bits, so a far coordinate and an opposite shift do not
    // overflow on the way.
    return " (PT" + ZascOut_Point(w.e, static_cast<int32_t>(static_cast<int64_t>(x) - w.dx),
                                  static_cast<int32_t>(static_cast<int64_t>(y) - w.dy)) + ")";
}

std::string netPart(const Writer& w)
{
    // Without a named net a single space stands in its place.
    return w.net && w.net->name[0] ? " (NETNAMEREF" + ZascOut_Str(w.net->name) + ")" : std::string(" ");
}

std::string width(const Writer& w, const Item* item)
{
    return " (WIDTH" + ZascOut_Len(w.e, Cadx_ItemWidth(item, Dcode_TableOf(w.e->w))) + ")";
}

std::string real(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

void line(const Writer& w, const Item* item, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    ZascOut_Put(w.e, ZascOut_Indent(w.indent) + "(LINE" + pt(w, x1, y1) + pt(w, x2, y2) + width(w, item) + netPart(w) +
                         ")\n");
}

// Degrees of the direction from the centre, raised by 360 until above 1e-6.
double direction(int64_t dx, int64_t dy)
{
    double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180 / std::numbers::pi;
    while (a <= 1e-6)
        a += 360;
    return a;
}

// Writes centre, radius, start and sweep, the angles being derived from the end points rather than
// stored.
void arc(const Writer& w, const Item* item)
{
    const ItemArcTail& a = item->arc;
    const double start = direction(static_cast<int64_t>(a.sx) - a.cx, static_cast<int64_t>(a.sy) - a.cy);
    double sweep = direction(static_cast<int64_t>(a.ex) - a.cx, static_cast<int64_t>(a.ey) - a.cy) - start;
    // The sweep is always positive, counterclockwise from start to end. From east (360) to north
    // (90) the difference is -270 and becomes 90; equal start and end points give 0 and become a
    // full 360.
    while (sweep <= 1e-6)
        sweep += 360;
    ZascOut_Put(w.e, ZascOut_Indent(w.indent) + "(ARC" + pt(w, a.cx, a.cy) + " (RADIUS" + ZascOut_Len(w.e, a.radius) +
                         ") (STARTANGLE" + real(" %lf", start) + ") (SWEEPANGLE" + real(" %lf", sweep) + ")" +
                         width(w, item) + netPart(w) + ")\n");
}

struct JustWord {
    uint16_t code;
    const char* word;
};
// The codes are sums: 1 left, 2 right and 4 centred, with 8 for upper and 16 for lower. LOWERLEFT
// is 16 + 1 and UPPERCENTER is 8 + 4.
constexpr JustWord kJustWords[] = {{4, "CENTER"},       {5, "LEFT"},       {20, "LOWERCENTER"},
                                   {17, "LOWERLEFT"},   {18, "LOWERRIGHT"}, {6, "RIGHT"},
                                   {12, "UPPERCENTER"}, {9, "UPPERLEFT"},  {10, "UPPERRIGHT"}};

} // namespace

const char* ZascOut_JustifyWord(uint16_t code)
{
    for (const JustWord& j : kJustWords)
        if (j.code == code)
            return j.word;
    return "LOWERLEFT";
}

namespace {

// Writes one TEXT object. Asking for the style also enters it in the list of definitions, so the
// name used here is defined later by ZascOut_WriteTextStyles.
void text(const Writer& w, const Item* item)
{
    const std::string style = ZascOut_TextStyleOf(w.e, item);
    const char* s = item->text.string;
    if (style.empty() || !s || !*s)
        return; // a text without a font has no style to name
    std::string body;
    for (const char* c = s; *c; ++c)
        body += *c == '\r' ? std::string("\\r\\n") : std::string(1, *c);
    const TextStyle* ts = item->text.style;
    // The insertion point with its own justification: read back, the text stands where it stood.
    const char* just = ZascOut_JustifyWord(ts->justification);
    const bool mirrored = ts->flags & kTextMirrored;
    // For a mirrored text the angle is negated, as in the attributes of placed components, and the
    // flip is written separately.
    const double rotation = XfPoint_NormalizeAngle(mirrored ? -ts->rotation : ts->rotation);
    std::string out = ZascOut_Indent(w.indent) + "(TEXT" + pt(w, item->text.sx, item->text.sy) +
                      ZascOut_Str(body.c_str()) + " (TEXTSTYLEREF" + ZascOut_Str(style.c_str()) + ")";
    if (rotation > 1e-6)
        out += " (ROTATION" + real(" %.1lf", rotation) + ")";
    if (mirrored)
        out += " (ISFLIPPED TRUE)";
    ZascOut_Put(w.e, out + " (JUSTIFY " + just + "))\n");
}

// One (PT x y) line per vertex, two spaces deeper, from the last to the first; the first left
// out when it repeats the last.
void outline(const Writer& w, const SList* vertices, int indent)
{
    const Vertex* first = Vtx_First(vertices);
    const Vertex* last = first;
    while (last && Vtx_Next(last))
        last = Vtx_Next(last);
    std::string out;
    // The walk stops by comparing with the first vertex. A closed outline A B C D A gives A D C B,
    // the repeated A being dropped; a single vertex is still written because it is its own last
    // one, and an empty list gives no lines.
    for (const Vertex* v = last; v; v = v == first ? nullptr : Vtx_Prev(v)) {
        if (v == first && v != last && v->x == last->x && v->y == last->y)
            break;
        out += ZascOut_Indent(indent + 2) + "(PT" +
               ZascOut_Point(w.e, static_cast<int32_t>(static_cast<int64_t>(v->x) - w.dx),
                             static_cast<int32_t>(static_cast<int64_t>(v->y) - w.dy)) +
               ")\n";
    }
    ZascOut_Put(w.e, out);
}

// A keyword block around an outline. The pours and planes pass false for withNet because they name
// the net in their own object.
void poly(const Writer& w, const SList* vertices, int indent, const char* keyword, bool withNet)
{
    ZascOut_Put(w.e, ZascOut_Indent(indent) + "(" + keyword + "\n");
    outline(w, vertices, indent);
    ZascOut_Put(w.e, ZascOut_Indent(indent) + (withNet ? netPart(w) : std::string()) + ")\n");
}

// A pour's type, line width, spacing and backoff: from the fill block of a hatched polygon, else
// a solid pour of the given line width.
struct PourHeader {
    // These defaults stand for a polygon without a fill block: solid, no spacing, and a backoff of
    // 63500 units, which is 5 mil.
    const char* type = "SOLIDPOUR";
    int32_t width;
    int32_t spacing = 0;
    int32_t backoff = 63500;
};

PourHeader pourHeader(const Writer& w, const Item* item, int32_t lineWidth)
{
    PourHeader h {"SOLIDPOUR", lineWidth};
    const PolyFillParams* p = item->poly.params;
    if (!p)
        return h;
    // The clearance is taken from the fill block even when the pour then stays solid, as it does
    // for another pattern or a row step that is not positive.
    h.backoff = p->word[kPwClearance];
    if (p->word[kPwPattern] != kPolyPatternHatched || p->word[kPwRowStep] <= 0)
        return h;
    // The second angle counts only when its row has a D-code; otherwise it reads as 0. First angle
    // 90 gives VERTPOUR and 45 gives HATCH45POUR; first angle 0 gives HATCH90POUR with a second
    // angle of 90 and HORIZPOUR without one.
    const int32_t first = p->word[kPwRowAngle], second = p->word[kPwRowDcode + 1] ? p->word[kPwRowAngle + 1] : 0;
    h.type = first == 90 ? "VERTPOUR" : first != 0 ? "HATCH45POUR" : second != 0 ? "HATCH90POUR" : "HORIZPOUR";
    h.spacing = p->word[kPwRowStep];
    // The widest of the pour's line D-codes.
    const DcodeTable* table = Dcode_TableOf(w.e->w);
    for (int k : {int {kPwBorderDcode}, int {kPwRowDcode}, kPwRowDcode + 1, kPwRowDcode + 2})
        if (p->word[k] > 9)
            if (const Aperture* ap = Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(p->word[k])))
                h.width = std::max(h.width, ap->GetSizeX());
    return h;
}

// A pour: the outline and each void as the filled polygons read back.
void pour(const Writer& w, const Item* item, int32_t lineWidth)
{
    const std::string in = ZascOut_Indent(w.indent);
    const PourHeader h = pourHeader(w, item, lineWidth);
    ZascOut_Put(w.e, in + "(COPPERPOUR (POURTYPE " + h.type + ")" + netPart(w) + " (WIDTH" + ZascOut_Len(w.e, h.width) +
                         ") (POURSPACING" + ZascOut_Len(w.e, h.spacing) + ") (POURBACKOFF" +
                         ZascOut_Len(w.e, h.backoff) + ")\n");
    // The outline is written twice, once as the pour's boundary and once as the first POLY of the
    // fill. The POLY blocks after that first one are the voids, so the order has to be kept.
    poly(w, item->poly.outline, w.indent + 2, "POUROUTLINE", false);
    ZascOut_Put(w.e, in + "  (FILLPOLY (ROTATION 0.0)\n");
    poly(w, item->poly.outline, w.indent + 4, "POLY", false);
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next)
        if ((v->kind & kItemKindMask) == kItemPolygon)
            poly(w, v->poly.outline, w.indent + 4, "POLY", false);
    ZascOut_Put(w.e, in + "  )\n" + in + ")\n");
}

// Plane objects exist only in flavour 1. polygon returns by the same test, so a layer holding
// nothing else gets no LAYERCONTENTS in the other flavour.
void planeObj(const Writer& w, const Item* item)
{
    if (w.e->flavour != 1)
        return;
    const std::string in = ZascOut_Indent(w.indent);
    ZascOut_Put(w.e, in + "(PLANEOBJ (WIDTH" + ZascOut_Len(w.e, kOneMil) + ")\n");
    poly(w, item->poly.outline, w.indent + 2, "PLANEOUTLINE", false);
    ZascOut_Put(w.e, in + netPart(w) + ")\n");
}

// 1 when the item was written.
bool polygon(const Writer& w, const Item* item)
{
    switch (item->poly.polyType) {
    case kPolyPlain:
        // A POLY holds a single outline, so outside a pattern a plain polygon with voids is
        // written as a solid or hatched pour, which can list them.
        if (Item_First(item->poly.voids) && !w.pattern)
            pour(w, item, kOneMil);
        else
            poly(w, item->poly.outline, w.indent, "POLY", true);
        return true;
    case kPolyFilled:
        // Without fill lines the polygon is skipped and remembered in leftOut, for which
        // ZascOut_WriteFile reports a comment at the end.
        if (!Item_First(item->poly.fills)) {
            w.e->leftOut = true;
            return false;
        }
        pour(w, item, kOneMil);
        return true;
    case kPolyType2:
        planeObj(w, item);
        return w.e->flavour == 1;
    default: return false;
    }
}

// Dispatches by kind; kinds without a writer answer false and leave the caller's wrote flag as it
// was.
bool item(const Writer& w, const Item* i)
{
    switch (i->kind & kItemKindMask) {
    case kItemLine: {
        // A polyline becomes one LINE per pair of neighbouring vertices, so four vertices give
        // three lines, each with the item's width and net.
        const Vertex* prev = nullptr;
        for (const Vertex* v = Vtx_First(i->line.vertices); v; v = Vtx_Next(v)) {
            if (prev)
                line(w, i, prev->x, prev->y, v->x, v->y);
            prev = v;
        }
        return true;
    }
    case kItemRect: {
        // A rectangle is drawn as its four edges, round from the lower left corner, so it comes
        // out as an outline of the item's line width.
        const Box& b = i->box;
        line(w, i, b.xmin, b.ymin, b.xmax, b.ymin);
        line(w, i, b.xmax, b.ymin, b.xmax, b.ymax);
        line(w, i, b.xmax, b.ymax, b.xmin, b.ymax);
        line(w, i, b.xmin, b.ymax, b.xmin, b.ymin);
        return true;
    }
    case kItemCircle:
        ZascOut_Put(w.e, ZascOut_Indent(w.indent) + "(ARC" + pt(w, i->circle.cx, i->circle.cy) + " (RADIUS" +
                             ZascOut_Len(w.e, i->circle.radius) + ") (STARTANGLE 360.000000) (SWEEPANGLE 360.000000)" +
                             width(w, i) + netPart(w) + ")\n");
        return true;
    case kItemArc: arc(w, i); return true;
    case kItemText: text(w, i); return true;
    case kItemPolygon: return polygon(w, i);
    default: return false;
    }
}

} // namespace

void ZascOut_WriteItems(ZascOut* e, const SList* items, const Layer* layer, const Net* net, int indent, int32_t dx,
                        int32_t dy, bool pattern, bool* wrote)
{
    const Writer w {e, net, indent, dx, dy, pattern};
    for (const Item* i = Item_First(items); i && !e->failed; i = i->next)
        if (i->layer == layer && !(i->fill & kFillClear) && item(w, i) && wrote)
            *wrote = true;
}

void ZascOut_WriteLayerContents(ZascOut* e)
{
    for (const ZascOutLayer& l : e->layers) {
        if (!l.layer || e->failed)
            continue;
        // Written aside first: the object is written only when it holds an item.
        bool wrote = false;
        // The board's own items come first, without a net, then those of each net, all shifted by
        // the export offset. The capture sends ZascOut_Put into memory while the lambda runs.
        const std::string body = ZascOut_Capture(e, [&] {
            ZascOut_WriteItems(e, Dsn_Items(e->w), l.layer, nullptr, 4, e->offsetX, e->offsetY, false, &wrote);
            const NetList* nets = Net_DesignList(e->w);
            for (const Net* n = nets ? nets->head : nullptr; n; n = n->next)
                ZascOut_WriteItems(e, Net_GetObjects(n), l.layer, n, 4, e->offsetX, e->offsetY, false, &wrote);
        });
        if (wrote)
            ZascOut_Put(e, "  (LAYERCONTENTS (LAYERNUMREF " + std::to_string(l.number) + ")\n" + body + "  )\n");
    }
}

std::string ZascOut_Capture(ZascOut* e, const std::function<void()>& writer)
{
    // The current stream is saved and put back, so a capture may run in the middle of any section.
    // If the memory stream cannot be opened, the writer is not called and failed is set.
    FILE* file = e->f;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        e->failed = true;
        return std::string();
    }
    e->f = memory;
    writer();
    // Buffer and size of open_memstream are settled only by a flush or close, so the stream is
    // closed before they are read. The buffer belongs to the caller and is freed after the copy.
    std::fclose(memory);
    e->f = file;
    std::string text(buffer ? buffer : "", size);
    std::free(buffer);
    return text;
}

// The entry is looked up by style and line width, so one text style used with two widths can need
// two definitions.
std::string ZascOut_TextStyleOf(ZascOut* e, const Item* item)
{
    const int32_t w = Cadx_ItemWidth(item, Dcode_TableOf(e->w));
    const CadxTextStyleName* entry = Cadx_TextStyleName(&e->textStyles, item->text.style, w, 0, e->unit);
    return entry ? entry->name : std::string();
}

void ZascOut_WriteTextStyles(ZascOut* e)
{
    for (auto s = e->textStyles.rbegin(); s != e->textStyles.rend() && !e->failed; ++s) {
        // The font's file name, compared without regard to case, chooses the family; a style
        // without a font is written as SANSERIF.
        const bool roman = s->style && s->style->font && Str_CompareNoCase(s->style->font->fileName, "Roman.efn") == 0;
        ZascOut_Put(e, "  (TEXTSTYLEDEF" + ZascOut_Str(s->name.c_str()) + "\n    (FONT\n      (FONTTYPE STROKE)\n" +
                           "      (FONTFAMILY " + (roman ? "SERIF" : "SANSERIF") + ")\n      (FONTFACE \"QUALITY\")\n" +
                           "      (FONTHEIGHT" + ZascOut_Len(e, s->height) + ")\n      (STROKEWIDTH" +
                           ZascOut_Len(e, s->width) + ")\n    )\n  )\n");
    }
}
