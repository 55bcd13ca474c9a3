// Checked printf-style formatting: the conversions of a format that did not come from the program
// itself are matched against the kinds of the arguments before vsnprintf ever sees them.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/str_text.h"

namespace {

enum class Length { None, Char, Short, Long, LongLong, Size, Max, Ptrdiff, LongDouble };

const char* skipFlags(const char* p)
{
    // The test of *p comes first because strchr also finds the terminating zero and would let the
    // scan run past the end.
    while (*p && std::strchr("-+ #0'", *p))
        ++p;
    return p;
}

// Reads a width or precision; a '*' takes an int argument.
const char* skipCount(const char* p, int& starArgs)
{
    // A '*' is only counted here; Str_FormatMatches then demands an Int argument for it.
    if (*p == '*') {
        ++starArgs;
        return p + 1;
    }
    while (*p >= '0' && *p <= '9')
        ++p;
    return p;
}

const char* readLength(const char* p, Length& length)
{
    length = Length::None;
    switch (*p) {
    case 'h':
        if (p[1] == 'h') {
            length = Length::Char;
            return p + 2;
        }
        length = Length::Short;
        return p + 1;
    case 'l':
        if (p[1] == 'l') {
            length = Length::LongLong;
            return p + 2;
        }
        length = Length::Long;
        return p + 1;
    case 'q': length = Length::LongLong; return p + 1;
    case 'z': length = Length::Size; return p + 1;
    case 'j': length = Length::Max; return p + 1;
    case 't': length = Length::Ptrdiff; return p + 1;
    case 'L': length = Length::LongDouble; return p + 1;
    default: return p;
    }
}

// The argument kind a conversion wants; false for conversions never accepted ("%n", unknown,
// long double, wide characters).
bool wantedKind(char conversion, Length length, StrArgKind& kind)
{
    // Char and Short are left out because such arguments are promoted to int in a variable
    // argument list: "%hd" wants an Int, while "%ld" and "%zu" want a Long.
    bool wide = length == Length::Long || length == Length::LongLong || length == Length::Size ||
                length == Length::Max || length == Length::Ptrdiff;
    switch (conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        if (length == Length::LongDouble)
            return false;
        kind = wide ? StrArgKind::Long : StrArgKind::Int;
        return true;
    case 'c':
        kind = StrArgKind::Int;
        return length == Length::None;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        kind = StrArgKind::Double;
        return length == Length::None || length == Length::Long;
    case 's':
        kind = StrArgKind::Text;
        return length == Length::None;
    case 'p':
        kind = StrArgKind::Pointer;
        return length == Length::None;
    default:
        return false;
    }
}

} // namespace

// Walks the format once, with next as the index of the argument to be used up next. "%*.2lf"
// counts one star, reads the length Long and wants a Double, so it takes the kinds Int, Double and
// leaves next at 2. Missing, surplus or differently ordered arguments give false; a null format
// fits only an empty argument list.
bool Str_FormatMatches(const char* format, const StrArgKind* kinds, int count)
{
    if (!format)
        return count == 0;
    int next = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        int starArgs = 0;
        p = skipFlags(p);
        p = skipCount(p, starArgs);
        if (*p == '.')
            p = skipCount(p + 1, starArgs);
        Length length;
        p = readLength(p, length);
        StrArgKind kind;
        // A format that ends inside a conversion, such as "50%", is refused here, before the
        // loop's ++p could step over the terminator.
        if (!*p || !wantedKind(*p, length, kind))
            return false;
        // Width and precision arguments are passed ahead of the value they apply to, so they are
        // matched first.
        for (int i = 0; i < starArgs; ++i)
            if (next >= count || kinds[next++] != StrArgKind::Int)
                return false;
        if (next >= count || kinds[next++] != kind)
            return false;
    }
    return next == count;
}

int Str_FormatCheckedV(char* buffer, size_t size, const char* format, int matches, ...)
{
    if (!buffer || size == 0)
        return -1;
    // A format that failed the match is printed as plain text through "%s", so the variable
    // arguments are not read at all.
    if (!matches) {
        std::snprintf(buffer, size, "%s", format ? format : "");
        return -1;
    }
    va_list args;
    va_start(args, matches);
    // The result is the length of the whole text, so a value of size or more means that the buffer
    // holds a cut text.
    int written = std::vsnprintf(buffer, size, format ? format : "", args);
    va_end(args);
    return written;
}
