#include "platform/kerlib/ker_string.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

struct CatalogueText {
    int32_t id;
    const char* text;
};

// 45065: a value that cannot be read; 45066-45068: user texts of problem reports (warning, error,
// fatal); 45069-45072: developer texts of problem reports (note, warning, error, fatal). Each
// report text is a format that takes the report's id. 45073: a refused database file, with the
// reason; 45074: a database file read into a database that holds objects.
const CatalogueText kCatalogue[] = {
    {45065, "The value cannot be read"},
    {45066, "Warning %d"},
    {45067, "Error %d"},
    {45068, "Fatal error %d"},
    {45069, "Note (id %d)"},
    {45070, "Warning (id %d)"},
    {45071, "Error (id %d)"},
    {45072, "Fatal error (id %d)"},
    {45073, "The database file cannot be read: %s."},
    {45074, "A database file can only be read into a database whose controllers hold no objects."},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares the digit runs at a and b by value; advances both past their runs.
int compareNumbers(const char*& a, const char*& b)
{
    while (*a == '0' && isDigit(a[1]))
        ++a;
    while (*b == '0' && isDigit(b[1]))
        ++b;
    const char* startA = a;
    const char* startB = b;
    while (isDigit(*a))
        ++a;
    while (isDigit(*b))
        ++b;
    std::ptrdiff_t lengthA = a - startA, lengthB = b - startB;
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    int order = std::memcmp(startA, startB, static_cast<size_t>(lengthA));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

SYS_String::SYS_String(const char* bytes, int32_t length)
{
    SetBytes(bytes, length);
}

SYS_String& SYS_String::operator=(const char* text)
{
    text_ = text ? text : "";
    return *this;
}

SYS_String& SYS_String::operator+=(const SYS_String& other)
{
    text_ += other.text_;
    return *this;
}

SYS_String& SYS_String::operator+=(const char* text)
{
    if (text)
        text_ += text;
    return *this;
}

SYS_String& SYS_String::operator+=(char c)
{
    text_ += c;
    return *this;
}

SYS_String operator+(const SYS_String& a, const SYS_String& b)
{
    SYS_String sum(a);
    sum += b;
    return sum;
}

char SYS_String::GetAt(int32_t index) const
{
    return index >= 0 && index < GetLength() ? text_[static_cast<size_t>(index)] : '\0';
}

void SYS_String::SetBytes(const char* bytes, int32_t length)
{
    if (bytes && length > 0)
        text_.assign(bytes, static_cast<size_t>(length));
    else
        text_.clear();
}

int SYS_String::Compare(const char* text) const
{
    return std::strcmp(text_.c_str(), text ? text : "");
}

int32_t SYS_String::FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format ? format : "", copy);
    va_end(copy);
    if (length < 0) {
        text_.clear();
        return 0;
    }
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format ? format : "", args);
    out.resize(static_cast<size_t>(length));
    text_.swap(out);
    return length;
}

int32_t SYS_String::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t length = FormatV(format, args);
    va_end(args);
    return length;
}

SYS_String FormattedString(const char* format, ...)
{
    SYS_String text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return text;
}

SYS_String TR(int32_t id)
{
    for (const CatalogueText& entry : kCatalogue)
        if (entry.id == id)
            return SYS_String(entry.text);
    return SYS_String();
}

int _tcsnumcmp(const char* a, const char* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    while (*a && *b) {
        if (isDigit(*a) && isDigit(*b)) {
            int order = compareNumbers(a, b);
            if (order)
                return order;
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
        ++a;
        ++b;
    }
    return (*a ? 1 : 0) - (*b ? 1 : 0);
}
