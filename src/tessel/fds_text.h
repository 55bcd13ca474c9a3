#pragma once
// The Vorlax text: one top-level form written as a parenthesised keyword and its values (numbers,
// points, quoted strings, identifiers and nested forms). The reader turns it into forms of the
// current pool; the printer writes a form back as text the reader reads to an equal tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tessel/fds_store.h"

enum FdsTokenKind : int {
    FDS_TOK_EOF = 0, FDS_TOK_NUMBER = 1, FDS_TOK_POINT = 2, FDS_TOK_STRING = 3, FDS_TOK_IDENT = 4,
    FDS_TOK_FORM_START = 5, FDS_TOK_FORM_END = 6, FDS_TOK_BAD = 7,
};

constexpr int FDS_KEYWORD_LIMIT = 254;     // a keyword is cut at this many characters
constexpr int FDS_STRING_LIMIT = 7999;     // a string is cut at this many characters
constexpr int FDS_IDENT_LIMIT = 253;       // the longest identifier
constexpr int FDS_NUMBER_LIMIT = 255;      // the longest number text read
constexpr int FDS_DEPTH_LIMIT = 49;        // the most forms open at once

struct FdsReadOptions {
    bool percentEscapes = false;  // else backslash escapes
    bool ampNames = true;         // identifiers must be plain words; a leading '&' is dropped
    int identCase = 1;            // 0 as written, 1 upper case, 2 lower case
};

// One read: the source, its position, the pending character and the line counter.
struct FdsReader {
    const char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool textSource = false;  // a NUL-ended text in memory, rather than a file's bytes
    int pending = -2;         // -2 none, -1 end of input, else the character
    int32_t line = 1;
    int32_t tokenLine = 1;    // the line of the last token's first character
    FdsReadOptions options;
    std::string keyword;
    std::string text;
};

const char* Fds_TokenName(int kind);
void Fds_ReaderStart(FdsReader& r, const char* data, size_t size, bool textSource, const FdsReadOptions& options);
int Fds_NextToken(FdsReader& r);
// Reads the value of the token of kind 1 to 4 just classified: 0 with the handle, else 1.
int Fds_ReadValue(FdsReader& r, int kind, FdsValue* out);
void Fds_UnescapeString(std::string& text, bool percentStyle);
bool Fds_NameNeedsAmp(const char* text, bool skipFirst);
// Whether a keyword is printed behind an ampersand where ampersand names are on: when it begins
// with a digit, or with ampersands and then a digit. The reader takes one such ampersand off.
bool Fds_KeywordNeedsAmp(const char* keyword);
void Fds_ReportLine(const FdsReader& r, int32_t id, int severity, const char* argument, const char* second = nullptr);
// Skips the rest of a form whose start (or a point's) was read, up to its ')' and the white space
// after; 0, or 1 at the end of input (9770078 inside a string, 9770079 outside).
int Fds_SkipForm(FdsReader& r);
// Skips the value of a token of kind 1, 3 or 4 just classified; 0, or 1 (9770078 at the end of
// input inside a string, 9770080 for another kind).
int Fds_SkipValue(FdsReader& r, int kind);

// Reads one top-level form (owner 0) or values into an owner at a position. 0 with the form (or
// the first value read), else 1 with 0 and nothing of the read left in the pool but interned values.
int Fds_ReadText(FdsValue owner, uint16_t position, const char* data, size_t size, bool textSource,
                 const FdsReadOptions& options, FdsValue* out);

// What a schema-driven read keeps of a form: its keyword; the key values one of which a sub-form's
// first value must be for it to be taken (none: any); the key value that matched, kept while
// the node is read; the leading values kept; whether the whole body is kept as plain values;
// the sub-forms read by their own nodes.
struct FdsReadSchema {
    std::string keyword;
    std::vector<FdsValue> keys;
    FdsValue matched = 0;
    int32_t leading = 0;
    bool wholeBody = false;
    std::vector<FdsReadSchema> children;
};

// Reads the first form of the text by the schema, keeping only what it names: 0 with the form
// (taken out of the owner's entities and without owner when an owner is given), else 1 with 0
// and nothing of the read left in the pool but interned values.
int Fds_ReadWithSchema(FdsReadSchema& schema, FdsValue owner, const char* data, size_t size, bool textSource,
                       const FdsReadOptions& options, FdsValue* out);

// The Vorlax text of a form, one sub-form a line, indented by depth, for the reader with backslash
// escapes and ampersand names as given: 0 with the text appended, or 1 with nothing (after message
// DML_MSG_NOT_WRITABLE) when a value cannot be written so that such a reader reads it back whole.
int Fds_PrintForm(FdsValue form, std::string* out, bool ampNames = true);

// What both printers refuse rather than write a text that reads back as another tree. Each gives
// why a value cannot be written for a reader with ampersand names as given, or an empty text when
// it can.
// A keyword: longer than the reader keeps, holding a character that ends it, or "PT".
std::string Fds_KeywordFault(const char* keyword);
// The keyword fault of a form, and an empty keyword before a number, identifier or real: the
// reader takes the first word after the parenthesis for the keyword, so "( 5)" reads as form 5.
std::string Fds_FormKeywordFault(FdsValue form, const char* keyword);
// An identifier as the printers write it (behind an ampersand when it needs one and they are on).
std::string Fds_IdentFault(const char* text, bool ampNames);
// A string's body as written between its quotes, escapes and all: longer than the reader keeps.
std::string Fds_StringBodyFault(size_t written);
// The shortest body of a string in an escape style, for one whose usual escapes make it longer
// than the reader keeps: only what the reader would not take as it is (the quote, the escape
// character, line feeds and carriage returns, which it drops) is escaped.
void Fds_ShortestStringBody(std::string& out, const char* text, bool percentStyle);
// A string's body in percent style: each character the test picks as its decimal code, runs of
// them in one pair of percent signs, the others as they are.
void Fds_PercentBody(std::string& out, const char* text, bool (*escaped)(unsigned char));
// A real that no number text reads back to.
std::string Fds_RealFault(double value);
// A form at this depth (the top form is 1) nested deeper than the reader opens.
std::string Fds_DepthFault(int depth);
// Reports message DML_MSG_NOT_WRITABLE for the form's keyword (position -1) or one of its entities
// (a value printed on its own: form 0).
void Fds_ReportNotWritable(FdsValue form, int32_t position, const std::string& why);

// The checks both printers make, each reporting DML_MSG_NOT_WRITABLE itself.
// A form's keyword ("" for none) when the form at this depth can be opened, else null.
const char* Fds_WritableKeyword(FdsValue form, int depth);
// Why a value other than a form's body or a string's cannot be written (any value of no kind the
// text has, a real not finite, an identifier), or an empty text when it can.
std::string Fds_ValueFault(FdsValue value, bool ampNames);
// 1 after the message when the value is refused at a position of its owner, else 0.
int Fds_RefusedValue(FdsValue owner, int32_t position, FdsValue value, bool ampNames);
// A string's body in a printer's usual escapes or, when those make it longer than the reader
// keeps, the shortest body of the style: 0, or 1 after the message with nothing appended.
int Fds_WriteStringBody(std::string& out, FdsValue owner, int32_t position, const char* text, bool percentStyle,
                        void (*usual)(std::string&, const char*));
// A letter as the reader's byte classes have it: ASCII only, whatever the locale.
inline bool Fds_IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
