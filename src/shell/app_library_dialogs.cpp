// The library item dialogs of the editors: "Save library item" (LIBSAVE_DLG; SYMSAVE_DLG "Save
// Symbol" in the Symbol editor) and the Symbol Type dialog (CHGSYMBOL_DLG). They hold only their
// own choices; every change runs as a recorded operation, so a macro replays it without them.
#include "shell/app_library_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgLibraryItems = 447;

constexpr int32_t kOpSaveItem = 10047;
constexpr int32_t kOpSetSymbolType = 11068;
enum : int {
    kList = 1000,
    kName = 1002,
    kProject = 1006,
    kExternal = 1007,
    kCoupon = 1100,
    kPinningHole = 1101,
    kFiducial = 1102,
    kTitleBlock = 1103,
    kOk = 1998,
    kCancel = 1999,
};

#define TRAZEL_SAVE_ITEMS(extra)                                                                   \
    {kProject, UiCtlKind::Radio, "Project Library", 8, 8, 140, 20, kUiDlgGroup | kUiDlgTabStop},    \
        {kExternal, UiCtlKind::Radio, "External Library", 8, 30, 140, 20},                       \
        {kName, UiCtlKind::Edit, "", 8, 60, 200, 22, kUiDlgTabStop, kLibNameSize - 1},             \
        {kList, UiCtlKind::List, "", 8, 88, 200, 160, kUiDlgTabStop}, extra                        \
        {kOk, UiCtlKind::Button, "OK", 216, 200, 64, 24, kUiDlgTabStop},                            \
    {                                                                                              \
        kCancel, UiCtlKind::Button, "Cancel", 216, 228, 64, 24, kUiDlgTabStop                      \
    }
#define TRAZEL_TYPE_ITEMS                                                                          \
    {kCoupon, UiCtlKind::Radio, "Coupon", 216, 8, 100, 20, kUiDlgGroup | kUiDlgTabStop},            \
        {kPinningHole, UiCtlKind::Radio, "Pinning Hole", 216, 30, 100, 20},                        \
        {kFiducial, UiCtlKind::Radio, "Fiducial", 216, 52, 100, 20},                               \
        {kTitleBlock, UiCtlKind::Radio, "Title Block", 216, 74, 100, 20},

const UiDlgItem kSaveItems[] = {TRAZEL_SAVE_ITEMS()};
const UiDlgTemplate kSaveTemplate{"LIBSAVE_DLG", "Save library item", 330, 260, kOk, kSaveItems,
                                  static_cast<int>(sizeof kSaveItems / sizeof kSaveItems[0])};
const UiDlgItem kSymbolSaveItems[] = {TRAZEL_SAVE_ITEMS(TRAZEL_TYPE_ITEMS)};
const UiDlgTemplate kSymbolSaveTemplate{"SYMSAVE_DLG", "Save Symbol", 330, 260, kOk, kSymbolSaveItems,
                                        static_cast<int>(sizeof kSymbolSaveItems / sizeof kSymbolSaveItems[0])};
const UiDlgItem kTypeItems[] = {TRAZEL_TYPE_ITEMS{kOk, UiCtlKind::Button, "OK", 216, 110, 64, 24, kUiDlgTabStop},
                                {kCancel, UiCtlKind::Button, "Cancel", 216, 138, 64, 24, kUiDlgTabStop}};
const UiDlgTemplate kTypeTemplate{"CHGSYMBOL_DLG", "Symbol Type", 330, 170, kOk, kTypeItems,
                                  static_cast<int>(sizeof kTypeItems / sizeof kTypeItems[0])};
#undef TRAZEL_SAVE_ITEMS
#undef TRAZEL_TYPE_ITEMS

struct SaveState {
    Workspace* w;
    int index;
};

int typeRadio(int32_t type) { return type == 2 ? kTitleBlock : type == 3 ? kFiducial : type == 4 ? kPinningHole : kCoupon; }

int checkedType(UiWindow* d)
{
    return Ui_IsDlgButtonChecked(d, kTitleBlock) ? 2 : Ui_IsDlgButtonChecked(d, kFiducial) ? 3
           : Ui_IsDlgButtonChecked(d, kPinningHole)                                        ? 4
                                                                                            : 1;
}

std::vector<std::string> namesOf(const SaveState& st)
{
    std::vector<std::string> names;
    const DesignData* d = Dsn_Of(st.w);
    if (st.w->editorMode == kEditorPart)
        for (const PartDef* p = d->partLibs[st.index]->first; p; p = p->next)
            names.push_back(p->name);
    else if (st.w->editorMode == kEditorSymbol)
        for (const SymbolDef* s = d->symbolLibs[st.index]->first; s; s = s->next)
            names.push_back(s->name ? s->name : "");
    else
        for (const CapDef* c = d->capLibs[st.index]->first; c; c = c->next)
            names.push_back(c->name);
    return names;
}

// Name field limits: parts 16, custom apertures 32, symbols the longest name of the list (16 at
// least).
int nameLimit(const SaveState& st)
{
    if (st.w->editorMode == kEditorPart)
        return kPartNameSize;
    if (st.w->editorMode == kEditorSymbol)
        return std::max(16, Sym_LongestName(Dsn_Of(st.w)->symbolLibs[st.index]));
    return 32;
}

void fill(UiWindow* d, const SaveState& st)
{
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    for (const std::string& name : namesOf(st))
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
    Ui_CheckRadioButton(d, kProject, kExternal, st.index ? kExternal : kProject);
    Ui_SendDlgItem(d, kName, kEmLimitText, static_cast<UiWParam>(nameLimit(st)), 0);
}

bool nameTaken(const SaveState& st, const std::string& name)
{
    const std::vector<std::string> names = namesOf(st);
    return std::find(names.begin(), names.end(), name) != names.end();
}

void saveOk(UiWindow* d, SaveState& st)
{
    char name[kLibNameSize] = {};
    Ui_GetDlgItemText(d, kName, name, sizeof name);
    if (Ui_RejectBadName(st.w, name, Msg_GetText(kMsgLibraryItems, 16)))
        return;
    Ui_EndDialog(d, 1);
    Workspace* w = st.w;
    int32_t& current = w->editorMode == kEditorPart ? w->partLibraryIndex
                       : w->editorMode == kEditorSymbol ? w->symbolLibraryIndex
                                                        : w->capLibraryIndex;
    current = st.index;
    const int question = w->editorMode == kEditorPart ? 3 : w->editorMode == kEditorSymbol ? 8 : 4;
    if (nameTaken(st, name) && Ui_AskOkCancel(w, Msg_GetText(kMsgLibraryItems, question), Msg_GetPrompt(4)) != 0)
        return;
    if (w->editorMode == kEditorSymbol)
        Cmd_RunOp(w, kOpSetSymbolType, checkedType(d), 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpSaveItem, 0, 0, 0, 0, 0, name);
}

void saveInit(UiWindow* d, SaveState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    const DesignData* dd = Dsn_Of(st->w);
    const bool symbols = st->w->editorMode == kEditorSymbol;
    // Without a file behind the external list only the project library is offered.
    const char* externalName = st->w->editorMode == kEditorPart ? dd->partLibs[1]->name : dd->capLibs[1]->name;
    if (symbols || !externalName[0]) {
        st->index = 0;
        Ui_EnableDlgItem(d, kProject, false);
        Ui_EnableDlgItem(d, kExternal, false);
    }
    if (symbols) {
        Ui_ShowDlgItem(d, kProject, false);
        Ui_ShowDlgItem(d, kExternal, false);
        Ui_CheckRadioButton(d, kCoupon, kTitleBlock, typeRadio(dd->editSymbol ? dd->editSymbol->type : 1));
    }
    fill(d, *st);
    Ui_SetFocus(Ui_GetDlgItem(d, kName));
}

UiResult saveProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        saveInit(d, reinterpret_cast<SaveState*>(lParam));
        return 1;
    }
    auto* st = reinterpret_cast<SaveState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kList && code == kLbnSelChange) {
        const int at = static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0));
        const std::vector<std::string> names = namesOf(*st);
        if (at >= 0 && at < static_cast<int>(names.size()))
            Ui_SetDlgItemText(d, kName, names[at].c_str());
    } else if ((id == kProject || id == kExternal) && code == kBnClicked) {
        st->index = id == kExternal ? 1 : 0;
        Ui_SetDlgItemText(d, kName, "");
        fill(d, *st);
    } else if (id == kOk || id == kIdOk) {
        saveOk(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

UiResult typeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* w = reinterpret_cast<Workspace*>(lParam);
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        const SymbolDef* s = Dsn_Of(w)->editSymbol;
        Ui_CheckRadioButton(d, kCoupon, kTitleBlock, typeRadio(s ? s->type : 1));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        Ui_EndDialog(d, 1);
        Cmd_RunOp(w, kOpSetSymbolType, checkedType(d), 0, 0, 0, 0, nullptr);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 12);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

} // namespace

int Lib_SaveItemDialog(Workspace* w)
{
    if (!w || !Dsn_Of(w))
        return 0;
    const int editor = w->editorMode;
    if (editor != kEditorPart && editor != kEditorSymbol && editor != kEditorCustomAperture)
        return 0;
    SaveState st{w, editor == kEditorPart ? w->partLibraryIndex : editor == kEditorSymbol ? 0 : w->capLibraryIndex};
    st.index = st.index == 1 ? 1 : 0;
    const UiDlgTemplate* t = editor == kEditorSymbol ? &kSymbolSaveTemplate : &kSaveTemplate;
    return Ui_DialogBoxParam(t, ownerOf(w), saveProc, reinterpret_cast<UiLParam>(&st)) == 1 ? 1 : 0;
}

int Lib_SymbolTypeDialog(Workspace* w)
{
    if (!w || !Dsn_Of(w))
        return 12;
    return static_cast<int>(Ui_DialogBoxParam(&kTypeTemplate, ownerOf(w), typeProc, reinterpret_cast<UiLParam>(w)));
}
