#pragma once
// The builders of the netlist import: they match the records of a native netlist against the
// design, report their findings, and in the naming pass give the design nets the imported names.
// Pass 1 checks, pass 2 names; a net that has been named in this import carries the seen mark
// (the net's mark bit) until the import ends.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/geom_types.h"

#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/nl_names.h"

struct Net;
struct NlPinIndex;
struct Workspace;

// What one import owns while it runs: its report and its name table. A builder run on its own (a
// test, a fuzzer) makes an empty one and empties its names afterwards (NlNames_Clear).
struct NlImport {
    NlReport report;
    NlNameTable names;
    NlPinIndex* pinIndex = nullptr; // the refdes/pin builder's index of the design, while it runs
    bool stopped = false;           // a stop signal came: the builder left its records unread
    // Why the copper compare found the netlist off the copper as a whole (another origin or unit),
    // for the message that ends the import; empty when it did not.
    std::string offCopper;
};

// A stop signal (SIGTERM, SIGINT) ends a builder's pass at the next record, as Cancel would; the
// import then reports that it was stopped (before naming: nothing renamed). True when stopping.
bool NlBuild_StopAsked(NlImport& im);
// The stop's finding and the import's answer (kNlUnreadable), once a builder stopped.
int NlBuild_Stopped(Workspace* w, NlImport& im, int pass);

void NlBuild_ClearSeen(Workspace* w);
// The whole refdes/pin import of a parsed file (checks, then naming cycles); the worst result.
int NlBuild_PinFile(Workspace* w, NlImport& im, const NlPinFile& file);
// The whole coordinate import of a parsed file with the point tolerance; the worst result.
int NlBuild_CoordFile(Workspace* w, NlImport& im, const NlCoordFile& file, int32_t tolerance);

// The design net found at each place and side. The import renames nets but moves nothing, so one
// place is looked up once for both passes and the copper compare.
using NlLocated = std::map<std::tuple<int32_t, int32_t, int>, Net*>;
// The first design net whose vias, pins or nodes hold the point on the side (0 both, 1 top, 2
// bottom), else the first whose objects do; null for none.
Net* NlBuild_LocateOnce(Workspace* w, NlLocated& located, GeomPoint at, int side, int32_t tolerance);
// Whether the net's vias, pins, nodes or objects hold the point on the side.
bool NlBuild_NetHolds(Workspace* w, Net* net, GeomPoint at, int side, int32_t tolerance);
// After the check pass: the opens and shorts of the imported nets against the design's copper,
// reported and marked on the NetCheck layer, and a note when no point meets the copper at all
// (another origin or unit); kNlErrors when any was found, else kNlClean.
int NlBuild_CompareCopper(Workspace* w, NlImport& im, const NlCoordFile& file, NlLocated& located, int32_t tolerance);

// A point of the netlist for the alignment search, in design units, with its side.
struct NlAlignPoint {
    GeomPoint at;
    int side;
};
struct NlAlignment {
    GeomPoint shift{0, 0}; // added to the netlist's points
    int onCopper = 0;      // of the points tried, those the shift puts on a design net
    int tried = 0;
};
// The shift that puts nine in ten or more of the points (a spread sample) on the design nets'
// copper, tried among the shifts from a few points to the nets' pads that most points agree on;
// false when none does.
bool NlBuild_FindAlignment(Workspace* w, const std::vector<NlAlignPoint>& points, int32_t tolerance,
                           NlAlignment* out);
