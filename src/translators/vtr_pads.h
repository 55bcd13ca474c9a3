#pragma once
// Voltrace ASCII pad shapes: the fields after a pad line's layer field.
//
// Glossary. Coordinate field: " <value x 3> " (38,100 file units a mil), the value first clamped
// to plus or minus 700,000,000. Integer and long fields: " <n> ". Pad sizes are limited to
// 6,350,000 (500 mil) where stated; a limited size sets the pad-size flag of the export's output,
// which the export reports at its end. A failed write reports catalogue message 215/1 and answers
// 1; a null output or file is a failed write.
#include <cstdint>
#include <cstdio>

struct SList;
struct VtrPadArgs;

// One export's pad output, which the export makes for its run and passes to every pad.
struct VtrPadOut {
    FILE* f = nullptr;
    int padSizeLimited = 0; // the pad-size flag: a pad of the run was cut to the limit
};

int32_t Vtr_LimitPad(VtrPadOut* out, int32_t size); // sets the output's pad-size flag when it limits

int Vtr_WriteRoundPadLimited(VtrPadOut* out, int32_t size); // size (limited), "R"
int Vtr_WriteRoundPad(VtrPadOut* out, int32_t size);        // size as it is, "R"
// Both sizes limited: equal sizes give size, "S"; otherwise a finger pad "RF".
int Vtr_WriteRectPad(VtrPadOut* out, int32_t x, int32_t y);
int Vtr_WriteOblongPad(VtrPadOut* out, int32_t x, int32_t y); // both limited, finger pad "OF"
// The smaller size, the letters, the rotation (90 when x is the smaller, else 0), the larger size
// and 0.
int Vtr_WriteFingerPad(VtrPadOut* out, int32_t x, int32_t y, const char* letters);
// Outer size (limited), "A", inner size (scaled as the outer one when that was limited).
int Vtr_WriteAnnularPad(VtrPadOut* out, int32_t outer, int32_t inner);
int Vtr_WriteOtherPad(VtrPadOut* out, int32_t size); // size (limited), "O"
// A pad the format has no shape for: a square of size 0, "S", with the items added to the decal
// as copper pieces of the pin (the Voltrace export's decal writer, voltrace/vtr_export_parts.cpp).
int Vtr_WriteOutlinePad(VtrPadOut* out, const SList* items, const VtrPadArgs* args);
