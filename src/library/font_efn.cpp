// The stroke-font text file: reader, writer and the folders it is looked for in.
#include "library/font_efn.h"
#include "library/font_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "model/font_rec.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"

namespace {

// A leading decimal number after the optional prefix letter, as "%d" reads it (white space
// before the number skipped, anything after it ignored); false when there is none or it leaves
// 32 bits.
bool leadingNumber(std::string_view line, char prefix, int64_t* value)
{
    size_t i = 0;
    if (prefix) {
        if (line.empty() || line[0] != prefix)
            return false;
        i = 1;
    }
    // Only a number without a prefix may have white space before it: "  40" reads as 40, but "X 5"
    // fails.
    while (!prefix && i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    if (i >= line.size() || line[i] < '0' || line[i] > '9')
        return false;
    int64_t v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        v = v * 10 + (line[i] - '0');
        // Stopping above 2^32 keeps a long run of digits from overflowing v, yet lets 2147483648
        // through, which is in range once negated.
        if (v > INT64_C(1) << 32)
            return false;
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = v;
    return true;
}

// A number of one to nine digits, with or without a minus sign, at `at`; `at` then stands after
// it. False for anything else (no digit, a plus sign, ten digits or more).
bool shortNumber(std::string_view line, size_t& at, int64_t& value)
{
    const bool negative = at < line.size() && line[at] == '-';
    const size_t start = at + (negative ? 1 : 0);
    size_t i = start;
    int64_t v = 0;
    for (; i < line.size() && i - start < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
        v = v * 10 + (line[i] - '0');
    // No digit at all, or a tenth digit, is refused. Nine digits always fit 32 bits, so no range
    // check is needed, and a refusal leaves `at` and `value` as they were.
    if (i == start || (i < line.size() && line[i] >= '0' && line[i] <= '9'))
        return false;
    value = negative ? -v : v;
    at = i;
    return true;
}

// "X<x>Y<y>": the two numbers; false when the line does not match. Between the X and the Y only
// digits and signs may stand (the first number is read up to its first sign after a digit).
bool pointLine(std::string_view line, int64_t* x, int64_t* y)
{
    // The font files' own form, "X12Y-3", read in one pass (every start reads the default font's
    // eight hundred points); every other form is read below.
    size_t next = 1;
    // For "X12Y-3" the first call reads 12 and leaves next on the Y at index 3; the second starts
    // at index 4 and reads -3. The results are stored only when both halves match.
    int64_t fastX = 0, fastY = 0;
    if (!line.empty() && line[0] == 'X' && shortNumber(line, next, fastX) && next < line.size() &&
        line[next] == 'Y' && shortNumber(line, ++next, fastY)) {
        *x = fastX;
        *y = fastY;
        return true;
    }
    if (!leadingNumber(line, 'X', x))
        return false;
    // Passes over the digits and signs that are left before the Y: "X12-4Y7" gives 12 and 7, and
    // the -4 is dropped.
    size_t at = 1;
    while (at < line.size() && ((line[at] >= '0' && line[at] <= '9') || line[at] == '+' || line[at] == '-'))
        ++at;
    return at < line.size() && line[at] == 'Y' && leadingNumber(line.substr(at), 'Y', y);
}

// The state shared by all steps of reading one font. minY and maxY start crossed, so maxY < minY
// means that no point has been read.
struct Parse {
    FontLineReader lines;
    FontRec* font;
    EfnError* error;
    int64_t minY = INT64_MAX;
    int64_t maxY = INT64_MIN;

    // Returns false so that a caller can record the error and leave in one statement. The line
    // number is the line reader's current one, so call it before another line is read.
    bool fail(int message, int32_t code = 0)
    {
        *error = EfnError{message, lines.number(), code};
        return false;
    }
};

// A header field: its number, or the glyph before's when the line does not match (the first
// glyph has no glyph before: the file is refused).
bool headerField(Parse* p, std::string_view line, char prefix, int64_t* field, bool first)
{
    // On a mismatch in a later glyph *field is simply not written, and so keeps the value of the
    // glyph before.
    int64_t v = 0;
    if (leadingNumber(line, prefix, &v))
        *field = v;
    else if (first)
        return p->fail(kEfnMsgBadLine);
    return true;
}

// Stores a point relative to the glyph's origin and the baseline: after "F10" the line "X12Y58"
// becomes (2, 3). The stroke is created here and not at the "L" line, so an "L" without points
// adds nothing, and a first point without an "L" still gets a stroke.
bool addPoint(Parse* p, Glyph* glyph, FontStroke** stroke, bool* startStroke, int64_t origin, std::string_view line)
{
    int64_t x = 0, y = 0;
    if (!pointLine(line, &x, &y))
        return p->fail(kEfnMsgBadLine);
    // The values are 64 bits wide, so these differences of 32-bit numbers cannot overflow; the
    // range is tested before they are narrowed for Vtx_Append.
    x -= origin;
    y -= kEfnBaseline;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return p->fail(kEfnMsgBadLine);
    if (!*stroke || *startStroke) {
        *stroke = Font_GlyphAddStroke(glyph, Node_NewList(), kStrokeLine);
        if (!*stroke)
            return p->fail(kEfnMsgNoMemory);
        *startStroke = false;
    }
    Vtx_Append((*stroke)->vertices, static_cast<int32_t>(x), static_cast<int32_t>(y), 0);
    p->minY = y < p->minY ? y : p->minY;
    p->maxY = y > p->maxY ? y : p->maxY;
    return true;
}

// The body after the three header lines. A file that ends at the first body line ends the glyph
// as an "E" line would; one that ends later is refused.
bool readBody(Parse* p, Glyph* glyph, int64_t origin, bool* atEnd)
{
    FontStroke* stroke = nullptr;
    bool startStroke = false;
    std::string_view line;
    for (bool firstLine = true;; firstLine = false) {
        if (!p->lines.next(&line)) {
            *atEnd = true;
            // firstLine holds for the first read only, and a blank or ignored line uses it up too:
            // a file that ends after such a line is refused.
            return firstLine || p->fail(kEfnMsgEndsInGlyph);
        }
        if (line.empty())
            continue;
        if (line[0] == 'E')
            return true;
        if (line[0] == 'L')
            startStroke = true; // several in a row start one stroke, none without a point after them
        else if (line[0] == 'X' && !addPoint(p, glyph, &stroke, &startStroke, origin, line))
            return false;
    }
}

// One Header lives through the whole file, which is how a later glyph inherits a number that its
// own header line does not give.
struct Header {
    int64_t code = 0;
    int64_t origin = 0;
    int64_t advance = 0;
};

// One glyph block; *atEnd when the file ended in it (complete).
bool readGlyph(Parse* p, std::string_view codeLine, Header* h, bool first, bool* atEnd)
{
    if (!headerField(p, codeLine, 0, &h->code, first))
        return false;
    // Keeps the code inside the range that readFont set up with Font_SetRange before any glyph is
    // made.
    if (h->code < kEfnFirstCode || h->code > kEfnLastCode)
        return p->fail(kEfnMsgBadCode, static_cast<int32_t>(h->code));
    std::string_view line;
    bool more = p->lines.next(&line);
    if (more && !headerField(p, line, 'F', &h->origin, first))
        return false;
    more = more && p->lines.next(&line);
    if (more && !headerField(p, line, 'W', &h->advance, first))
        return false;
    // Also reached when the file ended after the code or "F" line. The glyph then has no strokes
    // and takes the advance still held in h, which is 0 for the first glyph.
    Glyph* glyph = Font_InitGlyph(p->font, static_cast<int32_t>(h->code), static_cast<int32_t>(h->advance));
    if (!glyph)
        return p->fail(kEfnMsgNoMemory);
    if (!more) {
        *atEnd = true;
        return true;
    }
    return readBody(p, glyph, h->origin, atEnd);
}

bool readFont(Parse* p)
{
    std::string_view line;
    int64_t n = 0;
    // The first read drops the text line, the second fetches the height. The lowest N accepted is
    // -1, which gives an ascent of 1.
    if (!p->lines.next(&line) || !p->lines.next(&line) || !leadingNumber(line, 0, &n) || n + 2 <= 0 ||
        n + 2 > INT32_MAX)
        return p->fail(kEfnMsgNoHeight);
    if (!Font_SetRange(p->font, kEfnFirstCode, kEfnLastCode))
        return p->fail(kEfnMsgNoMemory);
    p->font->metrics[0] = kEfnFirstCode;
    p->font->metrics[1] = static_cast<int32_t>(n + 2);
    Header h;
    bool atEnd = false;
    for (bool first = true; !atEnd && p->lines.next(&line); first = false)
        if (!readGlyph(p, line, &h, first, &atEnd))
            return false;
    // With N = 40 the ascent is 42; points from y 45 to y 107 in the file span 62, so the descent
    // is 20. Without any point the extent equals the ascent and the descent is 0.
    int64_t extent = p->maxY >= p->minY ? p->maxY - p->minY : p->font->metrics[1];
    int64_t descent = extent - p->font->metrics[1];
    p->font->metrics[2] = static_cast<int32_t>(descent < INT32_MIN ? INT32_MIN : descent);
    return true;
}

// The format must use 64-bit conversions (PRId64), because both numbers are passed as int64_t. A
// format with one conversion leaves b unused.
bool putLine(std::string* out, const char* format, int64_t a, int64_t b = 0)
{
    char line[96];
    int n = std::snprintf(line, sizeof line, format, a, b);
    out->append(line, static_cast<size_t>(n));
    out->push_back('\n');
    return true;
}

bool writeGlyph(std::string* out, const Glyph* g, EfnError* error)
{
    for (const FontStroke* s = g->strokes; s; s = s->next)
        if (s->flags != kStrokeLine) {
            *error = EfnError{kEfnMsgNotWritable, 0, g->code};
            return false;
        }
    // The quoted character does not affect reading: leadingNumber stops after the digits, so "65
    // 'A'" reads back as 65. Efn_Write has already limited the code to 32 to 126.
    char codeLine[16];
    std::snprintf(codeLine, sizeof codeLine, "%d '%c'", g->code, static_cast<char>(g->code));
    *out += codeLine;
    *out += "\nF0\n";
    putLine(out, "W%" PRId64, g->advance);
    for (const FontStroke* s = g->strokes; s; s = s->next) {
        *out += "L\n";
        for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v)) {
            // Puts back the baseline that addPoint took off. Adding 55 can only pass the upper
            // 32-bit limit, so that is the only one tested.
            int64_t y = int64_t {v->y} + kEfnBaseline;
            if (y > INT32_MAX) {
                *error = EfnError{kEfnMsgNotWritable, 0, g->code};
                return false;
            }
            putLine(out, "X%" PRId64 "Y%" PRId64, v->x, y);
        }
    }
    *out += "E\n";
    return true;
}

// Whether a glyph was given anything: glyphs never set up read as advance 0 without strokes.
bool hasContent(const Glyph* g) { return g && (g->advance != 0 || g->strokes); }

} // namespace

int Efn_Parse(const char* data, size_t size, FontRec* out, EfnError* error)
{
    EfnError ignored;
    // The parsing steps write through this pointer without testing it, so a null from the caller
    // is replaced by a local record.
    EfnError* e = error ? error : &ignored;
    *e = EfnError{};
    if (!out)
        return 0;
    // Null data is read as an empty file, which fails with kEfnMsgNoHeight.
    Parse p{FontLineReader(data ? data : "", data ? size : 0, kEfnLineLimit), out, e};
    if (!readFont(&p)) {
        Font_Unload(out);
        return 0;
    }
    Efn_FinishRead(out);
    return 1;
}

// Call it only once the last glyph is in, since it measures the font's glyphs. The flags are
// assigned, not merged, so earlier ones are lost.
void Efn_FinishRead(FontRec* font)
{
    font->flags = static_cast<uint8_t>(kFontUsual | kFontLoaded);
    Font_ComputeMaxAdvance(font);
    Font_MeasureCapHeight(font);
}

// Gives the names as the search finds them, without the folder, and leaves out directories. A
// null, empty or absent folder gives an empty list.
std::vector<std::string> Efn_ListFolder(const char* folder, const char* pattern)
{
    std::vector<std::string> names;
    char bare[kPathMax];
    Str_CopyN(bare, folder ? folder : "", kPathMax);
    Path_StripSlash(bare);
    if (!bare[0] || !Path_DirExists(bare))
        return names;
    char path[kPathMax];
    Path_Join(folder, pattern, path, sizeof path);
    PathSearch search;
    PathFindData found;
    for (int r = Path_FindFirstSimple(&search, path, &found); r == 0; r = Path_FindNextSimple(&search, &found))
        if (!(found.attributes & kPathAttrDirectory))
            names.push_back(found.name);
    return names;
}

int Efn_Write(const FontRec* font, std::string* out, EfnError* error)
{
    EfnError ignored;
    EfnError* e = error ? error : &ignored;
    *e = EfnError{};
    if (!font || !out)
        return 0;
    // The text grows in a local string and is moved to out at the end, so a glyph refused halfway
    // leaves out unchanged.
    std::string text = font->name;
    text += '\n';
    putLine(&text, "%" PRId64, int64_t {font->metrics[1]} - 2);
    FontRec* f = const_cast<FontRec*>(font);
    // A font without pages skips the loop: the name and height lines alone are then a successful
    // result.
    for (int32_t code = font->firstChar; font->pages && code <= font->lastChar; ++code) {
        const Glyph* g = Font_GlyphOf(f, code);
        if (!hasContent(g))
            continue;
        if (code < kEfnFirstCode || code > kEfnLastCode) {
            *e = EfnError{kEfnMsgNotWritable, 0, code};
            return 0;
        }
        if (!writeGlyph(&text, g, e))
            return 0;
    }
    *out = std::move(text);
    return 1;
}

static bool openable(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// The buffer is filled with each candidate before it is tried, so its content means something only
// when 1 is returned.
int Efn_FindInFolder(const char* folder, const char* name, char* path, size_t size)
{
    if (!folder || !folder[0])
        return 0;
    Path_Join(folder, name, path, size);
    if (openable(path))
        return 1;
    // The second try uses the name itself as a search pattern. A name with pattern characters
    // stops here, since "a*.efn" could otherwise find an unrelated file.
    if (std::strpbrk(name, "*?[]\\"))
        return 0;
    PathSearch search;
    PathFindData found;
    for (int r = Path_FindFirstSimple(&search, path, &found); r == 0; r = Path_FindNextSimple(&search, &found)) {
        if (found.attributes & kPathAttrDirectory)
            continue;
        Path_Join(folder, found.name, path, size);
        if (openable(path))
            return 1;
    }
    return 0;
}

int Efn_FindFile(const char* fileName, char* path, size_t size)
{
    char name[kPathMax];
    Path_GetFileName(fileName ? fileName : "", name, sizeof name);
    if (!name[0] || !path || size == 0)
        return 0;
    // The folder counts before the case: a file in the program folder that differs only in case
    // wins over an exact match in the start folder.
    for (const char* folder : {Pref_ProgramDir(), Pref_StartDir(), Pref_BaseDir()})
        if (Efn_FindInFolder(folder, name, path, size))
            return 1;
    return 0;
}

void Efn_ReportError(const EfnError& error, const char* fileName)
{
    const char* file = fileName ? fileName : "";
    // The arguments differ in number and order by message and must match its catalogue text: a bad
    // code takes file, code and line, while the default passes file and line.
    switch (error.message) {
    case kEfnMsgBadCode:
        Msg_ReportMessage(kSevError, kEfnMsgModule, error.message, file, static_cast<int>(error.code),
                          static_cast<int>(error.line));
        break;
    case kEfnMsgNotWritable:
        Msg_ReportMessage(kSevError, kEfnMsgModule, error.message, file, static_cast<int>(error.code));
        break;
    case kEfnMsgNoMemory:
    case kEfnMsgTooLarge:
        Msg_ReportMessage(kSevError, kEfnMsgModule, error.message, file);
        break;
    case 0:
        break;
    default:
        Msg_ReportMessage(kSevError, kEfnMsgModule, error.message, file, static_cast<int>(error.line));
        break;
    }
}

int Efn_Load(Workspace*, FontRec* font)
{
    if (!font)
        return 0;
    char path[kPathMax];
    if (!Efn_FindFile(font->fileName, path, sizeof path)) {
        font->flags |= kFontNotFound;
        return 0;
    }
    // The loaded flag is dropped before reading begins, so any failure below leaves the font
    // marked as found but not loaded.
    font->flags = static_cast<uint8_t>((font->flags & ~(kFontLoaded | kFontNotFound)) | kFontFileFound);
    std::string data;
    EfnError error;
    if (!Os_ReadFile(path, data) || data.size() > kEfnMaxFileSize) {
        Efn_ReportError(EfnError{kEfnMsgTooLarge, 0, 0}, font->fileName);
        return 0;
    }
    // Efn_Parse needs a zeroed record without glyphs. Parsing into a scratch one means that the
    // font's own glyphs are replaced only after the whole file has been read.
    FontRec scratch;
    std::memset(&scratch, 0, sizeof scratch);
    if (!Efn_Parse(data.data(), data.size(), &scratch, &error)) {
        Efn_ReportError(error, font->fileName);
        return 0;
    }
    Font_TakeGlyphs(font, &scratch);
    // Of the font's old flags only kFontInUse survives; the others come from the scratch record,
    // as Efn_FinishRead set them.
    font->flags = static_cast<uint8_t>((font->flags & kFontInUse) | scratch.flags);
    return 1;
}
