// The panel's records in the journal: deleting step images and placed symbols with undo, and the
// replay operations of their kinds.
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/list.h"
#include "paneldata/pnl_data.h"

namespace {

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

void registerImageKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindPanelImage);
    ops.link = [](Workspace*, const UndoEntry* e) {
        Pnl_ImageLink(as<PanelImageList>(e->container), as<PanelImage>(e->object), as<PanelImage>(e->first),
                      as<PanelImage>(e->second));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        Pnl_ImageUnlink(as<PanelImageList>(e->container), as<PanelImage>(e->object), as<PanelImage>(e->first),
                        as<PanelImage>(e->second));
    };
    ops.freeObject = [](Workspace*, const UndoEntry* e) {
        if (e->object)
            Mem_Free(e->object, sizeof(PanelImage));
    };
    Undo_RegisterKind(kUndoKindPanelImage, ops);
}

void registerSymbolKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindSymbolInst);
    ops.link = [](Workspace*, const UndoEntry* e) {
        Sym_InstRelink(as<PanelContext>(e->container), as<SymbolInst>(e->object), as<SymbolInst>(e->first),
                       as<SymbolInst>(e->second));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        Sym_InstUnlinkReplay(as<PanelContext>(e->container), as<SymbolInst>(e->object), as<SymbolInst>(e->first),
                             as<SymbolInst>(e->second));
    };
    ops.freeObject = [](Workspace* w, const UndoEntry* e) { Sym_InstFree(w, as<SymbolInst>(e->object)); };
    Undo_RegisterKind(kUndoKindSymbolInst, ops);
}

} // namespace

PanelImage* Pnl_ImageDelete(Workspace* w, PanelContext* panel, PanelImage* image)
{
    PanelImage* before = nullptr;
    if (!panel || !image || !List_ChainFind(panel->images.first, image, &before))
        return nullptr;
    PanelImage* after = image->next;
    Pnl_ImageUnlink(&panel->images, image, before, after);
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindPanelImage, &panel->images, image, before, after))
        Mem_Free(image, sizeof(PanelImage));
    return after;
}

SymbolInst* Sym_InstDelete(Workspace* w, PanelContext* panel, SymbolInst* inst)
{
    SymbolInst* before = nullptr;
    if (!panel || !inst || !List_ChainFind(panel->firstSymbol, inst, &before))
        return nullptr;
    SymbolInst* after = inst->next;
    Sym_InstUnlinkReplay(panel, inst, before, after);
    inst->flags &= 0x7F;
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindSymbolInst, panel, inst, before, after))
        Sym_InstFree(w, inst);
    return after;
}

void Pnl_ImageLink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after)
{
    if (!list || !image)
        return;
    List_ChainLink(list->first, list->last, image, before, after);
    ++list->count;
}

void Pnl_ImageUnlink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after)
{
    if (!list || !image)
        return;
    List_ChainUnlink(list->first, list->last, before, after);
    --list->count;
}

void Sym_InstRelink(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after)
{
    if (panel && inst)
        List_ChainLink(panel->firstSymbol, panel->lastSymbol, inst, before, after);
}

void Sym_InstUnlinkReplay(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after)
{
    if (panel && inst)
        List_ChainUnlink(panel->firstSymbol, panel->lastSymbol, before, after);
}

void PnlData_RegisterUndoKinds()
{
    registerImageKind();
    registerSymbolKind();
    // STAND-IN: see kUndoKindSymbolRef.
    Undo_RegisterStandInKind(kUndoKindSymbolRef,
                             "the panel editor is not built yet: a panel image's reference to a placed symbol "
                             "cannot be undone");
}

PanelImage* Pnl_ImageInsert(Workspace* w, PanelContext* panel, PanelImage* image)
{
    if (!panel || !image)
        return nullptr;
    PanelImage* before = panel->images.last;
    Pnl_ImageListAppend(&panel->images, image);
    Undo_Record(w, kUndoOpInserted, kUndoKindPanelImage, &panel->images, image, before, nullptr);
    return image;
}

SymbolInst* Sym_InstInsert(Workspace* w, PanelContext* panel, SymbolInst* inst)
{
    if (!panel || !inst)
        return nullptr;
    SymbolInst* before = panel->lastSymbol;
    Sym_InstRelink(panel, inst, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindSymbolInst, panel, inst, before, nullptr);
    return inst;
}
