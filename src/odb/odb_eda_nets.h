#pragma once
// The nets of a step's EDA data (eda/data): the LYR line names the layers, each NET record's
// FID lines name features by layer and position ("FID C 3 17": the 18th feature of the 4th
// layer). What those features made in the design goes into the design net of that name; the
// net without a name ("$NONE$") and features on plane layers stay free. A design net name holds
// 15 characters: a longer hierarchical name keeps its last part, and a name taken by another net
// gets "_001" and up, so that two nets of the job never merge.
#include <string>
#include <vector>

#include "odb/odb_fimport.h"

class OdbErrorLog;
struct Workspace;

struct OdbEdaNet {
    std::string name;
    std::vector<std::pair<int, int>> features; // layer index in the LYR list, feature position
};

struct OdbEdaData {
    std::vector<std::string> layers; // the LYR names, in order
    std::vector<OdbEdaNet> nets;
};

// Reads the LYR, NET and FID records; other records are skipped (their own readers are to come).
OdbEdaData Odb_ParseEdaNets(const std::string& text);

// What each converted layer's features made, by layer name.
struct OdbMadeLayer {
    std::string name;
    std::vector<OdbMadeObjects> made;
};

// Moves every named feature's objects into its net (made when missing); the number of nets that
// received objects. A layer index or feature position the data does not have is skipped.
int Odb_AttachEdaNets(Workspace* w, const OdbEdaData& eda, const std::vector<OdbMadeLayer>& layers);
