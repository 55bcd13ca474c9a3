#pragma once
// The conversions every stage shares (Corrin values, points and boxes into Trazel's, geometries
// into vertex lists, the round apertures, a Corrin layer's Trazel layer) and the two stages that
// make the layers and the board border.
#include <cstdint>

#include "model/geom_types.h"
#include "tessel/addr_query.h"

struct CvtState;
struct Layer;
struct SList;

// Value x 5, held to the range: beyond +-143,000,000 the range's edge, +-715,000,000.
int32_t Cvt_ToTrazel(int32_t v);
// The unit offset first when it is on, then each coordinate.
GeomPoint Cvt_PointToTrazel(const CvtState& c, int32_t x, int32_t y);
Box Cvt_BoxToTrazel(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The round aperture of the size from the aperture table (0 or less: 12,700); -1 when none.
int32_t Cvt_RoundAperture(CvtState& c, int32_t size);
// Through the layer map; null for a layer it does not name.
Layer* Cvt_LayerOfCorrinLayer(CvtState& c, const ObjectRef& layer);
// A circle, outline or rectangle in Trazel units (arcs split by the arc step); null for any other
// geometry or one without points.
SList* Cvt_GeometryToVertices(CvtState& c, const ObjectRef& geometry);

// The stages: 0, 1 after the general failure, 2 after the out-of-memory message.
int Cvt_MapLayers(CvtState& c);
int Cvt_MakeBorder(CvtState& c);
