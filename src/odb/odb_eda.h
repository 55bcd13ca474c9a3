#pragma once
// The EDA data file of a step (eda/data): the layers its feature ids refer to (LYR), the nets
// with their sub-nets (component pins, vias, traces, planes) and the features that make them
// (FID), the packages with their pins and outlines, and the feature groups.
//
// Read: numbers in the file's UNITS (inches without one) and held in inches; the records may come
// in any order (writers differ); a line that fits no record is logged with its line number and
// skipped; the attribute part of a line (";...") and "ID=" fields are not kept. Package pins whose
// names are all numbers are put in numeric order, each keeping its position in the file.
// Written: inches at four decimals, nets, then packages, then groups, each after a numbered
// comment line.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class OdbErrorLog;

enum class OdbFidType : uint8_t { Copper, Layer, Hole }; // C, L, H

struct OdbFid {
    OdbFidType type = OdbFidType::Copper;
    int32_t layer = 0;   // position in the LYR line
    int32_t feature = 0; // position in that layer's features file
    bool operator==(const OdbFid&) const = default;
};

enum class OdbSubnetKind : uint8_t { Toeprint, Via, Trace, Plane };

struct OdbSubnet {
    OdbSubnetKind kind = OdbSubnetKind::Trace;
    bool top = true;          // toeprint: side T
    int32_t component = -1;   // toeprint: the CMP record's position in its side's components file
    int32_t toeprint = -1;    // toeprint: the pin's position in its component
    int fill = 0, cutout = 0; // plane: S H O, C R O E
    double fillSize = 0.05;   // plane, inches
    std::vector<OdbFid> fids;
    bool operator==(const OdbSubnet&) const = default;
};

struct OdbEdaNetRecord {
    std::string name;
    std::vector<std::string> properties; // PRP lines after the keyword, as read
    std::vector<OdbSubnet> subnets;
    bool operator==(const OdbEdaNetRecord&) const = default;
};

// One line of a contour outline: OB x y I|H, OS x y, OC xe ye xc yc Y|N, OE.
struct OdbContourLine {
    std::string key;
    std::vector<double> numbers; // inches
    char letter = 0;             // OB: I or H; OC: Y (clockwise) or N
    bool operator==(const OdbContourLine&) const = default;
};

enum class OdbOutlineKind : uint8_t { Circle, Square, Rect, Contour };

// CR x y radius; SQ x y half-side; RC x y width height; CT ... CE.
struct OdbOutline {
    OdbOutlineKind kind = OdbOutlineKind::Circle;
    double values[4] = {0, 0, 0, 0}; // inches
    std::vector<OdbContourLine> contour;
    bool operator==(const OdbOutline&) const = default;
};

enum class OdbPinType : uint8_t { Through, Blind, Surface }; // T, B, S

struct OdbEdaPin {
    std::string name;
    OdbPinType type = OdbPinType::Through;
    double x = 0, y = 0, finishedHole = 0; // inches
    char electrical = 'U', mount = 'U';
    int32_t number = -1; // position in the package as read
    std::vector<OdbOutline> outlines;
    bool operator==(const OdbEdaPin&) const = default;
};

struct OdbEdaPackage {
    std::string name;
    double pitch = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0; // inches
    std::vector<OdbOutline> outlines;
    std::vector<std::string> properties;
    std::vector<OdbEdaPin> pins;
    // The pin whose position as read is that number; null when none.
    const OdbEdaPin* PinNumbered(int32_t number) const;
    bool operator==(const OdbEdaPackage&) const = default;
};

struct OdbFeatureGroup {
    std::vector<std::string> properties;
    std::vector<OdbFid> fids;
    bool operator==(const OdbFeatureGroup&) const = default;
};

struct OdbEdaFile {
    std::string source;                  // after HDR
    std::vector<std::string> layers;     // the LYR names, in order
    std::vector<std::string> properties; // PRP lines of the header
    std::vector<OdbEdaNetRecord> nets;
    std::vector<OdbEdaPackage> packages;
    std::vector<OdbFeatureGroup> groups;
    // The last net when it is "$NONE$" (any case): the net of pins without one.
    const OdbEdaNetRecord* NoneNet() const;
    bool operator==(const OdbEdaFile&) const = default;
};

bool Odb_IsNoneNet(const std::string& name);

// Reads the text; bad lines go to the log (with the shown name and line) and are skipped.
OdbEdaFile Odb_ParseEdaData(const std::string& text, OdbErrorLog* log, const std::string& shown);
// The file's text, dated by now.
std::string Odb_EdaDataText(const OdbEdaFile& file, std::time_t now);
// Pins named by numbers only into ascending order of those numbers; other packages as they are.
void Odb_SortPins(OdbEdaPackage& package);
