/*
 * Builds the definition text of an aperture's symbol, either as one short symbol string or as a
 * block that draws a list of items. The simple shapes concatenate their letter, lengths and
 * options and hand the string to newBlock, while Cont_ItemsToBlock runs a BlockWriter over the
 * items between Start and Finish. The writer carries the last point, the line length and the
 * present definition of symbol 7, so the order of its calls decides what can be left out. The
 * result is a heap block that the caller reads through Contour_Text and releases with
 * Contour_Free.
 */
#include "gerber/gbr_write_contour.h"

#include <cmath>
#include <new>
#include <string>

#include "model/draw_attr.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"

struct ContourBlock {
    std::string text;
};

namespace {

constexpr int kLineLimit = 60;

std::string length(const ContourFormat& f, int32_t v)
{
    return Units_FormatValueTrimmed(v, f.unit, f.precision).text;
}

std::string rotationOption(double rotation)
{
    if (std::fabs(rotation) <= 0.001)
        return "";
    // Rounded to whole degrees, so 44.6 gives ",R=45 " with the trailing space as part of the
    // option.
    return ",R=" + std::to_string(Geom_Round(rotation)) + " ";
}

ContourBlock* newBlock(std::string text)
{
    // When the block cannot be allocated the result is null, which Contour_Text and Contour_Free
    // both accept.
    auto* block = new (std::nothrow) ContourBlock;
    if (block)
        block->text = std::move(text);
    return block;
}

// The items of a custom aperture as block text.
class BlockWriter {
public:
    explicit BlockWriter(const ContourFormat& f) : format_(f) {}

    std::string text;

    void Emit(const std::string& s)
    {
        text += s;
        line_ += static_cast<int>(s.size());
    }
    void NewLine()
    {
        text += "\n";
        line_ = 0;
    }
    void Point(GeomPoint p)
    {
        // With state_ 1 a repeated coordinate is dropped: (0,0) followed by (0,5) in written units
        // gives "0,0" and then ",5".
        if (state_ != 1 || p.x != last_.x)
            Emit(length(format_, p.x));
        Emit(",");
        if (state_ != 1 || p.y != last_.y)
            Emit(length(format_, p.y));
        last_ = p;
        state_ = 1;
    }
    void Statement(const char* letter, GeomPoint p)
    {
        Emit(letter);
        Point(p);
        // Tested only after a whole statement, so a break never splits a point; the line may run
        // past the limit by that statement.
        if (line_ > kLineLimit)
            NewLine();
    }
    void Arc(GeomPoint s, GeomPoint e, GeomPoint c)
    {
        Statement("M", s);
        Emit("C");
        // The end and the centre are written in full, and the last reset makes the point after the
        // arc full as well.
        state_ = 0;
        Point(e);
        Emit(",");
        state_ = 0;
        Point(c);
        state_ = 0;
    }
    void Polyline(const SList* vertices)
    {
        const Vertex* v = Vtx_First(vertices);
        // The first vertex moves and the rest draw; an empty list writes nothing.
        for (const char* letter = "M"; v; v = Vtx_Next(v), letter = "D")
            Statement(letter, GeomPoint{v->x, v->y});
    }
    void Contour(bool clear)
    {
        NewLine();
        Emit(clear ? "a3=contour,reverse " : "a3=contour ");
    }
    // Symbol 7 as a round symbol of the width, unless it is one already and nothing is clear.
    void RoundSymbol(int32_t width, bool clear)
    {
        // A clear symbol is defined anew at each use, and so is the first one after it that is not
        // clear, even at the same width.
        if (round7_ == width && !clear && !clear7_)
            return;
        NewLine();
        Emit("A7=C," + length(format_, width) + (clear ? ",REVERSE " : ""));
        round7_ = width;
        clear7_ = clear;
    }
    void RectSymbol(const Box& r, bool clear)
    {
        NewLine();
        Emit("A7=R," + length(format_, r.xmax - r.xmin) + "," + length(format_, r.ymax - r.ymin) +
             (clear ? ",REVERSE " : ""));
        // Symbol 7 is no longer round. Callers pass either a width of at least 0 or an even
        // diameter, so -1 matches none of them and the next round symbol is defined again.
        round7_ = -1;
    }
    void Start()
    {
        Emit("block,(");
        state_ = 0;
    }
    void Finish()
    {
        Emit(")");
        state_ = 0;
    }

private:
    // A reference, so the format must outlive the writer.
    const ContourFormat& format_;
    int line_ = 0;
    int state_ = 0;
    GeomPoint last_ = {0, 0};
    int32_t round7_ = -1;
    bool clear7_ = false;
};

// A square-ended segment as the contour of its rectangle, from the end of smaller y.
void segmentContour(BlockWriter& b, GeomPoint p, GeomPoint q, int32_t width, bool clear)
{
    // Ordering the ends by y gives a segment the same corners whichever way it was drawn, unless
    // both ends have the same y.
    GeomPoint lo = (q.y < p.y) ? q : p;
    GeomPoint hi = (q.y < p.y) ? p : q;
    double len = std::hypot(static_cast<double>(hi.x) - lo.x, static_cast<double>(hi.y) - lo.y);
    // A segment without length has no direction to set the width off from, and the division below
    // would fail.
    if (len == 0.0)
        return;
    double k = (width / 2.0) / len;
    // Half the width at right angles to the segment. From (0,0) to (0,100) with width 20, k is 0.1
    // and o is (10,0), so the corners are (10,0), (-10,0), (-10,100) and (10,100), and the first
    // is repeated to close.
    GeomPoint o = {Geom_Round(k * (static_cast<double>(hi.y) - lo.y)),
                   Geom_Round(k * (static_cast<double>(lo.x) - hi.x))};
    b.Contour(clear);
    b.Statement("M", GeomPoint{lo.x + o.x, lo.y + o.y});
    b.Statement("D", GeomPoint{lo.x - o.x, lo.y - o.y});
    b.Statement("D", GeomPoint{hi.x - o.x, hi.y - o.y});
    b.Statement("D", GeomPoint{hi.x + o.x, hi.y + o.y});
    b.Statement("D", GeomPoint{lo.x + o.x, lo.y + o.y});
}

void lineItem(BlockWriter& b, const Item* it, bool clear)
{
    int32_t width = it->width > 0 ? it->width : 0;
    if (it->fill & kFillRoundEnds) {
        b.RoundSymbol(width, clear);
        b.Polyline(it->line.vertices);
        return;
    }
    const Vertex* a = Vtx_First(it->line.vertices);
    // Each pair of neighbouring vertices becomes a contour of its own; a list with fewer than two
    // vertices writes nothing.
    for (const Vertex* v = a ? Vtx_Next(a) : nullptr; v; a = v, v = Vtx_Next(v))
        segmentContour(b, GeomPoint{a->x, a->y}, GeomPoint{v->x, v->y}, width, clear);
}

void blockItem(BlockWriter& b, const Item* it)
{
    bool clear = (it->fill & kFillClear) != 0;
    switch (it->kind & kItemKindMask) {
    case kItemLine: lineItem(b, it, clear); break;
    case kItemRect: {
        const Box& r = it->rect.rect;
        b.RectSymbol(r, clear);
        // The sum is taken in 64 bits because two large coordinates can exceed 32 bits before the
        // halving. The half is cut toward zero: 1 and 4 give 2.
        b.Statement("F", GeomPoint{static_cast<int32_t>((static_cast<int64_t>(r.xmin) + r.xmax) / 2),
                                   static_cast<int32_t>((static_cast<int64_t>(r.ymin) + r.ymax) / 2)});
        break;
    }
    case kItemCircle:
        b.RoundSymbol(2 * it->circle.radius, clear);
        b.Statement("F", GeomPoint{it->circle.cx, it->circle.cy});
        break;
    case kItemArc: {
        const ItemArcTail& a = it->arc;
        b.RoundSymbol(it->width > 0 ? it->width : 0, clear);
        b.Arc(GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy});
        break;
    }
    case kItemPolygon:
        b.Contour(clear);
        b.Polyline(it->poly.outline);
        // The voids follow as further move-and-draw loops under the contour statement of the
        // outline, without a new one.
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
            b.Polyline(v->poly.outline);
        break;
    default: break;
    }
}

} // namespace

ContourBlock* Contour_Round(const ContourFormat& f, int32_t diameter) { return newBlock("C," + length(f, diameter)); }

ContourBlock* Contour_Square(const ContourFormat& f, int32_t side, double rotation)
{
    return newBlock("S," + length(f, side) + rotationOption(rotation));
}

ContourBlock* Contour_Rect(const ContourFormat& f, int32_t width, int32_t height, double rotation)
{
    return newBlock("R," + length(f, width) + "," + length(f, height) + rotationOption(rotation));
}

ContourBlock* Contour_Oblong(const ContourFormat& f, int32_t width, int32_t height, double rotation)
{
    // The shorter side decides the radius, in whole units: 5 by 9 gives 2.
    int32_t radius = (width < height ? width : height) / 2;
    return newBlock("BO," + length(f, width) + "," + length(f, height) + ",R=" + length(f, radius) +
                    rotationOption(rotation));
}

ContourBlock* Contour_Donut(const ContourFormat& f, int32_t outer, int32_t inner)
{
    return newBlock("D," + length(f, outer) + "," + length(f, inner));
}

// The octagon symbol of the statement language, so that the reader makes an octagon aperture of
// it again (a box chamfered by size x (1 - 1/sqrt 2) / sqrt 2 has the same outline but reads back as
// a custom aperture).
ContourBlock* Contour_Octagon(const ContourFormat& f, int32_t size, double rotation)
{
    return newBlock("O," + length(f, size) + rotationOption(rotation));
}

ContourBlock* Cont_ItemsToBlock(const ContourFormat& f, const SList* items)
{
    BlockWriter b(f);
    b.Start();
    for (const Item* it = Item_First(items); it; it = it->next)
        blockItem(b, it);
    b.Finish();
    return newBlock(std::move(b.text));
}

ContourBlock* Contour_Round(int32_t diameter) { return Contour_Round(ContourFormat{}, diameter); }
ContourBlock* Contour_Square(int32_t side, double rotation) { return Contour_Square(ContourFormat{}, side, rotation); }

ContourBlock* Contour_Rect(int32_t width, int32_t height, double rotation)
{
    return Contour_Rect(ContourFormat{}, width, height, rotation);
}

ContourBlock* Contour_Oblong(int32_t width, int32_t height, double rotation)
{
    return Contour_Oblong(ContourFormat{}, width, height, rotation);
}

ContourBlock* Contour_Donut(int32_t outer, int32_t inner) { return Contour_Donut(ContourFormat{}, outer, inner); }
ContourBlock* Contour_Octagon(int32_t size, double rotation)
{
    return Contour_Octagon(ContourFormat{}, size, rotation);
}
// The temporary format lives until the call returns, which is as long as the writer inside refers
// to it.
ContourBlock* Cont_ItemsToBlock(const SList* items) { return Cont_ItemsToBlock(ContourFormat{}, items); }

// The pointer leads into the block and is valid only until the block is released.
const char* Contour_Text(const ContourBlock* block) { return block ? block->text.c_str() : ""; }

void Contour_Free(ContourBlock* block) { delete block; }
