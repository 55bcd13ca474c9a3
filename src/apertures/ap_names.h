#pragma once
// The vocabulary of apertures: base shapes (codes 0-17), modifiers (0-16; 17 stands for a word
// that is not in the table), type codes (0-29) with their English names and their two catalogue
// display names, and the 31 parameter labels of the definition text with their value kinds.
//
// English words are fixed texts; display names come from catalogue module 645 and are fetched
// once, on the first call of any display-name function (valid until the catalogue closes). Every
// function answers the empty text outside its range, never null.

// Parameter label indexes (Ap_ParamLabel) in table order.
enum ApLabel : int {
    kApLabelA = 0,
    kApLabelAg,
    kApLabelB,
    kApLabelC,
    kApLabelD,
    kApLabelE,
    kApLabelG,
    kApLabelH,
    kApLabelId,
    kApLabelIs,
    kApLabelLa,
    kApLabelLe,
    kApLabelLw,
    kApLabelLl,
    kApLabelLr,
    kApLabelNm,
    kApLabelN,
    kApLabelOd,
    kApLabelOc,
    kApLabelOs,
    kApLabelR,
    kApLabelRg,
    kApLabelRw,
    kApLabelS,
    kApLabelSa,
    kApLabelSe,
    kApLabelUl,
    kApLabelUr,
    kApLabelW,
    kApLabelXc,
    kApLabelYc,
    kApLabelCount // 31
};

// Value kinds of the labels: 0 an angle in degrees (kept as a real), 1 a length (converted to
// internal units), 2 a whole number (a count or a flag), 3 a name of at most 35 characters.
enum ApLabelKind : int {
    kApKindAngle = 0,
    kApKindLength = 1,
    kApKindWhole = 2,
    kApKindName = 3,
};

constexpr int kApBaseShapeCount = 18; // 0 "[None]" to 17 "Undefined"
constexpr int kApModifierUnknown = 17;
// A definition name: 35 characters and the terminator, as long as a custom aperture definition's
// name may be, so every definition a custom aperture names is named back when its text is read.
constexpr int kApNameTextSize = 36;

const char* Ap_ParamLabel(int index);
int Ap_ParamKind(int index); // -1 outside 0-30

// English words and names.
const char* Ap_BaseShapeWord(int code);  // 1-16
const char* Ap_ModifierWord(int code);   // 0-16 (0 is the empty word)
const char* Ap_TypeFullName(int type);   // 0-28
// Catalogue display names.
const char* Ap_BaseShapeText(int code);  // 1-16: 645/31-47
const char* Ap_ModifierText(int code);   // 1-16: 645/400-415; 0 and 17 empty
const char* Ap_TypeNameText(int type);   // 0-29: list A, 645/630-659
const char* Ap_TypeNameText2(int type);  // 0-29: list B, 645/500-529
// The label a long name starts with: the second list (list B).
const char* Ap_TypeLabelText(int type);

// Lookups, case-insensitive on whole words: an unknown base shape or type name gives 6 (Custom);
// an empty or blank modifier word 0, an unknown one 17.
int Ap_BaseShapeByName(const char* word);
int Ap_TypeByName(const char* name);
int Ap_ModifierByName(const char* word);

// The type code of a base shape and modifier; a modifier the base shape does not list is ignored;
// 0 for anything else.
int Ap_TypeOfShape(int baseShape, int modifier);

