// Printing of a 10 x 10 panel to PDF: the four copper layers of a panel of 100 copies of a KiCad
// (PCBNEW) board of the Gerber conformance suite (its two copper layers, each taken twice, stand
// for the four layers of a multilayer board), imported once into a design file; then
// `trazel32 -headless` prints every layer fitted on a Letter sheet of its own (PlotSeparateSheets@)
// through the built-in PDF device. Reported: the median wall time of the print run (start-up and
// design load included, measured beside the same run without the print), the PDF's size and the
// peak resident memory. Usage: bench_print [copies across] [copies up] [runs]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"

int main(int argc, char** argv)
{
    const int across = argc > 1 ? std::atoi(argv[1]) : 10;
    const int up = argc > 2 ? std::atoi(argv[2]) : 10;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string board = benchSuiteRoot() + "/boards/clockblock/clockblock-";
    const std::string program = benchProgramFolder() + "/trazel32";
    const std::string dir = "/tmp/trazel_print_bench";
    const std::string design = dir + "/panel.cam", importMacro = dir + "/import.mac";
    benchRunProgram({"rm", "-rf", dir});
    benchRunProgram({"mkdir", "-p", dir + "/base"});
    setenv("TRAZEL", (dir + "/base").c_str(), 1);
    std::ofstream imp(importMacro);
    imp << "setup_fmtype@ 0,1\n";
    long bytes = 0;
    const char* layers[] = {"F_Cu", "B_Cu", "F_Cu", "B_Cu"};
    for (int i = 0; i < 4; ++i) {
        const std::string panel = dir + "/layer" + std::to_string(i) + ".gbr";
        long b = 0;
        if (!benchWritePanel(board + layers[i] + ".gbr", panel, across, up, kBenchPanelStep, &b)) {
            std::fprintf(stderr, "cannot read %s%s.gbr\n", board.c_str(), layers[i]);
            return 1;
        }
        bytes += b;
        imp << "importgbrfile@ " << i << ",0,0,\"" << panel << "\"\n";
    }
    imp << "setsaveasfile@ \"" << design << "\"\n";
    imp.close();
    if (benchRunProgram({program, "-headless", "-M", importMacro}).seconds < 0) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    const std::string printMacro = dir + "/print.mac", idleMacro = dir + "/idle.mac";
    std::ofstream(printMacro) << "print_SetHeader@ \"On\"\nPlotLayerScale@ \"fit\"\nPlotLayerOffsetCenter@\n"
                                 "PlotLayer@ \"0\"\nPlotLayer@ \"1\"\nPlotLayer@ \"2\"\nPlotLayer@ \"3\"\n"
                                 "PlotSeparateSheets@ \"fill\"\n";
    std::ofstream(idleMacro) << "print_SetHeader@ \"On\"\n";
    std::vector<double> printTimes, idleTimes;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const BenchRun p = benchRunProgram({program, "-headless", design, "-M", printMacro});
        const BenchRun q = benchRunProgram({program, "-headless", design, "-M", idleMacro});
        if (p.seconds < 0 || q.seconds < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        printTimes.push_back(p.seconds);
        idleTimes.push_back(q.seconds);
        peak = std::max(peak, p.peakKb);
    }
    std::ifstream pdf(dir + "/base/plot.pdf", std::ios::binary | std::ios::ate);
    const double printSeconds = benchMedian(printTimes), idleSeconds = benchMedian(idleTimes);
    std::printf("panel of %d x %d copies, 4 copper layers, %.1f MB of Gerber: print run %.3f s (load alone %.3f s, "
                "printing %.3f s), PDF %.2f MB for 4 Letter pages at 300 dpi, peak %ld MB\n",
                across, up, bytes / 1e6, printSeconds, idleSeconds, printSeconds - idleSeconds,
                pdf ? double(pdf.tellg()) / 1e6 : -1.0, peak / 1024);
    return 0;
}
