#pragma once
// The lines of a font's text file as a fixed-size line read gives them: at most `limit`
// characters each, a line end ending a read; the line end itself (LF, or CR LF) is not part of
// the text. Shared by the stroke-font and shape-font readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FontLineReader {
public:
    FontLineReader(const char* data, size_t size, int limit) : p_(data), end_(data + size), limit_(limit) {}

    bool next(std::string_view* line)
    {
        if (p_ >= end_)
            return false;
        const char* start = p_;
        while (p_ < end_ && p_ - start < limit_ && *p_ != '\n')
            ++p_;
        size_t length = static_cast<size_t>(p_ - start);
        if (p_ < end_ && *p_ == '\n' && p_ - start < limit_)
            ++p_;
        if (length && start[length - 1] == '\r')
            --length;
        *line = std::string_view(start, length);
        ++number_;
        return true;
    }
    int32_t number() const { return number_; }

private:
    const char* p_;
    const char* end_;
    int limit_;
    int32_t number_ = 0;
};

// The path of a font file in one folder: the name with its case, else the first file listed in
// the folder whose name equals it without regard to case (names holding wildcard characters are
// only taken as they are). 0 when the folder is empty or holds no such file.
int Efn_FindInFolder(const char* folder, const char* name, char* path, size_t size);

struct FontRec;

// A stroke or shape font read whole: flags kFontUsual | kFontLoaded, its widest advance and its
// cap gap measured.
void Efn_FinishRead(FontRec* font);

// The names of the files of a folder that match the pattern ("*.efn"), in listing order; none
// when the folder does not exist.
std::vector<std::string> Efn_ListFolder(const char* folder, const char* pattern);
