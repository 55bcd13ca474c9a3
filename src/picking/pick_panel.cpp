// Finding and collecting the panel's step images (67) and symbol instances (68), and the drill
// sequences (69) and drills (70) of the symbol being edited. An image is found anywhere on what it
// covers (the extents it stands for, its border), not only on its border: a board without one
// has a border of a point, at the image's location, which may lie outside the panel.
//
// State words: container the list walked, cursor the record found last. The list word of an
// instance result is the address of the panel's instance chain head (PanelContext::firstSymbol,
// followed by lastSymbol); of a drill-sequence or drill result the address of the symbol's chain
// head (drillSeqFirst or drillFirst, followed by the chain's last).
#include "core/app_workspace.h"
#include "picking/pick.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr uint8_t kMarkBit = 0x80;

SymbolDef* editedSymbol(Workspace* w) { return w && w->design ? w->design->editSymbol : nullptr; }

Box instanceBox(Workspace* w, const SymbolInst* inst)
{
    Box b{};
    PnlData_SymInstanceBox(&b, w, inst);
    return b;
}

Box segmentBox(const NcDrillSequence* d) { return Geom_MakeBox(GeomPoint{d->x1, d->y1}, GeomPoint{d->x2, d->y2}); }

bool segmentTouches(const NcDrillSequence* d, Box box)
{
    return Geom_SegmentMeetsBox(d->x1, d->y1, d->x2, d->y2, box) != 0;
}

// One chain of records {.., next} from the one after the state's cursor (the chain's first when
// the kind is not under way); `hits` decides, the result is (list, record).
template <class T, class Hit>
SelItem* findInList(PickFindState* s, int kind, void* list, T* first, int32_t selKind, Hit hits)
{
    if (!Pick_StateAllows(s, kind))
        return nullptr;
    bool resume = s->kind == kind && s->container == list && s->cursor;
    for (T* r = resume ? static_cast<T*>(s->cursor)->next : first; r; r = r->next) {
        if (!hits(r))
            continue;
        *s = PickFindState{list, r, nullptr, nullptr, nullptr, kind};
        if (SelItem* item = SelList_NewItem(selKind, list, r, nullptr, nullptr))
            return item;
    }
    Pick_ClearFindState(s);
    return nullptr;
}

// The box rule for every record of a chain; the pick hit is cleared for each.
template <class T, class Counts>
int collectList(Workspace* w, void* list, T* first, int32_t selKind, SelList* out, Counts counts)
{
    int count = 0;
    PickHit* hit = Pick_HitOf(w);
    for (T* r = first; r; r = r->next) {
        Pick_SetHit(hit, GeomPoint{0, 0}, GeomPoint{0, 0});
        if (!counts(r))
            continue;
        ++count;
        Sel_AppendOrRelease(out, SelList_NewItem(selKind, list, r, nullptr, nullptr));
    }
    return count;
}

} // namespace

SelItem* Pick_FindPanelImage(Workspace* w, Box box, PickFilter* f)
{
    PanelContext* p = Pick_IsPanelContext(w) ? Pnl_Of(w) : nullptr;
    if (!f || !p)
        return nullptr;
    PanelImageList* images = Pnl_GetImageList(p);
    return findInList(&f->iteration, kPickImage, images, images->first, kSelImage,
                      [&](PanelImage* i) { return Pnl_ImageHitsBox(w, i, box) != 0; });
}

SelItem* Pick_FindSymbolInstance(Workspace* w, Box box, PickFilter* f)
{
    PanelContext* p = Pick_IsPanelContext(w) || Pick_EditedSymbol(w) ? Pnl_Of(w) : nullptr;
    if (!f || !p)
        return nullptr;
    return findInList(&f->iteration, kPickSymbolInst, &p->firstSymbol, p->firstSymbol, kSelSymbolInst,
                      [&](SymbolInst* i) { return Geom_BoxesOverlap(instanceBox(w, i), box) != 0; });
}

SelItem* Pick_FindDrillSequence(Workspace* w, Box box, PickFilter* f)
{
    SymbolDef* sym = Pick_EditedSymbol(w);
    if (!f || !sym)
        return nullptr;
    return findInList(&f->iteration, kPickDrillSeq, &sym->drillSeqFirst,
                      static_cast<NcDrillSequence*>(sym->drillSeqFirst), kSelDrillSeq,
                      [&](NcDrillSequence* d) { return segmentTouches(d, box); });
}

SelItem* Pick_FindSymbolDrill(Workspace* w, Box box, PickFilter* f)
{
    SymbolDef* sym = Pick_EditedSymbol(w);
    if (!f || !sym)
        return nullptr;
    return findInList(&f->iteration, kPickDrill, &sym->drillFirst, static_cast<NcSymbolDrill*>(sym->drillFirst),
                      kSelDrill, [&](NcSymbolDrill* d) { return Geom_PointInBox(d->x, d->y, box) != 0; });
}

int Pick_CollectPanelImages(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    PanelContext* p = f ? Pnl_Of(w) : nullptr;
    if (!p)
        return 0;
    PanelImageList* images = Pnl_GetImageList(p);
    return collectList(w, images, images->first, kSelImage, list,
                       [&](PanelImage* i) {
                           return !i->highlight && Pick_BoxCounts(Pnl_ImageExtent(w, i), box, crossing, outside);
                       });
}

int Pick_CollectSymbolInstances(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    PanelContext* p = f ? Pnl_Of(w) : nullptr;
    if (!p)
        return 0;
    return collectList(w, &p->firstSymbol, p->firstSymbol, kSelSymbolInst, list, [&](SymbolInst* i) {
        return !(i->flags & kMarkBit) && Pick_BoxCounts(instanceBox(w, i), box, crossing, outside);
    });
}

int Pick_CollectDrillSequences(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    SymbolDef* sym = f ? editedSymbol(w) : nullptr;
    if (!sym)
        return 0;
    auto counts = [&](NcDrillSequence* d) {
        if (d->flags & kMarkBit)
            return false;
        if (!segmentTouches(d, box))
            return outside != 0;
        return Pick_BoxCounts(segmentBox(d), box, crossing, outside) != 0;
    };
    return collectList(w, &sym->drillSeqFirst, static_cast<NcDrillSequence*>(sym->drillSeqFirst), kSelDrillSeq, list,
                       counts);
}

int Pick_CollectSymbolDrills(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    SymbolDef* sym = f ? editedSymbol(w) : nullptr;
    if (!sym)
        return 0;
    int count = 0;
    for (auto* d = static_cast<NcSymbolDrill*>(sym->drillFirst); d; d = d->next) {
        if ((d->flags & kMarkBit) || !Pick_PointCounts(d->x, d->y, box, outside))
            continue;
        ++count;
        Sel_AppendOrRelease(list, SelList_NewItem(kSelDrill, &sym->drillFirst, d, nullptr, nullptr));
    }
    return count;
}
