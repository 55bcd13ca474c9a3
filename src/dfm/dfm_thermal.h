#pragma once
// The tie analysis of thermal apertures and the thermal templates of the starved-thermal check.
//
// A thermal flash on a negative plane draws its clearance pieces around the flash centre; the
// gaps between them are the ties that join the pad to the plane. A ring thermal has 2 (opposite),
// 3 (a T) or 4 (a cross) ties; its template holds one check region per tie.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;

struct ThermalTies {
    GeomPoint centre{0, 0}; // of the ring, relative to the flash point (a macro thermal's offset)
    GeomPoint start{0, 0};  // where the first tie leaves the pad, relative to the centre
    int32_t width = 0;      // the tie width
    int32_t length = 0;     // from the start point to the outer edge of the aperture
    double direction = 0;   // of the first tie, degrees
    double step = 0;        // degrees from one tie to the next
    int32_t count = 0;
};

// 1 when the aperture is a ring thermal with 2, 3 or 4 ties (*out filled), else 0. The ring is
// looked for about the flash point, then about the centre of the shape's bounds.
int Thermal_AnalyzeTies(const Aperture* ap, ThermalTies* out);
// The template of the aperture at the D-code index with one check region per tie at the
// clearance percent; -1 without an analysis database or for an aperture that is no ring thermal.
int32_t Thermal_NewTemplate(const Aperture* ap, int32_t index, int32_t percent);
// Fills the apertures' template services (start-up).
void Thermal_RegisterTemplates();
