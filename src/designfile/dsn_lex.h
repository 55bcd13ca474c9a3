#pragma once
// The token reader of the design file: bytes to whitespace-separated tokens, numbers, rests of
// lines and quoted strings, with the line of each for messages.
//
// The bytes come from a source (DsnSource): a file is read a window at a time, so an open holds
// one window of the file (and the token or line at hand) rather than the whole file; bytes held
// in memory are read in place. Positions and offsets are those of the whole file, whatever the
// window. A token or a rest of a line is a view into the window: it stays valid while the lexer
// reads on by up to kDsnViewSpan bytes past it (a record's values after its keyword), so a reader
// that needs a token longer, across a section or a record list, copies it first.
//
// Every read is bounded by the bytes: a token is a view, never copied into a fixed buffer, so no
// length of token or string can overflow anything. A failed read (end of the file where a value
// is due, a value that is no number, a number outside 32 bits, a quoted string without its quotes,
// bytes the source could not give) sets the error once, with the catalogue message and the line,
// and every later read fails too; readers therefore check results and stop, and the caller
// reports the error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/mem_alloc.h"
#include "designfile/dsn_keywords.h"

enum DsnLexError : int {
    kDsnLexOk = 0,
    kDsnLexTruncated = 1, // the file ends where a value is due
    kDsnLexMalformed = 2, // a value is not of the kind the record needs
    kDsnLexRange = 3,     // a number does not fit its field
    kDsnLexReadFault = 4, // the source could not give its bytes (a device fault, a file cut short meanwhile)
    kDsnLexNoMemory = 5,  // memory ran short for what the file holds
    kDsnLexCancelled = 9, // the user cancelled the read on its progress meter
};

// Escapes of a quoted field: none (the text runs to the next quote), or the escaped fields (a
// backslash is dropped and the character after it is text, so a doubled backslash gives one and a
// backslash before a quote keeps the quote in the text). Item texts have escapes of their own
// (backslash-r, doubled backslash; a lone backslash drops itself and the next character), read by
// the item reader.
enum DsnQuoteMode : int {
    kDsnQuotePlain = 0,
    kDsnQuoteNote = 1,
};

// What one open keeps beside its tokens. Every load state of an open reads through the open's
// lexer (the section hooks make load states of their own), so the open's progress meter and its
// notices are kept with the lexer rather than in any one load state.
// A display aperture named by a tool of a table read by the open, looked up once the file's custom
// apertures are read.
struct NcToolTable;
struct DsnNcToolAperture {
    NcToolTable* table;
    int32_t tool;
    std::string name;
};

class DsnLineBoxes;
struct DsnOpenState {
    bool meterShown = false;    // this open drives the progress meter
    int32_t meterCounter = 0;   // records since the position was last looked at
    int32_t meterPercent = 0;   // the share last reported
    bool badImageIndex = false; // a record named a step-and-repeat image that is not in use
    // The first panel symbol placement that named a symbol the library does not hold (it is not
    // read): its line and the name.
    int missingPlacementLine = 0;
    std::string missingPlacementSymbol;
    // The first item of a symbol drawing read before the symbol named a layer: its line (the item
    // was put on the first symbol layer).
    int unlayeredSymbolItemLine = 0;
    std::vector<DsnNcToolAperture> ncToolApertures;
    // The boxes of the lines of the graphic section being read, set a batch at a time
    // (dsn_line_boxes.h); null outside one.
    DsnLineBoxes* lineBoxes = nullptr;
};

// Bytes a lexer reads at a time from a source that does not lend them in place.
constexpr size_t kDsnInChunk = size_t {1} << 20;
// How far a lexer reads on past a token before the token's view may go (see above).
constexpr size_t kDsnViewSpan = size_t {64} << 10;
// Bytes of a source held in place whose tokens a lexer has found ahead on a thread of its own, a
// stretch at a time (dsn_lex.cpp).
constexpr size_t kDsnAheadStretch = size_t {512} << 10;
// A source's stretch unless one is given: kDsnAheadStretch when the process may run on two
// processors or more, else 0. On one processor the thread that finds the tokens takes its time
// from the lexer, and a hand-over only adds to the work.
constexpr size_t kDsnAheadStretchOfMachine = static_cast<size_t>(-1);
size_t Dsn_AheadStretchOfMachine();
// The most numbers peekInts reads at once.
constexpr int kDsnPeekMost = 32;
// Windows a source must hold at least for a lexer to read its second window ahead too.
constexpr size_t kDsnAheadEarlyWindows = 8;

class DsnAheadThreads;

// The numbers of a record of `count` pairs and one number after them (DsnLexer::peekPairRecord),
// up to `most`: the count alone when it is negative.
inline int Dsn_PairRecordLength(int32_t count, int most)
{
    return count < 0 ? 1 : static_cast<int>(std::min<int64_t>(most, 2 * int64_t {count} + 2));
}

// Where a lexer's bytes come from. The bytes are read at any offset, so a lexer can go back to a
// section it looked past, and several lexers can read one source.
class DsnSource {
public:
    virtual ~DsnSource() = default;
    virtual size_t size() const = 0;
    // Exactly n bytes from offset into `to` (offset + n <= size()); false when they could not all
    // be read (a device fault, or a file cut short by another program while it is read).
    virtual bool readAt(size_t offset, char* to, size_t n) const = 0;
    // All the bytes, when the source holds them in memory and lends them as they are; else null.
    virtual const char* inPlace() const { return nullptr; }
    // Bytes a lexer reads at a time when the source lends nothing in place (at least 1).
    size_t window() const { return window_; }
    // How far past a token its view stays valid (kDsnViewSpan, less only to test readers that
    // keep tokens).
    size_t viewSpan() const { return viewSpan_; }
    // Whether a lexer finds tokens ahead on a thread of its own (the windows it reads ahead, or
    // stretches of this many bytes held in place); 0 for none. kDsnAheadStretch, other stretches
    // only to test that the tokens found ahead are those the lexer finds itself.
    size_t aheadStretch() const { return aheadStretch_; }
    // Whether a lexer waits for a batch the thread has not begun, and for the whole of one under
    // way, rather than read the bytes itself (only to test the tokens found ahead whatever the
    // machine's load).
    bool aheadWaits() const { return aheadWaits_; }
    // The threads its lexers borrow to find tokens ahead and give back (see DsnAheadThreads);
    // null: each lexer starts its own.
    DsnAheadThreads* aheadThreads() const { return aheadThreads_; }
    void shareAheadThreads(DsnAheadThreads* threads) { aheadThreads_ = threads; }

protected:
    size_t window_ = kDsnInChunk;
    size_t viewSpan_ = kDsnViewSpan;
    size_t aheadStretch_ = kDsnAheadStretch;
    bool aheadWaits_ = false;
    DsnAheadThreads* aheadThreads_ = nullptr;
};

// Bytes held in memory (which must outlive the source's lexers). With a window of 0 they are read
// in place; with a window they are read a window at a time, as a file is.
class DsnMemorySource final : public DsnSource {
public:
    DsnMemorySource(const char* data, size_t size, size_t window = 0, size_t viewSpan = kDsnViewSpan,
                    size_t aheadStretch = kDsnAheadStretchOfMachine);
    size_t size() const override { return size_; }
    bool readAt(size_t offset, char* to, size_t n) const override;
    const char* inPlace() const override { return inPlace_ ? data_ : nullptr; }
    // See aheadWaits.
    void waitForAhead() { aheadWaits_ = true; }

private:
    const char* data_;
    size_t size_;
    bool inPlace_;
};

// A file read through its descriptor, a window at a time (no mapping: a file cut short while it is
// read must give a read fault, not a signal). Its size is the size at the open. Only a regular
// file opens: a FIFO would block the open, a device such as /dev/zero would never end.
class DsnFileSource final : public DsnSource {
public:
    explicit DsnFileSource(size_t window = kDsnInChunk)
    {
        window_ = window ? window : kDsnInChunk;
        aheadStretch_ = Dsn_AheadStretchOfMachine();
    }
    ~DsnFileSource() override;
    DsnFileSource(const DsnFileSource&) = delete;
    DsnFileSource& operator=(const DsnFileSource&) = delete;
    // False when the file could not be opened or is no regular file.
    bool open(const char* path);
    size_t size() const override { return size_; }
    bool readAt(size_t offset, char* to, size_t n) const override;
    const char* inPlace() const override { return nullptr; }

private:
    int fd_ = -1;
    size_t size_ = 0;
};

class DsnLexer {
public:
    // Over bytes in memory, read in place.
    DsnLexer(const char* data, size_t size);
    // Over a source, which must outlive the lexer.
    explicit DsnLexer(const DsnSource* source);
    ~DsnLexer();
    DsnLexer(const DsnLexer&) = delete;
    DsnLexer& operator=(const DsnLexer&) = delete;

    DsnOpenState& openState() { return open_; }
    const DsnOpenState& openState() const { return open_; }
    const DsnSource* source() const { return source_; }

    // The next token; an empty view at the end of the file (not an error).
    std::string_view next();
    // The next token without consuming it.
    std::string_view peek();
    bool atEnd();
    // Numbers: the next token must be one whole number of the kind.
    bool readInt(int32_t* value);
    bool readInts(int32_t* values, int count);
    bool readDouble(double* value);
    // The numbers found ahead that follow the position (see readInt's quick numbers), up to `most`
    // of them, copied into values without moving past them: how many follow in a row, 0 when the
    // next token was not found ahead or is no such number. takeInts then moves past the first n of
    // them (n at most that count), as n reads of readInt would. A record of a known shape is so
    // read whole at once, and read by readInt as before when its numbers were not all found ahead.
    int aheadInts(int32_t* values, int most);
    void takeInts(int n);
    // The same numbers found ahead or, where none were, read from the window's bytes (those that
    // begin at least 16 bytes before its end): how many follow in a row, up to `most` (at most
    // kDsnPeekMost). takeInts moves past them as well. A record is so read whole whether or not a
    // thread found its tokens.
    int peekInts(int32_t* values, int most);
    // peekInts for a record of a count, that many pairs and one number after them (a vertex
    // record and its image number): no number past the record is read, so the token after it
    // (most often the next record's keyword) is not tried as one. A negative count reads the
    // count alone.
    int peekPairRecord(int32_t* values, int most);
    // The rest of the current line after the last token, without the line end, trimmed of blanks
    // and tabs; moves to the start of the next line.
    std::string_view restOfLine();
    // The rest of the line as a text field of `size` bytes (a C string) holds it: cut at a NUL
    // byte, a carriage return read as the blank the writers make of one, trimmed of blanks and
    // tabs, and when cut to size - 1 bytes trimmed again at its end. A save writes such a text on
    // its line as it is, so it reads back the same.
    std::string restOfLineText(size_t size);
    // Skips to the start of the next line.
    void skipLine();
    // Skips the lines that follow holding only blanks, tabs and carriage returns: to the start of
    // the first line with anything else, or to the start of the last line at the end of the file.
    // Answers the new position.
    size_t skipEmptyLines();
    // A quoted field: blanks, a double quote, the text, a closing double quote, all on one line.
    bool readQuoted(std::string* out, int mode);
    // Single bytes at the position, for fields of their own syntax: the byte (0 to 255), or -1 at
    // the end of the file; takeByte also moves past it.
    int peekByte();
    int takeByte();

    // Offsets for keeping text verbatim: where the last token began, and the current position.
    size_t tokenStart() const { return tokenStart_; }
    size_t position() const { return origin_ + pos_; }
    // Moves to the offset (at most the size), back or forth.
    void seek(size_t offset);
    // Whether the last token was the first on its line.
    bool tokenAtLineStart();
    // The bytes between two offsets (to at most the size); read again from the source when the
    // window has moved past them. Empty, with the lexer failed, when the source cannot give them.
    std::string slice(size_t from, size_t to);
    size_t size() const { return size_; }
    // How many tokens the lexer took as found ahead on the other thread.
    size_t aheadTaken() const { return aheadTaken_; }

    bool failed() const { return error_ != kDsnLexOk; }
    int error() const { return error_; }
    int errorLine() const { return errorLine_; }
    const std::string& errorToken() const { return errorToken_; }
    // Records an error at the last token (the first one sticks); always false.
    bool fail(int error);
    // The line (from 1) of an offset.
    int lineOf(size_t offset);

private:
    // What is known of a file offset: its line, and whether only blanks, tabs and carriage returns
    // stand between it and the start of its line.
    struct LineMark {
        size_t offset;
        int line;
        bool clean;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    void skipBlanks();
    // A token found ahead (see ReadAhead in dsn_lex.cpp): where it starts and ends, counted from
    // its batch's offset, and its value when it is a number of up to nine digits with an optional
    // minus (the numbers quickInt reads), else kNoValue.
    struct AheadToken {
        uint32_t start, end;
        int32_t value;
    };
    static constexpr int32_t kNoValue = std::numeric_limits<int32_t>::min();
    // The token found ahead that is the next one at the position, if there is one.
    const AheadToken* aheadToken()
    {
        if (pos_ == aheadPos_ && aheadNext_ != aheadEnd_)
            return aheadNext_;
        // Nothing found ahead and nothing to come: the usual case of a small file, or of one read
        // without a thread, costs no call.
        if (aheadTokens_.empty() && aheadStretchAt_ == kNone)
            return nullptr;
        return findAhead();
    }
    const AheadToken* findAhead();
    // Moves past the token found ahead, as reading it would.
    void takeAhead(const AheadToken* t)
    {
        tokenStart_ = aheadBase_ + t->start;
        pos_ = aheadPos_ = aheadShift_ + t->end;
        aheadNext_ = t + 1;
        ++aheadTaken_;
    }
    // Puts the tokens of a batch in use (their bytes are in the window), or none.
    void useAhead(size_t base, size_t from, std::vector<AheadToken>* tokens);
    void startStretches();
    // A source held in place: takes the stretch the position is in when it was asked for, and
    // asks for the next one.
    void nextStretch(size_t at);
    // readInt's two paths: the usual short numbers well inside the window, and all the rest.
    bool quickInt(int32_t* value);
    int peekNumbers(int32_t* values, int most, bool pairRecord);
    bool readIntGeneral(int32_t* value);
    // The numbers peekInts read from the bytes: where each begins and ends in the window, read at
    // the position peekFrom_ of the window at origin peekOrigin_ (kNone when there are none).
    size_t peekFrom_ = kNone;
    size_t peekOrigin_ = 0;
    size_t peekStart_[kDsnPeekMost];
    size_t peekEnd_[kDsnPeekMost];
    // The next token copied into text (size bytes with the terminator); a longer one fails with
    // tooLong.
    bool numberText(char* text, size_t size, int tooLong);
    // Reads on past the window's end, keeping the window's bytes from the earliest of the
    // position, the last token (when in the window) and the pin; false at the end of the file or
    // when the read failed (the lexer has then failed).
    bool slide();
    // Makes n bytes after the position available unless the file ends first.
    void ensure(size_t n);
    // Moves the window to start at the offset (outside the window).
    void loadAt(size_t offset);
    LineMark markOf(size_t offset);
    // Counts lines and the start-of-line state from a known mark on to the offset.
    static LineMark advanceMark(LineMark mark, const char* bytes, size_t n);
    const DsnSource* source_;
    DsnMemorySource memory_;
    size_t size_;
    // The window: len_ bytes of the file from offset origin_; last_ when it reaches the end.
    const char* buf_ = nullptr;
    size_t len_ = 0;
    size_t origin_ = 0;
    bool last_ = true;
    // The buffers of windows read from a source, given back for the next windows (dsn_lex.cpp);
    // made with the first such window. Declared before the threads that take from it.
    class WindowStore;
    std::unique_ptr<WindowStore> windows_;
    WindowStore* windows();
    std::unique_ptr<char[]> owned_;
    bool ownedStored_ = false; // owned_ is of the store's size, to be given back to it
    // Windows replaced while views into them may still be in use: each is given back once the
    // position has passed `until`, the end of what had been read then and the view span.
    struct Retired {
        std::unique_ptr<char[]> bytes;
        size_t until;
        bool stored;
    };
    std::deque<Retired> retired_;
    // Replaces the window's buffer (`window` inside `fresh`, of the store's size when `stored`),
    // keeping the old one while views into it may be in use.
    void replaceWindow(std::unique_ptr<char[]> fresh, const char* window, bool stored);
    // A lexer that has read past two windows of a source reads the next one ahead on a thread of
    // its own while it reads the current one (dsn_lex.cpp); slides counts the windows read. A
    // large file has the window after the next read ahead too, on a second thread, so that each
    // thread has the time of two windows for its own.
    class ReadAhead;
    friend class DsnAheadThreads;
    // A thread to read or find tokens ahead: an idle one of the source's shared threads, else a
    // new one; given back idle when the lexer is done with it.
    std::unique_ptr<ReadAhead> borrowAhead();
    void giveBackAhead(std::unique_ptr<ReadAhead>* ahead);
    std::unique_ptr<ReadAhead> ahead_;
    std::unique_ptr<ReadAhead> aheadFar_;
    int slides_ = 0;
    // Asks a thread to read the n bytes from offset ahead, unless one was asked for them already;
    // a thread asked for the bytes from `keep` is left to them.
    void askAhead(size_t offset, size_t n, size_t keep);
    // The tokens found ahead of bytes in the window: their offsets count from the file offset
    // aheadBase_, which is aheadShift_ into the window; the next is *aheadNext_ when the position
    // is aheadPos_ in the window (where the token before it ends, or the first offset they cover,
    // aheadFrom_). aheadSpare_ holds a list given back for the next batch. aheadStretchAt_ is where
    // a source held in place takes its next stretch.
    std::vector<AheadToken> aheadTokens_;
    std::vector<AheadToken> aheadSpare_;
    const AheadToken* aheadNext_ = nullptr;
    const AheadToken* aheadEnd_ = nullptr;
    size_t aheadBase_ = 0;
    size_t aheadShift_ = 0;
    size_t aheadFrom_ = 0;
    size_t aheadPos_ = kNone;
    size_t aheadStretchAt_ = kNone;
    uint64_t aheadBatch_ = 0; // counts the batches put in use
    size_t aheadTaken_ = 0;
    LineMark originMark_ {0, 1, true};
    std::vector<LineMark> marks_; // the marks of earlier window starts, in file order
    size_t pos_ = 0;              // in the window
    size_t tokenStart_ = 0;       // in the file
    size_t pin_ = kNone;          // in the file: bytes a read in progress must keep
    int error_ = kDsnLexOk;
    int errorLine_ = 0;
    int64_t memoryFailures_ = Mem_HandledFailures(); // when the read began
    std::string errorToken_;
    DsnOpenState open_;
};

// A text read for a text field of `size` bytes (a C string) as DsnLexer::restOfLineText reads the
// rest of a line: cut at a NUL byte, a carriage return a blank, trimmed of blanks and tabs, and
// when cut to size - 1 bytes trimmed again at its end. For a field that is only part of its line.
std::string Dsn_TextField(std::string_view text, size_t size);

// Whether the reader takes the character as a separator of tokens (blank, tab, carriage return,
// line feed, form feed, vertical tab): a name written as a bare token holds none of them.
bool Dsn_IsTokenBlank(char c);

// Keyword comparison: exact, or without regard to case.
bool Dsn_Is(std::string_view token, int keyword);
// The same for a word outside the keyword table.
bool Dsn_IsWord(std::string_view token, std::string_view word);
// Inline, and a loop over the keyword's few bytes rather than a call to compare memory: every
// record of a graphic section is first matched so.
inline bool Dsn_IsExact(std::string_view token, int keyword)
{
    const std::string_view word = Dsn_KeywordView(keyword);
    if (token.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (token[i] != word[i])
            return false;
    return true;
}

// Threads that read and find tokens ahead, kept idle from one lexer to the next for the sources
// that share them (DsnSource::shareAheadThreads): a lexer borrows them and gives them back, so
// that many opens of small files do not each start a thread, whose start was most of such an
// open's time. They must outlive every lexer of those sources; the idle ones end with them.
class DsnAheadThreads {
public:
    DsnAheadThreads();
    ~DsnAheadThreads();
    DsnAheadThreads(const DsnAheadThreads&) = delete;
    DsnAheadThreads& operator=(const DsnAheadThreads&) = delete;
    // The threads kept idle now.
    size_t idle();

private:
    friend class DsnLexer;
    // Idle threads kept at most: two for each of a few lexers at once.
    static constexpr size_t kKept = 8;
    std::mutex mutex_;
    std::vector<std::unique_ptr<DsnLexer::ReadAhead>> idle_;
};

