#pragma once
// The aperture definition text: one line per aperture, a base-shape word, an optional modifier
// word and labelled parameters ("Rectangle Rnd w:10 h:5 r:1 ul:1 ur:1 ll:0 lr:0 a:0"). The parser
// turns a line into a parameter set; lengths are then converted from the user unit into internal
// units. The shape classes read the set through the accessors below.
//
// A parameter set is a plain value owned by its caller (usually on the stack of a reader); a parse
// resets it first. An entry is present when its order is not 0 and it is valid.
#include <cstdint>

#include "apertures/ap_names.h"

constexpr int kApParamSlots = 32; // one per label and a spare that is never filled

enum ApValueType : int32_t {
    kApValueReal = 0,
    kApValueWhole = 1,
    kApValueText = 2,
};

struct ApParam {
    int32_t order; // position in the text: the base-shape word counts 1, a modifier word 2; 0 not given
    uint8_t valid;
    int32_t valueType;
    double real;
    int32_t whole;
    char text[kApNameTextSize];
};

struct ApParamSet {
    int32_t baseShape;
    int32_t modifier;
    ApParam params[kApParamSlots];
};

// Reset, parse, convert the lengths from the unit (0 mil, 1 mm, 2 inch, 3 internal units: no
// conversion). False, with the set untouched, for a missing set or an empty or blank text. The
// text is accepted when every parameter parsed, the base shape is 1 or more and the modifier lies
// in 0 to 16 (so "[None]" and an unknown modifier word are refused; an unknown first word reads
// as a custom aperture). The lengths are converted whatever the result.
bool ApText_ParseInUnit(ApParamSet* set, const char* text, int unit);
// The parse alone: no reset, no conversion; false for a missing set or text.
bool ApText_Parse(ApParamSet* set, const char* text);
void ApText_Reset(ApParamSet* set);
// Every valid length entry: a whole number from the unit (Units_FromScaled, precision 1), a real
// one with Units_FromUser; both become whole numbers of internal units. Nothing for unit 3.
void ApText_ConvertLengths(ApParamSet* set, int unit);

// Accessors by label index; an index outside 0-30 or a null set reads as not present.
bool ApText_Has(const ApParamSet* set, int label);
int32_t ApText_GetInt(const ApParamSet* set, int label);     // 0 when not present
bool ApText_IsNonZero(const ApParamSet* set, int label);
double ApText_GetReal(const ApParamSet* set, int label);     // 0.0 when not present
const char* ApText_GetText(const ApParamSet* set, int label); // null when not present

// Corner digits of rounded and chamfered rectangles: 1 upper right, 2 upper left, 3 lower left,
// 4 lower right; other digits are ignored; a value of 0 or less selects all four. The flags are
// cleared first.
void Ap_CornerDigits(int32_t value, int* lowerLeft, int* lowerRight, int* upperLeft, int* upperRight);
// "%0.2lf" of the angle and true when its magnitude exceeds 0.000001; else the empty text, false.
bool Ap_FormatAngle(double angle, char* buffer, int size);

// Word scanning: the position of the first non-blank character; the next run of non-blank
// characters copied (bounded) into the buffer and the position after it.
const char* ApText_SkipBlanks(const char* text);
const char* ApText_NextWord(const char* text, char* buffer, int size);

// The same operations under the names the design model's callers use.
inline void ApDef_Init(ApParamSet* set) { ApText_Reset(set); }
inline bool ApDef_ParseText(ApParamSet* set, const char* text, int unit) { return ApText_ParseInUnit(set, text, unit); }
inline bool ApDef_Has(const ApParamSet* set, int label) { return ApText_Has(set, label); }
inline int32_t ApDef_GetInt(const ApParamSet* set, int label) { return ApText_GetInt(set, label); }
inline double ApDef_GetReal(const ApParamSet* set, int label) { return ApText_GetReal(set, label); }
inline int ApDef_GetFlag(const ApParamSet* set, int label) { return ApText_IsNonZero(set, label) ? 1 : 0; }
inline void ApDef_DecodeCorners(int32_t code, int* ll, int* lr, int* ul, int* ur) { Ap_CornerDigits(code, ll, lr, ul, ur); }
