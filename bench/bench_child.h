#pragma once
// Runs one engine of a side-by-side benchmark in a child process of its own, so that its peak
// memory is its own; the child prints its line: wall and CPU time (on a shared machine the wall
// time says little), peak memory and what the engine found.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

template <class Fn> void BenchRunChild(const char* name, Fn fn)
{
    std::fflush(stdout);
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
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-22s failed (status %d)\n", name, status);
}
