#pragma once
// The shape texts of the contour and block description language (the Fire 9XX0 output, read back
// by the Barco DPF reader): the definition text of an aperture's symbol.
//
// Glossary. Lengths are written in the contour output's unit (mil or millimetre) with the decimals
// of its precision, trailing zeros and a bare decimal point removed. Rotation option: ",R=<whole
// degrees> " when the rotation is more than 0.001 degree from 0. Points "x,y" are written in full
// after a start and modal afterwards (a coordinate that did not change is left out, the comma
// stays). M moves, D draws, F flashes; a line longer than 60 characters is ended after a
// statement.
#include <cstdint>

struct ContourBlock;
struct SList;

// The unit (0 mil, 1 millimetre) and precision (1, 10, ... 10,000: decimals) of the lengths, as
// the contour output that writes the texts chooses them.
struct ContourFormat {
    int unit = 0;
    int precision = 1000;
};

ContourBlock* Contour_Round(const ContourFormat& f, int32_t diameter);                                // C,d
ContourBlock* Contour_Square(const ContourFormat& f, int32_t side, double rotation);                   // S,s
ContourBlock* Contour_Rect(const ContourFormat& f, int32_t width, int32_t height, double rotation);   // R,w,h
ContourBlock* Contour_Oblong(const ContourFormat& f, int32_t width, int32_t height, double rotation); // BO,w,h,R=min/2
ContourBlock* Contour_Donut(const ContourFormat& f, int32_t outer, int32_t inner);                    // D,o,i
ContourBlock* Contour_Octagon(const ContourFormat& f, int32_t size, double rotation);                 // O,s
// A custom aperture's items as "block,(" ... ")": round-ended lines, circles and arcs with round
// symbols 7, square-ended segments and polygons as contours (symbol 3), rectangles flashed.
ContourBlock* Cont_ItemsToBlock(const ContourFormat& f, const SList* items);

// The same in mil with precision 1,000: the forms the aperture writers' table calls, which passes
// no format.
ContourBlock* Contour_Round(int32_t diameter);
ContourBlock* Contour_Square(int32_t side, double rotation);
ContourBlock* Contour_Rect(int32_t width, int32_t height, double rotation);
ContourBlock* Contour_Oblong(int32_t width, int32_t height, double rotation);
ContourBlock* Contour_Donut(int32_t outer, int32_t inner);
ContourBlock* Contour_Octagon(int32_t size, double rotation);
ContourBlock* Cont_ItemsToBlock(const SList* items);

// The block's text (empty for null) and its release.
const char* Contour_Text(const ContourBlock* block);
void Contour_Free(ContourBlock* block);
