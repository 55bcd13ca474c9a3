// The Print command's dialog "GPlotDlg": the layers and composites of the design with their plot
// settings, the plot device's orientation and header, and PLOT!, which records the plot as the
// operations a macro replays. Fitting, centring and the size check work on the page preview,
// whose pictures the mouse moves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_setting_change.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_dialog.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_paper.h"

namespace {

// The ids of the controls in kItems, on which command() switches. 1024 and 1025 are already taken
// there by the captions of the two pen buttons, so a new control needs another number.
enum : int {
    kFrame = 1000, kPrinters = 1001, kPortrait = 1002, kLandscape = 1003, kSetup = 1004, kAll = 1005, kMirror = 1006, kRotate = 1007,
    kCenter = 1008, kTile = 1009, kFit = 1010, kScale = 1011, kDraws = 1012, kFlashes = 1013, kBlack = 1014,
    kLayers = 1015, kSeparate = 1016, kPlot = 1017, kShown = 1018, kPaperText = 1019, kScaleLabel = 1020,
    kFilled = 1021, kHeader = 1022, kAlign = 1023,
};

// clang-format off
const UiDlgItem kItems[] = {
    // The preview frame: the dialog paints it and takes its clicks, so the control stays hidden.
    {kFrame, UiCtlKind::Picture, "", 8, 8, 288, 288, kUiDlgHidden},
    {kPrinters, UiCtlKind::ComboList, "", 304, 8, 150, 20, kUiDlgHidden},
    {kPortrait, UiCtlKind::Radio, "Portrait", 304, 34, 90, 18, kUiDlgTabStop | kUiDlgGroup},
    {kLandscape, UiCtlKind::Radio, "Landscape", 304, 54, 90, 18},
    {kHeader, UiCtlKind::Check, "Header", 400, 34, 60, 18, kUiDlgTabStop},
    {kSetup, UiCtlKind::Button, "Plotter Setup", 304, 78, 110, 24, kUiDlgTabStop},
    {kTile, UiCtlKind::Check, "Tile", 304, 110, 70, 18, kUiDlgTabStop},
    {kAll, UiCtlKind::Check, "All", 380, 110, 70, 18, kUiDlgTabStop},
    {kMirror, UiCtlKind::Check, "Mirror", 304, 130, 70, 18, kUiDlgTabStop},
    {kRotate, UiCtlKind::Check, "Rotate", 380, 130, 70, 18, kUiDlgTabStop},
    {kCenter, UiCtlKind::Check, "Center", 304, 150, 70, 18, kUiDlgTabStop},
    {kAlign, UiCtlKind::Check, "Align", 380, 150, 70, 18, kUiDlgTabStop},
    {kFit, UiCtlKind::Check, "Fit to page", 304, 170, 100, 18, kUiDlgTabStop},
    {kScaleLabel, UiCtlKind::Text, "Scale", 304, 194, 40, 18},
    {kScale, UiCtlKind::Edit, "1.00", 350, 192, 70, 20, kUiDlgTabStop | kUiDlgBorder, 19},
    {1024, UiCtlKind::Text, "Draws", 304, 222, 40, 18},
    {kDraws, UiCtlKind::OwnerButton, "", 346, 218, 30, 24, kUiDlgDisabled | kUiDlgTabStop},
    {1025, UiCtlKind::Text, "Flashes", 384, 222, 50, 18},
    {kFlashes, UiCtlKind::OwnerButton, "", 436, 218, 30, 24, kUiDlgDisabled | kUiDlgTabStop},
    {kBlack, UiCtlKind::Check, "Output all data in Black", 304, 248, 180, 18, kUiDlgTabStop},
    {kLayers, UiCtlKind::List, "", 464, 8, 150, 220, kUiDlgTabStop | kUiDlgBorder},
    {kShown, UiCtlKind::Text, "1:Layer_1", 8, 300, 288, 18},
    {kPaperText, UiCtlKind::Text, "Letter, 81/2 x 11 in.", 8, 320, 400, 18},
    {kSeparate, UiCtlKind::Check, "Separate sheets", 464, 236, 150, 18, kUiDlgTabStop},
    {kFilled, UiCtlKind::Check, "Filled features", 464, 256, 150, 18, kUiDlgTabStop},
    {kPlot, UiCtlKind::Button, "PLOT!", 464, 300, 70, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 544, 300, 70, 26, kUiDlgTabStop},
};
// clang-format on
const UiDlgTemplate kTemplate{"GPlotDlg", "Print", 620, 344, kPlot, kItems, int(sizeof kItems / sizeof kItems[0])};

using Run = PrtDialogRun;

// The result can be null, so callers test it before use.
PlotEntry* shownEntry(Run* r) { return Prt_FindEntry(&r->list, r->shown); }

// The action on every selected entry (all on) or on the shown one.
void forTargets(Run* r, const std::function<void(PlotEntry*)>& f)
{
    if (!r->all) {
        if (PlotEntry* e = shownEntry(r))
            f(e);
        return;
    }
    // With All on, r->shown moves along with the loop and ends on the last selected entry, so the
    // refresh that follows a command shows that entry's scale and check marks.
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1) {
            r->shown = e->key;
            f(e);
        }
}

// The fields hold 1 for on and 2 for off. One selected entry that is not on is enough for true; an
// empty selection gives false, the same answer as when all selected entries are on.
bool someSelected(Run* r, int32_t PlotEntry::*field)
{
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1 && e->*field != 1)
            return true;
    return false;
}

// The preview's geometry from the frame, the paper and the Header box as they stand.
const PrtPreview& preview(Run* r)
{
    UiRect frame{};
    // Without a dialog or a frame rectangle the geometry computed last is returned. The Header box
    // is read from the control itself, because the device's header field takes its value only at
    // PLOT!. The result refers to r->preview, so a later call changes what an earlier caller still
    // holds.
    if (r->dialog && Ui_GetCtlRect(r->dialog, kFrame, &frame)) {
        PaperInfo info;
        Prt_GetPaperInfo(r->w, &info);
        Prt_PreviewLayout(GdiRect{frame.left, frame.top, frame.right, frame.bottom}, info,
                          Ui_IsDlgButtonChecked(r->dialog, kHeader) != 0, &r->preview);
    }
    return r->preview;
}

void repaint(Run* r)
{
    if (r->dialog)
        Ui_InvalidateRect(r->dialog, nullptr, false);
}

// A fitted entry is fitted again, a centred one centred again, in the preview's printable area.
void refit(Run* r, PlotEntry* e)
{
    const PrtPreview& p = preview(r);
    // Fitting runs before centring, so that centring works on the entry as the fit left it.
    if (e->fit == 1)
        Prt_PreviewFit(p, e);
    if (e->centre == 1)
        Prt_PreviewCentre(p, e);
}

void centreAgain(Run* r, PlotEntry* e)
{
    if (e->centre == 1)
        Prt_PreviewCentre(preview(r), e);
}

void showPaper(UiWindow* dlg, Run* r)
{
    PaperInfo info;
    Prt_GetPaperInfo(r->w, &info);
    Ui_SetDlgItemText(dlg, kPaperText, Prt_PaperLabel(info).c_str());
    PrtDevice* d = Prt_PlotDevice(r->w);
    // The port is preset from the device record, so the caption still has one if the call below
    // leaves it alone.
    std::string driver, port = d->record.port;
    Prt_DeviceDriverPort(r->w, &driver, &port);
    char caption[400];
    std::snprintf(caption, sizeof caption, Msg_GetText(kMsgPrint, 11), std::string(d->record.device).substr(0, 31).c_str(),
                  Prt_ShortPortName(port).c_str());
    Ui_SetWindowText(dlg, caption);
    // While the orientation is unset, both radio buttons are disabled and unchecked. A known value
    // other than 1 shows as landscape.
    const bool known = d->pendingOrientation != kPrtUnset;
    Ui_EnableDlgItem(dlg, kPortrait, known);
    Ui_EnableDlgItem(dlg, kLandscape, known);
    Ui_CheckDlgButton(dlg, kPortrait, known && d->pendingOrientation == 1);
    Ui_CheckDlgButton(dlg, kLandscape, known && d->pendingOrientation != 1);
}

void fillList(UiWindow* dlg, Run* r)
{
    // One row is added for each entry, selected or not, in list order. Prt_DialogListCommand finds
    // an entry by counting to its row number, so leaving out or sorting rows here would make it
    // act on the wrong entry.
    Ui_SendDlgItem(dlg, kLayers, kLbResetContent, 0, 0);
    for (PlotEntry* e = r->list.first; e; e = e->next) {
        std::string row = e->selected == 1 ? "+ " : "  ";
        row += Prt_EntryLabel(&r->list, e->key);
        Ui_SendDlgItem(dlg, kLayers, kLbAddString, 0, reinterpret_cast<UiLParam>(row.c_str()));
    }
}

void enablePens(UiWindow* dlg, Run* r);

void refresh(UiWindow* dlg, Run* r)
{
    PlotEntry* e = shownEntry(r);
    Ui_CheckDlgButton(dlg, kAll, r->all);
    Ui_SetDlgItemText(dlg, kShown, r->all ? Msg_GetText(kMsgPrint, 4) : Prt_EntryLabel(&r->list, r->shown).c_str());
    Ui_SetDlgItemText(dlg, kScale, Prt_ScaleText(&r->list, r->shown).c_str());
    Ui_CheckDlgButton(dlg, kMirror, e && e->mirror == 1);
    Ui_CheckDlgButton(dlg, kAlign, e && e->align == 1);
    const bool free = !r->tile;
    for (int id : {kScaleLabel, kScale, kCenter, kFit, kAll, kRotate})
        Ui_EnableDlgItem(dlg, id, free);
    Ui_CheckDlgButton(dlg, kCenter, free && e && e->centre == 1);
    Ui_CheckDlgButton(dlg, kFit, free && e && e->fit == 1);
    Ui_CheckDlgButton(dlg, kRotate, e && e->rotate == 1);
    enablePens(dlg, r);
    // A fitted entry is centred and scaled by the fit, so these controls are locked. This has to
    // come after the loop above, which has just enabled them.
    if (free && e && e->fit == 1)
        for (int id : {kCenter, kScaleLabel, kScale})
            Ui_EnableDlgItem(dlg, id, false);
}

void layoutTiles(Run* r)
{
    const PrtPreview& p = preview(r);
    Prt_LayoutGrid(&r->list, Prt_PreviewAreaWidth(p), Prt_PreviewAreaHeight(p));
}

// After the paper changed: the grid again in tile mode, else each selected entry fitted and
// centred again as it is set.
void relayout(Run* r)
{
    if (r->tile) {
        layoutTiles(r);
        return;
    }
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1)
            refit(r, e);
}

// The hour-glass: the first request shows it, the last release puts the arrow back.
void beginWait(Run* r)
{
    // Requests nest: only the step from 0 to 1 changes the cursor, so a second request inside the
    // first leaves it alone.
    if (r->waitCount++ == 0)
        Ui_SetCursorShape(kUiCursorWait);
    if (r->dialog)
        Ui_SetWindowEnabled(r->dialog, false);
}

void endWait(Run* r)
{
    if (r->dialog)
        Ui_SetWindowEnabled(r->dialog, true);
    // The test for a positive count keeps a release without a request from taking the count below
    // zero.
    if (r->waitCount > 0 && --r->waitCount == 0)
        Ui_SetCursorShape(kUiCursorArrow);
}

void align(Run* r)
{
    // When the selected entries are all aligned already, the command switches alignment off and
    // leaves their positions and scales alone. An empty selection also ends here, so below this
    // point at least one entry is selected and ref cannot stay null.
    if (!someSelected(r, &PlotEntry::align)) {
        for (PlotEntry* e = r->list.first; e; e = e->next)
            if (e->selected == 1)
                e->align = 2;
        return;
    }
    PlotEntry* ref = nullptr;
    // The reference is the selected entry with the largest sum of width and height: 300 by 200
    // (500) wins over 400 by 50 (450). On a tie the earlier entry stays. The sums are taken in 64
    // bits so that large pictures do not overflow.
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1 && (!ref || int64_t(e->ownWidth) + e->ownHeight > int64_t(ref->ownWidth) + ref->ownHeight))
            ref = e;
    // A copy is needed because the loop below writes to the reference entry too, and centring may
    // move it before the later entries have taken its offsets.
    const PlotEntry reference = *ref;
    bool composite = false;
    for (PlotEntry* e = r->list.first; e; e = e->next)
        composite = composite || (e->selected == 1 && Prt_KeyIsComposite(e->key));
    Box box = Prt_EmptyBox();
    // A single composite in the selection makes the whole design the common box; otherwise it is
    // the union of the selected layers' extents.
    if (composite)
        Prt_DesignExtents(r->w, &box);
    else
        for (PlotEntry* e = r->list.first; e; e = e->next)
            if (e->selected == 1)
                Prt_AddLayerExtents(r->w, &box, e->key);
    int32_t width = 0, height = 0;
    Prt_BoxSize(box, &width, &height);
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1) {
            r->shown = e->key;
            e->commonWidth = width;
            e->commonHeight = height;
            e->align = 1;
            e->offsetX = reference.offsetX;
            e->offsetY = reference.offsetY;
            e->scale = reference.scale;
            // Centring comes after the common size and the scale are set, since it has to work
            // from the new values.
            centreAgain(r, e);
        }
    // Unselected entries are marked as not aligned. If one is selected later, someSelected finds
    // it and the next Align brings it into the group instead of switching alignment off.
    for (PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected != 1)
            e->align = 2;
}

void toggle(Run* r, int32_t PlotEntry::*field)
{
    // The value for All is settled before the loop, because the loop changes the very fields
    // someSelected reads. Entries at 1 and 2 both become 1 on the first click and both 2 on the
    // next. With All off the value is unused and the shown entry simply flips.
    const int32_t v = r->all ? (someSelected(r, field) ? 1 : 2) : 0;
    forTargets(r, [&](PlotEntry* e) {
        e->*field = r->all ? v : (e->*field == 1 ? 2 : 1);
        // Turning a picture changes the room it takes on the page, so a fit or centring made
        // before no longer holds.
        if (field == &PlotEntry::rotate && (e->fit == 1 || e->centre == 1))
            refit(r, e);
    });
}

void fitOrCentre(Run* r, int32_t PlotEntry::*field)
{
    const bool turnOn = r->all ? someSelected(r, field) : (shownEntry(r) && shownEntry(r)->*field != 1);
    // Before a group is fitted or centred it is aligned, so that its pictures share one size,
    // offset and scale. The test guarantees that align() takes its aligning branch here and not
    // the one that switches alignment off.
    if (turnOn && r->all && someSelected(r, &PlotEntry::align))
        align(r);
    forTargets(r, [&](PlotEntry* e) {
        e->*field = turnOn ? 1 : 2;
        // Switching Fit on also switches centring on. Switching Fit off clears only its own field,
        // so the picture stays centred.
        if (turnOn)
            e->centre = 1;
        if (turnOn)
            refit(r, e);
    });
}

void takeScale(UiWindow* dlg, Run* r)
{
    char text[20] = "";
    Ui_GetDlgItemText(dlg, kScale, text, sizeof text);
    const double v = std::atof(text);
    // A centred picture is centred again because the new scale changes its size; one that is not
    // centred keeps its offsets.
    forTargets(r, [&](PlotEntry* e) {
        e->scale = v;
        centreAgain(r, e);
    });
}

// Whether every selected picture lies in the printable area; otherwise the sheets it needs are
// asked about.
bool sizeCheck(Run* r)
{
    const int32_t count = Prt_PreviewSheetCount(preview(r), &r->list);
    // The answer is cleared first, so that a Yes from an earlier attempt does not carry over when
    // the pictures now fit.
    r->multiple = 0;
    if (count == 0)
        return true;
    char text[300];
    std::snprintf(text, sizeof text, Msg_GetText(kMsgPrint, 5), count);
    const int answer = Ui_AskYesNoCancel(r->w, text, Msg_GetText(kMsgPrint, 6));
    // Cancel returns to the open dialog. No goes on to plot with r->multiple at 0, and Yes sets it
    // to 1.
    if (answer == kUiCancel)
        return false;
    r->multiple = answer == kUiYes ? 1 : 0;
    return true;
}

// The pen buttons work on the shown entry alone, so they are enabled only with All off and
// without all-black output.
void enablePens(UiWindow* dlg, Run* r)
{
    const bool on = !r->all && !r->tile && !Prt_PlotDevice(r->w)->allBlack;
    Ui_EnableDlgItem(dlg, kDraws, on);
    Ui_EnableDlgItem(dlg, kFlashes, on);
    // The buttons are owner-drawn, so they are invalidated even when their enabled state stays the
    // same: another entry may be shown, with other pen colours for drawPen to paint.
    Ui_InvalidateRect(Ui_GetDlgItem(dlg, kDraws), nullptr, true);
    Ui_InvalidateRect(Ui_GetDlgItem(dlg, kFlashes), nullptr, true);
}

void choosePen(UiWindow* dlg, Run* r, bool draws)
{
    PlotEntry* e = shownEntry(r);
    if (!e || r->all || Prt_PlotDevice(r->w)->allBlack)
        return;
    // A negative result leaves the entry's pen as it was.
    const int pen = Prt_ChoosePenColor(r->w, dlg);
    if (pen >= 0)
        (draws ? e->drawsPen : e->flashesPen) = pen;
}

void drawPen(Run* r, const UiDrawItem* item)
{
    const PlotEntry* e = shownEntry(r);
    const bool black = Prt_PlotDevice(r->w)->allBlack != 0;
    const bool enabled = !(item->state & kOdsDisabled);
    const int pen = e ? (item->controlId == kDraws ? e->drawsPen : e->flashesPen) : -1;
    // All-black output takes precedence over the entry's own pen, even on a disabled button.
    // Without it a disabled button is painted white.
    const GdiColor colour = black ? kGdiBlack : enabled ? Prt_GetPenColor(r->w, pen) : kGdiWhite;
    Prt_DrawPenButton(item, colour, pen, enabled);
}

void command(UiWindow* dlg, Run* r, int id, uint32_t code)
{
    PrtDevice* d = Prt_PlotDevice(r->w);
    switch (id) {
    case kPortrait:
    case kLandscape:
        beginWait(r);
        // The orientation is stored first because showPaper sets the radio buttons from it.
        d->pendingOrientation = id == kPortrait ? 1 : 2;
        showPaper(dlg, r);
        relayout(r);
        endWait(r);
        break;
    case kSetup:
        // Setup can change the device, so whatever depends on it is renewed: the paper text, the
        // class, the default pens and the layout. The class is detected before the pens are set,
        // in the same order as in init().
        beginWait(r);
        Prt_SetupDialog(r->w, dlg);
        showPaper(dlg, r);
        Prt_DetectDeviceClass(r->w);
        Prt_SetDefaultPens(r);
        relayout(r);
        endWait(r);
        break;
    case kHeader:
        preview(r); // the printable area moves
        break;
    case kIdOk:
        // Enter moves on to the next control; only PLOT! plots.
        Ui_NextDlgCtl(dlg);
        return;
    case kTile:
        r->tile = !r->tile;
        // The grid places the pictures itself, so entering tile mode switches All on and clears
        // fit, centring and alignment on the selected entries. Leaving the mode does not bring
        // those settings back.
        if (r->tile) {
            r->all = 1;
            for (PlotEntry* e = r->list.first; e; e = e->next)
                if (e->selected == 1)
                    e->fit = e->centre = e->align = 2;
            layoutTiles(r);
        }
        Ui_EnableDlgItem(dlg, kAlign, !r->tile);
        break;
    case kAll:
        r->all = !r->all;
        break;
    case kDraws:
    case kFlashes:
        choosePen(dlg, r, id == kDraws);
        break;
    case kMirror:
        toggle(r, &PlotEntry::mirror);
        break;
    case kRotate:
        toggle(r, &PlotEntry::rotate);
        break;
    case kCenter:
        fitOrCentre(r, &PlotEntry::centre);
        break;
    case kFit:
        fitOrCentre(r, &PlotEntry::fit);
        break;
    case kAlign:
        align(r);
        break;
    case kScale:
        // The scale is taken only when the field loses the focus. Other notifications return at
        // once, since the refresh at the end would overwrite the text while it is being typed.
        if (code != kEnKillFocus)
            return;
        takeScale(dlg, r);
        break;
    case kBlack:
        d->allBlack = !d->allBlack;
        break;
    case kSeparate:
        r->separate = !r->separate;
        break;
    case kFilled:
        r->filled = !r->filled;
        break;
    case kLayers:
        Prt_DialogListCommand(dlg, r, code);
        break;
    case kPlot:
        // The size check comes first because it can be cancelled, and then the dialog stays open
        // with nothing stored or discarded. Result 1 is what makes Prt_ShowPlotDialog save the
        // settings.
        if (!sizeCheck(r))
            return;
        d->header = Ui_IsDlgButtonChecked(dlg, kHeader) ? 1 : 0;
        Prt_DiscardSaved(r->w);
        Ui_EndDialog(dlg, 1);
        return;
    case kIdCancel:
        // This is the counterpart of Prt_SaveForCancel in init(); PLOT! calls Prt_DiscardSaved
        // instead.
        Prt_CancelChanges(r->w);
        Ui_EndDialog(dlg, 0);
        return;
    default:
        return;
    }
    // Cases that break share this update of the controls and the picture. Those that return have
    // either ended the dialog or have nothing new to show.
    refresh(dlg, r);
    repaint(r);
}

// The [devices] section changed (or a change named no section): the device, its paper and
// class are shown again.
void devicesChanged(UiWindow* dlg, Run* r, const char* section)
{
    if (section && *section && strcasecmp(section, "devices") != 0)
        return;
    beginWait(r);
    Ui_SendDlgItem(dlg, kPrinters, kCbResetContent, 0, 0);
    showPaper(dlg, r);
    Prt_DetectDeviceClass(r->w);
    endWait(r);
    refresh(dlg, r);
    repaint(r);
}

void paint(UiWindow* dlg, Run* r)
{
    UiPaint ps{};
    GdiDC* dc = Gdi_BeginPaint(dlg, &ps);
    if (!dc)
        return;
    // The geometry is worked out afresh for each paint, so the picture follows the current paper
    // and Header box.
    Prt_PaintPreview(dc, preview(r), &r->list);
    Gdi_EndPaint(dlg, &ps, dc);
}

// All four edges count as inside, so a picture of zero width can still be hit on its line.
bool inside(const GdiRect& a, int32_t x, int32_t y) { return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom; }

// The mouse point clamped to the printable area, from its corner, in database units of paper.
void paperPoint(const PrtPreview& p, int32_t x, int32_t y, int32_t* px, int32_t* py)
{
    *px = Prt_PreviewToDb(p, std::clamp(x, p.printable.left, p.printable.right) - p.printable.left);
    *py = Prt_PreviewToDb(p, std::clamp(y, p.printable.top, p.printable.bottom) - p.printable.top);
}

// The outline of the moved pictures at the drag position; drawn twice it is gone.
void dragOutline(UiWindow* dlg, Run* r)
{
    GdiDC* dc = Gdi_GetDC(dlg);
    if (!dc)
        return;
    // The stored geometry is used without working it out again, because the second drawing must
    // land exactly on the first to erase it. For the same reason callers erase before they change
    // r->dragX or r->dragY.
    const PrtPreview& p = r->preview;
    const int32_t dx = Prt_PreviewPixels(p, r->dragX) - Prt_PreviewPixels(p, r->dragStartX);
    const int32_t dy = Prt_PreviewPixels(p, r->dragY) - Prt_PreviewPixels(p, r->dragStartY);
    for (PlotEntry* e = r->list.first; e; e = e->next) {
        // With All on the outline shows each selected entry, otherwise only the picked one; the
        // drop in leftButton moves the same set.
        if (r->all ? e->selected != 1 : e->key != r->picked)
            continue;
        const GdiRect at = Prt_PreviewEntryRect(p, e);
        Prt_PreviewXorRect(dc, p, GdiRect{at.left + dx, at.top + dy, at.right + dx, at.bottom + dy});
    }
    Gdi_ReleaseDC(dlg, dc);
}

// The entry under the point: the search starts after the last one picked, so that pictures
// lying on one another are picked in turn.
PlotEntry* pick(Run* r, int32_t x, int32_t y)
{
    // This is a reference into the workspace's print state, so the last pick is remembered from
    // one click to the next.
    int32_t& last = Prt_State(r->w)->lastPicked;
    PlotEntry* start = Prt_FindEntry(&r->list, last);
    start = start && start->next ? start->next : r->list.first;
    PlotEntry* e = start;
    // The walk goes once round the list and stops on returning to its start. With A, B and C on
    // top of one another and A picked last, it starts at B; the next click gives C, and the one
    // after wraps to A.
    do {
        if (!e)
            return nullptr;
        // Centred entries cannot be picked, so a drag does not start on one.
        if (e->selected == 1 && e->centre != 1 && inside(Prt_PreviewEntryRect(r->preview, e), x, y)) {
            last = e->key;
            return e;
        }
        e = e->next ? e->next : r->list.first;
    } while (e != start);
    return nullptr;
}

void leftButton(UiWindow* dlg, Run* r, int32_t x, int32_t y)
{
    if (r->tile)
        return;
    // A move takes two clicks: the first picks a picture up, the second puts it down. The old
    // outline is erased before the drag position changes.
    if (r->dragging) {
        dragOutline(dlg, r);
        r->dragging = 0;
        paperPoint(r->preview, x, y, &r->dragX, &r->dragY);
        const int32_t dx = r->dragX - r->dragStartX, dy = r->dragY - r->dragStartY;
        for (PlotEntry* e = r->list.first; e; e = e->next)
            if (r->all ? e->selected == 1 : e->key == r->picked) {
                // The sum is taken in 64 bits and clamped, so a long move stops at the limit of
                // the offset instead of wrapping round.
                e->offsetX = int32_t(std::clamp<int64_t>(int64_t(e->offsetX) + dx, INT32_MIN, INT32_MAX));
                e->offsetY = int32_t(std::clamp<int64_t>(int64_t(e->offsetY) + dy, INT32_MIN, INT32_MAX));
            }
        repaint(r);
        return;
    }
    const PrtPreview& p = preview(r);
    if (!inside(p.printable, x, y))
        return;
    PlotEntry* e = pick(r, x, y);
    if (!e)
        return;
    r->picked = e->key;
    r->shown = e->key;
    refresh(dlg, r);
    paperPoint(p, x, y, &r->dragStartX, &r->dragStartY);
    // The drag position begins at the start point, so the first outline has no shift and lies on
    // the picture itself.
    r->dragX = r->dragStartX;
    r->dragY = r->dragStartY;
    r->dragging = 1;
    dragOutline(dlg, r);
}

void mouseMove(UiWindow* dlg, Run* r, int32_t x, int32_t y)
{
    if (!r->dragging)
        return;
    // The first call erases the outline at the old position and the second draws it at the new
    // one; the update has to stay between them.
    dragOutline(dlg, r);
    paperPoint(r->preview, x, y, &r->dragX, &r->dragY);
    dragOutline(dlg, r);
}

void rightButton(UiWindow* dlg, Run* r)
{
    if (!r->dragging)
        return;
    // One more drawing erases the outline. The entries' offsets change only at the drop, so there
    // is nothing to put back.
    dragOutline(dlg, r);
    r->dragging = 0;
}

void init(UiWindow* dlg, Run* r)
{
    PrtDevice* d = Prt_PlotDevice(r->w);
    Prt_DetectDeviceClass(r->w);
    Prt_SetDefaultPens(r);
    Ui_CenterWindow(dlg);
    Ui_CheckDlgButton(dlg, kBlack, d->allBlack);
    // The All, Filled and Separate boxes get fixed values, while command() flips the run's own
    // fields. The run must therefore arrive with all and filled at 1 and separate at 0, or box and
    // field would disagree.
    Ui_CheckDlgButton(dlg, kAll, 1);
    Ui_CheckDlgButton(dlg, kFilled, 1);
    Ui_CheckDlgButton(dlg, kSeparate, 0);
    Ui_SetDlgItemText(dlg, kShown, Msg_GetText(kMsgPrint, 4));
    fillList(dlg, r);
    showPaper(dlg, r);
    Ui_SetDlgItemText(dlg, kScale, "1.00");
    Ui_CheckDlgButton(dlg, kHeader, d->header);
    preview(r);
    // The state for Cancel is saved last, after the device class and the default pens have been
    // set.
    Prt_SaveForCancel(r->w);
}

UiResult plotProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The run is kept as the window's user data. Messages that come before this find none
        // there and are left unhandled by the null test below.
        Ui_SetUserData(dlg, lParam);
        auto* r = reinterpret_cast<Run*>(lParam);
        r->dialog = dlg;
        // When the printer check fails the dialog ends with 0 before init() runs, so
        // Prt_ShowPlotDialog reports no plot and saves nothing.
        if (!Prt_CheckPrinter(r->w, dlg)) {
            Ui_EndDialog(dlg, 0);
            return 1;
        }
        init(dlg, r);
        return 1;
    }
    auto* r = reinterpret_cast<Run*>(Ui_GetUserData(dlg));
    if (!r)
        return 0;
    const int32_t x = Ui_ParamX(lParam), y = Ui_ParamY(lParam);
    switch (message) {
    case kWmDrawItem:
        drawPen(r, reinterpret_cast<const UiDrawItem*>(lParam));
        return 1;
    case kWmPaint:
        paint(dlg, r);
        return 1;
    case kWmLButtonDown:
        leftButton(dlg, r, x, y);
        return 1;
    case kWmMouseMove:
        mouseMove(dlg, r, x, y);
        return 1;
    case kWmRButtonDown:
        rightButton(dlg, r);
        return 1;
    case kWmWinIniChange:
        devicesChanged(dlg, r, reinterpret_cast<const char*>(lParam));
        return 1;
    case kWmCommand:
        command(dlg, r, int(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::string Prt_ShortPortName(const std::string& port)
{
    if (port.size() <= 46)
        return port;
    size_t i = 0;
    while (i < port.size() && static_cast<unsigned char>(port[i]) <= ' ')
        ++i;
    size_t j = i;
    // The leading backslashes of a network name are skipped so that they do not count as the first
    // separator.
    while (j < port.size() && port[j] == '\\')
        ++j;
    const size_t first = port.find('\\', j);
    const size_t last = port.rfind('\\');
    // With fewer than two separators there is no middle part to drop, so the name is only cut to
    // 47 characters.
    if (first == std::string::npos || first >= last)
        return port.substr(i, 47);
    return (port.substr(i, first - i) + "\\..." + port.substr(last)).substr(0, 47);
}

void Prt_DialogListCommand(UiWindow* dlg, PrtDialogRun* r, uint32_t code)
{
    const int row = int(Ui_SendDlgItem(dlg, kLayers, kLbGetCurSel, 0, 0));
    PlotEntry* e = r->list.first;
    for (int i = 0; e && i < row; ++i)
        e = e->next;
    // A row of -1 leaves e at the first entry, so the row has to be tested as well as the pointer.
    if (!e || row < 0)
        return;
    if (code == kLbnSelChange && e->selected == 1) {
        r->shown = e->key;
    } else if (code == kLbnDblClk) {
        // A double click flips the selection. When the entry is taken out, the next selected one
        // is shown instead; when it is put in, it is shown itself.
        if (e->selected == 1) {
            Prt_SetSelected(&r->list, e->key, 2);
            r->shown = Prt_NextSelected(&r->list, e->key);
        } else {
            Prt_SetSelected(&r->list, e->key, 1);
            r->shown = e->key;
        }
        // The grid is laid out again because the set of selected entries has changed.
        if (r->tile)
            layoutTiles(r);
        fillList(dlg, r);
    }
}

int Prt_ShowPlotDialog(PrtDialogRun* r, UiWindow* owner)
{
    const int result = Ui_DialogBoxParam(&kTemplate, owner, plotProc, reinterpret_cast<UiLParam>(r)) == 1 ? 1 : 0;
    // The window no longer exists here; preview(), repaint() and the wait functions test this
    // pointer before they use it.
    r->dialog = nullptr;
    if (result)
        Prt_SaveSettings(r->w);
    return result;
}
