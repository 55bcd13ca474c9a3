// The Fire 9XXX aperture table: one "G04%A<dcode>" block a D-code, its description a sequence of
// shapes in aperture units (1/divisor inch) about the aperture's centre. A lone dark circle,
// square or rectangle at the centre becomes a table aperture of that shape, a dark circle with a
// smaller clear circle about the centre a donut; anything else becomes a custom aperture of items.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

namespace {

constexpr double kFullTurn = 1296000000.0; // thousandths of an arc second
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kPointLineWidth = 3175;  // the width of a square-ended line of no length
constexpr int kNoticeBadShape = 35;        // a description that cannot be read

// The description's reader: a position in the block buffer that follows '*' (the block's end)
// into the next block, which must begin with "G04%".
struct Cursor {
    GbrReader* reader;
    GbrFile* file;
    int32_t formatType;
    const char* p;
    bool failed = false;
};

int peek(Cursor& c)
{
    while (!*c.p || Gbr_IsBlockEnd(c.reader, static_cast<unsigned char>(*c.p))) {
        if (c.failed)
            return 0;
        if (Gbr_ReadBlock(c.reader, c.file, c.formatType) == kGbrBlockEndOfFile ||
            std::strncmp(Gbr_Block(c.reader), "G04%", 4) != 0) {
            c.failed = true;
            return 0;
        }
        c.p = Gbr_Block(c.reader) + 4;
    }
    return std::toupper(static_cast<unsigned char>(*c.p));
}

// Digits with an optional leading '-', up to ',', '.' or ';' (not taken); other characters are
// skipped and '%' leads into the next block. Saturates at the 32-bit range.
bool readInt(Cursor& c, int32_t* out)
{
    int64_t v = 0;
    bool negative = false, any = false;
    for (int ch = peek(c); ch && ch != ',' && ch != '.' && ch != ';'; ch = peek(c)) {
        if (ch == '%') {
            c.p += std::strlen(c.p); // on into the next block
            continue;
        }
        ++c.p;
        if (ch == '-' && !any)
            negative = true;
        else if (ch >= '0' && ch <= '9') {
            any = true;
            v = v * 10 + (ch - '0');
            if (v > INT32_MAX)
                v = INT32_MAX;
        }
    }
    *out = static_cast<int32_t>(negative ? -v : v);
    return !c.failed;
}

enum CoordEnd : int { kEndFailed = 0, kEndDot = 1, kEndMore = 2 };

// X and Y into the first pair, then the second: v = {x1, y1, x2, y2}.
int readCoords(Cursor& c, int32_t v[4])
{
    v[0] = v[1] = v[2] = v[3] = 0;
    int xs = 0, ys = 0;
    for (;;) {
        const int ch = peek(c);
        if (!ch)
            return kEndFailed;
        if (ch == '.' || ch == ';') {
            ++c.p;
            return ch == '.' ? kEndDot : kEndMore;
        }
        if (ch == 'X' || ch == 'Y') {
            ++c.p;
            int& n = ch == 'X' ? xs : ys;
            if (!readInt(c, &v[(n > 0 ? 2 : 0) + (ch == 'Y')]))
                return kEndFailed;
            ++n;
        } else if (std::isalpha(ch)) {
            return kEndMore; // the next shape starts here
        } else {
            ++c.p;
        }
    }
}

// Skips separators; the sweep when a digit or sign follows, else none.
bool readSweep(Cursor& c, int32_t* sweep, bool* has)
{
    while (peek(c) == ',')
        ++c.p;
    const int ch = peek(c);
    *has = (ch >= '0' && ch <= '9') || ch == '+' || ch == '-';
    if (*has && ch == '+')
        ++c.p;
    return !*has || readInt(c, sweep);
}

int32_t clampCoord(double v)
{
    v = std::round(v);
    return static_cast<int32_t>(v > 715000000.0 ? 715000000.0 : (v < -715000000.0 ? -715000000.0 : v));
}

// The description being built: items in internal units and a pending polygon outline.
struct Build {
    Workspace* w;
    int32_t divisor;
    SList* items = nullptr;
    int count = 0;
    SList* outline = nullptr;
    int outlineCount = 0;
    bool outlineClear = false;
    GeomPoint last{0, 0};
    bool tooMany = false;
};

int32_t toInternal(const Build& b, int32_t v)
{
    const int32_t units = b.w->settings ? b.w->settings->machineUnit[0] : 0;
    return Gbr_FireToInternal(units, v, b.divisor);
}

GeomPoint pointOf(const Build& b, int32_t x, int32_t y) { return {toInternal(b, x), toInternal(b, y)}; }

DrawAttr attrOf(bool clear, bool filled, int32_t width)
{
    uint8_t fill = static_cast<uint8_t>((filled ? kFillFilled : 0) | (clear ? kFillClear : 0));
    return DrawAttr{nullptr, -1, fill, width};
}

bool add(Build& b, Item* it)
{
    if (!it)
        return false;
    if (b.count >= kGbrFireMaxItems) {
        Item_Free(it);
        b.tooMany = true;
        return false;
    }
    Item_Append(b.items, it);
    ++b.count;
    return true;
}

// The outline (taken over) closed and made a polygon; fewer than three corners make nothing.
void addPolygon(Build& b, SList* outline, bool clear)
{
    if (Vtx_ListCount(outline) < 3 || !PolyEng_CloseVertexList(outline) || Vtx_ListCount(outline) < 4) {
        Vtx_FreeList(outline, 1);
        return;
    }
    DrawAttr a = attrOf(clear, true, 0);
    // The model takes the outline over, and frees it when it refuses it.
    add(b, Item_NewPolygon(outline, &a, 1, 0));
}

void addRect(Build& b, GeomPoint c, int32_t width, int32_t height, bool clear)
{
    SList* v = Node_NewList();
    const int32_t x0 = clampCoord(c.x - width / 2.0), x1 = clampCoord(c.x + width / 2.0);
    const int32_t y0 = clampCoord(c.y - height / 2.0), y1 = clampCoord(c.y + height / 2.0);
    Vtx_Append(v, x0, y0, 0);
    Vtx_Append(v, x1, y0, 0);
    Vtx_Append(v, x1, y1, 0);
    Vtx_Append(v, x0, y1, 0);
    addPolygon(b, v, clear);
}

// A square-ended line: the rectangle of the width about the segment, reaching width/2 beyond
// both ends (the square aperture drawn along it).
void addSquareLine(Build& b, GeomPoint s, GeomPoint e, int32_t width, bool clear)
{
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
    const double len = std::hypot(dx, dy);
    const double ux = dx / len * width / 2.0, uy = dy / len * width / 2.0;
    SList* v = Node_NewList();
    Vtx_Append(v, clampCoord(s.x - ux + uy), clampCoord(s.y - uy - ux), 0);
    Vtx_Append(v, clampCoord(e.x + ux + uy), clampCoord(e.y + uy - ux), 0);
    Vtx_Append(v, clampCoord(e.x + ux - uy), clampCoord(e.y + uy + ux), 0);
    Vtx_Append(v, clampCoord(s.x - ux - uy), clampCoord(s.y - uy + ux), 0);
    addPolygon(b, v, clear);
}

void closeOutline(Build& b)
{
    if (b.outline)
        addPolygon(b, b.outline, b.outlineClear);
    b.outline = nullptr;
    b.outlineCount = 0;
}

bool outlinePoint(Build& b, GeomPoint p)
{
    if (!b.outline)
        return true;
    if (++b.outlineCount > kGbrFireMaxVertices) {
        b.tooMany = true;
        return false;
    }
    Vtx_Append(b.outline, p.x, p.y, 0);
    b.last = p;
    return true;
}

// The end of an arc: start turned about the centre by the sweep.
GeomPoint turned(GeomPoint centre, GeomPoint start, int32_t sweep)
{
    const double a = sweep / kFullTurn * 2.0 * kPi;
    const double x = double(start.x) - centre.x, y = double(start.y) - centre.y;
    return {clampCoord(centre.x + x * std::cos(a) - y * std::sin(a)),
            clampCoord(centre.y + x * std::sin(a) + y * std::cos(a))};
}

struct Shape {
    int code = kFireShapeNone;
    bool clear = false;
    int32_t size = 0;
    int32_t height = 0;
    int32_t v[4] = {};
};

bool addArc(Build& b, const Shape& s, int32_t sweep, bool hasSweep)
{
    const GeomPoint centre = pointOf(b, s.v[0], s.v[1]);
    GeomPoint start = pointOf(b, s.v[2], s.v[3]);
    const double r = std::hypot(double(start.x) - centre.x, double(start.y) - centre.y);
    GeomPoint end = hasSweep ? turned(centre, start, sweep) : start;
    if (hasSweep && sweep < 1)
        std::swap(start, end);
    // A square-ended arc (REA) is read with round ends: arcs carry no end style (the drawing, the
    // extents and the engine give every arc round ends), and the writer names an arc of round ends
    // REA, so a square-ended reading would not come back as the same code.
    DrawAttr a = attrOf(s.clear, false, toInternal(b, s.size));
    return add(b, Item_NewArc(centre.x, centre.y, clampCoord(r), start.x, start.y, end.x, end.y, &a));
}

bool addCurve(Build& b, const Shape& s, int32_t sweep, bool hasSweep)
{
    if (!b.outline)
        return true;
    const GeomPoint centre = pointOf(b, s.v[0], s.v[1]);
    const GeomPoint start = b.last;
    const GeomPoint end = hasSweep ? turned(centre, start, sweep) : start;
    SList* chords = Node_NewList();
    PolyEng_ArcToChords(start, end, centre, sweep < 0 ? -10.0 : 10.0, 0, chords);
    // The chords start at the outline's last point, which is there already.
    bool ok = true;
    const int n = Vtx_ListCount(chords);
    Vertex* p = Vtx_First(chords);
    for (int i = 0; i < n && p && ok; ++i, p = p->next)
        if (i > 0)
            ok = outlinePoint(b, {p->x, p->y});
    Vtx_FreeList(chords, 1);
    return ok && outlinePoint(b, end);
}

// Adds the shape's item; false when the description cannot go on.
bool addShape(Build& b, const Shape& s, int32_t sweep, bool hasSweep)
{
    if (s.code != kFireStr && s.code != kFireCur)
        closeOutline(b);
    const GeomPoint p = pointOf(b, s.v[0], s.v[1]);
    const int32_t size = toInternal(b, s.size);
    switch (s.code) {
    case kFireCir: {
        DrawAttr a = attrOf(s.clear, true, 0);
        return add(b, Item_NewCircle(p.x, p.y, size / 2, &a));
    }
    case kFireSqr: addRect(b, p, size, size, s.clear); return !b.tooMany;
    case kFireRec: addRect(b, p, size, toInternal(b, s.height), s.clear); return !b.tooMany;
    case kFireLne:
    case kFireRel: {
        const GeomPoint e = pointOf(b, s.v[2], s.v[3]);
        if (p.x == e.x && p.y == e.y) {
            DrawAttr a = attrOf(s.clear, true, 0);
            if (s.code == kFireRel)
                return add(b, Item_NewCircle(p.x, p.y, size / 2, &a));
            addRect(b, p, kPointLineWidth, size / 2, s.clear);
        } else if (s.code == kFireLne) {
            addSquareLine(b, p, e, size, s.clear);
        } else {
            SList* v = Node_NewList();
            Vtx_Append(v, p.x, p.y, 0);
            Vtx_Append(v, e.x, e.y, 0);
            DrawAttr a = attrOf(s.clear, false, size);
            Item* it = Item_NewLine(v, &a);
            if (!it)
                Vtx_FreeList(v, 1);
            return add(b, it);
        }
        return !b.tooMany;
    }
    case kFireArc:
    case kFireRea: return addArc(b, s, sweep, hasSweep);
    case kFireDia: {
        SList* v = Node_NewList();
        const double h = size / 2.0;
        Vtx_Append(v, clampCoord(p.x + h), p.y, 0);
        Vtx_Append(v, p.x, clampCoord(p.y + h), 0);
        Vtx_Append(v, clampCoord(p.x - h), p.y, 0);
        Vtx_Append(v, p.x, clampCoord(p.y - h), 0);
        addPolygon(b, v, s.clear);
        return !b.tooMany;
    }
    case kFirePol:
        b.outline = Node_NewList();
        b.outlineClear = s.clear;
        return outlinePoint(b, p);
    case kFireStr: return outlinePoint(b, p);
    case kFireCur: return addCurve(b, s, sweep, hasSweep);
    default: return false;
    }
}

// Reads the parameters of a shape whose code was read; the coordinate end (kEnd*).
int readShapeParams(Cursor& c, Shape* s, int32_t* sweep, bool* hasSweep)
{
    *hasSweep = false;
    *sweep = 0;
    switch (s->code) {
    case kFireCir: case kFireSqr: case kFireLne: case kFireRel: case kFireDia:
        if (!readInt(c, &s->size))
            return kEndFailed;
        break;
    case kFireRec:
        if (!readInt(c, &s->size) || !peek(c))
            return kEndFailed;
        ++c.p; // the separator
        if (!readInt(c, &s->height))
            return kEndFailed;
        break;
    case kFireArc: case kFireRea:
        if (!readInt(c, &s->size) || !readSweep(c, sweep, hasSweep))
            return kEndFailed;
        break;
    case kFireCur:
        if (!readSweep(c, sweep, hasSweep))
            return kEndFailed;
        break;
    default: break;
    }
    // Sizes below 0 have no meaning; they are refused rather than read as mirrored shapes.
    if (s->size < 0 || s->height < 0)
        return kEndFailed;
    return readCoords(c, s->v);
}

// The header of the next shape: '-' makes it clear; '%', '+' and ':' are skipped; then three
// letters and one separator. False at the end of the source or for an unknown shape.
bool readShapeHeader(Cursor& c, Shape* s)
{
    *s = Shape{};
    int ch = peek(c);
    for (; ch == '-' || ch == '%' || ch == '+' || ch == ':' || ch == ','; ch = peek(c)) {
        if (ch == '-')
            s->clear = true;
        ++c.p;
    }
    char code[4] = {};
    for (int i = 0; i < 3; ++i) {
        if (!(ch = peek(c)))
            return false;
        code[i] = static_cast<char>(ch);
        ++c.p;
    }
    s->code = Gbr_FireShapeCode(code);
    ch = peek(c);
    if (ch && ch != '.' && ch != ';' && ch != 'X' && ch != 'Y')
        ++c.p;
    return s->code != kFireShapeNone;
}

struct Target {
    Workspace* w;
    int32_t index;
    int32_t number;
    double rotation;
};

void putPlain(const Target& t, int type, int32_t sx, int32_t sy)
{
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return;
    Ap_SetSizeX(ap, sx);
    if (auto* donut = dynamic_cast<ApDonut*>(ap))
        donut->SetInner(sy);
    else if (type == kApTypeRectangle)
        Ap_SetSizeY(ap, sy);
    if (t.rotation != 0.0)
        Ap_SetRotation(ap, t.rotation);
    if (Dcode_PutAt(Dcode_TableOf(t.w), t.index, &ap) != 1)
        Ap_Delete(ap);
}

// A dark circle with a smaller clear circle, both about the aperture's centre, is a donut. Two
// dark circles, or circles about another point, are not: those stay custom apertures.
bool isDonut(const Build& b, int32_t* outer, int32_t* inner)
{
    if (b.count != 2)
        return false;
    const Item* a = Item_First(b.items);
    const Item* h = a->next;
    if ((a->kind & kItemKindMask) != kItemCircle || (h->kind & kItemKindMask) != kItemCircle)
        return false;
    const bool aClear = (a->fill & kFillClear) != 0, hClear = (h->fill & kFillClear) != 0;
    if (aClear || !hClear || a->circle.cx != 0 || a->circle.cy != 0 || h->circle.cx != 0 || h->circle.cy != 0 ||
        h->circle.radius >= a->circle.radius)
        return false;
    *outer = a->circle.radius * 2;
    *inner = h->circle.radius * 2;
    return true;
}

void defineCustom(const Target& t, Build& b)
{
    // The turned aperture goes in as one of its own: the one defined may be shared with an equal
    // aperture of another file, which keeps its rotation.
    DcodeTable* table = Dcode_TableOf(t.w);
    if (Gbr_PutCustomAperture(t.w, t.index, t.number, b.items) && t.rotation != 0.0) {
        Aperture* turned = Ap_Clone(Dcode_GetAperture(table, t.index));
        if (turned)
            Ap_SetRotation(turned, t.rotation);
        if (turned && Dcode_PutAt(table, t.index, &turned) != 1)
            Ap_Delete(turned);
    }
    b.items = nullptr;
}

void freeBuild(Build& b)
{
    if (b.outline)
        Vtx_FreeList(b.outline, 1);
    if (b.items) {
        Item_FreeAll(b.items);
        Node_FreeListHeader(b.items);
    }
    b.outline = b.items = nullptr;
}

// One description; true when it ended at '.'.
bool readDescription(Cursor& c, const Target& t, int32_t divisor)
{
    Build b{t.w, divisor};
    b.items = Node_NewList();
    Shape s;
    int32_t sweep = 0;
    bool hasSweep = false;
    int end = kEndMore;
    bool first = true;
    while (end == kEndMore) {
        if (!readShapeHeader(c, &s) || (end = readShapeParams(c, &s, &sweep, &hasSweep)) == kEndFailed)
            break;
        const bool plain = s.code == kFireCir || s.code == kFireSqr || s.code == kFireRec;
        if (first && end == kEndDot && plain && !s.clear && s.v[0] == 0 && s.v[1] == 0) {
            const int32_t size = toInternal(b, s.size);
            const int type = s.code == kFireCir ? kApTypeRound : (s.code == kFireSqr ? kApTypeSquare : kApTypeRectangle);
            putPlain(t, type, size, s.code == kFireRec ? toInternal(b, s.height) : size);
            freeBuild(b);
            return true;
        }
        first = false;
        if (!addShape(b, s, sweep, hasSweep)) {
            end = kEndFailed;
            break;
        }
    }
    if (end != kEndDot) {
        Gbr_Notice(t.w, kGbrOwnModule, kNoticeBadShape, nullptr);
        freeBuild(b);
        return false;
    }
    closeOutline(b);
    int32_t outer = 0, inner = 0;
    if (isDonut(b, &outer, &inner))
        putPlain(t, kApTypeDonut, outer, inner);
    else if (b.count > 0)
        defineCustom(t, b);
    freeBuild(b);
    return true;
}

} // namespace

int Gbr_FireShapeCode(const char* text)
{
    static const char kCodes[][4] = {"CIR", "SQR", "REC", "LNE", "REL", "ARC", "REA", "DIA", "POL", "STR", "CUR"};
    if (!text)
        return kFireShapeNone;
    for (int i = 0; i < 11; ++i)
        if (std::strncmp(text, kCodes[i], 3) == 0)
            return i + 1;
    return kFireShapeNone;
}

int Gbr_ReadFireApertures(Workspace* w, GbrFile* file, GbrParseContext* ctx)
{
    DcodeTable* table = Dcode_TableOf(w);
    const double rotation = ctx->axisA == 1 ? 90.0 : 0.0;
    const int32_t divisor = ctx->run->fire.divisor;
    for (;;) {
        if (Gbr_ReadBlock(ctx->reader, file, ctx->formatType) == kGbrBlockEndOfFile)
            return 1;
        const char* block = Gbr_Block(ctx->reader);
        if (Gbr_FireKeyword(block) == kFireEoa)
            return 0;
        if (std::strncmp(block, "G04%A", 5) != 0 || !std::isdigit(static_cast<unsigned char>(block[5])))
            return 1;
        char* rest = nullptr;
        const long number = std::strtol(block + 5, &rest, 10);
        if (!table || number > INT32_MAX || !Dcode_IsValidDcode(table, static_cast<int32_t>(number)))
            return kGbrReadBadDcode;
        const Target t{w, ApBase_DcodeNumberToIndex(static_cast<int32_t>(number)), static_cast<int32_t>(number), rotation};
        Cursor c{ctx->reader, file, ctx->formatType, rest};
        if (!readDescription(c, t, divisor))
            return 0;
    }
}
