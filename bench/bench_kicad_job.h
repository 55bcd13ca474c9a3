#pragma once
// A KiCad board's job (tools/kicad-job.py) read into a new design: its Gerber copper layers, each
// on a layer of its type (0 top, 1 inner, 3 bottom, from the file's X2 function), in file-name order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "gerber/gbr_import.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/model_undo.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "polyengine/poly_items.h"

// Has KiCad write the board's job (tools/kicad-job.py) into a temporary folder, opens the message
// catalogue and registers the services the Gerber and drill readers need: the job's folder. Empty
// when that cannot be done, with a line saying why and *exitCode the benchmark's exit code (0 when
// KiCad or its demo board is missing, 1 without a catalogue).
inline std::filesystem::path BenchPrepareKicadJob(const char* bench, const char* board, int* exitCode)
{
    namespace fs = std::filesystem;
    *exitCode = 0;
    if (!fs::is_regular_file(board) || !fs::is_regular_file("/usr/bin/python3")) {
        std::printf("%s: KiCad's demo board %s is not installed\n", bench, board);
        return {};
    }
    const fs::path dir = fs::temp_directory_path() / ("trazel_" + std::string(bench) + "_" + std::to_string(getpid()));
    const std::string command = std::string("/usr/bin/python3 ") + TRAZEL_SOURCE_DIR + "/tools/kicad-job.py " + board +
                                " " + (dir / "video").string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::printf("%s: KiCad's pcbnew module could not write the board\n", bench);
        return {};
    }
    if (Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision) != 0) {
        std::printf("%s: no message catalogue in %s\n", bench, TRAZEL_BIN_DIR);
        *exitCode = 1;
        return {};
    }
    Mem_Init();
    NcData_AddModelServices();
    NcData_RegisterServices();
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
    // The areas of items (the cover of Remove Covered Data, the DFM shapes), as the program has them.
    Ana_RegisterApertureGeometry();
    Model_RegisterUndoKinds();
    Dcode_RegisterUndoKinds();
    Gbr_RegisterImportOps();
    return dir / "video";
}

// The copper layer type of a Gerber X2 file; -1 for another file.
inline int BenchCopperType(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char line[512];
    int type = -1;
    for (int i = 0; i < 20 && std::fgets(line, sizeof line, f); ++i) {
        const std::string s = line;
        if (s.find("%TF.FileFunction,Copper,") == std::string::npos)
            continue;
        type = s.find(",Top") != std::string::npos ? 0 : s.find(",Bot") != std::string::npos ? 3 : 1;
        break;
    }
    std::fclose(f);
    return type;
}

struct BenchJob {
    Workspace* w = nullptr;
    std::vector<Layer*> copper;
    std::vector<std::string> files; // every file of the job, sorted
    int32_t nextLayer = 0;          // the first layer number not used
};

// copies > 1 reads the copper layers that many times over, onto layers of their own.
inline BenchJob BenchReadCopperJob(const std::filesystem::path& job, int copies = 1)
{
    BenchJob b;
    b.w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(b.w);
    Undo_SetTag(b.w, 0);
    Fmt_SetType(b.w, kMachinePhotoplotter, kPlotRs274X);
    for (const auto& e : std::filesystem::directory_iterator(job))
        b.files.push_back(e.path().string());
    std::sort(b.files.begin(), b.files.end());
    for (int copy = 0; copy < copies; ++copy)
        for (const std::string& file : b.files) {
            const int type = std::filesystem::path(file).extension() == ".gbr" ? BenchCopperType(file) : -1;
            if (type < 0)
                continue;
            Layer* layer = Layer_GetOrCreate(b.w->layers, b.nextLayer++);
            Layer_SetType(layer, type);
            if (Gbr_ImportToLayer(b.w, layer, file.c_str()) == 0)
                b.copper.push_back(layer);
        }
    return b;
}
