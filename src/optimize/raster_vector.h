#pragma once
// Raster Poly To Vector Poly: picked filled areas (raster polygons whose fill is drawn lines, or
// any object with an area) become vector polygons drawn with a round aperture the user chooses.
// The object's area is taken into the polygon engine, shrunk by half the aperture's size and
// turned back into outlines with voids; each outline becomes a polygon whose border and solid
// fill are drawn with that aperture, so that drawn it covers the area the old object covered. The
// old object goes; the new polygons stay on its layer and in its net.
//
// Command 664 picks (single, multiple and window picking as the other pick commands); Back asks
// for the aperture and runs raster2vect_dcode@ (10611) with its D-code number, or
// raster2vect_cancel@ (10612), which a macro replays.
#include <cstdint>

struct DrawAttr;
struct Item;
struct Net;
struct SList;
struct Workspace;

// The area of the item drawn with the aperture (index; -1 keeps none), shrunk by half the
// aperture's X size, as a new list of polygon items with their voids (not in the design, no undo
// records); null when nothing is left or the shape cannot be made. *attr gets the drawing
// attribute of the new polygons: the item's layer and fill byte, the aperture, width -1 (0
// without an aperture).
SList* R2V_ConvertItem(Workspace* w, const Item* item, int32_t aperture, DrawAttr* attr, int meter);
SList* R2V_ConvertItemNoMeter(Workspace* w, const Item* item, int32_t aperture, DrawAttr* attr);

// Makes the polygons of the result list (taken over; it is left empty) in the target list, owned
// by the net when one is given: each with the attribute, a solid vector fill block of the
// attribute's layer and aperture, and its fill and border lines; with undo records. The number of
// polygons made.
int R2V_MakePolygons(Workspace* w, const DrawAttr* attr, SList* result, SList* target, Net* net);

// Operation 10611: every object of the current selection converted with the D-code (number), in
// selection order, and the selection emptied. The number of objects converted.
int R2V_ConvertSelection(Workspace* w, int32_t dcodeNumber);

// The first D-code whose aperture is round, as its number; 0 when there is none.
int32_t R2V_FirstRoundDcode(Workspace* w);

// The command 664 and the operations 10611 and 10612 (start-up).
void R2V_RegisterCommands();
