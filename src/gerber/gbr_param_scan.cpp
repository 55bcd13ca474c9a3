// Token readers over parameter-block text.
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_block.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/machine_format.h"
#include "model/units.h"

namespace {

// Reads one token at a time through a cursor, and a reader that returns false leaves both cursor
// and output as they were, so a caller can try another reader at the same place. The integer and
// real readers scan with a local pointer, commit it on success and then pass one comma.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipComma(GbrCursor& c)
{
    if (*c.p == ',')
        ++c.p;
}

} // namespace

bool Gbr_CursorAtEnd(const GbrCursor& c) { return !*c.p || Gbr_IsBlockEnd(c.reader, *c.p) || *c.p == '%'; }

bool Gbr_ParamLetter(GbrCursor& c, char* letter)
{
    if (!std::isalpha(static_cast<unsigned char>(*c.p)))
        return false;
    *letter = *c.p++;
    return true;
}

bool Gbr_ParamInt(GbrCursor& c, int32_t* value)
{
    const char* p = c.p;
    bool negative = *p == '-';
    if (negative)
        ++p;
    if (!isDigit(*p))
        return false;
    int64_t v = 0;
    // Digits past 10^12 are consumed but not added, so a long run cannot overflow; 99999999999999
    // stops at 9999999999999 and is clamped to INT32_MAX.
    for (; isDigit(*p); ++p)
        v = v < 1000000000000LL ? v * 10 + (*p - '0') : v;
    v = negative ? -v : v;
    *value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    c.p = p;
    skipComma(c);
    return true;
}

bool Gbr_ParamReal(GbrCursor& c, double* value)
{
    const char* p = c.p;
    if (*p == '-' || *p == '+')
        ++p;
    // A digit is needed before or right after the point: ".5" and "5." pass, "." and "-" do not.
    if (!isDigit(*p) && !(*p == '.' && isDigit(p[1])))
        return false;
    while (isDigit(*p))
        ++p;
    if (*p == '.')
        for (++p; isDigit(*p); ++p) {
        }
    // The number is copied out so that strtod never reads past it (no exponents in Gerber).
    char text[48];
    size_t n = static_cast<size_t>(p - c.p);
    if (n >= sizeof text)
        n = sizeof text - 1;
    for (size_t i = 0; i < n; ++i)
        text[i] = c.p[i];
    text[n] = '\0';
    *value = std::strtod(text, nullptr);
    c.p = p;
    skipComma(c);
    return true;
}

bool Gbr_ParamDigit(GbrCursor& c, int32_t* value)
{
    // Takes a single digit and no comma, so "24" gives 2, then 4 on the next call.
    if (!isDigit(*c.p))
        return false;
    *value = *c.p++ - '0';
    return true;
}

int32_t Gbr_FileLength(const Workspace* w, double value)
{
    // Without a workspace or settings the value counts as inches.
    const bool metric = w && w->settings && w->settings->machineUnit[kMachinePhotoplotter] == 1;
    return Units_FromUser(value, metric ? kUnitsMm : kUnitsInch);
}
