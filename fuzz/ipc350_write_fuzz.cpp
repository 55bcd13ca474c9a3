// The IPC-D-350 export over any design the import makes of the bytes, its first polygons given a
// void each so that voids go out through their composites' extra layers: every record the writer
// writes is at most 80 columns, the design keeps its layers, the file passes the import's own
// check, and the import takes it back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/vertex.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "translators/ipc350/ipc350_export.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/ipc350/ipc350_records.h"
#include "translators/trx_services.h"

namespace {

// A void in the middle of the polygon's extents, half as wide and high.
void addVoid(Item* polygon)
{
    const Box& b = polygon->box;
    const int32_t qx = static_cast<int32_t>((int64_t {b.xmax} - b.xmin) / 4);
    const int32_t qy = static_cast<int32_t>((int64_t {b.ymax} - b.ymin) / 4);
    if (qx <= 0 || qy <= 0)
        return;
    SList* outline = Node_NewList();
    const int32_t x0 = b.xmin + qx, y0 = b.ymin + qy, x1 = b.xmax - qx, y1 = b.ymax - qy;
    for (GeomPoint p : {GeomPoint {x0, y0}, GeomPoint {x1, y0}, GeomPoint {x1, y1}, GeomPoint {x0, y1},
                        GeomPoint {x0, y0}})
        Vtx_Append(outline, p.x, p.y, 0);
    DrawAttr clear {polygon->layer, -1, 0, 0};
    // Four distinct corners: the outline is always taken.
    Item_AddPolygon(Item_GetPolyVoids(polygon, 1), outline, &clear, -1, kPolyPlain);
}

void addVoids(Workspace* w)
{
    int left = 6;
    auto list = [&](SList* items) {
        for (Item* i = Item_First(items); i && left > 0; i = i->next)
            if (Item_GetKind(i) == kItemPolygon && Item_IsPlainPolygon(i)) {
                addVoid(i);
                --left;
            }
    };
    list(Dsn_Items(w));
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        list(Net_GetObjects(n));
}

int layerCount(Workspace* w)
{
    int n = 0;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run, once.
    static const bool quiet = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        return true;
    }();
    (void)quiet;
    char path[4096];
    if (!Fuzz_WriteInput("ipc350_write", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Ipc350_OpImport(w, path)) {
        w->settings->ipcCr = 1;
        addVoids(w);
        const int layers = layerCount(w);
        const std::string out = std::string(path) + ".out";
        if (!Ipc350_OpExport(w, out.c_str()) || layerCount(w) != layers)
            std::abort();
        FILE* f = std::fopen(out.c_str(), "rb");
        char line[256];
        while (f && std::fgets(line, sizeof line, f))
            if (std::strlen(line) > kIpc350RecordSize + 1)
                std::abort();
        int flag = 0;
        int32_t bad = 0;
        if (!f)
            std::abort();
        std::rewind(f);
        if (!Ipc350_ScanFile(f, &flag, -1, &bad))
            std::abort();
        std::fclose(f);
        if (!Ipc350_OpImport(w, out.c_str()))
            std::abort();
        ::unlink(out.c_str());
        ::unlink((std::string(path) + ".txt").c_str());
    }
    ::unlink(path);
    ::unlink((std::string(path) + ".txt").c_str());
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
