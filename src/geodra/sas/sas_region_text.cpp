// Regions and polygon bounds as text and drawings, for inspection.
#include <cstdio>
#include <vector>

#include "geodra/sas/sas_bounds.h"
#include "geodra/sas/sas_region.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_debugdraw.h"

namespace {

void WriteBlock(const SasGeom& g, std::FILE* f)
{
    std::fputs("[\n", f);
    F_Corners(g, f);
    std::fputs("]\n", f);
}

// The pieces are only drawn, so the geometry index given to the cut does not matter and 0 will do.
void DrawGeom(const SasGeom& g)
{
    std::vector<GeomSeg> pieces;
    SasCutPieces(g, 0, pieces);
    for (const GeomSeg& p : pieces) D_Seg(SAS_Seg(p));
}

void DrawChain(const Bnd_Seg* chain)
{
    for (; chain; chain = chain->next) D_Seg(*chain);
}

} // namespace

// Prints the corners of the region and then the crossing list alone; the visibility and near lists
// are left out. Items that carry only a header have no corners to print and are skipped.
void SAS_Reg::PrintOut(std::FILE* file) const
{
    if (!file) return;
    std::fprintf(file, ";ll %ld,%ld\n;ur %ld,%ld\n", long(ll_.x), long(ll_.y), long(ur_.x), long(ur_.y));
    for (const NodeList* n = cross_.head; n; n = n->next)
        if (n->scan && n->geom >= 0 && size_t(n->geom) < n->scan->Geoms().size())
            WriteBlock(n->scan->Geoms()[size_t(n->geom)], file);
    std::fflush(file);
}

void SAS_Reg::DrawOut() const
{
    for (const ResultList* list : {&cross_, &upper_, &lower_, &nearUp_, &nearDn_})
        for (const NodeList* n = list->head; n; n = n->next)
            if (n->scan && n->geom >= 0 && size_t(n->geom) < n->scan->Geoms().size())
                DrawGeom(n->scan->Geoms()[size_t(n->geom)]);
}

void SAS_Reg::DrawBnd() const
{
    DrawChain(dn_);
    if (leftWall_)
        D_Seg(*leftWall_);
    else
        DrawChain(up_);
}

void MinMaxPoly::DrawBnd() const
{
    for (const GeomSeg& p : bound_) D_Seg(SAS_Seg(p));
}

// Returns how many geometries Add accepted. A null path, a file that cannot be opened and a file
// with nothing acceptable all give 0.
int PolyContainer::CetPlines(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return 0;
    std::vector<char> text;
    char buf[65536];
    // Read in binary blocks until fread returns 0, so the size need not be known and a short last
    // block is kept exactly.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.insert(text.end(), buf, buf + n);
    std::fclose(f);
    std::vector<SasTextBlock> blocks;
    SasParseGeomText(text.data(), text.size(), blocks);
    int read = 0;
    for (SasTextBlock& b : blocks) {
        // The geometry moves into read_ before Add sees it, so Add gets a reference to the stored
        // copy, not to the temporary block. One that Add refuses stays in read_ but is not
        // counted.
        read_.push_back(std::move(b.geom));
        if (Add(read_.back(), 0)) ++read;
    }
    return read;
}

int PolyContainer::OutPlines(const char*) const { return Count(); }
