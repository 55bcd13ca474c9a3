// Lookups in the command token table. Each is a linear scan from row 0 that stops at the first
// match or at the end row; no index is kept, so the first row of a shared token or name always wins.
#include "dispatch/mac_tokens.h"

#include "dispatch/internal/cmd_tables.h"

namespace {

using cmd_tables::kCommandTokens;

constexpr const char* kNoToken = "<no token>";

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (foldAscii(*a) != foldAscii(*b))
            return false;
    }
    return *a == *b;
}

bool equalText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

const CommandToken& rowOfToken(int32_t token) { return kCommandTokens[Mac_TokenIndex(token)]; }

} // namespace

const CommandToken* Cmd_MacTokenRow(int index)
{
    if (index < 0 || index > kMacTokenRows)
        index = kMacTokenRows;
    return &kCommandTokens[index];
}

int32_t Mac_TokenByName(const char* name)
{
    if (!name || equalText(name, kNoToken))
        return 0;
    for (int i = 0; kCommandTokens[i].name; ++i) {
        if (equalNoCase(kCommandTokens[i].name, name))
            return kCommandTokens[i].token;
    }
    return 0;
}

int Mac_TokenIndex(int32_t token)
{
    int i = 0;
    for (; kCommandTokens[i].name; ++i) {
        if (kCommandTokens[i].token == token)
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
        *id = kCommandTokens[index].target;
    return kCommandTokens[index].kind;
}

int32_t Mac_TokenOfCommand(int32_t commandId)
{
    for (int i = 0; kCommandTokens[i].name; ++i) {
        const CommandToken& row = kCommandTokens[i];
        if (row.kind == kMacTokenKindCommand && row.target == commandId)
            return row.token;
    }
    return 0;
}

int32_t Mac_TokenOfOp(int32_t op)
{
    for (int i = 0; kCommandTokens[i].name; ++i) {
        const CommandToken& row = kCommandTokens[i];
        if (row.kind == kMacTokenKindOperation && row.target == op)
            return row.token;
    }
    return 0;
}

const char* Mac_TokenName(int32_t token)
{
    const char* name = rowOfToken(token).name;
    return name ? name : "";
}

const char* Mac_TokenArgFormat(int32_t token)
{
    const char* format = rowOfToken(token).format;
    return format ? format : "000000";
}

bool Mac_TokenIsObsolete(int32_t token) { return token != 0 && rowOfToken(token).obsolete != 0; }

const char* Cmd_MacMenuPathOfCommand(int32_t commandId)
{
    for (int i = 0; kCommandTokens[i].name; ++i) {
        const CommandToken& row = kCommandTokens[i];
        if (row.kind == kMacTokenKindCommand && row.target == commandId && row.menuPath && row.menuPath[0])
            return row.menuPath;
    }
    return "";
}

bool Cmd_MacIsTextHeightToken(int32_t token)
{
    return token == kMacTokenTextFullHeight || token == kMacTokenTextCapHeight || token == kMacTokenTextHeight;
}
