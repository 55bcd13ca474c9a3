#pragma once
// The base library's text string: a byte string (UTF-8 passes through) that always reads as a
// zero-terminated text. A string may hold zero bytes inside; GetLength counts every byte.
#include <cstdarg>
#include <cstdint>
#include <string>

class SYS_String {
public:
    SYS_String() = default;
    SYS_String(const char* text) : text_(text ? text : "") {} // NOLINT: converts like a C string
    SYS_String(const char* bytes, int32_t length);
    SYS_String(const SYS_String&) = default;
    SYS_String(SYS_String&&) noexcept = default;
    SYS_String& operator=(const SYS_String&) = default;
    SYS_String& operator=(SYS_String&&) noexcept = default;
    SYS_String& operator=(const char* text);

    SYS_String& operator+=(const SYS_String& other);
    SYS_String& operator+=(const char* text);
    SYS_String& operator+=(char c);
    friend SYS_String operator+(const SYS_String& a, const SYS_String& b);

    bool operator==(const SYS_String& other) const { return text_ == other.text_; }
    bool operator!=(const SYS_String& other) const { return text_ != other.text_; }
    bool operator<(const SYS_String& other) const { return text_ < other.text_; }

    int32_t GetLength() const { return static_cast<int32_t>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const char* GetText() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); } // NOLINT: reads as a C string
    char GetAt(int32_t index) const; // 0 outside the string
    void SetBytes(const char* bytes, int32_t length);
    int Compare(const char* text) const; // byte order: below 0, 0, above 0

    // printf-style formatting; the format is the program's own. Answers the new length.
    int32_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t FormatV(const char* format, va_list args);

private:
    std::string text_;
};

SYS_String FormattedString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The base library's catalogue texts, by id (45065 to 45072); an unknown id gives an empty text.
SYS_String TR(int32_t id);

// Name comparison for sorting: digit runs compare by their numeric value ("pad2" before "pad10"),
// other bytes by value; a null text sorts first. Below 0, 0 or above 0.
int _tcsnumcmp(const char* a, const char* b);
