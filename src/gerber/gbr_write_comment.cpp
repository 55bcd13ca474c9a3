/*
 * Turns aperture shapes and item lists into the contour elements of Fire 9XXX comment lines. A
 * public writer makes one FireContour for its D-code, adds elements in painting order and finishes
 * with End, which closes the description and returns the error state. Order matters, because a
 * clear element erases what was put down before it. Circle and Line take internal units and
 * convert them through V, while Print takes numbers that are already in contour units.
 */
#include "gerber/gbr_write_comment.h"

#include <cmath>
#include <cstdarg>

#include "gerber/gbr_write_out.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

constexpr double kOctagonCut = 0.41428571428571426;
constexpr int32_t kSpokeOverhang = 12700; // thermal spokes reach 1 mil beyond the ring
constexpr double kMilliArcSecondsPerRadian = 206264806.2470964;
// 360 degrees x 3600 seconds x 1000 = 1,296,000,000, which still fits in 32 bits.
constexpr int32_t kFullCircleSweep = 1296000000;

// One D-code's description being written; after a failed write nothing more is written.
class FireContour {
public:
    // The workspace and file are borrowed, and there is no destructor to finish the text: without
    // a call to End the description lacks its closing "." and tail.
    FireContour(Workspace* w, FILE* f, int32_t index) : w_(w), f_(f), index_(index) {}

    int32_t V(int32_t length) const { return Gbr_ContourValue(w_, length); }
    bool Failed() const { return r_ != 0; }

    // Starts an element: the head before the first, the separator before the others.
    void Next(bool clear)
    {
        if (!started_)
            Print("G04%%A%d:", ApBase_DcodeIndexToNumber(index_));
        else
            Print(";%%%c\nG04%%", Gbr_ExportEob(w_));
        started_ = true;
        if (clear)
            Print("-");
    }
    // The first failed write is kept and turns later calls into no-ops, so callers need not test
    // each print. One call holds at most 511 characters, which is why outlines are printed point
    // by point.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (r_)
            return;
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        r_ = Gbr_WriteText(f_, text);
    }
    // Continues the same element on a new line, whereas Next ends it with ";". The comma is
    // included, so the caller must not print another.
    void BreakLine() { Print(",%%%c\nG04%%", Gbr_ExportEob(w_)); }
    // If no element was started, nothing is written, not even the closing tail.
    int End()
    {
        if (started_)
            Print(".%%%c\n", Gbr_ExportEob(w_));
        return r_;
    }

    void Circle(bool clear, int32_t diameter, int32_t x, int32_t y)
    {
        Next(clear);
        Print("CIR,%d,X%d,Y%d", V(diameter), V(x), V(y));
    }
    void Line(bool clear, bool roundEnds, int32_t width, GeomPoint a, GeomPoint b)
    {
        Next(clear);
        Print("%s,%d,X%d,Y%d,X%d,Y%d", roundEnds ? "REL" : "LNE", V(width), V(a.x), V(a.y), V(b.x), V(b.y));
    }

private:
    Workspace* w_;
    FILE* f_;
    int32_t index_;
    int r_ = 0;
    bool started_ = false;
};

bool isClear(int32_t fill) { return (fill & kFillClear) != 0; }

// Counter-clockwise from the start direction to the end direction, in thousandths of an arc
// second; a start equal to the end is a full circle.
int32_t arcSweep(const ItemArcTail& a)
{
    // Tested first because equal directions would otherwise give a sweep of 0 and the circle would
    // vanish.
    if (a.sx == a.ex && a.sy == a.ey)
        return kFullCircleSweep;
    double s = std::atan2(static_cast<double>(a.sy) - a.cy, static_cast<double>(a.sx) - a.cx);
    double e = std::atan2(static_cast<double>(a.ey) - a.cy, static_cast<double>(a.ex) - a.cx);
    double sweep = e - s;
    // atan2 answers between -pi and pi, so the difference can be negative. A start at 0 degrees
    // and an end at -90 give -90, which becomes 270 degrees, or 972,000,000.
    while (sweep < 0.0)
        sweep += 2.0 * M_PI;
    return static_cast<int32_t>(std::lround(sweep * kMilliArcSecondsPerRadian));
}

// An outline as POL and STR points: a new line after the second STR and then after every third.
void outline(FireContour& c, bool clear, const SList* vertices)
{
    const Vertex* v = Vtx_First(vertices);
    if (!v)
        return;
    // Reached only with at least one vertex, so an empty outline leaves no half-written element.
    // The first vertex goes into POL, and the outline is not closed here: a closing point appears
    // only if the list repeats its first vertex.
    c.Next(clear);
    c.Print("POL,X%d,Y%d,", c.V(v->x), c.V(v->y));
    int written = 0;
    for (v = Vtx_Next(v); v; v = Vtx_Next(v)) {
        // written counts the STR points so far, so breaks fall before the 3rd, 6th and 9th
        // (written 2, 5, 8).
        if (written == 2 || (written > 2 && (written - 2) % 3 == 0))
            c.BreakLine();
        else if (written > 0)
            c.Print(",");
        c.Print("STR,X%d,Y%d", c.V(v->x), c.V(v->y));
        ++written;
    }
}

// One element for each segment, so four vertices give three; a list with one vertex gives none. A
// negative width is written as 0.
void lineItem(FireContour& c, const Item* it, bool clear)
{
    const Vertex* a = Vtx_First(it->line.vertices);
    bool round = (it->fill & kFillRoundEnds) != 0;
    int32_t width = it->width > 0 ? it->width : 0;
    for (const Vertex* b = a ? Vtx_Next(a) : nullptr; b; a = b, b = Vtx_Next(b))
        c.Line(clear, round, width, GeomPoint{a->x, a->y}, GeomPoint{b->x, b->y});
}

void rectItem(FireContour& c, const Item* it, bool clear)
{
    const Box& r = it->rect.rect;
    int32_t w = r.xmax - r.xmin;
    int32_t h = r.ymax - r.ymin;
    // The edges are added in 64 bits, since the sum of two large coordinates could overflow 32.
    int32_t cx = static_cast<int32_t>((static_cast<int64_t>(r.xmin) + r.xmax) / 2);
    int32_t cy = static_cast<int32_t>((static_cast<int64_t>(r.ymin) + r.ymax) / 2);
    c.Next(clear);
    if (w == h)
        c.Print("SQR,%d,X%d,Y%d", c.V(w), c.V(cx), c.V(cy));
    else
        c.Print("REC,%d,%d,X%d,Y%d", c.V(w), c.V(h), c.V(cx), c.V(cy));
}

void arcItem(FireContour& c, const Item* it, bool clear)
{
    const ItemArcTail& a = it->arc;
    c.Next(clear);
    // The sweep is an angle and must not pass through V. The end point is left out because centre,
    // start and sweep already fix it.
    c.Print("%s,%d,%d,X%d,Y%d,X%d,Y%d", (it->fill & kFillRoundEnds) ? "REA" : "ARC",
            c.V(it->width > 0 ? it->width : 0), arcSweep(a), c.V(a.cx), c.V(a.cy), c.V(a.sx), c.V(a.sy));
}

void polygonItem(FireContour& c, const Item* it, bool clear)
{
    outline(c, clear, it->poly.outline);
    // Voids follow their outline with the opposite polarity, so they cut into what was just
    // painted; inside a clear polygon they are dark.
    for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
        outline(c, !clear, v->poly.outline);
}

void item(FireContour& c, const Item* it)
{
    bool clear = isClear(it->fill);
    switch (it->kind & kItemKindMask) {
    case kItemLine: lineItem(c, it, clear); break;
    case kItemRect: rectItem(c, it, clear); break;
    case kItemCircle: c.Circle(clear, 2 * it->circle.radius, it->circle.cx, it->circle.cy); break;
    case kItemArc: arcItem(c, it, clear); break;
    case kItemPolygon: polygonItem(c, it, clear); break;
    // Kinds without a contour element are skipped and leave no separator, because Next has not
    // been called.
    default: break;
    }
}

} // namespace

int Gbr_WriteRoundComment(Workspace* w, FILE* f, int32_t diameter, int32_t index)
{
    FireContour c(w, f, index);
    c.Circle(false, diameter, 0, 0);
    return c.End();
}

int Gbr_WriteSquareComment(Workspace* w, FILE* f, int32_t side, int32_t index)
{
    FireContour c(w, f, index);
    c.Next(false);
    c.Print("SQR,%d,X0,Y0", c.V(side));
    return c.End();
}

int Gbr_WriteRectComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index)
{
    FireContour c(w, f, index);
    c.Next(false);
    c.Print("REC,%d,%d,X0,Y0", c.V(width), c.V(height));
    return c.End();
}

int Gbr_WriteRoundedRectComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t radius, int upperLeft,
                                int upperRight, int lowerLeft, int lowerRight, int32_t index)
{
    FireContour c(w, f, index);
    // Sizes are converted first and combined afterwards, so the pieces meet in contour units. With
    // 1000 by 600 and r 100 the bars are 1000 by 400 and 800 by 600, and the corner centres lie at
    // X 400 and Y 200 either side of the centre.
    int32_t cw = c.V(width);
    int32_t ch = c.V(height);
    int32_t r = c.V(radius);
    c.Next(false);
    c.Print("REC,%d,%d,X0,Y0", cw, ch - 2 * r);
    c.Next(false);
    c.Print("REC,%d,%d,X0,Y0", cw - 2 * r, ch);
    const struct {
        int rounded;
        int32_t x, y;
    } corners[] = {{lowerLeft, r - cw / 2, r - ch / 2},
                   {upperLeft, r - cw / 2, ch / 2 - r},
                   {upperRight, cw / 2 - r, ch / 2 - r},
                   {lowerRight, cw / 2 - r, r - ch / 2}};
    for (const auto& k : corners) {
        c.Next(false);
        c.Print("%s,%d,X%d,Y%d", k.rounded ? "CIR" : "SQR", 2 * r, k.x, k.y);
    }
    return c.End();
}

int Gbr_WriteOblongComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index)
{
    FireContour c(w, f, index);
    int32_t cw = c.V(width);
    int32_t ch = c.V(height);
    c.Next(false);
    if (cw == ch)
        c.Print("CIR,%d,X0,Y0", cw);
    else if (ch > cw)
        c.Print("REL,%d,X0,Y%d,X0,Y%d", cw, -(ch - cw) / 2, (ch - cw) / 2);
    else
        c.Print("REL,%d,X%d,Y0,X%d,Y0", ch, -(cw - ch) / 2, (cw - ch) / 2);
    return c.End();
}

int Gbr_WriteDonutComment(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t index)
{
    FireContour c(w, f, index);
    c.Circle(false, outer, 0, 0);
    c.Circle(true, inner, 0, 0);
    return c.End();
}

int Gbr_WriteOctagonComment(Workspace* w, FILE* f, int32_t size, int32_t index)
{
    FireContour c(w, f, index);
    int32_t h = c.V(size) / 2;
    // h is half the size and k half of a flat side, cut down to a whole number: h 1000 gives k
    // 414. The POL point equals the last STR point, which closes the outline.
    int32_t k = static_cast<int32_t>(h * kOctagonCut);
    const int32_t points[8][2] = {{-h, -k}, {-h, k}, {-k, h}, {k, h}, {h, k}, {h, -k}, {k, -h}, {-k, -h}};
    c.Next(false);
    c.Print("POL,X%d,Y%d,", -k, -h);
    for (int i = 0; i < 8; ++i) {
        if (i == 4)
            c.BreakLine();
        else if (i > 0)
            c.Print(",");
        c.Print("STR,X%d,Y%d", points[i][0], points[i][1]);
    }
    return c.End();
}

int Gbr_WriteTargetComment(Workspace* w, FILE* f, int32_t size, int32_t index)
{
    FireContour c(w, f, index);
    int32_t d = c.V(size);
    c.Next(false);
    // With d 1200 the disc is 600, the clear hole 400, and the two lines are 100 wide from 600 to
    // -600. The lines come after the hole so that they run through it.
    c.Print("CIR,%d,X0,Y0", d / 2);
    c.Next(true);
    c.Print("CIR,%d,X0,Y0", d / 3);
    c.Next(false);
    c.Print("LNE,%d,X0,Y%d,X0,Y%d", d / 12, d / 2, -(d / 2));
    c.Next(false);
    c.Print("LNE,%d,X%d,Y0,X%d,Y0", d / 12, d / 2, -(d / 2));
    return c.End();
}

int Gbr_WriteThermalComment(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                            int32_t index)
{
    FireContour c(w, f, index);
    c.Circle(false, outer, 0, 0);
    c.Circle(true, inner, 0, 0);
    // The two spokes are 90 degrees apart and each runs right through the centre, so angles that
    // differ by 90 give the same shape: 100 becomes 10, with spokes at 10 and 100. The overhang
    // carries the flat spoke ends past the curved outer edge, so no sliver of the ring remains.
    double a = Geom_NormalizeAngle(angle, 90.0);
    for (int k = 0; k < 2; ++k) {
        GeomPoint p = Geom_RotateVector(outer / 2 + kSpokeOverhang, 0, a + 90.0 * k);
        c.Line(true, false, gap, p, GeomPoint{-p.x, -p.y});
    }
    return c.End();
}

int Gbr_WriteItemsComment(Workspace* w, FILE* f, const SList* items, int32_t index)
{
    const Item* it = Item_First(items);
    // A clear item ahead of the first dark one has nothing to erase. If the list holds only clear
    // items, no element is started and End returns 0 with nothing written.
    while (it && isClear(it->fill))
        it = it->next;
    FireContour c(w, f, index);
    for (; it && !c.Failed(); it = it->next)
        item(c, it);
    return c.End();
}

int Gbr_WriteItemsDefinition(Workspace* w, FILE* f, const SList* items, int32_t index)
{
    // A null list is answered here with 0 and never reaches the item walk.
    return items ? Gbr_WriteItemsComment(w, f, items, index) : 0;
}

int Gbr_WriteItemsX(Workspace* w, FILE* f, const SList* items, int32_t index)
{
    return Gbr_WriteItemsDefinition(w, f, items, index);
}
