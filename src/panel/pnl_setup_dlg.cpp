// Panelization > Setup: the Panel Setup dialog edits a copy of the panel's size, borders, minimum
// image spacing and symbol placements; OK replays them as the panel's operations and makes the
// panel outline the film box.
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_panel_files.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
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

namespace {

using namespace pnldlg;

enum : int { kWidth = 1100, kHeight = 1101, kBorder = 1102, kAdvanced = 1103, kLeft = 1104, kRight = 1105,
             kTop = 1106, kBottom = 1107, kMinX = 1108, kMinY = 1109, kLoad = 1200, kSave = 1201, kInches = 1202,
             kMms = 1203, kPreview = 1207, kSaveDefault = 1209, kOk = 1998, kCancel = 1999 };
constexpr int32_t kMaxPanelSide = 1429999999;
constexpr int32_t kMaxSpacing = 715000000;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Width:", 8, 12, 70, 20},
    {kWidth, UiCtlKind::Edit, "", 80, 8, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Height:", 8, 38, 70, 20},
    {kHeight, UiCtlKind::Edit, "", 80, 34, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Border:", 8, 64, 70, 20},
    {kBorder, UiCtlKind::Edit, "", 80, 60, 90, 22, kUiDlgTabStop, 80},
    {kAdvanced, UiCtlKind::Check, "Advanced", 180, 60, 90, 20, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Left:", 8, 90, 70, 20},
    {kLeft, UiCtlKind::Edit, "", 80, 86, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Right:", 180, 90, 50, 20},
    {kRight, UiCtlKind::Edit, "", 232, 86, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Top:", 8, 116, 70, 20},
    {kTop, UiCtlKind::Edit, "", 80, 112, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Bottom:", 180, 116, 50, 20},
    {kBottom, UiCtlKind::Edit, "", 232, 112, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Minimum spacing x:", 8, 146, 120, 20},
    {kMinX, UiCtlKind::Edit, "", 130, 142, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "y:", 226, 146, 20, 20},
    {kMinY, UiCtlKind::Edit, "", 248, 142, 90, 22, kUiDlgTabStop, 80},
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

constexpr int kKinds[PanelSetupDialog::kLists] = {1, 2, 4, 3};

int listOfKind(int kind)
{
    for (int i = 0; i < PanelSetupDialog::kLists; ++i)
        if (kKinds[i] == kind)
            return i;
    return 0;
}

// The folder of a chosen file ("" for a bare name: the working folder).
std::string folderOf(const char* path)
{
    const std::string p = path;
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string libraryFolder()
{
    char folder[1024] = {};
    Pref_ReadString("Preferences", "Panel_Settings_Lib_Path", "", folder, sizeof folder);
    return folder;
}

} // namespace

PanelSetupDialog::PanelSetupDialog(Workspace* w, const PanelSettings& settings, const PanelSymbolList& placements)
    : w_(w), unit_(StartUnit(w)), openWidth_(settings.width), openHeight_(settings.height), settings_(settings)
{
    for (const PanelSymbolPlacement* p = placements.first; p; p = p->next)
        lists_[listOfKind(p->SymbolKind())].Append(new PanelSymbolPlacement(*p));
    SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
}

void PanelSetupDialog::Gather(PanelSymbolList* out) const
{
    for (const PanelSymbolList& list : lists_)
        for (const PanelSymbolPlacement* p = list.first; p; p = p->next)
            out->Append(new PanelSymbolPlacement(*p));
}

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
    Refresh();
    return 1;
}

void PanelSetupDialog::Refresh()
{
    const int precision = PrecisionFor(w_, unit_);
    auto show = [&](int id, int32_t v) { SetItemText(id, Trimmed(v, unit_, precision).c_str()); };
    show(kWidth, settings_.width);
    show(kHeight, settings_.height);
    show(kMinX, settings_.minSpacingX);
    show(kMinY, settings_.minSpacingY);
    CheckButton(kAdvanced, settings_.separateBorders);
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
        const int64_t smaller = s.width < s.height ? s.width : s.height;
        if (v < 0 || v >= smaller / 2)
            return false;
        s.border = s.left = s.right = s.top = s.bottom = static_cast<int32_t>(v);
        return true;
    }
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
    if (id == kBorder && settings_.separateBorders)
        return;
    if (id >= kLeft && id <= kBottom && !settings_.separateBorders)
        return;
    int64_t v = 0;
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
    Pnl_LoadSymbolLibrary(w_, folderOf(path));
    PanelSymbolList read;
    if (Dsn_ReadPanelSettingsFile(w_, path, &settings_, &read) && read.count > 0)
        ReplaceLists(read);
    Refresh();
}

bool PanelSetupDialog::WriteTo(const char* path)
{
    PanelSymbolList all;
    Gather(&all);
    Pnl_SaveSymbolLibrary(w_, folderOf(path));
    if (Dsn_WritePanelSettingsFile(path, &settings_, &all) == 0)
        return true;
    // A save that did not happen says so: the user would otherwise trust a file that is not there.
    char text[1200];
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
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Defaults.pan";
    if (WriteTo(path.c_str()))
        Ui_MessageBoxFlags(w_, Text(857, 10).c_str(), Text(857, 11).c_str(), kMbOk | kMbIconInformation);
}

int PanelSetupDialog::OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code)
{
    if (id >= kWidth && id <= kMinY && id != kAdvanced) {
        if (FieldLeft(*this, id, code))
            LeaveField(id);
        return 1;
    }
    switch (id) {
    case kIdOk: Ui_PostMessage(dialog, kWmNextDlgCtl, 0, 0); break; // Enter moves on
    case kAdvanced:
        settings_.separateBorders = settings_.separateBorders ? 0 : 1;
        Refresh();
        break;
    case kInches:
    case kMms:
        unit_ = id == kMms ? 1 : 2;
        Refresh();
        break;
    case kPreview: Ui_InvalidateRect(GetItem(kPreview), nullptr, true); break;
    case kLoad: Load(); break;
    case kSave: Save(); break;
    case kSaveDefault: SaveAsDefault(); break;
    case kOk:
        LeaveAllFields();
        if (settings_.width != openWidth_ || settings_.height != openHeight_)
            for (PanelSymbolList& list : lists_)
                for (PanelSymbolPlacement* p = list.first; p; p = p->next)
                    if (!p->absolute)
                        p->changed = 1;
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
    if (!item || item->controlId != kPreview)
        return 1;
    PanelPreview preview(item->dc, item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
    preview.DrawPanel(settings_);
    preview.DrawUsableArea(settings_);
    for (const PanelSymbolList& list : lists_)
        preview.DrawSymbolBoxes(w_, settings_, list);
    preview.Restore();
    return 1;
}

void Pnl_ApplySymbolPages(Workspace* w, const PanelSetupDialog& dialog)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return;
    PanelSymbolList all;
    dialog.Gather(&all);
    Pnl_SyncSymbolPlacements(w, panel->symbolPlacements, all);
}

int Pnl_SetupCommand(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel || !panel->settings || !panel->symbolPlacements)
        return 0;
    PanelSettings* s = panel->settings;
    if (!s->setupDone && w->settings) {
        // The film box's size whichever way its corners are stored (a new workspace keeps the
        // lower corner first): a negative height left the preview blank and the panel unusable.
        const int32_t* f = w->settings->filmBox;
        s->width = Geom_Narrow(std::llabs(int64_t{f[2]} - f[0]));
        s->height = Geom_Narrow(std::llabs(int64_t{f[1]} - f[3]));
    }
    PanelSetupDialog dialog(w, *s, *panel->symbolPlacements);
    if (dialog.DoModal() != 1)
        return 0;
    Pnl_ApplySetup(w, &dialog.Settings());
    Pnl_ApplySymbolPages(w, dialog);
    App_SetModified(w);
    return 1;
}

const UiDlgTemplate* Pnl_SetupTemplate() { return &kTemplate; }
