// SM1000 and SM3000 word-address files come from outside: any bytes must read into a fresh
// design's NC layer without harm, with comments, tool blocks, rows, DIP fits and pattern copies.
// The first byte chooses a drill (even) or a mill (odd) import.
#include <cstdint>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"
#include "nc/files/sm_read.h"
#include "platform/gdi/gdi_dc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = false;
    if (!registered) {
        std::atexit(Gdi_Shutdown); // the DIP and row questions load the fonts
        Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
        NcData_AddModelServices();
        NcData_RegisterServices();
        registered = true;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    layer->type = 21;
    NcToolTable* table = NcTool_CreateTable(w, NcTool_GetTableList(w), 1, kNcTypeEither, "Fuzz");
    layer->ncTable = table;
    const int kind = size > 0 && (data[0] & 1) ? kNcTypeMill : kNcTypeDrill;
    NcTextSource source(reinterpret_cast<const char*>(data), size);
    NcImportReport report;
    Sm_ImportSource(w, layer, kind, table, layer->ncElements, 1, source, &report);
    if (table->toolCount > kNcMaxToolNumber)
        std::abort();
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e->tool != 0 && !NcTool_FindTool(table, e->tool))
            std::abort();
    Ws_Destroy(w);
    return 0;
}
