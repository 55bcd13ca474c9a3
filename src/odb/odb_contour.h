#pragma once
// Surface contours and the polygon engine: a contour becomes an engine polygon (island) or
// line (hole), an engine geometry becomes contours, and a user symbol's outline becomes
// features (symbol 0, positive, D-code 0).
#include "odb/odb_features.h"
#include "odb/odb_files.h"
#include "platform/kyvexpe/kyvexpe.h"

// A new engine geometry of the contour in design units, through the transform when one is
// given (a mirroring transform turns the arcs the other way); null when it cannot be made. An
// arc's radius is the centre's distance to its end plus a half, truncated; an arc back to its
// own start is a full circle.
PEGeom Odb_PolygonToGeom(const OdbPolygon& polygon, OdbUnits units, const OdbTransform* t);
// The surface as an engine list of polygons: every island with the holes after it as voids (a
// hole before every island is dropped). Null when nothing could be made.
PEGeom Odb_SurfaceToGeom(const OdbFeature& surface, OdbUnits units, const OdbTransform* t);
// The contour of a circle (one arc back to its rightmost point, not clockwise), of a line's or
// polygon's outline, or of a rectangle, in inches at four decimals; false for other geometry.
bool Odb_PolygonFromGeom(PEGeom g, bool hole, OdbPolygon* out);
// The features of a user symbol's outline geometry, appended to the file.
void Odb_ExportGeom(OdbFeaturesFile& file, PEGeom g);
