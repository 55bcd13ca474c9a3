// The 37 built-in functions. Each reads its own parenthesised arguments: '(' (error 24), the
// arguments separated by ',' (error 25), each checked against its kind (error 15), ')' (error 1).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

// Kinds are bits so that one mask can accept both: INSTR reads its first argument with kNum |
// kStr.
constexpr int kNum = 1;
constexpr int kStr = 2;
// LTRIM$ and RTRIM$ strip this set; VAL splits at blank and tab only.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

using BuiltinFn = void (*)(BasInterp* s, BasValue* args, BasValue* out);

// One row of the function table. With argc of 0 or more, Bas_CallBuiltin reads the arguments,
// checks args[i] against masks[i] and takes the ')' before calling fn. With -1 the masks are
// unused, args arrives empty and fn must read everything after '(' itself, the ')' included.
struct Builtin {
    const char* name;
    int argc; // -1: the function reads its own arguments
    int masks[3];
    BuiltinFn fn;
};

// Uses up the next token whether or not it matches; nothing is put back.
void expectDelim(BasInterp* s, char c, int error)
{
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, c))
        Bas_RaiseError(s, error);
}

// Checks the kind but converts nothing: a number arrives as long or double, whichever the
// expression gave, so the functions go through longOf or Bas_NumberOf, or test the type
// themselves.
void argument(BasInterp* s, BasValue* v, int mask)
{
    Bas_EvalExpr(s, v);
    bool isString = v->type == kBasString;
    if (isString ? !(mask & kStr) : !(mask & kNum))
        Bas_RaiseError(s, 15);
}

// After an argument: true when ',' follows, false at ')'; anything else raises error 1.
bool moreArguments(BasInterp* s)
{
    // The delimiter is used up either way, so after false the caller must not expect ')' again.
    Bas_NextToken(s);
    if (Bas_IsDelim(s, ','))
        return true;
    if (!Bas_IsDelim(s, ')'))
        Bas_RaiseError(s, 1);
    return false;
}

// For numeric values only: a string would be read through its l member.
int32_t longOf(const BasValue* v) { return v->type == kBasDouble ? Bas_RoundToLong(v->d) : v->l; }

void setText(BasValue* out, const std::string& text) { Bas_SetStringN(out, text.c_str(), static_cast<int>(text.size())); }

void fnAbs(BasInterp*, BasValue* a, BasValue* out)
{
    // The result keeps the argument's type. The negation is done unsigned because negating
    // -2147483648 as a signed number overflows; here it wraps and stays -2147483648.
    if (a[0].type == kBasLong)
        Bas_SetLong(out, a[0].l < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a[0].l)) : a[0].l);
    else
        Bas_SetDouble(out, std::fabs(a[0].d));
}

// The byte is read as signed whatever the platform's plain char is: byte 200 gives -56. An empty
// string gives 0, its terminator.
void fnAsc(BasInterp*, BasValue* a, BasValue* out) { Bas_SetLong(out, static_cast<signed char>(a[0].s[0])); }
// This and the other math functions below take a long or a double and answer a double; angles are
// in radians.
void fnAtn(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::atan(Bas_NumberOf(&a[0]))); }
void fnCos(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::cos(Bas_NumberOf(&a[0]))); }
void fnExp(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::exp(Bas_NumberOf(&a[0]))); }
void fnLog(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::log(Bas_NumberOf(&a[0]))); }
void fnSin(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::sin(Bas_NumberOf(&a[0]))); }
void fnTan(BasInterp*, BasValue* a, BasValue* out) { Bas_SetDouble(out, std::tan(Bas_NumberOf(&a[0]))); }

// Called after the arguments were read and checked, so a malformed call raises its own syntax or
// type error first.
void fnUnavailable(BasInterp* s, BasValue*, BasValue*) { Bas_RaiseError(s, kBasErrStatementUnavailable); }

void fnChr(BasInterp* s, BasValue* a, BasValue* out)
{
    int32_t code = longOf(&a[0]);
    if (code < 0 || code > 255)
        Bas_RaiseError(s, 46);
    // Code 0 makes an empty string, since the text ends at its first zero byte.
    char text[2] = {static_cast<char>(code), '\0'};
    Bas_SetString(out, text);
}

void fnEof(BasInterp* s, BasValue* a, BasValue* out)
{
    int32_t n = longOf(&a[0]);
    // Slot 0 is refused too: valid numbers run from 1 to kBasFileSlots - 1.
    if (n < 1 || n >= kBasFileSlots)
        Bas_RaiseError(s, 32);
    FILE* file = Bas_FileForReading(s, n);
    // C streams report the end only after a read has failed, so one character is read and pushed
    // back, leaving the next read unaffected. A read error also counts as the end.
    int c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
    Bas_SetLong(out, c == EOF ? 1 : 0);
}

void fnFileExists(BasInterp*, BasValue* a, BasValue* out) { Bas_SetLong(out, Path_Exists(a[0].s) ? 1 : 0); }

void fnFix(BasInterp*, BasValue* a, BasValue* out)
{
    Bas_SetLong(out, a[0].type == kBasLong ? a[0].l : Bas_TruncToLong(a[0].d));
}

void fnHex(BasInterp*, BasValue* a, BasValue* out)
{
    char text[16];
    // Negative numbers show as their 32-bit pattern: -1 gives FFFFFFFF.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<uint32_t>(longOf(&a[0]))));
    Bas_SetString(out, text);
}

void fnCase(BasValue* a, BasValue* out, bool upper)
{
    std::string text = a[0].s;
    // Only the ASCII letters change, independent of the locale; bytes above 127 pass through.
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    setText(out, text);
}
void fnLcase(BasInterp*, BasValue* a, BasValue* out) { fnCase(a, out, false); }
void fnUcase(BasInterp*, BasValue* a, BasValue* out) { fnCase(a, out, true); }

void fnLeft(BasInterp*, BasValue* a, BasValue* out)
{
    int32_t n = longOf(&a[1]);
    int32_t length = static_cast<int32_t>(std::strlen(a[0].s));
    Bas_SetStringN(out, a[0].s, n <= 0 ? 0 : (n < length ? n : length));
}

void fnRight(BasInterp*, BasValue* a, BasValue* out)
{
    int32_t n = longOf(&a[1]);
    int32_t length = static_cast<int32_t>(std::strlen(a[0].s));
    int32_t take = n <= 0 ? 0 : (n < length ? n : length);
    // With "abcde" and 2, the copy starts at 5 - 2 = 3 and gives "de"; the clamp on take keeps the
    // start inside the text.
    Bas_SetStringN(out, a[0].s + length - take, take);
}

void fnLen(BasInterp*, BasValue* a, BasValue* out) { Bas_SetLong(out, static_cast<int32_t>(std::strlen(a[0].s))); }

void fnLtrim(BasInterp*, BasValue* a, BasValue* out) { Bas_SetString(out, a[0].s + std::strspn(a[0].s, kWhiteSpace)); }

void fnRtrim(BasInterp*, BasValue* a, BasValue* out)
{
    std::string text = a[0].s;
    size_t last = text.find_last_not_of(kWhiteSpace);
    // A text of nothing but white space has no last character to keep and becomes empty.
    text.resize(last == std::string::npos ? 0 : last + 1);
    setText(out, text);
}

void fnOpenNameOk(BasInterp* s, BasValue*, BasValue* out) { Bas_SetLong(out, s->openNameOk); }
void fnSaveNameOk(BasInterp* s, BasValue*, BasValue* out) { Bas_SetLong(out, s->saveNameOk); }

// FORMOK (n) and its companions: whether form n last ended with that result.
template <int Result>
void fnFormEnded(BasInterp* s, BasValue* a, BasValue* out)
{
    // Result is a template argument so that each instance is a plain function that fits the
    // table's fn pointer.
    Bas_SetLong(out, Bas_FormResult(s, longOf(&a[0])) == Result ? 1 : 0);
}

void fnSgn(BasInterp*, BasValue* a, BasValue* out)
{
    int32_t x = longOf(&a[0]);
    Bas_SetLong(out, x > 0 ? 1 : (x < 0 ? -1 : 0));
}

void fnSqr(BasInterp* s, BasValue* a, BasValue* out)
{
    double x = Bas_NumberOf(&a[0]);
    if (x < 0)
        Bas_RaiseError(s, 52);
    Bas_SetDouble(out, std::sqrt(x));
}

void fnStr(BasInterp*, BasValue* a, BasValue* out)
{
    *out = a[0];
    Bas_ConvertValue(kBasString, out);
}

void fnVal(BasInterp*, BasValue* a, BasValue* out)
{
    std::string word = a[0].s + std::strspn(a[0].s, " \t");
    // Only the first word counts: "12 34" is cut to "12". Without a blank the search answers npos,
    // and min keeps the whole word.
    word.resize(std::min(word.size(), word.find_first_of(" \t")));
    int used = 0;
    // A point decides the result type: "2.5" gives a double, "25" a long. A word that neither
    // reader accepts falls through to a long 0.
    if (word.find('.') != std::string::npos) {
        double x = Bas_TextToDouble(word.c_str(), &used);
        if (used > 0) {
            Bas_SetDouble(out, x);
            return;
        }
    } else {
        int32_t x = Bas_TextToLong(word.c_str(), &used);
        if (used > 0) {
            Bas_SetLong(out, x);
            return;
        }
    }
    Bas_SetLong(out, 0);
}

// INSTR ([start,] s, f): the position (from 1) of f in s at or after start, 0 when none.
void fnInstr(BasInterp* s, BasValue*, BasValue* out)
{
    BasValue first {};
    BasValue text {};
    BasValue find {};
    int32_t start = 1;
    argument(s, &first, kNum | kStr);
    expectDelim(s, ',', 25);
    // The first argument's type tells the two forms apart: a string is already the text, a number
    // is the start.
    if (first.type == kBasString) {
        text = first;
    } else {
        start = longOf(&first);
        argument(s, &text, kStr);
        expectDelim(s, ',', 25);
    }
    argument(s, &find, kStr);
    expectDelim(s, ')', 1);
    int32_t length = static_cast<int32_t>(std::strlen(text.s));
    // An empty text raises error 36 even with the default start, as 0 >= 0.
    if (start < 1 || start - 1 >= length)
        Bas_RaiseError(s, 36);
    // The search begins at start but the position counts from the text's beginning: INSTR (3,
    // "abcabc", "b") finds index 4 and gives 5. An empty f matches at start itself.
    const char* at = std::strstr(text.s + start - 1, find.s);
    Bas_SetLong(out, at ? static_cast<int32_t>(at - text.s) + 1 : 0);
}

// MID$ (s, start [, length]): from start (from 1) on; no, a zero or too long a length gives the rest.
void fnMid(BasInterp* s, BasValue*, BasValue* out)
{
    BasValue text {};
    BasValue startValue {};
    argument(s, &text, kStr);
    expectDelim(s, ',', 25);
    argument(s, &startValue, kNum);
    int32_t count = 0;
    if (moreArguments(s)) {
        BasValue lengthValue {};
        argument(s, &lengthValue, kNum);
        count = longOf(&lengthValue);
        expectDelim(s, ')', 1);
    }
    int32_t start = longOf(&startValue);
    int32_t length = static_cast<int32_t>(std::strlen(text.s));
    // Unlike INSTR, a start outside the text is no error: the whole text comes back.
    if (start < 1 || start > length) {
        *out = text;
        return;
    }
    // For "abcdef" from 3 the rest is 6 - 3 + 1 = 4 characters; a length of 2 gives "cd", 9 gives
    // "cdef".
    int32_t rest = length - start + 1;
    Bas_SetStringN(out, text.s + start - 1, count <= 0 || count > rest ? rest : count);
}

// FMTUSING$ (format, value [, value ...]): the values laid out as PRINT USING does.
void fnFmtUsing(BasInterp* s, BasValue*, BasValue* out)
{
    BasValue format {};
    argument(s, &format, kStr);
    expectDelim(s, ',', 25);
    // Declared outside the loop so that the same format state serves all the values in turn.
    BasUsing fmt;
    fmt.format = format.s;
    std::string text;
    do {
        BasValue value {};
        Bas_EvalExpr(s, &value);
        std::string item;
        Bas_FormatUsing(s, &fmt, &value, &item);
        if (item.size() > static_cast<size_t>(kBasStringMax))
            item.resize(kBasStringMax);
        // An item that would not fit with its terminator is dropped whole, yet the loop goes on:
        // the remaining values must still be read up to ')', and a shorter one may still be added.
        if (text.size() + item.size() < static_cast<size_t>(kBasValueSize))
            text += item;
    } while (moreArguments(s));
    setText(out, text);
}

// The index Bas_FindBuiltin answers is the position in this table. The search is linear, so rows
// need no order, but argc must not exceed the three places of masks and args.
const Builtin kBuiltins[] = {
    {"abs", 1, {kNum}, fnAbs},
    {"asc", 1, {kStr}, fnAsc},
    {"atn", 1, {kNum}, fnAtn},
    {"capexists", 1, {kStr}, fnUnavailable},
    {"chr$", 1, {kNum}, fnChr},
    {"cos", 1, {kNum}, fnCos},
    {"eof", 1, {kNum}, fnEof},
    {"exp", 1, {kNum}, fnExp},
    {"fileexists", 1, {kStr}, fnFileExists},
    {"fix", 1, {kNum}, fnFix},
    {"fmtusing$", -1, {}, fnFmtUsing},
    {"formcancel", 1, {kNum}, fnFormEnded<2>},
    {"formno", 1, {kNum}, fnFormEnded<7>},
    {"formok", 1, {kNum}, fnFormEnded<1>},
    {"formyes", 1, {kNum}, fnFormEnded<6>},
    {"formprev", 1, {kNum}, fnFormEnded<1988>},
    {"formnext", 1, {kNum}, fnFormEnded<1989>},
    {"formfinish", 1, {kNum}, fnFormEnded<1990>},
    {"hex$", 1, {kNum}, fnHex},
    {"instr", -1, {}, fnInstr},
    {"lcase$", 1, {kStr}, fnLcase},
    {"left$", 2, {kStr, kNum}, fnLeft},
    {"len", 1, {kStr}, fnLen},
    {"log", 1, {kNum}, fnLog},
    {"ltrim$", 1, {kStr}, fnLtrim},
    {"mid$", -1, {}, fnMid},
    {"opennameok", 0, {}, fnOpenNameOk},
    {"right$", 2, {kStr, kNum}, fnRight},
    {"rtrim$", 1, {kStr}, fnRtrim},
    {"savenameok", 0, {}, fnSaveNameOk},
    {"sgn", 1, {kNum}, fnSgn},
    {"sin", 1, {kNum}, fnSin},
    {"sqr", 1, {kNum}, fnSqr},
    {"str$", 1, {kNum}, fnStr},
    {"tan", 1, {kNum}, fnTan},
    {"ucase$", 1, {kStr}, fnUcase},
    {"val", 1, {kStr}, fnVal},
};

constexpr int kBuiltinCount = static_cast<int>(sizeof kBuiltins / sizeof kBuiltins[0]);

} // namespace

// Case is ignored. Callers must test for -1, because Bas_CallBuiltin indexes the table without a
// check.
int Bas_FindBuiltin(const char* name)
{
    for (int i = 0; i < kBuiltinCount; ++i) {
        if (Str_CompareNoCase(kBuiltins[i].name, name) == 0)
            return i;
    }
    return -1;
}

void Bas_CallBuiltin(BasInterp* s, int index, BasValue* out)
{
    const Builtin& b = kBuiltins[index];
    expectDelim(s, '(', 24);
    // Local to the call, so an argument that itself calls a built-in cannot overwrite the values
    // already read.
    BasValue args[3] {};
    if (b.argc < 0) {
        b.fn(s, args, out);
        return;
    }
    for (int i = 0; i < b.argc; ++i) {
        if (i > 0)
            expectDelim(s, ',', 25);
        argument(s, &args[i], b.masks[i]);
    }
    // Functions without arguments still need their parentheses, as in OPENNAMEOK ().
    expectDelim(s, ')', 1);
    b.fn(s, args, out);
}
