#pragma once
// The token scanner of the list readers: words, numbers, quoted texts and single characters from
// an open file, with one character of look-ahead.
//
// Tokens: words are runs of letters; numbers start with a digit, '+', '-' or '.' and go on with
// digits and points; quoted texts sit between double quotes with "" standing for one quote; any
// other character is a token of its own. Blanks, carriage returns and line feeds separate tokens
// (a tab does not: it is a token); ';' where a token would begin comments out the rest of the line.
#include <cstdint>
#include <cstdio>

enum ScanKind : int {
    kScanEnd = 0,     // end of file, no token
    kScanWord = 1,
    kScanInteger = 2,
    kScanReal = 3,
    kScanQuoted = 4,
    kScanChar = 5,
    kScanMatched = 6, // the answer of the Scan_Expect* calls; also the kind before the first token
};

constexpr int kScanTokenSize = 1000;

struct Scanner {
    FILE* file;      // not owned
    char* token;     // kScanTokenSize bytes: the text of the last token
    int32_t count;   // characters read so far
    int pushback;    // 1..999: the next Scan_Get drops that many characters and repeats the token
    int lastKind;
    int current;     // the look-ahead character (EOF at the end)
    int atEnd;       // the file has ended
    int quiet;       // nonzero: faults of quoted texts are not reported
};

Scanner* Scan_Open(FILE* file); // null when memory is short
void Scan_Close(Scanner* scanner);
int Scan_Get(Scanner* scanner);
int Scan_GetUpper(Scanner* scanner);
int Scan_ExpectInt(Scanner* scanner, int* value);
int Scan_ExpectChar(Scanner* scanner, char c);
int Scan_ExpectWord(Scanner* scanner, const char* word);
int Scan_SetQuiet(Scanner* scanner, int quiet); // returns the previous setting; 0 for null
void Scan_RestOfLine(Scanner* scanner);
