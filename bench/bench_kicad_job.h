#pragma once
// A KiCad board's job (tools/kicad-job.py) read into a new design: its Gerber copper layers, each
// on a layer of its type (0 top, 1 inner, 3 bottom, from the file's X2 function), in file-name order.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gerber/gbr_import.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/workspace.h"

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

inline BenchJob BenchReadCopperJob(const std::filesystem::path& job)
{
    BenchJob b;
    b.w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(b.w);
    Undo_SetTag(b.w, 0);
    Fmt_SetType(b.w, kMachinePhotoplotter, kPlotRs274X);
    for (const auto& e : std::filesystem::directory_iterator(job))
        b.files.push_back(e.path().string());
    std::sort(b.files.begin(), b.files.end());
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
