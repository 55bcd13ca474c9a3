// The text change commands: the picks and the dialog steps around the text operations.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/add/add_text.h"
#include "edit/change/txt_add.h"
#include "edit/change/txt_change.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "library/font_list.h"
#include "library/text_dialog.h"
#include "apertures/dcode_number.h"
#include "model/aperture_base.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "platform/os/svc_table.h"

namespace {

// Runs the interactive text changes as small state machines. Each event passes through one gate
// that checks the workspace and hides the cursor, then goes to a handler that keeps its state in
// the command's step. Points put texts into the current selection, and a numbered operation then
// changes what is selected. The workspace's text style is borrowed to show a picked text's style,
// while a copy taken at start and resume is written back on suspend and end. A start event must
// therefore come before the others.
constexpr int kMsgText = 342;
// A single pick opens the dialog at once, a multiple pick only gathers, and the two window phases
// take the first and second corner in turn. The type-over handler uses the same step field with
// its own meaning: 0 waits for a pick, 1 for the words.
enum TextPhase : int { kPhaseSingle = 0, kPhaseMultiple = 1, kPhaseWindow1 = 2, kPhaseWindow2 = 3 };
// The acceptance callback's word: which texts a command may pick.
constexpr intptr_t kPlainTexts = 0, kVariableTexts = 1;

// Null when the workspace has no selection state. ready() tests this once for each event, so the
// functions below use the result without a check.
ChgFrameRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->change : nullptr;
}

TextStyle* savedStyle(Workspace* w) { return &runOf(w)->savedStyle; }
bool macroPlays(const Workspace* w) { return w->interactive == 0; }
SelList* selection(Workspace* w) { return Sel_CurrentList(w); }
int32_t commandOf(const Workspace* w) { return w->command->commandId; }

// Only TEXT items pass, variable texts for 349 and plain ones for the other commands.
int acceptText(void* object, void* userData)
{
    const auto* s = static_cast<const SelItem*>(object);
    const auto* item = s && s->data[1] ? static_cast<const Item*>(s->data[1]) : nullptr;
    if (!item || Item_GetKind(item) != kItemText)
        return 0;
    const bool variable = Item_TextIsAttrRef(item) != 0;
    // Equal flags pass: a plain text under kPlainTexts compares false with false and gives 1,
    // while a variable text under kPlainTexts gives 0.
    return variable == (reinterpret_cast<intptr_t>(userData) == kVariableTexts) ? 1 : 0;
}

void setUpFilter(Workspace* w)
{
    PickFilter* f = runOf(w)->filter;
    const int32_t id = commandOf(w);
    Filt_LayersFromView(w, f);
    // Clears the kinds before the wanted ones are set; done later, it would undo them.
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, kPickObject, 1);
    Filt_SetKind(w, f, kPickNetObject, 1);
    for (int k : {1, 2, 3, 4, 7})
        Filt_SetKind(w, f, k, 0);
    if (id == kTxtCmdText || id == kTxtCmdVariableText || id == kTxtCmdTypeOver)
        for (int k : {kPickRefdes, kPickDevname})
            Filt_SetKind(w, f, k, 0);
    // The wanted sort of text travels in the pointer argument itself, as a number that acceptText
    // casts back; it points at nothing and must not be dereferenced.
    Filt_SetCallback(f, acceptText, reinterpret_cast<void*>(id == kTxtCmdVariableText ? kVariableTexts : kPlainTexts), 1);
}

void start(Workspace* w)
{
    ChgFrameRun* r = runOf(w);
    w->command->done = 0;
    w->command->step = kPhaseSingle;
    *savedStyle(w) = w->settings->textStyle;
    // Read before snapping is switched on, so that end() can put back the state found here.
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    // A filter still held from an earlier run is released before its pointer is overwritten.
    Filt_Free(w, r->filter);
    r->filter = Filt_New(w);
    setUpFilter(w);
}

void end(Workspace* w)
{
    ChgFrameRun* r = runOf(w);
    // Drawn before the selection is emptied, since the list tells which texts have to go back to
    // their normal look.
    Disp_DrawSelList(w, selection(w), 0);
    EditSel_ClearCurrent(w, 1);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    w->settings->textStyle = *savedStyle(w);
    EditSel_MultipleModeOff(w);
    EditSel_GroupModeOff(w);
    Snap_Enable(w, r->savedSnap);
    Filt_Free(w, r->filter);
    // The next start() frees whatever this pointer holds, so it must not keep the address of a
    // freed filter.
    r->filter = nullptr;
    // The handlers test this flag after the event and show no further prompt for a command that
    // has ended.
    w->command->done = 1;
    Edit_Services().restoreToolBar(w);
}

// Only group and multiple together give the window phase; group alone counts as single. The result
// is never kPhaseWindow2, so a resume in the middle of a window forgets the first corner and asks
// for it again.
int phaseFromModes(const Workspace* w)
{
    const uint8_t bits = w->view->cursorMode;
    if ((bits & kEditModeGroup) && (bits & kEditModeMultiple))
        return kPhaseWindow1;
    return (bits & kEditModeMultiple) ? kPhaseMultiple : kPhaseSingle;
}

// The font of the font change: a stroke font draws with the current D-code.
void changeFont(Workspace* w)
{
    FontRec* font = LibFont_SelectDialog(w, kFontSortName, 0);
    // No font chosen counts as Cancel: the selection is let go through an operation, as the dialog
    // step does for the style.
    if (!font) {
        Cmd_RunOp(w, kOpTxtClearSel, 0, 0, 0, 0, 0, nullptr);
        return;
    }
    const int kind = Font_TypeFromExtension(font->fileName);
    // A stroke font is named by its file and carries a D-code, converted from the current index to
    // the number that the operation takes. Other fonts go by font name with 0 in that place.
    if (kind == kFontKindEfn)
        Cmd_RunOp(w, kOpTxtFont, kind, ApBase_DcodeIndexToNumber(Dcode_Current(w)), 0, 0, 0, font->fileName);
    else
        Cmd_RunOp(w, kOpTxtFont, kind, 0, 0, 0, 0, font->name);
}

// The dialog step of the style and font commands: the first picked text's style is shown; OK
// gives every picked text the style (or the font) chosen, Cancel lets the selection go. While a
// macro plays the recorded operations follow in its own lines.
void dialogStep(Workspace* w)
{
    // Kept apart from the saved style: this copy covers just the time of the dialog, during which
    // the current style is that of the first picked text.
    const TextStyle local = w->settings->textStyle;
    const SelItem* first = selection(w)->first;
    const Item* text = first && first->data[1] ? static_cast<const Item*>(first->data[1]) : nullptr;
    if (text && Item_TextGetStyle(text))
        w->settings->textStyle = *Item_TextGetStyle(text);
    if (!macroPlays(w)) {
        if (commandOf(w) == kTxtCmdFont)
            changeFont(w);
        else if (TextDlg_StyleText(w))
            Cmd_RunOp(w, kOpTxtRestyle, 0, 0, 0, 0, 0, nullptr);
        else
            Cmd_RunOp(w, kOpTxtClearSel, 0, 0, 0, 0, 0, nullptr);
    }
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    // Must follow the operation, because the restyle reads the workspace's current style; put back
    // earlier, the old style would be given to the texts instead of the chosen one.
    w->settings->textStyle = local;
}

void pickForStyle(Workspace* w, int32_t x, int32_t y)
{
    ChgFrameRun* r = runOf(w);
    const int phase = w->command->step;
    // The first corner is only remembered, with a rubber band drawn from it; nothing is picked
    // until the second corner comes.
    if (phase == kPhaseWindow1) {
        w->command->point1 = WsXY{x, y};
        w->command->step = kPhaseWindow2;
        const GeomPoint at{x, y};
        Cur_SetRubberBand(w, &at, nullptr, 2);
        return;
    }
    if (phase == kPhaseWindow2) {
        const WsXY c = w->command->point1;
        const int crossing = (w->view->cursorMode & kEditModeCross) ? 1 : 0;
        // The corners may be given in any order: (50,10) followed by (20,40) searches from (20,10)
        // to (50,40).
        Pick_AddInWindow(w, std::min(c.x, x), std::min(c.y, y), std::max(c.x, x), std::max(c.y, y), crossing,
                         r->filter, selection(w));
        // Goes back to waiting for a first corner, so several windows can add to one selection
        // before the dialog is opened.
        w->command->step = kPhaseWindow1;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        if (!macroPlays(w))
            Disp_DrawSelList(w, selection(w), 4);
        return;
    }
    Filt_ResetIterator(w, r->filter);
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, selection(w)))
        return;
    EditSel_DropMarkedCurrent(w);
    if (!macroPlays(w))
        Disp_DrawSelList(w, selection(w), 4);
    // The selection is tested again after EditSel_DropMarkedCurrent, since a successful pick alone
    // does not prove that a text is left to show.
    if (phase == kPhaseSingle && !SelList_IsEmpty(selection(w)))
        dialogStep(w);
}

// In the single and first-corner phases, Back opens the dialog for what is selected, or ends the
// command when nothing is. Between two corners it only gives up the first one and leaves the texts
// gathered so far selected.
void backForStyle(Workspace* w)
{
    switch (w->command->step) {
    case kPhaseSingle:
    case kPhaseWindow1:
        if (SelList_IsEmpty(selection(w)))
            end(w);
        else
            dialogStep(w);
        break;
    case kPhaseWindow2: w->command->step = kPhaseWindow1; break;
    default: break;
    }
}

void stylePrompt(Workspace* w)
{
    const uint8_t bits = w->view->cursorMode;
    // Group is tested before multiple, so with both bits set the prompt uses message 4, not 5.
    const int mode = (bits & kEditModeGroup) ? 4 : (bits & kEditModeMultiple) ? 5 : 6;
    const int cross = (bits & kEditModeCross) ? 11 : 12;
    const int phase = w->command->step;
    const int second = phase <= kPhaseMultiple ? 10 : phase == kPhaseWindow1 ? 8 : 9;
    const std::string third = phase == kPhaseSingle ? Msg_GetText(kMsgText, 7)
                              : phase == kPhaseMultiple ? "" : Msg_GetText(kMsgText, cross);
    char text[256];
    // The format itself comes from the message catalog and must take exactly three strings. A
    // longer result is cut to 255 characters and its terminator.
    std::snprintf(text, sizeof text, Msg_GetText(kMsgText, 3), Msg_GetText(kMsgText, mode),
                  Msg_GetText(kMsgText, second), third.c_str());
    Edit_Services().showPrompt(w, text);
}

// The text commands pick one text and show its style and words ("TEXT_CHG_DLG"): OK gives it the
// words and the style, Cancel lets it go.
void pickForText(Workspace* w, int32_t x, int32_t y)
{
    ChgFrameRun* r = runOf(w);
    w->command->point1 = WsXY{x, y};
    // The earlier pick is drawn normal and dropped first: the string operation changes the first
    // selected text, which must be the one picked now.
    Disp_DrawSelList(w, selection(w), 0);
    EditSel_ClearCurrent(w, 1);
    Filt_ResetIterator(w, r->filter);
    // A playing macro stops after the pick and leaves the text selected, so that the operation in
    // its next line finds it.
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, selection(w)) || macroPlays(w))
        return;
    const SelItem* first = selection(w)->first;
    const Item* text = first && first->data[1] ? static_cast<const Item*>(first->data[1]) : nullptr;
    // A picked entry without an item has no words to show, so it is let go without opening the
    // dialog.
    if (!text) {
        Disp_DrawSelList(w, selection(w), 0);
        EditSel_ClearCurrent(w, 1);
        return;
    }
    const TextStyle local = w->settings->textStyle;
    if (Item_TextGetStyle(text))
        w->settings->textStyle = *Item_TextGetStyle(text);
    std::string words;
    // Runs while the style shown in the dialog is still current, because the operation gives the
    // text that style along with the words. The earlier style returns only afterwards.
    if (TextDlg_ChangeText(w, Item_TextGetRaw(text), &words))
        Cmd_RunOp(w, kOpTxtString, 0, 0, 0, 0, 0, words.c_str());
    else
        Cmd_RunOp(w, kOpTxtClearSel, 0, 0, 0, 0, 0, nullptr);
    w->settings->textStyle = local;
}

void styleCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventStart: start(w); break;
    case kCmdEventPoint: pickForStyle(w, x, y); break;
    case kCmdEventEnd: end(w); break;
    case kCmdEventBack: backForStyle(w); break;
    // Gives the saved style back while the command is set aside, so the picked text's style does
    // not stay current.
    case kCmdEventSuspend: w->settings->textStyle = *savedStyle(w); break;
    case kCmdEventResume:
        // The modes and the view may differ from those before the suspend, so the phase is worked
        // out anew and the filter is set up again below.
        w->command->step = phaseFromModes(w);
        *savedStyle(w) = w->settings->textStyle;
        setUpFilter(w);
        break;
    default: break;
    }
    // A suspended or finished command must not write its prompt over that of whatever runs next.
    if (event != kCmdEventSuspend && !w->command->done)
        stylePrompt(w);
}

void textCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventStart: start(w); break;
    case kCmdEventPoint: pickForText(w, x, y); break;
    case kCmdEventEnd:
    // Back has no step to undo here, as each pick is dealt with in its own event, so it ends the
    // command like End.
    case kCmdEventBack: end(w); break;
    case kCmdEventSuspend: w->settings->textStyle = *savedStyle(w); break;
    case kCmdEventResume:
        *savedStyle(w) = w->settings->textStyle;
        setUpFilter(w);
        break;
    default: break;
    }
    if (event == kCmdEventSuspend || w->command->done)
        return;
    if (commandOf(w) == kTxtCmdTypeOver)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgText, 1));
    else
        Edit_Services().showPrompt(w, "CHANGE Text & Style: Select Text...");
}

// Typing over a text in place: the first click picks a text, whose words are then edited with the
// keys of the text entry (the text erased, its style current); the next click gives the text the
// typed words (none delete it).
Item* pickedText(Workspace* w)
{
    // Null for an empty selection and also for an entry that carries no item; callers have to test
    // it.
    const SelItem* first = selection(w)->first;
    return first && first->data[1] ? static_cast<Item*>(first->data[1]) : nullptr;
}

void typeOverPoint(Workspace* w, int32_t x, int32_t y)
{
    ChgFrameRun* r = runOf(w);
    if (w->command->step == 0) {
        w->command->point1 = WsXY{x, y};
        EditSel_ClearCurrent(w, 1);
        Filt_ResetIterator(w, r->filter);
        // A click beside every text arms nothing: the next click is a pick again.
        if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r->filter, selection(w)) || !pickedText(w))
            return;
        // Set before the macro test, so that a macro's second point also takes the branch for the
        // finished text.
        w->command->step = 1;
        if (macroPlays(w))
            return;
        const Item* text = pickedText(w);
        Disp_DrawSelList(w, selection(w), 6);
        if (Item_TextGetStyle(text))
            w->settings->textStyle = *Item_TextGetStyle(text);
        const GeomPoint start = Item_TextGetStart(text), end = Item_TextGetEnd(text);
        // From here the command's points are those of the text, no longer the place of the click.
        w->command->point1 = WsXY{start.x, start.y};
        w->command->point2 = WsXY{end.x, end.y};
        Cur_SetRubberBand(w, &end, nullptr, 34);
        TextCmd_BeginTypeOver(w, Item_TextGetRaw(text));
        return;
    }
    // A macro replays the words as the operation that follows: the pick stays selected for it.
    if (macroPlays(w)) {
        // The step returns to picking but the selection is not emptied; the next pick clears it.
        w->command->step = 0;
        return;
    }
    // Taken before typing is stopped, into a string of its own that stays valid for the operation.
    const std::string words = TextCmd_TakeTyped(w);
    // Must run while the text is still selected, since the operation finds its target through the
    // selection, which is emptied just below.
    Cmd_RunOp(w, kOpTxtContents, 0, 0, 0, 0, 0, words.c_str());
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    TextCmd_StopTyping(w);
    *savedStyle(w) = w->settings->textStyle;
    Disp_DrawSelList(w, selection(w), 0);
    EditSel_ClearCurrent(w, 1);
    w->command->step = 0;
}

void typeOverLetGo(Workspace* w)
{
    // Typing is begun only outside macros, so only then is there an entry to stop and an erased
    // text to draw again. The selection is left for end() to empty.
    if (w->command->step == 1 && !macroPlays(w)) {
        TextCmd_StopTyping(w);
        Disp_DrawSelList(w, selection(w), 0);
    }
    w->command->step = 0;
}

void typeOverCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventStart: start(w); break;
    case kCmdEventPoint: typeOverPoint(w, x, y); break;
    case kCmdEventEnd:
    case kCmdEventBack:
        // Before end(), because the redraw needs the selection that end() empties.
        typeOverLetGo(w);
        end(w);
        break;
    case kCmdEventSuspend:
        // The typing is only hidden and the step stays 1, so the resume can go on with the same
        // words.
        if (w->command->step == 1 && !macroPlays(w))
            TextCmd_ShowTyping(w, 0);
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        w->settings->textStyle = *savedStyle(w);
        break;
    case kCmdEventResume: {
        *savedStyle(w) = w->settings->textStyle;
        // The saved copy is taken just before this, while the current style is still that of the
        // workspace; the text's style is made current only after it.
        setUpFilter(w);
        // The selection may have changed while the command was suspended, so the text is looked up
        // again instead of being kept across the events.
        const Item* text = w->command->step == 1 ? pickedText(w) : nullptr;
        if (!text || macroPlays(w))
            break;
        if (Item_TextGetStyle(text))
            w->settings->textStyle = *Item_TextGetStyle(text);
        const GeomPoint start = Item_TextGetStart(text);
        Cur_SetRubberBand(w, &start, nullptr, 34);
        TextCmd_ShowTyping(w, 1);
        break;
    }
    default: break;
    }
    // Message 1 goes with waiting for a pick and message 2 with waiting for the words.
    if (event != kCmdEventSuspend && !w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgText, w->command->step == 0 ? 1 : 2));
}

// The order matters: `w` is tested before its blocks are read. What passes here is relied on by
// the handlers, which use the command, view, settings, selection and run state unchecked.
bool ready(Workspace* w) { return w && w->command && w->view && w->settings && selection(w) && runOf(w); }

void run(Workspace* w, int32_t x, int32_t y, int32_t event, void (*handler)(Workspace*, int32_t, int32_t, int32_t))
{
    if (!ready(w))
        return;
    // Hide and show enclose the whole handler, so its early returns cannot leave the cursor
    // hidden.
    Cur_Hide(w);
    handler(w, x, y, event);
    Cur_Show(w);
}

} // namespace

void Txt_ChangeStyleCommand(Workspace* w, int32_t x, int32_t y, int32_t event) { run(w, x, y, event, styleCommand); }
// Shares the handler of the style command; dialogStep tells the two apart by the command number
// and opens the font list for this one.
void Txt_ChangeFontCommand(Workspace* w, int32_t x, int32_t y, int32_t event) { run(w, x, y, event, styleCommand); }
// The last argument is not used: plain or variable is decided by the command number when the
// filter is set up.
void Txt_ChangeTextCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int) { run(w, x, y, event, textCommand); }
void Txt_TypeOverCommand(Workspace* w, int32_t x, int32_t y, int32_t event) { run(w, x, y, event, typeOverCommand); }

void Txt_RegisterChangeCommands()
{
    // The commands make their changes by operation number, so registering them brings in the
    // change operations, and the add operations with them.
    Txt_RegisterChangeOps();
    Txt_RegisterAddOps();
    Cmd_RegisterInteractive(kTxtCmdStyle, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Txt_ChangeStyleCommand(w, x, y, event);
    });
    Cmd_RegisterInteractive(kTxtCmdFont, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Txt_ChangeFontCommand(w, x, y, event);
    });
    Cmd_RegisterInteractive(kTxtCmdText, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Txt_ChangeTextCommand(w, x, y, event, 0);
    });
    Cmd_RegisterInteractive(kTxtCmdVariableText,
                            [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
                                Txt_ChangeTextCommand(w, x, y, event, 1);
                            });
    Cmd_RegisterInteractive(kTxtCmdTypeOver, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Txt_TypeOverCommand(w, x, y, event);
    });
}
