#pragma once
// The net check's short test: nodes, vias, pins and drawn items of one net against those of later nets
// and of the objects outside nets, where their boxes meet. Two flashes touch by their apertures
// ("True Shape" only); a flash meets an item on its centre line, or with "True Shape" by its shape;
// a text meets by its box; items touch as the rule checks' item test says (crossing centre lines
// only with "Center Line"). Findings are circles on the NetCheck layer with a line of the
// net-check report.
#include <vector>

#include "model/geom_types.h"

struct Net;
struct NetCheckRun;
struct Workspace;

// A net (none: the objects outside nets) and the box of its objects.
struct NetExtent {
    Net* net;
    Box box;
};

// One record per net in the design's order, then the objects outside nets when there are any.
std::vector<NetExtent> Drc_BuildNetExtents(Workspace* w);
Box Drc_NetExtents(Workspace* w, const Net* net, bool* any);
// The net against the records (its own skipped); 1 when the walk must stop.
int Drc_CheckNetShorts(NetCheckRun* run, Net* net, const std::vector<NetExtent>& records, int centreLine);
// Every net against the later records, or the one net against every other record.
int Drc_NetShortsWorker(NetCheckRun* run, Net* only, int centreLine);
void Drc_RegisterNetShorts(); // fills the analysis module's short test
