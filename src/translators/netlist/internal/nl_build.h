#pragma once
// The builders of the netlist import: they match the records of a native netlist against the
// design, report their findings, and in the naming pass give the design nets the imported names.
// Pass 1 checks, pass 2 names; a net that has been named in this import carries the seen mark
// (the net's mark bit) until the import ends.
#include <cstdint>

#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/nl_names.h"

struct Workspace;

// What one import owns while it runs: its report and its name table. A builder run on its own (a
// test, a fuzzer) makes an empty one and empties its names afterwards (NlNames_Clear).
struct NlImport {
    NlReport report;
    NlNameTable names;
};

void NlBuild_ClearSeen(Workspace* w);
// The whole refdes/pin import of a parsed file (checks, then naming cycles); the worst result.
int NlBuild_PinFile(Workspace* w, NlImport& im, const NlPinFile& file);
// The whole coordinate import of a parsed file with the point tolerance; the worst result.
int NlBuild_CoordFile(Workspace* w, NlImport& im, const NlCoordFile& file, int32_t tolerance);
