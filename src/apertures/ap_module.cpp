/*
 * Connects the apertures to the rest of the program through registered function pointers. Each
 * workspace gets a D-code table and a temporary aperture list, both kept in workspace record slots
 * and built, cleared and destroyed by the callbacks here. The model's service table gets thin
 * adapters that look the table up in the workspace on each call, so they hold no state of their
 * own.
 */
#include "apertures/ap_module.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_fab_geom.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/ap_temp.h"
#include "apertures/obj_centroid.h"
#include "apertures/aplist_read.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/capdef.h"
#include "model/model_services.h"
#include "walk/ext_design.h"
#include "model/workspace.h"
#include "walk/walk_services.h"

namespace {

void tableConstruct(Workspace* w)
{
    // A table that cannot get its full capacity is destroyed at once, so the slot holds either a
    // complete table or null.
    DcodeTable* t = Dcode_NewTable();
    if (t && !t->SetCapacity(kDcodeCapacity)) {
        Dcode_DestroyObject(t);
        t = nullptr;
    }
    if (t)
        t->owner = w;
    Core_SetRecord(w, kWsSlotDcodeTable, t, nullptr);
}

void tableClear(Workspace* w) { Dcode_Clear(Dcode_TableOf(w)); }

void tableDestroy(Workspace* w)
{
    // The record leaves its slot before it is freed, so the workspace keeps no pointer to a freed
    // table.
    auto* t = static_cast<DcodeTable*>(Core_TakeRecord(w, kWsSlotDcodeTable));
    if (t)
        t->owner = nullptr;
    Dcode_FreeTable(t);
}

void tempConstruct(Workspace* w)
{
    // The allocation is raw memory, so the fields are set by assignment; on failure null goes into
    // the slot.
    auto* list = static_cast<TempApList*>(Mem_TryAlloc(static_cast<int>(sizeof(TempApList))));
    if (list)
        *list = TempApList{nullptr, nullptr, 0};
    Core_SetRecord(w, kWsSlotTempApertures, list, nullptr);
}

void tempClear(Workspace* w) { TempAp_FreeAll(TempAp_Of(w)); }

void tempDestroy(Workspace* w)
{
    auto* list = static_cast<TempApList*>(Core_TakeRecord(w, kWsSlotTempApertures));
    if (!list)
        return;
    // The entries go first because they are reached through the list. The size given to Mem_Free
    // repeats the one allocated in tempConstruct.
    TempAp_FreeAll(list);
    Mem_Free(list, static_cast<int>(sizeof(TempApList)));
}

Aperture* getAperture(Workspace* w, int32_t index) { return Dcode_GetAperture(Dcode_TableOf(w), index); }

int isValidIndex(Workspace* w, int32_t index) { return Dcode_IsValidIndex(Dcode_TableOf(w), index) ? 1 : 0; }

// The turned aperture's index, marked used so that a later removal of unused D-codes keeps it.
int32_t rotatedIndex(Workspace* w, int32_t index, int32_t degrees)
{
    DcodeTable* t = Dcode_TableOf(w);
    // Without a table the answer is -1, which also skips the marking below.
    int32_t turned = t ? t->RotatedIndex(index, degrees) : -1;
    if (turned >= 0)
        t->MarkUsed(turned);
    return turned;
}

int32_t minSize(Workspace* w, int32_t index) { return Ap_GetMinSize(getAperture(w, index)); }

} // namespace

void Ap_RegisterModule()
{
    // A new design drops the temporary apertures with the design they were made for.
    Ws_AddNewDesignHook(tempClear);
    ApFab_RegisterModelServices();
    Dcode_RegisterUndoKinds();
    Dcode_RegisterOperations();
    ApList_RegisterOperations();
    Ap_RegisterCentroidOp();
    Ap_RegisterTableCommand();
    Ws_RegisterService(kWsServiceDcodeTable, WsService{tableConstruct, tableClear, tableDestroy});
    Ws_RegisterService(kWsServiceTempApertures, WsService{tempConstruct, tempClear, tempDestroy});
    ModelServices& s = Model_Services();
    s.getAperture = getAperture;
    s.dcodeIsValidIndex = isValidIndex;
    s.dcodeShortName = Dcode_ShortName;
    s.dcodeRotatedIndex = rotatedIndex;
    s.apertureMinSize = minSize;
    // Ap_Services() is read at the time of the call, so a chooser installed after this
    // registration is still the one used.
    s.chooseDcode = [](Workspace* w, UiWindow* owner, int allowNone, int32_t preset) -> int32_t {
        return Ap_Services().chooseDcode(w, owner, allowNone, preset);
    };
    s.releaseCapDef = ApCustom_ReleaseDefinition;
    Ws_RegisterService(kWsServiceCustomApertures, WsService{nullptr, Obj_ClearCapDefs, nullptr});
    Walk_Services().customApertureItems = ApCustom_DefinitionItems;
}
