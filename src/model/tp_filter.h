#pragma once
// The test point selection filter: which pads of a net may become test points. Four entries, one
// per kind of pad, each with the sides it allows, a minimum pad size and D-code texts; and a
// general filter of options that apply to every kind. The fixture configuration holds both and
// saves them as the two blocks *TESTPT_GENFILTER and *TESTPT_FILTERS, read and written here.
//
// The block readers read words from a TpTokens, so the design file's lexer and the fixture
// configuration file's reader both serve them through a small adapter. A reader reads the whole
// block into a copy first: a block it cannot read leaves the filter as it was.
#include <cstdint>
#include <string>
#include <string_view>

// Kinds of a filter entry (the pads it rules).
constexpr int32_t kTpfKindThroughPin = 1; // component pins with a padstack of their own
constexpr int32_t kTpfKindSmtPin = 2;     // component pins with a single pad aperture
constexpr int32_t kTpfKindVia = 3;
constexpr int32_t kTpfKindFlash = 4;      // loose flashes (net nodes)
constexpr int32_t kTpfKindNone = 5;       // what a null entry reads as

// A D-code text holds at most 79 characters and its terminator.
constexpr int kTpfTextSize = 80;

// The general filter, seven options. Flags are 0 off, anything else on; the size is in units.
struct TpGenFilter {
    int32_t applyTopMask = 0;
    int32_t applyBottomMask = 0;
    int32_t endPointsOnly = 1;          // 0: all points of the net
    int32_t testAllIfFew = 1;           // test every point of a net left with 0 or 1 test point
    int32_t offsetThroughHoles = 0;
    int32_t includeSinglePointNets = 0;
    int32_t offsetSize = 0;             // offset a through hole when its size is greater than this
};

// Which D-code text of an entry.
enum TpfText : int {
    kTpfTextBoth = 0,
    kTpfTextTop = 1,
    kTpfTextBottom = 2,
};

struct TpFilter {
    int32_t kind;
    int32_t top;     // top side allowed
    int32_t bottom;  // bottom side allowed
    int32_t minSize; // both pad sizes must be at least this (units)
    char both[kTpfTextSize];
    char topOnly[kTpfTextSize];
    char bottomOnly[kTpfTextSize];
    TpFilter* next;
};

// A list of entries, owned by its holder (the fixture configuration).
struct TpFilterList {
    TpFilter* first = nullptr;
    TpFilter* last = nullptr;
};

// A new entry (not linked); null when memory runs short. Null texts are empty.
TpFilter* Tpf_EntryNew(int32_t kind, int32_t top, int32_t bottom, int32_t minSize, const char* both,
                       const char* topOnly, const char* bottomOnly);
void Tpf_EntryFree(TpFilter* entry);
void Tpf_Append(TpFilterList* list, TpFilter* entry);
// Unlinks and frees the entry; the one after it (null when the entry is not in the list).
TpFilter* Tpf_Remove(TpFilterList* list, TpFilter* entry);
void Tpf_FreeList(TpFilterList* list);
// The first entry of the kind; null if none.
TpFilter* Tpf_FindEntry(const TpFilterList* list, int32_t kind);
int32_t Tpf_Kind(const TpFilter* entry);
int Tpf_Count(const TpFilterList* list);
// Stores a D-code text: cut to 79 characters and one trailing comma dropped. Double quotes and
// control characters are left out, since the block writes the text between quotes on one line.
// Nothing for a null entry or an unknown `which`.
void Tpf_SetText(TpFilter* entry, int which, const char* text);
const char* Tpf_Text(const TpFilter* entry, int which);

// Empties the list and fills it with the four default entries: kinds 4, 3, 1, 2 in that order,
// both sides allowed, minimum size 0, empty texts. 1 done; 0 when memory ran short (the list is
// then empty).
int Tpf_SetDefaultEntries(TpFilterList* list);
void Tpf_GenDefaults(TpGenFilter* filter);

// Results of the block readers.
enum TpfReadResult : int {
    kTpfReadOk = 0,
    kTpfReadTruncated = 1, // the input ends before the block's end keyword or a value
    kTpfReadMalformed = 2, // a value is not a number or not a quoted text
};

// Where the block readers take their words from. Words are separated by blanks, tabs and line
// ends; an empty word means the end of the input.
class TpTokens {
public:
    virtual ~TpTokens() = default;
    virtual std::string_view next() = 0;
    // The next word as a whole 32-bit decimal number. A TpfReadResult: kTpfReadTruncated when
    // the input ends first, kTpfReadMalformed when the word is no such number.
    virtual int readInt(int32_t* value) = 0;
    // Blanks, a double quote, the text, the closing double quote, all on one line; results as
    // readInt.
    virtual int readQuoted(std::string* text) = 0;
    // The line (from 1) of the last word read, for messages.
    virtual int line() = 0;
};

// Words of a text held in memory (tests, and callers that hold a block as text). The text must
// outlive the tokens: a temporary string is refused.
class TpTextTokens final : public TpTokens {
public:
    explicit TpTextTokens(std::string_view text) : text_(text) {}
    explicit TpTextTokens(const char* text) : text_(text) {}
    explicit TpTextTokens(std::string&&) = delete;
    std::string_view next() override;
    int readInt(int32_t* value) override;
    int readQuoted(std::string* text) override;
    int line() override { return line_; }

private:
    void skipBlanks(bool lineEnds);
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int pending_ = 0; // line ends passed over since the last word
};


// The general filter block, after its *TESTPT_GENFILTER word, through *END_TESTPT_GENFILTER.
// Keywords are compared without regard to case; unknown words are passed over. On any result but
// kTpfReadOk the filter is left as it was and tokens.line() names the line at fault.
int Tpf_ReadGeneral(TpTokens& tokens, TpGenFilter* filter);
// The entry block, after *TESTPT_FILTERS, through *END_TESTPT_FILTERS. Each TESTPT_FILTER1 line
// is stored into the list's entry of its kind (its texts cut and cleaned as Tpf_SetText does, a
// trailing comma kept); a line for a kind without an entry is read and dropped. Results as Tpf_ReadGeneral; on failure no entry
// changes.
int Tpf_ReadEntries(TpTokens& tokens, TpFilterList* list);
// The blocks as text with "\n" line ends, appended to out: 0 done, 1 for a null argument.
int Tpf_WriteGeneral(const TpGenFilter* filter, std::string* out);
int Tpf_WriteEntries(const TpFilterList* list, std::string* out);
