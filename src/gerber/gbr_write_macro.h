#pragma once
// RS-274-X aperture macros, aperture definition texts and the aperture block of a file.
//
// Glossary. Macro name list: the macros of one file's apertures; an entry pairs a source name (a
// custom aperture's name, empty for names made from a standard shape's short name) with the macro
// name made for it and says whether the macro is written yet. A macro name is at most 32
// characters of letters, digits, '_' and '.', not starting with a digit and never one of the
// standard template letters C, R, O, P alone.
//
// Macro blocks: "%AM<name>*", one primitive a line ending in '*', and "%". Numbers are in the
// photoplotter slot's unit (millimetres or inches), five decimals unless stated. Primitives:
// 1 circle (exposure, diameter, centre), 20 vector line (exposure, width, start, end, rotation),
// 21 centre line (exposure, width, height, centre, rotation), 4 outline (exposure, points after the
// first, every point with the closing one, rotation), 7 thermal (centre, outer, inner, gap,
// rotation). Exposure 1 draws, 0 clears (items with the clear fill bit).
#include <cstdint>
#include <cstdio>

struct GbrMacroNames;
struct SList;
struct Workspace;

GbrMacroNames* Gbr_NewMacroNames(); // null when memory is short
void Gbr_FreeMacroNames(GbrMacroNames* names);
// The number of entries, and whether a macro name is entered / written.
int Gbr_MacroNameCount(const GbrMacroNames* names);
bool Gbr_HasMacroName(const GbrMacroNames* names, const char* macroName);

// Makes the name (a buffer of size bytes, 33 used) a valid macro name not yet entered and enters
// it (generated); 0, or 2 when memory is short.
int Gbr_NoteMacroName(GbrMacroNames* names, char* name, int size);
// The macro name of a custom aperture's source name: the one entered for it before, else a valid
// unique one entered with it. 0; 1 after reporting (579/243) that no free name was found; 2 when
// memory is short.
int Gbr_UniqueMacroName(const char* proposed, char* out, int size, GbrMacroNames* names);

// Macro writers: nothing (0) when the macro name is written already; otherwise the name is
// entered (when it is not), marked written and the macro written. A failed write is reported,
// answers 1 and sets *error.
int Gbr_WriteItemsMacro(Workspace* w, FILE* f, const SList* items, const char* proposed, const char* macroName,
                        GbrMacroNames* names, int* error);
// A thermal primitive, its rotation brought into [0, 90) and written with two decimals.
int Gbr_WriteThermalMacro(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                          const char* macroName, GbrMacroNames* names, int* error);
// A disc of diameter size / 2, a clear disc of size / 3 and two vector lines of width size / 12
// across the size, vertical and horizontal (their ends with three decimals).
int Gbr_WriteTargetMacro(Workspace* w, FILE* f, int32_t size, const char* macroName, GbrMacroNames* names,
                         int* error);
// The moire as rings and a cross hair: for each ring a disc and a clear disc inside it (from the
// outer diameter inwards, ring width and gap apart), then two centre lines of the line width and
// length turned by the rotation.
int Gbr_WriteMoireMacro(Workspace* w, FILE* f, int32_t outer, int32_t ringWidth, int32_t gap, int32_t count,
                        int32_t lineWidth, int32_t lineLength, double rotation, const char* macroName,
                        GbrMacroNames* names, int* error);

// Definition texts (the part of %ADD after the D-code number) into out.
char* Gbr_RoundApertureText(Workspace* w, int32_t diameter, char* out, int size);            // C,d
char* Gbr_DonutApertureText(Workspace* w, int32_t outer, int32_t inner, char* out, int size); // C,dXh
char* Gbr_RectApertureText(Workspace* w, int32_t x, int32_t y, char* out, int size);         // R,xXy
char* Gbr_OblongApertureText(Workspace* w, int32_t x, int32_t y, char* out, int size);       // O,xXy
// P with eight vertices: with the preference Octagon "New" (or none) the circumscribed diameter
// and a rotation of 22.5 degrees, otherwise the size.
char* Gbr_OctagonApertureText(Workspace* w, int32_t size, char* out, int outSize);
// "TARGET" and the size in the photoplotter unit times 1,000, without decimals.
char* Gbr_TargetMacroName(Workspace* w, int32_t size, char* out, int outSize);

// The aperture block of an RS-274-X file: the macro of every used D-code's aperture (in index
// order), then one "%ADD<number><definition>*%" per used D-code with a definition. 0, 1 after a
// failed write, 2 when memory is short.
int Gx_WriteApertures(Workspace* w, FILE* f);
