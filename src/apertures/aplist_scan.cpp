/*
 * Splits loaded text into lines and reads numbers, words and single characters from it.
 * ApLineReader moves through a whole file and keeps a byte position with a matching line number,
 * so a caller can take a line, find that it belongs to someone else and seek back. ApScan moves
 * through one piece of text, and each successful read leaves it just behind what was taken. The
 * number readers put the position back when they fail, so another kind of read can be tried at the
 * same place. Letters, digits and blanks are compared directly, so the locale plays no part in
 * these tests.
 */
#include "apertures/internal/aplist_scan.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/os/os_path.h"

bool ApList_LoadFile(const char* path, std::string* out)
{
    return Os_ReadRegularFile(path, *out);
}

// False means the end of the text; an empty line gives true with an empty string. "a\r\nb\n"
// yields "a" and "b" and no empty third line.
bool ApLineReader::Next(std::string* line, size_t max)
{
    line->clear();
    if (pos_ >= text_.size())
        return false;
    size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    std::string_view whole = text_.substr(pos_, stop - pos_);
    if (!whole.empty() && whole.back() == '\r')
        whole.remove_suffix(1);
    // With max 1024 at most 1023 characters are kept; 0 sets no limit. The cut part is lost and
    // does not come back as the next line, because the position moves past the whole line.
    if (max > 0 && whole.size() > max - 1)
        whole = whole.substr(0, max - 1);
    line->assign(whole);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++number_;
    return true;
}

void ApLineReader::Seek(size_t pos)
{
    pos_ = pos < text_.size() ? pos : text_.size();
    number_ = 0;
    for (size_t i = text_.find('\n'); i < pos_; i = text_.find('\n', i + 1))
        ++number_;
}

bool ApList_IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool ApList_IsDigit(char c) { return c >= '0' && c <= '9'; }
char ApList_Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool ApList_EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ApList_Upper(a[i]) != ApList_Upper(b[i]))
            return false;
    return true;
}

// A zero character tells the caller that the line is blank.
char ApList_FirstNonBlank(std::string_view line)
{
    for (char c : line)
        if (!ApList_IsBlank(c))
            return c;
    return '\0';
}

void ApScan::SkipBlanks()
{
    while (pos_ < text_.size() && ApList_IsBlank(text_[pos_]))
        ++pos_;
}

void ApScan::SkipLine()
{
    size_t end = text_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
}

std::string_view ApScan::Rest()
{
    SkipBlanks();
    return text_.substr(pos_);
}

// Whole numbers: optional sign and digits; more than 32 bits is refused rather than wrapped.
bool ApScan::Integer(int32_t* out)
{
    const size_t start = pos_;
    SkipBlanks();
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+'))
        negative = text_[p++] == '-';
    if (p >= text_.size() || !ApList_IsDigit(text_[p])) {
        pos_ = start;
        return false;
    }
    // Reading stops at the first character that is no digit: "12.5" gives 12 and leaves ".5".
    int64_t value = 0;
    for (; p < text_.size() && ApList_IsDigit(text_[p]); ++p) {
        value = value * 10 + (text_[p] - '0');
        // The limit is one above INT32_MAX so that -2147483648 gets through; the check after the
        // sign then refuses +2147483648. Testing at each digit also keeps the 64-bit value from
        // overflowing on long digit strings.
        if (value > int64_t{INT32_MAX} + 1) {
            pos_ = start;
            return false;
        }
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN) {
        pos_ = start;
        return false;
    }
    *out = static_cast<int32_t>(value);
    pos_ = p;
    return true;
}

// Reals: sign, digits, point, digits and an exponent; no "inf", "nan" or hexadecimal forms.
bool ApScan::Real(double* out)
{
    const size_t start = pos_;
    SkipBlanks();
    size_t p = pos_;
    char buffer[64];
    int n = 0;
    auto take = [&](char c) {
        if (n < static_cast<int>(sizeof buffer) - 1)
            buffer[n++] = c;
        ++p;
    };
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+'))
        take(text_[p]);
    // Digits on both sides of the point share one count, so "5." and ".5" are numbers while "." or
    // a lone sign is not.
    int digits = 0;
    for (; p < text_.size() && ApList_IsDigit(text_[p]); ++digits)
        take(text_[p]);
    if (p < text_.size() && text_[p] == '.') {
        take('.');
        for (; p < text_.size() && ApList_IsDigit(text_[p]); ++digits)
            take(text_[p]);
    }
    if (digits == 0) {
        pos_ = start;
        return false;
    }
    if (p + 1 < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
        size_t q = p + 1;
        if (q < text_.size() && (text_[q] == '-' || text_[q] == '+'))
            ++q;
        // The exponent is taken only when a digit follows the letter and its optional sign. "12E"
        // therefore gives 12 and leaves "E" for the next read.
        if (q < text_.size() && ApList_IsDigit(text_[q])) {
            take(text_[p]);
            while (p < q)
                take(text_[p]);
            while (p < text_.size() && ApList_IsDigit(text_[p]))
                take(text_[p]);
        }
    }
    buffer[n] = '\0';
    double value = std::strtod(buffer, nullptr);
    // A well-formed number can still be too large for a double: "1e999" becomes infinity and is
    // refused.
    if (!std::isfinite(value)) {
        pos_ = start;
        return false;
    }
    *out = value;
    pos_ = p;
    return true;
}

// A long word is cut to size - 1 characters but skipped as a whole, so the next read does not
// start in its middle. At the end of the text `out` is not written, so callers preset it.
bool ApScan::Word(char* out, int size)
{
    SkipBlanks();
    if (pos_ >= text_.size())
        return false;
    int n = 0;
    while (pos_ < text_.size() && !ApList_IsBlank(text_[pos_])) {
        if (n < size - 1)
            out[n++] = text_[pos_];
        ++pos_;
    }
    if (size > 0)
        out[n] = '\0';
    return true;
}

bool ApScan::Char(char* out)
{
    if (pos_ >= text_.size())
        return false;
    *out = text_[pos_++];
    return true;
}

bool ApScan::Literal(char c)
{
    if (pos_ >= text_.size() || text_[pos_] != c)
        return false;
    ++pos_;
    return true;
}

// Blanks may follow a comma but not precede it: "10, 20" is read, "10 ,20" is not. On failure the
// values read so far are already stored and the scan is not put back.
bool ApList_ScanCommaList(ApScan* scan, int32_t* values, int count)
{
    bool ok = count > 0 && scan->Integer(&values[0]);
    for (int i = 1; ok && i < count; ++i)
        ok = scan->Literal(',') && scan->Integer(&values[i]);
    return ok;
}
