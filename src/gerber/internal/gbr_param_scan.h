#pragma once
// Token readers over the text of an RS-274-X parameter block, shared by the parameter handlers and
// the aperture definitions. A cursor walks the block buffer of its reader; nothing is copied or
// allocated.
#include <cstdint>

struct GbrFile;
struct GbrParseContext;
struct GbrReader;
struct SList;
struct Workspace;

struct GbrCursor {
    const char* p;
    const GbrReader* reader = nullptr; // whose end-of-block character ends the text; null: '*'
};

// True at the block's end character, a '%' marker or the terminator.
bool Gbr_CursorAtEnd(const GbrCursor& c);
// One letter (upper or lower case); false when the next character is not one.
bool Gbr_ParamLetter(GbrCursor& c, char* letter);
// A decimal integer (optional '-'), then one ',' if present; false when no digit follows.
bool Gbr_ParamInt(GbrCursor& c, int32_t* value);
// A decimal number with optional '-' and '.', then one ',' if present.
bool Gbr_ParamReal(GbrCursor& c, double* value);
bool Gbr_ParamDigit(GbrCursor& c, int32_t* value);
// A length of the file unit of slot 0 (inch or mm) in internal units, rounded half away from zero.
int32_t Gbr_FileLength(const Workspace* w, double value);

// The aperture definition statement after "AD"; 0, or 18 for a D-code outside the table.
int Gbr_ParamAD(Workspace* w, GbrCursor& c, GbrParseContext* ctx);

// Aperture macros belong to their own reader. These hooks let it take the AM statement (the rest
// of the section is read from the file, up to the closing '%') and instantiate a macro named in an
// AD statement; hooks without a reader skip AM sections and report macro apertures as unavailable.
struct GbrMacroHooks {
    // The AM statement: its first block's text after "AM" and the file positioned after it.
    int (*readMacro)(Workspace* w, GbrFile* file, const char* firstBlock, GbrParseContext* ctx);
    // Defines the D-code from the macro name and the modifier text; 1 when defined.
    int (*defineFromMacro)(Workspace* w, int32_t dcode, const char* name, const char* modifiers,
                           GbrParseContext* ctx);
    void (*freeStore)(Workspace* w);
};
// Tests may put other hooks in place; null puts the built-in macro reader back.
void Gbr_SetMacroHooks(const GbrMacroHooks* hooks);
const GbrMacroHooks* Gbr_MacroHooks(); // never null
// The built-in hooks over the macro reader (gbr_macro.h).
const GbrMacroHooks& Gbr_BuiltInMacroHooks();
bool Gbr_MacroStoreOpen(); // a read holds macros (tests: every read frees them at its end)

// Custom apertures (a named definition of dark and clear items): by default the items become a
// definition of the design's own list and the D-code a custom aperture of their extents. Tests may
// put a sink of their own in its place (null restores the default). The sink takes the items
// over; 1 when the D-code was defined, else the shape is reported as unavailable.
using GbrCustomSink = int (*)(Workspace* w, int32_t index, const char* name, SList* items);
void Gbr_SetCustomSink(GbrCustomSink sink);
// Defines the D-code (number, at the table index) as the custom aperture "D<number>" of the items
// (taken over) through the sink; 1 when defined, else 0 with the shape reported as unavailable.
// Aperture macros instantiate through it too.
int Gbr_PutCustomAperture(Workspace* w, int32_t index, int32_t number, SList* items);

// The parameter section that starts at the current '%' block: its statements read and applied
// until the closing '%'. 0 normally, 1 after a malformed statement, 18 for a D-code outside the
// table (which ends the read).
int Gbr_ReadParameterSection(Workspace* w, GbrFile* file, int32_t composite, int32_t originX, int32_t originY,
                             GbrParseContext* ctx);
// Our own catalogue module for the reader's notices.
constexpr int kGbrOwnModule = 945;
constexpr int kNoticeUnclosedContour = 40; // a region contour closed by the reader
