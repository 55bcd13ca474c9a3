// Building the recorder's statement lines: operation lines with their arguments in the user unit,
// text arguments as string expressions, and the pieces of long comment lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dispatch/mac_tokens.h"
#include "model/units.h"
#include "script/mac_record.h"

namespace {

// The text statements (addtext@, edit_chgtext@, edit_chgtext_contents@): their texts keep line
// breaks as carriage returns, which the player turns back from line feeds.
constexpr int32_t kOpAddText = 10050;
constexpr int32_t kOpChangeText = 10078;
constexpr int32_t kOpChangeTextContents = 10389;

bool keepsCarriageReturns(int32_t op)
{
    return op == kOpAddText || op == kOpChangeText || op == kOpChangeTextContents;
}

// Appends a joined query (+CR! or +Quote!): the open quoted piece is closed first.
void appendJoined(std::string* out, bool* joined, const char* query)
{
    if (!*joined)
        *out += '"';
    *out += '+';
    *out += query;
    *joined = true;
}

void appendNumber(std::string* line, bool* any, const char* text)
{
    if (*any)
        *line += ',';
    *line += text;
    *any = true;
}

} // namespace

std::string Mac_QuoteText(int32_t op, const char* text)
{
    std::string out = "\"";
    bool joined = false;
    size_t length = text ? std::strlen(text) : 0;
    if (length > kMacTextArgMax)
        length = kMacTextArgMax;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && keepsCarriageReturns(op))) {
            appendJoined(&out, &joined, "CR!");
        } else if (c == '\r') {
            continue;
        } else if (c == '"') {
            appendJoined(&out, &joined, "Quote!");
        } else {
            if (joined) {
                out += "+\"";
                joined = false;
            }
            out += c;
        }
    }
    if (!joined)
        out += '"';
    return out;
}

std::string Mac_OpLine(int32_t op, const int32_t args[5], const char* text, int unit)
{
    int32_t token = Mac_TokenOfOp(op);
    if (token == 0)
        return std::string();
    return Mac_FormatOpLine(Mac_TokenName(token), Mac_TokenArgFormat(token), op, args, text, unit);
}

std::string Mac_FormatOpLine(const char* name, const char* format, int32_t op, const int32_t args[5], const char* text,
                             int unit)
{
    std::string line = name ? name : "";
    line += ' ';
    if (!format || std::strlen(format) < 6)
        format = "000000";
    bool any = false;
    char number[64];
    for (int i = 0; i < 5; ++i) {
        int32_t value = args ? args[i] : 0;
        if (format[i] == '1') {
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(value));
            appendNumber(&line, &any, number);
        } else if (format[i] == '2') {
            std::snprintf(number, sizeof number, "%.4lf", Units_ToUser(value, unit));
            appendNumber(&line, &any, number);
        }
    }
    if (format[5] != '0' && text) {
        if (any)
            line += ',';
        line += Mac_QuoteText(op, text);
    }
    return line;
}

// While the rest is longer than the width, a piece ends before the last blank at positions
// width - 1 down to 1 (the blank is dropped); without one the piece is width - 1 characters and
// the next starts right after it, so no character is lost.
std::vector<std::string> Mac_SplitCommentLine(const std::string& line)
{
    std::vector<std::string> pieces;
    std::string rest = line;
    while (rest.size() > kMacCommentWidth) {
        size_t blank = 0;
        for (size_t p = kMacCommentWidth - 1; p >= 1; --p) {
            if (rest[p] == ' ') {
                blank = p;
                break;
            }
        }
        if (blank > 0) {
            pieces.emplace_back(rest, 0, blank);
            rest.erase(0, blank + 1);
        } else {
            pieces.emplace_back(rest, 0, kMacCommentWidth - 1);
            rest.erase(0, kMacCommentWidth - 1);
        }
    }
    pieces.push_back(rest);
    return pieces;
}

void Mac_RecordCommentText(Workspace* w, const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    size_t longest = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        longest = std::max(longest, line.size());
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (longest == 0)
        return;
    for (const std::string& line : lines) {
        for (const std::string& piece : Mac_SplitCommentLine(line))
            Mac_RecordTextLine(w, piece.c_str());
    }
}
