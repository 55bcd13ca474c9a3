#pragma once
// The rows of the query table: name (with its trailing '!') and result type, in table order.
#include <array>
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
