// Panelization > Create: the layout of the step images on the panel, automatic (rotation, spacing
// and copies, one derived from the other) or by hand; "Create" replays the layout as the panel's
// operations and places the symbols. The whole command cannot be undone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_class.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dispatch/cmd_command.h"
#include "journal/undo_journal.h"
#include "model/units.h"
#include "model/workspace.h"
#include "walk/ext_design.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/internal/pnl_sheet.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_dlg_ops.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_preview.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "platform/ui/ui_messages.h"

namespace {

using namespace pnldlg;

// The ids matter as numbers: OnCommand and ShowMode test them as ranges, and the sheet's edit
// fields lie in blocks of four, one block per column. So 1514 is kRowX + 2, the x field of the
// third row. A control inserted into a range is treated as one of its members.
enum : int { kWidth = 1100, kHeight = 1101, kLeft = 1104, kRight = 1105, kTop = 1106, kBottom = 1107,
             kInches = 1202, kMms = 1203, kPreview = 1207, kSheet = 1300, kSetup = 1301, kNcSupport = 1302,
             kRot0 = 1400, kRot270 = 1403, kBetween = 1404, kOffset = 1405, kSpacingX = 1406, kSpacingY = 1407,
             kCopiesX = 1408, kCopiesY = 1409, kComputeSpacing = 1410, kComputeCopies = 1411, kCreate = 1998,
             kCancel = 1999, kRotationGroup = 1412, kSpacingLabel = 1413, kCopiesLabel = 1414,
             // The spread sheet: sort buttons, four rows (id, rotation, x, y), Add, Delete, the scroll bar.
             kSortById = 1500, kSortByY = 1503, kRowId = 1504, kRowAngle = 1508, kRowX = 1512, kRowY = 1516,
             kRowLast = 1519, kAddImage = 1520, kDeleteImage = 1521, kSheetScroll = 1522 };
// Tied to the id blocks and to the rows written out in kItems. A fifth row needs new ids as well,
// since kRowAngle + 4 is already kRowX.
constexpr int kRows = 4;
constexpr int32_t kCmdViewAll = 405;
constexpr int32_t kCmdViewFilmBox = 411;

// Two layouts share one area: the automatic controls and the spread sheet overlap, and the sheet's
// items start hidden until ShowMode swaps the two sets. Items with id 0 are plain labels that the
// code does not address.
const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Width:", 8, 8, 60, 20},      {kWidth, UiCtlKind::Text, "", 70, 8, 90, 20},
    {0, UiCtlKind::Text, "Height:", 170, 8, 60, 20},   {kHeight, UiCtlKind::Text, "", 232, 8, 90, 20},
    {0, UiCtlKind::Text, "Left:", 8, 30, 60, 20},      {kLeft, UiCtlKind::Text, "", 70, 30, 90, 20},
    {0, UiCtlKind::Text, "Right:", 170, 30, 60, 20},   {kRight, UiCtlKind::Text, "", 232, 30, 90, 20},
    {0, UiCtlKind::Text, "Top:", 8, 52, 60, 20},       {kTop, UiCtlKind::Text, "", 70, 52, 90, 20},
    {0, UiCtlKind::Text, "Bottom:", 170, 52, 60, 20},  {kBottom, UiCtlKind::Text, "", 232, 52, 90, 20},
    {kRotationGroup, UiCtlKind::Group, "Rotation", 8, 78, 314, 44},
    {kRot0, UiCtlKind::Radio, "0", 16, 96, 60, 20, kUiDlgGroup | kUiDlgTabStop},
    {kRot0 + 1, UiCtlKind::Radio, "90", 90, 96, 60, 20},
    {kRot0 + 2, UiCtlKind::Radio, "180", 164, 96, 60, 20},
    {kRot270, UiCtlKind::Radio, "270", 238, 96, 60, 20},
    {kBetween, UiCtlKind::Radio, "Between", 8, 130, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kOffset, UiCtlKind::Radio, "Offset", 100, 130, 90, 20},
    {kSpacingLabel, UiCtlKind::Text, "Spacing:", 8, 158, 60, 20},
    {kSpacingX, UiCtlKind::Edit, "", 70, 154, 90, 22, kUiDlgTabStop, 80},
    {kSpacingY, UiCtlKind::Edit, "", 170, 154, 90, 22, kUiDlgTabStop, 80},
    {kCopiesLabel, UiCtlKind::Text, "Copies:", 8, 186, 60, 20},
    {kCopiesX, UiCtlKind::Edit, "", 70, 182, 90, 22, kUiDlgTabStop, 80},
    {kCopiesY, UiCtlKind::Edit, "", 170, 182, 90, 22, kUiDlgTabStop, 80},
    {kComputeSpacing, UiCtlKind::Radio, "Compute spacing", 8, 212, 130, 20, kUiDlgGroup | kUiDlgTabStop},
    {kComputeCopies, UiCtlKind::Radio, "Compute copies", 140, 212, 130, 20},
    {kSortById, UiCtlKind::Button, "Image Id", 8, 78, 60, 22, kUiDlgHidden | kUiDlgTabStop},
    {kSortById + 1, UiCtlKind::Button, "Rotation", 72, 78, 70, 22, kUiDlgHidden | kUiDlgTabStop},
    {kSortById + 2, UiCtlKind::Button, "X Location", 146, 78, 80, 22, kUiDlgHidden | kUiDlgTabStop},
    {kSortByY, UiCtlKind::Button, "Y Location", 230, 78, 80, 22, kUiDlgHidden | kUiDlgTabStop},
    {kRowId, UiCtlKind::Text, "", 8, 108, 60, 20, kUiDlgHidden},
    {kRowAngle, UiCtlKind::Edit, "", 72, 104, 70, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowX, UiCtlKind::Edit, "", 146, 104, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowY, UiCtlKind::Edit, "", 230, 104, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowId + 1, UiCtlKind::Text, "", 8, 134, 60, 20, kUiDlgHidden},
    {kRowAngle + 1, UiCtlKind::Edit, "", 72, 130, 70, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowX + 1, UiCtlKind::Edit, "", 146, 130, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowY + 1, UiCtlKind::Edit, "", 230, 130, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowId + 2, UiCtlKind::Text, "", 8, 160, 60, 20, kUiDlgHidden},
    {kRowAngle + 2, UiCtlKind::Edit, "", 72, 156, 70, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowX + 2, UiCtlKind::Edit, "", 146, 156, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowY + 2, UiCtlKind::Edit, "", 230, 156, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowId + 3, UiCtlKind::Text, "", 8, 186, 60, 20, kUiDlgHidden},
    {kRowAngle + 3, UiCtlKind::Edit, "", 72, 182, 70, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowX + 3, UiCtlKind::Edit, "", 146, 182, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kRowLast, UiCtlKind::Edit, "", 230, 182, 80, 22, kUiDlgHidden | kUiDlgTabStop, 80},
    {kSheetScroll, UiCtlKind::ScrollBar, "", 312, 104, 16, 100, kUiDlgHidden | kUiDlgVertical},
    {kAddImage, UiCtlKind::Button, "Add Image", 8, 212, 100, 24, kUiDlgHidden | kUiDlgTabStop},
    {kDeleteImage, UiCtlKind::Button, "Delete Image", 112, 212, 100, 24, kUiDlgHidden | kUiDlgTabStop},
    {kPreview, UiCtlKind::OwnerButton, "", 332, 8, 200, 200},
    {kInches, UiCtlKind::Radio, "Inches", 332, 214, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kMms, UiCtlKind::Radio, "MMs", 414, 214, 80, 20},
    {kSheet, UiCtlKind::Button, "Spread Sheet", 8, 244, 110, 24, kUiDlgTabStop},
    {kSetup, UiCtlKind::Button, "Panel Setup...", 124, 244, 110, 24, kUiDlgTabStop},
    {kNcSupport, UiCtlKind::Button, "Advanced NC Support...", 240, 244, 150, 24, kUiDlgHidden},
    {kCreate, UiCtlKind::Button, "Create", 352, 276, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 446, 276, 86, 24, kUiDlgTabStop},
};
// No item carries kIdOk. OnCommand answers that id by moving the focus on, so it does not close
// the dialog.
const UiDlgTemplate kTemplate {"PANEL_PARAMETERS", "Parameters", 540, 308, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The settings keep the full count and the cap applies where copies are drawn or made into images:
// 250 by 3 copies give 200 by 3 images, and a layout never holds more than 40000.
constexpr int32_t kMostCopies = 200; // per side, in the dialog's preview and image list

// Works on its own copies of the panel's settings, images and placements, so that Cancel needs no
// undoing here; PnlOps_RunCreateDialog carries the result over. images_ owns its elements and sets
// their order. Whatever changes that order or the number of images must call Relink, and a changed
// number must also be passed on to the scroll bar's range.
class PanelCreateDialog : public UiDialog {
public:
    // Reads panel.settings and panel.symbolPlacements without a test; PnlOps_CreateCommand has
    // checked both for null before it gets here.
    PanelCreateDialog(Workspace* w, const PanelContext& panel) : w_(w), unit_(StartUnit(w)), settings_(*panel.settings)
    {
        int32_t id = 1;
        for (const PanelImage* i = panel.images.first; i; i = i->next) {
            // The copied link still points into the panel's own list, so it is cut here and Relink
            // chains the copies among themselves.
            auto* copy = new PanelImage(*i);
            copy->next = nullptr;
            copy->id = id++; // the copies are numbered in list order
            images_.push_back(copy);
        }
        Relink();
        placements_.Assign(*panel.symbolPlacements);
        SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
    }
    ~PanelCreateDialog() override
    {
        // Images that DeleteImages or LayOut removed have already left the vector, so nothing is
        // deleted twice.
        for (PanelImage* i : images_)
            delete i;
        Ui_ScrollFreeAll(&scroll_);
    }

    // Setup and Create both end the dialog with 1, and this flag tells the caller which of them it
    // was.
    bool goToSetup = false;
    PanelSettings& Settings() { return settings_; }
    // The head of the chain that Relink built, null for an empty sheet. The images stay the
    // dialog's, and the pointer goes stale once LayOut or DeleteImages destroys them.
    const PanelImage* Images() const { return images_.empty() ? nullptr : images_.front(); }
    PanelSymbolList& Placements() { return placements_; }

    // Runs once per DoModal, and the same object is shown again after a trip to Panel Setup. What
    // belongs to one showing is therefore reset here and not in the constructor.
    int OnInitDialog(UiWindow* dialog, UiWindow*, UiLParam) override
    {
        goToSetup = false;
        // "Advanced NC Support..." shows only when the placements have NC layers to choose from.
        ShowItem(kNcSupport, PnlOps_HasNcSymbols(w_, &placements_) != 0);
        EnableItem(kNcSupport, true);
        CenterOnScreen();
        settings_.InitDefaults();
        // The upper limits that ReadField holds typed copies to. Computed after InitDefaults,
        // because they depend on the settings.
        max_ = Pnl_StepPageMaxCopies(&settings_);
        // Sorting reorders the vector alone, so the links have to be rebuilt after it.
        PnlOps_SortSheetImages(&images_, kPnlSheetById);
        Relink();
        Ui_ScrollFreeAll(&scroll_);
        // Created with the present number of images before Refresh runs, because LayOut then
        // corrects the range by the difference between the old and the new count.
        Ui_ScrollCreate(&scroll_, dialog, kSheetScroll, kSbCtl, 0, kRows, static_cast<int>(images_.size()), nullptr,
                        nullptr);
        Refresh();
        return 1;
    }

    int OnVScroll(UiWindow* dialog, UiWindow* bar, int code, int position) override
    {
        // A field finds its image through the scroll position, so text typed but not yet taken
        // must be stored before the position moves, or it would be lost when the rows are shown
        // again.
        TakeTypedRows();
        int changed = 0;
        Ui_ScrollApplyQuiet(&scroll_, dialog, kWmVScroll, bar, code, position, &changed);
        if (changed)
            RefreshSheet();
        return 1;
    }

    int OnDestroy(UiWindow*) override
    {
        Ui_ScrollFreeAll(&scroll_);
        return 0;
    }

    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code) override
    {
        // The spacing and copies fields are read when the focus leaves them, not at each
        // keystroke, so a half typed number is never laid out.
        if (id >= kSpacingX && id <= kCopiesY) {
            if (FieldLeft(*this, id, code))
                LeaveField(id);
            return 1;
        }
        if (id >= kRowAngle && id <= kRowLast) {
            // Setting a field's text also raises the change notice; refreshing_ keeps the dialog's
            // own writes from counting as typing.
            if (code == kEnChange && !refreshing_)
                typed_[id - kRowAngle] = true;
            if (FieldLeft(*this, id, code))
                TakeRow(id);
            return 1;
        }
        if (id >= kSortById && id <= kSortByY) {
            // Taken first, since after the sort the same row may show another image.
            TakeTypedRows();
            // The buttons' ids follow the order of PnlSheetKey: 1502 - 1500 = 2 is kPnlSheetByX.
            PnlOps_SortSheetImages(&images_, id - kSortById);
            Relink();
            Ui_ScrollSetPos(&scroll_, kSheetScroll, 0);
            RefreshSheet();
            return 1;
        }
        if (id >= kRot0 && id <= kRot270) {
            // The rotation is kept in quarter turns: 1402 - 1400 = 2 stands for 180 degrees.
            settings_.rotation = id - kRot0;
            Refresh();
            return 1;
        }
        switch (id) {
        // Moves the focus to the next control. The field that loses it is then read through
        // FieldLeft, as if the user had tabbed out.
        case kIdOk: Ui_PostMessage(dialog, kWmNextDlgCtl, 0, 0); break;
        case kBetween:
        case kOffset: settings_.spaceBetween = id == kBetween; Refresh(); break;
        case kComputeSpacing:
        case kComputeCopies: settings_.computeCopies = id == kComputeCopies; Refresh(); break;
        case kInches:
        // The lengths themselves do not change with the unit; Refresh writes them out again in the
        // new one.
        case kMms: unit_ = id == kMms ? 1 : 2; Refresh(); break;
        case kPreview:
            // In the manual mode LayOut returns at once, so a click on the picture just repaints
            // it.
            LayOut();
            Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
            break;
        case kSheet: SwitchMode(); break;
        case kSetup: goToSetup = true; Ui_EndDialog(dialog, 1); break;
        case kNcSupport: PnlOps_RunNcMapDialog(w_, &placements_); break;
        // AddImage shows the rows again, which would overwrite text still waiting in a field.
        case kAddImage: TakeTypedRows(); AddImage(); break;
        case kDeleteImage: TakeTypedRows(); DeleteImages(); break;
        case kCreate:
            // The loop may run over all four ids because ReadField skips the pair that is derived
            // under the current choice. A value out of range leaves the last good one standing.
            if (!settings_.manualImages)
                for (int f = kSpacingX; f <= kCopiesY; ++f)
                    ReadField(f);
            TakeTypedRows();
            // Copies given with Compute Spacing that the panel cannot hold would be laid over each
            // other at a negative spacing: refused (and said) as the statements refuse them.
            if (!settings_.manualImages && !settings_.computeCopies &&
                !PnlOps_CopiesFit(&settings_, settings_.copiesX, settings_.copiesY))
                break;
            goToSetup = false;
            Ui_EndDialog(dialog, 1);
            break;
        case kCancel:
        case kIdCancel: Ui_EndDialog(dialog, 0); break; // and the close box
        default: break;
        }
        return 1;
    }

    int OnDrawItem(UiWindow*, const UiDrawItem* item) override
    {
        if (!item || item->controlId != kPreview)
            return 1;
        PanelPreview preview(item->dc, item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
        // The panel goes first, so that the images and then the symbol boxes are drawn over it.
        preview.DrawPanel(settings_);
        if (settings_.manualImages) {
            preview.DrawImages(w_, Images());
        } else {
            // The automatic layout as it would be made: one image box per copy.
            const PanelPair origin = settings_.FirstImageOrigin(), step = settings_.ImageStep();
            const PanelPair size = settings_.ImageSize();
            for (int32_t j = 0; j < settings_.copiesY && j < kMostCopies; ++j)
                for (int32_t i = 0; i < settings_.copiesX && i < kMostCopies; ++i) {
                    // The product is formed in 64 bits, as a copy number times the step may leave
                    // 32. With an origin of 1000 and a step of 5000, copy i = 2 starts at x =
                    // 11000.
                    const int64_t x = origin.x + int64_t{i} * step.x, y = origin.y + int64_t{j} * step.y;
                    // The corners are given as upper left and lower right. Panel y grows upwards,
                    // so the upper edge is y + size.y.
                    preview.DrawBox(preview.LogicalX(int32_t(x)), preview.LogicalY(int32_t(y + size.y)),
                                    preview.LogicalX(int32_t(x + size.x)), preview.LogicalY(int32_t(y)), false);
                }
        }
        preview.DrawSymbolBoxes(w_, settings_, placements_);
        preview.Restore();
        return 1;
    }

private:
    // unit_ is 1 or 2 here, so the other case is inches, shown at a fixed 1000 whatever precision
    // the workspace has.
    int Precision() const { return unit_ == 1 ? PrecisionFor(w_, 1) : 1000; }

    // Brings the whole dialog in line with settings_, and is called after each change to them. The
    // order counts: Recompute derives the dependent values, LayOut makes images from them, and the
    // spacing and copies fields are written after both.
    void Refresh()
    {
        const int p = Precision();
        const Box b = settings_.BorderRect();
        SetItemText(kWidth, Fixed(settings_.width, unit_, p).c_str());
        SetItemText(kHeight, Fixed(settings_.height, unit_, p).c_str());
        SetItemText(kLeft, Fixed(b.xmin, unit_, p).c_str());
        SetItemText(kTop, Fixed(b.ymax, unit_, p).c_str());
        SetItemText(kRight, Fixed(b.xmax, unit_, p).c_str());
        SetItemText(kBottom, Fixed(b.ymin, unit_, p).c_str());
        CheckRadio(kInches, kMms, unit_ == 1 ? kMms : kInches);
        // The mask keeps the checked button within the group: a rotation of 5 quarter turns
        // selects 90.
        CheckRadio(kRot0, kRot270, kRot0 + (settings_.rotation & 3));
        CheckRadio(kBetween, kOffset, settings_.spaceBetween ? kBetween : kOffset);
        CheckRadio(kComputeSpacing, kComputeCopies, settings_.computeCopies ? kComputeCopies : kComputeSpacing);
        settings_.Recompute();
        LayOut();
        SetItemText(kSpacingX, Fixed(settings_.spacingX, unit_, p).c_str());
        SetItemText(kSpacingY, Fixed(settings_.spacingY, unit_, p).c_str());
        char text[32];
        // A derived count is shown with its fraction, such as 3.750, which tells how much room is
        // left over; a given count is a whole number.
        if (settings_.computeCopies) {
            std::snprintf(text, sizeof text, "%0.3lf", settings_.copiesFracX);
            SetItemText(kCopiesX, text);
            std::snprintf(text, sizeof text, "%0.3lf", settings_.copiesFracY);
            SetItemText(kCopiesY, text);
        } else {
            SetItemInt(kCopiesX, settings_.copiesX);
            SetItemInt(kCopiesY, settings_.copiesY);
        }
        // The pair that serves as input can be edited and the derived one is disabled. In the
        // manual mode both are, since neither drives the images.
        const bool automatic = !settings_.manualImages;
        for (int id = kSpacingX; id <= kSpacingY; ++id)
            EnableItem(id, automatic && settings_.computeCopies);
        for (int id = kCopiesX; id <= kCopiesY; ++id)
            EnableItem(id, automatic && !settings_.computeCopies);
        SetItemText(kSheet, Text(858, settings_.manualImages ? 1 : 2).c_str());
        ShowMode();
        RefreshSheet();
        Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
    }

    // The controls of the layout mode shown, the other mode's hidden.
    void ShowMode()
    {
        const bool sheet = settings_.manualImages != 0;
        for (int id : {int(kRotationGroup), int(kSpacingLabel), int(kCopiesLabel), int(kBetween), int(kOffset),
                       int(kSpacingX), int(kSpacingY), int(kCopiesX), int(kCopiesY), int(kComputeSpacing),
                       int(kComputeCopies)})
            ShowItem(id, !sheet);
        for (int id = kRot0; id <= kRot270; ++id)
            ShowItem(id, !sheet);
        // Relies on the sheet's controls filling the ids 1500 to 1522 without a gap and on no
        // other control lying between them.
        for (int id = kSortById; id <= kSheetScroll; ++id)
            ShowItem(id, sheet);
    }

    // Row i shows the image at the scroll position + i; a row without one is blank and disabled.
    void RefreshSheet()
    {
        // Held until the last field is written, so that none of the SetItemText calls below marks
        // a field as typed into.
        refreshing_ = true;
        // A negative position counts as the top, which also keeps the conversion to size_t below
        // from wrapping.
        const int top = Ui_ScrollGetPos(&scroll_, kSheetScroll) > 0 ? Ui_ScrollGetPos(&scroll_, kSheetScroll) : 0;
        const int p = Precision();
        for (int row = 0; row < kRows; ++row) {
            // With the sheet scrolled to 3, row 2 shows images_[5]; if there are just five images,
            // that row stays blank.
            const size_t at = static_cast<size_t>(top + row);
            const PanelImage* image = at < images_.size() ? images_[at] : nullptr;
            // Starts empty and is written for an existing image alone, so the id and the angle
            // come out blank in a row without one.
            char text[32] = "";
            if (image)
                std::snprintf(text, sizeof text, "%d", image->id);
            SetItemText(kRowId + row, text);
            if (image)
                std::snprintf(text, sizeof text, "%0.2lf", image->angle);
            SetItemText(kRowAngle + row, text);
            SetItemText(kRowX + row, image ? Fixed(image->x, unit_, p).c_str() : "");
            SetItemText(kRowY + row, image ? Fixed(image->y, unit_, p).c_str() : "");
            for (int id : {kRowAngle + row, kRowX + row, kRowY + row})
                EnableItem(id, image != nullptr);
        }
        // The fields now show the stored values, so nothing typed is pending. Callers that want to
        // keep pending text must take it before they refresh.
        for (bool& t : typed_)
            t = false;
        refreshing_ = false;
    }

    // The rows' fields typed into and not yet left are taken, as leaving them would.
    void TakeTypedRows()
    {
        for (int id = kRowAngle; id <= kRowLast; ++id)
            if (typed_[id - kRowAngle])
                TakeRow(id);
    }

    // A row's rotation ("%lf") or coordinate (in the unit) into its image, taken unchecked; the
    // image placed anew and the row shown again.
    void TakeRow(int id)
    {
        typed_[id - kRowAngle] = false;
        // The remainder gives the row and the block gives the column: id 1514 is (1514 - 1508) % 4
        // = row 2, and as it lies between kRowX and kRowY its value goes to x.
        const int row = (id - kRowAngle) % kRows;
        const int top = Ui_ScrollGetPos(&scroll_, kSheetScroll) > 0 ? Ui_ScrollGetPos(&scroll_, kSheetScroll) : 0;
        const size_t at = static_cast<size_t>(top + row);
        // The row lies past the last image, so there is nothing to store into.
        if (at >= images_.size())
            return;
        PanelImage* image = images_[at];
        const std::string text = FieldText(*this, id);
        if (id < kRowX) {
            double angle = 0;
            // "%lf" also accepts "nan" and "inf", hence the test for a finite value. Text that is
            // no number leaves the angle as it was.
            if (std::sscanf(text.c_str(), "%lf", &angle) == 1 && std::isfinite(angle))
                image->angle = angle;
        } else {
            int64_t v = 0;
            // ParseLength does not clamp, so the range is checked before the value is narrowed. On
            // failure the old coordinate stays, and RefreshSheet puts it back in the field.
            if (ParseLength(text.c_str(), unit_, &v) && v >= INT32_MIN && v <= INT32_MAX)
                (id < kRowY ? image->x : image->y) = static_cast<int32_t>(v);
        }
        // The image's boxes depend on its angle and place, so they must follow before the preview
        // draws them.
        Pnl_ImageRefreshBoxes(w_, image);
        RefreshSheet();
        Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
    }

    // A new image at the end: the next count as its id, the box of the first image (the design's
    // extents for an empty sheet); the sheet scrolled to the end.
    void AddImage()
    {
        auto* image = new PanelImage {};
        image->id = static_cast<int32_t>(images_.size()) + 1;
        // The box is chosen in steps: the first image's if there is one, else the extents of the
        // layers, else designBox. The last is assigned again because the failed call was handed
        // the address of box.
        Box box = settings_.designBox;
        if (!images_.empty())
            box = images_.front()->bbox;
        else if (!Ext_OfAllLayers(w_, &box))
            box = settings_.designBox;
        Pnl_ImageSetBBox(w_, image, box);
        images_.push_back(image);
        Relink();
        // The range grows before the position is set, so that the new end can be reached.
        Ui_ScrollAddRange(&scroll_, kSheetScroll, 1);
        Ui_ScrollSetPos(&scroll_, kSheetScroll, static_cast<int>(images_.size()));
        RefreshSheet();
        Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
    }

    void DeleteImages()
    {
        // The dialog destroys the chosen images and takes them out of the vector. The links of the
        // remaining ones may still point at them until Relink has run, so nothing may walk the
        // chain in between.
        const int removed = PnlOps_RunDeleteImagesDialog(w_, unit_, &images_);
        if (removed <= 0)
            return;
        Relink();
        Ui_ScrollSubRange(&scroll_, kSheetScroll, removed);
        Ui_ScrollSetPos(&scroll_, kSheetScroll, 0);
        RefreshSheet();
        Ui_InvalidateRect(GetItem(kPreview), nullptr, true);
    }

    // In the automatic mode the images are the layout's, made anew on every change (the spread
    // sheet then starts from them), numbered 1, 2, 3, ... row by row from the bottom. As many as
    // the preview draws at most.
    void LayOut()
    {
        // In the manual mode the images are the user's work and must not be replaced.
        if (settings_.manualImages)
            return;
        // Kept for the scroll bar, whose range is moved by the difference further down.
        const int before = static_cast<int>(images_.size());
        for (PanelImage* i : images_)
            delete i;
        images_.clear();
        const int32_t nx = std::min<int32_t>(settings_.copiesX, kMostCopies);
        const int32_t ny = std::min<int32_t>(settings_.copiesY, kMostCopies);
        for (const PanelGridPlace& g : PnlOps_ImageGridPlaces(w_, settings_.rotation, settings_.imageBox, nx, ny,
                                                           settings_.FirstImageOrigin(), settings_.ImageStep())) {
            auto* image = new PanelImage {};
            // The size is read before the image is appended, so the first one gets the id 1.
            image->id = static_cast<int32_t>(images_.size()) + 1;
            image->x = g.x, image->y = g.y, image->angle = g.angle;
            Pnl_ImageSetBBox(w_, image, settings_.imageBox);
            images_.push_back(image);
        }
        Relink();
        const int after = static_cast<int>(images_.size());
        // Going from 12 images to 20 adds 8 to the range; an equal count leaves it alone.
        if (after > before)
            Ui_ScrollAddRange(&scroll_, kSheetScroll, after - before);
        else if (after < before)
            Ui_ScrollSubRange(&scroll_, kSheetScroll, before - after);
        Ui_ScrollSetPos(&scroll_, kSheetScroll, 0);
    }

    // The images chained in the sheet's order, for the preview and the operations.
    void Relink()
    {
        // The last image gets a null link, which ends the walk for whoever follows the chain from
        // Images().
        for (size_t i = 0; i < images_.size(); ++i)
            images_[i]->next = i + 1 < images_.size() ? images_[i + 1] : nullptr;
    }

    // Refresh runs even if the text was refused, and so replaces it with the value still in force.
    void LeaveField(int id)
    {
        ReadField(id);
        Refresh();
    }

    void ReadField(int id)
    {
        if (id <= kSpacingY) {
            // With the copies given, the spacing is a result, and its field may show a rounded
            // figure; reading it back would alter the exact value.
            if (!settings_.computeCopies)
                return;
            int64_t v = 0;
            const int32_t least = id == kSpacingX ? settings_.minSpacingX : settings_.minSpacingY;
            // Values below the minimum spacing or beyond 32 bits are ignored, not clamped.
            if (ParseLength(FieldText(*this, id).c_str(), unit_, &v) && v >= least && v <= INT32_MAX)
                (id == kSpacingX ? settings_.spacingX : settings_.spacingY) = static_cast<int32_t>(v);
        } else {
            if (settings_.computeCopies)
                return;
            int ok = 0;
            const int n = GetItemInt(id, &ok);
            const int32_t most = id == kCopiesX ? max_.x : max_.y;
            // With a limit of 12, a typed 13 or 0 changes nothing. SetCopies takes both counts, so
            // the side that was not edited is passed back as it is.
            if (ok && n >= 1 && n <= most) {
                if (id == kCopiesX)
                    settings_.SetCopies(n, settings_.copiesY);
                else
                    settings_.SetCopies(settings_.copiesX, n);
            }
        }
    }

    // Going to the manual mode keeps the images that the last LayOut made as the starting point.
    // Going back discards the sheet: Refresh calls LayOut, which destroys the images and makes new
    // ones. Hence the question, with No as the default button.
    void SwitchMode()
    {
        const int ask = settings_.manualImages ? 5 : 4;
        const int answer = Ui_MessageBoxFlags(w_, Text(858, ask).c_str(), Text(858, 3).c_str(),
                                              kMbYesNo | kMbIconStop | kMbDefButton2);
        if (answer != kIdYes)
            return;
        settings_.manualImages = settings_.manualImages ? 0 : 1;
        Refresh();
    }

    Workspace* w_;
    int unit_;
    PanelSettings settings_;
    std::vector<PanelImage*> images_;
    UiScrollList scroll_ {};
    // One flag per edit field of the sheet, indexed by id - kRowAngle: twelve flags for the ids
    // 1508 to 1519.
    bool typed_[3 * kRows] = {};
    bool refreshing_ = false;
    PanelSymbolList placements_;
    // Filled in by OnInitDialog; until then a single copy per side is the limit.
    PanelPair max_ {1, 1};
};

} // namespace

// Shows the dialog until it ends with Create or Cancel, then turns its result into operations.
// Returns 1 if the layout was made and 0 on Cancel. Expects a complete panel, which
// PnlOps_CreateCommand has checked.
int PnlOps_RunCreateDialog(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    // One object serves all rounds of the loop, so the layout choices outlive a visit to Panel
    // Setup.
    PanelCreateDialog dialog(w, *panel);
    for (;;) {
        if (dialog.DoModal() != 1)
            return 0;
        // Done for Setup as well as for Create: the placements are assigned anew further down, and
        // NC layers chosen in this round would be lost with the old copies.
        PnlOps_CopyNcLayerChoices(w, dialog.Placements());
        if (!dialog.goToSetup)
            break;
        PnlOps_SetupCommand(w);
        // Setup changed the panel's own data, not the dialog's copies. The setup part of the
        // settings and the placements are fetched from there before the dialog is shown again.
        PanelSettings::CopySetup(&dialog.Settings(), panel->settings);
        dialog.Placements().Assign(*panel->symbolPlacements);
    }
    // The parameters come first, then the images, and the symbols last. The settings and images
    // are still the dialog's, so the object has to live until these calls are done.
    PnlOps_EmitImageParamOps(w, &dialog.Settings());
    PnlOps_EmitImageOps(w, dialog.Images());
    Cmd_RunOp(w, kPnlOpPlaceSymbols, 0, 0, 0, 0, 0, nullptr);
    // The film box is shown through its command, so that a recorded session replays it.
    if (w->settings && !w->settings->viewFilmBox[w->editorMode & 7])
        Cmd_Start(w, kCmdViewFilmBox);
    App_SetModified(w);
    PnlOps_DropVentGeometry(w);
    Cmd_Start(w, kCmdViewAll);
    return 1;
}

int PnlOps_CreateCommand(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    // The dialog's constructor dereferences both pointers, so a panel lacking either ends the
    // command here.
    if (!panel || !panel->settings || !panel->symbolPlacements)
        return 0;
    if (!panel->settings->setupDone) {
        Ui_WarningBox(w, Text(859, 1).c_str(), Text(859, 2).c_str());
        return 0;
    }
    // Placed symbols take their layers from the stackup: without one (and no to making it) nothing.
    if (panel->symbolPlacements->count > 0 && !Pnl_EnsureSymbolLayers(w))
        return 0;
    // The tag spans the whole dialog, visits to Setup included. PnlOps_RunCreateDialog has more
    // than one return, and calling it from here lets a cancelled run reach the pop too.
    Undo_BeginNonUndoable(w);
    const int done = PnlOps_RunCreateDialog(w);
    Undo_PopTag(w);
    return done;
}

const UiDlgTemplate* PnlOps_CreateTemplate() { return &kTemplate; }
