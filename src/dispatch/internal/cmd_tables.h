#pragma once
// The constant tables behind the registry and the token lookups: command routes (in id order),
// operation routes (in number order) and the command token rows with their end row.
#include <cstdint>

#include "core/text_block.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"

namespace cmd_tables {

constexpr int kCommandRouteCount = 526;
constexpr int kOpRouteCount = 1075;

extern const CmdRoute kCommandRoutes[kCommandRouteCount];
extern const OpRoute kOpRoutes[kOpRouteCount];

// A command token row as the program keeps it: its name and menu path as offsets into the table's
// block of texts (kTextBlockNone on the end row), its format in place.
constexpr int kTokenFormatLength = 6;
struct TokenRow {
    uint32_t name;
    uint32_t menuPath;
    int32_t token;
    int32_t target;
    int32_t kind;
    int16_t active;
    int16_t obsolete;
    char format[kTokenFormatLength + 1];
    bool hasFormat; // false on the end row only
};

struct TokenTable {
    const TokenRow* rows; // kMacTokenRows rows and the end row
    const char* texts;
    const int16_t* rowsByName; // kMacTokenRows rows in the order of compareNameNoCase, then row

    const char* name(int row) const { return Str_BlockAt(texts, rows[row].name); }
    const char* menuPath(int row) const { return Str_BlockAt(texts, rows[row].menuPath); }
    const char* format(int row) const { return rows[row].hasFormat ? rows[row].format : nullptr; }
};

extern const TokenTable kCommandTokens;

// The order of two names with ASCII capitals read as small letters: below 0, 0 or above.
constexpr int compareNameNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
        const unsigned char x = fold(*a), y = fold(*b);
        if (x != y || x == 0)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
}

} // namespace cmd_tables
