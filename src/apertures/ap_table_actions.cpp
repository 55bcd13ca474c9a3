// The Apertures dialog's procedure: the drawing of the edit aperture, the list and field
// notifications, the action buttons, OK and Cancel, and command 700.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/ap_kept.h"
#include "apertures/internal/ap_table_state.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/capdef.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

using namespace aptable;

namespace {

constexpr int32_t kCmdApertures = 700;
constexpr int32_t kOpCompress = 10413;
constexpr int32_t kOpUpdateDcodeBar = 10061;
constexpr int32_t kOpSetExtLib = 10308;
constexpr int kFileTypeCapLibrary = 1010;
// The askYesNo answer that counts as consent; the dialog treats other answers as no.
constexpr int kYes = 10;

// The window's user data is the State pointer that dialogProc stores on initialisation, so this
// must not be called before that message.
State& stateOf(UiWindow* d) { return *reinterpret_cast<State*>(Ui_GetUserData(d)); }

// The edit aperture's outline, its extents enlarged by a quarter fitted into the frame, white on
// black (the frame itself stays hidden).
void paintAperture(State* s, GdiDC* dc)
{
    UiRect r{};
    if (!Ui_GetCtlRect(s->d, kFrame, &r))
        return;
    const GdiRect frame{r.left, r.top, r.right, r.bottom};
    GdiBrush* black = Gdi_CreateSolidBrush(kGdiBlack);
    Gdi_FillRect(dc, &frame, black);
    Gdi_DeleteBrush(black);
    // The frame is already black at this point, so an undefined or invalid aperture shows as an
    // empty black field.
    if (isUndefined(s->edit) || !Ap_Validate(s->edit))
        return;
    SList* outline = Ap_GetOutline(s->edit);
    const Box e = s->edit->GetExtents();
    // The added 1.0 keeps the divisors above zero when the extents have no width or height.
    // Extents of 800 by 400 become 1001 by 501; in a frame of 100 by 100 the smaller scale, about
    // 0.0999, wins, and the shape is drawn about 80 pixels wide.
    const double w = (e.xmax - e.xmin) * 1.25 + 1.0, h = (e.ymax - e.ymin) * 1.25 + 1.0;
    const double scale = std::min((r.right - r.left) / w, (r.bottom - r.top) / h);
    const double cx = (e.xmin + e.xmax) / 2.0, cy = (e.ymin + e.ymax) / 2.0;
    std::vector<GdiPoint> points;
    // The outline is centred in the frame by its extents. The y term is subtracted because screen
    // coordinates grow downwards while the aperture's y grows upwards.
    for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        points.push_back(GdiPoint{(r.left + r.right) / 2 + static_cast<int32_t>((v->x - cx) * scale),
                                  (r.top + r.bottom) / 2 - static_cast<int32_t>((v->y - cy) * scale)});
    // The points have been copied, so the vertex list can go before anything is drawn.
    Vtx_FreeList(outline, 1);
    GdiBrush* white = Gdi_CreateSolidBrush(kGdiWhite);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, white);
    GdiPen* oldPen = Gdi_SelectPen(dc, Gdi_GetStockPen(kGdiWhitePen));
    if (points.size() > 2)
        Gdi_Polygon(dc, points.data(), static_cast<int32_t>(points.size()));
    // The previous pen and brush go back into the device context first, because a brush must not
    // be deleted while it is still selected.
    Gdi_SelectPen(dc, oldPen);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_DeleteBrush(white);
}

void init(State* s)
{
    for (int i = 0; i < kParamRows; ++i)
        Ui_SendDlgItem(s->d, kParamFirst + i, kEmLimitText, 19, 0);
    // Row 0 stands for the undefined aperture and rows 1 to 16 for the base shapes in order. The
    // shape handlers use the row directly as the base shape number, so this order must be kept.
    Ui_SendDlgItem(s->d, kShape, kCbAddString, 0, reinterpret_cast<UiLParam>(text(6)));
    for (int base = 1; base <= 16; ++base) {
        // The sample exists only to supply its type text for the row and is deleted straight away.
        Aperture* sample = Ap_NewOfType(typeOfBaseShape(base));
        Ui_SendDlgItem(s->d, kShape, kCbAddString, 0, reinterpret_cast<UiLParam>(Ap_GetTypeText2(sample)));
        Ap_Delete(sample);
    }
    const int32_t chosen = Dcode_Current(s->w);
    // A D-code index that the working copy does not accept falls back to the first entry.
    s->current = s->work->IsValidIndex(chosen) ? chosen : 0;
    selectCurrent(s, s->filter);
    Ui_CheckRadioButton(s->d, kFilterFirst, kFilterLast, kFilterFirst + s->filter);
    Ui_CheckRadioButton(s->d, kMil, kMm, s->unit == kUnitsMm ? kMm : kMil);
    buildRows(s);
    Ui_CenterWindow(s->d);
    Ui_EnableDlgItem(s->d, kNextUndefined, s->work->FirstUsedUndefined() >= 0);
    refresh(s);
}

void typedDcode(State* s)
{
    char typed[16] = "";
    Ui_GetDlgItemText(s->d, kDcode, typed, sizeof typed);
    char* end = nullptr;
    const long number = std::strtol(typed, &end, 10);
    if (end == typed || *end != '\0' || ApBase_DcodeNumberToIndex(static_cast<int32_t>(number)) == s->current)
        return; // not a number, or the current one: nothing changes
    // A number outside 10 to 9998 becomes index -1 and gets the same warning as an index the table
    // refuses.
    const int32_t index = number >= 10 && number <= 9998 ? ApBase_DcodeNumberToIndex(static_cast<int32_t>(number)) : -1;
    if (index < 0 || !s->work->IsValidIndex(index)) {
        warn(s, 11, kDcode);
        return;
    }
    makeCurrent(s, index);
}

// One pass over the used entries finds the first undefined one, the first beyond the current and
// the last. With undefined entries at 3, 8 and 12 and the current one at 8, the search goes to 12.
// From 12 nothing follows, so the user is asked whether to continue from the start, and a yes
// leads to 3.
void nextUndefined(State* s)
{
    const DcodeTable* t = s->work;
    int32_t first = -1, after = -1, last = -1;
    for (int32_t i = 0; i <= t->highestUsed; ++i) {
        if (!t->IsUsed(i) || !isUndefined(t->GetAperture(i)))
            continue;
        first = first < 0 ? i : first;
        after = after < 0 && i > s->current ? i : after;
        last = i;
    }
    if (first < 0) {
        Ap_Services().warningBox(s->w, text(7), text(8));
        return;
    }
    if (after < 0) {
        char question[256];
        Str_Format(question, sizeof question, text(21), text(16), ApBase_DcodeIndexToNumber(last));
        if (Ap_Services().askYesNo(s->w, question, text(22)) != kYes)
            return;
        after = first;
    }
    makeCurrent(s, after);
}

// The old copy is freed before the new one is made, so on failure the working table is null. The
// caller must test it before any other handler runs.
void renewWorkingCopy(State* s)
{
    Dcode_FreeTable(s->work);
    s->work = Dcode_CopyTable(Dcode_TableOf(s->w));
    if (s->work)
        s->work->RecomputeUsage(s->w);
}

void compress(State* s)
{
    // Compression is refused as long as a used D-code has an undefined aperture.
    if (s->work->FirstUsedUndefined() >= 0) {
        Msg_Report(text(101), 3, 0);
        return;
    }
    if (Ap_Services().askYesNo(s->w, text(17), text(18)) != kYes)
        return;
    // The order matters: the operation receives the workspace and not the working copy, so pending
    // edits are committed first. The copy is then renewed because it still shows the table as it
    // was before the operation. A later Cancel does not take back what was committed here.
    commit(s);
    Cmd_RunOp(s->w, kOpCompress, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(s->w, kOpUpdateDcodeBar, 0, 0, 0, 0, 0, nullptr);
    renewWorkingCopy(s);
    if (!s->work) {
        // The other handlers dereference the working table, so the dialog cannot stay open without
        // one.
        Ui_EndDialog(s->d, 0);
        return;
    }
    const int32_t chosen = Dcode_Current(s->w);
    makeCurrent(s, s->work->IsValidIndex(chosen) ? chosen : 0);
}

void units(State* s, int id)
{
    const int unit = id == kMm ? kUnitsMm : kUnitsMil;
    // Selecting the active unit again must do nothing, or the precision would be shifted a second
    // time.
    if (unit == s->unit)
        return;
    // Millimetres get one more decimal digit than mils: 1,000 becomes 10,000 and returns to 1,000.
    // At the limits the way back differs: 1,000,000 in mils stays 1,000,000 in millimetres and
    // comes back as 100,000.
    s->precision = unit == kUnitsMm ? std::min(s->precision * 10, 1000000) : std::max(s->precision / 10, 10);
    s->unit = unit;
    fillList(s);
    showCurrent(s);
}

// "Find Custom": the names of the working copy's custom apertures in index order.
struct FindRun {
    State* s;
    // Stays -1 until a typed name has matched; goToCustom checks it along with the dialog result.
    int32_t chosen = -1;
};

UiResult findProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        const DcodeTable* t = reinterpret_cast<FindRun*>(lParam)->s->work;
        for (int32_t i = t->FirstCustom(); i >= 0; i = t->NextCustom(i))
            Ui_SendDlgItem(d, 1009, kCbAddString, 0, reinterpret_cast<UiLParam>(Ap_GetTypeText2(t->GetAperture(i))));
        Ui_SendDlgItem(d, 1009, kCbSetCurSel, 0, 0);
        Ui_CenterWindow(d);
        return 1;
    }
    // Messages that arrive before initialisation find no user data and are reported as not
    // handled.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<FindRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char typed[33] = "";
        Ui_GetDlgItemText(d, 1009, typed, sizeof typed);
        const DcodeTable* t = run->s->work;
        // The comparison is exact, including case. When several custom apertures share a name, the
        // one with the lowest index is chosen. An empty entry skips the loop and gets the warning,
        // which leaves the dialog open.
        for (int32_t i = t->FirstCustom(); i >= 0 && typed[0]; i = t->NextCustom(i))
            if (std::strcmp(Ap_GetTypeText2(t->GetAperture(i)), typed) == 0) {
                run->chosen = i;
                Ui_EndDialog(d, 1);
                return 1;
            }
        Ap_Services().warningBox(run->s->w, text(19), text(20));
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

void goToCustom(State* s)
{
    if (s->work->FirstCustom() < 0) {
        Ap_Services().warningBox(s->w, text(23), text(20));
        return;
    }
    // The record lives on this stack frame, which is sufficient because the call below returns
    // only after the dialog has closed.
    FindRun run{s};
    if (Ui_DialogBoxParam(Ap_FindCustomTemplate(), s->d, findProc, reinterpret_cast<UiLParam>(&run)) == 1 &&
        run.chosen >= 0)
        makeCurrent(s, run.chosen);
}

// The edit aperture becomes a custom aperture of the named definition of the chosen library.
void chooseCustomName(State* s, int row)
{
    CapDefList* list = Obj_DesignCapDefs(s->w, s->library);
    CapDef* def = list ? list->first : nullptr;
    // The row is a position in the library's definition list. A row past the end leaves a null
    // pointer, and nothing changes.
    for (int i = 0; def && i < row; ++i)
        def = def->next;
    if (!def)
        return;
    // An edit aperture that is already custom is reused and only gets another definition. In that
    // case replaceEdit receives the very object the state already holds, so it must not delete it
    // before keeping it.
    Aperture* custom = Ap_GetBaseShape(s->edit) == kApTypeCustom ? s->edit : Ap_NewOfType(kApTypeCustom);
    if (!custom)
        return;
    Ap_SetCustomDef(custom, def);
    replaceEdit(s, custom);
    // Library 1 is the external one, the same value that libraryFile selects after setting the
    // path.
    s->externalDef = s->library == 1;
    showParams(s);
    Ui_InvalidateRect(s->d, nullptr, true);
}

void chooseLibrary(State* s, int library)
{
    s->library = library;
    fillNames(s);
}

void libraryFile(State* s)
{
    const std::string chosen = Ap_Services().fileDialog(s->w, kFileTypeCapLibrary, 0);
    if (chosen.empty())
        return;
    Str_CopyN(s->libraryPath, chosen.c_str(), kPathSize);
    // The operation is given the path before the names are listed, so that the list is filled from
    // the library just chosen.
    Cmd_RunOp(s->w, kOpSetExtLib, 0, 0, 0, 0, 0, s->libraryPath);
    chooseLibrary(s, 1);
}

void shapeChosen(State* s, int row)
{
    // Read before changeShape, which may put another aperture in place of the edit one.
    const bool wasUndefined = isUndefined(s->edit);
    changeShape(s, row);
    showCurrent(s);
    // A custom aperture needs a definition as well as a shape, so the first name of the library is
    // taken until the user picks another.
    if (row == kApTypeCustom) {
        fillNames(s);
        chooseCustomName(s, 0);
    }
    // Only when an undefined aperture has just received a shape does the focus move to the first
    // parameter, with its whole text selected so that typing replaces it.
    if (wasUndefined && row > 0)
        if (UiWindow* first = Ui_GetDlgItem(s->d, kParamFirst)) {
            Ui_SetFocus(first);
            Ui_SendMessage(first, kEmSetSel, 0, static_cast<UiLParam>(-1));
        }
}

// A name typed into the shape combo: the first row it starts, else the current shape back.
void shapeTyped(State* s)
{
    char typed[40] = "";
    Ui_GetDlgItemText(s->d, kShape, typed, sizeof typed);
    // The start index of -1 makes the search begin at the top of the list. An empty text is
    // treated as no match without asking the combo.
    const UiResult row = typed[0] ? Ui_SendDlgItem(s->d, kShape, kCbFindString, static_cast<UiWParam>(-1),
                                                   reinterpret_cast<UiLParam>(typed))
                                  : -1;
    const int current = isUndefined(s->edit) ? 0 : Ap_GetBaseShape(s->edit);
    if (row < 0 || row == current) {
        // While this flag is set, dialogProc drops command messages, so restoring the selection
        // cannot start another shape change.
        s->filling = 1;
        Ui_SendDlgItem(s->d, kShape, kCbSetCurSel, static_cast<UiWParam>(current), 0);
        s->filling = 0;
        return;
    }
    Ui_SendDlgItem(s->d, kShape, kCbSetCurSel, static_cast<UiWParam>(row), 0);
    // The handler is called directly with the row that was found, so a typed name takes the same
    // path as a picked one.
    shapeChosen(s, static_cast<int>(row));
}

void enter(State* s)
{
    // If the edit cannot be applied, the dialog keeps its state and focus, so the user can correct
    // the values.
    if (!applyEdit(s, s->filter))
        return;
    Ui_EnableDlgItem(s->d, kNextUndefined, s->work->FirstUsedUndefined() >= 0);
    refresh(s);
    if (UiWindow* shape = Ui_GetDlgItem(s->d, kShape))
        Ui_SetFocus(shape);
}

void ok(State* s)
{
    // Fields that were changed but not yet left are read first; a non-zero result stops OK and
    // keeps the dialog open.
    if (readChangedFields(s))
        return;
    // Edits not yet entered are offered for saving. A no drops them and continues with OK, while a
    // yes whose values cannot be applied keeps the dialog open.
    if (Ap_Differs(s->work->GetAperture(s->current), s->edit)) {
        char question[256];
        Str_Format(question, sizeof question, text(13), ApBase_DcodeIndexToNumber(s->current));
        if (Ap_Services().askYesNo(s->w, question, text(14)) == kYes && !applyEdit(s, s->filter))
            return;
    }
    commit(s);
    // Looked up in the design's table after the commit, so the choice rests on what was stored. An
    // undefined or invalid aperture does not become the current D-code.
    const Aperture* chosen = Dcode_TableOf(s->w)->GetAperture(s->current);
    if (!isUndefined(chosen) && Ap_Validate(chosen))
        Dcode_Choose(s->w, ApBase_DcodeIndexToNumber(s->current));
    Cmd_RunOp(s->w, kOpUpdateDcodeBar, 0, 0, 0, 0, 0, nullptr);
    Ui_EndDialog(s->d, 1);
}

void listChosen(State* s)
{
    const UiResult row = Ui_SendDlgItem(s->d, kList, kLbGetCurSel, 0, 0);
    // The list may be filtered, so its row is translated to a table index through s->rows.
    // Choosing the current entry again is ignored, which keeps unfinished edits from being
    // overwritten.
    if (row >= 0 && row < static_cast<UiResult>(s->rows.size()) && s->rows[row] != s->current) {
        s->current = s->rows[row];
        takeEditFromWork(s);
        showCurrent(s);
    }
}

// Dispatches by control and notification code. Ranges of controls come first, and the final branch
// handles the remaining plain buttons. Text fields are read when they lose the focus, not at each
// keystroke.
void command(State* s, int id, uint32_t code)
{
    const bool leaving = code == kEnKillFocus || code == kCbnKillFocus;
    if (id >= kFilterFirst && id <= kFilterLast && code == kBnClicked) {
        s->filter = id - kFilterFirst;
        selectCurrent(s, s->filter);
        buildRows(s);
        refresh(s);
    } else if ((id == kMil || id == kMm) && code == kBnClicked) {
        units(s, id);
    } else if (id == kList && code == kLbnSelChange) {
        listChosen(s);
    } else if (id == kDcode && leaving) {
        typedDcode(s);
    } else if (id == kShape && code == kCbnSelChange) {
        shapeChosen(s, static_cast<int>(Ui_SendDlgItem(s->d, kShape, kCbGetCurSel, 0, 0)));
    } else if (id == kShape && leaving) {
        shapeTyped(s);
    } else if (id == kName && code == kCbnSelChange) {
        chooseCustomName(s, static_cast<int>(Ui_SendDlgItem(s->d, kName, kCbGetCurSel, 0, 0)));
    } else if (id >= kParamFirst && id < kParamFirst + kParamRows && leaving) {
        readParam(s, id - kParamFirst);
    } else if (id == kAngle && leaving) {
        readAngle(s);
    } else if ((id == kProjectLib || id == kExternalLib) && code == kBnClicked) {
        // The difference of the identifiers is the library number, 0 for the project and 1 for the
        // external library, so the two identifiers must be consecutive.
        chooseLibrary(s, id - kProjectLib);
    } else if (id >= kVariantFirst && id < kVariantFirst + kApParamChoiceMax && code == kBnClicked) {
        chooseVariant(s, id - kVariantFirst);
        showCurrent(s);
    } else if (id >= kOptionFirst && id < kOptionFirst + kApParamCheckMax && code == kBnClicked) {
        toggleOption(s, id - kOptionFirst);
    } else if (code == kBnClicked) {
        switch (id) {
        case kNextUndefined: nextUndefined(s); break;
        case kCompress: compress(s); break;
        case kGoToCustom: goToCustom(s); break;
        case kLibrary: libraryFile(s); break;
        case kEnter: enter(s); break;
        // Drops the current edits by reading the aperture again from the working copy.
        case kReset: takeEditFromWork(s); showCurrent(s); break;
        case kOk: case kIdOk: ok(s); break;
        // Only closes the dialog; Ap_TableDialog then discards the working copy and the edit
        // aperture.
        case kCancel: case kIdCancel: Ui_EndDialog(s->d, 0); break;
        default: break;
        }
    }
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        State* s = reinterpret_cast<State*>(lParam);
        // The window is stored before init runs, because init and its helpers reach their controls
        // through the state.
        s->d = d;
        init(s);
        return 1;
    }
    // Messages sent before initialisation have no state yet and go to the default handling.
    if (!Ui_GetUserData(d))
        return 0;
    State* s = &stateOf(d);
    if (message == kWmPaint) {
        UiPaint paint{};
        if (GdiDC* dc = Gdi_BeginPaint(d, &paint)) {
            paintAperture(s, dc);
            Gdi_EndPaint(d, &paint, dc);
        }
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    // Notifications caused by the dialog filling its own controls are swallowed, as they would
    // otherwise be taken for user input.
    if (!s->filling)
        command(s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

int32_t aperturesCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Ap_TableDialog(w);
    if (w && w->command)
        w->command->done = 1;
    // Redraws whatever the dialog's result was, since compressing may have changed the design even
    // if the dialog was then cancelled.
    App_Redraw(w);
    return 1;
}

// Operation 10061 "update_dcodebar@": the tool bar's D-code list refilled.
uint8_t updateDcodeBarOp(Workspace* w, const CmdOpCall&)
{
    Ap_Services().refreshDcodeList(w);
    return 1;
}

} // namespace

ApTableKept* Ap_KeptRecord(Workspace* w)
{
    return w ? WsRecord<ApTableKept>(w, kWsSlotApertureTable) : nullptr;
}

// Runs the dialog on a copy of the design's D-code table and answers 1 after OK, 0 after Cancel
// and -1 when there is no table, no copy or no dialog. The state lives on this stack frame for as
// long as the modal dialog runs.
int Ap_TableDialog(Workspace* w)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!table)
        return -1;
    State s;
    s.w = w;
    s.work = Dcode_CopyTable(table);
    if (!s.work)
        return -1;
    s.work->RecomputeUsage(w);
    s.unit = Units_CurrentUnit(w) == kUnitsMm ? kUnitsMm : kUnitsMil;
    s.precision = Units_CurrentPrecision(w);
    // The edit aperture starts as the null aperture, so the state holds one before init selects
    // the current entry.
    s.edit = ApBase_NullAperture();
    ApTableKept* kept = Ap_KeptRecord(w);
    s.filter = kept->filter;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult r = Ui_DialogBoxParam(Ap_TableDialogTemplate(), owner, dialogProc, reinterpret_cast<UiLParam>(&s));
    // The list filter is remembered after Cancel too; it is a setting of the dialog and not part
    // of the edited table.
    kept->filter = s.filter;
    // The handlers may have replaced both objects, so the pointers now in the state are released
    // and not the ones it started with.
    Ap_Delete(s.edit);
    Dcode_FreeTable(s.work);
    return r == 1 ? 1 : r < 0 ? -1 : 0;
}

void Ap_RegisterTableCommand()
{
    Cmd_RegisterImmediate(kCmdApertures, aperturesCommand);
    // Compress and OK reach the tool bar update through Cmd_RunOp, so this registration must have
    // happened before the dialog is used.
    Cmd_RegisterOp(kOpUpdateDcodeBar, updateDcodeBarOp);
}
