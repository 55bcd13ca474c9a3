#pragma once
// The syntax of a Vorlax 4.0 text: forms, words, strings, numbers, points and real numbers,
// gathered as text. A form opens on a new line at its indentation ("(" and the keyword) or inline
// after a blank; its values follow, each after a blank; points are inline (PT x y).
//
// Coordinates and sizes taken from the design are converted to the file unit of 10 nm by
// Vlx_Units before they are handed to a point or number here.
#include <cstdint>
#include <string>

int32_t Vlx_Units(int32_t v);

// The mantissa and exponent of a real number: at most six significant digits above 1,000,000,
// the fraction kept while the value stays below 100,000.
void Vlx_RealParts(double x, long long* mantissa, int* exponent);

class VlxForms {
public:
    explicit VlxForms(std::string* text) : text_(text) {}
    VlxForms& Open(const char* keyword, int indent);
    VlxForms& OpenInline(const char* keyword);
    VlxForms& Close(int count = 1);
    VlxForms& Word(const std::string& word);
    VlxForms& String(const std::string& text); // in double quotes, each quote and backslash escaped
    VlxForms& Number(long long n);
    VlxForms& Point(int32_t x, int32_t y);
    VlxForms& PointLine(int32_t x, int32_t y, int indent);
    VlxForms& Real(double x);
    // (KEYWORD value) inline, and (NAME "name").
    VlxForms& InlineWord(const char* keyword, const std::string& word);
    VlxForms& InlineNumber(const char* keyword, long long n);
    VlxForms& Name(const std::string& name);
    // (KEYWORD value) on its own line.
    VlxForms& LineWord(const char* keyword, const std::string& word, int indent);
    VlxForms& LineNumber(const char* keyword, long long n, int indent);
    VlxForms& LineString(const char* keyword, const std::string& text, int indent);
    VlxForms& LinePoint(const char* keyword, int32_t x, int32_t y, int indent);
    int Depth() const { return depth_; }
    std::string& Text() { return *text_; }

private:
    std::string* text_;
    int depth_ = 0;
};

// "<prefix><n>", the names of the file's objects.
std::string Vlx_Name(const char* prefix, long long n);
