// The "Part To Part Spacing" dialog: edits a private copy of the design's part-to-part checks and
// hands the changes back through the macro operations, so that a recorded macro replays them.
#include "reports/p2p_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel_services.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "reports/p2p_check.h"
#include "reports/p2p_rules.h"

namespace {

// Runs the modal rule editor. P2p_Dialog copies the design's list into a DlgState on its stack and
// passes that to dialogProc, which keeps it as the window's user data. Button handlers and
// editSelected change the copy, and refill then redraws the list and the controls from it. Run and
// Close send the differences to the design through P2p_ApplyChecks, while Cancel drops the copy.
// The spacing check starts only after the box has closed with kIdOk, so it sees the rules just
// applied.
constexpr int kAnyAngle = 1; // offsets from a part's combo box id
constexpr int kSpecificAngle = 2;
// Box k has the id base + 3 + k and stands for bit k of the angle mask, 90 x k degrees. The id of
// the second part's combo box must leave room for these offsets.
constexpr int kFirstAngle = 3; // 0, 90, 180, 270 follow
constexpr int kAngleBoxes = 4;
constexpr int kKindCount = 4;
constexpr int kPartNameRead = 15;
constexpr int kFileTypePartToPart = 1044;

// Where the dialog keeps its copy; made when it opens, freed when it ends.
struct DlgState {
    Workspace* w = nullptr;
    // Both finish and P2p_Dialog pass its address to P2p_FreeList, so it has to be null after the
    // first free. dialogProc takes a null copy as a sign that the dialog is over.
    P2pList* copy = nullptr;
    bool warning = false; // the clearance warning is up
};

// Ids tie the controls to the code, not their order here: kind radio k must be kP2pDlgKind + k,
// and the ids from kP2pDlgKind to kP2pDlgUnit are enabled and disabled as one range.
const UiDlgItem kItems[] = {
    {kP2pDlgChecks, UiCtlKind::List, "", 8, 8, 440, 120, kUiDlgTabStop | kUiDlgBorder},
    {kP2pDlgAdd, UiCtlKind::Button, "Add", 456, 8, 72, 24, kUiDlgTabStop},
    {kP2pDlgDelete, UiCtlKind::Button, "Delete", 456, 36, 72, 24, kUiDlgTabStop},
    {kP2pDlgLoad, UiCtlKind::Button, "Load", 456, 72, 72, 24, kUiDlgTabStop},
    {kP2pDlgSave, UiCtlKind::Button, "Save", 456, 100, 72, 24, kUiDlgTabStop},
    {kP2pDlgPart1, UiCtlKind::ComboList, "", 8, 140, 200, 160, kUiDlgTabStop},
    {kP2pDlgPart1 + kAnyAngle, UiCtlKind::Radio, "Any Angle", 8, 168, 100, 20, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgPart1 + kSpecificAngle, UiCtlKind::Radio, "Specific Angle", 108, 168, 110, 20},
    {kP2pDlgPart1 + kFirstAngle, UiCtlKind::Check, "0", 8, 192, 48, 20, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgPart1 + kFirstAngle + 1, UiCtlKind::Check, "90", 58, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgPart1 + kFirstAngle + 2, UiCtlKind::Check, "180", 108, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgPart1 + kFirstAngle + 3, UiCtlKind::Check, "270", 158, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgPart2, UiCtlKind::ComboList, "", 240, 140, 200, 160, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgPart2 + kAnyAngle, UiCtlKind::Radio, "Any Angle", 240, 168, 100, 20, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgPart2 + kSpecificAngle, UiCtlKind::Radio, "Specific Angle", 340, 168, 110, 20},
    {kP2pDlgPart2 + kFirstAngle, UiCtlKind::Check, "0", 240, 192, 48, 20, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgPart2 + kFirstAngle + 1, UiCtlKind::Check, "90", 290, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgPart2 + kFirstAngle + 2, UiCtlKind::Check, "180", 340, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgPart2 + kFirstAngle + 3, UiCtlKind::Check, "270", 390, 192, 48, 20, kUiDlgTabStop},
    {kP2pDlgKind, UiCtlKind::Radio, "Outline to Outline (O2O)", 8, 224, 200, 20, kUiDlgGroup | kUiDlgTabStop},
    {kP2pDlgKind + 1, UiCtlKind::Radio, "Pad to Pad (P2P)", 8, 246, 200, 20},
    {kP2pDlgKind + 2, UiCtlKind::Radio, "Outline to Pad (O2P)", 240, 224, 200, 20},
    {kP2pDlgKind + 3, UiCtlKind::Radio, "Pad to Outline (P2O)", 240, 246, 200, 20},
    {kP2pDlgClearance, UiCtlKind::Edit, "", 8, 276, 100, 22, kUiDlgGroup | kUiDlgTabStop | kUiDlgBorder, 20},
    {kP2pDlgUnit, UiCtlKind::Text, "Mils", 114, 279, 60, 20},
    {kP2pDlgRun, UiCtlKind::Button, "Run", 280, 310, 72, 26, kUiDlgTabStop},
    {kP2pDlgClose, UiCtlKind::Button, "Close", 360, 310, 72, 26, kUiDlgTabStop},
    {kP2pDlgCancel, UiCtlKind::Button, "Cancel", 440, 310, 72, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"DRC_FP_DLG", "Part To Part Spacing", 536, 344, kP2pDlgClose, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

DlgState* stateOf(UiWindow* d) { return reinterpret_cast<DlgState*>(Ui_GetUserData(d)); }

int selected(UiWindow* d) { return static_cast<int>(Ui_SendDlgItem(d, kP2pDlgChecks, kLbGetCurSel, 0, 0)); }

// Null for a negative index, which is how a list without a selection arrives here, and for an
// index past the end.
DrcP2PCheck* checkAt(const P2pList* list, int index)
{
    DrcP2PCheck* c = list ? list->first : nullptr;
    for (int i = 0; c && i < index; ++i)
        c = c->next;
    return index >= 0 ? c : nullptr;
}

std::string listLine(Workspace* w, const DrcP2PCheck* c)
{
    char line[256];
    // The temporary strings behind c_str() live until the call ends, so they may be passed
    // directly. A line over 255 characters is cut.
    std::snprintf(line, sizeof line, "%d:  %s ( %s ) <-> %s ( %s )  %s - %s", c->id, P2p_PartName(c->part1),
                  P2p_AngleText(c->angles1).c_str(), P2p_PartName(c->part2), P2p_AngleText(c->angles2).c_str(),
                  P2p_KindText(c), Units_FormatCurrent(w, c->clearance).text);
    return line;
}

// Entry 0 means every part; library parts count from 1 in library order, so the third part is
// entry 3. This must agree with the order in which fillParts adds them. A part not in the library
// shows as entry 0.
int partEntry(const PartLib* parts, const PartDef* part)
{
    int index = 1;
    for (const PartDef* p = parts ? parts->first : nullptr; p && part; p = p->next, ++index)
        if (p == part)
            return index;
    return 0;
}

void showAngles(UiWindow* d, int base, int32_t bits, bool enabled)
{
    // Zero is the mask for any angle: the four boxes are then cleared and disabled. Mask 10 checks
    // 90 and 270.
    const bool any = bits == 0;
    Ui_CheckDlgButton(d, base + kAnyAngle, any ? 1 : 0);
    Ui_CheckDlgButton(d, base + kSpecificAngle, any ? 0 : 1);
    for (int k = 0; k < kAngleBoxes; ++k) {
        Ui_CheckDlgButton(d, base + kFirstAngle + k, (bits >> k) & 1);
        Ui_EnableDlgItem(d, base + kFirstAngle + k, enabled && !any);
    }
}

// The selected check in the controls; with none, the defaults, disabled.
void showSelected(UiWindow* d, DlgState& s)
{
    const DrcP2PCheck* c = checkAt(s.copy, selected(d));
    // A default check fills the controls when nothing is selected, so no values of an earlier
    // selection stay visible.
    const DrcP2PCheck none{};
    const DrcP2PCheck& shown = c ? *c : none;
    const bool on = c != nullptr;
    // Enables a part's whole id range, angle boxes included. It has to come before showAngles,
    // which disables those boxes again for a check that takes any angle.
    for (int base : {kP2pDlgPart1, kP2pDlgPart2})
        for (int id = base; id <= base + kFirstAngle + kAngleBoxes - 1; ++id)
            Ui_EnableDlgItem(d, id, on);
    for (int id = kP2pDlgKind; id <= kP2pDlgUnit; ++id)
        Ui_EnableDlgItem(d, id, on);
    const PartLib* parts = P2p_DesignParts(s.w);
    Ui_SendDlgItem(d, kP2pDlgPart1, kCbSetCurSel, static_cast<UiWParam>(partEntry(parts, shown.part1)), 0);
    Ui_SendDlgItem(d, kP2pDlgPart2, kCbSetCurSel, static_cast<UiWParam>(partEntry(parts, shown.part2)), 0);
    showAngles(d, kP2pDlgPart1, shown.angles1, on);
    showAngles(d, kP2pDlgPart2, shown.angles2, on);
    for (int k = 0; k < kKindCount; ++k)
        Ui_CheckDlgButton(d, kP2pDlgKind + k, shown.kind == k ? 1 : 0);
    Ui_SetDlgItemText(d, kP2pDlgClearance, Units_FormatCurrent(s.w, shown.clearance).text);
}

// The list lines anew, the entry at `keep` selected (the last one when the list got shorter).
void refill(UiWindow* d, DlgState& s, int keep)
{
    Ui_SendDlgItem(d, kP2pDlgChecks, kLbResetContent, 0, 0);
    for (const DrcP2PCheck* c = s.copy ? s.copy->first : nullptr; c; c = c->next) {
        const std::string line = listLine(s.w, c);
        Ui_SendDlgItem(d, kP2pDlgChecks, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
    }
    const int count = s.copy ? s.copy->count : 0;
    // Deleting the last of three checks asks for index 2 of a list of two, so index 1 is selected.
    // An empty list gives -1, no selection.
    if (keep >= count)
        keep = count - 1;
    Ui_SendDlgItem(d, kP2pDlgChecks, kLbSetCurSel, static_cast<UiWParam>(keep), 0);
    // Called directly, since a selection set by the program is not left to the list's change
    // message.
    showSelected(d, s);
}

void fillParts(UiWindow* d, Workspace* w)
{
    for (int box : {kP2pDlgPart1, kP2pDlgPart2}) {
        // This text becomes entry 0, the choice of every part, and so must be added before the
        // library's names.
        Ui_SendDlgItem(d, box, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kP2pDlgMsg, 3)));
        const PartLib* parts = P2p_DesignParts(w);
        for (const PartDef* p = parts ? parts->first : nullptr; p; p = p->next)
            Ui_SendDlgItem(d, box, kCbAddString, 0, reinterpret_cast<UiLParam>(p->name));
    }
}

void init(UiWindow* d, DlgState& s)
{
    Ui_CenterWindow(d);
    // The part boxes must be filled before refill, which selects entries in them.
    fillParts(d, s.w);
    Ui_SetDlgItemText(d, kP2pDlgUnit, Units_NameCurrent(s.w));
    refill(d, s, 0);
}

// A part box's new choice: entry 0 is every part, another its part by name.
void choosePart(UiWindow* d, DlgState& s, DrcP2PCheck* c, int box)
{
    const int entry = static_cast<int>(Ui_SendDlgItem(d, box, kCbGetCurSel, 0, 0));
    PartDef* part = nullptr;
    // Entry 0, or a negative answer for no selection, leaves the part null, which a rule reads as
    // every part.
    if (entry > 0) {
        char name[kPartNameRead + 1] = "";
        const UiResult length = Ui_SendDlgItem(d, box, kCbGetLbTextLen, static_cast<UiWParam>(entry), 0);
        // The text message takes no buffer size, so the length is asked first; only a name of up
        // to 15 characters goes into the 16 bytes.
        if (length >= 0 && length <= kPartNameRead)
            Ui_SendDlgItem(d, box, kCbGetLbText, static_cast<UiWParam>(entry), reinterpret_cast<UiLParam>(name));
        part = P2p_PartByName(P2p_DesignParts(s.w), name);
    }
    (box == kP2pDlgPart1 ? c->part1 : c->part2) = part;
}

// The clearance box lost the focus: a valid length above 0 becomes the clearance; a value out of
// range or not above 0 is refused with a warning and the box keeps the focus.
bool readClearance(UiWindow* d, DlgState& s, DrcP2PCheck* c)
{
    // The warning box takes the focus and can make the edit box report a lost focus again; the
    // flag keeps a second warning from opening over the first.
    if (s.warning)
        return false;
    int32_t value = 0;
    const int read = Ui_GetDlgCoord(d, kP2pDlgClearance, Units_CurrentUnit(s.w), &value);
    if (read == kUiFieldNoNumber)
        return false; // the reader marked it
    // 0 and -5 are refused just like a value out of range.
    if (read != kUiFieldOk || value <= 0) {
        s.warning = true;
        Ui_WarningBox(s.w, Msg_GetText(kP2pDlgMsg, 2), Msg_GetText(kP2pDlgMsg, 1));
        s.warning = false;
        Ui_SendDlgItem(d, kP2pDlgClearance, kEmSetSel, 0, static_cast<UiLParam>(-1));
        Ui_SetFocus(Ui_GetDlgItem(d, kP2pDlgClearance));
        // The check keeps its old clearance. As nothing counts as changed, no refill follows and
        // the typed text stays for correction.
        return false;
    }
    c->clearance = value;
    return true;
}

UiFileRequest fileRequest(int mode)
{
    UiFileRequest r;
    r.description = Msg_GetText(kP2pDlgMsg, 4);
    r.extensions = "p2p";
    r.mode = mode;
    return r;
}

// The part-to-part file type's dialog over the box, with the extension and folder the user set
// for it; without the file types the plain chooser. False when cancelled.
bool chooseFile(UiWindow* d, DlgState& s, int mode, char* path, int size)
{
    const std::string chosen = ErrPanel_Services().fileDialog(s.w, d, kFileTypePartToPart, mode);
    // Asks whether the service exists instead of testing for an empty path: an empty path from an
    // existing service is a cancel and must not open the second chooser.
    if (ErrPanel_Services().fileDialog.provided()) {
        Str_CopyN(path, chosen.c_str(), size);
        return path[0] != '\0';
    }
    return Ui_ChooseFile(d, fileRequest(mode), path, size) && path[0];
}

void loadFile(UiWindow* d, DlgState& s)
{
    char path[1024] = "";
    if (!chooseFile(d, s, kUiFileOpen, path, sizeof path))
        return;
    // Loads into the dialog's copy, so the design stays as it was until Run or Close, and Cancel
    // drops the loaded checks.
    P2p_LoadFile(s.w, path, P2p_DesignParts(s.w), s.copy, false);
    refill(d, s, 0);
}

void saveFile(UiWindow* d, DlgState& s)
{
    char path[1024] = "";
    if (!chooseFile(d, s, kUiFileSave, path, sizeof path))
        return;
    // Writes the copy, including edits not yet applied to the design.
    P2p_SaveFile(s.w, path, s.copy);
}

// A change of the selected check's controls; false when nothing changed.
bool editSelected(UiWindow* d, DlgState& s, int id, uint32_t code)
{
    // Without a selected check there is nothing to edit, so messages from the controls are
    // ignored.
    DrcP2PCheck* c = checkAt(s.copy, selected(d));
    if (!c)
        return false;
    if ((id == kP2pDlgPart1 || id == kP2pDlgPart2) && code == kCbnSelChange) {
        choosePart(d, s, c, id);
        return true;
    }
    for (int base : {kP2pDlgPart1, kP2pDlgPart2}) {
        // A reference to the mask of the part whose controls are tried, so the branches below
        // serve both parts.
        int32_t& bits = base == kP2pDlgPart1 ? c->angles1 : c->angles2;
        if (id == base + kAnyAngle) {
            bits = 0;
            return true;
        }
        if (id == base + kSpecificAngle) {
            // A mask of 0 would still mean any angle, so the change to specific angles starts with
            // all four set. A mask that already has angles is kept.
            if (bits == 0)
                bits = 0xF;
            return true;
        }
        if (id >= base + kFirstAngle && id < base + kFirstAngle + kAngleBoxes) {
            const int32_t bit = 1 << (id - base - kFirstAngle);
            // The third box is bit 4: clearing it turns mask 5 into 1. Clearing the last one left
            // gives 0, and the refill then shows Any Angle.
            bits = Ui_IsDlgButtonChecked(d, id) ? bits | bit : bits & ~bit;
            return true;
        }
    }
    if (id >= kP2pDlgKind && id < kP2pDlgKind + kKindCount) {
        c->kind = id - kP2pDlgKind;
        return true;
    }
    // Read when the box loses the focus and not at each keystroke, so half-typed numbers are
    // neither refused nor stored.
    if (id == kP2pDlgClearance && code == kEnKillFocus)
        return readClearance(d, s, c);
    return false;
}

void finish(UiWindow* d, DlgState& s, bool apply, UiResult result)
{
    // The changes must be applied before the copy is freed. The copy goes before the box ends, so
    // commands arriving during the closing find none and are ignored.
    if (apply)
        P2p_ApplyChecks(s.w, s.copy);
    P2p_FreeList(&s.copy);
    Ui_EndDialog(d, result);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored before init, because filling the controls can send commands back to this
        // procedure, which look the state up.
        Ui_SetUserData(d, lParam);
        init(d, *reinterpret_cast<DlgState*>(lParam));
        return 1;
    }
    DlgState* s = stateOf(d);
    // Covers messages before the state is set as well as those after finish has freed the copy.
    if (message != kWmCommand || !s || !s->copy)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    // Read before the handlers run, because refill empties the list and with it the selection.
    const int at = selected(d);
    switch (id) {
    case kP2pDlgChecks:
        if (code == kLbnSelChange)
            showSelected(d, *s);
        return 1;
    case kP2pDlgAdd:
        // The index is taken from the count after the addition, so the last entry is selected.
        if (P2p_New(s->copy))
            refill(d, *s, s->copy->count - 1);
        return 1;
    case kP2pDlgDelete:
        if (DrcP2PCheck* c = checkAt(s->copy, at)) {
            P2p_Delete(s->copy, &c);
            // The same index now holds the check that followed: deleting entry 1 of four selects
            // the former entry 2.
            refill(d, *s, at);
        }
        return 1;
    case kP2pDlgLoad:
        loadFile(d, *s);
        return 1;
    case kP2pDlgSave:
        saveFile(d, *s);
        return 1;
    case kP2pDlgRun:
        // Run and Close both apply the changes; only the answer kIdOk makes P2p_Dialog start the
        // check.
        finish(d, *s, true, kIdOk);
        return 1;
    case kP2pDlgClose:
        finish(d, *s, true, 0);
        return 1;
    case kP2pDlgCancel:
    // The general cancel id takes the same way as the Cancel button, so both free the copy without
    // applying it.
    case kIdCancel:
        finish(d, *s, false, kIdCancel);
        return 1;
    default:
        // Other controls land here. The list is rebuilt only after a change, with the same check
        // selected, so that its line shows the new values.
        if (editSelected(d, *s, id, code))
            refill(d, *s, at);
        return 1;
    }
}

// One operation per field that differs, in the order kind, parts, angles, clearance.
void applyFields(Workspace* w, const DrcP2PCheck& to, const DrcP2PCheck* from)
{
    const int32_t id = to.id;
    // A null from stands for a check just added: all six fields are sent. Otherwise only differing
    // fields are, so an unchanged check runs no operation.
    if (!from || from->kind != to.kind)
        Cmd_RunOp(w, kP2pOpType, id, to.kind, 0, 0, 0, nullptr);
    // Parts go by name, since an operation carries numbers and a text but no pointer to a
    // definition.
    if (!from || from->part1 != to.part1)
        Cmd_RunOp(w, kP2pOpPart1, id, 0, 0, 0, 0, P2p_PartName(to.part1));
    if (!from || from->part2 != to.part2)
        Cmd_RunOp(w, kP2pOpPart2, id, 0, 0, 0, 0, P2p_PartName(to.part2));
    if (!from || from->angles1 != to.angles1)
        Cmd_RunOp(w, kP2pOpAngles1, id, to.angles1, 0, 0, 0, nullptr);
    if (!from || from->angles2 != to.angles2)
        Cmd_RunOp(w, kP2pOpAngles2, id, to.angles2, 0, 0, 0, nullptr);
    if (!from || from->clearance != to.clearance)
        Cmd_RunOp(w, kP2pOpClearance, id, to.clearance, 0, 0, 0, nullptr);
}

void dialogCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (event != kCmdEventStart)
        return;
    // Set before the dialog opens, as P2p_Dialog returns only after the box has closed and its
    // operations have run.
    w->command->done = 1;
    P2p_Dialog(w);
}

} // namespace

void P2p_ApplyChecks(Workspace* w, const P2pList* copy)
{
    const P2pList* design = P2p_DesignList(w);
    if (!design || !copy)
        return;
    // The ids are collected first, because the delete operation changes the list being walked.
    std::vector<int32_t> gone;
    for (const DrcP2PCheck* c = design->first; c; c = c->next)
        if (!P2p_Find(copy, c->id))
            gone.push_back(c->id);
    for (int32_t id : gone)
        Cmd_RunOp(w, kP2pOpDelete, id, 0, 0, 0, 0, nullptr);
    for (const DrcP2PCheck* c = copy->first; c; c = c->next) {
        // Looked up in the design's list anew each time, since the operations before it may have
        // changed that list. With checks 1, 2, 3 in the design and 1, 3, 4 in the copy, 2 is
        // deleted, 1 and 3 are compared and 4 is added.
        const DrcP2PCheck* old = P2p_Find(P2p_DesignList(w), c->id);
        if (!old)
            Cmd_RunOp(w, kP2pOpAdd, c->id, 0, 0, 0, 0, nullptr);
        // For an added check old is still null here, which makes applyFields send every field.
        applyFields(w, *c, old);
    }
}

UiResult P2p_Dialog(Workspace* w)
{
    if (!w)
        return -1;
    DlgState s;
    s.w = w;
    // Without a copy the dialog does not open, since dialogProc would ignore its commands, Close
    // and Cancel included.
    s.copy = P2p_CopyList(P2p_DesignList(w));
    if (!s.copy)
        return -1;
    // The state may live on this stack because the call returns only after the dialog has ended.
    const UiResult answer = Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, dialogProc,
                                              reinterpret_cast<UiLParam>(&s));
    P2p_FreeList(&s.copy); // a dialog that could not be made
    if (answer == kIdOk)
        Cmd_RunOp(w, kOpCheckPartToPart, 0, 0, 0, 0, 0, nullptr);
    return answer;
}

// The template has static storage, so the pointer stays valid for the whole run and is not freed
// by the caller.
const UiDlgTemplate* P2p_DialogTemplate() { return &kTemplate; }

void P2p_RegisterDialog() { Cmd_RegisterInteractive(kP2pDlgCommand, dialogCommand); }
