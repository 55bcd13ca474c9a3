#pragma once
// Arcs and circles cut into chords with the settings' sector angle, shared by the scaled layer
// copies, their flattened form and Sectorize.
#include "model/geom_types.h"

struct Item;
struct SList;
struct Workspace;

// The settings' sector angle in degrees; 10 when it is below 1 degree.
double Chg_SectorAngle(Workspace* w);
// The chords of the arc from start to end about the centre, counter-clockwise (a full turn when
// they are equal), both ends included, as a new vertex list.
SList* Chg_Chords(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre);
// The chord line of a circle (a full turn from and to its rightmost point) or an arc (from its
// start to the point on the circle towards its stored end); null for other objects.
SList* Chg_ChordLineOf(Workspace* w, const Item* item);
