#pragma once
// The analysis module's side of the apertures' geometry boundary: the areas of items, their
// sizing and turning, the shapes of the analysis caches, and areas taken back as polygon items,
// entered in the apertures' services table (apertures/ap_fab.h and apertures/ap_fab_geom.h give
// the contracts).
//
// The geometry that crosses the boundary is the polygon engine's: every caller above the
// apertures reads it with the engine (bounds, point tests, segment scans) and cuts it further,
// and the engine keeps arcs, circles and voids exact in design units, where the database's copy
// would come back as chords in its own units.

// Fills the apertures' geometry entries; called by Ana_RegisterModule, and by the tests of the
// modules whose shapes are built from items.
void Ana_RegisterApertureGeometry();
