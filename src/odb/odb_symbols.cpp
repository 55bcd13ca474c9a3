/*
 * Recognises standard symbol names and handles the wheel file that uses such names. A name is cut
 * into alternating runs of letters and numbers, a zero rotation suffix is dropped, and the letter
 * runs are looked up in a fixed table; the number runs become the symbol's sizes. Separate helpers
 * split a unit word from an entry and scale a size to design units. Wheel records are read and
 * written one line each, with the symbol kept as text and not checked against the table.
 */
#include "odb/odb_symbols.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/str_text.h"
#include "odb/odb_files.h"

namespace {

struct Row {
    int id;
    // Entries from count on are null, so a comparison must stay below count.
    const char* words[6];
    int count;
};

// The words of each standard symbol: the one that starts the name, then those between numbers.
constexpr Row kRows[] = {
    {kOdbSymBfr, {"bfr"}, 1},
    {kOdbSymBfs, {"bfs"}, 1},
    {kOdbSymDi, {"di", "x"}, 2},
    {kOdbSymDonutR, {"donut_r", "x"}, 2},
    {kOdbSymDonutS, {"donut_s", "x"}, 2},
    {kOdbSymEl, {"el", "x"}, 2},
    {kOdbSymHexL, {"hex_l", "x", "x"}, 3},
    {kOdbSymHexS, {"hex_s", "x", "x"}, 3},
    {kOdbSymHole, {"hole", "xpx", "x"}, 3},
    {kOdbSymMoire, {"moire", "x", "x", "x", "x", "x"}, 6},
    {kOdbSymNull, {"null"}, 1},
    {kOdbSymOct, {"oct", "x", "x"}, 3},
    {kOdbSymOval, {"oval", "x"}, 2},
    {kOdbSymOvalH, {"oval_h", "x"}, 2},
    {kOdbSymRect, {"rect", "x"}, 2},
    {kOdbSymRectChamfer, {"rect", "x", "xc", "x"}, 4},
    {kOdbSymRectRound, {"rect", "x", "xr", "x"}, 4},
    {kOdbSymRound, {"r"}, 1},
    {kOdbSymSquare, {"s"}, 1},
    {kOdbSymSrThs, {"sr_ths", "x", "x", "x", "x"}, 5},
    {kOdbSymSThs, {"s_ths", "x", "x", "x", "x"}, 5},
    {kOdbSymSTho, {"s_tho", "x", "x", "x", "x"}, 5},
    {kOdbSymRcThs, {"rc_ths", "x", "x", "x", "x", "x"}, 6},
    {kOdbSymRcTho, {"rc_tho", "x", "x", "x", "x", "x"}, 6},
    {kOdbSymThr, {"thr", "x", "x", "x", "x"}, 5},
    {kOdbSymThs, {"ths", "x", "x", "x", "x"}, 5},
    {kOdbSymTri, {"tri", "x"}, 2},
};

constexpr size_t kMaxName = 79;
constexpr int kMaxRuns = 6;

// The runs are views into the parsed name and must not outlive its buffer. Numbers are stored only
// after a first letter run, so numbers[i] is the run that follows letters[i].
struct Runs {
    std::string_view letters[kMaxRuns + 1];
    std::string_view numbers[kMaxRuns + 1];
    int letterCount = 0, numberCount = 0;
};

bool isLetter(char c)
{
    // "_" counts as a letter, which keeps words such as "donut_r" in one run. The cast matters
    // because isalpha is undefined for negative char values.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNumber(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// Letter runs and the number runs after them; false for another character or a seventh run.
bool splitRuns(std::string_view name, Runs* runs)
{
    size_t at = 0;
    while (at < name.size()) {
        size_t from = at;
        bool letters = isLetter(name[at]);
        if (!letters && !isNumber(name[at]))
            return false;
        while (at < name.size() && (letters ? isLetter(name[at]) : isNumber(name[at])))
            ++at;
        std::string_view run = name.substr(from, at - from);
        if (letters) {
            // Six runs is also the size of the caller's numbers array, so this limit keeps the
            // copying there within bounds.
            if (runs->letterCount == kMaxRuns)
                return false;
            runs->letters[runs->letterCount++] = run;
        } else if (runs->letterCount > 0) {
            if (runs->numberCount == kMaxRuns)
                return false;
            runs->numbers[runs->numberCount++] = run;
        }
    }
    return runs->letterCount > 0;
}

double number(std::string_view run)
{
    // The copy ends the text after the run. Read in place, the "0" of "rect0x10" would reach
    // strtod as "0x10", a hexadecimal 16.
    std::string copy(run);
    return std::strtod(copy.c_str(), nullptr);
}

bool equalNoCase(std::string_view a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

int matchRow(const Runs& runs)
{
    for (const Row& row : kRows) {
        // The name may have one word fewer than the row, its last size left out: "rect20x10xc5"
        // has three words and matches the four of the chamfered rectangle. The first fitting row
        // wins, and either way the loop below stays within the row's words.
        if (row.count != runs.letterCount && row.count != runs.letterCount + 1)
            continue;
        bool fits = true;
        for (int i = 0; i < runs.letterCount && fits; ++i)
            fits = equalNoCase(runs.letters[i], row.words[i]);
        if (fits)
            return row.id;
    }
    return kOdbSymNone;
}

} // namespace

int OdbSymbol_ParseStandard(std::string_view name, double numbers[6])
{
    // Cleared before any return, so a name that is not standard leaves only zeros.
    for (int i = 0; i < 6; ++i)
        numbers[i] = 0;
    Runs runs;
    if (name.empty() || name.size() > kMaxName || !splitRuns(name, &runs))
        return kOdbSymNone;
    std::string_view last = runs.letters[runs.letterCount - 1];
    // Equal counts mean the name ends in a number. "r10_0" has the letters "r" and "_" and the
    // numbers 10 and 0; the last pair is dropped and "r10" remains. Truncation makes "_0.5" count
    // as zero too.
    if (last.front() == '_' && runs.numberCount == runs.letterCount) {
        // A rotation suffix: only "_0" leaves the symbol standard.
        if (std::trunc(number(runs.numbers[runs.numberCount - 1])) != 0)
            return kOdbSymNone;
        name = name.substr(0, static_cast<size_t>(last.data() - name.data()));
        --runs.letterCount, --runs.numberCount;
        if (runs.letterCount == 0)
            return kOdbSymNone;
    }
    // Has to come before the count test, since "null" has no number and would fail it.
    if (equalNoCase(name, "null"))
        return kOdbSymNull;
    // Fails for a name that ends in letters, such as "rect20x".
    if (runs.letterCount != runs.numberCount)
        return kOdbSymNone;
    int id = matchRow(runs);
    if (id != kOdbSymNone && id != kOdbSymNull) {
        for (int i = 0; i < runs.numberCount; ++i)
            numbers[i] = number(runs.numbers[i]);
    }
    return id;
}

OdbSymbolName Odb_SplitSymbolName(const std::string& entry, OdbUnits fileUnits)
{
    OdbSymbolName out{entry, fileUnits};
    size_t blank = entry.find_last_of(' ');
    if (blank == std::string::npos)
        return out;
    std::string_view word = std::string_view(entry).substr(blank + 1);
    if (equalNoCase(word, "I") || equalNoCase(word, "M")) {
        out.units = equalNoCase(word, "M") ? OdbUnits::Mm : OdbUnits::Inch;
        // Drops all blanks before the unit word, so "r10  M" gives "r10". An entry with another
        // last word is kept whole, blanks included.
        size_t end = entry.find_last_not_of(' ', blank);
        out.name = end == std::string::npos ? std::string() : entry.substr(0, end + 1);
    }
    return out;
}

// Both dialects meet in the same units: 10 in inches is 10 × 12,700 = 127,000, and 254 in
// millimetres is 254 × 500 = 127,000.
int32_t Odb_SymbolSizeToUnits(double value, OdbUnits units)
{
    // A thousandth of an inch, or a micrometre (a thousandth of a millimetre).
    return Odb_FeatureToUnits(value / 1000.0, units);
}

bool OdbWheelFile::ReadRecords(OdbMappedFile& file, const std::string& firstType)
{
    std::string type = firstType;
    // The first record type has already been read by the caller, so the loop handles it before
    // asking for another.
    do {
        if (Str_CompareNNoCase(type.c_str(), "DCODE", 5) != 0) {
            file.Report(Odb_Message(kOdbMsgFont, 14));
            // In a do-while loop this jumps to the condition, which reads the next record type, so
            // an unknown record cannot repeat forever.
            continue;
        }
        OdbWheelDcode record;
        long dcode = 0;
        // The number is joined to the word, as in "DCODE10"; the match above guarantees the five
        // characters that substr skips. A bad number is reported, but the record is still added.
        if (!Odb_ParseLong(std::string_view(type).substr(5), &dcode))
            file.Report(Odb_Message(kOdbMsgFont, 13));
        record.dcode = static_cast<int32_t>(dcode);
        file.ReadFieldText(&record.symbol);
        // Two quote characters stand for an empty symbol.
        if (record.symbol == "\"\"")
            record.symbol.clear();
        dcodes.push_back(std::move(record));
    } while (file.ReadRecordType(&type));
    return true;
}

void OdbWheelFile::Write(OdbTextFile& w) const
{
    for (const OdbWheelDcode& record : dcodes) {
        w.PutText("DCODE");
        w.PutLong(record.dcode);
        w.PutFieldText(record.symbol);
        // These two fields are constants: a line read with another angle or mirror is written with
        // these.
        w.PutText(" 0 NO_MIRROR\n");
    }
}

int Odb_ParseWheelText(OdbWheelFile& wheel, const std::string& name, std::string text, OdbErrorLog* log)
{
    // Emptied first, because ReadRecords only appends.
    wheel.Clear();
    OdbMappedFile reader(&wheel, &wheel);
    reader.OpenText(name, std::move(text));
    reader.SetErrorLog(log);
    reader.ReadAll();
    return reader.ErrorCount();
}

std::string Odb_WheelText(const OdbWheelFile& wheel)
{
    // No handler is needed, as the wheel writes its own records through this object.
    OdbMappedFile writer(nullptr, nullptr);
    writer.OpenWrite("");
    wheel.Write(writer);
    return writer.Written();
}
