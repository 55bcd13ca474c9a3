#pragma once
// The texts and numbers every AOI file and dialog shares: the number texts of the job and
// machine files, box and point texts, the tests of the set-up dialogs' edit boxes, and bounded
// copies into the records' fixed text fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/geom_types.h"

constexpr int kAoiTextSize = 80;  // 79 characters and the terminator
constexpr int kAoiPathSize = 261; // 260 characters and the terminator

// Bounded copy of text into a field of size bytes (always terminated); a null text leaves the
// field as it was. Returns the bytes copied with the terminator, 0 when nothing was copied.
size_t AoiStr_Copy(char* field, size_t size, const char* text);
template <size_t N>
size_t AoiStr_Copy(char (&field)[N], const char* text)
{
    return AoiStr_Copy(field, N, text);
}
void AoiStr_CutAtDot(char* text); // ends the text at its first '.'

// Lenient readers, as the station's own files are read: an optional sign and the leading digits
// (0 when there are none, saturated at the 32-bit limits); a real as far as it reads.
int32_t AoiText_ToInt(const char* text);
double AoiText_ToReal(const char* text);
// x before the first comma, y after it (an empty part after the comma gives y = x); a text
// without a comma gives x and y both from the text.
GeomPoint AoiText_ToPoint(const char* text);
// left, top, right, bottom: the numbers before the first three commas and after the third; a
// missing part reads 0.
Box AoiText_ToBox(const char* text);

// Strict readers for our own job file: the whole text (blanks around it allowed) must be the
// number, within 32 bits; false otherwise.
bool AoiText_ParseInt(const std::string& text, int32_t* out);
bool AoiText_ParseReal(const std::string& text, double* out);
bool AoiText_ParsePoint(const std::string& text, GeomPoint* out);
bool AoiText_ParseBox(const std::string& text, Box* out);

std::string AoiText_FromInt(int64_t value);    // "%d"
std::string AoiText_FromFloat(float value);    // "%f"
std::string AoiText_FromDouble(double value);  // "%lf"
std::string AoiText_FromPoint(int32_t x, int32_t y);
std::string AoiText_FromBox(const Box& box);   // left, top, right, bottom

// The edit-box tests: after an optional leading '+' or '-' only digits, '.' and spaces (the
// empty text passes); the non-negative tests add that the value read is at least 0.
int AoiText_IsNumber(const char* text);
int AoiText_IsReal(const char* text);
int AoiText_IsNonNegReal(const char* text);
int AoiText_IsNonNegInt(const char* text);

// The box of two corners: left the smaller x, right the larger, top the larger y, bottom the
// smaller; when the two x (or the two y) are equal both of that pair become 0.
Box AoiBox_FromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
