// The scanning pieces of the NC file readers.
#include "nc/files/nc_scan.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "model/units.h"

// Cuts NC text into blocks and words and turns their numbers into internal units. A reader takes a
// line with NcFile_ReadLine, calls NcFile_ParseWord from position 0 until it returns 0, and
// gathers the words in an NcWordList. NcImportFormat links the steps: its pad digits belong to the
// parser, its unit and scale to the conversion. Digits must be filled before they are scaled, and
// a converted word no longer counts as an integer, so TakeCode and TakeTool do not match it.
NcImportFormat NcFile_MakeFormat(int32_t units, int32_t zeros, int32_t intDigits, int32_t decDigits)
{
    NcImportFormat f;
    f.intDigits = intDigits;
    f.decDigits = decDigits;
    f.totalDigits = intDigits + decDigits;
    f.zeros = zeros;
    // With 2.4 digits and trailing zeros omitted, X015 is filled to 015000, which at scale 10
    // reads as 1500 mil.
    f.padDigits = zeros == 1 ? f.totalDigits : 0;
    if (units == 1) {
        f.unit = kNcFileMm;
        f.scale = NcFile_Scale(decDigits);
    } else if (decDigits > 2) {
        // Reading in mil uses up three of the decimals, so 2.4 leaves a scale of 10. With two
        // decimals or fewer the exponent would be negative and NcFile_Scale would give 10,000, so
        // those formats stay in inches.
        f.unit = kNcFileMil;
        f.scale = NcFile_Scale(decDigits - 3);
    } else {
        f.unit = kNcFileInch;
        f.scale = NcFile_Scale(decDigits);
    }
    return f;
}

NcImportFormat NcFile_GetImportFormat(const Workspace* w, int slot)
{
    const WsSettings* s = w ? w->settings : nullptr;
    if (!s || slot < 1 || slot > 2)
        return NcFile_MakeFormat(0, 1, 2, 4);
    return NcFile_MakeFormat(s->machineUnit[slot], s->machineZeros[slot], s->machineIntDigits[slot],
                             s->machineDecDigits[slot]);
}

int32_t NcFile_Scale(int exponent)
{
    static constexpr int32_t kPowers[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    return exponent >= 0 && exponent <= 6 ? kPowers[exponent] : 10000;
}

void NcTextSource::Rewind()
{
    if (file_) {
        std::rewind(file_);
        len_ = 0;
        base_ = 0;
    }
    pos_ = 0;
    started_ = false;
}

void NcTextSource::Seek(size_t offset)
{
    if (file_) {
        std::fseek(file_, static_cast<long>(offset), SEEK_SET);
        base_ = offset;
        len_ = 0;
        pos_ = 0;
        return;
    }
    started_ = true;
    len_ = memSize_;
    pos_ = offset < memSize_ ? offset : memSize_;
}

int NcTextSource::Refill()
{
    if (!file_) {
        // len_ starts at 0, so the first Get of a memory text lands here and opens the whole text
        // at once; later calls mean its end.
        if (!started_) {
            started_ = true;
            len_ = memSize_;
            if (pos_ < len_)
                return static_cast<unsigned char>(mem_[pos_++]);
        }
        return EOF;
    }
    // The spent buffer is counted before its length is overwritten, which keeps Consumed right
    // across reads.
    base_ += len_;
    pos_ = 0;
    len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (len_ == 0)
        return EOF;
    return static_cast<unsigned char>(buffer_[pos_++]);
}

int NcFile_ReadLine(NcTextSource& source, char* buffer)
{
    int kept = 0;
    bool quoted = false; // blanks inside double quotes are text
    source.SetLastLineCut(false);
    source.ClearCutParens();
    int c = source.Get();
    // The text has ended when not one character is left: an empty line still gives "*" and 1, and
    // so does a last line without a newline.
    if (c == EOF) {
        buffer[0] = '\0';
        return 0;
    }
    for (; c != EOF && c != '\n'; c = source.Get()) {
        if (c == '"')
            quoted = !quoted;
        if ((c < ' ' || (c == ' ' && !quoted)) || c >= 0x7f)
            continue;
        // Stopping at 510 leaves places 510 and 511 for the terminator and the NUL.
        if (kept == kNcLineKept) {
            source.SetLastLineCut(true);
            source.NoteCutParen(static_cast<char>(c));
            continue;
        }
        buffer[kept++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    buffer[kept] = '*';
    buffer[kept + 1] = '\0';
    return 1;
}

namespace {

// A letter of a short set (pad and coordinate letters): a plain loop, cheaper than a call.
inline bool inSet(const char* set, char c)
{
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

} // namespace

int NcFile_ParseWord(const char* line, int* pos, const char* padLetters, int padDigits, NcWord* word)
{
    *word = NcWord {};
    char c = line[*pos];
    if (c == '\0' || c == '*')
        return 0;
    ++*pos;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 32);
    word->letter = c;
    if (c == '/' || c == '$' || c == ',')
        return 1;
    char next = line[*pos];
    // A bare X or Y counts as the integer 0, so "XY5*" gives X 0 and Y 5; other bare letters stay
    // without a value for TakeBare.
    if ((c == 'X' || c == 'Y') && (next == '*' || next == '\0' || (next >= 'A' && next <= 'Z'))) {
        word->kind = kNcInteger;
        return 1;
    }
    // The number's extent: an optional sign, then digits and points (at most 512 characters).
    const int start = *pos;
    int end = start;
    if (line[end] == '+' || line[end] == '-')
        ++end;
    const int digitsStart = end;
    bool point = false;
    // Further points are swallowed too: "1.2.3" is one word, of which strtod reads 1.2.
    while (end - start < 512 && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.')) {
        point = point || line[end] == '.';
        ++end;
    }
    *pos = end;
    const int n = end - start;
    if (end == digitsStart)
        return 1; // nothing, or a sign alone: no value
    if (point) {
        char text[520];
        const size_t len = static_cast<size_t>(n < 0 ? 0 : n > 512 ? 512 : n);
        std::memcpy(text, line + start, len);
        text[len] = '\0';
        word->kind = kNcDecimal;
        word->decimal = std::strtod(text, nullptr);
        if (!std::isfinite(word->decimal))
            word->decimal = 0;
        return 1;
    }
    word->kind = kNcInteger;
    if (n > 1) {
        if (line[start] == '0')
            word->zeroForm = 1;
        // Tested second, so a number with zeros at both ends, such as 0120, counts as a trailing
        // zero.
        if (line[end - 1] == '0')
            word->zeroForm = 0;
    }
    int digits = end - digitsStart;
    // Zeros filled on the right for pad letters shorter than the pad digits.
    int pad = 0;
    // The sign is not counted: with six pad digits X-15 has two digits, gets four zeros and
    // becomes -150000.
    if (padLetters && digits < padDigits && inSet(padLetters, c))
        pad = padDigits - digits;
    int64_t v = 0;
    bool saturated = false;
    for (int k = digitsStart; k < end; ++k) {
        // Tested before the step, because v * 10 + 9 must still fit into 64 bits.
        if (v > (INT64_MAX - 9) / 10) {
            saturated = true;
            break;
        }
        v = v * 10 + (line[k] - '0');
    }
    for (int k = 0; k < pad && !saturated; ++k) {
        if (v > INT64_MAX / 10)
            saturated = true;
        else
            v *= 10;
    }
    if (saturated)
        v = INT64_MAX;
    word->value = line[start] == '-' ? (saturated ? INT64_MIN : -v) : v;
    return 1;
}

int32_t NcFile_Clamp(int64_t value)
{
    return static_cast<int32_t>(value > kUnitsLimit ? kUnitsLimit : value < -kUnitsLimit ? -kUnitsLimit : value);
}

namespace {

// Internal units per file unit: mil, millimetre, inch.
constexpr double kPerUnit[3] = {12700.0, 500000.0, 12700000.0};

int64_t roundHalfAway(double v)
{
    // Values this large, and NaN, are replaced before the cast, which would be undefined for many
    // of them; 2^40 still lies outside the 32-bit range, so setConverted notes the number as
    // beyond.
    if (!(v < 1e12 && v > -1e12))
        return v > 0 ? int64_t {1} << 40 : -(int64_t {1} << 40);
    return static_cast<int64_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The converted value, clamped into the range; the word notes a number that lay beyond it.
void setConverted(NcWord* word, int64_t v)
{
    word->value = NcFile_Clamp(v);
    word->beyond = word->value != v ? 1 : 0;
    word->kind = kNcConverted;
}

int unitIndex(int32_t unit) { return unit == kNcFileMm ? 1 : unit == kNcFileInch ? 2 : 0; }

} // namespace

void NcFile_ConvertNumber(NcWord* word, int32_t unit, int32_t scale)
{
    // Decimals ignore the scale, and a mil format reads them as inches: 1.5 gives 19,050,000.
    // Words without a value or already converted pass through unchanged, so a second call does not
    // scale twice.
    if (word->kind == kNcDecimal) {
        setConverted(word, roundHalfAway(word->decimal * (unit == kNcFileMm ? kPerUnit[1] : kPerUnit[2])));
    } else if (word->kind == kNcInteger) {
        const double per = kPerUnit[unitIndex(unit)];
        // Whole multiples convert exactly in integers (the common 2.4 inch and 3.3 mm formats).
        const int64_t whole = static_cast<int64_t>(per) % scale == 0 ? static_cast<int64_t>(per) / scale : 0;
        // In 2.4, 12345 times 1270 gives 15,678,150. The limit keeps the product within 64 bits; a
        // scale that does not divide evenly, such as 1000 in mil, goes through double.
        if (whole && word->value < 1000000000LL && word->value > -1000000000LL)
            setConverted(word, word->value * whole);
        else
            setConverted(word, roundHalfAway(static_cast<double>(word->value) / scale * per));
    }
}

bool NcFile_ConvertCoordinate(NcWord* word, const char* letters, const NcImportFormat& f)
{
    if (!word->letter || !inSet(letters, word->letter))
        return false;
    NcFile_ConvertNumber(word, f.unit, f.scale);
    // True tells that the letter matched: a listed letter without a value also gives true and
    // stays unconverted.
    return true;
}

void NcFile_ConvertFeed(NcWord* word, int32_t unit, int32_t scale)
{
    if (word->kind == kNcDecimal) {
        word->decimal /= 60.0;
        NcFile_ConvertNumber(word, unit == kNcFileMm ? kNcFileMm : kNcFileInch, scale);
    } else if (word->kind == kNcInteger) {
        word->value /= 6;
        NcFile_ConvertNumber(word, unit, scale);
    }
}

int NcWordList::TakeCode(char letter, int64_t number)
{
    // The word stays in the list and is just marked, so a repeated code can be taken once per
    // occurrence and Has still sees it.
    for (NcWord& w : words)
        if (!w.consumed && w.letter == letter && w.kind == kNcInteger && w.value == number) {
            w.consumed = 1;
            return 1;
        }
    return 0;
}

int NcWordList::TakeBare(char letter)
{
    for (NcWord& w : words)
        if (!w.consumed && w.letter == letter && w.kind == kNcNoValue) {
            w.consumed = 1;
            return 1;
        }
    return 0;
}

int64_t NcWordList::TakeTool()
{
    for (NcWord& w : words)
        if (!w.consumed && w.letter == 'T' && w.kind == kNcInteger && w.value != 0) {
            w.consumed = 1;
            return w.value;
        }
    return 0;
}

bool NcWordList::Has(char letter, int64_t number) const
{
    // Read from the bits that Add sets, two 64-bit halves per letter: G90 is bit 26 of the second.
    // A bit outlasts the consuming or converting of its word, and a word pushed without Add is
    // missed here.
    if ((letter == 'G' || letter == 'M') && number >= 0 && number < 128)
        return (codes[letter == 'M'][number >> 6] >> (number & 63)) & 1;
    for (const NcWord& w : words)
        if (w.letter == letter && w.kind == kNcInteger && w.value == number)
            return true;
    return false;
}

const NcWord* NcWordList::Find(char letter) const
{
    // The pointer leads into the vector, so a later Add or Clear can leave it dangling.
    for (const NcWord& w : words)
        if (w.letter == letter)
            return &w;
    return nullptr;
}

bool NcFile_HoldsFarNumber(const NcWordList& words)
{
    for (const NcWord& w : words.words)
        if (w.kind == kNcConverted && w.beyond && inSet("XYIJAR", w.letter))
            return true;
    return false;
}
