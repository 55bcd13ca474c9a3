#pragma once
// Net check: every net must be one connected piece. The check reports opens (a net whose data
// falls apart into islands) and, when asked, antennas (ends of lines and arcs that touch nothing
// of their net), to the text file "netcheck.err" and as markers on the layer "NetCheck". It also
// lists padstacks that connect to more than one negative plane ("negshort.err").
//
// Islands: the net's objects, flashes, vias and pins joined by contact on each layer (true shape:
// their areas meet; centre line: pads join only through objects, a pad meeting an object when its
// centre lies in the object's area), vias and pins from layer to layer, and on negative plane
// layers the net's plane areas with every pad with a thermal connection inside them; and the
// plated holes and slots of the design's drill layers join the copper they cut on every layer
// they pass, as they join it in the netlist extraction.
#include <cstdint>

#include "model/geom_types.h"

class PlatedHoles;
struct FabDb;
struct Layer;
struct Net;
struct Workspace;

// The check's switches: the workspace keeps them while the program runs (across designs, unsaved).
struct NetCheckParams {
    int32_t centreLine; // 1 centre line, 0 true shape
    int32_t allNets;
    int32_t shorts;
    int32_t antennas;
};
NetCheckParams& NetCheck_Params(Workspace* w); // w not null
// Where the workspace's "netcheck.err" and "negshort.err" are written (the working folder; empty:
// the current one), kept across designs.
void NetCheck_SetReportFolder(Workspace* w, const char* folder);
// The Netlist Extract dialog's last "planes as one net" choice, kept for the run; w not null.
int& NetEx_PlanesAsOneChoice(Workspace* w);

constexpr int32_t kNetCheckMarkerSize = 317500;   // 25 mil
constexpr int32_t kNetCheckErrorWidth = 25400;    // 2 mil

// One run of the check: its error file and the NetCheck layer once an error made it.
struct NetCheckRun {
    Workspace* w;
    void* file; // FILE*, null when none is open
    Layer* errorLayer;
    int errors;
    const PlatedHoles* holes = nullptr; // the design's plated holes for the run; null: found per net
};

// The whole design; the number of errors found, or -1 when the error file cannot be written or a
// plane cannot be prepared (its message shown).
int NetCheck_Run(Workspace* w, int shorts, int antennas, int centreLine);
// The net picked at the point (as Net Check of a selected net picks it), after its negative
// planes are split once while the command runs (the layers' work marks, cleared by the command);
// 1 when a net was checked, 0 when none was found there (a box says so unless a macro plays) or
// the report or a plane failed.
int NetCheck_PickNet(Workspace* w, int32_t x, int32_t y, int shorts, int antennas, int centreLine);
// The islands of one net; 0, or 1 when its report could not be made.
int NetCheck_Net(NetCheckRun* run, Net* net, int centreLine);
// The antennas of one net; 0, or 1 when a report could not be made.
int NetCheck_Antennas(NetCheckRun* run, Net* net);
// A marker at the point (an X for an antenna, else a circle) and its line; 0, or 1 when the
// NetCheck layer cannot be had.
int NetCheck_ReportPoint(NetCheckRun* run, Net* net, int32_t x, int32_t y, int32_t aperture, int antenna);
void NetCheck_WriteLine(NetCheckRun* run, const char* text);
// A circle of the radius at the point on the NetCheck layer and the catalogue text's line,
// filled with the net's name, the point and the layer's name; 0, or 1 without a NetCheck layer.
int NetCheck_ReportCircle(NetCheckRun* run, Net* net, const Layer* layer, int32_t x, int32_t y, int32_t radius,
                          int module, int number);
// A marker line between the points, or a circle of the radius at the point, on the NetCheck layer
// (made when missing) without a line of the report; 0, or 1 without a NetCheck layer.
int NetCheck_MarkLine(NetCheckRun* run, GeomPoint a, GeomPoint b);
int NetCheck_MarkCircle(NetCheckRun* run, GeomPoint at, int32_t radius);
// The number of islands of the net (the open count plus one; 0 for a net with nothing to seed).
int NetCheck_CountIslands(Workspace* w, Net* net, int centreLine);

// Splits the negative plane layer into its areas for the check; the journals are cleared first,
// so no entry is left that names an area the split frees. 1 done, 0 failed (message shown).
int Plane_SplitLayer(Workspace* w, FabDb* db, Layer* plane);
// Renews the image of a negative plane layer from its drawn data (its areas split again, with a
// database of its own), so that the checks that read a plane's areas see its present state. 1
// done; 0 for a layer that is not a negative plane (nothing done) or a failed split (said so).
int NetEx_RefreshPlaneImage(Workspace* w, Layer* layer);

// Negative Plane Thermal Conflicts: the used padstacks whose pads connect to more than one
// negative plane layer, listed in "negshort.err"; their number (also the query's answer), -1
// when the file cannot be written.
int NetEx_ThermalConflictsCmd(Workspace* w);
int32_t NetCheck_LastConflictCount(Workspace* w);

// The macro operations and commands of the check.
void NetCheck_Register();
