// Fuzz target of the logs: any bytes stand as an earlier summary log that a new period keeps aside
// and puts back whole below its own lines, and their first line is written to both logs as a
// macro's line. Never a crash; the older content comes back byte for byte and nothing is left
// aside.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_temp.h"
#include "fuzz_workspace.h"
#include "platform/os/os_path.h"
#include "polygons/log_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the run's one workspace (a fuzz target's entry point has no context).
    static Workspace* w = Fuzz_NewWorkspace();
    char path[kPathMax];
    if (!Fuzz_WriteInput("trazel_fuzz_log_", data, size, path, sizeof path))
        return 0;
    const std::string older(reinterpret_cast<const char*>(data), size);
    const std::string line = older.substr(0, older.find_first_of(std::string("\n\0", 2)));
    const std::string data_log = std::string(path) + ".data";
    Log_SummaryOn(w, path);
    Log_DataOn(w, data_log.c_str());
    Log_WriteSummary(w, {line});
    Log_WriteData(w, line.c_str());
    Log_DataOff(w);
    Log_SummaryOff(w);
    std::string text, logged;
    if (!Os_ReadFile(path, text) || text.size() < older.size() + 1 ||
        text.compare(text.size() - older.size() - 1, std::string::npos, "\n" + older) != 0) {
        std::fprintf(stderr, "the earlier summary log did not come back whole below the new period\n");
        std::abort();
    }
    if (Path_Exists((std::string(path) + ".tmp").c_str()) || !Os_ReadFile(data_log.c_str(), logged) ||
        (!line.empty() && logged.find("\n" + line + "\n") == std::string::npos)) {
        std::fprintf(stderr, "the kept file stayed or the data log lost the macro's line\n");
        std::abort();
    }
    std::remove(path);
    std::remove(data_log.c_str());
    return 0;
}
