// Setting the open design aside during a read and putting it back or freeing it afterwards.
#include "designfile/internal/dsn_swap.h"
#include "designfile/dsn_aside.h"

#include <cstring>
#include <memory>
#include <utility>

#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_init.h"
#include "designfile/internal/dsn_state.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/note.h"
#include "model/padstack.h"
#include "model/steprpt.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"

// The workspace blocks a read fills, by value.
struct DsnBlocks {
    WsSettings settings;
    WsView view;
    DrawAttr drawAttr;
    LayerSpan span;
    DsnKept kept;
};

struct DsnSwap {
    DesignData* design;
    DcodeTable* dcodes;
    PadstackList* padstacks;
    LayerList* mainLayers;
    LayerList* altLayers;
    bool altCurrent;
    SelList* pickList;
    List* checkList;
    DsnBlocks blocks;
    StepRptSaved steps; // the open design's step-and-repeat table while the read fills a fresh one
    DrcSettings* drc;   // the open design's rules, violations and results; the read makes its own
    bool freshShort = false; // memory ran short for a list or table of the fresh design
};

namespace {

// Moves the blocks out of the workspace; the kept sections are left empty.
void takeBlocks(Workspace* w, DsnBlocks* b)
{
    b->settings = *w->settings;
    b->view = *w->view;
    b->drawAttr = *w->drawAttr;
    b->span = *w->symbolDrawAttr;
    b->kept = std::move(*Dsn_KeptOf(w));
    *Dsn_KeptOf(w) = DsnKept{};
}

void putBlocks(Workspace* w, DsnBlocks* b)
{
    *w->settings = b->settings;
    *w->view = b->view;
    *w->drawAttr = b->drawAttr;
    *w->symbolDrawAttr = b->span;
    *Dsn_KeptOf(w) = std::move(b->kept);
}

void install(Workspace* w, DesignData* design, LayerList* main, LayerList* alt, bool altCurrent, SelList* pickList,
             List* checkList)
{
    w->design = design;
    w->mainLayers = main;
    w->altLayers = alt;
    w->layers = altCurrent ? alt : main;
    w->pickList = pickList;
    w->checkList = checkList;
}

// The D-code and padstack tables live in the workspace, outside the design container, but a read
// fills them too: the read gets fresh ones. The fresh D-code table records nothing with the journal
// until it is the design's.
void installFreshTables(Workspace* w, DsnSwap* swap)
{
    swap->dcodes = Dcode_TableOf(w);
    swap->padstacks = w->padstacksA;
    DcodeTable* fresh = swap->dcodes ? Dcode_NewTableFor(w, swap->dcodes->capacity) : nullptr;
    Core_SetRecord(w, kWsSlotDcodeTable, fresh, nullptr);
    w->padstacksA = swap->padstacks ? Pstk_NewTable() : nullptr;
    swap->freshShort = (swap->dcodes && !fresh) || (swap->padstacks && !w->padstacksA);
}

void freeTables(Workspace* w, DcodeTable* dcodes, PadstackList* padstacks)
{
    if (dcodes)
        dcodes->owner = nullptr;
    Dcode_FreeTableFor(w, dcodes);
    Pstk_FreeTable(padstacks);
}

} // namespace

void Dsn_FreeDesign(Workspace* w)
{
    Undo_PushTag(w, 0);
    Font_FreeAll(w);
    Note_FreeAll(w);
    Nc_FreeToolTables(w);
    MillTab_ClearList(MillTab_List(w));
    Dsn_DestroyDesignData(w);
    Layer_FreeAll(w, w->mainLayers);
    Layer_FreeAll(w, w->altLayers);
    Layer_FreeListHeader(w->mainLayers);
    Layer_FreeListHeader(w->altLayers);
    w->mainLayers = w->altLayers = w->layers = nullptr;
    Undo_PopTag(w);
}

void DsnSwapDeleter::operator()(DsnSwap* swap) const { delete swap; }

bool Dsn_SwapShort(const DsnSwap* swap) { return swap && swap->freshShort; }

DsnSwapPtr Dsn_BeginSwap(Workspace* w)
{
    DsnSwapPtr swap(new DsnSwap());
    swap->design = w->design;
    swap->mainLayers = w->mainLayers;
    swap->altLayers = w->altLayers;
    swap->altCurrent = w->layers == w->altLayers;
    swap->pickList = w->pickList;
    swap->checkList = w->checkList;
    swap->drc = w->drcSettings;
    w->drcSettings = nullptr;
    takeBlocks(w, &swap->blocks);
    StepRpt_TakeAll(w, &swap->steps);
    installFreshTables(w, swap.get());
    install(w, nullptr, Layer_NewList(), Layer_NewList(), false, nullptr, nullptr);
    Dsn_CreateDesignData(w);
    swap->freshShort = swap->freshShort || !Dsn_DesignDataWhole(w);
    Ws_InitSettings(w);
    Ws_InitView(w);
    // The screen's layout belongs to the window, not to the design: the view the read sets up
    // fits the design's window to the screen it is shown on, one scale for both axes.
    std::memcpy(w->view->screenCentre, swap->blocks.view.screenCentre, sizeof w->view->screenCentre);
    std::memcpy(w->view->screenSize, swap->blocks.view.screenSize, sizeof w->view->screenSize);
    Ws_InitDrawAttr(w);
    Ws_InitLayerSpan(w);
    // Nothing the read makes is recorded for undo.
    Undo_PushTag(w, 0);
    return swap;
}

void Dsn_EndSwap(Workspace* w, DsnSwapPtr swap, bool keepNew)
{
    Undo_PopTag(w);
    DesignData* fresh = w->design;
    LayerList* freshMain = w->mainLayers;
    LayerList* freshAlt = w->altLayers;
    SelList* freshPick = w->pickList;
    List* freshCheck = w->checkList;
    DcodeTable* freshDcodes = Dcode_TableOf(w);
    PadstackList* freshPadstacks = w->padstacksA;
    if (keepNew) {
        // The read values go aside while the old design is cleared the way a new design clears
        // it (journals, selections, padstacks and the neighbours' records that name its layers).
        auto read = std::make_unique<DsnBlocks>();
        takeBlocks(w, read.get());
        auto readSteps = std::make_unique<StepRptSaved>();
        StepRpt_TakeAll(w, readSteps.get());
        StepRpt_PutAll(w, &swap->steps);
        install(w, swap->design, swap->mainLayers, swap->altLayers, swap->altCurrent, swap->pickList, swap->checkList);
        Core_SetRecord(w, kWsSlotDcodeTable, swap->dcodes, nullptr);
        w->padstacksA = swap->padstacks;
        // The old violations' objects go while the layers they name are still there.
        DrcSettings* freshDrc = w->drcSettings;
        DrcData_FreeSettings(w, swap->drc);
        w->drcSettings = nullptr;
        Ws_ClearDesign(w);
        Dsn_FreeDesign(w);
        // A fresh table that could not be made leaves the old one, cleared, in its place.
        freeTables(w, freshDcodes ? swap->dcodes : nullptr, freshPadstacks ? swap->padstacks : nullptr);
        install(w, fresh, freshMain, freshAlt, false, freshPick, freshCheck);
        Core_SetRecord(w, kWsSlotDcodeTable, freshDcodes ? freshDcodes : swap->dcodes, nullptr);
        w->padstacksA = freshPadstacks ? freshPadstacks : swap->padstacks;
        if (Dcode_TableOf(w))
            Dcode_TableOf(w)->owner = w;
        putBlocks(w, read.get());
        w->drcSettings = freshDrc;
        StepRpt_PutAll(w, readSteps.get());
        w->view->currentPadstack = Pstk_GetByIndex(w->padstacksA, 0);
        return;
    }
    DrcData_FreeSettings(w, w->drcSettings);
    w->drcSettings = swap->drc;
    Dsn_FreeDesign(w);
    StepRpt_PutAll(w, &swap->steps);
    freeTables(w, freshDcodes, freshPadstacks);
    Core_SetRecord(w, kWsSlotDcodeTable, swap->dcodes, nullptr);
    w->padstacksA = swap->padstacks;
    install(w, swap->design, swap->mainLayers, swap->altLayers, swap->altCurrent, swap->pickList, swap->checkList);
    putBlocks(w, &swap->blocks);
}

struct DsnAside {
    DsnSwapPtr swap;
};

DsnAside* Dsn_SetAside(Workspace* w) { return new DsnAside {Dsn_BeginSwap(w)}; }

void Dsn_EndAside(Workspace* w, DsnAside* aside, bool keepNew)
{
    if (!aside)
        return;
    Dsn_EndSwap(w, std::move(aside->swap), keepNew);
    delete aside;
}
