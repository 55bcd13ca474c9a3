// The Gerber export dialog and the export commands that run it.
#include "gerber/gbr_export_dialog.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_export_names.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_services.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgTypeNames = 645;

// The template below lists exactly this many EXP_ROW entries by hand, and the scroll bar's height
// is computed from it, so a change here needs the same change in kItems.
constexpr int kRows = 16;
// The row controls are numbered base plus row, so each base needs sixteen free ids after it:
// kMirror takes 1004 to 1019, directly below kMirrorLabel at 1020, and kNegative takes 1021 to
// 1036. onCommand turns an id back into its row by subtracting the base, which fails as soon as
// two ranges overlap.
enum : int {
    kPathButton = 1000, kPathEdit = 1001, kApply = 1002, kSetAll = 1003, kMirror = 1004, kMirrorLabel = 1020,
    kNegative = 1021, kNameField = 2601, kApertureButton = 2625, kApertureEdit = 2626, kNumberButton = 2630,
    kFormatButton = 2652, kTypeField = 2700, kTypeLabel = 2722, kExport = 2800, kFormatLine = 2958,
    kStepRepeat = 2959, kFileEdit = 5000, kScroll = 2002, kOk = 1998, kCancel = 1999,
    kNumberLabel = 2900, kFileLabel = 2901, kNameLabel = 2902, kNegLabel = 2903, kExportLabel = 2904,
};
// Longest path the edits accept. The buffers that read them are one char larger, for the
// terminating zero.
constexpr int kPathLimit = 261;
constexpr int kNcLayerType = 21;
constexpr int kModule = 385;
constexpr int kExportModule = 386;
constexpr int32_t kOpSaveGap = 10054, kOpExportPanel = 10055, kOpSetStepRepeat = 10307,
                  kOpLayerMirror = 10488, kOpLayerPolarity = 10513, kOpCompositeMirror = 10901,
                  kOpCompositeNegative = 10905, kOpExportDesign = 11072;
constexpr int32_t kPanelEditor = 6;

// One row of controls, 26 units below the one before: row 0 starts at 28 and row 15 at 28 + 26 *
// 15 = 418, ending at 440, just above the path controls at 450.
#define EXP_ROW(r)                                                                                        \
    {kNumberButton + (r), UiCtlKind::Button, "", 8, 28 + 26 * (r), 44, 22, kUiDlgTabStop},                \
        {kExport + (r), UiCtlKind::Check, "", 58, 28 + 26 * (r), 20, 22, kUiDlgTabStop},                  \
        {kMirror + (r), UiCtlKind::Check, "", 82, 28 + 26 * (r), 20, 22, kUiDlgTabStop},                  \
        {kNegative + (r), UiCtlKind::Check, "", 106, 28 + 26 * (r), 20, 22, kUiDlgTabStop},               \
        {kFileEdit + (r), UiCtlKind::Edit, "", 132, 28 + 26 * (r), 300, 22, kUiDlgTabStop, kPathLimit},   \
        {kNameField + (r), UiCtlKind::Edit, "", 438, 28 + 26 * (r), 130, 22, kUiDlgReadOnly},             \
        {kTypeField + (r), UiCtlKind::Edit, "", 574, 28 + 26 * (r), 120, 22, kUiDlgReadOnly}

const UiDlgItem kItems[] = {
    {kNumberLabel, UiCtlKind::Text, "Layer", 8, 6, 44, 18},
    {kExportLabel, UiCtlKind::Text, "Exp", 56, 6, 24, 18},
    {kMirrorLabel, UiCtlKind::Text, "Mir", 80, 6, 24, 18},
    {kNegLabel, UiCtlKind::Text, "Neg", 104, 6, 24, 18},
    {kFileLabel, UiCtlKind::Text, "Filename", 132, 6, 200, 18},
    {kNameLabel, UiCtlKind::Text, "Name", 438, 6, 130, 18},
    {kTypeLabel, UiCtlKind::Text, "Type", 574, 6, 120, 18},
    EXP_ROW(0), EXP_ROW(1), EXP_ROW(2), EXP_ROW(3), EXP_ROW(4), EXP_ROW(5), EXP_ROW(6), EXP_ROW(7),
    EXP_ROW(8), EXP_ROW(9), EXP_ROW(10), EXP_ROW(11), EXP_ROW(12), EXP_ROW(13), EXP_ROW(14), EXP_ROW(15),
    {kScroll, UiCtlKind::ScrollBar, "", 700, 28, 16, 26 * kRows, kUiDlgVertical},
    {kPathButton, UiCtlKind::Button, "Export Path", 8, 450, 110, 24, kUiDlgTabStop},
    {kPathEdit, UiCtlKind::Edit, "", 124, 451, 300, 22, kUiDlgTabStop, kPathLimit},
    {kApply, UiCtlKind::Button, "Apply", 430, 450, 72, 24, kUiDlgTabStop},
    {kSetAll, UiCtlKind::Button, "", 508, 450, 90, 24, kUiDlgTabStop},
    {kApertureButton, UiCtlKind::Button, "Aperture File", 8, 480, 110, 24, kUiDlgTabStop},
    {kApertureEdit, UiCtlKind::Edit, "", 124, 481, 300, 22, kUiDlgTabStop, kPathLimit},
    {kFormatButton, UiCtlKind::Button, "Data Format", 8, 510, 110, 24, kUiDlgTabStop},
    {kFormatLine, UiCtlKind::Text, "", 124, 514, 300, 18},
    {kStepRepeat, UiCtlKind::Check, "Step && Repeat ", 430, 510, 160, 22, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 542, 544, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 624, 544, 72, 24, kUiDlgTabStop},
};
#undef EXP_ROW
const UiDlgTemplate kTemplate{"EXPGBR_DLG", "Export Gerber", 726, 578, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// What the dialog procedure works on while the box is open. The records belong to the caller and
// are edited in place; scroll is the index of the record shown in the first row, so row r shows
// record scroll + r. The controls hold only the visible window of the list, so a handler that
// moves or redraws the rows first saves them with takeRows and then calls refreshRows.
struct DialogState {
    Workspace* w = nullptr;
    int32_t command = 0;
    std::vector<GbrExportRecord>* records = nullptr;
    std::string apertureFile;
    int scroll = 0;
    // True after the button has cleared the ticks, false while its next press would clear them.
    bool setAll = false;
};

// A workspace without settings counts as format 0, which hides the mirror and negative columns and
// shows the aperture file.
int32_t formatType(const Workspace* w) { return w->settings ? w->settings->machineType[kMachinePhotoplotter] : 0; }

// Mirror and negative output exist for the formats that carry them.
bool hasImageColumns(const DialogState* s)
{
    const int32_t type = formatType(s->w);
    return type >= 1 && type <= 3;
}

// Null for a row beyond the last record. With 10 records and no scrolling, rows 10 to 15 have
// none, so callers must test the result.
GbrExportRecord* recordAt(DialogState* s, int row)
{
    const size_t index = static_cast<size_t>(s->scroll + row);
    return index < s->records->size() ? &(*s->records)[index] : nullptr;
}

// Tells which records the dialog ticks on opening and the button ticks or clears together.
// Composites all take part; layers of the two types tested here keep the tick they have and change
// only by the user's own click.
bool isSetAllCandidate(const DialogState* s, const GbrExportRecord& r)
{
    return s->command == kGbrCmdExportComposite || (r.type != kNcLayerType && r.type != 13);
}

const char* text(int number) { return Msg_GetText(kModule, number); }

// The rows show the records from the scroll position on.
void refreshRows(UiWindow* d, DialogState* s)
{
    const bool columns = hasImageColumns(s);
    Ui_ShowDlgItem(d, kMirrorLabel, columns);
    Ui_ShowDlgItem(d, kNegLabel, columns);
    for (int r = 0; r < kRows; ++r) {
        const GbrExportRecord* rec = recordAt(s, r);
        // Stays empty for a row without a record, which blanks the button. Numbers are stored from
        // 0 and shown from 1.
        char number[16] = "";
        if (rec)
            std::snprintf(number, sizeof number, "%d", rec->number + 1);
        Ui_SetDlgItemText(d, kNumberButton + r, number);
        Ui_SetDlgItemText(d, kFileEdit + r, rec ? rec->fileName.c_str() : "");
        Ui_SetDlgItemText(d, kNameField + r, rec ? rec->name.c_str() : "");
        Ui_SetDlgItemText(d, kTypeField + r, rec ? rec->typeLabel.c_str() : "");
        Ui_CheckDlgButton(d, kExport + r, rec && rec->selected);
        // With the columns hidden these boxes are unchecked whatever the record says, which is why
        // takeRows must not read them back in that case.
        Ui_CheckDlgButton(d, kMirror + r, rec && columns && rec->mirrored);
        Ui_CheckDlgButton(d, kNegative + r, rec && columns && rec->negative == 1);
        for (int id : {kNumberButton + r, kExport + r, kFileEdit + r})
            Ui_EnableDlgItem(d, id, rec != nullptr);
        for (int id : {kMirror + r, kNegative + r}) {
            Ui_ShowDlgItem(d, id, columns);
            Ui_EnableDlgItem(d, id, rec && columns);
        }
        Ui_ShowDlgItem(d, kTypeField + r, s->command != kGbrCmdExportComposite);
    }
    const int32_t type = formatType(s->w);
    // The names of formats 0 to 3 are texts 90 to 93; any other type leaves the line blank instead
    // of asking for a text outside that range.
    const char* name = type >= 0 && type <= 3 ? Msg_GetText(kMsgTypeNames, 90 + type) : nullptr;
    Ui_SetDlgItemText(d, kFormatLine, name ? name : "");
    Ui_ShowDlgItem(d, kApertureButton, type == 0);
    Ui_ShowDlgItem(d, kApertureEdit, type == 0);
    Ui_ShowDlgItem(d, kStepRepeat, type == 1 || type == 2);
}

// The visible rows' controls into their records (checks set without a click, an edit that still
// holds the focus).
void takeRows(UiWindow* d, DialogState* s)
{
    const bool columns = hasImageColumns(s);
    for (int r = 0; r < kRows; ++r) {
        GbrExportRecord* rec = recordAt(s, r);
        if (!rec)
            continue;
        rec->selected = Ui_IsDlgButtonChecked(d, kExport + r) ? 1 : 0;
        // Hidden boxes were unchecked by refreshRows. Reading them would clear the mirror and
        // negative state of the records in formats without these columns.
        if (columns) {
            rec->mirrored = Ui_IsDlgButtonChecked(d, kMirror + r) ? 1 : 0;
            rec->negative = Ui_IsDlgButtonChecked(d, kNegative + r) ? 1 : 0;
        }
        char file[kPathLimit + 1] = "";
        Ui_GetDlgItemText(d, kFileEdit + r, file, sizeof file);
        // An emptied edit is ignored and the record keeps its former file name, which the next
        // refreshRows shows again. Only a real difference marks the record as edited, so merely
        // saving the rows leaves untouched records unmarked.
        if (file[0] && rec->fileName != file) {
            rec->fileName = file;
            rec->edited = true;
        }
    }
}

// A layer named by default ("Layer_...") takes the name of its file.
void nameFromFile(GbrExportRecord* rec)
{
    if (rec->name.rfind("Layer_", 0) != 0)
        return;
    const size_t slash = rec->fileName.find_last_of('/');
    char name[kLayerNameSize];
    // Only the part after the last slash is handed over: for "/jobs/top.gbr" that is "top.gbr".
    Layer_CleanName(rec->fileName.c_str() + (slash == std::string::npos ? 0 : slash + 1), name);
    rec->name = name;
}

// Two selected records with one file, or a file that cannot be created: the box says which, and
// the dialog stays open.
bool fileNamesRefused(DialogState* s)
{
    auto& records = *s->records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].selected)
            continue;
        int number = 0;
        for (size_t j = i + 1; j < records.size() && !number; ++j)
            if (records[j].selected && strcasecmp(records[i].fileName.c_str(), records[j].fileName.c_str()) == 0)
                number = 8;
        // Tried only when no duplicate was found, so a record with both problems reports the
        // duplicate.
        if (!number && !Path_CanCreate(records[i].fileName.c_str()))
            number = 9;
        if (number) {
            char message[kMsgBufferSize];
            const char* format = text(number);
            // When the text is missing or formatting fails, the box still shows the bare file
            // name.
            if (!format || Str_FormatChecked(message, sizeof message, format, records[i].fileName.c_str()) < 0)
                Str_CopyN(message, records[i].fileName.c_str(), sizeof message);
            Ui_WarningBox(s->w, message, text(7));
            return true;
        }
    }
    return false;
}

// OK: the choices go back into the workspace; the switches through journaled operations.
void writeBack(UiWindow* d, DialogState* s)
{
    Workspace* w = s->w;
    char aperture[kPathLimit + 1] = "";
    Ui_GetDlgItemText(d, kApertureEdit, aperture, sizeof aperture);
    // Any format other than 0 gives an empty name, and that is how Gbr_ExportCommand knows to save
    // no aperture file, even if the hidden edit still holds text.
    s->apertureFile = formatType(w) == 0 ? aperture : "";
    const int stepRepeat = Ui_IsDlgButtonChecked(d, kStepRepeat) ? 1 : 0;
    // The operation runs only when the switch really changed, and only for the formats whose box
    // is visible; a hidden box says nothing about what the user wants.
    if ((formatType(w) == 1 || formatType(w) == 2) && w->settings && stepRepeat != w->settings->useStepRepeat)
        Cmd_RunOp(w, kOpSetStepRepeat, stepRepeat, 0, 0, 0, 0, nullptr);
    DesignData* design = Dsn_Of(w);
    for (const GbrExportRecord& rec : *s->records) {
        if (s->command == kGbrCmdExportComposite) {
            Composite* c = design ? Cmpst_Find(design->composites, rec.number) : nullptr;
            if (!c)
                continue;
            c->flags = rec.selected ? (c->flags | kCmpstSelected) : (c->flags & ~kCmpstSelected);
            // The composite itself carries the file from here on: recordFile and the export
            // operation read plotFile, not the record. This is done for unselected composites too,
            // so their file names are kept.
            Str_CopyN(c->plotFile, rec.fileName.c_str(), sizeof c->plotFile);
            if (rec.selected) {
                Cmd_RunOp(w, kOpCompositeMirror, rec.number, rec.mirrored, 0, 0, 0, nullptr);
                Cmd_RunOp(w, kOpCompositeNegative, rec.number, rec.negative == 1 ? 1 : 0, 0, 0, 0, nullptr);
            }
            continue;
        }
        Layer* layer = w->layers ? Layer_Find(w->layers, rec.number) : nullptr;
        if (!layer)
            continue;
        layer->selected = rec.selected;
        // The layer's file stays the one it was imported from: the export's file is the row's.
        if (rec.selected || rec.edited)
            Layer_SetName(layer, rec.name.c_str());
        // Applied to unselected layers as well, since the columns show and edit the state of every
        // layer. Without the columns the layers are left as they are.
        if (hasImageColumns(s)) {
            Cmd_RunOp(w, kOpLayerMirror, rec.number, rec.mirrored, 0, 0, 0, nullptr);
            Cmd_RunOp(w, kOpLayerPolarity, rec.number, rec.negative, 0, 0, 0, nullptr);
        }
    }
}

// The first press clears the ticks and the second sets them again, because the dialog opens with
// everything ticked. It works on all records, including those scrolled out of view, and the
// button's text changes with the state.
void flipSetAll(UiWindow* d, DialogState* s)
{
    takeRows(d, s);
    s->setAll = !s->setAll;
    for (GbrExportRecord& rec : *s->records)
        if (isSetAllCandidate(s, rec))
            rec.selected = s->setAll ? 0 : 1;
    Ui_SetDlgItemText(d, kSetAll, text(s->setAll ? 5 : 6));
    refreshRows(d, s);
}

// The export path in front of every file name that has no folder of its own, and as the folder of
// the others.
void applyPath(UiWindow* d, DialogState* s)
{
    takeRows(d, s);
    char folder[kPathLimit + 1] = "";
    Ui_GetDlgItemText(d, kPathEdit, folder, sizeof folder);
    // An empty path gives an empty prefix, so "/jobs/top.gbr" becomes plain "top.gbr"; with "/out"
    // it becomes "/out/top.gbr".
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    // The records are not marked as edited, so moving files to another folder does not rename
    // their layers on OK. The refresh below puts the same names into the edits, so the next
    // takeRows sees no difference either.
    for (GbrExportRecord& rec : *s->records) {
        const size_t slash = rec.fileName.find_last_of('/');
        rec.fileName = prefix + rec.fileName.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    refreshRows(d, s);
}

void chooseFile(UiWindow* d, DialogState* s, int row)
{
    GbrExportRecord* rec = recordAt(s, row);
    if (!rec)
        return;
    // Saves the other rows before the refresh at the end rewrites them. The pointer taken above
    // stays valid because the list of records never changes its size while the dialog is open.
    takeRows(d, s);
    UiFileRequest request;
    request.mode = kUiFileSave;
    request.extensions = "gbr";
    char chosen[kPathLimit + 1] = "";
    if (!Ui_ChooseFile(d, request, chosen, sizeof chosen))
        return;
    rec->fileName = chosen;
    rec->edited = true;
    // Choosing a file implies that the record is to be exported, so it is ticked even if it was
    // not before.
    rec->selected = 1;
    nameFromFile(rec);
    refreshRows(d, s);
}

// The export path from a file chosen in the folder: the folder with a trailing slash.
void choosePath(UiWindow* d)
{
    UiFileRequest request;
    request.mode = kUiFileSaveNoAsk;
    char chosen[kPathLimit + 1] = "";
    if (!Ui_ChooseFile(d, request, chosen, sizeof chosen))
        return;
    char* slash = std::strrchr(chosen, '/');
    // Cuts behind the last slash: "/jobs/out/x.gbr" leaves "/jobs/out/". This only fills the edit;
    // the file names change when Apply is pressed.
    if (slash)
        slash[1] = '\0';
    Ui_SetDlgItemText(d, kPathEdit, slash ? chosen : "");
}

void initDialog(UiWindow* d, DialogState* s)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(s));
    Ui_CenterWindow(d);
    // Raises the integer digits to at least 2. This goes straight into the settings as the dialog
    // opens, so it stays in effect even when the user cancels.
    if (s->w->settings && s->w->settings->machineIntDigits[kMachinePhotoplotter] < 2)
        s->w->settings->machineIntDigits[kMachinePhotoplotter] = 2;
    const char* caption = text(s->command == kGbrCmdExportComposite ? 2 : 1);
    if (caption)
        Ui_SetWindowText(d, caption);
    Ui_ShowDlgItem(d, kTypeLabel, s->command != kGbrCmdExportComposite);
    s->setAll = false;
    for (GbrExportRecord& rec : *s->records)
        if (isSetAllCandidate(s, rec))
            rec.selected = 1;
    Ui_SetDlgItemText(d, kSetAll, text(6));
    Ui_CheckDlgButton(d, kStepRepeat, s->w->settings && s->w->settings->useStepRepeat);
    // The range is the number of records, more than the first row can reach; the scroll handler
    // limits the position it reads.
    Ui_SendDlgItem(d, kScroll, kSbmSetRange, 0, static_cast<UiLParam>(s->records->size()));
    refreshRows(d, s);
    Ui_SetFocus(Ui_GetDlgItem(d, kOk));
}

void onCommand(UiWindow* d, DialogState* s, int id, uint32_t code)
{
    // Sent when a file edit loses the focus. Only this row's name field is rewritten, because only
    // its name can have changed, and the other controls are left alone.
    if (id >= kFileEdit && id < kFileEdit + kRows && code == kEnKillFocus) {
        takeRows(d, s);
        if (GbrExportRecord* rec = recordAt(s, id - kFileEdit)) {
            nameFromFile(rec);
            Ui_SetDlgItemText(d, kNameField + id - kFileEdit, rec->name.c_str());
        }
    } else if (id >= kNumberButton && id < kNumberButton + kRows) {
        chooseFile(d, s, id - kNumberButton);
    } else if (id == kSetAll) {
        flipSetAll(d, s);
    } else if (id == kPathButton) {
        choosePath(d);
    } else if (id == kApply) {
        applyPath(d, s);
    } else if (id == kFormatButton) {
        // The format dialog may switch the format, and with it which columns and controls are
        // visible, so the input is saved before and everything is redrawn after.
        takeRows(d, s);
        Gbr_FormatDialog(s->w, d);
        refreshRows(d, s);
        Ui_CheckDlgButton(d, kStepRepeat, s->w->settings && s->w->settings->useStepRepeat);
    } else if (id == kOk) {
        // The order matters: the edits go into the records first, then names are derived from the
        // files, then the files are checked, and only then is the workspace changed. A refusal
        // returns with the dialog open and the records as typed.
        takeRows(d, s);
        for (GbrExportRecord& rec : *s->records)
            if (rec.edited)
                nameFromFile(&rec);
        if (fileNamesRefused(s))
            return;
        writeBack(d, s);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
}

UiResult exportDialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(d, reinterpret_cast<DialogState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* s = reinterpret_cast<DialogState*>(Ui_GetUserData(d));
    // Messages that arrive before the initialisation has stored the state are left unhandled.
    if (!s)
        return 0;
    if (message == kWmVScroll) {
        // Must come before scroll changes, since the controls still belong to the records at the
        // old position; saved later, they would overwrite other records.
        takeRows(d, s);
        const int most = static_cast<int>(s->records->size()) - kRows;
        s->scroll = static_cast<int>(Ui_SendDlgItem(d, kScroll, kSbmGetPos, 0, 0));
        // Keeps the last page full: with 20 records the highest position is 20 - 16 = 4, so a bar
        // position of 7 becomes 4. With 16 records or fewer the list stays at 0.
        s->scroll = s->scroll > most ? (most > 0 ? most : 0) : (s->scroll < 0 ? 0 : s->scroll);
        refreshRows(d, s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    onCommand(d, s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

// The file of a selected record: the composite's plot file as the dialog wrote it back, or the
// layer's row's.
const char* recordFile(Workspace* w, int32_t command, const GbrExportRecord& rec)
{
    if (command != kGbrCmdExportComposite)
        return rec.fileName.c_str();
    const Composite* c = Dsn_Of(w) ? Cmpst_Find(Dsn_Of(w)->composites, rec.number) : nullptr;
    return c ? c->plotFile : "";
}

// The files besides its plot file that a composite's export writes: in the formats of one file a
// layer, the further layers' files and the log beside the first.
std::vector<std::string> furtherFiles(Workspace* w, int32_t number, const char* plotFile)
{
    std::vector<std::string> files;
    const Composite* c = Dsn_Of(w) ? Cmpst_Find(Dsn_Of(w)->composites, number) : nullptr;
    if (!c || (formatType(w) != kPlotRs274D && formatType(w) != kPlotFire9xxx))
        return files;
    // The first entry that has a layer is written to the plot file itself, so it is passed over
    // here. With entries A, none, B, C the list holds the files of B and C and then the log.
    const CompositeEntry* e = c->first;
    while (e && !e->layer)
        e = e->next;
    for (e = e ? e->next : nullptr; e; e = e->next)
        if (e->layer)
            files.push_back(Gbr_CompositeLayerFileName(plotFile, e->layer));
    files.push_back(Gbr_CompositeLogFileName(plotFile));
    return files;
}

// A further file of a composite that is an input file of the design asks as its plot file would.
int checkFurtherFiles(Workspace* w, int32_t number, const char* plotFile)
{
    for (const std::string& file : furtherFiles(w, number, plotFile))
        if (Gbr_IsInputFile(w, file.c_str())) {
            bool overwriteAll = true; // the plot file's check asked about files that are no inputs
            const int answer = Gbr_CheckExportFile(w, file.c_str(), &overwriteAll);
            if (answer != kGbrCheckWrite)
                return answer;
        }
    return kGbrCheckWrite;
}

// Before anything is written: the aperture file (given the GAP extension when it has none) and the
// file of every selected record may be replaced and created; an input file of the design asks
// first, a record whose input file the user keeps is not exported; an existing one asks how to
// treat existing files, "Overwrite all" holding for the rest of the command. false stops the
// command.
bool checkFiles(Workspace* w, int32_t command, std::vector<GbrExportRecord>& records, std::string* apertureFile)
{
    // Shared by the aperture file and all records, so "Overwrite all" answered for the first file
    // spares the question for the later ones.
    bool overwriteAll = false;
    if (!apertureFile->empty()) {
        char path[kPathMax];
        Str_CopyN(path, apertureFile->c_str(), sizeof path);
        if (!Path_HasExtension(path))
            Path_AddExtension(path, "gap", sizeof path);
        *apertureFile = path;
        const int answer = Gbr_CheckExportFile(w, path, &overwriteAll);
        if (answer == kGbrCheckStop)
            return false;
        // Keeping the existing file drops only the aperture file; the empty name makes the command
        // skip it while the records go on.
        if (answer == kGbrCheckSkip)
            apertureFile->clear();
    }
    const bool composites = command == kGbrCmdExportComposite;
    for (GbrExportRecord& rec : records) {
        if (!rec.selected)
            continue;
        const char* file = recordFile(w, command, rec);
        // A selected record without a file stops the whole command, with a box giving its number
        // counted from 1.
        if (!file[0]) {
            char text[kMsgBufferSize] = "";
            const char* format = Msg_GetText(kExportModule, composites ? 18 : 19);
            if (format)
                Str_FormatChecked(text, sizeof text, format, Msg_GetText(kExportModule, 1), static_cast<int>(rec.number + 1));
            Ui_MessageBoxFlags(w, text, Msg_GetText(kExportModule, 14), kMbOk | kMbIconExclamation);
            return false;
        }
        int answer = Gbr_CheckExportFile(w, file, &overwriteAll);
        if (answer == kGbrCheckWrite && composites)
            answer = checkFurtherFiles(w, rec.number, file);
        if (answer == kGbrCheckStop)
            return false;
        if (answer == kGbrCheckSkip)
            rec.selected = 0;
    }
    return true;
}

// Both registered commands come here; the id in the route tells whether layers or composites are
// exported.
int32_t exportCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route) { return Gbr_ExportCommand(w, route.id); }

// OK with nothing ticked says so in a box; an export that ran says on the status line what it
// wrote and where: after 22 files a user was left to guess whether any had been written.
void tellWritten(Workspace* w, int ticked, int written, const std::string& lastFile)
{
    if (ticked == 0) {
        Ui_MessageBoxFlags(w, Msg_GetText(kExportModule, 46), Msg_GetText(kExportModule, 14), kMbOk | kMbIconExclamation);
        return;
    }
    char said[kMsgBufferSize] = "";
    Str_FormatChecked(said, sizeof said, Msg_GetText(kExportModule, 47), written, ticked,
                      Gbr_FolderShown(lastFile).c_str());
    Gbr_Services().showStatusText(w, said); // told, without a box to close after every export
}

} // namespace

// Builds the rows from the model, one for each layer or for each composite that has at least one
// layer. The records, names and fallbacks are filled in step, so entry k of each describes the
// same row, and the proposed files are assigned back by that index.
std::vector<GbrExportRecord> Gbr_ExportRecords(Workspace* w, int32_t command)
{
    std::vector<GbrExportRecord> records;
    if (!w)
        return records;
    // The rows are named after the layers' files and the composites' plot files (or names), in
    // the export folder: never the input files themselves.
    std::vector<std::string> names, fallbacks;
    if (command == kGbrCmdExportComposite) {
        DesignData* d = Dsn_Of(w);
        for (Composite* c = d && d->composites ? d->composites->first : nullptr; c; c = c->next) {
            // Clears the selection of every composite, also of those left out below. It is set
            // again by writeBack, so a cancelled dialog leaves them all unselected.
            c->flags &= ~kCmpstSelected;
            bool hasLayer = false;
            for (const CompositeEntry* e = c->first; e && !hasLayer; e = e->next)
                hasLayer = e->layer != nullptr;
            if (!hasLayer)
                continue;
            GbrExportRecord rec;
            rec.number = c->number;
            rec.name = c->name;
            rec.mirrored = (c->flags & kCmpstMirrored) ? 1 : 0;
            rec.negative = (c->flags & kCmpstInverted) ? 1 : 0;
            records.push_back(rec);
            names.push_back(c->plotFile);
            fallbacks.push_back(c->name);
        }
    } else {
        for (Layer* layer = w->layers ? w->layers->head : nullptr; layer; layer = layer->next) {
            GbrExportRecord rec;
            rec.number = layer->number;
            rec.name = layer->name;
            const char* label = Layer_TypeLabel(layer);
            rec.typeLabel = label ? label : "";
            rec.type = layer->type;
            rec.mirrored = Layer_GetMirrored(layer) ? 1 : 0;
            rec.negative = Layer_GetNegative(layer) ? 1 : 0;
            records.push_back(rec);
            names.push_back(layer->fileName);
            // Numbered from 1 like the rows: layer number 0 falls back to "Layer_1".
            fallbacks.push_back("Layer_" + std::to_string(layer->number + 1));
        }
    }
    const std::vector<std::string> files = Gbr_ProposeExportFiles(w, names, fallbacks);
    for (size_t k = 0; k < records.size(); ++k)
        records[k].fileName = files[k];
    return records;
}

// Returns 1 for OK and 0 otherwise. After a cancel the records may hold part of the user's input,
// but apertureFile is left as it was. The edited marks are cleared before and after, so they only
// ever describe one run of the dialog.
int Gbr_ExportDialog(Workspace* w, int32_t command, std::vector<GbrExportRecord>* records, std::string* apertureFile)
{
    if (!w || !records)
        return 0;
    for (GbrExportRecord& rec : *records)
        rec.edited = false;
    // Lives on the stack: the call below returns only after the dialog has ended, so the pointer
    // handed to it stays valid throughout.
    DialogState state;
    state.w = w;
    state.command = command;
    state.records = records;
    const UiResult r = Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, exportDialogProc,
                                         reinterpret_cast<UiLParam>(&state));
    for (GbrExportRecord& rec : *records)
        rec.edited = false;
    if (r == 1 && apertureFile)
        *apertureFile = state.apertureFile;
    return r == 1 ? 1 : 0;
}

const UiDlgTemplate* Gbr_ExportDialogTemplate() { return &kTemplate; }

// Runs one export from start to end: the D-code question, the records, the dialog, the file
// checks, then one operation for each selected record, the aperture file, the log and the closing
// note. Everything that can be refused comes before the first write, so leaving early writes no
// export file. It returns 1 on every path, cancelled or not.
int32_t Gbr_ExportCommand(Workspace* w, int32_t command)
{
    if (!w)
        return 1;
    if (Gbr_CheckUndefinedDcodes(w, Msg_GetText(kExportModule, 14)))
        return 1;
    std::vector<GbrExportRecord> records = Gbr_ExportRecords(w, command);
    std::string apertureFile;
    if (!Gbr_ExportDialog(w, command, &records, &apertureFile))
        return 1;
    if (!checkFiles(w, command, records, &apertureFile))
        return 1;
    // Only the first record still selected is noted, and only once the checks have passed, so a
    // cancelled export does not reach this.
    for (const GbrExportRecord& rec : records)
        if (rec.selected) {
            Gbr_NoteExportFolder(w, recordFile(w, command, rec));
            break;
        }
    // Gbr_WriteCommandLog writes nothing when no flag is set, so the log of an earlier export
    // would otherwise remain and seem to belong to this one. The flags are cleared for the same
    // reason: those found at the end come from the operations below.
    Path_Delete(Gbr_CommandLogPath().c_str());
    Gbr_ClearReportFlags(w);
    const int32_t op = w->editorMode == kPanelEditor ? kOpExportPanel : kOpExportDesign;
    DesignData* d = Dsn_Of(w);
    int ticked = 0, written = 0;
    std::string lastFile;
    for (const GbrExportRecord& rec : records) {
        if (!rec.selected)
            continue;
        ++ticked;
        lastFile = recordFile(w, command, rec);
        if (command == kGbrCmdExportComposite) {
            const Composite* c = d ? Cmpst_Find(d->composites, rec.number) : nullptr;
            const CompositeEntry* e = c ? c->first : nullptr;
            // The operation wants a layer number even for a composite, so the first entry that has
            // a layer supplies it. A composite without any is counted as ticked but not as
            // written.
            while (e && !e->layer)
                e = e->next;
            if (e)
                written += Cmd_RunOp(w, op, e->layer->number, rec.number, 0, 0, 0, c->plotFile) != 0 ? 1 : 0;
        } else {
            const Layer* layer = w->layers ? Layer_Find(w->layers, rec.number) : nullptr;
            // The -1 stands where a composite export passes its composite number. A nonzero result
            // counts as one file written, whatever its value.
            if (layer)
                written += Cmd_RunOp(w, op, layer->number, -1, 0, 0, 0, rec.fileName.c_str()) != 0 ? 1 : 0;
        }
    }
    if (!apertureFile.empty())
        Cmd_RunOp(w, kOpSaveGap, 0, 0, 0, 0, 0, apertureFile.c_str());
    // Has to follow all operations, since they raise the flags it reports and it clears them.
    Gbr_WriteCommandLog(w);
    tellWritten(w, ticked, written, lastFile);
    return 1;
}

void Gbr_RegisterExportCommands()
{
    Cmd_RegisterImmediate(kGbrCmdExport, exportCommand);
    Cmd_RegisterImmediate(kGbrCmdExportComposite, exportCommand);
}
