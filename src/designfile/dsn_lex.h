#pragma once
// The token reader of the design file: bytes in memory to whitespace-separated tokens, numbers,
// rests of lines and quoted strings, with the line of each for messages.
//
// Every read is bounded by the buffer: a token is a view into the bytes, never copied into a
// fixed buffer, so no length of token or string can overflow anything. A failed read (end of the
// file where a value is due, a value that is no number, a number outside 32 bits, a quoted string
// without its quotes) sets the error once, with the catalogue message and the line, and every later
// read fails too; readers therefore check results and stop, and the caller reports the error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum DsnLexError : int {
    kDsnLexOk = 0,
    kDsnLexTruncated = 1, // the file ends where a value is due
    kDsnLexMalformed = 2, // a value is not of the kind the record needs
    kDsnLexRange = 3,     // a number does not fit its field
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
struct DsnOpenState {
    bool meterShown = false;    // this open drives the progress meter
    int32_t meterCounter = 0;   // records since the position was last looked at
    int32_t meterPercent = 0;   // the share last reported
    bool badImageIndex = false; // a record named a step-and-repeat image that is not in use
};

class DsnLexer {
public:
    DsnLexer(const char* data, size_t size) : data_(data), size_(size) {}

    DsnOpenState& openState() { return open_; }
    const DsnOpenState& openState() const { return open_; }

    // The next token; an empty view at the end of the file (not an error).
    std::string_view next();
    // The next token without consuming it.
    std::string_view peek();
    bool atEnd();
    // Numbers: the next token must be one whole number of the kind.
    bool readInt(int32_t* value);
    bool readInts(int32_t* values, int count);
    bool readDouble(double* value);
    // The rest of the current line after the last token, without the line end, trimmed of blanks
    // and tabs; moves to the start of the next line.
    std::string_view restOfLine();
    // Skips to the start of the next line.
    void skipLine();
    // A quoted field: blanks, a double quote, the text, a closing double quote, all on one line.
    bool readQuoted(std::string* out, int mode);

    // Offsets for keeping text verbatim: where the last token began, and the current position.
    size_t tokenStart() const { return tokenStart_; }
    size_t position() const { return pos_; }
    void seek(size_t offset) { pos_ = offset < size_ ? offset : size_; }
    // Whether the last token was the first on its line.
    bool tokenAtLineStart() const;
    std::string_view slice(size_t from, size_t to) const { return {data_ + from, to - from}; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }

    bool failed() const { return error_ != kDsnLexOk; }
    int error() const { return error_; }
    int errorLine() const { return errorLine_; }
    const std::string& errorToken() const { return errorToken_; }
    // Records an error at the last token (the first one sticks); always false.
    bool fail(int error);
    int lineOf(size_t offset) const;

private:
    void skipBlanks();
    // The next token copied into text (size bytes with the terminator); a longer one fails with
    // tooLong.
    bool numberText(char* text, size_t size, int tooLong);
    const char* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t tokenStart_ = 0;
    int error_ = kDsnLexOk;
    int errorLine_ = 0;
    std::string errorToken_;
    DsnOpenState open_;
};

// Keyword comparison: exact, or without regard to case.
bool Dsn_Is(std::string_view token, int keyword);
bool Dsn_IsExact(std::string_view token, int keyword);
