#pragma once
// The display unit and precision of the workspace's settings block: what the user sees and types
// lengths in. Every length is stored in internal units (2 nm); conversion and formatting in a
// unit belong to the units module of the design model.
//
// Unit: 0 mils (12,700 internal units each), 1 millimetres (500,000), 2 inches (12,700,000),
// 3 internal units. Precision: steps per unit that values are shown with, a power of ten (the
// Unit dialog offers 1 to 10,000).
#include <cstdint>

struct Workspace;

constexpr int32_t kUnitMil = 0;
constexpr int32_t kUnitMm = 1;
constexpr int32_t kUnitInch = 2;
constexpr int32_t kUnitInternal = 3;

constexpr int32_t kOpSetUnit = 10003;       // "setunit@"
constexpr int32_t kOpSetResolution = 10004; // "setresolution@"
constexpr int32_t kOpUpdateDcodeBar = 10061;
constexpr int32_t kOpUpdateButtonBars = 10482;

// Operation 10003: stores the unit, marks the current editor's data modified, refills the tool
// bar's grid chooser, and in the custom aperture editor refreshes the tool bar's width field.
void Units_SetEditorUnit(Workspace* w, int32_t unit);
// Operation 10004: stores the precision with the same follow-ups.
void Units_SetDecimals(Workspace* w, int32_t precision);
// 100 for millimetres, 10 for mils.
int32_t Units_DefaultPrecision(int isMetric);

// Registers the two operations with the dispatcher (done by the registry itself at its start).
void Cmd_UnitsRegisterOperations();
