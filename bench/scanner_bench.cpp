// Token scanner throughput on a generated aperture list: the list readers read every token
// through it, so it should stay far from being the bottleneck of an import.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/scan_token.h"

namespace {

std::string makeApertureList(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "D" + std::to_string(10 + i) + " ROUND " + std::to_string(5 + i % 90) + ".5, \"pad " +
                std::to_string(i) + "\" ; comment\r\n";
    return text;
}

void BM_ScanApertureList(benchmark::State& state)
{
    std::string text = makeApertureList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FILE* file = fmemopen(text.data(), text.size(), "rb");
        Scanner* scanner = Scan_Open(file);
        int tokens = 0;
        while (Scan_Get(scanner) != kScanEnd)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
        Scan_Close(scanner);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanApertureList)->Arg(10000);

} // namespace
