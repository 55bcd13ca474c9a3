// The features of a rout layer as NC mill paths.
#include <cmath>
#include <cstdlib>

#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "odb/odb_links.h"
#include "odb/odb_rout.h"
#include "odb/odb_string.h"

namespace {

struct RoutVertex {
    OdbPointUnits at;
    bool arc = false; // the segment from this vertex to the next is an arc
    // Read only when arc is set; the end of the arc is the next vertex.
    OdbPointUnits centre;
    bool clockwise = false;
};

// One rout path: its tool symbol, the rout values that must match for a join, its vertices.
struct RoutPath {
    int32_t symbol = -1;
    std::string feed, speed, chain;
    int32_t comp = 0; // compensation side: 0 none, 1 left, 2 right
    std::vector<RoutVertex> vertices;
};

// Finds the attribute whose serial number is written in `name`. A null result tells takeAttrs to
// use the text itself as the name, so ".feed" works as well as a number.
const OdbNameEntry* attrName(const OdbFeaturesFile& file, const std::string& name)
{
    char* end = nullptr;
    long serial = std::strtol(name.c_str(), &end, 10);
    // On an empty text strtol stops at the terminator just as after a full number, hence the
    // separate test. "12a" stops at the 'a' and is no serial.
    if (name.empty() || *end)
        return nullptr;
    for (const OdbNameEntry& e : file.attributeNames.Entries()) {
        if (e.number == serial)
            return &e;
    }
    return nullptr;
}

// A repeated attribute takes its last value. The .comp option order differs from that of the
// field: "1" (right) becomes 2 and "2" (left) becomes 1.
void takeAttrs(const OdbFeaturesFile& file, const OdbFeature& f, RoutPath* path)
{
    for (const OdbAttrAssign& a : f.attrs) {
        const OdbNameEntry* entry = attrName(file, a.name);
        const std::string& name = entry ? entry->name : a.name;
        if (Odb_EqualsNoCase(name, ".feed"))
            path->feed = a.value;
        else if (Odb_EqualsNoCase(name, ".speed"))
            path->speed = a.value;
        else if (Odb_EqualsNoCase(name, ".rout_chain"))
            path->chain = a.value;
        else if (Odb_EqualsNoCase(name, ".comp")) // options: none, right, left
            path->comp = a.value == "1" ? 2 : a.value == "2" ? 1 : 0;
    }
}

OdbPointUnits units(double x, double y, OdbUnits u)
{
    return {Odb_FeatureToUnits(x, u), Odb_FeatureToUnits(y, u)};
}

// Turns one feature into a path of its own: two vertices for a line or an arc, one for a pad. For
// an arc the start vertex carries the centre and direction. False means a kind that mills nothing.
bool pathOf(const OdbFeaturesFile& file, const OdbFeature& f, RoutPath* path)
{
    path->symbol = f.symbol;
    takeAttrs(file, f, path);
    const OdbPointUnits a = units(f.x, f.y, file.units);
    switch (f.kind) {
    case OdbFeatureKind::Line: path->vertices = {{a}, {units(f.xe, f.ye, file.units)}}; return true;
    case OdbFeatureKind::Pad: path->vertices = {{a}}; return true;
    case OdbFeatureKind::Arc: {
        RoutVertex start{a, true, units(f.xc, f.yc, file.units), f.clockwise};
        path->vertices = {start, {units(f.xe, f.ye, file.units)}};
        return true;
    }
    default: return false;
    }
}

// The ends are compared after conversion to internal units and must be equal to the unit. Feed,
// speed and chain compare as text, so "10" and "10.0" keep two paths apart. A line drawn towards
// the previous end does not join, as it is not turned round.
bool joins(const RoutPath& previous, const RoutPath& next)
{
    if (previous.vertices.empty() || next.vertices.empty() || previous.symbol != next.symbol ||
        previous.feed != next.feed || previous.speed != next.speed || previous.chain != next.chain)
        return false;
    const OdbPointUnits e = previous.vertices.back().at, s = next.vertices.front().at;
    return e.x == s.x && e.y == s.y;
}

struct RoutCtx {
    OdbLayerImport& in;
    const OdbFeaturesFile& file;
    OdbLayerTools tools;
};

// One mill path per placement; a path of one vertex mills that point.
int emit(RoutCtx& c, const RoutPath& path)
{
    // The path's serial leads to the symbol name, the name to a diameter and the diameter to a
    // tool. A path whose symbol has no diameter is left out and counts as 0.
    const OdbNameEntry* entry = c.file.SymbolBySerial(path.symbol);
    const int32_t size = entry ? Odb_SymbolDiameter(Odb_SplitSymbolName(entry->name, c.file.units)) : 0;
    const int32_t tool = size > 0 ? c.tools.ToolFor(size) : 0;
    if (tool <= 0 || path.vertices.empty())
        return 0;
    int made = 0;
    for (const OdbPlacement& p : *c.in.placements) {
        NcElement* e = Nc_AppendElement(c.in.link->base, Nc_NewElement(kNcMillPath, tool, 0));
        // A failed element costs only this placement's copy.
        if (!e)
            continue;
        e->values.compSide = path.comp;
        for (const RoutVertex& v : path.vertices) {
            OdbPointUnits q = p.Map(v.at);
            if (v.arc) {
                OdbPointUnits m = p.Map(v.centre);
                // A mirror reverses the sense of rotation: a clockwise arc in a mirrored placement
                // gives true != true, so the flag passed is 0. The point passed is the arc's
                // start.
                Nc_AddArcPoint(e, q.x, q.y, m.x, m.y, v.clockwise != p.mirror ? 1 : 0);
            } else {
                Nc_AddPoint(e, kNcPoint, q.x, q.y);
            }
        }
        // The single point is added a second time, so that the path has both a start and an end.
        if (path.vertices.size() == 1)
            Nc_AddPoint(e, kNcPoint, p.Map(path.vertices[0].at).x, p.Map(path.vertices[0].at).y);
        ++made;
    }
    c.in.millPaths += made;
    return made;
}

} // namespace

int Odb_ImportRout(OdbLayerImport& in, const OdbFeaturesFile& file)
{
    // Building the context loads the tools file into the layer's table, before any path asks for a
    // tool.
    RoutCtx c{in, file, OdbLayerTools(in.w, in.link->base, in.tools, 2, in.log)};
    int made = 0;
    // The empty start needs no special case: joins refuses a path without vertices, and emit makes
    // nothing of it.
    RoutPath current;
    for (const OdbFeature& f : file.features) {
        RoutPath next;
        // A skipped feature does not end the current path, so the lines before and after it can
        // still join.
        if (!pathOf(file, f, &next))
            continue;
        if (joins(current, next)) {
            // The shared vertex is taken from the next path because it describes the segment that
            // leaves it. Line A-B and arc B-C become A, B with the arc data, C; keeping the old B
            // would make the arc a straight line.
            current.vertices.back() = next.vertices.front();
            current.vertices.insert(current.vertices.end(), next.vertices.begin() + 1, next.vertices.end());
            continue;
        }
        made += emit(c, current);
        current = std::move(next);
    }
    // The last path has no successor to push it out, so it is emitted here. The result counts
    // paths times placements, not features.
    return made + emit(c, current);
}
