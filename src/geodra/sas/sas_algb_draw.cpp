// The layered map through the debug drawing: a region's rings piece by piece, a whole layer in
// the colours of the region types, and the timing walk over a layer's rings.
#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_debugdraw.h"
#include "platform/kerlib/ker_draw.h"

namespace {

// Caps the ring walk at 67,108,864 sectors, so a chain of next links that never comes back to its
// start still ends.
constexpr int kRingLimit = 1 << 26;

// The radius and centre stored at corner i describe the edge from i to i + 1, so n corners give n
// - 1 edges and the last corner's radius is not read. Writing the test as i + 1 < size keeps an
// empty list from wrapping round.
void drawPiece(const AlgbPoly& p)
{
    const std::vector<SasCorner>& c = p.geom.corners;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i].radius != 0)
            D_Arc(c[i].p, c[i + 1].p, c[i].centre, c[i].radius);
        else
            D_Seg(c[i].p, c[i + 1].p);
    }
}

// A null start draws nothing, and a null next ends an unclosed ring early. The start is compared
// after the step, so a ring of one sector is drawn once.
void drawRing(const AreaSector* start)
{
    const AreaSector* s = start;
    for (int n = 0; s && n < kRingLimit; ++n) {
        drawPiece(*s->poly);
        s = s->next;
        if (s == start) break;
    }
}

const AreaSector* outlineOf(const AreaVertex& v)
{
    return v.poly ? v.poly->GetSector(v.poly->left.vertex == &v ? 0 : 1) : nullptr;
}

const AreaSector* islandRing(const AreaVertex& v, const AlgbIsland& e)
{
    return e.poly->GetSector(e.poly->left.vertex == &v ? 0 : 1);
}

// The -1 means no colour of its own: D_Vtx then leaves the current colour alone, while D_Level
// uses 13.
int colourOf(const AreaVertex& v)
{
    switch (v.flag) {
    case AreaVertex::kArea: return 10;
    case AreaVertex::kSoft: return 9;
    case AreaVertex::kWind: return 12;
    default: return -1;
    }
}

} // namespace

void AreaVertex::D_Vtx() const
{
    if (colourOf(*this) >= 0) D_Color(colourOf(*this));
    drawRing(outlineOf(*this));
    for (const AlgbIsland* e = island; e; e = e->next) drawRing(islandRing(*this, *e));
}

void AreaVertex::D_VtxZ() const
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (UI_DrawArea* area = db ? db->GetDrawArea() : nullptr) {
        AreaVertexIter it;
        it.SetVertex(this);
        SYS_Box box;
        it.GetBox(&box);
        if (!box.IsEmpty()) {
            // The width is taken in 64 bits because x1 - x0 can exceed int32_t. A box 100 wide
            // passes 200 to Expand, and the cap keeps the cast in range.
            box.Expand(int32_t(std::min<int64_t>(2 * (int64_t(box.x1) - box.x0), 1'000'000'000)));
            area->FitRectToWindow(box);
        }
    }
    D_Vtx();
}

void AlgbMap::D_Level(int layer)
{
    // This walk uses the map's single iterator, so nothing in the loop body may start another one.
    for (AreaVertex* v = GetFirstVertex(layer); v; v = GetNextVertex()) {
        const int c = colourOf(*v);
        D_Color(c >= 0 ? c : 13);
        drawRing(outlineOf(*v));
        if (layer < 0)
            for (const AlgbIsland* e = v->island; e; e = e->next) drawRing(islandRing(*v, *e));
    }
    D_Color(15);
}

int AlgbMap::TestTimeIterator(int layer)
{
    int sectors = 0;
    for (int round = 0; round < 10000; ++round) {
        int n = 0;
        for (AreaVertex* v = GetFirstVertex(layer); v; v = GetNextVertex()) {
            AreaVertexIter it;
            it.SetVertex(v);
            n += it.GetNumPoly();
        }
        sectors = n;
    }
    return sectors;
}
