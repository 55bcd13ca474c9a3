// End-to-end import of a large RS-274-X panel side by side with gerbv: a panel of copies of a real
// copper layer of the Gerber conformance suite (flashes, tracks, filled zones with their cut-ins)
// of about the megabytes asked for, then, in interleaved runs, `trazel32 -headless -M` of a macro
// that imports it onto layer 0, `gerbv -x rs274x` (read and write back) and gerbv's parse-only
// path (`gerbv -x png -D 1`, a one-dpi picture), and trazel32's import followed by the RS-274-X
// export of the layer. A start-up of trazel32 with an empty macro is
// timed in the same rounds, so the import's own throughput after start-up is the panel's size
// over (import - start-up). Reported: medians, MB/s and peak resident memory per program.
// Usage: bench_import [megabytes ...] [-runs N] [-keep]   (default: 40 160, 3 runs); the files are
// made in a folder of the run's own under /tmp and deleted at the end (-keep leaves them and names
// the folder, to profile a run on the same panel); TRAZEL32_BENCH_PROGRAM
// names another build of trazel32 to measure (to compare two builds on one machine);
// TRAZEL32_BENCH_BASELINE names a second build timed in the same rounds (its start-up and import
// of the panel, or its import of each file with -largest and -drill).
//        bench_import -largest N FOLDER [-runs N]: the N largest RS-274-X files under FOLDER (files
// whose first 4 KB hold a format statement), each imported whole, start-up included, beside
// gerbv's parse-only path of the same file.
//        bench_import -smallest N FOLDER [-runs N]: the same for the N smallest RS-274-X files, whose
// import is mostly the program's start-up.
//        bench_import -drill N FOLDER [-runs N]: the same for the N largest Excellon drill files
// (a header "M48" in the first 4 KB), imported as a plated drill layer.
//        bench_import -pour N [-runs N]: a copper pour with N x N clearances drawn in clear polarity
// (a jagged region of 8,000 points, then a square clear region for each pad, as CAD tools that cut
// a pour's clearances by polarity write it), imported whole beside gerbv's parse-only path: the
// clearances become voids of the pour.
//        bench_import -sr N FILE... [-runs N]: each real layer as a panel of N x N images of one
// step-and-repeat block (its body between %SR statements, stepped by its own size and a twentieth),
// imported whole beside gerbv's parse-only path.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_process.h"

namespace {

struct Series {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> times;
    std::vector<double> cpu {};  // processor time of every run
    std::vector<double> user {}; // its user part
    long peakKb = 0;
    bool failed = false;
};

// Each series run once a round, in turn, every other round backwards: a run takes some of its
// time from what ran just before it (the caches it left, the memory it gave back), and the two
// builds then follow each other as often both ways round. Units (lists of series) keep their
// order inside a round that goes backwards, so that a start-up is always timed just before its
// build's import and no import follows gerbv, whose gigabytes freed change what the kernel's
// fresh memory costs the next program; empty: each series is a unit of its own.
void runRounds(std::vector<Series>& all, int runs, std::vector<std::vector<size_t>> units = {})
{
    if (units.empty())
        for (size_t k = 0; k < all.size(); ++k)
            units.push_back({k});
    for (int i = 0; i < runs; ++i) {
        for (size_t u = 0; u < units.size(); ++u) {
            for (size_t k : units[i % 2 == 0 ? u : units.size() - 1 - u]) {
                Series& s = all[k];
                BenchRun r = benchRunProgram(s.args);
                s.failed = s.failed || r.seconds < 0;
                s.times.push_back(r.seconds);
                s.cpu.push_back(r.cpuSeconds);
                s.user.push_back(r.userSeconds);
                s.peakKb = std::max(s.peakKb, r.peakKb);
            }
        }
    }
}

void report(const Series& s, double mb, double gerbvParse)
{
    double t = benchMedian(s.times);
    if (s.failed) {
        std::printf("  %-22s failed\n", s.name);
        return;
    }
    std::printf("  %-22s %8.3f s %7.1f MB/s  peak %5ld MB", s.name, t, mb / t, s.peakKb / 1024);
    if (gerbvParse > 0)
        std::printf("  gerbv parse-only / this %.2f", gerbvParse / t);
    std::printf("\n");
}

void benchPanel(double megabytes, int runs, const std::string& program, const std::string& dir)
{
    const std::string source = benchPanelSource();
    std::ifstream probe(source, std::ios::ate);
    const double layerBytes = probe ? static_cast<double>(probe.tellg()) : 0;
    if (layerBytes <= 0) {
        std::fprintf(stderr, "cannot read %s\n", source.c_str());
        return;
    }
    const int across = std::max(1, static_cast<int>(std::ceil(std::sqrt(megabytes * 1e6 / layerBytes))));
    const int up = std::max(1, static_cast<int>(std::lround(megabytes * 1e6 / layerBytes / across)));
    const std::string panel = dir + "/panel.gbr", macro = dir + "/import.mac", empty = dir + "/empty.mac";
    long bytes = 0;
    // About the origin: the largest panels reach past the design's range from the origin on.
    if (!benchWritePanel(source, panel, across, up, kBenchPanelStep, &bytes, true)) {
        std::fprintf(stderr, "cannot write %s\n", panel.c_str());
        return;
    }
    const std::string exportMacro = dir + "/export.mac";
    std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << panel << "\"\n";
    std::ofstream(exportMacro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << panel << "\"\nexportPCBgbrfile@ 0,-1,\""
                               << dir << "/written.gbr\"\n";
    std::ofstream(empty) << "\n";
    const double mb = bytes / 1e6;
    std::printf("panel of %d x %d copies of %s: %.1f MB, %d runs\n", across, up, source.c_str(), mb, runs);
    std::vector<Series> all {
        {"trazel32 start-up", {program, "-headless", "-M", empty}, {}},
        {"trazel32 import", {program, "-headless", "-M", macro}, {}},
        {"gerbv -x rs274x", {"gerbv", "-x", "rs274x", "-o", dir + "/gerbv.gbr", panel}, {}},
        {"gerbv -x png -D 1", {"gerbv", "-x", "png", "-D", "1", "-o", dir + "/gerbv.png", panel}, {}},
        {"trazel32 import+export", {program, "-headless", "-M", exportMacro}, {}},
    };
    const char* baseline = std::getenv("TRAZEL32_BENCH_BASELINE");
    if (baseline && *baseline) {
        all.push_back({"baseline start-up", {baseline, "-headless", "-M", empty}, {}});
        all.push_back({"baseline import", {baseline, "-headless", "-M", macro}, {}});
    }
    // Both builds' start-ups and imports first, gerbv at the end of the round.
    std::vector<std::vector<size_t>> units {{0, 1}};
    if (all.size() > 6)
        units.push_back({5, 6});
    units.insert(units.end(), {{4}, {2}, {3}});
    runRounds(all, runs, units);
    const double parse = all[3].failed ? 0 : benchMedian(all[3].times);
    for (const Series& s : all)
        report(s, mb, s.name == all[1].name || (all.size() > 6 && s.name == all[6].name) ? parse : 0);
    // The import's processor time after start-up, over all its threads: the panel's size over it is
    // the throughput per busy core.
    const auto perCore = [&](const Series& import, const Series& start) {
        const double cpu = benchMedian(import.cpu) - benchMedian(start.cpu);
        return cpu > 0 ? mb / cpu : 0.0;
    };
    const double own = benchMedian(all[1].times) - benchMedian(all[0].times);
    if (!all[0].failed && !all[1].failed && own > 0) {
        std::printf("  import after start-up  %8.3f s %7.1f MB/s  %.1f MB/s per busy core  peak memory / input %.2f\n",
                    own, mb / own, perCore(all[1], all[0]), all[1].peakKb * 1024.0 / bytes);
        // The kernel's part is mostly the fresh memory it hands the design's records, whose price
        // depends on the machine (on a virtual one, on its host) more than on the program.
        const double cpu = benchMedian(all[1].cpu) - benchMedian(all[0].cpu);
        const double user = benchMedian(all[1].user) - benchMedian(all[0].user);
        std::printf("  its processor time     %8.3f s  user %.3f s (%.1f MB/s per busy core)  kernel %.3f s\n", cpu, user,
                    user > 0 ? mb / user : 0.0, cpu - user);
    }
    if (all.size() > 6 && !all[5].failed && !all[6].failed) {
        const double base = benchMedian(all[6].times) - benchMedian(all[5].times);
        if (base > 0)
            std::printf("  baseline after start-up %7.3f s %7.1f MB/s  %.1f MB/s per busy core  baseline / this %.2f\n",
                        base, mb / base, perCore(all[6], all[5]), own > 0 ? base / own : 0.0);
    }
    // The writing alone: each program's read and write less its read.
    const double ownWrite = benchMedian(all[4].times) - benchMedian(all[1].times);
    const double gerbvWrite = benchMedian(all[2].times) - parse;
    if (!all[4].failed && ownWrite > 0 && gerbvWrite > 0)
        std::printf("  export alone           %8.3f s %7.1f MB/s  gerbv's export part %.3f s: %.2fx\n", ownWrite,
                    mb / ownWrite, gerbvWrite, gerbvWrite / ownWrite);
}

// Files under `folder` that read as RS-274-X (a format or unit statement near the start), or with
// `drill` as Excellon (a header start), largest first (with `smallest`, smallest first).
std::vector<std::string> largestFiles(const std::string& folder, size_t count, bool drill, bool smallest)
{
    std::vector<std::pair<uintmax_t, std::string>> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        const bool gerber = head.find("%FS") != std::string::npos || head.find("%MO") != std::string::npos;
        if (drill ? head.find("M48") != std::string::npos && !gerber : gerber)
            found.emplace_back(it->file_size(error), it->path().string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (smallest)
        std::reverse(found.begin(), found.end());
    std::vector<std::string> files;
    for (size_t i = 0; i < found.size() && i < count; ++i)
        files.push_back(found[i].second);
    return files;
}

// The pour of `-pour`: a 10 inch square region with a jagged edge of 8,000 points and n x n square
// clear regions inside it. False when the file cannot be written.
bool writePour(const std::string& path, int n)
{
    std::ofstream out(path);
    out << "%FSLAX24Y24*%\n%MOIN*%\n%LPD*%\nG36*\nX0Y0D02*\n";
    constexpr int kSide = 100000, kPoints = 2000;
    for (int side = 0; side < 4; ++side)
        for (int i = 1; i <= kPoints; ++i) {
            const int along = static_cast<int>(int64_t{i} * kSide / kPoints), jag = i % 2 == 0 ? 0 : 20;
            const int x = side == 0 ? along : side == 1 ? kSide - jag : side == 2 ? kSide - along : jag;
            const int y = side == 0 ? jag : side == 1 ? along : side == 2 ? kSide - jag : kSide - along;
            out << 'X' << x << 'Y' << y << "D01*\n";
        }
    out << "G37*\n%LPC*%\n";
    const int step = kSide / (n + 1), half = std::max(1, step / 4);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const int x = i * step, y = j * step;
            out << "G36*\nX" << x - half << 'Y' << y - half << "D02*\nX" << x + half << "D01*\nY" << y + half
                << "D01*\nX" << x - half << "D01*\nY" << y - half << "D01*\nG37*\n";
        }
    out << "M02*\n";
    return static_cast<bool>(out);
}

// The layer as one step-and-repeat block of n x n images: the header (up to the first draw) kept,
// the body inside %SRX..Y..I..J*% ... %SR*%, stepped by the extent of the body's coordinates and
// a twentieth more. False when the layer has no format statement or cannot be read or written.
bool writeSrPanel(const std::string& source, const std::string& panel, int n)
{
    std::ifstream in(source);
    std::vector<std::string> header, body;
    bool inBody = false;
    int decimals = -1;
    long low[2] = {LONG_MAX, LONG_MAX}, high[2] = {LONG_MIN, LONG_MIN};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("M02", 0) == 0)
            break;
        if (const size_t fs = line.find("%FS"); fs != std::string::npos && line.find('X', fs) + 2 < line.size())
            decimals = line[line.find('X', fs) + 2] - '0';
        // A region may open on the line of an aperture select ("G54D11*G36*"): the block starts
        // there, or the first region of every image would open before the step and repeat.
        // A comment (G04) that names G36 starts nothing.
        const bool opensRegion = line.rfind("G36", 0) == 0 || line.find("*G36") != std::string::npos;
        inBody = inBody || (line.rfind("G04", 0) != 0 && line.find("D0") != std::string::npos) || opensRegion;
        (inBody ? body : header).push_back(line);
        for (size_t k = 0; inBody && k + 1 < line.size(); ++k)
            if ((line[k] == 'X' || line[k] == 'Y') && (line[k + 1] == '-' || isdigit(line[k + 1]))) {
                const long v = std::strtol(line.c_str() + k + 1, nullptr, 10);
                const int axis = line[k] == 'X' ? 0 : 1;
                low[axis] = std::min(low[axis], v);
                high[axis] = std::max(high[axis], v);
            }
    }
    if (decimals < 0 || decimals > 9 || body.empty() || low[0] > high[0] || low[1] > high[1])
        return false;
    const auto step = [&](int axis) { return static_cast<double>(high[axis] - low[axis]) * 1.05 / std::pow(10.0, decimals); };
    std::ofstream out(panel);
    for (const std::string& h : header)
        out << h << '\n';
    out << "%SRX" << n << 'Y' << n << 'I' << step(0) << 'J' << step(1) << "*%\n";
    for (const std::string& b : body)
        out << b << '\n';
    out << "%SR*%\nM02*\n";
    return static_cast<bool>(out);
}

// One real file: trazel32's whole import run (start-up included) beside gerbv's parse-only path.
void benchFile(const std::string& file, bool drill, int runs, const std::string& program, const std::string& dir)
{
    const std::string macro = dir + "/file.mac";
    if (drill)
        std::ofstream(macro) << "nc_import_drill_pl@ 0,0,\"" << file << "\"\n";
    else
        std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << file << "\"\n";
    std::vector<Series> all {
        {"trazel32 import", {program, "-headless", "-M", macro}, {}},
        {"gerbv -x png -D 1", {"gerbv", "-x", "png", "-D", "1", "-o", dir + "/gerbv.png", file}, {}},
    };
    const char* baseline = std::getenv("TRAZEL32_BENCH_BASELINE");
    if (baseline && *baseline)
        all.push_back({"baseline import", {baseline, "-headless", "-M", macro}, {}});
    runRounds(all, runs);
    std::error_code error;
    const double mb = static_cast<double>(std::filesystem::file_size(file, error)) / 1e6;
    const double own = benchMedian(all[0].times), gerbv = benchMedian(all[1].times);
    if (all[0].failed || all[1].failed) {
        std::printf("%-60s failed\n", file.c_str());
        return;
    }
    // Small files take a few milliseconds: the medians are shown to a tenth of one.
    std::printf("%7.1f KB  trazel32 %5.1f ms  gerbv parse-only %5.1f ms  gerbv / trazel32 %.2f", mb * 1e3, own * 1e3,
                gerbv * 1e3, gerbv / own);
    if (all.size() > 2 && !all[2].failed) {
        const double base = benchMedian(all[2].times);
        std::printf("  baseline %5.1f ms  gerbv / baseline %.2f", base * 1e3, gerbv / base);
    }
    std::printf("  %s\n", file.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<double> sizes;
    int runs = 3;
    size_t largest = 0;
    int pour = 0;
    int srImages = 0;
    std::vector<std::string> srLayers;
    bool drill = false;
    bool smallest = false;
    bool keep = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-keep") == 0)
            keep = true;
        else if ((std::strcmp(argv[i], "-largest") == 0 || std::strcmp(argv[i], "-smallest") == 0 ||
                  std::strcmp(argv[i], "-drill") == 0) &&
                 i + 2 < argc) {
            drill = std::strcmp(argv[i], "-drill") == 0;
            smallest = std::strcmp(argv[i], "-smallest") == 0;
            largest = static_cast<size_t>(std::max(1, std::atoi(argv[++i])));
            folder = argv[++i];
        } else if (std::strcmp(argv[i], "-pour") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            pour = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-sr") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            srImages = std::atoi(argv[++i]);
        else if (srImages > 0 && argv[i][0] != '-')
            srLayers.push_back(argv[i]);
        else if (argv[i][0] != '-' && std::atof(argv[i]) > 0)
            sizes.push_back(std::atof(argv[i]));
        else {
            std::fprintf(stderr, "bench_import: %s is not understood; usage: bench_import [megabytes ...] [-runs N] "
                                 "[-keep] | -largest N FOLDER [-runs N] | -smallest N FOLDER [-runs N] | -drill N FOLDER [-runs N] | -pour N [-runs N] | "
                                 "-sr N FILE... [-runs N]\n",
                         argv[i]);
            return 2;
        }
    }
    std::error_code folderError;
    if (largest > 0 && !std::filesystem::is_directory(folder, folderError)) {
        std::fprintf(stderr, "bench_import: %s is not a folder\n", folder.c_str());
        return 2;
    }
    // A folder of this run's own: several runs on one machine must not write one another's panels.
    const std::string dir = "/tmp/trazel_import_bench." + std::to_string(getpid());
    benchRunProgram({"mkdir", "-p", dir + "/settings"});
    // A settings folder of the benchmark's own: every run starts from the same settings, and none
    // writes them for a recent-files list that other runs on the machine changed.
    setenv("TRAZEL", (dir + "/settings").c_str(), 1);
    const char* other = std::getenv("TRAZEL32_BENCH_PROGRAM");
    const std::string program = other && *other ? other : benchProgramFolder() + "/trazel32";
    if (srImages > 0) {
        for (size_t k = 0; k < srLayers.size(); ++k) {
            const std::string file = dir + "/sr" + std::to_string(k) + ".gbr";
            if (!writeSrPanel(srLayers[k], file, srImages)) {
                std::fprintf(stderr, "bench_import: cannot make a panel of %s\n", srLayers[k].c_str());
                continue;
            }
            std::printf("%d x %d images of %s:\n", srImages, srImages, srLayers[k].c_str());
            benchFile(file, false, std::max(1, runs), program, dir);
        }
    } else if (pour > 0) {
        const std::string file = dir + "/pour.gbr";
        if (!writePour(file, pour)) {
            std::fprintf(stderr, "bench_import: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("a pour with %d x %d clearances in clear polarity:\n", pour, pour);
        benchFile(file, false, std::max(1, runs), program, dir);
    } else if (largest > 0) {
        const std::vector<std::string> files = largestFiles(folder, largest, drill, smallest);
        if (files.empty()) {
            std::fprintf(stderr, "bench_import: no %s files under %s\n", drill ? "Excellon" : "RS-274-X", folder.c_str());
            std::error_code error;
            std::filesystem::remove_all(dir, error);
            return 1;
        }
        for (const std::string& file : files)
            benchFile(file, drill, std::max(1, runs), program, dir);
    } else {
        if (sizes.empty())
            sizes = {40, 160};
        for (double mb : sizes)
            benchPanel(mb, std::max(1, runs), program, dir);
    }
    std::error_code error;
    if (keep)
        std::printf("files kept in %s\n", dir.c_str());
    else
        std::filesystem::remove_all(dir, error);
    return 0;
}
