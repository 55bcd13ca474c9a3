// IPC-D-350 record builders: lines of 80 columns, numbers in the output unit, point lists, the
// items of definitions and the text records.
#include "translators/ipc350/ipc350_write.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

// Builds the text of IPC-D-350 records and writes it line by line. Each record builder converts
// its lengths to the output unit, opens a scale switch for its sizes where it has any, gathers the
// header and coordinates, and passes finished lines to Ipc350_WriteLine. Point lists go through
// Ipc350Points, which breaks them into records of two points. The order matters: the scale line
// must precede the record it applies to, and the line that restores the scale must follow the last
// continuation. A write error is remembered in Ipc350Out::failed, which silences the lines after
// it.
constexpr int kMsgIpc350Commands = 436;

constexpr int32_t kScaleLimit = 9999;

std::string format(const char* f, int64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, f, static_cast<long long>(v));
    return text;
}

// The scale switch around one record: sizes above 9,999 are written a tenth as big.
struct ScaleSwitch {
    // Nothing restores the scale on destruction, so a builder must call end() after its last
    // record; otherwise the records after it would be read ten times too big.
    Ipc350Out& o;
    bool on = false;
    ScaleSwitch(Ipc350Out& out, std::initializer_list<int32_t> sizes) : o(out)
    {
        // One size over the limit switches the whole record. A size of 12345 writes the scale line
        // and goes out as 1234; 9999 goes out unchanged with no scale line.
        on = std::any_of(sizes.begin(), sizes.end(), [](int32_t s) { return s > kScaleLimit; });
        if (on)
            Ipc350_WriteLine(o, "P  SCALE 00100000");
    }
    int64_t operator()(int64_t v) const { return on ? v / 10 : v; }
    void end() const
    {
        if (on)
            Ipc350_WriteLine(o, "P  SCALE 00010000");
    }
};

} // namespace

Ipc350Out Ipc350_OutFor(Workspace* w, FILE* f)
{
    Ipc350Out o;
    o.w = w;
    o.f = f;
    const bool mils = Units_CurrentUnit(w) == kUnitsMil;
    o.unit = mils ? kUnitsMil : kUnitsMm;
    o.precision = mils ? 10 : 1000;
    // Without settings to ask, records end with line breaks.
    o.lineBreaks = !w || !w->settings || w->settings->ipcCr != 0;
    return o;
}

void Ipc350_WriteLine(Ipc350Out& o, const std::string& text)
{
    // After a failure nothing more is written, so builders need not check each line; the caller
    // can look at o.failed once at the end.
    if (o.failed || !o.f)
        return;
    std::string line = text.substr(0, 80);
    // With breaks a short line needs no padding, as the reader fills it up; without them only the
    // full 80 columns tell where the next record starts.
    if (o.lineBreaks)
        line += '\n';
    else
        line.resize(80, ' ');
    if (std::fputs(line.c_str(), o.f) < 0)
        o.failed = true;
}

int32_t Ipc350_Convert(const Ipc350Out& o, int32_t length) { return Units_ToScaled(length, o.unit, o.precision); }

std::string Ipc350_Size(int32_t size) { return format("%04lld", std::clamp(size, 0, kScaleLimit)); }

std::string Ipc350_Coordinate(char letter, int64_t value)
{
    // Always ten columns: -1234 gives "X-00001234". A value beyond eight digits is held at
    // 99999999, so the fields after it keep their columns.
    return std::string(1, letter) + (value < 0 ? "-" : " ") + format("%08lld", std::min<int64_t>(std::llabs(value), 99999999));
}

void Ipc350Points::Add(int32_t x, int32_t y) { AddRaw(Ipc350_Convert(o_, x), Ipc350_Convert(o_, y)); }

void Ipc350Points::AddRaw(int64_t x, int64_t y)
{
    // Coordinates must shrink along with the sizes under a scale switch. The division drops the
    // last digit toward zero: -12345 becomes -1234.
    if (divide_) {
        x /= 10;
        y /= 10;
    }
    // A full record is written only when a third point arrives, so two points leave no empty
    // continuation behind. Header and "000" prefix both take 30 columns, and two points of 20 each
    // bring the record to 70.
    if (index_ == 2) {
        Ipc350_WriteLine(o_, line_);
        line_ = "000" + std::string(27, ' ');
        index_ = 0;
    }
    line_ += Ipc350_Coordinate('X', x) + Ipc350_Coordinate('Y', y);
    ++index_;
}

void Ipc350Points::Finish()
{
    // Writes the record still being filled; without this call the last one or two points are lost.
    Ipc350_WriteLine(o_, line_);
    index_ = 0;
}

namespace {

// The vertices of a closed outline without its closing one; empty for an open list.
std::vector<const Vertex*> ringOf(const SList* outline)
{
    std::vector<const Vertex*> ring;
    const Vertex* first = Vtx_First(outline);
    const Vertex* last = Vtx_Last(outline);
    // A single vertex is not a ring, although its first and last points agree.
    if (!first || first == last || first->x != last->x || first->y != last->y)
        return ring;
    for (const Vertex* v = first; v != last; v = Vtx_Next(v))
        ring.push_back(v);
    return ring;
}

} // namespace

int32_t Ipc350_RingStart(const Ipc350Out& o, const SList* outline)
{
    const std::vector<const Vertex*> ring = ringOf(outline);
    // An open or empty list has no other place to start.
    if (ring.empty())
        return 0;
    using FilePoint = std::pair<int32_t, int32_t>;
    std::vector<FilePoint> points;
    points.reserve(ring.size());
    // Compared after conversion, because points that differ in internal units can fall on the same
    // point in the file.
    for (const Vertex* v : ring)
        points.emplace_back(Ipc350_Convert(o, v->x), Ipc350_Convert(o, v->y));
    // The usual ring passes its first point once and keeps its own start, without the sort.
    if (std::count(points.begin(), points.end(), points[0]) == 1)
        return 0;
    std::vector<FilePoint> sorted = points;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < points.size(); ++i) {
        // For a ring A B C A D E, A is met twice and B once, so the start is index 1.
        const auto same = std::equal_range(sorted.begin(), sorted.end(), points[i]);
        if (same.second - same.first == 1)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void Ipc350_AddRing(Ipc350Points& p, const SList* outline, int32_t start)
{
    const std::vector<const Vertex*> ring = ringOf(outline);
    // Index 0 and the open list both take the stored order, where a closed list already brings its
    // closing vertex.
    if (ring.empty() || start <= 0 || static_cast<size_t>(start) >= ring.size()) {
        for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
            p.Add(v->x, v->y);
        return;
    }
    // One step more than the ring has vertices, so that the start is repeated to close it: start 1
    // of A B C A D E gives B C A D E A B.
    for (size_t k = 0; k <= ring.size(); ++k) {
        const Vertex* v = ring[(static_cast<size_t>(start) + k) % ring.size()];
        p.Add(v->x, v->y);
    }
}

void Ipc350_WriteLineRecord(Ipc350Out& o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int endCode)
{
    const int32_t size = Ipc350_Convert(o, width);
    // Made before the points: its constructor writes the scale line at once, while the record
    // itself goes out later, from p.
    ScaleSwitch sc(o, {size});
    Ipc350Points p(o, "112D" + Ipc350_Size(static_cast<int32_t>(sc(size))) + "   " + std::string(7, ' ') +
                          (endCode == 2 ? "       G1   " : "       G0   "),
                   sc.on);
    p.Add(x1, y1);
    p.Add(x2, y2);
    p.Finish();
    sc.end();
}

void Ipc350_WriteLand(Ipc350Out& o, int32_t x, int32_t y, int32_t diameter)
{
    const int32_t size = Ipc350_Convert(o, diameter);
    ScaleSwitch sc(o, {size});
    Ipc350Points p(o, "322D" + Ipc350_Size(static_cast<int32_t>(sc(size))) + std::string(10, ' ') + "       G0   ",
                   sc.on);
    p.Add(x, y);
    p.Finish();
    sc.end();
}

void Ipc350_WriteRect(Ipc350Out& o, const Box& b, const std::string& lField, bool square)
{
    const int32_t w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    // The line is as wide as the shorter side: a box of 100 by 40 at the origin becomes a line
    // from (0, 20) to (100, 20), 40 wide. A box with equal sides takes the vertical branch.
    const int32_t size = Ipc350_Convert(o, std::min(w, h));
    ScaleSwitch sc(o, {size});
    Ipc350Points p(o, "112D" + Ipc350_Size(static_cast<int32_t>(sc(size))) + lField + std::string(7, ' ') +
                          (square ? "       G3   " : "       G0   "),
                   sc.on);
    if (h < w) {
        p.Add(b.xmin, b.ymin + h / 2);
        p.Add(b.xmax, b.ymax - h / 2);
    } else {
        p.Add(b.xmin + w / 2, b.ymin);
        p.Add(b.xmax - w / 2, b.ymax);
    }
    p.Finish();
    sc.end();
}

void Ipc350_WriteDefinitionItem(Ipc350Out& o, const Item* item)
{
    const bool round = (item->fill & kFillRoundEnds) != 0;
    switch (Item_GetKind(item)) {
    case kItemLine: {
        // A negative width is written as 0.
        const int32_t size = Ipc350_Convert(o, std::max(0, item->width));
        ScaleSwitch sc(o, {size});
        Ipc350Points p(o, "112D" + Ipc350_Size(static_cast<int32_t>(sc(size))) + "   " + std::string(7, ' ') +
                              (round ? "       G0   " : "       G3   "),
                       sc.on);
        for (const Vertex* v = Vtx_First(item->line.vertices); v; v = Vtx_Next(v))
            p.Add(v->x, v->y);
        p.Finish();
        sc.end();
        break;
    }
    case kItemPolygon: {
        // There is no size to overflow, so the points go out undivided and no scale switch is
        // needed.
        Ipc350Points p(o, "142D0000   " + std::string(7, ' ') + "       G0   ", false);
        // A ring that meets every point of it twice has no start that reads back whole: as it stands.
        Ipc350_AddRing(p, item->poly.outline, std::max(0, Ipc350_RingStart(o, item->poly.outline)));
        p.Finish();
        break;
    }
    case kItemRect:
        Ipc350_WriteRect(o, item->rect.rect, "   ", !round);
        break;
    case kItemCircle:
        Ipc350_WriteLand(o, item->circle.cx, item->circle.cy, 2 * item->circle.radius);
        break;
    case kItemText:
        Ipc350_WriteText(o, item, "   ", std::max(0, item->width));
        break;
    default: // arcs have no record inside a definition
        break;
    }
}

void Ipc350_WriteText(Ipc350Out& o, const Item* item, const std::string& lField, int32_t width)
{
    const TextStyle* style = item->text.style;
    const int32_t height = style ? style->height : 0;
    const int32_t size = Ipc350_Convert(o, width), h = Ipc350_Convert(o, height);
    // Width and height share one switch: a height of 20000 also turns a width of 500 into 50, and
    // position and length are divided with them.
    ScaleSwitch sc(o, {size, h});
    const GeomPoint start = Item_TextGetStart(item), end = Item_TextGetEnd(item);
    double angle;
    GeomPoint pos = start;
    int32_t length;
    // With both ends on one point there is no direction to take, so such a text uses the style's
    // rotation.
    const bool fitted = style && (style->justification & kTextJustFit) && (start.x != end.x || start.y != end.y);
    if (fitted) {
        angle = Geom_DirectionRad(start.x, start.y, end.x, end.y) * 180.0 / 3.14159265358979323846;
        // The point half the height below the start is turned with the text, so the offset stays
        // at right angles to its baseline.
        pos = Geom_RotatePointAbout(start.x, start.y, start.x, start.y - height / 2, angle);
        length = Geom_Distance(start.x, start.y, end.x, end.y);
    } else {
        angle = style ? style->rotation : 0.0;
        length = item->box.xmax - item->box.xmin;
    }
    const bool mirrored = style && (style->flags & kTextMirrored);
    int g = 8;
    // An angle within one degree of 0, 90, 180 or 270 takes that quarter turn; 8 stands for any
    // other angle.
    for (int k = 0; k < 4; ++k)
        if (std::fabs(angle - 90.0 * k) <= 1.0)
            g = k;
    // Mirroring adds 4 to a quarter turn and turns 8 into 9: a mirrored text at 90.4 degrees gives
    // g = 1 and code 5.
    const int code = g == 8 ? (mirrored ? 9 : 8) : g + (mirrored ? 4 : 0);
    const std::string head = "512D" + Ipc350_Size(static_cast<int32_t>(sc(size))) + lField + std::string(7, ' ') + "H" +
                             Ipc350_Size(static_cast<int32_t>(sc(h))) + "  G" + std::to_string(code) + "   ";
    std::string line = head + Ipc350_Coordinate('X', sc(Ipc350_Convert(o, pos.x))) +
                       Ipc350_Coordinate('Y', sc(Ipc350_Convert(o, pos.y))) +
                       Ipc350_Coordinate('X', sc(Ipc350_Convert(o, length)));
    // Only codes 8 and 9 carry the angle, in hundredths of a degree: 45 degrees gives "Y
    // 00004500". It is not a length, so the scale switch leaves it alone.
    if (code >= 8)
        line += Ipc350_Coordinate('Y', static_cast<int64_t>(angle * 100.0));
    Ipc350_WriteLine(o, line);
    std::string text = Item_TextGetRaw(item);
    // A record is one line: a line break or another control character of a text would end it
    // early and leave the rest as a record of no kind, so it goes out as a blank, as the reader
    // takes a control character.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    // A longer text is reported whole, then cut; with the "000" in front it fills at most 72
    // columns.
    if (text.size() > 69) {
        Msg_ReportMessage(kSevWarning, kMsgIpc350Commands, 12, text.c_str());
        text.resize(69);
    }
    Ipc350_WriteLine(o, "000" + text);
    sc.end();
}
