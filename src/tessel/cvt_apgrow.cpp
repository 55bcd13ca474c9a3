// Grown custom apertures of the converter's aperture table: a copy of a definition's area grown
// by half the amount on every side, entered as a custom entry that remembers where it came from.
#include <cmath>
#include <cstdio>

#include "apertures/ap_fab.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "tessel/cvt_aptable.h"

namespace {

// A free name of the working library after the source's, "<source>_G<n>".
std::string grownName(const CapDefList* library, const char* source) {
    char name[kCapDefNameSize];
    for (int n = 1;; ++n) {
        snprintf(name, sizeof name, "%.*s_G%d", kCapDefNameSize - 12, source, n);
        if (!Obj_FindCapDef(library, name)) return name;
    }
}

} // namespace

int Cvt_ApSetGrowEntry(Workspace* w, int32_t index, const CapDef* source, int kind, int32_t size1, int32_t size2,
                       double amount) {
    CvtApRecord* record = Cvt_ApRecord(w);
    CapDefList* library = w ? Obj_DesignCapDefs(w, 0) : nullptr;
    if (!record || !library || !source || index < 0 || index >= CVT_AP_ENTRIES) return 0;
    PEGeom area = ApFab_ItemsToGeom(source->items);
    PEGeom grown = area ? ApFab_ExpandGeom(area, static_cast<int32_t>(std::lround(amount / 2))) : nullptr;
    ApFab_DeleteGeom(area);
    SList* items = grown ? ApFab_GeomToItems(grown, ApFab_ArcDeviation()) : nullptr;
    ApFab_DeleteGeom(grown);
    if (!items) return 0;
    const std::string name = grownName(library, source->name);
    Undo_PushTag(w, 0);  // the copy and its entry are one step
    CapDef* copy = Obj_AddCapDef(library, name.c_str());
    if (copy) Item_SpliceList(items, copy->items);
    Item_FreeList(items);
    const int stored = copy && Cvt_ApSetEntry(w, index, CVT_AP_CUSTOM, 0, 0, name.c_str());
    Undo_PopTag(w);
    if (!stored) return 0;
    record->grow[index] = CvtApGrow{true, kind, size1, size2, amount, source};
    return 1;
}

CvtApGrow Cvt_ApGetGrow(Workspace* w, int32_t index) {
    CvtApRecord* record = Cvt_ApRecord(w);
    if (!record) return {};
    const auto at = record->grow.find(index);
    return at == record->grow.end() ? CvtApGrow{} : at->second;
}
