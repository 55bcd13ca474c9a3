// The Voltrace export's output fields, pieces and item records.
#include <cmath>
#include <cstdarg>
#include <memory>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/voltrace/vtr_export.h"

namespace {

constexpr int kWriteFailed = 1;
// The largest magnitude that Vtr_ToBasic triples as it is: 3 * 700,000,000 = 2,100,000,000 still
// lies below the int32_t maximum of 2,147,483,647.
constexpr int32_t kBasicLimit = 700000000;

int put(VtrExport* e, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Returns 0 after a complete write and 1 after a failure, so callers chain their fields with ||
// and stop at the first one that fails. The failed flag stays set: later calls write nothing and
// report nothing, and one broken export gives one message. A null file takes the same path as a
// failed write.
int put(VtrExport* e, const char* format, ...)
{
    if (e->failed)
        return 1;
    va_list args;
    va_start(args, format);
    const int written = e->f ? std::vfprintf(e->f, format, args) : -1;
    va_end(args);
    // The stream is asked as well, because a buffered write can return a good count while the
    // stream already holds an error from earlier output.
    if (written < 0 || (e->f && std::ferror(e->f))) {
        e->failed = true;
        Msg_ReportMessage(kSevError, kVtrExportModule, kWriteFailed);
        return 1;
    }
    return 0;
}

// Lets unique_ptr release a point list through Vtx_FreeList, so the early returns of the polygon
// writer need no cleanup of their own. A null list does not reach the deleter.
struct ListFree {
    void operator()(SList* l) const { Vtx_FreeList(l, 1); }
};
using Outline = std::unique_ptr<SList, ListFree>;

// A copy without the points that repeat the one before (the append's own rule): the outline as it
// is.
Outline exactCopy(const SList* outline)
{
    SList* copy = Node_NewList();
    // When no list could be made the loop does not run and the result is a null Outline, which
    // thinned answers with the simplified outline.
    for (const Vertex* v = Vtx_First(outline); v && copy; v = Vtx_Next(v))
        Vtx_Append(copy, v->x, v->y, 0);
    return Outline(copy);
}

// The outline as it goes out. Areas are thinned by the tolerance. A pad's outline goes out as it
// is while its points fit in one piece: thinned by 25,400 units (2 mils), a small pad lost its
// rounded corners and the short edges that lie within the tolerance of a corner, and came back
// smaller than it was. Past the limit it is thinned as an area is.
Outline thinned(const VtrExport* e, const SList* outline, VtrOutlineMode mode)
{
    // With a piece limit of 100, a pad of 100 points passes and goes out exactly. One of 101
    // points is measured against 99, fails the test and is simplified below.
    if (mode == VtrOutlineMode::kExactPad) {
        Outline exact = exactCopy(outline);
        if (exact && exact->count <= Vtr_PiecePointLimit(e, exact->count))
            return exact;
    }
    return Outline(Cadx_SimplifyOutline(outline, kVtrThinTolerance));
}

// The outline's point count as it goes out; 0 below three points.
int32_t thinnedCount(const VtrExport* e, const SList* outline, VtrOutlineMode mode)
{
    // Repeats the thinning that Vtr_WritePolygon does. The item header states the number of pieces
    // before they are written, so the count must come from the thinned points and not from the
    // stored ones. The temporary outline is freed on return.
    const Outline t = thinned(e, outline, mode);
    return t && t->count >= 3 ? t->count : 0;
}

// Each void starts a piece of its own, so the pieces are rounded up per outline and then added.
// With a limit of 100, an outline of 150 points and a hole of 20 give 2 + 1 = 3 pieces, where
// their sum of 170 points would give 2.
int32_t polygonPieceCount(VtrExport* e, const Item* p, VtrOutlineMode mode)
{
    const int32_t outline = thinnedCount(e, p->poly.outline, mode);
    int32_t count = outline ? Vtr_PieceCount(e, outline) : 0;
    for (const Item* v = Item_First(p->poly.voids); v; v = v->next)
        if (const int32_t n = thinnedCount(e, v->poly.outline, mode))
            count += Vtr_PieceCount(e, n);
    return count;
}

// Counts the line items among the fills, the kind that writeFills writes. A result of 0 makes
// Vtr_ItemPieceCount flag the fill as empty.
int32_t fillPieceCount(VtrExport* e, const Item* p)
{
    int32_t count = 0;
    for (const Item* l = Item_First(p->poly.fills); l; l = l->next)
        if ((l->kind & kItemKindMask) == kItemLine && l->line.vertices)
            count += Vtr_PieceCount(e, l->line.vertices->count);
    return count;
}

// Writes only the header of the first piece; Vtr_PutPiecePoints opens the following ones itself.
// Both get their limit from the same vertex count, which keeps the first header in step with the
// points under it.
int writeLine(VtrExport* e, const Item* line, int32_t layer, int style, bool copper, int32_t ox, int32_t oy)
{
    const SList* v = line->line.vertices;
    const int32_t n = v ? v->count : 0;
    const int32_t width = Vtr_ItemWidth(e, line);
    return Vtr_PutPieceHeader(e, copper ? 0 : 1, n, Vtr_PiecePointLimit(e, n), width, layer, style) ||
           Vtr_PutPiecePoints(e, v, width, ox, oy, layer, style);
}

int writeRect(VtrExport* e, const Item* r, int32_t layer, int style, bool copper, int32_t ox, int32_t oy)
{
    const Box& b = r->rect.rect;
    if (Vtr_PutPiece(e, copper ? "COPCLS" : "CLOSED", 5, Vtr_ItemWidth(e, r), layer, style))
        return 1;
    // Five points for four corners: the first corner is repeated at the end to close the figure.
    const int32_t corners[5][2] = {{b.xmax, b.ymax}, {b.xmax, b.ymin}, {b.xmin, b.ymin}, {b.xmin, b.ymax}, {b.xmax, b.ymax}};
    for (const auto& c : corners)
        if (Vtr_PutPointLine(e, c[0] - ox, c[1] - oy))
            return 1;
    return 0;
}

int writeCircle(VtrExport* e, const Item* c, int32_t layer, int style, bool copper, int32_t ox, int32_t oy)
{
    // The circle is given by two opposite points on it, at 45 degrees through its centre, so the
    // offset is the radius times the cosine of 45 degrees. A radius of 1000 gives d = 707 and the
    // points (x - 707, y - 707) and (x + 707, y + 707).
    const int32_t d = static_cast<int32_t>(c->circle.radius * 0.7071067811865);
    const int32_t x = c->circle.cx - ox, y = c->circle.cy - oy;
    return Vtr_PutPiece(e, copper ? "COPCIR" : "CIRCLE", 2, Vtr_ItemWidth(e, c), layer, style) ||
           Vtr_PutPointLine(e, x - d, y - d) || Vtr_PutPointLine(e, x + d, y + d);
}

int writeFills(VtrExport* e, const Item* p, int32_t layer, int style, bool copper, int32_t ox, int32_t oy)
{
    for (const Item* l = Item_First(p->poly.fills); l; l = l->next)
        if ((l->kind & kItemKindMask) == kItemLine && writeLine(e, l, layer, style, copper, ox, oy))
            return 1;
    return 0;
}

// One outline as pieces: the first under the keyword, the points past the limit in continuation
// pieces, so that no point is lost and the record holds as many pieces as its header counts.
int writeOutline(VtrExport* e, const SList* points, const char* keyword, int32_t width, int32_t layer, int style,
                 int32_t ox, int32_t oy)
{
    // The list must not be null here; Vtr_WritePolygon has dropped null outlines and those below
    // three points before the call. It also passes OPEN for an outline over the limit, the keyword
    // that the continuation headers carry.
    const int32_t n = points->count;
    const int32_t limit = Vtr_PiecePointLimit(e, n);
    return Vtr_PutPiece(e, keyword, n < limit ? n : limit, width, layer, style) ||
           Vtr_PutPiecePoints(e, points, width, ox, oy, layer, style);
}

} // namespace

// Converts to the file's unit, three to one of the model's: 25,400 becomes 76,200. Values beyond
// the limit are held at plus or minus 2,100,000,000. The comparison comes before the
// multiplication because signed overflow is undefined.
int32_t Vtr_ToBasic(int32_t value)
{
    if (value < -kBasicLimit)
        return -3 * kBasicLimit;
    if (value > kBasicLimit)
        return 3 * kBasicLimit;
    return 3 * value;
}

// The text goes through "%s", so a percent sign in a name is written and not read as a format.
// Null is written as nothing.
int Vtr_PutText(VtrExport* e, const char* text) { return put(e, "%s", text ? text : ""); }
int Vtr_PutTwo(VtrExport* e, const char* a, const char* b) { return put(e, "%s %s", a ? a : "", b ? b : ""); }
int Vtr_PutNewline(VtrExport* e) { return put(e, "\n"); }
int Vtr_PutLine(VtrExport* e, const char* text) { return put(e, "%s\n", text ? text : ""); }
// The blanks on both sides keep neighbouring fields apart, whatever was written before or comes
// after.
int Vtr_PutInt(VtrExport* e, int n) { return put(e, " %d ", n); }
int Vtr_PutLong(VtrExport* e, int32_t n) { return put(e, " %ld ", static_cast<long>(n)); }
// Every length that passes through here is tripled by Vtr_ToBasic, so callers hand over model
// units and must not convert first.
int Vtr_PutCoord(VtrExport* e, int32_t value) { return Vtr_PutLong(e, Vtr_ToBasic(value)); }
int Vtr_PutPoint(VtrExport* e, int32_t x, int32_t y) { return Vtr_PutCoord(e, x) || Vtr_PutCoord(e, y); }
int Vtr_PutPointLine(VtrExport* e, int32_t x, int32_t y) { return Vtr_PutPoint(e, x, y) || Vtr_PutNewline(e); }

// Rounds to a whole degree and then multiplies by ten, so 30.4 degrees gives 300 and not 304.
// Adding 0.5 and cutting off rounds properly for angles from zero up, which is why
// Vtr_WriteArcPiece lifts a negative start angle by a full turn first.
int Vtr_AngleTenths(double radians) { return static_cast<int>(radians * 180.0 / M_PI + 0.5) * 10; }

// A negative width means that the item has none of its own and takes the X size of its aperture.
// An explicit width of 0 is kept as 0.
int32_t Vtr_ItemWidth(const VtrExport* e, const Item* item)
{
    if (item->width >= 0)
        return item->width;
    return ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(e->w), item->aperture));
}

// Follows the rule of Vtr_ItemWidth, but checks the aperture index against the table first and
// gives 0 for an index the table does not hold.
int32_t Vtr_SegmentWidth(const VtrExport* e, const Item* item)
{
    if (item->width >= 0)
        return item->width;
    const DcodeTable* table = Dcode_TableOf(e->w);
    return Dcode_IsValidIndex(table, item->aperture) ? ApBase_GetSizeX(Dcode_GetAperture(table, item->aperture)) : 0;
}

int32_t Vtr_LayerDrawNumber(const VtrExport* e, const Layer* layer)
{
    // The sign is tested before the cast to size_t, which would turn a negative number into a huge
    // one. A layer outside the table counts as not written.
    if (!layer || layer->number < 0 || static_cast<size_t>(layer->number) >= e->drawNumber.size())
        return kVtrNotWritten;
    return e->drawNumber[static_cast<size_t>(layer->number)];
}

int32_t Vtr_PadLayerNumber(const VtrExport* e, const Layer* layer)
{
    // Unlike the draw number, a pad always gets a layer number: a null layer or one outside the
    // table falls back to 30.
    if (!layer || layer->number < 0 || static_cast<size_t>(layer->number) >= e->padNumber.size())
        return 30;
    return e->padNumber[static_cast<size_t>(layer->number)];
}

// Shortens the pieces by one point when the last would otherwise hold a single point. With a limit
// of 100 and 201 points, pieces of 100, 100 and 1 become 99, 99 and 3, still the three that
// Vtr_PieceCount gives. The piece limit must not be zero, as it is the divisor.
int32_t Vtr_PiecePointLimit(const VtrExport* e, int32_t n)
{
    const int32_t limit = e->pieceLimit;
    return n % limit == 1 && n > 1 ? limit - 1 : limit;
}

// Division rounded up: with a limit of 100, 100 points take one piece and 101 take two. For 0
// points the division truncates toward zero and the result is 1, so a line without vertices still
// counts as one piece.
int32_t Vtr_PieceCount(const VtrExport* e, int32_t n) { return (n - 1) / e->pieceLimit + 1; }

// Here n is the number of points still to come, not the total, so the last piece states just the
// rest. A width over the limit is cut down and remembered in widthClamped. Kinds other than 0 and
// 2 give OPEN.
int Vtr_PutPieceHeader(VtrExport* e, int kind, int32_t n, int32_t limit, int32_t width, int32_t layer, int style)
{
    if (width > kVtrWidthLimit) {
        width = kVtrWidthLimit;
        e->widthClamped = true;
    }
    const char* keyword = kind == 0 ? "COPOPN" : kind == 2 ? "CLOSED" : "OPEN";
    return Vtr_PutPiece(e, keyword, n < limit ? n : limit, width, layer, style);
}

int Vtr_PutPiece(VtrExport* e, const char* keyword, int32_t count, int32_t width, int32_t layer, int style)
{
    if (Vtr_PutText(e, keyword) || Vtr_PutLong(e, count) || Vtr_PutCoord(e, width) || Vtr_PutInt(e, layer))
        return 1;
    // A style of -1 leaves the field out altogether; other values are written one lower, so style
    // 1 goes out as 0.
    if (style != -1 && Vtr_PutInt(e, style - 1))
        return 1;
    return Vtr_PutNewline(e);
}

int Vtr_PutPiecePoints(VtrExport* e, const SList* vertices, int32_t width, int32_t ox, int32_t oy, int32_t layer,
                       int style)
{
    const int32_t count = vertices ? vertices->count : 0;
    const int32_t limit = Vtr_PiecePointLimit(e, count);
    int32_t done = 0;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        // The caller has written the first header, so nothing is opened while done is 0. With 250
        // points and a limit of 100, headers follow after 100 points, stating 100 of the 150 left,
        // and after 200, stating 50. They are OPEN pieces even when the first was copper.
        if (done && done % limit == 0 &&
            Vtr_PutPieceHeader(e, 1, count - done, limit, width, layer, style))
            return 1;
        if (Vtr_PutPointLine(e, v->x - ox, v->y - oy))
            return 1;
        ++done;
    }
    return 0;
}

int Vtr_PutItemHeader(VtrExport* e, const char* keyword, const char* prefix, int number, int pieces, const char* text)
{
    // The empty first word makes Vtr_PutTwo put a blank before the keyword. Prefix "X", number 7,
    // keyword "K" and 2 pieces give "X7 K 0 0  2 ", followed by the optional text and the line
    // end.
    if (put(e, "%s%d", prefix ? prefix : "", number) || Vtr_PutTwo(e, "", keyword) || Vtr_PutText(e, " 0 0 ") ||
        Vtr_PutInt(e, pieces))
        return 1;
    return (text && Vtr_PutText(e, text)) || Vtr_PutNewline(e);
}

// Gives -1 for an item that yields no pieces. Vtr_WriteItem needs this answer before it writes the
// header, since a header once written cannot be taken back.
int Vtr_ItemPieceCount(VtrExport* e, const Item* item, VtrOutlineMode mode)
{
    switch (item->kind & kItemKindMask) {
    case kItemLine: return Vtr_PieceCount(e, item->line.vertices ? item->line.vertices->count : 0);
    case kItemRect: case kItemCircle: case kItemArc: return 1;
    case kItemPolygon:
        if (item->poly.polyType == kPolyPlain) {
            const int32_t n = polygonPieceCount(e, item, mode);
            return n > 0 ? n : -1;
        }
        if (item->poly.polyType == kPolyFilled) {
            const int32_t n = fillPieceCount(e, item);
            // The flag is only ever raised here: one empty fill marks the whole export, and later
            // filled ones leave it set.
            e->emptyFill = e->emptyFill || n == 0;
            return n > 0 ? n : -1;
        }
        return -1;
    default: return -1;
    }
}

int Vtr_WriteItemPieces(VtrExport* e, const Item* item, int32_t layer, int style, bool copper, int32_t ox, int32_t oy,
                        VtrOutlineMode mode)
{
    switch (item->kind & kItemKindMask) {
    case kItemLine: return writeLine(e, item, layer, style, copper, ox, oy);
    case kItemRect: return writeRect(e, item, layer, style, copper, ox, oy);
    case kItemCircle: return writeCircle(e, item, layer, style, copper, ox, oy);
    case kItemArc: return Vtr_WriteArcPiece(e, item, layer, style, copper, ox, oy);
    case kItemPolygon:
        // A plain polygon takes the inverse of copper as its closed flag: copper goes out as
        // COPCLS and the rest as CLOSED, unless the point limit turns it into OPEN pieces.
        if (item->poly.polyType == kPolyPlain)
            return Vtr_WritePolygon(e, item, layer, style, !copper, ox, oy, mode);
        return item->poly.polyType == kPolyFilled ? writeFills(e, item, layer, style, copper, ox, oy) : 0;
    default: return 0;
    }
}

// Returns 0 both for a written item and for one passed over without output, and 1 for a failure.
// Texts and polygons without pieces are passed over; an item of an unknown kind fails.
int Vtr_WriteItem(VtrExport* e, const Item* item, const char* keyword, const char* prefix, int number, int32_t layer,
                  int style, bool copper, const char* text)
{
    const int kind = item->kind & kItemKindMask;
    if (kind == kItemText)
        return 0;
    if (kind == kItemPolygon && item->poly.polyType != kPolyPlain && item->poly.polyType != kPolyFilled)
        return item->poly.polyType == kPolyType2 ? 0 : 1;
    // The pieces are counted first because the header line states their number ahead of them.
    const int pieces = Vtr_ItemPieceCount(e, item);
    if (pieces < 0)
        return kind == kItemPolygon ? 0 : 1;
    return Vtr_PutItemHeader(e, keyword, prefix, number, pieces, text) ||
           Vtr_WriteItemPieces(e, item, layer, style, copper, 0, 0);
}

int Vtr_WriteArcPiece(VtrExport* e, const Item* arc, int32_t layer, int style, bool copper, int32_t ox, int32_t oy)
{
    const ItemArcTail& a = arc->arc;
    // The coordinates are widened to double before the subtraction, so that points far apart
    // cannot overflow the integer difference.
    const double start = std::atan2(double(a.sy) - a.cy, double(a.sx) - a.cx);
    double end = std::atan2(double(a.ey) - a.cy, double(a.ex) - a.cx);
    // Keeps the sweep above zero and at most one full turn. A start of 170 degrees and an end of
    // -170 become 170 and 190, a sweep of 20.
    while (end <= start)
        end += 2 * M_PI; // start equal to end is the full circle
    const int32_t x = a.cx - ox, y = a.cy - oy;
    // The count of 3 stands for three lines: the start point; the start point again with start
    // angle, sweep and the two corners of the box around the full circle; and the end point.
    return Vtr_PutPieceHeader(e, copper ? 0 : 1, 3, 3, Vtr_ItemWidth(e, arc), layer, style) ||
           Vtr_PutPointLine(e, a.sx - ox, a.sy - oy) || Vtr_PutPoint(e, a.sx - ox, a.sy - oy) ||
           Vtr_PutInt(e, Vtr_AngleTenths(start < 0 ? start + 2 * M_PI : start)) ||
           Vtr_PutInt(e, Vtr_AngleTenths(end - start)) || Vtr_PutPoint(e, x - a.radius, y - a.radius) ||
           Vtr_PutPointLine(e, x + a.radius, y + a.radius) || Vtr_PutPointLine(e, a.ex - ox, a.ey - oy);
}

int Vtr_WritePolygon(VtrExport* e, const Item* polygon, int32_t layer, int style, bool closed, int32_t ox, int32_t oy,
                     VtrOutlineMode mode)
{
    const Outline outline = thinned(e, polygon->poly.outline, mode);
    // Too few points is not an error: the polygon is left out and the export goes on.
    if (!outline || outline->count < 3)
        return 0;
    // Over the limit, the polygon goes out as open pieces; its voids then too, and only its own.
    bool over = outline->count > e->pieceLimit;
    // The voids are tested by their stored point count, before thinning, and the loop ends at the
    // first one over the limit.
    for (const Item* v = Item_First(polygon->poly.voids); v && !over; v = v->next)
        over = v->poly.outline && v->poly.outline->count > e->pieceLimit;
    e->overLimit = e->overLimit || over;
    if (writeOutline(e, outline.get(), over ? "OPEN" : closed ? "CLOSED" : "COPCLS", kVtrThinTolerance, layer, style,
                     ox, oy))
        return 1;
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next) {
        const Outline hole = thinned(e, v->poly.outline, mode);
        // A hole below three points is skipped, just as thinnedCount gives it no piece in the
        // header's count.
        if (!hole || hole->count < 3)
            continue;
        if (writeOutline(e, hole.get(), over ? "OPEN" : "COPCUT", 0, layer, style, ox, oy))
            return 1;
    }
    return 0;
}

// Makes a name a single field of a line whose fields are separated by blanks: "IC 1" becomes
// "IC_1", and a null or empty name becomes "_" so that the field still exists.
std::string Vtr_Word(const char* name)
{
    std::string word = name && *name ? name : "_";
    for (char& c : word)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127)
            c = '_';
    return word;
}

std::string Vtr_PlaneFlagsText(int32_t fileLayer)
{
    char text[32];
    // The widening comes before the shift, so the shift is done in long. File layer 2 gives "
    // 134217728 ".
    std::snprintf(text, sizeof text, " %ld ", static_cast<long>(fileLayer) << 26);
    return text;
}
