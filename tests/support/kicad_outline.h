#pragma once
// KiCad's board outlines for the mill tests: the Edge.Cuts shapes of a demo board, read through
// KiCad's own Python module (tools/kicad-outline.py), and the board's outer loop chained from
// them as a closed mill path.
#include <string>
#include <vector>

#include "model/geom_types.h"

struct NcElement;

// One shape in our units (KiCad's nanometres halved): a straight edge from a to b, or an arc
// counter-clockwise from a to b about c.
struct KicadEdge {
    bool arc = false;
    GeomPoint a {}, b {}, c {};
};

// The demo board's file: "/usr/share/kicad/demos/<name>.kicad_pcb".
std::string Kicad_DemoBoard(const std::string& name);
// The board's Edge.Cuts shapes; *ran is false when KiCad's module could not read it.
std::vector<KicadEdge> Kicad_Outline(const std::string& board, bool* ran);

// A vertex of the loop; the edge to the next vertex is an arc when `arc` is set.
struct KicadVertex {
    GeomPoint p {};
    bool arc = false;
    GeomPoint c {};
    bool cw = false;
};
// The loop through the straight edge that starts at the lowest x, chained by shared ends, begun
// and closed in that edge's middle (a start on a corner is joined by its edges' meeting); empty
// when the edges close no loop.
std::vector<KicadVertex> Kicad_OuterLoop(std::vector<KicadEdge> edges);
// The outer loop of a demo board ("video/video"); *skip says why there is none when KiCad's demo
// boards or its Python module are not installed (empty otherwise).
std::vector<KicadVertex> Kicad_DemoOuterLoop(const std::string& name, std::string* skip);
// The board's short name for a test's parameter: "ecc83/ecc83-pp" gives "ecc83".
std::string Kicad_DemoShortName(const std::string& name);
// Twice the loop's signed area by its vertices: negative for a clockwise loop.
double Kicad_LoopTurn(const std::vector<KicadVertex>& loop);
// Appends the loop to the mill path's nominal list: points, and arc points where an arc starts.
void Kicad_AddLoop(NcElement* path, const std::vector<KicadVertex>& loop);
