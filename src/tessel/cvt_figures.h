#pragma once
// Figures of the Corrin design as Trazel items: a filled figure as a polygon with its cutouts as
// voids, a path figure as lines and arcs drawn with the round aperture of its width; and the
// stage that adds the design's annotation figures.
#include "tessel/addr_query.h"

struct CvtState;
struct Layer;
struct Net;
struct SList;

// 0, 1 after the general failure (a geometry without points), 2 after the out-of-memory message.
// With link set the items go onto their layer's list as well, naming the owner there: the net
// whose item list they are added to (null for items of no net).
int Cvt_AddFigure(CvtState& c, const ObjectRef& figure, SList* items, Layer* layer, int link,
                  Net* owner = nullptr);
int Cvt_GetAnnotations(CvtState& c);
