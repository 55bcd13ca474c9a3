#pragma once
// The text-scanning pieces every NC file reader shares: a buffered text source with rewind, the
// line reader (printable characters only, upper case, ended by the block terminator "*"), the word
// parser with zero filling, the conversion of file numbers into internal units, and the number
// format of one import taken from the drill or mill format settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct Workspace;

// Units of a file number: integers are divided by the scale and read in this unit; decimals are
// millimetres for kNcFileMm and inches otherwise.
enum NcFileUnit : int32_t {
    kNcFileMil = 0,
    kNcFileMm = 1,
    kNcFileInch = 2,
};

struct NcImportFormat {
    int32_t unit = kNcFileMil;
    int32_t scale = 10;
    int32_t totalDigits = 6;
    int32_t padDigits = 6; // total digits when trailing zeros are omitted, else 0
    int32_t zeros = 1;     // 0 leading omitted, 1 trailing omitted, 2 none
    int32_t intDigits = 2;
    int32_t decDigits = 4;
};

// The format of the slot (1 drill, 2 mill) as its settings give it.
NcImportFormat NcFile_GetImportFormat(const Workspace* w, int slot);
// The same from explicit values (units 0 English, 1 metric).
NcImportFormat NcFile_MakeFormat(int32_t units, int32_t zeros, int32_t intDigits, int32_t decDigits);
// 10^exponent for exponents 0-6 (a digit pattern of the unit line gives up to six decimals); any
// other exponent keeps 10,000.
int32_t NcFile_Scale(int exponent);

// A text read front to back, from a file or from memory, with rewind.
class NcTextSource {
public:
    NcTextSource(const char* data, size_t size) : mem_(data), memSize_(size) {}
    explicit NcTextSource(FILE* file) : file_(file), buffer_(1 << 16) {}
    int Get()
    {
        if (pos_ < len_)
            return static_cast<unsigned char>(data()[pos_++]);
        return Refill();
    }
    void Rewind();
    // Back to an offset that Consumed() gave earlier.
    void Seek(size_t offset);
    // Bytes consumed so far (for progress and benchmarks).
    size_t Consumed() const { return base_ + pos_; }
    // Whether the line read last was longer than the kept places (its rest was passed over).
    bool LastLineCut() const { return lastCut_; }
    void SetLastLineCut(bool cut) { lastCut_ = cut; }
    // The parentheses of the rest passed over, for a reader whose comments may span lines: their
    // sum (an opening one counts 1, a closing one -1) and the lowest sum on the way (0 or below).
    int64_t CutParenSum() const { return cutSum_; }
    int64_t CutParenLowest() const { return cutLowest_; }
    void NoteCutParen(char c)
    {
        cutSum_ += c == '(' ? 1 : c == ')' ? -1 : 0;
        cutLowest_ = cutSum_ < cutLowest_ ? cutSum_ : cutLowest_;
    }
    void ClearCutParens() { cutSum_ = cutLowest_ = 0; }

private:
    const char* data() const { return file_ ? buffer_.data() : mem_; }
    int Refill();

    FILE* file_ = nullptr;
    const char* mem_ = nullptr;
    size_t memSize_ = 0;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
    size_t base_ = 0;
    bool started_ = false;
    bool lastCut_ = false;
    int64_t cutSum_ = 0, cutLowest_ = 0;
};

constexpr int kNcLineKept = 510;          // printable characters kept per line
constexpr int kNcLineSize = kNcLineKept + 2; // with the terminator "*" and the NUL

// Reads one line into buffer (kNcLineSize bytes): printable non-blank characters only, upper
// case, "*" appended. 0 at the end of the text with nothing left; 1 otherwise. A line longer than
// the kept places keeps its first kNcLineKept characters and the rest of it is passed over
// (LastLineCut tells, so that the reader can say so): the lines after it are read as ever.
int NcFile_ReadLine(NcTextSource& source, char* buffer);

enum NcWordKind : uint8_t {
    kNcNoValue = 0,
    kNcInteger = 1,
    kNcDecimal = 2,
    kNcConverted = 3,
};

struct NcWord {
    char letter = 0;
    uint8_t kind = kNcNoValue;
    uint8_t consumed = 0;
    uint8_t zeroForm = 2; // integers of two characters or more: 1 a leading "0", 0 a trailing "0"
    uint8_t beyond = 0;   // converted: the number lay beyond the coordinate range (value clamped)
    int64_t value = 0;    // integer and converted values
    double decimal = 0;
};

// Parses the word at *pos; 0 at the block terminator (or the end of the text), else 1. "/", "$"
// and "," come back at once as letters without a value. Integers of a pad letter shorter than
// the pad digits are filled with zeros on the right.
int NcFile_ParseWord(const char* line, int* pos, const char* padLetters, int padDigits, NcWord* word);
// Integers are divided by the scale and read in the unit; decimals are millimetres (unit mm) or
// inches. Results are internal units, rounded half away from zero and clamped (beyond set when
// the number lay outside the range); kind becomes 3.
void NcFile_ConvertNumber(NcWord* word, int32_t unit, int32_t scale);
// Converts the word when its letter is one of the coordinate letters; true when it was one.
bool NcFile_ConvertCoordinate(NcWord* word, const char* letters, const NcImportFormat& f);
// A feed word as internal units per second: decimals are units per minute (mm or inches),
// integers are divided by 6 and then converted as coordinates.
void NcFile_ConvertFeed(NcWord* word, int32_t unit, int32_t scale);

// The words of one block, in file order.
struct NcWordList {
    std::vector<NcWord> words;
    void Clear()
    {
        words.clear();
        codes[0][0] = codes[0][1] = codes[1][0] = codes[1][1] = 0;
    }
    // Appends the word and notes a G or M code of 0-127 for Has.
    void Add(const NcWord& w)
    {
        words.push_back(w);
        if ((w.letter == 'G' || w.letter == 'M') && w.kind == kNcInteger && w.value >= 0 && w.value < 128)
            codes[w.letter == 'M'][w.value >> 6] |= uint64_t {1} << (w.value & 63);
    }
    bool Empty() const { return words.empty(); }
    // The first unconsumed word with the letter and integer value; consumed; 1 when found.
    int TakeCode(char letter, int64_t number);
    // The first unconsumed word of the letter without a value; consumed.
    int TakeBare(char letter);
    // The first unconsumed T word with an integer other than 0 (a negative number names a tool
    // too, which the tool map gives a free id); consumed; 0 when none.
    int64_t TakeTool();
    bool Has(char letter, int64_t number) const;
    const NcWord* Find(char letter) const;
    uint64_t codes[2][2] = {{0, 0}, {0, 0}}; // G and M codes present, by bit
};

// Whether a converted coordinate, centre or radius word of the block (X, Y, I, J, A, R) lay beyond
// the coordinate range: a reader leaves such a block out (and says so) rather than put its point
// at the edge of the range.
bool NcFile_HoldsFarNumber(const NcWordList& words);

// Clamps a 64-bit value into the internal coordinate range.
int32_t NcFile_Clamp(int64_t value);
// A sum of a position and an offset, clamped into the range.
inline int32_t NcFile_Add(int64_t a, int64_t b) { return NcFile_Clamp(a + b); }
