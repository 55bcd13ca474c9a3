// The token reader of the design file.
#include "designfile/dsn_lex.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "designfile/dsn_keywords.h"

namespace {

// The separators of tokens: blank, tab, carriage return, line feed, form feed, vertical tab.
struct BlankTable {
    bool blank[256] = {};
    constexpr BlankTable()
    {
        for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
            blank[c] = true;
    }
};
constexpr BlankTable kBlanks;

bool isBlank(char c) { return kBlanks.blank[static_cast<unsigned char>(c)]; }

bool sameNoCase(std::string_view a, std::string_view b)
{
    size_t n = b.size();
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void DsnLexer::skipBlanks()
{
    while (pos_ < size_ && isBlank(data_[pos_]))
        ++pos_;
}

std::string_view DsnLexer::next()
{
    if (failed())
        return {};
    skipBlanks();
    tokenStart_ = pos_;
    while (pos_ < size_ && !isBlank(data_[pos_]))
        ++pos_;
    return {data_ + tokenStart_, pos_ - tokenStart_};
}

std::string_view DsnLexer::peek()
{
    size_t keepPos = pos_, keepStart = tokenStart_;
    std::string_view token = next();
    pos_ = keepPos;
    tokenStart_ = keepStart;
    return token;
}

bool DsnLexer::atEnd()
{
    skipBlanks();
    return pos_ >= size_;
}

bool DsnLexer::fail(int error)
{
    if (error_ == kDsnLexOk) {
        error_ = error;
        errorLine_ = lineOf(tokenStart_);
        size_t end = tokenStart_;
        while (end < size_ && !isBlank(data_[end]) && end - tokenStart_ < 40)
            ++end;
        errorToken_.assign(data_ + tokenStart_, end - tokenStart_);
    }
    return false;
}

int DsnLexer::lineOf(size_t offset) const
{
    int line = 1;
    for (size_t i = 0; i < offset && i < size_; ++i)
        line += data_[i] == '\n';
    return line;
}

bool DsnLexer::tokenAtLineStart() const
{
    for (size_t i = tokenStart_; i > 0; --i) {
        char c = data_[i - 1];
        if (c == '\n')
            return true;
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

bool DsnLexer::numberText(char* text, size_t size, int tooLong)
{
    std::string_view token = next();
    if (token.empty())
        return failed() ? false : fail(kDsnLexTruncated);
    // A bounded copy: a number longer than the buffer is no number this format writes.
    if (token.size() >= size)
        return fail(tooLong);
    std::memcpy(text, token.data(), token.size());
    text[token.size()] = '\0';
    return true;
}

bool DsnLexer::readInt(int32_t* value)
{
    if (failed())
        return false;
    skipBlanks();
    // The numbers this format writes, read in one pass over the bytes: an optional minus and one to
    // nine digits, which cannot leave 32 bits, ended by a blank or the end of the file. Any other
    // token takes the general path below.
    size_t p = pos_;
    bool negative = p < size_ && data_[p] == '-';
    p += negative;
    size_t digits = p;
    int32_t n = 0;
    while (p < size_ && p - digits < 9 && static_cast<unsigned char>(data_[p] - '0') <= 9)
        n = n * 10 + (data_[p++] - '0');
    if (p > digits && (p == size_ || isBlank(data_[p]))) {
        tokenStart_ = pos_;
        pos_ = p;
        *value = negative ? -n : n;
        return true;
    }
    std::string_view token = next();
    if (token.empty())
        return failed() ? false : fail(kDsnLexTruncated);
    const char* first = token.data();
    const char* last = first + token.size();
    if (*first == '+' && token.size() > 1)
        ++first;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range)
        return fail(kDsnLexRange);
    if (ec != std::errc() || end != last)
        return fail(kDsnLexMalformed);
    *value = v;
    return true;
}

bool DsnLexer::readInts(int32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!readInt(&values[i]))
            return false;
    return true;
}

// from_chars reads the decimal point whatever the process's locale, as the writers write it.
bool DsnLexer::readDouble(double* value)
{
    char text[64];
    if (!numberText(text, sizeof text, kDsnLexMalformed))
        return false;
    const char* first = text + (text[0] == '+' && text[1] != '\0' && text[1] != '-');
    const char* last = text + std::strlen(text);
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || v != v)
        return fail(kDsnLexMalformed);
    *value = v;
    return true;
}

std::string_view DsnLexer::restOfLine()
{
    if (failed())
        return {};
    size_t start = pos_;
    while (pos_ < size_ && data_[pos_] != '\n')
        ++pos_;
    size_t end = pos_;
    if (pos_ < size_)
        ++pos_;
    while (start < end && (data_[start] == ' ' || data_[start] == '\t'))
        ++start;
    while (end > start && (data_[end - 1] == ' ' || data_[end - 1] == '\t' || data_[end - 1] == '\r'))
        --end;
    return {data_ + start, end - start};
}

void DsnLexer::skipLine()
{
    while (pos_ < size_ && data_[pos_] != '\n')
        ++pos_;
    if (pos_ < size_)
        ++pos_;
}

bool DsnLexer::readQuoted(std::string* out, int mode)
{
    if (failed())
        return false;
    while (pos_ < size_ && (data_[pos_] == ' ' || data_[pos_] == '\t'))
        ++pos_;
    tokenStart_ = pos_;
    if (pos_ >= size_)
        return fail(kDsnLexTruncated);
    if (data_[pos_] != '"')
        return fail(kDsnLexMalformed);
    ++pos_;
    out->clear();
    while (pos_ < size_ && data_[pos_] != '\n' && data_[pos_] != '\r') {
        char c = data_[pos_++];
        if (c == '"')
            return true;
        // A backslash is never text itself: it makes the next character text, a quote included.
        if (c == '\\' && mode == kDsnQuoteNote) {
            if (pos_ >= size_ || data_[pos_] == '\n' || data_[pos_] == '\r')
                continue;
            c = data_[pos_++];
        }
        out->push_back(c);
    }
    return fail(pos_ >= size_ ? kDsnLexTruncated : kDsnLexMalformed);
}

bool Dsn_Is(std::string_view token, int keyword) { return sameNoCase(token, Dsn_KeywordView(keyword)); }

bool Dsn_IsExact(std::string_view token, int keyword) { return token == Dsn_KeywordView(keyword); }
