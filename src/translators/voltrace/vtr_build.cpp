// What the Voltrace import keeps of its decals, part types and pours while it reads, freed when
// it ends, and the copper marks it leaves on the items it made.
#include "model/comp.h"
#include "model/item.h"
#include "model/net.h"
#include "model/part_def.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "translators/voltrace/vtr_build.h"

namespace {

void clearMarks(const SList* list)
{
    for (Item* i = Item_First(list); i; i = i->next)
        i->kind &= static_cast<uint8_t>(~kItemMark);
}

} // namespace

void Vtr_BuildFree(Workspace* w, VtrBuild* b)
{
    Vtr_FreePourGroups(b);
    if (b->decals)
        Part_FreeLibrary(w, b->decals);
    b->decals = nullptr;
    b->partTypes.clear();
    b->planeNets.clear();
}

void Vtr_ClearCopperMarks(Workspace* w)
{
    clearMarks(Dsn_Items(w));
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        clearMarks(Net_GetObjects(n));
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        clearMarks(Comp_GetItems(c));
    if (DesignData* d = Dsn_Of(w))
        for (PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
            clearMarks(Part_Graphic(p));
}
