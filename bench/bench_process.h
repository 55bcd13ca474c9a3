#pragma once
// What the side-by-side benchmarks share: a program run as a process (wall time, peak resident
// memory, processor time), medians, and a panel of copies of a real copper layer of the Gerber conformance suite
// (tools/install-deps.sh installs it; TRAZEL_GERBER_SUITE names another folder).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

struct BenchRun {
    double seconds; // -1 when the program could not start or did not exit with 0
    long peakKb;
    double cpuSeconds = 0;  // user and system time of the program and its threads
    double userSeconds = 0; // the user part of it
};

inline BenchRun benchRunProgram(const std::vector<std::string>& args)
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
    BenchRun r {-1, 0};
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage {};
        wait4(pid, &status, 0, &usage);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.peakKb = usage.ru_maxrss;
        r.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
        r.cpuSeconds = r.userSeconds + static_cast<double>(usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            r.seconds = -1;
    }
    posix_spawn_file_actions_destroy(&quiet);
    return r;
}

inline double benchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline std::string benchSuiteRoot()
{
    const char* suite = std::getenv("TRAZEL_GERBER_SUITE");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    return suite ? suite : home + "/.cache/trazel/tracespace-fixtures-4.2.7";
}

// The panel's layer: %FSLAX34Y34*%, inches, 4.4 inches square, flashes, tracks and filled zones.
inline std::string benchPanelSource()
{
    return benchSuiteRoot() + "/boards/clockblock/clockblock-F_Cu.gbr";
}

constexpr long kBenchPanelStep = 44000; // 4.4 inches in the panel layer's units (1/10,000 inch)

// Copies of the layer's body side by side: every X and Y coordinate (absolute, whole units of the
// file's format) moved by the copy's offset; the header (up to the first draw) is written once. The
// first copy stays where the layer lies, or with `centred` the copies lie about the origin: the
// design holds coordinates up to 56 inches either way, so a panel of more than 12 copies a side
// from the origin would have its far copies left out of the import.
inline bool benchWritePanel(const std::string& source, const std::string& panel, int across, int up, long step,
                            long* bytes, bool centred = false)
{
    const long firstX = centred ? -(across / 2) * step : 0, firstY = centred ? -(up / 2) * step : 0;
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
                    long v = std::stol(b.substr(k, end - k)) + (c == 'X' ? firstX + i * step : firstY + j * step);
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

// The program's folder (the benchmarks sit beside trazel32 in the build folder).
inline std::string benchProgramFolder()
{
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string bin = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    return bin.substr(0, bin.rfind('/'));
}
