// Plot list entries, their accessors and sizes, and the grid layout.
#include "reports/prt_plot_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/layer.h"
#include "walk/ext_design.h"

namespace {

// Keeps the linked list of plot entries, answers questions about each by key, and lays the
// selected ones out in a grid. The accessors look entries up through Prt_FindEntry, so a missing
// key ends in a fallback value. Sizes build on one another: own or common size, then rotation,
// then scale. The grid works in two passes that must stay in order: one common scale is chosen
// from the largest extents and stored in the selected entries, then offsets are worked out from
// that stored scale.
constexpr double kNoScale = 34768000.0; // the smallest-scale search starts above any real scale

// Turns the lookup into the 1 or 0 the public setters return, and runs the change only on a found
// entry. Values are stored as given, so the caller keeps flags to 1 or 2.
template <class F> int setField(PlotList* l, int32_t key, F set)
{
    PlotEntry* e = Prt_FindEntry(l, key);
    if (!e)
        return 0;
    set(e);
    return 1;
}

// The member pointer picks the flag, so the flag getters share one lookup. An unknown key reads as
// off.
int32_t getFlag(const PlotList* l, int32_t key, int32_t PlotEntry::*field)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    return e ? e->*field : 2;
}

// The extents of an entry on the page axes, from its own size only.
void gridExtents(const PlotEntry* e, int32_t* h, int32_t* v)
{
    *h = e->rotate == 1 ? e->ownHeight : e->ownWidth;
    *v = e->rotate == 1 ? e->ownWidth : e->ownHeight;
}

// The number of selected entries and the cell that holds any of them. The two maximums may come
// from different entries: 100 by 20 and 30 by 80 give a cell of 100 by 80.
struct GridSpan {
    int n = 0;
    int64_t hx = 0;
    int64_t vy = 0;
};

// A null list or one with nothing selected leaves all zeros, which the scale search and the
// placing both handle as an empty grid.
GridSpan span(const PlotList* l)
{
    GridSpan s;
    for (const PlotEntry* e = l ? l->first : nullptr; e; e = e->next) {
        if (e->selected != 1)
            continue;
        int32_t h = 0, v = 0;
        gridExtents(e, &h, &v);
        ++s.n;
        s.hx = std::max<int64_t>(s.hx, h);
        s.vy = std::max<int64_t>(s.vy, v);
    }
    return s;
}

} // namespace

// Entries are appended, so list order is the order of adding, and Prt_NextSelected and the grid
// follow it. The list owns the new entry until Prt_FreeEntries.
int Prt_AddEntry(PlotList* list, int32_t key, const char* name, int32_t selected, int32_t ownWidth, int32_t ownHeight,
                 int32_t commonWidth, int32_t commonHeight)
{
    if (!list)
        return 0;
    if (Prt_FindEntry(list, key))
        return 1;
    PlotEntry* e = new (std::nothrow) PlotEntry;
    if (!e)
        return 0;
    // Names are cut to 19 characters and the terminator.
    std::snprintf(e->name, sizeof e->name, "%s", name ? name : "");
    e->key = key;
    e->selected = selected;
    e->ownWidth = ownWidth;
    e->ownHeight = ownHeight;
    e->commonWidth = commonWidth;
    e->commonHeight = commonHeight;
    // The pointer walks over the links themselves, so an empty list needs no case of its own: the
    // link to fill is then list->first.
    PlotEntry** tail = &list->first;
    while (*tail)
        tail = &(*tail)->next;
    *tail = e;
    return 1;
}

// Each entry is unlinked before it is deleted, so the head ends null and the list can be filled
// again. Pointers from Prt_FindEntry or Prt_NextEntry are dead afterwards.
void Prt_FreeEntries(PlotList* list)
{
    if (!list)
        return;
    while (PlotEntry* e = list->first) {
        list->first = e->next;
        delete e;
    }
}

// Takes a const list but gives a writable entry, which lets getters and setters share it.
PlotEntry* Prt_FindEntry(const PlotList* list, int32_t key)
{
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next)
        if (e->key == key)
            return e;
    return nullptr;
}

PlotEntry* Prt_NextEntry(const PlotEntry* e) { return e ? e->next : nullptr; }
int32_t Prt_EntryKey(const PlotEntry* e) { return e ? e->key : -32767; }
int Prt_KeyIsComposite(int32_t key) { return key < 0 ? 1 : 0; }
// ~key equals -key-1, which undoes the -n-1 coding: key -1 gives 0 and key -3 gives 2. It has a
// meaning only for negative keys.
int32_t Prt_CompositeNumber(int32_t key) { return ~key; }

std::string Prt_EntryLabel(const PlotList* list, int32_t key)
{
    const PlotEntry* e = Prt_FindEntry(list, key);
    if (!e)
        return "";
    char text[48];
    // Numbers are shown from 1: key 4 named Top gives "5:Top", key -3 gives "C3:Top".
    if (Prt_KeyIsComposite(key))
        std::snprintf(text, sizeof text, "C%d:%s", Prt_CompositeNumber(key) + 1, e->name);
    else
        std::snprintf(text, sizeof text, "%d:%s", key + 1, e->name);
    return text;
}

int32_t Prt_GetSelected(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::selected); }
int Prt_SetSelected(PlotList* l, int32_t key, int32_t v)
{
    return setField(l, key, [v](PlotEntry* e) {
        e->selected = v;
        // Switching an entry off drops its placement; scale, fit, rotation, alignment, mirror and
        // pens stay for the next time it is selected.
        if (v == 2) {
            e->centre = 2;
            e->offsetX = e->offsetY = 0;
        }
    });
}
int32_t Prt_GetCentre(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::centre); }
int Prt_SetCentre(PlotList* l, int32_t key, int32_t v) { return setField(l, key, [v](PlotEntry* e) { e->centre = v; }); }
int32_t Prt_GetFit(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::fit); }
int Prt_SetFit(PlotList* l, int32_t key, int32_t v) { return setField(l, key, [v](PlotEntry* e) { e->fit = v; }); }
int32_t Prt_GetRotate(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::rotate); }
int Prt_SetRotate(PlotList* l, int32_t key, int32_t v) { return setField(l, key, [v](PlotEntry* e) { e->rotate = v; }); }
int32_t Prt_GetAlign(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::align); }
int Prt_SetAlign(PlotList* l, int32_t key, int32_t v) { return setField(l, key, [v](PlotEntry* e) { e->align = v; }); }
int32_t Prt_GetMirror(const PlotList* l, int32_t key) { return getFlag(l, key, &PlotEntry::mirror); }
int Prt_SetMirror(PlotList* l, int32_t key, int32_t v) { return setField(l, key, [v](PlotEntry* e) { e->mirror = v; }); }
int Prt_SetDrawsPen(PlotList* l, int32_t key, int32_t p) { return setField(l, key, [p](PlotEntry* e) { e->drawsPen = p; }); }
int Prt_SetFlashesPen(PlotList* l, int32_t key, int32_t p)
{
    return setField(l, key, [p](PlotEntry* e) { e->flashesPen = p; });
}
// 0 is the pen a new entry starts with, so a missing entry needs -1 to be told apart.
int32_t Prt_GetDrawsPen(const PlotList* l, int32_t key)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    return e ? e->drawsPen : -1;
}
int32_t Prt_GetFlashesPen(const PlotList* l, int32_t key)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    return e ? e->flashesPen : -1;
}
int Prt_SetScale(PlotList* l, int32_t key, double v) { return setField(l, key, [v](PlotEntry* e) { e->scale = v; }); }
double Prt_GetScale(const PlotList* l, int32_t key)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    return e ? e->scale : 1.0;
}
std::string Prt_ScaleText(const PlotList* l, int32_t key)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    if (!e)
        return "";
    char text[64];
    // Rounded for display only: a stored 0.347 reads "0.35", so the text does not give the exact
    // scale back.
    std::snprintf(text, sizeof text, "%0.2lf", e->scale);
    return text;
}
int Prt_SetOffset(PlotList* l, int32_t key, int32_t x, int32_t y)
{
    return setField(l, key, [x, y](PlotEntry* e) {
        e->offsetX = x;
        e->offsetY = y;
    });
}
// The outputs are left untouched when the entry is missing or either pointer is null, so callers
// set them beforehand.
void Prt_GetOffset(const PlotList* l, int32_t key, int32_t* x, int32_t* y)
{
    const PlotEntry* e = Prt_FindEntry(l, key);
    if (e && x && y) {
        *x = e->offsetX;
        *y = e->offsetY;
    }
}
int Prt_SetCommonSize(PlotList* l, int32_t key, int32_t width, int32_t height)
{
    return setField(l, key, [width, height](PlotEntry* e) {
        e->commonWidth = width;
        e->commonHeight = height;
    });
}

int32_t Prt_NextSelected(const PlotList* l, int32_t key)
{
    const PlotEntry* from = Prt_FindEntry(l, key);
    if (!from)
        return -1;
    for (const PlotEntry* e = from; e; e = e->next)
        if (e->selected == 1)
            return e->key;
    for (const PlotEntry* e = l->first; e; e = e->next)
        if (e->selected == 1)
            return e->key;
    return -1;
}

void Prt_EntryOwnSize(const PlotEntry* e, int32_t* h, int32_t* v)
{
    *h = e->rotate == 1 ? e->ownHeight : e->ownWidth;
    *v = e->rotate == 1 ? e->ownWidth : e->ownHeight;
}

// Alignment picks the size first and rotation swaps it afterwards, so the common size is stored
// unrotated.
void Prt_EntryBaseSize(const PlotEntry* e, int32_t* h, int32_t* v)
{
    const int32_t width = e->align == 1 ? e->commonWidth : e->ownWidth;
    const int32_t height = e->align == 1 ? e->commonHeight : e->ownHeight;
    *h = e->rotate == 1 ? height : width;
    *v = e->rotate == 1 ? width : height;
}

void Prt_EntryScaledSize(const PlotEntry* e, int32_t* h, int32_t* v)
{
    int32_t bh = 0, bv = 0;
    Prt_EntryBaseSize(e, &bh, &bv);
    // Converting a double outside the int32_t range is undefined, hence the clamp first:
    // 2,000,000,000 at scale 2 becomes 2147483647.
    auto clampInt = [](double d) { return int32_t(std::clamp(d, -2147483647.0, 2147483647.0)); };
    *h = clampInt(bh * e->scale);
    *v = clampInt(bv * e->scale);
}

// An inverted box, its minimums above its maximums, so the first extent merged in by minimum and
// maximum replaces every side.
Box Prt_EmptyBox() { return Box{2147483647, -2147483647, -2147483647, 2147483647}; }

// Does not reset the box, so the caller starts from Prt_EmptyBox and can add several layers.
void Prt_AddLayerExtents(Workspace* w, Box* box, int32_t layer)
{
    Layer* l = Layer_GetOrCreate(Layer_CurrentList(w), layer);
    if (l)
        Ext_OfLayer(w, l, box, nullptr);
}

void Prt_DesignExtents(Workspace* w, Box* box)
{
    *box = Prt_EmptyBox();
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        Ext_OfLayer(w, l, box, nullptr);
}

void Prt_BoxSize(const Box& b, int32_t* width, int32_t* height)
{
    // The differences need 64 bits: the empty box gives -4294967294, which would not fit in 32 and
    // here ends as 0.
    const int64_t wd = int64_t(b.xmax) - b.xmin, ht = int64_t(b.ymax) - b.ymin;
    *width = wd > 0 ? int32_t(std::min<int64_t>(wd, INT32_MAX)) : 0;
    *height = ht > 0 ? int32_t(std::min<int64_t>(ht, INT32_MAX)) : 0;
}

double Prt_MinSelectedScale(const PlotList* l)
{
    double s = kNoScale;
    for (const PlotEntry* e = l ? l->first : nullptr; e; e = e->next)
        if (e->selected == 1 && e->scale < s)
            s = e->scale;
    // The start value still in place means that no selected entry was found.
    return s == kNoScale ? 1.0 : s;
}

// Tries each row count and keeps the arrangement with the largest scale, then caps it at the
// smallest scale already stored.
double Prt_GridScale(const PlotList* l, int32_t pageWidth, int32_t pageHeight)
{
    const GridSpan s = span(l);
    double best = 0.0;
    for (int j = 1; j <= s.n; ++j) {
        // Columns rounded up: 5 entries in 2 rows need (5+2-1)/2 = 3.
        const int k = (s.n + j - 1) / j;
        if (s.hx <= 0 || s.vy <= 0)
            break;
        // k cells need k+1 margins. A page 101,600,000 wide with 3 columns keeps 88,900,000 after
        // four margins; cells of 12,700,000 then allow about 2.333.
        const double sx = double(pageWidth - int64_t(k + 1) * kPrtGridMargin) / (double(k) * s.hx);
        const double sy = double(pageHeight - int64_t(j + 1) * kPrtGridMargin) / (double(j) * s.vy);
        best = std::max(best, std::min(sx, sy));
    }
    // Cut down to three decimals, not rounded, so that the pictures still fit: 0.7896 becomes
    // 0.789.
    double result = std::trunc(std::min(best, Prt_MinSelectedScale(l)) * 1000.0) / 1000.0;
    return result == 0.0 ? 0.001 : result;
}

void Prt_SetSelectedScale(PlotList* l, double scale)
{
    for (PlotEntry* e = l ? l->first : nullptr; e; e = e->next)
        if (e->selected == 1)
            e->scale = scale;
}

// Expects equal scales in the selected entries, since cells and centring both use the largest one
// found.
void Prt_PlaceGrid(PlotList* l, int32_t pageWidth, int32_t pageHeight)
{
    const GridSpan s = span(l);
    if (s.n == 0)
        return;
    double S = 0.0;
    for (const PlotEntry* e = l->first; e; e = e->next)
        if (e->selected == 1)
            S = std::max(S, e->scale);
    const double cellW = s.hx * S, cellH = s.vy * S;
    // Each column takes one margin with it and one more closes the row: page 101,600,000 and cell
    // 28,575,000 give 98,425,000 / 31,750,000, so 3 columns.
    const int64_t c = int64_t((pageWidth - kPrtGridMargin) / (cellW + kPrtGridMargin));
    const int64_t r = c > 0 ? (s.n + c - 1) / c : s.n + 1;
    // The space left over is shared evenly between the cells and both page edges.
    const int64_t gapX = int64_t((pageWidth - c * cellW) / (c + 1));
    const int64_t gapY = int64_t((pageHeight - r * cellH) / (r + 1));
    int64_t x = gapX, y = gapY, column = 0;
    for (PlotEntry* e = l->first; e; e = e->next) {
        if (e->selected != 1)
            continue;
        int32_t hx = 0, vy = 0;
        gridExtents(e, &hx, &vy);
        // Centres the picture in its cell, as it may be smaller than the largest one.
        e->offsetX = int32_t((cellW - hx * S) / 2 + x);
        e->offsetY = int32_t((cellH - vy * S) / 2 + y);
        // A full row goes back to the left gap and one cell down; a short last row stays at the
        // left.
        if (++column == c) {
            column = 0;
            x = gapX;
            y += int64_t(gapY + cellH);
        } else {
            x += int64_t(gapX + cellW);
        }
    }
}

void Prt_LayoutGrid(PlotList* l, int32_t pageWidth, int32_t pageHeight)
{
    Prt_SetSelectedScale(l, Prt_GridScale(l, pageWidth, pageHeight));
    Prt_PlaceGrid(l, pageWidth, pageHeight);
}
