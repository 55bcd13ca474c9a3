/*
 * Copies, compares, tests and edits zero-terminated texts, answering null pointers with a fixed
 * result instead of reading through them. The editing functions work in place and return their
 * argument, so calls can be nested. Owned texts are replaced through setOwned and released through
 * Str_Free, which works out the block size from the text itself. A blank text is not stored: the
 * owned pointer becomes null instead.
 */
#include "core/str_text.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"

namespace {

// isspace is undefined for negative values other than EOF, which a signed char above 127 would
// give, hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// strcmp and its relatives promise only the sign of their result, so it is brought to -1, 0 or 1
// here.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// The span of text without leading and trailing white space.
void trimmedSpan(const char* text, const char*& begin, size_t& length)
{
    // For "  ab " begin moves on by two and length drops from 3 to 2; a wholly blank text gives
    // length 0.
    begin = text;
    while (*begin && isSpace(*begin))
        ++begin;
    length = std::strlen(begin);
    while (length > 0 && isSpace(begin[length - 1]))
        --length;
}

int setOwned(char** owned, const char* begin, size_t length)
{
    char* copy = static_cast<char*>(Mem_TryAlloc(static_cast<int>(length) + 1));
    if (!copy)
        return 0;
    std::memcpy(copy, begin, length);
    copy[length] = '\0';
    // The old text is freed only after the copy is complete, so begin may point into it, and a
    // failed allocation leaves it in place.
    Str_Free(owned);
    *owned = copy;
    return 1;
}

} // namespace

char* Str_CopyNRaw(char* dst, const char* src, int n)
{
    if (!dst)
        return nullptr;
    if (n <= 0)
        return dst;
    if (!src) {
        std::memset(dst, 0, static_cast<size_t>(n));
        return dst;
    }
    // When src is shorter than n, strncpy fills the rest with zeros, so dst must have room for all
    // n bytes.
    std::strncpy(dst, src, static_cast<size_t>(n));
    return dst;
}

char* Str_CopyN(char* dst, const char* src, int n)
{
    if (!Str_CopyNRaw(dst, src, n))
        return nullptr;
    // With n = 4, "abcdef" becomes "abc"; with n of 0 or less dst is left as it was.
    if (n > 0)
        dst[n - 1] = '\0';
    return dst;
}

char* Str_Copy(char* dst, const char* src)
{
    if (!dst)
        return nullptr;
    std::strcpy(dst, src ? src : "");
    return dst;
}

int Str_Compare(const char* a, const char* b)
{
    // Two null texts also compare as 1, so this result cannot serve as a sort order where nulls
    // occur.
    return a && b ? sign(std::strcmp(a, b)) : 1;
}

int Str_CompareNoCase(const char* a, const char* b)
{
    return a && b ? sign(::strcasecmp(a, b)) : 1;
}

int Str_CompareN(const char* a, const char* b, int n)
{
    return a && b ? sign(std::strncmp(a, b, n > 0 ? static_cast<size_t>(n) : 0)) : 1;
}

int Str_CompareNNoCase(const char* a, const char* b, int n)
{
    return a && b ? sign(::strncasecmp(a, b, n > 0 ? static_cast<size_t>(n) : 0)) : 1;
}

int Str_Length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

int Str_HasSpace(const char* text)
{
    if (!text)
        return 0;
    for (; *text; ++text)
        if (isSpace(*text))
            return 1;
    return 0;
}

int Str_IsBlank(const char* text)
{
    if (!text)
        return 1;
    for (; *text; ++text)
        if (!isSpace(*text))
            return 0;
    return 1;
}

char* Str_RemoveBlanks(char* text)
{
    // Null and wholly blank texts are returned unchanged; in others only ' ' is removed, and tabs
    // and line ends stay.
    if (Str_IsBlank(text))
        return text;
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != ' ')
            *out++ = *in;
    *out = '\0';
    return text;
}

char* Str_Trim(char* text)
{
    if (!text)
        return text;
    const char* begin = nullptr;
    size_t length = 0;
    trimmedSpan(text, begin, length);
    // Source and target overlap when leading space is dropped, so memmove is needed here.
    std::memmove(text, begin, length);
    text[length] = '\0';
    return text;
}

char* Str_Upper(char* text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return text;
}

char* Str_Lower(char* text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return text;
}

int Str_Free(char** owned)
{
    if (!owned || !*owned)
        return 0;
    // The size comes from the present length, so an owned text must not be shortened or lengthened
    // in place.
    Mem_Free(*owned, static_cast<int>(std::strlen(*owned)) + 1);
    *owned = nullptr;
    return 1;
}

int Str_Set(char** owned, const char* text)
{
    if (!owned)
        return 0;
    // Equal pointers cover both being null and a text being set to itself; nothing is allocated.
    // The answer 0 also stands for a failed allocation.
    if (*owned == text || (*owned && text && std::strcmp(*owned, text) == 0))
        return 0;
    if (Str_IsBlank(text)) {
        Str_Free(owned);
        return 1;
    }
    return setOwned(owned, text, std::strlen(text));
}

int Str_SetTrimmed(char** owned, const char* text)
{
    if (!owned)
        return 0;
    if (*owned == text || (*owned && text && std::strcmp(*owned, text) == 0))
        return 0;
    if (Str_IsBlank(text)) {
        Str_Free(owned);
        return 1;
    }
    const char* begin = nullptr;
    size_t length = 0;
    trimmedSpan(text, begin, length);
    return setOwned(owned, begin, length);
}

char* Str_Format(char* buffer, size_t size, const char* format, ...)
{
    if (!buffer || size == 0)
        return buffer;
    // Set before the format is tested, so a null format yields an empty text.
    buffer[0] = '\0';
    if (!format)
        return buffer;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return buffer;
}
