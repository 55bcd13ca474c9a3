#pragma once
// Script values: a type and a 512-byte payload, the cell of every expression result, scalar
// variable, built-in and query result.
//
// Types: kBasLong (signed 32 bits, two's complement wrap-around), kBasDouble (IEEE double) and
// kBasString (a zero-terminated text of at most 511 characters; longer texts are cut there). A
// value made with `BasValue v {}` is all zero bytes, which is the long 0.
//
// Conversions: long to double is exact; double to long rounds half away from zero and keeps the
// low 32 bits of the rounded value (NaN and infinities give 0); numbers become text as "%ld" or
// "%lf" (six decimals); text becomes a number by reading a decimal number at its start (leading
// white space, optional sign, digits, and for a double a fraction and an exponent), 0 when there
// is none. Whole numbers too large for 32 bits read as the nearest limit.
#include <cstdint>

constexpr int kBasLong = 0;
constexpr int kBasDouble = 1;
constexpr int kBasString = 2;
constexpr int kBasValueSize = 512;
constexpr int kBasStringMax = kBasValueSize - 1;

struct BasValue {
    int32_t type;
    union {
        char s[kBasValueSize];
        int32_t l;
        double d;
    };
};

int32_t Bas_RoundToLong(double x);
// The double x truncated toward zero, low 32 bits kept (0 for NaN and infinities).
int32_t Bas_TruncToLong(double x);
// Converts the value in place from its own type to the target type.
void Bas_ConvertValue(int targetType, BasValue* value);

void Bas_SetLong(BasValue* value, int32_t x);
void Bas_SetDouble(BasValue* value, double x);
void Bas_SetString(BasValue* value, const char* text); // null reads as ""
void Bas_SetStringN(BasValue* value, const char* text, int length);
// The value as a double (a string converts as text).
double Bas_NumberOf(const BasValue* value);

// Text to number as above; *used (when given) gets the count of characters read, 0 when the text
// holds no number at its start.
int32_t Bas_TextToLong(const char* text, int* used = nullptr);
double Bas_TextToDouble(const char* text, int* used = nullptr);
