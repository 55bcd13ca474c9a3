// Tessel's conversion of a generated Corrin design (tests/support/vorlax_generated.h) at four
// sizes, 1,000 components and 5,000 routes up to 10,000 and 50,000: `tessel -r x.vlx -w x.cam` as a child
// process, its wall and processor time (medians of the runs) and its peak resident memory
// (ru_maxrss of the child), beside the workstation's opening of the design file it wrote
// (`trazel32 -headless x.cam`, settings in a folder of the run's own), and how each grows from
// one size to the next as a ratio per doubling of the design (1.0 flat, 2.0 linear, 4.0
// quadratic). The designs are generated and written before any run, outside the timed part. What the output holds (components and nets) says which stages
// the build converts: where the components and nets stages are not built yet, only the reading
// and the stages before them are measured.
// Usage: bench_tessel_convert [-runs N] [-keep] [components ...]   (default 3 runs; components
// 1000 2000 5000 10000, routes five times as many); TESSEL_BENCH_PROGRAM names another tessel,
// TRAZEL32_BENCH_PROGRAM another workstation.
// The files are made in a folder of the run's own under /tmp, deleted at the end unless -keep.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "support/vorlax_generated.h"

namespace {

struct Size {
    VorlaxGenSize design;
    std::string input, output;
    double megabytes = 0;
    double wall = 0, cpu = 0;
    long peakKb = 0;
    double openWall = 0;  // the workstation's opening of the output
    long openPeakKb = 0;
    bool failed = false;
    size_t components = 0, nets = 0;
    double outMegabytes = 0;
};

// The lines of the text that begin with the words ("*CMP " opens a component, "*NET " a net).
size_t countLines(const std::string& text, const std::string& start)
{
    size_t n = 0;
    for (size_t at = text.find("\n" + start); at != std::string::npos; at = text.find("\n" + start, at + 1))
        ++n;
    return n;
}

void measure(const std::string& program, const std::string& workstation, Size& s, int runs)
{
    std::vector<double> wall, cpu, open;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(s.output);
        const BenchRun r = benchRunProgram({program, "-r", s.input, "-w", s.output});
        s.failed = s.failed || r.seconds < 0;
        wall.push_back(r.seconds);
        cpu.push_back(r.cpuSeconds);
        s.peakKb = std::max(s.peakKb, r.peakKb);
        const BenchRun o = benchRunProgram({workstation, "-headless", s.output});
        open.push_back(o.seconds);
        s.openPeakKb = std::max(s.openPeakKb, o.peakKb);
    }
    s.wall = benchMedian(wall);
    s.cpu = benchMedian(cpu);
    s.openWall = benchMedian(open);
    std::ifstream in(s.output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string cam = text.str();
    s.outMegabytes = static_cast<double>(cam.size()) / 1e6;
    s.components = countLines(cam, "*CMP ");
    s.nets = countLines(cam, "*NET ");
}

// The design of the components and five times as many routes written to the file, in a child
// process: a child's peak memory counts from its parent's size when it was started (the kernel
// keeps the larger of the two across exec), so the texts must never grow this process.
bool generate(int components, const std::string& path, VorlaxGenSize* size, double* megabytes)
{
    struct Made {
        VorlaxGenSize size;
        double megabytes;
        bool written;
    };
    void* shared = mmap(nullptr, sizeof(Made), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return false;
    Made* made = new (shared) Made {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string text = VorlaxGen_Design(components, components * 5, &made->size);
        std::ofstream out(path, std::ios::binary);
        out << text;
        made->written = static_cast<bool>(out.flush());
        made->megabytes = static_cast<double>(text.size()) / 1e6;
        _exit(0);
    }
    int status = 0;
    const bool done = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && made->written;
    *size = made->size;
    *megabytes = made->megabytes;
    munmap(shared, sizeof(Made));
    return done;
}

// The growth from a to b as a ratio per doubling of the design's components.
double perDoubling(double a, double b, int na, int nb)
{
    if (a <= 0 || b <= 0 || na <= 0 || nb <= na)
        return 0;
    return std::pow(b / a, std::log(2.0) / std::log(static_cast<double>(nb) / na));
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    bool keep = false;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-keep"))
            keep = true;
        else if (std::atoi(argv[i]) > 0)
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty())
        counts = {1000, 2000, 5000, 10000};
    const char* given = std::getenv("TESSEL_BENCH_PROGRAM");
    const std::string program = given ? given : benchProgramFolder() + "/tessel";
    const char* peer = std::getenv("TRAZEL32_BENCH_PROGRAM");
    const std::string workstation = peer ? peer : benchProgramFolder() + "/trazel32";
    char folder[] = "/tmp/tessel_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string base = std::string(folder) + "/settings";
    std::filesystem::create_directory(base);
    setenv("TRAZEL", base.c_str(), 1);
    std::vector<Size> sizes(counts.size());
    for (size_t k = 0; k < counts.size(); ++k) {
        Size& s = sizes[k];
        s.input = std::string(folder) + "/design" + std::to_string(counts[k]) + ".vlx";
        s.output = std::string(folder) + "/design" + std::to_string(counts[k]) + ".cam";
        if (!generate(counts[k], s.input, &s.design, &s.megabytes)) {
            std::fprintf(stderr, "%s could not be written\n", s.input.c_str());
            return 1;
        }
    }
    std::printf("tessel -r x.vlx -w x.cam (%s), %d runs each, median times, peak resident memory of the child\n",
                program.c_str(), runs);
    std::printf("%6s %6s %6s %5s %7s | %8s %8s %8s | %7s %6s %6s | %8s %8s\n", "comps", "routes", "pins", "vias",
                "vlx MB", "wall s", "cpu s", "peak MB", "cam MB", "*CMP", "*NET", "open s", "peak MB");
    for (Size& s : sizes) {
        measure(program, workstation, s, runs);
        std::printf("%6d %6d %6d %5d %7.1f | %8.3f %8.3f %8.1f | %7.2f %6zu %6zu | %8.3f %8.1f%s\n", s.design.components,
                    s.design.routes, s.design.pins, s.design.vias, s.megabytes, s.wall, s.cpu, double(s.peakKb) / 1024.0,
                    s.outMegabytes, s.components, s.nets, s.openWall, double(s.openPeakKb) / 1024.0,
                    s.failed ? "  (a conversion failed)" : "");
        std::fflush(stdout);
    }
    std::printf("growth per doubling of the design (1.0 flat, 2.0 linear, 4.0 quadratic)\n");
    for (size_t k = 1; k < sizes.size(); ++k) {
        const Size &a = sizes[k - 1], &b = sizes[k];
        const int na = a.design.components, nb = b.design.components;
        std::printf("%6d -> %6d: tessel wall x%.2f  cpu x%.2f  peak memory x%.2f | open wall x%.2f  peak memory x%.2f\n",
                    na, nb, perDoubling(a.wall, b.wall, na, nb), perDoubling(a.cpu, b.cpu, na, nb),
                    perDoubling(double(a.peakKb), double(b.peakKb), na, nb), perDoubling(a.openWall, b.openWall, na, nb),
                    perDoubling(double(a.openPeakKb), double(b.openPeakKb), na, nb));
    }
    if (keep)
        std::printf("files kept in %s\n", folder);
    else
        std::filesystem::remove_all(folder);
    bool failed = false;
    for (const Size& s : sizes)
        failed = failed || s.failed;
    return failed ? 1 : 0;
}
