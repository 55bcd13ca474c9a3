#pragma once
// The records of the native netlists, read from text (lexer: lines with their numbers; records:
// typed statements in file units) with a canonical dump and a writer; the builders match them
// against the design.
//
// Refdes/pin file: the lines after the line holding "% COMPONENTS" up to a line that begins with
// '%' are component lines (a device name, then reference designators separated by commas or
// blanks); the lines after the line holding "% SIGNALS" up to a line that begins with '%' are
// signal lines (a net name, then pins "refdes-pin" separated by commas or blanks; words that begin
// with '(' are coordinate notes and are passed over). Coordinate file: after "% COORDINATES",
// lines of a net name and points "[T|B](x:y)" separated by commas, up to a line that begins with
// '%'. In every section a line that ends with a comma continues on the next line; a file that
// ends there ends inside a record.
#include <string>
#include <vector>

struct NlLine {
    int number;
    std::string text;
};

// The lines of a text, without their line ends (LF, CR or CR LF; NUL bytes read as blanks);
// numbered from 1.
std::vector<NlLine> NlLex_Lines(const char* data, size_t size);
bool NlLex_ReadFile(const char* path, std::string* out);
// The first word after leading blanks and the rest after it.
std::string NlLex_FirstWord(const std::string& text, size_t* rest);
bool NlLex_EndsWithComma(const std::string& text);
std::vector<std::string> NlLex_SplitWords(const std::string& text, const char* separators);

constexpr size_t kNlNameLimit = 78; // characters of a net name taken from a line

struct NlPinRef {
    std::string refdes;
    std::string pin;
};

struct NlComponentRec {
    int line;
    std::string device; // empty when the line has no word
    std::vector<std::string> refdes;
};

struct NlSignalRec {
    int line;
    std::string name;
    std::vector<NlPinRef> pins;
};

struct NlPinFile {
    bool hasComponents = false;
    bool hasSignals = false;
    bool endedInside = false;
    std::vector<NlComponentRec> components;
    std::vector<NlSignalRec> signals;
};

struct NlPointRec {
    int side; // 0 both, 1 top, 2 bottom
    bool valid; // the point held "x:y" numbers
    double x;   // workspace unit
    double y;
    std::string text;
};

struct NlCoordRec {
    int line;
    std::string name;
    std::vector<NlPointRec> points;
};

struct NlCoordFile {
    bool hasSection = false;
    bool endedInside = false;
    std::vector<NlCoordRec> nets;
};

NlPinFile NlRec_ParsePins(const std::vector<NlLine>& lines);
NlCoordFile NlRec_ParseCoords(const std::vector<NlLine>& lines);
std::string NlRec_DumpPins(const NlPinFile& file);
std::string NlRec_DumpCoords(const NlCoordFile& file);
std::string NlRec_WritePins(const NlPinFile& file);
std::string NlRec_WriteCoords(const NlCoordFile& file);
