#pragma once
// The Gerber format guesser: decides from a photoplot file the units, zero suppression, coordinate
// mode and digits its coordinates were written with. Format parameters (RS-274-X FS/MO/AD, Fire
// 9XX0 parameter comments, G70/G71) settle what they state; the rest comes from the statistics of
// the coordinates, on the assumption that board data spans a plausible size.
//
// Glossary
//   trailing     1 while "trailing zeros omitted" still holds (or the file says so), 0 for leading
//   longest      most digits of a coordinate text (sign excluded); the total digits of an FS item
//   longest val  most digits of a value printed without leading zeros (coordinates and D-codes)
//   run          the running sums of the coordinates, as if they were incremental
//   sample       a point that ends a flash or starts a drawn path; under 30 nothing is decided,
//                under 250 a file gets no digits of its own but may become the session's best
//   limits       the smallest plausible extent (first) and the extent above which one decimal
//                fewer is tried for files of many samples (second), in inches and in millimetres
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GbrGuessBlock {
    int64_t x = 0, y = 0, xStep = 0, yStep = 0;
    int32_t d = -1;
};

struct FormatGuess {
    int32_t trailing = 1;
    int32_t longest = -1;
    int32_t integerDigits = -1;
    int32_t decimalDigits = -1;
    int32_t mode = -1;   // 0 absolute, 1 incremental
    int32_t units = 2;   // 0 inch, 1 mm, other unknown
    int32_t formatParameter = 0;
    int32_t fireParameter = 0;
    int32_t apertures = 0;
    int32_t leadingZeroSeen = 0;
    int32_t longestValue = -1;
    int32_t longest2 = 0;
    int32_t shortest = 0;
    int64_t xMin, yMin, xMax, yMax;
    int64_t xRunMin, yRunMin, xRunMax, yRunMax;
    double sums[4] = {0, 0, 0, 0};
    double samples[2] = {0, 0};
    int64_t xRun = 0, yRun = 0;
    GbrGuessBlock current;
    GbrGuessBlock previous;
    FormatGuess();
};

// What lives for one recognition scan: the best guess among the small files, the names that Fire
// NEXT and SUBF keywords gave (with the file that named them), the limits, and a cancel check.
struct GbrGuessSession {
    FormatGuess best;
    double bestCount = 0;
    bool haveBest = false;
    std::string scanningPath;
    std::vector<std::pair<std::string, std::string>> subfiles; // {naming file, named file}
    double inchLimits[2] = {2.5, 3.5};
    double mmLimits[2] = {63.5, 63.5};
    std::function<bool()> cancelled; // empty: never cancelled
};

enum GbrGuessResult : int { kGuessDone = 0, kGuessNot = 1, kGuessCancelled = 2 };

// A new guess with the caller's starting units.
void GbrGuess_Reset(FormatGuess* g, int32_t units);
int GbrGuess_IsComplete(const FormatGuess* g);
// Identification: 0 Gerber (X, Y and D seen without a failing block), 1 not, 2 cancelled. Resets
// the guess (keeping its units) and records the path for the sub-file names.
int GbrGuess_FirstPass(GbrGuessSession* s, const char* path, FormatGuess* g);
// The three passes, each only while the guess is incomplete: 0 complete, 1 not, 2 cancelled.
int GbrGuess_File(GbrGuessSession* s, const char* path, FormatGuess* g);
// Excellon coordinates: the guess's trailing and units are kept, everything else is reset.
int GbrGuess_NcFile(GbrGuessSession* s, const char* path, FormatGuess* g);
void GbrGuess_ResetBest(GbrGuessSession* s);
// 0 when the best guess is complete; the guess and its sample count are copied out.
int GbrGuess_Best(const GbrGuessSession* s, FormatGuess* out, double* count);
// The decision over the statistics gathered (exposed for the edge-case tests).
void GbrGuess_Decide(GbrGuessSession* s, FormatGuess* g);
// Reads [AutoImport] LowerLimit into the session's limits (an empty value is written as 2.500).
void GbrGuess_ReadLimits(GbrGuessSession* s);
// The value of one coordinate text ("123", "-12") under the guess's zero suppression: with
// trailing zeros omitted it is padded to longest digits; the lengths are updated.
int64_t GbrGuess_CoordinateValue(FormatGuess* g, const char* text);
