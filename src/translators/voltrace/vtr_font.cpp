// The stroke font ROMANSIM the Voltrace texts are measured and drawn with, and the placement of a
// text by its reference point, height, rotation and justification.
//
// The font file, little-endian: a 28-byte header (signed 16-bit words at 6 the width unit cw, 8
// the first size word, 10 the height unit ch, 12 the baseline, 20 the first and 22 the last
// character code, 24 the second size word), then one 4-byte index entry per code (16-bit stroke
// offset, advance, left offset), then the strokes: signed byte pairs (x, y), y = -2 ending a
// stroke and y = -1 the glyph. Every offset is checked against the file's bytes: a file that
// points outside itself, ends a glyph nowhere, or is larger than the format's 5,600 bytes is
// refused as a missing font would be.
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <vector>

#include "dialogs/dlg_msgbox.h"
#include "core/msg_catalog.h"
#include "library/font_efn.h"
#include "library/font_load.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"
#include "translators/voltrace/vtr_import.h"

namespace {

constexpr size_t kFontFileLimit = 5600;
constexpr double kUnitsLimitD = 715000000.0;
constexpr size_t kHeaderBytes = 28;
constexpr const char* kFontFile = "ROMANSIM.FNT";

struct FontHeader {
    int32_t cw, size1, ch, baseline, first, last, size2;
};

int32_t word(const unsigned char* d, size_t at) { return static_cast<int16_t>(d[at] | (d[at + 1] << 8)); }

bool readHeader(const unsigned char* d, size_t size, FontHeader* h)
{
    if (size < kHeaderBytes || size > kFontFileLimit)
        return false;
    *h = FontHeader {word(d, 6), word(d, 8), word(d, 10), word(d, 12), word(d, 20), word(d, 22), word(d, 24)};
    const size_t indexEnd = kHeaderBytes + 4 * static_cast<size_t>(h->last - h->first + 1);
    return h->cw > 0 && h->size1 > 0 && h->first >= 0 && h->first <= h->last && indexEnd <= size;
}

struct GlyphBuild {
    Glyph* glyph;
    SList* points = nullptr;
    bool ok = true;
};

void endStroke(GlyphBuild* b)
{
    if (b->points && b->ok && !Font_GlyphAddStroke(b->glyph, b->points, kStrokeLine))
        b->ok = false;
    b->points = nullptr;
}

// The strokes of one glyph from byte `at`; false when they run past the file or memory is short.
bool readStrokes(const unsigned char* d, size_t size, size_t at, int left, int32_t baseline, Glyph* glyph,
                 int32_t* lowY, int32_t* highY, bool* anyY)
{
    GlyphBuild b {glyph};
    for (; at + 1 < size; at += 2) {
        const int x = static_cast<int8_t>(d[at]);
        const int y = static_cast<int8_t>(d[at + 1]);
        if (y == -1 || y == -2) {
            endStroke(&b);
            if (y == -1)
                return b.ok;
            continue;
        }
        if (!b.points && !(b.points = Node_NewList()))
            return false;
        const int32_t py = y - baseline;
        Vtx_Append(b.points, x - left, py, 0);
        *lowY = *anyY && *lowY < py ? *lowY : py;
        *highY = *anyY && *highY > py ? *highY : py;
        *anyY = true;
    }
    if (b.points)
        Vtx_FreeList(b.points, 1);
    return false; // the glyph never ended
}

// A code's index entry: where its strokes begin, its advance (the blank's less 5) and left offset.
struct GlyphEntry {
    size_t strokes;
    int advance, left;
};

GlyphEntry entryOf(const unsigned char* d, const FontHeader& h, int32_t code)
{
    const size_t indexEnd = kHeaderBytes + 4 * static_cast<size_t>(h.last - h.first + 1);
    const size_t entry = kHeaderBytes + 4 * static_cast<size_t>(code - h.first);
    const size_t offset = d[entry] | (d[entry + 1] << 8);
    const int advance = code == 32 ? (d[entry + 2] > 5 ? d[entry + 2] - 5 : 0) : d[entry + 2];
    return GlyphEntry {indexEnd + offset + 4, advance, d[entry + 3]};
}

bool readGlyphs(const unsigned char* d, size_t size, const FontHeader& h, FontRec* font)
{
    int32_t lowY = 0, highY = 0;
    bool anyY = false;
    for (int32_t code = h.first; code <= h.last; ++code) {
        const GlyphEntry e = entryOf(d, h, code);
        Glyph* glyph = Font_InitGlyph(font, code, e.advance);
        if (!glyph || !readStrokes(d, size, e.strokes, e.left, h.baseline, glyph, &lowY, &highY, &anyY))
            return false;
    }
    font->metrics[2] = highY - h.size1 - lowY;
    return true;
}

// Whether the glyph holds the strokes readStrokes makes from byte `at` (the same points, a point
// equal to the one before dropped as the append drops it), with the cell's extremes as it takes
// them; nothing is made.
bool strokesMatch(const unsigned char* d, size_t size, size_t at, int left, int32_t baseline, const Glyph* glyph,
                  int32_t* lowY, int32_t* highY, bool* anyY)
{
    const FontStroke* stroke = glyph->strokes;
    const Vertex* next = nullptr; // the stroke's vertex the next point must be
    const Vertex* last = nullptr; // its vertex the point before was
    bool open = false;
    for (; at + 1 < size; at += 2) {
        const int x = static_cast<int8_t>(d[at]);
        const int y = static_cast<int8_t>(d[at + 1]);
        if (y == -1 || y == -2) {
            if (open) {
                if (next)
                    return false;
                stroke = stroke->next;
                open = false;
            }
            if (y == -1)
                return !stroke;
            continue;
        }
        if (!open) {
            if (!stroke || stroke->flags != kStrokeLine)
                return false;
            open = true;
            next = Vtx_First(stroke->vertices);
            last = nullptr;
        }
        const int32_t px = x - left, py = y - baseline;
        if (!(last && last->x == px && last->y == py)) {
            if (!next || next->x != px || next->y != py || next->flag != 0)
                return false;
            last = next;
            next = Vtx_Next(next);
        }
        *lowY = *anyY && *lowY < py ? *lowY : py;
        *highY = *anyY && *highY > py ? *highY : py;
        *anyY = true;
    }
    return false;
}

// Whether the font is the one Font_Add and Vtr_FontFromBytes make of the bytes: its names, range,
// metrics, flags and every glyph. A font kept from an earlier import is taken only so.
bool builtFrom(const FontRec* font, const char* fontName, const unsigned char* d, size_t size)
{
    FontHeader h {};
    if (!readHeader(d, size, &h) || std::strcmp(font->fileName, kFontFile) != 0 ||
        std::strcmp(font->name, fontName) != 0 || font->firstChar != h.first || font->lastChar != h.last ||
        font->metrics[0] != h.size2 || font->metrics[1] != h.size1 || font->flags != (kFontLoaded | kFontUsual) ||
        font->capGap != 0 || font->maxAdvance != 0)
        return false;
    int32_t lowY = 0, highY = 0;
    bool anyY = false;
    for (int32_t code = h.first; code <= h.last; ++code) {
        const GlyphEntry e = entryOf(d, h, code);
        const Glyph* glyph = Font_GlyphOf(const_cast<FontRec*>(font), code);
        if (!glyph || glyph->code != code || glyph->advance != e.advance || glyph->fitted ||
            !strokesMatch(d, size, e.strokes, e.left, h.baseline, glyph, &lowY, &highY, &anyY))
            return false;
    }
    return font->metrics[2] == highY - h.size1 - lowY;
}

// The cosine and sine of an angle in radians, exact at the quarter turns, so that a text turned by
// 90 degrees moves by whole units and truncation does not take one off.
void cosSin(double a, double* c, double* s)
{
    const double quarters = a / (std::numbers::pi / 2);
    const double whole = std::round(quarters);
    if (std::fabs(quarters - whole) < 1e-12 && std::fabs(whole) < 1e9) {
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        const int q = static_cast<int>(std::fmod(std::fmod(whole, 4.0) + 4.0, 4.0));
        *c = kCos[q];
        *s = kSin[q];
        return;
    }
    *c = std::cos(a);
    *s = std::sin(a);
}

// The file's bytes in one read of at most one byte past the limit: a longer file is refused
// without being read whole.
bool readFile(const char* path, std::vector<unsigned char>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->resize(kFontFileLimit + 1);
    in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    bytes->resize(static_cast<size_t>(in.gcount()));
    return !in.bad() && bytes->size() <= kFontFileLimit;
}

} // namespace

int Vtr_FontFromBytes(VtrImport* imp, const unsigned char* d, size_t size, FontRec* font, VtrFontRecord* rec)
{
    FontHeader h {};
    if (!readHeader(d, size, &h))
        return 1;
    *rec = VtrFontRecord {"ROMANSIM", font, static_cast<double>(h.cw), static_cast<double>(h.ch),
                          static_cast<double>(h.baseline)};
    imp->widthFactor = static_cast<double>(h.size1) / (2.0 * h.cw);
    if (!font || (font->flags & kFontLoaded))
        return 0;
    if (!Font_SetRange(font, h.first, h.last))
        return 2;
    font->metrics[0] = h.size2;
    font->metrics[1] = h.size1;
    font->metrics[2] = 0;
    font->flags = 5 & ~kFontLoaded;
    if (!readGlyphs(d, size, h, font))
        return 1;
    font->flags = static_cast<uint8_t>((font->flags | kFontLoaded) & ~0x80);
    return 0;
}

int Vtr_LoadStrokeFont(VtrImport* imp, const char* fontName)
{
    char path[kPathMax];
    std::vector<unsigned char> bytes;
    if (!Efn_FindFile(kFontFile, path, sizeof path) || !readFile(path, &bytes))
        return 1;
    FontRec* font = Font_FindByName(imp->w, fontName);
    const bool made = !font;
    // The glyphs an earlier import built from the same file, kept across the design's clear.
    if (made && (font = LibFont_TakeKept(imp->w, fontName)) && !builtFrom(font, fontName, bytes.data(), bytes.size())) {
        Font_Free(Font_Unregister(imp->w, font));
        font = nullptr;
    }
    if (made && !font && !(font = Font_Add(imp->w, kFontFile, fontName, 32, 126))) {
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 202, Msg_GetText(kVtrModule, 215));
        return 2;
    }
    VtrFontRecord rec;
    const int result = Vtr_FontFromBytes(imp, bytes.data(), bytes.size(), font, &rec);
    if (result) {
        if (made)
            Font_Free(Font_Unregister(imp->w, font));
        else
            font->flags |= kFontNotFound;
        return result;
    }
    if (made)
        LibFont_KeepAcrossClears(imp->w, font);
    imp->fonts.insert(imp->fonts.begin(), rec);
    return 0;
}

const VtrFontRecord* Vtr_FindFont(const VtrImport* imp, const char* name)
{
    for (const VtrFontRecord& f : imp->fonts)
        if (f.name == name)
            return &f;
    return nullptr;
}

int32_t Vtr_TextWidth(const VtrImport*, const char* text, const TextStyle* style, double cw)
{
    if (cw <= 0.0)
        return 0;
    double sum = 5.0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); c && *c; ++c) {
        const Glyph* g = style->font ? Font_GlyphOf(style->font, *c) : nullptr;
        sum += (g ? g->advance : 0) + 5;
    }
    const double w = sum * style->height / (2.0 * cw);
    return static_cast<int32_t>(std::fabs(w) < kUnitsLimitD ? w : 0.0);
}

void Vtr_TextOrigin(const VtrImport* imp, const char* text, int32_t x, int32_t y, const TextStyle* style,
                    int32_t* outX, int32_t* outY)
{
    *outX = x;
    *outY = y;
    const VtrFontRecord* f = Vtr_FindFont(imp, "ROMANSIM");
    if (!f || f->cw <= 0.0 || style->xScale == 0.0)
        return;
    const double cw = f->cw, ch = f->ch;
    const double w0 = 2.0 * cw * style->xScale;
    const double width = Vtr_TextWidth(imp, text, style, cw);
    const uint16_t j = style->justification;
    double h = w0, v = cw;
    if (j & 0x4) {
        h = -width / 2;
        v = -ch / 2;
    }
    if (j & 0x1) {
        if (j & 0x8) h = 0, v = -ch;
        if (j & 0x4) h = 0, v = -ch / 2;
        if (j & 0x10) h = 0, v = 0;
    }
    if (j & 0x2) {
        if (j & 0x8) h = -width, v = -ch;
        if (j & 0x4) h = -width;
        if (j & 0x10) h = -width, v = 0;
    }
    if (j & 0x4) {
        if (j & 0x10) v = 0;
        if (j & 0x8) v = -ch;
    }
    if (style->flags & kTextMirrored)
        h = -h;
    const double s = style->height * v / w0;
    double cosA = 1.0, sinA = 0.0;
    cosSin(style->rotation * std::numbers::pi / 180.0, &cosA, &sinA);
    const double dx = std::trunc(h * cosA - s * sinA);
    const double dy = std::trunc(s * cosA + h * sinA);
    *outX = static_cast<int32_t>(std::fabs(x + dx) < kUnitsLimitD ? x + dx : x);
    *outY = static_cast<int32_t>(std::fabs(y + dy) < kUnitsLimitD ? y + dy : y);
}

void Vtr_RotatePoint(int32_t ox, int32_t oy, double a, int32_t dx, int32_t dy, int32_t* x, int32_t* y)
{
    double c = 1.0, s = 0.0;
    cosSin(a, &c, &s);
    const double rx = ox + std::trunc(dx * c - dy * s);
    const double ry = oy + std::trunc(dy * c + dx * s);
    *x = static_cast<int32_t>(std::fabs(rx) < kUnitsLimitD ? rx : ox);
    *y = static_cast<int32_t>(std::fabs(ry) < kUnitsLimitD ? ry : oy);
}

uint16_t Vtr_TextJustification(int horizontal, int vertical)
{
    static constexpr uint16_t kH[4] = {0, 0x1, 0x4, 0x2};
    static constexpr uint16_t kV[4] = {0, 0x10, 0x4, 0x8};
    return static_cast<uint16_t>((horizontal >= 1 && horizontal <= 3 ? kH[horizontal] : 0) |
                                 (vertical >= 1 && vertical <= 3 ? kV[vertical] : 0));
}

void Vtr_UprightLabel(double x, VtrLabel* label)
{
    const auto normal = [](double a) {
        a = std::isfinite(a) ? std::fmod(a, 360.0) : 0.0;
        return a < 0.0 ? a + 360.0 : a;
    };
    const double c = normal(label->rotation + x);
    double result = c;
    bool flip = false;
    if (label->rightReading == 2) {
        result = c <= 45 ? 0 : c < 135 ? 90 : c <= 225 ? 0 : c < 315 ? 90 : 0;
        flip = c >= 135 && c < 315;
    } else if (label->rightReading == 3) {
        flip = c > 135 && c < 315;
        result = flip ? c + 180 : c;
    } else {
        return;
    }
    label->rotation = normal(result - x);
    if (flip) {
        label->horizontal = 4 - label->horizontal;
        label->vertical = 4 - label->vertical;
    }
}

int Vtr_TextAttr(VtrImport* imp, DrawAttr* out, int32_t width, int32_t fileLayer, int given, int32_t aperture,
                 int border)
{
    Layer* layer = Vtr_DesignLayer(imp, fileLayer);
    if (border)
        if (Layer* outline = Layer_FindType6(Layer_CurrentList(imp->w)))
            layer = outline;
    if (given && aperture != -1)
        *out = DrawAttr {layer, aperture, 129, width};
    else
        *out = DrawAttr {layer, Vtr_RoundAperture(imp, width), 0, -1};
    if (layer)
        return 0;
    Ui_WarningBox(imp->w, "Illegal LyrId", "Yikes");
    return 1;
}
