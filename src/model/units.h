#pragma once
// Internal units and the user's units: conversion, parsing of numbers and coordinate pairs, and
// formatting of lengths, pairs and areas.
//
// User unit codes: 0 mil (12,700 internal units), 1 millimetre (500,000), 2 inch (12,700,000),
// 3 internal unit (1); any other code converts as mil. Every converted coordinate lies within
// plus or minus 715,000,000. Precision is a power of ten (10 to 10,000,000) giving the resolution
// shown; it maps to 1 to 7 decimals, any other value to 0. The "Current" forms read the unit and
// precision of the workspace's settings (mil and no decimals for a workspace without settings).
//
// Conversions work in 64 bits and clamp to the coordinate range, so no input overflows.
// Formatted texts are returned by value: a caller may keep any number of them.
#include <cstdint>

struct Workspace;

constexpr int32_t kUnitsLimit = 715000000;
constexpr int kUnitsTextSize = 80;

enum UnitsCode : int {
    kUnitsMil = 0,
    kUnitsMm = 1,
    kUnitsInch = 2,
    kUnitsInternal = 3,
};

struct UnitsText {
    char text[kUnitsTextSize];
};

double Units_PerUserUnit(int unit);
double Units_PerUserUnitSquared(int unit);
int Units_Decimals(int precision);
int Units_DecimalsOf(int precision);
int Units_CurrentUnit(const Workspace* w);
int Units_CurrentPrecision(const Workspace* w);

double Units_ToUser(int32_t len, int unit);
double Units_ToUserCurrent(const Workspace* w, int32_t len);
double Units_DoubleToUser(double x, int unit);
// 1 and the limit with x's sign in *out when x lies beyond the limit in user units; 0 otherwise
// (also for NaN).
int Units_Clamp(double x, int unit, int32_t* out);
// The clamped value, or per-unit * x rounded half away from zero; NaN converts to 0. *clamped,
// when given, tells whether the value had to be limited.
int32_t Units_FromUser(double x, int unit, int* clamped = nullptr);
int32_t Units_FromUserCurrent(const Workspace* w, double x);
int32_t Units_FromScaled(int32_t n, int unit, int precision); // n counts 1/precision user units
int32_t Units_FromScaledCurrent(const Workspace* w, int32_t n);
// len in 1/precision user units, rounded half away from zero and clamped to the coordinate range.
int32_t Units_ToScaled(int32_t len, int unit, int precision);
int32_t Units_ToScaledCurrent(const Workspace* w, int32_t len);
// a * b, or 10,000,000 when the product exceeds it (and -715,000,000 when it lies below that).
int32_t Units_ClampProduct(int32_t a, int32_t b);


// Parsing. Units_ScanNumber skips to the next digit, point, comma or sign and takes a number
// there ('1,5' reads as 1.5: a comma before any point is the decimal point); it returns the count
// of characters taken (0 when there is none, outputs untouched) and the index after them in *end.
int Units_ScanNumber(const char* text, double* value, int* end);
void Units_ScanPair(const char* text, double* x, double* y); // y = x for one number, 0, 0 for none
int32_t Units_ParsePair(const char* text, int32_t* x, int32_t* y, int unit); // returns y
int32_t Units_ParsePairCurrent(const Workspace* w, const char* text, int32_t* x, int32_t* y);
int32_t Units_ParseValue(const char* text, int unit); // 0 when the text holds no number
int32_t Units_ParseValueCurrent(const Workspace* w, const char* text);
// Without touching the clamp flag; still limited to the coordinate range.
int32_t Units_ParseValueRaw(const char* text, int unit);

// Formatting.
UnitsText Units_FormatFixed(double x, int precision);   // exactly Units_Decimals(precision) decimals
UnitsText Units_FormatTrimmed(double x, int precision); // "%.07f", trailing zeros down to the decimals
UnitsText Units_FormatValue(int32_t len, int unit, int precision);
UnitsText Units_FormatValueTrimmed(int32_t len, int unit, int precision);
UnitsText Units_FormatDoubleValue(double x, int unit, int precision);
UnitsText Units_FormatCurrent(const Workspace* w, int32_t len);
UnitsText Units_FormatCurrentFixed(const Workspace* w, int32_t len);
UnitsText Units_FormatPairTrimmed(int32_t x, int32_t y, int unit, int precision); // "x:y"
UnitsText Units_FormatPairFixed(int32_t x, int32_t y, int unit, int precision);
UnitsText Units_FormatPairCurrent(const Workspace* w, int32_t x, int32_t y);
UnitsText Units_FormatPairCurrentFixed(const Workspace* w, int32_t x, int32_t y);
UnitsText Units_JoinTrimmed(double x, double y, int precision);
UnitsText Units_JoinFixed(double x, double y, int precision);
UnitsText Units_FormatScaled(int32_t len, int unit, int precision);
UnitsText Units_FormatScaledCurrent(const Workspace* w, int32_t len);
UnitsText Units_FormatWhole(int32_t len, int unit); // no decimals
UnitsText Units_FormatWholeCurrent(const Workspace* w, int32_t len);
// area / (per-unit squared * 0.000001) with fixed decimals: the callers pass an area already
// divided by 1,000,000, so the text is in square user units.
UnitsText Units_FormatArea(double area, int unit, int precision);

// Names from the catalogue: prompt 11 for mil, 9 for inch, 10 (millimetre) for every other unit.
const char* Units_Name(int unit);
const char* Units_NameCurrent(const Workspace* w);
UnitsText Units_Caption(int unit); // catalogue message 582/1 followed by the unit's name
