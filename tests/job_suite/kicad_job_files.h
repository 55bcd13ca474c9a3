#pragma once
// The fabrication job KiCad's own Python module writes for a demo board (tools/kicad-job.py, every
// file from the auxiliary origin), and the macro that reads it into one design as a CAM engineer
// does: every Gerber layer named and typed from its X2 file function, the plated and the
// non-plated drill files (the plated one the thru-hole drill layer), the nets extracted from the
// copper and named by the IPC-D-356 netlist.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kicadjob {

inline std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The layer type the file's X2 file function names, read here on its own terms: -2 (the macro's
// "leave it") for a function of no layer of the stack.
inline int layerTypeOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    for (int n = 0; n < 40 && std::getline(in, line); ++n) {
        const size_t at = line.find("%TF.FileFunction,");
        if (at == std::string::npos)
            continue;
        const std::string f = line.substr(at + 17);
        auto has = [&](const char* text) { return f.find(text) != std::string::npos; };
        const bool top = has(",Top"), bot = has(",Bot");
        if (f.rfind("Copper", 0) == 0)
            return top ? 0 : bot ? 3 : 1;
        if (f.rfind("Soldermask", 0) == 0)
            return top ? 11 : 12;
        if (f.rfind("Legend", 0) == 0)
            return top ? 7 : 8;
        if (f.rfind("Paste", 0) == 0)
            return top ? 16 : 17;
        if (f.rfind("Profile", 0) == 0)
            return 6;
        return -2;
    }
    return -2;
}

struct JobFile {
    std::string path;
    int type;   // the layer type the macro gives it; -2 none
    bool drill;
};

struct Job {
    std::vector<JobFile> files; // in name order, the drill files after the Gerber layers
    std::string netlist;
};

// The files of a job folder: the Gerber layers in name order, then the plated and the non-plated
// drill files, and the IPC-D-356 netlist.
inline void listJob(const std::string& folder, Job* job)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (fs::path(name).extension() == ".gbr")
            job->files.push_back({name, layerTypeOf(name), false});
    for (const std::string kind : {"-PTH.drl", "-NPTH.drl"})
        for (const std::string& name : names)
            if (name.size() > kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0)
                job->files.push_back({name, -2, true});
    for (const std::string& name : names)
        if (fs::path(name).extension() == ".d356")
            job->netlist = name;
}

// Writes the board's job into dir/job; false without KiCad or its board.
inline bool writeJob(const std::string& board, const TempDir& dir, Job* job)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(board, ec) || !std::filesystem::is_regular_file("/usr/bin/python3", ec))
        return false;
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir.file("job"),
                    "--plot-aux-origin"},
                   dir) != 0)
        return false;
    listJob(dir.file("job"), job);
    return true;
}

// The drill hits of the job's plated drill file (metric decimal Excellon; routed slots left out),
// in design units.
inline std::vector<std::pair<int64_t, int64_t>> platedHits(const Job& job)
{
    std::vector<std::pair<int64_t, int64_t>> at;
    const auto pth = std::find_if(job.files.begin(), job.files.end(), [](const JobFile& f) { return f.drill; });
    if (pth == job.files.end())
        return at;
    std::ifstream in(pth->path);
    constexpr double kUnitsPerMm = 12700000 / 25.4;
    for (std::string line; std::getline(in, line);) {
        const size_t y = line.find('Y');
        if (line.size() > 1 && line[0] == 'X' && y != std::string::npos)
            at.push_back({std::llround(std::stod(line.substr(1, y - 1)) * kUnitsPerMm),
                          std::llround(std::stod(line.substr(y + 1)) * kUnitsPerMm)});
    }
    return at;
}

// The object locations (the pads they were made from) of a saved design's test points.
inline std::vector<std::pair<int64_t, int64_t>> testPointPlaces(const std::string& design)
{
    std::vector<std::pair<int64_t, int64_t>> at;
    std::ifstream in(design);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string key;
        int64_t x = 0, y = 0;
        if (s >> key >> x >> y && key == "OBJLOC")
            at.push_back({x, y});
    }
    return at;
}

// How many of the places lie within 10 mil of the point each way: the test points of one pad.
inline int pointsNear(const std::vector<std::pair<int64_t, int64_t>>& places, std::pair<int64_t, int64_t> at)
{
    constexpr int64_t kReach = 127000;
    return int(std::count_if(places.begin(), places.end(), [&](const auto& p) {
        return std::llabs(p.first - at.first) <= kReach && std::llabs(p.second - at.second) <= kReach;
    }));
}

// The statements that read the job into the design, up to the named nets (no save).
inline std::string importMacro(const Job& job)
{
    namespace fs = std::filesystem;
    std::string text = "setup_fmtype@ 0,1\n";
    size_t pth = 0;
    for (size_t k = 0; k < job.files.size(); ++k) {
        if (job.files[k].drill)
            continue;
        text += "edit_layer@ " + std::to_string(k) + ",-2,-2," + std::to_string(job.files[k].type) + ",-2," +
                quoted(fs::path(job.files[k].path).stem().string().substr(0, 15)) + "\n";
    }
    for (size_t k = 0; k < job.files.size(); ++k) {
        if (job.files[k].drill && !pth)
            pth = k;
        text += (job.files[k].drill ? "nc_import_drill_pl@ " + std::to_string(k) + ",0,"
                                    : "importgbrfile@ " + std::to_string(k) + ",0,0,") +
                quoted(job.files[k].path) + "\n";
    }
    text += "layerset_setThruDrill@ " + std::to_string(pth) + "\n";
    text += "netextract4@ 0,0,1,2,0\n";
    return text + "import_netlist_ipc356@ " + quoted(job.netlist) + "\n";
}

} // namespace kicadjob
