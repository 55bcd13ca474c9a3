// Library files and items of the Part, Custom Aperture and Symbol editors.
#include "shell/app_library.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_library.h"
#include "designfile/dsn_maps.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "layers/lmap.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_lib_print.h"
#include "shell/app_symbol_library.h"

namespace {

constexpr int kMsgLibraries = 446;
constexpr int kMsgItems = 447;
constexpr int kAskDeleteUsed = 90; // 447/90 with caption 447/91

constexpr int32_t kOpSaveAsLib = 10044;
constexpr int32_t kOpSetCapLib = 10069;
constexpr int32_t kOpDeleteLibItem = 10072;
constexpr int32_t kOpSetExtLib = 10308;
constexpr int32_t kOpSetExtPartLibMapped = 10548;
constexpr int32_t kCmdRefreshSymbols = 118;
constexpr int32_t kOpPrintAllCaps = 10603;
constexpr int32_t kOpPrintAllParts = 10604;
constexpr int32_t kOpPrintAllSymbols = 11178;

bool validIndex(int index) { return index >= 0 && index < kDsnLibraries; }

// The kind of list the current editor loads a file of the kind into; 0 none.
int loadKindFor(const Workspace* w, int kind)
{
    switch (w->editorMode) {
    case kEditorCam: return kind == kDsnLibParts || kind == kDsnLibCaps ? kind : 0;
    case kEditorPart: return kDsnLibParts;
    case kEditorCustomAperture:
    case kEditorNc: return kDsnLibCaps;
    case kEditorPanel: return kind == kDsnLibCaps ? kDsnLibCaps : kDsnLibSymbols;
    case kEditorSymbol: return kDsnLibSymbols;
    default: return 0;
    }
}

char* listName(Workspace* w, int kind, int index)
{
    DesignData* d = Dsn_Of(w);
    if (kind == kDsnLibParts)
        return d->partLibs[index]->name;
    if (kind == kDsnLibSymbols)
        return d->symbolLibs[index]->name;
    return d->capLibs[index]->name;
}

void reportWriteError(Workspace* w, const char* path)
{
    char text[kPathMax + 256];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgLibraries, 4), path);
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgLibraries, 5), kMbOk | kMbIconExclamation);
}

// Yes only when asked and answered so; while a macro plays the default (No) holds.
bool agreeToDeleteUsers(Workspace* w, const char* name, int users)
{
    if (!w->interactive)
        return false;
    char text[512];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgItems, kAskDeleteUsed), name, users);
    return Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgItems, kAskDeleteUsed + 1),
                              kMbYesNo | kMbIconQuestion | kMbDefButton2) == kIdYes;
}

int deletePart(Workspace* w, PartLib* lib, PartDef* part)
{
    const int users = Part_IsUsed(w, part);
    if (users > 0 && !agreeToDeleteUsers(w, part->name, users))
        return 0;
    Undo_BeginNonUndoable(w);
    CompList* comps = &Dsn_Of(w)->comps;
    for (PlacedComp* c = comps->head; c;)
        c = c->part == part ? Comp_Delete(w, comps, c) : c->next;
    Part_Delete(w, lib, part, 1);
    Undo_PopTag(w);
    return 1;
}

int deleteSymbol(Workspace* w, SymbolLib* lib, SymbolDef* symbol)
{
    PanelContext* panel = Pnl_Of(w);
    int users = 0;
    for (const SymbolInst* i = Pnl_GetFirstSymbolInst(panel); i; i = i->next)
        users += i->symbol == symbol;
    if (users > 0 && !agreeToDeleteUsers(w, symbol->name, users))
        return 0;
    Undo_BeginNonUndoable(w);
    for (SymbolInst* i = Pnl_GetFirstSymbolInst(panel); i;)
        i = i->symbol == symbol ? PnlData_SymInstDelete(w, panel, i) : i->next;
    Sym_Delete(w, lib, symbol);
    Undo_PopTag(w);
    return 1;
}

int deleteCap(Workspace* w, CapDefList* lib, CapDef* def)
{
    const DcodeTable* table = Dcode_TableOf(w);
    int users = 0;
    for (int32_t at = table ? table->FindCustom(def) : -1; at >= 0; at = table->FindCustomNext(at, def))
        ++users;
    if (users > 0 && !agreeToDeleteUsers(w, def->name, users))
        return 0;
    // The delete releases the D-code entries made from the definition with it.
    Undo_BeginNonUndoable(w);
    Obj_DeleteCapDef(w, lib, def, 1);
    Undo_PopTag(w);
    return 1;
}

int deleteKindFor(const Workspace* w)
{
    switch (w->editorMode) {
    case kEditorCustomAperture:
    case kEditorNc: return kDsnLibCaps;
    case kEditorPanel:
    case kEditorSymbol: return kDsnLibSymbols;
    default: return kDsnLibParts;
    }
}

uint8_t saveAsLib(Workspace* w, const CmdOpCall& call)
{
    return Lib_SaveFile(w, call.a[0], call.a[1], call.text) ? 1 : 0;
}

uint8_t setExtLib(Workspace* w, const CmdOpCall& call)
{
    return Lib_LoadFile(w, call.a[0], call.a[1], call.a[2], call.text) ? 1 : 0;
}

uint8_t setExtPartLibMapped(Workspace* w, const CmdOpCall& call)
{
    return Lib_LoadPartFileMapped(w, call.a[0], call.a[1], call.text) ? 1 : 0;
}

// The default merge map of the file's layers (when it has a layer section): a layer of a type the
// design holds once goes to the design's first layer of that type; every other one is read as the
// file names it.
void pairFileLayers(Workspace* w, const std::string& text)
{
    Undo_PushTag(w, 0); // the incoming list is the read's own: nothing of it is recorded
    LayerList* incoming = Dsn_ReadFileLayerList(w, text.data(), text.size());
    Undo_PopTag(w);
    for (const Layer* l = incoming ? incoming->head : nullptr; l; l = l->next) {
        const Layer* target = LMap_DefaultMergeTarget(w->layers, l->type);
        if (target && target->number != l->number)
            Dsn_AddLayerMap(w, l->number, const_cast<Layer*>(target), 0, 0, l->type);
    }
    Dsn_FreeFileLayerList(w, incoming);
}

uint8_t deleteLibItem(Workspace* w, const CmdOpCall& call)
{
    return Lib_DeleteItem(w, deleteKindFor(w), call.a[0], call.text) ? 1 : 0;
}

uint8_t setCapLib(Workspace* w, const CmdOpCall& call)
{
    if (!validIndex(call.a[0]))
        return 0;
    w->capLibraryIndex = call.a[0];
    App_SetModified(w);
    return 1;
}

// Refresh Symbols: the symbol library file again into the project list, same-named symbols
// taking the file's contents in place.
int32_t refreshSymbols(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    char path[kPathMax];
    if (!Lib_SymbolFilePath(w, path, sizeof path))
        return 1;
    return Lib_ReadSymbolFile(w, path, 1) ? 0 : 1;
}

uint8_t printLibrary(Workspace* w, const CmdOpCall& call)
{
    const int kind = call.op == kOpPrintAllParts ? kDsnLibParts : call.op == kOpPrintAllCaps ? kDsnLibCaps : kDsnLibSymbols;
    const std::string path = std::string(Lib_PrintDocumentName(kind)) + ".pdf";
    return Lib_PrintLibrary(w, kind, call.a[0], path.c_str()) > 0 ? 1 : 0;
}

} // namespace

int Lib_LoadFile(Workspace* w, int kind, int index, int merge, const char* path)
{
    if (!w || !Dsn_Of(w) || !validIndex(index) || !path || !path[0])
        return 0;
    const int target = loadKindFor(w, kind);
    std::string text;
    if (!target || !Os_ReadFile(path, text))
        return 0;
    Meter_ShowNotice(w, Msg_GetText(kMsgLibraries, 1), path);
    const int flags = merge ? 0 : kDsnLibEmptyFirst;
    DsnReadResult r = Dsn_ReadLibraryBuffer(w, target, index, text.data(), text.size(), path, flags, 0);
    Meter_HideNotice(w);
    if (r.result != 1)
        return 0;
    if (!merge)
        Str_CopyN(listName(w, target, index), path, kLibNameSize);
    return 1;
}

int Lib_LoadPartFileMapped(Workspace* w, int index, int merge, const char* path)
{
    std::string text;
    if (!w || !Dsn_Of(w) || !w->layers || !path || !path[0] || !Os_ReadFile(path, text))
        return 0;
    pairFileLayers(w, text);
    const int loaded = Lib_LoadFile(w, kDsnLibParts, index, merge, path);
    Dsn_FreeLoadMaps(w); // a load that did not read leaves no pairs for the next read
    return loaded;
}

int Lib_SaveFile(Workspace* w, int type, int index, const char* path)
{
    if (!w || !Dsn_Of(w) || !validIndex(index))
        return 0;
    if (type == kLibSaveSymbols)
        return Lib_WriteSymbolFile(w) == kLibWritten ? 1 : 0;
    if ((type != kLibSaveParts && type != kLibSaveCaps) || !path || !path[0])
        return 0;
    const int kind = type == kLibSaveParts ? kDsnLibParts : kDsnLibCaps;
    Meter_ShowNotice(w, Msg_GetText(kMsgLibraries, 3), path);
    const int written = Dsn_WriteLibraryFile(w, kind, index, path);
    Meter_HideNotice(w);
    if (!written) {
        reportWriteError(w, path);
        return 0;
    }
    // The project list is written, never tied to the file; the others are.
    if (index != 0)
        Str_CopyN(listName(w, kind, index), path, kLibNameSize);
    return 1;
}

int Lib_DeleteItem(Workspace* w, int kind, int index, const char* name)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    if (!d || !validIndex(index) || !name || !name[0])
        return 0;
    if (kind == kDsnLibParts) {
        PartDef* part = Part_Find(d->partLibs[index], name);
        return part ? deletePart(w, d->partLibs[index], part) : 0;
    }
    if (kind == kDsnLibSymbols) {
        SymbolDef* symbol = Sym_Find(d->symbolLibs[index], name);
        return symbol ? deleteSymbol(w, d->symbolLibs[index], symbol) : 0;
    }
    CapDef* def = Obj_FindCapDef(d->capLibs[index], name);
    return def ? deleteCap(w, d->capLibs[index], def) : 0;
}

void Lib_RegisterOps()
{
    Lib_RegisterItemOps();
    Lib_RegisterMenuCommands();
    Cmd_RegisterOp(kOpSaveAsLib, saveAsLib);
    Cmd_RegisterOp(kOpSetCapLib, setCapLib);
    Cmd_RegisterOp(kOpDeleteLibItem, deleteLibItem);
    Cmd_RegisterOp(kOpSetExtLib, setExtLib);
    Cmd_RegisterOp(kOpSetExtPartLibMapped, setExtPartLibMapped);
    Cmd_RegisterImmediate(kCmdRefreshSymbols, refreshSymbols);
    for (int32_t op : {kOpPrintAllCaps, kOpPrintAllParts, kOpPrintAllSymbols})
        Cmd_RegisterOp(op, printLibrary);
}
