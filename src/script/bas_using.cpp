// PRINT USING formats.
//
// A format is literal text with fields. Literal text is copied, except that '_' copies the next
// character as it is, and "$$" and "**" are not copied but ask for a floating dollar sign and
// asterisk fill in the next field. Fields:
//   numeric  '#' digits, '.' the decimal point, ',' among the '#' a thousands separator, '+' a
//            plus sign for values of 0 or more, '-' a trailing minus instead of a leading one,
//            '^' (accepted, no effect); a field starts at '#', '^', or '+' or '.' before a '#'
//   string   '&' the whole text, '!' its first character, '\' n blanks '\' its first n + 2
// Each value takes the next field, wrapping round to the start of the format; after the value the
// literal text up to the next field (or the end) is copied.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/internal/bas_state.h"

namespace {

constexpr int kDollar = 1;
constexpr int kAsterisk = 2;

struct Field {
    bool numeric = true;
    int width = 0;
    int decimals = 0;
    bool thousands = false;
    bool plus = false;
    bool minus = false;
    int stringWidth = 0; // 0: the whole text
};

bool fieldStartsAt(const std::string& f, size_t i)
{
    char c = f[i];
    if (c == '#' || c == '^' || c == '&' || c == '!' || c == '\\')
        return true;
    return (c == '+' || c == '.') && i + 1 < f.size() && f[i + 1] == '#';
}

// Copies the literal text at i; returns the characters used (0 when a field starts at i).
size_t literalStep(BasInterp* s, BasUsing* fmt, size_t i, std::string* out)
{
    const std::string& f = fmt->format;
    if (fieldStartsAt(f, i))
        return 0;
    if (f[i] == '_') {
        if (i + 1 >= f.size())
            Bas_RaiseError(s, 0);
        *out += f[i + 1];
        return 2;
    }
    if ((f[i] == '$' || f[i] == '*') && i + 1 < f.size() && f[i + 1] == f[i]) {
        fmt->pendingFlags |= f[i] == '$' ? kDollar : kAsterisk;
        return 2;
    }
    *out += f[i];
    return 1;
}

size_t parseNumericField(const std::string& f, size_t i, Field* field)
{
    bool afterPoint = false;
    bool sawHash = false;
    for (; i < f.size(); ++i) {
        char c = f[i];
        if (c == '#') {
            ++field->width;
            sawHash = true;
            if (afterPoint)
                ++field->decimals;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            ++field->width;
        } else if (c == ',' && !afterPoint && sawHash && i + 1 < f.size() && f[i + 1] == '#') {
            field->thousands = true;
        } else if (c == '+') {
            field->plus = true;
        } else if (c == '-') {
            field->minus = true;
        } else if (c != '^') {
            break;
        }
    }
    return i;
}

size_t parseField(BasInterp* s, const std::string& f, size_t i, Field* field)
{
    if (f[i] == '&' || f[i] == '!') {
        field->numeric = false;
        field->stringWidth = f[i] == '!' ? 1 : 0;
        return i + 1;
    }
    if (f[i] == '\\') {
        size_t close = f.find('\\', i + 1);
        if (close == std::string::npos)
            Bas_RaiseError(s, 0);
        field->numeric = false;
        field->stringWidth = static_cast<int>(close - i - 1) + 2;
        return close + 1;
    }
    return parseNumericField(f, i, field);
}

size_t leadingBlanks(const std::string& text)
{
    size_t n = 0;
    while (n < text.size() && text[n] == ' ')
        ++n;
    return n;
}

// Puts a sign or dollar in front of the number: over its last leading blank, or before it.
void putInFront(std::string* text, char c)
{
    size_t blanks = leadingBlanks(*text);
    if (blanks > 0)
        (*text)[blanks - 1] = c;
    else
        text->insert(text->begin(), c);
}

void insertThousands(std::string* text)
{
    size_t point = text->find('.');
    size_t end = point == std::string::npos ? text->size() : point;
    size_t start = end;
    while (start > 0 && (*text)[start - 1] >= '0' && (*text)[start - 1] <= '9')
        --start;
    int commas = 0;
    for (size_t at = end; at > start + 3; at -= 3) {
        text->insert(at - 3, 1, ',');
        ++commas;
    }
    for (int i = 0; i < commas && !text->empty() && (*text)[0] == ' '; ++i)
        text->erase(0, 1);
}

std::string layNumber(const Field& field, int flags, const BasValue* value)
{
    double x = Bas_NumberOf(value);
    bool negative = x < 0;
    bool dropSign = field.minus && negative;
    std::vector<char> buffer(static_cast<size_t>(field.width) + 400);
    if (field.decimals > 0 || value->type == kBasDouble)
        std::snprintf(buffer.data(), buffer.size(), "%*.*lf", field.width, field.decimals, dropSign ? -x : x);
    else
        std::snprintf(buffer.data(), buffer.size(), "%*lld", field.width,
                      dropSign ? -static_cast<long long>(value->l) : static_cast<long long>(value->l));
    std::string text = buffer.data();
    if (field.thousands)
        insertThousands(&text);
    if (dropSign) {
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
        text += '-';
    } else if (field.plus && !negative) {
        putInFront(&text, '+');
    }
    if (flags & kDollar)
        putInFront(&text, '$');
    if (flags & kAsterisk) {
        for (size_t i = 0; i < text.size() && text[i] == ' '; ++i)
            text[i] = '*';
    }
    return text;
}

} // namespace

void Bas_FormatUsing(BasInterp* s, BasUsing* fmt, const BasValue* value, std::string* out)
{
    const std::string& f = fmt->format;
    size_t i = fmt->at;
    bool wrapped = false;
    for (;;) {
        if (i >= f.size()) {
            if (wrapped)
                Bas_RaiseError(s, 0); // no field in the whole format
            wrapped = true;
            i = 0;
            continue;
        }
        size_t used = literalStep(s, fmt, i, out);
        if (used == 0)
            break;
        i += used;
    }
    Field field;
    i = parseField(s, f, i, &field);
    if (field.numeric != (value->type != kBasString))
        Bas_RaiseError(s, 0);
    if (field.numeric) {
        *out += layNumber(field, fmt->pendingFlags, value);
    } else {
        size_t length = std::strlen(value->s);
        size_t n = field.stringWidth > 0 && static_cast<size_t>(field.stringWidth) < length
                       ? static_cast<size_t>(field.stringWidth)
                       : length;
        out->append(value->s, n);
    }
    fmt->pendingFlags = 0;
    while (i < f.size()) {
        size_t used = literalStep(s, fmt, i, out);
        if (used == 0)
            break;
        i += used;
    }
    fmt->at = i;
}
