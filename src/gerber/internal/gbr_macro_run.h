#pragma once
// The state of one macro instantiation, shared by the evaluator and the primitives.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gerber/gbr_macro.h"

struct GbrMacro {
    std::string name; // at most 31 characters
    std::string body; // up to the closing '%'
    GbrMacro* next = nullptr;
};

struct GbrMacroRun {
    std::string name;
    GbrModifiers vars;        // the AD's modifiers, then the body's assignments
    GbrMacroOptions options;
    SList* items = nullptr;   // what the primitives made
    int itemCount = 0;
    bool full = false;        // the item cap was reached: later primitives make nothing
    std::vector<std::pair<int, int>> warned; // (message, argument) already shown
};

// Warnings of module 443: each (message, argument) once per instantiation. Message 2 (undefined
// variable) and 6 (unsupported primitive) take the argument as their number, 8 (moire rings cut)
// as the number of rings made; the others only the macro name.
void Gbr_MacroWarn(GbrMacroRun& run, int number, int argument);

// Decimal digits, optionally '.' and digits, from p (not beyond end); no digits read as 0. Very
// long runs saturate (infinity for the integer part, fraction digits past 18 ignored) and never
// overflow. Answers the first character not taken.
const char* Gbr_MacroReadNumber(const char* p, const char* end, double* value);

// A whole expression over the text; 1 read, 0 malformed (value 0, warned with 443/3).
int Gbr_MacroExpression(GbrMacroRun& run, std::string_view text, double* value);

// The parameters of one primitive statement (the text after the code, split at ','), evaluated
// when asked for.
class GbrMacroParams {
public:
    GbrMacroParams(GbrMacroRun& owner, std::string_view fields);
    int Count() const { return static_cast<int>(fields.size()); }
    bool Has(int i) const;                 // given and not blank
    double Value(int i, double fallback);  // fallback when not given
private:
    GbrMacroRun& run;
    std::vector<std::string_view> fields;
};

// The primitives; each adds its items to run.items.
void Gbr_PrimCircle(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimOutline(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimPolygon(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimMoire(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimThermal(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimVectorLine(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimCenterLine(GbrMacroRun& run, GbrMacroParams& p);
void Gbr_PrimLowerLeftLine(GbrMacroRun& run, GbrMacroParams& p);
