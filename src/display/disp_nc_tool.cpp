// The display apertures of NC tools: made per pass on the first hit of a tool, measured like any
// D-code's row, so that NC hits are stamped through the flash cache (bitmaps at small sizes).
#include <cstdlib>

#include "apertures/ap_nc_tool.h"
#include "apertures/ap_plain.h"
#include "display/disp_flash.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"

struct NcToolFlashRow {
    NcToolFlashRow* next;
    const NcToolTable* table;
    int32_t tool;
    FlashRow row;
};

FlashRow* Disp_FindNcToolRow(DrawCtx* ctx, FlashRows* rows, const Layer* layer, int32_t tool)
{
    const NcToolTable* table = layer ? layer->ncTable : nullptr;
    const NcTool* t = table && tool != 0 ? Nc_FindTool(table, tool) : nullptr;
    if (!rows || !t)
        return rows ? &rows->end : nullptr;
    for (NcToolFlashRow* r = rows->ncRows; r; r = r->next)
        if (r->table == table && r->tool == tool)
            return &r->row;
    auto* r = static_cast<NcToolFlashRow*>(std::calloc(1, sizeof(NcToolFlashRow)));
    Aperture* ap = r ? Ap_NewOfNcTool(t) : nullptr;
    if (!ap) {
        std::free(r);
        return &rows->end;
    }
    r->next = rows->ncRows;
    r->table = table;
    r->tool = tool;
    r->row.index = tool;
    r->row.state = rows->bitmaps ? kFlashUnprepared : kFlashVectors;
    r->row.aperture = ap;
    Disp_MeasureFlash(ctx, ap, &r->row);
    rows->ncRows = r;
    return &r->row;
}

void Disp_FreeNcToolRows(FlashRows* rows)
{
    NcToolFlashRow* r = rows->ncRows;
    while (r) {
        NcToolFlashRow* next = r->next;
        Ap_Delete(r->row.aperture); // releases the bitmap the row borrowed
        std::free(r);
        r = next;
    }
    rows->ncRows = nullptr;
}
