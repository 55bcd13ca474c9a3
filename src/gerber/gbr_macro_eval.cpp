// The arithmetic of aperture macros: recursive descent over one expression's text.
//
//   sum     = product { ('+' | '-') product }
//   product = power { ('x' | 'X' | '/') power }
//   power   = unary [ '^' power ]
//   unary   = ('-' | '+') unary | primary
//   primary = '(' sum ')' | number | '$' digits
//
// Every step either takes a character or returns, and nesting (parentheses, signs, powers) stops
// at a fixed depth, so no text can hang the evaluator or exhaust its stack.
#include <cmath>

#include "gerber/internal/gbr_macro_run.h"

namespace {

constexpr int kMaxDepth = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An integer power: exponent 0 gives 1, an exponent of 1 or more the base to its integer part
// (std::pow: a huge exponent costs no more than a small one), anything else leaves the base.
double raise(double base, double exponent)
{
    if (exponent == 0.0)
        return 1.0;
    if (exponent >= 1.0)
        return std::pow(base, std::trunc(exponent));
    return base;
}

class Parser {
public:
    Parser(GbrMacroRun& owner, std::string_view text) : run(owner), p(text.data()), end(text.data() + text.size()) {}

    bool Parse(double* value)
    {
        *value = sum(0);
        if (peek() != '\0')
            bad = true;
        if (bad)
            *value = 0.0;
        return !bad;
    }

private:
    char peek()
    {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        return p < end ? *p : '\0';
    }
    double fail()
    {
        bad = true;
        return 0.0;
    }

    double sum(int depth)
    {
        double v = product(depth);
        for (char c = peek(); !bad && (c == '+' || c == '-'); c = peek()) {
            ++p;
            double t = product(depth);
            v = c == '+' ? v + t : v - t;
        }
        return v;
    }
    double product(int depth)
    {
        double v = power(depth);
        for (char c = peek(); !bad && (c == 'x' || c == 'X' || c == '/'); c = peek()) {
            ++p;
            double f = power(depth);
            if (c != '/') {
                v *= f;
            } else if (f == 0.0) {
                Gbr_MacroWarn(run, 4, 0); // the quotient reads as 0
                v = 0.0;
            } else {
                v /= f;
            }
        }
        return v;
    }
    double power(int depth)
    {
        double base = unary(depth);
        if (bad || peek() != '^')
            return base;
        ++p;
        if (depth + 1 > kMaxDepth)
            return fail();
        return raise(base, power(depth + 1));
    }
    double unary(int depth)
    {
        char c = peek();
        if (c != '-' && c != '+')
            return primary(depth);
        ++p;
        if (depth + 1 > kMaxDepth)
            return fail();
        double v = unary(depth + 1);
        return c == '-' ? -v : v;
    }
    double primary(int depth)
    {
        char c = peek();
        if (c == '(') {
            ++p;
            if (depth + 1 > kMaxDepth)
                return fail();
            double v = sum(depth + 1);
            if (bad || peek() != ')')
                return fail();
            ++p;
            return v;
        }
        if (c == '$')
            return variable();
        if (isDigit(c) || c == '.') {
            double v = 0.0;
            p = Gbr_MacroReadNumber(p, end, &v);
            return v;
        }
        return fail();
    }
    // $n: the slot's value; a '$' modifier of the AD reads as 0; an empty slot or a number
    // outside 1 to 40 is warned and reads as 0.
    double variable()
    {
        ++p;
        if (p >= end || !isDigit(*p))
            return fail();
        int n = 0;
        for (; p < end && isDigit(*p); ++p)
            n = n > 99999 ? n : n * 10 + (*p - '0');
        const GbrModifier* slot = n >= 1 && n <= kGbrModifierSlots ? &run.vars.slot[n - 1] : nullptr;
        if (slot && slot->kind == kGbrModValue)
            return slot->value;
        if (slot && slot->kind == kGbrModDollar)
            return 0.0;
        Gbr_MacroWarn(run, 2, n);
        return 0.0;
    }

    GbrMacroRun& run;
    const char* p;
    const char* end;
    bool bad = false;
};

bool isBlank(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

const char* Gbr_MacroReadNumber(const char* p, const char* end, double* value)
{
    double v = 0.0;
    for (; p < end && isDigit(*p); ++p)
        v = v * 10.0 + (*p - '0');
    if (p < end && *p == '.') {
        double scale = 1.0;
        for (++p; p < end && isDigit(*p); ++p)
            if (scale < 1e18) {
                scale *= 10.0;
                v += (*p - '0') / scale;
            }
    }
    *value = v;
    return p;
}

int Gbr_MacroExpression(GbrMacroRun& run, std::string_view text, double* value)
{
    Parser parser(run, text);
    if (parser.Parse(value))
        return 1;
    Gbr_MacroWarn(run, 3, 0);
    return 0;
}

GbrMacroParams::GbrMacroParams(GbrMacroRun& owner, std::string_view text) : run(owner)
{
    for (size_t start = 0;;) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

bool GbrMacroParams::Has(int i) const { return i >= 0 && i < Count() && !isBlank(fields[i]); }

double GbrMacroParams::Value(int i, double fallback)
{
    if (!Has(i))
        return fallback;
    double v = 0.0;
    Gbr_MacroExpression(run, fields[i], &v);
    return v;
}
