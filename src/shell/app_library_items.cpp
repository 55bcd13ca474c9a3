// The edited library item of the Part, Custom Aperture and Symbol editors saved into its library
// ("saveaslibitem@") and started afresh ("newlibitem@").
#include "shell/app_library.h"

#include <cstdio>

#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_line_style.h"
#include "shell/app_symbol_library.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgLibraries = 446;

constexpr int32_t kOpSaveItem = 10047;
constexpr int32_t kOpNewItem = 10048;
constexpr int32_t kNewCapLineWidth = 127000; // 10 mils

int libraryIndex(int32_t index) { return index >= 0 && index < kDsnLibraries ? index : 0; }

// The definition of the name in the list, emptied in place (placed parts keep their pointer), or
// a new one at its end.
PartDef* emptiedPart(Workspace* w, PartLib* lib, const char* name)
{
    PartDef* part = Part_Find(lib, name);
    return part ? Part_Delete(w, lib, part, 0) : Part_Add(lib, name);
}

void copyPartInto(Workspace* w, const PartDef* edited, PartDef* part)
{
    Part_Copy(w, edited, part);
    Box box{};
    if (Ext_OfPart(w, part, -1, &box))
        Part_SetBox(part, box);
    // Placed parts show the new definition: a shared one's pads, another's graphics.
    if (part->type == kPartShared)
        Comp_RefreshPartNodes(w, part);
    else
        Comp_RefreshPartGraphics(w, part);
}

bool savePart(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const int index = libraryIndex(w->partLibraryIndex);
    if (!d->editPart)
        return false;
    Part_SetName(d->editPart, name);
    copyPartInto(w, d->editPart, emptiedPart(w, d->partLibs[index], name));
    if (index != 0 && Part_Find(d->partLibs[0], name))
        copyPartInto(w, d->editPart, emptiedPart(w, d->partLibs[0], name));
    // Only a list tied to a file is written.
    if (d->partLibs[index]->name[0])
        Lib_SaveFile(w, kLibSaveParts, index, d->partLibs[index]->name);
    return index == 0;
}

SymbolDef* emptiedSymbol(Workspace* w, SymbolLib* lib, const char* name)
{
    SymbolDef* s = Sym_Find(lib, name);
    if (!s)
        return Sym_Add(lib, name);
    Sym_Clear(w, s);
    return s;
}

bool saveSymbol(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const int index = libraryIndex(w->symbolLibraryIndex);
    if (!d->editSymbol)
        return false;
    Sym_SetName(d->editSymbol, name);
    Sym_Copy(w, d->editSymbol, emptiedSymbol(w, d->symbolLibs[index], name));
    if (index != 0) {
        if (Sym_Find(d->symbolLibs[0], name))
            Sym_Copy(w, d->editSymbol, emptiedSymbol(w, d->symbolLibs[0], name));
        Lib_WriteSymbolFile(w);
    }
    Lib_MarkSymbolsChanged(w);
    return true;
}

CapDef* emptiedCap(Workspace* w, CapDefList* lib, const char* name)
{
    CapDef* def = Obj_FindCapDef(lib, name);
    return def ? Obj_DeleteCapDef(w, lib, def, 0) : Obj_AddCapDef(lib, name);
}

void copyCapInto(Workspace* w, const CapDef* edited, CapDef* def)
{
    Obj_CopyCapDef(w, edited, def);
    // The apertures made from the definition take its new drawing.
    if (DcodeTable* table = Dcode_TableOf(w))
        table->RefreshCustom(def);
}

bool saveCap(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const int index = libraryIndex(w->capLibraryIndex);
    if (!d->editCap)
        return false;
    Obj_SetCapDefName(d->editCap, name);
    copyCapInto(w, d->editCap, emptiedCap(w, d->capLibs[index], name));
    if (index != 0 && Obj_FindCapDef(d->capLibs[0], name))
        copyCapInto(w, d->editCap, emptiedCap(w, d->capLibs[0], name));
    if (d->capLibs[index]->name[0])
        Lib_SaveFile(w, kLibSaveCaps, index, d->capLibs[index]->name);
    return index == 0;
}

uint8_t saveItem(Workspace* w, const CmdOpCall& call)
{
    return Lib_SaveItem(w, call.text) ? 1 : 0;
}

uint8_t newItem(Workspace* w, const CmdOpCall&)
{
    return Lib_NewItem(w) ? 1 : 0;
}

} // namespace

int Lib_SaveItem(Workspace* w, const char* name)
{
    const int editor = w ? w->editorMode : -1;
    if (!w || !Dsn_Of(w) || !name || !name[0] ||
        (editor != kEditorPart && editor != kEditorSymbol && editor != kEditorCustomAperture))
        return 0;
    Undo_BeginNonUndoable(w);
    const bool project = editor == kEditorPart ? savePart(w, name) : editor == kEditorSymbol ? saveSymbol(w, name) : saveCap(w, name);
    Undo_PopTag(w);
    Str_CopyN(w->fileNames[editor], name, kWsPathSize);
    App_ClearModified(w, editor);
    if (project) {
        App_SetModifiedOf(w, kEditorCam);
    } else if (w->interactive && editor != kEditorSymbol) {
        char text[512];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgLibraries, 14), name);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgLibraries, 15), kMbOk | kMbIconInformation);
    }
    return 1;
}

int Lib_NewItem(Workspace* w)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    // Only the library editors have an item: elsewhere the name and flag cleared below are the
    // design's own, and clearing them would drop unsaved work without a question.
    if (!d || (w->editorMode != kEditorPart && w->editorMode != kEditorSymbol && w->editorMode != kEditorCustomAperture))
        return 0;
    Undo_BeginNonUndoable(w);
    if (w->editorMode == kEditorPart) {
        Part_ClearEditPart(w);
        Part_SetAnchor(d->editPart, 0, 0);
    } else if (w->editorMode == kEditorSymbol) {
        Sym_ClearEditSymbol(w);
        Sym_SetAnchor(d->editSymbol, 0, 0);
    } else if (w->editorMode == kEditorCustomAperture) {
        Obj_ClearCapEd(w);
        // A new aperture starts from the editor's usual stroke, not the last one drawn.
        Line_SetPolarity(w, 0);
        Line_SetEndCap(w, 1);
        Line_SetWidth(w, kNewCapLineWidth);
    }
    Undo_PopTag(w);
    w->fileNames[w->editorMode][0] = '\0';
    App_ClearModified(w, w->editorMode);
    return 1;
}

void Lib_RegisterItemOps()
{
    Cmd_RegisterOp(kOpSaveItem, saveItem);
    Cmd_RegisterOp(kOpNewItem, newItem);
}
