// The missing symbol border dialog and the Draw To Symbol dialog. Both read the spacing in the
// current unit; a spacing that is negative or beyond the coordinate range is refused with a
// message, a text that is no number keeps the dialog as it is.
#include "shell/app_symbol_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "shell/internal/app_shell_state.h"
#include "walk/ext_design.h"

namespace {

// Asks how to save a symbol that has no border, and under what name, type and treatment a drawing
// becomes a symbol. Each public function puts a DialogRun on its stack and passes its address to a
// modal dialog, whose procedure keeps it as the window's user data. Values offered again next time
// live in the shell state's symbolDialogs record. Lib_CheckSymbolBorder uses the border dialog's
// answer to give the edited symbol an outline around its data.
constexpr int kMsgLib = 447;
constexpr int kMsgTreatments = 449;
enum : int {
    kSymbols = 1000,
    kTreatment = 1070,
    kName = 1071,
    kSpacing = 1080,
    kUnitName = 1081,
    kAsIs = 1090,
    kAddBorder = 1091,
    kCancelSave = 1092,
    kCoupon = 1100,
    kPinningHole = 1101,
    kFiducial = 1102,
    kTitleBlock = 1103,
    kOk = 1998,
    kCancel = 1999,
};

const UiDlgItem kBorderItems[] = {
    {kAsIs, UiCtlKind::Radio, "Save Data As Is", 10, 10, 220, 20, kUiDlgGroup | kUiDlgTabStop},
    {kAddBorder, UiCtlKind::Radio, "Add Border and Save", 10, 34, 220, 20},
    {kCancelSave, UiCtlKind::Radio, "Cancel Save Operation", 10, 58, 220, 20},
    {0, UiCtlKind::Text, "Spacing", 30, 90, 70, 18},
    {kSpacing, UiCtlKind::Edit, "", 100, 88, 90, 20, kUiDlgTabStop | kUiDlgGroup, 20},
    {kUnitName, UiCtlKind::Text, "", 196, 90, 50, 18},
    {kOk, UiCtlKind::Button, "OK", 90, 120, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kBorderTemplate{"SYMBOL_OUTLINE_DLG", "Missing Symbol Border Treatment", 260, 156, kOk,
                                    kBorderItems, static_cast<int>(sizeof kBorderItems / sizeof kBorderItems[0])};

// The symbol list is disabled: it shows the names in the library but cannot be used to pick one.
// The name's limit of 261 characters fits the 262 bytes readName reads into.
const UiDlgItem kDrawItems[] = {
    {0, UiCtlKind::Text, "Symbol name:", 10, 10, 90, 18},
    {kName, UiCtlKind::Edit, "", 100, 8, 200, 20, kUiDlgTabStop, 261},
    {kSymbols, UiCtlKind::List, "", 10, 36, 180, 150, kUiDlgDisabled},
    {kCoupon, UiCtlKind::Radio, "Coupon", 200, 36, 110, 20, kUiDlgGroup | kUiDlgTabStop},
    {kPinningHole, UiCtlKind::Radio, "Pinning Hole", 200, 58, 110, 20},
    {kFiducial, UiCtlKind::Radio, "Fiducial", 200, 80, 110, 20},
    {kTitleBlock, UiCtlKind::Radio, "Title Block", 200, 102, 110, 20},
    {0, UiCtlKind::Text, "Spacing", 200, 132, 60, 18},
    {kSpacing, UiCtlKind::Edit, "", 260, 130, 60, 20, kUiDlgTabStop | kUiDlgGroup, 20},
    {kUnitName, UiCtlKind::Text, "", 324, 132, 40, 18},
    {0, UiCtlKind::Text, "Layer Treatment", 10, 196, 110, 18},
    {kTreatment, UiCtlKind::ComboList, "", 120, 194, 240, 120, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 90, 228, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 200, 228, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kDrawTemplate{"DRAW2SYMBOL_DLG", "Draw To Symbol", 370, 264, kOk, kDrawItems,
                                  static_cast<int>(sizeof kDrawItems / sizeof kDrawItems[0])};

// Lives on the stack of the function that opens the dialog, which is sound only because the dialog
// is modal. The border dialog writes its spacing straight to kept; the draw dialog fills choice,
// which is copied to kept after OK.
struct DialogRun {
    Workspace* w;
    app_shell::SymbolDialogs* kept;
    DrawToSymbolChoice choice{};
};

// Valid only once the init message has stored the run, so both procedures test the user data
// before handling a command.
DialogRun& runOf(UiWindow* d) { return *reinterpret_cast<DialogRun*>(Ui_GetUserData(d)); }

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// The spacing field: false when it is refused (with 447/11 for a number out of range, silently
// for a text that is no number).
bool readSpacing(UiWindow* d, int32_t* spacing)
{
    DialogRun& run = runOf(d);
    char text[64] = {};
    Ui_GetDlgItemText(d, kSpacing, text, sizeof text);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // No number was found at all, which includes an empty field.
    if (end == text)
        return false;
    // Blanks after the number are allowed, other text is not: "10 " is read as 10, while "10mm" is
    // refused without a message.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    int clamped = 0;
    // strtod also accepts "inf" and "nan", which must not reach the conversion; they get the same
    // warning as a negative number. Zero is accepted. The caller's spacing is written only on
    // success.
    const int32_t value = std::isfinite(v) ? Units_FromUser(v, Units_CurrentUnit(run.w), &clamped) : 0;
    if (!std::isfinite(v) || v < 0 || clamped) {
        Ui_WarningBox(run.w, Msg_GetText(kMsgLib, 11), Msg_GetText(kMsgLib, 10));
        Ui_SetFocus(Ui_GetDlgItem(d, kSpacing));
        return false;
    }
    *spacing = value;
    return true;
}

void showSpacing(UiWindow* d)
{
    DialogRun& run = runOf(d);
    Ui_SetDlgItemText(d, kSpacing, Units_FormatCurrent(run.w, run.kept->spacing).text);
    Ui_SetDlgItemText(d, kUnitName, Units_NameCurrent(run.w));
}

UiResult borderProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        Ui_CheckDlgButton(d, kAddBorder, 1);
        showSpacing(d);
        Ui_SetFocus(Ui_GetDlgItem(d, kOk));
        // 0 tells the dialog manager that the focus has been set here, so it does not move it to
        // the first control.
        return 0;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kAsIs || id == kAddBorder || id == kCancelSave) {
        // The spacing matters only for an added border, so the field can be edited only while that
        // choice is checked.
        Ui_EnableDlgItem(d, kSpacing, Ui_IsDlgButtonChecked(d, kAddBorder) != 0);
    } else if (id == kOk || id == kIdOk) {
        DialogRun& run = runOf(d);
        // The accepted value goes straight into the kept record, so the next dialog offers it. A
        // refused one leaves this dialog open.
        if (!readSpacing(d, &run.kept->spacing))
            return 1;
        Ui_EndDialog(d, Ui_IsDlgButtonChecked(d, kAsIs)        ? kLibBorderAsIs
                        : Ui_IsDlgButtonChecked(d, kCancelSave) ? kLibBorderCancel
                                                                : kLibBorderAdd);
    } else if (id == kIdCancel) {
        // The dialog has no Cancel button; this is how Esc or the window's close box arrives, and
        // it counts as cancelling the save.
        Ui_EndDialog(d, kLibBorderCancel);
    }
    return 1;
}

int32_t checkedType(UiWindow* d)
{
    // The type numbers do not follow the order of the radio buttons: Coupon is 1, Title Block 2,
    // Fiducial 3 and Pinning Hole 4. Coupon is also the answer when none of the others is checked.
    return Ui_IsDlgButtonChecked(d, kTitleBlock)    ? 2
           : Ui_IsDlgButtonChecked(d, kFiducial)    ? 3
           : Ui_IsDlgButtonChecked(d, kPinningHole) ? 4
                                                    : 1;
}

// The name: trimmed, given, a valid name, and when the project holds it, replacing it confirmed.
bool readName(UiWindow* d, char* name, int size)
{
    DialogRun& run = runOf(d);
    char text[262] = {};
    Ui_GetDlgItemText(d, kName, text, sizeof text);
    const char* start = text;
    while (*start == ' ' || *start == '\t')
        ++start;
    // The leading blanks are skipped before the copy and the trailing ones cut from it, so "  A B
    // " becomes "A B" and a name of blanks alone becomes empty and is refused.
    Str_CopyN(name, start, size);
    for (size_t n = std::strlen(name); n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t'); --n)
        name[n - 1] = '\0';
    bool ok = true;
    if (name[0] == '\0') {
        Ui_WarningBox(run.w, Msg_GetText(kMsgLib, 12), Msg_GetText(kMsgLib, 13));
        ok = false;
    } else if (Ui_RejectBadName(run.w, name, Msg_GetText(kMsgLib, 13))) {
        ok = false;
    } else if (DesignData* design = Dsn_Of(run.w); design && Sym_Find(design->symbolLibs[0], name)) {
        // Declining the replacement counts as a refused name: the dialog stays open with the focus
        // back in the name field.
        ok = Ui_AskOkCancel(run.w, Msg_GetText(kMsgLib, 14), Msg_GetText(kMsgLib, 13)) == kUiOk;
    }
    if (!ok)
        Ui_SetFocus(Ui_GetDlgItem(d, kName));
    return ok;
}

void initDraw(UiWindow* d)
{
    DialogRun& run = runOf(d);
    Ui_CenterWindow(d);
    const DesignData* design = Dsn_Of(run.w);
    const int index = run.w->symbolLibraryIndex == 1 ? 1 : 0;
    // Without a design the list stays empty, and symbols without a name are left out.
    for (const SymbolDef* s = design ? design->symbolLibs[index]->first : nullptr; s; s = s->next)
        if (s->name)
            Ui_SendDlgItem(d, kSymbols, kLbAddString, 0, reinterpret_cast<UiLParam>(s->name));
    Ui_CheckDlgButton(d, kCoupon, 1);
    showSpacing(d);
    // Added in the order 1 to 4, so a list position is the treatment less one: a kept treatment of
    // 3 selects position 2. drawProc adds the one again when it reads the selection.
    for (int n = 1; n <= 4; ++n)
        Ui_SendDlgItem(d, kTreatment, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgTreatments, n)));
    Ui_SendDlgItem(d, kTreatment, kCbSetCurSel, static_cast<UiWParam>(run.kept->treatment - 1), 0);
    Ui_SetDlgItemText(d, kName, "");
    Ui_SetFocus(Ui_GetDlgItem(d, kName));
}

UiResult drawProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initDraw(d);
        return 0;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    DialogRun& run = runOf(d);
    if (id == kOk || id == kIdOk) {
        DrawToSymbolChoice& c = run.choice;
        // The spacing is checked first, so the question about replacing a symbol comes up only
        // when nothing else stands in the way.
        if (!readSpacing(d, &c.spacing) || !readName(d, c.name, sizeof c.name))
            return 1;
        const UiResult at = Ui_SendDlgItem(d, kTreatment, kCbGetCurSel, 0, 0);
        // With nothing selected the position is negative, and the treatment becomes 4.
        c.treatment = at >= 0 && at < 4 ? static_cast<int32_t>(at) + 1 : 4;
        c.type = checkedType(d);
        Ui_EndDialog(d, 0);
    } else if (id == kCancel || id == kIdCancel) {
        // Must differ from the 0 that OK ends with, as Lib_DrawToSymbolDialog takes any other
        // result for a cancel.
        Ui_EndDialog(d, kLibBorderCancel);
    }
    return 1;
}

} // namespace

int Lib_SymbolBorderDialog(Workspace* w, int32_t* spacing)
{
    if (!w)
        return kLibBorderCancel;
    DialogRun run{w, &app_shell::Of(w).symbolDialogs};
    const UiResult r = Ui_DialogBoxParam(&kBorderTemplate, ownerOf(w), borderProc, reinterpret_cast<UiLParam>(&run));
    // Written whatever the answer, so after a cancel the caller gets the spacing kept from before.
    if (spacing)
        *spacing = run.kept->spacing;
    // A result that is neither of the two saving answers, such as that of a dialog that could not
    // be opened, counts as a cancel.
    return r == kLibBorderAsIs || r == kLibBorderAdd ? static_cast<int>(r) : kLibBorderCancel;
}

int Lib_CheckSymbolBorder(Workspace* w)
{
    DesignData* design = w ? Dsn_Of(w) : nullptr;
    SymbolDef* symbol = design ? design->editSymbol : nullptr;
    if (!symbol)
        return 0;
    // A border counts as present only if it has both width and height; an outline shrunk to a line
    // or a point leads to the question.
    if (symbol->outline.xmin < symbol->outline.xmax && symbol->outline.ymin < symbol->outline.ymax)
        return 0;
    int32_t spacing = 0;
    const int answer = Lib_SymbolBorderDialog(w, &spacing);
    // 0 lets the save go on and kLibBorderCancel stops it, so "as is" returns the same as a symbol
    // that already had its border.
    if (answer != kLibBorderAdd)
        return answer == kLibBorderAsIs ? 0 : kLibBorderCancel;
    // The extents of the data alone: the missing border must not pull in the origin.
    SymbolDef data = *symbol;
    // Only the copy's outline is emptied; the edited symbol keeps its own until the new one is
    // known.
    data.outline = kGeomEmptyBox;
    Box box = kGeomEmptyBox;
    if (!Ext_OfSymbol(w, &data, &box) || box.xmin > box.xmax || box.ymin > box.ymax)
        return 0; // nothing to put a border around: saved as it is
    // The sum is made in 64 bits and then held within the coordinate range, so a large spacing
    // near the edge can neither overflow nor leave it.
    const auto grow = [](int32_t v, int64_t by) {
        const int64_t r = v + by;
        return static_cast<int32_t>(r < -kGeomLimit ? -kGeomLimit : r > kGeomLimit ? kGeomLimit : r);
    };
    // The corners are given as xmin, ymax, xmax, ymin. Data from 100 to 500 in x and 200 to 300 in
    // y with a spacing of 50 gives 50, 350, 550, 150.
    symbol->outline = Box{grow(box.xmin, -int64_t{spacing}), grow(box.ymax, spacing), grow(box.xmax, spacing),
                          grow(box.ymin, -int64_t{spacing})};
    return 0;
}

int Lib_DrawToSymbolDialog(Workspace* w, DrawToSymbolChoice* choice)
{
    if (!w || !choice)
        return kLibBorderCancel;
    DialogRun run{w, &app_shell::Of(w).symbolDialogs};
    const UiResult r = Ui_DialogBoxParam(&kDrawTemplate, ownerOf(w), drawProc, reinterpret_cast<UiLParam>(&run));
    // On a cancel neither the kept values nor the caller's choice is touched.
    if (r != 0)
        return kLibBorderCancel;
    app_shell::SymbolDialogs& kept = *run.kept;
    kept.spacing = run.choice.spacing;
    kept.treatment = run.choice.treatment;
    kept.type = run.choice.type;
    Str_CopyN(kept.name, run.choice.name, sizeof kept.name);
    *choice = run.choice;
    return 0;
}
