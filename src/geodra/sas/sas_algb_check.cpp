// The layered map's consistency check: each layer's scan in sweep order, every piece's two rings
// closed, and the regions on both sides of a piece of the types the piece's marks say.
#include <cstdio>
#include <string>

#include "geodra/sas/sas_algb_layers.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

// Bounds a ring walk: no ring holds more sectors than the layer has sides.
constexpr int kRingLimit = 1 << 26;

struct RingFault {
    const char* text = nullptr; // null: the ring closes
    SYS_Point at;
};

SYS_Point walkStart(const AreaSector* s)
{
    return s->side == 0 ? s->poly->GetFirstPoint()->p : s->poly->GetLastPoint()->p;
}

// The ring from the sector on, each piece walked with its region on the left: the next piece
// must start where this one ends, until the walk is back at the start.
RingFault ringCloses(AreaSector* start)
{
    AreaSector* s = start;
    for (int n = 0; n < kRingLimit; ++n) {
        if (!s->poly->GetFirstPoint()) return {"Empty sector in the chain. Position ", {}};
        const SYS_Point end = s->side == 0 ? s->poly->GetLastPoint()->p : s->poly->GetFirstPoint()->p;
        AreaSector* next = s->next;
        if (!next || !next->poly || !next->poly->GetFirstPoint()) return {"Empty sector in the chain. Position ", end};
        if (walkStart(next) != end) return {"Contour is not closed. Position ", end};
        if (next == start) return {};
        s = next;
    }
    return {"Empty sector in the chain. Position ", walkStart(start)};
}

// The class of a side's marks: 8, 4, 2, 1 or 0 by the first mark group it holds.
int markClass(uint32_t marks)
{
    if (marks & 0xC000000u) return 8;
    if (marks & 0x30000000u) return 4;
    if (marks & 0x600000u) return 2;
    if (marks & 0x3000000u) return 1;
    return 0;
}

// A vertex's class: its first type bit of 8, 4, 2, 1; a side without a vertex faces what winds.
int vertexClass(const AreaVertex* v)
{
    if (!v) return 8;
    for (uint32_t bit : {8u, 4u, 2u, 1u})
        if (v->flag & bit) return int(bit);
    return 0;
}

void ringPolygons(AreaSector* start, DBD_GeomHdr** list)
{
    AreaSector* s = start;
    for (int n = 0; s && n < kRingLimit; ++n) {
        if (s->poly && s->poly->hdr) {
            if (DBD_GeomHdr* copy = s->poly->hdr->Copy(nullptr)) *list = SGU_ListAppend(*list, copy);
        }
        s = s->next;
        if (s == start) break;
    }
}

} // namespace

int AlgbMap::IntegrityTest(int layer)
{
    AlgbLayer* l = Layer(layer);
    if (!l) return 0;
    if (!l->scan) return 1;
    const int keep = current_;
    SetCurrentLayer(layer);
    bool ok = true;
    bool listDumped = false;
    if (CheckScanOrder(*l->scan) != 0) {
        ++dumpCount_;
        PutPolyline(l->scan->geomList, ("d://scanA" + std::to_string(dumpCount_)).c_str(), "L");
        listDumped = true;
    }
    for (auto& owned : l->polys) {
        AlgbPoly* p = owned.get();
        if (!p || !p->GetFirstPoint()) continue;
        for (int side : {0, 1}) {
            const RingFault f = ringCloses(p->GetSector(side));
            if (!f.text) continue;
            // The ring goes to the debug folder with the failure and its place.
            if (const std::string path = SAS_Globals::SafeDebugPath("d://cont"); !path.empty()) {
                if (std::FILE* out = std::fopen(path.c_str(), "w")) {
                    std::fprintf(out, "%s%s\ncontur %3d {%ld,%ld}\n", f.text, UserPointText(f.at).c_str(), side ? 1 : -1,
                                 long(f.at.x), long(f.at.y));
                    std::fclose(out);
                }
                DBD_GeomHdr* ring = nullptr;
                ringPolygons(p->GetSector(side), &ring);
                if (ring) PutPolyline(ring, "d://cont", "a");
                SasDeleteList(ring);
            }
            ok = false;
            break;
        }
        if (!ok) break;
        const uint32_t rightMask = p->right.vertex == p->left.vertex ? AlgbPoly::kPositiveMarks : AlgbPoly::kNegativeMarks;
        const bool leftOk = markClass(p->flags & AlgbPoly::kPositiveMarks) == vertexClass(p->left.vertex);
        const bool rightOk = markClass(p->flags & rightMask) == vertexClass(p->right.vertex);
        if (leftOk && rightOk) continue;
        ++dumpCount_;
        const std::string n = std::to_string(dumpCount_);
        if (!listDumped) PutPolyline(l->scan->geomList, ("d://ScanM" + n).c_str(), "L");
        PutPolyline(p->hdr, ("d://VtxPoly" + n).c_str(), "w");
        F_Vtx(p->left.vertex, "d://VtxPoly", "a");
        F_Vtx(p->right.vertex, "d://VtxPoly", "a");
        ok = false;
        break;
    }
    current_ = keep;
    return ok ? 1 : 0;
}

int AlgbMap::IntegrityTest()
{
    for (int i = 0; i < count_; ++i)
        if (!IntegrityTest(i)) return 0;
    return 1;
}
