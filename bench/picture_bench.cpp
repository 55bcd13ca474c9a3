// Batch pictures side by side with gerbv: a panel of copies of a real copper layer from the Gerber
// conformance suite (tools/install-deps.sh installs it; TRAZEL_GERBER_SUITE names another folder)
// is imported once into a design file; then `trazel32 -headless -render` of the design and
// `gerbv -x png` of the Gerber file picture the same window at 300 and 1200 dpi, in interleaved
// runs. Reported per program: the median wall time, the input's megabytes per second and the
// peak resident memory. Usage: bench_picture [copies across] [copies up] [runs]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"

int main(int argc, char** argv)
{
    int across = argc > 1 ? std::atoi(argv[1]) : 2;
    int up = argc > 2 ? std::atoi(argv[2]) : 2;
    int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    std::string source = benchPanelSource();
    std::string program = benchProgramFolder() + "/trazel32";
    std::string dir = "/tmp/trazel_picture_bench";
    std::string panel = dir + "/panel.gbr", design = dir + "/panel.cam", macro = dir + "/import.mac";
    benchRunProgram({"mkdir", "-p", dir});
    long bytes = 0;
    if (!benchWritePanel(source, panel, across, up, kBenchPanelStep, &bytes)) {
        std::fprintf(stderr, "cannot read %s or write %s\n", source.c_str(), panel.c_str());
        return 1;
    }
    std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << panel << "\"\nsetsaveasfile@ \"" << design
                         << "\"\n";
    if (benchRunProgram({program, "-headless", "-M", macro}).seconds < 0) {
        std::fprintf(stderr, "the import of %s failed\n", panel.c_str());
        return 1;
    }
    double width = across * 4.4, height = up * 4.4;
    std::printf("panel of %d x %d copies of %s: %.1f MB, window %.1f x %.1f inch\n", across, up, source.c_str(),
                bytes / 1e6, width, height);
    bool refused = false;
    for (int dpi : {300, 1200}) {
        char window[64], offset[64], size[64];
        std::snprintf(window, sizeof window, "0,0,%.4f,%.4f", width, height);
        std::snprintf(offset, sizeof offset, "0;0");
        std::snprintf(size, sizeof size, "%.4fx%.4f", width, height);
        std::vector<std::string> ours {program, "-headless", "-render", dir + "/ours.png", "-dpi", std::to_string(dpi),
                                       "-window", window, design};
        std::vector<std::string> theirs {"gerbv", "-x", "png", "-D", std::to_string(dpi), "-B", "0", "-O", offset,
                                         "-W", size, "-b", "#FFFFFF", "-f", "#000000FF", "-o", dir + "/gerbv.png",
                                         panel};
        std::vector<double> ourTimes, theirTimes;
        long ourPeak = 0, theirPeak = 0;
        for (int i = 0; i < runs; ++i) {
            BenchRun a = benchRunProgram(ours), b = benchRunProgram(theirs);
            ourTimes.push_back(a.seconds);
            theirTimes.push_back(b.seconds);
            ourPeak = std::max(ourPeak, a.peakKb);
            theirPeak = std::max(theirPeak, b.peakKb);
        }
        // A picture either program refuses (a window too large for the resolution) has no time.
        const auto failed = [](const std::vector<double>& times) {
            return std::any_of(times.begin(), times.end(), [](double s) { return s < 0; });
        };
        if (failed(ourTimes) || failed(theirTimes)) {
            std::fprintf(stderr, "%5d dpi: %s could not make the picture; try a smaller panel\n", dpi,
                         failed(ourTimes) ? "trazel32" : "gerbv");
            refused = true;
            continue;
        }
        double o = benchMedian(ourTimes), t = benchMedian(theirTimes);
        std::printf("%5d dpi (%ld x %ld pixels): trazel32 %.3f s %.1f MB/s peak %ld MB | gerbv %.3f s %.1f MB/s peak "
                    "%ld MB | gerbv / trazel32 %.2f\n",
                    dpi, static_cast<long>(width * dpi + 0.5), static_cast<long>(height * dpi + 0.5), o, bytes / 1e6 / o,
                    ourPeak / 1024, t, bytes / 1e6 / t, theirPeak / 1024, t / o);
    }
    return refused ? 1 : 0;
}
