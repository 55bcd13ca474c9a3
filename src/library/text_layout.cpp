// Text layout: glyphs placed by a style, justification, line breaks, widths and extents.
#include "library/text_layout.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/text_style_rec.h"
#include "library/font_ttf.h"
#include "model/font_rec.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// Turns a string and a style into a list of lines, arcs and polygons, and measures text without
// drawing it. Each entry point first has metricsOf reduce the style and its font to a Metrics, and
// does no layout if that fails. For drawing, a pen is shifted back for justification, then each
// glyph's vertices are placed relative to it and it moves on by the glyph's advance; a line origin
// kept beside the pen gives the start of the next line. Measuring and drawing repeat the same
// scaling, so a change to one must be made in the other.
constexpr double kDegreesToRadiansSlant = 0.017453292519943295;
constexpr char kCarriageReturn = 13;
constexpr int32_t kMaxTabWidth = 255; // a tab never stands for more spaces than this

// The quantities every layout step shares for one style.
struct Metrics {
    // Both pointers are borrowed, so the style must outlive the Metrics; layOutFitted therefore
    // builds a second one for its local copy.
    const TextStyle* s;
    const FontRec* f;
    int64_t ascent;
    int64_t descent;
    double scale; // style height / cell
    double t;     // rotation in radians
    double cosT;
    double sinT;
    bool noRotation;
    double tanSlant;
    bool vertical;
    bool mirrored;
};

// Fails without a font, with a font that is not loaded, or with a cell height of 0 or less, which
// would spoil the division for the scale. An ascent of 80, a descent of 20 and a style height of
// 50 give a scale of 0.5.
bool metricsOf(const TextStyle* s, Metrics* m)
{
    const FontRec* f = s ? s->font : nullptr;
    if (!f || !(f->flags & kFontLoaded))
        return false;
    int64_t cell = int64_t {f->metrics[1]} + f->metrics[2];
    if (cell <= 0)
        return false;
    m->s = s;
    m->f = f;
    m->ascent = f->metrics[1];
    m->descent = f->metrics[2];
    m->scale = static_cast<double>(s->height) / static_cast<double>(cell);
    m->t = std::acos(-1.0) * s->rotation * (1.0 / 180.0);
    m->cosT = std::cos(m->t);
    m->sinT = std::sin(m->t);
    // An exact test on 0 and 360, so that unrotated text skips the sine and cosine and their
    // rounding.
    m->noRotation = s->rotation == 0.0 || s->rotation == 360.0;
    m->tanSlant = std::tan(s->slant * kDegreesToRadiansSlant);
    m->vertical = (s->flags & kTextVertical) != 0;
    m->mirrored = (s->flags & kTextMirrored) != 0;
    return true;
}

const Glyph* glyphOf(const Metrics& m, unsigned char c) { return Font_GlyphOf(const_cast<FontRec*>(m.f), c); }

int32_t trunc32(double v) { return Geom_Trunc(v); }

// The sum is formed in 64 bits, so adding two 32-bit coordinates cannot overflow before it is
// narrowed.
int32_t add32(int64_t a, int64_t b) { return Geom_Narrow(a + b); }

// The glyph's advance along and across the baseline, mirrored as the style says.
void glyphAdvance(const Metrics& m, const Glyph* g, double* a, double* e)
{
    // Horizontal text advances by the glyph: advance 60 at scale 0.5 with spacing 4 and x scale
    // 1.5 gives (30 + 4) * 1.5 = 51. Vertical text advances by the style height plus spacing
    // whatever the glyph, and a slant makes it drift across.
    const TextStyle* s = m.s;
    if (!m.vertical) {
        *a = trunc32((g->advance * m.scale + s->charSpacing) * s->xScale);
        *e = 0;
    } else {
        *a = static_cast<double>(int64_t {s->charSpacing} + s->height);
        *e = s->slant != 0.0 ? trunc32(-*a * m.tanSlant) : 0;
    }
    // Mirrored text runs the other way from the pen, so both parts change sign.
    if (m.mirrored) {
        *a = -*a;
        *e = -*e;
    }
}

// Both limits start at 0, so the range includes the glyph's origin: a glyph lying wholly to its
// right has an xmin of 0. It reads the font's own strokes, not the flattened copy.
void glyphXRange(const Glyph* g, int64_t* xmin, int64_t* xmax)
{
    *xmin = *xmax = 0;
    for (const FontStroke* s = g->strokes; s; s = s->next)
        for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v)) {
            *xmin = v->x < *xmin ? v->x : *xmin;
            *xmax = v->x > *xmax ? v->x : *xmax;
        }
}

// A glyph vertex placed by the style and moved to the pen.
GeomPoint placeVertex(const Metrics& m, const Vertex* v, int64_t xmin, int64_t xmax, GeomPoint pen)
{
    // The order matters: shift for justification in font units, scale, slant, mirror, rotate, then
    // move to the pen. Slanting before mirroring makes mirrored text lean the other way, and
    // slanting after the shift keeps the point at the pen's height in place.
    const TextStyle* s = m.s;
    double x, y;
    if (!m.vertical) {
        int64_t yi = v->y;
        // With ascent 80 and descent 20 the cell runs from 80 to -20. Top subtracts 80, giving 0
        // to -100; bottom adds 20, giving 100 to 0; middle subtracts 30, giving 50 to -50.
        if (!(s->justification & kTextJustBaseline)) {
            if (s->justification & kTextJustTop)
                yi -= m.ascent;
            else if (s->justification & kTextJustBottom)
                yi += m.descent;
            else
                yi -= (m.ascent - m.descent) / 2;
        }
        y = static_cast<double>(yi) * m.scale;
        x = v->x * s->xScale * m.scale;
        if (s->slant != 0.0)
            x += y * m.tanSlant;
        if (m.mirrored)
            x = -x;
    } else {
        // The letter is turned a quarter turn anticlockwise: its height runs along x, starting at
        // the ascent, and its width along y. A text rotation of 270 then sets it upright.
        x = static_cast<double>(m.ascent - v->y) * m.scale;
        int64_t yi = (s->justification & kTextJustRight) ? v->x - xmax
                     : (s->justification & kTextJustLeft) ? v->x + xmin
                                                           : v->x - (xmax - xmin) / 2;
        y = static_cast<double>(yi) * s->xScale * m.scale;
        if (s->slant != 0.0)
            y -= x * m.tanSlant;
        if (m.mirrored)
            x = -x;
    }
    if (!m.noRotation)
        TextLayout_RotatePoint(&x, &y, m.t);
    return GeomPoint {add32(trunc32(x), pen.x), add32(trunc32(y), pen.y)};
}

// Where one stroke's items go; a void belongs to the last polygon made (a line or arc ends it).
struct StrokeSink {
    SList* list;
    const DrawAttr* attr;
    // A separate copy because drawGlyph changes its aperture and width for filled shapes, while
    // lines and arcs keep the caller's attributes.
    DrawAttr polygonAttr;
    Item* lastPolygon = nullptr;
};

// Takes over the points list: each path either frees it or passes it to an item, and the caller
// must not use it again.
void emitStroke(StrokeSink* sink, uint8_t kind, SList* points)
{
    if (kind == kStrokeArc) {
        // An arc stroke holds its centre, start and end in that order; the radius is the distance
        // from centre to start. With fewer than three points nothing is drawn.
        const Vertex* c = Vtx_First(points);
        const Vertex* p1 = c ? Vtx_Next(c) : nullptr;
        const Vertex* p2 = p1 ? Vtx_Next(p1) : nullptr;
        if (p2)
            Item_AddArc(sink->list, c->x, c->y, Geom_Distance(c->x, c->y, p1->x, p1->y), p1->x, p1->y, p2->x, p2->y,
                        sink->attr);
        Vtx_FreeList(points, 1);
        sink->lastPolygon = nullptr;
        return;
    }
    if (kind == kStrokePolygon || kind == kStrokeVoid) {
        const Vertex* first = Vtx_First(points);
        // Closes the outline by repeating its first point at the end.
        if (first)
            Vtx_Append(points, first->x, first->y, 0);
        if (kind == kStrokePolygon)
            sink->lastPolygon = Item_AddPolygon(sink->list, points, &sink->polygonAttr, 0, kPolyPlain);
        else if (sink->lastPolygon)
            Item_AddPolygon(sink->lastPolygon->poly.voids, points, &sink->polygonAttr, 0, kPolyPlain);
        else
            Vtx_FreeList(points, 1);
        return;
    }
    // A single point (or points that met at this size) is a dot: the point again, flagged.
    if (Vtx_ListCount(points) == 1)
        Vtx_Append(points, Vtx_First(points)->x, Vtx_First(points)->y, 1);
    Item_AddLine(sink->list, points, sink->attr);
    sink->lastPolygon = nullptr;
}

// The strokes a glyph is drawn with: an outline with curve parts is flattened on its first use
// (within the font's chord tolerance) and its flattened copy drawn from then on.
const FontStroke* drawnStrokes(const Metrics& m, const Glyph* g)
{
    if (!g->strokes || !Font_GlyphHasCurves(g))
        return g->strokes;
    if (!g->fitted) {
        // The tolerance is in font units and does not depend on the style's height, which is why
        // one flattened copy kept in the glyph can serve text of any size.
        const double tolerance =
            (static_cast<double>(m.ascent) + m.descent + m.f->capGap) * Ttf_Tolerance();
        Ttf_FitGlyph(const_cast<Glyph*>(g), tolerance);
    }
    // If flattening produced nothing, the strokes are drawn as the font has them, and the next use
    // tries again.
    return g->fitted ? g->fitted : g->strokes;
}

// Turns the advance into the text's rotation and adds it to the pen. Each part is truncated before
// the sign is applied, so a step with sign -1 undoes the same step with +1 exactly.
void movePen(const Metrics& m, GeomPoint* pen, double a, double e, int sign)
{
    pen->x = add32(pen->x, sign * int64_t {trunc32(a * m.cosT - e * m.sinT)});
    pen->y = add32(pen->y, sign * int64_t {trunc32(e * m.cosT + a * m.sinT)});
}

// Returns 0 and leaves the pen alone if the font has no such glyph. A glyph without strokes, such
// as a space, still moves the pen and returns 1.
int drawGlyph(const Metrics& m, unsigned char c, const DrawAttr* attr, GeomPoint* pen, int advanceMode, SList* list)
{
    const Glyph* g = glyphOf(m, c);
    if (!g)
        return 0;
    int64_t xmin = 0, xmax = 0;
    if (m.vertical)
        glyphXRange(g, &xmin, &xmax);
    double a = 0, e = 0;
    glyphAdvance(m, g, &a, &e);
    // Backward mode steps first and draws at the new place; kTextAdvance steps after drawing. With
    // another mode the pen does not move.
    if (advanceMode == kTextAdvanceBack)
        movePen(m, pen, a, e, -1);
    StrokeSink sink {list, attr, *attr};
    // Filled outlines carry no pen width of their own; polygons and voids get this copy in
    // emitStroke.
    sink.polygonAttr.aperture = -1;
    sink.polygonAttr.width = 0;
    for (const FontStroke* s = drawnStrokes(m, g); s; s = s->next) {
        if (Vtx_ListCount(s->vertices) <= 0)
            break;
        SList* points = Node_NewList();
        for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v)) {
            GeomPoint p = placeVertex(m, v, xmin, xmax, *pen);
            Vtx_Append(points, p.x, p.y, 0);
        }
        emitStroke(&sink, s->flags, points);
    }
    if (advanceMode == kTextAdvance)
        movePen(m, pen, a, e, 1);
    return 1;
}

// Tells whether character spacing follows this character, since the last one of a line has none. p
// must point at a character, not at the terminator, because p[1] is read.
bool followedByText(const char* p) { return p[1] != '\0' && p[1] != kCarriageReturn; }

// Adds up the line's advances as drawing will make them and moves the pen back by all or half of
// the sum. Three glyphs of 30 with spacing 4, unrotated, give 34 + 34 + 30 = 98, so right
// justification moves the pen by -98 and centring by -49.
void justifyLine(const Metrics& m, const char* line, GeomPoint* pen)
{
    const TextStyle* s = m.s;
    // The line already starts at the pen, so there is nothing to measure.
    if ((!m.vertical && (s->justification & kTextJustLeft)) || (m.vertical && (s->justification & kTextJustTop)))
        return;
    int64_t sx = 0, sy = 0;
    for (const char* p = line; *p && *p != kCarriageReturn; ++p) {
        const Glyph* g = glyphOf(m, static_cast<unsigned char>(*p));
        // A character without a glyph adds nothing here, just as drawGlyph does not move the pen
        // for it.
        if (!g)
            continue;
        double b, w = 0;
        if (!m.vertical) {
            b = trunc32(g->advance * m.scale * s->xScale);
            if (followedByText(p))
                b += trunc32(s->charSpacing * s->xScale);
        } else {
            b = static_cast<double>(s->height) + (followedByText(p) ? s->charSpacing : 0);
            if (s->slant != 0.0)
                w = trunc32(-b * m.tanSlant);
        }
        if (m.mirrored) {
            w = -w;
            b = -b;
        }
        // Rotated and truncated glyph by glyph, because the pen also moves in truncated steps;
        // truncating only the total would let the two drift apart on a long line.
        sx += trunc32(b * m.cosT - w * m.sinT);
        sy += trunc32(w * m.cosT + b * m.sinT);
    }
    bool full = m.vertical ? (s->justification & kTextJustBottom) : (s->justification & kTextJustRight);
    pen->x = add32(pen->x, full ? -sx : -(sx / 2));
    pen->y = add32(pen->y, full ? -sy : -(sy / 2));
}

// Steps from the line's origin, not from the pen, which has been moved by justification and by the
// glyphs. The pen is then set to the new origin, ready for justifyLine.
void nextLine(const Metrics& m, GeomPoint* origin, GeomPoint* pen)
{
    const TextStyle* s = m.s;
    if (!m.vertical) {
        // The step is at right angles to the baseline, in direction (sin, -cos): straight down for
        // unrotated text.
        double c = static_cast<double>(int64_t {s->lineSpacing} + s->height);
        if (!m.noRotation) {
            origin->x = add32(origin->x, trunc32(c * m.sinT));
            origin->y = add32(origin->y, -int64_t {trunc32(c * m.cosT)});
        } else {
            origin->y = add32(origin->y, -static_cast<int64_t>(c));
        }
    } else {
        // Columns are as wide as the font's widest advance, whatever glyphs they hold, and follow
        // each other in direction (-sin, cos). At rotation 270 the sine is -1, so the next column
        // lies to the right.
        double c = (m.scale * m.f->maxAdvance + s->lineSpacing) * s->xScale;
        if (s->rotation != 0.0 && s->rotation != 360.0) {
            double cc = trunc32(c);
            origin->x = add32(origin->x, -int64_t {trunc32(cc * m.sinT)});
            origin->y = add32(origin->y, trunc32(cc * m.cosT));
        } else {
            origin->y = add32(origin->y, trunc32(c));
        }
    }
    *pen = *origin;
}

// The string with every tab replaced by the style's tab width of spaces.
std::string expandTabs(const char* string, const TextStyle* s)
{
    // A width of 0 or less removes tabs altogether; with a width of 4, "A\tB" becomes "A", four
    // spaces and "B". Later steps then treat them as ordinary spaces, with spacing between them.
    int32_t n = s->tabWidth < 0 ? 0 : (s->tabWidth > kMaxTabWidth ? kMaxTabWidth : s->tabWidth);
    std::string out;
    for (const char* p = string; *p; ++p) {
        if (*p == '\t')
            out.append(static_cast<size_t>(n), ' ');
        else
            out.push_back(*p);
    }
    return out;
}

// Works line by line: justify, draw up to the carriage return, step down. An empty line still
// takes its step. At the end origin is the start of the last line and pen is where drawing
// stopped.
void layOutLines(const Metrics& m, const DrawAttr* attr, const std::string& text, GeomPoint* origin, GeomPoint* pen,
                 int advanceMode, SList* list)
{
    const char* p = text.c_str();
    for (;;) {
        justifyLine(m, p, pen);
        for (; *p && *p != kCarriageReturn; ++p)
            drawGlyph(m, static_cast<unsigned char>(*p), attr, pen, advanceMode, list);
        if (!*p)
            return;
        nextLine(m, origin, pen);
        // Skips the carriage return itself, which is never looked up as a glyph.
        ++p;
    }
}

void layOutFitted(const Metrics& base, const DrawAttr* attr, const std::string& text, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2, GeomPoint* pen, int advanceMode, SList* list)
{
    // Works on a copy, as the caller's style must not change. Its rotation comes from the two
    // points, and the earlier justification gives way to centring about their midpoint.
    TextStyle fitted = *base.s;
    fitted.justification = static_cast<uint16_t>(fitted.justification & kTextJustCentreMarker);
    fitted.rotation = TextLayout_AngleOfVector(x1, y1, x2, y2);
    int64_t n = static_cast<int64_t>(text.size());
    int64_t w = TextLayout_StringWidth(text.c_str(), &fitted);
    int64_t d = Geom_Distance(x1, y1, x2, y2);
    // Text that already fits is left as it is and never stretched. With 5 characters, width 100
    // and spacing 10, it needs 140: a distance of 120 reduces the spacing to (120 - 100) / 4 = 5,
    // and a distance of 50 removes the spacing and halves the height.
    if (n > 0 && d < w + (n - 1) * fitted.charSpacing) {
        if (d < w) {
            fitted.charSpacing = 0;
            fitted.height = Geom_Narrow(int64_t {fitted.height} * d / w);
        } else {
            // Here d is at least w but less than w plus the spacing, which is possible only with
            // two or more characters, so n - 1 is not 0.
            fitted.charSpacing = Geom_Narrow((d - w) / (n - 1));
        }
    }
    // Rebuilt because the height and rotation may differ from those behind base, and the scale,
    // sine and cosine depend on them.
    Metrics m {};
    if (!metricsOf(&fitted, &m))
        return;
    *pen = GeomPoint {Geom_Narrow((int64_t {x1} + x2) / 2), Geom_Narrow((int64_t {y1} + y2) / 2)};
    justifyLine(m, text.c_str(), pen);
    for (char c : text)
        drawGlyph(m, static_cast<unsigned char>(c), attr, pen, advanceMode, list);
}

// Needs at least one corner, since the first one starts the box.
void cornersBox(const GeomPoint* corners, int count, Box* box)
{
    *box = Box {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < count; ++i) {
        box->xmin = corners[i].x < box->xmin ? corners[i].x : box->xmin;
        box->xmax = corners[i].x > box->xmax ? corners[i].x : box->xmax;
        box->ymin = corners[i].y < box->ymin ? corners[i].y : box->ymin;
        box->ymax = corners[i].y > box->ymax ? corners[i].y : box->ymax;
    }
}

// The box turned about (x1, y1) by the angle, as the box of its four turned corners.
Box turnBox(Box b, int32_t x1, int32_t y1, double radians)
{
    GeomPoint corners[4];
    const int32_t xs[4] = {b.xmin, b.xmax, b.xmax, b.xmin};
    const int32_t ys[4] = {b.ymin, b.ymin, b.ymax, b.ymax};
    for (int i = 0; i < 4; ++i) {
        // Offsets are taken in 64 bits, because the distance between two 32-bit coordinates may
        // not fit in 32.
        double x = static_cast<double>(int64_t {xs[i]} - x1), y = static_cast<double>(int64_t {ys[i]} - y1);
        TextLayout_RotatePoint(&x, &y, radians);
        corners[i] = GeomPoint {add32(trunc32(x), x1), add32(trunc32(y), y1)};
    }
    Box out {};
    cornersBox(corners, 4, &out);
    return out;
}

// Gives the box as if the two points lay on a level line, with the angle in *r, and leaves turning
// it to the caller. The text is not measured: the box spans the points whatever the words are.
Box fittedExtents(const Metrics& m, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* r)
{
    *r = TextLayout_AngleOfVector(x1, y1, x2, y2);
    double radians = std::acos(-1.0) * *r * (1.0 / 180.0);
    double dx = static_cast<double>(int64_t {x2} - x1), dy = static_cast<double>(int64_t {y2} - y1);
    // Turning the second point back by the angle leaves the distance between the points in dx.
    TextLayout_RotatePoint(&dx, &dy, -radians);
    int32_t xa = x1, xb = add32(x1, trunc32(dx));
    Box b {xa < xb ? xa : xb, 0, xa < xb ? xb : xa, 0};
    if (!m.vertical) {
        // Fitted text is centred on the line between its points, so half the height lies on either
        // side of it.
        b.ymin = add32(y1, -int64_t {m.s->height / 2});
        b.ymax = add32(y1, m.s->height / 2);
    } else {
        // For vertical text the extent across the line is the widest advance, scaled to the style
        // height and x scale, again half to each side.
        double k = m.s->height * m.s->xScale / static_cast<double>(m.ascent + m.descent);
        b.ymin = trunc32(y1 - m.f->maxAdvance * k * 0.5);
        b.ymax = trunc32(m.f->maxAdvance * k * 0.5 + y1);
    }
    return b;
}

// Three lines of height 50 with line spacing 10 give h = 3 * 50 + 2 * 10 = 170. The width is
// negative for mirrored text, and the top is stored as ymin, so the caller has to put the edges in
// order.
Box horizontalExtents(const Metrics& m, int32_t x1, int32_t y1, int64_t width, int64_t lines)
{
    const TextStyle* s = m.s;
    int64_t h = int64_t {s->height} * lines + (lines - 1) * s->lineSpacing;
    int64_t top;
    uint16_t j = s->justification;
    // The part above the baseline is the ascent's share of the height: ascent 80 and descent 20 at
    // height 50 put the top 40 above y1.
    if (j & kTextJustBaseline)
        top = y1 + int64_t {trunc32(static_cast<double>(m.ascent) * s->height / static_cast<double>(m.ascent + m.descent))};
    else if (j & kTextJustTop)
        top = y1;
    else if (j & kTextJustBottom)
        top = int64_t {y1} + s->height;
    else
        top = int64_t {y1} + s->height / 2;
    int64_t left = (j & kTextJustLeft) ? x1 : x1 - ((j & kTextJustRight) ? width : width / 2);
    return Box {Geom_Narrow(left), Geom_Narrow(top), Geom_Narrow(left + width), Geom_Narrow(top - h)};
}

Box verticalExtents(const Metrics& m, int32_t x1, int32_t y1, int64_t width, int64_t lines)
{
    const TextStyle* s = m.s;
    // k is the width of one column and sets where the first column lies about y1; h covers all the
    // columns and the spacing between them.
    int64_t k = trunc32(m.f->maxAdvance * s->xScale * m.scale);
    int64_t h = trunc32(((lines - 1) * static_cast<double>(s->lineSpacing) + lines * m.f->maxAdvance * m.scale) * s->xScale);
    uint16_t j = s->justification;
    int64_t lower = (j & kTextJustLeft) ? y1 : ((j & kTextJustRight) ? y1 - k : y1 - k / 2);
    int64_t upper = lower + h;
    int64_t xmin = (j & kTextJustBottom) ? x1 - width : ((j & kTextJustTop) ? x1 : x1 - width / 2);
    int64_t xmax = xmin + width;
    double ts = m.tanSlant;
    if (s->slant > 0) {
        lower -= trunc32(static_cast<double>(xmax - x1) * ts);
        upper += trunc32(static_cast<double>(x1 - xmin) * ts);
    } else if (s->slant < 0) {
        lower -= trunc32(static_cast<double>(x1 - xmin) * ts);
        upper += trunc32(static_cast<double>(xmax - x1) * ts);
    }
    return Box {Geom_Narrow(xmin), Geom_Narrow(upper), Geom_Narrow(xmax), Geom_Narrow(lower)};
}

} // namespace

// Positive angles turn anticlockwise. Both results are computed before either is stored, since
// each needs the old x and y, and both are truncated to whole units.
void TextLayout_RotatePoint(double* x, double* y, double radians)
{
    double c = std::cos(radians), s = std::sin(radians);
    double nx = trunc32(*x * c - *y * s), ny = trunc32(*x * s + *y * c);
    *x = nx;
    *y = ny;
}

// Returns degrees from above -180 up to 180. Equal x is handled first to avoid dividing by zero;
// two identical points therefore give -90.
double TextLayout_AngleOfVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2)
        return y1 < y2 ? 90.0 : -90.0;
    if (y1 == y2)
        return x1 < x2 ? 0.0 : 180.0;
    double v = std::atan(static_cast<double>(int64_t {y2} - y1) / static_cast<double>(int64_t {x2} - x1)) * 180.0 /
               std::acos(-1.0);
    // The arctangent cannot tell a direction from its opposite, so vectors pointing left are
    // corrected by half a turn: (-10, 10) gives -45 + 180 = 135, and (-10, -10) gives 45 - 180 =
    // -135.
    if (x2 < x1)
        v = v >= 0 ? v - 180.0 : v + 180.0;
    return v;
}

int TextLayout_DrawGlyph(Workspace*, unsigned char character, const DrawAttr* attr, const TextStyle* style, GeomPoint* pen,
                   int advanceMode, SList* list)
{
    Metrics m {};
    if (!attr || !pen || !list || !metricsOf(style, &m))
        return 0;
    return drawGlyph(m, character, attr, pen, advanceMode, list);
}

void TextLayout_JustifyLine(const TextStyle* style, const char* line, GeomPoint* pen)
{
    Metrics m {};
    if (line && pen && metricsOf(style, &m))
        justifyLine(m, line, pen);
}

void TextLayout_NextLine(const TextStyle* style, GeomPoint* lineOrigin, GeomPoint* pen)
{
    Metrics m {};
    if (lineOrigin && pen && metricsOf(style, &m))
        nextLine(m, lineOrigin, pen);
}

// Adds up the glyphs alone, without character spacing, and does not treat carriage returns or tabs
// specially. layOutFitted relies on this, as it adds the spacing itself.
int32_t TextLayout_StringWidth(const char* text, const TextStyle* style)
{
    Metrics m {};
    if (!text || !metricsOf(style, &m))
        return 0;
    int64_t width = 0;
    for (const char* p = text; *p; ++p) {
        if (m.vertical) {
            width += style->height;
        } else if (const Glyph* g = glyphOf(m, static_cast<unsigned char>(*p))) {
            width += trunc32(g->advance * style->xScale * m.scale);
        }
    }
    return Geom_Narrow(width);
}

// Measures the widest line, spacing included, before mirroring and rotation. *lines is set to 1
// first, so it holds a usable count even when 0 is returned early.
int32_t TextLayout_BlockWidth(const char* text, const TextStyle* style, int32_t* lines)
{
    if (lines)
        *lines = 1;
    Metrics m {};
    if (!text || !metricsOf(style, &m))
        return 0;
    int64_t widest = 0, line = 0, count = 1;
    const Glyph* space = glyphOf(m, ' ');
    for (const char* p = text; *p; ++p) {
        // Each carriage return starts a line, even at the very end: "A\r" counts as two lines.
        if (*p == kCarriageReturn) {
            widest = line > widest ? line : widest;
            line = 0;
            ++count;
            continue;
        }
        const Glyph* g = *p == '\t' ? space : glyphOf(m, static_cast<unsigned char>(*p));
        if (!g)
            continue;
        int64_t times = *p == '\t' ? (style->tabWidth < 0 ? 0 : style->tabWidth) : 1;
        int64_t one = m.vertical ? style->height : trunc32(g->advance * style->xScale * m.scale);
        line += times * one;
        if (followedByText(p))
            line += m.vertical ? style->charSpacing : trunc32(style->charSpacing * style->xScale);
    }
    // The last line has no carriage return after it and is compared here.
    widest = line > widest ? line : widest;
    if (lines)
        *lines = Geom_Narrow(count);
    return Geom_Narrow(widest);
}

Box Library_TextLayoutExtents(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TextStyle* style, const char* text)
{
    // Returns a box of zeros if the text is null or the style has no usable font.
    Metrics m {};
    if (!text || !metricsOf(style, &m))
        return Box {};
    // Replaced by the angle between the two points when the text is fitted.
    double r = style->rotation;
    Box b {};
    if (style->justification & kTextJustFit) {
        b = fittedExtents(m, x1, y1, x2, y2, &r);
    } else {
        int32_t lines = 1;
        int64_t width = TextLayout_BlockWidth(text, style, &lines);
        // A negative width makes the box extend to the other side of the anchor, as mirrored text
        // does.
        if (m.mirrored)
            width = -width;
        b = m.vertical ? verticalExtents(m, x1, y1, width, lines) : horizontalExtents(m, x1, y1, width, lines);
    }
    // The boxes may arrive with top and bottom or left and right exchanged, so the edges are
    // ordered here.
    Geom_NormalizeBox(&b);
    // The box was built for unrotated text; turning it about the anchor gives upright bounds that
    // can be larger than the text itself.
    if (r != 0.0 && r != 360.0)
        b = turnBox(b, x1, y1, std::acos(-1.0) * r * (1.0 / 180.0));
    return *Geom_NormalizeBox(&b);
}

// Undoes nextLine: the line origin takes the same step with opposite signs, and the pen then walks
// from there to the end of the line above.
void TextLayout_PrevLineEnd(const char* text, const TextStyle* style, GeomPoint* lineOrigin, GeomPoint* pen)
{
    Metrics m {};
    if (!text || !lineOrigin || !pen || !metricsOf(style, &m))
        return;
    const TextStyle* s = style;
    if (!m.vertical) {
        double c = static_cast<double>(int64_t {s->lineSpacing} + s->height);
        lineOrigin->x = add32(lineOrigin->x, m.noRotation ? 0 : -int64_t {trunc32(c * m.sinT)});
        lineOrigin->y = add32(lineOrigin->y, m.noRotation ? static_cast<int64_t>(c) : trunc32(c * m.cosT));
    } else {
        double c = trunc32((m.f->maxAdvance * m.scale + s->lineSpacing) * s->xScale);
        lineOrigin->x = add32(lineOrigin->x, m.noRotation ? 0 : trunc32(c * m.sinT));
        lineOrigin->y = add32(lineOrigin->y, m.noRotation ? -static_cast<int64_t>(c) : -int64_t {trunc32(c * m.cosT)});
    }
    *pen = *lineOrigin;
    // A line justified right, or bottom when vertical, ends at its origin, so the pen is already
    // in place.
    if ((!m.vertical && (s->justification & kTextJustRight)) || (m.vertical && (s->justification & kTextJustBottom)))
        return;
    size_t n = std::strlen(text);
    // Goes backwards from the character before the last one to the previous carriage return; the
    // last character is not measured. When i passes 0 it wraps to the largest size_t, which ends
    // the loop. Text shorter than two characters skips it.
    for (size_t i = n >= 2 ? n - 2 : n; n >= 2 && i != static_cast<size_t>(-1) && text[i] != kCarriageReturn; --i) {
        const Glyph* g = glyphOf(m, static_cast<unsigned char>(text[i]));
        if (!g)
            continue;
        double mv, o = 0;
        if (!m.vertical) {
            mv = (m.scale * g->advance + s->charSpacing) * s->xScale;
        } else {
            mv = static_cast<double>(int64_t {s->charSpacing} + s->height);
            if (s->slant != 0.0)
                o = m.tanSlant * -mv;
        }
        if (m.mirrored) {
            o = -o;
            mv = -mv;
        }
        if (!m.vertical) {
            // A centred line reaches only half its length beyond the origin, so each character
            // contributes half its advance.
            if (!(s->justification & kTextJustLeft))
                mv = trunc32(mv) / 2;
            pen->x = add32(pen->x, trunc32(m.noRotation ? mv : m.cosT * mv));
            pen->y = add32(pen->y, m.noRotation ? 0 : trunc32(m.sinT * mv));
        } else {
            if (!(s->justification & kTextJustTop)) {
                o = trunc32(o) / 2;
                mv = trunc32(mv) / 2;
            }
            pen->x = add32(pen->x, trunc32(m.cosT * mv - m.sinT * o));
            pen->y = add32(pen->y, trunc32(m.cosT * o + m.sinT * mv));
        }
    }
}

SList* TextLayout_ToStrokes(Workspace*, const DrawAttr* attr, const char* string, const TextStyle* style, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, GeomPoint* lineOrigin, GeomPoint* pen, int advanceMode)
{
    // The outputs are filled before anything can fail: with no usable style or font, the origin is
    // the first point and the pen the second. The list returned is then empty, and the caller
    // releases it with TextLayout_FreeStrokes.
    GeomPoint origin {x1, y1}, at {x1, y1};
    if (lineOrigin)
        *lineOrigin = origin;
    if (pen)
        *pen = GeomPoint {x2, y2};
    SList* list = Node_NewList();
    Metrics m {};
    if (!list || !attr || !string || !metricsOf(style, &m))
        return list;
    // Tabs are expanded before either layout, since neither of them knows a tab.
    std::string text = expandTabs(string, style);
    if (style->justification & kTextJustFit) {
        layOutFitted(m, attr, text, x1, y1, x2, y2, &at, advanceMode, list);
    } else {
        // Only this branch moves the line origin; fitted text is a single line and leaves it at
        // the first point.
        layOutLines(m, attr, text, &origin, &at, advanceMode, list);
        if (lineOrigin)
            *lineOrigin = origin;
    }
    if (pen)
        *pen = at;
    return list;
}

SList* TextLayout_ItemToStrokes(Workspace* w, const DrawAttr* attr, const Item* text, GeomPoint* lineOrigin, GeomPoint* pen,
                          int advanceMode)
{
    // Returns null for anything but a text item, unlike TextLayout_ToStrokes, which answers bad
    // input with an empty list.
    if (!text || Item_GetKind(text) != kItemText)
        return nullptr;
    const ItemTextTail& t = text->text;
    return TextLayout_ToStrokes(w, attr, Item_TextGetShown(w, text), t.style, t.sx, t.sy, t.ex, t.ey, lineOrigin, pen,
                          advanceMode);
}

void TextLayout_FreeStrokes(Workspace*, SList* list) { Item_FreeList(list); }
