// The expression evaluator: recursive descent over the levels, lowest binding first:
//   OR, AND, NOT (prefix, once), relations, + -, * / MOD, ^ (right-associative), one unary sign,
//   parentheses, atoms (numbers, texts, queries "name!", built-in functions, variables).
// Each level works on the current token and leaves the token after its operand current; the
// outermost call puts that token back. Within a level the running result keeps the type the last
// step gave it, so 1 + 0.5 + 1 is the double 2.5.
#include <cmath>
#include <cstring>

#include "script/bas_run.h"
#include "script/internal/bas_state.h"
#include "script/mac_query.h"

namespace {

// Turns the tokens of a script expression into a typed value: a long, a double or a string.
// Bas_EvalExpr starts at level1; each level gets its left operand from the next tighter one and
// folds in right operands with the apply functions, and parens comes back to level1, hence this
// declaration ahead of the body. The levels share the current token in s->tok, so an operator must
// be saved before Bas_NextToken replaces it. Errors leave through Bas_RaiseError, which throws.
void level1(BasInterp* s, BasValue* v);

// Counts one level of nesting for the operands that recurse (parentheses, powers, arguments).
class Depth {
public:
    explicit Depth(BasInterp* s) : s_(s)
    {
        if (++s_->evalDepth > kBasMaxEvalDepth)
            Bas_RaiseError(s_, 38);
    }
    ~Depth() { --s_->evalDepth; }
    // A copy would lower evalDepth a second time when it is destroyed.
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    BasInterp* s_;
};

bool isOp(const BasInterp* s, char c) { return Bas_IsDelim(s, c); }
// Word operators are told apart by their keyword code, the one-character ones by isOp.
bool isOpCode(const BasInterp* s, int code) { return s->tok.cls == kTokDelimiter && s->tok.code == code; }

// Script longs wrap on overflow: 2147483647 + 1 gives -2147483648. The sum is formed unsigned
// because signed overflow is undefined in C++.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t wrapMul(int32_t a, int32_t b)
{
    // The 64-bit product of two longs cannot overflow; the cast then keeps its low 32 bits, so
    // 65536 * 65536 gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * static_cast<int64_t>(b)));
}
int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// Truncating division and the remainder with the dividend's sign; INT32_MIN / -1 wraps.
int32_t longDiv(int32_t a, int32_t b) { return b == -1 ? wrapNeg(a) : a / b; }
// INT32_MIN % -1 overflows in C++, and a remainder by -1 is 0 anyway. The sign follows the
// dividend: -7 MOD 3 is -1.
int32_t longMod(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// A number operand rounded to a long (the logical operators and MOD).
int32_t logicalLong(BasInterp* s, const BasValue* v, int stringError)
{
    if (v->type == kBasString)
        Bas_RaiseError(s, stringError);
    return v->type == kBasDouble ? Bas_RoundToLong(v->d) : v->l;
}

void applyLogical(BasInterp* s, int code, BasValue* v, const BasValue* rhs)
{
    // Both sides have been evaluated by now: AND and OR do not short-circuit, so an error in the
    // right operand is raised even when the left one decides the result.
    int32_t a = logicalLong(s, v, 15);
    int32_t b = logicalLong(s, rhs, 15);
    Bas_SetLong(v, code == kKwOr ? (a != 0 || b != 0) : (a != 0 && b != 0));
}

bool relationHolds(unsigned char op, int order, bool equal)
{
    switch (op) {
    case '=':
        return equal;
    case kRelNe:
        return !equal;
    case '<':
        return order < 0;
    case '>':
        return order > 0;
    case kRelLe:
        return order <= 0;
    default:
        return order >= 0;
    }
}

void applyRelation(BasInterp* s, unsigned char op, BasValue* v, const BasValue* rhs)
{
    // A string compares only with a string; a long and a double may be mixed.
    if ((v->type == kBasString) != (rhs->type == kBasString))
        Bas_RaiseError(s, 15);
    int order = 0;
    bool equal = false;
    if (v->type == kBasString) {
        order = std::strcmp(v->s, rhs->s); // strcmp compares as unsigned characters
        equal = order == 0;
    } else if (v->type == kBasLong && rhs->type == kBasLong) {
        order = v->l < rhs->l ? -1 : (v->l > rhs->l ? 1 : 0);
        equal = order == 0;
    } else {
        double a = Bas_NumberOf(v);
        double b = Bas_NumberOf(rhs);
        order = a < b ? -1 : (a > b ? 1 : 0);
        // Doubles count as equal within a tolerance, while order stays exact, so 0.1 + 0.2 = 0.3
        // yields 1.
        equal = Bas_ValuesEqual(v, rhs, true);
    }
    Bas_SetLong(v, relationHolds(op, order, equal) ? 1 : 0);
}

void applyArithmetic(BasInterp* s, char op, BasValue* v, const BasValue* rhs)
{
    if (op == '+' && v->type == kBasString && rhs->type == kBasString) {
        // Room for both operands, so the join is complete before Bas_SetString cuts it.
        char joined[2 * kBasValueSize];
        std::strcpy(joined, v->s);
        std::strcat(joined, rhs->s);
        Bas_SetString(v, joined); // cut to 511 characters
        return;
    }
    if (v->type == kBasString || rhs->type == kBasString)
        Bas_RaiseError(s, op == '+' || op == '-' ? 15 : 16);
    bool zero = rhs->type == kBasLong ? rhs->l == 0 : rhs->d == 0.0;
    // Must come before longDiv, where an integer division by 0 would be undefined. Double operands
    // get the same error instead of an infinity.
    if (op == '/' && zero)
        Bas_RaiseError(s, 66);
    // Two longs stay long, so 7 / 2 is 3; with one double operand the code below runs and 7 / 2.0
    // is 3.5.
    if (v->type == kBasLong && rhs->type == kBasLong) {
        int32_t a = v->l;
        int32_t b = rhs->l;
        Bas_SetLong(v, op == '+' ? wrapAdd(a, b) : op == '-' ? wrapSub(a, b) : op == '*' ? wrapMul(a, b) : longDiv(a, b));
        return;
    }
    double a = Bas_NumberOf(v);
    double b = Bas_NumberOf(rhs);
    Bas_SetDouble(v, op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b);
}

void applyMod(BasInterp* s, BasValue* v, const BasValue* rhs)
{
    bool leftDouble = v->type == kBasDouble;
    int32_t a = logicalLong(s, v, 16);
    int32_t b = logicalLong(s, rhs, 16);
    if (b == 0) // a divisor that rounds to 0 is a division by zero
        Bas_RaiseError(s, 66);
    // Only the left operand decides the result type: 7.6 MOD 3 becomes 8 MOD 3 and yields the
    // double 2.0, while 8 MOD 3 yields the long 2.
    int32_t r = longMod(a, b);
    if (leftDouble)
        Bas_SetDouble(v, r);
    else
        Bas_SetLong(v, r);
}

// x multiplied together |n| times. Small exponents multiply one by one (the rounding of the
// repeated product); larger ones square and multiply, so a huge exponent costs 32 steps at most.
double power(double x, int64_t n)
{
    constexpr int64_t kStepwise = 1024;
    double result = 1.0;
    if (n <= kStepwise) {
        for (int64_t i = 0; i < n; ++i)
            result *= x;
        return result;
    }
    double base = x;
    while (n > 0) {
        // base holds x raised to 1, 2, 4, 8 and so on; the set bits of n pick the factors. For n =
        // 1025 these are x and x^1024.
        if (n & 1)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

void applyPower(BasInterp* s, BasValue* v, const BasValue* rhs)
{
    if (v->type == kBasString || rhs->type == kBasString)
        Bas_RaiseError(s, 16);
    // The exponent is rounded to a whole number, so 2 ^ 2.9 is 8. It is held in 64 bits because
    // negating INT32_MIN would not fit a long.
    int64_t n = rhs->type == kBasDouble ? Bas_RoundToLong(rhs->d) : rhs->l;
    double p = power(Bas_NumberOf(v), n < 0 ? -n : n);
    if (n < 0)
        p = 1.0 / p;
    // The result takes the type of the base: the long 2 ^ -2 is 0.25 rounded to 0, while 2.0 ^ -2
    // stays 0.25.
    if (v->type == kBasDouble)
        Bas_SetDouble(v, p);
    else
        Bas_SetLong(v, Bas_RoundToLong(p));
}

void atom(BasInterp* s, BasValue* v);

void parens(BasInterp* s, BasValue* v)
{
    if (!isOp(s, '(')) {
        atom(s, v);
        return;
    }
    // Only an actual parenthesis counts as nesting; a plain atom has returned above.
    Depth depth(s);
    Bas_NextToken(s);
    level1(s, v);
    if (!isOp(s, ')'))
        Bas_RaiseError(s, 1);
    Bas_NextToken(s);
}

void unary(BasInterp* s, BasValue* v)
{
    // The sign sits below the power level and so binds tighter than ^: -2 ^ 2 is (-2) ^ 2, which
    // is 4.
    if (!isOp(s, '+') && !isOp(s, '-')) {
        parens(s, v);
        return;
    }
    char op = s->tok.text[0];
    Bas_NextToken(s);
    // Two signs in a row are refused, as in --2; 1 - -2 is fine because the first minus belongs to
    // additive.
    if (isOp(s, '+') || isOp(s, '-'))
        Bas_RaiseError(s, 20);
    parens(s, v);
    if (v->type == kBasString)
        Bas_RaiseError(s, 16);
    if (op == '-') {
        if (v->type == kBasLong)
            v->l = wrapNeg(v->l);
        else
            v->d = -v->d;
    }
}

void powerLevel(BasInterp* s, BasValue* v)
{
    unary(s, v);
    if (!isOp(s, '^'))
        return;
    Depth depth(s);
    Bas_NextToken(s);
    BasValue rhs {};
    // Recursing for the right operand, instead of looping, groups from the right: 2 ^ 3 ^ 2 is 2 ^
    // 9, which is 512. Each ^ in the chain holds one Depth.
    powerLevel(s, &rhs);
    applyPower(s, v, &rhs);
}

void multiplicative(BasInterp* s, BasValue* v)
{
    powerLevel(s, v);
    while (isOp(s, '*') || isOp(s, '/') || isOpCode(s, kKwMod)) {
        // '%' is only an internal sign for MOD, whose token is known by its code.
        char op = isOpCode(s, kKwMod) ? '%' : s->tok.text[0];
        Bas_NextToken(s);
        BasValue rhs {};
        powerLevel(s, &rhs);
        if (op == '%')
            applyMod(s, v, &rhs);
        else
            applyArithmetic(s, op, v, &rhs);
    }
}

void additive(BasInterp* s, BasValue* v)
{
    multiplicative(s, v);
    // Looping groups from the left, so 10 - 4 - 3 is 3.
    while (isOp(s, '+') || isOp(s, '-')) {
        char op = s->tok.text[0];
        Bas_NextToken(s);
        BasValue rhs {};
        multiplicative(s, &rhs);
        applyArithmetic(s, op, v, &rhs);
    }
}

void relational(BasInterp* s, BasValue* v)
{
    additive(s, v);
    // Relations chain from the left over their 0 or 1 results: 3 > 2 > 1 becomes 1 > 1, which is
    // 0.
    while (Bas_IsRelation(s)) {
        unsigned char op = static_cast<unsigned char>(s->tok.text[0]);
        Bas_NextToken(s);
        BasValue rhs {};
        additive(s, &rhs);
        applyRelation(s, op, v, &rhs);
    }
}

void notLevel(BasInterp* s, BasValue* v)
{
    if (!isOpCode(s, kKwNot)) {
        relational(s, v);
        return;
    }
    Bas_NextToken(s);
    // NOT covers a whole relation: NOT 1 = 2 is NOT (1 = 2), so 1. A second NOT directly after the
    // first reaches atom and raises error 20.
    relational(s, v);
    if (v->type == kBasString)
        Bas_RaiseError(s, 16);
    int32_t a = v->type == kBasDouble ? Bas_RoundToLong(v->d) : v->l;
    Bas_SetLong(v, a == 0 ? 1 : 0);
}

void andLevel(BasInterp* s, BasValue* v)
{
    notLevel(s, v);
    while (isOpCode(s, kKwAnd)) {
        Bas_NextToken(s);
        BasValue rhs {};
        notLevel(s, &rhs);
        applyLogical(s, kKwAnd, v, &rhs);
    }
}

void level1(BasInterp* s, BasValue* v)
{
    andLevel(s, v);
    // AND is folded one level down and binds tighter: 1 OR 0 AND 0 is 1 OR (0 AND 0), so 1.
    while (isOpCode(s, kKwOr)) {
        Bas_NextToken(s);
        BasValue rhs {};
        andLevel(s, &rhs);
        applyLogical(s, kKwOr, v, &rhs);
    }
}

void query(BasInterp* s, BasValue* v)
{
    int row = Mac_FindQuery(s->tok.text);
    if (row == 0)
        Bas_RaiseError(s, 17);
    BasValue result {};
    int type = Mac_CallQuery(s->w, row, &result);
    if (type == kMacQueryUnavailable)
        Bas_RaiseError(s, kBasErrQueryUnavailable);
    *v = result;
    // The type returned by the call is the one that counts, so it is set after the copy, which
    // would overwrite it.
    v->type = type;
}

void variable(BasInterp* s, BasValue* v)
{
    BasVarRef ref {};
    Bas_MakeRef(s, s->tok.text, &ref);
    Bas_ParseSubscripts(s, &ref);
    Bas_ReadVar(s, &ref, v);
}

void atom(BasInterp* s, BasValue* v)
{
    switch (s->tok.cls) {
    case kTokNumber:
        Bas_ReadNumberLiteral(s->tok.text, v);
        break;
    case kTokString:
        Bas_SetString(v, s->tok.text);
        break;
    case kTokName: {
        size_t length = std::strlen(s->tok.text);
        int builtin = Bas_FindBuiltin(s->tok.text);
        // This test also stops an empty name before length - 1 is used as an index below.
        if (!(s->tok.text[0] >= 'a' && s->tok.text[0] <= 'z'))
            Bas_RaiseError(s, 4);
        // The trailing '!' is tested first, so such a name is a query even if a built-in function
        // matched it.
        if (s->tok.text[length - 1] == '!') {
            query(s, v);
        } else if (builtin >= 0) {
            Depth depth(s);
            Bas_CallBuiltin(s, builtin, v);
        } else {
            variable(s, v);
        }
        break;
    }
    default:
        Bas_RaiseError(s, 20);
    }
    // Shared by all operand kinds: each must leave its own last token current, or this step would
    // skip or repeat one.
    Bas_NextToken(s);
}

} // namespace

void Bas_ReadNumberLiteral(const char* text, BasValue* v)
{
    // The decimal point alone decides the type: 2 is a long and 2.0 a double, which in turn
    // decides how / divides.
    if (std::strchr(text, '.'))
        Bas_SetDouble(v, Bas_TextToDouble(text));
    else
        Bas_SetLong(v, Bas_TextToLong(text));
}

bool Bas_ValuesEqual(const BasValue* a, const BasValue* b, bool tolerance)
{
    if (a->type == kBasString || b->type == kBasString)
        return std::strcmp(a->s, b->s) == 0;
    if (a->type == kBasLong && b->type == kBasLong)
        return a->l == b->l;
    double x = Bas_NumberOf(a);
    double y = Bas_NumberOf(b);
    if (!tolerance)
        return x == y;
    // The margin grows with the right operand: about 0.000001 near 0 and about 0.001 near 1000.
    return std::fabs(x - y) <= (std::fabs(y) + 1.0) * 1e-6;
}

int Bas_EvalExpr(BasInterp* s, BasValue* value)
{
    Depth depth(s);
    BasValue v {};
    Bas_NextToken(s);
    // An empty text means no expression follows, except for a string token, which may be empty
    // itself.
    if (s->tok.text[0] == '\0' && s->tok.cls != kTokString)
        Bas_RaiseError(s, 2);
    level1(s, &v);
    // The levels read one token past the expression; the caller must find it again with its next
    // Bas_NextToken.
    Bas_PutBack(s);
    *value = v;
    return v.type;
}

bool Bas_EvalCondition(BasInterp* s)
{
    BasValue v {};
    Bas_EvalExpr(s, &v);
    if (v.type == kBasString)
        Bas_RaiseError(s, 15);
    // A double is not rounded here, so 0.4 counts as true, whereas NOT, AND and OR round their
    // operands first.
    return v.type == kBasDouble ? v.d != 0.0 : v.l != 0;
}

int32_t Bas_EvalLong(BasInterp* s)
{
    BasValue v {};
    if (Bas_EvalExpr(s, &v) == kBasString)
        Bas_RaiseError(s, 15);
    Bas_ConvertValue(kBasLong, &v);
    return v.l;
}

double Bas_EvalNumber(BasInterp* s)
{
    BasValue v {};
    if (Bas_EvalExpr(s, &v) == kBasString)
        Bas_RaiseError(s, 15);
    return Bas_NumberOf(&v);
}

void Bas_EvalString(BasInterp* s, BasValue* value)
{
    if (Bas_EvalExpr(s, value) != kBasString)
        Bas_RaiseError(s, 15);
}

int Bas_EvalFileNumber(BasInterp* s, bool allowZero)
{
    // The '#' is optional, so #3 and 3 name the same slot; any other token goes back to start the
    // expression.
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, '#'))
        Bas_PutBack(s);
    BasValue v {};
    // A double is refused even when it is whole: 1.0 raises error 15.
    if (Bas_EvalExpr(s, &v) != kBasLong)
        Bas_RaiseError(s, 15);
    // Must precede the range check, which refuses 0. Callers that pass allowZero have to handle
    // the 0 themselves.
    if (allowZero && v.l == 0)
        return 0;
    if (v.l < 1 || v.l >= kBasFileSlots)
        Bas_RaiseError(s, 32);
    return v.l;
}
