#pragma once
// Texts of a constant table gathered into one block of characters when the program is compiled,
// each named by its offset in the block. A table of offsets holds no addresses: the loader has
// nothing to fix in it at a start, so its pages are read from the file as they are needed and
// stay shared, where a table of text pointers is copied page by page into every process.
//
// Usage (all at compile time):
//   constexpr std::size_t kBytes = Str_BlockBytes(kRows, [](const Row& r, auto put) { put(r.a); put(r.b); });
//   TextBlockWriter<kBytes> w;  uint32_t offset = w.add("text");  (nullptr gives kTextBlockNone)
// The empty text is kept once, at offset 0.
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr uint32_t kTextBlockNone = UINT32_MAX; // stands for a null text

// The bytes a block needs for every text `each(row, put)` puts, each with its terminating zero;
// null and empty texts take none beyond the shared empty text at offset 0.
template <class Rows, class Each>
constexpr std::size_t Str_BlockBytes(const Rows& rows, Each each)
{
    std::size_t bytes = 1;
    for (const auto& row : rows)
        each(row, [&bytes](const char* text) {
            if (text && text[0])
                bytes += std::string_view(text).size() + 1;
        });
    return bytes;
}

template <std::size_t N>
struct TextBlockWriter {
    char chars[N] {};
    std::size_t used = 1;

    constexpr uint32_t add(const char* text)
    {
        if (!text)
            return kTextBlockNone;
        if (!text[0])
            return 0;
        const std::size_t start = used;
        for (const char* c = text; *c; ++c)
            chars[used++] = *c;
        chars[used++] = '\0';
        return static_cast<uint32_t>(start);
    }
};

// The text at an offset of a block; null for kTextBlockNone.
inline const char* Str_BlockAt(const char* block, uint32_t offset)
{
    return offset == kTextBlockNone ? nullptr : block + offset;
}
