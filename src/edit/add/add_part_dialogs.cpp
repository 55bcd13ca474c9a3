// The dialogs of part placement: the library chooser that picks the part or, in the Custom
// Aperture editor, the custom aperture definition ("LIBITEM_DLG"), the
// names dialog of both flows ("ADD_COMP_DLG") and the question of an inexact match
// ("DEV_OKIGNORECANCEL_DLG"). Every change they make is a recorded operation, so a macro replays
// it without them.
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_preview.h"
#include "display/disp_sel.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "edit/add/internal/add_part.h"
#include "edit/add/internal/add_run.h"
#include "model/comp.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/ext_design.h"

using namespace add;

namespace {

// Each dialog keeps its texts and box captions in one message group: Msg_GetText takes the group
// first and the entry number second.
constexpr int kMsgNames = 305;
constexpr int kMsgLibrary = 447;
constexpr int32_t kOpSetPartLibrary = 10068; // "set_fplib@"
constexpr int32_t kOpSaveAsLib = 10044;      // "saveaslib@" (type, index, path)
constexpr int32_t kOpDeleteLibItem = 10072;  // "deletelibitem@" (index, name)
constexpr int32_t kOpSetExtPartLibMapped = 10548; // "lib_setextpartlib_wmap@" (index, merge, path)
constexpr int32_t kOpSetCapLibrary = 10069;  // "set_caplib@"
constexpr int32_t kOpSetExtLib = 10308;      // "lib_setextlib@" (kind, index, merge, path)
// Two numberings of the same lists run in opposite directions. "saveaslib@" takes a type (parts 1,
// caps 2), while "openlibitem@" and "lib_setextlib@" take a kind (caps 1, parts 2), so using one
// set for the other picks the wrong sort of item.
constexpr int32_t kLibTypeParts = 1;
constexpr int32_t kLibTypeCaps = 2;
constexpr int32_t kLibKindCaps = 1; // the item kind of "openlibitem@" and "lib_setextlib@"
constexpr int32_t kLibKindParts = 2;
constexpr int kCapNameLimit = 32;

// The three dialog procedures go by these numbers. libraryProc tests the run kLibLoad to kLibSave
// as one range, so those ids must stay together. kLibName and kRefField share 1002 without a clash
// because they belong to different templates.
enum : int {
    kLibList = 1000,
    kLibName = 1002,
    kLibPreview = 1003,
    kLibLoad = 1004,
    kLibPath = 1005,
    kLibProject = 1006,
    kLibExternal = 1007,
    kLibDelete = 1008,
    kLibMerge = 1009,
    kLibSave = 1010,
    kDevField = 1001,
    kRefField = 1002,
    kOk = 1998,
    kCancel = 1999,
};

// Load and the path box start disabled until fillLibrary sets them from the chosen list. Delete,
// Merge and Save start disabled until libraryInit sets them from libraryButtons.
const UiDlgItem kLibItems[] = {
    {kLibProject, UiCtlKind::Radio, "Project Library", 8, 8, 140, 20, kUiDlgGroup | kUiDlgTabStop},
    {kLibExternal, UiCtlKind::Radio, "External Library:", 8, 30, 140, 20},
    {kLibLoad, UiCtlKind::Button, "Library", 152, 28, 72, 24, kUiDlgTabStop | kUiDlgDisabled},
    {kLibPath, UiCtlKind::Edit, "", 232, 30, 200, 22, kUiDlgReadOnly | kUiDlgDisabled},
    {kLibName, UiCtlKind::Edit, "", 8, 60, 200, 22, kUiDlgTabStop, kPartNameSize},
    {kLibList, UiCtlKind::List, "", 8, 88, 200, 200, kUiDlgTabStop},
    {kLibPreview, UiCtlKind::Picture, "", 216, 60, 216, 228, kUiDlgBorder},
    {kLibDelete, UiCtlKind::Button, "Delete Item", 8, 296, 90, 24, kUiDlgDisabled},
    {kLibMerge, UiCtlKind::Button, "Merge Lib", 104, 296, 90, 24, kUiDlgDisabled},
    {kLibSave, UiCtlKind::Button, "Save Lib", 200, 296, 90, 24, kUiDlgDisabled},
    {kOk, UiCtlKind::Button, "OK", 296, 296, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 368, 296, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kLibTemplate{"LIBITEM_DLG", "Get Library Item", 440, 328, kOk, kLibItems,
                                 static_cast<int>(sizeof kLibItems / sizeof kLibItems[0])};
// The same dialog for custom aperture definitions, whose names are longer.
const auto kCapItems = [] {
    // The array is copied so that the longer name limit leaves the part chooser's own items
    // untouched; all ids stay equal, which lets libraryProc serve both templates.
    auto items = std::to_array(kLibItems);
    for (UiDlgItem& item : items)
        if (item.id == kLibName)
            item.limit = kCapNameLimit;
    return items;
}();
// The template holds only a pointer into kCapItems, so that array has to be a namespace-scope
// object and not a temporary.
const UiDlgTemplate kCapTemplate{"LIBITEM_DLG", "Get Library Item", 440, 328, kOk, kCapItems.data(),
                                 static_cast<int>(kCapItems.size())};

// The limit of 31 characters leaves room for the terminator in the 32-byte buffers of namesOk.
const UiDlgItem kNameItems[] = {
    {900, UiCtlKind::Text, "Device Name:", 8, 10, 100, 18},
    {kDevField, UiCtlKind::Edit, "", 112, 8, 160, 22, kUiDlgTabStop, 31},
    {901, UiCtlKind::Text, "RefDes Name:", 8, 38, 100, 18},
    {kRefField, UiCtlKind::Edit, "", 112, 36, 160, 22, kUiDlgTabStop, 31},
    {kOk, UiCtlKind::Button, "OK", 120, 68, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 200, 68, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kNameTemplate{"ADD_COMP_DLG", "Add/Replace Part", 280, 100, kOk, kNameItems,
                                  static_cast<int>(sizeof kNameItems / sizeof kNameItems[0])};

// These are control ids, not answers. askProc turns them into the kMatch values, so Yes is 1002 as
// a button and 10 as a result.
enum : int { kAskText = 1000, kAskYes = 1002, kAskAlways = 1003, kAskNo = 1004 };
const UiDlgItem kAskItems[] = {
    {kAskText, UiCtlKind::Text, "Pins don't match exactly to Vias/Pads\nReplace Anyway?", 12, 12, 256, 40},
    {kAskYes, UiCtlKind::Button, "Yes", 12, 60, 80, 24, kUiDlgTabStop},
    {kAskAlways, UiCtlKind::Button, "Always", 100, 60, 80, 24, kUiDlgTabStop},
    {kAskNo, UiCtlKind::Button, "No", 188, 60, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kAskTemplate{"DEV_OKIGNORECANCEL_DLG", "Add Component", 280, 92, kAskYes, kAskItems,
                                 static_cast<int>(sizeof kAskItems / sizeof kAskItems[0])};

// Null when the workspace has no window; the dialogs then open without an owner. The workspace
// itself must not be null.
UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }
int commandOf(UiWParam wParam) { return static_cast<int>(Ui_ParamLow(wParam)); }

// State of one library dialog. It lives on the stack of the function that opens the dialog, and
// the dialog holds a plain pointer to it, which works because that function does not return before
// the dialog has ended.
struct LibState {
    Workspace* w;
    int index; // the library chosen in the dialog: 0 the design's list, 1 the external list
    bool caps = false;      // custom aperture definitions instead of parts
    int libraryButtons = 0; // Delete Item, Merge Lib and Save Lib offered
    int opened = 0;         // "openlibitem@" opened the chosen part
};

// Null in the aperture chooser, without a design, or when the slot is empty. chosenCaps is its
// mirror image, so at most one of the two ever answers a list.
const PartLib* chosenLibrary(const LibState& st)
{
    const DesignData* d = Dsn_Of(st.w);
    return d && !st.caps ? d->partLibs[st.index] : nullptr;
}

const CapDefList* chosenCaps(const LibState& st)
{
    const DesignData* d = Dsn_Of(st.w);
    return d && st.caps ? d->capLibs[st.index] : nullptr;
}

// The chosen list's file name ("" for none).
const char* chosenPath(const LibState& st)
{
    if (st.caps)
        return chosenCaps(st) ? chosenCaps(st)->name : "";
    return chosenLibrary(st) ? chosenLibrary(st)->name : "";
}

// The lookup stays within the chosen list: a name found only in the other list does not count.
bool chosenHolds(const LibState& st, const char* name)
{
    return st.caps ? Obj_FindCapDef(chosenCaps(st), name) != nullptr : Part_Find(chosenLibrary(st), name) != nullptr;
}

// Rebuilds the list and brings the controls in line with st.index. Both loops can stand side by
// side because chosenLibrary and chosenCaps are never both non-null, so one of them has nothing to
// add.
void fillLibrary(UiWindow* d, const LibState& st)
{
    Ui_SendDlgItem(d, kLibList, kLbResetContent, 0, 0);
    for (const PartDef* p = chosenLibrary(st) ? chosenLibrary(st)->first : nullptr; p; p = p->next)
        Ui_SendDlgItem(d, kLibList, kLbAddString, 0, reinterpret_cast<UiLParam>(p->name));
    for (const CapDef* c = chosenCaps(st) ? chosenCaps(st)->first : nullptr; c; c = c->next)
        Ui_SendDlgItem(d, kLibList, kLbAddString, 0, reinterpret_cast<UiLParam>(c->name));
    // The path is shown for the external list alone; the design's list leaves the box empty even
    // when it has a file name, which Save Lib still uses.
    Ui_SetDlgItemText(d, kLibPath, st.index == 1 ? chosenPath(st) : "");
    Ui_CheckDlgButton(d, kLibProject, st.index == 0);
    Ui_CheckDlgButton(d, kLibExternal, st.index == 1);
    // A library file is chosen for the external list only.
    Ui_EnableDlgItem(d, kLibLoad, st.index == 1);
    Ui_EnableDlgItem(d, kLibPath, st.index == 1);
}

// The name of the list's selection; false without one.
bool selectedName(UiWindow* d, char* line, int size)
{
    const int at = static_cast<int>(Ui_SendDlgItem(d, kLibList, kLbGetCurSel, 0, 0));
    // The text length excludes the terminator, so a length equal to size is refused too. With a
    // buffer of kCapDefNameSize + 1 bytes the longest name taken has kCapDefNameSize characters.
    if (at < 0 || Ui_SendDlgItem(d, kLibList, kLbGetTextLen, static_cast<UiWParam>(at), 0) >= size)
        return false;
    Ui_SendDlgItem(d, kLibList, kLbGetText, static_cast<UiWParam>(at), reinterpret_cast<UiLParam>(line));
    return true;
}

// Paints straight into the picture control, on dialog paints as well as after changes. Without a
// selection it still calls the painter with null, so that the frame is cleared of the previous
// item.
void drawPreview(UiWindow* d, const LibState& st)
{
    UiWindow* frame = Ui_GetDlgItem(d, kLibPreview);
    GdiDC* dc = frame ? Gdi_GetDC(frame) : nullptr;
    if (!dc)
        return;
    UiRect r{};
    Ui_GetClientRect(frame, &r);
    const GdiRect box{r.left, r.top, r.right, r.bottom};
    char name[kCapDefNameSize + 1] = {};
    const bool selected = selectedName(d, name, static_cast<int>(sizeof name));
    if (st.caps)
        AddPart_PaintCapPreview(st.w, dc, box, selected ? Obj_FindCapDef(chosenCaps(st), name) : nullptr);
    else
        AddPart_PaintLibraryPreview(st.w, dc, box, selected ? Part_Find(chosenLibrary(st), name) : nullptr);
    Gdi_ReleaseDC(frame, dc);
}

// The order matters: the preview looks up the list's selection, so it has to follow the refill or
// it would show an item of the old contents.
void refresh(UiWindow* d, const LibState& st)
{
    fillLibrary(d, st);
    drawPreview(d, st);
}

// Library and Merge Lib: a part library file read into the chosen list; Library also names the
// list after it.
void loadLibrary(UiWindow* d, LibState& st, bool merge)
{
    // Cancelling the file dialog or leaving the path empty ends here, before any operation runs,
    // so nothing changes and nothing is recorded.
    UiFileRequest request;
    request.description = Msg_GetText(kMsgLibrary, 19);
    request.extensions = st.caps ? "clb" : "plb";
    char path[kLibNameSize] = {};
    if (!Ui_ChooseFile(d, request, path, sizeof path) || !path[0])
        return;
    // The operands are laid out differently. Merging into the external list passes 1, 1, 1 (kind,
    // index, merge) for apertures but 1, 1 (index, merge) for parts.
    if (st.caps)
        Cmd_RunOp(st.w, kOpSetExtLib, kLibKindCaps, st.index, merge ? 1 : 0, 0, 0, path);
    else
        Cmd_RunOp(st.w, kOpSetExtPartLibMapped, st.index, merge ? 1 : 0, 0, 0, 0, path);
    refresh(d, st);
}

// Save Lib: the chosen list written to its file, asking for one when it has none.
void saveLibrary(UiWindow* d, LibState& st)
{
    char path[kLibNameSize] = {};
    // A list that already has a file is written back to it without asking; the file dialog appears
    // only when the copied name is empty.
    Str_CopyN(path, chosenPath(st), sizeof path);
    if (!path[0]) {
        UiFileRequest request;
        request.description = Msg_GetText(kMsgLibrary, 19);
        request.extensions = st.caps ? "clb" : "plb";
        request.mode = kUiFileSave;
        if (!Ui_ChooseFile(d, request, path, sizeof path) || !path[0])
            return;
    }
    // The type goes first and the list index second, so the external part list is saved with 1, 1
    // and the design's apertures with 2, 0.
    Cmd_RunOp(st.w, kOpSaveAsLib, st.caps ? kLibTypeCaps : kLibTypeParts, st.index, 0, 0, 0, path);
    refresh(d, st);
}

// Delete Item: a part that a placed component uses stays (the user is told); any other item goes
// through "deletelibitem@", which asks before deleting a definition the design still uses.
void deleteItem(UiWindow* d, LibState& st)
{
    // The item is taken from the name box, not from the list's selection, so a typed name counts
    // as well. An empty box does nothing.
    char name[kCapDefNameSize + 1] = {};
    Ui_GetDlgItemText(d, kLibName, name, sizeof name);
    if (!name[0])
        return;
    // The test goes by name against the placed components whichever list is chosen, so a part in
    // the external list is also kept when a placed component uses a part of that name.
    if (!st.caps && Comp_FindByPartDefName(Comp_DesignList(st.w), name)) {
        Ui_Warn(st.w, Msg_GetText(kMsgLibrary, 1), Msg_GetText(kMsgLibrary, 18));
        return;
    }
    Cmd_RunOp(st.w, kOpDeleteLibItem, st.index, 0, 0, 0, 0, name);
    Ui_SetDlgItemText(d, kLibName, "");
    refresh(d, st);
}

// The number picks the text within the library group; entry 18 of the same group is the caption.
void warn(Workspace* w, int number)
{
    Ui_Warn(w, Msg_GetText(kMsgLibrary, number), Msg_GetText(kMsgLibrary, 18));
}

// OK: the name must be one of the chosen list's (exactly); then the library becomes current and
// "openlibitem@" opens the item.
void libraryOk(UiWindow* d, LibState& st)
{
    char name[kCapDefNameSize + 1] = {};
    Ui_GetDlgItemText(d, kLibName, name, sizeof name);
    // An empty name never enters the loop and stays blank, and so does one made only of white
    // space; both get warning 6. A single visible character is enough to go on to the lookup,
    // which gives warning 5 when it fails. Either way the dialog stays open.
    bool blank = true;
    for (const char* c = name; *c; ++c)
        blank = blank && std::isspace(static_cast<unsigned char>(*c));
    if (blank) {
        warn(st.w, 6);
        return;
    }
    if (!chosenHolds(st, name)) {
        warn(st.w, 5);
        return;
    }
    // "openlibitem@" carries a kind and a name but no list index, so the current library has to be
    // switched before it runs. The switch is skipped when the chosen list is already current,
    // which keeps a needless operation out of the macro.
    if (st.index != (st.caps ? st.w->capLibraryIndex : st.w->partLibraryIndex))
        Cmd_RunOp(st.w, st.caps ? kOpSetCapLibrary : kOpSetPartLibrary, st.index, 0, 0, 0, 0, nullptr);
    // Ending the dialog only sets its result; this function runs on, and name is a local copy, so
    // the operation does not depend on the controls. Its answer goes into st.opened, which the
    // opening function reads once the dialog has returned.
    Ui_EndDialog(d, 1);
    st.opened = Cmd_RunOp(st.w, kOpOpenLibItem, st.caps ? kLibKindCaps : kLibKindParts, 0, 0, 0, 0, name);
}

// Runs once per dialog. The state pointer is stored here for the later messages, and the buttons
// are set before the first fill.
void libraryInit(UiWindow* d, LibState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    for (int id : {kLibDelete, kLibMerge, kLibSave})
        Ui_EnableDlgItem(d, id, st->libraryButtons != 0);
    refresh(d, *st);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    Ui_SendDlgItem(d, kLibName, kEmSetSel, 0, static_cast<UiLParam>(-1));
    Ui_SetFocus(Ui_GetDlgItem(d, kLibName));
}

// Serves both choosers; the difference lies in st->caps. Messages that come before the state is
// stored are left unhandled, as is everything other than paints and commands.
UiResult libraryProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        libraryInit(d, reinterpret_cast<LibState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<LibState*>(Ui_GetUserData(d));
    if (st && message == kWmPaint) {
        drawPreview(d, *st);
        return 0;
    }
    if (!st || message != kWmCommand)
        return 0;
    const int id = commandOf(wParam);
    const uint32_t code = Ui_ParamHigh(wParam);
    // A disabled button does nothing, even when a macro or the responder presses it.
    if (id >= kLibLoad && id <= kLibSave && !Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)))
        return 1;
    if (id == kLibList && (code == kLbnSelChange || code == kLbnDblClk)) {
        const int at = static_cast<int>(Ui_SendDlgItem(d, kLibList, kLbGetCurSel, 0, 0));
        char line[kCapDefNameSize + 1] = {};
        // The same length rule as in selectedName. When nothing is selected or the name would not
        // fit, the name box keeps its text.
        if (at >= 0 && Ui_SendDlgItem(d, kLibList, kLbGetTextLen, static_cast<UiWParam>(at), 0) < int(sizeof line)) {
            Ui_SendDlgItem(d, kLibList, kLbGetText, static_cast<UiWParam>(at), reinterpret_cast<UiLParam>(line));
            Ui_SetDlgItemText(d, kLibName, line);
        }
        drawPreview(d, *st);
        // A double click acts as OK. libraryOk reads the name box, so the name must have been
        // copied there first.
        if (code == kLbnDblClk)
            libraryOk(d, *st);
    } else if ((id == kLibProject || id == kLibExternal) && code == kBnClicked) {
        // This changes the dialog's choice only; the workspace's current library follows at OK.
        // The name is cleared because it was meant for the other list.
        st->index = id == kLibProject ? 0 : 1;
        Ui_SetDlgItemText(d, kLibName, "");
        refresh(d, *st);
    } else if (id == kLibLoad || id == kLibMerge) {
        loadLibrary(d, *st, id == kLibMerge);
    } else if (id == kLibSave) {
        saveLibrary(d, *st);
    } else if (id == kLibDelete) {
        deleteItem(d, *st);
    } else if (id == kOk || id == kIdOk) {
        // Both the template's own button id and the standard one are accepted, and likewise for
        // Cancel below.
        libraryOk(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Like LibState, this sits on the opener's stack for the life of the dialog. oneShot selects which
// operations follow OK and Cancel and whether an empty designator is accepted.
struct NamesState {
    Workspace* w;
    bool oneShot; // command 227: OK places the part, Cancel ends placement
};

bool hasSpace(const char* s)
{
    for (; *s; ++s)
        if (std::isspace(static_cast<unsigned char>(*s)))
            return true;
    return false;
}

// The names as the flow accepts them; 0 with the warning when refused (the dialog stays open).
bool namesAcceptable(NamesState& st, const char* dev, const char* ref)
{
    const char* refused = nullptr;
    int caption = 3;
    if (hasSpace(dev)) {
        refused = Msg_GetText(kMsgNames, 1);
        caption = 2;
    } else if (!st.oneShot && !*ref) {
        refused = Msg_GetText(kMsgNames, 4);
    } else if (hasSpace(ref)) {
        refused = Msg_GetText(kMsgNames, 1);
    }
    if (refused)
        Ui_Warn(st.w, refused, Msg_GetText(kMsgNames, caption));
    return !refused;
}

void namesOk(UiWindow* d, NamesState& st)
{
    char dev[32] = {};
    char ref[32] = {};
    Ui_GetDlgItemText(d, kDevField, dev, sizeof dev);
    Ui_GetDlgItemText(d, kRefField, ref, sizeof ref);
    if (!namesAcceptable(st, dev, ref))
        return;
    // The dialog is ended before the operations run. Both names are set first because the placing
    // operation that follows for command 227 carries no names itself.
    Ui_EndDialog(d, 1);
    Cmd_RunOp(st.w, kOpAddCompDevname, 0, 0, 0, 0, 0, dev);
    Cmd_RunOp(st.w, kOpAddCompRefdes, 0, 0, 0, 0, 0, ref);
    if (!st.oneShot)
        return;
    Cmd_RunOp(st.w, kOpAddCompOk, 0, 0, 0, 0, 0, nullptr);
    // The next dialog proposes the next free designator.
    AddRun* r = runOf(st.w);
    // Works in place on the run's designator, which namesProc copies into the next dialog. After
    // U9 is placed it becomes U10, or U11 when U10 is already taken.
    AddPart_AdvanceRefdes(st.w, r->refdes, sizeof r->refdes);
}

UiResult namesProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* st = reinterpret_cast<NamesState*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
        Ui_CenterWindow(d);
        // Both boxes start from the names held in the run, so a repeated dialog begins with the
        // last device name and the advanced designator.
        Ui_SetDlgItemText(d, kDevField, runOf(st->w)->devname);
        Ui_SetDlgItemText(d, kRefField, runOf(st->w)->refdes);
        Ui_SetFocus(Ui_GetDlgItem(d, kDevField));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<NamesState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = commandOf(wParam);
    if (id == kOk || id == kIdOk) {
        namesOk(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
        // Command 203 needs no operation here: its caller learns of the cancel from the answer 0.
        if (st->oneShot)
            Cmd_RunOp(st->w, kOpAddCompCancel, 0, 0, 0, 0, 0, nullptr);
    }
    return 1;
}

// Keeps no state; the answer is the dialog's result alone.
UiResult askProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(d);
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    switch (commandOf(wParam)) {
    case kAskYes: Ui_EndDialog(d, kMatchYes); break;
    case kAskAlways: Ui_EndDialog(d, kMatchAlways); break;
    // Dismissing the box counts as No, so nothing is replaced without an explicit Yes or Always.
    case kAskNo:
    case kIdCancel: Ui_EndDialog(d, kMatchNo); break;
    default: break;
    }
    return 1;
}

// Handler of "set_fplib@". The index may come from a replayed macro, so it is checked against 0 to
// kDsnLibraries - 1; outside that range the operation answers 0 and the current library stays.
uint8_t setPartLibrary(Workspace* w, const CmdOpCall& call)
{
    if (call.a[0] < 0 || call.a[0] >= kDsnLibraries)
        return 0;
    w->partLibraryIndex = call.a[0];
    return 1;
}

} // namespace

int AddPart_LibraryDialog(Workspace* w, int libraryButtons)
{
    if (!w)
        return 0;
    // Every index other than 1 opens the dialog on the design's list, so st.index is 0 or 1 from
    // the start.
    LibState st{w, w->partLibraryIndex == 1 ? 1 : 0, false, libraryButtons ? 1 : 0};
    const UiResult r = Ui_DialogBoxParam(&kLibTemplate, ownerOf(w), libraryProc, reinterpret_cast<UiLParam>(&st));
    // The library editors open into their own item, not the part Add Part places.
    return r == 1 && st.opened ? 1 : 0;
}

int AddPart_CapLibraryDialog(Workspace* w, int libraryButtons)
{
    if (!w)
        return 0;
    LibState st{w, w->capLibraryIndex == 1 ? 1 : 0, true, libraryButtons ? 1 : 0};
    Ui_DialogBoxParam(&kCapTemplate, ownerOf(w), libraryProc, reinterpret_cast<UiLParam>(&st));
    // The dialog's result need not be tested: opened starts at 0 and only libraryOk sets it, so
    // Cancel answers 0.
    return st.opened;
}

// The box pointer is null without a definition or without extents. The drawing callback
// dereferences def, so it may run only when a box is passed; keep the two tied together.
void AddPart_PaintCapPreview(Workspace* w, GdiDC* dc, const GdiRect& frame, const CapDef* def)
{
    Box box{};
    const bool extents = def && Ext_OfCustomAperture(w, def, &box);
    Disp_PreviewInFrame(w, dc, frame, extents ? &box : nullptr, [&] { Disp_DrawObjectList(w, def->items, kModePreview); });
}

void AddPart_PaintLibraryPreview(Workspace* w, GdiDC* dc, const GdiRect& frame, const PartDef* part)
{
    Box box{};
    const bool extents = part && Ext_OfPart(w, part, -1, &box);
    Disp_PreviewInFrame(w, dc, frame, extents ? &box : nullptr, [&] { Disp_DrawPartDef(w, part, kModePreview); });
}

int AddPart_NamesDialog(Workspace* w)
{
    NamesState st{w, false};
    // The test of w comes first, so ownerOf is not reached with a null workspace. Only OK with
    // accepted names ends the dialog with 1.
    return w && Ui_DialogBoxParam(&kNameTemplate, ownerOf(w), namesProc, reinterpret_cast<UiLParam>(&st)) == 1;
}

int AddComp_NamesDialog(Workspace* w)
{
    NamesState st{w, true};
    return w && Ui_DialogBoxParam(&kNameTemplate, ownerOf(w), namesProc, reinterpret_cast<UiLParam>(&st)) == 1;
}

// Any result other than Yes or Always, including a box that could not be shown, is turned into No,
// so callers see only the three kMatch values.
int AddPart_AskInexactMatch(Workspace* w)
{
    const UiResult r = Ui_QuestionBoxParam(&kAskTemplate, ownerOf(w), askProc, 0);
    return r == kMatchYes || r == kMatchAlways ? static_cast<int>(r) : kMatchNo;
}

// Ties the operation number to its handler, which is how both libraryOk and a macro reach
// setPartLibrary.
void AddPart_RegisterDialogOps() { Cmd_RegisterOp(kOpSetPartLibrary, setPartLibrary); }
