// Edit Pattern (EDITPOLYDLGBOX): the rows of a hatch or D-code pattern over the Polygon Settings
// dialog's working block, with the pattern file; and Area Fill Settings (AFSETTINGSDLG).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/layer.h"
#include "model/poly_params.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polygons/log_files.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_dcodes.h"
#include "polygons/poly_dialogs.h"
#include "polygons/internal/poly_dlg_common.h"

namespace {

using namespace polydlg;

// The message catalogue group that all dialog texts and message boxes of both dialogs are fetched
// from.
constexpr int kMsgDlg = 506;
// Operation numbers that areaAccept hands to Cmd_RunOp, one for each setting that is changed by
// command instead of being stored directly.
constexpr int32_t kOpLayer = 10096;
constexpr int32_t kOpClearance = 10098;
constexpr int32_t kOpFillToBorder = 10622;
constexpr int32_t kOpDeleteIslands = 10721;
// The lowest resolution, in internal units, that counts as an entered value. Below it the stored
// number is read as a mode: areaShow takes 0 to 12699 as based on clearance and a negative number
// as based on view.
constexpr int32_t kSmallestResolution = 12700;

using C = UiCtlKind;
constexpr uint32_t kTab = kUiDlgTabStop;
constexpr uint32_t kEditStyle = kUiDlgTabStop | kUiDlgBorder;

void box(Workspace* w, int text, int caption, uint32_t icon)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, text), Msg_GetText(kMsgDlg, caption), kMbOk | icon | kMbTaskModal);
}

// True for the Yes button alone; whatever else the box returns counts as No.
bool ask(Workspace* w, const char* text, int caption)
{
    return Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgDlg, caption), kMbYesNo | kMbIconQuestion | kMbTaskModal) ==
           kIdYes;
}

// ---- Edit Pattern ----

const UiDlgItem kPatternItems[] = {
    {kPatDlgPreview, C::Picture, "", 300, 10, 160, 160, kUiDlgHidden}, // the place the preview is drawn
    {kPatDlgHatch, C::Radio, "Hatch", 10, 10, 80, 16, kTab | kUiDlgGroup},
    {kPatDlgDcode, C::Radio, "Dcode", 100, 10, 80, 16, kTab},
    {kPatDlgColumn1, C::Text, "Width", 70, 34, 70, 16},
    {kPatDlgColumn2, C::Text, "Step", 146, 34, 70, 16},
    {kPatDlgColumn3, C::Text, "Angle", 222, 34, 70, 16},
    {kPatDlgLine1, C::Button, "Line 1", 10, 52, 56, 20, kTab},
    {kPatDlgRow1, C::Edit, "", 70, 52, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 1, C::Edit, "", 146, 52, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 2, C::Edit, "", 222, 52, 70, 20, kEditStyle, 20},
    {kPatDlgLine2, C::Button, "Line 2", 10, 78, 56, 20, kTab},
    {kPatDlgRow1 + 3, C::Edit, "", 70, 78, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 4, C::Edit, "", 146, 78, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 5, C::Edit, "", 222, 78, 70, 20, kEditStyle, 20},
    {kPatDlgLine3, C::Button, "Line 3", 10, 104, 56, 20, kTab},
    {kPatDlgRow1 + 6, C::Edit, "", 70, 104, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 7, C::Edit, "", 146, 104, 70, 20, kEditStyle, 20},
    {kPatDlgRow1 + 8, C::Edit, "", 222, 104, 70, 20, kEditStyle, 20},
    {kPatDlgOpen, C::Button, "Open...", 10, 140, 66, 24, kTab},
    {kPatDlgNew, C::Button, "New", 82, 140, 66, 24, kTab},
    {kPatDlgSave, C::Button, "Save", 154, 140, 66, 24, kTab},
    {kPatDlgSaveAs, C::Button, "Save As...", 226, 140, 66, 24, kTab},
    {kPolyDlgOk, C::Button, "OK", 120, 180, 80, 26, kTab},
    {kPolyDlgCancel, C::Button, "Cancel", 240, 180, 80, 26, kTab},
};
const UiDlgTemplate kPatternTemplate{"EDITPOLYDLGBOX", "Edit Pattern - Untitled", 470, 216, kPolyDlgOk, kPatternItems,
                                     static_cast<int>(sizeof kPatternItems / sizeof kPatternItems[0])};

// What one run of the pattern dialog works on. The block belongs to the caller and is edited in
// place, so Cancel needs copies to go back to. The member saved holds the rows as they were last
// opened, written or made new, and acceptPattern compares against it to decide whether to ask
// about saving.
struct PatternRun {
    Workspace* w;
    PolyFillParams* block;
    PolyFillParams opening{};
    PolyFillParams saved{};
    std::string openingPath;
};

// A reference into the workspace's polygon state, so a change made here outlives the dialog unless
// PolyDlg_EditPattern puts the old path back. The state must exist; PolyDlg_EditPattern tests for
// it before the dialog opens.
std::string& pathOf(Workspace* w) { return PolyCfg_State(w)->patternPath; }

bool hatch(const PolyFillParams* b) { return b->word[kPwPattern] == kPolyPatternHatched; }

// While the dialog is open a hatch row's D-code word holds the row's width.
void rowsToWidths(Workspace* w, PolyFillParams* b)
{
    // Run this once on a block whose row words are D-codes. A second run would look up widths as
    // if they were D-code numbers.
    if (hatch(b))
        for (int row = 0; row < 3; ++row)
            b->word[kPwRowDcode + row] = PolyDcode_PatternWidth(w, b->word[kPwRowDcode + row]);
}

void widthsToRows(Workspace* w, PolyFillParams* b)
{
    // The way back to D-codes for a block that is being accepted. Until then the comparison with
    // the saved rows and the writing of files both rely on widths being in these words.
    if (hatch(b))
        for (int row = 0; row < 3; ++row)
            b->word[kPwRowDcode + row] = PolyDcode_RoundDcode(w, b->word[kPwRowDcode + row]);
}

int edit(int row, int column) { return kPatDlgRow1 + 3 * row + column; }

void setDistance(UiWindow* d, Workspace* w, int id, int32_t value)
{
    Ui_SetDlgItemText(d, id, Units_FormatCurrentFixed(w, value).text);
}

void showTitle(UiWindow* d, Workspace* w)
{
    char title[400];
    const std::string& path = pathOf(w);
    // The untitled text goes through "%s" so that a percent sign in it is harmless, while message
    // 6 is itself the format and has to take exactly one string, the file's name.
    if (path.empty())
        std::snprintf(title, sizeof title, "%s", Msg_GetText(kMsgDlg, 7));
    else
        std::snprintf(title, sizeof title, Msg_GetText(kMsgDlg, 6), baseName(path));
    Ui_SetWindowText(d, title);
}

// Fills the controls from the block. The two kinds of pattern share the nine edits with different
// meanings, so the headings, the buttons and the visible fields are set together with the values.
// Running it after readRows also puts the old value back into a field whose entry was refused.
void showRows(UiWindow* d, PatternRun* r)
{
    Workspace* w = r->w;
    const int32_t* word = r->block->word;
    const bool h = hatch(r->block);
    const bool mm = Units_CurrentUnit(w) != 0;
    Ui_CheckRadioButton(d, kPatDlgHatch, kPatDlgDcode, h ? kPatDlgHatch : kPatDlgDcode);
    // Only the radio button of the block's own kind can be clicked, so the user cannot turn a
    // hatch into a D-code pattern here. openFile keeps the same rule by refusing a file of the
    // other kind.
    Ui_EnableDlgItem(d, kPatDlgHatch, h);
    Ui_EnableDlgItem(d, kPatDlgDcode, !h);
    if (h) {
        Ui_SetDlgItemText(d, kPatDlgColumn1, Msg_GetText(kMsgDlg, mm ? 2 : 1));
        Ui_SetDlgItemText(d, kPatDlgColumn2, Msg_GetText(kMsgDlg, mm ? 4 : 3));
        Ui_SetDlgItemText(d, kPatDlgColumn3, Msg_GetText(kMsgDlg, 8));
        for (int row = 0; row < 3; ++row) {
            setDistance(d, w, edit(row, 0), word[kPwRowDcode + row]);
            setDistance(d, w, edit(row, 1), word[kPwRowStep + row]);
            Ui_SetDlgItemInt(d, edit(row, 2), word[kPwRowAngle + row]);
            // The D-code layout disables and hides the last two edits of the third row, so the
            // hatch layout has to turn them on again.
            Ui_EnableDlgItem(d, edit(row, 1), true);
            Ui_EnableDlgItem(d, edit(row, 2), true);
            Ui_ShowDlgItem(d, edit(row, 1), true);
            Ui_ShowDlgItem(d, edit(row, 2), true);
        }
        // The line buttons choose a D-code for a row, and hatch rows are shown by width;
        // chooseRowDcode returns at once for a hatch too.
        for (int id : {kPatDlgLine1, kPatDlgLine2, kPatDlgLine3})
            Ui_EnableDlgItem(d, id, false);
        Ui_SetDlgItemText(d, kPatDlgLine3, "Line 3");
    } else {
        Ui_SetDlgItemText(d, kPatDlgColumn1, Msg_GetText(kMsgDlg, 9));
        Ui_SetDlgItemText(d, kPatDlgColumn2, Msg_GetText(kMsgDlg, mm ? 11 : 10));
        Ui_SetDlgItemText(d, kPatDlgColumn3, Msg_GetText(kMsgDlg, mm ? 36 : 35));
        // In a D-code pattern the first two rows hold a D-code, an X step and an X offset. The
        // third row has a single field, the Y step, kept in the third step word.
        for (int row = 0; row < 2; ++row) {
            Ui_SetDlgItemInt(d, edit(row, 0), word[kPwRowDcode + row]);
            setDistance(d, w, edit(row, 1), word[kPwRowStep + row]);
            setDistance(d, w, edit(row, 2), word[kPwRowOffset + row]);
        }
        setDistance(d, w, edit(2, 0), word[kPwRowStep + 2]);
        for (int column = 1; column < 3; ++column) {
            Ui_SetDlgItemText(d, edit(2, column), "");
            Ui_EnableDlgItem(d, edit(2, column), false);
            Ui_ShowDlgItem(d, edit(2, column), false);
        }
        Ui_EnableDlgItem(d, kPatDlgLine1, true);
        Ui_EnableDlgItem(d, kPatDlgLine2, true);
        Ui_EnableDlgItem(d, kPatDlgLine3, false);
        Ui_SetDlgItemText(d, kPatDlgLine3, Msg_GetText(kMsgDlg, 5));
    }
}

// A distance field: 1 with the value when it holds a number.
bool distanceOf(UiWindow* d, Workspace* w, int id, int32_t* value)
{
    // Units_ScanNumber only tests that the text holds a number; the value itself comes from
    // Units_ParseValueCurrent, which reads it in the current unit. When the test fails, *value is
    // left as it was.
    char text[40] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    double probe = 0;
    int end = 0;
    if (!Units_ScanNumber(text, &probe, &end))
        return false;
    *value = Units_ParseValueCurrent(w, text);
    return true;
}

// Every edit read into the block; what breaks its rule keeps the block's value.
void readRows(UiWindow* d, PatternRun* r)
{
    Workspace* w = r->w;
    int32_t* word = r->block->word;
    // One variable serves all fields. Each condition looks at it only after its own read has
    // succeeded, so the number of the field before cannot be taken for this one.
    int32_t v = 0;
    if (hatch(r->block)) {
        for (int row = 0; row < 3; ++row) {
            // A width of 0 is accepted and switches the row off in the preview, while a step must
            // be above 0 because the preview divides by it.
            if (distanceOf(d, w, edit(row, 0), &v) && v >= 0)
                word[kPwRowDcode + row] = v;
            if (distanceOf(d, w, edit(row, 1), &v) && v > 0)
                word[kPwRowStep + row] = v;
            // Angles are whole degrees from -360 to 360. An entry of 400 leaves the block's angle
            // alone, and the next showRows displays the old angle again.
            if (Ui_GetDlgInt(d, edit(row, 2), &v) == kUiFieldOk && v >= -360 && v <= 360)
                word[kPwRowAngle + row] = v;
        }
    } else {
        for (int row = 0; row < 2; ++row) {
            // D-code 0 is let through without a lookup, so a row can be left without an aperture;
            // another number must name an aperture in the table.
            if (Ui_GetDlgInt(d, edit(row, 0), &v) == kUiFieldOk && (v == 0 || validDcode(w, v)))
                word[kPwRowDcode + row] = v;
            if (distanceOf(d, w, edit(row, 1), &v) && v > 0)
                word[kPwRowStep + row] = v;
            if (distanceOf(d, w, edit(row, 2), &v) && v >= 0)
                word[kPwRowOffset + row] = v;
        }
        if (distanceOf(d, w, edit(2, 0), &v) && v > 0)
            word[kPwRowStep + 2] = v;
    }
}

// The file of the block (a hatch file takes the rows' widths) under the path, with the
// information box.
void writeTo(UiWindow* d, PatternRun* r, const std::string& path)
{
    Workspace* w = r->w;
    // On failure both the path and the saved copy stay as they were, so pressing OK later still
    // finds the rows unsaved and asks.
    if (!Log_Services().writePattern(w, path.c_str(), r->block)) {
        box(w, 19, 12, kMbIconExclamation);
        return;
    }
    // The path is taken over only after the file is written. save passes this very string in by
    // reference, which makes it a self-assignment, and std::string allows that.
    pathOf(w) = path;
    showTitle(d, w);
    Ui_MessageBoxFlags(w, baseName(path), Msg_GetText(kMsgDlg, 12), kMbOk | kMbIconInformation | kMbTaskModal);
    // Marks the rows as saved, so that OK asks nothing unless they change again.
    r->saved = *r->block;
}

void saveAs(UiWindow* d, PatternRun* r)
{
    std::string path;
    // Cancelling the file dialog leaves the path, the block and the saved copy untouched.
    if (choosePatternFile(d, kUiFileSave, &path))
        writeTo(d, r, path);
}

void save(UiWindow* d, PatternRun* r)
{
    // A pattern without a path, such as one just made with New, has to be given a name first.
    if (pathOf(r->w).empty())
        saveAs(d, r);
    else
        writeTo(d, r, pathOf(r->w));
}

void openFile(UiWindow* d, PatternRun* r)
{
    Workspace* w = r->w;
    std::string path;
    if (!choosePatternFile(d, kUiFileOpen, &path))
        return;
    // Typed values go into the block before anything is read, so they survive when the chosen file
    // is refused.
    readRows(d, r);
    // The file is read into a copy, so that a pattern of the other kind can be turned down while
    // the caller's block is still whole.
    PolyFillParams copy = *r->block;
    Log_Services().readPattern(w, path.c_str(), &copy);
    if (copy.word[kPwPattern] != r->block->word[kPwPattern]) {
        box(w, hatch(r->block) ? 38 : 39, 40, kMbIconExclamation);
        return;
    }
    rowsToWidths(w, &copy);
    *r->block = copy;
    r->saved = copy;
    pathOf(w) = path;
    showTitle(d, w);
    showRows(d, r);
}

void newPattern(UiWindow* d, PatternRun* r)
{
    Workspace* w = r->w;
    pathOf(w).clear();
    // The kind is carried over the reset, because PolyParams_InitFillParams fills the whole block.
    // It must be back in place before rowsToWidths runs, since that function tests it to decide
    // whether there are widths to look up.
    const int32_t pattern = r->block->word[kPwPattern];
    PolyParams_InitFillParams(r->block, kPolyMethodVector, 1);
    r->block->word[kPwPattern] = pattern;
    rowsToWidths(w, r->block);
    // A new pattern counts as saved until a row is edited, so OK straight after New asks no
    // question.
    r->saved = *r->block;
    showTitle(d, w);
    showRows(d, r);
}

void chooseRowDcode(UiWindow* d, PatternRun* r, int row)
{
    Workspace* w = r->w;
    if (hatch(r->block))
        return;
    // A negative result means that nothing was chosen, and the row stays as it is.
    const int32_t chosen = Dcode_ChooseDialogFrom(w, d);
    if (chosen < 0)
        return;
    // The choice goes through the edit and readRows, so it passes the same check as a typed
    // number. The other fields are read along with it, which keeps showRows from overwriting what
    // was typed there.
    Ui_SetDlgItemInt(d, edit(row, 0), chosen);
    readRows(d, r);
    showRows(d, r);
    // This is only a notice: an aperture that is not round stays in the row.
    if (!roundDcode(w, chosen))
        box(w, row == 0 ? 27 : 28, 30, kMbIconExclamation);
}

void acceptPattern(UiWindow* d, PatternRun* r)
{
    Workspace* w = r->w;
    readRows(d, r);
    // Both sides hold widths in their hatch rows at this point, so the words can be compared
    // directly. Only the word array is compared, not the rest of the structure.
    if (std::memcmp(r->block->word, r->saved.word, sizeof r->block->word) != 0 &&
        ask(w, Msg_GetText(kMsgDlg, 17), 18))
        save(d, r);
    // This has to follow the save, which writes the rows as widths. The dialog then ends with 1
    // whatever came of the saving: after a No or a cancelled file dialog the caller still gets the
    // edited rows, just without a file that matches them.
    widthsToRows(w, r->block);
    Ui_EndDialog(d, 1);
}

// ---- The preview ----

constexpr int32_t kPreviewMargin = 20; // pixels of the frame's width the pattern leaves free
constexpr int32_t kPreviewRepeats = 4;
constexpr int32_t kSmallestFlash = 5; // pixels; a smaller flash is drawn 2 pixels wide
constexpr int32_t kSmallFlash = 2;

const GdiColor kPreviewGround = Gdi_Rgb(0, 0, 0);
const GdiColor kPreviewInk = Gdi_Rgb(255, 255, 255);

// Pixels per internal unit that fit the span four times into the frame less the margin.
double previewScale(const UiRect& frame, double span)
{
    // A frame 160 pixels wide has 140 left after the margin; a span of 1000 units then gives 140 /
    // (4 * 1000) = 0.035 pixels per unit, or 35 pixels for each span. The result 0 tells the
    // callers that there is nothing to draw, and they stop there.
    const double room = double(frame.right - frame.left) - kPreviewMargin;
    return span > 0 && room > 0 ? room / (kPreviewRepeats * span) : 0;
}

void hatchRows(GdiDC* dc, const UiRect& frame, const int32_t* word)
{
    // The largest step among the rows with a width sets the scale for all three, so the sparsest
    // row still shows about four steps and the denser rows show more. With no such row the span
    // stays 0 and nothing is drawn.
    double span = 0;
    for (int row = 0; row < 3; ++row)
        if (word[kPwRowDcode + row] > 0)
            span = std::max(span, double(word[kPwRowStep + row]));
    const double scale = previewScale(frame, span);
    if (scale <= 0)
        return;
    const double cx = (frame.left + frame.right) / 2.0, cy = (frame.top + frame.bottom) / 2.0;
    // The frame's full diagonal. A line running this far both ways from a point near the centre
    // crosses the frame at any angle, and the clip set by PolyDlg_DrawPatternPreview cuts off the
    // rest.
    const double reach = std::hypot(double(frame.right - frame.left), double(frame.bottom - frame.top));
    for (int row = 0; row < 3; ++row) {
        const int32_t width = word[kPwRowDcode + row], step = word[kPwRowStep + row];
        if (width <= 0 || step <= 0)
            continue;
        const double a = word[kPwRowAngle + row] * M_PI / 180.0;
        const double dx = std::cos(a), dy = -std::sin(a); // the screen's y runs down
        const double gap = step * scale;
        // Thin rows are kept at one pixel or more, so that a row with a width stays visible at a
        // small scale.
        const int32_t pixels = std::max<int32_t>(1, int32_t(std::lround(width * scale)));
        GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, pixels, kPreviewInk);
        GdiPen* old = Gdi_SelectPen(dc, pen);
        // Enough lines on each side of the centre to pass the corners. In a frame of 160 by 160
        // the reach is about 226; with a gap of 35 that gives 6 + 1 = 7, so k runs from -7 to 7
        // and 15 lines are drawn.
        const int lines = int(reach / gap) + 1;
        for (int k = -lines; k <= lines; ++k) {
            // The normal is (-dy, dx). At 0 degrees only y moves with k, which gives horizontal
            // lines stacked vertically; at 90 degrees only x moves.
            const double ox = cx - dy * k * gap, oy = cy + dx * k * gap; // k steps along the normal
            Gdi_MoveTo(dc, int32_t(std::lround(ox - dx * reach)), int32_t(std::lround(oy - dy * reach)), nullptr);
            Gdi_LineTo(dc, int32_t(std::lround(ox + dx * reach)), int32_t(std::lround(oy + dy * reach)));
        }
        // The old pen goes back first, because GDI does not want a pen deleted while it is
        // selected into a device context.
        Gdi_SelectPen(dc, old);
        Gdi_DeletePen(pen);
    }
}

void dcodeRows(Workspace* w, GdiDC* dc, const UiRect& frame, const int32_t* word)
{
    const int32_t* step = word + kPwRowStep;     // X steps of rows 1 and 2, then the Y step
    const int32_t* offset = word + kPwRowOffset; // X offsets of rows 1 and 2
    // A Y step of 0 is allowed here and puts all rows of flashes at one height; the X steps must
    // be above 0.
    if (step[0] <= 0 || step[1] <= 0 || step[2] < 0 || offset[0] < 0 || offset[1] < 0)
        return;
    // The larger of the pattern's height and the width of its first row, each over four repeats.
    // With X step 100, offset 50 and Y step 80 it is max(320, 450) = 450.
    const double span = std::max(double(kPreviewRepeats) * step[2], double(kPreviewRepeats) * step[0] + offset[0]);
    // previewScale multiplies its span by the repeats, so they are divided out here. The span of
    // 450 goes in as 112.5, and 140 pixels of room give 140 / 450, about 0.31 pixels per unit.
    const double scale = previewScale(frame, span / kPreviewRepeats);
    if (scale <= 0)
        return;
    GdiBrush* ink = Gdi_CreateSolidBrush(kPreviewInk);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, ink);
    const double left = frame.left + kPreviewMargin / 2.0, top = frame.top + kPreviewMargin / 2.0;
    for (int r = 0; r < kPreviewRepeats; ++r) {
        const int row = r % 2;
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(word[kPwRowDcode + row]));
        const bool square = ap && ApBase_GetType(ap) == kApTypeSquare;
        // A row whose D-code has no aperture gets size 0 and is therefore drawn as small round
        // dots, so its spacing can still be seen.
        const double size = ap ? std::max(ApBase_GetSizeX(ap), ApBase_GetSizeY(ap)) * scale : 0;
        // A computed size of 4.9 pixels is drawn as 2, and one of 5.2 as 5.
        const int32_t pixels = size < kSmallestFlash ? kSmallFlash : int32_t(std::lround(size));
        const double y = top + double(r) * step[2] * scale;
        for (int i = 0; i < kPreviewRepeats; ++i) {
            const double x = left + (double(offset[row]) + double(i) * step[row]) * scale;
            // Half the size is taken off so that the flash is centred on its grid point: at x = 40
            // with 5 pixels it runs from 38 to 43. The null pen selected by
            // PolyDlg_DrawPatternPreview leaves the shapes without an outline.
            const int32_t x0 = int32_t(std::lround(x)) - pixels / 2, y0 = int32_t(std::lround(y)) - pixels / 2;
            (square ? Gdi_Rectangle : Gdi_Ellipse)(dc, x0, y0, x0 + pixels, y0 + pixels);
        }
    }
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_DeleteBrush(ink);
}

void paintPreview(UiWindow* d, PatternRun* r)
{
    // The picture control is hidden and serves only as a rectangle to draw in. The drawing goes
    // straight onto the dialog's own surface, which is why patternProc calls this again after
    // commands and not just on a paint message.
    UiRect frame{};
    if (!Ui_GetCtlRect(d, kPatDlgPreview, &frame))
        return;
    if (GdiDC* dc = Gdi_GetDC(d)) {
        PolyDlg_DrawPatternPreview(r->w, dc, frame, *r->block);
        Gdi_ReleaseDC(d, dc);
    }
}

UiResult patternProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The PatternRun lives on the stack of PolyDlg_EditPattern, which waits for the dialog to
        // end, so the pointer holds for the dialog's whole life.
        Ui_SetUserData(d, lParam);
        auto* r = reinterpret_cast<PatternRun*>(lParam);
        showTitle(d, r->w);
        showRows(d, r);
        Ui_CenterWindow(d);
        return 1;
    }
    // Messages can arrive before the initialising one has stored the pointer, so it is tested
    // before use below.
    auto* r = reinterpret_cast<PatternRun*>(Ui_GetUserData(d));
    if (message == kWmPaint && r) {
        // The preview goes over the default painting.
        Ui_DefWindowProc(d, message, wParam, lParam);
        paintPreview(d, r);
        return 1;
    }
    if (message != kWmCommand || !r)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kPatDlgRow1 && id < kPatDlgRow1 + 9) {
        // Reading waits until the field is left. Doing it on each change would replace a
        // half-typed number with the block's value while the user is still typing.
        if (Ui_ParamHigh(wParam) == kEnKillFocus) { // the edit left: every row read, shown again
            readRows(d, r);
            showRows(d, r);
            paintPreview(d, r);
        }
        return 1;
    }
    switch (id) {
    case kPolyDlgOk:
    // The OK and Cancel cases return instead of breaking, so the preview is not painted on a
    // dialog that has just been ended.
    case kIdOk: acceptPattern(d, r); return 1;
    case kPolyDlgCancel:
    case kIdCancel: Ui_EndDialog(d, 0); return 1;
    case kPatDlgHatch:
    case kPatDlgDcode:
        // The edits must be read while the block still has the kind they were shown for; after the
        // switch readRows would take widths for D-codes or the other way round.
        readRows(d, r);
        r->block->word[kPwPattern] =
            Ui_ParamLow(wParam) == kPatDlgHatch ? kPolyPatternHatched : kPolyPatternDcode;
        showRows(d, r);
        break;
    case kPatDlgLine1: chooseRowDcode(d, r, 0); break;
    case kPatDlgLine2: chooseRowDcode(d, r, 1); break;
    case kPatDlgOpen: openFile(d, r); break;
    case kPatDlgNew: newPattern(d, r); break;
    case kPatDlgSave:
        // The edits are read first, so the file gets what the fields show now.
        readRows(d, r);
        save(d, r);
        break;
    case kPatDlgSaveAs:
        readRows(d, r);
        saveAs(d, r);
        break;
    default: break;
    }
    paintPreview(d, r);
    return 1;
}

// ---- Area Fill Settings ----

const UiDlgItem kAreaItems[] = {
    {kPolyDlgFillToBorder, C::Check, "Fill to Border", 10, 10, 140, 16, kTab},
    {kPolyDlgFlood, C::Radio, "Flood (Allow Islands)", 10, 32, 170, 16, kTab | kUiDlgGroup},
    {kPolyDlgPour, C::Radio, "Pour (Delete Islands)", 10, 50, 170, 16, kTab},
    {1100, C::Group, "Fill Resolution", 190, 6, 190, 96},
    {kAfDlgByView, C::Radio, "Based on View", 198, 22, 170, 16, kTab | kUiDlgGroup},
    {kAfDlgByClearance, C::Radio, "Based on Clearance", 198, 40, 170, 16, kTab},
    {kAfDlgEntered, C::Radio, "Entered", 198, 58, 80, 16, kTab},
    {kAfDlgResolution, C::Edit, "", 282, 56, 90, 20, kEditStyle, 20},
    {kPolyDlgActiveLayer, C::Check, "Active Layer", 10, 112, 140, 16, kTab},
    {kPolyDlgLayerButton, C::Button, "Target Layer", 160, 110, 100, 22, kTab},
    {kPolyDlgLayer, C::Edit, "", 266, 110, 60, 20, kEditStyle, 10},
    {kPolyDlgClearanceLabel, C::Text, "Polygon Clearance (mils)", 10, 142, 150, 18},
    {kPolyDlgClearance, C::Edit, "", 166, 140, 90, 20, kEditStyle, 20},
    {kPolyDlgOk, C::Button, "OK", 80, 178, 80, 26, kTab},
    {kPolyDlgCancel, C::Button, "Cancel", 220, 178, 80, 26, kTab},
};
const UiDlgTemplate kAreaTemplate{"AFSETTINGSDLG", "Area Fill Settings", 390, 214, kPolyDlgOk, kAreaItems,
                                  static_cast<int>(sizeof kAreaItems / sizeof kAreaItems[0])};

// The block here is a copy of the settings as the dialog opened and is not written to. areaAccept
// compares the controls with it to find out what has changed.
struct AreaRun {
    Workspace* w;
    PolyFillParams block{};
};

// Brings the dependent controls in line with the two choices that govern them: the active layer
// box locks the layer field at 0, and the resolution field is cleared and locked unless Entered is
// chosen. It has to run after each change of either choice.
void areaFollow(UiWindow* d)
{
    const bool active = Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer) != 0;
    if (active)
        Ui_SetDlgItemText(d, kPolyDlgLayer, "0");
    Ui_EnableDlgItem(d, kPolyDlgLayer, !active);
    Ui_EnableDlgItem(d, kPolyDlgLayerButton, !active);
    const bool entered = Ui_IsDlgButtonChecked(d, kAfDlgEntered) != 0;
    if (!entered)
        Ui_SetDlgItemText(d, kAfDlgResolution, "");
    Ui_EnableDlgItem(d, kAfDlgResolution, entered);
}

void areaShow(UiWindow* d, AreaRun* r)
{
    Workspace* w = r->w;
    const int32_t* word = r->block.word;
    Ui_SetDlgItemText(d, kPolyDlgClearance, Units_FormatCurrentFixed(w, word[kPwClearance]).text);
    Ui_SetDlgItemText(d, kPolyDlgClearanceLabel, Msg_GetText(kMsgDlg, Units_CurrentUnit(w) == 0 ? 13 : 14));
    const bool active = word[kPwLayer] < 0;
    Ui_CheckDlgButton(d, kPolyDlgActiveLayer, active ? 1 : 0);
    // Layers are stored from 0 and shown from 1, so a stored 2 appears as 3. A negative stored
    // layer means the active one and appears as 0.
    Ui_SetDlgItemInt(d, kPolyDlgLayer, active ? 0 : word[kPwLayer] + 1);
    Ui_CheckDlgButton(d, kPolyDlgFillToBorder, PolyCfg_GetFillToBorder(w) ? 1 : 0);
    Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, PolyCfg_GetDeleteIslands(w) ? kPolyDlgPour : kPolyDlgFlood);
    // The stored number carries both the mode and the value: 12700 and above selects Entered, 0 up
    // to 12699 Based on Clearance, and a negative number Based on View.
    const int32_t res = PolyCfg_GetResolution(w);
    Ui_CheckRadioButton(d, kAfDlgByView, kAfDlgEntered,
                        res >= kSmallestResolution ? kAfDlgEntered : res >= 0 ? kAfDlgByClearance : kAfDlgByView);
    areaFollow(d);
    if (res >= kSmallestResolution)
        Ui_SetDlgItemText(d, kAfDlgResolution, Units_FormatCurrentFixed(w, res).text);
}

void areaAccept(UiWindow* d, AreaRun* r)
{
    Workspace* w = r->w;
    const int32_t* word = r->block.word;
    char text[40] = "";
    Ui_GetDlgItemText(d, kPolyDlgClearance, text, sizeof text);
    // A negative clearance is raised to 0.
    const int32_t clearance = std::max<int32_t>(0, Units_ParseValueCurrent(w, text));
    // A command is run only for a value that differs from the one shown at opening, so pressing OK
    // without changes runs none for the clearance.
    if (clearance != word[kPwClearance])
        Cmd_RunOp(w, kOpClearance, clearance, 0, 0, 0, 0, nullptr);
    const bool active = Ui_IsDlgButtonChecked(d, kPolyDlgActiveLayer) != 0;
    PolyCfg_State(w)->useActiveLayer = active ? 1 : 0;
    int32_t resolution = kPolyResolutionView;
    if (Ui_IsDlgButtonChecked(d, kAfDlgEntered)) {
        Ui_GetDlgItemText(d, kAfDlgResolution, text, sizeof text);
        // An entry below the smallest resolution is raised to it: 5000 units become 12700. A lower
        // number would be taken for a mode when the dialog is next shown.
        resolution = std::max(kSmallestResolution, Units_ParseValueCurrent(w, text));
    } else if (Ui_IsDlgButtonChecked(d, kAfDlgByClearance)) {
        resolution = kPolyResolutionClearance;
    }
    if (resolution != PolyCfg_GetResolution(w))
        PolyCfg_SetResolution(w, resolution);
    int32_t layer = 0;
    // An unreadable or negative entry counts as 0, which the next step turns into -1, the stored
    // form of the active layer. An entry of 3 becomes 2.
    if (Ui_GetDlgInt(d, kPolyDlgLayer, &layer) != kUiFieldOk || layer < 0)
        layer = 0;
    const int32_t number = active ? -1 : layer - 1;
    if (number != word[kPwLayer])
        Cmd_RunOp(w, kOpLayer, number, 0, 0, 0, 0, nullptr);
    const int toBorder = Ui_IsDlgButtonChecked(d, kPolyDlgFillToBorder) ? 1 : 0;
    // Both sides are brought to 0 or 1 before the comparison, so another nonzero value from the
    // getter is not mistaken for a change.
    if (toBorder != (PolyCfg_GetFillToBorder(w) ? 1 : 0))
        Cmd_RunOp(w, kOpFillToBorder, 0, 0, 0, 0, 0, toBorder ? "Yes" : "No");
    const int islands = Ui_IsDlgButtonChecked(d, kPolyDlgPour) ? 1 : 0;
    if (islands != (PolyCfg_GetDeleteIslands(w) ? 1 : 0))
        Cmd_RunOp(w, kOpDeleteIslands, 0, 0, 0, 0, 0, islands ? "Yes" : "No");
    Ui_EndDialog(d, 1);
}

UiResult areaProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        areaShow(d, reinterpret_cast<AreaRun*>(lParam));
        Ui_CenterWindow(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* r = reinterpret_cast<AreaRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    switch (id) {
    case kPolyDlgOk:
    case kIdOk: areaAccept(d, r); break;
    case kPolyDlgCancel:
    case kIdCancel: Ui_EndDialog(d, 0); break;
    case kPolyDlgFlood:
    // The pair is set explicitly from the id that was clicked. The resolution buttons below are
    // handled the same way but also need areaFollow, because they lock or free the entry field.
    case kPolyDlgPour: Ui_CheckRadioButton(d, kPolyDlgFlood, kPolyDlgPour, id); break;
    case kAfDlgByView:
    case kAfDlgByClearance:
    case kAfDlgEntered:
        Ui_CheckRadioButton(d, kAfDlgByView, kAfDlgEntered, id);
        areaFollow(d);
        break;
    case kPolyDlgActiveLayer: areaFollow(d); break;
    case kPolyDlgLayerButton:
        // Layer numbers from the chooser start at 1, so 0 or less means there is no layer to take
        // and the field keeps its text.
        if (const int chosen = PolyDlg_ChooseLayer(r->w, d); chosen > 0)
            Ui_SetDlgItemInt(d, kPolyDlgLayer, chosen);
        break;
    default: break;
    }
    return 1;
}

} // namespace

namespace polydlg {

// The result points into the string passed in, so it holds only while that string lives and is
// unchanged. "a/b.pat" gives "b.pat", a path without a slash comes back whole, and one that ends
// in a slash gives an empty name.
const char* baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

bool validDcode(Workspace* w, int32_t number)
{
    return number > 0 && Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number)) != nullptr;
}

bool roundDcode(Workspace* w, int32_t number)
{
    // A number without an aperture passes as round, so chooseRowDcode's notice appears only for an
    // aperture that exists and has another shape.
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number));
    return !a || Ap_IsRoundShape(a);
}

bool choosePatternFile(UiWindow* owner, int mode, std::string* path)
{
    UiFileRequest q;
    q.description = "Pattern (*.pat)";
    q.extensions = "pat";
    q.mode = mode;
    char chosen[kPolyPatternPathSize] = "";
    if (!Ui_ChooseFile(owner, q, chosen, sizeof chosen))
        return false;
    std::string p = chosen;
    // A dot counts as the start of an extension only after the last slash. "a.b/plain" becomes
    // "a.b/plain.pat", while "plain.txt" becomes "plain.pat", so a typed extension is replaced
    // both when opening and when saving.
    const size_t dot = p.find_last_of('.'), slash = p.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        p += ".pat";
    else
        p = p.substr(0, dot) + ".pat";
    *path = p;
    return true;
}

} // namespace polydlg

void PolyDlg_DrawPatternPreview(Workspace* w, GdiDC* dc, const UiRect& frame, const PolyFillParams& block)
{
    if (!dc || frame.right <= frame.left || frame.bottom <= frame.top)
        return;
    const GdiRect clip{frame.left, frame.top, frame.right, frame.bottom};
    // The row functions draw past the frame on purpose and rely on this clip to keep them off the
    // neighbouring controls.
    Gdi_SetClipRect(dc, &clip);
    GdiBrush* ground = Gdi_CreateSolidBrush(kPreviewGround);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, ground);
    GdiPen* oldPen = Gdi_SelectPen(dc, Gdi_GetStockPen(kGdiNullPen));
    // With the null pen a GDI rectangle is filled one pixel short at the right and bottom, so both
    // ends are moved out by one to cover the frame.
    Gdi_Rectangle(dc, frame.left, frame.top, frame.right + 1, frame.bottom + 1);
    // A pattern of neither kind leaves just the dark ground.
    if (block.word[kPwPattern] == kPolyPatternHatched)
        hatchRows(dc, frame, block.word);
    else if (block.word[kPwPattern] == kPolyPatternDcode)
        dcodeRows(w, dc, frame, block.word);
    // The old pen and brush are selected again before the ground brush is deleted, and the clip is
    // lifted last, so the caller gets the device context back with its own pen and brush and with
    // no clip.
    Gdi_SelectPen(dc, oldPen);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_DeleteBrush(ground);
    Gdi_SetClipRect(dc, nullptr);
}

int PolyDlg_EditPattern(Workspace* w, UiWindow* owner, PolyFillParams* block)
{
    if (!PolyCfg_State(w) || !block)
        return 0;
    // Cancel gives the block back as it came, its hatch rows as the D-codes they were (turning the
    // widths back could name other apertures).
    const PolyFillParams original = *block;
    PatternRun run{w, block};
    run.openingPath = pathOf(w);
    rowsToWidths(w, block);
    run.opening = *block;
    run.saved = *block;
    const UiResult result = Ui_DialogBoxParam(&kPatternTemplate, owner, patternProc, reinterpret_cast<UiLParam>(&run));
    // This covers Cancel and also a dialog that could not be opened, since only acceptPattern ends
    // it with 1.
    if (result != 1) {
        *block = original;
        // New, Open and Save As change the workspace's path while the dialog is up, so Cancel has
        // to restore it along with the block. Files already written stay written.
        pathOf(w) = run.openingPath;
        return 0;
    }
    return 1;
}

int PolyDlg_AreaFillSettings(Workspace* w)
{
    PolyWsState* s = PolyCfg_State(w);
    if (!s)
        return 0;
    // The dialog works on a copy of the block; changes reach the workspace only when areaAccept
    // runs.
    AreaRun run{w, s->block};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return Ui_DialogBoxParam(&kAreaTemplate, owner, areaProc, reinterpret_cast<UiLParam>(&run)) == 1;
}

int PolyDlg_ChooseLayer(Workspace* w, UiWindow* owner)
{
    // The value 0 asks for a new layer, which is appended to the current list. Its number is
    // returned counting from 1, so a layer made with number 4 gives 5, and -2 says that none could
    // be made. Other values are passed on as they come.
    const int value = Log_Services().chooseLayer(w, owner);
    if (value == 0) {
        Layer* made = Layer_AppendNew(Layer_CurrentList(w));
        return made ? made->number + 1 : -2;
    }
    return value;
}
