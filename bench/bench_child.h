#pragma once
// Runs one engine of a side-by-side benchmark in a child process of its own, so that its peak
// memory is its own; the child prints its line: wall and CPU time (on a shared machine the wall
// time says little), peak memory and what the engine found. The figures come back to the parent
// too (all 0 when the child failed), for the ratios a benchmark prints.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <new>
#include <string>

struct BenchFigures {
    double wall = 0, cpu = 0, peakMB = 0;
};

template <class Fn> BenchFigures BenchRunChild(const char* name, Fn fn)
{
    std::fflush(stdout);
    void* shared = mmap(nullptr, sizeof(BenchFigures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    BenchFigures* back = shared == MAP_FAILED ? nullptr : new (shared) BenchFigures;
    pid_t pid = fork();
    if (pid == 0) {
        auto t0 = std::chrono::steady_clock::now();
        std::string found = fn();
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        std::printf("%-22s %9.2f s wall %9.2f s cpu  %8.1f MB peak  %s\n", name, secs, cpu, double(ru.ru_maxrss) / 1024.0,
                    found.c_str());
        std::fflush(stdout);
        if (back) *back = {secs, cpu, double(ru.ru_maxrss) / 1024.0};
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    BenchFigures figures;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-22s failed (status %d)\n", name, status);
    else if (back) figures = *back;
    if (back) munmap(shared, sizeof(BenchFigures));
    return figures;
}
