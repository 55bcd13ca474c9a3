/*
 * Reads a DXF text into a DxfReader: lines are paired into groups of a code and a value, groups
 * into sections, and sections into tables, blocks, entities and multiline styles. Dxf_ReadFile and
 * Dxf_ReadStream share readOpen, which runs the file loop in readSections; that hands each section
 * to its own reader. The readers share the one current group in DxfInput, which the next read
 * overwrites, so a text needed later is copied first. They stop on the code-0 group that ends
 * their part and leave it current for their caller to judge. A negative code means the end of
 * input, a cancel or an unreadable code line, and makes the nested loops run out.
 */
#include "translators/dxf/dxf_read.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "model/workspace.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_entities.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsgDxfImport = 373;

bool inRange(int c, int lo, int hi) { return c >= lo && c <= hi; }

// With isRealCode this decides how convertValue parses a value: 62 is an integer, 40 a real, while
// a code in neither set, such as 2, keeps only its text and has ival and rval at 0.
bool isIntegerCode(int c)
{
    return inRange(c, 60, 79) || inRange(c, 90, 99) || inRange(c, 170, 178) || inRange(c, 270, 275) ||
           inRange(c, 280, 289) || inRange(c, 1060, 1071);
}

bool isRealCode(int c) { return inRange(c, 10, 59) || inRange(c, 140, 147) || inRange(c, 210, 239) || inRange(c, 1010, 1059); }

// Whole-value parses: a value with trailing rubbish is no number.
bool parseInt(const std::string& s, int* v)
{
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    // strtol skips leading blanks, so a padded code such as "  0" reads as 0; no digits at all
    // leaves end at the start.
    if (end == s.c_str())
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything left after the blanks refuses the value, so "12x" is no number and *v stays as it
    // was. The range test matters where long is wider than int.
    if (*end || n < INT32_MIN || n > INT32_MAX)
        return false;
    *v = static_cast<int>(n);
    return true;
}

// Reals beyond this are lost (read as 0): up to it the sums and products of the extents and
// placements stay finite. Far beyond any drawing; what lies beyond the design's range at the
// scale of the import is the conversion's to say.
constexpr double kRealLimit = 1e100;

// Two kinds of failure are kept apart because convertValue reports them with different reasons;
// the output value is written only for Read.
enum class RealText { NotANumber, Read, BeyondRange };

// A real's whole text: decimal digits, a point, signs and an exponent (no "inf", "nan" or hex).
RealText parseReal(const std::string& s, double* v)
{
    // One pass of the C library's span (a NUL, which the set lacks, ends it short as well).
    if (std::strspn(s.c_str(), "0123456789+-.eE \t") != s.size())
        return RealText::NotANumber;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str())
        return RealText::NotANumber;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return RealText::NotANumber;
    // The comparison is negated so that a NaN would fail it too. 1e100 itself still passes, 1e101
    // does not.
    if (!(std::fabs(d) <= kRealLimit)) // an exponent too large for a double reads as infinite
        return RealText::BeyondRange;
    *v = d;
    return RealText::Read;
}

std::string fileOf(const DxfInput* in) { return Dxf_FileName(in->reader); }

// The text also goes to stderr, so a trace remains after the box is closed.
void warnBox(DxfInput* in, const char* text, int titleNumber)
{
    std::fprintf(stderr, "[DXF] %s\n", text);
    Ui_WarningBox(in->reader->workspace, text, Msg_GetText(kMsgDxfImport, titleNumber));
}

// A non-default extrusion that the arbitrary-axis rule below does not cover (a plane tilted
// against the drawing's): asked once per import.
void checkExtrusion(DxfInput* in)
{
    DxfGroup& g = in->group;
    const double v = g.rval;
    // Each component is judged alone as its group arrives: 210 and 220 must be 0, 230 must be 1 or
    // -1, so a mirrored normal (0, 0, -1) passes. For (0, 0.6, 0.8) the 0.6 in group 220 already
    // raises the question.
    const bool ok = g.code == 230 ? (std::fabs(std::fabs(v) - 1.0) < 1e-14) : std::fabs(v) < 1e-14;
    if (ok || in->worldPoints || g.extrusionAnswer || in->warnings->extrusionAsked)
        return;
    // The flag lives in the warnings, not in the group, so reads that are given the same
    // DxfWarnings ask only once between them.
    in->warnings->extrusionAsked = 1;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 20), fileOf(in).c_str(), g.line, g.text.c_str(), Msg_GetText(kMsgDxfImport, 18));
    std::fprintf(stderr, "[DXF] %s\n", text);
    // 1 means go on, 2 means give up; readOpen returns no reader for a 2.
    g.extrusionAnswer = Ui_AskOkCancel(in->reader->workspace, text, Msg_GetText(kMsgDxfImport, 3)) == kUiOk ? 1 : 2;
}

// Names of groups 6, 7 and 8 are upper-cased up to their first character outside letters,
// digits, "$", "-" and "_"; a name with such a character is reported once per kind.
void checkName(DxfInput* in, int* warned, int reason)
{
    // Works on the group's own text, so the lookup that follows in convertValue sees the changed
    // name. "Top Layer" becomes "TOP Layer": the blank stops the loop and the rest keeps its case.
    std::string& s = in->group.text;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        // The cast is needed because isalnum and toupper are undefined for negative values, which
        // a plain char above 127 may have.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!(std::isalnum(c) || c == '$' || c == '-' || c == '_'))
            break;
        s[i] = static_cast<char>(std::toupper(c));
    }
    if (i < s.size() && !*warned) {
        *warned = 1;
        Dxf_ReportLine(in, reason);
    }
}

// Gives the group its typed value, once per group read. A value that cannot be used becomes 0 and
// is reported, and reading goes on; a coordinate beyond the limit keeps its value, but the entity
// is marked as refused.
void convertValue(DxfInput* in)
{
    DxfGroup& g = in->group;
    if (isIntegerCode(g.code)) {
        if (!parseInt(g.text, &g.ival)) {
            g.ival = 0;
            Dxf_ReportLoss(in, 7);
        }
    } else if (isRealCode(g.code)) {
        const RealText read = parseReal(g.text, &g.rval);
        if (read != RealText::Read) {
            g.rval = 0.0;
            Dxf_ReportLoss(in, read == RealText::NotANumber ? 8 : 24);
        }
        if ((inRange(g.code, 10, 18) || inRange(g.code, 20, 28)) && std::fabs(g.rval) > kDxfCoordinateLimit)
            Dxf_RefuseEntity(in, 34);
        if (g.code == 210 || g.code == 220 || g.code == 230)
            checkExtrusion(in);
    } else if (g.code == 6) {
        // The name check has to come before the lookup, since it upper-cases the text that is
        // looked up. The same order holds for styles and layers below.
        checkName(in, &in->warnings->badLtypeName, 4);
        g.linetype = Dxf_FindLtype(in->reader, g.text);
    } else if (g.code == 7) {
        checkName(in, &in->warnings->badStyleName, 5);
        g.style = Dxf_FindStyle(in->reader, g.text);
    } else if (g.code == 8) {
        checkName(in, &in->warnings->badLayerName, 6);
        g.layer = Dxf_FindOrAddLayer(in->reader, g.text);
    }
}

// An exact, case-sensitive match, used only for recognising a file; the real read also accepts
// sections of other names and passes over them.
bool isSectionName(const std::string& s)
{
    static constexpr const char* kNames[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
    for (const char* n : kNames)
        if (s == n)
            return true;
    return false;
}

} // namespace

namespace {

// The reason is itself a number in the message catalogue, set into the frame of message 2. The
// line named is the last one read, which for a complete group is its value line.
std::string lineText(DxfInput* in, int reasonNumber)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 2), fileOf(in).c_str(), in->group.line, Msg_GetText(kMsgDxfImport, reasonNumber),
                      in->group.text.c_str());
    return text;
}

// What the drawing lost while a macro played and nobody saw the skipped-objects report.
void reportSkipped(DxfInput* in)
{
    const Workspace* w = in->reader->workspace;
    if (!w || w->interactive != 0)
        return;
    // One message for each skipped kind, with its first line and its count, instead of one for
    // each object.
    for (const DxfReader::Skipped& k : in->reader->skipped) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 31), fileOf(in).c_str(), k.firstLine, k.name.c_str(),
                          k.count);
        Dxf_ReportLoss(in->reader->workspace, text);
    }
    // A warning, not a loss: such entities draw nothing (CAD plots write zero-length LINEs by the
    // thousand where an outline repeats a point).
    if (const DxfReader::Skipped& n = in->reader->noGeometry; n.count > 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 42), fileOf(in).c_str(), n.firstLine, n.count);
        warnBox(in, text, 3);
    }
}

// A NUL byte ends the line's text, as it ends a C string; a line beyond the limit loses its
// rest. Either is said, once per import.
void checkLine(DxfInput* in, std::string* line)
{
    char text[kMsgBufferSize];
    const size_t nul = in->lines.firstNul();
    if (nul != std::string::npos) {
        // The cut is made on every such line; only the message is limited to the first.
        line->resize(nul);
        if (!in->warnings->nulSaid) {
            in->warnings->nulSaid = 1;
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 39), fileOf(in).c_str(), in->group.line);
            Dxf_ReportLoss(in->reader->workspace, text);
        }
    }
    if (in->lines.longLine() && !in->warnings->longLineSaid) {
        in->warnings->longLineSaid = 1;
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 40), fileOf(in).c_str(), in->group.line, static_cast<int>(kDxfLineLimit));
        Dxf_ReportLoss(in->reader->workspace, text);
    }
}

} // namespace

void Dxf_ReportLine(DxfInput* in, int reasonNumber) { warnBox(in, lineText(in, reasonNumber).c_str(), 3); }

void Dxf_RefuseEntity(DxfInput* in, int reasonNumber)
{
    // refusedLine doubles as the flag: while it is not zero the first refusal stands, so a later
    // bad coordinate does not replace the line and reason already noted.
    if (in->refusedLine)
        return;
    in->refusedLine = in->group.line;
    in->refusedReason = reasonNumber;
}

void Dxf_ReportLoss(DxfInput* in, int reasonNumber) { Dxf_ReportLoss(in->reader->workspace, lineText(in, reasonNumber).c_str()); }

// For losses, with the stop icon, where warnBox shows a plain warning. The overload above builds
// the text from the current group; callers with a text of their own come here directly.
void Dxf_ReportLoss(Workspace* w, const char* text)
{
    std::fprintf(stderr, "[DXF] %s\n", text);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgDxfImport, 3), kMbIconStop | kMbOk);
}

bool Dxf_ReadLine(DxfInput* in, std::string* line)
{
    line->clear();
    // A cancel is lasting: each further read fails at once, so the nested loops end without
    // testing for it themselves.
    if (in->group.progressCancelled)
        return false;
    // The line source is attached on the first read, or when the file has changed. This must
    // precede the byte count below, which is measured on the attached source.
    if (in->lines.file() != in->file)
        in->lines.attach(in->file, in->reader ? in->reader->path.c_str() : nullptr);
    const long long before = in->lines.bytes();
    if (!in->file || !in->lines.next())
        return false;
    *line = in->lines.text();
    ++in->group.line;
    checkLine(in, line);
    // bytes() is a running total, so the difference is what this line took from the file.
    const long long len = in->lines.bytes() - before;
    in->done += len;
    in->sinceUpdate += len;
    // The meter moves about once per percent: a file of 250000 bytes updates after each 2500 or
    // more. The minimum of 1 serves files under 100 bytes.
    const long long step = in->total / 100 > 0 ? in->total / 100 : 1;
    if (in->meter && in->sinceUpdate >= step) {
        in->sinceUpdate = 0;
        const long long pct = in->done * 100 / (in->total > 0 ? in->total : 1);
        if (!Meter_Update(nullptr, static_cast<int>(pct > 100 ? 100 : pct))) {
            in->group.progressCancelled = 1;
            return false;
        }
    }
    return true;
}

// Reads the next code and value into in->group and returns 1, or 0 when there is none. All fields
// are reset first, so nothing from the previous group shows through.
int Dxf_ReadGroup(DxfInput* in)
{
    DxfGroup& g = in->group;
    // Stays -1 until both lines have been read; a file that ends between a code and its value
    // therefore yields no half group.
    g.code = -1;
    g.ival = 0;
    g.rval = 0.0;
    g.text.clear();
    g.linetype = nullptr;
    g.layer = nullptr;
    g.style = nullptr;
    std::string codeLine;
    for (;;) {
        if (!Dxf_ReadLine(in, &codeLine))
            return 0;
        int code = 0;
        // A code line that is not a whole integer ends the read, since code and value lines can no
        // longer be told apart.
        if (!parseInt(codeLine, &code))
            return 0;
        if (!Dxf_ReadLine(in, &g.text))
            return 0;
        if (code == 999)
            continue; // a comment: its text is passed over with it
        g.code = code;
        break;
    }
    convertValue(in);
    return g.code >= 0 ? 1 : 0;
}

void Dxf_SkipToCode(DxfInput* in, int code)
{
    // The current group is tested first, so nothing is read when it already has the code. The loop
    // also ends with the input, which is why callers test the code again.
    while (in->group.code != code && Dxf_ReadGroup(in)) {
    }
}

bool Dxf_GroupIs(const DxfGroup& g, const char* keyword) { return g.code >= 0 && g.text == keyword; }

namespace {

bool readMore(DxfInput* in) { return Dxf_ReadGroup(in) != 0; }

// Reads groups up to the next code-0 group (or the end).
void toNextEntity(DxfInput* in)
{
    // Reads at least one group, so a code-0 group that is current on entry is passed over.
    while (readMore(in) && in->group.code != 0) {
    }
}

// A group 9 names a variable and the groups up to the next 9 or 0 are its values. Variables not
// named here are read and dropped.
void readHeader(DxfInput* in)
{
    DxfReader* r = in->reader;
    DxfGroup& g = in->group;
    readMore(in);
    while (g.code >= 0 && !(g.code == 0 && (g.text == "ENDSEC" || g.text == "EOF"))) {
        if (g.code != 9) {
            readMore(in);
            continue;
        }
        // A copy, because reading the values overwrites the group's text.
        const std::string var = g.text;
        // Stops on the next group 9 without passing it, so the outer loop takes it as the next
        // variable.
        while (readMore(in) && g.code != 0 && g.code != 9) {
            if (var == "$ACADVER" && g.code == 1) {
                static constexpr struct { const char* name; int version; } kVersions[] = {
                    {"AC1014", 14}, {"AC1013", 13}, {"AC1012", 12}, {"AC1009", 11}, {"AC1006", 10}};
                // A version not in the table leaves the reader's version as it was.
                for (const auto& v : kVersions)
                    if (strcasecmp(g.text.c_str(), v.name) == 0)
                        r->version = v.version;
            } else if (var == "$EXTMIN" && (g.code == 10 || g.code == 20)) {
                (g.code == 10 ? r->extMin.x : r->extMin.y) = g.rval;
            } else if (var == "$EXTMAX" && (g.code == 10 || g.code == 20)) {
                (g.code == 10 ? r->extMax.x : r->extMax.y) = g.rval;
            } else if (var == "$TEXTSIZE" && g.code == 40) {
                r->textSize = g.rval;
            } else if (var == "$TEXTSTYLE" && g.code == 7) {
                r->textStyle = g.text;
            }
        }
    }
}

void readLtypeEntry(DxfInput* in)
{
    DxfGroup& g = in->group;
    DxfLtype* lt = nullptr;
    double sum = 0.0;
    while (readMore(in) && g.code != 0) {
        if (g.code == 2)
            lt = Dxf_AddLtype(in->reader, g.text);
        else if (!lt)
            continue;
        else if (g.code == 40)
            lt->patternLength = g.rval;
        else if (g.code == 49 && lt->elements.size() < 12) {
            // Only the first 12 elements are stored, and only those count towards the sum.
            lt->elements.push_back(g.rval);
            sum += g.rval;
        } else if (g.code == 73)
            lt->elementCount = g.ival;
    }
    if (lt && sum > 0.0 && sum != lt->patternLength)
        lt->patternLength = sum;
}

// The layer may exist already, as a group 8 creates it on first use; the entry then fills it in. A
// negative colour loses its sign, so -7 becomes 7, and INT32_MIN, which has no positive
// counterpart, becomes INT32_MAX.
void readLayerEntry(DxfInput* in)
{
    DxfGroup& g = in->group;
    DxfLayer* l = nullptr;
    while (readMore(in) && g.code != 0) {
        if (g.code == 2)
            l = Dxf_FindOrAddLayer(in->reader, g.text);
        else if (l && g.code == 6)
            l->linetype = g.linetype;
        else if (l && g.code == 62)
            l->colour = g.ival < 0 ? (g.ival == INT32_MIN ? INT32_MAX : -g.ival) : g.ival;
    }
}

void readStyleEntry(DxfInput* in)
{
    DxfGroup& g = in->group;
    DxfStyle* s = nullptr;
    int flags70 = 0, flags71 = 0;
    while (readMore(in) && g.code != 0) {
        if (g.code == 2) {
            s = Dxf_AddStyle(in->reader, g.text);
        } else if (!s) {
            continue;
        } else if (g.code == 3) {
            std::string file = g.text;
            // Only the file name counts: "C:\FONTS\TXT" becomes "TXT" and then "TXT.shx", while
            // "arial.ttf" keeps its ending. The folder goes first so that a point in its name is
            // not taken for an extension.
            const size_t slash = file.rfind('\\');
            if (slash != std::string::npos)
                file.erase(0, slash + 1);
            if (file.find('.') == std::string::npos)
                file += ".shx";
            s->font = Dxf_FindOrAddFont(in->reader, file);
        } else if (g.code == 40) {
            s->fixedHeight = g.rval;
        } else if (g.code == 41) {
            s->widthFactor = g.rval;
        } else if (g.code == 42) {
            s->lastHeight = g.rval;
        } else if (g.code == 50) {
            s->oblique = g.rval;
        } else if (g.code == 70) {
            flags70 = g.ival;
        } else if (g.code == 71) {
            flags71 = g.ival;
        }
    }
    if (s) {
        // Bit 4 means different things in the two groups: vertical in 70, upside down in 71. A 71
        // of 6 sets both backward and upsideDown.
        s->vertical = flags70 & 4;
        s->backward = flags71 & 2;
        s->upsideDown = flags71 & 4;
    }
}

void readTable(DxfInput* in)
{
    DxfGroup& g = in->group;
    Dxf_SkipToCode(in, 2);
    if (g.code != 2)
        return;
    const std::string name = g.text;
    // Stays null for the known tables whose entries are not used; the loop below then walks over
    // them to the end of the table.
    void (*entry)(DxfInput*) = nullptr;
    if (name == "LTYPE")
        entry = readLtypeEntry;
    else if (name == "LAYER")
        entry = readLayerEntry;
    else if (name == "STYLE")
        entry = readStyleEntry;
    else if (name != "APPID" && name != "DIMSTYLE" && name != "UCS" && name != "VIEW" && name != "VPORT")
        return; // left to the section loop
    toNextEntity(in);
    // An entry reader stops on the next code-0 group, so the loop does not read on by itself.
    // ENDSEC and EOF end it too, for a table without ENDTAB.
    while (g.code == 0 && g.text != "ENDTAB" && g.text != "ENDSEC" && g.text != "EOF") {
        if (entry && g.text == name)
            entry(in);
        else
            toNextEntity(in);
    }
}

void readTables(DxfInput* in)
{
    DxfGroup& g = in->group;
    toNextEntity(in);
    while (g.code >= 0 && !(g.code == 0 && (g.text == "ENDSEC" || g.text == "EOF"))) {
        if (g.code == 0 && g.text == "TABLE")
            readTable(in);
        // readTable may have stopped on the section's end; reading on from there would swallow it
        // and run into the next section.
        if (!(g.code == 0 && (g.text == "ENDSEC" || g.text == "EOF")))
            toNextEntity(in);
    }
}

void readBlock(DxfInput* in)
{
    DxfReader* r = in->reader;
    DxfGroup& g = in->group;
    std::string name;
    DxfPoint base;
    DxfLayer* layer = nullptr;
    int paper = 0;
    // The block's own header ends at the first code-0 group, which is its first entity or ENDBLK
    // and is left current for the entity list.
    while (readMore(in) && g.code != 0) {
        if (g.code == 2)
            name = g.text;
        else if (g.code == 8)
            layer = g.layer;
        else if (g.code == 10)
            base.x = g.rval;
        else if (g.code == 20)
            base.y = g.rval;
        else if (g.code == 67)
            paper = g.ival != 0;
    }
    std::vector<std::unique_ptr<DxfObject>> entities;
    // New entities go where current points, here to a local list. It must point back to the
    // drawing's objects before this function returns, or it would refer to a vector that is gone.
    r->current = &entities;
    Dxf_ReadEntityList(in, "ENDBLK", 0);
    r->current = &r->objects;
    Dxf_NewBlock(r, name, base, 0.0, paper, layer, std::move(entities));
}

void readBlocks(DxfInput* in)
{
    DxfGroup& g = in->group;
    toNextEntity(in);
    while (g.code == 0 && g.text != "ENDSEC" && g.text != "EOF") {
        if (g.text == "BLOCK")
            readBlock(in);
        // Moves past the ENDBLK that readBlock stops on, or past a stray group, but never past the
        // end of the section.
        if (g.code == 0 && g.text != "ENDSEC" && g.text != "EOF")
            toNextEntity(in);
    }
}

// Of the objects only the multiline styles are used: their element offsets.
void readObjects(DxfInput* in)
{
    DxfGroup& g = in->group;
    toNextEntity(in);
    while (g.code == 0 && g.text != "ENDSEC" && g.text != "EOF") {
        if (g.text != "MLINESTYLE") {
            toNextEntity(in);
            continue;
        }
        DxfMlineStyle style;
        // Ends on the next code-0 group, which may already be another MLINESTYLE, so the outer
        // loop looks at it before reading on.
        while (readMore(in) && g.code != 0) {
            if (g.code == 2)
                style.name = g.text;
            else if (g.code == 49 && style.offsets.size() < 256)
                style.offsets.push_back(g.rval);
        }
        in->reader->mlineStyles.push_back(std::move(style));
    }
}

void readSection(DxfInput* in)
{
    DxfGroup& g = in->group;
    Dxf_SkipToCode(in, 2);
    if (g.code != 2)
        return;
    const std::string name = g.text;
    // Kept for reportCut, which names the section the file broke off in.
    in->section = name;
    in->sectionEnded = false;
    if (name == "HEADER") {
        readHeader(in);
    } else if (name == "CLASSES") {
        while (readMore(in) && !(g.code == 0 && (g.text == "ENDSEC" || g.text == "EOF"))) {
        }
    } else if (name == "TABLES") {
        readTables(in);
    } else if (name == "BLOCKS") {
        readBlocks(in);
    } else if (name == "ENTITIES") {
        // The entity list starts from the current group, so the first entity has to be current
        // before the call.
        toNextEntity(in);
        Dxf_ReadEntityList(in, "ENDSEC", 1);
        Dxf_FixBlockNames(in->reader);
    } else if (name == "OBJECTS") {
        readObjects(in);
    }
    // OBJECTS and unknown sections: the file loop reads on to the next code-0 group.
    in->sectionEnded = g.code == 0 && g.text == "ENDSEC";
}

// A file that ends before its EOF group is cut: what came before is kept, and that is said.
void reportCut(DxfInput* in)
{
    // A read the user stopped also lacks its EOF group, but it is not a cut file.
    if (in->endSeen || in->group.progressCancelled)
        return;
    char text[kMsgBufferSize];
    const char* section = in->section.c_str();
    // The most exact message wins: inside an entity, then before the first section, then after a
    // finished section (45) or within an open one (38).
    if (!in->cutEntity.empty())
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 37), fileOf(in).c_str(), in->group.line, section,
                          in->cutEntity.c_str(), in->cutEntityLine);
    else if (in->section.empty())
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 44), fileOf(in).c_str(), in->group.line);
    else
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, in->sectionEnded ? 45 : 38), fileOf(in).c_str(), in->group.line,
                          section);
    Dxf_ReportLoss(in->reader->workspace, text);
}

// The file loop: sections up to EOF or the end of input. 0 when the first group is no SECTION.
bool readSections(DxfInput* in)
{
    DxfGroup& g = in->group;
    if (!readMore(in) || g.text != "SECTION")
        return false;
    while (g.code >= 0) {
        if (g.code == 0 && g.text == "EOF")
            break;
        if (g.code == 0 && g.text == "SECTION")
            readSection(in);
        // Tested again because a section without ENDSEC can stop on EOF itself. Reading past it
        // would lose the group, and the complete file would be reported as cut.
        if (g.code == 0 && g.text == "EOF")
            break;
        toNextEntity(in);
    }
    in->endSeen = g.code == 0 && g.text == "EOF";
    reportCut(in);
    return true;
}

// Takes both kinds of slash; a null path gives an empty name.
std::string baseName(const char* path)
{
    std::string s = path ? path : "";
    const size_t slash = s.find_last_of("/\\");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Does the whole read for both entry points. Returns null when the file does not start with a
// section or the user gave up; the partly filled reader is then freed with its unique_ptr.
std::unique_ptr<DxfReader> readOpen(Workspace* w, FILE* f, const char* path, int newDesign, DxfWarnings* warnings,
                                    long long size, bool meter, int64_t maxExpanded)
{
    auto r = Dxf_NewReader(w, path);
    r->maxExpanded = maxExpanded;
    r->append = newDesign ? 0 : 1;
    // Used when the caller passes no warnings, so in.warnings always points to something; such a
    // caller gets each question and warning afresh for every file.
    DxfWarnings own;
    DxfInput in;
    in.reader = r.get();
    in.file = f;
    in.warnings = warnings ? warnings : &own;
    in.total = size > 0 ? size : 1;
    in.meter = meter;
    if (meter) {
        const std::string title = std::string(Msg_GetText(kMsgDxfImport, 10)) + " " + baseName(path);
        Meter_Update(title.c_str(), 0);
    }
    const bool isDxf = readSections(&in);
    // Runs before the result is judged, so the meter also gets its last call for a file that is no
    // DXF or was cancelled.
    if (meter)
        Meter_Update(nullptr, -1);
    if (!isDxf) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 11), baseName(path).c_str());
        warnBox(&in, text, 1);
        return nullptr;
    }
    if (in.group.extrusionAnswer == 2 || in.group.cancelRequest || in.group.progressCancelled)
        return nullptr;
    reportSkipped(&in);
    return r;
}

} // namespace

std::unique_ptr<DxfReader> Dxf_ReadFile(Workspace* w, const char* path, int newDesign, DxfWarnings* warnings,
                                        int64_t maxExpanded)
{
    FILE* f = path ? Os_OpenRegularFile(path) : nullptr;
    if (!f)
        return nullptr;
    // The size serves only the progress meter; if it cannot be found the read still goes ahead.
    long long size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::rewind(f);
    auto r = readOpen(w, f, path, newDesign, warnings, size, true, maxExpanded);
    std::fclose(f);
    return r;
}

// The stream stays open and belongs to the caller. It is read from where it stands, without a
// meter, and always as a new design.
std::unique_ptr<DxfReader> Dxf_ReadStream(Workspace* w, FILE* f, const char* path, DxfWarnings* warnings)
{
    return readOpen(w, f, path, 1, warnings, 0, false, kDxfMaxExpanded);
}

// Returns 0 for a DXF file and 1 for anything else, including a file that cannot be opened. It
// reads no further than the name of the first section, and the reader made for it is dropped.
int Dxf_RecogniseFile(Workspace* w, const char* path)
{
    FILE* f = path ? Os_OpenRegularFile(path) : nullptr;
    if (!f)
        return 1;
    auto r = Dxf_NewReader(w, path);
    DxfWarnings warnings;
    warnings.nulSaid = warnings.longLineSaid = 1; // a look at the file, not a read of it: nothing said
    DxfInput in;
    in.reader = r.get();
    in.file = f;
    in.warnings = &warnings;
    bool dxf = false;
    if (Dxf_ReadGroup(&in) && in.group.text == "SECTION") {
        Dxf_SkipToCode(&in, 2);
        // SkipToCode may have stopped at the end of the input, so the code is tested before the
        // name.
        dxf = in.group.code == 2 && isSectionName(in.group.text);
    }
    std::fclose(f);
    return dxf ? 0 : 1;
}
