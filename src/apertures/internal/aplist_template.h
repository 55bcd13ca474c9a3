#pragma once
// The template object and its formats (see apertures/aplist_template.h).
//
// Glossary
//   token     one field of a format: literal characters, or prefix + placeholder + suffix
//   glued     a token that follows a CONCAT character: no blanks before its value
//   kind      what a format does: a shape index 0-29 (FMT_ keywords), or one of the kinds below
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kTmplShapes = 30;
constexpr int kTmplCustom = 8; // the shape index of FMT_CUSTOM
constexpr int kTmplWord = 128;
constexpr size_t kTmplLine = 1024;

enum TmplKind : int { kTmplGeneric = -1, kTmplUnit = -2, kTmplSkip = -3, kTmplSkipEof = -4, kTmplSkipUntil = -5 };
enum TmplField : int { kFieldLiteral = 0, kFieldSkip, kFieldDcode, kFieldShape, kFieldXSize, kFieldYSize, kFieldApid,
                       kFieldRot90, kFieldOd, kFieldId, kFieldSkipE, kFieldUnit, kFieldAngle, kFieldCorSize,
                       kFieldNRings, kFieldCorners, kFieldNSpokes, kFieldSpokeWidth, kFieldGapWidth,
                       kFieldSpokeAngle, kFieldAirGap, kFieldRingWidth, kFieldLineLen, kFieldLineWidth };

struct TmplToken {
    int field;           // kFieldLiteral for a literal token
    std::string prefix;  // literal characters before the placeholder (the whole token for a literal)
    std::string suffix;  // literal characters after the closing "$"
    bool glued;
};

struct TmplFormat {
    int kind;
    int skipCount; // FMT_SKIPUNTIL: lines skipped after the match
    std::vector<TmplToken> tokens;
};

struct TmplWord {
    std::string word;
    int code; // shape index or unit
};

struct ApTemplate {
    char name[kTmplWord] = "";
    char extension[kTmplWord] = "";
    int unit = 0; // 0 MILS, 1 MM, 2 INCH, 3 CM
    double scale = 1.0;
    int header = 0;
    std::string blanks, lineEnds, concat;
    bool multiple = false;
    std::vector<TmplWord> shapeWords, unitWords;
    std::vector<TmplFormat> skipUntil;
    std::vector<TmplFormat> formats[5]; // 4 the base list, 0-3 one per unit
    int addTo = 4;
};

// Parses a FORMAT, FMT_ or FMT_SKIPUNTIL line into its list; false for an unknown keyword (the
// caller logs it). A format with an unknown placeholder is logged here and answers true.
bool ApTmpl_AddFormat(ApTemplate* t, const std::string& key, std::string_view rest, int number, std::string_view line,
                      std::vector<std::string>* log);
void ApTmpl_MoveCustomLast(ApTemplate* t);
// The shape index of an S_/FMT_ keyword's tail ("ROUND" 0 ... "TRIANGLE" 29); -1 none.
int ApTmpl_ShapeIndex(std::string_view key);
// "<556/2> <line>: <message> " and the offending line.
void ApTmpl_Log(std::vector<std::string>* log, int line, const char* message, std::string_view text);
// A real value of the list in internal units (SCALE and the list's unit applied).
int32_t ApTmpl_Length(const ApTemplate* t, int unit, double value);

// What a matched format collected.
struct TmplValues {
    bool hasDcode = false, hasApid = false, hasShape = false, hasUnit = false;
    int32_t dcode = 0, apid = 0;
    int shape = -1, unit = -1;
    double angle = 0.0;
    double values[6] = {0, 0, 0, 0, 0, 0};
    bool given[6] = {false, false, false, false, false, false};
};
bool ApTmpl_Match(const ApTemplate* t, const TmplFormat& f, std::string_view line, TmplValues* out);

// Shapes 9 to 29 (all but the eight standard ones and custom): the definition text in internal
// units of the values given (false for another shape), and the aperture it makes (null, with the
// table's error text when it has one, when it cannot be made).
bool ApTmpl_ExtendedText(const ApTemplate* t, int shape, const TmplValues& v, int unit, std::string* text);
class Aperture;
struct Workspace;
Aperture* ApTmpl_NewExtended(Workspace* w, const ApTemplate* t, int shape, const TmplValues& v, int unit, char* error,
                             int size);
