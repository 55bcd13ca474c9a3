// The aperture definitions of the IPC-D-350 export.
#include "translators/ipc350/ipc350_defs.h"

#include <cmath>
#include <string>

#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "translators/ipc350/ipc350_write.h"

namespace {

// Each exported writer turns one aperture shape into a block of lines: begin opens it with the
// D-code, the shape's records follow, and end closes it with 299. Holes are made by order: a dark
// land first, then the NEG line, then what is to be removed. A writer that switches to NEG returns
// to POS before it ends, so the next block starts dark.
constexpr const char* kClear = "P  IMAGE NCON NEG";
constexpr const char* kDark = "P  IMAGE NCON POS";

void begin(Ipc350Out& o, int32_t dcode)
{
    // Zero-padded to at least four digits: 12 gives 222D0012.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(dcode));
    Ipc350_WriteLine(o, "222D" + std::string(text) + std::string(22, ' ') + "X     0000Y     0000");
}

int end(Ipc350Out& o)
{
    Ipc350_WriteLine(o, "299");
    return 0;
}

} // namespace

int Ipc350_WriteItems(Workspace* w, FILE* f, int32_t dcode, const SList* items)
{
    // An empty list writes no block at all, not even the opening line, and still answers 0.
    if (!Item_First(items))
        return 0;
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    // A block starts dark, so a polarity line is needed only on a change: dark, clear, clear, dark
    // writes NEG once and POS once.
    bool clear = false;
    for (const Item* i = Item_First(items); i; i = i->next) {
        const bool itemClear = (i->fill & kFillClear) != 0;
        if (itemClear != clear)
            Ipc350_WriteLine(o, itemClear ? kClear : kDark);
        clear = itemClear;
        Ipc350_WriteDefinitionItem(o, i);
    }
    if (clear)
        Ipc350_WriteLine(o, kDark);
    return end(o);
}

int Ipc350_WriteRect(Workspace* w, FILE* f, int32_t dcode, int32_t b, int32_t c)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    // One stroke along the longer side, as wide as the shorter. For b = 100, c = 300 it runs from
    // y -100 to 100, half a width short of each edge.
    if (c >= b)
        Ipc350_WriteLineRecord(o, 0, (b - c) / 2, 0, (c - b) / 2, b, 2);
    else
        Ipc350_WriteLineRecord(o, (c - b) / 2, 0, (b - c) / 2, 0, c, 2);
    return end(o);
}

int Ipc350_WriteOblong(Workspace* w, FILE* f, int32_t dcode, int32_t b, int32_t c)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    if (c >= b)
        Ipc350_WriteLineRecord(o, 0, b / 2 - c / 2, 0, c / 2 - b / 2, b, 1);
    else
        Ipc350_WriteLineRecord(o, c / 2 - b / 2, 0, b / 2 - c / 2, 0, c, 1);
    return end(o);
}

int Ipc350_WriteDonut(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    Ipc350_WriteLand(o, 0, 0, outer);
    Ipc350_WriteLine(o, kClear);
    Ipc350_WriteLand(o, 0, 0, inner);
    Ipc350_WriteLine(o, kDark);
    return end(o);
}

int Ipc350_WriteTarget(Workspace* w, FILE* f, int32_t dcode, int32_t b)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    Ipc350_WriteLand(o, 0, 0, b);
    Ipc350_WriteLine(o, kClear);
    Ipc350_WriteLand(o, 0, 0, b / 3);
    Ipc350_WriteLine(o, kDark);
    // The cross comes after the return to POS; before it, the bars would be cut out instead of
    // drawn.
    Ipc350_WriteLineRecord(o, -(b / 2), 0, b / 2, 0, b / 12, 1);
    Ipc350_WriteLineRecord(o, 0, -(b / 2), 0, b / 2, b / 12, 1);
    return end(o);
}

int Ipc350_WriteThermal(Workspace* w, FILE* f, int32_t dcode, int32_t b, int32_t c)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    Ipc350_WriteLand(o, 0, 0, b);
    Ipc350_WriteLine(o, kClear);
    Ipc350_WriteLand(o, 0, 0, c);
    // 0.35355 is half of cos 45°, so the diagonals end on the outer circle: b = 1000 gives ±353.
    const int32_t d = static_cast<int32_t>(b * -0.35355), e = static_cast<int32_t>(b * 0.35355);
    Ipc350_WriteLineRecord(o, d, d, -d, -d, b / 2 - c / 2, 2);
    Ipc350_WriteLineRecord(o, e, -e, -e, e, b / 2 - c / 2, 2);
    Ipc350_WriteLine(o, kDark);
    return end(o);
}

int Ipc350_WriteOctagon(Workspace* w, FILE* f, int32_t dcode, int32_t b)
{
    Ipc350Out o = Ipc350_OutFor(w, f);
    begin(o, dcode);
    const int32_t r = static_cast<int32_t>(b * 0.5);
    // The first corner lies at 22.5°, which makes b the width across flats: b = 1000 starts at
    // (500, 207).
    GeomPoint v {r, static_cast<int32_t>(std::tan(22.5 * 3.14159265358979323846 / 180.0) * r)};
    Ipc350Points p(o, "142" + std::string(8, ' ') + std::string(7, ' ') + "       G0   ", false);
    for (int k = 0; k < 8; ++k) {
        p.Add(v.x, v.y);
        v = Geom_RotatePointAbout(0, 0, v.x, v.y, 45.0);
    }
    p.Finish();
    return end(o);
}
