// What the tests of the Voltrace CAM documents share: a fixture board with a CAM section put into
// its *MISC* section, and a layer's contents counted by kind (flashes, lines, arcs, circles,
// texts, polygons) as the walkers see them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "model/layer.h"
#include "translators/voltrace/vtr_test_support.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

struct VtrLayerCounts {
    int flashes = 0, lines = 0, arcs = 0, circles = 0, texts = 0, polygons = 0;
    bool operator==(const VtrLayerCounts& o) const
    {
        return flashes == o.flashes && lines == o.lines && arcs == o.arcs && circles == o.circles &&
               texts == o.texts && polygons == o.polygons;
    }
};

inline std::ostream& operator<<(std::ostream& s, const VtrLayerCounts& c)
{
    return s << "{flashes " << c.flashes << ", lines " << c.lines << ", arcs " << c.arcs << ", circles " << c.circles
             << ", texts " << c.texts << ", polygons " << c.polygons << "}";
}

inline VtrLayerCounts Vtr_CountLayer(Workspace* w, Layer* layer)
{
    VtrLayerCounts c;
    PadWalk* pads = nullptr;
    PadHit pad {};
    for (int r = Walk_PadFirst(w, layer, &pads, &pad); r == kWalkFound; r = Walk_PadNext(w, pads, &pad))
        ++c.flashes;
    ObjWalk* objects = nullptr;
    ObjHit hit {};
    for (int r = Walk_ObjFirst(w, layer, &objects, &hit); r == kWalkFound; r = Walk_ObjNext(w, objects, &hit)) {
        c.lines += hit.kind == 1 || hit.kind == 2;
        c.circles += hit.kind == 4;
        c.arcs += hit.kind == 8;
        c.texts += hit.kind == 16;
        c.polygons += hit.kind == 32;
    }
    return c;
}

// The fixture's text with the CAM section put in before its *END* line.
inline std::string Vtr_WithCamSection(const std::string& fixture, const std::string& cam)
{
    std::ifstream in(Test_DataPath(fixture), std::ios::binary);
    std::string board((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = board.rfind("*END*");
    return end == std::string::npos ? board : board.substr(0, end) + cam + "\n" + board.substr(end);
}
