#pragma once
// Typed statement records: the statements of a parameter section that the builder acts on,
// decoded from a statement record's text (after its two-letter keyword) into values in file units.
// Each decoder is the only reader of its statement's text: pure (no design, catalogue or
// interpreter), it answers false when the text is malformed, and the statement's handler then
// applies nothing of it. The lexer only says which character ends a block (null: '*').
//
// Legacy forms that real files write are read as their writers meant them: an FS without its zero
// letter (gbr_records.h), "MOIN" and "MOMM" by their first letter, IJ parts in any order, an SR
// count below 1 as 1, a D-code letter in lower case.
#include <cstdint>

struct GbrReader;

// MO: the unit, 0 inch or 1 mm; false when the text starts with neither I nor M.
bool Gbr_DecodeUnitsStatement(const char* text, const GbrReader* lexer, int32_t* units);

// AS: the machine axis (0 X, 1 Y, 2 Z) that the statement's A and B axes are, -1 where it gives
// none; the pairs are read up to the first that is not a known axis. Never malformed.
struct GbrAxisStatement {
    int32_t axisA = -1;
    int32_t axisB = -1;
};
bool Gbr_DecodeAxisStatement(const char* text, const GbrReader* lexer, GbrAxisStatement* out);

// IR: a rotation of 0, 90, 180 or 270 degrees; false for any other text.
bool Gbr_DecodeImageRotation(const char* text, const GbrReader* lexer, int32_t* degrees);

// MI: the whole mirror, bit 1 for A and bit 2 for B ("MIA1" mirrors A alone, "MIA0B0" none);
// false when the text is not an A part and an optional B part.
bool Gbr_DecodeMirrorStatement(const char* text, const GbrReader* lexer, int32_t* mirror);

// SF, OF and IO: "A<number>B<number>" with either part optional; a part without a readable
// number gives nothing. False when the text is not A and B parts in that order.
struct GbrPairStatement {
    bool hasA = false, hasB = false;
    double a = 0.0, b = 0.0;
};
bool Gbr_DecodePairStatement(const char* text, const GbrReader* lexer, GbrPairStatement* out);

// IJ: per axis A and B the kind of justify (0 left or lower edge, -1 centre) and the offset of
// that edge from the origin in file units (0 when none is given). Letters other than A and B are
// passed over. Never malformed.
struct GbrJustifyStatement {
    int32_t kindA = 0, kindB = 0;
    double offsetA = 0.0, offsetB = 0.0;
};
bool Gbr_DecodeJustifyStatement(const char* text, const GbrReader* lexer, GbrJustifyStatement* out);

// IP: 'N' for a negative image, 'P' for a positive one; false when the text names neither (the
// statement then leaves the image polarity as it was).
bool Gbr_DecodeImagePolarity(const char* text, const GbrReader* lexer, char* polarity);

// LP (also inside an aperture block): -1 for C (clear), 1 for anything else (dark).
int32_t Gbr_DecodeLayerPolarity(const char* text, const GbrReader* lexer);

// LN: the layer name up to a ',' or the block's end, cut to 15 characters; false when it is empty
// or holds a character that cannot be shown.
struct GbrNameStatement {
    char name[16] = {};
};
bool Gbr_DecodeNameStatement(const char* text, const GbrReader* lexer, GbrNameStatement* out);

// SR: an empty statement (closes) ends the step and repeat; otherwise the X and Y repeat counts
// (below 1 taken as 1) and the I and J steps in file units, each only where the statement gives
// it (the others keep their values from an earlier SR). Never malformed.
struct GbrStepRepeatStatement {
    bool closes = false;
    bool hasCountX = false, hasCountY = false, hasStepI = false, hasStepJ = false;
    int32_t countX = 1, countY = 1;
    double stepI = 0.0, stepJ = 0.0;
};
bool Gbr_DecodeStepRepeat(const char* text, const GbrReader* lexer, GbrStepRepeatStatement* out);

// IF: the name of the included file up to the block's end, at most 79 characters, with ".plt"
// added when it has no extension. Never malformed.
struct GbrIncludeStatement {
    char name[96] = {};
};
bool Gbr_DecodeIncludeStatement(const char* text, GbrIncludeStatement* out);

// RO: the angle in degrees (any value, taken modulo 360 by the builder); false unless the text is
// one number.
bool Gbr_DecodeRotateStatement(const char* text, const GbrReader* lexer, double* degrees);

// LM: the aperture mirror, bit 1 when the text holds an X, bit 2 when it holds a Y ("N" none).
int32_t Gbr_DecodeLoadMirror(const char* text, const GbrReader* lexer);
// LR: the aperture rotation in degrees; false without a number.
bool Gbr_DecodeLoadRotation(const char* text, const GbrReader* lexer, double* degrees);
// LS: the aperture scale; false without a number or for one of 0 or less.
bool Gbr_DecodeLoadScale(const char* text, const GbrReader* lexer, double* scale);

// AD: the D-code, its template's name (cut to 63 characters; empty when the statement names none)
// and its modifiers. A standard template (C, R, O, P named alone before a ',') has its modifiers
// decoded: modCount is how many values count (0 none readable, -1 a negative first value, which
// rejects the statement; a first value of about 0 ends them; later values count when above 0,
// except a rectangle's height of 0 or less, which is 0, and a polygon's rotation, which may take
// any value). Any other name is a macro's, and modifiers points at its raw modifier text (into
// the decoded text). False when the text does not begin with D and a number.
struct GbrApertureStatement {
    int32_t dcode = 0;
    char name[64] = {};
    char shape = 0; // C, R, O or P for a standard template; 0 for a macro
    int32_t modCount = 0;
    double mods[5] = {};
    const char* modifiers = ""; // a macro's modifier text, up to the block's end
};
bool Gbr_DecodeApertureStatement(const char* text, const GbrReader* lexer, GbrApertureStatement* out);

// AB: "D<n>" opens a block that defines D-code n; an empty statement closes the innermost block.
// False when the text is anything else.
struct GbrBlockStatement {
    bool opens = false;
    int32_t dcode = 0;
};
bool Gbr_DecodeBlockStatement(const char* text, const GbrReader* lexer, GbrBlockStatement* out);

// KO: the polarity letter (D dark 1, C clear -1), then a border (K and its width) or a box (X, Y,
// I, J in that order, each optional, file units); a statement of the letter alone has its body in
// the section's next block (kind pending). False when the polarity letter is missing; a body that
// is neither border nor box is kind none.
enum GbrKnockoutKind : int { kGbrKnockoutNone, kGbrKnockoutPending, kGbrKnockoutBorder, kGbrKnockoutBox };
struct GbrKnockoutStatement {
    int32_t polarity = 0;
    GbrKnockoutKind kind = kGbrKnockoutNone;
    double width = 0.0;
    double x = 0.0, y = 0.0, i = 0.0, j = 0.0;
};
bool Gbr_DecodeKnockoutStatement(const char* text, const GbrReader* lexer, GbrKnockoutStatement* out);
// The body of a pending knockout, the whole next block (keyword included), in the polarity given:
// false unless it begins with K or X.
bool Gbr_DecodeKnockoutBody(const char* block, const GbrReader* lexer, int32_t polarity, GbrKnockoutStatement* out);
