#pragma once
// KiCad's copper of one board layer for the checks on real copper: every pad, track, via and zone
// fill as KiCad's own Python module shapes them (tools/kicad-copper.py), as outlines and holes
// in our units (KiCad's nanometres halved), not united.
#include <string>
#include <vector>

#include "model/geom_types.h"

struct KicadPoly {
    std::vector<GeomPoint> points; // design units, not closed
    bool hole = false;             // a hole of the outline before it
};

// The layer's copper of the board file; empty with *skip saying why (KiCad's demo boards or its
// module not installed, the board not readable).
std::vector<KicadPoly> Kicad_ReadCopper(const std::string& board, const char* layer, std::string* skip);
// Twice the signed area by the points: negative for a clockwise outline.
double Kicad_TwiceArea(const std::vector<GeomPoint>& points);
