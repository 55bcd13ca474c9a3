// The stroke fonts that Board Station texts name, read from their text files into the design's
// fonts; the fonts read so are remembered, since their texts' height and position are adjusted.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "model/font_rec.h"
#include "model/list.h"
#include "model/vertex.h"
#include "translators/mentor/mentor_import.h"

namespace {

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The parse state carried from one font line to the next: a "C" line sets the glyph, an "I" line
// opens a stroke, and "T" lines extend it until the next "I", "C" or end of file closes it.
struct FontState {
    MentorFontLoad* load;
    Glyph* glyph = nullptr;
    SList* stroke = nullptr;
};

// Hands the open stroke to the current glyph; 0 also when no stroke is open, 1 when there is no
// glyph or the glyph does not take it.
int endStroke(FontState* s)
{
    if (!s->stroke)
        return 0;
    SList* v = s->stroke;
    // Cleared before the hand-over, so that a caller's cleanup after a failure cannot free the
    // same list again.
    s->stroke = nullptr;
    if (!s->glyph || !Font_GlyphAddStroke(s->glyph, v, kStrokeLine)) {
        if (!s->glyph)
            Vtx_FreeList(v, 1);
        return 1;
    }
    return 0;
}

// Uses the "H" and "B" values read so far, so those lines must precede the points they apply to.
// With h 50 and b 10, the point 40 30 gives s 0.5, x = trunc(40 * 0.25 + 2.5) = 12 and y = 20.
bool pointOf(const MentorFontLoad* load, const char* a, const char* b, int32_t* x, int32_t* y)
{
    char* end = nullptr;
    const double fx = a ? std::strtod(a, &end) : 0;
    if (!a || end == a)
        return false;
    // strtod also accepts "inf" and "nan"; a NaN would slip through the range test below and make
    // the integer casts undefined.
    const double fy = b ? std::strtod(b, &end) : 0;
    if (!b || end == b || !std::isfinite(fx) || !std::isfinite(fy))
        return false;
    const double s = load->h / 100.0;
    const double vx = std::trunc(fx * s * s + load->b * s / 2);
    const double vy = fy - load->b;
    if (std::fabs(vx) > 1e9 || std::fabs(vy) > 1e9)
        return false;
    *x = static_cast<int32_t>(vx);
    *y = static_cast<int32_t>(vy);
    return true;
}

// Carries out one line by the first letter of its first word; 0 when accepted or blank, 1 when
// wrong. strtok cuts the line in place, so callers pass a copy.
int fontLine(FontState* s, char* line)
{
    char* words[4] = {nullptr, nullptr, nullptr, nullptr};
    int n = 0;
    for (char* t = std::strtok(line, " \t"); t && n < 4; t = std::strtok(nullptr, " \t"))
        words[n++] = t;
    if (n == 0)
        return 0;
    MentorFontLoad* load = s->load;
    int32_t x = 0, y = 0;
    switch (words[0][0]) {
    case '#': return 0;
    case 'B': load->b = words[1] ? std::atoi(words[1]) : 0; return 0;
    case 'H': load->h = words[1] ? std::atoi(words[1]) : 0; return 0;
    case 'C':
        // The open stroke still belongs to the previous glyph, so it is closed before the glyph
        // changes.
        if (endStroke(s) || !words[1])
            return 1;
        s->glyph = Font_InitGlyph(load->font, std::atoi(words[1]), load->h);
        return s->glyph ? 0 : 1;
    case 'I':
        if (endStroke(s) || !pointOf(load, words[1], words[2], &x, &y))
            return 1;
        Font_ComputeMaxAdvance(load->font);
        s->stroke = Node_NewList();
        Vtx_Append(s->stroke, x, y, 0);
        return 0;
    case 'T':
        if (!s->stroke || !pointOf(load, words[1], words[2], &x, &y))
            return 1;
        Vtx_Append(s->stroke, x, y, 0);
        return 0;
    default: return 1;
    }
}

} // namespace

// Runs a single line with the state held by the caller: a negative *code means no glyph yet.
int Mentor_FontLine(MentorImport*, const char* line, MentorFontLoad* load, SList** stroke, int32_t* code)
{
    FontState s {load};
    s.stroke = *stroke;
    s.glyph = *code >= 0 ? Font_GlyphOf(load->font, *code) : nullptr;
    std::string copy = line;
    // The stroke goes back even after a failure, because the line may have handed over or freed
    // the list the caller still points to.
    const int result = fontLine(&s, copy.data());
    *stroke = s.stroke;
    if (s.glyph)
        *code = s.glyph->code;
    return result;
}

// The first regular file wins, and in each folder the bare name comes before the name with ".efn".
// A name containing a slash is tried as it stands, without the folders. Empty when nothing is
// found.
std::string Mentor_FontPath(MentorImport* m, const char* name)
{
    std::string base = name ? name : "";
    if (base.empty())
        return "";
    const bool hasFolder = base.find('/') != std::string::npos;
    std::vector<std::string> folders;
    folders.push_back("./");
    if (const char* home = std::getenv("MGC_HOME")) {
        folders.push_back(std::string(home) + "/pkgs/pcb_base/fonts/");
        folders.push_back(std::string(home) + "/pkgs/pcb_base/fonts/unsupported/");
    }
    // Joined to the name without a separator, so m->folder has to end in a slash.
    folders.push_back(m->folder);
    std::string program = Pref_ProgramDir() ? Pref_ProgramDir() : "";
    if (!program.empty() && program.back() != '/')
        program += '/';
    folders.push_back(program);
    for (const std::string& folder : folders) {
        const std::string path = hasFolder ? base : folder + base;
        if (isFile(path))
            return path;
        if (isFile(path + ".efn"))
            return path + ".efn";
    }
    return "";
}

// The result points into m->fonts and is good only while that entry stays in place.
const MentorFontLoad* Mentor_IsMentorFont(const MentorImport* m, const char* name)
{
    for (const MentorFontLoad& f : m->fonts)
        if (name && Str_CompareNoCase(f.name.c_str(), name) == 0)
            return &f;
    return nullptr;
}

int Mentor_LoadFont(MentorImport* m, const char* name)
{
    const std::string path = Mentor_FontPath(m, name);
    if (path.empty())
        return 1;
    // A font the design already has under this name is reused and receives the glyphs read here.
    FontRec* font = Font_FindByName(m->w, name);
    if (!font) {
        font = Font_Add(m->w, (std::string(name) + ".efn").c_str(), name, 32, 127);
        if (!font) {
            Mentor_OutOfMemory(m);
            return 1;
        }
        font->metrics[0] = 32;
        font->metrics[1] = 67;
        font->metrics[2] = 33;
        font->capGap = 5;
    }
    const std::string saved = m->currentPath;
    FILE* f = Mentor_OpenFile(m, path, "Font");
    if (!f)
        return 1;
    MentorFontLoad load;
    load.font = font;
    load.name = std::string(name).substr(0, 79);
    // The state points at the local load, so the last "B" and "H" values are the ones remembered
    // with the font.
    FontState s {&load};
    Mentor_MeterBeginFile(m, f, Msg_GetText(kMentorModule, 96));
    CadxLines lines(kMentorLineLength);
    lines.attach(f, path.c_str());
    char line[kMentorLineLength + 1];
    long n = 0;
    bool failed = false;
    BsReader at; // only its line number, for the message
    int len;
    while (!m->error && (len = Mentor_ReadLine(&lines, line, sizeof line)) >= 0) {
        ++n;
        at.line = at.tokenLine = lines.line();
        if (!Mentor_MeterStep(m, n, load.name.c_str())) {
            m->error = m->cancelled = true;
            break;
        }
        if (len == 0)
            continue;
        // The copy is cut up by the parser; the whole line stays for the error message.
        std::string text = line;
        if (fontLine(&s, text.data())) {
            Str_CopyN(at.text, line, sizeof at.text);
            Mentor_SetError(m, &at, 23);
            failed = true;
            break;
        }
    }
    // No "C" or "I" line follows the last stroke, so it is closed here.
    if (!failed && !m->error && endStroke(&s))
        failed = true;
    if (s.stroke)
        Vtx_FreeList(s.stroke, 1);
    std::fclose(f);
    Mentor_MeterEnd(m);
    m->currentPath = saved;
    if (failed || m->error)
        return 1;
    // Reached only after a complete read: a failed or cancelled font is neither marked loaded nor
    // remembered.
    font->flags = static_cast<uint8_t>(font->flags | kFontLoaded);
    Font_ComputeMaxAdvance(font);
    m->fonts.insert(m->fonts.begin(), load);
    if (Str_CompareNoCase(name, "std") != 0)
        Mentor_Nop(font);
    return 0;
}
