#pragma once
// What the database quality scans share: one layer's objects and pad positions as measured
// shapes, whether each lies in the area, and taking a new minimum.
#include <cstdint>
#include <string>
#include <vector>

#include "drc/dbq_stats.h"
#include "drc/drc_check.h"

class DrcIndex;
struct Layer;

struct DbqEntry {
    DrcShape shape;
    int32_t aperture = -1; // D-code table index of the pen or flash
    bool inArea = false;
    bool smt = false;       // pads only
    bool measurable = true; // objects placed by a component are not measured against others
};

bool Dbq_DesignHasVias(Workspace* w);
bool Dbq_DesignHasNets(Workspace* w);
bool Dbq_IsCopper(const Layer* layer);
std::string Dbq_NetName(const Net* net);

// The layer's objects by the object walk; with `widths` the trace and line figures are taken.
void Dbq_CollectObjects(Workspace* w, Layer* layer, Box area, int32_t mode, bool widths,
                        std::vector<DbqEntry>* out);
// The layer's pad positions by the pad walk, each marked SMT or not.
void Dbq_CollectPads(Workspace* w, Layer* layer, Box area, int32_t mode, bool hasVias, std::vector<DbqEntry>* out);
// The entries filed in the index by their boxes.
void Dbq_FileEntries(DrcIndex* index, const std::vector<DbqEntry>& entries);

// A value below the minimum becomes it (and the statistic valid); true then.
bool Dbq_TakeMinimum(DbqStat* s, int64_t value, int32_t index, GeomPoint p1, GeomPoint p2, int32_t layer,
                     const std::string& net);
// The meter's title of a layer: catalogue text 792/n with the layer number + 1 and its name.
std::string Dbq_MeterTitle(int message, const Layer* layer);
