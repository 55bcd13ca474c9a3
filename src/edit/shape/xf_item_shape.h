#pragma once
// Shape operations on single items about the origin (custom-aperture and import geometry), the
// vertex counts of a polygon, generated custom aperture names, the design-rule error markers and
// the default display resolution of a unit.
#include <cstdint>

struct CapDef;
struct Item;
struct Workspace;

// Each changes the item in place about (0, 0) and stores its extents. Rotate: LINE and POLYGON
// vertices (voids too), RECT corners (stored as the rectangle they span), CIRC centre, ARC
// centre, start and end; quarter turns are exact. Scale: every coordinate and the radius times
// the factor, rounded half away from zero and held inside the coordinate range (kGeomLimit).
// Mirror Y (type 1) negates y, mirror X (type 2) negates x: an arc's start and end are exchanged
// so that it keeps running counter-clockwise; a polygon's outline and voids are reversed when the
// mirror turned their orientation. Texts are left as they are. Null items change nothing.
void Xf_RotateItem(Item* item, double angle);
void Xf_ScaleItem(Item* item, double factor);
void Xf_MirrorItemY(Item* item);
void Xf_MirrorItemX(Item* item);

// Vertices of the outline and every void, the number of vertex lists (1 + voids) and the largest
// list's count; zeros for anything but a polygon. Outputs may be null.
void Xf_PolygonCounts(const Item* polygon, int32_t* total, int32_t* rings, int32_t* largest);

// Adds a custom aperture definition to the design's own list under a generated name: two
// characters of the aperture type's name, "X" and "Y" with the sizes as whole numbers of the
// current user unit, "A" and the rounded angle; a taken name tries the digits 0 to 9 as a last
// character, then "OVF0", "OVF1", ... up to 10,000 tries (after which the last name is used).
// Null without a design.
CapDef* Edit_AddNamedCap(Workspace* w, int apertureType, int32_t xSize, int32_t ySize, double angle);

// Draws the design-rule violations in the drawing mode (the current check type's, or every one
// for type 0), stopping when the display reports an interruption, then the current violation
// highlighted. CAM editor only; 0 when nothing was drawn because another editor is current.
int Edit_DrawErrorMarkers(Workspace* w, int drawMode);
// Draws one violation (index into the list) in the mode: 0 normal, 4 current, 6 erase, 15 current
// back to normal. CAM editor only; 0 when nothing was drawn.
int Edit_DrawViolation(Workspace* w, int32_t index, int drawMode);

// The display resolution a unit gets by default: 10 for unit 0 (mils), 100 for any other (mm).
int Edit_DefaultResolution(int unit);
