#pragma once
// The database quality figures: the smallest features of the design as it is shown (the shown
// layers of the current layer list), each with where it lies. No dialog: the "analyze_data*@"
// operations run the analysis and scripts read the figures through the "min_*!" and "num_pads_*!"
// queries.
//
// Glossary
//   area     everywhere (mode 2), inside a box (0) or outside it (1); an object or pad crossing
//            the box's edge counts for both 0 and 1
//   SMT pad  with vias in the design: a flash or a single-pad pin (a via or padstack pin is not);
//            without: a pad whose aperture is rectangle-like
//   spacing  the gap between copper of two nets (of any two objects in a design without nets);
//            touching copper (gap 0) never counts
// Values are internal units (square units for the pad area). A figure's layer is a layer number
// (-1 none) and its nets are names copied at the analysis ("" none), so a query after the design
// changed never reads a freed record.
#include <cstdint>
#include <string>

#include "model/geom_types.h"

struct Workspace;

enum DbqStatId : int {
    kDbqRoundPad = 0,
    kDbqSmtArea = 1,
    kDbqSmtWidth = 2,
    kDbqSmtLength = 3,
    kDbqTrace = 4,
    kDbqLine = 5,
    kDbqPitch = 6,
    kDbqSpacing = 7,
    kDbqAnnular = 8,
    kDbqDrillToTrace = 9,
    kDbqDrill = 10,
    kDbqStatCount = 11,
};

constexpr int32_t kDbqUnset = 2147483647;       // a minimum before any value (the pad area's: INT64_MAX)
constexpr int32_t kDbqSearchDistance = 6350000; // 500 mil: the pair search before a minimum is known

struct DbqStat {
    int32_t valid = 0;
    int32_t count = 0;
    // 64 bits: a pad's area (width x length) passes 2^31 square units at 13 square mils.
    int64_t minimum = kDbqUnset;
    int32_t index = -1; // D-code table index; the NC tool number for the drill
    GeomPoint p1{};
    GeomPoint p2{};
    int32_t layer = -1;
    std::string net;
    std::string net2; // spacing only
};

enum DbqArea : int32_t {
    kDbqInsideBox = 0,
    kDbqOutsideBox = 1,
    kDbqEverywhere = 2,
};

// The figures of the last analysis and the switches, kept for the whole run.
struct DbqState {
    DbqStat stats[kDbqStatCount];
    bool doPitch = true;
    bool doSpace = true;
    bool doAnnular = true;
    bool doDrillToTrace = true;
};

DbqState* Dbq_State(Workspace* w); // null without a workspace
void Dbq_Reset(DbqState* s);       // the figures only; the switches stay
// Statistic `id` of the last analysis; the reset values for an id out of range or no workspace.
const DbqStat& Dbq_Stat(Workspace* w, int id);

// The analysis over the shown layers: copper layers (types 0, 1, 3, 14) get the object scan,
// the SMT pitch scan (pitch switch on) and the pad scan; other layers with drill data the drill
// scan. A cancelled meter ends that scan only.
void Dbq_Analyze(Workspace* w, Box area, int32_t mode);

// The scans of one layer (layer numbers; nothing for a missing layer).
void Dbq_ScanObjects(Workspace* w, int32_t layer, Box area, int32_t mode);
void Dbq_ScanPads(Workspace* w, int32_t layer, Box area, int32_t mode);
void Dbq_ScanPitch(Workspace* w, int32_t layer, Box area, int32_t mode);
void Dbq_ScanDrills(Workspace* w, int32_t layer, Box area, int32_t mode);

// Whether an extents box lies in the area (crossing the box counts for inside and outside).
bool Dbq_BoxInArea(Box box, Box area, int32_t mode);

// Registers the operations and the query built-ins (start-up).
void Dbq_Register();
