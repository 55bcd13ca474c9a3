// The scan's debug dump.
#include <cmath>
#include <cstdio>

#include "geodra/sas/sas_scan.h"
#include "geodra/sas/sas_text.h"

void GeomSeg::PrintSeg(std::FILE* file) const
{
    if (!file) file = stdout;
    std::fprintf(file, "P %ld,%ld\n", long(x1), long(y1));
    if (kind == kArc)
        std::fprintf(file, "C %ld,%ld,%ld\n", std::lround(u), std::lround(v), std::lround(w));
    std::fprintf(file, "P %ld,%ld\n", long(x2), long(y2));
}

int SAS_Scan::OutPlines(int type, const char* path) const
{
    if (type == 0) return F_Poly(geoms_, path ? path : "poly.txt", "l");
    if (type == 1) return F_Scan(this, path ? path : "scan.txt", "w");
    if (type != 3) return 1;
    std::FILE* f = std::fopen(path ? path : "scan.dat", "a");
    if (!f) {
        std::fputs("Cannot open ouput file: scan.dat\n", stderr);
        return 0;
    }
    std::fputs("--------------- scanner geometry ---------------\n", f);
    // Every piece enters the sweep by its own insert item: its chain is the piece itself.
    for (const XItem& it : items_) {
        if (it.GetType() != XItem::kInsert || !it.GetSeg()) continue;
        std::fputs("[\n", f);
        it.GetSeg()->PrintSeg(f);
        std::fputs("]\n;-----------\n", f);
        std::fflush(f);
    }
    std::fputs("--------------- scanner points ---------------\n", f);
    for (const XItem& it : items_) {
        const SYS_Point p = it.GetPnt();
        const GeomSeg* s = it.GetSeg();
        std::fprintf(f, "PP %d %ld,%ld\nOrd%3d dir%3d id%3d node%ld\n", it.GetType(), long(p.x), long(p.y), int(it.ord),
                     it.GetDir(), int(it.GetOffSet()), long(s ? s->geom : -1));
    }
    std::fclose(f);
    return 1;
}
