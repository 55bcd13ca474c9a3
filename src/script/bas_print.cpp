// The item list of PRINT, PRINT #, PRINT_MSG and SUSPEND: expressions joined by ';' (nothing
// between) and ',' (a tab), optionally laid out by a USING format. The text holds at most 511
// characters: an item that would make it longer is dropped whole.
#include <cstring>
#include <string>

#include "script/internal/bas_state.h"

namespace {

void appendItem(std::string* text, std::string item)
{
    if (item.size() > static_cast<size_t>(kBasStringMax))
        item.resize(kBasStringMax);
    if (text->size() + item.size() < static_cast<size_t>(kBasValueSize))
        *text += item;
}

std::string plainText(const BasValue* value)
{
    BasValue v = *value;
    Bas_ConvertValue(kBasString, &v);
    return v.s;
}

// Whether the token may start an item: anything but punctuation, except '(' and a sign.
bool startsItem(const BasInterp* s)
{
    if (s->tok.cls != kTokDelimiter)
        return true;
    return Bas_IsDelim(s, '(') || Bas_IsDelim(s, '+') || Bas_IsDelim(s, '-');
}

// USING and its format, when they follow.
bool readUsing(BasInterp* s, BasUsing* format)
{
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwUsing)) {
        Bas_PutBack(s);
        return false;
    }
    BasValue f {};
    Bas_EvalString(s, &f);
    format->format = f.s;
    return true;
}

} // namespace

int Bas_BuildPrintText(BasInterp* s, char* out)
{
    std::string text;
    bool separator = false;
    BasUsing format;
    bool formatted = readUsing(s, &format);
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s) || Bas_IsKeyword(s, kKwElse)) {
            Bas_PutBack(s);
            break;
        }
        if (s->tok.cls == kTokComment)
            break;
        if (Bas_IsDelim(s, ':')) {
            Bas_SkipLine(s);
            break;
        }
        if (Bas_IsDelim(s, ';') || Bas_IsDelim(s, ',')) {
            if (Bas_IsDelim(s, ','))
                appendItem(&text, "\t");
            separator = true;
            continue;
        }
        if (!startsItem(s))
            Bas_RaiseError(s, 0);
        Bas_PutBack(s);
        BasValue value {};
        Bas_EvalExpr(s, &value);
        std::string item;
        if (formatted)
            Bas_FormatUsing(s, &format, &value, &item);
        else
            item = plainText(&value);
        appendItem(&text, item);
        separator = false;
    }
    if (formatted && format.at != format.format.size())
        Bas_RaiseError(s, 31);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return separator ? 1 : 0;
}
