// The File menu of the Part, Custom Aperture and Symbol editors: New, Open, Save, Save As, Save
// Lib and Save Lib As, the question before an edited item is dropped, and opening a library item
// into the editor ("openlibitem@" in these editors).
#include "shell/app_library.h"

#include <cstring>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_library_dialogs.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "shell/app_symbol_dialogs.h"
#include "shell/app_symbol_library.h"
#include "shell/app_toolbar.h"
#include "shell/app_view.h"

namespace {

// Runs the File menu commands of the three library editors, most of them immediate handlers
// registered at the end of the code. The prompts, the edited item's name in fileNames and its
// modified flag tie the steps together: opening fills the name, Save reads it, and a successful
// save clears the flag. Anything that would replace or leave the item passes through
// Lib_AskSaveEditorItem first, where 1 means go on and 0 means stop. Writing is done by operations
// run through Cmd_RunOp, except the symbol file, which Lib_WriteSymbolFile writes directly.
constexpr int kMsgLib = 446;
constexpr int32_t kOpSaveAsLib = 10044;
constexpr int32_t kOpSaveItem = 10047;
constexpr int32_t kOpNewItem = 10048;

enum : int32_t {
    kCmdSavePart = 105,
    kCmdSaveCap = 106,
    kCmdSavePartAs = 107,
    kCmdSaveCapAs = 108,
    kCmdSaveSymbol = 109,
    kCmdSaveSymbolAs = 110,
    kCmdNew = 180,
    kCmdOpen = 181,
    kCmdSaveItem = 182,
    kCmdSaveItemAs = 183,
    kCmdSaveLib = 186,
    kCmdSaveLibAs = 187,
    kCmdPrintAllSymbols = 176,
    kCmdPrintAllParts = 177,
    kCmdPrintAllCaps = 178,
    kCmdSymbolType = 318,
};
constexpr int32_t kOpPrintAllCaps = 10603, kOpPrintAllParts = 10604, kOpPrintAllSymbols = 11178;

constexpr const char* kShowMessages = "Show Messages";
constexpr const char* kPartEditKey = "Part_Edit_Save_Warning";

bool libraryEditor(int editor)
{
    return editor == kEditorPart || editor == kEditorCustomAperture || editor == kEditorSymbol;
}

// Index 0 is the project list, and an index outside the table falls back to it: -1 and
// kDsnLibraries both give 0.
int libraryIndex(int32_t index) { return index >= 0 && index < kDsnLibraries ? index : 0; }

void prompt(Workspace* w, int number) { Sb_SetPrompt(w, Msg_GetText(kMsgLib, number)); }

// The opened item shown as the editor's own: its name in the title, the view on its extents.
void showOpened(Workspace* w, const char* name)
{
    // saveItem later saves under this name, so it must match the definition just copied in.
    Str_CopyN(w->fileNames[w->editorMode], name, kWsPathSize);
    App_UpdateTitle(w);
    ViewCmd_ZoomExtents(w);
}

int openPart(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const PartDef* part = Part_Find(d->partLibs[libraryIndex(w->partLibraryIndex)], name);
    // Leaving here, before anything is cleared, keeps the edited part intact when the list has no
    // such name. It also comes before the undo bracket opens, so no tag is left unpopped.
    if (!part || !d->editPart)
        return 0;
    // Clearing and refilling the edit part is kept out of undo; the bracket must be closed by
    // Undo_PopTag on every path after this line.
    Undo_BeginNonUndoable(w);
    Part_ClearEditPart(w);
    Part_SetName(d->editPart, name);
    Part_Copy(w, part, d->editPart);
    Undo_PopTag(w);
    return 1;
}

int openCap(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const CapDef* def = Obj_FindCapDef(d->capLibs[libraryIndex(w->capLibraryIndex)], name);
    if (!def || !d->editCap)
        return 0;
    // Same order as for parts: look up first, then clear, name and copy inside one non-undoable
    // bracket.
    Undo_BeginNonUndoable(w);
    Obj_ClearCapEd(w);
    Obj_SetCapDefName(d->editCap, name);
    Obj_CopyCapDef(w, def, d->editCap);
    Undo_PopTag(w);
    return 1;
}

int openSymbol(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const SymbolDef* symbol = Sym_Find(d->symbolLibs[libraryIndex(w->symbolLibraryIndex)], name);
    if (!symbol || !d->editSymbol)
        return 0;
    Undo_BeginNonUndoable(w);
    Sym_ClearEditSymbol(w);
    Sym_SetName(d->editSymbol, name);
    Sym_Copy(w, symbol, d->editSymbol);
    Undo_PopTag(w);
    return 1;
}

// Save As: the Save Library Item dialog, after the Symbol editor's border check. 1 when the item
// was saved.
int saveItemAs(Workspace* w)
{
    prompt(w, 12);
    // The border check comes before the dialog, so cancelling it leaves both the item and the
    // library untouched.
    if (w->editorMode == kEditorSymbol && Lib_CheckSymbolBorder(w) == kLibBorderCancel)
        return 0;
    // The dialog gives 1 once OK closes it, even if the overwrite question was then declined.
    // Lib_SaveItem clears the modified flag, so an edited item that is still flagged was not saved
    // and yields 0.
    return Lib_SaveItemDialog(w) && !App_IsModified(w, w->editorMode) ? 1 : 0;
}

// Save: under the item's name; an item without one goes through Save As.
int saveItem(Workspace* w)
{
    prompt(w, 11);
    const char* name = w->fileNames[w->editorMode];
    if (!name[0])
        return saveItemAs(w);
    if (w->editorMode == kEditorSymbol && Lib_CheckSymbolBorder(w) == kLibBorderCancel)
        return 0;
    // Lib_SaveItem copies the name it is given into this same fileNames entry, so a separate
    // buffer keeps source and destination from overlapping.
    char kept[kWsPathSize];
    Str_CopyN(kept, name, sizeof kept);
    return Cmd_RunOp(w, kOpSaveItem, 0, 0, 0, 0, 0, kept) ? 1 : 0;
}

// Save Lib: the editor's current list written to its file, a file chosen when it has none.
int saveCurrentLibrary(Workspace* w, int type, int index, bool ask)
{
    prompt(w, 2);
    // Symbols use neither the index nor the ask flag; any result but kLibWritten, a cancel
    // included, counts as not saved.
    if (type == kLibSaveSymbols)
        return Lib_WriteSymbolFile(w) == kLibWritten ? 1 : 0;
    DesignData* d = Dsn_Of(w);
    char path[kLibNameSize] = {};
    Str_CopyN(path, type == kLibSaveParts ? d->partLibs[index]->name : d->capLibs[index]->name, sizeof path);
    // A list's name is the path of its file, and an empty one means it is tied to none. Without
    // ask the save then gives up instead of opening the file chooser.
    if (!path[0]) {
        if (!ask)
            return 0;
        UiFileRequest request;
        request.extensions = type == kLibSaveParts ? "plb" : "clb";
        request.mode = kUiFileSave;
        // With no window the chooser gets a null owner. A cancelled choice or an empty path ends
        // the command before anything is written.
        if (!Ui_ChooseFile(w->window ? w->window->mainWindow : nullptr, request, path, sizeof path) || !path[0])
            return 0;
    }
    return Cmd_RunOp(w, kOpSaveAsLib, type, index, 0, 0, 0, path);
}

int32_t newCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    prompt(w, 8);
    // Must come before the operation, because Lib_NewItem clears the item without asking.
    if (!Lib_ConfirmDiscard(w, 9, kLibDiscardNew))
        return 0;
    const int32_t done = Cmd_RunOp(w, kOpNewItem, 0, 0, 0, 0, 0, nullptr);
    // The operation empties the item's name, so the title is refreshed only after it.
    App_UpdateTitle(w);
    ViewCmd_Redraw(w);
    return done;
}

int32_t openCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Lib_OpenItemBrowser(w); }

} // namespace

int Lib_OpenItemBrowser(Workspace* w)
{
    // The question about unsaved work comes before the browser, since picking an item there
    // replaces the edited one.
    if (!Lib_ConfirmDiscard(w, 22, kLibDiscardOpen))
        return 0;
    prompt(w, 10);
    int opened = 0;
    if (w->editorMode == kEditorPart) {
        opened = AddPart_LibraryDialog(w, 1);
    } else if (w->editorMode == kEditorSymbol) {
        opened = AddSym_ChooseSymbol(w);
    } else {
        opened = AddPart_CapLibraryDialog(w, 1);
    }
    // Closing the browser without a choice leaves the modified flag as it was; clearing it here
    // would let later commands drop unsaved work without a question.
    if (!opened)
        return 0;
    App_ClearModified(w, w->editorMode);
    Tb_FillDcodeList(w);
    return 1;
}

namespace {

int32_t saveCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    if (!libraryEditor(w->editorMode))
        return 0;
    // Only this id asks about placed parts; the other ids sharing the handler go straight to the
    // save. Declining the warning leaves the item modified and unsaved.
    if (route.id == kCmdSavePart && !Lib_PartEditWarning(w, w->fileNames[w->editorMode]))
        return 0;
    return saveItem(w);
}

int32_t saveAsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return libraryEditor(w->editorMode) ? saveItemAs(w) : 0;
}

int32_t saveLibCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    switch (w->editorMode) {
    case kEditorPart: return saveCurrentLibrary(w, kLibSaveParts, libraryIndex(w->partLibraryIndex), true);
    case kEditorCustomAperture: return saveCurrentLibrary(w, kLibSaveCaps, libraryIndex(w->capLibraryIndex), true);
    // The index is a placeholder here, as the symbol branch of saveCurrentLibrary ignores it.
    case kEditorSymbol: return saveCurrentLibrary(w, kLibSaveSymbols, 0, true);
    default: return 0;
    }
}

// Save Lib As: the project list written to a chosen file, which the list is not tied to.
int32_t saveLibAsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (w->editorMode == kEditorSymbol)
        return Lib_WriteSymbolFile(w) == kLibWritten ? 1 : 0;
    if (w->editorMode != kEditorPart && w->editorMode != kEditorCustomAperture)
        return 0;
    prompt(w, 6);
    UiFileRequest request;
    request.extensions = w->editorMode == kEditorPart ? "plb" : "clb";
    request.mode = kUiFileSave;
    char path[kLibNameSize] = {};
    if (!Ui_ChooseFile(w->window ? w->window->mainWindow : nullptr, request, path, sizeof path) || !path[0])
        return 0;
    // The editor's mode is the library type: 1 parts, 2 custom apertures.
    return Cmd_RunOp(w, kOpSaveAsLib, w->editorMode, 0, 0, 0, 0, path);
}

// The word put into the save question's text, such as "Symbol" for the Symbol editor.
const char* itemWord(int editor)
{
    switch (editor) {
    case kEditorPart: return "Part";
    case kEditorCustomAperture: return "CAP";
    case kEditorSymbol: return "Symbol";
    default: return "PCB";
    }
}

// Print All Parts, Caps and Symbols: the library of the editor's current index as a catalogue;
// symbols always come from the project list.
int32_t printAllCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    switch (route.id) {
    case kCmdPrintAllParts:
        prompt(w, 17);
        return Cmd_RunOp(w, kOpPrintAllParts, w->partLibraryIndex, 0, 0, 0, 0, nullptr);
    case kCmdPrintAllCaps:
        prompt(w, 16);
        return Cmd_RunOp(w, kOpPrintAllCaps, w->capLibraryIndex, 0, 0, 0, 0, nullptr);
    // Three ids are registered for this handler, so the default case is Print All Symbols.
    default:
        prompt(w, 32);
        return Cmd_RunOp(w, kOpPrintAllSymbols, 0, 0, 0, 0, 0, nullptr);
    }
}

// Symbol Type: the dialog sets the edited symbol's type; the command ends with it.
void symbolTypeCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    // An interactive command is called for several events, and the dialog must open only on the
    // first.
    if (event != kCmdEventStart)
        return;
    // The command counts as running while the dialog is up and is marked done right after, whether
    // it ended with OK or Cancel.
    w->command->done = 0;
    Lib_SymbolTypeDialog(w);
    w->command->done = 1;
}

} // namespace

// The unnamed argument is ignored: the editor mode alone decides which kind of item is opened. The
// title and view change only on success, so a name that isn't found leaves the display alone.
int Lib_OpenItem(Workspace* w, int, const char* name)
{
    if (!w || !Dsn_Of(w) || !name || !name[0])
        return 0;
    int opened = 0;
    switch (w->editorMode) {
    case kEditorPart: opened = openPart(w, name); break;
    case kEditorCustomAperture: opened = openCap(w, name); break;
    case kEditorSymbol: opened = openSymbol(w, name); break;
    default: return 0;
    }
    if (opened)
        showOpened(w, name);
    return opened;
}

// The caption is a message number in the library group, not a text; Lib_AskSaveEditorItem takes
// the text itself.
int Lib_ConfirmDiscard(Workspace* w, int caption, int purpose)
{
    return Lib_AskSaveEditorItem(w, Msg_GetText(kMsgLib, caption), purpose);
}

int Lib_AskSaveEditorItem(Workspace* w, const char* caption, int purpose)
{
    const int editor = w->editorMode;
    // These editors hold no library item, so the caller goes on without a question.
    if (editor == kEditorCam || editor == kEditorFlyingProbe || editor == kEditorBedOfNails || editor == kEditorNc)
        return 1;
    if (App_IsModified(w, editor)) {
        // The purpose selects the wording: New gives message 18, Leave 19, Open 20 and anything
        // else 21.
        const int number = purpose == kLibDiscardNew ? 18 : purpose == kLibDiscardLeave ? 19 : purpose == kLibDiscardOpen ? 20 : 21;
        char text[512];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgLib, number), itemWord(editor));
        // Cancel is the default: an unanswered question neither saves nor drops the work.
        const int answer = Ui_MessageBoxFlags(w, text, caption,
                                              kMbYesNoCancel | kMbIconQuestion | kMbDefButton3);
        // Yes lets the caller go on only if the save went through, so cancelling the border check
        // or the Save As dialog also stops it. No falls through, and the caller may then drop the
        // changes.
        if (answer == kIdCancel || (answer == kIdYes && !(libraryEditor(editor) && saveItem(w))))
            return 0;
    }
    // Asked after the item question, because answering Yes there puts the symbol into the list and
    // marks the symbols changed. It is reached for an unmodified symbol too.
    if (purpose == kLibDiscardLeave && editor == kEditorSymbol && Lib_AskSaveSymbolLibrary(w) == kLibAskCancelled)
        return 0;
    return 1;
}

int Lib_PartEditWarning(Workspace* w, const char* name)
{
    if (!w->interactive)
        return 1;
    char value[16] = "";
    Pref_ReadString(kShowMessages, kPartEditKey, "YES", value, sizeof value);
    // Writing the value straight back stores the default "YES" when the key was absent.
    Pref_WriteString(kShowMessages, kPartEditKey, value);
    DesignData* d = Dsn_Of(w);
    // The question matters only if the project list holds this name and a placed component uses
    // it, since saving then changes those parts on the board. Otherwise the save goes ahead.
    if (std::strcmp(value, "YES") != 0 || !d || !name || !Part_Find(d->partLibs[0], name) ||
        !Comp_FindByPartDefName(Comp_DesignList(w), name))
        return 1;
    int showAgain = 1;
    const int answer = Ui_OkCancelBox(w, Msg_GetText(kMsgLib, 23), Msg_GetText(kMsgLib, 24), &showAgain);
    // The choice is kept even when the answer is Cancel: this save stops, but the next one reads
    // "NO" and goes ahead without asking.
    if (!showAgain)
        Pref_WriteString(kShowMessages, kPartEditKey, "NO");
    return answer == kUiOk ? 1 : 0;
}

void Lib_RegisterMenuCommands()
{
    // Other code opens an item through this service entry, without depending on the menu code.
    Edit_Services().openEditorItem = Lib_OpenItem;
    // The close request first asks about the item being edited (the other editors go on).
    App_ShellServices().confirmLibraryItem = [](Workspace* w, const char* caption) {
        return Lib_AskSaveEditorItem(w, caption, kLibDiscardLeave);
    };
    Cmd_RegisterImmediate(kCmdNew, newCommand);
    Cmd_RegisterImmediate(kCmdOpen, openCommand);
    for (int32_t id : {kCmdSavePart, kCmdSaveCap, kCmdSaveSymbol, kCmdSaveItem})
        Cmd_RegisterImmediate(id, saveCommand);
    for (int32_t id : {kCmdSavePartAs, kCmdSaveCapAs, kCmdSaveSymbolAs, kCmdSaveItemAs})
        Cmd_RegisterImmediate(id, saveAsCommand);
    Cmd_RegisterImmediate(kCmdSaveLib, saveLibCommand);
    Cmd_RegisterImmediate(kCmdSaveLibAs, saveLibAsCommand);
    for (int32_t id : {kCmdPrintAllSymbols, kCmdPrintAllParts, kCmdPrintAllCaps})
        Cmd_RegisterImmediate(id, printAllCommand);
    // Registered as interactive because its handler takes events and reports its end through the
    // command's done field.
    Cmd_RegisterInteractive(kCmdSymbolType, symbolTypeCommand);
}
