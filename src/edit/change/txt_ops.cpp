// The text change operations.
#include <cmath>
#include <cstring>

#include "apertures/dcode_number.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/change/txt_change.h"
#include "edit/command/edit_cmd.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "library/text_layout.h"
#include "model/comp.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/text_style.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgText = 342;
constexpr int kMsgFontModule = 426;
constexpr int kMsgFontNotLoaded = 1;

// These are the kinds drawn with an aperture. Txt_ApplyStyle gives such a text the current D-code
// and width -1, while a TrueType text gets aperture -1 and width 0.
bool isStrokeFont(int kind) { return kind == kFontKindEfn || kind == kFontKindShp || kind == kFontKindShx; }

// The TEXT item behind a selection item of kind 1, 15 or 16, and the list that holds it.
Item* textOf(const SelItem* s, SList** list)
{
    // data[1] holds the item itself. data[0] is its owner: the list for a plain object, the placed
    // component for a reference designator or device name. The list is written only on the
    // successful paths, so callers set it to null first and use it only when an item comes back.
    if (!s || !s->data[1])
        return nullptr;
    auto* item = static_cast<Item*>(s->data[1]);
    if (Item_GetKind(item) != kItemText)
        return nullptr;
    if (s->kind == kSelObject)
        *list = static_cast<SList*>(s->data[0]);
    else if (s->kind == kSelRefdes || s->kind == kSelDevname)
        *list = s->kind == kSelRefdes ? Comp_GetRefdesTexts(static_cast<PlacedComp*>(s->data[0]))
                                      : Comp_GetDevnameTexts(static_cast<PlacedComp*>(s->data[0]));
    else
        return nullptr;
    return item;
}

// The length of the one-line string set in the style along its baseline (glyph advances and
// character spacing, as the layout draws it); -1 when the style's font is not loaded and cannot be.
int32_t stringLength(Workspace* w, const TextStyle& style, const char* text)
{
    FontRec* font = style.font;
    // A font that is known but not yet loaded is loaded on demand here, because the glyph advances
    // are needed to measure the string.
    if (!font || (!(font->flags & kFontLoaded) && !Model_Services().fontLoad(w, font)))
        return -1;
    return TextLayout_BlockWidth(text, &style, nullptr);
}

void finish(Workspace* w, SelList* sel, bool empty)
{
    // Redraws the selection in its changed state. With the last argument true it also empties the
    // selection, taking the highlight off first, while the list still names the items. The string
    // and contents operations pass false, so their text stays selected for the next change.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    if (empty) {
        Sel_UnhighlightAll(sel);
        SelList_Clear(sel);
    }
}

// The texts of the selection are erased and their old state recorded in one step.
void begin(Workspace* w, SelList* sel)
{
    // The erase draws the texts from their present geometry, so this has to run before any of them
    // is changed. Ending the undo step keeps the records that follow apart from earlier edits.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawErase, kXfNothing);
    Undo_EndStep(w);
}

// Call this before changing the text: it takes the geometry and the drawing attributes as they are
// at that moment.
void record(Workspace* w, SList* list, Item* text)
{
    Edit_RecordItemGeometry(w, text);
    ModelUndo_RecordDrawAttr(w, list, text);
}

uint8_t restyleOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Txt_RestyleSelectionOp(w)); }
uint8_t clearOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Txt_ClearSelectionOp(w)); }
uint8_t stringOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Txt_SetStringOp(w, c.text)); }
uint8_t contentsOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Txt_SetContentsOp(w, c.text)); }
uint8_t fontOp(Workspace* w, const CmdOpCall& c)
{
    // The operation's arguments are the font type, the D-code number and, as text, the font name.
    return static_cast<uint8_t>(Txt_SetFontOp(w, c.a[0], c.a[1], c.text));
}

} // namespace

void Txt_ApplyStyle(Workspace* w, SList* list, Item* text)
{
    if (!w || !w->settings || Item_GetKind(text) != kItemText)
        return;
    const TextStyle& s = w->settings->textStyle;
    const TextStyle* old = text->text.style;
    // Recorded before the first assignment below, as aperture and width may change even when the
    // geometry does not.
    record(w, list, text);
    // Aperture and width are reset only when the font differs from the text's old one, or when it
    // had no style. A text restyled with the same font keeps its own aperture. Without a font the
    // kind is kFontKindNone, and neither branch applies.
    if (!old || s.font != old->font) {
        const int kind = s.font ? Font_TypeFromExtension(s.font->fileName) : kFontKindNone;
        if (isStrokeFont(kind)) {
            text->aperture = Dcode_Current(w);
            text->width = -1;
        } else if (kind == kFontKindTrueType) {
            text->aperture = -1;
            text->width = 0;
        }
    }
    GeomPoint start = Item_TextGetStart(text), end = Item_TextGetEnd(text);
    // Fitted text is stretched between its start and end points. A text that was already fitted
    // keeps its end; one that becomes fitted now gets an end at its natural length, so that it is
    // not distorted at first.
    const bool fitNow = s.justification & kTextJustFit, fitBefore = old && (old->justification & kTextJustFit);
    if (fitNow && !fitBefore) {
        const char* string = Item_TextGetRaw(text);
        // A carriage return separates lines, and stringLength measures one line only, so a text of
        // several lines is refused with a message.
        if (std::strchr(string, '\r')) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgText, 13), Msg_GetText(kMsgText, 14), kMbOk | kMbIconExclamation);
            return;
        }
        const int32_t measured = stringLength(w, s, string);
        if (measured < 0) {
            Ui_WarningBox(w, Msg_GetText(kMsgFontModule, kMsgFontNotLoaded), nullptr);
            return;
        }
        const double length = double(measured);
        const double a = s.rotation * M_PI / 180.0;
        // The end lies one string length from the start, in the direction of the rotation in
        // degrees. With start (1000, 2000), length 500 and rotation 90, the cosine part truncates
        // to 0 and the end is (1000, 2500). The sums are made in 64 bits and narrowed afterwards.
        end = GeomPoint{Geom_Narrow(int64_t(start.x) + int64_t(length * std::cos(a))),
                        Geom_Narrow(int64_t(start.y) + int64_t(length * std::sin(a)))};
    }
    Item_TextSetGeometry(w, text, start.x, start.y, end.x, end.y, &s);
}

int Txt_RestyleSelectionOp(Workspace* w)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel || SelList_IsEmpty(sel))
        return 0;
    begin(w, sel);
    int changed = 0;
    // Items that are not texts are passed over. The selection is emptied afterwards even when no
    // text was found, but the result and the modified mark depend on the count.
    for (SelItem* s = sel->first; s; s = s->next) {
        SList* list = nullptr;
        if (Item* text = textOf(s, &list)) {
            Txt_ApplyStyle(w, list, text);
            ++changed;
        }
    }
    if (changed)
        App_SetModified(w);
    finish(w, sel, true);
    return changed ? 1 : 0;
}

int Txt_ClearSelectionOp(Workspace* w)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel)
        return 0;
    finish(w, sel, true);
    if (w->command)
        w->command->step = (w->view->cursorMode & kEditModeGroup) && (w->view->cursorMode & kEditModeMultiple) ? 2
                           : (w->view->cursorMode & kEditModeMultiple)                                     ? 1
                                                                                                            : 0;
    return 1;
}

int Txt_SetStringOp(Workspace* w, const char* text)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    SList* list = nullptr;
    // Only the first selected item is considered; if it is not a text, nothing happens and the
    // result is 0.
    Item* item = sel ? textOf(sel->first, &list) : nullptr;
    if (!item)
        return 0;
    begin(w, sel);
    // The string goes in before the style, because Txt_ApplyStyle may measure it to find the end
    // of a fitted text.
    Item_TextSetString(item, text);
    Txt_ApplyStyle(w, list, item);
    Undo_ClearJournal(w, w->editorMode);
    App_SetModified(w);
    finish(w, sel, false);
    return 1;
}

int Txt_SetContentsOp(Workspace* w, const char* text)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel)
        return 0;
    // An empty or null text means delete. This is tested before any item is looked up, so it acts
    // on the whole selection and returns the delete's own result.
    if (!text || !text[0])
        return Edit_DeleteOp(w, kEditSubDelete, 1);
    SList* list = nullptr;
    Item* item = textOf(sel->first, &list);
    if (!item)
        return 0;
    begin(w, sel);
    // Unlike Txt_SetStringOp, this leaves the text's style alone and replaces only its string.
    Item_TextSetString(item, text);
    Undo_ClearJournal(w, w->editorMode);
    App_SetModified(w);
    finish(w, sel, false);
    return 1;
}

int Txt_SetFontOp(Workspace* w, int32_t type, int32_t dcodeNumber, const char* name)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel || !w->settings || SelList_IsEmpty(sel))
        return 0;
    // The workspace's text style is copied here and put back after the loop, so setting fonts on
    // items does not alter the style used for new texts.
    const TextStyle saved = w->settings->textStyle;
    begin(w, sel);
    int changed = 0;
    for (SelItem* s = sel->first; s; s = s->next) {
        SList* list = nullptr;
        if (Item* text = textOf(s, &list)) {
            record(w, list, text);
            Item_TextSetFont(w, text, type, dcodeNumber, name ? name : "");
            ++changed;
        }
    }
    w->settings->textStyle = saved;
    if (changed)
        App_SetModified(w);
    finish(w, sel, true);
    return changed ? 1 : 0;
}

void Txt_RegisterChangeOps()
{
    Cmd_RegisterOp(kOpTxtRestyle, restyleOp);
    Cmd_RegisterOp(kOpTxtClearSel, clearOp);
    Cmd_RegisterOp(kOpTxtString, stringOp);
    Cmd_RegisterOp(kOpTxtContents, contentsOp);
    Cmd_RegisterOp(kOpTxtFont, fontOp);
}
