// Add Text and Add Variable Text: a text typed in place and made by its operation.
#include "edit/add/add_text.h"

#include <cstdio>
#include <cstring>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/add/internal/add_run.h"
#include "edit/change/txt_add.h"
#include "edit/edit_services.h"
#include "library/font_load.h"
#include "library/text_layout.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/workspace.h"

using namespace add;

namespace {

// Lets a text be typed straight into the drawing and passes it to an operation when it is placed.
// Point events set its position, while keys fill the AddTyping buffer, which also holds the pen
// and flags for what is on the screen. Echo, caret and marks vanish when drawn a second time, so a
// change takes them off with the old state before drawing the new one. Most of the work comes in
// two variants, plain text from one point and text fitted between two, chosen by the justification
// in the text style.
constexpr int kMsgEntry = 550;
constexpr int kMsgTooLong = 7;
constexpr int kMsgNoFont = 8;
constexpr int kMsgPen = 9;
constexpr int kMsgCaption = 10;
constexpr int kMsgVarBreak = 11;
constexpr int kMsgVarSpace = 12;
constexpr int kMsgVarCaption = 13;

constexpr int32_t kBandCaret = 34;
constexpr int32_t kBandFit = 38;
// Strokes drawn twice in this mode disappear again, which is how the echo is removed.
constexpr int kXor = 2;

constexpr uint32_t kKeyBack = 8;
constexpr uint32_t kKeyTab = 9;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kKeyEscape = 27;

// Tested before adding: at length 509 one more character goes in, making 510, and with the ending
// zero that stays within kBufferSize.
constexpr int32_t kMostBeforeChar = 509; // a character is refused beyond this many
constexpr int32_t kBufferSize = 512;

AddTyping& typing(Workspace* w) { return runOf(w)->typing; }
int& stepOf(Workspace* w) { return w->command->step; }
TextStyle& styleOf(Workspace* w) { return w->settings->textStyle; }
// Read from the style at each call and not remembered from the start, so the answer can change
// while a command is suspended.
bool fitted(Workspace* w) { return (styleOf(w).justification & kTextJustFit) != 0; }
// A negative width counts as 0, and a tab then adds no spaces.
int32_t tabWidth(Workspace* w) { return styleOf(w).tabWidth > 0 ? styleOf(w).tabWidth : 0; }
bool variableCommand(Workspace* w) { return commandId(w) == kAddCmdVariableText; }
constexpr int32_t kCmdTypeOver = 330;

// Left and top: each character can be drawn on its own at the pen; any other justification moves
// the whole line with every character.
bool drawsByCharacter(Workspace* w)
{
    const uint16_t j = styleOf(w).justification;
    return (j & kTextJustLeft) && (j & kTextJustTop);
}

// The shown flags and the pen stay as they are. An echo still on the screen has to be removed
// first, because drawing it off needs the text.
void clearBuffer(Workspace* w)
{
    AddTyping& t = typing(w);
    t.text[0] = '\0';
    t.length = 0;
}

void tooLong() { Msg_ReportMessage(kSevWarning, kMsgEntry, kMsgTooLong); }

bool fontReady(Workspace* w)
{
    if (LibFont_Load(w, styleOf(w).font))
        return true;
    Ui_Warn(w, Msg_GetText(kMsgEntry, kMsgNoFont), Msg_GetText(kMsgEntry, kMsgCaption));
    return false;
}

// The attribute the echo draws with: a TrueType face draws its outlines without aperture or width,
// as the made text will.
DrawAttr echoAttr(Workspace* w)
{
    DrawAttr a = w->drawAttr ? *w->drawAttr : DrawAttr{};
    if (styleOf(w).font && Font_TypeFromExtension(styleOf(w).font->fileName) == kFontKindTrueType) {
        a.aperture = -1;
        a.width = 0;
    }
    return a;
}

// Takes over the list and frees it after drawing, so the caller must not use it again. A null list
// is accepted.
void drawStrokes(Workspace* w, SList* strokes)
{
    if (!strokes)
        return;
    Disp_DrawObjectList(w, strokes, kXor);
    TextLayout_FreeStrokes(w, strokes);
}

// The origin of line `index` (0 the first): the first point moved down once per line.
GeomPoint lineStart(Workspace* w, int index)
{
    // Worked out afresh from the first point: index 2 calls TextLayout_NextLine twice, index 0
    // returns the point itself.
    GeomPoint origin = firstPoint(w), pen = origin;
    for (int i = 0; i < index; ++i)
        TextLayout_NextLine(&styleOf(w), &origin, &pen);
    return origin;
}

// One line (up to its carriage return or the end) drawn from its origin; the caret follows it.
void drawLine(Workspace* w, const char* line, size_t length, int index)
{
    AddTyping& t = typing(w);
    char words[kBufferSize];
    // The line may end at a carriage return instead of a zero, so `length` characters are copied
    // out; snprintf cuts what does not fit.
    std::snprintf(words, sizeof words, "%.*s", static_cast<int>(length), line);
    const GeomPoint origin = lineStart(w, index);
    const DrawAttr attr = echoAttr(w);
    GeomPoint lineOrigin = origin, pen = origin;
    drawStrokes(w, TextLayout_ToStrokes(w, &attr, words, &styleOf(w), origin.x, origin.y, origin.x, origin.y, &lineOrigin,
                                  &pen, kTextAdvance));
    // The pen is set even when the drawing removes the line, so the caret has to be off before
    // this runs.
    t.lineOrigin = lineOrigin;
    t.pen = pen;
}

// The line the caret is on (the text after the last carriage return).
void drawLastLine(Workspace* w)
{
    const AddTyping& t = typing(w);
    // For "AB\rCD" this finds one break and the line "CD", which is drawn with index 1.
    int breaks = 0;
    const char* line = t.text;
    for (const char* p = t.text; *p; ++p)
        if (*p == '\r') {
            ++breaks;
            line = p + 1;
        }
    drawLine(w, line, std::strlen(line), breaks);
}

// The whole typed text, line by line as it was typed (fitted: between the two points), drawing it
// or, drawn again, removing it.
void drawEcho(Workspace* w)
{
    AddTyping& t = typing(w);
    if (fitted(w)) {
        const DrawAttr attr = echoAttr(w);
        const GeomPoint a = firstPoint(w), b = secondPoint(w);
        drawStrokes(w, TextLayout_ToStrokes(w, &attr, t.text, &styleOf(w), a.x, a.y, b.x, b.y, nullptr, nullptr,
                                      kTextAdvance));
        return;
    }
    const char* line = t.text;
    int index = 0;
    for (const char* p = t.text;; ++p) {
        if (*p == '\r' || *p == '\0') {
            // Lines go in order, so the last one leaves the pen at the end of the text. After a
            // closing carriage return the empty last line is still laid out, which moves the caret
            // down to it.
            drawLine(w, line, size_t(p - line), index++);
            if (*p == '\0')
                break;
            line = p + 1;
        }
    }
    if (t.length == 0)
        t.lineOrigin = t.pen = firstPoint(w);
}

void setEcho(Workspace* w, bool on)
{
    AddTyping& t = typing(w);
    // Drawn only when the state changes, since a second drawing would undo the first. The text
    // must still be the one that was drawn when this switches it off.
    if ((t.echoShown != 0) != on && t.length > 0)
        drawEcho(w);
    // An empty text has nothing on the screen, so the flag stays 0 even when the echo is switched
    // on.
    t.echoShown = on && t.length > 0 ? 1 : 0;
}

// The caret: a bar of the text's height across the baseline at the pen.
void flipCaret(Workspace* w)
{
    // Uses the pen as it is now: if the pen moved while the caret was shown, the old bar would
    // remain and a second one appear.
    const AddTyping& t = typing(w);
    const int32_t h = styleOf(w).height;
    Cur_XorLine(w, t.pen, GeomPoint{t.pen.x, t.pen.y + h});
}

void setCaret(Workspace* w, bool on)
{
    AddTyping& t = typing(w);
    if ((t.caretShown != 0) != on)
        flipCaret(w);
    t.caretShown = on ? 1 : 0;
}

// Both points must stay unchanged while the marks are shown, because drawing the same targets
// again is what removes them.
void setMarks(Workspace* w, bool on)
{
    AddTyping& t = typing(w);
    if ((t.marksShown != 0) != on) {
        Cur_DrawTarget(w, firstPoint(w));
        Cur_DrawTarget(w, secondPoint(w));
    }
    t.marksShown = on ? 1 : 0;
}

// Trailing line breaks are dropped; true when words are left.
bool trimBuffer(Workspace* w)
{
    AddTyping& t = typing(w);
    // "AB\r\r" becomes "AB", and a text of line breaks alone becomes empty. Spaces are kept and
    // count as words.
    while (t.length > 0 && t.text[t.length - 1] == '\r')
        t.text[--t.length] = '\0';
    return t.length > 0;
}

// The text goes in through its operation (recorded by a macro, one undo step).
void commit(Workspace* w, GeomPoint a, GeomPoint b)
{
    AddTyping& t = typing(w);
    const int32_t op = variableCommand(w) ? kOpTextAddVariable : kOpTextAdd;
    // The echo is the made text's image until the display draws the item itself.
    t.echoShown = 0;
    Cmd_RunOp(w, op, a.x, a.y, b.x, b.y, 0, t.text);
    // Cleared only after the operation, which is given the buffer itself and not a copy.
    clearBuffer(w);
}

// A null anchor means that no first point is set yet. For fitted text the cursor is told this as
// well.
void bandFor(Workspace* w, const GeomPoint* anchor)
{
    if (fitted(w)) {
        Cur_SetTextTwoPoint(w, anchor != nullptr);
        rubberBand(w, kBandFit, anchor);
    } else {
        rubberBand(w, kBandCaret, anchor);
    }
}

void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

void endCommand(Workspace* w)
{
    // Echo and caret are drawn off while the text and the pen are still there; clearing the buffer
    // first would leave them on the screen.
    setEcho(w, false);
    setCaret(w, false);
    setMarks(w, false);
    clearBuffer(w);
    bandOff(w);
    restoreEditorToolbar(w);
    w->command->done = 1;
}

void showPrompt(Workspace* w)
{
    const int step = stepOf(w);
    int number = 0;
    if (fitted(w))
        number = step == 0 ? 1 : step == 1 ? 2 : 4;
    else
        number = step == 0 ? 3 : 4;
    showPromptText(w, Msg_GetText(kMsgEntry, number));
}

bool startCommand(Workspace* w)
{
    w->command->done = 0;
    // Fitted text starts without the pen check, which applies to plain text only.
    if (!fitted(w) && !TextCmd_CheckPen(w, w->drawAttr))
        return false;
    TextCmd_ShowToolBar(w);
    stepOf(w) = 0;
    AddTyping& t = typing(w);
    // Resets the shown flags without drawing anything.
    t = AddTyping{};
    bandFor(w, nullptr);
    warnAtStart(w);
    return true;
}

void pointPlain(Workspace* w, GeomPoint p)
{
    if (!pointAllowed(w))
        return;
    AddTyping& t = typing(w);
    // Plain text is typed at step 1. The next click raises the step to 2, places the words and
    // returns to 0; without words it goes on below as a new first point.
    if (++stepOf(w) == 2) {
        setCaret(w, false);
        if (trimBuffer(w)) {
            // Plain text has no second pick, so the end of the typed text goes along as the second
            // point.
            commit(w, firstPoint(w), t.pen);
            bandFor(w, nullptr);
            stepOf(w) = 0;
            return;
        }
        // Nothing typed: the click moves the first point.
        setEcho(w, false);
        stepOf(w) = 1;
    }
    setFirst(w, p);
    // The pen has to be at the new point before setCaret draws there.
    t.pen = t.lineOrigin = p;
    clearBuffer(w);
    setCaret(w, true);
}

void pointFitted(Workspace* w, GeomPoint p)
{
    if (!pointAllowed(w))
        return;
    // The first two clicks set the ends and the third places the text. Except when typing over,
    // keyFitted takes characters only between the second and the third.
    switch (++stepOf(w)) {
    case 1:
        setFirst(w, p);
        clearBuffer(w);
        bandFor(w, &p);
        break;
    case 2:
        setSecond(w, p);
        bandOff(w);
        setMarks(w, true);
        break;
    default:
        setMarks(w, false);
        if (trimBuffer(w))
            commit(w, firstPoint(w), secondPoint(w));
        setEcho(w, false);
        clearBuffer(w);
        bandFor(w, nullptr);
        stepOf(w) = 0;
        break;
    }
}

void backPlain(Workspace* w)
{
    if (stepOf(w) == 0) {
        endCommand(w);
        return;
    }
    // Back drops the typed words without placing them, unlike Escape in keyPlain. They are drawn
    // off before the buffer is cleared.
    setCaret(w, false);
    setEcho(w, false);
    stepOf(w) = 0;
    clearBuffer(w);
    bandFor(w, nullptr);
}

void backFitted(Workspace* w)
{
    if (stepOf(w) == 0) {
        endCommand(w);
        return;
    }
    if (stepOf(w) == 2) {
        setEcho(w, false);
        setMarks(w, false);
    }
    // Step 0 follows from 1 and from 2 alike: both points are given up, not just the last.
    stepOf(w) = 0;
    clearBuffer(w);
    bandFor(w, nullptr);
}

void suspend(Workspace* w)
{
    // The step, the points and the text are kept so that resume can draw them again. Fitted text
    // has an echo and marks only from step 2 on.
    if (!fitted(w) || stepOf(w) == 2) {
        setEcho(w, false);
        setMarks(w, false);
    }
    setCaret(w, false);
    bandOff(w);
}

void resume(Workspace* w)
{
    if (!fitted(w)) {
        if (!TextCmd_CheckPen(w, w->drawAttr))
            return endCommand(w);
        const GeomPoint f = firstPoint(w);
        bandFor(w, stepOf(w) == 0 ? nullptr : &f);
        // Plain text does not rest at step 2. A text suspended there was fitted, and after a
        // change of style its typing goes on at step 1.
        if (stepOf(w) == 2)
            stepOf(w) = 1;
        // Comes before the caret, because drawing the echo sets the pen where the caret stands.
        setEcho(w, true);
        if (stepOf(w) == 1)
            setCaret(w, true);
        return;
    }
    if (stepOf(w) == 0) {
        bandFor(w, nullptr);
    } else if (stepOf(w) == 1) {
        // Fitted text at step 1 still lacks its second point, so words typed as plain text before
        // a change of style are dropped.
        clearBuffer(w);
        const GeomPoint f = firstPoint(w);
        bandFor(w, &f);
    } else {
        setEcho(w, true);
        setMarks(w, true);
    }
}

void textCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view || !w->settings)
        return;
    // End and suspend need no font and must get through without one, or the band and the caret
    // would stay.
    if (event != kCmdEventEnd && event != kCmdEventSuspend && !fontReady(w)) {
        // Without a font a start ends the command at once, while a later event is skipped and
        // leaves the step unchanged.
        if (event == kCmdEventStart)
            w->command->done = 1;
        return;
    }
    Cur_Hide(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        if (!startCommand(w))
            w->command->done = 1;
        break;
    case kCmdEventPoint: fitted(w) ? pointFitted(w, p) : pointPlain(w, p); break;
    case kCmdEventEnd: endCommand(w); break;
    case kCmdEventBack: fitted(w) ? backFitted(w) : backPlain(w); break;
    case kCmdEventSuspend: suspend(w); break;
    case kCmdEventResume: resume(w); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        showPrompt(w);
    Cur_Show(w);
}

// Appends n copies of c; the caller checked the room.
void append(AddTyping& t, char c, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        t.text[t.length++] = c;
    t.text[t.length] = '\0';
}

// The last line removed from the screen, changed, drawn again.
template <typename Change>
void redrawLastLine(Workspace* w, Change change)
{
    AddTyping& t = typing(w);
    // The old line has to be removed before `change` alters the text, since only the same strokes
    // take it off. With no echo shown there is nothing to remove.
    if (t.echoShown)
        drawLastLine(w);
    change();
    drawLastLine(w);
    t.echoShown = t.length > 0 ? 1 : 0;
}

void keyPlain(Workspace* w, uint32_t c)
{
    AddTyping& t = typing(w);
    // Off before a key moves the pen; it is put back at the end, at the new position.
    setCaret(w, false);
    if (c == kKeyBack) {
        if (t.length > 0 && t.text[t.length - 1] == '\r') {
            // Called while the break is still in the text; the pen goes back to the end of the
            // line before it.
            TextLayout_PrevLineEnd(t.text, &styleOf(w), &t.lineOrigin, &t.pen);
            t.text[--t.length] = '\0';
        } else if (t.length > 0 && drawsByCharacter(w)) {
            SList* strokes = Node_NewList();
            const DrawAttr attr = echoAttr(w);
            // Drawing the last glyph again removes it, and kTextAdvanceBack takes the pen back
            // with it. The rest of the line is not touched.
            TextLayout_DrawGlyph(w, static_cast<unsigned char>(t.text[t.length - 1]), &attr, &styleOf(w), &t.pen,
                           kTextAdvanceBack, strokes);
            drawStrokes(w, strokes);
            t.text[--t.length] = '\0';
        } else if (t.length > 0) {
            redrawLastLine(w, [&] { t.text[--t.length] = '\0'; });
        }
    } else if (c == kKeyTab) {
        // With a tab width of 8 the length must be below 504: at 503 the spaces bring it to 511,
        // at 504 the tab is refused.
        if (int64_t{t.length} < int64_t{kBufferSize} - tabWidth(w))
            redrawLastLine(w, [&] { append(t, ' ', tabWidth(w)); });
        else
            tooLong();
    } else if (c == kKeyEnter) {
        if (t.length <= kMostBeforeChar) {
            append(t, '\r', 1);
            TextLayout_NextLine(&styleOf(w), &t.lineOrigin, &t.pen);
        }
    } else if (c == kKeyEscape && commandId(w) == kCmdTypeOver) {
        // Typing over keeps its text until a click or the end of the command.
    } else if (c == kKeyEscape) {
        // Escape ends the typing. What was typed is placed as the next click would place it (one
        // undo step takes it away again): a key pressed to leave must not throw the words away.
        setCaret(w, false);
        if (trimBuffer(w)) {
            commit(w, firstPoint(w), t.pen);
            stepOf(w) = 0;
        } else {
            setEcho(w, false);
            // TextCmd_Key lets no key through at step 0, so the step goes from 1 to 0 here and not
            // below.
            --stepOf(w);
            clearBuffer(w);
        }
        bandFor(w, nullptr);
        return;
    } else if (t.length > kMostBeforeChar) {
        tooLong();
    } else if (drawsByCharacter(w)) {
        SList* strokes = Node_NewList();
        const DrawAttr attr = echoAttr(w);
        // Text set from the left and top does not shift as it grows, so drawing the new glyph
        // alone is enough.
        TextLayout_DrawGlyph(w, static_cast<unsigned char>(c), &attr, &styleOf(w), &t.pen, kTextAdvance, strokes);
        drawStrokes(w, strokes);
        append(t, char(c), 1);
        t.echoShown = 1;
    } else {
        redrawLastLine(w, [&] { append(t, char(c), 1); });
    }
    // When the last character has been deleted nothing is left on the screen, and the flag must
    // say so.
    t.echoShown = t.length > 0 ? t.echoShown : 0;
    setCaret(w, true);
}

void keyFitted(Workspace* w, uint32_t c)
{
    const bool typeOver = commandId(w) == kCmdTypeOver;
    if (stepOf(w) != 2 && !typeOver)
        return;
    if (typeOver && (c == kKeyEnter || c == kKeyEscape))
        return; // a fitted text is one line; the click commits it
    AddTyping& t = typing(w);
    // A fitted text is laid out anew between its points with each character, so the whole echo
    // comes off before the change and is drawn again after it.
    setEcho(w, false);
    if (c == kKeyBack) {
        if (t.length > 0)
            t.text[--t.length] = '\0';
    } else if (c == kKeyTab) {
        if (int64_t{t.length} < int64_t{kBufferSize} - tabWidth(w))
            append(t, ' ', tabWidth(w));
        else
            tooLong();
    } else if (c == kKeyEnter) {
        setMarks(w, false);
        if (trimBuffer(w))
            commit(w, firstPoint(w), secondPoint(w));
        clearBuffer(w);
        bandFor(w, nullptr);
        stepOf(w) = 0;
        // Keys do not pass through textCommand, so the prompt for step 0 has to be shown here.
        showPrompt(w);
        return;
    } else if (c == kKeyEscape) {
        // As for text that is not fitted: the typed words are placed, not thrown away.
        setMarks(w, false);
        if (trimBuffer(w))
            commit(w, firstPoint(w), secondPoint(w));
        clearBuffer(w);
        stepOf(w) = 0;
        bandFor(w, nullptr);
        showPrompt(w);
        return;
    } else if (t.length > kMostBeforeChar) {
        tooLong();
    } else {
        append(t, char(c), 1);
    }
    setEcho(w, true);
}

// Control characters other than the four keys, and codes the fonts cannot hold, are not text.
bool takesCharacter(uint32_t c)
{
    return c == kKeyBack || c == kKeyTab || c == kKeyEnter || c == kKeyEscape || (c >= 32 && c < 256 && c != 127);
}

} // namespace

// Both commands run the same code; commit picks the operation by the command's id.
void TextCmd_Add(Workspace* w, int32_t x, int32_t y, int32_t event) { textCommand(w, x, y, event); }
void TextCmd_AddVariable(Workspace* w, int32_t x, int32_t y, int32_t event) { textCommand(w, x, y, event); }

void TextCmd_Key(Workspace* w, uint32_t character)
{
    // At step 0 there is no first point yet, so a key has nowhere to go.
    if (!w || !w->command || !w->settings || stepOf(w) == 0 || !takesCharacter(character))
        return;
    if (!fontReady(w))
        return;
    Cur_Hide(w);
    fitted(w) ? keyFitted(w, character) : keyPlain(w, character);
    Cur_Show(w);
}

void TextCmd_KeyVariable(Workspace* w, uint32_t character)
{
    if (!w || !w->command || stepOf(w) == 0)
        return;
    // A variable text is a single unbroken word: tab, space and Enter are answered with a message
    // and not passed on. Backspace and Escape reach TextCmd_Key.
    if (character == kKeyTab || character == ' ') {
        Msg_ReportMessage(kSevWarning, kMsgEntry, kMsgVarSpace);
        return;
    }
    if (character == kKeyEnter) {
        Ui_Warn(w, Msg_GetText(kMsgEntry, kMsgVarBreak), Msg_GetText(kMsgEntry, kMsgVarCaption));
        return;
    }
    TextCmd_Key(w, character);
}

void TextCmd_Char(Workspace* w, int commandId, uint32_t character)
{
    if (commandId == kAddCmdText || commandId == kCmdTypeOver)
        TextCmd_Key(w, character);
    else if (commandId == kAddCmdVariableText)
        TextCmd_KeyVariable(w, character);
}

int TextCmd_CheckPen(Workspace* w, const DrawAttr* attr)
{
    if (!w || !w->settings)
        return 0;
    const FontRec* font = styleOf(w).font;
    const int kind = font ? Font_TypeFromExtension(font->fileName) : kFontKindNone;
    // The pen matters to these three font kinds only. Other fonts, and a style without a font,
    // pass.
    if (kind != kFontKindEfn && kind != kFontKindShp && kind != kFontKindShx)
        return 1;
    // With a negative width the type of the aperture decides, otherwise the round-ends flag. A
    // null attribute fails here.
    if (attr && (attr->width < 0 ? Dcode_IsType(Dcode_TableOf(w), attr->aperture, 1) : (attr->fill & kFillRoundEnds) != 0))
        return 1;
    // A failed check also ends the running command, so the caller must not go on with it.
    if (w->command)
        w->command->done = 1;
    if (!macroPlays(w))
        Ui_Warn(w, Msg_GetText(kMsgEntry, kMsgPen), Msg_GetText(kMsgEntry, kMsgCaption));
    return 0;
}

void TextCmd_ShowToolBar(Workspace* w)
{
    if (!w)
        return;
    const EditToolBarEntry space{1, 10, 0.0};
    auto control = [](int32_t c) { return EditToolBarEntry{0, c, 0.0}; };
    // Five entries are used, and all eight in the symbol editor; one more needs a larger array.
    EditToolBarEntry e[8];
    int n = 0;
    e[n++] = space;
    e[n++] = control(1144); // Style
    e[n++] = space;
    e[n++] = control(1105); // D-codes
    e[n++] = control(1104); // layers
    if (inEditor(w, kEditorSymbol)) {
        e[n++] = control(1224); // spans
        e[n++] = space;
        e[n++] = control(1225); // back to the panel
    }
    Edit_Services().buildToolBar(w, e, n);
}

const char* TextCmd_Typed(Workspace* w)
{
    AddRun* r = w ? runOf(w) : nullptr;
    // Points into the live buffer, so the words change with the next key.
    return r ? r->typing.text : "";
}

GeomPoint TextCmd_Caret(Workspace* w)
{
    AddRun* r = w ? runOf(w) : nullptr;
    return r ? r->typing.pen : GeomPoint{0, 0};
}

void TextCmd_BeginTypeOver(Workspace* w, const char* words)
{
    if (!w || !w->command || !w->settings || !runOf(w))
        return;
    AddTyping& t = typing(w);
    t = AddTyping{};
    std::snprintf(t.text, sizeof t.text, "%s", words ? words : "");
    t.length = int32_t(std::strlen(t.text));
    setEcho(w, true);
    // setEcho draws nothing for an empty text and so sets no pen; the caret needs one before it is
    // shown.
    if (t.length == 0)
        t.lineOrigin = t.pen = firstPoint(w);
    setCaret(w, true);
}

const char* TextCmd_TakeTyped(Workspace* w)
{
    if (!w || !w->command || !w->settings || !runOf(w))
        return "";
    // Only the caret is removed here; the echo stays until TextCmd_StopTyping. That call also
    // empties the returned buffer, so the words must be used or copied before it.
    setCaret(w, false);
    trimBuffer(w);
    return typing(w).text;
}

void TextCmd_StopTyping(Workspace* w)
{
    if (!w || !w->command || !w->settings || !runOf(w))
        return;
    setCaret(w, false);
    setEcho(w, false);
    clearBuffer(w);
}

void TextCmd_ShowTyping(Workspace* w, int on)
{
    if (!w || !w->command || !w->settings || !runOf(w))
        return;
    if (on) {
        // The echo goes first because drawing it sets the pen for the caret. Taking both off runs
        // the other way round.
        setEcho(w, true);
        setCaret(w, true);
    } else {
        setCaret(w, false);
        setEcho(w, false);
    }
}

void TextCmd_Register()
{
    Cmd_RegisterInteractive(kAddCmdText, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        TextCmd_Add(w, x, y, e);
    });
    Cmd_RegisterInteractive(kAddCmdVariableText, [](Workspace* w, int32_t x, int32_t y, int32_t e, const CmdRoute&) {
        TextCmd_AddVariable(w, x, y, e);
    });
}
