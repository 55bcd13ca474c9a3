#pragma once
// Defining apertures and the numbered operations of the D-code table. Each new aperture is put at
// a requested index or merged with an equal one already in the table (FindOrAdd), so the table
// holds each distinct aperture once. Every function answers -1 (or null) for what it cannot
// place and destroys the apertures it made but did not hand to the table.
//
// Base shapes of the size-and-rotation forms: 1 round (a), 2 square (a), 3 rectangle (a x b),
// 4 target (a), 5 thermal (outer a, inner b, spokes at 45 degrees), 6 custom (the definition of
// the name), 7 donut (outer a, inner b), 8 octagon (a), 9 oblong (a x b). Sizes go through the
// shape's setters (a size outside 0..715,000,000 keeps the default); rotations are degrees.
#include <cstdint>

class Aperture;
struct CapDefList;
struct DcodeTable;
struct Workspace;

Aperture* Dcode_NewAperture(int baseShape, int32_t a, int32_t b, double rotation, const char* name,
                            const CapDefList* defs);
int32_t Dcode_Define(DcodeTable* t, int baseShape, int32_t a, int32_t b, double rotation, const char* name,
                     const CapDefList* defs);
int32_t Dcode_DefineAt(DcodeTable* t, int32_t index, int baseShape, int32_t a, int32_t b, double rotation,
                       const char* name, const CapDefList* defs);
int32_t Dcode_FindDefined(const DcodeTable* t, int baseShape, int32_t a, int32_t b, double rotation,
                          const char* name, const CapDefList* defs);
// The index of the aperture at the index grown by delta, found or added; -1 for an invalid index.
int32_t Dcode_GrownIndex(DcodeTable* t, int32_t index, int32_t delta);
// The design's own custom aperture definitions (the list the numbered operations look names up
// in); null without a design.
const CapDefList* Dcode_CustomDefsOf(const Workspace* w);

// Definition text into the D-code of the number, parsed in the workspace's unit; a number outside
// D10 to D9999 is refused with a warning box.
int32_t Dcode_SetFromText(Workspace* w, DcodeTable* t, int32_t number, const char* text);
bool Dcode_RemoveByNumber(DcodeTable* t, int32_t number);
// The aperture at the index scaled by percent / 100 (a scaled copy takes its place, so the change
// is journalled).
void Dcode_ScaleAt(Workspace* w, DcodeTable* t, int32_t index, double percent);

// Template aperture lists: a one-character shape code with up to six values (internal units;
// an angle value P3 in hundredths of a degree) of which only those whose flag character is set
// (neither '\0' nor '0') are taken, a rotation and the index. The error text gets a catalogue text
// of module 821 when the answer is -1.
struct ApShapeValues {
    int32_t p[6];
};
int32_t Dcode_DefineFromShapeCode(Workspace* w, DcodeTable* t, char code, const ApShapeValues* values,
                                  const char* flags, double rotation, int32_t index, char* error, int size);
// Standard symbols of product models: code 1-27 with six values in the workspace's unit, rotation
// in whole degrees, a mirror flag and a D-code number (0 for none): put at the number's index when
// that is undefined, otherwise merged with an equal aperture.
struct ApSymbolValues {
    double p[6];
};
int32_t Dcode_DefineFromSymbol(DcodeTable* t, Workspace* w, int code, const ApSymbolValues* values,
                               int32_t rotation, int mirror, int32_t number);

// Numbered operations (the dispatcher maps the statements to them). The caller opens the undo
// step; every change of the table and of the design's references is journalled into it.
void Dcode_ChooseOp(Workspace* w, int32_t number); // 10000 "setdcode@"
// 10023 "edit_aperture@": only while a command runs (-1 otherwise). Type 0 or 29 removes the
// D-code (1 or 0); base shapes 1 to 9 redefine it keeping its rotation; types 10 to 28 are refused
// (-1) with a question whether to open the Apertures dialog, which a Yes runs.
int32_t Dcode_EditAperture(Workspace* w, int32_t index, int type, int32_t a, int32_t b, const char* name,
                           const CapDefList* defs);
// 10415 "set_derived_dcode@" and 10900 "edit_aperture_ex@": rotation in hundredths of a degree.
int32_t Dcode_DefineAtOp(Workspace* w, int32_t number, int baseShape, int32_t a, int32_t b,
                         int32_t rotationHundredths, const char* name);
// 10296: sizes 0 and rotation 0.
int32_t Dcode_DefineNamedOp(Workspace* w, int32_t number, int baseShape, const char* name);
int Dcode_Compress(Workspace* w);                                             // 10413 "aptable_compress@"
int Dcode_RemoveUnusedOp(Workspace* w);                                       // 10414 "aptable_remunused@"
int32_t Dcode_SetApertureOp(Workspace* w, int32_t number, const char* text);  // 11005 "set_aperture@"
bool Dcode_DeleteApertureOp(Workspace* w, int32_t number);                    // 11006 "del_aperture@"
void Dcode_ScaleOp(Workspace* w, int32_t number, double percent);             // 11163 "dcodescale@"

// Registers the handlers of operations 10000, 10023, 10296, 10413, 10414, 10415, 10900, 11005,
// 11006 and 11163 with the command dispatcher (Ap_RegisterModule does it).
void Dcode_RegisterOperations();
