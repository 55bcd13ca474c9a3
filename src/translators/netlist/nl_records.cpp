// The lexer and the records of the native refdes/pin and board-coordinate netlists.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "translators/netlist/internal/nl_records.h"

#include "platform/os/os_path.h"
#include "translators/cadcore/cadx_lines.h"

namespace {

// The comma is not a blank here: NlLex_FirstWord reads "GND,U1-1" as one word, while the lists
// after the name are split at commas too.
constexpr const char* kBlanks = " \t";

// Any such line ends a section's records, "% END" as well as the next header; a '%' further along
// in the text does not count.
bool startsWithPercent(const std::string& text) { return !text.empty() && text[0] == '%'; }
// The match is case-sensitive and may lie anywhere in the line, so a section header can have other
// text around it.
bool holds(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// The index of the first line that holds the section text, from `from` on; lines.size() when none.
size_t findSection(const std::vector<NlLine>& lines, size_t from, const char* section)
{
    while (from < lines.size() && !holds(lines[from].text, section))
        ++from;
    return from;
}

// Gathers a record and its continuation lines (a line that ends with a comma continues); moves
// the index past them. Sets *inside when the text ends in a continuation.
std::string gatherRecord(const std::vector<NlLine>& lines, size_t* at, bool* inside)
{
    // The first line is read without a bounds check: the callers' loops guarantee *at <
    // lines.size(). The check below is for the continuation lines.
    std::string text = lines[*at].text;
    bool more = NlLex_EndsWithComma(text);
    ++*at;
    while (more) {
        if (*at >= lines.size()) {
            *inside = true;
            break;
        }
        // The joining blank matters to NlLex_FirstWord, which does not split at commas: without it
        // a name would run into the first word of the next line.
        text += " ";
        text += lines[*at].text;
        more = NlLex_EndsWithComma(lines[*at].text);
        ++*at;
    }
    return text;
}

// Splits at the first dash, so "U1-A-3" gives refdes "U1" and pin "A-3". A word without a dash
// becomes the refdes with an empty pin.
NlPinRef pinOf(const std::string& word)
{
    size_t dash = word.find('-');
    if (dash == std::string::npos)
        return NlPinRef{word, std::string()};
    return NlPinRef{word.substr(0, dash), word.substr(dash + 1)};
}

// The name is cut to kNlNameLimit after the word is taken, and rest points past the uncut word, so
// the tail of a long name does not turn up among the pins. Words that start with '(' are dropped.
NlSignalRec signalOf(int line, const std::string& text)
{
    NlSignalRec rec{line, std::string(), {}};
    size_t rest = 0;
    rec.name = NlLex_FirstWord(text, &rest).substr(0, kNlNameLimit);
    for (const std::string& word : NlLex_SplitWords(text.substr(rest), ", \t"))
        if (word[0] != '(')
            rec.pins.push_back(pinOf(word));
    return rec;
}

// "7400 U1,U2" gives device "7400" and the refdes list U1, U2. Unlike a signal name, the device is
// not cut to kNlNameLimit.
NlComponentRec componentOf(int line, const std::string& text)
{
    NlComponentRec rec{line, std::string(), {}};
    size_t rest = 0;
    rec.device = NlLex_FirstWord(text, &rest);
    rec.refdes = NlLex_SplitWords(text.substr(rest), ", \t");
    return rec;
}

// strtod skips leading white space and takes exponents, and its decimal sign follows the C locale.
// *at moves only on success, so a failed call leaves the position where it was.
bool parseNumber(const std::string& text, size_t* at, double* value)
{
    const char* start = text.c_str() + *at;
    char* end = nullptr;
    *value = std::strtod(start, &end);
    if (end == start)
        return false;
    *at += static_cast<size_t>(end - start);
    return true;
}

// One point from `at` on; false when no point is left. The point keeps its text as written,
// brackets and side letter included, for the report's findings.
bool nextPoint(const std::string& text, size_t* at, NlPointRec* point)
{
    while (*at < text.size() && std::strchr(" \t,", text[*at]))
        ++*at;
    if (*at >= text.size())
        return false;
    // The closing bracket bounds the point; without one, the point runs to the end of the text.
    size_t start = *at;
    size_t close = text.find(')', start);
    if (close == std::string::npos)
        close = text.size();
    const size_t end = close < text.size() ? close + 1 : close;
    *point = NlPointRec{0, false, 0.0, 0.0, text.substr(start, end - start)};
    size_t p = start;
    // Side 1 is 'T', 2 is 'B' and 0 means no letter was given; lower-case letters are not taken as
    // a side.
    if (text[p] == 'T' || text[p] == 'B')
        point->side = text[p++] == 'T' ? 1 : 2;
    while (p < close && text[p] == '(')
        ++p;
    // "T(100:200)" gives side 1, x 100 and y 200. "(100,200)" stops at the comma, where a ':' is
    // needed, and stays invalid. Blanks before a number pass, a blank before the ':' does not.
    point->valid = parseNumber(text, &p, &point->x) && p < close && text[p++] == ':' && parseNumber(text, &p, &point->y);
    *at = close < text.size() ? close + 1 : close;
    // An invalid point also returns true: the record keeps it for the findings, and because *at
    // has moved past it the caller's loop goes on to the next point.
    return true;
}

// "GND T(100:200),(300:400)" gives the net GND with two points, of side 1 and side 0. One
// NlPointRec serves the whole loop because nextPoint assigns it afresh each time.
NlCoordRec coordOf(int line, const std::string& text)
{
    NlCoordRec rec{line, std::string(), {}};
    size_t rest = 0;
    rec.name = NlLex_FirstWord(text, &rest).substr(0, kNlNameLimit);
    NlPointRec point;
    while (nextPoint(text, &rest, &point))
        rec.points.push_back(point);
    return rec;
}

// Ten significant digits without trailing zeros: 2.50 becomes "2.5". Large values take an
// exponent, 12345678901 becoming "1.23456789e+10", a form that parseNumber reads back.
std::string formatNumber(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

} // namespace

// Each line keeps the number the reader gave it, since records join several lines and still have
// to name the line they began on.
std::vector<NlLine> NlLex_Lines(const char* data, size_t size)
{
    // The text is in memory already: a line may be as long as the whole of it.
    CadxLines in(size > 0 ? size : 1);
    in.attachText(data, size, nullptr);
    std::vector<NlLine> lines;
    while (in.next())
        lines.push_back(NlLine{in.line(), in.text()});
    return lines;
}

bool NlLex_ReadFile(const char* path, std::string* out)
{
    return Os_ReadRegularFile(path, *out);
}

// Sets *rest just past the word: "  GND U1-1" returns "GND" with *rest at 5. For blank text *rest
// is the text's size, so a caller's substr(rest) is empty and does not throw.
std::string NlLex_FirstWord(const std::string& text, size_t* rest)
{
    size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string::npos) {
        *rest = text.size();
        return std::string();
    }
    size_t end = text.find_first_of(kBlanks, begin);
    if (end == std::string::npos)
        end = text.size();
    *rest = end;
    return text.substr(begin, end - begin);
}

// Blanks and tabs after the comma are ignored, so "U1-1,  " still continues; an empty or blank
// line does not.
bool NlLex_EndsWithComma(const std::string& text)
{
    size_t last = text.find_last_not_of(" \t");
    return last != std::string::npos && text[last] == ',';
}

// A run of separators counts as one, so "U1-1,, U2-3" gives two words. No word is empty, which
// lets signalOf look at word[0] at once.
std::vector<std::string> NlLex_SplitWords(const std::string& text, const char* separators)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        size_t begin = text.find_first_not_of(separators, at);
        if (begin == std::string::npos)
            break;
        size_t end = text.find_first_of(separators, begin);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// The sections are read in file order: without "% COMPONENTS" the signals are not looked for at
// all. The two flags tell a missing section from an empty one.
NlPinFile NlRec_ParsePins(const std::vector<NlLine>& lines)
{
    NlPinFile file;
    size_t at = findSection(lines, 0, "% COMPONENTS");
    if (at == lines.size())
        return file;
    file.hasComponents = true;
    for (++at; at < lines.size() && !startsWithPercent(lines[at].text);) {
        // Taken before the call below, because gatherRecord moves at and the order in which
        // arguments are evaluated is not fixed. The record is thus numbered by its first line.
        int number = lines[at].number;
        file.components.push_back(componentOf(number, gatherRecord(lines, &at, &file.endedInside)));
    }
    // at still stands on the '%' line that ended the components, which may itself be the signals
    // header.
    at = findSection(lines, at, "% SIGNALS");
    if (at == lines.size())
        return file;
    file.hasSignals = true;
    for (++at; at < lines.size() && !startsWithPercent(lines[at].text);) {
        int number = lines[at].number;
        file.signals.push_back(signalOf(number, gatherRecord(lines, &at, &file.endedInside)));
    }
    return file;
}

NlCoordFile NlRec_ParseCoords(const std::vector<NlLine>& lines)
{
    NlCoordFile file;
    // Without the header the result has hasSection false and no nets, which differs from a section
    // that is present but empty.
    size_t at = findSection(lines, 0, "% COORDINATES");
    if (at == lines.size())
        return file;
    file.hasSection = true;
    // The increment steps over the header; the loop has no step of its own because gatherRecord
    // moves at past each record.
    for (++at; at < lines.size() && !startsWithPercent(lines[at].text);) {
        int number = lines[at].number;
        file.nets.push_back(coordOf(number, gatherRecord(lines, &at, &file.endedInside)));
    }
    return file;
}

// Shows the parsed result with its line numbers, for example "signal 12 [GND] U1/1 U2/3". The
// slash makes the split between refdes and pin visible.
std::string NlRec_DumpPins(const NlPinFile& file)
{
    std::string out = std::string("components ") + (file.hasComponents ? "yes" : "no") + " signals " +
                      (file.hasSignals ? "yes" : "no") + (file.endedInside ? " ended-inside" : "") + "\n";
    for (const NlComponentRec& c : file.components) {
        out += "component " + std::to_string(c.line) + " [" + c.device + "]";
        for (const std::string& r : c.refdes)
            out += " " + r;
        out += "\n";
    }
    for (const NlSignalRec& s : file.signals) {
        out += "signal " + std::to_string(s.line) + " [" + s.name + "]";
        for (const NlPinRef& p : s.pins)
            out += " " + p.refdes + "/" + p.pin;
        out += "\n";
    }
    return out;
}

std::string NlRec_DumpCoords(const NlCoordFile& file)
{
    std::string out = std::string("coordinates ") + (file.hasSection ? "yes" : "no") +
                      (file.endedInside ? " ended-inside" : "") + "\n";
    for (const NlCoordRec& n : file.nets) {
        out += "net " + std::to_string(n.line) + " [" + n.name + "]";
        // The side indexes "0TB", so it must be 0 to 2. A valid point prints as "T100:200"; an
        // invalid one keeps its text after a question mark, as in "0?(100,200)".
        for (const NlPointRec& p : n.points)
            out += std::string(" ") + "0TB"[p.side] + (p.valid ? formatNumber(p.x) + ":" + formatNumber(p.y) : "?" + p.text);
        out += "\n";
    }
    return out;
}

// Writes both sections whatever the flags say, each record on one line, in the form
// NlRec_ParsePins reads. A pin reference without a pin comes out as "U1-" and reads back the same.
std::string NlRec_WritePins(const NlPinFile& file)
{
    std::string out = "% COMPONENTS\n";
    for (const NlComponentRec& c : file.components) {
        out += c.device;
        for (size_t i = 0; i < c.refdes.size(); ++i)
            out += (i ? "," : " ") + c.refdes[i];
        out += "\n";
    }
    out += "% SIGNALS\n";
    for (const NlSignalRec& s : file.signals) {
        out += s.name;
        for (size_t i = 0; i < s.pins.size(); ++i)
            out += (i ? "," : " ") + s.pins[i].refdes + "-" + s.pins[i].pin;
        out += "\n";
    }
    return out + "% END\n";
}

// The points are written from their numbers, not from the stored text, so they carry at most the
// ten digits of formatNumber.
std::string NlRec_WriteCoords(const NlCoordFile& file)
{
    std::string out = "% COORDINATES\n";
    for (const NlCoordRec& n : file.nets) {
        out += n.name;
        for (size_t i = 0; i < n.points.size(); ++i) {
            const NlPointRec& p = n.points[i];
            out += i ? "," : " ";
            // Side 0 gets no letter, matching what nextPoint reads as no side.
            if (p.side)
                out += p.side == 1 ? "T" : "B";
            out += "(" + formatNumber(p.x) + ":" + formatNumber(p.y) + ")";
        }
        out += "\n";
    }
    return out + "% END\n";
}
