// The scan's debug dump.
#include <cmath>
#include <cstdio>
#include <string>

#include "geodra/sas/sas_proc.h"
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
    static const char* const kNames[4] = {"poly.txt", "scan.txt", nullptr, "scan.dat"};
    if (type < 0 || type > 3 || type == 2) return 1;
    // Without a file name the dump goes to the debug folder, and nowhere while there is none.
    const std::string debug = path ? std::string() : SAS_Globals::DebugPath(kNames[type]);
    if (!path && debug.empty()) return 0;
    const char* file = path ? path : debug.c_str();
    if (type == 0) return F_Poly(geoms_, file, "l");
    if (type == 1) return F_Scan(this, file, "w");
    std::FILE* f = std::fopen(file, "a");
    if (!f) {
        std::fprintf(stderr, "Cannot open ouput file: %s\n", file);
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
