// Shape fonts: the compiled and source forms read into glyph strokes, their display names and the
// folders they are found in.
#include "library/font_shx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "library/font_load.h"
#include "library/font_lines.h"
#include "model/font_rec.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kShpLineLimit = 127;
constexpr double kPi = 3.14159265358979323846;
// One 256th of an octant in degrees, so an offset of 128 in code 11 stands for 22.5 degrees.
constexpr double kFractionDegrees = 0.17578125; // 45 / 256
// Turns a bulge number into sagitta over chord: 127 / 254 is 0.5, and a sagitta of half the chord
// is a half circle.
constexpr double kBulgeUnit = 0.003937007874015748; // 1 / 254

// One shape of the file: its number and where its codes lie in ShapeFile::codes.
struct ShapeDef {
    // Negative numbers do not get this far: splitShp drops a shape whose number is out of range.
    int32_t number;
    // Offsets and not pointers, because the codes vector may move while later shapes are appended.
    // The index of a compiled file borrows this field for a shape's length until the codes are
    // copied.
    size_t begin;
    size_t end;
};

// The file once its form is undone: the description, the metrics and every shape's codes (the
// bytes of a compiled file, the numbers of a source file).
struct ShapeFile {
    int fontKind = 0;
    std::string description;
    int32_t above = 0;
    int32_t below = 0;
    std::vector<int32_t> codes;
    std::vector<ShapeDef> shapes;
};

// Low byte first, so the bytes 34 12 (hex) give 0x1234. The caller must have checked that two
// bytes are left.
uint32_t le16(const unsigned char* p) { return p[0] | (uint32_t {p[1]} << 8); }

// The file kind named in the header line: 1 shapes, 2 unifont, 0 bigfont; a line naming none is a
// unifont.
int headerKind(std::string_view line)
{
    static const struct {
        const char* text;
        int kind;
    } kinds[] = {{"shapes 1.0", 1}, {"shapes 1.1", 1}, {"unifont 1.0", 2}, {"bigfont 1.0", 0}};
    // The text may stand anywhere in the line, since a maker's name can come before it. The
    // comparison is case-sensitive.
    for (size_t at = 0; at < line.size(); ++at)
        for (const auto& k : kinds)
            if (line.substr(at).starts_with(k.text))
                return k.kind;
    return 2;
}

// A compiled file's header and every shape's bytes; *message why it was refused.
bool splitShx(const unsigned char* data, size_t size, ShapeFile* f, int* message, std::string* description)
{
    size_t at = 0;
    std::string line;
    // The line is cut at 128 characters, so a binary file without a line end is not swallowed
    // whole. Carriage returns are dropped and do not count towards the limit.
    while (at < size && data[at] != '\n' && line.size() < 128) {
        if (data[at] != '\r')
            line.push_back(static_cast<char>(data[at]));
        ++at;
    }
    if (at < size && data[at] == '\n')
        ++at;
    const int fileKind = headerKind(line);
    if (fileKind == 0) {
        *message = kShxMsgBigfont;
        return false;
    }
    // The seven bytes are checked before the pointer is used; the shape count is in the last two
    // of them. The subtraction cannot wrap, as the position is at most the size.
    if (size - at < 7) {
        *message = kShxMsgBadHeader;
        return false;
    }
    const unsigned char* h = data + at;
    at += 7;
    std::vector<ShapeDef> index;
    if (fileKind == 1) {
        const uint32_t count = le16(h + 5);
        // The first index entry belongs to the description, so a count of 1 means that the file
        // has no shape of its own.
        if (count <= 1) {
            *message = kShxMsgNoShapes;
            return false;
        }
        // Dividing the bytes left by four, the size of an index entry, proves the whole index is
        // present before the loop reads it unchecked.
        if ((size - at) / 4 < count) {
            *message = kShxMsgBadHeader;
            return false;
        }
        at += 4; // the index entry of the font description
        // A count of 3 reads two entries here. The second number of an entry is the shape's
        // length, kept in the begin field until take() turns it into a range of codes.
        for (uint32_t i = 1; i < count; ++i, at += 4)
            index.push_back(ShapeDef{static_cast<int32_t>(le16(data + at)), le16(data + at + 2), 0});
    }
    const size_t descStart = at;
    while (at < size && data[at] != 0)
        ++at;
    // Five bytes are needed from here: the zero that ends the description and the four metric
    // bytes after it. The description is handed out only once this holds, so a refused header
    // leaves it empty.
    if (at >= size || size - at < 5) {
        *message = kShxMsgBadHeader;
        return false;
    }
    description->assign(reinterpret_cast<const char*>(data + descStart), at - descStart);
    ++at;
    f->above = data[at];
    f->below = data[at + 1];
    // Of the four metric bytes only the first two, the heights above and below, are used.
    at += 4;
    if (fileKind == 2) {
        if (size - at < 2) {
            *message = kShxMsgBadHeader;
            return false;
        }
        at += 2;
    }
    // Copies the next bytes of the file as one shape and moves past them. A length beyond the end
    // of the file is refused before anything is copied; a length of 0 gives a shape without codes.
    auto take = [&](int32_t number, size_t length) {
        if (size - at < length) {
            *message = kShxMsgTruncated;
            return false;
        }
        ShapeDef s{number, f->codes.size(), 0};
        f->codes.insert(f->codes.end(), data + at, data + at + length);
        s.end = f->codes.size();
        f->shapes.push_back(s);
        at += length;
        return true;
    };
    if (fileKind == 1) {
        // The shapes' bytes follow each other in index order without headers, so each start
        // depends on all the lengths before it and the order must be kept.
        for (const ShapeDef& e : index)
            if (!take(e.number, e.begin))
                return false;
        return true;
    }
    // A unifont has no index: each shape brings its own number and length in four bytes, and the
    // list ends with the file. One to three bytes left over count as truncation.
    while (at < size) {
        if (size - at < 4) {
            *message = kShxMsgTruncated;
            return false;
        }
        const int32_t number = static_cast<int32_t>(le16(data + at));
        const size_t length = le16(data + at + 2);
        at += 4;
        if (!take(number, length))
            return false;
    }
    return true;
}

// The numbers of a source file: separated by spaces, commas and parentheses, ';' starting a
// comment; a number whose digits start with 0 is hexadecimal.
class ShpNumbers {
public:
    explicit ShpNumbers(std::string_view line) : line_(line) {}

    // The next number of the line; false at its end (or at text that is no number, which ends
    // the line too).
    bool next(int64_t* value)
    {
        // The search string's terminator is matched too, so a zero byte in the line is passed over
        // like a separator.
        while (at_ < line_.size() && std::strchr(" \t,()", line_[at_]))
            ++at_;
        if (at_ >= line_.size() || line_[at_] == ';')
            return false;
        bool negative = false;
        if (line_[at_] == '-' || line_[at_] == '+')
            negative = line_[at_++] == '-';
        // The leading 0 is only looked at here and is read again as a digit below, so "0" still
        // gives 0, "010" gives 16 and "10" gives 10.
        const bool hex = at_ < line_.size() && line_[at_] == '0';
        int64_t v = 0;
        size_t digits = 0;
        for (; at_ < line_.size(); ++at_, ++digits) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line_[at_])));
            const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                break;
            // The cap at 2^40 keeps a very long run of digits from overflowing: even 2^40 * 16 +
            // 15 fits in 64 bits. The callers clamp or mask such values further.
            v = std::min<int64_t>(v * (hex ? 16 : 10) + d, INT64_C(1) << 40);
        }
        if (!digits) {
            // Moving to the end makes later calls fail too, so words after the numbers are not
            // searched for more digits.
            at_ = line_.size();
            return false;
        }
        *value = negative ? -v : v;
        return true;
    }

private:
    // A view only: the line's text must stay in place while numbers are read from it.
    std::string_view line_;
    size_t at_ = 0;
};

// Some source files give these three symbols by name instead of number. Case is ignored, and -1
// means that the name is not one of them.
int32_t shapeNumberOfName(std::string_view name)
{
    static const struct {
        const char* name;
        int32_t number;
    } names[] = {{"Degree_Sign", 127}, {"Plus_Or_Minus_Sign", 128}, {"Diameter_Symbol", 129}};
    for (const auto& n : names)
        if (name.size() == std::strlen(n.name) && strncasecmp(name.data(), n.name, name.size()) == 0)
            return n.number;
    return -1;
}

// "*number,length,name": the number and the length; false for another line.
bool shapeHeader(std::string_view line, int32_t* number, int64_t* length)
{
    if (line.empty() || line[0] != '*')
        return false;
    std::string_view rest = line.substr(1);
    const size_t comma = rest.find(',');
    std::string_view first = rest.substr(0, comma);
    int64_t value = 0;
    ShpNumbers numbers(rest);
    const int32_t named = shapeNumberOfName(first);
    if (named >= 0) {
        // The reading restarts at the comma, so that the next number is the length and not
        // something in the name. Without a comma there is nothing to read and the length becomes
        // 0.
        numbers = ShpNumbers(comma == std::string_view::npos ? std::string_view() : rest.substr(comma));
        *number = named;
    } else {
        // A line such as "*0041,5,uca" gives shape 65 and length 5. A number outside 0 to 65535
        // becomes -1: the line still counts as a header, so its codes are read past, but the shape
        // is not kept.
        if (!numbers.next(&value))
            return false;
        *number = value < 0 || value > 65535 ? -1 : static_cast<int32_t>(value);
    }
    *length = numbers.next(&value) ? value : 0;
    return true;
}

// A source file: its description, metrics and the numbers of every shape (a definition ends at
// its length or at the next header line, whichever comes first).
bool splitShp(const char* data, size_t size, ShapeFile* f, int* message, std::string* description)
{
    FontLineReader lines(data, size, kShpLineLimit);
    std::string_view line;
    if (!lines.next(&line) || line.starts_with("*BIGFONT")) {
        *message = line.starts_with("*BIGFONT") ? kShxMsgBigfont : kShxMsgBadHeader;
        return false;
    }
    {
        // *number,length,description: the description is what follows the second separator.
        size_t at = 0, commas = 0;
        // For "*0,4,txt" this stops just after the second comma and the description is "txt". A
        // line with fewer commas ends with an empty description.
        while (at < line.size() && commas < 2)
            commas += line[at++] == ',';
        while (at < line.size() && (line[at] == ' ' || line[at] == ','))
            ++at;
        description->assign(line.substr(std::min(at, line.size())));
    }
    if (!lines.next(&line)) {
        *message = kShxMsgBadHeader;
        return false;
    }
    ShpNumbers metrics(line);
    int64_t above = 0, below = 0;
    if (!metrics.next(&above) || !metrics.next(&below)) {
        *message = kShxMsgBadHeader;
        return false;
    }
    // Kept to a byte, the range the same metrics have in a compiled file.
    f->above = static_cast<int32_t>(above & 0xFF);
    f->below = static_cast<int32_t>(below & 0xFF);
    // From here on the flag tells whether the line variable holds a line not yet dealt with. The
    // inner loop stops on a header without consuming it, and the outer loop then takes it up.
    bool pending = lines.next(&line);
    while (pending) {
        int32_t number = 0;
        int64_t length = 0;
        // Lines that are no header are passed over here, including surplus code lines after a
        // shape has reached its length.
        if (!shapeHeader(line, &number, &length)) {
            pending = lines.next(&line);
            continue;
        }
        ShapeDef s{number, f->codes.size(), 0};
        // The length comes from the file, so a negative one is taken as 0 and a huge one is held
        // to 65536.
        int64_t left = std::clamp<int64_t>(length, 0, 1 << 16);
        pending = lines.next(&line);
        while (pending && left > 0 && !(line.size() && line[0] == '*')) {
            ShpNumbers numbers(line);
            int64_t v = 0;
            while (left > 0 && numbers.next(&v)) {
                // Stored as a compiled file would hold it: -3 becomes 253, and signedByte turns it
                // back into -3. The interpreter can then treat both forms alike.
                f->codes.push_back(static_cast<int32_t>(v & 0xFF));
                --left;
            }
            pending = lines.next(&line);
        }
        s.end = f->codes.size();
        // The codes of a shape that is not kept stay in the vector, but no range points to them.
        if (number >= 0)
            f->shapes.push_back(s);
    }
    return true;
}

// The reading state that a subshape shares with the shape that draws it.
struct Pen {
    bool down = false;
    // Changed by codes 3 and 4 only. It is not reset between shapes, so a factor that a shape does
    // not undo carries into the next one.
    double scale = 1.0;
    double x = 0;
    double y = 0;
    // Positions saved by code 5 and restored by code 6, four at most; a subshape uses the same
    // stack as the shape that calls it.
    double stack[4][2] = {};
    int depth = 0;
    // Null while a shape is read for its effect on the pen alone; record and arc then keep
    // nothing.
    Glyph* glyph = nullptr;
    // The stroke that the next point may join, owned by the glyph. Null makes the next point or
    // arc start a new one.
    FontStroke* stroke = nullptr;
    // The x range in font units, starting at 0 for each glyph so that the origin is part of it.
    // Its width becomes the advance.
    int64_t xmin = 0;
    int64_t xmax = 0;
};

// Shape units to font units, truncated; a value within 1e-9 of a whole unit is that unit, so that
// the rounding of the arcs' sines and cosines does not take a unit off an exact point.
int32_t units(double v)
{
    // A shape unit is 100 font units, the same factor that Shx_Parse applies to the metrics.
    double u = v * 100.0;
    // Only a NaN differs from itself; it has to go before the cast, which is undefined for it.
    if (!(u == u))
        return 0;
    // The product 0.29 * 100 comes out just below 29 and would be truncated to 28; the nudge away
    // from zero makes it 29.
    u += u < 0 ? -1e-9 : 1e-9;
    return static_cast<int32_t>(std::clamp(u, -1.0e9, 1.0e9));
}

// Runs the codes of shapes as pen commands. One instance serves a whole font, so the work count
// adds up over all its shapes and a failure stops everything after it. The file and the result are
// referred to, not copied, and must outlive it.
class Interpreter {
public:
    Interpreter(const ShapeFile& file, ShxResult* result) : file_(file), result_(result) {}

    bool failed() const { return failed_; }

    // Draws the shape into the pen's glyph; false when memory or the work limit ran out.
    bool shape(const ShapeDef& def, Pen* pen)
    {
        // A shape that would call itself, directly or through others, or that nests too deeply is
        // left out and the drawing goes on. The first such number is noted for the warning shown
        // after loading.
        if (std::find(active_.begin(), active_.end(), def.number) != active_.end() ||
            active_.size() >= static_cast<size_t>(kShxSubshapeDepth)) {
            if (result_->recursionShape < 0)
                result_->recursionShape = def.number;
            return true;
        }
        active_.push_back(def.number);
        Codes c{file_.codes.data() + def.begin, file_.codes.data() + def.end};
        // A zero ends a shape, so zeros at the very start must be passed over or such a definition
        // would draw nothing.
        while (c.p < c.end && *c.p == 0)
            ++c.p;
        while (!failed_ && c.p < c.end) {
            // Limiting the depth is not enough: subshapes that each call several others multiply
            // the commands at every level. The count therefore runs over all shapes together.
            if (++work_ > kShxWorkLimit)
                return fail(kShxMsgTooComplex);
            const int32_t code = *c.p++;
            if (code == 0)
                break;
            command(code, &c, pen);
        }
        active_.pop_back();
        return !failed_;
    }

    // With duplicate numbers the first shape of the file wins; null when there is none.
    const ShapeDef* find(int32_t number) const
    {
        for (const ShapeDef& s : file_.shapes)
            if (s.number == number)
                return &s;
        return nullptr;
    }

private:
    struct Codes {
        const int32_t* p;
        const int32_t* end;
        // False at the end of the codes, leaving the value as it was. Commands join these calls
        // with &&, so a cut-off operand list has no effect.
        bool take(int32_t* v)
        {
            if (p >= end)
                return false;
            *v = *p++;
            return true;
        }
        bool unsignedByte(int32_t* v) { return take(v) && ((*v &= 0xFF), true); }
        // Bytes above 127 are negative: 253 is read as -3.
        bool signedByte(int32_t* v) { return take(v) && ((*v = static_cast<int8_t>(*v & 0xFF)), true); }
    };

    bool fail(int message)
    {
        failed_ = true;
        // The first reason is kept, so a later failure cannot hide the cause.
        if (!result_->message)
            result_->message = message;
        return false;
    }

    void widen(int64_t x, Pen* pen)
    {
        pen->xmin = std::min(pen->xmin, x);
        pen->xmax = std::max(pen->xmax, x);
    }

    // A new stroke of the kind, or the current one taken over when it holds fewer than two
    // vertices (its vertices dropped).
    FontStroke* newStroke(Pen* pen, uint8_t kind)
    {
        // A pen-down point with an arc straight after it would otherwise leave a stroke of one
        // vertex behind.
        if (pen->stroke && Vtx_ListCount(pen->stroke->vertices) < 2) {
            Vtx_FreeList(pen->stroke->vertices, 0);
            pen->stroke->flags = kind;
            return pen->stroke;
        }
        pen->stroke = Font_GlyphAddStroke(pen->glyph, Node_NewList(), kind);
        if (!pen->stroke)
            fail(kShxMsgNoMemory);
        return pen->stroke;
    }

    // The current position as a point of the glyph. A line drawn on from the end of an arc starts
    // at that end, so that the segment after an arc is not lost.
    void record(Pen* pen, double fromX, double fromY)
    {
        if (!pen->glyph)
            return;
        // The position counts towards the width even with the pen up, so a closing move without
        // drawing gives the letter its space on the right.
        widen(units(pen->x), pen);
        if (!pen->down)
            return;
        // A line's points all join one stroke; only a lifted pen, an arc or a new glyph makes
        // another necessary.
        if (!pen->stroke || pen->stroke->flags != kStrokeLine) {
            const bool afterArc = pen->stroke && pen->stroke->flags == kStrokeArc;
            if (afterArc)
                pen->stroke = nullptr; // an arc is never taken over
            if (!newStroke(pen, kStrokeLine))
                return;
            // The pen's own position is used and not the arc's last vertex: a clockwise arc is
            // stored reversed, so its last vertex is where the pen came from.
            if (afterArc)
                Vtx_Append(pen->stroke->vertices, units(fromX), units(fromY), 0);
        }
        Vtx_Append(pen->stroke->vertices, units(pen->x), units(pen->y), 0);
    }

    void move(Pen* pen, double dx, double dy)
    {
        const double fx = pen->x, fy = pen->y;
        pen->x += pen->scale * dx;
        pen->y += pen->scale * dy;
        record(pen, fx, fy);
    }

    // An arc about the centre from angle a0 to a1 (degrees), counter-clockwise; the x range takes
    // its extent and, with the pen down, it becomes a stroke centre, start, end.
    void arc(Pen* pen, double cx, double cy, double r, double a0, double a1)
    {
        if (!pen->glyph)
            return;
        const double s0 = a0 * kPi / 180.0, s1 = a1 * kPi / 180.0;
        const double sx = cx + r * std::cos(s0), sy = cy + r * std::sin(s0);
        const double ex = cx + r * std::cos(s1), ey = cy + r * std::sin(s1);
        widen(units(sx), pen);
        widen(units(ex), pen);
        // Brought into the range above 0 up to 360, so equal angles mean a full turn. From 270 to
        // 90 the difference of -180 becomes a sweep of 180.
        double sweep = std::fmod(a1 - a0, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        const double start = std::fmod(std::fmod(a0, 360.0) + 360.0, 360.0);
        // A circle is widest at 0 and 180 degrees, which the end points alone can miss. With a
        // start below 360 and a sweep of at most 360 the end is below 720, so these four angles
        // suffice. From 270 over 180 degrees, 360 lies inside and the right edge is counted.
        for (double q : {0.0, 180.0, 360.0, 540.0})
            if (q > start && q < start + sweep)
                widen(units(cx + (std::fmod(q, 360.0) == 0 ? r : -r)), pen);
        if (!pen->down)
            return;
        FontStroke* s = newStroke(pen, kStrokeArc);
        if (!s)
            return;
        Vtx_Append(s->vertices, units(cx), units(cy), 0);
        Vtx_Append(s->vertices, units(sx), units(sy), 1);
        Vtx_Append(s->vertices, units(ex), units(ey), 1);
        for (Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
            v->flag = 0;
    }

    // Codes 10 and 11: a start octant, an octant count and offsets in 256ths of an octant.
    void octantArc(Pen* pen, double radius, int32_t code, int32_t startOffset, int32_t endOffset)
    {
        // The sign gives the direction, negative being clockwise. The byte 0x92 is read as -110:
        // start octant 1 and two octants clockwise, from 45 degrees to 315.
        const int d = code < 0 ? -1 : 1;
        const int start = ((code & 0xFF) >> 4) & 7;
        int count = code & 7;
        // Three bits cannot hold 8, so a count of 0 stands for the full circle.
        count = count ? count : 8;
        const double r = radius * pen->scale;
        const double a0 = 45.0 * start + d * startOffset * kFractionDegrees;
        // The pen stands on the circle at the start angle, so the centre lies one radius back from
        // it along that angle.
        const double cx = pen->x - r * std::cos(a0 * kPi / 180.0);
        const double cy = pen->y - r * std::sin(a0 * kPi / 180.0);
        // A full circle would start and end at the same point, so it is kept as two halves. The
        // pen's position does not change.
        if (count == 8 && startOffset == 0 && endOffset == 0) {
            arc(pen, cx, cy, r, 0, 180);
            arc(pen, cx, cy, r, 180, 360);
            return;
        }
        // With an end offset the last octant is only partly drawn, so the angle counts from that
        // octant's beginning. Start 0, count 2 and end offset 128 give octant 1 and 67.5 degrees.
        // Adding 8 keeps a clockwise result from going negative.
        const int endOctant = (((start + d * (endOffset ? count - 1 : count)) % 8) + 8) % 8;
        const double a1 = 45.0 * endOctant + d * endOffset * kFractionDegrees;
        pen->x = cx + r * std::cos(a1 * kPi / 180.0);
        pen->y = cy + r * std::sin(a1 * kPi / 180.0);
        // An arc is stored counter-clockwise, so a clockwise one swaps its angles. The pen has
        // already moved to the true end, where the next command goes on.
        if (d > 0)
            arc(pen, cx, cy, r, a0, a1);
        else
            arc(pen, cx, cy, r, a1, a0);
    }

    // Code 12: a bulge arc to the displacement; bulge 127 is a half circle. The sagitta is
    // taken from the chord as drawn (scaled), so that a scaled shape keeps the form of its arcs.
    void bulgeArc(Pen* pen, int32_t dx, int32_t dy, int32_t bulge)
    {
        const double ox = pen->x, oy = pen->y;
        pen->x += pen->scale * dx;
        pen->y += pen->scale * dy;
        const double cx = pen->x - ox, cy = pen->y - oy;
        const double chord = std::sqrt(cx * cx + cy * cy);
        // Without a bulge the path is a straight line, and without a chord there is no direction
        // to bulge in and the divisions below would fail.
        if (bulge == 0 || chord < 1e-6) {
            record(pen, ox, oy);
            return;
        }
        const double h = chord * bulge * kBulgeUnit;
        // The arc's middle lies off the chord's middle, to the right of the direction of travel
        // for a positive bulge. From (0,0) to (10,0) with bulge 127 the sagitta is 5 and the
        // middle is (5,-5).
        const double mx = (ox + pen->x) / 2 + h * cy / chord;
        const double my = (oy + pen->y) / 2 - h * cx / chord;
        // The circle through start, middle and end.
        const double ax = ox, ay = oy, bx = mx, by = my, qx = pen->x, qy = pen->y;
        const double det = 2 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
        const double cross = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
        // Three points almost in line have no usable circle: the centre would be divided by nearly
        // zero. A straight line takes its place.
        if (std::fabs(det) < 1e-12 || std::fabs(cross) < 1e-12) {
            record(pen, ox, oy);
            return;
        }
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
        // The centre at equal distance from the three points. In the example the determinant is
        // 100, the centre (5,0) and the radius 5.
        const double ux = (a2 * (by - qy) + b2 * (qy - ay) + q2 * (ay - by)) / det;
        const double uy = (a2 * (qx - bx) + b2 * (ax - qx) + q2 * (bx - ax)) / det;
        const double r = std::sqrt((ax - ux) * (ax - ux) + (ay - uy) * (ay - uy));
        const double angA = std::atan2(ay - uy, ax - ux) * 180.0 / kPi;
        const double angQ = std::atan2(qy - uy, qx - ux) * 180.0 / kPi;
        // The cross product tells the turn from start over middle to end. It is 50 in the example,
        // counter-clockwise, so the arc runs from 180 to 0 degrees through the bottom; otherwise
        // the ends are swapped.
        if (cross > 0)
            arc(pen, ux, uy, r, angA, angQ);
        else
            arc(pen, ux, uy, r, angQ, angA);
    }

    // Only the first shape with a full or empty stack is noted; the command is left out and the
    // reading goes on.
    void noteStack(int32_t shapeNumber)
    {
        if (result_->stackShape < 0)
            result_->stackShape = shapeNumber;
    }

    // The same pen is passed on, so the position, scale and stack that the subshape leaves are
    // those the caller continues with. A number the file lacks is ignored.
    void subshape(int32_t number, Pen* pen)
    {
        if (const ShapeDef* def = find(number))
            shape(*def, pen);
    }

    // One command with its operands; a definition that ends inside the operands ends the shape.
    void command(int32_t code, Codes* c, Pen* pen, bool skip = false)
    {
        // With skip set, operands are still read but nothing is drawn or changed, which leaves the
        // cursor at the next command.
        int32_t a = 0, b = 0, e = 0, g = 0, s = 0;
        switch (code) {
        case 1:
            // The point where the pen comes down has to be recorded, because later moves add only
            // their end points. A pen already down adds nothing.
            if (!skip && !pen->down) {
                pen->down = true;
                record(pen, pen->x, pen->y);
            }
            break;
        case 2:
            if (!skip) {
                pen->down = false;
                // Letting go of the stroke keeps the next pen-down from being joined to this line.
                pen->stroke = nullptr;
            }
            break;
        case 3:
            // A factor of 0 is ignored, since it would make the scale infinite.
            if (c->unsignedByte(&a) && !skip && a)
                pen->scale /= a;
            break;
        case 4:
            // A factor of 0 is ignored here too; it would draw the rest at one point, and no later
            // factor could restore the scale.
            if (c->unsignedByte(&a) && !skip && a)
                pen->scale *= a;
            break;
        case 5:
            if (skip)
                break;
            if (pen->depth >= 4)
                noteStack(active_.back());
            else {
                pen->stack[pen->depth][0] = pen->x;
                pen->stack[pen->depth++][1] = pen->y;
            }
            break;
        case 6:
            if (skip)
                break;
            if (pen->depth <= 0)
                noteStack(active_.back());
            else {
                --pen->depth;
                pen->x = pen->stack[pen->depth][0];
                pen->y = pen->stack[pen->depth][1];
            }
            break;
        case 7:
            if (c->unsignedByte(&a) && !skip)
                subshape(a, pen);
            break;
        case 8:
            if (c->signedByte(&a) && c->signedByte(&b) && !skip)
                move(pen, a, b);
            break;
        case 9:
            // The pair 0,0 ends the list. The pairs are read even when skipped, or the rest of the
            // list would run as commands.
            while (c->signedByte(&a) && c->signedByte(&b) && (a || b))
                if (!skip)
                    move(pen, a, b);
            break;
        case 10:
            if (c->unsignedByte(&a) && c->signedByte(&s) && !skip)
                octantArc(pen, a, s, 0, 0);
            break;
        case 11:
            // The operands are the start offset, the end offset, the radius in two bytes with the
            // high one first, and the octants. Radius bytes 1 and 44 give 300.
            if (c->unsignedByte(&a) && c->unsignedByte(&b) && c->unsignedByte(&e) && c->unsignedByte(&g) &&
                c->signedByte(&s) && !skip)
                octantArc(pen, e * 256 + g, s, a, b);
            break;
        case 12:
            if (c->signedByte(&a) && c->signedByte(&b) && c->signedByte(&e) && !skip)
                bulgeArc(pen, a, b, e);
            break;
        case 13:
            // The closing pair 0,0 has no bulge after it, so the bulge is read only once the pair
            // is known to be a real one.
            while (c->signedByte(&a) && c->signedByte(&b) && (a || b) && c->signedByte(&e))
                if (!skip)
                    bulgeArc(pen, a, b, e);
            break;
        case 14:
            // Code 14 marks the next command as meant for vertical text only. Letters are drawn
            // horizontally here, so that command is read with its operands and has no effect.
            if (!skip && c->take(&a))
                command(a & 0xFF, c, pen, true);
            break;
        default:
            if (code >= 16 && !skip) {
                static const double dirs[16][2] = {{1, 0},   {1, 0.5},   {1, 1},   {0.5, 1},  {0, 1},  {-0.5, 1},
                                                   {-1, 1},  {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                                   {0, -1},  {0.5, -1},  {1, -1},  {1, -0.5}};
                // The high four bits are the length and the low four one of 16 directions. Code
                // 0x32 is length 3 in direction 2 and moves by (3,3): a slanted step has the full
                // length along its longer axis, not along the slope.
                const int length = (code & 0xFF) / 16, direction = code % 16;
                move(pen, length * dirs[direction][0], length * dirs[direction][1]);
            }
            break;
        }
    }

    const ShapeFile& file_;
    ShxResult* result_;
    // The numbers of the shapes being drawn, outermost first; the last is the one whose codes are
    // running.
    std::vector<int32_t> active_;
    int64_t work_ = 0;
    bool failed_ = false;
};

// Walks the links and not the strokes, so that the first stroke is unlinked like any other. After
// a removal the link already leads to the next stroke and must not be advanced.
void dropShortStrokes(Glyph* g)
{
    FontStroke** at = &g->strokes;
    while (*at) {
        FontStroke* s = *at;
        if (Vtx_ListCount(s->vertices) < 2) {
            *at = s->next;
            Font_FreeStroke(s);
        } else {
            at = &s->next;
        }
    }
}

bool drawShapes(const ShapeFile& file, FontRec* font, ShxResult* result)
{
    Interpreter interpreter(file, result);
    Pen pen;
    for (const ShapeDef& def : file.shapes) {
        if (def.number < kShxFirstCode || def.number > kShxLastCode) {
            // A source file's other shapes are read without keeping anything (the pen they leave
            // counts for the next shape); a compiled file's are skipped.
            if (file.fontKind == kFontKindShp) {
                pen.glyph = nullptr;
                pen.stroke = nullptr;
                pen.x = pen.y = 0;
                pen.down = true;
                if (!interpreter.shape(def, &pen))
                    return false;
            }
            continue;
        }
        Glyph* glyph = Font_InitGlyph(font, def.number, 0);
        if (!glyph) {
            result->message = kShxMsgNoMemory;
            return false;
        }
        // Has to be read before the pen is put down below. The pen starts up, so the first glyph
        // gets its origin point.
        const bool wasUp = !pen.down;
        pen.x = pen.y = 0;
        pen.glyph = glyph;
        pen.stroke = nullptr;
        pen.xmin = pen.xmax = 0;
        pen.down = true;
        // Pen down at the start of a shape records the origin when the pen was up.
        if (wasUp) {
            pen.stroke = Font_GlyphAddStroke(glyph, Node_NewList(), kStrokeLine);
            if (!pen.stroke) {
                result->message = kShxMsgNoMemory;
                return false;
            }
            Vtx_Append(pen.stroke->vertices, 0, 0, 0);
        }
        if (!interpreter.shape(def, &pen))
            return false;
        // The width of all that was drawn or moved over, origin included: x from -1 to 6 shape
        // units gives 700.
        const int64_t advance = pen.xmax - pen.xmin;
        glyph->advance = static_cast<int32_t>(std::min<int64_t>(advance, INT32_MAX));
        // A lone point, such as an origin followed by a move with the pen up, draws nothing.
        // Glyphs of a source file keep theirs.
        if (file.fontKind == kFontKindShx)
            dropShortStrokes(glyph);
    }
    return true;
}

} // namespace

// Undoes the file's form first and draws afterwards, so a file refused for its structure leaves
// the font untouched. A null font or another kind returns 0 without a message.
int Shx_Parse(const char* data, size_t size, int kind, FontRec* out, ShxResult* result)
{
    ShxResult ignored;
    ShxResult* r = result ? result : &ignored;
    *r = ShxResult{};
    if (!out || (kind != kFontKindShx && kind != kFontKindShp))
        return 0;
    ShapeFile file;
    file.fontKind = kind;
    const bool split = kind == kFontKindShx
                           ? splitShx(reinterpret_cast<const unsigned char*>(data ? data : ""), data ? size : 0, &file,
                                      &r->message, &r->description)
                           : splitShp(data ? data : "", data ? size : 0, &file, &r->message, &r->description);
    if (!split)
        return 0;
    if (!Font_SetRange(out, kShxFirstCode, kShxLastCode)) {
        r->message = kShxMsgNoMemory;
        return 0;
    }
    out->metrics[0] = kShxFirstCode;
    out->metrics[1] = file.above * 100;
    out->metrics[2] = file.below * 100;
    if (!drawShapes(file, out, r)) {
        // A failure can come after many glyphs are built; they are released so that the font is
        // not left half drawn.
        Font_Unload(out);
        return 0;
    }
    Efn_FinishRead(out);
    return 1;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at`: how many (at most `most`).
size_t digitsAt(std::string_view t, size_t at, size_t most)
{
    size_t n = 0;
    while (at + n < t.size() && n < most && isDigit(t[at + n]))
        ++n;
    return n;
}

// A date d/d/dd (one or two digits in the first two groups) starting at `at`.
bool shxDateAt(std::string_view t, size_t at)
{
    // Each of the first two groups must be followed by a slash. The last needs two digits, and
    // more may follow, so a year of four digits matches too.
    size_t i = at;
    for (int group = 0; group < 2; ++group) {
        const size_t n = digitsAt(t, i, 2);
        if (n == 0 || i + n >= t.size() || t[i + n] != '/')
            return false;
        i += n + 1;
    }
    return digitsAt(t, i, 2) == 2;
}

// Stricter than the compiled form's test: exactly two digits in each group, eight characters in
// all.
bool shpDateAt(std::string_view t, size_t at)
{
    return t.size() >= at + 8 && digitsAt(t, at, 2) == 2 && t[at + 2] == '/' && digitsAt(t, at + 3, 2) == 2 &&
           t[at + 5] == '/' && digitsAt(t, at + 6, 2) == 2;
}

// Takes the result of a search as it is: "not found" is larger than any length and leaves the text
// whole.
void cutAt(std::string* t, size_t at)
{
    if (at < t->size())
        t->resize(at);
}

void trimRight(std::string* t)
{
    while (!t->empty() && t->back() == ' ')
        t->pop_back();
}

} // namespace

std::string Shx_DisplayName(const char* description, const char* fileName)
{
    std::string t = description ? description : "";
    size_t cut = t.size();
    // The earliest of these stops wins, whatever its place in the list. A stop that is not found
    // compares as the largest number and changes nothing.
    for (const char* stop : {"Font", "font", " for", ".shx", ".SHX", "(C)", "(c)", "Copr.", "  ", ","})
        cut = std::min(cut, t.find(stop));
    cutAt(&t, cut);
    for (size_t at = 0; at < t.size(); ++at)
        if (shxDateAt(t, at)) {
            cutAt(&t, at);
            trimRight(&t);
            break;
        }
    // Control characters go only after the cuts, so they can still keep a stop word from matching.
    // Bytes above 127 stay.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }),
            t.end());
    for (const char* word : {"Extended", "Spacing", "Monospaced", "Mil-"}) {
        const size_t at = t.find(word);
        if (at == std::string::npos)
            continue;
        size_t after = at + std::strlen(word);
        while (after < t.size() && t[after] == ' ')
            ++after;
        // The word and all before it go only when something follows: "Extended Roman" becomes
        // "Roman", while "Roman Extended" stays as it is.
        if (after < t.size())
            t = t.substr(after);
    }
    trimRight(&t);
    // A description that begins with a stop, or an empty one, leaves nothing to show, so the
    // file's name serves.
    if (t.empty()) {
        char name[kPathMax];
        Path_GetFileName(fileName ? fileName : "", name, sizeof name);
        t = name;
    }
    return t + " (SHX)";
}

std::string Shp_DisplayName(const char* description)
{
    std::string t = description ? description : "";
    cutAt(&t, std::min(t.find("  "), t.find(" Font")));
    for (size_t at = 0; at < t.size(); ++at)
        if (shpDateAt(t, at)) {
            cutAt(&t, at);
            trimRight(&t);
            break;
        }
    return t + " (SHP)";
}

// Returns the length with the closing slash, or 0 when no folder is set, so callers can use it as
// a test.
int Shx_FontDir(char* out, size_t size)
{
    if (!out || size == 0)
        return 0;
    out[0] = '\0';
    Pref_ReadString("Preferences", "AcadFontDir", "", out, static_cast<int>(size));
    if (!out[0])
        return 0;
    Path_AddSlash(out, size);
    return static_cast<int>(std::strlen(out));
}

namespace {

// The folders shape fonts are looked for in, each only when it differs from the one before.
std::vector<std::string> shapeFolders(bool withWorkingFolder)
{
    std::vector<std::string> folders;
    auto add = [&folders](const char* folder) {
        if (!folder || !folder[0])
            return;
        std::string f = folder;
        // With the slash added, the same folder written with and without one compares equal.
        if (f.back() != '/')
            f += '/';
        if (folders.empty() || folders.back() != f)
            folders.push_back(f);
    };
    // Looking for one font includes the working folder, and before the others; the scan that
    // registers every font found leaves it out.
    if (withWorkingFolder) {
        char cwd[kPathMax];
        Path_GetCurrentDir(cwd, sizeof cwd);
        add(cwd);
    }
    char acad[kPathMax];
    if (Shx_FontDir(acad, sizeof acad))
        add(acad);
    add(Pref_ProgramDir());
    add(Pref_StartDir());
    add(Pref_BaseDir());
    return folders;
}

void reportLoad(const ShxResult& r, const char* fileName)
{
    switch (r.message) {
    case 0: break;
    case kShxMsgTruncated: Msg_ReportMessage(kSevError, kShxMsgModule, r.message, fileName, static_cast<int>(r.shape)); break;
    default: Msg_ReportMessage(kSevError, kShxMsgModule, r.message, fileName); break;
    }
}

// The notes of a reading that went on: the position stack and a subshape left out, once each.
void reportNotes(Workspace* w, const ShxResult& r, const char* fileName)
{
    char text[kMsgBufferSize];
    // A negative number means there is nothing to note.
    if (r.stackShape >= 0) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kShxMsgModule, kShxMsgStack), static_cast<int>(r.stackShape));
        Ui_WarningBox(w, text, Msg_GetText(kShxMsgModule, kShxMsgCaption));
    }
    if (r.recursionShape >= 0) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kShxMsgModule, kShxMsgRecursion), fileName,
                          static_cast<int>(r.recursionShape));
        Ui_WarningBox(w, text, Msg_GetText(kShxMsgModule, kShxMsgCaption));
    }
}

} // namespace

// Any folder in the name is dropped and the known folders are searched in their order, so the
// first file of that name wins.
int Shx_FindFile(const char* fileName, char* path, size_t size)
{
    char name[kPathMax];
    Path_GetFileName(fileName ? fileName : "", name, sizeof name);
    if (!name[0] || !path || size == 0)
        return 0;
    for (const std::string& folder : shapeFolders(true))
        if (Efn_FindInFolder(folder.c_str(), name, path, size))
            return 1;
    return 0;
}

int Shx_Load(Workspace* w, FontRec* font)
{
    if (!font)
        return 0;
    // Cleared first, so that each failing return below leaves the font marked as not loaded.
    font->flags &= static_cast<uint8_t>(~kFontLoaded);
    char path[kPathMax];
    if (!Shx_FindFile(font->fileName, path, sizeof path)) {
        font->flags |= kFontNotFound;
        return 0;
    }
    font->flags &= static_cast<uint8_t>(~kFontNotFound);
    const int kind = Font_TypeFromExtension(font->fileName);
    std::string data;
    ShxResult result;
    // The file is read into an empty record of its own; the font's glyphs are replaced only once
    // the reading has succeeded.
    FontRec scratch;
    std::memset(&scratch, 0, sizeof scratch);
    if (!Os_ReadFile(path, data) || data.size() > kShxMaxFileSize)
        result.message = kShxMsgTooLarge;
    else
        Shx_Parse(data.data(), data.size(), kind, &scratch, &result);
    if (result.message) {
        font->flags |= kFontFileFound;
        reportLoad(result, font->fileName);
        return 0;
    }
    // A name the font already has is kept, since styles may know the font by it.
    if (!font->name[0]) {
        const std::string name = kind == kFontKindShx ? Shx_DisplayName(result.description.c_str(), font->fileName)
                                                      : Shp_DisplayName(result.description.c_str());
        Str_CopyN(font->name, name.c_str(), kFontNameSize);
    }
    reportNotes(w, result, font->fileName);
    Font_TakeGlyphs(font, &scratch);
    // Of the old flags only the in-use mark survives, which also clears the reason of an earlier
    // failure.
    font->flags = static_cast<uint8_t>((font->flags & kFontInUse) | scratch.flags);
    return 1;
}

int Shx_ReadName(Workspace*, FontRec* font, const char* folder)
{
    if (!font || !folder)
        return 0;
    char name[kPathMax], path[kPathMax];
    Path_GetFileName(font->fileName, name, sizeof name);
    // The file is taken from the given folder and not searched for, so the name comes from the
    // very file that the scan listed.
    Path_Join(folder, name, path, sizeof path);
    std::string data;
    if (!Os_ReadFile(path, data) || data.size() > kShxMaxFileSize)
        return 0;
    ShapeFile file;
    int message = 0;
    std::string description;
    // Only the header is needed, but a file whose header holds is read whole here as at loading.
    if (!splitShx(reinterpret_cast<const unsigned char*>(data.data()), data.size(), &file, &message, &description) &&
        (message == kShxMsgBigfont || message == kShxMsgBadHeader))
        return 0;
    // A truncated file gets here too, its description being known by then. One without shapes was
    // refused before its description was read and takes the file's name.
    Str_CopyN(font->name, Shx_DisplayName(description.c_str(), font->fileName).c_str(), kFontNameSize);
    return 1;
}

void Shx_ScanFolders(Workspace* w)
{
    for (const std::string& folder : shapeFolders(false))
        for (const std::string& name : Efn_ListFolder(folder.c_str(), "*.shx")) {
            // A font registered earlier is returned as it is, so when two folders hold the same
            // file name, the first that gave it a name decides.
            FontRec* font = LibFont_GetByFile(w, name.c_str());
            // Files whose header cannot be used, bigfonts among them, are taken out of the
            // registry again, so they are not offered under an empty name.
            if (font && !font->name[0] && !Shx_ReadName(w, font, folder.c_str()))
                LibFont_Remove(w, font);
        }
}
