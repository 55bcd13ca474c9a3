#pragma once
// The EDA data of the exported board step built from the design: a package per part definition
// that a placed component uses (its box, a body outline of the box of its graphics, else of its
// own box, and its pins, surface pins S and the others T, each with the outline of its pad: a
// circle, square or rectangle, else the pad's contour), a net per design net that is not empty,
// whose sub-nets are the toeprints of its pins first, then one per via, its traces and its plane
// areas, each with the features the layer export made for it, and last the net "$NONE$" (made
// also when it holds nothing) with the toeprints of the pins without a net. The components files
// get their package numbers and one TOP per pin naming its net and sub-net.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_components.h"
#include "odb/odb_eda.h"

struct Net;
struct Workspace;

// One feature the layer export made for a net, a via or a pin (the owner; a pin with the
// component it stands in, since components of a shared part show the part's own pins).
struct OdbEdaFeature {
    const Net* net = nullptr;
    const void* owner = nullptr;
    const void* component = nullptr;
    OdbSubnetKind kind = OdbSubnetKind::Trace;
    OdbFid fid;
};

struct OdbEdaCollector {
    std::vector<OdbEdaFeature> features;
    // The features [from, to) of the row's file belong to that owner.
    void Note(const Net* net, const void* owner, const void* component, OdbSubnetKind kind, OdbFidType type,
              int32_t row, size_t from, size_t to);
};

// The EDA data of the board step with the layers in LYR order, and the two components files.
OdbEdaFile Odb_DesignEdaData(Workspace* w, const std::vector<std::string>& layers, const OdbEdaCollector& collected,
                             OdbComponentsFile* top, OdbComponentsFile* bottom);
