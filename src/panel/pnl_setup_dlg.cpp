// Panelization > Setup: the Panel Setup dialog edits a copy of the panel's size, borders, minimum
// image spacing and symbol placements; OK replays them as the panel's operations and makes the
// panel outline the film box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_panel_files.h"
#include "display/disp_pass.h"
#include "display/disp_preview.h"
#include "display/disp_symbol.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/units.h"
#include "model/workspace.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/internal/pnl_setup_dlg.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_dlg_ops.h"
#include "panel/pnl_preview.h"
#include "panel/pnl_symbol_library.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "core/pref_settings.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

using namespace pnldlg;

// The numbers matter, not only the names: ShowPage shows and hides kSymList to kSymSecondary as
// one run, and SymbolCommand claims the same run. A control of the symbol pages needs an id inside
// it, or a loop of its own as the labels from kSymLabels have.
enum : int { kSymList = 1000, kSymAdd = 1001, kSymDelete = 1002, kSymAbsolute = 1003, kSymRelative = 1004,
             kSymNotes = 1005, kSymWidth = 1006, kSymHeight = 1007, kSymXRef = 1008, kSymX = 1009, kSymYRef = 1010,
             kSymY = 1011, kSymRotation = 1012, kSymPreview = 1013, kSymXLabel = 1014, kSymYLabel = 1015,
             kSymNc = 1016, kSymPrimary = 1017, kSymSecondary = 1018, kSymLabels = 1020, kSizeLabels = 1150,
             kPages = 1208 };
// kWidth to kMinY must stay one run in this order. LeaveAllFields reads it upwards, so width and
// height are taken before the borders checked against them. kAdvanced sits inside the run without
// being a length field, which is why the loops that read fields step over it.
enum : int { kWidth = 1100, kHeight = 1101, kBorder = 1102, kAdvanced = 1103, kLeft = 1104, kRight = 1105,
             kTop = 1106, kBottom = 1107, kMinX = 1108, kMinY = 1109, kLoad = 1200, kSave = 1201, kInches = 1202,
             kMms = 1203, kPreview = 1207, kSaveDefault = 1209, kOk = 1998, kCancel = 1999 };
// The panel side and the offset limits are themselves accepted, but the spacing limit is the first
// value refused, so the largest spacing is 714,999,999, the same as the largest offset. All three
// fit in 32 bits.
constexpr int32_t kMaxPanelSide = 1429999999;
constexpr int32_t kMaxSpacing = 715000000;
constexpr int32_t kMaxOffset = 714999999;

// The size page and the symbol pages use the same area of the dialog, and each reference list
// shares its place with a plain label. ShowPage and RefreshSymbol decide which of them is visible,
// so a control added here must be covered by one of their loops.
const UiDlgItem kItems[] = {
    {kPages, UiCtlKind::ComboList, "", 352, 176, 200, 120, kUiDlgTabStop},
    {kSizeLabels + 0, UiCtlKind::Text, "Width:", 8, 12, 70, 20},
    {kWidth, UiCtlKind::Edit, "", 80, 8, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 1, UiCtlKind::Text, "Height:", 8, 38, 70, 20},
    {kHeight, UiCtlKind::Edit, "", 80, 34, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 2, UiCtlKind::Text, "Border:", 8, 64, 70, 20},
    {kBorder, UiCtlKind::Edit, "", 80, 60, 90, 22, kUiDlgTabStop, 80},
    {kAdvanced, UiCtlKind::Check, "Advanced", 180, 60, 90, 20, kUiDlgTabStop},
    {kSizeLabels + 3, UiCtlKind::Text, "Left:", 8, 90, 70, 20},
    {kLeft, UiCtlKind::Edit, "", 80, 86, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 4, UiCtlKind::Text, "Right:", 180, 90, 50, 20},
    {kRight, UiCtlKind::Edit, "", 232, 86, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 5, UiCtlKind::Text, "Top:", 8, 116, 70, 20},
    {kTop, UiCtlKind::Edit, "", 80, 112, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 6, UiCtlKind::Text, "Bottom:", 180, 116, 50, 20},
    {kBottom, UiCtlKind::Edit, "", 232, 112, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 7, UiCtlKind::Text, "Minimum spacing x:", 8, 146, 120, 20},
    {kMinX, UiCtlKind::Edit, "", 130, 142, 90, 22, kUiDlgTabStop, 80},
    {kSizeLabels + 8, UiCtlKind::Text, "y:", 226, 146, 20, 20},
    {kMinY, UiCtlKind::Edit, "", 248, 142, 90, 22, kUiDlgTabStop, 80},
    {kSymList, UiCtlKind::List, "", 8, 40, 150, 110, kUiDlgTabStop},
    {kSymAdd, UiCtlKind::Button, "Add", 8, 154, 72, 22, kUiDlgTabStop},
    {kSymDelete, UiCtlKind::Button, "Delete", 86, 154, 72, 22, kUiDlgTabStop},
    {kSymAbsolute, UiCtlKind::Radio, "Absolute", 166, 40, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSymRelative, UiCtlKind::Radio, "Relative", 250, 40, 80, 20},
    {kSymLabels + 0, UiCtlKind::Text, "Notes:", 166, 64, 50, 20},
    {kSymNotes, UiCtlKind::Text, "", 218, 64, 126, 20},
    {kSymLabels + 1, UiCtlKind::Text, "Size:", 166, 86, 50, 20},
    {kSymWidth, UiCtlKind::Text, "", 218, 86, 60, 20},
    {kSymHeight, UiCtlKind::Text, "", 282, 86, 60, 20},
    {kSymXRef, UiCtlKind::ComboList, "", 166, 108, 100, 100, kUiDlgTabStop},
    {kSymXLabel, UiCtlKind::Text, "x:", 166, 112, 100, 20},
    {kSymX, UiCtlKind::Edit, "", 270, 108, 74, 22, kUiDlgTabStop, 80},
    {kSymYRef, UiCtlKind::ComboList, "", 166, 134, 100, 100, kUiDlgTabStop},
    {kSymYLabel, UiCtlKind::Text, "y:", 166, 138, 100, 20},
    {kSymY, UiCtlKind::Edit, "", 270, 134, 74, 22, kUiDlgTabStop, 80},
    {kSymLabels + 2, UiCtlKind::Text, "Rotation:", 166, 162, 60, 20},
    {kSymRotation, UiCtlKind::ComboList, "", 230, 160, 60, 100, kUiDlgTabStop},
    {kSymNc, UiCtlKind::Group, "NC Layer", 8, 180, 200, 26},
    {kSymPrimary, UiCtlKind::Radio, "Primary", 16, 184, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kSymSecondary, UiCtlKind::Radio, "Secondary", 100, 184, 90, 20},
    {kSymPreview, UiCtlKind::OwnerButton, "", 296, 160, 48, 40},
    {kPreview, UiCtlKind::OwnerButton, "", 352, 8, 200, 160},
    {kInches, UiCtlKind::Radio, "Inches", 8, 180, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kMms, UiCtlKind::Radio, "MMs", 92, 180, 80, 20},
    {kLoad, UiCtlKind::Button, "Load...", 8, 212, 86, 24, kUiDlgTabStop},
    {kSave, UiCtlKind::Button, "Save...", 100, 212, 86, 24, kUiDlgTabStop},
    {kSaveDefault, UiCtlKind::Button, "Save As Default", 192, 212, 120, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 372, 212, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 466, 212, 86, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"PANEL_SETUP", "Panel Setup", 560, 244, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Entry i is the symbol kind of lists_[i] and of page i + 1, page 0 being the sizes. The order is
// not numeric: page 3 holds kind 4 and page 4 holds kind 3. The page names are added from this
// same table, so a reordering moves names and lists together.
constexpr int kKinds[PanelSetupDialog::kLists] = {1, 2, 4, 3};

int listOfKind(int kind)
{
    for (int i = 0; i < PanelSetupDialog::kLists; ++i)
        if (kKinds[i] == kind)
            return i;
    // A kind outside the table falls to the first list, so such a placement still shows on a page
    // and is still handed back by Gather.
    return 0;
}

// The folder of a chosen file ("" for a bare name: the working folder).
std::string folderOf(const char* path)
{
    const std::string p = path;
    // "lib/a.pan" gives "lib", without the closing slash.
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string libraryFolder()
{
    char folder[1024] = {};
    Pref_ReadString("Preferences", "Panel_Settings_Lib_Path", "", folder, sizeof folder);
    return folder;
}

// The name field accepts one character less than kLibNameSize, which leaves room for the
// terminator in the buffers of the same size that the chooser reads it into.
enum : int { kChooserList = 1000, kChooserName = 1002 };
const UiDlgItem kChooserItems[] = {
    {kChooserName, UiCtlKind::Edit, "", 8, 8, 200, 22, kUiDlgTabStop, kLibNameSize - 1},
    {kChooserList, UiCtlKind::List, "", 8, 36, 200, 200, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 216, 184, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 216, 212, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kChooserTemplate {"SYMBOL_DLG", "Get Library Item", 290, 244, kOk, kChooserItems,
                                      static_cast<int>(sizeof kChooserItems / sizeof kChooserItems[0])};

// The library's symbols of one kind; the list's choice names the symbol, or a name typed exactly.
class SymbolChooser : public UiDialog {
public:
    // The library is only pointed to, and the chosen symbol is one of its own entries, so it must
    // outlive both the dialog and the use of the result.
    SymbolChooser(UiWindow* owner, const SymbolLib* library, int kind) : library_(library), kind_(kind)
    {
        SetTemplate(owner, &kChooserTemplate);
    }
    SymbolDef* Chosen() const { return chosen_; }

    int OnInitDialog(UiWindow*, UiWindow*, UiLParam) override
    {
        CenterOnScreen();
        // A symbol without a name is listed as an empty line but cannot be chosen, because Take
        // requires a name.
        for (const SymbolDef* s = library_->first; s; s = s->next)
            if (s->type == kind_)
                ListAdd(kChooserList, s->name ? s->name : "");
        return 1;
    }
    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code) override
    {
        if (id == kChooserList && (code == kLbnSelChange || code == kLbnDblClk || code == kBnClicked)) {
            char name[kLibNameSize] = {};
            const int at = ListGetSel(kChooserList);
            // ListGetText is given no buffer size, so the length is checked first. A name that
            // would not fit leaves the name field as it was.
            if (at >= 0 && ListGetTextLen(kChooserList, at) < kLibNameSize) {
                ListGetText(kChooserList, at, name);
                SetItemText(kChooserName, name);
            }
            if (code == kLbnDblClk)
                Take(dialog);
        } else if (id == kOk || id == kIdOk) {
            Take(dialog);
        } else if (id == kCancel || id == kIdCancel) {
            Ui_EndDialog(dialog, 0);
        }
        return 1;
    }

private:
    void Take(UiWindow* dialog)
    {
        char name[kLibNameSize] = {};
        GetItemText(kChooserName, name, sizeof name);
        // With nothing typed, the selected line of the list supplies the name, under the same
        // length check. Typed text wins over the selection.
        if (!name[0] && ListGetSel(kChooserList) >= 0 && ListGetTextLen(kChooserList, ListGetSel(kChooserList)) < kLibNameSize)
            ListGetText(kChooserList, ListGetSel(kChooserList), name);
        // The name is looked up again in the library instead of using the list index, so the
        // result doesn't depend on the order of the list. Case counts, and of two equal names of
        // this kind the first is taken. Without a match the dialog simply stays open.
        for (SymbolDef* s = library_->first; s; s = s->next)
            if (s->type == kind_ && s->name && std::strcmp(s->name, name) == 0) {
                chosen_ = s;
                Ui_EndDialog(dialog, 1);
                return;
            }
    }

    const SymbolLib* library_;
    int kind_;
    SymbolDef* chosen_ = nullptr;
};

} // namespace

SymbolDef* PnlOps_ChooseLibrarySymbol(Workspace* w, UiWindow* owner, int kind)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    // Only the design's first symbol library is offered. The result is null without that library,
    // without a symbol of the kind, or when the chooser is cancelled, so a caller has to test it.
    const SymbolLib* library = d ? d->symbolLibs[0] : nullptr;
    if (!library)
        return nullptr;
    bool any = false;
    for (const SymbolDef* s = library->first; s && !any; s = s->next)
        any = s->type == kind;
    // An empty list would leave nothing to choose, so the user gets a warning naming the kind
    // instead of the dialog. Kind 0 has its own message; the kinds of the setup pages, 1 to 4, use
    // the other one.
    if (!any) {
        char text[400];
        const char* name = PnlData_SymTypeText(kind);
        std::snprintf(text, sizeof text, Text(447, kind == 0 ? 15 : 9).c_str(), name ? name : "");
        Ui_Warn(w, text, Text(857, 11).c_str());
        return nullptr;
    }
    SymbolChooser chooser(owner, library, kind);
    return chooser.DoModal() == 1 ? chooser.Chosen() : nullptr;
}

PanelSetupDialog::PanelSetupDialog(Workspace* w, const PanelSettings& settings, const PanelSymbolList& placements)
    : w_(w), unit_(StartUnit(w)), openWidth_(settings.width), openHeight_(settings.height), settings_(settings)
{
    // The dialog works on copies sorted into one list per page, so editing or deleting here leaves
    // the panel's own placements alone until the caller applies the result after OK.
    for (const PanelSymbolPlacement* p = placements.first; p; p = p->next)
        lists_[listOfKind(p->SymbolKind())].Append(new PanelSymbolPlacement(*p));
    SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
}

// Adds copies to whatever the target already holds, in page order (kinds 1, 2, 4, 3) and not in
// the order the panel had them. The dialog keeps its own placements.
void PanelSetupDialog::Gather(PanelSymbolList* out) const
{
    for (const PanelSymbolList& list : lists_)
        for (const PanelSymbolPlacement* p = list.first; p; p = p->next)
            out->Append(new PanelSymbolPlacement(*p));
}

// current_ points into these lists, so it must be set to null before this is called, as Load does.
void PanelSetupDialog::ReplaceLists(const PanelSymbolList& from)
{
    for (PanelSymbolList& list : lists_)
        list.Clear();
    for (const PanelSymbolPlacement* p = from.first; p; p = p->next)
        lists_[listOfKind(p->SymbolKind())].Append(new PanelSymbolPlacement(*p));
}

int PanelSetupDialog::OnInitDialog(UiWindow*, UiWindow*, UiLParam)
{
    CenterOnScreen();
    ComboAdd(kPages, Text(857, 1).c_str());
    // Added in table order after the size page's entry, so that the index of an entry is the page
    // number ShowPage expects.
    for (int kind : kKinds) {
        const char* name = PnlData_SymTypeText(kind);
        ComboAdd(kPages, name ? name : "");
    }
    // The index of an entry is the value stored in xRef or yRef. Text 2 stands second in both
    // lists because reference 1 means centred on either axis; only the outer two entries differ
    // between x and y.
    for (int i = 1; i <= 3; ++i)
        ComboAdd(kSymXRef, Text(872, i).c_str());
    for (int i : {4, 2, 5})
        ComboAdd(kSymYRef, Text(872, i).c_str());
    // The entry index times 90 is the angle, which RefreshSymbol and SymbolCommand both count on.
    for (const char* angle : {"0", "90", "180", "270"})
        ComboAdd(kSymRotation, angle);
    ShowPage(0);
    return 1;
}

// Null on the size page. FillSymbols, SelectPlacement, AddSymbol and DeleteSymbol use the result
// unchecked, so they may run only while a symbol page is shown.
PanelSymbolList* PanelSetupDialog::PageList() { return page_ >= 1 && page_ <= kLists ? &lists_[page_ - 1] : nullptr; }

// A page is made anew when its tab is chosen: no placement current, new ones relative.
void PanelSetupDialog::ShowPage(int page)
{
    // Leaving the size page takes what stands in its fields, as their focus would have.
    if (page_ == 0 && page != 0)
        for (int id = kWidth; id <= kMinY; ++id)
            if (id != kAdvanced)
                ReadField(id);
    // Must come before current_ is cleared below: the offsets are stored in the current placement,
    // and text still being typed would otherwise be lost with the change of page.
    if (page_ != 0)
        ReadOffsets();
    // A list without a selection reports a negative index; that and a number past the last list
    // both lead to the size page.
    page_ = page < 0 || page > kLists ? 0 : page;
    ComboSetSel(kPages, page_);
    const bool size = page_ == 0;
    for (int id = kSizeLabels; id <= kSizeLabels + 8; ++id)
        ShowItem(id, size);
    for (int id = kWidth; id <= kMinY; ++id)
        ShowItem(id, size);
    for (int id = kSymList; id <= kSymSecondary; ++id)
        ShowItem(id, !size);
    for (int id = kSymLabels; id <= kSymLabels + 2; ++id)
        ShowItem(id, !size);
    current_ = nullptr;
    newAbsolute_ = 0;
    if (size) {
        // Refresh also asks for a new panel picture; the symbol branch below has to do that
        // itself.
        Refresh();
        return;
    }
    CheckRadio(kSymAbsolute, kSymRelative, kSymRelative);
    FillSymbols();
    RefreshSymbol();
    Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
}

void PanelSetupDialog::FillSymbols()
{
    ListReset(kSymList);
    int index = 0;
    int selected = -1;
    // Lines are added in list order because SelectPlacement turns a line's index straight back
    // into a position in the list. With no current placement the selection stays -1.
    for (const PanelSymbolPlacement* p = PageList()->first; p; p = p->next, ++index) {
        ListAdd(kSymList, p->SymbolName());
        if (p == current_)
            selected = index;
    }
    ListSetSel(kSymList, selected);
}

void PanelSetupDialog::RefreshSymbol()
{
    PanelSymbolPlacement* p = current_;
    const bool on = p != nullptr;
    // The Add button is left out on purpose: it must work with nothing selected, being the only
    // way to fill an empty page.
    for (int id : {kSymDelete, kSymAbsolute, kSymRelative, kSymXRef, kSymX, kSymYRef, kSymY, kSymRotation})
        EnableItem(id, on);
    SetItemText(kSymNotes, "");
    if (!on) {
        for (int id : {kSymWidth, kSymHeight, kSymX, kSymY})
            SetItemText(id, "");
        for (int id : {kSymXRef, kSymYRef, kSymRotation})
            ComboSetSel(id, -1);
        CheckButton(kSymAbsolute, 0);
        CheckButton(kSymRelative, 0);
        ShowItem(kSymXLabel, false), ShowItem(kSymYLabel, false);
        ShowItem(kSymXRef, true), ShowItem(kSymYRef, true);
        for (int id : {kSymNc, kSymPrimary, kSymSecondary})
            ShowItem(id, false), EnableItem(id, false);
        Ui_InvalidateRect(GetItem(kSymPreview), nullptr, true);
        return;
    }
    const int precision = PrecisionFor(w_, unit_);
    // The sides are subtracted in 64 bits: edges at -1,500,000,000 and 1,500,000,000 lie
    // 3,000,000,000 apart, more than an int32_t holds.
    const Box box = Sym_GetBox(p->symbol);
    SetItemText(kSymWidth, Trimmed(Geom_Narrow(std::llabs(int64_t{box.xmax} - box.xmin)), unit_, precision).c_str());
    SetItemText(kSymHeight, Trimmed(Geom_Narrow(std::llabs(int64_t{box.ymax} - box.ymin)), unit_, precision).c_str());
    // Brings the angle to 0 up to 360 and then to the nearest quarter turn: -90 becomes 270 and
    // entry 3, while 359 rounds to 4 and the % 4 turns it into entry 0. Only the list is set; the
    // placement keeps its exact angle until the user picks another.
    double angle = std::fmod(p->angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    ComboSetSel(kSymRotation, static_cast<int>(std::lround(angle / 90.0)) % 4);
    // Remembered so that the next symbol added starts in the mode of the placement shown last; a
    // change of page sets it back to relative.
    newAbsolute_ = p->absolute;
    CheckRadio(kSymAbsolute, kSymRelative, p->absolute ? kSymAbsolute : kSymRelative);
    ShowItem(kSymXRef, !p->absolute), ShowItem(kSymYRef, !p->absolute);
    ShowItem(kSymXLabel, p->absolute != 0), ShowItem(kSymYLabel, p->absolute != 0);
    if (p->absolute) {
        SetItemText(kSymX, Trimmed(p->x, unit_, precision).c_str());
        SetItemText(kSymY, Trimmed(p->y, unit_, precision).c_str());
    } else {
        // A reference other than 1 or 2 shows as the first entry. The stored value is not touched
        // unless the user picks from the list.
        const int xEntry = p->xRef == 1 || p->xRef == 2 ? p->xRef : 0;
        const int yEntry = p->yRef == 1 || p->yRef == 2 ? p->yRef : 0;
        ComboSetSel(kSymXRef, xEntry);
        ComboSetSel(kSymYRef, yEntry);
        // A centred reference has no offset.
        EnableItem(kSymX, xEntry != 1);
        EnableItem(kSymY, yEntry != 1);
        // The field is blank only on screen. The placement keeps its x, which returns when another
        // reference or the absolute mode is chosen; ReadOffsets skips the disabled field, so the
        // blank does not replace it.
        SetItemText(kSymX, xEntry == 1 ? "" : Trimmed(p->x, unit_, precision).c_str());
        SetItemText(kSymY, yEntry == 1 ? "" : Trimmed(p->y, unit_, precision).c_str());
    }
    // Showing a placement can change it: a symbol without drills loses its rank here, since the
    // buttons that would set it are hidden. With drills, any rank other than 1 shows as primary.
    const bool nc = Sym_HasDrills(p->symbol) != 0;
    if (!nc)
        p->ncRank = 0;
    for (int id : {kSymNc, kSymPrimary, kSymSecondary})
        ShowItem(id, nc), EnableItem(id, nc);
    if (nc)
        CheckRadio(kSymPrimary, kSymSecondary, p->ncRank == 1 ? kSymSecondary : kSymPrimary);
    Ui_InvalidateRect(GetItem(kSymPreview), nullptr, true);
}

void PanelSetupDialog::SelectPlacement(int index)
{
    // A negative index, as from a list without a selection, leaves no placement current and
    // disables the fields.
    current_ = index >= 0 ? PageList()->At(index) : nullptr;
    RefreshSymbol();
}

// A new placement is numbered past every id of the four lists and of the panel: the lists number
// on their own, and two placements of one id would be merged into one when OK hands them over.
void PanelSetupDialog::AddSymbol()
{
    SymbolDef* symbol = PnlOps_ChooseLibrarySymbol(w_, Window(), kKinds[page_ - 1]);
    if (!symbol)
        return;
    // Lists with next ids 3, 1, 1 and 5 in a panel whose next id is 8 give the new placement id 8.
    // Starting from 1 keeps the id positive whatever the lists hold.
    int32_t id = 1;
    for (const PanelSymbolList& list : lists_)
        id = std::max(id, list.nextId);
    if (PanelContext* panel = Pnl_Of(w_); panel && panel->symbolPlacements)
        id = std::max(id, panel->symbolPlacements->nextId);
    auto* p = new PanelSymbolPlacement();
    p->id = id;
    p->symbol = symbol;
    p->absolute = newAbsolute_;
    PageList()->Append(p);
    // Set before the list is filled, because FillSymbols finds the line to select by comparing
    // pointers with current_.
    current_ = p;
    FillSymbols();
    RefreshSymbol();
}

void PanelSetupDialog::DeleteSymbol()
{
    if (!current_)
        return;
    PageList()->Remove(current_);
    // The placement has left the list, so the pointer is dropped before the two refreshes below
    // could read through it.
    current_ = nullptr;
    FillSymbols();
    RefreshSymbol();
}

// An offset out of range is left in the field as typed.
void PanelSetupDialog::ReadOffset(int id)
{
    int64_t v = 0;
    // The limits are tested on the 64-bit value, before it is narrowed to the 32-bit field.
    // Unreadable text leaves the stored offset as it was.
    if (!current_ || !ParseLength(FieldText(*this, id).c_str(), unit_, &v) || v < -kMaxOffset || v > kMaxOffset)
        return;
    (id == kSymX ? current_->x : current_->y) = static_cast<int32_t>(v);
}

// The offsets as they stand (a centred reference has none).
void PanelSetupDialog::ReadOffsets()
{
    for (int f : {kSymX, kSymY})
        if (current_ && Ui_IsWindowEnabled(GetItem(f)))
            ReadOffset(f);
}

// The symbol page's controls; 0 for another control. The headless user's press stands for the
// selection change of the lists.
int PanelSetupDialog::SymbolCommand(int id, uint32_t code)
{
    // Returning 0 on the size page lets OnCommand go on with its own cases; a return of 1 there
    // means the command is finished.
    if (id < kSymList || id > kSymSecondary || page_ == 0)
        return 0;
    const bool picked = code == kLbnSelChange || code == kBnClicked;
    switch (id) {
    case kSymList:
        if (picked)
            SelectPlacement(ListGetSel(kSymList));
        break;
    case kSymAdd: AddSymbol(); break;
    case kSymDelete: DeleteSymbol(); break;
    case kSymAbsolute:
    case kSymRelative:
        if (current_) {
            // Only the meaning of the offsets changes: x and y keep their numbers, and
            // RefreshSymbol swaps the reference lists for plain labels or back.
            current_->absolute = id == kSymAbsolute ? 1 : 0;
            RefreshSymbol();
        }
        break;
    case kSymXRef:
    case kSymYRef:
        if (picked && current_) {
            // Entry index and stored reference are the same number; no selection counts as entry
            // 0.
            const int entry = ComboGetSel(id);
            (id == kSymXRef ? current_->xRef : current_->yRef) = entry < 0 ? 0 : entry;
            RefreshSymbol();
        }
        break;
    case kSymX:
    case kSymY:
        if (FieldLeft(*this, id, code))
            ReadOffset(id);
        break;
    case kSymRotation:
        if (picked && current_) {
            const int entry = ComboGetSel(kSymRotation);
            // Entry 3 gives 270 degrees; no selection gives 0.
            current_->angle = (entry < 0 ? 0 : entry) * 90.0;
            RefreshSymbol();
        }
        break;
    case kSymPrimary:
    case kSymSecondary:
        // Leaves by its own return, so a change of rank updates the two buttons without asking for
        // a new panel picture.
        if (current_) {
            current_->ncRank = id == kSymSecondary ? 1 : 0;
            CheckRadio(kSymPrimary, kSymSecondary, id);
        }
        return 1;
    default: break;
    }
    Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
    return 1;
}

void PanelSetupDialog::Refresh()
{
    const int precision = PrecisionFor(w_, unit_);
    // Every field is written from settings_, so text that could not be read or was refused is
    // replaced by the last accepted value.
    auto show = [&](int id, int32_t v) { SetItemText(id, Trimmed(v, unit_, precision).c_str()); };
    show(kWidth, settings_.width);
    show(kHeight, settings_.height);
    show(kMinX, settings_.minSpacingX);
    show(kMinY, settings_.minSpacingY);
    CheckButton(kAdvanced, settings_.separateBorders);
    // Either the single border or the four sides can be edited, and the other group is blank and
    // disabled. ReadField makes the same distinction, so the blanks are not taken as input.
    const bool separate = settings_.separateBorders != 0;
    const int sides[4] = {kLeft, kRight, kTop, kBottom};
    const int32_t values[4] = {settings_.left, settings_.right, settings_.top, settings_.bottom};
    for (int i = 0; i < 4; ++i) {
        EnableItem(sides[i], separate);
        if (separate)
            show(sides[i], values[i]);
        else
            SetItemText(sides[i], "");
    }
    EnableItem(kBorder, !separate);
    if (separate)
        SetItemText(kBorder, "");
    else
        show(kBorder, settings_.border);
    CheckRadio(kInches, kMms, unit_ == 1 ? kMms : kInches);
    Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
}

// Checks one value, given in internal units, and stores it only if it fits; a refusal returns
// false and leaves the settings unchanged. The 64-bit argument lets oversized input be compared
// before it is narrowed.
bool PanelSetupDialog::Accept(int id, int64_t v)
{
    PanelSettings& s = settings_;
    switch (id) {
    case kWidth:
    case kHeight:
        if (v < 1 || v > kMaxPanelSide)
            return false;
        (id == kWidth ? s.width : s.height) = static_cast<int32_t>(v);
        return true;
    case kBorder: {
        // Twice the border must stay below the shorter side. For a side of 101 the half is 50, so
        // 49 is the largest border accepted and 3 units remain usable.
        const int64_t smaller = s.width < s.height ? s.width : s.height;
        if (v < 0 || v >= smaller / 2)
            return false;
        // The four sides follow the common border, so switching to separate borders after this
        // starts from equal values.
        s.border = s.left = s.right = s.top = s.bottom = static_cast<int32_t>(v);
        return true;
    }
    // Each side is measured against the opposite one as stored now, and at least one unit must
    // remain between them. With a width of 1000 and a right border of 200, the left border can
    // reach 799.
    case kLeft: if (v < 0 || v >= int64_t{s.width} - s.right) return false; s.left = int32_t(v); return true;
    case kRight: if (v < 0 || v >= int64_t{s.width} - s.left) return false; s.right = int32_t(v); return true;
    case kTop: if (v < 0 || v >= int64_t{s.height} - s.bottom) return false; s.top = int32_t(v); return true;
    case kBottom: if (v < 0 || v >= int64_t{s.height} - s.top) return false; s.bottom = int32_t(v); return true;
    case kMinX:
    case kMinY:
        if (v < 0 || v >= kMaxSpacing)
            return false;
        (id == kMinX ? s.minSpacingX : s.minSpacingY) = static_cast<int32_t>(v);
        return true;
    default: return false;
    }
}

void PanelSetupDialog::ReadField(int id)
{
    // A value read from the common field would overwrite all four sides through Accept, so it is
    // ignored while the sides are separate; the next test is the reverse case.
    if (id == kBorder && settings_.separateBorders)
        return;
    if (id >= kLeft && id <= kBottom && !settings_.separateBorders)
        return;
    int64_t v = 0;
    // The result of Accept is not needed: a refused value leaves settings_ alone, and the old one
    // reappears with the next Refresh, which is at the latest when the size page is shown again.
    if (ParseLength(FieldText(*this, id).c_str(), unit_, &v))
        Accept(id, v);
}

void PanelSetupDialog::LeaveField(int id)
{
    ReadField(id);
    Refresh();
}

// OK takes what stands in every field (the one being typed in never lost its focus); the sizes
// first, so that the borders are measured against the new panel.
void PanelSetupDialog::LeaveAllFields()
{
    for (int id = kWidth; id <= kMinY; ++id)
        if (id != kAdvanced)
            ReadField(id);
    Refresh();
}

void PanelSetupDialog::Load()
{
    char path[1024] = {};
    if (!ChooseFile(Window(), libraryFolder(), Text(857, 8), Text(857, 6), "pan", kUiFileOpen, path, sizeof path))
        return;
    // The placements of the file take their symbols from the library beside it.
    PnlOps_LoadSymbolLibrary(w_, folderOf(path));
    PanelSymbolList read;
    // The settings are read straight into the dialog's copy. A file without placements changes
    // only the settings and keeps the placements already here. openWidth_ and openHeight_ stay as
    // they were, so a size that came from the file still counts as a change when OK is pressed.
    if (Dsn_ReadPanelSettingsFile(w_, path, &settings_, &read) && read.count > 0) {
        current_ = nullptr; // the page's placement went with its list
        ReplaceLists(read);
    }
    Refresh();
    if (page_ != 0) {
        FillSymbols();
        RefreshSymbol();
    }
}

bool PanelSetupDialog::WriteTo(const char* path)
{
    PanelSymbolList all;
    Gather(&all);
    // The library goes into the same folder as the settings file because Load looks for the
    // symbols there.
    PnlOps_SaveSymbolLibrary(w_, folderOf(path));
    // The writer reports success as 0, whereas the reader used in Load returns true for it.
    if (Dsn_WritePanelSettingsFile(path, &settings_, &all) == 0)
        return true;
    // A save that did not happen says so: the user would otherwise trust a file that is not there.
    char text[1200];
    // Output is cut at 1199 characters, so a very long path shortens the message and does not
    // overrun the buffer.
    std::snprintf(text, sizeof text, Text(857, 12).c_str(), path);
    Ui_MessageBoxFlags(w_, text, Text(857, 11).c_str(), kMbOk | kMbIconExclamation);
    return false;
}

void PanelSetupDialog::Save()
{
    char path[1024] = {};
    if (ChooseFile(Window(), libraryFolder(), Text(857, 9), Text(857, 7), "pan", kUiFileSave, path, sizeof path))
        WriteTo(path);
}

void PanelSetupDialog::SaveAsDefault()
{
    std::string path = libraryFolder();
    // "lib" becomes "lib/Defaults.pan" and "lib/" gets no second slash. An empty folder gets none
    // either, since "/Defaults.pan" would name a file in the root directory instead of the working
    // folder.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Defaults.pan";
    // Success is announced only here, where the user chose no file name; a failure has already
    // been reported by WriteTo.
    if (WriteTo(path.c_str()))
        Ui_MessageBoxFlags(w_, Text(857, 10).c_str(), Text(857, 11).c_str(), kMbOk | kMbIconInformation);
}

int PanelSetupDialog::OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code)
{
    // Length fields are settled before anything else and are stored only when left, so half-typed
    // numbers are not checked. kAdvanced lies in the id range but has its own case below.
    if (id >= kWidth && id <= kMinY && id != kAdvanced) {
        if (FieldLeft(*this, id, code))
            LeaveField(id);
        return 1;
    }
    if (SymbolCommand(id, code))
        return 1;
    switch (id) {
    case kIdOk: Ui_PostMessage(dialog, kWmNextDlgCtl, 0, 0); break; // Enter moves on
    case kPages:
        if (code == kCbnSelChange || code == kBnClicked)
            ShowPage(ComboGetSel(kPages));
        break;
    case kAdvanced:
        // The setting is flipped, not read from the check box; Refresh then sets the box from it,
        // so the two agree.
        settings_.separateBorders = settings_.separateBorders ? 0 : 1;
        Refresh();
        break;
    case kInches:
    case kMms:
        // Unit 1 is millimetres and 2 is inches. Only the text changes, as sizes and offsets are
        // held in internal units, so switching back and forth does not round them.
        unit_ = id == kMms ? 1 : 2;
        if (page_ == 0)
            Refresh();
        else
            RefreshSymbol();
        break;
    case kPreview: Ui_InvalidateRect(GetItem(kPreview), nullptr, true); break;
    case kLoad: Load(); break;
    case kSave: Save(); break;
    case kSaveDefault: SaveAsDefault(); break;
    case kOk:
        // Only the visible page can hold unread text: ShowPage already took the size fields when
        // that page was left, and the offsets likewise.
        if (page_ == 0)
            LeaveAllFields();
        else
            ReadOffsets();
        // A relative placement hangs on the panel's edges or centre, so a new size moves it
        // although its own values are the same; absolute ones are left unmarked. The comparison is
        // with the size at opening, so a size changed and then put back marks nothing.
        if (settings_.width != openWidth_ || settings_.height != openHeight_)
            for (PanelSymbolList& list : lists_)
                for (PanelSymbolPlacement* p = list.first; p; p = p->next)
                    if (!p->absolute)
                        p->changed = 1;
        // Nothing has reached the panel yet; the result 1 tells PnlOps_SetupCommand to apply the
        // dialog's copies.
        Ui_EndDialog(dialog, 1);
        break;
    case kCancel:
    case kIdCancel: Ui_EndDialog(dialog, 0); break; // and the close box
    default: break;
    }
    return 1;
}

int PanelSetupDialog::OnDrawItem(UiWindow*, const UiDrawItem* item)
{
    if (item && item->controlId == kSymPreview) {
        // The current placement's symbol drawn by the editor's engine, its box and an eighth.
        const GdiRect frame {item->rect.left, item->rect.top, item->rect.right, item->rect.bottom};
        // Null on the size page or with nothing selected, in which case no box is passed for the
        // frame.
        const SymbolDef* symbol = page_ != 0 && current_ ? current_->symbol : nullptr;
        const Box box = Sym_GetBox(symbol);
        Disp_PreviewInFrame(w_, item->dc, frame, symbol ? &box : nullptr,
                            [&] { Disp_DrawSymbolDef(w_, symbol, kModePreview, 0); });
        return 1;
    }
    if (!item || item->controlId != kPreview)
        return 1;
    // The constructor clears the control, so it has to come before the drawing calls. They draw
    // from settings_ and lists_, which is why the picture follows edits that have not been
    // confirmed.
    PanelPreview preview(item->dc, item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
    preview.DrawPanel(settings_);
    preview.DrawUsableArea(settings_);
    for (const PanelSymbolList& list : lists_)
        preview.DrawSymbolBoxes(w_, settings_, list);
    preview.Restore();
    return 1;
}

void PnlOps_ApplySymbolPages(Workspace* w, const PanelSetupDialog& dialog)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return;
    PanelSymbolList all;
    // The four lists are joined first because the sync compares the panel with one complete list;
    // syncing page by page would show it only a part of the placements each time.
    dialog.Gather(&all);
    PnlOps_SyncSymbolPlacements(w, panel->symbolPlacements, all);
}

// Returns 1 only after OK; a missing panel, settings or placement list and a cancelled dialog give
// 0.
int PnlOps_SetupCommand(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel || !panel->settings || !panel->symbolPlacements)
        return 0;
    PanelSettings* s = panel->settings;
    if (!s->setupDone && w->settings) {
        // The film box's size whichever way its corners are stored (a new workspace keeps the
        // lower corner first): a negative height left the preview blank and the panel unusable.
        const int32_t* f = w->settings->filmBox;
        // Corners {0, 0, 100, 50} give a width of 100 and a height of |0 - 50| = 50. The size is
        // written to the panel's own settings before the dialog opens, so it stays after Cancel
        // and is worked out again at each opening until setupDone is set.
        s->width = Geom_Narrow(std::llabs(int64_t{f[2]} - f[0]));
        s->height = Geom_Narrow(std::llabs(int64_t{f[1]} - f[3]));
    }
    PanelSetupDialog dialog(w, *s, *panel->symbolPlacements);
    if (dialog.DoModal() != 1)
        return 0;
    // The settings go first, so that the symbols are brought over to a panel that has already been
    // given its new size and borders.
    PnlOps_ApplySetup(w, &dialog.Settings());
    PnlOps_ApplySymbolPages(w, dialog);
    App_SetModified(w);
    return 1;
}

const UiDlgTemplate* PnlOps_SetupTemplate() { return &kTemplate; }
