#pragma once
// The design of the NC file reader fuzz targets: a fresh workspace per input with one NC layer
// and an empty tool table, the catalogue and the NC data's services registered once per run,
// and the check every read must pass (elements name tools of the table, the table in range).
#include <cstdint>
#include <cstdlib>

#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"

struct FuzzNcDesign {
    Workspace* w = nullptr;
    Layer* layer = nullptr;
    NcToolTable* table = nullptr;
};

inline FuzzNcDesign FuzzNc_Open()
{
    static bool registered = false;
    if (!registered) {
        std::atexit(Gdi_Shutdown); // a question of the reader loads the fonts
        Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
        NcData_AddModelServices();
        NcData_RegisterServices();
        registered = true;
    }
    FuzzNcDesign d;
    d.w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(d.w);
    d.layer = Layer_GetOrCreate(d.w->layers, 0);
    d.layer->type = 21;
    if (!d.layer->ncElements)
        d.layer->ncElements = Node_NewList();
    d.table = NcTool_CreateTable(d.w, NcTool_GetTableList(d.w), 1, kNcTypeEither, "Fuzz");
    d.layer->ncTable = d.table;
    return d;
}

inline void FuzzNc_CheckAndClose(FuzzNcDesign& d)
{
    if (d.table->toolCount > kNcMaxToolNumber)
        std::abort();
    for (NcElement* e = Nc_FirstElement(d.layer->ncElements); e; e = e->next)
        if (e->tool != 0 && !NcTool_FindTool(d.table, e->tool))
            std::abort();
    Mark_FreeList(&d.w->markers[kEditorCam]); // the design file's services free them in the program
    Ws_Destroy(d.w);
}
