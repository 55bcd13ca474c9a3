// The fabrication checks on a real board: KiCad's demo board "video" (four copper layers), written
// through KiCad's own Python module (tools/kicad-job.py) as Gerber copper layers, is read into a
// design; each run goes in a child process of its own (bench_child.h: wall and CPU time, peak
// memory):
//   acid traps      the acid-trap run over every copper layer (5 mil, 45 degrees), as
//                   acid_trap_layer@ runs it;
//   slivers         the copper-sliver run over every copper layer (5 mil);
//   pin holes       the pin-hole run over every copper layer (4 mil);
//   copper area     the copper area of every copper layer at 1 mil over an 18 x 24 in panel (the
//                   board at its corner, a marker at the far corner spanning the extents);
//   panel copper    the same in the panel editor: the board 12 times (3 x 4 images) on an
//                   18 x 24 in panel with a 0.5 in copper border of its own;
//   starved thermals a negative plane made with a thermal (80/60 mil, four ties) at every pad of
//                   the first copper layer, checked with at least 2 clear ties (the thermals of
//                   close pads cut each other's ties); and the same run fixing by turning.
// The import is part of every child's figures (the same in each); the line "import" shows it alone.
// Own main; prints a table. Says why and ends with 0 when KiCad or its demos are missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "bench_child.h"
#include "bench_kicad_job.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dfm/dfm_copper.h"
#include "dfm/dfm_module.h"
#include "dfm/dfm_run.h"
#include "dfm/dfm_starved.h"
#include "dfm/dfm_state.h"
#include "apertures/dcode_ops.h"
#include "model/net_node.h"
#include "paneldata/pnl_data.h"
#include "walk/walk_pad.h"
#include "gerber/gbr_import.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/model_undo.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "walk/ext_design.h"
#include "polyengine/poly_items.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kMil = 12700;

struct Board {
    Workspace* w = nullptr;
    std::vector<Layer*> copper;
};

Board readBoard(const fs::path& job)
{
    BenchJob j = BenchReadCopperJob(job);
    Board b{j.w, j.copper};
    for (Layer* l = b.w->layers->head; l; l = l->next)
        Layer_SetState(l, std::find(b.copper.begin(), b.copper.end(), l) != b.copper.end() ? 0 : 1);
    // No boxes: the runs go as in a macro.
    if (b.w->command)
        b.w->command->busy = 1;
    return b;
}

// A negative plane with a thermal flash at every pad of the first copper layer; the number of
// thermals.
int addThermalPlane(Board& b)
{
    if (b.copper.empty())
        return 0;
    Layer* plane = Layer_AppendNew(b.w->layers);
    Layer_SetType(plane, 2);
    Layer_SetNegative(plane, 1);
    Layer_AutoName(plane);
    const int32_t thermal = Dcode_Define(Dcode_TableOf(b.w), 5, 80 * kMil, 60 * kMil, 0.0, nullptr, nullptr);
    std::vector<GeomPoint> pads;
    PadWalk* k = nullptr;
    PadHit hit{};
    for (int r = Walk_PadFirst(b.w, b.copper.front(), &k, &hit); r == kWalkFound; r = Walk_PadNext(b.w, k, &hit))
        pads.push_back(GeomPoint{hit.x, hit.y});
    for (const GeomPoint& at : pads)
        Node_Create(b.w, Node_DesignList(b.w), at.x, at.y, plane, thermal, nullptr, 1);
    return static_cast<int>(pads.size());
}

std::string found(Workspace* w, int kind)
{
    return std::to_string(Err_CountResults(w, kind)) + " found";
}

} // namespace

int main()
{
    int exitCode = 0;
    const fs::path job = BenchPrepareKicadJob("dfm_checks", "/usr/share/kicad/demos/video/video.kicad_pcb", &exitCode);
    if (job.empty())
        return exitCode;
    Dfm_RegisterModule();
    std::printf("KiCad's demo board video, its copper layers read from Gerber\n\n");
    BenchRunChild("import", [&] {
        Board b = readBoard(job);
        return std::to_string(b.copper.size()) + " copper layers";
    });
    BenchRunChild("acid traps", [&] {
        Board b = readBoard(job);
        Dfm_State(b.w)->trap = DfmTrapParams{5 * kMil, 45, 1, 1, 0};
        AcidTrap_RunAll(b.w);
        return found(b.w, kErrKindAcidTraps);
    });
    BenchRunChild("slivers", [&] {
        Board b = readBoard(job);
        Dfm_State(b.w)->trap = DfmTrapParams{5 * kMil, 0, 0, 1, 0};
        Sliver_RunAll(b.w);
        return found(b.w, kErrKindSlivers);
    });
    BenchRunChild("pin holes", [&] {
        Board b = readBoard(job);
        Dfm_State(b.w)->pinHole = DfmPinHoleParams{4 * kMil, 1, 1, 0};
        PinHole_RunAll(b.w);
        return found(b.w, kErrKindPinHoles);
    });
    BenchRunChild("copper area 1 mil, 18 x 24 in", [&] {
        Board b = readBoard(job);
        if (b.copper.empty())
            return std::string("no copper");
        // A 1-mil square at the far corner of the panel spans the extents.
        const DrawAttr attr{b.copper.front(), -1, 1, 0};
        Item_CreatePolygon(b.w, Dsn_Items(b.w), Vtx_ListFromBox(Box{18000 * kMil, 24001 * kMil, 18001 * kMil, 24000 * kMil}),
                           &attr, 0, kPolyPlain, nullptr, 1);
        CopAreaParams p;
        p.resolution = kMil;
        p.scanBox = 1000 * kMil;
        p.mode = kCopAreaSave;
        p.file = (job.parent_path() / "copper.txt").string();
        const int r = CopArea_Run(b.w, p);
        char text[64];
        std::snprintf(text, sizeof text, "%.4f sq in (result %d)", CopArea_LastTotal(b.w), r);
        return std::string(text);
    });
    BenchRunChild("panel copper 1 mil, 18 x 24 in", [&] {
        Board b = readBoard(job);
        if (b.copper.empty())
            return std::string("no copper");
        PnlData_AddModelServices();
        PanelContext* panel = Pnl_Create(b.w);
        Box board = kGeomEmptyBox;
        Ext_OfAllLayers(b.w, &board);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 3; ++i)
                Pnl_AddImage(panel, board.xmin + (500 + i * 5800) * kMil, board.ymin + (500 + j * 5800) * kMil, 0.0);
        for (Layer* l : b.copper) {
            const DrawAttr attr{l, -1, 1, 0};
            for (const Box& strip : {Box{0, 24000 * kMil, 18000 * kMil, 23500 * kMil}, Box{0, 500 * kMil, 18000 * kMil, 0},
                                     Box{0, 23500 * kMil, 500 * kMil, 500 * kMil},
                                     Box{17500 * kMil, 23500 * kMil, 18000 * kMil, 500 * kMil}})
                Item_AddPolygon(panel->items, Vtx_ListFromBox(strip), &attr, 0, kPolyPlain);
        }
        b.w->editorMode = kEditorPanel;
        CopAreaParams p;
        p.resolution = kMil;
        p.scanBox = 1000 * kMil;
        p.mode = kCopAreaSave;
        p.file = (job.parent_path() / "panel-copper.txt").string();
        const int r = CopArea_PanelRun(b.w, p);
        char text[80];
        std::snprintf(text, sizeof text, "%.4f sq in, %d images (result %d)", CopArea_LastTotal(b.w),
                      Pnl_ImageCount(panel), r);
        return std::string(text);
    });
    for (const int32_t fix : {0, 1})
        BenchRunChild(fix ? "starved thermals, fixing" : "starved thermals", [&] {
            Board b = readBoard(job);
            const int thermals = addThermalPlane(b);
            const StarvedRun r = Starved_RunAll(b.w, 50, 1, 2, 1, fix);
            return std::to_string(r.errors) + " of " + std::to_string(thermals) + " starved" +
                   (fix ? ", " + std::to_string(r.fixed) + " turned" : std::string());
        });
    fs::remove_all(job.parent_path());
    return 0;
}
