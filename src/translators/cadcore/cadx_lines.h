#pragma once
// The counted line reader every CAD translator reads its text files with.
//
// Line: the bytes up to a line end, the end not included. LF, CR and CR LF each end one line; a
// last line without an end is a line too, an empty file has none. NUL bytes read as blanks, so a
// line is always a whole C string. A line longer than the reader's limit comes in pieces of at
// most the limit: either every piece, each with the line's own number (split), or the first
// piece only, the rest read and dropped (cut). Memory never grows past the limit.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/msg_catalog.h"

enum class CadxLongLine { kSplit, kCut };

class CadxLines {
public:
    explicit CadxLines(size_t limit = 4096, CadxLongLine longLines = CadxLongLine::kSplit);
    ~CadxLines();
    CadxLines(const CadxLines&) = delete;
    CadxLines& operator=(const CadxLines&) = delete;

    // The file at path, opened and owned; false when it cannot be opened.
    bool open(const char* path);
    // An open stream read from where it stands; the caller keeps it and closes it.
    void attach(FILE* file, const char* path);
    // Bytes in memory, which outlive the reader.
    void attachText(const char* data, size_t size, const char* path);

    // The next line (or piece of one); false at the end.
    bool next();
    const std::string& text() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    // The current line's number, from 1; 0 before the first.
    int32_t line() const { return line_; }
    // The current piece is not the end of its line (split), or its line was cut.
    bool longLine() const { return long_; }
    // The current piece continues its line's earlier pieces (split).
    bool continued() const { return continued_; }
    // Where the current piece held its first NUL byte (read as a blank); npos for none.
    size_t firstNul() const { return firstNul_; }
    const std::string& path() const { return path_; }
    // The stream read (null for bytes in memory), for a look at it before the lines are read.
    FILE* file() const { return file_; }
    // Bytes consumed, line ends included.
    long long bytes() const { return bytes_; }

    // Reports catalogue message module/number, whose text begins with the file's path (%s) and
    // the current line's number (%d); the other arguments follow those two.
    template <class... Args>
    int report(int severity, int module, int number, Args... rest) const
    {
        return Msg_ReportMessage(severity, module, number, path_.c_str(), static_cast<int>(line_), rest...);
    }

private:
    void reset(const char* path);
    int get();
    void unget(int c);
    bool endOfLine(int c);
    void skipRest();

    FILE* file_ = nullptr;
    bool owned_ = false;
    const char* data_ = nullptr;
    size_t size_ = 0, at_ = 0;
    size_t limit_;
    CadxLongLine longLines_;
    std::string path_;
    std::string text_;
    int32_t line_ = 0;
    bool long_ = false, continued_ = false, pending_ = false;
    size_t firstNul_ = std::string::npos;
    long long bytes_ = 0;
};
