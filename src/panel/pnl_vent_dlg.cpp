// Panelization > Venting: the Vent dialog edits a copy of the panel's vent patterns (names, offsets,
// flags, kind, polarity and layers); OK replays the whole list as the panel's operations and renders
// the vents.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "designfile/dsn_panel_files.h"
#include "dialogs/dlg_class.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_chooser.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/units.h"
#include "model/workspace.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_preview.h"
#include "panel/pnl_dlg_ops.h"
#include "panel/pnl_vent_defaults.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"

namespace {

using namespace pnldlg;

enum : int { kVents = 1000, kAdd = 1001, kRemove = 1002, kLayers = 1003, kAddLayer = 1004, kRemoveLayer = 1005, kEdgeOffset = 1006,
             kImageOffset = 1007, kSymbolOffset = 1008, kPolarity = 1009, kKind = 1011, kRobberBar = 1012,
             kOffsetPattern = 1013, kDefault = 1014, kRedraw = 1015, kImageLabel = 1017, kOutline = 1018, kNoPartials = 1019,
             kPatternOffsetLabel = 1020, kPatternOffsets = 1021, kLoad = 1200, kSave = 1201, kInches = 1202,
             kMms = 1203, kMils = 1204, kPreview = 1207, kOk = 1998, kCancel = 1999 };

// The rows of the dot and hatch patterns sit below the pattern's settings, shown for its kind; their
// controls carry the page numbers moved up by 600 (dots) and 700 (hatch lines).
enum : int { kDotOn0 = 1600, kDotOn1 = 1601, kDotWidth0 = 1603, kDotStep0 = 1606, kDotShape0 = 1612,
             // A name ending in 0 is the control of the first row or line, and the next ones
             // follow it without a gap, so id minus base is the index: 1604 is the width of
             // dots[1]. The hatch steps must follow straight after the hatch widths, because
             // IsHatchField tests both as one range, 1703 to 1708.
             kDotOffset0 = 1614, kDotRowStep = 1616, kHatchOn0 = 1700, kHatchWidth0 = 1703, kHatchStep0 = 1706,
             kHatchAngle0 = 1709 };

// Controls of different kinds share places: Robber Bar, Outline and No Partials stand on one spot,
// and the dot rows lie over the hatch lines. They start hidden, and Refresh and RefreshRows show
// the ones the current kind uses, so two sets must not be shown at once.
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
    {kRedraw, UiCtlKind::Button, "Redraw", 8, 424, 80, 24, kUiDlgTabStop},
    {kLoad, UiCtlKind::Button, "Load...", 248, 230, 72, 24, kUiDlgTabStop},
    {kSave, UiCtlKind::Button, "Save...", 326, 230, 72, 24, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Shape", 70, 320, 80, 18, kUiDlgHidden},
    {0, UiCtlKind::Text, "Width", 154, 320, 70, 18, kUiDlgHidden},
    {kDotOn0, UiCtlKind::Check, "Row 1", 8, 340, 60, 20, kUiDlgTabStop | kUiDlgHidden},
    {kDotShape0, UiCtlKind::ComboList, "", 70, 340, 80, 100, kUiDlgTabStop | kUiDlgHidden},
    {kDotWidth0, UiCtlKind::Edit, "", 154, 340, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotStep0, UiCtlKind::Edit, "", 228, 340, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotOffset0, UiCtlKind::Edit, "", 302, 340, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotOn1, UiCtlKind::Check, "Row 2", 8, 366, 60, 20, kUiDlgTabStop | kUiDlgHidden},
    {kDotShape0 + 1, UiCtlKind::ComboList, "", 70, 366, 80, 100, kUiDlgTabStop | kUiDlgHidden},
    {kDotWidth0 + 1, UiCtlKind::Edit, "", 154, 366, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotStep0 + 1, UiCtlKind::Edit, "", 228, 366, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotOffset0 + 1, UiCtlKind::Edit, "", 302, 366, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kDotRowStep, UiCtlKind::Edit, "", 154, 392, 70, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchOn0, UiCtlKind::Check, "Line 1", 8, 340, 60, 20, kUiDlgTabStop | kUiDlgHidden},
    {kHatchOn0 + 1, UiCtlKind::Check, "Line 2", 8, 366, 60, 20, kUiDlgTabStop | kUiDlgHidden},
    {kHatchOn0 + 2, UiCtlKind::Check, "Line 3", 8, 392, 60, 20, kUiDlgTabStop | kUiDlgHidden},
    {kHatchWidth0, UiCtlKind::Edit, "", 70, 340, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchWidth0 + 1, UiCtlKind::Edit, "", 70, 366, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchWidth0 + 2, UiCtlKind::Edit, "", 70, 392, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchStep0, UiCtlKind::Edit, "", 154, 340, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchStep0 + 1, UiCtlKind::Edit, "", 154, 366, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchStep0 + 2, UiCtlKind::Edit, "", 154, 392, 80, 22, kUiDlgTabStop | kUiDlgHidden, 80},
    {kHatchAngle0, UiCtlKind::Combo, "", 238, 340, 80, 100, kUiDlgTabStop | kUiDlgHidden},
    {kHatchAngle0 + 1, UiCtlKind::Combo, "", 238, 366, 80, 100, kUiDlgTabStop | kUiDlgHidden},
    {kHatchAngle0 + 2, UiCtlKind::Combo, "", 238, 392, 80, 100, kUiDlgTabStop | kUiDlgHidden},
    {kPreview, UiCtlKind::OwnerButton, "", 404, 310, 104, 104},
    {kOk, UiCtlKind::Button, "OK", 340, 424, 80, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 428, 424, 80, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"PANEL_VENT", "Vent", 516, 456, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Copies a pattern so that it shares no list with the source. The struct copy brings the source's
// pointers along, so they are cleared before the layers are added; otherwise the new cells would
// go onto the panel's own list, and freePattern would later free that list. The cells are new, the
// layers they point to are shared.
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

// Frees one pattern and does not follow next: the dialog's vector holds each pattern once and
// frees them one by one.
void freePattern(VentPattern* v)
{
    Vent_ClearLayers(v);
    Item_FreeList(v->ventItems); // a Redraw's areas
    delete v;
}

// Edits go straight into current_, one of the copies in patterns_, and Refresh then writes the
// controls from it. The copies are also linked through next, as the panel's own list is, so the
// panel's functions can walk them. Since the panel's patterns are not written to, Cancel only has
// to drop the copies.
class PanelVentDialog : public UiDialog {
public:
    PanelVentDialog(Workspace* w, const VentPattern* first) : w_(w), unit_(StartUnit(w))
    {
        precision_ = unit_ == kUnitsMm ? PrecisionFor(w, kUnitsMm) : 1000;
        for (const VentPattern* v = first; v; v = v->next)
            patterns_.push_back(copyPattern(*v));
        // Numbering goes on from the count of patterns: with three of them the first Add asks for
        // number 4.
        appended_ = static_cast<int>(patterns_.size());
        // copyPattern leaves next null, so the chain has to be built before First() is of use.
        Relink();
        current_ = patterns_.empty() ? nullptr : patterns_.front();
        SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
    }
    // The copies go with the dialog after OK and Cancel alike, so the pointer from First() must be
    // used while the dialog object still lives.
    ~PanelVentDialog() override
    {
        for (VentPattern* v : patterns_)
            freePattern(v);
    }
    const VentPattern* First() const { return patterns_.empty() ? nullptr : patterns_.front(); }

    int OnInitDialog(UiWindow*, UiWindow*, UiLParam) override
    {
        CenterOnScreen();
        // The position in this list is the polarity stored in the pattern, 0 or 1, so the order of
        // the two texts matters.
        ComboAdd(kPolarity, Text(864, 4).c_str());
        ComboAdd(kPolarity, Text(864, 5).c_str());
        // Here too the position is the value: Refresh selects the line numbered by the pattern's
        // kind, and a choice is handed to Vent_SetKind as it stands.
        for (int i = 1; i <= 3; ++i)
            ComboAdd(kKind, Text(864, i).c_str());
        for (int row = 0; row < kVentDotRows; ++row) {
            // Position 0 is aperture type 1 and position 1 is type 2; RowCommand and RefreshRows
            // translate between the two.
            ComboAdd(kDotShape0 + row, "Round");
            ComboAdd(kDotShape0 + row, "Square");
        }
        for (int line = 0; line < kVentHatchLines; ++line)
            for (const char* angle : {"0.0", "45.0", "90.0", "135.0"})
                ComboAdd(kHatchAngle0 + line, angle);
        // The lists are filled before Refresh, which enables the Remove buttons by what is
        // selected in them.
        FillVents();
        FillLayers();
        Refresh();
        return 1;
    }

    // The current pattern's tile: its dots or hatch lines; a solid pattern leaves the cleared
    // control.
    int OnDrawItem(UiWindow*, const UiDrawItem* item) override
    {
        if (!item || item->controlId != kPreview)
            return 1;
        PanelPreview preview(item->dc, item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
        if (current_ && current_->kind == kVentDots)
            preview.DrawDotPattern(current_);
        else if (current_ && current_->kind == kVentHatch)
            preview.DrawHatchPattern(current_);
        preview.Restore();
        return 1;
    }

    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code) override
    {
        // An edit field is read when it is left, not at each keystroke, so half-typed text does
        // not reach the pattern.
        if (id == kEdgeOffset || id == kImageOffset || id == kSymbolOffset || id == kPatternOffsets) {
            if (FieldLeft(*this, id, code))
                LeaveField(id);
            return 1;
        }
        // The row controls are claimed here, so their ids do not reach the switch below.
        if (RowCommand(id, code))
            return 1;
        switch (id) {
        // kIdOk is not the OK button, which is kOk. It only moves the focus to the next control,
        // and the dialog stays open.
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
                // No selection, a negative position, counts as kind 0. Refresh must follow, since
                // the kind decides which flags and rows are shown and which are cleared.
                Vent_SetKind(current_, ComboGetSel(kKind) < 0 ? 0 : ComboGetSel(kKind));
                Refresh();
            }
            break;
        case kRobberBar: Toggle(&VentPattern::galvanic); break;
        case kOffsetPattern: Toggle(&VentPattern::offsetPattern); break;
        case kOutline: Toggle(&VentPattern::outline); break;
        case kNoPartials: Toggle(&VentPattern::noPartials); break;
        case kDefault:
            // Default stores the current pattern's settings as the defaults that Add gives to new
            // patterns; it does not reset the pattern.
            if (current_)
                PnlVent_SaveDefaults(current_);
            break;
        case kRedraw: Redraw(); break;
        case kLoad: LoadOrSave(false); break;
        case kSave: LoadOrSave(true); break;
        case kInches:
        case kMms:
        case kMils:
            // Only the display changes with the unit. The patterns keep their stored lengths, and
            // Refresh writes them out again in the new unit.
            unit_ = id == kMms ? kUnitsMm : id == kMils ? kUnitsMil : kUnitsInch;
            precision_ = PrecisionFor(w_, unit_);
            Refresh();
            break;
        case kOk:
            // The field being typed in may not have been left yet, so OK reads the fields once
            // more. They belong to the current pattern.
            for (int f : {kEdgeOffset, kImageOffset, kSymbolOffset})
                ReadField(f);
            // The offsets field is read only while it is shown. Refresh does not rewrite it when
            // hidden, so it can still hold another pattern's numbers.
            if (current_ && current_->kind != kVentSolid && current_->offsetPattern)
                ReadField(kPatternOffsets);
            // The rows are read before the dialog ends, while their controls can still be asked.
            ReadRows();
            Ui_EndDialog(dialog, 1);
            break;
        case kCancel:
        case kIdCancel: Ui_EndDialog(dialog, 0); break; // and the close box
        default: break;
        }
        return 1;
    }

private:
    // Rebuilds the next chain from the vector. It must run after each change to patterns_: a
    // removed pattern would otherwise stay linked, and name searches and the area building would
    // walk into freed memory.
    void Relink()
    {
        for (size_t i = 0; i < patterns_.size(); ++i)
            patterns_[i]->next = i + 1 < patterns_.size() ? patterns_[i + 1] : nullptr;
    }

    void FillVents()
    {
        ListReset(kVents);
        // The selection stays -1 when there is no current pattern.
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
        // The text is fetched only if it fits with its closing zero. The line's text, not its
        // position, finds the pattern, and the first pattern of that name is taken.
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

    // The dialog's patterns shown on the panel without applying them: for the one repaint the
    // panel holds the copy, with its areas made anew; then its own list comes back.
    void Redraw()
    {
        PanelContext* panel = Pnl_Of(w_);
        if (!panel)
            return;
        // The areas of an earlier Redraw are freed first, and the pointers cleared, so the
        // building starts from patterns without areas.
        for (VentPattern* v : patterns_) {
            Item_FreeList(v->ventItems);
            v->ventItems = nullptr;
        }
        VentPattern* const ownFirst = panel->firstVent;
        VentPattern* const ownLast = panel->lastVent;
        VentPattern* const ownCurrent = panel->currentVent;
        // First, last and current are swapped together: all three must point into the same list
        // while the areas are built and painted.
        panel->firstVent = patterns_.empty() ? nullptr : patterns_.front();
        panel->lastVent = patterns_.empty() ? nullptr : patterns_.back();
        panel->currentVent = current_;
        PnlOps_BuildVentAreas(w_, panel);
        Model_Services().redrawAll(w_);
        // The panel must get its own pointers back before this returns. The copies are freed with
        // the dialog, and the panel would be left holding freed patterns.
        panel->firstVent = ownFirst, panel->lastVent = ownLast, panel->currentVent = ownCurrent;
    }

    void Add()
    {
        // The four leading pointers are set to null and the remaining members get their initial
        // values, so the pattern starts without layers or areas.
        auto* v = new VentPattern{nullptr, nullptr, nullptr, nullptr};
        char name[kVentNameSize];
        // The counter rises with each Add and does not fall with Remove. With Vent_001 and
        // Vent_003 in the list it starts at 2: the first Add asks for 3, finds it taken and gets
        // Vent_004; the next asks for 4 and gets Vent_005.
        PnlOps_NextVentName(First(), ++appended_, name, sizeof name);
        Vent_SetName(v, name);
        PnlVent_LoadDefaults(v);
        patterns_.push_back(v);
        // The link comes after the push and before the lists are filled, so the new pattern is
        // last both in the vector and in the chain.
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
        const char* prompt = Msg_GetPrompt(3);
        const std::string caption = prompt ? prompt : "";
        // Any answer but Yes keeps the pattern.
        if (Ui_MessageBoxFlags(w_, Text(864, 6).c_str(), caption.c_str(), kMbYesNo | kMbIconExclamation) != kIdYes)
            return;
        for (size_t i = 0; i < patterns_.size(); ++i)
            if (patterns_[i] == current_) {
                // From here until current_ is set again it points to freed memory. Relink may run
                // in between because it goes by the vector alone, but FillVents, FillLayers and
                // Refresh use current_ and must wait.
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
        // A result of -2 leaves the pattern's layers as they were.
        if (LyrCmd_LayerMultiSelectDialog(w_, Window(), &chosen) == -2)
            return;
        // A chosen 5 means layer 4. Values below 1 stand for no layer and are passed over.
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
        // A label too long for the buffer is not fetched, and no layer is removed.
        char label[128] = {};
        if (ListGetTextLen(kLayers, i) >= static_cast<int>(sizeof label))
            return;
        ListGetText(kLayers, i, label);
        for (const PanelLayerCell* c = current_->layers; c; c = c->next) {
            char own[128];
            // Labels are compared, made by the same formatter and to the same size as FillLayers
            // used, so a change to one call must be made in the other.
            if (std::strcmp(Layer_FormatLabel(c->layer, own, sizeof own), label) == 0) {
                Vent_RemoveLayer(current_, c->layer);
                // The loop must stop here: the cell just removed cannot be asked for its next one.
                break;
            }
        }
        FillLayers();
        Refresh();
    }

    // One function serves the four check boxes: the caller names the flag as a pointer to member,
    // and the value is kept to 0 or 1.
    void Toggle(uint8_t VentPattern::*flag)
    {
        if (!current_)
            return;
        current_->*flag = current_->*flag ? 0 : 1;
        // No Partials goes with polarity 0 only. Refresh keeps to the same rule and disables the
        // polarity list while the flag is on.
        if (flag == &VentPattern::noPartials && current_->noPartials)
            current_->polarity = 0;
        Refresh();
    }

    void LeaveField(int id)
    {
        ReadField(id);
        // Writing the fields again after reading puts the stored value back over text that was
        // refused.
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
            // A negative half of the pair becomes 0 on its own; the other half is kept.
            current_->patternOffsetX = x < 0 ? 0 : x;
            current_->patternOffsetY = y < 0 ? 0 : y;
        } else {
            int64_t v = 0;
            // Text that is no length, or a negative one, leaves the stored value alone.
            if (ParseLength(text.c_str(), unit_, &v) && v >= 0) {
                // The image offset field has two meanings: with Robber Bar on it edits the
                // galvanic width, otherwise the offset from images. Refresh picks the label and
                // the number by the same flag, so the two must agree.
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
        // Leaving the chooser without a file ends here, with nothing read or written.
        if (!ChooseFile(Window(), "", "", Text(864, save ? 8 : 7), "vpt", save ? kUiFileSave : kUiFileOpen, path,
                        sizeof path))
            return;
        // Writing a file changes nothing that is shown, so Refresh follows a successful load only.
        if (save)
            Dsn_WriteVentFile(current_, path);
        else if (Dsn_ReadVentFile(w_, path, current_))
            Refresh();
    }

    bool IsDotField(int id) const
    {
        return id == kDotWidth0 || id == kDotWidth0 + 1 || id == kDotStep0 || id == kDotStep0 + 1 ||
               id == kDotOffset0 || id == kDotOffset0 + 1 || id == kDotRowStep;
    }
    // This covers widths and steps in one range, three ids each; the angles after them are combo
    // boxes and are handled apart.
    bool IsHatchField(int id) const { return id >= kHatchWidth0 && id < kHatchStep0 + kVentHatchLines; }

    // The rows' controls: 1 when the id is one of them.
    bool RowCommand(int id, uint32_t code)
    {
        if (IsDotField(id) || IsHatchField(id)) {
            if (FieldLeft(*this, id, code)) {
                // Reading and then rewriting the rows restores the stored number where the typed
                // one was refused, and also repaints the preview.
                ReadRowField(id);
                RefreshRows();
            }
            return true;
        }
        if (id >= kHatchAngle0 && id < kHatchAngle0 + kVentHatchLines) {
            if (code == kCbnKillFocus || code == kCbnSelChange) {
                // After a choice from the list the text comes from the chosen line, on leaving the
                // box from what was typed in it.
                ReadAngle(id - kHatchAngle0, code == kCbnSelChange);
                RefreshRows();
            }
            return true;
        }
        // Without a pattern there is nothing to change, but the rows' ids are still reported as
        // handled.
        if (!current_)
            return id == kDotOn0 || id == kDotOn1 || id == kDotShape0 || id == kDotShape0 + 1 ||
                   (id >= kHatchOn0 && id < kHatchOn0 + kVentHatchLines);
        if (id == kDotOn1) {
            current_->dots[1].enabled = current_->dots[1].enabled ? 0 : 1;
        } else if (id == kDotShape0 || id == kDotShape0 + 1) {
            // The shape list's other notices are claimed but change nothing.
            if (code != kCbnSelChange)
                return true;
            // With the second row's id, 1613, the index is 1. Position 1 in the list, Square, is
            // stored as type 2, anything else as type 1.
            current_->dots[id - kDotShape0].apertureType = ComboGetSel(id) == 1 ? 2 : 1;
        } else if (id == kHatchOn0 + 1 || id == kHatchOn0 + 2) {
            VentHatchLine& h = current_->hatch[id - kHatchOn0];
            h.enabled = h.enabled ? 0 : 1;
        } else if (id != kDotOn0 && id != kHatchOn0) { // the first row and line are always on
            return false;
        }
        // A click on the first row's or line's box changes no data and comes here too, where
        // RefreshRows sets its check mark again.
        RefreshRows();
        return true;
    }

    void ReadRowField(int id)
    {
        int64_t v = 0;
        // The length is parsed in 64 bits and refused above 32, so a huge entry keeps the old
        // value instead of wrapping round.
        if (!current_ || !ParseLength(FieldText(*this, id).c_str(), unit_, &v) || v > INT32_MAX)
            return;
        const int32_t value = static_cast<int32_t>(v);
        VentPattern* p = current_;
        if (id == kDotRowStep) {
            if (value > 0)
                p->rowStep = value;
        } else if (id == kDotOffset0 || id == kDotOffset0 + 1) {
            // An offset may be 0, unlike the row step above and the widths and steps below, so it
            // is tested before the general check for positive values.
            if (value >= 0)
                p->dots[id - kDotOffset0].offset = value;
        } else if (value <= 0) {
            return; // widths and steps must be positive
        } else if (id == kDotWidth0 || id == kDotWidth0 + 1) {
            p->dots[id - kDotWidth0].size = value;
        } else if (id == kDotStep0 || id == kDotStep0 + 1) {
            p->dots[id - kDotStep0].step = value;
        } else if (id < kHatchStep0) {
            // Only hatch ids are left at this point, so one comparison with 1706 parts widths from
            // steps: 1704 is the width of hatch[1], 1707 its step.
            p->hatch[id - kHatchWidth0].width = value;
        } else {
            p->hatch[id - kHatchStep0].step = value;
        }
    }

    void ReadAngle(int line, bool fromList)
    {
        if (!current_)
            return;
        char text[81] = {};
        const int id = kHatchAngle0 + line;
        if (fromList)
            ComboGetText(id, ComboGetSel(id), text);
        else
            GetItemText(id, text, sizeof text);
        double angle = 0.0;
        int end = 0;
        // Text without a number leaves the angle alone. A half turn is enough for a hatch line,
        // which has no direction: 225 and 45 degrees draw the same line.
        if (Units_ScanNumber(text, &angle, &end) > 0)
            current_->hatch[line].angle = Geom_NormalizeAngle(angle, 180.0);
    }

    // OK takes what stands in the rows of the kind.
    void ReadRows()
    {
        if (!current_)
            return;
        if (current_->kind == kVentDots) {
            // The first row is read without asking for its flag, because RefreshRows keeps it on.
            for (int id : {kDotWidth0, kDotStep0, kDotOffset0, kDotRowStep})
                ReadRowField(id);
            if (current_->dots[1].enabled)
                for (int id : {kDotWidth0 + 1, kDotStep0 + 1, kDotOffset0 + 1})
                    ReadRowField(id);
        } else if (current_->kind == kVentHatch) {
            // Lines that are off must be skipped: their angle box shows 0.00, and reading it would
            // overwrite the angle the pattern still holds.
            for (int line = 0; line < kVentHatchLines; ++line)
                if (current_->hatch[line].enabled) {
                    ReadRowField(kHatchWidth0 + line);
                    ReadRowField(kHatchStep0 + line);
                    ReadAngle(line, false);
                }
        }
    }

    void RefreshRows()
    {
        // The preview is only marked for repainting here; OnDrawItem later draws it from current_,
        // whatever changed.
        Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
        const bool dots = current_ && current_->kind == kVentDots;
        const bool hatch = current_ && current_->kind == kVentHatch;
        // Both sets are shown or hidden on each call, so a change of kind, or having no pattern at
        // all, leaves no row of the other kind standing.
        for (int row = 0; row < kVentDotRows; ++row)
            for (int id : {kDotOn0 + row, kDotShape0 + row, kDotWidth0 + row, kDotStep0 + row, kDotOffset0 + row})
                ShowItem(id, dots);
        ShowItem(kDotRowStep, dots);
        for (int line = 0; line < kVentHatchLines; ++line)
            for (int id : {kHatchOn0 + line, kHatchWidth0 + line, kHatchStep0 + line, kHatchAngle0 + line})
                ShowItem(id, hatch);
        if (dots) {
            // This writes to the pattern, not just the box: a pattern loaded with its first row
            // off has it turned on here, and its first hatch line likewise below.
            current_->dots[0].enabled = 1;
            for (int row = 0; row < kVentDotRows; ++row) {
                const VentDotRow& d = current_->dots[row];
                const bool on = d.enabled != 0;
                CheckButton(kDotOn0 + row, on);
                for (int id : {kDotShape0 + row, kDotWidth0 + row, kDotStep0 + row, kDotOffset0 + row})
                    EnableItem(id, on);
                // A row that is off shows no shape and blank fields. Its numbers stay in the
                // pattern and come back when the row is turned on.
                ComboSetSel(kDotShape0 + row, on ? (d.apertureType == 2 ? 1 : 0) : -1);
                SetItemText(kDotWidth0 + row, on ? Trimmed(d.size, unit_, precision_).c_str() : "");
                SetItemText(kDotStep0 + row, on ? Trimmed(d.step, unit_, precision_).c_str() : "");
                SetItemText(kDotOffset0 + row, on ? Trimmed(d.offset, unit_, precision_).c_str() : "");
            }
            SetItemText(kDotRowStep, Trimmed(current_->rowStep, unit_, precision_).c_str());
        }
        if (hatch) {
            current_->hatch[0].enabled = 1;
            for (int line = 0; line < kVentHatchLines; ++line) {
                const VentHatchLine& h = current_->hatch[line];
                const bool on = h.enabled != 0;
                CheckButton(kHatchOn0 + line, on);
                for (int id : {kHatchWidth0 + line, kHatchStep0 + line, kHatchAngle0 + line})
                    EnableItem(id, on);
                char angle[32];
                // OK reads this text back, so an angle keeps two decimals: 22.567 is shown as
                // 22.57 and stored so.
                std::snprintf(angle, sizeof angle, "%0.2lf", on ? h.angle : 0.0);
                SetItemText(kHatchWidth0 + line, on ? Trimmed(h.width, unit_, precision_).c_str() : "");
                SetItemText(kHatchStep0 + line, on ? Trimmed(h.step, unit_, precision_).c_str() : "");
                SetItemText(kHatchAngle0 + line, angle);
            }
        }
    }

    // Showing and enabling go together, so a hidden flag cannot be worked from the keyboard
    // either.
    void ShowOnly(int id, bool on)
    {
        ShowItem(id, on);
        EnableItem(id, on);
    }

    // Writes the current pattern to the controls, and first brings its flags in line with its
    // kind. It does not fill the two lists: callers that changed them do that before, because the
    // Remove buttons follow the lists' selection.
    void Refresh()
    {
        VentPattern* v = current_;
        for (int id : {kLayers, kAddLayer, kEdgeOffset, kImageOffset, kSymbolOffset, kPolarity, kKind, kDefault, kLoad, kSave})
            EnableItem(id, v != nullptr);
        EnableItem(kRemove, ListGetSel(kVents) >= 0);
        EnableItem(kRemoveLayer, ListGetSel(kLayers) >= 0);
        CheckRadio(kInches, kMils, unit_ == kUnitsMm ? kMms : unit_ == kUnitsMil ? kMils : kInches);
        // With no pattern the fields are emptied and the flags hidden. RefreshRows still has to
        // run, as it hides both sets of rows and clears the preview.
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
            RefreshRows();
            return;
        }
        // One place shows the flag the kind uses; the others are cleared with it.
        const bool solid = v->kind == kVentSolid, dots = v->kind == kVentDots, hatch = v->kind == kVentHatch;
        ShowOnly(kRobberBar, solid);
        ShowOnly(kNoPartials, dots);
        ShowOnly(kOutline, hatch);
        ShowOnly(kOffsetPattern, !solid);
        if (solid) {
            // Clearing is lasting: a dot pattern switched to solid and back to dots finds Offset
            // off and its polarity 0.
            v->polarity = v->offsetPattern = v->outline = 0;
        } else if (dots) {
            v->galvanic = v->outline = 0;
            if (v->noPartials)
                v->polarity = 0;
        } else {
            v->galvanic = v->noPartials = 0;
        }
        // The polarity can be chosen for hatch patterns, and for dots while No Partials is off.
        EnableItem(kPolarity, !solid && !(dots && v->noPartials));
        const bool offsets = !solid && v->offsetPattern;
        ShowItem(kPatternOffsetLabel, offsets);
        ShowItem(kPatternOffsets, offsets);
        // The text is written only when the field shows. OK reads the field under the same
        // condition, and the two must be kept alike.
        if (offsets)
            SetItemText(kPatternOffsets,
                        Units_FormatPairFixed(v->patternOffsetX, v->patternOffsetY, unit_, precision_).text);
        SetItemText(kEdgeOffset, Trimmed(v->panelOffset, unit_, precision_).c_str());
        SetItemText(kImageLabel, Text(864, v->galvanic ? 9 : 10).c_str());
        // This has to come after the flags are cleared above: a pattern just switched from solid
        // to dots has galvanic 0 by now and shows its image offset, not the galvanic width.
        SetItemText(kImageOffset, Trimmed(v->galvanic ? v->galvanicWidth : v->imageOffset, unit_, precision_).c_str());
        SetItemText(kSymbolOffset, Trimmed(v->symbolOffset, unit_, precision_).c_str());
        ComboSetSel(kPolarity, v->polarity == 1 ? 1 : 0);
        ComboSetSel(kKind, v->kind);
        CheckButton(kRobberBar, v->galvanic);
        CheckButton(kOffsetPattern, v->offsetPattern);
        CheckButton(kOutline, v->outline);
        CheckButton(kNoPartials, v->noPartials);
        // The rows come last, so that they and the preview show the pattern with its flags already
        // settled.
        RefreshRows();
    }

    Workspace* w_;
    // The unit and its precision serve the fields' text only; the lengths in the patterns do not
    // depend on them.
    int unit_;
    int precision_;
    // Owns the copies, in the order shown in the list and followed by their next links.
    std::vector<VentPattern*> patterns_;
    int appended_ = 0;
    // One of patterns_, not owned apart from it; null exactly when the vector is empty.
    VentPattern* current_ = nullptr;
};

} // namespace

void PnlOps_NextVentName(const VentPattern* first, int count, char* out, int size)
{
    // The count alone can name a pattern that is still there (one removed before, numbers after
    // it kept): a second pattern of that name would be merged into the first by the operations.
    for (int n = count > 0 ? count : 1;; ++n) {
        // Numbers have at least three digits: 7 gives "Vent_007", 1000 gives "Vent_1000". The
        // buffer must have room for the whole number, since names cut short would come out equal
        // and a taken one could not be passed.
        std::snprintf(out, static_cast<size_t>(size), "Vent_%03d", n);
        bool taken = false;
        // Each candidate is compared with the whole list. The list is finite, so a free number is
        // reached in the end.
        for (const VentPattern* v = first; v && !taken; v = v->next)
            taken = std::strcmp(v->name, out) == 0;
        if (!taken)
            return;
    }
}

int PnlOps_VentCommand(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return 0;
    PanelVentDialog dialog(w, panel->firstVent);
    // Any result but OK returns before the first operation, so the panel, the screen and the
    // modified mark stay untouched.
    if (dialog.DoModal() != 1)
        return 0;
    // The operations are made from the dialog's copies, so this must come before the dialog goes
    // out of scope. An empty list is handed over as null. The redraw follows the operations, so
    // that it shows their result.
    PnlOps_EmitVentOps(w, dialog.First());
    Cmd_Start(w, kCmdRedraw);
    App_SetModified(w);
    return 1;
}

const UiDlgTemplate* PnlOps_VentTemplate() { return &kTemplate; }
