#pragma once
// RS-274-X aperture macros: the store of macro bodies read from AM statements, the modifiers of
// an AD statement that names a macro, and the instantiation of a macro into dark and clear items
// of a custom aperture definition.
//
// Glossary. Macro body: the text of an AM statement after its name, up to (not including) the
// closing '%': statements ended by '*'. Statement: a comment ("0 text"), an assignment
// ("$n=expression") or a primitive (code, then parameters separated by ','). Modifier: the value
// of a variable $1 to $40, given by the AD statement or assigned in the body.
//
// Expressions: numbers, variables, unary '+' and '-', '+' '-' (lowest), 'x' 'X' '/' , '^' (an
// integer power: 0 gives 1, a fraction below 1 or a negative exponent leaves the base) and
// parentheses. Every parameter is a whole expression up to the next ',' or '*'.
//
// Units: sizes and coordinates are in the file unit (inch or mm) and become internal units
// (1 inch = 12,700,000, 1 mm = 500,000) rounded half away from zero. A rotation turns points
// about the macro's origin; then every point passes the caller's transform. Diameters, radii and
// widths are not transformed.
//
// Hostile input: counts are capped (outline points, polygon vertices, items of one
// instantiation), sizes outside the coordinate range leave their primitive out, a moire makes
// only the rings that fit and at most kGbrMacroMaxMoireRings of them, division by zero reads as
// 0; each such case is warned (catalogue module 443) once per instantiation and the
// instantiation goes on. Nothing here blocks: warnings go through the message boxes, which a
// headless run or a playing macro answers by default.
#include <cstddef>
#include <cstdint>

#include "model/geom_types.h"

struct GbrFile;
struct SList;
struct Workspace;

constexpr int kGbrMacroNameMax = 31;   // longer names are cut: names equal in 31 characters match
constexpr int kGbrModifierSlots = 40;  // $1 to $40
constexpr int kGbrMacroModule = 443;   // catalogue module of the warnings

// Limits that keep a hostile macro from hanging or exhausting memory.
constexpr int kGbrMacroMaxOutlinePoints = 10000;
constexpr int kGbrMacroMaxPolygonVertices = 1000;
constexpr int kGbrMacroMaxMoireRings = 1000;
constexpr int kGbrMacroMaxItems = 100000;

// The process keeps no store of its own: the reader owns one for a top-level read.
struct GbrMacroStore;
struct GbrMacro;

// A new, empty store; never null.
GbrMacroStore* Gbr_NewMacroStore();
// Keeps a copy of the body (length bytes; it ends early at a '%') under the name cut to 31
// characters. 1 stored; 0 when a macro of that name is stored already (the first definition
// stays in force), the name is empty or the store null.
int Gbr_StoreMacro(GbrMacroStore* store, const char* name, const char* body, size_t length);
// The AM statement as the parameter reader meets it: the name is the text of its first block (up
// to the block's end, '*', '%' or endOfBlock), the body the file's characters from the current
// position up to the closing '%', which is consumed too. The body is consumed also when the
// name is stored already. Answers as Gbr_StoreMacro.
int Gbr_ReadMacroStatement(GbrMacroStore* store, const char* firstBlock, char endOfBlock, GbrFile* file);
// The macro of the name (cut to 31 characters, exact comparison); null when none.
const GbrMacro* Gbr_FindMacro(const GbrMacroStore* store, const char* name);
const char* Gbr_MacroName(const GbrMacro* macro); // "" for null
int Gbr_MacroCount(const GbrMacroStore* store);
// The stored macros in the order they were stored: the first (null for none or a null store) and
// the one after a macro (null after the last).
const GbrMacro* Gbr_FirstMacro(const GbrMacroStore* store);
const GbrMacro* Gbr_NextMacro(const GbrMacro* macro);
// Frees every macro and the store; null does nothing.
void Gbr_FreeMacroStore(GbrMacroStore* store);

// Modifier slots: kind 0 empty, 1 a value, 2 written "$..." in the AD statement (reads as 0).
enum GbrModifierKind : int8_t { kGbrModEmpty = 0, kGbrModValue = 1, kGbrModDollar = 2 };
struct GbrModifier {
    int8_t kind;
    double value;
};
struct GbrModifiers {
    int count; // slots given by the AD statement
    GbrModifier slot[kGbrModifierSlots]; // slot[0] is $1
};

// Reads the AD statement's modifiers ("0.1X0.05", 'x' also separates) into mods (all slots
// emptied first), at most 40: each an optional '$', an optional sign, digits and an optional
// fraction (no digits: 0). The text ends at its terminator, '*', '%' or endOfBlock (0: none).
// Answers the count read.
int Gbr_ReadModifiers(const char* text, char endOfBlock, GbrModifiers* mods);

// Point transform applied to every point made, with the options' transform context (the
// photoplot interpreter's transform of the read, for one); its answer is ignored. Null: identity.
using GbrPointTransform = int (*)(void* context, GeomPoint* p);
// A warning of module 443 with its formatted text. Null: a warning box captioned 443/1.
using GbrMacroWarnFn = void (*)(void* context, int number, const char* text);

struct GbrMacroOptions {
    Workspace* w;                // owner of the warning boxes; may be null
    int metric;                  // file unit: 0 inch, 1 mm
    GbrPointTransform transform; // null: identity
    GbrMacroWarnFn warn;         // null: warning box
    void* warnContext;
    void* transformContext;      // passed to the transform
};

// Options for the workspace: the unit of the photoplotter's number format (slot 0), identity
// transform, warning boxes.
GbrMacroOptions Gbr_MacroOptionsFor(Workspace* w);

// The items of the macro evaluated with the modifiers (null: none given): CIRC, LINE (flat ends)
// and POLYGON items, fill 1 dark or 3 clear, no layer, aperture -1, width the line width, linked
// nowhere else; a moire's rings are dark POLYGON items with one void each (polygon type 2, the
// circles as chords within the aperture deviation). A new list the caller owns (Item_FreeList); null only for a null macro.
SList* Gbr_InstantiateMacro(const GbrMacro* macro, const GbrModifiers* mods, const GbrMacroOptions* options);

// Evaluates one expression (the text up to its end; '*' and ',' are not part of it) with the
// modifiers; 1 on success, 0 when malformed (then *value is 0 and a warning was given). For
// tests and tools; name is the macro name used in warnings.
int Gbr_EvalMacroExpression(const char* text, size_t length, const GbrModifiers* mods, const char* name,
                            const GbrMacroOptions* options, double* value);

// Defines D-code `dcode` from the AD statement that names a macro: the macro of the name (cut to
// 31 characters) is instantiated with the modifier text; the definition is named after the macro,
// or "<macro>-D<dcode>" when modifiers were given, and enters the design's own definition list
// (an equivalent definition of the same name is reused; another takes "<name>_<n>"). The name
// used is recorded for D-code remapping and, when the D-code's table index is valid, the D-code
// becomes a custom aperture as large as the items' extents. The name used goes to defName
// (size bytes; may be null). Null options: Gbr_MacroOptionsFor(w).
// 1 defined; 0 for an unknown macro (nothing is defined or reported), no design or no table slot.
int Gbr_DefineFromMacro(Workspace* w, const GbrMacroStore* store, int32_t dcode, const char* name,
                        const char* modifiers, char endOfBlock, const GbrMacroOptions* options, char* defName,
                        int size);
// The macro of the name instantiated without modifiers as a definition of the design's own custom
// aperture list, named after the macro, with no D-code (an equivalent definition of the same name
// is reused; another takes "<name>_<n>"). 1 added or reused; 0 for an unknown macro or no design.
int Gbr_MacroToCustomAperture(Workspace* w, const GbrMacroStore* store, const char* name);
