// DXF round trip: any bytes read as a drawing are converted into a new design (every layer onto
// the first design layer), and the design is written out as DXF. D-code 0, whose block is always
// written, gets an aperture shape chosen by a hash of the input (type, sizes, rotation), so that
// every class's block shape is written. The file must open with a SECTION, end with EOF, and
// read back through our own reader without a failure. An NC layer with a drill path and a mill
// path whose points (lines and arcs about any centre) come from the input's first bytes is written
// too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "fuzz_workspace.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

int answerBox(UiWindow*, const char*, const char*, uint32_t) { return kIdOk; }

// An aperture of one of the first 30 types at D-code 0, its type, sizes and rotation taken from a
// hash of the whole input (a comment line in a drawing chooses another shape).
void chooseAperture(Workspace* w, const uint8_t* data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    Aperture* ap = Ap_NewOfType(static_cast<int>(h % 30));
    if (!ap)
        return;
    // One rebuild with the three parameters, as the program's makers do: a thermal's or moire's
    // geometry for each setter was a third of the run.
    ApBase_HoldRebuild(ap);
    Ap_SetSizeX(ap, 1000 + static_cast<int32_t>((h >> 8) & 0xff) * 20000);
    Ap_SetSizeY(ap, 1000 + static_cast<int32_t>((h >> 16) & 0xff) * 20000);
    Ap_SetRotation(ap, static_cast<double>((h >> 24) & 0xffff) / 100.0);
    ApBase_ReleaseRebuild(ap);
    if (Dcode_PutAt(Dcode_TableOf(w), 0, &ap) != 1)
        Ap_Delete(ap);
}

int32_t word(const uint8_t* data, size_t size, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | (at + i < size ? data[at + i] : 0);
    return static_cast<int32_t>(v) % 100000000;
}

// The NC layer's elements and its tool table, the layer's own for the time of one input.
struct NcLayer {
    Layer* layer;
    NcToolTable* table = NcTool_NewTable();
    NcLayer(Workspace* w, const uint8_t* data, size_t size) : layer(Layer_GetOrCreate(w->layers, 1))
    {
        Layer_SetType(layer, kLayerTypeNc);
        layer->ncTable = table;
        NcTool* drill = table ? NcTool_AddToolNextNumber(table) : nullptr;
        NcTool* mill = table ? NcTool_AddToolNextNumber(table) : nullptr;
        if (!drill || !mill)
            return;
        drill->size = word(data, size, 0) % 5000000;
        mill->size = word(data, size, 4) % 5000000;
        NcElement* hits = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, drill->number, 0));
        NcElement* route = Nc_AppendElement(layer, Nc_NewElement(kNcMillPath, mill->number, 0));
        for (size_t at = 8; hits && route && at + 16 <= size && at < 8 + 16 * 8; at += 16) {
            const int32_t x = word(data, size, at), y = word(data, size, at + 4);
            Nc_AddPoint(hits, kNcHit, x, y);
            if (data[at] & 1)
                Nc_AddArcPoint(route, x, y, word(data, size, at + 8), word(data, size, at + 12), data[at] & 2);
            else
                Nc_AddPoint(route, data[at] & 4 ? kNcExtract : kNcPoint, x, y);
        }
    }
    ~NcLayer()
    {
        for (NcElement* e = Nc_FirstElement(layer->ncElements); e;) {
            NcElement* next = e->next;
            Nc_FreeElement(e);
            e = next;
        }
        if (layer->ncElements)
            layer->ncElements->head = layer->ncElements->tail = nullptr, layer->ncElements->count = 0;
        layer->ncTable = nullptr;
        NcTool_FreeTable(&table);
    }
    NcLayer(const NcLayer&) = delete;
    NcLayer& operator=(const NcLayer&) = delete;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    // Process-wide: the run's set-up, once, after the workspace's, as at the program's start-up.
    static const bool registered = [] {
        Ui_SetMessageBoxBackend(answerBox);
        Trx_RegisterApertureWriters();
        return true;
    }();
    (void)registered;
    chooseAperture(w, data, size);
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    DxfWarnings warnings;
    auto r = Dxf_ReadStream(w, f, "input.dxf", &warnings);
    std::fclose(f);
    if (r) {
        r->importUnit = 1;
        Dxf_ConvertOntoLayer(r.get(), Layer_GetOrCreate(w->layers, 0));
    }
    {
        // The drill layer goes before the workspace's reset, which frees the layer it fills.
        const NcLayer nc(w, data, size);
        DxfWriter d;
        d.workspace = w;
        d.unit = 1;
        d.precision = 1000;
        d.layers.push_back(0);
        d.layers.push_back(1);
        if (!DxfOut_WriteFile(&d))
            std::abort();
        if (d.out.compare(0, 12, "  0\nSECTION\n") != 0 || d.out.size() < 8 || d.out.compare(d.out.size() - 8, 8, "  0\nEOF\n") != 0)
            std::abort();
        FILE* back = fmemopen(d.out.data(), d.out.size(), "rb");
        if (!back)
            return 0;
        auto again = Dxf_ReadStream(nullptr, back, "output.dxf", &warnings);
        std::fclose(back);
        if (!again)
            std::abort();
        Fuzz_NoteResult(d.out);
    }
    Fuzz_DoneWorkspace(w);
    return 0;
}
