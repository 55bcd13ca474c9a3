#pragma once
// The Zarnoc ASCII import's plane clearances, made once the board has been read.
struct ZascImport;

void Zasc_PlaneSwell(ZascImport* z);
// A plane polygon of the design's extents for every plane layer that names its net and has no
// plane polygon of that net yet, with the other owners' polygons on the layer as its voids.
void Zasc_PlanePolygons(ZascImport* z);
