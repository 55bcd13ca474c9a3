#pragma once
// Reading aperture lists: the text of a file held in memory, read line by line with a bounded
// line length, and a scanner over one line (or the whole text) that reads numbers and words the
// way the list layouts describe them. Every read is bounded: words are cut to their buffer,
// numbers outside 32 bits or not finite are refused, so no file can overrun a field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The whole file as bytes; false when it cannot be opened.
bool ApList_LoadFile(const char* path, std::string* out);

// Lines of a text: a line ends at a newline (a carriage return before it is dropped); a line
// longer than max - 1 characters keeps its first max - 1 and loses the rest.
class ApLineReader {
public:
    explicit ApLineReader(std::string_view text) : text_(text) {}
    bool Next(std::string* line, size_t max);
    bool AtEnd() const { return pos_ >= text_.size(); }
    void Rewind() { pos_ = 0; number_ = 0; }
    int LineNumber() const { return number_; }
    size_t Position() const { return pos_; }
    // The line count follows the position, so LineNumber stays the file's line after a seek.
    void Seek(size_t pos);
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// A cursor over text. Integer, Real and Word skip leading blanks (newlines count as blanks);
// Char and Literal do not. A failed read leaves the cursor where it was.
class ApScan {
public:
    explicit ApScan(std::string_view text) : text_(text) {}
    bool Integer(int32_t* out);
    bool Real(double* out);
    bool Word(char* out, int size);
    bool Char(char* out);
    bool Literal(char c);
    void SkipBlanks();
    void SkipLine(); // past the next newline
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The rest after blanks; empty at the end.
    std::string_view Rest();
    size_t Position() const { return pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// "n,n,...": count whole numbers, each but the first right after a comma (blanks may follow it).
bool ApList_ScanCommaList(ApScan* scan, int32_t* values, int count);

bool ApList_IsBlank(char c);
bool ApList_IsDigit(char c);
char ApList_Upper(char c);
bool ApList_EqualNoCase(std::string_view a, std::string_view b);
// The first non-blank character of a line; '\0' for a blank line.
char ApList_FirstNonBlank(std::string_view line);
