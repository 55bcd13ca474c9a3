#pragma once
// The plated holes and slots that join copper layers, as the netlist extraction and the net check
// both see them: the board elements of the design's thru-hole drill layer (stored with the layer
// sets) join every copper layer, those of a blind-and-buried set's drill layer the set's members.
// A plated hit is a hole of its own; a slot (routed, as CAD tools write oblong holes into the
// drill file, or milled or drilled) is one hole along its whole path.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "model/geom_types.h"

struct Layer;
struct NcElement;
struct Workspace;
struct PEGeomRec;
typedef PEGeomRec* PEGeom;

// Whether the element's holes join the layers they pass: plated drill paths and slots of the
// board (not of the panel).
bool NetEx_JoinsLayers(const NcElement* e);
// Whether the element is a slot: one hole along its path rather than a hole at each point.
bool NetEx_IsSlot(const NcElement* e);
// The NC layers whose plated holes pass the copper layer, each once: the thru-hole drill layer,
// then the drill layers of the blind-and-buried sets that hold the layer, in set order.
std::vector<Layer*> NetEx_DrillLayersThrough(Workspace* w, const Layer* layer);

// One plated hole of the design: the copper its plating takes, the NC layer it belongs to.
struct PlatedHole {
    PEGeom shape;
    Box box;
    const Layer* nc;
};

// Every plated hole of the drill layers that pass some copper layer, but for a hit on which a via
// stands (its pads join the layers); the shapes are the set's.
class PlatedHoles {
public:
    explicit PlatedHoles(Workspace* w);
    ~PlatedHoles();
    PlatedHoles(const PlatedHoles&) = delete;
    PlatedHoles& operator=(const PlatedHoles&) = delete;

    const std::vector<PlatedHole>& holes() const { return holes_; }

private:
    void addLayer(Workspace* w, Layer* nc, const std::set<std::pair<int32_t, int32_t>>& vias);
    std::vector<PlatedHole> holes_;
};
