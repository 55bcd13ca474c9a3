#pragma once
// Null-safe operations on zero-terminated texts, owned texts, and checked printf-style formatting.
//
// Owned text: a char* whose block came from Mem_TryAlloc(length + 1) and goes back through
// Str_Free; Str_Set and Str_SetTrimmed keep such a pointer up to date.
#include <cstddef>
#include <cstdint>
#include <type_traits>

char* Str_CopyNRaw(char* dst, const char* src, int n); // no terminator when src is longer than n
char* Str_CopyN(char* dst, const char* src, int n);    // always terminated at n - 1
char* Str_Copy(char* dst, const char* src);

int Str_Compare(const char* a, const char* b);       // 1 when either is null
int Str_CompareNoCase(const char* a, const char* b); // 1 when either is null
int Str_CompareN(const char* a, const char* b, int n);
int Str_CompareNNoCase(const char* a, const char* b, int n);

int Str_Length(const char* text);
int Str_HasSpace(const char* text);
int Str_IsBlank(const char* text);
char* Str_RemoveBlanks(char* text);
char* Str_Trim(char* text);
char* Str_Upper(char* text);
char* Str_Lower(char* text);

int Str_Free(char** owned);
int Str_Set(char** owned, const char* text);
int Str_SetTrimmed(char** owned, const char* text);

// Printf-style formatting into a buffer of the given size (always terminated). Unchecked: only
// for formats written in the program itself.
char* Str_Format(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Checked formatting, for formats that come from outside the program (the message catalogue,
// settings, files): every conversion of the format is compared with the argument given for it
// (integer width, floating point, text, pointer; "%n" is never accepted). When they agree the
// text is formatted; otherwise the format itself is copied unformatted and -1 is returned, so a
// damaged catalogue text can never read arguments that were not passed. A null text argument
// prints as an empty text.
enum class StrArgKind : uint8_t { Int, Long, Double, Text, Pointer };
bool Str_FormatMatches(const char* format, const StrArgKind* kinds, int count);
int Str_FormatCheckedV(char* buffer, size_t size, const char* format, int matches, ...);

template <class T>
constexpr StrArgKind Str_ArgKindOf()
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return StrArgKind::Text;
    else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
        return StrArgKind::Pointer;
    else if constexpr (std::is_floating_point_v<U>) {
        static_assert(!std::is_same_v<U, long double>, "long double is not formatted");
        return StrArgKind::Double;
    } else if constexpr (std::is_enum_v<U>)
        return sizeof(U) <= sizeof(int) ? StrArgKind::Int : StrArgKind::Long;
    else {
        static_assert(std::is_integral_v<U>, "only integers, reals, texts and pointers are formatted");
        return sizeof(U) <= sizeof(int) ? StrArgKind::Int : StrArgKind::Long;
    }
}

namespace str_detail {
template <class T>
auto passArg(T value)
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return static_cast<const char*>(value ? value : "");
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<double>(value);
    else if constexpr (std::is_enum_v<U>)
        return static_cast<std::underlying_type_t<U>>(value);
    else
        return value;
}
} // namespace str_detail

template <class... Args>
int Str_FormatChecked(char* buffer, size_t size, const char* format, Args... args)
{
    constexpr int count = sizeof...(Args);
    const StrArgKind kinds[count + 1] = {Str_ArgKindOf<Args>()..., StrArgKind::Int};
    int matches = Str_FormatMatches(format, kinds, count) ? 1 : 0;
    return Str_FormatCheckedV(buffer, size, format, matches, str_detail::passArg(args)...);
}
