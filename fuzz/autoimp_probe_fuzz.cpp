// Fuzz target of AutoImport's file readers: any bytes as a file of the job folder go through the
// format guesser's passes (Gerber and Excellon) and the NC, DXF, IPC and GAP probes; each
// answers and never crashes, overflows, loops without end or leaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "gerber/gbr_guess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& folder = Fuzz_TempFolder("autoimp_probe_fuzz_");
    if (folder.empty())
        return 0;
    static const std::string path = folder + "/input.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    GbrGuessSession session;
    FormatGuess g;
    GbrGuess_Reset(&g, size > 0 ? data[0] % 3 : 2);
    GbrGuess_File(&session, path.c_str(), &g);
    GbrGuess_Reset(&g, 0);
    g.trailing = size > 1 ? data[1] & 1 : 0;
    GbrGuess_NcFile(&session, path.c_str(), &g);
    AutoImpNcProbe nc;
    AutoImp_ProbeNc(path.c_str(), 1, &nc);
    AutoImp_ProbeDxf(path.c_str());
    AutoImp_ProbeIpc(path.c_str());
    AutoImpFile file;
    file.path = path;
    AutoImp_HasGapHeader(file);
    std::remove(path.c_str());
    return 0;
}
