// TrueType outline fonts through the graphics layer's FreeType faces: loading a face into glyph
// contours, sorting them into polygons and voids, flattening curves, listing faces, font names.
#include "library/font_ttf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "library/font_load.h"
#include "model/font_rec.h"
#include "model/geom_intersect.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_text.h"

namespace {

constexpr double kToleranceDefault = 0.001;
constexpr double kToleranceMin = 0.0001;
constexpr double kToleranceMax = 0.1;
constexpr int kMaxFitDepth = 24;

// Process-wide: the setting is read once when the program starts and holds for every design.
double g_tolerance = kToleranceDefault;

struct Point {
    int64_t x;
    int64_t y;
    uint8_t flag;
};

struct FaceRef {
    std::string path;
    int index = 0;
};

struct FaceSearch {
    const char* name;
    bool exact;
    bool byFamily;
    FaceRef found;
    bool done = false;
};

int matchFace(const GdiFaceInfo* face, void* data)
{
    auto* s = static_cast<FaceSearch*>(data);
    const char* candidate = s->byFamily ? face->family : face->fullName;
    const bool same = s->exact ? std::strcmp(candidate, s->name) == 0 : strcasecmp(candidate, s->name) == 0;
    if (!same || !face->file[0])
        return 1;
    s->found = FaceRef{face->file, face->index};
    s->done = true;
    return 0;
}

// The installed face of the name: full names with case, without case, then family names.
bool findFace(const char* name, FaceRef* out)
{
    for (bool byFamily : {false, true})
        for (bool exact : {true, false}) {
            FaceSearch s{name, exact, byFamily, {}};
            Gdi_EnumTrueTypeFaces(matchFace, &s);
            if (s.done) {
                *out = s.found;
                return true;
            }
        }
    return false;
}

int32_t scaled(int64_t v, double k)
{
    const double d = static_cast<double>(v) * k;
    return static_cast<int32_t>(std::clamp(d, -2.0e9, 2.0e9));
}

// One contour of the outline as points: starting on the curve (a contour of control points only
// at the point implied between its last and first), the on-curve point between two quadratic
// control points written out, closed by its start again.
std::vector<Point> contourPoints(const GdiOutlinePoint* p, int32_t count)
{
    std::vector<Point> out;
    if (count <= 0)
        return out;
    int32_t first = 0;
    while (first < count && p[first].kind != kGdiOnCurve)
        ++first;
    Point start;
    int32_t from = 0, n = count;
    if (first < count) {
        start = Point{p[first].x, p[first].y, 0};
        from = first + 1;
        n = count - 1;
    } else {
        start = Point{(int64_t {p[count - 1].x} + p[0].x) / 2, (int64_t {p[count - 1].y} + p[0].y) / 2, 0};
    }
    out.push_back(start);
    const GdiOutlinePoint* before = nullptr;
    for (int32_t j = 0; j < n; ++j) {
        const GdiOutlinePoint& q = p[(from + j) % count];
        if (q.kind == kGdiQuadratic && before && before->kind == kGdiQuadratic)
            out.push_back(Point{(int64_t {q.x} + before->x) / 2, (int64_t {q.y} + before->y) / 2, 0});
        out.push_back(Point{q.x, q.y, q.kind == kGdiOnCurve ? uint8_t {0} : kFontVtxControl});
        before = &q;
    }
    out.push_back(start);
    return out;
}

SList* toList(const std::vector<Point>& points, double k)
{
    SList* list = Node_NewList();
    for (const Point& q : points)
        Vtx_Append(list, scaled(q.x, k), scaled(q.y, k), q.flag);
    return list;
}

// Twice the signed area (shoelace; positive counter-clockwise with y up).
double doubledArea(const SList* list)
{
    double sum = 0;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v) ? Vtx_Next(v) : Vtx_First(list);
        sum += static_cast<double>(v->x) * n->y - static_cast<double>(n->x) * v->y;
    }
    return sum;
}

int orientation(const SList* list)
{
    const double area = doubledArea(list) / 2;
    if (std::fabs(area) <= 1)
        return 0;
    return area < 0 ? 1 : -1;
}

void reverse(SList* list)
{
    std::vector<Vertex> points;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        points.push_back(*v);
    Vtx_FreeList(list, 0);
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        Vtx_Append(list, it->x, it->y, it->flag);
}

int64_t minX(const SList* list)
{
    int64_t m = INT64_MAX;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        m = std::min<int64_t>(m, v->x);
    return m;
}

void showBox(Workspace* w, int message, const char* a = nullptr, const char* b = nullptr)
{
    char text[kMsgBufferSize];
    if (b)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kTtfMsgModule, message), a, b);
    else if (a)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kTtfMsgModule, message), a);
    else
        Str_FormatChecked(text, sizeof text, Msg_GetText(kTtfMsgModule, message));
    Ui_WarningBox(w, text, Msg_GetText(kTtfMsgModule, kTtfMsgCaption));
}

bool readGlyphs(GdiFont* face, FontRec* out)
{
    GdiFontDesign design;
    if (!Gdi_GetFontDesign(face, &design) || design.unitsPerEm <= 0 || design.firstChar > 255)
        return false;
    const double k = static_cast<double>(kTtfHeight) / design.unitsPerEm;
    const int32_t first = static_cast<int32_t>(std::max<uint32_t>(design.firstChar, 32));
    const int32_t last = static_cast<int32_t>(std::min<uint32_t>(design.lastChar, 255));
    if (first > last || !Font_SetRange(out, first, last))
        return false;
    out->metrics[0] = first <= 32 && last >= 32 ? 32 : first;
    out->metrics[1] = static_cast<int32_t>(std::lround(design.ascender * k));
    out->metrics[2] = static_cast<int32_t>(std::lround(-design.descender * k));
    out->capGap = std::max<int32_t>(0, out->metrics[1] + out->metrics[2] - kTtfHeight);
    std::vector<GdiOutlinePoint> points;
    std::vector<int32_t> ends;
    for (int32_t code = first; code <= last; ++code) {
        GdiGlyphInfo info{};
        if (!Gdi_GetGlyphOutline(face, static_cast<uint32_t>(code), &info, nullptr, 0, nullptr, 0))
            continue;
        points.resize(static_cast<size_t>(std::max(info.pointCount, 1)));
        ends.resize(static_cast<size_t>(std::max(info.contourCount, 1)));
        Glyph* glyph = Font_InitGlyph(out, code, static_cast<int32_t>(std::lround(info.advance * k)));
        if (!glyph)
            return false;
        if (!Gdi_GetGlyphOutline(face, static_cast<uint32_t>(code), &info, points.data(), info.pointCount, ends.data(),
                                 info.contourCount))
            continue;
        int32_t start = 0;
        for (int32_t c = 0; c < info.contourCount; ++c) {
            const int32_t end = std::clamp(ends[static_cast<size_t>(c)], start - 1, info.pointCount - 1);
            std::vector<Point> contour = contourPoints(points.data() + start, end - start + 1);
            start = end + 1;
            if (contour.size() < 2)
                continue;
            if (!Font_GlyphAddStroke(glyph, toList(contour, k), kStrokePolygon))
                return false;
        }
        Ttf_ClassifyContours(glyph);
    }
    return true;
}

// The largest deviation of the points strictly between a and b from the line through them.
double deviation(const std::vector<Point>& c, size_t a, size_t b)
{
    const double dx = static_cast<double>(c[b].x - c[a].x), dy = static_cast<double>(c[b].y - c[a].y);
    const double len2 = dx * dx + dy * dy;
    double worst = 0;
    for (size_t i = a + 1; i < b; ++i) {
        const double cross = dx * static_cast<double>(c[i].y - c[a].y) - dy * static_cast<double>(c[i].x - c[a].x);
        double d = cross * cross;
        if (len2 > 2.220446e-16)
            d /= len2;
        worst = std::max(worst, d);
    }
    return std::sqrt(worst);
}

Point mid(const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2, kFontVtxControl}; }

// One Bezier segment (its control polygon from an on-curve point to the next) flattened into
// `out` after its first point.
void flatten(const std::vector<Point>& polygon, double tolerance, int depth, std::vector<Point>* out)
{
    const size_t n = polygon.size();
    if (n <= 2 || depth >= kMaxFitDepth || deviation(polygon, 0, n - 1) <= tolerance) {
        out->push_back(Point{polygon.back().x, polygon.back().y, 0});
        return;
    }
    // de Casteljau at the middle with integer halves.
    std::vector<Point> left{polygon.front()}, right{polygon.back()}, row = polygon;
    while (row.size() > 1) {
        std::vector<Point> next;
        for (size_t i = 0; i + 1 < row.size(); ++i)
            next.push_back(mid(row[i], row[i + 1]));
        left.push_back(next.front());
        right.push_back(next.back());
        row = std::move(next);
    }
    left.back().flag = 0;
    std::reverse(right.begin(), right.end());
    right.front().flag = 0;
    const Point& s = left.back();
    const bool progress = !(s.x == polygon.front().x && s.y == polygon.front().y) &&
                          !(s.x == polygon.back().x && s.y == polygon.back().y);
    if (!progress) {
        out->push_back(Point{polygon.back().x, polygon.back().y, 0});
        return;
    }
    flatten(left, tolerance, depth + 1, out);
    flatten(right, tolerance, depth + 1, out);
}

SList* fitStroke(const SList* vertices, double tolerance)
{
    std::vector<Point> all;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        all.push_back(Point{v->x, v->y, static_cast<uint8_t>((v->flag & 0x3F) == kFontVtxControl ? kFontVtxControl : 0)});
    std::vector<Point> out;
    size_t p = 0;
    while (p < all.size() && all[p].flag)
        ++p;
    if (p < all.size())
        out.push_back(all[p]);
    while (p < all.size()) {
        size_t q = p + 1;
        while (q < all.size() && all[q].flag)
            ++q;
        if (q >= all.size())
            break;
        flatten(std::vector<Point>(all.begin() + static_cast<std::ptrdiff_t>(p), all.begin() + static_cast<std::ptrdiff_t>(q) + 1),
                tolerance, 0, &out);
        p = q;
    }
    SList* list = Node_NewList();
    for (const Point& q : out)
        Vtx_Append(list, static_cast<int32_t>(q.x), static_cast<int32_t>(q.y), 0);
    return list;
}

struct EnumState {
    Workspace* w;
    bool failed = false;
};

int registerFace(const GdiFaceInfo* face, void* data)
{
    auto* s = static_cast<EnumState*>(data);
    std::string name = face->fullName[0] ? face->fullName : std::string(face->family) + " " + face->style;
    if (name.empty() || name == " ")
        return 1;
    FontRec* font = LibFont_GetByName(s->w, name.c_str());
    if (!font) {
        s->failed = true;
        return 0;
    }
    if (!font->fileName[0]) {
        // Made before the font takes it: the search skips the names registered fonts have.
        char file[kFontFileNameSize];
        Font_NewSystemFileName(s->w, kFontKindTrueType, file, kFontFileNameSize);
        Str_CopyN(font->fileName, file, kFontFileNameSize);
    }
    return 1;
}

} // namespace

int Ttf_Load(Workspace* w, FontRec* font, int warn)
{
    if (!font)
        return 0;
    font->flags &= static_cast<uint8_t>(~kFontLoaded);
    if (!font->name[0]) {
        showBox(w, kTtfMsgNoName);
        font->flags |= kFontSystemFailed;
        return 0;
    }
    char face[kTtfNameLimit + 1];
    Str_CopyN(face, font->name, static_cast<int>(sizeof face));
    if (std::strlen(font->name) > kTtfNameLimit && warn)
        showBox(w, kTtfMsgShortened, font->name, face);
    FaceRef ref;
    if (!findFace(face, &ref)) {
        Msg_ReportMessage(kSevError, kTtfMsgModule, kTtfMsgNotInstalled, face);
        font->flags |= kFontSystemFailed;
        return 0;
    }
    GdiFont* gdiFont = Gdi_CreateFontFromFile(ref.path.c_str(), ref.index, -100);
    FontRec scratch;
    std::memset(&scratch, 0, sizeof scratch);
    const bool read = gdiFont && readGlyphs(gdiFont, &scratch);
    if (gdiFont)
        Gdi_DeleteFont(gdiFont);
    if (!read) {
        Font_Unload(&scratch);
        font->flags |= kFontSystemFailed;
        return 0;
    }
    Font_TakeGlyphs(font, &scratch);
    font->flags = static_cast<uint8_t>((font->flags & kFontInUse) | kFontUsual | kFontLoaded);
    return 1;
}

void Ttf_ClassifyContours(Glyph* glyph)
{
    if (!glyph || !glyph->strokes)
        return;
    if (!glyph->strokes->next) {
        glyph->strokes->flags = kStrokePolygon;
        if (orientation(glyph->strokes->vertices) != 1)
            reverse(glyph->strokes->vertices);
        return;
    }
    std::vector<FontStroke*> left;
    for (FontStroke* s = glyph->strokes; s; s = s->next)
        left.push_back(s);
    glyph->strokes = nullptr;
    FontStroke** tail = &glyph->strokes;
    auto append = [&tail](FontStroke* s) {
        s->next = nullptr;
        *tail = s;
        tail = &s->next;
    };
    while (!left.empty()) {
        auto outer = std::min_element(left.begin(), left.end(), [](const FontStroke* a, const FontStroke* b) {
            return minX(a->vertices) < minX(b->vertices);
        });
        FontStroke* polygon = *outer;
        left.erase(outer);
        polygon->flags = kStrokePolygon;
        if (orientation(polygon->vertices) != 1)
            reverse(polygon->vertices);
        append(polygon);
        std::vector<FontStroke*> voids;
        for (auto it = left.begin(); it != left.end();) {
            FontStroke* c = *it;
            const Vertex* p = Vtx_First(c->vertices);
            bool take = orientation(c->vertices) == -1 && p && Geom_PointInPolygon(p->x, p->y, polygon->vertices);
            for (const FontStroke* v : voids)
                take = take && !Geom_PointInPolygon(p->x, p->y, v->vertices);
            if (!take) {
                ++it;
                continue;
            }
            c->flags = kStrokeVoid;
            voids.push_back(c);
            append(c);
            it = left.erase(it);
        }
    }
}

void Ttf_FitGlyph(Glyph* glyph, double tolerance)
{
    if (!glyph || glyph->fitted || !glyph->strokes || !Font_GlyphHasCurves(glyph))
        return;
    for (const FontStroke* s = glyph->strokes; s; s = s->next)
        if (!Font_GlyphAddFitted(glyph, fitStroke(s->vertices, tolerance), s->flags))
            return;
}

double Ttf_Tolerance() { return g_tolerance; }

double Ttf_ReadTolerance()
{
    char text[64] = {};
    Pref_ReadString("Preferences", "TTFontCurveFitTolerance", "", text, sizeof text);
    char* end = nullptr;
    double value = std::strtod(text, &end);
    bool rewrite = !text[0] || end == text || !std::isfinite(value);
    if (rewrite)
        value = kToleranceDefault;
    if (value < kToleranceMin || value > kToleranceMax) {
        value = std::clamp(value, kToleranceMin, kToleranceMax);
        rewrite = true;
    }
    if (rewrite) {
        char written[32];
        std::snprintf(written, sizeof written, "%6.4f", value);
        Pref_WriteString("Preferences", "TTFontCurveFitTolerance", written);
    }
    g_tolerance = value;
    return value;
}

void Ttf_Enumerate(Workspace* w)
{
    EnumState s{w};
    Gdi_EnumTrueTypeFaces(registerFace, &s);
}

int Ttf_ReadFontName(const char* path, char* out, size_t size)
{
    if (!out || size == 0)
        return 0;
    out[0] = '\0';
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        showBox(nullptr, kTtfMsgNotOpened, path ? path : "");
        return 0;
    }
    std::fclose(f);
    uint16_t name[256];
    const int n = Gdi_ReadFontNameString(path, 3, 1033, 4, name, 256);
    if (n <= 0)
        return 0;
    size_t k = 0;
    for (int i = 0; i < n && k + 1 < size; ++i) {
        const uint16_t c = name[i];
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        out[k++] = keep ? static_cast<char>(c) : ' ';
    }
    out[k] = '\0';
    return 1;
}
