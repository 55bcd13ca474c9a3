// Fuzz target of the HP-GL reader: any bytes are probed and then read as a plot file into a fresh
// workspace with a D-code table; the read ends with one of its results and never crashes,
// overflows, loops without end or leaks.
#include <cstddef>
#include <cstdint>

#include "fuzz_workspace.h"
#include "gerber/gbr_file.h"
#include "gerber/hpgl_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    GbrFile* file = GbrFile_FromMemory(data, size);
    HpglProbeResult probe{};
    Hpgl_ProbeSource(w, file, &probe);
    GbrFile_Seek(file, 0);
    if (size > 0 && (data[0] & 1))
        Hpgl_SetScaleMode(w); // the recentring read with its pre-scan
    Hpgl_ReadSource(w, file, 0, 0);
    GbrFile_Close(file);
    Fuzz_DoneWorkspace(w);
    return 0;
}
