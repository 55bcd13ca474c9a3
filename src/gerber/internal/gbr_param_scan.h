#pragma once
// Token readers over the text of an RS-274-X parameter block, shared by the parameter handlers and
// the aperture definitions. A cursor walks the block buffer of its reader; nothing is copied or
// allocated.
#include <cstdint>

struct Box;
struct GbrFile;
struct GbrParseContext;
struct GbrRun;
struct GbrReader;
struct GbrRecord;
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

// Aperture macros: one store for each top-level read, held by its run. The AM statement: its first block's text
// after "AM", and the file positioned after it (null when the statement ends in its first block);
// the rest of the section is read up to the closing '%'. Always 0.
int Gbr_ReadMacroStatementOfRead(Workspace* w, GbrFile* file, const char* firstBlock, GbrParseContext* ctx);
// Defines the D-code from the macro name of an AD statement and its modifier text; 1 when defined.
int Gbr_DefineFromReadMacro(Workspace* w, int32_t dcode, const char* name, const char* modifiers,
                            GbrParseContext* ctx);
// Frees the read's macros (at the end of a top-level read).
void Gbr_FreeReadMacros(GbrRun* run);
bool Gbr_MacroStoreOpen(const GbrRun* run); // the run holds macros (tests: every read frees them at its end)

// Custom apertures (a named definition of dark and clear items), the default of
// Gbr_Services().customAperture: the items (taken over) become a definition of the design's own
// list (an equivalent definition already there is used instead) and the D-code at the file index
// (passed through the table's remapping as PutAt does) a custom aperture as large as the items'
// extents; 1 when defined. The area's box, when given, is the aperture's extents unless an
// equivalent definition was used.
int Gbr_DefineCustomAperture(Workspace* w, int32_t index, const char* name, SList* items,
                             const Box* areaBox = nullptr);
// Defines the D-code (number, at the file index) as the custom aperture "D<number>" of the items
// (taken over) through that entry; 1 when defined, else 0 with the shape reported as unavailable.
// Aperture macros instantiate through it too. areaBox as for Gbr_Services().customAperture.
int Gbr_PutCustomAperture(Workspace* w, int32_t index, int32_t number, SList* items, const Box* areaBox = nullptr);
// After a file's definition of the D-code: 0 when it stands for an entry of the table, else 18 (the
// read ends) with the notice that a full table had no room for it.
int Gbr_CheckTableRoom(Workspace* w, int32_t number);

// One statement record of a parameter section applied: 0 normally, 1 for a malformed statement,
// 18 for a D-code outside the table (which ends the read). A section's result is that of its last
// statement when the section closes right after it (the record reader says so), else 0.
int Gbr_ApplyStatement(Workspace* w, const GbrRecord& rec, int32_t composite, int32_t originX, int32_t originY,
                       GbrParseContext* ctx);
// Our own catalogue module for the reader's notices.
constexpr int kGbrOwnModule = 945;
constexpr int kNoticeUnclosedContour = 40; // a region contour closed by the reader
constexpr int kNoticeIncludeOutside = 23;  // an include names a file outside its parent's folder
constexpr int kNoticeLongBlock = 24;       // a block over the block limit was skipped (its line)
constexpr int kNoticeLongWord = 25;        // a block with a number too long for a word was skipped
constexpr int kNoticeOutOfRange = 26;      // an object beyond the coordinate range was left out
constexpr int kNoticeBlockUnclosed = 41;   // an aperture block still open at the end of the file
constexpr int kNoticeBlockNotOpen = 42;    // a block's closing statement without an open block
