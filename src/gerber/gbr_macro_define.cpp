// An AD statement that names an aperture macro: the macro's items become a custom aperture
// definition of the design and the D-code a custom aperture flashing it.
#include <cstdint>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "gerber/gbr_macro.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"

namespace {

int32_t spanOf(int32_t low, int32_t high) { return Geom_Narrow(int64_t{high} - low); }

// The items (taken over) as a definition of the design's own list; an equivalent definition of
// the same name is used instead, another of that name makes this one "<name>_<n>".
CapDef* addDefinition(Workspace* w, CapDefList* list, const char* name, SList* items)
{
    Undo_PushTag(w, 0);
    CapDef* def = Obj_NewCapDef(name);
    Item_SpliceList(items, def->items);
    Node_FreeListHeader(items);
    def = Obj_AddCapDefUnique(w, list, def);
    Undo_PopTag(w);
    return def;
}

} // namespace

int Gbr_DefineFromMacro(Workspace* w, const GbrMacroStore* store, int32_t dcode, const char* name,
                        const char* modifiers, char endOfBlock, const GbrMacroOptions* options, char* defName,
                        int size)
{
    const GbrMacro* macro = Gbr_FindMacro(store, name);
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    DcodeTable* table = Dcode_TableOf(w);
    if (!macro || !list || !table || !Dcode_IsValidDcode(table, dcode))
        return 0;
    GbrModifiers mods;
    char wanted[kCapDefNameSize];
    if (Gbr_ReadModifiers(modifiers, endOfBlock, &mods) > 0)
        Str_Format(wanted, sizeof wanted, "%.*s-D%d", kGbrMacroNameMax, Gbr_MacroName(macro), dcode);
    else
        Str_CopyN(wanted, Gbr_MacroName(macro), static_cast<int>(sizeof wanted));
    const GbrMacroOptions own = options ? *options : Gbr_MacroOptionsFor(w);
    SList* items = Gbr_InstantiateMacro(macro, &mods, &own);
    Box extents{};
    Item_ListExtents(&extents, w, 2, items);
    CapDef* def = addDefinition(w, list, wanted, items);
    if (defName && size > 0)
        Str_CopyN(defName, def->name, size);

    const int32_t fileIndex = ApBase_DcodeNumberToIndex(dcode);
    Dcode_SetRemapByName(w, def->name, fileIndex);
    if (!Dcode_IsValidIndex(table, fileIndex))
        return 0;
    Aperture* ap = Ap_NewOfType(kApTypeCustom);
    if (!ap)
        return 0;
    ap->SetCustomDef(def);
    ap->SetSizeX(spanOf(extents.xmin, extents.xmax));
    ap->SetSizeY(spanOf(extents.ymin, extents.ymax));
    if (Dcode_PutAt(table, fileIndex, &ap) != 1) {
        Ap_Delete(ap);
        return 0;
    }
    return 1;
}

int Gbr_MacroToCustomAperture(Workspace* w, const GbrMacroStore* store, const char* name)
{
    const GbrMacro* macro = Gbr_FindMacro(store, name);
    CapDefList* list = w ? Obj_DesignCapDefs(w, 0) : nullptr;
    if (!macro || !list)
        return 0;
    GbrModifiers none{};
    const GbrMacroOptions own = Gbr_MacroOptionsFor(w);
    addDefinition(w, list, Gbr_MacroName(macro), Gbr_InstantiateMacro(macro, &none, &own));
    return 1;
}
