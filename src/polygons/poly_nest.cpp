/*
 * Both entry points unlink the polygons from a list, sort them by box area and relink them
 * according to which lies inside which. PolyNest_Clean puts them all back and then deletes the
 * enclosed ones, while PolyNest_ForImport separates outlines from holes and builds the void lists
 * anew. The ascending order carries both: a search running forward from a polygon meets only those
 * with an equal or larger box, so the first match is the smallest.
 */
#include "polygons/poly_nest.h"

#include <algorithm>
#include <vector>

#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"

namespace {

// Taking the differences in double keeps a wide box from overflowing integer arithmetic.
double boxArea(const Item* p) { return (double(p->box.xmax) - p->box.xmin) * (double(p->box.ymax) - p->box.ymin); }

// An outline with fewer than two vertices counts as inside nothing.
bool inside(const Item* a, const Item* b)
{
    const Vertex* v = Vtx_First(a->poly.outline);
    const Vertex* n = v ? Vtx_Next(v) : nullptr;
    return n && PolyEng_IsPointInside(v->x, v->y, b->poly.outline) && PolyEng_IsPointInside(n->x, n->y, b->poly.outline);
}

// The polygons of the list taken out of it, smallest box first; other items stay.
std::vector<Item*> takeSorted(SList* items)
{
    std::vector<Item*> polys;
    for (Item* it = Item_First(items); it;) {
        // The successor is read before the item can be unlinked.
        Item* next = it->next;
        if (Item_GetKind(it) == kItemPolygon) {
            Item_Unlink(items, it, nullptr, nullptr);
            polys.push_back(it);
        }
        it = next;
    }
    std::stable_sort(polys.begin(), polys.end(), [](const Item* a, const Item* b) { return boxArea(a) < boxArea(b); });
    return polys;
}

void appendAll(SList* items, const std::vector<Item*>& polys)
{
    for (Item* p : polys)
        if (p)
            Item_AppendRaw(items, p);
}

// The voids of a polygon taken out of it.
void takeVoids(Item* p, std::vector<Item*>* into)
{
    while (Item* v = Item_First(p->poly.voids)) {
        Item_Unlink(p->poly.voids, v, nullptr, nullptr);
        into->push_back(v);
    }
}

} // namespace

int PolyNest_Clean(Workspace* w, SList* items)
{
    if (!items)
        return 0;
    std::vector<Item*> polys = takeSorted(items);
    appendAll(items, polys);
    int deleted = 0;
    for (size_t i = 0; i < polys.size(); ++i)
        for (size_t j = i + 1; j < polys.size(); ++j)
            if (inside(polys[i], polys[j])) {
                // polys[i] is not looked at again: later rounds use only higher indexes, and the
                // break leaves this one.
                Item_Delete(w, items, polys[i], 1);
                ++deleted;
                break;
            }
    return deleted;
}

void PolyNest_ForImport(Workspace*, SList* items)
{
    if (!items)
        return;
    std::vector<Item*> all = takeSorted(items), outlines, holes;
    for (Item* p : all)
        (p->poly.option <= 0 ? holes : outlines).push_back(p);
    for (Item* o : outlines)
        takeVoids(o, &holes);
    // The voids just taken were added behind the sorted loose holes, so the order has to be made
    // again.
    std::stable_sort(holes.begin(), holes.end(), [](const Item* a, const Item* b) { return boxArea(a) < boxArea(b); });
    for (Item* h : holes) {
        auto home = std::find_if(outlines.begin(), outlines.end(), [&](const Item* o) { return inside(h, o); });
        if (home == outlines.end())
            Item_Free(h);
        else
            Item_AppendRaw((*home)->poly.voids, h);
    }
    std::vector<Item*> kept;
    for (size_t i = 0; i < outlines.size(); ++i) {
        Item* home = nullptr;
        for (size_t j = i + 1; j < outlines.size() && !home; ++j)
            if (inside(outlines[i], outlines[j]))
                home = outlines[j];
        if (home)
            Item_AppendRaw(home->poly.voids, outlines[i]);
        else
            kept.push_back(outlines[i]);
    }
    std::reverse(kept.begin(), kept.end());
    appendAll(items, kept);
    // Voids of voids become polygons of their own.
    for (Item* o : kept)
        for (Item* v = Item_First(o->poly.voids); v; v = v->next) {
            // The inner voids go to items and not to kept, so the outer loop does not visit them
            // as outlines.
            std::vector<Item*> inner;
            takeVoids(v, &inner);
            appendAll(items, inner);
        }
}
