// Batch pictures side by side with gerbv: a panel of copies of a real copper layer from the Gerber
// conformance suite (tools/install-deps.sh installs it; TRAZEL_GERBER_SUITE names another folder)
// is imported once into a design file; then `trazel32 -headless -render` of the design and
// `gerbv -x png` of the Gerber file picture the same window at 300 and 1200 dpi, in interleaved
// runs. Reported per program: the median wall time, the input's megabytes per second and the
// peak resident memory. Usage: bench_picture [copies across] [copies up] [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds;
    long peakKb;
};

Run runProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run r {-1, 0};
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage {};
        wait4(pid, &status, 0, &usage);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.peakKb = usage.ru_maxrss;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            r.seconds = -1;
    }
    posix_spawn_file_actions_destroy(&quiet);
    return r;
}

// Copies of the layer's body side by side: every X and Y coordinate (absolute, whole units of the
// file's format) moved by the copy's offset; the header (up to the first draw) is written once.
bool writePanel(const std::string& source, const std::string& panel, int across, int up, long step, long* bytes)
{
    std::ifstream in(source);
    std::vector<std::string> header, body;
    std::string line;
    bool inBody = false;
    while (std::getline(in, line)) {
        if (line.rfind("M02", 0) == 0)
            break;
        inBody = inBody || line.find("D0") != std::string::npos || line.rfind("G36", 0) == 0;
        (inBody ? body : header).push_back(line);
    }
    std::ofstream out(panel);
    for (const std::string& h : header)
        out << h << '\n';
    for (int j = 0; j < up; ++j) {
        for (int i = 0; i < across; ++i) {
            for (const std::string& b : body) {
                std::string moved;
                for (size_t k = 0; k < b.size();) {
                    char c = b[k];
                    moved += c;
                    ++k;
                    if ((c != 'X' && c != 'Y') || k >= b.size() || (b[k] != '-' && !isdigit(b[k])))
                        continue;
                    size_t end = k + 1;
                    while (end < b.size() && isdigit(b[end]))
                        ++end;
                    long v = std::stol(b.substr(k, end - k)) + (c == 'X' ? i : j) * step;
                    moved += std::to_string(v);
                    k = end;
                }
                out << moved << '\n';
            }
        }
    }
    out << "M02*\n";
    out.flush();
    *bytes = static_cast<long>(out.tellp());
    return static_cast<bool>(out);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int across = argc > 1 ? std::atoi(argv[1]) : 2;
    int up = argc > 2 ? std::atoi(argv[2]) : 2;
    int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const char* suite = std::getenv("TRAZEL_GERBER_SUITE");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string root = suite ? suite : home + "/.cache/trazel/tracespace-fixtures-4.2.7";
    std::string source = root + "/boards/clockblock/clockblock-F_Cu.gbr"; // %FSLAX34Y34*%, inches
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string bin = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    bin = bin.substr(0, bin.rfind('/'));
    std::string program = bin + "/trazel32";
    std::string dir = "/tmp/trazel_picture_bench";
    std::string panel = dir + "/panel.gbr", design = dir + "/panel.cam", macro = dir + "/import.mac";
    runProgram({"mkdir", "-p", dir});
    constexpr long kStep = 44000; // 4.4 inches in the file's units (1/10,000 inch)
    long bytes = 0;
    if (!writePanel(source, panel, across, up, kStep, &bytes)) {
        std::fprintf(stderr, "cannot read %s or write %s\n", source.c_str(), panel.c_str());
        return 1;
    }
    std::ofstream(macro) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << panel << "\"\nsetsaveasfile@ \"" << design
                         << "\"\n";
    if (runProgram({program, "-headless", "-M", macro}).seconds < 0) {
        std::fprintf(stderr, "the import of %s failed\n", panel.c_str());
        return 1;
    }
    double width = across * 4.4, height = up * 4.4;
    std::printf("panel of %d x %d copies of %s: %.1f MB, window %.1f x %.1f inch\n", across, up, source.c_str(),
                bytes / 1e6, width, height);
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
            Run a = runProgram(ours), b = runProgram(theirs);
            ourTimes.push_back(a.seconds);
            theirTimes.push_back(b.seconds);
            ourPeak = std::max(ourPeak, a.peakKb);
            theirPeak = std::max(theirPeak, b.peakKb);
        }
        double o = median(ourTimes), t = median(theirTimes);
        std::printf("%5d dpi (%ld x %ld pixels): trazel32 %.3f s %.1f MB/s peak %ld MB | gerbv %.3f s %.1f MB/s peak "
                    "%ld MB | gerbv / trazel32 %.2f\n",
                    dpi, static_cast<long>(width * dpi + 0.5), static_cast<long>(height * dpi + 0.5), o, bytes / 1e6 / o,
                    ourPeak / 1024, t, bytes / 1e6 / t, theirPeak / 1024, t / o);
    }
    return 0;
}
