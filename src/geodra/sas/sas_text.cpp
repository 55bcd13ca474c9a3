// The geometry text format: writers of database geometry, the engine's own geometry, scan items
// and scans.
#include "geodra/sas/sas_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "geodra/sas/sas_geomlist.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

// Writes geometry, scan items and scans as text. Database headers and the engine's own SasGeom are
// both brought into a TextGeom, so writeBlock gives them the same block and F_Corners its body.
// Groups recurse between writeGroup and writeGroupItems into one open file. Functions that take a
// path open and close the file themselves, while F_XItem and F_Corners write to the caller's file
// and leave it open.
struct FlagName {
    uint32_t bit;
    const char* name;
};

// Names come out in table order, not bit order: 0x1100000 gives "-ADN-RIG" although the -RIG bit
// is the lower one. A bit without an entry adds nothing.
constexpr FlagName kFlagNames[] = {
    {0x1, "-CIR"},       {0x2, "-PLY"},       {0x10, "-HID"},      {0x20, "-SDE"},      {0x40, "-DDE"},
    {0x80, "-MRK"},      {0x10000, "-PRC"},   {0x20000, "-CRS"},   {0x40000, "-SAD"},   {0x80000, "-SAU"},
    {0x1000000, "-ADN"}, {0x2000000, "-AUP"}, {0x4000000, "-WDN"}, {0x8000000, "-WUP"}, {0x100000, "-RIG"},
    {0x200000, "-SDN"},  {0x400000, "-SUP"},  {0x10000000, "-DN3"}, {0x20000000, "-UP3"}, {0x800000, "-CEN"},
};

// Only the first letter counts here: a capital L starts the file anew and a small l appends. An
// empty mode string is accepted and also starts anew.
std::FILE* openFor(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    const bool append = mode[0] == 'a' || mode[0] == 'l';
    return std::fopen(path, append ? "a" : "w");
}

bool wholeList(const char* mode) { return mode[0] == 'L' || mode[0] == 'l'; }

// The "L <name>" line of a mode string whose second letter is neither empty nor '_'.
void writeName(std::FILE* f, const char* mode)
{
    // The tests run left to right, so a one-letter mode is not read past its terminator. "aWall"
    // writes "L Wall", while "a" and "a_" write nothing.
    if (mode[0] && mode[1] && mode[1] != '_') std::fprintf(f, "L %s\n", mode + 1);
}

// One geometry as the format reads it, from either source.
struct TextGeom {
    // The engine's list sets neither mask nor isVoid, so its blocks carry mask 0 and an O heading.
    uint32_t flags = 0;
    uint32_t mask = 0;
    int32_t width = 0;
    bool isVoid = false;
    const SasGeom* geom = nullptr;
};

// The engine's geometry as a data flags word: its kind and its operand side flags.
uint32_t engineFlags(const SasGeom& g) { return (g.kind == SasGeom::kCircle ? 0x1u : 0x2u) | (uint32_t(g.flags) & ~0xFFu); }

void writeBlock(std::FILE* f, const TextGeom& t, const char* mode)
{
    // The flag heading is for modes shorter than two letters. "a" gets it, a name replaces it, and
    // "a_" suppresses both it and the name line.
    if (!mode[0] || !mode[1])
        std::fprintf(f, "L %c%s\n", t.isVoid ? 'V' : 'O', GeomFlagNames(t.flags).c_str());
    std::fprintf(f, "[ %u,%u,%ld\n", t.flags, t.mask, long(t.width));
    F_Corners(*t.geom, f);
    std::fputs("]\n", f);
}

void writeHeader(std::FILE* f, DBD_GeomHdr* h, const char* mode)
{
    if (!h->data) return;
    const SasGeom g = SasGeomOf(h);
    TextGeom t;
    t.flags = h->data->dataFlags;
    t.mask = h->data->ybandMask;
    t.width = h->data->width;
    t.isVoid = (h->flags & DBD_GeomHdr::kClockwise) != 0;
    // t only borrows g, which must live until writeBlock returns.
    t.geom = &g;
    writeBlock(f, t, mode);
}

DBD_GeomHdr* headerOfNode(DbAddr node)
{
    auto* n = Db_To<SYS_GeomNode>(node);
    // The group item holds the address of the node inside the header, and stepping back 8 reaches
    // the header itself. Changing the node's place in DBD_GeomHdr breaks this. A null or owner
    // node has no header to give.
    return n && n->kind != SGN_OWNER ? Db_To<DBD_GeomHdr>(node - 8) : nullptr;
}

void writeGroup(std::FILE* f, DB_GeomGroup* group, int depth, const char* mode, int guard);

void writeGroupItems(std::FILE* f, DB_GeomGroup* group, int depth, int guard)
{
    for (int32_t i = 0; i < group->GetItmCount(); ++i) {
        const DBD_GGroupData& item = group->Item(i);
        std::fprintf(f, ";%d\nL %d\n", int(i), depth);
        // The depth line above already labels the block, so "a_" keeps writeHeader from adding a
        // heading. An item that has both a header and a sub-group gets both written.
        if (DBD_GeomHdr* h = headerOfNode(item.node)) writeHeader(f, h, "a_");
        if (auto* sub = Db_To<DB_GeomGroup>(item.group)) writeGroup(f, sub, depth + 1, "a", guard - 1);
    }
}

// Sub-groups nest no deeper than the guard: a group reached again through a damaged table would
// otherwise be written for ever.
void writeGroup(std::FILE* f, DB_GeomGroup* group, int depth, const char* mode, int guard)
{
    std::fputs(";/////////////////\n", f);
    writeName(f, mode);
    std::fprintf(f, ";{ %d\n", depth);
    // With the guard used up or no data, the braces are still written, so they stay paired.
    // Starting from 256, the outer 256 levels list their items and a level below them shows only
    // its braces.
    if (guard > 0 && group->data) writeGroupItems(f, group, depth, guard);
    std::fputs(";}\n", f);
}

constexpr int kGroupDepthGuard = 256;

} // namespace

std::string GeomFlagNames(uint32_t flags)
{
    std::string names;
    for (const FlagName& n : kFlagNames)
        if (flags & n.bit) names += n.name;
    return names;
}

int F_Poly(DB_GeomGroup* group, int depth, const char* path, const char* mode)
{
    if (!group) return 0;
    std::FILE* f = openFor(path, mode);
    if (!f) return 0;
    writeGroup(f, group, depth, mode, kGroupDepthGuard);
    std::fclose(f);
    return 1;
}

int F_Poly(DBD_GeomHdr* geometry, const char* path, const char* mode)
{
    if (!geometry || !path || !mode) return 0;
    // This has to come before openFor, since the group form opens the path itself.
    if (geometry->node.kind == SGN_GROUP) return F_Poly(DB_GeomGroup::Of(geometry), 1, path, mode) ? -1 : 0;
    std::FILE* f = openFor(path, mode);
    if (!f) return 0;
    writeName(f, mode);
    int count = 0;
    if (wholeList(mode)) {
        // A list that runs back into itself ends before the first header met again.
        std::unordered_set<DBD_GeomHdr*> seen;
        // A chain A, B, C that links back to B writes three headers and answers 3. A header
        // without data writes no block but is still counted.
        for (DBD_GeomHdr* h = geometry; h && seen.insert(h).second; h = Db_To<DBD_GeomHdr>(h->next), ++count)
            writeHeader(f, h, mode);
    } else {
        writeHeader(f, geometry, mode);
    }
    std::fclose(f);
    return count;
}

int F_Poly(const std::vector<SasGeom>& list, const char* path, const char* mode)
{
    if (list.empty()) return 0;
    std::FILE* f = openFor(path, mode);
    if (!f) return 0;
    writeName(f, mode);
    const size_t n = wholeList(mode) ? list.size() : 1;
    for (size_t i = 0; i < n; ++i) {
        TextGeom t;
        // The low byte of the geometry's flags gives way to the kind bit: a circle with flags
        // 0x10005 is written as 0x10001, that is 65537.
        t.flags = engineFlags(list[i]);
        t.width = list[i].width;
        t.geom = &list[i];
        writeBlock(f, t, mode);
    }
    std::fclose(f);
    return wholeList(mode) ? int(n) : 0;
}

int F_Seg(const SYS_Point& a, const SYS_Point& b, const char* path, const char* name)
{
    if (!path) return 0;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return 0;
    if (name) std::fprintf(f, "L %s\n", name);
    std::fprintf(f, "[\nP %ld,%ld\nP %ld,%ld\n]\n", long(a.x), long(a.y), long(b.x), long(b.y));
    std::fclose(f);
    return 1;
}

int F_XItem(const SAS_Scan& scan, const XItem& item, std::FILE* file)
{
    if (!file) return 0;
    const SYS_Point p = item.GetPnt();
    const GeomSeg* s = item.GetSeg();
    const int dir = item.GetDir(), off = int(item.GetOffSet()), ord = int(item.ord);
    if (item.GetType() == XItem::kInsert && s) {
        // A piece enters the sweep by its own insert item: the item's chain is that one piece.
        const SasGeom* g = s->geom >= 0 && size_t(s->geom) < scan.Geoms().size() ? &scan.Geoms()[size_t(s->geom)] : nullptr;
        const uint32_t flags = g ? engineFlags(*g) : 0u;
        std::fprintf(file, "L %s\n[ %u,%u INS dir%2d off%3d ord%3d\n", GeomFlagNames(flags).c_str(), flags, 0u, dir,
                     off, ord);
        std::fprintf(file, "P %ld,%ld\n", long(s->x1), long(s->y1));
        // The arc's values are doubles and are rounded to whole units, halves away from zero: 10.5
        // becomes 11 and -10.5 becomes -11.
        if (s->IsArc())
            std::fprintf(file, "C %ld,%ld,%ld\n", std::lround(s->u), std::lround(s->v), std::lround(s->w));
        std::fprintf(file, "P %ld,%ld\n]\n", long(s->x2), long(s->y2));
        return 1;
    }
    // An insert reaches this switch only when it has no piece. These lines start with a semicolon,
    // so readers of the format skip them.
    switch (item.GetType()) {
    case XItem::kInsert:
        std::fprintf(file, ";EMPTY ord %d node %x dir %d off %d {%ld,%ld}\n", ord, 0u, dir, off, long(p.x), long(p.y));
        break;
    case XItem::kDelete:
        std::fprintf(file, "; DEL dir%2d off%3d ord%3d {%ld,%ld}\n", dir, off, ord, long(p.x), long(p.y));
        break;
    default:
        std::fprintf(file, "; CRS dir%2d off%3d ord%3d {%ld,%ld}\n", dir, off, ord, long(p.x), long(p.y));
        break;
    }
    return 0;
}

int F_Cpt(const SasGeom& chain, const char* path, const char* mode)
{
    if (!path || !mode) return 0;
    std::FILE* f = std::fopen(path, mode);
    if (!f) return 0;
    std::fputs("[\n", f);
    const auto& c = chain.corners;
    for (size_t i = 0; i < c.size(); ++i) {
        std::fprintf(f, "P %ld,%ld\n", long(c[i].p.x), long(c[i].p.y));
        // The last corner has no corner after it for an arc to end at, so its radius is ignored:
        // three corners with radius 5 give two C lines.
        if (c[i].radius != 0 && i + 1 < c.size())
            std::fprintf(f, "C %ld,%ld,%ld\n", long(c[i].centre.x), long(c[i].centre.y), long(c[i].radius));
    }
    std::fputs("]\n", f);
    std::fclose(f);
    return int(c.size());
}

int F_Xarr(const SAS_Scan& scan, uint32_t mask, const XItem* first, const XItem* end, const char* path,
           const char* mode, const char* title)
{
    if (!path || !mode) return 0;
    std::FILE* f = std::fopen(path, mode);
    if (!f) return 0;
    if (title) std::fprintf(f, "%s\n", title);
    else std::fputs(";//////////////////////////\n", f);
    int n = 0;
    // first and end must point into the same array. A null first leaves just the title line and
    // answers 0.
    for (const XItem* it = first; it && it < end; ++it, ++n) {
        const GeomSeg* s = it->GetSeg();
        const int32_t geom = s ? s->geom : -1;
        const SasGeom* g = geom >= 0 && size_t(geom) < scan.Geoms().size() ? &scan.Geoms()[size_t(geom)] : nullptr;
        const unsigned id = unsigned(geom < 0 ? 0 : geom);
        // fl tests the flags as engineFlags builds them, so mask 0x1 marks circles, 0x2 marks
        // chains and mask 0 marks nothing.
        const int off = int(it->GetOffSet()), fl = g && (engineFlags(*g) & mask) ? 1 : 0;
        switch (it->GetType()) {
        case XItem::kInsert: std::fprintf(f, "%x INS id%3d,fl%3d", id, off, fl); break;
        case XItem::kDelete: std::fprintf(f, "%x DEL id%3d,fl%3d", id, off, fl); break;
        case XItem::kSwap: std::fprintf(f, "%x CRS id%3d", id, off); break;
        default: std::fprintf(f, "%x *** ord%3d,dn%3d,id%3d", id, int(it->ord), it->GetYDwn(), off); break;
        }
        const SYS_Point p = it->GetPnt();
        std::fprintf(f, " %ld, %ld\n", long(p.x), long(p.y));
    }
    std::fclose(f);
    return n;
}

int F_Scan(const SAS_Scan* scan, const char* path, const char* mode)
{
    if (!scan || !path || !mode) return 0;
    if (mode[0] == 'L') {
        // F_Poly returns before opening anything when the list is empty, so the file is emptied
        // here first. The "l" then appends the whole list, and having no second letter it heads
        // each block with its flags.
        std::FILE* f = std::fopen(path, "w");
        if (!f) return 0;
        std::fclose(f);
        return F_Poly(scan->Geoms(), path, "l");
    }
    std::FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    std::fputs("L Xi\n", f);
    for (const XItem& item : scan->Items())
        F_XItem(*scan, item, f);
    std::fclose(f);
    // The count covers the delete and crossing items too, for which F_XItem answers 0.
    return int(scan->Items().size());
}

void F_Corners(const SasGeom& g, std::FILE* f)
{
    if (!f) return;
    if (g.kind == SasGeom::kCircle) {
        std::fprintf(f, "C %ld,%ld,%ld\n", long(g.centre.x), long(g.centre.y), long(g.radius));
        return;
    }
    for (size_t i = 0; i < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        std::fprintf(f, "P %ld,%ld\n", long(c.p.x), long(c.p.y));
        // An arc is written when either its mark or its radius says so, but not at the last
        // corner, which has no end point to follow.
        if ((c.arc || c.radius != 0) && i + 1 < g.corners.size())
            std::fprintf(f, "C %ld,%ld,%ld\n", long(c.centre.x), long(c.centre.y), long(c.radius));
    }
}
