// Fuzz target of the Fire 9XXX step-file export: a panel of step images made from the input's head
// (count, turns and places, the layer's and the format's switches) over a board read from the rest
// of the input as a Fire 9XXX file, exported from the panel with the plotter's own repeat: the
// step files and the panel's file (or every image written out, for turns the step files cannot
// take), with a vent of the input's kind on the layer chained before the layer's data. Whatever the
// export wrote is imported again with its step files. Neither ever crashes,
// hangs, overflows or leaks.
#include <dirent.h>

#include <cstdlib>
#include <string>

#include "core/ws_settings.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_write_services.h"
#include "gerber_common.h"
#include "fuzz_temp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr int32_t kTenthInch = 1270000;
constexpr double kTurns[] = {0.0, 90.0, 180.0, 270.0, -90.0, 450.0, 45.0, 90.0005};

struct Head {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

SList* boxOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SList* v = Node_NewList();
    for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x1, y0}, GeomPoint{x1, y1}, GeomPoint{x0, y1}, GeomPoint{x0, y0}})
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

// A vent on the layer as the switches make it: solid or patterned, clear or not, with a void, a
// fill draw and a dot, at a box of the input.
void addVent(PanelContext* panel, Layer* layer, uint8_t switches, Head* head)
{
    if (!(switches & 1))
        return;
    VentPattern* v = Pnl_AddVentPattern(panel);
    if (!v)
        return;
    Vent_AddLayer(v, layer);
    v->polarity = (switches >> 2) & 1;
    const int32_t x0 = int8_t(head->next()) * kTenthInch, y0 = int8_t(head->next()) * kTenthInch;
    const int32_t x1 = x0 + (1 + head->next()) * kTenthInch, y1 = y0 + (1 + head->next()) * kTenthInch;
    const DrawAttr attr{layer, -1, kFillFilled, 1};
    Item* poly = Item_AddPolygon(Pnl_VentItems(panel, v), boxOutline(x0, y0, x1, y1), &attr, 0,
                                 (switches >> 1) & 1 ? kPolyFilled : kPolyPlain);
    if (!poly)
        return;
    if ((switches >> 3) & 1)
        Item_AddPolygon(poly->poly.voids, boxOutline(x0 + 1, y0 + 1, x1 - 1, y1 - 1), &attr, -1, kPolyPlain);
    if ((switches >> 4) & 1) {
        SList* path = Node_NewList();
        Vtx_Append(path, x0, y0, 0);
        Vtx_Append(path, x1, y1, 0);
        Item_AddLine(poly->poly.fills, path, &attr);
        Node_AddBare(poly->poly.nodes, x0, y1, layer, 0);
    }
    if ((switches >> 5) & 1) {
        SList* path = Node_NewList();
        Vtx_Append(path, x1, y0, 0);
        Vtx_Append(path, x0, y1, 0);
        Item_AddLine(Vent_OutlineItems(v), path, &attr);
    }
}

// Every file of the folder is removed, so each input starts with none.
void emptyFolder(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.')
            ::unlink((folder + "/" + e->d_name).c_str());
    ::closedir(dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        PnlData_AddModelServices();
        Gbr_RegisterApertureWriters();
        Ap_RegisterModule();
        Ana_RegisterApertureGeometry();
        PolyEng_RegisterApertureServices();
        Fuzz_KeepFontsForTheRun();
        return true;
    }();
    (void)ready;
    const std::string& folder = Fuzz_TempFolder("fuzz_fire_step_");
    if (folder.empty())
        return 0;
    emptyFolder(folder);
    Head head{data, size};
    const int images = 1 + head.next() % 6;
    const uint8_t switches = head.next();
    const uint8_t vent = head.next();
    // A workspace of the input's own: in the run's shared one, apertures of one input's export
    // were still in the table for the next input after a new design.
    Workspace* w = Fuzz_NewWorkspace();
    Ws_NewDesign(w);
    PanelContext* panel = Pnl_Create(w);
    Layer* layer = Layer_AppendNew(w->layers);
    if (panel && layer && w->settings) {
        for (int k = 0; k < images; ++k) {
            const double turn = kTurns[head.next() % (sizeof kTurns / sizeof kTurns[0])];
            const int32_t x = int8_t(head.next()) * kTenthInch, y = int8_t(head.next()) * kTenthInch;
            Pnl_AddImage(panel, x, y, turn);
        }
        w->drawAttr->layer = layer;
        addVent(panel, layer, vent, &head);
        // The photoplotter's format is the user's, kept by a new design: every input starts from
        // the same.
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
        Fmt_SetZeros(w, kMachinePhotoplotter, kZerosLeadingOmitted);
        Fmt_SetMode(w, kMachinePhotoplotter, 0);
        GbrFile* file = GbrFile_FromMemory(data + head.at, size - head.at);
        Gbr_ReadSource(w, file, "fuzz", -1, 0, 0, 0, nullptr);
        GbrFile_Close(file);
        // The read may have set another format type; the export is a Fire export.
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        Layer_SetMirrored(layer, switches & 1);
        layer->negative = (switches >> 1) & 1;
        Core_SetFireSwapAxes(w, (switches >> 2) & 1);
        w->settings->includeGerberHeader = (switches >> 3) & 1;
        w->settings->plotStepRepeatInEffect = ((switches >> 4) & 1) ? 0 : 1;
        const std::string out = folder + "/panel.gbr";
        if (Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1) == 0) {
            // Read back into a workspace of its own, which goes with the input.
            Workspace* back = Fuzz_NewWorkspace();
            Fmt_SetType(back, kMachinePhotoplotter, kPlotFire9xxx);
            if (Layer* onto = back->layers ? Layer_AppendNew(back->layers) : nullptr) {
                back->drawAttr->layer = onto;
                Gbr_ImportFile(back, out.c_str(), 0, 0);
            }
            Ws_Destroy(back);
        }
    }
    Fuzz_DoneWorkspace(w);
    Pnl_Destroy(w);
    Ws_Destroy(w);
    emptyFolder(folder);
    return 0;
}
