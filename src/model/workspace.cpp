// Construction, the new-design reset and the destruction of the workspace, with the registry
// through which the modules above the model add their parts.
#include "model/workspace.h"

#include <cstring>
#include <initializer_list>

#include "core/mem_alloc.h"
#include "core/ws_init.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/sel_item.h"
#include "model/steprpt.h"
#include "model/tf_fixture.h"
#include "model/via.h"
#include "model/vertex.h"

namespace {

constexpr int kMaxNewDesignHooks = 32;

// Process-wide: the modules' workspace services by slot, registered once at start-up.
WsService g_services[kWsServiceCount] = {};
// Process-wide: what the modules do for a new design, registered once at start-up.
void (*g_newDesignHooks[kMaxNewDesignHooks])(Workspace*) = {};
// Process-wide: how many of those are registered.
int g_hookCount = 0;

void construct(Workspace* w, int slot)
{
    // A slot without a registered service makes nothing yet: most modules make their record on
    // first use (Ws_SlotRecord registers the slot then), and until then it reads as "none".
    if (g_services[slot].construct)
        g_services[slot].construct(w);
}

void clearSlot(Workspace* w, int slot)
{
    if (g_services[slot].clearDesign)
        g_services[slot].clearDesign(w);
}

template <class T>
T* allocBlock()
{
    auto* block = static_cast<T*>(Mem_Alloc(sizeof(T)));
    std::memset(static_cast<void*>(block), 0, sizeof(T));
    return block;
}

void allocateBlocks(Workspace* w)
{
    w->drawAttr = allocBlock<DrawAttr>();
    w->symbolDrawAttr = allocBlock<LayerSpan>();
    w->settings = allocBlock<WsSettings>();
    w->window = allocBlock<WsWindowBlock>();
    w->view = allocBlock<WsView>();
    w->mouse = allocBlock<WsMouse>();
    w->command = allocBlock<WsCommandState>();
    construct(w, kWsServiceNcState);
    construct(w, kWsServiceSymbolEditor);
    construct(w, kWsServiceTempApertures);
    construct(w, kWsServicePanel);
}

void makeLayerListsAndTables(Workspace* w)
{
    w->mainLayers = Layer_NewList();
    w->altLayers = Layer_NewList();
    w->layers = w->mainLayers;
    w->padstacksA = Pstk_NewTable();
    w->padstacksB = Pstk_NewTable();
}

void initBlocks(Workspace* w)
{
    Ws_InitSettings(w);
    clearSlot(w, kWsServiceNcState);
    clearSlot(w, kWsServiceSymbolEditor);
    clearSlot(w, kWsServiceTempApertures);
    w->view->currentPadstack = Pstk_GetByIndex(w->padstacksA, 0);
    Ws_InitView(w);
    Ws_InitDrawAttr(w);
    Ws_InitLayerSpan(w);
}

void deleteEveryNode(Workspace* w, SList* nodes)
{
    while (nodes && nodes->head)
        Node_Delete(w, nodes, static_cast<NetNode*>(nodes->head), 1);
}

void clearDesignRecords(Workspace* w, DesignData* d)
{
    Part_Destroy(w, d->editPart, 0);
    Tf_ResetDesign(w); // before the nets: probes name their test points
    clearSlot(w, kWsServiceCustomApertures);
    Sym_Clear(w, d->editSymbol);
    Comp_DeleteAll(w, &d->comps);
    Net_DeleteAll(w, &d->nets, 1);
    Item_DeleteAll(w, d->items, 1);
    deleteEveryNode(w, Node_EditorList(w, nullptr));
    Pstk_DeleteAllVias(w, d->freeVias);
    d->itemIds = d->nodeIds = d->pinIds = 0;
    Pstk_ResetViaIds(w);
    clearSlot(w, kWsServiceFixtures);
    clearSlot(w, kWsServiceNcReports);
    TextVar_ClearList(&d->textVars);
    Attr_ClearList(d->boardAttrs);
    Attr_ClearList(d->furtherAttrs);
    Dev_FreeAll(d->devices);
    for (int i = 0; i < kDsnLibraries; ++i) {
        Part_DeleteAll(w, d->partLibs[i]);
        Sym_DeleteAll(w, d->symbolLibs[i]);
        d->partLibs[i]->name[0] = '\0';
        d->symbolLibs[i]->name[0] = '\0';
    }
    w->partLibraryIndex = w->capLibraryIndex = w->symbolLibraryIndex = 0;
}

void clearSharedState(Workspace* w, DesignData* d)
{
    clearSlot(w, kWsServiceFonts);
    clearSlot(w, kWsServiceNotes);
    clearSlot(w, kWsServiceDesignFile);
    // The records go, not only their contents: nothing holds one now (the items, the libraries'
    // pins and the journals went before; the view takes record 0 again below), as an open frees
    // the old design's whole table. Kept, cleared, every record a design made stayed until the
    // workspace's end.
    Pstk_DestroyList(w->padstacksA);
    w->view->currentPadstack = nullptr; // until initBlocks makes record 0 again
    // The NC tool tables go with the design (the NC slot is cleared after this): no list may keep
    // pointing at the one it drilled with.
    w->padstacksA->drillTable = w->padstacksB->drillTable = nullptr;
    clearSlot(w, kWsServiceDcodeTable);
    LSet_DeleteAll(w);
    clearSlot(w, kWsServiceLayerSets);
    clearSlot(w, kWsServiceAnalysis);
    Cmpst_DeleteAll(w);
    clearSlot(w, kWsServiceComposites);
    Layer_DeleteAll(w, w->mainLayers);
    Layer_DeleteAll(w, w->altLayers);
    w->layers = w->mainLayers;
    Vtx_FreeList(d->border, 1);
    d->border = nullptr;
    // The board's origin goes with its outline: a new design saved without one must not carry
    // the previous board's ANCHOR.
    d->originX = d->originY = 0;
    d->anchorPresent = 0;
}

} // namespace

int Ws_RegisterService(int slot, const WsService& service)
{
    if (slot < 0 || slot >= kWsServiceCount)
        return 0;
    g_services[slot] = service;
    return 1;
}

int Ws_ServiceRegistered(int slot)
{
    return slot >= 0 && slot < kWsServiceCount && g_services[slot].construct ? 1 : 0;
}

void Ws_EnsureSlot(Workspace* w, int slot, const WsService& service)
{
    if (slot < 0 || slot >= kWsServiceCount)
        return;
    if (!g_services[slot].construct)
        g_services[slot] = service;
    if (w)
        construct(w, slot);
}

void Ws_AddNewDesignHook(void (*hook)(Workspace* w))
{
    if (!hook || g_hookCount >= kMaxNewDesignHooks)
        return;
    for (int i = 0; i < g_hookCount; ++i)
        if (g_newDesignHooks[i] == hook)
            return;
    g_newDesignHooks[g_hookCount++] = hook;
}

void Ws_ClearRegistry()
{
    for (WsService& s : g_services)
        s = WsService{};
    g_hookCount = 0;
}

Workspace* Ws_Construct(UiWindow* mainWindow, void* instance, void* deviceContext, uint32_t background,
                        uint32_t foreground)
{
    auto* w = allocBlock<Workspace>();
    allocateBlocks(w);
    Core_InitWindowBlock(w->window, mainWindow, instance, deviceContext, background, foreground);
    makeLayerListsAndTables(w);
    initBlocks(w);
    Ws_InitCommandState(w);
    construct(w, kWsServiceSelections);
    w->window->sizeChanged = 0;
    construct(w, kWsServiceDcodeTable);
    w->drawAsYouGo = 1;
    w->interactive = 1;
    Undo_SetTag(w, 0);
    Pstk_ClearAll(w->padstacksA);
    w->stepRepeat = StepRpt_NewTable();
    construct(w, kWsServiceGerber);
    construct(w, kWsServiceAnalysis);
    construct(w, kWsServiceSpatialIndex);
    for (int slot : {kWsServiceRaster, kWsServiceDisplayInput, kWsServiceDisplay})
        construct(w, slot);
    return w;
}

Workspace* Ws_Create(UiWindow* mainWindow, void* instance, void* deviceContext, uint32_t background,
                     uint32_t foreground)
{
    Workspace* w = Ws_Construct(mainWindow, instance, deviceContext, background, foreground);
    if (!w)
        return nullptr;
    Ws_ResetMouse(w);
    Undo_SetTag(w, 1);
    construct(w, kWsServiceMacroKeys);
    construct(w, kWsServiceEditNames);
    return w;
}

void Ws_CreateDesignData(Workspace* w)
{
    if (!w || w->design)
        return;
    Dsn_CreateDesignData(w);
    // Without its lists the design could not hold what is drawn or read into it.
    if (!Dsn_DesignDataWhole(w))
        Mem_OutOfMemory();
    // The parts of the container that modules above the model make: custom aperture libraries and
    // the Custom Aperture editor's definition, composites, fixtures, fonts, notes, layer sets.
    for (int slot : {kWsServiceCustomApertures, kWsServiceComposites, kWsServiceFixtures, kWsServiceFonts, kWsServiceNotes,
                     kWsServiceLayerSets})
        construct(w, slot);
}

void Ws_ClearDesign(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!w || w->editorMode != kEditorCam || !d)
        return;
    Undo_DisableAndClear(w);
    Undo_ClearOtherEditors(w);
    Model_Services().ncClearPanelDrills(w);
    w->settings->resetInProgress = 1;
    std::memset(w->fileNames, 0, sizeof w->fileNames);
    clearDesignRecords(w, d);
    clearSharedState(w, d);
    initBlocks(w);
    StepRpt_FreeAll(w);
    clearSlot(w, kWsServiceSelections);
    SelList_Clear(w->pickList); // the objects it named are gone
    clearSlot(w, kWsServiceGerber);
    clearSlot(w, kWsServicePanel);
    for (int slot : {kWsServiceRaster, kWsServiceDisplayInput, kWsServiceDisplay, kWsServiceEditSelect, kWsServiceLayerCommands})
        clearSlot(w, slot);
    w->settings->resetInProgress = 0;
    Model_Services().updateLayerBar(w);
    Undo_SetTag(w, Undo_EnabledSetting(w));
}

int Ws_NewDesign(Workspace* w)
{
    if (!w || w->editorMode != kEditorCam)
        return 0;
    Ws_ClearDesign(w);
    clearSlot(w, kWsServiceEditNames);
    Ws_ResetMouse(w);
    for (int i = 0; i < g_hookCount; ++i)
        g_newDesignHooks[i](w);
    return 1;
}

void Ws_InitDrawAttr(Workspace* w)
{
    if (!w || !w->drawAttr)
        return;
    // The layer command makes layer 0 active; its effect here is the layer record made and chosen.
    *w->drawAttr = DrawAttr{Layer_GetOrCreate(w->layers, 0), 0, 0, -1};
}

void Ws_InitLayerSpan(Workspace* w)
{
    if (w && w->symbolDrawAttr)
        *w->symbolDrawAttr = LayerSpan{0, kSpanTypeNone, nullptr, 0, 0, -1};
}

void Ws_Destroy(Workspace* w)
{
    if (!w)
        return;
    Undo_ResetJournals(w);
    Undo_SetTag(w, 0); // nothing the shut-down frees is recorded
    Attr_ClearSelected(w);
    // The modules' records go first, newest first, as their slots did: they may point into the
    // records of the slots below and into the design. Those a slot's service frees go with it; a
    // record made again while the services run goes after them.
    Core_FreeRecords(w);
    for (int slot = kWsServiceCount - 1; slot >= 0; --slot)
        if (g_services[slot].destroy)
            g_services[slot].destroy(w);
    Core_FreeRecords(w);
    // Fonts added without the font module's service (a program or test that never registered
    // it) are the design's records all the same; the service, when there, left none.
    Font_FreeAll(w);
    Dsn_DestroyDesignData(w);
    StepRpt_FreeTable(w->stepRepeat);
    Layer_FreeAll(w, w->mainLayers);
    Layer_FreeAll(w, w->altLayers);
    Layer_FreeListHeader(w->mainLayers);
    Layer_FreeListHeader(w->altLayers);
    Pstk_FreeTable(w->padstacksA);
    Pstk_FreeTable(w->padstacksB);
    Mem_Free(w->drawAttr, sizeof(DrawAttr));
    Mem_Free(w->symbolDrawAttr, sizeof(LayerSpan));
    Mem_Free(w->settings, sizeof(WsSettings));
    Mem_Free(w->window, sizeof(WsWindowBlock));
    Mem_Free(w->view, sizeof(WsView));
    Mem_Free(w->mouse, sizeof(WsMouse));
    Mem_Free(w->command, sizeof(WsCommandState));
    Undo_FreeState(w);
    Mem_Free(w, sizeof(Workspace));
}
