#pragma once
// The Voltrace import's pad-stack registries: the raw pad lines of every decal, via and jumper and
// the decal and rotation of every placed part, which the route reader consults to build
// teardrops from the pad a segment meets. They belong to one import (held by its context); a
// lookup finds the entry added last of a name first. Also the keyword classifiers of pad shapes
// and teardrop styles and the small point and angle functions the teardrop builder shares.
#include <cstdint>
#include <string>
#include <vector>

struct PlacedComp;
struct Workspace;

// One pad line of a pad stack, as the file gave it (sizes in internal units).
struct VtrPadEntry {
    int32_t lineCount = 0; // lines of the pad stack the line belongs to
    int32_t pin = 0;       // 0: the default stack of every pin (vias use 0)
    int32_t layerCode = -2; // -2 top, -1 every inner layer, 0 bottom, n > 0 file layer n
    int32_t size = 0;
    int32_t shape = 0; // Vtr_ShapeKeywordCode
    int32_t inner = 0;
    double rotation = 0.0;
    int32_t length = 0;
    int32_t offset = 0;
    int32_t drill = 0;
    int32_t thermal[4] {}; // the three lengths and the count of a thermal shape
    uint8_t nonPlated = 0;
};
using VtrPadChain = std::vector<VtrPadEntry>; // in file order

struct VtrDecalEntry {
    std::string name;
    VtrPadChain pads;
};
struct VtrViaEntry {
    std::string name;
    int32_t drill = 0, start = 0, end = 0;
    VtrPadChain pads;
};
struct VtrJumperEntry {
    std::string name;
    int32_t words[6] {}; // words[0] the jumper's via flag
    const VtrPadChain* pads = nullptr; // the jumper definition's, not owned
    std::string via1, via2;
};
struct VtrPartEntry {
    std::string refdes;
    std::string decal;
    double rotation = 0.0;
};

// Newest last; lookups search from the end.
struct VtrRegistries {
    std::vector<VtrDecalEntry> decals;
    std::vector<VtrViaEntry> vias;
    std::vector<VtrJumperEntry> jumpers;
    std::vector<VtrPartEntry> parts;
};

void Vtr_RegistriesFree(VtrRegistries* regs);
VtrDecalEntry* Vtr_DecalRegAdd(VtrRegistries* regs, const char* name, VtrPadChain pads);
const VtrPadChain* Vtr_DecalRegFind(const VtrRegistries* regs, const char* name);
VtrViaEntry* Vtr_ViaRegAdd(VtrRegistries* regs, const char* name, int32_t drill, int32_t start, int32_t end,
                           VtrPadChain pads);
const VtrViaEntry* Vtr_ViaRegFind(const VtrRegistries* regs, const char* name);
VtrJumperEntry* Vtr_JumperRegAdd(VtrRegistries* regs, const VtrJumperEntry& jumper);
const VtrJumperEntry* Vtr_JumperRegFind(const VtrRegistries* regs, const char* name);
VtrPartEntry* Vtr_PartRegAdd(VtrRegistries* regs, const char* refdes, const char* decal, double rotation);
const char* Vtr_PartRegDecal(const VtrRegistries* regs, const char* refdes); // null when none
double Vtr_PartRegRotation(const VtrRegistries* regs, const char* refdes);  // 0 when none

int Vtr_ShapeKeywordCode(const char* word); // 0 for a word not in the table
// The pin's own entry, else the first default (pin 0) entry; its index, -1 when none.
int Vtr_PadEntryForPin(const VtrPadChain& chain, int32_t pin);
// From entry `from` to the end of the chain: the first with the layer code (and a thermal shape
// when asked); -1 when none.
int Vtr_PadEntryWithLayerCode(const VtrPadChain& chain, int from, int32_t code, int thermalOnly);
// The entry for a design layer: the top (-2) or bottom (0) entry on those layers, else the
// entry of the file layer, else the inner (-1) one; -1 when none.
int Vtr_FindPadEntryOnLayer(Workspace* w, const VtrPadChain& chain, int from, int32_t layer, int thermalOnly);
inline int Vtr_FindViaPadEntry(Workspace* w, const VtrPadChain& chain, int from, int32_t layer, int thermalOnly)
{
    return Vtr_FindPadEntryOnLayer(w, chain, from, layer, thermalOnly);
}
// The pad entry of a placed component's pin on a design layer (the sides swapped for a mirrored
// component); null when the part, decal or entry is unknown.
const VtrPadEntry* Vtr_FindPinPadEntry(Workspace* w, const VtrRegistries* regs, const PlacedComp* c,
                                       const char* pinName, int32_t layer, int thermalOnly);

struct VtrTeardropGroup {
    int32_t present = 0, width = 0, length = 0, style = 1, fit = 0;
};
struct VtrTeardropParams {
    VtrTeardropGroup first;  // "P"
    VtrTeardropGroup second; // "N"
};
int Vtr_TeardropStyleCode(const char* word);
int Vtr_TeardropFitFlag(const char* word);
VtrTeardropParams* Vtr_TeardropUseSecondGroup(VtrTeardropParams* p);

int Vtr_PointsDiffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int Vtr_PointsDifferHalfMil(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double Tdrop_NormalizeAngle(double radians);
double Tdrop_VectorAngle(double dy, double dx);
void Tdrop_PolarPoint(int32_t cx, int32_t cy, double radius, double start, double offset, int32_t* x, int32_t* y);
