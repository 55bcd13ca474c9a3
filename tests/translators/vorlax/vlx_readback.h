// The read-back of the Vorlax export through Tessel: a design's components, nets and pads as
// comparable records, the pad evaluation that the Corrin system adds when it loads an archive (our
// export writes none: its data set is ARCHIVE ROUTE_RULES PLACE_RULES, and Tessel converts only
// designs with evaluated pads), and the comparison with the tolerance of the file's unit.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "translators/vorlax/vlx_export_support.h"

// One unit of the file (10 nm) is five of ours: a coordinate or size comes back within it.
constexpr int32_t kVlxReadbackTolerance = 5;

struct VlxReadbackComp {
    std::string refdes;
    int32_t x = 0, y = 0;
    bool bottom = false;
    double rotation = 0;
};

// A pad as it lies: its aperture type and extents about the pin.
struct VlxReadbackPad {
    int type = 0;
    Box box {};
};

// A pin's pads: one aperture on one side, or a padstack's pads by layer name with its drill.
struct VlxReadbackPin {
    bool padstack = false;
    bool bottom = false;                         // a single aperture on the bottom side
    std::map<std::string, VlxReadbackPad> pads;  // by layer name; "" for a single aperture
    int32_t drill = 0;
};

struct VlxReadbackDesign {
    std::map<std::string, VlxReadbackComp> comps;        // by reference designator
    std::map<std::string, std::set<std::string>> nets;   // net name: "REFDES.pin" of two or more pins
    std::map<std::string, VlxReadbackPin> pins;          // "REFDES.pin"
};

// The design of the workspace as the read-back compares it; names in upper case, as the export
// writes reference designators.
VlxReadbackDesign VlxReadback_Of(Workspace* w);

// The exported text with evaluated pads, as Corrin makes them (pad lists by the component's side,
// turned by its orientation), added: the PAD_EVAL data set, a pad list for every component pin and
// net via, their pad definitions and lists.
std::string VlxReadback_EvaluatePads(const std::string& text);

// What differs between the exported design and the one read back, one line each; empty when
// they agree.
std::vector<std::string> VlxReadback_Differences(const VlxReadbackDesign& exported, const VlxReadbackDesign& back);

// The whole read-back of the workspace's design, exported as the text: its pads evaluated, the
// file checked by `tessel -d 1` and converted by `tessel -r x.vlx -w x.cam` in the folder, the
// design file opened in the workspace (replacing the design) and compared with what was exported.
// The differences, with a line for a check that spoke, a failed conversion or an empty output.
std::vector<std::string> VlxReadback_RoundTrip(Workspace* w, const std::string& text, const TempDir& dir);
