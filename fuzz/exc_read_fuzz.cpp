// Excellon drill and rout files come from many CAD tools: any bytes must read into a fresh
// design's NC layer without harm, with the format detection and every canned cycle, pattern and
// arc the body can ask for. The first byte chooses a drill (even) or a mill (odd) import.
#include <cstdint>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"
#include "nc/files/exc_read.h"
#include "platform/gdi/gdi_dc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = false;
    if (!registered) {
        std::atexit(Gdi_Shutdown); // a question of the format detection loads the fonts
        Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
        NcData_AddModelServices();
        NcData_RegisterServices();
        registered = true;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Layer* layer = Layer_GetOrCreate(w->layers, 0);
    layer->type = 21;
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    NcToolTable* table = NcTool_CreateTable(w, NcTool_GetTableList(w), 1, kNcTypeEither, "Fuzz");
    layer->ncTable = table;
    const int kind = size > 0 && (data[0] & 1) ? kNcTypeMill : kNcTypeDrill;
    NcTextSource source(reinterpret_cast<const char*>(data), size);
    int32_t code = kExcFormat2;
    NcImportReport report;
    Exc_ImportSource(w, layer, kind, table, layer->ncElements, 1, source, &code, &report);
    // Every element names a tool of the table or none, and the table stays within its size.
    if (table->toolCount > kNcMaxToolNumber)
        std::abort();
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e->tool != 0 && !NcTool_FindTool(table, e->tool))
            std::abort();
    Ws_Destroy(w);
    return 0;
}
