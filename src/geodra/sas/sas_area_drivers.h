#pragma once
// The area engine's test drivers: they run the engine on a set of polygons and leave the result
// in the drivers' out scanner, writing it to the engine's debug folder (SAS_Globals::debugFolder;
// nothing is written while there is none). Nothing in the system calls them. Process-wide, like
// the engine's shared state, and not reentrant.
//
// The polygons come as a list through the headers' next links (a region's crossing list, say);
// the drivers copy what they add to a calculator, so the caller's list and its geometry stay as
// they were.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

class SAS_Area;
class SAS_Scan;
class SAS_YSlider;
struct DBD_GeomHdr;

// The drivers' default handle: on no calculator at first, so that it makes its own on first use.
GEODRA_API SAS_Area& SasDefaultArea();
GEODRA_API SAS_Scan* GetOutScanner();
// Cut lines the last MultiAlgTst added, plus 1.
GEODRA_API int SasMultiAlgLineCount();

// A new out scanner (the previous one and its geometry deleted) into which the sliders' scans are
// united by the shared processor; answers it.
GEODRA_API SAS_Scan* UniteTest(SAS_YSlider** sliders, int count);
// Empties the default handle's calculator, then deletes the out scanner with its geometry.
GEODRA_API void ClearAlgData();
// Empties the default handle's calculator; with polygons, adds each grown by offset to it
// (AddPolygon, sign and orientation 0) and builds the area tree, which it answers (the caller
// deletes it; null without polygons).
GEODRA_API struct DB_GeomGroup* AlgTreeTst(DBD_GeomHdr* polygons, int32_t offset);
// The multi-area run over a window: ClearAlgData; each polygon's band of half width offset
// (polygons with the mark bit 0x100000 as the second operand, the others as the first together
// with their copies under the centre mark), the window's two boundary lines from corner p1 to
// corner p2 as the second operand, and cut lines every offset / 2 in the direction angle
// (degrees; 90 and 180 vertical) through the window from p3; decomposition both ways and
// MultiAreas. The calculator's output scan becomes the out scanner, written as "out_algb." in the
// debug folder. A spacing below 1 unit gives one cut line; at most kMaxCutLines are made.
GEODRA_API void MultiAlgTst(DBD_GeomHdr* polygons, int32_t offset, const SYS_Point* p1, const SYS_Point* p2,
                            const SYS_Point* p3, double angle);
inline constexpr int kMaxCutLines = 100000;
