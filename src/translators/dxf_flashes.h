#pragma once
// The DXF export's aperture flashes.
//
// STAND-IN: the flashes are entities of the DXF writer (its entity sections, layers and blocks),
// which is not built yet; the writer is only named here. Until it exists every flash writes
// nothing and answers 1.
#include <cstdint>

#include "model/geom_types.h"

struct DxfWriter;
struct SList;

int Dxf_WriteItems(DxfWriter* writer, const SList* items);
int Dxf_WriteRoundFlash(DxfWriter* writer, int32_t diameter);
int Dxf_WriteRectFlash(DxfWriter* writer, int32_t x, int32_t y, double rotation);
int Dxf_WriteOblongFlash(DxfWriter* writer, int32_t x, int32_t y, double rotation);
int Dxf_WriteDonutFlash(DxfWriter* writer, int32_t outer, int32_t inner);
int Dxf_WriteTargetFlash(DxfWriter* writer, int32_t size, int32_t lineWidth, int32_t outer, int32_t inner,
                         double rotation);
int Dxf_WriteSolid(DxfWriter* writer, const GeomPoint* corners); // four corners
