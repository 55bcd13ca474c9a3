// Gerber to Drill on the largest drill file in Gerber X2 form that KiCad's drill writer makes for
// its demo boards (written at the start by tools/kicad-drill.py through KiCad's Python module).
// In interleaved rounds `trazel32 -headless -M` plays two macros: one imports the file, the other
// imports it and runs nc_gerber_to_drill@ onto a new NC layer a number of times; the difference
// over that number is one conversion. Reported: medians, hits a second and peak resident memory.
// Usage: bench_g2nc [-runs N] [-repeat N]   (default: 5 runs, 50 conversions a run);
// TRAZEL32_BENCH_PROGRAM names another build of trazel32 to measure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process.h"

namespace {

namespace fs = std::filesystem;

// The largest "-drl.gbr" file written for the demo boards; empty without KiCad.
std::string largestDrillGerber(const std::string& dir)
{
    std::error_code ec;
    std::string best;
    uintmax_t bestSize = 0;
    for (const auto& board : fs::directory_iterator("/usr/share/kicad/demos", ec)) {
        for (const auto& f : fs::directory_iterator(board.path(), ec)) {
            if (f.path().extension() != ".kicad_pcb")
                continue;
            const std::string out = dir + "/" + std::to_string(std::hash<std::string>{}(f.path().string()));
            benchRunProgram({"/usr/bin/python3", TRAZEL_SOURCE_DIR "/tools/kicad-drill.py", f.path().string(), out});
            for (const auto& g : fs::directory_iterator(out, ec)) {
                const std::string name = g.path().filename().string();
                if (name.size() > 8 && name.compare(name.size() - 8, 8, "-drl.gbr") == 0 && g.file_size(ec) > bestSize) {
                    bestSize = g.file_size(ec);
                    best = g.path().string();
                }
            }
        }
    }
    return best;
}

long flashes(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    long n = 0;
    for (size_t at = text.find("D03*"); at != std::string::npos; at = text.find("D03*", at + 4))
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5, repeat = 50;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "-repeat") == 0)
            repeat = std::max(1, std::atoi(argv[++i]));
    }
    const std::string dir = "/tmp/trazel_g2nc_bench";
    benchRunProgram({"mkdir", "-p", dir + "/settings"});
    setenv("TRAZEL", (dir + "/settings").c_str(), 1);
    const std::string file = largestDrillGerber(dir);
    if (file.empty()) {
        std::printf("bench_g2nc: KiCad's demo boards or its Python module are missing; nothing measured\n");
        return 0;
    }
    const long hits = flashes(file);
    {
        // RS-274-X with the file's own format statements, as the conversion tests read it.
        const std::string import = "setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\nimportgbrfile@ 0,0,0,\"" +
                                   file + "\"\n";
        std::ofstream(dir + "/import.mac") << import;
        std::ofstream convert(dir + "/convert.mac");
        convert << import;
        for (int i = 0; i < repeat; ++i)
            convert << "nc_gerber_to_drill@ 0,-1,0,1,1,\"\"\n";
    }
    const char* other = std::getenv("TRAZEL32_BENCH_PROGRAM");
    const std::string program = other && *other ? other : benchProgramFolder() + "/trazel32";
    std::vector<double> importOnly, converted;
    long peakKb = 0;
    for (int r = 0; r < runs; ++r) {
        const BenchRun a = benchRunProgram({program, "-headless", "-M", dir + "/import.mac"});
        const BenchRun b = benchRunProgram({program, "-headless", "-M", dir + "/convert.mac"});
        if (a.seconds < 0 || b.seconds < 0) {
            std::printf("bench_g2nc: trazel32 failed\n");
            return 1;
        }
        importOnly.push_back(a.seconds);
        converted.push_back(b.seconds);
        peakKb = std::max(peakKb, b.peakKb);
    }
    const double each = (benchMedian(converted) - benchMedian(importOnly)) / repeat;
    std::printf("file: %s (%ld flashes)\n", file.c_str(), hits);
    std::printf("import alone: %.3f s median; import and %d conversions: %.3f s median\n", benchMedian(importOnly),
                repeat, benchMedian(converted));
    std::printf("one Gerber to Drill: %.3f ms, %.0f hits/s; peak %ld KB\n", each * 1000.0,
                each > 0 ? static_cast<double>(hits) / each : 0.0, peakKb);
    return 0;
}
