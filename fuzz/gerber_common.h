#pragma once
// What the Gerber reader's fuzz targets share: the bytes read with the given format type of slot 0
// into a fresh workspace with a D-code table, everything freed afterwards.
#include <cstddef>
#include <cstdint>

#include "fuzz_workspace.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "model/machine_format.h"

// `check`, when given, looks at the design the read left before it is freed.
inline void FuzzGbr_Read(const uint8_t* data, size_t size, int32_t formatType, void (*check)(Workspace*) = nullptr)
{
    Workspace* w = Fuzz_ApertureWorkspace();
    Fmt_SetType(w, kMachinePhotoplotter, formatType);
    GbrFile* file = GbrFile_FromMemory(data, size);
    Gbr_ReadSource(w, file, "fuzz", -1, 0, 0, 0, nullptr);
    GbrFile_Close(file);
    if (check)
        check(w);
    Fuzz_DoneWorkspace(w);
}
