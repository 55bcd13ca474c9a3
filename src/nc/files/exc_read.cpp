// The Excellon reader: header, tool definitions, body blocks through the build context.
#include "nc/files/exc_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_order.h"
#include "ncdata/nc_tool_map.h"
#include "nc/files/nc_build.h"
#include "platform/os/svc_table.h"
#include "nc/files/nc_report.h"
#include "platform/os/os_path.h"

namespace {

// The catalog section of the import texts; the calls below pick an entry in it by index.
constexpr int kMsgNcImport = 740;

bool startsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A tool line: "T" and its number, which may carry a sign (a negative one still names a tool).
bool isToolLine(const char* line)
{
    // A sign must be followed by a digit, so "T-5" passes while "T-" and "TOOL" do not. The third
    // character is read only after a sign was seen, which keeps the test inside a short line.
    return line[0] == 'T' && (isDigit(line[1]) || ((line[1] == '-' || line[1] == '+') && isDigit(line[2])));
}

// The text after the first comma up to the block terminator.
std::string valueAfterComma(const char* line)
{
    // "METRIC,TZ,000.000*" gives "TZ,000.000"; further commas stay in the value for applyUnits to
    // split. A line without a comma gives an empty value, which callers read as "nothing stated".
    const char* comma = std::strchr(line, ',');
    if (!comma)
        return {};
    std::string v(comma + 1);
    if (!v.empty() && v.back() == '*')
        v.pop_back();
    return v;
}

// Integer and decimal digits of a pattern like "000.000" or "00.0000"; 0 when the text is none.
bool digitPattern(const std::string& text, int32_t* intDigits, int32_t* decDigits)
{
    // Text with any character but zeros and the point is refused, as is text without a point, the
    // empty string included. "000.000" has its point at 3 and a size of 7, so it gives 3 and 7 - 3
    // - 1 = 3 digits.
    size_t point = text.find('.');
    if (point == std::string::npos || text.find_first_not_of("0.") != std::string::npos)
        return false;
    *intDigits = static_cast<int32_t>(point);
    *decDigits = static_cast<int32_t>(text.size() - point - 1);
    // The outputs are already written when the range check fails, so a caller may use them only
    // after a true return.
    return *intDigits >= 1 && *intDigits <= 6 && *decDigits >= 0 && *decDigits <= 6;
}

// Sets the unit and, if stated, the zero mode and digits. Digits are settled in this order: a
// pattern on this line, digits given earlier in the header, and last the default digits of the
// unit when the unit changes. If the unit is the one already set, the digits in force stay.
void applyUnits(ExcHeader* h, bool metric, const std::string& rest)
{
    NcImportFormat& f = h->format;
    // The words after the unit: a zero mode and a digit pattern, in any order.
    std::string zerosWord, pattern;
    size_t start = 0;
    // The bound includes the end position, so an empty text runs the loop once with an empty part
    // and then stops.
    while (start <= rest.size()) {
        size_t comma = rest.find(',', start);
        std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part == "TZ" || part == "LZ")
            zerosWord = part;
        else if (!part.empty())
            pattern = part;
        // Any word that is not TZ or LZ was kept as the pattern, the last one winning. An unknown
        // word does no harm there, because digitPattern refuses it and the digits then come from
        // the other sources.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    int32_t intDigits = 0, decDigits = 0;
    const bool digits = digitPattern(pattern, &intDigits, &decDigits);
    if (digits) {
        h->digitsGiven = 1;
        f = NcFile_MakeFormat(metric ? 1 : 0, f.zeros, intDigits, decDigits);
    } else if (h->digitsGiven) {
        // Digits known from an earlier comment or pattern outlive the unit statement: after
        // ";FILE_FORMAT=2:5" a bare "METRIC" changes the unit and keeps 2 and 5.
        f = NcFile_MakeFormat(metric ? 1 : 0, f.zeros, f.intDigits, f.decDigits);
    } else if (metric && f.unit != kNcFileMm) {
        // With no digits stated, metric means 3.3 at 1000 steps per unit; the inch branch below
        // means 2.4.
        f.unit = kNcFileMm;
        f.scale = 1000;
        f.totalDigits = 6;
        f.intDigits = 3;
        f.decDigits = 3;
    } else if (!metric && f.unit != kNcFileMil) {
        f.unit = kNcFileMil;
        f.scale = 10;
        f.totalDigits = 6;
        f.intDigits = 2;
        f.decDigits = 4;
    }
    if (zerosWord == "TZ") {
        f.zeros = 0;
        h->zeroGiven = 1;
    } else if (zerosWord == "LZ") {
        f.zeros = 1;
        h->zeroGiven = 1;
    }
    // In Excellon LZ says that leading zeros are present and trailing ones dropped, so a short
    // number must be filled up to the full digit count: in 3.3, "015" stands for 015000. This
    // comes last because both the digits and the zero mode may just have changed.
    f.padDigits = f.zeros == 1 ? f.totalDigits : 0;
    // Once set, this keeps unitOfTheBody from searching the body for a unit.
    h->unitGiven = 1;
}

// ";FILE_FORMAT=2:5" and ";FORMAT={2:5/..." comments name the digits.
void digitComment(ExcHeader* h, const char* line)
{
    // The search finds both spellings, since "FILE_FORMAT=" ends in the same text; the 7 skipped
    // below is the length of "FORMAT=".
    const char* at = std::strstr(line, "FORMAT=");
    if (!at)
        return;
    at += 7;
    if (*at == '{')
        ++at;
    int a = 0, b = 0;
    // Both numbers must be there and in range before anything changes, so a comment with dashes or
    // words in place of digits leaves the format alone.
    if (std::sscanf(at, "%d:%d", &a, &b) != 2 || a < 1 || a > 6 || b < 0 || b > 6)
        return;
    NcImportFormat& f = h->format;
    h->digitsGiven = 1;
    // Only the digits are new here; the unit is the one known so far. A later unit line keeps
    // these digits because digitsGiven is set.
    f = NcFile_MakeFormat(f.unit == kNcFileMm ? 1 : 0, f.zeros, a, b);
}

void readLinkChain(NcToolMap* map, int kind, const char* line)
{
    if (!map)
        return;
    // The chain is read pairwise: "1/2/3" links tool 1 to 2 and then 2 to 3, and the last tool
    // gets no link from this line.
    NcTool* before = nullptr;
    const char* p = line;
    while (*p >= '0' && *p <= '9') {
        // strtol moves p past the digits it read, so p then stands on the slash or on whatever
        // ends the chain.
        int32_t n = static_cast<int32_t>(std::strtol(p, const_cast<char**>(&p), 10));
        int32_t number = NcToolMap_MapById(map, n, kind);
        NcTool* tool = NcTool_FindTool(map->table, number);
        if (before && tool)
            NcTool_SetLinkTool(before, tool->number);
        // Stored even when the tool was not found. The null breaks the chain there, so the tools
        // on either side of a missing one are not joined.
        before = tool;
        if (*p != '/')
            break;
        ++p;
    }
}

void readCompensation(NcToolMap* map, const char* line, const NcImportFormat& f)
{
    // sscanf does not count %n in its result, so used staying 0 is what shows that the comma after
    // the index is missing. For "CP,5,0.005" n is 5 and used is 5, which leaves "0.005" as the
    // value text.
    int n = -1, used = 0;
    if (!map || !map->table || std::sscanf(line, "CP,%d,%n", &n, &used) < 1 || used == 0 || n < 0 || n > 99)
        return;
    NcWord word;
    int pos = 0;
    // The word parser reads a letter and a number, so the bare value gets an X put in front of it.
    std::string text = std::string("X") + (line + used);
    if (!NcFile_ParseWord(text.c_str(), &pos, nullptr, 0, &word) || word.kind == kNcNoValue)
        return;
    NcFile_ConvertNumber(&word, f.unit == kNcFileMm ? kNcFileMm : kNcFileInch, 1);
    // This switch makes selectTool look for compensation values, so it is set together with the
    // first value stored.
    map->table->useComp = 1;
    NcTool_SetCompValue(map->table, n, static_cast<int32_t>(word.value));
}

// Kind 2 uses the second version slot and every other kind the first. Without a workspace or its
// settings the version is 1.
int32_t excVersionOf(const Workspace* w, int kind)
{
    return w && w->settings ? w->settings->excellonVersion[kind == 2 ? 1 : 0] : 1;
}

// Asks only when the file's version differs from the setting. The answer decides only whether the
// setting is changed; the caller reads this file with the file's own version either way.
void askVersion(Workspace* w, int kind, int32_t n)
{
    if (!w || !w->settings)
        return;
    const int32_t current = excVersionOf(w, kind);
    if (n == current)
        return;
    char text[kMsgBufferSize];
    // The message gets the file's version first and the current setting second.
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 6), n, current);
    // The second button, No, is the default, so a plain Enter leaves the setting as it was.
    if (Ui_TimedMessageBox(w, text, Msg_GetText(kMsgNcImport, kind == 2 ? 1 : 2), kMbYesNo | kMbIconQuestion | kMbDefButton2,
                           15) == kIdYes)
        w->settings->excellonVersion[kind == 2 ? 1 : 0] = n;
}

} // namespace

// Reads one tool line word by word and returns its number, or 0 if it has none. The map is touched
// only if the line has a number and at least one attribute: "T01C0.8" defines a tool, while a bare
// "T01" just returns 1 for the caller to select. sizeOut may be null and gets 0 when no usable
// size was given.
int32_t Exc_ParseToolDef(NcToolMap* map, int kind, const char* line, int32_t zeros, int32_t unit, int32_t* sizeOut,
                         NcImportReport* report)
{
    int32_t number = 0, size = 0;
    bool numbered = false;
    int32_t infeed = NcTool_DefaultInfeed(), outfeed = NcTool_DefaultOutfeed();
    int32_t rpm = NcTool_DefaultRpm(), maxHits = NcTool_DefaultMaxHits();
    bool any = false;
    int pos = 0;
    NcWord word;
    // Feed numbers follow the zero mode as coordinates do: they are filled to three digits only
    // when the mode is not 0. The other words of the line get no filling.
    const int feedPad = zeros == 0 ? 0 : 3;
    while (pos < kNcLineSize && line[pos] && line[pos] != '*') {
        const char letter = line[pos];
        const char* pads = letter == 'F' ? "F" : letter == 'B' ? "B" : nullptr;
        if (!NcFile_ParseWord(line, &pos, pads, pads ? feedPad : 0, &word))
            break;
        switch (word.letter) {
        case 'T':
            if (word.kind == kNcInteger) {
                // Numbers beyond 32 bits end at the limit instead of wrapping round to some other
                // tool's number.
                number = static_cast<int32_t>(std::clamp<int64_t>(word.value, -0x7fffffff, 0x7fffffff));
                numbered = true;
            }
            break;
        case 'C':
            if (word.kind != kNcNoValue) {
                NcFile_ConvertNumber(&word, unit == kNcFileMm ? kNcFileMm : kNcFileInch, 1);
                // A size that cannot be is no size: the tool gets the default one, and it is said.
                const bool bad = word.value < 0 || word.beyond;
                if (bad)
                    NcReport_NoteLine(report, &NcImportReport::badSizes, line);
                size = static_cast<int32_t>(bad ? 0 : word.value);
                any = true;
            }
            break;
        case 'F':
        case 'B':
            if (word.kind == kNcInteger) {
                // Bounded first: the rate saturates for a number of any length.
                const int64_t v = std::clamp<int64_t>(word.value, -0x7fffffff, 0x7fffffff);
                // In inches "F200" gives 200 * 1000 / 60 = 3333, times 12700 = 42329100; the
                // division comes first and drops the fraction. In metric "F80" gives 40000000.
                // With v bounded above, neither product can overflow 64 bits, and NcFile_Clamp
                // then brings it to 32.
                int64_t rate = unit == kNcFileMm ? v * 500000 : v * 1000 / 60 * 12700;
                int32_t r = NcFile_Clamp(rate < 0 ? 0 : rate);
                (word.letter == 'F' ? infeed : outfeed) = r;
                any = true;
            } else if (word.kind == kNcDecimal) {
                any = true;
            }
            break;
        case 'S':
            if (word.kind == kNcInteger) {
                int64_t v = word.value;
                // A whole speed is raised by tens until it has five digits: S65 becomes 65000 and
                // S100 becomes 10000. The test for a positive value matters, since zero would
                // never leave the loop.
                if (v > 0)
                    while (v < 10000)
                        v *= 10;
                rpm = v > 0 ? static_cast<int32_t>(v > 0x7fffffff ? 0x7fffffff : v) : 0;
                any = true;
            } else if (word.kind == kNcDecimal) {
                // A decimal speed is a fraction of 100000, so S.65 gives the same 65000 as S65.
                // The limit of 2e9 keeps the cast inside 32 bits.
                double v = word.decimal * 100000.0;
                rpm = v > 0 ? static_cast<int32_t>(v > 2e9 ? 2e9 : std::floor(v + 0.5)) : 0;
                any = true;
            }
            break;
        case 'H':
            if (word.kind == kNcInteger) {
                maxHits = static_cast<int32_t>(word.value < 0 ? 0 : word.value > 0x7fffffff ? 0x7fffffff : word.value);
                any = true;
            }
            break;
        default:
            break;
        }
    }
    if (sizeOut)
        *sizeOut = size;
    // The map decides which table tool the file's number and size stand for, so rates go to the
    // tool it returns and not to the number as written. Attributes the line did not state are set
    // to the defaults taken at the start.
    if (numbered && any && map) {
        int32_t tool = NcToolMap_MapBySize(map, number, size, kind);
        if (NcTool* t = NcTool_FindTool(map->table, tool)) {
            NcTool_SetInfeed(t, infeed);
            NcTool_SetOutfeed(t, outfeed);
            NcTool_SetRpm(t, rpm);
            NcTool_SetMaxHits(t, maxHits);
        }
    }
    // Also returned when nothing was defined: the body reader selects the tool by this number.
    return number;
}

namespace {

// A header that gives no unit leaves it to the body: a unit statement (M71, M72) before the
// body's first coordinate is the unit the header's tool sizes are in.
void unitOfTheBody(ExcHeader* h, NcTextSource& source)
{
    if (h->unitGiven)
        return;
    // The search only looks ahead. The position is kept here and restored at the end, so that the
    // body is later read from its first line.
    const size_t start = source.Consumed();
    char line[kNcLineSize];
    while (NcFile_ReadLine(source, line)) {
        if (line[0] == ';' || line[0] == '/')
            continue;
        // Tested before the coordinates, so a unit on the same line as the first X or Y still
        // counts. M71 is metric and M72 inch.
        if (std::strstr(line, "M71") || std::strstr(line, "M72")) {
            applyUnits(h, std::strstr(line, "M71") != nullptr, {});
            break;
        }
        if (std::strpbrk(line, "XY"))
            break;
    }
    source.Seek(start);
}

} // namespace

// Gives a size from a hole size comment, both for comments collected in the header and for those
// met in the body. A number the map does not know yet becomes a new tool of that size.
void Exc_ApplyHoleSizeComment(NcToolMap* map, int kind, const char* line, int32_t unit)
{
    int32_t number = 0, size = 0;
    if (!map || !Exc_HoleSizeComment(line, unit, &number, &size))
        return;
    // A tool line's size comes first; the comment sizes a tool that has none.
    if (const int32_t mapped = NcToolMap_Lookup(map, number)) {
        // Only a tool marked as imported and still without a size is changed, so a table tool that
        // has a size keeps it.
        NcTool* t = NcTool_FindTool(map->table, mapped);
        if (t && t->size == 0 && t->importedMark)
            NcTool_SetSize(t, size);
        return;
    }
    NcToolMap_MapBySize(map, number, size, kind);
}

namespace {

// One header line that names tools: a link chain, a compensation value or a tool definition.
void readToolLine(NcToolMap* map, int kind, ExcHeader* h, const char* line)
{
    // A line that begins with a slash clears the links of the whole table, so it affects chains
    // read before it and not those after it.
    if (line[0] == '/') {
        if (map && map->table)
            for (NcTool* t = map->table->first; t; t = t->next)
                NcTool_SetLinkTool(t, 0);
    } else if (startsWith(line, "CP,")) {
        readCompensation(map, line, h->format);
    } else if (line[0] >= '0' && line[0] <= '9') {
        readLinkChain(map, kind, line);
    } else {
        int32_t size = 0;
        Exc_ParseToolDef(map, kind, line, h->format.zeros, h->format.unit, &size, h->report);
        // Keeps the smallest size above zero. 0 means that none was seen yet, so a tool without a
        // size must not enter the comparison.
        if (size > 0 && (h->minToolSize == 0 || size < h->minToolSize))
            h->minToolSize = size;
    }
}

// The header's lines that name tools, read once its unit is known (a unit statement may follow
// the tool list, or come only in the body); sizes of comment lines after the tool lines.
void readToolLines(NcToolMap* map, int kind, ExcHeader* h, const std::vector<std::string>& lines)
{
    for (const std::string& text : lines)
        if (text[0] != ';')
            readToolLine(map, kind, h, text.c_str());
    for (const std::string& text : lines)
        if (text[0] == ';')
            Exc_ApplyHoleSizeComment(map, kind, text.c_str(), h->format.unit);
}

} // namespace

// Returns 1 when the header was closed and 0 otherwise. A 0 has two cases that Exc_ImportSource
// tells apart by the source position: without an M48 the source is rewound and nothing is read,
// while a header that runs to the end of the input leaves it advanced.
int Exc_ReadHeader(Workspace* w, NcToolMap* map, int kind, ExcHeader* h, NcTextSource& source)
{
    std::vector<std::string> toolLines;
    // Every way out after an M48 goes through here. The unit has to be settled first, because tool
    // sizes are converted with it as they are read.
    auto end = [&](int found) {
        unitOfTheBody(h, source);
        readToolLines(map, kind, h, toolLines);
        return found;
    };
    char line[kNcLineSize];
    bool found = false;
    while (NcFile_ReadLine(source, line))
        if (startsWith(line, "M48")) {
            found = true;
            break;
        }
    if (!found) {
        source.Rewind();
        return 0;
    }
    // Holds the position before the line being looked at, so that a G05 or G00 line can be handed
    // back and read again as the body's first block.
    for (size_t at = source.Consumed(); NcFile_ReadLine(source, line); at = source.Consumed()) {
        if (startsWith(line, "M95") || line[0] == '%')
            return end(1);
        // Drill or rout mode is the body's first statement: some files end their header so.
        if (startsWith(line, "G05") || startsWith(line, "G00")) {
            source.Seek(at);
            return end(1);
        }
        if (startsWith(line, "INCH") || startsWith(line, "METRIC")) {
            // The first letter tells METRIC from INCH.
            applyUnits(h, line[0] == 'M', valueAfterComma(line));
        } else if (startsWith(line, "M71")) {
            applyUnits(h, true, {});
        } else if (startsWith(line, "M72")) {
            applyUnits(h, false, {});
        } else if (line[0] == ';') {
            // One comment can serve twice: its digits are read at once, while a hole size waits
            // with the tool lines until the unit is known.
            digitComment(h, line);
            if (startsWith(line, ";HOLESIZE"))
                toolLines.emplace_back(line);
        } else if (startsWith(line, "FMAT,1")) {
            h->formatCode = kExcFormat1;
        } else if (startsWith(line, "FMAT,2")) {
            h->formatCode = kExcFormat2;
        } else if (startsWith(line, "ICI")) {
            // Mode 2 is incremental and 1 absolute, as the G90 and G91 lines below set them too.
            // Any value but "ON" means absolute.
            h->coordMode = valueAfterComma(line) == "ON" ? 2 : 1;
        } else if (startsWith(line, "G90*")) {
            h->coordMode = 1;
        } else if (startsWith(line, "G91*")) {
            h->coordMode = 2;
        } else if (startsWith(line, "CCW")) {
            h->reversal = valueAfterComma(line) == "ON" ? 1 : 0;
        } else if (startsWith(line, "CP,")) {
            toolLines.emplace_back(line);
        } else if (startsWith(line, "VER,")) {
            // Text that is no number gives 0 and falls out of the range, so the version then stays
            // open and the setting decides.
            int n = std::atoi(line + 4);
            if (n >= 1 && n <= 8) {
                askVersion(w, kind, n);
                h->version = n;
                h->versionGiven = 1;
            }
        } else if (line[0] == '/' || (line[0] >= '0' && line[0] <= '9') || isToolLine(line)) {
            // Only collected, in file order, because "T1C0.8" may stand above the line that says
            // whether 0.8 is inch or metric.
            toolLines.emplace_back(line);
        }
    }
    // The input ended inside the header. The tools are still read, and the caller warns about the
    // missing end.
    return end(0);
}

namespace {

// One code of format 1 and the code of format 2 it is read as. The letter can change as well: M81
// becomes G05.
struct FormatOneCode {
    char letter;
    int from;
    char toLetter;
    int to;
};
constexpr FormatOneCode kFormatOne[] = {{'G', 81, 'G', 5},  {'M', 0, 'M', 9},   {'M', 1, 'M', 6},  {'M', 2, 'M', 0},
                                        {'M', 21, 'M', 80}, {'M', 22, 'M', 90}, {'M', 23, 'M', 70}, {'M', 24, 'M', 1},
                                        {'M', 26, 'M', 2},  {'M', 27, 'M', 8},  {'M', 70, 'M', 72}, {'M', 81, 'G', 5}};

// The state of one body read.
struct BodyReader {
    Workspace* w;
    int kind;
    NcBuildContext c;
    // The reader's own copy of the format; a unit switch in the body replaces it from the next
    // block on.
    NcImportFormat f;
    int32_t formatCode;
    int32_t reversal;
    // The words of the current block, cleared before each new one.
    NcWordList words;
    // Step and repeat.
    int32_t patX = 0, patY = 0;
    // Where one more copy would go after a counted repeat. An M02 without a step uses it, but only
    // while lastRepeatCounted is set.
    int32_t nextX = 0, nextY = 0;
    bool lastRepeatCounted = false;
    // G92 keeps its coordinates between blocks.
    int32_t g92X = 0, g92Y = 0;
    bool ended = false;
    NcImportReport* report = nullptr;
    bool toolSelected = false; // a tool word chose a tool: what drill files do before they drill
    int motion = -1;           // the last of G00-G03: moves after G00 are rapid, after the others cuts
};

void translateFormatOne(NcWord* word)
{
    if (word->kind != kNcInteger)
        return;
    for (const FormatOneCode& code : kFormatOne)
        if (word->letter == code.letter && word->value == code.from) {
            word->letter = code.toLetter;
            word->value = code.to;
            // Stopping at the first match is needed, as some results are themselves codes of the
            // table: M23 becomes M70, and going on would turn that into M72.
            return;
        }
}

void reverseDirection(NcWord* word)
{
    if (word->kind != kNcInteger)
        return;
    const int64_t v = word->value;
    if (word->letter == 'G' && (v == 2 || v == 3 || v == 32 || v == 33 || v == 41 || v == 42))
        word->value = (v % 2 == 0) ? v + 1 : v - 1;
}

// A number outside the file's tool numbers (T-5, T99999999999) still selects a tool of its own,
// which the map gives a free id.
void selectTool(BodyReader& r, int64_t value)
{
    // T0 puts the tool away, unless the file defined a tool 0: its holes are drilled with it.
    if (value == 0 && !NcToolMap_Lookup(r.c.map, 0))
        return;
    int32_t tool = static_cast<int32_t>(std::clamp<int64_t>(value, -0x7fffffff, 0x7fffffff));
    int32_t comp = 0;
    // Outside drill files a number from 100 up holds the tool and a two-digit compensation index:
    // T1203 is tool 12 with index 3, and T300 is tool 3 with index 0. A smaller number is its own
    // index if the table holds a value above zero for it.
    if (r.kind != kNcTypeDrill && tool > 0) {
        if (tool >= 100) {
            comp = tool % 100;
            tool /= 100;
        } else if (r.c.table && r.c.table->useComp && NcTool_CompValue(r.c.table, tool) > 0) {
            comp = tool;
        }
    }
    NcBuild_SelectTool(&r.c, r.kind, tool);
    r.c.compIndex = comp;
    r.toolSelected = true;
}

// The G84 diameter from the converted X value.
int32_t circleDiameter(const BodyReader& r, int64_t value)
{
    // The diameter is scaled by how the format writes numbers. With digit filling the converted
    // value is used as it is; otherwise the scale corrects it, so that at scale 100 a value of
    // 5000 becomes 500. Products are formed in 64 bits and clamped afterwards.
    if (r.f.padDigits)
        return NcFile_Clamp(value);
    if (r.f.unit == kNcFileMil)
        return NcFile_Clamp(value * r.f.scale);
    if (r.f.scale < 1000)
        return NcFile_Clamp(value * r.f.scale / 1000);
    // Finer formats: the writer gives three decimals, which the finer scale read too small.
    return NcFile_Clamp(value * (r.f.scale / 1000));
}

// What the words of one block ask for. applyMotionWords fills it; applyGCode, processBlock and
// stepRepeat then act on it. A gCode of -1 means that the block has no G word.
struct Motion {
    int gCode = -1;
    bool repeat = false;
    int32_t stepX = 0, stepY = 0;
    // These flags tell a missing X or Y from a zero one, so a G82 without them keeps the earlier
    // pitch and row spacing.
    bool dipPitch = false, dipRow = false;
    int32_t pitch = 0, row = 0;
    bool g92 = false, g93 = false;
    int32_t toolX = 0, toolY = 0;
};

Motion applyMotionWords(BodyReader& r)
{
    Motion m;
    // Looked up before the loop because X and Y may stand before the M or R word, as in
    // "X1000M02". In such a block they are steps and must not move the tool.
    m.repeat = r.words.Has('M', 2) || r.words.Has('M', 70) || r.words.Has('M', 80) || r.words.Has('M', 90);
    for (const NcWord& wd : r.words.words)
        if (wd.letter == 'R' && wd.kind == kNcInteger)
            m.repeat = true;
    int lastG = -1;
    m.g92 = false;
    int32_t g92x = r.g92X, g92y = r.g92Y;
    for (NcWord& wd : r.words.words) {
        if (wd.consumed)
            continue;
        switch (wd.letter) {
        case 'F':
            if (wd.kind == kNcConverted)
                r.c.feedRate = static_cast<int32_t>(wd.value);
            break;
        case 'G':
            if (wd.kind != kNcInteger)
                break;
            // G81 and G82 are handled as one code from here on.
            lastG = static_cast<int>(wd.value == 81 ? 82 : wd.value);
            m.gCode = lastG;
            // The words are taken from left to right, so in "X1Y1G85X2Y2" the first pair is
            // already set when the start is marked, and the second pair becomes the end.
            // Reordering the words would break this, and G84 depends on it in the same way.
            if (lastG == 85)
                NcBuild_MarkSlotStart(&r.c);
            else if (lastG == 84)
                NcBuild_MarkCircleCentre(&r.c);
            else if (lastG == 93)
                m.g93 = true, m.toolX = 0, m.toolY = 0;
            else if (lastG == 92)
                m.g92 = true;
            break;
        case 'X':
            if (wd.kind != kNcConverted)
                break;
            // The meaning of X depends on the last G word before it. The repeat test comes first
            // and so wins over all of them.
            if (m.repeat)
                m.stepX = static_cast<int32_t>(wd.value);
            else if (lastG == 84)
                r.c.circleDiameter = circleDiameter(r, wd.value);
            else if (lastG == 82)
                m.dipPitch = true, m.pitch = static_cast<int32_t>(wd.value);
            else if (lastG == 93)
                m.toolX = static_cast<int32_t>(wd.value);
            else if (lastG == 92)
                g92x = static_cast<int32_t>(wd.value);
            else
                NcBuild_SetX(&r.c, static_cast<int32_t>(wd.value));
            break;
        case 'Y':
            if (wd.kind != kNcConverted)
                break;
            if (m.repeat)
                m.stepY = static_cast<int32_t>(wd.value);
            else if (lastG == 82)
                m.dipRow = true, m.row = static_cast<int32_t>(wd.value);
            else if (lastG == 93)
                m.toolY = static_cast<int32_t>(wd.value);
            else if (lastG == 92)
                g92y = static_cast<int32_t>(wd.value);
            else
                NcBuild_SetY(&r.c, static_cast<int32_t>(wd.value));
            break;
        default:
            break;
        }
    }
    if (m.g92) {
        r.g92X = g92x;
        r.g92Y = g92y;
    }
    return m;
}

void applyGCode(BodyReader& r, const Motion& m)
{
    // Only modes are set here. G84, G85, G92 and G93 have no case because processBlock carries
    // them out once the radius and centre words are in. The modes stay in the context for later
    // blocks that have no G word.
    switch (m.gCode) {
    case 0:
        r.c.machineMode = kNcMachineMill;
        NcBuild_SetMode(&r.c, kNcModeLinear);
        break;
    case 1:
        NcBuild_SetMode(&r.c, kNcModeLinear);
        break;
    case 2:
        NcBuild_SetMode(&r.c, kNcModeArcCw);
        break;
    case 3:
        NcBuild_SetMode(&r.c, kNcModeArcCcw);
        break;
    case 5:
        r.c.machineMode = kNcMachineDrill;
        break;
    case 32:
        r.c.machineMode = kNcMachineMill;
        NcBuild_SetMode(&r.c, kNcModeCircleInCw);
        break;
    case 33:
        r.c.machineMode = kNcMachineMill;
        NcBuild_SetMode(&r.c, kNcModeCircleInCcw);
        break;
    case 82:
        NcBuild_SetMode(&r.c, kNcModeDip);
        if (m.dipPitch)
            r.c.pitch = m.pitch;
        if (m.dipRow)
            r.c.rowSpacing = m.row;
        break;
    case 83:
        NcBuild_SetMode(&r.c, kNcModeEightPin);
        break;
    default:
        break;
    }
}

// A repeat count beyond this is taken as this many (a damaged count must not fill the memory).
constexpr int32_t kMaxRepeat = 10000;

void stepRepeat(BodyReader& r, const Motion& m)
{
    NcBuildContext* c = &r.c;
    // Mirroring and swapping hold for one block only, so each block starts from the plain
    // orientation.
    NcBuild_SetOrientation(c, 0, 0, 0);
    // M08, M01 and M25 each stand alone: the first one found is carried out and the rest of the
    // block's repeat words are not looked at.
    if (r.words.Has('M', 8)) {
        NcBuild_PopPattern(c);
        return;
    }
    if (r.words.Has('M', 1)) {
        NcBuild_ResetPatternRange(c);
        r.patX = r.patY = 0;
        return;
    }
    if (r.words.Has('M', 25)) {
        NcBuild_BeginPattern(c);
        return;
    }
    bool request = false, rGiven = false;
    // The count includes the original, so without an R word an M02 makes one copy.
    int32_t n = 2;
    int swap = 0, mirrorX = 0, mirrorY = 0;
    for (const NcWord& wd : r.words.words) {
        if (wd.letter == 'M' && wd.kind == kNcInteger) {
            if (wd.value == 2) {
                if (m.stepX != 0 || m.stepY != 0) {
                    request = true;
                } else if (r.lastRepeatCounted) {
                    // A bare M02 right after a counted repeat adds one copy at the next place of
                    // that row.
                    NcBuild_RepeatPattern(c, r.nextX, r.nextY);
                    r.patX = r.nextX;
                    r.patY = r.nextY;
                }
            } else if (wd.value == 70) {
                swap = 1;
            } else if (wd.value == 80) {
                mirrorX = 1;
            } else if (wd.value == 90) {
                mirrorY = 1;
            }
        } else if (wd.letter == 'R' && wd.kind == kNcInteger) {
            rGiven = true;
            n = wd.value >= 2 ? static_cast<int32_t>(wd.value > kMaxRepeat ? kMaxRepeat : wd.value) : 2;
        }
    }
    // The words are only gathered in the loop, because R, M70, M80 and M90 may follow the M02. The
    // orientation must be set before the copies are made.
    NcBuild_SetOrientation(c, swap, mirrorX, mirrorY);
    if (request) {
        NcBuild_SetPatternRange(c);
        // With a count of 3, a step of 1000 and patX at 0, copies go to 1000 and 2000. patX then
        // ends at 2000, and nextX is 3000 if the count was written. The products are 64 bits wide,
        // since a large step times the count would not fit in 32.
        for (int32_t k = 1; k < n; ++k)
            NcBuild_RepeatPattern(c, NcFile_Add(r.patX, int64_t {k} * m.stepX), NcFile_Add(r.patY, int64_t {k} * m.stepY));
        const int32_t px = r.patX, py = r.patY;
        r.patX = NcFile_Add(px, int64_t {n - 1} * m.stepX);
        r.patY = NcFile_Add(py, int64_t {n - 1} * m.stepY);
        if (rGiven) {
            r.nextX = NcFile_Add(px, int64_t {n} * m.stepX);
            r.nextY = NcFile_Add(py, int64_t {n} * m.stepY);
        }
    } else if (rGiven) {
        // An R without an M02 repeats hits and not the pattern, so the pattern offsets stay as
        // they are.
        NcBuild_RepeatHits(c, n, m.stepX, m.stepY);
    }
    // Renewed by each block that gets this far, so an ordinary block in between ends the chance
    // for a bare M02 to continue the row.
    r.lastRepeatCounted = rGiven;
}

// Cuts a trailing ";" comment off a body line (CAD tools append tool attributes that way).
void cutComment(char* line)
{
    for (char* p = line + 1; *p; ++p) {
        if (*p == ',' && p != line)
            return; // a text follows: a ";" in it is text
        if (*p == ';') {
            // The semicolon becomes the terminator, so "X100Y200;note*" is left as "X100Y200*".
            p[0] = '*';
            p[1] = '\0';
            return;
        }
    }
}

// A cut (G01, G02, G03) of rout mode with no rout path open, no M15 before it, moves the tool up:
// it cuts nothing and is left out, and the file's report says so.
void noteToolUpMove(BodyReader& r, const char* line)
{
    // A motion of -1, with no G00 to G03 read yet, is not noted, and neither is a rapid move after
    // G00.
    const NcBuildContext& c = r.c;
    const bool cut = r.motion >= 1 && (c.mode == kNcModeLinear || c.mode == kNcModeArcCw || c.mode == kNcModeArcCcw);
    const bool open = c.current && c.current->type == kNcMillPath;
    if (c.machineMode == kNcMachineMill && c.posSet && c.marker == kNcMarkerNone && cut && !open)
        NcReport_NoteLine(r.report, &NcImportReport::toolUpMoves, line);
}

// Carries out one block in a fixed order: positions, closing of a path, mode, tool, opening of a
// path, radius and centre, the element itself, then repeats. A change to this order changes what a
// block holding several codes means.
void processBlock(BodyReader& r, const char* line)
{
    NcBuildContext* c = &r.c;
    // Cleared for each block, so that a block without coordinates is not taken for a hit at the
    // last position.
    c->posSet = 0;
    NcBuild_TakeModeCodes(c, &r.words);
    Motion m = applyMotionWords(r);
    // An M16 or M17 ends the open path before this block's G code and tool can change the mode or
    // tool it was made with.
    if (r.words.Has('M', 16) || r.words.Has('M', 17))
        NcBuild_CloseElement(c);
    applyGCode(r, m);
    if (m.gCode >= 0 && m.gCode <= 3)
        r.motion = m.gCode;
    if (int64_t t = r.words.TakeTool())
        selectTool(r, t);
    // Comes after the mode and the tool, so a path opened here starts under those of its own
    // block.
    if (r.words.Has('M', 15))
        NcBuild_StartMillPath(c);
    // The end of the program ends the read after its block: a hit on its line is still drilled.
    r.ended = r.words.Has('M', 30) || r.words.Has('M', 0);
    if (r.words.Has('M', 71) || r.words.Has('M', 72)) {
        // A unit switch in the body changes the unit; a whole format of the other unit when the
        // digits were those of the old one (2.4 inch and 3.3 mm), so that numbers keep their size.
        const bool metric = r.words.Has('M', 71);
        // A switch to the unit already in force changes nothing and keeps the file's own digits.
        if (metric && r.f.unit != kNcFileMm)
            r.f = NcFile_MakeFormat(1, r.f.zeros, 3, 3);
        else if (!metric && r.f.unit == kNcFileMm)
            r.f = NcFile_MakeFormat(0, r.f.zeros, 2, 4);
        // A block with a unit switch ends here: it adds no element and is not looked at for
        // repeats.
        return;
    }
    for (const NcWord& wd : r.words.words) {
        if (wd.kind != kNcConverted)
            continue;
        if (wd.letter == 'A')
            NcBuild_SetRadius(c, static_cast<int32_t>(wd.value));
        else if (wd.letter == 'I')
            NcBuild_SetCentreI(c, static_cast<int32_t>(wd.value));
        else if (wd.letter == 'J')
            NcBuild_SetCentreJ(c, static_cast<int32_t>(wd.value));
    }
    switch (m.gCode) {
    case 82:
    // G82 and G83 only prepare a mode, so their own block adds no element.
    case 83:
        break;
    case 84:
        NcBuild_AddDrillCircle(c);
        break;
    case 85:
        NcBuild_AddDrillSlot(c);
        break;
    case 92:
        c->origin = {r.g92X, r.g92Y};
        break;
    case 93:
        NcBuild_SetToolingOffset(c, m.toolX, m.toolY);
        break;
    default:
        // The later tests win: a block with both M06 and M47 ends as a message, and a text code
        // overrides both.
        if (r.words.Has('M', 6))
            c->marker = kNcMarkerStop;
        if (r.words.Has('M', 47))
            c->marker = kNcMarkerMessage;
        if (r.words.Has('M', 97) || r.words.Has('M', 98)) {
            c->marker = r.words.Has('M', 97) ? kNcMarkerText0 : kNcMarkerText1;
            c->mode = kNcModeText;
        }
        noteToolUpMove(r, line);
        NcBuild_Flush(c);
        break;
    }
    // Repeats come after the block's own element, so that a pattern or hit to be copied is already
    // there.
    stepRepeat(r, m);
    NcBuild_ActivateFillet(c);
}

// Reads blocks until the input or the program ends. Tool lines and comments are settled here;
// other lines are split into words, converted and passed to processBlock.
void readBody(BodyReader& r, NcTextSource& source)
{
    char line[kNcLineSize];
    const char* pads = "XYIJAF";
    while (!r.ended && NcFile_ReadLine(source, line)) {
        // The size is read with the unit in force at this point of the body, which may differ from
        // the header's.
        if (line[0] == ';')
            Exc_ApplyHoleSizeComment(r.c.map, r.kind, line, r.f.unit);
        if (line[0] == '/' || line[0] == ';')
            continue;
        const bool cut = source.LastLineCut();
        cutComment(line);
        // What a long line held past the kept places is lost unless it was a comment.
        if (cut && std::strlen(line) > kNcLineKept)
            NcReport_NoteLine(r.report, &NcImportReport::cutLines, line);
        if (isToolLine(line)) {
            // A line such as "T01C0.8" in the body both defines the tool and selects it, while a
            // bare "T01" only selects.
            int32_t t = Exc_ParseToolDef(r.c.map, r.kind, line, r.f.zeros, r.f.unit, nullptr, r.report);
            r.c.posSet = 0;
            selectTool(r, t);
            continue;
        }
        r.words.Clear();
        int pos = 0;
        NcWord word;
        while (NcFile_ParseWord(line, &pos, pads, r.f.padDigits, &word)) {
            // All after the comma is text for the block, so parsing stops before its letters could
            // be taken for words.
            if (word.letter == ',') {
                NcBuild_SetText(&r.c, line + pos);
                break;
            }
            // F is no coordinate, so the first call refuses it and it is converted as a feed.
            if (!NcFile_ConvertCoordinate(&word, "XYIJA", r.f) && word.letter == 'F')
                NcFile_ConvertFeed(&word, r.f.unit, r.f.scale);
            // Codes are translated before the word is stored, so processBlock only has to know the
            // codes of format 2.
            if (r.formatCode == kExcFormat1)
                translateFormatOne(&word);
            if (r.reversal)
                reverseDirection(&word);
            r.words.Add(word);
        }
        if (NcFile_HoldsFarNumber(r.words)) {
            NcReport_NoteLine(r.report, &NcImportReport::farBlocks, line);
            // The block is dropped whole: neither its codes nor its other coordinates take effect.
            continue;
        }
        if (!r.words.Empty())
            processBlock(r, line);
    }
}

} // namespace

// Reads a whole source into the table and element list: header, format detection, body, sorting,
// report. formatCode works both ways, as the start value for a file without FMAT and as the code
// found. Bad content is told through the report, and the return value is 0 in every case.
int Exc_ImportSource(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                     NcTextSource& source, int32_t* formatCode, NcImportReport* report)
{
    NcImportReport local;
    // Without a caller's report a local one takes its place, so the code below can write to it
    // without asking.
    NcImportReport& rep = report ? *report : local;
    if (w)
        Undo_BeginNonUndoable(w);
    NcToolMap map;
    NcToolMap_Init(&map, table, 1);
    const int slot = kind == kNcTypeMill ? 2 : 1;
    ExcHeader h;
    h.format = NcFile_GetImportFormat(w, slot);
    h.coordMode = w && w->settings && w->settings->machineMode[slot] ? 2 : 1;
    h.formatCode = formatCode && *formatCode == kExcFormat1 ? kExcFormat1 : kExcFormat2;
    // Kept apart because the header changes h.format, and the detection gets both the header's
    // result and the settings it started from.
    const NcImportFormat settings = h.format;
    h.report = &rep;
    const bool closed = Exc_ReadHeader(w, &map, kind, &h, source) != 0;
    // Without an M48 the source was rewound, so an advanced position shows that a header was there
    // even if it never closed.
    const bool header = closed || source.Consumed() > 0;
    if (header && !closed)
        NcReport_Warn(&rep, Msg_GetText(kMsgNcImport, 26), rep.file.c_str());
    if (!h.versionGiven)
        h.version = excVersionOf(w, kind);

    // The header may leave the number format open: the detection decides from the body.
    ExcDetection d;
    if (Exc_DetectFormat(source, h, settings, &d, &rep.reference)) {
        NcImportFormat chosen = d.chosen;
        if (d.ambiguous) {
            char text[kMsgBufferSize];
            const std::string a = Exc_DescribeFormat(d.chosen), b = Exc_DescribeFormat(d.alternative);
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 21), a.c_str(), b.c_str());
            // Only a clear No takes the other reading.
            if (Ui_AskYesNo(w, text, Msg_GetText(kMsgNcImport, kind == 2 ? 1 : 2)) == kUiNo)
                chosen = d.alternative;
        }
        // The format is announced only if it differs from the header's or the user was asked.
        const bool same = chosen.unit == h.format.unit && chosen.scale == h.format.scale &&
                          chosen.zeros == h.format.zeros && chosen.padDigits == h.format.padDigits;
        h.format = chosen;
        rep.formatDetected = true;
        if (!same || d.ambiguous)
            NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 20), Exc_DescribeFormat(chosen).c_str());
        if (d.byExtents) {
            // Told by the other layers: said with the reading passed over, for the log.
            char text[kMsgBufferSize];
            const std::string a = Exc_DescribeFormat(chosen), b = Exc_DescribeFormat(d.alternative);
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 27), rep.file.c_str(), a.c_str(), b.c_str());
            rep.formatGuess = text;
        } else if (d.digitsGuessed) {
            // No digits stated: the guess is said with what it was made from, for the log.
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 24), static_cast<int>(d.digitCount),
                              Exc_DescribeFormat(chosen).c_str());
            rep.formatGuess = text;
        }
    }
    rep.format = h.format;

    // The values follow the order of the struct's members, so a member added before words has to
    // be added here too. The format is the one left after detection.
    BodyReader r {w, kind, {}, h.format, h.formatCode, h.reversal, {}};
    r.report = &rep;
    NcBuild_Init(&r.c, w, 1, h.coordMode, layer, &map, table, elements, plated, h.version);
    // Zero means that the caller sets no limit, and the context keeps its own.
    if (rep.repeatLimit > 0)
        r.c.repeatLimit = rep.repeatLimit;
    readBody(r, source);
    // A path still open when the input ends has to be closed before the elements are sorted and
    // reported.
    NcBuild_CloseElement(&r.c);

    NcEd_SortElementsByTool(w, table, elements);
    rep.hits = r.c.hits;
    // Holes without a header and without a tool ever chosen: most likely not a drill file at all
    // (a placement list, a report) whose numbers were taken for coordinates.
    if (!header && !r.toolSelected && r.c.hits > 0) {
        char count[32];
        std::snprintf(count, sizeof count, "%lld", static_cast<long long>(r.c.hits));
        NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 23), count);
    }
    rep.unknownLines = r.c.unknownLines;
    rep.firstUnknownLine = r.c.firstUnknownLine;
    rep.filletFailed = r.c.filletFailed;
    // Needs the map, so it has to come before the map is freed below.
    NcReport_ToolMap(&rep, &map, elements, table, kind == kNcTypeDrill);
    if (rep.filletFailed)
        NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 12), "");
    if (r.c.repeatsCut)
        NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 13), "");
    NcReport_AddLineNotices(&rep);
    rep.bytes = source.Consumed();
    if (formatCode)
        *formatCode = h.formatCode;
    NcToolMap_Free(&map);
    if (w)
        Undo_PopTag(w);
    return 0;
}

// Opens the path, reads it through Exc_ImportSource and closes it again. The result is 1 only if
// the file could not be opened.
int Exc_ImportFile(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                   const char* path, int32_t* formatCode, NcImportReport* report)
{
    FILE* file = Os_OpenRegularFile(path);
    if (!file) {
        NcReport_Error(w, report, 303, path);
        return 1;
    }
    NcImportReport local;
    NcImportReport& rep = report ? *report : local;
    // Set before reading starts, because the warning about an unclosed header and the format
    // notice print this name.
    rep.file = path;
    NcTextSource source(file);
    int r = Exc_ImportSource(w, layer, kind, table, elements, plated, source, formatCode, &rep);
    std::fclose(file);
    return r;
}
