#pragma once
// A mill path appended to an NC layer of a test's design: a plunge at the first point, an extract
// at the last and plain points between.
#include <cstdint>
#include <initializer_list>

#include "model/geom_types.h"
#include "ncdata/nc_data.h"

inline NcElement* Test_AppendMillPath(Layer* ncLayer, std::initializer_list<GeomPoint> points)
{
    NcElement* e = Nc_AppendElement(ncLayer, Nc_NewElement(kNcMillPath, 1, 0));
    int i = 0;
    for (const GeomPoint& p : points) {
        const uint8_t kind = i == 0 ? kNcPlunge : i + 1 == static_cast<int>(points.size()) ? kNcExtract : kNcPoint;
        Nc_AddPoint(e, kind, p.x, p.y);
        ++i;
    }
    return e;
}
