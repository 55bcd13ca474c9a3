#pragma once
// The Zarnoc ASCII reader: a character scanner over an open file that cuts the nested,
// parenthesised text into tokens, and the navigation and value-reading operations with which the
// import walks the object tree. One reader serves one import; it also carries the run's file unit
// and the flag that a string was cut, so that nothing of a run outlives it.
//
// Results: 0 success, 1 error or end of file, 2 out of memory, 8 not the expected object or the
// end of the enclosing list, 9 cancelled by the user, 13 degenerate polygon.
#include <cstdint>
#include <cstdio>

#include "translators/zarnoc/zasc_keywords.h"

struct Workspace;

constexpr int kZascTokenSize = 511;
// A string keeps this many characters; the rest of a longer one is dropped.
constexpr int kZascStringLimit = 509;

enum ZascTokenKind : int {
    kZtNone = 0, // end of file
    kZtWord = 1,
    kZtString = 2,
    kZtInteger = 3,
    kZtReal = 4,
    kZtOpen = 5,
    kZtClose = 6,
};

enum ZascResult : int {
    kZrOk = 0,
    kZrError = 1,
    kZrNoMemory = 2,
    kZrNotExpected = 8,
    kZrCancelled = 9,
    kZrDegenerate = 13,
};

struct ZascReader {
    Workspace* w;
    FILE* file;
    const char* path; // names the file in messages; null for none
    char* token;      // kZascTokenSize bytes, zero-terminated
    int kind;
    int32_t line;
    long bytesSinceUpdate;
    int lookahead;
    bool atEnd;
    bool afterCr;    // the last character was a carriage return: a line feed now ends no new line
    bool longString; // a string or word was cut to fit the token
    bool failed;     // a string error was reported: the read cannot be trusted
    int unit;        // the file unit: 0 mil, 1 mm
    long fileLength;
    long step;
    long total;
};

// Null when memory runs out (nothing is left allocated).
ZascReader* Zasc_NewReader(Workspace* w, FILE* file);
// Back to the start values (lookahead a space, line 1, not at the end); the stream is not rewound.
void Zasc_ResetReader(ZascReader* r, FILE* file);
void Zasc_FreeReader(ZascReader* r);

// The next token; 0, or 1 after a string error (reported).
int Zasc_ScanToken(ZascReader* r);

// One token as a value word: 0 with its number (the end marker's for an unknown word), 1 at the
// end of the file, 8 for any other token (out is then the end marker's number).
int Zasc_ReadValueKeyword(ZascReader* r, int* out);
// Forward to the next "(" directly followed by a word: 0 with the word's object number; 8 at the
// ")" that closes the enclosing list; 1 at the end of the file. Tokens between are passed over.
int Zasc_NextObject(ZascReader* r, int* out);
// "(" and a word of number n: 0; "(" with another word or no word, or another token: 8; a string
// error or the end of the file: 1.
int Zasc_ExpectObject(ZascReader* r, int n);
int Zasc_ExpectObjectOf2(ZascReader* r, int first, int second, int* out = nullptr);
// Consumes tokens up to the ")" that closes the object whose keyword was read; 0, or 1 at the end.
int Zasc_SkipObject(ZascReader* r);
// 0 at once when the current token is ")", else Zasc_SkipObject.
int Zasc_FinishObject(ZascReader* r);

// The next token must be a string; its text, cut to size, goes to dest. 1 otherwise.
int Zasc_ReadString(ZascReader* r, char* dest, int size);
// The next token of any kind; 1 at the end of the file.
int Zasc_ReadToken(ZascReader* r, char* dest, int size);
// The next token must be an integer token; values beyond 32 bits are refused. 1 otherwise.
int Zasc_ReadInteger(ZascReader* r, int32_t* out);
// The next token must be a number; 1 otherwise (out 0.0).
int Zasc_ReadReal(ZascReader* r, double* out);
// A length: a number and an optional unit word (MIL or MM override the file unit), in internal
// units. The current token afterwards is the first one after the number and its unit.
int Zasc_ReadDimension(ZascReader* r, int32_t* out);
// The current token is the number: the same reading without scanning it first.
int Zasc_DimensionFromCurrent(ZascReader* r, int32_t* out);
int Zasc_ReadPoint(ZascReader* r, int32_t* x, int32_t* y);
// TRUE gives 1, FALSE 0; any other token a nonzero result.
int Zasc_ReadBool(ZascReader* r, int* out);

// Measures the file, rewinds it, clears *closed and opens the meter with the title; the meter's
// answer (0 when cancelled).
int Zasc_StartProgress(ZascReader* r, const char* title, bool* closed);
// Advances the meter once a twentieth of the file has been read; *state 9 when the user cancels.
void Zasc_Progress(ZascReader* r, int* state);
