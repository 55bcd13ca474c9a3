// Panelization > Venting: the Vent dialog edits a copy of the panel's vent patterns (names, offsets,
// flags, kind, polarity and layers); OK replays the whole list as the panel's operations and renders
// the vents.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_panel_files.h"
#include "dialogs/dlg_class.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_chooser.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/workspace.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_dlg_ops.h"
#include "panel/pnl_vent_defaults.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"

namespace {

using namespace pnldlg;

enum : int { kVents = 1000, kAdd = 1001, kRemove = 1002, kLayers = 1003, kAddLayer = 1004, kRemoveLayer = 1005, kEdgeOffset = 1006,
             kImageOffset = 1007, kSymbolOffset = 1008, kPolarity = 1009, kKind = 1011, kRobberBar = 1012,
             kOffsetPattern = 1013, kDefault = 1014, kImageLabel = 1017, kOutline = 1018, kNoPartials = 1019,
             kPatternOffsetLabel = 1020, kPatternOffsets = 1021, kLoad = 1200, kSave = 1201, kInches = 1202,
             kMms = 1203, kMils = 1204, kOk = 1998, kCancel = 1999 };

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Vents", 8, 8, 120, 20},
    {kVents, UiCtlKind::List, "", 8, 28, 150, 110, kUiDlgTabStop | kUiDlgBorder},
    {kAdd, UiCtlKind::Button, "Add", 8, 142, 72, 24, kUiDlgTabStop},
    {kRemove, UiCtlKind::Button, "Remove", 86, 142, 72, 24, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Layers", 8, 172, 120, 20},
    {kLayers, UiCtlKind::List, "", 8, 192, 150, 90, kUiDlgTabStop | kUiDlgBorder},
    {kAddLayer, UiCtlKind::Button, "Add", 8, 286, 72, 24, kUiDlgTabStop},
    {kRemoveLayer, UiCtlKind::Button, "Remove", 86, 286, 72, 24, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Offset from Edge", 170, 12, 130, 20},
    {kEdgeOffset, UiCtlKind::Edit, "", 304, 8, 90, 22, kUiDlgTabStop, 80},
    {kImageLabel, UiCtlKind::Text, "Offset from Images", 170, 38, 130, 20},
    {kImageOffset, UiCtlKind::Edit, "", 304, 34, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Offset from Symbols", 170, 64, 130, 20},
    {kSymbolOffset, UiCtlKind::Edit, "", 304, 60, 90, 22, kUiDlgTabStop, 80},
    {0, UiCtlKind::Text, "Polarity", 170, 90, 130, 20},
    {kPolarity, UiCtlKind::ComboList, "", 304, 86, 90, 120, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Pattern", 170, 116, 130, 20},
    {kKind, UiCtlKind::ComboList, "", 304, 112, 90, 120, kUiDlgTabStop},
    {kRobberBar, UiCtlKind::Check, "Robber Bar", 170, 142, 110, 20, kUiDlgTabStop},
    {kOutline, UiCtlKind::Check, "Outline", 170, 142, 110, 20, kUiDlgTabStop | kUiDlgHidden},
    {kNoPartials, UiCtlKind::Check, "No Partials", 170, 142, 110, 20, kUiDlgTabStop | kUiDlgHidden},
    {kOffsetPattern, UiCtlKind::Check, "Offset", 284, 142, 110, 20, kUiDlgTabStop | kUiDlgHidden},
    {kPatternOffsetLabel, UiCtlKind::Text, "Pattern offset", 170, 170, 130, 20, kUiDlgHidden},
    {kPatternOffsets, UiCtlKind::Edit, "", 304, 166, 90, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kInches, UiCtlKind::Radio, "Inches", 170, 200, 70, 20, kUiDlgGroup | kUiDlgTabStop},
    {kMms, UiCtlKind::Radio, "MMs", 244, 200, 60, 20},
    {kMils, UiCtlKind::Radio, "mils", 308, 200, 60, 20},
    {kDefault, UiCtlKind::Button, "Default", 170, 230, 72, 24, kUiDlgTabStop},
    {kLoad, UiCtlKind::Button, "Load...", 248, 230, 72, 24, kUiDlgTabStop},
    {kSave, UiCtlKind::Button, "Save...", 326, 230, 72, 24, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 226, 286, 80, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 314, 286, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"PANEL_VENT", "Vent", 404, 318, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

VentPattern* copyPattern(const VentPattern& src)
{
    auto* v = new VentPattern(src);
    v->next = nullptr;
    v->layers = nullptr;
    v->ventItems = v->outlineItems = nullptr; // geometry is made anew by the rendering
    for (const PanelLayerCell* c = src.layers; c; c = c->next)
        Vent_AddLayer(v, c->layer);
    return v;
}

void freePattern(VentPattern* v)
{
    Vent_ClearLayers(v);
    delete v;
}

class PanelVentDialog : public UiDialog {
public:
    PanelVentDialog(Workspace* w, const VentPattern* first) : w_(w), unit_(StartUnit(w))
    {
        precision_ = unit_ == kUnitsMm ? PrecisionFor(w, kUnitsMm) : 1000;
        for (const VentPattern* v = first; v; v = v->next)
            patterns_.push_back(copyPattern(*v));
        appended_ = static_cast<int>(patterns_.size());
        Relink();
        current_ = patterns_.empty() ? nullptr : patterns_.front();
        SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
    }
    ~PanelVentDialog() override
    {
        for (VentPattern* v : patterns_)
            freePattern(v);
    }
    const VentPattern* First() const { return patterns_.empty() ? nullptr : patterns_.front(); }

    int OnInitDialog(UiWindow*, UiWindow*, UiLParam) override
    {
        CenterOnScreen();
        ComboAdd(kPolarity, Text(864, 4).c_str());
        ComboAdd(kPolarity, Text(864, 5).c_str());
        for (int i = 1; i <= 3; ++i)
            ComboAdd(kKind, Text(864, i).c_str());
        FillVents();
        FillLayers();
        Refresh();
        return 1;
    }

    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code) override
    {
        if (id == kEdgeOffset || id == kImageOffset || id == kSymbolOffset || id == kPatternOffsets) {
            if (FieldLeft(*this, id, code))
                LeaveField(id);
            return 1;
        }
        switch (id) {
        case kIdOk: Ui_PostMessage(dialog, kWmNextDlgCtl, 0, 0); break;
        case kVents:
            if (code == kLbnSelChange)
                SelectByName();
            break;
        case kLayers: EnableItem(kRemoveLayer, ListGetSel(kLayers) >= 0); break;
        case kAdd: Add(); break;
        case kRemove: Remove(); break;
        case kAddLayer: AddLayers(); break;
        case kRemoveLayer: RemoveLayer(); break;
        case kPolarity:
            if (code == kCbnSelChange && current_)
                current_->polarity = ComboGetSel(kPolarity) == 1 ? 1 : 0;
            break;
        case kKind:
            if (code == kCbnSelChange && current_) {
                Vent_SetKind(current_, ComboGetSel(kKind) < 0 ? 0 : ComboGetSel(kKind));
                Refresh();
            }
            break;
        case kRobberBar: Toggle(&VentPattern::galvanic); break;
        case kOffsetPattern: Toggle(&VentPattern::offsetPattern); break;
        case kOutline: Toggle(&VentPattern::outline); break;
        case kNoPartials: Toggle(&VentPattern::noPartials); break;
        case kDefault:
            if (current_)
                Vent_SaveDefaults(current_);
            break;
        case kLoad: LoadOrSave(false); break;
        case kSave: LoadOrSave(true); break;
        case kInches:
        case kMms:
        case kMils:
            unit_ = id == kMms ? kUnitsMm : id == kMils ? kUnitsMil : kUnitsInch;
            precision_ = PrecisionFor(w_, unit_);
            Refresh();
            break;
        case kOk:
            for (int f : {kEdgeOffset, kImageOffset, kSymbolOffset})
                ReadField(f);
            if (current_ && current_->kind != kVentSolid && current_->offsetPattern)
                ReadField(kPatternOffsets);
            Ui_EndDialog(dialog, 1);
            break;
        case kCancel: Ui_EndDialog(dialog, 0); break;
        default: break;
        }
        return 1;
    }

private:
    void Relink()
    {
        for (size_t i = 0; i < patterns_.size(); ++i)
            patterns_[i]->next = i + 1 < patterns_.size() ? patterns_[i + 1] : nullptr;
    }

    void FillVents()
    {
        ListReset(kVents);
        int selected = -1;
        for (size_t i = 0; i < patterns_.size(); ++i) {
            ListAdd(kVents, patterns_[i]->name);
            if (patterns_[i] == current_)
                selected = static_cast<int>(i);
        }
        ListSetSel(kVents, selected);
    }

    void FillLayers()
    {
        ListReset(kLayers);
        for (const PanelLayerCell* c = current_ ? current_->layers : nullptr; c; c = c->next) {
            char label[128];
            ListAdd(kLayers, Layer_FormatLabel(c->layer, label, sizeof label));
        }
    }

    void SelectByName()
    {
        const int i = ListGetSel(kVents);
        if (i < 0 || i >= static_cast<int>(patterns_.size()))
            return;
        char name[kVentNameSize + 1] = {};
        if (ListGetTextLen(kVents, i) < static_cast<int>(sizeof name))
            ListGetText(kVents, i, name);
        for (VentPattern* v : patterns_)
            if (std::strcmp(v->name, name) == 0) {
                current_ = v;
                break;
            }
        FillLayers();
        Refresh();
    }

    void Add()
    {
        auto* v = new VentPattern{nullptr, nullptr, nullptr, nullptr};
        char name[kVentNameSize];
        Pnl_NextVentName(First(), ++appended_, name, sizeof name);
        Vent_SetName(v, name);
        Vent_LoadDefaults(v);
        patterns_.push_back(v);
        Relink();
        current_ = v;
        FillVents();
        FillLayers();
        Refresh();
    }

    void Remove()
    {
        if (!current_)
            return;
        const std::string caption = Text(3, 3);
        if (Ui_MessageBoxFlags(w_, Text(864, 6).c_str(), caption.c_str(), kMbYesNo | kMbIconExclamation) != kIdYes)
            return;
        for (size_t i = 0; i < patterns_.size(); ++i)
            if (patterns_[i] == current_) {
                freePattern(current_);
                patterns_.erase(patterns_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        Relink();
        current_ = patterns_.empty() ? nullptr : patterns_.front();
        FillVents();
        FillLayers();
        Refresh();
    }

    // The chooser's values are layer numbers + 1; a layer already on the pattern is not added twice.
    void AddLayers()
    {
        if (!current_ || !w_)
            return;
        std::vector<int32_t> chosen;
        if (LyrCmd_LayerMultiSelectDialog(w_, Window(), &chosen) == -2)
            return;
        for (int32_t n : chosen)
            if (n >= 1)
                Vent_AddLayer(current_, Layer_GetOrCreate(w_->layers, n - 1));
        FillLayers();
        Refresh();
    }

    void RemoveLayer()
    {
        const int i = ListGetSel(kLayers);
        if (!current_ || i < 0)
            return;
        char label[128] = {};
        if (ListGetTextLen(kLayers, i) >= static_cast<int>(sizeof label))
            return;
        ListGetText(kLayers, i, label);
        for (const PanelLayerCell* c = current_->layers; c; c = c->next) {
            char own[128];
            if (std::strcmp(Layer_FormatLabel(c->layer, own, sizeof own), label) == 0) {
                Vent_RemoveLayer(current_, c->layer);
                break;
            }
        }
        FillLayers();
        Refresh();
    }

    void Toggle(uint8_t VentPattern::*flag)
    {
        if (!current_)
            return;
        current_->*flag = current_->*flag ? 0 : 1;
        if (flag == &VentPattern::noPartials && current_->noPartials)
            current_->polarity = 0;
        Refresh();
    }

    void LeaveField(int id)
    {
        ReadField(id);
        Refresh();
    }

    void ReadField(int id)
    {
        if (!current_)
            return;
        const std::string text = FieldText(*this, id);
        if (id == kPatternOffsets) {
            int32_t x = 0, y = 0;
            Units_ParsePair(text.c_str(), &x, &y, unit_);
            current_->patternOffsetX = x < 0 ? 0 : x;
            current_->patternOffsetY = y < 0 ? 0 : y;
        } else {
            int64_t v = 0;
            if (ParseLength(text.c_str(), unit_, &v) && v >= 0) {
                int32_t* field = id == kEdgeOffset     ? &current_->panelOffset
                                 : id == kSymbolOffset ? &current_->symbolOffset
                                 : current_->galvanic  ? &current_->galvanicWidth
                                                       : &current_->imageOffset;
                *field = static_cast<int32_t>(v);
            }
        }
    }

    void LoadOrSave(bool save)
    {
        if (!current_)
            return;
        char path[1024] = {};
        if (!ChooseFile(Window(), "", "", Text(864, save ? 8 : 7), "vpt", save ? kUiFileSave : kUiFileOpen, path,
                        sizeof path))
            return;
        if (save)
            Dsn_WriteVentFile(current_, path);
        else if (Dsn_ReadVentFile(w_, path, current_))
            Refresh();
    }

    void ShowOnly(int id, bool on)
    {
        ShowItem(id, on);
        EnableItem(id, on);
    }

    void Refresh()
    {
        VentPattern* v = current_;
        for (int id : {kLayers, kAddLayer, kEdgeOffset, kImageOffset, kSymbolOffset, kPolarity, kKind, kDefault, kLoad, kSave})
            EnableItem(id, v != nullptr);
        EnableItem(kRemove, ListGetSel(kVents) >= 0);
        EnableItem(kRemoveLayer, ListGetSel(kLayers) >= 0);
        CheckRadio(kInches, kMils, unit_ == kUnitsMm ? kMms : unit_ == kUnitsMil ? kMils : kInches);
        if (!v) {
            for (int id : {kEdgeOffset, kImageOffset, kSymbolOffset, kPatternOffsets})
                SetItemText(id, "");
            ComboSetSel(kPolarity, 0);
            ComboSetSel(kKind, 0);
            for (int id : {kRobberBar, kOutline, kNoPartials, kOffsetPattern}) {
                CheckButton(id, 0);
                ShowItem(id, false);
            }
            SetItemText(kImageLabel, Text(864, 10).c_str());
            return;
        }
        // One place shows the flag the kind uses; the others are cleared with it.
        const bool solid = v->kind == kVentSolid, dots = v->kind == kVentDots, hatch = v->kind == kVentHatch;
        ShowOnly(kRobberBar, solid);
        ShowOnly(kNoPartials, dots);
        ShowOnly(kOutline, hatch);
        ShowOnly(kOffsetPattern, !solid);
        if (solid) {
            v->polarity = v->offsetPattern = v->outline = 0;
        } else if (dots) {
            v->galvanic = v->outline = 0;
            if (v->noPartials)
                v->polarity = 0;
        } else {
            v->galvanic = v->noPartials = 0;
        }
        EnableItem(kPolarity, !solid && !(dots && v->noPartials));
        const bool offsets = !solid && v->offsetPattern;
        ShowItem(kPatternOffsetLabel, offsets);
        ShowItem(kPatternOffsets, offsets);
        if (offsets)
            SetItemText(kPatternOffsets,
                        Units_FormatPairFixed(v->patternOffsetX, v->patternOffsetY, unit_, precision_).text);
        SetItemText(kEdgeOffset, Trimmed(v->panelOffset, unit_, precision_).c_str());
        SetItemText(kImageLabel, Text(864, v->galvanic ? 9 : 10).c_str());
        SetItemText(kImageOffset, Trimmed(v->galvanic ? v->galvanicWidth : v->imageOffset, unit_, precision_).c_str());
        SetItemText(kSymbolOffset, Trimmed(v->symbolOffset, unit_, precision_).c_str());
        ComboSetSel(kPolarity, v->polarity == 1 ? 1 : 0);
        ComboSetSel(kKind, v->kind);
        CheckButton(kRobberBar, v->galvanic);
        CheckButton(kOffsetPattern, v->offsetPattern);
        CheckButton(kOutline, v->outline);
        CheckButton(kNoPartials, v->noPartials);
    }

    Workspace* w_;
    int unit_;
    int precision_;
    std::vector<VentPattern*> patterns_;
    int appended_ = 0;
    VentPattern* current_ = nullptr;
};

} // namespace

void Pnl_NextVentName(const VentPattern* first, int count, char* out, int size)
{
    // The count alone can name a pattern that is still there (one removed before, numbers after
    // it kept): a second pattern of that name would be merged into the first by the operations.
    for (int n = count > 0 ? count : 1;; ++n) {
        std::snprintf(out, static_cast<size_t>(size), "Vent_%03d", n);
        bool taken = false;
        for (const VentPattern* v = first; v && !taken; v = v->next)
            taken = std::strcmp(v->name, out) == 0;
        if (!taken)
            return;
    }
}

int Pnl_VentCommand(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return 0;
    PanelVentDialog dialog(w, panel->firstVent);
    if (dialog.DoModal() != 1)
        return 0;
    Pnl_EmitVentOps(w, dialog.First());
    Cmd_Start(w, kCmdRedraw);
    App_SetModified(w);
    return 1;
}

const UiDlgTemplate* PnlDlg_VentTemplate() { return &kTemplate; }
