#pragma once
// The number formats of the three output machines (slot 0 the photoplotter, 1 the drill, 2 the
// mill), kept in the workspace's settings block, and the conversion of file numbers into internal
// units that every reader and writer of those formats shares.
#include <cstdint>

struct Workspace;

enum MachineSlot : int {
    kMachinePhotoplotter = 0,
    kMachineDrill = 1,
    kMachineMill = 2,
};

enum MachineZeros : int32_t {
    kZerosLeadingOmitted = 0,
    kZerosTrailingOmitted = 1,
    kZerosNoneOmitted = 2,
};

enum PlotFormatType : int32_t {
    kPlotRs274D = 0,
    kPlotRs274X = 1,
    kPlotFire9xxx = 2,
    kPlotBarcoDpf = 3,
};

// A file integer of the slot in internal units: value / 10^decimal digits, in inches (units 0) or
// millimetres (units 1), rounded half away from zero. Beyond plus or minus 715,000,000 the result
// is clamped, and *clamped (when given) tells whether it was. A workspace without
// settings or a slot outside 0-2 reads as a 2.4 inch format.
int32_t Fmt_FileToInternal(const Workspace* w, int32_t value, int slot, int* clamped = nullptr);
// The slot's internal units per file unit when that is a whole number (0 when it is not): a file
// integer v with |v * scale| <= kFmtWholeProductLimit converts to v * scale exactly, unclamped,
// as Fmt_FileToInternal gives it; larger products take Fmt_FileToInternal.
int64_t Fmt_WholeScale(const Workspace* w, int slot);
constexpr int64_t kFmtWholeProductLimit = 714000000;

// Setters of a slot, as the set-up operations and the readers that find a format in a file use
// them. Out-of-range values are refused (0 returned, nothing changes): units 0-1, zeros 0-2, mode
// 0-1, integer digits 0-9 and decimal digits 0-9.
int Fmt_SetUnits(Workspace* w, int slot, int32_t units);
int Fmt_SetZeros(Workspace* w, int slot, int32_t zeros);
int Fmt_SetMode(Workspace* w, int slot, int32_t mode);
int Fmt_SetDigits(Workspace* w, int slot, int32_t intDigits, int32_t decDigits);
int Fmt_SetType(Workspace* w, int slot, int32_t type);
// The Fire 9XXX polygon D-code texts ("=50,51/2,52"): the exterior and interior polygon D-codes an
// import reads as areas. A text longer than the settings field is refused; null reads as empty.
int Fmt_SetPolygonExterior(Workspace* w, const char* text);
int Fmt_SetPolygonInterior(Workspace* w, const char* text);
