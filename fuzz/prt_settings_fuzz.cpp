// Printer settings files ("plotter.dm", "printer.dm") may come from another system or be damaged:
// any bytes must read without harm, and a record read must write and read back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"
#include "reports/prt_devmode.h"
#include "reports/prt_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    char path[kPathMax];
    if (!Fuzz_WriteInput("prt_settings_fuzz_", data, size, path, sizeof path))
        return 0;
    PrinterSettings r;
    const int read = Prt_ReadSettingsFile(&r, path);
    Prt_BlockIsSound(r);
    Prt_DevModeDpi(r.block);
    if (read && !r.block.empty()) {
        if (!Prt_WriteSettingsFile(r, path))
            std::abort();
        PrinterSettings back;
        if (!Prt_ReadSettingsFile(&back, path) || back.block != r.block || std::string(back.device) != r.device ||
            back.checksum != r.checksum)
            std::abort();
    }
    ::unlink(path);
    return 0;
}
