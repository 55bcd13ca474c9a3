// The design container: construction and final release.
#include "model/design_data.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/device.h"
#include "model/item.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/fp_rule.h"
#include "model/tf_config.h"
#include "model/tf_fixture.h"
#include "model/via.h"
#include "model/vertex.h"

namespace {

// Takes the head again on each pass instead of following next, since the deleted node can no
// longer be read. The loop ends only because Node_Delete takes the node off the list.
void deleteEveryNode(Workspace* w, SList* nodes)
{
    while (nodes && nodes->head)
        Node_Delete(w, nodes, static_cast<NetNode*>(nodes->head), 1);
}

} // namespace

DesignData* Dsn_Of(const Workspace* w) { return w ? w->design : nullptr; }

SList* Dsn_Items(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->items : nullptr;
}

// False also when there is no design yet. Once a design is found the workspace cannot be null, so
// its two lists can be read without a further test.
bool Dsn_DesignDataWhole(const Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    if (!d || !d->items || !d->boardAttrs || !d->freeNodes || !d->freeVias || !d->editPart || !d->editCap ||
        !d->editSymbol || !d->ncToolTables || !d->millTabs || !d->thirdList || !d->furtherAttrs || !d->devices ||
        !d->composites || !w->pickList || !w->checkList)
        return false;
    for (int i = 0; i < kDsnLibraries; ++i)
        if (!d->symbolLibs[i] || !d->partLibs[i] || !d->capLibs[i])
            return false;
    return true;
}

DesignData* Dsn_CreateDesignData(Workspace* w)
{
    if (!w)
        return nullptr;
    // A second call returns the existing design unchanged, so callers need not ask first.
    if (w->design)
        return w->design;
    auto* d = static_cast<DesignData*>(Mem_Alloc(sizeof(DesignData)));
    *d = DesignData{};
    d->items = Node_NewList();
    d->boardAttrs = Attr_NewList();
    d->freeNodes = Node_NewList();
    d->freeVias = Node_NewList();
    d->editPart = Part_New("FpEd", 0, 0);
    for (int i = 0; i < kDsnLibraries; ++i) {
        d->symbolLibs[i] = Sym_NewLibrary();
        d->partLibs[i] = Part_NewLibrary();
        d->capLibs[i] = Obj_NewCapDefList("");
    }
    d->editCap = Obj_NewCapDef("CapEd");
    d->editSymbol = Sym_NewNamed("SymbEd", 0, 0);
    d->ncToolTables = Node_NewList();
    d->millTabs = Node_NewList();
    d->thirdList = Node_NewList();
    d->furtherAttrs = Attr_NewList();
    d->devices = Dev_NewList();
    // A list that could not be had is left null for the caller to weigh (Dsn_DesignDataWhole): a
    // read refuses its file, the program's own design ends the program.
    d->composites = Cmpst_NewList();
    // An empty ring is the sentinel linked to itself. Left null, a walk that stops on coming back
    // to the sentinel would run into a null pointer.
    d->styles.prev = d->styles.next = &d->styles;
    d->probeRule = new FpRule;
    // The configuration is made and filled from the preferences before the fixtures, because both
    // are built on this one record. It therefore has to be destroyed once, after both of them.
    d->fixtureConfig = Tf_ConfigNew();
    Tf_ConfigReadPreferences(d->fixtureConfig);
    d->topFixture = Tf_New(d->fixtureConfig);
    d->bottomFixture = Tf_New(d->fixtureConfig);
    d->topFixture->side = 1;
    d->bottomFixture->side = 2;
    Tf_Free(w, d->topFixture);
    Tf_Free(w, d->bottomFixture);
    w->design = d;
    // These two lists hang on the workspace and not on the container, but they live and end with
    // the design.
    w->pickList = SelList_NewList();
    w->checkList = List_Create();
    return d;
}

// Tears the design down users first, owners last, and does nothing without a design. Everything up
// to the matching pop runs under journal tag 0.
void Dsn_DestroyDesignData(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    Undo_PushTag(w, 0);
    // The fixtures go first: their probes name test points of the nets.
    Tf_Destroy(d->topFixture);
    Tf_Destroy(d->bottomFixture);
    Tf_ConfigDestroy(d->fixtureConfig);
    // The container stays reachable through the workspace during the rest of the work, so freed
    // records must not be left in its fields.
    d->topFixture = d->bottomFixture = nullptr;
    d->fixtureConfig = nullptr;
    delete d->probeRule;
    d->probeRule = nullptr;
    // Components point at part definitions they do not own and hold a use count on them, so they
    // go before the edit part and the part libraries.
    Comp_DeleteAll(w, &d->comps);
    Net_DeleteAll(w, &d->nets, 1);
    Item_DeleteList(w, d->items, 1);
    // The nodes have to go before the header: freeing the header first would lose the only way to
    // reach them.
    deleteEveryNode(w, d->freeNodes);
    Node_FreeListHeader(d->freeNodes);
    Pstk_DeleteAllVias(w, d->freeVias);
    Node_FreeListHeader(d->freeVias);
    Part_Destroy(w, d->editPart, 1);
    Sym_Destroy(w, d->editSymbol);
    for (int i = 0; i < kDsnLibraries; ++i) {
        Part_FreeLibrary(w, d->partLibs[i]);
        Sym_FreeLibrary(w, d->symbolLibs[i]);
        Obj_FreeCapDefList(w, d->capLibs[i]);
    }
    Obj_FreeCapDef(w, d->editCap);
    Attr_FreeList(d->boardAttrs);
    Attr_FreeList(d->furtherAttrs);
    TextVar_ClearList(&d->textVars);
    Vtx_FreeList(d->border, 1);
    Node_FreeListHeader(d->ncToolTables);
    Node_FreeListHeader(d->millTabs);
    Node_FreeListHeader(d->thirdList);
    // Gets only the workspace and the style ring lies inside the container, so this must run while
    // the design is still attached.
    TextStyle_FreeAll(w);
    Cmpst_DestroyList(d->composites);
    LSet_FreeList(&d->layerSets);
    Dev_FreeList(d->devices);
    Undo_PopTag(w);
    SelList_FreeList(w->pickList);
    w->pickList = nullptr;
    List_Free(w->checkList);
    w->checkList = nullptr;
    Mem_Free(d, sizeof(DesignData));
    // Cleared last, so that Dsn_Of answers null from here on and a new design can be made.
    w->design = nullptr;
}
