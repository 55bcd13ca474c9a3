#pragma once
// The copper of one layer of a KiCad demo board (tests/support/kicad_copper.h) with the names the
// analysis and fabrication-check oracles use, and the list maker that gives its outlines to the
// analysis database.
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "support/kicad_copper.h"

namespace kicad_copper {

using ::KicadPoly;

// Empty with the reason in *skip when the boards, Python or KiCad's module are missing.
inline std::vector<KicadPoly> readCopper(const std::string& board, const char* layer, std::string* skip)
{
    return Kicad_ReadCopper(board, layer, skip);
}

inline double twiceArea(const std::vector<GeomPoint>& p) { return Kicad_TwiceArea(p); }

inline SList* closedList(const std::vector<GeomPoint>& points)
{
    std::vector<GeomPoint> closed = points;
    closed.push_back(points.front());
    return Ana_TestPath(closed);
}

} // namespace kicad_copper
