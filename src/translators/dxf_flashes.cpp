#include "translators/dxf_flashes.h"

#include "translators/trx_out.h"

int Dxf_WriteItems(DxfWriter*, const SList*) { return Trx_StandIn("Dxf_WriteItems"); }
int Dxf_WriteRoundFlash(DxfWriter*, int32_t) { return Trx_StandIn("Dxf_WriteRoundFlash"); }
int Dxf_WriteRectFlash(DxfWriter*, int32_t, int32_t, double) { return Trx_StandIn("Dxf_WriteRectFlash"); }
int Dxf_WriteOblongFlash(DxfWriter*, int32_t, int32_t, double) { return Trx_StandIn("Dxf_WriteOblongFlash"); }
int Dxf_WriteDonutFlash(DxfWriter*, int32_t, int32_t) { return Trx_StandIn("Dxf_WriteDonutFlash"); }
int Dxf_WriteTargetFlash(DxfWriter*, int32_t, int32_t, int32_t, int32_t, double)
{
    return Trx_StandIn("Dxf_WriteTargetFlash");
}
int Dxf_WriteSolid(DxfWriter*, const GeomPoint*) { return Trx_StandIn("Dxf_WriteSolid"); }
