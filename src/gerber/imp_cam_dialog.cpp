// The dialogs of the Import CAM Data command: "IMPGBR_DLG" (files, layer names and layer types by
// layer, 16 rows over a scroll bar) and "LYRMERGE_DLG" (what to do with layers that already hold
// data).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "apertures/aplist_dialog.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/imp_cam_cmd.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgImportCam = 431;
constexpr int kMsgTypeNames = 645;

constexpr int kRows = 16;
enum : int {
    kFileEdit = 2601, kApertureButton = 2625, kApertureEdit = 2626, kListFormat = 2627, kRowButton = 2630,
    kFormatButton = 2652, kTypeList = 2700, kNameEdit = 2720, kSummary = 2958, kScroll = 2002, kOk = 1998,
    kCancel = 1999, kNumberLabel = 2900, kFileLabel = 2901, kTypeLabel = 2902, kFormatLabel = 2903,
    kNameLabel = 2904,
    kMerge = 1000, kEmpty = 1001, kMergeCancel = 1002,
};
constexpr int kPathLimit = 261;
constexpr int kSelectionSize = 5220; // the chooser's answer: one path, or a folder and the names after it
// The most characters of a layer name: what a layer holds and the design file stores.
constexpr int kNameLimit = kLayerNameSize - 1;
constexpr int kNcLayerType = 21;
constexpr int kTypePositions = 19;

#define IMP_ROW(r)                                                                                         \
    {kRowButton + (r), UiCtlKind::Button, "", 8, 28 + 26 * (r), 50, 22, kUiDlgTabStop},                    \
        {kFileEdit + (r), UiCtlKind::Edit, "", 64, 28 + 26 * (r), 300, 22, kUiDlgTabStop, kPathLimit},     \
        {kNameEdit + (r), UiCtlKind::Edit, "", 370, 28 + 26 * (r), 140, 22, kUiDlgTabStop, kNameLimit},    \
        {kTypeList + (r), UiCtlKind::ComboList, "", 516, 28 + 26 * (r), 180, 200, kUiDlgTabStop}

const UiDlgItem kItems[] = {
    {kNumberLabel, UiCtlKind::Text, "Layer #", 8, 6, 56, 18},
    {kFileLabel, UiCtlKind::Text, "Filename", 64, 6, 200, 18},
    {kNameLabel, UiCtlKind::Text, "Layer Name", 370, 6, 140, 18},
    {kTypeLabel, UiCtlKind::Text, "Layer Type", 516, 6, 180, 18},
    IMP_ROW(0), IMP_ROW(1), IMP_ROW(2), IMP_ROW(3), IMP_ROW(4), IMP_ROW(5), IMP_ROW(6), IMP_ROW(7),
    IMP_ROW(8), IMP_ROW(9), IMP_ROW(10), IMP_ROW(11), IMP_ROW(12), IMP_ROW(13), IMP_ROW(14), IMP_ROW(15),
    {kScroll, UiCtlKind::ScrollBar, "", 702, 28, 16, 26 * kRows, kUiDlgVertical},
    {kApertureButton, UiCtlKind::Button, "Aperture File", 8, 450, 110, 24, kUiDlgTabStop},
    {kApertureEdit, UiCtlKind::Edit, "", 124, 451, 300, 22, kUiDlgTabStop, kPathLimit},
    {kListFormat, UiCtlKind::Edit, "", 430, 451, 120, 22, kUiDlgReadOnly},
    {kFormatButton, UiCtlKind::Button, "Data Format", 8, 480, 110, 24, kUiDlgTabStop},
    {kSummary, UiCtlKind::Edit, "", 124, 481, 426, 22, kUiDlgReadOnly},
    {kOk, UiCtlKind::Button, "OK", 542, 514, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 624, 514, 72, 24, kUiDlgTabStop},
};
#undef IMP_ROW
const UiDlgTemplate kTemplate{"IMPGBR_DLG", "Import CAM Data", 726, 548, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

const UiDlgItem kMergeItems[] = {
    {100, UiCtlKind::Text, "Layer Not Empty.", 12, 10, 260, 18},
    {101, UiCtlKind::Text, "Merge, Empty, or Cancel?", 12, 32, 260, 18},
    {kMerge, UiCtlKind::Button, "Merge", 12, 64, 80, 24, kUiDlgTabStop},
    {kEmpty, UiCtlKind::Button, "Empty", 100, 64, 80, 24, kUiDlgTabStop},
    {kMergeCancel, UiCtlKind::Button, "Cancel", 188, 64, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kMergeTemplate{"LYRMERGE_DLG", "Layer Not Empty", 280, 98, kMerge, kMergeItems,
                                   static_cast<int>(sizeof kMergeItems / sizeof kMergeItems[0])};

struct DialogState {
    Workspace* w = nullptr;
    std::vector<ImpCamCopy>* copy = nullptr;
    std::string apertureFile;
    bool mergeList = false; // the Aperture dialog chose a list format other than GAP
    int32_t command = 0;
    int scroll = 0;
    bool assigning = false; // rows are not refreshed while files are being assigned
};

int32_t formatType(const Workspace* w) { return w->settings ? w->settings->machineType[kMachinePhotoplotter] : 0; }

void fillTypeLists(UiWindow* d)
{
    for (int r = 0; r < kRows; ++r) {
        const int id = kTypeList + r;
        for (int pos = 0; pos < kTypePositions; ++pos) {
            if (Layer_TypeAt(pos) == kNcLayerType)
                continue;
            const char* name = Layer_TypeNameAt(pos);
            Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(name ? name : ""));
        }
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>("   "));
    }
}

// The list position of a layer type (the NC type is not listed), or the blank entry.
int listPositionOf(int32_t type)
{
    int i = 0;
    for (int pos = 0; pos < kTypePositions; ++pos) {
        if (Layer_TypeAt(pos) == kNcLayerType)
            continue;
        if (Layer_TypeAt(pos) == type)
            return i;
        ++i;
    }
    return i;
}

int32_t typeAtListPosition(int index)
{
    int i = 0;
    for (int pos = 0; pos < kTypePositions; ++pos) {
        if (Layer_TypeAt(pos) == kNcLayerType)
            continue;
        if (i++ == index)
            return Layer_TypeAt(pos);
    }
    return -1; // the blank
}

void refreshSummary(UiWindow* d, DialogState* s)
{
    char text[96];
    const char* name = Msg_GetText(kMsgTypeNames, 90 + (formatType(s->w) & 3));
    std::snprintf(text, sizeof text, "%s", formatType(s->w) <= 3 && name ? name : "");
    Ui_SetDlgItemText(d, kSummary, text);
    const bool gap = formatType(s->w) == 0;
    for (int id : {kApertureButton, kApertureEdit, kListFormat})
        Ui_ShowDlgItem(d, id, gap);
}

void refreshRows(UiWindow* d, DialogState* s)
{
    if (s->assigning)
        return;
    for (int r = 0; r < kRows; ++r) {
        const size_t index = static_cast<size_t>(s->scroll + r);
        const bool have = index < s->copy->size();
        ImpCamCopy* c = have ? &(*s->copy)[index] : nullptr;
        char number[16] = "...";
        if (c)
            std::snprintf(number, sizeof number, "%d", c->number + 1);
        Ui_SetDlgItemText(d, kRowButton + r, number);
        Ui_SendDlgItem(d, kTypeList + r, kCbSetCurSel, static_cast<UiWParam>(listPositionOf(c ? c->type : 4)), 0);
        if (c && c->state == 0 && c->inUse)
            c->fileName = c->name; // a layer that holds data shows its name and takes no file
        Ui_SetDlgItemText(d, kFileEdit + r, c ? c->fileName.c_str() : "");
        Ui_SetDlgItemText(d, kNameEdit + r, c ? c->name.c_str() : "");
        const bool enabled = !c || (c->state != 2 && !(c->state == 0 && c->inUse));
        for (int id : {kRowButton + r, kFileEdit + r, kNameEdit + r, kTypeList + r})
            Ui_EnableDlgItem(d, id, enabled);
    }
    refreshSummary(d, s);
}

// The copy's entry for a dialog row, made above the highest layer when the row is past the end.
ImpCamCopy* rowEntry(DialogState* s, int row)
{
    const size_t index = static_cast<size_t>(s->scroll + row);
    while (index >= s->copy->size()) {
        int32_t highest = -1;
        for (const ImpCamCopy& c : *s->copy)
            highest = c.number > highest ? c.number : highest;
        s->copy->push_back(ImpCamCopy{highest + 1, 4, "", "", 0, false});
    }
    return &(*s->copy)[index];
}

// The name a layer takes from a file: the file's name without its folder, as much of it as a layer
// name holds.
std::string defaultName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    char name[kLayerNameSize];
    Layer_CleanName(slash ? slash + 1 : path, name);
    return name;
}

// A file for a row: the row's layer is named after it, and the name field shows that name (cut to
// what a layer name holds) for the user to keep or change before OK.
void setRowFile(UiWindow* d, DialogState* s, int row, const char* path)
{
    const size_t index = static_cast<size_t>(s->scroll + row);
    if (!*path) {
        if (index < s->copy->size()) {
            (*s->copy)[index].fileName.clear();
            (*s->copy)[index].state = 0;
        }
        return;
    }
    ImpCamCopy* c = rowEntry(s, row);
    c->fileName = path;
    c->state = 1;
    c->name = defaultName(path);
    if (!s->assigning)
        Ui_SetDlgItemText(d, kNameEdit + row, c->name.c_str());
}

// A name given for a row that has a file: the layer takes it as a layer name holds it (no blanks),
// and the field shows it so; an empty field gives the file's name back.
void setRowName(UiWindow* d, DialogState* s, int row)
{
    const size_t index = static_cast<size_t>(s->scroll + row);
    if (index >= s->copy->size() || (*s->copy)[index].state != 1)
        return;
    char text[kPathLimit + 1] = "";
    char name[kLayerNameSize];
    Ui_GetDlgItemText(d, kNameEdit + row, text, sizeof text);
    Layer_CleanName(text, name);
    ImpCamCopy& c = (*s->copy)[index];
    c.name = name[0] ? name : defaultName(c.fileName.c_str());
    if (c.name != text)
        Ui_SetDlgItemText(d, kNameEdit + row, c.name.c_str());
}

// A row button: the chosen files (one or several of one folder) go to this row and the following
// ones, in the order the chooser gives them.
void chooseFiles(UiWindow* d, DialogState* s, int row)
{
    UiFileRequest request;
    request.extensions = formatType(s->w) >= 8 ? "plt;hpg;hgl;prn" : "*";
    request.mode = kUiFileOpenSeveral;
    char chosen[kSelectionSize] = "";
    if (!Ui_ChooseFile(d, request, chosen, sizeof chosen))
        return;
    s->assigning = true;
    for (int n = 0; n < Imp_MultiFileCount(chosen); ++n) {
        char path[kPathLimit];
        if (!Imp_MultiFilePath(chosen, n, path, sizeof path)) {
            Ui_Warn(s->w, Msg_GetText(kMsgImportCam, 20), Msg_GetText(kMsgImportCam, 7));
            s->assigning = false;
            Ui_EndDialog(d, 0);
            return;
        }
        setRowFile(d, s, row + n, path);
    }
    s->assigning = false;
    refreshRows(d, s);
}

// The Aperture dialog remembers its choice in the workspace: the file (its kind 0 for GAP) and the
// list format's name. After OK the edits show them; a format other than GAP makes the import merge
// the file through that format.
void takeApertureChoice(UiWindow* d, DialogState* s)
{
    if (ApFile_Dialog(s->w, d, 0) != 1)
        return;
    const WsRememberedSelection& file = s->w->remembered[0];
    Ui_SetDlgItemText(d, kApertureEdit, file.name);
    Ui_SendDlgItem(d, kApertureEdit, kEmSetSel, 0, static_cast<UiLParam>(-1));
    Ui_SetDlgItemText(d, kListFormat, s->w->view ? s->w->view->text : "");
    s->mergeList = file.kind != 0;
}

// OK: rows that would put photoplot data onto an NC layer are asked about first.
bool confirmNcLayers(DialogState* s)
{
    bool nc = false;
    for (const ImpCamCopy& c : *s->copy)
        nc = nc || (c.state == 1 && c.type == kNcLayerType);
    if (!nc)
        return true;
    if (Ui_AskOkCancel(s->w, Msg_GetText(kMsgImportCam, 19), Msg_GetText(kMsgImportCam, 7)) != kUiOk)
        return false;
    for (ImpCamCopy& c : *s->copy)
        if (c.state == 1 && c.type == kNcLayerType)
            c.type = 4;
    return true;
}

void initDialog(UiWindow* d, DialogState* s)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(s));
    Ui_CenterWindow(d);
    const char* caption = Msg_GetText(kMsgImportCam, s->command == 120 ? 8 : (s->command == 121 ? 9 : 7));
    if (caption)
        Ui_SetWindowText(d, caption);
    s->w->remembered[0].name[0] = '\0'; // the Aperture dialog's last choice is not this import's
    s->w->remembered[0].kind = 0;
    if (s->w->view)
        s->w->view->text[0] = '\0';
    Ui_SetDlgItemText(d, kApertureEdit, "");
    Ui_SetDlgItemText(d, kListFormat, "GAP");
    fillTypeLists(d);
    Ui_EnableDlgItem(d, kFormatButton, s->command != 120 && s->command != 121);
    Ui_SendDlgItem(d, kScroll, kSbmSetRange, 0, static_cast<UiLParam>(s->copy->size() + 1));
    refreshRows(d, s);
    Ui_SetFocus(Ui_GetDlgItem(d, kRowButton));
}

void onCommand(UiWindow* d, DialogState* s, int id, uint32_t code)
{
    if (id >= kFileEdit && id < kFileEdit + kRows && code == kEnKillFocus) {
        if (!Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)))
            return; // a row that is not offered keeps what it shows
        char text[kPathLimit + 1] = "";
        Ui_GetDlgItemText(d, id, text, sizeof text);
        const size_t index = static_cast<size_t>(s->scroll + id - kFileEdit);
        const bool changed = index >= s->copy->size() ? text[0] != '\0' : (*s->copy)[index].fileName != text;
        if (changed)
            setRowFile(d, s, id - kFileEdit, text);
    } else if (id >= kNameEdit && id < kNameEdit + kRows && code == kEnKillFocus) {
        if (Ui_IsWindowEnabled(Ui_GetDlgItem(d, id)))
            setRowName(d, s, id - kNameEdit);
    } else if (id >= kRowButton && id < kRowButton + kRows) {
        chooseFiles(d, s, id - kRowButton);
    } else if (id >= kTypeList && id < kTypeList + kRows && code == kCbnSelChange) {
        const int32_t type = typeAtListPosition(static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)));
        if (type >= 0 && type <= 22) {
            rowEntry(s, id - kTypeList)->type = type;
            refreshRows(d, s);
        }
    } else if (id == kApertureButton) {
        takeApertureChoice(d, s);
    } else if (id == kFormatButton) {
        Gbr_FormatDialog(s->w, d);
        refreshSummary(d, s);
    } else if (id == kOk || id == kIdOk) {
        for (int r = 0; r < kRows; ++r) // an edit still holding the focus has not reported yet
            onCommand(d, s, kFileEdit + r, kEnKillFocus);
        for (int r = 0; r < kRows; ++r)
            onCommand(d, s, kNameEdit + r, kEnKillFocus);
        char aperture[kPathLimit + 1] = "";
        Ui_GetDlgItemText(d, kApertureEdit, aperture, sizeof aperture);
        s->apertureFile = formatType(s->w) == 0 ? aperture : "";
        s->mergeList = s->mergeList && !s->apertureFile.empty();
        if (confirmNcLayers(s))
            Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
}

UiResult camDialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(d, reinterpret_cast<DialogState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* s = reinterpret_cast<DialogState*>(Ui_GetUserData(d));
    if (!s)
        return 0;
    if (message == kWmVScroll) {
        s->scroll = static_cast<int>(Ui_SendDlgItem(d, kScroll, kSbmGetPos, 0, 0));
        const int most = static_cast<int>(s->copy->size()) + 1 - kRows;
        s->scroll = s->scroll < 0 ? 0 : (s->scroll > most ? (most > 0 ? most : 0) : s->scroll);
        refreshRows(d, s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    onCommand(d, s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

UiResult mergeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kMerge || id == kIdOk)
        Ui_EndDialog(d, 1);
    else if (id == kEmpty)
        Ui_EndDialog(d, 2);
    else if (id == kMergeCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

} // namespace

int Imp_CamDialog(Workspace* w, std::vector<ImpCamCopy>* copy, std::string* apertureFile, bool* mergeList)
{
    if (!w || !copy)
        return 0;
    for (ImpCamCopy& c : *copy)
        c.state = c.fileName.empty() ? 0 : 2;
    DialogState state;
    state.w = w;
    state.copy = copy;
    state.command = w->command ? w->command->commandId : 0;
    const UiResult r = Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, camDialogProc,
                                         reinterpret_cast<UiLParam>(&state));
    if (r == 1 && apertureFile)
        *apertureFile = state.apertureFile;
    if (r == 1 && mergeList)
        *mergeList = state.mergeList;
    return r == 1 ? 1 : 0;
}

int Imp_LayerMergeDialog(Workspace* w)
{
    const UiResult r = Ui_DialogBox(&kMergeTemplate, w && w->window ? w->window->mainWindow : nullptr, mergeProc);
    return r == 1 || r == 2 ? static_cast<int>(r) : 0;
}

const UiDlgTemplate* Imp_CamDialogTemplate() { return &kTemplate; }
const UiDlgTemplate* Imp_LayerMergeTemplate() { return &kMergeTemplate; }
