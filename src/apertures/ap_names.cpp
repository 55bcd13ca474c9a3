/*
 * Translates between the numeric codes of aperture shapes, modifiers, types and definition labels
 * and their words. In each table the row position is the code, so the lookups by name return the
 * row they stop at. Fixed words serve for matching input, while display texts come from the
 * message catalogue through one process-wide cache that names() refills when the catalogue
 * changes. Ap_TypeOfShape joins the two code systems by turning a base shape and modifier into a
 * type.
 */
#include "apertures/ap_names.h"

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/aperture_base.h"

namespace {

constexpr int kNamesModule = 645;

struct LabelRow {
    const char* label;
    int kind;
};

// A label's index is its place here, so inserting or moving a row renumbers the labels after it.
// The kind tells how a value is to be read: as an angle, a length, a whole number or a name.
constexpr LabelRow kLabels[kApLabelCount] = {
    {"a", kApKindAngle},   {"ag", kApKindLength}, {"b", kApKindLength},  {"c", kApKindLength},
    {"d", kApKindLength},  {"e", kApKindWhole},   {"g", kApKindLength},  {"h", kApKindLength},
    {"id", kApKindLength}, {"is", kApKindLength}, {"la", kApKindAngle},  {"le", kApKindLength},
    {"lw", kApKindLength}, {"ll", kApKindWhole},  {"lr", kApKindWhole},  {"nm", kApKindName},
    {"n", kApKindWhole},   {"od", kApKindLength}, {"oc", kApKindWhole},  {"os", kApKindLength},
    {"r", kApKindLength},  {"rg", kApKindLength}, {"rw", kApKindLength}, {"s", kApKindLength},
    {"sa", kApKindAngle},  {"se", kApKindWhole},  {"ul", kApKindWhole},  {"ur", kApKindWhole},
    {"w", kApKindLength},  {"xc", kApKindLength}, {"yc", kApKindLength},
};

constexpr const char* kBaseWords[kApBaseShapeCount] = {
    "[None]",  "Round",  "Square",    "Rectangle", "Target",  "Thermal", "Custom",  "Donut",   "Octagon",
    "Oblong",  "Bullet", "Butterfly", "Diamond",   "Ellipse", "Hexagon", "Moire",   "Triangle", "Undefined"};
// The numbers do not run on without a break: Oblong has 39 and Bullet 41, because 40 belongs to
// the last row, Undefined.
constexpr int kBaseTexts[kApBaseShapeCount] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 40};

constexpr int kModifierCount = 17;
// Row 0 is the empty word, meaning no modifier. The codes tested in Ap_TypeOfShape are positions
// here, such as 1 for Rnd, 2 for Sq and 9 for Cham.
constexpr const char* kModifierWords[kModifierCount] = {"",    "Rnd",  "Sq",      "Reg", "Irr",    "Horiz",
                                                        "Vert", "Whole", "Half",  "Cham", "Antique", "Cut",
                                                        "RndBox", "StrBox", "SqRnd", "Rect", "Simple"};

// Row 29 is empty because that type has no fixed name; the lookups by name and by code both stop
// at 28.
constexpr const char* kFullNames[kApTypeCount] = {
    "[None]",          "Round",          "Square",           "Rectangle",          "Target",
    "Thermal",         "Custom",         "Donut",            "Octagon",            "Oblong",
    "Bullet",          "Rectangle Rounded", "Rectangle Chamfered", "Donut Square", "Butterfly",
    "Butterfly Square", "Diamond",       "Ellipse",          "Hexagon",            "Hexagon Horizontal",
    "Hexagon Vertical", "Moire",         "Null",             "Octagon Irregular",  "Thermal Round",
    "Thermal Square",  "Thermal Sq Rnd", "Thermal Rectangle", "Triangle",          ""};
// Two separate sets of catalogue texts for the same types: Ap_TypeNameText shows this one,
// Ap_TypeNameText2 and the type labels the next.
constexpr int kListA[kApTypeCount] = {630, 631, 632, 633, 636, 637, 638, 639, 641, 642, 643, 634, 635, 640, 644,
                                      645, 646, 647, 648, 649, 650, 651, 652, 653, 654, 655, 656, 657, 658, 659};
constexpr int kListB[kApTypeCount] = {500, 501, 502, 503, 506, 507, 508, 509, 511, 512, 514, 504, 505, 510, 515,
                                      516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 513};

// The display names, filled on first use.
struct DisplayNames {
    bool filled = false;
    int generation = 0; // of the catalogue the texts point into
    // The pointers refer to texts of the catalogue and are not owned here, so they are used only
    // while the generation matches.
    const char* base[kApBaseShapeCount];
    const char* modifier[kModifierCount];
    const char* listA[kApTypeCount];
    const char* listB[kApTypeCount];
};

// Process-wide: a cache of catalogue texts, refreshed when the catalogue changes.
DisplayNames g_names;

const DisplayNames& names()
{
    // The filled flag is needed besides the number, as a catalogue whose generation is 0 would
    // otherwise match the empty cache.
    if (g_names.filled && g_names.generation == Msg_CatalogGeneration())
        return g_names;
    for (int i = 0; i < kApBaseShapeCount; ++i)
        g_names.base[i] = Msg_GetText(kNamesModule, kBaseTexts[i]);
    g_names.modifier[0] = "";
    // Modifiers 1 to 16 have the texts 400 to 415; modifier 0 has none and is set to the empty
    // string above.
    for (int i = 1; i < kModifierCount; ++i)
        g_names.modifier[i] = Msg_GetText(kNamesModule, 399 + i);
    for (int i = 0; i < kApTypeCount; ++i) {
        g_names.listA[i] = Msg_GetText(kNamesModule, kListA[i]);
        g_names.listB[i] = Msg_GetText(kNamesModule, kListB[i]);
    }
    g_names.filled = true;
    g_names.generation = Msg_CatalogGeneration();
    return g_names;
}

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

// The word without surrounding blanks equals the table word, ignoring case.
bool sameWord(const char* word, const char* tableWord)
{
    while (*word == ' ' || *word == '\t')
        ++word;
    // A matching start is not enough: after it only blanks may follow, so "Hexagon " matches
    // Hexagon but "Hexagon Vertical" does not. A word shorter than the table's fails the
    // comparison, which keeps the scan below inside the string.
    int n = Str_Length(tableWord);
    if (Str_CompareNNoCase(word, tableWord, n) != 0)
        return false;
    for (const char* rest = word + n; *rest; ++rest)
        if (*rest != ' ' && *rest != '\t')
            return false;
    return true;
}

} // namespace

// A bad index yields an empty string rather than null, as in the other text lookups here, so the
// result can be printed unchecked.
const char* Ap_ParamLabel(int index) { return inRange(index, 0, kApLabelCount - 1) ? kLabels[index].label : ""; }

int Ap_ParamKind(int index) { return inRange(index, 0, kApLabelCount - 1) ? kLabels[index].kind : -1; }

// Codes 0 and 17 have rows in the table but are not given out as words; they can still be found by
// name.
const char* Ap_BaseShapeWord(int code) { return inRange(code, 1, 16) ? kBaseWords[code] : ""; }

const char* Ap_ModifierWord(int code) { return inRange(code, 0, 16) ? kModifierWords[code] : ""; }

const char* Ap_TypeFullName(int type) { return inRange(type, 0, 28) ? kFullNames[type] : ""; }

const char* Ap_BaseShapeText(int code) { return inRange(code, 1, 16) ? names().base[code] : ""; }

const char* Ap_ModifierText(int code) { return inRange(code, 1, 16) ? names().modifier[code] : ""; }

// Type 29 is allowed here, unlike in Ap_TypeFullName, because it does have a catalogue text.
const char* Ap_TypeNameText(int type) { return inRange(type, 0, 29) ? names().listA[type] : ""; }

const char* Ap_TypeNameText2(int type) { return inRange(type, 0, 29) ? names().listB[type] : ""; }

const char* Ap_TypeLabelText(int type) { return Ap_TypeNameText2(type); }

int Ap_BaseShapeByName(const char* word)
{
    if (!word)
        return kApTypeCustom;
    // All rows take part, so "[None]" gives 0 and "Undefined" gives 17. Only null and unmatched
    // words become custom.
    for (int i = 0; i < kApBaseShapeCount; ++i)
        if (sameWord(word, kBaseWords[i]))
            return i;
    return kApTypeCustom;
}

int Ap_TypeByName(const char* name)
{
    if (!name)
        return kApTypeCustom;
    // Stops before the empty row 29, which a blank name would otherwise match.
    for (int i = 0; i <= 28; ++i)
        if (sameWord(name, kFullNames[i]))
            return i;
    return kApTypeCustom;
}

int Ap_ModifierByName(const char* word)
{
    // Blank means no modifier and is settled first, so the loop can skip the empty row 0 and an
    // unrecognised word keeps a result of its own.
    if (!word || Str_IsBlank(word))
        return 0;
    for (int i = 1; i < kModifierCount; ++i)
        if (sameWord(word, kModifierWords[i]))
            return i;
    return kApModifierUnknown;
}

// The results are rows of kFullNames. A modifier matters only for the shapes that have variants,
// and one that names no variant gives the plain type: a rectangle with 1 is Rectangle Rounded, 11,
// with 9 Rectangle Chamfered, 12, and with any other value Rectangle, 3.
int Ap_TypeOfShape(int baseShape, int modifier)
{
    switch (baseShape) {
    case 1: return 1;
    case 2: return 2;
    case 3: return modifier == 1 ? 11 : modifier == 9 ? 12 : 3;
    case 4: return 4;
    case 5:
        // Thermals have four variants, for Rnd, Sq, SqRnd and Rect; the rest are the plain
        // thermal.
        switch (modifier) {
        case 1: return 24;
        case 2: return 25;
        case 14: return 26;
        case 15: return 27;
        default: return 5;
        }
    case 6: return 6;
    case 7: return modifier == 2 ? 13 : 7;
    case 8: return modifier == 4 ? 23 : 8;
    case 9: return 9;
    case 10: return 10;
    case 11: return modifier == 2 ? 15 : 14;
    case 12: return 16;
    case 13: return 17;
    // Horiz gives 19 and Vert 20; a hexagon without either is 18.
    case 14: return modifier == 5 ? 19 : modifier == 6 ? 20 : 18;
    case 15: return 21;
    case 16: return 28;
    case 17: return 29;
    // Base shape 0 and codes outside the table both end as type 0, "[None]".
    default: return 0;
    }
}
