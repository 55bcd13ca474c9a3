// Lookups in the command token table. A token's lookups scan from row 0 and stop at the first
// match or at the end row; a name's search by halves an index of the rows by name, whose equal
// names keep their row order. Either way the first row of a shared token or name wins.
#include "dispatch/mac_tokens.h"

#include <algorithm>
#include <cstdint>

#include "dispatch/internal/cmd_tables.h"

namespace {

using cmd_tables::kCommandTokens;

constexpr const char* kNoToken = "<no token>";

bool equalText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

const cmd_tables::TokenRow& row(int index) { return kCommandTokens.rows[index]; }

} // namespace

CommandToken Cmd_MacTokenRow(int index)
{
    if (index < 0 || index > kMacTokenRows)
        index = kMacTokenRows;
    const cmd_tables::TokenRow& r = row(index);
    return {kCommandTokens.name(index), kCommandTokens.format(index), r.token,    r.target,
            r.kind,                     r.active,                     r.obsolete, kCommandTokens.menuPath(index)};
}

namespace {

// The first row whose name equals `name` without regard to ASCII case; kMacTokenRows when none.
int rowByName(const char* name)
{
    // Every statement of a macro and every word its lexer reads comes here: a scan of the rows
    // took some forty thousand instructions each.
    const int16_t* rows = kCommandTokens.rowsByName;
    const int16_t* end = rows + kMacTokenRows;
    const int16_t* it = std::lower_bound(rows, end, name, [](int16_t row, const char* n) {
        return cmd_tables::compareNameNoCase(kCommandTokens.name(row), n) < 0;
    });
    return it != end && cmd_tables::compareNameNoCase(kCommandTokens.name(*it), name) == 0 ? *it : kMacTokenRows;
}

} // namespace

int32_t Mac_TokenByName(const char* name)
{
    if (!name || equalText(name, kNoToken))
        return 0;
    const int i = rowByName(name);
    return i < kMacTokenRows ? row(i).token : 0;
}

int Mac_TokenIndex(int32_t token)
{
    int i = 0;
    for (; i < kMacTokenRows; ++i) {
        if (row(i).token == token)
            return i;
    }
    return i;
}

int Mac_TokenTarget(int32_t token, int32_t* id)
{
    int index = Mac_TokenIndex(token);
    if (index == kMacTokenRows)
        return kMacTokenKindNone;
    if (id)
        *id = row(index).target;
    return row(index).kind;
}

int32_t Mac_TokenOfCommand(int32_t commandId)
{
    for (int i = 0; i < kMacTokenRows; ++i) {
        const cmd_tables::TokenRow& r = row(i);
        if (r.kind == kMacTokenKindCommand && r.target == commandId)
            return r.token;
    }
    return 0;
}

int32_t Mac_TokenOfOp(int32_t op)
{
    for (int i = 0; i < kMacTokenRows; ++i) {
        const cmd_tables::TokenRow& r = row(i);
        if (r.kind == kMacTokenKindOperation && r.target == op)
            return r.token;
    }
    return 0;
}

const char* Mac_TokenName(int32_t token)
{
    const char* name = kCommandTokens.name(Mac_TokenIndex(token));
    return name ? name : "";
}

const char* Mac_TokenArgFormat(int32_t token)
{
    const char* format = kCommandTokens.format(Mac_TokenIndex(token));
    return format ? format : "000000";
}

const char* Mac_ArgFormatByName(const char* name)
{
    const int i = name ? rowByName(name) : kMacTokenRows;
    const char* format = i < kMacTokenRows ? kCommandTokens.format(i) : nullptr;
    return format ? format : "000000";
}

bool Mac_TokenIsObsolete(int32_t token) { return token != 0 && row(Mac_TokenIndex(token)).obsolete != 0; }

const char* Cmd_MacMenuPathOfCommand(int32_t commandId)
{
    for (int i = 0; i < kMacTokenRows; ++i) {
        const cmd_tables::TokenRow& r = row(i);
        const char* path = kCommandTokens.menuPath(i);
        if (r.kind == kMacTokenKindCommand && r.target == commandId && path && path[0])
            return path;
    }
    return "";
}

bool Cmd_MacIsTextHeightToken(int32_t token)
{
    return token == kMacTokenTextFullHeight || token == kMacTokenTextCapHeight || token == kMacTokenTextHeight;
}
