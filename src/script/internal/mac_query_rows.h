#pragma once
// The rows of the query table: name (with its trailing '!') and result type, in table order.
#include "script/bas_value.h"
#include "script/mac_query.h"

struct MacQueryRow {
    const char* name;
    int type;
};

extern const MacQueryRow kMacQueryRows[kMacQueryCount];
