#pragma once
// The rows of the query table: name (with its trailing '!') and result type, in table order.
#include <array>
#include <cstddef>
#include <cstdint>

#include "script/bas_value.h"
#include "script/mac_query.h"

struct MacQueryRow {
    const char* name;
    int type;
};

extern const MacQueryRow kMacQueryRows[kMacQueryCount];
// The rows in ascending order of their names without case, rows of one name in table order.
extern const std::array<int16_t, kMacQueryCount> kMacQueryRowsByName;
// The rows by name whose names begin with byte b (capitals read as small letters) are
// kMacQueryRowsByName[kMacQueryFirstByName[b]] up to, not including, [kMacQueryFirstByName[b + 1]].
extern const std::array<int16_t, 257> kMacQueryFirstByName;

// The rows' names in small letters (the lookup compares them with a name put in small letters),
// each in a fixed field: no name is longer than kMacQueryNameMax.
constexpr size_t kMacQueryNameMax = 31;
extern const std::array<std::array<char, kMacQueryNameMax + 1>, kMacQueryCount> kMacQueryLoweredNames;

// Names compared as the C library's strcasecmp compares them in the "C" locale: byte by byte,
// ASCII capitals as small letters.
constexpr int Mac_LoweredByte(char c)
{
    const int u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
}

constexpr int Mac_CompareNameNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int x = Mac_LoweredByte(*a), y = Mac_LoweredByte(*b);
        if (x != y || !x)
            return x - y;
    }
}

// A handler this module answers itself, by query name.
struct MacQueryBuiltIn {
    const char* name;
    MacQueryFn fn;
};

// The queries of the design model's layers, nets and padstacks (mac_query_model.cpp).
extern const MacQueryBuiltIn kMacModelQueries[];
extern const int kMacModelQueryCount;
// The border, blank and border layers and the composite cursor (mac_query_design.cpp).
extern const MacQueryBuiltIn kMacDesignQueries[];
extern const int kMacDesignQueryCount;
// The NC queries the NC records answer (mac_query_nc.cpp).
extern const MacQueryBuiltIn kMacNcQueries[];
extern const int kMacNcQueryCount;
// The drill counts and hits (mac_query_hits.cpp).
extern const MacQueryBuiltIn kMacHitQueries[];
extern const int kMacHitQueryCount;
// The NC tools' fields, use and highest tools (mac_query_tools.cpp).
extern const MacQueryBuiltIn kMacToolQueries[];
extern const int kMacToolQueryCount;
// The analyses' result counts and the rule checks' violations (mac_query_results.cpp).
extern const MacQueryBuiltIn kMacResultQueries[];
extern const int kMacResultQueryCount;
