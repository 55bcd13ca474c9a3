// Arcs and circles cut into chords.
#include "edit/change/chg_chords.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"

namespace {

// Turns a circle or an arc into a vertex list of straight chords, stepping by the sector angle
// from the settings. Chg_ChordLineOf works out start, end and centre from the item and passes them
// to Chg_Chords, which builds the list.
constexpr double kDefaultSector = 10.0;

} // namespace

double Chg_SectorAngle(Workspace* w)
{
    // Missing settings give 0.0, which the lower limit turns into 10 as well; 0.5 also becomes 10,
    // while 1.0 is kept.
    const double a = w && w->settings ? w->settings->sectorAngle : 0.0;
    return a < 1.0 ? kDefaultSector : a;
}

SList* Chg_Chords(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre)
{
    SList* chords = Node_NewList();
    PolyEng_ArcToChords(start, end, centre, Chg_SectorAngle(w), 0, chords);
    // Adds the given end point itself, so the line finishes exactly there and not on a computed
    // point.
    Vtx_Append(chords, end.x, end.y, 0);
    return chords;
}

SList* Chg_ChordLineOf(Workspace* w, const Item* item)
{
    if (Item_GetKind(item) == kItemCircle) {
        const GeomPoint centre{item->circle.cx, item->circle.cy};
        // The sum is formed in 64 bits, because centre plus radius can exceed the 32-bit range
        // before it is narrowed.
        const GeomPoint right{Geom_Narrow(int64_t{centre.x} + item->circle.radius), centre.y};
        return Chg_Chords(w, right, right, centre);
    }
    if (Item_GetKind(item) != kItemArc)
        return nullptr;
    const ItemArcTail& a = item->arc;
    GeomPoint end{a.ex, a.ey};
    // An end stored on the centre gives no direction to project along, so it is then used
    // unchanged.
    if (a.ex != a.cx || a.ey != a.cy)
        Geom_PointTowards(a.ex, a.ey, a.cx, a.cy, a.radius, &end);
    return Chg_Chords(w, {a.sx, a.sy}, end, {a.cx, a.cy});
}
