/*
 * Turns keywords and values into parenthesised text, appended to a string that the caller owns;
 * nothing is written to a file here. The appending calls return the same object, so a form is
 * built as a chain: open it, add its values, close it. Opening and closing share one depth count,
 * and the longer helpers are chains of these basic steps. Separate functions scale lengths and
 * split real numbers into mantissa and exponent.
 */
#include "translators/vorlax/vlx_syntax.h"

#include <cmath>

// Integer division truncates toward zero, so a bias is added first: 7 gives 9 / 5 = 1 and 8 gives
// 10 / 5 = 2.
int32_t Vlx_Units(int32_t v) { return v >= 0 ? (v + 2) / 5 : (v - 3) / 5; }

void Vlx_RealParts(double x, long long* mantissa, int* exponent)
{
    int e = 0;
    // Infinity would never shrink below the limit, and the next loop would not end.
    if (!std::isfinite(x))
        x = 0;
    while (std::fabs(x) > 1000000.0) {
        x *= 0.1;
        ++e;
    }
    // Scales up until no fraction is left or six digits stand before the point: 0.125 becomes 125
    // with exponent -3, and 1/3 becomes 333333 with exponent -6.
    for (;;) {
        const double whole = std::trunc(x);
        const bool fraction = std::fabs(x - whole) > 0.000001 * (1 + std::fabs(whole));
        if (std::fabs(x) >= 100000.0 || !fraction)
            break;
        x *= 10;
        --e;
    }
    *mantissa = std::llround(x);
    *exponent = e;
}

std::string Vlx_Name(const char* prefix, long long n) { return std::string(prefix) + std::to_string(n); }

VlxForms& VlxForms::Open(const char* keyword, int indent)
{
    text_->append("\n").append(static_cast<size_t>(indent > 0 ? indent : 0), ' ').append("(").append(keyword);
    ++depth_;
    return *this;
}

VlxForms& VlxForms::OpenInline(const char* keyword)
{
    text_->append(" (").append(keyword);
    ++depth_;
    return *this;
}

VlxForms& VlxForms::Close(int count)
{
    // A count of 0 writes nothing, which callers with a varying number of open forms rely on.
    for (; count > 0; --count) {
        text_->push_back(')');
        --depth_;
    }
    return *this;
}

VlxForms& VlxForms::Word(const std::string& word)
{
    if (!word.empty())
        text_->append(" ").append(word);
    return *this;
}

VlxForms& VlxForms::String(const std::string& text)
{
    text_->append(" \"");
    for (char c : text) {
        // a line break inside a string would end the reader's line: a blank keeps the text whole
        if (c == '\n' || c == '\r')
            c = ' ';
        if (c == '"' || c == '\\')
            text_->push_back('\\');
        text_->push_back(c);
    }
    text_->push_back('"');
    return *this;
}

VlxForms& VlxForms::Number(long long n) { return Word(std::to_string(n)); }

VlxForms& VlxForms::Point(int32_t x, int32_t y)
{
    return OpenInline("PT").Number(x).Number(y).Close();
}

VlxForms& VlxForms::PointLine(int32_t x, int32_t y, int indent)
{
    return Open("PT", indent).Number(x).Number(y).Close();
}

VlxForms& VlxForms::Real(double x)
{
    long long mantissa = 0;
    int exponent = 0;
    Vlx_RealParts(x, &mantissa, &exponent);
    return OpenInline("E").Number(mantissa).Number(exponent).Close();
}

VlxForms& VlxForms::InlineWord(const char* keyword, const std::string& word)
{
    return OpenInline(keyword).Word(word).Close();
}

VlxForms& VlxForms::InlineNumber(const char* keyword, long long n) { return OpenInline(keyword).Number(n).Close(); }

VlxForms& VlxForms::Name(const std::string& name) { return OpenInline("NAME").String(name).Close(); }

VlxForms& VlxForms::LineWord(const char* keyword, const std::string& word, int indent)
{
    return Open(keyword, indent).Word(word).Close();
}

VlxForms& VlxForms::LineNumber(const char* keyword, long long n, int indent)
{
    return Open(keyword, indent).Number(n).Close();
}

VlxForms& VlxForms::LineString(const char* keyword, const std::string& text, int indent)
{
    return Open(keyword, indent).String(text).Close();
}

VlxForms& VlxForms::LinePoint(const char* keyword, int32_t x, int32_t y, int indent)
{
    return Open(keyword, indent).Point(x, y).Close();
}
