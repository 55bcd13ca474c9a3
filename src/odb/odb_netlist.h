#pragma once
// The netlist file of a step (netlists/cadnet/netlist, or refnet): a header line
// "H optimize y|n staggered y|n", the net names ("$<serial> <name>") and one line per netlist
// point: net number, radius, x, y, side (T, D, B), width and height when the radius is 0, end
// (e/m), exposure (e, c, p, s), then flag words and "staggered x y r".
//
// Import reads the points and compares the names with the nets of the EDA data: the names that
// no net there carries are counted. Export writes the header alone: the
// nets travel in the EDA data.
#include <cstdint>
#include <string>
#include <vector>

class OdbErrorLog;

enum class OdbNetSide : int { Top = 0, Drilled = 1, Bottom = 2 };

struct OdbNetlistPoint {
    int32_t net = 0;
    double radius = 0, x = 0, y = 0; // inches
    OdbNetSide side = OdbNetSide::Top;
    double width = 0, height = 0;    // when the radius is 0
    bool end = false;                // "e": the end of a net
    int exposure = 0;                // 0 e, 1 c, 2 p, 3 s
    bool c = false, v = false, f = false, t = false, m = false, x1 = false, e = false;
    double staggeredX = 0, staggeredY = 0, staggeredRadius = 0;
    int by = 4; // 0 c, 1 s, 2 b, 3 a, 4 none
    bool operator==(const OdbNetlistPoint&) const = default;
};

struct OdbNetlistFile {
    bool optimize = false, staggered = false;
    // By serial; a serial out of range or read twice is logged and its line skipped.
    std::vector<std::string> names;
    std::vector<OdbNetlistPoint> points;
    // Null for a net number outside the table.
    const std::string* NameOf(int32_t net) const;
};

// Reads the text; every bad line or field is logged with its line number (`shown` names the
// file) and reading goes on, the point keeping what was read.
OdbNetlistFile Odb_ParseNetlist(const std::string& text, OdbErrorLog* log, const std::string& shown);
std::string Odb_NetlistText(const OdbNetlistFile& netlist);
