// The conversion of a generated Corrin design by `tessel -r design.vlx -w design.cam`, beside the
// workstation's own opening of the design file it wrote (`trazel32 -headless design.cam`), at
// three sizes: components on the top and bottom side, two pins each, one net from every second
// pin to the next component's first, each net with a through via and five routes (two joining
// the pins to the via, three tracks of no terminal). The full size is 10,000 components and
// 50,000 routes. Reported: the median wall time and peak resident memory of both programs at
// each size, and how each figure grew from the size before (2.0 for a doubled design is linear).
// Usage: bench_tessel_convert [components ...] [-runs N]   (default: 2500 5000 10000, 3 runs).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"

namespace {

constexpr int kRoutesPerNet = 5;

std::string header() {
    return R"((VORLAX
  (FORMAT VORLAX 6 0)
  (DESIGN
    (DATASET PAD_EVAL)
    (PAPER (NAME "sheet") (BOX (PT 0 0) (PT 297000 210000)) (DESIGNORIGIN (PT 0 0)) (PAPERSCALE (E 1 0)))
    (SIGNALLIST
)";
}

std::string technology() {
    return R"(    (TEXTINFO)
    (ZONEINFO (BOX (PT 0 0) (PT 297000 210000)) (HZONE 8 ZONE_NUM) (VZONE 6 ZONE_ALPHA))
    (STYLEINFO (STYLESIZE 0))
    (TECHNOLOGY
      (NAME "four layers")
      (MATERIALLIB)
      (LAYERSTACK
        (LAYER TOP (NAME "top") (ID 1) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER))))
        (LAYER IN1 (NAME "inner 1") (ID 2) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER))))
        (LAYER IN2 (NAME "inner 2") (ID 3) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER))))
        (LAYER BOTTOM (NAME "bottom") (ID 4) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER))))
        (LAYER SILK (NAME "silk") (ID 5) (LAYERDESC (LAYERUSAGE SILKSCREEN) (ALLOWS))))
      (GLOBALLAYERS)
      (PADCODELIB
        (PADCODE VIA30 (NAME "via")
          (PADCODEDESC (DRILL (NAME "drill") (DRILLSIZE 300) (PLATED)) (PADSTACK TOP (PAD R60 TOP) (PAD R60 BOTTOM))))
        (PADCODE SMD (NAME "land") (PADCODEDESC (PADSTACK TOP (PAD R60 TOP))))
        (PADSHAPE R60 (PADROUND 600 (FILLEDFIGURE (CIRCLE 300 (PT 0 0)))))))
)";
}

std::string footer() {
    return R"(    (PADDEFN PD_R60 (POSPAD (FLASHRND 600 0) (FILLEDFIGURE (CIRCLE 300 (PT 0 0)))))
    (PADLIST PL_TOP (PADINST PD_R60 TOP))
    (PADLIST PL_BOT (PADINST PD_R60 BOTTOM))
    (PADLIST PL_THRU (PADINST PD_R60 TOP) (PADINST PD_R60 IN1) (PADINST PD_R60 IN2) (PADINST PD_R60 BOTTOM))
    (PART CAP (NAME "capacitor"))
    (PACKALT CHIPA (NAME "chip") (PACKREF CHIP)
      (PACKALTDESC (BOX (PT -1500 -500) (PT 1500 500)) (INSERTDATA) (SYMDATA)
        (PACKALTTERM P1 (ID 1) (POSITION (PT -1000 0)) (PADCODEREF SMD))
        (PACKALTTERM P2 (ID 2) (POSITION (PT 1000 0)) (PADCODEREF SMD))))
    (PACKAGE CHIP (NAME "chip")
      (PACKDESC (SYMNAME "chip") (LEADFORM SMD) (PACKTERM P1 (NAME "1") (ID 1)) (PACKTERM P2 (NAME "2") (ID 2)))))
  (FILEINFO (JOBFILE "bench.vlx") (JOBNAME "bench") (JOBDESC "generated") (APPLICATION PCB)
    (TIMESTAMP 2027 1 2 12 0 0) (CREATETIME 1) (LASTEDITTIME 1) (ELAPSEDTIME 0) (VORLAXTIME 1)))
)";
}

std::string pt(long x, long y) { return "(PT " + std::to_string(x) + " " + std::to_string(y) + ")"; }

// Components on a grid of 100 columns, 5 mm apart; every other one on the bottom.
bool writeDesign(const std::string& path, int components) {
    std::ofstream out(path);
    out << header();
    for (int n = 0; n < components; ++n) out << "      (SIGNAL S" << n << " (NAME \"net" << n << "\"))\n";
    out << "    )\n" << technology();
    auto x = [](int k) { return 5000L * (k % 100); };
    auto y = [](int k) { return 5000L * (k / 100); };
    for (int k = 0; k < components; ++k) {
        const bool bottom = k % 2;
        const char* list = bottom ? "PL_BOT" : "PL_TOP";
        out << "    (COMPONENT U" << k << " (NAME \"U" << k << "\") (COMPDEFN (PARTREF CAP) (PACKALTREF CHIPA))"
            << " (LOCATION (POSITION " << pt(x(k), y(k)) << ") (SIDE " << (bottom ? "BOTTOM" : "TOP") << "))"
            << " (COMPPIN P1 (ID 1) (PADCODEREF SMD) (PADLISTREF " << list << "))"
            << " (COMPPIN P2 (ID 2) (PADCODEREF SMD) (PADLISTREF " << list << ")))\n";
    }
    for (int n = 0; n < components; ++n) {
        const int next = (n + 1) % components;
        const long vx = x(n) + 2500, vy = y(n) + 2500;
        const std::string via = "V" + std::to_string(n);
        out << "    (NET N" << n << " (SIGNALREF S" << n << ") (NETJOINS (COMPPINREF P2 (COMPREF U" << n
            << ")) (COMPPINREF P1 (COMPREF U" << next << ")))\n"
            << "      (VIA " << via << " (POSITION " << pt(vx, vy) << ") (PADCODEREF VIA30) (LAYERRANGE TOP BOTTOM)"
            << " (PADLISTREF PL_THRU))\n"
            << "      (ROUTE (JOINS (COMPPINREF P2 (COMPREF U" << n << ")) (VIAREF " << via << ")) (LAYERREF TOP)"
            << " (PATHFIGURE (PATH " << pt(x(n) + 1000, y(n)) << " " << pt(vx, vy) << ") (WIDTH 150)))\n"
            << "      (ROUTE (JOINS (VIAREF " << via << ") (COMPPINREF P1 (COMPREF U" << next << "))) (LAYERREF BOTTOM)"
            << " (PATHFIGURE (PATH " << pt(vx, vy) << " " << pt(x(next) - 1000, y(next)) << ") (WIDTH 150)))\n";
        for (int r = 2; r < kRoutesPerNet; ++r)
            out << "      (ROUTE (JOINS (NOTERM) (NOTERM)) (LAYERREF " << (r % 2 ? "IN1" : "IN2")
                << ") (PATHFIGURE (PATH " << pt(vx, vy + 100 * r) << " " << pt(vx + 2000, vy + 100 * r) << " "
                << pt(vx + 2000, vy + 100 * r + 1000) << ") (WIDTH 100)))\n";
        out << "    )\n";
    }
    out << footer();
    return static_cast<bool>(out);
}

struct Figures {
    double seconds = 0, peakMb = 0;
};

Figures median(const std::vector<BenchRun>& runs) {
    std::vector<double> s, m;
    for (const BenchRun& r : runs) s.push_back(r.seconds), m.push_back(double(r.peakKb) / 1024.0);
    return {benchMedian(s), benchMedian(m)};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {2500, 5000, 10000};
    const std::string bin = TRAZEL_BIN_DIR;
    char folder[] = "/tmp/tessel_convert_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    // The workstation keeps its settings in a folder of the run's own.
    const std::string base = std::string(folder) + "/base";
    std::filesystem::create_directory(base);
    setenv("TRAZEL", base.c_str(), 1);
    std::printf("%10s %8s | %22s | %22s | %s\n", "components", "routes", "tessel (s, MB)", "trazel32 open (s, MB)",
                "growth tessel s, MB / open s, MB");
    Figures lastConvert, lastOpen;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        const std::string vlx = std::string(folder) + "/d" + std::to_string(n) + ".vlx";
        const std::string cam = std::string(folder) + "/d" + std::to_string(n) + ".cam";
        if (!writeDesign(vlx, n)) return 1;
        std::vector<BenchRun> convert, open;
        for (int r = 0; r < runs; ++r) {
            convert.push_back(benchRunProgram({bin + "/tessel", "-r", vlx, "-w", cam}));
            open.push_back(benchRunProgram({bin + "/trazel32", "-headless", cam}));
        }
        for (const BenchRun& r : convert)
            if (r.seconds < 0 || std::filesystem::file_size(cam) == 0) return std::printf("tessel failed at %d\n", n), 1;
        const Figures c = median(convert), o = median(open);
        std::printf("%10d %8d | %10.2f %10.1f | %10.2f %10.1f |", n, n * kRoutesPerNet, c.seconds, c.peakMb, o.seconds,
                    o.peakMb);
        if (i > 0)
            std::printf(" x%.2f x%.2f / x%.2f x%.2f (size x%.2f)", c.seconds / lastConvert.seconds,
                        c.peakMb / lastConvert.peakMb, o.seconds / lastOpen.seconds, o.peakMb / lastOpen.peakMb,
                        double(n) / sizes[i - 1]);
        std::printf("\n");
        lastConvert = c, lastOpen = o;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
