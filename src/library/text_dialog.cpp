// The text style dialog and command 859 (Settings > Text).
#include "library/text_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "library/font_list.h"
#include "library/font_load.h"
#include "library/text_style_ops.h"
#include "model/aperture_base.h"
#include "model/font_rec.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs one modal dialog in three kinds over two templates that share the style's controls. run
// copies the workspace's current text style into a DlgState on its own stack, and dlgProc keeps
// that state in step with the controls while the dialog is open. The style is not written
// directly: on OK, apply compares the fields with the copy and issues statements through
// Cmd_RunOp. Only the D-code for a stroke font goes out earlier, from chooseFont. The dialog's own
// writes to the edit fields pass through setText, whose flag stops a field's change notification
// from being handled as typing.
constexpr int32_t kCmdTextSettings = 859;
constexpr int32_t kOpChooseDcode = 10000;
// Given to both height fields in the templates, and the position where heightChanged ends the text
// it reads.
constexpr int kHeightChars = 8;
// Given to the words field; the buffers that read that field hold twice this plus two, 511 * 2 + 2
// = 1024 bytes.
constexpr int kTextLimit = 511;

// The controls both templates share, the style's fields.
#define TRAZEL_TEXT_STYLE_ITEMS \
    {0, UiCtlKind::Text, "Font:", 10, 12, 60, 18}, \
    {kTextDlgFontName, UiCtlKind::Text, "", 74, 12, 220, 18, kUiDlgBorder}, \
    {kTextDlgFont, UiCtlKind::Button, "Font...", 300, 8, 90, 24, kUiDlgTabStop}, \
    {kTextDlgByTotal, UiCtlKind::Radio, "Total Height", 10, 42, 130, 20, kUiDlgTabStop | kUiDlgGroup}, \
    {kTextDlgHeight, UiCtlKind::Edit, "", 144, 42, 90, 20, kUiDlgTabStop, kHeightChars}, \
    {kTextDlgByCap, UiCtlKind::Radio, "Capital Letter", 10, 66, 130, 20}, \
    {kTextDlgCapHeight, UiCtlKind::Edit, "", 144, 66, 90, 20, kUiDlgTabStop, kHeightChars}, \
    {0, UiCtlKind::Text, "Character", 10, 92, 130, 18}, \
    {kTextDlgCharSpacing, UiCtlKind::Edit, "", 144, 90, 90, 20, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Line", 10, 116, 130, 18}, \
    {kTextDlgLineSpacing, UiCtlKind::Edit, "", 144, 114, 90, 20, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Angle", 250, 44, 60, 18}, \
    {kTextDlgAngle, UiCtlKind::Edit, "", 310, 42, 80, 20, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Slant", 250, 68, 60, 18}, \
    {kTextDlgSlant, UiCtlKind::Edit, "", 310, 66, 80, 20, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Xscale", 250, 92, 60, 18}, \
    {kTextDlgXScale, UiCtlKind::Edit, "", 310, 90, 80, 20, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Horizontal", 10, 146, 90, 18}, \
    {kTextDlgHorizontal, UiCtlKind::ComboList, "", 104, 144, 110, 100, kUiDlgTabStop}, \
    {0, UiCtlKind::Text, "Vertical", 220, 146, 70, 18}, \
    {kTextDlgVerticalJust, UiCtlKind::ComboList, "", 290, 144, 100, 100, kUiDlgTabStop}, \
    {kTextDlgFit, UiCtlKind::Check, "Fit Text", 10, 176, 110, 20, kUiDlgTabStop}, \
    {kTextDlgMirror, UiCtlKind::Check, "Mirror", 130, 176, 110, 20, kUiDlgTabStop}, \
    {kTextDlgVertical, UiCtlKind::Check, "Vertical Text", 250, 176, 140, 20, kUiDlgTabStop},

const UiDlgItem kStyleItems[] = {
    TRAZEL_TEXT_STYLE_ITEMS
    {kIdOk, UiCtlKind::Button, "OK", 200, 210, 90, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 300, 210, 90, 26, kUiDlgTabStop},
};
const UiDlgTemplate kStyleTemplate{"TEXT_DLG", "Text Style", 400, 246, kIdOk, kStyleItems,
                                   static_cast<int>(sizeof kStyleItems / sizeof kStyleItems[0])};

const UiDlgItem kChangeItems[] = {
    TRAZEL_TEXT_STYLE_ITEMS
    {0, UiCtlKind::Text, "Text", 10, 206, 60, 18},
    {kTextDlgText, UiCtlKind::Edit, "", 10, 226, 380, 60, kUiDlgTabStop, kTextLimit},
    {kIdOk, UiCtlKind::Button, "OK", 200, 296, 90, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 300, 296, 90, 26, kUiDlgTabStop},
};
#undef TRAZEL_TEXT_STYLE_ITEMS
const UiDlgTemplate kChangeTemplate{"TEXT_CHG_DLG", "Change Text", 400, 332, kIdOk, kChangeItems,
                                    static_cast<int>(sizeof kChangeItems / sizeof kChangeItems[0])};

// Shared by all handlers through the window's user data. It lives on run's stack, so the pointer
// is good only while Ui_DialogBoxParam is running.
struct DlgState {
    Workspace* w;
    int kind;
    TextStyle style; // the style the dialog opened with
    // The mirror and vertical members start from this copy's flags; mirror only sets the check box
    // at the start, and apply reads the box again.
    bool fit, mirror, vertical;
    bool topFromVertical = false; // switching vertical on moved baseline to top
    FontRec* font;
    // The total height, also when the user typed a capital height. An emptied field leaves the
    // last value here.
    int32_t height;
    // The capital height that goes with kTextMaxHeight in the current font, so it must be worked
    // out again when the font changes.
    int32_t maxCap;
    // List positions in the order of TextDlg_JustificationFlags. They keep the user's choice while
    // fitting shows centre and middle, so that switching fitting off brings it back.
    int horizontal, verticalIndex;
    bool updating = false; // a field written by the dialog itself
    std::string text;
};

// Without settings the unit falls back to 0 and the precision to 1000, so that the formatting
// helpers can still be called.
int unitOf(Workspace* w) { return w && w->settings ? w->settings->unit : 0; }
int precisionOf(Workspace* w) { return w && w->settings ? w->settings->precision : 1000; }

std::string length(Workspace* w, int32_t v) { return Units_FormatValueTrimmed(v, unitOf(w), precisionOf(w)).text; }

// Raises updating around the write, because dlgProc gets a change notification for it and would
// otherwise run heightChanged or textChanged on text the user did not type.
void setText(UiWindow* dialog, DlgState* s, int id, const std::string& text)
{
    s->updating = true;
    Ui_SetDlgItemText(dialog, id, text.c_str());
    s->updating = false;
}

// Angle, line spacing and justification as fitting shows them: fitted text has none of its own.
void showFitDependent(UiWindow* dialog, DlgState* s)
{
    // Switching fitting off shows the angle and line spacing of the style the dialog opened with,
    // not what was typed before fitting was switched on.
    setText(dialog, s, kTextDlgAngle, s->fit ? "0.00" : Units_FormatTrimmed(s->style.rotation, 100).text);
    setText(dialog, s, kTextDlgLineSpacing, s->fit ? "0" : length(s->w, s->style.lineSpacing));
    Ui_EnableDlgItem(dialog, kTextDlgAngle, !s->fit);
    Ui_EnableDlgItem(dialog, kTextDlgLineSpacing, !s->fit);
    Ui_EnableDlgItem(dialog, kTextDlgHorizontal, !s->fit);
    Ui_EnableDlgItem(dialog, kTextDlgVerticalJust, !s->fit);
    // Index 1 is centre and index 2 is middle. They are only displayed here; s->horizontal and
    // s->verticalIndex stay as they were.
    Ui_SendDlgItem(dialog, kTextDlgHorizontal, kCbSetCurSel, static_cast<UiWParam>(s->fit ? 1 : s->horizontal), 0);
    Ui_SendDlgItem(dialog, kTextDlgVerticalJust, kCbSetCurSel, static_cast<UiWParam>(s->fit ? 2 : s->verticalIndex), 0);
}

// Derives the capital height from s->height, so s->height has to be set before the call.
void showCap(UiWindow* dialog, DlgState* s)
{
    setText(dialog, s, kTextDlgCapHeight, length(s->w, LibFont_TotalToCapHeight(s->font, s->height)));
}

void initDialog(UiWindow* dialog, DlgState* s)
{
    Ui_CenterWindow(dialog);
    // The words dialog keeps its template's title; the other two kinds share a template and get
    // theirs from the message catalogue.
    if (s->kind != kTextDlgChangeText)
        Ui_SetWindowText(dialog, Msg_GetText(kTextDlgMsgModule, s->kind == kTextDlgStyleCurrent ? 11 : 6));
    Ui_CheckDlgButton(dialog, kTextDlgFit, s->fit);
    Ui_CheckDlgButton(dialog, kTextDlgMirror, s->mirror);
    Ui_CheckDlgButton(dialog, kTextDlgVertical, s->vertical);
    // For picked texts the box is usable only if the style already fits: fitting can be taken off
    // such a text, but not given to one that lacks it.
    if (s->kind != kTextDlgStyleCurrent)
        Ui_EnableDlgItem(dialog, kTextDlgFit, s->fit);
    LibFont_Load(s->w, s->font);
    Ui_SetDlgItemText(dialog, kTextDlgFontName, s->font ? s->font->name : "");
    setText(dialog, s, kTextDlgSlant, Units_FormatTrimmed(s->style.slant, 100).text);
    setText(dialog, s, kTextDlgXScale, Units_FormatTrimmed(s->style.xScale, 100).text);
    setText(dialog, s, kTextDlgHeight, length(s->w, s->height));
    setText(dialog, s, kTextDlgCharSpacing, length(s->w, s->style.charSpacing));
    showCap(dialog, s);
    // Total height leads at the start, so the capital height field is disabled until its radio
    // button is pressed.
    Ui_CheckRadioButton(dialog, kTextDlgByTotal, kTextDlgByCap, kTextDlgByTotal);
    Ui_EnableDlgItem(dialog, kTextDlgCapHeight, false);
    // The order of the messages fixes the list positions 0 baseline, 1 bottom, 2 middle, 3 top.
    // Both lists must be filled before showFitDependent selects an entry in them.
    for (int m : {1, 2, 4, 12})
        Ui_SendDlgItem(dialog, kTextDlgVerticalJust, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kTextDlgMsgModule, m)));
    for (int m : {7, 8, 10})
        Ui_SendDlgItem(dialog, kTextDlgHorizontal, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kTextDlgMsgModule, m)));
    showFitDependent(dialog, s);
    if (s->kind == kTextDlgChangeText) {
        std::string shown;
        // The edit control breaks lines at CR LF while the text uses a lone CR, so "A\rB" is shown
        // as "A\r\nB"; apply turns it back.
        for (char c : s->text)
            shown += c == '\r' ? std::string("\r\n") : std::string(1, c);
        setText(dialog, s, kTextDlgText, shown);
    }
}

// A height field: a value below 0 or above the field's largest is cut back from its end until it
// is valid or empty; a valid value updates the other height field.
void heightChanged(UiWindow* dialog, DlgState* s, int id)
{
    char text[kHeightChars + 2] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    text[kHeightChars] = '\0';
    // Each field has its own limit: the total height a fixed one, the capital height the one that
    // the same total gives in this font.
    const int32_t largest = id == kTextDlgHeight ? kTextMaxHeight : s->maxCap;
    std::string t = text;
    bool cut = false;
    while (!t.empty()) {
        double v = 0;
        int end = 0;
        // The range is tested on each shorter text in turn, so an excess digit at the end
        // disappears as it is typed. Text that does not scan as a number also ends the loop and is
        // left as it stands.
        if (!Units_ScanNumber(t.c_str(), &v, &end) || (v >= 0 && Units_ParseValue(t.c_str(), unitOf(s->w)) <= largest))
            break;
        t.pop_back();
        cut = true;
    }
    // The field is rewritten only after a cut; writing it on each keystroke would disturb the
    // user's typing.
    if (cut)
        setText(dialog, s, id, t);
    // An empty field is allowed while typing and changes neither s->height nor the other field.
    if (t.empty())
        return;
    const int32_t v = Units_ParseValue(t.c_str(), unitOf(s->w));
    if (id == kTextDlgHeight) {
        s->height = v;
        showCap(dialog, s);
    } else {
        // A capital height is converted to the total at once, since apply issues only the total
        // height.
        s->height = LibFont_CapToTotalHeight(s->font, v);
        setText(dialog, s, kTextDlgHeight, length(s->w, s->height));
    }
}

bool isStroke(const FontRec* f)
{
    const int kind = f ? Font_TypeFromExtension(f->fileName) : 0;
    return kind == kFontKindEfn || kind == kFontKindShp || kind == kFontKindShx;
}

void warn(Workspace* w, int module, int message, int captionModule, int caption)
{
    Ui_WarningBox(w, Msg_GetText(module, message), Msg_GetText(captionModule, caption));
}

// Font button: for picked texts a stroke font needs a round D-code, which the user picks.
void chooseFont(UiWindow* dialog, DlgState* s)
{
    FontRec* font = LibFont_SelectDialog(s->w, kFontSortName, 0);
    // Cancelling the font list, or picking the font already in use, changes nothing and asks for
    // no D-code.
    if (!font || font == s->font)
        return;
    // The current style can take a stroke font without a D-code; only the two kinds that work on
    // picked texts go through these checks. Each failure returns before s->font is set, so the old
    // font stays.
    if (s->kind != kTextDlgStyleCurrent && isStroke(font)) {
        DcodeTable* table = Dcode_TableOf(s->w);
        if (!table || Dcode_IsEmpty(table)) {
            warn(s->w, kTextDlgMsgModule, 14, kTextDlgMsgModule, 5);
            return;
        }
        const int32_t number = Dcode_ChooseDialog(s->w, dialog, 0);
        if (number <= 0)
            return;
        if (Dcode_GetType(table, ApBase_DcodeNumberToIndex(number)) != kApTypeRound) {
            warn(s->w, kTextDlgMsgModule, 13, kTextDlgMsgModule, 5);
            return;
        }
        // Runs as soon as a round D-code is chosen, before OK is pressed on this dialog.
        Cmd_RunOp(s->w, kOpChooseDcode, number, 0, 0, 0, 0, nullptr);
    }
    s->font = font;
    LibFont_Load(s->w, font);
    Ui_SetDlgItemText(dialog, kTextDlgFontName, font->name);
    // The total height stays the same across fonts; the capital height and its limit follow the
    // new font's proportions.
    s->maxCap = LibFont_TotalToCapHeight(font, kTextMaxHeight);
    showCap(dialog, s);
}

// s->fit changes only after the question about line breaks is settled, so a refusal leaves the
// state as it was and just clears the box.
void switchFit(UiWindow* dialog, DlgState* s)
{
    const bool on = Ui_IsDlgButtonChecked(dialog, kTextDlgFit) != 0;
    // Only the words dialog holds text that could have several lines. A picked text reaches this
    // by switching fitting off and then on again.
    if (on && s->kind == kTextDlgChangeText) {
        char text[kTextLimit * 2 + 2] = {};
        Ui_GetDlgItemText(dialog, kTextDlgText, text, sizeof text);
        if (std::strpbrk(text, "\r\n")) {
            const int answer = Ui_MessageBoxFlags(s->w, Msg_GetText(kTextDlgMsgModule, 9), Msg_GetText(kTextDlgMsgModule, 5),
                                                  kMbOkCancel | kMbIconExclamation);
            if (answer != kIdOk) {
                Ui_CheckDlgButton(dialog, kTextDlgFit, 0);
                return;
            }
            // Fitted text is one line, so CR and LF are dropped with nothing in their place:
            // "AB\r\nCD" becomes "ABCD".
            std::string joined;
            for (const char* p = text; *p; ++p)
                if (*p != '\r' && *p != '\n')
                    joined += *p;
            setText(dialog, s, kTextDlgText, joined);
        }
    }
    s->fit = on;
    showFitDependent(dialog, s);
}

// Reads a plain number with no unit conversion, for angles and the x scale. Empty or unreadable
// text gives the fallback, which makes apply see no difference.
double fieldDouble(UiWindow* dialog, int id, double fallback)
{
    char text[64] = {};
    Ui_GetDlgItemText(dialog, id, text, sizeof text);
    double v = 0;
    int end = 0;
    return Units_ScanNumber(text, &v, &end) ? v : fallback;
}

// Vertical text is laid out along the x axis with its letters turned, so 270 degrees are added to
// make it run downwards with upright letters, and taken off again when it is switched off.
void switchVertical(UiWindow* dialog, DlgState* s)
{
    s->vertical = Ui_IsDlgButtonChecked(dialog, kTextDlgVertical) != 0;
    // With fitting on, the angle field shows a fixed zero and the justification is fixed too, so
    // only the flag is recorded.
    if (s->fit)
        return;
    double angle = fieldDouble(dialog, kTextDlgAngle, s->style.rotation);
    if (s->vertical) {
        // 0 becomes 270, and 180 becomes 450, then 90. An angle of 90 becomes 360 and stays so in
        // the field; apply reduces it to 0.
        angle += 270;
        while (angle > 360)
            angle -= 360;
        // The layout has no baseline case for vertical text and would centre it, so baseline
        // becomes top.
        if (s->verticalIndex == 0) {
            s->verticalIndex = 3;
            s->topFromVertical = true;
        }
    } else {
        angle -= 270;
        while (angle < 0)
            angle += 360;
        // Baseline returns only if the dialog itself chose top. A top picked by the user clears
        // topFromVertical in dlgProc and is kept.
        if (s->topFromVertical && s->verticalIndex == 3)
            s->verticalIndex = 0;
        s->topFromVertical = false;
    }
    setText(dialog, s, kTextDlgAngle, Units_FormatTrimmed(angle, 100).text);
    Ui_SendDlgItem(dialog, kTextDlgVerticalJust, kCbSetCurSel, static_cast<UiWParam>(s->verticalIndex), 0);
}

// Angles, slant and x scale are compared and sent as whole hundredths, 22.5 as 2250, so a value
// that only lost digits beyond the second when shown does not count as a change.
int32_t hundredths(double v) { return static_cast<int32_t>(std::lround(v * 100)); }

// OK: every difference as a text style statement, in the order the macros keep.
void apply(UiWindow* dialog, DlgState* s)
{
    Workspace* w = s->w;
    // Refers to the copy made when the dialog opened, so the statements run below cannot alter
    // what the later fields are compared with.
    const TextStyle& old = s->style;
    // The font goes out even if unchanged. An EFN font is named by its file; the others go by face
    // name together with the kind.
    if (s->font) {
        const int kind = Font_TypeFromExtension(s->font->fileName);
        if (kind != kFontKindEfn)
            Cmd_RunOp(w, kOpTextFontFace, kind, 0, 0, 0, 0, s->font->name);
        else
            Cmd_RunOp(w, kOpTextFont, 0, 0, 0, 0, 0, s->font->fileName);
    }
    // Uses the height that heightChanged tracked, not the field's text, so a field left empty
    // keeps the last value; 0 is not sent.
    if (s->height != old.height && s->height > 0)
        Cmd_RunOp(w, kOpTextHeight, s->height, 0, 0, 0, 0, nullptr);
    char text[64] = {};
    Ui_GetDlgItemText(dialog, kTextDlgCharSpacing, text, sizeof text);
    const int32_t charSpacing = Units_ParseValue(text, unitOf(w));
    if (charSpacing != old.charSpacing && charSpacing >= 0)
        Cmd_RunOp(w, kOpTextCharSpacing, charSpacing, 0, 0, 0, 0, nullptr);
    Ui_GetDlgItemText(dialog, kTextDlgLineSpacing, text, sizeof text);
    const int32_t lineSpacing = Units_ParseValue(text, unitOf(w));
    if (lineSpacing != old.lineSpacing && lineSpacing >= 0)
        Cmd_RunOp(w, kOpTextLineSpacing, lineSpacing, 0, 0, 0, 0, nullptr);
    double angle = fieldDouble(dialog, kTextDlgAngle, old.rotation);
    // fmod keeps the sign of its first operand, so -90 stays -90 and needs the added turn to
    // become 270, while 360 becomes 0.
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    if (hundredths(angle) != hundredths(old.rotation) && angle >= 0 && angle < 360)
        Cmd_RunOp(w, kOpTextAngle, hundredths(angle), 0, 0, 0, 0, nullptr);
    const double slant = fieldDouble(dialog, kTextDlgSlant, old.slant);
    // The ends are excluded because the layout takes the tangent of the slant, which grows without
    // bound towards 90 degrees.
    if (hundredths(slant) != hundredths(old.slant) && slant > -90 && slant < 90)
        Cmd_RunOp(w, kOpTextSlant, hundredths(slant), 0, 0, 0, 0, nullptr);
    const double xScale = fieldDouble(dialog, kTextDlgXScale, old.xScale);
    if (hundredths(xScale) != hundredths(old.xScale) && xScale > 0)
        Cmd_RunOp(w, kOpTextXScale, hundredths(xScale), 0, 0, 0, 0, nullptr);
    const bool mirror = Ui_IsDlgButtonChecked(dialog, kTextDlgMirror) != 0;
    if (s->fit != ((old.justification & kTextJustFit) != 0))
        Cmd_RunOp(w, kOpTextFitting, s->fit ? 1 : 0, 0, 0, 0, 0, nullptr);
    if (mirror != ((old.flags & kTextMirrored) != 0))
        Cmd_RunOp(w, kOpTextMirror, mirror ? 1 : 0, 0, 0, 0, 0, nullptr);
    if (s->vertical != ((old.flags & kTextVertical) != 0))
        Cmd_RunOp(w, kOpTextVertical, s->vertical ? 1 : 0, 0, 0, 0, 0, nullptr);
    // While fitting is on, the comparison uses centre and middle, whatever the lists held before.
    const int h = s->fit ? 1 : s->horizontal, v = s->fit ? 2 : s->verticalIndex;
    if (h != TextDlg_HorizontalIndex(old.justification) || v != TextDlg_VerticalIndex(old.justification))
        Cmd_RunOp(w, kOpTextJustification, TextDlg_JustificationFlags(h, v), 0, 0, 0, 0, nullptr);
    if (s->kind == kTextDlgChangeText) {
        char words[kTextLimit * 2 + 2] = {};
        Ui_GetDlgItemText(dialog, kTextDlgText, words, sizeof words);
        s->text.clear();
        // Dropping LF leaves the lone CR that the text uses between lines: "A\r\nB" is returned as
        // "A\rB".
        for (const char* p = words; *p; ++p)
            if (*p != '\n')
                s->text += *p;
    }
    Ui_EndDialog(dialog, 1);
}

// Handles typing or pasting a line break into fitted text: warns, then joins the lines as
// switchFit does. Without fitting, line breaks are allowed.
void textChanged(UiWindow* dialog, DlgState* s)
{
    if (!s->fit)
        return;
    char text[kTextLimit * 2 + 2] = {};
    Ui_GetDlgItemText(dialog, kTextDlgText, text, sizeof text);
    if (!std::strpbrk(text, "\r\n"))
        return;
    warn(s->w, kTextDlgMsgModule, 3, kTextDlgMsgModule, 5);
    std::string joined;
    for (const char* p = text; *p; ++p)
        if (*p != '\r' && *p != '\n')
            joined += *p;
    setText(dialog, s, kTextDlgText, joined);
}

// Answers the init message and commands only. The state pointer arrives as lParam of the init
// message and is stored first, since every later message fetches it from the window.
UiResult dlgProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, reinterpret_cast<DlgState*>(lParam));
        return 1;
    }
    // Null for a message that comes before the init message, which is then left unhandled.
    auto* s = reinterpret_cast<DlgState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    switch (id) {
    case kTextDlgHeight:
    case kTextDlgCapHeight:
        // Skips the notifications caused by setText; otherwise the two height fields would keep
        // recomputing each other.
        if (code == kEnChange && !s->updating)
            heightChanged(dialog, s, id);
        break;
    case kTextDlgByTotal:
    case kTextDlgByCap:
        // Only the field of the chosen radio button accepts typing; the other one shows the
        // converted height.
        Ui_EnableDlgItem(dialog, kTextDlgHeight, id == kTextDlgByTotal);
        Ui_EnableDlgItem(dialog, kTextDlgCapHeight, id == kTextDlgByCap);
        break;
    case kTextDlgFit: switchFit(dialog, s); break;
    case kTextDlgVertical: switchVertical(dialog, s); break;
    case kTextDlgFont: chooseFont(dialog, s); break;
    case kTextDlgText:
        if (code == kEnChange && !s->updating)
            textChanged(dialog, s);
        break;
    case kTextDlgHorizontal:
        if (code == kCbnSelChange)
            s->horizontal = static_cast<int>(Ui_SendDlgItem(dialog, id, kCbGetCurSel, 0, 0));
        break;
    case kTextDlgVerticalJust:
        if (code == kCbnSelChange) {
            s->verticalIndex = static_cast<int>(Ui_SendDlgItem(dialog, id, kCbGetCurSel, 0, 0));
            // From here on the vertical choice is the user's own, so switching vertical text off
            // must not change it back to baseline.
            s->topFromVertical = false;
        }
        break;
    case kIdOk: apply(dialog, s); break;
    case kIdCancel: Ui_EndDialog(dialog, 0); break;
    default: break;
    }
    return 1;
}

// Returns 0 if there are no settings, if the dialog is cancelled or if it fails to open. *newText
// is written only after OK and is otherwise left alone.
int run(Workspace* w, int kind, const char* text, std::string* newText)
{
    if (!w || !w->settings)
        return 0;
    // The style is copied by value, which gives apply its record of how things stood before.
    DlgState s{w, kind, w->settings->textStyle};
    s.fit = (s.style.justification & kTextJustFit) != 0;
    s.mirror = (s.style.flags & kTextMirrored) != 0;
    s.vertical = (s.style.flags & kTextVertical) != 0;
    s.font = s.style.font;
    s.height = s.style.height;
    s.maxCap = LibFont_TotalToCapHeight(s.font, kTextMaxHeight);
    s.horizontal = TextDlg_HorizontalIndex(s.style.justification);
    s.verticalIndex = TextDlg_VerticalIndex(s.style.justification);
    s.text = text ? text : "";
    const UiDlgTemplate* t = kind == kTextDlgChangeText ? &kChangeTemplate : &kStyleTemplate;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const int ok = Ui_DialogBoxParam(t, owner, dlgProc, reinterpret_cast<UiLParam>(&s)) == 1;
    if (ok && newText)
        *newText = s.text;
    return ok ? 1 : 0;
}

// Marks the command done before the dialog opens, and returns 1 whether the user presses OK or
// Cancel.
int32_t textSettingsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (w && w->command)
        w->command->done = 1;
    TextDlg_StyleCurrent(w);
    return 1;
}

} // namespace

// Left wins over right and right over centre; with no horizontal bit set the result is left.
int TextDlg_HorizontalIndex(int j) { return (j & 0x01) ? 0 : (j & 0x02) ? 2 : (j & 0x04) ? 1 : 0; }
// Bit 0x04 serves as centre and as middle, so it is tested after the bits that are purely
// vertical: 0x24 gives baseline here and centre in TextDlg_HorizontalIndex.
int TextDlg_VerticalIndex(int j) { return (j & 0x08) ? 3 : (j & 0x10) ? 1 : (j & 0x20) ? 0 : (j & 0x04) ? 2 : 0; }

// The inverse of the two index functions for indexes in range: (2, 3) gives 0x08 | 0x02 = 0x0A,
// and (1, 2) gives just 0x04, which reads back as centre and middle.
int TextDlg_JustificationFlags(int horizontal, int vertical)
{
    static const int verticalFlags[4] = {0x20, 0x10, 0x04, 0x08};
    static const int horizontalFlags[3] = {0x01, 0x04, 0x02};
    // Clamping keeps an index such as -1, a list's answer for no selection, from reading outside
    // the tables.
    return verticalFlags[std::clamp(vertical, 0, 3)] | horizontalFlags[std::clamp(horizontal, 0, 2)];
}

int TextDlg_StyleCurrent(Workspace* w) { return run(w, kTextDlgStyleCurrent, nullptr, nullptr); }
int TextDlg_StyleText(Workspace* w) { return run(w, kTextDlgStyleText, nullptr, nullptr); }
int TextDlg_ChangeText(Workspace* w, const char* text, std::string* newText) { return run(w, kTextDlgChangeText, text, newText); }

void TextDlg_RegisterCommands() { Cmd_RegisterImmediate(kCmdTextSettings, textSettingsCommand); }
